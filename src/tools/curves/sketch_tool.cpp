// The free sketch (free or on a surface) and the fairing of a curve.
#include "tools/curves/sketch_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/math/vector_geometry.h"
#include "display/markers.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "tools/curves/spline_tool.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

using curvetools::differ;
using curvetools::optionState;
using curvetools::prompt;
using curvetools::setOptionHook;
using curvetools::text;

constexpr unsigned kPromptStroke = 3247, kUndoSketch = 3248, kHelpFree = 4577, kHelpSurface = 4578;
constexpr unsigned kPromptSurface = 4584, kMissTitle = 4582, kMiss = 4583, kTwoFaces = 4581;
constexpr unsigned kConvertAsk = 4579, kConvertTitle = 4580, kPromptFair = 4448, kUndoFair = 2188;
constexpr unsigned kToleranceLabel = 740;
constexpr short kPictureFree = 294, kPictureSurface = 306;
// Pixels the pointer moves before the next stroke point.
constexpr short kStrokeStep = 4;
// Samples per view width, and the fairing tolerance per view width.
constexpr double kSamplesPerWidth = 40, kFairPerWidth = 0.008;

// The buffer is a function-local static, built at full size on the first call and not resized
// afterwards, so the pointer SKETCH_Points hands out stays good between calls. The free and the
// draped stroke share it, and HandleFreeSketch writes its even samples back over the stroke in it.
std::vector<Pt3D>& buffer()
{
    static std::vector<Pt3D> points(kSketchCapacity);
    return points;
}

// Set by the hook CloseSketch and read when the stroke is over: SketchSplineUIO passes it on as
// the closed argument, and drapeStroke repeats its first hit at the end when it is 1.
short gCloseHit = 0;
// The option state that last set gCloseHit; CloseSketch does nothing when the same state comes
// again.
long lastCloseID = -1;

// The view's width in model units, which scales the sample count and the fairing tolerance.
// Without a view, or with one of no width, it is 1, so that dividing by it stays finite.
double viewWidth()
{
    if (curview == nullptr) return 1;
    const double w = curview->data.viewMax.x - curview->data.viewMin.x;
    return w > 1e-12 ? w : 1;
}

// The kernel description of a curve as a new control-point kernel curve,
// regenerated; null when either fails.
ACurveClass* controlPointCopy(CurveClass* curve)
{
    NURBCurveClass nurbs;
    if (GEI_GetBSplineInfo(curve, &nurbs, 1) == 0 || nurbs.ctrlPts.empty()) return nullptr;
    auto* made = new ACurveClass(&nurbs);
    // The new curve is in no entity list yet, so one that cannot be regenerated has to be deleted
    // here. On success the caller owns it; the source curve stays in place.
    if (made->Regen() == 0 || made->Failed()) {
        delete made;
        return nullptr;
    }
    return made;
}

// The two control points beside the seam of a closed curve are put in line
// with it, their midpoint on the seam: the closed curve shows no corner.
void smoothSeam(ACurveClass* curve)
{
    const long n = curve->GetNumDefPts();
    // With three points the indices 1 and n - 2 would name the same point; four is the least that
    // gives the seam two separate neighbours.
    if (n < 4 || curve->m_flags.subType != 20) return;
    const Pt3D p0 = curve->GetPts(0);
    Pt3D q1 = curve->GetPts(1), qm = curve->GetPts(n - 2);
    // Component-wise: a Pt3D times a number would rescale it to that length.
    V3LinComb(0.8, q1, 0.2, qm, &q1);
    V3LinComb(0.8, qm, 0.2, q1, &qm);
    Pt3D mid;
    V3LinComb(0.5, q1, 0.5, qm, &mid);
    // For a seam at (0, 0) and neighbours at (4, 2) and (-2, 2) the midpoint is (1, 2) and the
    // shift (-1, -2). The neighbours land on (3, 0) and (-3, 0), so the seam lies on the straight
    // line between them and the curve runs through it in one direction.
    const Pt3D shift = p0 - mid;
    curve->SetPts(1, q1 + shift);
    curve->SetPts(n - 2, qm + shift);
    curve->MoveControlPoint();
    curve->Regen();
}

