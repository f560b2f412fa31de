// The drawing wizard's dialog, run modally with the user's actions scripted
// at the first event fetch, over settings of the test's own home, and the
// showing of the templates folders through a recording opener.
#include "tools/drawing/drawing_wizard_dialog.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "drawing/drawing_wizard.h"
#include "entities/core/pen_styles.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/launching.h"
#include "support/dialog_events.h"
#include "tools/drawing/drawing_dialog_fixture.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

namespace fs = std::filesystem;
using dialog_events::push;
using dialog_events::type;
using Dlg = qozDrawWizDlgC;

class DrawingWizardDialogTest : public drawing_dialog_testing::DrawingDialogTest {
protected:
    void TearDown() override
    {
        // The opener is set for the whole process and may name a script in this test's home, so it
        // is cleared before the base class tears down.
        SYS_SetDesktopOpener("", false);
        DrawingDialogTest::TearDown();
    }
    // The tests call this before they create the WizClass and the dialog, so the value is in the
    // file by the time either could read it.
    static void store(const char* key, const char* value)
    {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutStr("Model To Sheet", key, value);
        ini.Write();
    }
    short run(WizClass& wiz, std::function<void(qozDialog&)> steps)
    {
        Dlg dialog(wiz, 0, QOZ_DLG_MODAL);
        return runModal(dialog, std::move(steps));
    }
    // Gives the value attached to the current item, not its position, so the tests do not depend
    // on the order of the list.
    static unsigned value(const qozDialog& d, unsigned id)
    {
        unsigned v = 0, index = 0;
        dynamic_cast<qozDropDownControl*>(d.FindControl(id))->GetCurItemUserData(v, index);
        return v;
    }
    // Selects by attached value and fails the test if no item carries it. The call to changed then
    // lets the dialog react, for instance by enabling other controls.
    static void chooseValue(qozDialog& d, unsigned id, unsigned userValue)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        unsigned index = 0;
        ASSERT_NE(list->SetCurItemByUserData(userValue, index), 0) << userValue;
        changed(d, id);
    }
};

// The settings and the WizClass say 7 where the lists' item carries 36. The dialog has to
// translate on the way in and back again on OK, or the stored number would change by merely
// opening and accepting it.
TEST_F(DrawingWizardDialogTest, AStoredMethodOfSevenShowsAsPreciseHiddenLinesAndIsStoredBackAsSeven)
{
    store("Method", "7");
    store("WireframeMode", "7");
    WizClass wiz;
    unsigned method = 0, line = 0;
    EXPECT_EQ(run(wiz, [&](qozDialog& d) {
                  method = value(d, Dlg::kMethodList);
                  line = value(d, Dlg::kLineList);
                  push(d, SYS_OID_OK);
              }),
              1);
    EXPECT_EQ(method, 36u);
    EXPECT_EQ(line, 36u);
    EXPECT_EQ(wiz.method, 7);
    EXPECT_EQ(wiz.lineMode, 7);
    EXPECT_EQ(wiz.confirmed, 1);
    // The file is opened anew after the run, and the default of 0 differs from 7, so a key that
    // was not written fails the test.
    const IniFile ini(FILE_BuildIniFile(2, 1), false);
    EXPECT_EQ(ini.GetUINT32("Model To Sheet", "Method", 0), 7u);
    EXPECT_EQ(ini.GetUINT32("Model To Sheet", "WireframeMode", 0), 7u);
    EXPECT_TRUE(ini.LookupSection("Model To Sheet"));
}

