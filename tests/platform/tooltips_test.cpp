/*
 * Shows tips through SYS_ToolTip and checks the text width, box, window and pixels that result,
 * then checks palette buttons drawn through an offscreen port. The fixture makes the tip world
 * before each test and disposes of it before the platform is torn down, so the tests can show and
 * hide tips freely in between.
 */
#include "platform/tooltips.h"

#include <string>

#include "host/fonts.h"
#include "platform/draw_hooks.h"
#include "platform_fixture.h"

namespace {

using kestro_test::PlatformTest;

class ToolTipsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        SYS_ToolTip(kTipMakeWorld, 0, 0, nullptr);
    }
    void TearDown() override
    {
        SYS_ToolTip(kTipDisposeWorld, 0, 0, nullptr);
        PlatformTest::TearDown();
    }
    // Measures with the font the tips are expected to use and rounds to the nearest pixel, so the
    // boxes follow the font at hand.
    static int width(const char* text) { return int(host::fonts().textWidth(host::kGenevaFontNumber, 10, 0, text) + 0.5); }
};

TEST_F(ToolTipsTest, ALineTipSitsBelowTheMouseInAYellowBoxAndHidingRestoresTheScreen)
{
    ASSERT_TRUE(openScreen());
    screen.present();
    uint32_t before = screen.pixel(30, 56);
    char text[] = "Line tool";
    EXPECT_EQ(SYS_ToolTip(kTipLine, 20, 30, text), 20);
    int w = width(text);
    EXPECT_EQ(platform::toolTipTextWidth(), w);
    // The box starts 16 pixels below the mouse, 30 + 16 = 46, is 10 wider than the text and 20
    // high for one line.
    EXPECT_EQ(platform::toolTipRect(), (host::Rect{20, 46, 20 + w + 10, 66}));
    EXPECT_TRUE(platform::toolTipUp());
    ASSERT_NE(platform::toolTipWindow(), nullptr);
    EXPECT_EQ(platform::toolTipWindow()->frameRect(), platform::toolTipRect());
    screen.present();
    EXPECT_EQ(screen.pixel(22, 48), 0xFFFF7Du) << "light yellow inside";
    SYS_ToolTip(kTipHide, 0, 0, nullptr);
    EXPECT_FALSE(platform::toolTipUp());
    screen.present();
    EXPECT_EQ(screen.pixel(30, 56), before);
    SYS_ToolTip(kTipHide, 0, 0, nullptr); // a second hide finds nothing up
    EXPECT_FALSE(platform::toolTipWindow()->visible());
}

TEST_F(ToolTipsTest, ANoteHasALineOfSixteenPixelsForEachPartBetweenSlashes)
{
    char text[] = "First/Second line is longer/Third";
    SYS_ToolTip(kTipNote, 100, 200, text);
    host::Rect r = platform::toolTipRect();
    EXPECT_EQ(r.top, 216);
    // Three lines of 16 plus 4 make 52, and 216 + 52 = 268. The longest line sets the width.
    EXPECT_EQ(r.bottom, 268);
    EXPECT_EQ(r.width(), width("Second line is longer") + 10);
    PLATFORM_Hooks().removeToolTip();
    EXPECT_FALSE(platform::toolTipUp());
}

TEST_F(ToolTipsTest, AnEmptyTipChangesNothing)
{
    char text[] = "Shown";
    SYS_ToolTip(kTipLine, 10, 10, text);
    host::Rect shown = platform::toolTipRect();
    char empty[] = "";
    // Neither an empty nor a null text moves or hides the tip already up.
    SYS_ToolTip(kTipLine, 300, 300, empty);
    SYS_ToolTip(kTipNote, 300, 300, nullptr);
    EXPECT_EQ(platform::toolTipRect(), shown);
    EXPECT_TRUE(platform::toolTipUp());
}

TEST_F(ToolTipsTest, AButtonIsDrawnOffScreenAndCopiedCutTo150Pixels)
{
    auto port = host::Port::create(400, 400);
    DRAW_SetCurrentPort(port.get());
    // Static because the hook below captures nothing.
    static host::Point size;
    PLATFORM_Hooks().drawPaletteButton = [](short, short, short w, short h, short) {
        size = {w, h};
        DRAW_CurrentPort()->paintRect({0, 0, w, h});
    };
    SYS_DrawButton(10, 10, 300, 40, 1);
    // The button is asked for as 300 by 40 less 10, that is 290 by 30, and the width is cut to
    // 150. The copy therefore covers x from 10 to 159.
    EXPECT_EQ(size, (host::Point{150, 30}));
    EXPECT_EQ(port->pixel(10, 10), 0u);
    EXPECT_EQ(port->pixel(159, 39), 0u);
    EXPECT_EQ(port->pixel(160, 20), 0xFFFFFFu) << "cut at 150 pixels";
    EXPECT_EQ(DRAW_CurrentPort(), port.get());
    DRAW_SetCurrentPort(nullptr);
}

} // namespace
