// Pointer constructors and the record form of DPt3D.
#include "base/math/dpt3d.h"

#include "base/assertion.h"

DPt3D::DPt3D(const float* p) : x(0.0f), y(0.0f), z(0.0f)
{
    if (!QOZ_CHECK(p))
        return;
    x = p[0];
    y = p[1];
    z = p[2];
}

DPt3D& DPt3D::operator=(const float* p)
{
    if (QOZ_CHECK(p)) {
        x = p[0];
        y = p[1];
        z = p[2];
    }
    return *this;
}
