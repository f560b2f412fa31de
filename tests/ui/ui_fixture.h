// The fixture of the dialog framework's tests: the platform's in-memory
// screen and manual clock, the framework's hooks installed, a home of the
// test's own (so "drDialogs.ini" is a fresh file), and a plain control and
// dialog that record what reaches them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/upcalls.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/platform_fixture.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace kestro_test {

// One line of the event trace: who saw the event.
struct Seen {
    std::string who;
    short group;
    short reason;
    unsigned id;
};

// A push button over the platform's native one.
class TestButton : public qozControl {
public:
    TestButton(qozDialog* dialog, unsigned id, const qozRect& r, std::vector<Seen>* trace, unsigned flags = 0)
        : qozControl(dialog, QOZ_KIND_PUSHBTN, id, flags), trace(trace)
    {
        SetSysObj(SYS_CreatePushBtn(dialog->GetSysObj(), id, r, "Button", 0));
    }
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override
    {
        if (trace)
            trace->push_back({"control", event.group, event.reason, GetId()});
        if (handles)
            event.handled = 1;
        else
            qozControl::_HandleEvent(dialog, event);
    }
    std::vector<Seen>* trace;
    bool handles = false;
};

class TestEdit : public qozControl {
public:
    TestEdit(qozDialog* dialog, unsigned id, const qozRect& r, const char* text = "")
        : qozControl(dialog, QOZ_KIND_EDIT, id, 0)
    {
        SetSysObj(SYS_CreateEdit(dialog->GetSysObj(), id, r, text, 0));
    }
};

class TestDialog : public qozDialog {
public:
    TestDialog(unsigned flags, const char* section = "Test Dialog", const char* title = "Test",
               qozRect bounds = {100, 100, 399, 299})
        : qozDialog(100, title, bounds, flags, 0, section)
    {
    }
    void DispatchEvent(unsigned id, qozEvent& event) override
    {
        trace.push_back({"dialog", event.group, event.reason, id});
        if (onEvent)
            onEvent(id, event);
    }
    short _NotifyShow(short show) override
    {
        if (show)
            ++shows;
        return 0;
    }
    std::vector<Seen> trace;
    std::function<void(unsigned, qozEvent&)> onEvent;
    int shows = 0;
};

class UiTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        SYS_SetAppPath(home.file("install/"));
        SYS_ResetFileState();
        FILE_ResetFolderState(); // settings paths resolved in an earlier test's home
        DLGC_ForgetIniPath();
        ASSERT_TRUE(openScreen(1024, 768));
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        DLGC_Hooks() = DialogUiHooks{};
        // A test that wants the message box installs it; an unanswered modal
        // box would wait for ever.
        BASE_Upcalls().messageBox = nullptr;
        BASE_Upcalls().lowMemoryDialog = nullptr;
        NewOption = 0;
    }
    void TearDown() override
    {
        while (SYS_ModalDepth() > 0)
            SYS_PopModalDialog(SYS_TopModalDialog());
        DLG_FrameworkHooks() = DialogFrameworkHooks{};
        DLGC_Hooks() = DialogUiHooks{};
        BASE_Upcalls().messageBox = nullptr;
        BASE_Upcalls().lowMemoryDialog = nullptr;
        NewOption = 0;
        DLGC_ForgetIniPath();
        SYS_SetAppPath();
        SYS_ResetFileState();
        FILE_ResetFolderState();
        PlatformTest::TearDown();
    }

    // The screen point of a point in a dialog's or control's coordinates.
    static qozPoint onScreen(unsigned handle, qozPoint p)
    {
        SYS_MapPoint(p, handle, 0);
        return p;
    }
    void postClick(qozPoint p)
    {
        events().post(event(host::kMouseDown, p.x, p.y, 0, 0));
        EventRecord up = event(host::kMouseUp, p.x, p.y);
        events().post(up);
    }

    testing_support::TempHome home;
};

} // namespace kestro_test
