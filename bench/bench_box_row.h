// The kernel benchmarks' body of about 1,000 faces: unit boxes in a row 2
// units apart, and optionally a row of cylinders of radius 0.5 and height 1
// beside them (curved faces make a mesher work), in one compound with ids
// on every edge and face.
#pragma once

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel/occt_body.h"

inline BODY* BENCH_BoxRowBody(int boxes, int cylinders)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < boxes; i++)
        builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(i * 2.0, 0, 0), 1, 1, 1).Shape());
    for (int i = 0; i < cylinders; i++)
        builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(i * 2.0, 5, 0), gp::DZ()), 0.5, 1).Shape());
    BODY* made = KERNEL_MakeBody(compound);
    GEI_SetEdgeFaceID(made, 0);
    return made;
}
