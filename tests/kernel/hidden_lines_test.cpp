// The hidden-line scenes of the kernel bridge: exact and polygonal stretches
// on their model edges, outlines with their faces, hole edges, the helper
// process's jobs (cache, cancel, crash, hang) and our own polygonal test.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "kernel/hidden_line_scene.h"
#include "kernel/hidden_lines.h"
#include "kernel_test_support.h"

namespace {

using HiddenLines = KernelTest;

// A block 40 x 20 x 20 drilled through along y by a hole of radius 5.
BODY* drilledBlock()
{
    TopoDS_Shape block = BRepPrimAPI_MakeBox(40, 20, 20).Shape();
    TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, -5, 10), gp_Dir(0, 1, 0)), 5, 30).Shape();
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(block, drill).Shape());
}

// A plate with a grid of n x n holes.
BODY* drilledPlate(int n)
{
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(10.0 * n, 10.0 * n, 4).Shape();
    BRep_Builder builder;
    TopoDS_Compound drills;
    builder.MakeCompound(drills);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            builder.Add(drills,
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5 + 10.0 * i, 5 + 10.0 * j, -1), gp_Dir(0, 0, 1)), 2, 6)
                            .Shape());
    return KERNEL_MakeBody(BRepAlgoAPI_Cut(plate, drills).Shape());
}

HiddenLineView viewFrom(Pt3D eye, Pt3D target)
{
    HiddenLineView v;
    v.eye = eye;
    v.target = target;
    return v;
}

// The distinct model edges of a body's stretches of one visibility.
std::set<EDGE*> edgesSeen(const HiddenLineBody& body, short visibility, bool outlines = false)
{
    std::set<EDGE*> edges;
    for (const HiddenLineStretch& s : body.stretches)
        if (s.visibility == visibility && s.outline == outlines && s.edge != nullptr)
            edges.insert(s.edge);
    return edges;
}

// The length of a body's stretches of one visibility: along the edge curves
// for an exact result, as chords for a polygonal one (its stretches are the
// meshes' segments).
double lengthOf(const HiddenLineBody& body, short visibility, bool exact = false)
{
    double total = 0;
    for (const HiddenLineStretch& s : body.stretches) {
        if (s.visibility != visibility || s.outline)
            continue;
        if (exact) {
            BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(s.edge)));
            total += GCPnts_AbscissaPoint::Length(c, s.startParam, s.endParam);
        } else {
            total += (s.end - s.start).length();
        }
    }
    return total;
}

// Every stretch of a model edge lies on it: its points are the edge curve's
// at its parameters (model space), and the curve passes through them.
void expectOnTheirEdges(const HiddenLineResult& r)
{
    for (const HiddenLineBody& b : r.bodies)
        for (const HiddenLineStretch& s : b.stretches) {
            ASSERT_NE(s.edge, nullptr);
            BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(s.edge)));
            gp_Pnt a = c.Value(s.startParam), e = c.Value(s.endParam);
            EXPECT_LT(a.Distance(gp_Pnt(s.start.x, s.start.y, s.start.z)), 1e-6);
            EXPECT_LT(e.Distance(gp_Pnt(s.end.x, s.end.y, s.end.z)), 1e-6);
            if (s.outline) {
                EXPECT_NE(s.face, nullptr) << "an outline keeps its face";
            }
        }
}

}  // namespace

