// The surface rebuild: the method each kind of source calls for, the
// rebuilt surfaces and their alerts, the refit's counting of failed passes,
// and a source left as it was.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/iges_trimmed_surface.h"
#include "entities/surfaces/surface_rebuild.h"
#include "support/temp_home.h"
#include "surface_test_support.h"

namespace {

struct Alert {
    std::string text, title;
};
// Global because the alert hook is a lambda without captures. SetUp empties it, and the table test
// empties it again before each rebuild.
std::vector<Alert> gAlerts;

// A trimmed sheet over a flat 10 x 10 patch: the loop's parameter curves
// and the same curves scaled into model space, read back through IGES.
class Trim {
public:
    // Adds one side to both lists. The flat patch maps (u, v) to (10u, 10v), so the parameter
    // point (0.5, 0.1) becomes (5, 1) in the model. Both lists must receive matching curves in the
    // same order.
    void line(double u0, double v0, double u1, double v1)
    {
        add(m_param, new LineClass(Pt3D(u0, v0, 0), Pt3D(u1, v1, 0)));
        add(m_model, new LineClass(Pt3D(10 * u0, 10 * v0, 0), Pt3D(10 * u1, 10 * v1, 0)));
    }
    // An arc about (u, v) of radius r, counter-clockwise from a0 to a1 degrees.
    void arc(double u, double v, double r, double a0, double a1)
    {
        // The start direction is +x and the normal +z for both arcs. Scaling changes the centre
        // and the radius but not the angles, so a0 and a1 serve both.
        const Pt3D up(0, 0, 1), x(1, 0, 0);
        add(m_param, new CircleClass(Pt3D(u, v, 0), up, x, r, a0, a1));
        add(m_model, new CircleClass(Pt3D(10 * u, 10 * v, 0), up, x, 10 * r, a0, a1));
    }
    void circle(double u, double v, double r)
    {
        add(m_param, new CircleClass(Pt3D(u, v, 0), r));
        add(m_model, new CircleClass(Pt3D(10 * u, 10 * v, 0), 10 * r));
    }
    // Builds the patch and trims it with the curves added so far. The caller owns the result, and
    // the curves stay with this Trim. A failed build is recorded by the EXPECT and comes back as
    // an empty pointer, so callers check for null before using it.
    std::unique_ptr<ASurfClass> surface()
    {
        NurbSurfClass net;
        net.Allocate(2, 2, 4, 4);
        // Degree 1 with two points a side needs 2 + 1 + 1 = 4 knots in each direction. The values
        // 0, 0, 1, 1 make the patch run from corner to corner over the unit square of parameters.
        net.uDegree = net.vDegree = 1;
        for (int k = 0; k < 4; ++k) net.uKnots[k] = net.vKnots[k] = k < 2 ? 0.0 : 1.0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) net.Point(i, j) = Pt3D(10.0 * i, 10.0 * j, 0);
        ASurfClass* made = nullptr;
        EXPECT_TRUE(SURFU_MakeSurface(net, &m_param, &m_model, &made, 1));
        return std::unique_ptr<ASurfClass>(made);
    }

private:
    // The lists hold plain pointers, and m_owned is what frees the curves.
    void add(qozList& list, EntData* e)
    {
        m_owned.emplace_back(e);
        list.Add(e);
    }
    // Declared before the lists so that it is destroyed after them, and the lists do not outlive
    // the curves they point to.
    std::vector<std::unique_ptr<EntData>> m_owned;
    qozList m_param, m_model;
};

// A bicubic whose first row of points is collapsed into one point: an
// untrimmed surface of three usable sides, its second side straight.
std::unique_ptr<ASurfClass> collapsedBicubic()
{
    auto net = bicubicNet(0.0);
    // The four points of row 0 all move to (0, 1.5, 0), which gives that side no length and leaves
    // three usable ones.
    for (int j = 0; j < 4; ++j) net->Point(0, j) = Pt3D(0, 1.5, 0);
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.subType = ASURF_PLAIN;
    EXPECT_EQ(GEI_ControlPtsToSurf(net.get(), surface.get()), 1);
    return surface;
}

// Runs each test with the shipped strings in SS and with alerts recorded in gAlerts. Expected
// texts are then looked up by number with ISTR_Text instead of being spelled out here.
class SurfaceRebuildTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        // Saved before the load is asserted. If the load fails, SetUp returns early but TearDown
        // still runs, and it must have the right table to put back.
        m_savedStrings = SS;
        ASSERT_TRUE(m_shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &m_shipped;
        gAlerts.clear();
        ENT_Hooks().alertNote = [](const char* text, const char* title) { gAlerts.push_back({text, title}); };
    }
    void TearDown() override
    {
        SS = m_savedStrings;
        SurfaceTest::TearDown();
    }

    testing_support::TempHome m_home;

