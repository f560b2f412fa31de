// The shared pick tests of the entities.
#include "input/entity_pick_tests.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/assertion.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/safe_memory.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/select_records.h"
#include "input/selection.h"
#include "input/snap_engine.h"

namespace {

// Clips the segment p + s (q - p), s in [0, 1], to the box in x and y:
// false when no piece lies inside, else the piece's parameters.
bool clipToBox(const Pt3D& p, const Pt3D& q, const double* box, double* s0, double* s1)
{
    double lo = 0.0, hi = 1.0;
    const double d[2] = {q.x - p.x, q.y - p.y};
    const double start[2] = {p.x, p.y};
    const double mins[2] = {box[0], box[1]};
    const double maxs[2] = {box[2], box[3]};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (start[axis] < mins[axis] || start[axis] > maxs[axis]) return false;
            continue;
        }
        double a = (mins[axis] - start[axis]) / d[axis];
        double b = (maxs[axis] - start[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        if (lo > hi) return false;
    }
    *s0 = lo;
    *s1 = hi;
    return true;
}

// Strictly inside the box in x and y.
bool insideBox(const Pt3D& v, const double* box)
{
    return v.x > box[0] && v.x < box[2] && v.y > box[1] && v.y < box[3];
}

bool hasRoom(const SelectInfoStruct* rec) { return rec->partCount < rec->partCapacity; }

Pt3D toPt(const DPt3D& p) { return Pt3D(p.x, p.y, p.z); }

// Records a segment hit at fraction t from a to b.
void recordSegmentHit(EntData* ent, SelectInfoStruct* rec, const Pt3D& a, const Pt3D& b, double t)
{
    const Pt3D at = V3AffComb(t, a, b);
    rec->points[0] = at;
    ENTSEL_AddPId(rec, ent, -1, at, nullptr, PICK_KIND_SEGMENT);
}

// The segments (i, i + step) of n points (point(i) gives each).
template <class PointAt>
short segmentsInBox(EntData* ent, long n, long step, PointAt point, const SelectStruct& req, double* box,
                    SelectInfoStruct* rec)
{
    short hit = 0;
    for (long i = 0; i + 1 < n && hasRoom(rec); i += step) {
        const Pt3D a = point(i), b = point(i + 1);
        double t = 0;
        if (!ENTSEL_SegInBox(a, b, box, t)) continue;
        recordSegmentHit(ent, rec, a, b, t);
        hit = 1;
        if (!req.multiHit) return 1;
    }
    return hit;
}

// The same for display points.
short segmentsInBox(EntData* ent, const DPt3D* pts, long n, long step, const SelectStruct& req, double* box,
                    SelectInfoStruct* rec)
{
    return segmentsInBox(ent, n, step, [pts](long i) { return toPt(pts[i]); }, req, box, rec);
}

// The model point of the box centre and the direction of the pick ray.
void pickRay(const double* box, Pt3D* origin, Pt3D* direction)
{
    const double cx = 0.5 * (box[0] + box[2]), cy = 0.5 * (box[1] + box[3]);
    curview->ViewToMod(cx, cy, 0.0, &origin->x, &origin->y, &origin->z);
    Pt3D d = curview->data.viewNorm;
    if (curview->Perspective()) {
        const Pt3D e = curview->data.eyePt;
        const Pt3D toPoint(origin->x - e.x, origin->y - e.y, origin->z - e.z);
        const double len = std::sqrt(toPoint.x * toPoint.x + toPoint.y * toPoint.y + toPoint.z * toPoint.z);
        if (len > 1e-12) d = Pt3D(toPoint.x / len, toPoint.y / len, toPoint.z / len);
    }
    *direction = d;
}

double eyeDistance(const Pt3D& p) { return V3Dist2Pts(p, curview->data.eyePt); }

// Orders the first ten part ids (and their points) by their distance from
// the eye, nearest first; equal distances keep their order.
void orderNearestFirst(SelectInfoStruct* rec)
{
    const long n = std::min<long>(rec->partCount, SelectInfoStruct::kPointCount);
    struct Hit {
        long id;
        Pt3D point;
        double dist;
    };
    Hit hits[SelectInfoStruct::kPointCount];
    for (long i = 0; i < n; ++i) hits[i] = {rec->partIds[i], rec->points[i], eyeDistance(rec->points[i])};
    std::stable_sort(hits, hits + n, [](const Hit& a, const Hit& b) { return a.dist < b.dist; });
    for (long i = 0; i < n; ++i) {
        rec->partIds[i] = hits[i].id;
        rec->points[i] = hits[i].point;
    }
}

// The points 0 to n - 1 (point(i) gives each) strictly inside the box,
// recorded with their index as part id.
template <class PointAt>
short pointsInBox(EntData* ent, long n, PointAt point, unsigned char kind, const SelectStruct& req,
                  const double* box, SelectInfoStruct* rec)
{
    if (rec == nullptr || box == nullptr || curview == nullptr) return 0;
    short hit = 0;
    for (long i = 0; i < n && hasRoom(rec); ++i) {
        const Pt3D model = point(i);
        Pt3D v = model;
        curview->ModToView(1, &v);
        if (!insideBox(v, box)) continue;
        ENTSEL_AddPId(rec, ent, i, model, nullptr, kind);
        hit = 1;
        if (!req.multiHit) return 1;
    }
    return hit;
}

}  // namespace

