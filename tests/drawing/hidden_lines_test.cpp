// The hidden lines of drawing views and windows: precise curves classed and
// styled by the view's switches, the input bodies (meshes as one shell),
// the abort, and the interactive segments drawn or gathered into lines.
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "base/globals.h"
#include "base/prefs.h"
#include "drawing/hidden_lines.h"
#include "drawing_fixture.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/hidden_lines.h"

using drawing_testing::ModelDrawingTest;

namespace {

class HiddenLinesTest : public ModelDrawingTest {
protected:
    void SetUp() override
    {
        ModelDrawingTest::SetUp();
        eye.MakeView(Pt3D(105, 105, 105), Pt3D(5, 5, 5), Pt3D(0, 0, 1));
        eye.data.hiddenLineFlag = 1;
    }
    void TearDown() override
    {
        clearCurves();
        for (EntData* s : solids)
            delete s;
        ModelDrawingTest::TearDown();
    }
    // A solid entity of the body, in the entity list given to the computation.
    SolidClass* solid(BODY* body)
    {
        auto* s = new SolidClass();
        GEI_AssignBody(s, body, 0);
        solids.push_back(s);
        entities.Add(s);
        return s;
    }
    std::vector<CurveClass*> curvesOf() const
    {
        std::vector<CurveClass*> out;
        for (long i = 0; i < curves.Count(); i++)
            out.push_back(dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i))));
        return out;
    }
    // The model edges with curves of the line pattern (hidden or not).
    std::set<long> edgesWith(bool hidden) const
    {
        std::set<long> ids;
        for (CurveClass* c : curvesOf())
            if ((c->m_flags.pen.GetLineStyle() == LFM_Hidden_ID) == hidden)
                ids.insert(c->EdgeId());
        return ids;
    }
    short precise(std::array<unsigned char, 5> options, double dash = 0)
    {
        return GEI_PHLHidden(&eye, 0, dash, 0, &entities, &curves, options.data(), 0);
    }
    void clearCurves()
    {
        for (long i = 0; i < curves.Count(); i++)
            delete static_cast<EntData*>(curves.Data(i));
        curves.Reset();
    }
    // Escape pressed while the exact job runs (one that would not end by
    // itself): 0 with the abort code, the helper killed; the abort state is
    // then cleared for what follows.
    void expectEscapeStops()
    {
        globals->kernelInterruptEnabled = 1;
        KERNEL_HiddenLineWorkerFault(2);
        KERNEL_Upcalls().keyHit = []() -> short { return 27; };
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return 1; };
        EXPECT_EQ(precise({255, 255, 0, 0, 0}), 0);
        EXPECT_EQ(globals->errorCode, 333);
        EXPECT_EQ(KERNEL_HiddenLineWorkerPid(), 0) << "the helper was killed";
        KERNEL_Upcalls().keyHit = nullptr;
        globals->errorCode = 0;
        NewOption = 0;
        clearCurves();
    }

    ViewClass eye;
    qozList entities;
    qozList curves;
    std::vector<EntData*> solids;
};

}  // namespace

TEST_F(HiddenLinesTest, ABoxGivesItsVisibleAndHiddenEdgesAsCurvesWithTheirEdgeIds)
{
    struct Case {
        const char* name;
        Pt3D eyePoint;
        size_t visible, hidden;
    } cases[] = {
        {"along an axis: the back square lies behind the front one and shows as it", {5, 5, 100}, 4, 0},
        {"isometric", {105, 105, 105}, 9, 3},
    };
    solid(test_bodies::box(10, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye.MakeView(c.eyePoint, Pt3D(5, 5, 5), Pt3D(0, 1, 0));
        eye.data.hiddenLineFlag = 1;
        ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1);
        EXPECT_EQ(edgesWith(false).size(), c.visible);
        EXPECT_EQ(edgesWith(true).size(), c.hidden);
        for (CurveClass* curve : curvesOf())
            EXPECT_GT(curve->EdgeId(), 0) << "every curve carries its model edge's id";
        clearCurves();
    }
}

