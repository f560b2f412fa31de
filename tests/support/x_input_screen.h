// The start of every test that sends real X input (xdotool) to a screen
// window: whether it can run here, and the window it opens.
#pragma once

#include <cstdlib>
#include <string>

#include "host/screen.h"
#include "support/run_program.h"

namespace kestro_test {

// Why such a test cannot run here (no display, or no xdotool to send the
// input); empty when it can.
inline std::string xInputMissing()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no DISPLAY";
    if (runProgram({"xdotool", "version"}) != 0)
        return "no xdotool";
    return {};
}

// A 640 x 480 window on the real display, titled so that xdotool finds it.
inline host::ScreenOptions xInputScreenOptions(const std::string& title)
{
    unsetenv("SDL_VIDEODRIVER");
    host::ScreenOptions options;
    options.width = 640;
    options.height = 480;
    options.title = title;
    return options;
}

}  // namespace kestro_test
