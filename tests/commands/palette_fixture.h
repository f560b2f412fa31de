// The fixture of the palette tests: a screen in memory with the prompt
// window at its top (so that palette windows never get id 0), a clock the
// test advances, the shipped strings file, empty hook slots, assertion
// failures that fail the test, and builders of small palettes like the
// program's: the 2D tools column with a selection row and a line row under
// its first two items.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/tooltip.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "commands/keyboard.h"
#include "support/palette_screen.h"
#include "support/temp_home.h"
#include "ui/dialog.h"
#include "ui/picture_resources.h"
#include "ui/standard_controls.h"

namespace palette_testing {

// A shortcut store of one entry: (menu id, sub-item, item) holds key.
inline void giveKey(short menuId, short subItem, short item, char key)
{
    KB_CleanUp();
    kb = new KBClass();
    KB_SetCommand(menuId, item, subItem, 1, key, "Test:Item", "Test:Item", "", true);
}

inline std::vector<std::string> gFailedChecks;
inline void recordFailedCheck(const char*, unsigned, const char* expression) { gFailedChecks.emplace_back(expression); }

// Counts the select callback's calls by their on argument.
inline int gSelectedOn = 0;
inline int gSelectedOff = 0;
inline void countSelect(PopUpClass*, short on) { ++(on != 0 ? gSelectedOn : gSelectedOff); }

inline std::vector<std::string> gAlerts;
inline void recordAlert(const char* text, const char* title) { gAlerts.push_back(std::string(title) + ": " + text); }

class PaletteTest : public testing_support::PaletteScreenTest {
protected:
    void SetUp() override
    {
        openScreen();
        PLATFORM_Hooks() = PlatformHooks{};
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
        WINDOW_Hooks() = WindowHooks{};
        DLGC_Hooks() = DialogUiHooks{};
        STDCTL_Hooks() = StdControlHooks{};
        startProgram();
        G2D_initpatterns();
        WINDOW_Init();
        NewOption = 0;
        KB_CleanUp();
        gFailedChecks.clear();
        gAlerts.clear();
        gSelectedOn = gSelectedOff = 0;
        QOZ_SetAssertionHandler(recordFailedCheck);
        WINDOW_Hooks().alert = recordAlert;
        // A colour screen, as the render settings say once the views are up.
        PLATFORM_DrawHooks().screenDepth = [] { return static_cast<short>(32); };
        ASSERT_EQ(WINDOW_Create(0, 37, kScreenWidth, 67, kPromptKind, nullptr, &PromptWindowId), 1);
        PICTRES_InstallHooks();
        _ttTimerDelayLong = 8;
        _ttTimerDelayShort = 0;
        POPUP_init();
    }

    void TearDown() override
    {
        KB_CleanUp();
        POPUP_CleanUp();
        WINDOW_CleanUp();
        SYS_InitWindows();
        SYS_SetTickHook(nullptr);
        PromptWindowId = -1;
        QOZ_SetAssertionHandler(nullptr);
        PLATFORM_Hooks() = PlatformHooks{};
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
        WINDOW_Hooks() = WindowHooks{};
        DLGC_Hooks() = DialogUiHooks{};
        STDCTL_Hooks() = StdControlHooks{};
        closeProgram();
        EXPECT_TRUE(gFailedChecks.empty()) << "a check failed: " << gFailedChecks.front();
    }

    // A palette of `count` picture items (pictures 400, 401, ...) with help
    // texts "Tool 0", "Tool 1", ..., registered under `id`.
    static PopUpClass* pictures(short id, short count, PopUpClass::EMonoGeometry geometry, short x = 100,
                                short y = 100, EPopUpKind kind = POPUP_SKINNED)
    {
        const short winKind = geometry == PopUpClass::OneRow ? kRowPaletteKind : kColumnPaletteKind;
        auto* p = new PopUpClass(winKind, kind, PopUpClass::OtherTools, 1, x, y);
        p->SetGeometry1D(geometry, 30, 24);
        for (short i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            p->AddItemPict(static_cast<short>(400 + i), ("Item " + n).c_str(), ("Tool " + n).c_str(),
                           ("tool" + n).c_str());
        }
        p->SetMenuID(id);
        EXPECT_EQ(p->Create(0), 1);
        p->SetName(("Palette " + std::to_string(id)).c_str());
        return p;
    }

    // The 2D tools column (id 100) at (2, 76) with `count` items, item i
    // tearing away palette i; the selection row (child 0, three items:
    // pictures 129, 11023, 126) and the line row (child 1, pictures 400,
    // 401, 402) under its first two items.
    struct Tools {
        PopUpClass* tools;
        PopUpClass* selection;
        PopUpClass* lines;
    };
    static Tools toolsWithChildren(short count = 6)
    {
        auto* tools = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 2, 76);
        tools->SetGeometry1D(PopUpClass::OneColumn, 30, 24);
        const short pictureOf[] = {129, 400, 506, 501, 600, 1400, 705, 300, 224, 1300, 207, 1800, 1500};
        for (short i = 0; i < count; ++i)
            tools->AddItemPict(pictureOf[i % 13], ("Tool " + std::to_string(i)).c_str(),
                               ("Tool " + std::to_string(i)).c_str(), "tool");
        for (short i = 0; i < count; ++i)
            tools->SetTearAwayID(i, i);
        tools->SetMenuID(kToolsPaletteId);
        EXPECT_EQ(tools->Create(0), 1);
        tools->SetName("Tools:");
        // Shown, as a palette the user clicks is.
        POPUP_Display(kToolsPaletteId, -1, -1, 3);

        auto* selection = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::LightTools, 1, 100, 100);
        selection->SetGeometry1D(PopUpClass::OneRow, 30, 24);
        selection->AddItemPict(129, "Select", "Select objects", "Select");
        selection->AddItemPict(11023, "Eye dropper", "Pick up a pen", "EyeDrop");
        selection->AddItemPict(126, "Deep select", "Select inside groups", "SelectDeep");
        selection->SetMenuHierarchy(kToolsPaletteId, 0, 0);
        EXPECT_EQ(selection->Create(0), 1);
        selection->SetName("Select:");

        auto* lines = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
        lines->SetGeometry1D(PopUpClass::OneRow, 30, 24);
        lines->AddItemPict(400, "Line", "Line between two points", "Line");
        lines->AddItemPict(401, "Parallel", "Parallel line", "Parallel");
        lines->AddItemPict(402, "Tangent", "Tangent line", "Tangent");
        lines->SetMenuHierarchy(kToolsPaletteId, 1, 1);
        EXPECT_EQ(lines->Create(0), 1);
        lines->SetName("Lines:");
        return {tools, selection, lines};
    }

    // The screen rectangle of a window's content.
    static host::Rect contentOf(short winId) { return windowptr[winId]->contentRect(); }
    static host::Port& portOf(short winId) { return windowptr[winId]->port(); }

    host::EventQueue& events() { return screen.events(); }

    // A mouse event at a screen point (null events carry the button as the
    // pump left it).
    void post(uint16_t what, int x, int y)
    {
        EventRecord e;
        e.what = what;
        e.when = host::ticks();
        e.where = {x, y};
        e.modifiers = what == host::kMouseUp ? host::kModButtonUp : 0;
        if (what == host::kMouseDown || what == host::kMouseUp)
            e.message = host::kLeftButton;
        events().post(e);
    }
};

} // namespace palette_testing