TEST_F(HiddenLines, TheExactSceneClassesTheEdgesOfABoxAsTheEyeSeesThem)
{
    struct Case {
        const char* name;
        Pt3D eye;
        size_t visible, hidden;
    } cases[] = {
        {"along the z axis: the front square over the back one", {5, 5, 100}, 4, 4},
        {"isometric", {105, 105, 105}, 9, 3},
    };
    std::unique_ptr<BODY> box(makeBoxBody(10, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiddenLineResult r;
        ASSERT_EQ(GEI_HiddenLines({box.get()}, viewFrom(c.eye, {5, 5, 5}), {}, &r), 1);
        ASSERT_EQ(r.bodies.size(), 1u);
        EXPECT_EQ(edgesSeen(r.bodies[0], 0).size(), c.visible);
        EXPECT_EQ(edgesSeen(r.bodies[0], 3).size(), c.hidden);
        expectOnTheirEdges(r);
    }
    HiddenLineResult none;
    EXPECT_EQ(GEI_HiddenLines({}, viewFrom({0, 0, 10}, {0, 0, 0}), {}, &none), 0);
}

TEST_F(HiddenLines, ACylinderSeenFromTheSideShowsTwoOutlinesOnItsFace)
{
    std::unique_ptr<BODY> cylinder(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(5, 20).Shape()));
    HiddenLineResult r;
    ASSERT_EQ(GEI_HiddenLines({cylinder.get()}, viewFrom({100, 0, 10}, {0, 0, 10}), {}, &r), 1);
    std::set<EDGE*> outlines = edgesSeen(r.bodies[0], 0, true);
    EXPECT_EQ(outlines.size(), 2u);
    for (const HiddenLineStretch& s : r.bodies[0].stretches)
        if (s.outline) {
            EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(s.face))).GetType(), GeomAbs_Cylinder);
        }
    expectOnTheirEdges(r);
}

TEST_F(HiddenLines, TheFullCircleOfADrilledHoleIsAHoleEdgeAndHalfATurnIsNot)
{
    std::unique_ptr<BODY> block(drilledBlock());
    // From the front (along -y) the far circle of the hole is hidden.
    HiddenLineResult r;
    ASSERT_EQ(GEI_HiddenLines({block.get()}, viewFrom({20, -100, 10}, {20, 10, 10}), {}, &r), 1);
    int holeHidden = 0;
    for (const HiddenLineStretch& s : r.bodies[0].stretches)
        if (s.visibility == 3 && s.hole && !s.outline)
            holeHidden++;
    EXPECT_GE(holeHidden, 1);
    expectOnTheirEdges(r);
    // A half-turn arc is no hole edge.
    TopoDS_Shape half = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 10, M_PI).Shape();
    std::unique_ptr<BODY> halfBody(KERNEL_MakeBody(half));
    std::vector<EDGE*> edges;
    api_get_edges(halfBody.get(), edges);
    int circular = 0;
    for (EDGE* e : edges)
        if (GEI_EdgeCurveType(e) == 2) {
            circular++;
            EXPECT_EQ(GEI_IsHoleFace(e, nullptr), 0);
        }
    EXPECT_GT(circular, 0);
}

TEST_F(HiddenLines, EveryStretchOfAManyFacedPartMapsAndCoversItsEdgeOnce)
{
    // 22 x 22 holes: 490 faces.
    std::unique_ptr<BODY> plate(drilledPlate(22));
    const HiddenLineView view = viewFrom({210, 190, 100}, {110, 110, 2});
    std::vector<FACE*> faces;
    api_get_faces(plate.get(), faces);
    ASSERT_GE(faces.size(), 490u);
    HiddenLineResult r;
    ASSERT_EQ(GEI_HiddenLines({plate.get()}, view, {}, &r), 1);
    expectOnTheirEdges(r);
    std::map<EDGE*, std::vector<std::pair<double, double>>> intervals;
    for (const HiddenLineStretch& s : r.bodies[0].stretches)
        if (!s.outline)
            intervals[s.edge].emplace_back(s.startParam, s.endParam);
    std::vector<EDGE*> edges;
    api_get_edges(plate.get(), edges);
    int covered = 0;
    for (EDGE* e : edges) {
        auto found = intervals.find(e);
        if (found == intervals.end())
            continue;  // an edge seen end on, or a seam
        auto& list = found->second;
        std::sort(list.begin(), list.end());
        BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(e)));
        double at = c.FirstParameter();
        for (auto& [s, t] : list) {
            EXPECT_NEAR(s, at, 1e-7) << "no gap and no overlap";
            at = t;
        }
        EXPECT_NEAR(at, c.LastParameter(), 1e-7);
        covered++;
    }
    EXPECT_GT(covered, 900);
    // The split points are where our own ray test puts them too: the
    // visible and hidden lengths agree within the meshes' deflection.
    HiddenLineResult poly;
    KERNEL_ForcePolyHiddenLineFailure(true);
    ASSERT_EQ(GEI_PolyHiddenLines({plate.get()}, view, {}, &poly), 1);
    KERNEL_ForcePolyHiddenLineFailure(false);
    for (short visibility : {0, 3})
        EXPECT_NEAR(lengthOf(r.bodies[0], visibility, true), lengthOf(poly.bodies[0], visibility),
                    0.01 * lengthOf(poly.bodies[0], visibility));
}

