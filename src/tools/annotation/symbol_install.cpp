// Installs the symbols and hot buttons in the hook tables of the folders
// below: the palette's builder, the clicks offered to the exit button and
// to hot buttons, the questions asked before commands that need the whole
// model, the symbol layers, counts and list scrolling, the context menu's
// "Add to Symbols", and the point tool's "HOT Button" typed coordinates.
#include "annotation/hot_button.h"
#include "annotation/symbol_library.h"
#include "commands/palette.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "input/input_hooks.h"
#include "platform/platform_hooks.h"
#include "tools/annotation/symbol_manager.h"
#include "tools/annotation/symbol_tools.h"
#include "tools/context/context_menus.h"
#include "tools/curves/point_tool.h"

void SYMBOLTOOLS_InstallHooks()
{
    POPUP_SetBuilder("SYMBOL", SYMBOL_MenuCreate, [] { pPopupSymbols = nullptr; });
    SYMBOL_RegisterScreenDump();

    INPUT_Hooks().symbolExitButton = [](short x, short y) { return SYMBOL_ExitButton(x, y, 0) != 0; };
    VIEW_Upcalls().drawSymbolExitButton = [] { SYMBOL_ExitButton(0, 0, 1); };
    ENT_Hooks().hotButtonAction = [](EntData* button, short h, short v) {
        return button != nullptr && button->m_flags.type == ENT_HOT_BUTTON &&
               static_cast<HotButtonClass*>(button)->Action(h, v) != 0;
    };
    ENT_Hooks().symbolConLayer = SYMBOL_ConLayer;

    WINDOW_Hooks().symbolEditingDone = [] { return SYMBOL_CheckEditingState() != 0; };
    PlatformHooks& platform = PLATFORM_Hooks();
    platform.symbolCheckEditingState = SYMBOL_CheckEditingState;
    platform.symbolCount = [] { return static_cast<long>(SYMBOL_CountNames()); };
    platform.symbolSetStart = SYMBOL_SetStart;

    ContextHooks& ctx = CTX_Hooks();
    ctx.makeSymbol = SYMBOL_MakeFromSelection;
    ctx.editingSymbol = [] { return ENT_State().editingSymbol; };

    POINT_ToolHooks().hotButtonQuickbar = HOTBTN_QBCreate;
}
