// Questions about where points lie on kernel bodies: the distance between
// two entities, whether a point is on a body, rays shot at faces and edges,
// the closest point of a body, points and normals at face parameters, the
// face parameters of a point, vertices, circular edges and the pick test of
// solids and surfaces.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "kernel/box_tree.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

namespace {

// The kernel's absolute tolerance: points closer than this coincide.
constexpr double kResAbs = 1e-6;
// A ray radius of 0 means this.
constexpr double kDefaultRayRadius = 0.001;
// The most hits a ray test lists, and the most face hits kept of them.
constexpr size_t kRayHits = 40;
constexpr short kFaceHits = 20;

gp_Pnt toGp(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }
gp_Dir toDir(const Pt3D& p) { return gp_Dir(p.x, p.y, p.z); }
Pt3D toPt(const gp_Pnt& p) { return Pt3D(p.X(), p.Y(), p.Z()); }
Pt3D toPt(const gp_Vec& v) { return Pt3D(v.X(), v.Y(), v.Z()); }

// The body of a kernel entity's owner.
BODY* ownerBody(EntData* entity)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    return kernelEntity ? kernelEntity->Owner() : nullptr;
}

// The model-space face of a handle.
TopoDS_Face faceShape(FACE* face) { return TopoDS::Face(KERNEL_SubShape(face)); }

// The outward normal of a face at (u, v), in model space.
bool outwardNormal(const TopoDS_Face& face, double u, double v, gp_Pnt& point, gp_Vec& normal)
{
    return KERNEL_FaceNormalAt(face, u, v, point, normal);
}

// The face parameters of a point on (or near) a face.
bool faceParams(const TopoDS_Face& face, const gp_Pnt& p, double& u, double& v)
{
    GeomAPI_ProjectPointOnSurf projection(p, BRep_Tool::Surface(face));
    if (!projection.IsDone() || projection.NbPoints() == 0)
        return false;
    projection.LowerDistanceParameters(u, v);
    return true;
}

// Where a point in a plane's parameters lies against a face bounded by
// straight edges whose ends in those parameters are `ends`: on an edge
// (within `tolerance`), or inside by the even-odd count of the edges that a
// ray along +u crosses (holes included, as their edges are among them).
TopAbs_State polygonState(const std::vector<gp_Pnt2d>& ends, double u, double v, double tolerance)
{
    bool inside = false;
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        const gp_Pnt2d& a = ends[i];
        const gp_Pnt2d& b = ends[i + 1];
        const double du = b.X() - a.X(), dv = b.Y() - a.Y();
        const double length2 = du * du + dv * dv;
        double t = length2 > 0 ? ((u - a.X()) * du + (v - a.Y()) * dv) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double eu = a.X() + t * du - u, ev = a.Y() + t * dv - v;
        if (eu * eu + ev * ev <= tolerance * tolerance)
            return TopAbs_ON;
        if ((a.Y() > v) != (b.Y() > v) && u < a.X() + (v - a.Y()) * du / dv)
            inside = !inside;
    }
    return inside ? TopAbs_IN : TopAbs_OUT;
}

// The nearest point of a planar face: the point's foot on the face's plane
// when it lies on the face, else (for a face bounded by straight edges) the
// nearest point of its boundary, with its parameters. One pass over the
// face's edge ends, where the general distance search measures the point
// against every vertex and edge of the face (on a cap of thousands of edges,
// far slower). False when the face is not planar, or when the foot of a face
// with curved edges lies off it.
bool planarFoot(const TopoDS_Face& face, const gp_Pnt& p, gp_Pnt& foot, double& d, double& u, double& v)
{
    gp_Pln plane;
    std::vector<gp_Pnt2d> ends;
    TopAbs_State state = TopAbs_UNKNOWN;
    const double tolerance = BRep_Tool::Tolerance(face);
    if (KERNEL_StraightPlanarFace(face, plane, ends)) {
        ElSLib::Parameters(plane, p, u, v);
        state = polygonState(ends, u, v, tolerance);
        if (state == TopAbs_OUT) {
            // The plane's parameters measure lengths, so the nearest point of
            // the face is the nearest point of its edges in them.
            double nearest = HUGE_VAL, nu = u, nv = v;
            for (size_t i = 0; i + 1 < ends.size(); i += 2) {
                const gp_Pnt2d& a = ends[i];
                const gp_Pnt2d& b = ends[i + 1];
                const double du = b.X() - a.X(), dv = b.Y() - a.Y();
                const double length2 = du * du + dv * dv;
                const double t = length2 > 0 ? std::clamp(((u - a.X()) * du + (v - a.Y()) * dv) / length2, 0.0, 1.0) : 0;
                const double eu = a.X() + t * du, ev = a.Y() + t * dv;
                const double e2 = (eu - u) * (eu - u) + (ev - v) * (ev - v);
                if (e2 < nearest)
                    nearest = e2, nu = eu, nv = ev;
            }
            u = nu, v = nv;
            state = TopAbs_ON;
        }
    } else {
        BRepAdaptor_Surface surface(face, Standard_False);
        if (surface.GetType() != GeomAbs_Plane)
            return false;
        plane = surface.Plane();
        ElSLib::Parameters(plane, p, u, v);
        state = BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), tolerance).State();
    }
    if (state != TopAbs_IN && state != TopAbs_ON)
        return false;
    foot = ElSLib::Value(u, v, plane);
    d = p.Distance(foot);
    return true;
}

