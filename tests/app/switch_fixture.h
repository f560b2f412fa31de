// The fixture of the command switch and tool dispatch tests: a screen in
// memory with the prompt window at its top, a clock the test advances, the
// shipped strings file, empty hook slots, the flagship edition, a prompt
// line that records what is written to it (and can play the user choosing
// another tool when the not-implemented prompt shows), and the 2D tools
// palette as start-up builds it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_switch.h"
#include "app/tool_dispatch.h"
#include "base/assertion.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "host/clock.h"
#include "host/screen.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/palette_screen.h"
#include "support/temp_home.h"
#include "tools/selection/selection_tool.h"
#include "ui/dialog.h"

namespace switch_testing {

// Prompt line messages as "kind:text".
inline std::vector<std::string> gSwitchPrompts;
// When set, the not-implemented prompt (string 1583) plays the user
// choosing this palette id and item (which ends the waiting tool).
inline short gSwitchChooseId = 0;
inline short gSwitchChooseItem = 0;
// When set, this prompt plays the same choice (a tool that shows its own
// instruction instead of the not-implemented prompt).
inline std::string gSwitchEndPrompt;

inline void SwitchRecordPrompt(short kind, short, const char* text)
{
    const std::string t = text != nullptr ? text : "";
    gSwitchPrompts.push_back(std::to_string(kind) + ":" + t);
    if (gSwitchChooseId != 0 && (t == ISTR_Text(1583) || (!gSwitchEndPrompt.empty() && t == gSwitchEndPrompt))) {
        globals->curMenuId = gSwitchChooseId;
        globals->curMenuItem = gSwitchChooseItem;
        NewOption = 1;
    }
}

inline std::vector<std::string> gSwitchFailedChecks;
inline void SwitchRecordFailedCheck(const char*, unsigned, const char* expression)
{
    gSwitchFailedChecks.emplace_back(expression);
}

class SwitchTest : public testing_support::PaletteScreenTest {
protected:
    void SetUp() override
    {
        openScreen();
        resetHooks();
        startProgram();
        SYS_InitMenus();
        G2D_initpatterns();
        WINDOW_Init();
        ASSERT_EQ(WINDOW_Create(0, 37, kScreenWidth, 67, kPromptKind, nullptr, &PromptWindowId), 1);
        NewOption = 0;
        oldmenuId = kToolsPaletteId;
        oldmenuItem = 0;
        gSwitchPrompts.clear();
        gSwitchChooseId = gSwitchChooseItem = 0;
        gSwitchEndPrompt.clear();
        gSwitchFailedChecks.clear();
        QOZ_SetAssertionHandler(SwitchRecordFailedCheck);
        BASE_SetEdition(qozEdition::Kestro);
        DLGC_Hooks().promptMessage = SwitchRecordPrompt;
    }

    void TearDown() override
    {
        SWITCH_ActionObserver = nullptr;
        delete gSelect;
        gSelect = nullptr;
        delete SmartCursor;
        SmartCursor = nullptr;
        delete RenderOptions;
        RenderOptions = nullptr;
        ENTSEL_SelectionToolHooks() = SelectionToolHooks{};
        if (tools_popup != nullptr) {
            POPUP_CleanUp();
            MENU_ForgetToolsPalette();
            GEI_CleanUp();
        }
        menuBar = nullptr;
        WINDOW_CleanUp();
        SYS_InitWindows();
        SYS_InitMenus();
        SYS_SetTickHook(nullptr);
        PromptWindowId = -1;
        QOZ_SetAssertionHandler(nullptr);
        resetHooks();
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        closeProgram();
        EXPECT_TRUE(gSwitchFailedChecks.empty()) << "a check failed: " << gSwitchFailedChecks.front();
    }

    static void resetHooks()
    {
        PLATFORM_Hooks() = PlatformHooks{};
        WINDOW_Hooks() = WindowHooks{};
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        ENT_Hooks() = EntHooks{};
        DLGC_Hooks().promptMessage = nullptr;
        CP_Hooks() = CPlaneHooks{};
        INPUT_Hooks() = InputHooks{};
        BASE_Upcalls() = BaseUpcalls{};
    }

    // The 2D tools palette as start-up builds it, with the selection tool
    // current.
    void makeToolsPalette()
    {
        GEI_CleanUp();
        MENU_Init();
        ASSERT_NE(tools_popup, nullptr);
        NewOption = 0;
    }

    // The prompt texts "kind:text" of string numbers, for comparisons.
    static std::string prompt(short kind, unsigned text) { return std::to_string(kind) + ":" + ISTR_Text(text); }
};

} // namespace switch_testing
