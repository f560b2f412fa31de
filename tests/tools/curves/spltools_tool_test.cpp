// The spline tool's creators, the free sketch, the helix and the point
// tools driven through the input pump: the splines they make from the
// clicks, the undo step of each point, typed points, strokes of any
// length, the helix QuickBar and the least sizes of point removal.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "curve_tool_fixture.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/spline.h"
#include "input/selection.h"
#include "tools/curves/helix_tool.h"
#include "tools/curves/sketch_tool.h"
#include "tools/curves/spline_edit_tools.h"
#include "tools/curves/spline_tool.h"

namespace linetool_testing {
namespace {

// A kernel curve in control-point form on the points.
ACurveClass* spltoolsControlCurve(const Pt3D* pts, long n)
{
    auto* c = new ACurveClass();
    c->m_flags.SetSubType(20);
    c->AssignPts(pts, n);
    UpdateNurbData(c, pts);
    c->Regen();
    return c;
}

class SpltoolsTest : public LineToolBase {
protected:
    Pt3D at(short x, short y) const { return planePointAt(x, y); }
    void choose(short option)
    {
        ASSERT_NE(spl_popup, nullptr);
        spl_popup->SetCurOption(option, 0);
    }
    void reset()
    {
        undoList.Clear();
        QBAR_Hilite(static_cast<short>(0));
        doc.entities->FreeList(1);
    }
    BSplClass* onlySpline()
    {
        const std::vector<EntData*> got = entities();
        if (got.size() != 1 || got[0]->m_flags.type != ENT_BSPLINE) return nullptr;
        return static_cast<BSplClass*>(got[0]);
    }
    // A window position's point for each click.
    std::vector<Pt3D> points(const std::vector<std::pair<short, short>>& clicks) const
    {
        std::vector<Pt3D> out;
        for (const auto& [x, y] : clicks) out.push_back(at(x, y));
        return out;
    }
    void clickAll(const std::vector<std::pair<short, short>>& clicks)
    {
        for (const auto& [x, y] : clicks) {
            click(x, y, 20);
            move(x, y, 20);
        }
    }
};

// Each creator makes its kind of spline from the clicks: the through
// points of a B-spline, the control polygon of a vector spline (a middle
// point doubled for three clicks), the through points of a Bezier spline
// with a handle each; one undo command for the new spline and one for
// each later point.
TEST_F(SpltoolsTest, EachCreatorBuildsItsSplineFromTheClicks)
{
    struct Case {
        const char* name;
        short option;
        std::vector<std::pair<short, short>> clicks;
        unsigned char subKind;
        std::vector<int> defining;  // click index of each leading defining point
        long definingCount;
        long undoSteps;
    };
    const std::vector<Case> cases = {
        {"B-spline", SPLINE_OptionBSpline, {{100, 300}, {200, 150}, {300, 300}, {400, 200}}, BSPL_THROUGH,
         {0, 1, 2, 3}, 6, 3},
        {"vector spline of three", SPLINE_OptionVector, {{100, 300}, {200, 150}, {300, 300}}, BSPL_VECTOR,
         {0, 1, 1, 2}, 4, 1},
        {"vector spline of five", SPLINE_OptionVector, {{100, 300}, {200, 150}, {300, 300}, {400, 200}, {450, 300}},
         BSPL_VECTOR, {0, 1, 2, 3, 4}, 5, 3},
        {"Bezier spline", SPLINE_OptionBezier, {{100, 300}, {200, 150}, {300, 300}, {400, 200}}, BSPL_BEZIER,
         {0, 1, 2, 3}, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        choose(c.option);
        clickAll(c.clicks);
        run(SPLINE_uio);
        BSplClass* s = onlySpline();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SubKind(), c.subKind);
        ASSERT_EQ(s->GetNumDefPts(), c.definingCount);
        const std::vector<Pt3D> clicked = points(c.clicks);
        for (size_t i = 0; i < c.defining.size(); ++i) expectPoint(s->GetPts(long(i)), clicked[c.defining[i]], "point");
        EXPECT_EQ(undoList.UndoCount(), c.undoSteps);
        // Undoing every step leaves nothing behind.
        for (long i = 0; i < c.undoSteps; ++i) undoList.PerformUndo(0);
        EXPECT_TRUE(entities().empty());
    }
}

// A click with the selection loop on any through point of a spline the
// tool made picks the spline, its two ends as well as its inner points.
TEST_F(SpltoolsTest, EveryThroughPointOfAMadeSplinePicksIt)
{
    const EntHooks saved = ENT_Hooks();
    SELECT_InstallHooks();
    const std::vector<std::pair<short, short>> clicks{{100, 300}, {200, 150}, {300, 300}, {400, 200}};
    for (const short option : {SPLINE_OptionBSpline, SPLINE_OptionBezier}) {
        SCOPED_TRACE(option);
        reset();
        choose(option);
        clickAll(clicks);
        run(SPLINE_uio);
        BSplClass* s = onlySpline();
        ASSERT_NE(s, nullptr);
        for (const auto& [x, y] : clicks) {
            SCOPED_TRACE(testing::Message() << "click " << x << "," << y);
            script.clear();
            ranOut = false;
            NewOption = 0;
            gSelect->DeSelect(1);
            click(x, y);
            move(x, y);
            SelectStruct req = gSelect->defaults;
            EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
            ASSERT_EQ(gSelect->Count(), 1);
            EXPECT_EQ(gSelect->Record(0).ent, s);
        }
        script.clear();
        gSelect->DeSelect(1);
    }
    ENT_Hooks() = saved;
}

// The case: a point added to a spline, then undone, gives back the
// spline as it was before the click: its points, slopes and shape.
TEST_F(SpltoolsTest, UndoOfAnAddedPointRestoresTheSplineBeforeTheClick)
{
    for (short option : {SPLINE_OptionBSpline, SPLINE_OptionVector, SPLINE_OptionBezier}) {
        SCOPED_TRACE(option);
        reset();
        choose(option);
        clickAll({{100, 300}, {200, 150}, {300, 300}, {400, 200}});
        run(SPLINE_uio);
        BSplClass* grown = onlySpline();
        ASSERT_NE(grown, nullptr);
        // The same spline of the first three clicks, drawn on its own.
        reset();
        choose(option);
        clickAll({{100, 300}, {200, 150}, {300, 300}});
        run(SPLINE_uio);
        ASSERT_NE(onlySpline(), nullptr);
        const std::vector<Pt3D> three = pointsOf(onlySpline());
        reset();
        choose(option);
        clickAll({{100, 300}, {200, 150}, {300, 300}, {400, 200}});
        run(SPLINE_uio);
        BSplClass* s = onlySpline();
        ASSERT_NE(s, nullptr);
        const long steps = undoList.UndoCount();
        undoList.PerformUndo(0);
        ASSERT_EQ(entities().size(), 1u) << "the spline stays, one point shorter";
        expectPoints(pointsOf(s), three, "as before the fourth click");
        EXPECT_EQ(undoList.UndoCount(), steps - 1);
    }
}

// A click on the last point adds nothing: no point, no undo step.
TEST_F(SpltoolsTest, AClickOnThePreviousPointIsIgnored)
{
    choose(SPLINE_OptionBSpline);
    clickAll({{100, 300}, {200, 150}, {200, 150}, {300, 300}});
    run(SPLINE_uio);
    BSplClass* s = onlySpline();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ThroughCount(), 3);
    EXPECT_EQ(undoList.UndoCount(), 2);
}

// Clicking the first point again closes the B-spline: both ends fixed,
// one tangent.
TEST_F(SpltoolsTest, EndingOnTheFirstPointClosesTheBSpline)
{
    choose(SPLINE_OptionBSpline);
    clickAll({{100, 300}, {200, 150}, {300, 300}, {100, 300}});
    run(SPLINE_uio);
    BSplClass* s = onlySpline();
    ASSERT_NE(s, nullptr);
    const long n = s->ThroughCount();
    ASSERT_EQ(n, 4);
    EXPECT_EQ(s->SlopeStatus(0), 1);
    EXPECT_EQ(s->SlopeStatus(1), 1);
    expectPoint(s->GetPts(n + 1), s->GetPts(n), "one tangent at the seam");
}

// Typed points: Return right after a click moves that point; after a typed
// point the next one is appended; a repeat of the last point and a field
// that does not parse change nothing.
TEST_F(SpltoolsTest, TypedPointsReplaceTheClickedPointOrAppend)
{
    choose(SPLINE_OptionBSpline);
    clickAll({{100, 300}, {200, 150}, {300, 300}});
    then([] { typeReturn(QBSplineModify, {"1", "2", "3"}, 0); });
    then([] { typeReturn(QBSplineModify, {"4", "5", "6"}, 0); });
    then([] { typeReturn(QBSplineModify, {"4", "5", "6.00001"}, 0); });
    then([] { typeReturn(QBSplineModify, {"7", "x", "0"}, 0); });
    run(SPLINE_uio);
    BSplClass* s = onlySpline();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ThroughCount(), 4);
    expectPoint(s->GetPts(0), at(100, 300), "first click");
    expectPoint(s->GetPts(2), Pt3D(1, 2, 3), "the typed point in place of the last click");
    expectPoint(s->GetPts(3), Pt3D(4, 5, 6), "the typed point appended");
}

