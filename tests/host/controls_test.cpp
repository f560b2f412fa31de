#include "host/controls.h"
#include "host/theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/clock.h"

namespace host {
namespace {

EventRecord key(unsigned char c, uint16_t modifiers = 0)
{
    EventRecord e;
    e.what = kKeyDown;
    e.message = c;
    e.modifiers = modifiers;
    return e;
}

EventRecord mouse(uint16_t what, uint32_t when = 0, uint16_t modifiers = 0)
{
    EventRecord e;
    e.what = what;
    e.when = when;
    e.modifiers = modifiers;
    return e;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setClock(&clock);
        set.setListener([this](const ControlNotice& n) { notices.push_back(n); });
    }
    void TearDown() override { setClock(nullptr); }

    void type(const std::string& text)
    {
        for (char c : text)
            set.handleEvent(key(static_cast<unsigned char>(c)), {});
    }
    void click(Point p, uint32_t when = 0, uint16_t modifiers = 0)
    {
        set.handleEvent(mouse(kMouseDown, when, modifiers), p);
        set.handleEvent(mouse(kMouseUp, when, modifiers), p);
    }
    std::vector<Notice> kinds() const
    {
        std::vector<Notice> out;
        for (const auto& n : notices)
            out.push_back(n.notice);
        return out;
    }

    ManualClock clock;
    ControlSet set;
    std::vector<ControlNotice> notices;
};

TEST_F(ControlsTest, TabAndShiftTabWalkTheFocusChainSkippingHiddenDisabledAndStaticControls)
{
    Control& a = set.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 100, 24));
    set.add(ControlKind::StaticText, 2, Rect::fromSize(10, 40, 100, 20), "Label");
    Control& b = set.add(ControlKind::CheckBox, 3, Rect::fromSize(10, 70, 100, 20), "Check");
    set.add(ControlKind::PushButton, 4, Rect::fromSize(10, 100, 80, 28), "Hidden").visible = false;
    set.add(ControlKind::PushButton, 5, Rect::fromSize(10, 140, 80, 28), "Off").enabled = false;
    Control& c = set.add(ControlKind::List, 6, Rect::fromSize(10, 180, 100, 80));

    set.handleEvent(key('\t'), {});
    EXPECT_EQ(set.focus(), &a);
    set.handleEvent(key('\t'), {});
    EXPECT_EQ(set.focus(), &b);
    set.handleEvent(key('\t'), {});
    EXPECT_EQ(set.focus(), &c);
    set.handleEvent(key('\t'), {});
    EXPECT_EQ(set.focus(), &a);
    set.handleEvent(key('\t', kModShift), {});
    EXPECT_EQ(set.focus(), &c);
    // The edit field was ended each time it lost the focus.
    ASSERT_EQ(kinds(), (std::vector<Notice>{Notice::EditEnded, Notice::EditEnded}));
    EXPECT_EQ(notices[1].control, &a);
}

// A disabled field (the environment map's centre while it is fixed) takes
// neither the focus, from a click or from the program, nor typing, also
// when it was disabled while it had the focus.
TEST_F(ControlsTest, ADisabledFieldTakesNeitherTheFocusNorTyping)
{
    Control& open = set.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 100, 24), "1");
    Control& fixed = set.add(ControlKind::EditText, 2, Rect::fromSize(10, 40, 100, 24), "0");
    fixed.enabled = false;
    set.setFocus(&open);
    set.setFocus(&fixed);
    EXPECT_EQ(set.focus(), &open) << "the program cannot give it the focus";
    click({20, 50});
    EXPECT_EQ(set.focus(), &open) << "nor a click";
    type("5");
    EXPECT_EQ(fixed.title, "0");

    fixed.enabled = true;
    set.setFocus(&fixed);
    ASSERT_EQ(set.focus(), &fixed);
    fixed.enabled = false;
    type("7");
    EXPECT_EQ(fixed.title, "0") << "disabled while it had the focus";
    set.handleEvent(key('\t'), {});
    EXPECT_EQ(set.focus(), &open) << "Tab still leaves it";
}

