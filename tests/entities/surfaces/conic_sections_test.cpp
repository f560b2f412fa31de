// The conic section generators of the polygon surfaces: where the section
// plane cuts the boundary curves, when the section is a conic, a line or
// none, the rho from the rho curve's height, the spring curves and the
// projection onto neighbouring surfaces.
#include <cmath>
#include <memory>

#include "base/math/geometry_utils.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/surfaces/conic_sections.h"
#include "entities/surfaces/section_fit.h"
#include "surface_test_support.h"

namespace {

Pt3D at(CurveClass* c, double t)
{
    Pt3D p;
    EXPECT_TRUE(c->CalcOnePoint(1, t, &p, nullptr));
    return p;
}

double offCurve(CurveClass* c, const Pt3D& p)
{
    Pt3D foot;
    double t = 0;
    if (!c->ProjectPoint(0, p, &foot, nullptr, &t)) return 1e9;
    return (foot - p).length();
}

// The spine runs along X; the section plane at t is x = 10 t, with the axes
// X and Y that the plane's normal gives. The first boundary runs along the
// spine at 2 Y, the second at 2 X, so that the tangent lines through them
// meet at 2 X + 2 Y.
class ConicSectionsTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        GEOMU_AxisFromNormal(Pt3D(1, 0, 0), &X, &Y);
        spine = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        first = std::make_unique<LineClass>(Y * 2, Pt3D(10, 0, 0) + Y * 2);
        second = std::make_unique<LineClass>(X * 2, Pt3D(10, 0, 0) + X * 2);
        rho = std::make_unique<LineClass>(Pt3D(0, 0, 50), Pt3D(10, 0, 50));
        rules.tolerance = 0.005;
        rules.parents[0] = first.get();
        rules.parents[1] = second.get();
        rules.parents[2] = rho.get();
        rules.parents[3] = spine.get();
    }
    Pt3D X, Y;
    std::unique_ptr<LineClass> spine, first, second, rho;
    SurfRules rules;
};

}  // namespace

TEST_F(ConicSectionsTest, TheRhoIsTheRhoCurvesHeightOverAHundred)
{
    // The conic entity's rho puts the shoulder at M + (2 rho - 1)(V - M):
    // 0.75 is the parabola between the tangents, 0.707 nearly the circle.
    struct Case {
        double height;
        double rho;
        bool parabola;
    } cases[] = {{50, 0.5, false}, {75, 0.75, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        LineClass rhoLine(Pt3D(0, 0, c.height), Pt3D(10, 0, c.height));
        rules.parents[2] = &rhoLine;
        std::unique_ptr<CurveClass> made(GetPolyRhoSection(0.5, &rules));
        auto* conic = dynamic_cast<ConicClass*>(made.get());
        ASSERT_NE(conic, nullptr);
        EXPECT_DOUBLE_EQ(conic->Rho(), c.rho);
        const Pt3D P(5, 0, 0);
        const Pt3D A = P + Y * 2, B = P + X * 2, V = P + X * 2 + Y * 2;
        EXPECT_TRUE(at(made.get(), 0.0) == A);
        EXPECT_TRUE(at(made.get(), 1.0) == B);
        if (c.parabola) {
            const Pt3D mid((A.x + 2 * V.x + B.x) / 4, (A.y + 2 * V.y + B.y) / 4, (A.z + 2 * V.z + B.z) / 4);
            EXPECT_LT(offCurve(made.get(), mid), 1e-9) << "the parabola's mid point";
        }
    }
}

TEST_F(ConicSectionsTest, BoundaryCurvesThatMeetGiveNoSection)
{
    rules.parents[1] = first.get();
    EXPECT_EQ(GetPolyRhoSection(0.5, &rules), nullptr);
    EXPECT_EQ(GetPolyFlatSection(0.5, &rules), nullptr);
    EXPECT_EQ(GetPolyRhoSCSection(0.5, &rules), nullptr);
}

TEST_F(ConicSectionsTest, AnApexOnTheChordGivesTheStraightLine)
{
    // Shoulder-conic kind 15: slots 1, 2 boundaries, 3 rho, 4 apex, 5 spine.
    const Pt3D A0 = Y * 2, B0 = X * 2;
    LineClass apex(Pt3D((A0.x + B0.x) / 2, (A0.y + B0.y) / 2, (A0.z + B0.z) / 2),
                   Pt3D(10 + (A0.x + B0.x) / 2, (A0.y + B0.y) / 2, (A0.z + B0.z) / 2));
    rules.parents[3] = &apex;
    rules.parents[4] = spine.get();
    std::unique_ptr<CurveClass> c(GetPolyRhoSCSection(0.5, &rules));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_flags.type, ENT_LINE);
    EXPECT_TRUE(at(c.get(), 0.0) == Pt3D(5, 0, 0) + A0);
}