// A typed point that replaces the second click of a spline, with another
// object appended after the spline meanwhile, leaves the spline in the
// document once.
TEST_F(SpltoolsTest, ATypedPointNeverAppendsTheSplineTwice)
{
    choose(SPLINE_OptionBSpline);
    clickAll({{100, 300}, {200, 150}});
    then([this] {
        doc.entities->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        typeReturn(QBSplineModify, {"1", "2", "0"}, 0);
    });
    run(SPLINE_uio);
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(got[1]->m_flags.type, ENT_LINE);
    expectPoint(got[0]->GetPts(1), Pt3D(1, 2, 0), "the typed point");
}

// A stroke of one sample makes nothing; a stroke longer than the buffer
// and strokes far shorter or longer than the view make one curve each,
// and the sample count stays in the buffer.
TEST_F(SpltoolsTest, FreeSketchStrokesOfAnyLengthStayInsideTheBuffer)
{
    choose(SPLINE_OptionSketch);
    press(200, 200, 5);
    release(200, 200, 5);
    run(SPLINE_uio);
    EXPECT_TRUE(entities().empty()) << "one sample";
    EXPECT_EQ(undoList.UndoCount(), 0);

    // A stroke of 300 moves of 6 pixels, released: one curve, one command.
    reset();
    choose(SPLINE_OptionSketch);
    press(100, 200, 5);
    for (int i = 1; i <= 300; ++i) move(static_cast<short>(100 + i), static_cast<short>(200 + 6 * (i % 2)), 1);
    release(400, 200, 1);
    run(SPLINE_uio);
    ASSERT_EQ(entities().size(), 1u) << "a stroke";
    EXPECT_EQ(entities()[0]->m_flags.type, ENT_KERNEL_CURVE);
    EXPECT_EQ(entities()[0]->m_flags.subType, 20);
    EXPECT_EQ(undoList.UndoCount(), 1);

    // 100,000 samples handed over, open and closed, a full buffer closed,
    // and a stroke tiny against the view: each one curve.
    struct Case {
        const char* name;
        long count;
        short closed;
        double span;  // the stroke's extent, in view widths
    };
    const double width = curview->data.viewMax.x - curview->data.viewMin.x;
    for (const Case& c : {Case{"100,000 open", 100000, 0, 0.5}, Case{"100,000 closed", 100000, 1, 0.5},
                          Case{"a full buffer closed", kSketchCapacity, 1, 0.5}, Case{"tiny", 20, 0, 1e-4}}) {
        SCOPED_TRACE(c.name);
        reset();
        Pt3D* pts = SKETCH_Points();
        const long stored = std::min(c.count, kSketchCapacity);
        for (long i = 0; i < stored; ++i) {
            const double t = double(i) / double(stored - 1);
            pts[i] = Pt3D(t * c.span * width, t * (1 - t) * c.span * width, 0);
        }
        NewOption = 0;
        CurveClass* made = HandleFreeSketch(c.count, c.closed);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(entities().size(), 1u);
    }
}

