// Curves made straight through the kernel: law curves against their closed
// forms, refused laws, control-point curves, the smoothness check, the
// smooth join of two curves and the nearest of a set of points.
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Surface.hxx>

#include <functional>
#include <memory>

#include "base/qoz_list.h"
#include "kinked_spline.h"
#include "splinek_support.h"

namespace {

// The function gives the same curve as the law, written out in C++. It takes the law's own
// parameter between start and end, not a fraction of the edge.
struct LawCurveCase {
    const char* law;
    double start, end;
    std::function<gp_Pnt(double)> exact;
};

TEST_F(SplineKTest, LawCurvesFollowTheirClosedForms)
{
    // The rows also pin down the notation: the parameter may be called t or x, a vector of two
    // components lies in z = 0, and laws can be scaled and added. The fourth row starts at 3 * (1,
    // 0, 0) + (1, 2, 3) = (4, 2, 3).
    const LawCurveCase cases[] = {
        {"vec(t, 2*t - 1, 0)", 0, 1, [](double t) { return gp_Pnt(t, 2 * t - 1, 0); }},
        {"vec(cos(t), sin(t), t / (2*pi))", 0, 4 * M_PI,
         [](double t) { return gp_Pnt(std::cos(t), std::sin(t), t / (2 * M_PI)); }},
        {"vec(x, x^3 - x)", -1.5, 1.5, [](double t) { return gp_Pnt(t, t * t * t - t, 0); }},
        {"3 * vec(cos(t), 0.5 * sin(t), 0) + vec(1, 2, 3)", 0, M_PI,
         [](double t) { return gp_Pnt(1 + 3 * std::cos(t), 2 + 1.5 * std::sin(t), 3); }},
        {"vec(exp(t), exp(-t), sqrt(t + 1))", 0, 2,
         [](double t) { return gp_Pnt(std::exp(t), std::exp(-t), std::sqrt(t + 1)); }},
        {"vec(t, cosh(t), 0)", -2, 2, [](double t) { return gp_Pnt(t, std::cosh(t), 0); }},
    };
    for (const LawCurveCase& c : cases) {
        SCOPED_TRACE(c.law);
        EntData* made = nullptr;
        ASSERT_EQ(GEI_EdgeFromLaw(c.law, c.start, c.end, &made), 1) << (s_alerts.empty() ? "" : s_alerts.back());
        std::unique_ptr<EntData> curve(made);
        EDGE* edge = GEI_GetEdge(curve.get());
        ASSERT_NE(edge, nullptr);
        // A fraction of the edge is the law's parameter at that fraction.
        double worst = 0;
        // For the helix, f = 0.25 gives t = 0.25 * 4 pi = pi, where the exact point is (-1, 0,
        // 0.5). Comparing at equal parameters checks the pace along the edge as well as its shape.
        for (int i = 0; i <= 200; i++) {
            const double f = i / 200.0;
            worst = std::max(worst, edgePoint(edge, f).Distance(c.exact(c.start + f * (c.end - c.start))));
        }
        EXPECT_LT(worst, 1e-6);
        // A non-rational spline: a B-spline entity of resolution 2.
        EXPECT_EQ(curve->m_flags.type, ENT_BSPLINE);
        EXPECT_EQ(curve->m_flags.resolution, 2);
    }
    EXPECT_TRUE(s_alerts.empty());

    // A corner is followed as closely as the finest sampling allows; a jump
    // is refused.
    EntData* made = nullptr;
    ASSERT_EQ(GEI_EdgeFromLaw("vec(t, abs(t - 0.5), 0)", 0, 1, &made), 1);
    std::unique_ptr<EntData> corner(made);
    double worst = 0;
    // The samples hit the corner itself at i = 200, t = 0.5. The limit on the distance is a
    // hundred times wider than for the smooth laws.
    for (int i = 0; i <= 400; i++) {
        const double t = i / 400.0;
        worst = std::max(worst, edgePoint(GEI_GetEdge(corner.get()), t).Distance(gp_Pnt(t, std::fabs(t - 0.5), 0)));
    }
    EXPECT_LT(worst, 1e-4);
    // The law's y leaps from -1 to 1 at t = 0.3. The variable still holds the pointer that corner
    // owns, so finding it null shows that a refusal clears the output.
    EXPECT_EQ(GEI_EdgeFromLaw("vec(t, sign(t - 0.3), 0)", 0, 1, &made), 0);
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(s_alerts.size(), 1u);
    EXPECT_NE(s_alerts[0].find("too abruptly"), std::string::npos) << s_alerts[0];
}

TEST_F(SplineKTest, RefusedLawsAreReportedAndMakeNothing)
{
    struct Refused {
        const char* law;
        double start, end;
        const char* reason;
    };
    // Among the rows are a pole inside the range at t = 0, a logarithm undefined at its start, an
    // empty range and an endless one. The name u is refused here because it is a parameter of
    // surfaces, not of curves.
    const Refused cases[] = {
        {"system(\"ls\")", 0, 1, "is not a function"},
        {"vec(t, t, $x)", 0, 1, "is not part of a law"},
        {"vec(t, u, 0)", 0, 1, "neither a parameter"},
        {"t^2", 0, 1, "must give a vector"},
        {"vec(t, 1/t, 0)", -1, 1, "cannot be evaluated"},
        {"vec(t, ln(t), 0)", 0, 1, "not defined"},
        {"vec(t, t, 0)", 1, 1, "no parameter range"},
        {"vec(t, t, 0)", 0, INFINITY, "no parameter range"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.law);
        s_alerts.clear();
        // A made-up value that is not dereferenced: it becomes null only if the call writes its
        // output on refusal too.
        EntData* made = reinterpret_cast<EntData*>(1);
        EXPECT_EQ(GEI_EdgeFromLaw(c.law, c.start, c.end, &made), 0);
        EXPECT_EQ(made, nullptr);
        ASSERT_EQ(s_alerts.size(), 1u);
        EXPECT_NE(s_alerts[0].find(c.reason), std::string::npos) << s_alerts[0];
    }
    // A law surface: the law is checked; without surface entities none is made.
    s_alerts.clear();
    EntData* surface = nullptr;
    // The unknown function open raises the one alert. The valid law after it returns 0 as well but
    // adds no alert, so the count stays at 1.
    EXPECT_EQ(GEI_SurfaceFromLaw("vec(u, v, open(u))", 0, 1, 0, 1, &surface), 0);
    EXPECT_EQ(s_alerts.size(), 1u);
    EXPECT_EQ(GEI_SurfaceFromLaw("vec(u, v, u*v)", 0, 1, 0, 1, &surface), 0);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(s_alerts.size(), 1u);
}

// The exact function takes u and v as the law does, and the surface is evaluated at the same pair,
// so it has to keep the law's parameters and not rescale them.
struct LawSurfaceCase {
    const char* law;
    double u0, u1, v0, v1;
    std::function<gp_Pnt(double, double)> exact;
};

TEST_F(SplineKTest, LawSurfacesFollowTheirClosedForms)
{
    // Set before the first call, since a law surface needs a maker for the entity that carries it.
    // The entity ends up owned by the unique_ptr in the loop.
    KERNEL_EntityMakers().newSurface = []() -> EntData* { return new TestEntity(ENT_FREEFORM_SURFACE); };
    const LawSurfaceCase cases[] = {
        {"vec(u, v, u*v)", 0, 1, 0, 1, [](double u, double v) { return gp_Pnt(u, v, u * v); }},
        {"vec(x, y, x^2 - y^2)", -1, 1, -2, 2, [](double u, double v) { return gp_Pnt(u, v, u * u - v * v); }},
        {"vec(cos(u) * (2 + v), sin(u) * (2 + v), v)", 0, M_PI, 0, 1,
         [](double u, double v) { return gp_Pnt(std::cos(u) * (2 + v), std::sin(u) * (2 + v), v); }},
        {"vec(u, sin(v) * 3)", 0, 2, 0, 3, [](double u, double v) { return gp_Pnt(u, 3 * std::sin(v), 0); }},
    };
    for (const LawSurfaceCase& c : cases) {
        SCOPED_TRACE(c.law);
        EntData* made = nullptr;
        ASSERT_EQ(GEI_SurfaceFromLaw(c.law, c.u0, c.u1, c.v0, c.v1, &made), 1)
            << (s_alerts.empty() ? "" : s_alerts.back());
        std::unique_ptr<EntData> surface(made);
        EXPECT_EQ(surface->m_flags.type, ENT_FREEFORM_SURFACE);
        EXPECT_EQ(surface->m_flags.subType, 225);
        ENTITY* body = GEI_GetEntity(surface.get());
        ASSERT_NE(body, nullptr);
        std::vector<FACE*> faces;
        ASSERT_TRUE(api_get_faces(body, faces).ok());
        ASSERT_EQ(faces.size(), 1u);
        Handle(Geom_Surface) geometry = BRep_Tool::Surface(TopoDS::Face(KERNEL_SubShape(faces[0])));
        double worst = 0;
        for (int i = 0; i <= 20; i++)
            for (int j = 0; j <= 20; j++) {
                // A grid of 21 by 21 points, borders included. In the second row j = 5 gives v =
                // -2 + 4 * 5 / 20 = -1.
                const double u = c.u0 + (c.u1 - c.u0) * i / 20, v = c.v0 + (c.v1 - c.v0) * j / 20;
                worst = std::max(worst, geometry->Value(u, v).Distance(c.exact(u, v)));
            }
        EXPECT_LT(worst, 1e-5);
    }
    EXPECT_TRUE(s_alerts.empty());
    // Laws that give no surface are reported.
    struct Refused {
        const char* law;
        double u1;
        const char* reason;
    };
    // The u range starts at 0 in every row, so u1 = 0 in the last leaves it empty. The pole at u =
    // 0.5 lies inside its range, and t is a parameter of curves, not of surfaces.
    for (const Refused& r : {Refused{"u*v", 1, "must give a vector"}, Refused{"vec(u, v, 1/(u - 0.5))", 1, "division"},
                             Refused{"vec(u, v, t)", 1, "neither a parameter"}, Refused{"vec(u, v, 0)", 0, "no parameter range"}}) {
        SCOPED_TRACE(r.law);
        s_alerts.clear();
        EntData* made = reinterpret_cast<EntData*>(1);
        EXPECT_EQ(GEI_SurfaceFromLaw(r.law, 0, r.u1, 0, 1, &made), 0);
        EXPECT_EQ(made, nullptr);
        ASSERT_EQ(s_alerts.size(), 1u);
        EXPECT_NE(s_alerts[0].find(r.reason), std::string::npos) << s_alerts[0];
    }
}

TEST_F(SplineKTest, ControlPointCurveTakesItsWireOrReportsTheFault)
{
    std::vector<Pt3D> pts = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {5, 1, 0}};
    std::vector<double> knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    std::unique_ptr<CurveDouble> curve(new CurveDouble(ENT_KERNEL_CURVE));
    // Degree 3 with 5 points needs 5 + 3 + 1 = 9 knots. The four equal knots at each end make the
    // curve start at the first point and end at the last, which the two distances check.
    ASSERT_EQ(GEI_ControlPtsToCurve(3, 0, 5, 9, knots.data(), pts.data(), nullptr, curve.get()), 1);
    ENTITY* wire = GEI_GetEntity(curve.get());
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->Kind(), KernelKind::Body);
    EDGE* edge = GEI_GetEdge(curve.get());
    EXPECT_LT(edgePoint(edge, 0).Distance(gp_Pnt(0, 0, 0)), 1e-12);
    EXPECT_LT(edgePoint(edge, 1).Distance(gp_Pnt(5, 1, 0)), 1e-12);

    // A second curve replaces the first; a knot vector that fits no spline
    // is reported, and the curve keeps what it had.
    std::vector<double> rational = {1, 2, 1, 2, 1};
    ASSERT_EQ(GEI_ControlPtsToCurve(3, 1, 5, 9, knots.data(), pts.data(), rational.data(), curve.get()), 1);
    EXPECT_TRUE(splineOf(GEI_GetEdge(curve.get()))->IsRational());
    ENTITY* kept = GEI_GetEntity(curve.get());
    // Six knots instead of the nine that degree 3 and five points call for. The pointer saved just
    // before shows that the wire afterwards is the same object, not one built anew.
    std::vector<double> wrong = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(GEI_ControlPtsToCurve(3, 0, 5, 6, wrong.data(), pts.data(), nullptr, curve.get()), 0);
    EXPECT_EQ(s_alerts.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(curve.get()), kept);
}