// The model-space boxes of a body's faces and edges, kept for the bodies
// queried last: snapping and picking ask the same body on every mouse move.
// An entry holds its shape, so a shape at the same address is the same
// shape, and it is checked against the body's shape and transform. Geometry
// rewritten in place (a regenerated arc) drops the entry of its shape
// (KERNEL_ForgetBodyBoxes). The edges' boxes are made for the first ray
// test, the tree over the faces' boxes for the first closest-point search:
// each asks for its own.
// The planes of the faces bounded by straight edges come from the same walk
// over each face's edges as their boxes.
struct BodyBoxes {
    Handle(TopoDS_TShape) shape;
    gp_Trsf trsf;
    size_t faceCount = 0, edgeCount = 0;
    std::vector<Bnd_Box> faces, edges;
    std::shared_ptr<std::vector<KernelFacePlane>> planes;
    bool edgesMade = false;
    std::unique_ptr<kernel::BoxTree> faceTree;
};

std::vector<BodyBoxes>& keptBoxes()
{
    static std::vector<BodyBoxes> kept;
    return kept;
}

bool sameTrsf(const gp_Trsf& a, const gp_Trsf& b)
{
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 4; j++)
            if (a.Value(i, j) != b.Value(i, j))
                return false;
    return true;
}

// The boxes of the body's edges, each placed as the body places it.
std::vector<Bnd_Box> edgeBoxes(const BODY::Data& d)
{
    const bool moved = d.trsf.Form() != gp_Identity;
    std::vector<Bnd_Box> boxes(static_cast<size_t>(d.edges.Extent()));
    for (int i = 1; i <= d.edges.Extent(); i++)
        BRepBndLib::Add(moved ? d.edges(i).Moved(d.Place()) : d.edges(i), boxes[static_cast<size_t>(i - 1)],
                        Standard_False);
    return boxes;
}

// The faces' boxes and the planes of those bounded by straight edges, each
// face placed as the body places it.
void describeFaces(const BODY::Data& d, BodyBoxes& into)
{
    const bool moved = d.trsf.Form() != gp_Identity;
    const size_t n = static_cast<size_t>(d.faces.Extent());
    into.faces.assign(n, Bnd_Box());
    into.planes = std::make_shared<std::vector<KernelFacePlane>>(n);
    std::vector<gp_Pnt2d> ends;
    for (size_t i = 0; i < n; i++) {
        const TopoDS_Shape& own = d.faces(static_cast<int>(i) + 1);
        const TopoDS_Face face = TopoDS::Face(moved ? own.Moved(d.Place()) : own);
        KernelFacePlane& p = (*into.planes)[i];
        if (!BRep_Tool::Surface(face).IsNull() && KERNEL_StraightPlanarFace(face, p.plane, ends, &into.faces[i])) {
            p.straight = true;
            p.u0 = p.v0 = RealLast();
            p.u1 = p.v1 = RealFirst();
            for (const gp_Pnt2d& e : ends) {
                p.u0 = std::min(p.u0, e.X()), p.u1 = std::max(p.u1, e.X());
                p.v0 = std::min(p.v0, e.Y()), p.v1 = std::max(p.v1, e.Y());
            }
        } else {
            BRepBndLib::Add(face, into.faces[i], Standard_False);
        }
    }
}

BodyBoxes& boxesOf(BODY* body, bool withEdges)
{
    std::vector<BodyBoxes>& cache = keptBoxes();
    const BODY::Data& d = body->data();
    const size_t faceCount = static_cast<size_t>(d.faces.Extent()), edgeCount = static_cast<size_t>(d.edges.Extent());
    size_t found = cache.size();
    for (size_t i = 0; i < cache.size() && found == cache.size(); i++) {
        const BodyBoxes& c = cache[i];
        if (c.shape == d.base.TShape() && sameTrsf(c.trsf, d.trsf) && c.faceCount == faceCount
            && c.edgeCount == edgeCount)
            found = i;
    }
    if (found < cache.size()) {
        std::swap(cache[found], cache.front());
    } else {
        BodyBoxes made;
        made.shape = d.base.TShape();
        made.trsf = d.trsf;
        made.faceCount = faceCount;
        made.edgeCount = edgeCount;
        describeFaces(d, made);
        constexpr size_t kKept = 8;
        if (cache.size() >= kKept)
            cache.pop_back();
        cache.insert(cache.begin(), std::move(made));
    }
    BodyBoxes& boxes = cache.front();
    if (withEdges && !boxes.edgesMade) {
        boxes.edges = edgeBoxes(d);
        boxes.edgesMade = true;
    }
    return boxes;
}

