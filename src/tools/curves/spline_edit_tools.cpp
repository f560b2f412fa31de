// Adding and removing spline points, and degree elevation.
#include "tools/curves/spline_edit_tools.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/spline.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "display/markers.h"
#include "entities/curves/curve_conversion.h"
#include "kernel/kernel.h"
#include "ui/system_dialogs.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

using curvetools::differ;
using curvetools::prompt;
using curvetools::text;

constexpr unsigned kPromptRemove = 381, kUndoRemove = 382, kPromptAddCurve = 383, kPromptAddPoint = 384;
constexpr unsigned kUndoAdd = 385, kTooFew = 3254, kTooFewTitle = 3255;
constexpr unsigned kPromptElevate = 2185, kElevateTitle = 2186, kElevateTooHigh = 2187, kUndoElevate = 2188;
// Sub-types of a kernel curve as found in m_flags.subType; SPLEDIT_RemoveMinimum has a limit for
// these two forms and gives 0 for others.
constexpr unsigned char kControlPointForm = 20, kInterpolatedForm = 2;

// The request of the point tools: slope splines, kernel curves and
// B-splines only.
SelectStruct splineMask(bool pointsOnly)
{
    // Starts from a copy of the last request, so settings other than the types carry over and
    // LastSelect itself stays unchanged. With pointsOnly the pick has to hit a point, which is
    // what the removal tool needs to get a part number.
    SelectStruct mask = LastSelect;
    for (auto& on : mask.typeMask) on = 0;
    ENTSEL_SetMask(mask.typeMask, ENT_SPLINE, 1);
    ENTSEL_SetMask(mask.typeMask, ENT_KERNEL_CURVE, 1);
    ENTSEL_SetMask(mask.typeMask, ENT_BSPLINE, 1);
    if (pointsOnly) {
        mask.pickPoints = 1;
        mask.pickSegments = 0;
    }
    return mask;
}

bool pickOne(SelectStruct mask)
{
    // When this is true, Record(0) exists and the user has not moved on to another command.
    // Callers may read the record without testing again; when it is false they ask again or give
    // up.
    return gSelect != nullptr && gSelect->GetSelect(mask, 1, false) && gSelect->Count() > 0 && NewOption == 0;
}

short kernelDegree(const ACurveClass* c)
{
    // The description kept with the curve comes first, then one asked of the kernel; when neither
    // is to be had, the curve is taken as cubic.
    if (c->Nurbs() != nullptr) return c->Nurbs()->degree;
    NURBCurveClass nurbs;
    if (GEI_GetBSplineInfo(const_cast<ACurveClass*>(c), &nurbs, 1) != 0) return nurbs.degree;
    return 3;
}

constexpr unsigned kUndoSlope = 370, kMethodLabel = 364, kMethodHelp = 365;
// Indexed by method - 1, so the order has to follow the method values 1 to 5 to which
// SPLEDIT_SetSlopeUIO holds its choice.
constexpr unsigned kMethodPrompts[5] = {366, 367, 368, 369, 4132};
constexpr unsigned char kSlopeMenu = 11;

// The slope point (through-point B-spline) or handle (Bezier spline) that
// a picked part addresses; -1 for none.
long addressedSlope(BSplClass* s, long part, const Pt3D& picked)
{
    // A through-point spline keeps its n points first and then two slope points, n for the start
    // and n + 1 for the end. A Bezier spline keeps n points and then n handles, the handle of
    // point i at n + i. A curve with fewer points than its layout needs has no slope to address.
    const long n = s->ThroughCount();
    if (n < 2 || s->GetNumDefPts() < (s->SubKind() == BSPL_BEZIER ? 2 * n : n + 2)) return -1;
    if (s->SubKind() == BSPL_THROUGH) {
        if (part < 0) {
            // Without a part the pick decides: the first half of the parameter range means the
            // start slope, the rest the end slope. A failed projection counts as the start.
            double t = 0;
            Pt3D foot;
            if (s->ProjectPoint(1, picked, &foot, nullptr, &t) == 0) t = 0;
            return t < 0.5 ? n : n + 1;
        }
        // With n = 5, parts 0 and 5 both give slope 5, parts 4 and 6 both give slope 6, and the
        // inner points 1 to 3 have no slope of their own.
        if (part == 0 || part == n) return n;
        if (part == n - 1 || part == n + 1) return n + 1;
        return -1;
    }
    if (s->SubKind() == BSPL_BEZIER) {
        if (part < 0) {
            long nearest = -1;
            if (!FindNearestBezierCrvPt(s, picked, nearest, nullptr) || nearest < 0) return -1;
            return nearest + n;
        }
        // A point and its handle give the same answer: with n = 4, parts 2 and 6 both give 6,
        // while part 8 is past the last handle and gives -1.
        if (part < n) return part + n;
        if (part < 2 * n) return part;
    }
    return -1;
}

