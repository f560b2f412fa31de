// The rotate tool driven headless: three clicks, a centre with a chosen
// axis and a typed angle, typed angles that replace the last rotation only
// while it is the last command, copies, coincident points, cancelled axis
// points and a stored axis item out of range.
#include "edit/rotate_tool.h"

#include <cstdio>
#include <fstream>

#include "base/last_tool_options.h"

#include "transform_tools_fixture.h"

namespace {

using xform_testing::angleAboutZ;
using xform_testing::expectNear;
using xform_testing::turnedAboutZ;

// The tool reads its settings from globals, so SetUp gives them the same values before each test.
// A test that needs others, such as another axis item, overwrites them before it calls run.
class RotateToolTest : public xform_testing::XFormToolTest {
protected:
    void SetUp() override
    {
        XFormToolTest::SetUp();
        xopt = XFORM_ItemRotate;
        LastRotateOption = 1;
        gRotateAxis = 1;
        gRotateAngle = 45;
        gOriginPt = Pt3D(0, 0, 0);
        gNormal = Pt3D(0, 0, 1);
        line = add(new LineClass(start, end));
        select(line);
    }
    void TearDown() override
    {
        xopt = 0;
        XFormToolTest::TearDown();
    }

    // Three clicks: the centre at C, `from` and `to` given as pixel steps
    // from it; whatever `after` does while the tool waits again.
    void threeClicks(short fromX, short fromY, short toX, short toY, std::function<void()> after = nullptr)
    {
        // The clicks and the step after them are lined up first and played once run starts the
        // tool, so their order here is the order in which the tool meets them.
        clickPixel(C);
        clickPixel(C, fromX, fromY);
        clickPixel(C, toX, toY);
        if (after) then(after);
        run(xform_rotate);
    }
    // The expected ends come from the constants start and end, not from where the line is now, so
    // degrees is the whole turn since SetUp. A 45 replaced by a 90 is checked as 90; a 90 added to
    // the 45 would show up as 135.
    void expectLineTurned(double degrees, const Pt3D& centre, const char* what)
    {
        expectNear(line->GetPts(0), turnedAboutZ(start, centre, degrees), 1e-9, std::string(what) + ", start");
        expectNear(line->GetPts(1), turnedAboutZ(end, centre, degrees), 1e-9, std::string(what) + ", end");
    }

