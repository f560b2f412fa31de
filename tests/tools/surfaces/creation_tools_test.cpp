// The surface creation tools: each builder's sub-kind, parameters, parents
// in order and one undo command, with the geometry measured; the refusals
// with their alerts; the QuickBar edits of the surfaces just made (a value
// a surface cannot take leaves it and the undo list as they were); the
// loops through the input pump; and the polygon surface tool's methods.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/last_tool_options.h"
#include "host/clock.h"
#include "commands/keyboard.h"
#include "commands/prompt.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "surface_tools_fixture.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/polygon_surface_tool.h"
#include "ui/message_box.h"

namespace {

using surftools_testing::SurfaceToolsTest;

// The texts of the notes shown, in order. The dialog handler adds to the list and SetUp empties
// it; a test that provokes alerts more than once clears it in between.
std::vector<std::string>& alerts()
{
    static std::vector<std::string> texts;
    return texts;
}

// Geometry is made through the small helpers, which put it into the document, and is then given to
// a SURFCREATE builder or picked by queued clicks while run drives a tool. The results are read
// back by measuring: parents for the links and their order, area and farthestFrom for the shape,
// commands for the undo steps. Builders take their settings from the remembered values, which
// SetUp and TearDown reset, so a test sets what it needs before it builds.
class SurfaceCreateTest : public SurfaceToolsTest {
protected:
    void SetUp() override
    {
        SurfaceToolsTest::SetUp();
        SURFCREATE_ResetValues();
        PolySurfMethod = 1.0;
        alerts().clear();
        // Clicks land on the model plane z = 0 of a top view.
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(-10, -10, -10), Pt3D(10, 10, 10));
        // Every note is read and closed with its first button.
        surftools_testing::dialogWatch().onDialog = [](qozDialog& d) {
            // Zeroed, and filled to at most 255 characters, so the text is ended even when it is
            // cut.
            char text[256] = {};
            d.GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
            alerts().push_back(text);
            d.Terminate(1);
            // The next note may come up at the same address, and at once:
            // the clock moves on so that it is met too.
            surftools_testing::dialogWatch().seen.erase(&d);
            // A clock that is not the manual one cannot be moved by hand, and the cast then gives
            // null and is passed over.
            if (auto* manual = dynamic_cast<host::ManualClock*>(&host::clock())) manual->advanceTicks(1);
        };
    }
    void TearDown() override
    {
        // Takes the QuickBar off the test's entity before the base class clears up. The cast picks
        // the overload for a number, as a plain 0 could also mean a null pointer.
        QBAR_Hilite(static_cast<short>(0));
        SURFCREATE_ResetValues();
        SurfaceToolsTest::TearDown();
    }

    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        return l;
    }
    CircleClass* circle(const Pt3D& centre, double radius, const Pt3D& normal = Pt3D(0, 0, 1))
    {
        auto* c = new CircleClass(centre, radius, normal);
        thelist->Insert(c);
        c->Regen();
        return c;
    }
    // The arc starts at the X direction and runs from 0 to the given angle, so 90 gives a quarter
    // circle and 180 a half.
    CircleClass* arc(const Pt3D& centre, double radius, double degrees)
    {
        auto* c = new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), radius, 0, degrees);
        thelist->Insert(c);
        c->Regen();
        return c;
    }
    // Returns null when no curve could be made, after recording the failure; nothing is put into
    // the document then.
    CurveClass* spline(std::vector<Pt3D> points)
    {
        CurveClass* c = nullptr;
        EXPECT_EQ(CURVE_MakeSplineCurve(points.data(), static_cast<long>(points.size()), 4, &c), 1);
        if (c != nullptr) thelist->Insert(c);
        return c;
    }
    // The parents of the link kind, in link order.
    static std::vector<EntData*> parents(EntData* s, short kind)
    {
        std::vector<EntData*> out;
        EntData* p = nullptr;
        // Links are counted from 1, and the loop ends at the first number without a parent. A
        // surface with no links of this kind gives an empty list.
        for (long n = 1; LINK_GetPLink(s->Links(), kind, n, &p) == 1 && p != nullptr; ++n) out.push_back(p);
        return out;
    }
    static double area(EntData* e)
    {
        // Stays 0 if the measuring fails, in which case the expectation below has already reported
        // it.
        double a = 0;
        EXPECT_NE(GEI_SurfaceArea(e, &a), 0);
        return a;
    }
    // The distance from the surface to points of the curve.
    static double farthestFrom(EntData* surface, EntData* curve)
    {
        // Takes the largest distance over nine points, t = 0, 0.125 and so on to 1. When a point
        // cannot be computed or projected it returns 1e9, which fails any comparison with a small
        // tolerance. It shows that the curve lies on the surface, not that the surface ends there.
        double worst = 0;
        for (double t = 0; t <= 1.0001; t += 0.125) {
            Pt3D p, closest;
            if (curve->CalcOnePoint(0, t, &p, nullptr) == 0) return 1e9;
            double u = 0, v = 0;
            long id = -1;
            if (GEI_FindClosestPoint(surface, p, &closest, &u, &v, &id) == 0) return 1e9;
            worst = std::max(worst, (closest - p).length());
        }
        return worst;
    }
    std::vector<EntData*> surfaces(int kind = -1) const { return live(ENT_FREEFORM_SURFACE, kind); }
    long commands() const { return undoList.UndoCount(); }
    void selectOnly(const std::vector<EntData*>& picked)
    {
        // The earlier selection is dropped first, then the entities are added one by one in the
        // order given.
        gSelect->DeSelect(1);
        for (EntData* e : picked) gSelect->SelectOne(e, 0, 1, 1);
    }
    // Returned as a std::string, so that it compares by content with the recorded alerts and
    // prompts.
    static std::string text(unsigned n) { return ISTR_Text(n); }
    // Three lines along X picked spine first, then the second and the first
    // edge curve, through the polygon tool's method: the rho curve of the
    // one surface of the kind made with its parents in order (edge 1, edge
    // 2, rho, spine), else null.
    EntData* rhoCurveOfMethod(double method, unsigned char kind)
    {
        LineClass* spine = line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
        LineClass* edge2 = line(Pt3D(-5, 2, 0), Pt3D(5, 2, 0));
        LineClass* edge1 = line(Pt3D(-5, 4, 0), Pt3D(5, 4, 0));
        // The clicks are queued now and used up when the tool runs. Each x of 1 lies well inside
        // its line, and the y of 0, 2 or 4 chooses the line.
        clickOn(Pt3D(1, 0, 0));
        clickOn(Pt3D(1, 2, 0));
        clickOn(Pt3D(1, 4, 0));
        PolySurfMethod = method;
        run([] { POLYSURF_uio(0); });
        const std::vector<EntData*> made = surfaces(kind);
        if (made.size() != 1) return nullptr;
        const std::vector<EntData*> p = parents(made[0], LINK_POLY_SURF);
        // Any mismatch gives null, so one check in the calling test covers the number of surfaces,
        // their kind and the order of the parents. The rho curve is the one parent not made here,
        // so it is returned and not compared.
        if (p.size() != 4 || p[0] != edge1 || p[1] != edge2 || p[3] != spine) return nullptr;
        return p[2];
    }
};

