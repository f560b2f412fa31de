// The B-spline entity with its kernel curve: regeneration of the kinds,
// automatic end slopes, display points and extents, the failure mark,
// picking, breaking, copies, spline edges made into B-splines (a table of
// knot vectors, both ways) and raising a curve's degree.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <memory>

#include "display/view.h"
#include "entities/curves/curve_support.h"
#include "input/entity_pick_tests.h"
#include "spline_fixture.h"

namespace {

// Adds nothing to SplinesTest but a suite name of its own, so these tests are reported apart from
// the picking suite further down.
class SplinesBSplineKernelTest : public SplinesTest {};

using curves::PointAt;

// The last point lies off the XY plane, so the curve is a space curve. The first chord is (2, 1,
// 0), about 2.236 long, and the last is (2, 2, 1), exactly 3 long; the automatic slope lengths are
// checked against these two.
const std::vector<Pt3D> kThrough = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 2, 1}};

// The distance from p to the curve's kernel edge.
double distanceTo(EntData* curve, const Pt3D& p)
{
    // The curve is handed over as a function of a fraction from 0 to 1, so the measure depends on
    // PointAt and not on the kind of entity. The lambda holds a bare pointer, which is enough
    // because it is used up within this call.
    return distanceToCurve([curve](double f) { return PointAt(curve, f); }, p);
}

// The caller owns the entity and must call Regen before asking for points on its curve; nothing is
// regenerated here. The count passed is that of the given points, and the constructor adds the
// slope points of the kinds that have them.
std::unique_ptr<BSplClass> made(const std::vector<Pt3D>& pts, unsigned char kind)
{
    return std::make_unique<BSplClass>(pts.data(), static_cast<long>(pts.size()), kind);
}

TEST_F(SplinesBSplineKernelTest, EachKindRegeneratesWithDisplayPointsOnItsCurve)
{
    // The neighbours of the middle point (4, 0, 0) are (3, 2, 0) and (5, -2, 0), on one line
    // through it, so the direction does not break there. x never decreases along the list, which
    // lets the extents be checked against the two ends.
    const std::vector<Pt3D> poly = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {5, -2, 0}, {7, -2, 0}, {8, 0, 0}};
    struct Case {
        const char* name;
        // Each case builds its entity inside the loop, so one case cannot leave state for the
        // next. The lambdas that need poly take it by reference, which holds because poly outlives
        // the table.
        std::function<std::unique_ptr<BSplClass>()> make;
        Pt3D start, end;
    } cases[] = {
        {"through points", [] { return made(kThrough, BSPL_THROUGH); }, kThrough.front(), kThrough.back()},
        {"Bezier polygon", [&] { return made(poly, BSPL_BEZIER_POLYGON); }, poly.front(), poly.back()},
        {"vector spline", [&] { return made(poly, BSPL_VECTOR); }, poly.front(), poly.back()},
        {"Bezier spline with handles",
         [] {
             // Three through points come first and their three handles after them in the same
             // order. The curve therefore ends at entry 2, (6, 0, 1), and not at the last stored
             // entry, which is the handle of that point.
             const std::vector<Pt3D> pts = {{0, 0, 0}, {3, 2, 0}, {6, 0, 1}, {1, 1, 0}, {4, 2, 0}, {7, 0, 1}};
             auto b = std::make_unique<BSplClass>();
             b->m_flags.SetSubType(BSPL_BEZIER);
             b->AssignPts(pts.data(), 6);
             return b;
         },
         Pt3D(0, 0, 0), Pt3D(6, 0, 1)},
        {"vector spline of its own degree and knots",
         [&] {
             // Seven points of degree 2 need 7 + 2 + 1 = 10 knots. The knot 2 stands twice, as
             // often as the degree, so the curve passes through control point 3, (4, 0, 0).
             return std::make_unique<BSplClass>(2, poly, std::vector<double>{},
                                                std::vector<double>{0, 0, 0, 1, 2, 2, 3, 4, 4, 4});
         },
         poly.front(), poly.back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = c.make();
        s->m_displayMethod = 1;  // failed once, as a stored curve may say
        // A direct call to Regen works on a marked curve, while Draw leaves such a curve alone, as
        // the failure test below shows.
        ASSERT_EQ(s->Regen(), 1);
        EXPECT_FALSE(s->Failed()) << "a sound regeneration clears the mark";
        EXPECT_TRUE(samePt(PointAt(s.get(), 0), c.start, 1e-6));
        EXPECT_TRUE(samePt(PointAt(s.get(), 1), c.end, 1e-6));
        ASSERT_GT(s->NumDisplayPts(), 2);
        // Every fifth display point from the first on is measured against the kernel edge, so
        // points left over from another shape or degree would stand out.
        for (long i = 0; i < s->NumDisplayPts(); i += 5) {
            const DPt3D& d = s->DisplayPts()[i];
            EXPECT_LT(distanceTo(s.get(), Pt3D(d.x, d.y, d.z)), 1e-5) << i;
        }
        // The box holds the display points; with the points shown, the
        // defining points too.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        // The corners start inside out, low at 1e12 and high at -1e12. A call that left them
        // untouched would fail both checks on x below.
        s->GetExtents(0, &lo, &hi);
        EXPECT_LE(lo.x, c.start.x + 1e-9);
        EXPECT_GE(hi.x, c.end.x - 1e-9);
        s->m_flags.displayFlags = DISPLAY_ShowPoints;
        // Fresh corners are needed, or the box of the first call would help the second one to
        // pass.
        Pt3D lo2(1e12, 1e12, 1e12), hi2(-1e12, -1e12, -1e12);
        s->GetExtents(0, &lo2, &hi2);
        // The control points can lie well outside the curve: the polygon's first four have y
        // values 0, 2, 2, 0, while a cubic over them rises only to 1.5. The check on y thus fails
        // if the defining points are left out of the box.
        for (long i = 0; i < s->GetNumDefPts(); i++) {
            const Pt3D p = s->GetPts(i);
            EXPECT_TRUE(p.x >= lo2.x - 1e-9 && p.x <= hi2.x + 1e-9 && p.y >= lo2.y - 1e-9 && p.y <= hi2.y + 1e-9);
        }
    }
}

