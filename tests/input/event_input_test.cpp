/*
 * Scripts key, mouse and modifier events, fetches them through the input pump and checks both what
 * the caller gets back and which hook slots were called. The fixture fills the slots with lambdas
 * that capture nothing, so they write to the test's spy record through one file-level pointer. A
 * typical test queues events with key, click, move and hold, calls pump, then compares the
 * returned key, button and window with the spy and with shared globals such as NewOption and
 * globals->keyState. That shared state outlives a single fetch, so tests that run several cases
 * put it back between them.
 */
#include "input/event_input.h"

#include <string>
#include <tuple>
#include <vector>

#include "pump_fixture.h"

#include "base/international_strings.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"
#include "input/snap_points.h"
#include "entities/core/entity_hooks.h"
#include "ui/dialog.h"

namespace pump_testing {
namespace {

// What the pump asked of the hook slots.
struct PumpSpy {
    // Holds just the keys the numeric bar accepted; a key it refused leaves no trace here.
    std::string barKeys;
    // Keys offered to the shortcut search. The fixture installs no search hook, so this stays
    // empty unless a test sets kbSearchChr itself.
    std::string searched;
    int cuts = 0;
    std::vector<std::tuple<short, short, short>> translates; // mode, x, y
    std::vector<short> zooms;
    std::vector<short> arcballs;
    std::vector<bool> deselectSwitch;
    std::vector<std::pair<short, short>> popups;
    // The message kind and its text; a null text is recorded as an empty string.
    std::vector<std::pair<short, std::string>> prompts;
    // The button that the fetch inside a nested pump returned; -1 means that fetch did not run.
    int popupNestedSeen = -1;
};
// Set from SetUp to TearDown. The hook lambdas dereference it without a check, so the slots that
// use it must not be called outside that span.
PumpSpy* gPumpSpy = nullptr;

class PumpEventTest : public PumpTest {
protected:
    // The base set-up runs first, so the spies are laid over whatever it leaves in the slots. A
    // test that needs another behaviour assigns its own lambda afterwards, and that one replaces
    // the spy.
    void SetUp() override
    {
        PumpTest::SetUp();
        gPumpSpy = &spy;
        InputHooks& h = INPUT_Hooks();
        h.viewTranslate = [](short mode, short x, short y, short, char) {
            gPumpSpy->translates.emplace_back(mode, x, y);
        };
        h.viewZoom = [](short mode) { gPumpSpy->zooms.push_back(mode); };
        h.arcball = [](short mode) { gPumpSpy->arcballs.push_back(mode); };
        h.smartPopRightButton = [](short x, short y) { gPumpSpy->popups.emplace_back(x, y); };
        h.cutSelection = [] { ++gPumpSpy->cuts; };
        WINDOW_Hooks().qbarEnableDeSelect = [](bool on) { gPumpSpy->deselectSwitch.push_back(on); };
        // The return value tells the pump whether the bar took the key: '5' is recorded and
        // returns true, while 'w' returns false and goes on to the tool.
        WINDOW_Hooks().qbarTypeKey = [](char k) {
            const bool numeric = (k >= '0' && k <= '9') || k == '+' || k == '-' || k == '.';
            if (numeric)
                gPumpSpy->barKeys += k;
            return numeric;
        };
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            gPumpSpy->prompts.emplace_back(kind, text != nullptr ? text : "");
        };
    }
    // The spy pointer and the dialog slots are cleared before the base fixture is taken down.
    // checkMenuItem is filled by a single test but cleared after each one, so that test needs no
    // clean-up of its own.
    void TearDown() override
    {
        gPumpSpy = nullptr;
        DLGC_Hooks().promptMessage = nullptr;
        DLGC_Hooks().checkMenuItem = nullptr;
        PumpTest::TearDown();
    }

