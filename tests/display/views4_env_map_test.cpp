// The environment map dialog's page of two numbers: its slider range with
// open ends, an edit moving its slider, a slider writing its edit and
// committing when dropped.
#include <gtest/gtest.h>

#include <string>

#include "display/env_map_dialog.h"
#include "entities/core/entity_hooks.h"
#include "platform/controls.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace {

// The entity hooks are a shared table, so they go back to their defaults both before and after a
// test: one starts from empty hooks and leaves none behind for the next. The base set-up runs
// first and its tear-down last, so the hooks change while the base fixture is in place.
class Views4EnvMapTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ENT_Hooks() = EntHooks{};
    }
    void TearDown() override
    {
        ENT_Hooks() = EntHooks{};
        UiTest::TearDown();
    }
    // The cast is not checked, so the id must be that of a slider on this dialog; a wrong one ends
    // in a null dereference, not in a failed expectation.
    static double sliderValue(qozDialog& d, unsigned id)
    {
        double v = 0;
        dynamic_cast<qozSliderControl*>(d.FindControl(id))->GetValue(v);
        return v;
    }
    // Sets the text on the system control, then hands the page the text change event itself, so
    // the page's own handler is what has to move the slider and count a commit.
    static void typeInto(qozDialog& d, qozFloatCtrlEMPage& page, unsigned id, const char* text)
    {
        SYS_SetText(d.FindControl(id)->GetSysObj(), text);
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, d.FindControl(id));
        EXPECT_TRUE(page.DispatchEvent(id, change));
    }
};

} // namespace

TEST_F(Views4EnvMapTest, TheFloatPageKeepsItsEditsAndSlidersTogether)
{
    using P = qozFloatCtrlEMPage;
    qozEnvMapDlg dialog(EnvMap{}, nullptr, 0);
    P page(&dialog, "Float");
    EXPECT_EQ(page.Argument(), "Float");
    // An open minimum: -1000 to 10, steps of a twentieth, pages of a fifth.
    page.SetMinMaxRange(0.0, 1, 10.0, 0);
    // The range runs from -1000 to 10, 1010 wide: 1010 / 20 = 50.5 and 1010 / 5 = 202. The 0.0
    // passed for the minimum plays no part once its flag is 1.
    EXPECT_DOUBLE_EQ(page.step, 50.5);
    EXPECT_DOUBLE_EQ(page.page, 202);
    dynamic_cast<qozSliderControl*>(dialog.FindControl(P::kFirstSlider))->SetValue(-5000.0);
    EXPECT_DOUBLE_EQ(sliderValue(dialog, P::kFirstSlider), -1000);
    // Now the maximum is the open end: 2 to 1000 is 998 wide, and 998 / 20 = 49.9.
    page.SetMinMaxRange(2.0f, 0, 0.0f, 1);
    EXPECT_DOUBLE_EQ(page.step, 49.9);

    typeInto(dialog, page, P::kFirstEdit, "3.5");
    EXPECT_NEAR(sliderValue(dialog, P::kFirstSlider), 3.5, 0.05);
    EXPECT_EQ(page.commits, 1);
    typeInto(dialog, page, P::kFirstEdit, "abc"); // not a number: nothing moves
    EXPECT_NEAR(sliderValue(dialog, P::kFirstSlider), 3.5, 0.05);
    EXPECT_EQ(page.commits, 1);

    auto* slider = dynamic_cast<qozSliderControl*>(dialog.FindControl(P::kFirstSlider));
    slider->SetValue(7.0);
    qozEventSlider drag(EVT_SLIDER_VALDRAG, slider);
    EXPECT_TRUE(page.DispatchEvent(P::kFirstSlider, drag));
    char text[64] = "";
    dialog.GetControlText(P::kFirstEdit, text, short(sizeof text));
    EXPECT_NEAR(std::stod(text), 7.0, 0.05);
    // Still 1 although the drag has just rewritten the edit's text: that write must not come back
    // as a commit of its own.
    EXPECT_EQ(page.commits, 1) << "dragging does not commit";
    qozEventSlider drop(EVT_SLIDER_PAGE_VALDROP, slider);
    EXPECT_TRUE(page.DispatchEvent(P::kFirstSlider, drop));
    EXPECT_EQ(page.commits, 2);
}

TEST_F(Views4EnvMapTest, AChangeWithAutomaticUpdateCountsTheUpdateButtonDownAndEndsOnItsPlainText)
{
    qozEnvMapDlg dialog(EnvMap{}, nullptr, 0);
    auto* autoBox = dynamic_cast<qozCheckBtnControl*>(dialog.FindControl(qozEnvMapDlg::kAutoUpdate));
    ASSERT_NE(autoBox, nullptr);
    autoBox->SetChecked(1);
    auto label = [&] {
        char text[128] = {};
        SYS_GetText(dialog.FindControl(qozEnvMapDlg::kUpdateButton)->GetSysObj(), text, sizeof text);
        return std::string(text);
    };
    const std::string plain = label();
    dialog._SetNeedsUpdate(1);
    EXPECT_EQ(label(), plain + " 1.0");
    EXPECT_TRUE(dialog.Timer().IsEnabled());
    clock.advanceTicks(3);
    qozTimer::Timers().TickTock();
    EXPECT_EQ(label(), plain + " 0.9");
    // Three ticks take off a tenth. The first step above left 0.9, so the eighth pass here reaches
    // 0.1 and the ninth ends the count, which stops the timer and restores the text read before
    // the change.
    for (int step = 0; step < 9; ++step) {
        clock.advanceTicks(3);
        qozTimer::Timers().TickTock();
    }
    EXPECT_FALSE(dialog.Timer().IsEnabled());
    EXPECT_EQ(label(), plain) << "the ended count leaves no stale 0.1 on the button";
}
