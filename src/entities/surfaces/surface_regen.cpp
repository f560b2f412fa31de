// The regenerators of the free-form surface kinds, their table, the
// clip-section surface and the surface entry of the edge matching.
#include "entities/surfaces/surface_regen.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "base/globals.h"
#include "base/math/nurbs_tangency.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/surfaces/facet_slice.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/profiles.h"
#include "entities/surfaces/net_fit.h"
#include "entities/surfaces/rail_sweep.h"
#include "entities/surfaces/section_fit.h"
#include "entities/surfaces/surface_hooks.h"
#include "entities/surfaces/surface_knots.h"
#include "entities/surfaces/tangent_coons.h"
#include "kernel/kernel.h"

namespace {

// Takes the parents from `from` up to but not including `to`, leaving out nulls. A range past the
// end is cut short, so with one parent a range starting at 1 gives an empty list. The list merely
// points at the parents.
void fill(qozList& list, const SurfaceParents& parents, size_t from = 0, size_t to = SIZE_MAX)
{
    for (size_t i = from; i < parents.size() && i < to; ++i)
        if (parents[i] != nullptr) list.Add(parents[i]);
}

// For optional parents: null when the surface has fewer links than that.
EntData* parent(const SurfaceParents& parents, size_t n) { return n < parents.size() ? parents[n] : nullptr; }

EntData* firstParent(EntData* e, short kind)
{
    // Link numbers start at 1, while the places in a SurfaceParents vector start at 0.
    EntData* p = nullptr;
    return LINK_GetPLink(e->Links(), kind, 1, &p) ? p : nullptr;
}

// ---- regenerators that are one kernel call

short SURFU_RegenRuled(ASurfClass* s, const SurfaceParents& p)
{
    qozList curves;
    fill(curves, p);
    return GEI_RuledSurface(&curves, s);
}

// Regenerators that index `p` without a check rely on the least number of parents in their table
// row, which SURFU_RegenerateKind enforces. Lowering that number requires a check here.
short SURFU_RegenLathe(ASurfClass* s, const SurfaceParents& p) { return GEI_LatheSurface(p[0], s); }

short SURFU_RegenCover(ASurfClass* s, const SurfaceParents& p)
{
    qozList curves;
    fill(curves, p);
    return GEI_NSidedSurf(&curves, s);
}

short SURFU_RegenTube(ASurfClass* s, const SurfaceParents& p) { return GEI_TubeSurface(p[0], s); }

short SURFU_RegenSweep2Pts(ASurfClass* s, const SurfaceParents& p)
{
    qozList curves;
    fill(curves, p);
    return GEI_Sweep2Pts(&curves, s);
}

short SURFU_RegenFillet(ASurfClass* s, const SurfaceParents& p) { return GEI_SheetBlend(p[0], p[1], s); }

short SURFU_RegenTangentCoons(ASurfClass* s, const SurfaceParents& p)
{
    qozList parents;
    fill(parents, p);
    return SURFU_TangentCoons(s, &parents);
}

short SURFU_RegenCap(ASurfClass* s, const SurfaceParents& p)
{
    qozList parents;
    fill(parents, p);
    return GEI_SurfaceFill(s, parents);
}

short SURFU_RegenBranched(ASurfClass* s, const SurfaceParents& p)
{
    qozList curves;
    fill(curves, p);
    return GEI_BranchedSurface(&curves, s);
}

short regenBoolean(ASurfClass* s, const SurfaceParents& p)
{
    // Unite is 0, subtract 1 and everything else 2, which leaves intersect for the three sub-kinds
    // in the table. The operands go in link order.
    const short op = s->m_flags.subType == ASURF_BOOL_UNITE ? 0 : s->m_flags.subType == ASURF_BOOL_SUBTRACT ? 1 : 2;
    return GEI_2DBoolean(p[0], p[1], op, s);
}

short regenJoin(ASurfClass* s, const SurfaceParents& p)
{
    qozList parts;
    fill(parts, p);
    // The stitching answers with a number, and anything above zero is turned into the plain 1 that
    // callers expect.
    return GEI_StitchFaceList(&parts, s) > 0 ? 1 : 0;
}

short regenDeform(ASurfClass* s, const SurfaceParents& p)
{
    // The first parent is the body being deformed and the rest are constraints. With none, null is
    // passed instead of an empty list.
    qozList constraints;
    fill(constraints, p, 1);
    return GEI_DeformableSurface(p[0], s, constraints.Count() > 0 ? &constraints : nullptr, 1);
}

short POLYSURF_Regen(ASurfClass* s, const SurfaceParents& p)
{
    if (s->m_flags.subType != ASURF_POLY_NET) return 1;
    qozList first, second;
    fill(first, p, 0, 2);
    // The first two parents are always the first family. The second begins right behind them when
    // S1 is 2 and at the sixth parent otherwise.
    fill(second, p, s->Block().S1 == 2 ? 2 : 5);
    return GEI_NetSurface(&first, &second, s, 1);
}

// ---- regenerators that read the surface's values

// Closed skins carry two encodings in documents: S2 2, which the skin tool
// stores and the bridge's skin closes itself, and S2 1, which repeats the
// first section and takes the net fit.
short SURFU_RegenSkin(ASurfClass* s, const SurfaceParents&)
{
    // The table row names no link kind, so the parent list arrives empty and both kinds of parent
    // are fetched here.
    qozList sections, guides;
    for (EntData* e : SURFU_Parents(s, LINK_SURFACE_SKIN)) sections.Add(e);
    for (EntData* e : SURFU_Parents(s, LINK_SURFACE_GUIDECURVE)) guides.Add(e);
    const bool closedByFit = s->Block().S2 == 1;
    // Sections A, B, C become A, B, C, A. The list just points at them, so the repeated entry
    // needs no copy.
    if (closedByFit && sections.Count() > 0) sections.Add(sections.Data(0));
    if (sections.Count() < 2) return 0;
    // The net fit takes no guides, so a closed skin that has them goes to the kernel's skin with
    // its first section repeated.
    if (guides.Count() == 0 && closedByFit) return NETFIT_ClosedSkin(&sections, s);
    return GEI_SkinSurface(&sections, guides.Count() > 0 ? &guides : nullptr, s, 1);
}

short SURFU_RegenNet(ASurfClass* s, const SurfaceParents& p)
{
    // S1 is the size of the first family: 3 with seven parents gives families of 3 and 4. Zero or
    // a negative value leaves the first family empty, which the count check turns into a failure.
    const size_t split = s->Block().S1 > 0 ? static_cast<size_t>(s->Block().S1) : 0;
    qozList first, second;
    fill(first, p, 0, split);
    fill(second, p, split);
    if (first.Count() < 2 || second.Count() < 2) return 0;
    return GEI_NetSurface(&first, &second, s, 1);
}

short SURFU_RegenSweep(ASurfClass* s, const SurfaceParents& p)
{
    EntData* profile = p[0];
    EntData* path = p[1];
    EntData* marker = firstParent(s, LINK_ORIGIN_MARKER);
    Pt3D origin;
    Pt3D* at = nullptr;
    // The marker is optional; without a usable point the sweep is given null for its origin.
    if (marker != nullptr && marker->GetNumDefPts() > 0) {
        origin = marker->GetPts(0);
        at = &origin;
    }
    // The two definition points sit on the path at the parameters R5 and R6. They are recomputed
    // so that they follow an edited path; one that cannot be evaluated keeps its old place.
    if (s->GetNumDefPts() == 2) {
        Pt3D a, b;
        if (path->CalcOnePoint(2, s->Block().R5, &a, nullptr)) s->SetPts(0, a);
        if (path->CalcOnePoint(2, s->Block().R6, &b, nullptr)) s->SetPts(1, b);
    }
    return GEI_SweepSurface(profile, path, s, at);
}

short SURFU_RegenBlend(ASurfClass* s, const SurfaceParents& p)
{
    // I2 0 lofts through however many parents there are. Any other value is a blend between
    // exactly two edges, checked here because the table row demands no parents.
    if (s->Block().I2 == 0) {
        qozList parents;
        fill(parents, p);
        return GEI_LoftedSkin(&parents, s);
    }
    if (p.size() != 2 || p[0] == nullptr || p[1] == nullptr) return 0;
    return GEI_EdgeBlend(p[0], p[1], s);
}

short SURFU_RegenDraft(ASurfClass* s, const SurfaceParents& p)
{
    KernelSurfaceBlock& b = s->Block();
    // An R5 below 1 takes over a nonzero S1. The value is stored back, so the next regeneration
    // finds it in R5.
    if (b.R5 < 1 && b.S1 != 0) b.R5 = b.S1;
    return GEI_DraftSurface(p[0], parent(p, 1), static_cast<long>(b.R5), b.R1, b.R3, b.R4, s);
}

short SURFU_RegenMatchSurface(ASurfClass* s, const SurfaceParents& p)
{
    ASurfClass* changed = SURF_Cast(p[1]);
    // SURFU_MatchEdgeTangency looks up the edge by its id in this surface's edge list but computes
    // missing edges just for the reference, so the list has to be filled beforehand.
    if (changed != nullptr && changed->EdgeCurves()->Count() == 0) changed->CalcDisplayPts(1, 0.0);
    ASurfClass* made = nullptr;
    if (!SURFU_MatchEdgeTangency(p[0], p[1], static_cast<long>(s->Block().R1), s->Block().S1, &made) ||
        made == nullptr)
        return 0;
    // The body is copied into the existing entity, which thereby keeps its links and its place in
    // the document; the temporary surface is then released.
    GEI_CopyEntity(made, s, 0);
    delete made;
    return 1;
}

// A face copy whose two attempts both fail reports the failure: the body
// it keeps is stale.
short regenFaceCopy(ASurfClass* s, const SurfaceParents&)
{
    EntData* source = firstParent(s, LINK_COPY);
    if (source == nullptr) source = firstParent(s, LINK_PROFILE);
    if (source == nullptr) {
        // With no source left there is nothing to copy from again. The surface turns into the free
        // kind, for which the table lists no row.
        s->m_flags.subType = ASURF_FACE_COPY_FREE;
        return 0;
    }
    if (GEI_CopyFace(source, static_cast<long>(s->Block().R1), s)) return 1;
    // The stored face id may no longer fit the source, so -1 is tried next. It is written back
    // only when that works, which keeps the old id after a complete failure.
    if (GEI_CopyFace(source, -1, s)) {
        s->Block().R1 = -1;
        return 1;
    }
    return 0;
}

short regenImprint(ASurfClass* s, const SurfaceParents& p)
{
    // The direction runs from the first definition point to the second; with fewer than two points
    // a default vector is passed.
    const Pt3D direction = s->GetNumDefPts() >= 2 ? s->GetPts(1) - s->GetPts(0) : Pt3D();
    qozList curves;
    std::vector<EntData*> sketchCurves;
    // The second parent decides where the curves come from: a sketch solid gives its curves
    // through the reader hook, a profile surface gives the curves it was made from, and otherwise
    // all parents from the second on are the curves.
    if (EntData* second = parent(p, 1)) {
        ASurfClass* profile = SURF_Cast(second);
        if (second->m_flags.type == ENT_SOLID && second->m_flags.subType == 237) {
            if (KERNEL_CurveReaders().sketchCurves != nullptr) KERNEL_CurveReaders().sketchCurves(second, sketchCurves);
            for (EntData* c : sketchCurves) curves.Add(c);
        } else if (profile != nullptr && profile->m_flags.subType == ASURF_PROFILE) {
            for (EntData* c : SURFU_Parents(profile, LINK_PROFILE)) curves.Add(c);
        } else {
            fill(curves, p, 1);
        }
    }
    return GEI_ImprintCurves(p[0], s, direction, 0, &curves);
}

short regenPlain(ASurfClass* s, const SurfaceParents&)
{
    const bool hasBody = GEI_GetEntity(s) != nullptr;
    // Without a control net and with no display flags set there is nothing to refresh, so the
    // answer just tells whether a body exists.
    if (!s->Surf().controlNet && s->m_flags.displayFlags == 0) return hasBody ? 1 : 0;
    s->Surf().controlNet.reset();
    auto net = std::make_unique<NurbSurfClass>();
    // The old net is already gone here. Failing to read a new one is no failure of the surface as
    // long as it has a body.
    if (!GEI_SurfToArray(s, net.get(), nullptr) || net->controlPoints == nullptr) return hasBody ? 1 : 0;
    // The points are copied out while `net` still owns them, before the move below. A net of 4 by
    // 5 gives 20 definition points.
    s->AssignPts(net->controlPoints, static_cast<long>(net->uCount) * net->vCount);
    s->Surf().controlNet = std::move(net);
    return 1;
}

// ---- holders of derived entities

// A derived surface whose holder found nothing shows again.
void freeDerived(EntData* e)
{
    if (SURF_Cast(e) != nullptr && e->m_flags.ownerKind != 0) e->SetOwnerKind(0);
}

void replaceChildren(ASurfClass* s, qozList& results, short kind)
{
    // S1 chooses how new results meet the existing children: 0 replaces them, 2 matches them
    // against the current children, and any other value leaves the children alone. Callers must
    // count the results beforehand, since the last case empties the list.
    if (s->Block().S1 == 0) {
        LINK_RepaceLinks(s, &results, kind);
    } else if (s->Block().S1 == 2) {
        qozList children;
        LINK_GetLinks(children, s, LINK_DIR_CHILD, kind);
        LINK_ReplaceEdgeLinks(&children, &results, s, 1, kind);
    } else {
        // The children stay; the new curves are not kept.
        for (long i = 0; i < results.Count(); ++i) delete static_cast<EntData*>(results.Data(i));
        results.Reset();
    }
}

short SURFU_RegenCrvSurfProj(ASurfClass* s, const SurfaceParents& p)
{
    const Pt3D direction = s->GetNumDefPts() >= 2 ? s->GetPts(1) - s->GetPts(0) : Pt3D();
    qozList results;
    GEI_CurveSurfaceProject(s, p[0], p[1], direction, 0.0, &results);
    LINK_RepaceLinks(s, &results, LINK_ISECT_CRVSURFPROJ);
    // No hit is not an error: the old projections are replaced by nothing and the target surface
    // is shown again.
    if (results.Count() == 0) freeDerived(p[1]);
    s->m_flags.regenDue = 0;
    auto* source = dynamic_cast<CurveClass*>(p[0]);
    // The projected curves are made to run like the source curve. This comes after the links are
    // set and touches just the results that are curves.
    for (long i = 0; i < results.Count(); ++i)
        if (auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(results.Data(i))); c && source)
            CURVE_AlignCurves(source, c, 0);
    return 1;
}

