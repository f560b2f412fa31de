#include "host/screen.h"

#include <gtest/gtest.h>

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
    std::string path;
};

TEST_F(SdlScreenTest, OpensAndRemembersItsSize)
{
    {
        Screen screen;
        ScreenOptions options;
        options.width = 640;
        options.height = 480;
        options.geometryFile = path;
        ASSERT_TRUE(screen.open(options));
        EXPECT_EQ(screen.bounds(), (Rect{0, 0, 640, 480}));
        EXPECT_GE(screen.displayCount(), 1);
        EXPECT_GT(screen.pixelDepth(), 0);
        EXPECT_GT(screen.dotsPerInch(), 0);
        EXPECT_TRUE(screen.present());
        const uint16_t image[16] = {0x8000, 0xC000, 0xE000, 0xF000}, mask[16] = {0x8000, 0xC000, 0xE000, 0xF000};
        screen.setCursor(image, mask, {40, -3}); // the offscreen driver has no cursors: only no harm
        screen.setArrowCursor();
        EXPECT_FALSE(screen.setCursor(nullptr, mask, {0, 0}));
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

TEST_F(SdlScreenTest, DamagedGeometryFileFallsBackToTheDefaultSize)
{
    {
        std::ofstream out(path);
        out << "10 10 -5 99999999\n";
    }
    Screen screen;
    ScreenOptions options;
    options.geometryFile = path;
    ASSERT_TRUE(screen.open(options));
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 1440, 900}));
}

} // namespace
} // namespace host
