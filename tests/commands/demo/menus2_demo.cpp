// Opens, one after the other, the Pen, Text, Dimension, Verify, Render and
// Animation menus of the full menu bar (and one submenu of each where it
// has some) and writes each state as a PNG.
//   menus2_demo [folder [seconds]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/edition.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "host/menus.h"
#include "host/screen.h"
#include "platform/menus.h"
#include "platform/screen_access.h"
#include "support/demo_start.h"

namespace {

struct Shot {
    const char* name;
    unsigned menu;
    int submenuPosition; // 0: the menu alone
};

// The bar index of a menu id among the bar's menus, -1 when absent.
int barIndexOf(const host::MenuBar& bar, unsigned id)
{
    const auto& menus = bar.barMenus();
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus[i]->id() == static_cast<int>(id))
            return static_cast<int>(i);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("menus2_demo", screen, strings, 1440, 900, "Kestro: menus"))
        return 1;
    RTI_PushApplicationEdition();
    SYS_InitMenus();
    MENUBAR_BuildMenus();
    if (menuBar == nullptr) {
        std::fprintf(stderr, "menus2_demo: no menu bar\n");
        return 1;
    }
    menuBar->SetMenuBar(1);
    // The font submenus as the text service fills them at start-up, and the
    // standards as the dimension service lists them.
    MBAR_UpdateFontMenu(MENU_IdFont);
    MBAR_UpdateFontMenu(MENU_IdDimFont);
    MBAR_SetDimStandards({{1, "ANSI"}, {2, "ISO"}, {3, "DIN"}, {4, "JIS"}});

    const Shot shots[] = {
        {"pen", MENU_IdPen, 0},           {"pen_weight", MENU_IdPen, 3},  {"pen_fill_pattern", MENU_IdPen, 11}, {"pen_arrowheads", MENU_IdPen, 6},
        {"text", MENU_IdText, 0},         {"text_size", MENU_IdText, 2},  {"text_font", MENU_IdText, 1},
        {"dimension", MENU_IdDimension, 0}, {"dimension_angular", MENU_IdDimension, 5},
        {"dimension_standards", MENU_IdDimension, 11}, {"verify", MENU_IdVerify, 0},
        {"verify_surface", MENU_IdVerify, 19}, {"render", MENU_IdRender, 0}, {"animation", MENU_IdAnimation, 0},
    };
    host::MenuBar& bar = platform::liveMenuBar();
    bool written = true;
    for (const Shot& shot : shots) {
        const int index = barIndexOf(bar, shot.menu);
        if (index < 0) {
            std::fprintf(stderr, "menus2_demo: menu %u is not in the bar\n", shot.menu);
            written = false;
            continue;
        }
        const host::Rect title = bar.titleRects()[static_cast<size_t>(index)];
        {
            host::MenuTracker tracker(bar, screen.windows());
            tracker.move({(title.left + title.right) / 2, (title.top + title.bottom) / 2});
            if (shot.submenuPosition > 0 && !tracker.panels().empty()) {
                const host::Rect row = tracker.itemRect(0, shot.submenuPosition);
                tracker.move({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
            }
            screen.present();
            const std::string path = folder + "/menus2_" + shot.name + ".png";
            written = screen.writePng(path.c_str()) && written;
            std::printf("wrote %s\n", path.c_str());
            std::fflush(stdout);
            for (int t = 0; t < seconds * 10; ++t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                screen.present();
            }
            tracker.cancel();
        }
        screen.present();
    }
    MENUBAR_DestroyMenus();
    platform::useScreen(nullptr);
    return written ? 0 : 1;
}
