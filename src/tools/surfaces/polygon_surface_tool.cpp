// The polygon surface tool and its seven methods. Every variant ends in one
// commit: the surface regenerated and checked, then inserted with its rho
// curve in one undo command; a surface that fails takes its rho curve with
// it, so no curve is left behind without an undo record.
#include "tools/surfaces/polygon_surface_tool.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/surfaces/free_surface.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "ui/dialog.h"

// Keeps the chosen method between runs of the tool and starts at 1, the rho variant. It is a
// double because the prompt line reads its value back through a double pointer.
double PolySurfMethod = 1.0;

using namespace surfcreate;

namespace {

constexpr unsigned kUndoPolygon = 1416;
constexpr unsigned kMethodHelp = 1427;
constexpr short kMethodMenu = 13;
// A rho value is stored as the height of a curve at 100 times its size: 0.707 becomes Z 70.7 and
// 0.5 becomes Z 50.
constexpr double kRho = 0.707, kFlatRho = 0.5;
// A spine starts along X when its start tangent is this close to it.
constexpr double kAlongX = 0.9999;
// The X range 0 to 10 is used when the spine gives no better one.
constexpr double kDefaultRhoEnd = 10.0;

// The kinds of object a pick accepts; settings() turns each into a type mask.
enum class Mask { Curves, CurvesNoPoints, SurfacesAndSolids, Surfaces };

SelectStruct settings(Mask mask, bool single)
{
    // Without a selection object an empty request is returned, which does no harm because pickOne
    // then gives null before using it.
    SelectStruct r = gSelect != nullptr ? gSelect->defaults : SelectStruct{};
    switch (mask) {
    case Mask::Curves: ENTSEL_SetMask(r.typeMask, 1, 3); break;
    case Mask::CurvesNoPoints:
        ENTSEL_SetMask(r.typeMask, 1, 3);
        ENTSEL_SetMask(r.typeMask, ENT_POINT, 2);
        break;
    case Mask::SurfacesAndSolids:
        ENTSEL_SetMask(r.typeMask, ENT_FREEFORM_SURFACE, 3);
        ENTSEL_SetMask(r.typeMask, ENT_SOLID, 1);
        break;
    case Mask::Surfaces: ENTSEL_SetMask(r.typeMask, ENT_FREEFORM_SURFACE, 3); break;
    }
    // With single set, the pick is limited to exactly one object and shift does not extend it.
    if (single) {
        r.minCount = 1;
        r.maxCount = 1;
        r.shiftExtends = 0;
    }
    return r;
}

// One pick: its first object (and the first part id of that record).
EntData* pickOne(SelectStruct r, unsigned instruction, long* partId = nullptr)
{
    instruct(instruction);
    // NewOption is tested after GetSelect has returned, so a tool or method change during the pick
    // discards that pick. Null therefore means either no object or a change, and callers find out
    // which from their own loop test.
    if (gSelect == nullptr || !gSelect->GetSelect(r, 1, false) || NewOption != 0 || gSelect->Count() == 0)
        return nullptr;
    const SelectInfoStruct& rec = gSelect->Record(0);
    // Id 0 stands for a pick that brought no part along.
    if (partId != nullptr) *partId = rec.partIds != nullptr && rec.partCount > 0 ? rec.partIds[0] : 0;
    return rec.ent;
}

// A derived straight B-spline from (x0, 0, height) to (x1, 0, height),
// outside the document; null when it cannot be made.
CurveClass* rhoLine(double x0, double x1, double height)
{
    Pt3D points[2] = {Pt3D(x0, 0, height), Pt3D(x1, 0, height)};
    CurveClass* curve = nullptr;
    if (CURVE_MakeSplineCurve(points, 2, 4, &curve) == 0) {
        // A failed call may still have set the pointer; deleting is harmless if it is null.
        delete curve;
        return nullptr;
    }
    curve->m_flags.ownerKind = 1;
    return curve;
}

// The rho curve through (0, 0, 70.7) and (10, 0, 70.7).
CurveClass* fixedRho() { return rhoLine(0, kDefaultRhoEnd, kRho * 100); }

void dropCurve(CurveClass* curve)
{
    if (curve == nullptr) return;
    // The links go first, so that no other entity keeps a link to a curve that is about to be
    // freed.
    LINK_RemoveLinks(curve, 0, 0);
    delete curve;
}

// Links the parents, regenerates and commits; the rho curve goes into the
// document with the surface, or is deleted with it.
ASurfClass* commit(unsigned char kind, const std::vector<EntData*>& parents, CurveClass* rho,
                   void (*prepare)(ASurfClass*, const void*) = nullptr, const void* data = nullptr)
{
    ASurfClass* s = newSurface(kind);
    if (s == nullptr) {
        // commit takes over the rho curve from its caller, so it has to dispose of it even when no
        // surface could be allocated. Callers must not use or delete the curve after a null
        // result.
        dropCurve(rho);
        return nullptr;
    }
    if (kind == ASURF_POLY_NET) s->Block().S1 = 2;
    // Runs before the links are made and before create(), so values set here are in place when the
    // surface is regenerated.
    if (prepare != nullptr) prepare(s, data);
    // Links are added in the order of the vector, and that order differs by kind: rho surfaces use
    // edge, edge, rho, spine, while edge-tangent surfaces put the two neighbouring surfaces before
    // the rho curve. Keep each caller's order.
    for (EntData* e : parents) LINK_AddPCLink(e, s, LINK_POLY_SURF, 0, 1);
    return create(s, kUndoPolygon, {}, 0, 0, rho);
}

// Runs after every attempt, successful or not, so the next one starts without leftover picks.
// Entries may be null, since an attempt can break off after any pick.
void endAttempt(const std::vector<EntData*>& picked, ASurfClass* made, bool bar)
{
    if (gSelect != nullptr) {
        for (EntData* e : picked)
            if (e != nullptr) gSelect->DeSelectOne(e, 1, 0, 1);
        gSelect->DeSelect(1);
    }
    if (made != nullptr && bar) QBAR_Hilite(made);
}

// Null for an object that is no curve; MakeDefaultRho accepts that and uses its default range.
CurveClass* spineCurve(EntData* e) { return dynamic_cast<CurveClass*>(e); }

// The rho and flat variants: spine first, then the two edge curves.
void rhoVariant(unsigned char kind, double rho)
{
    // This object lives until the function returns, so it spans all attempts of the loop and not
    // just one surface.
    SurfaceOptionHookScope hook(SURFUIO_SurfaceOptions);
    while (NewOption == 0) {
        EntData *spine = nullptr, *edge2 = nullptr, *edge1 = nullptr;
        ASurfClass* made = nullptr;
        // The picks arrive as spine, second edge, first edge, and the parent list below puts the
        // first edge in front again.
        if (GetEdgeCurves(settings(Mask::CurvesNoPoints, true), &spine, &edge2, &edge1)) {
            CurveClass* rhoCurve = MakeDefaultRho(spineCurve(spine), rho);
            // The rho curve is passed twice on purpose: as a parent to be linked, and as the curve
            // that commit must insert or delete.
            if (rhoCurve != nullptr) made = commit(kind, {edge1, edge2, rhoCurve, spine}, rhoCurve);
        }
        endAttempt({spine, edge1, edge2}, made, true);
    }
}

void fiveCurves()
{
    SurfaceOptionHookScope hook(SURFUIO_SurfaceOptions);
    SelectStruct r = settings(Mask::CurvesNoPoints, false);
    r.shiftExtends = 0;
    while (NewOption == 0) {
        EntData* picks[5] = {};
        static constexpr unsigned kPrompts[5] = {1417, 1418, 1419, 1420, 1421};
        // Stops at the first missing pick and leaves the rest null, so testing the last one, the
        // spine, proves that all five are there.
        for (int i = 0; i < 5; ++i)
            if ((picks[i] = pickOne(r, kPrompts[i])) == nullptr) break;
        EntData *e1 = picks[0], *e2 = picks[1], *shoulder = picks[2], *apex = picks[3], *spine = picks[4];
        ASurfClass* made = nullptr;
        // The two edges and the apex must be three different curves, and the shoulder must differ
        // from the apex. Other pairs, such as spine and edge, may be the same curve.
        if (spine != nullptr && e1 != e2 && e1 != apex && e2 != apex && apex != shoulder)
            made = commit(ASURF_POLY_SHSC, {e1, e2, shoulder, apex, spine}, nullptr);
        endAttempt({e1, e2, shoulder, apex, spine}, made, false);
    }
}

void fixedRhoVariant()
{
    SurfaceOptionHookScope hook(SURFUIO_SurfaceOptions);
    const SelectStruct r = settings(Mask::CurvesNoPoints, true);
    while (NewOption == 0) {
        EntData* picks[4] = {};
        static constexpr unsigned kPrompts[4] = {1417, 1418, 1420, 1421};
        // The same picks as for five curves but without the shoulder, whose place in the parent
        // list is taken by the rho curve.
        for (int i = 0; i < 4; ++i)
            if ((picks[i] = pickOne(r, kPrompts[i])) == nullptr) break;
        EntData *e1 = picks[0], *e2 = picks[1], *apex = picks[2], *spine = picks[3];
        ASurfClass* made = nullptr;
        if (spine != nullptr && e1 != e2 && e1 != apex && e2 != apex) {
            // Made only after the picks have passed, so a rejected attempt has no curve to dispose
            // of. Its range is 0 to 10 whatever the spine looks like.
            CurveClass* rho = fixedRho();
            if (rho != nullptr) made = commit(ASURF_POLY_RHO_SC, {e1, e2, rho, apex, spine}, rho);
        }
        endAttempt({e1, e2, apex, spine}, made, true);
    }
}

} // namespace

