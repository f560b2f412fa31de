// The spline tool: the option palette and loop, the B-spline, vector and
// Bezier creators, their QuickBar and the undo step of each point.
#include "tools/curves/spline_tool.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/last_tool_options.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_conversion.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "tools/curves/helix_tool.h"
#include "tools/curves/sketch_tool.h"
#include "tools/curves/spline_edit_tools.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

PopUpClass* spl_popup = nullptr;
// The spline that the current point input is building, null until its points give one. The drag
// callbacks and the QuickBar both rebuild it, so creatorLoop clears it before the next input.
BSplClass* gSpline = nullptr;
// Points at the point input on creatorLoop's stack and is valid only while that input runs;
// QBSplineModify does nothing when it is null.
EVT_DAClass* gDA = nullptr;
// 1 after a press in UpdateBSpline: the next typed coordinates then move the last point instead of
// adding one. The other two drag callbacks leave it alone.
short gPointHit = 0;

namespace {

using curvetools::differ;
using curvetools::prompt;
using curvetools::text;

constexpr unsigned kPaletteName = 386;
constexpr unsigned kUndoNewSpline = 371, kUndoSplinePoint = 372;
constexpr unsigned kPromptBSpline = 373, kPromptVector = 374, kPromptBezierNext = 375, kPromptBezier = 376;
constexpr unsigned kXYZLabels[3] = {134, 135, 136};
constexpr unsigned char kXYZKinds[3] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ};
// The closest a typed point may come to the last point.
constexpr double kTypedPointGap = 1e-4;
constexpr short kMaxPoints = 200;

constexpr curvetools::PaletteItem kItems[] = {
    {705, 387, 388, "BSpline"},     {706, 389, 390, "Vector"},       {221, 399, 400, "Bezier"},
    {294, 4586, 4587, "Sketch"},    {707, 397, 398, "Helix"},        {701, 391, 392, "Add Point"},
    {702, 393, 394, "Remove Point"}, {703, 395, 396, "Set Slope"},   {255, 2183, 2184, "Elevate Curve"},
    {293, 4580, 4585, "Fair Spline"},
};

// The points in gSpline since its last rebuild (0 with no spline): a
// press delivered before its point is counted changes nothing.
long builtCount = 0;
// The undo command SplineUndoBefore opened, still to be closed.
bool commandOpen = false;

bool inDocument(const EntData* e) { return e != nullptr && thelist != nullptr && thelist->Contains(e); }

// A vector spline's control polygon: three points get their middle one
// doubled, so that the cubic has four control points.
std::vector<Pt3D> vectorPolygon(const Pt3D* pts, long count)
{
    // A, B, C becomes A, B, B, C; any other count is passed through.
    std::vector<Pt3D> out(pts, pts + count);
    if (count == 3) out.insert(out.begin() + 1, pts[1]);
    return out;
}

// Builds or updates gSpline from the gathered points by the kind the
// creator makes; false when no spline results.
bool rebuild(EVT_DAClass* da, unsigned char kind)
{
    Pt3D* pts = da->AccessPts(-99);
    const long count = da->numPts;
    if (pts == nullptr || count < 2) return false;
    if (kind == BSPL_THROUGH) {
        // The present spline goes in and whatever pointer comes back is kept, so gSpline follows
        // the call even if the object is another one afterwards.
        CurveClass* made = gSpline;
        CURVE_MakeSplineCurve(pts, count, BSPL_THROUGH, &made);
        gSpline = static_cast<BSplClass*>(made);
    } else if (kind == BSPL_VECTOR) {
        const std::vector<Pt3D> polygon = vectorPolygon(pts, count);
        if (gSpline == nullptr) {
            gSpline = new BSplClass(polygon.data(), static_cast<long>(polygon.size()), BSPL_VECTOR);
            gSpline->m_flags.displayFlags |= DISPLAY_ShowPoints;
        } else {
            // The same object is given new points, so a document list that already holds the
            // spline keeps pointing at a valid one.
            gSpline->AssignPts(polygon.data(), static_cast<long>(polygon.size()));
        }
        gSpline->Regen();
    } else {
        CurveClass* made = gSpline;
        CURVE_MakeSplineCurve(pts, count, BSPL_BEZIER, &made);
        gSpline = static_cast<BSplClass*>(made);
    }
    if (gSpline != nullptr) builtCount = count;
    return gSpline != nullptr;
}

