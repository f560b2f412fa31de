// The place-picture tool through the running program: a journal chooses the
// picture item of the text palette, clicks in the drawing and answers the
// open dialog with a PNG file, then saves; the saved document, read again,
// holds the picture with its pixels. The same PNG opened through File > Open
// is placed too, and one undo takes a placed picture back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

// The text item of the tools palette, and the picture item of its palette.
constexpr int kTextItem = 7;
constexpr int kPictureOption = 4;

struct SavedPicture {
    int width = 0, height = 0, version = 0, mode = 0;
    std::string checksum;
};

std::vector<SavedPicture> savedPictures(const std::string& dump)
{
    std::vector<SavedPicture> out;
    static const std::regex line("picture ([0-9]+) x ([0-9]+) version ([0-9]+) mode ([0-9]+) pixels ([0-9a-f]+)");
    for (std::sregex_iterator it(dump.begin(), dump.end(), line), end; it != end; ++it) {
        SavedPicture p;
        p.width = std::stoi((*it)[1]);
        p.height = std::stoi((*it)[2]);
        p.version = std::stoi((*it)[3]);
        p.mode = std::stoi((*it)[4]);
        p.checksum = (*it)[5];
        out.push_back(p);
    }
    return out;
}

// Plays the journal on the helper's document, saves and quits; the saved
// document's dump, or what the program said when it did not end.
std::string play(const AppUser& user, const std::string& journal, const std::string& name)
{
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 60);
    if (session.timedOut) {
        std::string logs;
        for (const auto& f : std::filesystem::directory_iterator(user.tempFolder()))
            logs += f.path().string() + ":\n" + AppReadFile(f.path().string()) + "\n";
        return "the program did not end: " + session.err + session.out + logs;
    }
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

class PictureJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        // The open dialog starts in the home folder.
        std::filesystem::copy_file(KESTRO_TEST_DATA "/pictures/photo.png", user.file("photo.png"));
    }
    // The open dialog answered with the file's name.
    static std::string openPhoto() { return AppTabKey() + AppTypedText("photo.png") + AppReturnKey(); }
    std::string clickIn(long x, long y) const { return AppClickAt(l.left + x, l.top + y); }
    std::string pictureTool() const
    {
        const auto [h, v] = toolJournalItem(l, kTextItem);
        return toolJournalSubPaletteChoice(h, v, kPictureOption);
    }
    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);
};

TEST_F(PictureJournal, ThePicturePaletteItemPlacesAPngThatTheSavedDocumentKeeps)
{
    const std::string dump = play(user, pictureTool() + clickIn(150, 150) + openPhoto(), "Placed");
    const std::vector<SavedPicture> p = savedPictures(dump);
    ASSERT_EQ(p.size(), 1u) << dump;
    EXPECT_EQ(p[0].width, 40);
    EXPECT_EQ(p[0].height, 30);
    EXPECT_EQ(p[0].version, 4) << "saved at the newest level: the PNG record";
    EXPECT_EQ(p[0].mode, 1);
    // Read again by the helper: the same pixels as the file's.
    const std::string again = play(user, pictureTool() + clickIn(300, 200) + openPhoto(), "Again");
    const std::vector<SavedPicture> q = savedPictures(again);
    ASSERT_EQ(q.size(), 1u) << again;
    EXPECT_EQ(q[0].checksum, p[0].checksum);
}

TEST_F(PictureJournal, OneUndoTakesThePlacedPictureBack)
{
    const std::string dump =
        play(user, pictureTool() + clickIn(150, 150) + openPhoto() + AppMenuChoice(130, 1), "Undone");
    EXPECT_TRUE(savedPictures(dump).empty()) << dump;
    EXPECT_NE(dump.find("9 1"), std::string::npos) << "the document's lines are still there: " << dump;
}

TEST_F(PictureJournal, APngOpenedThroughTheFileCommandIsPlaced)
{
    const std::string dump =
        play(user, AppMenuChoice(129, 2) + openPhoto() + clickIn(200, 150), "Opened");
    const std::vector<SavedPicture> p = savedPictures(dump);
    ASSERT_EQ(p.size(), 1u) << dump;
    EXPECT_EQ(p[0].width, 40);
}

}  // namespace
