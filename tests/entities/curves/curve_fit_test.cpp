// The adaptive fitter and the fitted curve operations on real curve
// entities: circles, arcs and helices reproduced within the rules'
// tolerance, failed samples kept out of the spline, spline edges fitted in
// the default conversion mode, the callers' curves left as they were, the
// point-and-slope forms and the adaptive display points.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"
#include "curve_kind_fixture.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"

namespace {

class FitterTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        CURVE_InstallHooks();
    }
};

double FitterDist(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// A free-form surface of the document: a program entity holding a sheet.
struct FitterSurface : EntData {
    explicit FitterSurface(const TopoDS_Shape& sheet)
    {
        m_flags.type = ENT_FREEFORM_SURFACE;
        GEI_AssignBody(this, KERNEL_MakeBody(sheet), 0);
    }
    ~FitterSurface() override { GEI_ForgetEntity(this); }
};

// The square sheet 0 <= x, y <= 10 in z = 0, its u along x and v along y.
TopoDS_Shape FitterSquare() { return BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Shape(); }

// The largest distance from n + 1 points of the true curve to the fitted one.
double FitterWorst(CurveClass* fitted, const std::function<Pt3D(double)>& truth, int n = 500)
{
    double worst = 0;
    for (int i = 0; i <= n; i++) {
        const Pt3D p = truth(static_cast<double>(i) / n);
        Pt3D foot;
        if (!fitted->ProjectPoint(0, p, &foot, nullptr, nullptr)) return HUGE_VAL;
        worst = std::fmax(worst, FitterDist(p, foot));
    }
    return worst;
}

std::vector<Pt3D> FitterThrough(CurveClass* c)
{
    std::vector<Pt3D> out;
    const long m = static_cast<BSplClass*>(c)->ThroughCount();
    for (long i = 0; i < m; i++) out.push_back(c->GetPts(i));
    return out;
}

// A helix about Z through the rule set: radius value 1, rise value 2 a
// turn, value 3 turns; t in [0, 1]. Fails (with a garbage point) for t in
// (point1.x, point1.y) and at the parameters below point2.x.
short FitterHelix(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if ((t > rules->point1.x && t < rules->point1.y) || t < rules->point2.x) {
        *point = Pt3D(NAN, 1e300, 0);
        return 0;
    }
    const double a = 2 * M_PI * rules->value3 * t, w = 2 * M_PI * rules->value3;
    *point = Pt3D(rules->value1 * std::cos(a), rules->value1 * std::sin(a), rules->value2 * rules->value3 * t);
    if (tangent) *tangent = Pt3D(-rules->value1 * w * std::sin(a), rules->value1 * w * std::cos(a), rules->value2 * rules->value3);
    return 1;
}

CrvRules FitterHelixRules(double radius, double rise, double turns)
{
    CrvRules r;
    r.value1 = radius, r.value2 = rise, r.value3 = turns;
    r.point1 = Pt3D(2, 2, 0);  // no failing stretch
    r.point2 = Pt3D(-1, 0, 0);
    return r;
}

TEST_F(FitterTest, CirclesArcsAndHelicesAreReproducedWithinTheTolerance)
{
    struct Row {
        const char* name;
        std::function<CurveClass*()> fit;
        std::function<Pt3D(double)> truth;
    };
    CircleClass circle(Pt3D(3, -2, 1), 10);
    circle.Regen();
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 4, 30, 250);
    arc.Regen();
    auto onCircle = [](const Pt3D& c, double r, double from, double sweep) {
        return [=](double t) {
            const double a = (from + sweep * t) * M_PI / 180;
            return Pt3D(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z);
        };
    };
    auto convert = [](CurveClass* c) {
        return [c]() {
            CurveClass* out = nullptr;
            return CRVFit_ConvertCurve(c, &out, 1) ? out : nullptr;
        };
    };
    auto helix = [](double r, double rise, double turns) {
        return [=]() {
            CurveClass* out = nullptr;
            return CRVFit_ConvertACIS(FitterHelixRules(r, rise, turns), FitterHelix, &out) ? out : nullptr;
        };
    };
    auto helixTruth = [](double r, double rise, double turns) {
        return [=](double t) {
            CrvRules rules = FitterHelixRules(r, rise, turns);
            Pt3D p;
            FitterHelix(t, &rules, &p, nullptr);
            return p;
        };
    };
    Pt3D circleStart;
    circle.CalcOnePoint(1, 0, &circleStart, nullptr);
    const double circleFrom = std::atan2(circleStart.y + 2, circleStart.x - 3) * 180 / M_PI;
    const Row rows[] = {
        {"full circle", convert(&circle), onCircle(Pt3D(3, -2, 1), 10, circleFrom, 360)},
        {"arc", convert(&arc), onCircle(Pt3D(), 4, 30, 220)},
        {"helix", helix(5, 3, 2), helixTruth(5, 3, 2)},
        {"long steep helix", helix(20, 12, 3), helixTruth(20, 12, 3)},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CurveClass> fitted(r.fit());
        ASSERT_NE(fitted, nullptr) << r.name;
        EXPECT_EQ(fitted->m_flags.type, ENT_BSPLINE) << r.name;
        EXPECT_EQ(fitted->m_flags.subType, BSPL_THROUGH) << r.name;
        EXPECT_LE(FitterWorst(fitted.get(), r.truth), 0.001) << r.name;
        // The ends are the curve's, and the slopes were given.
        Pt3D p0, p1;
        fitted->CalcOnePoint(1, 0, &p0, nullptr);
        fitted->CalcOnePoint(1, 1, &p1, nullptr);
        EXPECT_LT(FitterDist(p0, r.truth(0)), 1e-6) << r.name;
        EXPECT_LT(FitterDist(p1, r.truth(1)), 1e-6) << r.name;
        auto* b = static_cast<BSplClass*>(fitted.get());
        EXPECT_EQ(b->SlopeStatus(0), 1) << r.name;
        EXPECT_EQ(b->SlopeStatus(1), 1) << r.name;
    }
}

