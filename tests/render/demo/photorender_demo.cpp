// One drawing window rendered photorealistically from the Render menu's
// command: a block of polished chrome with a red decal on its top face, a
// glossy red plastic cylinder beside it, a floor of plain material under
// both and a spot light from above and to the front left whose shadows the
// block and the cylinder throw on the floor; the view isometric.
//   photorender_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"
#include "render/demo/demo_decals.h"
#include "render/light.h"
#include "render/material_spec.h"
#include "render/render_commands.h"
#include "render/render_install.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

// "Raytrace Shadows On" of the Render menu.
constexpr unsigned kRaytraceShadowsOn = 4;

SolidClass* add(SolidClass* s, RGB8 colour)
{
    s->m_flags.pen.SetRGB(colour);
    thelist->Insert(s);
    s->Regen();
    return s;
}

// The shipped library material `name` on the solid's history container.
void dress(SolidClass* s, const char* name)
{
    const std::string file = std::string(KESTRO_RESOURCES "/PhotoRender/Materials/") + name + ".kxm";
    const qozMaterialSpec spec(file.c_str());
    if (spec.IsValidSpec() == 0) {
        std::fprintf(stderr, "photorender_demo: %s is not a material\n", file.c_str());
        return;
    }
    EntData* owner = SOLIDU_GetHistoryContainer(s, 1);
    RENU_SetEntMaterial(owner != nullptr ? owner : s, spec, nullptr);
}

void fillDocument()
{
    // A block stands on the centre of its base.
    globals->modelExtentsMin = Pt3D(-90, -70, -2);
    globals->modelExtentsMax = Pt3D(90, 70, 50);
    SolidClass* floor = add(new BlockClass(Pt3D(0, 0, -2), 180, 140, 2), RGB8{200, 200, 190});
    dress(floor, "MiscPlain");
    SolidClass* block = add(new BlockClass(Pt3D(-30, 0, 0), 50, 50, 30), RGB8{150, 150, 160});
    dress(block, "MetalsChrome");
    // Its logo a plain colour, so that it needs no picture file, cropped to
    // its rectangle as the decal dialog's default crop does.
    if (qozRenderDecal* decal = demo::decalOn(block, demo::faceOf(block, 1, Pt3D(0, 0, 1)), 34, 20, RGB8{200, 20, 20})) {
        decal->SetLogoAsColor(RGB8{200, 20, 20});
        decal->SetCropAsTile(0.0, 0.0);
    }
    SolidClass* tube = add(new CylinderClass(Pt3D(40, 0, 0), Pt3D(40, 0, 50), 15, 15), RGB8{200, 30, 30});
    dress(tube, "PlasticGlossyRed");

    const Pt3D at(40, -110, 150), target(0, 0, 0);
    auto* spot = new LightClass(LIGHT_SPOT, at, (target - at).normal(), 1.4);
    spot->EditData().coneAngle = 40;
    spot->EditData().coneDeltaAngle = 10;
    spot->EditData().castShadows = 1;
    thelist->Insert(spot);
    spot->Regen();
    thelist->Insert(new LightClass(LIGHT_AMBIENT, 0.25));

    curDrawView->MakeView(7, 0);
    curDrawView->m_flags.SetSubType(7);
    curDrawView->data.SetName("Isometric");
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("photorender_demo", screen, strings, 1280, 720, "Kestro photorender")) return 1;
    engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    RND_InstallShadedDisplay();
    SOLIDS_InstallHooks();
    RENDER_InstallHooks();
    layerlist = new LayerClass(1);
    ENT_State().linkRegenEnabled = 1;

    qozWindowClass* window = demo::openTiledDrawingWindow(fillDocument);
    if (window == nullptr) {
        std::fprintf(stderr, "photorender_demo: no drawing window\n");
        return 1;
    }
    demo::fitViewToBox(globals->modelExtentsMin, globals->modelExtentsMax, 0.05, 200);
    demo::drawEveryWindow(3);
    REN2_Init(1);
    short rendered = ren2_MenuRender(kRaytraceShadowsOn, 0, 0);
    // The picture stays on the window's screen through its updates.
    if (rendered != 0) rendered = REN2_pRenderWorld->RefreshImage();
    if (rendered != 0) window->KeepRenderShown();
    if (rendered == 0) std::fprintf(stderr, "photorender_demo: the render did not run\n");
    const int result = demo::showOrWrite(screen, opts);
    REN2_Init(0);
    SYS_3DLibExit();
    demo::finish();
    return result != 0 || rendered == 0 ? 1 : 0;
}