// On false the outputs still hold whatever was picked, which lets rhoVariant deselect those
// objects. Only the first two picks are compared with each other.
bool GetEdgeCurves(SelectStruct settings, EntData** first, EntData** second, EntData** third)
{
    *first = *second = *third = nullptr;
    if ((*first = pickOne(settings, 1422)) == nullptr) return false;
    if ((*second = pickOne(settings, 1423)) == nullptr) return false;
    *third = pickOne(settings, 1421);
    return *first != *second && *third != nullptr;
}

CurveClass* MakeDefaultRho(CurveClass* spine, double rho)
{
    double x0 = 0, x1 = kDefaultRhoEnd;
    if (spine != nullptr) {
        Pt3D point, tangent;
        if (spine->CalcOnePoint(2, 0.0, &point, &tangent) != 0) {
            const Pt3D t = tangent.normal();
            // The limit 0.9999 allows about 0.8 degrees off the X axis, in either direction. A
            // spine with defining points (2,0,0) and (8,0,0) and rho 0.707 gives a line from
            // (2,0,70.7) to (8,0,70.7); a spine along Y keeps 0 to 10.
            if ((t.x > kAlongX || t.x < -kAlongX) && spine->GetNumDefPts() >= 2) {
                x0 = spine->GetPts(0).x;
                x1 = spine->GetPts(1).x;
            }
        }
    }
    return rhoLine(x0, x1, rho * 100);
}

