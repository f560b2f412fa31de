// The environment map settings through the running program, on a saved
// drawing of a block and a light: the sphere type and the first picture of
// the textures folder chosen, the map added to the library as Studio,
// confirmed and saved. The saved document's map has that type and picture,
// and the user's environment-map folder holds the entry's file, whose
// preview the program rendered shows the map on its mirror ball.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

constexpr long kFileMenu = 129, kRenderMenu = 139;
constexpr long kSave = 5, kQuit = 22;
// Environment Map Settings by its place in the Render menu, separators
// counted.
constexpr long kEnvMapSettings = 20;
// The settings' type list, first image list, library button and OK; the
// name dialog's field and OK.
constexpr unsigned kType = 103, kFirstImage = 106, kAddToLibrary = 127, kOk = 98, kNameField = 102;
constexpr long kSphereItem = 4, kFirstPictureItem = 2;


// A click in the field and the text typed, each key with the pointer over
// the field.
std::string typedInto(const Rect& field, const std::string& text)
{
    std::string out = clickOn(field);
    for (unsigned char c : text)
        out += AppJournalEvent(22222, c, 0, field.h(), field.v());
    return out;
}

} // namespace

TEST(EnvMapJournal, ASphereMapAddedToTheLibraryAsStudioIsSavedWithTheDocument)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lit.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-light-and-glass-block", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    std::map<std::string, Rect> controls;
    std::string picture;
    {
        const AppRun layout = AppRunProgram(KESTRO_APP_HELPER, {"envmap-dialog-layout"}, user);
        std::istringstream in(layout.out);
        for (std::string word; in >> word;) {
            std::string dialog;
            unsigned id = 0;
            Rect r;
            long item = 0;
            if (word == "control" && in >> dialog >> id >> r.left >> r.top >> r.right >> r.bottom) {
                controls[dialog + " " + std::to_string(id)] = r;
            } else if (word == "imageitem" && in >> item >> picture) {
                EXPECT_EQ(item, kFirstPictureItem);
            }
        }
        ASSERT_EQ(controls.size(), 6u) << layout.out << layout.err;
        ASSERT_FALSE(picture.empty()) << "the textures folder offers a picture";
    }
    auto at = [&](const std::string& key) { return controls.at(key); };
    const std::string journal = AppMenuChoice(kRenderMenu, kEnvMapSettings) +
                                chooseItem(at("env " + std::to_string(kType)), kSphereItem) +
                                chooseItem(at("env " + std::to_string(kFirstImage)), kFirstPictureItem) +
                                clickOn(at("env " + std::to_string(kAddToLibrary))) +
                                typedInto(at("name " + std::to_string(kNameField)), "Studio") +
                                clickOn(at("name " + std::to_string(kOk))) +
                                clickOn(at("env " + std::to_string(kOk))) + AppMenuChoice(kFileMenu, kSave) +
                                AppMenuChoice(kFileMenu, kQuit);
    const std::string path = user.file("envmap.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::vector<std::string> dump =
        AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    const std::vector<std::string> settings = AppLinesStarting(dump, "35 ");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_NE(settings[0].find(" type 4 automatic 1 image \"" + picture + "\""), std::string::npos)
        << settings[0];
    const std::string entry = user.file(".local/share/kestro/PhotoRender/EnvMaps/Sphere - Studio.kxe");
    ASSERT_TRUE(std::filesystem::exists(entry)) << "no library entry";
    const std::string text = AppReadFile(entry);
    EXPECT_NE(text.find("Name=Studio"), std::string::npos) << text;
    EXPECT_NE(text.find("image1=" + picture), std::string::npos) << text;
    EXPECT_NE(text.find("RenderRaytrace=TRUE"), std::string::npos) << "traced, as the shipped entries\n" << text;

    // The entry's preview, rendered by the program, shows the map on the
    // mirror ball: read by ImageMagick, the ball's middle is neither black
    // (an untraced mirror) nor the olive background, which has no blue.
    std::vector<std::string> previews;
    const std::string kxi = user.file(".local/share/kestro/PhotoRender/EnvMaps/kxi");
    if (std::filesystem::exists(kxi))
        for (const auto& e : std::filesystem::directory_iterator(kxi))
            if (e.path().extension() == ".bmp") previews.push_back(e.path().string());
    ASSERT_EQ(previews.size(), 1u) << "the new entry's preview";
    std::string convert;
    for (const char* c : {"/usr/bin/convert", "/usr/local/bin/convert"})
        if (convert.empty() && std::filesystem::exists(c)) convert = c;
    ASSERT_FALSE(convert.empty()) << "ImageMagick's convert reads the preview";
    const AppRun read = AppRunProgram(convert, {previews[0], "-crop", "9x9+28+28", "-resize", "1x1!", "-format",
                                                  "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"},
                                      user);
    int red = -1, green = -1, blue = -1;
    ASSERT_EQ(std::sscanf(read.out.c_str(), "%d %d %d", &red, &green, &blue), 3) << read.out << read.err;
    EXPECT_GE(red + green + blue, 3 * 40) << "not black: " << read.out;
    EXPECT_GE(blue, 20) << "not the olive background: " << read.out;
}
