/*
 * Checks how dialogs answer events, driving them in two ways. Some tests run Manage on a modal
 * dialog, so whatever ends the loop (a click, a timer, an init handler, a quit request) has to be
 * queued or installed before the call. Others build an event and hand it to SysDispatchEvent, then
 * read the answer from the event's own fields. Test controls and dialogs append what they see to a
 * shared trace, whose order shows who was asked first. The globals, NewOption and the DLGC_Hooks
 * entries are shared state that a test sets before the step that reads it.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/control_utilities.h"
#include "support/log_capture.h"
#include "ui/input_set.h"
#include "ui/timers.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

class DialogTest : public UiTest {};

TEST_F(DialogTest, ModalDialogReturnsTheCodeItsOkHandlerGaveTerminate)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    auto* ok = new TestButton(&dialog, SYS_OID_OK, {20, 20, 100, 44}, &dialog.trace);
    ASSERT_EQ(dialog.AddControl(ok), 1);
    // The running tool's key hooks are off while the dialog runs.
    auto toolHook = [](short) -> short { return 1; };
    globals->SetExecuteWhenOptionHit(toolHook);
    bool hookWhileUp = true;
    // The id and the reason are both tested because the handler also receives other events of the
    // run, such as init and closed.
    dialog.onEvent = [&](unsigned id, qozEvent& e) {
        if (id == SYS_OID_OK && e.reason == EVT_PUSHBTN_HIT) {
            hookWhileUp = globals->GetExecuteWhenOptionHit() != nullptr;
            dialog.Terminate(7);
            e.handled = 1;
        }
    };
    // The click is queued first because Manage does not return until the dialog ends. The point
    // (30, 30) lies inside the button's rectangle, which runs from (20, 20) to (100, 44).
    postClick(onScreen(dialog.GetSysObj(), {30, 30}));
    EXPECT_EQ(dialog.Manage(), 7);
    EXPECT_FALSE(hookWhileUp);
    // The unary plus turns the captureless lambda into a plain function pointer, so that two
    // pointers are compared.
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), +toolHook);
    EXPECT_FALSE(dialog.IsManaged());
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(SYS_ModalDepth(), 0u);
    EXPECT_EQ(dialog.trace.back().reason, EVT_DLG_CLOSED);
}

TEST_F(DialogTest, InitHandlerThatTerminatesNeverShowsTheDialog)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    dialog.onEvent = [&](unsigned, qozEvent& e) {
        if (e.reason == EVT_DLG_INIT)
            dialog.Terminate(7);
    };
    EXPECT_EQ(dialog.Manage(), 7);
    EXPECT_EQ(dialog.shows, 0);
    EXPECT_FALSE(dialog.IsVisible());
    // Ending during init differs from ending in the loop: the code 7 still comes back, but the
    // dialog stays managed and its terminated flag is down again.
    EXPECT_TRUE(dialog.IsManaged());
    EXPECT_FALSE(dialog.IsTerminated());
}

TEST_F(DialogTest, ManagingAManagedDialogAnswersZeroAndSendsNothing)
{
    TestDialog dialog(0);
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_TRUE(dialog.IsVisible());
    // Counted after the first Manage, so the events of that run are left out and an equal count
    // proves that the refused call sent none.
    size_t seen = dialog.trace.size();
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_EQ(dialog.trace.size(), seen);
    EXPECT_EQ(dialog.Unmanage(), 1);
    EXPECT_EQ(dialog.Unmanage(), 0);
}

TEST_F(DialogTest, PaletteClickEndsTheModalLoopAndLeavesNewOptionSet)
{
    // A palette click reaches the shell through the platform, which sets the
    // flag; a timer due during the loop stands in for the click.
    static int fired = 0;
    // The counter is static because the timer's callback captures nothing, and it is reset here so
    // that a repeated run in the same process starts from zero.
    fired = 0;
    qozTimer palette(
        [](unsigned code) {
            // The counter goes up on fired events alone, since the left test is evaluated first,
            // and the flag is set on the first firing.
            if (code == TIMER_FIRED && ++fired == 1)
                PLATFORM_Hooks().setNewOption();
        },
        2);
    palette.Enable(1);
    TestDialog dialog(QOZ_DLG_MODAL);
    // The clock is moved before Manage so that the timer is already due when the loop starts.
    // Nothing in this test moves it again.
    clock.advanceTicks(5);
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_EQ(fired, 1);
    // The flag stays set after the dialog has gone, so the caller can still see that a new option
    // was chosen. Compare the input set test, where the dialog's own Terminate leaves it at 0.
    EXPECT_EQ(NewOption, 1);
    EXPECT_FALSE(dialog.IsManaged());
}

TEST_F(DialogTest, ClickOutsideClosesAModalDialogButAPressOnItsTitleBarDoesNot)
{
    TestWindowRecord& drawing = makeWindow(kDrawingWindowKind, {500, 400, 800, 600});
    globals->curWindowId = drawing.id;
    TestDialog dialog(QOZ_DLG_MODAL | QOZ_DLG_CLICKOUTSIDE_CLOSES);
    qozRect client;
    ASSERT_TRUE(dialog.GetBounds(client, 1));
    // Six pixels above the client area is outside the client rectangle but still on the dialog, so
    // a check against the client rectangle alone would take this press for a click outside.
    qozPoint title{short(client.left + 50), short(client.top - 6)};
    qozPoint outside{600, 500};
    // Starts at a point neither press uses, so the final comparison also fails when no
    // click-outside event arrives.
    qozPoint outsideSeen{-1, -1};
    dialog.onEvent = [&](unsigned, qozEvent& e) {
        if (e.reason == EVT_DLG_CLICKOUTSIDE)
            outsideSeen = e.position;
    };
    // Order matters: the title press comes first, so if it closed the dialog the recorded position
    // could not be that of the second press.
    postClick(title);
    postClick(outside);
    EXPECT_EQ(dialog.Manage(), 0);
    // Only the second press closed it: the event carries its position.
    EXPECT_EQ(outsideSeen, outside);
    EXPECT_EQ(NewOption, 1);
}

TEST_F(DialogTest, ResizingIsHeldWithinTheSizeLimitsOnTheDraggedEdge)
{
    // Rectangles include their right and bottom edges, so 100 to 399 is 300 wide. The edge
    // opposite the dragged one stays put. With a minimum width of 200, a right edge dragged to 249
    // leaves 150 and is moved to 100 + 200 - 1 = 299, while a left edge dragged to 250 goes back
    // to 399 - 199 = 200.
    struct Case {
        unsigned edges;
        qozRect proposed;
        qozRect expected;
    } cases[] = {
        {0x1, {250, 10, 399, 209}, {200, 10, 399, 209}},   // left dragged, too narrow
        {0x2, {100, 10, 249, 209}, {100, 10, 299, 209}},   // right dragged, too narrow
        {0x2, {100, 10, 999, 209}, {100, 10, 599, 209}},   // right dragged, too wide
        {0x4, {100, 150, 399, 209}, {100, 110, 399, 209}}, // top dragged, too low
        {0x8, {100, 10, 399, 2000}, {100, 10, 399, 409}},  // bottom dragged, too high
        {0x2, {100, 10, 399, 209}, {100, 10, 399, 209}},   // within the limits
    };
    TestDialog dialog(0);
    dialog.SetSizeLimits(200, 100, 500, 400);
    for (const Case& c : cases) {
        qozEventDlg e(EVT_DLG_RESIZING);
        e.edges = c.edges;
        e.rect1 = c.proposed;
        dialog.SysDispatchEvent(&dialog, dialog.GetId(), e);
        EXPECT_EQ(e.rect1, c.expected) << "edges " << c.edges;
        // The event is answered even in the last case, where the proposed rectangle is already
        // within the limits and comes back unchanged.
        EXPECT_TRUE(e.handled);
    }
}

TEST_F(DialogTest, MovingSnapsAnEdgeWithinNinePixelsOfTheScreenEdge)
{
    short l, t, r, b, n;
    SYS_GetScreenSize(l, t, r, b, n, 1, 1);
    // Snapping moves the whole rectangle and keeps its size: a left edge at 7 goes to 0 and takes
    // the right edge from 306 to 299. A left edge at 12 is too far away and stays. The bottom case
    // starts 4 pixels short, so top and bottom both move down by 4, from 50 to 54 and from b - 4
    // to b.
    struct Case {
        qozRect proposed;
        qozRect expected;
        bool handled;
    } cases[] = {
        {{7, 200, 306, 399}, {0, 200, 299, 399}, true},
        {{12, 200, 311, 399}, {12, 200, 311, 399}, false},
        {{-9, 200, 290, 399}, {0, 209, 299, 408}, true},
        {{400, 50, 699, short(b - 4)}, {400, 54, 699, b}, true},
        {{short(r - 299 - 3), 300, short(r - 3), 400}, {short(r - 299), 300, r, 400}, true},
    };
    // The third case runs with this value: a left edge 9 pixels beyond the screen is pulled back
    // to 0 and the right edge goes from 290 to 299. Top and bottom keep their places because
    // neither is near a screen edge.
    cases[2].expected = {0, 200, 299, 399};
    TestDialog dialog(0);
    for (const Case& c : cases) {
        qozEventDlg e(EVT_DLG_MOVING);
        e.rect2 = c.proposed;
        dialog.SysDispatchEvent(&dialog, dialog.GetId(), e);
        EXPECT_EQ(e.rect2, c.expected) << c.proposed.left << "," << c.proposed.top;
        // A move that snaps nothing is left unhandled, unlike resizing, which is answered in every
        // case above.
        EXPECT_EQ(e.handled != 0, c.handled);
    }
}

TEST_F(DialogTest, ControlSeesAnEventFirstThenTheDialogThenTheBase)
{
    struct Case {
        bool controlHandles;
        bool dialogHandles;
        bool dialogSees;
        bool terminated; // the base answers Cancel
    } cases[] = {
        {true, false, false, false},
        {false, true, true, false},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        TestDialog dialog(QOZ_DLG_MODAL);
        auto* cancel = new TestButton(&dialog, SYS_OID_CANCEL, {20, 20, 100, 44}, &dialog.trace);
        dialog.AddControl(cancel);
        cancel->handles = c.controlHandles;
        // Assigns the flag in both directions, so the case table alone decides whether the event
        // goes on to the base.
        dialog.onEvent = [&](unsigned, qozEvent& e) { e.handled = c.dialogHandles; };
        // With 5 in place beforehand, a result of 0 can come only from the base's answer to
        // Cancel; when the control or the dialog consumes the push, the 5 survives.
        dialog.Terminate(5); // a result the base's Cancel answer replaces
        qozEventPushBtn push(EVT_PUSHBTN_HIT);
        dialog.SysDispatchEvent(&dialog, SYS_OID_CANCEL, push);
        ASSERT_FALSE(dialog.trace.empty());
        EXPECT_EQ(dialog.trace[0].who, "control");
        // The event was built without a control, so dispatch itself has to fill in the one that
        // matches the id.
        EXPECT_EQ(push.control, cancel);
        EXPECT_EQ(dialog.trace.size() == 2, c.dialogSees);
        EXPECT_EQ(dialog.GetResult() == 0, c.terminated);
    }
}

TEST_F(DialogTest, InitReachesEveryControlEvenWhenOneConsumesIt)
{
    TestDialog dialog(0);
    auto* first = new TestButton(&dialog, 101, {20, 20, 100, 44}, &dialog.trace);
    first->handles = true;
    dialog.AddControl(first);
    dialog.AddControl(new TestButton(&dialog, 102, {20, 60, 100, 84}, &dialog.trace));
    // The edit field is given no trace, so it leaves no entry, and the dialog's own entry comes
    // third although three controls were added.
    auto* edit = new TestEdit(&dialog, 103, {20, 100, 200, 122}, "12.5");
    dialog.AddControl(edit);
    ASSERT_EQ(dialog.Manage(), 1);
    ASSERT_GE(dialog.trace.size(), 3u);
    EXPECT_EQ(dialog.trace[0].id, 101u);
    EXPECT_EQ(dialog.trace[1].id, 102u);
    EXPECT_EQ(dialog.trace[2].who, "dialog");
    EXPECT_EQ(dialog.trace[2].reason, EVT_DLG_INIT);
}

TEST_F(DialogTest, ControlsAreFoundByIdLastAddedFirstAndByHandle)
{
    TestDialog dialog(0);
    auto* a = new TestButton(&dialog, 101, {20, 20, 100, 44}, nullptr);
    auto* b = new TestButton(&dialog, 102, {20, 60, 100, 84}, nullptr);
    // Shares id 101 with the first button. A lookup by id finds this later one, while walking with
    // FindNextControl follows the order of adding: a, b, twin.
    auto* twin = new TestButton(&dialog, 101, {20, 100, 100, 124}, nullptr);
    for (qozControl* c : {static_cast<qozControl*>(a), static_cast<qozControl*>(b), static_cast<qozControl*>(twin)})
        dialog.AddControl(c);
    EXPECT_EQ(dialog.AddControl(nullptr), 0);
    EXPECT_EQ(dialog.FindControl(101), twin);
    EXPECT_EQ(dialog.FindControl(999), nullptr);
    EXPECT_EQ(dialog.FindSysObjControl(b->GetSysObj()), b);
    // The u suffix selects the lookup by id, as a plain 0 could also be read as a null pointer for
    // the overload that takes a control. Id 0 starts the walk at the first control added.
    EXPECT_EQ(dialog.FindNextControl(0u), a);
    EXPECT_EQ(dialog.FindNextControl(102u), twin);
    EXPECT_EQ(dialog.FindNextControl(twin), nullptr);
    EXPECT_EQ(dialog.SetControlText(999, "x"), 0);
    EXPECT_EQ(dialog.SetControlText(102, 42), 1);
    int value = 0;
    EXPECT_EQ(dialog.GetControlText(102, &value), 1);
    EXPECT_EQ(value, 42);
    qozRect ra, rb;
    ASSERT_TRUE(dialog.GetControlBounds(101, ra));
    ASSERT_TRUE(dialog.GetControlBounds(102, rb));
    EXPECT_EQ(dialog.SwapBounds(101, 102), 1);
    qozRect after;
    dialog.GetControlBounds(102, after);
    EXPECT_EQ(after, ra);
    // An id that no control has makes the swap answer 0, as it does for SetControlText above.
    EXPECT_EQ(dialog.SwapBounds(101, 999), 0);
}

TEST_F(DialogTest, SectionNameFallsBackToTheTitleAndThenToTheDialogId)
{
    TestDialog named(0, "Cross Hatch", "Hatching");
    TestDialog titled(0, nullptr, "Fillet");
    TestDialog bare(0, "", "");
    EXPECT_STREQ(named.QueryIniSection(), "Cross Hatch");
    EXPECT_STREQ(titled.QueryIniSection(), "Fillet");
    char buffer[16];
    // With neither a name nor a title the text has to be composed, so it is written into the
    // caller's buffer and that same pointer is returned.
    EXPECT_EQ(bare.QueryIniSection(buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Dlg100");
    // The caller owns the counter and it carries over between calls, so the second control without
    // a name gets c2. Starting a new counter would begin the numbering again.
    unsigned counter = 0;
    bare.QueryCtrlIniSection(nullptr, counter);
    EXPECT_STREQ(bare.QueryCtrlIniSection(nullptr, counter), "c2");
}

TEST_F(DialogTest, DeletedDialogLeavesANullSlotThatTheNextDialogReuses)
{
    qozList& live = DLGC_ActiveDialogList();
    long before = live.Count();
    // Made on the heap so that it can be deleted while the second dialog is still alive.
    auto* first = new TestDialog(0);
    TestDialog second(0);
    long slot = 0;
    ASSERT_TRUE(live.Find(first, &slot));
    delete first;
    // The slot is emptied rather than removed, so the positions of the dialogs behind it do not
    // shift.
    EXPECT_EQ(live.Data(slot), nullptr);
    TestDialog third(0);
    EXPECT_EQ(live.Data(slot), &third);
    // Three dialogs were made, but the third took the first one's slot, so the list grows by two
    // at most, and by less if it already held empty slots.
    EXPECT_LE(live.Count(), before + 2);
}

TEST_F(DialogTest, SelfDrawnButtonIsHitByPositionOnRelease)
{
    TestDialog dialog(0);
    auto* drawn = new TestButton(&dialog, 101, {20, 20, 100, 44}, &dialog.trace, QOZ_PUSHBTN_SELFDRAWN);
    dialog.AddControl(drawn);
    dialog.Show(1);
    qozPoint inside = onScreen(dialog.GetSysObj(), {40, 30});
    // Sends one mouse event and returns it as dispatch left it, since dispatch rewrites fields in
    // place. The trace is cleared before each dispatch, so later checks see that event's entries
    // alone.
    auto send = [&](unsigned modifiers) {
        qozEvent e(EVT_MOUSEBTN, EVTGRP_MOUSEKEY);
        e.position = inside;
        e.modifiers = modifiers;
        e.source = dialog.GetSysObj();
        dialog.trace.clear();
        dialog.SysDispatchEvent(&dialog, dialog.GetId(), e);
        return e;
    };
    qozEvent press = send(EVTMOD_LBUTTON_DOWN);
    // The event went in with the dialog as its source and comes out naming the button under the
    // point.
    EXPECT_EQ(press.source, drawn->GetSysObj());
    qozEvent release = send(EVTMOD_BUTTON_UP);
    EXPECT_EQ(release.reason, EVT_PUSHBTN_HIT);
    // Only the reason is rewritten to a button hit; the group still says mouse, so a handler that
    // tests the group for push buttons would miss this hit.
    EXPECT_EQ(release.group, EVTGRP_MOUSEKEY);
    ASSERT_FALSE(dialog.trace.empty());
    EXPECT_EQ(dialog.trace.back().id, 101u);
    // A second release without a press is no hit.
    EXPECT_EQ(send(EVTMOD_BUTTON_UP).reason, EVT_MOUSEBTN);
}

TEST_F(DialogTest, MessageBoxAnswersMapToControlIds)
{
    TestDialog dialog(0);
    // The hook is a plain function: the answer lives outside the test and is
    // set afresh each run, whatever order the tests run in.
    static short answer;
    answer = 1;
    DLGC_Hooks().messageBox = [](const char*, const char*, short) { return answer; };
    // The same answer maps to a different id depending on the flags: 1 becomes Yes under 0x4 and
    // OK under the other two, and 0 becomes No under 0x4 and Cancel under 0x2.
    EXPECT_EQ(dialog.ShowMsgBox(0x1, "t", "T"), SYS_OID_OK);
    EXPECT_EQ(dialog.ShowMsgBox(0x2, "t", "T"), SYS_OID_OK);
    EXPECT_EQ(dialog.ShowMsgBox(0x4, "t", "T"), SYS_OID_YES);
    answer = 0;
    EXPECT_EQ(dialog.ShowMsgBox(0x2, "t", "T"), SYS_OID_CANCEL);
    EXPECT_EQ(dialog.ShowMsgBox(0x4, "t", "T"), SYS_OID_NO);
}

} // namespace

namespace {

TEST_F(DialogTest, DraggingTheGrowCornerStopsAtTheMinimumWidth)
{
    TestDialog dialog(QOZ_DLG_SIZABLE, "Grow", "Grow", {100, 100, 399, 299});
    // Only the minimum width is set. The zeros set no limit, or a maximum width of 0 would rule
    // out the 250 expected below.
    dialog.SetSizeLimits(250, 0, 0, 0);
    ASSERT_EQ(dialog.Manage(), 1);
    qozRect before;
    dialog.GetBounds(before, 1);
    int height = SYS_ControlRecord(dialog.GetSysObj())->window->contentRect().height();
    // Press in the grow corner and release 100 pixels further left.
    qozPoint corner = onScreen(dialog.GetSysObj(), {295, 195});
    events().post(event(host::kMouseDown, corner.x, corner.y, 0, 0));
    // The dialog is 300 wide, so 100 pixels to the left would leave 200, and the minimum holds it
    // at 250. The pointer's height does not change, so the content height must not either.
    events().post(event(host::kMouseUp, corner.x - 100, corner.y));
    for (int i = 0; i < 3; ++i)
        pumpOnce();
    // Measured as the dialog measures its bounds, the same as SetSize gives.
    qozRect grown;
    dialog.GetBounds(grown, 1);
    EXPECT_EQ(grown.Width(), 250);
    TestDialog sized(QOZ_DLG_SIZABLE, "Sized", "Sized", {100, 100, 399, 299});
    sized.SetSize(qozPoint{250, 200});
    qozRect set;
    sized.GetBounds(set, 1);
    EXPECT_EQ(set.Width(), 250);
    host::Rect content = SYS_ControlRecord(dialog.GetSysObj())->window->contentRect();
    EXPECT_EQ(content.height(), height);
    auto resized = std::find_if(dialog.trace.begin(), dialog.trace.end(),
                                [](const Seen& s) { return s.reason == EVT_DLG_RESIZED; });
    EXPECT_NE(resized, dialog.trace.end());
}

} // namespace

namespace {

// An input set whose picks are scripted by the test. The callback's result goes back to the
// dialog's loop unchanged, and each activation is recorded after the base class has done its own
// work.
class PickSet : public qozInputSet {
public:
    explicit PickSet(std::function<bool()> pick) : pick(std::move(pick)) {}
    bool GetInputData() override { return pick(); }
    void Activate(short on) override
    {
        qozInputSet::Activate(on);
        activations.push_back(on);
    }
    std::function<bool()> pick;
    std::vector<short> activations;
};

TEST_F(DialogTest, InputSetLoopAdvancesThroughEnabledSetsUntilTheDialogEnds)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    int picks = 0;
    PickSet first([&] { return ++picks < 10; });
    PickSet disabled([&] { return true; });
    PickSet last([&] {
        dialog.Terminate(3);
        return true;
    });
    // The first set gives up its turn after one input, the disabled one is passed over, and the
    // last ends the dialog from inside its own pick. That is why a single pick is counted for the
    // first set.
    first.advanceAfterInput = 1;
    disabled.enabled = 0;
    dialog.AddInputSet(&first, 0);
    dialog.AddInputSet(&disabled, 0);
    dialog.AddInputSet(&last, 0);
    EXPECT_EQ(dialog.Manage(), 3);
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(disabled.activations.empty());
    // The dialog's own ending is no reason for the caller's tool to stop.
    EXPECT_EQ(NewOption, 0);
    // A set that does not advance keeps the turn and is activated again.
    EXPECT_EQ(dialog.GetActiveInputSet(), &last);
    EXPECT_EQ(last.activations, (std::vector<short>{1, 1}));
}

TEST_F(DialogTest, AQuitRequestEndsAModalDialogAsItsCancelButtonWould)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    dialog.AddControl(new TestButton(&dialog, SYS_OID_CANCEL, {10, 10, 80, 30}, &dialog.trace));
    dialog.onEvent = [&](unsigned, qozEvent& e) {
        // Asked for during init, so the request is already pending when the loop starts. The
        // handler leaves events unhandled, which lets the base answer the Cancel push with 0.
        if (e.group == EVTGRP_DIALOG && e.reason == EVT_DLG_INIT)
            events().requestQuit();
    };
    EXPECT_EQ(dialog.Manage(), 0);
    auto cancelled = std::find_if(dialog.trace.begin(), dialog.trace.end(), [](const Seen& s) {
        return s.who == "control" && s.group == EVTGRP_PUSHBTN && s.reason == EVT_PUSHBTN_HIT && s.id == SYS_OID_CANCEL;
    });
    EXPECT_NE(cancelled, dialog.trace.end()) << "the Cancel button was not pushed";
    EXPECT_TRUE(events().quitRequested()) << "the request is the main loop's";

    // A dialog that picks points ends the same way between two picks.
    TestDialog picking(QOZ_DLG_MODAL);
    // The quit request is still set from the first dialog, so this one ends before its first pick
    // and the count stays at 0.
    int picks = 0;
    PickSet set([&] { return ++picks > 100; });
    picking.AddInputSet(&set, 0);
    EXPECT_EQ(picking.Manage(), 0);
    EXPECT_EQ(picks, 0);
    // Puts the request and the flag back by hand, so that neither outlives this test.
    events().clearQuitRequest();
    NewOption = 0;
}

TEST_F(DialogTest, AClickInTheDrawingReachesItWhileTheDialogPicksPoints)
{
    TestWindowRecord& drawing = makeWindow(kDrawingWindowKind, {500, 300, 900, 700});
    globals->curWindowId = drawing.id; // a click in another window would only activate it
    TestDialog dialog(QOZ_DLG_MODAL);
    struct Pumped {
        // The defaults of -2 differ from the -1 that the pump gives for no window, so a callback
        // that did not run cannot pass for a click that reached nothing.
        short window = -2, button = -2;
    } first, plain;
    // Runs inside Manage, so the pump is called while the dialog is up. Terminate comes after the
    // click has been read and ends the dialog with this one pick.
    PickSet set([&] {
        events().flush(); // the dialog's activation
        events().post(event(host::kMouseDown, 700, 500));
        Output out = pumpOnce();
        first = {out.window, out.button};
        dialog.Terminate(1);
        return true;
    });
    dialog.AddInputSet(&set, 0);
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_EQ(first.window, drawing.id) << "the pick reaches the drawing window";
    EXPECT_EQ(first.button, 1);
    // A dialog without input sets holds the pump: the same click reaches no window.
    TestDialog modal(QOZ_DLG_MODAL);
    modal.Show(1);
    // The dialog is made modal by hand instead of through Manage, which would pump the events
    // itself and keep the output from the test. The push needs the matching pop below.
    SYS_PushModalDialog(modal.GetSysObj());
    events().flush();
    events().post(event(host::kMouseDown, 700, 500));
    Output out = pumpOnce();
    plain = {out.window, out.button};
    SYS_PopModalDialog(modal.GetSysObj());
    EXPECT_EQ(plain.window, -1);
    EXPECT_EQ(plain.button, 0);
}

} // namespace

namespace {

struct TipCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    bool allowStored; // the dialog answers 3328
    const char* supplied; // the dialog answers 3329 with this text
    const char* expected;
};

class ToolTipTest : public UiTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(ToolTipTest, MouseMoveShowsTheTextTheDialogChooses)
{
    const TipCase& c = GetParam();
    static std::string shown;
    // A marker text, so that a hook that is not called shows up as a mismatch and no text is left
    // over from the previous case.
    shown = "(none)";
    DLGC_Hooks().showToolTip = [](unsigned, unsigned, short, short, const char* text) { shown = text; };
    TestDialog dialog(0);
    auto* button = new TestButton(&dialog, 101, {20, 20, 100, 44}, nullptr);
    button->SetToolTipTxt("stored text", 5);
    dialog.AddControl(button);
    dialog.onEvent = [&](unsigned, qozEvent& e) {
        if (e.reason == EVT_TOOLTIP_MAYSHOW && c.allowStored)
            e.handled = 1;
        if (e.reason == EVT_TOOLTIP_SUPPLY && c.supplied) {
            // The cast relies on the supply event being a qozEventToolTip, so the reason has to be
            // tested first.
            static_cast<qozEventToolTip&>(e).SetToolTipTxt(c.supplied);
            e.handled = 1;
        }
    };
    qozEvent move(EVT_MOUSEMOVE, EVTGRP_MOUSEKEY);
    dialog.SysDispatchEvent(&dialog, 101, move);
    EXPECT_EQ(shown, c.expected);
}

// Allowing the tip shows the stored text, supplying one replaces it, and when the dialog answers
// neither question the control's stored text is shown all the same.
INSTANTIATE_TEST_SUITE_P(Answers, ToolTipTest,
                         ::testing::Values(TipCase{"Stored", true, nullptr, "stored text"},
                                           TipCase{"Supplied", false, "from the dialog", "from the dialog"},
                                           TipCase{"Own", false, nullptr, "stored text"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ClickOnALabelFocusesTheFieldAddedAfterIt)
{
    class Label : public qozControl {
    public:
        Label(qozDialog* d) : qozControl(d, QOZ_KIND_TEXT, 101, 0)
        {
            SetSysObj(SYS_CreateText(d->GetSysObj(), 101, {20, 20, 80, 36}, "Width", 0));
        }
    };
    TestDialog dialog(0);
    dialog.AddControl(new Label(&dialog));
    auto* field = new TestEdit(&dialog, 102, {90, 20, 200, 42}, "12");
    dialog.AddControl(field);
    dialog.Show(1);
    // Takes the focus away from the dialog first, so that the focus seen after the click must come
    // from the click. The next line confirms the starting state.
    SYS_SetFocus(field->GetSysObj(), false);
    ASSERT_FALSE(SYS_FocusInDlg());
    qozEvent click(EVT_MOUSEBTN, EVTGRP_MOUSEKEY);
    click.modifiers = EVTMOD_LBUTTON_DOWN;
    dialog.SysDispatchEvent(&dialog, 101, click);
    EXPECT_TRUE(SYS_FocusInDlg());
    // Moving the focus does not consume the click, so the event comes back unhandled.
    EXPECT_FALSE(click.handled);
}

TEST_F(DialogTest, CollapseMenuOnTheBorderTogglesOneModePerAxis)
{
    static short choice = 0;
    static bool checks[4];
    // Stands in for the menu: it keeps a copy of the check marks it was given and returns the item
    // the test chose.
    DLGC_Hooks().collapseMenu = [](qozDialog&, const bool checked[4]) {
        std::copy(checked, checked + 4, checks);
        return choice;
    };
    TestDialog dialog(0);
    auto press = [&](short item) {
        choice = item;
        qozEvent e(EVT_MOUSEBTN, EVTGRP_MOUSEKEY);
        e.modifiers = EVTMOD_SECONDARY_DOWN | EVTMOD_ON_BORDER;
        e.source = dialog.GetSysObj();
        dialog.SysDispatchEvent(&dialog, dialog.GetId(), e);
        return e.handled;
    };
    EXPECT_TRUE(press(5));
    EXPECT_EQ(dialog.GetLRCollapseMode(), 'R');
    EXPECT_TRUE(press(7)); // the other side of the axis replaces it
    EXPECT_EQ(dialog.GetLRCollapseMode(), 'L');
    // The marks show the state before the choice takes effect. Items count from 4, so index 1 is
    // item 5, which was still in force when the menu for item 7 opened.
    EXPECT_TRUE(checks[1]);
    press(4);
    EXPECT_EQ(dialog.GetTBCollapseMode(), 'T');
    // Choosing the item that is already in force switches it off, and the left-right mode is
    // untouched because each axis keeps its own.
    press(4);
    EXPECT_EQ(dialog.GetTBCollapseMode(), 0);
    EXPECT_EQ(dialog.GetLRCollapseMode(), 'L');
    dialog.SetAllowCollapse(0);
    EXPECT_FALSE(press(6));
    EXPECT_EQ(dialog.GetTBCollapseMode(), 0);
}

TEST_F(DialogTest, CloseBoxUnmanagesAModelessDialogAndEndsAModalOne)
{
    TestDialog modeless(0);
    modeless.Manage();
    qozEventDlg close(EVT_DLG_CLOSEBOX);
    modeless.SysDispatchEvent(&modeless, modeless.GetId(), close);
    EXPECT_FALSE(modeless.IsManaged());
    EXPECT_TRUE(close.handled);

    TestDialog modal(QOZ_DLG_MODAL);
    // Sets a result of 9 first, so that the 0 read below must have come from the close box.
    modal.Terminate(9);
    qozEventDlg closeModal(EVT_DLG_CLOSEBOX);
    modal.SysDispatchEvent(&modal, modal.GetId(), closeModal);
    EXPECT_EQ(modal.GetResult(), 0);
    EXPECT_TRUE(modal.IsTerminated());
}

} // namespace

namespace {

TEST_F(DialogTest, EscapeInAControlActivatesTheDrawingWindowOrLogsWhyNot)
{
    static int activations = 0;
    activations = 0;
    TestDialog dialog(0);
    auto* button = new TestButton(&dialog, 101, {20, 20, 100, 44}, nullptr);
    dialog.AddControl(button);
    globals->curWindowId = 3;
    auto escape = [&] {
        qozEvent key(EVT_KEYDOWN, EVTGRP_MOUSEKEY);
        key.key = 5;
        dialog.SysDispatchEvent(&dialog, 101, key);
    };
    {
        // The inner scope ends this capture before the second one starts, so the first message
        // cannot turn up in the later check.
        testing_support::LogCapture log;
        escape();
        EXPECT_TRUE(log.contains("Cannot get current window")) << log.all();
    }
    // The hook answers true, which reports that the window was activated, so the second key press
    // logs no complaint.
    DLGC_Hooks().activateCurrentWindow = [] { return ++activations > 0; };
    testing_support::LogCapture log;
    escape();
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(log.contains("Cannot get current window"));
}

} // namespace

namespace {

// A modeless dialog closed by the user whose window something else showed
// again (the windows shown back after a new document): its Cancel still
// closes it, and the other windows being shown again leave it hidden.
TEST_F(DialogTest, AClosedModelessDialogShownAgainClosesWithCancelAndStaysHidden)
{
    TestDialog dialog(0);
    auto* cancel = new TestButton(&dialog, SYS_OID_CANCEL, {20, 20, 100, 44}, &dialog.trace);
    ASSERT_EQ(dialog.AddControl(cancel), 1);
    dialog.onEvent = [&](unsigned id, qozEvent& e) {
        if (id == SYS_OID_CANCEL && e.reason == EVT_PUSHBTN_HIT) {
            dialog.Unmanage();
            e.handled = 1;
        }
    };
    dialog.Manage();
    ASSERT_TRUE(dialog.IsVisible());
    dialog.Unmanage();
    ASSERT_FALSE(dialog.IsVisible());
    SYS_ShowNonModals(1);
    EXPECT_FALSE(dialog.IsVisible()) << "a closed dialog is not shown with the others";
    // Shows the window without another Manage, so Cancel's handler calls Unmanage on a dialog that
    // was already closed. The window has to be hidden even though there is no managed run left to
    // end.
    dialog.Show(1);
    ASSERT_TRUE(dialog.IsVisible());
    qozEventPushBtn hit(EVT_PUSHBTN_HIT);
    dialog.SysDispatchEvent(&dialog, SYS_OID_CANCEL, hit);
    EXPECT_FALSE(dialog.IsVisible()) << "Cancel closes it";
}

} // namespace