// ----------------------------------------------------------- remembered

// The method choices and the matching method outlive a run: written into
// the settings file and read back into the tools' variables, a spoiled
// value reading as the first choice.
TEST_F(SurfaceCreateTest, TheCreationChoicesAndTheMatchingMethodSurviveARunThroughTheStore)
{
    SURFCREATE_BindStore();
    // The process number in the name keeps test processes that run at the same time from sharing a
    // file.
    const std::string stem = ::testing::TempDir() + "surfcreate_store_" + std::to_string(getpid());
    const std::string path = stem + ".ini", spoiled = stem + "_spoiled.ini";
    // A reference to the live values, so the checks after loading see what the store wrote into
    // them.
    SurfaceCreateValues& v = SURFCREATE_Values();
    v.LastSkinSelect = 1;
    v.LastREVSelect = 1;
    v.gLastStyleSelect = 3;
    v.gLastTermSelect = 2;
    SURF_ToolValues().SurfaceMethod = 2;
    STORE_SaveLast(path);
    // Brings the method back to its default. Reading 1 here and 2 after the load shows that the 2
    // came from the file.
    SURF_ResetToolValues();
    STORE_InitDefault();
    EXPECT_EQ(SURF_SurfaceMethod(), 1);
    STORE_InitLast(path);
    EXPECT_EQ(v.LastSkinSelect, 1);
    EXPECT_EQ(v.LastREVSelect, 1);
    EXPECT_EQ(v.gLastStyleSelect, 3);
    EXPECT_EQ(v.gLastTermSelect, 2);
    EXPECT_EQ(SURF_SurfaceMethod(), 2);
    // A value the file spoiled: each tool reads it back within its range.
    std::ofstream(spoiled) << "[" << kLastToolsSection << "]\nSurfaceMethod=7.5\ngLastStyleSelect=9\n";
    // Loads a method of 7.5 and a style of 9, both outside their choices.
    STORE_InitLast(spoiled);
    EXPECT_EQ(SURF_SurfaceMethod(), 1);
    // False although the style is corrected from 9 to 1: the result tells of the clash between
    // style and end condition, not of a value brought into range.
    EXPECT_FALSE(SURFCREATE_CheckSweepChoices());
    EXPECT_EQ(v.gLastStyleSelect, 1);
    std::remove(path.c_str());
    std::remove(spoiled.c_str());
    // Puts the defaults back, so that later tests do not start from the loaded values.
    STORE_InitDefault();
}

// ------------------------------------------------------------ curve networks

TEST_F(SurfaceCreateTest, ARuledSurfacePassesThroughBothCurvesWithItsParentsInPickOrder)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(0, 3, 2), Pt3D(4, 3, 2));
    ASurfClass* s = SURFCREATE_Ruled({a, b}, {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_RULED);
    EXPECT_EQ(parents(s, LINK_RULED_SURF), (std::vector<EntData*>{a, b}));
    EXPECT_DOUBLE_EQ(s->Block().R1, 1.0);
    EXPECT_EQ(s->Block().I2, 1);
    EXPECT_LT(farthestFrom(s, a), 1e-6);
    EXPECT_LT(farthestFrom(s, b), 1e-6);
    // The lines are 4 long and lie 3 apart in Y and 2 in Z, a distance of the root of 13. The flat
    // strip between them has an area of about 14.42.
    EXPECT_NEAR(area(s), 4 * std::sqrt(13.0), 1e-6);
    EXPECT_EQ(commands(), 1);
    undoList.PerformUndo(0);
    EXPECT_TRUE(surfaces().empty()) << "undone in one step";
}

