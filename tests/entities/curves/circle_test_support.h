// The circle tests' fixture: globals and the kernel started, the circle kind
// installed and every table it fills put back afterwards; and a straight
// test curve that offsets and projects itself, standing in for the line
// entity in the tangent constructions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/fileio.h"
#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/test_stream.h"
#include "entities/curves/circle.h"
#include "kernel/curve_doubles.h"

// A straight curve from its first to its second definition point.
struct StraightCurve : CurveClass {
    StraightCurve(const Pt3D& a, const Pt3D& b)
    {
        m_flags.type = ENT_LINE;
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    short CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent) override
    {
        const Pt3D a = GetPts(0), d = GetPts(1) - GetPts(0);
        if (point) *point = Pt3D(a.x + d.x * t, a.y + d.y * t, a.z + d.z * t);
        if (tangent) *tangent = d.normal();
        return 1;
    }
    short ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) override
    {
        Pt3D f;
        double u = V3ProjPtToLine(p, GetPts(0), GetPts(1), &f);
        if (!extend) u = std::clamp(u, 0.0, 1.0);
        CalcOnePoint(1, u, foot, tangent);
        if (t) *t = u;
        return 1;
    }
    // Mode 3: the distance towards the side point.
    CurveClass* Offset(short, double, double distance, const Pt3D&, const Pt3D& side) override
    {
        Pt3D foot;
        ProjectPoint(1, side, &foot, nullptr, nullptr);
        const Pt3D shift = (side - foot) * distance;
        return new StraightCurve(GetPts(0) + shift, GetPts(1) + shift);
    }
    short Regen() override { return 1; }
};

class CircleTest : public KernelTest {
  protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        m_readers = KERNEL_CurveReaders();
        m_makers = KERNEL_EntityMakers();
        m_hooks = ENT_Hooks();
        CIRCLE_InstallKind();
        KERNEL_EntityMakers().newLine = [](const Pt3D& a, const Pt3D& b) -> EntData* {
            return new StraightCurve(a, b);
        };
    }
    void TearDown() override
    {
        ENT_RegisterKind(ENT_CIRCLE, nullptr);
        KERNEL_CurveReaders() = m_readers;
        KERNEL_EntityMakers() = m_makers;
        ENT_Hooks() = m_hooks;
        CIRCLE_Hooks() = CircleHooks{};
        KernelTest::TearDown();
    }

    KernelCurveReaders m_readers;
    KernelEntityMakers m_makers;
    EntHooks m_hooks;
};

inline double gap(const Pt3D& a, const Pt3D& b)
{
    return (a - b).length();
}

// An arc of sub-kind 8 through three points.
inline std::unique_ptr<CircleClass> arcThrough(const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    Pt3D pts[3] = {a, b, c};
    return std::unique_ptr<CircleClass>(CIRCLE_Create3Pt(pts, 2, nullptr, nullptr));
}

// A tangent arc (sub-kind 10) in the XY plane: start, a point on the
// start tangent, end.
inline std::unique_ptr<CircleClass> tangentArc(const Pt3D& start, const Pt3D& handle, const Pt3D& end)
{
    auto arc = std::make_unique<CircleClass>();
    arc->m_flags.SetSubType(10);
    Pt3D pts[3] = {start, handle, end};
    arc->AssignPts(pts, 3);
    arc->Regen();
    return arc;
}

// A centre arc (sub-kind 9) of radius r about the origin in the XY plane.
inline std::unique_ptr<CircleClass> centreArc(double r, double from, double to, const Pt3D& c = Pt3D())
{
    return std::make_unique<CircleClass>(c, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, from, to);
}

using entity_testing::kAllKinds;
using entity_testing::Stream;
