// Copying a chosen picture into the textures folder, answered by the real
// open dialog and clicks on the real message boxes, in a home of the test's
// own with the shipped strings.
#include "render/dialogs/copy_file_to_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/control_utilities.h"
#include "render/shipped_strings_support.h"
#include "ui/dialog_answerer.h"
#include "ui/file_dialog.h"
#include "ui/files_drop_down.h"

using namespace kestro_test;
using namespace shipped_files;
namespace fs = std::filesystem;

namespace {

constexpr short kTextures = 12;
// The values for the third argument of CopyFileToFolder. The filtered drop-down takes a PNG or PSD
// file that the other two refuse, as the cases of the first test show.
constexpr int kStringPage = 0, kFilteredDropDown = 66, kPlainDropDown = 80;

// Bytes of every value, a zero among them, so that a copy through text
// would show.
std::string pictureBytes()
{
    std::string bytes;
    // 7 and 256 have no common factor, so i * 7 % 256 goes through all 256 values before it
    // repeats. 600 bytes hold two full rounds and 88 bytes more, with a zero at 0, 256 and 512.
    for (int i = 0; i < 600; ++i)
        bytes.push_back(char(i * 7 % 256));
    return bytes;
}

class CopyFileToFolderTest : public DialogAnswerTest {
  protected:
    void SetUp() override
    {
        // The base comes first because the paths below are taken from its home. Both folders are
        // made here, so a test that needs one absent has to remove it itself.
        DialogAnswerTest::SetUp();
        SS = &shipped();
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        elsewhere = home.file("elsewhere/");
        fs::create_directories(elsewhere);
    }
    void TearDown() override
    {
        // The hooks are global and the functions put into them hold a pointer to this fixture, so
        // they are cleared before it goes away.
        FILEDLG_Hooks().onShown = nullptr;
        FILESDD_Hooks() = FilesDropDownHooks{};
        DialogAnswerTest::TearDown();
    }

    // The open dialog picks a file of the folder "elsewhere"; `after` runs
    // once the choice is confirmed, before the copy.
    void chooseElsewhere(const std::string& name, std::function<void()> after = nullptr)
    {
        // The function runs later, inside CopyFileToFolder, when the arguments of chooseElsewhere
        // are gone; name and after are therefore captured by value. An empty `after` is skipped.
        FILEDLG_Hooks().onShown = [this, name, after](qozFileDialogC& dialog) {
            ++openShown;
            dialog.GoTo(elsewhere.string());
            dialog.SetName(name);
            dialog.Confirm();
            if (after) after();
        };
    }

    // Builds the expected message: the headline, an empty line, a label with the source path below
    // it, an empty line, and a label with the target path below it. Success and failure differ in
    // the headline, 5265 or 5266, and lines end in "\r".
    std::string report(unsigned headline, const std::string& name) const
    {
        return shippedText(headline) + "\r\r" + shippedText(5267) + "\r" + (elsewhere / name).string() +
               "\r\r" + shippedText(5268) + "\r" + (textures / name).string();
    }