// Every precise curve lies on the model edge whose id it carries (the
// hole's hidden outlines carry its face's): points along it are within
// 1e-6 of that whole edge's curve (an isometric view,
// where nothing is flattened), for the lines and circles of a drilled block.
TEST_F(HiddenLinesTest, EveryCurveLiesOnTheModelEdgeWhoseIdItCarries)
{
    SolidClass* s = solid(test_bodies::drilledBlock());
    eye.MakeView(Pt3D(140, -90, 110), Pt3D(20, 10, 10), Pt3D(0, 0, 1));
    eye.data.hiddenLineFlag = 1;
    ASSERT_EQ(precise({255, 255, 255, 0, 0}, 1.5), 1);
    ASSERT_GT(curves.Count(), 12);
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    std::set<long> circular;
    for (CurveClass* c : curvesOf()) {
        SCOPED_TRACE(c->EdgeId());
        EDGE* edge = ACISIdToEdge(body, c->EdgeId(), 0);
        if (edge == nullptr) {
            // The hole's sides, hidden, are outlines of its face and carry
            // the face's id.
            EXPECT_NE(ACISIdToFace(body, c->EdgeId(), 0), nullptr) << "the id names a model edge or face";
            EXPECT_EQ(c->m_flags.pen.GetLineStyle(), LFM_Hidden_ID) << "an outline drawn visible";
            continue;
        }
        EntData* whole = nullptr;
        ASSERT_TRUE(GEI_ConvertEdge(edge, nullptr, 4, 3, &whole));
        auto* wholeCurve = dynamic_cast<CurveClass*>(whole);
        ASSERT_NE(wholeCurve, nullptr);
        if (c->m_flags.type == ENT_CIRCLE)
            circular.insert(c->EdgeId());
        for (double t : {0.0, 0.3, 0.7, 1.0}) {
            Pt3D p, foot, tangent;
            ASSERT_TRUE(c->CalcOnePoint(1, t, &p, nullptr));
            double at = 0;
            ASSERT_TRUE(wholeCurve->ProjectPoint(0, p, &foot, &tangent, &at));
            EXPECT_LT((p - foot).length(), 1e-6) << "at " << t;
        }
        delete whole;
    }
    EXPECT_GE(circular.size(), 2u) << "both circles of the hole";
}

TEST_F(HiddenLinesTest, SwitchesOffGiveNothingAndNoBodyGivesMinusOne)
{
    solid(test_bodies::box(10, 10, 10));
    EXPECT_EQ(precise({0, 0, 0, 0, 0}), 1) << "the scene runs";
    EXPECT_EQ(curves.Count(), 0);
    qozList none;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    none.Add(&line);
    unsigned char options[5] = {255, 255, 0, 0, 0};
    EXPECT_EQ(GEI_PHLHidden(&eye, 0, 0, 0, &none, &curves, options, 0), -1);
    eye.data.hiddenLineFlag = 0;
    EXPECT_EQ(precise({255, 255, 0, 0, 0}), 0) << "the view's switch is off";
}

TEST_F(HiddenLinesTest, AHiddenHoleIsDrawnWithTheDashSizeEvenWhenHiddenEdgesAreOff)
{
    solid(test_bodies::drilledBlock());
    eye.MakeView(Pt3D(20, -100, 10), Pt3D(20, 10, 10), Pt3D(0, 0, 1));
    eye.data.hiddenLineFlag = 1;
    // Visible edges off too: the back circle lies exactly behind the front
    // one, which would show in its place.
    ASSERT_EQ(precise({0, 0, 255, 0, 0}, 2.5), 1);
    int holes = 0;
    for (CurveClass* c : curvesOf())
        if (c->m_flags.pen.GetLineStyle() == LFM_Hidden_ID) {
            holes++;
            EXPECT_FLOAT_EQ(c->m_flags.pen.GetScale(), 2.5f);
            EXPECT_EQ(c->m_flags.type, ENT_CIRCLE) << "the full circle";
        }
    EXPECT_GE(holes, 1);
}