TEST_F(ControlsTest, EditingKeysMoveTheCaretSelectAndDelete)
{
    Control& field = set.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 200, 24));
    set.setFocus(&field);
    type("hello");
    EXPECT_EQ(field.title, "hello");
    EXPECT_EQ(notices.size(), 5u); // one text change a key
    set.handleEvent(key(28), {});              // left
    set.handleEvent(key(28, kModShift), {});   // extend left
    EXPECT_EQ(set.selectedText(field), "l");
    set.handleEvent(key(8), {});               // backspace deletes the selection
    EXPECT_EQ(field.title, "helo");
    set.handleEvent(key(1), {});               // home
    set.handleEvent(key(127), {});             // forward delete
    EXPECT_EQ(field.title, "elo");
    set.handleEvent(key(8), {});               // backspace at the start: nothing
    EXPECT_EQ(field.title, "elo");
    set.handleEvent(key(4), {});               // end
    type("!");
    EXPECT_EQ(field.title, "elo!");
    set.handleEvent(key('a', kModCommand), {});
    EXPECT_EQ(set.selectedText(field), "elo!");
    type("x");
    EXPECT_EQ(field.title, "x");
}

TEST_F(ControlsTest, CutCopyAndPasteGoThroughTheClipboard)
{
    std::string board;
    set.setClipboard([&] { return board; }, [&](const std::string& s) { board = s; });
    Control& field = set.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 200, 24));
    set.setFocus(&field);
    type("12.5 mm");
    field.selStart = 0;
    field.selEnd = 4;
    set.handleEvent(key('c', kModCommand), {});
    EXPECT_EQ(board, "12.5");
    EXPECT_EQ(field.title, "12.5 mm");
    set.handleEvent(key('x', kModControl), {});
    EXPECT_EQ(field.title, " mm");
    set.handleEvent(key(4), {});
    set.handleEvent(key('v', kModCommand), {});
    EXPECT_EQ(field.title, " mm12.5");
    // A single-line field drops line breaks of pasted text.
    board = "a\rb\nc";
    set.handleEvent(key('v', kModCommand), {});
    EXPECT_EQ(field.title, " mm12.5abc");
}

TEST_F(ControlsTest, MultiLineFieldsTakeReturnAndMoveBetweenLines)
{
    Control& field = set.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 200, 80));
    field.multiLine = true;
    Control& ok = set.add(ControlKind::PushButton, 2, Rect::fromSize(10, 100, 80, 28), "OK");
    ok.isDefault = true;
    set.setFocus(&field);
    type("abc\rde");
    EXPECT_EQ(field.title, "abc\rde");
    set.handleEvent(key(30), {}); // up: same column on the line above
    EXPECT_EQ(field.selEnd, 2);
    for (const auto& n : notices)
        EXPECT_NE(n.notice, Notice::Pushed);
}

TEST_F(ControlsTest, AWordWrappingFieldMovesOverTheLinesItWrapsAndAReturnsOnlyFieldDoesNot)
{
    // Far wider than the field: it wraps at blanks into several lines.
    const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
    for (bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "wraps words" : "returns only");
        ControlSet fields;
        Control& field = fields.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 120, 80), text);
        field.multiLine = true;
        field.wrapsWords = wraps;
        fields.setFocus(&field);
        field.selStart = field.selEnd = 0;
        fields.handleEvent(key(4), {}); // End: the end of the line the caret is on
        const int firstEnd = field.selEnd;
        if (!wraps) {
            EXPECT_EQ(firstEnd, int(text.size())) << "one line up to the text's end";
            continue;
        }
        ASSERT_GT(firstEnd, 0);
        ASSERT_LT(firstEnd, int(text.size())) << "the first shown line ends before the text does";
        EXPECT_EQ(text[size_t(firstEnd)], ' ') << "a wrapped line ends at a blank";
        field.selStart = field.selEnd = 0;
        fields.handleEvent(key(31), {}); // down: the same column on the next shown line
        EXPECT_EQ(field.selEnd, firstEnd + 1);
        fields.handleEvent(key(1), {}); // Home: that line's start
        EXPECT_EQ(field.selEnd, firstEnd + 1);
        EXPECT_NE(text[size_t(field.selEnd)], ' ') << "the next line starts with the next word";
    }
}

