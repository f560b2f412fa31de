// The four duplicate tools driven headless through their dialogs: where
// every copy lands and how it is turned, that the document holds exactly
// the visible copies, that one undo takes them all back, the axis choices
// with the work plane restored afterwards, a two-point axis pick ended by
// another tool, collinear sphere points and an abort in a large array.
#include "edit/duplicate_tools.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "edit/cylin_dup_dialog.h"
#include "base/last_tool_options.h"
#include "edit/duplicate_support.h"
#include "edit/linear_dup_dialog.h"
#include "edit/polar_dup_dialog.h"
#include "edit/spher_dup_dialog.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "host/events.h"

#include "duplicate_fixture.h"

namespace {

using namespace dup_testing;
using xform_testing::expectNear;
using xform_testing::kPi;

Pt3D turned(const Pt3D& p, const Pt3D& c, const Pt3D& axis, double degrees)
{
    Matrix4 m;
    MAT_RotateArbAxis(c, axis, degrees, &m);
    return p * m;
}

// One line serves as the source, off the model Z axis and not pointing at it, so that a turn
// changes both its place and its direction. A test scripts the dialog with answer(), runs a tool,
// compares the copies with expectLines() and calls again() before the next pattern.
class DuplicateToolsTest : public DuplicateTest {
protected:
    void SetUp() override
    {
        DuplicateTest::SetUp();
        // The axis choices are globals that outlive a test, so they are reset here and in
        // TearDown; one test's choice would otherwise steer the next test's tool.
        polarDuplicateType = linearArrayType = cylinDuplicateType = 0;
        line = add(new LineClass(start, end));
        select(line);
    }
    void TearDown() override
    {
        polarDuplicateType = linearArrayType = cylinDuplicateType = 0;
        DuplicateTest::TearDown();
    }
    // The lines after the source, in document order.
    std::vector<LineClass*> copies() const
    {
        std::vector<LineClass*> out;
        for (EntData* e : shown())
            if (e != line && e->m_flags.type == ENT_LINE) out.push_back(static_cast<LineClass*>(e));
        return out;
    }
    // The copies are exactly `want` (start and end points), in any order.
    void expectLines(const std::vector<std::pair<Pt3D, Pt3D>>& want, const char* what)
    {
        // Equal counts together with the used marks make the match one to one: two copies on the
        // same spot cannot both claim one expected line. Start and end are compared separately, so
        // a copy running the wrong way does not match.
        const auto got = copies();
        ASSERT_EQ(got.size(), want.size()) << what;
        EXPECT_EQ(rawCount() - rawBase, static_cast<long>(want.size())) << what << ": no hidden twin in the document";
        std::vector<bool> used(want.size(), false);
        for (LineClass* l : got) {
            bool found = false;
            for (size_t k = 0; k < want.size() && !found; ++k)
                if (!used[k] && (l->GetPts(0) - want[k].first).length() < 1e-9 &&
                    (l->GetPts(1) - want[k].second).length() < 1e-9)
                    used[k] = found = true;
            EXPECT_TRUE(found) << what << ": unexpected copy (" << l->GetPts(0).x << ", " << l->GetPts(0).y << ", "
                               << l->GetPts(0).z << ")";
        }
    }
    // Builds expected lines at the given angles, measured from the source, so callers leave out 0
    // where the source itself stands. The shift is added after the turn and is not turned with it.
    std::vector<std::pair<Pt3D, Pt3D>> turnedLines(const Pt3D& axis, const Pt3D& c, std::vector<double> degrees,
                                                   const Pt3D& shift = Pt3D(0, 0, 0)) const
    {
        std::vector<std::pair<Pt3D, Pt3D>> out;
        for (double a : degrees) out.push_back({turned(start, c, axis, a) + shift, turned(end, c, axis, a) + shift});
        return out;
    }

    // The last pattern undone, the source selected again, for the next.
    void again()
    {
        UNDO_UndoCmd(0);
        EXPECT_EQ(live().size(), 1u) << "undo takes every copy back";
        select(line);
        // Undone copies may remain in the document as deleted entities, which rawCount() counts,
        // so the base is taken anew.
        rawBase = rawCount();
    }