// The samples of a stroke: 40 per view width, never fewer than two (a
// step to take) nor more than the buffer holds beside a repeated point.
TEST(SpltoolsSampleCount, HeldBetweenTwoAndTheBuffersRoom)
{
    struct Case {
        double length, width;
        long samples;
    } cases[] = {{1, 1, 40},        {2.5, 1, 100},     {0.01, 1, 2},     {0, 1, 2},
                 {1e6, 1, kSketchCapacity - 1}, {100, 1, 3999}, {99.9, 1, 3996}, {1, 0, 2}};
    for (const Case& c : cases) EXPECT_EQ(SKETCH_SampleCount(c.length, c.width), c.samples) << c.length;
}

// Helices from two clicks, the QuickBar's values and their refusal, and the
// issue's case: the QuickBar's Return with a faired kernel curve held
// changes that curve in no way and records nothing.
TEST_F(SpltoolsTest, TheHelixQuickBarChangesHelicesOnly)
{
    HelixValues& v = HELIX_Values();
    v = HelixValues{};
    choose(SPLINE_OptionHelix);
    clickAll({{200, 200}, {300, 200}});
    run(SPLINE_uio);
    ASSERT_EQ(entities().size(), 1u);
    auto* helix = static_cast<ACurveClass*>(entities()[0]);
    ASSERT_EQ(helix->m_flags.type, ENT_KERNEL_CURVE);
    ASSERT_EQ(helix->m_flags.subType, 10);
    const double axis = (at(300, 200) - at(200, 200)).length();
    EXPECT_NEAR(helix->m_r[3], axis, 1e-9);
    EXPECT_NEAR((helix->GetPts(2) - helix->GetPts(0)).length(), 0.125, 1e-9);

    // Refused values keep the old ones.
    for (const std::vector<std::string>& refused :
         std::vector<std::vector<std::string>>{{"0", "1", "1", "0"}, {"0.1", "-1", "1", "0"},
                                               {"0.1", "1", "1", "90"}, {"0.1", "1", "1", "-90"},
                                               {"0.1", "one", "1", "0"}}) {
        typeReturn(QBHelix, refused, 0);
        EXPECT_NEAR(v.pitch, 0.1, 1e-12);
        EXPECT_NEAR(v.diameter, 0.25, 1e-12);
    }
    // Length 0 with pitch 3 and diameter 5 raises the diameter to 9.
    typeReturn(QBHelix, {"3", "5", "0", "89.9"}, 0);
    EXPECT_NEAR(v.diameter, 9, 1e-12);
    EXPECT_NEAR(v.angle, 89.9, 1e-12);

    // A typed change to the held helix, and one undo brings all of it back.
    v = HelixValues{};
    const long before = undoList.UndoCount();
    QBAR_Hilite(helix);
    typeReturn(QBHelix, {"0.2", "0.5", "1", "0"}, 0);
    EXPECT_NEAR(helix->m_r[0], 0.2, 1e-12);
    EXPECT_NEAR(helix->m_r[1], 0.5, 1e-12);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    undoList.PerformUndo(0);
    ASSERT_EQ(entities().size(), 1u);
    auto* back = static_cast<ACurveClass*>(entities()[0]);
    EXPECT_NEAR(back->m_r[0], 0.1, 1e-12);
    EXPECT_NEAR(back->m_r[1], 0.25, 1e-12);

    // A faired kernel curve in control-point form held by the QuickBar.
    reset();
    const Pt3D pts[6] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}, {4, -1, 0}, {5, 0, 0}};
    auto* curve = spltoolsControlCurve(pts, 6);
    ASSERT_FALSE(curve->Failed());
    CURVE_Fair(curve, 0.2);
    doc.entities->Insert(curve);
    const std::vector<Pt3D> faired = pointsOf(curve);
    double params[7];
    std::copy(std::begin(curve->m_r), std::end(curve->m_r), params);
    const short s1 = curve->m_s1;
    QBAR_Hilite(curve);
    typeReturn(QBHelix, {"0.3", "2", "4", "10"}, 0);
    EXPECT_EQ(curve->m_flags.subType, 20);
    expectPoints(pointsOf(curve), faired, "the faired curve's points");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(curve->m_r[i], params[i]) << "parameter " << i;
    EXPECT_EQ(curve->m_s1, s1);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

