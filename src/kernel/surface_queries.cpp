// Questions about the faces of a surface or solid that change nothing: the
// kind of a face with its characteristic point and direction, point and
// normal at face parameters, principal curvatures at points and at face
// parameters, iso-parameter lines, a face's neighbour, face and edge
// counts, the nearest point with its derivatives, and the trimmed test.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "base/qoz_list.h"
#include "kernel/edge_output.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

namespace {

Pt3D toPt(const gp_XYZ& p) { return Pt3D(p.X(), p.Y(), p.Z()); }

// A face handle's face in its body's own space (without the body's transform).
TopoDS_Face bodySpaceFace(FACE* face)
{
    BODY::Data& d = face->Owner()->data();
    return TopoDS::Face(d.faces(face->Index() + 1));
}

TopoDS_Face modelFace(FACE* face) { return TopoDS::Face(KERNEL_SubShape(face)); }

bool hasGeometry(const TopoDS_Face& face) { return !face.IsNull() && !BRep_Tool::Surface(face).IsNull(); }

// The face of the id in the body (-1: its first face); the body's faces go
// to `all` when it is given.
FACE* findFace(BODY* body, long faceId, std::vector<FACE*>* all)
{
    if (body == nullptr)
        return nullptr;
    std::vector<FACE*> faces;
    if (all != nullptr || faceId == -1) {
        if (!api_get_faces(body, faces).ok())
            return nullptr;
        if (all)
            *all = faces;
        if (faceId == -1)
            return faces.empty() ? nullptr : faces.front();
    }
    return ACISIdToFace(body, faceId, 0);
}

// The parameter at fraction t of [low, high].
double across(double low, double high, double t) { return low + (high - low) * t; }

// A curvature beyond this is taken for an evaluation breakdown.
constexpr double kCurvatureLimit = 1e12;
double clampCurvature(double k) { return std::abs(k) > kCurvatureLimit ? 0.0 : k; }

// ---------------------------------------------------------------------------
// Principal curvatures

bool principalCurvatures(BRepLProp_SLProps& props, bool reversed, double u, double v, double* k1, double* k2,
                                gp_Dir* normal)
{
    props.SetParameters(u, v);
    if (!props.IsNormalDefined() || !props.IsCurvatureDefined())
        return false;
    // OCCT's curvatures are negative where the surface bends away from its
    // natural normal; ours are positive where the face bends away from the
    // side it faces.
    const double sign = reversed ? 1.0 : -1.0;
    const double a = sign * props.MaxCurvature(), b = sign * props.MinCurvature();
    *k1 = clampCurvature(std::max(a, b));
    *k2 = clampCurvature(std::min(a, b));
    if (normal)
        *normal = reversed ? props.Normal().Reversed() : props.Normal();
    return true;
}

// One face's projection and curvature evaluators, made at the first use.
class FaceCurvature {
public:
    explicit FaceCurvature(const TopoDS_Face& face);
    // The foot of the point on the face's surface within its parameter box.
    bool Project(const gp_Pnt& point, double* distance, double* u, double* v);
    // Whether (u, v) lies in the face's parameter box.
    bool Inside(double u, double v, double slack) const;
    bool Curvatures(double u, double v, double* k1, double* k2, gp_Dir* normal);

private:
    bool Prepare();
    TopoDS_Face m_face;
    bool m_reversed;
    int m_state = 0;  // 0 not made, 1 made, 2 failed
    double m_u0 = 0, m_u1 = 0, m_v0 = 0, m_v1 = 0;
    GeomAPI_ProjectPointOnSurf m_projection;
    BRepAdaptor_Surface m_adaptor;
    std::optional<BRepLProp_SLProps> m_props;
};

FaceCurvature::FaceCurvature(const TopoDS_Face& face)
    : m_face(face), m_reversed(face.Orientation() == TopAbs_REVERSED)
{
}

bool FaceCurvature::Prepare()
{
    if (m_state != 0)
        return m_state == 1;
    m_state = 2;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(m_face);
    if (surface.IsNull())
        return false;
    BRepTools::UVBounds(m_face, m_u0, m_u1, m_v0, m_v1);
    m_projection.Init(surface, m_u0, m_u1, m_v0, m_v1);
    m_adaptor.Initialize(m_face, Standard_False);
    m_props.emplace(m_adaptor, 2, 1e-9);
    m_state = 1;
    return true;
}

bool FaceCurvature::Project(const gp_Pnt& point, double* distance, double* u, double* v)
{
    if (!Prepare())
        return false;
    m_projection.Perform(point);
    if (!m_projection.IsDone() || m_projection.NbPoints() == 0)
        return false;
    m_projection.LowerDistanceParameters(*u, *v);
    *distance = m_projection.LowerDistance();
    return true;
}

bool FaceCurvature::Inside(double u, double v, double slack) const
{
    return u >= m_u0 - slack && u <= m_u1 + slack && v >= m_v0 - slack && v <= m_v1 + slack;
}

bool FaceCurvature::Curvatures(double u, double v, double* k1, double* k2, gp_Dir* normal)
{
    if (!Prepare())
        return false;
    if (principalCurvatures(*m_props, m_reversed, u, v, k1, k2, normal))
        return true;
    // A parametric singularity (a sphere's pole, a cone's apex seen from
    // its side) has no normal of its own: the point a hair inside the box
    // stands for it.
    const double du = (m_u1 - m_u0) * 1e-9, dv = (m_v1 - m_v0) * 1e-9;
    return principalCurvatures(*m_props, m_reversed, u < (m_u0 + m_u1) / 2 ? u + du : u - du,
                               v < (m_v0 + m_v1) / 2 ? v + dv : v - dv, k1, k2, normal);
}

// A face's box as six numbers, tested for a point many times over.
struct PlainBox {
    double low[3] = {1, 1, 1}, high[3] = {0, 0, 0};  // empty until set
    void Grow(double by)
    {
        for (int i = 0; i < 3; i++)
            low[i] -= by, high[i] += by;
    }
    bool Holds(const gp_Pnt& p) const
    {
        return p.X() >= low[0] && p.X() <= high[0] && p.Y() >= low[1] && p.Y() <= high[1] && p.Z() >= low[2] &&
               p.Z() <= high[2];
    }
};

}  // namespace