TEST_F(ControlsTest, ReturnPushesTheDefaultButtonAndEscapeCancelsFromAFieldToo)
{
    Control& field = set.add(ControlKind::EditText, 1, Rect::fromSize(10, 10, 200, 24));
    Control& ok = set.add(ControlKind::PushButton, 2, Rect::fromSize(10, 100, 80, 28), "OK");
    Control& cancel = set.add(ControlKind::PushButton, 3, Rect::fromSize(100, 100, 80, 28), "Cancel");
    ok.isDefault = true;
    cancel.isCancel = true;
    set.setFocus(&field);
    set.handleEvent(key(13), {});
    ASSERT_EQ(kinds(), std::vector<Notice>{Notice::Pushed});
    EXPECT_EQ(notices[0].control, &ok);
    set.handleEvent(key(3), {}); // Enter too
    EXPECT_EQ(notices.back().control, &ok);
    notices.clear();
    set.handleEvent(key(27), {}); // typing in the field, Escape cancels the dialog
    ASSERT_EQ(kinds(), std::vector<Notice>{Notice::Pushed});
    EXPECT_EQ(notices.back().control, &cancel);
    set.setFocus(nullptr);
    set.handleEvent(key(27), {});
    EXPECT_EQ(notices.back().notice, Notice::Pushed);
    EXPECT_EQ(notices.back().control, &cancel);
    // An in-place edit ends on Escape and keeps the dialog.
    field.keepsEscape = true;
    set.setFocus(&field);
    notices.clear();
    set.handleEvent(key(27), {});
    EXPECT_EQ(kinds(), std::vector<Notice>{Notice::EditEnded});
    EXPECT_EQ(set.focus(), nullptr);
    // Without a cancel button Escape ends the field, and then does nothing.
    field.keepsEscape = false;
    cancel.isCancel = false;
    set.setFocus(&field);
    notices.clear();
    set.handleEvent(key(27), {});
    EXPECT_EQ(kinds(), std::vector<Notice>{Notice::EditEnded});
    EXPECT_FALSE(set.handleEvent(key(27), {}));
    cancel.isCancel = true;
    // Without a default button Return ends the field.
    ok.isDefault = false;
    set.setFocus(&field);
    notices.clear();
    set.handleEvent(key(13), {});
    EXPECT_EQ(kinds(), std::vector<Notice>{Notice::EditEnded});
}

TEST_F(ControlsTest, ChoosingARadioButtonClearsOnlyItsSiblings)
{
    Control& group = set.add(ControlKind::GroupBox, 1, Rect::fromSize(0, 0, 200, 100), "Units");
    Control& mm = set.add(ControlKind::RadioButton, 2, Rect::fromSize(10, 20, 150, 20), "Millimetres");
    Control& in = set.add(ControlKind::RadioButton, 3, Rect::fromSize(10, 50, 150, 20), "Inches");
    Control& other = set.add(ControlKind::RadioButton, 4, Rect::fromSize(10, 150, 150, 20), "Elsewhere");
    mm.parent = in.parent = &group;
    mm.value = 1;
    other.value = 1;
    click({20, 58});
    EXPECT_EQ(mm.value, 0);
    EXPECT_EQ(in.value, 1);
    EXPECT_EQ(other.value, 1);
    ASSERT_EQ(kinds(), std::vector<Notice>{Notice::RadioChosen});
    EXPECT_EQ(notices[0].control, &in);
}