short SURFU_RegenSurfSurfIsect(ASurfClass* s, const SurfaceParents& p)
{
    qozList results;
    GEI_SurfaceSurfaceIntersect(p[0], p[1], 0.0, &results);
    // Noted before replaceChildren, which can empty the list even though there were intersections.
    const bool none = results.Count() == 0;
    replaceChildren(s, results, LINK_ISECT_SURFSURF);
    if (none) freeDerived(p[1]);
    return 1;
}

short SURFU_RegenPlnSurfIsect(ASurfClass* s, const SurfaceParents& p)
{
    EntData* plane = p[0];
    EntData* object = p[1];
    Pt3D origin = plane->GetNumDefPts() > 0 ? plane->GetPts(0) : Pt3D();
    // The Z axis stands in when the first parent is not a plane surface.
    Pt3D normal(0, 0, 1);
    if (SurfClass* ps = SURF_CastPlane(plane)) normal = ps->Plane().planeNormal;
    qozList results;
    // Meshes are sliced through their facets, solids and surfaces by the kernel. Any other type
    // gives no curves, so it is handled like a plane that misses.
    if (object->m_flags.type == ENT_MESH) SURFU_SliceMesh(origin, normal, object, &results);
    else if (object->m_flags.type == ENT_SOLID || object->m_flags.type == ENT_FREEFORM_SURFACE)
        GEI_PlaneSurfaceIntersect(object, origin, normal, 0.0, &results);
    const bool none = results.Count() == 0;
    replaceChildren(s, results, LINK_ISECT_PLNSURF);
    if (none) freeDerived(object);
    return 1;
}

