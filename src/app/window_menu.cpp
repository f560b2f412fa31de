// The Window menu's commands, putting the palettes back and printing a
// window as it looks on screen.
#include "base/prefs.h"
#include "app/window_menu.h"

#include <algorithm>
#include <cmath>

#include "base/draw_records.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/upcalls.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "commands/menus_more.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "tools/drawing/attribute_dialog.h"
#include "input/input_hooks.h"
#include "input/snap_dialogs.h"
#include "platform/control_utilities.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/platform_hooks.h"
#include "platform/printing.h"
#include "platform/windows.h"
#include "dialogs/design_explorer.h"
#include "render/dialogs/render_library_dlg.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "sketch/equation_dialog.h"
#include "tools/annotation/symbol_tools.h"
#include "ui/dialog.h"
#include "ui/system_dialogs.h"

namespace {

constexpr unsigned kWindowMenu = 138;
constexpr short kToolsSlot = 1;
constexpr short kTrackballSlot = 12;
constexpr short kDesignExplorerSlot = 16;
constexpr short kHideAllSlot = 24;
constexpr unsigned kBackgroundQuestion = 861;
// The part of a window printed: its content less the scroll bars and the
// grow box at the right (17) and the title and prompt strip (40).
constexpr short kPrintTrimWidth = 17, kPrintTrimHeight = 40;
// Event turns waited for a window to finish redrawing before it is copied.
constexpr int kMaxRedrawTurns = 200;

// The Window menu's marks and enabled states, through the menu bar's slots.
void checkWindowItem(unsigned item, bool on)
{
    if (BASE_Upcalls().checkWindowItem != nullptr) BASE_Upcalls().checkWindowItem(static_cast<short>(item), on ? 1 : 0);
}

void enableWindowItem(unsigned item, bool on)
{
    if (WINDOW_Hooks().enableWindowItem != nullptr) WINDOW_Hooks().enableWindowItem(static_cast<short>(item), on);
}

short inputWindowId(short slot) { return globals != nullptr ? globals->FindSysWinId(slot) : -1; }

void hideWindowOfSlot(short slot)
{
    const short id = inputWindowId(slot);
    if (id >= 0) WINDOW_SetCurrentWindow(id, 4);
}

void popupDisplay(short id, short mode)
{
    if (WINDOW_Hooks().popupDisplay != nullptr) WINDOW_Hooks().popupDisplay(id, -1, -1, mode);
    else POPUP_Display(id, -1, -1, mode);
}

void toggleTrackball()
{
    if (globals == nullptr) return;
    const bool shown = globals->inputWinShown[kTrackballSlot - 1] == 0;
    globals->inputWinShown[kTrackballSlot - 1] = shown ? 1 : 0;
    checkWindowItem(kTrackballSlot, shown);
    const short id = inputWindowId(kTrackballSlot);
    if (id >= 0) WINDOW_SetCurrentWindow(id, shown ? 2 : 4);
}

// Hides or shows every floating window at once; the palette entries are
// disabled while they are hidden.
void hideAllWindows()
{
    if (globals == nullptr) return;
    const bool hidden = globals->inputWinShown[kHideAllSlot - 1] == 0;
    globals->inputWinShown[kHideAllSlot - 1] = hidden ? 1 : 0;
    checkWindowItem(kHideAllSlot, hidden);
    if (hidden) {
        popupDisplay(-1, 7);
        DLGC_ShowActiveDialogs(0);
        SYS_ShowNonModals(0);
        hideWindowOfSlot(kDesignExplorerSlot);
        hideWindowOfSlot(kTrackballSlot);
    } else {
        WINDOW_DrawAllWindows(1);
        DLGC_ShowActiveDialogs(1);
    }
    const bool on = !hidden;
    for (unsigned item : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 12u, 13u, 14u, 16u, 17u, 18u, 21u, 22u, 123u})
        enableWindowItem(item, on);
    enableWindowItem(8, on && rtiMgr.HasSheetTools() != 0);
    enableWindowItem(9, on && rtiMgr.HasAssembly() != 0);
    // The parts library is not part of this program.
    enableWindowItem(10, false);
    enableWindowItem(15, on && rtiMgr.HasAdvRender() != 0);
    enableWindowItem(19, on && rtiMgr.HasFyrnPak() != 0);
}

