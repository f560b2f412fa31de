// The logging library.
#include "base/log.h"

#include <algorithm>
#include <iostream>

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

TimeStamp TimeStamp::Now() { return TimeStamp(std::time(nullptr)); }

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

FileAppender::FileAppender(const std::string& path, Level::Value threshold)
    : m_path(path), m_threshold(threshold)
{
    Open();
}

FileAppender::~FileAppender() { Close(); }

bool FileAppender::Open()
{
    Close();
    m_file = std::fopen(m_path.c_str(), "w");
    if (m_file) {
        std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
        m_lastFlush = std::time(nullptr);
    }
    return m_file != nullptr;
}

void FileAppender::Close()
{
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
}

void FileAppender::Flush()
{
    if (!m_file) return;
    if (std::fflush(m_file) != 0) std::clearerr(m_file);
}

void FileAppender::Append(ILayout& layout, const Message& message)
{
    if (!m_file || message.GetLevel() < m_threshold) return;
    m_line.str(std::string());
    m_line.clear();
    try {
        layout.Format(m_line, message);
    } catch (...) {
        return;  // a message that cannot be formatted is dropped
    }
    const std::string& text = m_line.str();
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
        std::clearerr(m_file);  // full disk: this message is lost, the next may fit
        return;
    }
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
