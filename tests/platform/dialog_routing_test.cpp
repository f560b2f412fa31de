/*
 * Feeds made-up mouse, key, null and update events to the dialog routing and checks what the
 * framework is told, together with the control values, focus and windows that result. The fixture
 * shows one dialog with framework data and puts record in the dispatch hook, which appends the
 * events to g_sent. A test sends input through the helpers, the pump or a routing function, looks
 * at single fields of g_sent, and then calls expectSent, which compares groups and reasons in
 * order and empties the list. Checks of single fields therefore come before expectSent. The hooks
 * and the g_ variables are shared by the tests, so SetUp and TearDown put back those that would
 * carry over.
 */
#include "platform/dialog_routing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/tooltips.h"
#include "platform_fixture.h"

namespace {

// The events in the order of their dispatch, hovers left out unless g_keepHovers is set. Later
// checks count from its last clearing.
std::vector<DialogEvent> g_sent;
// Stands for the framework's dialog object. Its address is what counts; the value is not read.
int g_frameworkDialog = 0;

// Every event but a key or an update also asks the dialog about the point
// under the mouse (hover); the tests of other events leave those out.
bool g_keepHovers = false;

void record(void*, const DialogEvent& e)
{
    // Hover queries come in group 0 for a dialog that is not modal and in group 1 for the top
    // modal one, so both are dropped here.
    if (e.reason == kHoverReason && (e.group == 0 || e.group == 1) && !g_keepHovers)
        return;
    g_sent.push_back(e);
}

// The part of a DialogEvent that expectSent compares. Control, value, flags and the rest have to
// be checked on g_sent itself.
struct Sent {
    int group;
    int reason;
};

class DialogRoutingTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        g_sent.clear();
        g_keepHovers = false;
        // The hook is in place before the dialog exists, so nothing the dialog sends while it is
        // set up reaches a hook left by something else.
        DLG_FrameworkHooks().dispatch = record;
        SYS_InitInterface();
        dialog = SYS_CreateDialog(0, "Options", {100, 100, 500, 400}, kDialogPlainFrame);
        ASSERT_NE(dialog, 0u);
        // Typed keys are reported to the framework only for a dialog that has this data. Without
        // it the fields can still be edited, but g_sent stays empty.
        SYS_SetDialogData(dialog, &g_frameworkDialog);
        SYS_Show(dialog, 1);
    }
    void TearDown() override
    {
        // Some tests push the fixture's dialog as modal and leave it there. The stack is emptied
        // before the dialog goes, so the next test starts at depth 0.
        while (SYS_ModalDepth() > 0)
            SYS_PopModalDialog(SYS_TopModalDialog());
        SYS_DestroyDialog(dialog);
        // Puts back default hooks, dropping a findControl or controlFlags set by a test along with
        // record.
        DLG_FrameworkHooks() = DialogFrameworkHooks{};
        PlatformTest::TearDown();
    }

    WindowRef window() const { return SYS_ControlRecord(dialog)->window; }
    // A local point of the dialog as a screen point.
    host::Point at(int x, int y) const { return window()->localToGlobal({x, y}); }
    // Routes one event straight to the fixture's dialog, past the pump. The point is local to the
    // dialog and may lie outside its content, as y = -8 does for the title bar. The result is 1
    // when the dialog took the event and 0 when it is left to others.
    short send(uint16_t what, int x, int y, uint32_t message = 0, uint16_t modifiers = 0)
    {
        host::Point p = at(x, y);
        EventRecord e = event(what, p.x, p.y, message, modifiers);
        return SYS_ProcessDialogEvent(e, window());
    }
    // The mouse point is the dialog's corner, so what a key does here depends on the focus and not
    // on a control under the pointer. Codes below 32 are the control keys, such as 9 for Tab and
    // 13 for Return.
    short key(unsigned char c, uint16_t modifiers = 0) { return send(host::kKeyDown, 0, 0, c, modifiers); }
    // Both halves come at the same clock time. Tests that need time between clicks advance the
    // clock themselves.
    void click(int x, int y, uint16_t modifiers = 0)
    {
        send(host::kMouseDown, x, y, 0, modifiers);
        send(host::kMouseUp, x, y, 0, modifiers);
    }
    void expectSent(std::vector<Sent> expected)
    {
        // On a wrong count ASSERT_EQ leaves this function but not the test that called it, and the
        // list is not cleared. Failures after that in the same test may just follow from the first
        // one.
        ASSERT_EQ(g_sent.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(g_sent[i].group, expected[i].group) << i;
            EXPECT_EQ(g_sent[i].reason, expected[i].reason) << i;
        }
        g_sent.clear();
    }

    unsigned dialog = 0;
};

TEST_F(DialogRoutingTest, TypingTabAndReturnInAnEditFieldSendOneEventEach)
{
    unsigned name = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "", 0);
    unsigned width = SYS_CreateEdit(dialog, 2, {20, 60, 220, 84}, "", 0);
    // The style 0x1 makes this the default button, the one Return pushes from within a field.
    unsigned ok = SYS_CreatePushBtn(dialog, 3, {300, 250, 380, 280}, "OK", 0x1);
    ASSERT_TRUE(name && width && ok);
    ASSERT_EQ(SYS_SetFocus(name, true), 1);
    EXPECT_TRUE(SYS_FocusInDlg());

    EXPECT_EQ(key('7'), 1);
    expectSent({{8, kEditChangedReason}});
    EXPECT_EQ(g_sent.size(), 0u);
    EXPECT_EQ(key(9), 1); // Tab ends the field and moves on
    expectSent({{8, kEditEndedReason}});
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->focus(), SYS_ControlRecord(width)->control);
    // Return pushes OK and sends nothing for the width field, unlike Tab, which ended the name
    // field just before.
    EXPECT_EQ(key(13), 1); // Return goes to the default button
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].control, ok);
    expectSent({{5, kPushReason}});
    // Letting go of the focus and pressing key 3 send two events between them: the end of the
    // width field, then the push of the default button.
    SYS_SetFocus(width, false);
    EXPECT_EQ(key(3), 1); // also without a focus
    expectSent({{8, kEditEndedReason}, {5, kPushReason}});
    char text[16];
    // The result is the length of the text, here 1 for "7".
    EXPECT_EQ(SYS_GetText(name, text, sizeof text), 1);
    EXPECT_STREQ(text, "7");
}

TEST_F(DialogRoutingTest, EditingKeysAndTheClipboardWorkInDialogFields)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "Bracket", 0);
    // With the whole text selected, the copy takes "Bracket" and the move to the end drops the
    // selection. Then 2 gives "Bracket2", backspace "Bracket", s "Brackets" and the paste
    // "BracketsBracket". Copying and moving change no text, so four change events are expected for
    // these six keys.
    SYS_SetFocus(field, true); // selects all
    key('c', host::kModCommand);
    key(4);  // end
    key('2');
    key(8);  // backspace
    key('s');
    key('v', host::kModCommand);
    char text[32];
    SYS_GetText(field, text, sizeof text);
    EXPECT_STREQ(text, "BracketsBracket");
    expectSent({{8, kEditChangedReason}, {8, kEditChangedReason}, {8, kEditChangedReason}, {8, kEditChangedReason}});
}

TEST_F(DialogRoutingTest, ChoosingARadioButtonClearsItsSiblingsAndSendsOneEvent)
{
    SYS_CreateGroup(dialog, 10, {10, 10, 200, 100}, "Units");
    unsigned mm = SYS_CreateRadioBtn(dialog, 11, {20, 30, 180, 50}, "mm");
    unsigned in = SYS_CreateRadioBtn(dialog, 12, {20, 60, 180, 80}, "in");
    // Written straight into the control, so that mm starts out chosen without any event of its
    // own.
    SYS_ControlRecord(mm)->control->value = 1;
    click(30, 70);
    EXPECT_EQ(SYS_ControlRecord(mm)->control->value, 0);
    EXPECT_EQ(SYS_ControlRecord(in)->control->value, 1);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].control, in);
    EXPECT_EQ(g_sent[0].flags, kFlagMouseDown);
    host::Point screenPoint = at(30, 70);
    // The event carries the click in screen coordinates, not in those of the dialog.
    EXPECT_EQ(g_sent[0].where, (qozPoint{short(screenPoint.x), short(screenPoint.y)}));
    // One event for the button that was clicked; the clearing of mm beside it is silent.
    expectSent({{7, kRadioReason}});
}

