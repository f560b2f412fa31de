// The missing texture check, answered by clicks on its real question
// dialog, the open dialog and the message boxes, in a home of the test's
// own with the shipped strings.
#include "render/texture_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/edition.h"
#include "base/file_name_spec.h"
#include "base/prefs.h"
#include "document/document_file.h"
#include "render/render_install.h"
#include "render/shipped_strings_support.h"
#include "ui/dialog_answerer.h"
#include "ui/file_dialog.h"

using namespace kestro_test;
using namespace shipped_files;
namespace fs = std::filesystem;

namespace {

// Folder arguments for the check. The tests put files in the folder of kTextures and none in that
// of kPictures, so a name asked for there is missing.
constexpr short kTextures = 12, kPictures = 34;

// Gives each test a textures folder holding Brick.tga, a second folder to pick files from, and a
// check that remembers nothing. Dialogs are answered from the list passed to answer(), while the
// open dialog is driven by its own hook.
class TextureCheck : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        SS = &shipped();
        // The check remembers across calls which names it has asked about and whether it was
        // silenced. Without this reset a question asked in one test would be missing in the next.
        TEXTURE_ResetCheck();
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        elsewhere = home.file("elsewhere/");
        writeFile(textures / "Brick.tga", "brick");
        // The program's start-up wiring: the reader's end and the colour
        // preferences' calls reach the check.
        savedDocumentHooks = DOC_Hooks();
        RENDER_InstallHooks();
    }
    void TearDown() override
    {
        // The hook's lambda holds a pointer to this fixture, so it must not stay installed once
        // the fixture is gone.
        FILEDLG_Hooks().onShown = nullptr;
        DOC_Hooks() = savedDocumentHooks;
        PREFS_Upcalls().checkTextureFileExist = nullptr;
        TEXTURE_ResetCheck();
        // The base class is set up first and torn down last, so what it provides is there for the
        // whole of this fixture's own work.
        DialogAnswerTest::TearDown();
    }

    // The open dialog picks a file of the folder "elsewhere".
    void chooseElsewhere(const std::string& name)
    {
        // The name is captured by value, since the dialog opens long after this function has
        // returned. The hook stays in place for later dialogs until a test sets another or
        // TearDown clears it.
        FILEDLG_Hooks().onShown = [this, name](qozFileDialogC& dialog) {
            ++openShown;
            dialog.GoTo(elsewhere.string());
            dialog.SetName(name);
            dialog.Confirm();
        };
    }

    // A document read that ends at once, refused: the reader still ends it.
    static void documentRead()
    {
        // The specification is left empty, so the read fails. What the tests need is its end,
        // which reaches the check through the installed hooks and makes it forget its questions.
        FileNameSpec spec;
        FileFlags flags;
        EXPECT_FALSE(FILEIO_readdatabase(spec, 4, flags, 8.0, kReadOpen, 0));
    }

    // How many questions a check of a missing name asked (0 or 1), the
    // question answered with the button; the check's result is always 0.
    int questions(const std::string& name, short folder, unsigned button)
    {
        // One button is scripted, so this suits No and Cancel. Yes would go on to the open dialog
        // and need further answers.
        answer({pressButton(button)});
        // The counter runs on through the whole test, so the difference gives the dialogs of this
        // one check.
        const int before = shows;
        EXPECT_EQ(CheckTextureFileExist(name, folder), 0);
        const int asked = shows - before;
        // An unplayed step is no failure here: the answer was not needed.
        answer({});
        return asked;
    }

    fs::path textures, elsewhere;
    DocumentHooks savedDocumentHooks;
    // Counts open dialogs apart from shows, which does not include them: a cancelled choice gives
    // 1 in each.
    int openShown = 0;
};

TEST_F(TextureCheck, PresentNamesShortNamesAndTheViewerAskNothing)
{
    struct Case {
        const char* what;
        const char* name;
        bool viewer;
        short result;
    };
    // A name of 4 characters is answered 0 without a question, and so is any name in the viewer
    // edition, even that of a file that exists.
    const Case cases[] = {
        {"present", "Brick.tga", false, 1},
        {"a name of 4 characters", "a.tg", false, 0},
        {"viewer edition, missing", "Missing.tga", true, 0},
        {"viewer edition, present", "Brick.tga", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flavour is popped again only if the push took effect, which keeps the pushes and
        // pops in balance for the next case.
        const bool pushed = c.viewer && rtiMgr.PushRuntimeFlavor(rtiShare) != 0;
        answer({});
        EXPECT_EQ(CheckTextureFileExist(c.name, kTextures), c.result);
        if (pushed) rtiMgr.PopRuntimeFlavor();
    }
    EXPECT_EQ(shows, 0);
}

TEST_F(TextureCheck, AFileUnderAnotherLetterCaseIsMissingAndTheQuestionNamesIt)
{
    answer({pressButton(SYS_OID_NO)});
    EXPECT_EQ(CheckTextureFileExist("BRICK.TGA", kTextures), 0);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownTitle, shippedText(3986));
    // The question repeats the name as it was asked for, in capitals, although the folder has a
    // Brick.tga.
    EXPECT_EQ(shownText, " " + shippedText(5262) + " BRICK.TGA " + shippedText(5263) + " " + shippedText(5264));
}

