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
#include "base/math/vec3_ops.h"

struct DPt3D;

// The length, normalising, rescaling and the arithmetic operators come from
// Vec3Ops, shared with DPt3D.

struct Pt3D : Vec3Ops<Pt3D, double> {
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

    // Hidden friends, as for the arithmetic of Vec3Ops.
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
