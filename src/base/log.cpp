// The logging library.
#include "base/log.h"
#include "base/wall_clock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace Log {

const char* Level::ToString(Value level)
{
    switch (level) {
    case Trace: return "Trace";
    case Info: return "Info";
    case Warning: return "Warning";
    case Error: return "Error";
    }
    return "";
}

TimeStamp TimeStamp::Now() { return TimeStamp(WallClock::Now()); }

std::tm TimeStamp::LocalTime() const
{
    std::tm parts{};
    localtime_r(&m_seconds, &parts);
    return parts;
}

Message::Message(Level::Value level, const std::string& text)
    : m_level(level), m_time(TimeStamp::Now()), m_text(text)
{
}

Message::Message(Level::Value level, const std::string& text, TimeStamp time)
    : m_level(level), m_time(time), m_text(text)
{
}

// ---- contexts

Context* Context::m_top = nullptr;
Context* Context::m_current = nullptr;

Context::Context(const std::string& name) : m_name(name), m_outer(m_top) { m_top = this; }

Context::~Context()
{
    // Contexts are stack objects; closing out of order would leave a dangling
    // chain, so the innermost one is unwound whatever happens.
    if (m_top == this) m_top = m_outer;
    if (m_current == this) m_current = nullptr;
}

void Context::operator<<(const Message& message)
{
    struct Restore {
        Context* previous;
        ~Restore() { m_current = previous; }
    } restore{m_current};
    m_current = this;
    LogManager::GetInstance() << message;
}

void Context::Error(const std::string& text) { *this << Message(Level::Error, text); }
void Context::Warning(const std::string& text) { *this << Message(Level::Warning, text); }
void Context::Info(const std::string& text) { *this << Message(Level::Info, text); }
void Context::Trace(const std::string& text) { *this << Message(Level::Trace, text); }

std::ostream& operator<<(std::ostream& os, const Context& context)
{
    if (context.Outer()) os << *context.Outer();
    return os << context.Name() << '/';
}

// ---- layout

