// Picking solids (the whole body, a vertex, edge, face, iso line, silhouette
// or a primitive's definition point) and their extents, and the ray and
// triangle test of the solids' ray casting.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "base/math/vector_geometry.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_intersect.h"
#include "input/entity_pick_tests.h"

namespace {

// Upper limit on the faces or edges one box pick takes from a solid. Both box branches stop at
// this count, and whatever comes later in the lists is left unselected without a message.
constexpr long kMaxBoxParts = 1000;
// Compared in GetExtents with the sum of the three side lengths of the box, not with a coordinate.
// Sides of 4e11 each add up to 1.2e12 and count as broken. The comparison there is written so that
// a sum that is not a number counts as broken too.
constexpr double kBrokenFacets = 1e12;

// Null when no reader is registered, when there is no curve, or when the reader itself gives none,
// so callers test the pointer before using it. The pointer leads to ids that can be written to:
// the iso line branch of EntSelect sets edgeId through it.
EdgeCurveIds* idsOf(EntData* curve)
{
    auto reader = KERNEL_CurveReaders().curveIds;
    return reader != nullptr && curve != nullptr ? reader(curve) : nullptr;
}

// A display curve's test at the pick: a line's segments, else its display points.
short curveHit(EntData* curve, const SelectStruct& request, double* pickData, SelectInfoStruct* result)
{
    if (curve->m_flags.type == ENT_LINE) return ENTSEL_CheckPtSegInBox(curve, request, pickData, result);
    return ENTSEL_CheckDPtSegInBox(curve, request, pickData, result);
}

// The hit test appends a part to the result first; this then puts the real id over the one it
// left. It must therefore follow a successful test directly, and does nothing on a result without
// parts.
void setLastPartId(SelectInfoStruct* result, long id)
{
    if (result->partIds != nullptr && result->partCount > 0) result->partIds[result->partCount - 1] = id;
}

// Whether a curve lies inside the pick box (the whole-object box test).
bool curveInside(const SelectStruct& request, EntData* curve, double* pickData)
{
    // The test fills in a result of its own, so the caller's record stays as it was and only the
    // yes or no comes out.
    SelectInfoStruct scratch;
    return ENTSEL_CheckObjExtents(request, curve, pickData, &scratch) != 0;
}

// Depths along the view that differ by less than this share a place.
constexpr double kSameDepth = 1e-9;

// How far a point lies from the eye: along the view direction in a
// parallel view (the eye of one stands at an arbitrary distance), from the
// eye itself in a perspective one. Smaller is nearer.
double depthFromEye(const Pt3D& p)
{
    // Without a view all depths are equal, so the first edge hit in list order wins.
    if (curview == nullptr) return 0;
    if (curview->Perspective()) return V3Dist2Pts(p, curview->data.eyePt);
    const Pt3D& n = curview->data.viewNorm;
    // The dot product with the view direction. Looking straight down, with viewNorm (0, 0, -1), a
    // point at z = 10 gives -10 and one at z = 0 gives 0, so the upper one is nearer.
    return p.x * n.x + p.y * n.y + p.z * n.z;
}

// Only ever grows the box. Callers gathering a new box start from an inverted one (1e12 down to
// -1e12), which the first point replaces on every axis.
void widenBy(Pt3D* min, Pt3D* max, const Pt3D& lo, const Pt3D& hi)
{
    min->x = std::min(min->x, lo.x), min->y = std::min(min->y, lo.y), min->z = std::min(min->z, lo.z);
    max->x = std::max(max->x, hi.x), max->y = std::max(max->y, hi.y), max->z = std::max(max->z, hi.z);
}

}  // namespace