TEST_F(SurfaceCreateTest, ASkinPassesThroughItsSectionsAndClosesOnlyWithThreeOrMore)
{
    // Closing is switched on for both skins, so the different results come from the number of
    // sections alone.
    SURF_ToolValues().gCloseLastWithFirst = 1;
    CircleClass* c0 = circle(Pt3D(0, 0, 0), 1);
    CircleClass* c1 = circle(Pt3D(0, 0, 2), 1);
    ASurfClass* two = SURFCREATE_Skin({c0, c1}, {}, {});
    ASSERT_NE(two, nullptr);
    // With two sections the wish to close is not carried into the surface.
    EXPECT_EQ(two->Block().S2, 0);
    EXPECT_LT(farthestFrom(two, c0), 1e-6);
    EXPECT_LT(farthestFrom(two, c1), 1e-6);
    // A cylinder of radius 1 and height 2: 2 pi x 1 x 2, about 12.57.
    EXPECT_NEAR(area(two), 2 * M_PI * 2, 1e-6);
    // Three circles around a ring close into a tube.
    std::vector<EntData*> ring;
    for (int i = 0; i < 3; ++i) {
        // The centres stand at 0, 120 and 240 degrees on a ring of radius 4. Each circle's normal
        // points along the ring, so the sections follow one another round it.
        const double a = 2 * M_PI * i / 3;
        ring.push_back(circle(Pt3D(4 * std::cos(a), 4 * std::sin(a), 10), 1, Pt3D(-std::sin(a), std::cos(a), 0)));
    }
    ASurfClass* three = SURFCREATE_Skin(ring, {}, {});
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Block().S2, 2);
    EXPECT_EQ(parents(two, LINK_SURFACE_SKIN), (std::vector<EntData*>{c0, c1}));
}

TEST_F(SurfaceCreateTest, ADraftStartOfZeroIsStoredAsAFullTurn)
{
    SurfaceToolValues& v = SURF_ToolValues();
    v.gUseDraft = 1;
    v.gDraftStart = 0;
    v.gDraftEnd = 5;
    ASurfClass* s = SURFCREATE_Skin({circle(Pt3D(0, 0, 0), 1), circle(Pt3D(0, 0, 2), 1)}, {}, {});
    ASSERT_NE(s, nullptr);
    // Both angles move up by a full turn, 0 to 360 and 5 to 365, so the draft between them stays 5
    // degrees.
    EXPECT_DOUBLE_EQ(s->Block().R5, 360.0);
    EXPECT_DOUBLE_EQ(s->Block().R6, 365.0);
}

TEST_F(SurfaceCreateTest, SectionSetsAreCheckedBeforeASkin)
{
    struct Case {
        const char* name;
        int built;
        unsigned message;
    };
    // A circle with a closed spline in its plane; two parallel circles apart;
    // one curve; fifty-one.
    const Case cases[] = {{"coplanar closed", 0, 1513}, {"parallel circles", 1, 0}, {"one", 0, 0}, {"fifty-one", 0, 1512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        std::vector<EntData*> picked;
        // A std::string, so that the comparisons below go by the characters. The name both labels
        // the case and chooses the curves.
        const std::string name = c.name;
        if (name == "coplanar closed") {
            // The spline's last point repeats its first, which closes it, and its points all have
            // z = 0 like the circle.
            picked = {circle(Pt3D(0, 0, 0), 1),
                      spline({Pt3D(3, 0, 0), Pt3D(5, 1, 0), Pt3D(4, 3, 0), Pt3D(2, 2, 0), Pt3D(3, 0, 0)})};
        } else if (name == "parallel circles") {
            picked = {circle(Pt3D(0, 0, 0), 1), circle(Pt3D(0, 0, 4), 1)};
        } else if (name == "one") {
            picked = {circle(Pt3D(0, 0, 0), 1)};
        } else {
            for (int i = 0; i < 51; ++i) picked.push_back(circle(Pt3D(0, 0, i), 1));
        }
        selectOnly(picked);
        qozList sections;
        // The check works on the selection made above and fills sections with the curves it
        // accepts.
        EXPECT_EQ(ValidSkinCurves(&sections, 0), c.built);
        const std::vector<std::string> expected =
            c.message != 0 ? std::vector<std::string>{text(c.message)} : std::vector<std::string>{};
        // A single curve is turned down without a word, so for that case the expected list is
        // empty although nothing is built.
        EXPECT_EQ(alerts(), expected);
        EXPECT_EQ(sections.Count(), c.built != 0 ? static_cast<long>(picked.size()) : 0);
    }
}

TEST_F(SurfaceCreateTest, OneLineInBothDirectionsOfANetIsRefused)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    // Line b is given in both directions, which the builder answers with an alert before it opens
    // a command.
    EXPECT_EQ(SURFCREATE_Net({a, b}, {b}, {}), nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{text(1510)});
    EXPECT_TRUE(surfaces().empty());
    EXPECT_EQ(commands(), 0);
}

TEST_F(SurfaceCreateTest, ACoverOverATrianglePickedInAnyOrderLinksItsLinesInChainOrder)
{
    LineClass* ab = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* bc = line(Pt3D(4, 0, 0), Pt3D(0, 3, 0));
    LineClass* ca = line(Pt3D(0, 3, 0), Pt3D(0, 0, 0));
    // The same three lines in different orders. The second and third are not in the order of a
    // walk round the triangle, so the builder has to sort them.
    const std::vector<std::vector<EntData*>> orders = {{ab, bc, ca}, {ab, ca, bc}, {bc, ab, ca}};
    for (const auto& order : orders) {
        ASurfClass* s = SURFCREATE_Cover(order, {});
        ASSERT_NE(s, nullptr);
        const std::vector<EntData*> chain = parents(s, LINK_COONS_SURF);
        ASSERT_EQ(chain.size(), 3u);
        // Each next line meets the one before it.
        for (size_t i = 0; i < 3; ++i) {
            auto* now = static_cast<LineClass*>(chain[i]);
            auto* next = static_cast<LineClass*>(chain[(i + 1) % 3]);
            // Each line may run either way round the triangle, so both of its ends are compared
            // with both ends of the next. The remainder by 3 compares the last line with the first
            // and so closes the ring.
            const Pt3D ends[2] = {now->GetPts(0), now->GetPts(1)};
            const Pt3D others[2] = {next->GetPts(0), next->GetPts(1)};
            bool meet = false;
            for (const Pt3D& p : ends)
                for (const Pt3D& q : others) meet = meet || (p - q).length() < 1e-9;
            EXPECT_TRUE(meet) << "link " << i;
        }
        // Sorting keeps the first picked line at the front.
        EXPECT_EQ(chain[0], order[0]);
        // A right triangle with legs of 4 and 3: 4 x 3 / 2 = 6.
        EXPECT_NEAR(area(s), 6, 1e-6);
    }
    // One command for each of the three covers, which are all left in the document.
    EXPECT_EQ(commands(), 3);
}