short SURFU_RegenCrvSurfIsect(ASurfClass* s, const SurfaceParents& p)
{
    Pt3D points[100];
    long count = 0;
    // The surface is the second parent and the curve the first, so they are passed in reverse. At
    // most 100 points fit, and the loop below also stops there should the count come back larger.
    GEI_CurveSurfaceIntersect(p[1], p[0], 100, points, &count);
    qozList results;
    for (long i = 0; i < count && i < 100; ++i)
        if (auto* point = new (std::nothrow) PointClass(points[i])) results.Add(point);
    LINK_RepaceLinks(s, &results, LINK_ISECT_CRVSURF);
    return 1;
}

short SURFU_RegenTrimSurf(ASurfClass* s, const SurfaceParents& p)
{
    qozList curves, bodies;
    fill(curves, p, 1);
    // The split is made before any piece is touched, so a failing one leaves the existing pieces
    // as they were.
    if (!GEI_SplitFaces(p[0], &curves, &bodies)) return 0;
    qozList pieces;
    LINK_GetLinks(pieces, s, LINK_DIR_CHILD, LINK_TRIM_SURF);
    for (long i = 0; i < pieces.Count(); ++i) {
        auto* piece = SURF_Cast(LINK_ListEntity(&pieces, i));
        if (piece == nullptr) continue;
        // I2 tells which body of the split this piece stands for. With three bodies and pieces
        // numbered 0 and 2, body 1 has no owner and is deleted at the end; a piece numbered 5 has
        // lost its body and is removed.
        const long index = piece->Block().I2;
        if (index >= 0 && index < bodies.Count() && bodies.Data(index) != nullptr) {
            // The split gives sheet bodies, not entities: the piece takes
            // its own, which is then no longer the list's to delete.
            GEI_AssignBody(piece, static_cast<BODY*>(bodies.Data(index)), 0);
            bodies.Set(index, nullptr);
            piece->FreeFacets();
            piece->EdgeCurvesChanged();
        } else {
            // Erased from the windows first, while it still has something to draw, then marked
            // deleted and cut off from its parents and children.
            piece->DrawAllWindows(4);
            piece->SetDeleted(2);
            LINK_SetChildDeletePending(piece, 0, 1);
            LINK_RemoveLinks(piece, 0, 0);
        }
    }
    for (long i = 0; i < bodies.Count(); ++i)
        if (bodies.Data(i) != nullptr) Delete(static_cast<BODY*>(bodies.Data(i)));
    return 1;
}