TEST_F(ControlsTest, HitTestingFindsControlsInsideContainersAndOnlyOnTheCurrentTab)
{
    Control& tabs = set.add(ControlKind::TabControl, 1, Rect::fromSize(0, 0, 300, 200));
    tabs.items = {"General", "Advanced"};
    Control& group = set.add(ControlKind::GroupBox, 2, Rect::fromSize(10, 40, 280, 150));
    group.parent = &tabs;
    group.tabPage = 0;
    Control& check = set.add(ControlKind::CheckBox, 3, Rect::fromSize(20, 60, 120, 20), "Snap");
    check.parent = &group;
    Control& second = set.add(ControlKind::CheckBox, 4, Rect::fromSize(20, 60, 120, 20), "Grid");
    second.parent = &tabs;
    second.tabPage = 1;

    EXPECT_EQ(set.hitTest({30, 70}), &check);
    EXPECT_EQ(set.hitTest({200, 150}), &group);
    EXPECT_EQ(set.hitTest({200, 195}), &tabs);
    EXPECT_EQ(set.hitTest({400, 10}), nullptr);
    click({120, 10}); // the second tab's title
    EXPECT_EQ(tabs.value, 1);
    EXPECT_EQ(kinds().back(), Notice::TabChosen);
    EXPECT_EQ(set.hitTest({30, 70}), &second);
    EXPECT_FALSE(set.shown(check));
}

TEST_F(ControlsTest, ListsSelectOneOrManyRowsAndReportDoubleClicks)
{
    Control& list = set.add(ControlKind::List, 1, Rect::fromSize(0, 0, 200, 102));
    std::vector<std::string> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back("Row " + std::to_string(i));
    set.setRows(list, rows);
    EXPECT_EQ(set.visibleRows(list), 5);

    click({20, 25}, 100);
    EXPECT_EQ(list.value, 1);
    click({20, 45}, 200);
    EXPECT_EQ(list.value, 2);
    EXPECT_FALSE(list.selected[1]);
    click({20, 45}, 210);
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::ListClicked, Notice::ListClicked, Notice::ListDoubleClicked}));

    list.multipleSelection = true;
    click({20, 65}, 400, kModCommand);
    EXPECT_TRUE(list.selected[2]);
    EXPECT_TRUE(list.selected[3]);
    // Arrow keys move the current row and scroll it into view; each row
    // they choose is told as a click on it is, then the key.
    notices.clear();
    for (int i = 0; i < 10; ++i)
        set.handleEvent(key(31), {});
    EXPECT_EQ(list.value, 13);
    EXPECT_EQ(list.topRow, 9);
    ASSERT_EQ(notices.size(), 20u);
    for (size_t i = 0; i < notices.size(); i += 2) {
        EXPECT_EQ(notices[i].notice, Notice::ListClicked) << i;
        EXPECT_EQ(notices[i + 1].notice, Notice::ListKey) << i;
    }
    // At the last row a further arrow chooses nothing: only the key is told.
    list.value = int(list.items.size()) - 1;
    notices.clear();
    set.handleEvent(key(31), {});
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::ListKey}));
}

