// The fixture of tests that run one of the program's dialogs modally with
// the user's actions scripted: the script runs once, at the first event
// fetch that finds the dialog up. Every string shows as its number ("#12"),
// so a test reads which string a control was given.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "ui/ui_fixture.h"

namespace kestro_test {

class ScriptedDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> texts(6000);
        for (unsigned i = 0; i < texts.size(); ++i) texts[i] = "#" + std::to_string(i + 1);
        savedStrings = SS;
        strings = std::make_unique<InternationalString>(texts);
        SS = strings.get();
    }
    void TearDown() override
    {
        pending() = nullptr;
        SYS_SetTickHook(nullptr);
        SS = savedStrings;
        strings.reset();
        UiTest::TearDown();
    }
    // The steps played on the next modal dialog that comes up.
    void script(std::function<void(qozDialog&)> steps)
    {
        pending() = std::move(steps);
        SYS_SetTickHook(runPending);
        clock.advanceTicks(1);
    }

private:
    static std::function<void(qozDialog&)>& pending()
    {
        static std::function<void(qozDialog&)> steps;
        return steps;
    }
    static void runPending()
    {
        qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
        if (dialog == nullptr || !pending()) return;
        auto steps = std::move(pending());
        pending() = nullptr;
        steps(*dialog);
    }

    std::unique_ptr<InternationalString> strings;
    InternationalString* savedStrings = nullptr;
};

} // namespace kestro_test
