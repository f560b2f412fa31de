// Regeneration of drawing views: standard views in hidden-line, wireframe
// and frozen states, the background refinement of their hidden lines,
// auxiliary views, attachments that follow their curves' successors, and
// the look-up from a view curve back to the model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"
#include "drawing/hidden_lines.h"
#include "drawing_fixture.h"
#include "entities/core/line_patterns.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/hidden_lines.h"
#include "kernel/kernel.h"
#include "support/log_capture.h"

using drawing_testing::ModelDrawingTest;
using drawing_testing::TestEntity;

namespace {

// The tests here share one path: put a model entity in the list, link it as parent of a framed
// view, call Regen, then read the view's children through the links. Background refinement is off
// unless a test turns it on, so a plain Regen leaves the exact curves in the view by the time it
// returns.
class ViewRegenTest : public ModelDrawingTest {
protected:
    void SetUp() override
    {
        ModelDrawingTest::SetUp();
        AUXVIEW_SetBackgroundRefinement(false);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave jobs pending and a worker fault set. Both
        // are cleared here, before the base fixture's own teardown, so that neither reaches the
        // next test.
        AUXVIEW_CancelRefinements();
        AUXVIEW_SetBackgroundRefinement(true);
        KERNEL_HiddenLineWorkerFault(0);
        ModelDrawingTest::TearDown();
    }

    // Puts the body into a new solid and the solid into the model list. The tests use the returned
    // pointer but never delete it.
    SolidClass* solid(BODY* body)
    {
        auto* s = new SolidClass();
        GEI_AssignBody(s, body, 0);
        list.Insert(s);
        return s;
    }
    // A standard view of the shown entities looking at the box corner
    // (5, 5, 5) from (105, 105, 105).
    AuxViewClass* standardView(std::vector<EntData*> shown, short lineMode = 7)
    {
        // The view starts with no shaded pass (shadeMode 0) and looks along the box's diagonal.
        // Tests that need another direction, mode or subtype overwrite these fields after the call
        // and before Regen, which is when they take effect.
        AuxViewClass* v = frame(100, 600, 500, 200);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(105, 105, 105), Pt3D(5, 5, 5), Pt3D(0, 0, 1));
        v->lineMode = lineMode;
        v->shadeMode = 0;
        const unsigned char options[5] = {255, 255, 0, 0, 0};
        std::memcpy(v->hlOptions, options, sizeof options);
        // The shown entity is the parent and the view its dependant. For what Regen makes the
        // direction turns round: the view is the parent under LINK_AUXVIEW_CHILD.
        for (EntData* e : shown) LINK_AddPCLink(e, v, LINK_AUXVIEW_PARENT, 0, 2);
        return v;
    }
    // Returns what hangs on the view under LINK_AUXVIEW_CHILD, in link order. That can include a
    // copied solid besides curves, so a caller that wants one kind must filter. Several tests
    // compare two of these vectors directly, which demands the same entities in the same order.
    static std::vector<EntData*> generated(AuxViewClass* v)
    {
        qozList children;
        v->GetChildren(LINK_AUXVIEW_CHILD, &children);
        std::vector<EntData*> out;
        for (long i = 0; i < children.Count(); ++i) out.push_back(LINK_ListEntity(&children, i));
        return out;
    }
    // Gives 0 both for an entity that is not a curve and for a curve without an edge id, so 0
    // never identifies a model edge.
    static long edgeOf(EntData* e)
    {
        auto* c = dynamic_cast<CurveClass*>(e);
        return c != nullptr ? c->EdgeId() : 0;
    }
    // A dimension-like dependant of a view curve.
    TestEntity* attachTo(EntData* curve)
    {
        auto* d = new TestEntity();
        list.Insert(d);
        LINK_AddPCLink(curve, d, LINK_DIMENSION, 0, 1);
        return d;
    }
    // Returns null when the dependant has lost its link, which is how the tests see that an
    // attachment let go.
    static EntData* parentOf(EntData* dependant)
    {
        EntData* p = nullptr;
        return LINK_GetPLink(dependant->Links(), LINK_DIMENSION, 1, &p) ? p : nullptr;
    }
    // Shifts the entity along x only, with the translation in the matrix's fourth row. The view
    // does not follow by itself: a test has to call Regen afterwards.
    static void moveBy(EntData* e, double dx)
    {
        Matrix4 m;
        m.m[3][0] = dx;
        e->Modify(2, m, nullptr);
    }
};

}  // namespace

