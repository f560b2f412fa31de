// The drafting assistant's hints over the drawing: the marker at the snap
// point, the text naming its kind and the dotted alignment lines, drawn in
// exclusive-or mode and removed by drawing them again. On a drawing window
// the XOR pen toggles the overlay's invert mask, so erasing never repaints
// the drawing underneath.
#include "input/snap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "input/snap_align.h"
#include "input/snap_hints.h"

const unsigned char gPatsX[14][10] = {
    {5, 2, 0x1f, 0x11, 0x11, 0x11, 0x1f, 0x00, 0x00, 0x00}, // hollow square
    {5, 2, 0x1f, 0x1f, 0x1f, 0x1f, 0x1f, 0x00, 0x00, 0x00}, // filled square
    {4, 4, 0x00, 0x08, 0x08, 0x08, 0x7f, 0x08, 0x08, 0x08}, // plus sign
    {4, 4, 0x08, 0x08, 0x14, 0x14, 0x22, 0x22, 0x41, 0x7f}, // hollow triangle
    {4, 3, 0x7f, 0x41, 0x22, 0x22, 0x14, 0x14, 0x08, 0x00}, // hollow triangle pointing down
    {3, 3, 0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x00}, // diagonal cross
    {3, 3, 0x38, 0x44, 0x82, 0x82, 0x82, 0x44, 0x38, 0x00}, // circle
    {3, 3, 0x38, 0x7c, 0xfe, 0xfe, 0xfe, 0x7c, 0x38, 0x00}, // filled circle
    {3, 3, 0x10, 0x28, 0x44, 0x82, 0x44, 0x28, 0x10, 0x00}, // hollow diamond
    {3, 3, 0x10, 0x38, 0x7c, 0xfe, 0x7c, 0x38, 0x10, 0x00}, // filled diamond
    {2, 2, 0x20, 0x70, 0xf8, 0x70, 0x20, 0x00, 0x00, 0x00}, // small filled diamond
    {4, 3, 0x7f, 0x7f, 0x3e, 0x3e, 0x1c, 0x1c, 0x08, 0x00}, // filled triangle pointing down
    {0, 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // vertical bar
    {4, 1, 0x08, 0x08, 0x1c, 0x1c, 0x3e, 0x3e, 0x7f, 0x7f}, // filled triangle
};

// The table is constant, so the pointer needs no engine to be valid.
const unsigned char (*gPats)[10] = gPatsX;

namespace {

// The texts of the snap kinds: string number and weight.
struct HintText {
    short kind;
    unsigned stringId;
    bool bold;
};
constexpr HintText kHintTexts[] = {
    {SK_MidPoint, 3122, true},     {SK_EndPoint, 3124, true},     {SK_OnCurve, 3129, false},
    {SK_Intersect, 3121, true},    {SK_OnFace, 3130, false},      {SK_Unused6, 3120, true},
    {SK_DefPoint, 3120, true},     {SK_InputPoint, 3128, true},   {SK_Center, 3123, true},
    {SK_Grid, 3126, true},         {SK_Quadrant, 3125, true},     {SK_TanPerp, 3132, false},
    {SK_AlignTangent, 3132, false}, {SK_Perpendicular, 3133, false}, {SK_AlignPerp, 3133, false},
    {SK_Percent, 3127, true},      {SK_Origin, 3119, true},       {SK_OnEdge, 3131, false},
    {SK_AlignAxis, 3142, false},
};

// The texts of alignments at the named angles, compared exactly.
struct AngleText {
    double angles[3];
    int count;
    unsigned stringId;
};
constexpr AngleText kAngleTexts[] = {
    {{0, 180}, 2, 3134},       {{30, 210}, 2, 3135}, {{150, 330, -30}, 3, 3136}, {{45, 225}, 2, 3137},
    {{315, 135, -45}, 3, 3138}, {{60, 240}, 2, 3139}, {{120, -60}, 2, 3140},      {{90, -90}, 2, 3141},
};

constexpr unsigned kFaceTextId = 3130;
// The marker entries the hints use.
constexpr int kPlusEntry = 2, kCrossEntry = 5, kDiamondEntry = 8;
// Hint texts sit right of and above the point; a face text follows the
// first text at this many pixels per character.
constexpr int kTextOffset = 5;
constexpr int kFacePixelsPerChar = 10;

bool windowIsCurrent() { return globals != nullptr && globals->curWindowId != -1; }

// Makes the current window the drawing port; false when there is none.
bool useCurrentWindow()
{
    if (!windowIsCurrent()) return false;
    WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    return true;
}

void penToCopy() { G2D_pendrawmode(1, 1, 0); }

} // namespace

SnapHintText SNAP_HintText(short kind, double angle)
{
    if (kind == SK_AlignAngle) {
        for (const AngleText& row : kAngleTexts)
            for (int i = 0; i < row.count; ++i)
                if (angle == row.angles[i]) return {ISTR_Text(row.stringId), false, row.stringId};
        char text[64];
        std::snprintf(text, sizeof text, "align %*.*lf", 3, 0, angle);
        return {text, false, 0};
    }
    for (const HintText& row : kHintTexts)
        if (row.kind == kind) return {ISTR_Text(row.stringId), row.bold, row.stringId};
    return {};
}

void DrawText(const Pt3D& p, short onFace, double angle, short kind)
{
    if (!windowIsCurrent() || curview == nullptr) return;
    short x = 0, y = 0;
    curview->ModToWin(p, &x, &y);
    x = static_cast<short>(x + kTextOffset);
    y = static_cast<short>(y - kTextOffset);
    const SnapHintText hint = SNAP_HintText(kind, angle);
    // A face snap's own text already says so: it is not repeated.
    if (kind == SK_OnFace) onFace = 0;
    const bool hasText = hint.stringId != 0 || kind == SK_AlignAngle;
    if (hasText) G2D_DrawTextXOR(x, y, hint.text.c_str(), hint.bold ? 1 : 0);
    if (onFace == 0) return;
    const int shift = hasText ? kFacePixelsPerChar * static_cast<int>(hint.text.size()) : 0;
    G2D_DrawTextXOR(static_cast<short>(std::clamp(x + shift, -32000, 32000)), y, ISTR_Text(kFaceTextId).c_str(), 0);
}

void DrawPtPattern(const Pt3D& p, short kind)
{
    if (!windowIsCurrent() || kind == SK_None || curview == nullptr) return;
    short x = 0, y = 0;
    curview->ModToWin(p, &x, &y);
    const ViewData& d = curview->data;
    if (x <= d.sMinX || x >= d.sMaxX || y <= d.sMinY || y >= d.sMaxY) return;
    const int entry = kind == SK_WakeUpMark ? kPlusEntry : kind == SK_XYZAlign ? kDiamondEntry : kCrossEntry;
    G2D_SnapPtDraw(x, y, gPats[entry], 2);
}

void SC_DrawAlignment(Pt3D a, Pt3D b, short extend, short penMode)
{
    if (curview == nullptr) return;
    ViewClass& v = *curview;
    v.ModToView(1, &a);
    v.ModToView(1, &b);
    double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-6) return;
    if (extend != 0) {
        const double reach = std::max(v.data.viewMax.x - v.data.viewMin.x, v.data.viewMax.y - v.data.viewMin.y);
        const double ux = dx / length * reach, uy = dy / length * reach;
        a.x -= ux;
        a.y -= uy;
        b.x += ux;
        b.y += uy;
    }
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    v.ViewToWin(a.x, a.y, a.z, &x1, &y1);
    v.ViewToWin(b.x, b.y, b.z, &x2, &y2);
    const int wdx = std::abs(x2 - x1), wdy = std::abs(y2 - y1);
    const short pattern = wdx == 0 ? 1000 : wdy == 0 ? 1001 : wdx > wdy ? 1002 : 1003;
    G2D_pendrawmode(penMode, 1, pattern);
    G2D_line2d(x1, y1, x2, y2);
}

