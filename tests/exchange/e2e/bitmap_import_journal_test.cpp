// The bitmap import through the running program and its journal: a PNG
// imported with both placement options off is one picture of the image's
// size in the saved drawing, its lower-left corner at the model origin.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

// The user's dialogs settings before the start, with the recent folder.
void rememberDialogs(const AppUser& user, const std::string& sections)
{
    exchange_journal::rememberDialogs(user, sections, "Files/");
}

AppRun play(const AppUser& user, const std::string& name, const std::string& events)
{
    const std::string journal = user.file(name + ".jnl");
    std::ofstream(journal) << events;
    return AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
}

}  // namespace

TEST(BitmapImportJournal, AnImportedPngIsOnePictureOfItsSizeFromTheOrigin)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Files"));
    // A 30 x 20 PNG, written by the helper's picture writer.
    const AppRun made = AppRunProgram(KESTRO_APP_HELPER, {"write-png", user.file("Files/photo.png"), "30", "20"}, user);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    rememberDialogs(user, "[Import]\nCurFilter=Image\n[Image]\nImageCenter=FALSE\nWorkPlaneStartPoint=FALSE\n");
    const AppRun session = play(user, "import",
                                AppMenuChoice(129, 9)                                       // File > Import
                                    + AppReturnKey()                                        // OK: the open dialog
                                    + AppTabKey() + AppTypedText("photo.png") + AppReturnKey()
                                    + AppMenuChoice(129, 5) + AppTypedText("Pictured") + AppReturnKey() // Save
                                    + AppMenuChoice(129, 22));                              // Quit
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = user.file("Files/Pictured.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"corners", saved}, user);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // One picture; its corners in the saved view's window pixels: the
    // lower-left one at the origin's pixel, the image's size at the view's
    // scale to the right and up.
    std::istringstream in(dump.out);
    std::string word;
    int pictures = 0;
    double w = 0, h = 0, scale = 0, ox = 0, oy = 0, c[4][2] = {};
    in >> word >> pictures >> w >> h >> scale >> ox >> oy;
    for (auto& p : c) in >> p[0] >> p[1];
    ASSERT_EQ(word, "pictures") << dump.out;
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    // The saved view is fitted again when the drawing opens, so the scale
    // read back may differ from the import's by a rounding: the lower-left
    // corner sits on the origin's pixel, the sides are square to the window
    // and in the image's proportion, the width within a pixel of the rule.
    EXPECT_NEAR(c[2][0], ox, 1e-6);
    EXPECT_NEAR(c[2][1], oy, 1e-6);
    EXPECT_NEAR(c[0][0], c[2][0], 1e-6);
    EXPECT_NEAR(c[1][1], c[2][1], 1e-6);
    EXPECT_NEAR(c[3][0], c[1][0], 1e-6);
    EXPECT_NEAR(c[3][1], c[0][1], 1e-6);
    const double W = c[1][0] - c[2][0], H = c[2][1] - c[0][1];
    EXPECT_NEAR(W / H, w / h, 1e-6);
    EXPECT_NEAR(W, std::trunc(w * scale / 100 + 1e-9), 1.0);
}