    fs::path textures, elsewhere;
    int openShown = 0;
};

TEST_F(CopyFileToFolderTest, OnlyPicturesOfTheCallersKindAreCopied)
{
    struct Case {
        const char* name;
        int kind;
        bool copied;
    };
    // The last extension decides, in either case of letters: photo.old.jpg is taken and
    // photo.jpg.old is not. A bare "bmp" has no extension and "dot." an empty one, so both are
    // refused.
    const Case cases[] = {
        {"wall.png", kStringPage, false},
        {"wall.png", kPlainDropDown, false},
        {"wall.png", kFilteredDropDown, true},
        {"sky.PSD", kFilteredDropDown, true},
        {"photo.jpg.old", kStringPage, false},
        {"photo.jpg.old", kFilteredDropDown, false},
        {"photo.old.jpg", kStringPage, true},
        {"BRICK.JPG", kStringPage, true},
        {"scan.tiff", kPlainDropDown, true},
        {"grain.jpeg", kStringPage, true},
        {"notes.txt", kFilteredDropDown, false},
        {"bmp", kFilteredDropDown, false},
        {"dot.", kStringPage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        // wall.png comes up three times. Removing an earlier copy makes the check for the file
        // tell about this call, and keeps the question about replacing from coming up.
        fs::remove(textures / c.name);
        writeFile(elsewhere / c.name, "image");
        chooseElsewhere(c.name);
        // One step serves both outcomes, since the report and the warning are each closed by OK.
        answer({pressButton(SYS_OID_OK)});
        char name[256] = "untouched";
        // shows keeps counting through the cases, so each case looks at the difference.
        const int before = shows;
        EXPECT_EQ(CopyFileToFolder(name, kTextures, c.kind), c.copied);
        EXPECT_EQ(shows - before, 1) << "one message either way";
        EXPECT_EQ(fs::exists(textures / c.name), c.copied);
        if (c.copied) {
            EXPECT_STREQ(name, c.name);
        } else {
            // The caller's buffer is written on success alone; the "untouched" put in before the
            // call shows that a refusal leaves it as it was.
            EXPECT_STREQ(name, "untouched");
            EXPECT_EQ(shownTitle, "Warning!");
            EXPECT_EQ(shownText, shippedText(5593));
        }
    }
    // Were this string missing and read as empty, the comparisons above could pass with an empty
    // warning.
    EXPECT_FALSE(shippedText(5593).empty());
}

TEST_F(CopyFileToFolderTest, ASuccessfulCopyIsByteIdenticalAndReportsBothFullPaths)
{
    writeFile(elsewhere / "Marble.tga", pictureBytes());
    chooseElsewhere("Marble.tga");
    answer({pressButton(SYS_OID_OK)});
    char name[256] = {};
    ASSERT_TRUE(CopyFileToFolder(name, kTextures, kStringPage));
    EXPECT_STREQ(name, "Marble.tga");
    EXPECT_EQ(readFile(textures / "Marble.tga"), pictureBytes());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownText, report(5265, "Marble.tga"));
    // Each path alone on its line, right after its label.
    EXPECT_NE(shownText.find("\r" + shippedText(5267) + "\r" + (elsewhere / "Marble.tga").string() + "\r"),
              std::string::npos);
    // Takes the path's length plus one character from the end, so the report must end in the path,
    // with a line break right before it.
    EXPECT_EQ(shownText.substr(shownText.size() - (textures / "Marble.tga").string().size() - 1),
              "\r" + (textures / "Marble.tga").string());
    // The source stays where it was.
    EXPECT_EQ(readFile(elsewhere / "Marble.tga"), pictureBytes());
}

TEST_F(CopyFileToFolderTest, AUserWithoutATexturesFolderYetGetsOne)
{
    // Undoes the folder made by SetUp, so that the copy has to create it.
    fs::remove_all(textures);
    writeFile(elsewhere / "First.jpg", pictureBytes());
    chooseElsewhere("First.jpg");
    answer({pressButton(SYS_OID_OK)});
    char name[256] = {};
    EXPECT_TRUE(CopyFileToFolder(name, kTextures, kStringPage));
    EXPECT_EQ(readFile(textures / "First.jpg"), pictureBytes());
    EXPECT_EQ(shownText, report(5265, "First.jpg"));
}

TEST_F(CopyFileToFolderTest, AFileOfTheSameNameIsReplacedOnlyAfterTheUserSaysYes)
{
    struct Case {
        const char* what;
        unsigned button; // on the question
        bool copied;
        const char* left;
    };
    const Case cases[] = {
        {"No keeps the file", SYS_OID_CANCEL, false, "the folder's own"},
        {"Yes replaces it", SYS_OID_OK, true, "picked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again in each round, so that both start from the same two files whatever the
        // round before left.
        writeFile(textures / "Stone.bmp", "the folder's own");
        writeFile(elsewhere / "Stone.bmp", "picked");
        chooseElsewhere("Stone.bmp");
        // Two boxes in a row may share an address, so each step reads the
        // text of the box it answers.
        std::vector<std::string> texts;
        // The returned step runs after answerWith has returned, so it holds its own copy of
        // button, while texts is shared by reference and must outlive the call to
        // CopyFileToFolder.
        const auto answerWith = [this, &texts](unsigned button) {
            return [this, &texts, button](qozDialog& dialog) {
                char text[2048] = "";
                dialog.GetControlText(101, text, sizeof text);
                texts.push_back(text);
                // Pressed last, as the press answers the box and its text has to be read before
                // that.
                pressButton(button)(dialog);
            };
        };
        // The second step is for the report that follows a Yes. After a No there is no second box
        // and the step stays unused, which the count of texts confirms.
        answer({answerWith(c.button), answerWith(SYS_OID_OK)});
        char name[256] = "untouched";
        EXPECT_EQ(CopyFileToFolder(name, kTextures, kStringPage), c.copied);
        EXPECT_EQ(readFile(textures / "Stone.bmp"), c.left);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], shippedText(6551) + "\r" + (textures / "Stone.bmp").string());
        // No: the question only; Yes: the question and the report.
        EXPECT_EQ(texts.size(), c.copied ? 2u : 1u);
        // The check of the count above does not stop the test, so the size is tested again before
        // texts[1] is read.
        if (c.copied && texts.size() == 2) {
            EXPECT_EQ(texts[1], report(5265, "Stone.bmp"));
        }
        EXPECT_STREQ(name, c.copied ? "Stone.bmp" : "untouched");
    }
}

