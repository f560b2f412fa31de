// Guarded scalar mathematics and the small linear solvers.
#include "base/math/scalar_math.h"

#include <utility>

namespace {

// Zero tests are written as "not changed" so that a NaN counts as zero.
short changed(double a, double b, double tol) { return std::fabs(a - b) >= tol ? 1 : 0; }
short changedF(float a, float b, float tol) { return std::fabs(a - b) >= tol ? 1 : 0; }

constexpr double kAngleTol = 3.6e-5;
// Below this a pivot or a whole row of coefficients counts as zero.
constexpr double kGaussZero = 1e-10;
// Below this the determinant of a 3 x 3 system counts as zero.
constexpr double kCramerZero = 1e-11;

} // namespace

short MATHU_ScalarChanged(double a, double b, double tol) { return changed(a, b, tol); }
short MATHU_ScalarChanged(float a, float b, float tol) { return changedF(a, b, tol); }
short MATHU_ValChanged(double a, double b) { return changed(a, b, 1e-8); }
// The argument type picks the tolerance: a gap of 1e-5 is no change between floats but is one
// between doubles.
short MATHU_ValChanged(float a, float b) { return changedF(a, b, 1e-4f); }
short MATHU_ValIsZero(double x) { return !changed(x, 0.0, 1e-8); }
short MATHU_ValIsZero(float x) { return !changedF(x, 0.0f, 1e-4f); }
short MATHU_AngleChanged(double a, double b) { return changed(a, b, kAngleTol); }
short MATHU_AngleChanged(float a, float b) { return changedF(a, b, static_cast<float>(kAngleTol)); }
short MATHU_AngleIsZero(double x) { return !changed(x, 0.0, kAngleTol); }
short MATHU_AngleIsZero(float x) { return !changedF(x, 0.0f, static_cast<float>(kAngleTol)); }

double MATHU_sin(double x) { return std::fabs(x) < MATHU_ZERO ? 0.0 : std::sin(x); }
double MATHU_cos(double x) { return std::fabs(x) < MATHU_ZERO ? 1.0 : std::cos(x); }
double MATHU_tan(double x) { return std::fabs(x) < MATHU_ZERO ? 0.0 : std::tan(x); }

double MATHU_asin(double x)
{
    // Rounding can push a computed sine to something like 1.0000000000000002, for which std::asin
    // would return NaN.
    if (x > 1.0)
        return std::asin(1.0);
    if (x < -1.0)
        return std::asin(-1.0);
    if (std::fabs(x) < MATHU_ZERO)
        return 0.0;
    return std::asin(x);
}

double MATHU_acos(double x)
{
    if (x > 1.0)
        return std::acos(1.0);
    if (x < -1.0)
        return std::acos(-1.0);
    if (std::fabs(x) < MATHU_ZERO)
        return std::acos(0.0);
    return std::acos(x);
}

double MATHU_atan(double x) { return std::atan(x); }

double MATHU_atan2(double y, double x)
{
    // Negative zero fails y < 0.0 and so becomes +1e-14 too; with x = -1 either zero gives about
    // +pi, never -pi.
    if (std::fabs(y) < MATHU_ZERO)
        y = y < 0.0 ? -MATHU_ZERO : MATHU_ZERO;
    // y is nonzero by now, so a zeroed x gives plus or minus pi/2 whatever the sign of the tiny x
    // was.
    if (std::fabs(x) < MATHU_ZERO)
        x = 0.0;
    return std::atan2(y, x);
}

double MATHU_pow(double b, double p)
{
    // Zeroing also drops the sign, so a base of -1e-15 with power 0.5 gives 0 instead of NaN.
    if (std::fabs(b) < MATHU_ZERO)
        b = 0.0;
    if (std::fabs(p) < MATHU_ZERO)
        p = 0.0;
    // std::pow(0, 0) would return 1, so this case has to be caught before the call.
    if (b == 0.0 && p == 0.0)
        return 0.0;
    return std::pow(b, p);
}

// The cutoff is a jump: at 1e-14 the result is about -32.2, just below it 1e-14, and zero or
// negative arguments never reach std::log.
double MATHU_log(double x) { return x < MATHU_ZERO ? MATHU_ZERO : std::log(x); }
double MATHU_floor(double x) { return std::floor(x); }
double MATHU_ceiling(double x) { return std::ceil(x); }

double MATHU_trunc(double x, double* frac)
{
    double whole = 0.0;
    const double f = std::modf(x, &whole);
    if (frac)
        *frac = f;
    return whole;
}

double MATHU_round(double x) { return std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5); }

