// Aiming a camera-style frame.
#include "base/math/coordinate_frame.h"

#include <cmath>

#include "base/assertion.h"

void CoordinateFrame::LookAt(const Vec3<double>& target, const Vec3<double>& up)
{
    Vec3<double> f = up;
    f.Normalize();
    const Vec3<double> d = target - position;
    Vec3<double> g = d;
    distance = static_cast<float>(g.Normalize());
    // Looking almost along the hint, either way, or a null hint leaves no
    // sensible up direction (an opposite hint would give a null up axis and
    // a singular frame).
    if (std::fabs(g.Dot(f)) > 0.99 || f.Length() == 0) {
        f = Vec3<double>(1, 0, 0);
        if (std::fabs(g.Dot(f)) > 0.99)
            f = Vec3<double>(0, 1, 0);
    }
    Vec3<double> along;
    along.Scale(g, g.Dot(f));
    f -= along;
    f.Normalize();
    Vec3<double> back;
    back.Scale(g, -1.0);
    Vec3<double> right, upright;
    right.Cross(g, f);
    upright.Cross(back, right);
    orientation.SetCol(0, right);
    orientation.SetCol(1, upright);
    orientation.SetCol(2, back);
}

Vec3<double> CoordinateFrame::GetLookVector() const
{
    Vec3<double> look;
    look.Scale(orientation.GetCol(2), -static_cast<double>(distance));
    return look;
}

void CoordinateFrame::ToMatrix4(double (*o_m)[4]) const
{
    if (!QOZ_CHECK(o_m))
        return;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            o_m[i][j] = orientation.m[i][j];
        o_m[i][3] = 0.0;
    }
    o_m[3][0] = position.x;
    o_m[3][1] = position.y;
    o_m[3][2] = position.z;
    o_m[3][3] = 1.0;
}