private:
    InternationalString* m_savedStrings = nullptr;
    InternationalString m_shipped;
};

double area(EntData* e)
{
    double a = 0;
    GEI_SurfaceArea(e, &a);
    return a;
}

}  // namespace

TEST_F(SurfaceRebuildTest, EachSourceCallsForTheMethodOfItsSidesAndTrimming)
{
    Trim holed;
    // Four sides from 0.1 to 0.9 form the outer loop and the circle forms a second one. The second
    // loop is what rules out a rebuild.
    holed.line(0.1, 0.1, 0.9, 0.1), holed.line(0.9, 0.1, 0.9, 0.9), holed.line(0.9, 0.9, 0.1, 0.9),
        holed.line(0.1, 0.9, 0.1, 0.1), holed.circle(0.5, 0.5, 0.2);
    Trim diamond;
    // Four slanted edges, corner to corner and in order, make one closed loop.
    diamond.line(0.5, 0.1, 0.9, 0.5), diamond.line(0.9, 0.5, 0.5, 0.9), diamond.line(0.5, 0.9, 0.1, 0.5),
        diamond.line(0.1, 0.5, 0.5, 0.1);
    Trim diamondWithStub;
    // The diamond again, with its last corner split by a stub of 0.000005 in parameters, 0.00005
    // in the model. The loop has five edges, yet the plan must still be the one for four sides, so
    // the stub may not count as usable.
    diamondWithStub.line(0.5, 0.1, 0.9, 0.5), diamondWithStub.line(0.9, 0.5, 0.5, 0.9),
        diamondWithStub.line(0.5, 0.9, 0.1, 0.5), diamondWithStub.line(0.1, 0.5, 0.5, 0.1 + 0.000005),
        diamondWithStub.line(0.5, 0.1 + 0.000005, 0.5, 0.1);
    Trim triangle;
    triangle.line(0.1, 0.1, 0.9, 0.2), triangle.line(0.9, 0.2, 0.4, 0.9), triangle.line(0.4, 0.9, 0.1, 0.1);
    Trim curved;
    // Three arcs, each about the opposite corner of an equilateral triangle.
    const double h = 0.2 + 0.6 * std::sin(M_PI / 3);
    // The radius equals the side, so each arc runs between the two other corners. The first, about
    // (0.5, h) from 240 to 300 degrees, goes from (0.2, 0.2) to (0.8, 0.2), and the next one
    // starts there, so the loop closes head to tail.
    curved.arc(0.5, h, 0.6, 240, 300), curved.arc(0.2, 0.2, 0.6, 0, 60), curved.arc(0.8, 0.2, 0.6, 120, 180);
    auto bumpy = bicubicSurface(1.0);
    auto collapsed = collapsedBicubic();
    auto twoFaces = twoFaceSurface();
    struct Case {
        const char* name;
        ASurfClass* source;
        RebuildMethod method;
        // False where the plan names a method but no surface is expected from it. The plan is
        // checked for these cases too.
        bool builds = true;
    } cases[] = {
        {"a face with a hole", holed.surface().release(), kRebuildNone},
        {"an untrimmed four-sided surface", bumpy.get(), kRebuildIsoRefit},
        {"a trimmed four-sided surface of one loop", diamond.surface().release(), kRebuildEdgeNet},
        {"a trimmed four-sided surface with a fifth edge of 0.00005", diamondWithStub.surface().release(),
         kRebuildEdgeNet},
        {"a trimmed three-sided surface, its second edge straight", triangle.surface().release(), kRebuildSkin},
        // Its iso-lines shrink to a point at the collapsed side, through
        // which no net can be built: the refit fails cleanly.
        {"an untrimmed three-sided surface, its second edge straight", collapsed.get(), kRebuildIsoRefit, false},
        {"a trimmed three-sided surface, its edges curved", curved.surface().release(), kRebuildNSided},
        // Its iso-lines are those of its first face: a net through them
        // would cover half the source, which the refit refuses.
        {"an untrimmed surface of more than four usable edges", twoFaces.get(), kRebuildIsoRefit, false},
    };
    std::vector<std::unique_ptr<ASurfClass>> owned;
    for (const Case& c : cases) {
        // The Trim sources were released into the table and need a new owner. The other three
        // still belong to their own pointers, and adding them here would delete them twice.
        if (c.source != bumpy.get() && c.source != collapsed.get() && c.source != twoFaces.get())
            owned.emplace_back(c.source);
        ASSERT_NE(c.source, nullptr) << c.name;
        // The plan is asked for separately, so a wrong choice of method shows up even when the
        // rebuild happens to succeed.
        const RebuildPlan plan = SURFU_RebuildPlan(c.source);
        EXPECT_EQ(plan.method, c.method) << c.name << " (" << plan.usableEdges << " edges, " << plan.loops
                                         << " loops, trimmed " << plan.trimmed << ")";
        // The rebuild itself: a surface with a body for every method, the
        // failure alert for none; never the source itself.
        gAlerts.clear();
        EntData* result = nullptr;
        SURFU_Rebuild(c.source, &result);
        // Takes ownership at once, so the result is freed whichever checks below fail or end the
        // turn early.
        std::unique_ptr<EntData> made(result);
        // A refused source and a method that fails must look the same to the caller: no result,
        // and text 5028 as the last alert. Only the last one is compared, since other alerts may
        // come before it.
        if (c.method == kRebuildNone || !c.builds) {
            EXPECT_EQ(result, nullptr) << c.name;
            ASSERT_FALSE(gAlerts.empty()) << c.name;
            EXPECT_EQ(gAlerts.back().text, ISTR_Text(5028)) << c.name;
        } else {
            EXPECT_NE(result, nullptr) << c.name << (gAlerts.empty() ? "" : ": " + gAlerts.back().text);
            if (result == nullptr) continue;
            EXPECT_NE(result, c.source);
            EXPECT_NE(GEI_GetEntity(result), nullptr) << c.name;
            // Two per cent of the source's area. The diamond has diagonals of 8 in the model and
            // so an area of 32, which allows a difference of 0.64.
            EXPECT_NEAR(area(result), area(c.source), 0.02 * area(c.source)) << c.name;
        }
        if (c.method == kRebuildEdgeNet && c.builds) {
            ASSERT_FALSE(gAlerts.empty()) << c.name;
            // Searching backwards from position 0 can only match at the start, so this tests that
            // the alert begins with text 3376, whatever follows it.
            EXPECT_EQ(gAlerts.back().text.rfind(ISTR_Text(3376), 0), 0u) << c.name;
        }
    }
}

