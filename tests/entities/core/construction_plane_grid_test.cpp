// The construction plane's grid and symbol: snapping, the grid drawn in the
// view (counts, colours, thresholds, clipping, corners) and the symbol.
#include "entities/core/construction_plane_grid.h"

#include <chrono>
#include <cmath>

#include "base/prefs.h"
#include "cplane_test_view.h"
#include "entities/core/construction_plane.h"
#include "entity_test_support.h"

using namespace entity_testing;
using namespace cplane_testing;

namespace {

class CPlaneGridTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        prefs = new UserPrefs();
        grid = prefs->gridGroup;
        // Grid lines lie 1 unit apart and snap nodes 0.25, so a cell has four snap steps and three
        // snap lines inside it. Tests that want no subdivisions set both spacings to 1.
        grid->GridDX = grid->GridDY = 1.0;
        grid->SnapDX = grid->SnapDY = 0.25;
        // The grid, background and foreground colours all differ, because the helpers below tell
        // the kinds of line apart by colour alone.
        grid->GridColor = RGB8{100, 0, 200};
        grid->GridInfinity = 1;
        grid->SizeX = grid->SizeY = 10;
        grid->showGrid = 1;
        prefs->colorGroup->SetBackground(RGB8{200, 200, 0});
        prefs->colorGroup->SetForeground(RGB8{1, 2, 3});
        // A new plane takes the symbol setting the last one was given.
        gNewCPOnOff = 0;
        cp = new CPClass(1);
    }
    void TearDown() override
    {
        // The plane goes before the preferences, the reverse of the order in which they were made.
        delete cp;
        cp = nullptr;
        delete prefs;
        prefs = nullptr;
        removeView();
        EntityTest::TearDown();
    }

    // The major lines drawn, split by direction: parallel to Y (constant x) and to X.
    struct Majors {
        std::vector<double> xs;  // x of each line parallel to Y
        std::vector<double> ys;
    };
    Majors majors() const
    {
        Majors m;
        for (size_t i = 0; i < drawn().lines.size(); ++i) {
            const auto& l = drawn().lines[i];
            // The colours run parallel to the lines, one for each. The plane's symbol is left out
            // as well, as its outline has more than two points.
            if (drawn().colours[i] != grid->GridColor || l.size() != 2) continue;
            if (std::fabs(l[0].x - l[1].x) < 1e-9) m.xs.push_back(l[0].x);
            else m.ys.push_back(l[0].y);
        }
        return m;
    }
    long paleLines() const
    {
        long n = 0;
        // This counts each line not in the grid colour, so the symbol would be counted too if it
        // were drawn.
        for (const RGB8& c : drawn().colours) n += c != grid->GridColor ? 1 : 0;
        return n;
    }

    qozGridPrefsGroup* grid = nullptr;
};