TEST_F(SplinesBSplineKernelTest, FirstRegenerationPlacesAutomaticEndSlopes)
{
    auto s = made(kThrough, BSPL_THROUGH);
    // Four through points and two slope points, which have their places from construction on but
    // get their automatic positions only with the first Regen.
    ASSERT_EQ(s->GetNumDefPts(), 6);
    ASSERT_EQ(s->Regen(), 1);
    // Index of the first slope point: the start slope is at 4 and the end slope at 5, right behind
    // the through points.
    EXPECT_EQ(s->m_slopeStart, 4);
    ASSERT_EQ(s->m_slopeStatus.size(), 2u);
    Pt3D p, t0, t1;
    GEI_CurveEvalPoint(s.get(), 0, &p, &t0);
    GEI_CurveEvalPoint(s.get(), 1, &p, &t1);
    // Slope points are stored as positions, so the slope itself is the difference to its through
    // point. Point 4 belongs to through point 0 and point 5 to through point 3.
    const Pt3D start = s->GetPts(4) - kThrough[0], end = s->GetPts(5) - kThrough[3];
    // An automatic slope is a third of the neighbouring chord: about 2.236 / 3 = 0.745 at the
    // start and 3 / 3 = 1 at the end.
    EXPECT_NEAR(start.length(), (kThrough[1] - kThrough[0]).length() / 3, 1e-9);
    EXPECT_NEAR(end.length(), (kThrough[3] - kThrough[2]).length() / 3, 1e-9);
    EXPECT_NEAR(curves::dot(start.normal(), t0.normal()), 1, 1e-9);
    // The dot product of two unit vectors is 1 only if they point the same way, so this also
    // settles the sign: the end slope points onward past the last point, not back into the curve.
    EXPECT_NEAR(curves::dot(end.normal(), t1.normal()), 1, 1e-9);
    // An explicit start slope steers the curve's start direction.
    ExplicitSlope(s.get(), 4, 90);
    // The kernel curve has to be made again before its tangent can show the new slope.
    ASSERT_EQ(s->Regen(), 1);
    GEI_CurveEvalPoint(s.get(), 0, &p, &t0);
    EXPECT_NEAR(curves::dot(t0.normal(), Pt3D(0, 1, 0)), 1, 1e-6);
    // Only the angle was set, so the length of the former automatic slope stays: the point lands
    // at about (0, 0.745, 0).
    EXPECT_TRUE(samePt(s->GetPts(4), kThrough[0] + Pt3D(0, start.length(), 0), 1e-9));
}