TEST_F(DialogRoutingTest, CheckBoxesToggleAndAListDoubleClickFollowsTheSingleClick)
{
    unsigned check = SYS_CreateCheckBtn(dialog, 1, {20, 20, 180, 40}, "Snap");
    unsigned list = SYS_CreateList(dialog, 2, {20, 60, 220, 200}, 0);
    SYS_ControlRecord(dialog)->controls->setRows(*SYS_ControlRecord(list)->control, {"One", "Two", "Three"});
    click(30, 30);
    EXPECT_EQ(SYS_ControlRecord(check)->control->value, 1);
    expectSent({{6, kCheckReason}});
    // The point lies 30 pixels below the top of the list, on its second row. The value checked
    // below is 1, so rows count from 0. Both clicks hit the same row without a clock step between
    // them, which makes the second a double click.
    click(40, 90);
    click(40, 90);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].value, 1);
    EXPECT_EQ(g_sent[1].flags & kFlagDoubleClick, kFlagDoubleClick);
    expectSent({{14, kListClickReason}, {14, kListDoubleClickReason}});
    // The down arrow moves the choice from row 1 to row 2. The list reports the new choice first
    // and the key itself after it, in group 0.
    key(31); // a key while the list has the focus: it chooses the next row
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].value, 2);
    EXPECT_EQ(g_sent[1].character, 31);
    expectSent({{14, kListClickReason}, {0, kListKeyReason}});
}

TEST_F(DialogRoutingTest, SliderPartsSendTheirOwnReasons)
{
    unsigned slider = SYS_CreateSlider(dialog, 1, {20, 20, 236, 40}, 0);
    host::Control& c = *SYS_ControlRecord(slider)->control;
    SYS_SetFocus(slider, true);
    // The steps are the slider's own (SYS_GetSliderIncrs): a tenth and a
    // quarter of its range 0..100 until they are set.
    key(31); // down arrow: one step to a larger value
    EXPECT_EQ(c.value, 10);
    key(30);
    EXPECT_EQ(c.value, 0);
    // A quarter of 0 to 100 is 25, so one page from 0 lands there.
    click(200, 30); // the track right of the thumb: a page
    EXPECT_EQ(c.value, 25);
    expectSent({{9, kSliderStepUpReason}, {9, kSliderStepDownReason}, {9, kSliderPageUpReason}});
    host::Rect thumb = SYS_ControlRecord(dialog)->controls->thumbRect(c);
    // Presses 8 pixels into the thumb and drags it 100 pixels to the right before letting go at
    // the same point.
    send(host::kMouseDown, thumb.left + 8, 30);
    host::Point moved = at(thumb.left + 108, 30);
    EventRecord held = event(host::kNullEvent, moved.x, moved.y);
    // A null event with this bit set says the button is up. Clearing it makes the event a move
    // with the button held, which the slider follows as a drag.
    held.modifiers &= ~host::kModButtonUp;
    SYS_ProcessDialogEvent(held, window());
    send(host::kMouseUp, thumb.left + 108, 30);
    ASSERT_EQ(g_sent.size(), 3u);
    EXPECT_EQ(g_sent[2].value, c.value);
    EXPECT_EQ(g_sent[2].mapped, c.value);
    // The held move gives the track event; the release gives track done and then the final one,
    // which carries the value the slider ends with.
    expectSent({{9, kSliderTrackReason}, {9, kSliderTrackDoneReason}, {9, kSliderFinalReason}});
}

TEST_F(DialogRoutingTest, AWheelStepMovesTheScrollBarAtTheRightEdge)
{
    // The bar spans 384 to 400 in a dialog 400 wide, which is the right edge where a wheel turn
    // looks for it.
    unsigned bar = SYS_CreateSlider(dialog, 1, {384, 0, 400, 300}, 0x1);
    host::Control& c = *SYS_ControlRecord(bar)->control;
    c.value = 10;
    // One step is the bar's own step: a tenth of its range until it is set.
    EXPECT_EQ(SYS_CheckDialogScroll(-1, window()), 1);
    EXPECT_EQ(c.value, 20);
    EXPECT_EQ(SYS_CheckDialogScroll(1, window()), 1);
    EXPECT_EQ(c.value, 10);
    expectSent({{9, kSliderStepUpReason}, {9, kSliderStepDownReason}});
    // The step becomes 3 and the page 20, so a turn of -1 takes 10 to 13. A negative direction
    // makes the value larger.
    SYS_SetSliderIncrs(bar, 3, 20);
    EXPECT_EQ(SYS_CheckDialogScroll(-1, window()), 1);
    EXPECT_EQ(c.value, 13);
    // One step of 3 down from 2 would give -1; the value stops at 0 and the event carries that 0.
    c.value = 2;
    EXPECT_EQ(SYS_CheckDialogScroll(1, window()), 1);
    EXPECT_EQ(c.value, 0) << "not below 0";
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1].value, 0);
    expectSent({{9, kSliderStepUpReason}, {9, kSliderStepDownReason}});
}

TEST_F(DialogRoutingTest, AClickOnATabPageNamesTheTabControlAndClearsTheFocus)
{
    unsigned tabs = SYS_CreateTabSet(dialog, 1, {10, 10, 390, 250});
    unsigned field = SYS_CreateEdit(dialog, 2, {20, 50, 200, 74}, "", 0);
    SYS_SetFocus(field, true);
    // Drops whatever taking the focus has sent, so that the count below is of the click alone.
    g_sent.clear();
    click(300, 200);
    // The page clears the focus first, then the click names the tab control.
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].control, field);
    EXPECT_EQ(g_sent[1].control, tabs);
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->focus(), nullptr);
    expectSent({{8, kEditEndedReason}, {0, kClickReason}});
}

TEST_F(DialogRoutingTest, ASlowSecondClickOnAListIsASingleClickAgain)
{
    unsigned list = SYS_CreateList(dialog, 2, {20, 60, 220, 200}, 0);
    SYS_ControlRecord(dialog)->controls->setRows(*SYS_ControlRecord(list)->control, {"One", "Two"});
    click(40, 70);
    // One tick more than half the double-click time is already too slow for a list, so the second
    // click starts afresh.
    clock.advanceTicks(kDoubleClickTicks / 2 + 1);
    click(40, 70);
    expectSent({{14, kListClickReason}, {14, kListClickReason}});
}

TEST_F(DialogRoutingTest, HoverSendsTwoQueriesToANonModalDialogAndOneToTheTopModal)
{
    g_keepHovers = true;
    unsigned text = SYS_CreateText(dialog, 1, {20, 20, 180, 40}, "Depth", 0);
    send(host::kNullEvent, 30, 30);
    ASSERT_EQ(g_sent.size(), 2u);
    // The first query of a pair has the first-hover flag and the second has no flags; the control
    // named is the same text.
    EXPECT_EQ(g_sent[0].flags, kFlagFirstHover);
    EXPECT_EQ(g_sent[1].flags, 0u);
    EXPECT_EQ(g_sent[0].control, text);
    expectSent({{0, kHoverReason}, {0, kHoverReason}});

    // The dialog was not created with kDialogModal, but being on the modal stack is enough to
    // change its hovers to a single one in group 1. TearDown takes it off again.
    SYS_PushModalDialog(dialog);
    send(host::kNullEvent, 30, 30);
    expectSent({{1, kHoverReason}});
}

// A modal dialog up over a modeless one takes the input: a click or a key
// on the modeless dialog's button reaches nothing (it is taken, so that
// the program behind sees none either), one on the modal dialog's button
// is its own; the modeless dialog still draws its updates. With the modal
// dialog gone the modeless one takes its clicks again.
TEST_F(DialogRoutingTest, AModalDialogUpTakesTheInputFromTheModelessDialogUnderIt)
{
    unsigned under = SYS_CreatePushBtn(dialog, 1, {20, 20, 120, 44}, "Apply", 0);
    unsigned modal = SYS_CreateDialog(0, "Question", {300, 300, 600, 450}, kDialogModal | kDialogPlainFrame);
    ASSERT_NE(modal, 0u);
    int modalData = 0;
    SYS_SetDialogData(modal, &modalData);
    SYS_Show(modal, 1);
    unsigned yes = SYS_CreatePushBtn(modal, 1, {20, 20, 120, 44}, "Yes", 0);
    SYS_PushModalDialog(modal);
    g_sent.clear();
    // A result of 1 with nothing in g_sent is the point here: the input is used up, so whoever
    // called the routing does not pass it on.
    EXPECT_EQ(send(host::kMouseDown, 30, 30), 1) << "taken";
    EXPECT_EQ(send(host::kMouseUp, 30, 30), 1);
    EXPECT_EQ(key(13), 1);
    EXPECT_TRUE(g_sent.empty()) << "the modeless dialog took the input of the modal one";
    EXPECT_EQ(send(host::kUpdateEvent, 0, 0), 1);

    WindowRef modalWindow = SYS_ControlRecord(modal)->window;
    const host::Point p = modalWindow->localToGlobal({30, 30});
    // Built by hand, because at and send work on the fixture's dialog and these events belong to
    // the modal one.
    EventRecord down = event(host::kMouseDown, p.x, p.y), up = event(host::kMouseUp, p.x, p.y);
    SYS_ProcessDialogEvent(down, modalWindow);
    SYS_ProcessDialogEvent(up, modalWindow);
    ASSERT_FALSE(g_sent.empty());
    EXPECT_EQ(g_sent.back().control, yes);
    g_sent.clear();

    SYS_PopModalDialog(modal);
    // The modal dialog holds the address of the local modalData, so it has to be destroyed before
    // the test returns.
    SYS_DestroyDialog(modal);
    click(30, 30);
    ASSERT_FALSE(g_sent.empty());
    EXPECT_EQ(g_sent.back().control, under);
}

