// The fixture of the menu tests: the platform's fresh state with its menu
// layer, empty hook tables, the flagship edition running, and a small menu
// bar standing in for the program's (the real bars are assembled later).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "commands/menu.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "host/menus.h"
#include "platform/journal_events.h"
#include "platform/menus.h"
#include "../platform/platform_fixture.h"

namespace kestro_test {

class MenuTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        SYS_InitMenus();
        ENT_Hooks() = EntHooks{};
        WINDOW_Hooks() = WindowHooks{};
        BASE_SetEdition(qozEdition::Kestro);
        calls().clear();
        journal().clear();
    }
    void TearDown() override
    {
        menuBar = menuBarSmall = nullptr;
        ENT_Hooks() = EntHooks{};
        WINDOW_Hooks() = WindowHooks{};
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        SYS_InitMenus();
        PlatformTest::TearDown();
    }

    // The user values of every callback run.
    static std::vector<std::pair<unsigned, unsigned>>& calls()
    {
        static std::vector<std::pair<unsigned, unsigned>> c;
        return c;
    }
    static short record(unsigned a, unsigned b)
    {
        calls().push_back({a, b});
        return 1;
    }

    // Choices replayed as from a running journal, in order.
    static std::vector<long>& journal()
    {
        static std::vector<long> j;
        return j;
    }
    void replayChoices(std::vector<long> choices)
    {
        journal() = std::move(choices);
        PLATFORM_Hooks().journalPlaying = [] { return true; };
        PLATFORM_Hooks().journalNext = [](JournEventClass& r) {
            if (journal().empty())
                return false;
            r = JournEventClass{};
            r.kind = kJournMenuSelect;
            r.message = static_cast<int32_t>(journal().front());
            journal().erase(journal().begin());
            return true;
        };
    }

    static host::Menu& platformMenu(const qozMenu* menu) { return *platform::menuOfHandle(menu->Handle()); }

    // File (129): New, Open..., a separator, the Recent submenu (140: two
    // documents) and Quit; View (132): three items and the Work Plane
    // submenu (14: Top, Front).
    std::unique_ptr<qozMenuBar> makeBar(unsigned id = 1)
    {
        auto bar = std::make_unique<qozMenuBar>(id);
        qozMenu* file = new qozMenu("File", 129 * 256, 1);
        bar->Menu()->AddItem(file);
        file->AddItem(new qozMenuItem("New", MENU_CommandNumber(129, 1), 'n', 1, record, 129, 1));
        file->AddItem(new qozMenuItem("Open...", MENU_CommandNumber(129, 2), 'o', 1, record, 129, 2));
        file->AddSeparatorItem();
        qozMenu* recent = new qozMenu("Recent", 140 * 256, 0);
        file->AddItem(recent);
        recent->AddItem(new qozMenuItem("Bracket.ke", MENU_CommandNumber(140, 1), 0, 0, record, 140, 1));
        recent->AddItem(new qozMenuItem("Housing.ke", MENU_CommandNumber(140, 2), 0, 0, record, 140, 2));
        file->AddItem(new qozMenuItem("Quit", MENU_CommandNumber(129, 5), 'q', 1, record, 129, 5));
        qozMenu* view = new qozMenu("View", 132 * 256, 1);
        bar->Menu()->AddItem(view);
        view->AddItem(new qozMenuItem("Redraw", MENU_CommandNumber(132, 1), 'r', 0, record, 132, 1));
        view->AddItem(new qozMenuItem("Grid", MENU_CommandNumber(132, 2), 0, 0, record, 132, 2));
        view->AddItem(new qozMenuItem("Axes", MENU_CommandNumber(132, 3), 0, 0, nullptr, 132, 3));
        qozMenu* plane = new qozMenu("Work Plane", 14 * 256, 0);
        view->AddItem(plane);
        plane->AddItem(new qozMenuItem("Top", MENU_CommandNumber(14, 1), 0, 0, record, 14, 1));
        plane->AddItem(new qozMenuItem("Front", MENU_CommandNumber(14, 2), 0, 0, record, 14, 2));
        bar->Finalize();
        return bar;
    }

    // A program window standing for the prompt line (kind 12) under the bar.
    short makePromptWindow()
    {
        return makeWindow(12, {0, 20, 1000, 61}).id;
    }

    // Posts the release that chooses the item at a screen height.
    void releaseAt(int x, int y)
    {
        EventRecord e;
        e.what = host::kMouseUp;
        e.where = {x, y};
        events().post(e);
        platform::setButtonState(1);
    }
};

} // namespace kestro_test