// The tree over a body's face boxes (void boxes: faces without geometry,
// taken to be anywhere).
const kernel::BoxTree& faceTreeOf(BodyBoxes& boxes)
{
    if (boxes.faceTree == nullptr) {
        std::vector<kernel::BoxTree::Box> items(boxes.faces.size());
        for (size_t i = 0; i < boxes.faces.size(); i++)
            if (!boxes.faces[i].IsVoid()) {
                kernel::BoxTree::Box& b = items[i];
                boxes.faces[i].Get(b.lo[0], b.lo[1], b.lo[2], b.hi[0], b.hi[1], b.hi[2]);
            }
        boxes.faceTree = std::make_unique<kernel::BoxTree>(std::move(items));
    }
    return *boxes.faceTree;
}

// One entity met by a ray, at origin + direction * t.
struct RayHit {
    ENTITY* entity;
    double t;
    gp_Pnt point;
    double u = 0, v = 0;  // face parameters of a face hit
};

int kindRank(const ENTITY* e) { return e->Kind() == KernelKind::Vertex ? 0 : e->Kind() == KernelKind::Edge ? 1 : 2; }

// The faces, edges and vertices of the body that a ray of the given radius
// meets, nearest first (at equal distance vertices, then edges, then faces),
// at most kRayHits. A face met where it meets an edge or vertex of its own
// within the radius counts as that edge or vertex. `kinds` picks faces (1),
// edges (2) and vertices (4).
std::vector<RayHit> rayTest(BODY* body, const Pt3D& origin, const Pt3D& direction, double radius, int kinds)
{
    std::vector<RayHit> hits;
    BODY::Data& d = body->data();
    gp_Pnt o = toGp(origin);
    gp_Dir dir = toDir(direction);
    gp_Lin line(o, dir);
    // The body's own order; its sub-shapes are moved into model space as
    // they are needed.
    const ShapeOrder &faces = d.faces, &edges = d.edges, &vertices = d.vertices;
    const bool moved = d.trsf.Form() != gp_Identity;
    const TopLoc_Location place(d.trsf);
    auto inModel = [&](const TopoDS_Shape& s) { return moved ? s.Moved(place) : s; };
    const BodyBoxes& boxes = boxesOf(body, true);

    // The ray as a segment long enough to cross the whole body.
    Bnd_Box box;
    for (const Bnd_Box& b : boxes.faces)
        box.Add(b);
    for (const Bnd_Box& b : boxes.edges)
        box.Add(b);
    double reach = 1.0;
    if (!box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        reach = o.Distance(gp_Pnt(x0, y0, z0)) + gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) + 1.0;
    }
    TopoDS_Edge ray = BRepBuilderAPI_MakeEdge(o, o.Translated(gp_Vec(dir) * reach)).Edge();

    std::vector<RayHit> near;  // edge and vertex hits
    if (kinds & 4)
        for (int i = 1; i <= vertices.Extent(); i++) {
            gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
            if (moved)
                p.Transform(d.trsf);
            double t = gp_Vec(o, p).Dot(gp_Vec(dir));
            if (t >= 0 && line.Distance(p) <= radius)
                near.push_back({d.vertexHandles[i - 1].get(), t, p});
        }
    if (kinds & 2)
        for (int i = 1; i <= edges.Extent(); i++) {
            if (BRep_Tool::Degenerated(TopoDS::Edge(edges(i))))
                continue;
            Bnd_Box around = boxes.edges[i - 1];
            around.Enlarge(radius);
            if (around.IsOut(line))
                continue;
            BRepExtrema_DistShapeShape dist(ray, inModel(edges(i)));
            if (!dist.IsDone() || dist.Value() > radius)
                continue;
            for (int k = 1; k <= dist.NbSolution(); k++) {
                gp_Pnt onRay = dist.PointOnShape1(k);
                near.push_back({d.edgeHandles[i - 1].get(), gp_Vec(o, onRay).Dot(gp_Vec(dir)), dist.PointOnShape2(k)});
                break;
            }
        }
    if (kinds & 1) {
        for (int i = 1; i <= faces.Extent(); i++) {
            Bnd_Box around = boxes.faces[i - 1];
            around.Enlarge(kResAbs);
            if (around.IsOut(line))
                continue;
            const TopoDS_Face face = TopoDS::Face(inModel(faces(i)));
            IntCurvesFace_Intersector intersector(face, kResAbs);
            intersector.Perform(line, 0.0, RealLast());
            if (!intersector.IsDone())
                continue;
            for (int k = 1; k <= intersector.NbPnt(); k++) {
                gp_Pnt p = intersector.Pnt(k);
                // Where the ray meets the face at one of its own edges or
                // vertices, that edge or vertex is the hit.
                bool onBoundary = false;
                for (const RayHit& h : near) {
                    if (h.point.Distance(p) > radius)
                        continue;
                    const TopoDS_Shape& s = KERNEL_SubShape(h.entity);
                    for (TopExp_Explorer ex(face, s.ShapeType()); ex.More() && !onBoundary; ex.Next())
                        onBoundary = ex.Current().IsSame(s);
                    if (onBoundary)
                        break;
                }
                if (!onBoundary)
                    hits.push_back({d.faceHandles[i - 1].get(), intersector.WParameter(k), p, intersector.UParameter(k),
                                    intersector.VParameter(k)});
            }
        }
    }
    // An edge met at one of its vertices counts as the vertex.
    for (const RayHit& h : near) {
        if (h.entity->Kind() == KernelKind::Edge) {
            bool atVertex = false;
            for (const RayHit& v : near) {
                if (v.entity->Kind() != KernelKind::Vertex || v.point.Distance(h.point) > radius)
                    continue;
                TopoDS_Vertex a, b;
                TopExp::Vertices(TopoDS::Edge(KERNEL_SubShape(h.entity)), a, b);
                const TopoDS_Shape& vs = KERNEL_SubShape(v.entity);
                atVertex = vs.IsSame(a) || vs.IsSame(b);
                if (atVertex)
                    break;
            }
            if (atVertex)
                continue;
        }
        hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        if (std::abs(a.t - b.t) > kResAbs)
            return a.t < b.t;
        return kindRank(a.entity) < kindRank(b.entity);
    });
    if (hits.size() > kRayHits)
        hits.resize(kRayHits);
    return hits;
}

}  // namespace

