// The view transforms: pixel rounding and clamps, perspective, round trips
// through the window, box fitting, standard and built views, depth limits.
#include <cmath>

#include <gtest/gtest.h>

#include <limits>

#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "view_test_support.h"

using view_testing::defaultWindow;
using view_testing::ViewTest;

namespace {

// Points are sent through the chain from model to view to window and back, and the results are
// compared with numbers worked out by hand. A transform depends on state set earlier: SetWinLimits
// gives the pixel rectangle, MakeView the matrix, and UpdateExtents or SetViewLimits the box and
// scale, while the sign of perspDist switches perspective. The later tests cover what surrounds
// this chain: the ring of saved boxes, the print scale, refitting after a size change, and the
// depth limits. Degenerate input must leave a view unchanged or give a defined value.
class ViewTransformsTest : public ViewTest {};

// ModToView changes the points in place, so the point is taken by value and the caller's own stays
// as it was.
Pt3D viewOf(const ViewClass& v, Pt3D p)
{
    v.ModToView(1, &p);
    return p;
}

// The view matrix's rotation is orthonormal: its rows are unit vectors at
// right angles.
void expectOrthonormal(const Matrix4& m, const char* what)
{
    // Nine dot products cover the 3 by 3 rotation: 1 for a row with itself and 0 for two different
    // rows. The translation is left out.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double dot = 0;
            for (int k = 0; k < 3; ++k) dot += m.m[i][k] * m.m[j][k];
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-6) << what << " rows " << i << "," << j;
        }
    }
}

} // namespace

TEST_F(ViewTransformsTest, TheDefaultViewAddsTheHalfPixelBeforeSubtractingFromTheBottomRow)
{
    ViewClass v;
    defaultWindow(v);
    short x = 0, y = 0;
    v.ModToWin(Pt3D(0, 0, 0), &x, &y);
    EXPECT_EQ(x, 0);
    // The half pixel is added to the distance from the bottom, so 1000 - 0.5 = 999.5 is cut to
    // 999. Added after the subtraction it would give 1000, a row below the window.
    EXPECT_EQ(y, 999);
    v.ModToWin(1000.0, 1000.0, 0.0, &x, &y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 0);
    double dx = 0, dy = 0;
    // The overload with double results does no rounding: 1000 - 20.5 stays 979.5.
    v.ModToWin(Pt3D(10.25, 20.5, 0), &dx, &dy);
    EXPECT_DOUBLE_EQ(dx, 10.25);
    EXPECT_DOUBLE_EQ(dy, 979.5);
}

TEST_F(ViewTransformsTest, WindowPositionsAreTruncatedTowardsZeroAndClampedPerOutput)
{
    globals = new GlobalClass;
    ViewClass v;
    defaultWindow(v);
    // The two calls clamp differently. ModToWin stops at -32736 and 32735 whether printing or not,
    // while ViewToWin stops at 16000 either way, or at 32700 when printing. Cutting towards zero
    // turns -2.7 into -2, where rounding down would give -3.
    struct Case {
        double modelX;
        bool printing;
        short modToWin;
        short viewToWin;
    } cases[] = {
        {39999.5, false, 32735, 16000},  // window x 40000
        {39999.5, true, 32735, 32700},
        {-40000.5, false, -32736, -16000},
        {-40000.5, true, -32736, -32700},
        {-3.2, false, -2, -2},           // -2.7 after the half pixel
        {-0.9, false, 0, 0},             // -0.4
        {12.4, false, 12, 12},
        {15999.2, false, 15999, 15999},
        {16000.7, false, 16001, 16000},
        {std::numeric_limits<double>::quiet_NaN(), false, -32736, -16000},
        {std::numeric_limits<double>::quiet_NaN(), true, -32736, -32700},
    };
    for (const Case& c : cases) {
        globals->printing = c.printing ? 1 : 0;
        short x = 0;
        v.ModToWin(Pt3D(c.modelX, 0, 0), &x, nullptr);
        EXPECT_EQ(x, c.modToWin) << c.modelX;
        // The cast picks the overload with short results, since a bare null pointer would fit the
        // double one as well. A null output is simply not wanted.
        v.ViewToWin(c.modelX, 0.0, 0.0, &x, static_cast<short*>(nullptr));
        EXPECT_EQ(x, c.viewToWin) << c.modelX << " printing " << c.printing;
        // Many points at once, the same.
        const Pt3D pts[2] = {Pt3D(c.modelX, 0, 0), Pt3D(0, c.modelX, 0)};
        // The tested value is the x of the first point and the y of the second, so both outputs of
        // the array call are covered.
        short xs[2] = {}, ys[2] = {};
        v.ViewToWin(2, pts, xs, ys);
        short y = 0;
        // The expected y comes from the call for a single point, because the table lists only x
        // and window rows count downwards.
        v.ViewToWin(0.0, c.modelX, 0.0, static_cast<short*>(nullptr), &y);
        EXPECT_EQ(xs[0], c.viewToWin) << c.modelX << " printing " << c.printing;
        EXPECT_EQ(ys[1], y) << c.modelX << " printing " << c.printing;
        Pt3D model[2] = {Pt3D(c.modelX, 0, 0), Pt3D(0, c.modelX, 0)};
        v.ModToWin(2, model, xs, ys);
        v.ModToWin(Pt3D(0, c.modelX, 0), &x, &y);
        EXPECT_EQ(xs[0], c.modToWin) << c.modelX;
        EXPECT_EQ(ys[1], y) << c.modelX;
    }
}

