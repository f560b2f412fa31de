#include "app/crash_recovery.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/log.h"
#include "base/msglog.h"
#include "base/upcalls.h"
#include "display/drawing_windows.h"
#include "document/backups.h"
#include "document/open.h"
#include "document/save.h"
#include "platform/system_info.h"
#include "ui/message_box.h"
#include "ui/timers.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr const char* kHandOverName = "BugReporter.tmp";
constexpr const char* kPreparedName = "CrashRecovery.prepared";
// Ticks between two prepared copies at most (ten seconds).
constexpr unsigned kPrepareTicks = 600;
// "Kestro closed unexpectedly last time. A recovery copy ... \"%s\"."
constexpr unsigned kRecoveryCopyString = 6077;
// "It is on your desktop.", "It is in your home folder.", "Open it now?",
// the title and the buttons of the note.
constexpr unsigned kOnDesktopString = 831, kInHomeString = 832, kOpenItString = 878;
constexpr unsigned kNotNowButtonString = 879, kRecoveryTitleString = 880, kOpenButtonString = 4057;

// Everything the signal handler reads: plain bytes, set up before it can
// run, so that the handler neither allocates nor formats with locales.
struct Prepared {
    char copy[PATH_MAX] = {};     // the prepared copy
    char target[PATH_MAX] = {};   // folder + name up to the stamp ("/a/Bracket_CrashRecovery_")
    char extension[32] = {};      // ".ke"
    char handOver[PATH_MAX] = {}; // the hand-over file
    long utcOffset = 0;           // seconds east of UTC when the copy was made
    volatile sig_atomic_t ready = 0;
};
Prepared g_prepared;

std::atomic<bool> g_crashed{false};
void (*g_callback)() = nullptr;
bool g_enabled = false;
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];
// The alternate stack: a stack overflow still has room for the handler.
alignas(16) char g_altStack[1 << 16];

// The document state of the last prepared copy.
long g_changes = 0;
long g_preparedChanges = -1;
short g_preparedWindow = -1;
unsigned g_preparedTick = 0;
bool g_preparing = false;
qozTimer* g_timer = nullptr;

Log::Target* g_logTarget = nullptr;
Log::FileAppender* g_logAppender = nullptr;