short SURFU_RegenBend(ASurfClass* s, const SurfaceParents& p)
{
    if (s->m_flags.subType == ASURF_BEND) {
        EntData* line = p[1];
        if (line->GetNumDefPts() < 2) return 0;
        // The bend axis follows the line on each regeneration, so moving the line moves the bend.
        s->Block().axisX = line->GetPts(1) - line->GetPts(0);
        // The first regeneration has to create the definition point; later ones just move it.
        if (s->GetNumDefPts() < 1) {
            const Pt3D first = line->GetPts(0);
            s->AssignPts(&first, 1);
        } else {
            s->SetPts(0, line->GetPts(0));
        }
        return GEI_BendSolid(p[0], s);
    }
    if (s->m_flags.subType == ASURF_BEND_CURVE) return GEI_BendToCurve(p[0], p[1], s);
    return 0;
}

// Error dialogs stay off while the clip section is cut, on every path.
struct QuietKernel {
    QuietKernel() { GEI_SetShowErrorDialog(0); }
    ~QuietKernel() { GEI_SetShowErrorDialog(1); }
};

short SURFU_RegenClipPlane(ASurfClass* s, const SurfaceParents&)
{
    QuietKernel quiet;
    EntData* planeEntity = firstParent(s, LINK_SURFACE_CLIP);
    if (planeEntity == nullptr) return 1;
    // The old section goes before the plane is checked, so a plane that is deleted or no longer
    // clips leaves an empty section instead of a stale one.
    GEI_Delete(s);
    SurfClass* plane = SURF_CastPlane(planeEntity);
    if (plane == nullptr || !plane->IsClipPlane() || planeEntity->m_flags.deleted || thelist == nullptr) return 1;
    const Pt3D origin = planeEntity->GetNumDefPts() > 0 ? planeEntity->GetPts(0) : Pt3D();
    const Pt3D normal = plane->Plane().planeNormal;
    bool first = true;
    thelist->ForEachData([&](EntData* e) {
        if (!e->CheckFlags() || e->m_flags.type != ENT_SOLID) return;
        qozList curves;
        GEI_PlaneSurfaceIntersect(e, origin, normal, 0.001, &curves);
        if (curves.Count() > 0) {
            // Done for each solid that is cut, so with several the section ends up with the look
            // of the last one.
            ENTU_CopyLayerFonts(e, s);
            if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(e, s);
            ASurfClass section;
            section.m_flags.subType = ASURF_PROFILE;
            if (PROF_MakePlanarSurface(&curves, &section, nullptr, 0)) {
                // The first section is copied into the surface and each further one is combined
                // with what is there. `first` changes only after a section was built, so a failed
                // first solid does not leave the combine without a body to start from.
                if (first) GEI_CopyEntity(&section, s, 0);
                else GEI_CombineBodies(s, &section, s);
                first = false;
            }
        }
        // The section curves belong to this call and are released whether or not a surface came of
        // them.
        for (long i = 0; i < curves.Count(); ++i) delete static_cast<EntData*>(curves.Data(i));
    });
    return 1;
}

