// The free-form surface's slots, installed at start-up.
#include "entities/surfaces/surface_install.h"

#include <vector>

#include "base/qoz_list.h"
#include "display/entity_facets.h"
#include "display/surface_analysis.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/curve.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/grid_surface_file.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/profiles.h"
#include "entities/surfaces/surface_hooks.h"
#include "display/render_options.h"
#include "document/undo.h"
#include "display/shaded_display.h"
#include "input/select_tools.h"
#include "input/snap_points.h"
#include "kernel/hidden_lines.h"
#include "kernel/kernel.h"
#include "tools/context/context_menus.h"
#include "tools/entities/modify_tool.h"

namespace {

// The previous answers of the shared slots, for every entity that is not
// a surface.
struct Previous {
    // A pointer stays null when its slot was empty at installation, so the fallback in a slot
    // tests it before calling.
    KernelFacetTarget* (*facetTarget)(EntData*) = nullptr;
    long (*edgeCurveCount)(EntData*) = nullptr;
    EdgeCurveIds* (*edgeCurveIds)(EntData*, long) = nullptr;
    short (*kind)(EntData*) = nullptr;
    FaceListClass* (*faceList)(EntData*) = nullptr;
    FacetCache* (*cache)(EntData*) = nullptr;
    void (*updateFacets)(EntData*) = nullptr;
    void (*silhouettesStale)(EntData*) = nullptr;
    qozList* (*selectCurves)(EntData*, short) = nullptr;
    void (*snapCurves)(EntData*, std::vector<EntData*>*) = nullptr;
    SurfAnalData* (*analysisData)(EntData*) = nullptr;
    bool (*calcFacets)(EntData*) = nullptr;
    void (*clearFacetData)(EntData*) = nullptr;
    void (*copyClassDisplay)(const EntData*, EntData*, bool) = nullptr;
    bool (*hasKernelBody)(EntData*) = nullptr;
    bool (*warpData)(EntData*, KernelWarpData*) = nullptr;
};
// Kept at file level because the slots are plain function pointers and their lambdas cannot
// capture. SURF_InstallHooks must run once only: a second run would save the surface's own lambdas
// here, and an entity that is not a surface would then make a slot call itself without end.
Previous previous;

// Faceting fills the surface it runs for; one run at a time.
class FacetTarget final : public KernelFacetTarget {
public:
    // Not owned. The facetTarget slot sets it before it hands the target out, and the overrides
    // below use it without a null test.
    ASurfClass* surface = nullptr;
    bool UsePreciseFacets() override { return surface->UsePreciseFacets(); }
    void FreeFacets() override { surface->FreeFacets(); }
    bool StoreFace(KernelFaceFacets&& face) override
    {
        // The argument order is vertices, facets, normals: a face of 4 vertices, 2 facets and 4
        // normals passes 4, 2, 4. The face's record is looked up only after this call, so the
        // pointer being filled belongs to the storage as it stands now.
        surface->ReallocSurf(face.faceId, static_cast<long>(face.vertices.size()),
                             static_cast<long>(face.facets.size()), static_cast<long>(face.normals.size()));
        FaceListClass* list = surface->Facets();
        PerFaceInfo* info = list != nullptr ? list->FindFace(face.faceId) : nullptr;
        // Without a record for the face nothing is added, and the caller learns from false that
        // the face was not stored.
        if (info == nullptr) return false;
        for (const DPt3D& v : face.vertices) info->AddVertex(v);
        for (const DPt3D& n : face.normals) info->AddNormal(n);
        for (const FacetStruct& f : face.facets) info->AddFacet(&f);
        return true;
    }
};
// Every free-form surface shares this one target. Asking for surface B's target while A's is still
// being filled would send the rest of A's faces to B, since both callers hold the same address.
FacetTarget facetTarget;

bool facetArrays(EntData* entity, KernelFacetArrays* arrays)
{
    // Tested first because the call below takes the addresses of the structure's members.
    if (arrays == nullptr) return false;
    return SURFU_GetFacetPtr(entity, &arrays->facets, &arrays->vertexCount, &arrays->facetCount,
                             &arrays->normalCount, &arrays->vertices, &arrays->normals, 0) != 0;
}

// The plane surface: its document kind, its clip planes for the repaint
// and the entity drawing, its plane for the kernel bridge, the object
// menu's clipping-plane switch and the handles of a drag.
void installPlanes()
{
    ENT_RegisterKind(ENT_SURFACE, []() -> EntData* { return new SurfClass(); });

    // Writes the plane as four coefficients whose sum a*x + b*y + c*z + d is positive on the kept
    // side. A normal of (0, 0, 1) through the point (0, 0, 5) gives (0, 0, -1, 5): a point at z =
    // 3 yields 2 and stays, one at z = 8 yields -3 and is cut.
    RND_Hooks().clipPlane = [](EntData* e, short slot, double* equation) -> bool {
        SurfClass* plane = SURF_CastPlane(e);
        if (plane == nullptr) return false;
        SurfStruct& p = plane->Plane();
        // Every repaint gives the slots afresh; past the sixth none is left.
        p.clipSlot = -1;
        // The slot was reset before these tests, so a plane refused here keeps -1 and not the slot
        // of an earlier repaint. A definition point is required because the equation below is
        // built from point 0.
        if (!plane->IsClipPlane() || slot < 0 || slot > 5 || equation == nullptr || !e->CheckFlags() ||
            e->GetNumDefPts() == 0)
            return false;
        // Missing render options count as clipping allowed; only options that are present can turn
        // it off.
        if (RenderOptions != nullptr && !RenderOptions->useClipPlanes) return false;
        // Kept: the side the normal points away from.
        const Pt3D n = p.planeNormal.normal(), o = e->GetPts(0);
        // A zero normal would make all four coefficients 0, an equation that has no sides to tell
        // apart.
        if (n.length() == 0) return false;
        equation[0] = -n.x, equation[1] = -n.y, equation[2] = -n.z;
        equation[3] = n.x * o.x + n.y * o.y + n.z * o.z;
        // Recorded only once the equation is written; clipPlaneForSelectedOnly reads it
        // afterwards.
        p.clipSlot = slot;
        return true;
    };

    EntHooks& ent = ENT_Hooks();
    // Depends on the clipPlane slot having run before for this plane, since that is where clipSlot
    // gets its value. A plane that was given no slot answers false even when it is set to cut the
    // selection only.
    ent.clipPlaneForSelectedOnly = [](EntData* e, int* slot) -> bool {
        SurfClass* plane = SURF_CastPlane(e);
        if (plane == nullptr || !plane->IsClipPlane() || !plane->Plane().clipSelectedOnly) return false;
        const int s = plane->Plane().clipSlot;
        if (s < 0 || s > 5) return false;
        if (slot != nullptr) *slot = s;
        return true;
    };
    // Hands out the address of the plane's own flag, not a copy, so a write through it switches
    // the plane. The address is good only while the plane exists.
    UNDO_Hooks().clipPlaneByte = [](EntData* e) -> unsigned char* {
        SurfClass* plane = SURF_CastPlane(e);
        return plane != nullptr && plane->m_flags.subType == PSURF_PLANE ? &plane->Plane().clipOn : nullptr;
    };

    KernelFeatureFields& fields = KERNEL_FeatureFields();
    // Either output may be null when the caller wants just the other. The normal goes out as
    // stored, not brought to unit length as it is for the clip equation.
    fields.planeData = [](EntData* e, Pt3D* point, Pt3D* normal) -> bool {
        SurfClass* plane = SURF_CastPlane(e);
        if (plane == nullptr || plane->GetNumDefPts() == 0) return false;
        if (point != nullptr) *point = plane->GetPts(0);
        if (normal != nullptr) *normal = plane->Plane().planeNormal;
        return true;
    };

    ContextHooks& ctx = CTX_Hooks();
    ctx.clipPlaneActive = [](EntData* e) -> bool {
        SurfClass* plane = SURF_CastPlane(e);
        return plane != nullptr && plane->IsClipPlane();
    };
    ctx.switchClipPlane = [](EntData* e) {
        SurfClass* plane = SURF_CastPlane(e);
        // The same sub-kind test as in clipPlaneByte, so a plane that can be switched here is also
        // one whose flag undo can reach.
        if (plane == nullptr || plane->m_flags.subType != PSURF_PLANE) return;
        SurfStruct& p = plane->Plane();
        // Any nonzero value counts as on and becomes 0. The hot handle is dropped in both
        // directions, so a handle picked before the switch does not stay active after it.
        p.clipOn = p.clipOn != 0 ? 0 : 1;
        p.hotHandle = -1;
        if (p.clipOn != 0) {
            // A plane that starts cutting shows its handles, at a size.
            plane->m_flags.displayFlags |= DISPLAY_ShowPoints;
            if (p.sizeMode == 0) plane->Scale(1);
        }
    };

    MODIFY_Hooks().clipPlaneDrag = [](EntData* e, short phase) -> short {
        SurfClass* plane = SURF_CastPlane(e);
        if (plane == nullptr) return -1;
        // Phase 1 starts the drag and answers the active handle. Any other phase ends it by
        // clearing the hot handle and answers -1, the same value an entity that is no plane gets.
        if (phase == 1) {
            SURF_BeginPlaneDrag();
            return static_cast<short>(plane->ActiveHandle());
        }
        plane->Plane().hotHandle = -1;
        return -1;
    };
}

}  // namespace