TEST_F(HiddenLinesTest, TangentEdgesAreToldApartOnlyWhenTheirSwitchDiffersFromTheVisibleOne)
{
    InitStyleManager();
    SolidClass* s = solid(test_bodies::filletedBox());
    eye.MakeView(Pt3D(110, 90, 120), Pt3D(10, 10, 10), Pt3D(0, 0, 1));
    eye.data.hiddenLineFlag = 1;
    // The model's edges between faces that meet smoothly: the fillets' sides.
    std::set<long> tangentIds;
    std::vector<EDGE*> edges;
    api_get_edges(GEI_GetEntity(s), edges);
    for (EDGE* e : edges)
        if (EdgeIsTangentLine(e))
            tangentIds.insert(GEI_GetId(e));
    ASSERT_EQ(tangentIds.size(), 8u);
    constexpr unsigned char kStyle = 2;
    struct Case {
        const char* name;
        std::array<unsigned char, 5> options;
        bool tangentCurves;  // curves on the tangent edges at all
        bool ownStyle;       // and those carry the tangent entry's style
    } cases[] = {
        {"tangent entry equal to the visible one: ordinary visible edges", {kStyle, 0, 0, kStyle, 0}, true, true},
        {"automatic both: the source's pen, no class of their own", {255, 0, 0, 255, 0}, true, false},
        {"tangent entry of its own: tangent edges of their own class", {255, 0, 0, kStyle, 0}, true, true},
        {"tangent entry off: no tangent edges", {255, 0, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(precise(c.options), 1);
        int onTangent = 0;
        for (CurveClass* curve : curvesOf()) {
            const bool tangent = tangentIds.count(curve->EdgeId()) != 0;
            onTangent += tangent ? 1 : 0;
            if (tangent) {
                EXPECT_EQ(curve->m_flags.pen.GetPenStyle() == kStyle, c.ownStyle) << "edge " << curve->EdgeId();
            } else {
                EXPECT_EQ(curve->m_flags.pen.GetPenStyle() == kStyle, c.options[0] == kStyle)
                    << "edge " << curve->EdgeId();
            }
        }
        EXPECT_EQ(onTangent > 0, c.tangentCurves);
        clearCurves();
    }
    EXPECT_EQ(BlendedEdge(nullptr), 1);
    CleanUpStyleManager();
}

TEST_F(HiddenLinesTest, ACylinderSeenFromTheSideHasTwoOutlineCurvesByTheOutlineEntry)
{
    InitStyleManager();
    solid(test_bodies::cylinder());
    eye.MakeView(Pt3D(100, 0, 10), Pt3D(0, 0, 10), Pt3D(0, 0, 1));
    eye.data.hiddenLineFlag = 1;
    struct Case {
        const char* name;
        unsigned char entry;
        size_t outlines;
    } cases[] = {{"outlines off", 0, 0}, {"automatic", 255, 2}, {"a pen style", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(precise({255, 0, 0, 0, c.entry}), 1);
        // Seen along x the outlines are the lines at y = +-5 up the side.
        size_t outlines = 0;
        for (CurveClass* curve : curvesOf()) {
            if (curve->m_flags.type != ENT_LINE)
                continue;
            const Pt3D a = curve->GetPts(0), b = curve->GetPts(1);
            if (std::fabs(std::fabs(a.y) - 5) > 1e-6 || std::fabs(a.y - b.y) > 1e-6 || std::fabs(a.x) > 1e-6)
                continue;
            outlines++;
            EXPECT_NEAR(std::fabs(b.z - a.z), 20, 1e-6) << "the whole height";
            if (c.entry != 255) {
                EXPECT_EQ(curve->m_flags.pen.GetPenStyle(), c.entry);
            }
        }
        EXPECT_EQ(outlines, c.outlines);
        clearCurves();
    }
    CleanUpStyleManager();
}

// The helper failing its job leaves the polygonal curves: straight pieces
// of the same edges, with their ids; the next job is exact again.
TEST_F(HiddenLinesTest, AHelperThatCrashesOrHangsLeavesThePolygonalCurves)
{
    solid(test_bodies::box(10, 10, 10));
    ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1);
    const long exactCount = curves.Count();
    clearCurves();
    struct Case {
        const char* name;
        int fault;
    } cases[] = {{"crash", 1}, {"hang", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KERNEL_ClearHiddenLineCache();
        KERNEL_HiddenLineWorkerTimeout(1.0);
        KERNEL_HiddenLineWorkerFault(c.fault);
        const long starts = KERNEL_HiddenLineCacheStats().workerStarts;
        ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1) << "the polygonal result stands";
        KERNEL_HiddenLineWorkerTimeout(300);
        EXPECT_EQ(edgesWith(false).size(), 9u);
        EXPECT_EQ(edgesWith(true).size(), 3u);
        for (CurveClass* curve : curvesOf()) {
            EXPECT_EQ(curve->m_flags.type, ENT_LINE);
            EXPECT_GT(curve->EdgeId(), 0);
        }
        clearCurves();
        KERNEL_ClearHiddenLineCache();
        ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1);
        EXPECT_EQ(curves.Count(), exactCount) << "the next job runs, exact";
        EXPECT_GT(KERNEL_HiddenLineCacheStats().workerStarts, starts) << "on a helper started anew";
        clearCurves();
    }
}

TEST_F(HiddenLinesTest, AHiddenCurveOfAFrontViewLiesInThePlaneThroughTheOrigin)
{
    struct Case {
        const char* name;
        Pt3D eyePoint;
        bool flat;
        int helperFault;  // 1: the helper crashes, the polygonal curves stand
    } cases[] = {{"front view", {5, 5, 100}, true, 0},
                 {"isometric view", {105, 105, 105}, false, 0},
                 {"front view, polygonal", {5, 5, 100}, true, 1},
                 {"isometric view, polygonal", {105, 105, 105}, false, 1}};
    solid(test_bodies::box(10, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye.MakeView(c.eyePoint, Pt3D(5, 5, 5), Pt3D(0, 1, 0));
        eye.data.hiddenLineFlag = 1;
        KERNEL_ClearHiddenLineCache();
        KERNEL_HiddenLineWorkerFault(c.helperFault);
        // Hidden edges only: from the front they lie behind visible ones,
        // which would show in their place.
        ASSERT_EQ(precise({0, 255, 0, 0, 0}), 1);
        for (CurveClass* curve : curvesOf())
            EXPECT_GT(curve->EdgeId(), 0) << "flattened or not, a curve keeps its edge's id";
        bool anyHidden = false;
        for (CurveClass* curve : curvesOf()) {
            if (curve->m_flags.pen.GetLineStyle() != LFM_Hidden_ID)
                continue;
            anyHidden = true;
            for (long i = 0; c.flat && i < curve->GetNumDefPts(); i++)
                EXPECT_NEAR(curve->GetPts(i).z, 0.0, 1e-9);
        }
        EXPECT_TRUE(anyHidden);
        if (!c.flat) {
            // The hidden corner edges keep the depth of the model: z 0 is
            // the back corner's, the others reach to 10.
            bool depthKept = false;
            for (CurveClass* curve : curvesOf())
                for (long i = 0; i < curve->GetNumDefPts(); i++)
                    depthKept = depthKept || std::fabs(curve->GetPts(i).z - 10) < 1e-9;
            EXPECT_TRUE(depthKept);
        }
        clearCurves();
    }
}

TEST_F(HiddenLinesTest, EscapeDuringTheExactJobGivesZeroAndTheNextJobRuns)
{
    solid(test_bodies::box(10, 10, 10));
    expectEscapeStops();
    EXPECT_EQ(precise({255, 255, 0, 0, 0}), 1);
    EXPECT_EQ(edgesWith(false).size(), 9u);
}

TEST_F(HiddenLinesTest, TheSameModelAndViewTwiceComesFromTheCacheWithoutTheHelper)
{
    solid(test_bodies::box(10, 10, 10));
    ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1);
    long starts = KERNEL_HiddenLineCacheStats().workerStarts;
    long hits = KERNEL_HiddenLineCacheStats().hits;
    KERNEL_HiddenLineWorkerFault(1);  // the helper would crash, were it asked
    ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1);
    KERNEL_HiddenLineWorkerFault(0);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().workerStarts, starts);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().hits, hits + 1);
    EXPECT_EQ(curves.Count(), 24);
}

