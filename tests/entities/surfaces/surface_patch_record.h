// A NURBS record of a square patch for the tests of surface edits: degree
// `degree` both ways over [x0, x0 + size] x [y0, y0 + size] at height z,
// its inner control points raised by `bump`, knots clamped on 0 and 1.
#pragma once

#include <vector>

#include "base/math/nurbs_records.h"

inline NURBSurfaceDataStruct SURFTEST_PatchRecord(double x0, double y0, double z, double size, double bump,
                                                  int degree)
{
    NURBSurfaceDataStruct r;
    const int n = degree + 1;
    r.degreeU = r.degreeV = degree;
    r.ctrlCountU = r.ctrlCountV = n;
    r.ctrlPts.assign(static_cast<size_t>(n), std::vector<PT3D>(static_cast<size_t>(n)));
    r.weights.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const bool inner = i > 0 && i < n - 1 && j > 0 && j < n - 1;
            r.ctrlPts[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                PT3D{x0 + size * i / (n - 1), y0 + size * j / (n - 1), z + (inner ? bump : 0.0)};
        }
    r.knotCountU = r.knotCountV = 2 * n;
    for (auto* knots : {&r.knotsU, &r.knotsV}) {
        knots->assign(static_cast<size_t>(n), 0.0);
        knots->insert(knots->end(), static_cast<size_t>(n), 1.0);
    }
    getKnotMultip(r.knotCountU, r.knotsU, NURB_ENTITY_KNOT_TOL, r.knotMultU);
    getKnotMultip(r.knotCountV, r.knotsV, NURB_ENTITY_KNOT_TOL, r.knotMultV);
    return r;
}
