// The constraint module's drawing colours and the constraint layer switch.
#include "sketch/constraint_colours.h"

#include "sketch/sketch_mode.h"

namespace {

// Keeps the four colours and the layer switch in one object that is built with its initial values
// at first use, so a reset is a plain assignment of a fresh one.
struct ConstraintColours {
    RGB8 colours[4] = {{200, 200, 0}, {0, 0, 255}, {0, 255, 0}, {125, 125, 125}};
    short show = 0;
};

ConstraintColours& state()
{
    static ConstraintColours colours;
    return colours;
}

bool validKind(short kind) { return kind >= kConstrOverDefined && kind <= kConstrFixed; }

}  // namespace

// Kinds count from 1 and the array from 0: kind 3 reads colours[2], {0, 255, 0}.
RGB8 DCM_GetColor(short kind) { return validKind(kind) ? state().colours[kind - 1] : RGB8{}; }

RGB8 DCM_SetColor(short kind, const RGB8& colour)
{
    if (!validKind(kind)) return RGB8{};
    const RGB8 before = state().colours[kind - 1];
    state().colours[kind - 1] = colour;
    return before;
}

short DCM_ShowConstraints() { return state().show; }

short DCM_ShowConstraints(short show)
{
    const short before = state().show;
    state().show = show != 0 ? 1 : 0;
    // The layer is switched just when its visibility differs from the new setting; without a
    // sketch or a layer the setting alone changes.
    if (sketchData.sketchEnt != nullptr && sketchData.constraintLayer != 0 &&
        SKETCH_LayerVisible(sketchData.constraintLayer) != (state().show != 0))
        SKETCH_ShowLayer(sketchData.constraintLayer, state().show);
    return before;
}

void DCM_ResetColours() { state() = ConstraintColours{}; }
