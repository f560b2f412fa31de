// The advanced blend options dialog and the Option-key hooks that run it,
// the user's actions scripted at the first event fetch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "tools/solids/blend_options_dialog.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

using Dlg = qozAdvBlendOptsDlgC;

// Tests the blend and chamfer option dialogs through the Option-key callbacks. A callback returns
// only once its modal dialog is closed, so the user's steps must be stored beforehand. `script`
// keeps them here and installs `runScript` as the tick hook, which plays them on the top dialog
// while the callback is still waiting. Each script has to end by pushing OK or Cancel, or the
// dialog would stay up. The outcome is read from the three option globals, which are reset before
// and after each test.
std::function<void(qozDialog&)> g_script;

void runScript()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    // With no dialog up yet the script is kept, so a later tick can still play it.
    if (dialog == nullptr || !g_script) return;
    auto script = std::move(g_script);
    // Cleared before the steps run, so a script plays once even if its steps fetch events.
    // Clearing afterwards would wipe a script that the steps themselves had installed.
    g_script = nullptr;
    script(*dialog);
}

class BlendOptionsDialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> texts(6600);
        // Text number n reads "#n", counting from one, so each string in the dialog is distinct.
        for (unsigned i = 0; i < texts.size(); ++i) texts[i] = "#" + std::to_string(i + 1);
        savedStrings = SS;
        strings = new InternationalString(texts);
        SS = strings;
        gGetTangents = 1, gOrientation = 0, gFeaturesInside = 0;
    }
    void TearDown() override
    {
        g_script = nullptr;
        SYS_SetTickHook(nullptr);
        // The global table is put back before the test's own is deleted, so it does not point at
        // freed memory.
        SS = savedStrings;
        delete strings;
        gGetTangents = 1, gOrientation = 0, gFeaturesInside = 0;
        UiTest::TearDown();
    }
    void script(std::function<void(qozDialog&)> steps)
    {
        g_script = std::move(steps);
        SYS_SetTickHook(runScript);
        clock.advanceTicks(1);
    }
    static short checked(const qozDialog& d, unsigned id)
    {
        // A missing control makes the cast give null and the result -1, which keeps "no such box"
        // apart from an unchecked 0.
        auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
        return box != nullptr ? box->IsChecked() : -1;
    }
    static void toggle(const qozDialog& d, unsigned id)
    {
        auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
        // A failed ASSERT leaves only this helper; the calling script goes on and still closes the
        // dialog.
        ASSERT_NE(box, nullptr) << id;
        box->SetChecked(box->IsChecked() != 0 ? 0 : 1);
    }
    // The state -1 stands for a key just let go, which is what makes the callbacks open the
    // dialog; a positive state means it is held.
    static void release() { globals->keyState[GlobalClass::optionKeyState] = -1; }
    InternationalString* strings = nullptr;
    InternationalString* savedStrings = nullptr;
};

TEST_F(BlendOptionsDialogTest, TheChamferFormHasTwoBoxesAndLeavesTheOrientationAlone)
{
    Dlg chamfer(1, 0, 1);
    EXPECT_EQ(chamfer.FindControl(Dlg::kOrientationId), nullptr);
    EXPECT_NE(chamfer.FindControl(Dlg::kTangentsId), nullptr);
    EXPECT_NE(chamfer.FindControl(Dlg::kFeaturesId), nullptr);
    Dlg fillet(0, 0, 1);
    EXPECT_NE(fillet.FindControl(Dlg::kOrientationId), nullptr);

    // Set away from its default, so that a chamfer dialog writing back 0 for the box it lacks
    // would be noticed.
    gOrientation = 1;
    release();
    script([](qozDialog& d) {
        toggle(d, Dlg::kTangentsId);
        toggle(d, Dlg::kFeaturesId);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(ChamferOptionsCallback(0), 1);
    EXPECT_EQ(gGetTangents, 0);
    EXPECT_EQ(gFeaturesInside, 1);
    EXPECT_EQ(gOrientation, 1) << "untouched";
}

TEST_F(BlendOptionsDialogTest, TheFirstOpeningShowsTangentsOnAndOkTakesTheBoxes)
{
    short shown[3] = {};
    release();
    script([&](qozDialog& d) {
        shown[0] = checked(d, Dlg::kTangentsId);
        shown[1] = checked(d, Dlg::kOrientationId);
        shown[2] = checked(d, Dlg::kFeaturesId);
        toggle(d, Dlg::kOrientationId);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(BlendOptionsCallback(0), 1);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 0);
    EXPECT_EQ(shown[2], 0);
    EXPECT_EQ(gOrientation, 1);
    EXPECT_EQ(gGetTangents, 1);
}

TEST_F(BlendOptionsDialogTest, CancelAfterTogglingKeepsAllThreeOptions)
{
    // After the toggles the boxes read 0, 0 and 1, each different from its global, so any value
    // taken over on Cancel would show.
    gGetTangents = 1, gOrientation = 1, gFeaturesInside = 0;
    release();
    script([](qozDialog& d) {
        toggle(d, Dlg::kTangentsId);
        toggle(d, Dlg::kOrientationId);
        toggle(d, Dlg::kFeaturesId);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(BlendOptionsCallback(0), 1);
    EXPECT_EQ(gGetTangents, 1);
    EXPECT_EQ(gOrientation, 1);
    EXPECT_EQ(gFeaturesInside, 0);
}

TEST_F(BlendOptionsDialogTest, ASecondReleaseWhileTheDialogIsUpOpensNoSecondDialog)
{
    int opened = 0;
    release();
    script([&](qozDialog& d) {
        ++opened;
        // The hook runs again while the dialog is up.
        g_script = [&](qozDialog&) { ++opened; };
        // Makes the key state ask for a dialog again, so that the open dialog is the only reason
        // left for the nested call to do nothing.
        release();
        EXPECT_EQ(BlendOptionsCallback(0), 1);
        EXPECT_EQ(DLGC_DialogOfHandle(SYS_TopModalDialog()), &d) << "still the first";
        // Otherwise the next tick would play the counting script on the first dialog and raise
        // `opened` to 2.
        g_script = nullptr;
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(BlendOptionsCallback(0), 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(BlendOptionsDialogTest, TheKeyHeldDownOrWithAnotherKeyOpensNothing)
{
    int opened = 0;
    // Armed although no dialog is expected: if one did open, it would be counted and cancelled,
    // and the test would fail instead of hanging.
    script([&](qozDialog& d) {
        ++opened;
        push(d, SYS_OID_CANCEL);
    });
    globals->keyState[GlobalClass::optionKeyState] = 40;
    EXPECT_EQ(BlendOptionsCallback(0), 1);
    release();
    EXPECT_EQ(BlendOptionsCallback('x'), 1);
    EXPECT_EQ(opened, 0);
    // The unused script refers to the local `opened`, so it is dropped before that goes out of
    // scope.
    g_script = nullptr;
}

} // namespace