TEST_F(CPlaneGridTest, PointsSnapToTheNearestSnapNodeWithHalvesAwayFromTheOrigin)
{
    // The plane is turned a quarter and moved to (5, 5): its x runs along the model's Y and its y
    // along the model's -X. Cases are given in plane coordinates and carried over by LocalToMod.
    cp->cp_defconpln(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(5, 5, 0));
    cp->set_viewcp();
    // 0.37 is 1.48 steps of 0.25 and goes to 1 step, 0.25. 0.125 is exactly half a step and goes
    // outwards to 0.25, as -0.125 goes to -0.25. In the last case 10000.1 is 40000.4 steps, giving
    // 10000.0, and -9000.2 is -36000.8 steps, giving -9000.25. Height above the plane is dropped.
    struct Case {
        Pt3D local;
        Pt3D snapped;
    } cases[] = {
        {Pt3D(0.37, -0.12, 0), Pt3D(0.25, 0, 0)},
        {Pt3D(0.125, 0, 0), Pt3D(0.25, 0, 0)},
        {Pt3D(-0.125, 0.3, 2), Pt3D(-0.25, 0.25, 0)},
        // Far beyond 32767 steps from the origin.
        {Pt3D(10000.1, -9000.2, 0), Pt3D(10000.0, -9000.25, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        Pt3D p, expected;
        cp->LocalToMod(c.local, p);
        cp->LocalToMod(c.snapped, expected);
        OnGrid(&p.x, &p.y, &p.z);
        expectNear(p, expected, 1e-7);
    }
}

TEST_F(CPlaneGridTest, AZeroSnapSpacingLeavesThatCoordinateUnsnapped)
{
    grid->SnapDX = 0.0;
    // Neither zero nor NaN can serve as a divisor, so x and y must pass through unchanged.
    grid->SnapDY = NAN;
    double x = 0.37, y = -0.12, z = 3.0;
    OnGrid(&x, &y, &z);
    EXPECT_NEAR(x, 0.37, kTol);
    EXPECT_NEAR(y, -0.12, kTol);
    // The point is still brought down onto the plane, even with both spacings unusable.
    EXPECT_NEAR(z, 0.0, kTol);
}

TEST_F(CPlaneGridTest, ABoundedGridSpansItsSizeAboutTheOriginAndRecordsItsCorners)
{
    grid->GridInfinity = 0;
    grid->SizeX = grid->SizeY = 10;
    // With the snap spacing equal to the grid spacing there is nothing to subdivide, hence no pale
    // lines below.
    grid->SnapDX = grid->SnapDY = 1.0;
    installView(topView(12.0));  // the window shows x within ±25 and y within ±16.7
    view().rightEdge = 600;
    view().bottom = 400;
    cp_display(1);
    const Majors m = majors();
    // The size counts from the origin to each side, so 10 means -10 to 10, which is 21 lines,
    // drawn in ascending order.
    ASSERT_EQ(m.xs.size(), 21u);
    ASSERT_EQ(m.ys.size(), 21u);
    for (int k = 0; k <= 20; ++k) {
        EXPECT_NEAR(m.xs[k], k - 10.0, kTol);
        EXPECT_NEAR(m.ys[k], k - 10.0, kTol);
    }
    EXPECT_EQ(paleLines(), 0);
    expectNear(grid->GridCorner1, Pt3D(-10, -10, 0));
    expectNear(grid->GridCorner2, Pt3D(10, 10, 0));
    EXPECT_EQ(drawn().penModes.front(), 1);

    // Looking elsewhere moves nothing: the grid stays about the plane's origin.
    drawn().clear();
    // With the centre at 7 the window shows x from -18 to 32. The grid still lies inside it, so
    // the counts stay the same.
    view().centre = Pt3D(7, 0, 0);
    showgrid(0);
    for (double x : majors().xs) EXPECT_EQ(x, std::round(x));
    expectNear(grid->GridCorner1, Pt3D(-10, -10, 0));
    EXPECT_EQ(CP_LastGridCounts().majorLines, 21 + 21);
}

TEST_F(CPlaneGridTest, SnapSubdivisionsFillEachCellInAPaleTint)
{
    grid->GridInfinity = 0;
    grid->SizeX = grid->SizeY = 2;
    installView(topView(40.0));  // a snap step is 10 pixels
    showgrid(0);
    EXPECT_EQ(CP_LastGridCounts().majorLines, 5 + 5);
    // 4 cells each way, 3 snap lines in each.
    EXPECT_EQ(CP_LastGridCounts().subdivisionLines, 2 * 4 * 3);
    EXPECT_EQ(paleLines(), 24);
    // The tint is one part grid colour to three parts background: (100 + 600) / 4 = 175, 600 / 4 =
    // 150 and 200 / 4 = 50.
    const RGB8 pale{(100 + 3 * 200) / 4, (0 + 3 * 200) / 4, (200 + 3 * 0) / 4};
    for (const RGB8& c : drawn().colours) EXPECT_TRUE(c == grid->GridColor || c == pale);
    const auto& first = drawn().lines[1];
    EXPECT_NEAR(first[0].x, -1.75, kTol);
    EXPECT_NEAR(first[0].y, -2.0, kTol);
    EXPECT_NEAR(first[1].y, 2.0, kTol);
}

TEST_F(CPlaneGridTest, DotsModeDrawsTheSubdivisionsAsDotsInTheGridColour)
{
    grid->GridInfinity = 0;
    grid->SizeX = grid->SizeY = 2;
    grid->DisplayAsDots = 1;
    installView(topView(40.0));
    showgrid(0);
    EXPECT_EQ(CP_LastGridCounts().majorLines, 10);
    EXPECT_EQ(CP_LastGridCounts().subdivisionLines, 0);
    EXPECT_EQ(paleLines(), 0);
    // The runs go along Y only, one for each of the 3 snap lines in the 4 cells. A second set
    // along X would draw the same nodes twice.
    ASSERT_EQ(drawn().dotRuns.size(), 4u * 3u);
    for (const auto& run : drawn().dotRuns) {
        // Sixteen dots 0.25 apart reach from -2 to 1.75; the node at 2 lies on a major line
        // anyway.
        EXPECT_EQ(run.n, 16);
        expectNear(run.step, Pt3D(0, 0.25, 0));
        EXPECT_NEAR(run.start.y, -2.0, kTol);
    }
}

TEST_F(CPlaneGridTest, AGridTooFineForTheViewIsNotDrawnButItsCornersAreRecorded)
{
    grid->GridInfinity = 0;
    grid->SizeX = grid->SizeY = 3;
    struct Case {
        double scale;  // pixels per unit: the major step on screen
        long majors;
        long minors;
    } cases[] = {{6.0, 0, 0}, {7.0, 14, 0}, {20.0, 14, 0}, {24.0, 14, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " pixels");
        installView(topView(c.scale));
        // Corners no case can produce are put in first, so that those of the case before cannot
        // pass for new ones.
        grid->GridCorner1 = grid->GridCorner2 = Pt3D(99, 99, 99);
        showgrid(0);
        EXPECT_EQ(CP_LastGridCounts().majorLines, c.majors);
        EXPECT_EQ(CP_LastGridCounts().subdivisionLines, c.minors);
        expectNear(grid->GridCorner1, Pt3D(-3, -3, 0));
        expectNear(grid->GridCorner2, Pt3D(3, 3, 0));
    }
}

TEST_F(CPlaneGridTest, AnUnboundedGridCoversTheWindow)
{
    grid->SnapDX = grid->SnapDY = 1.0;
    installView(topView(10.0));  // x within ±20, y within ±15
    // The window now shows x from -14.5 to 25.5 and y from -18.5 to 11.5, which are the limits
    // checked below.
    view().centre = Pt3D(5.5, -3.5, 0);
    showgrid(0);
    const Majors m = majors();
    ASSERT_FALSE(m.xs.empty());
    EXPECT_LE(*std::min_element(m.xs.begin(), m.xs.end()), -14.5);
    EXPECT_GE(*std::max_element(m.xs.begin(), m.xs.end()), 25.5);
    EXPECT_LE(*std::min_element(m.ys.begin(), m.ys.end()), -18.5);
    EXPECT_GE(*std::max_element(m.ys.begin(), m.ys.end()), 11.5);
    // The window is 40 units wide, so about 41 lines are needed; the limit stops the grid from
    // running far past the edges.
    EXPECT_LT(m.xs.size(), 50u);
}

TEST_F(CPlaneGridTest, AnUnboundedGridCoversTheWindowWhereverThePanTookIt)
{
    grid->SnapDX = grid->SnapDY = 1.0;
    // Many window widths away from the plane's origin, on either side.
    for (const Pt3D centre : {Pt3D(1000.5, -750.25, 0), Pt3D(-123456.5, 98765.75, 0)}) {
        SCOPED_TRACE(testing::Message() << centre.x << ", " << centre.y);
        installView(topView(10.0)); // x within ±20, y within ±15 of the centre
        view().centre = centre;
        showgrid(0);
        const Majors m = majors();
        ASSERT_FALSE(m.xs.empty());
        ASSERT_FALSE(m.ys.empty());
        EXPECT_LE(*std::min_element(m.xs.begin(), m.xs.end()), centre.x - 20);
        EXPECT_GE(*std::max_element(m.xs.begin(), m.xs.end()), centre.x + 20);
        EXPECT_LE(*std::min_element(m.ys.begin(), m.ys.end()), centre.y - 15);
        EXPECT_GE(*std::max_element(m.ys.begin(), m.ys.end()), centre.y + 15);
        EXPECT_LT(m.xs.size(), 50u);
        // The lines stay on the plane's grid nodes, and lines parallel to Y
        // span the window's height.
        for (double x : m.xs) EXPECT_NEAR(x, std::round(x), 1e-6);
        for (size_t i = 0; i < drawn().lines.size(); ++i) {
            const auto& l = drawn().lines[i];
            // Only major lines parallel to Y are measured against the window's height.
            if (drawn().colours[i] != grid->GridColor || std::fabs(l[0].x - l[1].x) > 1e-9) continue;
            EXPECT_LE(std::min(l[0].y, l[1].y), centre.y - 15);
            EXPECT_GE(std::max(l[0].y, l[1].y), centre.y + 15);
        }
        // The corners recorded for the view's extents lie about the window.
        EXPECT_LE(grid->GridCorner1.x, centre.x - 20);
        EXPECT_GE(grid->GridCorner2.x, centre.x + 20);
        // Corners that reached back to the plane's origin would be over 1000 units apart at the
        // first centre; the window is 40 wide.
        EXPECT_LT(grid->GridCorner2.x - grid->GridCorner1.x, 100);
    }
}

TEST_F(CPlaneGridTest, AHugeBoundedGridDrawsOnlyWhatTheWindowShows)
{
    grid->GridInfinity = 0;
    // Drawn whole, this grid would have 131071 major lines each way, so the lines must be limited
    // to the window before they are made.
    grid->SizeX = grid->SizeY = 65535;
    grid->SnapDX = grid->SnapDY = 0.1;
    for (short dots : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "dots " << dots);
        grid->DisplayAsDots = dots;
        installView(topView(100.0));  // x within ±2, y within ±1.5; snap steps 10 pixels
        view().centre = Pt3D(0.5, 30000.0, 0);
        showgrid(0);
        const GridDrawCounts counts = CP_LastGridCounts();
        // The window shows x from -1.5 to 2.5, with nodes at -1, 0, 1 and 2, and y from 29998.5 to
        // 30001.5, with three nodes. The upper limit allows two more lines past each edge.
        EXPECT_GE(counts.majorLines, 4 + 3);
        EXPECT_LE(counts.majorLines, 8 + 7);
        EXPECT_LT(counts.subdivisionLines + counts.dots, 3000);
        // Every line parallel to Y reaches across the window, within a step of its edges.
        for (size_t i = 0; i < drawn().lines.size(); ++i) {
            const auto& l = drawn().lines[i];
            if (std::fabs(l[0].x - l[1].x) > 1e-9) continue;
            EXPECT_LE(std::min(l[0].y, l[1].y), 30000.0 - 1.5);
            EXPECT_GE(std::max(l[0].y, l[1].y), 30000.0 + 1.5);
            // A line may overshoot the window by one major step, but not run on to the end of the
            // grid.
            EXPECT_LE(std::max(l[0].y, l[1].y), 30000.0 + 2.5);
        }
        for (const auto& run : drawn().dotRuns) {
            EXPECT_LE(run.start.y, 30000.0 - 1.5 + 1e-6);
            // A run of n dots has n - 1 steps, so this is the position of its last dot.
            EXPECT_GE(run.start.y + run.step.y * (run.n - 1), 30000.0 + 1.5 - 1e-6);
        }
        // The corners describe the whole grid, not the part that was drawn.
        expectNear(grid->GridCorner1, Pt3D(-65535, -65535, 0));
    }
}

TEST_F(CPlaneGridTest, InAPerspectiveViewTheGridIsDrawnWholeWithinABound)
{
    TestView v = topView(40.0);
    v.perspective = true;
    v.eyeDistance = 100.0;
    grid->GridInfinity = 0;
    grid->SizeX = grid->SizeY = 20;
    installView(v);
    showgrid(0);
    // A size of 20 gives 41 lines each way, and 40 cells with 3 snap lines each in both
    // directions.
    EXPECT_EQ(CP_LastGridCounts().majorLines, 41 + 41);
    EXPECT_EQ(CP_LastGridCounts().subdivisionLines, 2 * 40 * 3);

    grid->SizeX = grid->SizeY = 65535;
    // Without clipping to the window, a grid this size has to be turned down by its line count.
    // The time limit catches a loop that walks through it first.
    const auto t0 = std::chrono::steady_clock::now();
    showgrid(0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(CP_LastGridCounts().majorLines, 0);
    expectNear(grid->GridCorner2, Pt3D(65535, 65535, 0));
}

TEST_F(CPlaneGridTest, UnusableSpacingsOrAxesDrawNothing)
{
    installView(topView(10.0));
    // The last value is positive and finite, so a test for those two alone lets it through, yet it
    // would ask for an endless number of lines.
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY), 1e-300}) {
        SCOPED_TRACE(testing::Message() << bad);
        grid->GridDX = bad;
        drawn().clear();
        showgrid(0);
        EXPECT_TRUE(drawn().lines.empty());
    }
    grid->GridDX = 1.0;
    // An unusable snap spacing costs only the subdivisions; the major lines stay.
    grid->SnapDX = 0.0;
    showgrid(0);
    EXPECT_GT(CP_LastGridCounts().majorLines, 0);
    EXPECT_EQ(CP_LastGridCounts().subdivisionLines, 0);
}

