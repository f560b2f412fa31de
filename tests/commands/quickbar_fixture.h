// The fixture of the numeric entry bar's tests: the program's prompt and
// status windows on a screen in memory, a drawing window made current, the
// shipped strings, the bar created and its hooks installed, a callback that
// keeps what it was handed, and alerts answered (and recorded) as soon as
// they come up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/quickbar.h"
#include "entities/core/construction_plane.h"
#include "host/clock.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/edit_boxes.h"
#include "ui/dialog.h"
#include "ui/timers.h"
#include "../display/program_windows_fixture.h"

namespace qbar_testing {

// One call of the tools' callback.
struct Call {
    std::vector<std::string> texts;
    std::vector<unsigned char> types;
    unsigned char lastEdited = 0;
    short live = 0;
};

inline std::vector<Call> gCalls;
inline std::vector<std::string> gAlerts;

inline void keepCall(char (*texts)[255], unsigned char const* types, unsigned char lastEdited, short live)
{
    Call c;
    for (int i = 0; i < kQBarFields; ++i) {
        c.texts.emplace_back(texts[i]);
        c.types.push_back(types[i]);
    }
    c.lastEdited = lastEdited;
    c.live = live;
    gCalls.push_back(c);
}

class QBarTest : public program_windows::ProgramWindowsTest {
protected:
    void SetUp() override
    {
        host::setClock(&clock);
        clock.advanceTicks(100);
        ProgramWindowsTest::SetUp();
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = kScreenWidth;
        options.height = kScreenHeight;
        ASSERT_TRUE(screen.open(options));
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        auto* strings = new InternationalString;
        ASSERT_TRUE(strings->LoadFile(KESTRO_SHIPPED_STRINGS));
        delete SS;
        SS = strings;
        rtiMgr.PushRuntimeFlavor(rtiKestro);
        prefs = &userPrefs;
        SYS_EditBoxHooks() = EditBoxHooks{};
        drawing = makeDrawing(doc, 0, 100, 1280, 900);
        plane = std::make_unique<CPClass>(1);
        plane->SetName("Global");
        drawing->CP = plane.get();
        makeCurrent(drawing);
        gQBar = new QuickBarClass;
        QBAR_InstallHooks();
        gCalls.clear();
        gAlerts.clear();
        self = this;
        // Alerts are read and closed at the first event fetch after they open.
        alertTimer = std::make_unique<qozTimer>(answerAlert, 1);
        alertTimer->Enable(1);
        clock.advanceTicks(2);
    }
    void TearDown() override
    {
        alertTimer.reset();
        while (SYS_ModalDepth() > 0)
            SYS_PopModalDialog(SYS_TopModalDialog());
        DLG_FrameworkHooks() = DialogFrameworkHooks{};
        self = nullptr;
        delete gQBar;
        gQBar = nullptr;
        updateFieldsFlag = 0;
        SYS_EditBoxHooks() = EditBoxHooks{};
        prefs = nullptr;
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        cp = nullptr;
        ProgramWindowsTest::TearDown();
        host::setClock(nullptr);
    }

    static void answerAlert(unsigned code)
    {
        if (code != TIMER_FIRED)
            return;
        if (self != nullptr) {
            self->alertTimer->Enable(1);
            self->clock.advanceTicks(1);
        }
        qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
        if (dialog == nullptr)
            return;
        char text[2048] = "";
        dialog->GetControlText(101, text, sizeof text);
        gAlerts.emplace_back(text);
        dialog->Terminate(1);
    }

    // Loads fields of the given types with labels "A", "B", ... and
    // activates the bar with the keeping callback.
    void loadFields(std::vector<unsigned char> types, std::vector<double> values, short mode = 0)
    {
        char labels[2 * kQBarFields][255] = {};
        for (size_t i = 0; i < types.size(); ++i)
            labels[i][0] = static_cast<char>('A' + i);
        QBAR_Load(static_cast<unsigned char>(types.size()), labels, values.data(), types.data());
        QBAR_Activate(keepCall, mode);
    }
    static void type(int field, const char* text) { SYS_SetEditBox(gQBar->valueBoxes[field], text, kValueBox); }
    static std::string shown(int field)
    {
        char text[256] = "";
        SYS_GetEditBox(gQBar->valueBoxes[field], text);
        return text;
    }
    static std::string label(int field)
    {
        char text[256] = "";
        SYS_GetEditBox(gQBar->labelBoxes[field], text);
        return text;
    }

    host::ManualClock clock;
    UserPrefs userPrefs;
    program_windows::Document doc;
    qozWindowClass* drawing = nullptr;
    std::unique_ptr<CPClass> plane;
    std::unique_ptr<qozTimer> alertTimer;
    static inline QBarTest* self = nullptr;
};

} // namespace qbar_testing
