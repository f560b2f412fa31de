// The set-slope methods that need a reference or an angle, free Bezier
// handles, the fill between two curves, the reverse method's mirror and
// the smooth seam of a closed sketch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curve_tool_fixture.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/point.h"
#include "kernel/kernel.h"
#include "poly2_sheet.h"
#include "tools/curves/sketch_tool.h"
#include "tools/curves/spline_edit_tools.h"

namespace linetool_testing {
namespace {

// A kernel surface of the document.
struct Poly2Sheet : EntData {
    Poly2Sheet() { m_flags.type = ENT_FREEFORM_SURFACE; }
    ~Poly2Sheet() override { GEI_ForgetEntity(this); }
};

class Poly2SlopeTest : public LineToolBase {
protected:
    BSplClass* spline(std::vector<Pt3D> pts, unsigned char kind)
    {
        CurveClass* made = nullptr;
        EXPECT_NE(CURVE_MakeSplineCurve(pts.data(), static_cast<long>(pts.size()), kind, &made), 0);
        EXPECT_NE(made, nullptr);
        if (made != nullptr) thelist->Insert(made);
        return static_cast<BSplClass*>(made);
    }
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        auto* l = new LineClass(a, b);
        l->Regen();
        thelist->Insert(l);
        return l;
    }
    static void expectParallel(const Pt3D& a, const Pt3D& b, const char* what)
    {
        EXPECT_NEAR((a.normal() ^ b.normal()).length(), 0, 1e-9) << what;
        EXPECT_GT(a.x * b.x + a.y * b.y + a.z * b.z, 0) << what << ": the same way";
    }
};

} // namespace

// By angle: 90 degrees on the end of a spline in the top work plane points
// the end's slope along the plane's Y axis with its old length, fixed; the
// current angle is read from the X axis; a point that is no end is refused.
TEST_F(Poly2SlopeTest, SlopeByAngleTurnsTheEndKeepingItsLength)
{
    BSplClass* s = spline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}, BSPL_THROUGH);
    ASSERT_NE(s, nullptr);
    const long n = s->ThroughCount();
    const Pt3D end = s->GetPts(n - 1);
    const double length = (s->GetPts(n + 1) - end).length();
    double degrees = -1;
    ASSERT_TRUE(SPLEDIT_SlopeAngle(s, n - 1, Pt3D{}, &degrees));
    EXPECT_GT(degrees, 270) << "the end runs down to the right";
    ASSERT_EQ(SPLEDIT_SlopeAtAngle(s, n - 1, Pt3D{}, 90), 1);
    const Pt3D slope = s->GetPts(n + 1) - end;
    EXPECT_NEAR(slope.x, 0, 1e-12);
    EXPECT_NEAR(slope.y, length, 1e-12);
    EXPECT_EQ(s->SlopeStatus(1), 1);
    EXPECT_EQ(s->SlopeStatus(0), 0);
    EXPECT_EQ(SPLEDIT_SlopeAtAngle(s, 1, Pt3D{}, 45), 0) << "an inner point has no slope";

    // A Bezier handle turns about its point the same way.
    BSplClass* b = spline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 1, 0}}, BSPL_BEZIER);
    ASSERT_NE(b, nullptr);
    const Pt3D p1 = b->GetPts(1), h1 = b->GetPts(5);
    ASSERT_EQ(SPLEDIT_SlopeAtAngle(b, 1, Pt3D{}, 180), 1);
    expectPoint(b->GetPts(5), p1 + Pt3D(-(h1 - p1).length(), 0, 0), "the handle along -X");
}

