// The free-form surface's pick test: faces by a box around their edges,
// edges by a click, and control points of a plain surface.
#include <algorithm>
#include <vector>

#include "display/view.h"
#include "input/snap_engine.h"
#include "surface_test_support.h"

namespace {

// The default view maps model x and y to view x and y unchanged.
class SurfacePickTest : public SurfaceTest {
protected:
    // Points the global curview at the fixture's own 1000 by 1000 view and gives info room for 16
    // part ids. The ids start at -1, so a slot no pick wrote does not pass for a zero id.
    void SetUp() override
    {
        SurfaceTest::SetUp();
        m_saved = curview;
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
        info.partIds = ids;
        info.partCapacity = 16;
        std::fill(std::begin(ids), std::end(ids), -1);
    }
    // Puts curview back while m_view still exists. The view is a member and dies with the fixture,
    // so a global left on it would dangle in the next test.
    void TearDown() override
    {
        curview = m_saved;
        SurfaceTest::TearDown();
    }

    // Copies the surface's own selection list as (id, kind) pairs. That list is separate from the
    // ids a pick reports through info, and the tests compare both.
    std::vector<std::pair<long, short>> selectedParts(ASurfClass& s)
    {
        std::vector<std::pair<long, short>> parts;
        for (long i = 0; i < s.SelectPIdCount(); ++i) parts.emplace_back(s.SelectPIds()[i].id, s.SelectPIds()[i].kind);
        return parts;
    }

    ViewClass m_view;
    ViewClass* m_saved = nullptr;
    long ids[16];
    SelectInfoStruct info;
    SelectStruct request;
};

}  // namespace

TEST_F(SurfacePickTest, ABoxAroundTheEdgesOfOneFacePicksThatFaceOnly)
{
    auto s = twoFaceSurface();
    ASSERT_EQ(faceCount(*s), 2);
    s->CheckDisplayStatus();
    // Two squares have eight sides, and the side they share counts once, which leaves seven edges.
    ASSERT_EQ(s->EdgeCurves()->Count(), 7);
    qozList faces(static_cast<long>(sizeof(long)), 10);
    GEI_GetEntityIds(s.get(), 1, &faces);
    const struct {
        const char* what;
        // Left, bottom, right, top. The left square's box reaches x = 1.05, just past the shared
        // side at x = 1, so it holds all four edges of that square but cuts the right one.
        double box[4];
        long face;  // index of the face picked, -1 none
    } cases[] = {
        {"around the left square", {-0.1, -0.1, 1.05, 1.1}, 0},
        {"around the right square", {0.95, -0.1, 2.1, 1.1}, 1},
        {"around part of the left square", {-0.1, -0.1, 0.5, 1.1}, -1},
    };
    for (const auto& c : cases) {
        SelectInfoStruct rec;
        long recIds[16];
        std::fill(std::begin(recIds), std::end(recIds), -1);
        rec.partIds = recIds;
        rec.partCapacity = 16;
        rec.clickPick = 0;
        // Empties the selection the previous case left, since the check at the end of the loop
        // expects exactly one selected part.
        s->SetSelectPIds(0, nullptr, 0);
        double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
        const short hit = s->EntSelect(request, box, &rec);
        if (c.face < 0) {
            EXPECT_EQ(hit, 0) << c.what;
            continue;
        }
        ASSERT_EQ(hit, 1) << c.what;
        EXPECT_EQ(rec.kind, PICK_KIND_FACE) << c.what;
        ASSERT_EQ(rec.partCount, 1) << c.what;
        // The table gives a position in the body's face list, while picks report ids, so the
        // position is turned into the id here.
        const long want = *static_cast<long*>(faces.Data(c.face));
        EXPECT_EQ(rec.partIds[0], want) << c.what;
        EXPECT_EQ(selectedParts(*s), (std::vector<std::pair<long, short>>{{want, PICK_KIND_FACE}})) << c.what;
    }
}

TEST_F(SurfacePickTest, AClickOnAnEdgePicksThatEdgeAndSelectsIt)
{
    auto s = twoFaceSurface();
    s->CheckDisplayStatus();
    request.pickParts = PICK_PART_EDGES;
    info.clickPick = 1;
    // The box is centred on (1.5, 0), halfway along the edge from (1, 0) to (2, 0), and stays 0.45
    // clear of the shared side.
    double box[4] = {1.45, -0.05, 1.55, 0.05};  // on the bottom edge of the right square
    ASSERT_GE(s->EntSelect(request, box, &info), 1);
    EXPECT_EQ(info.kind, PICK_KIND_EDGE);
    ASSERT_GE(info.partCount, 1);
    const long edge = info.partIds[0];
    qozList edges(static_cast<long>(sizeof(long)), 10);
    GEI_GetEntityIds(s.get(), 2, &edges);
    // The whole edge list is searched, so the test does not depend on where the kernel puts this
    // edge in it.
    bool known = false;
    for (long i = 0; i < edges.Count(); ++i) known = known || *static_cast<long*>(edges.Data(i)) == edge;
    EXPECT_TRUE(known) << "the part id is an edge id of the body";
    EXPECT_EQ(selectedParts(*s), (std::vector<std::pair<long, short>>{{edge, PICK_KIND_EDGE}}));
}

TEST_F(SurfacePickTest, AClickAwayFromEverythingPicksNothing)
{
    auto s = twoFaceSurface();
    s->CheckDisplayStatus();
    request.pickParts = PICK_PART_EDGES;
    info.clickPick = 1;
    // The sheet ends at (2, 1), so this box lies at least three units away from its edges.
    double box[4] = {5, 5, 5.1, 5.1};
    EXPECT_EQ(s->EntSelect(request, box, &info), 0);
    EXPECT_EQ(s->SelectPIdCount(), 0);
}

TEST_F(SurfacePickTest, AShownControlPointOfAPlainSurfaceIsPicked)
{
    auto s = bicubicSurface(0.0);
    s->CalcControlPoints();
    s->m_flags.displayFlags = DISPLAY_ShowPoints;
    ENT_Hooks().pickDefPoints = [](const SelectStruct&) { return true; };
    info.clickPick = 1;
    double box[4] = {0.95, 1.95, 1.05, 2.05};  // the point (1, 2)
    ASSERT_GE(s->EntSelect(request, box, &info), 1);
    EXPECT_EQ(info.kind, PICK_KIND_DEF_POINTS);
    // Points are numbered row by row in a net of four by four. The point at x = 1, y = 2 is in row
    // 1, column 2, so its id is 1 * 4 + 2 = 6.
    EXPECT_EQ(info.partIds[0], 1 * 4 + 2);
}

TEST_F(SurfacePickTest, TheSelectionsBoxTestHandsAFacePickToTheSurface)
{
    auto s = twoFaceSurface();
    s->CheckDisplayStatus();
    s->CalcExtents(17);
    request.pickParts = PICK_PART_FACES;
    // The same box as the right square's case above, but here the pick enters through
    // ENTSEL_CheckObjExtents instead of a direct call of EntSelect.
    double box[4] = {0.95, -0.1, 2.1, 1.1};
    ASSERT_EQ(ENTSEL_CheckObjExtents(request, s.get(), box, &info), 1);
    EXPECT_EQ(info.kind, PICK_KIND_FACE);
    EXPECT_EQ(info.partCount, 1);
}