TEST_F(SurfaceRebuildTest, AFaceWithAHoleIsRefusedWithTheAlertAndNoResult)
{
    Trim holed;
    holed.line(0.1, 0.1, 0.9, 0.1), holed.line(0.9, 0.1, 0.9, 0.9), holed.line(0.9, 0.9, 0.1, 0.9),
        holed.line(0.1, 0.9, 0.1, 0.1), holed.circle(0.5, 0.5, 0.2);
    auto source = holed.surface();
    ASSERT_NE(source, nullptr);
    EntData* result = nullptr;
    SURFU_Rebuild(source.get(), &result);
    EXPECT_EQ(result, nullptr);
    // Exactly one alert: the refusal may not be reported twice or come after another message.
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(gAlerts[0].text, ISTR_Text(5028));
    EXPECT_EQ(gAlerts[0].title, ISTR_Text(3377));
}

TEST_F(SurfaceRebuildTest, ABumpyBicubicIsRefittedWithinTheToleranceAndTheAlertShowsItsDeviation)
{
    auto source = bicubicSurface(1.0);
    // Area and body are noted before the rebuild, so that the end of the test can show the source
    // was neither changed nor given a new body.
    const double before = area(source.get());
    ENTITY* body = GEI_GetEntity(source.get());
    EntData* result = nullptr;
    SURFU_Rebuild(source.get(), &result);
    ASSERT_NE(result, nullptr) << (gAlerts.empty() ? std::string("no alert") : gAlerts[0].text) << " plan "
                               << SURFU_RebuildPlan(source.get()).method;
    std::unique_ptr<EntData> owned(result);
    // Starts below zero, so the check for a value of at least 0 also proves that the measurement
    // wrote it.
    double deviation = -1.0;
    ASSERT_EQ(TestSurface(source.get(), SURF_Cast(result), deviation), 1);
    EXPECT_GE(deviation, 0.0);
    EXPECT_LE(deviation, kRebuildTolerance);
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(gAlerts[0].title, ISTR_Text(5026));
    EXPECT_EQ(gAlerts[0].text.rfind(ISTR_Text(5027), 0), 0u) << gAlerts[0].text;
    // The deviation follows the fixed text 5027. Cutting off that prefix leaves the number at the
    // front, where stod reads it and ignores what comes after.
    const double shown = std::stod(gAlerts[0].text.substr(ISTR_Text(5027).size()));
    EXPECT_LE(shown, kRebuildTolerance);
    EXPECT_EQ(GEI_GetEntity(source.get()), body) << "the source's body was replaced";
    EXPECT_NEAR(area(source.get()), before, 1e-9) << "the source changed";
    // Runs the refit once more on its own, with the kernel's steps, because SURFU_Rebuild does not
    // hand back the number of lines used.
    const RefitResult refit = [&] {
        qozList none1, none2;
        return SURFU_IsoLineRefit(source.get(), none1, none2, SURFU_KernelRefitSteps());
    }();
    EXPECT_GE(refit.lines, kRefitFirstLines);
    EXPECT_LE(refit.lines, kRefitLastLines);
}