// Splits into a box pick and a point pick when body parts are wanted and a body exists, and
// otherwise falls through to the definition points of a primitive. In a point pick the order is
// vertices, then curves, then facets, then the body itself; `recorded` stops the later tests once
// one has filled the result. Returns 0 when nothing was hit.
short SolidClass::EntSelect(const SelectStruct& request, double* pickData, SelectInfoStruct* result)
{
    if (result == nullptr || pickData == nullptr) return 0;
    // A solid in state 3 is tested as it stands, without asking for its display to be brought up
    // to date; for the others a failed display check means no pick.
    if (data.featureState != 3 && CheckDisplayStatus() == 0) return 0;
    const uint32_t mask = request.pickParts;
    const bool bodyPick = request.pickSegments != 0 && GEI_GetEntity(this) != nullptr;
    short hit = 0;
    if (bodyPick && result->clickPick == 0) {
        // A box pick: whole curves inside the box.
        if (mask & PICK_PART_FACES) {
            // Each face is selected when every edge curve bounding it lies
            // inside; the curves are indexed by face once, so the pick is
            // linear in curves and faces.
            std::unordered_map<long, bool> allInside;
            // Set by a single curve inside. When none is, the face branch leaves the result
            // untouched instead of clearing its part count.
            bool anyInside = false;
            for (long i = 0; i < data.edgeCurves.Count(); ++i) {
                EntData* c = data.edgeCurves.At(i);
                const bool inside = curveInside(request, c, pickData);
                anyInside = anyInside || inside;
                if (EdgeCurveIds* ids = idsOf(c)) {
                    // An edge curve bounds two faces, so its verdict goes to both of them.
                    for (long face : {ids->firstFaceId, ids->secondFaceId}) {
                        // The first curve of a face sets the verdict, and later ones can only turn
                        // it to false. For a face with curves inside, outside, inside the value
                        // goes true, false and stays false.
                        auto [it, added] = allInside.emplace(face, inside);
                        if (!added && !inside) it->second = false;
                    }
                }
            }
            if (anyInside) {
                result->partCount = 0;
                long taken = 0;
                for (long face : data.faceIds) {
                    if (taken >= kMaxBoxParts) break;
                    auto it = allInside.find(face);
                    if (it != allInside.end() && !it->second) continue;
                    ENTSEL_AddPId(result, this, face, Pt3D(), nullptr, PICK_KIND_FACE);
                    // The part goes into the solid's own selection as well as into the caller's
                    // result; the edge branch below does the same.
                    AddSelectPId(face, PICK_KIND_FACE);
                    ++taken;
                }
                hit = taken > 0 ? 1 : 0;
                result->ent = this;
                result->kind = PICK_KIND_FACE;
            }
        } else if (mask & PICK_PART_EDGES) {
            long taken = 0;
            for (long i = 0; i < data.edgeCurves.Count() && taken < kMaxBoxParts; ++i) {
                EntData* c = data.edgeCurves.At(i);
                if (!curveInside(request, c, pickData)) continue;
                // A curve without ids is still taken, with -1 in place of an edge id.
                const long id = idsOf(c) != nullptr ? idsOf(c)->edgeId : -1;
                ENTSEL_AddPId(result, this, id, Pt3D(), nullptr, PICK_KIND_EDGE);
                AddSelectPId(id, PICK_KIND_EDGE);
                ++taken;
            }
            hit = taken > 0 ? 1 : 0;
            if (hit) result->ent = this, result->kind = PICK_KIND_EDGE;
        }
    } else if (bodyPick) {
        // A point pick.
        bool vertexHit = false;
        if (mask & PICK_PART_VERTICES) {
            std::vector<Pt3D>& buffer = ENT_State().scratchPoints;
            long count = 0;
            // The shared buffer is not resized here: its present size is passed as the limit, and
            // `count` says how many points were filled in.
            if (GEI_GetAllVertices(this, buffer.data(), static_cast<long>(buffer.size()), &count) && count > 0) {
                // The body's vertices stand in for the definition points for the test.
                Pt3D* ownPts = m_defPts;
                const int32_t ownCount = m_numDefPts;
                m_defPts = buffer.data();
                m_numDefPts = static_cast<int32_t>(count);
                if (ENTSEL_CheckDefPtInBox(this, request, pickData, result)) {
                    result->kind = PICK_KIND_VERTEX;
                    vertexHit = true;
                }
                // Must run whether or not the test hit. Otherwise the solid would keep pointing at
                // the shared scratch buffer, which the next user overwrites.
                m_defPts = ownPts;
                m_numDefPts = ownCount;
            }
        }
        bool recorded = false;
        if (mask & (PICK_PART_EDGES | PICK_PART_OBJECTS)) {
            // The request is const, so multiple hits are switched off in a copy. Each curve test
            // below is then asked for a single hit.
            SelectStruct single = request;
            single.multiHit = 0;
            // Completes the result after a curve test has hit: owner, kind and the id of the part
            // just appended.
            auto record = [&](SolidCurveList& list, long i, unsigned char kind, auto partIdOf) {
                result->ent = this;
                result->kind = kind;
                setLastPartId(result, partIdOf(list.At(i), i));
                hit = 1;
            };
            // Takes the first curve hit in list order, with no comparison of depth.
            auto testList = [&](SolidCurveList& list, unsigned char kind, auto partIdOf) {
                for (long i = 0; i < list.Count(); ++i) {
                    if (!curveHit(list.At(i), single, pickData, result)) continue;
                    record(list, i, kind, partIdOf);
                    return;
                }
            };
            // Edges one behind the other along the view (a block's top and
            // bottom edges seen from above) are all under the pointer: the
            // click means the one the user sees, the nearest to the eye.
            auto testNearestEdge = [&](SolidCurveList& list, auto partIdOf) {
                // A hit grows the record (its part ids may move when they
                // are its own); a trial hit is taken back but for them.
                const SelectInfoStruct before = *result;
                // `before` may already hold a vertex hit, so this goes back to that state and not
                // to an empty result. The part id array is not copied back: with the count
                // restored, the next hit uses the same place again.
                auto takeBack = [&] {
                    result->ent = before.ent;
                    result->kind = before.kind;
                    result->partCount = before.partCount;
                    std::copy(std::begin(before.points), std::end(before.points), result->points);
                    std::copy(std::begin(before.params), std::end(before.params), result->params);
                };
                long best = -1;
                double bestDepth = 0;
                for (long i = 0; i < list.Count(); ++i) {
                    // Each trial starts from the same part count. Without this every edge under
                    // the pointer would stay in the result as a part of its own.
                    takeBack();
                    if (!curveHit(list.At(i), single, pickData, result)) continue;
                    const double depth = depthFromEye(result->points[0]);
                    // The margin grows with the depth: at a best depth of 1000 another edge must
                    // be nearer by more than about 0.000001 to replace it. Within the margin the
                    // edge earlier in the list stays, so rounding noise cannot change the choice.
                    if (best < 0 || depth < bestDepth - kSameDepth * (1 + std::fabs(bestDepth))) best = i, bestDepth = depth;
                }
                takeBack();
                // The last trial may have been another edge, so the winner is tested once more to
                // leave its own point and parameters in the result.
                if (best >= 0 && curveHit(list.At(best), single, pickData, result))
                    record(list, best, PICK_KIND_EDGE, partIdOf);
            };
            testNearestEdge(data.edgeCurves, [](EntData* c, long) { return idsOf(c) != nullptr ? idsOf(c)->edgeId : -1L; });
            if (request.pickCurveListB)
                testList(data.isoCurves, PICK_KIND_SEGMENT, [](EntData* c, long) {
                    // An iso line has no edge of the body behind it; its own entity id is stored
                    // as the edge id and also returned as the part id.
                    if (EdgeCurveIds* ids = idsOf(c)) ids->edgeId = c->m_flags.id;
                    return static_cast<long>(c->m_flags.id);
                });
            // Silhouettes are named by their place in the list, counted from 0, not by an id.
            if (request.pickCurveListA)
                testList(data.silhouettes, PICK_KIND_LIST_CURVE, [](EntData*, long i) { return i; });
            recorded = hit != 0;
        } else if (vertexHit && !(mask & PICK_PART_FEATURES)) {
            // A vertex goes before the faces around it: `recorded` keeps the facet test from
            // running and replacing it. When features are wanted as well, the pick goes on to the
            // facets.
            hit = 1;
            recorded = true;
        }
        if (!recorded && (mask & (PICK_PART_FACES | PICK_PART_SOLIDS_BY_FACES | PICK_PART_FEATURES | PICK_PART_OBJECTS))) {
            if (ENTSEL_SelectFacets(this, request, pickData, result)) {
                hit = 1;
                recorded = true;
            } else if ((data.facets == nullptr || data.facets->NumFaces() == 0) &&
                       (mask & (PICK_PART_FACES | PICK_PART_SOLIDS_BY_FACES | PICK_PART_OBJECTS))) {
                // The body is asked only when there are no facets to test. If facets exist and
                // were missed, that is the answer.
                if (GEI_SelectEntity(this, request, pickData, result, 0)) {
                    hit = 1;
                    recorded = true;
                }
            }
        } else if (!recorded && vertexHit) {
            hit = 1;
            recorded = true;
        }
        // When whole objects or solids are being picked, the parts only show where the solid was
        // hit and must not enter its own list of selected parts.
        if (recorded && !(mask & (PICK_PART_OBJECTS | PICK_PART_SOLIDS_BY_FACES)) &&
            (result->kind == PICK_KIND_EDGE || result->kind == PICK_KIND_FACE)) {
            for (long i = 0; i < result->partCount && result->partIds != nullptr; ++i)
                AddSelectPId(result->partIds[i], result->kind);
        }
    }
    // Last resort for primitives, also reached when they have no body. It is closed when edges or
    // faces were asked for, since a definition point is neither.
    if (hit == 0 && request.pickPoints && !(mask & (PICK_PART_EDGES | PICK_PART_FACES)) && IsPrimitive())
        return ENTSEL_CheckDefPtInBox(this, request, pickData, result);
    return hit;
}

