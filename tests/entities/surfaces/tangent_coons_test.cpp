// The tangent Coons patch: the curve count raised to two, plain sides
// without cross curves, the neighbouring surface found within 0.005, the
// handle of a slope longer than the chord, and a patch leaving its
// neighbour with the same tangent plane.
#include <cmath>
#include <memory>
#include <vector>

#include "entities/curves/bspline.h"
#include "entities/surfaces/tangent_coons.h"
#include "surface_test_support.h"

namespace {

class TangentCoonsTest : public SurfaceTest {
protected:
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        m_lines.push_back(std::make_unique<LineClass>(a, b));
        return m_lines.back().get();
    }
    std::unique_ptr<ASurfClass> patch(double curves)
    {
        std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(ASURF_TANGENT_COONS));
        s->m_flags.subType = ASURF_TANGENT_COONS;
        s->Block().R6 = curves;
        return s;
    }
    std::vector<std::unique_ptr<LineClass>> m_lines;
};

// The id of the surface's edge curve that runs from a to b (either way).
long edgeIdBetween(ASurfClass* s, const Pt3D& a, const Pt3D& b)
{
    if (s->EdgeCurves() == nullptr || s->EdgeCurves()->Count() == 0) s->CalcDisplayPts(1, 0.0);
    for (long i = 0; s->EdgeCurves() != nullptr && i < s->EdgeCurves()->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves()->Data(i)));
        Pt3D p0, p1;
        c->CalcOnePoint(1, 0, &p0, nullptr);
        c->CalcOnePoint(1, 1, &p1, nullptr);
        if (((p0 - a).length() < 1e-6 && (p1 - b).length() < 1e-6) ||
            ((p0 - b).length() < 1e-6 && (p1 - a).length() < 1e-6))
            return c->EdgeId();
    }
    return -1;
}

}  // namespace

TEST_F(TangentCoonsTest, FewerThanTwoCurvesBuildFromTheFourSidesAloneAndReadTwoAfterwards)
{
    for (double r6 : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(r6);
        auto s = patch(r6);
        qozList parents;
        LineClass* sides[4] = {line(Pt3D(0, 0, 0), Pt3D(3, 0, 0)), line(Pt3D(3, 0, 0), Pt3D(3, 3, 1)),
                               line(Pt3D(3, 3, 1), Pt3D(0, 3, 0)), line(Pt3D(0, 3, 0), Pt3D(0, 0, 0))};
        for (LineClass* l : sides) parents.Add(l);
        ASSERT_EQ(SURFU_TangentCoons(s.get(), &parents), 1);
        EXPECT_EQ(s->Block().R6, 2.0);
        for (LineClass* l : sides)
            for (double t : {0.0, 0.3, 0.7}) {
                Pt3D p;
                l->CalcOnePoint(1, t, &p, nullptr);
                EXPECT_LT(distanceToFaces(s.get(), p), 1e-4) << "the patch leaves a side";
            }
    }
}

TEST_F(TangentCoonsTest, PlainSidesBuildNoCrossCurves)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    LineClass* b = line(Pt3D(3, 0, 0), Pt3D(3, 3, 0));
    LineClass* first = line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    LineClass* last = line(Pt3D(0, 3, 0), Pt3D(3, 3, 0));
    qozList parents;
    for (LineClass* l : {first, b, last, a}) parents.Add(l);
    for (double t : {0.25, 0.5}) EXPECT_EQ(GetTangentCurve(a, b, first, last, t, parents), nullptr);
    auto s = patch(10.0);
    ASSERT_EQ(SURFU_TangentCoons(s.get(), &parents), 1) << "a net of the four sides alone";
    EXPECT_EQ(s->Block().R6, 10.0);
}

TEST_F(TangentCoonsTest, ASideWithinTheToleranceOfASurfaceTakesThatSurface)
{
    auto flat = bicubicSurface(0.0);
    qozList parents;
    parents.Add(flat.get());
    struct Case {
        double lift;
        bool found;
    } cases[] = {{0.0, true}, {0.004, true}, {0.01, false}};
    for (const Case& c : cases) {
        // A line across the surface's middle, not one of its edges.
        LineClass* side = line(Pt3D(1.5, 0, c.lift), Pt3D(1.5, 3, c.lift));
        EXPECT_EQ(GetSurfaceFromEdge(side, parents) == flat.get(), c.found) << "lifted by " << c.lift;
    }
}

TEST_F(TangentCoonsTest, ASlopeLongerThanTheChordGivesAHandleOfHalfTheChordTimesTheSlope)
{
    // The flat neighbour spans 3 across a parameter range of 1: its slope
    // across the edge x = 3 is 3 long, the chord to the far rail 1.
    auto flat = bicubicSurface(0.0);
    qozList parents;
    parents.Add(flat.get());
    LineClass* a = line(Pt3D(3, 0, 0), Pt3D(3, 3, 0));
    LineClass* b = line(Pt3D(4, 0, 0), Pt3D(4, 3, 0));
    LineClass* first = line(Pt3D(3, 0, 0), Pt3D(4, 0, 0));
    LineClass* last = line(Pt3D(3, 3, 0), Pt3D(4, 3, 0));
    std::unique_ptr<CurveClass> cross(GetTangentCurve(a, b, first, last, 0.5, parents));
    ASSERT_NE(cross, nullptr);
    auto* bezier = dynamic_cast<BSplClass*>(cross.get());
    ASSERT_NE(bezier, nullptr);
    EXPECT_EQ(bezier->SubKind(), BSPL_BEZIER);
    ASSERT_EQ(bezier->GetNumDefPts(), 4);
    const Pt3D pA = bezier->GetPts(0), handle = bezier->GetPts(2);
    EXPECT_LT((pA - Pt3D(3, 1.5, 0)).length(), 1e-9);
    EXPECT_NEAR((handle - pA).length(), 3.0 * 0.5 * 1.0, 1e-6);
    EXPECT_GT(handle.x, pA.x) << "the slope points back onto the neighbour";
}

TEST_F(TangentCoonsTest, WhereACrossCurveMeetsTheNeighbourThePatchKeepsItsTangentPlane)
{
    // The patch rises from the flat neighbour's edge x = 3 to a line at
    // x = 6, z = 1.
    auto flat = bicubicSurface(0.0);
    auto s = patch(5.0);
    const long id = edgeIdBetween(flat.get(), Pt3D(3, 0, 0), Pt3D(3, 3, 0));
    ASSERT_GE(id, 0);
    s->Block().R1 = static_cast<double>(id);
    qozList parents;
    parents.Add(flat.get());
    parents.Add(line(Pt3D(6, 0, 1), Pt3D(6, 3, 1)));
    parents.Add(line(Pt3D(3, 0, 0), Pt3D(6, 0, 1)));
    parents.Add(line(Pt3D(3, 3, 0), Pt3D(6, 3, 1)));
    ASSERT_EQ(SURFU_TangentCoons(s.get(), &parents), 1);
    for (double y : {0.75, 1.5, 2.25}) {
        Pt3D on, normal;
        double u = 0, v = 0;
        ASSERT_EQ(s->ProjectPt(Pt3D(3.0, y, 0), &u, &v, &on, &normal), 1);
        EXPECT_LT((on - Pt3D(3, y, 0)).length(), 1e-3);
        const double angle = std::acos(std::fmin(1.0, std::fabs(normal.normal().z))) * 180 / M_PI;
        EXPECT_LT(angle, 1.0) << "at y = " << y;
    }
}
