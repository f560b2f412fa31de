// Under a real X display: text through the screen's clipboard, and pictures
// handed between two clipboards through the X server's CLIPBOARD selection,
// as between two programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/picture_clipboard.h"
#include "host/screen.h"
#include "platform/clipboard.h"
#include "platform/screen_access.h"
#include "support/require.h"

namespace {

class ClipboardDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none, and a skip made in SetUp keeps GoogleTest from running
        // the test's body.
        if (!display || !*display)
            KESTRO_SKIP_UNLESS_REQUIRED("no DISPLAY");
    }
};

TEST_F(ClipboardDisplayTest, TextRoundTripsThroughTheScreensClipboard)
{
    // SDL takes its video driver from this variable when video starts, so it has to go before the
    // screen is opened; a headless driver named there would keep the test off the desktop's
    // clipboard.
    unsetenv("SDL_VIDEODRIVER");
    host::Screen screen;
    host::ScreenOptions options;
    options.width = 320;
    options.height = 240;
    ASSERT_TRUE(screen.open(options));
    platform::useScreen(&screen);
    // The two escapes are single bytes above 127, so the text is not valid UTF-8 as it stands, and
    // both readers must still hand back the same bytes.
    EXPECT_TRUE(SYS_PutTextScrap("45\xA1 \xD1 plan"));
    EXPECT_EQ(screen.clipboardText(), "45\xA1 \xD1 plan") << "on the desktop's clipboard, not only ours";
    EXPECT_EQ(SYS_GetTextScrap(), "45\xA1 \xD1 plan");
    // The screen is a local object, so the platform lets go of its pointer before the screen is
    // closed and destroyed.
    platform::useScreen(nullptr);
    screen.close();
}

TEST_F(ClipboardDisplayTest, PicturesPassBetweenProgramsThroughTheSelection)
{
    host::PictureClipboard ours(true), theirs(true);
    if (!ours.onX11() || !theirs.onX11())
        KESTRO_SKIP_UNLESS_REQUIRED("built without X11");
    std::vector<uint8_t> png(300000, 7), pdf = {'%', 'P', 'D', 'F', '-'};
    ASSERT_TRUE(ours.put({{"image/png", png}, {"application/pdf", pdf}}));

    EXPECT_TRUE(theirs.has("image/png"));
    EXPECT_TRUE(theirs.has("application/pdf"));
    EXPECT_FALSE(theirs.has("image/jpeg"));
    EXPECT_EQ(theirs.get("image/png", png.size()), png);
    EXPECT_EQ(theirs.get("application/pdf", 100), pdf);
    // The limit is one byte short: 299999 allowed for a picture of 300000 gives an empty answer,
    // not a cut picture.
    EXPECT_TRUE(theirs.get("image/png", png.size() - 1).empty()) << "larger than the caller allows";

    // The other program copies: ours gives up what it offered.
    ASSERT_TRUE(theirs.put({{"image/png", {1, 2, 3}}}));
    EXPECT_EQ(ours.get("image/png", 10), (std::vector<uint8_t>{1, 2, 3}));
    // A new offer replaces the whole earlier one, so the PDF is gone although only a PNG was put.
    EXPECT_FALSE(ours.has("application/pdf"));
    theirs.clear();
    EXPECT_FALSE(ours.has("image/png"));
}

// Forms offered before they are made are made at the other program's first
// request, once, and then answer every request.
TEST_F(ClipboardDisplayTest, DeferredPicturesAreMadeAtTheFirstRequestOfAnotherProgram)
{
    host::PictureClipboard ours(true), theirs(true);
    if (!ours.onX11() || !theirs.onX11())
        KESTRO_SKIP_UNLESS_REQUIRED("built without X11");
    int made = 0;
    // One call returns both forms, which is why the counter stays at 1 after two requests of
    // different types.
    ASSERT_TRUE(ours.putDeferred({"image/png", "application/pdf"}, [&made] {
        ++made;
        return std::vector<host::PictureClipboard::Form>{{"image/png", {4, 5, 6}}, {"application/pdf", {'%', 'P'}}};
    }));
    EXPECT_TRUE(theirs.has("image/png"));
    EXPECT_TRUE(theirs.has("application/pdf"));
    EXPECT_EQ(made, 0) << "the list of forms made them";
    EXPECT_EQ(theirs.get("image/png", 10), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_EQ(theirs.get("application/pdf", 10), (std::vector<uint8_t>{'%', 'P'}));
    EXPECT_EQ(made, 1);
    theirs.clear();
}

} // namespace