long GEI_SurfaceCurvature(EntData* entity, long count, double* curvatures, Pt3D* points, DPt3D* displayPoints,
                          Pt3D* normals)
{
    if ((points == nullptr && displayPoints == nullptr) || curvatures == nullptr || count <= 0)
        return 0;
    BODY* body = KERNEL_EntityBody(entity);
    std::vector<FACE*> handles;
    if (body == nullptr || !api_get_faces(body, handles).ok())
        return 0;
    std::fill(curvatures, curvatures + 2 * count, 0.0);
    if (normals)
        std::fill(normals, normals + count, Pt3D(0, 0, 0));

    long evaluated = 0;
    KERNEL_Bracket([&] {
        // Every face with geometry, with its box in the body's own space,
        // grown so that points on the face lie inside it.
        std::deque<FaceCurvature> faces;  // built in place: they cannot move
        std::vector<PlainBox> boxes;
        Bnd_Box whole;
        for (FACE* handle : handles) {
            TopoDS_Face face = bodySpaceFace(handle);
            if (!hasGeometry(face))
                continue;
            Bnd_Box box;
            BRepBndLib::Add(face, box);
            faces.emplace_back(face);
            whole.Add(box);
            PlainBox plain;
            if (!box.IsVoid())
                box.Get(plain.low[0], plain.low[1], plain.low[2], plain.high[0], plain.high[1], plain.high[2]);
            boxes.push_back(plain);
        }
        if (faces.empty())
            return;
        const double size = whole.IsVoid() ? 1.0 : std::sqrt(whole.SquareExtent());
        const double onTolerance = 1e-6 * (1.0 + size);
        for (PlainBox& box : boxes)
            box.Grow(onTolerance);
        const gp_Trsf& trsf = body->data().trsf;
        const bool moved = trsf.Form() != gp_Identity;
        const gp_Trsf inverse = trsf.Inverted();

        // The face a point lies on: the one that took the point before
        // first (display points come face by face), then the faces in the
        // body's order whose boxes hold it; a point on none of them goes to
        // the nearest of those, or of all faces.
        size_t last = 0;
        for (long j = 0; j < count; j++) {
            gp_Pnt p = points ? gp_Pnt(points[j].x, points[j].y, points[j].z)
                              : gp_Pnt(displayPoints[j].x, displayPoints[j].y, displayPoints[j].z);
            if (moved)
                p.Transform(inverse);
            const double tolerance = onTolerance + 1e-6 * std::max({std::abs(p.X()), std::abs(p.Y()), std::abs(p.Z())});
            double u = 0, v = 0, distance = 0;
            std::optional<size_t> chosen;
            double bestDistance = 0, bestU = 0, bestV = 0;
            std::optional<size_t> best;
            auto tryFace = [&](size_t i) {
                if (!faces[i].Project(p, &distance, &u, &v))
                    return false;
                if (distance <= tolerance && faces[i].Inside(u, v, 1e-9))
                    return true;
                if (!best || distance < bestDistance)
                    best = i, bestDistance = distance, bestU = u, bestV = v;
                return false;
            };
            if (boxes[last].Holds(p) && tryFace(last))
                chosen = last;
            for (size_t i = 0; !chosen && i < faces.size(); i++)
                if (i != last && boxes[i].Holds(p) && tryFace(i))
                    chosen = i;
            for (size_t i = 0; !chosen && !best && i < faces.size(); i++)
                tryFace(i);
            if (!chosen && best)
                chosen = *best, u = bestU, v = bestV;
            if (!chosen)
                continue;
            last = *chosen;
            double k1 = 0, k2 = 0;
            gp_Dir normal;
            if (!faces[last].Curvatures(u, v, &k1, &k2, normals ? &normal : nullptr))
                continue;
            curvatures[2 * j] = k1;
            curvatures[2 * j + 1] = k2;
            if (normals)
                normals[j] = toPt(normal.XYZ());
            evaluated++;
        }
    });
    return evaluated;
}