// The point a slope point or handle belongs to.
long baseOf(BSplClass* s, long slope)
{
    // The way back from addressedSlope. On a through-point spline with n = 5, slope 5 belongs to
    // point 0 and slope 6 to point 4; on a Bezier spline with n = 4, handle 6 belongs to point 2.
    const long n = s->ThroughCount();
    if (s->SubKind() == BSPL_THROUGH) return slope == n ? 0 : n - 1;
    return slope - n;
}

} // namespace

double& SPLEDIT_SlopeMethod()
{
    // Held as a double because the prompt line's drop-down hands its value back as one;
    // SPLEDIT_SetSlopeUIO rounds it before use.
    static double method = SLOPE_MethodFree;
    return method;
}

short SPLEDIT_ApplySlope(CurveClass* curve, short method, const long* parts, long partCount, const Pt3D& picked)
{
    if (curve == nullptr || curve->m_flags.type != ENT_BSPLINE) return 0;
    auto* s = static_cast<BSplClass*>(curve);
    const bool through = s->SubKind() == BSPL_THROUGH, bezier = s->SubKind() == BSPL_BEZIER;
    if (!through && !bezier) return 0;
    // Freeing Bezier handles means fitting new tangents through the neighbouring points, which has
    // its own function with its own redraw.
    if (method == SLOPE_MethodFree && bezier) return SPLEDIT_FreeBezierHandles(curve, parts, partCount);
    const long n = s->ThroughCount();
    // Each addressed slope once.
    std::vector<long> slopes;
    // Without parts the loop below still runs once, with part -1, and the picked position then
    // chooses the slope.
    const long none = -1;
    const long* ids = partCount > 0 ? parts : &none;
    for (long i = 0; i < std::max<long>(partCount, 1); ++i) {
        const long slope = addressedSlope(s, ids[i], picked);
        // A point and its slope picked together address the same slope. Without this test,
        // reversing with parts 0 and 5 on a spline of five points would mirror slope 5 twice and
        // leave it where it was.
        if (slope >= 0 && std::find(slopes.begin(), slopes.end(), slope) == slopes.end()) slopes.push_back(slope);
    }
    if (slopes.empty()) return 0;
    // One entry for each end slope of a through-point spline, indexed by slope - n. It must have
    // both before the loop writes to it.
    if (s->m_slopeStatus.size() < 2) s->m_slopeStatus.resize(2, 0);
    bool changed = false;
    for (long slope : slopes) {
        const long base = baseOf(s, slope);
        const Pt3D p = s->GetPts(base), h = s->GetPts(slope);
        if (method == SLOPE_MethodFree && through) {
            s->FreeSlope(slope, 0);
            changed = true;
        } else if (method == SLOPE_MethodReverse) {
            Pt3D mirrored;
            // For a point at (1, 1) and a slope point at (3, 2) the mirrored one is (-1, 0), at
            // the same distance on the opposite side.
            V3LinComb(2.0, p, -1.0, h, &mirrored);  // 2p - h, component-wise
            s->SetPts(slope, mirrored);
            if (through) s->m_slopeStatus[static_cast<size_t>(slope - n)] = 1;
            changed = true;
        } else if (method == SLOPE_MethodAutoLength && bezier) {
            // The handle keeps its direction and takes half the point's
            // automatic magnitude as its length.
            Pt3D along = h - p;
            // A handle lying on its point has no direction to keep and is passed over.
            if (along.length() < 1e-14) continue;
            along.scale(1.0);
            s->SetPts(slope, p + along * (0.5 * s->AutoBezMagnitude(base)));
            changed = true;
        }
    }
    // A method that does not fit the spline's kind, such as the automatic length on a
    // through-point spline, ends here with nothing redrawn.
    if (!changed) return 0;
    s->DrawAllWindows(0);
    s->Regen();
    s->DrawAllWindows(1);
    return 1;
}

