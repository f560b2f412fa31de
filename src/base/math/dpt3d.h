// DPt3D: the single-precision twin of Pt3D for bulk data (display points,
// mesh vertices and normals). The same rescaling and null rules as Pt3D, in
// single precision; compared with a Pt3D it tolerates 1e-4 per component.
#pragma once

#include "base/math/pt3d.h"

struct DPt3D {
    float x;
    float y;
    float z;

    // Leaves the components unset: large arrays are filled right after.
    DPt3D() = default;
    DPt3D(float px, float py, float pz) : x(px), y(py), z(pz) {}
    DPt3D(const Pt3D& p)  // rounds each component to the nearest float
        : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)), z(static_cast<float>(p.z)) {}
    // A null pointer is a failed check and leaves (0, 0, 0).
    explicit DPt3D(const float* p);
    DPt3D& operator=(const float* p);

    float squaredLength() const { return x * x + y * y + z * z; }
    float length() const { return static_cast<float>(MATHU_sqrt(static_cast<double>(squaredLength()))); }
    short normalize()
    {
        const float s = squaredLength();
        if (static_cast<double>(s) >= MATHU_ZERO) {
            const float l = static_cast<float>(MATHU_sqrt(static_cast<double>(s)));
            if (static_cast<double>(l) >= MATHU_ZERO) {
                x /= l;
                y /= l;
                z /= l;
                return 1;
            }
        }
        x = y = z = 0.0f;
        return 0;
    }
    DPt3D normal() const
    {
        DPt3D n = *this;
        n.normalize();
        return n;
    }
    void negate()
    {
        x = -x;
        y = -y;
        z = -z;
    }
    DPt3D neg() const { return DPt3D(-x, -y, -z); }
    DPt3D scale(float d)
    {
        const float l = length();
        if (static_cast<double>(l) >= MATHU_ZERO) {
            x = d * x / l;
            y = d * y / l;
            z = d * z / l;
        } else {
            x = y = 0.0f;
            z = 1.0f;
        }
        return *this;
    }
    DPt3D& operator*=(float d)
    {
        const float l = length();
        if (static_cast<double>(l) >= MATHU_ZERO) {
            const float k = d / l;
            x *= k;
            y *= k;
            z *= k;
        }
        return *this;
    }

    // Record form: three floats, as for Pt3D.
    short Write(FileStream file, char kind) const;
    short Write(FileStream file, char kind, const char* name) const;
    short Read(FileStream file, char kind);
    short Read(FileStream file, char kind, const char* name);

    // Hidden friends, as for Pt3D.
    friend DPt3D operator+(const DPt3D& a, const DPt3D& b) { return DPt3D(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend DPt3D operator-(const DPt3D& a, const DPt3D& b) { return DPt3D(a.x - b.x, a.y - b.y, a.z - b.z); }
    friend DPt3D operator^(const DPt3D& a, const DPt3D& b)
    {
        return DPt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    friend DPt3D operator*(const DPt3D& a, float d)
    {
        DPt3D r = a;
        r *= d;
        return r;
    }
    friend DPt3D operator*(float d, const DPt3D& a) { return a * d; }

    // A double and a single-precision point are equal within 1e-4 per component.
    friend bool operator==(const Pt3D& a, const DPt3D& b)
    {
        return std::fabs(a.x - static_cast<double>(b.x)) < 1e-4 && std::fabs(a.y - static_cast<double>(b.y)) < 1e-4
            && std::fabs(a.z - static_cast<double>(b.z)) < 1e-4;
    }
    friend bool operator==(const DPt3D& a, const Pt3D& b) { return b == a; }
    friend bool operator!=(const Pt3D& a, const DPt3D& b) { return !(a == b); }
    friend bool operator!=(const DPt3D& a, const Pt3D& b) { return !(b == a); }
};

inline Pt3D::Pt3D(const DPt3D& p) : x(p.x), y(p.y), z(p.z) {}
