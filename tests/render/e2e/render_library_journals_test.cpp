// The render library's menu through the running program, on a saved block
// whose main material is the shipped plain one tinted orange-red. A journal opens Window >
// Render Library, shows the decal library, opens the grid's menu with a
// control-click beside the entries and chooses New; the decal dialog gets a
// name, a category, a factor mask and an image logo. It closes the browser,
// control-clicks the block's edge and chooses Add Material to Library in its
// object menu, and names the material. The user's decal and material
// folders then hold the new files, the library lists both at the next
// start, the new material's preview, rendered by the program, shows a ball
// in the material's own colour, and no installed file changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "render/e2e/render_journal_support.h"
#include "app/app_program.h"

using namespace app_testing;
using namespace render_journal;

namespace {

namespace fs = std::filesystem;

constexpr long kControl = 0x1000, kMenuSelect = 22226;
constexpr long kFileMenu = 129, kWindowMenu = 138;
// The library's menu (command base 99) over an empty cell: New first. Add
// Material to Library on a solid's object menu picked by a straight edge,
// just before Edit Material.
constexpr long kLibraryMenu = 99, kNewPlace = 1, kObjectMenu = 34, kAddToLibraryPlace = 24;
// The browser's type list and grid; the decal dialog's name and category
// fields, mask and logo lists; the add-material dialog's fields; OK.
constexpr unsigned kType = 102, kGrid = 101;
constexpr unsigned kDecalName = 102, kDecalCategory = 104, kMask = 107, kLogo = 116;
constexpr unsigned kMatCategory = 103, kMatName = 105, kOk = 98;
constexpr long kFactorMask = 1, kCell = 70;
// Drop-down items are chosen by a click near their row's upper edge: the
// open list of a list low in its dialog reaches past the dialog, which
// takes no clicks there.
constexpr long kNearRowTop = 3;

std::string typedAnew(const Rect& field, const std::string& text)
{
    return app_testing::AppTypedAnew(field.h(), field.v(), text, 0);
}
// A control-click at (h, v) whose menu choice the journal answers.
std::string menuClick(long h, long v, long menu, long place)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(kJournalMouseDown, 0, kControl, h, v) +
           AppJournalEvent(kMenuSelect, (menu << 16) | place, 0, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}
// The same for the object menu, which opens when the button comes up.
std::string objectMenuClick(long h, long v, long menu, long place)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(kJournalMouseDown, 0, kControl, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v) +
           AppJournalEvent(kMenuSelect, (menu << 16) | place, 0, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 2, v + 2);
}

// Every file under a folder with its contents.
std::vector<std::string> snapshot(const std::string& folder)
{
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) all.push_back(e.path().string() + "=" + AppReadFile(e.path().string()));
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

