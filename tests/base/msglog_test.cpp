// The message log functions and the feature log.
#include "base/msglog.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "base/log.h"
#include "base/upcalls.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

// The hooks installed in SetUp are lambdas without captures, so they can report to the tests only
// through these globals.
int g_questions = 0;
short g_answer = 0;
std::string g_shown;

// Gives each test a log file of its own in a temporary folder and replaces the message box and the
// file viewer by recording hooks, so that no test needs a user.
class MsgLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The level is Info, so debug and trace messages do not reach this file. A test that needs
        // them adds a target of its own.
        m_appender = new Log::FileAppender(m_dir.file("app.log"), Log::Level::Info);
        m_target = new Log::Target(m_appender, new Log::LogLayout);
        Log::LogManager::GetInstance().AddTarget(m_target);
        // The globals outlive each fixture, so counts and answers from the previous test are
        // cleared.
        g_questions = 0;
        g_answer = 0;
        g_shown.clear();
        BASE_Upcalls().messageBox = [](const char*, const char*, short flags) -> short {
            EXPECT_EQ(flags, 4);
            ++g_questions;
            return g_answer;
        };
        BASE_Upcalls().displayDataFile = [](const char* path) -> short {
            g_shown = path;
            return 1;
        };
    }
    void TearDown() override
    {
        // A test may stop with the feature log still open, and the next LOGGER_StartLog would then
        // be refused. Closing it when none is open does no harm, it merely returns false.
        LOGGER_EndLog();
        // The target leaves the shared manager while m_dir still exists, because members are
        // destroyed only after TearDown.
        Log::LogManager::GetInstance().RemoveTarget(m_target);
        BASE_Upcalls() = BaseUpcalls{};
    }
    std::string logged()
    {
        // Written messages may still sit in a buffer, so they are flushed before the file is read
        // back.
        m_appender->Flush();
        return readFile(m_appender->Path());
    }

    TempDir m_dir;
    Log::FileAppender* m_appender = nullptr;
    Log::Target* m_target = nullptr;
};

}  // namespace

TEST_F(MsgLogTest, SourceContextIsBuiltFromTheGivenParts)
{
    // Only the last part of the path is kept, a line of -1 is left out, and with neither part
    // given the context disappears together with its tab.
    const struct {
        const char* file;
        int line;
        const char* expected;
    } cases[] = {
        {"/home/dev/kestro/src/undo/undo.cpp", 12, ":Error:undo.cpp/line 12/:\tfirst\n"},
        {"base/filemgr", -1, ":Error:filemgr/:\tsecond\n"},
        {nullptr, 7, ":Error:line 7/:\tthird\n"},
        {nullptr, -1, ":Error:fourth\n"},
    };
    const char* texts[] = {"first", "second", "third", "fourth"};
    // Texts and cases are paired by index, so both arrays and the bound 4 have to grow together.
    for (int i = 0; i < 4; ++i) MSGLOG_AddErrorMsg(texts[i], cases[i].file, cases[i].line);
    const std::string text = logged();
    for (const auto& c : cases) EXPECT_NE(text.find(c.expected), std::string::npos) << c.expected << "\n" << text;
}

TEST_F(MsgLogTest, LevelsAndDroppedReports)
{
    MSGLOG_AddWarningMsg("warned", "a/b.cpp", 3);
    MSGLOG_AddInfoMsg("informed", nullptr, -1);
    MSGLOG_AddErrorMsg(nullptr, "a/b.cpp", 3);
    MSGLOG_AddDebugMsg("debug", "a/b.cpp", 3);
    MSGLOG_AddTrace("Trace_Undo", "traced", "undo/undo", 40);  // below Info
    // The condition is the failure, not the expectation: true logs "Assertion failed" and false
    // stays silent. That is the reverse of the standard assert.
    MSGLOG_Assert(false, "x", 1);
    MSGLOG_Assert(true, "base/msglog", 5);
    const std::string text = logged();
    EXPECT_NE(text.find(":Warning:b.cpp/line 3/:\twarned\n"), std::string::npos);
    EXPECT_NE(text.find(":Info:informed\n"), std::string::npos);
    EXPECT_NE(text.find(":Error:msglog/line 5/:\tAssertion failed\n"), std::string::npos);
    EXPECT_EQ(text.find("debug"), std::string::npos);
    EXPECT_EQ(text.find("traced"), std::string::npos);
    EXPECT_EQ(text.find(":x/"), std::string::npos);
}

