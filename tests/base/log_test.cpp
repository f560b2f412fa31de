// The logging library: layout, thresholds, contexts, session lines.
#include "base/log.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/require.h"
#include "support/sanitizer.h"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

// 2026-01-02 03:04:05 UTC.
constexpr std::time_t kStamp = 1767323045;

// Logs go to a file target of the test's own, in UTC so that the time stamp
// is known.
class LogTest : public ::testing::Test {
protected:
    // Setting TZ changes just the environment; tzset makes the C library take the new zone, so
    // that local times come out as UTC.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // The manager is one object for the whole program. A target left in it would receive the
    // messages of later tests and spoil the check that no level is taken at first.
    void TearDown() override
    {
        for (Log::Target* target : m_targets) Log::LogManager::GetInstance().RemoveTarget(target);
    }
    // The appender is handed to the target and the target to the manager. The returned pointer is
    // for reading the log and is not to be deleted by the test.
    Log::FileAppender* addFileTarget(const std::string& name, Log::Level::Value threshold)
    {
        auto* appender = new Log::FileAppender(m_dir.file(name), threshold);
        auto* target = new Log::Target(appender, new Log::LogLayout);
        Log::LogManager::GetInstance().AddTarget(target);
        m_targets.push_back(target);
        return appender;
    }
    std::string contents(Log::FileAppender* appender)
    {
        // Information may still wait in the buffer, so the file is read after a flush.
        appender->Flush();
        return readFile(appender->Path());
    }
    // The log without its first line (the session start).
    std::string afterStart(Log::FileAppender* appender)
    {
        const std::string all = contents(appender);
        // Without any line end `find` gives npos, and npos + 1 wraps round to 0, so the whole text
        // is returned and substr cannot throw.
        return all.substr(all.find('\n') + 1);
    }

    // Destroyed with the fixture, after TearDown has removed the targets, so the log files keep
    // their folder while they are in use.
    TempDir m_dir;
    std::vector<Log::Target*> m_targets;
};

std::string format(const Log::Message& message)
{
    Log::LogLayout layout;
    std::ostringstream out;
    layout.Format(out, message);
    return out.str();
}

}  // namespace

TEST_F(LogTest, LayoutWritesDateTimeLevelAndTextWithLeadingZeros)
{
    // The date is day, month, year. Day, month, hour, minute and second all have one digit here,
    // so each shows its leading zero.
    EXPECT_EQ(format(Log::Message(Log::Level::Warning, "disk nearly full", Log::TimeStamp(kStamp))),
              "02.01.2026.03:04:05:Warning:disk nearly full\n");
    const struct {
        Log::Level::Value level;
        const char* name;
    } levels[] = {{Log::Level::Trace, "Trace"}, {Log::Level::Info, "Info"},
                  {Log::Level::Warning, "Warning"}, {Log::Level::Error, "Error"}};
    for (const auto& l : levels) EXPECT_STREQ(Log::Level::ToString(l.level), l.name);
}

TEST_F(LogTest, NestedContextsPrintOutermostFirstThenColonAndTab)
{
    Log::FileAppender* log = addFileTarget("nested.log", Log::Level::Trace);
    {
        Log::Context outer("IniReader:drPrefs.ini");
        Log::Context middle("ReadLine");
        Log::Context inner("Value");
        Log::Error("bad line");
        // The innermost open context is the top one. The current context is a different thing: it
        // is set while a message is sent through a context and is null here.
        EXPECT_EQ(Log::Context::GetTopContext(), &inner);
        EXPECT_EQ(Log::Context::GetCurrentContext(), nullptr);
    }
    // Leaving the block closed all three contexts, so the next message carries no path.
    EXPECT_EQ(Log::Context::GetTopContext(), nullptr);
    Log::Info("plain");
    const std::string text = afterStart(log);
    EXPECT_NE(text.find(":Error:IniReader:drPrefs.ini/ReadLine/Value/:\tbad line\n"), std::string::npos) << text;
    EXPECT_NE(text.find(":Info:plain\n"), std::string::npos) << text;
}

TEST_F(LogTest, MessageBelowThresholdIsDroppedOnlyOnThatTarget)
{
    Log::FileAppender* errorsOnly = addFileTarget("errors.log", Log::Level::Error);
    Log::FileAppender* everything = addFileTarget("all.log", Log::Level::Trace);
    Log::Warning("careful");
    // Debug messages are dropped before any target, even the one that takes Trace, both from the
    // free function and from a context.
    Log::Debug("never shown");
    Log::Context scope("scope");
    scope.Debug("never shown either");
    EXPECT_EQ(afterStart(errorsOnly), "");
    const std::string all = afterStart(everything);
    EXPECT_NE(all.find("Warning:careful"), std::string::npos);
    EXPECT_EQ(all.find("never"), std::string::npos);
}

