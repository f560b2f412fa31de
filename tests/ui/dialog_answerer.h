// The fixture of tests that run the program's own modal dialogs (message
// boxes, the small input dialogs): a timer that fires at every event fetch
// plays scripted steps on the dialog that is up (clicks on its controls,
// typing into an edit box), one step each time the event queue is empty.
// A dialog that is still up after its last step is counted and closed with
// -1, so a test never waits for ever. The strings table holds the texts
// the dialogs show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/international_strings.h"
#include "host/windows.h"
#include "ui/timers.h"
#include "ui/ui_fixture.h"

namespace kestro_test {

class DialogAnswerTest : public UiTest {
protected:
    using Step = std::function<void(qozDialog&)>;

    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> texts(6000);
        for (const auto& [id, text] : kTexts)
            texts[size_t(id - 1)] = text;
        savedStrings = SS;
        table = std::make_unique<InternationalString>(texts);
        SS = table.get();
        self = this;
        timer = std::make_unique<qozTimer>(onTimer, 1);
        timer->Enable(1);
        clock.advanceTicks(2);
    }
    void TearDown() override
    {
        EXPECT_EQ(unanswered, 0) << "a dialog stayed up after its last scripted step";
        timer.reset();
        self = nullptr;
        SS = savedStrings;
        table.reset();
        UiTest::TearDown();
    }

    // The steps played on the next dialog that comes up.
    void answer(std::vector<Step> script)
    {
        events().flush();
        steps = std::move(script);
        next = 0;
        current = nullptr;
    }

    // A click at the middle of a control of the dialog.
    Step clickOn(unsigned id)
    {
        return [this, id](qozDialog& dialog) {
            qozRect r;
            qozControl* control = dialog.FindControl(id);
            if (!control || !control->GetBounds(r, 1)) {
                ADD_FAILURE() << "no control " << id;
                return;
            }
            postClick(onScreen(dialog.GetSysObj(), {short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)}));
        };
    }
    Step pressButton(unsigned id) { return clickOn(id); }
    Step checkDoNotShow() { return clickOn(102); }
    // Replaces the text of an edit box as the user's typing would: the
    // platform tells the dialog of the change.
    Step typeInto(unsigned id, std::string text)
    {
        return [id, text](qozDialog& dialog) {
            if (qozControl* control = dialog.FindControl(id))
                SYS_SetText(control->GetSysObj(), text.c_str());
            else
                ADD_FAILURE() << "no control " << id;
        };
    }

    static std::string messageBoxIni() { return FILE_BuildIniFile(2, 35); }

    int shows = 0;
    int unanswered = 0;
    std::string shownTitle;
    std::string shownText;

private:
    static void onTimer(unsigned code)
    {
        if (code != TIMER_FIRED || !self)
            return;
        // A timer fires once: armed again, and due at the next fetch.
        self->timer->Enable(1);
        self->clock.advanceTicks(1);
        self->play();
    }
    void play()
    {
        qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
        if (!dialog || events().size() > 0)
            return;
        if (dialog != current) {
            current = dialog;
            ++shows;
            ControlClass* record = SYS_ControlRecord(dialog->GetSysObj());
            shownTitle = record && record->window ? record->window->title() : "";
            char text[2048] = "";
            dialog->GetControlText(101, text, sizeof text);
            shownText = text;
        }
        if (next < steps.size()) {
            steps[next++](*dialog);
            return;
        }
        ++unanswered;
        dialog->Terminate(-1);
    }

    static inline DialogAnswerTest* self = nullptr;
    static inline const std::pair<unsigned, const char*> kTexts[] = {
        {128, "OK"},
        {129, "Cancel"},
        {752, "Message"},
        {810, "File Error"},
        {2379, "No"},
        {2380, "Yes"},
        {3988, "Save changes to"},
        {5883, "The file could not be read or written."},
        {5954, "Do not show this message again"},
        {1928, "Text size"},
        {2691, "Set Text Size"},
        {5880, " (current)"},
        {3536, "Input"},
        {5070, "Value"},
        {2711, "Input Point"},
        {2271, "Point"},
        {2521, "X:"},
        {2522, "Y:"},
        {2523, "Z:"},
    };
    std::unique_ptr<qozTimer> timer;
    std::unique_ptr<InternationalString> table;
    InternationalString* savedStrings = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    qozDialog* current = nullptr;
};

} // namespace kestro_test
