// The Folders page: the "/" a typed custom folder gets, one refusal message
// for each copy that would go nowhere or onto its own source, the copy's
// summary, and the Open buttons handing the folder to the desktop's opener
// as one argument.
#include "preferences/prefs_folders_page.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/edition.h"
#include "base/file_system.h"
#include "page_fixture.h"
#include "platform/launching.h"

namespace {

namespace fs = std::filesystem;
using Page = qozPathesPrefsPage;

// Works the Folders page through its controls, then checks the saved preferences, the messages
// shown and the files on disk. A test opens the page, usually turns on the custom folder with
// chooseCustom, and presses a button; copy picks source and target and leaves in messages only
// what that press showed. The home folder, dialog, prefs and messages come from the base fixture.
// The desktop opener and the network folder are set outside the dialog, so TearDown clears them
// before the base takes the rest down.
class FoldersPageTest : public prefs_pages_test::PageTest {
protected:
    void TearDown() override
    {
        SYS_SetDesktopOpener("", false);
        FILE_SetNetworkDirectory("");
        PageTest::TearDown();
    }
    void chooseCustom(const std::string& folder)
    {
        click(Page::kCustomId, true);
        type(Page::kCustomFolderId, folder.c_str());
    }
    void copy(unsigned from, unsigned to)
    {
        auto* first = dynamic_cast<qozDropDownControl*>(dialog->FindControl(Page::kFirstId));
        auto* second = dynamic_cast<qozDropDownControl*>(dialog->FindControl(Page::kSecondId));
        // The lists count differently: in the first, 0 is the user folder and 1 all users; in the
        // second, 0 is all users and 1 the custom folder. So copy(0, 1) goes from the user folder
        // to the custom one.
        first->SetCurItem(from);
        second->SetCurItem(to);
        // Without this a second copy in the same test would find two messages where it expects
        // one.
        messages.clear();
        push(Page::kNowId);
    }
};

TEST_F(FoldersPageTest, ATypedCustomFolderGetsItsSlashAndBecomesTheSharedLocation)
{
    const std::string shared = home.file("shared");
    fs::create_directories(shared);
    open("", "Folders");
    chooseCustom(shared);
    ok();
    EXPECT_EQ(prefs->pathesGroup->customPath, shared + "/");
    EXPECT_TRUE(prefs->pathesGroup->customIsChecked);
    EXPECT_FALSE(prefs->pathesGroup->networkIsChecked);
    EXPECT_EQ(user("Pathes", "Custom"), shared + "/");
}

TEST_F(FoldersPageTest, ACopyThatWouldGoNowhereOrOntoItselfIsRefusedWithOneMessage)
{
    const std::string userFolder = SYS_GetCurrentUserDirectory();
    const std::string allUsers = SYS_GetAllUsersDirectory();
    fs::create_directories(userFolder + "kestro/PhotoRender/Textures");
    // Gives the cases that start from the user folder a real file to copy.
    std::ofstream(userFolder + "kestro/PhotoRender/Textures/t.png") << "x";
    fs::create_directories(allUsers);
    // The link and the user folder differ as text but are one directory, so comparing the two
    // paths as strings would let this case through.
    fs::create_symlink(userFolder, home.file("link"));
    std::string bare = userFolder;
    while (!bare.empty() && bare.back() == '/') bare.pop_back();
    struct Case {
        const char* what;
        unsigned from, to;
        std::string custom;
        unsigned message;
    };
    // Message 5575 answers a target that is the source itself, however it is spelt, and 5571 a
    // target folder that does not exist.
    const Case cases[] = {
        {"all users onto all users", 1, 0, "", 5575},
        {"a missing target", 0, 1, home.file("missing/"), 5571},
        {"the user folder spelt without its slash", 0, 1, bare, 5575},
        {"the user folder through a link", 0, 1, home.file("link"), 5575},
    };
    for (const Case& c : cases) {
        open("", "Folders");
        // The first case copies to all users, so it needs no custom folder and leaves that option
        // alone.
        if (!c.custom.empty()) chooseCustom(c.custom);
        copy(c.from, c.to);
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0], ISTR_Text(c.message)) << c.what;
        // Each case starts from a newly opened dialog, with no choice carried over from the one
        // before.
        dialog.reset();
    }
    EXPECT_FALSE(fs::exists(allUsers + "kestro/PhotoRender/Textures/t.png")) << "nothing copied";
}

TEST_F(FoldersPageTest, TheCopySumsTheFilesOfEveryLibraryFolder)
{
    const std::string userFolder = SYS_GetCurrentUserDirectory();
    const std::string shared = home.file("shared/");
    fs::create_directories(shared);
    // One file for each of three library folders, which makes the expected sum 3. The material
    // lies one folder deeper, so the copy has to go into subfolders too.
    for (const char* file : {"PhotoRender/Textures/t.png", "PhotoRender/Materials/kxi/m.kxi", "PhotoRender/Posts/p.kxp"}) {
        fs::create_directories(fs::path(userFolder + "kestro/" + file).parent_path());
        std::ofstream(userFolder + "kestro/" + file) << "x";
    }
    open("", "Folders");
    chooseCustom(shared);
    copy(0, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3 " + ISTR_Text(5573));
    EXPECT_TRUE(fs::exists(shared + "kestro/PhotoRender/Materials/kxi/m.kxi"));
    EXPECT_EQ(user("Pathes", "Custom"), shared) << "the choice is saved before the copy";
    // Replacing is still on here, so the same three files are written again and the count stays 3
    // rather than dropping to 0.
    copy(0, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3 " + ISTR_Text(5573)) << "replaced and counted";
    click(Page::kReplaceId, false);
    copy(0, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ISTR_Text(5574)) << "all there: skipped and not counted";
}

TEST_F(FoldersPageTest, TheOpenButtonsHandTheFolderToTheOpenerAsOneArgument)
{
    const std::string script = home.file("opener.sh"), out = home.file("args.txt");
    {
        // The inner block closes the script before it is run: its text has to be on disk, and a
        // file still open for writing may be refused for execution.
        std::ofstream recorder(script);
        // The script writes each argument on a line of its own. It fills a .part file and renames
        // it at the end, so once args.txt exists it is complete.
        recorder << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".part'\nmv '" << out
                 << ".part' '" << out << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    SYS_SetDesktopOpener(script, false);
    // The name would break up in a shell: unquoted, it would end the command at the semicolon and
    // give the opener two arguments, one ending in "a" and then "b".
    const std::string odd = home.file("a b; $(id)/");
    fs::create_directories(odd);
    open("", "Folders");
    chooseCustom(odd);
    click(Page::kCustomId, true);
    push(Page::kOpenCustomId);
    // The opener runs apart from the test, so this waits up to 500 times 10 ms, about 5 seconds.
    // If the file never comes, no lines are read and the size check fails.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(fs::path(lines[0]), fs::path(odd));
}

TEST_F(FoldersPageTest, TheViewerEditionHasNoFoldersPage)
{
    open();
    EXPECT_TRUE(dialog->Categories()->SetCurItem("Folders")) << "the full edition has it";
    dialog.reset();
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiShare), 1);
    open();
    // The answer is kept until the dialog is gone and the flavour popped, so the dialog lives
    // wholly under the pushed flavour and later tests get the full edition back.
    const bool found = dialog->Categories()->SetCurItem("Folders");
    dialog.reset();
    rtiMgr.PopRuntimeFlavor();
    EXPECT_FALSE(found);
}

}  // namespace