TEST_F(ViewRegenTest, AStandardViewInLineModeSevenGivesMarkedCurvesOfTheModelEdges)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> curves = generated(v);
    // From this direction the three faces meeting at (10, 10, 10) are seen, and they have nine
    // edges between them. The other three edges meet at (0, 0, 0) behind the box and are drawn as
    // hidden ones.
    ASSERT_EQ(curves.size(), 12u) << "nine visible and three hidden edges";
    std::set<long> ids;
    for (EntData* c : curves) {
        EXPECT_EQ(c->m_flags.owningViewId, v->m_flags.id);
        EXPECT_TRUE(c->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 1));
        EXPECT_TRUE(thelist->Contains(c));
        ids.insert(edgeOf(c));
    }
    EXPECT_EQ(ids.size(), 12u) << "each curve carries its own edge's id";
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(v->renderMode, v->shadeMode) << "the shaded mode stays after the two passes";
    EXPECT_EQ(v->shadePass, 1);
    EXPECT_EQ(AUXVIEW_FindParentFeature(curves[0]), box) << "a view curve leads back to its solid";
    EXPECT_EQ(curview, &sheet) << "the current view is put back";
}

TEST_F(ViewRegenTest, AnAttachmentFollowsItsCurvesSuccessorWhenTheBodyMoves)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    ASSERT_EQ(v->Regen(1), 1);
    EntData* first = generated(v)[0];
    // The id is read before the move because it is what ties the old curve to its successor: the
    // entity changes, the model edge does not.
    const long edge = edgeOf(first);
    TestEntity* dim = attachTo(first);
    moveBy(box, 3);
    ASSERT_EQ(v->Regen(1), 1);
    EntData* now = parentOf(dim);
    ASSERT_NE(now, nullptr) << "the attachment still has its curve";
    EXPECT_NE(now, first);
    EXPECT_EQ(edgeOf(now), edge) << "the successor shows the same model edge";
    EXPECT_EQ(now->m_flags.deleted, 0);
    // A retired curve is marked deleted and not freed at once, which is why its flags can still be
    // read after the second Regen.
    EXPECT_NE(first->m_flags.deleted, 0) << "the old curve is retired";
    EXPECT_EQ(generated(v).size(), 12u);
}

TEST_F(ViewRegenTest, TheBackgroundJobReplacesThePreviewAndTheAttachmentFollowsBoth)
{
    AUXVIEW_SetBackgroundRefinement(true);
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> preview = generated(v);
    ASSERT_FALSE(preview.empty()) << "the polygonal curves at once";
    // Regen has already returned 1 with curves in the view, although the exact computation is
    // still outstanding. Success therefore does not mean that the curves are final.
    EXPECT_EQ(AUXVIEW_RefinementPending(v), 1);
    TestEntity* dim = attachTo(preview[0]);
    const long edge = edgeOf(preview[0]);
    // Brings the pending job to its end within the call, so the checks below need no waiting and
    // depend on no timing.
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    EXPECT_EQ(AUXVIEW_RefinementPending(v), 0);
    EXPECT_FALSE(AUXVIEW_IsApproximate(v));
    const std::vector<EntData*> exact = generated(v);
    ASSERT_EQ(exact.size(), 12u);
    for (EntData* e : exact) EXPECT_EQ(std::count(preview.begin(), preview.end(), e), 0) << "exact curves are new";
    EntData* now = parentOf(dim);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(edgeOf(now), edge);
    EXPECT_EQ(now->m_flags.deleted, 0);
    EXPECT_EQ(now->m_flags.owningViewId, v->m_flags.id);
}

