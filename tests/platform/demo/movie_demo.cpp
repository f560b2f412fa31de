// Records a short movie of rendered frames (a grid, a ring and a bar that
// moves from frame to frame) and plays it in its window on a real screen,
// until the window is closed or the given seconds have passed.
//   movie_demo movie.mov [seconds]
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/events.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/movies.h"
#include "platform/screen_access.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kFrames = 40;
std::string gPath;

bool choose(std::string& path)
{
    path = gPath;
    return true;
}

std::vector<uint8_t> frame(int n)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            const bool grid = x % 40 == 0 || y % 40 == 0 || x == kWidth - 1 || y == kHeight - 1;
            const int dx = x - kWidth / 2, dy = y - kHeight / 2;
            const int d2 = dx * dx + dy * dy;
            const bool ring = d2 > 100 * 100 && d2 < 110 * 110;
            const bool bar = x >= n * 10 && x < n * 10 + 40 && y > kHeight - 60 && y < kHeight - 20;
            p[0] = ring ? 200 : bar ? 240 : grid ? 150 : 235;
            p[1] = ring ? 40 : bar ? 160 : grid ? 170 : 240;
            p[2] = ring ? 40 : bar ? 20 : grid ? 210 : 250;
        }
    return rgb;
}

void stop(int) { host::EventQueue::requestQuitFromSignal(); }

} // namespace

int main(int argc, char** argv)
{
    gPath = argc > 1 ? argv[1] : "/tmp/movie_demo.mov";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
    host::Screen screen;
    host::ScreenOptions options;
    options.width = 800;
    options.height = 600;
    if (!screen.open(options))
        return 1;
    platform::useScreen(&screen);
    SYS_InitUniverse(0);

    QTMOV_Hooks().chooseMovieFile = choose;
    std::string path;
    if (!QTMOV_BeginMovie(kWidth, kHeight, path, 10, 1))
        return 2;
    for (int n = 0; n < kFrames; ++n) {
        const std::vector<uint8_t> rgb = frame(n);
        const MovieImage image{kWidth, kHeight, 24, kWidth * 3, rgb.data()};
        QTMOV_AddMovieFrame(image, n, nullptr);
    }
    if (!QTMOV_EndMovie())
        return 3;
    if (seconds > 0) {
        std::signal(SIGALRM, stop);
        ::alarm(static_cast<unsigned>(seconds));
    }
    return QTMOV_PlayMovie(gPath) ? 0 : 4;
}
