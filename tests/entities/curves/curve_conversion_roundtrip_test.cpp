// Spline entities through the kernel and back: each B-spline kind and the
// slope spline become a kernel edge and come back from it (as a vector
// spline with its own knots, or a kernel curve when rational) with the same
// shape; a table of knot vectors checks the knots in both directions.
#include <functional>
#include <memory>

#include "curve_kind_fixture.h"
#include "curve_test_support.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_hooks.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"

namespace {

using curves::PointAt;

// The way back can end in another entity type than it started from: a slope spline returns as a
// B-spline and a rational spline as a kernel curve. The kinds that can come out are therefore
// installed along with those that go in.
class CurveConversionRoundTrip : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        CURVE_InstallBaseHooks();
        LINE_InstallKind();
        ACURVE_InstallKind();
        BSPLINE_InstallKind();
        SPLINE_InstallKind();
        for (EntType t : {ENT_LINE, ENT_KERNEL_CURVE, ENT_BSPLINE, ENT_SPLINE})
            registered(t);
    }

    // The curve's edge, and the curve that edge converts back to.
    static std::unique_ptr<CurveClass> throughTheKernel(CurveClass* curve)
    {
        // Starts as null so that a failed conversion is noticed. The checks are EXPECT because
        // fatal assertions need a function returning void; the explicit null test does the early
        // return instead.
        EDGE* edge = nullptr;
        EXPECT_EQ(GEI_QOZToEdge(curve, &edge), 1);
        if (edge == nullptr)
            return nullptr;
        EntData* back = nullptr;
        EXPECT_EQ(GEI_ConvertEdge(edge, nullptr, 6, 2, &back), 1);
        // The edge is deleted before the new curve is used, so the comparisons in the tests also
        // show that the curve does not depend on it.
        Delete(edge);
        // The cast gives null when the entity is no curve, so callers have to assert the result
        // before using it.
        return std::unique_ptr<CurveClass>(dynamic_cast<CurveClass*>(back));
    }
};

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// Compares points at equal fractions, so two curves along the same path but with a different
// parameterization would show a gap. That is stricter than comparing shapes, and it is meant for
// conversions that keep the parameterization.
double gap(CurveClass* a, CurveClass* b)
{
    double worst = 0;
    for (int i = 0; i <= 50; i++)
        worst = std::max(worst, distance(PointAt(a, i / 50.0), PointAt(b, i / 50.0)));
    return worst;
}

// The x coordinate grows by 1 per point, so no two points coincide, while y zigzags on top of a
// parabola. Point 3 is (3, 2 + 0.9, 0.9).
std::vector<Pt3D> polygon(int n)
{
    std::vector<Pt3D> pts;
    for (int i = 0; i < n; i++)
        pts.emplace_back(i, (i % 2) * 2.0 + 0.1 * i * i, 0.3 * i);
    return pts;
}

// A full knot vector has poles + degree + 1 entries: 6 poles of degree 3 need 10. The inner form
// leaves out the first and the last knot, so 5 poles come with 7 knots instead of 9, and the full
// form comes back.
struct KnotRow {
    const char* name;
    short degree;
    int poles;
    std::vector<double> knots;    // the entity's
    std::vector<double> back;     // what the entity from its edge keeps
    bool samePoles;               // the control points come back as they were
};

TEST_F(CurveConversionRoundTrip, VectorSplineKnotVectorsBothWays)
{
    // Repeated inner knots have to survive with their multiplicity. In a cubic a knot given twice
    // still allows a continuous tangent, while three times, as 0.5 in the corner row, allows a
    // corner; dropping one would change which shapes the spline can take.
    const KnotRow rows[] = {
        {"clamped cubic", 3, 6, {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1}, {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1}, true},
        {"clamped, inner form", 3, 5, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, true},
        {"repeated inner knot", 3, 7, {0, 0, 0, 0, 0.4, 0.4, 0.7, 1, 1, 1, 1}, {0, 0, 0, 0, 0.4, 0.4, 0.7, 1, 1, 1, 1},
         true},
        {"corner knot", 3, 7, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, true},
        {"quadratic on its own range", 2, 4, {2, 2, 2, 2.5, 3, 3, 3}, {2, 2, 2, 2.5, 3, 3, 3}, true},
        // A uniform vector that is not clamped: the edge runs over knots 3
        // to 5, and comes back clamped there, with the same shape.
        {"uniform, not clamped", 3, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {3, 3, 3, 3, 4, 5, 5, 5, 5}, false},
    };
    for (const KnotRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Pt3D> pts = polygon(row.poles);
        // The empty weights make the spline non-rational. This matters for the type check below,
        // because a rational one comes back as a kernel curve.
        BSplClass spline(row.degree, pts, {}, row.knots);
        ASSERT_EQ(spline.Regen(), 1);
        std::unique_ptr<CurveClass> back = throughTheKernel(&spline);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->m_flags.type, ENT_BSPLINE);
        auto* b = static_cast<BSplClass*>(back.get());
        EXPECT_EQ(b->SubKind(), BSPL_VECTOR);
        EXPECT_EQ(b->m_s4, BSPL_OWN_NURBS);
        EXPECT_EQ(b->m_degree, row.degree);
        ASSERT_EQ(b->m_knots.size(), row.back.size());
        for (size_t i = 0; i < row.back.size(); i++)
            EXPECT_NEAR(b->m_knots[i], row.back[i], 1e-12) << i;
        // A vector that is not clamped comes back with new control points for the part of the
        // knots the curve runs over, so only the shape can be compared in that row.
        if (row.samePoles) {
            ASSERT_EQ(b->GetNumDefPts(), row.poles);
            for (int i = 0; i < row.poles; i++)
                EXPECT_LT(distance(b->GetPts(i), pts[i]), 1e-12) << i;
        }
        EXPECT_LT(gap(&spline, back.get()), 1e-9);
        // And once more: the knots the entity came back with are kept.
        std::unique_ptr<CurveClass> again = throughTheKernel(back.get());
        ASSERT_TRUE(again);
        // Compared exactly, without a tolerance: whatever the first trip normalized, such as the
        // inner form growing from 7 to 9 knots, the second trip must leave alone.
        EXPECT_EQ(static_cast<BSplClass*>(again.get())->m_knots, b->m_knots);
    }
}

