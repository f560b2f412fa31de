// The free-form surface: construction, the sub-kind table, the bit fields,
// planarity, the facet cache and the control net of a plain surface.
#include "entities/surfaces/free_surface.h"

#include <cmath>
#include <new>
#include <typeinfo>

#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/surfaces/surface_hooks.h"
#include "entities/surfaces/surface_regen.h"
#include "input/snap_engine.h"

namespace {

// The sub-kinds: display-name text and whether the kind is a fitted
// polygon surface (its fit tolerance starts at SurfFitTolerance).
constexpr SurfaceKindRow kKinds[] = {
    {10, 3864, false},
    {ASURF_RULED, 4707, false},
    {ASURF_REVOLVE, 3865, false},
    {ASURF_SKIN, 3866, false},
    {ASURF_COVER, 3860, false},
    {ASURF_POLY_RHO_SC, 3892, true},
    {ASURF_POLY_NET, 3895, true},
    {ASURF_POLY_SHSC, 3893, true},
    {ASURF_TUBE, 3867, false},
    {ASURF_SWEEP, 3869, false},
    {ASURF_INSTANCE, 0, false},
    {ASURF_RAIL_SWEEP, 3870, false},
    {ASURF_FIT_REVOLVE, 3873, false},
    {ASURF_BLEND, 3887, false},
    {ASURF_POLY_RHO, 3894, true},
    {ASURF_DRAFT, 3886, false},
    {ASURF_SWEEP_2PTS, 3871, false},
    {ASURF_FACE_COPY_FREE, 3874, false},
    {ASURF_FILLET, 3888, false},
    {ASURF_FIT_SWEEP, 3872, false},
    {ASURF_FIT_TUBE, 3868, false},
    {ASURF_BOOL_UNITE, 3875, false},
    {ASURF_BOOL_SUBTRACT, 3876, false},
    {ASURF_BOOL_INTERSECT, 3877, false},
    {ASURF_PROFILE, 3878, false},
    {ASURF_CRV_PROJECT, 3879, false},
    {ASURF_SURF_ISECT, 3880, false},
    {ASURF_PLANE_ISECT, 3881, false},
    {ASURF_CRV_ISECT, 3882, false},
    {ASURF_TRIM, 3883, false},
    {ASURF_POLY_TANGENT, 3891, false},
    {ASURF_FACE_COPY, 3859, false},
    {ASURF_DEFORM, 3863, false},
    {ASURF_POLY_EDGE_TANGENT, 3890, false},
    {ASURF_IMPRINT, 4380, false},
    {ASURF_HOLDLINE, 0, false},
    {ASURF_MATCH, 3889, false},
    {ASURF_TANGENT_COONS, 4384, false},
    {ASURF_CAP, 4384, false},
    {ASURF_POLY_FLAT, 4458, true},
    {ASURF_JOIN, 38, false},
    {ASURF_BRANCHED, 0, false},
    {ASURF_BEND, 0, false},
    {ASURF_BEND_CURVE, 0, false},
    {ASURF_CLIP_SECTION, 0, false},
    {ASURF_OFFSET, 3858, false},
    {ASURF_PLAIN, 3884, false},
    {227, 3885, false},
    {250, 3862, false},
    {ASURF_NET, 3861, false},
};

// For unit normals this is the cosine of about 2.6 degrees, so IsPlanar accepts a face whose
// sampled normals lean less than that from its centre normal.
constexpr double kPlanarDot = 0.999;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Deletes the curves through EntData's virtual destructor and then resets the list, so that no
// pointer to a deleted curve stays behind. The list object itself survives and can be filled
// again; a null list is accepted.
void clearCurves(qozList* list)
{
    if (list == nullptr) return;
    for (long i = 0; i < list->Count(); ++i) delete static_cast<EntData*>(list->Data(i));
    list->Reset();
}

}  // namespace

