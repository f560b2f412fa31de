// Smooth edge chains (the edges that continue a picked edge tangentially)
// and the automatic removal of holes, fillets and rounds from a solid.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Edge.hxx>

#include <cmath>

#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "kernel/operation_shapes.h"

namespace {

// The normal resolution of direction tests: the edges OCCT builds along a
// fillet meet their neighbours tangentially only to its approximation
// tolerance, far above the 1e-10 of exact geometry.
constexpr double kResNor = 1e-6;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The surface normal of a face (as the face looks) at the foot of a point.
bool normalAt(const TopoDS_Face& face, const gp_Pnt& p, gp_Vec& normal)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    // BRep_Tool::Surface returns the surface with the face's location applied, so the point and
    // the surface share one space. The projection runs on the whole surface, not on the trimmed
    // face, so the foot may lie outside the face's edges. Without any foot there is no normal to
    // give.
    GeomAPI_ProjectPointOnSurf foot(p, surface);
    if (!foot.IsDone() || foot.NbPoints() == 0)
        return false;
    double u, v;
    // A curved surface can give several feet, such as the near and the far side of a cylinder; the
    // nearest one counts.
    foot.LowerDistanceParameters(u, v);
    gp_Pnt at;
    return KERNEL_FaceNormalAt(face, u, v, at, normal);
}

// The faces of an edge in the body's order.
std::vector<FACE*> facesOfEdge(EDGE* edge)
{
    std::vector<FACE*> faces;
    api_get_faces(edge, faces);
    return faces;
}

bool hasSurface(FACE* face, GeomAbs_SurfaceType kind)
{
    return BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType() == kind;
}

bool sharesEdge(FACE* a, FACE* b)
{
    // IsSame ignores orientation, which matters here: two neighbouring faces usually hold their
    // common edge in opposite orientations, and IsEqual would miss it. A face given twice shares
    // its own edges and so yields true.
    for (TopExp_Explorer x(KERNEL_SubShape(a), TopAbs_EDGE); x.More(); x.Next())
        for (TopExp_Explorer y(KERNEL_SubShape(b), TopAbs_EDGE); y.More(); y.Next())
            if (x.Current().IsSame(y.Current()))
                return true;
    return false;
}

}  // namespace