TEST_F(SurfaceCreateTest, AnOverlappingCoverIsRefusedAndAnOpenOneShowsItsGaps)
{
    LineClass* ab = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    // Runs from 1 to 3 on X, wholly inside ab.
    LineClass* over = line(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    LineClass* bc = line(Pt3D(4, 0, 0), Pt3D(0, 3, 0));
    LineClass* ca = line(Pt3D(0, 3, 0), Pt3D(0, 0, 0));
    EXPECT_EQ(SURFCREATE_Cover({ab, over, bc, ca}, {}), nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{text(1504)});
    // Emptied so that the count of two below belongs to the open cover alone.
    alerts().clear();
    const size_t pointsBefore = live(ENT_POINT).size();
    EXPECT_EQ(SURFCREATE_Cover({ab, bc}, {}), nullptr);
    EXPECT_EQ(alerts().size(), 2u) << "the question and the note before the gaps are shown";
    // Without ca the chain is open at (0, 0, 0) and (0, 3, 0), and each of these gets a point.
    EXPECT_EQ(live(ENT_POINT).size(), pointsBefore + 2) << "the two open ends marked";
    EXPECT_TRUE(surfaces().empty());
}

// ------------------------------------------------------------------ revolve

TEST_F(SurfaceCreateTest, ThreeProfilesRevolveInOneCommandAndOneTypedAngleTurnsAllThree)
{
    const std::vector<EntData*> profiles = {line(Pt3D(1, 0, 0), Pt3D(1, 0, 2)), line(Pt3D(2, 0, 0), Pt3D(2, 0, 3)),
                                            line(Pt3D(3, 0, 0), Pt3D(3, 0, 1))};
    const std::vector<ASurfClass*> made = SURFCREATE_RevolvePoints(profiles, Pt3D(0, 0, 0), Pt3D(0, 0, 1), {});
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(commands(), 1);
    // r h: 1 x 2, 2 x 3, 3 x 1.
    const double full[3] = {2 * M_PI * 2, 2 * M_PI * 6, 2 * M_PI * 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->m_flags.subType, ASURF_REVOLVE);
        EXPECT_EQ(parents(made[i], LINK_SOR_SURF), std::vector<EntData*>{profiles[i]});
        EXPECT_NEAR(area(made[i]), full[i], 1e-6);
    }
    // One Return is applied to all the surfaces made by the last call and adds one undo step for
    // them together.
    typeReturn(surfrev_QBCreate, {"90"}, 0);
    EXPECT_EQ(commands(), 2);
    EXPECT_DOUBLE_EQ(SURFCREATE_Values().gSORDegree, 90);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(made[i]->Block().R1, 90);
        // The surfaces are edited in place, so the old pointers show the new shape. 90 of 360
        // degrees leaves a quarter of each area.
        EXPECT_NEAR(area(made[i]), full[i] / 4, 1e-6);
    }
}

TEST_F(SurfaceCreateTest, ARevolveAngleASurfaceCannotTakeLeavesItAndTheUndoListAsTheyWere)
{
    const std::vector<ASurfClass*> made =
        SURFCREATE_RevolvePoints({line(Pt3D(1, 0, 0), Pt3D(1, 0, 2))}, Pt3D(0, 0, 0), Pt3D(0, 0, 1), {});
    ASSERT_EQ(made.size(), 1u);
    // A turn of 0 degrees has no surface. The edit has to restore the angle of 360 and withdraw
    // the step it opened, so the count stays at the one making command.
    typeReturn(surfrev_QBCreate, {"0"}, 0);
    EXPECT_EQ(commands(), 1) << "the failed edit is taken back";
    EXPECT_DOUBLE_EQ(made[0]->Block().R1, 360);
    EXPECT_NEAR(area(made[0]), 2 * M_PI * 2, 1e-6);
}

TEST_F(SurfaceCreateTest, TheRevolveToolTakesAProfileThenTwoAxisPoints)
{
    LineClass* profile = line(Pt3D(2, -2, 0), Pt3D(2, 2, 0));
    clickOn(Pt3D(2, 1, 0));
    // The two axis points lie on the Y axis, 2 away from the profile of length 4. The area is
    // therefore 2 pi x 2 x 4, about 50.27.
    clickOn(Pt3D(0, -1, 0));
    clickOn(Pt3D(0, 1, 0));
    run(SURF_RevolveUIO);
    const std::vector<EntData*> made = surfaces(ASURF_REVOLVE);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(parents(made[0], LINK_SOR_SURF), std::vector<EntData*>{profile});
    EXPECT_NEAR(area(made[0]), 2 * M_PI * 2 * 4, 1e-6);
    EXPECT_EQ(gSelect->Count(), 1) << "the new surface stays selected for the QuickBar";
}

TEST_F(SurfaceCreateTest, ARevolveThatMakesNothingLeavesTheLastCommandInPlace)
{
    auto* other = line(Pt3D(9, 0, 0), Pt3D(9, 3, 0));
    // Records the insertion of an unrelated line as the last command. If the failed revolve took
    // back a command it had not opened, this one would go and the line would be deleted.
    undoList.InitList("Line", 1);
    other->Undo(UNDO_REMOVE, 0);
    undoList.CloseList();
    // A profile on the axis sweeps no area.
    EXPECT_TRUE(SURFCREATE_RevolvePoints({line(Pt3D(0, 0, 0), Pt3D(0, 0, 2))}, Pt3D(0, 0, 0), Pt3D(0, 0, 1), {}).empty());
    EXPECT_EQ(commands(), 1);
    EXPECT_EQ(other->m_flags.deleted, 0) << "the line's command is not undone";
}