short ENTSEL_AddPId(SelectInfoStruct* rec, EntData* ent, long partId, Pt3D point, const double* params,
                    unsigned char kind)
{
    if (rec == nullptr) return 0;
    rec->ent = ent;
    if (rec->partCount >= 0 && rec->partCount < SelectInfoStruct::kPointCount) rec->points[rec->partCount] = point;
    rec->kind = kind;
    rec->params[0] = params != nullptr ? params[0] : 0.0;
    rec->params[1] = params != nullptr ? params[1] : 0.0;
    if (rec->ownsPartIds && rec->partCount > rec->partCapacity - 2) {
        // Grown before it fills, so that a test that checks for room before
        // it records never finds an owned array full.
        const long grown = 4 * std::max<long>(rec->partCount, 1);
        long* ids = static_cast<long*>(SafeRealloc(rec->partIds, grown * static_cast<long>(sizeof(long)), 0));
        if (ids == nullptr) return 0;
        for (long i = rec->partCapacity; i < grown; ++i) ids[i] = -1;
        rec->partIds = ids;
        rec->partCapacity = grown;
    }
    if (rec->partIds == nullptr || rec->partCount >= rec->partCapacity) return 0;
    rec->partIds[rec->partCount++] = partId;
    return 1;
}

short ENTSEL_CheckDefPtInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || !ent->AllocatedPts()) return 0;
    return pointsInBox(ent, ent->GetNumDefPts(), [ent](long i) { return ent->GetPts(i); }, PICK_KIND_DEF_POINTS,
                       req, box, rec);
}

short ENTSEL_CheckDPtInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || ent->DisplayPts() == nullptr) return 0;
    const DPt3D* pts = ent->DisplayPts();
    const unsigned char kind = ent->m_flags.type == ENT_MESH ? PICK_KIND_DEF_POINTS : PICK_KIND_SEGMENT;
    return pointsInBox(ent, ent->NumDisplayPts(), [pts](long i) { return toPt(pts[i]); }, kind, req, box, rec);
}

short ENTSEL_SegInBox(const Pt3D& a, const Pt3D& b, const double* box, double& t)
{
    if (curview == nullptr || box == nullptr) return 0;
    // View coordinates: the window is the same picture at one scale in x
    // and y, so the relative position along the segment is the same.
    Pt3D ends[2] = {a, b};
    curview->ModToView(2, ends);
    double s0 = 0, s1 = 0;
    if (!clipToBox(ends[0], ends[1], box, &s0, &s1)) return 0;
    const bool point = ends[0].x == ends[1].x && ends[0].y == ends[1].y;
    t = point ? 0.0 : 0.5 * (s0 + s1);
    return 1;
}

short CheckDPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || rec == nullptr || ent->DisplayPts() == nullptr) return 0;
    return segmentsInBox(ent, ent->DisplayPts(), ent->NumDisplayPts(), 1, req, box, rec);
}

short ENTSEL_CheckDPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || rec == nullptr) return 0;
    const DPt3D* pts = ent->DisplayPts();
    const long n = ent->NumDisplayPts();
    if (pts == nullptr || n <= 0) return 0;
    switch (ent->DisplayPtKind()) {
    case 5: {
        // Packed polylines: the first entry's x counts them, each starts with
        // an entry whose x counts its points. Counts are checked against the
        // array, so a damaged block is read no further than it goes.
        const long lines = static_cast<long>(pts[0].x);
        long at = 1;
        for (long k = 0; k < lines && at < n; ++k) {
            const long count = static_cast<long>(pts[at].x);
            if (count < 0 || count > n - at - 1) break;
            if (segmentsInBox(ent, pts + at + 1, count, 1, req, box, rec)) return 1;
            at += 1 + count;
        }
        return 0;
    }
    case 6:
        return segmentsInBox(ent, pts, n, 2, req, box, rec);
    default:
        return segmentsInBox(ent, pts, n, 1, req, box, rec);
    }
}

