// Shows a framework dialog with a tree control of a few hundred rows: layers
// with check boxes, each with open groups of objects, some selected, closed
// and bold, scrolled part of the way down. Runs until the window is closed
// or OK is pressed.
//   tree_demo [--png file]
// --png writes the composed screen after start-up and ends.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"
#include "support/demo_start.h"
#include "ui/tree_control.h"

namespace {

class LayerTreeDialog : public qozDialog {
public:
    LayerTreeDialog() : qozDialog(SYS_OID_DIALOG, "Layers and Objects", {60, 40, 479, 519}, 0, 0, "Tree Demo")
    {
        tree = new qozTreeControl(this, 101, 0, {12, 12, 407, 430});
        AddControl(tree);
        tree->SetLeftMargin(22);
        const char* kinds[] = {"Line", "Arc", "Spline", "Extrusion", "Blend", "Dimension"};
        for (int layer = 0; layer < 12; ++layer) {
            auto* item = new qozTreeItemChecked(("Layer " + std::to_string(layer + 1)).c_str(), layer % 3 != 1);
            tree->Add(item);
            if (layer == 0)
                item->SetStyle(TREE_STYLE_BOLD);
            for (int group = 0; group < 3; ++group) {
                auto* g = new qozTreeItemChecked(("Group " + std::to_string(group + 1)).c_str(), group != 2);
                item->AddToSubTree(g);
                for (int obj = 0; obj < 8; ++obj)
                    g->AddToSubTree(new qozTreeItemChecked(
                        (std::string(kinds[(obj + group) % 6]) + " " + std::to_string(obj + 1)).c_str(),
                        obj % 4 != 3));
                g->OpenSubTree(layer != 4 || group != 1);
            }
            item->OpenSubTree(layer != 7);
        }
        AddControl(new qozPushBtnControl(this, SYS_OID_OK, 0x1, "OK", {328, 442, 407, 465}));
    }
    void DispatchEvent(unsigned id, qozEvent& event) override
    {
        if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
            done = true;
            event.handled = 1;
        }
    }
    qozTreeControl* tree;
    bool done = false;
};

void pump(short sleepTicks)
{
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    SYS_GetEvent(&x, &y, &key, &button, &window, sleepTicks);
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = demo::pngArgument(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("tree_demo", screen, strings, 560, 580, "Kestro tree control")) return 1;
    demo::dialogsOnColourScreen();

    int result = 0;
    {
        auto dialog = std::make_unique<LayerTreeDialog>();
        dialog->Manage();
        qozTreeControl* tree = dialog->tree;
        tree->UpdateScrollBars(1);
        // A few rows down, with a selection in view.
        tree->SetTopItem(tree->GetNthItem(20));
        tree->SetCurSelect(tree->GetNthItem(24));
        tree->InvalidateRect(1);
        for (int i = 0; i < 20; ++i)
            pump(0);
        std::printf("tree_demo: %ld rows\n", tree->RowCount());
        screen.present();
        if (png) {
            result = screen.writePng(png) ? 0 : 1;
        } else {
            while (!dialog->done && !screen.events().quitRequested())
                pump(2);
        }
    }
    demo::stop();
    return result;
}