TEST_F(SplineKTest, SmoothnessCheckFindsTheTangentBreak)
{
    EDGE* kinked = KERNEL_MakeFreeEdge(kinkedSpline());
    std::vector<CurveIrregularity> found;
    // Kind 0 stands for a break in the tangent, here at the kink; kind 1, expected further down,
    // for a jump in curvature alone.
    ASSERT_EQ(GEI_CheckCurveSmoothness(kinked, found), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, 0);
    EXPECT_DOUBLE_EQ(found[0].parameter, 1);
    Delete(kinked);

    // A slope spline whose handles line up at the joint: tangent-continuous,
    // though its curvature jumps there.
    std::unique_ptr<SplineKDouble> smooth(
        makeSlopeSplineK({{0, 0, 0}, {2, 0, 0}, {4, 2, 0}}, {{0.5, 0, 0}, {3, 0, 0}, {4, 3, 0}}, {0, 0.2, 1}));
    EdgeGuard edge;
    ASSERT_EQ(QOZSplineToWire(smooth.get(), 0, &edge.edge, nullptr), 1);
    // The vector still holds the kink when it is passed again, so a size of 1 afterwards means
    // that the check starts its list afresh.
    ASSERT_EQ(GEI_CheckCurveSmoothness(edge.edge, found), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, 1);
}

