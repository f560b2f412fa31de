// The scale tool driven headless: three clicks, a factor typed after them
// or after the base point alone, X, Y and Z factors about a circle's
// centre, distances and factors that give no scale, and the equal-factors
// warning.
#include "edit/scale_tool.h"

#include <algorithm>

#include "entities/curves/circle.h"
#include "transform_tools_fixture.h"

namespace {

using xform_testing::expectNear;

// The settings are globals again, reset for each test. No line is added in SetUp, because the
// circle test needs a document that holds its circle alone.
class ScaleToolTest : public xform_testing::XFormToolTest {
protected:
    void SetUp() override
    {
        XFormToolTest::SetUp();
        xopt = XFORM_ItemScale;
        ScaleMethod = 1;
        gScale = xscale = yscale = zscale = 1;
        gScaleSelected = 0;
        gOriginPt = Pt3D(0, 0, 0);
    }
    void TearDown() override
    {
        xopt = 0;
        // The tests with separate factors leave method 2 in this global, so it is put back for
        // whatever runs next.
        ScaleMethod = 1;
        XFormToolTest::TearDown();
    }

    LineClass* addLine()
    {
        line = add(new LineClass(start, end));
        select(line);
        return line;
    }
    // The base at B, the reference and the new distance given as pixel
    // steps to the right of it.
    void threeClicks(short reference, short distance, std::function<void()> after = nullptr)
    {
        clickPixel(B);
        clickPixel(B, reference, 0);
        clickPixel(B, distance, 0);
        if (after) then(after);
        run(xform_scale);
    }
    // The expected ends are computed from the constants start and end, so factor is the total
    // since addLine. With a base of exactly (100, 100) and a factor of 3, start goes from 0 to 100
    // + 3 * (0 - 100) = -200 in x and y. The z is passed through, which holds because the line
    // lies at z = 0.
    void expectLineScaled(double factor, const Pt3D& base, const char* what)
    {
        const auto scaled = [&](const Pt3D& p) {
            return Pt3D(base.x + factor * (p.x - base.x), base.y + factor * (p.y - base.y), p.z);
        };
        expectNear(line->GetPts(0), scaled(start), 1e-9, std::string(what) + ", start");
        expectNear(line->GetPts(1), scaled(end), 1e-9, std::string(what) + ", end");
    }

