// Rotations, mirrors and frame-to-frame transforms.
#include "base/math/transforms.h"

#include "base/math/geometry_utils.h"
#include "base/math/math_upcalls.h"

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Matrix4 translation(double dx, double dy, double dz)
{
    Matrix4 t;
    t.translate(dx, dy, dz);
    return t;
}

// The status in ok is dropped: the callers here invert only results of the direction-to-direction
// constructor, which are rotations, mirrors or the identity.
Matrix4 inverted(const Matrix4& m)
{
    Matrix4 r = m;
    short ok = 0;
    r.inverse(&ok);
    return r;
}

Matrix4 adjugateInverse(const Matrix4& m)
{
    Matrix4 r;
    m.Invert4x4(&r);
    return r;
}

// The arbitrary-axis rule: an x axis perpendicular to n, taken from world Y
// when n is close to world Z, else from world Z.
void arbitraryAxes(const Pt3D& n, double threshold, Pt3D* x, Pt3D* y)
{
    // Z ^ n shrinks to nothing as n nears world Z, so world Y takes over there: n = (0, 0, 1)
    // gives ax = (1, 0, 0) and ay = (0, 1, 0). The threshold is compared with n as passed, so the
    // length of n affects the choice.
    Pt3D ax = (std::fabs(n.x) < threshold && std::fabs(n.y) < threshold) ? Pt3D(0, 1, 0) ^ n : Pt3D(0, 0, 1) ^ n;
    ax.normalize();
    Pt3D ay = n ^ ax;
    ay.normalize();
    *x = ax;
    *y = ay;
}

} // namespace

// Points multiply from the left (p * M), so axis 3 at 90 degrees carries (1, 0, 0) to (0, -1, 0),
// the opposite sense to MAT_RotateArbAxis. An axis other than 1, 2 or 3 leaves the identity.
Matrix4::Matrix4(short axis, double degrees)
{
    ResetMatrix();
    m_type = MAT_TYPE_ROTATION;
    const double a = degrees * kDegToRad;
    const double c = MATHU_cos(a), s = MATHU_sin(a);
    switch (axis) {
    case 1:
        m[1][1] = c; m[1][2] = -s;
        m[2][1] = s; m[2][2] = c;
        break;
    case 2:
        m[0][0] = c; m[0][2] = s;
        m[2][0] = -s; m[2][2] = c;
        break;
    case 3:
        m[0][0] = c; m[0][1] = -s;
        m[1][0] = s; m[1][1] = c;
        break;
    default:
        break;
    }
}

// Gives from * M the direction of to; the lengths do not matter. The turn is about a ^ b: from X
// to Y has l = 1 and d = 0, so row 0 becomes (0, 1, 0).
Matrix4::Matrix4(Pt3D from, Pt3D to)
{
    ResetMatrix();
    m_type = MAT_TYPE_ROTATION;
    Pt3D a = from, b = to;
    a.normalize();
    b.normalize();
    Pt3D c = a ^ b;
    const double l = c.length();  // the sine of the angle
    if (l >= 1e-6) {
        const double d = dot(a, b);  // the cosine
        const double e = 1.0 - d;
        // Below about 0.08 degrees 1 - cosine is under 1e-6 and the identity is kept, still typed
        // as a rotation.
        if (e < 1e-6)
            return;
        const double ux = c.x / l, uy = c.y / l, uz = c.z / l;
        m[0][0] = e * ux * ux + d;
        m[0][1] = e * ux * uy + l * uz;
        m[0][2] = e * ux * uz - l * uy;
        m[1][0] = e * ux * uy - l * uz;
        m[1][1] = e * uy * uy + d;
        m[1][2] = e * uy * uz + l * ux;
        m[2][0] = e * ux * uz + l * uy;
        m[2][1] = e * uy * uz - l * ux;
        m[2][2] = e * uz * uz + d;
        return;
    }
    if (dot(a, b) > 0.99999)
        return;
    // Opposite directions: the mirror in the plane normal to them.
    m_origin = Pt3D();
    // A direction almost along a world axis snaps to it, so that MAT_MirrorPlane takes its
    // one-entry flip and the other entries stay exact.
    Pt3D n = a;
    if (std::fabs(a.x) > 0.9999)
        n = Pt3D(1, 0, 0);
    else if (std::fabs(a.y) > 0.9999)
        n = Pt3D(0, 1, 0);
    else if (std::fabs(a.z) > 0.9999)
        n = Pt3D(0, 0, 1);
    // The flip negates an entry already in the matrix, so it relies on the reset above. Type and
    // axis are set afterwards because the general reflection assigns the whole matrix.
    MAT_MirrorPlane(n, this);
    m_type = MAT_TYPE_MIRROR;
    m_xAxis = n;
}