    PumpSpy spy;
};

// Slots 2 to 4 keep their value when read, while 1, 5, 6 and 7 are reset to 0 by the first read. A
// second read therefore returns true for slot 3 and false for slot 5.
TEST_F(PumpEventTest, ModifierLatchesAreStatesAndTheOthersClearOnReading)
{
    struct Case {
        short slot;
        bool state;
    };
    const Case cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}, {7, false}};
    for (const Case& c : cases) {
        // A latch counts as set for any of these non-zero values: a positive one such as a press
        // tick, and -1, which marks a release.
        for (int32_t value : {1234, -1}) {
            globals->keyState[c.slot] = value;
            EXPECT_TRUE(EVT_CheckKey(c.slot)) << "slot " << c.slot;
            EXPECT_EQ(EVT_CheckKey(c.slot), c.state) << "slot " << c.slot << " read twice";
            EXPECT_EQ(globals->keyState[c.slot], c.state ? value : 0) << "slot " << c.slot;
            globals->keyState[c.slot] = 0;
        }
    }
    for (int slot = 1; slot <= 7; ++slot)
        globals->keyState[slot] = 99;
    // Slot -1 is a request to drop pending latches, not an index: it returns false although all
    // seven are set, zeroes 1, 5, 6 and 7, and leaves 99 in the modifier slots 2 to 4.
    EXPECT_FALSE(EVT_CheckKey(-1));
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_EQ(globals->keyState[slot], slot >= 2 && slot <= 4 ? 99 : 0) << "slot " << slot;
}

// Shift goes down and up again within the script. The first fetch stores the press tick, the
// second stores -1, which still reads as held, and the third clears the slot, so a short press can
// be noticed after the key is already up.
TEST_F(PumpEventTest, ShiftReadsAsHeldWithItsPressTickThenReleasedThenUp)
{
    hold(host::kModShift);
    move(10, 10, 5);
    hold(0);
    move(20, 20);
    move(30, 30);
    pump();
    const int32_t pressed = globals->keyState[GlobalClass::shiftKeyState];
    EXPECT_EQ(pressed, static_cast<int32_t>(host::ticks()));
    EXPECT_TRUE(EVT_CheckKey(GlobalClass::shiftKeyState));
    pump();
    EXPECT_EQ(globals->keyState[GlobalClass::shiftKeyState], -1);
    EXPECT_TRUE(EVT_CheckKey(GlobalClass::shiftKeyState));
    pump();
    EXPECT_FALSE(EVT_CheckKey(GlobalClass::shiftKeyState));
}

// Return comes out of the platform as key 7: the wait for a click ends on it
// and leaves the next click for the caller.
TEST_F(PumpEventTest, ReturnEndsTheWaitForAClickWithTheMappedReturnKey)
{
    key(13);
    click(100, 100);
    Pumped out = pump(1);
    EXPECT_EQ(out.key, kReturnKey);
    EXPECT_EQ(out.button, kNoButton);
    EXPECT_FALSE(ranOut);
    // A click is two script entries, a press and a release, so a count of 2 means that neither was
    // consumed.
    EXPECT_EQ(script.size(), 2u) << "the click after Return was taken by the wait";
}

// Both letters are passed over inside a single waiting fetch. That ranOut stays false shows the
// click ended the wait, not the end of the script.
TEST_F(PumpEventTest, OrdinaryKeysNeverEndTheWaitForAClick)
{
    key('a');
    key('q');
    click(120, 80);
    Pumped out = pump(1);
    EXPECT_EQ(out.button, kPrimaryButton);
    EXPECT_EQ(out.window, drawing->WindowId);
    EXPECT_EQ(out.x, 120);
    EXPECT_EQ(out.y, 80);
    EXPECT_FALSE(ranOut);
}

// Each key is followed through the order of takers: a key no shortcut knows is offered to the bar,
// then to the tool; a known one goes to the shortcut search instead. '~' is what the caller gets
// when somebody else took the key.
TEST_F(PumpEventTest, KeysGoToTheShortcutsTheNumericBarThePromptFieldOrTheTool)
{
    struct Case {
        char key;
        bool shortcut;   // the shortcut store knows the key
        bool runs;       // a single-key shortcut runs for it
        char returned;
        const char* barSaw;
        const char* what;
    };
    // In the last row '7' is known to the shortcut store, so the bar is skipped; the search then
    // reports that nothing ran, and the key comes back as '7'.
    const Case cases[] = {
        {'5', false, false, '~', "5", "a digit opens the numeric bar"},
        {'.', false, false, '~', ".", "a decimal point too"},
        {'w', false, false, 'w', "", "a plain letter reaches the tool"},
        {'e', true, true, '~', "", "a shortcut that ran is swallowed"},
        {'7', true, false, '7', "", "a shortcut digit is not offered to the bar"},
    };
    // The lambdas cannot capture the loop variable, so they read the case through this static
    // pointer. It points into a local array and is valid just while this test runs.
    static const Case* current = nullptr;
    // The slot answers the opposite question to the table: true means that no shortcut uses the
    // key.
    INPUT_Hooks().kbUniqueKey = [](char, short, short) { return !current->shortcut; };
    INPUT_Hooks().kbSearchChr = [](char k) {
        gPumpSpy->searched += k;
        return current->runs;
    };
    for (const Case& c : cases) {
        current = &c;
        spy.barKeys.clear();
        key(static_cast<unsigned char>(c.key));
        Pumped out = pump();
        EXPECT_EQ(out.key, c.returned) << c.what;
        EXPECT_EQ(spy.barKeys, c.barSaw) << c.what;
    }
    // None of these five routes may end the running tool.
    EXPECT_EQ(NewOption, 0);
}