TEST_F(SplinesBSplineKernelTest, AFailedRegenerationIsMarkedAndNotRetriedByDrawing)
{
    // A single control point cannot carry a curve, which makes this a dependable way to have Regen
    // fail.
    auto s = made({{0, 0, 0}}, BSPL_VECTOR);
    EXPECT_EQ(s->Regen(), 0);
    EXPECT_TRUE(s->Failed());
    EXPECT_EQ(s->NumDisplayPts(), 0);
    // Mended, but still marked: drawing does not try again by itself.
    s->AssignPts(kThrough.data(), 4);
    // The four new points would make a good curve, so the empty display and the missing edge below
    // can only come from the mark holding Draw back.
    s->Draw(1);
    EXPECT_EQ(s->NumDisplayPts(), 0);
    // No edge either: the failed attempt left none behind and drawing did not make one.
    EXPECT_EQ(GEI_GetEntity(s.get()), nullptr);
    // Without the mark, drawing regenerates once for the display.
    s->m_displayMethod = 0;
    s->Draw(1);
    EXPECT_GT(s->NumDisplayPts(), 2);
    // m_s4 also tells whether the spline has NURBS data of its own (BSPL_OWN_NURBS), so a value
    // left over from drawing would change what the entity is.
    EXPECT_EQ(s->m_s4, 0) << "the display-only state is put back";
}

// The hook for the box test is replaced by one that notes the points the entity shows at that
// moment. EntSelect narrows its own point list for the call and restores it afterwards, so both
// the narrowed list and the restored one are checked.
TEST_F(SplinesBSplineKernelTest, PickingOffersThePointsOfEachKind)
{
    // The same six points serve each kind: 4 through points and 2 slopes, 3 Bezier points and 3
    // handles, or 6 control points.
    const std::vector<Pt3D> six = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}};
    struct Case {
        const char* name;
        unsigned char kind;
        unsigned char display;
        long offered;  // -1: not tried at all
    } cases[] = {
        {"through points hide their slopes", BSPL_THROUGH, 0, 4},
        {"a Bezier spline hides its handles", BSPL_BEZIER, 0, 3},
        {"a vector spline offers its two ends", BSPL_VECTOR, 0, 2},
        {"a polygon spline is not picked", BSPL_BEZIER_POLYGON, 0, -1},
        {"all points when shown", BSPL_VECTOR, DISPLAY_ShowPoints, 6},
        {"all points of through points when shown", BSPL_THROUGH, DISPLAY_ShowPoints, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<BSplClass>();
        s->m_flags.SetSubType(c.kind);
        s->AssignPts(six.data(), 6);
        s->m_flags.displayFlags = c.display;
        PickDouble pick;
        // Static, because the hook is a lambda without captures and can reach no ordinary local
        // variable. The value must be set anew for each case, since -1 is what shows that the hook
        // was not called.
        static long offered;
        static Pt3D second;
        offered = -1;
        ENT_Hooks().checkDefPtInBox = [](EntData* e, const SelectStruct&, double*, SelectInfoStruct* info) -> short {
            offered = e->GetNumDefPts();
            second = e->GetPts(1);
            // A hit on part 1.
            static long part = 1;
            // The test reads the id through info after EntSelect has returned, so it has to live
            // longer than the hook's own frame.
            info->partIds = &part;
            info->partCount = 1;
            return 1;
        };
        SelectStruct settings;
        settings.pickPoints = 1;
        SelectInfoStruct info;
        // No box is needed, as the replaced hook ignores it and reports a hit each time.
        const short hit = s->EntSelect(settings, nullptr, &info);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(hit != 0, c.offered >= 0);
        // An exact comparison of all points in order: a list left narrowed or with its last point
        // moved to place 1 would be caught.
        EXPECT_EQ(pointsOf(*s), six) << "the points are put back";
        if (c.kind == BSPL_VECTOR && c.display == 0) {
            EXPECT_TRUE(samePt(second, six.back())) << "the last point stands in for point 1";
            EXPECT_EQ(info.partIds[0], 5) << "and a hit on it is the last point";
        }
        // The ids are static storage that info does not own, so the pointer is taken out before
        // info is destroyed.
        info.partIds = nullptr;
        info.partCount = 0;
    }
}