TEST_F(ViewTransformsTest, PointsBehindTheEyePlaneKeepTheirParallelProjection)
{
    ViewClass v;
    defaultWindow(v);
    v.data.perspDist = 200;  // perspective on, centre (500, 500)
    // Offsets from the centre are multiplied by 200 / (200 - z). At z = 50 that is 4/3, so 510
    // becomes about 513.33, and at z = -200 it is one half. At 199.9995 the factor would be
    // 400000, so a point that close to the eye plane is left as it is, like those behind the eye.
    struct Case {
        Pt3D view;
        Pt3D expected;
    } cases[] = {
        {{510, 500, 50}, {500 + 10 * 200.0 / 150.0, 500, 50}},  // nearer the eye: magnified
        {{520, 480, -200}, {510, 490, -200}},                    // beyond the plane: halved
        {{600, 600, 0}, {600, 600, 0}},                          // on the plane: unchanged
        {{600, 600, 199.9995}, {600, 600, 199.9995}},            // at the eye plane
        {{600, 600, 300}, {600, 600, 300}},                      // behind the eye
    };
    for (const Case& c : cases) {
        // The default matrix changes nothing, so view coordinates can be passed in as model
        // points.
        const Pt3D got = viewOf(v, c.view);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.view.z;
        EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.view.z;
        // Depth passes through unscaled in every case.
        EXPECT_DOUBLE_EQ(got.z, c.expected.z);
    }
}

TEST_F(ViewTransformsTest, ModelPointsOnTheViewPlaneComeBackThroughTheWindow)
{
    struct Setup {
        const char* name;
        int kind;         // a standard kind, or 0 for the built view below
        short fyrn;
        bool perspective;
    } setups[] = {
        {"front", 2, 0, false},  {"top", 3, 0, false},       {"right fyrn", 1, 1, false},
        {"isometric", 7, 0, false}, {"oblique", 8, 0, true}, {"corner 36 fyrn", 36, 1, false},
        {"rotated ortho", 0, 0, false}, {"rotated perspective", 0, 0, true},
    };
    for (const Setup& s : setups) {
        ViewClass v;
        v.SetWinLimits(10, 20, 810, 620);
        if (s.kind != 0)
            v.MakeView(s.kind, s.fyrn);
        else
            v.MakeView(Pt3D(120, -75, 60), Pt3D(3, 4, -2), Pt3D(0.2, 0.1, 1));
        // The box of 100 by 75 has the aspect of the 800 by 600 window, so the scale is exactly 8
        // and a pixel is 0.125 model units wide.
        v.UpdateExtents(Pt3D(-40, -30, -50), Pt3D(60, 45, 50));
        v.Perspective(s.perspective ? 1 : 0);
        ASSERT_EQ(v.Perspective(), s.perspective);
        const double pixel = 1 / v.data.xScale;
        for (double vx : {-35.0, 0.0, 12.5, 55.0}) {
            for (double vy : {-25.0, 3.0, 40.0}) {
                double x = 0, y = 0, z = 0;
                // The points lie at view depth 0, where the perspective factor is 1. A window
                // position carries no depth, so only points on this plane can come back unchanged.
                v.ViewToMod(vx, vy, 0, &x, &y, &z);
                const Pt3D model(x, y, z);
                double wx = 0, wy = 0;
                v.ModToWin(model, &wx, &wy);
                Pt3D back;
                v.WinToMod(wx, wy, &back.x, &back.y, &back.z);
                EXPECT_NEAR((back - model).length(), 0, 1e-9) << s.name;
                short sx = 0, sy = 0;
                v.ModToWin(model, &sx, &sy);
                v.WinToMod(sx, sy, &back.x, &back.y, &back.z);
                // Whole pixels lose the fraction, so the way back may miss by up to 1.5 pixels, or
                // 0.1875 model units here.
                EXPECT_LE((back - model).length(), 1.5 * pixel) << s.name << " at " << vx << "," << vy;
            }
        }
    }
}

