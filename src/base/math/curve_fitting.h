// The adaptive curve fitter: anything that can be evaluated along a
// parameter from 0 to 1 becomes an interpolating spline through samples
// inserted wherever the spline misses the true curve by more than a
// tolerance.
//
// The module spans two folders. Here, in src/base/math, live the records
// (the evaluator's rule set and the sample buffer) and the routines that
// take no entity: the sorted sample insertion, the end retries, the
// degree-5 assembly of point-and-slope pieces, the join-mode choice and the
// display tolerances. The routines that take curve entities (the fit
// itself, its entry points, the fitted curve operations and the adaptive
// display points) live in src/entities/curves/curve_fit.h.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class CurveClass;

// The evaluator's rule set: a small value record filled by each user with
// the fields it needs (the rest stay zero). Also the record the kernel
// bridge hands its edge evaluator: the edge as the source, the edge's raw
// parameter range as value 1 and value 2.
struct CrvRules {
    void* source = nullptr;    // the entity or kernel object the evaluator reads
    void* source2 = nullptr;   // a second curve (the curve on a surface, the join's second curve)
    int32_t word1 = 0, word2 = 0;  // not used by the fitter
    int32_t flag = 0;          // a mode flag of the draft evaluator
    double value1 = 0, value2 = 0, value3 = 0;  // evaluator parameters
    double tolerance = 0;      // the fitting tolerance (model units)
    Pt3D point1, point2;       // evaluator parameters
    short endSlopes = 0;       // non-zero: the first spline gets the sampled tangents as end slopes
};

// An evaluator: the point (and the tangent, where the fit uses end slopes)
// at t in [0, 1] along the rule set's source; 0 when there is no point at t.
using CrvEvaluator = short (*)(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// The sample buffer of one fit.
struct CrvStruct {
    double* parameters = nullptr;  // strictly increasing
    Pt3D* points = nullptr;        // in parameter order; two extra slots for the end-slope handles
    Pt3D* tangents = nullptr;
    CurveClass* curve = nullptr;   // the fitted spline (or an initial spline given by the caller)
    long count = 0;
    long capacity = 0;             // the capacity first allocated: the refinement limit
    long allocated = 0;            // entries the arrays hold now (grows past capacity)
    CrvRules* rules = nullptr;
};

// Allocates the three arrays for `capacity` samples (plus the two handle
// slots); 1 done, 0 out of memory (nothing held). The count starts at 0.
short CRVFit_AllocBuffer(CrvStruct* crv, long capacity);
// Releases the arrays (the curve is not touched).
void CRVFit_FreeBuffer(CrvStruct* crv);

// Sorted insertion of a sample: entries 0 and 1 go in as given, later ones
// only strictly between two stored parameters. 1 when stored, 0 when not
// (a parameter already held, one outside the stored range, or a failed
// growth of the arrays, which then keep what they held).
short InsertPt(double t, const Pt3D& point, const Pt3D& tangent, CrvStruct* crv);

// The sample at an end (t is 0 or 1): up to 200 evaluations moving inward
// by a tenth of the tolerance after each failure. 1 at the first success.
short GetStartEndPt(double t, CrvEvaluator eval, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// Which ends of two curves meet, from the ends A0, A1 of the first and B0,
// B1 of the second: 0 end to start, 1 end to end, 2 start to start, 3 start
// to end; the index of the distance strictly smaller than the three others,
// 0 when none is.
short CRVFit_JoinMode(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1);

// A point and a slope of a point-and-slope curve.
struct BPt3DStruct {
    double x = 0, y = 0, z = 0;
};
// The degree-5 Bezier piece of one span: six control points.
struct BezierDeg5Struct {
    BPt3DStruct Q[6];
};

// The degree-5 piece of the cubic Hermite span from P0 with slope T0 to P1
// with slope T1.
void ptslope_to_deg5(const BPt3DStruct* P0, const BPt3DStruct* T0, const BPt3DStruct* P1, const BPt3DStruct* T1,
                     BezierDeg5Struct* Q);
// The cosine of the angle at b between a − b and c − b, the product of the
// lengths held at least eps.
double turning_cosangle(const double* a, const double* b, const double* c, double eps);

// The degree-5 non-rational spline through n ≥ 2 points with slopes:
// Hermite spans raised to degree 5 and joined with matched second
// derivatives. knots receives 3n + 4 values (the kernel's convention: the
// two outermost knots left off), controls 3n points. 1 done, 0 for n < 2 or
// missing arrays.
short BEZU_Deg5FromPointsSlopes(const Pt3D* points, const Pt3D* slopes, long n, double* knots, Pt3D* controls);

// The chord tolerance of the adaptive display points for a resolution
// level (1 to 5; others fall back to 0.01) and a curve size (0: unknown).
double CRVFit_DisplayTolerance(unsigned char resolution, double size);
// The diagonal of the extents of n points clamped to [0.01, 1000]; 0 for
// fewer than two points.
double CRVFit_PointsSize(const Pt3D* points, long n);
// Sorted insertion of a display sample: entries 0 and 1 as given, later
// ones strictly inside a stored interval and not within 1e-5 of a stored
// parameter. 1 inserted, 0 refused. The caller keeps count below capacity.
short AddDisplayPt(double t, const Pt3D& p, Pt3D* pts, double* params, long& count);