TEST_F(DialogRoutingTest, TabsCloseBoxAndGrowSendTheirEvents)
{
    unsigned tabs = SYS_CreateTabSet(dialog, 1, {10, 10, 390, 250});
    (void)tabs;
    click(60, 20); // "T2"
    // The pending update drawn after the tab change draws the dialog's own parts too.
    expectSent({{3, kTabClickReason}, {3, kTabChangedReason}, {1, kDrawReason}});

    unsigned grown = SYS_CreateDialog(0, "Sizes", {600, 100, 900, 300}, kDialogPlainFrame | kDialogResizable);
    SYS_SetDialogData(grown, &g_frameworkDialog);
    SYS_Show(grown, 1);
    WindowRef w = SYS_ControlRecord(grown)->window;
    // The dialog is 300 by 200. A point 15 pixels in from both edges is plain background and gives
    // a click; one 5 pixels in, below, is in the grow corner.
    host::Point outside = w->localToGlobal({285, 185}); // beside the corner: no grow
    EventRecord near = event(host::kMouseDown, outside.x, outside.y);
    SYS_ProcessDialogEvent(near, w);
    expectSent({{0, kClickReason}});
    host::Point corner = w->localToGlobal({295, 195});
    EventRecord down = event(host::kMouseDown, corner.x, corner.y);
    EXPECT_EQ(SYS_ProcessDialogEvent(down, w), 1);
    ASSERT_EQ(g_sent.size(), 3u);
    EXPECT_EQ(g_sent[0].value, 10);
    // Growing asks the framework with a proposal first and then reports the size, by which time
    // the window already has its new width.
    EXPECT_EQ(g_sent[1].width, w->contentRect().width());
    // The dialog did not draw its own parts on the size event: they are drawn for it.
    expectSent({{1, kGrowProposalReason}, {1, kSizeReason}, {1, kDrawReason}});
    SYS_DestroyDialog(grown);
}

TEST_F(DialogRoutingTest, FlushingDrainsPendingUpdatesOfDialogsAndProgramWindows)
{
    auto& doc = makeWindow(kDrawingWindowKind, {600, 100, 900, 400});
    WindowRef docWindow = windowOf(doc.id);
    screen.windows().show(docWindow);
    screen.windows().invalidate(docWindow, {0, 0, 50, 50});
    // Two windows now wait to be drawn, the program's own and the dialog's.
    screen.windows().invalidate(window(), {0, 0, 50, 50});
    // With 1 the flush leaves an update waiting, as the next check shows. With 0 it goes on until
    // none is left, and the document has been drawn once in all.
    SYS_FlushDlgEvents(1);
    EventRecord update;
    EXPECT_TRUE(screen.windows().nextUpdate(update));
    SYS_FlushDlgEvents(0);
    EXPECT_FALSE(screen.windows().nextUpdate(update));
    EXPECT_EQ(doc.updates, 1);
}

// A journal opens no update bracket, yet the window it drew is not offered
// again: a pending area kept would redraw the drawing at every fetch and
// ten times in every flush (each progress step of a save).
TEST_F(DialogRoutingTest, FlushingDrawsAPendingDrawingWindowOnceInEveryRenderModeAndWhileAJournalPlays)
{
    // Static, because a lambda without captures can read statics but not ordinary locals. The loop
    // changes them, and the hooks see the new values at once.
    static short renderMode = 0;
    static bool playing = false;
    PLATFORM_Hooks().renderMode = [] { return renderMode; };
    PLATFORM_Hooks().journalPlaying = [] { return playing; };
    auto& doc = makeWindow(kDrawingWindowKind, {600, 100, 900, 400});
    WindowRef docWindow = windowOf(doc.id);
    screen.windows().show(docWindow);
    struct Case {
        short renderMode;
        bool playing;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{12, false}, Case{0, true}, Case{1, true},
                         Case{12, true}}) {
        SCOPED_TRACE(testing::Message() << "render mode " << c.renderMode << (c.playing ? ", journal" : ""));
        renderMode = c.renderMode;
        playing = c.playing;
        // Counted afresh for each case, so 1 means one draw by the first flush and again 1 means
        // none by the second.
        doc.updates = 0;
        screen.windows().invalidate(docWindow, {0, 0, 50, 50});
        SYS_FlushDlgEvents(0);
        EXPECT_EQ(doc.updates, 1);
        EventRecord update;
        EXPECT_FALSE(screen.windows().nextUpdate(update)) << "the drawn window is offered again";
        SYS_FlushDlgEvents(0);
        EXPECT_EQ(doc.updates, 1) << "a second flush drew it again";
    }
    // Both hooks read statics of this test, so they are taken out again when it ends.
    PLATFORM_Hooks().renderMode = nullptr;
    PLATFORM_Hooks().journalPlaying = nullptr;
}

TEST_F(DialogRoutingTest, KeysReachTheDialogThroughTheEventPump)
{
    // Without these hooks the pump would not hand its events to the dialog routing.
    DLG_InstallPumpHooks();
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "", 0);
    SYS_SetFocus(field, true);
    host::Point p = at(30, 30);
    events().flush(); // the activate events of showing the dialog
    pump(event(host::kKeyDown, p.x, p.y, 'x'));
    expectSent({{8, kEditChangedReason}});
    // A key typed with the mouse elsewhere still reaches the focused field.
    EventRecord away = event(host::kKeyDown, 5, 850, 'y');
    EXPECT_EQ(SYS_CheckDLGKeyDown(away), 1);
    expectSent({{8, kEditChangedReason}});
}

