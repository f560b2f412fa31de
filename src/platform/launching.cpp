// Requests that reach the program, and programs it starts: posix_spawn with
// an argument vector and only the descriptors 0 to 2 passed on.
#include "platform/launching.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "host/screen.h"
#include "platform/idle_wait.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"

// Turns command lines and termination signals into open, print and quit requests, and starts other
// programs. Documents go through _HandleDocs to the openDocuments hook, while a signal only sets a
// flag that SYS_CheckQuitRequest later turns into QuitApp in ordinary code. InitAEVTStuff must
// have run before signals are caught this way. Each launch, whether of the desktop opener, a
// companion or a given program, ends in spawn, which records the child's pid in a shared list.
// Later launches and quit checks reap finished children from that list.
extern char** environ;

namespace {

// Set by a start without --print. _HandleDocs reads it to decide whether the program stays open
// after printing.
bool gOApped = false;
// Written by the signal handler, hence volatile sig_atomic_t. It is nonzero from the first signal
// until the request is handled.
volatile sig_atomic_t gTermSignals = 0;

struct Opener {
    std::string program = "xdg-open";
    bool endOfOptions = false;
};

Opener& opener()
{
    static Opener o;
    return o;
}

// Children still to be reaped; a finished child is taken off at the next look.
std::vector<pid_t>& children()
{
    static std::vector<pid_t> all;
    return all;
}

// `pid` is 0 until LaunchApp succeeds, and pidRunning takes 0 as not running. It keeps the latest
// start only; earlier children stay in the list of children and are still reaped.
struct Companion {
    uint32_t creator;
    const char* file; // inside the installation's "exe/"
    pid_t pid;
};

Companion gCompanions[] = {
    {kCompanionM, "OLEM", 0},
    {kCompanionV, "zMacRIX", 0},
};

// Asks for each recorded pid by itself instead of for any child, so the exit status of a child
// started elsewhere is not taken. WNOHANG keeps the call from blocking, and ECHILD means the pid
// was already collected.
void reapChildren()
{
    auto& all = children();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](pid_t pid) {
                                 int status = 0;
                                 pid_t r = waitpid(pid, &status, WNOHANG);
                                 return r == pid || (r < 0 && errno == ECHILD);
                             }),
              all.end());
}

// SIGTERM and SIGINT ask to quit; the same signal again before the request
// was handled ends the program at once.
void onTerm(int signalNumber)
{
    if (gTermSignals > 0) {
        // The flag is shared, so SIGINT after a pending SIGTERM also comes here. The raised signal
        // is blocked while its own handler runs, and the default action ends the program as soon
        // as the handler returns.
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
    }
    gTermSignals = 1;
    host::EventQueue::requestQuitFromSignal();
}

void logError(const std::string& text) { MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__); }

// Starts the program without waiting for it; true means a child exists and its pid is in the list.
// `searchPath` looks the name up in PATH, otherwise `program` is used as a path.
bool spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath, pid_t* pidOut)
{
    reapChildren();
    std::vector<char*> argv;
    // The vector holds pointers into `program` and `args`, so both must stay unchanged until the
    // spawn call returns. The closing null pointer marks the end of the arguments.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The X connection, open documents and logs stay ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // Blocked and ignored signals are inherited through exec. The child therefore gets an empty
    // mask and the default action for these three, whatever this process has set.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why strerror is given `error` and not
    // errno.
    int error = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                           : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        logError("cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    children().push_back(pid);
    if (pidOut)
        *pidOut = pid;
    return true;
}

// An operand that begins with "-" is made "./-..." so that no program takes
// it for an option, "--" or not.
std::string safeOperand(const std::string& operand)
{
    return !operand.empty() && operand[0] == '-' ? "./" + operand : operand;
}

// The result normally starts with "/", so it cannot be read as an option and does not depend on
// the opener's working folder. With "/home/u" as the current folder, "-a.txt" becomes
// "/home/u/-a.txt". If the current folder cannot be read, the path stays relative but is still
// guarded by safeOperand.
std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return safeOperand(path);
    std::string folder = cwd;
    if (folder.back() != '/')
        folder += '/';
    return folder + path;
}

bool openWithDesktop(const std::string& operand)
{
    const Opener& o = opener();
    std::vector<std::string> args;
    if (o.endOfOptions)
        args.push_back("--");
    args.push_back(operand);
    // Only a name without a slash is searched in PATH; the other launchers that take a program
    // name use the same test.
    return spawn(o.program, args, o.program.find('/') == std::string::npos, nullptr);
}

Companion* companion(uint32_t creator)
{
    for (Companion& c : gCompanions)
        if (c.creator == creator)
            return &c;
    return nullptr;
}

// Also reaps: when the child has just ended, waitpid collects it here, so its pid must leave the
// list as well. Zero and negative pids are turned away first, because waitpid and kill would take
// them as process groups.
bool pidRunning(pid_t pid)
{
    if (pid <= 0)
        return false;
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0)
        return true;
    if (r == pid || (r < 0 && errno == ECHILD)) {
        auto& all = children();
        all.erase(std::remove(all.begin(), all.end(), pid), all.end());
        return false;
    }
    // Reached only when waitpid failed with something other than ECHILD. Signal 0 delivers nothing
    // and just tests whether the process can be signalled.
    return kill(pid, 0) == 0;
}

