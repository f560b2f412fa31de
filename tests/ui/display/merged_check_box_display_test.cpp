// Under a real X display (Xvfb in the test script): a merging check box whose
// objects disagree is drawn mixed, and a real click sent by xdotool makes it
// unchecked and a change for the apply step.
#include "host/clock.h"
#include "platform/control_utilities.h"
#include "ui/display/display_fixture.h"
#include "ui/standard_controls.h"

using namespace kestro_test;

namespace {

class MergedCheckBoxDisplayTest : public DialogDisplayTest {};

TEST_F(MergedCheckBoxDisplayTest, RealClickOnAMixedBoxUnchecksItAndCountsAsTheUsersChange)
{
    qozDialog dialog(100, "Shading", {120, 100, 419, 259}, QOZ_DLG_BOXFRAME, 0, "Shading");
    auto* box = new qozBoolChkBtnControl(&dialog, 101, 0, "Shaded", {20, 20, 200, 40});
    dialog.AddControl(box);
    box->MergeVal(1);
    box->MergeVal(0);
    ASSERT_EQ(dialog.Manage(), 1);
    ASSERT_EQ(SYS_GetCheckBtnState(box->GetSysObj()), 2);

    ASSERT_EQ(clickAt(dialog, {28, 30}), 0);
    // The click arrives through the event fetch, however loaded the machine;
    // a click gone astray fails after the limit.
    short x, y, button, window;
    char key;
    uint32_t until = host::ticks() + kAnswerLimitTicks;
    while (box->IsAmbiguous() && host::ticks() < until)
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    EXPECT_EQ(SYS_GetCheckBtnState(box->GetSysObj()), 0);
    short out = -1;
    EXPECT_TRUE(box->ValChanged(out));
    EXPECT_EQ(out, 0);
}

} // namespace
