// The one-line text entry in the drawing window and the in-place editing
// of box texts.
#include "tools/annotation/text_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "input/event_input.h"
#include "platform/edit_boxes.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// The key codes as the platform delivers them and as the entry answers them.
constexpr char kEscape = 27, kReturn = 13, kEnter = 3, kTab = 9, kDelete = 8, kPaletteClick = 1;
constexpr char kIdle = kNoKey;
constexpr short kPromptFont = 10;
constexpr unsigned kUndoEdit = 714;

bool isEscape(char k) { return k == kEscape || k == kMappedEscapeKey; }
bool isReturn(char k) { return k == kReturn || k == kReturnKey || k == kEnter; }

// The entry's place and size, kept between events and for G2D_EntryPlace.
struct EntryState {
    short x = 0, y = 0, height = 12;
};
EntryState gEntry;

// The pixel height the entry tracks for its mode.
short trackedHeight(short mode)
{
    if (mode == 2 || mode == 4) return TEXT_GetPixelHeight(globals->textDefaults.height);
    if (mode == 1) return TEXT_GetPixelHeight(globals->editTextData.height);
    return mode;
}

void setFont(short mode, short height)
{
    if (mode == 1) SYS_SetFont(kPromptFont, 10, globals->editTextData.style);
    else SYS_SetFont(globals->textDefaults.font, height, globals->textDefaults.style);
}

RGB8 penColour() { return ENT_State().linePen.GetRGB(); }

void drawString(const char* s, const RGB8& colour)
{
    if (s[0] == 0) return;
    G2D_setRGBcolor(colour);
    G2D_writes(gEntry.x, gEntry.y, s);
}

// The anchor's window position and the pixel height now; true when either
// changed since the last look.
bool refreshPlace(short mode, const Pt3D& anchor)
{
    short wx = gEntry.x, wy = gEntry.y;
    if (curview != nullptr) curview->ModToWin(anchor, &wx, &wy);
    const short h = trackedHeight(mode);
    const bool moved = wx != gEntry.x || wy != gEntry.y || h != gEntry.height;
    gEntry.x = wx;
    gEntry.y = wy;
    gEntry.height = h;
    return moved;
}

// The caret as drawn: its line, so that it is erased where it was drawn
// whatever changed since (string, font, place). Drawn at most once.
struct Caret {
    bool shown = false;
    short x = 0, top = 0, bottom = 0;
};
Caret gCaret;

// The caret's line behind the first n characters of s written at (x, y):
// one pixel right of the string (of "|" when n is 0), over the font height.
Caret caretAt(short x, short y, const char* s, size_t n)
{
    short h = 0;
    char part[TEXT_EntryBytes] = "|";
    if (n > 0 && s != nullptr) {
        const size_t len = std::min(n, sizeof part - 1);
        std::memcpy(part, s, len);
        part[len] = 0;
    }
    const short w = G2D_getstrwidth(part, &h);
    return Caret{true, static_cast<short>(x + w + 1), static_cast<short>(y - h + 1), static_cast<short>(y - 1)};
}

// Black in exclusive-or mode: drawing it twice removes it.
void xorLine(const Caret& c)
{
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_pendrawmode(2, 1, 1);
    G2D_line2d(c.x, c.bottom, c.x, c.top);
    G2D_pendrawmode(1, 1, 1);
}

void caretOff()
{
    if (!gCaret.shown) return;
    xorLine(gCaret);
    gCaret.shown = false;
}

void caretOn(const char* s, size_t n)
{
    caretOff();
    gCaret = caretAt(gEntry.x, gEntry.y, s, n);
    xorLine(gCaret);
}

void waitButtonUp()
{
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    while (platform::buttonState() != 0 && NewOption == 0) SYS_GetEvent(&x, &y, &key, &button, &window, 0);
}

} // namespace

void g2d_DrawTextCursor(short x, short y, const char* s, short n)
{
    xorLine(caretAt(x, y, s, n > 0 ? static_cast<size_t>(n) : 0));
}

void G2D_EntryPlace(short* x, short* y, short* pixelHeight)
{
    if (x != nullptr) *x = gEntry.x;
    if (y != nullptr) *y = gEntry.y;
    if (pixelHeight != nullptr) *pixelHeight = gEntry.height;
}