// The colour of the tracked face of a solid becomes the surface's pen colour.
void CopyFaceColor(EntData* solid, ASurfClass* s)
{
    RGB8 colour;
    // R2 holds the id of the tracked face. With no hook, or no colour on that face, the pen stays
    // as it is.
    if (SURF_Hooks().faceColor != nullptr && SURF_Hooks().faceColor(solid, static_cast<long>(s->Block().R2), &colour))
        s->m_flags.pen.SetRGB(colour);
}

bool faceAtReference(EntData* solid, long faceId, int type, const Pt3D& reference)
{
    Pt3D point, direction, onFace, normal;
    double r1 = 0, r2 = 0;
    if (GEI_GetFaceType(solid, faceId, &point, &direction, &r1, &r2, nullptr) != type) return false;
    // The point is taken with the same two parameter values that SURFU_RegenOffset uses when it
    // stores the reference, so an unchanged face gives a distance of 0.
    if (!GEI_SolidPtNorm(solid, faceId, 1000.5, 1000.5, &onFace, &normal)) return false;
    return (onFace - reference).length() <= 0.001;
}

short SURFU_RegenOffset(ASurfClass* s, const SurfaceParents& p)
{
    EntData* base = p[0];
    KernelSurfaceBlock& b = s->Block();
    const bool solid = base->m_flags.type == ENT_SOLID;
    // R6 is the type of the tracked face and R3 to R5 a point on it. While R6 is 0 nothing has
    // been recorded yet, so the search waits for the second regeneration.
    if (solid && b.R6 > 0) {
        const int type = static_cast<int>(b.R6);
        const Pt3D reference(b.R3, b.R4, b.R5);
        if (!faceAtReference(base, static_cast<long>(b.R2), type, reference)) {
            // The face was renumbered: the face of that type at the
            // reference point is the one to follow.
            Pt3D closest;
            double u = 0, v = 0;
            long id = -1;
            if (GEI_FindClosestPoint(base, reference, &closest, &u, &v, &id) && (closest - reference).length() <= 0.001) {
                Pt3D point, direction;
                double r1 = 0, r2 = 0;
                // Adopted only when the face found is of the recorded type. If face 7 has become
                // face 12, R2 changes to 12; if nothing matches, R2 stays and the offset is tried
                // with it.
                if (GEI_GetFaceType(base, id, &point, &direction, &r1, &r2, nullptr) == type) b.R2 = id;
            }
        }
    }
    const short result = GEI_Offset(base, s);
    if (!result) return 0;
    if (solid) {
        Pt3D point, direction, onFace, normal;
        double r1 = 0, r2 = 0;
        // The reference is recorded again after a successful offset, since the solid may have
        // changed shape while the face kept its id. Recording it before the search would lose the
        // place to search at.
        const short type = GEI_GetFaceType(base, static_cast<long>(b.R2), &point, &direction, &r1, &r2, nullptr);
        if (type != 0 && GEI_SolidPtNorm(base, static_cast<long>(b.R2), 1000.5, 1000.5, &onFace, &normal)) {
            b.R3 = onFace.x, b.R4 = onFace.y, b.R5 = onFace.z;
            b.R6 = type;
        }
        CopyFaceColor(base, s);
    }
    return result;
}

short regenFitted(ASurfClass* s, const SurfaceParents&) { return SURFU_RegenFitSkin(s); }
short regenInstance(ASurfClass* s, const SurfaceParents&) { return INST_RegenInstance(s); }
short regenProfile(ASurfClass* s, const SurfaceParents&) { return PROF_Regen(s); }