std::shared_ptr<const std::vector<KernelFacePlane>> KERNEL_FacePlanes(BODY* body)
{
    std::shared_ptr<const std::vector<KernelFacePlane>> planes;
    if (body != nullptr)
        KERNEL_Bracket([&] { planes = boxesOf(body, false).planes; });
    return planes;
}

void KERNEL_ForgetBodyBoxes(const TopoDS_TShape* base)
{
    // One shape may have entries for several transforms.
    std::vector<BodyBoxes>& kept = keptBoxes();
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const BodyBoxes& b) { return b.shape.get() == base; }),
               kept.end());
}

// ---------------------------------------------------------------------------
// Ray tests

outcome api_ray_test_body(const Pt3D& origin, const Pt3D& direction, double radius, long wanted, BODY* body,
                          std::vector<ENTITY*>& entities, std::vector<double>& parameters)
{
    entities.clear();
    parameters.clear();
    if (body == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    std::vector<RayHit> hits;
    outcome result = KERNEL_Bracket([&] { hits = rayTest(body, origin, direction.normal(), radius, 7); });
    for (const RayHit& h : hits) {
        if (static_cast<long>(entities.size()) >= wanted)
            break;
        entities.push_back(h.entity);
        parameters.push_back(h.t);
    }
    return result;
}

outcome api_get_ents(const Pt3D& origin, const Pt3D& direction, double radius, KernelKind kind, BODY* body,
                     std::vector<ENTITY*>& entities, std::vector<double>& parameters)
{
    entities.clear();
    parameters.clear();
    if (body == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    int kinds = kind == KernelKind::Face ? 1 : kind == KernelKind::Edge ? 2 : kind == KernelKind::Vertex ? 4 : 0;
    std::vector<RayHit> hits;
    outcome result = KERNEL_Bracket([&] {
        // Entities of the one kind alone: a face does not give way to its edges here.
        hits = rayTest(body, origin, direction.normal(), radius, kinds);
    });
    for (const RayHit& h : hits) {
        entities.push_back(h.entity);
        parameters.push_back(h.t);
    }
    return result;
}

short ProjPtOnFace(BODY* body, const Pt3D& origin, const Pt3D& direction, double radius, Pt3D* hits, double* uv,
                   Pt3D* normal, long* ids, FACE** face, short* count)
{
    if (count)
        *count = 0;
    if (body == nullptr || count == nullptr)
        return 0;
    if (radius == 0)
        radius = kDefaultRayRadius;
    std::vector<RayHit> found;
    Pt3D unit = direction.normal();
    if (!KERNEL_Bracket([&] { found = rayTest(body, origin, unit, radius, 7); }).ok())
        return 0;
    const RayHit* first = nullptr;
    for (const RayHit& h : found) {
        if (h.entity->Kind() != KernelKind::Face)
            continue;
        if (*count >= kFaceHits)
            break;
        if (hits)
            hits[*count] = origin + Pt3D(unit.x * h.t, unit.y * h.t, unit.z * h.t);
        if (ids)
            ids[*count] = GEI_GetId(h.entity);
        if (first == nullptr)
            first = &h;
        (*count)++;
    }
    if (first == nullptr)
        return 0;
    auto* hitFace = static_cast<FACE*>(first->entity);
    if (uv) {
        uv[0] = first->u;
        uv[1] = first->v;
    }
    if (normal)
        KERNEL_Bracket([&] {
            gp_Pnt p;
            gp_Vec n;
            if (outwardNormal(faceShape(hitFace), first->u, first->v, p, n))
                *normal = toPt(n);
        });
    if (face)
        *face = hitFace;
    return 1;
}

short CheckMidPoint(EDGE* edge, Pt3D* position)
{
    KERNEL_EdgeCurve c;
    if (position && KERNEL_GetEdgeCurve(edge, c))
        KERNEL_Bracket([&] { c.Eval(0.5, position, nullptr); });
    return 1;
}

short GEI_ProjectPt(EntData* entity, short mode, const Pt3D& direction, const Pt3D& origin, double radius, Pt3D* points,
                    Pt3D* normal, double* u, double* v, long* id)
{
    if (normal)
        *normal = Pt3D(0, 0, 1);
    BODY* body = ownerBody(entity);
    if (body == nullptr || points == nullptr)
        return 0;
    Pt3D unit = direction.normal();
    switch (mode) {
    case 1: {
        Pt3D hits[kFaceHits];
        long ids[kFaceHits];
        double uv[2] = {0, 0};
        short count = 0;
        Pt3D n(0, 0, 1);
        if (!ProjPtOnFace(body, origin, unit, kDefaultRayRadius, hits, uv, &n, ids, nullptr, &count))
            return 0;
        if (id)
            *id = ids[0];
        points[0] = hits[0];
        if (u)
            *u = uv[0];
        if (v)
            *v = uv[1];
        if (normal)
            *normal = n;
        return 1;
    }
    case 2: {
        std::vector<ENTITY*> edges;
        std::vector<double> params;
        if (!api_get_ents(origin, unit, radius > 0 ? radius : kDefaultRayRadius, KernelKind::Edge, body, edges, params)
                 .ok()
            || edges.empty())
            return 0;
        auto* edge = static_cast<EDGE*>(edges.front());
        KERNEL_EdgeCurve c;
        if (!KERNEL_GetEdgeCurve(edge, c))
            return 0;
        Pt3D hit = origin + Pt3D(unit.x * params[0], unit.y * params[0], unit.z * params[0]);
        Pt3D foot;
        if (!KERNEL_Bracket([&] {
                 BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(toGp(hit)).Vertex(), KERNEL_SubShape(edge));
                 if (!dist.IsDone() || dist.NbSolution() == 0)
                     throw Standard_Failure("no foot on the edge");
                 foot = toPt(dist.PointOnShape2(1));
             }).ok())
            return 0;
        if (id)
            *id = GEI_GetId(edge);
        points[0] = foot;
        if (c.CurveType() == 1) {
            CheckMidPoint(edge, &points[1]);
            return 2;
        }
        return 1;
    }
    case 3: {
        FACE* face = id ? ACISIdToFace(body, *id, 0) : nullptr;
        if (face == nullptr)
            return 0;
        std::vector<RayHit> found;
        if (!KERNEL_Bracket([&] { found = rayTest(body, origin, unit, kDefaultRayRadius, 7); }).ok())
            return 0;
        const RayHit* last = nullptr;
        for (const RayHit& h : found) {
            if (h.entity == face) {
                last = &h;
                continue;
            }
            std::vector<FACE*> around;
            api_get_faces(h.entity, around);
            if (std::find(around.begin(), around.end(), face) != around.end())
                last = &h;
        }
        if (last == nullptr)
            return 0;
        double fu = last->u, fv = last->v;
        gp_Pnt p = last->point;
        gp_Vec n(0, 0, 1);
        if (!KERNEL_Bracket([&] {
                 TopoDS_Face f = faceShape(face);
                 if (last->entity != face && !faceParams(f, p, fu, fv))
                     throw Standard_Failure("no parameters");
                 gp_Pnt q;
                 outwardNormal(f, fu, fv, q, n);
             }).ok())
            return 0;
        points[0] = toPt(p);
        if (u)
            *u = fu;
        if (v)
            *v = fv;
        if (normal)
            *normal = toPt(n);
        return 1;
    }
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Distances and closest points

namespace {

// The distance between two shapes and the nearest points.
bool shapeDistance(const TopoDS_Shape& a, const TopoDS_Shape& b, gp_Pnt& pa, gp_Pnt& pb, double& d)
{
    BRepExtrema_DistShapeShape dist(a, b);
    if (!dist.IsDone() || dist.NbSolution() == 0)
        return false;
    pa = dist.PointOnShape1(1);
    pb = dist.PointOnShape2(1);
    d = dist.Value();
    return true;
}

TopoDS_Shape kernelShape(ENTITY* entity)
{
    if (entity == nullptr)
        return TopoDS_Shape();
    if (entity->Kind() == KernelKind::Body)
        return KERNEL_Shape(static_cast<BODY*>(entity));
    if (entity->Kind() == KernelKind::Point) {
        Pt3D p = static_cast<APOINT*>(entity)->Position();
        return BRepBuilderAPI_MakeVertex(toGp(p)).Vertex();
    }
    return KERNEL_SubShape(entity);
}

// Keeps the kernel's Escape poll and the busy cursor out of a query.
class QuietKernel {
public:
    QuietKernel()
    {
        if (globals) {
            m_interrupt = globals->kernelInterruptEnabled;
            m_status = globals->statusDisplayEnabled;
            globals->kernelInterruptEnabled = 0;
            globals->statusDisplayEnabled = 0;
        }
    }
    ~QuietKernel()
    {
        if (globals) {
            globals->kernelInterruptEnabled = m_interrupt;
            globals->statusDisplayEnabled = m_status;
        }
    }

private:
    uint8_t m_interrupt = 1, m_status = 1;
};

}  // namespace

short GEI_EntityDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* distance)
{
    // A curve without a kernel entity of its own goes by its edge, a polygon
    // by a wire made for the query.
    std::unique_ptr<BODY> temporary[2];
    auto kernelOf = [&](EntData* e, int slot) -> ENTITY* {
        if (e == nullptr)
            return nullptr;
        if (ENTITY* k = GEI_GetEntity(e))
            return k;
        if (e->ClassType() == 1)
            return GEI_GetCurveEntity(e);
        if (e->ClassType() == ENT_POLYGON) {
            BODY* wire = nullptr;
            if (GEI_QOZToWire(e, &wire) && wire) {
                temporary[slot].reset(wire);
                return wire;
            }
        }
        return nullptr;
    };
    ENTITY* ka = kernelOf(a, 0);
    ENTITY* kb = kernelOf(b, 1);
    if (ka == nullptr || kb == nullptr)
        return 0;
    QuietKernel quiet;
    gp_Pnt onA, onB;
    double d = 0;
    bool found = false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape sa = kernelShape(ka), sb = kernelShape(kb);
        found = shapeDistance(sa, sb, onA, onB, d);
        if (!found || a->ClassType() != 1 || b->ClassType() != 1)
            return;
        // Both curves: the answer is checked against the point of A nearest
        // to the point found on B, and refined by alternating steps when they
        // disagree by more than 0.001.
        gp_Pnt checkA, checkB;
        double d2 = 0;
        found = shapeDistance(sa, BRepBuilderAPI_MakeVertex(onB).Vertex(), checkA, checkB, d2);
        if (!found || !(std::abs(d2 - d) > 0.001))
            return;
        gp_Pnt pA = checkA, pB = onB, x;
        double step = d2;
        for (int i = 0; i < 5 && found; i++) {
            if (i % 2 == 0)
                found = shapeDistance(BRepBuilderAPI_MakeVertex(pA).Vertex(), sb, x, pB, step);
            else
                found = shapeDistance(sa, BRepBuilderAPI_MakeVertex(pB).Vertex(), pA, x, step);
        }
        onA = pA, onB = pB, d = step;
    });
    // A step of the check that failed fails the query: its points would be half-made.
    if (!result.ok() || !found)
        return 0;
    if (pa)
        *pa = toPt(onA);
    if (pb)
        *pb = toPt(onB);
    if (distance)
        *distance = d;
    return 1;
}

