// Inside the kernel bridge: a curve entity for an OCCT edge made by a query
// or a construction. Included by src/kernel only.
#pragma once

#include <TopoDS_Edge.hxx>

#include "kernel/kernel.h"

// The curve entity (GEI_ConvertEdge in `mode`) of a model-space OCCT edge,
// into `out`; the free edge made for the conversion is deleted again.
short KERNEL_EdgeToCurve(const TopoDS_Edge& edge, unsigned char resolution, EntData** out, short mode = 6);
