/*
 * Builds an OCCT box as a kernel body and reads an edge's two end points back through OCCT's
 * topology calls.
 */
#include "explode_solid.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include "kernel/occt_body.h"

BODY* explodeBoxBody(double dx, double dy, double dz) { return KERNEL_MakeBody(BRepPrimAPI_MakeBox(dx, dy, dz).Shape()); }

void explodeEdgeEnds(EDGE* edge, Pt3D* start, Pt3D* end)
{
    const TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
    // Standard_True makes OCCT honour the edge's orientation, so a reversed edge gives its ends
    // swapped.
    const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e, Standard_True));
    const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(e, Standard_True));
    *start = Pt3D(a.X(), a.Y(), a.Z());
    *end = Pt3D(b.X(), b.Y(), b.Z());
}