outcome api_ptent_rel(const Pt3D& point, ENTITY* entity, short* containment)
{
    if (entity == nullptr || containment == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    return KERNEL_Bracket([&] {
        TopoDS_Shape shape = kernelShape(entity);
        if (shape.IsNull())
            throw Standard_Failure("no shape");
        gp_Pnt on, x;
        double d = 0;
        TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(toGp(point)).Vertex();
        if (!shapeDistance(v, shape, x, on, d))
            throw Standard_Failure("no distance");
        if (d <= kResAbs) {
            *containment = KERNEL_POINT_BOUNDARY;
            return;
        }
        *containment = KERNEL_POINT_OUTSIDE;
        if (entity->Kind() == KernelKind::Body && GEI_ClosedBody(static_cast<BODY*>(entity), 0)) {
            BRepClass3d_SolidClassifier classifier(shape, toGp(point), kResAbs);
            if (classifier.State() == TopAbs_IN)
                *containment = KERNEL_POINT_INSIDE;
        }
    });
}

short GEI_PtOnSurface(const Pt3D& point, EntData* entity)
{
    // An entity without a kernel entity keeps every point (point sets show them).
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 1;
    short containment = KERNEL_POINT_OUTSIDE;
    // No answer from the kernel is no evidence that the point is on the body.
    if (!api_ptent_rel(point, kernelEntity, &containment).ok())
        return 0;
    return containment == KERNEL_POINT_OUTSIDE ? 0 : 1;
}

short GEI_FindClosestToBody(BODY* body, const Pt3D& point, Pt3D* closest, double* u, double* v, long* id)
{
    if (body == nullptr)
        return 0;
    const std::vector<std::unique_ptr<FACE>>& faces = body->data().faceHandles;
    const long wanted = id ? *id : -1;
    const gp_Pnt p = toGp(point);
    // Distances this close are equal: the faces meeting at the nearest edge
    // are all as near, and the first of them in the body's order is taken.
    constexpr double kSameDistance = 1e-12;
    double best = 1e12;
    long bestId = -1;
    size_t bestIndex = 0;
    bool found = false, aborted = false;
    TopoDS_Vertex from;
    // Measures face i; false when the user stopped the search.
    const auto measure = [&](size_t i) {
        FACE* face = faces[i].get();
        gp_Pnt onFace;
        double d = 0, fu = 0, fv = 0;
        bool ok = false;
        KERNEL_Bracket([&] {
            const TopoDS_Face shape = faceShape(face);
            if (planarFoot(shape, p, onFace, d, fu, fv)) {
                ok = true;
                return;
            }
            if (from.IsNull())
                from = BRepBuilderAPI_MakeVertex(p).Vertex();
            BRepExtrema_DistShapeShape dist(from, shape);
            if (!dist.IsDone() || dist.NbSolution() == 0)
                return;
            onFace = dist.PointOnShape2(1);
            d = dist.Value();
            if (dist.SupportTypeShape2(1) == BRepExtrema_IsInFace)
                dist.ParOnFaceS2(1, fu, fv);
            else if (!faceParams(shape, onFace, fu, fv))
                return;
            ok = true;
        });
        if (ok && (!found || d < best - kSameDistance || (d <= best + kSameDistance && i < bestIndex))) {
            best = found ? std::min(best, d) : d;
            bestId = GEI_GetId(face);
            bestIndex = i;
            found = true;
            if (closest)
                *closest = toPt(onFace);
            if (u)
                *u = fu;
            if (v)
                *v = fv;
        }
        aborted = globals && globals->errorCode == 333;
        return !aborted;
    };
    if (wanted != -1) {
        // One face asked for: only faces of that id are measured.
        std::vector<FACE*> withId;
        KERNEL_FacesWithId(body, wanted, withId);
        for (FACE* face : withId)
            if (!measure(static_cast<size_t>(face->Index())))
                break;
    } else {
        // Faces nearest by their boxes first, off a tree of the boxes kept
        // with the body: a face whose box lies farther than the best
        // distance so far cannot be nearer, and the search usually ends
        // after a few faces whatever the body's size.
        const kernel::BoxTree* tree = nullptr;
        KERNEL_Bracket([&] { tree = &faceTreeOf(boxesOf(body, false)); });
        if (tree != nullptr && tree->Size() == faces.size()) {
            const double at[3] = {p.X(), p.Y(), p.Z()};
            tree->Nearest(at, [&](size_t i, double bound) {
                if (found && bound > best + kResAbs)
                    return false;
                return measure(i);
            });
        } else {
            for (size_t i = 0; i < faces.size(); i++)
                if (!measure(i))
                    break;
        }
    }
    if (aborted || !found)
        return 0;
    if (id)
        *id = bestId;
    return 1;
}

short GEI_FindClosestPoint(EntData* entity, const Pt3D& point, Pt3D* closest, double* u, double* v, long* id)
{
    return GEI_FindClosestToBody(KERNEL_EntityBody(entity), point, closest, u, v, id);
}

// ---------------------------------------------------------------------------
// Face parameters

short GEI_CalcPtNorm(BODY* body, long id, double u, double v, Pt3D* point, Pt3D* normal)
{
    return KERNEL_FacePtNorm(body ? ACISIdToFace(body, id, 0) : nullptr, u, v, point, normal);
}

short KERNEL_FacePtNorm(FACE* face, double u, double v, Pt3D* point, Pt3D* normal)
{
    if (face == nullptr)
        return 0;
    gp_Pnt p;
    gp_Vec n(0, 0, 0);
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Face f = faceShape(face);
        if (u > 1000 && v > 1000) {
            // Fractions of the face's parameter box, offset by 1000.
            double u0, u1, v0, v1;
            KERNEL_FaceUVBounds(f, u0, u1, v0, v1);
            u = u0 + (u - 1000) * (u1 - u0);
            v = v0 + (v - 1000) * (v1 - v0);
        }
        if (!outwardNormal(f, u, v, p, n))
            BRepAdaptor_Surface(f).D0(u, v, p);
    });
    if (!result.ok())
        return 0;
    if (point)
        *point = toPt(p);
    if (normal)
        *normal = toPt(n);
    return 1;
}