// The job's curves take over the preview's links; the view's shaded pass's
// copy of the body is not left waiting for a regeneration that nothing
// runs, so a save finds nothing due.
TEST_F(ViewRegenTest, TheBackgroundJobLeavesTheViewsBodyCopyUpToDate)
{
    AUXVIEW_SetBackgroundRefinement(true);
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    v->shadeMode = 3;  // the shaded pass copies the body into the view
    ASSERT_EQ(v->Regen(1), 1);
    std::vector<EntData*> copies;
    // The view's children now mix the curves of the line pass with the solid of the shaded pass,
    // so the copy is picked out by its type.
    for (EntData* e : generated(v))
        if (e->m_flags.IsType(ENT_SOLID)) copies.push_back(e);
    ASSERT_EQ(copies.size(), 1u) << "the body's copy";
    ASSERT_EQ(AUXVIEW_RefinementPending(v), 1);
    // This is the baseline: with nothing due at this point, anything due after the next call must
    // have been caused by the job putting its curves in.
    ASSERT_EQ(LINK_UpdateNeeded(nullptr), 0) << "nothing due before the job ends";
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    EXPECT_FALSE(AUXVIEW_IsApproximate(v));
    EXPECT_EQ(copies[0]->m_flags.regenDue, 0);
    EXPECT_EQ(copies[0]->m_flags.deleted, 0);
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 0);
}

TEST_F(ViewRegenTest, TheExactCurvesOfARoundEdgeLeaveNoneOfItsPreviewSegmentsBehind)
{
    // The preview draws the hole's circles as many short segments, the
    // exact lines as a few arcs: none of the segments may stay in the view
    // once the job is done, whichever pass regenerated the view last.
    SolidClass* exactBlock = solid(test_bodies::drilledBlock(10));
    // This view is regenerated with refinement still off, so its curve count is the exact result
    // that the refined view must reach. The second block is built with the same argument and seen
    // from the same direction, which makes the two counts comparable.
    AuxViewClass* exactView = standardView({exactBlock});
    ASSERT_EQ(exactView->Regen(1), 1);
    const size_t exact = generated(exactView).size();
    ASSERT_GT(exact, 0u);

    AUXVIEW_SetBackgroundRefinement(true);
    SolidClass* block = solid(test_bodies::drilledBlock(10));
    AuxViewClass* v = standardView({block});
    ASSERT_EQ(v->Regen(1), 1);
    // Without this difference the equality below would prove nothing, since a preview left
    // untouched could pass it too.
    ASSERT_GT(generated(v).size(), exact) << "the preview has more, shorter curves";
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    const std::vector<EntData*> refined = generated(v);
    EXPECT_EQ(refined.size(), exact);
    for (EntData* e : refined) {
        EXPECT_EQ(e->m_flags.deleted, 0);
        EXPECT_EQ(e->m_flags.regenDue, 0) << "the exact curves are up to date, so a save asks nothing";
    }
}

TEST_F(ViewRegenTest, AFailedExactJobKeepsThePreviewAndSaysWhy)
{
    AUXVIEW_SetBackgroundRefinement(true);
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    // The fault has to be set before Regen, because Regen is what creates the job.
    KERNEL_HiddenLineWorkerFault(1);
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> preview = generated(v);
    ASSERT_FALSE(preview.empty());
    testing_support::LogCapture log;
    AUXVIEW_FinishRefinements();
    // Comparing the pointers shows that the very same entities stay, not merely as many curves of
    // the same shape.
    EXPECT_EQ(generated(v), preview) << "the preview stays";
    for (EntData* e : preview) EXPECT_EQ(e->m_flags.deleted, 0);
    EXPECT_TRUE(AUXVIEW_IsApproximate(v));
    EXPECT_TRUE(log.contains("approximate hidden lines")) << log.all();
}

