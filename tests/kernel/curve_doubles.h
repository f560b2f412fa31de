// Curve entities as the bridge reads them, for the converter tests: one
// double for every curve kind, the curve readers and the per-kind makers
// that build doubles, and a fixture that installs them.
#pragma once

#include <BRepAdaptor_Curve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "kernel/curve_geometry.h"
#include "kernel_test_support.h"

// A curve entity of any kind with the fields the readers give. Regenerating
// it rebuilds its kernel edge, as the curve entities do.
struct CurveDouble : TestEntity {
    explicit CurveDouble(EntType type, unsigned char subKind = 0) : TestEntity(type) { m_flags.SetSubType(subKind); }
    EntType ClassType() const override { return m_flags.type == ENT_POINT ? ENT_POINT : static_cast<EntType>(1); }
    short Regen() override { return regenerates ? GEI_CurveRegen(this) : 1; }
    void points(const std::vector<Pt3D>& pts) { AssignPts(pts.data(), static_cast<long>(pts.size())); }

    bool regenerates = true;
    // Circle: centre, normal, radius, angles in degrees, X axis, sweep.
    Pt3D centre, normal{0, 0, 1}, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double radius = 0, start = 0, end = 0, sweep = 0;
    // Ellipse: X and Y radius (axes and angles shared with the circle).
    double xRadius = 0, yRadius = 0;
    // Conic: the apex and rho.
    Pt3D apex;
    double rho = 0.5;
    // Kernel curve.
    bool hasForm = false;
    KernelCurveForm form;
    NURBCurveClass nurbs;
    EdgeCurveIds ids;
};

inline CurveDouble* asDouble(EntData* e) { return static_cast<CurveDouble*>(e); }

inline CurveDouble* makeLine(const Pt3D& a, const Pt3D& b)
{
    auto* line = new CurveDouble(ENT_LINE);
    line->points({a, b});
    return line;
}

// A circle or arc: start and end angles in degrees, sweep end - start.
inline CurveDouble* makeCircle(const Pt3D& centre, const Pt3D& normal, const Pt3D& xAxis, double radius,
                               double start, double end)
{
    auto* c = new CurveDouble(ENT_CIRCLE);
    c->centre = centre, c->normal = normal, c->xAxis = xAxis, c->radius = radius;
    c->start = start, c->end = end, c->sweep = end - start;
    return c;
}

inline CurveDouble* makeEllipse(const Pt3D& centre, const Pt3D& normal, const Pt3D& xAxis, double rx, double ry,
                                double start, double end, unsigned char subKind = 1)
{
    auto* e = new CurveDouble(ENT_ELLIPSE, subKind);
    gp_Vec n = KERNEL_Vec(normal).Normalized(), x = KERNEL_Vec(xAxis).Normalized();
    e->centre = centre, e->normal = normal, e->xAxis = KERNEL_Pt(x.XYZ());
    e->yAxis = KERNEL_Pt(n.Crossed(x).XYZ());
    e->xRadius = rx, e->yRadius = ry, e->start = start, e->end = end;
    return e;
}

inline CurveDouble* makeConic(const Pt3D& a, const Pt3D& b, const Pt3D& apex, double rho)
{
    auto* c = new CurveDouble(ENT_CONIC);
    c->points({a, b});
    c->apex = apex, c->rho = rho;
    return c;
}

inline void installCurveReaders()
{
    KernelCurveReaders& r = KERNEL_CurveReaders();
    r.circleInfo = [](EntData* e, Pt3D* c, Pt3D* n, double* radius, double* s, double* t) {
        *c = asDouble(e)->centre, *n = asDouble(e)->normal, *radius = asDouble(e)->radius;
        *s = asDouble(e)->start, *t = asDouble(e)->end;
    };
    r.circleXAxis = [](EntData* e) { return asDouble(e)->xAxis; };
    r.circleAngle = [](EntData* e) { return asDouble(e)->sweep; };
    r.ellipseInfo = [](EntData* e, Pt3D* c, Pt3D* n, Pt3D* x, double* rx, double* ry) {
        *c = asDouble(e)->centre, *n = asDouble(e)->normal, *x = asDouble(e)->xAxis;
        *rx = asDouble(e)->xRadius, *ry = asDouble(e)->yRadius;
    };
    r.ellipseYAxis = [](EntData* e) { return asDouble(e)->yAxis; };
    r.ellipseStartAngle = [](EntData* e) { return asDouble(e)->start; };
    r.ellipseEndAngle = [](EntData* e) { return asDouble(e)->end; };
    r.conicSlopeCtl = [](EntData* e) { return asDouble(e)->apex; };
    r.conicRho = [](EntData* e) { return asDouble(e)->rho; };
    r.kernelCurveForm = [](EntData* e, KernelCurveForm* f) {
        CurveDouble* d = asDouble(e);
        *f = d->form;
        if (d->m_flags.IsSubType(FLAG_Stored) == 20)
            f->nurbs = &d->nurbs;
        return d->hasForm;
    };
    r.curveIds = [](EntData* e) { return &asDouble(e)->ids; };
}