// The pump takes the tooltip away when the pointer moves over no window,
// but not when it moves over a dialog (whose controls show and hide their
// own tooltips, also past an event the dialog lets pass, a key without a
// focus) nor at the tooltip window's own update as it shows.
TEST_F(DialogRoutingTest, ThePumpLeavesADialogsTooltipToTheDialog)
{
    DLG_InstallPumpHooks();
    static int removed;
    // A static is initialised once in the process, so a repeated run of this test would otherwise
    // start from the old count.
    removed = 0;
    PLATFORM_Hooks().removeToolTip = [] { ++removed; };
    platform::resetPump();
    events().flush();
    for (int i = 0; i < 5; ++i)
        pumpOnce(); // the dialog's first update
    const host::Point inside = at(150, 150), further = at(160, 150);
    struct Step {
        const char* name;
        std::function<void()> act;
        int removed;
    };
    const Step steps[] = {
        {"a move onto the dialog", [&] { pump(event(host::kNullEvent, inside.x, inside.y)); }, 0},
        {"a key the dialog lets pass, elsewhere on it", [&] { pump(event(host::kKeyDown, further.x, further.y, 'q')); },
         0},
        {"the tooltip window's update",
         [&] {
             SYS_ToolTip(kTipMakeWorld, 0, 0, nullptr);
             // Set again after the tool tip world is made, so that the counting hook is the one in
             // place when the pump runs.
             PLATFORM_Hooks().removeToolTip = [] { ++removed; };
             SYS_ToolTip(kTipLine, static_cast<short>(inside.x), static_cast<short>(inside.y), const_cast<char*>("Tip"));
             // In a lambda this ASSERT leaves the lambda only; the loop below still compares the
             // count for this step.
             ASSERT_TRUE(platform::toolTipUp());
             pumpOnce();
         },
         0},
        {"a move away from every window", [&] { pump(event(host::kNullEvent, 1200, 880)); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Compared as a difference, because the count runs on through the steps: three steps add
        // nothing and the last one adds 1.
        const int before = removed;
        step.act();
        EXPECT_EQ(removed - before, step.removed);
    }
    SYS_ToolTip(kTipDisposeWorld, 0, 0, nullptr);
    PLATFORM_Hooks().removeToolTip = nullptr;
}

// Escape typed with the pointer away from every dialog and no modal dialog
// up: the front modeless dialog with a focus or a Cancel button takes it; a
// dialog with neither (a palette of switches) lets it pass.
TEST_F(DialogRoutingTest, EscapeGoesToTheFrontModelessDialogWithAFocusOrACancelButton)
{
    unsigned cancel = SYS_CreatePushBtn(dialog, 2, {300, 250, 380, 274}, "Cancel", 0);
    // Escape then pushes this button, seen below as one push event with no field involved.
    SYS_SetCancelBtn(cancel, true);
    events().flush();
    // The point (5, 850) lies outside the dialogs of this test, so the choice rests on their order
    // and on what they contain.
    EventRecord escape = event(host::kKeyDown, 5, 850, 27);
    EXPECT_EQ(SYS_CheckDLGKeyDown(escape), 1) << "no focus, but a Cancel button";
    expectSent({{5, kPushReason}});

    // A switches dialog in front, with neither, leaves it to the one behind.
    int switchesData = 0;
    unsigned switches = SYS_CreateDialog(0, "Switches", {600, 100, 700, 200}, kDialogPlainFrame);
    SYS_SetDialogData(switches, &switchesData);
    SYS_Show(switches, 1);
    events().flush();
    EXPECT_EQ(SYS_CheckDLGKeyDown(escape), 1);
    expectSent({{5, kPushReason}});

    // A dialog in front whose field has the focus ends the field instead.
    int fieldData = 0;
    unsigned editing = SYS_CreateDialog(0, "Rename", {600, 300, 800, 400}, kDialogPlainFrame);
    SYS_SetDialogData(editing, &fieldData);
    unsigned field = SYS_CreateEdit(editing, 1, {10, 10, 190, 34}, "Layer", 0);
    SYS_Show(editing, 1);
    SYS_SetFocus(field, true);
    events().flush();
    EXPECT_EQ(SYS_CheckDLGKeyDown(escape), 1);
    expectSent({{8, kEditEndedReason}});
    // Both dialogs hold addresses of locals of this test and have to go before it returns.
    SYS_DestroyDialog(editing);
    SYS_DestroyDialog(switches);
}

TEST_F(DialogRoutingTest, TheModalStackGrowsPastTenDialogs)
{
    std::vector<unsigned> modal;
    for (int i = 0; i < 11; ++i) {
        modal.push_back(SYS_CreateDialog(0, "Modal", {10, 30, 200, 200}, kDialogModal | kDialogPlainFrame));
        // The depth counts pushes, not visible windows: these dialogs are on the stack though none
        // has been shown.
        SYS_PushModalDialog(modal.back());
    }
    EXPECT_EQ(SYS_ModalDepth(), 11u);
    // Destroying a dialog takes it off the stack too, so the one below becomes the top without a
    // pop.
    SYS_DestroyDialog(modal[10]);
    EXPECT_EQ(SYS_TopModalDialog(), modal[9]);
    SYS_PushModalDialog(modal[9]); // already there: no second entry
    EXPECT_EQ(SYS_ModalDepth(), 10u);
    bool outside = true;
    DLG_InstallPumpHooks();
    EXPECT_FALSE(PLATFORM_Hooks().isModalDialog(&outside)); // its window is hidden
    SYS_Show(modal[9], 1);
    DLG_InstallPumpHooks();
    EXPECT_TRUE(PLATFORM_Hooks().isModalDialog(&outside));
    // The flag starts as true, so this shows that the hook wrote to it.
    EXPECT_FALSE(outside);
    for (int i = 9; i >= 0; --i)
        SYS_DestroyDialog(modal[i]);
    EXPECT_EQ(SYS_ModalDepth(), 0u);
}

TEST_F(DialogRoutingTest, ControlRecordsKeepTheirCreationRules)
{
    // The ampersand and the line end are dropped from the title, which reads back as "OK".
    unsigned a = SYS_CreatePushBtn(dialog, 1, {10, 10, 90, 40}, "&OK\n", 0x1);
    // It asks for the default style as well, but the first button keeps it.
    unsigned b = SYS_CreatePushBtn(dialog, 2, {100, 10, 190, 40}, "Other", 0x1);
    // The style 0x4 gives a virtual button: the control set does not show it, yet SYS_IsVisible
    // still answers 1 for it.
    unsigned v = SYS_CreatePushBtn(dialog, 3, {200, 10, 290, 40}, "Drawn", 0x4);
    char text[16];
    SYS_GetText(a, text, sizeof text);
    EXPECT_STREQ(text, "OK");
    EXPECT_EQ(SYS_ControlRecord(dialog)->defaultButton, 1);
    EXPECT_FALSE(SYS_ControlRecord(b)->control->isDefault);
    EXPECT_FALSE(SYS_ControlRecord(v)->control->visible);
    EXPECT_EQ(SYS_IsVisible(v), 1);

    unsigned area = SYS_CreateOwnerDraw(dialog, 4, {10, 50, 60, 80});
    SYS_Move(area, {100, 100}, 0);
    // A move gives a new top left corner and not a distance. After (100, 100) and (120, 130) the
    // corner is (120, 130), with the 50 by 30 size kept.
    SYS_Move(area, {120, 130}, 0);
    qozRect r;
    SYS_GetBounds(area, r, 1);
    EXPECT_EQ(r, (qozRect{120, 130, 170, 160}));

    unsigned edit = SYS_CreateEdit(dialog, 5, {10, 90, 200, 114}, "abcdefghijkl", 0);
    // The size given includes the closing zero. A size of 10 gives 9 of the 12 characters, and a
    // size of 1 gives an empty text and the result 0.
    EXPECT_EQ(SYS_GetText(edit, text, 10), 9);
    EXPECT_STREQ(text, "abcdefghi");
    EXPECT_EQ(SYS_GetText(edit, text, 1), 0);
    EXPECT_EQ(SYS_GetTextLength(edit), 12u);

    qozPoint size{40, 30};
    EXPECT_EQ(SYS_SetSize(area, size), 1);
    SYS_GetBounds(area, r, 1);
    // After SYS_SetSize the right and bottom edges are the last pixels inside: 120 + 40 - 1 and
    // 130 + 30 - 1 are both 159. The edges after the moves above were one size away, 170 and 160.
    EXPECT_EQ(r, (qozRect{120, 130, 159, 159}));
    qozPoint p{10, 20};
    // Handle 0 stands for the screen, so this maps from the dialog to the screen and the next call
    // maps back. From a dialog to itself there is nothing to map, and the result is 0.
    SYS_MapPoint(p, dialog, 0);
    host::Point g = window()->localToGlobal({10, 20});
    EXPECT_EQ(p, (qozPoint{short(g.x), short(g.y)}));
    SYS_MapPoint(p, 0, dialog);
    EXPECT_EQ(p, (qozPoint{10, 20}));
    EXPECT_EQ(SYS_MapPoint(p, dialog, dialog), 0);

    // Centring a dialog larger than the screen beeps and places it at 200.
    unsigned wide = SYS_CreateDialog(0, "Wide", {0, 30, 3000, 300}, kDialogModal);
    SYS_CenterWindow(0, wide);
    EXPECT_EQ(SYS_ControlRecord(wide)->window->contentRect().left, 200);
    SYS_DestroyDialog(wide);

    // With a negative left edge the given place is not used at all: the top of 300 is dropped too
    // and the dialog lands at (70, 70).
    SYS_Move(dialog, {-5, 300}, 0);
    EXPECT_EQ(window()->contentRect().left, 70);
    EXPECT_EQ(window()->contentRect().top, 70);
    // A destroyed dialog's handles find nothing.
    unsigned other = SYS_CreateDialog(0, "Gone", {10, 30, 100, 100}, 0);
    unsigned inside = SYS_CreateText(other, 1, {1, 1, 50, 20}, "x", 0);
    SYS_DestroyDialog(other);
    EXPECT_EQ(SYS_ControlRecord(inside), nullptr);
    EXPECT_EQ(SYS_SetText(inside, "y"), 0);
}

int g_otherFramework = 0;
int g_fieldControl = 0, g_buttonControl = 0;
// Counts the calls of the framework's search. A lookup that leaves it unchanged was answered from
// a cache.
int g_finds = 0;

// Knows two controls of the fixture's dialog, ids 1 and 2, and answers null for another dialog or
// another id.
void* findByTable(void* dialog, unsigned id)
{
    ++g_finds;
    if (dialog != &g_frameworkDialog)
        return nullptr;
    return id == 1 ? static_cast<void*>(&g_fieldControl) : id == 2 ? &g_buttonControl : nullptr;
}

TEST_F(DialogRoutingTest, ControlsAreFoundThroughTheCachesAndTheLastFocusEndsAnEditField)
{
    DLG_FrameworkHooks().findControl = findByTable;
    unsigned field = SYS_CreateEdit(dialog, 1, {10, 10, 200, 34}, "", 0);
    unsigned button = SYS_CreatePushBtn(dialog, 2, {10, 50, 100, 70}, "OK", 0);
    g_finds = 0;
    EXPECT_EQ(FastFindControl(&g_frameworkDialog, 2), &g_buttonControl);
    EXPECT_EQ(FastFindControl(&g_frameworkDialog, 2), &g_buttonControl);
    EXPECT_EQ(g_finds, 1); // the second lookup came from the cache
    EXPECT_EQ(FastFindControl(&g_otherFramework, 2), nullptr);
    EXPECT_EQ(FastFindControl(nullptr, 2), nullptr);

    // The arguments are the framework dialog, the platform handle, the framework control and its
    // id, and they have to belong together, since the lookup below answers from them without a
    // search.
    SetLastFocusControl(&g_frameworkDialog, field, &g_fieldControl, 1);
    g_finds = 0;
    EXPECT_EQ(FastFindControl(&g_frameworkDialog, 1), &g_fieldControl); // the last focus
    EXPECT_EQ(g_finds, 0);
    g_sent.clear();
    SetLastFocusControl(&g_frameworkDialog, field, &g_fieldControl, 1); // already the focus
    EXPECT_TRUE(g_sent.empty());
    // Leaving an edit field for another control reports the end of the field, named by its
    // platform handle. Setting the same focus again, above, reports nothing.
    SetLastFocusControl(&g_frameworkDialog, button, &g_buttonControl, 2);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].reason, kEditEndedReason);
    EXPECT_EQ(g_sent[0].control, field);
    EXPECT_EQ(DLG_LastFocusControl(), &g_buttonControl);
    g_sent.clear();
    SetLastFocusControl(&g_frameworkDialog, 0, nullptr, 0); // a button ends nothing
    EXPECT_TRUE(g_sent.empty());

    // A new control clears the lookup cache.
    FastFindControl(&g_frameworkDialog, 2);
    SYS_CreateText(dialog, 3, {10, 80, 100, 100}, "x", 0);
    g_finds = 0;
    FastFindControl(&g_frameworkDialog, 2);
    EXPECT_EQ(g_finds, 1);
}

