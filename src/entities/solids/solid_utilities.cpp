// Utilities of solids: faceting tolerances, faceting, body queries, drawing
// by id, part data and the samples' frames.
#include "entities/solids/solid_utilities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/pt3d.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "entities/core/instances.h"
#include "entities/core/pen.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/mesh.h"
#include "kernel/kernel.h"

namespace {

// Holds the working half of the solid helpers: most calls check their pointers, pass the body work
// to the GEI_ kernel functions and turn the answer into 0 or 1. Faceting first reduces an entity
// to a resolution row and a precise flag, and the precise test is shared by the tolerance query
// and the facet calls. Part data and new features go through the history container, which is
// looked up or made with SOLIDU_GetHistoryContainer. Feature pattern samples carry a frame in
// their definition points: SOLIDU_MakeSample writes it, and SOLIDU_SampleFrame reads it back
// through chains of instances.
constexpr unsigned char kSketch = 237;

// The tolerances by resolution level: aspect ratio, surface tolerance,
// normal tolerance (degrees) and the divisor of the diagonal that gives the
// maximum edge length (0: no limit).
struct ToleranceRow {
    double aspect, surface, normal, edgeDivisor;
};
constexpr ToleranceRow kTolerances[6] = {
    {0, 0, 20.0, 0}, {0, 0, 20.0, 0}, {0, 0, 16.0, 0}, {0, 0, 12.0, 0}, {6.0, 0, 5.0, 45.0}, {7.0, 0, 7.0, 10.0},
};

// Only the modelling builds after this one limit edge lengths without
// precise facets.
constexpr double kEdgeLengthBuild = 45;

// A hook that is not set counts as having associative history; only a hook that answers false
// turns it off.
bool hasAssoc() { return ENT_Hooks().hasAssoc == nullptr || ENT_Hooks().hasAssoc(); }

// A facet target supplied by the kernel upcall decides alone, even when it says no. The solid's
// own display method, precise from 100 up, counts only when there is no target.
bool asksPrecise(EntData* e)
{
    if (e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_FREEFORM_SURFACE) return false;
    auto target = KERNEL_EntityUpcalls().facetTarget;
    KernelFacetTarget* t = target != nullptr ? target(e) : nullptr;
    if (t != nullptr) return t->UsePreciseFacets();
    const SolidClass* s = SOLID_Cast(e);
    return s != nullptr && s->data.displayMethod >= 100;
}

}  // namespace

// A null entity still answers 1, with the defaults 0, 0, 20, 0, 0 and no precise facets. Either
// output may be null.
short SOLIDU_GetValues(EntData* entity, double* tolerances, short* precise)
{
    double t[5] = {0, 0, 20.0, 0, 0};
    short isPrecise = 0;
    if (entity != nullptr) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        // Cached extents are used when the entity has them; otherwise the box is worked out on the
        // spot. Only its diagonal is needed below.
        if (const EntExtents* cached = entity->Extents()) {
            lo = cached->modelMin;
            hi = cached->modelMax;
        } else {
            entity->GetExtents(2, &lo, &hi);
        }
        const double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
        const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Levels above 5 share the last row, which keeps the index inside the six-row table.
        const unsigned char level = entity->m_flags.resolution <= 5 ? entity->m_flags.resolution : 5;
        const ToleranceRow& row = kTolerances[level];
        t[0] = row.aspect;
        t[1] = row.surface;
        t[2] = row.normal;
        // With a diagonal of 90, level 4 gives 90 / 45 = 2 and level 5 gives 90 / 10 = 9. Rows
        // with divisor 0 skip the division and leave the length unlimited.
        t[3] = row.edgeDivisor > 0 ? diagonal / row.edgeDivisor : 0;
        isPrecise = asksPrecise(entity) ? 1 : 0;
        // Above build 45 the limit just computed survives only for precise facets. At 45 or below
        // it stands either way.
        if (ModelingVersion > kEdgeLengthBuild && isPrecise == 0) t[3] = 0;
    }
    if (tolerances != nullptr)
        for (int i = 0; i < 5; ++i) tolerances[i] = t[i];
    if (precise != nullptr) *precise = isPrecise;
    return 1;
}