// Removing a point: refused at each curve's least size, with nothing
// recorded; allowed above it, and one undo gives the point back.
TEST_F(SpltoolsTest, RemovingAPointKeepsEachCurveACurve)
{
    struct Case {
        const char* name;
        std::function<CurveClass*()> make;
        bool removed;
    };
    const Pt3D line[2] = {{0, 0, 0}, {4, 0, 0}};
    const Pt3D four[4] = {{0, 0, 0}, {1, 2, 0}, {3, -1, 0}, {4, 0, 0}};
    const Pt3D five[5] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}, {4, 0, 0}};
    const Pt3D twoThrough[2] = {{0, 0, 0}, {4, 1, 0}};
    const Pt3D threeThrough[3] = {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}};
    const std::vector<Case> cases = {
        {"two-point kernel curve", [&] { return spltoolsControlCurve(line, 2); }, false},
        {"four-point cubic kernel curve", [&] { return spltoolsControlCurve(four, 4); }, false},
        {"five-point cubic kernel curve", [&] { return spltoolsControlCurve(five, 5); }, true},
        {"slope spline of two points (four defining)", [&] { return new SplineClass(twoThrough, 2, 0); }, false},
        {"slope spline of three points", [&] { return new SplineClass(threeThrough, 3, 0); }, true},
        {"B-spline of two through points", [&] { return new BSplClass(twoThrough, 2, BSPL_THROUGH); }, false},
        {"B-spline of three through points", [&] { return new BSplClass(threeThrough, 3, BSPL_THROUGH); }, true},
        {"vector spline of three clicks, its middle doubled",
         [&] {
             const Pt3D doubled[4] = {four[0], four[1], four[1], four[3]};
             return new BSplClass(doubled, 4, BSPL_VECTOR);
         },
         false},
        {"vector spline of four", [&] { return new BSplClass(four, 4, BSPL_VECTOR); }, true},
        {"vector spline of five", [&] { return new BSplClass(five, 5, BSPL_VECTOR); }, true},
    };
    // The alert is dismissed at once while this flag is up.
    globals->isRepainting = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        CurveClass* curve = c.make();
        curve->Regen();
        doc.entities->Insert(curve);
        const std::vector<Pt3D> before = pointsOf(curve);
        const short done = SPLEDIT_RemovePoint(curve, curve->GetPts(1));
        EXPECT_EQ(done != 0, c.removed);
        if (!c.removed) {
            expectPoints(pointsOf(curve), before, "unchanged");
            EXPECT_EQ(undoList.UndoCount(), 0);
            continue;
        }
        const std::vector<Pt3D> after = pointsOf(curve);
        bool changed = after.size() != before.size();
        for (size_t i = 0; !changed && i < after.size(); ++i) changed = (after[i] - before[i]).length() > 1e-9;
        EXPECT_TRUE(changed) << "the point is gone";
        ASSERT_EQ(undoList.UndoCount(), 1);
        undoList.PerformUndo(0);
        expectPoints(pointsOf(entities()[0]), before, "the point back");
    }
    globals->isRepainting = 0;
}

} // namespace
} // namespace linetool_testing

