// Two texts' character outlines compared point by point, for the tests of
// the texts and of the dimensions that own texts.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "annotation/text.h"

namespace outline_testing {

// Every outline point of p within absolute + relative (|x| + |y|) of q's,
// its flag equal; 0 and 0 ask for the same bits.
inline void expectSameOutlines(const TextInfo& p, const TextInfo& q, double absolute, double relative,
                               const std::string& label)
{
    ASSERT_EQ(p.contourCount, q.contourCount) << label;
    for (int16_t c = 0; c < p.contourCount; ++c) {
        ASSERT_EQ(p.contours[c].contourCount, q.contours[c].contourCount) << label;
        for (int32_t k = 0; k < p.contours[c].contourCount; ++k) {
            const ContourRecord& u = p.contours[c].contours[k];
            const ContourRecord& v = q.contours[c].contours[k];
            ASSERT_EQ(u.pointCount, v.pointCount) << label;
            for (int32_t i = 0; i < u.pointCount; ++i) {
                const double tol = absolute + relative * (std::fabs(v.points[i].x) + std::fabs(v.points[i].y));
                EXPECT_NEAR(u.points[i].x, v.points[i].x, tol) << label;
                EXPECT_NEAR(u.points[i].y, v.points[i].y, tol) << label;
                EXPECT_NEAR(u.points[i].z, v.points[i].z, tol) << label;
                EXPECT_EQ(u.flags[i], v.flags[i]) << label;
            }
        }
    }
}

}  // namespace outline_testing
