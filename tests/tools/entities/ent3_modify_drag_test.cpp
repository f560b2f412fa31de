// Dragging and nudging the selection with the modify tool, driven by
// scripted mouse and key events through the input pump over a document of
// lines with an undo list: every move is one closed undo command, copies
// dragged with Option leave their sources, and the selection table and the
// selected flags agree after every command.
#include "tools/entities/modify_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "document/undo.h"
#include "commands/palette.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_stream.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "ent3_fixture.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "ui/dialog.h"

namespace {

// A body with two defining points: the solids of a feature history.
class Ent3Body : public EntData {
public:
    Ent3Body(const Pt3D& a, const Pt3D& b)
    {
        m_flags.SetType(ENT_SOLID);
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
};

class Ent3ModifyDragTest : public ent3_testing::Ent3CurvesTest {
protected:
    void SetUp() override
    {
        Ent3CurvesTest::SetUp();
        savedWindow = WINDOW_Hooks();
        savedPrefs = prefs;
        ownPrefs = std::make_unique<UserPrefs>();
        prefs = ownPrefs.get();
        // The store loads the drafting assistant from the files: snapping stays off here.
        SmartCursor->EnableSnaps(1, 0);
        DLGC_Hooks().promptMessage = [](short, short, const char*) {};
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        a = add(new LineClass(Pt3D(20, 20, 0), Pt3D(40, 20, 0)));
        b = add(new LineClass(Pt3D(60, 50, 0), Pt3D(80, 50, 0)));
        c = add(new LineClass(Pt3D(20, 70, 0), Pt3D(40, 70, 0)));
    }
    void TearDown() override
    {
        prefs = savedPrefs;
        DLGC_Hooks().promptMessage = nullptr;
        WINDOW_Hooks() = savedWindow;
        Ent3CurvesTest::TearDown();
    }
    void select(std::initializer_list<EntData*> ents)
    {
        for (EntData* e : ents) gSelect->SelectOne(e, 0, 1, 1);
    }
    std::vector<EntData*> live() const
    {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->CheckFlags()) out.push_back(el->Data());
        return out;
    }
    // The selection table and the selected flags tell the same selection.
    void expectAgreement()
    {
        std::vector<EntData*> byTable = table();
        std::vector<EntData*> byFlags;
        for (EntData* e : live())
            if (e->m_flags.selected != 0 && e->m_flags.type != ENT_GROUP) byFlags.push_back(e);
        byTable.erase(std::remove_if(byTable.begin(), byTable.end(),
                                     [](EntData* e) { return e->m_flags.type == ENT_GROUP; }),
                      byTable.end());
        std::sort(byTable.begin(), byTable.end());
        std::sort(byFlags.begin(), byFlags.end());
        EXPECT_EQ(byTable, byFlags);
        EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    }
    Pt3D offsetOf(const Pt3D& from, const Pt3D& to) const
    {
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        return planePointAt(x2, y2) - planePointAt(x1, y1);
    }
    static void expectNear(const Pt3D& p, const Pt3D& q)
    {
        EXPECT_NEAR(p.x, q.x, 1e-6);
        EXPECT_NEAR(p.y, q.y, 1e-6);
        EXPECT_NEAR(p.z, q.z, 1e-6);
    }
    void run()
    {
        ENTLIST_Modify();
        EXPECT_TRUE(ranOut);
    }