// A linear search that hands out a pointer into the constant table: it stays valid for the whole
// run and is not the caller's to free. Callers have to allow for null, as SURFU_GetNewSurface
// does.
const SurfaceKindRow* SURF_KindRow(short kind)
{
    for (const SurfaceKindRow& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

ASurfClass* SURF_Cast(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.type != ENT_FREEFORM_SURFACE) return nullptr;
    // The exact type is one comparison; a cast through the hierarchy only
    // for anything else that calls itself a surface.
    if (typeid(*entity) == typeid(ASurfClass)) return static_cast<ASurfClass*>(entity);
    // Gives null when the type flag says surface but the object is of an unrelated class, so a
    // caller's null test covers that case too.
    return dynamic_cast<ASurfClass*>(entity);
}

void ClearIsoList(qozList* list) { clearCurves(list); }
void ClearSilList(qozList* list) { clearCurves(list); }
void ClearEdgeList(qozList* list) { clearCurves(list); }

ASurfClass::ASurfClass()
{
    m_flags.type = ENT_FREEFORM_SURFACE;
    m_surf.isoCurves = std::make_unique<qozList>();
    m_surf.edgeCurves = std::make_unique<qozList>();
    m_surf.silhouetteCurves = std::make_unique<qozList>();
    KernelSurfaceBlock& b = m_surf.block;
    b.I1 = 0;
    b.I2 = -1;
    // The fit tolerance of the kinds that are not fitted polygons; SURFU_GetNewSurface sets it
    // again once the kind is known.
    b.R7 = 1e-6;
    // The reference axes are the construction plane's at construction.
    if (cp != nullptr) {
        b.axisX = cp->CurXAxis();
        b.axisY = cp->CurYAxis();
    } else {
        b.axisX = Pt3D(1, 0, 0);
        b.axisY = Pt3D(0, 1, 0);
    }
    if (prefs != nullptr && prefs->displayGroup != nullptr) {
        const qozDisplayPrefsGroup& d = *prefs->displayGroup;
        // The preferences are looked up under the sub-kind the entity part starts with, because
        // the caller sets the real one after construction.
        b.S3 = d.GetETypeIsoU(ENT_FREEFORM_SURFACE, m_flags.subType);
        b.S4 = d.GetETypeIsoV(ENT_FREEFORM_SURFACE, m_flags.subType);
        m_surf.displayMethod = d.GetETypeSilhouette(ENT_FREEFORM_SURFACE, m_flags.subType);
        m_flags.resolution = d.GetETypeResolution(ENT_FREEFORM_SURFACE, m_flags.subType);
        m_transparent = d.GetTransparentByDefault(ENT_FREEFORM_SURFACE) ? 1 : 0;
    } else {
        b.S3 = b.S4 = 0;
        m_surf.displayMethod = 2;
        m_flags.resolution = 2;
        m_transparent = 0;
    }
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
}

// The curves are deleted by hand while their lists still exist; the unique pointers then free the
// emptied lists after this body. GEI_Delete comes last, when the facets and display data hanging
// on the surface are gone.
ASurfClass::~ASurfClass()
{
    ClearIsoList(m_surf.isoCurves.get());
    ClearSilList(m_surf.silhouetteCurves.get());
    ClearEdgeList(m_surf.edgeCurves.get());
    FreeFacets();
    GEI_Delete(this);
}

// The stored byte holds two things: 2 is method 2 with ordinary facets, 102 is method 2 with
// precise facets. Both read as 2 here.
short ASurfClass::DisplayMethod() const
{
    return m_surf.displayMethod >= kPreciseFacetsMarker ? m_surf.displayMethod - kPreciseFacetsMarker
                                                        : m_surf.displayMethod;
}

// The marker is read before the byte is overwritten and then added back: setting method 1 on a
// stored 102 gives 101. The method has to be below 100, or the sum would read as precise by
// itself.
void ASurfClass::DisplayMethod(short method)
{
    const bool precise = UsePreciseFacets();
    m_surf.displayMethod = static_cast<unsigned char>(method + (precise ? kPreciseFacetsMarker : 0));
}

void ASurfClass::UsePreciseFacets(short on)
{
    // Without this exit a second switch-on would add the marker twice: 102 would become 202, which
    // reads back as method 102.
    if ((on != 0) == UsePreciseFacets()) return;
    if (on) m_surf.displayMethod = static_cast<unsigned char>(m_surf.displayMethod + kPreciseFacetsMarker);
    else m_surf.displayMethod = static_cast<unsigned char>(m_surf.displayMethod - kPreciseFacetsMarker);
}

namespace {
bool maskQuery(int16_t bits, short mask, short all)
{
    const int16_t hit = static_cast<int16_t>(bits & mask);
    // With bits 2 and mask 6, the any form is true and the all form false, since only one of the
    // two mask bits is set. An empty mask is true for all and false for any.
    return all ? hit == mask : hit != 0;
}
// A place outside 0 to 15 reads as a clear bit, and posSet ignores it. Place 15 is the sign bit;
// it works as well because the test is made on the value widened to int.
bool posQuery(int16_t bits, short pos) { return pos >= 0 && pos < 16 && (bits & (1 << pos)) != 0; }
void posSet(int16_t& bits, short pos, short on)
{
    if (pos < 0 || pos >= 16) return;
    if (on) bits = static_cast<int16_t>(bits | (1 << pos));
    else bits = static_cast<int16_t>(bits & ~(1 << pos));
}
}  // namespace

bool ASurfClass::QryS1BitMask(short mask, short all) const { return maskQuery(m_surf.block.S1, mask, all); }
bool ASurfClass::QryS2BitMask(short mask, short all) const { return maskQuery(m_surf.block.S2, mask, all); }
bool ASurfClass::QryS1BitPos(short pos) const { return posQuery(m_surf.block.S1, pos); }
bool ASurfClass::QryS2BitPos(short pos) const { return posQuery(m_surf.block.S2, pos); }
void ASurfClass::SetS1BitPos(short pos, short on) { posSet(m_surf.block.S1, pos, on); }
void ASurfClass::SetS2BitPos(short pos, short on) { posSet(m_surf.block.S2, pos, on); }

// A face of type 1 is planar at once and one of type 5 is sampled; every other type is not planar.
// Only directions are compared, so a normal turned right over (dot product -1) also fails the
// test.
short ASurfClass::IsPlanar()
{
    Pt3D point, direction;
    double r1 = 0, r2 = 0;
    const short type = GEI_GetFaceType(this, -1, &point, &direction, &r1, &r2, nullptr);
    if (type == 1) return 1;
    if (type != 5) return 0;
    Pt3D centre, centreNormal;
    if (!GEI_SurfaceEvalPtNormal(this, 0.5, 0.5, &centre, &centreNormal, 1)) return 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            // Dividing by 9 makes the ten steps run from 0 to 1 inclusive, so the borders and
            // corners of the parameter range are sampled. The first failed evaluation or leaning
            // normal ends the search with 0.
            Pt3D p, n;
            if (!GEI_SurfaceEvalPtNormal(this, i / 9.0, j / 9.0, &p, &n, 1)) return 0;
            if (dot(n, centreNormal) < kPlanarDot) return 0;
        }
    return 1;
}