TEST_F(CopyFileToFolderTest, ACancelledChoiceCopiesNothingAndSaysNothing)
{
    FILEDLG_Hooks().onShown = [this](qozFileDialogC& dialog) {
        ++openShown;
        dialog.Cancel();
    };
    answer({});
    char name[256] = "untouched";
    EXPECT_FALSE(CopyFileToFolder(name, kTextures, kFilteredDropDown));
    // Shows that the open dialog did come up, so the false result stems from the cancel and not
    // from an earlier return.
    EXPECT_EQ(openShown, 1);
    EXPECT_EQ(shows, 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_TRUE(fs::is_empty(textures));
}

TEST_F(CopyFileToFolderTest, AFailedCopyIsReportedAsAnErrorAndLeavesNoFile)
{
    // The chosen file is gone by the time it is copied.
    writeFile(elsewhere / "Gone.jpg", "soon removed");
    // The file is removed after the dialog has accepted it and before the copy starts, so it is
    // the copy that fails and not the choice.
    chooseElsewhere("Gone.jpg", [this] { fs::remove(elsewhere / "Gone.jpg"); });
    answer({pressButton(SYS_OID_OK)});
    char name[256] = "untouched";
    EXPECT_FALSE(CopyFileToFolder(name, kTextures, kStringPage));
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownTitle, "Error");
    // The failure report names both paths as well, although neither file exists by then.
    EXPECT_EQ(shownText, report(5266, "Gone.jpg"));
    EXPECT_TRUE(fs::is_empty(textures)) << "nothing partial or temporary stays behind";
}

TEST_F(CopyFileToFolderTest, TheDropDownsAddFileEntryCopiesAndSelectsTheNewName)
{
    // The program's start-up wiring.
    FILESDD_Hooks().copyFileToFolder = CopyFileToFolder;
    writeFile(textures / "Old.png", "old");
    writeFile(elsewhere / "Leaf.png", pictureBytes());
    TestDialog dialog(0);
    auto* list =
        new qozFilesDropDownControl(&dialog, 101, 0, {20, 20, 220, 44}, nullptr, 0, 0, kTextures, "png;");
    dialog.AddControl(list);
    // The choice and the answer are set up before the events are sent, because the whole copy,
    // with its open dialog and its report, runs inside the handling of the selection event below.
    chooseElsewhere("Leaf.png");
    answer({pressButton(SYS_OID_OK)});
    qozEvent press(EVT_MOUSEBTN, EVTGRP_MOUSEKEY, list);
    list->_HandleEvent(&dialog, press);
    // Sets the item without a user's click, so the selection event is built and handed to the
    // control by hand afterwards.
    list->SetCurItem(1u); // the add-file entry
    qozEventDropDown chosen(EVT_LIST_SELCHANGE, list);
    list->_HandleEvent(&dialog, chosen);
    EXPECT_EQ(openShown, 1);
    EXPECT_EQ(shownText, report(5265, "Leaf.png")) << "a PNG is taken: the control filters by extension";
    EXPECT_EQ(readFile(textures / "Leaf.png"), pictureBytes());
    char selected[64] = {};
    // The selection has moved from the add-file entry to the copied file, so the control now gives
    // a file name that exists in the folder.
    ASSERT_NE(list->GetCurItem(selected, sizeof selected), 0);
    EXPECT_STREQ(selected, "Leaf.png");
}

} // namespace