// A shortcut key held down repeats; the repeats waiting behind it are
// swallowed, but a digit typed right after them is the user's next input
// and reaches the numeric bar on the next fetch.
TEST_F(PumpEventTest, AShortcutsRepeatsAreSwallowedButTheKeyAfterThemStays)
{
    INPUT_Hooks().kbUniqueKey = [](char k, short, short) { return k != 'e'; };
    INPUT_Hooks().kbSearchChr = [](char k) {
        gPumpSpy->searched += k;
        return k == 'e';
    };
    struct Case {
        const char* waiting; // the keys in the queue, the shortcut first
        const char* barSaw;
        // Swallowing stops at the first different key. For "e5e" the first fetch takes the leading
        // e and leaves 5 and the last e, hence 2; for "eeee" nothing is left.
        size_t left;         // events still waiting after the first fetch
    };
    const Case cases[] = {
        {"eee5", "5", 1},
        {"e5", "5", 1},
        {"e5e", "5", 2},
        {"eeee", "", 0},
    };
    for (const Case& c : cases) {
        spy.barKeys.clear();
        spy.searched.clear();
        // The keys are posted straight to the queue instead of the script, so all of them are
        // already waiting when the first fetch looks for repeats.
        for (const char* k = c.waiting; *k != 0; ++k)
            screen.events().post(record(host::kKeyDown, 250, 200, static_cast<unsigned char>(*k)));
        EXPECT_EQ(pump().key, '~') << c.waiting;
        // One entry means the repeats were dropped without running the shortcut again. This has to
        // be checked before the queue is drained, because the last e of "e5e" is searched during
        // the draining.
        EXPECT_EQ(spy.searched, "e") << c.waiting;
        EXPECT_EQ(screen.events().size(), c.left) << c.waiting;
        while (screen.events().size() != 0)
            pump();
        EXPECT_EQ(spy.barKeys, c.barSaw) << c.waiting;
        NewOption = 0;
    }
}

// The search hook here would accept any key, so an empty record proves that the prompt field was
// asked first and ended the matter.
TEST_F(PumpEventTest, ThePromptFieldTakesKeysBeforeTheShortcuts)
{
    WINDOW_Hooks().promptEditString = [](char k) { return k == 'z'; };
    INPUT_Hooks().kbSearchChr = [](char k) {
        gPumpSpy->searched += k;
        return true;
    };
    key('z');
    EXPECT_EQ(pump().key, '~');
    EXPECT_EQ(spy.searched, "");
}

// Escape raises NewOption together with the abort latch. Delete has an effect only with a
// selection, where it runs the cut once and also ends the tool.
TEST_F(PumpEventTest, EscapeEndsTheToolAndBackspaceCutsOnlyASelection)
{
    key(27);
    pump();
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], GlobalClass::kAbortEndsTool)
        << "the palette leaves the end to the main loop";
    // Escape's traces are removed so that the zero expected after the Delete key says something
    // about that key alone.
    NewOption = 0;
    globals->keyState[GlobalClass::abortRequested] = 0;

    key(127); // Delete, mapped to Backspace
    pump();
    EXPECT_EQ(spy.cuts, 0);
    EXPECT_EQ(NewOption, 0) << "Backspace without a selection does nothing";

    EntData* entity = new entity_testing::TestEntity;
    doc.entities->Insert(entity);
    gSelect->SelectOne(entity, 0, 1, 0);
    ASSERT_EQ(gSelect->Count(), 1);
    key(127);
    pump();
    EXPECT_EQ(spy.cuts, 1);
    EXPECT_EQ(NewOption, 1);
}