// Three boxes one behind the other along the view: each hides the next,
// and the hiding goes shape by shape, then pair by pair, with progress after
// each of the nine steps.
TEST_F(HiddenLines, BodiesHideEachOtherWithProgressAfterEachPair)
{
    std::vector<TopoDS_Shape> shapes;
    for (double x : {0.0, 20.0, 40.0})
        shapes.push_back(BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 10, 10, 10).Shape());
    std::vector<double> hiding;
    kernel::HlrIndexResult result;
    kernel::hlrExact(shapes, viewFrom({-100, 5, 5}, {25, 5, 5}), {}, result, [&](int phase, double done) {
        if (phase == 2)
            hiding.push_back(done);
    });
    ASSERT_EQ(hiding.size(), 10u) << "the start and nine steps";
    EXPECT_TRUE(std::is_sorted(hiding.begin(), hiding.end()));
    EXPECT_DOUBLE_EQ(hiding.back(), 1.0);
    // Seen along x, only the first box shows; the others lie wholly behind it.
    std::map<int, double> visibleLength;
    for (const kernel::HlrIndexStretch& st : result.stretches)
        if (st.visibility == 0)
            visibleLength[st.body] += gp_Pnt(st.points[0], st.points[1], st.points[2])
                                          .Distance(gp_Pnt(st.points[3], st.points[4], st.points[5]));
    EXPECT_NEAR(visibleLength[0], 40, 1e-6) << "the front square";
    EXPECT_NEAR(visibleLength[1], 0, 1e-6);
    EXPECT_NEAR(visibleLength[2], 0, 1e-6);
}

TEST_F(HiddenLines, ASecondJobOfTheSameModelAndViewComesFromTheCache)
{
    KERNEL_ClearHiddenLineCache();
    std::unique_ptr<BODY> box(makeBoxBody(10, 10, 10));
    HiddenLineView view = viewFrom({105, 105, 105}, {5, 5, 5});
    HiddenLineJob* job = GEI_HiddenLineJobStart({box.get()}, view, {});
    ASSERT_EQ(GEI_HiddenLineJobWait(job), 1);
    HiddenLineResult first;
    ASSERT_EQ(GEI_HiddenLineJobResult(job, &first), 1);
    GEI_HiddenLineJobFree(job);
    EXPECT_EQ(edgesSeen(first.bodies[0], 0).size(), 9u);
    EXPECT_EQ(edgesSeen(first.bodies[0], 3).size(), 3u);
    expectOnTheirEdges(first);

    long starts = KERNEL_HiddenLineCacheStats().workerStarts;
    long pid = KERNEL_HiddenLineWorkerPid();
    KERNEL_HiddenLineWorkerFault(1);  // would crash the helper, were it asked
    job = GEI_HiddenLineJobStart({box.get()}, view, {});
    EXPECT_EQ(GEI_HiddenLineJobPoll(job, nullptr), 1) << "answered at once";
    GEI_HiddenLineJobFree(job);
    KERNEL_HiddenLineWorkerFault(0);
    EXPECT_EQ(KERNEL_HiddenLineWorkerPid(), pid);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().workerStarts, starts);

    // The body moved: computed anew.
    std::unique_ptr<BODY> moved(makeBoxBody(10, 10, 11));
    job = GEI_HiddenLineJobStart({moved.get()}, view, {});
    EXPECT_EQ(GEI_HiddenLineJobWait(job), 1);
    GEI_HiddenLineJobFree(job);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().entries, 2);
}