TEST_F(FitterTest, FailedSamplesNeverEnterTheSpline)
{
    const struct {
        const char* name;
        double from, to, startFails;
    } rows[] = {
        {"a failing stretch among the first samples", 0.25, 0.45, -1},
        {"the first inner sample and its neighbours", 0.05, 0.15, -1},
        {"the start, retried inward", 2, 2, 2e-4},
    };
    for (const auto& r : rows) {
        CrvRules rules = FitterHelixRules(5, 3, 1);
        rules.point1 = Pt3D(r.from, r.to, 0);
        rules.point2 = Pt3D(r.startFails, 0, 0);
        CurveClass* out = nullptr;
        ASSERT_EQ(CRVFit_ConvertACIS(rules, FitterHelix, &out), 1) << r.name;
        std::unique_ptr<CurveClass> fitted(out);
        for (const Pt3D& p : FitterThrough(out)) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << r.name;
            // Every through-point lies on the helix, outside the failing stretch.
            EXPECT_NEAR(std::hypot(p.x, p.y), 5, 1e-9) << r.name;
            const double t = p.z / 3;
            EXPECT_FALSE(t > r.from + 1e-9 && t < r.to - 1e-9) << r.name << " t " << t;
        }
    }
    // An evaluator that never answers gives no spline.
    CrvRules never = FitterHelixRules(5, 3, 1);
    never.point2 = Pt3D(2, 0, 0);
    CurveClass* out = nullptr;
    EXPECT_EQ(CRVFit_ConvertACIS(never, FitterHelix, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FitterTest, StraightCurvesGiveALineOnlyWithTheLineCheck)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 5, 0));
    line.Regen();
    CurveClass* out = nullptr;
    ASSERT_EQ(CRVFit_ConvertCurve(&line, &out, 1), 1);
    std::unique_ptr<CurveClass> asLine(out);
    EXPECT_EQ(out->m_flags.type, ENT_LINE);
    EXPECT_LT(FitterDist(out->GetPts(1), Pt3D(10, 5, 0)), 1e-12);
    out = nullptr;
    ASSERT_EQ(CRVFit_ConvertCurve(&line, &out, 0), 1);
    std::unique_ptr<CurveClass> asSpline(out);
    EXPECT_EQ(out->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(FitterThrough(out).size(), 11u);
    // *out must be empty on entry.
    EXPECT_EQ(CRVFit_ConvertCurve(&line, &out, 0), 0);
}

