// Matrix4: construction, arithmetic, inversion and the array transforms.
// The builders of rotations, mirrors and frame transforms are in transforms.cpp.
#include "base/math/matrix4.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// A pivot below this fraction of its row's original size counts as zero: the
// row is then a combination of the others up to rounding, and dividing by the
// pivot would give a huge, meaningless inverse.
constexpr double kRelativePivotZero = 1e-14;

double rowSize(const double* row)
{
    double size = 0.0;
    for (int k = 0; k < 4; ++k)
        size = std::fmax(size, std::fabs(row[k]));
    return size;
}

bool pivotIsZero(double pivot, double size)
{
    return pivot == 0.0 || std::fabs(pivot) <= kRelativePivotZero * size;
}

// The 3 x 3 minor of the entries without row r and column c.
double minor3(const double (*a)[4], int r, int c)
{
    double s[3][3];
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == r)
            continue;
        for (int j = 0, sj = 0; j < 4; ++j) {
            if (j == c)
                continue;
            s[si][sj++] = a[i][j];
        }
        ++si;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0])
         + s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

double cofactor(const double (*a)[4], int r, int c)
{
    const double mn = minor3(a, r, c);
    return (r + c) % 2 ? -mn : mn;
}

} // namespace

void Matrix4::ResetMatrix()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
    m_type = MAT_TYPE_IDENTITY;
    m_scale = 1.0;
    m_angle = 0.0;
    m_xAxis = Pt3D();
    m_yAxis = Pt3D();
    m_origin = Pt3D();
}

Matrix4::Matrix4(const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    ResetMatrix();
    m_type = MAT_TYPE_GENERAL;
    const Pt3D* cols[3] = {&a, &b, &c};
    for (int j = 0; j < 3; ++j) {
        m[0][j] = cols[j]->x;
        m[1][j] = cols[j]->y;
        m[2][j] = cols[j]->z;
    }
}

Matrix4::Matrix4(double** rows)
{
    ResetMatrix();
    m_type = MAT_TYPE_GENERAL;
    if (!rows)
        return;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = rows[i][j];
}

Matrix4 Matrix4::id()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
    m_type = MAT_TYPE_IDENTITY;
    return *this;
}

Matrix4 Matrix4::translate(double dx, double dy, double dz)
{
    m[3][0] += dx;
    m[3][1] += dy;
    m[3][2] += dz;
    return *this;
}

Matrix4 Matrix4::scale(double s)
{
    return scale(s, s, s);
}

Matrix4 Matrix4::scale(double sx, double sy, double sz)
{
    m_scale = sx;
    for (int i = 0; i < 4; ++i) {
        m[i][0] *= sx;
        m[i][1] *= sy;
        m[i][2] *= sz;
    }
    return *this;
}

Matrix4 Matrix4::transpose()
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m[i][j], m[j][i]);
    return *this;
}

Matrix4 Matrix4::inverse(short* ok)
{
    // Gauss-Jordan elimination with partial pivoting on a working copy, so
    // that a singular matrix is left as it was.
    double a[4][4];
    std::memcpy(a, m, sizeof a);
    Matrix4 w;
    double size[4];
    for (int i = 0; i < 4; ++i)
        size[i] = rowSize(a[i]);

    bool singular = false;
    for (int i = 0; i < 4 && !singular; ++i) {
        int pivotRow = i;
        double best = std::fabs(a[i][i]);
        for (int j = i + 1; j < 4; ++j) {
            if (std::fabs(a[j][i]) > best) {
                best = std::fabs(a[j][i]);
                pivotRow = j;
            }
        }
        if (pivotRow != i) {
            std::swap(a[i], a[pivotRow]);
            std::swap(w.m[i], w.m[pivotRow]);
            std::swap(size[i], size[pivotRow]);
        }
        if (pivotIsZero(a[i][i], size[i])) {
            singular = true;
            break;
        }
        for (int j = i + 1; j < 4; ++j) {
            const double f = a[j][i] / a[i][i];
            for (int k = 0; k < 4; ++k) {
                a[j][k] -= f * a[i][k];
                w.m[j][k] -= f * w.m[i][k];
            }
        }
    }
    // Back substitution only needs W: the columns left of i in the rows above
    // are not read again.
    for (int i = 3; i >= 0 && !singular; --i) {
        for (int j = 0; j < i; ++j) {
            const double f = a[j][i] / a[i][i];
            for (int k = 0; k < 4; ++k)
                w.m[j][k] -= f * w.m[i][k];
        }
    }
    if (!singular) {
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) {
                w.m[i][k] /= a[i][i];
                if (!std::isfinite(w.m[i][k]))
                    singular = true;
            }
    }
    if (singular) {
        if (ok)
            *ok = 0;
        return *this;
    }
    w.m_type = m_type;
    w.m_origin = m_origin.neg();
    *this = w;
    if (ok)
        *ok = 1;
    return *this;
}

double Matrix4::Determinate4x4() const
{
    double d = 0.0;
    for (int j = 0; j < 4; ++j)
        d += m[0][j] * cofactor(m, 0, j);
    return d;
}

