// Covers and planar faces: closed chains of curves into wires and faces,
// wire bodies covered in place, plane entities as disks.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <memory>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"

namespace {

double wireArea(const TopoDS_Wire& wire)
{
    BRepBuilderAPI_MakeFace make(wire, Standard_True);
    if (!make.IsDone())
        return 0;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(make.Face(), props);
    return std::abs(props.Mass());
}

// The faces covering the closed wires of a shape: the largest wire of a
// plane bounds a face, the others of that plane are its holes.
TopoDS_Shape coverWires(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Wire> wires;
    for (TopExp_Explorer w(shape, TopAbs_WIRE); w.More(); w.Next())
        wires.push_back(TopoDS::Wire(w.Current()));
    if (wires.empty())
        throw Standard_Failure("nothing to cover: the body has no wire");
    for (const TopoDS_Wire& w : wires)
        if (!BRep_Tool::IsClosed(w))
            throw Standard_Failure("An open wire cannot be covered.");
    std::stable_sort(wires.begin(), wires.end(),
                     [](const TopoDS_Wire& a, const TopoDS_Wire& b) { return wireArea(a) > wireArea(b); });
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    int made = 0;
    std::vector<bool> used(wires.size(), false);
    for (size_t i = 0; i < wires.size(); i++) {
        if (used[i])
            continue;
        used[i] = true;
        BRepBuilderAPI_MakeFace make(wires[i], Standard_False);
        if (!make.IsDone())
            throw Standard_Failure("the wire cannot be covered");
        TopoDS_Face outer = make.Face();
        Handle(Geom_Surface) surface = BRep_Tool::Surface(outer);
        bool planar = BRepAdaptor_Surface(outer).GetType() == GeomAbs_Plane;
        // Further wires in the same plane become holes.
        if (planar)
            for (size_t j = i + 1; j < wires.size(); j++) {
                if (used[j])
                    continue;
                BRepBuilderAPI_MakeFace probe(wires[j], Standard_True);
                if (!probe.IsDone() || BRepAdaptor_Surface(probe.Face()).GetType() != GeomAbs_Plane)
                    continue;
                gp_Pln a = BRepAdaptor_Surface(outer).Plane(), b = BRepAdaptor_Surface(probe.Face()).Plane();
                if (!a.Axis().IsParallel(b.Axis(), 1e-9) || a.Distance(b.Location()) > 1e-7)
                    continue;
                BRepBuilderAPI_MakeFace with(outer, wires[j]);
                if (with.IsDone()) {
                    outer = with.Face();
                    used[j] = true;
                }
            }
        ShapeFix_Face fix(outer);
        fix.FixOrientation();
        fix.Perform();
        builder.Add(faces, fix.Face());
        made++;
    }
    if (made == 1) {
        TopExp_Explorer f(faces, TopAbs_FACE);
        return f.Current();
    }
    return faces;
}

}  // namespace

short GEI_WireToFace(BODY* wire, const Pt3D* toward, FACE** face)
{
    if (face)
        *face = nullptr;
    if (wire == nullptr || face == nullptr)
        return 0;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape covered = coverWires(KERNEL_Shape(wire));
        KERNEL_ReplaceShape(wire, covered, AttributeMap());
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    std::vector<FACE*> faces;
    api_get_faces(wire, faces);
    for (FACE* f : faces)
        GEI_SetDoubleSided(f, true);
    if (faces.empty())
        return 0;
    *face = faces.front();
    if (toward == nullptr)
        return 1;
    TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(*face));
    BRepAdaptor_Surface surface(f);
    if (surface.GetType() == GeomAbs_Plane) {
        gp_Dir n = surface.Plane().Axis().Direction();
        if (f.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        if (n.X() * toward->x + n.Y() * toward->y + n.Z() * toward->z < 0)
            GEI_ReverseBody(wire);
        api_get_faces(wire, faces);
        *face = faces.front();
    }
    return 1;
}

namespace {

// The curve entities of a list, in the order of the chain.
std::vector<EntData*> chainOrder(qozList* curves, short startAtSecond)
{
    std::vector<EntData*> order;
    if (curves == nullptr)
        return order;
    long n = curves->Count();
    long first = startAtSecond && n > 1 ? 1 : 0;
    for (long i = 0; i < n; i++)
        order.push_back(static_cast<EntData*>(curves->Data((first + i) % n)));
    return order;
}

// The wire with its edges in the order they connect. An edge joined at the
// wire's start is kept last among its edges, so that a chain whose curves
// run against it ends with its edges out of order, and the orientation
// fix of its cover, which follows the edges as listed, turns the face
// inside out (a negative area).
TopoDS_Wire inConnectionOrder(const TopoDS_Wire& wire)
{
    int edges = 0, followed = 0;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next())
        ++edges;
    BRepBuilderAPI_MakeWire make;
    for (BRepTools_WireExplorer e(wire); e.More(); e.Next(), ++followed)
        make.Add(e.Current());
    return followed == edges && make.IsDone() ? make.Wire() : wire;
}