    const Pt3D B = Pt3D(100, 100, 0);
    const Pt3D start = Pt3D(0, 0, 0), end = Pt3D(10, 5, 0);
    LineClass* line = nullptr;
};

TEST_F(ScaleToolTest, ThreeClicksScaleByTheRatioOfTheDistances)
{
    addLine();
    const Pt3D b = clicked(B);
    double shown = 0;
    expectToolUndoable("three clicks", [&] { threeClicks(50, 150, [&] { shown = barValue(0); }); });
    expectLineScaled(3, b, "three times the size");
    EXPECT_NEAR(shown, 3, 1e-9) << "the bar shows the factor";
    EXPECT_EQ(topName(), ISTR_Text(970));
}

TEST_F(ScaleToolTest, AFactorTypedAfterAScaleReplacesItInOneStep)
{
    addLine();
    const Pt3D b = clicked(B);
    // The clicks scale by 150 / 50 = 3 and the typed 2 replaces that, so the line ends at twice
    // its first size, not six times.
    expectToolUndoable("typed 2", [&] { threeClicks(50, 150, [] { type(QBScale, {"2"}); }); });
    expectLineScaled(2, b, "twice the starting size");
}

TEST_F(ScaleToolTest, AFactorTypedAfterTheBasePointAloneScalesAboutItAtOnce)
{
    addLine();
    const Pt3D b = clicked(B);
    expectToolUndoable("typed after the base", [&] {
        clickPixel(B);
        then([] { type(QBScale, {"2"}); });
        run(xform_scale);
    });
    expectLineScaled(2, b, "uniformly about the base");
}

TEST_F(ScaleToolTest, ShortDistancesAndFactorsThatAreNotPositiveScaleNothing)
{
    // The first two cases fail on a distance and leave no command. The other three click equal
    // distances, which is a scale by 50 / 50 = 1 and one undo step that keeps the size; the typed
    // text must then change neither the line nor the factor.
    struct Case {
        const char* what;
        short reference, distance;
        const char* typed;
    } cases[] = {
        {"no reference distance", 0, 100, nullptr},
        {"no new distance", 50, 0, nullptr},
        {"a factor of 0", 50, 50, "0"},
        {"a negative factor", 50, 50, "-1"},
        {"a factor that is no number", 50, 50, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addLine();
        undoList.Clear();
        gScale = xscale = yscale = zscale = 1;
        const char* typed = c.typed;
        threeClicks(c.reference, c.distance, [typed] {
            if (typed != nullptr) type(QBScale, {typed});
        });
        expectLineScaled(1, B, "the size kept");
        EXPECT_EQ(gScale, 1) << "the factor kept";
        EXPECT_EQ(undoList.UndoCount(), c.reference != 0 && c.distance != 0 ? 1 : 0);
        // The entities leave the selection, the undo list and the queue before the document list
        // is emptied, so none of these refers to a dropped line in the next case. Clearing the
        // script removes clicks that a run ended early did not use.
        gSelect->DeSelect(0);
        undoList.Clear();
        XFORM_ClearQueue();
        thelist->FreeList(1);
        script.clear();
    }
}

TEST_F(ScaleToolTest, FactorsTwoOneOneAboutACircleCentreMakeAKernelCurveTwiceAsWide)
{
    const Pt3D centre = clicked(B);
    auto* circle = add(new CircleClass(centre, 10.0));
    select(circle);
    // Method 2 takes its factors from xscale, yscale and zscale, so a single click for the base
    // completes the command.
    ScaleMethod = 2;
    xscale = 2;
    yscale = zscale = 1;
    expectToolUndoable("factors", [&] {
        clickPixel(B);
        run(xform_scale);
    });
    const auto ents = live();
    ASSERT_EQ(ents.size(), 1u);
    EntData* curve = ents[0];
    EXPECT_EQ(curve->m_flags.type, ENT_KERNEL_CURVE);
    // Every point of the curve on the ellipse of half-axes 20 and 10 about
    // the centre.
    auto* kernelCurve = dynamic_cast<CurveClass*>(curve);
    ASSERT_NE(kernelCurve, nullptr);
    double widest = 0;
    for (int i = 0; i <= 64; ++i) {
        Pt3D p, d;
        kernelCurve->CalcOnePoint(0, i / 64.0, &p, &d);
        // Dividing by the half-axes turns the ellipse into the unit circle, so each sample must
        // give 1. A circle of radius 20 would give 4 at its top. The widest sample is kept as
        // well, since a curve covering just a part of the ellipse would pass the first check.
        const double x = (p.x - centre.x) / 20, y = (p.y - centre.y) / 10;
        EXPECT_NEAR(x * x + y * y, 1, 1e-6) << "at " << i;
        widest = std::max(widest, std::fabs(p.x - centre.x));
    }
    EXPECT_NEAR(widest, 20, 1e-6) << "twice as wide";
    EXPECT_TRUE(edit_testing::notesShown().empty()) << "unequal factors give no warning";
}

TEST_F(ScaleToolTest, EqualFactorsWarnAndThenScale)
{
    addLine();
    ScaleMethod = 2;
    xscale = yscale = zscale = 2;
    const Pt3D b = clicked(B);
    expectToolUndoable("equal factors", [&] {
        clickPixel(B);
        run(xform_scale);
    });
    ASSERT_EQ(edit_testing::notesShown().size(), 1u);
    // A result of 0 from rfind with position 0 means that the note begins with this text; more may
    // follow it.
    EXPECT_EQ(edit_testing::notesShown()[0].rfind(ISTR_Text(5170), 0), 0u) << edit_testing::notesShown()[0];
    expectLineScaled(2, b, "scaled after the warning");
}

TEST_F(ScaleToolTest, AScaleNeverAsksTheLargeMoveQuestion)
{
    addLine();
    const int& asked = declineLargeMoves();
    const Pt3D b = clicked(B);
    // The factor is 200 / 10 = 20, which carries the line's start some 1900 units away, far more
    // than its own length.
    threeClicks(10, 200);
    EXPECT_EQ(asked, 0);
    expectLineScaled(20, b, "twenty times the size");
}

} // namespace
