/*
 * Tests how the input code handles stroke commands, double clicks, and drag and drop. The fixture
 * puts recording hooks in place of the real stroke, editor and picture handlers; they write to one
 * spy reached through a global pointer, and the spy also holds the answers some of them give. A
 * test sets those answers, calls the code and then reads the records. Placements are driven by the
 * scripted mouse of the base fixture, while the target drag gets its SDL events from a tick hook.
 */
#include "input/drop_input.h"

#include <vector>

#include <SDL.h>

#include "pump_fixture.h"

namespace pump_testing {
namespace {

// Two of the fields, recognise and pictureHandled, are answers that the hooks return; the others
// are records. Tests clear it by assigning a fresh value, which keeps its address and so leaves
// gPumpDrop valid, but also sets both answers back to false.
struct PumpDropSpy {
    int tracks = 0;
    std::vector<long> processed;
    bool recognise = false;
    std::vector<short> edits;
    std::vector<EntData*> pictures;
    bool pictureHandled = false;
    std::vector<std::pair<short, long>> drops; // reason, user value
    std::vector<Pt3D> dropPoints;
};
// The hooks use this without a check, so it has to be set before one can fire.
PumpDropSpy* gPumpDrop = nullptr;

class PumpDropTest : public PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        gPumpDrop = &spy;
        InputHooks& h = INPUT_Hooks();
        h.strokeTrackStroke = [](short*, short*, long* code) {
            ++gPumpDrop->tracks;
            *code = 0x50000; // a code beyond 16 bits arrives whole
            return gPumpDrop->recognise;
        };
        h.strokeProcessCode = [](short*, short*, long code) { gPumpDrop->processed.push_back(code); };
        h.editEntity = [](short mode) { gPumpDrop->edits.push_back(mode); };
        h.showPictureOnce = [](EntData* e) {
            gPumpDrop->pictures.push_back(e);
            return gPumpDrop->pictureHandled;
        };
    }
    void TearDown() override
    {
        gPumpDrop = nullptr;
        PumpTest::TearDown();
    }

    // A plain test entity with its type field overwritten is enough here, since the double-click
    // code is to choose by type.
    EntData* addSelected(EntType type)
    {
        auto* e = new entity_testing::TestEntity;
        e->m_flags.type = type;
        doc.entities->Insert(e);
        gSelect->SelectOne(e, 0, 1, 0);
        return e;
    }

    PumpDropSpy spy;
};