TEST_F(ViewRegenTest, AModelChangeWhileTheJobRunsStartsANewJobForTheNewPosition)
{
    AUXVIEW_SetBackgroundRefinement(true);
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    ASSERT_EQ(v->Regen(1), 1);
    moveBy(box, 50);
    ASSERT_EQ(v->Regen(1), 1);
    // The second Regen replaces the view's pending job instead of queueing another behind it, so
    // one remains and not two. A result for the old position can then not arrive after the new
    // one.
    EXPECT_EQ(AUXVIEW_PendingRefinements(), 1) << "the first job gave way";
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    // Seen from the view, the moved box lies 50 along x, so its curves'
    // points sit far from those of the first position.
    double maxX = -1e9;
    for (EntData* e : generated(v)) {
        Pt3D p;
        if (e->CalcOnePoint(1, 0.5, &p, nullptr)) maxX = std::max(maxX, p.x);
    }
    // The box covers x from 0 to 10 at first and from 50 to 60 after the move. Edge midpoints then
    // lie at 50, 55 or 60, so the largest passes 55, while in the old position none gets beyond
    // 10.
    EXPECT_GT(maxX, 55) << "the curves are the new position's";
}

TEST_F(ViewRegenTest, AFailedComputationKeepsTheOldCurvesAndTheirAttachments)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> before = generated(v);
    TestEntity* dim = attachTo(before[0]);
    // The move puts the old curves out of date. If they are still there afterwards, the failed
    // pass kept them, and it is not a new result that happens to look alike.
    moveBy(box, 3);
    // Escape during the computation: nothing of the partial result replaces
    // the old curves.
    globals->kernelInterruptEnabled = 1;
    KERNEL_HiddenLineWorkerFault(2);
    // 27 is the Escape key's code. The key is reported as pressed whenever the kernel asks, and
    // the alert is answered without a user.
    KERNEL_Upcalls().keyHit = []() -> short { return 27; };
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return 1; };
    EXPECT_EQ(v->Regen(1), 0);
    EXPECT_EQ(globals->errorCode, 333);
    EXPECT_EQ(generated(v), before);
    EXPECT_EQ(parentOf(dim), before[0]);
    EXPECT_EQ(before[0]->m_flags.deleted, 0);
    KERNEL_Upcalls().keyHit = nullptr;
    // The error code and NewOption are process-wide, so they are put back for the code that runs
    // after this test.
    globals->errorCode = 0;
    NewOption = 0;
}

TEST_F(ViewRegenTest, AFrozenViewSucceedsAndChangesNothing)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    v->frozen = 1;
    EXPECT_EQ(v->Regen(1), 1);
    // A frozen value of 1 becomes 2 in Regen, although no curve is made and the call reports
    // success.
    EXPECT_EQ(v->frozen, 2);
    EXPECT_TRUE(generated(v).empty());
}

TEST_F(ViewRegenTest, KindsWithoutContentRegenerateNothingAndSucceed)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    for (unsigned char kind : {0, 3, 5}) {
        // The cast makes the trace show a number; an unsigned char would be treated as a
        // character.
        SCOPED_TRACE(static_cast<int>(kind));
        // Each kind gets a view of its own, and the subtype set by standardView is overwritten
        // before the first Regen, so no curves of a standard view can be left in it.
        AuxViewClass* v = standardView({box});
        v->m_flags.SetSubType(kind);
        EXPECT_EQ(v->Regen(1), 1);
        EXPECT_TRUE(generated(v).empty());
    }
}

TEST_F(ViewRegenTest, AViewGetsASnapCacheOnlyFromAnInstalledSnapEngine)
{
    // The view frees its cache through the engine's slot when it goes: a
    // cache made without the engine would outlive the view.
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    // The case without the engine must come first: the hooks are installed in the second round and
    // nothing in this test takes them out again.
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "snap engine installed" : "no snap engine");
        if (engine) SNAPPTS_InstallHooks();
        AuxViewClass* v = standardView({box});
        ASSERT_EQ(v->Regen(1), 1);
        EXPECT_EQ(v->m_snapData != nullptr, engine);
    }
}

