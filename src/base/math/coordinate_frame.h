// A camera-style coordinate frame with its own small vector and 3 x 3 matrix
// templates. After LookAt the orientation's columns are the right, up and
// back vectors (back is opposite to the viewing direction); the view code
// turns it into the 4 x 4 array of its transform.
#pragma once

#include <cmath>

template <typename T>
struct Vec3 {
    T x = 0;
    T y = 0;
    T z = 0;

    Vec3() = default;
    Vec3(T px, T py, T pz) : x(px), y(py), z(pz) {}

    // this = a × b
    void Cross(const Vec3& a, const Vec3& b)
    {
        const T cx = a.y * b.z - a.z * b.y;
        const T cy = a.z * b.x - a.x * b.z;
        const T cz = a.x * b.y - a.y * b.x;
        x = cx;
        y = cy;
        z = cz;
    }
    Vec3 operator-(const Vec3& b) const { return Vec3(x - b.x, y - b.y, z - b.z); }
    Vec3& operator-=(const Vec3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    T Dot(const Vec3& b) const { return x * b.x + y * b.y + z * b.z; }
    T Length() const { return std::sqrt(Dot(*this)); }
    // Divides by the length unless it is exactly 0; returns the length.
    T Normalize()
    {
        const T l = Length();
        if (l != 0) {
            const T k = 1 / l;
            x *= k;
            y *= k;
            z *= k;
        }
        return l;
    }
    // this = v / |v| unless |v| is exactly 0 (this is then unchanged); returns |v|.
    T Normalize(const Vec3& v)
    {
        const T l = v.Length();
        if (l != 0)
            Scale(v, 1 / l);
        return l;
    }
    // this = s·v
    void Scale(const Vec3& v, T s)
    {
        x = v.x * s;
        y = v.y * s;
        z = v.z * s;
    }
};

// Nine values, row-major.
template <typename T>
struct Mat3 {
    T m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Mat3() = default;
    Mat3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    void Identity() { *this = Mat3(); }
    void SetCol(unsigned i, const Vec3<T>& v)
    {
        if (i > 2)
            return;
        m[0][i] = v.x;
        m[1][i] = v.y;
        m[2][i] = v.z;
    }
    Vec3<T> GetCol(unsigned i) const { return i > 2 ? Vec3<T>() : Vec3<T>(m[0][i], m[1][i], m[2][i]); }
};

class CoordinateFrame {
public:
    Mat3<double> orientation;
    Vec3<double> position;
    // From the eye to the target of the last LookAt.
    float distance = 1.0f;

    CoordinateFrame() = default;

    // Aims the frame from its position at target, with up as the up hint; the
    // position stays. A hint within about 8 degrees of the viewing direction
    // is replaced by world X (or world Y).
    void LookAt(const Vec3<double>& target, const Vec3<double>& up);
    // From the eye to the target: minus the back column times the distance.
    Vec3<double> GetLookVector() const;
    // Rows 0 to 2 are the orientation's rows (fourth entry 0), row 3 the
    // position and 1.
    void ToMatrix4(double (*o_m)[4]) const;
};
