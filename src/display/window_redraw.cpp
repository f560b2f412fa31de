// Redrawing the program's windows: a window record redraws itself by kind
// when the platform asks (an update event), all windows are redrawn at once,
// the windows are hidden when the application goes to the background and
// shown again when it comes back; double clicks and tool-tip requests in
// program windows go to what each kind shows; and the drawing area of the
// current drawing window is cleared for the 2-D repaint.
#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "kernel/kernel.h"
#include "host/port.h"
#include "platform/control_utilities.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "ui/dialog.h"

short lastHelpWindow = -1;

namespace {

constexpr unsigned short kTrackballSlot = 12;
// The input windows that come back with the application.
constexpr unsigned short kLastInputSlot = 23;
// Palette items marked by a switch rather than by being current.
constexpr short kEnvMapItem = 8;
constexpr short kPerspectiveItem = 9;
// Width of a scroll bar.
constexpr short kScrollBarWidth = 16;

const WindowHooks& hooks() { return WINDOW_Hooks(); }

short drawMode() { return RenderOptions != nullptr ? RenderOptions->drawMode : 1; }

bool inputWinShown(unsigned short slot) { return globals != nullptr && globals->InputWinIsVisible(slot) != 0; }

void repaintCurrentView()
{
    if (curDrawView != nullptr)
        curDrawView->Repaint(drawMode(), 1, 1, nullptr);
}

void promptClear() { DLGC_PromptMessage(5, 0, nullptr); }

void promptUpdateLocation()
{
    if (hooks().promptUpdateLocation != nullptr)
        hooks().promptUpdateLocation(2, 0, 0);
}

bool minimised(short id)
{
    if (hooks().isMinimised != nullptr)
        return hooks().isMinimised(id);
    return SYS_IsIconic(id) != 0;
}

} // namespace

void qozWindowClass::Update()
{
    if (globals == nullptr || RenderOptions == nullptr || hooks().promptExists == nullptr || !hooks().promptExists())
        return;
    switch (Kind) {
    case 1: {
        if (minimised(WindowId) || globals->curWindowId == -1)
            return;
        // A window that is not current is drawn with its own document; the
        // current one's comes back right after.
        qozWindowClass* current = nullptr;
        WINDOW_CurDrawWinClass(&current);
        UpdateGlobalPtrs(0);
        WINDOW_SetCurrentWindow(WindowId, 0);
        SYS_DrawControls(WindowId, -1);
        SYS_2DWinClip(WindowId, -1, -1, -1, -1);
        // The window keeps every pixel it showed: a render's picture stays
        // rather than giving way to the view's drawing or to another render.
        if (!KeepsRenderShown())
            repaintCurrentView();
        if (current != nullptr)
            current->UpdateGlobalPtrs(0);
        break;
    }
    case 2:
    case 3:
    case 6:
        if (Palette == nullptr || !Palette->Shown())
            return;
        Palette->Display(2, -1, -1);
        if (Palette->ShowsCurrentItem()) {
            Palette->Display(2, -1, -1);
            const short item = Palette->CurrentItem();
            short on = 1;
            if (item == kEnvMapItem)
                on = RenderOptions->useEnvMap ? 1 : 0;
            else if (item == kPerspectiveItem)
                on = globals->perspectiveMode != 0 ? 1 : 0;
            Palette->SelectDisplay(3, on, item);
        }
        break;
    case 9:
        if (inputWinShown(kTrackballSlot) && hooks().trackballUpdate != nullptr)
            hooks().trackballUpdate(0);
        break;
    case 12:
        if (hooks().promptUpdateWindowSizes != nullptr)
            hooks().promptUpdateWindowSizes();
        if (hooks().promptDraw != nullptr)
            hooks().promptDraw();
        promptClear();
        break;
    case 13:
        if (hooks().qbarExists == nullptr || !hooks().qbarExists())
            return;
        if (hooks().qbarDraw != nullptr)
            hooks().qbarDraw(1);
        promptUpdateLocation();
        WINDOW_DrawPopups();
        break;
    default:
        break;
    }
}

void WINDOW_DrawAllWindows(short withDrawings)
{
    const short saved = globals != nullptr ? globals->curWindowId : -1;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* rec = gWindows[i];
        if (rec == nullptr || (rec->Kind == 1 && withDrawings == 0))
            continue;
        rec->Update();
    }
    if (globals != nullptr)
        globals->curWindowId = saved;
    SYS_ShowNonModals(1);
    WINDOW_SetCurrentWindow(saved, 0);
    promptUpdateLocation();
    promptClear();
}