void selectOnly(BSplClass* spline, bool showPoints)
{
    if (gSelect == nullptr) return;
    if (showPoints) spline->m_flags.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowPoints);
    gSelect->SelectOne(spline, 1, 3, 1);
    if (showPoints) spline->m_flags.displayFlags |= DISPLAY_ShowPoints;
}

void showPointsByDocument(BSplClass* spline)
{
    if (ENT_State().showPoints != 0)
        spline->m_flags.displayFlags |= DISPLAY_ShowPoints;
    else
        spline->m_flags.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowPoints);
}

// The click coincides with the point before it: it is ignored, and the
// point input forgets it so that no two neighbouring points coincide.
bool repeatedClick(EVT_DAClass* da, const Pt3D& cursor)
{
    // The click itself is already the last point, at count - 1, so the cursor is compared with the
    // one before it, at count - 2.
    const long count = da->numPts;
    if (count < 2 || differ(cursor, da->GetPts(count - 2))) return false;
    // Only a point not yet built in is dropped: with 3 points built and a fourth clicked on the
    // third, the count goes from 4 back to 3. A point that is already part of the spline stays.
    if (count > builtCount) da->numPts = count - 1;
    return true;
}

} // namespace

// Gives a through-point spline whose ends coincide the same slope at both: the two entries behind
// the through points hold the end slopes, so with 5 through points, 0 to 4, entry 5 is copied to
// entry 6. Nothing happens with fewer than three through points, without those two entries, or
// when the ends lie apart.
void SPLINE_CloseIfEndsMeet(BSplClass* spline)
{
    const long n = spline->ThroughCount();
    if (n < 3 || spline->GetNumDefPts() < n + 2 || differ(spline->GetPts(0), spline->GetPts(n - 1))) return;
    spline->m_slopeStatus.assign(2, 1);
    spline->SetPts(n + 1, spline->GetPts(n));
    spline->Regen();
}

namespace {

// One creator: a point input of minPts to 200 points per spline, the drag
// callback, and what becomes of the spline when the input ends.
void creatorLoop(short minPts, unsigned instruction, DragCallback callback, unsigned char kind)
{
    while (NewOption == 0) {
        EVT_DAClass da(minPts, kMaxPoints);
        QB_SplineInit(&da);
        prompt(text(instruction));
        ENTSEL_NotifySelect(1);
        da.dragCB = callback;
        da.GetModelPoints(2);
        auto* spline = static_cast<BSplClass*>(da.previewEnt);
        // The spline lives on in the document's list, so the input lets go of it before da is
        // destroyed at the end of the turn.
        da.previewEnt = nullptr;
        if (spline != nullptr && inDocument(spline)) {
            if (kind == BSPL_THROUGH) {
                spline->DrawAllWindows(4);
                Pt3D* pts = da.AccessPts(-99);
                if (pts != nullptr && da.numPts > 2 && !differ(pts[0], pts[da.numPts - 1])) SPLINE_CloseIfEndsMeet(spline);
            } else {
                spline->DrawAllWindows(0);
                showPointsByDocument(spline);
            }
            spline->DrawAllWindows(1);
        }
        ENTSEL_NotifySelect(2);
        // Cleared before da goes out of scope, or a later QuickBar entry would reach a destroyed
        // input.
        gDA = nullptr;
        gSpline = nullptr;
        builtCount = 0;
    }
    QBAR_Activate(nullptr, 1);
}

// The rebuild of one point: the points recorded before it, the spline
// rebuilt, appended when new, made the only selected object and drawn as
// the preview; false when no spline results.
bool rebuildAndShow(EVT_DAClass* da, unsigned char kind, short phase, bool showPoints)
{
    const long count = da->numPts;
    // The order matters: the old points must be recorded before rebuild overwrites them.
    SplineUndoBefore(gSpline, count, phase);
    const bool made = rebuild(da, kind);
    // Called even after a failed rebuild, with null, because it also closes the command that
    // SplineUndoBefore may have opened.
    SetSplineUndo(made ? gSpline : nullptr, count, phase);
    if (!made) return false;
    da->previewEnt = gSpline;
    selectOnly(gSpline, showPoints);
    gSpline->DrawAllWindows(2);
    return true;
}

} // namespace

void SplineUndoBefore(CurveClass* spline, long count, short phase)
{
    commandOpen = false;
    // No command is opened at phase 2 or while there are at most two points. A spline outside the
    // document has no state there to restore; SetSplineUndo records its insertion instead.
    if (spline == nullptr || undo == nullptr || phase == 2 || count <= 2 || !inDocument(spline)) return;
    undo->InitList(text(kUndoSplinePoint).c_str(), 1);
    spline->Undo(UNDO_PTS, 0);
    commandOpen = true;
}

