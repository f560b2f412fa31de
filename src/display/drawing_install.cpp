// Puts the drawing primitives where the lower folders call them, so that
// every entity, math routine and kernel display draws through DSP_DrawLine.
#include "base/math/math_upcalls.h"
#include "display/display_primitives.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"

namespace {

// The math layer's slot passes no third argument, so this adapter gives DSP_DrawLine a null one
// and hands the mode on unchanged.
void mathDrawLine(long n, Pt3D* pts, short mode) { DSP_DrawLine(n, pts, nullptr, mode); }
// Takes the colour by reference where G2D_setRGBcolor takes it by value. Function pointer types
// must match exactly, so the platform call cannot go into the entity slot directly.
void setRGB(const RGB8& colour) { G2D_setRGBcolor(colour); }

} // namespace

// Overwrites each slot it names without looking at what was there, so a replacement put in earlier
// is lost and one meant to stay must be put in afterwards.
void DSP_InstallDrawingHooks()
{
    EntHooks& e = ENT_Hooks();
    e.drawLine = DSP_DrawLine;
    e.drawConstructionLine = DSP_DrawConstructionLine;
    e.drawMarker = DSP_DrawMarker;
    e.drawPointSymbol = DSP_DrawPointSymbol;
    e.drawDashedVector = DSP_DrawDashedVector;
    CP_Hooks().drawNormal = DSP_DrawNormal;
    e.widthToPixelWidth = DSP_WidthToPixelWidth;
    e.boxViewExtents = DSP_BoxViewExtents;
    e.viewMapsBoxesOntoBoxes = DSP_ViewMapsBoxesOntoBoxes;
    e.drawBoxExtents = DSP_DrawBoxExtents;
    e.penDrawMode = G2D_pendrawmode;
    e.setColor = G2D_setcolor;
    e.setRGBColor = setRGB;
    MathUpcalls& m = MATH_Upcalls();
    m.drawLine = mathDrawLine;
    m.setColor = G2D_setcolor;
    KERNEL_DisplayUpcalls().drawPoint = DSP_DrawPnt;
    SYS_Install3DDrawing();
}