    const Pt3D start = Pt3D(5, 0, 0), end = Pt3D(5, 2, 0);
    LineClass* line = nullptr;
    long rawBase = 1;
};

// The angle is typed in the mode the dialog opens in, a total in these tests. The extra steps come
// before OK, which would otherwise end the dialog before they were played.
std::vector<Step> polarSteps(const char* copies, const char* angle, std::vector<Step> more = {})
{
    std::vector<Step> steps = {typeInto(qozPolarDupDlgC::kCopies, copies), typeInto(qozPolarDupDlgC::kAngle, angle)};
    for (auto& s : more) steps.push_back(s);
    steps.push_back(pressOK());
    return steps;
}

TEST_F(DuplicateToolsTest, PolarCopiesCloseAFullTurnOrEndAtAPartialTotal)
{
    // Four copies include the source, so three are expected. 360 closes the turn and is divided by
    // 4; 180 ends on the last copy and is divided by the 3 gaps.
    struct Case {
        const char* angle;
        std::vector<double> at;
    } const cases[] = {{"360", {90, 180, 270}}, {"180", {60, 120, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        answer(polarSteps("4", c.angle));
        expectToolUndoable("polar", [] { run(xform_polar); });
        expectLines(turnedLines(Pt3D(0, 0, 1), Pt3D(0, 0, 0), c.at), c.angle);
        EXPECT_EQ(topName(), ISTR_Text(980));
        again();
    }
}

TEST_F(DuplicateToolsTest, PolarCopiesCarriedAroundKeepTheirOrientation)
{
    // The reference point is the line's start, (5, 0, 0). That is why the start of each copy stays
    // 5 from the axis; with another reference point the start would be offset from the circle.
    answer(polarSteps("4", "360",
                      {choose(qozPolarDupDlgC::kTranslate), typeInto(qozPolarDupDlgC::kRefX, "5"),
                       typeInto(qozPolarDupDlgC::kRefY, "0"), typeInto(qozPolarDupDlgC::kRefZ, "0")}));
    run(xform_polar);
    const auto got = copies();
    ASSERT_EQ(got.size(), 3u);
    for (LineClass* l : got) {
        expectNear(l->GetPts(1) - l->GetPts(0), end - start, 1e-9, "a pure translation");
        EXPECT_NEAR(l->GetPts(0).length(), 5, 1e-9) << "the reference point is carried around the circle";
    }
}

TEST_F(DuplicateToolsTest, PolarRingsLieOneSpacingFurtherOutAndTheGridFillsTheRings)
{
    // The reference point at (1, 0, 0) gives the outward direction, +X, and the second ring is the
    // source moved 10 along it and then turned.
    answer(polarSteps("4", "360",
                      {typeInto(qozPolarDupDlgC::kRings, "2"), typeInto(qozPolarDupDlgC::kSpacing, "10"),
                       typeInto(qozPolarDupDlgC::kRefX, "1"), typeInto(qozPolarDupDlgC::kRefY, "0"),
                       typeInto(qozPolarDupDlgC::kRefZ, "0")}));
    run(xform_polar);
    auto want = turnedLines(Pt3D(0, 0, 1), Pt3D(0, 0, 0), {90, 180, 270});
    std::vector<std::pair<Pt3D, Pt3D>> ring1;
    // The second ring has a copy at 0 too, since the source takes that place in the first ring
    // only: 3 + 4 = 7 copies.
    for (double d : {0.0, 90.0, 180.0, 270.0})
        ring1.push_back({turned(start + Pt3D(10, 0, 0), Pt3D(), Pt3D(0, 0, 1), d),
                         turned(end + Pt3D(10, 0, 0), Pt3D(), Pt3D(0, 0, 1), d)});
    for (auto& p : ring1) want.push_back(p);
    expectLines(want, "two rings");

    again();
    answer(polarSteps("4", "360",
                      {typeInto(qozPolarDupDlgC::kRings, "3"), typeInto(qozPolarDupDlgC::kSpacing, "10"),
                       choose(qozPolarDupDlgC::kGrid), typeInto(qozPolarDupDlgC::kRefX, "5"),
                       typeInto(qozPolarDupDlgC::kRefY, "0"), typeInto(qozPolarDupDlgC::kRefZ, "0")}));
    run(xform_polar);
    // In the grid the typed count of 4 does not decide: the middle holds one copy and ring k holds
    // 6 x k, so three rings make 1 + 6 + 12 = 19. The middle is a new copy as well, because the
    // source does not take a place.
    EXPECT_EQ(copies().size(), 1u + 6u + 12u) << "1, 6 and 12 copies";
    EXPECT_EQ(line->m_flags.ownerKind, 1) << "the source is set aside";
    EXPECT_EQ(rawCount() - rawBase, 19);
}

TEST_F(DuplicateToolsTest, PolarAboutModelZRestoresATiltedWorkPlane)
{
    CPClass tilted(cp->m_flags.subType);
    tilted.CopyData(cp);
    // The normal leans 45 degrees from model Z, so a turn about the plane's own normal would give
    // other positions and fail the check. The second direction, n ^ X, is perpendicular to both.
    const Pt3D n = Pt3D(0, 1, 1).normal();
    tilted.cp_defconpln(Pt3D(1, 0, 0), n ^ Pt3D(1, 0, 0), n, Pt3D(0, 0, 0));
    CP_SetWorkPlane(&tilted, 1);
    polarDuplicateType = DUP_AxisTop;
    answer(polarSteps("4", "360"));
    run(xform_polar);
    expectLines(turnedLines(Pt3D(0, 0, 1), Pt3D(0, 0, 0), {90, 180, 270}), "about model Z");
    expectNear(cp->CurNormal(), n, 1e-12, "the tilted plane is current again");
}

TEST_F(DuplicateToolsTest, TwoPointAxisPickEndedByAnotherToolShowsNoDialog)
{
    const Pt3D before = cp->CurNormal();
    polarDuplicateType = DUP_AxisTwoPoints;
    cylinDuplicateType = DUP_AxisTwoPoints;
    // No steps are scripted, so a dialog that came up would be counted here and also reported as
    // unanswered in TearDown. Starting the second tool ends the pick of the first.
    answer({});
    run(xform_polar);
    run(xform_cyl_duplicate);
    EXPECT_EQ(dlgScript().dialogs, 0) << "no dialog";
    EXPECT_EQ(rawCount(), 1) << "nothing copied";
    expectNear(cp->CurNormal(), before, 1e-12, "the plane restored");
}

TEST_F(DuplicateToolsTest, CancelCreatesNothingAndRestoresThePlane)
{
    const Pt3D before = cp->CurNormal();
    cylinDuplicateType = 2;
    const long depth = undoList.UndoCount();
    answer({typeInto(qozCylinDupDlgC::kCopies, "6"), pressCancel()});
    run(xform_cyl_duplicate);
    EXPECT_EQ(rawCount(), 1);
    EXPECT_EQ(undoList.UndoCount(), depth);
    expectNear(cp->CurNormal(), before, 1e-12, "the plane restored");
}

TEST_F(DuplicateToolsTest, LinearArraysStepTheColumnsAndRows)
{
    using L = qozLinearDupDlgC;
    // The source fills one place, so 5 x 3 gives 14 copies. A total of 10 over 5 per row is 10 / 4
    // = 2.5 a step, because the last copy lies at the total. A negative spacing puts the rows on
    // the other side of the source.
    struct Case {
        const char *perRow, *rows, *colX, *spacing;
        bool colTotal;
        size_t copies;
        double colStep, rowStep;
    } const cases[] = {
        {"5", "3", "2", "2", false, 14, 2, 2},
        {"5", "1", "10", "2", true, 4, 2.5, 0},
        {"2", "2", "3", "-4", false, 3, 3, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perRow) + " x " + c.rows);
        answer({typeInto(L::kPerRow, c.perRow), typeInto(L::kRows, c.rows), typeInto(L::kColX, c.colX),
                typeInto(L::kColY, "0"), typeInto(L::kColZ, "0"), choose(c.colTotal ? L::kColAsTotal : L::kColAsStep),
                choose(L::kRowAsStep), typeInto(L::kRowSpacing, c.spacing), pressOK()});
        expectToolUndoable("linear", [] { run(xform_larray); });
        const auto got = copies();
        ASSERT_EQ(got.size(), c.copies);
        EXPECT_EQ(rawCount() - rawBase, static_cast<long>(c.copies));
        double maxX = 0, minY = 0, maxY = 0;
        for (LineClass* l : got) {
            const Pt3D d = l->GetPts(0) - start;
            const double col = d.x / c.colStep;
            EXPECT_NEAR(col, std::round(col), 1e-9) << "on a column";
            // A single row has a step of 0 in the table, which cannot be divided by.
            if (c.rowStep != 0) {
                EXPECT_NEAR(d.y / c.rowStep, std::round(d.y / c.rowStep), 1e-9) << "on a row";
            }
            maxX = std::fmax(maxX, d.x);
            minY = std::fmin(minY, d.y);
            maxY = std::fmax(maxY, d.y);
        }
        if (c.colTotal) {
            EXPECT_NEAR(maxX, 10, 1e-9) << "the last copy at the total";
        }
        if (c.rowStep < 0) {
            EXPECT_NEAR(minY, c.rowStep, 1e-9) << "the rows on the other side";
            EXPECT_NEAR(maxY, 0, 1e-9);
        }
        again();
    }
}

TEST_F(DuplicateToolsTest, CylindricalRingsTurnStepAndStagger)
{
    using C = qozCylinDupDlgC;
    answer({typeInto(C::kCopies, "6"), typeInto(C::kAngle, "360"), pressOK()});
    run(xform_cyl_duplicate);
    expectLines(turnedLines(Pt3D(0, 0, 1), Pt3D(), {60, 120, 180, 240, 300}), "6 copies");
    again();
    answer({typeInto(C::kCopies, "4"), typeInto(C::kAngle, "90"), pressOK()});
    run(xform_cyl_duplicate);
    expectLines(turnedLines(Pt3D(0, 0, 1), Pt3D(), {30, 60, 90}), "90 as total");
    again();

    answer({typeInto(C::kCopies, "4"), typeInto(C::kAngle, "360"), typeInto(C::kRings, "3"),
            typeInto(C::kSpacing, "10"), typeInto(C::kTurnAngle, "15"), pressOK()});
    expectToolUndoable("helical", [] { run(xform_cyl_duplicate); });
    std::vector<std::pair<Pt3D, Pt3D>> want;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            if (i == 0 && j == 0) continue;
            const Pt3D up(0, 0, 10.0 * j);
            // Ring j is raised by 10 x j and turned by a further 15 x j, so its place 1 lies at 90
            // in ring 0, 105 in ring 1 and 120 in ring 2.
            want.push_back({turned(start, Pt3D(), Pt3D(0, 0, 1), i * 90 + 15 * j) + up,
                            turned(end, Pt3D(), Pt3D(0, 0, 1), i * 90 + 15 * j) + up});
        }
    expectLines(want, "11 copies");
    again();

    answer({typeInto(C::kCopies, "4"), typeInto(C::kAngle, "360"), typeInto(C::kRings, "3"),
            typeInto(C::kSpacing, "10"), choose(C::kHexagon), pressOK()});
    run(xform_cyl_duplicate);
    want.clear();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            if (i == 0 && j == 0) continue;
            // The hexagon choice shifts the middle ring by half a step, 90 / 2 = 45, and ring 2
            // lines up with ring 0 again.
            const double a = i * 90 + (j == 1 ? 45 : 0);
            const Pt3D up(0, 0, 10.0 * j);
            want.push_back({turned(start, Pt3D(), Pt3D(0, 0, 1), a) + up, turned(end, Pt3D(), Pt3D(0, 0, 1), a) + up});
        }
    expectLines(want, "hexagon");
}

