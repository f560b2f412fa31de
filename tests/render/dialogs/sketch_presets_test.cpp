// The sketch presets' name dialog and the order of a style's parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../library_testing.h"
#include "../render_testing.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "platform/controls.h"
#include "render/dialogs/save_preset_dlg.h"
#include "render/dialogs/sketch_presets.h"
#include "support/temp_home.h"
#include "ui/dialog_answerer.h"

namespace fs = std::filesystem;

namespace {

// A row with no argument comes back with an empty name. It is shown as "-", so a gap in the table
// can be told from a row that is not there.
std::vector<std::string> names(const std::vector<SKD_Parameter>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.name.empty() ? "-" : r.name);
    return out;
}

TEST(SketchParameters, AlignmentPlacesArgumentsAndTheRestFollowInOrder)
{
    testing_support::TempHome home;
    const std::vector<SKD_Parameter> args = {{"a", 3}, {"b", 6}, {"c", 7}, {"d", 4}};
    // The row, counted from zero, is the sum of an entry's two numbers less two: "c=2,1" gives row
    // 1, and so does "b=1,2". Sums past the table are cut to its last row, so with four arguments
    // "a=50,50" lands in row 3 behind three gaps.
    const struct {
        const char* alignment;
        // Arguments without a usable entry follow the last placed row in their given order, and
        // gaps before that row are not filled. An argument pushed out of its row drops out of the
        // result instead of joining the rest: with "b=1,2" and "d=2,1" both want row 1, so b is
        // gone and a and c follow d.
        std::vector<std::string> rows;
    } cases[] = {
        {"", {"a", "b", "c", "d"}},
        {"c=1,1\n", {"c", "a", "b", "d"}},
        {"c=2,1\n", {"-", "c", "a", "b", "d"}},
        {"b=1,2\nd=2,1\n", {"-", "d", "a", "c"}},   // equal rows: the later argument stays
        {"a=50,50\n", {"-", "-", "-", "a", "b", "c", "d"}}, // past the table: its last row
        {"a=0,-7\nb=1,1\n", {"b", "c", "d"}},       // a negative row is row 0, b replaces it
        {"a=x\n", {"a", "b", "c", "d"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        const std::string path = home.file("style" + std::to_string(n++) + ".kxs");
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before the file is read.
        std::ofstream(path) << "[Settings]\nClass=RenderStyle\nType=sketch\n[Alignment]\n" << c.alignment;
        // The file was written past IniFile, so a copy it may hold under this path has to go
        // before the reading.
        IniFile::ForgetCopy(path);
        const IniFile ini(path, false);
        EXPECT_EQ(names(SKD_SortParameters(args, ini)), c.rows);
    }
}

TEST(SketchHelp, OnlyAPageInsideTheInstalledHelpFolderIsOffered)
{
    testing_support::TempHome home;
    // The application path is shared by the whole process. It is kept here and put back at the
    // end, and the folder state is reset after both changes because it depends on that path.
    const std::string oldApp = SYS_QueryInstallFolder(nullptr, 0);
    SYS_SetAppPath(home.file("app/"));
    FILE_ResetFolderState();
    const fs::path help = home.file("app/PhotoRender/Sketch/Help");
    fs::create_directories(help / "sub");
    std::ofstream(help / "sketch.html") << "<p>sketch</p>";
    std::ofstream(help / "sub" / "deep.html") << "<p>deep</p>";
    std::ofstream(home.file("app/PhotoRender/Sketch/outside.html")) << "<p>outside</p>";
    std::ofstream(home.file("secret.html")) << "<p>secret</p>";
    // The link lies in the help folder by its name, but its target lies outside, so a check of the
    // spelled path alone would accept it.
    fs::create_symlink(home.file("secret.html"), help / "linked.html");
    // This has the right name and ending but is a folder, so existence alone must not be enough
    // for a page to be offered.
    fs::create_directories(help / "folder.html");
    // The type is used as a path below the help folder with ".html" added. That is why "sub/deep"
    // finds a page and why "../outside" would name the existing file beside the folder.
    const struct {
        const char* type;
        bool offered;
    } cases[] = {
        {"sketch", true},  {"sub/deep", true}, {"../outside", false}, {"../../../secret", false},
        {"linked", false}, {"missing", false}, {"folder", false},     {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string page = SKD_HelpPage(c.type);
        EXPECT_EQ(!page.empty(), c.offered) << page;
        // The page comes back in canonical form, with links and dots resolved, so the expected
        // path is resolved in the same way.
        if (c.offered) EXPECT_EQ(page, fs::canonical(help / (std::string(c.type) + ".html")).string());
    }
    EXPECT_FALSE(SKD_OpenHelpPage("../outside")) << "nothing opened";
    SYS_SetAppPath(oldApp.c_str());
    FILE_ResetFolderState();
}

// Gives a test an installed and a user's sketch folder below one temporary home. SetUp points the
// application path there, and TearDown puts the old path back while the home still exists, since
// members are destroyed after it.
class SketchStyleFiles : public testing::Test {
protected:
    void SetUp() override
    {
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        oldApp = SYS_QueryInstallFolder(nullptr, 0);
        SYS_SetAppPath(home.file("app/"));
        FILE_ResetFolderState();
        fs::create_directories(installed);
        fs::create_directories(user);
    }
    void TearDown() override
    {
        SYS_SetAppPath(oldApp.c_str());
        FILE_ResetFolderState();
        modes.reset();
    }
    // Writes in binary, so that bytes() gives back exactly this text, and drops IniFile's copy,
    // which would otherwise hide the new contents from the next reading.
    static void write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
        IniFile::ForgetCopy(path.string());
    }
    static std::string bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Must stay above installed and user: their initialisers call home.file, and members are
    // initialised in the order of their declaration.
    testing_support::TempHome home;
    std::unique_ptr<render_testing::ShaderModes> modes;
    std::string oldApp;
    fs::path installed = home.file("app/PhotoRender/Sketch");
    fs::path user = fs::path(home.file(".local/share/kestro/PhotoRender/Sketch"));
};

TEST_F(SketchStyleFiles, ListedByNameWithTheUsersCopyWrittenOnlyWhenTheInstallationBringsSomethingNew)
{
    write(installed / "Pencil.kxs", "[Settings]\nClass=RenderStyle\nType=sketch\npencil=TRUE\n");
    write(installed / "Shadow.kxs", "[Settings]\nClass=RenderStyle\nType=lines and shadow\n");
    // There is no Class entry here, and the file is missing from the expected list although its
    // Type is a known one.
    write(installed / "Broken.kxs", "[Settings]\nType=sketch\n");
    // The user's copies, by hand: a write would change their form.
    write(user / "Pencil.kxs", "[Settings]\nClass=RenderStyle\nType=sketch\npencil=FALSE\n");
    write(user / "Mine.kxs", "[Settings]\nClass=RenderStyle\nType=sketch\nSysDefined=FALSE\n");
    FILE_ResetFolderState();
    // The time is compared as well as the bytes, because a rewrite with equal contents would show
    // in the time alone.
    const auto before = fs::last_write_time(user / "Pencil.kxs");
    const std::string pencil = bytes(user / "Pencil.kxs");
    std::vector<std::string> listed;
    for (const SKD_StyleFile& f : SKD_ReadStyleFiles()) listed.push_back(f.name + ":" + f.type);
    // Pencil lies in both folders but is listed once, and the names are in alphabetical order
    // whichever folder they come from.
    EXPECT_EQ(listed, (std::vector<std::string>{"Mine:sketch", "Pencil:sketch", "Shadow:lines and shadow"}));
    EXPECT_EQ(bytes(user / "Pencil.kxs"), pencil) << "nothing new: not written";
    EXPECT_EQ(fs::last_write_time(user / "Pencil.kxs"), before);
    EXPECT_EQ(bytes(installed / "Shadow.kxs"), "[Settings]\nClass=RenderStyle\nType=lines and shadow\n");

    // A newer installation brings an entry and a section.
    write(installed / "Pencil.kxs", "[Settings]\nClass=RenderStyle\nType=sketch\npencil=TRUE\nline width=2\n[Alignment]\npencil=1,1\n");
    const std::string newer = bytes(installed / "Pencil.kxs");
    FILE_ResetFolderState();
    // Called for its effect on the user's folder; the list it returns is not needed here.
    SKD_ReadStyleFiles();
    IniFile::ForgetCopy((user / "Pencil.kxs").string());
    const IniFile copy((user / "Pencil.kxs").string(), false);
    char text[32] = "";
    copy.GetStr("Settings", "pencil", "", text, sizeof text);
    EXPECT_STREQ(text, "FALSE") << "the user's value stays";
    copy.GetStr("Settings", "line width", "", text, sizeof text);
    EXPECT_STREQ(text, "2");
    EXPECT_TRUE(copy.LookupSection("Alignment"));
    EXPECT_EQ(bytes(installed / "Pencil.kxs"), newer) << "the installed file is only read";
}

class SketchPresetName : public kestro_test::DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        SS = &library_testing::shippedStrings();
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short {
            ++asked;
            return boxAnswer;
        };
        // The counters are static because the message box hook captures nothing. They outlive a
        // test and so start afresh here.
        asked = 0;
        boxAnswer = 0;
    }
    // Reads the state from the platform's control record, which is what the user would see, and
    // counts a missing record as disabled.
    static bool okEnabled(const qozDialog& d)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(SYS_OID_OK)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    static inline int asked = 0;
    static inline short boxAnswer = 0;
};