// The first two rows differ in recognition alone: both are tracked once, but only the recognised
// stroke is processed and gives 1. In the other rows a condition is missing, so even a
// recognisable stroke is not tracked.
TEST_F(PumpDropTest, StrokesAreTrackedOnlyWhileCommandIsHeldAndStrokesAreOn)
{
    const struct {
        bool command, enabled, recognised;
        short result;
        int tracks;
        size_t runs;
    } cases[] = {
        {true, true, true, 1, 1, 1},  {true, true, false, 0, 1, 0}, {false, true, true, 0, 0, 0},
        {true, false, true, 0, 0, 0}, {false, false, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        spy = PumpDropSpy{};
        spy.recognise = c.recognised;
        globals->keyState[GlobalClass::cmdKeyState] = c.command ? 500 : 0;
        globals->strokesEnabled = c.enabled ? 1 : 0;
        EXPECT_EQ(EVT_ExecuteStrokeCmd(0), c.result);
        EXPECT_EQ(spy.tracks, c.tracks);
        EXPECT_EQ(spy.processed.size(), c.runs);
        if (c.runs == 1) {
            // 0x50000 is 327680 and its low 16 bits are zero, so a code squeezed through a short
            // would arrive as 0 and fail here.
            EXPECT_EQ(spy.processed[0], 0x50000);
        }
    }
}

TEST_F(PumpDropTest, TheCommandKeyHookIsInstalledAndGesturesSwitchStrokesOffMeanwhile)
{
    EVT_InstallHooks();
    EXPECT_NE(globals->GetExecuteWhenCmdHit(), nullptr);
    EXPECT_NE(VIEW_Hooks().getModelPts, nullptr);
    EXPECT_NE(VIEW_Upcalls().getArea, nullptr);
    EXPECT_EQ(ENT_Hooks().notImplemented, EVT_NotImplementedYet);
    // While the pump runs a gesture (here the zoom tool's loop), a stroke
    // drawn with Command is not taken.
    static short seen = -1;
    // Tries a stroke from inside the gesture. The variable is static because a lambda without
    // captures can't reach a local one.
    INPUT_Hooks().viewZoom = [](short) { seen = EVT_ExecuteStrokeCmd(0); };
    spy.recognise = true;
    hold(host::kModControl | host::kModOption | host::kModCommand);
    click(100, 100);
    pump();
    // Tells three cases apart: -1 means the zoom hook never ran, 1 that a stroke was taken, and 0
    // that it ran and the stroke was refused.
    EXPECT_EQ(seen, 0);
    // The switch-off has to end with the gesture, or later strokes would be ignored.
    EXPECT_EQ(globals->strokesEnabled, 1);
}

TEST_F(PumpDropTest, ADoubleClickOpensTheEditorUnlessAPictureWasShown)
{
    EXPECT_FALSE(EVT_DblClickVerify()) << "nothing selected";
    EXPECT_TRUE(spy.edits.empty());

    addSelected(ENT_LINE);
    EXPECT_TRUE(EVT_DblClickVerify());
    EXPECT_EQ(spy.edits, (std::vector<short>{1}));
    EXPECT_TRUE(spy.pictures.empty()) << "only pictures are offered to the picture display";

    spy = PumpDropSpy{};
    EntData* picture = addSelected(static_cast<EntType>(26));
    spy.pictureHandled = true;
    // True even though no editor opens: showing the picture counts as handling the double click.
    EXPECT_TRUE(EVT_DblClickVerify());
    EXPECT_EQ(spy.pictures, (std::vector<EntData*>{picture}));
    EXPECT_TRUE(spy.edits.empty());

    // The picture from the step above is still selected; just the hook's answer changes, and with
    // it the outcome.
    spy = PumpDropSpy{};
    spy.pictureHandled = false;
    EXPECT_TRUE(EVT_DblClickVerify());
    EXPECT_EQ(spy.edits, (std::vector<short>{1})) << "a picture in its full display opens the editor";
}

TEST_F(PumpDropTest, ADoubleClickFollowsTheLinkAndStillOpensTheEditor)
{
    static int played = 0;
    // A static keeps its value when the test is repeated in one process, so it is zeroed here as
    // well.
    played = 0;
    ENT_Hooks().playSound = [](EntData*) { ++played; };
    addSelected(ENT_SOUND);
    EXPECT_TRUE(EVT_DblClickVerify());
    EXPECT_EQ(played, 1);
    EXPECT_EQ(spy.edits, (std::vector<short>{1}));
    EXPECT_TRUE(spy.pictures.empty());
}

// Stands in for the caller's drop action. It adds to drops and dropPoints together, so equal
// indexes belong to the same call.
short recordDrop(EVT_DAClass* action, Pt3D p, short reason)
{
    gPumpDrop->drops.emplace_back(reason, action->userData);
    gPumpDrop->dropPoints.push_back(p);
    return 0;
}

TEST_F(PumpDropTest, AnInvalidPlacementIsRefusedAndStoresNothing)
{
    // Each call breaks one condition: the first has an unaccepted mode with a good action, the
    // second an accepted mode without an action.
    EXPECT_FALSE(EVT_ActivateDragDrop(3, recordDrop, 1));
    EXPECT_FALSE(EVT_ActivateDragDrop(2, nullptr, 1));
    EXPECT_EQ(EVT_GetDragDropMode(), 0);
    EXPECT_FALSE(HandleDragDrop());
    EXPECT_TRUE(script.empty() || !ranOut);
}

TEST_F(PumpDropTest, APlacementPlacesOnePointWithTheCallersValue)
{
    // The mouse script is laid down before the call because EVT_ActivateDragDrop runs the
    // placement to its end before it returns; no pump() follows.
    move(100, 100);
    click(150, 140);
    EXPECT_TRUE(EVT_ActivateDragDrop(2, recordDrop, 77));
    EXPECT_EQ(EVT_GetDragDropMode(), 0);
    EXPECT_FALSE(ranOut);
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(spy.drops.empty());
    for (const auto& d : spy.drops)
        EXPECT_EQ(d.second, 77);
    // Earlier calls may carry other reasons; the last one has to be reason 4, at the model point
    // under the click.
    EXPECT_EQ(spy.drops.back().first, 4);
    EXPECT_TRUE(spy.dropPoints.back() == planePointAt(150, 140));
}

// The target drag follows the pointer while the button is held: the
// screen's own mouse state, which the script moves on the clock's ticks.
struct PumpDragScript {
    host::EventQueue* queue = nullptr;
    std::vector<std::pair<int, int>> moves; // screen positions, one a tick
    int picks = 0;
};
// pumpDragTick dereferences this unchecked, so it is set before the tick hook goes in and cleared
// after the hook is taken out.
PumpDragScript* gPumpDrag = nullptr;

// Feeds one event per tick: with the two moves used below, ticks one and two move the pointer and
// tick three releases the button. Without that release the drag would have no end.
void pumpDragTick()
{
    PumpDragScript& d = *gPumpDrag;
    SDL_Event e{};
    if (!d.moves.empty()) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = d.moves.front().first;
        e.motion.y = d.moves.front().second;
        d.moves.erase(d.moves.begin());
    } else {
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 0;
        e.button.y = 0;
    }
    d.queue->translate(&e);
}

TEST_F(PumpDropTest, ATargetDragOverEmptySpaceChoosesNothingAndSelectsNothing)
{
    PumpDragScript drag;
    drag.queue = &screen.events();
    drag.moves = {{content.left + 100, content.top + 100}, {content.left + 140, content.top + 90}};
    gPumpDrag = &drag;
    // The button goes down before the drag starts, since the drag lasts as long as it is held. SDL
    // positions are relative to the screen, hence the content offsets added to the window
    // positions.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = content.left + 80;
    down.button.y = content.top + 80;
    screen.events().translate(&down);
    SYS_SetTickHook(pumpDragTick);
    EXPECT_TRUE(EVT_ActivateDragDrop(1, recordDrop, 9));
    SYS_SetTickHook(nullptr);
    gPumpDrag = nullptr;
    EXPECT_TRUE(drag.moves.empty()) << "the drag followed the pointer until the release";
    ASSERT_EQ(spy.drops.size(), 1u);
    // Reason 3 arrives once with the caller's value, where the placement above ended with reason
    // 4.
    EXPECT_EQ(spy.drops[0], std::make_pair(short(3), 9L));
    EXPECT_EQ(gSelect->Count(), 0);
    // Back at zero, so each selection notification level opened during the drag was closed again.
    EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    EXPECT_EQ(EVT_GetDragDropMode(), 0);
    // Discards events left over from the translated mouse input, so they don't reach whatever
    // reads the queue next.
    screen.events().flush();
}

} // namespace
} // namespace pump_testing