    WindowHooks savedWindow;
    UserPrefs* savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> ownPrefs;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    LineClass* c = nullptr;
};

TEST_F(Ent3ModifyDragTest, DraggingASelectedLineMovesTheSelectionAsOneUndoCommand)
{
    select({a, b});
    const Pt3D d = offsetOf(Pt3D(30, 20, 0), Pt3D(45, 35, 0));
    dragFrom(Pt3D(30, 20, 0), Pt3D(45, 35, 0));
    run();
    expectNear(a->GetPts(0), Pt3D(20, 20, 0) + d);
    expectNear(b->GetPts(1), Pt3D(80, 50, 0) + d);
    expectNear(c->GetPts(0), Pt3D(20, 70, 0));
    EXPECT_EQ(undoList.UndoCount(), 1);
    expectAgreement();
    UNDO_UndoCmd(0);
    expectNear(a->GetPts(0), Pt3D(20, 20, 0));
    expectNear(b->GetPts(1), Pt3D(80, 50, 0));
}

// With snapping on, the dragged line lies under the pointer at every step:
// a snap to it would pull each step onto the line's own direction. The line
// ends where the pointer was let go, as a drag straight down does.
TEST_F(Ent3ModifyDragTest, ADragWithSnappingOnEndsWhereThePointerWasReleasedInEveryDirection)
{
    SmartCursor->EnableSnaps(1, 1);
    select({a});
    struct Case {
        short dx, dy;
    };
    for (const Case c : {Case{0, 24}, Case{24, -16}, Case{-18, -18}, Case{30, 6}}) {
        NewOption = 0;
        ranOut = false;
        const Pt3D a0 = a->GetPts(0), a1 = a->GetPts(1);
        const auto [x1, y1] = at(Pt3D((a0.x + a1.x) / 2, (a0.y + a1.y) / 2, 0));
        press(x1, y1);
        for (short i = 1; i <= 8; ++i) move(static_cast<short>(x1 + c.dx * i / 8), static_cast<short>(y1 + c.dy * i / 8));
        const short x2 = static_cast<short>(x1 + c.dx), y2 = static_cast<short>(y1 + c.dy);
        release(x2, y2);
        const Pt3D d = planePointAt(x2, y2) - planePointAt(x1, y1);
        run();
        const auto [ex, ey] = at(a->GetPts(0));
        const auto [sx, sy] = at(a0 + d);
        EXPECT_LE(std::abs(ex - sx) + std::abs(ey - sy), 1) << "a drag by (" << c.dx << ", " << c.dy << ") pixels";
        expectNear(a->GetPts(1) - a->GetPts(0), a1 - a0);
    }
}

TEST_F(Ent3ModifyDragTest, OptionBeforeTheFirstStepDragsCopiesAndLeavesTheSourcesDeselected)
{
    select({a, b});
    const Pt3D d = offsetOf(Pt3D(30, 20, 0), Pt3D(45, 35, 0));
    hold(host::kModOption);
    dragFrom(Pt3D(30, 20, 0), Pt3D(45, 35, 0));
    hold(0);
    run();
    // The sources where they were, deselected; two copies moved, selected.
    expectNear(a->GetPts(0), Pt3D(20, 20, 0));
    expectNear(b->GetPts(0), Pt3D(60, 50, 0));
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_EQ(b->m_flags.selected, 0);
    std::vector<EntData*> all = live();
    ASSERT_EQ(all.size(), 5u);
    std::vector<EntData*> copies(all.begin() + 3, all.end());
    EXPECT_EQ(table(), copies);
    expectNear(copies[0]->GetPts(0), Pt3D(20, 20, 0) + d);
    expectNear(copies[1]->GetPts(0), Pt3D(60, 50, 0) + d);
    expectAgreement();
    EXPECT_EQ(undoList.UndoCount(), 1);
    // Undo removes the copies.
    UNDO_UndoCmd(0);
    EXPECT_EQ(live().size(), 3u);
    expectNear(a->GetPts(0), Pt3D(20, 20, 0));
}

TEST_F(Ent3ModifyDragTest, AnOptionClickThatNeverMovesMakesNoCopies)
{
    select({a});
    const auto [x, y] = at(Pt3D(30, 20, 0));
    hold(host::kModOption);
    click(x, y);
    move(x, y);
    hold(0);
    run();
    EXPECT_EQ(live().size(), 3u);
    EXPECT_EQ(undoList.UndoCount(), 0);
    expectAgreement();
}

TEST_F(Ent3ModifyDragTest, ADragEndedByANewToolIsClosedAsOneUndoCommand)
{
    select({a});
    const auto [x1, y1] = at(Pt3D(30, 20, 0));
    const auto [x2, y2] = at(Pt3D(40, 30, 0));
    press(x1, y1);
    move(x2, y2);
    // A new tool is chosen while the button is still down.
    then([] { NewOption = 1; }, x2, y2);
    ENTLIST_Modify();
    NewOption = 0;
    const Pt3D moved = a->GetPts(0);
    EXPECT_GT(std::fabs(moved.x - 20.0), 1e-3);
    EXPECT_EQ(undoList.UndoCount(), 1);
    // The next command stands apart: undoing it leaves the move in place,
    // undoing again puts the line back.
    undoList.InitList("next", 1);
    b->Undo(UNDO_PTS, 0);
    b->Modify(2, Matrix4(), nullptr);
    undoList.CloseList();
    EXPECT_EQ(undoList.UndoCount(), 2);
    UNDO_UndoCmd(0);
    expectNear(a->GetPts(0), moved);
    UNDO_UndoCmd(0);
    expectNear(a->GetPts(0), Pt3D(20, 20, 0));
    expectAgreement();
}

struct NudgeCase {
    double distance;
    unsigned char key;
    bool shift;
    Pt3D offset;
};

TEST_F(Ent3ModifyDragTest, TheArrowKeysNudgeByTheNudgeDistanceAndTenTimesThatWithShift)
{
    const NudgeCase cases[] = {
        {0.0, 129, false, Pt3D(0, 0, 0)},   {0.0, 129, true, Pt3D(0, 0, 0)},
        {1.5, 129, false, Pt3D(1.5, 0, 0)}, {1.5, 129, true, Pt3D(15, 0, 0)},
        {1.5, 128, false, Pt3D(-1.5, 0, 0)}, {1.5, 130, false, Pt3D(0, 1.5, 0)},
        {1.5, 131, true, Pt3D(0, -15, 0)},  {1.5, 'x', false, Pt3D(0, 0, 0)},
    };
    for (const NudgeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << k.distance << " key " << int(k.key) << " shift " << k.shift);
        const Pt3D before = a->GetPts(0);
        const long commands = undoList.UndoCount();
        gSelect->DeSelect(1);
        select({a});
        prefs->generalGroup->NudgeDistance = k.distance;
        globals->curMenuId = kToolsPaletteId;
        globals->curMenuItem = 0;
        script.clear();
        ranOut = false;
        NewOption = 0;
        hold(k.shift ? host::kModShift : 0);
        key(k.key);
        hold(0);
        move(250, 200);
        run();
        expectNear(a->GetPts(0) - before, k.offset);
        expectNear(c->GetPts(0), Pt3D(20, 70, 0));
        EXPECT_EQ(undoList.UndoCount(), commands + (k.offset == Pt3D(0, 0, 0) ? 0 : 1));
        expectAgreement();
    }
}