// The steps build on each other: each call finds the names remembered from those before it, so
// their order decides the expected counts. The key is the bare name without regard to letter case,
// together with the folder.
TEST_F(TextureCheck, EachNameAndFolderIsAskedOnceInADocumentRead)
{
    EXPECT_EQ(questions("Missing.tga", kTextures, SYS_OID_NO), 1);
    // Asked already, whatever the letter case.
    EXPECT_EQ(questions("MISSING.tga", kTextures, SYS_OID_NO), 0);
    // Another folder is another question.
    EXPECT_EQ(questions("Missing.tga", kPictures, SYS_OID_NO), 1);
    // A path read from a record is the same bare name.
    EXPECT_EQ(questions("../../Missing.tga", kTextures, SYS_OID_NO), 0);
    // The next document read asks again.
    documentRead();
    EXPECT_EQ(questions("Missing.tga", kTextures, SYS_OID_NO), 1);
}

// Cancel differs from No in that it also silences names not asked about yet, in other folders too.
// After the next read First.tga and Second.tga are each asked about again, as No covers a single
// name.
TEST_F(TextureCheck, CancelSilencesTheRestOfTheReadAndTheNextReadAsksAgain)
{
    EXPECT_EQ(questions("First.tga", kTextures, SYS_OID_CANCEL), 1);
    EXPECT_EQ(questions("Second.tga", kTextures, SYS_OID_NO), 0);
    EXPECT_EQ(questions("Third.jpg", kPictures, SYS_OID_NO), 0);
    // Present files are still found while it is silent.
    answer({});
    EXPECT_EQ(CheckTextureFileExist("Brick.tga", kTextures), 1);
    documentRead();
    EXPECT_EQ(questions("First.tga", kTextures, SYS_OID_NO), 1);
    EXPECT_EQ(questions("Second.tga", kTextures, SYS_OID_NO), 1);
}

TEST_F(TextureCheck, YesCopiesTheChosenFileIntoTheFolderUnderTheMissingName)
{
    writeFile(elsewhere / "chosen.tga", "the picked image");
    chooseElsewhere("chosen.tga");
    // Two dialogs are answered here, the question and the final report. The open dialog between
    // them is handled by the hook.
    answer({pressButton(SYS_OID_YES), pressButton(SYS_OID_OK)});
    // The result is 0 although the copy succeeds, because the file was missing when the check
    // began. A caller sees 1 from the next call on.
    EXPECT_EQ(CheckTextureFileExist("Logo.tga", kTextures), 0);
    EXPECT_EQ(openShown, 1);
    EXPECT_EQ(readFile(textures / "Logo.tga"), "the picked image");
    // The report names source and target.
    const std::string source = (elsewhere / "chosen.tga").string(), target = (textures / "Logo.tga").string();
    EXPECT_EQ(shownText, shippedText(5265) + "\r\r" + shippedText(5267) + "\r" + source + "\r\r" +
                             shippedText(5268) + "\r" + target);
    // Found from now on, without a new document read.
    EXPECT_EQ(CheckTextureFileExist("Logo.tga", kTextures), 1);
}