// The count is cleared before any test, so a refused call leaves 0 in it. The entity must already
// have a kernel body. A nonzero `precise` forces precise facets, but passing 0 does not switch
// them off for an entity that asks for them itself.
short SOLIDU_CalcFacets(EntData* entity, double* tolerances, short mode, long& count, short precise)
{
    count = 0;
    if (entity == nullptr || GEI_GetEntity(entity) == nullptr) return 0;
    const short fine = precise || asksPrecise(entity) ? 1 : 0;
    return GEI_EntityMesh(entity, tolerances, mode, fine, &count) != 0 ? 1 : 0;
}

short SOLIDU_CalcFacets(EntData* entity, double* tolerances, short mode, short precise)
{
    long count = 0;
    return SOLIDU_CalcFacets(entity, tolerances, mode, count, precise);
}

short SOLIDU_MeshToSolid(EntData* mesh, SolidClass** solid)
{
    if (solid == nullptr) return 0;
    // Only a null `solid` makes nothing. With a null mesh the caller still receives a new solid,
    // although the answer is 0.
    auto* made = new SolidClass();
    made->m_flags.SetSubType(16);
    *solid = made;
    if (mesh == nullptr || GEI_FacetToBody(mesh, made) == 0) return 0;
    return made->Regen();
}

short SolidToFacets(EntData* entity, EntData** mesh)
{
    // Cleared before the checks, so each failure return below leaves the caller with a null mesh.
    if (mesh != nullptr) *mesh = nullptr;
    if (entity == nullptr || mesh == nullptr) return 0;
    if (entity->m_flags.type != ENT_SOLID && entity->m_flags.type != ENT_FREEFORM_SURFACE) return 0;
    FaceListClass* list = entity->GetFaceList();
    if (list == nullptr) return 0;
    // A free-form surface answers a copy of its list, which is ours to free;
    // a solid answers the list it keeps.
    const std::unique_ptr<FaceListClass> copy(entity->m_flags.type == ENT_FREEFORM_SURFACE ? list : nullptr);
    long vertexCount = 0, facetCount = 0, normalCount = 0;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    FacetStruct* facets = nullptr;
    // These pointers are borrowed from the list. For a free-form surface they are valid only until
    // `copy` frees it on return, so the mesh needs its own arrays.
    list->GetFacetPtr(&vertexCount, &facetCount, &normalCount, &vertices, &normals, &facets);
    // Vertices and facets are required; normals are optional, and a list without them still gives
    // a mesh.
    if (facetCount <= 0 || facets == nullptr || vertexCount <= 0 || vertices == nullptr) return 0;
    // Held by a smart pointer so that a failed array request below frees the partly built mesh.
    // Ownership passes to the caller only at the release.
    auto made = std::make_unique<MeshClass>();
    if (!made->AssignVertex(nullptr, vertexCount)) return 0;
    if (normalCount > 0 && normals != nullptr && !made->AssignNormals(nullptr, normalCount)) return 0;
    if (!made->AssignFacets(facets, facetCount)) return 0;
    // Vertices and normals were assigned with a null source, which only made room for them. Their
    // values are filled in here, after the array requests have succeeded.
    std::copy(vertices, vertices + vertexCount, made->Vertices());
    if (normalCount > 0 && normals != nullptr) std::copy(normals, normals + normalCount, made->Normals());
    *mesh = made.release();
    return 1;
}

short SOLIDU_FindClosestPoint(SolidClass* solid, Pt3D point, Pt3D* closest, double* u, double* v, long* faceId)
{
    if (solid == nullptr) return 0;
    return GEI_FindClosestPoint(solid, point, closest, u, v, faceId) != 0 ? 1 : 0;
}

short SOLIDU_ClosedVolume(const EntData* entity, double* volume)
{
    return entity != nullptr && GEI_ClosedVolume(entity, volume) != 0 ? 1 : 0;
}