namespace linetool_testing {
namespace {

// The set-slope methods on the slopes a pick addresses: reversing an end
// twice gives back its slope, freeing it makes it automatic again, and the
// automatic handle length keeps a handle's direction.
TEST_F(SpltoolsTest, SlopeMethodsActOnTheAddressedEnd)
{
    const Pt3D through[4] = {{0, 0, 0}, {1, 2, 0}, {3, -1, 0}, {4, 0, 0}};
    auto* s = new BSplClass(through, 4, BSPL_THROUGH);
    ASSERT_NE(s->Regen(), 0);
    doc.entities->Insert(s);
    const long n = s->ThroughCount();
    const Pt3D start = s->GetPts(n);
    const long onStart[1] = {0};
    ASSERT_EQ(SPLEDIT_ApplySlope(s, SLOPE_MethodReverse, onStart, 1, Pt3D{}), 1);
    expectPoint(s->GetPts(n), through[0] * 2.0 - start, "mirrored through point 0");
    EXPECT_EQ(s->SlopeStatus(0), 1);
    EXPECT_EQ(s->SlopeStatus(1), 0) << "the other end stays automatic";
    ASSERT_EQ(SPLEDIT_ApplySlope(s, SLOPE_MethodReverse, onStart, 1, Pt3D{}), 1);
    expectPoint(s->GetPts(n), start, "twice: as before");
    ASSERT_EQ(SPLEDIT_ApplySlope(s, SLOPE_MethodFree, onStart, 1, Pt3D{}), 1);
    EXPECT_EQ(s->SlopeStatus(0), 0);
    // A middle point addresses no slope of a through-point B-spline.
    const long middle[1] = {1};
    EXPECT_EQ(SPLEDIT_ApplySlope(s, SLOPE_MethodReverse, middle, 1, Pt3D{}), 0);
    // The automatic length applies to Bezier handles only.
    EXPECT_EQ(SPLEDIT_ApplySlope(s, SLOPE_MethodAutoLength, onStart, 1, Pt3D{}), 0);

    CurveClass* made = nullptr;
    Pt3D pts[4] = {through[0], through[1], through[2], through[3]};
    ASSERT_EQ(CURVE_MakeSplineCurve(pts, 4, BSPL_BEZIER, &made), 1);
    auto* bez = static_cast<BSplClass*>(made);
    doc.entities->Insert(bez);
    const Pt3D p1 = bez->GetPts(1), h1 = bez->GetPts(5);
    const long onPoint1[1] = {1};
    ASSERT_EQ(SPLEDIT_ApplySlope(bez, SLOPE_MethodAutoLength, onPoint1, 1, Pt3D{}), 1);
    const Pt3D before = h1 - p1, after = bez->GetPts(5) - p1;
    EXPECT_NEAR(after.length(), 0.5 * bez->AutoBezMagnitude(1), 1e-9);
    EXPECT_NEAR((before ^ after).length(), 0, 1e-9 * before.length() * after.length() + 1e-12);
}

} // namespace
} // namespace linetool_testing
