/*
 * Keeps a table of single-field text boxes for the status window, draws them there, and edits
 * longer text directly in a drawing port. Callers hold a box by its handle; its text, caret and
 * selection live in a control set that belongs to that box alone. Clicks and keys come through the
 * pump hook to SYS_HandleTextEdit, which finds the box through the EditBoxHooks callbacks, passes
 * the event to the box's set and draws the result. Creating, moving, resizing and activating a box
 * change only its record, so a call to SYS_ShowEditBox has to follow before the screen agrees.
 * SYS_EditText is apart from the table: it runs its own event loop until the editing ends.
 */
#include "platform/edit_boxes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/globals.h"
#include "host/controls.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/journal_events.h"
#include "platform/g2d.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

constexpr short kStatusWindowSlot = 1;
constexpr host::RGB16 kStatusGrey{49344, 49344, 49344};
// Multiplying by 257 widens an 8-bit level to 16 bits by repeating the byte: 55 (0x37) becomes
// 0x3737.
constexpr host::RGB16 kBevelDark{55 * 257, 55 * 257, 55 * 257};
// Limit in bytes without the terminator, so a buffer given to SYS_GetEditBox needs 255 bytes.
constexpr int kMaxBoxText = 254;

// One box: a single edit field in a control set of its own, which does the
// caret, the selection and the clipboard commands.
struct EditBox {
    // The set owns the field that the pointer below refers to; the two must live and die together.
    host::ControlSet set;
    host::Control* field = nullptr;
    // Says whether the caret and selection are drawn. SYS_ActivateEditBox changes it together with
    // the set's focus, and keys reach the field only while both agree.
    bool active = false;
    // The text as last drawn when it did not fit the box (empty: it did,
    // or the box has been moved since).
    std::string cut;
};

// Boxes by handle (slot + 1); a released slot stays empty.
std::vector<std::unique_ptr<EditBox>>& boxes()
{
    static std::vector<std::unique_ptr<EditBox>> table;
    return table;
}

// Finds a box by handle, null for 0, a negative or too large handle, or a released box. The sign
// is tested before the cast, since a negative handle would turn into a huge size_t.
EditBox* boxOf(long handle)
{
    auto& t = boxes();
    return handle > 0 && size_t(handle) <= t.size() ? t[handle - 1].get() : nullptr;
}

// Adds a box and answers its handle, which is the table size after the push: the first box sits in
// slot 0 and gets handle 1. Released slots are not filled again, so an old handle cannot come to
// mean a newer box. The table holds pointers, so a box keeps its address when the table grows.
long makeBox(host::Rect r, bool multiLine)
{
    auto box = std::make_unique<EditBox>();
    box->field = &box->set.add(host::ControlKind::EditText, 1, r);
    box->field->multiLine = multiLine;
    box->set.setClipboard([] { return platform::screen().clipboardText(); },
                          [](const std::string& s) { platform::screen().setClipboardText(s); });
    boxes().push_back(std::move(box));
    return long(boxes().size());
}

// Draws a sunken edge: a dark frame, a white line just inside its left and top, and another along
// the right and bottom coordinates. Leaves the pen black for whatever is drawn next.
void drawBevel(host::Port& port, host::Rect r)
{
    port.penNormal();
    port.setForeColor(kBevelDark);
    port.frameRect(r);
    port.setForeColor(host::kWhite);
    port.moveTo(r.left + 1, r.bottom - 2);
    port.lineTo(r.left + 1, r.top + 1);
    port.lineTo(r.right - 2, r.top + 1);
    port.moveTo(r.right, r.top);
    port.lineTo(r.right, r.bottom);
    port.lineTo(r.left, r.bottom);
    port.setForeColor(host::kBlack);
}