TEST_F(HiddenLinesTest, AMeshQuadrilateralWithCollinearCornersGivesOneTriangle)
{
    MeshTriangles shell;
    float p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {1, 1, 0}, s[3] = {2, 2, 0};
    EXPECT_EQ(AddMeshBody(&eye, p, q, r, shell), 1);
    EXPECT_EQ(AddMeshBody(&eye, r, s, p, shell), 0) << "R, S and P on one line";
    EXPECT_EQ(shell.corners.size(), 3u);
    // A 2 x 2 grid of quadrilaterals: 8 triangles over 9 corners, the 16
    // edges each made once.
    std::vector<Pt3D> corners;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            corners.emplace_back(i, j, 0);
    std::vector<int> triangles;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
            int a = j * 3 + i, b = a + 1, c = a + 4, d = a + 3;
            triangles.insert(triangles.end(), {a, b, c, c, d, a});
        }
    BODY* grid = GEI_MeshShell(corners, triangles);
    ASSERT_NE(grid, nullptr);
    std::vector<EDGE*> edges;
    api_get_edges(grid, edges);
    EXPECT_EQ(edges.size(), 16u);
    std::vector<FACE*> faces;
    api_get_faces(grid, faces);
    EXPECT_EQ(faces.size(), 8u);
    api_del_entity(grid);
}

