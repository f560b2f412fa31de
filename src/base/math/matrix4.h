// Matrix4: the one transform type. A 4 x 4 matrix of doubles for row vectors
// (a point maps to p · M, the translation is the fourth row, and in a product
// A · B the transform A applies first), with a description of how it was made:
// a type code, a uniform scale, an angle in degrees, two axes and an origin.
// The entries alone define the mapping; the description travels with them
// through products and files so that consumers can recognise a pure
// translation, rotation, mirror or scaling without decomposing the entries.
#pragma once

#include "base/fileio.h"
#include "base/math/pt3d.h"

// Type codes of the description.
enum : short {
    MAT_TYPE_GENERAL = 0,      // built from axes or rows
    MAT_TYPE_TRANSLATION = 1,  // the translation is the fourth row
    MAT_TYPE_ROTATION = 2,
    MAT_TYPE_SCALING = 4,      // uniform, by Scale()
    MAT_TYPE_MIRROR = 8,       // in the plane through Origin() with normal XAxis()
    MAT_TYPE_IDENTITY = 32,
    MAT_TYPE_INVERSE = 64,     // the inverse of a recorded transform (undo)
};

class Matrix4 {
public:
    // Row-major entries: m[i][j] is row i, column j.
    double m[4][4];

    Matrix4() { ResetMatrix(); }
    // The three vectors as the first three columns: p · M = (p·a, p·b, p·c); type 0.
    Matrix4(const Pt3D& a, const Pt3D& b, const Pt3D& c);
    // Entry (i, j) = rows[i][j]; type 0.
    explicit Matrix4(double** rows);
    // Rotation about coordinate axis 1, 2 or 3 (x, y, z) by -degrees (right-hand
    // rule); type 2, angle field 0. Any other axis leaves the identity.
    Matrix4(short axis, double degrees);
    // The rotation that turns the direction of `from` onto that of `to` (type
    // 2), or the mirror that does it when they are opposite (type 8).
    Matrix4(Pt3D from, Pt3D to);

    // Identity, type 32, scale 1, angle 0, zero axes and origin.
    void ResetMatrix();

    // The description; setters store the value only, the entries stay.
    short Type() const { return m_type; }
    void Type(short type) { m_type = type; }
    double Scale() const { return m_scale; }
    void Scale(double scale) { m_scale = scale; }
    double Angle() const { return m_angle; }
    void Angle(double degrees) { m_angle = degrees; }
    Pt3D XAxis() const { return m_xAxis; }
    void XAxis(const Pt3D& axis) { m_xAxis = axis; }
    Pt3D YAxis() const { return m_yAxis; }
    void YAxis(const Pt3D& axis) { m_yAxis = axis; }
    Pt3D Origin() const { return m_origin; }
    void Origin(const Pt3D& origin) { m_origin = origin; }

    // In-place operations; each returns a copy of the result.
    // Identity entries and type 32; the rest of the description stays.
    Matrix4 id();
    // Adds to the fourth row: the translation applies after the transform.
    Matrix4 translate(double dx, double dy, double dz);
    // Sets the scale field and multiplies the first three columns (the
    // translation included) by s.
    Matrix4 scale(double s);
    // Sets the scale field to sx; columns 0, 1, 2 by sx, sy, sz.
    Matrix4 scale(double sx, double sy, double sz);
    Matrix4 transpose();
    // Replaces the matrix by its inverse; *ok is 1, or 0 for a singular
    // matrix, which is then left unchanged. The inverse keeps the type code,
    // negates the origin and has a fresh scale, angle and axes.
    Matrix4 inverse(short* ok);

    // Set four entries of a rotation by a cosine and sine; the other entries
    // and the description stay (meant for fresh matrices). rotX and rotZ turn
    // by +a, rotY by -a (right-hand rule, row vectors); invX and invY undo
    // rotX and rotY.
    Matrix4 rotX(double c, double s);
    Matrix4 rotY(double c, double s);
    Matrix4 rotZ(double c, double s);
    Matrix4 invX(double c, double s);
    Matrix4 invY(double c, double s);
    // A new matrix: the rotation by -degrees (right-hand rule) about the line
    // through center along axis; type 2. This matrix is neither read nor changed.
    Matrix4 rotate(const Pt3D& center, const Pt3D& axis, double degrees) const;

    // The inverse by adjugate into the entries of *out only; false, leaving
    // *out untouched, when the determinant is exactly 0.
    bool Invert4x4(Matrix4* out) const;
    double Determinate4x4() const;
    // The determinant of the upper-left 3 x 3.
    double Determinate() const;

    // Entry-wise; the description stays.
    Matrix4& operator+=(const Matrix4& b);
    Matrix4& operator-=(const Matrix4& b);

    // Record form: "row 1" to "row 4", "type, scalar, angle" (the type with
    // bit 15 set), "XAxis", "YAxis", "Origin". A type read without bit 15 (old
    // files) is taken as it is and the axes and origin keep their values.
    // A null file does nothing and returns 0.
    short Write(FileStream file, char kind) const;
    short Write(FileStream file, char kind, const char* name) const;
    short Read(FileStream file, char kind);
    short Read(FileStream file, char kind, const char* name);

private:
    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);

    short m_type;
    double m_scale;
    double m_angle;
    Pt3D m_xAxis;
    Pt3D m_yAxis;
    Pt3D m_origin;
};

// The product A · B: A applies first. The result carries B's description,
// except that a rotation, mirror, scaling or general A followed by an
// identity or translation B keeps A's.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// Entry-wise; the result has a fresh description.
Matrix4 operator+(const Matrix4& a, const Matrix4& b);
Matrix4 operator-(const Matrix4& a, const Matrix4& b);

// p · M with the translation; the operand order does not matter.
inline Pt3D operator*(const Pt3D& p, const Matrix4& M)
{
    return Pt3D(p.x * M.m[0][0] + p.y * M.m[1][0] + p.z * M.m[2][0] + M.m[3][0],
                p.x * M.m[0][1] + p.y * M.m[1][1] + p.z * M.m[2][1] + M.m[3][1],
                p.x * M.m[0][2] + p.y * M.m[1][2] + p.z * M.m[2][2] + M.m[3][2]);
}
inline Pt3D operator*(const Matrix4& M, const Pt3D& p) { return p * M; }
// Widened, summed in double precision, rounded back.
inline DPt3D operator*(const DPt3D& p, const Matrix4& M) { return DPt3D(Pt3D(p) * M); }
inline DPt3D operator*(const Matrix4& M, const DPt3D& p) { return p * M; }

// In-place array transforms; a null array does nothing.
void MAT_MultPts(long n, Pt3D* pts, const Matrix4& M);
void MAT_MultDPts(long n, DPt3D* pts, const Matrix4& M);
// Directions: the upper-left 3 x 3 only, then normalized (null ones become 0).
void MAT_MultNormals(long n, Pt3D* v, const Matrix4& M);
void MAT_MultSNormals(long n, DPt3D* v, const Matrix4& M);
// Homogeneous: divides by w = x·m03 + y·m13 + z·m23 + m33 when w is not 1
// and |w| >= 1e-7.
void Mat_MultPtsW(long n, Pt3D* pts, const Matrix4& M);
// Inverts a copy of M into *out; the success flag of inverse().
short MAT_InverseMatrix(const Matrix4& M, Matrix4* out);
