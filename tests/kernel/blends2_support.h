// Shared pieces of the chamfer, hold-line and smooth chain tests.
#pragma once

#include "kernel_test_support.h"

// The edge of the body that runs from `a` to `b` or back; null when none does.
inline EDGE* blends2EdgeBetween(BODY* body, const Pt3D& a, const Pt3D& b)
{
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* e : edges) {
        Pt3D s, t;
        EdgeEvalPoint(e, 0, &s, nullptr);
        EdgeEvalPoint(e, 1, &t, nullptr);
        if ((s == a && t == b) || (s == b && t == a))
            return e;
    }
    return nullptr;
}