TEST_F(ControlsTest, SliderThumbTracksLiveAndTheTrackPagesAndArrowsStep)
{
    Control& slider = set.add(ControlKind::Slider, 1, Rect::fromSize(0, 0, 216, 20));
    slider.maximum = 100;
    slider.pageSize = 10;
    slider.value = 0;
    Rect thumb = set.thumbRect(slider);
    Point grab{thumb.left + 8, 10};
    set.handleEvent(mouse(kMouseDown), grab);
    set.handleEvent(mouse(kNullEvent), {grab.x + 100, 10});
    EXPECT_EQ(slider.value, 50);
    set.handleEvent(mouse(kNullEvent), {grab.x + 100, 10}); // no move: no notice
    set.handleEvent(mouse(kMouseUp), {grab.x + 500, 10});
    EXPECT_EQ(slider.value, 100);
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::ThumbTracking, Notice::ThumbReleased}));
    notices.clear();
    click({2, 10});
    EXPECT_EQ(slider.value, 90);
    set.handleEvent(key(30), {});
    EXPECT_EQ(slider.value, 89);
    set.handleEvent(key(31), {});
    EXPECT_EQ(slider.value, 90);
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::PageUp, Notice::StepUp, Notice::StepDown}));
    // A button released outside the window ends the tracking at the next null event.
    notices.clear();
    thumb = set.thumbRect(slider);
    set.handleEvent(mouse(kMouseDown), {thumb.left + 8, 10});
    set.handleEvent(mouse(kNullEvent, 0, kModButtonUp), {thumb.left - 92, 10});
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::ThumbTracking, Notice::ThumbReleased}));
    set.handleEvent(mouse(kNullEvent, 0, kModButtonUp), {5, 10});
    EXPECT_EQ(kinds().back(), Notice::Hover);
}

TEST_F(ControlsTest, NullEventsOverAControlGiveHoverNoticesAndBlinkTheCaret)
{
    Control& field = set.add(ControlKind::EditText, 1, Rect::fromSize(0, 0, 100, 24));
    set.setFocus(&field);
    EXPECT_TRUE(set.caretVisible());
    clock.advanceTicks(33);
    EXPECT_FALSE(set.caretVisible());
    EXPECT_TRUE(set.handleEvent(mouse(kNullEvent), {5, 5}));
    EXPECT_FALSE(set.handleEvent(mouse(kNullEvent), {500, 5}));
    ASSERT_EQ(kinds(), std::vector<Notice>{Notice::Hover});
    type("a"); // typing shows the caret again
    EXPECT_TRUE(set.caretVisible());
}

TEST_F(ControlsTest, AnIdleProgramWakesForTheNextBlinkOfAShownCaretOnly)
{
    EXPECT_EQ(ControlSet::ticksToNextBlink(), UINT32_MAX) << "no caret anywhere";
    Control& field = set.add(ControlKind::EditText, 1, Rect::fromSize(0, 0, 100, 24));
    set.setFocus(&field);
    EXPECT_EQ(ControlSet::ticksToNextBlink(), 32u);
    clock.advanceTicks(20);
    EXPECT_EQ(ControlSet::ticksToNextBlink(), 12u);
    clock.advanceTicks(12);
    EXPECT_FALSE(set.caretVisible());
    EXPECT_EQ(ControlSet::ticksToNextBlink(), 32u) << "the hidden phase ends too";
    set.setText(field, "abc");
    set.selectAll(field);
    EXPECT_EQ(ControlSet::ticksToNextBlink(), UINT32_MAX) << "a selection does not blink";
    set.setFocus(nullptr);
    EXPECT_EQ(ControlSet::ticksToNextBlink(), UINT32_MAX);
}

TEST_F(ControlsTest, DropDownOpensAndChoosesAnItem)
{
    Control& d = set.add(ControlKind::DropDown, 1, Rect::fromSize(0, 0, 150, 26));
    d.items = {"Top", "Front", "Right"};
    click({10, 10});
    EXPECT_EQ(set.hitTest({10, 40}), &d);
    click({10, 26 + 6 + kListRowHeight * 2 + 5});
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::Clicked, Notice::DropDownChosen}));
    EXPECT_EQ(set.hitTest({10, 40}), nullptr);
}

