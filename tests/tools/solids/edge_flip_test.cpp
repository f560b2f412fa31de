// The direction resolution of two-value blends on shapes of the test's own
// (faces, edges and end points given) and on the block's body, and the
// feature-wide flip of a held blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "base/globals.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "blend_tools_fixture.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/solid_tool_values.h"

namespace {

using namespace blend_testing;

// A shape of edges: each edge's two faces and end points, each face's
// edges in the body's order; the calls the run makes are counted.
struct Shape : FlipTopology {
    struct Edge {
        long face1, face2;
        Pt3D start, end;
    };
    std::map<long, Edge> edges;
    std::map<long, std::vector<long>> faces;
    std::vector<long> facesAsked;
    bool facesOfEdge(long edge, long* face1, long* face2) override
    {
        const auto it = edges.find(edge);
        if (it == edges.end()) return false;
        *face1 = it->second.face1, *face2 = it->second.face2;
        return true;
    }
    void edgesOfFace(long face, std::vector<long>& out) override
    {
        facesAsked.push_back(face);
        const auto it = faces.find(face);
        if (it != faces.end()) out = it->second;
    }
    bool endPoints(long edge, Pt3D* start, Pt3D* end) override
    {
        const auto it = edges.find(edge);
        if (it == edges.end()) return false;
        *start = it->second.start, *end = it->second.end;
        return true;
    }
    // A square face 10 of four edges: 1 and 2 leave the corner (0, 0)
    // (start to start), 3 and 4 reach the corner (1, 1); each edge's other
    // face is 100 + its id.
    static Shape square()
    {
        Shape s;
        s.edges[1] = {10, 101, Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
        s.edges[2] = {10, 102, Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
        s.edges[3] = {10, 103, Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
        s.edges[4] = {10, 104, Pt3D(0, 1, 0), Pt3D(1, 1, 0)};
        s.faces[10] = {1, 3, 4, 2};
        return s;
    }
};

// Whether the oriented edges run end to start round a closed chain.
bool runsEndToStart(const std::vector<std::pair<Pt3D, Pt3D>>& oriented)
{
    for (const auto& [start, end] : oriented) {
        int next = 0;
        for (const auto& [s, e] : oriented) next += (s - end).length() < 1e-4 ? 1 : 0;
        if (next != 1) return false;
    }
    return true;
}

std::string errorsOf(const std::function<void()>& run)
{
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

TEST(EdgeFlip, ASingleEdgeIsNeverReversedAndNoFaceIsExamined)
{
    Shape s = Shape::square();
    std::map<long, bool> result;
    EXPECT_EQ(CheckEdgesForNeedFlip(s, {1}, result), 1);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_FALSE(result[1]);
    EXPECT_TRUE(s.facesAsked.empty());
}

TEST(EdgeFlip, TwoEdgesMeetingStartToStartGetExactlyOneReversed)
{
    Shape s = Shape::square();
    std::map<long, bool> result;
    CheckEdgesForNeedFlip(s, {1, 2}, result);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NE(result[1], result[2]);
}

TEST(EdgeFlip, FlippingTwiceGivesTheEdgeBack)
{
    EdgeInfo e;
    e.start = Pt3D(0, 0, 0), e.end = Pt3D(1, 0, 0);
    Flip_Edge(e);
    EXPECT_TRUE(e.flipped);
    EXPECT_EQ(e.start.x, 1);
    Flip_Edge(e);
    EXPECT_FALSE(e.flipped);
    EXPECT_EQ(e.start.x, 0);
}

TEST(EdgeFlip, AClosedEdgeNeverConflictsWithASettledOne)
{
    EdgeInfoTable edges;
    edges[1].start = edges[1].end = Pt3D(1, 0, 0); // a full circle
    edges[2].start = Pt3D(1, 0, 0), edges[2].end = Pt3D(2, 0, 0);
    EXPECT_EQ(IsConflictWithAnyFixedEdge({1, 2}, EdgeIdSet{2}, edges, 0), 0);
    // The same chain with an open first edge that runs against the settled one.
    edges[1].start = Pt3D(1, 0, 0), edges[1].end = Pt3D(0, 0, 0);
    edges[2].start = Pt3D(1, 0, 0), edges[2].end = Pt3D(2, 0, 0);
    EXPECT_EQ(IsConflictWithAnyFixedEdge({1, 2}, EdgeIdSet{2}, edges, 0), 1);
}

TEST(EdgeFlip, AFaceWithoutEdgesAndAFaceThatCouldNotBeFoundArePassedOverAndTheRunGoesOn)
{
    Shape s = Shape::square();
    s.faces.erase(101);                 // no edges
    s.edges[5] = {0, 0, Pt3D(5, 5, 0), Pt3D(6, 5, 0)}; // its faces not found
    s.edges.erase(5);
    std::map<long, bool> result;
    const std::string printed = errorsOf([&] { CheckEdgesForNeedFlip(s, {1, 2, 5}, result); });
    EXPECT_EQ(result.size(), 3u);
    EXPECT_NE(result[1], result[2]) << "the square still resolved";
    EXPECT_NE(printed.find("cad_entities/solids/soliduio:371: failed assertion `bOK'"), std::string::npos) << printed;
    EXPECT_NE(printed.find(":428: failed assertion `countEdges'"), std::string::npos) << printed;
    for (long face : s.facesAsked) EXPECT_NE(face, 0) << "face id 0 is never asked for";
}

TEST(EdgeFlip, AFaceWithTwoLoopsRunsToTheEndWithItsFailedChecksPrinted)
{
    Shape s = Shape::square();
    // A hole in the square: a second loop away from the first.
    s.edges[5] = {10, 105, Pt3D(0.4, 0.4, 0), Pt3D(0.6, 0.4, 0)};
    s.edges[6] = {10, 106, Pt3D(0.6, 0.4, 0), Pt3D(0.6, 0.6, 0)};
    s.edges[7] = {10, 107, Pt3D(0.6, 0.6, 0), Pt3D(0.4, 0.6, 0)};
    s.edges[8] = {10, 108, Pt3D(0.4, 0.6, 0), Pt3D(0.4, 0.4, 0)};
    s.faces[10] = {1, 3, 4, 2, 5, 6, 7, 8};
    std::map<long, bool> result;
    const std::string printed = errorsOf([&] { CheckEdgesForNeedFlip(s, {1, 2, 5, 6}, result); });
    EXPECT_EQ(result.size(), 4u);
    EXPECT_NE(printed.find("failed assertion"), std::string::npos) << "the jump between the loops is reported";
}

// A grid of squares sharing their edges, the edges running every which way
// and only some of them picked: the faces holding the most picked edges go
// first (the lowest id on a tie), and as each face covers edges its
// neighbours count fewer, so which edges end up reversed depends on that
// whole order. The flags are those the run has always given this grid.
TEST(EdgeFlip, AGridOfSquaresIsSettledFaceByFaceMostPickedFirst)
{
    Shape s;
    const int columns = 5, rows = 4;
    // Edge ids: horizontal (x, y) at 1 + y * columns + x, vertical at 1000 +
    // y * (columns + 1) + x; faces 1 + y * columns + x; 0 beyond the grid.
    auto face = [&](int x, int y) -> long {
        return x < 0 || y < 0 || x >= columns || y >= rows ? 0 : 1 + y * columns + x;
    };
    unsigned turn = 7;
    auto reversed = [&] { return ((turn = turn * 1103515245u + 12345u) >> 16) % 3 == 0; };
    auto add = [&](long id, long f1, long f2, Pt3D a, Pt3D b) {
        if (f1 == 0) std::swap(f1, f2);
        s.edges[id] = reversed() ? Shape::Edge{f1, f2, b, a} : Shape::Edge{f1, f2, a, b};
    };
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x < columns; ++x)
            add(1 + y * columns + x, face(x, y - 1), face(x, y), Pt3D(x, y, 0), Pt3D(x + 1, y, 0));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x <= columns; ++x)
            add(1000 + y * (columns + 1) + x, face(x - 1, y), face(x, y), Pt3D(x, y, 0), Pt3D(x, y + 1, 0));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            s.faces[face(x, y)] = {1 + y * columns + x, 1000 + y * (columns + 1) + x + 1,
                                   1 + (y + 1) * columns + x, 1000 + y * (columns + 1) + x};
    std::set<long> picked;
    for (const auto& [id, e] : s.edges)
        if ((id * 7) % 5 != 0) picked.insert(id);
    std::map<long, bool> result;
    CheckEdgesForNeedFlip(s, picked, result);
    ASSERT_EQ(result.size(), picked.size());
    std::string flipped;
    for (const auto& [id, flip] : result)
        if (flip) flipped += std::to_string(id) + " ";
    EXPECT_EQ(flipped, "11 13 21 1001 1004 1006 1008 1009 1011 1013 1017 1019 ");
}

class EdgeFlipOnBlock : public BlendToolsTest {};

TEST_F(EdgeFlipOnBlock, EveryEdgeOfTheBlockPickedRunsTheFirstFaceEndToStartAndItsEdgesKeepThatDirection)
{
    const std::vector<long> all = idsOf(block, 2);
    ASSERT_EQ(all.size(), 12u);
    std::map<long, bool> result;
    CheckEdgesForNeedFlip(block, std::set<long>(all.begin(), all.end()), result);
    ASSERT_EQ(result.size(), 12u);
    // The first face processed: every face holds four picked edges, so the
    // lowest face id.
    const std::vector<long> faces = idsOf(block, 1);
    const long first = *std::min_element(faces.begin(), faces.end());
    qozList ids(sizeof(long), 8);
    GEI_EdgesFromFaceId(block, first, &ids);
    std::vector<std::pair<Pt3D, Pt3D>> oriented;
    std::set<long> own;
    for (long i = 0; i < ids.Count(); ++i) {
        const long id = *static_cast<const long*>(ids.Data(i));
        own.insert(id);
        Pt3D a, b;
        GEI_EdgeProperties(block, id, nullptr, &a, &b, nullptr, nullptr, nullptr, nullptr);
        oriented.push_back(result[id] ? std::make_pair(b, a) : std::make_pair(a, b));
    }
    EXPECT_TRUE(runsEndToStart(oriented));
    // The face alone gives its edges the same directions: the faces
    // processed later keep them.
    std::map<long, bool> alone;
    CheckEdgesForNeedFlip(block, own, alone);
    for (long id : own) EXPECT_EQ(alone[id], result[id]) << id;
}

TEST_F(EdgeFlipOnBlock, TheEdgesOfAPickedFaceAreTheSelectedEdges)
{
    const long top = faceOn(block, 2, 10);
    pick(block, PICK_KIND_FACE, top);
    std::set<long> edges;
    GetSelectedEdges(block, edges, 0);
    EXPECT_EQ(edges.size(), 4u);
    GetSelectedEdges(block, edges, 1);
    EXPECT_TRUE(edges.empty()) << "faces add nothing with edges only";
}

class FeatureFlip : public BlendToolsTest {
protected:
    SolidClass* heldFillet()
    {
        SOLIDTOOLS_Values().gFilletRadius1 = 1;
        pick(block, PICK_KIND_EDGE, edgeAt(block, Pt3D(5, 0, 10)));
        EXPECT_EQ(MakeEdgeFillet(0), 1);
        return features().empty() ? nullptr : features()[0];
    }
    static void release() { globals->keyState[GlobalClass::optionKeyState] = -1; }
};

TEST_F(FeatureFlip, TheReleasedOptionKeyTogglesTheFlipAsOneUndoStepThatMarksTheDocumentChanged)
{
    SolidClass* f = heldFillet();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QBAR_ModifyEnt(1), f);
    const struct {
        double from, to;
    } cases[] = {{0, 1}, {1, 0}, {0.00005, 1}};
    for (const auto& c : cases) {
        f->data.values[6] = c.from;
        const long commands = undoList.UndoCount();
        globals->docChanged = 0;
        release();
        EXPECT_EQ(BlendFlipOptionCallback(0), 1) << c.from;
        EXPECT_EQ(f->data.values[6], c.to) << c.from;
        EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one undo step";
        EXPECT_EQ(globals->docChanged, 1);
    }
}

TEST_F(FeatureFlip, TheOptionKeyWithAnotherKeyOrHeldDownDoesNothing)
{
    SolidClass* f = heldFillet();
    ASSERT_NE(f, nullptr);
    const long commands = undoList.UndoCount();
    release();
    EXPECT_EQ(BlendFlipOptionCallback('a'), 0);
    globals->keyState[GlobalClass::optionKeyState] = 120; // held since tick 120
    EXPECT_EQ(BlendFlipOptionCallback(0), 0);
    EXPECT_EQ(f->data.values[6], 0);
    EXPECT_EQ(undoList.UndoCount(), commands);
}

} // namespace