// Overlaps: a hidden curve lying on another hidden curve of the list leaves
// the list (one of a pair stays); a hidden curve elsewhere and a visible one
// on the same space stay.
TEST_F(HiddenLinesTest, OverlappingHiddenCurvesLeaveTheListOnceEach)
{
    auto hidden = [](Pt3D a, Pt3D b) {
        auto* line = new LineClass(a, b);
        line->m_flags.pen.SetLineStyle(static_cast<unsigned char>(LFM_Hidden_ID));
        return line;
    };
    LineClass* pair1 = hidden(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* pair2 = hidden(Pt3D(10, 0, 0), Pt3D(0, 0, 0));  // the other way round
    LineClass* apart = hidden(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    auto* visible = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    for (LineClass* l : {pair1, pair2, apart, visible})
        curves.Add(l);
    GEI_RemoveOverLaps(&curves);
    std::set<EntData*> left;
    for (long i = 0; i < curves.Count(); i++)
        left.insert(static_cast<EntData*>(curves.Data(i)));
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(left.count(pair1) + left.count(pair2), 1u) << "one of the pair";
    EXPECT_EQ(left.count(apart), 1u);
    EXPECT_EQ(left.count(visible), 1u);
    for (LineClass* l : {pair1, pair2})
        if (left.count(l) == 0)
            delete l;
}

namespace {

// A mesh entity of a 10-unit cube from the origin, its faces six
// quadrilaterals, and a seventh facet naming a vertex it does not have.
MeshClass* cubeMesh()
{
    std::vector<DPt3D> v;
    for (int k = 0; k < 8; k++)
        v.emplace_back(10.0f * float(k & 1), 10.0f * float((k >> 1) & 1), 10.0f * float((k >> 2) & 1));
    const int quads[7][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3},
                             {0, 1, 99, -1}};
    std::vector<FacetStruct> facets(7);
    for (int f = 0; f < 7; f++)
        for (int k = 0; k < 4; k++) {
            facets[size_t(f)].vIndex[k] = quads[f][k];
            facets[size_t(f)].nIndex[k] = 0;
        }
    const DPt3D normal(0, 0, 1);
    return new MeshClass(facets.data(), 7, v.data(), 8, &normal, 1);
}

}  // namespace

// A mesh enters as one shell of its triangles, each facet edge once: the
// cube shows its twelve edges and the diagonal that splits each
// quadrilateral (from its first corner to its third), none twice; the facet
// with a vertex beyond the mesh's is left out. An Escape stops it like a
// solid's.
TEST_F(HiddenLinesTest, AMeshShowsItsEdgesAsOneShellAndStopsAtAnEscape)
{
    MeshClass* mesh = cubeMesh();
    solids.push_back(mesh);
    entities.Add(mesh);
    ASSERT_EQ(precise({255, 255, 0, 0, 0}), 1);
    double visible = 0, hidden = 0;
    for (CurveClass* c : curvesOf()) {
        ASSERT_EQ(c->m_flags.type, ENT_LINE);
        const double length = (c->GetPts(1) - c->GetPts(0)).length();
        (c->m_flags.pen.GetLineStyle() == LFM_Hidden_ID ? hidden : visible) += length;
    }
    const double diagonals = 3 * 10 * std::sqrt(2.0);
    EXPECT_NEAR(visible, 90 + diagonals, 1e-6) << "nine edges and the diagonals of the three front faces";
    // The back corner's three edges lie exactly behind three diagonals of
    // the front faces, and its three diagonals behind three front edges.
    EXPECT_NEAR(hidden, 0, 1e-6) << "the back corner shows as the front lines it lies behind";
    clearCurves();
    KERNEL_ClearHiddenLineCache();
    expectEscapeStops();
}

// ---- Interactive hidden lines

namespace {

struct Drawn {
    std::vector<RGB8> colours;
    int lines = 0;
};
Drawn g_drawn;

}  // namespace

class InteractiveHiddenLines : public HiddenLinesTest {
protected:
    void SetUp() override
    {
        HiddenLinesTest::SetUp();
        g_drawn = Drawn{};
        ENT_Hooks().setRGBColor = [](const RGB8& c) { g_drawn.colours.push_back(c); };
    }
    std::vector<EDGE*> edgesOf(SolidClass* s)
    {
        std::vector<EDGE*> edges;
        api_get_edges(GEI_GetEntity(s), edges);
        return edges;
    }
};

TEST_F(InteractiveHiddenLines, SegmentsOfOneEdgeJoinOneLineAndAReappearingEdgeJoinsItsLine)
{
    SolidClass* s = solid(test_bodies::cylinder());
    std::vector<EDGE*> edges = edgesOf(s);
    EDGE* circle = nullptr;
    EDGE* straight = nullptr;
    for (EDGE* e : edges)
        (GEI_EdgeCurveType(e) == 2 ? circle : straight) = e;
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(straight, nullptr);
    // Shown from the last to the first: the circle's three segments, the
    // seam's one, then the circle's once more.
    std::vector<IHLSegment> segments = {
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0), circle, true},   {Pt3D(5, 0, 0), Pt3D(5, 0, 20), straight, true},
        {Pt3D(1, 0, 0), Pt3D(2, 0, 0), circle, true},   {Pt3D(2, 0, 0), Pt3D(3, 0, 0), circle, true},
        {Pt3D(3, 0, 0), Pt3D(4, 0, 0), circle, true},
    };
    ASSERT_EQ(DisplayIHL(&segments, 7, &curves, &eye, nullptr), 1);
    ASSERT_EQ(curves.Count(), 2);
    std::map<long, LineClass*> byId;
    for (long i = 0; i < curves.Count(); i++) {
        auto* line = static_cast<LineClass*>(static_cast<EntData*>(curves.Data(i)));
        byId[line->EdgeId()] = line;
    }
    LineClass* arc = byId[GEI_GetId(circle)];
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->m_flags.subType, 2);
    EXPECT_EQ(arc->GetNumDefPts(), 8) << "two points a segment";
    EXPECT_EQ(arc->m_flags.scratchMark, 1) << "a circular edge";
    EXPECT_EQ(byId[GEI_GetId(straight)]->m_flags.scratchMark, 0);
}

