// Moving part of a solid by a translation: chosen faces (their neighbours
// extended or trimmed to them), one edge or one vertex. An edge or vertex
// move rebuilds the faces around the moved element from their straight
// edges as planar pieces, copies the other faces and stitches them all back
// into a closed solid.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <gp_Pln.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/local_operations.h"
#include "kernel/operation_shapes.h"

namespace {

using BodyPtr = std::unique_ptr<BODY>;

const outcome kFailed{KERR_NOT_DONE, {}};

// The move: definition point 1 minus point 0.
gp_Vec translationOf(EntData* feature)
{
    if (feature == nullptr || feature->GetNumDefPts() < 2)
        return gp_Vec(0, 0, 0);
    const Pt3D a = feature->GetPts(0), b = feature->GetPts(1);
    return gp_Vec(b.x - a.x, b.y - a.y, b.z - a.z);
}

// A copy of the parent's body to work on; null without one (or without a
// feature).
BodyPtr parentCopy(EntData* parent, EntData* feature)
{
    BODY* raw = nullptr;
    if (parent == nullptr || feature == nullptr || !GEI_CopyBody(parent, &raw))
        return nullptr;
    return BodyPtr(raw);
}

// Two positions are one when, along each axis and in all, they lie within
// the absolute resolution.
bool samePoint(const gp_Pnt& a, const gp_Pnt& b)
{
    const double r = KERNEL_CurrentResolutions().absolute, r2 = r * r;
    const double dx = (a.X() - b.X()) * (a.X() - b.X()), dy = (a.Y() - b.Y()) * (a.Y() - b.Y()),
                 dz = (a.Z() - b.Z()) * (a.Z() - b.Z());
    return dx <= r2 && dy <= r2 && dz <= r2 && dx + dy + dz < r2;
}

// Draws the face or edge the failure names while its copy still exists,
// then forgets it.
outcome shownFailure(outcome failed)
{
    if (failed.err != KERR_INTERRUPTED)
        GEI_ShowErrorEnts(failed);
    failed.errorEntity = nullptr;
    return failed;
}

}  // namespace

// ---------------------------------------------------------------------------
// Moving faces

namespace {

// Whether the translation leaves the face's surface on itself (a plane
// moved along it, a cylinder along its axis, an extrusion along its
// direction), so that the face need not move.
bool movesAlongItself(const BRepAdaptor_Surface& surface, const gp_Vec& move)
{
    if (move.Magnitude() < Precision::Confusion())
        return true;
    switch (surface.GetType()) {
    case GeomAbs_Cylinder:
        return move.IsParallel(gp_Vec(surface.Cylinder().Axis().Direction()), 1e-9);
    case GeomAbs_SurfaceOfExtrusion:
        return move.IsParallel(gp_Vec(surface.Direction()), 1e-9);
    default:
        return false;
    }
}

// A face to move, with its ids: a planar face by a distance along its
// normal, a curved one swept by the whole move.
struct FaceOffset {
    TopoDS_Face face;
    double distance = 0;
    gp_Vec sweep;
    TopoAttributes attributes;
    FACE* handle = nullptr;
};

// Which side of the face the sweep goes: 1 out of the body (along the
// face's normal everywhere), -1 into it, 0 either way in places.
int sweepSide(const TopoDS_Face& face, const gp_Vec& sweep)
{
    BRepAdaptor_Surface surface(face);
    int side = 0;
    const int n = 5;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            const double u = surface.FirstUParameter() + (surface.LastUParameter() - surface.FirstUParameter()) * (i + 0.5) / n;
            const double v = surface.FirstVParameter() + (surface.LastVParameter() - surface.FirstVParameter()) * (j + 0.5) / n;
            gp_Pnt p;
            gp_Vec normal;
            if (!KERNEL_FaceNormalAt(face, u, v, p, normal))
                return 0;
            const double along = normal.Dot(sweep);
            const int here = along > 1e-12 ? 1 : (along < -1e-12 ? -1 : 0);
            if (here == 0 || (side != 0 && here != side))
                return 0;
            side = here;
        }
    return side;
}

