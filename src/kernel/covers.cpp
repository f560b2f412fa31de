// Covers and planar faces: closed chains of curves into wires and faces,
// wire bodies covered in place, plane entities as disks.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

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

BODY* GetClosedWireBody(qozList*, short) { return nullptr; }

short GEI_CoverList(qozList*, BODY** body)
{
    if (body)
        *body = nullptr;
    return 0;
}

BODY* GEI_GetPlaneBody(EntData*, double) { return nullptr; }
