// The test bodies, made with OCCT's primitives and wrapped as bodies.
#include "kernel/bodies/test_bodies.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

#include "kernel/occt_body.h"

namespace test_bodies {

BODY* box(double dx, double dy, double dz) { return KERNEL_MakeBody(BRepPrimAPI_MakeBox(dx, dy, dz).Shape()); }

BODY* drilledBlock()
{
    TopoDS_Shape block = BRepPrimAPI_MakeBox(40, 20, 20).Shape();
    TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, -5, 10), gp_Dir(0, 1, 0)), 5, 30).Shape();
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(block, drill).Shape());
}

BODY* filletedBox()
{
    TopoDS_Shape cube = BRepPrimAPI_MakeBox(20, 20, 20).Shape();
    BRepFilletAPI_MakeFillet fillet(cube);
    for (TopExp_Explorer ex(cube, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
        if (std::fabs(a.X() - b.X()) < 1e-9 && std::fabs(a.Y() - b.Y()) < 1e-9)
            fillet.Add(4, TopoDS::Edge(ex.Current()));
    }
    return KERNEL_MakeBody(fillet.Shape());
}

BODY* cylinder() { return KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(5, 20).Shape()); }

}  // namespace test_bodies
