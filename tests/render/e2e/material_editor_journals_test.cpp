// The material editor through the running program: on a saved block whose
// main material is the shipped plain one, a journal Control-clicks the
// block's edge, chooses Edit Material in its object menu, types a new red
// component on the colour role's page and confirms, then saves. The saved
// material holds the colour and nothing else of the document changed; the
// same edits ended with Cancel leave the saved document byte-identical; the
// colour typed with the material no longer following the object's shows on
// the editor's preview, read from the program's screen. A
// third makes the colour role a wrapped image and, from its file name's
// list, chooses the entry that adds a file: a JPEG of a folder of the user's
// is named in the open dialog and the report confirmed; the user's textures
// folder then holds a byte-identical copy, and the saved argument names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "dialogs/e2e/edit_object_journal_support.h"

using namespace app_testing;
using edit_object_journal::Rect;

namespace {

constexpr long kControl = 0x1000;
constexpr long kMenuSelect = 22226;
constexpr long kFileMenu = 129;
// Edit Material on the object menu of a solid picked by a straight edge: its
// place after the two show items, a separator, the six attribute sub-menus,
// the three edit items, a separator, the edge's name and length, a
// separator, the three copy items, a separator, the transparency switch, a
// separator, the material's name and Add Material to Library.
constexpr long kObjectMenu = 34, kEditMaterialPlace = 25;
// The editor's colour page's red field, OK and Cancel.
constexpr unsigned kRedField = 127, kOk = 98, kCancel = 99;
// Its types and arguments lists, and the image argument's list of files.
constexpr unsigned kTypes = 107, kArgs = 109, kFiles = 150;
// The preview's Update button; the switch that has the material follow the
// object's colour.
constexpr unsigned kUpdate = 116, kUseObjectColour = 105;
// A list's rows and a drop-down's open list: 20 pixels a row, the open
// list 6 pixels below its box.
constexpr long kRowHeight = 20, kDropGap = 6;

std::string typedAnew(const Rect& field, const std::string& text)
{
    return app_testing::AppTypedAnew(field.h(), field.v(), text);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MaterialEditorJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        drawing = user.file("Drawings/Plain.ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-material-block", drawing}, user).exitCode, 0);
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"material-editor-layout", drawing}, user).out);
        for (std::string word; in >> word;) {
            unsigned id = 0;
            Rect r;
            if (word == "control" && in >> id >> r.left >> r.top >> r.right >> r.bottom) controls[id] = r;
            else if (word == "typeindex") in >> imageTypeRow;
            else if (word == "addfileindex") in >> addFileItem;
            else if (word == "preview") in >> preview.left >> preview.top >> preview.right >> preview.bottom;
        }
    }
    // A Control-click on the block's edge along X at the model point
    // (1, 0, 0), Edit Material in the object menu it opens, and the pointer
    // resting beside it.
    std::string editMaterial() const
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"pixel", drawing, "1", "0", "0"}, user).out);
        std::string word;
        long h = -1, v = -1;
        in >> word >> h >> v;
        EXPECT_EQ(word, "pixel");
        return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(app_testing::kJournalMouseDown, 0, kControl, h, v) +
               AppJournalEvent(app_testing::kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v) +
               AppJournalEvent(kMenuSelect, (kObjectMenu << 16) | kEditMaterialPlace, 0, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1) + AppJournalEvent(0, 0, kJournalButtonUp, h + 2, v + 2);
    }
    // The journal played over the drawing, then Save and Quit.
    void play(const std::string& journal)
    {
        const std::string path = user.file("editor.jnl");
        std::ofstream(path) << journal << AppMenuChoice(kFileMenu, 5) << AppMenuChoice(kFileMenu, 22);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;
    }
    std::string colours() const { return AppRunProgram(KESTRO_APP_HELPER, {"material-colours", drawing}, user).out; }
    std::vector<std::string> dump() const { return AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out); }

    AppUser user;
    std::string drawing;
    std::map<unsigned, Rect> controls;
    // The wrapped image's row among the colour role's types; the add-file
    // entry's place in its file name's list.
    long imageTypeRow = -1, addFileItem = -1;
    // The preview image's place on the screen.
    Rect preview;
};

TEST_F(MaterialEditorJournal, ATypedColourConfirmedIsSavedInTheMaterialAndNothingElseChanges)
{
    for (unsigned id : {kRedField, kOk, kCancel}) ASSERT_EQ(controls.count(id), 1u) << "control " << id;
    ASSERT_EQ(colours(), "colour \"plain\" 1 204 204 204\n") << "the shipped plain material";
    const std::vector<std::string> before = dump();
    const Rect ok = controls.at(kOk);
    play(editMaterial() + typedAnew(controls.at(kRedField), "20") + app_testing::AppClickAt(ok.h(), ok.v()));
    EXPECT_EQ(colours(), "colour \"plain\" 1 20 204 204\n") << "the typed red component";
    EXPECT_EQ(dump(), before) << "the block, its history and its material's other roles as they were";
}

