// The box of single-precision points (display points, text outlines),
// gathered point by point over the stored floats. A float widens to a
// double exactly, so the bounds are those of the widened points; a point
// that is not a number moves no bound.
#pragma once

#include <limits>

#include "base/math/dpt3d.h"

struct FloatBox {
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    float lox = kFar, loy = kFar, loz = kFar, hix = -kFar, hiy = -kFar, hiz = -kFar;

    void add(const DPt3D& p)
    {
        lox = p.x < lox ? p.x : lox;
        loy = p.y < loy ? p.y : loy;
        loz = p.z < loz ? p.z : loz;
        hix = p.x > hix ? p.x : hix;
        hiy = p.y > hiy ? p.y : hiy;
        hiz = p.z > hiz ? p.z : hiz;
    }
    // Grows min and max as the points one by one would have: a bound no
    // point passed stays as it was.
    void growInto(Pt3D* min, Pt3D* max) const
    {
        auto low = [](double v, double& bound) { bound = v < bound ? v : bound; };
        auto high = [](double v, double& bound) { bound = v > bound ? v : bound; };
        low(lox, min->x), low(loy, min->y), low(loz, min->z);
        high(hix, max->x), high(hiy, max->y), high(hiz, max->z);
    }
    // The box once each coordinate c of every point became the float
    // nearest c + by: that rounding never reverses an order, so the bounds
    // move the same way. Bounds no point reached stay unreached.
    void translate(const Pt3D& by)
    {
        auto moved = [](float v, double d) { return v == kFar || v == -kFar ? v : static_cast<float>(v + d); };
        lox = moved(lox, by.x), loy = moved(loy, by.y), loz = moved(loz, by.z);
        hix = moved(hix, by.x), hiy = moved(hiy, by.y), hiz = moved(hiz, by.z);
    }
};