// Along a reference: a line makes the end tangent parallel to it, pointing
// the way the old slope pointed, with the old length, whichever way the
// line runs; a vector spline moves the control point beside the end.
TEST_F(Poly2SlopeTest, SlopeAlongAReferenceFollowsTheOldSlope)
{
    BSplClass* s = spline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}, BSPL_THROUGH);
    ASSERT_NE(s, nullptr);
    const long n = s->ThroughCount();
    const Pt3D nearStart(0.1, 0.05, 0);
    Pt3D base, old;
    ASSERT_TRUE(SPLEDIT_DefaultSlope(s, nearStart, &base, &old));
    expectPoint(base, Pt3D(0, 0, 0), "the start is addressed");
    for (const auto& [from, to] : {std::pair{Pt3D(0, 5, 0), Pt3D(3, 8, 0)}, std::pair{Pt3D(3, 8, 0), Pt3D(0, 5, 0)}}) {
        LineClass* ref = line(from, to);
        Pt3D made;
        ASSERT_EQ(SPLEDIT_SlopeAlong(ref, Pt3D(1, 6, 0), old, &made), 1);
        expectParallel(made, (to - from).x * old.x + (to - from).y * old.y > 0 ? to - from : from - to, "along the line");
        EXPECT_NEAR(made.length(), old.length(), 1e-12);
    }
    Pt3D made;
    ASSERT_EQ(SPLEDIT_SlopeAlong(line(Pt3D(0, 5, 0), Pt3D(3, 8, 0)), Pt3D(1, 6, 0), old, &made), 1);
    ASSERT_EQ(SPLEDIT_SetSlope(s, nearStart, made), 1);
    expectPoint(s->GetPts(n), base + made, "the start slope point");
    EXPECT_EQ(s->SlopeStatus(0), 1);

    // Refusals: a default of no length, a reference that is no curve.
    Pt3D where(1, 1, 0);
    auto* point = new PointClass(where);
    thelist->Insert(point);
    EXPECT_EQ(SPLEDIT_SlopeAlong(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), Pt3D{}, Pt3D{}, &made), 0);
    EXPECT_EQ(SPLEDIT_SlopeAlong(point, Pt3D(1, 1, 0), old, &made), 0);

    // A vector spline: the second control point moves along the reference.
    BSplClass* v = spline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, BSPL_VECTOR);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(SPLEDIT_DefaultSlope(v, Pt3D(3.9, 0.1, 0), &base, &old));
    expectPoint(base, Pt3D(4, 0, 0), "the end of the vector spline");
    ASSERT_EQ(SPLEDIT_SetSlope(v, Pt3D(3.9, 0.1, 0), Pt3D(2, 0, 0)), 1);
    expectPoint(v->GetPts(2), Pt3D(2, 0, 0), "the control point before the end");
}

// Along a kernel surface: of its two derivatives the one nearer the old
// slope's line, turned to follow the old slope (against it the spline's end
// would fold back on itself), with the old length.
TEST_F(Poly2SlopeTest, SlopeAlongASurfaceFollowsTheOldSlope)
{
    auto* sheet = new Poly2Sheet;
    thelist->Insert(sheet);
    GEI_AssignBody(sheet, poly2SheetBody(), 0);
    struct Case {
        Pt3D old, along;
    } cases[] = {
        {{2, 0.4, 0}, {1, 0, 0}},
        {{-2, 0.4, 0}, {-1, 0, 0}},
        {{-0.1, -1, 0}, {0, -1, 0}},
        {{0.3, 1.5, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Pt3D made;
        ASSERT_EQ(SPLEDIT_SlopeAlong(sheet, Pt3D(1, 1, 0), c.old, &made), 1);
        expectPoint(made, c.along * c.old.length(), "along the nearer derivative, the old slope's way");
    }
}

// Free handles on a Bezier spline: a handle pulled askew comes back along
// the tangent of the spline through its point and its neighbours, half
// the automatic magnitude long; with no part picked every handle does.
TEST_F(Poly2SlopeTest, FreeSlopeGivesABezierHandleItsTangentBack)
{
    BSplClass* b = spline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}, BSPL_BEZIER);
    ASSERT_NE(b, nullptr);
    const long n = b->ThroughCount();
    ASSERT_EQ(n, 3);
    const Pt3D p1 = b->GetPts(1);
    b->SetPts(n + 1, p1 + Pt3D(0, 3, 0));
    b->Regen();
    const long part = n + 1;  // the handle itself
    ASSERT_EQ(SPLEDIT_ApplySlope(b, SLOPE_MethodFree, &part, 1, Pt3D{}), 1);
    const Pt3D handle = b->GetPts(n + 1) - p1;
    EXPECT_NEAR(handle.y, 0, 1e-6) << "symmetric neighbours: the tangent is level";
    EXPECT_GT(handle.x, 0);
    EXPECT_NEAR(handle.length(), 0.5 * b->AutoBezMagnitude(1), 1e-9);

    b->SetPts(n, b->GetPts(0) + Pt3D(0, -3, 0));
    b->SetPts(n + 1, p1 + Pt3D(0, 3, 0));
    b->Regen();
    ASSERT_EQ(SPLEDIT_FreeBezierHandles(b, nullptr, 0), 1);
    EXPECT_NEAR((b->GetPts(n + 1) - p1).y, 0, 1e-6);
    EXPECT_GT((b->GetPts(n) - b->GetPts(0)).x, 0) << "the first handle runs into the spline again";
}