short G2D_getstring(short x, short y, short mode, char* buffer, unsigned char terminators)
{
    if (globals == nullptr || curview == nullptr) return 0;
    const short startWindow = globals->curWindowId;
    gEntry = EntryState{x, y, trackedHeight(mode)};
    setFont(mode, gEntry.height);
    char s[TEXT_EntryBytes] = {};
    size_t n = 0;
    char answer = 0;
    short ex = 0, ey = 0, button = 0, window = 0;
    char key = 0;
    // The click that placed the entry is not waited out by fetching: a key
    // typed at once (the next line after Return) would be lost. A click
    // ends the entry only as a new press, so a button still held from it
    // (or a release the fetch did not see) ends nothing.
    short held = platform::buttonState();
    Pt3D anchor;
    curview->WinToMod(x, y, &anchor.x, &anchor.y, &anchor.z);
    gCaret = Caret{};
    caretOn(s, 0);
    bool ended = false;
    while (NewOption == 0 && !ended) {
        SYS_GetEvent(&ex, &ey, &key, &button, &window, 0);
        const bool press = button != 0 && held == 0;
        held = button;
        if (press && window >= 0 && window != startWindow) {
            // A click on a palette chooses its item; the entry ends.
            caretOff();
            POPUP_Select(window, ex, ey);
            waitButtonUp();
            answer = kPaletteClick;
            WINDOW_SetCurrentWindow(startWindow, 0);
            break;
        }
        if (press || isEscape(key) || (terminators != 0 && isReturn(key))) {
            setFont(mode, gEntry.height);
            caretOff();
            answer = isEscape(key) ? kEscape : key == kReturnKey ? kReturn : key;
            ended = true;
        } else if (key == kIdle) {
            if (refreshPlace(mode, anchor) || !gCaret.shown) {
                // The view changed under the entry: the string follows its anchor.
                caretOff();
                setFont(mode, gEntry.height);
                drawString(s, penColour());
                caretOn(s, n);
            }
        } else if (key != kTab) {
            refreshPlace(mode, anchor);
            const auto code = static_cast<unsigned char>(key);
            if (key == kDelete) {
                if (n > 0) {
                    caretOff();
                    drawString(s, PREFS_Background());
                    setFont(mode, gEntry.height);
                    s[n - 1] = ' ';
                    drawString(s, penColour());
                    s[--n] = 0;
                    caretOn(s, n);
                }
            } else if (code >= 32 && code != 127) {
                // Control codes (Return with the terminators off among them)
                // are neither typed nor ending.
                if (n + 1 >= sizeof s) {
                    SYS_Beep(1);
                } else {
                    setFont(mode, gEntry.height);
                    caretOff();
                    s[n++] = key;
                    s[n] = 0;
                    drawString(s, penColour());
                    caretOn(s, n);
                }
            }
        }
    }
    caretOff();
    WINDOW_SetCurrentWindow(startWindow, 0);
    if (buffer != nullptr) std::snprintf(buffer, TEXT_EntryBytes, "%s", s);
    short h = 0;
    const short w = G2D_getstrwidth(s, &h);
    if (mode == 4 && w != 0) {
        // The typed string is drawn again by the text it becomes.
        const short left = std::max<short>(1, static_cast<short>(gEntry.x - 3));
        const short top = std::max<short>(1, static_cast<short>(gEntry.y - h + 3));
        const short right = std::max<short>(1, static_cast<short>(gEntry.x + std::trunc(1.1 * w)));
        const short bottom = std::max<short>(1, static_cast<short>(gEntry.y + 3));
        G2D_rect(1, left, top, right, bottom, 0);
        SYS_InvalidRect(globals->curWindowId, left, top, right, bottom);
    }
    return answer;
}

void TEXT_EditOnScreen(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.type != ENT_TEXT || curview == nullptr || globals == nullptr) return;
    auto* text = static_cast<TextClass*>(entity);
    if (text->GetKind() != TEXT_KindBox || text->GetNumDefPts() < 2) return;
    char edit[TEXT_BoxBytes] = {};
    if (const char* long_ = text->GetStrPtr(); long_ != nullptr) std::snprintf(edit, sizeof edit, "%s", long_);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(text->GetPts(0), &x0, &y0);
    curview->ModToWin(text->GetPts(1), &x1, &y1);
    const short left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
    G2D_setRGBcolor(PREFS_Foreground());
    G2D_rect(5, static_cast<short>(left - 1), static_cast<short>(top - 1), static_cast<short>(right + 1),
             static_cast<short>(bottom + 1), 0);
    TextData style = text->Info().textData;
    TEXT_GetSize(style);
    // Escape ends the editing like a click outside: what was typed is kept.
    if (SYS_EditText(globals->curWindowId, style, text->GetJust(), left, top, right, bottom, edit, TEXT_BoxBytes, 0, 1) !=
        0) {
        text->Draw(4);
        // The edit is a change of the document like any other: undoable.
        if (undo != nullptr) undo->InitList(ISTR_Text(kUndoEdit).c_str(), 1);
        text->Undo(UNDO_MISC_DATA, 0);
        text->SetStrPtr(edit);
        text->SetText(edit);
        text->Regen();
        text->Draw(1);
        if (undo != nullptr) undo->CloseList();
    }
    G2D_setRGBcolor(PREFS_Background());
    G2D_rect(5, static_cast<short>(left - 1), static_cast<short>(top - 1), static_cast<short>(right + 1),
             static_cast<short>(bottom + 1), 0);
    waitButtonUp();
}
