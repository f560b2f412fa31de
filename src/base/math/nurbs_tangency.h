// Matching a NURBS surface to a neighbour along one boundary edge with
// tangent-plane (G1) or curvature (G2) continuity. The surface A is copied
// into M; the rows of control points next to the edge are corrected, the
// continuity is measured between the edge's Greville points, and a knot is
// inserted where it is worst, until the tolerances hold or a limit is hit.
#pragma once

#include "base/math/nurbs_records.h"

#include <vector>

// Tolerances of the matching command: position, cos 1°, relative curvature.
inline constexpr double MATCH_POSITION_TOL = 0.005;
inline constexpr double MATCH_ANGLE_TOL = 0.9998476951563913;
inline constexpr double MATCH_CURVATURE_TOL = 0.01;
// Iteration limits when no matching has set them.
inline constexpr int MATCH_DEFAULT_MAXITER = 150;

// Codes of GEOMKIT_MatchEdgeTangency.
enum EdgeMatchCode {
    EDGEMATCH_DONE = 0,
    EDGEMATCH_NO_MEMORY = 1,       // or a record or edge that cannot be set up
    EDGEMATCH_BAD_DEGREE = 2,      // along-edge degree not positive
    EDGEMATCH_SINGULAR = 3,        // interpolation system singular
    EDGEMATCH_BAD_CONTINUITY = 4,  // continuity above 1
    EDGEMATCH_NO_SPAN = 5,         // worst point in no span that may be split
    EDGEMATCH_NOT_MET = 6,         // iteration limit reached, M holds the last state
    EDGEMATCH_BAD_WEIGHT = 7,      // a corrected weight fell below zero_divide
};

// The connection edge: M's along-edge knots and their Greville abscissae.
struct DomainEdgeStruct {
    int degree = 0;
    int fullKnots = 0;  // 1: the knots are in the full form
    int knotCount = 0;
    std::vector<double> knots;
    int grevCount = 0;
    std::vector<double> greville;
};

// One matching's limits, its progress text ("g1 counter (i / n)") for the
// prompt line, and its insertion record: every value inserted while it ran
// (growable, so any number of insertions fits).
struct EdgeMatchRun {
    int maxIterG1 = MATCH_DEFAULT_MAXITER;
    int maxIterG2 = MATCH_DEFAULT_MAXITER;
    void (*progress)(const char* text) = nullptr;
    std::vector<double> prevInserts;
};

// Matches A (inner or full form) to B along the edge of A whose parameter
// curve is CA; CB is B's edge. continuity 0 = G1, 1 = G2. M is the changed
// copy of A in the inner form, valid for codes 0 and 6 (emptied otherwise).
// `run` may be null (default limits, no progress).
int GEOMKIT_MatchEdgeTangency(int continuity, double positionTol, double angleTol, double curvatureTol,
                              const NURBSurfaceDataStruct& A, const NURBCurveData& CA,
                              const NURBSurfaceDataStruct& B, const NURBCurveData& CB,
                              NURBSurfaceDataStruct& M, EdgeMatchRun* run = nullptr);

// Record-level core of the matching command: limits of 5 per control point
// of A's larger direction (at most 70), A raised to degree 3 at least in both
// directions, the command's tolerances, and M returned in the full form. The
// result is GEOMKIT_MatchEdgeTangency's code; M is valid for 0 and for 6,
// which the caller must report as "not matched within tolerance".
int matchEdgeTangencyRecords(int continuity, const NURBSurfaceDataStruct& A, const NURBCurveData& CA,
                             const NURBSurfaceDataStruct& B, const NURBCurveData& CB,
                             NURBSurfaceDataStruct& M, void (*progress)(const char* text) = nullptr);
int matchIterationLimit(const NURBSurfaceDataStruct& A);

// Which edge of A (inner form) the parameter curve CA runs along:
// 0 low V, 1 high V, 2 low U, 3 high U.
int codeConnectEdge(const NURBCurveData& CA, const NURBSurfaceDataStruct& A);

// Greville abscissae of the edge's knots: knotCount - degree + 1 of them in the
// inner form, knotCount - degree - 1 in the full form. 2 when degree <= 0.
int greville_abscissae(DomainEdgeStruct& edge);

// Parameters on B of the given points, found by sampling B's edge curve CB
// and bisecting near the nearest sample. 0, or 1 when an evaluation failed.
int surfPt2Params(double positionTol, const NURBSurfaceDataStruct& B, const NURBCurveData& CB, int count,
                  const std::vector<PT3D>& points, std::vector<PT2D>& params);

// The dot product of M's and B's unit normals at M's point, in [-1, 1]. A
// sample where either normal is degenerate measures 0 (bad), never 1.
double measureG1(int edgeCode, const NURBSurfaceDataStruct& M, PT2D paramsM, int edgeCodeB,
                 const NURBSurfaceDataStruct& B, PT2D paramsB);
// The relative difference of the curvatures across the edge, 0 when both are
// small or differ less than 5 (1 - angleTol).
double measureG2(double angleTol, int edgeCode, int edgeCodeB, const NURBSurfaceDataStruct& B, PT2D paramsB,
                 const NURBSurfaceDataStruct& M, PT2D paramsM);

// All degree-`degree` basis functions of an inner-form vector at t (the last
// domain span also holds at its end and up to 5e-6 beyond).
void bsplBasisEval(int degree, int ctrlCount, const std::vector<double>& knots, double t,
                   std::vector<double>& values);

// Householder QR of the n x n row-major matrix `a`, applied to the right-hand
// sides; then back substitution into `x`. backSub gives 3 when any pivot is
// below zero_divide in magnitude, else 0.
void houseHolder(int n, std::vector<double>& a, std::vector<PT4D>& rhs);
int backSub(int n, const std::vector<double>& a, const std::vector<PT4D>& rhs, std::vector<PT4D>& x);