// Reverse mirrors a slope point through its end (2p - h), also where the end
// lies away from the origin; twice gives the slope back.
TEST_F(Poly2SlopeTest, ReverseMirrorsThroughTheEnd)
{
    BSplClass* s = spline({{10, 10, 0}, {12, 11, 0}, {14, 10, 0}}, BSPL_THROUGH);
    ASSERT_NE(s, nullptr);
    const long n = s->ThroughCount();
    const Pt3D p0 = s->GetPts(0), h = s->GetPts(n);
    const long part = 0;
    ASSERT_EQ(SPLEDIT_ApplySlope(s, SLOPE_MethodReverse, &part, 1, Pt3D{}), 1);
    expectPoint(s->GetPts(n), Pt3D(2 * p0.x - h.x, 2 * p0.y - h.y, 2 * p0.z - h.z), "mirrored");
}

// Fill: the spline leaves each picked end along the curve's own direction
// outward (a start end's tangent is turned, so the spline never runs back
// into the curve); the spline and the fitted curve are one undo command.
TEST_F(Poly2SlopeTest, FillLeavesEachEndOutward)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = line(Pt3D(6, 3, 0), Pt3D(4, 3, 0));
    // A picked near its start, B near its end.
    CurveClass* f = SPLEDIT_FillBetween(a, Pt3D(0.2, 0, 0), b, Pt3D(4.2, 3, 0));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetNumDefPts(), 4);
    expectPoint(f->GetPts(0), Pt3D(0, 0, 0), "from A's start");
    EXPECT_LT(f->GetPts(1).x, 0) << "out of A, not back along it";
    expectPoint(f->GetPts(3), Pt3D(4, 3, 0), "to B's end");
    EXPECT_LT(f->GetPts(2).x, 4) << "out of B beyond its end";
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 2u) << "only the two picked curves are left";
    EXPECT_EQ(SPLEDIT_FillBetween(a, Pt3D{}, nullptr, Pt3D{}), nullptr);
}

} // namespace linetool_testing


namespace linetool_testing {

// A closed free sketch has no corner at its seam: the control points beside
// it lie in line with its first point, which lies halfway between them,
// wherever the stroke lies in the model.
TEST_F(Poly2SlopeTest, AClosedSketchIsSmoothAtItsSeam)
{
    const double width = curview->data.viewMax.x - curview->data.viewMin.x;
    for (const Pt3D centre : {Pt3D(0, 0, 0), Pt3D(0.3 * width, 0.2 * width, 0)}) {
        Pt3D* pts = SKETCH_Points();
        const long count = 200;
        for (long i = 0; i < count; ++i) {
            const double a = 2 * M_PI * 0.97 * double(i) / double(count - 1);
            pts[i] = centre + Pt3D(0.2 * width * std::cos(a), 0.15 * width * std::sin(a), 0);
        }
        NewOption = 0;
        CurveClass* made = HandleFreeSketch(count, 1);
        ASSERT_NE(made, nullptr);
        const long n = made->GetNumDefPts();
        ASSERT_GE(n, 4);
        const Pt3D p0 = made->GetPts(0), q1 = made->GetPts(1), qm = made->GetPts(n - 2);
        const Pt3D mid((q1.x + qm.x) / 2, (q1.y + qm.y) / 2, (q1.z + qm.z) / 2);
        EXPECT_LT((mid - p0).length(), 1e-9 * width) << "the seam halfway between its neighbours";
        EXPECT_LT(((q1 - p0).normal() ^ (p0 - qm).normal()).length(), 1e-9) << "in line";
    }
}

} // namespace linetool_testing
