// Under a real X display (Xvfb in the test script): keys typed by xdotool into
// a modal dialog's numeric field are read through the expression evaluator,
// and Return presses the default button.
#include "ui/display/display_fixture.h"
#include "ui/edit_controls.h"
#include "ui/timers.h"

using namespace kestro_test;

namespace {

class DefaultButton : public qozControl {
public:
    DefaultButton(qozDialog* d, const qozRect& r) : qozControl(d, QOZ_KIND_PUSHBTN, SYS_OID_OK, 0)
    {
        SetSysObj(SYS_CreatePushBtn(d->GetSysObj(), SYS_OID_OK, r, "OK", 1));
    }
};

class LengthDialog : public qozDialog {
public:
    LengthDialog() : qozDialog(100, "Length", {120, 100, 419, 259}, QOZ_DLG_MODAL | QOZ_DLG_BOXFRAME, 0, "Length") {}
    void DispatchEvent(unsigned id, qozEvent& e) override
    {
        if (id == SYS_OID_OK && e.reason == EVT_PUSHBTN_HIT) {
            Terminate(SYS_OID_OK);
            e.handled = 1;
        }
    }
};

class EditControlsDisplayTest : public DialogDisplayTest {
protected:
    EditControlsDisplayTest() { title = "Kestro numeric field display test"; }
};

TEST_F(EditControlsDisplayTest, TypedExpressionWithUnitsIsTheFieldsNewValue)
{
    LengthDialog dialog;
    auto* field = new qozFloatControl(&dialog, 101, 0, 5.0, qozRect{20, 20, 200, 42});
    dialog.AddControl(field);
    dialog.AddControl(new DefaultButton(&dialog, {200, 120, 279, 143}));
    // Should the keys go astray, the loop ends after three seconds instead of hanging.
    qozTimer watchdog([](unsigned code) {
        if (code == TIMER_FIRED)
            NewOption = 1;
    }, 180);
    watchdog.Enable(1);
    // The field gets the focus with its text selected when the dialog runs, so
    // the typed text replaces it.
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync", "%1", "type", "--delay",
                   "20", "2in+3mm"}),
              0);
    ASSERT_EQ(run({"xdotool", "key", "Return"}), 0);
    EXPECT_EQ(dialog.Manage(), SYS_OID_OK);
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_NEAR(out, 2 + 3 / 25.4, 1e-9);
}

} // namespace
