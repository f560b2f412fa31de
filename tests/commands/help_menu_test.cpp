// The Help menu built from "help.ini", the Tutorials submenu from the
// tutorial files and the Samples submenu from the sample documents.
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "commands/help_menu.h"
#include "menu_fixture.h"
#include "support/temp_home.h"

namespace {

// Builds the Help, Tutorials and Samples menus from files in an installation folder and compares
// them with the expected entries as lines of text. SetUp points the application path at an empty
// temporary folder; a test writes its files there, or switches to the shipped tree, then calls
// mbar_Help or mbar_Samples and passes the menu to describe. The string table, the application
// path and the folder state are shared by the whole process, so files must be in place before a
// menu is built, and TearDown resets that state for the next test.
class HelpMenuTest : public kestro_test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &strings;
        useInstallation(install.path());
    }
    void TearDown() override
    {
        // SS points at the strings member, which dies with the fixture, so the global must be
        // cleared before then.
        SS = nullptr;
        SYS_SetAppPath();
        FILE_ResetFolderState();
        MenuTest::TearDown();
    }
    // The folder state is reset after the path is set, so that nothing worked out for the previous
    // folder carries over to the new one.
    void useInstallation(const std::string& folder)
    {
        SYS_SetAppPath(folder);
        FILE_ResetFolderState();
    }
    // The shipped installation tree the build lays out.
    void useShippedInstallation()
    {
        // Called without a folder, SYS_SetAppPath drops the temporary path that SetUp put in
        // place.
        SYS_SetAppPath();
        FILE_ResetFolderState();
    }
    void write(const std::string& relative, const std::string& text)
    {
        const std::string path = install.file(relative);
        // An ofstream does not create folders: without this step, opening "Help/help.ini" in an
        // empty installation would fail and nothing would be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
        // The stream above is a temporary, closed at the end of its statement, so the text is on
        // disk by now. Dropping the kept copy of this path makes the next IniFile read the new
        // text.
        IniFile::ForgetCopy(path);
    }
    void writeHelpIni(const std::string& text) { write("Help/help.ini", text); }

    // One line per entry: "item <label> <v1>,<v2>", "---" or "menu <id> <label>".
    static std::vector<std::string> describe(const qozMenu& menu)
    {
        std::vector<std::string> lines;
        // Menu positions run from 1 to EntryCount inclusive, not from 0.
        for (int i = 1; i <= menu.EntryCount(); ++i) {
            // A position is tried as a submenu first and as an item only if that fails.
            if (const qozMenu* sub = menu.SubmenuAt(i)) {
                // A submenu's command number holds its id times 256, so 53760 is printed as menu
                // 210.
                lines.push_back("menu " + std::to_string(sub->Cmd() / 256) + " " + sub->Label());
            } else if (const qozMenuItem* item = menu.ItemAt(i)) {
                // Command number 0 marks a separator. Item 0 of a tutorial is not mistaken for
                // one, because its number still carries the menu id: 210 * 256 + 0 = 53760.
                if (item->Cmd() == 0)
                    lines.push_back("---");
                else
                    lines.push_back(std::string("item ") + item->Label() + " " + std::to_string(item->Value1()) + "," +
                                    std::to_string(item->Value2()));
            }
        }
        return lines;
    }

    InternationalString strings;
    testing_support::TempHome home;
    testing_support::TempDir install;
};

using Lines = std::vector<std::string>;