TEST_F(SplinesBSplineKernelTest, BreakingAndCopying)
{
    // release gives up the ownership held by the unique_ptr, so the entity must not be deleted
    // here.
    auto* s = add(made(kThrough, BSPL_THROUGH).release());
    ASSERT_EQ(s->Regen(), 1);
    const Pt3D middle = PointAt(s, 0.5);
    // The fraction 0.5 and the point passed with it must name the same spot, hence the evaluation
    // just before. The two pieces are handed back through the global EntList.
    s->EntBreak(0, 0.5, middle);
    ASSERT_NE(EntList.first, nullptr);
    ASSERT_NE(EntList.second, nullptr);
    for (EntData* piece : {EntList.first, EntList.second})
        for (int i = 0; i <= 8; i++) EXPECT_LT(distanceTo(s, PointAt(piece, i / 8.0)), 1e-4);
    // A copy has a kernel curve of its own.
    Matrix4 move;
    move.translate(0, 0, 3);
    std::unique_ptr<EntData> copy(s->Copy(move));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(GEI_GetEntity(copy.get()), nullptr);
    // Two entities on one edge would follow each other's changes and both lay claim to it, so the
    // copy's edge must be a different object.
    EXPECT_NE(GEI_GetEntity(copy.get()), GEI_GetEntity(s));
    EXPECT_TRUE(samePt(PointAt(copy.get(), 0.3), PointAt(s, 0.3) + Pt3D(0, 0, 3), 1e-6));
    // Transforming moves the curve with the points.
    const Pt3D before = PointAt(s, 0.7);
    s->Modify(2, move, nullptr);
    EXPECT_TRUE(samePt(PointAt(s, 0.7), before + Pt3D(0, 0, 3), 1e-6));
}

// ---------------------------------------------------------------------------
// Spline edges made into B-splines

EDGE* splineEdge(int degree, const std::vector<Pt3D>& poles, const std::vector<double>& knots,
                 const std::vector<int>& mults, const std::vector<double>& weights = {})
{
    // The kernel's arrays count from 1, so entry i of each vector goes to place i + 1. The knots
    // are distinct values with a multiplicity each, and the multiplicities must add up to poles +
    // degree + 1 or the curve cannot be built.
    TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
    for (size_t i = 0; i < poles.size(); i++) p.SetValue(int(i) + 1, gp_Pnt(poles[i].x, poles[i].y, poles[i].z));
    TColStd_Array1OfReal k(1, static_cast<int>(knots.size()));
    TColStd_Array1OfInteger m(1, static_cast<int>(mults.size()));
    for (size_t i = 0; i < knots.size(); i++) k.SetValue(int(i) + 1, knots[i]), m.SetValue(int(i) + 1, mults[i]);
    Handle(Geom_BSplineCurve) curve;
    if (weights.empty()) {
        curve = new Geom_BSplineCurve(p, k, m, degree);
    } else {
        // A weight for each pole selects the rational constructor; an empty list means a plain
        // polynomial spline.
        TColStd_Array1OfReal w(1, static_cast<int>(weights.size()));
        for (size_t i = 0; i < weights.size(); i++) w.SetValue(int(i) + 1, weights[i]);
        curve = new Geom_BSplineCurve(p, w, k, m, degree);
    }
    // The edge belongs to the caller, which has to free it with Delete.
    return KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(curve).Edge());
}

