// One call that installs the curve entities.
#include "entities/curves/curve_install.h"

#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_hooks.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/polygon.h"
#include "entities/curves/spline.h"

// Runs the shared base hooks first, then an installer for each curve kind, then the fitter's; it
// returns nothing, so start-up code gets no result to test.
void CURVE_InstallHooks()
{
    // Plain assignments into shared tables, so calling it again only stores the same functions.
    CURVE_InstallBaseHooks();
    LINE_InstallKind();
    POINT_InstallKind();
    CIRCLE_InstallKind();
    ELLIPSE_InstallKind();
    CONIC_InstallKind();
    ACURVE_InstallKind();
    BSPLINE_InstallKind();
    SPLINE_InstallKind();
    POLY_InstallKind();
    CRVFit_Install();
}
