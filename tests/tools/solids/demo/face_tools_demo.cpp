// A block changed by three face tools in a row, each a feature made as the
// tool makes it: its front face drafted 15 degrees about its bottom edge,
// its right face moved out by 4 and its top face deformed into a bump,
// shaded through OpenGL and seen from the corner.
//   face_tools_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <cstdio>

#include "entities/core/entity_list.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "solid_demo_start.h"
#include "tools/solids/deform_tools.h"
#include "tools/solids/local_face_tools.h"
#include "tools/solids/solid_tool_values.h"

namespace {

long faceAt(EntData* solid, const Pt3D& p)
{
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    return GEI_FindClosestPoint(solid, p, &closest, &u, &v, &id) != 0 ? id : -1;
}

bool fillDocument()
{
    auto* block = new BlockClass(Pt3D(0, 0, 0), 10, 10, 10);
    block->m_flags.pen.SetRGB(RGB8{90, 130, 190});
    thelist->Insert(block);
    block->Regen();
    SOLIDTOOLS_Values().gTaper1 = 15;
    SolidClass* drafted =
        FACETOOLS_MakeDraft(block, {faceAt(block, Pt3D(0, -5, 5))}, Pt3D(0, -5, 0), Pt3D(0, 0, 1));
    if (drafted == nullptr) return false;
    SolidClass* moved = FACETOOLS_MakeMove(drafted, {faceAt(drafted, Pt3D(5, 0, 5))}, 3, Pt3D(5, 0, 5), Pt3D(9, 0, 5));
    if (moved == nullptr) return false;
    SOLIDTOOLS_Values().gDeformFace = 3;
    return MakeDeformSurface(0, moved, nullptr, faceAt(moved, Pt3D(1, 0, 10)), nullptr) != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::startSolids("face_tools_demo", screen, strings, "Kestro face tools")) return 1;
    if (!fillDocument()) std::fprintf(stderr, "face_tools_demo: a face tool made no feature\n");
    constexpr int kShaded = 3;
    return demo::showIsometric(screen, opts, kShaded, Pt3D(-6, -8, 0), Pt3D(10, 6, 14));
}
