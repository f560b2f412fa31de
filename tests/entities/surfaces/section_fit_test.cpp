// The section fitter with stub generators: the fixed and adaptive modes,
// the nudged start, middle and end sections, the limits of the refinement,
// the kinds it does not know, the two-rail profile check and the abort.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/section_fit.h"
#include "entities/surfaces/surface_regen.h"
#include "surface_test_support.h"

namespace {

// Runs the fitter on sections from a stub generator and checks what it keeps, what it deletes and
// where it asks for more. The generator is a plain function, so it reaches the behaviour a test
// has chosen through gStub, which the fixture points at its own Stub. A test sets the stub's
// height, refusals or abort, runs SurfFit or TestSection on the shared record, then compares the
// record's count and params with gLive. When gLive equals the count, no rejected section has
// leaked. A record used for a second fit is emptied with SURFIT_DeleteSections first.
int gLive = 0;
int gAlerts = 0;

// A straight section that counts itself, so that a test sees every section
// the fitter made and every one it deleted.
class CountedLine : public LineClass {
public:
    CountedLine(const Pt3D& a, const Pt3D& b) : LineClass(a, b) { ++gLive; }
    ~CountedLine() override { --gLive; }
};

// The stub's behaviour: the section at t runs from (t, 0, 0) to
// (t, 1, height(t)); `none` says where there is none; every call is logged.
struct Stub {
    std::function<double(double)> height = [](double) { return 0.0; };
    std::function<bool(double)> none = [](double) { return false; };
    std::vector<double> calls;
    // A negative value means no abort. With 12, the first twelve calls pass and the thirteenth
    // sets the error code.
    int abortAfter = -1;
};
// Set in SetUp and cleared in TearDown; stubSection uses it without a check, so the generator may
// run only between the two.
Stub* gStub = nullptr;

CurveClass* stubSection(double t, SurfRules*)
{
    // Logged before the abort and the refusal are looked at, so calls also holds the places where
    // no section was made.
    gStub->calls.push_back(t);
    // The abort is only signalled through the global error code. The call still returns its
    // section, so the fitter has one more to delete.
    if (gStub->abortAfter >= 0 && static_cast<int>(gStub->calls.size()) > gStub->abortAfter) globals->errorCode = 333;
    if (gStub->none(t)) return nullptr;
    return new CountedLine(Pt3D(t, 0, 0), Pt3D(t, 1, gStub->height(t)));
}

class SectionFitTest : public SurfaceTest {
protected:
    // The order of a fit's inputs is set here: tolerance, rules and generator must be in the
    // record before any call. Fixed mode is left alone, so a test that wants it sets it itself.
    void SetUp() override
    {
        SurfaceTest::SetUp();
        gLive = 0;
        gAlerts = 0;
        gStub = &m_stub;
        m_rules.tolerance = 0.005;
        m_record.rules = &m_rules;
        m_record.generator = stubSection;
        // The alert hook is shared by the whole program, so the old one is kept for TearDown. The
        // counting lambda captures nothing, which lets it become a plain function pointer.
        m_alert = ENT_Hooks().alertNote;
        ENT_Hooks().alertNote = [](const char*, const char*) { ++gAlerts; };
    }
    void TearDown() override
    {
        // The sections go while the stub is still reachable. The two rails are deleted separately,
        // and a rail that was never made is null, for which delete does nothing.
        SURFIT_DeleteSections(&m_record);
        delete m_record.startRail;
        delete m_record.endRail;
        ENT_Hooks().alertNote = m_alert;
        gStub = nullptr;
        SurfaceTest::TearDown();
    }

    // Checks that params rise by at least 0.001 from one section to the next, which rules out both
    // duplicates and a wrong order. A record with fewer than two sections passes.
    void expectOrderedAndApart() const
    {
        for (int i = 1; i < m_record.count; ++i)
            EXPECT_GE(m_record.params[i] - m_record.params[i - 1], 0.001) << "sections " << i - 1 << " and " << i;
    }

    Stub m_stub;
    SurfRules m_rules;
    SectionStruct m_record;
    void (*m_alert)(const char*, const char*) = nullptr;
};

}  // namespace

