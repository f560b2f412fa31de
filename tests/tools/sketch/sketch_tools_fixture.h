// The fixture of the sketch tools' tests: the sketch fixture with the
// constraint palette built, the notes that come up read and closed, and a
// sketch of the XY plane to work in.
#pragma once

#include "commands/palette.h"
#include "commands/quickbar.h"
#include "platform/event_pump.h"
#include "sketch/sketch_fixture.h"
#include "support/closed_notes.h"
#include "tools/sketch/constraint_tools.h"
#include "ui/timers.h"

namespace sketch_tools_testing {

// Closes each note as it comes up, and fires the timers that are due, as the
// event pump does between events.
inline void pumpTick()
{
    testing_support::closeNote();
    qozTimer::Timers().TickTock();
}

class SketchToolsTest : public sketch_testing::SketchTest {
protected:
    void SetUp() override
    {
        SketchTest::SetUp();
        // Clicks pick through the selection's own hooks.
        SELECT_InstallHooks();
        // The numeric entry bar the sketch and offset tools load.
        gQBar = new QuickBarClass;
        QBAR_InstallHooks();
        testing_support::notesShown().clear();
        DCMTOOLS_ResetState();
        SYS_SetTickHook(pumpTick);
        DCM_menu();
        ASSERT_NE(DCMpopup, nullptr);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        if (sketchData.active != 0) ExitSketchMode();
        delete DCMpopup;
        DCMpopup = nullptr;
        DCMTOOLS_ResetState();
        delete gQBar;
        gQBar = nullptr;
        SketchTest::TearDown();
    }
    // A new sketch on the XY plane, made current.
    void enterSketch()
    {
        Pt3D normal(0, 0, 1), origin(0, 0, 0);
        ASSERT_EQ(EnableSketchDisplay(normal, Pt3D(1, 0, 0), origin, nullptr), 1);
        ASSERT_NE(sketchData.sketchEnt, nullptr);
    }
    // The palette's item, then its tool until the script runs out.
    void runItem(short item)
    {
        DCMpopup->SetCurOption(item, 0);
        NewOption = 0;
        DCM_uio();
    }
    static std::vector<std::string>& notes() { return testing_support::notesShown(); }
};

}  // namespace sketch_tools_testing
