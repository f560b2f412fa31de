// Shows the Edit Object dialog over a spot light on its light page, or over
// a block with a material on its material page.
//   render_pages_demo --page light|material [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long (for a screenshot from outside).
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "dialogs/demo/edit_object_demo_shot.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "input/selection.h"
#include "render/light.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/shader.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/demo_start.h"

int main(int argc, char** argv)
{
    const demo::DialogDemoOptions options = demo::dialogDemoOptions(argc, argv, "light");
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("render_pages_demo", screen, strings, 520, 560, "Kestro Edit Object")) return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    // The shipped shaders and pictures folder.
    SYS_SetAppPath(std::string(KESTRO_RESOURCES) + "/");
    FILE_ResetFolderState();
    engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
    rgbTable = new RGBTableClass();
    CURVE_InstallHooks();
    demo::DialogDemoDocument world;

    EntData* shown = nullptr;
    unsigned tab = 3989;
    if (options.page == "material") {
        auto* block = new SolidClass();
        block->m_flags.SetSubType(120);
        world.doc.Insert(block);
        qozRenderMaterial material(KESTRO_RESOURCES "/PhotoRender/Materials/GlassClear.kxm");
        RENU_SetEntMaterial(block, material, nullptr);
        shown = block;
        tab = 2763;
    } else {
        auto* spot = new LightClass(LIGHT_SPOT, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.8);
        spot->EditData().coneAngle = 40;
        spot->EditData().coneDeltaAngle = 6;
        spot->EditData().beamDistribution = 2;
        spot->SetImgFile("Checker.tga");
        world.doc.Insert(spot);
        shown = spot;
    }
    world.selection.SelectOne(shown, 0, 1, 0);
    const int result = EditObjectDemoShot(screen, ISTR_Text(tab).c_str(), options.seconds, options.png);
    world.close();
    delete rgbTable;
    rgbTable = nullptr;
    SS = nullptr;
    return result;
}
