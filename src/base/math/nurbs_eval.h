// Knot spans, point and derivative evaluation by de Boor's scheme, and
// single-knot insertion (Boehm) into curves and surfaces of the NURBS kit.
// Every knot vector here is in the inner form with its multiplicity table.
// Results are codes, 0 = done; nothing throws.
#pragma once

#include "base/math/nurbs_records.h"

#include <vector>

// The span of t: the last run end whose knot does not exceed t, at least the
// first domain span and at most ctrlCount - 2, so that the domain end belongs
// to the last span. `outOfRange` (may be null) is 1 when t is outside the domain.
int knotInterval(double t, const std::vector<double>& knots, const std::vector<int>& table,
                 int degree, int ctrlCount, int* outOfRange);

// The span of t and the multiplicity that t already has (0 unless t lies
// within the knot tolerance of the span's knot). 1 when t is outside the domain.
int validKnot(const NURBCurveData& curve, double t, int* span, int* multiplicity);

// Moves `span` to the next non-empty domain span, wrapping from the last to
// the first. 1 when there is no other span; a span outside the domain is left
// as it is (0).
int incKnotInterval(int& span, const std::vector<int>& table, int degree, int knotCount);

// Point of a curve at t; `weight` is the homogeneous weight (1 when not
// rational). 1 when memory ran out or the record does not hold its counts.
int nurbCurveEval(int rational, int degree, int ctrlCount, const std::vector<PT3D>& ctrlPts,
                  const std::vector<double>& weights, const std::vector<double>& knots,
                  const std::vector<int>& table, double t, PT3D* point, double* weight);
int nurbCurveEval(const NURBCurveData& curve, double t, PT3D* point, double* weight);

// Point of a surface at (u, v): each row in V, then the row results in U.
int nurbSurfEval(const NURBSurfaceDataStruct& surface, double u, double v, PT3D* point,
                 double* weight);

// The r-th homogeneous derivative at t in span `span`: points k - p + 1 ... k + 1
// are loaded as (x·w, y·w, z·w, w), or taken as they are with the weights as
// fourth coordinate when `homogeneous` is set. An order above the degree gives
// the zero vector. 1 when memory ran out or the span lies outside the arrays.
int deboorDeriv4D(int r, int span, int degree, int homogeneous, const std::vector<PT3D>& ctrlPts,
                  const std::vector<double>& weights, const std::vector<double>& knots, double t,
                  PT4D* result);

// The homogeneous mixed derivative of order (orderU, orderV) at `params`.
// A pure derivative (one order 0) whose first three coordinates all vanish
// is evaluated once more a quarter of a knot span inside the domain end it
// sits on, in U for edge codes 0 and 1 and in V for 2 and 3: the result is
// then 4 with that value kept (any other edge code gives 4 at once). So only
// 1 is a failure.
int nurbSurfDeriv4D(int edgeCode, const NURBSurfaceDataStruct& surface, PT2D params, int orderU,
                    int orderV, PT4D* result);

// Inserts t once. 0 done, 1 t outside the domain, 3 t already of
// multiplicity >= degree, 4 out of memory (or an invalid record). A value
// within the knot tolerance of an existing knot is inserted as that knot.
int knotInsertion(NURBCurveData& curve, double t);

// Inserts t once into every line of the net in a direction (0 = U, 1 = V).
// 0 done, 1 out of memory or an invalid record, 2 t outside the domain or
// already of full multiplicity. On any failure the surface is unchanged.
// When `insertionRecord` is given, t is appended to it on success.
int addSurfSeg(int direction, NURBSurfaceDataStruct& surface, double t,
               std::vector<double>* insertionRecord = nullptr);
