// What the geometry routines use of the display and the solids, which live in
// higher folders: drawing a polyline in the current view, the pen colour, the
// current view's transform, the ray-triangle test of the solids and the pixel
// being ray-cast. Those folders install the slots at start-up; tests install
// their own. An empty slot means "none": nothing is drawn, no view is current,
// no triangle is hit, no pixel is being cast.
#pragma once

#include "base/math/matrix4.h"

struct GeometryUpcalls {
    // DSP_DrawLine: the polyline through the n points in the current view
    // with the current pen, in the drawing mode given.
    void (*drawLine)(long n, Pt3D* pts, short mode) = nullptr;
    // G2D_setcolor: the colour index of the 2D pen.
    void (*setColor)(short colour) = nullptr;
    // The current view's transform; false when no view is current.
    bool (*viewMatrix)(Matrix4* out) = nullptr;
    // SOLIDINT_TriIntersect: the parameter t > 1e-4 where the ray
    // origin + t·dir (unit dir) hits the triangle, or -1 for a miss. On a hit
    // `normal` receives the normal interpolated from normals[0..2] and `rel`
    // the hit point minus tri[0]. `ray` is the facet's ray record.
    double (*triIntersect)(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal,
                           char* ray) = nullptr;
    // The window position of the ray being cast (the render settings); false
    // when there are no render settings.
    bool (*rayCastPixel)(short* x, short* y) = nullptr;
};

GeometryUpcalls& GEOM_Upcalls();

// The calls through the slots, with their fallbacks.
void GEOM_DrawLine(long n, Pt3D* pts, short mode);
void GEOM_SetColor(short colour);
bool GEOM_ViewMatrix(Matrix4* out);
double GEOM_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char* ray);
bool GEOM_RayCastPixel(short* x, short* y);