// A new curve of the sketch: appended, one undo command, the only selected
// object, drawn.
void addSketchCurve(CurveClass* curve)
{
    if (thelist != nullptr) thelist->Insert(curve);
    if (undo != nullptr) {
        // The undo list has to be open before the curve adds its record to it, and it is closed
        // only after the drawing.
        undo->InitList(text(kUndoSketch).c_str(), 1);
        curve->Undo(UNDO_REMOVE, 0);
    }
    if (gSelect != nullptr) gSelect->SelectOne(curve, 1, 3, 1);
    curve->DrawAllWindows(1);
    if (undo != nullptr) undo->CloseList();
}

// Whether the pointer is in the window the stroke began in, and its
// position and button.
struct Mouse {
    short x = 0, y = 0, button = 0, window = -1;
};
Mouse pollMouse()
{
    Mouse m;
    char key = 0;
    EVT_GetMouse(&m.x, &m.y, &key, &m.button, 0, &m.window);
    return m;
}

Pt3D snapPoint() { return SmartCursor != nullptr ? SmartCursor->GetCurSnap() : Pt3D{}; }

// Drapes the stroke on the picked object: each point along the view
// direction onto it (the line sized from the object's extents, so that no
// object is out of its reach), then a spline through the hits projected
// onto the object (onto the face of the hits on a solid).
void drapeStroke(EntData* object, long count)
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    if (curview == nullptr) return;
    const Pt3D eye = curview->data.eyePt;
    Pt3D dir = curview->data.refPt - eye;
    // When the eye and the reference point coincide their difference has no direction, so the view
    // normal stands in. All points of the stroke are then cast along this one direction, scaled to
    // length 1.
    if (dir.length() < 1e-12) dir = curview->data.viewNorm;
    dir.scale(1.0);
    Pt3D lo, hi;
    object->GetExtents(0, &lo, &hi);
    const bool solid = object->m_flags.type == ENT_SOLID;
    std::vector<Pt3D> kept;
    long face = -1;
    Pt3D* pts = SKETCH_Points();
    for (long i = 0; i < count; ++i) {
        const Pt3D p = pts[i];
        // Any point of the object's box is at most one diagonal away from a corner, so the
        // distance to the farther corner plus the diagonal covers the whole box from p. With
        // corners (0, 0, 0) and (3, 4, 0) and p at (0, 0, 10) this is about 11.18 + 5 = 16.18, and
        // the line runs that far to both sides of p.
        double reach = 1;
        for (const Pt3D& corner : {lo, hi}) reach = std::max(reach, (corner - p).length());
        reach += (hi - lo).length();
        LineClass line(p - dir * reach, p + dir * reach);
        line.Regen();
        Pt3D hits[10];
        long hitCount = 0;
        // One point that misses the object gives up the whole stroke. Nothing has been put into
        // the document yet, so there is nothing to take back.
        if (GEI_CurveSurfaceIntersect(object, &line, 10, hits, &hitCount) == 0 || hitCount <= 0) {
            SYS_AlertDialog(1, text(kMiss).c_str(), text(kMissTitle).c_str());
            return;
        }
        Pt3D hit;
        // A line can pierce the object several times; the hit nearest the eye is the one on the
        // side the user sees. The count is limited to 10 because that is all the array holds.
        V3GetClosestPt(eye, hits, std::min<long>(hitCount, 10), &hit);
        if (solid) {
            Pt3D closest;
            double u = 0, v = 0;
            long id = -1;
            if (GEI_FindClosestPoint(object, hit, &closest, &u, &v, &id) == 0) continue;
            // The projection below takes a single face number, so the hits on a solid must all lie
            // on the face of the first one; -1 means that no face has been found yet. A hit whose
            // face search failed was already left out above.
            if (face >= 0 && id != face) {
                SYS_AlertDialog(1, text(kTwoFaces).c_str(), text(kMissTitle).c_str());
                return;
            }
            face = id;
        }
        kept.push_back(hit);
    }
    if (kept.size() < 2) return;
    if (gCloseHit == 1) kept.push_back(kept.front());
    CurveClass* curve = nullptr;
    if (CURVE_MakeSplineCurve(kept.data(), static_cast<long>(kept.size()), BSPL_THROUGH, &curve) == 0 ||
        curve == nullptr)
        return;
    SPLINE_CloseIfEndsMeet(static_cast<BSplClass*>(curve));
    EntData* projected = nullptr;
    // The projected curve takes the place of the spline, which is in no list and so is deleted
    // here. If the projection fails, the spline through the hits is added instead.
    if (GEI_ProjectCurve(curve, object, solid ? face : -1, &projected) != 0 && projected != nullptr) {
        delete curve;
        curve = static_cast<CurveClass*>(projected);
    }
    addSketchCurve(curve);
}

} // namespace

