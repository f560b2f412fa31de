// The table of what the surfaces need of the solids.
#include "entities/surfaces/surface_hooks.h"

SurfaceHooks& SURF_Hooks()
{
    static SurfaceHooks hooks;
    return hooks;
}