TEST_F(DuplicateToolsTest, CylindricalAxisChoiceTwoTurnsAboutModelX)
{
    cylinDuplicateType = 2;
    answer({typeInto(qozCylinDupDlgC::kCopies, "4"), typeInto(qozCylinDupDlgC::kAngle, "360"), pressOK()});
    run(xform_cyl_duplicate);
    // The source starts on the X axis at (5, 0, 0), so the copies share that start and differ in
    // their end, which swings around the axis at a radius of 2.
    expectLines(turnedLines(Pt3D(1, 0, 0), Pt3D(), {90, 180, 270}), "about X");
    expectNear(cp->CurNormal(), Pt3D(0, 0, 1), 1e-12, "the plane restored");
}

// The nine coordinates put the centre at the origin, the pole on Z and the meridian on X, three
// points not on one line, as OK demands. With points false the dialog keeps the ones it opens
// with.
std::vector<Step> sphereSteps(const char* ver, const char* horizontal, bool points = true)
{
    using S = qozSpherDupDlgC;
    std::vector<Step> steps;
    if (points) {
        for (auto [id, v] : std::vector<std::pair<unsigned, const char*>>{{S::kCentreX, "0"}, {S::kCentreY, "0"},
                 {S::kCentreZ, "0"}, {S::kRefX, "0"}, {S::kRefY, "0"}, {S::kRefZ, "1"}, {S::kMerX, "1"},
                 {S::kMerY, "0"}, {S::kMerZ, "0"}})
            steps.push_back(typeInto(id, v));
    }
    steps.push_back(typeInto(S::kVerCopies, ver));
    // The mode is chosen before the angle is typed, so a conversion by the radio cannot alter the
    // 45.
    steps.push_back(choose(S::kVerAsStep));
    steps.push_back(typeInto(S::kVerAngle, "45"));
    steps.push_back(typeInto(S::kHorCopies, horizontal));
    steps.push_back(choose(S::kHorAsTotal));
    steps.push_back(typeInto(S::kHorAngle, "360"));
    steps.push_back(pressOK());
    return steps;
}