// Second half of the undo step. For a clicked through-point spline, point 2 inserts the spline
// under a command whose undo removes it; point 3 finds it in the document, so the command that
// SplineUndoBefore opened with the old points is only closed. The count and the phase are not
// used.
void SetSplineUndo(CurveClass* spline, long, short)
{
    if (spline != nullptr && thelist != nullptr && !thelist->Contains(spline)) {
        thelist->Insert(spline);
        if (undo != nullptr) {
            if (!commandOpen) undo->InitList(text(kUndoNewSpline).c_str(), 1);
            commandOpen = true;
            spline->Undo(UNDO_REMOVE, 0);
        }
    }
    if (commandOpen && undo != nullptr) undo->CloseList();
    commandOpen = false;
}

void QB_LoadXYZ(Pt3D p)
{
    const double values[3] = {p.x, p.y, p.z};
    curvetools::loadFields(3, kXYZLabels, values, kXYZKinds);
}

void QB_SplineInit(EVT_DAClass* da)
{
    gDA = da;
    gSpline = nullptr;
    gPointHit = 0;
    builtCount = 0;
    QB_LoadXYZ(Pt3D{});
    // QBSplineModify is installed last, when gDA and the shared state already belong to the new
    // input.
    QBAR_Activate(QBSplineModify, 1);
}

short UpdateBSpline(EVT_DAClass* da, Pt3D cursor, short phase)
{
    da->previewEnt = gSpline;
    const long count = da->numPts;
    if (phase == kDragHover && count == 0) return 1;
    if (phase == kDragPress) {
        if (count == 1) QB_LoadXYZ(da->GetPts(0));
        prompt(text(kPromptBSpline));
        gPointHit = 1;
    }
    if (count < 2 || (phase != kDragPress && phase != kDragMove)) return 1;
    // A press reported before its point is counted changes nothing.
    if (phase == kDragPress && count <= builtCount) return 1;
    if (repeatedClick(da, cursor)) return 1;
    // While dragging, the last point itself follows the cursor and the count stays the same; a
    // move that leaves it in place costs no rebuild.
    if (phase == kDragMove) {
        if (!differ(cursor, da->GetPts(count - 1))) return 1;
        da->SetPts(count - 1, cursor);
    }
    if (SmartCursor != nullptr) SmartCursor->InitCursor(1);
    if (!rebuildAndShow(da, BSPL_THROUGH, phase, false)) return 1;
    QB_LoadXYZ(da->GetPts(da->numPts - 1));
    return 1;
}

short UpdatePolySpline(EVT_DAClass* da, Pt3D cursor, short phase)
{
    const long count = da->numPts;
    if (phase == kDragPress && count == 1) QB_LoadXYZ(da->GetPts(0));
    // Nothing is built for one or two points; the first spline comes with the third, when
    // vectorPolygon doubles the middle one.
    if (count < 3 || phase != kDragPress || count <= builtCount) return 1;
    if (repeatedClick(da, cursor)) return 1;
    // Phase 0 is passed on instead of the callback's own, so that SplineUndoBefore's test for
    // phase 2 cannot skip the record.
    if (!rebuildAndShow(da, BSPL_VECTOR, 0, true)) return 1;
    QB_LoadXYZ(da->GetPts(da->numPts - 1));
    return 1;
}

short UpdateBezierSpline(EVT_DAClass* da, Pt3D cursor, short phase)
{
    const long count = da->numPts;
    if (phase == kDragHover && count == 0) return 1;
    if (phase == kDragPress) prompt(text(kPromptBezierNext));
    if (count < 2 || phase != kDragPress || count <= builtCount) return 1;
    if (repeatedClick(da, cursor)) return 1;
    if (gSpline != nullptr) gSpline->DrawAllWindows(-2);
    rebuildAndShow(da, BSPL_BEZIER, 1, true);
    return 1;
}