TEST_F(TextureCheck, NamesWithFoldersAreCopiedOnlyToTheBareNameInsideTheFolder)
{
    writeFile(elsewhere / "chosen.tga", "picked");
    writeFile(home.file("victim.tga"), "keep me");
    const fs::path outside = home.file("victim.tga");
    struct Case {
        const char* what;
        std::string name;
    };
    // All three names shorten to victim.tga, with a backslash counting as a separator as well. The
    // copy must land in the textures folder and leave the file of that name outside untouched.
    const Case cases[] = {
        {"parent folders", "../../../../victim.tga"},
        {"an absolute path", outside.string()},
        {"a backslash path", "..\\..\\victim.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy from the previous case must go, or victim.tga would be found and no question
        // asked.
        fs::remove(textures / "victim.tga");
        // The bare name is the same in each case, so without a new read the second case would
        // count as already asked.
        documentRead();
        chooseElsewhere("chosen.tga");
        answer({pressButton(SYS_OID_YES), pressButton(SYS_OID_OK)});
        EXPECT_EQ(CheckTextureFileExist(c.name, kTextures), 0);
        EXPECT_EQ(readFile(outside), "keep me");
        EXPECT_EQ(readFile(textures / "victim.tga"), "picked");
    }
    // Names that are no file name are not looked for at all.
    for (const char* name : {"", ".", "..", "folder/..", "textures/"}) {
        SCOPED_TRACE(name);
        answer({});
        const int before = shows;
        EXPECT_EQ(CheckTextureFileExist(name, kTextures), 0);
        EXPECT_EQ(shows, before);
    }
}

TEST_F(TextureCheck, AFileThatAppearedInTheFolderIsReplacedOnlyWithTheUsersYes)
{
    writeFile(elsewhere / "chosen.tga", "picked");
    chooseElsewhere("chosen.tga");
    // The file comes while the question is up: the answer Yes, then No to
    // replacing it.
    answer({[this](qozDialog& dialog) {
                writeFile(textures / "Late.tga", "arrived meanwhile");
                pressButton(SYS_OID_YES)(dialog);
            },
            pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(CheckTextureFileExist("Late.tga", kTextures), 0);
    EXPECT_EQ(readFile(textures / "Late.tga"), "arrived meanwhile");
    // Searched for and not compared whole, since the text may hold more than this string.
    EXPECT_NE(shownText.find(shippedText(6551)), std::string::npos);
}

TEST_F(TextureCheck, ACancelledFileChoiceEndsTheCheckSilently)
{
    FILEDLG_Hooks().onShown = [this](qozFileDialogC& dialog) {
        ++openShown;
        dialog.Cancel();
    };
    // A single answer is enough: after the cancelled choice neither a report nor an error box
    // appears, which the count of 1 below confirms.
    answer({pressButton(SYS_OID_YES)});
    EXPECT_EQ(CheckTextureFileExist("Logo.tga", kTextures), 0);
    EXPECT_EQ(openShown, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(fs::exists(textures / "Logo.tga"));
}

TEST_F(TextureCheck, TheColourPreferencesCallReachesTheCheck)
{
    ASSERT_NE(PREFS_Upcalls().checkTextureFileExist, nullptr);
    // The one answer serves Sky.jpg. Brick.tga is present and must not use it up.
    answer({pressButton(SYS_OID_NO)});
    EXPECT_EQ(PREFS_Upcalls().checkTextureFileExist("Brick.tga", kTextures), 1);
    EXPECT_EQ(PREFS_Upcalls().checkTextureFileExist("Sky.jpg", kPictures), 0);
    EXPECT_EQ(shows, 1);
}

TEST_F(TextureCheck, TheQuestionIsSizedToItsMessage)
{
    std::string message = std::string(40, 'w');
    // The loop starts at 1 because the 40 characters are already the first line. Nine more make
    // ten.
    for (int line = 1; line < 10; ++line) message += "\rshort";
    struct Case {
        const char* what;
        std::string text;
        short width, height;
    };
    const Case cases[] = {
        {"10 lines, 40 characters", message, 245, 227},
        {"35 characters", std::string(35, 'a'), 225, 119},
        {"36 characters", std::string(36, 'a'), 225, 119},
        {"1000 characters", std::string(1000, 'a'), 825, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qozSkipTexturesLayout l = TEXTURE_SkipDialogLayout(c.text.c_str());
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
    }
    // The dialog is built but not run, so its controls can be measured without an answer. Until a
    // button is pressed, answer is -1.
    qozSkipUnexistedTexturesDlg dialog(message.c_str(), 0, QOZ_DLG_MODAL);
    EXPECT_EQ(dialog.answer, -1);
    qozRect r;
    ASSERT_TRUE(dialog.GetBounds(r, 1));
    EXPECT_EQ(r.right - r.left, 245);
    EXPECT_EQ(r.bottom - r.top, 227);
    const std::pair<unsigned, unsigned> buttons[] = {{SYS_OID_YES, 5784}, {SYS_OID_NO, 5785}, {SYS_OID_CANCEL, 5786}};
    // Half of 245 is 122 in whole numbers, so the first button starts at 0. Each is 75 wide with a
    // gap of 10, which puts them at 0, 85 and 170, and the row ends at 245, the dialog's right
    // edge.
    short left = short(245 / 2 - 122);
    for (const auto& [id, label] : buttons) {
        SCOPED_TRACE(id);
        ASSERT_NE(dialog.FindControl(id), nullptr);
        ASSERT_TRUE(dialog.FindControl(id)->GetBounds(r, 1));
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, 156 + 10);
        EXPECT_EQ(r.right - r.left, 75);
        EXPECT_EQ(r.bottom - r.top, 23);
        char text[64] = "";
        dialog.GetControlText(id, text, sizeof text);
        EXPECT_EQ(text, shippedText(label));
        left = short(left + 85);
    }
    // The text runs from 10 to 235, which leaves 10 on each side of a dialog 245 wide.
    ASSERT_TRUE(dialog.FindControl(qozSkipUnexistedTexturesDlg::kTextId)->GetBounds(r, 1));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.right, 220 + 15);
    EXPECT_EQ(r.bottom, 156 + 15);
}

} // namespace