void SOLIDU_DisplayId(EntData* entity, long id)
{
    if (entity != nullptr) GEI_DrawEntityId(id, entity, 1);
}

short SOLIDU_DisplayEntity(EntData* entity)
{
    // The flag is set even when the entity is null, but is skipped before the globals exist.
    if (globals != nullptr) ENT_State().lineDrawnFlag = 1;
    if (entity != nullptr) GEI_DisplayEntity(entity);
    return 1;
}

void SOLIDU_CopyFont(SolidClass* from, SolidClass* to)
{
    if (from != nullptr && to != nullptr) ENTU_CopyLayerFonts(from, to);
}

// The return value is 0 on every path, so it does not tell whether anything was copied. The bits
// combine: 5 copies the part name and the density.
short SOLIDU_CopyPartData(const EntData* from, EntData* to, unsigned bits)
{
    if (!hasAssoc() || from == nullptr || to == nullptr) return 0;
    // The source is looked up without making a container and is checked before the target, so a
    // call with nothing to copy from does not make a container for the target.
    SolidClass* source = SOLIDU_GetHistoryContainer(const_cast<EntData*>(from), 0);
    if (source == nullptr || source->SubType() == kSketch) return 0;
    SolidClass* target = SOLIDU_GetHistoryContainer(to, 1);
    if (target == nullptr || target->SubType() == kSketch) return 0;
    if ((bits & 8) != 0 && ENT_Hooks().copyRenderProps != nullptr)
        ENT_Hooks().copyRenderProps(const_cast<EntData*>(from), to);
    if ((bits & 1) != 0) {
        char name[256] = "";
        source->GetName(name, sizeof name);
        // The container's name only decides whether to copy; the text comes from the part name of
        // `from`. An unnamed source container leaves the target's part name as it was.
        if (name[0] != 0) {
            char part[256] = "";
            const_cast<EntData*>(from)->GetPartName(part, sizeof part);
            to->SetPartName(part);
        }
    }
    if ((bits & 2) != 0) target->SetMaterialId(source->GetMaterialId());
    if ((bits & 4) != 0) target->SetDensity(source->GetDensity());
    return 0;
}

// The container step needs both a feature and a parent that is a solid. Layer, pen and the rest
// need only a parent that is not null.
short SOLIDU_PushDownLinksFonts(EntData* parent, SolidClass* feature, bool featureRebuilt)
{
    if (feature == nullptr) return 1;
    if (SOLID_Cast(parent) != nullptr) {
        // The container's body is a whole copy of the last one: made once.
        SolidClass* container = SOLIDU_GetHistoryContainer(feature, 0);
        // Remembered before the container is made, because the two cases have different rebuild
        // rules.
        const bool made = container == nullptr;
        if (made) container = SOLIDU_GetHistoryContainer(feature, 1);
        if (container != nullptr) {
            // A container made just now is rebuilt only if it came out without a body. One that
            // already existed is rebuilt unless the caller says the feature was just rebuilt,
            // which avoids doing the same work twice.
            if (made ? GEI_GetEntity(container) == nullptr : !featureRebuilt) SOLID_RegenHistorySolid(container);
            LINK_SetRegenDue(0, container);
        }
    }
    if (parent == nullptr) return 1;
    ENTU_CopyLayerFonts(parent, feature);
    if (!hasAssoc()) {
        if (ENT_Hooks().copyRenderProps != nullptr) ENT_Hooks().copyRenderProps(parent, feature);
        ENTU_CopyDecals(parent, feature);
    }
    return 1;
}

namespace {

constexpr unsigned char kSample = 248, kContainer = 53;
// The centre and the ends of the three axes.
constexpr long kSampleFramePoints = 4;

} // namespace