TEST_F(CPlaneGridTest, APlaneSeenEdgeOnDrawsNoGrid)
{
    // Looking along the plane's Y axis, the window turned about the line of
    // sight: the window's corners fall on one line of the plane.
    TestView v = frontView(10.0);
    // Both vectors have unit length, are square to each other (0.6 * -0.8 + 0.8 * 0.6 = 0) and
    // have no y part, so the line of sight stays along Y.
    v.right = Pt3D(0.6, 0, 0.8);
    v.up = Pt3D(-0.8, 0, 0.6);
    installView(v);
    // The current axes stay those of the model: the plane is edge-on.
    grid->GridInfinity = 1;
    showgrid(0);
    EXPECT_TRUE(drawn().lines.empty());
    // The corners one step about the grid point under the window's middle.
    EXPECT_NEAR(grid->GridCorner1.x, -4.0, kTol);
    EXPECT_NEAR(grid->GridCorner2.x, 4.0, kTol);
}

TEST_F(CPlaneGridTest, TheSymbolIsDrawnOrErasedAndFollowsTheViewWidth)
{
    // With the grid off, each line drawn belongs to the symbol.
    grid->showGrid = 0;
    installView(topView(10.0));  // 40 units wide: f = 0.5
    cp->cp_defconpln(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(2, 3, 0));
    cp->set_viewcp();

    cp->DisplayCP(0);
    cp_display(1);
    EXPECT_TRUE(drawn().lines.empty());
    // Erasing draws the outline in the background colour even though the symbol is switched off,
    // so one shown earlier can be removed.
    cp_display(0);
    ASSERT_EQ(drawn().lines.size(), 1u);
    EXPECT_EQ(drawn().colours[0], PREFS_Background());
    EXPECT_EQ(drawn().penModes.back(), 0);

    drawn().clear();
    cp->DisplayCP(1);
    cp_display(1);
    ASSERT_EQ(drawn().lines.size(), 1u);
    ASSERT_EQ(drawn().lines[0].size(), 13u);
    EXPECT_EQ(drawn().colours[0], PREFS_Foreground());
    // The X arrow's tip: 8 units along the plane's X axis, scaled by f.
    expectNear(drawn().lines[0][3], Pt3D(2, 7, 0));
    EXPECT_EQ(drawn().normals, 1);
    EXPECT_NEAR(drawn().normalLength, 2.5, kTol);

    drawn().clear();
    view().scale = 20.0;  // half the width
    cp_display(1);
    // At half the width f falls to 0.25, so the tip lies 8 * 0.25 = 2 from the origin at y 3 and
    // moves from 7 to 5.
    expectNear(drawn().lines[0][3], Pt3D(2, 5, 0));
}

