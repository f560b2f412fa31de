/*
 * Sends wheel, middle button and drop events through ProcessWindowEvent, or dropped files straight
 * to the receive handler, and compares the actions that come out. The fixture replaces the
 * platform hooks with ones that write a short text into a shared list, so a test reads what
 * happened as strings. An empty list means that the drawing view was left alone. Since the list
 * grows across events, tests clear it before each step they check.
 */
#include "support/scoped_prefs.h"
#include "platform/wheel_drops.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/control_utilities.h"
#include "platform/dialog_routing.h"
#include "platform_fixture.h"

namespace {

using kestro_test::PlatformTest;

std::vector<std::string> actions;

class WheelDropsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        SYS_InitWheelAndDrops();
        actions.clear();
        PlatformHooks& h = PLATFORM_Hooks();
        h.hasDrawView = [] { return hasView; };
        h.scrollView = [](short axis, double amount, double*) {
            actions.push_back("scroll " + std::to_string(axis) + " " + std::to_string(int(amount)));
            return true;
        };
        h.trackballRoll = [](short how) { actions.push_back("roll " + std::to_string(how)); };
        h.zoomCursor = [](double f) { actions.push_back("zoom " + std::to_string(int(f * 100))); };
        h.openDocument = [](const char* path, short format) {
            actions.push_back("open " + std::filesystem::path(path).filename().string() + " " + std::to_string(format));
            return true;
        };
        hasView = true;
        // The inversion comes from the preferences, so it is set here to keep the expected
        // directions fixed.
        own->mouseGroup->InvertMouse = false;
    }

    // Sends one wheel event at a screen position. Axis 1 is the vertical wheel, the default; 0 is
    // the horizontal one.
    int turn(host::Point where, int delta, uint16_t modifiers = 0, int axis = 1)
    {
        host::WindowInput input;
        input.where = where;
        input.delta = delta;
        input.modifiers = modifiers;
        input.axis = axis;
        return ProcessWindowEvent(input);
    }
    // Static so that the hook, which captures nothing, can read it and a test can change it.
    static inline bool hasView = true;
    testing_support::ScopedPrefs own;
};

// Shift scrolls, Option and Control roll, and anything else zooms, including two of these keys
// together. Caps Lock and the button-up flag are ignored in the match. The size of the delta does
// not count, just its sign: -5 with Shift scrolls by 202, the same step that 1 makes the other
// way.
TEST_F(WheelDropsTest, TheWheelScrollsRollsOrZoomsByTheModifiersHeldExactly)
{
    makeWindow(1, {100, 100, 500, 400});
    host::Point inside{300, 250};
    WindowRef w = screen.windows().findWindow(inside).window;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(SYS_GetWindowClass(w), nullptr);
    // The window takes the wheel as it is made: nothing installs it by hand.
    struct Case {
        int delta;
        uint16_t modifiers;
        const char* action;
    } cases[] = {
        {3, 0, "zoom 75"},
        {-1, 0, "zoom 125"},
        {0, 0, "zoom 75"}, // no delta counts as forwards
        {1, host::kModShift, "scroll 1 -202"},
        {-5, host::kModShift, "scroll 1 202"},
        {1, host::kModOption, "roll 1"},
        {-1, host::kModOption, "roll 0"},
        {1, host::kModControl, "roll 2"},
        {-1, host::kModControl, "roll 3"},
        {1, host::kModShift | host::kModOption, "zoom 75"},
        {1, host::kModCommand, "zoom 75"},
        {1, host::kModShift | host::kModCapsLock | host::kModButtonUp, "scroll 1 -202"},
    };
    for (const Case& c : cases) {
        actions.clear();
        EXPECT_EQ(turn(inside, c.delta, c.modifiers), kEventHandled);
        EXPECT_EQ(actions, std::vector<std::string>{c.action}) << c.delta << " " << c.modifiers;
    }
    // Forwards now gives 125 instead of 75.
    own->mouseGroup->InvertMouse = true;
    actions.clear();
    turn(inside, 1);
    EXPECT_EQ(actions, std::vector<std::string>{"zoom 125"}) << "the preference reverses the zoom";
    hasView = false;
    actions.clear();
    // Without a drawing view the vertical wheel is still reported as handled, while the horizontal
    // one below is passed on.
    EXPECT_EQ(turn(inside, 1), kEventHandled);
    EXPECT_TRUE(actions.empty()) << "no drawing view: nothing";
    EXPECT_EQ(turn(inside, 1, 0, 0), kEventNotHandled) << "a horizontal wheel falls through";
}

// A dialog created directly on the screen needs its event handler installed by hand. Shift, which
// would scroll a drawing, has no effect on the drawing view here.
TEST_F(WheelDropsTest, OverADialogTheWheelGoesToTheDialogAndNeverZooms)
{
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Dialog;
    spec.content = {600, 100, 800, 300};
    host::Window* dialog = screen.windows().create(spec);
    SYSInstallEventHandler(dialog);
    EXPECT_EQ(turn({700, 200}, -2), kEventHandled);
    EXPECT_EQ(turn({700, 200}, 2, host::kModShift), kEventHandled);
    EXPECT_TRUE(actions.empty()) << "the drawing view is left alone";
}