TEST_F(Ent3ModifyDragTest, AGroupAndItsMembersDraggedTogetherMoveOnce)
{
    qozList members;
    LINK_ListAdd(members, a);
    LINK_ListAdd(members, b);
    GroupClass* group = GROUP_CreateFromList(members);
    ASSERT_NE(group, nullptr);
    thelist->Insert(group);
    select({group});
    // Its members carry the selection too, as the group's selection does.
    a->m_flags.selected = 1;
    b->m_flags.selected = 1;
    std::vector<EntData*> moved;
    BuildModifyList(moved);
    EXPECT_EQ(moved, std::vector<EntData*>{group});

    gSelect->DeSelect(1);
    select({group, a, b});
    const Pt3D d(2, 3, 0);
    short first = 1;
    BuildModifyList(moved);
    modifyselects(moved, d, &first, 0, d, Pt3D());
    ModifyCleanUp(moved);
    expectNear(a->GetPts(0), Pt3D(22, 23, 0));
    expectNear(b->GetPts(0), Pt3D(62, 53, 0));
    expectNear(c->GetPts(0), Pt3D(20, 70, 0));
    UNDO_UndoCmd(0);
    expectNear(a->GetPts(0), Pt3D(20, 20, 0));
    expectNear(b->GetPts(0), Pt3D(60, 50, 0));
}

TEST_F(Ent3ModifyDragTest, ABodyWhoseHistoryParentIsSelectedTooMovesOnceWithIt)
{
    auto* parent = add(new Ent3Body(Pt3D(0, 0, 0), Pt3D(10, 10, 10)));
    auto* child = add(new Ent3Body(Pt3D(2, 2, 2), Pt3D(4, 4, 4)));
    ASSERT_NE(LINK_AddPCLink(parent, child, LINK_SOLID_HOLE, 0, 4), 0);
    select({parent, child, a});
    std::vector<EntData*> moved;
    BuildModifyList(moved);
    // The child moves with its parent's move, not a second time.
    EXPECT_EQ(moved, (std::vector<EntData*>{a, parent}));
    // Alone it moves itself.
    gSelect->DeSelectOne(parent, 0, 1, 1);
    BuildModifyList(moved);
    EXPECT_EQ(moved, (std::vector<EntData*>{a, child}));
    expectAgreement();
}

} // namespace
