// The fixture of the sheet dialogs' tests: the dialog framework's fixture
// with numbered stand-in texts ("#N"), a script of the user's actions run
// at the dialog's first event fetch, and the readers and actions the tests
// share (a control's enabled state, a drop-down's choice, a check box hit).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace drawing_dialog_testing {

inline std::function<void(qozDialog&)>& pendingScript()
{
    static std::function<void(qozDialog&)> script;
    return script;
}

inline void runPendingScript()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr || !pendingScript()) return;
    auto script = std::move(pendingScript());
    pendingScript() = nullptr;
    script(*dialog);
}

class DrawingDialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> texts(7000);
        for (unsigned i = 0; i < texts.size(); ++i) texts[i] = "#" + std::to_string(i + 1);
        savedStrings = SS;
        strings = new InternationalString(texts);
        SS = strings;
    }
    void TearDown() override
    {
        pendingScript() = nullptr;
        SYS_SetTickHook(nullptr);
        SS = savedStrings;
        delete strings;
        UiTest::TearDown();
    }
    // Runs a modal dialog with the steps at its first event fetch.
    short runModal(qozDialog& dialog, std::function<void(qozDialog&)> steps)
    {
        pendingScript() = std::move(steps);
        SYS_SetTickHook(runPendingScript);
        clock.advanceTicks(1);
        return dialog.Manage();
    }
    static bool enabled(const qozDialog& d, unsigned id)
    {
        return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->control->enabled != 0;
    }
    static void toggle(qozDialog& d, unsigned id)
    {
        auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
        ASSERT_NE(box, nullptr);
        box->SetChecked(box->IsChecked() == 1 ? 0 : 1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    static void changed(qozDialog& d, unsigned id)
    {
        qozEventDropDown change(EVT_LIST_SELCHANGE, d.FindControl(id));
        d.SysDispatchEvent(&d, id, change);
    }

    InternationalString* strings = nullptr;
    InternationalString* savedStrings = nullptr;
};

} // namespace drawing_dialog_testing
