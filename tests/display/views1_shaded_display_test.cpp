// The shaded display without a context: the shaded-mode rule, the wire
// depth outside and inside a 3-D pass, the shading colours, the row
// extents of the software renderer and the clipped, depth-sorted triangle
// list of vector output.
#include <gtest/gtest.h>

#include <cmath>

#include "support/scoped_prefs.h"
#include "base/globals.h"
#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "display/software_renderer.h"
#include "display/sorted_facets.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"

namespace {

// Half the absolute cross product of the two edges that leave corner 0, using x and y only, so
// neither depth nor winding matters. Corners (0,0), (10,0), (0,10) give |10 * 10 - 0 * 0| / 2 =
// 50.
double area2D(const TriFacet& t)
{
    const double (*v)[2] = t.vertices;
    return std::fabs((v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) - (v[2][0] - v[0][0]) * (v[1][1] - v[0][1])) / 2;
}

// Reports a fixed colour through the Color() override, so a test decides exactly which colour the
// display code reads.
class Views1Entity : public EntData {
public:
    explicit Views1Entity(RGB8 c) : m_colour(c) { m_flags.SetType(ENT_SOLID); }
    RGB8 Color() const override { return m_colour; }

private:
    RGB8 m_colour;
};

class Views1SortedFacetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals = new GlobalClass;
        view.data.viewMin = Pt3D(0, 0, -100);
        view.data.viewMax = Pt3D(100, 100, 100);
        // With this direction a facet's depth comes out as its z: the tests below put corners at z
        // = 5 and expect depth 5. A larger depth is nearer the eye.
        view.data.viewNorm = Pt3D(0, 0, -1);
        curview = &view;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(RND_StartSortedFacets(1));
    }
    void TearDown() override
    {
        RND_FreeSortedFacets();
        // The hooks outlive a test. Resetting them keeps the lambdas of the solid and mesh test
        // from serving their faces to whichever test runs next.
        RND_FacetHooks() = FacetDrawHooks{};
        // The view is a member of the fixture and dies with it, so the global pointer must not
        // keep its address.
        curview = nullptr;
        delete globals;
        globals = nullptr;
    }
    // The sum equals the covered area only while the pieces do not overlap, which is why the tests
    // can compare it with the area of the 100 by 100 box.
    static double totalArea()
    {
        double a = 0;
        const SortedFacetList& l = RND_SortedFacets();
        for (long i = 0; i < l.count; ++i) a += area2D(l.facets[i]);
        return a;
    }
    // The bounds are inclusive and have no tolerance, so a clipped corner must land exactly on 0
    // or 100. An empty list passes, so callers also check the count or the area.
    static bool allInside()
    {
        const SortedFacetList& l = RND_SortedFacets();
        for (long i = 0; i < l.count; ++i)
            for (const auto& v : l.facets[i].vertices)
                if (v[0] < 0 || v[0] > 100 || v[1] < 0 || v[1] > 100) return false;
        return true;
    }
    ViewClass view;
    RGB8 grey{100, 100, 100};
};

} // namespace

TEST(Views1ShadedModes, OnlyTheLitModesAndThePhotorenderPresetsAreShaded)
{
    // The rows sit on both sides of each limit: 1 and 2, 6 and 7, 20 and 21, 26 and 27.
    const struct {
        unsigned char mode;
        bool shaded;
    } cases[] = {{1, false}, {2, true}, {6, true}, {7, false}, {8, false}, {9, false},
                 {20, false}, {21, true}, {26, true}, {27, false}, {33, false}};
    // The cast makes a failure print the mode as a number; an unsigned char would print as a
    // character.
    for (const auto& c : cases) EXPECT_EQ(RND_ModeIsShaded(c.mode), c.shaded) << int(c.mode);
}

TEST(Views1WireDepth, NothingOutsideAPassAndNothingInTheUnshadedModes)
{
    globals = new GlobalClass;
    globals->in3DDraw = 0;
    // The two return values tell the cases apart: 0 while in3DDraw is 0, and 1 for the listed
    // modes once it is set.
    EXPECT_EQ(RND_SetWireDepth(0, 3, nullptr, true), 0);
    globals->in3DDraw = 1;
    for (short mode : {1, 7, 8, 12}) EXPECT_EQ(RND_SetWireDepth(0, mode, nullptr, true), 1) << mode;
    delete globals;
    globals = nullptr;
}

