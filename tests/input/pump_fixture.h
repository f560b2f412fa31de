// The fixture of the input pump's tests: the program's windows on a screen
// in memory, one drawing window made current with a document of the test's,
// a clock the script advances, the snap engine and the selection set, and a
// script of mouse and key events that the event queue hands out one by one
// when nothing else waits (each step advancing the clock first). A script
// that runs out ends the running tool (NewOption), so that no wait hangs,
// and says so in ranOut.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "display/program_windows_fixture.h"
#include "base/prefs.h"
#include "base/prefs_assistant.h"
#include "entities/core/construction_plane.h"
#include "host/clock.h"
#include "host/events.h"
#include "input/area_input.h"
#include "input/drop_input.h"
#include "input/event_input.h"
#include "input/input_hooks.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "platform/draw_hooks.h"
#include "platform/input.h"

namespace pump_testing {

struct PumpStep {
    uint32_t ticks = 1; // advanced before the event is handed out
    host::EventRecord event;
    std::function<void()> before; // run before the event is handed out
};

class PumpTest : public program_windows::ProgramWindowsTest {
protected:
    // The drawing window's content, in screen pixels.
    static constexpr short kLeft = 100, kTop = 120, kWidth = 500, kHeight = 400;

    void SetUp() override
    {
        host::setClock(&clock);
        clock.advanceTicks(1000);
        ProgramWindowsTest::SetUp();
        INPUT_Hooks() = InputHooks{};
        // The preferences made the snap engine through these: left in, a
        // later test's preferences made an engine again, whose snap caches
        // outlived their objects once that test's hooks were off.
        PREFS_SnapEngineUpcalls() = SnapEngineUpcalls{};
        PLATFORM_DrawHooks().trackMouse = nullptr;
        marqueeTrack().clear();
        resetInputState();
        drawing = makeDrawing(doc, kLeft, kTop, kLeft + kWidth, kTop + kHeight);
        plane = std::make_unique<CPClass>(0);
        drawing->CP = plane.get();
        makeCurrent(drawing);
        ASSERT_EQ(globals->curWindowId, drawing->WindowId);
        content = contentOf(drawing->WindowId);
        doc.view->SetWinLimits(0, 0, static_cast<short>(content.width()), static_cast<short>(content.height()));
        SNAP_MakeEngine();
        // The pointer position of the last snap step is kept by the engine's
        // class, not by the engine: a test that ended with snapping on left
        // its last position there, and a step at that same position in the
        // next test was skipped, leaving the snapped point where it was.
        SCData::ClearOldLocations();
        SNAP_InstallHooks();
        // The snap caches the engine makes go with their objects, as the
        // program's hooks have it.
        SNAPPTS_InstallHooks();
        // The objects keep their window boxes through the view's window
        // mapping, as the program installs it at start-up: without it the
        // boxes were made in view units, and a click on a curve beyond the
        // box it happened to have there was turned away by the pick's quick
        // test (the end points of a spline, say, while its middle was hit).
        savedViewToWin = ENT_Hooks().viewToWin;
        ENT_Hooks().viewToWin = [](double x, double y, double z, short* h, short* v) {
            if (curview != nullptr) curview->ViewToWin(x, y, z, h, v);
        };
        // The user's snapping is off: the snapped point is the pointer's
        // point of the work plane (tests of snapping switch it on).
        SmartCursor->EnableSnaps(1, 0);
        gSelect = new SelectClass;
        screen.events().setUpdateSource([this](host::EventRecord& e) { return nextScripted(e); });
        // The windows start with everything to draw: draw it now.
        for (auto& w : screen.windows().frontToBack())
            screen.windows().beginUpdate(w);
    }

    void TearDown() override
    {
        // The document's objects go while the hooks that made their snap
        // caches (and free them) are still installed.
        doc.entities->FreeList(1);
        ENT_Hooks().viewToWin = savedViewToWin;
        screen.events().setUpdateSource(nullptr);
        delete gSelect;
        gSelect = nullptr;
        delete SmartCursor;
        SmartCursor = nullptr;
        SCData::ClearOldLocations();
        INPUT_Hooks() = InputHooks{};
        // The preferences made the snap engine through these: left in, a
        // later test's preferences made an engine again, whose snap caches
        // outlived their objects once that test's hooks were off.
        PREFS_SnapEngineUpcalls() = SnapEngineUpcalls{};
        PLATFORM_DrawHooks().trackMouse = nullptr;
        resetInputState();
        if (globals != nullptr)
            globals->SetExecuteWinDblClick(nullptr);
        cp = nullptr;
        ProgramWindowsTest::TearDown();
        host::setClock(nullptr);
    }

    static void resetInputState()
    {
        NewOption = 0;
        disableSmartPopup = 0;
        gIgnoreRightButton = 0;
        gDidRepaint = 0;
        dblClick = 0;
        EVT_AbortDragDrop();
        EVT_EnteredGetModelPt = 0;
        lastSnap = Pt3D{};
    }