TEST_F(MsgLogTest, TraceContextStartsWithTheCategory)
{
    // A second target at Trace level is needed because the one from the fixture drops these
    // messages.
    auto* traces = new Log::FileAppender(m_dir.file("trace.log"), Log::Level::Trace);
    auto* target = new Log::Target(traces, new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    MSGLOG_AddTrace("Trace_Undo", "undo step", "src/undo/undo.cpp", 88);
    MSGLOG_AddTrace("Trace_Undo", "no source", nullptr, -1);
    traces->Flush();
    const std::string text = readFile(traces->Path());
    // Removed before the checks, since TearDown knows only the target of the fixture.
    Log::LogManager::GetInstance().RemoveTarget(target);
    EXPECT_NE(text.find(":Trace:Trace_Undo/undo.cpp/line 88/:\tundo step\n"), std::string::npos) << text;
    // Without a source the category is dropped as well, so the message stands directly after the
    // level.
    EXPECT_NE(text.find(":Trace:no source\n"), std::string::npos) << text;
}

TEST_F(MsgLogTest, FeatureLogJoinsMessagesAndRefusesASecondStart)
{
    const std::string path = m_dir.file("SatImport.txt");
    EXPECT_FALSE(LOGGER_AddMessage("nowhere"));
    EXPECT_FALSE(LOGGER_HasLogMessages());
    ASSERT_TRUE(LOGGER_StartLog(path));
    // An open log is not enough for this to be true; something must have been added to it.
    EXPECT_FALSE(LOGGER_HasLogMessages());
    EXPECT_FALSE(LOGGER_StartLog(m_dir.file("other.txt")));
    // The expected text holds the source position of the report, so moving that statement in
    // msglog means updating this string too. The same goes for the report of a file that cannot be
    // opened.
    EXPECT_NE(logged().find(
                  "msglog/line 329/:\tCannot start a log file. Use LOGGER_EndLog() to close previous log file.\n"),
              std::string::npos);
    EXPECT_TRUE(LOGGER_AddMessage("one"));
    EXPECT_TRUE(LOGGER_AddMessage("two\n"));
    EXPECT_TRUE(LOGGER_HasLogMessages());
    EXPECT_TRUE(LOGGER_EndLog());
    EXPECT_FALSE(LOGGER_EndLog());
    // Messages are joined exactly as given. "one" has no line break of its own, so "two" follows
    // on the same line.
    EXPECT_EQ(readFile(path), "onetwo\n");
}

TEST_F(MsgLogTest, FeatureLogThatCannotBeCreatedLeavesNoneOpen)
{
    const std::string path = m_dir.file("missing/folder/log.txt");
    EXPECT_FALSE(LOGGER_StartLog(path));
    EXPECT_NE(logged().find("msglog/line 339/:\tFile: " + path + "Cannot be opened for writing. Canceling logging..."),
              std::string::npos);
    EXPECT_FALSE(LOGGER_AddMessage("x"));
    // With no log open this must return without a question, as a caller may reach it after a
    // failed start.
    LOGGER_CheckAndClose(path, "Show?", "Import");
    EXPECT_EQ(g_questions, 0);
}

TEST_F(MsgLogTest, CheckAndCloseAsksOnlyWhenThereAreNotesAndShowsOnYes)
{
    const std::string path = m_dir.file("Import.txt");
    LOGGER_StartLog(path);
    // The empty log is closed without a question. That closing matters for the steps below,
    // because LOGGER_StartLog refuses while a log is open.
    LOGGER_CheckAndClose(path, "Show the notes?", "Import");
    EXPECT_EQ(g_questions, 0);

    LOGGER_StartLog(path);
    LOGGER_AddMessage("a note");
    // Answer 0 declines, so the question is counted but no file is shown. Answer 1 further down
    // passes the path to the viewer.
    g_answer = 0;
    LOGGER_CheckAndClose(path, "Show the notes?", "Import");
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(g_shown, "");

    LOGGER_StartLog(path);
    LOGGER_AddMessage("a note");
    g_answer = 1;
    LOGGER_CheckAndClose(path, "Show the notes?", "Import");
    EXPECT_EQ(g_shown, path);
    EXPECT_FALSE(LOGGER_HasLogMessages());
}

TEST_F(MsgLogTest, LogHelperAsksAtScopeEndOnlyWhenItsOperationLogged)
{
    testing_support::ScopedEnvironment environment;
    // LogHelper builds its path below this folder, so pointing it at the temporary one keeps the
    // test out of the real home.
    environment.set("XDG_DATA_HOME", m_dir.path());
    g_answer = 1;
    { LogHelper quiet("SatImport.txt", "Show?", "Reading"); }
    // The helper has already been destroyed at its closing brace. It logged nothing, so no
    // question came even though the answer was set to yes.
    EXPECT_EQ(g_questions, 0);
    {
        LogHelper noisy("SatImport.txt", "Show?", "Reading");
        EXPECT_EQ(noisy.Path(), m_dir.path() + "/kestro/temp/SatImport.txt");
        LOGGER_AddMessage("face 3 repaired\n");
    }
    // The question comes from the destructor, so it can be counted only after the scope has ended.
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(g_shown, m_dir.path() + "/kestro/temp/SatImport.txt");
}