short GEI_CurvatureAtUV(EntData* entity, long faceId, double u, double v, double* k1, double* k2)
{
    FACE* face = findFace(KERNEL_EntityBody(entity), faceId, nullptr);
    if (face == nullptr)
        return 0;
    double a = 0, b = 0;
    bool done = false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Face f = bodySpaceFace(face);
        if (!hasGeometry(f))
            return;
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        BRepAdaptor_Surface adaptor(f, Standard_False);
        BRepLProp_SLProps props(adaptor, 2, 1e-9);
        done = principalCurvatures(props, f.Orientation() == TopAbs_REVERSED, across(u0, u1, u),
                                          across(v0, v1, v), &a, &b, nullptr);
    });
    if (!result.ok() || !done)
        return 0;
    if (k1)
        *k1 = a;
    if (k2)
        *k2 = b;
    return 1;
}

// ---------------------------------------------------------------------------
// Face kind, point and normal

short GEI_GetFaceType(EntData* entity, long faceId, Pt3D* point, Pt3D* direction, double* radius1, double* radius2,
                      long* faceCount)
{
    if (radius1)
        *radius1 = 0;
    if (radius2)
        *radius2 = 0;
    if (point)
        *point = Pt3D(0, 0, 0);
    if (direction)
        *direction = Pt3D(0, 0, 0);
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    std::vector<FACE*> faces;
    const bool wantCount = faceCount != nullptr || faceId == -1;
    FACE* face = findFace(body, faceId, wantCount ? &faces : nullptr);
    if (wantCount && faceCount)
        *faceCount = static_cast<long>(faces.size());
    return KERNEL_FaceKind(face, point, direction);
}