std::vector<int> g_dialogReasons;

// The mouse at (700, 200) is at (100, 100) inside the dialog, well left of the bar that starts at
// 178, so the wheel reaches the bar from elsewhere in the dialog. Backwards gives the step up
// reason and forwards the step down reason.
TEST_F(WheelDropsTest, ADialogMadeByThePlatformScrollsItsScrollBarUnderTheWheel)
{
    unsigned dialog = SYS_CreateDialog(0, "Wheel", {600, 100, 799, 299}, 0);
    ASSERT_NE(dialog, 0u);
    unsigned bar = SYS_CreateSlider(dialog, 5, {178, 10, 193, 190}, 0x1);
    ASSERT_NE(bar, 0u);
    int framework = 0;
    SYS_SetDialogData(dialog, &framework);
    g_dialogReasons.clear();
    DLG_FrameworkHooks().dispatch = [](void*, const DialogEvent& e) { g_dialogReasons.push_back(e.reason); };
    SYS_SetSliderIncrs(bar, 3, 10);
    // Starts at 50 so that there is room to step in both directions.
    SYS_SetSliderValue(bar, 50);
    SYS_Show(dialog, 1);
    EXPECT_EQ(turn({700, 200}, -1), kEventHandled);
    EXPECT_EQ(turn({700, 200}, 1), kEventHandled);
    EXPECT_EQ(g_dialogReasons, (std::vector<int>{kSliderStepUpReason, kSliderStepDownReason}));
    EXPECT_TRUE(actions.empty()) << "the drawing view is left alone";
    // The hooks are global and would otherwise stay in force after this test.
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    SYS_DestroyDialog(dialog);
}

// The window is created on the screen without a window record or an installed handler. The event
// counts as handled, yet no action follows.
TEST_F(WheelDropsTest, AWindowThatIsNoneOfTheProgramsIgnoresTheWheel)
{
    host::WindowSpec spec;
    spec.content = {100, 100, 500, 400};
    screen.windows().create(spec);
    EXPECT_EQ(turn({300, 250}, 1), kEventHandled);
    EXPECT_TRUE(actions.empty());
}

// Pressing sets the button state to 2 and releasing returns it to 0, but the event itself is
// reported as not handled.
TEST_F(WheelDropsTest, TheMiddleButtonSetsAndClearsThePumpsButtonState)
{
    host::WindowInput input;
    input.kind = host::WindowInput::Kind::MiddleDown;
    EXPECT_EQ(ProcessWindowEvent(input), kEventNotHandled);
    EXPECT_EQ(platform::buttonState(), 2);
    input.kind = host::WindowInput::Kind::MiddleUp;
    ProcessWindowEvent(input);
    EXPECT_EQ(platform::buttonState(), 0);
}

// Six paths are dropped at once and two open. The extension is matched without regard to case, so
// part.KX counts; notes.txt has another extension, kx has none, missing.kx was not created, and
// the last name is 300 letters long and does not exist either.
TEST_F(WheelDropsTest, DroppedDocumentsAndExchangeFilesOpenAndOthersAreIgnored)
{
    // The process id keeps test runs at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kestro_drops_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"part.KX", "notes.txt", "model.ke", "kx"})
        std::fclose(std::fopen((dir / name).c_str(), "w"));
    DragItems drag{{(dir / "part.KX").string(), (dir / "notes.txt").string(), (dir / "model.ke").string(),
                    (dir / "missing.kx").string(), (dir / "kx").string(), dir.string() + "/" + std::string(300, 'a') + ".kx"}};
    // With no current window the whole drop is ignored, even the good files.
    globals->curWindowId = -1;
    MyReceiveHandler(nullptr, nullptr, drag);
    EXPECT_TRUE(actions.empty()) << "no current window";
    globals->curWindowId = 1;
    MyReceiveHandler(nullptr, nullptr, drag);
    EXPECT_EQ(actions, (std::vector<std::string>{"open part.KX 4", "open model.ke 4"}));
    actions.clear();
    // A check that answers 0 stops the drop before any file is opened.
    PLATFORM_Hooks().symbolCheckEditingState = [] { return short(0); };
    MyReceiveHandler(nullptr, nullptr, drag);
    EXPECT_TRUE(actions.empty()) << "the symbol editing stays open";
    PLATFORM_Hooks().symbolCheckEditingState = nullptr;
    // Through the screen: a drop event reaches the handler.
    actions.clear();
    host::WindowInput input;
    input.kind = host::WindowInput::Kind::DropFile;
    input.path = (dir / "model.ke").string();
    ProcessWindowEvent(input);
    EXPECT_EQ(actions, std::vector<std::string>{"open model.ke 4"});
    std::filesystem::remove_all(dir);
}

} // namespace