bool isPaletteWindow(const qozWindowClass* w) { return w->Kind != kDrawingWindowKind && w->Palette != nullptr; }

void expand(qozWindowClass* w)
{
    w->CollapseLeft = w->CollapseRight = w->CollapseTop = w->CollapseBottom = 0;
    w->UnCollapse();
}

// Runs the event loop until a turn found nothing left to do (every redraw
// handled), within a bound so that a busy queue cannot hold printing.
void pumpUntilIdle()
{
    if (globals == nullptr) return;
    for (int turn = 0; turn < kMaxRedrawTurns; ++turn) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
        if (globals->idleEventSeen != 0) break;
    }
    globals->idleEventSeen = 0;
}

bool backgroundOf(RGB8* colour)
{
    *colour = PREFS_Background();
    return *colour == RGB8{255, 255, 255};
}

void showFloatingWindows(bool show)
{
    if (show) {
        WINDOW_DrawAllWindows(0);
        DLGC_ShowActiveDialogs(1);
        return;
    }
    popupDisplay(-1, 7);
    DLGC_ShowActiveDialogs(0);
    SYS_ShowNonModals(0);
    hideWindowOfSlot(kDesignExplorerSlot);
    hideWindowOfSlot(kTrackballSlot);
}

}  // namespace

void ToggleWindowOnOff(short n)
{
    if (globals == nullptr || n < 1 || n > 24) return;
    const bool shown = globals->inputWinShown[n - 1] == 0;
    // The input window's Window menu item is marked with it.
    globals->ShowInputWin(static_cast<unsigned short>(n), shown ? 1 : 0);
    const short id = inputWindowId(n);
    if (shown && n == SYMBOL_InputSlot) SYMBOL_PlacePalette();
    if (id >= 0) popupDisplay(id, shown ? 8 : 4);
}

void menu_Window(short item)
{
    switch (item) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 13: case 20:
        ToggleWindowOnOff(item);
        break;
    // The parts library is not part of this program: its palette never opens.
    case 10: break;
    case 19:
        if (rtiMgr.HasFyrnPak() != 0) ToggleWindowOnOff(19);
        break;
    case 12: toggleTrackball(); break;
    case 14: DLG_SnapFilters(-2); break;
    case 16:
        if (WINDOW_Hooks().designExplorer != nullptr) WINDOW_Hooks().designExplorer(-2, 0);
        break;
    case 17:
        // Without a selection there is no mask to show (a null selection
        // would delete the dialog).
        if (gSelect == nullptr) break;
        DLG_SelectMask(gSelect);
        NewOption = 1;
        break;
    case 18:
        DLG_EditEntity(-2);
        break;
    case 21: DLG_Equation(-2); break;
    case 22: DLG_AttBom(-2); break;
    case kHideAllSlot: hideAllWindows(); break;
    case 25: WINDOW_Tile(); break;
    case 123: OrganizePalettes(); break;
    default: WINDOW_UpdateMenuItems(item); break;
    }
}

void WINDOWMENU_MarkBuiltPalettes()
{
    if (globals == nullptr || menuBar == nullptr || menuBar->Menu() == nullptr) return;
    const auto pending = [](short item) {
        if (qozMenuItem* it = menuBar->Menu()->FindItem(MENU_CommandNumber(kWindowMenu, static_cast<unsigned>(item))))
            it->SetPending();
    };
    // The items that flip an input window's palette: nothing shows for a
    // slot whose palette was not built.
    for (short slot : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 20})
        if (inputWindowId(slot) < 0) pending(slot);
    if (inputWindowId(kToolsSlot) >= 0 && globals->inputWinShown[kToolsSlot - 1] == 0)
        globals->ShowInputWin(kToolsSlot, 1);
}