// The helper keeps the bodies it was sent: another view of the same body
// goes to it as the body's hash alone, with the same answer as computed
// here; a helper started anew (after a crash; the first one too, so that
// nothing of other tests is kept) is sent the stream again, and so is a
// body that changed.
TEST_F(HiddenLines, TheHelperKeepsTheBodiesItWasSentForTheNextViews)
{
    std::unique_ptr<BODY> block(drilledBlock());
    auto hiddenLength = [&](BODY* body, const HiddenLineView& view, long expectStreams) {
        const long before = KERNEL_HiddenLineCacheStats().streamsSent;
        HiddenLineJob* job = GEI_HiddenLineJobStart({body}, view, {});
        EXPECT_EQ(GEI_HiddenLineJobWait(job), 1);
        HiddenLineResult r;
        EXPECT_EQ(GEI_HiddenLineJobResult(job, &r), 1);
        GEI_HiddenLineJobFree(job);
        EXPECT_EQ(KERNEL_HiddenLineCacheStats().streamsSent - before, expectStreams);
        HiddenLineResult here;
        EXPECT_EQ(GEI_HiddenLines({body}, view, {}, &here), 1);
        return std::make_pair(r.bodies.empty() ? -1.0 : lengthOf(r.bodies[0], 3, true),
                              lengthOf(here.bodies[0], 3, true));
    };
    struct Case {
        const char* name;
        Pt3D eye;
        int fault;  // 1: the helper crashes on a job first
        long streams;
    } cases[] = {
        {"the first view, on a helper started anew", {20, -100, 10}, 1, 1},
        {"another view: the hash alone", {140, -90, 110}, 0, 0},
        {"a third view", {20, 10, 150}, 0, 0},
        {"after a crash: the stream again", {-90, -80, 60}, 1, 1},
        {"and then the hash alone", {100, 100, 100}, 0, 0},
    };
    KERNEL_ClearHiddenLineCache();
    KERNEL_HiddenLineWorkerTimeout(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault != 0) {
            KERNEL_HiddenLineWorkerFault(c.fault);
            HiddenLineJob* crashing = GEI_HiddenLineJobStart({block.get()}, viewFrom({1, 2, 3}, {20, 10, 10}), {});
            EXPECT_EQ(GEI_HiddenLineJobWait(crashing), 0);
            GEI_HiddenLineJobFree(crashing);
        }
        auto [sent, computed] = hiddenLength(block.get(), viewFrom(c.eye, {20, 10, 10}), c.streams);
        EXPECT_NEAR(sent, computed, 1e-9) << "the helper's answer is that of the body";
    }
    // A changed body is another stream.
    std::unique_ptr<BODY> other(makeBoxBody(10, 10, 12));
    hiddenLength(other.get(), viewFrom({100, 100, 100}, {5, 5, 6}), 1);
    KERNEL_HiddenLineWorkerTimeout(300);
}

// What the helper keeps: at most so many bodies, the least recently used
// leaving first; a job naming a body it does not keep cannot be read and
// changes nothing.
TEST_F(HiddenLines, TheKeptBodiesTableDropsTheLeastRecentlyUsedAndRefusesAMissingOne)
{
    kernel::HlrKeptShapes kept;
    const size_t n = kernel::HlrKeptShapes::kKeptShapes;
    for (uint64_t h = 1; h <= n; h++)
        kept.Keep(h, TopoDS_Shape(), 10);
    EXPECT_NE(kept.Find(1), nullptr) << "now the most recent";
    kept.Keep(n + 1, TopoDS_Shape(), 10);
    EXPECT_EQ(kept.Count(), n);
    EXPECT_NE(kept.Peek(1), nullptr);
    EXPECT_EQ(kept.Peek(2), nullptr) << "the least recently used left";
    kept.Keep(n + 2, TopoDS_Shape(), kernel::HlrKeptShapes::kKeptBytes);
    EXPECT_EQ(kept.Count(), 1u) << "a stream of the whole budget leaves only itself";

    TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    kernel::HlrJobShape known{7, false, false, kernel::hlrWriteShape(box)};
    kernel::HlrJobShape missing{8, true, false, {}};
    kernel::HlrKeptShapes table;
    HiddenLineView view = viewFrom({5, 5, 5}, {0, 0, 0});
    HiddenLineOptions options;
    std::vector<TopoDS_Shape> shapes;
    EXPECT_FALSE(kernel::hlrReadJob(kernel::hlrWriteJob(view, options, {known, missing}), view, options, shapes, table));
    EXPECT_EQ(table.Count(), 0u) << "nothing kept from a job that cannot be read";
    kernel::HlrJobShape again{7, true, false, {}};
    ASSERT_TRUE(kernel::hlrReadJob(kernel::hlrWriteJob(view, options, {known, again}), view, options, shapes, table));
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(shapes[1].IsSame(shapes[0])) << "named again within the job";
    ASSERT_TRUE(kernel::hlrReadJob(kernel::hlrWriteJob(view, options, {again}), view, options, shapes, table));
    EXPECT_TRUE(shapes[0].IsSame(*table.Peek(7)));
}

