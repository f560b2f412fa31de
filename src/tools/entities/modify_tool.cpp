// The modify tool's loop and its event classification.
#include "tools/entities/modify_tool.h"

#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "entities/core/entity_hooks.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "ui/dialog.h"

long extendSelect = 0;

namespace {

// The tool's instruction and the note shown while Shift extends.
constexpr unsigned kModifyInstruction = 892;
constexpr unsigned kExtendingNote = 891;
// The plain arrow, shown when the tool ends.
constexpr unsigned char kStandardCursor = 1;

// Where the last event of the tool happened, in window pixels: a press
// starts its marquee there.
short pressX = 0, pressY = 0;

long shiftState() { return globals != nullptr ? globals->keyState[GlobalClass::shiftKeyState] : 0; }

void setShiftHook(KeyHook hook)
{
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(hook);
}

// One click or marquee: the objects picked go into the selection, which is
// emptied first unless Shift extends it. A click on nothing therefore
// deselects everything.
void selectAtPress()
{
    if (gSelect == nullptr) return;
    ENTSEL_NotifySelect(1);
    const short window = globals != nullptr ? globals->curWindowId : -1;
    short rect[4] = {};
    const short isClick = EVT_TrackArea(window, pressX, pressY, &rect[0], &rect[1], &rect[2], &rect[3]);
    SelectStruct req = gSelect->defaults;
    req.pickPoints = 1;
    req.pickSegments = 1;
    if (extendSelect == 0) {
        // Deselecting resets the snap engine's candidates; the pick that
        // follows sets them again.
        const short snaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
        gSelect->DeSelect(1);
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snaps);
    }
    gSelect->GetSelect(req, rect, isClick, 1, nullptr, "");
    // Closing the outermost bracket refreshes the menus and the dialogs
    // that follow the selection.
    ENTSEL_NotifySelect(2);
}

} // namespace

short ExtendSelectOptions(short)
{
    const long state = shiftState();
    if (state == -1) {
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 1);
        DLGC_PromptMessage(kPromptRestore, 0, nullptr);
        extendSelect = 0;
        return 0;
    }
    if (state == extendSelect) return 0;
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
    const std::string note = ISTR_Text(kExtendingNote);
    DLGC_PromptMessage(kPromptInformation, 0, note.c_str());
    extendSelect = state;
    return 2;
}

short ModifyProcessEvent(char* key, Pt3D* point)
{
    short x = 0, y = 0, button = kNoButton, window = -1;
    *key = kNoInputKey;
    EVT_GetMouse(&x, &y, key, &button, 0, &window);
    if (SmartCursor != nullptr) *point = SmartCursor->GetCurSnap();
    if (NewOption != 0 || globals == nullptr || window != globals->curWindowId) return MODIFY_Nothing;
    pressX = x;
    pressY = y;
    // Without targets to drag (the full tool finds the object under the
    // pointer and drags it), every press selects.
    if (*key != kNoInputKey) return MODIFY_Key;
    if (button != kPrimaryButton) return MODIFY_Moved;
    return MODIFY_Select;
}

void ENTLIST_Modify()
{
    // 1. Starting: the modify flag, the Shift hook, the instruction.
    if (gSelect != nullptr) gSelect->modifyActive = 1;
    extendSelect = 0;
    setShiftHook(ExtendSelectOptions);
    if (SELECT_Hooks().setMenus != nullptr) SELECT_Hooks().setMenus(1);
    const std::string instruction = ISTR_Text(kModifyInstruction);
    DLGC_PromptMessage(kPromptInstruction, 0, instruction.c_str());

    // 2. The events until a new tool is chosen. Keys (nudging), drags and
    // the origin marker are the full tool's; they do nothing yet.
    while (NewOption == 0) {
        char key = kNoInputKey;
        Pt3D point;
        if (ModifyProcessEvent(&key, &point) == MODIFY_Select && NewOption == 0) selectAtPress();
    }

    // 3. Leaving.
    EVT_SetCursor(1, kStandardCursor, -1);
    setShiftHook(nullptr);
    extendSelect = 0;
    if (gSelect != nullptr) gSelect->modifyActive = 0;
}