Pt3D* SKETCH_Points() { return buffer().data(); }

unsigned char& SKETCH_LastSelect()
{
    static unsigned char last = 0;
    return last;
}

long SKETCH_SampleCount(double length, double width)
{
    const double wanted = width > 0 ? std::floor(length / width * kSamplesPerWidth) : 2.0;
    // Written as a negated comparison so that a NaN also ends here. In a view of width 100, a
    // length of 25 gives 10 samples, a length of 3 gives floor(1.2) = 1 and so 2, and a length of
    // 20000 would give 8000 and is held at 3999. The limit is applied before the cast, while the
    // value is still a double.
    if (!(wanted >= 2)) return 2;
    return static_cast<long>(std::min(wanted, static_cast<double>(kSketchCapacity - 1)));
}

double& SKETCH_FairTolerance()
{
    static double tolerance = 0.1;
    return tolerance;
}

short CloseSketch(short)
{
    // State -1 clears the flag and the prompt message, 0 leaves the flag as it is, and any other
    // state that differs from the last one sets it.
    const long state = optionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        gCloseHit = 0;
    } else if (state != 0 && state != lastCloseID) {
        lastCloseID = state;
        gCloseHit = 1;
    }
    return 0;
}

CurveClass* HandleFreeSketch(long count, short closed)
{
    if (count <= 4 || NewOption != 0) return nullptr;
    Pt3D* pts = SKETCH_Points();
    count = std::min(count, kSketchCapacity);
    if (closed != 0) {
        // A full buffer gives up its last point for the repeated first one.
        if (count == kSketchCapacity) --count;
        // A full buffer of 4000 points drops to 3999 here, and the copy of the first point goes
        // into the last slot, index 3999.
        pts[count++] = pts[0];
    }
    CurveClass* made = nullptr;
    if (CURVE_MakeSplineCurve(pts, count, BSPL_THROUGH, &made) == 0 || made == nullptr) return nullptr;
    // The through-point spline is only a means to the final curve. Held here, it is freed on each
    // of the returns below and does not enter the document.
    std::unique_ptr<CurveClass> temp(made);
    auto* spline = static_cast<BSplClass*>(made);
    SPLINE_CloseIfEndsMeet(spline);
    // Taken before the samples overwrite the buffer. It is put back as the last sample further
    // down, so that rounding in the steps cannot move the curve's end, which for a closed stroke
    // has to meet the start.
    const Pt3D lastThrough = spline->GetPts(spline->ThroughCount() - 1);
    const double length = spline->GetCurveLength(0, 1);
    const double width = viewWidth();
    // Held between 2 and the buffer's room: a stroke short against the view
    // still has a step, a long one never writes past the buffer.
    const long n = SKETCH_SampleCount(length, width);
    // There is one step fewer than there are samples, and n is at least 2, so the divisor is not
    // zero. A length of 50 in a view of width 100 gives 20 samples, about 2.63 apart.
    const double step = length / static_cast<double>(n - 1);
    for (long i = 0; i < n; ++i) {
        Pt3D p, tangent;
        double t = 0;
        // From the second sample on, a point that cannot be calculated repeats the one before it,
        // so the buffer has no gaps.
        if (spline->CalcPointAtLength(step * static_cast<double>(i), &p, &tangent, &t) == 0 && i > 0) p = pts[i - 1];
        pts[i] = p;
    }
    pts[n - 1] = lastThrough;
    // The second fit is handed the existing spline, and the copy below is taken from that spline:
    // the code relies on the fit going into the same object.
    made = spline;
    if (CURVE_MakeSplineCurve(pts, n, BSPL_THROUGH, &made) == 0) return nullptr;
    ACurveClass* curve = controlPointCopy(spline);
    if (curve == nullptr) return nullptr;
    // The tolerance follows the zoom: a view 100 wide allows 0.8. The seam is smoothed afterwards,
    // so that fairing cannot put its neighbours out of line again.
    CURVE_Fair(curve, kFairPerWidth * width);
    if (closed != 0) smoothSeam(curve);
    qozList one;
    one.Add(curve);
    CURVE_ConvertACurves(one);
    addSketchCurve(curve);
    return curve;
}

