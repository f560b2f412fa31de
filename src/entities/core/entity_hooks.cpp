// The slots of the neighbours' calls and the interface state.
#include "entities/core/entity_hooks.h"

#include "base/app_folders.h"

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

void ENT_ResetState() { ENT_State() = EntInterfaceState(); }

std::string ENT_ConfigFilePath(short fileId)
{
    if (ENT_Hooks().configFilePath != nullptr) return ENT_Hooks().configFilePath(fileId);
    // The settings folder holds the colour, pen style and pattern files.
    constexpr short kSettingsFolder = 2;
    return FILE_BuildIniFile(kSettingsFolder, fileId);
}