TEST_F(CurveConversionRoundTrip, EveryKindComesBackWithItsShape)
{
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<CurveClass>()> make;
        EntType backType;
    };
    // The cosine of 45 degrees. As the weight of the middle control point it turns the quadratic
    // over (2, 0), (2, 2) and (0, 2) into an exact quarter circle of radius 2.
    const double w = std::sqrt(0.5);
    const Kind kinds[] = {
        {"through-point B-spline",
         [] {
             std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}};
             return std::unique_ptr<CurveClass>(new BSplClass(pts.data(), 4, BSPL_THROUGH));
         },
         ENT_BSPLINE},
        {"through-point B-spline with a fixed start slope",
         [] {
             std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}};
             auto* s = new BSplClass(pts.data(), 4, BSPL_THROUGH);
             s->Regen();
             s->m_slopeStatus = {1, 0};
             // Indices 0 to 3 are the points the curve passes through; the start slope is stored
             // behind them at index 4. The status set above fixes the start only.
             s->SetPts(4, Pt3D(0, 1, 0));
             return std::unique_ptr<CurveClass>(s);
         },
         ENT_BSPLINE},
        {"Bezier polygon spline",
         [] {
             // Seven points make two cubic segments, 2 * 3 + 1, which share the point (3, 0, 0).
             std::vector<Pt3D> pts = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 1}, {6, 0, 0}};
             return std::unique_ptr<CurveClass>(new BSplClass(pts.data(), 7, BSPL_BEZIER_POLYGON));
         },
         ENT_BSPLINE},
        {"Bezier spline with automatic handles",
         [] {
             std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}, {4, 0, 0}};
             CurveClass* made = nullptr;
             EXPECT_EQ(CURVE_MakeSplineCurve(pts.data(), 5, BSPL_BEZIER, &made), 1);
             return std::unique_ptr<CurveClass>(made);
         },
         ENT_BSPLINE},
        {"vector spline with default knots",
         [] {
             std::vector<Pt3D> pts = polygon(6);
             return std::unique_ptr<CurveClass>(new BSplClass(pts.data(), 6, BSPL_VECTOR));
         },
         ENT_BSPLINE},
        {"rational vector spline",
         [&] {
             return std::unique_ptr<CurveClass>(
                 new BSplClass(2, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, w, 1}, {0, 0, 0, 1, 1, 1}));
         },
         ENT_KERNEL_CURVE},
        {"slope spline",
         [] {
             std::vector<Pt3D> pts = {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {6, 2, 0}};
             return std::unique_ptr<CurveClass>(new SplineClass(pts.data(), 4, 0));
         },
         ENT_BSPLINE},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<CurveClass> curve = k.make();
        ASSERT_EQ(curve->Regen(), 1);
        std::unique_ptr<CurveClass> back = throughTheKernel(curve.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_flags.type, k.backType);
        EXPECT_LT(gap(curve.get(), back.get()), 1e-9);
        if (k.backType == ENT_KERNEL_CURVE) {
            // The arc is centred on the z axis, so each of these points must be 2 away from it.
            // This tests the circle itself, not just agreement with the source.
            for (int i = 0; i <= 10; i++) {
                const Pt3D p = PointAt(back.get(), i / 10.0);
                EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-9) << "the arc stays an arc";
            }
        }
    }
}

}  // namespace
