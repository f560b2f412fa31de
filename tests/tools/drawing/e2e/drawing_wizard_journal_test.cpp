// The drawing wizard through the running program: Select All selects the
// box, and Layout, Drawing Wizard and the dialog's OK on the first layout
// make the first sheet with its layers, its title block filled in and four
// views tied to the box; in a second session one Undo after the wizard
// takes the whole sheet away, its layers too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_view_journal.h"

using namespace drawing_view_journal;

namespace {

// Menu choices as the journal records them: by position, separators and
// submenus counted (Drawing Wizard is the Layout menu's twelfth row).
constexpr long kLayoutMenu = 131, kDrawingWizardItem = 12, kEditMenu = 130, kUndoItem = 1, kSelectAllItem = 11;

struct WizardSession {
    AppUser user;
    std::string drawing;
    std::string err;

    // The box drawn and selected, the wizard run on it with the dialog's
    // OK, then `after`, a save and Quit.
    bool run(const std::string& after)
    {
        if (AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).exitCode != 0) return false;
        if (!rememberLineMode(user, kInteractiveLines)) return false;
        std::filesystem::create_directories(user.file("Drawings"));
        drawing = user.file("Drawings/Wizard.ke");
        if (AppRunProgram(KESTRO_APP_HELPER, {"write-box", drawing}, user).exitCode != 0) return false;
        const std::string journal = AppMenuChoice(kEditMenu, kSelectAllItem) + AppMenuChoice(kLayoutMenu, kDrawingWizardItem) +
                                    AppReturnKey() + after + AppMenuChoice(129, 5) + AppMenuChoice(129, 22);
        const std::string path = user.file("Wizard.jnl");
        std::ofstream(path) << journal;
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        err = session.err;
        return !session.timedOut;
    }
    std::string dump() const { return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out; }
    std::string layers() const { return AppRunProgram(KESTRO_APP_HELPER, {"layers", drawing}, user).out; }
};

std::vector<std::string> linesStarting(const std::string& text, const std::string& start)
{
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DrawingWizardJournal, TheWizardMakesASheetOfItsLayersTitleBlockAndViewsTiedToTheBox)
{
    WizardSession s;
    ASSERT_TRUE(s.run("")) << s.err;
    const std::string dump = s.dump(), layers = s.layers();
    const std::vector<std::string> solids = linesStarting(dump, "4 120 (1 0 0) pen");
    ASSERT_FALSE(solids.empty()) << dump;
    // The sheet's layers, the drawing layer the work layer, the model's
    // layers hidden by the sheet's preset.
    for (const char* layer : {"layer Sheet 1 visible=1", "layer Title Block 1 visible=1",
                              "layer Dimensions 1 visible=1", "layer Drawing 1 visible=1 work=1",
                              "layer Layer1 visible=0 work=0"})
        EXPECT_TRUE(holds(layers, layer)) << layer << "\n" << layers;
    // The first shipped layout's title block: the title is the document's
    // (it has none yet), the company the preferences' (none is known, so
    // its placeholder stays).
    const std::vector<std::string> texts = linesStarting(dump, "5 1 ");
    ASSERT_EQ(texts.size(), 2u) << dump;
    EXPECT_TRUE(holds(texts[0], "text \"Company Name\"")) << texts[0];
    EXPECT_TRUE(holds(texts[1], "text \"No Name\"")) << texts[1];
    EXPECT_FALSE(holds(dump, "Drawing Title")) << dump;
    // Each in its row of the title block, 0.6 inch high.
    for (const std::string& t : texts) {
        const size_t at = t.find(" height ");
        ASSERT_NE(at, std::string::npos) << t;
        const double height = std::atof(t.c_str() + at + 8);
        EXPECT_GT(height, 0.1) << t;
        EXPECT_LT(height, 0.6) << t;
    }
    // Four views, each showing the box alone with curves of its own.
    const std::vector<std::string> views = linesStarting(dump, "31 ");
    ASSERT_EQ(views.size(), 4u) << dump << s.err;
    const std::vector<long> shown = linkedOf(views[0], 90);
    ASSERT_EQ(shown.size(), 1u) << views[0];
    for (const std::string& view : views) {
        EXPECT_EQ(linkedOf(view, 90), shown) << view;
        EXPECT_GE(linkedOf(view, 91).size(), 4u) << view;
        EXPECT_TRUE(holds(view, " due 0")) << view;
    }
}

TEST(DrawingWizardJournal, OneUndoTakesTheWholeSheetAway)
{
    WizardSession s;
    ASSERT_TRUE(s.run(AppMenuChoice(kEditMenu, kUndoItem))) << s.err;
    const std::string dump = s.dump(), layers = s.layers();
    // The box alone is left, on its layer, as before the wizard.
    ASSERT_EQ(linesStarting(dump, "4 120 (1 0 0) pen").size(), 1u) << dump;
    EXPECT_TRUE(linesStarting(dump, "31 ").empty()) << dump;
    EXPECT_TRUE(linesStarting(dump, "5 1 ").empty()) << dump;
    EXPECT_TRUE(linesStarting(dump, "9 1 ").empty()) << dump;
    EXPECT_FALSE(holds(layers, "Sheet 1")) << layers;
    EXPECT_FALSE(holds(layers, "Title Block 1")) << layers;
    EXPECT_FALSE(holds(layers, "Drawing 1")) << layers;
    EXPECT_FALSE(holds(layers, "Dimensions 1")) << layers;
    EXPECT_TRUE(holds(layers, "layer Layer1 visible=1")) << layers;
}

}  // namespace