TEST_F(ViewRegenTest, WireframeModesCopyTheCurvesOrProjectThemInParallelViewsOnly)
{
    // project is what the view asks for and flat what it should get. The two differ in the
    // perspective case, where the request is ignored and the curve is copied as it is.
    struct Case {
        const char* name;
        short project;
        bool perspective;
        bool flat;
    } cases[] = {
        {"copied", 0, false, false},
        {"projected", 1, false, true},
        {"perspective never projects", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* model = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 10));
        list.Insert(model);
        AuxViewClass* v = standardView({model}, 0);
        // The view looks straight down z, so the up vector has to be y; z would be parallel to the
        // line of sight. Perspective is set on the view after MakeView has placed it.
        v->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        v->view->Perspective(c.perspective ? 1 : 0);
        v->projectCurves = c.project;
        ASSERT_EQ(v->Regen(1), 1);
        const std::vector<EntData*> curves = generated(v);
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_NE(curves[0], model);
        EXPECT_TRUE(curves[0]->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 1));
        Pt3D end;
        ASSERT_TRUE(curves[0]->CalcOnePoint(1, 1.0, &end, nullptr));
        // The model line ends at (10, 0, 10). Projected along z onto the plane through the target
        // its end has z 0, while a plain copy keeps z 10.
        EXPECT_NEAR(end.z, c.flat ? 0.0 : 10.0, 1e-9);
    }
}

// A wireframe view regenerated over model lines that did not change keeps
// its curves, their attachments and their layers, and takes the view's pen
// again; once a line moves, its curves are replaced and an attachment to a
// curve without a geometric successor lets go, as before.
TEST_F(ViewRegenTest, UnchangedModelLinesKeepTheirCurvesAndAMovedLineReplacesThem)
{
    auto* first = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto* second = new LineClass(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    list.Insert(first);
    list.Insert(second);
    AuxViewClass* v = standardView({first, second}, 0);
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> shown = generated(v);
    ASSERT_EQ(shown.size(), 2u);
    TestEntity* dim = attachTo(shown[0]);
    // The layer and the pen of the same curve are changed to tell two rules apart: the next Regen
    // must leave the layer alone but overwrite the pen.
    shown[1]->SetLayerId(7);
    shown[1]->m_flags.pen.SetArrowLength(3.0f);  // not what a copy of the model takes

    ASSERT_EQ(v->Regen(1), 1);
    EXPECT_EQ(generated(v), shown) << "the same curves";
    for (EntData* e : shown) {
        EXPECT_EQ(e->m_flags.deleted, 0);
        EXPECT_EQ(e->m_flags.owningViewId, v->m_flags.id);
        EXPECT_TRUE(e->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 1));
    }
    EXPECT_EQ(parentOf(dim), shown[0]);
    EXPECT_EQ(shown[1]->m_flags.layerId, 7) << "a curve keeps its layer, as a successor takes it";
    EXPECT_FLOAT_EQ(shown[1]->m_flags.pen.GetArrowLength(), second->m_flags.pen.GetArrowLength())
        << "and the pen a fresh copy takes";

    // The line slides along itself, from x 0 to 10 to x 3 to 13. It still overlaps its old place,
    // yet that does not make the new copy a successor to which the attachment could go.
    moveBy(first, 3);
    ASSERT_EQ(v->Regen(1), 1);
    const std::vector<EntData*> moved = generated(v);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(shown[0]->m_flags.deleted, 0) << "the moved line's old copy is retired";
    // The new copies are told apart by the rounded x of their start, 3 for the moved line and 0
    // for the other, because their order among the children is not assumed.
    std::map<long, EntData*> byStart;
    for (EntData* e : moved) {
        EXPECT_NE(e, shown[0]);
        Pt3D start;
        ASSERT_TRUE(e->CalcOnePoint(1, 0.0, &start, nullptr));
        byStart[std::lround(start.x)] = e;
    }
    ASSERT_EQ(byStart.count(3), 1u) << "a copy of the moved line";
    // Both counts are asserted before the map is indexed, since operator[] on a missing key would
    // insert a null pointer that the next line follows.
    ASSERT_EQ(byStart.count(0), 1u);
    EXPECT_EQ(byStart[0]->m_flags.layerId, 7) << "the unmoved line's successor keeps the layer";
    EXPECT_EQ(parentOf(dim), nullptr) << "no curve is the moved one's geometric successor";
}