TEST_F(HiddenLines, AHelperThatCrashesOrHangsFailsItsJobAndTheNextJobRuns)
{
    struct Case {
        const char* name;
        int fault;
    } cases[] = {{"crash", 1}, {"hang", 2}};
    std::unique_ptr<BODY> box(makeBoxBody(10, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KERNEL_ClearHiddenLineCache();
        KERNEL_HiddenLineWorkerTimeout(1.0);
        KERNEL_HiddenLineWorkerFault(c.fault);
        HiddenLineJob* job = GEI_HiddenLineJobStart({box.get()}, viewFrom({50, 60, 70}, {5, 5, 5}), {});
        EXPECT_EQ(GEI_HiddenLineJobWait(job), 0);
        HiddenLineResult none;
        EXPECT_EQ(GEI_HiddenLineJobResult(job, &none), 0);
        GEI_HiddenLineJobFree(job);
        EXPECT_EQ(KERNEL_HiddenLineWorkerPid(), 0) << "the helper is gone";
        job = GEI_HiddenLineJobStart({box.get()}, viewFrom({50, 60, 70}, {5, 5, 5}), {});
        EXPECT_EQ(GEI_HiddenLineJobWait(job), 1);
        GEI_HiddenLineJobFree(job);
        KERNEL_HiddenLineWorkerTimeout(300);
    }
}

TEST_F(HiddenLines, CancellingAJobKillsTheHelperAndTheNextJobStartsItAgain)
{
    KERNEL_ClearHiddenLineCache();
    std::unique_ptr<BODY> box(makeBoxBody(10, 10, 10));
    KERNEL_HiddenLineWorkerFault(2);  // the job would never end
    HiddenLineJob* job = GEI_HiddenLineJobStart({box.get()}, viewFrom({50, 60, 70}, {5, 5, 5}), {});
    long pid = KERNEL_HiddenLineWorkerPid();
    ASSERT_NE(pid, 0);
    EXPECT_EQ(GEI_HiddenLineJobPoll(job, nullptr), 0);
    GEI_HiddenLineJobCancel(job);
    EXPECT_EQ(GEI_HiddenLineJobPoll(job, nullptr), -1);
    GEI_HiddenLineJobFree(job);
    EXPECT_EQ(KERNEL_HiddenLineWorkerPid(), 0);
    job = GEI_HiddenLineJobStart({box.get()}, viewFrom({50, 60, 70}, {5, 5, 5}), {});
    EXPECT_NE(KERNEL_HiddenLineWorkerPid(), pid);
    EXPECT_EQ(GEI_HiddenLineJobWait(job), 1);
    GEI_HiddenLineJobFree(job);
}

// Jobs started together share the one helper: each gets its own view's
// answer whichever is polled first, and stopping the job in the helper's
// hands (a hang here) leaves the jobs after it to a new helper.
TEST_F(HiddenLines, JobsStartedTogetherEachGetTheirOwnAnswer)
{
    std::unique_ptr<BODY> block(drilledBlock());
    const std::vector<HiddenLineView> views = {viewFrom({20, -100, 10}, {20, 10, 10}),
                                               viewFrom({140, -90, 110}, {20, 10, 10}),
                                               viewFrom({20, 10, 150}, {20, 10, 10})};
    // What each view shows, computed here: the hidden lengths tell them apart.
    std::vector<double> hidden;
    for (const HiddenLineView& v : views) {
        HiddenLineResult r;
        ASSERT_EQ(GEI_HiddenLines({block.get()}, v, {}, &r), 1);
        hidden.push_back(lengthOf(r.bodies[0], 3, true));
    }
    ASSERT_GT(std::abs(hidden[0] - hidden[1]), 1);
    ASSERT_GT(std::abs(hidden[1] - hidden[2]), 1);
    ASSERT_GT(std::abs(hidden[0] - hidden[2]), 1);
    struct Case {
        const char* name;
        bool firstHangs;  // the first job never ends and is cancelled
    } cases[] = {{"polled last first", false}, {"the first cancelled in the helper's hands", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KERNEL_ClearHiddenLineCache();
        KERNEL_HiddenLineWorkerTimeout(20);
        std::vector<HiddenLineJob*> jobs;
        for (size_t i = 0; i < views.size(); i++) {
            if (i == 0 && c.firstHangs)
                KERNEL_HiddenLineWorkerFault(2);
            jobs.push_back(GEI_HiddenLineJobStart({block.get()}, views[i], {}));
        }
        size_t from = 0;
        if (c.firstHangs) {
            EXPECT_EQ(GEI_HiddenLineJobPoll(jobs[0], nullptr), 0);
            GEI_HiddenLineJobCancel(jobs[0]);
            EXPECT_EQ(GEI_HiddenLineJobPoll(jobs[0], nullptr), -1);
            from = 1;
        } else {
            // Time for the helper to answer them all before anyone reads.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        for (size_t i = views.size(); i-- > from;) {
            ASSERT_EQ(GEI_HiddenLineJobWait(jobs[i]), 1) << "job " << i;
            HiddenLineResult r;
            ASSERT_EQ(GEI_HiddenLineJobResult(jobs[i], &r), 1);
            EXPECT_NEAR(lengthOf(r.bodies[0], 3, true), hidden[i], 1e-6) << "job " << i;
        }
        for (HiddenLineJob* job : jobs)
            GEI_HiddenLineJobFree(job);
        KERNEL_HiddenLineWorkerTimeout(300);
    }
}

// Two jobs of one scene started together: the second waits for the first
// and is then answered from the cache, without reaching the helper.
TEST_F(HiddenLines, AWaitingJobOfASceneJustAnsweredComesFromTheCache)
{
    KERNEL_ClearHiddenLineCache();
    std::unique_ptr<BODY> box(makeBoxBody(10, 10, 10));
    const HiddenLineView view = viewFrom({105, 105, 105}, {5, 5, 5});
    // The first may be answered while the second starts (a fast helper):
    // then the second is answered from the cache at its start, else when
    // it is waited for; one hit either way.
    const long hits = KERNEL_HiddenLineCacheStats().hits;
    HiddenLineJob* first = GEI_HiddenLineJobStart({box.get()}, view, {});
    HiddenLineJob* second = GEI_HiddenLineJobStart({box.get()}, view, {});
    ASSERT_EQ(GEI_HiddenLineJobWait(second), 1);
    EXPECT_EQ(GEI_HiddenLineJobPoll(first, nullptr), 1) << "the first ended before it";
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().hits, hits + 1);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().entries, 1);
    HiddenLineResult r;
    ASSERT_EQ(GEI_HiddenLineJobResult(second, &r), 1);
    EXPECT_EQ(edgesSeen(r.bodies[0], 0).size(), 9u);
    GEI_HiddenLineJobFree(first);
    GEI_HiddenLineJobFree(second);
}

