// Guarded scalar mathematics: comparisons with the math layer's fixed
// tolerances, trigonometry and roots that treat values below 1e-14 as exact
// zeros and never leave their domain, rounding, and two small linear solvers.
// Flags are short 1 (true) or 0 (false).
#pragma once

#include <cmath>

// Below this a root, an angle or a squared length counts as zero.
inline constexpr double MATHU_ZERO = 1e-14;

// Tolerance tests. A NaN makes every test of a change false and every test
// for zero true.
short MATHU_ScalarChanged(double a, double b, double tol);
short MATHU_ScalarChanged(float a, float b, float tol);
short MATHU_ValChanged(double a, double b);   // |a - b| >= 1e-8
short MATHU_ValChanged(float a, float b);     // |a - b| >= 1e-4
short MATHU_ValIsZero(double x);              // |x| < 1e-8
short MATHU_ValIsZero(float x);               // |x| < 1e-4
short MATHU_AngleChanged(double a, double b); // |a - b| >= 3.6e-5
short MATHU_AngleChanged(float a, float b);
short MATHU_AngleIsZero(double x);            // |x| < 3.6e-5
short MATHU_AngleIsZero(float x);

// Square root that is 0 below 1e-14, so negative arguments give 0. Inline:
// every vector length goes through it.
inline double MATHU_sqrt(double x)
{
    if (x < MATHU_ZERO)
        return 0.0;
    return std::sqrt(x);
}

// Angles in radians.
double MATHU_sin(double x);   // 0 below 1e-14
double MATHU_cos(double x);   // exactly 1 below 1e-14
double MATHU_tan(double x);   // 0 below 1e-14
double MATHU_asin(double x);  // argument clamped to [-1, 1]; 0 below 1e-14
double MATHU_acos(double x);  // argument clamped to [-1, 1]; pi/2 below 1e-14
double MATHU_atan(double x);
// Tiny y becomes +-1e-14 (keeping its sign, zero counts as positive), tiny x
// becomes 0: so atan2(0, 0) is pi/2.
double MATHU_atan2(double y, double x);
// Tiny base and power are zeros; 0 to the power 0 is 0.
double MATHU_pow(double b, double p);
// log x, or 1e-14 itself for arguments below 1e-14.
double MATHU_log(double x);
double MATHU_floor(double x);
double MATHU_ceiling(double x);
// The integer part toward zero; the signed fraction goes to frac when given.
double MATHU_trunc(double x, double* frac);
// Halves round away from zero.
double MATHU_round(double x);
// Cosine and sine of an angle in turns (1.0 a full circle), exact at quarter
// turns.
void MATHU_CosSin(double turns, double* c, double* s);

// The 3 x 3 determinant of the rows (or columns) a, b, c.
double MATHU_Determinant(const double* a, const double* b, const double* c);
// Solves a_i x + b_i y + c_i z + d_i = 0 (i = 0..2) by Cramer's rule: 1 with
// (x, y, z) in out, 0 without a solution, -1 with infinitely many.
short MATHU_LinSysEqu3(const double* a, const double* b, const double* c, const double* d, double* out);
// Solves n <= 8 equations rows[i][0] x0 + ... + rows[i][n-1] x(n-1) + rows[i][n]
// = 0 by elimination with partial pivoting. The rows are scratch: they are
// changed in place and the row pointers reordered. 1 with the solution in x,
// 0 for n > 8 or a singular system.
short MAT_Gauss(short n, double** rows, double* x);
