// The check that two points agree coordinate by coordinate, for the tests
// that compare placed geometry.
#pragma once

#include <gtest/gtest.h>

#include "base/math/pt3d.h"

namespace testing_support {

inline void expectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace testing_support