TEST_F(SurfaceCreateTest, ARevolveAboutAnAxisCurveLinksTheProfileThenTheAxis)
{
    SURFCREATE_Values().gSORDegree = 180;
    LineClass* profile = line(Pt3D(2, 0, 0), Pt3D(2, 0, 3));
    LineClass* axis = line(Pt3D(0, 0, 0), Pt3D(0, 0, 3));
    ASurfClass* s = SURFCREATE_RevolveCurve(profile, axis, {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_FIT_REVOLVE);
    EXPECT_EQ(parents(s, LINK_SOR_SURF), (std::vector<EntData*>{profile, axis}));
    EXPECT_DOUBLE_EQ(s->Block().R1, 180);
    // Half a turn of a line of length 3 at a distance of 2: pi x 2 x 3, about 18.85. The tolerance
    // is wider than for a plain revolve because this surface is a fitted one.
    EXPECT_NEAR(area(s), M_PI * 2 * 3, 1e-3);
}

// --------------------------------------------------------------------- tube

TEST_F(SurfaceCreateTest, ATubeAlongALineOrAnArcHasTheAreaOfItsRadiusAndLength)
{
    SURF_ToolValues().gTubeRadius = 0.5;
    LineClass* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 6));
    ASurfClass* straight = SURFCREATE_Tube(path, {});
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->m_flags.subType, ASURF_TUBE);
    // The girth times the length: 2 pi x 0.5 x 6, about 18.85.
    EXPECT_NEAR(area(straight), 2 * M_PI * 0.5 * 6, 1e-6);
    ASurfClass* bent = SURFCREATE_Tube(arc(Pt3D(10, 0, 0), 4, 90), {});
    ASSERT_NE(bent, nullptr);
    EXPECT_EQ(bent->m_flags.subType, ASURF_TUBE);
    // A quarter circle of radius 4 is 2 pi long, about 6.28, so the area is about 19.74.
    EXPECT_NEAR(area(bent), 2 * M_PI * 0.5 * (4 * M_PI / 2), 1e-6);
}

TEST_F(SurfaceCreateTest, ATubeAlongACircleIsPlainAndAlongASpaceCurveFitted)
{
    ASurfClass* round = SURFCREATE_Tube(circle(Pt3D(0, 0, 0), 5), {});
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->m_flags.subType, ASURF_TUBE);
    // The points go round once and rise by 1 at each step, so they share no plane. The check on
    // planarity below makes sure of this before the tube is built.
    CurveClass* helix = spline({Pt3D(5, 0, 0), Pt3D(0, 5, 1), Pt3D(-5, 0, 2), Pt3D(0, -5, 3), Pt3D(5, 0, 4)});
    ASSERT_NE(helix, nullptr);
    ASSERT_EQ(CURVE_IsPlanar(helix), 0);
    ASurfClass* fitted = SURFCREATE_Tube(helix, {});
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->m_flags.subType, ASURF_FIT_TUBE);
}

TEST_F(SurfaceCreateTest, ATypedTubeDiameterOfFourGivesTheLastTubeRadiusTwo)
{
    SURF_ToolValues().gTubeRadius = 0.5;
    ASurfClass* tube = SURFCREATE_Tube(line(Pt3D(0, 0, 0), Pt3D(0, 0, 6)), {});
    ASSERT_NE(tube, nullptr);
    // Makes the tube the entity of the QuickBar, so that the typed value has a surface to change.
    QBAR_Hilite(tube);
    typeReturn(surftube_QBCreate, {"4"}, 0);
    // The field takes a diameter, while the tool and the surface keep a radius, so 4 is stored as
    // 2.
    EXPECT_DOUBLE_EQ(SURF_ToolValues().gTubeRadius, 2);
    EXPECT_DOUBLE_EQ(tube->Block().R1, 2);
    EXPECT_NEAR(area(tube), 2 * M_PI * 2 * 6, 1e-6);
    EXPECT_EQ(commands(), 2);
}

// ---------------------------------------------------------- two-point sweep