TEST_F(FitterTest, SplineEdgesAreFittedInTheDefaultModeAndKeptInTheOthers)
{
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 5);
    const gp_Pnt through[5] = {{0, 0, 0}, {3, 2, 0}, {6, 0, 1}, {9, -2, 0}, {12, 0, 2}};
    for (int i = 0; i < 5; i++) pts->SetValue(i + 1, through[i]);
    GeomAPI_Interpolate interpolate(pts, Standard_False, 1e-9);
    interpolate.Perform();
    const Handle(Geom_BSplineCurve) curve = interpolate.Curve();
    for (bool reversed : {false, true}) {
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve).Edge();
        if (reversed) edge = TopoDS::Edge(edge.Reversed());
        EDGE* free = KERNEL_MakeFreeEdge(edge);
        ASSERT_NE(free, nullptr);
        EntData* made = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(free, nullptr, 0, 4, &made), 1);
        std::unique_ptr<EntData> fitted(made);
        ASSERT_EQ(made->m_flags.type, ENT_BSPLINE) << reversed;
        EXPECT_EQ(made->m_flags.resolution, 4);
        auto* c = static_cast<CurveClass*>(made);
        const double a = curve->FirstParameter(), b = curve->LastParameter();
        EXPECT_LE(FitterWorst(c,
                              [&](double t) {
                                  const double u = reversed ? b - t * (b - a) : a + t * (b - a);
                                  return KERNEL_Pt(curve->Value(u).XYZ());
                              }),
                  0.001)
            << reversed;
        Pt3D start;
        c->CalcOnePoint(1, 0, &start, nullptr);
        EXPECT_LT(FitterDist(start, reversed ? Pt3D(12, 0, 2) : Pt3D(0, 0, 0)), 1e-6) << reversed;
        EntData* kept = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(free, nullptr, 3, 2, &kept), 1);
        std::unique_ptr<EntData> keptOwned(kept);
        EXPECT_EQ(kept->m_flags.type, ENT_KERNEL_CURVE);
        Delete(free);
    }
}

TEST_F(FitterTest, TheLocalFootIsAPointOfTheCurveNeverNearerThanTheNearest)
{
    // A wavy spline edge, seen from points on either side, from guesses
    // near and far: the local search finds a foot on the curve at least as
    // far as the one the whole-curve search finds, and equal from a near
    // guess.
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 6);
    for (int i = 0; i < 6; i++) pts->SetValue(i + 1, gp_Pnt(2 * i, i % 2 ? 2 : -2, 0));
    GeomAPI_Interpolate interpolate(pts, Standard_False, 1e-9);
    interpolate.Perform();
    EDGE* free = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge());
    EntData* made = nullptr;
    ASSERT_EQ(GEI_ConvertEdge(free, nullptr, 3, 2, &made), 1);
    Delete(free);
    std::unique_ptr<EntData> wave(made);
    auto* c = static_cast<CurveClass*>(made);
    for (const Pt3D& p : {Pt3D(3, 0.5, 0), Pt3D(7, -3, 1), Pt3D(5, 0.2, -1), Pt3D(9, 1, 0)}) {
        Pt3D nearest;
        double tNearest = 0;
        ASSERT_TRUE(c->ProjectPoint(0, p, &nearest, nullptr, &tNearest));
        for (double guess : {0.0, 0.3, 0.6, 1.0, tNearest}) {
            Pt3D foot, onCurve;
            double f = -1;
            if (!GEI_CurveProjectPointNear(made, p, guess, &foot, &f)) continue;
            ASSERT_GE(f, 0);
            ASSERT_LE(f, 1);
            c->CalcOnePoint(1, f, &onCurve, nullptr);
            EXPECT_LT(FitterDist(foot, onCurve), 1e-9);
            EXPECT_GE(FitterDist(p, foot), FitterDist(p, nearest) - 1e-9);
            if (guess == tNearest) {
                EXPECT_NEAR(FitterDist(p, foot), FitterDist(p, nearest), 1e-9);
            }
        }
    }
}