short ENTSEL_CheckPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || rec == nullptr || !ent->AllocatedPts()) return 0;
    const long step = ent->m_flags.type == ENT_LINE && ent->m_flags.subType == 2 ? 2 : 1;
    return segmentsInBox(ent, ent->GetNumDefPts(), step, [ent](long i) { return ent->GetPts(i); }, req, box, rec);
}

short CheckOneFacet(Pt3D& centre, Pt3D* viewTri, Pt3D* modelTri, Pt3D* hits, double* box, long faceId,
                    EntData* ent, SelectInfoStruct* rec)
{
    if (curview == nullptr || rec == nullptr) return 0;
    if (GEOMU_PtInTriangle2D(centre, viewTri) == 0) return 0;
    Pt3D origin, direction;
    pickRay(box, &origin, &direction);
    Pt3D normal = V3TriNormal(modelTri[0], modelTri[1], modelTri[2]);
    if (normal.x * direction.x + normal.y * direction.y + normal.z * direction.z < 0)
        normal = Pt3D(-normal.x, -normal.y, -normal.z);
    const Pt3D hit = V3ProjPoint(origin, direction, normal, modelTri[0]);
    if (hits != nullptr) hits[0] = hit;
    // One entry per face, holding its hit nearest to the eye.
    const long held = std::min<long>(rec->partCount, SelectInfoStruct::kPointCount);
    for (long i = 0; i < held; ++i) {
        if (rec->partIds[i] != faceId) continue;
        if (eyeDistance(hit) < eyeDistance(rec->points[i])) rec->points[i] = hit;
        return 0;
    }
    const double half[2] = {0.5, 0.5};
    return ENTSEL_AddPId(rec, ent, faceId, hit, half, PICK_KIND_FACE) ? 1 : 0;
}

short ENTSEL_SelectFacets(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    (void)req;
    if (ent == nullptr || rec == nullptr || box == nullptr || curview == nullptr) return 0;
    const int32_t type = ent->m_flags.type;
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE && type != ENT_MESH) {
        QOZ_AssertionFailed("misc/entsel", 3532, "theent->IsType(QOZ_MESH)");
        return 0;
    }
    // A mesh answers with its facets as stored, once: the pick ray's normal
    // is turned towards the view whichever way a facet winds, so no reversed
    // copy is needed (a copy with reversed vertex arrays but the same facet
    // indexes would name unrelated vertices and hit where nothing is).
    FaceListClass* faces = ent->GetFaceList();
    if (faces == nullptr) return 0;
    // A free-form surface answers a copy of its list, which is ours to free;
    // a solid and a mesh answer the list they keep.
    const std::unique_ptr<FaceListClass> copy(ent->m_flags.type == ENT_FREEFORM_SURFACE ? faces : nullptr);
    Pt3D centre(0.5 * (box[0] + box[2]), 0.5 * (box[1] + box[3]), 0.0);
    short any = 0;
    for (long k = 0; k < faces->NumFaces() && rec->partCount <= 98; ++k) {
        const PerFaceInfo* face = faces->FaceAt(k);
        if (face == nullptr || !face->HasLists()) continue;
        const DPt3D* verts = face->Vertices();
        const FacetStruct* facets = face->Facets();
        const long nVerts = face->NumVertex();
        const long nFacets = face->NumFacets();
        if (verts == nullptr || facets == nullptr) continue;
        auto vertex = [&](int32_t index, Pt3D* out) {
            if (index < 0 || index >= nVerts) return false;
            *out = toPt(verts[index]);
            return true;
        };
        for (long f = 0; f < nFacets && rec->partCount < 99; ++f) {
            const FacetStruct& facet = facets[f];
            Pt3D model[4];
            if (!vertex(facet.vIndex[0], &model[0]) || !vertex(facet.vIndex[1], &model[1]) ||
                !vertex(facet.vIndex[2], &model[2]))
                continue;
            const bool quad = vertex(facet.vIndex[3], &model[3]);
            Pt3D view[4] = {model[0], model[1], model[2], quad ? model[3] : model[0]};
            curview->ModToView(quad ? 4 : 3, view);
            auto tryTriangle = [&](int a, int b, int c) {
                const Pt3D& p = view[a];
                const Pt3D& q = view[b];
                const Pt3D& r = view[c];
                if ((centre.x > p.x && centre.x > q.x && centre.x > r.x) ||
                    (centre.x < p.x && centre.x < q.x && centre.x < r.x) ||
                    (centre.y > p.y && centre.y > q.y && centre.y > r.y) ||
                    (centre.y < p.y && centre.y < q.y && centre.y < r.y))
                    return false;
                Pt3D viewTri[3] = {p, q, r};
                Pt3D modelTri[3] = {model[a], model[b], model[c]};
                Pt3D hit;
                const bool inside = GEOMU_PtInTriangle2D(centre, viewTri) != 0;
                if (inside) any = 1;
                CheckOneFacet(centre, viewTri, modelTri, &hit, box, face->faceId, ent, rec);
                return inside;
            };
            if (!tryTriangle(0, 1, 2) && quad) tryTriangle(2, 3, 0);
        }
    }
    if (any) orderNearestFirst(rec);
    return any;
}

