// What the math and geometry routines use of higher folders: the current
// view and construction plane, drawing a polyline in the current view, the
// pen colour, the ray-triangle test of the solids and the pixel being
// ray-cast. The display, entity and solid code install the slots at start-up;
// tests install their own. An empty slot means "none": no current view, the
// world XY plane as the construction plane, nothing drawn, no triangle hit,
// no pixel being cast.
#pragma once

#include "base/math/matrix4.h"

class EntData;
struct NURBCurveData;

struct MathUpcalls {
    // Maps n model points in place to the current view's coordinates (the
    // view's ModToView); false, changing nothing, when no view is current.
    bool (*modToView)(long n, Pt3D* pts) = nullptr;
    // The current view's sub-kind byte; 0 when no view is current.
    unsigned char (*viewSubKind)() = nullptr;
    // The current construction plane's unit X axis and normal.
    Pt3D (*constructionXAxis)() = nullptr;
    Pt3D (*constructionNormal)() = nullptr;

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
    // GEI_CurveNurbRecord of the kernel bridge: the B-spline data of a
    // curve's kernel edge, cut to the edge; 0 when it has none.
    short (*curveNurbRecord)(EntData* curve, NURBCurveData* record) = nullptr;
};

MathUpcalls& MATH_Upcalls();

// The calls through the slots, with their fallbacks.
bool MATH_ModToView(long n, Pt3D* pts);
unsigned char MATH_ViewSubKind();
Pt3D MATH_ConstructionXAxis();
Pt3D MATH_ConstructionNormal();
void GEOM_DrawLine(long n, Pt3D* pts, short mode);
void GEOM_SetColor(short colour);
bool GEOM_ViewMatrix(Matrix4* out);
double GEOM_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char* ray);
bool GEOM_RayCastPixel(short* x, short* y);