void waitTicks(uint32_t ticks)
{
    auto& events = platform::screen().events();
    if (platform::screen().isOpen()) {
        events.wait(ticks);
        return;
    }
    // Without an open screen there are no events to wait for, so it sleeps. A tick is 1/60 second:
    // 15 ticks give 250000000 ns. The count must stay below 60, since the nanosecond field has to
    // be less than a full second.
    timespec pause{0, long(ticks) * 1000000000L / 60};
    nanosleep(&pause, nullptr);
}

} // namespace

// "--print" counts only before the first document and before "--"; later it is taken as a file
// name. So "--print -- --print" prints one file called "--print". A start for printing skips
// HandleOAPP, which is what lets _HandleDocs quit afterwards.
void SYS_HandleCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string> documents;
    bool print = false, operandsOnly = false;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        std::string arg = argv[i];
        if (!operandsOnly && arg == "--")
            operandsOnly = true;
        else if (!operandsOnly && arg == "--print" && documents.empty())
            print = true;
        else
            documents.push_back(arg);
    }
    if (!print)
        HandleOAPP();
    if (print)
        HandlePDOC(documents);
    else if (!documents.empty())
        HandleODOC(documents);
}

short InitAEVTStuff()
{
    struct sigaction action{};
    action.sa_handler = onTerm;
    // SA_RESTART resumes restartable system calls that a signal interrupts, so they do not fail
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return 0;
}

// Only looks; the request stays pending until SYS_CheckQuitRequest takes it. Wait loops can
// therefore stop on it and leave the handling to the main loop.
bool SYS_QuitRequested()
{
    return gTermSignals > 0 || platform::screen().events().quitRequested();
}

bool SYS_CheckQuitRequest()
{
    reapChildren();
    auto& events = platform::screen().events();
    if (!SYS_QuitRequested())
        return false;
    // Cleared before HandleQuit, so a signal that arrives during it counts as a new request and is
    // neither lost nor taken as the repeat that ends the program.
    gTermSignals = 0;
    events.clearQuitRequest();
    HandleQuit();
    // The tool waiting for input ends at its next fetch, not after a rest.
    platform::shortenNextWait();
    return true;
}

short HandleOAPP()
{
    gOApped = true;
    return 0;
}

short HandleQuit()
{
    QuitApp();
    return 0;
}

short HandleODOC(const std::vector<std::string>& paths) { return _HandleDocs(paths, 1); }

short HandlePDOC(const std::vector<std::string>& paths) { return _HandleDocs(paths, 2); }

// Mode 1 opens and mode 2 prints. Without a hook each path is only logged. The quit check stands
// outside the test for paths, so a print start with no documents ends too.
short _HandleDocs(const std::vector<std::string>& paths, short mode)
{
    if (!paths.empty()) {
        if (auto open = PLATFORM_Hooks().openDocuments)
            open(paths, mode);
        else
            for (const std::string& path : paths)
                MSGLOG_AddInfoMsg(("document not opened: " + path).c_str(), __FILE__, __LINE__);
    }
    if (mode == 2 && !gOApped)
        QuitApp();
    return 0;
}

bool SYS_OpenApplicationRequested() { return gOApped; }

void SYS_ResetLaunchRequests()
{
    gOApped = false;
    gTermSignals = 0;
    platform::screen().events().clearQuitRequest();
}

// Only asks for the end: the hooks run if set, then the close request is stored, and control
// returns to the caller. `globals` may still be null.
void QuitApp()
{
    if (auto quitting = PLATFORM_Hooks().setQuitting)
        quitting();
    if (auto newOption = PLATFORM_Hooks().setNewOption)
        newOption();
    if (globals)
        globals->closeRequest = 2;
}

void SYS_SetDesktopOpener(const std::string& program, bool takesEndOfOptions)
{
    // An empty name restores the default opener and also drops "--", whatever the second argument
    // says.
    opener().program = program.empty() ? "xdg-open" : program;
    opener().endOfOptions = program.empty() ? false : takesEndOfOptions;
}

// Options are passed unchanged, then "--", then the guarded operands: options {"-s"} with operands
// {"-a", "b"} give "-s -- ./-a b". The program must accept "--".
bool SYS_RunProgram(const std::string& program, const std::vector<std::string>& options,
                    const std::vector<std::string>& operands, pid_t* pid)
{
    if (program.empty())
        return false;
    std::vector<std::string> args = options;
    args.push_back("--");
    for (const std::string& operand : operands)
        args.push_back(safeOperand(operand));
    return spawn(program, args, program.find('/') == std::string::npos, pid);
}

