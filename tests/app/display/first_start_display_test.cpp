// The program's first start on screens smaller than its own size: each
// screen is an X server of its own (Xvfb, started by the test at that size),
// the program starts there in a fresh home, and its window lies wholly on
// the screen, as large as the screen allows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/app_program.h"
#include "support/require.h"
#include "x_windows.h"

// After every other header: Xlib's macros would rename their words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef None
#undef Status

// The X server gets this environment unchanged; the program under test gets an edited one of its
// own.
extern char** environ;

namespace {

struct ScreenSize {
    int width, height;
};

// A process started with an argument vector, ended with SIGTERM (then
// SIGKILL) when the test lets it go.
class Process {
public:
    Process() = default;
    // The destructor signals and reaps pid, so two copies would both act on one process.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { stop(); }
    // The arguments come by value because argv points into these strings and needs them writable.
    // A name without a slash is looked up on PATH, and the caller still owns the actions.
    bool start(std::vector<std::string> args, char* const* envp, posix_spawn_file_actions_t* actions = nullptr)
    {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp) == 0;
    }
    void stop()
    {
        // Nothing was started, or it has been stopped already, so a second call is harmless. The
        // test also must not reach kill with 0 or -1, which would signal a whole group of
        // processes.
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        // Up to 100 waits of 50 ms give the process about 5 seconds to end; the loop leaves early
        // once waitpid has reaped it.
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Zero means still running. A child reaped in the loop above gives -1 here, so SIGKILL is
        // not sent to a pid that is gone.
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        pid = -1;
    }
    pid_t pid = -1;
};

// An X server of the given size on a display number it chooses itself;
// its name (":N"), or "" when it did not start.
std::string startServer(Process& server, ScreenSize size)
{
    int fds[2];
    if (::pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child closes only the reading end; it inherits the writing end under the same number,
    // which is what -displayfd is given.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
    // With -displayfd the server picks a free display and writes its number and a newline once it
    // is ready. -noreset keeps it from resetting when its last client disconnects.
    const bool started = server.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                       "-nolisten", "tcp", "-noreset"},
                                      environ, &actions);
    // The parent gives up its writing end too; otherwise a server that dies early would never show
    // as end of file, and the loop below would run to its deadline.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started && std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        // The short timeout brings the loop back to check the deadline while the server is silent.
        if (::poll(&wait, 1, 200) <= 0) continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    ::close(fds[0]);
    // Without the newline the number may be incomplete: "1" could be the start of "12".
    if (number.find('\n') == std::string::npos) return "";
    number.pop_back();
    return ":" + number;
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        // The last folder has no colon after it; min turns npos into the string's length. For
        // "/a::/b" the ranges are 0-2, 3-3 (empty, skipped) and 4-6, then start becomes 7 and the
        // loop ends.
        const size_t end = std::min(folders.find(':', start), folders.size());
        if (end > start && ::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

class FirstStartDisplayTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(FirstStartDisplayTest, TheWholeWindowLiesOnTheScreen)
{
    if (!onPath("Xvfb")) KESTRO_SKIP_UNLESS_REQUIRED("no Xvfb");
    const ScreenSize size = GetParam();
    // Declared before user and program, so it is destroyed after them: also when an assertion
    // leaves early, the program ends before its home and its server go.
    Process server;
    const std::string name = startServer(server, size);
    ASSERT_FALSE(name.empty()) << "the X server of " << size.width << " x " << size.height << " starts";
    Display* display = nullptr;
    for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt) {
        display = XOpenDisplay(name.c_str());
        if (display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(display, nullptr) << name;

    app_testing::AppUser user;
    std::vector<std::string> env = user.environment();
    // An inherited SDL_VIDEODRIVER could send the program to a driver other than X11, and no
    // window would appear on this server.
    for (auto it = env.begin(); it != env.end();)
        it = it->rfind("SDL_VIDEODRIVER=", 0) == 0 ? env.erase(it) : it + 1;
    env.push_back("DISPLAY=" + name);
    // These pointers lead into env's strings, so env must not change from here until the program
    // has started.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    Process program;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = user.file("program.out");
    // Only the first open truncates; the second appends, so it does not wipe the file. The text is
    // shown if no window appears.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_TRUE(program.start({KESTRO_PROGRAM}, envp.data(), &actions));
    posix_spawn_file_actions_destroy(&actions);

    Window window = 0;
    XWindowAttributes a{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Once found, the window is kept, and later rounds only wait for it to become viewable.
        // The last attributes read stay in a for the checks below.
        if (window == 0) window = app_display::findXWindow(display, DefaultRootWindow(display), "Kestro");
        if (window != 0 && XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(window, 0UL) << "the program's window shows\n" << app_testing::AppReadFile(out);
    ASSERT_EQ(a.map_state, IsViewable);
    int left = 0, top = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame; translating the window's origin gives its place on the screen itself.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    XCloseDisplay(display);
    program.stop();

    EXPECT_GE(left, 0) << "left edge";
    EXPECT_GE(top, 0) << "top edge";
    EXPECT_LE(left + a.width, size.width) << "right edge: " << left << " + " << a.width;
    EXPECT_LE(top + a.height, size.height) << "bottom edge: " << top << " + " << a.height;
    // As large as the screen lets it be: the screen's whole width or height.
    EXPECT_TRUE(a.width == size.width || a.height == size.height) << a.width << " x " << a.height;
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStartDisplayTest,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 1024}, ScreenSize{1366, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "1024x768" without spaces.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