// An open drop-down's arrows move a mark within its first and last item
// and choose nothing; Return chooses the marked item and closes the list
// (the default button is not pushed); Escape closes it leaving the choice.
TEST_F(ControlsTest, OpenDropDownsMarkWithTheArrowsChooseWithReturnAndKeepTheChoiceOnEscape)
{
    Control& ok = set.add(ControlKind::PushButton, 2, Rect::fromSize(0, 100, 80, 22));
    ok.isDefault = true;
    Control& d = set.add(ControlKind::DropDown, 1, Rect::fromSize(0, 0, 150, 26));
    d.items = {"Top", "Front", "Right"};
    click({10, 10});
    for (int i = 0; i < 3; ++i) set.handleEvent(key(31), {});  // Down
    EXPECT_EQ(set.openListMark(), 2) << "no further than the last item";
    set.handleEvent(key(30), {});                               // Up
    EXPECT_EQ(set.openListMark(), 1);
    EXPECT_EQ(d.value, 0) << "the arrows choose nothing";
    set.handleEvent(key(13), {});                               // Return
    EXPECT_EQ(kinds(), (std::vector<Notice>{Notice::Clicked, Notice::DropDownChosen}))
        << "Return chooses and closes the list, the default button is not pushed";
    EXPECT_EQ(set.openDropDown(), nullptr) << "closed";
    EXPECT_EQ(d.value, 1);

    click({10, 10});
    EXPECT_EQ(set.openListMark(), 1) << "the list opens on the current item";
    set.handleEvent(key(31), {});
    set.handleEvent(key(27), {});                               // Escape
    EXPECT_EQ(set.openDropDown(), nullptr);
    EXPECT_EQ(d.value, 1) << "Escape keeps the choice";
    EXPECT_EQ(kinds().size(), 3u) << "and tells of none";
}

// An open list lies below its box, or above it when the room below is too
// short and the room above taller; it keeps to the room, showing the rows
// that fit, scrolled by the mark; a click on a row shown chooses it.
TEST_F(ControlsTest, OpenListsKeepToTheirRoomBelowOrAboveTheirBox)
{
    Control& d = set.add(ControlKind::DropDown, 1, Rect::fromSize(20, 100, 150, 26));
    d.items = {"A", "B", "C", "D", "E"};
    const int whole = 5 * kListRowHeight + 8;
    const struct {
        Rect room;
        Rect list;
    } cases[] = {
        {{0, 0, 400, 400}, Rect::fromSize(20, 128, 150, whole)},                   // room below
        {{0, -200, 400, 140}, Rect::fromSize(20, 98 - whole, 150, whole)},         // above
        {{0, 60, 400, 200}, Rect::fromSize(20, 128, 150, 3 * kListRowHeight + 8)}, // cut below (taller)
        {{60, 0, 140, 400}, Rect::fromSize(60, 128, 150, whole)},                  // moved right
    };
    for (const auto& c : cases) {
        Rect room = c.room;
        set.setListRoom([room] { return room; });
        click({30, 110});
        EXPECT_EQ(set.openListRect(), c.list) << c.room.top << " " << c.room.bottom;
        set.handleEvent(key(27), {});
    }
    // An item longer than the box widens the list to show it whole, as far
    // as the room allows.
    {
        d.items.push_back("An item much longer than its box is wide");
        const int longest = host::theme::textWidth(d.items.back());
        set.setListRoom([] { return Rect{0, 0, 1000, 1000}; });
        click({30, 110});
        EXPECT_GE(set.openListRect().width(), longest + 24) << "the longest item whole, with its margins";
        set.handleEvent(key(27), {});
        set.setListRoom([] { return Rect{0, 0, 250, 1000}; });
        click({30, 110});
        EXPECT_EQ(set.openListRect().width(), 250) << "no wider than the room";
        EXPECT_EQ(set.openListRect().left, 0);
        set.handleEvent(key(27), {});
        d.items.pop_back();
    }
    // Three rows of five: the mark scrolls the list, a click chooses the row under it.
    set.setListRoom([] { return Rect{0, 60, 400, 200}; });
    click({30, 110});
    for (int i = 0; i < 4; ++i) set.handleEvent(key(31), {});
    const Rect list = set.openListRect();
    click({30, list.top + 4 + kListRowHeight / 2}); // the first row shown is C
    EXPECT_EQ(d.value, 2);
}

