// DPt3D: the single-precision twin of Pt3D for bulk data (display points,
// mesh vertices and normals). The same rescaling and null rules as Pt3D, in
// single precision; compared with a Pt3D it tolerates 1e-4 per component.
#pragma once

#include "base/math/pt3d.h"

struct DPt3D : Vec3Ops<DPt3D, float> {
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

    // Record form: three floats, as for Pt3D.
    short Write(FileStream file, char kind) const;
    short Write(FileStream file, char kind, const char* name) const;
    short Read(FileStream file, char kind);
    short Read(FileStream file, char kind, const char* name);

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

// Bulk arrays of points are handed on as plain floats and doubles.
static_assert(sizeof(DPt3D) == 3 * sizeof(float) && sizeof(Pt3D) == 3 * sizeof(double));

inline Pt3D::Pt3D(const DPt3D& p) : x(p.x), y(p.y), z(p.z) {}