void SPLEDIT_SetSlopeUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, SPLEDIT_SlopeMethod(), kSlopeMenu, text(kMethodLabel).c_str(),
                    text(kMethodHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        // The value indexes the table of prompts and so must be a whole number from 1 to 5,
        // whatever the double holds.
        const long method = std::clamp<long>(std::lround(SPLEDIT_SlopeMethod()), 1, 5);
        prompt(text(kMethodPrompts[method - 1]));
        SelectStruct mask = LastSelect;
        for (auto& on : mask.typeMask) on = 0;
        ENTSEL_SetMask(mask.typeMask, ENT_BSPLINE, 1);
        // Kernel curves are let in for the reference method, which can turn the end leg of a
        // control-point curve. The other methods answer 0 for them.
        ENTSEL_SetMask(mask.typeMask, ENT_KERNEL_CURVE, 1);
        mask.pickPoints = 1;
        // Freeing a slope needs a definition point; the other methods also take a pick on the
        // curve and find the nearest slope from its position.
        mask.pickSegments = method == SLOPE_MethodFree ? 0 : 1;
        mask.shiftExtends = 0;
        if (pickOne(mask)) {
            const SelectInfoStruct& record = gSelect->Record(0);
            auto* curve = static_cast<CurveClass*>(record.ent);
            if (undo != nullptr) undo->InitList(text(kUndoSlope).c_str(), 1);
            // Saved before any of the methods runs, since they change the curve's points and leave
            // the undo records to this function.
            curve->Undo(UNDO_MISC_DATA, 0);
            const long part = record.partCount > 0 && record.partIds != nullptr ? record.partIds[0] : -1;
            if (method == SLOPE_MethodReference)
                RefSlope(curve, record.points[0]);
            else if (method == SLOPE_MethodAngle)
                ExplicitSlope(curve, part, record.points[0]);
            else
                SPLEDIT_ApplySlope(curve, static_cast<short>(method), record.partIds, record.partCount,
                                   record.points[0]);
            if (undo != nullptr) undo->CloseList();
            LINK_SetRegenDue(0, curve);
            gSelect->DeSelect(1);
        }
        if (Prompt != nullptr) {
            // Starts from the current method, so the choice stays the same if the prompt line
            // writes nothing. The new value takes effect with the next pass, which also renews the
            // prompt and the mask.
            double chosen = SPLEDIT_SlopeMethod();
            Prompt->Get(0, &chosen, nullptr);
            SPLEDIT_SlopeMethod() = chosen;
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// The fewest definition points a curve must have for one to be removed, counted before the
// removal; 0 means that removal does not apply to the curve at all.
long SPLEDIT_RemoveMinimum(const CurveClass* curve)
{
    if (curve == nullptr) return 0;
    const unsigned char sub = curve->m_flags.subType;
    switch (curve->m_flags.type) {
    case ENT_KERNEL_CURVE: {
        // The class removes nothing below five points; a control-point
        // curve also keeps degree + 1 control points.
        if (sub == kInterpolatedForm) return 5;
        if (sub != kControlPointForm) return 0;
        // Degree 3 gives 5 and degree 5 gives 7; taking one point from the latter leaves 6, which
        // is degree + 1, the least number of control points that degree can have.
        return std::max<long>(5, kernelDegree(static_cast<const ACurveClass*>(curve)) + 2);
    }
    case ENT_BSPLINE: {
        const auto* s = static_cast<const BSplClass*>(curve);
        // The counts include the slope points: five are three through points and two end slopes,
        // and the six of a Bezier spline are three points with a handle each.
        if (sub == BSPL_THROUGH) return 5;
        if (sub == BSPL_BEZIER) return 6;
        if (sub != BSPL_VECTOR) return 0;
        long least = 4;
        // When the second and third points coincide, one more point is asked for.
        if (curve->GetNumDefPts() >= 3 && !differ(s->GetPts(1), s->GetPts(2))) least = 5;
        if (s->m_s4 == BSPL_OWN_NURBS) least = std::max<long>(least, s->m_degree + 2);
        return least;
    }
    case ENT_SPLINE:
        // Three through points and their slope points: two remain.
        return 6;
    default: return 0;
    }
}

short SPLEDIT_RemovePoint(CurveClass* curve, const Pt3D& p)
{
    const long least = SPLEDIT_RemoveMinimum(curve);
    // A null curve also ends here, since its minimum is 0, so the code below can rely on a curve
    // of one of the three handled types.
    if (least == 0 || curve->GetNumDefPts() < least) {
        SYS_AlertDialog(1, text(kTooFew).c_str(), text(kTooFewTitle).c_str());
        return 0;
    }
    curve->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(text(kUndoRemove).c_str(), 1);
    // The points go into the undo list before the class changes them. The result is 1 once the
    // removal has been handed to the class, whatever the class answers.
    curve->Undo(UNDO_PTS, 0);
    switch (curve->m_flags.type) {
    case ENT_KERNEL_CURVE: static_cast<ACurveClass*>(curve)->RemovePoint(p); break;
    case ENT_BSPLINE: static_cast<BSplClass*>(curve)->RemovePoint(p); break;
    case ENT_SPLINE: static_cast<SplineClass*>(curve)->RemovePoint(p); break;
    default: break;
    }
    if (undo != nullptr) undo->CloseList();
    curve->DrawAllWindows(1);
    return 1;
}

short SPLEDIT_AddPoint(CurveClass* curve, const Pt3D& p)
{
    if (curve == nullptr) return 0;
    const EntType type = static_cast<EntType>(curve->m_flags.type);
    // Refused before anything is erased or an undo command is opened, so an unsuitable curve
    // leaves no trace.
    if (type != ENT_KERNEL_CURVE && type != ENT_BSPLINE && type != ENT_SPLINE) return 0;
    curve->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(text(kUndoAdd).c_str(), 1);
    curve->Undo(UNDO_PTS, 0);
    if (type == ENT_KERNEL_CURVE) static_cast<ACurveClass*>(curve)->AddOnePoint(&p);
    if (type == ENT_BSPLINE) static_cast<BSplClass*>(curve)->AddOnePoint(&p);
    if (type == ENT_SPLINE) static_cast<SplineClass*>(curve)->AddOnePoint(&p);
    curve->DrawAllWindows(1);
    if (undo != nullptr) undo->CloseList();
    return 1;
}

void spline_addpoint()
{
    const SelectStruct mask = splineMask(false);
    while (NewOption == 0) {
        prompt(text(kPromptAddCurve));
        if (!pickOne(mask)) continue;
        auto* curve = static_cast<CurveClass*>(gSelect->Record(0).ent);
        prompt(text(kPromptAddPoint));
        long count = 0;
        Pt3D pts[1];
        short button = 0;
        EVT_GetModelPts(&count, pts, 1, 1, &button, 0, nullptr);
        // The array has room for a single point, and that is the number asked for. Without a
        // point, or when another command was chosen, the curve is not touched.
        if (NewOption != 0 || count < 1) continue;
        SPLEDIT_AddPoint(curve, pts[0]);
    }
}

void SplineRemovePointUIO()
{
    const SelectStruct mask = splineMask(true);
    while (NewOption == 0) {
        prompt(text(kPromptRemove));
        if (!pickOne(mask)) continue;
        const SelectInfoStruct& record = gSelect->Record(0);
        auto* curve = static_cast<CurveClass*>(record.ent);
        const long part = record.partCount > 0 && record.partIds != nullptr ? record.partIds[0] : -1;
        // The part has to be the index of a definition point, because its position is looked up
        // with it and passed on; a pick without a part is asked for again.
        if (curve == nullptr || part < 0 || part >= curve->GetNumDefPts()) continue;
        SPLEDIT_RemovePoint(curve, curve->GetPts(part));
        gSelect->DeSelect(1);
    }
}

void ElevateCurveUIO()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) {
        SelectStruct mask = LastSelect;
        ENTSEL_SetMask(mask.typeMask, 1, 3);
        ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
        mask.shiftExtends = 0;
        prompt(text(kPromptElevate));
        if (!pickOne(mask)) continue;
        auto* picked = static_cast<CurveClass*>(gSelect->Record(0).ent);
        if (!curvetools::isCurve(picked)) continue;
        if (undo != nullptr) undo->InitList(text(kUndoElevate).c_str(), 1);
        CurveClass* made = nullptr;
        const short result = SURFU_ElevateCurve(picked, &made);
        // Three outcomes: 1 with a new curve replaces the picked one, -1 brings the message that
        // the degree is too high, and anything else changes nothing.
        if (result == 1 && made != nullptr) {
            // The original is marked deleted rather than freed, and its flag is saved first so
            // that undo can bring it back. The links are recorded before they are moved to the new
            // curve, for the same reason.
            picked->Undo(UNDO_FLAG, 1);
            picked->SetDeleted(1);
            made->Undo(UNDO_REMOVE, 19);
            if (undo != nullptr) undo->SaveReplaceLinks(picked, made);
            LINK_ReplaceLinks(picked, made);
            picked->DrawAllWindows(0);
            ENTU_CopyLayerFonts(picked, made);
            made->Regen();
            made->DrawAllWindows(1);
            if (thelist != nullptr) thelist->Insert(made);
        } else if (result == -1) {
            SYS_AlertDialog(1, text(kElevateTooHigh).c_str(), text(kElevateTitle).c_str());
        }
        if (undo != nullptr) undo->CloseList();
        if (gSelect != nullptr) gSelect->DeSelect(1);
    }
}