// Paints the background, the selection, the text and the caret of a box, and notes in cut whether
// the text was too long for it. Offsets in the text become pixels by measuring the text in front
// of them, so the font must be set before any measuring.
void drawText(host::Port& port, EditBox& box, host::RGB16 background, bool right)
{
    host::Rect r = box.field->bounds;
    port.penNormal();
    port.setForeColor(background);
    port.paintRect(r);
    port.setTextFont(3);
    port.setTextSize(10);
    port.setTextFace(0);
    port.setForeColor(host::kBlack);
    host::FontInfo info = port.fontInfo();
    const std::string& text = box.field->title;
    int width = port.textWidth(text);
    // A label too long for its box starts at the left edge and loses its end: with edges 100 and
    // 150 and a text 60 wide, 150 - 60 - 2 gives 88, so x becomes 100.
    int x = right ? std::max(r.left, r.right - width - 2) : r.left + 2;
    // A label keeps 2 pixels on its right; a value 2 on its left and the
    // bevel on its right. An active field scrolls, so only one at rest counts.
    const bool fits = right ? width + 2 <= r.width() : width + 3 <= r.width();
    box.cut = fits || (box.active && !right) ? std::string() : text;
    host::Rect oldClip = port.clip();
    // Intersecting with the old clip keeps the text inside the box without drawing where the
    // caller had already forbidden it. The old clip is put back at the end.
    port.setClip(r.intersect(oldClip));
    if (box.active && box.field->selStart != box.field->selEnd) {
        // The selection end can lie before its start, so the two are put in order before
        // measuring.
        int a = std::min(box.field->selStart, box.field->selEnd), b = std::max(box.field->selStart, box.field->selEnd);
        int xa = x + port.textWidth(std::string_view(text).substr(0, a));
        int xb = x + port.textWidth(std::string_view(text).substr(0, b));
        port.setForeColor({0xC8C8, 0xDADA, 0xFAFA});
        port.paintRect({xa, r.top + 1, xb, r.bottom - 1});
        port.setForeColor(host::kBlack);
    }
    // Centres the font's height in the box: with height 16, ascent 9 and descent 3 the baseline is
    // 11 below the top, which leaves 2 pixels above and below the text.
    port.moveTo(x, r.top + (r.height() + info.ascent - info.descent) / 2);
    port.drawText(text);
    if (box.active && box.field->selStart == box.field->selEnd && box.set.caretVisible()) {
        int xc = x + port.textWidth(std::string_view(text).substr(0, std::min<size_t>(box.field->selEnd, text.size())));
        port.paintRect({xc, r.top + 2, xc + 1, r.bottom - 2});
    }
    port.setClip(oldClip);
}

// Puts one blank into a field that a key has emptied, with the caret behind it. A reader of the
// box then gets " " and not an empty string. SYS_SetEditBox does not do this, so a text set by a
// caller can still be empty.
void keepNonEmpty(EditBox& box)
{
    if (box.field->title.empty()) {
        box.field->title.assign(1, ' ');
        box.field->selStart = box.field->selEnd = 1;
    }
}

} // namespace

EditBoxHooks& SYS_EditBoxHooks()
{
    static EditBoxHooks hooks;
    return hooks;
}

// The slot's pointer counts only while the window list still owns it; otherwise the answer is
// null, and drawing and event handling here do nothing.
WindowRef SYS_StatusWindow()
{
    WindowRef w = windowptr[kStatusWindowSlot];
    return w && platform::screen().windows().owns(w) ? w : nullptr;
}

// Lists the texts that were cut when last drawn, each with its box handle (slot + 1). Without a
// status window the list is empty.
std::vector<std::string> SYS_ClippedEditBoxTexts()
{
    std::vector<std::string> out;
    const WindowRef status = SYS_StatusWindow();
    for (size_t i = 0; i < boxes().size(); ++i) {
        const EditBox* box = boxes()[i].get();
        if (!box || box->cut.empty())
            continue;
        // Boxes parked outside the window are not on the screen.
        if (status && !status->port().bounds().intersect(box->field->bounds).empty())
            out.push_back("box " + std::to_string(i + 1) + ": \"" + box->cut + "\"");
    }
    return out;
}

long SYS_CreateStaticText(short, short, short x, short y, short width, short height)
{
    return makeBox({x, y, x + width, y + height}, false);
}

// The field is 2 pixels lower at the top and 2 higher at the bottom than the area asked for: y 10
// and height 20 give 12 to 28.
long SYS_CreateEditText(short, short, short x, short y, short width, short height)
{
    return makeBox({x, y + 2, x + width, y + height - 2}, false);
}

// A button is an ordinary box whose caption argument is not used; its look comes from the kind
// passed to SYS_ShowEditBox.
long SYS_CreateButton(short, short, short x, short y, short width, short height, char*)
{
    return makeBox({x, y + 2, x + width, y + height - 2}, false);
}

// Empties the slot but leaves the table's length alone, so the handles of the other boxes stay
// valid. A handle without a box is ignored.
void SYS_DestroyEditText(long box)
{
    if (boxOf(box))
        boxes()[box - 1].reset();
}

