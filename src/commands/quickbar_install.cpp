// Puts the numeric entry bar behind the slots through which the windows,
// the input loop, the status window's boxes and the construction plane reach
// it.
#include "base/globals.h"
#include "commands/quickbar.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "input/selection.h"
#include "platform/edit_boxes.h"
#include "ui/dialog.h"

namespace {

// The platform's routing numbers its answers differently: -1 is "not the
// bar", 0 "the bar but no box". The icons left of the fields count as not
// the bar, so that their clicks go on to the status window's own handling.
short boxAt(short x, short y, long* box)
{
    if (gQBar == nullptr || x < gQBar->left)
        return -1;
    short kind = 0;
    const long hit = gQBar->MacTextEdit(x, y, &kind);
    if (hit == 0)
        return -1;
    if (hit == -1)
        return 0;
    if (box != nullptr)
        *box = hit;
    return kind;
}

long focusedBox()
{
    long* box = gQBar != nullptr ? gQBar->GetCurrentEdit(0) : nullptr;
    return box != nullptr ? *box : 0;
}

long fallbackBox()
{
    long* box = gQBar != nullptr ? gQBar->GetCurrentEdit(1) : nullptr;
    return box != nullptr ? *box : 0;
}

// Escape typed into a field ends the tool as it does over the drawing.
void escape()
{
    if (gSelect != nullptr && gSelect->Count() > 0)
        gSelect->DeSelect(1);
    if (globals != nullptr)
        globals->keyState[GlobalClass::abortRequested] = GlobalClass::kAbortEndsTool;
    NewOption = 1;
}

void installEditBoxHooks()
{
    EditBoxHooks& h = SYS_EditBoxHooks();
    h.barActive = [] {
        return gQBar != nullptr && gQBar->GetActive() != 0 && globals != nullptr && globals->curWindowId != -1;
    };
    h.boxAt = boxAt;
    h.scroll = [](short towardsStart) {
        if (gQBar != nullptr)
            gQBar->Scroll(towardsStart);
    };
    h.setCurrentEdit = [](long label) {
        if (gQBar == nullptr)
            return;
        if (label == 0)
            gQBar->SetCurrentEdit(short(-1));
        else
            gQBar->SetCurrentEdit(&label);
    };
    h.setHiliteEdit = [](long value) {
        if (gQBar != nullptr)
            gQBar->SetHiliteEdit(&value);
    };
    h.currentField = focusedBox;
    h.defaultField = fallbackBox;
    h.returnKey = [] {
        if (gQBar != nullptr)
            gQBar->ReturnKey(0);
    };
    h.tabKey = [] {
        if (gQBar != nullptr)
            gQBar->TabKey();
    };
    h.fieldChanged = [](long value) {
        if (gQBar != nullptr)
            gQBar->HandleEdit(value);
    };
    h.escape = escape;
}

// A key typed over the drawing. A prompt-line field that has the typing
// focus keeps its digits: it is asked first, and it declines every key while
// none of its fields has the focus.
bool typeKey(char key)
{
    const WindowHooks& h = WINDOW_Hooks();
    if (h.promptEditString != nullptr && h.promptEditString(key))
        return true;
    return QBAR_CheckStatusLine(&key) != 0;
}

void installWindowHooks()
{
    WindowHooks& h = WINDOW_Hooks();
    h.qbarExists = [] { return gQBar != nullptr; };
    h.qbarActivate = [] { QBAR_Activate(nullptr, 1); };
    h.qbarHilite = [] { QBAR_Hilite(); };
    h.qbarDraw = [](short mode) {
        if (gQBar != nullptr)
            gQBar->Draw(mode);
    };
    h.qbarChkCplModeXY = [](short window, short x, short y) -> short {
        return gQBar != nullptr ? gQBar->ChkCplModeXY(window, x, y) : 0;
    };
    h.qbarTypeKey = typeKey;
    h.qbarUpdateStatusLine = QBAR_UpdateStatusLine;
    h.qbarEnableDeSelect = [](bool on) { QBAR_EnableDeSelect(on ? 1 : 0); };
}

} // namespace

void QBAR_InstallHooks()
{
    installEditBoxHooks();
    installWindowHooks();
    CP_Hooks().setCplMode = [](short mode, short redraw) {
        if (gQBar != nullptr)
            gQBar->SetCplMode(static_cast<unsigned char>(mode), redraw);
    };
}
