// Lips and ribs. A lip sweeps a small cross-section along edges of a solid
// and adds it (a lip) or cuts it away (a groove). A rib turns open profile
// curves into a wall: each is swept along the rib's direction into a
// sheet, the sheet is thickened, trimmed by the solid, and the pieces that
// hold the profile are united with it.
#include <BOPAlgo_Tools.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakeDraft.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <memory>

#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/local_operations.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;
// The rib's sweep reaches this many times its direction.
constexpr double kRibReach = 30.0;
// At most this many edges of profile curves make the rib's sheets.
constexpr size_t kRibMaxEdges = 200;
constexpr double kJoinTolerance = 1e-6;

// The wires the edges make, joined end to end. Call inside the bracket.
std::vector<TopoDS_Wire> wiresOf(const std::vector<TopoDS_Shape>& edges)
{
    Handle(TopTools_HSequenceOfShape) in = new TopTools_HSequenceOfShape;
    for (const TopoDS_Shape& e : edges)
        in->Append(e);
    Handle(TopTools_HSequenceOfShape) out;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(in, kJoinTolerance, Standard_False, out);
    std::vector<TopoDS_Wire> wires;
    for (int i = 1; out && i <= out->Length(); i++)
        wires.push_back(TopoDS::Wire(out->Value(i)));
    return wires;
}

// The start point and direction of a wire, along its first edge as it runs.
bool wireStart(const TopoDS_Wire& wire, gp_Pnt& point, gp_Vec& direction)
{
    BRepTools_WireExplorer ex(wire);
    if (!ex.More())
        return false;
    const TopoDS_Edge& edge = ex.Current();
    BRepAdaptor_Curve curve(edge);
    bool reversed = edge.Orientation() == TopAbs_REVERSED;
    curve.D1(reversed ? curve.LastParameter() : curve.FirstParameter(), point, direction);
    if (reversed)
        direction.Reverse();
    if (direction.Magnitude() < 1e-12)
        return false;
    direction.Normalize();
    return true;
}

// A frame at the point with the normal as its Z axis and the in-plane axis
// the program takes for that normal as its X axis.
gp_Ax3 frameAt(const gp_Pnt& point, const gp_Vec& normal)
{
    Pt3D x, y;
    GEOMU_AxisFromNormal(KERNEL_Pt(normal.XYZ()), &x, &y);
    return gp_Ax3(point, gp_Dir(normal), gp_Dir(KERNEL_Vec(x)));
}

// The edges of the lip's path on the blank, in record order.
std::vector<TopoDS_Shape> lipPath(BODY* blank, const KernelLipData& data)
{
    std::vector<TopoDS_Shape> path;
    auto add = [&](ENTITY* edge) {
        TopoDS_Shape s = KERNEL_SubShape(edge);
        if (!s.IsNull() && std::none_of(path.begin(), path.end(), [&](const TopoDS_Shape& p) { return p.IsSame(s); }))
            path.push_back(s);
    };
    if (data.face) {
        FACE* face = data.ids.empty() ? nullptr : ACISIdToFace(blank, data.ids.front(), 0);
        if (face != nullptr) {
            // The face's outer boundary, as it runs.
            TopoDS_Wire outer = BRepTools::OuterWire(TopoDS::Face(KERNEL_SubShape(face)));
            for (BRepTools_WireExplorer ex(outer); ex.More(); ex.Next())
                path.push_back(ex.Current());
        }
        return path;
    }
    for (long id : data.ids) {
        EDGE* edge = ACISIdToEdge(blank, id, 0);
        if (edge == nullptr)
            continue;
        ENTITY_LIST chain;
        if (data.chain && api_smooth_edge_seq(edge, chain).ok() && !chain.empty()) {
            for (ENTITY* e : chain)
                add(e);
        } else {
            add(edge);
        }
    }
    return path;
}

// Whether a wire lies in a plane that its points span; its normal then.
bool planarWireNormal(const TopoDS_Wire& wire, gp_Vec& normal)
{
    std::vector<gp_Pnt> points;
    for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        for (int i = 0; i <= 8; i++)
            points.push_back(c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 8));
    }
    if (points.size() < 3)
        return false;
    const gp_Pnt& p0 = points.front();
    gp_Pnt p1 = p0;
    for (const gp_Pnt& p : points)
        if (p.Distance(p0) > p1.Distance(p0))
            p1 = p;
    double size = p0.Distance(p1);
    if (size < 1e-9)
        return false;
    gp_Vec along(p0, p1);
    gp_Vec best;
    for (const gp_Pnt& p : points) {
        gp_Vec n = along.Crossed(gp_Vec(p0, p));
        if (n.Magnitude() > best.Magnitude())
            best = n;
    }
    // Points on one line span no plane.
    if (best.Magnitude() <= 1e-9 * size * size)
        return false;
    best.Normalize();
    for (const gp_Pnt& p : points)
        if (std::abs(gp_Vec(p0, p).Dot(best)) > 1e-7 * std::max(1.0, size))
            return false;
    normal = best;
    return true;
}

