#include "ui/screen_dumps.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/ini_file.h"
#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

class ScreenDumpsTest : public DialogAnswerTest {
protected:
    static void setting(const char* entry, bool on)
    {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutBool("ScreenShots", entry, on);
    }
    static bool settingNow(const char* entry)
    {
        const IniFile ini(FILE_BuildIniFile(2, 1), false);
        return ini.GetBool("ScreenShots", entry, false);
    }
    static std::set<std::string> dumped()
    {
        std::set<std::string> names;
        if (DIR* dir = opendir(DEV_ScreenDumpFolder().c_str())) {
            while (dirent* e = readdir(dir))
                if (e->d_name[0] != '.')
                    names.insert(e->d_name);
            closedir(dir);
        }
        return names;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ScreenDumpsTest, NothingIsDumpedUnlessAsked)
{
    DEV_DoDlgScreenDumps();
    EXPECT_TRUE(dumped().empty());
    EXPECT_EQ(shows, 0);
}

TEST_F(ScreenDumpsTest, ADumpWritesEachBuiltDialogOnceAndClearsTheRequest)
{
    setting("DoScreenShots", true);
    DEV_DoDlgScreenDumps();
    const std::set<std::string> expected{"Set Text Size.bmp", "Input String.bmp", "Input XYZ.bmp"};
    EXPECT_EQ(dumped(), expected);
    EXPECT_FALSE(settingNow("DoScreenShots"));
    const std::string picture = contents(DEV_ScreenDumpFolder() + "Input XYZ.bmp");
    ASSERT_GT(picture.size(), 54u);
    EXPECT_EQ(picture.substr(0, 2), "BM");
    // Asked once: the second request does nothing.
    for (const std::string& name : expected)
        std::remove((DEV_ScreenDumpFolder() + name).c_str());
    DEV_DoDlgScreenDumps();
    EXPECT_TRUE(dumped().empty());
}

TEST_F(ScreenDumpsTest, WithoutOneShotTheRequestStays)
{
    setting("DoScreenShots", true);
    setting("OneShot", false);
    DEV_DoDlgScreenDumps();
    EXPECT_TRUE(settingNow("DoScreenShots"));
    EXPECT_EQ(dumped().size(), 3u);
}

TEST_F(ScreenDumpsTest, AnExistingPictureIsKeptWhenSkippingButTheDialogStillCloses)
{
    TestDialog dialog(0, "Existing");
    CheckPathExist(DEV_ScreenDumpFolder());
    const std::string path = DEV_ScreenDumpFolder() + "Existing.bmp";
    std::ofstream(path) << "old";
    DEV_DoScreenDump(dialog, 0, 1);
    EXPECT_EQ(contents(path), "old");
    EXPECT_FALSE(dialog.IsManaged());
    DEV_DoScreenDump(dialog, 1, 1);
    EXPECT_EQ(contents(path).substr(0, 2), "BM");
    // Only the picture: the temporary file was renamed over it.
    EXPECT_EQ(dumped(), std::set<std::string>{"Existing.bmp"});
}

TEST_F(ScreenDumpsTest, FileNamesStayInsideTheDumpFolder)
{
    const struct {
        const char* section;
        const char* name;
    } cases[] = {
        {"Input XYZ", "Input XYZ.bmp"},
        {"../../etc/passwd", "______etc_passwd.bmp"},
        {"a/b", "a_b.bmp"},
        {"", "Dialog.bmp"},
        {nullptr, "Dialog.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DEV_ScreenDumpFileName(c.section), c.name);
    }
    TestDialog dialog(0, "../escape");
    DEV_DoScreenDump(dialog, 1, 1);
    EXPECT_EQ(dumped(), std::set<std::string>{"___escape.bmp"});
}

TEST_F(ScreenDumpsTest, OnlyListedDialogsCanRegister)
{
    EXPECT_TRUE(DEV_RegisterScreenDumpDialog("qozWorkPlnDlgC", nullptr));
    EXPECT_FALSE(DEV_RegisterScreenDumpDialog("qozNotADialog", nullptr));
    EXPECT_FALSE(DEV_RegisterScreenDumpDialog(nullptr, nullptr));
}

} // namespace