// ---- Slopes along a reference, by angle, and free Bezier handles

namespace {

constexpr unsigned kPromptReference = 361, kPromptReferencePoint = 362, kPromptAngle = 363;
constexpr unsigned kPromptFillFirst = 4957, kPromptFillSecond = 4958;
constexpr short kReferenceCursor = 87;

// A curve's unit tangent at the point of it nearest p (its parameter in t).
bool tangentNear(CurveClass* c, const Pt3D& p, Pt3D* tangent, double* t = nullptr)
{
    double u = 0;
    Pt3D foot, along;
    // The projection only serves to find the parameter; the tangent it gives is overwritten by the
    // one evaluated at that parameter. A tangent of no length is reported as failure, since it
    // could not be made a unit vector.
    if (c->ProjectPoint(1, p, &foot, &along, &u) == 0) return false;
    Pt3D at;
    if (c->CalcOnePoint(2, u, &at, &along) == 0) return false;
    if (along.length() < 1e-14) return false;
    *tangent = along.normal();
    if (t != nullptr) *t = u;
    return true;
}

// The tangent of a spline of the points at its point `index`, its end
// slopes fixed where given (a null slope: automatic).
bool throughTangent(const std::vector<Pt3D>& pts, long index, const Pt3D* startSlope, const Pt3D* endSlope,
                    Pt3D* tangent)
{
    CurveClass* made = nullptr;
    if (CURVE_MakeSplineCurve(const_cast<Pt3D*>(pts.data()), static_cast<long>(pts.size()), BSPL_THROUGH, &made) ==
            0 ||
        made == nullptr)
        return false;
    // The spline is a throwaway used for its tangent, and it is freed on each return from here on.
    std::unique_ptr<CurveClass> temp(made);
    auto* s = static_cast<BSplClass*>(made);
    const long n = static_cast<long>(pts.size());
    // Slopes are stored as points, the end point plus the slope vector, in the two places after
    // the n through points. Status 1 marks them as given, so that Regen keeps them and does not
    // work them out itself.
    if ((startSlope || endSlope) && s->GetNumDefPts() >= n + 2) {
        s->m_slopeStatus.resize(2, 0);
        if (startSlope) {
            s->SetPts(n, pts.front() + *startSlope);
            s->m_slopeStatus[0] = 1;
        }
        if (endSlope) {
            s->SetPts(n + 1, pts.back() + *endSlope);
            s->m_slopeStatus[1] = 1;
        }
        s->Regen();
    }
    // The two ends have the known parameters 0 and 1 and are evaluated directly. The value -1
    // marks an inner point, whose parameter has to be found by projection.
    const double t = index == 0 ? 0.0 : (index == n - 1 ? 1.0 : -1.0);
    Pt3D at, along;
    if (t >= 0) {
        if (s->CalcOnePoint(2, t, &at, &along) == 0 || along.length() < 1e-14) return false;
        *tangent = along.normal();
        return true;
    }
    return tangentNear(s, pts[static_cast<size_t>(index)], tangent);
}

// True for the two kinds of curve whose end slope is the leg from the end control point to its
// neighbour, so that moving the neighbour sets the slope.
bool controlPointCurve(const CurveClass* c)
{
    return (c->m_flags.type == ENT_BSPLINE && c->m_flags.subType == BSPL_VECTOR) ||
           (c->m_flags.type == ENT_KERNEL_CURVE && c->m_flags.subType == kControlPointForm);
}

// The end of a control-point curve the pick lies nearer: 0 start, 1 end.
int pickedEnd(CurveClass* c, const Pt3D& picked)
{
    double t = 0;
    Pt3D foot;
    // A failed projection counts as the start. The middle, 0.5, belongs to the end here.
    if (c->ProjectPoint(1, picked, &foot, nullptr, &t) == 0) t = 0;
    return t < 0.5 ? 0 : 1;
}

void redraw(CurveClass* c)
{
    c->DrawAllWindows(0);
    c->Regen();
    c->DrawAllWindows(1);
}

} // namespace