TEST_F(HelpMenuTest, ShippedHelpMenuOffersTheGuidesTutorialsWebSupportAndAboutLast)
{
    useShippedInstallation();
    std::unique_ptr<qozMenu> help(mbar_Help());
    EXPECT_EQ(help->Cmd(), 142u * 256);
    EXPECT_EQ(describe(*help), (Lines{"item Getting Started 142,1", "item Users Guide 142,2", "item Release Notes 142,3",
                                      "---", "menu 209 Tutorials", "---", "item Kestro on the Web 142,4",
                                      "item Write to Support... 142,5", "---", "item About Kestro 142,128"}));
    const qozMenu* tutorials = help->FindMenu(209);
    ASSERT_NE(tutorials, nullptr);
    EXPECT_EQ(describe(*tutorials), (Lines{"menu 210 Drawing Lines", "menu 211 Selecting and Editing", "---",
                                           "item Kestro Tutorials on the Web 251,0"}));
    // The guides are built into the tutorials folder; the models are not
    // shipped, so their items stay out.
    EXPECT_EQ(describe(*help->FindMenu(210)), (Lines{"item Step-by-Step Guide 210,0"}));
    EXPECT_EQ(describe(*help->FindMenu(211)), (Lines{"item Step-by-Step Guide 211,0"}));
    // Tutorial items are numbered from 0 in their command numbers too, as the
    // command switch finds them.
    const qozMenuItem* steps = help->FindItem(210 * 256 + 0);
    ASSERT_NE(steps, nullptr);
    EXPECT_STREQ(steps->Label(), "Step-by-Step Guide");
    EXPECT_NE(help->FindItem(251 * 256 + 0), nullptr);
    const TutorialEntry* lines = HELP_TutorialOfMenu(210);
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(SYS_FileExists(lines->steps.path.c_str(), nullptr)) << lines->steps.path;
}

TEST_F(HelpMenuTest, ShippedHelpDocumentsAreBuiltBesideHelpIni)
{
    useShippedInstallation();
    const IniFile ini(HELP_IniPath(), false);
    // The cut keeps the last slash, so a file name can be appended directly.
    const std::string folder = HELP_IniPath().substr(0, HELP_IniPath().rfind('/') + 1);
    int documents = 0;
    for (const HelpMenuEntry& e : HELP_MenuEntries(ini)) {
        // Only commands of kind "file" name a document; separators, submenus and commands of other
        // kinds have no file to look for.
        if (e.kind != HelpMenuEntry::Command || !qozMenuCmdTypeIs(ini, e.key.c_str(), "file"))
            continue;
        char file[512];
        ini.GetStr(e.key.c_str(), "file", "", file, sizeof file);
        EXPECT_TRUE(SYS_FileExists((folder + file).c_str(), nullptr)) << file;
        ++documents;
    }
    // The exact count keeps the test from passing when the loop found no document to check.
    EXPECT_EQ(documents, 3);
}

TEST_F(HelpMenuTest, SeparatorsTutorialsAndSubmenuKindsTakeNoNumber)
{
    // A submenu kind other than the Tutorials key once took a number in the
    // menu but not in the handler, so every later item ran the next command.
    writeHelpIni("[MenuText]\nFirst=First\nSEPARATOR_a=\nTutorials=T\nMore=More\nSecond=Second\n"
                 "[First]\nType=www\n[Tutorials]\nType=file\n[More]\nType=SubMenu\n[Second]\nType=url\n");
    const IniFile ini(HELP_IniPath(), false);
    std::vector<std::string> numbered;
    for (const HelpMenuEntry& e : HELP_MenuEntries(ini))
        numbered.push_back(e.key + "=" + std::to_string(e.number));
    // Only commands advance the count. The separator and both submenu keys report 0, so Second
    // follows First as 2.
    EXPECT_EQ(numbered, (Lines{"First=1", "SEPARATOR_a=0", "Tutorials=0", "More=0", "Second=2"}));
    std::unique_ptr<qozMenu> help(mbar_Help());
    // Tutorials with Type=file and More with Type=SubMenu add no entry at all, and Second carries
    // the same number 2 here as in the entry list above.
    EXPECT_EQ(describe(*help), (Lines{"item First 142,1", "---", "item Second 142,2", "---", "item About Kestro 142,128"}));
}