void poly_section()
{
    // Clears the option hook, where the other methods install SURFUIO_SurfaceOptions.
    SURF_SetOptionHook(nullptr);
    const SelectStruct r = settings(Mask::CurvesNoPoints, false);
    while (NewOption == 0) {
        EntData* rail1 = pickOne(r, 1412);
        EntData* rail2 = rail1 != nullptr ? pickOne(r, 1413) : nullptr;
        std::vector<EntData*> sections;
        // A successful pickOne also proves that gSelect is not null, so the loop below can use it
        // directly. It goes through the whole selection, not just the object returned, and keeps
        // the conics.
        if (rail2 != nullptr && rail2 != rail1 && pickOne(r, 1415) != nullptr)
            for (long i = 0; i < gSelect->Count(); ++i)
                if (EntData* e = gSelect->Record(i).ent; e != nullptr && e->m_flags.type == ENT_CONIC)
                    sections.push_back(e);
        ASurfClass* made = nullptr;
        if (!sections.empty()) {
            // The rails come first and the sections follow in the order of the selection, with no
            // upper limit on their number.
            std::vector<EntData*> parents = {rail1, rail2};
            parents.insert(parents.end(), sections.begin(), sections.end());
            made = commit(ASURF_POLY_NET, parents, nullptr);
        }
        std::vector<EntData*> picked = {rail1, rail2};
        picked.insert(picked.end(), sections.begin(), sections.end());
        endAttempt(picked, made, false);
    }
}

void poly_rho() { rhoVariant(ASURF_POLY_RHO, kRho); }
void poly_flat() { rhoVariant(ASURF_POLY_FLAT, kFlatRho); }