TEST_F(SplineKTest, SmoothJoinOfTwoCurves)
{
    // A line and an arc tangent to it at (2, 0, 0); the arc of radius 1
    // about (2, 1, 0) from -90 to 0 degrees.
    std::unique_ptr<CurveDouble> line(makeLine({0, 0, 0}, {2, 0, 0}));
    // At -90 degrees the arc is at (2, 1 - 1, 0) = (2, 0, 0), heading along +x as the line does.
    // At 0 degrees it ends at (3, 1, 0), the end expected of the joined edge.
    std::unique_ptr<CurveDouble> arc(makeCircle({2, 1, 0}, {0, 0, 1}, {1, 0, 0}, 1, -90, 0));
    std::unique_ptr<CurveDouble> corner(makeLine({2, 0, 0}, {2, 3, 0}));
    for (CurveDouble* c : {line.get(), arc.get(), corner.get()})
        ASSERT_EQ(c->Regen(), 1);

    // In the calls below the returned list is a temporary that lives until the full statement
    // ends, so the pointer from get() is valid throughout the join.
    auto listOf = [](std::vector<EntData*> curves) {
        auto list = std::make_unique<qozList>();
        for (EntData* c : curves)
            list->Add(c);
        return list;
    };
    std::unique_ptr<CurveDouble> target(new CurveDouble(ENT_KERNEL_CURVE));
    target->regenerates = false;
    int converted = 0;
    // The lambda below captures nothing, so it reaches the local counter through a static pointer,
    // which is set again on each run of the test.
    static int* s_converted = nullptr;
    s_converted = &converted;
    KERNEL_EntityMakers().controlPointForm = [](EntData*) -> short { return ++*s_converted, 1; };

    ASSERT_EQ(GEI_JoinSmoothCurves(listOf({line.get(), arc.get()}).get(), target.get(), 1), 1);
    EXPECT_EQ(converted, 1);
    EDGE* joined = GEI_GetEdge(target.get());
    ASSERT_NE(joined, nullptr);
    EXPECT_LT(edgePoint(joined, 0).Distance(gp_Pnt(0, 0, 0)), 1e-9);
    EXPECT_LT(edgePoint(joined, 1).Distance(gp_Pnt(3, 1, 0)), 1e-9);
    // Tangent-continuous at the joint: the directions on both sides agree.
    Handle(Geom_BSplineCurve) spline = splineOf(joined);
    std::vector<CurveIrregularity> found;
    ASSERT_EQ(GEI_CheckCurveSmoothness(joined, found), 1);
    // The curvature leaps from 0 on the line to 1 on the arc of radius 1, so an irregularity of
    // kind 1 is acceptable here; only a tangent break fails.
    for (const CurveIrregularity& c : found)
        EXPECT_NE(c.kind, 0) << c.parameter;
    // The joint's parameter depends on how the join lays out its knots, so it is looked up from
    // the point instead of being assumed.
    GeomAPI_ProjectPointOnCurve atJoint(gp_Pnt(2, 0, 0), spline);
    ASSERT_GT(atJoint.NbPoints(), 0);
    const double u = atJoint.LowerDistanceParameter();
    gp_Pnt p;
    gp_Vec before, after;
    // The derivatives are taken on either side of the joint and normalised, since their directions
    // have to agree but not their lengths. A dot product of 0.999999 allows about 0.08 degrees.
    spline->D1(u - 1e-7, p, before);
    spline->D1(u + 1e-7, p, after);
    EXPECT_GT(before.Normalized().Dot(after.Normalized()), 0.999999);
    EXPECT_GT(before.Normalized().Dot(gp_Vec(1, 0, 0)), 0.999999);

    // A corner is refused when smoothness is asked for, joined when not.
    EXPECT_EQ(GEI_JoinSmoothCurves(listOf({line.get(), corner.get()}).get(), target.get(), 1), 0);
    EXPECT_EQ(GEI_GetEdge(target.get()), joined) << "a refused join leaves the target alone";
    EXPECT_EQ(GEI_JoinSmoothCurves(listOf({line.get(), corner.get()}).get(), target.get(), 0), 1);
    // Exactly two curves are joined.
    EXPECT_EQ(GEI_JoinSmoothCurves(listOf({line.get(), arc.get(), corner.get()}).get(), target.get(), 0), 0);
    EXPECT_EQ(GEI_JoinSmoothCurves(listOf({line.get()}).get(), target.get(), 0), 0);
    // Curves that do not meet are not joined.
    std::unique_ptr<CurveDouble> apart(makeLine({5, 5, 0}, {6, 5, 0}));
    apart->Regen();
    EXPECT_EQ(GEI_JoinSmoothCurves(listOf({line.get(), apart.get()}).get(), target.get(), 0), 0);

}