uint32_t noticeFlags(void*, unsigned handle)
{
    // The control with id 7 asks to be told when it is drawn; the other one does not.
    return SYS_ControlRecord(handle)->id == 7 ? kControlDrawNotice : 0;
}

TEST_F(DialogRoutingTest, DrawingTellsTheVisibleControlsThatAskedForIt)
{
    DLG_FrameworkHooks().controlFlags = noticeFlags;
    unsigned asked = SYS_CreateText(dialog, 7, {10, 10, 100, 30}, "a", 0);
    SYS_CreateText(dialog, 8, {10, 40, 100, 60}, "b", 0);
    g_sent.clear();
    SYS_DrawDialog(*SYS_ControlRecord(dialog));
    // Drawing sends other events as well, so the notices are picked out instead of comparing the
    // whole list.
    std::vector<unsigned> told;
    for (const DialogEvent& e : g_sent)
        if (e.group == 0 && e.reason == kDrawNoticeReason)
            told.push_back(e.control);
    EXPECT_EQ(told, std::vector<unsigned>{asked});
    SYS_Show(asked, 0);
    g_sent.clear();
    SYS_DrawDialog(*SYS_ControlRecord(dialog));
    for (const DialogEvent& e : g_sent)
        EXPECT_NE(e.reason, kDrawNoticeReason);
}

TEST_F(DialogRoutingTest, AControlClickOnTheTitleBarIsAClickOutsideTheContent)
{
    g_sent.clear();
    // Eight pixels above the content is the title bar. The click names the dialog itself and
    // carries two flags, one for the secondary button, which the Control key stands for, and one
    // for lying outside.
    EXPECT_EQ(send(host::kMouseDown, 50, -8, 0, host::kModControl), 1);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].group, 0);
    EXPECT_EQ(g_sent[0].reason, kClickReason);
    EXPECT_EQ(g_sent[0].object, dialog);
    EXPECT_EQ(g_sent[0].flags, kFlagSecondaryDown | kFlagOutsideContent);
}

int g_byIdControl = 0, g_byRecordControl = 0;
unsigned g_recordSought = 0;

// A framework whose search by id finds another control than the one the
// record belongs to (the framework's own ids are no keys of its table).
void* findByIdWrongly(void*, unsigned) { return &g_byIdControl; }
// Keeps the handle it was asked for, so the test can tell that the record's own handle was passed.
void* findByRecord(void*, unsigned handle)
{
    g_recordSought = handle;
    return &g_byRecordControl;
}

TEST_F(DialogRoutingTest, AControlWithAFrameworkIdIsFoundByItsRecord)
{
    DLG_FrameworkHooks().findControl = findByIdWrongly;
    DLG_FrameworkHooks().findControlOfRecord = findByRecord;
    unsigned named = SYS_CreateEdit(dialog, 4, {20, 20, 220, 44}, "", 0);
    // Ids from kFirstRecordFoundId on are looked up by record and lower ones by id. With both
    // hooks set, the control returned tells which way was taken.
    unsigned generated = SYS_CreateEdit(dialog, kFirstRecordFoundId + 5, {20, 60, 220, 84}, "", 0);
    ControlClass* rec = SYS_ControlRecord(generated);
    EXPECT_EQ(DLG_FrameworkControlOf(*rec), &g_byRecordControl);
    EXPECT_EQ(g_recordSought, generated);
    EXPECT_EQ(DLG_FrameworkControlOf(*SYS_ControlRecord(named)), &g_byIdControl);

    click(30, 70); // the field with the framework's id takes the focus
    EXPECT_EQ(DLG_LastFocusControl(), &g_byRecordControl);
    click(30, 30);
    EXPECT_EQ(DLG_LastFocusControl(), &g_byIdControl);
    // Moving on from the generated field by Tab records it by its record too.
    SYS_SetFocus(generated, true);
    // With two fields the Tab chain goes from the generated one to the named one and, with the
    // second Tab, back again.
    key(9);
    EXPECT_EQ(DLG_LastFocusControl(), &g_byIdControl);
    key(9);
    EXPECT_EQ(DLG_LastFocusControl(), &g_byRecordControl);
}

TEST_F(DialogRoutingTest, HandleMouseDownControlRefusesWhatTakesNoClick)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "", 0);
    unsigned button = SYS_CreatePushBtn(dialog, 2, {20, 60, 120, 90}, "Apply", 0);
    unsigned box = SYS_CreateBox(dialog, 3, {10, 100, 200, 200});
    unsigned tabs = SYS_CreateTabSet(dialog, 4, {210, 100, 390, 290});
    SYS_SetFocus(field, true);
    host::ControlSet& set = *SYS_ControlRecord(dialog)->controls;
    // Calls the handler directly with the same place given twice, local to the dialog and on the
    // screen. The current focus is passed as well, since a click may have to end it.
    auto down = [&](unsigned handle, int x, int y) {
        host::Point local{x, y};
        host::Point p = at(x, y);
        EventRecord e = event(host::kMouseDown, p.x, p.y);
        ControlClass* rec = SYS_ControlRecord(handle);
        return HandleMouseDownControl(rec, &e, rec->control, window(), local, set.focus());
    };
    SYS_Enable(button, 0);
    // A disabled button and a box refuse the click and leave the focus and the field alone.
    EXPECT_EQ(down(button, 40, 70), 0);
    EXPECT_EQ(down(box, 50, 150), 0);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(set.focus(), SYS_ControlRecord(field)->control);
    // The page of a tab control refuses the click as well, but it does clear the focus, and that
    // ends the field.
    EXPECT_EQ(down(tabs, 300, 250), 0); // the page of the tab control
    EXPECT_EQ(set.focus(), nullptr);
    expectSent({{8, kEditEndedReason}});
    SYS_Enable(button, 1);
    EXPECT_EQ(down(button, 40, 70), 1);
    expectSent({{5, kPushReason}});
    // With no field left to end, clicking into the edit field reports just the click on it.
    EXPECT_EQ(down(field, 40, 30), 1);
    expectSent({{8, kEditClickedReason}});
}

