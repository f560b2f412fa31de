// The fixture of the menu bar tests: the menu objects' fixture with the
// shipped strings, a recorder of the commands that reach the command switch,
// and the bars torn down after each test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/international_strings.h"
#include "base/upcalls.h"
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "menu_fixture.h"
#include "platform/clipboard.h"
#include "platform/movies.h"
#include "ui/dialog.h"

namespace kestro_test {

// A menu as its entries read: an item of the menu's own commands as its
// item number, a separator as 0, a submenu as minus its id, an item of
// another menu's command as that command number.
using MenuBarShape = std::vector<long>;

class MenuBarTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &strings;
        QTMOV_SetInstalled(false);
        gMenuPartsAddInInstalled = false;
        SYS_PasteboardCreate();
        switched().clear();
        VIEW_Hooks().instreamOptions = [](unsigned menu, unsigned item) { switched().push_back({menu, item}); };
    }
    void TearDown() override
    {
        MENUBAR_DestroyMenus();
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        DLGC_Hooks().checkMenuItem = nullptr;
        BASE_Upcalls().unitsChanged = nullptr;
        BASE_Upcalls().checkWindowItem = nullptr;
        SYS_PasteboardCreate();
        SS = nullptr;
        MenuTest::TearDown();
    }

    // The commands that reached the command switch, in order.
    static std::vector<std::pair<unsigned, unsigned>>& switched()
    {
        static std::vector<std::pair<unsigned, unsigned>> s;
        return s;
    }

    static MenuBarShape shapeOf(const qozMenu* menu)
    {
        MenuBarShape shape;
        const unsigned id = menu->Cmd() / 256;
        for (int p = 1; p <= static_cast<int>(menu->EntryCount()); ++p) {
            if (const qozMenu* sub = menu->SubmenuAt(p)) {
                shape.push_back(-static_cast<long>(sub->Cmd() / 256));
            } else if (const qozMenuItem* item = menu->ItemAt(p)) {
                const unsigned cmd = item->Cmd();
                shape.push_back(cmd == 0 ? 0 : cmd / 256 == id ? static_cast<long>(cmd % 256) : static_cast<long>(cmd));
            }
        }
        return shape;
    }

    // The ids of a bar's menus in order.
    static std::vector<unsigned> barOrder(const qozMenuBar* bar)
    {
        std::vector<unsigned> ids;
        for (int p = 1; p <= static_cast<int>(bar->Menu()->EntryCount()); ++p)
            if (const qozMenu* m = bar->Menu()->SubmenuAt(p))
                ids.push_back(m->Cmd() / 256);
        return ids;
    }

    static qozMenu* menuOf(unsigned id) { return menuBar != nullptr ? menuBar->Menu()->FindMenu(id) : nullptr; }

    void build(qozEdition edition)
    {
        MENUBAR_DestroyMenus();
        BASE_SetEdition(edition);
        MENUBAR_BuildMenus();
        ASSERT_NE(menuBar, nullptr);
        ASSERT_NE(menuBarSmall, nullptr);
    }

    InternationalString strings;
};

} // namespace kestro_test
