// The spline entities' tests: the curve kinds' fixture with the B-spline,
// slope-spline and kernel-curve kinds installed, a document list, layers and
// the document's own undo list with its slots, and the math upcall that reads
// a curve's B-spline description through the kernel.
#pragma once

#include <gtest/gtest.h>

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