short KERNEL_FaceKind(FACE* face, Pt3D* point, Pt3D* direction)
{
    if (face == nullptr)
        return 0;
    short kind = 0;
    Pt3D at(0, 0, 0), along(0, 0, 0);
    KERNEL_Bracket([&] {
        TopoDS_Face f = modelFace(face);
        if (!hasGeometry(f))
            return;
        BRepAdaptor_Surface surface(f, Standard_False);
        switch (surface.GetType()) {
        case GeomAbs_Cylinder:
            kind = 2;
            at = toPt(surface.Cylinder().Location().XYZ());
            along = toPt(surface.Cylinder().Axis().Direction().XYZ());
            break;
        case GeomAbs_Cone:
            kind = 2;
            at = toPt(surface.Cone().Location().XYZ());
            along = toPt(surface.Cone().Axis().Direction().XYZ());
            break;
        case GeomAbs_Sphere:
            kind = 3;
            at = toPt(surface.Sphere().Location().XYZ());
            break;
        case GeomAbs_Torus:
            kind = 4;
            at = toPt(surface.Torus().Location().XYZ());
            break;
        case GeomAbs_Plane: {
            kind = 1;
            // The plane's point and normal in the body's own space.
            TopoDS_Face own = bodySpaceFace(face);
            double u0 = 1.0, u1 = 1.0, v0 = 1.0, v1 = 1.0;
            KERNEL_Bracket([&] { KERNEL_FaceUVBounds(own, u0, u1, v0, v1); });
            at = toPt(BRepAdaptor_Surface(own, Standard_False).Value(u0, v0).XYZ());
            gp_Dir normal;
            if (KERNEL_PlanarNormal(own, normal))
                along = toPt(normal.XYZ());
            break;
        }
        default:
            kind = 5;
            break;
        }
    });
    if (point)
        *point = at;
    if (direction)
        *direction = along;
    return kind;
}

namespace {

// The summary of a planar face bounded by straight edges, on a body placed
// without scaling, from its plane and parameter box as the walk over its
// edges for its box found them: the box's middle (in model space) and its
// low corner (in the body's own space, whose plane parameters a rigid
// placement keeps) need no further walk. False, with nothing set, for any
// other face: the caller then asks for kind and middle as one face at a time
// does.
bool straightPlanarSummary(FACE* face, const KernelFacePlane& described, KernelFaceSummary& s)
{
    const gp_Trsf& place = face->Owner()->data().trsf;
    if (!described.straight || std::abs(place.ScaleFactor() - 1.0) > 1e-12)
        return false;
    const gp_Pln& plane = described.plane;
    const gp_Ax3& axes = plane.Position();
    const bool reversed = KERNEL_SubShape(face).Orientation() == TopAbs_REVERSED;
    // The normal of the parameters (u along, v along), as the face looks.
    gp_Vec normal = gp_Vec(axes.XDirection()).Crossed(gp_Vec(axes.YDirection()));
    normal.Normalize();
    if (reversed)
        normal.Reverse();
    gp_Dir along = axes.Direction();
    if (reversed)
        along.Reverse();
    const gp_Trsf back = place.Inverted();
    along.Transform(back);
    const double u0 = described.u0, u1 = described.u1, v0 = described.v0, v1 = described.v1;
    s.kind = 1;
    s.point = toPt(ElSLib::Value(u0, v0, plane).Transformed(back).XYZ());
    s.direction = toPt(along.XYZ());
    s.middle = toPt(ElSLib::Value(u0 + 0.5 * (u1 - u0), v0 + 0.5 * (v1 - v0), plane).XYZ());
    s.normal = toPt(normal.XYZ());
    s.middleFound = true;
    return true;
}

}  // namespace

short GEI_FaceIds(EntData* entity, std::vector<long>* ids)
{
    if (ids == nullptr)
        return 0;
    ids->clear();
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    const std::vector<std::unique_ptr<FACE>>& faces = body->data().faceHandles;
    ids->reserve(faces.size());
    for (const std::unique_ptr<FACE>& face : faces)
        ids->push_back(GEI_GetId(face.get()));
    return 1;
}