// The rib's sweep vector for a wire: 30 times the direction, tilted out of
// the wire's plane when the plane holds it.
gp_Vec ribSweepVector(const TopoDS_Wire& wire, const Pt3D& direction)
{
    gp_Vec v = KERNEL_Vec(direction) * kRibReach;
    gp_Vec normal;
    if (v.Magnitude() > 0 && planarWireNormal(wire, normal) && std::abs(normal.Dot(v)) < 1e-5) {
        double l = v.Magnitude() / 10000;
        gp_Vec across = normal.Crossed(v);
        across.Normalize();
        v += normal * l + across * (100 * l);
    }
    return v;
}

// A wire swept along the vector into a sheet, its sides drafted by the
// angle (radians). Call inside the bracket.
TopoDS_Shape sweepWire(const TopoDS_Wire& wire, const gp_Vec& v, double draft)
{
    if (std::abs(draft) < 1e-12) {
        BRepPrimAPI_MakePrism prism(wire, v);
        if (!prism.IsDone())
            throw Standard_Failure("the profile could not be swept");
        return prism.Shape();
    }
    BRepOffsetAPI_MakeDraft sweep(wire, gp_Dir(v), draft);
    sweep.Perform(v.Magnitude());
    if (!sweep.IsDone())
        throw Standard_Failure("the profile could not be swept with its draft");
    return sweep.Shape();
}

// The tool united with the body (`unite`) or cut from it, in place; the
// body's faces keep their ids. Call inside the bracket.
void combineInto(BODY* body, const TopoDS_Shape& tool, bool unite)
{
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    if (unite)
        op = std::make_unique<BRepAlgoAPI_Fuse>();
    else
        op = std::make_unique<BRepAlgoAPI_Cut>();
    KERNEL_RunBoolean(*op, KERNEL_Shape(body), tool);
    KERNEL_ReplaceShape(body, op->Shape(), KERNEL_CarryAttributes(body, op->Shape(), op->History(), false));
}

// The profile curves extended to the solid, in list order; curves that
// cannot be extended stay.
void extendProfiles(qozList& curves, EntData* parent)
{
    bool missed = false;
    for (long i = 0; i < curves.Count(); i++) {
        EntData* extended = nullptr;
        if (GEI_CurveSolidExtend(static_cast<EntData*>(curves.Data(i)), parent, &extended) && extended) {
            curves.Set(i, extended);
        } else {
            missed = true;
        }
    }
    if (missed && KERNEL_Upcalls().alert)
        KERNEL_Upcalls().alert(3, KERNEL_NumberedString(5342, "A profile curve could not be extended to the solid."),
                               "Error");
}

}  // namespace

// ---------------------------------------------------------------------------
// Lips and grooves

short GEI_Lip(EntData* parent, EntData* lip, qozList& curves, Pt3D& origin)
{
    if (parent == nullptr || lip == nullptr)
        return 0;
    KernelLipData data;
    if (KERNEL_FeatureFields().lipData == nullptr || !KERNEL_FeatureFields().lipData(lip, &data))
        return 0;
    EntData* marker = nullptr;
    if (LINK_GetPLink(lip->Links(), LINK_ORIGIN_MARKER, 1, &marker) && marker && marker->GetNumDefPts() > 0)
        origin = marker->GetPts(0);
    KERNEL_Operation op(lip, nullptr, false);
    BODY* blank = op.CopyInput(parent);
    if (blank == nullptr)
        return 0;
    BODY* section = nullptr;
    if (!GEI_CoverList(&curves, &section) || section == nullptr)
        return 0;
    op.Own(section);
    std::vector<TopoDS_Shape> pathEdges = lipPath(blank, data);
    if (pathEdges.empty()) {
        op.Step(outcome{KERR_NOT_DONE, "No edge of the lip lies on the solid."});
        return op.Finish(nullptr);
    }
    op.Step([&] {
        std::vector<TopoDS_Wire> wires = wiresOf(pathEdges);
        if (wires.size() != 1)
            throw Standard_Failure("the lip's edges do not make one path");
        const TopoDS_Wire& path = wires.front();
        gp_Pnt start;
        gp_Vec along;
        if (!wireStart(path, start, along))
            throw Standard_Failure("the lip's path has no direction at its start");
        TopExp_Explorer faces(KERNEL_Shape(section), TopAbs_FACE);
        gp_Dir n;
        if (!faces.More() || !KERNEL_PlanarNormal(TopoDS::Face(faces.Current()), n))
            throw Standard_Failure("the cross-section is not planar");
        gp_Vec normal(n);
        if (normal.Dot(KERNEL_Vec(data.reference)) < 0)
            normal.Reverse();
        gp_Trsf place;
        place.SetDisplacement(frameAt(KERNEL_Pnt(origin), normal), frameAt(start, along));
        TopoDS_Wire outer = BRepTools::OuterWire(TopoDS::Face(faces.Current()));
        TopoDS_Shape profile = BRepBuilderAPI_Transform(outer, place, Standard_True).Shape();
        KERNEL_PathOptions options;
        TopoDS_Shape swept = KERNEL_SweepAlongPath(profile, path, options);
        combineInto(blank, swept, data.add != 0);
    });
    return op.Finish(blank);
}