    // --- The script --------------------------------------------------------
    bool nextScripted(host::EventRecord& e)
    {
        if (script.empty()) {
            ranOut = true;
            NewOption = 1;
            return false;
        }
        PumpStep step = script.front();
        script.pop_front();
        clock.advanceTicks(step.ticks);
        if (step.before)
            step.before();
        e = step.event;
        e.when = host::ticks();
        modifiers = e.modifiers;
        return true;
    }

    host::EventRecord record(uint16_t what, short x, short y, uint32_t message = 0)
    {
        host::EventRecord e;
        e.what = what;
        e.message = message;
        e.where = {content.left + x, content.top + y};
        e.modifiers = modifiersNow;
        if (what != host::kMouseDown && !buttonHeld)
            e.modifiers |= host::kModButtonUp;
        return e;
    }
    // Positions are local to the drawing window's content.
    void move(short x, short y, uint32_t ticks = 1) { script.push_back({ticks, record(host::kNullEvent, x, y), nullptr}); }
    void press(short x, short y, uint32_t ticks = 1)
    {
        buttonHeld = true;
        script.push_back({ticks, record(host::kMouseDown, x, y, host::kLeftButton), nullptr});
    }
    void release(short x, short y, uint32_t ticks = 1)
    {
        buttonHeld = false;
        script.push_back({ticks, record(host::kMouseUp, x, y, host::kLeftButton), nullptr});
    }
    void click(short x, short y, uint32_t ticks = 1)
    {
        press(x, y, ticks);
        release(x, y, 1);
    }
    void key(unsigned char ch, short x = 250, short y = 200, uint32_t ticks = 1)
    {
        script.push_back({ticks, record(host::kKeyDown, x, y, ch), nullptr});
    }
    // A marquee dragged between two window positions: the press, then the
    // pointer followed through the middle to the far corner while the
    // button is held (the marquee's own tracking), then the release.
    void dragMarquee(short x1, short y1, short x2, short y2)
    {
        marqueeTrack() = {{static_cast<short>((x1 + x2) / 2), static_cast<short>((y1 + y2) / 2)}, {x2, y2}};
        PLATFORM_DrawHooks().trackMouse = [](short* x, short* y, bool* over) {
            if (marqueeTrack().empty()) return false;
            *x = marqueeTrack().front().first;
            *y = marqueeTrack().front().second;
            marqueeTrack().erase(marqueeTrack().begin());
            *over = true;
            return true;
        };
        press(x1, y1);
        release(x1, y1);
        move(x2, y2);
    }
    // The same with model points of the current view, and a click on one.
    std::pair<short, short> at(const Pt3D& p) const
    {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        return {x, y};
    }
    void dragBox(const Pt3D& from, const Pt3D& to)
    {
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        dragMarquee(x1, y1, x2, y2);
    }
    void clickOn(const Pt3D& p)
    {
        const auto [x, y] = at(p);
        click(x, y);
        move(x, y);
    }
    // The objects of the selection table, in its order.
    std::vector<EntData*> table() const
    {
        std::vector<EntData*> out;
        for (long i = 0; i < gSelect->Count(); ++i) out.push_back(gSelect->Record(i).ent);
        return out;
    }
    static std::vector<std::pair<short, short>>& marqueeTrack()
    {
        static std::vector<std::pair<short, short>> points;
        return points;
    }
    // Runs `action` when the script reaches this point (with a null event
    // at the position given).
    void then(std::function<void()> action, short x = 250, short y = 200)
    {
        script.push_back({1, record(host::kNullEvent, x, y), std::move(action)});
    }
    // Modifier bits that the following scripted events carry.
    void hold(uint16_t bits) { modifiersNow = bits; }

    // One pump call.
    struct Pumped {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
    };
    Pumped pump(short mode = 0)
    {
        Pumped out;
        EVT_GetMouse(&out.x, &out.y, &out.key, &out.button, mode, &out.window);
        return out;
    }

    // The work plane's point under a window position (what the snap engine
    // gives with nothing near the pointer).
    Pt3D planePointAt(short x, short y) const
    {
        Pt3D p;
        doc.view->WinToMod(x, y, &p.x, &p.y, &p.z);
        plane->ModToCon(p, &p);
        return p;
    }

    host::ManualClock clock;
    program_windows::Document doc;
    std::unique_ptr<CPClass> plane;
    qozWindowClass* drawing = nullptr;
    host::Rect content;
    std::deque<PumpStep> script;
    bool ranOut = false;
    bool buttonHeld = false;
    uint16_t modifiersNow = 0;
    uint16_t modifiers = 0;
    void (*savedViewToWin)(double, double, double, short*, short*) = nullptr;
};

} // namespace pump_testing