TEST(RenderLibraryJournal, ADecalFromTheGridsMenuAndASolidsMaterialAddedToTheLibraryAreTheUsersNewFiles)
{
    AppUser user;
    fs::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Tinted.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-tinted-material-block", drawing}, user).exitCode, 0);
    std::map<std::string, Rect> controls;
    long decalsItem = -1, logoItem = -1, windowItem = -1;
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-library-menu-layout", drawing}, user).out);
        for (std::string word; in >> word;) {
            std::string dialog;
            unsigned id = 0;
            Rect r;
            if (word == "control" && in >> dialog >> id >> r.left >> r.top >> r.right >> r.bottom)
                controls[dialog + " " + std::to_string(id)] = r;
            else if (word == "decalsitem")
                in >> decalsItem;
            else if (word == "logoitem")
                in >> logoItem;
            else if (word == "windowitem")
                in >> windowItem;
        }
    }
    for (const char* c : {"library 102", "library 101", "decal 102", "decal 104", "decal 107", "decal 116",
                          "decal 98", "addmat 103", "addmat 105", "addmat 98"})
        ASSERT_EQ(controls.count(c), 1u) << c;
    ASSERT_GE(decalsItem, 0);
    ASSERT_GE(logoItem, 0);
    ASSERT_GT(windowItem, 0);
    auto at = [&](const char* dialog, unsigned id) {
        return controls.at(std::string(dialog) + " " + std::to_string(id));
    };
    long edgeH = -1, edgeV = -1;
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"pixel", drawing, "1", "0", "0"}, user).out);
        std::string word;
        in >> word >> edgeH >> edgeV;
        ASSERT_EQ(word, "pixel");
    }
    const std::string installed =
        fs::path(KESTRO_INSTALLED_CITIES).parent_path().parent_path().string() + "/PhotoRender";
    const std::vector<std::string> installedBefore = snapshot(installed);
    ASSERT_FALSE(installedBefore.empty());

    // Two entries ship: the fifth cell is empty.
    const Rect grid = at("library", kGrid);
    const long cellH = grid.left + 4 * kCell + kCell / 2, cellV = grid.top + kCell / 2;
    const std::string journal =
        AppMenuChoice(kWindowMenu, windowItem) + stepDown(at("library", kType), decalsItem) +
        menuClick(cellH, cellV, kLibraryMenu, kNewPlace) + typedAnew(at("decal", kDecalName), "Arrow") +
        typedAnew(at("decal", kDecalCategory), "Signs") + chooseItem(at("decal", kMask), kFactorMask, kNearRowTop) +
        chooseItem(at("decal", kLogo), logoItem, kNearRowTop) + clickOn(at("decal", kOk)) +
        AppMenuChoice(kWindowMenu, windowItem) +
        objectMenuClick(edgeH, edgeV, kObjectMenu, kAddToLibraryPlace) +
        typedAnew(at("addmat", kMatCategory), "Mine") + typedAnew(at("addmat", kMatName), "Red") +
        clickOn(at("addmat", kOk)) + AppMenuChoice(kFileMenu, 5) + AppMenuChoice(kFileMenu, 22);
    const std::string path = user.file("library.jnl");
    {
        std::ofstream(path) << journal;
    }
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string decal = user.file(".local/share/kestro/PhotoRender/Decals/SignsArrow.kxd");
    const std::string material = user.file(".local/share/kestro/PhotoRender/Materials/MineRed.kxm");
    ASSERT_TRUE(fs::exists(decal)) << "the new decal's file";
    ASSERT_TRUE(fs::exists(material)) << "the added material's file";
    const std::string decalText = AppReadFile(decal);
    EXPECT_NE(decalText.find("Checker.tga"), std::string::npos) << decalText;
    const std::string listed = AppRunProgram(KESTRO_APP_HELPER, {"render-library-list"}, user).out;
    EXPECT_NE(listed.find("entry 15 Signs Arrow " + decal + "\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("entry 11 Mine Red " + material + "\n"), std::string::npos) << listed;
    // The material's preview, read by ImageMagick: the ball's middle is lit
    // in the colour the material's file gives (its shares of red, green and
    // blue), neither black nor the preview's backdrop.
    const std::string kxi = user.file(".local/share/kestro/PhotoRender/Materials/kxi");
    std::vector<std::string> previews;
    if (fs::exists(kxi))
        for (const auto& e : fs::directory_iterator(kxi))
            if (e.path().extension() == ".bmp" && e.path().stem().string().find("Red") != std::string::npos)
                previews.push_back(e.path().string());
    ASSERT_EQ(previews.size(), 1u) << "the added material's preview";
    const std::string materialText = AppReadFile(material);
    double colour[3] = {-1, -1, -1};
    const size_t colourAt = materialText.find("\ncolour=", materialText.find("[Color]"));
    ASSERT_NE(colourAt, std::string::npos) << materialText;
    ASSERT_EQ(std::sscanf(materialText.c_str() + colourAt, "\ncolour=%lf,%lf,%lf", &colour[0], &colour[1], &colour[2]), 3)
        << materialText;
    std::string convert;
    for (const char* c : {"/usr/bin/convert", "/usr/local/bin/convert"})
        if (convert.empty() && fs::exists(c)) convert = c;
    ASSERT_FALSE(convert.empty()) << "ImageMagick's convert reads the preview";
    const auto mean = [&](const char* crop) {
        const AppRun read = AppRunProgram(convert, {previews[0], "-crop", crop, "-resize", "1x1!", "-format",
                                                      "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"},
                                          user);
        std::array<int, 3> rgb{-1, -1, -1};
        EXPECT_EQ(std::sscanf(read.out.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]), 3) << read.out << read.err;
        return rgb;
    };
    const std::array<int, 3> ball = mean("9x9+28+28"), corner = mean("4x4+0+0");
    const int sum = ball[0] + ball[1] + ball[2];
    const double colourSum = colour[0] + colour[1] + colour[2];
    EXPECT_GE(sum, 3 * 40) << "the ball is lit";
    EXPECT_NE(ball, corner) << "the ball, not the backdrop";
    for (int k = 0; k < 3 && sum > 0 && colourSum > 0; ++k)
        EXPECT_NEAR(double(ball[size_t(k)]) / sum, colour[k] / colourSum, 0.08)
            << "channel " << k << " of the ball " << ball[0] << " " << ball[1] << " " << ball[2] << " for the colour "
            << colour[0] << "," << colour[1] << "," << colour[2];
    EXPECT_EQ(snapshot(installed), installedBefore) << "an installed file changed";
}