TEST_F(SplinesBSplineKernelTest, SplineEdgesBecomeBSplinesAndBackForATableOfKnotVectors)
{
    // Six poles for every row, so the multiplicities must sum to 7 plus the degree: 4 + 1 + 1 + 4
    // = 10 for a cubic, 3 + 2 + 1 + 3 = 9 for a quadratic.
    const std::vector<Pt3D> poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 2, 0}, {4, 0, 0}, {5, 1, 2}};
    struct Case {
        const char* name;
        int degree;
        std::vector<double> knots;
        std::vector<int> mults;
    } cases[] = {
        {"clamped cubic", 3, {0, 1, 2, 3}, {4, 1, 1, 4}},
        {"clamped, uneven spans", 3, {0, 0.1, 0.7, 1}, {4, 1, 1, 4}},
        {"a repeated inner knot", 3, {0, 1, 2}, {4, 2, 4}},
        {"quadratic with a double knot", 2, {0, 1, 2, 3}, {3, 2, 1, 3}},
        {"uniform, not clamped", 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"degree five, one span", 5, {0, 1}, {6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* edge = splineEdge(c.degree, poles, c.knots, c.mults);
        ASSERT_NE(edge, nullptr);
        EntData* made = nullptr;
        // The mode 6 turns spline edges into B-splines. The argument after it arrives as the
        // entity's resolution, which is checked below.
        ASSERT_EQ(GEI_ConvertEdge(edge, nullptr, 6, 3, &made), 1);
        // Ownership is taken before the type is checked, so the entity is freed even if an
        // assertion ends the test early.
        std::unique_ptr<EntData> owned(made);
        auto* s = dynamic_cast<BSplClass*>(made);
        ASSERT_NE(s, nullptr) << "a non-rational spline edge becomes a B-spline";
        EXPECT_EQ(s->SubKind(), BSPL_VECTOR);
        EXPECT_EQ(s->m_s4, BSPL_OWN_NURBS);
        EXPECT_EQ(s->m_degree, c.degree);
        EXPECT_EQ(s->m_flags.resolution, 3);
        // The entity lists each knot as often as it counts: the clamped cubic has 4 distinct knots
        // in the edge but 6 + 3 + 1 = 10 in the entity.
        EXPECT_EQ(static_cast<long>(s->m_knots.size()), s->GetNumDefPts() + c.degree + 1) << "the full form";
        EXPECT_TRUE(std::is_sorted(s->m_knots.begin(), s->m_knots.end()));
        // Edge -> curve -> edge runs over the same points.
        EDGE* again = nullptr;
        ASSERT_EQ(GEI_QOZToEdge(s, &again), 1);
        expectSameEdgePoints(edge, again);
        // And back to an edge through the record: the knots survive.
        EntListClass list, read;
        // A copy goes into the list because s belongs to owned, and freeing the list would
        // otherwise delete it a second time.
        list.Insert(s->Copy(Matrix4()));
        ASSERT_TRUE(writeAndReadBack(list, 2, -1, read));
        auto* back = dynamic_cast<BSplClass*>(read.GetFirst()->Data());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_knots, s->m_knots);
        // The curve is built again from the points, degree and knots that were read; a knot lost
        // on the way would shift the point at 0.37.
        ASSERT_EQ(back->Regen(), 1);
        EXPECT_LT((PointAt(back, 0.37) - PointAt(s, 0.37)).length(), 1e-9);
        list.FreeList(1);
        read.FreeList(1);
        Delete(again);
        Delete(edge);
    }
    // An edge of a moved body: the B-spline is where the body shows it.
    EDGE* plain = splineEdge(3, poles, {0, 1, 2, 3}, {4, 1, 1, 4});
    SPAtransf moved;
    moved.matrix.translate(1, 2, 3);
    // The identity flag is a field beside the matrix and has to agree with it, so it is cleared
    // when the matrix gets its move.
    moved.identity = false;
    EntData* placed = nullptr;
    ASSERT_EQ(GEI_ConvertEdge(plain, &moved, 6, 2, &placed), 1);
    std::unique_ptr<EntData> ownedPlaced(placed);
    ASSERT_EQ(placed->m_flags.type, ENT_BSPLINE);
    // The first check is on a stored control point, (1, 2, 3), the second on the kernel curve's
    // end, (6, 3, 5), so points and curve must both have taken the move.
    EXPECT_TRUE(samePt(placed->GetPts(0), poles[0] + Pt3D(1, 2, 3), 1e-9));
    EXPECT_TRUE(samePt(PointAt(placed, 1), poles.back() + Pt3D(1, 2, 3), 1e-7));
    Delete(plain);
    // A rational edge is kept as a kernel curve; the other modes keep
    // every spline edge as one.
    EDGE* rational = splineEdge(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {1, 0.5, 1});
    for (short mode : {6, 3, 4}) {
        SCOPED_TRACE(mode);
        EntData* made = nullptr;
        // The same edge is converted three times, so the conversion must leave it intact; the test
        // frees it after the loop.
        ASSERT_EQ(GEI_ConvertEdge(rational, nullptr, mode, 2, &made), 1);
        EXPECT_EQ(made->m_flags.type, ENT_KERNEL_CURVE);
        delete made;
    }
    Delete(rational);
}

// ---------------------------------------------------------------------------
// Raising the degree

