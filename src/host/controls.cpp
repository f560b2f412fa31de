/*
 * Keeps a window's controls, turns mouse, key and idle events into changed control state, and
 * paints that state. An event enters through handleEvent, goes to mouseDown or keyDown, changes a
 * control, and is then reported to the listener through notify. Hit-testing and drawing take their
 * geometry from the same helpers (thumbRect, tabRect, openListRect, editLines), so a change to one
 * layout has to hold for both. The focus, the dragged thumb and the open drop-down are raw
 * pointers into the set, which remove clears. Two things are shared beyond one set: the font
 * override in g_textOf and the list of live sets.
 */
#include "host/controls.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "host/clock.h"
#include "host/fonts.h"
#include "host/picture.h"
#include "host/theme.h"

namespace host {

namespace {

// An edit field's text starts this far inside its frame.
constexpr int kEditInsetX = 6, kEditInsetY = 3;

// A flat palette: light surfaces, one blue accent, grey borders.
constexpr RGB16 kSurface{0xF3F3, 0xF3F3, 0xF5F5};
// Each 16-bit component repeats an 8-bit value in both bytes, so 0xF5 is written 0xF5F5 and full
// intensity is 0xFFFF.
constexpr RGB16 kField{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGB16 kBorder{0xB8B8, 0xBABA, 0xC0C0};
constexpr RGB16 kText{0x2020, 0x2222, 0x2828};
constexpr RGB16 kDisabledText{0x9A9A, 0x9C9C, 0xA2A2};
constexpr RGB16 kAccent{0x2525, 0x6363, 0xEBEB};
constexpr RGB16 kAccentLight{0xC8C8, 0xDADA, 0xFAFA};
constexpr RGB16 kButton{0xFCFC, 0xFCFC, 0xFDFD};
constexpr RGB16 kTrack{0xD6D6, 0xD8D8, 0xDDDD};
constexpr int kTextSize = 12;
// Half of the blink's period: the caret shows for 32 ticks and is then hidden for 32.
constexpr int kCaretBlinkTicks = 32;
constexpr int kTabHeight = kTabRowHeight;
// Taken from the right of a list's rows by the drawing, the click test in mouseDown and the room
// computed in cutListRows; the three must agree.
constexpr int kScrollWidth = 12;

// These are compared with event.character(). Apart from forward delete they lie below 32, where
// editKey's default case refuses characters, so a key that is to work in a field needs a case of
// its own there.
enum : unsigned char {
    kHomeKey = 1, kEnterKey = 3, kEndKey = 4, kBackspaceKey = 8, kTabKey = 9, kLineFeedKey = 10, kPageUpKey = 11, kPageDownKey = 12,
    kReturnKey = 13, kEscapeKey = 27, kLeftKey = 28, kRightKey = 29, kUpKey = 30, kDownKey = 31, kForwardDeleteKey = 127,
};

// The control whose text is being drawn or measured: its own font, if it
// has one, replaces the standard font.
const Control* g_textOf = nullptr;

// Sets g_textOf for a scope and puts the previous value back at its end, so that uses can nest and
// an early return cannot leave a pointer to a control behind. Copying is deleted because a copy
// would restore the old value a second time.
struct TextOf {
    const Control* saved;
    explicit TextOf(const Control& c) : saved(g_textOf) { g_textOf = &c; }
    ~TextOf() { g_textOf = saved; }
    TextOf(const TextOf&) = delete;
    TextOf& operator=(const TextOf&) = delete;
};

// Has to run before measuring as well as before drawing, since the port measures with whatever
// font is set. A negative font number or a size of zero or less falls back to the standard one,
// each on its own, so a control may change its size and keep the system font.
void setupText(Port& port, bool bold = false)
{
    bool own = g_textOf && g_textOf->fontNumber >= 0;
    port.setTextFont(own ? g_textOf->fontNumber : kSystemFontNumber);
    port.setTextSize(g_textOf && g_textOf->fontSize > 0 ? g_textOf->fontSize : kTextSize);
    port.setTextFace(bold ? kBold : 0);
    port.setTextMode(kSrcOr);
}

// Leaves the foreground colour changed; callers that draw text afterwards set their own colour
// again.
void fill(Port& port, Rect r, RGB16 colour, int radius = 0)
{
    port.penNormal();
    port.setForeColor(colour);
    if (radius > 0)
        port.paintRoundRect(r, radius, radius);
    else
        port.paintRect(r);
}

// The pen is reset at the end too, so that a frame of 2 pixels does not thicken the lines drawn
// after it.
void frame(Port& port, Rect r, RGB16 colour, int radius = 0, int pen = 1)
{
    port.penNormal();
    port.setPenSize(pen, pen);
    port.setForeColor(colour);
    if (radius > 0)
        port.frameRoundRect(r, radius, radius);
    else
        port.frameRect(r);
    port.penNormal();
}

// Text cut with an ellipsis to fit the width.
std::string fitted(const Port& port, const std::string& text, int width)
{
    // Text that fits comes back unchanged; drawLabel compares the result with the text to learn
    // whether it was cut.
    if (port.textWidth(text) <= width)
        return text;
    std::string cut = text;
    // Characters go one at a time from the end, measured with the ellipsis in place. If not even
    // the ellipsis fits, the loop stops at empty text and the ellipsis is returned alone, wider
    // than asked; drawLabel's clip then trims it.
    while (!cut.empty() && port.textWidth(cut + "\xC9") > width)
        cut.pop_back();
    return cut + "\xC9";
}

// Where a drop-down shows its current item: between a margin and the
// chevron (centred 14 pixels in from the right, 4 pixels either side). A
// narrow list, such as one of symbols, keeps the small margins so that a
// glyph or two still fits; a wide one keeps the roomier ones.
Rect dropDownLabelRect(Rect b)
{
    constexpr int kNarrow = 64;
    // The chevron covers right - 18 to right - 10, so even the small margin leaves 2 pixels before
    // it. A box 60 wide gets 36 pixels for its label here; the roomier margins would leave 24.
    if (b.width() < kNarrow)
        return {b.left + 4, b.top, b.right - 20, b.bottom};
    return {b.left + 10, b.top, b.right - 26, b.bottom};
}

// Draws text in r: align -1 left, 0 centred, 1 right; vertically centred.
// A text cut to fit is told through `cut` when one is given.
void drawLabel(Port& port, Rect r, const std::string& text, RGB16 colour, int align = -1, bool bold = false,
               std::string* cut = nullptr)
{
    setupText(port, bold);
    port.setForeColor(colour);
    FontInfo info = port.fontInfo();
    std::string shown = fitted(port, text, r.width());
    // Written on a cut and left alone otherwise, so a caller that draws several lines with one
    // string keeps an earlier line's report when a later line fits.
    if (cut && shown != text)
        *cut = text;
    int width = port.textWidth(shown);
    int x = align < 0 ? r.left : align == 0 ? r.left + (r.width() - width) / 2 : r.right - width;
    // The baseline that centres ascent and descent together: with a height of 20, ascent 12 and
    // descent 4 it is 14 below the top, and the text fills 2 to 18.
    int y = r.top + (r.height() + info.ascent - info.descent) / 2;
    Rect oldClip = port.clip();
    // Intersected with the caller's clip, so that a label in a partly scrolled list row cannot
    // draw outside the list.
    port.setClip(r.intersect(oldClip));
    port.moveTo(x, y);
    port.drawText(shown);
    port.setClip(oldClip);
}

// The widths of a tab control's tabs, from its left edge plus 4: each title
// (the current one bold, as it is drawn) with a margin of 12 a side. Where
// they would run past the control the margins shrink, down to 4 a side,
// before a title has to be cut at the control's edge.
std::vector<int> tabWidths(Port& port, const Control& c)
{
    constexpr int kMargin = 24, kLeastMargin = 8;
    // Items past kMaxTabs get no width, and so are neither drawn nor hit.
    const size_t count = std::min(c.items.size(), size_t(kMaxTabs));
    std::vector<int> widths(count);
    int titles = 0;
    for (size_t i = 0; i < count; ++i) {
        // The font is set again for each title because the current one is measured bold; its width
        // changes when another tab is chosen, and the tabs after it move.
        setupText(port, int(i) == c.value);
        titles += widths[i] = port.textWidth(c.items[i]);
    }
    // The 4 pixels before the first tab and as many at the right edge.
    const int room = c.bounds.width() - 8;
    int margin = kMargin;
    // With room for 180 and three titles of 120 pixels together, the full margins would need 192,
    // so each tab gets (180 - 120) / 3 = 20. Titles that are too wide by themselves make the
    // quotient negative and the least margin applies.
    if (count > 0 && titles + margin * int(count) > room)
        margin = std::max(kLeastMargin, (room - titles) / int(count));
    for (int& w : widths)
        w += margin;
    // Leaves the port in the plain face, whichever title was measured last.
    setupText(port);
    return widths;
}

void drawCheckMark(Port& port, Rect box, RGB16 colour)
{
    port.penNormal();
    port.setPenSize(2, 2);
    port.setForeColor(colour);
    // In a box of 16 by 16 the stroke runs from (3, 7) down to (6, 11) and up to (12, 3).
    port.moveTo(box.left + 3, box.top + box.height() / 2 - 1);
    port.lineTo(box.left + box.width() / 2 - 2, box.bottom - 5);
    port.lineTo(box.right - 4, box.top + 3);
    port.penNormal();
}

void drawChevron(Port& port, Point centre, RGB16 colour)
{
    port.penNormal();
    port.setForeColor(colour);
    // A filled triangle 8 wide and 5 high; dropDownLabelRect keeps the label clear of this width.
    Polygon down{{{centre.x - 4, centre.y - 2}, {centre.x + 4, centre.y - 2}, {centre.x, centre.y + 3}}};
    port.paintPoly(down);
}

// The lines of an edit field's text: where each starts in the text.
std::vector<int> lineStarts(const std::string& text)
{
    // There is at least one line, even for empty text, and a return at the end opens an empty last
    // line: "ab\r" gives starts 0 and 3.
    std::vector<int> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            starts.push_back(int(i + 1));
    return starts;
}

int lineEnd(const std::string& text, const std::vector<int>& starts, size_t line)
{
    return line + 1 < starts.size() ? starts[line + 1] - 1 : int(text.size());
}

// The line pitch of edit fields and of wrapped static text; caretAt divides by it to find the
// clicked line, so drawing and clicking stay in step through this one value.
constexpr int kEditLineHeight = 17;

Rect listContent(const Control& list)
{
    return list.bounds.inset(1, 1);
}

// Callers pass the result of visibleRows, so the bar appears as soon as one row does not fit
// whole.
bool listHasScrollBar(const Control& list, int rowsShown)
{
    return int(list.items.size()) > rowsShown;
}

} // namespace

// Takes the measuring function from the caller, so that the drawing can wrap with the control's
// own font. Returns break the text first, then each piece is wrapped at blanks; a piece that is
// empty still yields an empty line.
std::vector<std::string> wrapStaticText(const std::string& text, int width,
                                        const std::function<int(std::string_view)>& measure)
{
    std::vector<std::string> lines;
    std::vector<int> starts = lineStarts(text);
    for (size_t i = 0; i < starts.size(); ++i) {
        std::string_view rest = std::string_view(text).substr(size_t(starts[i]), size_t(lineEnd(text, starts, i) - starts[i]));
        do {
            if (measure(rest) <= width) {
                lines.emplace_back(rest);
                break;
            }
            // The longest head that fits, at least one character.
            size_t fit = 1;
            // The head is measured as a whole for each length instead of adding up single
            // characters, so the result agrees with the width of the line as drawn.
            while (fit < rest.size() && measure(rest.substr(0, fit + 1)) <= width)
                ++fit;
            // One character past the fitting head is searched too, so that a word ending exactly
            // at the limit stays whole. With room for four characters, "a bc de" finds the blank
            // at 4 and gives "a bc"; without the extra one it would break after "a".
            size_t blank = rest.substr(0, fit + 1).find_last_of(' ');
            // A blank at position 0 does not count, as the head would be empty. Without a usable
            // blank the word itself is split after fit characters.
            size_t cut = blank != std::string_view::npos && blank > 0 ? blank : fit;
            std::string_view head = rest.substr(0, cut);
            while (head.size() > 1 && head.back() == ' ')
                head.remove_suffix(1);
            lines.emplace_back(head);
            rest.remove_prefix(cut);
            // Blanks at the break are dropped, so the next line starts with a word, and a piece
            // that ends in blanks adds no empty line. editLines keeps them instead, because there
            // a caret must be able to stand on each.
            while (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
        } while (!rest.empty());
    }
    return lines;
}

// Wraps with theme::textWidth, which knows nothing of a control's own font; a control that has one
// needs the overload above.
std::vector<std::string> wrapStaticText(const std::string& text, int width)
{
    return wrapStaticText(text, width, [](std::string_view s) { return theme::textWidth(s); });
}

// Compares the width alone, with the same fallback for font and size as setupText. The inset takes
// 6 pixels a side, so a field 100 wide has room for 88.
bool editTextFits(const Control& field, std::string_view text)
{
    // The room inside the frame, and the field's own font as it is drawn.
    const int room = field.bounds.inset(kEditInsetX, kEditInsetY).width();
    const int number = field.fontNumber >= 0 ? field.fontNumber : kSystemFontNumber;
    const int size = field.fontSize > 0 ? field.fontSize : theme::kTextSize;
    return fonts().textWidth(number, size, 0, text) <= room;
}

namespace {

// One shown line of an edit field: the characters [begin, end) and whether
// a return or the text's end ends it (else the field wrapped it).
struct EditLine {
    // Positions in the field's title, half-open. Lines follow each other in ascending order, which
    // editLineOf relies on.
    int begin = 0;
    int end = 0;
    // When false, the position `end` is also the next line's begin and the caret belongs there;
    // when true, the caret may stand at `end` on this line.
    bool hardEnd = true;
};

// The shown lines of an edit field, measured in its own font. A wrapped line
// keeps the blanks it broke at, so that every character is on one line.
std::vector<EditLine> editLines(const Control& field)
{
    std::vector<EditLine> lines;
    const std::string& text = field.title;
    const std::vector<int> starts = lineStarts(text);
    const bool wraps = field.multiLine && field.wrapsWords;
    const int room = field.bounds.inset(kEditInsetX, kEditInsetY).width();
    const int number = field.fontNumber >= 0 ? field.fontNumber : kSystemFontNumber;
    const int size = field.fontSize > 0 ? field.fontSize : theme::kTextSize;
    // Measures in the plain face through fonts(), without a port, so the lines can be found
    // outside of drawing.
    auto width = [&](int from, int to) {
        return fonts().textWidth(number, size, 0, std::string_view(text).substr(size_t(from), size_t(to - from)));
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        const int end = lineEnd(text, starts, i);
        int pos = starts[i];
        // A field without any inner width is not wrapped, since it would otherwise break after
        // every character.
        while (wraps && room > 0 && width(pos, end) > room) {
            // The longest head that fits, at least one character.
            int fit = pos + 1;
            while (fit < end && width(pos, fit + 1) <= room)
                ++fit;
            int cut = fit;
            // The search starts at the character after the fitting head, for a word that fits
            // exactly, and stops before pos, so that a line is never empty and the loop moves on.
            // Without a blank the cut stays at fit.
            for (int k = std::min(fit, end - 1); k > pos; --k)
                if (text[size_t(k)] == ' ') {
                    cut = k;
                    break;
                }
            // The blanks go with the line they follow, even past the room. "ab cd" with room for
            // three characters becomes [0, 3) and [3, 5), the blank at 2 being on the first line.
            while (cut < end && text[size_t(cut)] == ' ')
                ++cut;
            // When nothing but blanks is left after the break, they stay on this line as part of
            // the final entry; breaking here would add an empty line.
            if (cut >= end)
                break;
            lines.push_back({pos, cut, false});
            pos = cut;
        }
        lines.push_back({pos, end, true});
    }
    return lines;
}

int editLineOf(const std::vector<EditLine>& lines, int pos)
{
    int line = 0;
    while (line + 1 < int(lines.size()) && lines[size_t(line + 1)].begin <= pos)
        ++line;
    return line;
}

} // namespace

// Judges by kind alone. Whether the control is enabled and shown is tested apart, by nextInChain
// and, for enabled, by setFocus. A scroll bar is not in the list, so clicking one leaves the focus
// where it is.
bool Control::takesFocus() const
{
    switch (kind) {
    case ControlKind::EditText:
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::List:
    case ControlKind::DropDown:
    case ControlKind::TabControl:
    case ControlKind::Slider:
    case ControlKind::OwnerDrawn: // a tree or grid the program draws takes the keys it is given
        return true;
    default:
        return false;
    }
}

namespace {

// Every live set, for the idle wait's question about blinking carets.
std::vector<const ControlSet*>& liveSets()
{
    // Created on first use, so that a set built during static initialisation in another source
    // file finds it ready, and it outlives such a set too.
    static std::vector<const ControlSet*> sets;
    return sets;
}

} // namespace

ControlSet::ControlSet() { liveSets().push_back(this); }

// The list holds plain addresses, so a set has to leave it before its memory goes;
// ticksToNextBlink reads through them.
ControlSet::~ControlSet()
{
    auto& sets = liveSets();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

uint32_t ControlSet::ticksToNextBlink()
{
    // This value is returned unchanged when no set shows a caret, meaning there is no blink to
    // wait for.
    uint32_t next = UINT32_MAX;
    const uint32_t now = ticks();
    for (const ControlSet* set : liveSets()) {
        const Control* f = set->m_focus;
        // A caret exists only in a focused edit field with an empty selection, the same condition
        // under which the drawing paints one.
        if (!f || f->kind != ControlKind::EditText || f->selStart != f->selEnd || !set->shown(*f))
            continue;
        // The time since the caret last changed state: 40 ticks after a reset the phase is 8 and
        // the next change is 24 ticks away. The wait is therefore 1 to 32 ticks, never 0.
        const uint32_t phase = (now - set->m_caretTicks) % kCaretBlinkTicks;
        next = std::min(next, static_cast<uint32_t>(kCaretBlinkTicks) - phase);
    }
    return next;
}

// The group box paints the gap for its title in the same colour, so a window with another
// background would show a patch behind the title.
RGB16 ControlSet::backgroundColour()
{
    return kSurface;
}

// The reference stays good as more controls are added, because the vector holds owning pointers
// and moves those, not the controls; it ends with remove. The order of adding is also the Tab
// order and the drawing order.
Control& ControlSet::add(ControlKind kind, int id, Rect bounds, std::string title)
{
    auto control = std::make_unique<Control>();
    control->kind = kind;
    control->id = id;
    control->bounds = bounds;
    control->title = std::move(title);
    // No row is chosen in a new list; setRows goes back to the same value.
    if (kind == ControlKind::List)
        control->value = -1;
    if (kind == ControlKind::Slider || kind == ControlKind::ScrollBar)
        control->maximum = 100;
    m_controls.push_back(std::move(control));
    return *m_controls.back();
}

// Clears each pointer the set keeps to the control before the control is destroyed. A focused
// field goes without an EditEnded notice.
void ControlSet::remove(Control* control)
{
    // The map's key is the address, so an entry left behind could be taken for that of a later
    // control allocated at the same place. The remembered click below is cleared for the same
    // reason.
    m_clipped.erase(control);
    if (m_focus == control)
        m_focus = nullptr;
    if (m_tracking == control)
        m_tracking = nullptr;
    if (m_openDropDown == control)
        m_openDropDown = nullptr;
    if (m_lastClickControl == control)
        m_lastClickControl = nullptr;
    // Children are kept and become top level; without a parent their tabPage no longer hides them.
    for (auto& c : m_controls)
        if (c->parent == control)
            c->parent = nullptr;
    std::erase_if(m_controls, [control](const auto& c) { return c.get() == control; });
}

// With duplicate ids the control added first is found; an unknown id gives null.
Control* ControlSet::find(int id) const
{
    for (const auto& c : m_controls)
        if (c->id == id)
            return c.get();
    return nullptr;
}

// A control shows when it and its parents are visible and each tab control on the way up has the
// right page in front. A negative tabPage belongs to all pages. Bounds and the enabled flag play
// no part.
bool ControlSet::shown(const Control& control) const
{
    const Control* c = &control;
    int depth = 0;
    // The depth limit ends the walk should parents ever form a ring.
    while (c && depth++ < 64) {
        if (!c->visible)
            return false;
        if (c->parent && c->parent->kind == ControlKind::TabControl && c->tabPage >= 0 && c->tabPage != c->parent->value)
            return false;
        c = c->parent;
    }
    return true;
}

Control* ControlSet::hitTest(Point local) const
{
    // The open list lies over the other controls and may reach beyond the box, so it is tested
    // first.
    if (m_openDropDown && (openListRect().contains(local) || m_openDropDown->bounds.contains(local)))
        return m_openDropDown;
    Control* container = nullptr;
    // Runs from the last added to the first, the reverse of drawing, so that the control painted
    // on top is hit. Disabled controls are returned too; the caller decides about them.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        Control& c = **it;
        if (!c.bounds.contains(local) || !shown(c))
            continue;
        if (!c.isContainer())
            return &c;
        // A container is a second choice, taken when no ordinary control is under the point. The
        // smallest one wins, so a group box inside a tab control is hit before the tab control.
        if (!container || c.bounds.width() * c.bounds.height() < container->bounds.width() * container->bounds.height())
            container = &c;
    }
    return container;
}

// Without a listener the notice is dropped; the change of state has then still been made.
void ControlSet::notify(Notice notice, Control* control, Point where, uint16_t modifiers, unsigned char character)
{
    if (m_listener)
        m_listener({notice, control, where, modifiers, character});
}

void ControlSet::setFocus(Control* control)
{
    // A disabled control takes no focus, whoever gives it: the focus stays.
    if (control == m_focus || (control && !control->enabled))
        return;
    Control* old = m_focus;
    // The focus is moved before the notice goes out, so a listener to EditEnded already sees the
    // new one.
    m_focus = control;
    m_caretTicks = ticks();
    if (old && old->kind == ControlKind::EditText)
        notify(Notice::EditEnded, old, {}, 0);
    // A single-line field is selected whole, so that typing replaces its text; a multi-line field
    // keeps the selection it had.
    if (control && control->kind == ControlKind::EditText && !control->multiLine)
        selectAll(*control);
}

Control* ControlSet::nextInChain(Control* from, bool backwards) const
{
    int n = int(m_controls.size());
    if (n == 0)
        return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (m_controls[i].get() == from)
            start = i;
    // Goes up to n steps, so the last one tested is `from` itself: it is returned when no other
    // control qualifies. Null comes back when none does.
    for (int step = 1; step <= n; ++step) {
        // Without a start the walk begins at the first control, or at the last when going
        // backwards. Otherwise the second modulo keeps the index from being negative: from 0
        // backwards among 3, (-1 % 3 + 3) % 3 is 2.
        int i = start < 0 ? (backwards ? n - step : step - 1) : ((start + (backwards ? -step : step)) % n + n) % n;
        Control& c = *m_controls[i];
        if (c.takesFocus() && c.enabled && shown(c))
            return &c;
    }
    return nullptr;
}

// A disabled or hidden button is passed over, and Return in keyDown then ends an edit field
// instead.
Control* ControlSet::defaultButton() const
{
    for (const auto& c : m_controls)
        if (c->kind == ControlKind::PushButton && c->isDefault && c->enabled && shown(*c))
            return c.get();
    return nullptr;
}

// Also consulted for owner-drawn areas: while there is a cancel button, Escape does not reach
// them.
Control* ControlSet::cancelButton() const
{
    for (const auto& c : m_controls)
        if (c->kind == ControlKind::PushButton && c->isCancel && c->enabled && shown(*c))
            return c.get();
    return nullptr;
}

// Places the caret at the end and sends no TextChanged, so that a program can set text from inside
// a listener without setting off another notice.
void ControlSet::setText(Control& field, std::string text)
{
    field.title = std::move(text);
    field.selStart = field.selEnd = int(field.title.size());
}

void ControlSet::selectAll(Control& field)
{
    field.selStart = 0;
    field.selEnd = int(field.title.size());
}

// selStart is the anchor and selEnd the end that moves, so selEnd may be the smaller: 5 and 2 give
// characters 2 to 4. The clamps cover a title that was replaced without the selection being
// adjusted.
std::string ControlSet::selectedText(const Control& field) const
{
    int a = std::clamp(std::min(field.selStart, field.selEnd), 0, int(field.title.size()));
    int b = std::clamp(std::max(field.selStart, field.selEnd), 0, int(field.title.size()));
    return field.title.substr(a, b - a);
}

// The flags in `selected` run parallel to the items and have to be sized with them. No notice is
// sent.
void ControlSet::setRows(Control& list, std::vector<std::string> rows)
{
    list.items = std::move(rows);
    list.selected.assign(list.items.size(), 0);
    list.topRow = 0;
    list.value = -1;
}

// Counts whole rows, and at least one, so that paging moves even in a list lower than a row.
int ControlSet::visibleRows(const Control& list) const
{
    return std::max(1, listContent(list).height() / kListRowHeight);
}

void ControlSet::scrollTo(Control& list, int topRow)
{
    // The last row ends up at the bottom at most: 10 items with 4 visible allow a top row of 0 to
    // 6, and a list that fits stays at 0.
    int most = std::max(0, int(list.items.size()) - visibleRows(list));
    list.topRow = std::clamp(topRow, 0, most);
}

// Changes the selection and scrolls the row into view, but leaves the notice to the caller. A row
// outside the list is ignored.
void ControlSet::selectRow(Control& list, int row, bool extend)
{
    int count = int(list.items.size());
    if (row < 0 || row >= count)
        return;
    // Brings the flags back to the right size when the items were changed without setRows.
    if (list.selected.size() != list.items.size())
        list.selected.assign(list.items.size(), 0);
    if (!list.multipleSelection || !extend) {
        if (list.multipleSelection)
            std::fill(list.selected.begin(), list.selected.end(), 0);
        else if (list.value >= 0 && list.value < count)
            list.selected[list.value] = 0;
        list.selected[row] = 1;
    } else {
        // Extending switches the row on or off and leaves the others. As value becomes the row in
        // both cases, it names the row last touched, which need not be selected.
        list.selected[row] = !list.selected[row];
    }
    list.value = row;
    if (row < list.topRow)
        scrollTo(list, row);
    else if (row >= list.topRow + visibleRows(list))
        scrollTo(list, row - visibleRows(list) + 1);
}

void ControlSet::setValue(Control& control, int value)
{
    // The bounds are sorted first because a range may run backwards, with minimum above maximum;
    // clamp needs them in order.
    control.value = std::clamp(value, std::min(control.minimum, control.maximum), std::max(control.minimum, control.maximum));
}

Rect ControlSet::thumbRect(const Control& c) const
{
    bool vertical = c.bounds.height() > c.bounds.width();
    int range = c.maximum - c.minimum;
    // The value's place in the range from 0 to 1. In a backwards range both differences are
    // negative, so the quotient still rises from minimum to maximum.
    double t = range != 0 ? double(c.value - c.minimum) / range : 0;
    if (c.kind == ControlKind::Slider) {
        int d = 16;
        if (vertical) {
            // The thumb travels the length less its own 16 pixels, so at t = 1 it ends flush with
            // the control.
            int y = c.bounds.top + int(t * (c.bounds.height() - d));
            int x = c.bounds.left + (c.bounds.width() - d) / 2;
            return Rect::fromSize(x, y, d, d);
        }
        int x = c.bounds.left + int(t * (c.bounds.width() - d));
        int y = c.bounds.top + (c.bounds.height() - d) / 2;
        return Rect::fromSize(x, y, d, d);
    }
    int length = vertical ? c.bounds.height() : c.bounds.width();
    int span = std::max(1, range + c.pageSize);
    // The thumb's share of the bar is that of a page in the whole. Length 200, range 100 and page
    // 25 give 200 * 25 / 125 = 40, and half way along it starts at 80. The inner max keeps the
    // clamp's bounds in order on a bar shorter than 20.
    int thumb = std::clamp(length * c.pageSize / span, 20, std::max(20, length));
    int pos = int(t * (length - thumb));
    return vertical ? Rect::fromSize(c.bounds.left, c.bounds.top + pos, c.bounds.width(), thumb)
                    : Rect::fromSize(c.bounds.left + pos, c.bounds.top, thumb, c.bounds.height());
}

// Setting m_caretTicks to the present starts a visible half, so the caret shows at once after a
// key, a click or a change of focus.
bool ControlSet::caretVisible() const
{
    return ((ticks() - m_caretTicks) / kCaretBlinkTicks) % 2 == 0;
}

// Give both functions together: each is tested by itself, and with just one of them copying and
// pasting would use different stores.
void ControlSet::setClipboard(std::function<std::string()> get, std::function<void(const std::string&)> set)
{
    m_getClipboard = std::move(get);
    m_setClipboard = std::move(set);
}

std::string ControlSet::clipboard() const
{
    return m_getClipboard ? m_getClipboard() : m_ownClipboard;
}

void ControlSet::setClipboardText(const std::string& text)
{
    if (m_setClipboard)
        m_setClipboard(text);
    else
        m_ownClipboard = text;
}

// --- Events ---

bool ControlSet::handleEvent(const EventRecord& event, Point local)
{
    // The result tells whether the set used the event. The point must be in the coordinates of the
    // controls' bounds.
    switch (event.what) {
    case kMouseDown:
        return mouseDown(event, local);
    case kMouseUp:
        if (m_tracking) {
            // Follows the mouse a last time, so the value matches the place of release, and clears
            // m_tracking before the notice, so that the listener finds the drag finished.
            trackThumb(*m_tracking, local);
            Control* done = m_tracking;
            m_tracking = nullptr;
            notify(Notice::ThumbReleased, done, local, event.modifiers);
            return true;
        }
        return false;
    case kKeyDown:
    case kAutoKey:
        return keyDown(event);
    // Dragging lives on idle events: each one moves the thumb to the mouse, and ThumbTracking goes
    // out only when the value changed by it.
    case kNullEvent:
        if (m_tracking) {
            int before = m_tracking->value;
            trackThumb(*m_tracking, local);
            if (m_tracking->value != before)
                notify(Notice::ThumbTracking, m_tracking, local, event.modifiers);
            // The button went up where this window does not see the mouse-up.
            if (event.modifiers & kModButtonUp) {
                Control* done = m_tracking;
                m_tracking = nullptr;
                notify(Notice::ThumbReleased, done, local, event.modifiers);
            }
            return true;
        }
        // Sent at each idle event over a control, not just on entering it, and for disabled
        // controls too.
        if (Control* c = hitTest(local)) {
            notify(Notice::Hover, c, local, event.modifiers);
            return true;
        }
        return false;
    default:
        return false;
    }
}

int ControlSet::caretAt(const Control& field, Point local) const
{
    TextOf font(field);
    // This port is never drawn to; it is there to measure in the field's font, as the drawing
    // does.
    auto port = Port::create(1, 1);
    setupText(*port);
    const std::vector<EditLine> lines = editLines(field);
    size_t line = 0;
    // The 4 is the inset of 3 plus the 1 pixel that the drawing leaves above the first line.
    // Points above or below the text go to the first or last line.
    if (field.multiLine)
        line = size_t(std::clamp((local.y - field.bounds.top - 4) / kEditLineHeight, 0, int(lines.size()) - 1));
    int begin = lines[line].begin, end = lines[line].end;
    int x = local.x - field.bounds.left - 6;
    for (int i = begin; i < end; ++i) {
        int left = port->textWidth(std::string_view(field.title).substr(begin, i - begin));
        int right = port->textWidth(std::string_view(field.title).substr(begin, i + 1 - begin));
        // The caret goes to the nearer side of the character. With characters 10 wide, x = 14 lies
        // past the middle of the first (5) but before that of the second (15), which gives
        // position 1.
        if (x < (left + right) / 2)
            return i;
    }
    return end;
}

// The reverse of thumbRect: from the mouse to a value. It sends no notice itself.
void ControlSet::trackThumb(Control& c, Point local)
{
    bool vertical = c.bounds.height() > c.bounds.width();
    Rect thumb = thumbRect(c);
    int length = vertical ? c.bounds.height() - thumb.height() : c.bounds.width() - thumb.width();
    // The offset taken at the press keeps the thumb under the same spot of the mouse instead of
    // jumping to its corner.
    int pos = (vertical ? local.y - c.bounds.top : local.x - c.bounds.left) - m_trackOffset;
    double t = length > 0 ? std::clamp(double(pos) / length, 0.0, 1.0) : 0;
    // The conversion to int cuts towards zero, so a half is added in the direction of the range:
    // 37 of 100 pixels over 0 to 10 is 3.7, plus 0.5, and gives 4. A backwards range needs the
    // minus.
    setValue(c, c.minimum + int(t * (c.maximum - c.minimum) + (c.maximum >= c.minimum ? 0.5 : -0.5)));
}

// With a scroll handler the work is wholly the handler's: the value is not moved here and no
// notice is sent. Otherwise the notice goes out even if the value was at its limit already.
void ControlSet::scrollPart(Control& c, Notice part, Point where, uint16_t modifiers)
{
    if (m_scrollHandler) {
        m_scrollHandler(c, part);
        return;
    }
    // A size of zero still moves by one.
    int step = std::max(1, c.stepSize);
    int page = std::max(1, c.pageSize);
    switch (part) {
    case Notice::StepUp: setValue(c, c.value - step); break;
    case Notice::StepDown: setValue(c, c.value + step); break;
    case Notice::PageUp: setValue(c, c.value - page); break;
    case Notice::PageDown: setValue(c, c.value + page); break;
    default: break;
    }
    notify(part, &c, where, modifiers);
}

bool ControlSet::mouseDown(const EventRecord& event, Point local)
{
    bool doubleClick = false;
    Control* c = hitTest(local);
    // An open list takes the click first and closes whatever was hit.
    if (m_openDropDown) {
        Control& d = *m_openDropDown;
        // Both are read before the pointer is cleared, as openListRect returns nothing once no
        // list is open.
        const Rect menu = openListRect();
        const int top = m_openTop;
        m_openDropDown = nullptr;
        if (c == &d && !d.bounds.contains(local)) {
            int item = top + (local.y - menu.top - 4) / kListRowHeight;
            // The test against the margin is needed because integer division cuts towards zero: a
            // click 3 pixels above the first row would otherwise count as item 0. DropDownChosen
            // is sent also when the margin was hit and the value stays.
            if (local.y >= menu.top + 4 && item >= 0 && item < int(d.items.size()))
                d.value = item;
            notify(Notice::DropDownChosen, &d, local, event.modifiers);
            return true;
        }
        if (c == &d)
            return true; // a second click on the box closes it
        // A click elsewhere closes the list and still acts on the control it hit.
        c = hitTest(local);
    }
    if (!c || !c->enabled)
        return false;
    uint32_t now = event.when;
    // The second click has to hit the same control soon enough; for a list the row is compared as
    // well, further down.
    doubleClick = c == m_lastClickControl && now - m_lastClickTicks < m_doubleClickTicks;
    m_lastClickControl = c;
    m_lastClickTicks = now;
    // A tab control waits until a tab is really hit, as a click on its empty page must not take
    // the focus from a field.
    if (c->takesFocus() && c->kind != ControlKind::TabControl)
        setFocus(c);
    bool shift = event.modifiers & kModShift;
    switch (c->kind) {
    case ControlKind::PushButton:
        notify(Notice::Pushed, c, local, event.modifiers);
        return true;
    case ControlKind::CheckBox:
        // A mixed box (value 2) goes to off, like one that is on.
        c->value = c->value ? 0 : 1;
        notify(Notice::Toggled, c, local, event.modifiers);
        return true;
    case ControlKind::RadioButton:
        // The radio buttons with the same parent form a group; those without a parent form one
        // together.
        for (auto& other : m_controls)
            if (other.get() != c && other->kind == ControlKind::RadioButton && other->parent == c->parent)
                other->value = 0;
        c->value = 1;
        notify(Notice::RadioChosen, c, local, event.modifiers);
        return true;
    case ControlKind::EditText: {
        int at = caretAt(*c, local);
        // With Shift the anchor stays, and the selection stretches to the click.
        if (!shift)
            c->selStart = at;
        c->selEnd = at;
        m_caretTicks = ticks();
        notify(Notice::EditClicked, c, local, event.modifiers);
        return true;
    }
    case ControlKind::List: {
        Rect content = listContent(*c);
        int rows = visibleRows(*c);
        // The bar of a list pages by a screenful to the clicked side of the thumb. It cannot be
        // dragged and sends no notice.
        if (listHasScrollBar(*c, rows) && local.x >= content.right - kScrollWidth) {
            int thumbTop = content.top + int(int64_t(c->topRow) * content.height() / std::max<size_t>(1, c->items.size()));
            scrollTo(*c, c->topRow + (local.y < thumbTop ? -rows : rows));
            return true;
        }
        int row = c->topRow + (local.y - content.top) / kListRowHeight;
        // A click below the last row is used up but changes neither selection nor focus row.
        if (row >= int(c->items.size()))
            return true;
        bool sameRow = row == m_lastClickRow;
        m_lastClickRow = row;
        bool extend = event.modifiers & (kModShift | kModCommand | kModControl);
        // Handled before selectRow, which with a modifier would switch the row off again.
        // Forgetting the control makes a third click count as a first one.
        if (doubleClick && sameRow) {
            notify(Notice::ListDoubleClicked, c, local, event.modifiers);
            m_lastClickControl = nullptr;
            return true;
        }
        selectRow(*c, row, extend);
        notify(Notice::ListClicked, c, local, event.modifiers);
        return true;
    }
    case ControlKind::DropDown:
        m_openDropDown = c;
        // The mark starts on the current item, or on 0 when nothing is chosen or the list is
        // empty. The value itself does not change until an item is chosen.
        m_openMark = std::clamp(c->value, 0, std::max(0, int(c->items.size()) - 1));
        m_openTop = 0;
        keepMarkShown();
        notify(Notice::Clicked, c, local, event.modifiers);
        return true;
    case ControlKind::TabControl: {
        // A click on the page below the tabs is not used here.
        if (local.y >= c->bounds.top + kTabHeight)
            return false;
        for (int i = 0; i < int(c->items.size()); ++i) {
            if (tabRect(*c, i).contains(local)) {
                // The page is switched before the focus moves, so a listener told that a field's
                // editing ended already sees the new tab's value.
                c->value = int(i);
                setFocus(c);
                if (m_focus && !shown(*m_focus))
                    m_focus = nullptr;
                notify(Notice::TabChosen, c, local, event.modifiers);
                return true;
            }
        }
        return false;
    }
    case ControlKind::Slider:
    case ControlKind::ScrollBar: {
        Rect thumb = thumbRect(*c);
        bool vertical = c->bounds.height() > c->bounds.width();
        // Pressing the thumb sends nothing yet; notices follow from the idle events and the
        // mouse-up while m_tracking is set.
        if (thumb.contains(local)) {
            m_tracking = c;
            m_trackOffset = vertical ? local.y - thumb.top : local.x - thumb.left;
            return true;
        }
        bool before = vertical ? local.y < thumb.top : local.x < thumb.left;
        Notice part = before ? Notice::PageUp : Notice::PageDown;
        scrollPart(*c, part, local, event.modifiers);
        return true;
    }
    case ControlKind::GroupBox:
    case ControlKind::StaticText:
    case ControlKind::Picture:
    case ControlKind::OwnerDrawn:
        notify(Notice::Clicked, c, local, event.modifiers);
        return true;
    }
    return false;
}

bool ControlSet::keyDown(const EventRecord& event)
{
    unsigned char ch = event.character();
    uint16_t mods = event.modifiers;
    // The order of the tests below is the rule for who gets a key: Tab, an open list, an
    // owner-drawn area, the edit field, the default and cancel buttons, and last the other focused
    // kinds. If nothing can take the focus, Tab clears it.
    if (ch == kTabKey) {
        setFocus(nextInChain(m_focus, mods & kModShift));
        return true;
    }
    // An open drop-down's arrows move the mark through its items; Return or
    // Enter chooses the marked item and closes the list, Escape closes it
    // leaving the choice as it was. Nothing is chosen while the mark moves:
    // an item that opens a dialog of its own waits for Return.
    if (m_openDropDown && (ch == kUpKey || ch == kDownKey || ch == kReturnKey || ch == kEnterKey || ch == kEscapeKey)) {
        Control& d = *m_openDropDown;
        if (ch == kUpKey || ch == kDownKey) {
            // The mark stops at either end and does not wrap around.
            m_openMark = std::clamp(m_openMark + (ch == kUpKey ? -1 : 1), 0, std::max(0, int(d.items.size()) - 1));
            keepMarkShown();
            return true;
        }
        // Closed before the notice, so that the listener may open a dialog or another list. An
        // empty list closes without a notice.
        m_openDropDown = nullptr;
        if (ch != kEscapeKey && m_openMark < int(d.items.size())) {
            d.value = m_openMark;
            notify(Notice::DropDownChosen, &d, {}, mods);
        }
        return true;
    }
    Control* f = m_focus;
    // An area the program draws hears every key but Tab while it has the
    // focus (Return renames a row, the arrows move); Escape still reaches a
    // cancel button.
    if (f && f->kind == ControlKind::OwnerDrawn && !(ch == kEscapeKey && cancelButton())) {
        notify(Notice::OwnerKey, f, {}, mods, ch);
        return true;
    }
    // A line feed ends the editing of a field, as Escape does.
    if (f && f->kind == ControlKind::EditText && ch == kLineFeedKey) {
        setFocus(nullptr);
        return true;
    }
    // A field disabled while it had the focus takes no typing.
    if (f && f->kind == ControlKind::EditText && !f->enabled && ch != kTabKey && ch != kEscapeKey &&
        ch != kReturnKey && ch != kEnterKey)
        return true;
    if (f && f->kind == ControlKind::EditText && !(f->multiLine && (ch == kReturnKey)))
        if (ch != kReturnKey && ch != kEnterKey && ch != kEscapeKey)
            return editKey(*f, ch, event.keyCode(), mods);
    if (ch == kReturnKey || ch == kEnterKey) {
        // In a multi-line field Return types a line break, while Enter goes on to the default
        // button.
        if (f && f->kind == ControlKind::EditText && f->multiLine && ch == kReturnKey)
            return editKey(*f, '\r', event.keyCode(), mods);
        // The default button takes Return; without one an edit field ends.
        if (Control* b = defaultButton()) {
            notify(Notice::Pushed, b, {}, mods);
            return true;
        }
        if (f && f->kind == ControlKind::EditText) {
            setFocus(nullptr);
            return true;
        }
        return false;
    }
    if (ch == kEscapeKey) {
        // Escape is the cancel button, from an edit field too; it ends only
        // a field that takes Escape itself (an in-place edit) or a field of
        // a set without a cancel button.
        Control* cancel = cancelButton();
        if (f && f->kind == ControlKind::EditText && (f->keepsEscape || !cancel)) {
            setFocus(nullptr);
            return true;
        }
        if (cancel) {
            notify(Notice::Pushed, cancel, {}, mods);
            return true;
        }
        return false;
    }
    if (!f)
        return false;
    switch (f->kind) {
    case ControlKind::List: {
        // With no row chosen the value is -1, and Up as well as Down leads to row 0 of a filled
        // list. On an empty one Down keeps -1, which the test below lets pass without a selection.
        int row = f->value;
        int count = int(f->items.size());
        if (ch == kUpKey)
            row = std::max(0, row - 1);
        else if (ch == kDownKey)
            row = std::min(count - 1, row + 1);
        else if (ch == kPageUpKey)
            row = std::max(0, row - visibleRows(*f));
        else if (ch == kPageDownKey)
            row = std::min(count - 1, row + visibleRows(*f));
        // A row chosen by a key is chosen as by a click: the dialog follows
        // the new selection (the next list of a pair loads its rows).
        if (row != f->value && row >= 0) {
            selectRow(*f, row, false);
            notify(Notice::ListClicked, f, {}, mods);
        }
        // Goes out for each key that gets here, letters included, and after any move of the
        // selection, so that a listener can act on the row now chosen.
        notify(Notice::ListKey, f, {}, mods, ch);
        return true;
    }
    case ControlKind::Slider:
    case ControlKind::ScrollBar: {
        // Hover stands in for "not a scrolling key" here and is never sent from this place.
        Notice part = ch == kUpKey || ch == kLeftKey ? Notice::StepUp
                    : ch == kDownKey || ch == kRightKey ? Notice::StepDown
                    : ch == kPageUpKey ? Notice::PageUp
                    : ch == kPageDownKey ? Notice::PageDown : Notice::Hover;
        if (part == Notice::Hover)
            return false;
        scrollPart(*f, part, {}, mods);
        return true;
    }
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // Space does what a click does, with the same notices.
        if (ch != ' ')
            return false;
        if (f->kind == ControlKind::PushButton) {
            notify(Notice::Pushed, f, {}, mods);
        } else if (f->kind == ControlKind::CheckBox) {
            f->value = !f->value;
            notify(Notice::Toggled, f, {}, mods);
        } else {
            for (auto& other : m_controls)
                if (other.get() != f && other->kind == ControlKind::RadioButton && other->parent == f->parent)
                    other->value = 0;
            f->value = 1;
            notify(Notice::RadioChosen, f, {}, mods);
        }
        return true;
    case ControlKind::DropDown:
        // With the list closed the arrows change the value at once, unlike in the open list where
        // the mark moves and Return decides.
        if (ch == kUpKey || ch == kDownKey) {
            int n = int(f->items.size());
            if (n > 0)
                f->value = std::clamp(f->value + (ch == kUpKey ? -1 : 1), 0, n - 1);
            notify(Notice::DropDownChosen, f, {}, mods);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void ControlSet::replaceSelection(Control& field, const std::string& text)
{
    int size = int(field.title.size());
    int a = std::clamp(std::min(field.selStart, field.selEnd), 0, size);
    int b = std::clamp(std::max(field.selStart, field.selEnd), 0, size);
    std::string insert = text;
    // Pasted text may hold several lines; a single-line field joins them into one.
    if (!field.multiLine)
        std::erase_if(insert, [](char c) { return c == '\r' || c == '\n'; });
    field.title.replace(a, b - a, insert);
    // The caret ends after the new text: replacing 1 to 3 of "abcd" with "xy" gives "axyd" and
    // position 3. An empty text makes this a deletion.
    field.selStart = field.selEnd = a + int(insert.size());
}

bool ControlSet::editKey(Control& field, unsigned char c, unsigned char, uint16_t modifiers)
{
    // Restarts the blink, so that the caret stays visible while the user types or moves it.
    m_caretTicks = ticks();
    int size = int(field.title.size());
    field.selStart = std::clamp(field.selStart, 0, size);
    field.selEnd = std::clamp(field.selEnd, 0, size);
    bool shift = modifiers & kModShift;
    bool hasSelection = field.selStart != field.selEnd;
    // These combinations are used up even when they do nothing, so that a command's letter is not
    // typed into the text.
    if (modifiers & (kModCommand | kModControl)) {
        switch (std::tolower(c)) {
        case 'a':
            selectAll(field);
            return true;
        case 'c':
            if (hasSelection)
                setClipboardText(selectedText(field));
            return true;
        case 'x':
            // Without a selection the clipboard keeps what it had.
            if (!hasSelection)
                return true;
            setClipboardText(selectedText(field));
            replaceSelection(field, {});
            notify(Notice::TextChanged, &field, {}, modifiers);
            return true;
        case 'v': {
            std::string text = clipboard();
            if (text.empty() && !hasSelection)
                return true;
            replaceSelection(field, text);
            notify(Notice::TextChanged, &field, {}, modifiers);
            return true;
        }
        default:
            return true; // no other command key types into a field
        }
    }
    // selEnd moves and selStart is the anchor, which Shift leaves in place. The clamp lets callers
    // ask for a place before the start or past the end.
    auto move = [&](int to) {
        to = std::clamp(to, 0, size);
        if (!shift)
            field.selStart = to;
        field.selEnd = to;
    };
    // Taken before any change to the text, so the lines serve the movements below and would be out
    // of date after replaceSelection.
    const std::vector<EditLine> lines = editLines(field);
    auto lineOf = [&](int pos) { return editLineOf(lines, pos); };
    // The last caret place on a line: before the blank a wrapped line ends
    // with, so that the caret stays on that line.
    auto lastOn = [&](int line) {
        const EditLine& l = lines[size_t(line)];
        // On the wrapped line [0, 3) of "ab cd" this is 2; position 3 would already be shown at
        // the start of the next line.
        return l.hardEnd ? l.end : std::max(l.begin, l.end - 1);
    };
    switch (c) {
    case kLeftKey:
        // Without Shift an arrow first collapses the selection to its own side and goes no
        // further: from 2 to 5, Left gives 2 and Right gives 5.
        if (hasSelection && !shift)
            move(std::min(field.selStart, field.selEnd));
        else
            move(field.selEnd - 1);
        return true;
    case kRightKey:
        if (hasSelection && !shift)
            move(std::max(field.selStart, field.selEnd));
        else
            move(field.selEnd + 1);
        return true;
    case kHomeKey:
        move(field.multiLine ? lines[size_t(lineOf(field.selEnd))].begin : 0);
        return true;
    case kEndKey:
        move(field.multiLine ? lastOn(lineOf(field.selEnd)) : size);
        return true;
    case kUpKey:
    case kDownKey: {
        if (!field.multiLine) {
            move(c == kUpKey ? 0 : size);
            return true;
        }
        int line = lineOf(field.selEnd);
        // Counted in characters, not pixels, and taken anew at each key: after passing through a
        // short line the caret goes on from that line's end.
        int column = field.selEnd - lines[size_t(line)].begin;
        int target = std::clamp(line + (c == kUpKey ? -1 : 1), 0, int(lines.size()) - 1);
        move(std::min(lines[size_t(target)].begin + column, lastOn(target)));
        return true;
    }
    case kBackspaceKey:
    case kForwardDeleteKey:
        // Without a selection one character is selected first, so that a single path does the
        // deleting. At the edge of the text nothing happens and no notice is sent.
        if (!hasSelection) {
            if (c == kBackspaceKey ? field.selEnd == 0 : field.selEnd == size)
                return true;
            if (c == kBackspaceKey)
                field.selStart = field.selEnd - 1;
            else
                field.selEnd = field.selStart + 1;
        }
        replaceSelection(field, {});
        notify(Notice::TextChanged, &field, {}, modifiers);
        return true;
    default:
        // Return gets through because keyDown passes it on for a multi-line field. Refused
        // characters give false, so the caller can use the key elsewhere.
        if (c < 32 && c != '\r')
            return false;
        if (c == kFunctionKeyChar)
            return false;
        replaceSelection(field, std::string(1, char(c)));
        notify(Notice::TextChanged, &field, {}, modifiers);
        return true;
    }
}

// --- Drawing ---

void ControlSet::draw(Port& port) const
{
    // Containers come first, whatever the order of adding, because their filled pages would cover
    // the controls on them. An open list is not drawn here but by drawOpenList.
    for (const auto& c : m_controls)
        if (c->isContainer() && shown(*c))
            drawControl(port, *c);
    for (const auto& c : m_controls)
        if (!c->isContainer() && shown(*c))
            drawControl(port, *c);
}

// Walks the tabs with the same widths and font as the drawing, so clicks land on what is seen. At
// left 10 with widths 60 and 70, tab 1 runs from 74 to 144. A tab past the right edge, or an
// unknown index, gives an empty Rect.
Rect ControlSet::tabRect(const Control& tabs, int index) const
{
    TextOf font(tabs);
    auto port = Port::create(1, 1);
    const std::vector<int> widths = tabWidths(*port, tabs);
    int x = tabs.bounds.left + 4;
    for (int i = 0; i < int(widths.size()) && x < tabs.bounds.right; ++i) {
        if (i == index)
            return {x, tabs.bounds.top, std::min(x + widths[i], tabs.bounds.right),
                    tabs.bounds.top + kTabHeight};
        x += widths[i];
    }
    return {};
}

Rect ControlSet::openListRect() const
{
    if (!m_openDropDown)
        return {};
    const Control& d = *m_openDropDown;
    // Stands for unlimited room when no one has told the set its limits, and is small enough that
    // the sums below cannot overflow.
    constexpr int kFar = 1 << 24;
    const Rect room = m_listRoom ? m_listRoom() : Rect{-kFar, -kFar, kFar, kFar};
    // The rows with 4 pixels above and below; an empty list still gets the height of one row.
    const int wanted = std::max(1, int(d.items.size())) * kListRowHeight + 8;
    const int below = room.bottom - (d.bounds.bottom + 2);
    const int above = d.bounds.top - 2 - room.top;
    // The list opens downwards if it fits there, or if there is at least as much room below as
    // above.
    const bool down = wanted <= below || below >= above;
    // Cut to whole rows, and to no fewer than one; m_openTop then scrolls through the rest.
    const int rows = std::max(1, (std::min(wanted, down ? below : above) - 8) / kListRowHeight);
    const int height = std::min(wanted, rows * kListRowHeight + 8);
    // As wide as the box, or as its longest item with the row's margins,
    // within the room.
    int longest = 0;
    // Measured in the standard font, since drawOpenList draws the items without setting a TextOf
    // for the control.
    for (const std::string& item : d.items)
        longest = std::max(longest, theme::textWidth(item));
    const int width = std::max(d.bounds.width(), std::min(longest + 2 * (4 + 8) + 4, room.width()));
    // Moved left when it would pass the room's right edge; if the list is wider than the room, its
    // left edge takes precedence.
    const int left = std::clamp(d.bounds.left, room.left, std::max(room.left, room.right - width));
    const int top = down ? d.bounds.bottom + 2 : d.bounds.top - 2 - height;
    return Rect::fromSize(left, top, width, height);
}

// Scrolls as little as needed after the mark moved: with 5 rows from the top and the mark on 7,
// the top becomes 3.
void ControlSet::keepMarkShown()
{
    const int rows = std::max(1, (openListRect().height() - 8) / kListRowHeight);
    if (m_openMark < m_openTop)
        m_openTop = m_openMark;
    if (m_openMark >= m_openTop + rows)
        m_openTop = m_openMark - rows + 1;
    m_openTop = std::max(0, m_openTop);
}

void ControlSet::drawOpenList(Port& port, Point topLeft) const
{
    if (!m_openDropDown)
        return;
    const Control& d = *m_openDropDown;
    const Rect list = openListRect();
    // The list keeps its size but is placed at topLeft, so it can be drawn into a port with other
    // coordinates than the window's.
    const Rect menu = list.offset(topLeft.x - list.left, topLeft.y - list.top);
    fill(port, menu, kField, 0);
    frame(port, menu, kBorder, 0);
    const int rows = (menu.height() - 8) / kListRowHeight;
    for (int i = m_openTop; i < int(d.items.size()) && i < m_openTop + rows; ++i) {
        Rect row = Rect::fromSize(menu.left + 4, menu.top + 4 + (i - m_openTop) * kListRowHeight, menu.width() - 8,
                                  kListRowHeight);
        const bool marked = i == m_openMark;
        if (marked)
            fill(port, row, kAccent, 6);
        drawLabel(port, row.inset(8, 0), d.items[size_t(i)], marked ? kField : kText);
    }
}

// Records whether the text was cut this time, and drops the entry once it fits, so clippedTexts
// describes the latest drawing of each control.
void ControlSet::drawControl(Port& port, const Control& c) const
{
    std::string cut;
    drawControlText(port, c, cut);
    if (cut.empty())
        m_clipped.erase(&c);
    else
        m_clipped[&c] = cut;
}

std::vector<std::string> ControlSet::clippedTexts() const
{
    std::vector<std::string> out;
    for (const auto& c : m_controls)
        if (auto at = m_clipped.find(c.get()); at != m_clipped.end() && shown(*c))
            out.push_back("control " + std::to_string(c->id) + ": \"" + at->second + "\"");
    return out;
}

// The drawing of a list reports no cut rows through `cut`, so they are measured here, and all of
// them, including those scrolled out of view.
std::vector<std::string> ControlSet::cutListRows(const Control& list) const
{
    std::vector<std::string> cut;
    if (list.kind != ControlKind::List)
        return cut;
    // The room of a row's text as the drawing gives it.
    const Rect content = listContent(list).inset(1, 1);
    const bool scroll = listHasScrollBar(list, visibleRows(list));
    // The 8 a side is the inset that the drawing gives a row's label; change both together.
    const int room = content.width() - (scroll ? kScrollWidth : 0) - 2 * 8;
    const int number = list.fontNumber >= 0 ? list.fontNumber : kSystemFontNumber;
    const int size = list.fontSize > 0 ? list.fontSize : theme::kTextSize;
    for (const std::string& row : list.items)
        if (fonts().textWidth(number, size, 0, row) > room)
            cut.push_back(row);
    return cut;
}

void ControlSet::drawControlText(Port& port, const Control& c, std::string& cut) const
{
    TextOf font(c);
    Rect b = c.bounds;
    bool focused = m_focus == &c;
    RGB16 text = c.enabled ? kText : kDisabledText;
    port.penNormal();
    switch (c.kind) {
    case ControlKind::StaticText:
        // Text wraps when asked to, or by itself in a control higher than two lines (34 pixels);
        // otherwise it is one line, centred vertically.
        if (c.multiLine || c.bounds.height() > 2 * kEditLineHeight) {
            setupText(port);
            std::vector<std::string> lines =
                wrapStaticText(c.title, b.width(), [&](std::string_view s) { return port.textWidth(s); });
            for (size_t i = 0; i < lines.size(); ++i)
                drawLabel(port, Rect::fromSize(b.left, b.top + int(i) * kEditLineHeight, b.width(), kEditLineHeight),
                          lines[i], text, c.rightAligned ? 1 : -1, false, &cut);
            // Lines below the control are cut off (the font's descent may
            // reach a little past its bottom).
            if (int(lines.size()) * kEditLineHeight > b.height() + kEditLineHeight / 3)
                cut = c.title;
        } else {
            drawLabel(port, b, c.title, text, c.rightAligned ? 1 : -1, false, &cut);
        }
        break;
    case ControlKind::EditText: {
        fill(port, b, kField, 6);
        frame(port, b, focused ? kAccent : kBorder, 6, focused ? 2 : 1);
        setupText(port);
        FontInfo info = port.fontInfo();
        Rect inner = b.inset(kEditInsetX, kEditInsetY);
        Rect oldClip = port.clip();
        port.setClip(inner.intersect(oldClip));
        const std::vector<EditLine> lines = editLines(c);
        int lo = std::min(c.selStart, c.selEnd), hi = std::max(c.selStart, c.selEnd);
        for (size_t line = 0; line < lines.size(); ++line) {
            int begin = lines[line].begin, end = lines[line].end;
            int top = c.multiLine ? inner.top + 1 + int(line) * kEditLineHeight
                                  : inner.top + (inner.height() - kEditLineHeight) / 2;
            if (top > inner.bottom)
                break;
            std::string_view all(c.title);
            // The position is held within the line, so a selection over several lines is painted
            // on each from its own start to its own end.
            auto xAt = [&](int pos) { return inner.left + port.textWidth(all.substr(begin, std::clamp(pos, begin, end) - begin)); };
            // Where the selection goes on past this line, 4 more pixels are filled, which also
            // makes a selected empty line visible.
            if (focused && hi > lo && hi >= begin && lo <= end)
                fill(port, {xAt(lo), top, xAt(hi) + (hi > end ? 4 : 0), top + kEditLineHeight}, kAccentLight);
            setupText(port);
            port.setForeColor(text);
            port.moveTo(inner.left, top + (kEditLineHeight + info.ascent - info.descent) / 2);
            port.drawText(all.substr(begin, end - begin));
            // At a wrap the caret shows at the start of the next line.
            const bool caretHere = c.selEnd >= begin && (c.selEnd < end || (c.selEnd == end && lines[line].hardEnd));
            if (focused && lo == hi && caretHere && caretVisible()) {
                int x = xAt(c.selEnd);
                fill(port, {x, top + 1, x + 1, top + kEditLineHeight - 1}, kText);
            }
            // A single-line field shows its first line and no more, even if its text was set with
            // returns in it.
            if (!c.multiLine)
                break;
        }
        port.setClip(oldClip);
        break;
    }
    case ControlKind::PushButton: {
        // A disabled default button is drawn like any other, as Return does not press it.
        bool primary = c.isDefault && c.enabled;
        // Drawn first and one pixel lower, so that a thin edge of it remains under the button as a
        // shadow.
        fill(port, b.offset(0, 1), kTrack, 8);
        fill(port, b, primary ? kAccent : kButton, 8);
        if (!primary)
            frame(port, b, kBorder, 8);
        // The ring lies 3 pixels outside the bounds; redrawing just the bounds would leave it
        // standing when the focus moves on.
        if (focused)
            frame(port, b.inset(-3, -3), kAccent, 12, 2);
        drawLabel(port, b.inset(4, 0), c.title, primary ? kField : text, 0, primary, &cut);
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        Rect box = Rect::fromSize(b.left, b.top + (b.height() - 16) / 2, 16, 16);
        bool radio = c.kind == ControlKind::RadioButton;
        bool on = c.value != 0;
        if (radio) {
            port.setForeColor(on ? kAccent : kField);
            port.paintOval(box);
            port.setForeColor(on ? kAccent : kBorder);
            port.frameOval(box);
            if (on) {
                port.setForeColor(kField);
                port.paintOval(box.inset(5, 5));
            }
        } else {
            fill(port, box, on ? kAccent : kField, 5);
            if (!on)
                frame(port, box, kBorder, 5);
            else if (c.value == 2)
                fill(port, {box.left + 4, box.top + 7, box.right - 4, box.top + 9}, kField, 0); // mixed: a dash
            else
                drawCheckMark(port, box, kField);
        }
        if (focused) {
            port.setPenSize(2, 2);
            port.setForeColor(kAccentLight);
            if (radio)
                port.frameOval(box.inset(-3, -3));
            else
                port.frameRoundRect(box.inset(-3, -3), 8, 8);
            port.penNormal();
        }
        drawLabel(port, {box.right + 8, b.top, b.right, b.bottom}, c.title, text, -1, false, &cut);
        break;
    }
    case ControlKind::GroupBox: {
        bool titled = !c.title.empty();
        // The frame starts 9 pixels down, half of the title's 18, so that its top line meets the
        // middle of the title. The fill below then breaks the line behind the text.
        Rect frameRect{b.left, b.top + (titled ? 9 : 0), b.right, b.bottom};
        frame(port, frameRect, kBorder, 8);
        if (titled) {
            setupText(port, true);
            int w = port.textWidth(c.title);
            Rect label = Rect::fromSize(b.left + 10, b.top, std::min(w + 10, b.width() - 20), 18);
            fill(port, label, kSurface);
            drawLabel(port, label.inset(5, 0), c.title, text, -1, true, &cut);
        }
        break;
    }
    case ControlKind::Picture:
        if (c.picture)
            port.drawPicture(*c.picture, b);
        else
            frame(port, b, kBorder);
        break;
    case ControlKind::List: {
        fill(port, b, kField, 6);
        frame(port, b, focused ? kAccent : kBorder, 6, focused ? 2 : 1);
        Rect content = listContent(c).inset(1, 1);
        int rows = visibleRows(c);
        bool scroll = listHasScrollBar(c, rows);
        Rect rowArea{content.left, content.top, content.right - (scroll ? kScrollWidth : 0), content.bottom};
        Rect oldClip = port.clip();
        port.setClip(rowArea.intersect(oldClip));
        int count = int(c.items.size());
        // One row more than fits whole, for the part of a row at the bottom; the clip cuts it.
        int last = std::min(count, c.topRow + rows + 1);
        for (int i = c.topRow; i < last; ++i) {
            Rect row = Rect::fromSize(rowArea.left, rowArea.top + (i - c.topRow) * kListRowHeight, rowArea.width(), kListRowHeight);
            // The index is checked because the flags may be fewer than the items until selectRow
            // sizes them again.
            bool on = i < int(c.selected.size()) && c.selected[i];
            if (on)
                fill(port, row.inset(2, 1), focused ? kAccent : kTrack, 4);
            drawLabel(port, row.inset(8, 0), c.items[i], on && focused ? kField : text);
        }
        port.setClip(oldClip);
        if (scroll) {
            Rect track{content.right - kScrollWidth, content.top, content.right, content.bottom};
            // A bar is shown only when count exceeds rows, so count is at least 2 here. For a
            // track of 200, 50 items and 10 rows the thumb is 40 high, and at top row 20 of 40 it
            // starts 80 down.
            int thumbH = std::max(20, int(int64_t(track.height()) * rows / count));
            int most = std::max(1, count - rows);
            int y = track.top + int(int64_t(track.height() - thumbH) * c.topRow / most);
            fill(port, Rect::fromSize(track.left + 3, y + 2, kScrollWidth - 6, thumbH - 4), kBorder, 6);
        }
        break;
    }
    case ControlKind::DropDown: {
        fill(port, b.offset(0, 1), kTrack, 8);
        fill(port, b, kButton, 8);
        frame(port, b, focused ? kAccent : kBorder, 8, focused ? 2 : 1);
        // Without a valid choice the title is shown in place of an item.
        std::string shown = c.value >= 0 && c.value < int(c.items.size()) ? c.items[c.value] : c.title;
        drawLabel(port, dropDownLabelRect(b), shown, text, -1, false, &cut);
        drawChevron(port, {b.right - 14, b.top + b.height() / 2}, text);
        break;
    }
    case ControlKind::TabControl: {
        Rect page{b.left, b.top + kTabHeight, b.right, b.bottom};
        fill(port, page, kField, 8);
        frame(port, page, kBorder, 8);
        const std::vector<int> widths = tabWidths(port, c);
        int x = b.left + 4;
        size_t i = 0;
        // Stops at the same edge as tabRect, so that no tab is drawn that cannot be clicked.
        for (; i < widths.size() && x < b.right; ++i) {
            setupText(port);
            int w = widths[i];
            // A tab past the control's edge ends there, its title cut.
            Rect tab{x, b.top, std::min(x + w, b.right), b.top + kTabHeight};
            bool current = int(i) == c.value;
            drawLabel(port, tab, c.items[i], current ? kAccent : text, 0, current, &cut);
            if (current)
                fill(port, {tab.left + 6, tab.bottom - 3, tab.right - 6, tab.bottom}, kAccent, 2);
            if (current && focused)
                frame(port, tab.inset(2, 2), kAccentLight, 8, 2);
            x += w;
        }
        // Tabs wholly past the edge are cut too.
        if (i < widths.size() && cut.empty())
            cut = c.items[i];
        break;
    }
    case ControlKind::Slider: {
        bool vertical = b.height() > b.width();
        Rect thumb = thumbRect(c);
        Point mid{thumb.left + thumb.width() / 2, thumb.top + thumb.height() / 2};
        Rect track = vertical ? Rect{mid.x - 2, b.top + 4, mid.x + 2, b.bottom - 4} : Rect{b.left + 4, mid.y - 2, b.right - 4, mid.y + 2};
        fill(port, track, kTrack, 4);
        Rect done = vertical ? Rect{track.left, mid.y, track.right, track.bottom} : Rect{track.left, track.top, mid.x, track.bottom};
        fill(port, done, c.enabled ? kAccent : kDisabledText, 4);
        port.setForeColor(kField);
        port.paintOval(thumb);
        port.setPenSize(focused ? 2 : 1, focused ? 2 : 1);
        // The accent also marks a slider that is being dragged.
        port.setForeColor(focused || m_tracking == &c ? kAccent : kBorder);
        port.frameOval(thumb);
        port.penNormal();
        break;
    }
    case ControlKind::ScrollBar: {
        // The track is drawn the whole length, framed, so that the bar reads
        // as one also when it has nothing to scroll; the thumb only when it
        // can move.
        fill(port, b, kSurface);
        const Rect track = b.inset(1, 1);
        // Half the shorter side, doubled again: an even number, so both halves of the rounding are
        // equal.
        const int radius = std::min(track.width(), track.height()) / 2 * 2;
        fill(port, track, kTrack, radius);
        port.setForeColor(kBorder);
        port.frameRoundRect(track, radius, radius);
        port.penNormal();
        if (c.enabled && c.maximum > c.minimum) {
            Rect thumb = thumbRect(c).inset(3, 3);
            fill(port, thumb, m_tracking == &c ? kAccent : kDisabledText, 6);
        }
        break;
    }
    case ControlKind::OwnerDrawn:
        if (c.drawOwner) {
            // The program's drawing is held to the control's bounds, and the clip is put back so
            // the controls after it are not cut by it.
            Rect oldClip = port.clip();
            port.setClip(b.intersect(oldClip));
            c.drawOwner(port, b);
            port.setClip(oldClip);
        }
        break;
    }
    // Whatever pen a case or the program's drawing left behind does not carry over to the next
    // control.
    port.penNormal();
}

} // namespace host