void QBSplineModify(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    if (live != 0 || gDA == nullptr) return;
    double v[3] = {};
    if (!curvetools::readFields(texts, 3, v)) return;
    const Pt3D typed(v[0], v[1], v[2]);
    EVT_DAClass* da = gDA;
    const long before = da->numPts;
    // After a click on a B-spline the typed values correct that point. gPointHit is cleared at the
    // end, so typing again adds the next one: click point 3, type to move it, type again for point
    // 4.
    if (gPointHit == 1 && before > 0) {
        da->SetPts(before - 1, typed);
    } else if (before == 0) {
        da->SetPts(0, typed);
        if (!da->IncrementPtCount()) return;
    } else {
        // Typed points need their own test, as repeatedClick is called only from the drag
        // callbacks. With the last point at x = 1, typing x = 1.00005 and the same y and z is
        // refused with a beep.
        if ((typed - da->GetPts(before - 1)).length() < kTypedPointGap) {
            SYS_Beep(7);
            return;
        }
        if (!da->CheckRange(before)) return;
        da->SetPts(before, typed);
        if (!da->IncrementPtCount()) return;
    }
    if (SmartCursor != nullptr) SmartCursor->SetPreviousPoint(typed, 1);
    const long count = da->numPts;
    if (gSpline != nullptr) {
        gSpline->DrawAllWindows(0);
        const unsigned char kind = gSpline->SubKind();
        SplineUndoBefore(gSpline, count, 0);
        const bool made = rebuild(da, kind == BSPL_VECTOR || kind == BSPL_BEZIER ? kind : BSPL_THROUGH);
        SetSplineUndo(made ? gSpline : nullptr, count, 0);
        if (made) gSpline->DrawAllWindows(1);
    } else if (count >= 2) {
        // The creator that owns the point input knows its kind by its
        // callback; only the vector spline waits for a third point.
        const unsigned char kind = da->dragCB == UpdatePolySpline  ? BSPL_VECTOR
                                   : da->dragCB == UpdateBezierSpline ? BSPL_BEZIER
                                                                      : BSPL_THROUGH;
        if (kind != BSPL_VECTOR || count >= 3) {
            if (rebuild(da, kind)) {
                gSpline->DrawAllWindows(1);
                // No SplineUndoBefore is needed, as there was no spline and so no old points; this
                // call inserts the new one and records that as one command.
                SetSplineUndo(gSpline, count, 0);
                da->previewEnt = gSpline;
            }
        }
    }
    if (da->numPts > 0) QB_LoadXYZ(da->GetPts(da->numPts - 1));
    gPointHit = 0;
}

void SPLUIO_BSplineUIO() { creatorLoop(2, kPromptBSpline, UpdateBSpline, BSPL_THROUGH); }
void SPLUIO_PolygonSplineUIO() { creatorLoop(2, kPromptVector, UpdatePolySpline, BSPL_VECTOR); }
void SPLUIO_BezierSplineUIO() { creatorLoop(4, kPromptBezier, UpdateBezierSpline, BSPL_BEZIER); }

void SPLINE_menu()
{
    spl_popup = curvetools::buildPalette(TOOLS_Spline, kPaletteName, kItems, std::size(kItems));
    if (spl_popup != nullptr) spl_popup->InternalNameStr = "Spline:";
    HELIX_SetUnitDefaults();
}

void SPLINE_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        short option = 0, sub = 0;
        if (spl_popup != nullptr) spl_popup->GetCurOption(&option, &sub);
        switch (option) {
        case SPLINE_OptionBSpline: SPLUIO_BSplineUIO(); break;
        case SPLINE_OptionVector: SPLUIO_PolygonSplineUIO(); break;
        case SPLINE_OptionBezier: SPLUIO_BezierSplineUIO(); break;
        case SPLINE_OptionSketch: SketchUIO(); break;
        case SPLINE_OptionHelix: SPLUIO_HelixUIO(); break;
        case SPLINE_OptionAddPoint: spline_addpoint(); break;
        case SPLINE_OptionRemovePoint: SplineRemovePointUIO(); break;
        case SPLINE_OptionSetSlope: SPLEDIT_SetSlopeUIO(); break;
        case SPLINE_OptionElevate: ElevateCurveUIO(); break;
        case SPLINE_OptionFair: FairCurveUIO(); break;
        case SPLINE_OptionFill: SplineFillUIO(); break;
        default: EVT_NotImplementedYet(); break;
        }
        // The three creators return only once NewOption is nonzero, so after them this loop goes
        // on only if it has been set back to 0 here.
        if (spl_popup != nullptr) spl_popup->CheckNewOption();
    }
}

void SPLINE_InstallHooks()
{
    // The second callback clears the pointer, and the null tests in SPLINE_uio then keep a palette
    // that is gone from being used.
    POPUP_SetBuilder("SPLINE", SPLINE_menu, [] { spl_popup = nullptr; });
    // Addresses are bound, not values, so both functions must return references to variables that
    // outlive the binding.
    STORE_Bind("SlopeMethod", &SPLEDIT_SlopeMethod());
    STORE_Bind("LastSketchSelect", &SKETCH_LastSelect());
}