void SketchSplineUIO(short onSurface)
{
    setOptionHook(CloseSketch);
    EntData* object = nullptr;
    if (onSurface != 0) {
        SelectStruct mask = LastSelect;
        for (auto& on : mask.typeMask) on = 0;
        ENTSEL_SetMask(mask.typeMask, ENT_SOLID, 1);
        ENTSEL_SetMask(mask.typeMask, ENT_FREEFORM_SURFACE, 1);
        mask.shiftExtends = 0;
        prompt(text(kPromptSurface));
        // Each way out of this function takes the hook away again. Without a picked object the
        // stroke does not start, and the loop in SketchUIO asks anew.
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || gSelect->Count() == 0 || NewOption != 0) {
            setOptionHook(nullptr);
            return;
        }
        object = gSelect->Record(0).ent;
    }
    prompt(text(kPromptStroke));
    // The button may still be down from the click that picked the object or the mode; without this
    // wait that click would begin the stroke.
    input_internal::waitButtonUp();
    Mouse m;
    while (m.button == 0 && NewOption == 0) m = pollMouse();
    long count = 0;
    Pt3D* pts = SKETCH_Points();
    if (NewOption == 0) {
        const short window = m.window;
        pts[count++] = snapPoint();
        DSP_DrawHilitePnt(pts[0], 2);
        short lastX = m.x, lastY = m.y;
        while (NewOption == 0 && count < kSketchCapacity) {
            m = pollMouse();
            if (m.button == 0 || m.window != window || NewOption != 0) break;
            // The pointer must move more than 4 pixels along one of the axes: from (100, 100), a
            // move to (104, 103) is passed over and one to (105, 100) gives a point.
            if (std::abs(m.x - lastX) <= kStrokeStep && std::abs(m.y - lastY) <= kStrokeStep) continue;
            lastX = m.x, lastY = m.y;
            pts[count] = snapPoint();
            DSP_DrawHilitePnt(pts[count], 2);
            ++count;
        }
        for (long i = 0; i < count; ++i) DSP_DrawHilitePnt(pts[i], 2);
        // A stroke that filled the buffer ends with the button still down:
        // the rest of it is no new stroke.
        while (m.button != 0 && NewOption == 0) m = pollMouse();
    }
    // A stroke during which another command was chosen is dropped here.
    if (NewOption == 0) {
        if (onSurface == 0)
            HandleFreeSketch(count, gCloseHit);
        else if (object != nullptr)
            drapeStroke(object, count);
    }
    setOptionHook(nullptr);
}

void SketchUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptPictureButton, 0, 1, kPictureFree, 1, "", text(kHelpFree).c_str());
        Prompt->Add(kPromptPictureButton, 1, 1, kPictureSurface, 1, "", text(kHelpSurface).c_str());
        Prompt->pickedSlot = SKETCH_LastSelect() == 1 ? 1 : 0;
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        // Read anew for each stroke, so a mode picked on the prompt line during one stroke takes
        // effect with the next. Without a prompt line the sketch is free.
        const unsigned char chosen = Prompt != nullptr ? Prompt->pickedSlot : 0;
        SketchSplineUIO(chosen == 1 ? 1 : 0);
        if (Prompt != nullptr) SKETCH_LastSelect() = Prompt->pickedSlot == 1 ? 1 : 0;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

CurveClass* GetFairCurve(CurveClass* curve)
{
    if (curve == nullptr) return nullptr;
    // The caller compares the result with its argument: the same pointer means that the curve is
    // faired in place, another one means a new curve in no list, which the caller has to put into
    // the document.
    const bool vector = curve->m_flags.type == ENT_BSPLINE && curve->m_flags.subType == BSPL_VECTOR;
    const bool controlPoints = curve->m_flags.type == ENT_KERNEL_CURVE && curve->m_flags.subType == 20;
    if (vector || controlPoints) return curve;
    if (SYS_AlertDialog(2, text(kConvertAsk).c_str(), text(kConvertTitle).c_str()) != 1) return nullptr;
    return controlPointCopy(curve);
}

void QBFair(char (*texts)[255], const unsigned char*, unsigned char, short)
{
    double value = 0;
    if (!curvetools::readFields(texts, 1, &value)) return;
    // Zero and negative values leave the old tolerance standing.
    if (value > 0) SKETCH_FairTolerance() = value;
}

void FairCurveUIO()
{
    const unsigned labels[1] = {kToleranceLabel};
    const unsigned char kinds[1] = {QBAR_Length};
    curvetools::loadFields(1, labels, &SKETCH_FairTolerance(), kinds);
    QBAR_Activate(QBFair, 1);
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        SelectStruct mask = LastSelect;
        ENTSEL_SetMask(mask.typeMask, 1, 3);
        mask.shiftExtends = 0;
        prompt(text(kPromptFair));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || gSelect->Count() == 0 || NewOption != 0)
            continue;
        auto* picked = static_cast<CurveClass*>(gSelect->Record(0).ent);
        if (!curvetools::isCurve(picked)) continue;
        // Asked before the undo command is opened, so a refused conversion leaves no empty command
        // behind.
        CurveClass* curve = GetFairCurve(picked);
        if (curve != nullptr) {
            if (undo != nullptr) undo->InitList(text(kUndoFair).c_str(), 1);
            picked->DrawAllWindows(0);
            // The data is saved before the fairing because a curve of a suitable kind is changed
            // in place.
            picked->Undo(UNDO_MISC_DATA, 0);
            CURVE_Fair(curve, SKETCH_FairTolerance());
            if (curve != picked) {
                ENTU_CopyLayerFonts(picked, curve);
                // The flag is saved while the original still counts as present; saved after
                // SetDeleted, it would bring back the deleted state on undo. The links are
                // likewise recorded before they are moved to the new curve.
                picked->Undo(UNDO_FLAG, 1);
                picked->SetDeleted(1);
                curve->Undo(UNDO_REMOVE, 19);
                if (undo != nullptr) undo->SaveReplaceLinks(picked, curve);
                LINK_ReplaceLinks(picked, curve);
                if (thelist != nullptr) thelist->Insert(curve);
                curve->Regen();
            }
            curve->DrawAllWindows(1);
            if (undo != nullptr) undo->CloseList();
        }
        if (gSelect != nullptr) gSelect->DeSelect(1);
    }
    QBAR_Activate(nullptr, 1);
}
