// The lights of a shaded redraw or a photorender: the document's light
// entities collected into one table, with a default ambient and a default
// distant light when the document has none of that kind.
#pragma once

#include <vector>

#include "display/display_lights.h"

class LightClass;

// The collected lights: LIGHT_Data points at a table of 32, of which the
// first LIGHT_Qty are valid until the entity list next changes.
constexpr int LIGHT_MaxLights = 32;
extern LightClass** LIGHT_Data;
extern short LIGHT_Qty;
// The index of the default ambient light in the table, set only when that
// light was added (-1 before the first such collection).
extern short ambientLightIndex;

// Collects the document's switched-on, shown lights (ambient lights also
// when hidden), at most 32 in list order, then the default ambient light
// and the default distant light (at the eye, turned off the viewing
// direction) when none of that kind was found. The display's kept lights
// become the same lights; with toDisplay they also become the GL lights of
// the current 3-D drawing.
void LIGHT_SetLights(short toDisplay);

// What the display reads of a light.
DisplayLight LIGHT_DisplayLightOf(const LightClass& light);

// The document's lights for the display: the table of LIGHT_SetLights,
// default lights included, without touching the display.
void LIGHT_CollectDisplayLights(std::vector<DisplayLight>* out);

// The default lights, made on first use and kept until shutdown.
LightClass& LIGHT_DefaultAmbientLight();
LightClass& LIGHT_DefaultDistantLight();
