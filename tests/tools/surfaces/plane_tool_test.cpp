// The plane tool driven through the input pump: planes along a world axis
// through clicked points and moved by typed coordinates, planes through
// three points, planes along a picked curve, and the method drop-down.
#include <cmath>
#include <string>
#include <vector>

#include "commands/prompt.h"
#include "surface_tools_fixture.h"
#include "tools/surfaces/plane_tool.h"
#include "ui/input_dialogs.h"

namespace {

using surftools_testing::dialogWatch;
using surftools_testing::SurfaceToolsTest;

// Queues clicks, moves and deferred actions, runs SURFUIO_uio, and compares the planes it leaves
// with positions computed from the same screen points. The method is set beforehand in
// SURF_ToolValues() or changed mid-run through the prompt line. Typed coordinates go to
// planestation_QBCreate, which moves the plane being edited or, without one, places a new plane.
// Undo counts show which actions form a single command.
class PlaneToolTest : public SurfaceToolsTest {
protected:
    void SetUp() override
    {
        SurfaceToolsTest::SetUp();
        // The prompt line is a global that chooseInDropDown writes to, so it must exist before the
        // tool runs. This fixture owns it and deletes it in TearDown.
        Prompt = new PromptMenuClass;
    }
    void TearDown() override
    {
        QBAR_Hilite(static_cast<short>(0));
        delete Prompt;
        Prompt = nullptr;
        SurfaceToolsTest::TearDown();
    }
    void method(short m) { SURF_ToolValues().gPlaneOption = m; }
    // The normal is compared with its sign, so a plane facing the opposite way fails. The zero dot
    // product shows that the x axis lies in the plane.
    static void expectNormal(const SurfClass* p, const Pt3D& n, const char* what)
    {
        expectPoint(p->Plane().planeNormal, n, what);
        // The in-plane axes are unit and square to it.
        EXPECT_NEAR(p->Plane().planeXAxis.length(), 1, 1e-9) << what;
        EXPECT_NEAR(std::fabs(p->Plane().planeXAxis.x * n.x + p->Plane().planeXAxis.y * n.y +
                              p->Plane().planeXAxis.z * n.z),
                    0, 1e-9)
            << what;
        expectPoint(p->Plane().homeNormal, n, what);
    }
    // A choice in the prompt line's drop-down while the tool waits.
    void chooseInDropDown(short value)
    {
        // The action runs later, from the input queue, so it captures the value by copy; the
        // helper's parameter is gone by then.
        then([value] {
            Prompt->Set(0, value, nullptr);
            NewOption = 2; // raised by a prompt-line option
        });
    }
    LineClass* addLine(const Pt3D& a, const Pt3D& b)
    {
        auto* line = new LineClass(a, b);
        doc.entities->Insert(line);
        line->Regen();
        return line;
    }
};

TEST_F(PlaneToolTest, AxisMethodPlacesAPlaneThroughEachClickAndTypingMovesTheLastInOneStep)
{
    method(3);
    click(200, 200, 20);
    move(200, 200, 20);
    click(320, 260, 20);
    move(320, 260, 20);
    long commandsBefore = 0;
    // Deferred actions run in queue order after the clicks, so this count is taken when both
    // planes exist and nothing has been typed yet.
    then([&] { commandsBefore = undoList.UndoCount(); });
    then([] { linetool_testing::LineToolBase::typeReturn(planestation_QBCreate, {"0", "0", "5"}, 2); });
    const long start = undoList.UndoCount();
    run(SURFUIO_uio);
    const std::vector<SurfClass*> made = planes();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(commandsBefore, start + 2) << "one command a plane";
    expectNormal(made[0], Pt3D(0, 0, 1), "first");
    expectNormal(made[1], Pt3D(0, 0, 1), "second");
    expectPoint(made[0]->GetPts(0), planePointAt(200, 200), "first through its click");
    // Typing replaces all three coordinates, not only the height, so the plane leaves its clicked
    // x and y as well.
    expectPoint(made[1]->GetPts(0), Pt3D(0, 0, 5), "the last moved to height 5");
    EXPECT_EQ(undoList.UndoCount(), start + 3) << "the move is one command";
    undoList.PerformUndo(0);
    expectPoint(planes()[1]->GetPts(0), planePointAt(320, 260), "undone: back at its click");
    EXPECT_EQ(planes().size(), 2u);
}

TEST_F(PlaneToolTest, TypedCoordinatesWithoutAnEditedPlanePlaceANewOne)
{
    // With no tool running and no plane being edited, the normal of the new plane comes from this
    // shared value.
    SURF_ToolValues().gNorm = Pt3D(1, 0, 0);
    const long start = undoList.UndoCount();
    typeReturn(planestation_QBCreate, {"1", "2", "3"}, 0);
    ASSERT_EQ(planes().size(), 1u);
    expectNormal(planes()[0], Pt3D(1, 0, 0), "typed");
    expectPoint(planes()[0]->GetPts(0), Pt3D(1, 2, 3), "typed");
    EXPECT_EQ(undoList.UndoCount(), start + 1);
    typeReturn(planestation_QBCreate, {"1", "x", "3"}, 0);
    EXPECT_EQ(planes().size(), 1u) << "a field that is no number places nothing";
}

TEST_F(PlaneToolTest, ThreePointPlanesTakeTheirNormalAndLocationByMethod)
{
    // With method4 the normal is p0 - p1 and the plane passes through p2: (0, 0, 1) - (0, 0, 0),
    // placed at (3, 4, 0). Otherwise it is (p0 - p1) x (p2 - p1), placed at p0. In the last case
    // (0, 0, 2) x (0, 3, 0) is (-6, 0, 0), which becomes (-1, 0, 0) at unit length.
    const struct {
        bool method4;
        Pt3D p[3];
        Pt3D normal, location;
    } cases[] = {
        {true, {Pt3D(0, 0, 1), Pt3D(0, 0, 0), Pt3D(3, 4, 0)}, Pt3D(0, 0, 1), Pt3D(3, 4, 0)},
        {false, {Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)}, Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
        {false, {Pt3D(0, 0, 2), Pt3D(0, 0, 0), Pt3D(0, 3, 0)}, Pt3D(-1, 0, 0), Pt3D(0, 0, 2)},
    };
    for (const auto& c : cases) {
        Pt3D n, at;
        ASSERT_TRUE(SURF_PlaneThroughPoints(c.method4, c.p, &n, &at));
        expectPoint(n, c.normal, "normal");
        expectPoint(at, c.location, "location");
    }
    // The two edges here are (-1, 0, 0) and (1, 0, 0); their cross product is zero, so there is no
    // direction for a normal.
    const Pt3D collinear[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    Pt3D n, at;
    EXPECT_FALSE(SURF_PlaneThroughPoints(false, collinear, &n, &at)) << "three points on a line give no plane";
}

TEST_F(PlaneToolTest, MethodFourAndAValueOutsideTheMenuUseTheirOwnRulesOnClickedPoints)
{
    // Method 4: the normal from the first two clicks, through the third;
    // 5 and any value the menu does not hold: the plane of the three
    // clicks, through the first.
    const short values[] = {4, 5, 9, 0};
    const std::pair<short, short> clicks[3] = {{200, 200}, {300, 200}, {300, 300}};
    for (const short value : values) {
        SCOPED_TRACE(value);
        // Document and undo list are emptied for each value, so exactly one plane is expected
        // every time.
        doc.entities->FreeList(1);
        undoList.Clear();
        method(value);
        for (const auto& [x, y] : clicks) {
            click(x, y, 20);
            move(x, y, 20);
        }
        run(SURFUIO_uio);
        ASSERT_EQ(planes().size(), 1u);
        const Pt3D p0 = planePointAt(200, 200), p1 = planePointAt(300, 200), p2 = planePointAt(300, 300);
        // The order of the operands decides which way the normal faces; it is the same rule as in
        // the three-point test above.
        Pt3D expected = value == 4 ? p0 - p1 : (p0 - p1) ^ (p2 - p1);
        expected.normalize();
        expectNormal(planes()[0], expected, "normal");
        expectPoint(planes()[0]->GetPts(0), value == 4 ? p2 : p0, "location");
    }
}

TEST_F(PlaneToolTest, AnotherMethodChosenWhileOneWaitsSwitchesWithoutLeavingTheTool)
{
    method(3);
    click(200, 200, 20);
    move(200, 200, 20);
    // Queued after the first plane's click, so the change arrives while method 3 waits for another
    // point. The next click must then give a normal along x instead of z.
    chooseInDropDown(1);
    move(210, 210, 20);
    click(260, 220, 20);
    move(260, 220, 20);
    run(SURFUIO_uio);
    const std::vector<SurfClass*> made = planes();
    ASSERT_EQ(made.size(), 2u) << "the tool went on with the new method";
    expectNormal(made[0], Pt3D(0, 0, 1), "method 3");
    expectNormal(made[1], Pt3D(1, 0, 0), "method 1");
    EXPECT_EQ(SURF_ToolValues().gPlaneOption, 1);
}

TEST_F(PlaneToolTest, PlanesAlongACurveAreEvenlySpacedPerpendicularAndUndoneTogether)
{
    const struct {
        // The line is 8 long. A count of 5 leaves four gaps of 8 / 4 = 2 and includes both ends; a
        // count of 1 has no gap and uses the start alone. Counts of 0 and 2000 place nothing.
        const char* count;
        std::vector<double> stations;
    } cases[] = {{"5", {0, 2, 4, 6, 8}}, {"1", {0}}, {"0", {}}, {"2000", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        doc.entities->FreeList(1);
        undoList.Clear();
        const Pt3D from = planePointAt(150, 250);
        Pt3D dir = planePointAt(400, 250) - from;
        dir.normalize();
        const Pt3D to = from + dir * 8;
        addLine(from, to);
        // The watch is shared between cases, so it is reset for its count to cover this case's
        // dialog alone.
        dialogWatch() = surftools_testing::DialogWatch{};
        dialogWatch().onDialog = [&](qozDialog& d) {
            typeInto(d, qozInputStrDlgC::kEditId, c.count);
            push(d, SYS_OID_OK);
        };
        method(6);
        // The pick is 3 along the line, which is no station in any case, so the planes must be
        // spaced from the line's start and not from the click.
        const auto [x, y] = at(from + dir * 3);
        click(x, y, 20);
        for (int i = 0; i < 6; ++i) move(x, y, 5);
        run(SURFUIO_uio);
        EXPECT_EQ(dialogWatch().count, 1) << "the count asked once";
        const std::vector<SurfClass*> made = planes();
        ASSERT_EQ(made.size(), c.stations.size());
        for (size_t k = 0; k < made.size(); ++k) {
            expectNormal(made[k], dir, "perpendicular to the line");
            expectPoint(made[k]->GetPts(0), from + dir * c.stations[k], "station");
        }
        // Without planes there must be no empty command on the undo list, and nothing is left to
        // undo.
        if (made.empty()) {
            EXPECT_EQ(undoList.UndoCount(), 0) << "nothing made, no command";
            continue;
        }
        EXPECT_EQ(undoList.UndoCount(), 1) << "one command for the curve";
        undoList.PerformUndo(0);
        EXPECT_TRUE(planes().empty()) << "undone together";
    }
}

} // namespace
