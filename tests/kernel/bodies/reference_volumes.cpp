// Volumes of features as OCCT makes them.
#include "kernel/bodies/reference_volumes.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

namespace test_bodies {

// The properties are taken with density 1, so the mass is the volume.
double shapeVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The edge is found by its middle: for a box of 10 from the origin, (5, 0, 0) picks the edge from
// (0, 0, 0) to (10, 0, 0). The explorer meets an edge once for each face it bounds, but the first
// match returns.
double blendedBoxVolume(const double corner[3], double size, const double middle[3], double r, bool chamfer)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(corner[0], corner[1], corner[2]), size, size, size).Shape();
    const gp_Pnt at(middle[0], middle[1], middle[2]);
    for (TopExp_Explorer x(box, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge)), b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        if (gp_Pnt((a.XYZ() + b.XYZ()) / 2).Distance(at) > 1e-9) continue;
        if (chamfer) {
            BRepFilletAPI_MakeChamfer made(box);
            // A single distance cuts both faces alike: size 10 and r = 1 take away 10 * 0.5 and
            // leave 995, where the fillet leaves about 997.85.
            made.Add(r, edge);
            return shapeVolume(made.Shape());
        }
        BRepFilletAPI_MakeFillet made(box);
        made.Add(r, edge);
        return shapeVolume(made.Shape());
    }
    return -1;
}

// Only the overlap is lost: size 10 with the second box moved by (5, 0, 0) leaves 500, and boxes
// that do not meet leave 1000.
double cutBoxVolume(const double corner[3], const double other[3], double size)
{
    const TopoDS_Shape a = BRepPrimAPI_MakeBox(gp_Pnt(corner[0], corner[1], corner[2]), size, size, size).Shape();
    const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(other[0], other[1], other[2]), size, size, size).Shape();
    return shapeVolume(BRepAlgoAPI_Cut(a, b).Shape());
}

}  // namespace test_bodies
