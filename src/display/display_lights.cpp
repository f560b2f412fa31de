// The display lights and the environment-map textures.
#include "display/display_lights.h"

DisplayLightHooks& DSP_LightHooks()
{
    static DisplayLightHooks hooks;
    return hooks;
}
void SYS_Reset3DLights() {}
short SYS_Add3DLight(const DisplayLight&) { return 0; }
int SYS_GetMax3DLights() { return 0; }
void DSP_SetDisplayLights(short) {}
const std::vector<DisplayLight>& DSP_DisplayLights()
{
    static std::vector<DisplayLight> lights;
    return lights;
}
RGBFloat DSP_ShadeColour(const Pt3D&, const Pt3D&, const Pt3D&, const RGBFloat& base) { return base; }
short EnableEnvironmentMap() { return 0; }
short DisableEnvironmentMap() { return 0; }
short EnableEnvironmentMap2() { return 0; }
short DisableEnvironmentMap2() { return 0; }
