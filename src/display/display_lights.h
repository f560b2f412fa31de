// The display lights: the document's light sources mapped onto the
// fixed-function OpenGL lights of the shaded display, the same lights
// evaluated in software for the software renderer and the vector painting,
// and the sphere-mapped environment textures of the shaded passes.
#pragma once

#include <vector>

#include "base/draw_records.h"
#include "base/math/pt3d.h"
#include "entities/core/pen.h"

// What the display reads of a light source. Kinds: 0 distant, 1 point,
// 2 spot, 4 ambient, 5 line, 6 area. Attenuation: 1 none, 2 clamped
// linear, 3 clamped quadratic, 4 unclamped linear, 5 unclamped quadratic.
struct DisplayLight {
    short kind = 0;
    RGB8 colour{255, 255, 255};
    double intensity = 0.75;
    short attenuation = 1;
    double coneAngle = 45;  // degrees, the whole cone
    double spotExponent = 1.0;
    Pt3D location;          // the first defining point
    Pt3D lastPoint;         // a line light's last defining point
    Pt3D thirdPoint;        // an area light's defining point 2
    Pt3D direction{0, 0, -1};
    Pt3D areaNormal{0, 0, 1};
    bool on = true;
};

// Where the display finds the document's lights; the light entities'
// owner installs it, and its lights come with their own defaults. Empty:
// no lights (the display's defaults are used).
struct DisplayLightHooks {
    void (*documentLights)(std::vector<DisplayLight>* out) = nullptr;
};
DisplayLightHooks& DSP_LightHooks();

// The GL lights of the current frame. Without 3-D drawing they do nothing
// (0). SYS_Add3DLight answers 1 when the light was added; 0 when all GL
// lights are taken or the kind is not handled. An ambient light takes no
// GL light. A line light takes two when two are free, else one.
void SYS_Reset3DLights();
short SYS_Add3DLight(const DisplayLight& light);
int SYS_GetMax3DLights();

// The lights of a frame: the document's switched-on lights (at most 32),
// then, without a documentLights slot, a default ambient and a default
// distant light when it has none of that kind. They are kept for the
// software shading, and with `gl` set handed to the GL lights too (the
// frame's begin; the camera is loaded).
void DSP_SetDisplayLights(short gl);
// The same for lights given: the switched-on ones (at most 32) are kept,
// the defaults added only when asked.
void DSP_UseLights(const std::vector<DisplayLight>& lights, short gl, bool addDefaults);
// The kept lights that the software shading lights, in order: those the GL
// lights can hold.
const std::vector<DisplayLight>& DSP_DisplayLights();
// Every kept light, in order.
const std::vector<DisplayLight>& DSP_CollectedLights();
// The unit direction from the surface point towards the kept light at
// index (point and spot lights: towards the location; distant lights:
// against the direction; the others leave toLight as it was). Always 1.0:
// no cone, fall-off or distance applies.
double LIGHT_Eval(short index, const Pt3D* point, Pt3D* toLight);

// The lit colour of a surface point seen from the eye direction (unit,
// from the point towards the eye) under the kept lights, with the shaded
// display's material (ambient and diffuse the base colour, white specular
// of shininess 25): the fixed-function lighting equation per pixel.
RGBFloat DSP_ShadeColour(const Pt3D& point, const Pt3D& normal, const Pt3D& eye, const RGBFloat& base);

// The environment map of the render options (GL_MODULATE with the object
// colour, else GL_REPLACE) and that of the current drawing window's
// surface-analysis settings (GL_DECAL) as sphere-mapped textures: 1 when
// switched on, 0 without a picture or an option.
short EnableEnvironmentMap();
short DisableEnvironmentMap();
short EnableEnvironmentMap2();
short DisableEnvironmentMap2();