short ASurfClass::IsTrimmed() { return GEI_IsTrimmed(this, nullptr); }

// Finds the parameters of the closest point, then evaluates the surface there for the point and
// normal handed out. The outputs are written only after both steps succeed, so on 0 the caller's
// variables are unchanged; each may be null.
short ASurfClass::ProjectPt(Pt3D p, double* u, double* v, Pt3D* onSurface, Pt3D* normal)
{
    Pt3D closest;
    double pu = 0, pv = 0;
    long id = -1;
    if (!GEI_FindClosestPoint(this, p, &closest, &pu, &pv, &id)) return 0;
    Pt3D point, n;
    if (!GEI_SurfaceEvalPtNormal(this, pu, pv, &point, &n, 0)) return 0;
    if (u) *u = pu;
    if (v) *v = pv;
    if (onSurface) *onSurface = point;
    if (normal) *normal = n;
    return 1;
}

// Adds up the faces once and answers from the stored sums until a change clears m_countsValid.
// Every method that alters vertices or facets must clear that flag, or old totals would be handed
// out.
void ASurfClass::FacetTotals(long* vertices, long* facets)
{
    if (!m_countsValid) {
        m_countedVertices = m_countedFacets = 0;
        // The list can be null after MoveFacetLists has taken it away; the totals are then 0 and
        // 0.
        if (const FaceListClass* list = m_surf.faceList.get())
            for (long i = 0; i < list->NumFaces(); ++i) {
                m_countedVertices += list->NumVertsIndex(i);
                m_countedFacets += list->NumFacetsIndex(i);
            }
        m_countsValid = true;
    }
    if (vertices) *vertices = m_countedVertices;
    if (facets) *facets = m_countedFacets;
}