TEST_F(DialogRoutingTest, TheSearchesTakeTheSmallestControlStrictlyAroundThePoint)
{
    unsigned group = SYS_CreateGroup(dialog, 1, {10, 10, 300, 200}, "Sizes");
    unsigned text = SYS_CreateText(dialog, 2, {20, 30, 120, 50}, "Width", 0);
    unsigned area = SYS_CreateOwnerDraw(dialog, 3, {150, 30, 250, 130});
    unsigned drawn = SYS_CreatePushBtn(dialog, 4, {160, 40, 200, 60}, "V", 0x4);
    const ControlClass& d = *SYS_ControlRecord(dialog);
    // any is the answer expected of CtlIterSelect and user that of CtlIterUserControlSelect, which
    // counts owner-drawn areas and virtual buttons; 0 means none. At (170, 50) the group, the area
    // and the 40 by 20 button all hold the point, and the smallest wins.
    struct Case {
        int x, y;
        unsigned any, user;
    } cases[] = {
        {50, 40, text, 0},        // inside the text and the group: the text
        {20, 40, group, 0},       // on the text's left edge: only the group holds it
        {170, 50, drawn, drawn},  // the virtual button inside the area
        {170, 100, area, area},
        {5, 5, 0, 0},
        {150, 100, group, 0},     // the area's left edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CtlIterSelect(d, {c.x, c.y}), c.any) << c.x << "," << c.y;
        EXPECT_EQ(CtlIterUserControlSelect(d, {c.x, c.y}), c.user) << c.x << "," << c.y;
    }
    SYS_Show(text, 0);
    EXPECT_EQ(CtlIterSelect(d, {50, 40}), group) << "a hidden control is passed over";
}

TEST_F(DialogRoutingTest, AClickOnAnOwnerDrawnAreaTakesTheFocusUnlessItIsDisabled)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "", 0);
    unsigned area = SYS_CreateOwnerDraw(dialog, 2, {20, 60, 220, 160});
    SYS_SetFocus(field, true);
    SYS_Enable(area, 0);
    click(50, 100);
    ASSERT_EQ(g_sent.size(), 1u);
    // The disabled area is still named in the click event, but the field keeps the focus and is
    // not ended.
    EXPECT_EQ(g_sent[0].control, area);
    expectSent({{0, kClickReason}});
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->focus(), SYS_ControlRecord(field)->control);
    SYS_Enable(area, 1);
    click(50, 100);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1].control, area);
    EXPECT_EQ(g_sent[1].flags, kFlagMouseDown);
    // Taking the focus comes before the click is reported, so the framework hears of the field's
    // end first.
    expectSent({{8, kEditEndedReason}, {0, kClickReason}});
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->focus(), SYS_ControlRecord(area)->control);
}

TEST_F(DialogRoutingTest, AFocusedOwnerDrawnAreaHearsItsKeysInItsOwnCodesAndTabMovesOn)
{
    unsigned area = SYS_CreateOwnerDraw(dialog, 2, {20, 60, 220, 160});
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 200, 220, 224}, "", 0);
    click(50, 100);
    g_sent.clear();
    const struct {
        unsigned char typed, heard;
    } keys[] = {{30, 130}, {31, 131}, {28, 128}, {29, 129}, {11, 132}, {12, 133}, {1, 135}, {4, 136},
                {127, 8}, {8, 8}, {13, 13}, {'+', '+'}};
    for (const auto& k : keys) {
        SCOPED_TRACE(int(k.typed));
        key(k.typed);
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0].control, area);
        EXPECT_EQ(g_sent[0].character, k.heard);
        expectSent({{0, kKeyDownReason}});
    }
    key(9);
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->focus(), SYS_ControlRecord(field)->control);
    EXPECT_TRUE(g_sent.empty()) << "Tab is the chain's, not the area's";
}

TEST_F(DialogRoutingTest, AWheelTurnOverAnOwnerDrawnAreaIsItsWheelEventAndElsewhereMovesTheBar)
{
    unsigned area = SYS_CreateOwnerDraw(dialog, 2, {20, 60, 220, 160});
    unsigned bar = SYS_CreateSlider(dialog, 1, {384, 0, 400, 300}, 0x1);
    host::Control& c = *SYS_ControlRecord(bar)->control;
    c.value = 10;
    const struct {
        short direction;
        uint32_t flags;
    } turns[] = {{1, kFlagWheelForward}, {-1, kFlagWheelBackward}};
    for (const auto& t : turns) {
        // The wheel function gets the pointer as a screen point, and that decides between the area
        // under it and the dialog's bar.
        EXPECT_EQ(SYS_CheckDialogWheel(t.direction, window(), at(50, 100)), 1);
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0].control, area);
        EXPECT_EQ(g_sent[0].flags, t.flags);
        expectSent({{0, kWheelReason}});
    }
    EXPECT_EQ(c.value, 10) << "the bar stays";
    // From 10 one step of a tenth of the range gives 20. The last turn, over the disabled area,
    // goes to the bar in the same way and gives 30.
    EXPECT_EQ(SYS_CheckDialogWheel(-1, window(), at(300, 250)), 1);
    EXPECT_EQ(c.value, 20) << "beside the area the dialog's bar moves as before";
    SYS_Enable(area, 0);
    g_sent.clear();
    SYS_CheckDialogWheel(-1, window(), at(50, 100));
    EXPECT_EQ(c.value, 30) << "a disabled area takes no turn";
}

TEST_F(DialogRoutingTest, DoScrollMovesBySliderPartsWithinTheRange)
{
    unsigned slider = SYS_CreateSlider(dialog, 1, {20, 20, 236, 40}, 0);
    ControlClass* rec = SYS_ControlRecord(slider);
    host::Control& c = *rec->control;
    // A step of 4 and a page of 30 lie behind the table: 50 - 4 is 46 and 50 + 30 is 80, while 2 -
    // 4 stops at 0 and 90 + 30 at 100. The up parts lower the value and send the step-down and
    // page-down reasons.
    SYS_SetSliderIncrs(slider, 4, 30);
    struct Case {
        int from;
        short part;
        int to;
        int reason;
    } cases[] = {
        {50, kPartUpArrow, 46, kSliderStepDownReason},
        {2, kPartUpArrow, 0, kSliderStepDownReason},
        {50, kPartDownArrow, 54, kSliderStepUpReason},
        {98, kPartDownArrow, 100, kSliderStepUpReason},
        {50, kPartPageUp, 20, kSliderPageDownReason},
        {10, kPartPageUp, 0, kSliderPageDownReason},
        {50, kPartPageDown, 80, kSliderPageUpReason},
        {90, kPartPageDown, 100, kSliderPageUpReason},
    };
    for (const Case& k : cases) {
        // Each case sets its own start value, so the order of the table does not matter.
        c.value = k.from;
        g_sent.clear();
        DoScroll(&c, &g_frameworkDialog, 1, nullptr, window(), k.part);
        EXPECT_EQ(c.value, k.to) << k.from << " part " << k.part;
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0].reason, k.reason);
        EXPECT_EQ(g_sent[0].value, k.to);
        EXPECT_EQ(g_sent[0].control, slider);
    }
    g_sent.clear();
    c.value = 33;
    // Scrolling by the thumb with no drag leaves the value alone but still sends the whole series
    // of three events.
    DoScroll(&c, &g_frameworkDialog, 1, nullptr, window(), kPartThumb);
    EXPECT_EQ(c.value, 33);
    expectSent({{9, kSliderTrackReason}, {9, kSliderTrackDoneReason}, {9, kSliderFinalReason}});

    // A scroll box moves back by a delta, kept within 0 and its maximum.
    c.value = 50;
    // The delta is subtracted: 50 - 20 is 30, 30 - 40 stops at 0, and 0 + 500 stops at the maximum
    // of 100.
    doMoveScrollBox(&c, 20);
    EXPECT_EQ(c.value, 30);
    doMoveScrollBox(&c, 40);
    EXPECT_EQ(c.value, 0);
    doMoveScrollBox(&c, -500);
    EXPECT_EQ(c.value, 100);
}

