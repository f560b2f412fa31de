// Runs the real program (or the tests' helper program) in a process of its
// own, headless, with HOME and the XDG folders in a fresh temporary folder,
// and reports how it ended and what it printed.
#pragma once

#include <algorithm>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace app_testing {

struct AppRun {
    int exitCode = -1; // -1 when it did not exit normally
    int signal = 0;    // the signal that ended it, 0 for none
    bool timedOut = false;
    std::string out;
    std::string err;
};

inline std::string AppReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A user of its own: the home, the XDG folders and the private temporary
// folder, all inside one temporary folder.
class AppUser {
public:
    AppUser()
    {
        std::filesystem::create_directories(home.file("run"));
        ::chmod(home.file("run").c_str(), 0700);
    }
    std::vector<std::string> environment() const
    {
        std::vector<std::string> env = {
            "HOME=" + home.path(),
            "XDG_DATA_HOME=" + home.file(".local/share"),
            "XDG_CONFIG_HOME=" + home.file(".config"),
            "XDG_CACHE_HOME=" + home.file(".cache"),
            "XDG_STATE_HOME=" + home.file(".local/state"),
            "XDG_RUNTIME_DIR=" + home.file("run"),
            "XDG_DATA_DIRS=" + home.file("share"),
            "XDG_CONFIG_DIRS=" + home.file("etc"),
            "SDL_VIDEODRIVER=offscreen",
            "SDL_AUDIODRIVER=dummy",
        };
        // A PATH of the test's own (one with stand-ins of programs) comes
        // in place of the inherited one.
        const bool ownPath = std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                                         [](const std::string& e) { return e.rfind("PATH=", 0) == 0; });
        if (const char* path = std::getenv("PATH"); path != nullptr && !ownPath)
            env.push_back(std::string("PATH=") + path);
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        // The sanitizers' settings of the test run (where their reports go)
        // and the stretch of its time limits reach the program too.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "KESTRO_TEST_TIME_SCALE"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        return env;
    }
    // More variables for the program ("NAME=value").
    std::vector<std::string> extraEnvironment;
    // The program's private temporary folder (where its logs go).
    std::string tempFolder() const { return home.file("run/kestro/"); }
    std::string file(const std::string& name) const { return home.file(name); }

    testing_support::TempDir home;
};

// The program's log of the run, as the user's temporary folder holds it.
inline std::string AppLogOf(const AppUser& user) { return AppReadFile(user.file(".local/share/kestro/temp/AppLog.log")); }

// Starts `program` with the arguments in the user's environment, its output
// and errors going to the two files; its process id, or -1.
inline pid_t AppSpawnProgram(const std::string& program, const std::vector<std::string>& args, const AppUser& user,
                             const std::string& outPath, const std::string& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argStore = {program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = user.environment();
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Runs `program` with the arguments; kills it after `seconds` (times the
// time scale). With `termAfterMs` it is sent SIGTERM that long after it
// started.
inline AppRun AppRunProgram(const std::string& program, const std::vector<std::string>& args, const AppUser& user,
                            int seconds = 60, int termAfterMs = -1)
{
    AppRun run;
    seconds *= TestTimeScale();
    const std::string outPath = user.file("program.out"), errPath = user.file("program.err");
    const pid_t pid = AppSpawnProgram(program, args, user, outPath, errPath);
    if (pid <= 0) return run;
    int status = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(seconds);
    bool termSent = false;
    for (;;) {
        if (termAfterMs >= 0 && !termSent && std::chrono::steady_clock::now() > started + std::chrono::milliseconds(termAfterMs)) {
            ::kill(pid, SIGTERM);
            termSent = true;
        }
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = AppReadFile(outPath);
    run.err = AppReadFile(errPath);
    return run;
}

// A journal line of one event: kind, message, modifiers and position, and
// the event's time in ticks. Events of the same time are as close as
// events can be: two presses at one place are a double click.
inline std::string AppJournalEvent(long kind, long message, long modifiers = 0, long h = 0, long v = 0,
                                   long when = 0)
{
    return "0 " + std::to_string(kind) + " " + std::to_string(message) + " " + std::to_string(when) + " " +
           std::to_string(modifiers) + "  " + std::to_string(h) + " " + std::to_string(v) + "  \n";
}

// A press at the place a click has just been: a second longer after it
// than a double click, as a user who clicks an object and then drags it.
constexpr long kAppPressAfterClick = 1000;

} // namespace app_testing