// Drops everything derived from the body's facets: analysis data, render arrays, render primitive,
// face list contents and the shaded drawing's cache. The pointers are nulled, so a second call is
// harmless, and the face list object is kept for refilling.
void ASurfClass::FreeFacets()
{
    m_countsValid = false;
    m_surf.analysis.cleanUp();
    if (m_surf.renderVerts) SafeFree(static_cast<long*>(m_surf.renderVerts));
    if (m_surf.renderNorms) SafeFree(static_cast<long*>(m_surf.renderNorms));
    m_surf.renderVerts = m_surf.renderNorms = nullptr;
    m_surf.renderCount = 0;
    if (m_surf.renderPrim != nullptr) {
        if (ENT_Hooks().destroyRenderPrimitive != nullptr) ENT_Hooks().destroyRenderPrimitive(m_surf.renderPrim);
        m_surf.renderPrim = nullptr;
    }
    if (m_surf.faceList) m_surf.faceList->DeleteAll();
    m_surf.facetCache.Clear();
    // Marks the facets as to be made, so the next CalcFacets meshes again. This also replaces a
    // special state 2 or 3.
    m_surf.facetState = 1;
}

short ASurfClass::CalcFacets()
{
    // Valid facets are left alone and the answer is 0, so 0 does not by itself mean that faceting
    // failed. State 0 with an empty list still goes on to mesh.
    if (m_surf.facetState == 0 && m_surf.faceList && m_surf.faceList->NumFaces() > 0) return 0;
    // Starting values for the mesher, which the hook may replace. States 2 and 3 are applied after
    // the hook so that their settings win over its values.
    double values[5] = {0, 0, 20, 0, 0};
    short precise = UsePreciseFacets() ? 1 : 0;
    if (SURF_Hooks().getValues != nullptr) SURF_Hooks().getValues(this, values, &precise);
    if (m_surf.facetState == 2) values[1] = -1.0;
    if (m_surf.facetState == 3) {
        values[4] = 1.0;
        precise = 1;
    }
    long nodes = 0;
    const long result = GEI_EntityMesh(this, values, 0, precise, &nodes);
    // The shaded cache was built from the earlier facets, so it goes whatever the mesher answered.
    m_surf.facetCache.Clear();
    if (result == 0) {
        FreeFacets();
        m_surf.facetState = 1;
        return 0;
    }
    m_surf.facetState = 0;
    return result > 0 ? 1 : 0;
}

// Prepares one face's storage and drops what was derived from the old facets. It leaves facetCache
// and facetState as they are; CalcFacets settles both after meshing.
short ASurfClass::ReallocSurf(long faceId, long nVerts, long nFacets, long nNormals)
{
    m_countsValid = false;
    m_surf.analysis.cleanUp();
    if (m_surf.renderVerts) SafeFree(static_cast<long*>(m_surf.renderVerts));
    if (m_surf.renderNorms) SafeFree(static_cast<long*>(m_surf.renderNorms));
    m_surf.renderVerts = m_surf.renderNorms = nullptr;
    m_surf.renderCount = 0;
    if (!m_surf.faceList) m_surf.faceList = std::make_unique<FaceListClass>();
    // The order changes here: this method takes vertices, facets, normals, while Init takes
    // vertices, normals, facets.
    m_surf.faceList->Init(faceId, nVerts, nNormals, nFacets);
    return 1;
}

long ASurfClass::AddVertex(long faceId, double x, double y, double z, long* index)
{
    m_countsValid = false;
    const long i = m_surf.faceList ? m_surf.faceList->AddVertex(faceId, x, y, z) : 0;
    if (index) *index = i;
    return i;
}

