// The mesh parameters dialog on a cylinder, shown once: with --png it is
// drawn, saved as a picture and closed; else it runs until closed.
//   mesh_dialog_demo [--png file]
#include <cstring>

#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "tools/surfaces/mesh_params_dialog.h"

int main(int argc, char** argv)
{
    const char* png = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0) png = argv[i + 1];
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("mesh_dialog_demo", screen, strings, 520, 300, "Kestro mesh parameters")) return 1;
    GEI_Init();
    GEI_InitFacetter(1);
    CURVE_InstallHooks();
    SOLIDS_InstallHooks();
    EntListClass doc;
    thelist = &doc;
    auto* cylinder = new SolidClass();
    cylinder->m_flags.SetSubType(140);
    cylinder->m_flags.resolution = 5;
    cylinder->data.xAxis = Pt3D(1, 0, 0), cylinder->data.yAxis = Pt3D(0, 1, 0);
    const Pt3D base(0, 0, 0);
    cylinder->AssignPts(&base, 1);
    cylinder->data.values[0] = 2, cylinder->data.values[1] = 1, cylinder->data.values[2] = 2;
    cylinder->data.values[3] = 5;
    GEI_CylinderSolid(cylinder);
    doc.Insert(cylinder);
    qozMeshParamsDlgC dialog(*cylinder, 0, 1);
    // A few ticks after the dialog opened: the picture, then Cancel.
    demo::TickShot<qozMeshParamsDlgC> shot(screen, png, 0);
    const short result = dialog.Manage();
    thelist = nullptr;
    doc.FreeList(1);
    return result >= 0 ? 0 : 1;
}