// Moves a box without changing its size or drawing it. The old place has to be erased
// (SYS_ShowEditBox with mode 0) before the move, because afterwards the old bounds are gone. For y
// 10 a label's top becomes 7, any other kind's 12.
short SYS_MoveBox(long handle, short x, short y, short kind)
{
    EditBox* box = boxOf(handle);
    if (!box)
        return 0;
    host::Rect& r = box->field->bounds;
    r = host::Rect::fromSize(x, kind == kLabelBox ? y - 3 : y + 2, r.width(), r.height());
    box->cut.clear();
    return 1;
}

// Moves only the right edge; the text is measured against the new width at the next draw.
void SYS_ResizeLabel(long handle, short width)
{
    if (EditBox* box = boxOf(handle))
        box->field->bounds.right = box->field->bounds.left + width;
}

void SYS_ResizeEditBox(long handle, short width)
{
    SYS_ResizeLabel(handle, width);
}

// Erases a box (mode 0) or draws it (any other mode) in the look of its kind. Does nothing without
// a status window.
void SYS_ShowEditBox(long handle, short mode, short kind)
{
    EditBox* box = boxOf(handle);
    WindowRef status = SYS_StatusWindow();
    if (!box || !status)
        return;
    host::Port& port = status->port();
    host::Rect r = box->field->bounds;
    if (mode == 0) {
        // Two pixels more on each side take in the bevel, part of which lies outside the bounds.
        // The right side stops 17 pixels before the port's edge, so a box reaching that far does
        // not wipe what is drawn there.
        host::Rect grown = r.inset(-2, -2);
        grown.right = std::min(grown.right, port.bounds().right - 17);
        port.setForeColor(kStatusGrey);
        port.paintRect(grown);
        return;
    }
    switch (kind) {
    case kValueBox:
        drawText(port, *box, host::kWhite, false);
        drawBevel(port, {r.left - 1, r.top, r.right, r.bottom});
        break;
    case kLabelBox:
        drawText(port, *box, kStatusGrey, true);
        break;
    // The remaining kinds show a bevel and no text; the two scroll kinds also get a black triangle
    // pointing their way.
    default: {
        drawBevel(port, r);
        if (kind != kScrollLeftBox && kind != kScrollRightBox)
            break;
        host::Rect in = r.inset(1, 1);
        int mid = in.top + in.height() / 2;
        host::Polygon arrow;
        if (kind == kScrollLeftBox)
            arrow.points = {{in.left, mid}, {in.right, in.top}, {in.right, in.bottom}};
        else
            arrow.points = {{in.left, in.top}, {in.left, in.bottom}, {in.right, mid}};
        port.setForeColor(host::kBlack);
        port.paintPoly(arrow);
        break;
    }
    }
}

// Stores a text, cut to 254 bytes, and draws the box. A null text keeps the old one and only
// draws; an empty text is stored but not drawn, so the screen keeps its look until the next show.
// Without a status window the text is not stored either.
void SYS_SetEditBox(long handle, const char* text, short kind)
{
    EditBox* box = boxOf(handle);
    if (!box || !SYS_StatusWindow())
        return;
    if (text) {
        box->set.setText(*box->field, std::string(text).substr(0, kMaxBoxText));
        if (!*text)
            return;
    }
    SYS_ShowEditBox(handle, 1, kind);
}

short SYS_GetEditBox(long handle, char* out)
{
    EditBox* box = boxOf(handle);
    if (!box || !out)
        return 0;
    // The limit is applied again because typing can make the text longer than SYS_SetEditBox would
    // store.
    size_t n = std::min<size_t>(box->field->title.size(), kMaxBoxText);
    std::memcpy(out, box->field->title.data(), n);
    out[n] = 0;
    return 1;
}

// Switches the caret and the key focus of a box on or off without drawing it.
void SYS_ActivateEditBox(long handle, short on)
{
    if (EditBox* box = boxOf(handle)) {
        box->active = on != 0;
        box->set.setFocus(on ? box->field : nullptr);
    }
}

// Switching on selects the whole text, so the next typed character replaces it; switching off
// leaves the caret behind the last character. The box is drawn at once.
void SYS_HiliteEditBox(long handle, short on, short kind)
{
    EditBox* box = boxOf(handle);
    if (!box)
        return;
    SYS_ActivateEditBox(handle, on);
    if (on)
        box->set.selectAll(*box->field);
    else
        box->field->selStart = box->field->selEnd = int(box->field->title.size());
    SYS_ShowEditBox(handle, 1, kind);
}

