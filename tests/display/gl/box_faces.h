// The six faces of a box drawn through the OpenGL layer: shared by the
// tests, the benchmark and the demo of the drawing windows.
#pragma once

#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/pt3d.h"
#include "display/gl_drawing.h"

namespace frame_testing {

// The six faces of an axis-aligned box, facing out.
inline void drawBox(const Pt3D& lo, const Pt3D& hi, RGB8 colour, short mode = 3)
{
    SYS_Set3DColor(&colour);
    DPt3D v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = DPt3D(float(i & 1 ? hi.x : lo.x), float(i & 2 ? hi.y : lo.y), float(i & 4 ? hi.z : lo.z));
    static const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    FacetStruct facets[6];
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 4; ++k) {
            facets[i].vIndex[k] = quads[i][k];
            facets[i].nIndex[k] = -1;
        }
        facets[i].flags = 0;
        facets[i].rayData = nullptr;
    }
    DPt3D normals[1] = {DPt3D(0, 0, 1)}; // every facet takes its plane's normal
    SYS_3DSetRenderMethod(3);
    SYS_DrawFacetPtr(facets, 6, v, 8, normals, 0, nullptr, mode, nullptr, 1);
}

} // namespace frame_testing