TEST_F(SurfaceCreateTest, ATwoPointSweepIsItsProfileTranslatedAndTakesATypedLength)
{
    // The profile is two joined lines of length 2 and 3, given in reverse order. Its total length
    // of 5 moved by 5 gives the area of 25 checked below.
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = line(Pt3D(2, 0, 0), Pt3D(2, 3, 0));
    ASurfClass* s = SURFCREATE_Sweep2Pts({b, a}, Pt3D(0, 0, 0), Pt3D(0, 0, 5), {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_SWEEP_2PTS);
    EXPECT_DOUBLE_EQ(s->Block().R1, 5);
    expectPoint(s->Block().axisX, Pt3D(0, 0, 1), "the sweep direction, its length in R1");
    EXPECT_NEAR(area(s), 5 * 5, 1e-6);
    // The top edge is the profile moved by the vector.
    LineClass moved(Pt3D(0, 0, 5), Pt3D(2, 0, 5));
    EXPECT_LT(farthestFrom(s, &moved), 1e-6);
    const long before = commands();
    // A vector of zero length has no direction, so the edit is refused before anything is
    // recorded.
    typeReturn(QBSweep2Pts, {"0", "0", "0", "0"}, 0);
    EXPECT_EQ(commands(), before) << "a zero vector changes nothing";
    EXPECT_DOUBLE_EQ(s->Block().R1, 5);
    // The fields are the vector and then the length. The typed length of 10 goes before the
    // vector's own 5: the direction (0, 0, 1) is kept, and the vector shown becomes (0, 0, 10).
    typeReturn(QBSweep2Pts, {"0", "0", "5", "10"}, 3);
    EXPECT_DOUBLE_EQ(s->Block().R1, 10);
    expectPoint(s->Block().axisX, Pt3D(0, 0, 1), "the unit vector");
    EXPECT_NEAR(area(s), 5 * 10, 1e-6);
    EXPECT_DOUBLE_EQ(gQBar->values[2], 10) << "the vector reloaded as (0, 0, 10)";
    // Just one more step than before both edits, so the refused zero vector left none.
    EXPECT_EQ(commands(), before + 1);
}

// --------------------------------------------------------------- path sweep

TEST_F(SurfaceCreateTest, StyleThreeWithEndConditionThreeFallsBackToOne)
{
    SurfaceCreateValues& v = SURFCREATE_Values();
    const struct {
        uint8_t style, term, after;
        bool reset;
    } cases[] = {{3, 3, 1, true}, {3, 2, 2, false}, {1, 3, 3, false}, {9, 0, 1, false}};
    // End condition 3 falls back to 1 only together with style 3; with style 1 it stays. In the
    // last case the end condition 0 is also put to 1, but the result is false, since that is a
    // value out of range and not the clash.
    for (const auto& c : cases) {
        v.gLastStyleSelect = c.style;
        v.gLastTermSelect = c.term;
        EXPECT_EQ(SURFCREATE_CheckSweepChoices(), c.reset);
        EXPECT_EQ(v.gLastTermSelect, c.after);
    }
}

TEST_F(SurfaceCreateTest, APathSweepLinksTheProfileThenThePath)
{
    CircleClass* profile = circle(Pt3D(0, 0, 0), 0.5);
    LineClass* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    ASurfClass* s = SURFCREATE_SweepPath(profile, path, 1, 1, nullptr, nullptr, nullptr, {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_SWEEP);
    EXPECT_EQ(parents(s, LINK_SWEEP_SURF), (std::vector<EntData*>{profile, path}));
    EXPECT_EQ(s->Block().S1, 1);
    EXPECT_EQ(s->Block().S2, 1);
    // A tube of radius 0.5 and length 4: 2 pi x 0.5 x 4, about 12.57.
    EXPECT_NEAR(area(s), 2 * M_PI * 0.5 * 4, 1e-4);
}

TEST_F(SurfaceCreateTest, ALineSweptAlongALineAtRightAnglesIsItsRectangle)
{
    LineClass* profile = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    ASurfClass* s = SURFCREATE_SweepPath(profile, path, 1, 1, nullptr, nullptr, nullptr, {});
    ASSERT_NE(s, nullptr);
    // The profile of 1 moved along the path of 4 gives a rectangle of area 4.
    EXPECT_NEAR(area(s), 4, 1e-6);
}

TEST_F(SurfaceCreateTest, AnOrientedPathSweepEntersItsOrientationPointAsADerivedOriginMarker)
{
    CircleClass* profile = circle(Pt3D(0, 0, 0), 0.5);
    LineClass* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    const Pt3D orientation(1, 0, 0);
    ASurfClass* s = SURFCREATE_SweepPath(profile, path, 0, 1, &orientation, nullptr, nullptr, {});
    ASSERT_NE(s, nullptr);
    // The marker has a link kind of its own, so it does not turn up among the profile and path of
    // the sweep.
    const std::vector<EntData*> marker = parents(s, LINK_ORIGIN_MARKER);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_TRUE(thelist->Contains(marker[0])) << "the point enters with its surface";
    EXPECT_EQ(marker[0]->m_flags.ownerKind, 1);
    EXPECT_EQ(marker[0]->m_flags.pen.GetArrowStart(), 12) << "drawn with the origin marker's symbol";
    expectPoint(marker[0]->GetPts(0), orientation, "at the orientation point");
    // The marker and the surface enter in the same command, so one undo can cover both.
    EXPECT_EQ(commands(), 1);
}

// ------------------------------------------------------------ two-rail sweep

TEST_F(SurfaceCreateTest, OptionHeldWhilePickingTheSecondRailKeepsTheHeight)
{
    SurfaceCreateValues& v = SURFCREATE_Values();
    // Stands for the moment at which the second rail is being asked for.
    v.RailPrompt = 2;
    optionState(500);
    // The callback sets the flag and the prompt from the key's state at each call. Pressing gives
    // 1 and one text, and letting go gives 0 and the other.
    SurfRail2Options(0);
    EXPECT_EQ(v.gKeepHeight, 1);
    EXPECT_EQ(instructions().back(), text(4690));
    optionState(0);
    SurfRail2Options(0);
    EXPECT_EQ(v.gKeepHeight, 0);
    EXPECT_EQ(instructions().back(), text(3384));
}

// ---------------------------------------------------------- through the pump

TEST_F(SurfaceCreateTest, TheRuledToolBuildsFromTwoPickedLines)
{
    LineClass* a = line(Pt3D(-4, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(-4, 3, 0), Pt3D(4, 3, 0));
    // The pick asks for two: the second click adds the second line.
    clickOn(Pt3D(1, 0, 0));
    clickOn(Pt3D(1, 3, 0));
    run(RuledSurfaceUIO);
    const std::vector<EntData*> made = surfaces(ASURF_RULED);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(parents(made[0], LINK_RULED_SURF), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(commands(), 1);
    // The lines picked for one surface must not count as picks for the next.
    EXPECT_EQ(gSelect->Count(), 0) << "each turn ends with nothing selected";
}

TEST_F(SurfaceCreateTest, TheTwoPointSweepKeepsCurvesSelectedBeforeItsPaletteWasUsed)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    // Item 5 keeps the curve that was selected beforehand, while items 0 and 3 drop it.
    const struct {
        short item;
        long kept;
    } cases[] = {{5, 1}, {0, 0}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        selectOnly({a});
        surfCreate_popup->SetCurOption(c.item, 0);
        // Starts at -1, a count that cannot occur, so a step that never ran would show as a
        // failure.
        long seen = -1;
        // The count is taken by a scripted step while the tool is running, after it has decided
        // what to do with the earlier selection.
        then([&] { seen = gSelect->Count(); });
        run(SURF_CreateUIO);
        EXPECT_EQ(seen, c.kept);
    }
}

TEST_F(SurfaceCreateTest, TheBranchedToolIsReachedThroughItsFactoryShortcut)
{
    // The shipped table's command makes item 9 of the creation palette
    // current, which has no picture to click.
    kb = new KBClass();
    KB_SetFactoryTableFile(KESTRO_SHIPPED_SHORTCUTS);
    KB_FactorySettings(1);
    char key = 0;
    // The command is looked up by its two names, and the key found then serves to call it, so the
    // table and the dispatch are tested together.
    ASSERT_EQ(KB_GetInfo(text(6388).c_str(), text(6389).c_str(), &key, nullptr), 1);
    EXPECT_EQ(key, KB_NameToChar("F9"));
    ASSERT_EQ(KB_SearchChr(key), 1);
    // Set to -1, so that the 9 below must come from the palette.
    short item = -1, sub = 0;
    surfCreate_popup->GetCurOption(&item, &sub);
    EXPECT_EQ(item, 9);
    run(SURF_CreateUIO);
    ASSERT_FALSE(instructions().empty());
    EXPECT_EQ(instructions().front(), text(4809)) << "the branched tool asks for the main chain";
    // The shortcuts and the table path are global, so they are taken back for the tests that
    // follow.
    KB_CleanUp();
    KB_SetFactoryTableFile(nullptr);
}

TEST_F(SurfaceCreateTest, ABranchedSurfaceLinksItsThreeSetsInOrder)
{
    // Two wide circles form the main chain up to z = 3, and one small circle for each branch
    // stands above them at x = -2 and x = 2.
    CircleClass* main0 = circle(Pt3D(0, 0, 0), 4);
    CircleClass* main1 = circle(Pt3D(0, 0, 3), 4);
    CircleClass* left = circle(Pt3D(-2, 0, 6), 1);
    CircleClass* right = circle(Pt3D(2, 0, 6), 1);
    ASurfClass* s = SURFCREATE_Branched({main0, main1}, {left}, {right}, {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_BRANCHED);
    EXPECT_EQ(parents(s, LINK_BRANCHED_SURF), (std::vector<EntData*>{main0, main1, left, right}));
    EXPECT_EQ(s->Block().S1, 2);
    EXPECT_EQ(s->Block().S2, 2);
    EXPECT_DOUBLE_EQ(s->Block().R1, 1);
    EXPECT_DOUBLE_EQ(s->Block().R2, 1);
    EXPECT_EQ(commands(), 1);
}

TEST_F(SurfaceCreateTest, ABranchedSurfaceThatCannotBeBuiltOpensNoCommand)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // One line serving as the main chain and as both branches spans no surface. The builder has to
    // find that out before it opens a command.
    EXPECT_EQ(SURFCREATE_Branched({a}, {a}, {a}, {}), nullptr);
    EXPECT_EQ(commands(), 0);
    EXPECT_TRUE(surfaces().empty());
}

TEST_F(SurfaceCreateTest, ANetLinksItsFirstDirectionThenItsCrossCurves)
{
    const std::vector<EntData*> first = {line(Pt3D(0, 0, 0), Pt3D(0, 4, 0)), line(Pt3D(4, 0, 0), Pt3D(4, 4, 0))};
    const std::vector<EntData*> cross = {line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), line(Pt3D(0, 4, 0), Pt3D(4, 4, 0))};
    ASurfClass* s = SURFCREATE_Net(first, cross, {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_NET);
    EXPECT_EQ(s->Block().S1, 2);
    EXPECT_EQ(s->Block().S2, 2);
    EXPECT_EQ(parents(s, LINK_SURFACE_NET), (std::vector<EntData*>{first[0], first[1], cross[0], cross[1]}));
    // The four lines are the sides of a flat square of 4 by 4.
    EXPECT_NEAR(area(s), 16, 1e-6);
    EXPECT_EQ(commands(), 1);
}

TEST_F(SurfaceCreateTest, ATwoRailSweepLinksBothRailsThenItsSections)
{
    SURFCREATE_Values().gKeepHeight = 1;
    LineClass* rail1 = line(Pt3D(0, 0, 0), Pt3D(0, 6, 0));
    LineClass* rail2 = line(Pt3D(3, 0, 0), Pt3D(3, 6, 0));
    // A half circle of radius 1.5 about x = 1.5 ends at x = 0 and x = 3, exactly on the starting
    // points of the two rails.
    CircleClass* section = arc(Pt3D(1.5, 0, 0), 1.5, 180);
    ASurfClass* s = SURFCREATE_Sweep2Rails(rail1, rail2, {section}, {});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_RAIL_SWEEP);
    EXPECT_EQ(parents(s, LINK_SWEEP_SURF), (std::vector<EntData*>{rail1, rail2, section}));
    EXPECT_EQ(s->Block().S1, 3);
    EXPECT_EQ(s->Block().S2, 1);
    EXPECT_EQ(commands(), 1);
}

// ------------------------------------------------------------ polygon tool

TEST_F(SurfaceCreateTest, TheRhoCurveSpansTheSpineAlongXElseZeroToTen)
{
    LineClass alongX(Pt3D(2, 1, 0), Pt3D(7, 1, 0));
    alongX.Regen();
    LineClass alongY(Pt3D(2, 1, 0), Pt3D(2, 6, 0));
    alongY.Regen();
    // The line along X gives its own range, 2 to 7. The line along Y keeps x = 2 throughout and so
    // has no range in X, and the curve gets 0 to 10 instead.
    const struct {
        CurveClass* spine;
        double x0, x1;
    } cases[] = {{&alongX, 2, 7}, {&alongY, 0, 10}};
    for (const auto& c : cases) {
        CurveClass* rho = MakeDefaultRho(c.spine, 0.707);
        ASSERT_NE(rho, nullptr);
        Pt3D p0, p1;
        ASSERT_NE(rho->CalcOnePoint(0, 0.0, &p0, nullptr), 0);
        ASSERT_NE(rho->CalcOnePoint(0, 1.0, &p1, nullptr), 0);
        EXPECT_NEAR(p0.x, c.x0, 1e-9);
        EXPECT_NEAR(p1.x, c.x1, 1e-9);
        // The height is a hundred times rho: 0.707 becomes 70.7.
        EXPECT_NEAR(p0.z, 70.7, 1e-9);
        EXPECT_EQ(rho->m_flags.ownerKind, 1);
        // The curve is not put into the document here, so the test has to free it.
        delete rho;
    }
}

TEST_F(SurfaceCreateTest, ThePolygonMethodChoosesItsVariantByItsFirstInstruction)
{
    // Methods 1 and 7 open with the same instruction, as do 0, 2 and 8, and 3 and 4. Methods 5 and
    // 6 each have one of their own.
    const struct {
        double method;
        unsigned first;
    } cases[] = {{1.0, 1422}, {0, 1412}, {2, 1412}, {8, 1412}, {3, 1417}, {4, 1417}, {5, 1424}, {6, 3372}, {7, 1422}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Emptied for each method, so that the first instruction belongs to this run. No clicks
        // are queued, as the first prompt is all that is compared.
        surftools_testing::promptLines().clear();
        PolySurfMethod = c.method;
        run([] { POLYSURF_uio(0); });
        ASSERT_FALSE(instructions().empty());
        EXPECT_EQ(instructions().front(), text(c.first));
    }
}

TEST_F(SurfaceCreateTest, ARhoSurfaceEntersWithItsRhoCurveInOneCommand)
{
    // The three lines that rhoCurveOfMethod puts into the document. The surface and its rho curve
    // make it five, and the undo has to bring it back to three.
    const size_t lines = 3;
    EntData* rho = rhoCurveOfMethod(1.0, ASURF_POLY_RHO);
    ASSERT_NE(rho, nullptr) << "a rho surface with its parents in order";
    EXPECT_EQ(rho->m_flags.ownerKind, 1) << "the rho curve is derived";
    EXPECT_EQ(entities().size(), lines + 2) << "the surface and its rho curve";
    EXPECT_EQ(commands(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), lines) << "the rho curve goes with the surface";
}

TEST_F(SurfaceCreateTest, ARhoSurfaceThatFailsLeavesNoRhoCurveBehind)
{
    // Both edge curves on one line: no surface spans them.
    line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    line(Pt3D(-5, 2, 0), Pt3D(5, 2, 0));
    // Counted after the lines are made, so a rho curve left over from the failed build would show
    // as one entity too many.
    const size_t before = entities().size();
    clickOn(Pt3D(1, 0, 0));
    clickOn(Pt3D(1, 2, 0));
    // The second line is clicked again, which makes it both edge curves.
    clickOn(Pt3D(1, 2, 0));
    run([] { POLYSURF_uio(0); });
    EXPECT_TRUE(surfaces().empty());
    EXPECT_EQ(entities().size(), before) << "no rho curve left in the document";
    EXPECT_EQ(commands(), 0);
}

TEST_F(SurfaceCreateTest, TheFlatVariantTakesTheRhoVariantsPicksAndRhoHalf)
{
    EntData* rho = rhoCurveOfMethod(7, ASURF_POLY_FLAT);
    ASSERT_NE(rho, nullptr) << "a flat surface with its parents in order";
    Pt3D start;
    ASSERT_NE(rho->CalcOnePoint(0, 0.0, &start, nullptr), 0);
    // Rho is stored as a height a hundred times as large, so 0.5 reads as 50.
    EXPECT_NEAR(start.z, 50, 1e-9) << "rho 0.5 as the rho curve's height";
    EXPECT_NEAR(start.x, -5, 1e-9) << "the spine runs along X";
}

TEST_F(SurfaceCreateTest, TheSectionsVariantMakesNothingWithoutAConicSection)
{
    line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    line(Pt3D(-5, 4, 0), Pt3D(5, 4, 0));
    line(Pt3D(0, -1, 0), Pt3D(0, 5, 0));
    // The first two clicks are at x = -3, away from the crossing line at x = 0. The third is at y
    // = 2, between the two long lines, so each click can mean only one of them.
    clickOn(Pt3D(-3, 0, 0));
    clickOn(Pt3D(-3, 4, 0));
    clickOn(Pt3D(0, 2, 0));
    PolySurfMethod = 0;
    // The third pick is a straight line and not a conic, so the tool has no section to build from
    // and opens no command.
    run([] { POLYSURF_uio(0); });
    EXPECT_TRUE(surfaces().empty());
    EXPECT_EQ(commands(), 0);
    // The three picks asked in order (the pick adds its own Shift hint).
    std::vector<std::string> asked;
    for (const std::string& t : instructions())
        if (t == text(1412) || t == text(1413) || t == text(1415)) asked.push_back(t);
    // An assertion, because the range below reaches three elements in and would run past the end
    // of a shorter list.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 3),
              (std::vector<std::string>{text(1412), text(1413), text(1415)}));
}

} // namespace