short SYS_PtInTextEdit(long handle, short x, short y)
{
    EditBox* box = boxOf(handle);
    return box && box->field->bounds.contains({x, y}) ? 1 : 0;
}

qozRect SYS_EditBoxRect(long handle)
{
    EditBox* box = boxOf(handle);
    if (!box)
        return {};
    host::Rect r = box->field->bounds;
    return {short(r.left), short(r.top), short(r.right), short(r.bottom)};
}

bool SYS_EditBoxActive(long handle)
{
    EditBox* box = boxOf(handle);
    return box && box->active;
}

// Types one character as if it came from the keyboard, activating the box first because its set
// sends keys to the focused field. The box is not drawn and the fieldChanged hook is not called.
void SYS_TypeIntoEditBox(long handle, char key)
{
    EditBox* box = boxOf(handle);
    if (!box)
        return;
    if (!box->active)
        SYS_ActivateEditBox(handle, 1);
    host::EventRecord event;
    event.what = host::kKeyDown;
    // Without the cast a signed char above 127 would spread its sign into the upper bits: 0xE9
    // would arrive as 0xFFFFFFE9.
    event.message = static_cast<unsigned char>(key);
    box->set.handleEvent(event, {});
    keepNonEmpty(*box);
}

// Answers 1 when the event is used up and 0 when the pump should go on with it. Does nothing
// unless the bar is active and the status window exists.
short SYS_HandleTextEdit(EventRecord& event, SysWindowRecord* window)
{
    const EditBoxHooks& bar = SYS_EditBoxHooks();
    WindowRef status = SYS_StatusWindow();
    if (!bar.barActive || !bar.barActive() || !status)
        return 0;
    if (event.what == host::kMouseDown) {
        host::HitResult hit = platform::screen().windows().findWindow(event.where);
        if (hit.window != status || !window)
            return 0;
        host::Point p = status->globalToLocal(event.where);
        int height = status->contentRect().height(), width = status->contentRect().width();
        // Only the bottom 38 rows without the rightmost 16 columns belong to the bar: in a content
        // area of 600 x 400 a click counts from y 362 on and up to x 583.
        if (p.y < height - 38 || p.x >= width - 16 || !bar.boxAt)
            return 0;
        long handle = 0;
        short kind = bar.boxAt(short(p.x), short(p.y), &handle);
        // A negative kind means the click met no box: the current field is given up and the click
        // is passed on.
        if (kind < 0) {
            if (bar.setCurrentEdit)
                bar.setCurrentEdit(0);
            return 0;
        }
        // For kind 0 the click is used up from column 22 on, and left to others before it.
        if (kind == 0)
            return p.x >= 22 ? 1 : 0;
        if ((kind == kScrollRightBox || kind == kScrollLeftBox) && bar.scroll)
            bar.scroll(kind == kScrollRightBox ? 0 : 1);
        else if (kind == kLabelBox && bar.setCurrentEdit)
            bar.setCurrentEdit(handle);
        else if (kind == kValueBox) {
            if (bar.setHiliteEdit)
                bar.setHiliteEdit(handle);
            // The field gets the click after the highlight hook has run, so the click decides the
            // final caret position. The point is local to the status window, as the box's bounds
            // are.
            if (EditBox* box = boxOf(handle)) {
                SYS_ActivateEditBox(handle, 1);
                box->set.handleEvent(event, p);
                SYS_ShowEditBox(handle, 1, kValueBox);
            }
        }
        return 1;
    }
    long current = bar.currentField ? bar.currentField() : 0;
    EditBox* box = boxOf(current);
    if (event.what != host::kKeyDown && event.what != host::kAutoKey) {
        if (box && box->active)
            SYS_ShowEditBox(current, 1, kValueBox); // the caret blinks
        // Only keys and mouse-downs can be used up here; the other events still have to reach
        // their own handlers.
        return 0;
    }
    unsigned char c = event.character();
    // Without a current field only Tab, Enter (3) and Return (13) go on. The default case below
    // relies on this when it uses box without a test.
    if (!box && c != 9 && c != 3 && c != 13)
        return 0;
    // Key commands go to the field, which does cut, copy and paste itself. They skip the switch,
    // so Control with Return or Tab does not call the bar's hooks.
    bool command = event.modifiers & (host::kModCommand | host::kModControl);
    if (command) {
        if (box) {
            box->set.handleEvent(event, {});
            keepNonEmpty(*box);
            SYS_ShowEditBox(current, 1, kValueBox);
        }
        return 1;
    }
    switch (c) {
    // A key without a character is used up so that it puts nothing into the text.
    case 0:
        return 1;
    case 3:
    case 13: {
        if (bar.returnKey)
            bar.returnKey();
        // The Return hook has already run and may have released or deactivated the box, so the
        // field is looked up again by its handle and box is not used.
        long field = current ? current : bar.defaultField ? bar.defaultField() : 0;
        if (SYS_EditBoxActive(field)) {
            SYS_ActivateEditBox(field, 0);
            SYS_ShowEditBox(field, 1, kValueBox);
        }
        return 1;
    }
    case 9:
        if (bar.tabKey)
            bar.tabKey();
        return 1;
    case 27:
        if (bar.escape)
            bar.escape();
        return 1;
    default:
        if (!box->active)
            SYS_ActivateEditBox(current, 1);
        box->set.handleEvent(event, {});
        keepNonEmpty(*box);
        // The hook is called after an emptied field got its blank, so it reads the text that is
        // then drawn.
        if (bar.fieldChanged)
            bar.fieldChanged(current);
        SYS_ShowEditBox(current, 1, kValueBox);
        return 1;
    }
}

