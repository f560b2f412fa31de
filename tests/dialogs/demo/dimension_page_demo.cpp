// Shows the Edit Object dialog's dimension page over a horizontal
// dimension whose witness lines run 0.0625 past the dimension line and
// stand 0.0625 off the measured object, with tolerances of +0.0625 and
// -0.125: each field shows its value whole.
//   dimension_page_demo [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long (for a screenshot from outside).
#include <cstdlib>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "base/edition.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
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
    if (!demo::start("dimension_page_demo", screen, strings, 520, 620, "Kestro Edit Object")) return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    rgbTable = new RGBTableClass();
    demo::DialogDemoDocument world;
    if (!TEXT_LoadStickFont(std::string(KESTRO_RESOURCES) + "/plotter.txt")) return 1;
    TEXT_InstallKind();

    DIMEN_InitDimenStruct(&gDimenData, 3);
    DimenStruct& s = gDimenData;
    s.witnessGap = 0.0625;
    s.witnessOver = 0.0625;
    s.tolUpper = 0.0625;
    s.tolLower = 0.125;
    s.toleranceType = 1;
    s.displayUnits = -1;
    auto* d = new HVPDim(&gDimenData);
    d->m_flags.SetSubType(77);
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)};
    d->AssignPts(pts, 3);
    world.doc.Insert(d);
    d->Regen();
    world.selection.SelectOne(d, 0, 1, 0);
    const int result = EditObjectDemoShot(screen, ISTR_Text(3989).c_str(), options.seconds, options.png);
    world.close();
    TEXT_CleanUp();
    delete rgbTable;
    rgbTable = nullptr;
    SS = nullptr;
    return result;
}