bool copyText(char* out, size_t size, const std::string& text)
{
    if (text.size() + 1 > size) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// --- signal-safe helpers: no allocation, no locale, no stdio.

size_t safeLength(const char* s)
{
    size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

bool safeAppend(char* out, size_t size, size_t& used, const char* text)
{
    for (size_t i = 0; text[i] != '\0'; ++i) {
        if (used + 1 >= size) return false;
        out[used++] = text[i];
    }
    out[used] = '\0';
    return true;
}

void safeDigits(char* out, long value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out[width] = '\0';
}

// "YYYYMMDDThhmmss" of a time in seconds since the epoch (already moved to
// local time), by the civil calendar; no library call.
void safeStamp(long long seconds, char out[16])
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    safeDigits(out, static_cast<long>(year), 4);
    safeDigits(out + 4, static_cast<long>(month), 2);
    safeDigits(out + 6, static_cast<long>(day), 2);
    out[8] = 'T';
    safeDigits(out + 9, static_cast<long>(rest / 3600), 2);
    safeDigits(out + 11, static_cast<long>(rest / 60 % 60), 2);
    safeDigits(out + 13, static_cast<long>(rest % 60), 2);
}

// Copies the prepared copy to a new file named after the target and the
// stamp; a name that exists already gets "-2" to "-99" before the
// extension, so no earlier copy is ever replaced. The path written goes
// into `written`; false when nothing complete could be written.
bool safeWriteRecovery(char* written, size_t size)
{
    const int in = ::open(g_prepared.copy, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char stamp[16];
    safeStamp(static_cast<long long>(now.tv_sec) + g_prepared.utcOffset, stamp);
    int out = -1;
    for (int attempt = 1; attempt < 100 && out < 0; ++attempt) {
        size_t used = 0;
        written[0] = '\0';
        char suffix[4] = {};
        if (attempt > 1) {
            suffix[0] = '-';
            safeDigits(suffix + 1, attempt, attempt < 10 ? 1 : 2);
        }
        if (!safeAppend(written, size, used, g_prepared.target) || !safeAppend(written, size, used, stamp) ||
            !safeAppend(written, size, used, suffix) || !safeAppend(written, size, used, g_prepared.extension)) {
            ::close(in);
            return false;
        }
        out = ::open(written, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        ::close(in);
        return false;
    }
    static char block[1 << 14];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        if (!SYS_WriteAll(out, block, static_cast<size_t>(got))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::fsync(out) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(written);
    return ok;
}

void onFatalSignal(int signal)
{
    if (!g_crashed.exchange(true)) {
        if (g_callback != nullptr) g_callback();
        Log::FlushFiles();
    }
    // The default action now: the process ends as the signal says (a core
    // file where the system keeps them).
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

std::string localName(const FileNameSpec& spec) { return spec.name; }

} // namespace

void EnableBugReporter()
{
    if (g_enabled) return;
    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK | SA_NODEFER;
        ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
    }
    g_crashed.store(false);
    g_enabled = true;
    copyText(g_prepared.handOver, sizeof g_prepared.handOver, FILE_BuildTempFile(kHandOverName));
}

void SetBugReporterCrashCallback(void (*callback)()) { g_callback = callback; }

void DisableBugReporter()
{
    if (!g_enabled) return;
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
    g_enabled = false;
    g_callback = nullptr;
    delete g_timer;
    g_timer = nullptr;
    g_prepared.ready = 0;
    if (g_prepared.copy[0] != '\0') ::unlink(g_prepared.copy);
    g_preparedChanges = -1;
    g_preparedWindow = -1;
}

void BugReporterCallback()
{
    if (!g_prepared.ready || g_prepared.handOver[0] == '\0') return;
    static char written[PATH_MAX];
    if (!safeWriteRecovery(written, sizeof written)) return;
    // Only a name that was written is handed over.
    const int fd = ::open(g_prepared.handOver, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    SYS_WriteAll(fd, written, safeLength(written));
    ::close(fd);
}

void CRASH_DocumentChanged() { ++g_changes; }

std::string CRASH_RecoveryName(const std::string& documentName, bool neverSaved, const std::tm& when,
                               const std::string& extension)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &when);
    std::string name;
    if (!neverSaved) {
        const std::string::size_type dot = documentName.rfind('.');
        name = documentName.substr(0, dot == std::string::npos || dot == 0 ? documentName.size() : dot);
        if (name.size() > 255) name.resize(255);
        name += "_";
    }
    name += "CrashRecovery_";
    name += stamp;
    if (!extension.empty()) name += "." + extension;
    return name;
}

namespace {

bool isFolderPath(const std::string& p)
{
    struct stat info {};
    return !p.empty() && ::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string withSlash(std::string p) { return p.empty() || p.back() == '/' ? p : p + "/"; }

// The value of XDG_DESKTOP_DIR in the user's "user-dirs.dirs", as
// xdg-user-dir reads it: a line XDG_DESKTOP_DIR="$HOME/Desktop" or
// XDG_DESKTOP_DIR="/absolute/path"; empty when there is none.
std::string desktopOfUserDirs(const std::string& home)
{
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/') config = c;
    else if (!home.empty()) config = home + ".config";
    if (config.empty()) return std::string();
    std::string bytes;
    if (!SYS_ReadFile(withSlash(config) + "user-dirs.dirs", bytes, nullptr, 1 << 16)) return std::string();
    std::istringstream lines(bytes);
    std::string line, found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            value = home + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        // The last line wins, as when the file is sourced.
        found = value;
    }
    return found;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? withSlash(home) : std::string();
}

} // namespace

std::string CRASH_DesktopFolder()
{
    // The desktop folder that `xdg-user-dir DESKTOP` names: the user's
    // "user-dirs.dirs", else $XDG_DESKTOP_DIR, else ~/Desktop; the home
    // folder when that folder does not exist.
    const std::string home = homeFolder();
    std::string desktop = desktopOfUserDirs(home);
    if (desktop.empty())
        if (const char* d = std::getenv("XDG_DESKTOP_DIR"); d != nullptr && d[0] == '/') desktop = d;
    if (desktop.empty() && !home.empty()) desktop = home + "Desktop";
    if (isFolderPath(desktop)) return withSlash(desktop);
    if (isFolderPath(home)) return home;
    return withSlash(SYS_GetUserHiddenDirectory());
}

bool CRASH_PrepareRecoveryCopy(bool force)
{
    if (g_preparing || globals == nullptr) return g_prepared.ready != 0;
    // The viewer edition edits nothing: there is nothing to recover.
    if (rtiMgr == rtiShare) {
        g_prepared.ready = 0;
        return false;
    }
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0 || w == nullptr || !globals->docChanged) {
        // Nothing changed since the file on disk (or no document): a crash
        // loses nothing, so no copy is written.
        g_prepared.ready = 0;
        g_preparedWindow = -1;
        return false;
    }
    const unsigned now = qozTimerMgr::GetTicks();
    if (g_preparedChanges == g_changes && g_preparedWindow == w->WindowId && g_prepared.ready) return true;
    if (!force && g_prepared.ready && now - g_preparedTick < kPrepareTicks) return true;

    g_preparing = true;
    const std::string copy = FILE_BuildTempFile(kPreparedName);
    const FileNameSpec spec = w->FileSpec;
    const bool neverSaved = spec.neverSaved != 0 || spec.name.empty();
    std::string target;
    if (neverSaved) {
        target = CRASH_DesktopFolder() + "CrashRecovery_";
    } else {
        std::string base = localName(spec);
        const std::string::size_type dot = base.rfind('.');
        if (dot != std::string::npos && dot > 0) base.resize(dot);
        if (base.size() > 255) base.resize(255);
        std::string folder = spec.path;
        if (!folder.empty() && folder.back() != '/') folder += '/';
        target = folder + base + "_CrashRecovery_";
    }
    const std::string extension = FILE_EditionExtension().empty() ? std::string() : "." + FILE_EditionExtension();
    std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);

    // The handler must never read a half-written copy: it stops using the
    // old one while the new one is written.
    g_prepared.ready = 0;
    const bool written = !copy.empty() && FILE_WriteDocumentSafely(copy, 2, false);
    if (written && copyText(g_prepared.copy, sizeof g_prepared.copy, copy) &&
        copyText(g_prepared.target, sizeof g_prepared.target, target) &&
        copyText(g_prepared.extension, sizeof g_prepared.extension, extension)) {
        g_prepared.utcOffset = local.tm_gmtoff;
        g_prepared.ready = 1;
        g_preparedChanges = g_changes;
        g_preparedWindow = w->WindowId;
        g_preparedTick = now;
    }
    g_preparing = false;
    return g_prepared.ready != 0;
}