void OrganizePalettes()
{
    // Every palette and the trackball go back; the walk goes on past the
    // trackball so that palettes in later slots are put back too.
    for (short slot = 0; slot < kMaxWindowRecords && slot < gWinCount; ++slot) {
        qozWindowClass* w = gWindows[slot];
        if (w == nullptr) continue;
        if (w->Kind == kTrackballKind) {
            expand(w);
            WINDOW_PositionPopup(slot, w->Left, w->Top, 0, 1);
        } else if (isPaletteWindow(w)) {
            expand(w);
            WINDOW_PositionPopup(slot, w->Palette->X(), w->Palette->Y(), 0, 1);
        }
    }
    DLG_SelectMaskOnScreen(1);
    DLG_SnapFiltersOnScreen(1);
    DLG_DesExplorerOnScreen(1);
    DLG_EditEntityOnScreen(1);
    DLG_EquationOnScreen(1);
    DLG_AttBomOnScreen(1);
    DLG_RenLibOnScreen(1);
}

PrnWindowPlacement PRNWIN_Place(int w, int h, int pageWidth, int pageHeight)
{
    PrnWindowPlacement p;
    if (w <= 0 || h <= 0 || pageWidth <= 0 || pageHeight <= 0) return p;
    const double fit = std::min(double(pageWidth) / w, double(pageHeight) / h);
    // Whole enlargements keep the screen's pixels square on paper; a window
    // larger than the page is shrunk by the fraction that fits.
    p.scale = fit >= 1 ? std::floor(fit) : fit;
    p.width = std::min(pageWidth, int(std::floor(w * p.scale)));
    p.height = std::min(pageHeight, int(std::floor(h * p.scale)));
    p.left = (pageWidth - p.width) / 2;
    p.top = (pageHeight - p.height) / 2;
    return p;
}

short SYS_PrnWindow(short mode)
{
    if (globals == nullptr || globals->curWindowId < 0) return 0;
    const short id = globals->curWindowId;

    RGB8 background;
    bool replace = false;
    if (!backgroundOf(&background)) {
        if (mode == 0) {
            replace = true;
        } else if (mode == -1) {
            const std::string question = ISTR_Text(kBackgroundQuestion);
            const short answer = SYS_UseBkgColor(question.c_str());
            if (answer == 4) return 0;
            replace = answer == 2;
        }
    }
    if (replace) G2D_SetBackGroundColor(id, RGB8{255, 255, 255});

    showFloatingWindows(false);
    pumpUntilIdle();
    if (mode == -2) {
        // The renderer draws its last picture into the window; without a
        // renderer or a picture the window prints as it stands.
        const qozMenuCallback displayLastImage = MENU_CallbackHooks().displayLastImage;
        if (displayLastImage != nullptr) displayLastImage(0, 0);
    } else {
        SYS_InvalidRect(id, 0, 0, 4096, 4096);
    }
    pumpUntilIdle();

    short result = 0;
    const short job = SYS_PrnDocBegin(nullptr);
    if (job != 0) {
        int top = 0, bottom = 0, left = 0, right = 0;
        SYS_PrnQryUsablePage(job, top, bottom, left, right);
        short width = 0, height = 0;
        SYS_GetWinWidthHeight(id, &width, &height);
        const int w = width - kPrintTrimWidth, h = height - kPrintTrimHeight;
        const PrnWindowPlacement p = PRNWIN_Place(w, h, right, bottom);
        const short begun = SYS_PrnPageBegin(job);
        bool copied = false;
        if (begun != 0 && p.width > 0 && p.height > 0)
            copied = SYS_StretchBlt(job, p.left, p.top, p.width, p.height, static_cast<unsigned>(id), 0, 0, w, h) != 0;
        SYS_PrnPageEnd(job, begun);
        // Only a page that holds the window counts as printed.
        result = begun != 0 && copied ? 1 : 0;
    }
    SYS_PrnDocEnd(job, result);

    if (replace) G2D_SetBackGroundColor(id, background);
    showFloatingWindows(true);
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) != 0 && w != nullptr) w->Update();
    return result;
}
