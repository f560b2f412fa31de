// Shows the Edit Object dialog over a closed skinned surface with a draft
// on its skin tab, or over a solid whose curvature overlay is on, on its
// display tab.
//   surface_pages_demo --page skin|display [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long (for a screenshot from outside).
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "host/clock.h"
#include "host/events.h"
#include "input/selection.h"
#include "support/demo_start.h"
#include "dialogs/demo/edit_object_demo_shot.h"
#include "ui/control_pages.h"

int main(int argc, char** argv)
{
    const demo::DialogDemoOptions options = demo::dialogDemoOptions(argc, argv, "skin");
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("surface_pages_demo", screen, strings, 520, 560, "Kestro Edit Object")) return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    rgbTable = new RGBTableClass();
    CURVE_InstallHooks();
    demo::DialogDemoDocument world;

    EntData* shown = nullptr;
    if (options.page == "display") {
        auto* solid = new SolidClass();
        solid->m_flags.SetSubType(120);
        solid->data.isoU = 4;
        solid->data.isoV = 6;
        solid->data.analysis.switches[0] = true;
        solid->data.analysis.values[0] = 60;
        shown = solid;
    } else {
        ASurfClass* skin = SURFU_GetNewSurface(ASURF_SKIN);
        skin->m_flags.subType = ASURF_SKIN;
        KernelSurfaceBlock& b = skin->Block();
        b.S2 = 2;               // closed
        b.R3 = b.R4 = 1;        // aligned and simplified
        b.R5 = 365, b.R6 = 355; // drafts of 5 and -5 degrees
        b.axisX = Pt3D(1, 1.5, 0);
        shown = skin;
    }
    world.doc.Insert(shown);
    world.selection.SelectOne(shown, 0, 1, 0);
    const int result = EditObjectDemoShot(screen, ISTR_Text(options.page == "display" ? 3499 : 3989).c_str(), options.seconds, options.png);
    world.close();
    delete rgbTable;
    rgbTable = nullptr;
    SS = nullptr;
    return result;
}