// The plane along which a curved face turns from facing the sweep to facing
// away from it, where that is one plane: through the axis of a surface of
// revolution (cylinder, cone, torus, revolved curve) normal to the sweep
// when the sweep is across the axis (for a cylinder, the sweep's part
// across the axis), through a sphere's centre normal to the sweep. False
// for other surfaces and sweeps.
bool silhouettePlane(const BRepAdaptor_Surface& surface, const gp_Vec& sweep, gp_Pln& plane)
{
    auto acrossAxis = [&](const gp_Ax1& axis, bool anyTilt) {
        const gp_Vec a(axis.Direction());
        const gp_Vec across = sweep - a * sweep.Dot(a);
        if (across.Magnitude() < 1e-9 * sweep.Magnitude())
            return false;
        if (!anyTilt && std::fabs(sweep.Dot(a)) > 1e-9 * sweep.Magnitude())
            return false;
        plane = gp_Pln(axis.Location(), gp_Dir(across));
        return true;
    };
    switch (surface.GetType()) {
    case GeomAbs_Cylinder:
        return acrossAxis(surface.Cylinder().Axis(), true);
    case GeomAbs_Cone:
        return acrossAxis(surface.Cone().Axis(), false);
    case GeomAbs_Torus:
        return acrossAxis(surface.Torus().Axis(), false);
    case GeomAbs_SurfaceOfRevolution:
        return acrossAxis(surface.AxeOfRevolution(), false);
    case GeomAbs_Sphere:
        plane = gp_Pln(surface.Sphere().Location(), gp_Dir(sweep));
        return true;
    default:
        return false;
    }
}