// The sub-kinds, their parents and regenerators.
constexpr SurfaceRegenRow kRows[] = {
    {ASURF_RULED, "SURFU_RegenRuled", LINK_RULED_SURF, 2, SURFU_RegenRuled},
    {ASURF_REVOLVE, "SURFU_RegenLathe", LINK_SOR_SURF, 1, SURFU_RegenLathe},
    {ASURF_SKIN, "SURFU_RegenSkin", 0, 0, SURFU_RegenSkin},
    {ASURF_COVER, "SURFU_RegenCover", LINK_COONS_SURF, 1, SURFU_RegenCover},
    {ASURF_POLY_RHO_SC, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_POLY_NET, "POLYSURF_Regen", LINK_POLY_SURF, 0, POLYSURF_Regen},
    {ASURF_POLY_SHSC, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_TUBE, "SURFU_RegenTube", LINK_TUBE_SURF, 1, SURFU_RegenTube},
    {ASURF_SWEEP, "SURFU_RegenSweep", LINK_SWEEP_SURF, 2, SURFU_RegenSweep},
    {ASURF_INSTANCE, "INST_RegenInstance", 0, 0, regenInstance},
    {ASURF_RAIL_SWEEP, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_FIT_REVOLVE, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_BLEND, "SURFU_RegenBlend", LINK_BLEND_SURF, 0, SURFU_RegenBlend},
    {ASURF_POLY_RHO, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_DRAFT, "SURFU_RegenDraft", LINK_TANGENT_SURF, 1, SURFU_RegenDraft},
    {ASURF_SWEEP_2PTS, "SURFU_RegenSweep2Pts", LINK_SWEEP_SURF, 1, SURFU_RegenSweep2Pts},
    {ASURF_FILLET, "SURFU_RegenFillet", LINK_FILLET_SURF, 2, SURFU_RegenFillet},
    {ASURF_FIT_SWEEP, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_FIT_TUBE, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_BOOL_UNITE, "2D boolean", LINK_SURFACE_BOOLEAN, 2, regenBoolean},
    {ASURF_BOOL_SUBTRACT, "2D boolean", LINK_SURFACE_BOOLEAN, 2, regenBoolean},
    {ASURF_BOOL_INTERSECT, "2D boolean", LINK_SURFACE_BOOLEAN, 2, regenBoolean},
    {ASURF_PROFILE, "PROF_Regen", 0, 0, regenProfile},
    {ASURF_CRV_PROJECT, "SURFU_RegenCrvSurfProj", LINK_ISECT_CRVSURFPROJ, 2, SURFU_RegenCrvSurfProj},
    {ASURF_SURF_ISECT, "SURFU_RegenSurfSurfIsect", LINK_ISECT_SURFSURF, 2, SURFU_RegenSurfSurfIsect},
    {ASURF_PLANE_ISECT, "SURFU_RegenPlnSurfIsect", LINK_ISECT_PLNSURF, 2, SURFU_RegenPlnSurfIsect},
    {ASURF_CRV_ISECT, "SURFU_RegenCrvSurfIsect", LINK_ISECT_CRVSURF, 2, SURFU_RegenCrvSurfIsect},
    {ASURF_TRIM, "SURFU_RegenTrimSurf", LINK_TRIM_SURF, 2, SURFU_RegenTrimSurf},
    {ASURF_POLY_TANGENT, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_FACE_COPY, "face copy", 0, 0, regenFaceCopy},
    {ASURF_DEFORM, "deformable surface", LINK_SOLID_DEFORM, 1, regenDeform},
    {ASURF_POLY_EDGE_TANGENT, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_IMPRINT, "imprint", LINK_BODY_IMPRINT, 1, regenImprint},
    {ASURF_HOLDLINE, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_MATCH, "SURFU_RegenMatchSurface", LINK_SURFACE_MATCH, 2, SURFU_RegenMatchSurface},
    {ASURF_TANGENT_COONS, "SURFU_RegenTangentCoons", LINK_COONS_SURF, 0, SURFU_RegenTangentCoons},
    {ASURF_CAP, "SURFU_RegenCap", LINK_COONS_SURF, 0, SURFU_RegenCap},
    {ASURF_POLY_FLAT, "SURFU_RegenFitSkin", 0, 0, regenFitted},
    {ASURF_JOIN, "join", LINK_SURFACE_JOIN, 0, regenJoin},
    {ASURF_BRANCHED, "SURFU_RegenBranched", LINK_BRANCHED_SURF, 3, SURFU_RegenBranched},
    {ASURF_BEND, "SURFU_RegenBend", LINK_SOLID_BEND, 2, SURFU_RegenBend},
    {ASURF_BEND_CURVE, "SURFU_RegenBend", LINK_SOLID_BEND, 2, SURFU_RegenBend},
    {ASURF_CLIP_SECTION, "SURFU_RegenClipPlane", 0, 0, SURFU_RegenClipPlane},
    {ASURF_OFFSET, "SURFU_RegenOffset", LINK_SURFACE_OFFSET, 1, SURFU_RegenOffset},
    {ASURF_PLAIN, "plain surface", 0, 0, regenPlain},
    {ASURF_NET, "SURFU_RegenNet", LINK_SURFACE_NET, 0, SURFU_RegenNet},
};

}  // namespace

const SurfaceRegenRow* SURFU_RegenRow(short kind)
{
    for (const SurfaceRegenRow& row : kRows)
        if (row.kind == kind) return &row;
    // Sub-kinds without a row have nothing to regenerate; SURFU_RegenerateKind counts that as
    // success.
    return nullptr;
}

SurfaceParents SURFU_Parents(EntData* surface, short linkKind)
{
    SurfaceParents out;
    if (surface == nullptr) return out;
    // Links are read from number 1 up to the first that is missing, so the result holds no nulls
    // and keeps the link order on which the regenerators base the roles of their parents.
    for (long n = 1;; ++n) {
        EntData* p = nullptr;
        if (!LINK_GetPLink(surface->Links(), linkKind, n, &p) || p == nullptr) break;
        out.push_back(p);
    }
    return out;
}

short SURFU_RegenerateKind(ASurfClass* surface)
{
    if (surface == nullptr) return 0;
    const SurfaceRegenRow* row = SURFU_RegenRow(surface->m_flags.subType);
    if (row == nullptr) return 1;
    SurfaceParents parents;
    // A row with link kind 0 has a regenerator that finds its own parents, so it gets an empty
    // list.
    if (row->linkKind != 0) parents = SURFU_Parents(surface, row->linkKind);
    // Too few parents fail before the kernel is asked.
    if (static_cast<short>(parents.size()) < row->leastParents) return 0;
    return row->regenerate(surface, parents);
}