TEST_F(SectionFitTest, FixedModeMakesOneSectionPerStepAndTheEnds)
{
    struct Case {
        int32_t steps;
        int expected;
    } cases[] = {{50, 51}, {10, 11}};
    // A fit of n steps leaves n + 1 sections, as both ends count: 50 steps give 51.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        SURFIT_DeleteSections(&m_record);
        m_record.fixedMode = 1;
        m_record.fixedCount = c.steps;
        EXPECT_EQ(SurfFit(&m_record), 0) << "the fixed mode gives 0";
        EXPECT_EQ(m_record.count, c.expected);
        EXPECT_EQ(gLive, c.expected) << "the repeated middle step was not deleted";
        expectOrderedAndApart();
    }
}

TEST_F(SectionFitTest, AnExactMiddleSectionAddsNothingAndANudgedOneKeepsItsNominalPlace)
{
    // With the default height of 0 each section is a unit line in the plane z = 0, so the one made
    // at 0.5 already fits between the ends: start, middle and end make three.
    EXPECT_EQ(SurfFit(&m_record), 1);
    EXPECT_EQ(m_record.count, 3) << "straight ends on straight rails need nothing more";

    SURFIT_DeleteSections(&m_record);
    m_stub.calls.clear();
    bool first = true;
    m_stub.none = [&first](double t) {
        // Only the first request at 0.5 is refused. The exact comparison holds because 0.5 has an
        // exact binary form.
        const bool refuse = first && t == 0.5;
        if (refuse) first = false;
        return refuse;
    };
    EXPECT_EQ(SurfFit(&m_record), 1);
    ASSERT_GE(m_record.count, 3);
    EXPECT_EQ(m_record.params[1], 0.5) << "the nudged middle section is inserted at 0.5";
    Pt3D start;
    ASSERT_TRUE(m_record.sections[1]->CalcOnePoint(1, 0.0, &start, nullptr));
    // The tolerance is 0.005, so the nudge is 0.0005 and the line really stands at x = 0.4995,
    // although its parameter says 0.5.
    EXPECT_NEAR(start.x, 0.5 - 0.0005, 1e-12) << "made a tenth of the tolerance below 0.5";
}

TEST_F(SectionFitTest, AGeneratorWithoutASectionLeavesThatPlaceUnrefined)
{
    m_stub.height = [](double t) { return std::sin(6 * t); };
    ASSERT_EQ(SurfFit(&m_record), 1);
    const int held = m_record.count;
    // Emptied after the full fit, so that the log holds only what TestSection asks for.
    m_stub.calls.clear();
    m_stub.none = [](double t) { return t == 0.37; };
    EXPECT_EQ(TestSection(0.37, 0.1, &m_record), 0);
    EXPECT_EQ(m_stub.calls, std::vector<double>{0.37}) << "no recursion from a place without a section";
    EXPECT_EQ(m_record.count, held);
    // The same place with a section off the rails is refined around.
    m_stub.none = [](double) { return false; };
    m_stub.height = [](double t) { return std::sin(6 * t) + (t == 0.37 ? 1.0 : 0.0); };
    // Raised by 1 at 0.37 alone, the section misses the fit by far more than 0.005, so it is kept
    // and the fitter goes on to its neighbours. The third call falls at 0.27, one step of 0.1
    // below.
    EXPECT_EQ(TestSection(0.37, 0.1, &m_record), 1);
    ASSERT_GE(m_stub.calls.size(), 4u);
    EXPECT_EQ(m_stub.calls[2], 0.37 - 0.1);
}

