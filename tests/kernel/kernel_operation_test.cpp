/*
 * Runs a whole modelling operation, from copying the input through one guarded step to Finish, and
 * checks what the entity holds afterwards. fuseOnTop is the shared path: it succeeds, or fails on
 * request with an edge named as the culprit. The tests then compare bodies, ids, the alert count
 * and the drawn lines. The last two tests drive KERNEL_Operation directly.
 */
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

#include "kernel_test_support.h"

namespace {

// Kept at namespace scope so that the alert lambda, which captures nothing, can count in it. SetUp
// sets it back to 0 for each test.
int g_alerts = 0;

class KernelOperationTest : public KernelTest {
protected:
    void SetUp() override
    {
        // The base must run first, since it replaces the whole upcall table and would wipe an
        // alert set before it.
        KernelTest::SetUp();
        g_alerts = 0;
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++g_alerts, 1; };
    }
};

// A fusion of the entity's body with a box on top: the frame's usual path.
short fuseOnTop(EntData* entity, bool fail, EDGE** atFault = nullptr)
{
    KERNEL_Operation op(entity);
    // The work is done on a copy, so a failed step leaves the entity with its own body. An entity
    // without a body gives null and ends here.
    BODY* body = op.CopyInput(entity);
    if (body == nullptr)
        return 0;
    op.Step([&] {
        if (fail) {
            std::vector<EDGE*> edges;
            api_get_edges(body, edges);
            // The named edge is what gets drawn, in colour 4, once the failure is reported.
            op.SetErrorEntity(edges[0]);
            if (atFault)
                *atFault = edges[0];
            throw Standard_Failure("the fusion failed");
        }
        // The new box covers z from 10 to 15 and rests on the top of the default 10 x 10 x 10
        // body, so the two share the plane z = 10.
        BRepAlgoAPI_Fuse fuse(KERNEL_Shape(body), BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 10), 10, 10, 5).Shape());
        fuse.Build();
        if (!fuse.IsDone())
            throw Standard_Failure("not done");
        // The attributes are worked out as an argument, before the shape is replaced, so body
        // still has its old faces when they are matched to the new ones through the fusion.
        KERNEL_ReplaceShape(body, fuse.Shape(), KERNEL_CarryAttributes(body, fuse.Shape(), fuse));
    });
    if (op.Aborted())
        return 0;
    return op.Finish(body, true);
}

}  // namespace

TEST_F(KernelOperationTest, ASuccessfulOperationHandsOverItsBodyKeepingTheIdsOfSurvivingFaces)
{
    TestEntity solid(ENT_SOLID);
    BODY* before = giveBody(solid, makeBoxBody());
    std::vector<long> oldFaces = faceIds(before);
    ASSERT_EQ(fuseOnTop(&solid, false), 1);
    BODY* after = static_cast<BODY*>(GEI_GetEntity(&solid));
    ASSERT_NE(after, before);
    std::vector<long> newFaces = faceIds(after);
    // The bottom and the four sides survive (the sides grow); the top is
    // the new box's; the old top is inside the union.
    int kept = 0;
    // The comparison adds 1 at most for each old id, so an id found on several new faces isn't
    // counted twice.
    for (long id : oldFaces)
        kept += std::count(newFaces.begin(), newFaces.end(), id) > 0;
    EXPECT_GE(kept, 5);
    EXPECT_EQ(g_alerts, 0);
}

TEST_F(KernelOperationTest, AFailedOperationKeepsTheBodyAndIdsDrawsTheEntityAtFaultAndReports)
{
    TestEntity solid(ENT_SOLID);
    BODY* before = giveBody(solid, makeBoxBody());
    std::vector<long> faces = faceIds(before), edges = edgeIds(before);
    EXPECT_EQ(fuseOnTop(&solid, true), 0);
    EXPECT_EQ(GEI_GetEntity(&solid), before);
    EXPECT_EQ(faceIds(before), faces);
    EXPECT_EQ(edgeIds(before), edges);
    EXPECT_EQ(g_alerts, 1);
    ASSERT_EQ(DrawRecord::current().lines.size(), 1u) << "the edge at fault is drawn";
    EXPECT_EQ(DrawRecord::current().colours.front(), 4);
}

TEST_F(KernelOperationTest, WithAlertsOffAFailureShowsNothingAndAnAbortIsNotReported)
{
    TestEntity solid(ENT_SOLID);
    giveBody(solid, makeBoxBody());
    GEI_SetShowErrorDialog(0);
    EXPECT_EQ(fuseOnTop(&solid, true), 0);
    EXPECT_EQ(g_alerts, 0);
    // Alerts are on again, so the silence that follows comes from the abort code alone.
    GEI_SetShowErrorDialog(1);
    globals->errorCode = 333;
    EXPECT_EQ(fuseOnTop(&solid, true), 0);
    EXPECT_EQ(g_alerts, 0);
    globals->errorCode = 0;
}

TEST_F(KernelOperationTest, AnInputWithoutABodyEndsTheOperationAndLaterStepsAreSkipped)
{
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(fuseOnTop(&empty, false), 0);
    KERNEL_Operation op(&empty);
    int ran = 0;
    // A failed outcome passed as a step ends the operation just as a throwing callback does. The
    // next callback is skipped and the first error stays in Result.
    EXPECT_FALSE(op.Step(outcome{KERR_NOT_DONE, {}}));
    EXPECT_FALSE(op.Step([&] { ran++; }));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(op.Result().err, KERR_NOT_DONE);
}

TEST_F(KernelOperationTest, AnInsideOutBodyIsTurned)
{
    KERNEL_Operation op(nullptr);
    // Reversing the solid turns its faces inward and makes its signed volume -1. After the turn
    // the measure must be positive.
    BODY* body = op.Own(KERNEL_MakeBody(BRepPrimAPI_MakeBox(1, 1, 1).Shape().Reversed()));
    ASSERT_TRUE(op.FixInsideOut(body));
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(body), props);
    EXPECT_GT(props.Mass(), 0.0);
}
