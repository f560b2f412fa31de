// Shows the program's menu bar as the program builds it, with each menu
// pulled down in turn (and, for some, one submenu open), over a drawing
// window. Writes one PNG per menu into a folder and, with --seconds, keeps
// each menu up that long for a photograph of the screen.
//   menu_bar_demo [--viewer] [--small] [--out folder] [--seconds n]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/edition.h"
#include "commands/menu_bar.h"
#include "host/menus.h"
#include "host/screen.h"
#include "platform/menus.h"
#include "platform/screen_access.h"
#include "support/demo_start.h"

namespace {

// The submenu opened in a menu, by the menu's id (its position), 0 none.
int submenuShown(int menuId)
{
    switch (menuId) {
    case 131: return 6;  // Layout: Groups
    case 134: return 2;  // Pen: Colour
    case 135: return 2;  // Text: Size
    case 136: return 3;  // Dimension: Linear format
    case 137: return 19; // Verify: Surface analysis
    default: return 0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qozEdition edition = qozEdition::Kestro;
    bool small = false;
    std::string out = ".";
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--viewer") == 0)
            edition = qozEdition::KestroShare;
        else if (std::strcmp(argv[i], "--small") == 0)
            small = true;
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("menu_bar_demo", screen, strings, 1440, 900, "Kestro: menu bar"))
        return 1;
    SYS_InitMenus();
    BASE_SetEdition(edition);
    MENUBAR_BuildMenus();
    qozMenuBar* bar = small ? menuBarSmall : menuBar;
    bar->SetMenuBar(1);

    host::WindowSpec doc;
    doc.title = "Bracket.ke";
    doc.content = host::Rect::fromSize(20, 60, 1400, 800);
    demo::drawShapes(*screen.windows().create(doc), {560, 260, 900, 520}, {940, 300, 1120, 480});
    screen.present();

    host::MenuBar& live = platform::liveMenuBar();
    const std::string prefix = out + "/" + (small ? "small_" : edition == qozEdition::KestroShare ? "viewer_" : "");
    bool written = true;
    const auto menus = live.barMenus();
    for (size_t i = 0; i < menus.size(); ++i) {
        host::MenuTracker tracker(live, screen.windows());
        const host::Rect title = live.titleRects()[i];
        tracker.move({title.left + 5, 10});
        if (const int sub = submenuShown(menus[i]->id()); sub != 0 && !tracker.panels().empty()) {
            const host::Rect row = tracker.itemRect(0, sub);
            tracker.move({row.left + 40, row.top + 5});
        }
        screen.present();
        const std::string png = prefix + "menu_" + std::to_string(menus[i]->id()) + ".png";
        written = screen.writePng(png.c_str()) && written;
        std::printf("wrote %s\n", png.c_str());
        std::fflush(stdout);
        for (int t = 0; t < seconds * 10; ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            screen.present();
        }
        tracker.cancel();
    }
    MENUBAR_DestroyMenus();
    platform::useScreen(nullptr);
    return written ? 0 : 1;
}
