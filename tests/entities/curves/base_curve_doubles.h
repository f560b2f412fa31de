// Curves for the tests of the curve base class, chains and queries: small
// kinds derived from CurveClass whose geometry the kernel bridge reads
// through the curve readers (as the real kinds do), so that the base slots
// run through the kernel, and a fixture that starts the kernel, installs the
// readers and puts everything back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "kernel/kernel.h"

namespace curve_testing {

// Projection as the kinds give it until the base's own lands in every
// build: the kernel's foot, clamped to the curve.
template <class Base>
struct KernelProjection : Base {
    short ProjectPoint(short extend, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t) override
    {
        Pt3D f, d;
        double u = 0;
        if (!GEI_CurveProjectPoint(this, point, &f, &d, &u)) return 0;
        short result = 1;
        if (!extend && (u < 0 || u > 1)) {
            u = u < 0 ? 0 : 1;
            this->CalcOnePoint(2, u, &f, &d);
            result = 0;
        }
        if (foot) *foot = f;
        if (tangent) *tangent = d;
        if (t) *t = u;
        return result;
    }
};

struct PlainCurve : CurveClass {
    explicit PlainCurve(EntType type = ENT_LINE) { m_flags.type = type; }
};

// A line of defining points (a polyline with more than two).
struct TestLine : KernelProjection<PlainCurve> {
    TestLine(std::vector<Pt3D> pts, unsigned char subKind = 0)
    {
        AssignPts(pts.data(), static_cast<long>(pts.size()));
        m_flags.SetSubType(subKind);
    }
};

struct TestPoint : KernelProjection<PlainCurve> {
    explicit TestPoint(const Pt3D& p) : KernelProjection<PlainCurve>()
    {
        m_flags.type = ENT_POINT;
        AssignPts(&p, 1);
    }
};

// A circle or arc: angles in degrees from the X axis about the normal.
struct TestCircle : KernelProjection<PlainCurve> {
    TestCircle(const Pt3D& c, double r, double s = 0, double e = 360, const Pt3D& n = Pt3D(0, 0, 1),
               const Pt3D& x = Pt3D(1, 0, 0))
        : centre(c), normal(n), xAxis(x), radius(r), start(s), end(e)
    {
        m_flags.type = ENT_CIRCLE;
        m_flags.SetSubType(e - s >= 360 ? 1 : 2);
        AssignPts(&c, 1);
    }
    EntData* Copy(const Matrix4&) override
    {
        auto* c = new TestCircle(centre, radius, start, end, normal, xAxis);
        return c;
    }
    Pt3D centre, normal, xAxis;
    double radius, start, end;
};

struct TestEllipse : KernelProjection<PlainCurve> {
    TestEllipse(const Pt3D& c, double rx, double ry, double s = 0, double e = 360)
        : centre(c), xRadius(rx), yRadius(ry), start(s), end(e)
    {
        m_flags.type = ENT_ELLIPSE;
        AssignPts(&c, 1);
    }
    Pt3D centre, normal{0, 0, 1}, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double xRadius, yRadius, start, end;
};

// A kernel curve holds the edge it was given.
struct TestKernelCurve : KernelProjection<PlainCurve> {
    TestKernelCurve() { m_flags.type = ENT_KERNEL_CURVE; }
    short Regen() override { return 1; }
};

inline TestCircle* circleOf(EntData* e) { return static_cast<TestCircle*>(e); }
inline TestEllipse* ellipseOf(EntData* e) { return static_cast<TestEllipse*>(e); }

inline void installReaders()
{
    KernelCurveReaders& r = KERNEL_CurveReaders();
    r.circleInfo = [](EntData* e, Pt3D* c, Pt3D* n, double* radius, double* s, double* t) {
        TestCircle* d = circleOf(e);
        *c = d->centre, *n = d->normal, *radius = d->radius, *s = d->start, *t = d->end;
    };
    r.circleXAxis = [](EntData* e) { return circleOf(e)->xAxis; };
    r.circleAngle = [](EntData* e) {
        TestCircle* d = circleOf(e);
        return d->end - d->start >= 360 ? 360.0 : d->end - d->start;
    };
    r.ellipseInfo = [](EntData* e, Pt3D* c, Pt3D* n, Pt3D* x, double* rx, double* ry) {
        TestEllipse* d = ellipseOf(e);
        *c = d->centre, *n = d->normal, *x = d->xAxis, *rx = d->xRadius, *ry = d->yRadius;
    };
    r.ellipseYAxis = [](EntData* e) { return ellipseOf(e)->yAxis; };
    r.ellipseStartAngle = [](EntData* e) { return ellipseOf(e)->start; };
    r.ellipseEndAngle = [](EntData* e) { return ellipseOf(e)->end; };
}

// The makers build the test kinds, as the real kinds' makers do.
inline void installMakers()
{
    KernelEntityMakers& m = KERNEL_EntityMakers();
    m.newLine = [](const Pt3D& a, const Pt3D& b) -> EntData* { return new TestLine({a, b}); };
    m.newCircle = [](const Pt3D pts[2], const Pt3D& n, const Pt3D&, double sweep, unsigned char) -> EntData* {
        const Pt3D x = pts[1] - pts[0];
        return new TestCircle(pts[0], x.length(), 0, sweep, n, x.normal());
    };
    m.newEllipse = [](const Pt3D& c, const Pt3D& major, const Pt3D& n, double ratio, double s, double e,
                      unsigned char) -> EntData* {
        auto* el = new TestEllipse(c, major.length(), major.length() * ratio, s, e);
        el->normal = n.normal();
        el->xAxis = major.normal();
        el->yAxis = (el->normal ^ el->xAxis).normal();
        return el;
    };
    m.newKernelCurve = []() -> EntData* { return new TestKernelCurve(); };
    m.newPoint = [](const Pt3D& p) -> EntData* { return new TestPoint(p); };
}

// The kernel started, the readers installed, a document list current;
// everything put back afterwards.
class CurveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedGlobals = globals;
        globals = new GlobalClass;
        savedReaders = KERNEL_CurveReaders();
        savedMakers = KERNEL_EntityMakers();
        savedHooks = ENT_Hooks();
        savedList = thelist;
        thelist = &list;
        GEI_SetShowErrorDialog(0);
        GEI_Init();
        installReaders();
        installMakers();
        EntList = CurveBreakPieces{};
    }
    void TearDown() override
    {
        owned.clear();
        list.FreeList(1);
        thelist = savedList;
        ENT_Hooks() = savedHooks;
        KERNEL_CurveReaders() = savedReaders;
        KERNEL_EntityMakers() = savedMakers;
        GEI_SetShowErrorDialog(1);
        delete globals;
        globals = savedGlobals;
    }

    // Made by the test, deleted after it.
    template <class T>
    T* own(T* curve)
    {
        owned.emplace_back(curve);
        return curve;
    }

    EntListClass list;
    std::vector<std::unique_ptr<EntData>> owned;

private:
    GlobalClass* savedGlobals = nullptr;
    KernelCurveReaders savedReaders;
    KernelEntityMakers savedMakers;
    EntHooks savedHooks;
    EntListClass* savedList = nullptr;
};

inline double dist(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

inline void expectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace curve_testing