void CRASH_StartPreparing()
{
    if (g_timer != nullptr) return;
    // The prepared copies that killed sessions were writing when they died
    // are of no use: the private temporary folder is cleared of them (a
    // session still running holds the lock of its own).
    const std::string prepared = FILE_BuildTempFile(kPreparedName);
    const std::string::size_type slash = prepared.rfind('/');
    if (slash != std::string::npos) FILE_RemoveAbandonedSaves(prepared.substr(0, slash + 1), std::string());
    g_timer = new qozTimer([](unsigned code) {
        if (code == TIMER_FIRED) CRASH_PrepareRecoveryCopy(false);
    }, kPrepareTicks);
    g_timer->Enable(1);
}

std::string CRASH_TakeLastRecoveryCopy()
{
    const std::string handOver = FILE_BuildTempFile(kHandOverName);
    if (handOver.empty()) return std::string();
    const int fd = ::open(handOver.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::string();
    std::string text;
    char block[512];
    bool tooLong = false;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<size_t>(n));
        if (text.size() > PATH_MAX + 2) {
            tooLong = true;
            break;
        }
    }
    ::close(fd);
    ::unlink(handOver.c_str());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The crash handler writes one absolute path and a line end. Anything
    // else (cut short, several lines, a NUL, a relative name that would be
    // opened from wherever the program runs) names no copy it wrote.
    const bool onePath = !tooLong && text.size() <= PATH_MAX && !text.empty() && text.front() == '/' &&
                         text.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
    if (!onePath) {
        if (!text.empty())
            MSGLOG_AddWarningMsg("The crash hand-over file holds no path of a recovery copy; it is ignored.",
                                 "app/crash_recovery", __LINE__);
        return std::string();
    }
    return text;
}

