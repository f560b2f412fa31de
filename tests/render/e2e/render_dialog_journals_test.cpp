// The Render menu's settings dialogs through the running program, on a saved
// drawing of a block and a light. Sun Light Settings: a city added through
// the city list, the north set through the orientation dialog, the new city
// chosen and a date typed, confirmed and saved: the saved sun settings hold
// the city's index, place, zone, date and north, and the user's cities.ini
// the city while the installed one stays as it was. Wireframe Geometry
// Settings: an edge weight chosen and saved. A render into the window saved
// through Save Last Image as PNG: the PNG read back through the image
// library at the size of the same render.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"
#include "render/e2e/render_journal_support.h"
#include "app/app_program.h"

using namespace app_testing;
using namespace render_journal;

namespace {

constexpr long kFileMenu = 129, kRenderMenu = 139;
constexpr long kSave = 5, kQuit = 22;
// Render items by their places in the menu, separators counted.
constexpr long kPreviewShadowsOff = 1, kSaveLastImage = 11, kSunLightSettings = 19, kWireframeSettings = 21;
// The sun dialog's city list, add-city and orientation buttons, start year
// and day; the add-city dialog's fields; the orientation dialog's fields;
// the wireframe dialog's edge weight list; the image type list; OK.
constexpr unsigned kCity = 103, kAddCity = 110, kOrientation = 109, kYear = 116, kDay = 120;
constexpr unsigned kName = 102, kLatitude = 104, kLongitude = 106, kTimeZone = 108;
constexpr unsigned kNorthX = 103, kNorthY = 105, kNorthZ = 107, kEastX = 110, kEastY = 112, kEastZ = 114;
constexpr unsigned kEdgeWeight = 119, kTypeList = 101, kOk = 98;


// A click in the field, the caret taken to the end, the text rubbed out and
// `text` typed, each key with the pointer over the field.
std::string typedAnew(const Rect& field, const std::string& text)
{
    const long h = field.h(), v = field.v();
    std::string out = app_testing::AppClickAt(h, v) + AppJournalEvent(22222, 4 | (0x77 << 8), 0, h, v);  // End
    for (int i = 0; i < 8; ++i) out += AppJournalEvent(22222, 8 | (0x33 << 8), 0, h, v);           // Backspace
    for (unsigned char c : text) out += AppJournalEvent(22222, c, 0, h, v);
    return out;
}

class RenderDialogJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        drawing = user.file("Drawings/Lit.ke");
        const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-light-and-glass-block", drawing}, user);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-dialogs-layout", drawing}, user).out);
        for (std::string word; in >> word;) {
            std::string dialog;
            unsigned id = 0;
            Rect r;
            if (word == "control" && in >> dialog >> id >> r.left >> r.top >> r.right >> r.bottom)
                controls[dialog + " " + std::to_string(id)] = r;
            else if (word == "pngitem")
                in >> pngItem;
        }
        // The layout run leaves the dialogs' places behind; the program opens
        // them where it did.
    }
    Rect at(const std::string& dialog, unsigned id) const
    {
        const auto found = controls.find(dialog + " " + std::to_string(id));
        EXPECT_NE(found, controls.end()) << dialog << " " << id;
        return found != controls.end() ? found->second : Rect{};
    }
    void play(const std::string& journal)
    {
        const std::string path = user.file("dialogs.jnl");
        std::ofstream(path) << journal << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;
    }
    std::string settingsLine() const
    {
        const std::vector<std::string> dump = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> settings = AppLinesStarting(dump, "35 ");
        if (settings.size() != 1) return "";
        const size_t found = settings[0].find(" settings ");
        return found == std::string::npos ? "" : settings[0].substr(found);
    }

    AppUser user;
    std::string drawing;
    std::map<std::string, Rect> controls;
    long pngItem = -1;
};

}  // namespace