void SolidClass::SetSelectFaces()
{
    // The element size must be that of long, because the buffer is handed on below as an array of
    // long.
    qozList ids(static_cast<long>(sizeof(long)), 10);
    SOLIDU_GetFeatureFaceIds(this, &ids);
    // Without feature faces the present selection and the selected flag stay as they are.
    if (ids.Count() <= 0) return;
    SetSelectPIds(ids.Count(), static_cast<const long*>(ids.GetBasePtr()), PICK_KIND_FACE);
    m_flags.selected = 1;
}

// ---------------------------------------------------------------------------
// Extents

void SolidClass::CalcExtents(short flags)
{
    // This sub-type leaves its extents as they were; not even the base class calculation runs.
    if (m_flags.subType == 205) return;
    // An inverted box stands for "nothing found yet". The test lo.x > hi.x further down relies on
    // this start.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    // During a regeneration the display must not be asked to update itself, so the curves are
    // measured as they are.
    if (data.featureState != 3 && data.regenBusy == 0) CheckDisplayStatus();
    for (SolidCurveList* list : {&data.edgeCurves, &data.silhouettes, &data.isoCurves}) {
        for (long i = 0; i < list->Count(); ++i) {
            EntData* c = list->At(i);
            c->CalcExtents(flags);
            // A curve whose own box is still inverted has nothing to show and would spoil the sum.
            if (const EntExtents* e = c->Extents(); e != nullptr && e->viewMin.x <= e->viewMax.x)
                widenBy(&lo, &hi, e->viewMin, e->viewMax);
        }
    }
    if (m_flags.subType == 244) GEI_GetExtents(this, flags, &lo, &hi);
    // Runs before the results are stored, since it would otherwise overwrite them. If no curve
    // gave a box, its result is the one that stays.
    EntData::CalcExtents(flags);
    if (m_extents == nullptr || lo.x > hi.x) return;
    m_extents->viewMin = lo;
    m_extents->viewMax = hi;
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (curview != nullptr) {
        curview->ViewToWin(lo.x, lo.y, lo.z, &x1, &y1);
        curview->ViewToWin(hi.x, hi.y, hi.z, &x2, &y2);
    } else if (ENT_Hooks().viewToWin != nullptr) {
        ENT_Hooks().viewToWin(lo.x, lo.y, lo.z, &x1, &y1);
        ENT_Hooks().viewToWin(hi.x, hi.y, hi.z, &x2, &y2);
    }
    // The two corners are sorted after the conversion, because an axis of the window may run
    // against that of the view. With neither a view nor a hook, all four stay 0.
    m_extents->winMinX = std::min(x1, x2);
    m_extents->winMaxX = std::max(x1, x2);
    m_extents->winMinY = std::min(y1, y2);
    m_extents->winMaxY = std::max(y1, y2);
}

