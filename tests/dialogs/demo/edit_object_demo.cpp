// Shows the Edit Object dialog over two selected lines of different colours
// on two layers, on its attributes tab: the status line counts two lines,
// the colour and layer lists choose nothing, the pen rows show the lines'
// common pattern and weight.
//   edit_object_demo [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long (for a screenshot from outside).
#include <cstdlib>
#include <cstring>

#include "base/edition.h"
#include "base/international_strings.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/events.h"
#include "input/selection.h"
#include "support/demo_start.h"
#include "dialogs/demo/edit_object_demo_shot.h"
#include "ui/control_pages.h"

int main(int argc, char** argv)
{
    const demo::DialogDemoOptions options = demo::dialogDemoOptions(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("edit_object_demo", screen, strings, 520, 560, "Kestro Edit Object")) return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    rgbTable = new RGBTableClass();
    CURVE_InstallHooks();
    demo::DialogDemoDocument world;
    const uint16_t walls = world.layers.AddLayerUser("Walls", 0, 0);
    const uint16_t doors = world.layers.AddLayerUser("Doors", walls, 0);

    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(5, 8, 0));
    auto* b = new LineClass(Pt3D(10, 0, 0), Pt3D(15, 8, 0));
    world.doc.Insert(a);
    world.doc.Insert(b);
    a->SetLayerId(walls);
    b->SetLayerId(doors);
    short ok = 0;
    a->Color(rgbTable->IndexToRGB(2, &ok));
    b->Color(rgbTable->IndexToRGB(4, &ok));
    world.selection.SelectOne(a, 0, 1, 0);
    world.selection.SelectOne(b, 0, 1, 0);
    // The lines' geometry tab comes first: the attributes tab is chosen.
    const int result = EditObjectDemoShot(screen, ISTR_Text(3990).c_str(), options.seconds, options.png);
    world.close();
    delete rgbTable;
    rgbTable = nullptr;
    SS = nullptr;
    return result;
}