void WINDOW_Suspend()
{
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i] != nullptr && gWindows[i]->Kind == 1)
            gWindows[i]->DeActivate();
    WINDOW_SetCurrentWindow(PromptWindowId, 4);
    WINDOW_SetCurrentWindow(StatusWindowId, 4);
    if (hooks().popupDisplay != nullptr)
        hooks().popupDisplay(-1, -1, -1, 7);
    if (inputWinShown(kTrackballSlot) && globals != nullptr)
        WINDOW_SetCurrentWindow(globals->FindSysWinId(kTrackballSlot), 4);
    NewOption = 1;
    SYS_ShowNonModals(0);
}

void WINDOW_Resume()
{
    qozWindowClass* current = nullptr;
    WINDOW_CurDrawWinClass(&current);
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* rec = gWindows[i];
        if (rec == nullptr)
            continue;
        if (rec->Kind == 1) {
            WINDOW_SetCurrentWindow(rec->WindowId, 3);
            WINDOW_Update(rec->WindowId, 1);
            SYS_2DWinClip(rec->WindowId, -1, -1, -1, -1);
            repaintCurrentView();
        } else if (rec->Kind == 12 || rec->Kind == 13) {
            WINDOW_SetCurrentWindow(rec->WindowId, 3);
        }
    }
    if (current != nullptr)
        current->UpdateGlobalPtrs(0);
    if (globals != nullptr) {
        SYS_SetWindowHilite(globals->curWindowId, 1);
        SYS_UpdateScroll(3, globals->curWindowId, -1, -1);
        for (unsigned short slot = 1; slot <= kLastInputSlot; ++slot)
            if (inputWinShown(static_cast<short>(slot)))
                WINDOW_SetCurrentWindow(globals->FindSysWinId(slot), 3);
    }
    promptUpdateLocation();
    if (hooks().popupDisplay != nullptr)
        hooks().popupDisplay(0, -1, -1, 5);
    SYS_ShowNonModals(1);
    NewOption = 1;
}

void qozWindowClass::DoubleClick(short isDouble, short x, short y)
{
    if (isDouble == 0)
        return;
    if (Palette != nullptr) {
        if (globals != nullptr)
            globals->CallExecutePopDblClick(reinterpret_cast<long>(Palette));
    } else if (Kind == 1) {
        if (globals != nullptr)
            globals->CallExecuteWinDblClick(WindowId);
    } else if (Kind == 9) {
        if (hooks().trackballDoubleClick != nullptr)
            hooks().trackballDoubleClick(x, y);
    }
}

void qozWindowClass::Help(short x, short y)
{
    // Tooltips are on unless the preferences say otherwise (the tooltip
    // itself reads the switch the same way).
    if (hooks().toolTipsOn != nullptr && !hooks().toolTipsOn())
        return;
    const bool prompt = hooks().promptExists != nullptr && hooks().promptExists();
    if (Kind == 12 && prompt) {
        if (hooks().promptDoHelp != nullptr)
            hooks().promptDoHelp(x, y);
    } else if ((Kind == 2 || Kind == 3) && Palette != nullptr) {
        Palette->DoHelp(x, y);
    } else if (hooks().hideToolTip != nullptr) {
        hooks().hideToolTip(1);
    }
    lastHelpWindow = WindowId;
}

void WINDOW_ClearAndDrawBorder()
{
    if (globals != nullptr && globals->drawingToOtherDevice != 0)
        return;
    qozWindowClass* rec = nullptr;
    if (WINDOW_CurDrawWinClass(&rec) == 0 || rec == nullptr)
        return;
    short width = static_cast<short>(rec->Right - rec->Left + 1);
    short height = static_cast<short>(rec->Bottom - rec->Top + 1);
    if (rec->HasVScroll != 0)
        width = static_cast<short>(width - kScrollBarWidth);
    if (rec->HasHScroll != 0)
        height = static_cast<short>(height - kScrollBarWidth);
    if (globals != nullptr && globals->repaintEnabled == 0)
        return;
    // A full clear also takes away what was drawn in exclusive-or (snap
    // hints, rubber bands), as a new 3-D frame does: their owners draw them
    // again after the repaint, which must not invert them back off.
    if (host::Port* port = DRAW_CurrentPort(); port != nullptr && port->hasInvertMask())
        port->clearLayer({0, 0, width, height});
    G2D_pendrawmode(1, 1, 1);
    G2D_rect(1, 0, 0, width, height, 1);
}

void WINDOW_InstallRedrawHooks()
{
    ViewUpcalls& up = VIEW_Upcalls();
    up.clearAndDrawBorder = [](short) { WINDOW_ClearAndDrawBorder(); };
    up.drawPopups = WINDOW_DrawPopups;
    KERNEL_DisplayUpcalls().showFreeMemory = WINDOW_ShowFreeMemory;
    LAYER_Hooks().drawPopups = WINDOW_DrawPopups;
    CP_Hooks().drawPopups = WINDOW_DrawPopups;
}