TEST_F(DuplicateToolsTest, SphericalCopiesRunAlongTheMeridianAndAroundThePole)
{
    answer(sphereSteps("2", "4"));
    expectToolUndoable("spherical", [] { run(xform_sphere); });
    std::vector<std::pair<Pt3D, Pt3D>> want;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) {
            if (i == 0 && k == 0) continue;
            // First along the meridian, a turn about Y, which is perpendicular to both pole and
            // meridian; then around the pole. The order matters: a pole turn applied first would
            // move the line out of the meridian plane before the tilt.
            auto place = [&](const Pt3D& p) {
                return turned(turned(p, Pt3D(), Pt3D(0, 1, 0), 45.0 * i), Pt3D(), Pt3D(0, 0, 1), 90.0 * k);
            };
            want.push_back({place(start), place(end)});
        }
    expectLines(want, "7 copies");
    again();
    answer(sphereSteps("2", "1"));
    run(xform_sphere);
    expectLines({{turned(start, Pt3D(), Pt3D(0, 1, 0), 45), turned(end, Pt3D(), Pt3D(0, 1, 0), 45)}},
                "H = 1: the vertical copy only");
}

TEST_F(DuplicateToolsTest, SphericalFirstUsePointsOnOneLineKeepTheDialogOpen)
{
    const long depth = undoList.UndoCount();
    auto steps = sphereSteps("2", "4", false);
    bool stillUp = false;
    // These steps follow the OK that ends sphereSteps(). The message box is closed without using a
    // step, so this one runs if the dialog is still up; Cancel then ends it, as a dialog left
    // without steps fails the test.
    steps.push_back([&](qozDialog&) { stillUp = true; });
    steps.push_back(pressCancel());
    answer(steps);
    run(xform_sphere);
    ASSERT_EQ(dlgScript().boxTexts.size(), 1u);
    EXPECT_EQ(dlgScript().boxTexts[0], ISTR_Text(5602));
    EXPECT_EQ(dlgScript().boxTitles[0], "Error");
    EXPECT_TRUE(stillUp) << "the dialog stays open with its values";
    EXPECT_EQ(rawCount(), 1) << "nothing copied";
    EXPECT_EQ(undoList.UndoCount(), depth) << "no undo command";
}