// Adds the box of the facets to the caller's box, from a stored copy when there is one. The caller
// must have checked that the solid has facets. The stored box is in model coordinates, so it
// outlasts a change of view.
bool SolidClass::facetBox(Pt3D* min, Pt3D* max)
{
    if (!m_facetBox.valid) {
        // One walk of the facets per change of facets.
        ++s_facetExtentWalks;
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        for (long k = 0; k < data.facets->NumFaces(); ++k) {
            PerFaceInfo* face = data.facets->FaceAt(k);
            if (face != nullptr && face->HasLists()) V3GetSExtents(face->Vertices(), face->NumVertex(), 0, 0, &lo, &hi);
        }
        // Marked valid even if no face had points. The box is then still inverted, which the next
        // test reads as "empty", and the faces are not walked again on every call.
        m_facetBox = {true, lo, hi};
    }
    if (m_facetBox.min.x > m_facetBox.max.x) return false;
    widenBy(min, max, m_facetBox.min, m_facetBox.max);
    return true;
}

// Widens the box the caller passes in and does not reset it, so several solids can be gathered
// into one box. Facets are preferred; the display curves follow when there are none, and the body
// when there are no curves either.
void SolidClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    if (data.regenBusy == 0 && data.featureState != 3) CheckDisplayStatus();
    V3GetDExtents(m_defPts, m_numDefPts, 0, mode, min, max);
    if (data.facets != nullptr && data.facets->NumFaces() > 0) {
        // The facets are measured into copies, so that broken ones leave the caller's box as the
        // definition points made it.
        Pt3D lo = *min, hi = *max;
        // Extents in the view change with every turn of the view, so they are taken from the
        // facets anew; only the model box is stored.
        if ((mode & V3_EXTENTS_IN_VIEW) == 0) {
            facetBox(&lo, &hi);
        } else {
            for (long k = 0; k < data.facets->NumFaces(); ++k) {
                PerFaceInfo* face = data.facets->FaceAt(k);
                if (face != nullptr && face->HasLists())
                    V3GetSExtents(face->Vertices(), face->NumVertex(), 0, mode, &lo, &hi);
            }
        }
        const double size = std::fabs(hi.x - lo.x) + std::fabs(hi.y - lo.y) + std::fabs(hi.z - lo.z);
        if (size <= kBrokenFacets) {
            *min = lo;
            *max = hi;
            return;
        }
        // Broken facets: they go, and the display curves measure the solid.
        FreeFacets(0);
    }
    bool anyCurve = false;
    for (SolidCurveList* list : {&data.edgeCurves, &data.silhouettes, &data.isoCurves}) {
        for (long i = 0; i < list->Count(); ++i) {
            EntData* c = list->At(i);
            anyCurve = true;
            // A curve not yet broken into display points is measured by its definition points,
            // which may give a rougher box.
            if (c->NumDisplayPts() > 0)
                V3GetSExtents(const_cast<DPt3D*>(c->DisplayPts()), c->NumDisplayPts(), 0, mode, min, max);
            else
                V3GetDExtents(c->AccessPts(0), c->GetNumDefPts(), 0, mode, min, max);
        }
    }
    if (!anyCurve) GEI_GetExtents(this, mode, min, max);
    if (m_flags.subType == 244) GEI_GetExtents(this, mode, min, max);
}

