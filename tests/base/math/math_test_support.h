// Comparisons shared by the math tests.
#pragma once

#include "base/math/matrix4.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Compares each coordinate by itself, not the distance. The bound is inclusive, so a tolerance of
// 0.0 asks for equal values, and a NaN fails because its comparison is false.
inline ::testing::AssertionResult PointNear(const Pt3D& actual, const Pt3D& expected, double tol = 1e-12)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol
        && std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// Entries given row by row.
inline ::testing::AssertionResult EntriesNear(const Matrix4& actual, const double (&expected)[4][4],
                                              double tol = 1e-12)
{
    // Stops at the first entry that is off. The test is written as a negated "<=" so that a NaN
    // counts as a difference.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(std::fabs(actual.m[i][j] - expected[i][j]) <= tol))
                return ::testing::AssertionFailure()
                    << "entry (" << i << ", " << j << ") is " << actual.m[i][j] << ", not " << expected[i][j];
    return ::testing::AssertionSuccess();
}

// The entries not set here keep the identity's zeros, and the description stays that of a new
// matrix.
inline Matrix4 Diagonal(double a, double b, double c, double d = 1.0)
{
    Matrix4 m;
    m.m[0][0] = a;
    m.m[1][1] = b;
    m.m[2][2] = c;
    m.m[3][3] = d;
    return m;
}

// A temporary record stream, written and then read back in one of the native
// document forms (1 text, 2 binary) given as the test parameter.
class RecordStream : public ::testing::TestWithParam<char> {
public:
    static std::string formName(const ::testing::TestParamInfo<char>& info)
    {
        return info.param == 1 ? "Text" : "Binary";
    }

protected:
    void SetUp() override
    {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        // The depth is shared by all streams, so a test that broke off inside a record must not
        // affect this one.
        ASC_ResetDepth();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed to open the file.
        if (file)
            std::fclose(file);
        ASC_ResetDepth();
    }
    char kind() const { return GetParam(); }
    // Call it between the last write and the first read: C requires a flush or a repositioning
    // when an open stream changes from output to input.
    void startReading()
    {
        std::fflush(file);
        std::rewind(file);
        ASC_ResetDepth();
    }
    FileStream file = nullptr;
};
