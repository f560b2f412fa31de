// The logging library: messages with a level, a time stamp and a text go to
// the one LogManager, which hands them to its targets; a target pairs an
// appender (where the text goes, from which level on) with a layout (how a
// message becomes text). Named Contexts nest and say where a message comes
// from.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Log {

struct Level {
    enum Value { Trace = 1, Info = 2, Warning = 3, Error = 4 };
    static const char* ToString(Value level);
};

// A point in time in whole seconds of the system clock.
class TimeStamp {
public:
    explicit TimeStamp(std::time_t seconds = 0) : m_seconds(seconds) {}
    static TimeStamp Now();
    std::tm LocalTime() const;
    std::time_t Seconds() const { return m_seconds; }

private:
    std::time_t m_seconds;
};

class Message {
public:
    Message(Level::Value level, const std::string& text);
    Message(Level::Value level, const std::string& text, TimeStamp time);
    Level::Value GetLevel() const { return m_level; }
    const TimeStamp& GetTime() const { return m_time; }
    const std::string& GetText() const { return m_text; }

private:
    Level::Value m_level;
    TimeStamp m_time;
    std::string m_text;
};

// A named scope. Contexts are local objects and nest strictly.
class Context {
public:
    explicit Context(const std::string& name);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void operator<<(const Message& message);
    void Error(const std::string& text);
    void Warning(const std::string& text);
    void Info(const std::string& text);
    void Trace(const std::string& text);
    void Debug(const std::string&) {}

    const std::string& Name() const { return m_name; }
    const Context* Outer() const { return m_outer; }
    static Context* GetCurrentContext() { return m_current; }
    static Context* GetTopContext() { return m_top; }

private:
    friend class LogManager;
    std::string m_name;
    Context* m_outer;
    static Context* m_top;
    static Context* m_current;
};

// The chain from the outermost context down to this one, each name
// followed by "/".
std::ostream& operator<<(std::ostream& os, const Context& context);

class ILayout {
public:
    virtual ~ILayout() = default;
    virtual void Format(std::ostream& os, const Message& message) = 0;
};

class IAppender {
public:
    virtual ~IAppender() = default;
    virtual void SetThreshold(Level::Value threshold) = 0;
    // The lowest level the appender takes; one that does not say takes all.
    virtual Level::Value Threshold() const { return Level::Trace; }
    virtual void Append(ILayout& layout, const Message& message) = 0;
};

// "dd.mm.yyyy.hh:mm:ss:Level:" then the context chain, ":" and a tab when a
// context is current, then the text and a line end.
class LogLayout : public ILayout {
public:
    void Format(std::ostream& os, const Message& message) override;

private:
    std::time_t m_stampSeconds = -1;
    char m_stamp[64] = {};
};

// Appends to a file, created or emptied when opened. Warnings and errors
// reach the disk at once; information and traces when a later second's
// message comes, at the event pump's idle tick a second later
// (Log::FlushFiles), at close and at exit, so that logging stays cheap. The
// lines wait in a buffer of the appender's own that is written with `write`
// only, so that a fatal signal can still write it out. A failed write (a
// full disk) drops what was waiting and the program goes on.
class FileAppender : public IAppender {
public:
    FileAppender(const std::string& path, Level::Value threshold);
    ~FileAppender() override;
    FileAppender(const FileAppender&) = delete;
    FileAppender& operator=(const FileAppender&) = delete;
    bool Open();
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    // Writes out what is waiting; safe in a signal handler.
    void Flush();
    bool HasPending() const { return m_used.load() != 0; }
    void SetThreshold(Level::Value threshold) override { m_threshold = threshold; }
    Level::Value Threshold() const override { return m_threshold; }
    void Append(ILayout& layout, const Message& message) override;
    const std::string& Path() const { return m_path; }

private:
    static constexpr size_t kBufferSize = 1 << 16;
    void write(const char* data, size_t size);

    std::string m_path;
    Level::Value m_threshold;
    std::atomic<int> m_fd{-1};
    std::unique_ptr<char[]> m_buffer;
    // Bytes waiting in the buffer, and how many of them are already out.
    std::atomic<size_t> m_used{0};
    std::atomic<size_t> m_written{0};
    std::ostringstream m_line;
    std::time_t m_lastFlush = 0;
};

// Writes out what every open file appender holds. It uses `write` only and
// takes no lock, so it is safe in a signal handler: the event pump calls it
// when idle, the fatal-signal handler and the program's exit call it too.
void FlushFiles();
// Makes fatal signals (segmentation fault, bus error, illegal instruction,
// arithmetic fault, abort) write out the file appenders before the program
// dies. A signal that already has a handler keeps it. Done when the first
// file appender opens.
void InstallFatalSignalFlush();

// Writes to the standard output.
class ConsoleAppender : public IAppender {
public:
    explicit ConsoleAppender(Level::Value threshold) : m_threshold(threshold) {}
    void SetThreshold(Level::Value threshold) override { m_threshold = threshold; }
    Level::Value Threshold() const override { return m_threshold; }
    void Append(ILayout& layout, const Message& message) override;

private:
    Level::Value m_threshold;
};

// An appender and a layout, both owned.
class Target {
public:
    Target(IAppender* appender, ILayout* layout);
    void operator<<(const Message& message);
    IAppender* Appender() const { return m_appender.get(); }

private:
    std::unique_ptr<IAppender> m_appender;
    std::unique_ptr<ILayout> m_layout;
};

class LogManager {
public:
    static LogManager& GetInstance();
    // Takes ownership; the target is sent the session-start message at once.
    void AddTarget(Target* target);
    // Removes and deletes a target (without the closing message).
    void RemoveTarget(Target* target);
    // Whether a message of the level would reach any target: one that none
    // takes need not be made.
    bool Takes(Level::Value level) const;
    void operator<<(const Message& message);
    ~LogManager();

private:
    LogManager();
    std::vector<std::unique_ptr<Target>> m_targets;
    Message m_sessionStart;
};

// Through the innermost open context when there is one, else straight to
// the manager.
void Error(const std::string& text);
void Warning(const std::string& text);
void Info(const std::string& text);
void Trace(const std::string& text);
inline void Debug(const std::string&) {}

}  // namespace Log