namespace {

// The number of the current pass, from 1. Only stubNet raises it, so stubMeasure relies on the net
// step having run first in the same pass.
int gPass = 0;
std::vector<int> gFailMeasure, gFailNet;
bool listed(const std::vector<int>& passes, int pass)
{
    for (int p : passes)
        if (p == pass) return true;
    return false;
}
// Stands in for the net step: it returns 0 for the listed passes without asking the kernel, and
// otherwise does the real work.
short stubNet(qozList* first, qozList* second, EntData* surf, short report)
{
    ++gPass;
    if (listed(gFailNet, gPass)) return 0;
    return GEI_NetSurface(first, second, surf, report);
}
// Fails the listed passes without touching deviation. A refit that trusted that value anyway could
// take a failed pass for a converged one.
short stubMeasure(ASurfClass* source, ASurfClass* rebuilt, double& deviation)
{
    if (listed(gFailMeasure, gPass)) return 0;
    return TestSurface(source, rebuilt, deviation);
}

}  // namespace

TEST_F(SurfaceRebuildTest, APassWhoseMeasurementOrNetFailsIsCountedAsFailedAndTheRefitGoesOn)
{
    auto source = bicubicSurface(1.0);
    struct Case {
        const char* name;
        std::vector<int> failNet, failMeasure;
        // Whether a surface is expected at the end. With passes 1 and 2 failing, a later one still
        // converges; with all of them failing, none may be returned.
        bool converges;
    } cases[] = {
        {"the first two measurements fail", {}, {1, 2}, true},
        {"the first two nets fail", {1, 2}, {}, true},
        {"every measurement fails", {}, {1, 2, 3, 4, 5, 6}, false},
        {"every net fails", {1, 2, 3, 4, 5, 6}, {}, false},
    };
    for (const Case& c : cases) {
        // The pass number and both lists are global, so each case has to set them afresh before
        // its refit starts.
        gPass = 0;
        gFailNet = c.failNet;
        gFailMeasure = c.failMeasure;
        qozList first, second;
        const RefitResult r = SURFU_IsoLineRefit(source.get(), first, second, {stubNet, stubMeasure});
        if (!c.converges) {
            EXPECT_EQ(r.surface, nullptr) << c.name << ": a failed pass was taken as converged";
            // One pass for each line count from the first to the last, both included. The failure
            // lists name passes 1 to 6, so the cases that never converge need this number to stay
            // at six or less.
            EXPECT_EQ(r.passes, kRefitLastLines - kRefitFirstLines + 1) << c.name << ": the refit stopped early";
            continue;
        }
        ASSERT_NE(r.surface, nullptr) << c.name;
        // Passes 1 and 2 failed, so the surface kept comes from the third pass at the earliest,
        // and its line count shows that.
        EXPECT_GE(r.lines, 4) << c.name << ": a failed pass was counted";
        EXPECT_GE(r.deviation, 0.0) << c.name;
        EXPECT_LE(r.deviation, kRebuildTolerance) << c.name;
        // Measures the returned surface again. A deviation left over from another pass would
        // differ from this one.
        double check = -1.0;
        ASSERT_EQ(TestSurface(source.get(), r.surface.get(), check), 1);
        EXPECT_NEAR(check, r.deviation, 1e-12) << c.name << ": the deviation is not the kept surface's";
    }
}

TEST_F(SurfaceRebuildTest, SurfaceMatchingThroughTheRebuildModuleDoesNothing)
{
    auto a = bicubicSurface(1.0);
    auto b = bicubicSurface(0.5);
    // An address that is compared and never followed. A null here could not show whether the call
    // had cleared the result.
    ASurfClass* result = reinterpret_cast<ASurfClass*>(0x1);
    EXPECT_EQ(SURFU_MatchSurface(a.get(), b.get(), 0, &result), 0);
    EXPECT_EQ(result, reinterpret_cast<ASurfClass*>(0x1));
}