    // A click lands on a pixel, so tests that turn the line measure from clicked(C) and not from C
    // itself. For an expected turn of 0 the centre makes no difference.
    const Pt3D C = Pt3D(100, 100, 0);
    const Pt3D start = Pt3D(0, 0, 0), end = Pt3D(10, 0, 0);
    LineClass* line = nullptr;
};

TEST_F(RotateToolTest, ThreeClicksTurnTheQueueByTheirAngleAboutTheWorkPlaneNormal)
{
    const Pt3D c = clicked(C);
    // Pixel rows count downwards, so the step (0, -50) lies above the centre and the turn from
    // right to up is a positive quarter.
    const double want = angleAboutZ(clickedBeside(C, 50, 0) - c, clickedBeside(C, 0, -50) - c);
    ASSERT_NEAR(want, 90, 1e-9) << "a click to the right, then one above";
    double shown = 0;
    expectToolUndoable("three clicks", [&] { threeClicks(50, 0, 0, -50, [&] { shown = barValue(0); }); });
    expectLineTurned(90, c, "turned by 90");
    EXPECT_NEAR(shown, 90, 1e-9) << "the bar shows the angle";
    EXPECT_EQ(topName(), ISTR_Text(988));
}

TEST_F(RotateToolTest, ThreeCollinearPointsTurnAboutTheWorkPlaneNormal)
{
    const Pt3D c = clicked(C);
    // The two points lie on opposite sides of the centre, so the three points span no plane that
    // could give a normal, yet the angle is a plain 180.
    expectToolUndoable("collinear", [&] { threeClicks(50, 0, -50, 0); });
    expectLineTurned(180, c, "half round through the centre");
}

TEST_F(RotateToolTest, CoincidentPointsRaiseTheAlertAndTurnNothing)
{
    threeClicks(0, 0, 40, 0);
    ASSERT_EQ(edit_testing::notesShown().size(), 1u);
    EXPECT_EQ(edit_testing::notesShown()[0], ISTR_Text(2042));
    expectLineTurned(0, C, "unturned");
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(RotateToolTest, AnAngleTypedAfterARotationReplacesItInOneStep)
{
    LastRotateOption = 0;
    const Pt3D c = clicked(C);
    // With option 0 one click is enough: the line turns by gRotateAngle, 45. The typed fields are
    // the centre's x, y and z, then the angle.
    expectToolUndoable("typed 90", [&] {
        clickPixel(C);
        then([&] { type(QBRotateOnePt, {number(c.x), number(c.y), number(c.z), "90"}); });
        run(xform_rotate);
    });
    expectLineTurned(90, c, "90 from the start");
}

TEST_F(RotateToolTest, AnAngleTypedAfterAnotherCommandReplacesNothing)
{
    LastRotateOption = 0;
    auto* other = add(new LineClass(Pt3D(0, 50, 0), Pt3D(5, 50, 0)));
    const Pt3D c = clicked(C);
    clickPixel(C);
    then([&] {
        // A separate undo step is opened and closed here, so the rotation is no longer the last
        // command when the angle is typed. The points are recorded before Modify changes them.
        undo->InitList("menu command", 1);
        other->Undo(UNDO_PTS, 0);
        other->Modify(2, edit_testing::translation(0, 1, 0), nullptr);
        undo->CloseList();
        type(QBRotateOnePt, {number(c.x), number(c.y), number(c.z), "90"});
    });
    run(xform_rotate);
    expectLineTurned(45, c, "the first rotation stays");
    EXPECT_NEAR(other->GetPts(0).y, 51, 1e-9) << "the menu command is intact";
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(RotateToolTest, AnAngleThatDoesNotParseIsRefusedNotReadAsZero)
{
    LastRotateOption = 0;
    const Pt3D c = clicked(C);
    clickPixel(C);
    then([&] { type(QBRotateOnePt, {number(c.x), number(c.y), number(c.z), "ninety"}); });
    run(xform_rotate);
    EXPECT_EQ(gRotateAngle, 45) << "the angle is kept";
    expectLineTurned(45, c, "the rotation stays");
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(RotateToolTest, WithOptionHeldATypedAngleReplacesTheCopy)
{
    const Pt3D c = clicked(C);
    expectToolUndoable("copy replaced", [&] {
        // Option is released before the angle is typed, so the replacement has to be a copy
        // because the command it replaces made one. The clicks give a copy at 90 and the typed 30
        // takes its place: two entities, not three.
        hold(host::kModOption);
        clickPixel(C);
        clickPixel(C, 50, 0);
        clickPixel(C, 0, -50);
        hold(0);
        then([] { type(QBRotate3Pt, {"30"}); });
        run(xform_rotate);
    });
    const auto ents = live();
    ASSERT_EQ(ents.size(), 2u) << "the source and one copy";
    expectLineTurned(0, c, "the source stays");
    expectNear(ents[1]->GetPts(0), turnedAboutZ(start, c, 30), 1e-9, "the copy at 30");
    expectNear(ents[1]->GetPts(1), turnedAboutZ(end, c, 30), 1e-9, "the copy at 30");
}

TEST_F(RotateToolTest, CancelledAxisPointsTurnNothing)
{
    LastRotateOption = 0;
    // Axis item 5 needs two more points after the centre. The script ends after one of them, so
    // the axis stays incomplete.
    gRotateAxis = 5;
    clickPixel(C);
    clickPixel(C, 30, 0);
    run(xform_rotate);
    expectLineTurned(0, C, "unturned");
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(RotateToolTest, TwoAxisPointsGiveTheAxis)
{
    LastRotateOption = 0;
    gRotateAxis = 5;
    gRotateAngle = 90;
    // The first axis point falls on the centre and the second to its right, so the axis runs along
    // x through c. The line lies about 100 away from it in y, and a quarter turn carries its end
    // about 100 out of the plane.
    const Pt3D c = clicked(C), a = clicked(C), b = clickedBeside(C, 40, 0);
    expectToolUndoable("two axis points", [&] {
        clickPixel(C);
        clickPixel(C);
        clickPixel(C, 40, 0);
        run(xform_rotate);
    });
    Matrix4 want;
    ASSERT_NE(MAT_RotateArbAxis(c, b - a, 90, &want), 0);
    expectNear(line->GetPts(1), end * want, 1e-9, "about the line through the axis points");
    EXPECT_GT(std::fabs(line->GetPts(1).z), 1) << "out of the plane";
}

TEST_F(RotateToolTest, AStoredAxisItemOutOfRangeTurnsAboutTheWorkPlaneNormal)
{
    // The last tool options read back with an axis item no menu has.
    const std::string path = ::testing::TempDir() + "rotate_last_options.ini";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before STORE_InitLast reads it.
    std::ofstream(path, std::ios::binary) << "[Last Tools Options]\r\nLastRotateOption=0\r\ngRotateAxis=9\r\n";
    // The names are bound before the read, so that the values land in these globals, and unbound
    // straight after it.
    ASSERT_TRUE(STORE_Bind("LastRotateOption", &LastRotateOption));
    ASSERT_TRUE(STORE_Bind("gRotateAxis", &gRotateAxis));
    STORE_InitLast(path);
    STORE_UnbindAll();
    ASSERT_EQ(gRotateAxis, 9);
    ASSERT_EQ(LastRotateOption, 0);
    gRotateAngle = 90;
    const Pt3D c = clicked(C);
    expectToolUndoable("axis 9", [&] {
        clickPixel(C);
        run(xform_rotate);
    });
    EXPECT_EQ(gRotateAxis, 1) << "the work-plane normal's item";
    expectLineTurned(90, c, "about the normal");
    std::remove(path.c_str());
}

TEST_F(RotateToolTest, ARotationNeverAsksTheLargeMoveQuestion)
{
    // The reference follows the counter through the run. A question would be answered with no and
    // leave the line unturned, so both checks below guard the rule.
    const int& asked = declineLargeMoves();
    const Pt3D c = clicked(C);
    threeClicks(50, 0, 0, -50);
    EXPECT_EQ(asked, 0);
    expectLineTurned(90, c, "turned far away");
}

} // namespace