// The pieces of a face that are swept wholly out of the body or wholly into
// it, with their sides (1 out, -1 in): the face itself, or its pieces cut at
// its silhouette along the sweep. Empty where there are none.
std::vector<std::pair<TopoDS_Face, int>> sweptPieces(const TopoDS_Face& face, const gp_Vec& sweep)
{
    const int whole = sweepSide(face, sweep);
    if (whole != 0)
        return {{face, whole}};
    gp_Pln plane;
    if (!silhouettePlane(BRepAdaptor_Surface(face), sweep, plane))
        return {};
    Bnd_Box box;
    BRepBndLib::Add(face, box);
    const double size = 2 * std::sqrt(box.SquareExtent()) + 1;
    const gp_Pnt middle((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
    double u, v;
    ElSLib::Parameters(plane, middle, u, v);
    const TopoDS_Face cutter = BRepBuilderAPI_MakeFace(plane, u - size, u + size, v - size, v + size).Face();
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(face);
    tools.Append(cutter);
    split.SetArguments(arguments);
    split.SetTools(tools);
    split.Build();
    if (!split.IsDone() || split.HasErrors())
        return {};
    std::vector<std::pair<TopoDS_Face, int>> pieces;
    for (TopExp_Explorer e(split.Shape(), TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face piece = TopoDS::Face(e.Current());
        const int side = sweepSide(piece, sweep);
        if (side == 0)
            return {};
        pieces.push_back({piece, side});
    }
    if (pieces.size() < 2)
        return {};
    return pieces;
}

// A move built as the sweep of each face added (out of the body) or taken
// away (into it), which is the move itself where every neighbour of the
// face is a plane that runs along the sweep: a prismatic step raised past
// the wall above it, a curved top between upright walls, a cylinder's side
// moved across its axis. A face swept out in places and in in others is cut
// at its silhouette along the sweep and each piece swept on its own side;
// the added sweeps go first, so that the taken ones also take from them.
// False, the body unchanged, where a neighbour is not such a plane or the
// face has no such pieces. A moved face's ids go to the new faces on its
// moved surface. Call inside the bracket.
bool sweptMove(BODY* body, const std::vector<FaceOffset>& offsets)
{
    const TopoDS_Shape start = KERNEL_Shape(body);
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(start, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    struct Sweep {
        TopoDS_Face piece;
        gp_Vec by;
        int side;
    };
    std::vector<Sweep> sweeps;
    for (const FaceOffset& f : offsets) {
        if (f.sweep.Magnitude() < Precision::Confusion())
            return false;
        const gp_Dir along(f.sweep);
        for (TopExp_Explorer e(f.face, TopAbs_EDGE); e.More(); e.Next()) {
            const int i = edgeFaces.FindIndex(e.Current());
            if (i == 0)
                continue;
            for (TopTools_ListIteratorOfListOfShape it(edgeFaces(i)); it.More(); it.Next()) {
                gp_Dir side;
                if (it.Value().IsSame(f.face))
                    continue;
                if (!KERNEL_PlanarNormal(TopoDS::Face(it.Value()), side) || std::fabs(side.Dot(along)) > 1e-9)
                    return false;
            }
        }
        const std::vector<std::pair<TopoDS_Face, int>> pieces = sweptPieces(f.face, f.sweep);
        if (pieces.empty())
            return false;
        for (const auto& [piece, side] : pieces)
            sweeps.push_back({piece, f.sweep, side});
    }
    std::stable_sort(sweeps.begin(), sweeps.end(),
                     [](const Sweep& a, const Sweep& b) { return a.side > b.side; });
    std::unique_ptr<BODY> work(KERNEL_ShareBody(body));
    for (const Sweep& s : sweeps) {
        const TopoDS_Shape sweep = BRepPrimAPI_MakePrism(s.piece, s.by).Shape();
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        if (s.side > 0)
            op = std::make_unique<BRepAlgoAPI_Fuse>();
        else
            op = std::make_unique<BRepAlgoAPI_Cut>();
        KERNEL_RunBoolean(*op, KERNEL_Shape(work.get()), sweep);
        const TopoDS_Shape combined = KERNEL_SolidOf(op->Shape());
        KERNEL_ReplaceShape(work.get(), combined, KERNEL_CarryAttributes(work.get(), combined, op->History(), false));
        // Faces the sweep left on one surface become one face again.
        ShapeUpgrade_UnifySameDomain unify(combined, Standard_True, Standard_True, Standard_False);
        unify.Build();
        KERNEL_ReplaceShape(work.get(), unify.Shape(),
                            KERNEL_CarryAttributes(work.get(), unify.Shape(), unify.History(), false));
    }
    // The new faces on the moved surfaces take the moved faces' ids: a new
    // face whose middle, moved back, lies on a moved face's surface.
    std::vector<FACE*> faces;
    api_get_faces(work.get(), faces);
    for (FACE* face : faces) {
        TopoAttributes* a = KERNEL_Attributes(face, true);
        if (a == nullptr || a->id != -1)
            continue;
        const TopoDS_Face shape = TopoDS::Face(KERNEL_SubShape(face));
        BRepAdaptor_Surface surface(shape);
        const gp_Pnt middle = surface.Value((surface.FirstUParameter() + surface.LastUParameter()) / 2,
                                            (surface.FirstVParameter() + surface.LastVParameter()) / 2);
        for (const FaceOffset& f : offsets) {
            GeomAPI_ProjectPointOnSurf on(middle.Translated(-f.sweep), BRep_Tool::Surface(f.face));
            if (on.NbPoints() > 0 && on.LowerDistance() < Precision::Confusion() &&
                BRepAdaptor_Surface(f.face).GetType() == surface.GetType()) {
                *a = f.attributes;
                break;
            }
        }
    }
    KERNEL_ReplaceShape(body, KERNEL_Shape(work.get()), work->data().attributes);
    return true;
}

}  // namespace

outcome MoveFace(EntData* parent, EntData* feature, short repair)
{
    BodyPtr copy = parentCopy(parent, feature);
    if (copy == nullptr)
        return kFailed;
    std::vector<KernelFaceRecord> records;
    KERNEL_FaceRecords(feature, &records);
    std::vector<KernelRecordedFace> faces = KERNEL_RecordedFaces(copy.get(), records);
    if (faces.empty())
        return outcome{KERR_NOT_DONE, KERNEL_NumberedString(5360, "No face to move lies on the body.")};
    const gp_Vec move = translationOf(feature);
    std::unique_ptr<KERNEL_LocalOpRetryGuard> retry;
    if (repair)
        retry = std::make_unique<KERNEL_LocalOpRetryGuard>();
    FACE* atFault = nullptr;
    outcome result = KERNEL_Bracket([&] {
        // A planar face moves by the part of the move along its normal: the
        // part along its plane leaves the plane where it is, and the
        // neighbours, extended or trimmed, give the face its new outline.
        std::vector<FaceOffset> offsets;
        bool curved = false;
        for (const KernelRecordedFace& f : faces) {
            BRepAdaptor_Surface surface(f.face);
            const TopoAttributes* a = KERNEL_Attributes(f.handle, false);
            FaceOffset offset{f.face, 0, move, a ? *a : TopoAttributes{}, f.handle};
            if (surface.GetType() == GeomAbs_Plane) {
                gp_Vec normal(surface.Plane().Axis().Direction());
                if (f.face.Orientation() == TopAbs_REVERSED)
                    normal.Reverse();
                offset.distance = move.Dot(normal);
                offset.sweep = normal * offset.distance;
                if (std::fabs(offset.distance) > Precision::Confusion())
                    offsets.push_back(offset);
            } else if (!movesAlongItself(surface, move)) {
                curved = true;
                offsets.push_back(offset);
            }
        }
        if (offsets.empty())
            return;  // every face stays on its own surface
        // A curved face moves as its sweep, where its neighbours allow it.
        if (curved) {
            if (sweptMove(copy.get(), offsets))
                return;
            for (const FaceOffset& f : offsets)
                if (BRepAdaptor_Surface(f.face).GetType() != GeomAbs_Plane)
                    atFault = f.handle;
            throw Standard_Failure(KERNEL_NumberedString(
                5361, "A curved face can be moved only where its neighbours are planes along the move "
                "and each piece of it between its silhouettes along the move goes wholly out of "
                "the body or into it: moving this face is not available."));
        }
        const TopoDS_Shape shape = KERNEL_Shape(copy.get());
        TopoDS_Shape moved;
        Handle(BRepTools_History) history;
        try {
            BRepOffset_MakeOffset offset;
            offset.Initialize(shape, 0.0, Precision::Confusion(), BRepOffset_Skin, Standard_True,
                              KERNEL_IntOption("lop_repair_self_int") != 0, GeomAbs_Intersection);
            for (const FaceOffset& f : offsets)
                offset.SetOffsetOnFace(f.face, f.distance);
            offset.MakeOffsetShape(KERNEL_Progress());
            if (offset.IsDone()) {
                moved = KERNEL_SolidOf(offset.Shape());
                history = KERNEL_OffsetHistory(shape, offset);
            }
        } catch (const Standard_Failure&) {
            if (KERNEL_IntOption("lop_repair_self_int") == 0)
                throw;
        }
        const bool valid = !moved.IsNull() && BRepCheck_Analyzer(moved).IsValid();
        // With the repair on, a move that runs a face through its neighbours
        // is built as the sweep of the face added or taken away.
        if (!valid && KERNEL_IntOption("lop_repair_self_int") != 0 && sweptMove(copy.get(), offsets)) {
            moved = KERNEL_Shape(copy.get());
            history.Nullify();
        } else if (moved.IsNull()) {
            throw Standard_Failure(KERNEL_NumberedString(5362, "The faces could not be moved."));
        } else if (!valid) {
            throw Standard_Failure(KERNEL_NumberedString(5363, "The moved faces leave the body invalid."));
        }
        // With the inversion check on, a body turned inside out is refused.
        if (KERNEL_IntOption("lop_check_invert") != 0 && KERNEL_SignedVolume(moved) <= 0)
            throw Standard_Failure(KERNEL_NumberedString(5364, "The move turns the body inside out."));
        if (!history.IsNull())
            KERNEL_TakeResult(copy.get(), moved, history);
    });
    retry.reset();
    if (!result.ok()) {
        if (result.errorEntity == nullptr)
            result.errorEntity = atFault;
        return shownFailure(result);
    }
    GEI_AssignBody(feature, copy.release(), 0);
    return result;
}

// ---------------------------------------------------------------------------
// Moving an edge or a vertex

namespace {

// One face of the rebuild: its handle, its edges in wire order and whether
// it is rebuilt from them (it touches the moved element) or copied.
struct faceEdges {
    FACE* face = nullptr;
    std::vector<TopoDS_Edge> edges;
    bool rebuild = false;
};

// The start and end positions of an edge as it runs (model space).
void endsOf(const TopoDS_Edge& edge, gp_Pnt& start, gp_Pnt& end)
{
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b, Standard_True);
    start = BRep_Tool::Pnt(a);
    end = BRep_Tool::Pnt(b);
}

class ElementMove {
public:
    ElementMove(const gp_Vec& move, std::vector<gp_Pnt> moved, const TopoDS_Edge& movedEdge)
        : m_move(move), m_moved(std::move(moved)), m_movedEdge(movedEdge)
    {
    }
    // Whether an end of the edge lies at the moved element.
    bool Touches(const TopoDS_Edge& edge) const
    {
        gp_Pnt a, b;
        endsOf(edge, a, b);
        return isMoved(a) || isMoved(b);
    }
    bool IsMovedEdge(const TopoDS_Edge& edge) const { return !m_movedEdge.IsNull() && edge.IsSame(m_movedEdge); }
    // The position after the move.
    gp_Pnt Moved(const gp_Pnt& p) const { return isMoved(p) ? p.Translated(m_move) : p; }
    bool IsMoved(const gp_Pnt& p) const { return isMoved(p); }
    const gp_Vec& Vector() const { return m_move; }

private:
    bool isMoved(const gp_Pnt& p) const
    {
        for (const gp_Pnt& m : m_moved)
            if (samePoint(p, m))
                return true;
        return false;
    }
    gp_Vec m_move;
    std::vector<gp_Pnt> m_moved;
    TopoDS_Edge m_movedEdge;
};

// The records of every face of the body, in the body's order: the faces
// with an edge at the moved element are rebuilt.
std::vector<faceEdges> fillFaces(BODY* body, const ElementMove& move)
{
    std::vector<faceEdges> records;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* face : faces) {
        faceEdges record;
        record.face = face;
        const TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next())
            for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current()), f); e.More(); e.Next()) {
                record.edges.push_back(e.Current());
                if (!move.IsMovedEdge(e.Current()) && move.Touches(e.Current()))
                    record.rebuild = true;
            }
        records.push_back(std::move(record));
    }
    return records;
}

