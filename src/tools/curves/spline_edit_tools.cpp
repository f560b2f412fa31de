// Adding and removing spline points, and degree elevation.
#include "tools/curves/spline_edit_tools.h"

#include <algorithm>
#include <cmath>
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
constexpr unsigned char kControlPointForm = 20, kInterpolatedForm = 2;

// The request of the point tools: slope splines, kernel curves and
// B-splines only.
SelectStruct splineMask(bool pointsOnly)
{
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
    return gSelect != nullptr && gSelect->GetSelect(mask, 1, false) && gSelect->Count() > 0 && NewOption == 0;
}

short kernelDegree(const ACurveClass* c)
{
    if (c->Nurbs() != nullptr) return c->Nurbs()->degree;
    NURBCurveClass nurbs;
    if (GEI_GetBSplineInfo(const_cast<ACurveClass*>(c), &nurbs, 1) != 0) return nurbs.degree;
    return 3;
}

constexpr unsigned kUndoSlope = 370, kMethodLabel = 364, kMethodHelp = 365;
constexpr unsigned kMethodPrompts[5] = {366, 367, 368, 369, 4132};
constexpr unsigned char kSlopeMenu = 11;

// The slope point (through-point B-spline) or handle (Bezier spline) that
// a picked part addresses; -1 for none.
long addressedSlope(BSplClass* s, long part, const Pt3D& picked)
{
    const long n = s->ThroughCount();
    if (n < 2 || s->GetNumDefPts() < (s->SubKind() == BSPL_BEZIER ? 2 * n : n + 2)) return -1;
    if (s->SubKind() == BSPL_THROUGH) {
        if (part < 0) {
            double t = 0;
            Pt3D foot;
            if (s->ProjectPoint(1, picked, &foot, nullptr, &t) == 0) t = 0;
            return t < 0.5 ? n : n + 1;
        }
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
        if (part < n) return part + n;
        if (part < 2 * n) return part;
    }
    return -1;
}

// The point a slope point or handle belongs to.
long baseOf(BSplClass* s, long slope)
{
    const long n = s->ThroughCount();
    if (s->SubKind() == BSPL_THROUGH) return slope == n ? 0 : n - 1;
    return slope - n;
}

} // namespace

double& SPLEDIT_SlopeMethod()
{
    static double method = SLOPE_MethodFree;
    return method;
}

short SPLEDIT_ApplySlope(CurveClass* curve, short method, const long* parts, long partCount, const Pt3D& picked)
{
    if (curve == nullptr || curve->m_flags.type != ENT_BSPLINE) return 0;
    auto* s = static_cast<BSplClass*>(curve);
    const bool through = s->SubKind() == BSPL_THROUGH, bezier = s->SubKind() == BSPL_BEZIER;
    if (!through && !bezier) return 0;
    const long n = s->ThroughCount();
    // Each addressed slope once.
    std::vector<long> slopes;
    const long none = -1;
    const long* ids = partCount > 0 ? parts : &none;
    for (long i = 0; i < std::max<long>(partCount, 1); ++i) {
        const long slope = addressedSlope(s, ids[i], picked);
        if (slope >= 0 && std::find(slopes.begin(), slopes.end(), slope) == slopes.end()) slopes.push_back(slope);
    }
    if (slopes.empty()) return 0;
    if (s->m_slopeStatus.size() < 2) s->m_slopeStatus.resize(2, 0);
    bool changed = false;
    for (long slope : slopes) {
        const long base = baseOf(s, slope);
        const Pt3D p = s->GetPts(base), h = s->GetPts(slope);
        if (method == SLOPE_MethodFree && through) {
            s->FreeSlope(slope, 0);
            changed = true;
        } else if (method == SLOPE_MethodReverse) {
            s->SetPts(slope, p * 2.0 - h);
            if (through) s->m_slopeStatus[static_cast<size_t>(slope - n)] = 1;
            changed = true;
        } else if (method == SLOPE_MethodAutoLength && bezier) {
            // The handle keeps its direction and takes half the point's
            // automatic magnitude as its length.
            Pt3D along = h - p;
            if (along.length() < 1e-14) continue;
            along.scale(1.0);
            s->SetPts(slope, p + along * (0.5 * s->AutoBezMagnitude(base)));
            changed = true;
        }
    }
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
        const long method = std::clamp<long>(std::lround(SPLEDIT_SlopeMethod()), 1, 5);
        prompt(text(kMethodPrompts[method - 1]));
        SelectStruct mask = LastSelect;
        for (auto& on : mask.typeMask) on = 0;
        ENTSEL_SetMask(mask.typeMask, ENT_BSPLINE, 1);
        ENTSEL_SetMask(mask.typeMask, ENT_KERNEL_CURVE, 1);
        mask.pickPoints = 1;
        mask.pickSegments = method == SLOPE_MethodFree ? 0 : 1;
        mask.shiftExtends = 0;
        if (pickOne(mask)) {
            const SelectInfoStruct& record = gSelect->Record(0);
            auto* curve = static_cast<CurveClass*>(record.ent);
            if (undo != nullptr) undo->InitList(text(kUndoSlope).c_str(), 1);
            curve->Undo(UNDO_MISC_DATA, 0);
            SPLEDIT_ApplySlope(curve, static_cast<short>(method), record.partIds, record.partCount,
                               record.points[0]);
            if (undo != nullptr) undo->CloseList();
            LINK_SetRegenDue(0, curve);
            gSelect->DeSelect(1);
        }
        if (Prompt != nullptr) {
            double chosen = SPLEDIT_SlopeMethod();
            Prompt->Get(0, &chosen, nullptr);
            SPLEDIT_SlopeMethod() = chosen;
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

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
        return std::max<long>(5, kernelDegree(static_cast<const ACurveClass*>(curve)) + 2);
    }
    case ENT_BSPLINE: {
        const auto* s = static_cast<const BSplClass*>(curve);
        if (sub == BSPL_THROUGH) return 5;
        if (sub == BSPL_BEZIER) return 6;
        if (sub != BSPL_VECTOR) return 0;
        long least = 4;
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
    if (least == 0 || curve->GetNumDefPts() < least) {
        SYS_AlertDialog(1, text(kTooFew).c_str(), text(kTooFewTitle).c_str());
        return 0;
    }
    curve->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(text(kUndoRemove).c_str(), 1);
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
        if (result == 1 && made != nullptr) {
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