// Where a slot is shared, its old answer is saved on the line before the new one is assigned. Keep
// that order when adding a slot: saved afterwards, the fallback would be the new lambda itself.
void SURF_InstallHooks()
{
    // The slots filled in there have no fallback; whatever answer they held before is replaced.
    installPlanes();

    ENT_RegisterKind(ENT_FREEFORM_SURFACE, []() -> EntData* { return new ASurfClass(); });
    SURFU_InstallGridFileType();

    KernelEntityMakers& makers = KERNEL_EntityMakers();
    makers.newSurface = []() -> EntData* { return new ASurfClass(); };

    // The bridge's temporary planar surface over profile curves.
    KERNEL_CurveReaders().planarSurface = [](const std::vector<EntData*>& profile) -> EntData* {
        auto* surface = SURFU_GetNewSurface(ASURF_PROFILE);
        if (surface == nullptr) return nullptr;
        surface->m_flags.subType = ASURF_PROFILE;
        qozList curves;
        for (EntData* e : profile) curves.Add(e);
        // On failure the half-made surface is deleted here, so the caller receives either null or
        // a finished surface that it must dispose of.
        if (!PROF_MakePlanarSurface(&curves, surface, nullptr, 0)) {
            delete surface;
            return nullptr;
        }
        return surface;
    };

    KernelEntityUpcalls& up = KERNEL_EntityUpcalls();
    up.setDisplayMethod = [](EntData* e, short method) {
        if (ASurfClass* s = SURF_Cast(e)) s->DisplayMethod(method);
    };
    up.facetArrays = facetArrays;
    previous.facetTarget = up.facetTarget;
    up.facetTarget = [](EntData* e) -> KernelFacetTarget* {
        if (ASurfClass* s = SURF_Cast(e)) {
            facetTarget.surface = s;
            return &facetTarget;
        }
        return previous.facetTarget != nullptr ? previous.facetTarget(e) : nullptr;
    };
    previous.edgeCurveCount = up.edgeCurveCount;
    up.edgeCurveCount = [](EntData* e) -> long {
        if (ASurfClass* s = SURF_Cast(e)) return s->EdgeCurves()->Count();
        return previous.edgeCurveCount != nullptr ? previous.edgeCurveCount(e) : 0;
    };
    previous.edgeCurveIds = up.edgeCurveIds;
    up.edgeCurveIds = [](EntData* e, long i) -> EdgeCurveIds* {
        if (ASurfClass* s = SURF_Cast(e)) {
            // With 4 edge curves the indices 0 to 3 are good, and 4 or a negative one gives null.
            if (i < 0 || i >= s->EdgeCurves()->Count()) return nullptr;
            // The run-time check makes a list entry that is not a CurveClass answer null. For a
            // curve the result points at the curve's own ids.
            auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves()->Data(i)));
            return curve != nullptr ? &curve->Ids() : nullptr;
        }
        return previous.edgeCurveIds != nullptr ? previous.edgeCurveIds(e, i) : nullptr;
    };

    KernelFeatureFields& fields = KERNEL_FeatureFields();
    fields.surfaceBlock = [](EntData* e) -> KernelSurfaceBlock* {
        ASurfClass* s = SURF_Cast(e);
        return s != nullptr ? &s->Block() : nullptr;
    };
    fields.changeDirection = [](EntData* e) {
        if (ASurfClass* s = SURF_Cast(e)) s->ChangeDirection();
    };
    // A bent surface keeps its bend in its block: the neutral axis in
    // XAxis, the bend direction (the face normal) in YAxis, the radius in
    // R1, the angle in R2 and the mode in S1. A bend to a curve keeps none.
    previous.warpData = fields.warpData;
    fields.warpData = [](EntData* e, KernelWarpData* data) -> bool {
        ASurfClass* s = SURF_Cast(e);
        if (s == nullptr) return previous.warpData != nullptr && previous.warpData(e, data);
        // A refusal for a free-form surface is final; the previous answer is asked only about
        // other entities.
        if (data == nullptr || (s->m_flags.subType != ASURF_BEND && s->m_flags.subType != ASURF_BEND_CURVE))
            return false;
        // A bend to a curve also answers true but leaves the data untouched, so a caller must not
        // take true to mean that the fields were filled.
        if (s->m_flags.subType == ASURF_BEND) {
            const KernelSurfaceBlock& b = s->Block();
            data->xAxis = b.axisX.normal();
            data->yAxis = b.axisY.normal();
            data->radius = b.R1;
            data->angleDegrees = b.R2;
            data->mode = b.S1;
        }
        return true;
    };
    fields.faceIndex = [](EntData* e) -> long {
        ASurfClass* s = SURF_Cast(e);
        return s != nullptr ? s->Block().I2 : -1;
    };
    // Free-form surfaces and plane surfaces (sub-kind 10: a clip plane).
    fields.surfaceSubKind = [](EntData* e) -> short {
        if (SURF_Cast(e) != nullptr || SURF_CastPlane(e) != nullptr) return e->m_flags.subType;
        return 0;
    };
    fields.setSurfaceSubKind = [](EntData* e, short kind) {
        // The kind is cut down to one byte: 0 to 255 survive, while 256 would be stored as 0 and
        // -1 as 255.
        if (SURF_Cast(e) != nullptr || SURF_CastPlane(e) != nullptr)
            e->m_flags.subType = static_cast<unsigned char>(kind);
    };

    FacetDrawHooks& draw = RND_FacetHooks();
    previous.kind = draw.kind;
    draw.kind = [](EntData* e) -> short {
        if (SURF_Cast(e) != nullptr) return kFacetSurface;
        return previous.kind != nullptr ? previous.kind(e) : short(0);
    };
    previous.faceList = draw.faceList;
    draw.faceList = [](EntData* e) -> FaceListClass* {
        // May be null for a surface that has no facets yet, which is why StoreFace and
        // updateFacets test it.
        if (ASurfClass* s = SURF_Cast(e)) return s->Facets();
        return previous.faceList != nullptr ? previous.faceList(e) : nullptr;
    };
    previous.cache = draw.cache;
    draw.cache = [](EntData* e) -> FacetCache* {
        if (ASurfClass* s = SURF_Cast(e)) return &s->Surf().facetCache;
        return previous.cache != nullptr ? previous.cache(e) : nullptr;
    };
    previous.updateFacets = draw.updateFacets;
    draw.updateFacets = [](EntData* e) {
        if (ASurfClass* s = SURF_Cast(e)) {
            // Facets are made only when there are none. A list that already holds faces is kept as
            // it is, so this slot does not pick up a changed shape or resolution.
            if (s->Facets() == nullptr || s->Facets()->NumFaces() == 0) s->CalcFacets();
        } else if (previous.updateFacets != nullptr) {
            previous.updateFacets(e);
        }
    };
    previous.silhouettesStale = draw.silhouettesStale;
    draw.silhouettesStale = [](EntData* e) {
        // Only marks the silhouettes as belonging to no view; nothing is computed here.
        if (ASurfClass* s = SURF_Cast(e)) s->Surf().viewKind = -1;
        else if (previous.silhouettesStale != nullptr) previous.silhouettesStale(e);
    };

    SurfaceAnalysisHooks& analysis = RND_AnalysisHooks();
    previous.analysisData = analysis.analysisData;
    analysis.analysisData = [](EntData* e) -> SurfAnalData* {
        if (ASurfClass* s = SURF_Cast(e)) return &s->Surf().analysis;
        return previous.analysisData != nullptr ? previous.analysisData(e) : nullptr;
    };

    SelectToolHooks& select = ENTSEL_ToolHooks();
    previous.selectCurves = select.displayCurves;
    select.displayCurves = [](EntData* e, short which) -> qozList* {
        // Both 0 and 1 give the edge curves and any other value gives null. The list remains the
        // surface's own.
        if (ASurfClass* s = SURF_Cast(e)) return which == 0 || which == 1 ? s->EdgeCurves() : nullptr;
        return previous.selectCurves != nullptr ? previous.selectCurves(e, which) : nullptr;
    };
    SnapPointsHooks& snap = SNAPPTS_Hooks();
    previous.snapCurves = snap.displayCurves;
    snap.displayCurves = [](EntData* e, std::vector<EntData*>* curves) {
        if (ASurfClass* s = SURF_Cast(e)) {
            if (curves == nullptr) return;
            // Appends without clearing what the caller already has: 4 edge, 6 iso and 2 silhouette
            // curves add 12 pointers, in that order. The curves still belong to the surface.
            for (qozList* list : {s->EdgeCurves(), s->IsoCurves(), s->SilhouetteCurves()})
                for (long i = 0; i < list->Count(); ++i) curves->push_back(static_cast<EntData*>(list->Data(i)));
        } else if (previous.snapCurves != nullptr) {
            previous.snapCurves(e, curves);
        }
    };

    EntHooks& ent = ENT_Hooks();
    previous.calcFacets = ent.calcFacets;
    ent.calcFacets = [](EntData* e) -> bool {
        if (ASurfClass* s = SURF_Cast(e)) return s->CalcFacets() != 0;
        return previous.calcFacets != nullptr && previous.calcFacets(e);
    };
    previous.clearFacetData = ent.clearFacetData;
    ent.clearFacetData = [](EntData* e) {
        if (ASurfClass* s = SURF_Cast(e)) {
            s->FreeFacets();
            GEI_ClearFacetData(e);  // the kernel's kept facets and hidden lines too
        } else if (previous.clearFacetData != nullptr) {
            previous.clearFacetData(e);
        }
    };
    previous.copyClassDisplay = ent.copyClassDisplay;
    ent.copyClassDisplay = [](const EntData* from, EntData* to, bool same) {
        auto* source = const_cast<EntData*>(from);
        // Both ends must be free-form surfaces. A mixed pair goes to the previous answer, while a
        // pair of surfaces with the same flag set is left alone without asking it.
        if (SURF_Cast(source) != nullptr && SURF_Cast(to) != nullptr) {
            if (!same) SURFU_CopyFont(source, to);
        } else if (previous.copyClassDisplay != nullptr) {
            previous.copyClassDisplay(from, to, same);
        }
    };
    previous.hasKernelBody = ent.hasKernelBody;
    ent.hasKernelBody = [](EntData* e) -> bool {
        if (SURF_Cast(e) != nullptr) return GEI_GetEntity(e) != nullptr;
        // Unlike the other fallbacks, an empty previous slot means true here: an entity nobody
        // answers for is taken to have a body.
        return previous.hasKernelBody == nullptr || previous.hasKernelBody(e);
    };
}
