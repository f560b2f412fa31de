// Working the prompt line's slots: clicks, typed digits into the focused
// field, Tab, quick keys and tooltips; and the option restart, in which a
// changed slot stores 2 in NewOption so that the running tool's input wait
// returns, the tool re-reads its options and CheckNewOption clears the 2.
#include <cctype>
#include <cstring>

#include "base/expression.h"
#include "base/globals.h"
#include "commands/option_menu.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "input/event_input.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/system_dialogs.h"

namespace {

// NewOption when a prompt-line option changed.
constexpr short kPromptOptionChanged = 2;
// The latch of a Return key (EVT_CheckKey).
constexpr short kReturnLatch = 7;
// Mode of the inline entry that ends on Return, Enter or Escape.
constexpr short kEntryMode = 10;
constexpr unsigned char kEntryTerminators = 1;
// An option menu's label may be long; only the value is kept.
constexpr unsigned kMenuLabelRoom = 255;
constexpr RGB8 kWhite{255, 255, 255};

// The window x of the last prompt tooltip shown.
short last_x = -1000;

short getString(short x, short y, char* buffer)
{
    PromptHooks& h = PROMPT_Hooks();
    return h.getString != nullptr ? h.getString(x, y, kEntryMode, buffer, kEntryTerminators) : 0;
}

// The text of a number field as a number: the whole text must read as one
// value (the evaluator's arithmetic and unit suffixes are welcome), so that
// nothing is taken from a text that merely begins with digits.
bool readNumber(const char* typed, double* out)
{
    const char* end = nullptr;
    double v = 0;
    if (EXPEVAL_Expression(typed, &end, &v, false) == 0)
        return false;
    if (end != nullptr)
        while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
    if (end != nullptr && *end != '\0')
        return false;
    *out = v;
    return true;
}

char quickKey(const char* label)
{
    for (const char* c = label; *c != '\0'; ++c)
        if (*c != ' ')
            return *c;
    return ' ';
}

bool isField(unsigned char kind) { return kind == kPromptTextField || kind == kPromptNumberField; }

} // namespace

void PromptMenuClass::raise(short slot)
{
    // A new tool or an abort already pending keeps its own value: overwriting
    // it with 2 would let CheckNewOption clear it and lose the request.
    if (raisesOption[slot] != 0 && NewOption == 0)
        NewOption = kPromptOptionChanged;
}

void PromptMenuClass::CheckNewOption()
{
    if (NewOption == kPromptOptionChanged)
        NewOption = 0;
}

short PromptMenuClass::Select(short windowId, short x, short y)
{
    if (windowId != PromptWindowId || PromptWindowId < 0 || y > barBottom)
        return 0;
    WINDOW_SetCurrentWindow(PromptWindowId, 0);
    G2D_setcolor(0);
    SYS_SetFont(gPromptFont, 10, 0);
    for (short slot = 0; slot < kPromptSlotCount; ++slot) {
        if (inUse[slot] == 0 || dimmed[slot] != 0 || !slotRect[slot].contains(x, y))
            continue;
        pickedSlot = static_cast<unsigned char>(slot);
        SelectOneItem(x, y, 0, slot);
        Draw();
        PROMPT_Message(kPromptRestore, 0, nullptr);
    }
    if (onChange != nullptr)
        onChange(this);
    while (SYS_ButtonHit() != 0) {
    }
    PROMPT_RestoreDrawWindow();
    return 1;
}

void PromptMenuClass::enterText(short slot)
{
    const PromptRect& r = slotRect[slot];
    const short n = static_cast<short>(std::strlen(label[slot]));
    G2D_rect(1, static_cast<short>(r.left + 6 * n), static_cast<short>(r.top + 4), static_cast<short>(r.right - 4),
             static_cast<short>(r.bottom - 4), 0);
    char buffer[256] = "";
    if (getString(static_cast<short>(r.left + 6 * n), static_cast<short>(r.bottom - 4), buffer) != 0) {
        const size_t n = strnlen(buffer, kPromptLabelLength);
        std::memcpy(text[slot], buffer, n);
        text[slot][n] = '\0';
        raise(slot);
    }
    EVT_CheckKey(kReturnLatch);
}

