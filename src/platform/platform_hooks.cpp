// The one table of upward calls of the platform layer.
#include "platform/platform_hooks.h"

PlatformHooks& PLATFORM_Hooks()
{
    static PlatformHooks hooks;
    return hooks;
}