TEST_F(ViewRegenTest, AnAuxiliaryViewLooksSquareToItsFoldLine)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* source = standardView({box});
    // The source looks straight down z, so a direction square to it has no z component, which is
    // what the last check on the normal relies on.
    source->view->MakeView(Pt3D(5, 5, 100), Pt3D(5, 5, 5), Pt3D(0, 1, 0));
    ASSERT_EQ(source->Regen(1), 1);
    AuxViewClass* aux = frame(600, 600, 900, 300);
    aux->m_flags.SetSubType(AUXVIEW_Auxiliary);
    aux->lineMode = 7;
    std::memcpy(aux->hlOptions, source->hlOptions, sizeof aux->hlOptions);
    // Points 0 and 1 stay the corners of the frame; points 2 and 3 are the ends of the fold line,
    // lying in the plane of the box's top at z 10.
    Pt3D pts[4] = {aux->GetPts(0), aux->GetPts(1), Pt3D(0, 0, 10), Pt3D(10, 4, 10)};
    aux->AssignPts(pts, 4);
    // The parent is the source view and not the solid: the auxiliary view gets its curves although
    // it has no link to the box itself.
    LINK_AddPCLink(source, aux, LINK_AUXVIEW_PARENT, 0, 2);
    ASSERT_EQ(aux->Regen(1), 1);
    const Pt3D fold = pts[3] - pts[2];
    const Pt3D n = aux->view->data.viewNorm;
    // The fold runs along (10, 4, 0), so the normal must lie along (4, -10, 0) in either sense: 4
    // * 10 - 10 * 4 = 0. Testing the product leaves the sign open.
    EXPECT_NEAR(n.x * fold.x + n.y * fold.y + n.z * fold.z, 0.0, 1e-9);
    EXPECT_NEAR(n.z, 0.0, 1e-9) << "square to the source's direction too";
    EXPECT_FALSE(generated(aux).empty());
}

TEST_F(ViewRegenTest, ANewlyLinkedDimensionKeepsItsOwnPen)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    auto* dim = new TestEntity(ENT_DIMENSION);
    // The dimension names its view only by id and has no link to it. Regen finds it that way and
    // adds the link that is read back below.
    dim->m_flags.owningViewId = v->m_flags.id;
    dim->m_flags.pen.SetRGB(RGB8{0, 0, 200});
    list.Insert(dim);
    ASSERT_EQ(v->Regen(1), 1);
    EntData* parent = nullptr;
    ASSERT_TRUE(LINK_GetPLink(dim->Links(), LINK_AUXVIEW_VIEWDEPEND, 1, &parent));
    EXPECT_EQ(parent, v);
    EXPECT_EQ(dim->m_flags.pen.GetRGB().blue, 200);
    EXPECT_EQ(dim->m_flags.pen.GetRGB().red, 0);
}

