// The fixture of the Pen, Text, Dimension, Verify, Render and Animation
// menu tests: the shipped strings, a recorder in the command switch's slot
// and in the menus' own callback slots, and a bar holding the menus under
// test as `menuBar`.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/international_strings.h"
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"
#include "display/view_hooks.h"
#include "menu_fixture.h"
#include "platform/movies.h"

namespace kestro_test {

class Menus2Test : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &strings;
        MENU_CallbackHooks() = MenuCallbackHooks{};
        VIEW_Hooks().instreamOptions = [](unsigned menu, unsigned item) { switched().push_back({menu, item}); };
        switched().clear();
        QTMOV_SetInstalled(false);
    }
    void TearDown() override
    {
        menuBar = nullptr;
        bar.reset();
        VIEW_Hooks().instreamOptions = nullptr;
        MENU_CallbackHooks() = MenuCallbackHooks{};
        QTMOV_SetInstalled(false);
        SS = nullptr;
        MenuTest::TearDown();
    }

    // The commands that reached the command switch, in order.
    static std::vector<std::pair<unsigned, unsigned>>& switched()
    {
        static std::vector<std::pair<unsigned, unsigned>> s;
        return s;
    }

    // A bar of the given menus, made `menuBar`.
    void makeMenusBar(std::initializer_list<qozMenu* (*)()> builders)
    {
        menuBar = nullptr;
        bar.reset();
        bar = std::make_unique<qozMenuBar>(1);
        for (auto build : builders)
            bar->Menu()->AddItem(build());
        bar->Finalize();
        menuBar = bar.get();
    }
    qozMenu* menuOf(unsigned id) const { return bar->Menu()->FindMenu(id); }

    InternationalString strings;
    std::unique_ptr<qozMenuBar> bar;
};

} // namespace kestro_test