// A corner of a rebuilt polygon: its new position, and whether it moved.
struct Corner {
    gp_Pnt point;
    bool moved = false;
};

// The planar pieces of a closed polygon that is not planar any more: each
// moved corner cut off as a triangle with its two neighbours, then what is
// left (corners that stayed, so in the face's old plane) as one face, or,
// when that too is not planar, a fan of triangles.
std::vector<TopoDS_Face> planarPieces(std::vector<Corner> corners)
{
    std::vector<TopoDS_Face> pieces;
    auto triangle = [&](const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
        BRepBuilderAPI_MakeFace face(BRepBuilderAPI_MakePolygon(a, b, c, Standard_True).Wire(), Standard_True);
        if (!face.IsDone())
            throw Standard_Failure(KERNEL_NumberedString(5365, "A rebuilt face has no area."));
        pieces.push_back(face.Face());
    };
    for (size_t i = 0; corners.size() > 3 && i < corners.size();) {
        if (!corners[i].moved) {
            i++;
            continue;
        }
        const size_t n = corners.size();
        triangle(corners[(i + n - 1) % n].point, corners[i].point, corners[(i + 1) % n].point);
        corners.erase(corners.begin() + static_cast<long>(i));
    }
    BRepBuilderAPI_MakePolygon polygon;
    for (const Corner& c : corners)
        polygon.Add(c.point);
    polygon.Close();
    BRepBuilderAPI_MakeFace rest(polygon.Wire(), Standard_True);
    if (rest.IsDone()) {
        pieces.push_back(rest.Face());
        return pieces;
    }
    for (size_t i = 1; i + 1 < corners.size(); i++)
        triangle(corners[0].point, corners[i].point, corners[i + 1].point);
    return pieces;
}