TEST_F(InteractiveHiddenLines, AnEdgeOfThreeThousandSegmentsIsOneLineOfSixThousandPoints)
{
    SolidClass* s = solid(test_bodies::box(10, 10, 10));
    EDGE* edge = edgesOf(s)[0];
    std::vector<IHLSegment> segments;
    for (int i = 0; i < 3000; i++)
        segments.push_back({Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0), edge, true});
    ASSERT_EQ(DisplayIHL(&segments, 7, &curves, &eye, nullptr), 1);
    ASSERT_EQ(curves.Count(), 1);
    EXPECT_EQ(static_cast<EntData*>(curves.Data(0))->GetNumDefPts(), 6000);
}

TEST_F(InteractiveHiddenLines, ModeSevenDropsHiddenSegmentsAndModeEightFadesThem)
{
    SolidClass* s = solid(test_bodies::box(10, 10, 10));
    RGB8 black{0, 0, 0};
    s->m_flags.pen.SetRGB(black);
    ENTITY_LIST bodies;
    ASSERT_EQ(AddEntities(&entities, bodies), 1);
    EDGE* edge = edgesOf(s)[0];
    std::vector<IHLSegment> hidden = {{Pt3D(0, 0, 0), Pt3D(1, 0, 0), edge, false}};
    ASSERT_EQ(DisplayIHL(&hidden, 7, &curves, &eye, nullptr), 1);
    EXPECT_EQ(curves.Count(), 0) << "no line";
    ASSERT_EQ(DisplayIHL(&hidden, 7, nullptr, &eye, nullptr), 1);
    EXPECT_TRUE(g_drawn.colours.empty()) << "nothing drawn";
    ASSERT_EQ(DisplayIHL(&hidden, 8, nullptr, &eye, nullptr), 1);
    ASSERT_EQ(g_drawn.colours.size(), 1u);
    EXPECT_EQ(g_drawn.colours[0].red, 204);
    EXPECT_EQ(g_drawn.colours[0].green, 204);
    EXPECT_EQ(g_drawn.colours[0].blue, 204);
}