short SPLEDIT_FreeBezierHandles(CurveClass* curve, const long* parts, long partCount)
{
    if (curve == nullptr || curve->m_flags.type != ENT_BSPLINE || curve->m_flags.subType != BSPL_BEZIER) return 0;
    auto* s = static_cast<BSplClass*>(curve);
    const long n = s->ThroughCount();
    if (n < 2 || s->GetNumDefPts() < 2 * n) return 0;
    std::vector<Pt3D> pts;
    for (long i = 0; i < n; ++i) pts.push_back(s->GetPts(i));
    std::vector<long> points;
    for (long k = 0; k < partCount && parts != nullptr; ++k) {
        const long part = parts[k];
        if (part < 0 || part >= 2 * n) continue;
        // A point and its handle stand for the same point: with n = 4, parts 2 and 6 both give 2,
        // and the search below keeps the second from entering the list again.
        const long i = part < n ? part : part - n;
        if (std::find(points.begin(), points.end(), i) == points.end()) points.push_back(i);
    }
    s->DrawAllWindows(0);
    bool changed = false;
    // Reached with no parts at all and also when none of the parts given was in range; then all
    // the handles are renewed.
    if (points.empty()) {
        // Every handle from one spline through all the points.
        std::vector<Pt3D> tangents(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i)
            if (!throughTangent(pts, i, nullptr, nullptr, &tangents[static_cast<size_t>(i)])) return 0;
        for (long i = 0; i < n; ++i) {
            // Multiplying a vector by a number sets its length, so the handle is half the point's
            // automatic magnitude long, in the direction of the tangent.
            s->SetPts(n + i, pts[static_cast<size_t>(i)] + tangents[static_cast<size_t>(i)] * (0.5 * s->AutoBezMagnitude(i)));
            changed = true;
        }
        if (changed) s->Regen();
    }
    for (long i : points) {
        // The point and its neighbours; the neighbours keep the spline's own
        // tangents.
        const long first = i == 0 ? 0 : i - 1, last = i == n - 1 ? n - 1 : i + 1;
        std::vector<Pt3D> local(pts.begin() + first, pts.begin() + last + 1);
        // Read from the spline on each pass, so that a neighbour renewed earlier in this loop
        // contributes its new handle.
        const Pt3D startSlope = s->GetPts(n + first) - pts[static_cast<size_t>(first)];
        const Pt3D endSlope = s->GetPts(n + last) - pts[static_cast<size_t>(last)];
        Pt3D tangent;
        // Where the point is itself an end of the short row, its slope is passed as null and comes
        // out automatic; otherwise it would just get its old handle back.
        if (!throughTangent(local, i - first, first != i ? &startSlope : nullptr, last != i ? &endSlope : nullptr,
                            &tangent))
            continue;
        s->SetPts(n + i, pts[static_cast<size_t>(i)] + tangent * (0.5 * s->AutoBezMagnitude(i)));
        s->Regen();
        changed = true;
    }
    s->DrawAllWindows(1);
    return changed ? 1 : 0;
}

