// Inside the kernel bridge: the warps of space that bend, stretch and twist
// bodies, and the warp of spline geometry by such a map. Included by
// src/kernel and its tests only.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <gp_XYZ.hxx>

#include <functional>

#include "kernel/occt_body.h"

// A map of model space; an empty one stands for a warp that cannot be made.
using KERNEL_WarpMap = std::function<gp_XYZ(const gp_XYZ&)>;

// The surface (or curve) moved by the map: raised to degree 3, knots
// inserted where its moved poles miss the warped shape by more than 1e-4;
// `missed` (may be null) gets the largest distance left. The
// parameterisation is that of the input.
Handle(Geom_BSplineSurface) KERNEL_WarpSurface(const Handle(Geom_BSplineSurface)& surface, const KERNEL_WarpMap& map,
                                              double* missed);
Handle(Geom_BSplineCurve) KERNEL_WarpCurve(const Handle(Geom_BSplineCurve)& curve, const KERNEL_WarpMap& map,
                                          double* missed);
// A new body: the body in model space with every face and edge turned
// into a spline (BRepBuilderAPI_NurbsConvert), carrying its attributes.
// Throws Standard_Failure: call inside the bracket.
BODY* KERNEL_SplineBody(const BODY* body);
// A new body: the body in model space, as splines, warped by the map, its
// tolerances repaired, carrying the body's attributes. Throws
// Standard_Failure when the result is not valid, or not a closed solid of
// positive volume where the body held a solid: call inside the bracket.
BODY* KERNEL_WarpBody(const BODY* body, const KERNEL_WarpMap& map);

// The twist about the axis from `from` to `to` (angles in radians),
// continuity 0, 1 or 2 at both ends; empty for an axis without length.
KERNEL_WarpMap KERNEL_TwistMap(const Pt3D& from, const Pt3D& to, double startAngle, double endAngle, int continuity);
// The stretch: the plane at `to` moved by the distance along the axis;
// empty for an axis without length or a stretch that folds the body.
KERNEL_WarpMap KERNEL_StretchMap(const Pt3D& from, const Pt3D& to, double distance, int continuity);
// The bend about the neutral axis toward the direction (the part of it
// square to the axis), radius of the neutral surface and angle in radians
// (a negative angle bends the other way); centred, or from the root to the
// side of the region point (the axis's own side without one). Empty for a
// radius at or below 0, an angle of a whole turn or more, or a direction
// along the axis.
KERNEL_WarpMap KERNEL_BendMap(const Pt3D& root, const Pt3D& neutralAxis, const Pt3D& direction, double radius,
                              double angle, bool centred, const Pt3D* region);
// Whether the body reaches the centre of that bend inside its bent part
// (the bend would fold it). Call inside the bracket.
bool KERNEL_BendFolds(const BODY* body, const Pt3D& root, const Pt3D& neutralAxis, const Pt3D& direction,
                      double radius, double angle, bool centred, const Pt3D* region);
// The bend along a path: the line from start to end laid onto the path
// (kept by reference: it must outlive the map). Call inside the bracket.
KERNEL_WarpMap KERNEL_CurveBendMap(const KERNEL_EdgeCurve& path, const Pt3D& start, const Pt3D& end,
                                   const Pt3D& direction);
