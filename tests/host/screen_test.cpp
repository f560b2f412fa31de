#include "host/screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace host {
namespace {

// Opens a real SDL window (the offscreen driver when there is no display).
class SdlScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        path = testing::TempDir() + "screen_geometry_" + std::to_string(getpid());
        std::remove(path.c_str());
    }
    void TearDown() override { std::remove(path.c_str()); }
    // Options of the given size (0 for the default) that keep the geometry
    // in this test's file.
    ScreenOptions sized(int width, int height) const
    {
        ScreenOptions options;
        if (width > 0) options.width = width;
        if (height > 0) options.height = height;
        options.geometryFile = path;
        return options;
    }
    std::string path;
};

// Drawing asks for the resolution once per entity: after the first answer
// the display is not asked again, so a display that cannot tell (the
// offscreen one) leaves no fresh error behind, and the answer stays put.
TEST_F(SdlScreenTest, TheResolutionIsAskedOfTheDisplayOnce)
{
    Screen screen;
    ASSERT_TRUE(screen.open(sized(320, 200)));
    const double first = screen.dotsPerInch();
    EXPECT_GT(first, 0);
    SDL_ClearError();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(screen.dotsPerInch(), first);
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST_F(SdlScreenTest, OpensAndRemembersItsSize)
{
    {
        Screen screen;
        ASSERT_TRUE(screen.open(sized(640, 480)));
        EXPECT_EQ(screen.bounds(), (Rect{0, 0, 640, 480}));
        EXPECT_GE(screen.displayCount(), 1);
        EXPECT_GT(screen.pixelDepth(), 0);
        EXPECT_GT(screen.dotsPerInch(), 0);
        EXPECT_TRUE(screen.present());
        CursorPicture corner;
        for (int row = 0; row < 4; ++row)
            corner.image[row] = corner.mask[row] = uint16_t(0xF000u << (3 - row));
        corner.hotSpot = {40, -3};
        screen.registerCursor(7, corner);
        // The offscreen driver has no pointer: only no harm, and the screen
        // still tells what it shows.
        EXPECT_TRUE(screen.showCursor(7));
        EXPECT_EQ(screen.shownCursor(), 7);
        EXPECT_FALSE(screen.sdlShowsCursor());
        screen.setArrowCursor();
        EXPECT_EQ(screen.shownCursor(), -1);
        EXPECT_FALSE(screen.showCursor(8)) << "never registered";
        EXPECT_EQ(screen.shownCursor(), -1);
        screen.beep();
    }
    std::ifstream in(path);
    int l, t, w, h;
    ASSERT_TRUE(in >> l >> t >> w >> h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    Screen again;
    ScreenOptions defaults;
    defaults.geometryFile = path;
    ASSERT_TRUE(again.open(defaults));
    EXPECT_EQ(again.bounds(), (Rect{0, 0, 640, 480}));
}

// The composed screen is the window's own surface where their pixels are
// laid out alike: what the screen tells it shows is what the window holds,
// before and after the window is resized, and after it is closed.
TEST_F(SdlScreenTest, TheComposedScreenIsWhatTheWindowShowsThroughAResize)
{
    Screen screen;
    ASSERT_TRUE(screen.open(sized(320, 200)));
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // Read only after a present: the screen takes up a surface SDL replaced.
    auto shown = [&](int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return row[x] & 0xFFFFFFu;
    };
    auto sameEverywhere = [&](int width, int height) {
        int differ = 0;
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7) differ += shown(x, y) != (screen.pixel(x, y) & 0xFFFFFFu);
        return differ;
    };
    screen.present();
    EXPECT_EQ(sameEverywhere(320, 200), 0);
    EXPECT_NE(screen.pixel(5, 100), 0xFFFFFFu) << "the desktop, not a blank image";

    SDL_SetWindowSize(window, 400, 260);
    screen.events().pump();
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 400, 260}));
    screen.present();
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_EQ(s->w, 400);
    EXPECT_EQ(sameEverywhere(400, 260), 0);
    const uint32_t desktop = screen.pixel(390, 250);
    EXPECT_EQ(desktop & 0xFFFFFFu, screen.pixel(5, 100) & 0xFFFFFFu) << "the new part composed too";

    screen.close();
    EXPECT_EQ(screen.pixel(390, 250), desktop) << "the picture kept when the window goes";
}

TEST_F(SdlScreenTest, DamagedGeometryFileFallsBackToTheDefaultSize)
{
    {
        std::ofstream out(path);
        out << "10 10 -5 99999999\n";
    }
    Screen screen;
    ASSERT_TRUE(screen.open(sized(0, 0)));
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 1440, 900}));
}

// A place kept from an earlier run comes back onto the display.
TEST(WindowPlaceTest, AKeptPlaceIsBroughtWhollyOntoTheDisplay)
{
    const WindowPlace display{0, 0, 1440, 900};
    const struct {
        const char* name;
        WindowPlace kept, expected;
    } cases[] = {
        {"on the display: kept", {100, 50, 800, 600}, {100, 50, 800, 600}},
        {"above and left of it", {-208, -66, 1440, 900}, {0, 0, 1440, 900}},
        {"past its right and bottom", {1000, 700, 800, 600}, {640, 300, 800, 600}},
        {"larger than the display", {-50, 20, 2560, 1600}, {0, 0, 1440, 900}},
        {"on a second display to the right", {1600, 10, 800, 600}, {640, 10, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitOnDisplay(c.kept, display), c.expected);
    }
    EXPECT_EQ(FitOnDisplay({5, 5, 300, 300}, {0, 0, 0, 0}), (WindowPlace{5, 5, 300, 300})) << "no display known";
    EXPECT_EQ(FitOnDisplay({-10, 900, 400, 300}, {1440, 0, 1920, 1080}), (WindowPlace{1440, 780, 400, 300}));
}

} // namespace
} // namespace host