// Overwrites four entries, leaves the rest and returns a copy, so start from a fresh matrix. rotX
// and rotZ have the transposed signs of the axis constructor; rotY has the same signs as its axis
// 2.
Matrix4 Matrix4::rotX(double c, double s)
{
    m[1][1] = c; m[1][2] = s;
    m[2][1] = -s; m[2][2] = c;
    return *this;
}

Matrix4 Matrix4::rotY(double c, double s)
{
    m[0][0] = c; m[0][2] = s;
    m[2][0] = -s; m[2][2] = c;
    return *this;
}

Matrix4 Matrix4::rotZ(double c, double s)
{
    m[0][0] = c; m[0][1] = s;
    m[1][0] = -s; m[1][1] = c;
    return *this;
}

// The transpose of rotX(c, s), which undoes it when c * c + s * s = 1.
Matrix4 Matrix4::invX(double c, double s)
{
    m[1][1] = c; m[1][2] = -s;
    m[2][1] = s; m[2][2] = c;
    return *this;
}

Matrix4 Matrix4::invY(double c, double s)
{
    m[0][0] = c; m[0][2] = -s;
    m[2][0] = s; m[2][2] = c;
    return *this;
}

// Moves center to the origin, turns and moves back. The result depends on the arguments alone, not
// on the entries of *this. It turns in the sense of the axis constructor.
Matrix4 Matrix4::rotate(const Pt3D& center, const Pt3D& axis, double degrees) const
{
    Pt3D u = axis;
    u.normalize();
    const Matrix4 t = translation(-center.x, -center.y, -center.z);
    const Matrix4 tInv = adjugateInverse(t);
    const double d = std::sqrt(u.y * u.y + u.z * u.z);
    constexpr double kOff = 1e-5;
    // Along X, d is 0 and the general matrices below would divide by it, so this case must leave
    // first. An axis pointing the negative way is handled by negating the angle.
    if (std::fabs(u.y) < kOff && std::fabs(u.z) < kOff)
        return t * Matrix4(short(1), u.x < 0 ? -degrees : degrees) * tInv;
    if (std::fabs(u.x) < kOff && std::fabs(u.z) < kOff)
        return t * Matrix4(short(2), u.y < 0 ? -degrees : degrees) * tInv;
    if (std::fabs(u.x) < kOff && std::fabs(u.y) < kOff)
        return t * Matrix4(short(3), u.z < 0 ? -degrees : degrees) * tInv;

    // rx swings u into the XZ plane as (u.x, 0, d), then ry takes it onto +Z. For u = (0.6, 0,
    // 0.8), d = 0.8 and ry gives x = 0.6 * 0.8 - 0.8 * 0.6 = 0 and z = 0.36 + 0.64 = 1.
    double rx[4][4] = {{1, 0, 0, 0}, {0, u.z / d, u.y / d, 0}, {0, -u.y / d, u.z / d, 0}, {0, 0, 0, 1}};
    double ry[4][4] = {{d, 0, u.x, 0}, {0, 1, 0, 0}, {-u.x, 0, d, 0}, {0, 0, 0, 1}};
    double* rxRows[4] = {rx[0], rx[1], rx[2], rx[3]};
    double* ryRows[4] = {ry[0], ry[1], ry[2], ry[3]};
    const Matrix4 Rx(rxRows), Ry(ryRows);
    const Matrix4 Rz(short(3), degrees);
    return t * Rx * Ry * Rz * adjugateInverse(Ry) * adjugateInverse(Rx) * tInv;
}

