// The transform engine on small documents: moves and copies of each curve
// kind, picked definition points, the large-move question, non-uniform
// scales of circles, a user abort, the part pass confined to its list, and
// the geometric helpers. Every command is checked to undo to the document
// it started from and to redo to its result.
#include "edit/transform_engine.h"

#include <functional>
#include <memory>

#include "base/prefs.h"
#include "edit_fixture.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/spline.h"

namespace {

using edit_testing::rotationZ;
using edit_testing::translation;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class TransformEngineTest : public edit_testing::EditTest {};

// The points are copied out, so the result still holds the old positions after a move has changed
// the entity itself.
std::vector<Pt3D> pointsOf(const EntData* e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
    return out;
}

// Points are row vectors multiplied from the left, so a translation sits in row 3 of the matrix.
// The count is asserted first, because the loop would otherwise read points that the entity does
// not have; a failed assertion leaves this helper but not the calling test.
void expectPointsMapped(const EntData* got, const std::vector<Pt3D>& from, const Matrix4& m, const char* what)
{
    ASSERT_EQ(got->GetNumDefPts(), static_cast<long>(from.size())) << what;
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_NEAR((got->GetPts(static_cast<long>(i)) - from[i] * m).length(), 0, 1e-9) << what << " point " << i;
}

// Builds a list that the selection had no part in, to be passed to TransformList in place of
// gXFormQList.
qozList listOf(std::initializer_list<EntData*> ents)
{
    qozList l;
    for (EntData* e : ents) l.Add(e);
    return l;
}

// Holds a factory and not an entity, because the document is emptied before each combination and
// every run needs a new source.
struct CurveKind {
    const char* name;
    std::function<EntData*()> make;
};

const CurveKind kCurveKinds[] = {
    {"line", [] { return new LineClass(Pt3D(1, 1, 0), Pt3D(4, 3, 0)); }},
    {"arc", [] { return new CircleClass(Pt3D(2, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3.0, 0.0, 90.0); }},
    {"ellipse", [] { return new EllipseClass(Pt3D(5, 1, 0), Pt3D(4, 0, 0), Pt3D(0, 0, 1), 0.5, 0, 360, 2); }},
    {"spline",
     [] {
         const Pt3D pts[4] = {{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {7, 4, 0}};
         return new SplineClass(pts, 4, 0);
     }},
    {"point",
     [] {
         Pt3D p(3, -2, 0);
         return new PointClass(p);
     }},
    {"kernel curve",
     [] {
         const Pt3D pts[5] = {{0, 0, 0}, {3, 2, 0}, {6, 0, 0}, {1, 1, 0}, {1, -1, 0}};
         return new ACurveClass(pts, 5, 2);
     }},
};

TEST_F(TransformEngineTest, MovesAndCopiesOfEachCurveKindLandWhereTheMatrixSendsThem)
{
    const struct {
        const char* name;
        Matrix4 m;
    } matrices[] = {{"translation", translation(3, -2, 1)}, {"rotation", rotationZ(30)}};
    // Six kinds, two matrices and a move or a copy make 24 runs. Each starts by emptying the
    // document, the undo list and the selection table, so live() and the table show this run's
    // entities alone.
    for (const CurveKind& kind : kCurveKinds)
        for (const auto& mx : matrices)
            for (short copy : {0, 1}) {
                SCOPED_TRACE(std::string(kind.name) + " " + mx.name + (copy ? " copy" : " move"));
                thelist->FreeList(1);
                undoList.Clear();
                gSelect->SetCount(0);
                EntData* source = add(kind.make());
                select(source);
                const std::vector<Pt3D> before = pointsOf(source);
                qozList out;
                expectUndoable(kind.name, [&] {
                    // The queue is built from the current selection, so this has to come after
                    // select and before TransformList, which works on the queue it is given.
                    Update_gXFormQList();
                    EXPECT_EQ(TransformList(&gXFormQList, mx.m, copy, 0, &out), XFORM_Done);
                });
                // A move changes the source in place, so the points saved beforehand are the
                // reference and the document still holds one entity.
                if (copy == 0) {
                    expectPointsMapped(source, before, mx.m, "the moved entity");
                    EXPECT_EQ(live().size(), 1u);
                    continue;
                }
                ASSERT_EQ(out.Count(), 1);
                auto* made = static_cast<EntData*>(out.Data(0));
                expectPointsMapped(made, before, mx.m, "the copy");
                // A default Matrix4 serves as the identity here: the source must still be at its
                // saved points.
                expectPointsMapped(source, before, Matrix4(), "the source");
                EXPECT_EQ(made->m_flags.type, source->m_flags.type);
                EXPECT_EQ(made->m_flags.layerId, layerlist->GetWork()) << "copies go to the work layer";
                EXPECT_EQ(made->m_flags.selected, 1) << "the copy is selected";
                EXPECT_EQ(source->m_flags.selected, 0) << "the source is deselected";
            }
}

TEST_F(TransformEngineTest, CopiesOnTheVisibleConstructionLayerStayThere)
{
    const uint16_t construction = layerlist->GetDefConstr();
    // Layer 0 stands for no construction layer, and without one the test has nothing to check, so
    // it fails outright and does not pass silently.
    if (construction == 0) GTEST_FAIL() << "the document has a default construction layer";
    auto* line = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    line->ChangeLayer(construction, nullptr);
    select(line);
    qozList out;
    undoList.InitList("copy", 1);
    Update_gXFormQList();
    // The copy is bracketed by InitList and CloseList by hand, since the layer is the point of
    // this test and the undo is checked elsewhere.
    ASSERT_EQ(TransformList(&gXFormQList, translation(0, 2, 0), 1, 0, &out), XFORM_Done);
    undoList.CloseList();
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(static_cast<EntData*>(out.Data(0))->m_flags.layerId, construction);
}

TEST_F(TransformEngineTest, PickedPointsMoveByTheTranslationRowOrTheWholeMatrix)
{
    const struct {
        const char* name;
        Matrix4 m;
    } cases[] = {{"translation", translation(2, 5, 0)}, {"rotation", rotationZ(90)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        undoList.Clear();
        auto* line = add(new LineClass(Pt3D(1, 0, 0), Pt3D(4, 0, 0)));
        const long picked = 1;
        // Picking a point is enough to bring the line into the queue; the line as a whole is not
        // selected. Point 1 goes from (4, 0, 0) to (6, 5, 0) under the translation and to (0, 4,
        // 0) under the rotation.
        line->SetSelectPIds(1, &picked, 1);
        const Pt3D start = line->GetPts(0), end = line->GetPts(1);
        expectUndoable(c.name, [&] {
            Update_gXFormQList();
            EXPECT_EQ(TransformList(&gXFormQList, c.m, 0, 0, nullptr), XFORM_Done);
        });
        EXPECT_NEAR((line->GetPts(0) - start).length(), 0, 1e-9) << "end 0 was not picked";
        EXPECT_NEAR((line->GetPts(1) - end * c.m).length(), 0, 1e-9);
    }
}

TEST_F(TransformEngineTest, AMidpointLineWithEndZeroPickedKeepsItsMiddleUnderARotation)
{
    // The third point is the middle of the first two, and the subtype set below marks the line as
    // defined that way.
    Pt3D pts[3] = {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}};
    auto* line = new LineClass(pts, 3);
    line->m_flags.subType = LINE_SUBKIND_MIDPOINT;
    add(line);
    const long picked = 0;
    line->SetSelectPIds(1, &picked, 1);
    const Matrix4 m = rotationZ(90);
    expectUndoable("midpoint line", [&] {
        Update_gXFormQList();
        EXPECT_EQ(TransformList(&gXFormQList, m, 0, 0, nullptr), XFORM_Done);
    });
    const Pt3D end0 = Pt3D(0, 0, 0) * m;
    EXPECT_NEAR((line->GetPts(0) - end0).length(), 0, 1e-9);
    EXPECT_NEAR((line->GetPts(2) - Pt3D(2, 0, 0)).length(), 0, 1e-9) << "the middle stays";
    // The mirror image of end 0 is twice the middle less end 0, hence (4, 0, 0) - end0. Had the
    // whole line been turned, its middle would be at (0, 2, 0) and this end at (0, 4, 0).
    EXPECT_NEAR((line->GetPts(1) - (Pt3D(4, 0, 0) - end0)).length(), 0, 1e-9) << "end 1 mirrors through it";
}

TEST_F(TransformEngineTest, ACopyOfAPartSelectedEntityMovesItsPickedPointsAndIsNotSelected)
{
    auto* line = add(new LineClass(Pt3D(1, 0, 0), Pt3D(4, 0, 0)));
    select(line);
    // The line is selected as a whole and has a picked point too. The pick decides: in the copy
    // point 0 moves up by 3 and point 1 stays, and unlike the copy of a whole entity this one does
    // not take over the selection.
    const long picked = 0;
    line->SetSelectPIds(1, &picked, 1);
    expectUndoable("part copy", [&] {
        Update_gXFormQList();
        EXPECT_EQ(TransformList(&gXFormQList, translation(0, 3, 0), 1, 0, nullptr), XFORM_Done);
    });
    const auto ents = live();
    ASSERT_EQ(ents.size(), 2u);
    EntData* copy = ents[1];
    EXPECT_NEAR((copy->GetPts(0) - Pt3D(1, 3, 0)).length(), 0, 1e-9);
    EXPECT_NEAR((copy->GetPts(1) - Pt3D(4, 0, 0)).length(), 0, 1e-9);
    EXPECT_EQ(copy->m_flags.layerId, layerlist->GetWork());
    EXPECT_EQ(copy->m_flags.selected, 0);
    EXPECT_EQ(line->m_flags.selected, 0) << "the source is deselected";
    EXPECT_NEAR((line->GetPts(0) - Pt3D(1, 0, 0)).length(), 0, 1e-9) << "the source stays";
}

TEST_F(TransformEngineTest, ADeclinedLargeMoveChangesNothingAndAnswersDeclined)
{
    // The question is switched on with a low threshold. The line's box measures 6 by 8, a diagonal
    // of 10, so a move by 100 is ten times its size.
    prefs->copyingGroup->ConfirmMove = 1;
    prefs->copyingGroup->MovePercent = 50;
    prefs->copyingGroup->MinLength = 1;
    // The hook is a lambda without captures, so it can reach the counter only if that is static.
    // The separate assignment resets it when the test is repeated in one process, where an
    // initialiser would run just once.
    static int asked;
    asked = 0;
    ENT_Hooks().confirm = [](const char*, const char*) {
        ++asked;
        return false;
    };
    auto* line = add(new LineClass(Pt3D(0, 0, 0), Pt3D(6, 8, 0)));
    select(line);
    const auto before = snapshot();
    const long depth = undoList.UndoCount();
    undoList.InitList("move", 1);
    Update_gXFormQList();
    EXPECT_EQ(TransformList(&gXFormQList, translation(100, 0, 0), 0, 0, nullptr), XFORM_Declined);
    // The step is closed even after a refusal, and the undo count must then be back at its old
    // depth, with no empty command on the list.
    undoList.CloseList();
    EXPECT_EQ(asked, 1) << "asked once";
    expectSame(snapshot(), before, "after a no");
    EXPECT_EQ(undoList.UndoCount(), depth) << "no command is left";

    // The rotate tool never asks, however far its matrix carries the box.
    xopt = 1;
    undoList.InitList("rotate", 1);
    Update_gXFormQList();
    Matrix4 far = rotationZ(180);
    // The half turn sends (6, 8) to (-6, -8) and the added 100 in x puts it at (94, -8), about as
    // far as the refused move. The hook still answers no, so a result of XFORM_Done shows that it
    // was not asked.
    far.m[3][0] += 100;
    EXPECT_EQ(TransformList(&gXFormQList, far, 0, 0, nullptr), XFORM_Done);
    undoList.CloseList();
    EXPECT_EQ(asked, 1);
}

TEST_F(TransformEngineTest, ANonUniformScaleMakesAKernelCurveOfTheMovedCircleButNotOfTheCopiedOne)
{
    Matrix4 wide;
    wide.scale(2, 1, 1);
    wide.Type(MAT_TYPE_SCALING);
    for (short copy : {0, 1}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        thelist->FreeList(1);
        undoList.Clear();
        gSelect->SetCount(0);
        auto* circle = add(new CircleClass(Pt3D(0, 0, 0), 1.0));
        Pt3D at(5, 5, 0);
        auto* child = add(new PointClass(at));
        // The point depends on the circle, so a move that replaces the circle has to pass this
        // link on to the new curve.
        LINK_AddPCLink(circle, child, 1, 0, 1);
        select(circle);
        qozList out;
        expectUndoable("scale", [&] {
            Update_gXFormQList();
            EXPECT_EQ(TransformList(&gXFormQList, wide, copy, 0, &out), XFORM_Done);
        });
        const auto ents = live();
        EXPECT_EQ(circle->m_flags.deleted != 0, copy == 0) << "only a move replaces the circle";
        // A copy is handed back in out, while the curve that replaces a moved circle is found as
        // the last live entity. The circle can still be read after the move, because it is flagged
        // as deleted and kept for the undo.
        EntData* curve = copy != 0 ? (out.Count() == 1 ? static_cast<EntData*>(out.Data(0)) : nullptr) : ents.back();
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->m_flags.type, ENT_KERNEL_CURVE);
        // The box is computed here before it is read. A circle of radius 1 is 2 wide, so after the
        // scale by (2, 1, 1) it must measure 4 by 2.
        curve->CalcExtents(0);
        ASSERT_NE(curve->Extents(), nullptr);
        // The box comes from the display points of the curve.
        EXPECT_NEAR(curve->Extents()->modelMax.x - curve->Extents()->modelMin.x, 4.0, 1e-3) << "twice as wide";
        EXPECT_NEAR(curve->Extents()->modelMax.y - curve->Extents()->modelMin.y, 2.0, 1e-3);
        // The selection table holds what the flags say is selected.
        std::vector<EntData*> inTable;
        for (long i = 0; i < gSelect->Count(); ++i) inTable.push_back(gSelect->Record(i).ent);
        EXPECT_EQ(inTable, std::vector<EntData*>{curve}) << "the scaled curve, selected, and nothing else";
        EXPECT_EQ(curve->m_flags.selected, 1);
        EXPECT_EQ(circle->m_flags.selected, 0);
        if (copy == 0) {
            EXPECT_EQ(LINK_CountLinks(curve), 1) << "the curve carries the circle's link";
        } else {
            EXPECT_EQ(circle->m_flags.type, ENT_CIRCLE) << "the source stays a circle";
        }
    }
}

// A line whose move reports a user abort of the kernel, as a long kernel
// operation would.
class AbortingLine : public LineClass {
public:
    using LineClass::LineClass;
    // The real move is made first and the error raised after it, so the abort arrives with this
    // line already changed and the undo has something to restore. Modify returns nothing, which is
    // why the code goes into the global.
    void Modify(short kind, Matrix4 m, Pt3D* points) override
    {
        LineClass::Modify(kind, m, points);
        globals->errorCode = 333;
    }
};

TEST_F(TransformEngineTest, AUserAbortHalfwayUndoesTheWholeCommand)
{
    auto* first = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* aborting = add(new AbortingLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    auto* last = add(new LineClass(Pt3D(0, 2, 0), Pt3D(1, 2, 0)));
    // The casts give the braced list one element type; without them the two line classes would
    // leave it undeduced. The aborting line stands in the middle, so one line has been handled
    // before it and one is still to come.
    for (EntData* e : {static_cast<EntData*>(first), static_cast<EntData*>(aborting), static_cast<EntData*>(last)})
        select(e);
    const auto before = snapshot();
    undoList.InitList("move", 1);
    Update_gXFormQList();
    EXPECT_EQ(TransformList(&gXFormQList, translation(5, 0, 0), 0, 0, nullptr), XFORM_Failed);
    undoList.CloseList();
    EXPECT_EQ(globals->errorCode, 0) << "the error is cleared";
    expectSame(snapshot(), before, "after the abort");
}

TEST_F(TransformEngineTest, AListOfItsOwnLeavesOtherPartPickedEntitiesAlone)
{
    auto* mine = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* picked = add(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    const long id = 1;
    picked->SetSelectPIds(1, &id, 1);
    Update_gXFormQList();
    // Makes sure the trap is set: the picked line is in the user's queue, yet the call below gets
    // a list without it. A part pass that went through the whole selection would lift its point 1
    // to z = 7.
    ASSERT_EQ(gXFormQList.Count(), 1) << "the user's part pick is in the queue";
    const qozList own = listOf({mine});
    undoList.InitList("view", 1);
    EXPECT_EQ(TransformList(&own, translation(0, 0, 7), 0, 0, nullptr), XFORM_Done);
    undoList.CloseList();
    EXPECT_NEAR((mine->GetPts(1) - Pt3D(1, 0, 7)).length(), 0, 1e-9);
    EXPECT_NEAR((picked->GetPts(1) - Pt3D(1, 5, 0)).length(), 0, 1e-9) << "not moved by another list's matrix";
}

TEST_F(TransformEngineTest, AQueueOfAnotherDocumentOrOfDeletedEntitiesMovesNothing)
{
    auto* line = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* gone = add(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    select(line);
    select(gone);
    Update_gXFormQList();
    // Both lines are in the queue before one is deleted, so the queue still names an entity that
    // is no longer live when TransformList runs.
    ASSERT_EQ(gXFormQList.Count(), 2);
    // An undo took the second line back since the queue was made.
    gone->SetDeleted(2);
    undoList.InitList("move", 1);
    EXPECT_EQ(TransformList(&gXFormQList, translation(0, 0, 3), 0, 0, nullptr), XFORM_Done);
    undoList.CloseList();
    EXPECT_NEAR(line->GetPts(0).z, 3, 1e-9);
    EXPECT_NEAR(gone->GetPts(0).z, 0, 1e-9) << "a deleted entity is passed over";

    // The window switched to another document: the queue is not its own.
    EntListClass* mine = thelist;
    // This document lives on the stack, so thelist has to point back to the real one before the
    // test returns and the fixture cleans up.
    EntListClass other;
    thelist = &other;
    undoList.InitList("move", 1);
    EXPECT_EQ(TransformList(&gXFormQList, translation(0, 0, 3), 0, 0, nullptr), XFORM_Done);
    undoList.CloseList();
    thelist = mine;
    EXPECT_NEAR(line->GetPts(0).z, 3, 1e-9) << "not moved again";
    // The mismatch empties the queue, so switching back cannot bring it to life again. A second
    // move would have put the line at z = 6.
    EXPECT_EQ(gXFormQList.Count(), 0);
}

// A solid that counts its regenerations and moves only when regenerated.
class CountingSolid : public GenericClass {
public:
    // The type is set by hand, since it is what marks this bodiless entity as a solid.
    CountingSolid() { m_flags.type = ENT_SOLID; }
    short Regen() override
    {
        ++regens;
        return 1;
    }
    // Ignores the matrix and just counts the call, so a test can tell a direct move from a
    // regeneration.
    void Modify(short, Matrix4, Pt3D*) override { ++moves; }
    int regens = 0, moves = 0;
};

TEST_F(TransformEngineTest, ASolidOnASelectedProfileCurveFollowsByRegenerationEvenWithoutAutoRegen)
{
    auto* profile = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* solid = new CountingSolid;
    thelist->Insert(solid);
    // The solid is made from the profile, and both are selected. Once the profile has moved by 2,
    // a regeneration puts the solid in place; moving it by the matrix as well would apply the same
    // step twice.
    LINK_AddPCLink(profile, solid, 1, 0, 1);
    select(profile);
    select(solid);
    // With automatic regeneration off, the count below can rise only if the transform itself asks
    // for the regeneration.
    ASSERT_FALSE(PREFS_AutoRegen());
    undoList.InitList("move", 1);
    Update_gXFormQList();
    EXPECT_EQ(TransformList(&gXFormQList, translation(2, 0, 0), 0, 0, nullptr), XFORM_Done);
    undoList.CloseList();
    EXPECT_EQ(solid->moves, 0) << "not moved directly";
    // At least one regeneration is required; how many more there are is left open.
    EXPECT_GE(solid->regens, 1) << "its dependants regenerate";
    EXPECT_NEAR(profile->GetPts(0).x, 2, 1e-9);
}

TEST_F(TransformEngineTest, ParentChecksClimbToASelectedParentAndEndOnACycle)
{
    // Solids of no body, in the document (which takes no entity of no kind).
    auto solid = [this] {
        auto* e = new GenericClass;
        e->m_flags.type = ENT_SOLID;
        return add(e);
    };
    auto* a = solid();
    auto* b = solid();
    auto* c = solid();
    // The links run from a to b to c and back to a, so climbing from c passes b and a and returns
    // to c. A search that did not remember or limit its steps would go round without end.
    LINK_AddPCLink(a, b, 1, 0, 1);
    LINK_AddPCLink(b, c, 1, 0, 1);
    LINK_AddPCLink(c, a, 1, 0, 1);
    EXPECT_FALSE(XFormParentIsSelected(c, 0)) << "a cycle without a selected parent ends";
    // The flag is set directly, without a record in the selection table, and is therefore cleared
    // again at the end. The parent b of c is not selected, so the answer has to come from a, one
    // level higher.
    a->m_flags.selected = 1;
    EXPECT_TRUE(XFormParentIsSelected(c, 0)) << "the grandparent moves it";
    EXPECT_FALSE(XFormParentIsSelected(c, 1)) << "a copy is always made";
    a->m_flags.selected = 0;
}

// Needs no document and so uses no fixture.
TEST(TransformHelpers, ThreePointsAreCollinearWhileTheirCrossProductStaysBelowTheTolerance)
{
    // (c - a) x (b - a) with b - a = (0, 0, 1): the cross product is
    // (cy, -cx, 0).
    const struct {
        // The cases put the tolerance above 0.00009 and no higher than 0.0001. The third one shows
        // that it applies to each component: the cross product (0.00009, -0.00009, 0) is about
        // 0.000127 long, yet the points still count as collinear.
        Pt3D c;
        bool collinear;
    } cases[] = {
        {{0, 0.00005, 0}, true},
        {{0, 0.0001, 0}, false},
        {{0.00009, 0.00009, 0}, true},
        {{0, 1, 0}, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(_Are3PtsOn1Line(Pt3D(0, 0, 0), Pt3D(0, 0, 1), k.c), k.collinear) << k.c.x << ", " << k.c.y;
}

} // namespace

TEST_F(TransformEngineTest, TheSelectionTableHoldsWhatTheFlagsSelectAfterAMoveAndACopy)
{
    // One line, and enough lines and arcs that the window is redrawn once
    // for the whole list; selected in the reverse of their document order.
    // The table then holds the moved entities, or the copies in their
    // sources' places, each once, its type counts agreeing.
    const Matrix4 m = translation(5, 0, 0);
    for (long count : {1L, 100L}) {
        for (short copy : {0, 1}) {
            SCOPED_TRACE(std::string(copy ? "copy of " : "move of ") + std::to_string(count));
            thelist->FreeList(1);
            undoList.Clear();
            gSelect->SetCount(0);
            std::vector<EntData*> sources;
            // Lines and arcs alternate, beginning with a line: 100 entities are 50 of each, and a
            // single one is a line. The type counts checked below, (count + 1) / 2 and count / 2,
            // follow from this.
            for (long i = 0; i < count; ++i)
                sources.push_back(i % 2 == 0 ? static_cast<EntData*>(add(new LineClass(Pt3D(0, i, 0), Pt3D(1, i, 0))))
                                             : add(new CircleClass(Pt3D(0, i, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.4, 0, 90)));
            // Selecting backwards makes the selection's order differ from the document's, so a
            // table rebuilt in document order would be noticed.
            for (auto it = sources.rbegin(); it != sources.rend(); ++it) select(*it);
            qozList out;
            expectUndoable("transform", [&] {
                Update_gXFormQList();
                EXPECT_EQ(TransformList(&gXFormQList, m, copy, 0, &out), XFORM_Done);
            });
            // The list of results receives copies; after a move it stays empty.
            ASSERT_EQ(out.Count(), copy != 0 ? count : 0);
            // Copies come out in document order, copy k from source k.
            std::vector<EntData*> expected;
            // Runs from the last source to the first, as the selection did. For 100 copies the
            // table must begin with copy 99 and end with copy 0.
            for (long k = count - 1; k >= 0; --k)
                expected.push_back(copy != 0 ? static_cast<EntData*>(out.Data(k)) : sources[static_cast<size_t>(k)]);
            std::vector<EntData*> inTable;
            for (long i = 0; i < gSelect->Count(); ++i) inTable.push_back(gSelect->Record(i).ent);
            // Comparing whole vectors checks the order, the missing entries and the duplicates at
            // once.
            EXPECT_EQ(inTable, expected) << "the moved entities or the copies, in the selection's order";
            EXPECT_EQ(gSelect->RecordsOfType(ENT_LINE), (count + 1) / 2);
            EXPECT_EQ(gSelect->RecordsOfType(ENT_CIRCLE), count / 2);
            for (EntData* e : expected) EXPECT_EQ(e->m_flags.selected, 1);
            for (EntData* e : sources) EXPECT_EQ(e->m_flags.selected, copy != 0 ? 0 : 1);
        }
    }
}
