// The slots of the neighbours' calls and the interface state.
#include "entities/core/entity_hooks.h"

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
    return ENT_Hooks().configFilePath != nullptr ? ENT_Hooks().configFilePath(fileId) : std::string();
}
