// The splash and About window: the layout from "splash.ini", the window
// sizes, the hot spots and what a click does, on the in-memory screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/help_commands.h"
#include "app/splash.h"
#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "ui/list_controls.h"
#include "ui/ui_fixture.h"

namespace {

// Checks the splash and About windows without a browser or a message box: the fixture replaces the
// help openers with ones that append to this list, and the tests read from it what a click did.
// The list is static because those openers capture nothing, so it outlives a test and has to be
// cleared. Layout tests write a small ini file and read it back through SPLASH_ReadLayout; window
// tests build the dialog and send it mouse events directly.
std::vector<std::string>& opened()
{
    static std::vector<std::string> o;
    return o;
}

class SplashTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        // The program's string table points into this fixture, so TearDown clears the pointer
        // before the member dies.
        SS = &strings;
        // The edition is global and one test changes it, so each test starts again from the same
        // one.
        BASE_SetEdition(qozEdition::Kestro);
        opened().clear();
        HelpOpeners& o = HELP_Openers();
        // push_back returns nothing; the comma makes the lambda answer true, as if the page had
        // opened.
        o.openWebAddress = [](const std::string& url) { return opened().push_back(url), true; };
        o.showMessage = [](const std::string& text) { opened().push_back("message " + text); };
    }
    void TearDown() override
    {
        DLG_SplashTearDown();
        HELP_ResetOpeners();
        // Pops until nothing is left, so a test that pushed several flavors and one that pushed
        // none end in the same state.
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        SS = nullptr;
        UiTest::TearDown();
    }
    std::string writeIni(const std::string& name, const std::string& text)
    {
        const std::string path = home.file(name);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // anything reads the file.
        std::ofstream(path) << text;
        // IniFile keeps copies by path; without this, a name written twice could give the earlier
        // text.
        IniFile::ForgetCopy(path);
        return path;
    }
    static qozRect bounds(qozDialog& d)
    {
        qozRect r;
        d.GetBounds(r, 1);
        return r;
    }

    InternationalString strings;
};

TEST_F(SplashTest, EmptySplashIniGivesTheDefaultWindows)
{
    const SplashLayout l = SPLASH_ReadLayout(writeIni("empty.ini", ""));
    EXPECT_EQ(l.pictureId, 4500);
    EXPECT_EQ(l.pictureWidth, 530);
    EXPECT_EQ(l.pictureHeight, 350);
    EXPECT_EQ(l.infoColor[1], 50);
    EXPECT_FALSE(l.showPaths);
    // No "splash.ini" in the test's installation: the defaults.
    qozSplashDlgC splash(0, 4), about(1, 5);
    EXPECT_EQ(bounds(splash).Width(), 530);
    // The window is taller than its 350 high picture: 73 more for the splash and 106 for About.
    // The hot spot tests click in that strip.
    EXPECT_EQ(bounds(splash).Height(), 423);
    EXPECT_EQ(bounds(about).Width(), 530);
    EXPECT_EQ(bounds(about).Height(), 456);
    EXPECT_EQ(splash.ControlCount(), 0);
    EXPECT_EQ(about.ControlCount(), 3);
}

TEST_F(SplashTest, ShippedSplashIniSetsTheLayout)
{
    // Leaves the test's own installation for the shipped one; both calls must come before the path
    // is asked for.
    SYS_SetAppPath();
    FILE_ResetFolderState();
    const SplashLayout l = SPLASH_ReadLayout(SPLASH_IniPath());
    EXPECT_NE(SPLASH_IniPath().find("Environ/splash.ini"), std::string::npos);
    EXPECT_EQ(l.pictureWidth, 530);
    EXPECT_EQ(l.pictureHeight, 350);
    EXPECT_EQ((std::vector<int>{l.infoColor[0], l.infoColor[1], l.infoColor[2]}), (std::vector<int>{0, 50, 220}));
    EXPECT_EQ((std::vector<int>{l.nameX, l.nameY, l.companyX, l.companyY, l.buildX, l.buildY}),
              (std::vector<int>{8, 291, 8, 305, 8, 333}));
    EXPECT_TRUE(l.showPaths);
    // The pictures it names are built.
    for (const char* picture : {"4500", "4534", "4600"})
        EXPECT_TRUE(SYS_FileExists((std::string(SYS_QueryInstallFolder(nullptr, 0)) + "Pictures/" + picture + ".png").c_str(),
                                   nullptr))
            << picture;
}

TEST_F(SplashTest, MissingPositionsFollowTheLineBefore)
{
    SplashLayout l = SPLASH_ReadLayout(writeIni("a.ini", "[Settings]\nposNAME=8,291\n"));
    EXPECT_EQ((std::vector<int>{l.companyX, l.companyY, l.buildX, l.buildY}), (std::vector<int>{8, 305, 8, 333}));
    l = SPLASH_ReadLayout(writeIni("b.ini", "[Settings]\nposNAME=20,100\nposCOMP=30,200\n"));
    // The build line follows the company, not the name: 200 + 28 = 228 at x 30.
    EXPECT_EQ((std::vector<int>{l.buildX, l.buildY}), (std::vector<int>{30, 228}));
    // A picture size no window could hold keeps the default.
    l = SPLASH_ReadLayout(writeIni("c.ini", "[Settings]\nSplashPictWdHt=-5,30000\n"));
    EXPECT_EQ((std::vector<int>{l.pictureWidth, l.pictureHeight}), (std::vector<int>{530, 350}));
}