short GEI_SolidPtNorm(EntData* entity, long id, double u, double v, Pt3D* point, Pt3D* normal)
{
    return GEI_CalcPtNorm(KERNEL_EntityBody(entity), id, u, v, point, normal);
}

short GEI_CalcUV(EntData* entity, long id, const Pt3D& point, double* u, double* v)
{
    BODY* body = KERNEL_EntityBody(entity);
    FACE* face = body ? ACISIdToFace(body, id, 0) : nullptr;
    if (face == nullptr)
        return 0;
    double fu = 0, fv = 0;
    outcome result = KERNEL_Bracket([&] {
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(toGp(point)).Vertex(), faceShape(face));
        if (!dist.IsDone() || dist.NbSolution() == 0)
            throw Standard_Failure("no closest point on the face");
        if (!faceParams(faceShape(face), dist.PointOnShape2(1), fu, fv))
            throw Standard_Failure("no face parameters at the closest point");
    });
    if (!result.ok()) {
        ReportError(result, entity, nullptr);
        return 0;
    }
    if (u)
        *u = fu;
    if (v)
        *v = fv;
    return 1;
}

// ---------------------------------------------------------------------------
// Vertices and circular edges

short GEI_GetAllVertices(EntData* entity, Pt3D* points, long room, long* count)
{
    if (count)
        *count = 0;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    std::vector<VERTEX*> vertices;
    api_get_vertices(kernelEntity, vertices);
    long n = 0;
    for (VERTEX* vertex : vertices) {
        if (n >= room || points == nullptr)
            break;
        points[n++] = KERNEL_VertexPoint(vertex);
    }
    if (count)
        *count = n;
    return 1;
}