short MAT_RotateArbAxis(const Pt3D& P, Pt3D axis, double degrees, Matrix4* out)
{
    if (!out)
        return 0;
    Pt3D A = axis;
    // Without an axis there is no rotation to build: the matrices below would
    // collapse every point onto a line.
    if (!A.normalize())
        return 0;
    const double d = MATHU_sqrt(A.y * A.y + A.z * A.z);
    const double theta = degrees * kDegToRad;

    const Matrix4 t1 = translation(-P.x, -P.y, -P.z);
    Matrix4 rx, ry, rz, ryInv, rxInv;
    // For an axis along X, d is near 0; rx and rxInv then stay the identity and rotY alone brings
    // the axis to Z.
    if (d > 1e-4) {
        rx.rotX(A.z / d, A.y / d);
        rxInv.invX(A.z / d, A.y / d);
    }
    ry.rotY(d, A.x);
    ryInv.invY(d, A.x);
    // An exact quarter turn gets exact entries.
    if (degrees == 90.0)
        rz.rotZ(0.0, 1.0);
    else
        rz.rotZ(MATHU_cos(theta), MATHU_sin(theta));
    const Matrix4 t2 = translation(P.x, P.y, P.z);

    *out = t1 * rx * ry * rz * ryInv * rxInv * t2;
    // These follow the assignment because it replaces the whole of *out.
    out->Type(MAT_TYPE_ROTATION);
    out->Origin(P);
    out->XAxis(A);
    out->Angle(degrees);
    out->Scale(1.0);
    out->YAxis(Pt3D());
    return 1;
}

short MAT_MirrorPlane(Pt3D n, Matrix4* m)
{
    if (!m)
        return 0;
    // A unit normal along a coordinate axis flips one diagonal entry. The
    // other two components must be zero: (1, 1, 0) has x exactly 1 too.
    const auto unitAxis = [](double along, double other1, double other2) {
        return (along == 1.0 || along == -1.0) && other1 == 0.0 && other2 == 0.0;
    };
    if (unitAxis(n.x, n.y, n.z)) {
        m->m[0][0] = -m->m[0][0];
        return 1;
    }
    if (unitAxis(n.y, n.x, n.z)) {
        m->m[1][1] = -m->m[1][1];
        return 1;
    }
    if (unitAxis(n.z, n.x, n.y)) {
        m->m[2][2] = -m->m[2][2];
        return 1;
    }
    // Householder reflection I - 2 n nT / (n · n): right for a normal of any
    // length, so only a null normal is refused (it would collapse everything
    // onto the origin).
    const double s = dot(n, n);
    if (s < MATHU_ZERO)
        return 0;
    Pt3D rows[3];
    const Pt3D unit[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        // For n = (1, 1, 0), s = 2 and k = 1 at i = 0, so rows[0] = (0, -1, 0): X goes to -Y.
        const double k = 2.0 * dot(n, unit[i]) / s;
        rows[i] = Pt3D(unit[i].x - k * n.x, unit[i].y - k * n.y, unit[i].z - k * n.z);
    }
    Matrix4 r(rows[0], rows[1], rows[2]);
    // A reflection matrix is symmetric, so the transpose leaves its 3x3 part as it was.
    r.transpose();
    *m = r;
    return 1;
}

void MAT_MirrorMat(Matrix4* out, const Pt3D& P, Pt3D dir, const Pt3D& n)
{
    if (!out)
        return;
    // r1 takes n to Z, and r2 takes dir, which then lies in the XY plane if it was normal to n, to
    // X. Y is left as the direction across the mirror, so negating it reflects; the inverses in
    // reverse order restore the frame.
    const Matrix4 r1(n, Pt3D(0, 0, 1));
    const Matrix4 r1Inv = inverted(r1);
    const Pt3D dirInPlane = dir * r1;
    const Matrix4 r2(dirInPlane, Pt3D(1, 0, 0));
    const Matrix4 r2Inv = inverted(r2);
    Matrix4 flip;
    flip.m[1][1] = -1.0;
    *out = translation(-P.x, -P.y, -P.z) * r1 * r2 * flip * r2Inv * r1Inv;
    out->translate(P.x, P.y, P.z);
}

