// Vec3Ops: the vector arithmetic Pt3D and DPt3D share, written once for both
// precisions. V is the point class, which holds x, y and z of type T; the
// base holds no data, so a point keeps its size and layout. The rules are
// those of pt3d.h: multiplying by a number rescales to that length, and a
// vector whose squared length is below 1e-14 (tested in double) is null.
// The operators are hidden friends: found only for arguments of the point
// class, so that the conversions between Pt3D and DPt3D never make a call
// ambiguous.
#pragma once

#include "base/math/scalar_math.h"

template <class V, class T>
struct Vec3Ops {
    T squaredLength() const
    {
        const V& v = self();
        return v.x * v.x + v.y * v.y + v.z * v.z;
    }
    T length() const { return static_cast<T>(MATHU_sqrt(static_cast<double>(squaredLength()))); }
    // 1 on success; 0 for a null vector, which becomes (0, 0, 0).
    short normalize()
    {
        V& v = self();
        const T s = squaredLength();
        if (static_cast<double>(s) >= MATHU_ZERO) {
            const T l = static_cast<T>(MATHU_sqrt(static_cast<double>(s)));
            if (static_cast<double>(l) >= MATHU_ZERO) {
                v.x /= l;
                v.y /= l;
                v.z /= l;
                return 1;
            }
        }
        v.x = v.y = v.z = T(0);
        return 0;
    }
    V normal() const
    {
        V n = self();
        n.normalize();
        return n;
    }
    void negate()
    {
        V& v = self();
        v.x = -v.x;
        v.y = -v.y;
        v.z = -v.z;
    }
    V neg() const
    {
        const V& v = self();
        return V(-v.x, -v.y, -v.z);
    }
    // Rescales to length d in place; a null vector becomes (0, 0, 1).
    V scale(T d)
    {
        V& v = self();
        const T l = length();
        if (static_cast<double>(l) >= MATHU_ZERO) {
            v.x = d * v.x / l;
            v.y = d * v.y / l;
            v.z = d * v.z / l;
        } else {
            v.x = v.y = T(0);
            v.z = T(1);
        }
        return v;
    }
    // Rescales to length d in place; a null vector is left unchanged.
    V& operator*=(T d)
    {
        V& v = self();
        const T l = length();
        if (static_cast<double>(l) >= MATHU_ZERO) {
            const T k = d / l;
            v.x *= k;
            v.y *= k;
            v.z *= k;
        }
        return v;
    }

    friend V operator+(const V& a, const V& b) { return V(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend V operator-(const V& a, const V& b) { return V(a.x - b.x, a.y - b.y, a.z - b.z); }
    // Cross product.
    friend V operator^(const V& a, const V& b)
    {
        return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // The vector rescaled to length d (see operator*=).
    friend V operator*(const V& a, T d)
    {
        V r = a;
        r *= d;
        return r;
    }
    friend V operator*(T d, const V& a) { return a * d; }

private:
    V& self() { return static_cast<V&>(*this); }
    const V& self() const { return static_cast<const V&>(*this); }
};
