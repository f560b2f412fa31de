// The fixture of the platform layer's tests: fresh process state, an
// in-memory screen, a clock the test advances, empty hooks, and program
// window records that count what the pump tells them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/temp_home.h"

namespace kestro_test {

struct TestWindowRecord : SysWindowRecord {
    int doubleClicks = 0;
    int singleClicks = 0;
    int updates = 0;
    int closes = 0;
    int zooms = 0;
    int drags = 0;
    int activations = 0;
    host::Point lastDoubleClick;

    void DoubleClick(short isDouble, short h, short v) override
    {
        if (isDouble) {
            ++doubleClicks;
            lastDoubleClick = {h, v};
        } else {
            ++singleClicks;
        }
    }
    void Update() override { ++updates; }
    void CloseWindow() override { ++closes; }
    void Zoom() override { ++zooms; }
    void Drag() override { ++drags; }
    void UpdateGlobalPtrs(short) override { ++activations; }
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::setClock(&clock);
        clock.advanceTicks(100);
        platform::useScreen(&screen);
        PLATFORM_Hooks() = PlatformHooks{};
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
        globals = new GlobalClass;
        platform::resetCursors();
        SYS_SetTickHook(nullptr);
        SYS_InitUniverse(0);
    }

    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        SYS_InitWindows();
        PLATFORM_Hooks() = PlatformHooks{};
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }

    // A program window of a kind at a screen rectangle; its id is the slot.
    TestWindowRecord& makeWindow(short kind, host::Rect r)
    {
        auto rec = std::make_unique<TestWindowRecord>();
        rec->kind = kind;
        rec->left = static_cast<short>(r.left);
        rec->top = static_cast<short>(r.top);
        rec->right = static_cast<short>(r.right);
        rec->bottom = static_cast<short>(r.bottom);
        EXPECT_EQ(SYS_CreateWindow(rec.get()), 1);
        records.push_back(std::move(rec));
        return *records.back();
    }

    WindowRef windowOf(short id)
    {
        long w = 0;
        SYS_GetOSWinId(id, w);
        return reinterpret_cast<WindowRef>(w);
    }

    host::EventQueue& events() { return screen.events(); }

    // Opens the screen in memory, for tests that compose it or run a modal box.
    bool openScreen(int width = 800, int height = 600)
    {
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = width;
        options.height = height;
        return screen.open(options);
    }

    EventRecord event(uint16_t what, int x, int y, uint32_t message = 0, uint16_t modifiers = 0)
    {
        EventRecord e;
        e.what = what;
        e.message = message;
        e.when = host::ticks();
        e.where = {x, y};
        e.modifiers = modifiers | host::kModButtonUp;
        return e;
    }

    struct Output {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
    };

    // Posts an event and runs one pump call.
    Output pump(const EventRecord& e)
    {
        events().post(e);
        return pumpOnce();
    }

    Output pumpOnce()
    {
        Output out;
        SYS_GetEvent(&out.x, &out.y, &out.key, &out.button, &out.window, 0);
        return out;
    }

    // What the platform writes at start-up (the font numbers) goes into a
    // folder of the test's own, never the user's.
    testing_support::TempUserFolder userFolder;
    host::ManualClock clock;
    host::Screen screen;
    std::vector<std::unique_ptr<TestWindowRecord>> records;
};

// A platform test with one modal dialog to build controls in.
class ModalDialogTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        dialog = SYS_CreateDialog(0, "Test", {100, 100, 500, 400}, kDialogModal);
    }
    void TearDown() override
    {
        SYS_DestroyDialog(dialog);
        PlatformTest::TearDown();
    }
    unsigned dialog = 0;
};

} // namespace kestro_test
