// The whole program on the real X display of the test (Xvfb in the test
// script), worked as a user works it: started in a home of its own, its
// window found and photographed through the X server, another program's
// window made and given the focus, the pointer and keys sent by xdotool.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/app_program.h"
#include "support/require.h"
#include "support/run_program.h"
#include "support/x_input_screen.h"
#include "x_windows.h"

// After every other header: Xlib's macros would rename their words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef None
#undef Status

namespace app_display {

// A picture of a window: 32-bit pixels, row by row.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Shot&) const = default;
};

// Where two pictures differ: the count and the box around the pixels.
struct Difference {
    long count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string describe() const
    {
        return std::to_string(count) + " pixels differ within (" + std::to_string(left) + ", " + std::to_string(top) +
               ")-(" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
    }
};

// Pixels inside `ignore` (the status bar's free-memory box, which changes by
// itself) are not compared.
inline Difference compare(const Shot& a, const Shot& b, int ignoreLeft = 0, int ignoreTop = 0, int ignoreRight = 0,
                          int ignoreBottom = 0)
{
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.count = -1;
        return d;
    }
    d.left = a.width;
    d.top = a.height;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x >= ignoreLeft && x < ignoreRight && y >= ignoreTop && y < ignoreBottom) continue;
            const size_t i = size_t(y) * a.width + x;
            if (a.pixels[i] == b.pixels[i]) continue;
            ++d.count;
            d.left = std::min(d.left, x);
            d.top = std::min(d.top, y);
            d.right = std::max(d.right, x + 1);
            d.bottom = std::max(d.bottom, y + 1);
        }
    return d;
}

class ProgramScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = kestro_test::xInputMissing(); !missing.empty())
            KESTRO_SKIP_UNLESS_REQUIRED(missing);
        // The server may turn a connection away for a moment while the
        // previous test's program is still closing its own: a few tries.
        for (int attempt = 0; attempt < 20 && display == nullptr; ++attempt) {
            display = XOpenDisplay(nullptr);
            if (display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_NE(display, nullptr);
        start();
        ASSERT_NE(program, 0UL) << "the program's window shows";
        XWindowAttributes a{};
        XGetWindowAttributes(display, program, &a);
        width = a.width;
        height = a.height;
        // The pointer rests where it shows no hint, away from the origin.
        pointer(width * 3 / 4, height * 3 / 4);
        ASSERT_TRUE(settled(base)) << "the screen comes to rest after start-up";
    }

    void TearDown() override
    {
        if (other != 0) XDestroyWindow(display, other);
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
        if (display != nullptr) XCloseDisplay(display);
    }

    static int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

    // xdotool on the program's window, coordinates in its content.
    void pointer(int x, int y)
    {
        run({"xdotool", "mousemove", "--window", std::to_string(program), std::to_string(x), std::to_string(y)});
    }
    void button(bool down) { run({"xdotool", down ? "mousedown" : "mouseup", "1"}); }
    void key(const std::string& name) { run({"xdotool", "key", "--window", std::to_string(program), name}); }
    // A press at one point, moves in steps, and the release at another, as
    // a hand drags.
    void drag(int x0, int y0, int x1, int y1, int steps = 16)
    {
        pointer(x0, y0);
        pause(150);
        button(true);
        pause(150);
        for (int i = 1; i <= steps; ++i) {
            pointer(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            pause(30);
        }
        pause(150);
        button(false);
        pause(300);
    }
    void click(int x, int y)
    {
        pointer(x, y);
        pause(150);
        button(true);
        button(false);
        pause(300);
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    Shot shot()
    {
        Shot s;
        XImage* image = XGetImage(display, program, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr) return s;
        s.width = width;
        s.height = height;
        s.pixels.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) s.pixels[size_t(y) * width + x] = uint32_t(XGetPixel(image, x, y));
        XDestroyImage(image);
        return s;
    }

    // The screen once three pictures a fifth of a second apart agree.
    bool settled(Shot& out, int seconds = 20)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds * TestTimeScale());
        Shot last = shot();
        int same = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pause(200);
            Shot now = shot();
            same = now == last ? same + 1 : 0;
            last = std::move(now);
            if (same >= 2) {
                out = last;
                return true;
            }
        }
        return false;
    }

    // Another program's window over part of the screen, with the focus.
    void focusAnotherWindow()
    {
        if (other == 0) {
            other = XCreateSimpleWindow(display, DefaultRootWindow(display), 120, 120, 220, 160, 1, 0, 0x8080ff);
            XMapRaised(display, other);
            XSync(display, False);
            pause(200);
        }
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    void focusProgram()
    {
        XSetInputFocus(display, program, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    void closeAnotherWindow()
    {
        if (other == 0) return;
        XDestroyWindow(display, other);
        XSync(display, False);
        other = 0;
    }

    // The free-memory box at the left of the status bar's strip.
    Difference compareWithBase(const Shot& now) const { return compare(base, now, 0, height - 24, 90, height); }

    // The program's home, and what it is started with (set before SetUp).
    app_testing::AppUser user;
    std::vector<std::string> programArguments;

    Display* display = nullptr;
    Window program = 0;
    Window other = 0;
    int width = 0, height = 0;
    Shot base;

private:
    void start()
    {
        std::vector<std::string> env = user.environment();
        for (auto it = env.begin(); it != env.end();)
            it = it->rfind("SDL_VIDEODRIVER=", 0) == 0 ? env.erase(it) : it + 1;
        for (const char* name : {"DISPLAY", "XAUTHORITY"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = KESTRO_PROGRAM;
        std::vector<char*> argv{path.data()};
        for (std::string& a : programArguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = user.file("program.out");
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 * TestTimeScale());
        while (program == 0 && pid > 0 && std::chrono::steady_clock::now() < deadline) {
            program = findWindow(DefaultRootWindow(display), "Kestro");
            if (program == 0) pause(100);
        }
        if (program != 0) {
            XWindowAttributes a{};
            while (XGetWindowAttributes(display, program, &a) && a.map_state != IsViewable &&
                   std::chrono::steady_clock::now() < deadline)
                pause(50);
        }
    }

    Window findWindow(Window under, const char* name) { return findXWindow(display, under, name); }

    pid_t pid = -1;
};

} // namespace app_display