short SURFU_CreateClipPlane(EntData* planeEntity)
{
    SurfClass* plane = SURF_CastPlane(planeEntity);
    if (plane == nullptr) return 1;
    if (plane->IsClipPlane()) {
        auto* section = SURFU_GetNewSurface(ASURF_CLIP_SECTION);
        if (section == nullptr) return 1;
        section->m_flags.subType = ASURF_CLIP_SECTION;
        // The link has to be in place before Regen, because the clip regenerator finds its plane
        // through it.
        LINK_AddPCLink(planeEntity, section, LINK_SURFACE_CLIP, 0, 4);
        if (thelist != nullptr) thelist->Insert(section);
        section->Regen();
        section->DrawAllWindows(5);
        section->m_flags.locked = 1;
    } else if (EntData* section = LINK_FirstPartnerOfKind(planeEntity, LINK_DIR_CHILD, LINK_SURFACE_CLIP)) {
        // Erased before its body is deleted. This branch is taken when the plane no longer clips
        // but still has a section hanging from it.
        section->DrawAllWindows(4);
        GEI_Delete(section);
        section->SetDeleted(2);
    }
    return 1;
}

short SURFU_MatchEdgeTangency(EntData* reference, EntData* matched, long edgeId, short continuity,
                              ASurfClass** result)
{
    // Cleared before any check, so a failing call always leaves null when there is somewhere to
    // write.
    if (result != nullptr) *result = nullptr;
    ASurfClass* a = SURF_Cast(matched);
    ASurfClass* b = SURF_Cast(reference);
    if (a == nullptr || b == nullptr || result == nullptr) return 0;
    // A's edge curve of that id: the last one wins.
    CurveClass* edgeA = nullptr;
    for (long i = 0; i < a->EdgeCurves()->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(a->EdgeCurves()->Data(i)));
        if (c != nullptr && c->Ids().edgeId == edgeId) edgeA = c;
    }
    if (edgeA == nullptr) return 0;
    if (b->EdgeCurves()->Count() == 0) b->CalcDisplayPts(1, 0.0);
    Pt3D samples[10];
    // Ten points at 0, 1/9, 2/9 and so on up to 1, both ends included.
    for (int i = 0; i < 10; ++i) edgeA->CalcOnePoint(1, i / 9.0, &samples[i], nullptr);
    CurveClass* edgeB = nullptr;
    // This limits the sum over all ten samples: an edge lying 1000 or more away on average is
    // never chosen.
    double best = 10000;
    for (long k = 0; k < b->EdgeCurves()->Count(); ++k) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(b->EdgeCurves()->Data(k)));
        if (c == nullptr) continue;
        double sum = 0;
        for (const Pt3D& p : samples) {
            Pt3D foot;
            double t = 0;
            if (!c->ProjectPoint(0, p, &foot, nullptr, &t)) {
                // An edge onto which one sample cannot be projected is ruled out, since its
                // partial sum would look too good.
                sum = 1e300;
                break;
            }
            sum += (foot - p).length();
        }
        if (sum < best) {
            best = sum;
            edgeB = c;
        }
    }
    // An edge id of 0 cannot name the edge to FillNurbData below, so such a match is given up.
    if (edgeB == nullptr || edgeB->Ids().edgeId == 0) return 0;
    NURBSurfaceDataStruct recordA, recordB, recordM;
    NURBCurveData curveA, curveB;
    // Form and pole codes are kept for the changed surface only, as the new surface takes its
    // shape from that one.
    short forms[2] = {0, 0}, poles[2] = {0, 0};
    if (!FillNurbData(a, edgeId, &recordA, &curveA, forms, poles)) return 0;
    if (!FillNurbData(b, edgeB->Ids().edgeId, &recordB, &curveB, nullptr, nullptr)) return 0;
    const int code = matchEdgeTangencyRecords(continuity, recordA, curveA, recordB, curveB, recordM);
    // A match that misses the wanted continuity still yields a surface; the other codes give none.
    if (code != EDGEMATCH_DONE && code != EDGEMATCH_NOT_MET) return 0;
    // The record in the full form as a control net of the kernel.
    ASurfClass* made = nullptr;
    if (!NurbToASurf(recordM, forms, poles, &made)) return 0;
    *result = made;
    return 1;
}

// ---- the fitted kinds

