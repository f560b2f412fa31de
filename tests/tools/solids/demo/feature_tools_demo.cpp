// A part made by the feature tools, each a feature made as the tool makes
// it: a block shelled 1 thick with its front face open, a boss standing on
// its top, a hole drilled through its top and floor, and the whole split in
// two by an upright plane (the right piece in another colour), shaded
// through OpenGL and seen from the corner.
//   feature_tools_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <cstdio>

#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/plane_surface.h"
#include "base/math/geometry_utils.h"
#include "input/input_install.h"
#include "kernel/kernel.h"
#include "solid_demo_start.h"
#include "tools/solids/shell_boss_tools.h"
#include "tools/solids/boolean_tools.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/hole_tools.h"
#include "tools/solids/solid_tool_values.h"

namespace {

constexpr RGB8 kBlue{90, 130, 190}, kAmber{210, 150, 70};

// The face of the solid under the point, with the point's face parameters.
long faceAt(EntData* solid, const Pt3D& p, double* u = nullptr, double* v = nullptr)
{
    Pt3D closest;
    double uu = 0, vv = 0;
    long id = -1;
    if (GEI_FindClosestPoint(solid, p, &closest, &uu, &vv, &id) == 0) return -1;
    if (u != nullptr) *u = uu;
    if (v != nullptr) *v = vv;
    return id;
}

// As the shell tool's face pick commits it: the solid shelled with the
// face open, the solid hidden under it.
SolidClass* shell(SolidClass* solid, long openFace, double thickness)
{
    SOLIDTOOLS_Values().gShell = thickness;
    auto* s = new ShellSolidClass;
    s->m_flags.SetSubType(230);
    LINK_AddPCLink(solid, s, LINK_SOLID_SHELL, 0, LINK_CLASS_HISTORY);
    s->data.values[0] = thickness;
    s->SetFaceProperties(openFace, 0, 0);
    thelist->Insert(s);
    SOLIDU_CopyFont(solid, s);
    s->m_flags.ownerKind = 1;
    if (s->Regen() <= 0) return nullptr;
    s->m_flags.ownerKind = 0;
    SOLIDU_PushDownLinksFonts(solid, s);
    s->Undo(3, 0);
    solid->Undo(5, 2);
    return s;
}

// As the boss tool's location pick commits it: a boss of the remembered
// radius and height standing on the face at the point.
SolidClass* boss(SolidClass* solid, const Pt3D& at, double radius, double height)
{
    double u = 0, v = 0;
    if (faceAt(solid, at, &u, &v) < 0) return nullptr;
    SolidToolValues& g = SOLIDTOOLS_Values();
    g.gHoleRadius = radius, g.gHeight = height, g.gBossFilletRadius = 0, g.gHoleDraftAngle = 0;
    gBossDirType = 0;
    return BOSSTOOL_Commit(solid, at, u, v, Pt3D(0, 0, 1));
}

bool step(const char* what, bool made)
{
    if (!made) std::fprintf(stderr, "feature_tools_demo: the %s made no feature\n", what);
    return made;
}

void fillDocument()
{
    auto* block = new BlockClass(Pt3D(0, 0, 0), 20, 14, 8);
    block->m_flags.pen.SetRGB(kBlue);
    thelist->Insert(block);
    block->Regen();
    SolidClass* shelled = shell(block, faceAt(block, Pt3D(0, -7, 4)), 1);
    if (!step("shell", shelled != nullptr)) return;
    SolidClass* bossed = boss(shelled, Pt3D(5, 2, 8), 2, 3);
    if (!step("boss", bossed != nullptr)) return;
    // A simple hole through all, along z, at a point on the top.
    gHoleLocType = 1, gHoleDirType = 3, gHoleThruType = 1, gHoleOptType = 1;
    SOLIDTOOLS_Values().gHoleRadius = 1.5, SOLIDTOOLS_Values().gDepth = 10;
    SolidClass* drilled = HOLETOOLS_MakeHole(0, bossed, {{Pt3D(-5, 2, 8)}}, Pt3D(0, 0, 1));
    if (!step("hole", drilled != nullptr)) return;
    // The splitting plane x = -1, as the plane tool leaves it.
    auto* plane = new SurfClass();
    plane->m_flags.subType = PSURF_PLANE;
    SurfStruct& p = plane->Plane();
    p.planeNormal = p.homeNormal = Pt3D(1, 0, 0);
    GEOMU_AxisFromNormal(p.planeNormal, &p.homeXAxis, &p.homeYAxis);
    p.planeXAxis = p.homeXAxis, p.planeYAxis = p.homeYAxis;
    const Pt3D origin(-1, 0, 4);
    plane->AssignPts(&origin, 1);
    thelist->Insert(plane);
    if (undo != nullptr) undo->InitList("Split", 1);
    const short split = SplitSolidWithSurface(drilled, nullptr, plane, nullptr);
    if (undo != nullptr) undo->CloseList();
    if (!step("split", split != 0)) return;
    // The piece right of the plane in amber.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* d = e->Data();
        if (d == nullptr || !d->m_flags.IsType(ENT_SOLID) || d->m_flags.ownerKind != 0) continue;
        Pt3D lo, hi;
        d->GetExtents(0, &lo, &hi);
        if (lo.x > -1.5 && hi.x > 5) d->m_flags.pen.SetRGB(kAmber);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::startSolids("feature_tools_demo", screen, strings, "Kestro feature tools")) return 1;
    INPUT_Install();
    Prompt = new PromptMenuClass;
    fillDocument();
    constexpr int kShaded = 3;
    return demo::showIsometric(screen, opts, kShaded, Pt3D(-12, -9, 0), Pt3D(12, 9, 11));
}
