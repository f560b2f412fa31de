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
    // The field has the focus with its text selected while the dialog runs,
    // so the typed text replaces it. The keys go to the window with the
    // focus: the server gives it before it takes the keys, and a window that
    // has the focus already never reports a change (a wait for one would
    // never end).
    const UserRun run = runWithUser(dialog, [&] {
        const int typed = DialogDisplayTest::run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title,
                                                  "windowfocus", "%1", "type", "--delay", "20", "2in+3mm"});
        return typed != 0 ? typed : DialogDisplayTest::run({"xdotool", "key", "Return"});
    });
    EXPECT_EQ(run.acted, 0) << "xdotool found no window to type into";
    EXPECT_FALSE(run.timedOut) << "no key answered the dialog in " << kAnswerLimitTicks / 60 << " s";
    EXPECT_EQ(run.code, SYS_OID_OK);
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_NEAR(out, 2 + 3 / 25.4, 1e-9);
}

} // namespace