// Covers both uses of the arrows: plain ones scroll the drawing view, and with Shift held they
// turn the dynamic view and leave the drawing view's box alone.
TEST_F(PumpEventTest, ArrowsScrollByTheStepOrTurnTheDynamicViewWithShift)
{
    // One press scrolls by the view's scroll step (code 202: a fiftieth of
    // the box), left and right along x, up and down along y.
    struct Case {
        unsigned char arrow;
        double fx, fy; // change of the view's box in box widths
    };
    const Case cases[] = {{28, 0.02, 0}, {29, -0.02, 0}, {30, 0, 0.02}, {31, 0, -0.02}};
    // The first scroll fits the box to the window's shape; start from there.
    doc.view->Scroll(0, 202);
    for (const Case& c : cases) {
        const Pt3D before = doc.view->data.viewMin;
        // The step is a share of the current box, so the box is measured again before each key: a
        // box 500 wide moves by 0.02 * 500 = 10. Distances are compared by size, so the table's
        // signs do not enter the check.
        const double w = doc.view->data.viewMax.x - before.x, h = doc.view->data.viewMax.y - before.y;
        key(c.arrow);
        Pumped out = pump();
        // Arrow codes come back raised by 100, so 28 returns as 128. That does not fit a signed
        // char, hence the cast before comparing.
        EXPECT_EQ(static_cast<unsigned char>(out.key), c.arrow + 100);
        const Pt3D after = doc.view->data.viewMin;
        EXPECT_NEAR(std::fabs(after.x - before.x), std::fabs(c.fx) * w, 1e-6) << int(c.arrow);
        EXPECT_NEAR(std::fabs(after.y - before.y), std::fabs(c.fy) * h, 1e-6) << int(c.arrow);
    }

    // Static so that the hook lambda can return its address without a capture.
    static ViewClass dynamic;
    dynamic.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    dynamic.SetWinLimits(0, 0, 500, 400);
    VIEW_Upcalls().dynamicView = []() -> ViewClass* { return &dynamic; };
    const Pt3D upBefore = dynamic.data.upPt;
    const Pt3D boxBefore = doc.view->data.viewMin;
    hold(host::kModShift);
    key(30);
    pump();
    EXPECT_FALSE(dynamic.data.upPt == upBefore) << "Shift-up turns the dynamic view";
    EXPECT_EQ(curview, &dynamic);
    EXPECT_TRUE(doc.view->data.viewMin == boxBefore) << "the drawing view is not scrolled";
    // The pump made the dynamic view current, so both the slot and the current view are put back
    // before the test ends.
    VIEW_Upcalls().dynamicView = nullptr;
    VIEW_SetCurviewPtr(doc.view.get());
}

// With menu 100, item 0 current, a selected entity and a nudge distance of 0.5, the arrow leaves
// the view where it is. Setting the distance to 0 is the one change before the second press, which
// then scrolls.
TEST_F(PumpEventTest, TheSelectionToolKeepsTheArrowsWhenItNudges)
{
    EntData* entity = new entity_testing::TestEntity;
    doc.entities->Insert(entity);
    gSelect->SelectOne(entity, 0, 1, 0);
    prefs = new UserPrefs;
    prefs->generalGroup->NudgeDistance = 0.5;
    globals->curMenuId = 100;
    globals->curMenuItem = 0;
    const Pt3D before = doc.view->data.viewMin;
    key(29);
    pump();
    EXPECT_TRUE(doc.view->data.viewMin == before);
    prefs->generalGroup->NudgeDistance = 0;
    key(29);
    pump();
    EXPECT_FALSE(doc.view->data.viewMin == before) << "without a nudge distance the arrows scroll";
    // prefs is a global that this test filled, so it is deleted and nulled here; a dangling
    // pointer would otherwise reach the next test.
    delete prefs;
    prefs = nullptr;
}