bool SPLEDIT_DefaultSlope(CurveClass* curve, const Pt3D& picked, Pt3D* base, Pt3D* slope)
{
    if (curve == nullptr) return false;
    if (curve->m_flags.type == ENT_BSPLINE &&
        (curve->m_flags.subType == BSPL_THROUGH || curve->m_flags.subType == BSPL_BEZIER)) {
        auto* s = static_cast<BSplClass*>(curve);
        // Part -1 leaves the choice to the picked position. SPLEDIT_SetSlope asks in the same way,
        // so both mean the same slope for the same pick.
        const long index = addressedSlope(s, -1, picked);
        if (index < 0) return false;
        *base = s->GetPts(baseOf(s, index));
        if (s->SubKind() == BSPL_BEZIER) {
            *slope = s->GetPts(index) - *base;
            return true;
        }
        Pt3D at, along;
        // The direction comes from the curve itself at the end in question, and the length is the
        // distance of the slope point from its base.
        const double t = index == s->ThroughCount() ? 0.0 : 1.0;
        if (s->CalcOnePoint(2, t, &at, &along) == 0) return false;
        *slope = along * (s->GetPts(index) - *base).length();
        return true;
    }
    if (!controlPointCurve(curve)) return false;
    const long n = curve->GetNumDefPts();
    if (n < 2) return false;
    const int end = pickedEnd(curve, picked);
    Pt3D at, along;
    // The end number, 0 or 1, serves directly as the curve parameter.
    if (curve->CalcOnePoint(2, end, &at, &along) == 0) return false;
    // The length of the end leg becomes the slope's length: with a at (0, 0) and b at (3, 4) it is
    // 5. The direction is that of the growing parameter at both ends, so at the far end the slope
    // points out of the curve.
    const Pt3D a = curve->GetPts(end == 0 ? 0 : n - 1), b = curve->GetPts(end == 0 ? 1 : n - 2);
    *base = a;
    *slope = along * (b - a).length();
    return true;
}

short SPLEDIT_SetSlope(CurveClass* curve, const Pt3D& picked, const Pt3D& slope)
{
    Pt3D base, old;
    // This call checks that the pick addresses a slope and supplies the base point; the old slope
    // is not used further. The index below is therefore valid.
    if (!SPLEDIT_DefaultSlope(curve, picked, &base, &old)) return 0;
    if (curve->m_flags.type == ENT_BSPLINE && curve->m_flags.subType != BSPL_VECTOR) {
        auto* s = static_cast<BSplClass*>(curve);
        const long index = addressedSlope(s, -1, picked);
        s->SetPts(index, base + slope);
        if (s->SubKind() == BSPL_THROUGH) {
            // Grows the list to two entries but does not shorten a longer one.
            s->m_slopeStatus.resize(std::max<size_t>(s->m_slopeStatus.size(), 2), 0);
            s->m_slopeStatus[static_cast<size_t>(index - s->ThroughCount())] = 1;
        }
    } else {
        const long n = curve->GetNumDefPts();
        // The slope follows the growing parameter, so the neighbour lies ahead of the start but
        // behind the end: with the end at (10, 0) and a slope of (2, 0), it goes to (8, 0).
        if (pickedEnd(curve, picked) == 0)
            curve->SetPts(1, curve->GetPts(0) + slope);
        else
            curve->SetPts(n - 2, curve->GetPts(n - 1) - slope);
        // The kernel curve is told of the moved control point before redraw regenerates it, in the
        // same order as where the sketch smooths a seam.
        if (curve->m_flags.type == ENT_KERNEL_CURVE) static_cast<ACurveClass*>(curve)->MoveControlPoint();
    }
    redraw(curve);
    return 1;
}

