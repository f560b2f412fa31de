// The end of a drag with the modify tool and the end of a cut, driven by
// scripted mouse events through the input pump over a document of lines
// with an undo list: the moved entities' dependants are regenerated (a
// failure undoes the command), a large move is questioned, and dragged
// copies of bodies are instances when the copying preferences say so.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/link_regen.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "ent3_fixture.h"
#include "tools/entities/clipboard.h"
#include "tools/entities/modify_tool.h"
#include "ui/dialog.h"

namespace {

// An entity built from its parents: it counts its regenerations.
class Ent4Dependant : public EntData {
public:
    Ent4Dependant() { m_flags.SetType(ENT_POINT); }
    short Regen() override
    {
        if (!LINK_RegenUpdateParents(this)) return 0;
        ++regenerated;
        m_flags.SetRegenDue(0);
        return 1;
    }
    int regenerated = 0;
};

// A body with two defining points that copies itself.
class Ent4Body : public EntData {
public:
    Ent4Body(const Pt3D& a, const Pt3D& b)
    {
        m_flags.SetType(ENT_SOLID);
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    EntData* Copy(const Matrix4& m) override
    {
        return new Ent4Body(GetPts(0) * m, GetPts(1) * m);
    }
    void Undo(UndoActionType action, UndoFlagType flag) override { ENTU_RecordUndo(this, action, flag); }
};

int gEnt4Questions = 0;
bool gEnt4Answer = true;

class Ent4ModifyTest : public ent3_testing::Ent3CurvesTest {
protected:
    void SetUp() override
    {
        Ent3CurvesTest::SetUp();
        savedPrefs = prefs;
        ownPrefs = std::make_unique<UserPrefs>();
        prefs = ownPrefs.get();
        DLGC_Hooks().promptMessage = [](short, short, const char*) {};
        gEnt4Questions = 0;
        gEnt4Answer = true;
        ENT_Hooks().confirm = [](const char*, const char*) {
            ++gEnt4Questions;
            return gEnt4Answer;
        };
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        a = add(new LineClass(Pt3D(20, 20, 0), Pt3D(40, 20, 0)));
        b = add(new LineClass(Pt3D(60, 50, 0), Pt3D(80, 50, 0)));
        for (LineClass* l : {a, b}) l->CalcExtents(17);
    }
    void TearDown() override
    {
        prefs = savedPrefs;
        DLGC_Hooks().promptMessage = nullptr;
        Ent3CurvesTest::TearDown();
    }
    // Runs the tool until the script ends, ready for the next script.
    void run()
    {
        ENTLIST_Modify();
        EXPECT_TRUE(ranOut);
        ranOut = false;
        NewOption = 0;
    }
    // A due solid whose feature history cannot be rebuilt: the regeneration
    // of the document fails.
    void failingHistory()
    {
        auto* solid = add(new Ent4Body(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
        solid->m_flags.shown = 0;
        solid->m_flags.SetRegenDue(1);
        ENT_Hooks().regenFeatureTree = [](EntData*) -> short { return 0; };
    }
    Ent4Dependant* dependantOf(EntData* parent)
    {
        auto* d = add(new Ent4Dependant);
        LINK_AddPCLink(parent, d, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY);
        return d;
    }
    bool moved(const LineClass* l, const Pt3D& at) const
    {
        const Pt3D d = l->GetPts(0) - at;
        return d.length() > 1e-6;
    }

    UserPrefs* savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> ownPrefs;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
};

// With AutoRegen on, a drag of a line regenerates what depends on it; when
// the regeneration fails the move is undone; with AutoRegen off the
// dependant is left due.
TEST_F(Ent4ModifyTest, ADragRegeneratesTheDependantsOfTheMovedLine)
{
    struct Case {
        bool autoRegen;
        bool fails;
        int regenerated;
        bool keptMove;
        long commands;
    };
    const Case cases[] = {
        {true, false, 1, true, 1},
        {false, false, 0, true, 1},
        {true, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "autoRegen " << c.autoRegen << " fails " << c.fails);
        undoList.Clear();
        a->AssignPts(std::vector<Pt3D>{Pt3D(20, 20, 0), Pt3D(40, 20, 0)}.data(), 2);
        Ent4Dependant* d = dependantOf(a);
        if (c.fails) failingHistory();
        prefs->generalGroup->AutoRegen = c.autoRegen ? 1 : 0;
        gSelect->SelectOne(a, 0, 1, 1);
        dragFrom(Pt3D(30, 20, 0), Pt3D(45, 35, 0), true);
        run();
        EXPECT_EQ(d->regenerated, c.regenerated);
        EXPECT_EQ(moved(a, Pt3D(20, 20, 0)), c.keptMove);
        EXPECT_EQ(undoList.UndoCount(), c.commands);
        if (!c.autoRegen) {
            EXPECT_NE(d->m_flags.regenDue, 0) << "left for the regenerate command";
        }
        gSelect->DeSelect(1);
        d->RemoveLinks(1, 0);
        d->m_flags.SetRegenDue(0);
        d->m_flags.deleted = 1;
    }
}

// A move is questioned when the copying preferences ask for it and it is
// longer than both their share of the moved line's size (20 long) and their
// least length; a no undoes it.
TEST_F(Ent4ModifyTest, ALargeMoveIsQuestionedAndANoUndoesIt)
{
    struct Case {
        short confirm;
        short percent;
        double minLength;
        Pt3D to;
        bool answer;
        int questions;
        bool keptMove;
    };
    const Case cases[] = {
        {1, 50, 1.0, Pt3D(45, 35, 0), false, 1, false}, // about 21 > 10 and > 1: asked, declined
        {1, 50, 1.0, Pt3D(45, 35, 0), true, 1, true},   // asked, kept
        {1, 50, 1.0, Pt3D(33, 20, 0), false, 0, true},  // 3 is below half the line's size
        {1, 50, 40.0, Pt3D(45, 35, 0), false, 0, true}, // below the least length
        {0, 50, 1.0, Pt3D(45, 35, 0), false, 0, true},  // not asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "percent " << c.percent << " min " << c.minLength << " to " << c.to.x);
        undoList.Clear();
        a->AssignPts(std::vector<Pt3D>{Pt3D(20, 20, 0), Pt3D(40, 20, 0)}.data(), 2);
        a->CalcExtents(17);
        prefs->copyingGroup->ConfirmMove = c.confirm;
        prefs->copyingGroup->MovePercent = c.percent;
        prefs->copyingGroup->MinLength = c.minLength;
        gEnt4Questions = 0;
        gEnt4Answer = c.answer;
        gSelect->SelectOne(a, 0, 1, 1);
        dragFrom(Pt3D(30, 20, 0), c.to, true);
        run();
        EXPECT_EQ(gEnt4Questions, c.questions);
        EXPECT_EQ(moved(a, Pt3D(20, 20, 0)), c.keptMove);
        EXPECT_EQ(undoList.UndoCount(), c.keptMove ? 1 : 0);
        EXPECT_EQ(dragFlag, 0);
        gSelect->DeSelect(1);
    }
}

// Option-dragging a selected line and body: the line is copied in full; the
// body as the solid copy mode says: an instance linked to its source with
// the transform on its record (mode 2), a full copy (0), or nothing (an
// undefined mode). The sources stay, deselected; undo removes the copies.
struct Ent4CopyModeCase {
    short mode;
    size_t copies;
    bool instance;
};

class Ent4CopyModeTest : public Ent4ModifyTest, public testing::WithParamInterface<Ent4CopyModeCase> {};

TEST_P(Ent4CopyModeTest, DraggedCopiesOfABodyFollowTheSolidCopyMode)
{
    const Ent4CopyModeCase& c = GetParam();
    auto* body = add(new Ent4Body(Pt3D(50, 10, 0), Pt3D(55, 15, 0)));
    prefs->copyingGroup->SolidDragCopyMode = c.mode;
    gSelect->SelectOne(a, 0, 1, 1);
    gSelect->SelectOne(body, 0, 1, 1);
    auto shown = [] {
        std::vector<EntData*> out;
        thelist->ForEachData([&](EntData* e) {
            if (e->CheckFlags()) out.push_back(e);
        });
        return out;
    };
    const std::vector<EntData*> before = shown();
    hold(host::kModOption);
    dragFrom(Pt3D(30, 20, 0), Pt3D(45, 35, 0), true);
    hold(0);
    run();
    const std::vector<EntData*> now = shown();
    ASSERT_EQ(now.size(), before.size() + c.copies);
    EXPECT_EQ(body->m_flags.selected, 0);
    EXPECT_EQ(a->m_flags.selected, 0);
    EntData* copy = nullptr;
    for (EntData* e : now)
        if (e != body && e->m_flags.IsType(ENT_SOLID) != ENT_NONE) copy = e;
    EXPECT_EQ(copy != nullptr, c.copies == 2);
    if (copy != nullptr) {
        EXPECT_NE(copy->m_flags.selected, 0);
        EXPECT_EQ(copy->m_flags.subType == INST_SolidSubType, c.instance);
        EXPECT_EQ(LINK_FirstPartnerOfKind(copy, LINK_DIR_PARENT, LINK_COPY) == body, c.instance);
        if (c.instance) {
            const SmartStruct* record = LINK_GetLinkFromParent(body, copy, LINK_COPY);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->dataLength, LINK_MatrixImageSize);
            EXPECT_EQ(copy->GetNumDefPts(), 0) << "an instance has no definition points";
        }
    }
    EXPECT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(shown().size(), before.size()) << "undo removes the copies";
}

INSTANTIATE_TEST_SUITE_P(Ent4, Ent4CopyModeTest,
                         testing::Values(Ent4CopyModeCase{2, 2, true}, Ent4CopyModeCase{0, 2, false},
                                         Ent4CopyModeCase{7, 1, false}),
                         [](const testing::TestParamInfo<Ent4CopyModeCase>& info) {
                             return "mode" + std::to_string(info.param.mode);
                         });

// A cut ends by regenerating what is due; when that fails the cut is undone.
TEST_F(Ent4ModifyTest, ACutRegeneratesWhatIsDueAndAFailureUndoesIt)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        undoList.Clear();
        b->m_flags.deleted = 0;
        Ent4Dependant* d = dependantOf(a);
        if (fails) failingHistory();
        LINK_SetRegenDue(0, a);
        ASSERT_NE(d->m_flags.regenDue, 0);
        gSelect->SelectOne(b, 0, 1, 1);
        ENTLIST_Cut(1);
        EXPECT_EQ(d->regenerated, fails ? 0 : 1);
        EXPECT_EQ(b->m_flags.deleted != 0, !fails) << "a failed regeneration undoes the cut";
        EXPECT_EQ(undoList.UndoCount(), fails ? 0 : 1);
        gSelect->DeSelect(1);
        d->RemoveLinks(1, 0);
        d->m_flags.SetRegenDue(0);
        d->m_flags.deleted = 1;
    }
}

} // namespace