short GEI_FaceSummaries(EntData* entity, std::vector<KernelFaceSummary>* summaries, const std::vector<long>* ids)
{
    if (summaries == nullptr)
        return 0;
    summaries->clear();
    BODY* body = KERNEL_EntityBody(entity);
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return 0;
    summaries->reserve(faces.size());
    const std::shared_ptr<const std::vector<KernelFacePlane>> planes = KERNEL_FacePlanes(body);
    const bool idsGiven = ids != nullptr && ids->size() == faces.size();
    for (FACE* face : faces) {
        KernelFaceSummary s;
        const size_t at = static_cast<size_t>(face->Index());
        s.id = idsGiven && at < ids->size() ? (*ids)[at] : GEI_GetId(face);
        bool done = false;
        if (planes != nullptr && at < planes->size())
            KERNEL_Bracket([&] { done = straightPlanarSummary(face, (*planes)[at], s); });
        if (!done) {
            s.kind = KERNEL_FaceKind(face, &s.point, &s.direction);
            s.middleFound = KERNEL_FacePtNorm(face, 1000.5, 1000.5, &s.middle, &s.normal) != 0;
        }
        summaries->push_back(s);
    }
    return 1;
}

short GEI_SurfaceEvalPtNormal(EntData* entity, double u, double v, Pt3D* point, Pt3D* normal, short normalised)
{
    FACE* face = findFace(KERNEL_EntityBody(entity), -1, nullptr);
    if (face == nullptr)
        return 0;
    gp_Pnt p;
    gp_Vec n;
    bool done = false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Face f = modelFace(face);
        if (!hasGeometry(f))
            return;
        if (normalised) {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            u = across(u0, u1, u);
            v = across(v0, v1, v);
        }
        done = KERNEL_FaceNormalAt(f, u, v, p, n);
    });
    if (!result.ok() || !done)
        return 0;
    if (point)
        *point = toPt(p.XYZ());
    if (normal)
        *normal = toPt(n.XYZ());
    return 1;
}

// ---------------------------------------------------------------------------
// Iso-parameter lines, neighbours and counts

short GEI_CalcIsoline(EntData* entity, long faceId, short direction, double fraction, qozList* curves)
{
    FACE* face = findFace(KERNEL_EntityBody(entity), faceId, nullptr);
    if (face == nullptr || curves == nullptr)
        return 0;
    const int which = std::abs(direction);
    if (which != 1 && which != 2)
        return 0;
    std::vector<TopoDS_Edge> edges;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Face f = modelFace(face);
        if (!hasGeometry(f))
            return;
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        // 1: along u, at a v value; 2: along v, at a u value.
        edges = which == 1 ? KERNEL_FaceIsoEdges(f, false, across(v0, v1, fraction))
                           : KERNEL_FaceIsoEdges(f, true, across(u0, u1, fraction));
    });
    if (!result.ok() || edges.empty())
        return 0;
    for (const TopoDS_Edge& edge : edges) {
        EntData* curve = nullptr;
        if (KERNEL_EdgeToCurve(edge, 2, &curve, 6) && curve != nullptr)
            curves->Add(curve);
    }
    return 1;
}

short GEI_FaceParameterBox(EntData* entity, long faceId, double* u0, double* u1, double* v0, double* v1)
{
    FACE* face = findFace(KERNEL_EntityBody(entity), faceId, nullptr);
    if (face == nullptr)
        return 0;
    double box[4] = {0, 0, 0, 0};
    bool ok = false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Face f = modelFace(face);
        if (!hasGeometry(f))
            return;
        BRepTools::UVBounds(f, box[0], box[1], box[2], box[3]);
        ok = true;
    });
    if (!result.ok() || !ok)
        return 0;
    if (u0) *u0 = box[0];
    if (u1) *u1 = box[1];
    if (v0) *v0 = box[2];
    if (v1) *v1 = box[3];
    return 1;
}

short GEI_GetFaceNeigbors(EntData* entity, long faceId, long* edgeId, long* otherFaceId)
{
    if (edgeId)
        *edgeId = 0;
    if (otherFaceId)
        *otherFaceId = 0;
    BODY* body = KERNEL_EntityBody(entity);
    FACE* face = body ? ACISIdToFace(body, faceId, 0) : nullptr;
    if (face == nullptr)
        return 0;
    std::vector<EDGE*> edges;
    if (!api_get_edges(face, edges).ok() || edges.empty())
        return 0;
    if (edgeId)
        *edgeId = GEI_GetId(edges.front());
    std::vector<FACE*> faces;
    if (!api_get_faces(edges.front(), faces).ok() || faces.size() < 2)
        return 0;
    for (size_t i = 0; i < 2; i++)
        if (faces[i] != face && otherFaceId)
            *otherFaceId = GEI_GetId(faces[i]);
    return 1;
}