TEST_F(ConicSectionsTest, OfSeveralCrossingsTheOneNearestTheSpinePointIsUsed)
{
    // A circle in the plane z = 0 crossing x = 5 at y = 0.1 and y = 9.9.
    CircleClass loop(Pt3D(5, 5, 0), 4.9, Pt3D(0, 0, 1));
    LineClass other(Pt3D(0, -2, 0), Pt3D(10, -2, 0));
    rules.parents[0] = &loop;
    rules.parents[1] = &other;
    std::unique_ptr<CurveClass> c(GetPolyFlatSection(0.5, &rules));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_flags.type, ENT_LINE);
    EXPECT_NEAR(at(c.get(), 0.0).y, 0.1, 1e-6);
    EXPECT_NEAR(at(c.get(), 1.0).y, -2.0, 1e-6);
}

TEST_F(ConicSectionsTest, ParallelTangentLinesOfTheTangentKindGiveNoSection)
{
    // Edge-tangent kind 59: slots 1, 2 edge curves, 3, 4 surfaces, 5 rho,
    // 6 spine. Two flat patches in one plane have parallel normals, so the
    // tangent lines in the section plane are parallel.
    auto flat1 = bicubicSurface(0.0);
    auto flat2 = bicubicSurface(0.0);
    LineClass spineY(Pt3D(1.5, 0, 0), Pt3D(1.5, 3, 0));
    LineClass edge1(Pt3D(0.5, 0, 0), Pt3D(0.5, 3, 0));
    LineClass edge2(Pt3D(2.5, 0, 0), Pt3D(2.5, 3, 0));
    SurfRules tangent;
    tangent.tolerance = 0.005;
    EntData* slots[6] = {&edge1, &edge2, flat1.get(), flat2.get(), rho.get(), &spineY};
    for (int i = 0; i < 6; ++i) tangent.parents[i] = slots[i];
    EXPECT_EQ(GetPolyEdgeTangentSection(0.5, &tangent), nullptr);
    // Surfaces that are not free-form surfaces give none either.
    tangent.parents[2] = &edge1;
    EXPECT_EQ(GetPolyEdgeTangentSection(0.5, &tangent), nullptr);
}

TEST_F(ConicSectionsTest, SpringCurvesAndTheProjectionOntoNeighbours)
{
    auto s = bicubicSurface(1.0);
    s->CalcDisplayPts(1, 0.0);
    qozList* edges = s->EdgeCurves();
    ASSERT_NE(edges, nullptr);
    ASSERT_GE(edges->Count(), 2);
    auto* firstEdge = static_cast<CurveClass*>(static_cast<EntData*>(edges->Data(0)));
    auto* lastEdge = static_cast<CurveClass*>(static_cast<EntData*>(edges->Data(edges->Count() - 1)));
    EXPECT_EQ(GetSpringCurve(s.get(), firstEdge->EdgeId()), firstEdge);
    EXPECT_EQ(GetSpringCurve(s.get(), 987654), lastEdge) << "an id no edge carries takes the last edge curve";
    EXPECT_EQ(GetSpringCurve(nullptr, 1), nullptr);

    Pt3D foot, normal;
    EXPECT_EQ(ProjectPt(s.get(), Pt3D(1.5, 1.5, 5), &foot, &normal), 1);
    EXPECT_EQ(ProjectPt(spine.get(), Pt3D(1.5, 1.5, 5), &foot, &normal), 0) << "only free-form surfaces project";
}