int SYS_RunProgramAndWait(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    pid_t pid = 0;
    const std::vector<std::string> args(argv.begin() + 1, argv.end());
    if (!spawn(argv[0], args, argv[0].find('/') == std::string::npos, &pid))
        return -1;
    int status = 0;
    pid_t r;
    // A signal handler may interrupt the wait, which is then repeated; any other error leaves the
    // loop and gives -1.
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    auto& all = children();
    // The child has been collected, so its pid must leave the list: the system may give the number
    // to another process.
    all.erase(std::remove(all.begin(), all.end(), pid), all.end());
    if (r != pid)
        return -1;
    // Exit code 3 returns 3; a child ended by a signal has no exit code and gives -1, the same as
    // a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SYS_ChildRunning(pid_t pid) { return pidRunning(pid); }

bool SYS_FinderLaunch(const char* path)
{
    struct stat info{};
    if (!path || !*path || stat(path, &info) != 0)
        return false;
    return openWithDesktop(absolutePath(path));
}

short SYS_DisplayDataFile(char const* path)
{
    SYS_FinderLaunch(path);
    return 1;
}

short SYS_DisplayCompiledHelpFile(char const*, short) { return 0; }

short SYS_OpenURL(char const* url)
{
    if (!url)
        return -1;
    std::string text = url;
    std::string scheme = text.substr(0, text.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    bool clean = std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
    if (!clean || (scheme != "http" && scheme != "https") || text.compare(scheme.size(), 3, "://") != 0) {
        logError("address refused: " + text);
        return -1;
    }
    return openWithDesktop(text) ? 0 : -1;
}

short SYS_OpenMailAddress(char const* address)
{
    if (!address)
        return -1;
    const std::string text = address;
    // Stricter than for web addresses: bytes from 0x7F up are refused too. The size test below
    // turns away a bare "mailto:" with nothing after it.
    const bool clean = std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7F; });
    if (!clean || text.size() <= 7 || strncasecmp(text.c_str(), "mailto:", 7) != 0) {
        logError("mail address refused");
        return -1;
    }
    return openWithDesktop(text) ? 0 : -1;
}

short SYS_LaunchApp(char*, char*) { return SYS_OpenURL("https://www.kestro.org/"); }

bool SYS_OpenFolder(char const* path)
{
    struct stat info{};
    if (!path || stat(path, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return openWithDesktop(absolutePath(path));
}

bool SYS_LaunchExeFile(char const* path, char const*, bool)
{
    if (!path || !*path)
        return false;
    return spawn(path, {}, false, nullptr);
}

// Needs an absolute path in argv[0], so neither PATH nor the current folder affects which program
// starts.
bool SYS_LaunchProgram(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return false;
    return spawn(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()), false, nullptr);
}

void SYS_MakeThisProcessFront() { platform::screen().raise(); }

std::string SYS_CompanionPath(uint32_t creator)
{
    const Companion* c = companion(creator);
    if (!c)
        return {};
    std::string candidate = _QueryAppFolderPath(5) + c->file;
    char installReal[PATH_MAX], candidateReal[PATH_MAX];
    // Both paths are resolved through symbolic links before they are compared, so a link inside
    // the installation that leads out of it is refused. realpath also fails when the file does not
    // exist.
    if (!realpath(SYS_QueryInstallFolder(nullptr, 0), installReal) || !realpath(candidate.c_str(), candidateReal))
        return {};
    // The closing slash makes the prefix end at a folder name: with "/opt/app/" as root,
    // "/opt/app2/exe/x" does not match.
    std::string root = installReal;
    if (root.back() != '/')
        root += '/';
    struct stat info{};
    if (std::strncmp(candidateReal, root.c_str(), root.size()) != 0 || stat(candidateReal, &info) != 0 ||
        !S_ISREG(info.st_mode) || access(candidateReal, X_OK) != 0) {
        logError(std::string("companion program refused: ") + candidate);
        return {};
    }
    return candidateReal;
}

// Gives -43 when the creator is unknown or its path was refused, and -1 when the start itself
// failed. The stored pid is what IsAppRunning asks about.
short LaunchApp(uint32_t creator, short)
{
    Companion* c = companion(creator);
    std::string path = SYS_CompanionPath(creator);
    if (!c || path.empty())
        return -43;
    pid_t pid = 0;
    if (!spawn(path, {}, false, &pid))
        return -1;
    c->pid = pid;
    return 0;
}

bool IsAppRunning(uint32_t creator)
{
    const Companion* c = companion(creator);
    return c && pidRunning(c->pid);
}

// Returns 0 after two beeps when nothing could be started, otherwise 1, even if the wait was
// broken off while the companion still runs.
short SYS_LaunchApplication(short which, char*)
{
    uint32_t creator = which == 1 ? kCompanionM : which == 5 ? kCompanionV : 0;
    if (LaunchApp(creator, 0) != 0) {
        SYS_Beep(7);
        SYS_Beep(7);
        return 0;
    }
    // Looks about four times a second. IsAppRunning reaps the companion when it ends, which is
    // what finishes the loop.
    while (IsAppRunning(creator)) {
        // Escape, or a request to quit (left for the main loop), stops the wait.
        if (SYS_KeyHitOf(27) || SYS_QuitRequested())
            break;
        if (auto busy = PLATFORM_Hooks().showBusyStatus)
            busy();
        waitTicks(15);
    }
    return 1;
}