// The makers build doubles as CIRCLE_Create2PtAngle and EllipseClass do.
inline void installCurveMakers()
{
    KernelEntityMakers& m = KERNEL_EntityMakers();
    m.newLine = [](const Pt3D& a, const Pt3D& b) -> EntData* {
        CurveDouble* line = makeLine(a, b);
        line->Regen();
        return line;
    };
    m.newCircle = [](const Pt3D pts[2], const Pt3D& n, const Pt3D&, double sweep, unsigned char res) -> EntData* {
        gp_Vec x(KERNEL_Pnt(pts[0]), KERNEL_Pnt(pts[1]));
        CurveDouble* c = makeCircle(pts[0], n, KERNEL_Pt(x.Normalized().XYZ()), x.Magnitude(), 0, sweep);
        c->SetResolution(res);
        c->Regen();
        return c;
    };
    m.newEllipse = [](const Pt3D& centre, const Pt3D& major, const Pt3D& n, double ratio, double s, double t,
                      unsigned char res) -> EntData* {
        double r = KERNEL_Vec(major).Magnitude();
        CurveDouble* e = makeEllipse(centre, n, major, r, r * ratio, s, t);
        e->SetResolution(res);
        e->Regen();
        return e;
    };
    m.newKernelCurve = []() -> EntData* {
        auto* c = new CurveDouble(ENT_KERNEL_CURVE);
        c->regenerates = false;  // it holds the edge it was given
        return c;
    };
}

class CurveTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        installCurveReaders();
        installCurveMakers();
    }
    void TearDown() override
    {
        KERNEL_CurveReaders() = KernelCurveReaders{};
        KERNEL_EntityMakers() = KernelEntityMakers{};
        KernelTest::TearDown();
    }
};

// The point at the fraction u of an edge, in model space.
inline gp_Pnt edgePoint(EDGE* edge, double u)
{
    Pt3D p;
    EdgeEvalPoint(edge, u, &p, nullptr);
    return KERNEL_Pnt(p);
}

// The largest distance of n + 1 points of `a` from the points at the same
// fractions of `b`.
inline double edgeGap(EDGE* a, EDGE* b, int n = 16)
{
    double gap = 0;
    for (int i = 0; i <= n; i++)
        gap = std::max(gap, edgePoint(a, double(i) / n).Distance(edgePoint(b, double(i) / n)));
    return gap;
}

// The edge as OCCT sees it, in model space.
inline BRepAdaptor_Curve adaptorOf(EDGE* edge) { return BRepAdaptor_Curve(TopoDS::Edge(KERNEL_SubShape(edge))); }

// Deletes a free edge at the end of a scope.
struct EdgeGuard {
    EDGE* edge = nullptr;
    ~EdgeGuard() { Delete(edge); }
};

// The interpolating cubic through the points (a spline edge's curve).
inline Handle(Geom_Curve) cubicThrough(const std::vector<gp_Pnt>& points)
{
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); i++)
        pts->SetValue(static_cast<int>(i) + 1, points[i]);
    GeomAPI_Interpolate fit(pts, Standard_False, 1e-7);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

inline Handle(Geom_Curve) sampleCubic() { return cubicThrough({{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 3, 0}}); }

// The id of the body's face whose middle lies nearest the point.
inline long faceIdNearPoint(BODY* body, const Pt3D& point)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    long best = -1;
    double bestDistance = 1e300;
    for (FACE* face : faces) {
        const double d = KERNEL_Pnt(GetFaceMidPt(body, face)).Distance(KERNEL_Pnt(point));
        if (d < bestDistance)
            bestDistance = d, best = GEI_GetId(face);
    }
    return best;
}