void SCData::Draw(short mode)
{
    // With no window nothing reaches the screen, so nothing is recorded as
    // being there either: a later erase must not draw into another window.
    if (!useCurrentWindow()) {
        prevSnap.winX = -1;
        eraseAlign.segCount = 0;
        eraseCrossing = 0;
        return;
    }
    G2D_setcolor(0);
    const bool erase = mode == 0;
    const snapData_tag& snap = erase ? prevSnap : curSnap;
    if (snap.winX != -1) {
        // The marker is erased when it was drawn, whatever drawMarkers says now.
        const bool marker = erase ? eraseMarker != 0 : drawMarkers != 0;
        if (marker) DrawPtPattern(snap.point, snap.kind);
        DrawText(snap.point, snap.onFace, 0, snap.kind);
        eraseMarker = !erase && marker ? 1 : 0;
    } else {
        eraseMarker = 0;
    }

    if (erase) {
        const int count = std::clamp<int>(eraseAlign.segCount, 0, SNAP_MAX_SEGMENTS);
        for (int i = 0; i < count; ++i) {
            SC_DrawAlignment(eraseAlign.segStart[i], eraseAlign.segEnd[i], 1, 2);
            DrawPtPattern(eraseAlign.segStart[i], SK_XYZAlign);
            DrawText(eraseAlign.segStart[i], 0, eraseAlign.segValue[i], eraseAlign.segKind[i]);
            if (prevSnap.onFace == 0) DrawText(prevSnap.point, 0, 0, SK_OnCurve);
        }
        if (count != 0) {
            if (eraseCrossing != 0) DrawText(prevSnap.point, 0, 0, SK_Intersect);
            penToCopy();
        }
        eraseAlign.segCount = 0;
        eraseCrossing = 0;
        prevSnap.winX = -1;
        return;
    }

    // What is on screen after this is exactly what is drawn now (before a
    // draw the hints were erased, or the repaint cleared the overlay), so
    // the erase record is always rewritten, even to no segments.
    const int count = std::clamp<int>(alignData.segCount, 0, SNAP_MAX_SEGMENTS);
    for (int i = 0; i < count; ++i) {
        SC_DrawAlignment(alignData.segStart[i], alignData.segEnd[i], 1, 2);
        eraseAlign.segStart[i] = alignData.segStart[i];
        eraseAlign.segEnd[i] = alignData.segEnd[i];
        eraseAlign.segKind[i] = alignData.segKind[i];
        eraseAlign.segValue[i] = alignData.segValue[i];
        DrawPtPattern(alignData.segStart[i], SK_XYZAlign);
        DrawText(alignData.segStart[i], 0, alignData.segValue[i], alignData.segKind[i]);
        if (curSnap.onFace == 0) DrawText(curSnap.point, 0, 0, SK_OnCurve);
    }
    if (count != 0) {
        // After a repaint only eraseCrossing still tells of the crossing.
        if (alignData.crossing != 0 || eraseCrossing != 0) {
            DrawText(curSnap.point, 0, 0, SK_Intersect);
            eraseCrossing = 1;
            alignData.crossing = 0;
        }
        penToCopy();
    } else {
        eraseCrossing = 0;
    }
    eraseAlign.segCount = static_cast<int16_t>(count);
    prevSnap = curSnap;
}

void SCData::InitCursor(short mode)
{
    if (mode == 11) {
        Draw(0);
        return;
    }
    const int circles = std::clamp<int>(circleCount, 0, SNAP_MAX_CIRCLES);
    if (mode == 10) {
        Draw(10);
        if (useCurrentWindow())
            for (int i = 0; i < circles; ++i) DrawPtPattern(circleCenters[i], SK_WakeUpMark);
        return;
    }
    if (mode != 2) Draw(0);
    curSnap.onFace = faceSnap.onFace = 0;
    wakeUpCount = 0;
    alignData.segCount = 0;
    alignData.crossing = 0;
    eraseCrossing = 0;
    prevSnap.winX = curSnap.winX = -1;
    inputCount = 0;
    eraseAlign.segCount = 0;
    alignData.guides = 0;
    if (mode != 2 && useCurrentWindow())
        for (int i = 0; i < circles; ++i) DrawPtPattern(circleCenters[i], SK_WakeUpMark);
    circleCount = 0;
}

void SCData::DrawOneMessage(const Pt3D& p, short kind)
{
    if (!useCurrentWindow()) return;
    DrawText(p, 0, 0, kind);
}