// For centre (1, 2, 3) and radius 2 the points become (1, 2, 3), (3, 2, 3), (1, 4, 3) and (1, 2,
// 5). The radius must stay in value 0, since ownFrame divides by it to get unit axes.
void SOLIDU_MakeSample(SolidClass* sphere)
{
    if (sphere == nullptr) return;
    sphere->m_flags.SetSubType(kSample);
    // Centre and radius are taken before AssignPts replaces the definition points.
    const Pt3D c = sphere->GetNumDefPts() > 0 ? sphere->GetPts(0) : Pt3D();
    const double r = sphere->data.values[0];
    const Pt3D frame[kSampleFramePoints] = {c, c + Pt3D(r, 0, 0), c + Pt3D(0, r, 0), c + Pt3D(0, 0, r)};
    sphere->AssignPts(frame, kSampleFramePoints);
}

namespace {

// The frame a sample keeps in its own definition points.
bool ownFrame(const EntData* sample, Pt3D* origin, Pt3D axes[3])
{
    const SolidClass* s = SOLID_Cast(const_cast<EntData*>(sample));
    // Both the sub-type and the exact point count must match. A sample without its four points is
    // left to the instance search in SOLIDU_SampleFrame.
    if (s == nullptr || s->m_flags.subType != kSample || s->GetNumDefPts() != kSampleFramePoints) return false;
    const double r = s->data.values[0];
    // Written as a negated comparison so that NaN is refused along with zero and negative radii;
    // the radius is the divisor below.
    if (!(r > 0) || !std::isfinite(r)) return false;
    const Pt3D c = s->GetPts(0);
    *origin = c;
    for (int i = 0; i < 3; ++i) {
        // Dividing by the stored radius keeps any scaling visible: with radius 2 and an end point
        // 4 from the centre, the axis has length 2.
        const Pt3D d = s->GetPts(i + 1) - c;
        axes[i] = Pt3D(d.x / r, d.y / r, d.z / r);
    }
    return true;
}

// How many instances of instances are followed back to a sample.
constexpr int kInstanceDepth = 16;

} // namespace

// Walks from the entity back to the sample that holds real points, collecting one transform per
// step, then carries that frame forward again. The outputs are written only once such a sample is
// found, so on false they are untouched.
bool SOLIDU_SampleFrame(EntData* sample, Pt3D* origin, Pt3D axes[3])
{
    if (origin == nullptr || axes == nullptr) return false;
    // A copy the copying made as an instance keeps no points: it stands
    // where its transforms take the frame of its source (a sample's history
    // container stands for the sample), and its source may be such a copy.
    std::vector<Matrix4> transforms;
    EntData* e = sample;
    // The depth limit also ends a chain of sources that leads back to itself.
    for (int depth = 0; e != nullptr && depth < kInstanceDepth; ++depth) {
        if (SOLID_Cast(e) == nullptr || e->m_flags.subType != kSample) return false;
        if (ownFrame(e, origin, axes)) {
            // The last transform collected belongs to the copy nearest the source, so it is
            // applied first. If A is an instance of B and B of C, the frame of C goes through B's
            // matrix and then A's.
            for (auto m = transforms.rbegin(); m != transforms.rend(); ++m) {
                const Pt3D o = *origin * *m;
                // An axis is a direction, so its tip is transformed and the moved origin
                // subtracted, which cancels any translation. With origin x = 1, axis x = 1 and a
                // move of 5, the tip lands at 7, the origin at 6, and the axis stays 1. The old
                // origin is needed for all three axes, so it is replaced only afterwards.
                for (int i = 0; i < 3; ++i) axes[i] = (*origin + axes[i]) * *m - o;
                *origin = o;
            }
            return true;
        }
        Matrix4 m;
        EntData* source = nullptr;
        INST_GetXFormType(e, &m, &source);
        // No source means the entity is not an instance, so there is no frame to follow.
        if (source == nullptr) return false;
        transforms.push_back(m);
        // A container is replaced by the last solid of its history, reached from its first history
        // link. The next pass then checks that solid's sub-type like any other.
        if (source->m_flags.subType == kContainer) {
            EntData* first = nullptr;
            if (LINK_GetPLink(source->Links(), LINK_SOLID_HISTORY, 1, &first) == 0) return false;
            source = SOLIDU_GetLastHistory(first, 0, 1, 0);
        }
        e = source;
    }
    return false;
}
