// Inside the kernel bridge: a curve entity for an OCCT edge made by a query
// or a construction. Included by src/kernel only.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

#include "kernel/kernel.h"

// The curve entity (GEI_ConvertEdge in `mode`) of a model-space OCCT edge,
// into `out`; the free edge made for the conversion is deleted again.
short KERNEL_EdgeToCurve(const TopoDS_Edge& edge, unsigned char resolution, EntData** out, short mode = 6);

// The edges of one iso-parameter line of a face (u = value with
// `constantU`, else v = value), trimmed to the face, in the face's space.
std::vector<TopoDS_Edge> KERNEL_FaceIsoEdges(const TopoDS_Face& face, bool constantU, double value);