TEST_F(CPlaneGridTest, TheGridIsDrawnWithTheSymbolWhenShown)
{
    grid->GridInfinity = 0;
    grid->SizeX = grid->SizeY = 1;
    installView(topView(10.0));
    cp->DisplayCP(0);
    cp_display(1);
    EXPECT_EQ(CP_LastGridCounts().majorLines, 6);
    // Six lines are the major ones at -1, 0 and 1 each way. Snap steps are 2.5 pixels here, too
    // fine to draw, and the hidden symbol adds nothing.
    EXPECT_EQ(drawn().lines.size(), 6u);
}

TEST_F(CPlaneGridTest, UpdatingInvalidatesTheSquareAboutTheOrigin)
{
    globals = new GlobalClass();
    globals->curWindowId = 4;
    installView(topView(10.0));
    cp->cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 1, 0));
    cp->set_viewcp();
    DrawUpdate();
    ASSERT_EQ(drawn().invalidated.size(), 4u);
    // The origin (1, 1) is 10 pixels right of and above the window's middle at (200, 150), and
    // window y grows downwards, giving (210, 140). The square reaches 100 pixels, or 10 units, to
    // each side, listed as left, top, right, bottom.
    EXPECT_EQ(drawn().invalidated, (std::vector<short>{210 - 100, 140 - 100, 210 + 100, 140 + 100}));
    EXPECT_EQ(drawn().invalidatedWindow, 4) << "in the current drawing window";
}

}  // namespace
