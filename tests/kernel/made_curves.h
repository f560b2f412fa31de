// Curves that a construction or a query made, owned by the test, and the
// points and circle data read back from their kernel edges.
#pragma once

#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "kernel_test_support.h"

struct MadeCurves {
    std::vector<std::unique_ptr<EntData>> curves;
    EntData* add(EntData* c)
    {
        curves.emplace_back(c);
        return c;
    }
    // Takes every curve of a pointer list.
    void take(qozList& list)
    {
        for (long i = 0; i < list.Count(); i++)
            add(static_cast<EntData*>(list.Data(i)));
    }
    EntData* at(size_t i) const { return curves[i].get(); }
};

// Points of a curve's edge at n + 1 fractions, in model space.
inline std::vector<Pt3D> sample(EntData* curve, int n = 16)
{
    std::vector<Pt3D> out;
    EDGE* edge = GEI_GetEdge(curve);
    for (int i = 0; i <= n && edge; i++) {
        Pt3D p;
        EdgeEvalPoint(edge, double(i) / n, &p, nullptr);
        out.push_back(p);
    }
    return out;
}

// The centre, radius and sweep (degrees) of a circular curve.
struct CircleData {
    bool ok = false;
    Pt3D centre, normal;
    double radius = 0, sweep = 0;
};
inline CircleData circleOf(EntData* curve)
{
    CircleData c;
    c.ok = GEI_GetCenterRadius(GEI_GetEdge(curve), nullptr, &c.centre, &c.radius, &c.sweep, &c.normal) == 1;
    return c;
}