TEST_F(ViewTransformsTest, StandardViewsLookFromTheirTabledEyesWithTheirUpDirections)
{
    // With fyrn set, kinds 1, 2, 4 and 5 swap the eye's x and y, the corner views change the sign
    // of x, and kinds 3, 6, 8 and 39 stay as they are. Kind 2 moves from (0, -500, 0) to (-500, 0,
    // 0), and kind 7 from (500, -500, 500) to (-500, -500, 500).
    struct Case {
        int kind;
        Pt3D eye;
        Pt3D fyrnEye;
        Pt3D up;
    } cases[] = {
        {1, {500, 0, 0}, {0, 500, 0}, {0, 0, 1}},
        {2, {0, -500, 0}, {-500, 0, 0}, {0, 0, 1}},
        {3, {0, 0, 500}, {0, 0, 500}, {0, 1, 0}},
        {4, {-500, 0, 0}, {0, -500, 0}, {0, 0, 1}},
        {5, {0, 500, 0}, {500, 0, 0}, {0, 0, 1}},
        {6, {0, 0, -500}, {0, 0, -500}, {0, 1, 0}},
        {7, {500, -500, 500}, {-500, -500, 500}, {0, 0, 1}},
        {31, {500, -500, 500}, {-500, -500, 500}, {0, 0, 1}},
        {30, {500, 500, 500}, {-500, 500, 500}, {0, 0, 1}},
        {34, {-500, 500, 500}, {500, 500, 500}, {0, 0, 1}},
        {35, {-500, -500, 500}, {500, -500, 500}, {0, 0, 1}},
        {33, {500, -500, -500}, {-500, -500, -500}, {0, 0, 1}},
        {32, {500, 500, -500}, {-500, 500, -500}, {0, 0, 1}},
        {37, {-500, -500, -500}, {500, -500, -500}, {0, 0, 1}},
        {36, {-500, 500, -500}, {500, 500, -500}, {0, 0, 1}},
        {8, {382.1755, -256.2, 195.712}, {382.1755, -256.2, 195.712}, {0, 0, 1}},
        {39, {382.1755, -256.2, 195.712}, {382.1755, -256.2, 195.712}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        for (short fyrn : {0, 1}) {
            ViewClass v;
            v.MakeView(c.kind, fyrn);
            const Pt3D eye = fyrn ? c.fyrnEye : c.eye;
            EXPECT_NEAR((v.data.eyePt - eye).length(), 0, 1e-3) << c.kind << " fyrn " << fyrn;
            EXPECT_EQ(v.data.refPt, Pt3D());
            // The view normal points from the eye to the reference. The reference is the origin,
            // so the expected value is the eye negated and brought to unit length.
            EXPECT_NEAR((v.data.viewNorm - eye.neg().normal()).length(), 0, 1e-9) << c.kind;
            // The up direction is the tabled one made perpendicular to the view.
            EXPECT_GT(v.data.upPt.x * c.up.x + v.data.upPt.y * c.up.y + v.data.upPt.z * c.up.z, 0.5) << c.kind;
            expectOrthonormal(v.data.viewMatrix, "standard view");
            // The eye lies on the view's z axis, towards the viewer.
            const Pt3D e = viewOf(v, eye);
            EXPECT_NEAR(e.x, 0, 1e-6);
            EXPECT_NEAR(e.y, 0, 1e-6);
            // The eye keeps its own distance: 500 for kinds 1 to 6, but about 866.03 for a corner
            // such as kind 7, where all three coordinates count.
            EXPECT_NEAR(e.z, eye.length(), 1e-3);
        }
    }
}

TEST_F(ViewTransformsTest, AViewBuiltFromAnEyeMapsItsReferenceToTheOriginAndAnyUpToAnOrthonormalFrame)
{
    const Pt3D eye(10, -20, 30), ref(1, 2, 3);
    const Pt3D toRef = ref - eye;
    // An up vector along the view, against it or of zero length has no part at right angles to the
    // view. MakeView must then find another one, or the frame would collapse.
    struct Case {
        const char* name;
        Pt3D up;
    } cases[] = {
        {"plain", {0, 0, 1}},
        {"along the view", toRef},
        {"against the view", toRef.neg()},
        {"null", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ViewClass v;
        v.MakeView(eye, ref, c.up);
        expectOrthonormal(v.data.viewMatrix, c.name);
        const Pt3D o = viewOf(v, ref);
        EXPECT_NEAR(o.length(), 0, 1e-9) << c.name;
        EXPECT_NEAR((v.data.viewNorm - toRef.normal()).length(), 0, 1e-9) << c.name;
        EXPECT_NEAR(v.data.upPt.length(), 1, 1e-9) << c.name;
        EXPECT_NEAR((v.data.eyePt - eye).length(), 0, 1e-4) << c.name;  // single-precision look length
    }
    ViewClass same;
    same.MakeView(Pt3D(0, -500, 0), Pt3D(), Pt3D(0, 0, 1));
    const Matrix4 before = same.data.viewMatrix;
    // The eye and the reference coincide here. The call must leave the earlier matrix and eye in
    // place, as there is no direction to normalise.
    same.MakeView(ref, ref, Pt3D(0, 0, 1));  // no viewing direction: kept
    EXPECT_EQ(same.data.viewMatrix.m[1][2], before.m[1][2]);
    EXPECT_EQ(same.data.eyePt, Pt3D(0, -500, 0));
}

TEST_F(ViewTransformsTest, FittingABoxKeepsItsCentreTakesTheWindowsAspectAndPushesTheRing)
{
    ViewClass v;
    v.SetWinLimits(0, 0, 400, 400);
    // The width asks for 400 / 200 = 2 and the height for 400 / 100 = 4, and the smaller scale
    // wins so that the whole box fits. The height then grows to 200 around its centre of 30, which
    // gives -70 to 130.
    v.UpdateExtents(Pt3D(150, 80, -7), Pt3D(-50, -20, 9));  // 200 wide, 100 high, unordered
    EXPECT_DOUBLE_EQ(v.data.xScale, 2);
    EXPECT_DOUBLE_EQ(v.data.yScale, 2);
    EXPECT_DOUBLE_EQ(v.data.viewMin.x, -50);
    EXPECT_DOUBLE_EQ(v.data.viewMax.x, 150);
    EXPECT_DOUBLE_EQ(v.data.viewMin.y, -70);
    EXPECT_DOUBLE_EQ(v.data.viewMax.y, 130);
    // The depth of the fitted box goes to zMin and zMax, in order although the corners were not.
    EXPECT_DOUBLE_EQ(v.data.zMin, -7);
    EXPECT_DOUBLE_EQ(v.data.zMax, 9);
    // The box before the fit went to slot 0, its z untouched.
    EXPECT_EQ(v.data.oldIndex, 1);
    EXPECT_DOUBLE_EQ(v.data.oldViewMax[0][0], 1000);
    EXPECT_DOUBLE_EQ(v.data.oldViewMin[2][0], -1000);

    const ViewData fitted = v.data;
    v.UpdateExtents(Pt3D(5, 5, 0), Pt3D(5, 5, 3));  // an empty box
    v.SetWinLimits(0, 0, 1, 400);                    // a window under 2 pixels
    v.UpdateExtents(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    // An unchanged index shows that neither refused fit pushed a box into the ring.
    EXPECT_EQ(v.data.oldIndex, fitted.oldIndex);
    EXPECT_EQ(v.data.viewMin, fitted.viewMin);
    EXPECT_EQ(v.data.xScale, fitted.xScale);
    // A good window is set again, so that the missing number is the only reason left to refuse the
    // next fit.
    v.SetWinLimits(0, 0, 400, 400);
    v.UpdateExtents(Pt3D(NAN, 0, 0), Pt3D(10, 10, 0));
    EXPECT_EQ(v.data.viewMin, fitted.viewMin);
}

TEST_F(ViewTransformsTest, TheRingWrapsAfterEightSavedBoxes)
{
    ViewClass v;
    // Saves 0 to 7 fill the eight slots. The ninth returns to slot 0, which then holds 8, and
    // leaves the index at 1.
    for (int i = 0; i < 9; ++i) {
        v.data.viewMin.x = i;
        v.SetPreviousView();
    }
    EXPECT_EQ(v.data.oldIndex, 1);
    EXPECT_DOUBLE_EQ(v.data.oldViewMin[0][0], 8);  // the ninth call overwrote slot 0
    EXPECT_DOUBLE_EQ(v.data.oldViewMin[0][7], 7);
}

TEST_F(ViewTransformsTest, ExplicitLimitsWithAMarginGrowBothSidesAlike)
{
    ViewClass v;
    v.MakeView(2, 0);
    v.SetWinLimits(0, 0, 500, 500);
    v.SetViewLimits(0, 0, 0, 100, 100, 0, 1);
    EXPECT_DOUBLE_EQ((v.data.viewMin.x + v.data.viewMax.x) / 2, 50);
    // The last argument turns the margin on: a side of 100 becomes 140, from -20 to 120, so a
    // fifth of the side is added at each end.
    EXPECT_DOUBLE_EQ(v.data.viewMax.x - v.data.viewMin.x, 140);
    // The box's depth runs from the eye to its mirror through the reference.
    EXPECT_NEAR(v.data.viewMin.z, 500, 1e-3);
    // In depth viewMin is the larger value, 500 against -500, so code that uses this box must not
    // expect viewMin.z to be below viewMax.z.
    EXPECT_NEAR(v.data.viewMax.z, -500, 1e-3);
    // The ring slot this fit saved holds the new limits.
    EXPECT_DOUBLE_EQ(v.data.oldViewMin[0][0], -20);
}

TEST_F(ViewTransformsTest, ThePerspectiveSwitchKeepsTheDistanceAndZeroBecomesOneHundred)
{
    ViewClass v;
    v.Perspective(1);
    // Only the sign changes. The distance survives being switched on and off again.
    EXPECT_DOUBLE_EQ(v.data.perspDist, 100);
    v.Perspective(0);
    EXPECT_DOUBLE_EQ(v.data.perspDist, -100);
    v.data.perspDist = 0;
    // Asking for the focal length also repairs a stored zero. The value written back is -100, so
    // perspective stays off.
    EXPECT_DOUBLE_EQ(v.FocalLength(), 100);
    EXPECT_DOUBLE_EQ(v.data.perspDist, -100);
}

TEST_F(ViewTransformsTest, AViewWithoutScaleMapsTheWindowOntoItsBoxEdgeInsteadOfDividingByZero)
{
    ViewClass v;
    defaultWindow(v);
    v.data.xScale = v.data.yScale = 0;
    // The outputs start at 1, so the zeros below can only come from the call.
    double x = 1, y = 1, z = 1;
    v.WinToMod(short(300), short(200), &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_DOUBLE_EQ(z, 0);
    // A degenerate matrix gives no number: the pixel lands on the low bound.
    v.data.xScale = v.data.yScale = 1;
    v.data.viewMatrix.m[0][0] = NAN;
    short wx = 0;
    // Converting a value that is not a number to an integer is undefined in C++, so it must be
    // clamped before the cast.
    v.ModToWin(Pt3D(1, 1, 1), &wx, nullptr);
    EXPECT_EQ(wx, -32736);
}

TEST_F(ViewTransformsTest, TheScaleIsOneHundredWhenAModelInchSpansAScreenInch)
{
    ViewClass v;
    EXPECT_EQ(v.GetScale(), 0);  // no window
    globals = new GlobalClass;
    globals->printing = 1;       // 72 dots per inch
    v.SetWinLimits(0, 0, 720, 720);
    v.data.viewMin.x = 0;
    v.data.viewMax.x = 10;
    // 720 pixels at 72 per inch are 10 inches of paper, and the box is 10 wide, hence 100 per
    // cent.
    EXPECT_DOUBLE_EQ(v.GetScale(), 100);
    v.data.viewMax.x = 0;
    // A box without width gives 0, as a missing window does, instead of a division by zero.
    EXPECT_EQ(v.GetScale(), 0);
}

TEST_F(ViewTransformsTest, ChangingSizeRefitsEveryViewToTheWindowsDrawingRectangle)
{
    globals = new GlobalClass;
    // Each view is given the same rectangle, 200 wide and 100 high, whichever window number is
    // asked for.
    VIEW_Hooks().drawLimits = [](short, short* l, short* t, short* r, short* b) {
        *l = 0;
        *t = 0;
        *r = 200;
        *b = 100;
        return true;
    };
    EntListClass views;
    viewlist = &views;
    auto* a = new ViewClass;
    a->MakeView(3, 0);
    views.Insert(a);
    auto* b = new ViewClass;
    b->MakeView(2, 0);
    views.Insert(b);
    VIEW_ChangeAllSizes();
    for (ViewClass* v : {a, b}) {
        EXPECT_EQ(v->data.sMaxX, 200);
        EXPECT_EQ(v->data.sMaxY, 100);
        // The 1000 x 1000 box now fills the height of the wider window.
        EXPECT_DOUBLE_EQ(v->data.xScale, 0.1);
        // The scale is the smaller of 200 / 1000 and 100 / 1000, so the 200 pixels of width now
        // span 200 / 0.1 = 2000 units.
        EXPECT_DOUBLE_EQ(v->data.viewMax.x - v->data.viewMin.x, 2000);
    }
    // The list is local, so the global must let go of it before the test ends.
    viewlist = nullptr;
}

TEST_F(ViewTransformsTest, DepthLimitsFollowTheDocumentBoxWithAndWithoutPerspective)
{
    ViewClass v;
    v.MakeView(2, 0);
    Pt3D eye, ref;
    double nearDist = 0, farDist = 0;
    VIEW_GetEyePtAndLimits(&v, eye, ref, nearDist, farDist, 0, 0);
    EXPECT_DOUBLE_EQ(nearDist, 0.001);  // no interface state yet
    // The far limit is the distance from the eye to the reference, which is 500 for kind 2.
    EXPECT_NEAR(farDist, 500, 1e-3);

    globals = new GlobalClass;
    globals->extentsChanged = 0;
    globals->modelExtentsMin = Pt3D(-10, -10, -10);
    globals->modelExtentsMax = Pt3D(10, 10, 10);
    VIEW_GetEyePtAndLimits(&v, eye, ref, nearDist, farDist, 0, 0);
    // View depth -10..10 widened to -15..12: near 488 is pulled to -10.
    EXPECT_DOUBLE_EQ(nearDist, -10);
    // The far limit is the eye's distance of 500 plus the 15 by which the widened box reaches
    // behind the reference.
    EXPECT_NEAR(farDist, 515, 1e-3);

    v.Perspective(1);
    VIEW_GetEyePtAndLimits(&v, eye, ref, nearDist, farDist, 0, 1);
    // With perspective on, the eye stands at the focal distance of 100 from the reference, on the
    // same line as before, and no longer at 500.
    EXPECT_NEAR((eye - Pt3D(0, -100, 0)).length(), 0, 1e-9);
    // The near limit is a float constant widened to double. It differs slightly from the double
    // 30.1, so the expected value needs the same conversion to match exactly.
    EXPECT_EQ(nearDist, static_cast<double>(30.1f));
    EXPECT_EQ(farDist, 100000);
}