// The index is 0 when there is no face list or no point; `index` receives the same value as is
// returned.
long ASurfClass::AddVertex(long faceId, const DPt3D* p, long* index)
{
    m_countsValid = false;
    const long i = m_surf.faceList && p ? m_surf.faceList->AddVertex(faceId, p) : 0;
    if (index) *index = i;
    return i;
}

long ASurfClass::AddNormal(long faceId, const Pt3D& n, long* index)
{
    // The facet arrays hold the narrower point type, so the normal is converted first and the
    // other overload does the work.
    const DPt3D narrow(n);
    return AddNormal(faceId, &narrow, index);
}

long ASurfClass::AddNormal(long faceId, const DPt3D* n, long* index)
{
    // The stored totals cover vertices and facets but not normals, so m_countsValid may stay as it
    // is.
    const long i = m_surf.faceList && n ? m_surf.faceList->AddNormal(faceId, n) : 0;
    if (index) *index = i;
    return i;
}

void ASurfClass::AddFacet(long faceId, long v0, long v1, long v2, long v3, long n0, long n1, long n2, long n3)
{
    m_countsValid = false;
    if (m_surf.faceList) m_surf.faceList->AddFacet(faceId, v0, v1, v2, v3, n0, n1, n2, n3);
}

// Hands the whole list over without copying, and this surface's former list is destroyed. The
// source is left with a null list, not an empty one, which is why the other facet methods test the
// pointer; its ReallocSurf makes a new one. Both shaded caches go because neither matches its list
// any more.
short ASurfClass::MoveFacetLists(ASurfClass* from)
{
    m_countsValid = false;
    if (from == nullptr || !from->m_surf.faceList) return 0;
    m_surf.faceList = std::move(from->m_surf.faceList);
    from->m_countsValid = false;
    m_surf.facetCache.Clear();
    from->m_surf.facetCache.Clear();
    return 1;
}

// Returns a new object that the caller must delete: a deep or empty list of its own, not the one
// Facets() gives access to. Without facets to copy it is an empty list, not null.
FaceListClass* ASurfClass::GetFaceList()
{
    if (!m_surf.faceList) return new FaceListClass();
    return new FaceListClass(*m_surf.faceList);
}

short ASurfClass::Copy(EntData* source)
{
    GEI_CopyEntity(source, this, 0);
    return 1;
}

short ASurfClass::CalcControlPoints()
{
    // The net is made once; a further call finds it and gives 0, as for any kind but the plain
    // surface.
    if (m_flags.subType != ASURF_PLAIN || m_surf.controlNet) return 0;
    auto net = std::make_unique<NurbSurfClass>();
    if (!GEI_SurfToArray(this, net.get(), nullptr) || net->controlPoints == nullptr) return 0;
    const long count = static_cast<long>(net->uCount) * net->vCount;
    // The net's points become the entity's definition points, uCount times vCount of them (4 by 5
    // gives 20). MoveControlPoint later reads them back in the same order.
    AssignPts(net->controlPoints, count);
    m_surf.controlNet = std::move(net);
    if (SmartCursor != nullptr) SCData::UpdateEntity(this);
    return 1;
}

// Both arguments are unused: the whole net is refilled from the definition points, so the caller
// has to move those first. The loop stops at the shorter of the two counts.
short ASurfClass::MoveControlPoint(long, Pt3D)
{
    if (m_flags.subType != ASURF_PLAIN || !m_surf.controlNet) return 0;
    NurbSurfClass& net = *m_surf.controlNet;
    const long count = static_cast<long>(net.uCount) * net.vCount;
    for (long i = 0; i < count && i < GetNumDefPts(); ++i) net.controlPoints[i] = GetPts(i);
    GEI_SetSurfControlPoints(this, &net);
    // The body has a new shape, so the display data and facets made from the old one must be made
    // again.
    m_surf.displayState = 0;
    FreeFacets();
    return 1;
}

namespace {
long gSurfaceRegens = 0;
}  // namespace

long SURF_RegenCount() { return gSurfaceRegens; }

