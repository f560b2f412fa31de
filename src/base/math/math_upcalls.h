// What the vector geometry reads of the current view and construction plane,
// which live in higher folders. The display and entity code install these at
// start-up; tests install their own. An empty slot means "none": no current
// view, and the world XY plane as the construction plane.
#pragma once

#include "base/math/pt3d.h"

struct MathUpcalls {
    // Maps n model points in place to the current view's coordinates (the
    // view's ModToView); false, changing nothing, when no view is current.
    bool (*modToView)(long n, Pt3D* pts) = nullptr;
    // The current view's sub-kind byte; 0 when no view is current.
    unsigned char (*viewSubKind)() = nullptr;
    // The current construction plane's unit X axis and normal.
    Pt3D (*constructionXAxis)() = nullptr;
    Pt3D (*constructionNormal)() = nullptr;
};

MathUpcalls& MATH_Upcalls();

// The calls through the slots, with their fallbacks.
bool MATH_ModToView(long n, Pt3D* pts);
unsigned char MATH_ViewSubKind();
Pt3D MATH_ConstructionXAxis();
Pt3D MATH_ConstructionNormal();
