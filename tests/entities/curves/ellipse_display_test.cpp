// The ellipse's display points in closed form against the kernel's sampling
// of the same edge.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "curve_kind_fixture.h"
#include "entities/curves/ellipse.h"
#include "kernel/kernel.h"

namespace {

class EllipseDisplayTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        ELLIPSE_InstallKind();
        registered(ENT_ELLIPSE);
    }
};

// The points are returned as copies in doubles, so a list taken here stays as it was when the
// entity's display is calculated again.
std::vector<Pt3D> displayOf(const EntData& e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e.NumDisplayPts(); i++) out.push_back(Pt3D(e.DisplayPts()[i]));
    return out;
}

// Gives the distance from p to the nearest place on a polyline by projecting p onto each segment
// and clamping to its ends. For the segment (0,0,0) to (10,0,0) and p = (12,3,0), s is 120 / 100 =
// 1.2, clamped to 1, and the distance is that to (10,0,0), about 3.606. With fewer than two points
// the loop never runs and 1e300 comes back, which fails a tolerance check.
double toPolyline(const Pt3D& p, const std::vector<Pt3D>& line)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); i++) {
        const Pt3D a = line[i], d = line[i + 1] - a;
        const double l2 = d.x * d.x + d.y * d.y + d.z * d.z;
        // A segment of no length has l2 = 0; s = 0 then measures to its start point instead of
        // dividing by zero.
        double s = l2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y + (p.z - a.z) * d.z) / l2 : 0;
        s = std::clamp(s, 0.0, 1.0);
        best = std::min(best, (p - (a + Pt3D(d.x * s, d.y * s, d.z * s))).length());
    }
    return best;
}

TEST_F(EllipseDisplayTest, ClosedFormPointsKeepTheKernelsTolerance)
{
    struct Case {
        const char* name;
        Pt3D centre, major, normal;
        double a, ratio, start, end;
        unsigned char resolution;
    } cases[] = {
        {"full", {1, 2, 0}, {1, 0, 0}, {0, 0, 1}, 5, 0.6, 0, 360, 2},
        {"arc", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 8, 0.3, 20, 250, 2},
        {"tilted", {3, -1, 2}, {1, 1, 0}, {1, -1, 1}, 6, 0.5, 40, 300, 3},
        {"across the seam", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 0.7, 300, 60, 2},
        {"across the seam, negative start", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 4, 0.7, -45, 45, 1},
        {"reversed normal", {0, 0, 0}, {1, 0, 0}, {0, 0, -1}, 5, 0.4, 10, 200, 2},
        {"minor longer", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 3, 1.8, 30, 200, 2},
        {"almost a circle", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 5, 0.999, 0, 360, 4},
        {"flat", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 20, 0.02, 0, 360, 2},
        {"tiny", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.01, 0.4, 0, 300, 2},
        {"huge", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2e4, 0.3, 0, 360, 4},
        {"fine level", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 50, 0.5, 100, 170, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EllipseClass e(c.centre, c.major.normal(), c.normal.normal(), c.a, c.ratio, c.start, c.end, c.resolution);
        ASSERT_TRUE(GEI_GetEdge(&e) != nullptr);
        // These points must be read before the next call, which puts the kernel's sampling into
        // the same entity. Read afterwards, the kernel's points would be compared with themselves.
        const std::vector<Pt3D> mine = displayOf(e);
        ASSERT_TRUE(GEI_CurveCalcDisplay(&e, 0.0));
        const std::vector<Pt3D> kernel = displayOf(e);
        ASSERT_GE(mine.size(), 2u);
        EXPECT_LE(static_cast<long>(mine.size()), GEI_DisplayPointMax());
        // The allowance for float rounding grows with the larger radius but not below that of
        // radius 1: the tiny case gets 1e-6, the huge one 1e-6 * 2e4 = 0.02.
        const double scale = std::max(1.0, c.a * std::max(1.0, c.ratio));
        const double exact = 1e-6 * scale;  // the display points are floats
        // The same ends, in the same order.
        EXPECT_LE((mine.front() - kernel.front()).length(), exact);
        EXPECT_LE((mine.back() - kernel.back()).length(), exact);
        // The closed-form points lie on the edge, and the edge keeps within
        // the tolerance of their polyline (the huge ellipse has more points
        // than the display takes: the kernel's polyline misses it too).
        const double tol = KERNEL_DisplayTolerance(c.resolution);
        for (const Pt3D& p : mine) EXPECT_LE(toPolyline(p, kernel), std::max(tol, 0.0) * 1.01 + exact);
        if (std::string(c.name) == "huge") continue;
        double worst = 0;
        // Samples the edge at 3001 fractions from 0 to 1, both ends included. This catches a
        // polyline whose points all lie on the edge but are too far apart, which the check of the
        // points alone would pass.
        for (int i = 0; i <= 3000; i++) {
            Pt3D p;
            ASSERT_TRUE(GEI_CurveEvalPoint(&e, i / 3000.0, &p, nullptr));
            worst = std::max(worst, toPolyline(p, mine));
        }
        EXPECT_LE(worst, tol + exact);
    }
}

// With the even distribution flag set, CalcDisplayPts must give the very points of the kernel's
// sampling, so the differences are compared with exactly 0.
TEST_F(EllipseDisplayTest, EvenlySpreadPointsComeFromTheKernel)
{
    EllipseClass e(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 5, 0.5, 0, 200, 2);
    e.m_flags.SetBitFlag(FLAG_EvenDistribution);
    // The flag was set after construction, so the display is calculated again here to take it into
    // account.
    e.CalcDisplayPts(0, 0.0);
    const std::vector<Pt3D> mine = displayOf(e);
    ASSERT_TRUE(GEI_CurveCalcDisplay(&e, 0.0));
    const std::vector<Pt3D> kernel = displayOf(e);
    ASSERT_EQ(mine.size(), kernel.size());
    for (size_t i = 0; i < mine.size(); i++) EXPECT_EQ((mine[i] - kernel[i]).length(), 0.0);
}

}  // namespace