TEST_F(HelpMenuTest, CommandNumbersNeverReachAbout)
{
    std::string ini = "[MenuText]\n";
    for (int n = 1; n <= 130; ++n)
        ini += "K" + std::to_string(n) + "=Entry " + std::to_string(n) + "\n";
    writeHelpIni(ini);
    std::unique_ptr<qozMenu> help(mbar_Help());
    // 127 commands, a separator and About: the 128th entry would have run About.
    EXPECT_EQ(help->EntryCount(), 129);
    const qozMenuItem* about = help->FindItem(MENU_CommandNumber(142, 128));
    ASSERT_NE(about, nullptr);
    // About in position 129 and "Entry 127" in position 127 show that entries 128 to 130 were
    // dropped from the end and moved nothing else.
    EXPECT_EQ(help->IndexOf(about), 129);
    EXPECT_STREQ(help->ItemAt(127)->Label(), "Entry 127");
}

TEST_F(HelpMenuTest, UseTheseFalseEmptiesTheLabelsAndIsNoEntry)
{
    writeHelpIni("[MenuText]\nUseThese=FALSE\nGuide=The Guide\n[Guide]\nType=file\nfile=g.pdf\n");
    std::unique_ptr<qozMenu> help(mbar_Help());
    // The label is empty, which leaves two spaces in the line. Guide still takes number 1, so
    // UseThese used none up.
    EXPECT_EQ(describe(*help), (Lines{"item  142,1", "---", "item About Kestro 142,128"}));
}

TEST_F(HelpMenuTest, MissingHelpIniLeavesOnlyAbout)
{
    std::unique_ptr<qozMenu> help(mbar_Help());
    // The separator above About is added even when no entry comes before it.
    EXPECT_EQ(describe(*help), (Lines{"---", "item About Kestro 142,128"}));
    EXPECT_NE(help->FindItem(MENU_CommandNumber(142, 128)), nullptr);
}

