// Pt3D: a model point or vector of three doubles, a plain value.
//
// Two rules set it apart from the usual vector class and the whole program
// relies on them:
//  - multiplying by a number (operator*, operator*=, scale) rescales the
//    vector to that length (opposite for a negative factor); component-wise
//    scaling is V3ScalMult, V3LinComb or V3AddScalMult;
//  - a vector whose squared length is below 1e-14 is null: its length is 0,
//    normalize fails and zeroes it, *= leaves it alone, scale makes it (0, 0, 1).
#pragma once

#include "base/fileio.h"
#include "base/math/scalar_math.h"

struct DPt3D;

struct Pt3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Pt3D() = default;
    Pt3D(double px, double py, double pz) : x(px), y(py), z(pz) {}
    // A null pointer is a failed check and leaves (0, 0, 0).
    explicit Pt3D(const double* p);
    explicit Pt3D(const float* p);
    Pt3D(const DPt3D& p);  // widening, exact
    Pt3D& operator=(const double* p);

    double length() const { return MATHU_sqrt(x * x + y * y + z * z); }
    // 1 on success; 0 for a null vector, which becomes (0, 0, 0).
    short normalize()
    {
        const double s = x * x + y * y + z * z;
        if (s >= MATHU_ZERO) {
            const double l = MATHU_sqrt(s);
            if (l >= MATHU_ZERO) {
                x /= l;
                y /= l;
                z /= l;
                return 1;
            }
        }
        x = y = z = 0.0;
        return 0;
    }
    Pt3D normal() const
    {
        Pt3D n = *this;
        n.normalize();
        return n;
    }
    void negate()
    {
        x = -x;
        y = -y;
        z = -z;
    }
    Pt3D neg() const { return Pt3D(-x, -y, -z); }
    // Rescales to length d in place; a null vector becomes (0, 0, 1).
    Pt3D scale(double d)
    {
        const double l = length();
        if (l >= MATHU_ZERO) {
            x = d * x / l;
            y = d * y / l;
            z = d * z / l;
        } else {
            x = y = 0.0;
            z = 1.0;
        }
        return *this;
    }
    // Rescales to length d in place; a null vector is left unchanged.
    Pt3D& operator*=(double d)
    {
        const double l = length();
        if (l >= MATHU_ZERO) {
            const double k = d / l;
            x *= k;
            y *= k;
            z *= k;
        }
        return *this;
    }
    void Incr(const double& dx, const double& dy, const double& dz)
    {
        x += dx;
        y += dy;
        z += dz;
    }

    // Record form: three doubles; the named form wraps them in a record. A
    // null file does nothing and returns 0.
    short Write(FileStream file, char kind) const;
    // The same three doubles into a field sink (FILEIO_WriteFields).
    template <class Out>
    __attribute__((always_inline)) void PutFields(Out& out) const
    {
        out.Double(x);
        out.Double(y);
        out.Double(z);
    }
    short Write(FileStream file, char kind, const char* name) const;
    short Read(FileStream file, char kind);
    // The record's name is not checked.
    short Read(FileStream file, char kind, const char* name);

    // Hidden friends: found only for arguments of this type, so that the
    // conversions between Pt3D and DPt3D never make a call ambiguous.
    friend Pt3D operator+(const Pt3D& a, const Pt3D& b) { return Pt3D(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend Pt3D operator-(const Pt3D& a, const Pt3D& b) { return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z); }
    // Cross product.
    friend Pt3D operator^(const Pt3D& a, const Pt3D& b)
    {
        return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // The vector rescaled to length d (see operator*=).
    friend Pt3D operator*(const Pt3D& a, double d)
    {
        Pt3D r = a;
        r *= d;
        return r;
    }
    friend Pt3D operator*(double d, const Pt3D& a) { return a * d; }
    friend Pt3D operator/(const Pt3D& a, const int& d)
    {
        const double k = static_cast<double>(d);
        return Pt3D(a.x / k, a.y / k, a.z / k);
    }
    // Equal when every component differs by less than 1e-6.
    friend bool operator==(const Pt3D& a, const Pt3D& b)
    {
        return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
    }
};

#include "base/math/dpt3d.h"