// Returns 1 once a chain is found, whether or not ids is given; with ids null the call can still
// draw the chain.
short GEI_GetSmoothEdges(EntData* solid, short draw, long edgeId, qozList* ids)
{
    EDGE* edge = ACISIdToEdge(KERNEL_EntityBody(solid), edgeId, 0);
    if (edge == nullptr)
        return 0;
    ENTITY_LIST chain;
    if (!api_smooth_edge_seq(edge, chain).ok() || chain.empty())
        return 0;
    for (ENTITY* e : chain) {
        long id = GEI_GetId(e);
        // An edge without an id is left out of the list but is still drawn below.
        if (id != -1 && ids != nullptr)
            ids->Add(&id);
        if (draw)
            DisplayEntity(e, nullptr);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Automatic feature removal

short same_direction(const Pt3D& a, const Pt3D& b)
{
    // Both vectors must have unit length: the cross product's length is then the sine of the
    // angle, so they may differ by about 1e-6 radians. The dot product turns away opposite
    // vectors, whose cross product is zero too, and a zero vector. For (1, 0, 0) and a direction
    // tilted by 0.001 the cross length is 0.001, and the answer is 0.
    return dot(a, b) > kResNor && (a ^ b).length() < kResNor ? 1 : 0;
}

// Tells whether the two faces run smoothly into each other at the edge. Only the point at
// parameter 0 is tested, and the edge itself need not be straight.
short EdgeIsTangentLine(EDGE* edge)
{
    if (edge == nullptr)
        return 0;
    // A non-manifold edge is judged by its first two faces.
    std::vector<FACE*> faces = facesOfEdge(edge);
    // An edge on an open boundary has a single face and nothing to be tangent to.
    if (faces.size() < 2)
        return 0;
    Pt3D p;
    if (!EdgeEvalPoint(edge, 0, &p, nullptr))
        return 0;
    gp_Vec n1, n2;
    gp_Pnt at(p.x, p.y, p.z);
    // The lengths are tested before Normalized is called below, which throws on a zero vector.
    if (!normalAt(TopoDS::Face(KERNEL_SubShape(faces[0])), at, n1) ||
        !normalAt(TopoDS::Face(KERNEL_SubShape(faces[1])), at, n2) || n1.Magnitude() < 1e-12 ||
        n2.Magnitude() < 1e-12)
        return 0;
    // The limit allows about 2.5 degrees between the normals: 2 degrees give 0.9994 and pass, 3
    // degrees give 0.9986 and fail. The absolute value lets normals that point opposite ways count
    // as tangent as well.
    return std::fabs(n1.Normalized().Dot(n2.Normalized())) > 0.999 ? 1 : 0;
}

// Returns the first face in list order that has exactly two tangent edges or, with more set, at
// least two. A face with four tangent edges is passed over when more is 0 and can be returned when
// it is 1.
FACE* AFR_FindTangentFace(const std::vector<FACE*>& faces, short more)
{
    for (FACE* f : faces) {
        std::vector<EDGE*> edges;
        api_get_edges(f, edges);
        int tangent = 0;
        for (EDGE* e : edges)
            tangent += EdgeIsTangentLine(e);
        if (tangent == 2 || (more && tangent >= 2))
            return f;
    }
    return nullptr;
}

// The output arguments are written only when the result is 1; on 0 they keep what they held.
short AFR_FindCylinder(FACE* face, Pt3D& base, Pt3D& top, double& radius)
{
    if (face == nullptr)
        return 0;
    BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(face)));
    if (s.GetType() != GeomAbs_Cylinder)
        return 0;
    gp_Cylinder c = s.Cylinder();
    gp_Pnt o = c.Location();
    gp_Dir d = c.Axis().Direction();
    base = Pt3D(o.X(), o.Y(), o.Z());
    // The direction has unit length, so top lies one unit from base. The pair gives the axis, not
    // the height of the face.
    top = Pt3D(o.X() + d.X(), o.Y() + d.Y(), o.Z() + d.Z());
    radius = c.Radius();
    return 1;
}

short IsClosedHole(FACE* face)
{
    std::vector<EDGE*> edges;
    if (face == nullptr || !api_get_edges(face, edges).ok())
        return 0;
    for (EDGE* e : edges) {
        if (GEI_EdgeCurveType(e) != 2)
            continue;
        double range = 0;
        outcome read = KERNEL_Bracket([&] {
            BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(e)));
            range = c.LastParameter() - c.FirstParameter();
        });
        // The limit is just under 2 pi (6.283185...), so a full turn passes despite rounding,
        // while a half circle with a range of 3.14159 does not. An edge that could not be read is
        // skipped and the search goes on.
        if (read.ok() && std::fabs(range) > 6.28318)
            return 1;
    }
    return 0;
}

outcome api_remove_faces(int count, FACE** faces, const Pt3D&, const Pt3D&)
{
    if (count <= 0 || faces == nullptr || faces[0] == nullptr)
        return outcome{KERR_NULL_ENTITY, "no faces to remove"};
    // The first face decides which body is changed; the loop below holds the others to the same
    // one.
    BODY* body = faces[0]->Owner();
    return KERNEL_Bracket([&] {
        TopoDS_Shape shape = KERNEL_Shape(body);
        BRepAlgoAPI_Defeaturing defeature;
        defeature.SetShape(shape);
        for (int i = 0; i < count; i++) {
            if (faces[i] == nullptr || faces[i]->Owner() != body)
                throw Standard_Failure("the faces to remove lie on more than one body");
            defeature.AddFaceToRemove(KERNEL_SubShape(faces[i]));
        }
        defeature.SetRunParallel(Standard_False);
        defeature.Build(KERNEL_Progress());
        if (!defeature.IsDone() || defeature.HasErrors())
            throw Standard_Failure("the faces could not be removed");
        // Reached only after a successful build, so every throw above comes before the body's
        // shape is replaced. The attributes are carried over as an argument, hence before the
        // replacement itself runs.
        KERNEL_ReplaceShape(body, defeature.Shape(), KERNEL_CarryAttributes(body, defeature.Shape(), defeature));
    });
}