void PromptMenuClass::enterNumber(short slot, char key)
{
    const PromptRect& r = slotRect[slot];
    const short n = static_cast<short>(std::strlen(label[slot]));
    const short Y = textBaseline;
    G2D_SetBackGroundColor(PromptWindowId, kWhite);
    G2D_setcolor(1);
    G2D_rect(2, static_cast<short>(r.left + 7 * n), static_cast<short>(Y - 12), static_cast<short>(r.right - 3),
             static_cast<short>(Y + 2), 0);
    char buffer[256] = "";
    if (key != 0)
        buffer[0] = key;
    const short entered = getString(static_cast<short>(r.left + 7 * n), Y, buffer);
    // The entry ran in the prompt window, whose own background comes back.
    G2D_SetBackGroundColor(PromptWindowId, promptBackGround);
    if (entered != 0) {
        buffer[sizeof buffer - 1] = '\0';
        double number = 0;
        if (readNumber(buffer, &number)) {
            if (minValue[slot] <= number && number <= maxValue[slot])
                value[slot] = number;
            else
                SYS_RangeErrorDialog(minValue[slot], maxValue[slot], number);
        }
        raise(slot);
    }
    EVT_CheckKey(kReturnLatch);
}

short PromptMenuClass::SelectOneItem(short x, short y, char key, short slot)
{
    if (slot < 0 || slot >= kPromptSlotCount)
        return 1;
    switch (kind[slot]) {
    case kPromptTextField: enterText(slot); break;
    case kPromptCheckBox:
        value[slot] = value[slot] != 0 ? 0 : 1;
        for (short other = 0; other < kPromptSlotCount; ++other)
            if (other != slot && kind[other] == kPromptCheckBox && group[other] == group[slot])
                value[other] = 0;
        raise(slot);
        break;
    case kPromptNumberField: enterNumber(slot, key); break;
    case kPromptDropDown: {
        short sx = x, sy = y;
        SYS_LocalToGlobal(PromptWindowId, &sx, &sy);
        unsigned int choice = 0;
        char chosen[kMenuLabelRoom] = "";
        POPUPMENU_Popup(menuId[slot], sx, sy, &choice, chosen, kMenuLabelRoom);
        if (choice != 0)
            value[slot] = choice;
        raise(slot);
        break;
    }
    case kPromptPictureButton: raise(slot); break;
    default: break;
    }
    return 1;
}

short PromptMenuClass::EditString(char key)
{
    if (editSlot == kPromptNoEdit || !((key >= '0' && key <= '9') || key == '.'))
        return 0;
    // The entry runs in the field, so in the prompt window, whichever window
    // the key was typed over.
    if (PromptWindowId < 0 || WINDOW_SetCurrentWindow(PromptWindowId, 0) == 0)
        return 0;
    SYS_2DWinClip(PromptWindowId, -1, -1, -1, -1);
    SYS_SetFont(gPromptFont, 10, 0);
    SelectOneItem(-1, -1, key, editSlot);
    if (onChange != nullptr)
        onChange(this);
    Draw();
    PROMPT_Message(kPromptRestore, 0, nullptr);
    return 1;
}

short PromptMenuClass::SetCurrentEdit()
{
    short firstField = -1, lastField = -1, next = -1;
    for (short slot = 0; slot < kPromptSlotCount; ++slot) {
        if (inUse[slot] == 0 || !isField(kind[slot]))
            continue;
        if (firstField < 0)
            firstField = slot;
        lastField = slot;
        if (editSlot != kPromptNoEdit && slot > editSlot && next < 0)
            next = slot;
    }
    if (firstField < 0)
        return 0;
    if (editSlot == lastField)
        editSlot = kPromptNoEdit;
    else if (editSlot == kPromptNoEdit)
        editSlot = static_cast<unsigned char>(firstField);
    else
        editSlot = static_cast<unsigned char>(next >= 0 ? next : firstField);
    Draw();
    PROMPT_Message(kPromptRestore, 0, nullptr);
    return 1;
}

short PromptMenuClass::CheckForQuickKey(char key)
{
    for (short slot = 0; slot < kPromptSlotCount; ++slot) {
        if (inUse[slot] == 0 || quickKey(label[slot]) != key)
            continue;
        Select(PromptWindowId, static_cast<short>(slotRect[slot].left + 1), static_cast<short>(slotRect[slot].top + 1));
        return 1;
    }
    return 0;
}

void PromptMenuClass::DoHelp(short x, short y)
{
    WINDOW_SetCurrentWindow(PromptWindowId, 0);
    short wx = x, wy = y;
    SYS_GlobalToLocal(PromptWindowId, &wx, &wy);
    for (short slot = 0; slot < kPromptSlotCount; ++slot) {
        if (inUse[slot] == 0 || !slotRect[slot].contains(wx, wy))
            continue;
        if (wx - last_x > 2 || last_x - wx > 2) {
            last_x = wx;
            if (DLGC_Hooks().showToolTip != nullptr)
                DLGC_Hooks().showToolTip(static_cast<unsigned>(PromptWindowId), static_cast<unsigned>(slot), x, y,
                                         helpText[slot].data());
        }
        break;
    }
    PROMPT_RestoreDrawWindow();
}