std::vector<Pt3D> FitterPoints(EntData* e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e->GetNumDefPts(); i++) out.push_back(e->GetPts(i));
    return out;
}

TEST_F(FitterTest, JoinsRunFromTheFreeEndsAndLeaveBothCurvesAsTheyWere)
{
    // An arc and a line meeting at (10, 0, 0) in each of the four ways; the
    // kernel's join takes only end to start, so the others are fitted.
    const Pt3D meet(10, 0, 0), arcFree(0, 10, 0), lineFree(10, -8, 0);
    const struct {
        const char* name;
        bool arcReversed, lineReversed;
    } rows[] = {{"end to start", false, false}, {"end to end", false, true},
                {"start to start", true, false}, {"start to end", true, true}};
    for (const auto& r : rows) {
        // The quarter arc from (0, 10) into the meeting point about the
        // origin, or from the meeting point back to (0, 10).
        std::unique_ptr<CircleClass> arc(r.arcReversed
                                             ? new CircleClass(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10, 0, 90)
                                             : new CircleClass(Pt3D(), Pt3D(0, 0, -1), Pt3D(0, 1, 0), 10, 0, 90));
        arc->Regen();
        Pt3D a0;
        arc->CalcOnePoint(1, 0, &a0, nullptr);
        ASSERT_LT(FitterDist(a0, r.arcReversed ? meet : arcFree), 1e-9) << r.name;
        LineClass line(r.lineReversed ? lineFree : meet, r.lineReversed ? meet : lineFree);
        line.Regen();
        CurveClass* first = arc.get();
        const auto arcBefore = FitterPoints(arc.get()), lineBefore = FitterPoints(&line);
        CurveClass* joined = nullptr;
        ASSERT_EQ(CRVFit_Join(first, &line, 0.001, &joined, 0), 1) << r.name;
        std::unique_ptr<CurveClass> owned(joined);
        EXPECT_EQ(FitterPoints(arc.get()), arcBefore) << r.name;
        EXPECT_EQ(FitterPoints(&line), lineBefore) << r.name;
        // One curve through both: its ends are the two free ends.
        Pt3D j0, j1;
        joined->CalcOnePoint(1, 0, &j0, nullptr);
        joined->CalcOnePoint(1, 1, &j1, nullptr);
        const bool ends = (FitterDist(j0, arcFree) < 1e-4 && FitterDist(j1, lineFree) < 1e-4) ||
                          (FitterDist(j0, lineFree) < 1e-4 && FitterDist(j1, arcFree) < 1e-4);
        EXPECT_TRUE(ends) << r.name << " " << j0.x << "," << j0.y << " " << j1.x << "," << j1.y;
        Pt3D foot;
        joined->ProjectPoint(0, meet, &foot, nullptr, nullptr);
        EXPECT_LT(FitterDist(foot, meet), 0.002) << r.name;
    }
}