// A drop-down as narrow as a list of symbols shows its one-glyph current
// item whole, where it was laid out and after it was moved; a wide one
// cuts a long item as before.
TEST_F(ControlsTest, NarrowDropDownsShowTheirCurrentItemWholeWhereverTheyAre)
{
    auto port = Port::create(400, 200);
    struct Case {
        int width;
        const char* item;
        bool cut;
    } cases[] = {{43, "W", false}, {48, "MM", false}, {51, "W", false}, {150, "Front", false},
                 {90, "A choice far too long for its list", true}};
    std::vector<std::string> expected;
    int id = 1;
    for (const Case& c : cases) {
        Control& d = set.add(ControlKind::DropDown, id, Rect::fromSize(4, 4 + 20 * id, c.width, 18));
        d.items = {" ", c.item};
        d.value = 1;
        if (c.cut)
            expected.push_back("control " + std::to_string(id) + ": \"" + c.item + "\"");
        ++id;
    }
    set.draw(*port);
    EXPECT_EQ(set.clippedTexts(), expected);
    for (int moved = 1; moved <= 3; ++moved)
        set.find(moved)->bounds = set.find(moved)->bounds.offset(200, 16);
    set.draw(*port);
    EXPECT_EQ(set.clippedTexts(), expected) << "moved, they show the same";
}

TEST_F(ControlsTest, DrawingAListCostsOnlyItsVisibleRowsAndLeavesAFocusRing)
{
    auto port = Port::create(240, 140);
    Control& list = set.add(ControlKind::List, 1, Rect::fromSize(10, 10, 200, 102));
    set.setRows(list, std::vector<std::string>(100000, "Row"));
    set.selectRow(list, 99999, false);
    EXPECT_EQ(list.topRow, 100000 - 5);
    set.setFocus(&list);
    set.draw(*port);
    EXPECT_EQ(port->pixel(10, 50), 0x2563EBu); // the focus ring in the accent colour
}

// A scroll bar draws its track the whole length, framed, whether it can
// scroll or not; the thumb only when it can move, darker than the track.
TEST_F(ControlsTest, AScrollBarDrawsItsTrackAndItsThumbOnlyWhenItCanMove)
{
    for (bool can : {false, true}) {
        SCOPED_TRACE(can);
        auto port = Port::create(240, 40);
        ControlSet bars;
        Control& bar = bars.add(ControlKind::ScrollBar, 1, Rect::fromSize(10, 10, 200, 15));
        bar.minimum = 0;
        bar.maximum = can ? 10 : 0;
        bar.pageSize = 5;
        bar.enabled = can;
        bars.draw(*port);
        const uint32_t surface = 0xF3F3F5u, track = 0xD6D8DDu;
        EXPECT_EQ(port->pixel(150, 17), track) << "the track beyond the thumb";
        EXPECT_NE(port->pixel(150, 11), surface) << "its frame";
        EXPECT_NE(port->pixel(150, 11), track);
        int darker = 0;
        for (int x = 12; x < 208; ++x) {
            const uint32_t p = port->pixel(x, 17);
            darker += (p & 0xFF) < 0xC0;
        }
        EXPECT_EQ(darker > 0, can) << "a thumb only when it can move";
    }
}

