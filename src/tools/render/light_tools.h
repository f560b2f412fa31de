// The light palette (112) and its tools: distant, spot and point lights from
// picked points, line lights between two points or along a curve, and area
// lights as a rectangle through three points or on a picked surface, mesh
// or solid. Each tool makes its light, inserts, selects and draws it, and
// records it as one undo command, until another tool is chosen.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EVT_DAClass;
class LightClass;
class PopUpClass;

// The palette's id and its input window slot (Window item 6).
inline constexpr short kLightPaletteId = 112;
inline constexpr unsigned short kLightPaletteSlot = 6;

// The palette, while it exists.
extern PopUpClass* pLightToolbar;
// Whether the line tools also make a light tube (a last-used tool option).
extern uint8_t gLightCreateSolid;

// With build non-zero builds the palette (hidden, its window in slot 6);
// returns 1.
short LIGHTUIO_Init(short build);
// The palette's clean-up: forgets the palette.
void LIGHTUIO_Forget();
// The palette's tool: runs the tool of the current item.
void LIGHTUIO_Toolbar();

// The drag callbacks that keep the preview line light (two points) and area
// light (three points) up to date; 1.
short Update2Pt(EVT_DAClass* input, Pt3D current, short stage);
short Update3Pt(EVT_DAClass* input, Pt3D current, short stage);

// The light tube's radius of the curve tool in the document's unit: 2 mm
// in millimetre and centimetre documents, 0.2 inch in all others.
double LIGHTUIO_CurveTubeRadius(short unit);
