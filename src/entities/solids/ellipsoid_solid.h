// EllipsoidClass: the ellipsoid primitive (sub-types 163 to 165), given by
// its centre and semi-axes, by its centre and the end of its first
// semi-axis, or filling the box of a base diagonal and a top corner.
#pragma once

#include "entities/solids/solid.h"

class EllipsoidClass : public SolidClass {
  public:
    EllipsoidClass();
    explicit EllipsoidClass(unsigned char t);
    // A semi-axis not above 0 becomes 1.
    EllipsoidClass(Pt3D c, double a, double b, double cz);
    EllipsoidClass(double dx, double dy, double dz, Pt3D c, double b, double cz);
    // X and Y from axes[0] and axes[1]; null keeps the construction plane's.
    EllipsoidClass(Pt3D a, Pt3D b, Pt3D c, Pt3D* axes);
    ~EllipsoidClass() override = default;

    // The body's centre: D0, or for the box (165) its centre, half its height
    // (value 3) from the base on the side of D2; the origin without points
    // and for a solid that is not an ellipsoid.
    Pt3D Center() const;
    // A frame from the first semi-axis D1 - D0: x along it, y square to it
    // and to the construction plane's normal (its Y axis when x runs along
    // the normal), z = x x y. 0 without points (outputs untouched).
    short CalcAxesFromPts(Pt3D& x, Pt3D& y, Pt3D& z) const;
    // X and Y from CalcAxesFromPts; its result.
    short SetAxesFromPts();
};

// The frame of CalcAxesFromPts for any solid with two points (the
// regeneration of every two-point ellipsoid uses it).
short SOLIDU_EllipsoidAxesFromPts(SolidClass& solid);