// Each row holds a set of modifiers during one click. A click that started a view tool or the menu
// must come back as kNoButton, or the active tool would act on it as well.
TEST_F(PumpEventTest, ModifierClicksRunTheViewToolsAndComeBackAsNothing)
{
    struct Case {
        uint16_t modifiers;
        int translates, zooms, arcballs, popups;
        const char* what;
    };
    const Case cases[] = {
        {host::kModControl | host::kModOption, 0, 1, 0, 0, "Control-Option zooms"},
        {host::kModControl | host::kModShift, 1, 0, 0, 0, "Control-Shift pans"},
        {host::kModControl | host::kModCommand, 0, 0, 1, 0, "Control-Command turns the arcball"},
        {host::kModControl, 0, 0, 0, 1, "Control alone opens the context menu"},
        {0, 0, 0, 0, 0, "a plain click reaches the tool"},
    };
    for (const Case& c : cases) {
        // Assigning a fresh value empties the record but keeps its address, so gPumpSpy stays
        // valid.
        spy = PumpSpy{};
        hold(c.modifiers);
        click(200, 150);
        hold(0);
        move(201, 150);
        Pumped out = pump();
        EXPECT_EQ(static_cast<int>(spy.translates.size()), c.translates) << c.what;
        EXPECT_EQ(static_cast<int>(spy.zooms.size()), c.zooms) << c.what;
        EXPECT_EQ(static_cast<int>(spy.arcballs.size()), c.arcballs) << c.what;
        EXPECT_EQ(static_cast<int>(spy.popups.size()), c.popups) << c.what;
        // A row with any expected call counts as handled; the last row has four zeros and so
        // expects the primary button.
        const bool handled = c.translates + c.zooms + c.arcballs + c.popups > 0;
        EXPECT_EQ(out.button, handled ? kNoButton : kPrimaryButton) << c.what;
        // The popup lock and the stroke switch must be at their idle values after each gesture, or
        // later clicks would be treated differently.
        EXPECT_EQ(disableSmartPopup, 0) << c.what;
        EXPECT_EQ(globals->strokesEnabled, 1) << c.what;
        // Leftover events, modifier latches and the button state would carry into the next row; a
        // Control latch still set would turn the plain click of the last row into a menu click.
        script.clear();
        for (int slot : {2, 3, 4, 10})
            globals->keyState[slot] = 0;
        platform::setButtonState(0);
    }
    // The arcball switches the numeric bar's deselect action off around it.
    spy = PumpSpy{};
    hold(host::kModControl | host::kModCommand);
    click(200, 150);
    pump();
    // The order matters: off before the arcball runs, on again after it returns.
    EXPECT_EQ(spy.deselectSwitch, (std::vector<bool>{false, true}));
    ASSERT_EQ(spy.arcballs.size(), 1u);
    EXPECT_EQ(spy.arcballs[0], 2);
}

// The pan is told the position of the click itself, 210,160, along with mode 5; a pan from the
// space bar uses mode 10.
TEST_F(PumpEventTest, ThePanFromAClickStartsAtThatClick)
{
    hold(host::kModControl | host::kModShift);
    click(210, 160);
    pump();
    ASSERT_EQ(spy.translates.size(), 1u);
    EXPECT_EQ(spy.translates[0], std::make_tuple(short(5), short(210), short(160)));
}

TEST_F(PumpEventTest, NoGestureOrContextMenuStartsInsideANestedPump)
{
    // Replaces the fixture's zoom spy with one that fetches events itself, as a tool with its own
    // loop does. The button it receives is stored for the check after the outer pump returns.
    INPUT_Hooks().viewZoom = [](short) {
        // The zoom tool's own loop pumps events: a Control-click there
        // neither zooms again nor opens the context menu.
        gPumpSpy->zooms.push_back(10);
        short x, y, button, window;
        char k;
        EVT_GetMouse(&x, &y, &k, &button, 0, &window);
        gPumpSpy->popupNestedSeen = button;
    };
    hold(host::kModControl | host::kModOption);
    // Press and release are scripted apart so that the modifiers can change from Control-Option to
    // Control alone between them, which outside a nested pump is the menu gesture.
    press(200, 150);
    hold(host::kModControl);
    move(205, 150);
    hold(0);
    release(205, 150);
    pump();
    EXPECT_EQ(spy.zooms.size(), 1u);
    EXPECT_TRUE(spy.popups.empty());
    EXPECT_EQ(spy.popupNestedSeen, kPrimaryButton) << "the nested pump hands the click to the zoom tool";
}

// One fetch handles the whole hold: it pans at 100 and 110, then sees the key come up and returns
// with nothing for the tool.
TEST_F(PumpEventTest, TheSpaceBarPansWithEachClickWhileItIsHeld)
{
    host::EventQueue& q = screen.events();
    // The held state of key 49 is separate from the typed space; the pump keeps panning for as
    // long as this state reads down.
    q.setKeyDown(49, true);
    key(' ');
    click(100, 100);
    click(110, 100);
    // Runs between the second and third click, so the third finds the key up and both its entries
    // stay in the script.
    then([&q] { q.setKeyDown(49, false); });
    click(120, 100);
    Pumped out = pump();
    EXPECT_EQ(out.key, '~');
    EXPECT_EQ(out.button, kNoButton);
    ASSERT_EQ(spy.translates.size(), 2u);
    EXPECT_EQ(std::get<0>(spy.translates[0]), 10);
    EXPECT_EQ(std::get<1>(spy.translates[0]), 100);
    EXPECT_EQ(std::get<1>(spy.translates[1]), 110);
    EXPECT_EQ(script.size(), 2u) << "the click after the space bar came up waits for the tool";
}