// The drawing tells which texts it had to cut: a dialog whose labels do not
// fit their controls is found by drawing it once.
// Four tab titles in a tab control as wide as the object editing dialog's:
// the tabs close up to fit, and the last is chosen by a click near the
// control's right edge; in a control too narrow for the titles the tabs stop
// at its edge and the titles cut there are told.
TEST_F(ControlsTest, TabsCloseUpToFitTheirControlAndStopAtItsEdge)
{
    const struct {
        int width;
        bool cut;
        bool lastAtEdge; // the last tab reaches the control's right edge
    } cases[] = {{600, false, false}, {273, false, true}, {150, true, false}};
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto port = Port::create(700, 200);
        ControlSet tabsOnly;
        Control& tabs = tabsOnly.add(ControlKind::TabControl, id++, Rect::fromSize(0, 0, c.width, 150));
        tabs.items = {"Geometry", "Attributes", "Display", "Material"};
        tabs.value = 3;
        tabsOnly.draw(*port);
        EXPECT_EQ(tabsOnly.clippedTexts().empty(), !c.cut);
        // Nothing of the tab row lies past the control's right edge.
        int strays = 0;
        for (int y = 0; y < kTabRowHeight; ++y)
            for (int x = c.width; x < 700; ++x)
                strays += port->pixel(x, y) != 0xFFFFFFu;
        EXPECT_EQ(strays, 0);
        if (!c.lastAtEdge) continue;
        tabs.value = 0;
        EventRecord down;
        down.what = kMouseDown;
        EXPECT_TRUE(tabsOnly.handleEvent(down, {c.width - 6, 10}));
        EXPECT_EQ(tabs.value, 3) << "the last tab, at the control's right";
    }
}

TEST_F(ControlsTest, DrawingTellsWhichTextsWereCutToFitTheirControls)
{
    auto port = Port::create(400, 300);
    struct Case {
        ControlKind kind;
        Rect bounds;
        const char* title;
        bool cut;
    } cases[] = {
        {ControlKind::PushButton, Rect::fromSize(10, 10, 90, 24), "Cancel", false},
        {ControlKind::PushButton, Rect::fromSize(10, 40, 60, 24), "Save a Copy As", true},
        {ControlKind::CheckBox, Rect::fromSize(10, 70, 200, 20), "Do not show again", false},
        {ControlKind::RadioButton, Rect::fromSize(10, 100, 60, 20), "Frames per second", true},
        {ControlKind::StaticText, Rect::fromSize(10, 130, 40, 18), "Steps", false},
        {ControlKind::StaticText, Rect::fromSize(10, 160, 20, 18), "Steps", true},
        {ControlKind::StaticText, Rect::fromSize(10, 190, 120, 40),
         "A note that wraps over more lines than its box has room for, so its end is lost", true},
        {ControlKind::GroupBox, Rect::fromSize(220, 10, 60, 80), "Compression settings", true},
    };
    std::vector<std::string> expected;
    int id = 1;
    for (const Case& c : cases) {
        set.add(c.kind, id, c.bounds, c.title);
        if (c.cut)
            expected.push_back("control " + std::to_string(id) + ": \"" + c.title + "\"");
        ++id;
    }
    set.draw(*port);
    EXPECT_EQ(set.clippedTexts(), expected);
    // Widened and drawn again, the button's label is whole.
    set.find(2)->bounds = Rect::fromSize(10, 40, 200, 24);
    set.draw(*port);
    EXPECT_EQ(set.clippedTexts().size(), expected.size() - 1);
    set.find(2)->visible = false;
    set.find(4)->visible = false;
    set.draw(*port);
    EXPECT_EQ(set.clippedTexts().size(), expected.size() - 2) << "hidden controls are not counted";
}

TEST(StaticTextWrap, LongLinesBreakAtTheLastBlankThatFitsAndReturnsAlwaysBreak)
{
    // One pixel a character.
    auto measure = [](std::string_view s) { return int(s.size()); };
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 10, {"short"}},
        {"", 10, {""}},
        {"one two three four", 10, {"one two", "three four"}},
        {"one\rtwo three four five", 10, {"one", "two three", "four five"}},
        {"abcdefghijklmnop", 5, {"abcde", "fghij", "klmno", "p"}},
        {"a  b", 2, {"a", "b"}},
        {"x", 0, {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapStaticText(c.text, c.width, measure), c.lines);
    }
}

} // namespace
} // namespace host
