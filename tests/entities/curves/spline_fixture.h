// The spline entities' tests: the curve kinds' fixture with the B-spline,
// slope-spline and kernel-curve kinds installed, a document list, layers and
// the document's own undo list with its slots, and the math upcall that reads
// a curve's B-spline description through the kernel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/assertion.h"
#include "base/math/math_upcalls.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/bspline.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/spline.h"
#include "curve_kind_fixture.h"
#include "curve_test_support.h"

class SplinesTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        m_math = MATH_Upcalls();
        BSPLINE_InstallKind();
        SPLINE_InstallKind();
        ACURVE_InstallKind();
        registered(ENT_BSPLINE);
        registered(ENT_SPLINE);
        registered(ENT_KERNEL_CURVE);
        MATH_Upcalls().curveNurbRecord = GEI_CurveNurbRecord;
        thelist = new EntListClass;
        layerlist = new LayerClass(1);
        undo = new UndoList;
        UNDO_InstallHooks();
    }
    void TearDown() override
    {
        delete undo;
        undo = nullptr;
        thelist->FreeList(1);
        delete thelist;
        thelist = nullptr;
        delete layerlist;
        layerlist = nullptr;
        UNDO_Hooks() = UndoHooks{};
        MATH_Upcalls() = m_math;
        QOZ_SetAssertionHandler(nullptr);
        CurveKindTest::TearDown();
    }

    // The entity put in the document, which owns it from then on.
    template <class T>
    T* add(T* e)
    {
        thelist->Insert(e);
        return e;
    }
    // One undo command around `change`.
    template <class F>
    void command(const char* name, F change)
    {
        ASSERT_EQ(undo->InitList(name, 1), 1);
        change();
        undo->CloseList();
    }

private:
    MathUpcalls m_math;
};

inline bool samePt(const Pt3D& a, const Pt3D& b, double tol = 1e-9) { return (a - b).length() <= tol; }

// The distance from p to a curve given by its point at a fraction: a walk
// over `steps` samples, then a narrowing search around the nearest one.
template <class PointAtFraction>
double distanceToCurve(PointAtFraction at, const Pt3D& p, int steps = 200)
{
    int best = 0;
    double bestD = 1e300;
    for (int j = 0; j <= steps; j++) {
        const double d = (at(double(j) / steps) - p).length();
        if (d < bestD) bestD = d, best = j;
    }
    double lo = std::max(0.0, (best - 1.0) / steps), hi = std::min(1.0, (best + 1.0) / steps);
    for (int i = 0; i < 100; i++) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if ((at(a) - p).length() < (at(b) - p).length()) hi = b;
        else lo = a;
    }
    return std::min(bestD, (at(0.5 * (lo + hi)) - p).length());
}

// Two edges run over the same points at the same fractions.
inline void expectSameEdgePoints(EDGE* a, EDGE* b, double tol = 1e-7)
{
    for (int i = 0; i <= 24; i++) {
        Pt3D p, q;
        EdgeEvalPoint(a, i / 24.0, &p, nullptr);
        EdgeEvalPoint(b, i / 24.0, &q, nullptr);
        EXPECT_LT((p - q).length(), tol) << i;
    }
}