namespace {

// The number of faces or edges of the entity's body into `count`.
template <class Handle>
short countOf(EntData* entity, long* count, outcome (*list)(ENTITY*, std::vector<Handle*>&))
{
    BODY* body = KERNEL_EntityBody(entity);
    std::vector<Handle*> items;
    if (body == nullptr || !list(body, items).ok())
        return 0;
    if (count)
        *count = static_cast<long>(items.size());
    return 1;
}

}  // namespace

short GEI_GetFaceCounts(EntData* entity, long* count) { return countOf<FACE>(entity, count, api_get_faces); }
short GEI_GetEdgeCounts(EntData* entity, long* count) { return countOf<EDGE>(entity, count, api_get_edges); }

short GEI_GetNumPatches(EntData*, short*, short*) { return 0; }
short GEI_ClassifyBodies(EntData*, EntData*) { return 0; }

// ---------------------------------------------------------------------------
// Nearest point and derivatives

void GEI_SurfaceDerivatives(EntData* entity, Pt3D point, Pt3D* nearest, Pt3D* du, Pt3D* dv)
{
    for (Pt3D* out : {nearest, du, dv})
        if (out)
            *out = Pt3D(0, 0, 0);
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return;
    Pt3D foot;
    double u = 0, v = 0;
    long id = -1;
    if (!GEI_FindClosestToBody(body, point, &foot, &u, &v, &id))
        return;
    if (nearest)
        *nearest = foot;
    FACE* face = ACISIdToFace(body, id, 0);
    if (face == nullptr)
        return;
    gp_Pnt at;
    gp_Vec d1u, d1v;
    // The parameters of the model-space face are those of the body's own.
    if (!KERNEL_Bracket([&] { BRepAdaptor_Surface(bodySpaceFace(face), Standard_False).D1(u, v, at, d1u, d1v); }).ok())
        return;
    if (du)
        *du = toPt(d1u.XYZ());
    if (dv)
        *dv = toPt(d1v.XYZ());
}

// ---------------------------------------------------------------------------
// Trimmed faces

short IsPointOn(FACE* face, double u, double v)
{
    if (face == nullptr || face->Kind() != KernelKind::Face)
        return 0;
    constexpr double kOnBoundary = 0.001;
    bool on = false;
    KERNEL_Bracket([&] {
        TopoDS_Face f = modelFace(face);
        if (!hasGeometry(f))
            return;
        TopoDS_Vertex at = BRepBuilderAPI_MakeVertex(BRepAdaptor_Surface(f, Standard_False).Value(u, v)).Vertex();
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More() && !on; e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge)) {
                // A collapsed edge is its vertex.
                TopExp_Explorer vertex(edge, TopAbs_VERTEX);
                if (vertex.More())
                    on = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())).Distance(BRep_Tool::Pnt(at)) < kOnBoundary;
                continue;
            }
            BRepExtrema_DistShapeShape distance(at, edge);
            on = distance.IsDone() && distance.NbSolution() > 0 && distance.Value() < kOnBoundary;
        }
    });
    return on ? 1 : 0;
}

short GEI_IsTrimmed(EntData* surface, long* loopCount)
{
    BODY* body = KERNEL_EntityBody(surface);
    if (body == nullptr)
        return 0;
    std::vector<FACE*> faces;
    if (!api_get_faces(body, faces).ok() || faces.empty())
        return 0;
    long mostLoops = 0;
    KERNEL_Bracket([&] {
        for (FACE* face : faces) {
            long loops = 0;
            for (TopExp_Explorer w(modelFace(face), TopAbs_WIRE); w.More(); w.Next())
                loops++;
            mostLoops = std::max(mostLoops, loops);
        }
    });
    if (loopCount)
        *loopCount = mostLoops;
    if (mostLoops > 1)
        return 1;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!KERNEL_Bracket([&] { BRepTools::UVBounds(modelFace(faces.front()), u0, u1, v0, v1); }).ok())
        return 0;
    const double corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (const auto& c : corners)
        if (!IsPointOn(faces.front(), c[0], c[1]))
            return 1;
    return 0;
}