// Joins `further` into `into`: its edges continue the open wire of `into`
// when they meet it; a closed wire of its own stays beside the others.
void uniteWires(BODY* further, BODY* into)
{
    std::vector<TopoDS_Wire> wires;
    for (TopExp_Explorer w(KERNEL_Shape(into), TopAbs_WIRE); w.More(); w.Next())
        wires.push_back(TopoDS::Wire(w.Current()));
    std::vector<TopoDS_Edge> loose;
    for (TopExp_Explorer e(KERNEL_Shape(into), TopAbs_EDGE, TopAbs_WIRE); e.More(); e.Next())
        loose.push_back(TopoDS::Edge(e.Current()));
    TopoDS_Shape add = KERNEL_Shape(further);
    // The last wire, when it is still open, takes the new edges.
    bool joined = false;
    if (!wires.empty() && !BRep_Tool::IsClosed(wires.back())) {
        BRepBuilderAPI_MakeWire make(wires.back());
        for (TopExp_Explorer e(add, TopAbs_EDGE); e.More(); e.Next())
            make.Add(TopoDS::Edge(e.Current()));
        if (make.IsDone()) {
            wires.back() = inConnectionOrder(make.Wire());
            joined = true;
        }
    }
    if (!joined) {
        BRepBuilderAPI_MakeWire make;
        for (const TopoDS_Edge& e : loose)
            make.Add(e);
        loose.clear();
        for (TopExp_Explorer e(add, TopAbs_EDGE); e.More(); e.Next())
            make.Add(TopoDS::Edge(e.Current()));
        if (!make.IsDone()) {
            // A piece that is not a wire (a single point) cannot be joined.
            throw Standard_Failure("The curves do not join into a wire.");
        }
        if (!wires.empty() && !BRep_Tool::IsClosed(wires.back()))
            throw Standard_Failure("The curves do not join into a wire.");
        wires.push_back(make.Wire());
    }
    TopoDS_Shape united;
    if (wires.size() == 1) {
        united = wires.front();
    } else {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const TopoDS_Wire& w : wires)
            builder.Add(compound, w);
        united = compound;
    }
    KERNEL_ReplaceShape(into, united, AttributeMap());
}

// The area of the faces of a covered wire body, 0 when it has none.
bool coveredArea(BODY* body, double* area)
{
    *area = 0;
    return GEI_GetSurfaceArea(body, area) != 0;
}

}  // namespace

BODY* GetClosedWireBody(qozList* curves, short startAtSecond)
{
    BODY* result = nullptr;
    for (EntData* curve : chainOrder(curves, startAtSecond)) {
        BODY* wire = nullptr;
        if (curve == nullptr || !GEI_QOZToWire(curve, &wire) || wire == nullptr)
            continue;  // a curve that does not convert is left out
        if (result == nullptr) {
            result = wire;
            continue;
        }
        std::unique_ptr<BODY> further(wire);
        outcome united = KERNEL_Bracket([&] { uniteWires(further.get(), result); });
        if (!united.ok()) {
            ReportError(united, nullptr, nullptr);
            delete result;
            return nullptr;
        }
    }
    return result;
}

short GEI_CoverList(qozList* curves, BODY** body)
{
    if (body == nullptr)
        return 0;
    *body = nullptr;
    std::unique_ptr<BODY> wire(GetClosedWireBody(curves, 0));
    if (wire == nullptr)
        return 0;
    double area = 0;
    outcome covered = KERNEL_Bracket([&] { KERNEL_ReplaceShape(wire.get(), coverWires(KERNEL_Shape(wire.get())), {}); });
    bool measured = covered.ok() && coveredArea(wire.get(), &area);
    bool reportedArea = false;
    if (!covered.ok() || !measured || area < 1e-12) {
        // Again from the second curve on: a chain can close differently.
        if (KERNEL_UserAborted())
            return 0;  // the user stopped it: no further try, no alert
        wire.reset(GetClosedWireBody(curves, 1));
        if (wire == nullptr)
            return 0;
        covered = KERNEL_Bracket([&] { KERNEL_ReplaceShape(wire.get(), coverWires(KERNEL_Shape(wire.get())), {}); });
        if (covered.ok()) {
            measured = coveredArea(wire.get(), &area);
            if (!measured || !(area > 1e-12)) {
                // Shown once, with the curves selected so that the user sees them.
                for (EntData* curve : chainOrder(curves, 0))
                    if (curve != nullptr)
                        curve->m_flags.selected = 1;
                ReportError(outcome{KERR_NOT_DONE, {}}, nullptr, KERNEL_NumberedString(5269, ""));
                reportedArea = true;
                covered = outcome{KERR_NOT_DONE, {}};
            }
        }
    }
    if (!covered.ok()) {
        if (!reportedArea && !KERNEL_UserAborted())
            ReportError(covered, nullptr, nullptr);
        return 0;  // the wire made last goes with `wire`
    }
    std::vector<FACE*> faces;
    api_get_faces(wire.get(), faces);
    for (FACE* f : faces)
        GEI_SetDoubleSided(f, true);
    *body = wire.release();
    return 1;
}

BODY* GEI_GetPlaneBody(EntData* entity, double radius)
{
    auto planeData = KERNEL_FeatureFields().planeData;
    Pt3D point, normal;
    if (entity == nullptr || planeData == nullptr || entity->m_flags.type != ENT_SURFACE ||
        entity->m_flags.subType != 10 || !planeData(entity, &point, &normal) || !(radius > 0))
        return nullptr;
    TopoDS_Shape disk;
    outcome made = KERNEL_Bracket([&] {
        gp_Ax2 axes(gp_Pnt(point.x, point.y, point.z), gp_Dir(normal.x, normal.y, normal.z));
        TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(axes, radius));
        BRepBuilderAPI_MakeFace face(gp_Pln(axes), BRepBuilderAPI_MakeWire(circle).Wire(), Standard_True);
        disk = face.Face();
    });
    if (!made.ok() || disk.IsNull())
        return nullptr;
    return KERNEL_MakeBody(disk);
}