TEST_F(FitterTest, TwoThroughPointSplinesJoinWithoutTurningEitherAround)
{
    // c1 runs into (4, 0, 0) heading down, c2 ends there coming from above:
    // end to end, with a corner.
    std::vector<Pt3D> p1 = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2.5, 1, 0), Pt3D(4, 0, 0)};
    std::vector<Pt3D> p2 = {Pt3D(8, 0, 0), Pt3D(7, 2, 0), Pt3D(5.5, 2, 0), Pt3D(4, 0, 0)};
    CurveClass* a = nullptr;
    CurveClass* b = nullptr;
    ASSERT_EQ(CURVE_MakeSplineCurve(p1.data(), 4, 1, &a), 1);
    ASSERT_EQ(CURVE_MakeSplineCurve(p2.data(), 4, 1, &b), 1);
    std::unique_ptr<CurveClass> first(a), second(b);
    const auto aBefore = FitterPoints(a), bBefore = FitterPoints(b);
    // The kernel's join, and, the corner refused by the smooth join, the
    // merged or fitted spline: both from c1's free end to c2's.
    for (short smooth : {0, 1}) {
        CurveClass* joined = nullptr;
        ASSERT_EQ(CRVFit_Join(a, b, 0.001, &joined, smooth), 1) << smooth;
        std::unique_ptr<CurveClass> owned(joined);
        EXPECT_EQ(FitterPoints(a), aBefore) << smooth;
        EXPECT_EQ(FitterPoints(b), bBefore) << smooth;
        if (smooth) {
            ASSERT_EQ(joined->m_flags.type, ENT_BSPLINE);
            const std::vector<Pt3D> got = FitterThrough(joined);
            ASSERT_GE(got.size(), 7u);
        }
        Pt3D j0, j1;
        joined->CalcOnePoint(1, 0, &j0, nullptr);
        joined->CalcOnePoint(1, 1, &j1, nullptr);
        EXPECT_TRUE((FitterDist(j0, p1[0]) < 1e-6 && FitterDist(j1, p2[0]) < 1e-6) ||
                    (FitterDist(j0, p2[0]) < 1e-6 && FitterDist(j1, p1[0]) < 1e-6))
            << smooth;
        // Every point of both curves lies on the join; the smooth spline
        // rounds the corner itself off.
        for (CurveClass* c : {a, b})
            for (int i = 0; i <= 20; i++) {
                Pt3D p, foot;
                c->CalcOnePoint(1, i / 20.0, &p, nullptr);
                if (smooth && FitterDist(p, p1[3]) < 0.5) continue;
                joined->ProjectPoint(0, p, &foot, nullptr, nullptr);
                EXPECT_LE(FitterDist(p, foot), 0.0011) << smooth << " " << i;
            }
    }
}

TEST_F(FitterTest, ProjectionsAndOffsetsOfCurvesOnCopiesOfTheirPoints)
{
    // A helix projected onto the XY plane is its circle.
    CrvRules rules = FitterHelixRules(5, 3, 1);
    CurveClass* h = nullptr;
    ASSERT_EQ(CRVFit_ConvertACIS(rules, FitterHelix, &h), 1);
    std::unique_ptr<CurveClass> helix(h);
    const auto before = FitterPoints(h);
    CurveClass* flat = nullptr;
    ASSERT_EQ(CRVFit_ProjectCurve(h, Pt3D(0, 0, -4), Pt3D(0, 0, 1), &flat), 1);
    std::unique_ptr<CurveClass> flatOwned(flat);
    EXPECT_EQ(FitterPoints(h), before);
    const double worstFlat = FitterWorst(flat, [](double t) {
        return Pt3D(5 * std::cos(2 * M_PI * t), 5 * std::sin(2 * M_PI * t), -4);
    });
    EXPECT_LE(worstFlat, 0.0025);
    // Seen end-on, a line along the normal projects to a point: refused.
    LineClass upright(Pt3D(1, 1, 0), Pt3D(1, 1, 5));
    upright.Regen();
    CurveClass* none = reinterpret_cast<CurveClass*>(&upright);
    EXPECT_EQ(CRVFit_ProjectCurve(&upright, Pt3D(), Pt3D(0, 0, 1), &none), 0);
    EXPECT_EQ(none, nullptr);

    // The planar offset of a circle is the wider circle.
    CircleClass circle(Pt3D(), 10);
    circle.Regen();
    CurveClass* wider = nullptr;
    ASSERT_EQ(CRVFit_Offset(&circle, -2, Pt3D(0, 0, 1), &wider), 1);
    std::unique_ptr<CurveClass> widerOwned(wider);
    Pt3D p;
    for (int i = 0; i <= 40; i++) {
        wider->CalcOnePoint(1, i / 40.0, &p, nullptr);
        const double r = std::hypot(p.x, p.y);
        EXPECT_TRUE(std::fabs(r - 12) < 0.005 || std::fabs(r - 8) < 0.005) << r;
    }
    // A line along the offset normal has no offset direction: refused, not
    // moved by an arbitrary vector.
    CurveClass* moved = nullptr;
    EXPECT_EQ(CRVFit_Offset(&upright, 2, Pt3D(0, 0, 1), &moved), 0);
    EXPECT_EQ(moved, nullptr);
}