void poly_edge_tangent()
{
    SurfaceOptionHookScope hook(SURFUIO_SurfaceOptions);
    while (NewOption == 0) {
        EntData* picks[5] = {};
        // One mask for each step, since edges, neighbouring surfaces or solids, and the spine
        // alternate.
        const SelectStruct masks[5] = {settings(Mask::Curves, true), settings(Mask::SurfacesAndSolids, true),
                                       settings(Mask::Curves, true), settings(Mask::SurfacesAndSolids, true),
                                       settings(Mask::CurvesNoPoints, true)};
        static constexpr unsigned kPrompts[5] = {3372, 3373, 3374, 3375, 1426};
        for (int i = 0; i < 5; ++i)
            if ((picks[i] = pickOne(masks[i], kPrompts[i])) == nullptr) break;
        EntData *e1 = picks[0], *n1 = picks[1], *e2 = picks[2], *n2 = picks[3], *spine = picks[4];
        ASurfClass* made = nullptr;
        // Edges are compared with edges and neighbours with neighbours; as in the other methods,
        // the non-null spine shows that the picks are complete.
        if (spine != nullptr && e1 != e2 && n1 != n2) {
            CurveClass* rho = MakeDefaultRho(spineCurve(spine), kRho);
            // The order changes from the picks: edge, neighbour, edge, neighbour becomes both
            // edges and then both neighbours.
            if (rho != nullptr) made = commit(ASURF_POLY_EDGE_TANGENT, {e1, e2, n1, n2, rho, spine}, rho);
        }
        endAttempt({e1, n1, e2, n2, spine}, made, true);
    }
}

void poly_surface_tangent()
{
    SurfaceOptionHookScope hook(SURFUIO_SurfaceOptions);
    while (NewOption == 0) {
        SelectStruct edges = settings(Mask::Surfaces, true);
        // Asks for edges of a surface, so that pickOne can return the id of the picked edge beside
        // the surface itself.
        edges.pickParts = PICK_PART_EDGES;
        long edge1 = 0, edge2 = 0;
        EntData* s1 = pickOne(edges, 1424, &edge1);
        EntData* s2 = s1 != nullptr ? pickOne(edges, 1425, &edge2) : nullptr;
        EntData* spine = s2 != nullptr ? pickOne(settings(Mask::CurvesNoPoints, true), 1426) : nullptr;
        ASurfClass* made = nullptr;
        // Two edges of one and the same surface are refused, because the surfaces are compared and
        // not the edge ids.
        if (spine != nullptr && s1 != s2) {
            CurveClass* rho = MakeDefaultRho(spineCurve(spine), kRho);
            // commit takes a plain function pointer, so the lambda cannot capture and gets the ids
            // through the data pointer. The array may live on the stack because prepare is called
            // before commit returns.
            const double ids[2] = {static_cast<double>(edge1), static_cast<double>(edge2)};
            if (rho != nullptr)
                made = commit(ASURF_POLY_TANGENT, {s1, s2, rho, spine}, rho,
                              [](ASurfClass* s, const void* d) {
                                  const auto* id = static_cast<const double*>(d);
                                  // The first edge id goes into two fields and the second into
                                  // one.
                                  s->Block().R2 = s->Block().R3 = id[0];
                                  s->Block().R4 = id[1];
                              },
                              ids);
        }
        endAttempt({s1, s2, spine}, made, true);
    }
}

void POLYSURF_uio(unsigned char)
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // The body runs at least once, and each pass builds the prompt line again with the current
    // method selected.
    do {
        if (Prompt != nullptr) {
            Prompt->Open();
            Prompt->Add(kPromptDropDown, 0, 1, PolySurfMethod, kMethodMenu, "", ISTR_Text(kMethodHelp).c_str());
            Prompt->Close();
            Prompt->Draw();
        }
        // Cuts off the fraction, so 3.9 selects method 3. NaN, infinity, negative numbers from -1
        // down and values above 255 become 0, which keeps the cast in range and leads to the
        // default case, poly_section.
        const double truncated = std::isfinite(PolySurfMethod) ? std::trunc(PolySurfMethod) : 0;
        const unsigned char method =
            truncated < 0 || truncated > 255 ? 0 : static_cast<unsigned char>(truncated);
        switch (method) {
        case 1: poly_rho(); break;
        case 3: fiveCurves(); break;
        case 4: fixedRhoVariant(); break;
        case 5: poly_surface_tangent(); break;
        case 6: poly_edge_tangent(); break;
        case 7: poly_flat(); break;
        default: poly_section(); break;
        }
        // The method functions return once NewOption is raised. The new choice is read first, and
        // then CheckNewOption decides whether the loop goes on with it or the tool ends.
        if (Prompt != nullptr) Prompt->Get(0, &PolySurfMethod, nullptr);
        PromptMenuClass::CheckNewOption();
    } while (NewOption == 0);
    if (Prompt != nullptr) Prompt->Remove();
}