TEST_F(RenderDialogJournal, ACityAddedAndChosenWithANorthAndADateIsSavedInTheSunSettings)
{
    const std::string installed = KESTRO_INSTALLED_CITIES;
    const std::string installedBefore = AppReadFile(installed);
    ASSERT_NE(installedBefore.find("[Berlin]"), std::string::npos);
    ASSERT_EQ(installedBefore.find("[Aachen]"), std::string::npos);

    const std::string journal =
        AppMenuChoice(kRenderMenu, kSunLightSettings) + clickOn(at("sun", kAddCity)) +
        typedAnew(at("city", kName), "Aachen") + typedAnew(at("city", kLatitude), "50.776") +
        typedAnew(at("city", kLongitude), "6.084") + typedAnew(at("city", kTimeZone), "1") + clickOn(at("city", kOk)) +
        clickOn(at("sun", kOrientation)) + typedAnew(at("north", kNorthX), "1") +
        typedAnew(at("north", kNorthY), "0") + typedAnew(at("north", kNorthZ), "0") +
        typedAnew(at("north", kEastX), "0") + typedAnew(at("north", kEastY), "-1") +
        typedAnew(at("north", kEastZ), "0") + clickOn(at("north", kOk)) +
        // Aachen, the first city after "Custom".
        chooseItem(at("sun", kCity), 1) + typedAnew(at("sun", kYear), "2026") + typedAnew(at("sun", kDay), "21") +
        clickOn(at("sun", kOk));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ASSERT_NO_FATAL_FAILURE(play(journal));

    const std::string settings = settingsLine();
    std::ostringstream expected;
    expected << " lat 50.776 lon 6.084 zone 1 date 2026 " << local.tm_mon + 1 << " 21 ";
    EXPECT_NE(settings.find(expected.str()), std::string::npos) << settings;
    EXPECT_NE(settings.find(" city 1 north 1 0 0 "), std::string::npos) << settings;
    const std::string own = AppReadFile(user.file(".local/share/kestro/Environ/cities.ini"));
    EXPECT_NE(own.find("[Aachen]"), std::string::npos) << own;
    EXPECT_NE(own.find("[Berlin]"), std::string::npos) << "the copy keeps the installed cities\n" << own;
    EXPECT_EQ(AppReadFile(installed), installedBefore) << "the installed file is never written";
}

TEST_F(RenderDialogJournal, AnEdgeWeightChosenInTheWireframeSettingsIsSaved)
{
    EXPECT_EQ(settingsLine().find(" weights "), std::string::npos) << "no wireframe settings yet\n" << settingsLine();
    // The fourth weight: 4 pixels.
    ASSERT_NO_FATAL_FAILURE(play(AppMenuChoice(kRenderMenu, kWireframeSettings) +
                                 stepDown(at("wire", kEdgeWeight), 3) + clickOn(at("wire", kOk))));
    const std::string settings = settingsLine();
    EXPECT_NE(settings.find(" wireframe 0 edges 1 weights 1 4"), std::string::npos) << settings;
}

TEST_F(RenderDialogJournal, TheLastImageSavedAsPngIsReadBackAtTheRendersSize)
{
    ASSERT_GE(pngItem, 0) << "PNG is among the types offered";
    // The chooser is too small for its whole list: the arrows step down to
    // PNG and Return closes it; then OK, and the name typed into the save
    // dialog that opens over it, with Return.
    const Rect ok = at("image", kOk);
    std::string journal = AppMenuChoice(kRenderMenu, kPreviewShadowsOff) + AppMenuChoice(kRenderMenu, kSaveLastImage) +
                          stepDown(at("image", kTypeList), pngItem) + clickOn(ok);
    for (unsigned char c : std::string("Last")) journal += AppJournalEvent(22222, c, 0, ok.h(), ok.v());
    journal += AppJournalEvent(22222, 13 | (0x24 << 8), 0, ok.h(), ok.v());
    ASSERT_NO_FATAL_FAILURE(play(journal));
    const std::string last = user.file("Drawings/Last.png");
    ASSERT_TRUE(std::filesystem::exists(last)) << "the last image was not saved as PNG";
    const AppRun seen = AppRunProgram(KESTRO_APP_HELPER, {"image-size", last}, user);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(seen.out.c_str(), "size %d %d", &width, &height), 2) << seen.out << seen.err;
    const AppRun rendered = AppRunProgram(KESTRO_APP_HELPER, {"render-image-size", drawing}, user);
    int viewWidth = 0, viewHeight = 0;
    ASSERT_EQ(std::sscanf(rendered.out.c_str(), "size %d %d", &viewWidth, &viewHeight), 2) << rendered.out;
    EXPECT_EQ(width, viewWidth);
    EXPECT_EQ(height, viewHeight);
}
