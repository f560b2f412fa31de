// Small checks shared by the curve tests, free of the entity model's test
// fixture so that files using OCCT can include them too.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "entities/curves/line.h"

inline bool near3(const Pt3D& a, const Pt3D& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// A regenerated line of the points and sub-kind.
inline std::unique_ptr<LineClass> line(std::vector<Pt3D> pts, unsigned char subKind = LINE_SUBKIND_LINE)
{
    auto l = std::make_unique<LineClass>();
    l->m_flags.SetSubType(subKind);
    l->AssignPts(pts.data(), static_cast<long>(pts.size()));
    l->Regen();
    return l;
}

// What a curve's ProjectPoint answers.
struct Projection {
    short result;
    Pt3D foot, tangent;
    double t;
};

inline Projection project(CurveClass& c, short extend, const Pt3D& p, double tIn = 0)
{
    Projection r{};
    r.t = tIn;
    r.result = c.ProjectPoint(extend, p, &r.foot, &r.tangent, &r.t);
    return r;
}
