// Dialog controls drawn with our ports: static text, edit fields, push
// buttons, check boxes, radio buttons, group boxes, pictures, lists,
// drop-downs, tab controls, sliders, scroll bars and owner-drawn areas. A
// ControlSet holds the controls of one window (bounds in the window's local
// coordinates), finds the control under a point, keeps the keyboard focus
// and its Tab chain, handles the mouse and the keyboard, and tells its
// listener of every user action with one notice.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/geometry.h"
#include "host/port.h"

namespace host {

class Picture;

// The height of one line of a multi-line static text.
constexpr int kStaticTextLineHeight = 17;
// The lines a multi-line static text shows in a width: it breaks at returns
// and line feeds and wraps a line too wide at its last blank (inside a word
// only when the word alone is too wide). `measure` gives a text's width.
std::vector<std::string> wrapStaticText(const std::string& text, int width,
                                        const std::function<int(std::string_view)>& measure);
// The same measured in the interface font.
std::vector<std::string> wrapStaticText(const std::string& text, int width);

struct Control;
// Whether a one-line text shows whole inside an edit field, in its font.
bool editTextFits(const Control& field, std::string_view text);

enum class ControlKind {
    StaticText, EditText, PushButton, CheckBox, RadioButton, GroupBox, Picture,
    List, DropDown, TabControl, Slider, ScrollBar, OwnerDrawn,
};

// What a user action did; each one yields exactly one notice.
enum class Notice {
    Hover,          // the mouse rests over a control (null event)
    Clicked,        // a click on a control without an action of its own
    Pushed,         // a push button (mouse, space, or the default by Return)
    Toggled,        // a check box changed
    RadioChosen,    // a radio button was chosen (its siblings were cleared)
    TextChanged,    // an edit field's text changed
    EditClicked,    // an edit field was clicked
    EditEnded,      // an edit field lost the focus or was ended by a key
    ListClicked,    // a list row was clicked once, or a key chose another row
    ListDoubleClicked,
    ListKey,        // a key while a list has the focus (after ListClicked when it chose a row)
    OwnerKey,       // a key while an area the program draws has the focus
    DropDownChosen, // a drop-down item was chosen
    TabChosen,      // a tab was clicked
    ThumbTracking,  // the thumb moves (live)
    ThumbReleased,  // the thumb was let go: the final value
    StepUp,         // one step to a smaller value
    StepDown,       // one step to a larger value
    PageUp,
    PageDown,
};

struct Control;

struct ControlNotice {
    Notice notice = Notice::Clicked;
    Control* control = nullptr;
    Point where;            // local coordinates
    uint16_t modifiers = 0; // of the event
    unsigned char character = 0; // ListKey, OwnerKey
};

struct Control {
    ControlKind kind = ControlKind::StaticText;
    int id = 0;
    Rect bounds;
    bool visible = true;
    bool enabled = true;
    int value = 0;   // check state, chosen item, tab, slider position, list current row (-1 none)
    int minimum = 0;
    int maximum = 0;
    int pageSize = 10; // sliders and scroll bars
    int stepSize = 1;  // sliders and scroll bars: one arrow step
    std::string title; // Mac Roman; the text of static text and edit fields
    void* owner = nullptr;  // the program's object behind the control
    Control* parent = nullptr; // group box or tab control holding it
    int tabPage = -1;          // with a tab control parent: the tab it shows on
    bool isDefault = false;    // push button chosen by Return
    bool isCancel = false;     // push button chosen by Escape
    bool keepsEscape = false;  // edit field that Escape ends itself (an in-place edit)
    bool multiLine = false;    // edit fields
    // Multi-line edit fields: a line too wide for the field also breaks at
    // its last blank that fits (inside a word longer than the field),
    // besides breaking at returns.
    bool wrapsWords = false;
    bool rightAligned = false; // static text
    bool multipleSelection = false; // lists
    int fontNumber = -1; // the text font, -1 for the standard one
    int fontSize = 0;    // the text size in points, 0 for the standard one
    std::vector<std::string> items; // list rows, drop-down items, tab titles
    std::vector<uint8_t> selected;  // list rows chosen (one byte a row)
    int topRow = 0;                 // first list row shown
    int selStart = 0, selEnd = 0;   // edit fields: the selection (caret when equal)
    std::shared_ptr<Picture> picture;
    std::function<void(Port&, Rect)> drawOwner; // owner-drawn areas

    bool isContainer() const { return kind == ControlKind::GroupBox || kind == ControlKind::TabControl; }
    bool takesFocus() const;
};

constexpr int kListRowHeight = 20;
constexpr int kMaxTabs = 30;
// The height of a tab control's row of tab titles; its page lies below.
constexpr int kTabRowHeight = 26;

class ControlSet {
public:
    ControlSet();
    ~ControlSet();
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;

    // A new control (owned by the set, in Tab order); a tab control keeps at
    // most kMaxTabs tabs.
    Control& add(ControlKind kind, int id, Rect bounds, std::string title = {});
    void remove(Control* control);
    Control* find(int id) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }

    // Whether the control is shown: visible, and so are its containers, and
    // it lies on the current tab of its tab control.
    bool shown(const Control& control) const;
    // The control under a local point: the top-most shown control that is no
    // container, else the innermost container, else null.
    Control* hitTest(Point local) const;