void SYS_InstallEditBoxHook()
{
    PLATFORM_Hooks().handleTextEdit = [](host::EventRecord& event, SysWindowRecord* record) {
        return SYS_HandleTextEdit(event, record) != 0;
    };
}

namespace {

// Breaks a text into lines that fit the width: at returns, else at the last
// space that fits, else inside a word too long for a line.
std::vector<std::string> wrapped(const host::Port& port, const std::string& text, int width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Reaching start == size is allowed on purpose: an empty text gives one empty line, and "a"
    // followed by a return gives "a" and an empty line.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Stopping at one character ends the loop even when a single character is wider than the
        // line.
        while (port.textWidth(paragraph) > width && paragraph.size() > 1) {
            size_t cut = paragraph.size();
            while (cut > 1 && port.textWidth(std::string_view(paragraph).substr(0, cut)) > width)
                --cut;
            // The search includes position cut, the character just after the part that fits. With
            // room for two characters "ab cd" breaks at the space in position 2 into "ab" and
            // "cd".
            size_t space = paragraph.rfind(' ', cut);
            // A space at position 0 does not count, since breaking there would give an empty line;
            // the text is then cut at the last character that fits.
            size_t at = space != std::string::npos && space > 0 ? space : cut;
            lines.push_back(paragraph.substr(0, at));
            paragraph.erase(0, space != std::string::npos && space > 0 ? at + 1 : at);
        }
        lines.push_back(paragraph);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Makes the window current unless drawing goes to a printer page or a picture recorder: switching
// then would send the text to the window instead. With always set it switches regardless.
void makeWindowCurrentForText(short window, bool always)
{
    host::Port* port = DRAW_CurrentPort();
    bool printing = globals && globals->printing;
    if (always || (!printing && !(port && port->isRecorder())))
        SYS_SetCurrentWindow(window, 0);
}

void drawWrapped(host::Port& port, short align, host::Rect r, const std::string& text)
{
    host::FontInfo info = port.fontInfo();
    int lineHeight = info.ascent + info.descent + info.leading;
    int y = r.top + info.ascent;
    for (const std::string& line : wrapped(port, text, r.width())) {
        int w = port.textWidth(line);
        int x = align == 1 ? r.left + (r.width() - w) / 2 : align == 2 ? r.right - w : r.left;
        port.moveTo(x, y);
        port.drawText(line);
        y += lineHeight;
    }
}

} // namespace

short SYS_DrawBoxText(short window, TextData& style, short align, short left, short top, short right, short bottom, char* text)
{
    makeWindowCurrentForText(window, false);
    // Fetched after the switch above, which can change the current port.
    host::Port* port = DRAW_CurrentPort();
    if (!port || !text)
        return 1;
    SYS_SetFont(style.font, style.size, style.style);
    drawWrapped(*port, align, host::Rect::normalised(left, top, right, bottom), text);
    return 1;
}

// Edits a text in place and returns only when the editing is over: by Enter or Escape where the
// caller allows it, a click outside, a quit request or a closed display. In each of these cases
// the edited text is written back, so Escape does not restore the old one.
short SYS_EditText(short window, TextData& style, short align, short left, short top, short right, short bottom, char* text,
                   short maxLength, short enterEnds, short escapeEnds)
{
    if (window <= 0)
        makeWindowCurrentForText(window, true);
    host::Port* port = DRAW_CurrentPort();
    if (!port || !text)
        return 1;
    SYS_SetFont(style.font, style.size, style.style);
    host::Rect r = host::Rect::normalised(left, top, right, bottom);
    host::ControlSet set;
    set.setClipboard([] { return platform::screen().clipboardText(); },
                     [](const std::string& s) { platform::screen().setClipboardText(s); });
    host::Control& field = set.add(host::ControlKind::EditText, 1, r);
    field.multiLine = true;
    set.setText(field, text);
    set.setFocus(&field);
    (void)align; // the field shows its text from the left while it is edited
    // The field's area with 3 pixels around it, erased at the end; the caller has to draw the text
    // again.
    host::Rect saved = r.inset(-3, -3);
    host::EventQueue& events = platform::screen().events();
    bool done = false;
    // The field is drawn again only when its text, selection or caret
    // changed: a whole box of text redrawn for every event made typing (and
    // a played journal) slow down with the length of the text.
    std::string drawnText;
    // No real selection starts at -1, so this value forces a draw; an update event sets it again
    // for the same effect.
    int drawnStart = -1, drawnEnd = -1;
    bool drawnCaret = false;
    while (!done && !events.quitRequested()) {
        // Read once per round, so the state compared and the state remembered are the same even if
        // the caret blinks in between.
        const bool caret = set.caretVisible();
        if (drawnStart < 0 || field.title != drawnText || field.selStart != drawnStart || field.selEnd != drawnEnd ||
            caret != drawnCaret) {
            set.drawControl(*port, field);
            drawnText = field.title;
            drawnStart = field.selStart;
            drawnEnd = field.selEnd;
            drawnCaret = caret;
        }
        host::EventRecord event;
        // A journal being played gives the keys and clicks, and one being
        // recorded keeps them, as at every other fetch.
        bool got = true;
        // On the journal path got stays true, so the display test below ends only the live fetch.
        if (platform::journalPlaying() || platform::journalRecording()) SYS_GetEvent(&event);
        else got = events.next(event, 1);
        // Without a display nothing more can come: the editing ends.
        if (!got && !platform::screen().isOpen())
            break;
        host::Point local = event.where;
        // A port that belongs to no window keeps the event's point unchanged.
        if (host::Window* w = platform::windowOfPort(port))
            local = w->globalToLocal(event.where);
        switch (event.what) {
        case host::kKeyDown:
        case host::kAutoKey: {
            unsigned char c = event.character();
            bool command = event.modifiers & (host::kModCommand | host::kModControl);
            if (!command && (c == 13 || c == 3) && enterEnds) {
                // The break leaves only the switch; done is what ends the loop.
                done = true;
                break;
            }
            if (!command && c == 27 && escapeEnds) {
                done = true;
                break;
            }
            // Works on a copy in which an Enter that does not end the editing becomes a Return.
            // Only the low byte changes: 0x4C03 becomes 0x4C0D.
            host::EventRecord key = event;
            if (!command && c == 3)
                key.message = (key.message & ~0xFFu) | 13u;
            if (!command && c == 27) // an ordinary key here: typed as it is
                field.title.insert(size_t(std::clamp(field.selEnd, 0, int(field.title.size()))), 1, char(27));
            else
                set.handleEvent(key, local);
            if (field.title.empty()) {
                field.title.assign(1, ' ');
                field.selStart = field.selEnd = 1;
            }
            break;
        }
        case host::kMouseDown:
            // A click outside ends the editing and is used up by it; it is not put back for the
            // window beneath.
            if (r.contains(local))
                set.handleEvent(event, local);
            else
                done = true;
            break;
        case host::kUpdateEvent:
            // The window was painted over: the field is drawn again.
            drawnStart = -1;
            break;
        default:
            break;
        }
    }
    port->eraseRect(saved);
    // maxLength counts the terminator: 10 keeps at most 9 bytes. With 0 or less the caller's
    // buffer is left as it was.
    size_t n = maxLength > 0 ? std::min<size_t>(field.title.size(), size_t(maxLength - 1)) : 0;
    if (maxLength > 0) {
        std::memcpy(text, field.title.data(), n);
        text[n] = 0;
    }
    return 1;
}