TEST_F(FitterTest, BezierFormsOfCurves)
{
    // A straight line stays a two-point slope spline; a circle starts from
    // five and ends within 0.005.
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 3, 0));
    line.Regen();
    CurveClass* out = nullptr;
    ASSERT_EQ(CRVFit_BezierCurve(&line, &out), 1);
    std::unique_ptr<CurveClass> straight(out);
    EXPECT_EQ(out->m_flags.type, ENT_SPLINE);
    EXPECT_EQ(static_cast<SplineClass*>(out)->ThroughCount(), 2);
    CircleClass circle(Pt3D(1, 1, 0), 3);
    circle.Regen();
    ASSERT_EQ(CRVFit_BezierCurve(&circle, &out), 1);
    std::unique_ptr<CurveClass> round(out);
    EXPECT_GE(static_cast<SplineClass*>(out)->ThroughCount(), 5);
    for (int i = 1; i < 100; i++) {
        Pt3D p, foot;
        circle.CalcOnePoint(2, i / 100.0, &p, nullptr);
        ASSERT_TRUE(out->ProjectPoint(0, p, &foot, nullptr, nullptr));
        EXPECT_LE(FitterDist(p, foot), 0.005) << i;
    }

    // A Bezier B-spline of two points with handles along the chord: the
    // degree-5 kernel curve of six control points, a straight line.
    const Pt3D def[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0)};
    BSplClass bezier(def, 4, BSPL_BEZIER);
    bezier.AssignPts(def, 4);
    ASSERT_EQ(BEZU_NurbFromBezierPts(&bezier), 1);
    NURBCurveClass nurbs;
    ASSERT_NE(GEI_GetBSplineInfo(&bezier, &nurbs, 0), 0);
    EXPECT_EQ(nurbs.degree, 5);
    EXPECT_EQ(nurbs.ctrlCount, 6);
    Pt3D mid;
    ASSERT_EQ(GEI_CurveEvalPoint(&bezier, 0.5, &mid, nullptr), 1);
    EXPECT_LT(FitterDist(mid, Pt3D(0.5, 0, 0)), 1e-9);
}

TEST_F(FitterTest, DisplayPointsRefineOnlyWhereChordsMissTheCurve)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    line.Regen();
    line.m_flags.resolution = 3;
    CRVFit_DisplayList(&line, 0);
    EXPECT_EQ(line.NumDisplayPts(), 2);

    CircleClass circle(Pt3D(), 10);
    circle.Regen();
    for (unsigned char r : {1, 3, 4}) {
        circle.m_flags.resolution = r;
        CRVFit_DisplayList(&circle, 0);
        const long n = circle.NumDisplayPts();
        ASSERT_GT(n, 4);
        // Every chord within the tolerance of its arc (sagitta).
        const double tol = CRVFit_DisplayTolerance(r, GetApproxSize(&circle));
        const DPt3D* d = circle.DisplayPts();
        for (long i = 1; i < n; i++) {
            const double chord = std::hypot(d[i].x - d[i - 1].x, d[i].y - d[i - 1].y);
            const double sagitta = 10 - std::sqrt(100 - chord * chord / 4);
            EXPECT_LE(sagitta, tol * 1.0001) << int(r) << " " << i;
        }
    }
}

}  // namespace

