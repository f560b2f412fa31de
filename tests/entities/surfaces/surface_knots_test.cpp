// Raising a surface's degree and inserting a knot: the new surface keeps
// the shape, the refusals change nothing.
#include <cmath>
#include <memory>

#include "base/math/nurbs_elevate.h"
#include "entities/surfaces/surface_knots.h"
#include "surface_patch_record.h"
#include "surface_test_support.h"

namespace {

// A patch over [0, 4] x [0, 4] with a bump in the middle, bicubic unless
// asked.
NURBSurfaceDataStruct bicubicRecord(int degree = 3) { return SURFTEST_PatchRecord(0, 0, 0, 4, 1.5, degree); }

// Builds patches from NURBS records and compares surfaces by shape, through closest points,
// because two surfaces of the same shape may differ in degree, knots and control points.
class SurfaceKnotsTest : public SurfaceTest {
protected:
    // Null when the build fails, so each test checks the pointer before using it.
    std::unique_ptr<ASurfClass> patch(int degree = 3)
    {
        ASurfClass* made = nullptr;
        EXPECT_EQ(NurbToASurf(bicubicRecord(degree), nullptr, nullptr, &made), 1);
        return std::unique_ptr<ASurfClass>(made);
    }
    // The farthest of a grid of points of `a` from `b`.
    static double deviation(EntData* a, EntData* b)
    {
        double worst = 0;
        // The samples run from 0.25 to 3.75 in steps of 0.5, which gives 8 by 8 points, none of
        // them on the border. Each search starts at z = 5, above the bump.
        for (double x = 0.25; x < 4; x += 0.5)
            for (double y = 0.25; y < 4; y += 0.5) {
                Pt3D onA, onB;
                double u = 0, v = 0;
                long idA = -1, idB = -1;
                // A failed search returns 1e9, which breaks any bound a test sets and cannot pass
                // for a good match.
                if (!GEI_FindClosestPoint(a, Pt3D(x, y, 5), &onA, &u, &v, &idA)) return 1e9;
                // Starts from the point found on a, so the distance is measured from a to b only.
                // A part of b far from a could go unnoticed, which is why the elevation test
                // measures both ways.
                if (!GEI_FindClosestPoint(b, onA, &onB, &u, &v, &idB)) return 1e9;
                worst = std::max(worst, (onA - onB).length());
            }
        return worst;
    }
    static NURBSurfaceDataStruct recordOf(EntData* s)
    {
        NURBSurfaceDataStruct r;
        EXPECT_EQ(FillNurbData(s, -1, &r, nullptr, nullptr, nullptr), 1);
        return r;
    }
};

TEST_F(SurfaceKnotsTest, ElevatingABicubicPatchGivesDegreeFourBothWaysWithTheSameShape)
{
    auto s = patch();
    ASSERT_TRUE(s);
    ASurfClass* raised = nullptr;
    ASSERT_EQ(SURFU_ElevateSurface(s.get(), &raised), 1);
    // The raised surface is a new object that belongs to the caller.
    std::unique_ptr<ASurfClass> owner(raised);
    const NURBSurfaceDataStruct r = recordOf(raised);
    EXPECT_EQ(r.degreeU, 4);
    EXPECT_EQ(r.degreeV, 4);
    EXPECT_EQ(raised->m_flags.subType, ASURF_PLAIN);
    EXPECT_LT(deviation(raised, s.get()), 1e-6);
    EXPECT_LT(deviation(s.get(), raised), 1e-6);
}

TEST_F(SurfaceKnotsTest, ADegreeAboveTwentyTwoIsRefusedWithMinusOne)
{
    auto s = patch(23);
    ASSERT_TRUE(s);
    // Starts as a pointer that is not null, so the check below shows that the refusal itself
    // clears it. It must never be followed or deleted.
    ASurfClass* raised = reinterpret_cast<ASurfClass*>(1);
    EXPECT_EQ(SURFU_ElevateSurface(s.get(), &raised), -1);
    EXPECT_EQ(raised, nullptr);
}

TEST_F(SurfaceKnotsTest, AKnotInsertedInEitherDirectionAddsOneKnotThereAndKeepsTheShape)
{
    auto s = patch();
    ASSERT_TRUE(s);
    // A bicubic patch has 2 * 4 = 8 knots each way, so an insertion gives 9 in its own direction
    // and leaves 8 in the other.
    const NURBSurfaceDataStruct before = recordOf(s.get());
    for (short direction : {short(0), short(1)}) {
        SCOPED_TRACE(direction);
        ASurfClass* knotted = nullptr;
        // 0.4 lies inside the domain of 0 to 1, where the patch has no knot yet.
        ASSERT_EQ(SURFU_InsertKnot(s.get(), direction, 0.4, &knotted), 1);
        std::unique_ptr<ASurfClass> owner(knotted);
        const NURBSurfaceDataStruct r = recordOf(knotted);
        EXPECT_EQ(r.knotCountU, before.knotCountU + (direction == 0 ? 1 : 0));
        EXPECT_EQ(r.knotCountV, before.knotCountV + (direction == 1 ? 1 : 0));
        EXPECT_LT(deviation(knotted, s.get()), 1e-6);
    }
}

TEST_F(SurfaceKnotsTest, AKnotOutsideTheDomainIsRefusedWithTwo)
{
    auto s = patch();
    ASSERT_TRUE(s);
    ASurfClass* knotted = nullptr;
    // The two refusals have different results: 2 for a knot beyond the domain, 0 for a direction
    // that does not exist.
    EXPECT_EQ(SURFU_InsertKnot(s.get(), 0, 7.0, &knotted), 2);
    EXPECT_EQ(knotted, nullptr);
    EXPECT_EQ(SURFU_InsertKnot(s.get(), 3, 0.5, &knotted), 0) << "a direction other than U or V";
}

TEST_F(SurfaceKnotsTest, ARecordWhoseCountsDisagreeWithItsTablesBuildsNothing)
{
    NURBSurfaceDataStruct r = bicubicRecord();
    // The table has 4 rows of control points, so a count of 9 would lead a reader past its end.
    r.ctrlCountU = 9;
    ASurfClass* made = nullptr;
    EXPECT_EQ(NurbToASurf(r, nullptr, nullptr, &made), 0);
    EXPECT_EQ(made, nullptr);
    // Started afresh so that the knot count, 40 against a table of 8, is the only disagreement.
    r = bicubicRecord();
    r.knotCountV = 40;
    EXPECT_EQ(NurbToASurf(r, nullptr, nullptr, &made), 0);
}

} // namespace