short SPLEDIT_SlopeAlong(EntData* reference, const Pt3D& at, const Pt3D& defaultSlope, Pt3D* slope)
{
    // A default slope of no length has neither a direction to compare with nor a length to pass
    // on.
    if (reference == nullptr || slope == nullptr || defaultSlope.length() <= 1e-14) return 0;
    const Pt3D unit = defaultSlope.normal();
    Pt3D dir;
    if (curvetools::isCurve(reference)) {
        if (!tangentNear(static_cast<CurveClass*>(reference), at, &dir)) return 0;
        // A curve may run either way, so its tangent is turned to the side of the old slope.
        if (curvetools::dot(dir, unit) < 0) dir.negate();
    } else if (reference->m_flags.type == ENT_FREEFORM_SURFACE) {
        Pt3D nearest, du, dv;
        GEI_SurfaceDerivatives(reference, at, &nearest, &du, &dv);
        DSP_DrawNormal(nearest, du, du.length(), 1);
        DSP_DrawNormal(nearest, dv, dv.length(), 1);
        const Pt3D u = du.normal(), v = dv.normal();
        const double du1 = curvetools::dot(u, unit), dv1 = curvetools::dot(v, unit);
        // The surface direction closer to the old slope wins, whichever way it points: with
        // products of 0.3 for u and -0.8 for v, v is taken and then turned round.
        dir = std::fabs(du1) > std::fabs(dv1) ? u : v;
        const double d = std::fabs(du1) > std::fabs(dv1) ? du1 : dv1;
        if (dir.length() < 1e-14) return 0;
        // Turned to follow the old slope, as a curve's tangent is: against
        // it the end would fold back on itself.
        if (d < 0) dir.negate();
    } else {
        return 0;
    }
    *slope = dir * defaultSlope.length();
    return 1;
}

short GetRefSlopeFromUser(const Pt3D& defaultSlope, Pt3D& newSlope)
{
    prompt(text(kPromptReference));
    // Picks with the last request as it stands, so the object may be of any kind that request
    // allows; SPLEDIT_SlopeAlong turns down what is neither a curve nor a free-form surface.
    if (!pickOne(LastSelect)) return 0;
    EntData* reference = gSelect->Record(0).ent;
    prompt(text(kPromptReferencePoint));
    EVT_DAClass da(1, 1);
    EVT_SetSarnixCursor(kReferenceCursor);
    da.GetModelPoints(1);
    EVT_SetSarnixCursor(kToolCursor);
    // The tool cursor is already back at this point, so leaving early does not keep the reference
    // cursor on screen.
    if (NewOption != 0 || da.numPts < 1) return 0;
    return SPLEDIT_SlopeAlong(reference, da.GetPts(0), defaultSlope, &newSlope);
}

short RefSlope(CurveClass* curve, const Pt3D& picked)
{
    Pt3D base, slope, made;
    short changed = 0;
    // The default slope is tested first, so the user is not asked for a reference when the pick
    // addresses no slope.
    if (SPLEDIT_DefaultSlope(curve, picked, &base, &slope) && GetRefSlopeFromUser(slope, made))
        changed = SPLEDIT_SetSlope(curve, picked, made);
    if (gSelect != nullptr) gSelect->DeSelect(1);
    return changed;
}

namespace {

// The slope (or handle) a part addresses for the angle method; -1 for none.
long angleSlope(CurveClass* curve, long part, const Pt3D& picked)
{
    if (curve == nullptr || curve->m_flags.type != ENT_BSPLINE) return -1;
    auto* s = static_cast<BSplClass*>(curve);
    // Control-point curves are left out here, unlike in the reference method, because the angle is
    // set on a stored slope point or handle.
    if (s->SubKind() != BSPL_THROUGH && s->SubKind() != BSPL_BEZIER) return -1;
    return addressedSlope(s, part, picked);
}

} // namespace

bool SPLEDIT_SlopeAngle(CurveClass* curve, long part, const Pt3D& picked, double* degrees)
{
    const long index = angleSlope(curve, part, picked);
    if (index < 0) return false;
    auto* s = static_cast<BSplClass*>(curve);
    // The angle is measured at the base point, from the construction plane's x axis to the slope
    // point about the plane's normal. SPLEDIT_SlopeAtAngle turns the same axis about the same
    // normal, so a value read here can be given back there.
    const Pt3D b = s->GetPts(baseOf(s, index));
    *degrees = V3_3PtAngle(b + curvetools::planeXAxis(), b, s->GetPts(index), curvetools::planeNormal());
    return true;
}