std::unique_ptr<ACurveClass> bezierCurve(int degree)
{
    // A single Bezier span written as a NURBS curve: degree + 1 poles and as many zeros and ones
    // as knots. For degree 21 that is 22 poles and 44 knots.
    NURBCurveClass n;
    n.degree = static_cast<short>(degree);
    for (int i = 0; i <= degree; i++) {
        n.ctrlPts.emplace_back(i, std::sin(i * 0.7) * 2, 0.1 * i * i / (degree + 1.0));
        n.weights.push_back(1.0);
    }
    n.ctrlCount = static_cast<short>(n.ctrlPts.size());
    for (int i = 0; i <= degree; i++) n.knots.push_back(0);
    for (int i = 0; i <= degree; i++) n.knots.push_back(1);
    n.knotCount = static_cast<short>(n.knots.size());
    n.end = 1;
    auto c = std::make_unique<ACurveClass>(&n);
    c->CalcControlPoints();
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and do not compile in
    // a function that returns one.
    EXPECT_EQ(c->Regen(), 1);
    return c;
}

TEST_F(SplinesBSplineKernelTest, RaisingTheDegreeKeepsTheShape)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CurveClass>()> make;
        short result, degree;
    } cases[] = {
        {"a polyline", [] {
             // A polyline as a spline of degree 1: 4 + 1 + 1 = 6 knots, with the inner knots 1 and
             // 2 at its two corners. Raising it to degree 2 has to keep those corners.
             auto v = std::make_unique<BSplClass>(1, std::vector<Pt3D>{{0, 0, 0}, {2, 1, 0}, {3, 3, 0}, {5, 3, 1}},
                                                  std::vector<double>{}, std::vector<double>{0, 0, 1, 2, 3, 3});
             EXPECT_EQ(v->Regen(), 1);
             return std::unique_ptr<CurveClass>(std::move(v));
         },
         1, 2},
        {"a through-point cubic", [] {
             auto t = made(kThrough, BSPL_THROUGH);
             EXPECT_EQ(t->Regen(), 1);
             return std::unique_ptr<CurveClass>(std::move(t));
         },
         1, 4},
        {"degree 21", [] { return std::unique_ptr<CurveClass>(bezierCurve(21)); }, 1, 22},
        {"degree 22 is refused", [] { return std::unique_ptr<CurveClass>(bezierCurve(22)); }, -1, 0},
        {"no kernel curve", [] { return std::unique_ptr<CurveClass>(std::make_unique<BSplClass>()); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveClass> curve = c.make();
        // Starts as a pointer that is not null, so the null expected after a refusal shows that
        // the function wrote the result itself.
        CurveClass* raised = reinterpret_cast<CurveClass*>(1);
        EXPECT_EQ(SURFU_ElevateCurve(curve.get(), &raised), c.result);
        std::unique_ptr<CurveClass> owned(raised);
        if (c.result != 1) {
            EXPECT_EQ(raised, nullptr);
            continue;
        }
        ASSERT_NE(raised, nullptr);
        short degree = 0;
        ASSERT_TRUE(raised->GetDegree(degree));
        EXPECT_EQ(degree, c.degree);
        // Points of the raised curve are measured to the nearest place on the old one, so this
        // holds for the shape alone. The two checks after the loop tie the ends and with them the
        // direction.
        for (int i = 0; i <= 20; i++) EXPECT_LT(distanceTo(curve.get(), PointAt(raised, i / 20.0)), 1e-6) << i;
        EXPECT_TRUE(samePt(PointAt(raised, 0), PointAt(curve.get(), 0), 1e-7));
        EXPECT_TRUE(samePt(PointAt(raised, 1), PointAt(curve.get(), 1), 1e-7));
    }
    // Neither a curve nor a place for the result: the call must return 0 before it touches either.
    EXPECT_EQ(SURFU_ElevateCurve(nullptr, nullptr), 0);
}

// Curve -> edge -> B-spline -> edge: every kind of spline entity comes
// back as a B-spline over the same points.
TEST_F(SplinesBSplineKernelTest, EverySplineKindRoundTripsThroughAnEdge)
{
    // Point 2 is raised to z = 1, so the shape is not flat and an error in z would show.
    const std::vector<Pt3D> poly = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {5, -2, 0}, {7, -2, 0}, {8, 0, 0}};
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CurveClass>()> make;
    } cases[] = {
        {"through points", [] { return std::unique_ptr<CurveClass>(made(kThrough, BSPL_THROUGH)); }},
        {"Bezier polygon", [&] { return std::unique_ptr<CurveClass>(made(poly, BSPL_BEZIER_POLYGON)); }},
        {"vector spline", [&] { return std::unique_ptr<CurveClass>(made(poly, BSPL_VECTOR)); }},
        {"own knots", [&] {
             // Seven points of degree 3 take 11 knots. The inner knot 0.3 is doubled and the spans
             // are uneven, so replacing them by uniform knots would change the curve.
             return std::unique_ptr<CurveClass>(std::make_unique<BSplClass>(
                 3, poly, std::vector<double>{}, std::vector<double>{0, 0, 0, 0, 0.3, 0.3, 0.8, 1, 1, 1, 1}));
         }},
        {"slope spline", [&] { return std::unique_ptr<CurveClass>(std::make_unique<SplineClass>(poly.data(), 7, 0)); }},
        {"Bezier spline", [] {
             const std::vector<Pt3D> pts = {{0, 0, 0}, {3, 2, 0}, {6, 0, 1}, {1, 1, 0}, {4, 2, 0}, {7, 0, 1}};
             auto b = std::make_unique<BSplClass>();
             b->m_flags.SetSubType(BSPL_BEZIER);
             b->AssignPts(pts.data(), 6);
             return std::unique_ptr<CurveClass>(std::move(b));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveClass> curve = c.make();
        // GEI_QOZToEdge works from the curve's kernel edge, so the entity is regenerated first.
        ASSERT_EQ(curve->Regen(), 1);
        EDGE* edge = nullptr;
        ASSERT_EQ(GEI_QOZToEdge(curve.get(), &edge), 1);
        EntData* back = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(edge, nullptr, 6, 2, &back), 1);
        std::unique_ptr<EntData> owned(back);
        ASSERT_NE(dynamic_cast<BSplClass*>(back), nullptr);
        EDGE* again = nullptr;
        ASSERT_EQ(GEI_QOZToEdge(back, &again), 1);
        // The edge made from the entity is compared with the edge made from its B-spline, so a
        // change of shape in either conversion shows as a difference between the two.
        expectSameEdgePoints(edge, again);
        Delete(edge);
        Delete(again);
    }
}