// ---------------------------------------------------------------------------
// Ribs

short GetSweepBodies(qozList* curves, const Pt3D& direction, double draft, BODY*, std::vector<BODY*>& sheets)
{
    sheets.clear();
    if (curves == nullptr)
        return 0;
    std::vector<std::unique_ptr<BODY>> wireBodies;
    std::vector<TopoDS_Shape> edges;
    for (long i = 0; i < curves->Count() && edges.size() < kRibMaxEdges; i++) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(static_cast<EntData*>(curves->Data(i)), &wire) || wire == nullptr)
            continue;
        wireBodies.emplace_back(wire);
        // Every edge of one curve is taken.
        TopoDS_Shape shape = KERNEL_Shape(wire);
        for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
            edges.push_back(ex.Current());
    }
    std::vector<BODY*> made;
    outcome result = KERNEL_Bracket([&] {
        if (edges.empty())
            throw Standard_Failure("the profile curves make no wire");
        for (const TopoDS_Wire& wire : wiresOf(edges)) {
            TopoDS_Shape sheet = sweepWire(wire, ribSweepVector(wire, direction), draft);
            made.push_back(KERNEL_MakeBody(sheet));
        }
    });
    if (!result.ok()) {
        for (BODY* b : made)
            delete b;
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    sheets = std::move(made);
    return 1;
}

short GEI_Rib(EntData* parent, EntData* rib, qozList& curves, Pt3D& direction)
{
    if (parent == nullptr || rib == nullptr)
        return 0;
    KernelRibData data;
    if (KERNEL_FeatureFields().ribData == nullptr || !KERNEL_FeatureFields().ribData(rib, &data))
        return 0;
    if (data.extend)
        extendProfiles(curves, parent);
    KERNEL_Operation op(rib, nullptr, false);
    BODY* result = op.CopyInput(parent);
    if (result == nullptr)
        return 0;
    const double draft = (data.thicknessKind == 2 ? data.third : data.second) * kDegrees;
    std::vector<BODY*> sheets;
    if (!GetSweepBodies(&curves, direction, draft, result, sheets))
        return 0;
    for (BODY* sheet : sheets)
        op.Own(sheet);
    for (BODY* sheet : sheets) {
        op.Step([&] {
            TopoDS_Shape s = KERNEL_Shape(sheet);
            TopoDS_Shape wall;
            switch (data.thicknessKind) {
            case 1:
                wall = KERNEL_ThickenSheet(s, data.flip ? -data.thickness : data.thickness, false, nullptr);
                break;
            case 3:
                wall = KERNEL_ThickenSheet(s, data.thickness, true, nullptr);
                break;
            case 2: {
                double t1 = data.thickness, t2 = data.second;
                if (data.flip)
                    std::swap(t1, t2);
                BRepAlgoAPI_Fuse both;
                KERNEL_RunBoolean(both, KERNEL_ThickenSheet(s, t1, false, nullptr),
                                  KERNEL_ThickenSheet(s, -t2, false, nullptr));
                wall = KERNEL_SolidOf(both.Shape());
                break;
            }
            default:
                // A bare sheet united with the solid would leave a fin
                // that bounds no material: the rib needs a wall.
                throw Standard_Failure("the rib's thickness kind is not 1, 2 or 3");
            }
            // What lies inside the solid goes; the pieces that hold a profile stay.
            BRepAlgoAPI_Cut trimmed;
            KERNEL_RunBoolean(trimmed, wall, KERNEL_Shape(result));
            std::unique_ptr<BODY> rest(KERNEL_MakeBody(trimmed.Shape()));
            BODY* piece = nullptr;
            short joined = GEI_SeperateBody(rest.get(), curves, &piece);
            std::unique_ptr<BODY> kept(piece);
            if (!joined || piece == nullptr)
                throw Standard_Failure("the pieces of the rib's wall could not be kept");
            combineInto(result, KERNEL_Shape(piece), true);
        });
    }
    return op.Finish(op.Failed() ? nullptr : result);
}