short ASurfClass::Regen()
{
    // Counted before any exit, so calls that return early or fail are in the total too.
    ++gSurfaceRegens;
    EntInterfaceState& state = ENT_State();
    if (!state.linkRegenEnabled) return 1;
    // The owner kind is replaced while the parents and the body are rebuilt, and every exit after
    // this point has to put it back.
    const unsigned char owner = m_flags.ownerKind;
    m_flags.ownerKind = 1;
    m_surf.displayState = 2;
    if (!LINK_RegenUpdateParents(this)) {
        // A parent failed: the surface stays as it is, undrawn.
        state.linkBatchState = 0;
        m_flags.ownerKind = owner;
        return 0;
    }
    const short result = SURFU_RegenerateKind(this);
    if (result) {
        // From here the new body is in place, so everything computed from the old one goes:
        // facets, the three curve lists and the index of edges by face, which refers to places in
        // the edge list.
        m_surf.kernelState = 0;
        m_surf.bodyPending = false;
        FreeFacets();
        ClearIsoList(m_surf.isoCurves.get());
        ClearSilList(m_surf.silhouetteCurves.get());
        ClearEdgeList(m_surf.edgeCurves.get());
        EdgeCurvesChanged();
        LINK_SetRegenDue(0, this);
        // Cleared after the dependants have been marked, so the surface itself ends up not due.
        m_flags.regenDue = 0;
        m_surf.displayState = 0;
        // The direction survives the rebuild: every new body is turned.
        if (m_surf.block.reversed && GEI_GetEntity(this) != nullptr) GEI_ReverseQOZ(this);
    } else {
        m_flags.regenDue = 0;
        // A failed rebuild keeps the earlier facets and curves; the failure is recorded here, not
        // by leaving the surface due.
        m_surf.kernelState = 3;
    }
    m_flags.ownerKind = owner;
    return result;
}

ASurfClass* SURFU_GetNewSurface(short kind)
{
    auto* surface = new (std::nothrow) ASurfClass();
    if (surface == nullptr) return nullptr;
    const SurfaceKindRow* row = SURF_KindRow(kind);
    // A kind missing from the table counts as not fitted. The tolerance is read at this moment, so
    // a later change of SurfFitTolerance does not reach surfaces already made.
    surface->Block().R7 = row != nullptr && row->polygonFit ? SurfFitTolerance : 1e-6;
    return surface;
}

short SURFU_MakeSurfaces(EntData* from, qozList* bodies, qozList* out)
{
    if (bodies == nullptr) return 0;
    for (long i = 0; i < bodies->Count(); ++i) {
        ASurfClass* surface = SURFU_GetNewSurface(ASURF_PLAIN);
        // Surfaces made for earlier bodies stay in the document and in `out` when this stops part
        // way.
        if (surface == nullptr) return 0;
        surface->m_flags.SetSubType(ASURF_PLAIN);
        surface->Block().I2 = static_cast<int32_t>(i);
        GEI_AssignBody(surface, static_cast<BODY*>(bodies->Data(i)), 0);
        // Has to come before Regen: the reversed flag copied here is what makes Regen turn the new
        // body.
        if (from != nullptr) SURFU_CopyFont(from, surface);
        if (thelist != nullptr) thelist->Insert(surface);
        surface->Regen();
        if (out != nullptr) out->Add(surface);
    }
    return 1;
}

void SURFU_CopyFont(EntData* from, EntData* to)
{
    ASurfClass* a = SURF_Cast(from);
    ASurfClass* b = SURF_Cast(to);
    if (a == nullptr || b == nullptr) return;
    // The raw byte is copied, not DisplayMethod(), so the precise-facets marker goes along with
    // the method.
    b->Surf().displayMethod = a->Surf().displayMethod;
    b->m_flags.resolution = a->m_flags.resolution;
    b->m_flags.pen = a->m_flags.pen;
    b->SetLayerId(a->LayerId());
    // Only the flag is copied; the target's body is not turned until its next successful Regen.
    b->Block().reversed = a->Block().reversed;
    b->Block().S3 = a->Block().S3;
    b->Block().S4 = a->Block().S4;
}