void LogLayout::Format(std::ostream& os, const Message& message)
{
    const std::time_t seconds = message.GetTime().Seconds();
    if (seconds != m_stampSeconds) {
        const std::tm t = message.GetTime().LocalTime();
        std::snprintf(m_stamp, sizeof m_stamp, "%02d.%02d.%04d.%02d:%02d:%02d:", t.tm_mday, t.tm_mon + 1,
                      t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
        m_stampSeconds = seconds;
    }
    os << m_stamp << Level::ToString(message.GetLevel()) << ':';
    if (const Context* current = Context::GetCurrentContext()) os << *current << ":\t";
    os << message.GetText() << '\n';
    os.flush();
}

// ---- appenders

namespace {

// The open file appenders, for the flush that a signal handler may run: a
// fixed table of atomics, so reading it needs no lock and no allocation.
constexpr int kMaxFileAppenders = 32;
std::atomic<FileAppender*> g_files[kMaxFileAppenders];

void registerFile(FileAppender* appender)
{
    // What waits is written at exit too, for appenders that outlive the
    // manager's targets.
    static const bool atExit = std::atexit(FlushFiles) == 0;
    (void)atExit;
    for (auto& slot : g_files) {
        FileAppender* empty = nullptr;
        if (slot.compare_exchange_strong(empty, appender)) return;
    }
    // Beyond the table the appender still works; only the idle and signal
    // flushes do not see it.
}

void unregisterFile(FileAppender* appender)
{
    for (auto& slot : g_files) {
        FileAppender* held = appender;
        slot.compare_exchange_strong(held, nullptr);
    }
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void flushOnFatalSignal(int signal)
{
    const int savedErrno = errno;
    FlushFiles();
    errno = savedErrno;
    // The handler was reset on entry: the signal now does what it would have.
    ::raise(signal);
}

}  // namespace

void FlushFiles()
{
    for (auto& slot : g_files)
        if (FileAppender* appender = slot.load()) appender->Flush();
}

void InstallFatalSignalFlush()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal : kFatalSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = flushOnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}

FileAppender::FileAppender(const std::string& path, Level::Value threshold)
    : m_path(path), m_threshold(threshold), m_buffer(new char[kBufferSize])
{
    Open();
}

FileAppender::~FileAppender() { Close(); }

bool FileAppender::Open()
{
    Close();
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    m_fd.store(fd);
    m_lastFlush = std::time(nullptr);
    registerFile(this);
    InstallFatalSignalFlush();
    return true;
}

void FileAppender::Close()
{
    if (m_fd.load() < 0) return;
    unregisterFile(this);
    Flush();
    ::close(m_fd.exchange(-1));
}

void FileAppender::Flush()
{
    const int fd = m_fd.load();
    const size_t used = m_used.load();
    size_t done = m_written.load();
    while (fd >= 0 && done < used) {
        const ssize_t n = ::write(fd, m_buffer.get() + done, used - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // full disk: what waited is lost, the next lines may fit
        done += static_cast<size_t>(n);
        m_written.store(done);
    }
    m_used.store(0);
    m_written.store(0);
}

void FileAppender::write(const char* data, size_t size)
{
    if (m_used.load() + size > kBufferSize) Flush();
    if (size > kBufferSize) {
        // A line longer than the whole buffer goes out on its own.
        while (size > 0) {
            const ssize_t n = ::write(m_fd.load(), data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return;
    }
    // The bytes are in place before the count says so: a signal flush in
    // between writes only whole lines.
    const size_t used = m_used.load();
    std::memcpy(m_buffer.get() + used, data, size);
    m_used.store(used + size);
}

void FileAppender::Append(ILayout& layout, const Message& message)
{
    if (m_fd.load() < 0 || message.GetLevel() < m_threshold) return;
    m_line.str(std::string());
    m_line.clear();
    try {
        layout.Format(m_line, message);
    } catch (...) {
        return;  // a message that cannot be formatted is dropped
    }
    const std::string& text = m_line.str();
    write(text.data(), text.size());
    const std::time_t now = message.GetTime().Seconds();
    if (message.GetLevel() >= Level::Warning || now != m_lastFlush) {
        Flush();
        m_lastFlush = now;
    }
}

void ConsoleAppender::Append(ILayout& layout, const Message& message)
{
    if (message.GetLevel() < m_threshold) return;
    std::ostringstream line;
    layout.Format(line, message);
    std::cout << line.str();
}

// ---- targets and the manager

Target::Target(IAppender* appender, ILayout* layout) : m_appender(appender), m_layout(layout) {}

void Target::operator<<(const Message& message)
{
    if (m_appender && m_layout) m_appender->Append(*m_layout, message);
}

LogManager::LogManager() : m_sessionStart(Level::Info, "Session started.") {}

LogManager& LogManager::GetInstance()
{
    static LogManager manager;
    return manager;
}

void LogManager::AddTarget(Target* target)
{
    if (!target) return;
    for (const auto& held : m_targets)
        if (held.get() == target) return;
    m_targets.emplace_back(target);
    // The start line carries no context, whatever is open now.
    Context* current = Context::m_current;
    Context::m_current = nullptr;
    *target << m_sessionStart;
    Context::m_current = current;
}

void LogManager::RemoveTarget(Target* target)
{
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [target](const auto& held) { return held.get() == target; }),
                    m_targets.end());
}

bool LogManager::Takes(Level::Value level) const
{
    for (const auto& target : m_targets)
        if (target->Appender() != nullptr && level >= target->Appender()->Threshold())
            return true;
    return false;
}

void LogManager::operator<<(const Message& message)
{
    for (const auto& target : m_targets) {
        try {
            *target << message;
        } catch (...) {
            // a target that fails drops the message; the others still get it
        }
    }
}

LogManager::~LogManager()
{
    const Message closing(Level::Info, "Session Closed.");
    Context::m_current = nullptr;
    for (const auto& target : m_targets) *target << closing;
    m_targets.clear();
}

namespace {

void send(Level::Value level, const std::string& text)
{
    const Message message(level, text);
    if (Context* top = Context::GetTopContext())
        *top << message;
    else
        LogManager::GetInstance() << message;
}

}  // namespace

void Error(const std::string& text) { send(Level::Error, text); }
void Warning(const std::string& text) { send(Level::Warning, text); }
void Info(const std::string& text) { send(Level::Info, text); }
void Trace(const std::string& text) { send(Level::Trace, text); }

}  // namespace Log
