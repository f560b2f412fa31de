// Raising a surface's degree and inserting a knot: the new surface keeps
// the shape, the refusals change nothing.
#include <cmath>
#include <memory>

#include "base/math/nurbs_elevate.h"
#include "entities/surfaces/surface_knots.h"
#include "surface_test_support.h"

namespace {

// A bicubic patch over [0, 4] x [0, 4] with a bump in the middle.
NURBSurfaceDataStruct bicubicRecord(int degree = 3)
{
    NURBSurfaceDataStruct r;
    const int n = degree + 1;
    r.degreeU = r.degreeV = degree;
    r.ctrlCountU = r.ctrlCountV = n;
    r.ctrlPts.assign(static_cast<size_t>(n), std::vector<PT3D>(static_cast<size_t>(n)));
    r.weights.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const bool inner = i > 0 && i < n - 1 && j > 0 && j < n - 1;
            r.ctrlPts[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                PT3D{4.0 * i / (n - 1), 4.0 * j / (n - 1), inner ? 1.5 : 0.0};
        }
    r.knotCountU = r.knotCountV = 2 * n;
    for (auto* knots : {&r.knotsU, &r.knotsV}) {
        knots->assign(static_cast<size_t>(n), 0.0);
        knots->insert(knots->end(), static_cast<size_t>(n), 1.0);
    }
    getKnotMultip(r.knotCountU, r.knotsU, NURB_ENTITY_KNOT_TOL, r.knotMultU);
    getKnotMultip(r.knotCountV, r.knotsV, NURB_ENTITY_KNOT_TOL, r.knotMultV);
    return r;
}

class SurfaceKnotsTest : public SurfaceTest {
protected:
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
        for (double x = 0.25; x < 4; x += 0.5)
            for (double y = 0.25; y < 4; y += 0.5) {
                Pt3D onA, onB;
                double u = 0, v = 0;
                long idA = -1, idB = -1;
                if (!GEI_FindClosestPoint(a, Pt3D(x, y, 5), &onA, &u, &v, &idA)) return 1e9;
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
    ASurfClass* raised = reinterpret_cast<ASurfClass*>(1);
    EXPECT_EQ(SURFU_ElevateSurface(s.get(), &raised), -1);
    EXPECT_EQ(raised, nullptr);
}

TEST_F(SurfaceKnotsTest, AKnotInsertedInEitherDirectionAddsOneKnotThereAndKeepsTheShape)
{
    auto s = patch();
    ASSERT_TRUE(s);
    const NURBSurfaceDataStruct before = recordOf(s.get());
    for (short direction : {short(0), short(1)}) {
        SCOPED_TRACE(direction);
        ASurfClass* knotted = nullptr;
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
    EXPECT_EQ(SURFU_InsertKnot(s.get(), 0, 7.0, &knotted), 2);
    EXPECT_EQ(knotted, nullptr);
    EXPECT_EQ(SURFU_InsertKnot(s.get(), 3, 0.5, &knotted), 0) << "a direction other than U or V";
}

TEST_F(SurfaceKnotsTest, ARecordWhoseCountsDisagreeWithItsTablesBuildsNothing)
{
    NURBSurfaceDataStruct r = bicubicRecord();
    r.ctrlCountU = 9;
    ASurfClass* made = nullptr;
    EXPECT_EQ(NurbToASurf(r, nullptr, nullptr, &made), 0);
    EXPECT_EQ(made, nullptr);
    r = bicubicRecord();
    r.knotCountV = 40;
    EXPECT_EQ(NurbToASurf(r, nullptr, nullptr, &made), 0);
}

} // namespace
