// The trackball's window: made with the trackball as input window 12 and
// given back with it; what it draws in each mode, only while shown; the
// name strip's menu of views; the other windows hidden around a spin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/standard_views.h"
#include "display/trackball.h"
#include "platform/draw_hooks.h"
#include "program_windows_fixture.h"

using namespace program_windows;

namespace {

// Filled by the hooks set in SetUp: picture ids in drawing order, button rectangles with their
// style, and the modes passed to popupDisplay.
std::vector<short> gViews4Pictures;
std::vector<std::vector<short>> gViews4Buttons;
std::vector<short> gViews4Popups;

class Views4TrackballTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        gViews4Pictures.clear();
        gViews4Buttons.clear();
        gViews4Popups.clear();
        // Recording the id and returning null lets a test check which pictures are asked for, and
        // in what order, without needing any picture data.
        PLATFORM_DrawHooks().pictureResource = [](short id) -> PictureData* {
            gViews4Pictures.push_back(id);
            return nullptr;
        };
        WINDOW_Hooks().drawPopupButton = [](short l, short t, short r, short b, short style) {
            gViews4Buttons.push_back({l, t, r, b, style});
        };
        WINDOW_Hooks().popupDisplay = [](short, short, short, short mode) { gViews4Popups.push_back(mode); };
        viewlist = doc.views.get();
        thelist = doc.entities.get();
        curview = curDrawView = doc.view.get();
        curview->MakeView(3, 0);
        curview->data.SetName("Top");
        // Made last, when the hooks, the lists and the current view named "Top" are all in place
        // for it.
        ball = new qozTrackBall;
    }
    void TearDown() override
    {
        // The ball goes before the view pointers are cleared and the base fixture is taken down. A
        // test that deletes it itself must set the pointer to null, which makes this delete do
        // nothing.
        delete ball;
        ball = nullptr;
        PLATFORM_DrawHooks().pictureResource = nullptr;
        curview = curDrawView = nullptr;
        viewlist = nullptr;
        ProgramWindowsTest::TearDown();
    }
    // Owns the lists and the view that the globals point at. As a member it outlives TearDown, so
    // those pointers stay valid while the ball is being deleted.
    Document doc;
    qozTrackBall* ball = nullptr;
};

} // namespace

TEST_F(Views4TrackballTest, ItsWindowIsInputWindowTwelveHiddenUntilShownAndGoesWithIt)
{
    ASSERT_GE(ball->windowId, 0);
    EXPECT_EQ(globals->FindSysWinId(12), ball->windowId);
    // Input windows are numbered from 1 but stored from 0, so window 12 has its shown flag at
    // index 11.
    EXPECT_EQ(globals->inputWinShown[11], 0);
    qozWindowClass* rec = nullptr;
    ASSERT_EQ(WINDOW_IdToClass(ball->windowId, &rec), 1);
    EXPECT_EQ(rec->Kind, kTrackballKind);
    // Copied because the ball's own field is gone after the delete, and the last check has to look
    // that window up by its old id.
    const short id = ball->windowId;
    delete ball;
    ball = nullptr;
    EXPECT_EQ(globals->FindSysWinId(12), -1);
    EXPECT_EQ(WINDOW_IdToClass(id, &rec), 0);
}

TEST_F(Views4TrackballTest, ItDrawsTheBallOrTheZonesAndTheNameStripOnlyWhileShown)
{
    ball->Update(0);
    EXPECT_TRUE(gViews4Pictures.empty()) << "hidden: nothing drawn";
    EXPECT_TRUE(gViews4Buttons.empty());
    globals->ShowInputWin(12, 1);
    ball->Update(0);
    EXPECT_EQ(gViews4Pictures, (std::vector<short>{287}));
    EXPECT_EQ(gViews4Buttons, (std::vector<std::vector<short>>{{0, 105, 100, 120, 2}}));
    gViews4Pictures.clear();
    ball->SetMode(TRACKBALL_MODE_VCR);
    ball->centreSwitch = 1;
    ball->pictureId = 6303;
    ball->Update(0);
    // The picture in pictureId comes first, then the centre button, 6309 with the switch set and
    // 6310 with it clear, then 307 and 308. The order is part of what is checked.
    EXPECT_EQ(gViews4Pictures, (std::vector<short>{6303, 6309, 307, 308}));
    gViews4Pictures.clear();
    ball->centreSwitch = 0;
    ball->Update(0);
    EXPECT_EQ(gViews4Pictures, (std::vector<short>{6303, 6310, 307, 308}));
}

TEST_F(Views4TrackballTest, TheNameStripOpensTheViewsWithTheCurrentOneCheckedAndSetsTheChosenOne)
{
    VIEW_AddNewView(Pt3D(0, -100, 0), Pt3D(), Pt3D(0, 0, 1), VIEW_KindUser, "Mine");
    // Makes the document's own view current again after the new one is added, so that "Top" is the
    // name to be checked in the menu.
    curview = curDrawView = doc.view.get();
    ShownMenu shown;
    // Menu items count from 1, so choosing item 10 picks expected[9], "Mine". The click at y = 110
    // below falls on the name strip, which is drawn from 105 to 120.
    scriptPopup(223, 10, &shown);
    ball->MouseDown(50, 110);
    const std::vector<std::string> expected = {ISTR_Text(5312), ISTR_Text(4013), ISTR_Text(566), ISTR_Text(565),
                                               ISTR_Text(4012), ISTR_Text(4014), ISTR_Text(2139), ISTR_Text(567),
                                               ISTR_Text(568),  "Mine",          "",              ISTR_Text(2113)};
    ASSERT_EQ(shown.texts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (!expected[i].empty()) {
            EXPECT_EQ(shown.texts[i], expected[i]) << i;
        }
    // "Top" is checked (the current view's name), nothing else.
    for (size_t i = 0; i < shown.checked.size(); ++i) EXPECT_EQ(shown.checked[i], shown.texts[i] == "Top") << i;
    EXPECT_STREQ(curview->data.name, "Mine");
}

TEST_F(Views4TrackballTest, WithTheCentreSetTheOtherWindowsAreHiddenWhileTheBallActs)
{
    ball->SetMode(TRACKBALL_MODE_VCR);
    ball->centreSwitch = 1;
    // The centre button: the toggle goes off; the windows were hidden for it
    // and are shown again.
    ball->MouseDown(50, 52);
    EXPECT_EQ(ball->centreSwitch, 0);
    // One hide with mode 7 and nothing for the show. The switch was 1 when the button went down;
    // for the second click at the same spot it is 0, and no hide is recorded.
    EXPECT_EQ(gViews4Popups, (std::vector<short>{7}));
    gViews4Popups.clear();
    ball->MouseDown(50, 52);
    EXPECT_TRUE(gViews4Popups.empty()) << "toggle clear: nothing hidden";
}