TEST_F(SketchPresetName, NamesOfOneLengthThatAFileCanTakeEnableOk)
{
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"Pencil 2", true}, {std::string(63, 'p'), true}, {std::string(64, 'p'), false}, {"", false},
        {" Pencil", false}, {"Pencil ", false},           {"a/b", false},            {".x", false},
        {"x]", false},      {"..", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each name keeps the OK state left by the previous one out of the
        // result.
        qozSaveSketchPresetDlgC d;
        qozEventDlg init(EVT_DLG_INIT);
        d.SysDispatchEvent(&d, qozSavePresetDlgC::kDialogId, init);
        // No edit event is sent by the test: setting the text must be enough to bring the OK
        // button up to date.
        SYS_SetText(d.FindControl(qozSavePresetDlgC::kNameField)->GetSysObj(), c.name.c_str());
        EXPECT_EQ(okEnabled(d), c.ok);
    }
}

TEST_F(SketchPresetName, AnExistingStyleFileInAnyLetterCaseIsReplacedOnlyAfterYes)
{
    const fs::path installed = home.file("install/PhotoRender/Sketch/Pencil.kxs");
    fs::create_directories(installed.parent_path());
    std::ofstream(installed) << "[Settings]\nClass=RenderStyle\nType=sketch\n";
    FILE_ResetFolderState();
    qozSaveSketchPresetDlgC d;
    // The steps are queued first and run in this order inside Manage. The box answers 0, which is
    // No, so the first OK leaves the dialog open, and the second one, with an unused name, ends it
    // with 1.
    answer({typeInto(qozSavePresetDlgC::kNameField, "pENCIL"), pressButton(SYS_OID_OK),
            [](qozDialog& dialog) {
                EXPECT_EQ(asked, 1);
                EXPECT_FALSE(dialog.IsTerminated()) << "No keeps the dialog open";
            },
            typeInto(qozSavePresetDlgC::kNameField, "Charcoal"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(d.Manage(), 1);
    EXPECT_STREQ(d.EnteredName(), "Charcoal");
    EXPECT_EQ(asked, 1) << "a new name is not asked about";
}

}  // namespace
