// The output tables of the drawing primitives and the drawing state they read.
#include "display/drawing_outputs.h"

#include <cstdint>

#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "platform/g2d.h"

namespace {

// The initialisers are matched to the members of Display2DCalls by position, so both must keep one
// order. Neighbours of the same signature, such as moveTo and lineTo, would swap without a compile
// error.
constexpr Display2DCalls kPlatformCalls{G2D_MoveTo,   G2D_LineTo,       G2D_DrawPoly,     G2D_oval,
                                        G2D_showpnt,  G2D_hilite_pt,    G2D_pendrawmode,  G2D_PenWidth,
                                        G2D_rect,     G2D_box,          G2D_line2d,       G2D_DrawTriangle,
                                        G2D_setRGBcolor, G2D_LinesTo};

// The working copy that callers may change. kPlatformCalls stays constant, so a reset can restore
// it whole.
Display2DCalls g2DCalls = kPlatformCalls;
Draw3DHooks g3DHooks;
DrawingFormatHooks gFormatHooks;
DisplayOptionHooks gOptionHooks;

} // namespace

Display2DCalls& DSP_2DCalls() { return g2DCalls; }
void DSP_Reset2DCalls() { g2DCalls = kPlatformCalls; }
// Only lineTo is compared: a sink that replaces it turns the run call off even if it left linesTo
// alone.
bool DSP_PlatformLines() { return g2DCalls.lineTo == kPlatformCalls.lineTo && g2DCalls.linesTo != nullptr; }
Draw3DHooks& DSP_3DHooks() { return g3DHooks; }
DrawingFormatHooks& DSP_FormatHooks() { return gFormatHooks; }
DisplayOptionHooks& DSP_OptionHooks() { return gOptionHooks; }

bool DSP_Drawing3D() { return ENT_State().drawing3D; }
// Without globals these flags read as off, so a primitive may ask before any exist.
bool DSP_Printing() { return globals != nullptr && globals->printing != 0; }
bool DSP_EpsOutput() { return globals != nullptr && globals->epsOutput != 0; }
bool DSP_PlotterOutput() { return globals != nullptr && globals->plotterOutput != 0; }
// The platform keeps the low byte of the mode; the XOR modes are -2 and 2.
short DSP_CurrentPenMode() { return globals != nullptr ? static_cast<int8_t>(globals->lastDrawMode) : 1; }
void DSP_SetDrawn() { ENT_State().lineDrawnFlag = 1; }