TEST_F(ViewRegenTest, ALineShowingAHoleEdgeOnAnswersAsThatCircle)
{
    SolidClass* block = solid(test_bodies::drilledBlock());
    AuxViewClass* v = standardView({block}, 20);
    ASSERT_EQ(v->Regen(1), 1);
    // A rim of the hole: the edge the kernel knows as a circle of radius 5.
    // Edge ids come from a counter of the whole run: look among the block's own.
    long rim = 0;
    // The list holds plain long values and not entities, so Data(i) gives the address of an id,
    // which has to be cast and dereferenced.
    qozList ids(sizeof(long), 32);
    GEI_GetEntityIds(block, 2, &ids);
    for (long i = 0; i < ids.Count() && rim == 0; ++i) {
        const long id = *static_cast<const long*>(ids.Data(i));
        Pt3D c, a;
        double r = 0, span = 0;
        // The search stops at the first edge with a radius of 5. The hole has a rim at either end
        // with the same radius, so which one is found is open, and the centre's y is left
        // unchecked below.
        if (GEI_BodyToCenterRadius(block, id, &c, &r, &span, &a) && std::fabs(r - 5) < 1e-6) rim = id;
    }
    ASSERT_NE(rim, 0);
    // A circle of radius 5 about x 20 and z 10, seen in its own plane, appears as a line from x 15
    // to x 25. The line carries the rim's edge id, and it is through this id that it can answer as
    // a circle.
    auto* seen = new LineClass(Pt3D(15, 0, 10), Pt3D(25, 0, 10));
    seen->SetEdgeId(rim);
    seen->m_flags.owningViewId = v->m_flags.id;
    list.Insert(seen);
    // The line is entered as the view's child by hand, with the view's id as its owner, so that it
    // stands like a curve the view had generated.
    LINK_AddPCLink(v, seen, LINK_AUXVIEW_CHILD, 0, 1);
    EXPECT_EQ(AUXVIEW_FindParentFeature(seen), block);
    Pt3D centre, axis;
    double radius = 0, span = 0;
    ASSERT_EQ(AUXVIEW_EdgeType(seen, &centre, &radius, &span, &axis), 10);
    EXPECT_NEAR(radius, 5, 1e-6);
    EXPECT_NEAR(centre.x, 20, 1e-6);
    EXPECT_NEAR(centre.z, 10, 1e-6);
    EXPECT_NEAR(span, 360, 1e-6);
    // The axis may point either way along y, so only its size is compared.
    EXPECT_NEAR(std::fabs(axis.y), 1, 1e-6);

    LineClass loose(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The radius is preset to 1 so that the 0 checked below must come from the call. The two null
    // arguments show that outputs a caller does not want may be left out.
    radius = 1;
    EXPECT_EQ(AUXVIEW_EdgeType(&loose, &centre, &radius, nullptr, nullptr), 0);
    EXPECT_EQ(radius, 0) << "the outputs are zeroed";
}

TEST_F(ViewRegenTest, TheShadedPassKeepsTheLinePassCurves)
{
    SolidClass* box = solid(test_bodies::box(10, 10, 10));
    AuxViewClass* v = standardView({box});
    v->shadeMode = 20;
    v->shadePass = 1;
    // The same view with the same shadeMode answers differently by shadePass alone: the curves are
    // kept while it is 1 and not when it is 0.
    EXPECT_TRUE(AUXVIEW_KeepsCurves(v));
    v->shadePass = 0;
    EXPECT_FALSE(AUXVIEW_KeepsCurves(v));
}

namespace {

// The states of this process's children ('Z' for one nobody waited for).
std::vector<char> childStates()
{
    std::vector<char> states;
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    for (long pid = 0; children >> pid;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The stat line reads like "12 (name) S 1", and the name may itself contain spaces and
        // brackets. The search therefore takes the last closing bracket, and the state letter
        // stands two characters after it.
        const size_t close = all.rfind(')');
        if (close != std::string::npos && close + 2 < all.size()) states.push_back(all[close + 2]);
    }
    return states;
}

// The alert upcall below is a lambda without captures, so its count has to live outside the test;
// the test sets it to 0 before use.
int gKernelAlerts = 0;

}  // namespace

// A sheet of four views of a part of some 470 faces (a plate with holes and
// filleted pockets) whose exact hidden lines fail with a kernel error: each
// view keeps its polygonal curves and says once, naming the error, that its
// exact lines failed; no alert comes up, one helper serves every job and
// stays up, and no helper is left unwaited for.
TEST_F(ViewRegenTest, AKernelErrorInTheExactLinesIsSaidOnceAViewAndLeavesNoHelperUnwaited)
{
    AUXVIEW_SetBackgroundRefinement(true);
    gKernelAlerts = 0;
    const auto savedAlert = KERNEL_Upcalls().alert;
    // Counts the alert and answers 1, since the comparison is true once the count has gone up.
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return short(++gKernelAlerts > 0); };
    SolidClass* part = solid(test_bodies::pocketPlate(6, 6, 6, 8));
    std::vector<AuxViewClass*> views;
    const Pt3D target(90, 130, 5);
    for (const Pt3D& eye : {Pt3D(90, -400, 5), Pt3D(90, 130, 400), Pt3D(500, 130, 5), Pt3D(400, -200, 300)}) {
        AuxViewClass* v = standardView({part});
        // Only the eye at z 400 looks straight down on the target, where an up vector along z
        // would be parallel to the line of sight, so that view takes y instead.
        v->view->MakeView(eye, target, std::fabs(eye.z - 400) < 1e-9 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
        views.push_back(v);
    }
    // Results kept from earlier work could serve a view without the helper being asked. The cache
    // is emptied so that the fault is met.
    KERNEL_ClearHiddenLineCache();
    KERNEL_HiddenLineWorkerFault(3);
    testing_support::LogCapture log;
    std::vector<std::vector<EntData*>> previews;
    for (AuxViewClass* v : views) {
        ASSERT_EQ(v->Regen(1), 1);
        previews.push_back(generated(v));
        ASSERT_FALSE(previews.back().empty()) << "the polygonal curves at once";
    }
    const long startsBefore = KERNEL_HiddenLineCacheStats().workerStarts;
    // The call returns 0 although the exact lines failed, so its result does not report that
    // failure. It shows in AUXVIEW_IsApproximate and in the log.
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    KERNEL_HiddenLineWorkerFault(0);
    KERNEL_Upcalls().alert = savedAlert;
    for (size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(AUXVIEW_IsApproximate(views[k]));
        EXPECT_EQ(generated(views[k]), previews[k]) << "the polygonal curves stay";
        char name[256] = {};
        views[k]->GetName(name, sizeof name);
        // No name was given to these views, yet GetName still supplies text, and the expected
        // message is built from it.
        ASSERT_NE(name[0], 0);
        const std::string note =
            "Drawing view " + std::to_string(views[k]->m_flags.id) + " (" + name + ") keeps approximate";
        long said = 0;
        for (const std::string& line : log.lines())
            if (line.find(note) != std::string::npos) {
                ++said;
                EXPECT_NE(line.find("Standard_ConstructionError"), std::string::npos) << line;
            }
        EXPECT_EQ(said, 1) << log.all();
    }
    EXPECT_EQ(gKernelAlerts, 0) << "the failure is noted, not put up again and again";
    // The limit is one and not exactly one, because a helper that is already running can take the
    // jobs without a new start.
    EXPECT_LE(KERNEL_HiddenLineCacheStats().workerStarts - startsBefore, 1) << "one helper for the sheet";
    EXPECT_NE(KERNEL_HiddenLineWorkerPid(), 0) << "a kernel error does not end the helper";
    for (char state : childStates()) EXPECT_NE(state, 'Z') << "a helper nobody waited for";
}

// While views' exact hidden lines are being worked out, the prompt line
// names the view whose job is first in line: by its name, or by its kind
// and id when it has none (as an isometric view of the wizard has none).
TEST_F(ViewRegenTest, TheRefinementsProgressNamesTheViewItWorksOn)
{
    AUXVIEW_SetBackgroundRefinement(true);
    SolidClass* part = solid(test_bodies::drilledBox());
    AuxViewClass* named = standardView({part});
    named->SetName("Front");
    AuxViewClass* unnamed = standardView({part});
    // The order of these two calls sets the order of the jobs: the named view is regenerated first
    // and so is the first one reported.
    ASSERT_EQ(named->Regen(1), 1);
    ASSERT_EQ(unnamed->Regen(1), 1);
    ASSERT_EQ(AUXVIEW_PendingRefinements(), 2);
    char format[200];
    // The format is copied into a local buffer because it is used twice below, and so no pointer
    // into the text returned by ISTR_Text has to stay valid.
    std::snprintf(format, sizeof format, "%s", ISTR_Text(6471).c_str());
    char expected[400];
    std::snprintf(expected, sizeof expected, format, "Front", 1L, 2L);
    EXPECT_EQ(AUXVIEW_RefinementProgress(), expected);
    AUXVIEW_DropRefinement(named);
    char kindAndId[256] = {};
    unnamed->GetName(kindAndId, sizeof kindAndId);
    ASSERT_NE(kindAndId[0], 0);
    EXPECT_NE(std::string(kindAndId).find(std::to_string(unnamed->m_flags.id)), std::string::npos) << kindAndId;
    // The dropped job still counts in the total, so the message goes from 1 of 2 to 2 of 2 and not
    // to 1 of 1.
    std::snprintf(expected, sizeof expected, format, kindAndId, 2L, 2L);
    EXPECT_EQ(AUXVIEW_RefinementProgress(), expected);
    EXPECT_EQ(AUXVIEW_FinishRefinements(), 0);
    // With no job left the progress text is empty, not a message about the last view.
    EXPECT_EQ(AUXVIEW_RefinementProgress(), "");
}