short ENTSEL_CheckObjExtents(const SelectStruct& req, EntData* ent, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || rec == nullptr || box == nullptr) return 0;
    SelectClass::InitDefaultInfo(rec);
    rec->kind = PICK_KIND_EXTENTS;
    rec->ent = ent;
    if (gSelect != nullptr) gSelect->candidateCount = 0;
    const int32_t type = ent->m_flags.type;
    // Solids and free-form surfaces pick their faces by the box themselves.
    const bool faceParts = (req.pickParts & (PICK_PART_FACES | PICK_PART_EDGES)) != 0;
    const bool ownTest = ((type == ENT_SOLID || type == ENT_FREEFORM_SURFACE) && faceParts) ||
                         type == ENT_POINT || type == ENT_CONSTRAINT ||
                         (type == ENT_SURFACE && !(ent->GetNumDefPts() == 3 &&
                                                   (ent->m_flags.displayFlags & DISPLAY_ShowPoints)));
    if (ownTest) {
        if ((type == ENT_SOLID || type == ENT_FREEFORM_SURFACE) && (req.pickParts & PICK_PART_FACES))
            rec->clickPick = 0;
        return ent->EntSelect(req, box, rec);
    }
    if (ent->Extents() == nullptr) ent->CalcExtents(17);
    EntExtents* ext = const_cast<EntExtents*>(ent->Extents());
    if (ext == nullptr || ext->viewMin.x > ext->viewMax.x) return 0;
    auto inside = [&] {
        return ext->viewMin.x >= box[0] && ext->viewMax.x <= box[2] && ext->viewMin.y >= box[1] &&
               ext->viewMax.y <= box[3];
    };
    if (inside()) return 1;
    if (!req.enclosingMode && curview != nullptr) {
        // Looking along a model axis the cached box is exact.
        const Pt3D& n = curview->data.viewNorm;
        if (std::fabs(n.x) > 0.9999 || std::fabs(n.y) > 0.9999 || std::fabs(n.z) > 0.9999) return 0;
    }
    if (ext->viewMax.x < box[0] || ext->viewMin.x > box[2] || ext->viewMax.y < box[1] || ext->viewMin.y > box[3])
        return 0;
    ext->viewMin = Pt3D(1e12, 1e12, 1e12);
    ext->viewMax = Pt3D(-1e12, -1e12, -1e12);
    ent->GetExtents(4, &ext->viewMin, &ext->viewMax);
    if (inside()) return 1;
    if (req.enclosingMode) {
        const double r = SmartCursor != nullptr ? SmartCursor->hitRadius : 12.0;
        return ext->viewMin.x <= box[0] + r && ext->viewMax.x >= box[2] - r && ext->viewMin.y <= box[1] + r &&
                       ext->viewMax.y >= box[3] - r
                   ? 1
                   : 0;
    }
    return 0;
}

short ENTSEL_ProjSelectPoint(double* box, Pt3D planeNormal, Pt3D planePoint, Pt3D* out)
{
    if (box == nullptr || out == nullptr || curview == nullptr) return 0;
    Pt3D p;
    curview->ViewToMod(0.5 * (box[0] + box[2]), 0.5 * (box[1] + box[3]), 0.0, &p.x, &p.y, &p.z);
    *out = V3ProjPtPlane(p, planeNormal, planePoint);
    return 1;
}

void ENTSEL_InstallPickTests()
{
    EntHooks& h = ENT_Hooks();
    h.checkPtSegInBox = ENTSEL_CheckPtSegInBox;
    h.checkDefPtInBox = ENTSEL_CheckDefPtInBox;
    h.checkDPtSegInBox = ENTSEL_CheckDPtSegInBox;
    h.pickDefPoints = [](const SelectStruct& req) { return req.pickPoints != 0; };
    h.pickSegments = [](const SelectStruct& req) { return req.pickSegments != 0; };
    h.setPickRecord = [](SelectInfoStruct* info, short kind, EntData* entity, const Pt3D& point, long partId) {
        if (info == nullptr) return;
        info->partCount = 0;
        ENTSEL_AddPId(info, entity, partId, point, nullptr, static_cast<unsigned char>(kind));
    };
}