TEST_F(DuplicateToolsTest, AnAbortDuringALargeArrayLeavesTheDocumentAsItWas)
{
    for (int i = 1; i < 10; ++i) select(add(new LineClass(start + Pt3D(0, 0, i), end + Pt3D(0, 0, i))));
    Update_gXFormQList();
    ASSERT_EQ(gXFormQList.Count(), 10);
    const auto before = snapshot();
    const long depth = undoList.UndoCount();
    LinearParams p;
    // Of 100 x 100 places one is the source's own, so ten lines would make 9,999 x 10 = 99,990
    // copies if nothing stopped the run.
    p.perRow = p.rows = 100;
    p.columnStep = p.rowStep = 1;
    // The Escape key waits in the queue while the copies are made.
    host::EventRecord escape = record(host::kKeyDown, 0, 0, 27);
    screen.events().post(escape);
    // The command is opened and closed by hand around the direct call. The check at the end lets
    // an aborted command remain in the undo list or not, but allows no more than that one.
    undoList.InitList("array", 1);
    const short result = DUP_CopyToPlaces(gXFormQList, DUP_LinearPlaces(p), 0);
    undoList.CloseList();
    EXPECT_EQ(result, XFORM_Failed);
    EXPECT_EQ(result, 0);
    expectSame(snapshot(), before, "aborted");
    EXPECT_EQ(live().size(), 10u) << "no copy left behind";
    EXPECT_LE(undoList.UndoCount(), depth + 1);
}