// The curves a fit makes on and beside surfaces: a curve of the surface's
// (u, v) square traced on it, the draft curve and the two skin guides
// beside a curve, and the offset across the surface from a boundary.
TEST_F(FitterTest, CurvesOnAndBesideSurfacesLieWhereTheirRulesPutThem)
{
    // Half a cylinder of radius 2 along z, 5 high.
    FitterSurface cylinder(BRepBuilderAPI_MakeFace(gp_Cylinder(gp_Ax3(), 2), 0, M_PI, 0, 5).Shape());
    LineClass diagonal(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    CurveClass* traced = nullptr;
    ASSERT_EQ(CRVFit_3DCurveFromParameterCurve(&cylinder, &diagonal, 0, &traced), 1);
    std::unique_ptr<CurveClass> tracedOwner(traced);
    for (int i = 0; i <= 20; i++) {
        Pt3D p;
        ASSERT_TRUE(traced->CalcOnePoint(1, i / 20.0, &p, nullptr));
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 0.0025) << "on the cylinder at " << i;
    }
    Pt3D start, end;
    traced->CalcOnePoint(1, 0, &start, nullptr);
    traced->CalcOnePoint(1, 1, &end, nullptr);
    EXPECT_LT(FitterDist(start, Pt3D(2, 0, 0)), 0.0025);
    EXPECT_LT(FitterDist(end, Pt3D(-2, 0, 5)), 0.0025);
    CurveClass* straight = nullptr;
    ASSERT_EQ(CRVFit_3DCurveFromParameterCurve(&cylinder, &diagonal, 1, &straight), 1);
    std::unique_ptr<CurveClass> straightOwner(straight);
    EXPECT_EQ(straight->m_flags.type, ENT_LINE);
    EXPECT_LT(FitterDist(straight->GetPts(0), Pt3D(2, 0, 0)), 1e-9);
    EXPECT_LT(FitterDist(straight->GetPts(1), Pt3D(-2, 0, 5)), 1e-9);

    FitterSurface square(FitterSquare());
    LineClass middle(Pt3D(5, 1, 0), Pt3D(5, 9, 0));
    // The draft curve at angle 0 lies in the surface, 2 across the curve;
    // at 90 degrees it stands 2 above or below it.
    struct DraftCase {
        double angle;
        double x, z;  // |x - 5| and |z| of every point
    } drafts[] = {{0, 2, 0}, {90, 0, 2}};
    for (const DraftCase& d : drafts) {
        SCOPED_TRACE(d.angle);
        CurveClass* draft = nullptr;
        ASSERT_EQ(CRVFit_DraftCurve(&square, &middle, d.angle, 2, 0, &draft), 1);
        std::unique_ptr<CurveClass> owner(draft);
        for (int i = 0; i <= 10; i++) {
            Pt3D p;
            ASSERT_TRUE(draft->CalcOnePoint(1, i / 10.0, &p, nullptr));
            EXPECT_NEAR(std::fabs(p.x - 5), d.x, 0.005);
            EXPECT_NEAR(std::fabs(p.z), d.z, 0.005);
            EXPECT_NEAR(p.y, 1 + 8 * i / 10.0, 0.05);
        }
    }
    // The skin guides: 0.01 across, tilted to either side of the surface.
    CurveClass* guides[2] = {nullptr, nullptr};
    ASSERT_EQ(CRVFit_ProjectSkinCurves(&square, &middle, guides), 1);
    std::unique_ptr<CurveClass> g0(guides[0]), g1(guides[1]);
    Pt3D a, b;
    ASSERT_TRUE(guides[0]->CalcOnePoint(1, 0.5, &a, nullptr));
    ASSERT_TRUE(guides[1]->CalcOnePoint(1, 0.5, &b, nullptr));
    const double rise = 0.01 * std::sin(M_PI / 180);
    EXPECT_NEAR(std::fabs(a.z), rise, 1e-5);
    EXPECT_NEAR(a.z, -b.z, 1e-5) << "one guide each side";
    EXPECT_NEAR(std::fabs(a.x - 5), 0.01 * std::cos(M_PI / 180), 1e-4);

    // The offset across the surface from the boundary x = 0 (u = 0).
    LineClass edge(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    CurveClass* offset = nullptr;
    ASSERT_EQ(CRVFit_OffsetCurveOnSurface(&square, &edge, 2, &offset), 1);
    std::unique_ptr<CurveClass> offsetOwner(offset);
    for (int i = 0; i <= 10; i++) {
        Pt3D p;
        ASSERT_TRUE(offset->CalcOnePoint(1, i / 10.0, &p, nullptr));
        EXPECT_NEAR(p.x, 2, 0.001) << i;
        EXPECT_NEAR(p.z, 0, 0.001) << i;
    }
    EXPECT_EQ(CRVFit_OffsetCurveOnSurface(nullptr, &edge, 2, &offset), 0);
    EXPECT_EQ(offset, nullptr);
}

// A draft ruling that crosses the last accepted one close by in parameter
// is refused; after an evaluation far away in parameter it is accepted.
TEST_F(FitterTest, ADraftRulingCrossingTheLastOneNearbyIsRefused)
{
    FitterSurface square(FitterSquare());
    LineClass middle(Pt3D(5, 1, 0), Pt3D(5, 9, 0));
    CrvRules rules;
    rules.source = &square;
    rules.source2 = &middle;
    rules.value2 = 2;
    // At t = 0.5 the ruling runs from (5, 5, 0) two across to x = 3 or 7; the
    // last one from (4, 4, 0) to (4, 6, 0) crosses it.
    Pt3D point, unused;
    for (double last : {0.495, 0.3}) {
        SCOPED_TRACE(last);
        rules.value3 = last;
        rules.point1 = Pt3D(4, 4, 0);
        rules.point2 = Pt3D(4, 6, 0);
        const short accepted = GetDraftPoint(0.5, &rules, &point, &unused);
        EXPECT_EQ(accepted, last == 0.3 ? 1 : 0);
        if (accepted) {
            EXPECT_NEAR(std::fabs(point.x - 5), 2, 1e-9);
        }
    }
}

namespace {

// A half circle in a tilted plane, its points given analytically; the
// kernel holds no edge for it.
struct TiltedArc : CurveClass {
    TiltedArc()
    {
        m_flags.type = ENT_KERNEL_CURVE;
        const Pt3D ends[2] = {Pt3D(2, 0, 3), Pt3D(-2, 0, 3)};
        AssignPts(ends, 2);
    }
    short CalcOnePoint(short, double t, Pt3D* p, Pt3D* tangent) override
    {
        const double a = M_PI * t;
        if (p) *p = Pt3D(2 * std::cos(a), 2 * std::sin(a), 3 + std::sin(a));
        if (tangent) *tangent = Pt3D(-2 * std::sin(a), 2 * std::cos(a), std::cos(a));
        return 1;
    }
};

TEST_F(FitterTest, ACurvesProjectionTakesTheFittedCurveBeforeTheKernels)
{
    TiltedArc arc;
    std::unique_ptr<CurveClass> made(arc.ProjectCurve(Pt3D(0, 0, -1), Pt3D(0, 0, 1), 0));
    ASSERT_NE(made, nullptr) << "the fitter projects what the kernel cannot";
    CurveClass* fitted = nullptr;
    ASSERT_EQ(CRVFit_ProjectCurve(&arc, Pt3D(0, 0, -1), Pt3D(0, 0, 1), &fitted), 1);
    std::unique_ptr<CurveClass> fit(fitted);
    EXPECT_EQ(made->m_flags.type, fit->m_flags.type) << "the fitted curve";
    EXPECT_EQ(made->GetNumDefPts(), fit->GetNumDefPts());
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Pt3D at;
        made->CalcOnePoint(1, t, &at, nullptr);
        EXPECT_NEAR(at.z, -1, 1e-6) << t;
        EXPECT_NEAR(Pt3D(at.x, at.y, 0).length(), 2, 0.01) << t;
    }
}

}  // namespace
