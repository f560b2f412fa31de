// Shows a prompt-line drop-down option menu: a small menu bar, a drawing
// window, the prompt window with the extrude tool's option slot, and the
// slot's menu open over it. After a pause the third item is chosen and the
// slot shows its label. Writes both states as PNGs.
//   option_menu_demo [open.png [chosen.png [seconds]]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/globals.h"
#include "commands/menu.h"
#include "commands/option_menu.h"
#include "display/drawing_windows.h"
#include "host/clock.h"
#include "host/menus.h"
#include "host/screen.h"
#include "platform/menus.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/demo_start.h"

namespace {

constexpr int kExtrudeMenu = 56;
// The option slot in the prompt window's coordinates.
const host::Rect kSlot{250, 10, 420, 32};

std::string gSlotText;

// The prompt window: an instruction and the option slot.
struct PromptRecord : SysWindowRecord {
    void Update() override
    {
        long w = 0;
        SYS_GetOSWinId(id, w);
        host::Port* p = GetWinPort(reinterpret_cast<WindowRef>(w));
        if (p == nullptr)
            return;
        p->setForeColor({49344, 49344, 49344});
        p->paintRect(p->bounds());
        p->setTextFont(0);
        p->setTextSize(12);
        p->setForeColor({0, 0, 0});
        p->moveTo(12, 26);
        p->drawText("Extrude: pick the profile");
        p->setForeColor({65535, 65535, 65535});
        p->paintRect(kSlot);
        p->setForeColor({32768, 32768, 32768});
        p->frameRect(kSlot);
        p->setForeColor({0, 0, 0});
        p->moveTo(kSlot.left + 8, kSlot.bottom - 7);
        p->drawText(gSlotText);
        host::Polygon arrow;
        arrow.points = {{kSlot.right - 18, kSlot.top + 8}, {kSlot.right - 8, kSlot.top + 8},
                        {kSlot.right - 13, kSlot.top + 14}};
        p->paintPoly(arrow);
    }
};

short addItem(qozMenu* menu, const char* label, unsigned id, unsigned item, char key = 0)
{
    return menu->AddItem(new qozMenuItem(label, MENU_CommandNumber(id, item), key, 1, nullptr, id, item));
}

} // namespace

int main(int argc, char** argv)
{
    const char* openPng = argc > 1 ? argv[1] : "option_menu_open.png";
    const char* chosenPng = argc > 2 ? argv[2] : "option_menu_chosen.png";
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 0;
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("option_menu_demo", screen, strings, 1000, 560, "Kestro: option menu"))
        return 1;
    SYS_InitMenus();

    // A small stand-in for the program's menu bar.
    qozMenuBar bar(1);
    qozMenu* file = new qozMenu("File", 129 * 256, 1);
    bar.Menu()->AddItem(file);
    addItem(file, "New", 129, 1, 'n');
    addItem(file, "Open...", 129, 2, 'o');
    qozMenu* edit = new qozMenu("Edit", 130 * 256, 1);
    bar.Menu()->AddItem(edit);
    addItem(edit, "Undo", 130, 1, 'z');
    qozMenu* solids = new qozMenu("Solids", 131 * 256, 1);
    bar.Menu()->AddItem(solids);
    addItem(solids, "Extrude", 131, 1);
    bar.Finalize();
    bar.SetMenuBar(1);

    host::WindowSpec doc;
    doc.title = "Bracket";
    doc.content = host::Rect::fromSize(20, 110, 960, 430);
    demo::drawShapes(*screen.windows().create(doc), {160, 90, 420, 250}, {460, 110, 600, 250});

    PromptRecord prompt;
    prompt.kind = 12;
    prompt.left = 0;
    prompt.top = 20;
    prompt.right = 1000;
    prompt.bottom = 62;
    if (SYS_CreateWindow(&prompt) != 1) {
        std::fprintf(stderr, "option_menu_demo: no prompt window\n");
        return 1;
    }
    PromptWindowId = prompt.id;
    long promptWindow = 0;
    SYS_GetOSWinId(prompt.id, promptWindow);
    screen.windows().show(reinterpret_cast<WindowRef>(promptWindow));

    // The slot shows the current value's label, as the prompt line draws it.
    unsigned value = 1;
    char text[64];
    POPUPMENU_Popup(-kExtrudeMenu, 0, 0, &value, text, sizeof text);
    gSlotText = text;
    prompt.Update();
    screen.present();

    // Keeps the screen up for a photograph.
    const auto pause = [&] {
        for (int t = 0; t < seconds * 10; ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            screen.present();
        }
    };

    // The first tracking step shows the menu: photograph it, wait, then
    // release over the third item.
    bool shown = false;
    bool written = true;
    const int left = prompt.left + kSlot.left;
    const int top = prompt.top + kSlot.bottom;
    platform::liveMenuBar().setTrackingObserver([&] {
        screen.present();
        if (shown)
            return;
        shown = true;
        written = screen.writePng(openPng) && written;
        std::printf("wrote %s\n", openPng);
        std::fflush(stdout);
        pause();
        EventRecord up;
        up.what = host::kMouseUp;
        up.where = {left + 30, top + 2 * host::kMenuItemHeight + 8};
        screen.events().post(up);
    });
    POPUPMENU_Popup(kExtrudeMenu, static_cast<short>(left), static_cast<short>(top), &value, text, sizeof text);
    std::printf("chosen value %u: %s\n", value, text);
    gSlotText = text;
    prompt.Update();
    screen.present();
    written = screen.writePng(chosenPng) && written;
    std::printf("wrote %s\n", chosenPng);
    std::fflush(stdout);
    pause();
    SYS_destroywindow(prompt.id);
    platform::useScreen(nullptr);
    return written ? 0 : 1;
}
