// The view tools driven through the input pump: the dynamic zoom, the page
// zoom by click with and without Option, the view-scale field, scripted
// trackball and arcball drags, and an arcball drag inside the line tool.
#include <cmath>
#include <string>

#include "display/render_options.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "input/input_hooks.h"
#include "tools/curves/curve_tool_fixture.h"
#include "tools/curves/line_tool.h"
#include "tools/views/arcball.h"
#include "tools/views/view_tools.h"
#include "tools/views/view_tools_install.h"

namespace {

class Views3ToolTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        RenderOptions = new RenderClass(false);
        VIEWTOOLS_InstallHooks();
        TrackBall = new qozTrackBall;
        // Turns about the model origin, so that the ball is where the test
        // puts it.
        TrackBall->originKind = TRACKBALL_ORIGIN_MODEL_PT;
        TrackBall->modelOrigin = Pt3D(500, 500, 0);
        view = curview;
        ASSERT_NE(view, nullptr);
        // A top view of the box (0, 0) to (1000, 1000).
        view->MakeView(Pt3D(500, 500, 1000), Pt3D(500, 500, 0), Pt3D(0, 1, 0));
        view->UpdateExtents(Pt3D(-500, -500, 0), Pt3D(500, 500, 0));
    }
    void TearDown() override
    {
        delete TrackBall;
        TrackBall = nullptr;
        delete RenderOptions;
        RenderOptions = nullptr;
        VIEW_Upcalls() = ViewUpcalls{};
        LineToolBase::TearDown();
    }
    double width() const { return curview->data.viewMax.x - curview->data.viewMin.x; }
    double height() const { return curview->data.viewMax.y - curview->data.viewMin.y; }
    // The angle between two directions.
    static double angle(const Pt3D& a, const Pt3D& b)
    {
        const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.length() * b.length());
        return std::acos(std::clamp(c, -1.0, 1.0));
    }
    std::pair<short, short> originOnWindow() const
    {
        short x = 0, y = 0;
        curview->ModToWin(TrackBall->modelOrigin, &x, &y);
        return {x, y};
    }
    ViewClass* view = nullptr;
};

TEST_F(Views3ToolTest, DynamicZoomStepsTwoAndAHalfPercentPerSidePerEvent)
{
    const double w0 = width(), h0 = height();
    press(250, 200);
    move(260, 200); // right: out
    move(300, 200); // far right: still one step
    move(300, 230); // vertical alone: nothing
    move(290, 230); // left: in
    release(290, 230);
    curview->Change(52);
    ASSERT_NE(curview, nullptr);
    EXPECT_NEAR(width(), w0 * 1.05 * 1.05 * 0.95, 1e-6 * w0);
    EXPECT_NEAR(height(), h0 * 1.05 * 1.05 * 0.95, 1e-6 * h0);
}

TEST_F(Views3ToolTest, APageZoomClickDoublesTheScaleAndWithOptionHalvesIt)
{
    const struct {
        bool option;
        double factor;
    } cases[] = {{false, 2.0}, {true, 0.5}};
    for (const auto& c : cases) {
        const double before = curview->GetScale();
        ASSERT_GT(before, 0);
        hold(c.option ? host::kModOption : 0);
        move(200, 150); // the button is up
        dragMarquee(200, 150, 201, 151); // a click
        hold(0);
        NewOption = 0;
        // Zoom in; Option pressed during the zoom turns it into zoom out.
        curview->Change(53);
        NewOption = 0;
        EXPECT_NEAR(curview->GetScale(), before * c.factor, before * 1e-6) << c.option;
        double vx, vy, vz;
        curview->WinToView(static_cast<short>((curview->data.sMinX + curview->data.sMaxX) / 2),
                           static_cast<short>((curview->data.sMinY + curview->data.sMaxY) / 2), &vx, &vy, &vz);
        script.clear();
    }
}

TEST_F(Views3ToolTest, TheViewScaleFieldTakesOnlyPositiveScales)
{
    const double before = curview->GetScale();
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"-2", false}, {"0", false}, {"1e-7", false}, {"abc", false}, {"nan", false}, {"2", true}};
    for (const auto& c : cases) {
        typeReturn(QBModifyViewScale, {c.typed}, 0);
        if (c.taken) {
            EXPECT_NEAR(curview->GetScale() / 100, 2.0, 1e-9) << c.typed;
        } else {
            EXPECT_NEAR(curview->GetScale(), before, before * 1e-12) << c.typed << " is refused";
        }
    }
}