    Control* focus() const { return m_focus; }
    // The drop-down whose item list is open (its next click chooses), or null.
    Control* openDropDown() const { return m_openDropDown; }
    // Where the open item list lies (local; empty when none is open): below
    // its box, or above it when the room below is too short for it and the
    // room above is taller, as many rows as fit, kept inside the room.
    Rect openListRect() const;
    // The item the arrows have marked in the open list (Return chooses it).
    int openListMark() const { return m_openMark; }
    // The first item the open list shows.
    int openListTop() const { return m_openTop; }
    // The room an open list must stay in (local coordinates: the screen);
    // without it a list lies below its box whatever its length.
    void setListRoom(std::function<Rect()> room) { m_listRoom = std::move(room); }
    // Closes the open list choosing nothing.
    void closeOpenList() { m_openDropDown = nullptr; }
    // Moves the focus (null clears it); an edit field that loses it is
    // ended with EditEnded.
    void setFocus(Control* control);
    // The next (or previous) shown, enabled control that takes the focus, wrapping.
    Control* nextInChain(Control* from, bool backwards) const;
    Control* defaultButton() const;
    Control* cancelButton() const;

    // Edit fields.
    void setText(Control& field, std::string text); // selects nothing, caret at the end
    void selectAll(Control& field);
    std::string selectedText(const Control& field) const;

    // Lists.
    void setRows(Control& list, std::vector<std::string> rows);
    int visibleRows(const Control& list) const;
    void scrollTo(Control& list, int topRow);
    void selectRow(Control& list, int row, bool extend);

    // Tab controls: where the title of a tab stands (local), as drawn and
    // clicked; empty for no such tab or one wholly past the control's edge.
    Rect tabRect(const Control& tabs, int index) const;

    // Sliders and scroll bars.
    void setValue(Control& control, int value); // limited to minimum..maximum
    Rect thumbRect(const Control& control) const;

    // Handles one event at its local point; true when a control took it.
    // Null events give hover notices, blink the caret and track a held
    // thumb; mouse-up ends tracking.
    bool handleEvent(const EventRecord& event, Point local);
    // Draws every shown control (the caret in its blink phase at the time given).
    void draw(Port& port) const;
    // Draws one control only.
    void drawControl(Port& port, const Control& control) const;
    // Draws the item list of the open drop-down, if any, with the list's
    // top left at `topLeft` of the port (a window of its own above the rest).
    void drawOpenList(Port& port, Point topLeft) const;
    // The texts that the last drawing of the shown controls had to cut to
    // fit (titles, labels, tabs, a drop-down's chosen item; list rows and
    // edit fields scroll and are not counted), each as "control ID: "TEXT"".
    std::vector<std::string> clippedTexts() const;
    // The rows of a list too wide for the list's row (its margins and
    // scroll bar taken off), which its drawing cuts, scrolled to or not.
    std::vector<std::string> cutListRows(const Control& list) const;
    // Whether the caret shows now (blinks every 32 ticks after a change).
    bool caretVisible() const;
    // The ticks until the next caret of any set changes phase (a focused
    // edit field without a selection blinks): an idle program waits no
    // longer than that. UINT32_MAX when no caret blinks.
    static uint32_t ticksToNextBlink();

    void setListener(std::function<void(const ControlNotice&)> listener) { m_listener = std::move(listener); }
    // The clipboard; without these the set keeps its own text.
    void setClipboard(std::function<std::string()> get, std::function<void(const std::string&)> set);
    // Moves a slider or scroll bar by an arrow or page part instead of the
    // set, which then sends no notice of its own for it.
    void setScrollHandler(std::function<void(Control&, Notice)> handler) { m_scrollHandler = std::move(handler); }
    // Two clicks on a control within this many ticks are a double click.
    void setDoubleClickTicks(uint32_t ticks) { m_doubleClickTicks = ticks; }
    // The background of the dialog.
    static RGB16 backgroundColour();

private:
    void notify(Notice notice, Control* control, Point where, uint16_t modifiers, unsigned char character = 0);
    bool mouseDown(const EventRecord& event, Point local);
    bool keyDown(const EventRecord& event);
    bool editKey(Control& field, unsigned char c, unsigned char code, uint16_t modifiers);
    void replaceSelection(Control& field, const std::string& text);
    int caretAt(const Control& field, Point local) const;
    void trackThumb(Control& control, Point local);
    // Moves by a part and tells of it (or leaves both to the scroll handler).
    void scrollPart(Control& control, Notice part, Point where, uint16_t modifiers);
    // Scrolls the open list so that its marked item shows.
    void keepMarkShown();
    std::string clipboard() const;
    void setClipboardText(const std::string& text);
    void drawControlText(Port& port, const Control& control, std::string& cut) const;

    std::vector<std::unique_ptr<Control>> m_controls;
    Control* m_focus = nullptr;
    Control* m_tracking = nullptr;
    int m_trackOffset = 0;
    Control* m_openDropDown = nullptr;
    int m_openMark = 0; // the marked item of the open list
    int m_openTop = 0;  // its first row shown
    std::function<Rect()> m_listRoom;
    uint32_t m_caretTicks = 0;
    uint32_t m_lastClickTicks = 0;
    Control* m_lastClickControl = nullptr;
    uint32_t m_doubleClickTicks = 30;
    int m_lastClickRow = -1;
    std::function<void(const ControlNotice&)> m_listener;
    std::function<void(Control&, Notice)> m_scrollHandler;
    std::function<std::string()> m_getClipboard;
    std::function<void(const std::string&)> m_setClipboard;
    std::string m_ownClipboard;
    // What the last drawing of a control cut to fit.
    mutable std::map<const Control*, std::string> m_clipped;
};

} // namespace host