// While gIgnoreRightButton is set, a Control-click reaches the caller as an ordinary primary
// click.
TEST_F(PumpEventTest, AContextMenuIsNotOpenedWhileInputTakesTheSecondaryClick)
{
    gIgnoreRightButton = 1;
    hold(host::kModControl);
    click(200, 150);
    Pumped out = pump();
    EXPECT_TRUE(spy.popups.empty());
    EXPECT_EQ(out.button, kPrimaryButton);
}

// The position is kept in the globals' paste fields, beyond the fetch that returned it.
TEST_F(PumpEventTest, APrimaryClickInTheDrawingIsRememberedAsTheLastClick)
{
    click(321, 123);
    pump();
    EXPECT_EQ(globals->pasteX, 321);
    EXPECT_EQ(globals->pasteY, 123);
}

// A click in the palette window is offered to the prompt first and, when that refuses, to the
// palettes; a click in the trackball window goes straight to its own hook.
TEST_F(PumpEventTest, ClicksInOtherWindowsGoToThePromptThePalettesOrTheTrackball)
{
    static std::vector<std::string> offers;
    // The list is static for the lambdas' sake and would keep its entries if the test ran again in
    // the same process.
    offers.clear();
    WINDOW_Hooks().promptSelect = [](short, short, short) {
        offers.push_back("prompt");
        return false;
    };
    INPUT_Hooks().popupSelect = [](short, short x, short y) {
        offers.push_back("palette " + std::to_string(x) + "," + std::to_string(y));
        return true;
    };
    INPUT_Hooks().trackballMouseDown = [](short x, short y) {
        offers.push_back("trackball " + std::to_string(x) + "," + std::to_string(y));
    };
    qozWindowClass* palette = makeWindow(kFloatingKind, 800, 120, 900, 300);
    qozWindowClass* trackball = makeWindow(kTrackballKind, 800, 400, 900, 500);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(trackball, nullptr);
    SYS_SetCurrentWindow(palette->WindowId, 2);
    SYS_SetCurrentWindow(trackball->WindowId, 2);
    // The drawing is made current again after the two other windows, because the click positions
    // below are measured from its content.
    makeCurrent(drawing);
    const host::Rect p = contentOf(palette->WindowId), t = contentOf(trackball->WindowId);
    // Positions are given relative to the drawing window's content.
    click(static_cast<short>(p.left - content.left + 10), static_cast<short>(p.top - content.top + 20));
    Pumped out = pump(1);
    EXPECT_EQ(out.window, palette->WindowId);
    script.clear();
    platform::setButtonState(0);
    click(static_cast<short>(t.left - content.left + 5), static_cast<short>(t.top - content.top + 6));
    out = pump();
    EXPECT_EQ(out.button, kNoButton);
    // The hooks receive coordinates local to their window: the click placed 10,20 inside the
    // palette's content arrives as 10,20.
    EXPECT_EQ(offers, (std::vector<std::string>{"prompt", "palette 10,20", "trackball 5,6"}));
    EXPECT_EQ(NewOption, 0);
}