// The new faces of one rebuilt record. Call inside the bracket.
std::vector<TopoDS_Face> rebuildFace(const faceEdges& record, const ElementMove& move, EDGE** atFault)
{
    const TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(record.face));
    if (face.IsNull() || BRepTools::OuterWire(face).IsNull())
        throw Standard_Failure(KERNEL_NumberedString(5366, "A face at the moved element has no boundary."));
    // The outer wire first, then the holes.
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    std::vector<TopoDS_Wire> given{outer}, wires;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
        if (!w.Current().IsSame(outer))
            given.push_back(TopoDS::Wire(w.Current()));
    std::vector<Corner> corners;
    bool allStraight = true;
    const bool single = given.size() == 1;
    for (const TopoDS_Wire& w : given) {
        const bool isOuter = w.IsSame(outer);
        BRepBuilderAPI_MakeWire wire;
        for (BRepTools_WireExplorer e(w, face); e.More(); e.Next()) {
            const TopoDS_Edge& edge = e.Current();
            const bool straight = BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line;
            allStraight = allStraight && straight;
            gp_Pnt a, b;
            endsOf(edge, a, b);
            if (isOuter)
                corners.push_back({move.Moved(a), move.IsMoved(a)});
            if (move.IsMovedEdge(edge)) {
                // The moved edge keeps its own geometry, moved.
                gp_Trsf t;
                t.SetTranslation(move.Vector());
                wire.Add(TopoDS::Edge(BRepBuilderAPI_Transform(edge, t, Standard_True).Shape()));
            } else if (move.Touches(edge)) {
                if (!straight) {
                    std::vector<EDGE*> handles;
                    api_get_edges(record.face, handles);
                    for (EDGE* h : handles)
                        if (KERNEL_SubShape(h).IsSame(edge))
                            *atFault = h;
                    throw Standard_Failure(KERNEL_NumberedString(
                        5367, "A curved edge meets the moved element: only faces bounded by straight edges "
                        "there can be rebuilt."));
                }
                wire.Add(BRepBuilderAPI_MakeEdge(move.Moved(a), move.Moved(b)).Edge());
            } else {
                wire.Add(TopoDS::Edge(BRepBuilderAPI_Copy(edge).Shape()));
            }
            if (!wire.IsDone())
                throw Standard_Failure(KERNEL_NumberedString(
                    5368, "The edges of a rebuilt face do not join."));
        }
        wires.push_back(wire.Wire());
    }
    BRepBuilderAPI_MakeFace planar(wires.front(), Standard_True);
    for (size_t i = 1; planar.IsDone() && i < wires.size(); i++)
        planar.Add(wires[i]);
    if (planar.IsDone())
        return {planar.Face()};
    // No longer planar: planar pieces, for a face of straight edges alone.
    if (!allStraight || !single || corners.size() < 3)
        throw Standard_Failure(KERNEL_NumberedString(
            5369, "A face at the moved element is no longer planar and cannot be rebuilt."));
    return planarPieces(corners);
}

}  // namespace