TEST_F(SplinesBSplineKernelTest, AutomaticBezierHandles)
{
    const std::vector<Pt3D> pts = {{0, 0, 0}, {2, 1, 0}, {5, 1, 0}, {6, 3, 0}};
    auto s = std::make_unique<BSplClass>();
    s->m_flags.SetSubType(BSPL_BEZIER);
    s->AssignPts(pts.data(), 4);
    // Read while the entity still holds its four points; once the handles are assigned it holds
    // eight.
    const double magnitudes[4] = {s->AutoBezMagnitude(0), s->AutoBezMagnitude(1), s->AutoBezMagnitude(2),
                                  s->AutoBezMagnitude(3)};
    // With 0 the call reports success but stores nothing; only the call with 1 adds the four
    // handles.
    ASSERT_EQ(s->BezAutoSlopes(0), 1);
    EXPECT_EQ(s->GetNumDefPts(), 4) << "without assign the entity stays";
    ASSERT_EQ(s->BezAutoSlopes(1), 1);
    ASSERT_EQ(s->GetNumDefPts(), 8);
    // The automatic handles should follow the tangents of a through-point spline over the same
    // points, so such a spline serves as the reference.
    auto guide = made(pts, BSPL_THROUGH);
    ASSERT_EQ(guide->Regen(), 1);
    for (long i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(samePt(s->GetPts(i), pts[i]));
        const Pt3D handle = s->GetPts(4 + i) - pts[i];
        // A handle is half as long as the automatic magnitude of its point.
        EXPECT_NEAR(handle.length(), 0.5 * magnitudes[i], 1e-9);
        Pt3D foot, tangent;
        double t = 0;
        // Projecting a through point onto the guide finds its parameter there and gives the
        // tangent to compare with.
        guide->ProjectPoint(0, pts[i], &foot, &tangent, &t);
        EXPECT_NEAR(curves::dot(handle.normal(), tangent.normal()), 1, 1e-9);
    }
}


