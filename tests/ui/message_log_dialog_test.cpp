// The message-log dialog and its appender: lines, levels, the maximum from
// "msglog.ini", hidden and shown dialogs, Clear.
#include "ui/message_log_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "ui/ui_fixture.h"

namespace {

using kestro_test::UiTest;

class MessageLogTest : public UiTest {
protected:
    void writeSettings(const char* text)
    {
        std::string path = FILE_BuildAppFile(2, "msglog.ini");
        std::string folder = path.substr(0, path.rfind('/') + 1);
        std::filesystem::create_directories(folder);
        std::ofstream(path) << text;
        ASSERT_TRUE(std::ifstream(path).good()) << path;
    }
    static std::vector<std::string> lines(const qozMsgLogDlgC& dialog)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < dialog.LineCount(); ++i)
            out.push_back(dialog.Line(i));
        return out;
    }
    static bool clearEnabled(const qozMsgLogDlgC& dialog)
    {
        ControlClass* c = SYS_ControlRecord(dialog.FindControl(qozMsgLogDlgC::kClear)->GetSysObj());
        return c && c->control && c->control->enabled;
    }
    Log::LogLayout layout;
};

TEST_F(MessageLogTest, AppenderShowsMessagesAtOrAboveItsThresholdWithTheirLevels)
{
    qozMsgLogAppender appender(Log::Level::Warning);
    qozMsgLogDlgC& dialog = *appender.Dialog();
    EXPECT_EQ(dialog.GetMaxSize(), 100u) << "no msglog.ini";
    EXPECT_FALSE(appender.AutoShow());
    appender.Append(layout, Log::Message(Log::Level::Error, "dropped while hidden"));
    EXPECT_EQ(dialog.LineCount(), 0u);

    MSGLOG_ForceShow();
    ASSERT_TRUE(dialog.IsManaged());
    appender.Append(layout, Log::Message(Log::Level::Info, "below the threshold"));
    appender.Append(layout, Log::Message(Log::Level::Warning, "disk\tnearly full\r\n"));
    appender.Append(layout, Log::Message(Log::Level::Error, "write failed"));
    auto shown = lines(dialog);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(":Warning:"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("disk nearly full"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find_first_of("\t\r\n"), std::string::npos);
    EXPECT_NE(shown[1].find(":Error:"), std::string::npos) << shown[1];
    EXPECT_TRUE(clearEnabled(dialog));

    appender.SetThreshold(Log::Level::Trace);
    appender.Append(layout, Log::Message(Log::Level::Trace, "now shown"));
    EXPECT_EQ(dialog.LineCount(), 3u);
}

TEST_F(MessageLogTest, SettingsFileSetsTheMaximumAndAutoShow)
{
    writeSettings("[Message Log]\r\nMaxItems=3\r\nAutoShow=TRUE\r\n");
    qozMsgLogAppender appender(Log::Level::Trace);
    qozMsgLogDlgC& dialog = *appender.Dialog();
    EXPECT_EQ(dialog.GetMaxSize(), 3u);
    for (const char* text : {"one", "two", "three", "four", "five"})
        appender.Append(layout, Log::Message(Log::Level::Info, text));
    EXPECT_TRUE(dialog.IsManaged()) << "auto-show";
    auto shown = lines(dialog);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find("three"), std::string::npos);
    EXPECT_NE(shown[2].find("five"), std::string::npos);
}

TEST_F(MessageLogTest, LoweringTheMaximumDropsTheOldestLinesAndClearEmptiesTheList)
{
    qozMsgLogDlgC dialog(0x8000008);
    for (const char* text : {"a", "b", "c", "d"})
        dialog.AddString(text);
    dialog.SetMaxSize(2);
    EXPECT_EQ(lines(dialog), (std::vector<std::string>{"c", "d"}));
    dialog.SetMaxSize(0);
    dialog.AddString("e");
    dialog.AddString("f");
    EXPECT_EQ(dialog.LineCount(), 4u);

    dialog.Manage();
    qozRect r = dialog.ButtonBounds();
    clock.advanceTicks(120);
    postClick(onScreen(dialog.GetSysObj(), {short(r.left + 3), short(r.top + 3)}));
    for (int n = 0; n < 10 && events().size() > 0; ++n)
        pumpOnce();
    EXPECT_EQ(dialog.LineCount(), 0u);
    EXPECT_EQ(dialog.GetSelectedIndex(), -1);
    EXPECT_FALSE(clearEnabled(dialog));
}

TEST_F(MessageLogTest, LayoutFollowsTheClientSize)
{
    qozMsgLogDlgC dialog(0x8000008);
    dialog._CalcCtlBounds(200, 400);
    EXPECT_EQ(dialog.ListBounds(), (qozRect{5, 5, 390, 163}));
    // b = (400 - 50) / 4 = 87; left = 200 - 43
    EXPECT_EQ(dialog.ButtonBounds(), (qozRect{157, 174, 243, 195}));
}

} // namespace
