// The sketch options dialog, run modally with the user's actions scripted
// at the first event fetch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "sketch/sketch_options_dialog.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/scripted_dialog_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

using SketchOptionsDialogTest = kestro_test::ScriptedDialogTest;

// Runs the modal options dialog once per closing button and checks which values reach its public
// fields. Each pass builds a fresh dialog and registers the script before Manage, which returns
// only after the script has pushed a button. Both passes make the same edits, so only the button
// differs: OK takes over 0, 1 and 2.5, while Cancel keeps 1, 0 and 1.0.
TEST_F(SketchOptionsDialogTest, OkKeepsTheChoiceAndTheOffsetAndCancelNothing)
{
    struct Case {
        const char* what;
        unsigned button;
        short result;
        short a, c;
        double offset;
    } cases[] = {{"OK", SYS_OID_OK, 1, 0, 1, 2.5}, {"Cancel", SYS_OID_CANCEL, 0, 1, 0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozSketchDlgC dialog(0, QOZ_DLG_MODAL);
        // Stays false if the script never runs or control 103 is missing, so the check after
        // Manage catches those cases too.
        bool firstChecked = false;
        script([&](qozDialog& d) {
            auto* first = dynamic_cast<qozRadioBtnControl*>(d.FindControl(103));
            firstChecked = first != nullptr && first->IsChecked();
            if (first != nullptr) first->SetChecked(0);
            if (auto* third = dynamic_cast<qozRadioBtnControl*>(d.FindControl(105))) third->SetChecked(1);
            type(d, 102, "2.5");
            push(d, c.button);
        });
        EXPECT_EQ(dialog.Manage(), c.result);
        EXPECT_TRUE(firstChecked) << "the first choice is set at the start";
        EXPECT_EQ(dialog.optionA, c.a);
        EXPECT_EQ(dialog.optionC, c.c);
        EXPECT_DOUBLE_EQ(dialog.offset, c.offset);
    }
}

}  // namespace
