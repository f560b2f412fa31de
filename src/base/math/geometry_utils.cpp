// Small geometric chores on points and normals.
#include "base/math/geometry_utils.h"

#include <cmath>

short GEOMU_AxisFromNormal(Pt3D n, Pt3D* xAxis, Pt3D* yAxis)
{
    n.normalize();
    constexpr double kAlong = 0.999999;
    Pt3D x;
    if (std::fabs(n.z) > kAlong)
        x = Pt3D(1, 0, 0);
    else if (n.y < -kAlong)
        x = Pt3D(1, 0, 0);
    else if (n.y > kAlong)
        x = Pt3D(-1, 0, 0);
    else if (n.x < -kAlong)
        x = Pt3D(0, -1, 0);
    else if (n.x > kAlong)
        x = Pt3D(0, 1, 0);
    else if (std::fabs(n.x) < 1e-6 && std::fabs(n.y) < 1e-6)
        x = Pt3D(0, 1, 0) ^ n;
    else
        x = Pt3D(0, 0, 1) ^ n;
    x.normalize();
    Pt3D y = n ^ x;
    y.normalize();
    if (xAxis)
        *xAxis = x;
    if (yAxis)
        *yAxis = y;
    return 1;
}