// One key has two effects, chosen by where the pointer snaps: away from the plane's origin it
// moves the plane there, and at the origin it turns the plane.
TEST_F(PumpEventTest, TheWorkPlaneKeyMovesThePlaneToTheSnapOrTurnsItAtItsOrigin)
{
    static std::vector<short> modified;
    static std::vector<std::pair<short, short>> checked;
    modified.clear();
    checked.clear();
    INPUT_Hooks().workPlaneModify = [](short code) { modified.push_back(code); };
    DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool) {
        checked.emplace_back(static_cast<short>(menu), static_cast<short>(item));
    };
    GEI_Init();
    // These installs supply the real curve, picking and snap code, so the end point is found by
    // the snap engine and not by a stub.
    CURVE_InstallHooks();
    ENTSEL_InstallPickTests();
    SNAPPTS_InstallHooks();
    SmartCursor->EnableSnaps(1, 1);
    const Pt3D end = planePointAt(250, 200);
    auto* line = new LineClass(planePointAt(100, 100), end);
    doc.entities->Insert(line);
    line->Regen();
    line->m_flags.displayed = 1;
    plane->DisplayCP(0);
    short wx = 0, wy = 0;
    doc.view->ModToWin(end, &wx, &wy);
    // The pointer is deliberately 2 and 1 pixels off the end point. The origin can equal the end
    // exactly only if it was taken from the snap and not from the pointer.
    move(static_cast<short>(wx + 2), static_cast<short>(wy + 1));
    key('c', static_cast<short>(wx + 2), static_cast<short>(wy + 1));
    pump();
    pump();
    ASSERT_EQ(SmartCursor->GetCurSnapType(), SK_EndPoint);
    EXPECT_TRUE(plane->Record().origin == end) << "the plane's origin moves to the snap";
    EXPECT_EQ(modified, (std::vector<short>{4}));
    EXPECT_EQ(plane->DisplayCP(), 1) << "a hidden plane is shown";
    EXPECT_EQ(checked, (std::vector<std::pair<short, short>>{{133, 18}}));

    // At the plane's origin the key turns the plane one step: from the top
    // plane (normal along z) with code 3.
    modified.clear();
    // Still within reach of the same end point, which is now the plane's origin, so the second
    // effect applies.
    key('c', static_cast<short>(wx + 1), static_cast<short>(wy + 2));
    pump();
    EXPECT_EQ(modified, (std::vector<short>{3}));
}

// The return value reports whether the number was accepted; a refused one is replaced by 38 in
// both the current cursor and the globals. Number 21 is refused between the accepted 20 and 22, so
// a simple range check would not do.
TEST_F(PumpEventTest, ToolCursorsOutsideTheirRangeFallBackToTheDefault)
{
    const struct {
        short n;
        bool valid;
        short shown;
    } cases[] = {{20, true, 20}, {21, false, 38}, {22, true, 22}, {87, true, 87}, {129, true, 129},
                 {130, false, 38}, {-1, false, 38}};
    for (const auto& c : cases) {
        EXPECT_EQ(EVT_SetSarnixCursor(c.n), c.valid) << c.n;
        EXPECT_EQ(evt_CurrentSarnixCursor, c.shown) << c.n;
        EXPECT_EQ(globals->cursorId, c.shown) << c.n;
    }
    prefs = new UserPrefs;
    prefs->generalGroup->ToolCursors = 0;
    // 87 is a valid number, yet with tool cursors switched off the globals get 1.
    EVT_SetSarnixCursor(87);
    EXPECT_EQ(globals->cursorId, 1) << "without tool cursors the arrow shows";
    delete prefs;
    prefs = nullptr;
}

// The placeholder shows its prompt, then keeps fetching events. It returns here because the script
// runs out, so at least one event source must be able to end it.
TEST_F(PumpEventTest, ThePlaceholderToolShowsItsTextAndRunsUntilANewTool)
{
    move(10, 10);
    move(20, 20);
    EVT_NotImplementedYet();
    ASSERT_FALSE(spy.prompts.empty());
    EXPECT_EQ(spy.prompts[0].first, 1);
    EXPECT_EQ(spy.prompts[0].second, SS->Str(1583));
    // The shipped strings have the text.
    InternationalString shipped;
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    EXPECT_STREQ(shipped.Str(1583), "This tool is not available yet. Choose another tool.");
    EXPECT_STRNE(shipped.Str(1584), "");
    EXPECT_TRUE(ranOut) << "it pumped every event until the tool ended";
}

// With nothing waiting, modes 0 and 2 report no abort. Escape is then tried with mode 3 and a
// click with mode 1.
TEST_F(PumpEventTest, AbortPollingTakesEscapeOrAClickByMode)
{
    EXPECT_FALSE(EVT_CheckAbort(0));
    EXPECT_FALSE(EVT_CheckAbort(2));
    screen.events().post(record(host::kKeyDown, 10, 10, 27));
    EXPECT_TRUE(EVT_CheckAbort(3));
    // Removes the Escape, which could otherwise answer the next poll in place of the click.
    screen.events().flush();
    click(50, 50);
    EXPECT_TRUE(EVT_CheckAbort(1));
}

} // namespace
} // namespace pump_testing