short GEI_BodyToCenterRadius(EntData* entity, long id, Pt3D* centre, double* radius, double* sweep, Pt3D* normal)
{
    BODY* body = ownerBody(entity);
    EDGE* edge = body ? ACISIdToEdge(body, id, 0) : nullptr;
    if (edge == nullptr)
        return 0;
    SPAtransf transform;
    GEI_GetXForm(body, &transform);
    return GEI_GetCenterRadius(edge, &transform, centre, radius, sweep, normal) ? 1 : 0;
}

void getAxisFromNormal(const Pt3D& n, Pt3D* x, Pt3D* y)
{
    Pt3D xa(-n.y, n.x, 0);
    if (std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64)
        xa = Pt3D(n.z, 0, -n.x);
    xa.normalize();
    Pt3D ya = n ^ xa;
    ya.normalize();
    if (x)
        *x = xa;
    if (y)
        *y = ya;
}

// ---------------------------------------------------------------------------
// Picking

KernelPickUpcalls& KERNEL_PickUpcalls()
{
    static KernelPickUpcalls upcalls;
    return upcalls;
}

short GEI_SelectEntity(EntData* entity, const SelectStruct& request, const double* box, SelectInfoStruct* result,
                       double radius)
{
    const KernelPickUpcalls& up = KERNEL_PickUpcalls();
    if (entity == nullptr || box == nullptr || up.pickBits == nullptr)
        return 0;
    const long bits = up.pickBits(request);
    if ((bits & (1 | 32)) && ENT_Hooks().checkDefPtInBox) {
        // Every vertex takes part: the entity's defining points stand in for
        // them during the box test, and are put back afterwards.
        ENTITY* kernelEntity = GEI_GetEntity(entity);
        std::vector<VERTEX*> vertices;
        if (kernelEntity)
            api_get_vertices(kernelEntity, vertices);
        if (!vertices.empty()) {
            std::vector<Pt3D> positions(vertices.size());
            long count = 0;
            GEI_GetAllVertices(entity, positions.data(), static_cast<long>(positions.size()), &count);
            Pt3D* own = entity->AccessPts(0);
            long ownCount = entity->GetNumDefPts();
            entity->SetPts(positions.data(), count);
            // The pick box (left, bottom, right, top), as the test reads it.
            double pickBox[4] = {box[0], box[1], box[2], box[3]};
            short hit = ENT_Hooks().checkDefPtInBox(entity, request, pickBox, result);
            entity->SetPts(own, ownCount);
            if (hit) {
                if (up.setPickKind)
                    up.setPickKind(result, 4);
                return hit;
            }
        }
    }
    if (!(bits & (4 | 8 | 32)))
        return 0;
    BODY* body = ownerBody(entity);
    if (body == nullptr || up.viewEyeAndReference == nullptr || ENT_Hooks().viewToMod == nullptr)
        return 0;
    Pt3D p, eye, reference;
    double width = 0;
    ENT_Hooks().viewToMod((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0, &p.x, &p.y, &p.z);
    if (!up.viewEyeAndReference(&eye, &reference))
        return 0;
    if (ENT_Hooks().viewNormalAndWidth)
        ENT_Hooks().viewNormalAndWidth(nullptr, &width);
    Pt3D direction = (reference - eye).normal();
    // Far back towards the eye, so that faces in front of the view plane are met too.
    double back = 100.0 * std::abs(width);
    Pt3D start = p - Pt3D(direction.x * back, direction.y * back, direction.z * back);
    Pt3D hits[kFaceHits];
    long ids[kFaceHits];
    double uv[2] = {0, 0};
    short count = 0;
    if (!ProjPtOnFace(body, start, direction, radius, hits, uv, nullptr, ids, nullptr, &count))
        return 0;
    if (up.storeFacePick) {
        KernelFacePick pick;
        pick.object = entity;
        pick.u = uv[0];
        pick.v = uv[1];
        // The first ten hits are kept, as the pick record holds.
        pick.count = count;
        for (short i = 0; i < count && i < 10; i++) {
            pick.points[i] = hits[i];
            pick.ids[i] = ids[i];
        }
        up.storeFacePick(result, pick);
    }
    return 1;
}
