// The fixture of the duplicate tools' tests: the transform tools' fixture
// with the dialogs answered by scripted steps (one step at each event fetch
// while a dialog of the program is up; a dialog still up after the last
// step is counted and cancelled), message boxes read and closed, the
// dialogs' settings file in the test's own home, and the counts a pattern
// must leave in the document.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "host/windows.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "transform_tools_fixture.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace dup_testing {

using Step = std::function<void(qozDialog&)>;

struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    int unanswered = 0;
    int dialogs = 0;
    const qozDialog* current = nullptr;
    std::vector<std::string> boxTexts, boxTitles;
};
inline Script& dlgScript()
{
    static Script s;
    return s;
}

// The newest dialog that is up and not ended.
inline qozDialog* topDialog()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        if (d != nullptr && d->IsManaged() && d->IsTerminated() == 0) return d;
    }
    return nullptr;
}

inline void playStep()
{
    qozDialog* top = topDialog();
    if (top == nullptr) return;
    Script& s = dlgScript();
    if (dynamic_cast<qozMessageBoxDlgC*>(top) != nullptr) {
        char text[512] = {};
        top->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
        s.boxTexts.push_back(text);
        ControlClass* record = SYS_ControlRecord(top->GetSysObj());
        s.boxTitles.push_back(record != nullptr && record->window != nullptr ? record->window->title() : "");
        top->Terminate(1);
        return;
    }
    if (top != s.current) {
        s.current = top;
        ++s.dialogs;
    }
    if (s.next < s.steps.size()) {
        Step step = s.steps[s.next++];
        step(*top);
        return;
    }
    ++s.unanswered;
    top->Terminate(0);
}

// Typing into a field, as the platform reports it.
inline Step typeInto(unsigned id, std::string text)
{
    return [id, text](qozDialog& d) {
        qozControl* c = d.FindControl(id);
        if (c == nullptr) {
            ADD_FAILURE() << "no control " << id;
            return;
        }
        SYS_SetText(c->GetSysObj(), text.c_str());
    };
}
inline bool enabled(const qozDialog& d, unsigned id)
{
    qozControl* c = d.FindControl(id);
    ControlClass* record = c != nullptr ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
    return record != nullptr && record->enabled != 0;
}
// A click on a check box (its state flips) or a radio (it becomes chosen).
inline Step choose(unsigned id)
{
    return [id](qozDialog& d) {
        qozControl* c = d.FindControl(id);
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(c)) {
            box->SetChecked(box->IsChecked() ? 0 : 1);
            qozEvent e(EVT_CHECKBTN_HIT, EVTGRP_CHECKBTN, c);
            d.DispatchEvent(id, e);
        } else if (auto* radio = dynamic_cast<qozRadioBtnControl*>(c)) {
            radio->SetChecked(1);
            qozEvent e(EVT_RADIOBTN_HIT, EVTGRP_RADIOBTN, c);
            d.DispatchEvent(id, e);
        } else {
            ADD_FAILURE() << "no check box or radio " << id;
        }
    };
}
// A push of a button; a disabled one does nothing, as on the screen.
inline Step pushOn(unsigned id)
{
    return [id](qozDialog& d) {
        if (!enabled(d, id)) return;
        qozEvent e(EVT_PUSHBTN_HIT, EVTGRP_PUSHBTN, d.FindControl(id));
        d.DispatchEvent(id, e);
    };
}
inline Step pressOK() { return pushOn(SYS_OID_OK); }
inline Step pressCancel() { return pushOn(SYS_OID_CANCEL); }
inline std::string fieldText(const qozDialog& d, unsigned id)
{
    char text[256] = {};
    d.GetControlText(id, text, sizeof text - 1);
    return text;
}
inline double fieldValue(const qozDialog& d, unsigned id)
{
    double v = 0;
    EXPECT_NE(d.GetControlText(id, &v), 0) << "field " << id << " holds " << fieldText(d, id);
    return v;
}

class DuplicateTest : public xform_testing::XFormToolTest {
protected:
    void SetUp() override
    {
        XFormToolTest::SetUp();
        FILE_ResetFolderState();
        DLGC_ForgetIniPath();
        dlgScript() = Script{};
        SYS_SetTickHook(playStep);
        // Typing reaches the dialogs through the framework's routing.
        savedRouting = DLG_FrameworkHooks();
        DLGC_InstallPlatformHooks();
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        DLG_FrameworkHooks() = savedRouting;
        EXPECT_EQ(dlgScript().unanswered, 0) << "a dialog stayed up after its last scripted step";
        dlgScript() = Script{};
        DLGC_ForgetIniPath();
        FILE_ResetFolderState();
        XFormToolTest::TearDown();
    }
    // The steps played on the dialogs that come up next: the pump gets one
    // quiet pointer event per step and a few more (a message box takes one),
    // each of which plays the next step on the dialog that is up.
    void answer(std::vector<Step> steps)
    {
        const size_t n = steps.size() + 8;
        dlgScript().steps = std::move(steps);
        dlgScript().next = 0;
        dlgScript().current = nullptr;
        for (size_t i = 0; i < n; ++i) then(playStep);
    }
    // Every entity the document holds, deleted or not, but for its work
    // planes (a change of the work plane keeps one): a hidden twin or a
    // leaked piece shows here.
    long rawCount() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type != ENT_CONSTRUCTION_PLANE) ++n;
        return n;
    }
    DialogFrameworkHooks savedRouting;
    // The shown entities (live, not owned).
    std::vector<EntData*> shown() const
    {
        std::vector<EntData*> out;
        for (EntData* e : live())
            if (e->CheckFlags()) out.push_back(e);
        return out;
    }
};

} // namespace dup_testing