TEST_F(DialogRoutingTest, HandleLiveSliderAnswersThePartHit)
{
    unsigned slider = SYS_CreateSlider(dialog, 1, {20, 20, 236, 40}, 0);
    host::Control& c = *SYS_ControlRecord(slider)->control;
    c.value = 50;
    host::Rect thumb = SYS_ControlRecord(dialog)->controls->thumbRect(c);
    // Presses through the handler itself to get the part it names, then lets go through the
    // routing, so that the press is finished before the next one.
    auto down = [&](int x) {
        host::Point local{x, 30};
        host::Point p = at(x, 30);
        EventRecord e = event(host::kMouseDown, p.x, p.y);
        short part = HandleLiveSlider(&c, local, &e);
        EventRecord up = event(host::kMouseUp, p.x, p.y);
        SYS_ProcessDialogEvent(up, window());
        return part;
    };
    EXPECT_EQ(down(thumb.left - 5), kPartPageUp);
    EXPECT_EQ(c.value, 25);
    EXPECT_EQ(down(235), kPartPageDown);
    EXPECT_EQ(c.value, 50);
    thumb = SYS_ControlRecord(dialog)->controls->thumbRect(c);
    EXPECT_EQ(down(thumb.left + 2), kPartThumb);
    // A press and release on the thumb with no held move between them gives track done and the
    // final event, but no track event.
    expectSent({{9, kSliderPageDownReason}, {9, kSliderPageUpReason}, {9, kSliderTrackDoneReason},
                {9, kSliderFinalReason}});

    // Routed, the click is the slider's: the pump's button state is up.
    platform::setButtonState(1);
    send(host::kMouseDown, 235, 30);
    EXPECT_EQ(platform::buttonState(), 0);
    send(host::kMouseUp, 235, 30);
}

TEST_F(DialogRoutingTest, HoverOverNoControlNamesTheDialogAndTheModalHearsOnlyOfItsControls)
{
    g_keepHovers = true;
    SYS_CreateText(dialog, 1, {20, 20, 180, 40}, "Depth", 0);
    send(host::kNullEvent, 300, 250);
    ASSERT_EQ(g_sent.size(), 2u);
    // Over the background the control is 0 and the object is the dialog, so the framework can
    // still tell which dialog was asked.
    EXPECT_EQ(g_sent[0].control, 0u);
    EXPECT_EQ(g_sent[0].object, dialog);
    EXPECT_EQ(g_sent[0].flags, kFlagFirstHover);
    EXPECT_EQ(g_sent[1].object, dialog);
    expectSent({{0, kHoverReason}, {0, kHoverReason}});

    SYS_PushModalDialog(dialog);
    send(host::kNullEvent, 300, 250);
    EXPECT_TRUE(g_sent.empty()) << "no control of the modal dialog lies under the point";
}

TEST_F(DialogRoutingTest, KeysNeedAFrameworkDialogAndTheFocusQueryNeedsAKey)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "", 0);
    SYS_SetFocus(field, true);
    host::Point local{30, 30};
    EventRecord typed = event(host::kKeyDown, 0, 0, 'a');
    EXPECT_EQ(SYS_FocusInDlg(typed), 1);
    EventRecord clicked = event(host::kMouseDown, 0, 0);
    EXPECT_EQ(SYS_FocusInDlg(clicked), 0);
    EXPECT_EQ(HandleKeyDownControl(typed, SYS_ControlRecord(field)->control, window(), local), 1);
    expectSent({{8, kEditChangedReason}});
    // Without framework data the direct handler refuses the key and the text stays "a". The routed
    // key further down does edit it, to "ab", and reports nothing.
    SYS_SetDialogData(dialog, nullptr);
    EXPECT_EQ(HandleKeyDownControl(typed, SYS_ControlRecord(field)->control, window(), local), 0);
    char text[8];
    SYS_GetText(field, text, sizeof text);
    EXPECT_STREQ(text, "a");
    // Routed, a dialog of the platform's own still edits its fields.
    EXPECT_EQ(key('b'), 1);
    SYS_GetText(field, text, sizeof text);
    EXPECT_STREQ(text, "ab");
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(SYS_CheckDialogGrow(window(), &clicked), 0);
}

TEST_F(DialogRoutingTest, GrowingNeedsAResizableDialogAndItsCorner)
{
    WindowRef w = window();
    host::Point corner = w->localToGlobal({395, 295});
    EventRecord down = event(host::kMouseDown, corner.x, corner.y);
    EXPECT_EQ(SYS_CheckDialogGrow(w, &down), 0) << "the dialog is not resizable";
    EXPECT_TRUE(g_sent.empty());
    unsigned grown = SYS_CreateDialog(0, "Sizes", {600, 100, 900, 300}, kDialogPlainFrame | kDialogResizable);
    SYS_SetDialogData(grown, &g_frameworkDialog);
    SYS_Show(grown, 1);
    WindowRef gw = SYS_ControlRecord(grown)->window;
    host::Point inCorner = gw->localToGlobal({295, 195});
    EventRecord up = event(host::kMouseUp, inCorner.x, inCorner.y);
    EXPECT_EQ(SYS_CheckDialogGrow(gw, &up), 0) << "only a mouse-down grows";
    EventRecord press = event(host::kMouseDown, inCorner.x, inCorner.y);
    EXPECT_EQ(SYS_CheckDialogGrow(gw, &press), 1);
    // At least two, because drawing the grown dialog may add events that are not checked here.
    ASSERT_GE(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].reason, kGrowProposalReason);
    EXPECT_EQ(g_sent[1].reason, kSizeReason);
    SYS_DestroyDialog(grown);
}

TEST_F(DialogRoutingTest, ASecondClickNearbyWithinTheDoubleClickTimeCarriesTheDoubleFlag)
{
    unsigned text = SYS_CreateText(dialog, 1, {20, 20, 180, 40}, "Depth", 0);
    struct Case {
        uint32_t after;
        int dx;
        uint16_t modifiers;
        bool twice;
    } cases[] = {
        {10, 0, 0, true},
        {10, 2, 0, true},
        {10, 3, 0, false},                  // more than 2 pixels away
        {kDoubleClickTicks, 0, 0, false},   // too late
        {0, 0, 0, false},                   // the same time
        {10, 0, host::kModControl, false},  // a secondary click
    };
    for (const Case& c : cases) {
        // Puts the click of the previous case well into the past, so it cannot pair with the first
        // click of this one.
        clock.advanceTicks(200);
        click(40, 30);
        clock.advanceTicks(c.after);
        g_sent.clear();
        send(host::kMouseDown, 40 + c.dx, 30, 0, c.modifiers);
        send(host::kMouseUp, 40 + c.dx, 30, 0, c.modifiers);
        // The press makes the one event. The release on a text adds nothing, as hovers are left
        // out.
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0].control, text);
        // Compared with the whole mask, so the result is true only when the flag is set
        // completely.
        EXPECT_EQ((g_sent[0].flags & kFlagDoubleClick) == kFlagDoubleClick, c.twice)
            << "after " << c.after << " ticks, " << c.dx << " pixels";
    }
}

TEST_F(DialogRoutingTest, CommandKeysInAFieldCutAndPasteOrPassToTheMenusAndLineFeedEndsIt)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "Shell", 0);
    SYS_SetFocus(field, true); // all selected
    g_sent.clear();
    // A result of 0 leaves the key to the caller, while the cut and paste below return 1.
    EXPECT_EQ(key('q', host::kModCommand), 0) << "another command key is left to the menus";
    EXPECT_TRUE(g_sent.empty()) << "and changes nothing in the dialog";
    char text[32];
    SYS_GetText(field, text, sizeof text);
    EXPECT_STREQ(text, "Shell");
    EXPECT_EQ(key('x', host::kModCommand), 1);
    SYS_GetText(field, text, sizeof text);
    EXPECT_STREQ(text, "");
    expectSent({{8, kEditChangedReason}});
    EXPECT_EQ(key('v', host::kModCommand), 1);
    expectSent({{8, kEditChangedReason}});
    // Line feed ends the field and leaves no focus at all, where Tab would move on and Return
    // would push a default button.
    EXPECT_EQ(key(10), 1); // line feed
    expectSent({{8, kEditEndedReason}});
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->focus(), nullptr);
    SYS_GetText(field, text, sizeof text);
    EXPECT_STREQ(text, "Shell");
}