// ---------------------------------------------------------------------------
// The ray and triangle test

double SOLIDINT_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char*)
{
    // -1 means no hit throughout. A hit returns t, the multiple of `dir` from the origin, which is
    // a distance only if `dir` has length 1.
    if (tri == nullptr) return -1;
    const Pt3D e1 = tri[1] - tri[0];
    const Pt3D e2 = tri[2] - tri[0];
    const Pt3D n = e1 ^ e2;
    const double nLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const double dLength = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // Solve u e1 + v e2 - t dir = origin - tri[0] by Cramer's rule.
    const Pt3D b = origin - tri[0];
    const Pt3D minusDir(-dir.x, -dir.y, -dir.z);
    // Determinant of the matrix with the three vectors as its columns.
    auto det3 = [](const Pt3D& c0, const Pt3D& c1, const Pt3D& c2) {
        return c0.x * (c1.y * c2.z - c1.z * c2.y) - c1.x * (c0.y * c2.z - c0.z * c2.y) +
               c2.x * (c0.y * c1.z - c0.z * c1.y);
    };
    // Equals minus the dot product of n and dir, so it nears 0 as the ray turns parallel to the
    // triangle. The test on it must come before the three divisions below.
    const double det = det3(e1, e2, minusDir);
    if (std::fabs(det) <= 1e-5 || nLength <= 0 || dLength <= 0) return -1;
    // A test of the angle, free of the lengths: a ray within about 0.006 degrees of the triangle's
    // plane is a miss.
    if (std::fabs((n.x * dir.x + n.y * dir.y + n.z * dir.z) / (nLength * dLength)) <= 1e-4) return -1;
    const double u = det3(b, e2, minusDir) / det;
    const double v = det3(e1, b, minusDir) / det;
    // For the triangle (0,0,0), (1,0,0), (0,1,0), origin (0.25, 0.25, 5) and direction (0, 0, -1),
    // det is 1, u and v are 0.25 and t is 5.
    const double t = det3(e1, e2, b) / det;
    // Drops hits behind the origin or practically on it. The borders belong to the triangle, so a
    // ray through an edge shared by two triangles can hit both.
    if (t <= 1e-4 || u < 0 || v < 0 || u + v > 1) return -1;
    const Pt3D hitPoint(origin.x + t * dir.x, origin.y + t * dir.y, origin.z + t * dir.z);
    if (rel != nullptr) *rel = hitPoint - tri[0];
    if (normal != nullptr && normals != nullptr) {
        // The weights of the three corners add up to 1; u = v = 0.25 gives the first corner 0.5.
        // The normal is blended with them and brought back to length 1, unless the blend cancels
        // out to zero.
        const double w = 1 - u - v;
        Pt3D m(w * normals[0].x + u * normals[1].x + v * normals[2].x, w * normals[0].y + u * normals[1].y + v * normals[2].y,
               w * normals[0].z + u * normals[1].z + v * normals[2].z);
        const double l = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
        *normal = l > 0 ? Pt3D(m.x / l, m.y / l, m.z / l) : m;
    }
    return t;
}
