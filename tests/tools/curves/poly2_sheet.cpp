/*
 * Wraps a bounded planar OCCT face as a kernel body.
 */
#include "poly2_sheet.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include "kernel/occt_body.h"

BODY* poly2SheetBody()
{
    // Bounds go u min, u max, v min, v max.
    const TopoDS_Shape face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face();
    return KERNEL_MakeBody(face);
}