TEST_F(HelpMenuTest, KindAndLabelReaders)
{
    // macType wins over Type when a section has both, Type is used when it stands alone, and case
    // is ignored. A section with neither key matches no kind, not even the empty one.
    writeHelpIni("[MenuText]\nA=abcdefgh\n[Both]\nmacType=WWW\nType=file\n[TypeOnly]\nType=Exe\n[None]\n");
    const IniFile ini(HELP_IniPath(), false);
    const struct {
        const char* section;
        const char* kind;
        short expected;
    } cases[] = {
        {"Both", "www", 1}, {"Both", "file", 0}, {"TypeOnly", "exe", 1}, {"None", "", 0}, {"Missing", "file", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qozMenuCmdTypeIs(ini, c.section, c.kind), c.expected) << c.section << " " << c.kind;
    // Five bytes hold four characters and the terminator, so a label that is found and the default
    // text are both cut to four.
    char label[5];
    getHelpMenuText(ini, "MenuText", "A", "default", label, sizeof label);
    EXPECT_STREQ(label, "abcd");
    getHelpMenuText(ini, "MenuText", "Missing", "default", label, sizeof label);
    EXPECT_STREQ(label, "defa");
}

TEST_F(HelpMenuTest, TutorialIdsStopBelowSamplesAndTheWebLink)
{
    // Ids ran on without limit: the 41st and 42nd tutorial took 250 and 251
    // and opened a sample and the web page.
    writeHelpIni("[MenuText]\nTutorials=T\n[Tutorials]\nType=MENU\n");
    // Ids start at 210, so T00 to T39 take 210 to 249 and the last two files get none. The
    // two-digit numbers keep name order and number order the same.
    for (int n = 0; n < 42; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Tutorials/T%02d.ini", n);
        write(name, "[Settings]\ntitle=Lesson\n[Step-by-step]\ntype=url\nurl=https://example.org/\n");
    }
    std::unique_ptr<qozMenu> help(mbar_Help());
    const qozMenu* tutorials = help->FindMenu(209);
    ASSERT_NE(tutorials, nullptr);
    // The two extra entries are the separator and the web link.
    EXPECT_EQ(tutorials->EntryCount(), kMaxTutorials + 2);
    EXPECT_NE(help->FindMenu(249), nullptr);
    EXPECT_EQ(help->FindMenu(250), nullptr);
    EXPECT_EQ(help->FindItem(MENU_CommandNumber(250, 1)), nullptr);
    ASSERT_NE(HELP_TutorialOfMenu(249), nullptr);
    EXPECT_EQ(HELP_TutorialOfMenu(249)->file, "T39.ini");
    EXPECT_EQ(HELP_TutorialOfMenu(250), nullptr);
    // Every tutorial has the same title; each id still names its own file.
    EXPECT_EQ(HELP_TutorialOfMenu(210)->file, "T00.ini");
    EXPECT_EQ(HELP_TutorialOfMenu(211)->file, "T01.ini");
}

TEST_F(HelpMenuTest, TutorialDocumentsAreOfferedWhenPresentOrAddressed)
{
    writeHelpIni("[MenuText]\nTutorials=T\n[Tutorials]\nType=MENU\n");
    write("Tutorials/Alpha.ini", "[Settings]\ntitle=First Steps\n[Video]\ntype=url\nurl=https://example.org/v\n");
    // The step-by-step guide is found by the tutorial's own name with ".pdf"; Alpha.ini has no
    // section for it.
    write("Tutorials/Alpha.pdf", "pdf");
    // Without a title the file's name becomes the label, and an empty file name offers no
    // document.
    write("Tutorials/Beta.ini", "[Video]\ntype=file\nfile=\n");
    write("Tutorials/Beta.ini.bak", "not a tutorial");
    write("Tutorials/Gamma.ini", "[Model]\nfile=Gamma model.ke\n");
    write("Tutorials/Gamma model.ke", "model");
    std::unique_ptr<qozMenu> help(mbar_Help());
    EXPECT_EQ(describe(*help->FindMenu(209)), (Lines{"menu 210 First Steps", "menu 211 Beta", "menu 212 Gamma", "---",
                                                     "item Kestro Tutorials on the Web 251,0"}));
    EXPECT_EQ(describe(*help->FindMenu(210)), (Lines{"item Step-by-Step Guide 210,0", "item Video 210,1"}));
    // No document at all: the submenu stays, empty, and keeps its id.
    EXPECT_EQ(describe(*help->FindMenu(211)), Lines{});
    // An item's number stands for the kind of document, not its position: the model is 2 even when
    // the guide (0) and the video (1) are absent.
    EXPECT_EQ(describe(*help->FindMenu(212)), (Lines{"item Model 212,2"}));
}

TEST_F(HelpMenuTest, ViewerEditionHasNoTutorials)
{
    // The ini and a tutorial file are both in place, so only the edition can account for the
    // missing submenu.
    writeHelpIni("[MenuText]\nTutorials=T\n[Tutorials]\nType=MENU\n");
    write("Tutorials/Alpha.ini", "[Settings]\ntitle=A\n");
    BASE_SetEdition(qozEdition::KestroShare);
    std::unique_ptr<qozMenu> help(mbar_Help());
    EXPECT_EQ(help->FindMenu(209), nullptr);
}

TEST_F(HelpMenuTest, SamplesListTheDocumentsOnly)
{
    write("Samples/Bracket.ke", "x");
    write("Samples/Notes.txt", "x");
    write("Samples/Arm.ke", "x");
    std::unique_ptr<qozMenu> samples(mbar_Samples());
    EXPECT_EQ(samples->Cmd(), 250u * 256);
    // Arm.ke was written last but comes first: the list is in name order, and the skipped text
    // file leaves no gap in the numbers.
    EXPECT_EQ(describe(*samples), (Lines{"item Arm.ke 250,0", "item Bracket.ke 250,1"}));
}

TEST_F(HelpMenuTest, SampleExtensionsOfEveryEditionMatchWithoutRegardToCase)
{
    write("Samples/Bracket.DR", "x");
    write("Samples/notes.txt", "x");
    write("Samples/Shaft.mi", "x");
    std::unique_ptr<qozMenu> samples(mbar_Samples());
    EXPECT_EQ(describe(*samples), (Lines{"item Bracket.DR 250,0", "item Shaft.mi 250,1"}));
}

} // namespace
