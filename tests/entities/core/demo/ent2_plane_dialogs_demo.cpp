// The working plane dialog with its name row and the change-layer dialog
// over a small layer tree, on a real screen (run by hand):
//   ent2_plane_dialogs_demo [--png prefix]
// --png writes prefix-plane.png and prefix-layer.png once each dialog is up.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/international_strings.h"
#include "entities/core/change_layer_dialog.h"
#include "entities/core/layers.h"
#include "entities/core/work_plane_dialog.h"
#include "host/screen.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/timers.h"

#include "support/demo_start.h"

int main(int argc, char** argv)
{
    const std::string png = demo::pngPath(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("ent2_plane_dialogs_demo", screen, strings, 900, 560, "Plane and layer dialogs")) return 1;
    // Once a dialog is up: the screen drawn and written, the dialog closed.
    demo::ModalShot shot(screen, png.empty() ? "" : png + "-plane.png");
    {
        qozWorkPlnDlgC plane(qozWorkPlnDlgC::kShowName, QOZ_DLG_MODAL);
        plane.SetName("Bench top");
        plane.origin = Pt3D(12.5, -3, 0.75);
        plane.xAxis = Pt3D(1, 0, 0);
        plane.yAxis = Pt3D(0, 0.7071, 0.7071);
        plane.Manage();
    }

    LayerClass layers(0);
    layerlist = &layers;
    const uint16_t walls = layers.AddLayerUser("Walls", 0, 0);
    layers.AddLayerUser("Outer", walls, 0);
    const uint16_t inner = layers.AddLayerUser("Inner", walls, 0);
    layers.AddLayerUser("Furniture", 0, 0);
    shot.file = png + "-layer.png";
    uint16_t chosen = inner;
    DLG_LayerChange("Move to layer", &chosen);
    layerlist = nullptr;

    shot.stop();
    SS = nullptr;
    platform::useScreen(nullptr);
    return shot.result;
}