// Many copies are asked for first: 100 x 100 places of one line make 9,999
// copies without a question; 100 x 101 make 10,099, and the question tells
// that count. A no makes nothing and records no command; a yes makes them
// all as one command.
TEST_F(DuplicateToolsTest, ALargeArrayIsMadeOnlyAfterTheUserSaysYes)
{
    using L = qozLinearDupDlgC;
    struct Asked {
        std::vector<std::string> questions;
        bool answer = false;
    };
    // Static because the hook is a lambda without captures and could not reach an ordinary local.
    // A static keeps its contents, so it is emptied here and again for each case.
    static Asked asked;
    asked = Asked{};
    ENT_Hooks().confirm = [](const char* text, const char*) {
        asked.questions.push_back(text);
        return asked.answer;
    };
    struct Case {
        const char* rows;
        bool answer;
        size_t questions, copies;
    } const cases[] = {{"100", false, 0, 9999}, {"101", false, 1, 0}, {"101", true, 1, 10099}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + (c.answer ? " yes" : " no"));
        asked = Asked{};
        asked.answer = c.answer;
        const long depth = undoList.UndoCount();
        answer({typeInto(L::kPerRow, "100"), typeInto(L::kRows, c.rows), typeInto(L::kColX, "1"),
                typeInto(L::kColY, "0"), typeInto(L::kColZ, "0"), choose(L::kColAsStep), choose(L::kRowAsStep),
                typeInto(L::kRowSpacing, "1"), pressOK()});
        run(xform_larray);
        ASSERT_EQ(asked.questions.size(), c.questions);
        if (c.questions != 0) {
            EXPECT_NE(asked.questions[0].find("10099"), std::string::npos) << asked.questions[0];
        }
        EXPECT_EQ(copies().size(), c.copies);
        EXPECT_EQ(rawCount() - rawBase, static_cast<long>(c.copies)) << "nothing left behind";
        EXPECT_EQ(undoList.UndoCount(), depth + (c.copies != 0 ? 1 : 0));
        // After a no there is no command of this case to undo, and an undo would reach back past
        // it, so the line is just selected again.
        if (c.copies != 0) {
            again();
        } else {
            select(line);
        }
    }
}

// The axis choices come back from the last tool options, each kept within
// its menu's six items: out of range, the current work plane.
TEST_F(DuplicateToolsTest, StoredAxisChoicesComeBackWithinTheirMenus)
{
    const std::string path = ::testing::TempDir() + "duplicate_last_options.ini";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before it is read below. Binary mode keeps the line ends as they are given.
    std::ofstream(path, std::ios::binary)
        << "[Last Tools Options]\r\npolarDuplicateType=9\r\nlinearArrayType=-2\r\ncylinDuplicateType=4\r\n";
    STORE_InitLast(path);
    DUP_InstallOptions();
    // The store outlives the test as well, so its bindings are released and the defaults put back.
    // The three variables keep what they were given: 9 and -2 lie outside the menu and fall back,
    // 4 lies within and stays.
    STORE_UnbindAll();
    STORE_InitDefault();
    std::remove(path.c_str());
    EXPECT_EQ(polarDuplicateType, DUP_AxisCurrentPlane);
    EXPECT_EQ(linearArrayType, DUP_AxisCurrentPlane);
    EXPECT_EQ(cylinDuplicateType, DUP_AxisSide);
}

} // namespace
