// The dialog tests' fixture: scripts run on a dialog while it is up (through
// the tick hook), the control actions they use, and the render options
// dialog run on a set of values.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "display/gl_internal.h"
#include "display/perspective_dialog.h"
#include "display/render_options.h"
#include "display/render_options_dialog.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_test_support.h"
#include "platform/controls.h"
#include "display/trackball.h"
#include "support/dialog_events.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace views3_testing {

using Views3Script = std::function<void(qozDialog&)>;
// Lets a test act on a dialog whose own call does not return until it is answered. A test hands
// its steps to script(), which keeps them here and installs views3RunScript as the tick hook; the
// dialog is opened afterwards, and a tick that finds it live runs the steps on it. The fixtures
// set up the globals, view and option values that the dialogs work on, and undo the shared state
// afterwards.
inline Views3Script g_views3Script;
// Counts dialogs that a script left open; TearDown expects none.
inline short g_views3Unanswered = 0;

template <class Dialog>
void views3RunScript()
{
    qozDialog* dialog = nullptr;
    qozList& live = DLGC_ActiveDialogList();
    for (long i = 0; i < live.Count() && dialog == nullptr; ++i)
        dialog = dynamic_cast<Dialog*>(static_cast<qozDialog*>(live.Data(i)));
    // With no dialog of this type live yet, the script is kept for a later tick.
    if (dialog == nullptr || !g_views3Script) return;
    // Taken out and cleared before it runs, so a tick that arrives during the steps cannot start
    // them a second time.
    Views3Script script = std::move(g_views3Script);
    g_views3Script = nullptr;
    script(*dialog);
    // Ends a dialog that its script did not answer, for instance after a failed assertion, so that
    // the test fails instead of hanging.
    if (!dialog->IsTerminated()) {
        ++g_views3Unanswered;
        dialog->Terminate(-1);
    }
}

using dialog_events::type;
using dialog_events::push;
// Sets the value first and then sends the drag event, so the dialog's handler finds the new
// position. A failed assertion leaves this helper, not the script that called it.
inline void slide(qozDialog& d, unsigned id, double value)
{
    auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(id));
    ASSERT_NE(slider, nullptr) << "no slider " << id;
    slider->SetValue(value);
    qozEventSlider moved(EVT_SLIDER_VALDRAG, slider);
    d.SysDispatchEvent(&d, id, moved);
}
inline void toggle(qozDialog& d, unsigned id)
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
    ASSERT_NE(box, nullptr) << "no check box " << id;
    // The box is flipped before the event goes out, so the handler sees the new state.
    box->SetChecked(box->IsChecked() != 0 ? 0 : 1);
    qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
    d.SysDispatchEvent(&d, id, hit);
}
// Sets the current item without dispatching an event from here.
inline void choose(qozDialog& d, unsigned id, unsigned item)
{
    auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
    ASSERT_NE(list, nullptr) << "no list " << id;
    list->SetCurItem(item);
}
// Reads the state from the platform's control record; a missing record counts as disabled. The id
// must belong to a control of the dialog.
inline bool enabled(qozDialog& d, unsigned id)
{
    const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
    return rec != nullptr && rec->control != nullptr && rec->control->enabled;
}

class Views3DialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ENT_ResetState();
        ENT_Hooks() = EntHooks{};
        SS = entity_testing::makeStrings();
        globals->repaintEnabled = 0;
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        VIEW_Hooks().drawLimits = [](short, short* l, short* t, short* r, short* b) {
            *l = 0, *t = 0, *r = 800, *b = 600;
            return true;
        };
        VIEW_Upcalls().haveDrawWindow = [] { return true; };
        g_views3Unanswered = 0;
        // The global lists point at members of the fixture, so TearDown has to empty and detach
        // them before these go away.
        thelist = &doc;
        viewlist = &views;
        view = VIEW_AddNewView(Pt3D(0, -100, 0), Pt3D(), Pt3D(0, 0, 1), VIEW_KindUser, "Persp");
        ASSERT_NE(view, nullptr);
        view->SetWinLimits(0, 0, 800, 600);
        // Perspective is switched on so that a change of distance shows in the view's data.
        view->Perspective(1);
        VIEW_SetPerspectiveDistance(0.5);
        RenderOptions = new RenderClass(false);
    }
    void TearDown() override
    {
        EXPECT_EQ(g_views3Unanswered, 0) << "a dialog stayed up after its script";
        g_views3Script = nullptr;
        delete RenderOptions;
        RenderOptions = nullptr;
        views.FreeList(1);
        doc.FreeList(1);
        // These could still point at a view that FreeList has just released.
        curview = curDrawView = nullptr;
        viewlist = nullptr;
        thelist = nullptr;
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        ENT_Hooks() = EntHooks{};
        ENT_ResetState();
        delete SS;
        SS = nullptr;
        UiTest::TearDown();
    }
    // Call this before opening the dialog; a script serves for one dialog.
    template <class Dialog>
    void script(Views3Script steps)
    {
        g_views3Script = std::move(steps);
        SYS_SetTickHook(views3RunScript<Dialog>);
        clock.advanceTicks(1);
    }

    EntListClass doc;
    EntListClass views;
    ViewClass* view = nullptr;
};

class Views3RenderOptionsTest : public Views3DialogTest {
protected:
    void SetUp() override
    {
        Views3DialogTest::SetUp();
        const std::string path = FILE_BuildIniFile(2, 32);
        ASSERT_FALSE(path.empty());
        // The sections are out of alphabetical order on purpose of the name test, which expects
        // them sorted.
        std::ofstream(path) << "[Studio]\nA=1\n[Default]\nA=1\n[Bright]\nA=1\n";
        // Drops a copy cached earlier, so the sections just written are read.
        IniFile::ForgetCopy(path);
    }

    // Runs the dialog on these values with a script; returns its result.
    short run(Views3Script steps)
    {
        script<qozRenderOptionsDlgC>(std::move(steps));
        // The dialog writes its results into these members, so a second run starts from what the
        // first left.
        return DLG_RenderOptions(staticMode, dynamicMode, nowMode, flip, antiAlias, zCurves, eyeClip, edges,
                                 transparency, clipPlanes, intensity, cull, envMap, map, clipIntensity, preset);
    }

    short staticMode = 3, dynamicMode = 1, nowMode = 3, flip = 1, antiAlias = 0, zCurves = 0, eyeClip = 1,
          edges = 0, transparency = 1, clipPlanes = 0, cull = 0, envMap = 0;
    float intensity = 20, clipIntensity = 80;
    EnvMap map;
    std::string preset;
};

} // namespace views3_testing
