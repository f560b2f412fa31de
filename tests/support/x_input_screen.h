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

// The title of a test's window: the base and a number of its own. xdotool
// finds windows by a pattern of their titles, and a window an earlier test
// of the same program closed may still be there for it to find ("#3#" is
// part of no other title).
inline std::string xInputTitle(const std::string& base)
{
    static int windows = 0;
    return base + " #" + std::to_string(++windows) + "#";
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