TEST_F(Views3ToolTest, AnArcballDragRollsTheBallFiveTimesAsFarAsThePointer)
{
    const auto [ox, oy] = originOnWindow();
    const Pt3D eye = curview->data.eyePt - curview->data.refPt;
    // The ball's radius: 45 % of the view's width in pixels.
    const double radius = std::floor(0.45 * (curview->data.sMaxX - curview->data.sMinX));
    press(ox, oy);
    move(static_cast<short>(ox + 2), oy); // two pixels in x: no turn
    move(static_cast<short>(ox + 2), oy);
    release(static_cast<short>(ox + 2), oy);
    ARCBALL_uio(2);
    NewOption = 0;
    EXPECT_NEAR(angle(curview->data.eyePt - curview->data.refPt, eye), 0, 1e-12) << "a two-pixel step turns nothing";

    script.clear();
    press(ox, oy);
    move(static_cast<short>(ox + 10), oy);
    release(static_cast<short>(ox + 10), oy);
    ARCBALL_uio(2);
    NewOption = 0;
    // The pointer moved 10 pixels: the ball rolls by 50 from its centre.
    EXPECT_NEAR(angle(curview->data.eyePt - curview->data.refPt, eye), std::asin(50 / radius), 2e-3);
    EXPECT_EQ(std::string(curview->data.name), ISTR_Text(586)) << "free rotation acts on the dynamic view";
}

TEST_F(Views3ToolTest, ATrackballDragTurnsTheViewAsThePointerCrossesTheBall)
{
    const Pt3D eye = curview->data.eyePt - curview->data.refPt;
    press(50, 52);
    move(52, 52); // two pixels in x: no turn
    move(52, 52);
    move(62, 52); // from the last counted position, 12 pixels on a ball of radius 50
    release(62, 52);
    TrackBall->MouseDown(50, 52);
    NewOption = 0;
    EXPECT_NEAR(angle(curview->data.eyePt - curview->data.refPt, eye), std::asin(0.24), 1e-9);
}

TEST_F(Views3ToolTest, AnArcballDragInsideTheLineToolKeepsOptionCopyAndSnapping)
{
    // The line tool's first line, then an arcball drag while it waits for
    // the next first point, then Option-clicks that drop copies.
    SmartCursor->EnableSnaps(0, 0);
    short snapsAfter = -1;
    click(100, 100);
    click(200, 150);
    move(300, 300, 5);
    // The interrupted tool has its snapping switched off just then.
    const short snapsBefore = 0;
    script.back().before = [&] { SmartCursor->EnableSnaps(0, snapsBefore); };
    hold(host::kModControl | host::kModCommand);
    press(250, 250, 5);
    move(262, 250);
    move(274, 250);
    release(274, 250);
    hold(0);
    move(300, 300, 5);
    script.back().before = [&] { snapsAfter = SmartCursor->SnapsEnabled(0); };
    hold(host::kModOption);
    move(300, 300, 5);
    click(300, 300, 5);
    hold(0);
    move(330, 130, 5);
    const Pt3D eyeBefore = curview->data.eyePt;
    run(LINEUIO_rubber);
    EXPECT_NE(angle(curview->data.eyePt - curview->data.refPt, eyeBefore - curview->data.refPt), 0)
        << "the arcball turned the view";
    EXPECT_EQ(snapsAfter, snapsBefore) << "the line tool's snapping is given back, not switched on";
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 2u) << "the Option-click dropped a copy of the last line";
    const Pt3D d0 = got[0]->GetPts(1) - got[0]->GetPts(0), d1 = got[1]->GetPts(1) - got[1]->GetPts(0);
    expectPoint(d1, d0, "the copy is a translation");
}

} // namespace

namespace {

TEST_F(Views3ToolTest, OptionHeldWhenTheZoomOutStartsKeepsItZoomingOut)
{
    // The palette's zoom item saw Option held and chose zoom out; the same
    // press must not switch it back to zoom in.
    const double before = curview->GetScale();
    hold(host::kModOption);
    move(200, 150);
    short x = 0, y = 0, button = 0, window = -1;
    char key = 0;
    SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    ASSERT_GT(globals->keyState[GlobalClass::optionKeyState], 0);
    move(200, 150);
    dragMarquee(200, 150, 201, 151);
    hold(0);
    NewOption = 0;
    curview->Change(54);
    NewOption = 0;
    EXPECT_NEAR(curview->GetScale(), before * 0.5, before * 1e-6);
}

} // namespace