// The editor's preview shows what is typed: the material no longer
// following the object's colour (the block's is black), the same red
// component typed and the preview brought up to date, the screen as the
// journal leaves the editor shows the sample in the colour's shares (green
// and blue, hardly any red), read back by ImageMagick from the program's
// own screen shot.
TEST_F(MaterialEditorJournal, ThePreviewShowsATypedColourOnTheSample)
{
    for (unsigned id : {kRedField, kUpdate, kUseObjectColour}) ASSERT_EQ(controls.count(id), 1u) << "control " << id;
    ASSERT_GT(preview.right, preview.left);
    const Rect update = controls.at(kUpdate), follow = controls.at(kUseObjectColour);
    const std::string path = user.file("preview.jnl");
    std::ofstream(path) << editMaterial() + app_testing::AppClickAt(follow.left + 8, follow.v()) +
                               typedAnew(controls.at(kRedField), "20") + app_testing::AppClickAt(update.h(), update.v());
    const std::string shot = user.file("preview.png");
    const AppRun session = AppRunProgram(KESTRO_APP_HELPER, {"play-screen-shot", path, drawing, shot}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_NE(session.out.find("shot written"), std::string::npos) << session.out << session.err;
    std::string convert;
    for (const char* c : {"/usr/bin/convert", "/usr/local/bin/convert"})
        if (convert.empty() && std::filesystem::exists(c)) convert = c;
    ASSERT_FALSE(convert.empty()) << "ImageMagick's convert reads the shot";
    const long h = (preview.left + preview.right) / 2, v = (preview.top + preview.bottom) / 2;
    const std::string crop = "9x9+" + std::to_string(h - 4) + "+" + std::to_string(v - 4);
    const AppRun read = AppRunProgram(convert, {shot, "-crop", crop, "-resize", "1x1!", "-format",
                                                "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"},
                                      user);
    int red = -1, green = -1, blue = -1;
    ASSERT_EQ(std::sscanf(read.out.c_str(), "%d %d %d", &red, &green, &blue), 3) << read.out << read.err;
    EXPECT_GE(green + blue, 2 * 40) << "the sample is lit: " << read.out;
    EXPECT_LT(red * 3, green) << "hardly any red: " << read.out;
    EXPECT_LT(red * 3, blue) << "hardly any red: " << read.out;
    EXPECT_NEAR(double(green) / std::max(1, blue), 1.0, 0.2) << "green as blue: " << read.out;
}

// The journal of the test above, which shows its edits reach the editor,
// ended with Cancel.
TEST_F(MaterialEditorJournal, TheSameEditsCancelledLeaveTheDocumentByteIdentical)
{
    for (unsigned id : {kRedField, kCancel}) ASSERT_EQ(controls.count(id), 1u) << "control " << id;
    const std::string before = fileBytes(drawing);
    ASSERT_FALSE(before.empty());
    const Rect cancel = controls.at(kCancel);
    play(editMaterial() + typedAnew(controls.at(kRedField), "20") + app_testing::AppClickAt(cancel.h(), cancel.v()));
    EXPECT_EQ(colours(), "colour \"plain\" 1 204 204 204\n");
    EXPECT_TRUE(fileBytes(drawing) == before) << "the saved document is byte-identical";
}

TEST_F(MaterialEditorJournal, AJpegCopiedThroughTheImageListsAddFileEntryIsInTheTexturesFolderAndNamedByTheArgument)
{
    for (unsigned id : {kTypes, kArgs, kFiles, kOk}) ASSERT_EQ(controls.count(id), 1u) << "control " << id;
    ASSERT_GE(imageTypeRow, 0) << "the colour role offers the wrapped image";
    ASSERT_GE(addFileItem, 0);
    // A JPEG of the user's, outside the program's folders.
    std::filesystem::create_directories(user.file("Photos"));
    const std::string photo = user.file("Photos/Bark.jpg");
    std::string bytes = "\xFF\xD8\xFF\xE0";
    bytes += std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
    for (int i = 0; i < 200; ++i) bytes += char(i);
    bytes += "\xFF\xD9";
    std::ofstream(photo, std::ios::binary) << bytes;
    ASSERT_EQ(fileBytes(photo), bytes);

    const Rect types = controls.at(kTypes), args = controls.at(kArgs), files = controls.at(kFiles), ok = controls.at(kOk);
    const std::string journal =
        editMaterial() + app_testing::AppClickAt(types.left + 30, types.top + 2 + imageTypeRow * kRowHeight + kRowHeight / 2) +
        app_testing::AppClickAt(args.left + 30, args.top + 2 + kRowHeight / 2)  // its first argument, the file name
        + app_testing::AppClickAt(files.h(), files.v())                           // the list opened
        + app_testing::AppClickAt(files.h(), files.bottom + kDropGap + addFileItem * kRowHeight + kRowHeight / 2) +
        app_testing::AppTabKey() + app_testing::AppTypedText(photo) + app_testing::AppReturnKey()  // the open dialog
        + app_testing::AppReturnKey()                                                              // the report
        + app_testing::AppClickAt(ok.h(), ok.v());
    play(journal);
    std::string copied;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.file("")))
        if (entry.path().filename() == "Bark.jpg" && entry.path().string() != photo) copied = entry.path().string();
    ASSERT_EQ(copied, user.file(".local/share/kestro/PhotoRender/Textures/Bark.jpg")) << "a copy in the user's textures folder";
    EXPECT_EQ(fileBytes(copied), bytes) << copied;
    EXPECT_EQ(fileBytes(photo), bytes) << "the user's own file kept";
    // The wrapped image's own white, and the copy's full path.
    EXPECT_EQ(colours(), "colour \"wrapped image\" 1 255 255 255 file \"" + copied + "\"\n");
}

} // namespace