short AFR_RemoveFace(FACE* face)
{
    Pt3D origin;
    // A null face needs no test here: api_remove_faces turns it away through its check of
    // faces[0].
    return api_remove_faces(1, &face, origin, origin).ok() ? 1 : 0;
}

void GetSmoothEdges(BODY* body, EDGE* start, std::vector<EDGE*>& chain)
{
    chain.clear();
    if (body == nullptr || start == nullptr)
        return;
    chain.push_back(start);
    std::vector<EDGE*> all;
    api_get_edges(body, all);
    auto ends = [](EDGE* e, TopoDS_Vertex& first, TopoDS_Vertex& last) {
        // The last argument makes TopExp heed the edge's orientation: a reversed edge gives its
        // vertices swapped.
        TopExp::Vertices(TopoDS::Edge(KERNEL_SubShape(e)), first, last, Standard_True);
    };
    auto direction = [](EDGE* e, double u) {
        KERNEL_EdgeCurve c;
        Pt3D p, t;
        if (KERNEL_GetEdgeCurve(e, c))
            c.Eval(u, &p, &t);
        t.normalize();
        return t;
    };
    EDGE* current = start;
    // Each round looks on from the edge added last, after its end or before its start. Where
    // several edges fit, the first in the body's order wins. No edge enters the chain twice, so a
    // closed loop stops when it comes round to its start.
    for (;;) {
        TopoDS_Vertex curFirst, curLast;
        ends(current, curFirst, curLast);
        EDGE* found = nullptr;
        for (EDGE* e : all) {
            if (e == current || std::find(chain.begin(), chain.end(), e) != chain.end())
                continue;
            TopoDS_Vertex first, last;
            ends(e, first, last);
            if ((first.IsSame(curLast) && same_direction(direction(current, 1), direction(e, 0))) ||
                (last.IsSame(curFirst) && same_direction(direction(e, 1), direction(current, 0)))) {
                found = e;
                break;
            }
        }
        if (found == nullptr)
            return;
        size_t before = chain.size();
        chain.push_back(found);
        if (chain.size() == before)
            return;
        current = found;
    }
}

int EdgeCount(ENTITY* entity)
{
    std::vector<EDGE*> edges;
    api_get_edges(entity, edges);
    return static_cast<int>(edges.size());
}

int ShowList(const std::vector<ENTITY*>& list)
{
    for (ENTITY* e : list) {
        if (ENT_Hooks().penDrawMode)
            ENT_Hooks().penDrawMode(1, 1, 1);
        GEOM_SetColor(4);
        DisplayEntity(e, nullptr);
    }
    return static_cast<int>(list.size());
}