TEST(Views1ShadingColour, SelectedColoursHalveAndBlackAndWhiteBecomeGreys)
{
    globals = new GlobalClass;
    // Held by pointer so that it can be released before globals is deleted. A plain local would be
    // destroyed only at the end of the function, after globals is gone.
    auto colours = std::make_unique<testing_support::ScopedColours>(RGB8{10, 20, 30});
    // Halving comes before the test for black: a selected {1, 1, 1} becomes 1 / 2 = 0 in each
    // channel and then turns into grey 120. The selected {200, 100, 50} stays clear of that and
    // gives {100, 50, 25}.
    const struct {
        RGB8 colour;
        bool selected;
        short mode;
        RGB8 expected;
    } cases[] = {
        {{200, 100, 50}, false, 3, {200, 100, 50}},
        {{200, 100, 50}, true, 3, {100, 50, 25}},
        {{1, 1, 1}, true, 3, {120, 120, 120}},    // halves to black
        {{0, 0, 0}, false, 5, {120, 120, 120}},
        {{255, 255, 255}, false, 2, {150, 150, 150}},
        {{200, 100, 50}, false, 7, {10, 20, 30}}, // hidden: the background
    };
    for (const auto& c : cases) {
        Views1Entity e(c.colour);
        e.m_flags.selected = c.selected ? 1 : 0;
        RGB8 got;
        ASSERT_TRUE(RND_ShadingColour(c.mode, &e, &got));
        EXPECT_EQ(got, c.expected) << int(c.colour.red) << " mode " << c.mode;
    }
    Views1Entity e(RGB8{1, 2, 3});
    RGB8 got;
    EXPECT_FALSE(RND_ShadingColour(9, &e, &got)) << "the analysis pass sets no colour";
    colours.reset();
    delete globals;
    globals = nullptr;
}

TEST(Views1RowExtents, CornersOnTheRowAndOnePixelSpans)
{
    double a = 0, b = 0;
    // All three corners on the row: from the first corner to the second.
    GetLRExtents(5, 5, 5, 5, 10, 20, 30, &a, &b);
    // The arguments are the rows of the three corners, the row asked for, the three columns and
    // the two results.
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    // Through corner 1: edges 1-2 and 2-0.
    GetLRExtents(0, 5, 10, 5, 0, 50, 100, &a, &b);
    // Corner 1 is at column 50, and edge 2-0 is halfway between 100 and 0 on row 5, so both ends
    // meet at 50.
    EXPECT_EQ(a, 50);
    EXPECT_EQ(b, 50);
    // Halfway down a triangle with its apex on top: both long edges.
    GetLRExtents(0, 10, 10, 5, 50, 0, 100, &a, &b);
    // The edges run from column 50 to 0 and from 50 to 100, which gives 25 and 75 at the halfway
    // row. Taking min and max leaves open which result holds the left end.
    EXPECT_EQ(std::min(a, b), 25);
    EXPECT_EQ(std::max(a, b), 75);
    // A one-pixel span takes the right-hand value.
    Pt3D out;
    // Start and end are both 7, so there is no width to divide by when interpolating.
    CalcNormal(7, 7, 7, Pt3D(1, 0, 0), Pt3D(0, 1, 0), out);
    EXPECT_EQ(out, Pt3D(0, 1, 0));
    // The fraction is (5 - 0) / (10 - 0) = 0.5. The result is the plain blend and is not scaled to
    // unit length.
    CalcNormal(0, 10, 5, Pt3D(0, 0, 0), Pt3D(10, 20, 30), out);
    EXPECT_EQ(out, Pt3D(5, 10, 15));
}

TEST_F(Views1SortedFacetsTest, ATriangleCrossingTheViewWithEveryCornerOutsideKeepsItsClippedPiece)
{
    // Corners far left, far right and far above; the box lies inside it.
    Pt3D corners[3] = {Pt3D(-1000, -10, 0), Pt3D(1000, -10, 0), Pt3D(50, 5000, 0)};
    // Dropping a triangle because all its corners are outside would lose this one, although it
    // covers the box.
    AddFacet3(corners, nullptr, &grey, 0);
    EXPECT_GT(RND_SortedFacets().count, 0);
    EXPECT_TRUE(allInside());
    EXPECT_NEAR(totalArea(), 100.0 * 100.0, 1e-6) << "the whole box is covered";
}

TEST_F(Views1SortedFacetsTest, ALargeTriangleIsSplitToShortSidesAndLosesOnlyWhatLiesOutside)
{
    // One corner inside, two outside: its long side x + y = 200 passes the
    // box's far corner, so the clipped triangle covers the whole box.
    Pt3D corners[3] = {Pt3D(0, 0, 5), Pt3D(200, 0, 5), Pt3D(0, 200, 5)};
    AddFacet3(corners, nullptr, &grey, 1);
    const SortedFacetList& l = RND_SortedFacets();
    // This is only a floor. A triangle with sides of at most 5 has an area of at most about 10.83,
    // so covering 10000 takes at least 924 pieces.
    ASSERT_GT(l.count, 4);
    EXPECT_TRUE(allInside());
    EXPECT_NEAR(totalArea(), 100.0 * 100.0, 1e-6);
    for (long i = 0; i < l.count; ++i) {
        const TriFacet& t = l.facets[i];
        // The last argument of AddFacet3 must reach every piece, not just the first.
        EXPECT_EQ(t.edges, 1);
        EXPECT_NEAR(t.depth, 5, 1e-9);
        for (int k = 0; k < 3; ++k) {
            // The next corner, wrapping round, so that the sides 0-1, 1-2 and 2-0 are all
            // measured.
            const int m = (k + 1) % 3;
            EXPECT_LE(std::hypot(t.vertices[m][0] - t.vertices[k][0], t.vertices[m][1] - t.vertices[k][1]), 5 + 1e-9);
        }
    }
}