TEST_F(SplashTest, NameLineDefaultDependsOnTheEdition)
{
    const struct {
        qozEdition edition;
        short y;
    } cases[] = {{qozEdition::Kestro, 291}, {qozEdition::Druvo, 291}, {qozEdition::KestroShare, 305},
                 {qozEdition::Quorvane, 274}};
    // An empty file leaves the name's position to the default, which is looked up at each read;
    // one file therefore serves all editions.
    const std::string path = writeIni("empty.ini", "");
    for (const auto& c : cases) {
        BASE_SetEdition(c.edition);
        EXPECT_EQ(SPLASH_ReadLayout(path).nameY, c.y) << int(c.edition);
    }
}

TEST_F(SplashTest, BuildLineNamesTheKernelAndItsVersion)
{
    const std::string line = SPLASH_BuildLine();
    // The text stops after the kernel's major version, so a minor update does not break the test.
    EXPECT_NE(line.find("Kestro 0.1.0 Build (877) - Open CASCADE Technology 7."), std::string::npos) << line;
}

TEST_F(SplashTest, AboutHotSpotsLieOverTheStripAndOpenTheirAddresses)
{
    qozSplashDlgC about(1, 5);
    // y 392 is below the picture, in the strip. About has its spots there and none at the top; the
    // splash is the other way round.
    EXPECT_EQ(about.HotSpotAt({20, 392}), 1);
    EXPECT_EQ(about.HotSpotAt({20, 6}), 0);
    EXPECT_EQ(about.HotSpotAt({510, 400}), 7);
    about.MouseUp({20, 392});
    EXPECT_EQ(opened(), std::vector<std::string>{"https://www.kestro.org/"});
    // The user's preferences may name another page, but only a web page.
    {
        // The inner block ends the IniFile's life before the clicks below look the addresses up.
        IniFile prefsFile(FILE_BuildIniFile(2, 0), true);
        prefsFile.PutStr("Splash", "ACIS", "https://example.org/kernel");
        prefsFile.PutStr("Splash", "LW", "file:///etc/passwd");
    }
    opened().clear();
    about.MouseUp({180, 392});
    about.MouseUp({250, 400});
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_EQ(opened()[0], "https://example.org/kernel");
    // The file address is not opened; the click gives a message instead, so the list still has two
    // entries.
    EXPECT_EQ(opened()[1].rfind("message ", 0), 0u);
}

TEST_F(SplashTest, ClickOffTheHotSpotsClosesTheSplash)
{
    DLG_SplashSetUp(0);
    ASSERT_NE(pSplashDlg, nullptr);
    EXPECT_TRUE(pSplashDlg->IsManaged());
    EXPECT_EQ(pSplashDlg->HotSpotAt({20, 392}), 0);
    EXPECT_EQ(pSplashDlg->HotSpotAt({20, 6}), 1);
    pSplashDlg->MouseUp({20, 392});
    EXPECT_TRUE(opened().empty());
    // The click only takes the window off the screen. The object lives until DLG_SplashTearDown,
    // so the pointer can still be used here.
    EXPECT_FALSE(pSplashDlg->IsManaged());
    // The fixture's TearDown calls this again, so it must also work when no splash is left.
    DLG_SplashTearDown();
    EXPECT_EQ(pSplashDlg, nullptr);
}

TEST_F(SplashTest, ControlShiftClickShowsThePartnersLine)
{
    qozSplashDlgC splash(0, 4);
    splash.MouseDown({100, 200}, false);
    EXPECT_EQ(splash.PartnersMode(), 0);
    splash.MouseDown({100, 200}, true);
    EXPECT_EQ(splash.PartnersMode(), 1);
}

TEST_F(SplashTest, ShowPathsListsTheProgramsFolders)
{
    // The Help folder must exist before the paths are listed, because its row is one of the three
    // counted below.
    std::filesystem::create_directories(home.file("install/Help"));
    qozSplashDlgC about(1, 5);
    about.ToggleShowPaths();
    EXPECT_EQ(about.ShowingPaths(), 1);
    char label[32];
    about.GetControlText(102, label, sizeof label);
    EXPECT_STREQ(label, "Hide Paths");
    // The cast gives null if control 105 is missing or of another kind, and the assertion stops
    // the test before it is used.
    auto* list = dynamic_cast<qozListControl*>(about.FindControl(105));
    ASSERT_NE(list, nullptr);
    unsigned rows = 0;
    list->GetItemCount(&rows);
    EXPECT_GE(rows, 3u) << "the installation, its Help folder and the user's folder";
    about.ToggleShowPaths();
    about.GetControlText(102, label, sizeof label);
    EXPECT_STREQ(label, "Show Paths");
}

} // namespace
