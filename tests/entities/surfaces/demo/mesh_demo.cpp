// Meshes in a drawing window: a smooth grid mesh shaded with its facet
// direction arrows, an extruded polygon and a three-node facet, in the
// isometric view; shaded (--render 3) by default.
//   mesh_demo [--render n] [--png file] [--seconds n]
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "surface_demo_start.h"

namespace {

// A 12 x 8 grid over [0, 6] x [0, 4] with a wave, smooth normals.
MeshClass* waveMesh()
{
    constexpr int rows = 8, columns = 12;
    // There is one more point than cells each way, 9 x 13 = 117 in all, stored row by row: point
    // (r, c) is entry r * 13 + c, so r = 2, c = 3 is entry 29. Points and normals share the index.
    Pt3D points[(rows + 1) * (columns + 1)], normals[(rows + 1) * (columns + 1)];
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const double x = 0.5 * c, y = 0.5 * r;
            const double z = 0.6 * std::sin(x) * std::cos(0.8 * y);
            points[r * (columns + 1) + c] = Pt3D(x, y, z);
            // The normal of a height z(x, y) is (-dz/dx, -dz/dy, 1). The 0.48 is 0.6 times the 0.8
            // inside the cosine, positive because the cosine's derivative already brings a minus.
            // A change to the wave above needs the matching change here.
            const Pt3D n(-0.6 * std::cos(x) * std::cos(0.8 * y), 0.48 * std::sin(x) * std::sin(0.8 * y), 1);
            normals[r * (columns + 1) + c] = n.normal();
        }
    auto* mesh = new MeshClass();
    MESH_FromGrid(mesh, rows, columns, points, normals, 1, 0);
    mesh->m_flags.displayFlags = DISPLAY_ShowDirection;
    mesh->m_flags.pen.SetRGB(RGB8{40, 90, 170});
    mesh->CalcExtents(17);
    return mesh;
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    const int render = demo::renderOption(argc, argv, 3);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("mesh_demo", screen, strings, 1100, 600, "Kestro meshes")) return 1;
    demo::startSurfaceDemo();
    MESH_InstallHooks();
    thelist->Insert(waveMesh());
    // A hexagon extruded upwards, flat sides.
    Pt3D hexagon[6];
    // The angle step is a sixth of a turn in radians, so corner 0 is (10.2, 2) and corner 3 is
    // (7.8, 2), counterclockwise seen from above.
    for (int i = 0; i < 6; ++i) hexagon[i] = Pt3D(9 + 1.2 * std::cos(i * 1.0471975512), 2 + 1.2 * std::sin(i * 1.0471975512), 0);
    PolyClass* profile = POLY_CreateArb(hexagon, 6, 0);
    thelist->Insert(profile);
    auto* band = new MeshClass();
    band->m_flags.SetSubType(MESH_EXTRUDED);
    // MESH_Extrude is given only the mesh and the profile, so the vector and the density have to
    // be in the mesh's data before that call.
    band->Data().extrudeVector = Pt3D(0, 0, 1.5);
    band->Data().density = 2;
    MESH_Extrude(band, profile);
    band->m_flags.pen.SetRGB(RGB8{170, 80, 40});
    band->CalcExtents(17);
    thelist->Insert(band);
    const Pt3D corners[3] = {Pt3D(12, 0, 0), Pt3D(14, 1, 0.5), Pt3D(12.5, 3, 1.5)};
    auto* facet = new MeshClass(corners, 3);
    facet->m_flags.pen.SetRGB(RGB8{40, 140, 60});
    facet->m_flags.displayFlags = DISPLAY_ShowDirection;
    thelist->Insert(facet);
    // The two corners enclose everything inserted above with some margin: x runs from 0 to 14, y
    // from 0 to 4 and z from -0.6 in the wave to 1.5. A mesh placed outside them needs a larger
    // box.
    return demo::showIsometric(screen, opts, render, Pt3D(-0.5, -0.5, -1), Pt3D(14.5, 4.5, 2));
}
