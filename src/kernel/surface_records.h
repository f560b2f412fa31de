// Inside the kernel bridge: NURBS surface records as OCCT surfaces and
// faces, and the removal of a control net's collapsed borders. Included by
// src/kernel and its tests only.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include <memory>
#include <vector>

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

// The first wire of a body (a wire of its edges when it has none); null
// when it has no edges.
TopoDS_Wire KERNEL_BodyWire(BODY* body);
// The wire's edges joined, in order, into one B-spline. Throws
// Standard_Failure when they do not join.
Handle(Geom_BSplineCurve) KERNEL_WireBSpline(const TopoDS_Wire& wire);
// A skin through the sections that leaves the first at `startAngle` and
// reaches the last at `endAngle` (radians from the direction of travel,
// outward positive), the end tangents `startMagnitude` and `endMagnitude`
// times the distance of the end sections. Throws Standard_Failure.
TopoDS_Shape KERNEL_DraftSkin(const std::vector<TopoDS_Wire>& wires, double startAngle, double endAngle,
                              double startMagnitude, double endMagnitude);
// The Gordon surface of two families of crossing curves (at least two in
// each), one face through all of them. Throws Standard_Failure.
TopoDS_Shape KERNEL_GordonSurface(const std::vector<TopoDS_Wire>& first,
                                  const std::vector<TopoDS_Wire>& second);

// The parameter block of a free-form surface; null for another entity.
KernelSurfaceBlock* KERNEL_SurfaceBlockOf(EntData* surf);
// A finished surface shape handed to the surface entity as a new body,
// double-sided unless it holds a solid; always 1.
short KERNEL_HandOverSheet(EntData* surf, const TopoDS_Shape& shape);
// The rows x columns points (columns running fastest) as an OCCT grid.
TColgp_Array2OfPnt KERNEL_GridArray(const Pt3D* points, long rows, long columns);
// The skin through the first `count` wires in order (the first again at
// the end when `closed`): ruled or smooth, a solid when asked, sections
// checked for compatibility (the no-twist and align switches), parameters
// by chord length or by the sections' own, and simplified to analytic
// faces when asked. Throws Standard_Failure.
struct KERNEL_SkinOptions {
    bool closed = false, solid = false, ruled = false;
    bool compatible = false, arcLength = false, simplify = false;
};
TopoDS_Shape KERNEL_SkinWires(const std::vector<TopoDS_Wire>& wires, size_t count,
                              const KERNEL_SkinOptions& options);

// What a skin is asked for, as the skin surface and the skinned solid store
// it: the skin-options form (an open skin only), the closure (2 closed, 4
// closed and solid), the option flags, the end drafts in degrees plus 360
// (in force when both exceed 180 in magnitude) and their magnitudes (below
// 1e-4 in size: 1).
struct KERNEL_SkinRequest {
    bool optionsForm = false;
    short closure = 0;
    bool arcLength = false, noTwist = false, align = false, simplify = false;
    double startDraft = 0, endDraft = 0;
    double startMagnitude = 0, endMagnitude = 0;
};
// The wires of the first `maxSections` sections and the edges of the first
// 100 guides (`guides` may be null); their bodies go to `owned`. False when
// one of them does not convert.
bool KERNEL_SkinInputs(qozList* sections, size_t maxSections, qozList* guides, std::vector<TopoDS_Wire>& wires,
                       std::vector<TopoDS_Edge>& guideEdges, std::vector<std::unique_ptr<BODY>>& owned);
// The skin through the wires by the first form that applies: the options
// form, the drafted skin, the guided skin (a pipe shell along the first of
// one or two guides; through three or more, the net of the sections and the
// guides, refused when it is closed or they do not cross), the plain skin.
// The Escape key does not stop it.
outcome KERNEL_MakeSkin(const std::vector<TopoDS_Wire>& wires, const std::vector<TopoDS_Edge>& guideEdges,
                        const KERNEL_SkinRequest& request, TopoDS_Shape& made);