TEST_F(HiddenLines, OurOwnPolygonalTestSeesWhatOcctsPolygonalAlgorithmSees)
{
    struct Case {
        const char* name;
        BODY* (*make)();
        Pt3D eye, target;
    } cases[] = {
        {"box, isometric", [] { return makeBoxBody(10, 10, 10); }, {105, 105, 105}, {5, 5, 5}},
        {"drilled block, from the front", drilledBlock, {60, -100, 50}, {20, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KERNEL_ClearHiddenLineCache();
        std::unique_ptr<BODY> body(c.make());
        HiddenLineResult occt, own;
        ASSERT_EQ(GEI_PolyHiddenLines({body.get()}, viewFrom(c.eye, c.target), {}, &occt), 1);
        EXPECT_FALSE(occt.ownTest);
        KERNEL_ClearHiddenLineCache();
        KERNEL_ForcePolyHiddenLineFailure(true);
        ASSERT_EQ(GEI_PolyHiddenLines({body.get()}, viewFrom(c.eye, c.target), {}, &own), 1);
        KERNEL_ForcePolyHiddenLineFailure(false);
        EXPECT_TRUE(own.ownTest);
        // Both in model space, on their edges within the meshes' deflection.
        for (const HiddenLineResult* r : {&occt, &own})
            for (const HiddenLineStretch& s : r->bodies[0].stretches) {
                // A polygonal outline lies on its face.
                ENTITY* on = s.edge != nullptr ? static_cast<ENTITY*>(s.edge) : static_cast<ENTITY*>(s.face);
                ASSERT_NE(on, nullptr);
                BRepExtrema_DistShapeShape d(KERNEL_SubShape(on),
                                             BRepBuilderAPI_MakeVertex(gp_Pnt(s.start.x, s.start.y, s.start.z)));
                ASSERT_TRUE(d.IsDone());
                EXPECT_LT(d.Value(), 0.05);
            }
        EXPECT_EQ(edgesSeen(own.bodies[0], 0), edgesSeen(occt.bodies[0], 0));
        EXPECT_EQ(edgesSeen(own.bodies[0], 3), edgesSeen(occt.bodies[0], 3));
        double tolerance = 0.02 * (lengthOf(occt.bodies[0], 0) + lengthOf(occt.bodies[0], 3));
        EXPECT_NEAR(lengthOf(own.bodies[0], 0), lengthOf(occt.bodies[0], 0), tolerance);
        EXPECT_NEAR(lengthOf(own.bodies[0], 3), lengthOf(occt.bodies[0], 3), tolerance);
    }
}

TEST_F(HiddenLines, ClearingABodysFacetDataDropsItsCachedHiddenLines)
{
    KERNEL_ClearHiddenLineCache();
    TestEntity solid(ENT_SOLID);
    BODY* box = giveBody(solid, makeBoxBody(10, 10, 10));
    HiddenLineResult r;
    ASSERT_EQ(GEI_PolyHiddenLines({box}, viewFrom({105, 105, 105}, {5, 5, 5}), {}, &r), 1);
    ASSERT_EQ(GEI_HiddenLines({box}, viewFrom({105, 105, 105}, {5, 5, 5}), {}, &r), 1);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().entries, 2);
    GEI_ClearFacetData(&solid);
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().entries, 0);
}