TEST_F(InteractiveHiddenLines, ASelectionIsHighlightedWithoutChangingTheBodysStoredColours)
{
    SolidClass* whole = solid(test_bodies::box(10, 10, 10));
    SolidClass* oneFace = solid(test_bodies::box(5, 5, 5));
    RGB8 blue{0, 0, 255};
    whole->m_flags.pen.SetRGB(blue);
    oneFace->m_flags.pen.SetRGB(blue);
    whole->m_flags.selected = 1;
    oneFace->m_flags.selected = 1;
    std::vector<FACE*> faces;
    api_get_faces(GEI_GetEntity(oneFace), faces);
    long faceId = GEI_GetId(faces[0]);
    oneFace->SetSelectPIds(1, &faceId, 6);
    // The edge curves of the face's solid, with their face ids.
    std::vector<EDGE*> faceEdges;
    api_get_edges(faces[0], faceEdges);
    for (EDGE* e : faceEdges) {
        auto* c = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        c->SetEdgeId(GEI_GetId(e));
        c->Ids().firstFaceId = faceId;
        oneFace->data.edgeCurves.Append(c);
    }
    RGB8 storedBefore{1, 2, 3};
    bool hadColour = GEI_GetAcisColor(faceEdges[0], false, &storedBefore);
    ENTITY_LIST bodies;
    ASSERT_EQ(AddEntities(&entities, bodies), 1);
    std::vector<IHLSegment> segments;
    for (SolidClass* s : {whole, oneFace})
        for (EDGE* e : edgesOf(s))
            segments.push_back({Pt3D(0, 0, 0), Pt3D(1, 0, 0), e, true});
    ASSERT_EQ(DisplayIHL(&segments, 7, nullptr, &eye, nullptr), 1);
    const RGB8 h = prefs != nullptr && prefs->selectGroup != nullptr ? prefs->selectGroup->SelectColor
                                                                      : RGB8{255, 0, 0};
    std::set<EDGE*> onFace(faceEdges.begin(), faceEdges.end());
    size_t k = 0;
    for (size_t n = segments.size(); n-- > 0; k++) {
        const RGB8 c = g_drawn.colours[k];
        bool highlighted = c == h;
        EDGE* e = static_cast<EDGE*>(segments[n].model);
        bool expected = e->Owner() == GEI_GetEntity(whole) || onFace.count(e) != 0;
        EXPECT_EQ(highlighted, expected);
    }
    RGB8 storedAfter{1, 2, 3};
    EXPECT_EQ(GEI_GetAcisColor(faceEdges[0], false, &storedAfter), hadColour) << "the saved document is unchanged";
    oneFace->m_flags.selected = 0;
    whole->m_flags.selected = 0;
}