short MAT_BuildCoordXForm(const Pt3D& o1, Pt3D* a1, const Pt3D& o2, Pt3D* a2, Matrix4* out)
{
    if (!a1 || !a2 || !out)
        return 0;
    const Matrix4 t1 = translation(-o1.x, -o1.y, -o1.z);
    // Opposite axes make the direction-to-direction matrix a mirror; a half
    // turn about the other axis keeps the frame right-handed.
    Matrix4 r1(a1[2], a2[2]);
    if (dot(a1[2], a2[2]) < -0.9999)
        MAT_RotateArbAxis(Pt3D(), a1[0], 180.0, &r1);
    const Pt3D x1 = a1[0] * r1;
    // In orthogonal frames x1 and a2[0] are both perpendicular to the aligned Z axis, so this
    // second turn is about Z and keeps the first alignment.
    Matrix4 r2(x1, a2[0]);
    if (dot(x1, a2[0]) < -0.9999)
        MAT_RotateArbAxis(Pt3D(), a1[2] * r1, 180.0, &r2);
    *out = (t1 * r1) * r2;
    out->translate(o2.x, o2.y, o2.z);
    return 1;
}

short MAT_BuildCoordXFormXY(const Pt3D& o1, Pt3D* a1, Pt3D o2, Pt3D* a2, Matrix4* out)
{
    if (!a1 || !a2 || !out)
        return 0;
    const Matrix4 r1(a1[0], a2[0]);
    const Pt3D y1 = a1[1] * r1;
    const Matrix4 r2(y1, a2[1]);
    // Placed like MAT_BuildCoordXForm: translate(-o1), rotate, translate(o2).
    *out = translation(-o1.x, -o1.y, -o1.z) * r1 * r2;
    out->translate(o2.x, o2.y, o2.z);
    return 1;
}

short MAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed)
{
    Pt3D ax, ay;
    GEOMU_AxisFromNormal(n, &ax, &ay);
    if (x)
        *x = ax;
    if (y)
        *y = ay;
    if (m) {
        // The frame's axes must be unit vectors for the opposite-axis test of
        // the frame transform; a longer or shorter normal would turn the half
        // turn into a mirror.
        n.normalize();
        Pt3D from[3] = {ax, ay, n};
        Pt3D to[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        MAT_BuildCoordXForm(Pt3D(), from, Pt3D(), to, m);
        if (transposed)
            m->transpose();
    }
    return 0;
}

short oldMAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed)
{
    Pt3D ax, ay;
    // n keeps its own length, both against the threshold and as the third axis of *m.
    arbitraryAxes(n, 1.0 / 64.0, &ax, &ay);
    if (x)
        *x = ax;
    if (y)
        *y = ay;
    if (m) {
        *m = Matrix4(ax, ay, n);
        if (transposed)
            m->transpose();
    }
    return 0;
}

short MAT_Arb_Matrix(Pt3D n, Matrix4* m)
{
    n.normalize();
    Pt3D ax, ay;
    // The smaller threshold means the result is not interchangeable with oldMAT_MatrixFromAxis: n
    // near (0.01, 0, 1) gets the x axis (0, 1, 0) here but about (1, 0, -0.01) there, a quarter
    // turn apart.
    arbitraryAxes(n, 1e-4, &ax, &ay);
    if (m)
        *m = Matrix4(ax, ay, n);
    return 1;
}

Matrix4 MAT_Translation(const Pt3D& d)
{
    Matrix4 m;
    m.translate(d.x, d.y, d.z);
    m.Type(MAT_TYPE_TRANSLATION);
    m.Origin(d);
    return m;
}

void MAT_TranslateMatrix(Pt3D* vector, const Pt3D& from, const Pt3D& to, double distance)
{
    if (vector == nullptr) return;
    const Pt3D v = to - from;
    const double length = v.length();
    // From (0, 0, 0) to (0, 3, 4) with distance 10 the direction is (0, 0.6, 0.8) and the push (0,
    // 6, 8). A negative distance pushes the opposite way.
    const Pt3D direction = length < 1e-4 ? MATH_ConstructionXAxis().normal() : v.normal();
    *vector = Pt3D(direction.x * distance, direction.y * distance, direction.z * distance);
}

void MAT_TranslateMatrix(Matrix4* matrix, const Pt3D& from, const Pt3D& to, double distance)
{
    if (matrix == nullptr) return;
    Pt3D push;
    MAT_TranslateMatrix(&push, from, to, distance);
    const Matrix4 t = MAT_Translation(push);
    // In front of nothing (the identity entries) the push stays a
    // translation.
    bool identity = true;
    // The comparison is exact: an identity that is off by rounding is multiplied like any other
    // matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) identity = identity && matrix->m[i][j] == (i == j ? 1.0 : 0.0);
    *matrix = identity ? t : t * *matrix;
}
