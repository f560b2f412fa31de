// A small assembly made by the assembly tools beside their palette: a grey
// plate, a blue block mated onto its top (its bottom face, picked where it
// hung above the plate, against the plate's top) and an amber post at its
// left aligned with the plate's front face (its front face made flush with
// it), each constraint made as the tool makes
// it from the two picked faces, shaded through OpenGL and seen from the
// corner, with the assembly palette open and its Mate tool current.
//   assembly_tools_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <cstdio>

#include "commands/palette.h"
#include "commands/prompt.h"
#include "entities/core/entity_list.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/solid.h"
#include "input/input_install.h"
#include "kernel/kernel.h"
#include "platform/draw_hooks.h"
#include "solid_demo_start.h"
#include "tools/solids/assembly_tools.h"
#include "ui/picture_resources.h"

namespace {

// The face of the solid under the point, with the point's face parameters,
// as a click on it picks it.
long faceAt(EntData* solid, const Pt3D& p, double* u, double* v)
{
    Pt3D closest;
    long id = -1;
    return GEI_FindClosestPoint(solid, p, &closest, u, v, &id) != 0 ? id : -1;
}

AssemblyPlaces placesAt(EntData* moving, const Pt3D& a, EntData* fixed, const Pt3D& b)
{
    AssemblyPlaces p;
    p.fromId = faceAt(moving, a, &p.fromU, &p.fromV);
    p.toId = faceAt(fixed, b, &p.toU, &p.toV);
    return p;
}

BlockClass* block(const Pt3D& base, double length, double width, double height, RGB8 colour)
{
    auto* b = new BlockClass(base, length, width, height);
    b->m_flags.pen.SetRGB(colour);
    thelist->Insert(b);
    b->Regen();
    return b;
}

bool step(const char* what, bool made)
{
    if (!made) std::fprintf(stderr, "assembly_tools_demo: the %s made no constraint\n", what);
    return made;
}

void fillDocument()
{
    BlockClass* plate = block(Pt3D(0, 0, 0), 16, 12, 1, RGB8{170, 172, 178});
    BlockClass* part = block(Pt3D(-1, 0.5, 5), 5, 5, 4, RGB8{90, 130, 190});
    BlockClass* post = block(Pt3D(-6, -1, 1), 2, 2, 5, RGB8{210, 150, 70});
    // Mate: the part's bottom face, then the plate's top face.
    const AssemblyPlaces mate = placesAt(part, Pt3D(-1, 0.5, 5), plate, Pt3D(-1, 0.5, 1));
    if (step("mate", CheckValidMateFaceInfo(part, mate.fromId) != 0 && CheckValidMateFaceInfo(plate, mate.toId) != 0))
        step("mate", ASSEMBLY_MakeConstraint(1, part, plate, mate, ASSEMBLY_State().gAssemblyOffset, 3339) != nullptr);
    // Align: the post's front face, then the plate's front face.
    const AssemblyPlaces align = placesAt(post, Pt3D(-6, -2, 3.5), plate, Pt3D(-6, -6, 0.5));
    const short kind = CheckValidAlignFaces(post, align.fromId, 0, 1);
    if (step("align", kind != 0 && CheckValidAlignFaces(plate, align.toId, kind, 2) != 0))
        step("align", MakeAlignObj(post, plate, align.fromId, align.fromU, align.fromV, align.toId, align.toU,
                                   align.toV, kind) != nullptr);
}

// The assembly palette shown at (x, y) on the screen with its Mate item
// current.
void showPalette(short x, short y)
{
    POPUP_Display(kAssemblyPaletteId, x, y, 3);
    globals->curMenuId = kAssemblyPaletteId;
    globals->curMenuItem = 1;
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(kAssemblyPaletteId, &palette);
    if (palette != nullptr) palette->SelectDisplay(3, 1, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::startSolids("assembly_tools_demo", screen, strings, "Kestro assembly tools")) return 1;
    INPUT_Install();
    Prompt = new PromptMenuClass;
    PICTRES_InstallHooks();
    PALETTE_InstallHooks();
    PLATFORM_DrawHooks().screenDepth = [] { return static_cast<short>(RenderOptions->pixelDepth); };
    POPUP_SetBuilder("ASSEMBLY", ASSEMBLY_menu, ASSEMBLY_ForgetMenu);
    POPUP_init();
    fillDocument();
    constexpr int kShaded = 3;
    demo::Options still = opts;
    still.png = nullptr, still.seconds = 0;
    demo::showIsometric(screen, still, kShaded, Pt3D(-9, -7, 0), Pt3D(9, 7, 6));
    showPalette(60, 170);
    return demo::showOrWrite(screen, opts);
}