void MATHU_CosSin(double turns, double* c, double* s)
{
    double whole = 0.0;
    double f = std::modf(turns, &whole);
    // modf keeps the sign of its argument, so a negative fraction is moved up one full turn: -0.25
    // becomes 0.75, which is quadrant 3 with r = 0 and yields cosine 0 and sine -1.
    if (f < 0.0)
        f += 1.0;
    int quadrant = 0;
    double r = f;
    if (f >= 0.75) {
        quadrant = 3;
        r = f - 0.75;
    } else if (f >= 0.5) {
        quadrant = 2;
        r = f - 0.5;
    } else if (f >= 0.25) {
        quadrant = 1;
        r = f - 0.25;
    }
    const double theta = r * 6.283185307179586;
    const double k = std::cos(theta);
    const double m = std::sin(theta);
    // Each quadrant is a quarter turn of the first, so quarter turns come out
    // exact instead of carrying the rounding of 2 pi.
    double cosValue = k, sinValue = m;
    switch (quadrant) {
    case 1: cosValue = -m; sinValue = k; break;
    case 2: cosValue = -k; sinValue = -m; break;
    case 3: cosValue = m; sinValue = -k; break;
    default: break;
    }
    if (c)
        *c = cosValue;
    if (s)
        *s = sinValue;
}

double MATHU_Determinant(const double* a, const double* b, const double* c)
{
    return a[0] * b[1] * c[2] + a[1] * b[2] * c[0] + a[2] * b[0] * c[1]
         - a[2] * b[1] * c[0] - a[1] * b[0] * c[2] - a[0] * b[2] * c[1];
}

short MATHU_LinSysEqu3(const double* a, const double* b, const double* c, const double* d, double* out)
{
    const double det = MATHU_Determinant(a, b, c);
    const double dx = MATHU_Determinant(d, b, c);
    const double dy = MATHU_Determinant(a, d, c);
    const double dz = MATHU_Determinant(a, b, d);
    if (std::fabs(det) < kCramerZero) {
        if (std::fabs(dx) < kCramerZero && std::fabs(dy) < kCramerZero && std::fabs(dz) < kCramerZero)
            return -1;
        return 0;
    }
    // A null out still gets the return code, so the call can serve just to classify the system.
    if (out) {
        // The minus comes from d standing on the left side: 2x - 4 = 0, y - 1 = 0, z - 3 = 0 has
        // det 2 and dx -4, hence x = 2.
        out[0] = -dx / det;
        out[1] = -dy / det;
        out[2] = -dz / det;
    }
    return 1;
}

short MAT_Gauss(short n, double** rows, double* x)
{
    // Each row needs n + 1 entries, the last being the constant. With n = 0 every loop is skipped
    // and the result is 1 with x untouched.
    if (n > 8 || n < 0 || !rows || !x)
        return 0;
    // A row whose coefficients are all but zero makes the system singular.
    for (int i = 0; i < n; ++i) {
        double largest = 0.0;
        for (int j = 0; j < n; ++j)
            if (std::fabs(rows[i][j]) > largest)
                largest = std::fabs(rows[i][j]);
        if (largest < kGaussZero)
            return 0;
    }
    for (int k = 0; k < n; ++k) {
        int pivotRow = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(rows[i][k]) > std::fabs(rows[pivotRow][k]))
                pivotRow = i;
        // Only the pointers trade places; the coefficients stay in their own storage.
        std::swap(rows[k], rows[pivotRow]);
        // Kept in a local because the division below overwrites rows[k][k] on its first pass; f
        // further down is copied for the same reason.
        const double pivot = rows[k][k];
        if (std::fabs(pivot) < kGaussZero)
            return 0;
        // Columns left of k are already eliminated, so work starts at k; it runs through n so that
        // the constant follows the coefficients.
        for (int j = k; j <= n; ++j)
            rows[k][j] /= pivot;
        for (int i = k + 1; i < n; ++i) {
            const double f = rows[i][k];
            for (int j = k; j <= n; ++j)
                rows[i][j] -= f * rows[k][j];
        }
    }
    // Unknowns are found last to first, since row i needs every x[j] with j > i. The diagonal is 1
    // by now, so no division is left. Rows {2, 1, -5} and {1, 3, -10} reduce to {1, 0.5, -2.5} and
    // {0, 1, -3}, giving x1 = 3, then x0 = -(-2.5 + 0.5 * 3) = 1.
    for (int i = n - 1; i >= 0; --i) {
        if (std::fabs(rows[i][i]) < kGaussZero)
            return 0;
        double sum = rows[i][n];
        for (int j = i + 1; j < n; ++j)
            sum += rows[i][j] * x[j];
        x[i] = -sum;
    }
    return 1;
}
