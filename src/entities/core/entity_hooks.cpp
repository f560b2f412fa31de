// The slots of the neighbours' calls and the interface state.
#include "entities/core/entity_hooks.h"

#include "base/globals.h"
#include "base/upcalls.h"
#include "entities/core/entity_list.h"

// Both the table of calls and the interface state are function-local statics, built on first use
// and handed out by reference, so an installed slot or a changed pen is seen by all later callers.
EntHooks& ENT_Hooks()
{
    static EntHooks hooks;
    return hooks;
}

EntInterfaceState& ENT_State()
{
    static EntInterfaceState state;
    return state;
}

// Defined here because the unique_ptr needs the complete EntListClass to create and delete the
// list.
EntInterfaceState::EntInterfaceState() : clipboard(std::make_unique<EntListClass>()) {}
EntInterfaceState::~EntInterfaceState() = default;
EntInterfaceState& EntInterfaceState::operator=(EntInterfaceState&& other) noexcept = default;

// Frees the old clipboard list and scratch points, so pointers to them dangle afterwards;
// installed hooks stay.
void ENT_ResetState() { ENT_State() = EntInterfaceState(); }

Pt3D* ENT_ScratchPoints(long n)
{
    std::vector<Pt3D>& points = ENT_State().scratchPoints;
    // Growing may move the points and invalidate pointers from earlier calls; a smaller, zero or
    // negative n changes nothing.
    if (n > 0 && static_cast<unsigned long>(n) > points.size()) points.resize(static_cast<size_t>(n));
    return points.data();
}

short ENT_CurrentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

RGB8 ENT_LineColor() { return ENT_State().linePen.GetRGB(); }

short ENT_LineColor(const RGB8& colour)
{
    // An unchanged colour returns before the palette refresh.
    if (colour == ENT_State().linePen.GetRGB()) return 0;
    ENT_State().linePen.SetRGB(colour);
    constexpr short kLineColorPalette = 251;
    if (BASE_Upcalls().refreshColorPalette != nullptr) BASE_Upcalls().refreshColorPalette(kLineColorPalette, colour);
    return 1;
}

RGB8 ENT_DimensionColor() { return ENT_State().dimensionPen.GetRGB(); }

short ENT_DimensionColor(const RGB8& colour)
{
    ENT_State().dimensionPen.SetRGB(colour);
    return 1;
}