void CRASH_ReportLastRecoveryCopy()
{
    const std::string copy = CRASH_TakeLastRecoveryCopy();
    if (copy.empty()) return;
    std::string text = ISTR_Text(kRecoveryCopyString);
    const std::string::size_type at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, copy);
    else text += (text.empty() ? "" : " ") + copy;
    // Where it is, in the user's words: the copy of an untitled drawing is
    // on the desktop (or in the home folder when there is no desktop).
    const std::string::size_type slash = copy.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : copy.substr(0, slash + 1);
    const std::string home = homeFolder();
    if (!folder.empty() && folder == home) text += " " + ISTR_Text(kInHomeString);
    else if (!folder.empty() && folder == CRASH_DesktopFolder()) text += " " + ISTR_Text(kOnDesktopString);
    MSGLOG_AddWarningMsg(("Recovery copy of the last session: " + copy + " (" + text + ")").c_str(),
                         "app/crash_recovery", __LINE__);
    struct stat info {};
    if (::stat(copy.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // Gone since: the note says where it was, with OK only.
        if (BASE_Upcalls().messageBox != nullptr) BASE_Upcalls().messageBox(text.c_str(), "", 1);
        return;
    }
    text += "\n\n" + ISTR_Text(kOpenItString);
    const std::string title = ISTR_Text(kRecoveryTitleString);
    const std::string open = ISTR_Text(kOpenButtonString);
    const std::string notNow = ISTR_Text(kNotNowButtonString);
    auto alert = MSGBOX_Hooks().modalMessageBox != nullptr ? MSGBOX_Hooks().modalMessageBox : SYS_ModalMessageBox;
    // Open is the default button; Not Now (Escape) leaves the copy where it is.
    if (alert(text.c_str(), title.c_str(), notNow.c_str(), open.c_str(), nullptr) != 1) return;
    MSGLOG_AddInfoMsg(("Opening the recovery copy " + copy).c_str(), "app/crash_recovery", __LINE__);
    FILE_LoadCmdLineFile(folder, copy.substr(slash + 1), 0);
}

void CRASH_SetApplicationLog(Log::Target* target, Log::FileAppender* appender)
{
    g_logTarget = target;
    g_logAppender = appender;
}

bool SaveCurrentAppLogFile(const char* destination)
{
    if (destination == nullptr || g_logTarget == nullptr || g_logAppender == nullptr || !g_logAppender->IsOpen())
        return false;
    g_logAppender->Close();
    const bool copied = SYS_FileCopy(FILE_BuildTempFile("AppLog.log"), destination, true);
    Log::LogManager::GetInstance().RemoveTarget(g_logTarget);
    g_logTarget = nullptr;
    g_logAppender = nullptr;
    return copied;
}

void SubmitTicketSupport() {}