namespace {

// A profile whose ends are closer than this is closed.
constexpr double kClosedProfile = 0.001;

void listSections(const SectionStruct& sections, qozList& out)
{
    // The list just points at the sections, so it must not be used after SURFIT_DeleteSections.
    for (int i = 0; i < sections.count; ++i) out.Add(sections.sections[i]);
}

// The two-rail sweep of one profile: a straight profile rules the rails; a
// closed one skins its sections along the rails; an open one nets the rails
// and a spline through the sections' midpoints with the sections.
short regenRailProfile(ASurfClass* s)
{
    SurfaceParents p = SURFU_Parents(s, LINK_SWEEP_SURF);
    if (p.size() < 3) return 0;
    EntData* rail1 = p[0];
    EntData* rail2 = p[1];
    EntData* profile = p[2];
    // If the skin between the rails fails, a straight profile goes on to the general way below.
    if (dynamic_cast<LineClass*>(profile) != nullptr) {
        qozList rails;
        rails.Add(rail1);
        rails.Add(rail2);
        if (GEI_SkinSurface(&rails, nullptr, s, 1)) return 1;
    }
    Pt3D start, end;
    if (!profile->CalcOnePoint(1, 0.0, &start, nullptr) || !profile->CalcOnePoint(1, 1.0, &end, nullptr)) return 0;
    const bool closed = (start - end).length() < kClosedProfile;
    SectionStruct sections;
    // An open profile asks for ten sections at fixed places; a closed one leaves the choice to
    // SURFIT_Sections.
    if (!closed) {
        sections.fixedMode = 1;
        sections.fixedCount = 10;
    }
    SURFIT_Sections(s, &sections);
    // The sections are released on this path too, as they belong to this call once they are made.
    if (sections.count < 2) {
        SURFIT_DeleteSections(&sections);
        return 0;
    }
    qozList list;
    listSections(sections, list);
    bool pointSection = false;
    std::vector<Pt3D> mids;
    for (int i = 0; i < sections.count; ++i) {
        pointSection = pointSection || sections.sections[i]->m_flags.type == ENT_POINT;
        Pt3D mid;
        if (sections.sections[i]->CalcOnePoint(1, 0.5, &mid, nullptr)) mids.push_back(mid);
    }
    short result = 0;
    qozList rails;
    rails.Add(rail1);
    if (closed) {
        rails.Add(rail2);
        // A section shrunk to a point is skinned without rails. Otherwise the rails are tried as
        // guides first, and the skin is made without them if that fails.
        if (pointSection) result = GEI_SkinSurface(&list, nullptr, s, 1);
        else result = GEI_SkinSurface(&list, &rails, s, 1) || GEI_SkinSurface(&list, nullptr, s, 1);
    } else {
        CurveClass* midCurve = nullptr;
        CURVE_MakeSplineCurve(mids.data(), static_cast<long>(mids.size()), 1, &midCurve);
        // Owns the helper spline to the end of this branch, so it outlives both net attempts that
        // point at it.
        std::unique_ptr<CurveClass> midOwner(midCurve);
        if (midCurve != nullptr) rails.Add(midCurve);
        // The order matters: the midpoint spline stands between the two rails in the family.
        rails.Add(rail2);
        s->Block().R3 = 1.0;
        result = GEI_NetSurface(&rails, &list, s, 0);
        // When the full net cannot be built, the first and last sections alone are tried with the
        // same rails. Just this last attempt is made with the final argument at 1.
        if (!result) {
            qozList ends;
            ends.Add(sections.sections[0]);
            ends.Add(sections.sections[sections.count - 1]);
            result = GEI_NetSurface(&rails, &ends, s, 1);
        }
    }
    SURFIT_DeleteSections(&sections);
    return result ? 1 : 0;
}

}  // namespace

short SURFU_RegenFitSkin(ASurfClass* s)
{
    if (s == nullptr) return 0;
    const unsigned char kind = s->m_flags.subType;
    // The rail sweep has three ways, chosen by S1: 3 takes several sections, 1 a single profile,
    // and the rest fall through to the common skin at the end.
    if (kind == ASURF_RAIL_SWEEP && s->Block().S1 == 3) {
        SurfaceParents p = SURFU_Parents(s, LINK_SWEEP_SURF);
        if (p.size() < 3) return 0;
        qozList sections;
        for (size_t i = 2; i < p.size(); ++i) {
            // A group stands for the curves inside it, so it is expanded into the section list in
            // its place.
            if (p[i]->m_flags.type == ENT_GROUP) GROUP_Expand(p[i], &sections, 1, nullptr);
            else sections.Add(p[i]);
        }
        return SSURFU_RegenRailSweepGuides(s, p[0], p[1], &sections, s->Block().S2);
    }
    if (kind == ASURF_FIT_TUBE) return GEI_MakeTube(s);
    if (kind == ASURF_RAIL_SWEEP && s->Block().S1 == 1) return regenRailProfile(s);
    SectionStruct sections;
    SURFIT_Sections(s, &sections);
    short result = 0;
    // A skin needs at least two sections. With fewer the result stays 0, and what was made is
    // still released below.
    if (sections.count >= 2) {
        qozList list;
        listSections(sections, list);
        result = GEI_SkinSurface(&list, nullptr, s, 1);
    }
    SURFIT_DeleteSections(&sections);
    return result;
}

// ---- a curve projected onto a skin and imprinted

short SURFU_ProjectCurve(EntData* surface, EntData* curve)
{
    if (surface == nullptr || curve == nullptr)
        return 0;
    CurveClass* guides[2] = {nullptr, nullptr};
    const short fitted = CRVFit_ProjectSkinCurves(surface, curve, guides);
    // The guides are this call's own: the imprint keeps nothing of them.
    std::unique_ptr<CurveClass> first(guides[0]), second(guides[1]);
    if (fitted == 0 || !first || !second)
        return 0;
    // The imprint gets plain pointers while the two owners above stay in charge, so the curves
    // live until it has returned.
    EntData* curves[2] = {first.get(), second.get()};
    return GEI_ImprintSkin(surface, curves);
}