TEST_F(HiddenLines, NewEdgesLieOnTheModelEdgesCurveBetweenPointsOrParameters)
{
    std::unique_ptr<BODY> cylinder(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(5, 20).Shape()));
    std::vector<EDGE*> edges;
    api_get_edges(cylinder.get(), edges);
    EDGE* circle = nullptr;
    for (EDGE* e : edges)
        if (GEI_EdgeCurveType(e) == 2)
            circle = e;
    ASSERT_NE(circle, nullptr);
    double a[3] = {5, 0, 0}, b[3] = {0, 5, 0};
    struct Case {
        const char* name;
        EDGE* made;
        double length;
    } cases[] = {
        {"between two points", GEI_MakeEdge(circle, a, b), 0.5 * M_PI * 5},
        {"between two parameters", GEI_MakeEdge(circle, 0.0, M_PI), M_PI * 5},
        {"a full turn: one vertex", GEI_MakeEdge(circle, 0.0, 2 * M_PI), 2 * M_PI * 5},
        {"one point twice: none", GEI_MakeEdge(circle, a, a), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.length == 0) {
            EXPECT_EQ(c.made, nullptr);
            continue;
        }
        ASSERT_NE(c.made, nullptr);
        KERNEL_EdgeCurve curve;
        ASSERT_TRUE(KERNEL_GetEdgeCurve(c.made, curve));
        EXPECT_NEAR(curve.Length(), c.length, 1e-6);
        api_del_entity(c.made);
    }
}

namespace {

struct HiddenCall {
    int calls = 0;
    short mode = 0, perspective = -1;
    double tolerance = 0;
    bool listsNull = false;
};
HiddenCall g_call;

}  // namespace

