// The Edit Object dialog's light and material pages through the running
// program: a journal picks a point light, types its intensity on the light
// page and applies, then picks a block with a glass material, types its
// transparency on the material page and applies, and saves. The saved light
// and render properties hold the typed values; one undo takes back the
// transparency, a second the intensity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "dialogs/e2e/edit_object_journal_support.h"

using namespace app_testing;

namespace {

using namespace edit_object_journal;

constexpr long kWindowMenu = 138;
constexpr unsigned kIntensity = 2453, kTransparency = 3154, kApply = 97;
constexpr const char* kFixture = "write-light-and-glass-block";

// The saved light's intensity and the block's material transparency.
struct Saved {
    int lights = 0, props = 0;
    double intensity = -1, transparency = -1;
};

Saved dumped(const std::string& out)
{
    Saved s;
    forEachDumpWord(out, [&s](const std::string& line, const std::string& word, std::istream& in) {
        if (word == "intensity" && line.rfind("25 ", 0) == 0) {
            in >> s.intensity;
            ++s.lights;
        } else if (word == "transparency" && line.rfind("34 ", 0) == 0) {
            in >> s.transparency;
            ++s.props;
        }
    });
    return s;
}

// The journal played over a new copy of the drawing, saved; what was saved.
Saved play(const std::string& journal, bool* ended)
{
    AppUser user;
    const std::string drawing = playAndSave(user, kFixture, "Lit.ke", journal, ended);
    return dumped(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

} // namespace

TEST(RenderPagesJournal, ATypedIntensityAndTransparencyAreSavedAndEachApplyUndoesAlone)
{
    PageSession session;
    ASSERT_NO_FATAL_FAILURE(startPageSession(session, kFixture, "Lit.ke"));
    auto& [layoutUser, l, windowItem, drawing] = session;
    const Saved fixture = dumped(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, layoutUser).out);
    ASSERT_EQ(fixture.lights, 1);
    ASSERT_EQ(fixture.props, 1) << "the block's glass";
    const PageLayout page = readPageLayout(
        AppRunProgram(KESTRO_APP_HELPER, {"edit-object-light-material-layout", drawing}, layoutUser).out,
        "materialtab");
    ASSERT_EQ(page.controls.count(kIntensity), 1u) << "the light page's intensity";
    ASSERT_EQ(page.controls.count(kApply), 1u);
    ASSERT_GT(page.markH, 0) << "the material page's tab";
    ASSERT_EQ(page.controls.count(kTransparency), 1u) << "the material page's transparency";
    const Rect apply = page.controls.at(kApply);

    const std::string edit = clickOn(l, -7.5, 0)                           // the light
                             + AppMenuChoice(kWindowMenu, windowItem)      // Edit Object
                             + retype(page.controls.at(kIntensity), "0.4") // intensity 0.4
                             + AppClickAt(apply.h(), apply.v())            // Apply
                             + clickOn(l, 3, 2)                            // the block, clear of the dialog
                             + AppClickAt(page.markH, page.markV)            // its material page
                             + retype(page.controls.at(kTransparency), "0.3") // transparency 0.3
                             + AppClickAt(apply.h(), apply.v());              // Apply
    struct Case {
        const char* name;
        int undos;
        double intensity, transparency;
    };
    const Case cases[] = {
        {"both applied", 0, 0.4, 0.3},
        {"the material's Apply undone", 1, 0.4, fixture.transparency},
        {"both undone", 2, 0.75, fixture.transparency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        const Saved saved = play(withUndos(edit, c.undos), &ended);
        ASSERT_TRUE(ended);
        ASSERT_EQ(saved.lights, 1);
        ASSERT_EQ(saved.props, 1);
        EXPECT_NEAR(saved.intensity, c.intensity, 1e-9);
        // The render service keeps colours, and so the transparency's grey,
        // in eight bits.
        EXPECT_NEAR(saved.transparency, c.transparency, 1.0 / 255);
    }
}