// On a fresh home the hidden and hole edges are drawn in the default pen
// (kept as style 1, which a view takes as its hidden line style), the
// visible and tangent ones in the shipped thick style, the outlines not.
TEST_F(DrawingWizardDialogTest, FreshSettingsDrawHiddenAndHoleEdgesInTheDefaultPen)
{
    // The style manager is cleaned up however the test is left, also by a failed assertion. Being
    // declared first, it outlives both WizClass objects.
    struct Styles {
        Styles() { InitStyleManager(); }
        ~Styles() { CleanUpStyleManager(); }
    } styles;
    ASSERT_NE(StyleManager, nullptr);
    WizClass wiz;
    EXPECT_EQ(run(wiz, [&](qozDialog& d) { push(d, SYS_OID_OK); }), 1);
    const int32_t thick = StyleManager->GetStyleId(ISTR_Text(4782).c_str());
    // The style's id is looked up by its name. It must be above 1 to be told apart from the
    // default pen's 1 and the 0 of edges that are not drawn.
    ASSERT_GT(thick, 1);
    const int32_t expected[5] = {thick, 1, 1, thick, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wiz.penStyles[i], expected[i]) << "class " << i;
    // Stored and read back the same.
    WizClass again;
    // This second object starts afresh, so the styles it ends with come from the settings stored
    // by the first OK.
    EXPECT_EQ(run(again, [&](qozDialog& d) { push(d, SYS_OID_OK); }), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(again.penStyles[i], expected[i]) << "class " << i;
}

TEST_F(DrawingWizardDialogTest, LayoutSettingsDisableTheModeAndPenListsWhateverTheLineMode)
{
    {
        // The inner block closes the settings file before the dialog is run.
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutBool("Model To Sheet", "UseLayoutSettings", true);
        ini.Write();
    }
    WizClass wiz;
    bool shaded = true, line = true, pens = true;
    run(wiz, [&](qozDialog& d) {
        shaded = enabled(d, Dlg::kShadedList);
        line = enabled(d, Dlg::kLineList);
        // The two lists are joined with "or", so one that is still enabled is enough to fail the
        // test.
        pens = enabled(d, Dlg::kVisibleStyle) || enabled(d, Dlg::kOutlineStyle);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(shaded);
    EXPECT_FALSE(line);
    EXPECT_FALSE(pens);
}

TEST_F(DrawingWizardDialogTest, InteractiveHiddenLinesDisableThePenStylesAndPreciseOnesEnableThem)
{
    WizClass wiz;
    bool afterInteractive = true, afterPrecise = false;
    // Both modes are chosen in one dialog, so the list must be disabled and then enabled again as
    // the choice changes. Each flag starts at the opposite of what is expected.
    run(wiz, [&](qozDialog& d) {
        chooseValue(d, Dlg::kLineList, 20);
        afterInteractive = enabled(d, Dlg::kHiddenStyle);
        chooseValue(d, Dlg::kLineList, 36);
        afterPrecise = enabled(d, Dlg::kHiddenStyle);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(afterInteractive);
    EXPECT_TRUE(afterPrecise);
}

TEST_F(DrawingWizardDialogTest, NothingToDrawDisablesOkUntilLayoutSettingsAreUsed)
{
    WizClass wiz;
    bool none = true, withLayout = false;
    run(wiz, [&](qozDialog& d) {
        // The value 0 in both lists means that neither shading nor lines are drawn.
        chooseValue(d, Dlg::kShadedList, 0);
        chooseValue(d, Dlg::kLineList, 0);
        none = enabled(d, SYS_OID_OK);
        // Both lists still stand at 0 here, so this switch alone has to bring OK back.
        toggle(d, Dlg::kUseLayoutSettings);
        withLayout = enabled(d, SYS_OID_OK);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(none);
    EXPECT_TRUE(withLayout);
}

// Enabling OK and accepting it are separate checks: zooming to extents enables the button despite
// the letters, but pushing it still does not end the dialog.
TEST_F(DrawingWizardDialogTest, LettersInTheScaleDisableOkUnlessZoomExtentsAndOkThenStaysOpen)
{
    WizClass wiz;
    bool letters = true, zoomed = false, stayedOpen = false;
    EXPECT_EQ(run(wiz, [&](qozDialog& d) {
                  type(d, Dlg::kScale, "abc");
                  letters = enabled(d, SYS_OID_OK);
                  toggle(d, Dlg::kZoomExtents);
                  zoomed = enabled(d, SYS_OID_OK);
                  push(d, SYS_OID_OK);
                  // Noted before Cancel, which ends the dialog in any case.
                  stayedOpen = !d.IsTerminated();
                  push(d, SYS_OID_CANCEL);
              }),
              0);
    EXPECT_FALSE(letters);
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(stayedOpen) << "OK beeps on a scale that is no number";
    EXPECT_EQ(wiz.confirmed, 0);
}

TEST_F(DrawingWizardDialogTest, OpenShowsEachTemplatesFolderNotInsideAnotherOnce)
{
    const std::string a = home.file("shared/Layouts/"), inner = home.file("shared/Layouts/Mine/"),
                      b = home.file("user/Layouts/");
    for (const std::string& f : {a, inner, b}) fs::create_directories(f);
    // The inner folder is dropped because its parent is in the list, and the repeated one is kept
    // once; the rest stay in the order given.
    EXPECT_EQ(Dlg::FoldersToShow({a, inner, b, a}), (std::vector<std::string>{a, b}));
    const std::string script = home.file("opener.sh"), out = home.file("opened.txt");
    {
        std::ofstream recorder(script);
        // The script appends its first argument as a line, so the folders of separate launches
        // collect in one file. The block closes the script before it is run.
        recorder << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << out << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    SYS_SetDesktopOpener(script, false);
    // Here the inner folder comes before its parent and is dropped all the same, so the order
    // given does not matter. The result counts the folders shown.
    EXPECT_EQ(Dlg::ShowFolders({inner, a, b}), 2);
    std::vector<std::string> lines;
    // The opener's output may arrive after ShowFolders has returned, so the file is read again
    // from its start every 10 ms, for about 5 seconds at most.
    for (int i = 0; i < 500 && lines.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lines.clear();
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    // The launches may write in either order; sorted, the path under "shared" comes before the one
    // under "user".
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(fs::path(lines[0]), fs::path(a));
    EXPECT_EQ(fs::path(lines[1]), fs::path(b));
}

} // namespace