short SPLEDIT_SlopeAtAngle(CurveClass* curve, long part, const Pt3D& picked, double degrees)
{
    const long index = angleSlope(curve, part, picked);
    if (index < 0) return 0;
    auto* s = static_cast<BSplClass*>(curve);
    const Pt3D b = s->GetPts(baseOf(s, index));
    // The distance is taken before the point moves, so the angle changes and the length stays.
    const double length = (s->GetPts(index) - b).length();
    Matrix4 m;
    // The turn is about the origin because it is applied to a direction, not to a place; the base
    // is added afterwards. A failure leaves before the curve has been erased or changed.
    if (MAT_RotateArbAxis(Pt3D{}, curvetools::planeNormal(), degrees, &m) == 0) return 0;
    Pt3D along = curvetools::planeXAxis();
    MAT_MultPts(1, &along, m);
    s->DrawAllWindows(0);
    s->SetPts(index, b + along * length);
    if (s->SubKind() == BSPL_THROUGH) {
        s->m_slopeStatus.resize(std::max<size_t>(s->m_slopeStatus.size(), 2), 0);
        s->m_slopeStatus[static_cast<size_t>(index - s->ThroughCount())] = 1;
    }
    s->Regen();
    s->DrawAllWindows(1);
    return 1;
}

short ExplicitSlope(CurveClass* curve, long part, const Pt3D& picked)
{
    double angle = 0;
    // The present angle is what the dialog opens with. A cancelled dialog leaves the curve as it
    // was.
    if (!SPLEDIT_SlopeAngle(curve, part, picked, &angle)) return 0;
    if (SYS_InputDialog(2, text(kPromptAngle).c_str(), &angle, nullptr, nullptr) == 0) return 0;
    return SPLEDIT_SlopeAtAngle(curve, part, picked, angle);
}

// ---- Fill between two curves

namespace {

// The end of a curve nearer the picked point and the tangent there,
// pointing away from the curve.
bool outwardEnd(CurveClass* c, const Pt3D& picked, Pt3D* end, Pt3D* tangent)
{
    double t = 0;
    Pt3D foot;
    if (c->ProjectPoint(1, picked, &foot, nullptr, &t) == 0) t = 0;
    // The middle, 0.5, counts as the start here.
    const double at = t > 0.5 ? 1.0 : 0.0;
    if (c->CalcOnePoint(2, at, end, tangent) == 0) return false;
    // The tangent follows the growing parameter: at the end it already leads out of the curve, at
    // the start it leads in and has to be turned. Its length is kept, and SPLEDIT_FillBetween uses
    // it to place control points.
    if (at == 0.0) tangent->negate();
    return true;
}

} // namespace

CurveClass* SPLEDIT_FillBetween(CurveClass* a, const Pt3D& pickedA, CurveClass* b, const Pt3D& pickedB)
{
    if (!curvetools::isCurve(a) || !curvetools::isCurve(b) || thelist == nullptr) return nullptr;
    Pt3D p0, v0, p3, v3;
    if (!outwardEnd(a, pickedA, &p0, &v0) || !outwardEnd(b, pickedB, &p3, &v3)) return nullptr;
    // Both tangents lead out of their curves, so the inner control points lie in the gap side of
    // each end and the fill leaves both curves along their tangents. Ends at (0, 0) and (5, 0)
    // with tangents (1, 0) and (-1, 0) give inner points (1, 0) and (4, 0).
    const Pt3D ctrl[4] = {p0, p0 + v0, p3 + v3, p3};
    if (undo != nullptr) undo->InitList(text(kUndoSlope).c_str(), 1);
    auto* spline = new BSplClass(ctrl, 4, BSPL_VECTOR);
    spline->Regen();
    thelist->Insert(spline);
    spline->Undo(UNDO_REMOVE, 0);
    EntData* fitted = nullptr;
    // The kernel's curve comes in addition to the spline, not in its place, and the spline stays
    // if the kernel makes none. Both are recorded in the same undo command, so one undo removes
    // them together.
    if (GEI_FillCurve(a, b, spline, &fitted) != 0 && fitted != nullptr) {
        thelist->Insert(fitted);
        fitted->Undo(UNDO_REMOVE, 0);
        fitted->DrawAllWindows(1);
    }
    spline->DrawAllWindows(1);
    if (undo != nullptr) undo->CloseList();
    return spline;
}

void SplineFillUIO()
{
    SelectStruct mask = LastSelect;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    mask.pickSegments = 1;
    mask.shiftExtends = 0;
    while (NewOption == 0) {
        prompt(text(kPromptFillFirst));
        if (!pickOne(mask)) continue;
        auto* a = static_cast<CurveClass*>(gSelect->Record(0).ent);
        // Copied by value, because the next pick changes the selection the record belongs to.
        const Pt3D pickedA = gSelect->Record(0).points[0];
        prompt(text(kPromptFillSecond));
        if (!pickOne(mask)) continue;
        // The last record is the second curve whether the new pick replaced the first in the
        // selection or was added to it.
        auto* b = static_cast<CurveClass*>(gSelect->Record(gSelect->Count() - 1).ent);
        const Pt3D pickedB = gSelect->Record(gSelect->Count() - 1).points[0];
        SPLEDIT_FillBetween(a, pickedA, b, pickedB);
        gSelect->DeSelect(1);
    }
}