TEST_F(SplineKTest, ProfileExtendedAlongItsEndTangentsToTheSolid)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, makeBoxBody(10, 10, 10), 0);
    struct Case {
        const char* name;
        Pt3D a, b;
        bool extends;
        Pt3D start, end;
    };
    // The box spans 0 to 10 on each axis. In the second row the line from the end at x = -10
    // crosses the walls at 0 and 10 and stops at 0, while the start, whose line misses, stays put.
    // In the fourth the end is 150 from the box, which is beyond the reach.
    const Case cases[] = {
        {"inside: both ends reach the walls", {3, 5, 5}, {7, 5, 5}, true, {0, 5, 5}, {10, 5, 5}},
        {"start line misses, end line meets twice: the nearer", {-20, 5, 5}, {-10, 5, 5}, true, {-20, 5, 5}, {0, 5, 5}},
        {"end line misses, start line meets twice: the nearer", {20, 5, 5}, {30, 5, 5}, true, {10, 5, 5}, {30, 5, 5}},
        {"the solid lies farther than the lines reach", {-200, 5, 5}, {-150, 5, 5}, false, {}, {}},
        {"both lines miss", {0, 20, 5}, {10, 20, 5}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveDouble> profile(makeLine(c.a, c.b));
        ASSERT_EQ(profile->Regen(), 1);
        EntData* made = reinterpret_cast<EntData*>(1);
        EXPECT_EQ(GEI_CurveSolidExtend(profile.get(), &solid, &made), c.extends ? 1 : 0);
        if (!c.extends) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        std::unique_ptr<EntData> extended(made);
        ASSERT_NE(extended, nullptr);
        EDGE* edge = GEI_GetEdge(extended.get());
        ASSERT_NE(edge, nullptr);
        EXPECT_LT(edgePoint(edge, 0).Distance(KERNEL_Pnt(c.start)), 1e-6);
        EXPECT_LT(edgePoint(edge, 1).Distance(KERNEL_Pnt(c.end)), 1e-6);
        // The profile itself stays as it was.
        EXPECT_EQ(profile->GetPts(0), c.a);
        EXPECT_EQ(profile->GetPts(1), c.b);
    }
    EntData* extended = reinterpret_cast<EntData*>(1);
    std::unique_ptr<CurveDouble> profile(makeLine({3, 5, 5}, {7, 5, 5}));
    profile->Regen();
    EXPECT_EQ(GEI_CurveSolidExtend(profile.get(), nullptr, &extended), 0);
    EXPECT_EQ(extended, nullptr);
}

TEST(SplineKClosestPoint, NearestOfASetFirstOfEquals)
{
    Pt3D pts[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0.5, 0, 0}, {-0.5, 0, 0}};
    struct Case {
        Pt3D at;
        long count;
        long expected;
    };
    // The expected value is an index into the points, or -1 for none. From the origin the
    // distances are 1, 1, 1, 0.5 and 0.5, so index 3 wins over its equal 4; a count of 3 hides the
    // last two, and index 0 wins the tie at 1.
    const Case cases[] = {
        {{0, 0, 0}, 5, 3},   // 3 and 4 tie: the first
        {{0, 2, 0}, 5, 1},   {{-2, 0, 0}, 5, 2}, {{0, 0, 0}, 3, 0},  // 0, 1 and 2 tie
        {{0, 0, 0}, 0, -1}, {{0, 0, 0}, -3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetClosestPoint(c.at, pts, c.count), c.expected) << c.at.x << "," << c.at.y << " " << c.count;
    EXPECT_EQ(GetClosestPoint(Pt3D(), nullptr, 3), -1);
}

}  // namespace