// Picking through the selection's own pick tests, in a view that shows
// model x and y as they are.
class SplinesPickTest : public SplinesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the view and the real pick tests are then put on top of the
        // state it has made.
        SplinesTest::SetUp();
        m_saved = curview;
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
        ENTSEL_InstallPickTests();
    }
    void TearDown() override
    {
        // curview points at a member of this fixture, so it is put back before the object goes
        // away, in the reverse order of SetUp.
        curview = m_saved;
        SplinesTest::TearDown();
    }
    // The defining point picked by a box of half-width `half` round `at`:
    // its index, or -1 for no hit.
    static long pickPointAt(EntData& e, const Pt3D& at, double half)
    {
        // Low x, low y, high x, high y. Round (20, 0) with half-width 1 this gives 19, -1, 21, 1.
        double box[4] = {at.x - half, at.y - half, at.x + half, at.y + half};
        long ids[8] = {-1};
        SelectInfoStruct info;
        // info borrows the local array, with room for eight ids. The pointer is taken out again
        // after the pick so that info does not keep it when it is destroyed.
        info.partIds = ids;
        info.partCapacity = 8;
        SelectStruct settings;
        settings.pickPoints = 1;
        const short hit = e.EntSelect(settings, box, &info);
        info.partIds = nullptr;
        // A hit without any part id also counts as none, so the caller sees either a real index or
        // -1.
        return hit != 0 && info.partCount >= 1 ? ids[0] : -1;
    }
    ViewClass m_view;
    ViewClass* m_saved = nullptr;
};

TEST_F(SplinesPickTest, DefiningPointsPickedByKind)
{
    // Points 10 apart along x; the pick box goes round one of them.
    std::vector<Pt3D> pts;
    // Neighbours differ by 10 in both x and y, so a box of half-width 1 round one point cannot
    // reach another.
    for (int i = 0; i < 6; i++) pts.emplace_back(10.0 * i, (i % 2) * 10.0, 0);
    // boxAround says which point the box surrounds and part which index must come back. They agree
    // for a hit, even at the vector spline's end, where the point is tried as number 1 but has to
    // be reported as 5.
    struct Case {
        const char* name;
        unsigned char kind, display;
        long boxAround;
        long part;  // -1: no hit
    } cases[] = {
        {"a through point", BSPL_THROUGH, 0, 2, 2},
        {"a hidden slope point", BSPL_THROUGH, 0, 4, -1},
        {"a shown slope point", BSPL_THROUGH, DISPLAY_ShowPoints, 4, 4},
        {"a Bezier through point", BSPL_BEZIER, 0, 1, 1},
        {"a hidden Bezier handle", BSPL_BEZIER, 0, 4, -1},
        {"the vector spline's start", BSPL_VECTOR, 0, 0, 0},
        {"the vector spline's end is its last point", BSPL_VECTOR, 0, 5, 5},
        {"a hidden inner control point", BSPL_VECTOR, 0, 1, -1},
        {"a shown inner control point", BSPL_VECTOR, DISPLAY_ShowPoints, 1, 1},
        {"a polygon spline", BSPL_BEZIER_POLYGON, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSplClass s;
        s.m_flags.SetSubType(c.kind);
        s.AssignPts(pts.data(), 6);
        s.m_flags.displayFlags = c.display;
        EXPECT_EQ(pickPointAt(s, pts[c.boxAround], 1.0), c.part);
        // Whether it hit or missed, the pick must leave the six points exactly as they were.
        EXPECT_EQ(pointsOf(s), pts);
    }
}

TEST_F(SplinesPickTest, SlopePointsPickedOnlyWhenShown)
{
    const std::vector<Pt3D> pts = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}};
    for (unsigned char display : {static_cast<unsigned char>(0), static_cast<unsigned char>(DISPLAY_ShowPoints)}) {
        SCOPED_TRACE(int(display));
        // Three through points give six defining points: the slope point of through point i is at
        // 3 + i, so target 4 is the slope of point 1.
        SplineClass s(pts.data(), 3, 0);
        s.m_flags.displayFlags = display;
        for (long target : {1L, 4L}) {
            SCOPED_TRACE(target);
            const bool slope = target >= 3;
            // A through point is found in both display states, a slope point only while the points
            // are shown.
            EXPECT_EQ(pickPointAt(s, s.GetPts(target), 0.5), !slope || display != 0 ? target : -1);
            EXPECT_EQ(s.GetNumDefPts(), 6);
        }
    }
}

}  // namespace
