// The 3D mouse page: a slider moves its edit without the edit's change
// moving the slider back, a typed value moves the slider, and saving hands
// the values to the group.
#include "preferences/prefs_space_mouse_page.h"

#include "base/prefs_space_mouse.h"

#include "page_fixture.h"

namespace {

using Page = qozSpaceMousePrefsPage;

class SpaceMousePageTest : public prefs_pages_test::PageTest {
protected:
    qozSliderControl* slider(int i) const
    {
        return static_cast<qozSliderControl*>(dialog->FindControl(Page::kSliderIds[i]));
    }
    double sliderValue(int i) const
    {
        double v = -1;
        slider(i)->GetValue(v);
        return v;
    }
    void editChanged(int i)
    {
        qozEventEdit changed(EVT_EDIT_TEXTCHANGE, dialog->FindControl(Page::kEditIds[i]));
        dialog->SysDispatchEvent(dialog.get(), Page::kEditIds[i], changed);
    }
};

TEST_F(SpaceMousePageTest, AMovedSliderShowsInItsEditAndTheEditDoesNotMoveItBack)
{
    open("", "3D Mouse");
    EXPECT_NEAR(sliderValue(1), 0.05, 1e-3) << "the pan sensitivity without a section";
    slider(1)->SetValue(0.4567);
    qozEventSlider drag(EVT_SLIDER_VALDRAG, slider(1));
    dialog->SysDispatchEvent(dialog.get(), Page::kSliderIds[1], drag);
    double shown = 0;
    dialog->GetControlText(Page::kEditIds[1], &shown);
    EXPECT_NEAR(shown, 0.4567, 1e-3);
    // Showing the value raised the edit's change: the slider stays where it
    // was moved, not at the rounded value the edit shows.
    EXPECT_NEAR(sliderValue(1), 0.4567, 1e-4);
    EXPECT_NEAR(prefs->spaceMouseGroup->edited.panSensitivity, 0.05, 1e-12) << "not before the page is saved";

    type(Page::kEditIds[2], "0.8");
    editChanged(2);
    EXPECT_NEAR(sliderValue(2), 0.8, 1e-3) << "a typed value moves the slider";
    type(Page::kEditIds[0], "3");
    editChanged(0);
    EXPECT_NEAR(sliderValue(0), 1.0, 1e-9) << "the slider stops at its end";
    click(Page::kEnableId, true);
    ok();
    const auto& v = prefs->spaceMouseGroup->edited;
    EXPECT_TRUE(v.enable);
    EXPECT_DOUBLE_EQ(v.orbitalSensitivity, 3) << "a typed value goes in as typed";
    EXPECT_DOUBLE_EQ(v.zoomSensitivity, 0.8);
    EXPECT_EQ(user("Space Mouse", "SpaceMouse"), "TRUE");
}

}  // namespace
