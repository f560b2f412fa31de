// Inside the kernel bridge: NURBS surface records as OCCT surfaces and
// faces, and the removal of a control net's collapsed borders. Included by
// src/kernel and its tests only.
#pragma once

#include <Geom_BSplineSurface.hxx>
#include <TopoDS_Face.hxx>

#include "base/math/nurbs_surface_record.h"
#include "kernel/kernel.h"

// The surface of a record (its knots converted by NURB_FlatToKnotRuns).
// Throws Standard_Failure for a record that is not valid: call inside the
// bracket.
Handle(Geom_BSplineSurface) KERNEL_RecordSurface(const NurbSurfClass& net);
// A face over the whole of that surface.
TopoDS_Face KERNEL_RecordFace(const NurbSurfClass& net);
// Removes, in this order and each at most once, a collapsed first column,
// last column, first row and last row of the net (two points coincide when
// each coordinate differs by less than 1e-6), with one knot of that
// direction each; the arrays are rewritten in place and the counts reduced.
void KERNEL_DropCollapsedBorders(NurbSurfClass* net);
