// The slots of the neighbours' calls and the interface state.
#include "entities/core/entity_hooks.h"

#include "base/app_folders.h"
#include "entities/core/entity_list.h"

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

EntInterfaceState::EntInterfaceState() : clipboard(std::make_unique<EntListClass>()) {}
EntInterfaceState::~EntInterfaceState() = default;
EntInterfaceState& EntInterfaceState::operator=(EntInterfaceState&& other) noexcept = default;

void ENT_ResetState() { ENT_State() = EntInterfaceState(); }

Pt3D* ENT_ScratchPoints(long n)
{
    std::vector<Pt3D>& points = ENT_State().scratchPoints;
    if (n > 0 && static_cast<unsigned long>(n) > points.size()) points.resize(static_cast<size_t>(n));
    return points.data();
}

std::string ENT_ConfigFilePath(short fileId)
{
    if (ENT_Hooks().configFilePath != nullptr) return ENT_Hooks().configFilePath(fileId);
    // The settings folder holds the colour, pen style and pattern files.
    constexpr short kSettingsFolder = 2;
    return FILE_BuildIniFile(kSettingsFolder, fileId);
}
