// Spline entities as the bridge reads them, for the spline converter and
// law curve tests: doubles of the B-spline and slope-spline entities with
// their form records, readers and a maker, and a fixture that installs them
// beside the other curve doubles.
#pragma once

#include <Geom_BSplineCurve.hxx>

#include <string>
#include <vector>

#include "curve_doubles.h"

// A B-spline (type 17) or slope spline (type 12) double.
struct SplineKDouble : CurveDouble {
    SplineKDouble(EntType type, unsigned char subKind) : CurveDouble(type, subKind) {}
    KernelBSplineForm bspline;
    KernelSlopeSplineForm slope;
};

inline SplineKDouble* asSplineK(EntData* e) { return static_cast<SplineKDouble*>(e); }

inline SplineKDouble* makeBSplineK(unsigned char subKind, const std::vector<Pt3D>& pts)
{
    auto* b = new SplineKDouble(ENT_BSPLINE, subKind);
    b->bspline.subKind = subKind;
    b->points(pts);
    return b;
}

// A vector spline with its own degree, knots and weights.
inline SplineKDouble* makeVectorSplineK(short degree, const std::vector<Pt3D>& pts, const std::vector<double>& knots,
                                        const std::vector<double>& weights = {})
{
    SplineKDouble* b = makeBSplineK(3, pts);
    b->bspline.ownNurbs = true;
    b->bspline.degree = degree;
    b->bspline.knots = knots;
    b->bspline.weights = weights;
    return b;
}

inline SplineKDouble* makeSlopeSplineK(const std::vector<Pt3D>& pts, const std::vector<Pt3D>& slopes,
                                       const std::vector<double>& magnitudes)
{
    auto* s = new SplineKDouble(ENT_SPLINE, 3);
    std::vector<Pt3D> all = pts;
    all.insert(all.end(), slopes.begin(), slopes.end());
    s->points(all);
    s->slope.points = pts;
    s->slope.slopes = slopes;
    s->slope.magnitudes = magnitudes;
    return s;
}

class SplineKTest : public CurveTest {
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        KernelCurveReaders& r = KERNEL_CurveReaders();
        r.bsplineForm = [](EntData* e, KernelBSplineForm* f) {
            if (e->m_flags.type != ENT_BSPLINE)
                return false;
            *f = asSplineK(e)->bspline;
            return true;
        };
        r.slopeSplineForm = [](EntData* e, KernelSlopeSplineForm* f) {
            if (e->m_flags.type != ENT_SPLINE)
                return false;
            *f = asSplineK(e)->slope;
            return true;
        };
        // As BSplClass(degree, points, weights, knots): a vector spline with
        // its own data, regenerated.
        KERNEL_EntityMakers().newBSpline = [](short degree, const std::vector<Pt3D>& pts,
                                              const std::vector<double>& weights,
                                              const std::vector<double>& knots) -> EntData* {
            SplineKDouble* b = makeVectorSplineK(degree, pts, knots, weights);
            if (!b->Regen()) {
                delete b;
                return nullptr;
            }
            return b;
        };
        s_alerts.clear();
        KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
            s_alerts.push_back(text ? text : "");
            return 1;
        };
    }

    // The OCCT spline of an edge's curve as it lies in the edge.
    static Handle(Geom_BSplineCurve) splineOf(EDGE* edge)
    {
        double a = 0, b = 0;
        return Handle(Geom_BSplineCurve)::DownCast(
            BRep_Tool::Curve(TopoDS::Edge(KERNEL_SubShape(edge)), a, b));
    }

    static inline std::vector<std::string> s_alerts;
};
