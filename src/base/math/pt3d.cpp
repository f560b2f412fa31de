// Pointer constructors and the record form of Pt3D.
#include "base/math/pt3d.h"

#include "base/assertion.h"

Pt3D::Pt3D(const double* p)
{
    if (!QOZ_CHECK(p))
        return;
    x = p[0];
    y = p[1];
    z = p[2];
}

Pt3D::Pt3D(const float* p)
{
    if (!QOZ_CHECK(p))
        return;
    x = p[0];
    y = p[1];
    z = p[2];
}

// A failed check leaves the old components as they were, whereas a constructor given the same
// pointer ends up at (0, 0, 0).
Pt3D& Pt3D::operator=(const double* p)
{
    if (QOZ_CHECK(p)) {
        x = p[0];
        y = p[1];
        z = p[2];
    }
    return *this;
}
