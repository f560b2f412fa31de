// Plays a script on a modal dialog of the input tests: at the first event
// fetch with the dialog up, the script runs on it once; a dialog the script
// leaves up is ended with -1, so that a test never waits for ever. A timer
// of the framework due at every tick looks for the dialog; `advance` moves
// the test's clock on, so that each fetch finds a new tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/dialog_routing.h"
#include "ui/dialog.h"
#include "ui/timers.h"

namespace dlg_testing {

template <class Dialog>
class DlgScript {
public:
    explicit DlgScript(std::function<void()> advance) : advance(std::move(advance)) { self() = this; }
    ~DlgScript()
    {
        timer.reset();
        EXPECT_FALSE(script) << "the dialog never came up";
        self() = nullptr;
    }
    DlgScript(const DlgScript&) = delete;
    DlgScript& operator=(const DlgScript&) = delete;

    void play(std::function<void(Dialog&)> s)
    {
        script = std::move(s);
        timer = std::make_unique<qozTimer>(&onTimer, 1);
        timer->Enable(1);
        advance();
        advance();
    }

private:
    static DlgScript*& self()
    {
        static DlgScript* current = nullptr;
        return current;
    }
    static void onTimer(unsigned code)
    {
        DlgScript* me = self();
        if (code != TIMER_FIRED || !me || !me->script)
            return;
        // A timer fires once: armed again, and due at the next fetch.
        me->timer->Enable(1);
        me->advance();
        auto* dialog = dynamic_cast<Dialog*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
        if (!dialog)
            return;
        auto s = std::move(me->script);
        me->script = nullptr;
        s(*dialog);
        if (!dialog->IsTerminated()) {
            ADD_FAILURE() << "the script left the dialog up";
            dialog->Terminate(-1);
        }
    }

    std::function<void(Dialog&)> script;
    std::function<void()> advance;
    std::unique_ptr<qozTimer> timer;
};

} // namespace dlg_testing