TEST_F(Views1SortedFacetsTest, DegenerateAndOutsideTrianglesAreDropped)
{
    // The corners lie on the line x = y, so the area is |10 * 20 - 20 * 10| / 2 = 0.
    Pt3D flat[3] = {Pt3D(10, 10, 0), Pt3D(20, 20, 0), Pt3D(30, 30, 0)};
    AddFacet3(flat, nullptr, &grey, 0);
    Pt3D away[3] = {Pt3D(200, 200, 0), Pt3D(300, 200, 0), Pt3D(200, 300, 0)};
    AddFacet3(away, nullptr, &grey, 0);
    EXPECT_EQ(RND_SortedFacets().count, 0);
}

TEST_F(Views1SortedFacetsTest, TheSortPutsTheFarthestFirstAndKeepsASingleEntry)
{
    // The longest side is the diagonal, about 4.24, which is below the limit of 5. The triangle is
    // therefore not split, and each call adds exactly one entry.
    Pt3D one[3] = {Pt3D(10, 10, 3), Pt3D(13, 10, 3), Pt3D(10, 13, 3)};
    AddFacet3(one, nullptr, &grey, 0);
    SortTriFacet();
    ASSERT_EQ(RND_SortedFacets().count, 1);
    EXPECT_EQ(RND_SortedFacets().facets[0].depth, 3);
    // These join the entry that is already sorted, so the second sort has to order all five: -4,
    // 0.5, 3, 7, 12.
    for (double z : {7.0, -4.0, 12.0, 0.5}) {
        Pt3D t[3] = {Pt3D(10, 10, z), Pt3D(13, 10, z), Pt3D(10, 13, z)};
        AddFacet3(t, nullptr, &grey, 0);
    }
    SortTriFacet();
    const SortedFacetList& l = RND_SortedFacets();
    ASSERT_EQ(l.count, 5);
    for (long i = 1; i < l.count; ++i) EXPECT_LE(l.facets[i - 1].depth, l.facets[i].depth);
    EXPECT_EQ(l.facets[0].depth, -4);
}

namespace {

// The hook lambdas capture nothing, so the faces and the kind they return live at namespace scope,
// where the test can change the kind between calls.
FaceListClass gViews1Faces;
short gViews1Kind = kFacetSolid;

} // namespace

TEST_F(Views1SortedFacetsTest, ASolidFacetFacingAwayIsLeftOutAndAWhiteEntityFillsGrey128)
{
    // Two triangles: one with normals towards the eye, one away.
    gViews1Faces.DeleteAll();
    gViews1Faces.Init(1, 0, 0, 0);
    for (const Pt3D& p : {Pt3D(10, 10, 0), Pt3D(13, 10, 0), Pt3D(10, 13, 0)}) gViews1Faces.AddVertex(1, p.x, p.y, p.z);
    const DPt3D towards(0, 0, 1), away(0, 0, -1);
    gViews1Faces.AddNormal(1, &towards);
    gViews1Faces.AddNormal(1, &away);
    // The -1 in the fourth vertex and normal places makes this a triangle. The next facet has the
    // same corners and differs only in using normal 1, so the normals alone decide which one is
    // culled.
    gViews1Faces.AddFacet(1, 0, 1, 2, -1, 0, 0, 0, -1);
    gViews1Faces.AddFacet(1, 0, 1, 2, -1, 1, 1, 1, -1);
    RND_FacetHooks().kind = [](EntData*) { return gViews1Kind; };
    RND_FacetHooks().faceList = [](EntData*) { return &gViews1Faces; };
    Views1Entity white(RGB8{255, 255, 255});
    TriFacet* list = nullptr;
    long count = 0;
    gViews1Kind = kFacetSolid;
    ASSERT_EQ(RENDER_SortFacets(&white, 4, &list, &count), 1);
    ASSERT_EQ(count, 1);
    // White becomes 128 in this list, not the 150 that RND_ShadingColour gives.
    EXPECT_EQ(list[0].colour, (RGB8{128, 128, 128}));
    // A mesh is never culled.
    gViews1Kind = kFacetMesh;
    ASSERT_EQ(RENDER_SortFacets(&white, 4, &list, &count), 1);
    // Two and not three: the count starts afresh and does not add to the previous call's.
    EXPECT_EQ(count, 2);
}