TEST_F(SectionFitTest, ARefinementKeepsItsSectionsApartAndBelowTheLimit)
{
    struct Case {
        const char* name;
        std::function<double(double)> height;
        double tolerance;
    } cases[] = {
        {"a wave", [](double t) { return std::sin(6 * t); }, 0.005},
        {"a fit that would go on", [](double t) { return std::sin(300 * t); }, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SURFIT_DeleteSections(&m_record);
        m_stub.height = c.height;
        m_rules.tolerance = c.tolerance;
        // The second case cannot reach 1e-9 on so fast a wave, so the bounds on the count and the
        // spacing have to end the refinement.
        SurfFit(&m_record);
        EXPECT_GT(m_record.count, 3);
        EXPECT_LE(m_record.count, 199);
        EXPECT_EQ(gLive, m_record.count) << "a rejected section was kept";
        expectOrderedAndApart();
    }
}

TEST_F(SectionFitTest, AParameterReachedAgainIsNotInsertedTwice)
{
    m_stub.height = [](double t) { return std::sin(6 * t); };
    ASSERT_EQ(SurfFit(&m_record), 1);
    // Every section off the rails from now on: only the parameter rule stops them.
    m_stub.height = [](double t) { return std::sin(6 * t) + 1.0; };
    const int held = m_record.count;
    // Taken from the middle of the list, so the parameter has a neighbour on either side.
    const double present = m_record.params[held / 2];
    // The offsets of 0.0009 stay just under the least distance of 0.001, so they are refused like
    // the parameter itself.
    for (double t : {present, present + 0.0009, present - 0.0009}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(TestSection(t, 0.1, &m_record), 0);
        EXPECT_EQ(m_record.count, held);
        EXPECT_EQ(gLive, held) << "the refused section was kept";
    }
}

TEST_F(SectionFitTest, AnAbortDeletesEverySection)
{
    // The wave is fast enough for the fit to need more than twelve sections, so the abort comes in
    // the middle of the refinement.
    m_stub.height = [](double t) { return std::sin(40 * t); };
    m_stub.abortAfter = 12;
    EXPECT_EQ(SurfFit(&m_record), 0);
    EXPECT_EQ(m_record.count, 0);
    EXPECT_EQ(gLive, 0);
    // The code is global and would still be set for whatever runs next.
    globals->errorCode = 0;
}

TEST_F(SectionFitTest, AKindTheFitDoesNotKnowGivesNoSectionsAndFailsItsRegeneration)
{
    auto ruled = std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_RULED));
    ruled->m_flags.subType = ASURF_RULED;
    SectionStruct s;
    // An unknown kind still returns 1, so the result alone does not tell that sections exist; the
    // count of 0 does. Only a null record gives 0 here.
    EXPECT_EQ(SURFIT_Sections(ruled.get(), &s), 1);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(SURFU_RegenFitSkin(ruled.get()), 0);
    EXPECT_EQ(SURFIT_Sections(ruled.get(), nullptr), 0);
}

TEST_F(SectionFitTest, TheTwoRailCheckAcceptsAFullCircleAndRefusesAProfileOffItsRails)
{
    // The rails run parallel to z, 4 apart in x. A circle with that distance as its diameter has
    // the radius 2 expected below, whatever the size and place of the profile circle.
    LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    LineClass rail2(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    struct Case {
        const char* name;
        std::unique_ptr<CurveClass> profile;
        short result;
        int alerts;
    };
    Case cases[2];
    cases[0] = {"a full circle far from the rails", std::make_unique<CircleClass>(Pt3D(50, 50, 50), 1.0), 1, 0};
    cases[1] = {"a line 5 away", std::make_unique<LineClass>(Pt3D(0, 5, 0), Pt3D(4, 5, 0)), 0, 1};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, as the expected number of alerts is per profile.
        gAlerts = 0;
        auto sweep = std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_RAIL_SWEEP));
        sweep->m_flags.subType = ASURF_RAIL_SWEEP;
        sweep->Block().S1 = 2;
        LINK_AddPCLink(&rail1, sweep.get(), LINK_SWEEP_SURF, 0, 1);
        LINK_AddPCLink(&rail2, sweep.get(), LINK_SWEEP_SURF, 0, 1);
        LINK_AddPCLink(c.profile.get(), sweep.get(), LINK_SWEEP_SURF, 0, 1);
        SectionStruct s;
        EXPECT_EQ(SURFIT_Sections(sweep.get(), &s), c.result);
        EXPECT_EQ(gAlerts, c.alerts);
        EXPECT_EQ(s.startRail, nullptr) << "the rails outlive the fit";
        if (c.result == 1) {
            ASSERT_GE(s.count, 3);
            auto* circle = dynamic_cast<CircleClass*>(s.sections[0]);
            ASSERT_NE(circle, nullptr) << "the section is the circle on the rails' diameter";
            EXPECT_NEAR(circle->Radius(), 2.0, 1e-9);
            EXPECT_EQ(s.sections[0]->m_flags.ownerKind, 1) << "a kept section is marked derived";
        }
        SURFIT_DeleteSections(&s);
        // The links join rails that outlive this pass to a sweep that does not, so they are
        // removed while both ends still exist.
        LINK_RemoveLinks(sweep.get(), 0, 0);
    }
}