// A level is taken while some target takes it; an appender that does not
// tell its threshold takes everything.
TEST_F(LogTest, TheManagerTakesALevelWhileSomeTargetDoes)
{
    // Overrides nothing that would tell its threshold, so the manager has to go by the default of
    // the interface.
    struct Silent : Log::IAppender {
        void SetThreshold(Log::Level::Value) override {}
        void Append(Log::ILayout&, const Log::Message&) override {}
    };
    Log::LogManager& manager = Log::LogManager::GetInstance();
    using L = Log::Level;
    // One digit per level from Trace to Error: "0111" means that everything from Info upwards is
    // taken.
    const auto takes = [&] {
        std::string out;
        for (L::Value level : {L::Trace, L::Info, L::Warning, L::Error}) out += manager.Takes(level) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(takes(), "0000");
    Log::FileAppender* info = addFileTarget("info.log", L::Info);
    EXPECT_EQ(takes(), "0111");
    addFileTarget("errors.log", L::Error);
    // The target with the lowest threshold decides. Adding one for errors changes nothing while
    // the first still takes Info.
    EXPECT_EQ(takes(), "0111");
    // The threshold changes on an appender already in use, so an answer worked out when the target
    // was added would be out of date.
    info->SetThreshold(L::Warning);
    EXPECT_EQ(takes(), "0011");
    info->SetThreshold(L::Trace);
    EXPECT_EQ(takes(), "1111");
    // Both file targets now take errors only, so the step to "0111" and back to "0001" comes from
    // the console target alone.
    info->SetThreshold(L::Error);
    auto* console = new Log::Target(new Log::ConsoleAppender(L::Info), new Log::LogLayout);
    manager.AddTarget(console);
    EXPECT_EQ(takes(), "0111");
    manager.RemoveTarget(console);
    EXPECT_EQ(takes(), "0001");
    auto* silent = new Log::Target(new Silent, new Log::LogLayout);
    manager.AddTarget(silent);
    EXPECT_EQ(takes(), "1111");
    // This target and the console are not in m_targets, so TearDown would not remove them.
    manager.RemoveTarget(silent);
}

TEST_F(LogTest, EveryTargetStartsWithSessionStartedStampedAtManagerCreation)
{
    Log::LogManager::GetInstance();  // exists from here on
    Log::FileAppender* first = addFileTarget("first.log", Log::Level::Info);
    Log::Info("between");
    Log::FileAppender* late = addFileTarget("late.log", Log::Level::Info);
    const std::string a = contents(first), b = contents(late);
    const std::string startA = a.substr(0, a.find('\n') + 1), startB = b.substr(0, b.find('\n') + 1);
    EXPECT_NE(startA.find(":Info:Session started.\n"), std::string::npos) << a;
    // The late target starts with the same line as the first but gets none of the messages sent
    // before it was added.
    EXPECT_EQ(startA, startB);  // same stamp: the manager's creation
    EXPECT_EQ(b.find("between"), std::string::npos);
}

TEST_F(LogTest, ContextSendRestoresCurrentContextAfterwards)
{
    Log::FileAppender* log = addFileTarget("ctx.log", Log::Level::Info);
    Log::Context a("a");
    a.Info("through a");
    // The context is current only during the call; left in place, it would be a dangling pointer
    // once `a` is gone.
    EXPECT_EQ(Log::Context::GetCurrentContext(), nullptr);
    EXPECT_NE(afterStart(log).find(":Info:a/:\tthrough a\n"), std::string::npos);
}

TEST_F(LogTest, UnopenableFileIsNotOpenAndLoggingGoesOn)
{
    // The folders are not created, so the file cannot be opened. The constructor does not throw,
    // and the target stays in the manager without stopping the others.
    Log::FileAppender* broken = addFileTarget("no/such/folder/x.log", Log::Level::Info);
    EXPECT_FALSE(broken->IsOpen());
    Log::FileAppender* good = addFileTarget("good.log", Log::Level::Info);
    Log::Error("still logged");
    EXPECT_NE(contents(good).find("still logged"), std::string::npos);
}

TEST_F(LogTest, FullDiskDropsMessagesWithoutBlocking)
{
    // /dev/full accepts the open and fails every write.
    auto* appender = new Log::FileAppender("/dev/full", Log::Level::Trace);
    if (!appender->IsOpen()) {
        // The appender belongs to no target yet, so it is deleted here; further down that is no
        // longer the test's task.
        delete appender;
        KESTRO_SKIP_UNLESS_REQUIRED("/dev/full not available");
    }
    auto* target = new Log::Target(appender, new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    m_targets.push_back(target);
    // Each line is sent to a file that refuses every write. Waiting or trying again without end
    // would hang the test here.
    for (int i = 0; i < 1000; ++i) Log::Error("lost");
    Log::FileAppender* good = addFileTarget("after.log", Log::Level::Info);
    Log::Error("kept");
    EXPECT_NE(contents(good).find("kept"), std::string::npos);
}

TEST_F(LogTest, ClosedAppenderWritesNothing)
{
    Log::FileAppender* log = addFileTarget("closed.log", Log::Level::Info);
    log->Close();
    Log::Error("after close");
    // Read directly, because `contents` would first flush the appender that has just been closed.
    EXPECT_EQ(readFile(log->Path()).find("after close"), std::string::npos);
}

TEST_F(LogTest, InformationWaitsForASecondButWarningsGoOutAtOnce)
{
    Log::FileAppender* log = addFileTarget("waiting.log", Log::Level::Trace);
    // This target is not given to the manager, so it receives only what is sent to it here,
    // without other messages that could flush its buffer.
    Log::Target target(new Log::FileAppender(m_dir.file("own.log"), Log::Level::Trace), new Log::LogLayout);
    auto* own = static_cast<Log::FileAppender*>(target.Appender());
    // Both messages carry the same stamp. The waiting time is measured by it, so a slow run cannot
    // push the second message into the next second.
    const Log::TimeStamp now = Log::TimeStamp::Now();
    target << Log::Message(Log::Level::Warning, "at once", now);
    target << Log::Message(Log::Level::Info, "waits", now);
    EXPECT_NE(readFile(own->Path()).find("at once"), std::string::npos);
    EXPECT_EQ(readFile(own->Path()).find("waits"), std::string::npos) << "the same second: still buffered";
    EXPECT_TRUE(own->HasPending());
    // Reaches file appenders whose target the manager does not know.
    Log::FlushFiles();
    EXPECT_NE(readFile(own->Path()).find("waits"), std::string::npos);
    EXPECT_FALSE(own->HasPending());
    (void)log;
}

TEST_F(LogTest, LinesLongerThanTheBufferArriveWhole)
{
    Log::FileAppender* log = addFileTarget("long.log", Log::Level::Info);
    const std::string longText(200000, 'x');
    Log::Info("before");
    // The short line before it may still be waiting in the buffer and has to be written first, or
    // the order in the file would be wrong.
    Log::Info(longText);
    Log::Info("after");
    const std::string all = contents(log);
    EXPECT_NE(all.find(longText + "\n"), std::string::npos);
    EXPECT_LT(all.find("before"), all.find(longText));
    EXPECT_GT(all.find("after"), all.find(longText));
}

// What waits in the buffer reaches the file when the program exits and when
// it dies of a fatal signal (written by the signal handler with `write`).
TEST_F(LogTest, WaitingLinesReachTheFileAtExitAndOnAFatalSignal)
{
    struct Case {
        const char* file;
        int signal;  // 0: a normal exit
    };
    const Case cases[] = {{"exit.log", 0}, {"segv.log", SIGSEGV}, {"abort.log", SIGABRT}};
    for (const Case& c : cases) {
        // AddressSanitizer takes a segmentation fault, even a raised one, as
        // the fault it reports and ends the program itself: the sanitizer
        // build has the other two ends.
        if (testing_support::kAddressSanitizer && c.signal == SIGSEGV) continue;
        const std::string path = m_dir.file(c.file);
        // Runs in the child process of EXPECT_EXIT. The appender is created there, so the parent
        // has no buffer for this file and sees just what the child wrote.
        const auto logAndEnd = [&] {
            auto* appender = new Log::FileAppender(path, Log::Level::Info);
            Log::Target target(appender, new Log::LogLayout);
            const Log::TimeStamp now = Log::TimeStamp::Now();
            target << Log::Message(Log::Level::Warning, "first", now);
            target << Log::Message(Log::Level::Info, "waiting line", now);
            // std::exit does not destroy local objects, so the destructor of `target` cannot save
            // the line; the appender's buffer must be written by something that runs at exit.
            if (c.signal == 0) std::exit(0);
            std::raise(c.signal);
        };
        if (c.signal == 0) {
            EXPECT_EXIT(logAndEnd(), ::testing::ExitedWithCode(0), "");
        } else {
            // The child has to die of the signal itself, so the handler must let it take effect
            // after writing; a handler that called exit would fail here.
            EXPECT_EXIT(logAndEnd(), ::testing::KilledBySignal(c.signal), "");
        }
        EXPECT_NE(readFile(path).find("waiting line"), std::string::npos) << c.file;
    }
}