TEST_F(HiddenLines, TheHiddenLineEntryAsksTheDrawingViewsWithTheViewsPerspective)
{
    EXPECT_EQ(GEI_Hidden(nullptr, 0, 7, nullptr, 0), 0) << "no hidden lines without the drawing views";
    g_call = HiddenCall{};
    KERNEL_DrawingUpcalls().fhlHidden = [](ViewClass*, short mode, double tolerance, short perspective,
                                           qozList* entities, qozList* curves, unsigned char* flags) -> short {
        g_call.calls++;
        g_call.mode = mode;
        g_call.tolerance = tolerance;
        g_call.perspective = perspective;
        g_call.listsNull = entities == nullptr && curves == nullptr && flags == nullptr;
        return 5;
    };
    KERNEL_DrawingUpcalls().perspective = [](ViewClass*) -> short { return 1; };
    EXPECT_EQ(GEI_Hidden(nullptr, 3, 8, nullptr, 2.5), 5);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(g_call.mode, 8);
    EXPECT_EQ(g_call.tolerance, 0.1);
    EXPECT_EQ(g_call.perspective, 1);
    EXPECT_TRUE(g_call.listsNull);
    KERNEL_DrawingUpcalls() = KernelDrawingUpcalls{};
}

namespace {

struct LineDouble : TestEntity {
    LineDouble(const Pt3D& a, const Pt3D& b) : TestEntity(ENT_LINE), start(a), end(b) {}
    Pt3D start, end;
};

}  // namespace

TEST_F(HiddenLines, AStraightStretchIsTheLineItsEdgePieceConvertsTo)
{
    KernelEntityMakers& makers = KERNEL_EntityMakers();
    const auto saved = makers.newLine;
    makers.newLine = [](const Pt3D& a, const Pt3D& b) -> EntData* { return new LineDouble(a, b); };
    // The block placed by a location of its shape, so that its edges' curves
    // are placed too.
    gp_Trsf move;
    move.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
    move.SetTranslationPart(gp_Vec(5, -7, 11));
    std::unique_ptr<BODY> kept(drilledBlock());
    std::unique_ptr<BODY> block(KERNEL_MakeBody(KERNEL_Shape(kept.get()).Moved(TopLoc_Location(move))));
    std::vector<EDGE*> edges;
    api_get_edges(block.get(), edges);
    int straight = 0, curved = 0;
    for (EDGE* edge : edges) {
        BRepAdaptor_Curve c(TopoDS::Edge(KERNEL_SubShape(edge)));
        const double u0 = c.FirstParameter(), u1 = c.LastParameter();
        // Whole, a middle piece, and the piece given the other way round.
        for (auto [s, t] : {std::pair{u0, u1}, {u0 + 0.25 * (u1 - u0), u0 + 0.6 * (u1 - u0)}, {u1, u0}}) {
            std::unique_ptr<EntData> quick(GEI_StraightStretch(edge, s, t));
            if (c.GetType() != GeomAbs_Line) {
                EXPECT_EQ(quick, nullptr) << "a curved edge is left to its edge piece";
                curved++;
                continue;
            }
            ASSERT_NE(quick, nullptr);
            EDGE* piece = GEI_MakeEdge(edge, s, t);
            ASSERT_NE(piece, nullptr);
            EntData* converted = nullptr;
            ASSERT_TRUE(GEI_ConvertEdge(piece, nullptr, 4, 3, &converted));
            api_del_entity(piece);
            std::unique_ptr<EntData> slow(converted);
            const auto* a = static_cast<LineDouble*>(quick.get());
            const auto* b = static_cast<LineDouble*>(slow.get());
            EXPECT_EQ(a->start.x, b->start.x);
            EXPECT_EQ(a->start.y, b->start.y);
            EXPECT_EQ(a->start.z, b->start.z);
            EXPECT_EQ(a->end.x, b->end.x);
            EXPECT_EQ(a->end.y, b->end.y);
            EXPECT_EQ(a->end.z, b->end.z);
            straight++;
        }
        if (c.GetType() == GeomAbs_Line) {
            EXPECT_EQ(GEI_StraightStretch(edge, u0, u0 + 1e-12), nullptr) << "a stretch of no length is left to the edge";
        }
    }
    EXPECT_GT(straight, 0);
    EXPECT_GT(curved, 0);
    makers.newLine = saved;
}