namespace {

// One round of the removal on the body (a copy, changed in place): true
// when a feature went.
bool removeOneFeature(BODY* body)
{
    // This list describes the body before any removal, so every successful removal below returns
    // at once. A failed one may fall through to the next kind, because api_remove_faces replaces
    // the shape only on success.
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    Pt3D base, top;
    double radius;
    // A fillet or round between two tangent edges: a cylinder that is not
    // a drilled hole, or a torus.
    if (FACE* t = AFR_FindTangentFace(faces, 0)) {
        // Only the first face with exactly two tangent edges is tried in a round. A cylinder with
        // a closed rim is left to the hole search below.
        if (AFR_FindCylinder(t, base, top, radius)) {
            if (!IsClosedHole(t) && AFR_RemoveFace(t))
                return true;
        } else if (hasSurface(t, GeomAbs_Torus) && AFR_RemoveFace(t)) {
            return true;
        }
    }
    // Drilled holes.
    for (FACE* f : faces)
        if (AFR_FindCylinder(f, base, top, radius) && IsClosedHole(f) && AFR_RemoveFace(f))
            return true;
    // A chain of rounds along the longest smooth chain of a tangent face's
    // tangent edges.
    FACE* t = AFR_FindTangentFace(faces, 1);
    if (t == nullptr)
        return false;
    std::vector<EDGE*> edges;
    api_get_edges(t, edges);
    EDGE* longest = nullptr;
    size_t length = 0;
    for (EDGE* e : edges) {
        if (!EdgeIsTangentLine(e))
            continue;
        std::vector<EDGE*> chain;
        GetSmoothEdges(body, e, chain);
        ShowList(std::vector<ENTITY*>(chain.begin(), chain.end()));
        // The strict comparison keeps the first of equally long chains: lengths 3, 5, 5 choose the
        // second edge.
        if (chain.size() > length)
            longest = e, length = chain.size();
    }
    if (longest == nullptr)
        return false;
    std::vector<EDGE*> chain;
    GetSmoothEdges(body, longest, chain);
    std::vector<FACE*> removal;
    // The current face moves along with the chain, so each face taken shares an edge with the one
    // before it. With a plane t and rounds r1 and r2 along its edges, r1 is taken for its edge
    // with t, then r2 for its edge with r1. The plane shares edges with itself but fails the
    // surface test.
    FACE* current = t;
    for (EDGE* e : chain)
        for (FACE* f : facesOfEdge(e)) {
            if (std::find(removal.begin(), removal.end(), f) != removal.end() || !sharesEdge(f, current))
                continue;
            if (hasSurface(f, GeomAbs_Cone) || hasSurface(f, GeomAbs_Cylinder) || hasSurface(f, GeomAbs_Torus) ||
                hasSurface(f, GeomAbs_Sphere)) {
                removal.push_back(f);
                current = f;
            }
        }
    if (removal.empty())
        return false;
    ShowList(std::vector<ENTITY*>(removal.begin(), removal.end()));
    Pt3D origin;
    // All the faces go in one call, so either the whole run is removed or the body stays as it
    // was.
    return api_remove_faces(static_cast<int>(removal.size()), removal.data(), origin, origin).ok();
}

// The solid holds the body alone from now on.
void makePlain(EntData* solid, BODY* body)
{
    GEI_AssignBody(solid, body, 0);
    solid->m_flags.SetSubType(16);
    solid->RemoveLinks(0, 0);
    solid->Regen();
}

}  // namespace

// Removes one feature per round until a round finds none. With two fillets and a hole that can
// each be removed alone, three rounds change the solid, the fourth ends the loop and the result is
// 1. A result of 0 means the solid kept its body.
short GEI_BuildAFRInfo(EntData* solid)
{
    BODY* current = KERNEL_EntityBody(solid);
    if (current == nullptr)
        return 0;
    bool removed = false;
    for (;;) {
        BODY* copy = nullptr;
        if (!api_copy_body(current, copy).ok() || copy == nullptr)
            break;
        if (!removeOneFeature(copy)) {
            // This copy was never handed to the solid, so it has to be deleted here.
            api_del_entity(copy);
            break;
        }
        // The solid takes the copy (which deletes the body it held) and the
        // next round starts from it.
        makePlain(solid, copy);
        if (KERNEL_DisplayUpcalls().repaintCurrentView)
            KERNEL_DisplayUpcalls().repaintCurrentView();
        // The body is asked for anew, as the old pointer names the one just deleted.
        current = KERNEL_EntityBody(solid);
        removed = true;
        if (current == nullptr)
            break;
    }
    return removed ? 1 : 0;
}