TEST_F(InteractiveHiddenLines, NoSolidOrSurfaceGivesZeroWithoutCallingTheKernel)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    qozList only;
    only.Add(&line);
    long entries = KERNEL_HiddenLineCacheStats().entries;
    EXPECT_EQ(GEI_FHLHidden(&eye, 7, 0.1, 0, &only, &curves, nullptr), 0);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().entries, entries);
}

TEST_F(InteractiveHiddenLines, TheComputationGathersTheVisibleEdgesOfABoxIntoLines)
{
    solid(test_bodies::box(10, 10, 10));
    ASSERT_EQ(GEI_FHLHidden(&eye, 7, 0.1, 0, &entities, &curves, nullptr), 1);
    std::set<long> ids;
    for (long i = 0; i < curves.Count(); i++)
        ids.insert(static_cast<LineClass*>(static_cast<EntData*>(curves.Data(i)))->EdgeId());
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(static_cast<size_t>(curves.Count()), ids.size()) << "one line an edge";
    // A repaint of the same model and view takes the cached segments.
    const long hits = KERNEL_HiddenLineCacheStats().hits;
    qozList again;
    ASSERT_EQ(GEI_FHLHidden(&eye, 7, 0.1, 0, &entities, &again, nullptr), 1);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().hits, hits + 1);
    EXPECT_EQ(again.Count(), curves.Count());
    for (long i = 0; i < again.Count(); i++)
        delete static_cast<EntData*>(again.Data(i));
    // A deleted entity between two computations: the pen look-up starts afresh.
    delete solids.back();
    solids.pop_back();
    entities.Reset();
    clearCurves();
    solid(test_bodies::box(10, 10, 10));
    EXPECT_EQ(GEI_FHLHidden(&eye, 7, 0.1, 0, &entities, &curves, nullptr), 1);
}

TEST_F(HiddenLinesTest, TheTwoStepFormGivesThePolygonalCurvesAtOnceAndTheExactOnesLater)
{
    solid(test_bodies::box(10, 10, 10));
    unsigned char options[5] = {255, 255, 0, 0, 0};
    qozList quick;
    PHLJob* job = PHL_Begin(&eye, 0, 0, &entities, options, &quick);
    ASSERT_NE(job, nullptr);
    EXPECT_GT(quick.Count(), 0) << "the polygonal curves at once";
    std::set<long> quickIds;
    for (long i = 0; i < quick.Count(); i++) {
        auto* line = dynamic_cast<LineClass*>(static_cast<EntData*>(quick.Data(i)));
        ASSERT_NE(line, nullptr);
        quickIds.insert(line->EdgeId());
        delete line;
    }
    EXPECT_EQ(quickIds.size(), 12u) << "nine visible and three hidden edges";
    ASSERT_EQ(PHL_Finish(job, &curves), 1);
    EXPECT_EQ(edgesWith(false).size(), 9u);
    EXPECT_EQ(edgesWith(true).size(), 3u);
    PHL_Free(job);
}