TEST_F(DialogRoutingTest, AfterAClickTheDialogIsAskedAboutThePointAgain)
{
    g_keepHovers = true;
    unsigned box = SYS_CreateCheckBtn(dialog, 1, {20, 20, 180, 40}, "Snap");
    send(host::kMouseDown, 30, 30);
    ASSERT_EQ(g_sent.size(), 3u);
    EXPECT_EQ(g_sent[1].control, box);
    EXPECT_EQ(g_sent[1].flags, kFlagMouseDown | kFlagFirstHover);
    EXPECT_EQ(g_sent[2].flags, kFlagMouseDown);
    // The button's own event comes first and the hover pair after it. The pair carries the
    // mouse-down flag, and after the release the mouse-up flag.
    expectSent({{6, kCheckReason}, {0, kHoverReason}, {0, kHoverReason}});
    send(host::kMouseUp, 30, 30);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].flags, kFlagMouseUp | kFlagFirstHover);
    expectSent({{0, kHoverReason}, {0, kHoverReason}});
    key('x'); // keys ask nothing
    EXPECT_TRUE(g_sent.empty());

    // Under a modal dialog, a click on another dialog asks the modal one
    // about its own control under the point only.
    unsigned modal = SYS_CreateDialog(0, "Modal", {100, 100, 300, 300}, kDialogModal | kDialogPlainFrame);
    int modalFramework = 0;
    SYS_SetDialogData(modal, &modalFramework);
    unsigned label = SYS_CreateText(modal, 1, {10, 10, 150, 40}, "Over", 0);
    SYS_PushModalDialog(modal);
    // Both dialogs were created with the corner (100, 100), so local (30, 30) of the fixture's
    // dialog is also (30, 30) in the modal one, inside its label. The modal dialog is 200 by 200,
    // so (380, 280) below misses it.
    send(host::kMouseUp, 30, 30); // the same screen point lies on the label
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].control, label);
    expectSent({{1, kHoverReason}});
    send(host::kMouseUp, 380, 280); // outside the modal dialog
    EXPECT_TRUE(g_sent.empty());
    SYS_DestroyDialog(modal);
}

} // namespace

namespace {

// Runs the pump against the test clock to show how much is drawn and sent while little or nothing
// happens. Hovers are kept here and picked out by count.
class DialogIdleTest : public DialogRoutingTest {
protected:
    void SetUp() override
    {
        DialogRoutingTest::SetUp();
        // Set after the base SetUp, which turns it off.
        g_keepHovers = true; // counted by reason
    }
    // Rests the pointer on a point of the dialog and lets its updates be drawn.
    void restAt(int x, int y)
    {
        DLG_InstallPumpHooks();
        events().flush();
        host::Point p = at(x, y);
        // A mouse-up places the pointer without pressing anything. The flush then draws what is
        // pending and the list is cleared, so later counts start from a dialog at rest.
        pump(event(host::kMouseUp, p.x, p.y));
        SYS_FlushDlgEvents(0);
        g_sent.clear();
    }
    static int count(int group, int reason)
    {
        return int(std::count_if(g_sent.begin(), g_sent.end(),
                                 [&](const DialogEvent& e) { return e.group == group && e.reason == reason; }));
    }
};

TEST_F(DialogIdleTest, APointerRestingOnADialogDrawsNothingInSixHundredNullEvents)
{
    SYS_CreatePushBtn(dialog, 1, {20, 20, 120, 44}, "Apply", 0x1);
    SYS_CreateCheckBtn(dialog, 2, {20, 60, 200, 80}, "Snap");
    SYS_CreateOwnerDraw(dialog, 3, {20, 100, 200, 200});
    restAt(60, 30);
    // The generation of the port changes when its pixels are drawn, so an equal number at the end
    // means nothing was painted, even without an event to show for it.
    const uint64_t drawn = window()->port().generation();
    for (int i = 0; i < 600; ++i) {
        clock.advanceTicks(1);
        Output out = pumpOnce();
        EXPECT_EQ(out.window, -1);
    }
    EXPECT_EQ(window()->port().generation(), drawn) << "the dialog's pixels were drawn again";
    EXPECT_EQ(count(1, kDrawReason), 0);
    EXPECT_EQ(count(12, kOwnerDrawReason), 0);
    // The null events still reach the dialog, as the two hover queries each.
    EXPECT_EQ(count(0, kHoverReason), 1200);
    EventRecord update;
    EXPECT_FALSE(screen.windows().nextUpdate(update)) << "nothing waits to be drawn";
}

TEST_F(DialogIdleTest, AFocusedFieldIsDrawnOnlyWhenItsCaretBlinks)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "width", 0);
    restAt(300, 200);
    SYS_SetFocus(field, true); // drawn at the next update
    pumpOnce();
    g_sent.clear();
    auto rest = [&] {
        for (int i = 0; i < 600; ++i) {
            clock.advanceTicks(1);
            pumpOnce();
        }
    };
    rest();
    EXPECT_EQ(count(1, kDrawReason), 0) << "a field whose text is selected shows no caret";
    // An empty selection at position 2 turns the selected text into a caret, which has to blink.
    SYS_SetEditSelect(field, 2, 2);
    rest();
    // The new selection, then the caret changing its phase every 32 ticks:
    // about 20 draws, not 600.
    EXPECT_GE(count(1, kDrawReason), 15);
    EXPECT_LE(count(1, kDrawReason), 21);
}

TEST_F(DialogIdleTest, AClickIsDrawnAtTheNextUpdateNotWhileItIsRouted)
{
    unsigned box = SYS_CreateCheckBtn(dialog, 2, {20, 60, 200, 80}, "Snap");
    restAt(300, 200);
    const uint64_t before = window()->port().generation();
    click(30, 70);
    // The state has changed as soon as the click is routed; the pixels follow at the flush.
    EXPECT_EQ(SYS_GetCheckBtnState(box), 1);
    EXPECT_EQ(window()->port().generation(), before) << "drawn at the end of the routing";
    SYS_FlushDlgEvents(0);
    EXPECT_NE(window()->port().generation(), before) << "the change was never drawn";
}

// The ids the framework was asked for, in order, so that a test can see how often the lookup was
// needed.
std::vector<unsigned> g_lookedUp;
int g_otherFrameworkDialog = 0;
int g_frameworkControls[4];

void* lookUp(void* dialog, unsigned id)
{
    g_lookedUp.push_back(id);
    // The id is the index into g_frameworkControls, so the test of id < 4 has to match the size of
    // that array.
    return id < 4 && (dialog == &g_frameworkDialog || dialog == &g_otherFrameworkDialog) ? &g_frameworkControls[id]
                                                                                          : nullptr;
}

TEST_F(DialogIdleTest, TheFocusOfClicksAndTypingIsTheFrameworksLastFocus)
{
    DLG_FrameworkHooks().findControl = lookUp;
    unsigned field = SYS_CreateEdit(dialog, 1, {20, 20, 220, 44}, "", 0);
    unsigned other = SYS_CreateDialog(0, "Other", {600, 100, 900, 300}, kDialogPlainFrame);
    SYS_SetDialogData(other, &g_otherFrameworkDialog);
    unsigned apply = SYS_CreatePushBtn(other, 2, {20, 20, 120, 44}, "Apply", 0);
    SYS_Show(other, 1);
    restAt(300, 200);
    // Drops the lookups made while the dialogs were set up. The click after it, press and release
    // together, may ask once.
    g_lookedUp.clear();
    click(30, 30);
    EXPECT_EQ(DLG_LastFocusControl(), &g_frameworkControls[1]);
    EXPECT_EQ(g_lookedUp, std::vector<unsigned>{1}) << "found through the lookup";
    key('a');
    EXPECT_EQ(DLG_LastFocusControl(), &g_frameworkControls[1]);
    g_sent.clear();
    // A button of another dialog takes the focus: the field's editing ends, once.
    WindowRef w = SYS_ControlRecord(other)->window;
    host::Point p = w->localToGlobal({50, 30});
    EventRecord down = event(host::kMouseDown, p.x, p.y);
    EventRecord up = event(host::kMouseUp, p.x, p.y);
    SYS_ProcessDialogEvent(down, w);
    SYS_ProcessDialogEvent(up, w);
    EXPECT_EQ(DLG_LastFocusControl(), &g_frameworkControls[2]);
    // The field ends once, although both the press and the release go through the routing and the
    // focus moves to another dialog.
    EXPECT_EQ(count(8, kEditEndedReason), 1);
    auto ended = std::find_if(g_sent.begin(), g_sent.end(), [](const DialogEvent& e) { return e.reason == kEditEndedReason; });
    ASSERT_NE(ended, g_sent.end());
    EXPECT_EQ(ended->control, field);
    (void)apply;
    // A click on the background clears the focus and forgets it.
    click(30, 30);
    EXPECT_EQ(DLG_LastFocusControl(), &g_frameworkControls[1]);
    // (300, 250) holds no control of this dialog, so the last focus becomes null and does not stay
    // on the field.
    click(300, 250);
    EXPECT_EQ(DLG_LastFocusControl(), nullptr);
    SYS_DestroyDialog(other);
}

} // namespace