double Matrix4::Determinate() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
         + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool Matrix4::Invert4x4(Matrix4* out) const
{
    const double d = Determinate4x4();
    if (d == 0.0 || !out)
        return false;
    double r[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = cofactor(m, j, i) / d;
    std::memcpy(out->m, r, sizeof r);
    return true;
}

Matrix4& Matrix4::operator+=(const Matrix4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] += b.m[i][j];
    return *this;
}

Matrix4& Matrix4::operator-=(const Matrix4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] -= b.m[i][j];
    return *this;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r = b;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            sum += a.m[i][0] * b.m[0][j];
            sum += a.m[i][1] * b.m[1][j];
            sum += a.m[i][2] * b.m[2][j];
            sum += a.m[i][3] * b.m[3][j];
            r.m[i][j] = sum;
        }
    // A rotation, mirror, scaling or general transform followed by a plain
    // move keeps its description, so that its consumers still recognise it.
    const bool bIsMove = b.m_type == MAT_TYPE_IDENTITY || b.m_type == MAT_TYPE_TRANSLATION;
    const bool aIsShaped = a.m_type == MAT_TYPE_ROTATION || a.m_type == MAT_TYPE_MIRROR
                        || a.m_type == MAT_TYPE_SCALING || a.m_type == MAT_TYPE_GENERAL;
    if (bIsMove && aIsShaped) {
        r.m_type = a.m_type;
        r.m_scale = a.m_scale;
        r.m_angle = a.m_angle;
        r.m_xAxis = a.m_xAxis;
        r.m_yAxis = a.m_yAxis;
        r.m_origin = a.m_origin;
    }
    return r;
}

Matrix4 operator+(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] + b.m[i][j];
    return r;
}

Matrix4 operator-(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] - b.m[i][j];
    return r;
}

namespace {

// p · M over an array in place, the sums in double precision and rounded to
// the point type's components.
template <typename Point>
void transformPoints(long n, Point* pts, const Matrix4& M)
{
    if (!pts)
        return;
    using Component = decltype(Point::x);
    // The entries are read once: the compiler cannot know that the points do
    // not alias the matrix.
    const double m00 = M.m[0][0], m01 = M.m[0][1], m02 = M.m[0][2];
    const double m10 = M.m[1][0], m11 = M.m[1][1], m12 = M.m[1][2];
    const double m20 = M.m[2][0], m21 = M.m[2][1], m22 = M.m[2][2];
    const double m30 = M.m[3][0], m31 = M.m[3][1], m32 = M.m[3][2];
    for (long i = 0; i < n; ++i) {
        const double x = pts[i].x, y = pts[i].y, z = pts[i].z;
        pts[i].x = static_cast<Component>(x * m00 + y * m10 + z * m20 + m30);
        pts[i].y = static_cast<Component>(x * m01 + y * m11 + z * m21 + m31);
        pts[i].z = static_cast<Component>(x * m02 + y * m12 + z * m22 + m32);
    }
}

} // namespace

void MAT_MultPts(long n, Pt3D* pts, const Matrix4& M) { transformPoints(n, pts, M); }
void MAT_MultDPts(long n, DPt3D* pts, const Matrix4& M) { transformPoints(n, pts, M); }

namespace {

Pt3D linearPart(double x, double y, double z, const Matrix4& M)
{
    return Pt3D(x * M.m[0][0] + y * M.m[1][0] + z * M.m[2][0], x * M.m[0][1] + y * M.m[1][1] + z * M.m[2][1],
                x * M.m[0][2] + y * M.m[1][2] + z * M.m[2][2]);
}

} // namespace

void MAT_MultNormals(long n, Pt3D* v, const Matrix4& M)
{
    if (!v)
        return;
    for (long i = 0; i < n; ++i) {
        v[i] = linearPart(v[i].x, v[i].y, v[i].z, M);
        v[i].normalize();
    }
}

void MAT_MultSNormals(long n, DPt3D* v, const Matrix4& M)
{
    if (!v)
        return;
    for (long i = 0; i < n; ++i) {
        v[i] = DPt3D(linearPart(v[i].x, v[i].y, v[i].z, M));
        v[i].normalize();
    }
}

void Mat_MultPtsW(long n, Pt3D* pts, const Matrix4& M)
{
    if (!pts)
        return;
    // An affine matrix gives every point w = 1 (or, for a point that is not
    // a number, a w that divides nothing): no w to work out.
    if (M.m[0][3] == 0 && M.m[1][3] == 0 && M.m[2][3] == 0 && M.m[3][3] == 1) {
        for (long i = 0; i < n; ++i)
            pts[i] = pts[i] * M;
        return;
    }
    for (long i = 0; i < n; ++i) {
        const Pt3D p = pts[i];
        Pt3D q = p * M;
        const double w = p.x * M.m[0][3] + p.y * M.m[1][3] + p.z * M.m[2][3] + M.m[3][3];
        if (w != 1.0 && std::fabs(w) >= 1e-7) {
            const double k = 1.0 / w;
            q.x *= k;
            q.y *= k;
            q.z *= k;
        }
        pts[i] = q;
    }
}

short MAT_InverseMatrix(const Matrix4& M, Matrix4* out)
{
    Matrix4 copy = M;
    short ok = 0;
    copy.inverse(&ok);
    if (out)
        *out = copy;
    return ok;
}
