// A part made of solids from profiles, each rebuilt by its regenerator
// from the curves and regions a user would draw: a plate extruded from a
// rectangle with a round cut-out through it and a rib standing on it, a
// turned post beside it and a pipe along its front, shaded through OpenGL
// and seen from the corner.
//   profile_solids_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <cstdio>
#include <vector>

#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"
#include "solid_demo_start.h"

namespace {

template <typename T> T* inserted(T* e)
{
    e->Regen();
    thelist->Insert(e);
    return e;
}

// A planar region bounded by the curves, in the document.
ASurfClass* region(const std::vector<EntData*>& curves)
{
    qozList list;
    for (EntData* c : curves) list.Add(c);
    auto* s = new ASurfClass();
    if (GEI_CurveToFaces(list, s) <= 0) std::fprintf(stderr, "profile_solids_demo: no region\n");
    thelist->Insert(s);
    return s;
}

std::vector<EntData*> outline(const std::vector<Pt3D>& corners)
{
    std::vector<EntData*> lines;
    for (size_t i = 0; i < corners.size(); ++i)
        lines.push_back(inserted(new LineClass(corners[i], corners[(i + 1) % corners.size()])));
    return lines;
}

SolidClass* solid(unsigned char subType, RGB8 colour)
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(subType);
    s->m_flags.pen.SetRGB(colour);
    return s;
}

void rebuild(SolidClass* s, EntData* hiddenBase = nullptr)
{
    thelist->Insert(s);
    if (s->Regen() <= 0 || GEI_GetEntity(s) == nullptr)
        std::fprintf(stderr, "profile_solids_demo: sub-type %d not rebuilt\n", int(s->SubType()));
    if (hiddenBase != nullptr) hiddenBase->SetOwnerKind(1);
}

void fillDocument()
{
    const RGB8 steel{90, 130, 190};
    // The plate: an 80 x 50 rectangle extruded 8 along +z.
    SolidClass* plate = solid(4, steel);
    plate->data.values[0] = 8;
    plate->data.values[6] = 1;
    LINK_AddPCLink(region(outline({{0, 0, 0}, {80, 0, 0}, {80, 50, 0}, {0, 50, 0}})), plate, LINK_SOLID_EXTRUDE_VEC, 0,
                   LINK_CLASS_ORDINARY);
    rebuild(plate);
    // A round hole of radius 10: the circle on the top cut 8 back from it.
    SolidClass* cut = solid(218, steel);
    cut->data.values[0] = 8;
    cut->data.values[6] = 1;
    cut->data.options[0] = 4;
    LINK_AddPCLink(plate, cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(region({inserted(new CircleClass(Pt3D(22, 25, 8), 10.0, Pt3D(0, 0, 1)))}), cut, LINK_SOLID_CUTOUT, 0,
                   LINK_CLASS_ORDINARY);
    rebuild(cut, plate);
    // A rib 3 thick from a line 20 above the plate down onto it.
    SolidClass* rib = solid(227, steel);
    rib->data.values[0] = 3;
    rib->data.options[0] = 1;
    rib->data.xAxis = Pt3D(0, 0, -1);
    LINK_AddPCLink(cut, rib, LINK_SOLID_RIB, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(inserted(new LineClass(Pt3D(45, 25, 28), Pt3D(75, 25, 28))), rib, LINK_SOLID_RIB, 0,
                   LINK_CLASS_ORDINARY);
    rebuild(rib, cut);
    // A post turned a full turn: the rectangle 6 to 12 from its axis, 30 high.
    SolidClass* post = solid(1, RGB8{200, 130, 60});
    const Pt3D axis[2] = {Pt3D(-25, 25, 0), Pt3D(-25, 25, 1)};
    post->AssignPts(axis, 2);
    post->data.values[0] = 360;
    LINK_AddPCLink(region(outline({{-19, 25, 0}, {-13, 25, 0}, {-13, 25, 30}, {-19, 25, 30}})), post,
                   LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_ORDINARY);
    rebuild(post);
    // A pipe of radius 3 along the plate's front and up its side.
    SolidClass* pipe = solid(217, RGB8{60, 160, 90});
    pipe->data.values[0] = 3;
    for (EntData* path : {static_cast<EntData*>(inserted(new LineClass(Pt3D(-10, -10, 3), Pt3D(90, -10, 3))))})
        LINK_AddPCLink(path, pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_ORDINARY);
    rebuild(pipe);
    // The profiles and paths stay in the document, hidden under what they made.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type != ENT_SOLID) el->Data()->m_flags.shown = 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::startSolids("profile_solids_demo", screen, strings, "Kestro solids from profiles")) return 1;
    fillDocument();
    constexpr int kShaded = 3;
    return demo::showIsometric(screen, opts, kShaded, Pt3D(-40, -15, 0), Pt3D(95, 55, 32));
}