outcome MoveEdge(EntData* parent, EntData* feature, short vertex)
{
    BodyPtr copy = parentCopy(parent, feature);
    if (copy == nullptr)
        return kFailed;
    auto ids = KERNEL_FeatureFields().topologyId;
    const long id = ids ? ids(feature, 0) : -1;
    std::vector<gp_Pnt> moved;
    TopoDS_Edge movedEdge;
    if (vertex) {
        VERTEX* v = ACISIdToVertex(copy.get(), id);
        if (v == nullptr)
            return outcome{KERR_NOT_DONE, KERNEL_NumberedString(
                5370, "The vertex to move is not on the body.")};
        moved.push_back(KERNEL_Pnt(KERNEL_VertexPoint(v)));
    } else {
        EDGE* e = ACISIdToEdge(copy.get(), id, 0);
        if (e == nullptr)
            return outcome{KERR_NOT_DONE, KERNEL_NumberedString(
                6250, "The edge to move is not on the body.")};
        movedEdge = TopoDS::Edge(KERNEL_SubShape(e));
        gp_Pnt a, b;
        endsOf(movedEdge, a, b);
        moved = {a, b};
    }
    const ElementMove move(translationOf(feature), moved, movedEdge);
    std::vector<faceEdges> records = fillFaces(copy.get(), move);
    // One sheet per new face; a rebuilt face's pieces keep its id and colour.
    std::vector<BodyPtr> sheets;
    EDGE* atFault = nullptr;
    outcome rebuilt = KERNEL_Bracket([&] {
        for (const faceEdges& record : records) {
            std::vector<TopoDS_Face> made;
            if (record.rebuild)
                made = rebuildFace(record, move, &atFault);
            else
                made.push_back(TopoDS::Face(BRepBuilderAPI_Copy(KERNEL_SubShape(record.face)).Shape()));
            const TopoAttributes* attributes = KERNEL_Attributes(record.face, false);
            for (const TopoDS_Face& f : made) {
                AttributeMap map;
                if (attributes != nullptr)
                    map[KERNEL_Key(f)] = *attributes;
                BODY* sheet = KERNEL_MakeBody(f);
                KERNEL_ReplaceShape(sheet, f, std::move(map));
                sheets.emplace_back(sheet);
            }
        }
    });
    if (!rebuilt.ok()) {
        rebuilt.errorEntity = atFault;
        return shownFailure(rebuilt);
    }
    std::vector<BODY*> list;
    for (const BodyPtr& s : sheets)
        list.push_back(s.get());
    const short stitched = GEI_ACIS_Stitch(list, feature);
    if (stitched == -1)
        return outcome{KERR_INTERRUPTED, {}};
    if (stitched == 0)
        return outcome{KERR_NOT_DONE, KERNEL_NumberedString(
            6251, "The rebuilt faces do not close into a solid.")};
    return outcome{};
}

short GEI_SolidMoveFace(EntData* parent, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    const short kind = KERNEL_FeatureFields().moveKind ? KERNEL_FeatureFields().moveKind(feature) : 0;
    outcome result = kFailed;
    switch (kind) {
    case 3:
        result = MoveFace(parent, feature, 0);
        if (!result.ok() && result.err != KERR_INTERRUPTED && !KERNEL_UserAborted())
            result = MoveFace(parent, feature, 1);
        break;
    case 2:
        result = MoveEdge(parent, feature, 0);
        break;
    case 1:
        result = MoveEdge(parent, feature, 1);
        break;
    default:
        return 0;
    }
    if (result.ok())
        return 1;
    if (result.err == KERR_INTERRUPTED || KERNEL_UserAborted())
        return 0;
    GEI_ShowErrorEnts(result);
    ReportError(result, feature, nullptr);
    return 0;
}
