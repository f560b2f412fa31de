// The shell, draft and face operation pages of the object editing dialog:
// the face lists, a typed value folded into the chosen faces, the select-all
// cycle, the open-face mark, the faces shown selected on the model and given
// back, a shell rebuilt with a face's new wall, and the small face pages.
#include "dialogs/edit_object/shell_pages.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/string_utils.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_params.h"
#include "solid_pages_fixture.h"
#include "tools/solids/feature_commit.h"

using namespace edit_object_testing;

namespace {

using Sh = qozSolShellEditPage;
using Dr = qozSolDraftEditPage;

class ShellPagesTest : public SolidPagesTest {
protected:
    static qozListControl& listOf(unsigned id)
    {
        return *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(id));
    }
    // The user leaves exactly these rows selected.
    void selectRows(std::initializer_list<unsigned> rows)
    {
        qozListControl& l = listOf(Sh::kList);
        unsigned n = 0;
        l.GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i)
            l.SelectItem(i, std::find(rows.begin(), rows.end(), i) != rows.end() ? 1 : 0);
        qozEventList picked(EVT_LIST_SELCHANGE, &l);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, Sh::kList, picked);
    }
    void chooseRow(unsigned id, unsigned row)
    {
        listOf(id).SetCurItem(row);
        qozEventList picked(EVT_LIST_SELCHANGE, &listOf(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, picked);
    }
    std::string row(unsigned id, unsigned i) const
    {
        char t[256] = "";
        listOf(id).GetItem(i, t, sizeof t);
        return t;
    }
    std::vector<unsigned> selectedRows() const
    {
        std::vector<unsigned> out;
        unsigned n = 0;
        listOf(Sh::kList).GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            short on = 0;
            listOf(Sh::kList).ItemIsSelected(i, &on);
            if (on) out.push_back(i);
        }
        return out;
    }
    static std::string num(double v)
    {
        char t[40];
        STR_Format(v, t, 32, 1, 0);
        return t;
    }
    std::string faceRow(long id, const std::string& value) const
    {
        char t[300];
        std::snprintf(t, sizeof t, "%s_%04ld  %s", text(2270).c_str(), id, value.c_str());
        return t;
    }
    // The face of the block whose outward normal is along the axis (+1 or
    // -1 times a unit vector).
    static long faceFacing(SolidClass* block, const Pt3D& normal)
    {
        for (long id : block->data.faceIds) {
            Pt3D p, n;
            if (GEI_GetFaceType(block, id, &p, &n, nullptr, nullptr, nullptr) != 1) continue;
            if ((n - normal).length() < 1e-9) return id;
        }
        return -1;
    }
    // A shell of a 10-unit block with walls of `wall` and its top open, as
    // the shell tool commits one.
    SolidClass* shelled(SolidClass*& block, double wall, bool build = true)
    {
        block = primitive(120, {10, 10, 10});
        auto* s = new ShellSolidClass();
        s->m_flags.SetSubType(230);
        s->data.values[0] = wall;
        s->SetFaceProperties(faceFacing(block, Pt3D(0, 0, 1)), 0, 1);
        if (!build) {
            LINK_AddPCLink(block, s, LINK_SOLID_SHELL, 0, LINK_CLASS_HISTORY);
            doc.Insert(s);
            return s;
        }
        FeatureCommit commit;
        commit.parent = block;
        commit.feature = s;
        commit.linkKind = LINK_SOLID_SHELL;
        commit.undoName = 1166;
        EXPECT_EQ(SOLIDU_CommitFeature(commit), 1);
        return s;
    }
    static ShellFaceRecord recordOf(SolidClass* shell, long face)
    {
        for (const ShellFaceRecord& r : SHELL_FaceRecords(*shell))
            if (r.face == face) return r;
        ADD_FAILURE() << "no record of face " << face;
        return {};
    }
};

// The faces listed with their own records first; faces 1 and 2 of the list
// at 0.1 and 0.2: a blank field and "2 of n Selected"; 0.3 goes to both. A
// face given a wall loses its open mark, one given 0 gets it.
TEST_F(ShellPagesTest, TheChosenFacesShareOneFieldAndTheOpenMarkFollowsTheWall)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* s = shelled(block, 0.5, false);
    const long top = faceFacing(block, Pt3D(0, 0, 1));
    std::vector<long> others;
    for (long id : block->data.faceIds)
        if (id != top) others.push_back(id);
    std::sort(others.begin(), others.end());
    SHELL_SetFaceProperties(*s, others[0], 0.1, 0);
    SHELL_SetFaceProperties(*s, others[1], 0.2, 0);
    select({s});
    chooseTab(0);
    ASSERT_EQ(page<Sh>()->Faces().size(), 6u);
    // Own records first by id: the top (open) and the two walls, then the
    // three faces on the default.
    std::vector<long> own = {top, others[0], others[1]};
    std::sort(own.begin(), own.end());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(page<Sh>()->Faces()[i].id, own[i]);
    const unsigned topRow = unsigned(std::find(own.begin(), own.end(), top) - own.begin());
    EXPECT_EQ(row(Sh::kList, topRow), faceRow(top, text(2486)));
    EXPECT_EQ(row(Sh::kList, 3), faceRow(others[2], num(0.5)));
    EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, Sh::kThickness)) << "no face chosen";
    EXPECT_EQ(field(*pTheEntEditDlg, Sh::kGroup), text(6519));

    const unsigned r1 = unsigned(std::find(own.begin(), own.end(), others[0]) - own.begin());
    const unsigned r2 = unsigned(std::find(own.begin(), own.end(), others[1]) - own.begin());
    selectRows({r1, r2});
    EXPECT_EQ(shown(Sh::kThickness), "");
    EXPECT_EQ(field(*pTheEntEditDlg, Sh::kGroup), "2 of 6 Selected");
    EXPECT_TRUE(controlEnabled(*pTheEntEditDlg, Sh::kThickness));
    typeInto(Sh::kThickness, "0.3");
    selectRows({topRow});
    EXPECT_EQ(field(*pTheEntEditDlg, Sh::kGroup), text(2270) + " " + std::to_string(topRow + 1) + " / 6");
    EXPECT_EQ(row(Sh::kList, r1), faceRow(others[0], num(0.3))) << "the typed wall folded into both rows";
    typeInto(Sh::kThickness, "0.2");
    selectRows({r2});
    typeInto(Sh::kThickness, "0");
    applyOnly(page<Sh>());
    EXPECT_DOUBLE_EQ(recordOf(s, others[0]).thickness, 0.3);
    EXPECT_EQ(recordOf(s, others[0]).removed, 0);
    EXPECT_DOUBLE_EQ(recordOf(s, others[1]).thickness, 0);
    EXPECT_EQ(recordOf(s, others[1]).removed, 1) << "a face given 0 is open";
    EXPECT_DOUBLE_EQ(recordOf(s, top).thickness, 0.2);
    EXPECT_EQ(recordOf(s, top).removed, 0) << "the open face given a wall is open no more";
    EXPECT_TRUE(due(s));
    EXPECT_DOUBLE_EQ(s->data.values[0], 0.5) << "walls of 0.2, 0.3 and 0.5: the default stays";
}

// Every wall at one thickness makes it the default; open faces stay open.
TEST_F(ShellPagesTest, EveryWallAtOneThicknessMakesItTheDefault)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* s = shelled(block, 0.5, false);
    select({s});
    chooseTab(0);
    selectRows({1, 2, 3, 4, 5});
    typeInto(Sh::kThickness, "0.75");
    applyOnly(page<Sh>());
    EXPECT_DOUBLE_EQ(s->data.values[0], 0.75);
    EXPECT_DOUBLE_EQ(recordOf(s, faceFacing(block, Pt3D(0, 0, 1))).thickness, 0);
}

// The select-all cycle: the walls, then all faces, then the open ones; a
// click in the list starts it again.
TEST_F(ShellPagesTest, SelectAllCyclesThroughWallsAllAndOpenFacesAndAListClickResetsIt)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* s = shelled(block, 0.5, false);
    select({s});
    chooseTab(0);
    const struct {
        std::vector<unsigned> rows;
        unsigned nextText;
    } cycle[] = {
        {{1, 2, 3, 4, 5}, 2496},
        {{0, 1, 2, 3, 4, 5}, 2497},
        {{0}, 2495},
    };
    EXPECT_EQ(field(*pTheEntEditDlg, Sh::kSelectAll), text(2495));
    for (const auto& step : cycle) {
        push(*pTheEntEditDlg, Sh::kSelectAll);
        EXPECT_EQ(selectedRows(), step.rows);
        EXPECT_EQ(field(*pTheEntEditDlg, Sh::kSelectAll), text(step.nextText));
    }
    push(*pTheEntEditDlg, Sh::kSelectAll);
    EXPECT_EQ(page<Sh>()->SelectAllMode(), 1);
    selectRows({2});
    EXPECT_EQ(page<Sh>()->SelectAllMode(), 0);
    EXPECT_EQ(field(*pTheEntEditDlg, Sh::kSelectAll), text(2495));
}

// The chosen faces are the last solid's selected face ids while the page
// shows them; leaving the page or the selection gives back the ids it had.
TEST_F(ShellPagesTest, TheSolidsSelectedFaceIdsAreGivenBackWhenThePageIsLeft)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* s = shelled(block, 0.5);
    EntData* last = SOLIDU_GetLastHistory(s, 0, 0, 0);
    ASSERT_NE(last, nullptr);
    const long before[2] = {77, 78};
    auto ids = [&] {
        std::vector<long> out;
        for (long i = 0; i < last->SelectPIdCount(); ++i)
            out.push_back(last->SelectPIds()[i].id);
        return out;
    };
    select({s});
    chooseTab(0);
    // What the solid shows selected when the page starts choosing faces.
    last->SetSelectPIds(2, before, 6);
    selectRows({1, 2});
    EXPECT_EQ(ids(), (std::vector<long>{page<Sh>()->Faces()[1].id, page<Sh>()->Faces()[2].id}));
    chooseTab(1);
    EXPECT_EQ(ids(), (std::vector<long>{77, 78})) << "another tab";
    chooseTab(0);
    selectRows({3});
    select({block});
    EXPECT_EQ(ids(), (std::vector<long>{77, 78})) << "another selection";
}

// A shell rebuilt with one side's wall typed thicker; one undo brings it
// back.
TEST_F(ShellPagesTest, AFaceGivenAThickerWallRebuildsTheShellWithIt)
{
    open();
    SolidClass* block = nullptr;
    SolidClass* s = shelled(block, 0.5);
    EXPECT_NEAR(volume(s), 1000 - 9 * 9 * 9.5, 1e-6);
    const long side = faceFacing(block, Pt3D(1, 0, 0));
    select({s});
    chooseTab(0);
    const auto& faces = page<Sh>()->Faces();
    const unsigned r = unsigned(std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.id == side; }) -
                                faces.begin());
    selectRows({r});
    typeInto(Sh::kThickness, "1");
    apply();
    EXPECT_NEAR(volume(s), 1000 - 8.5 * 9 * 9.5, 1e-6);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(s->data.values[0], 0.5, 1e-12);
    s->Regen();
    EXPECT_NEAR(volume(s), 1000 - 9 * 9 * 9.5, 1e-6);
}

// The draft: its first face current after the fill; an angle typed and
// another face clicked is kept in the first face's row and written; an
// unchanged draft is still rebuilt.
TEST_F(ShellPagesTest, TheDraftKeepsAnAngleTypedForAFaceLeftAndIsAlwaysRebuilt)
{
    open();
    SolidClass* d = feature(231, {5});
    TAPER_SetFaceProperties(*d, 11, -1, 5);
    TAPER_SetFaceProperties(*d, 12, -1, 5);
    TAPER_SetFaceProperties(*d, 13, -1, 0);
    select({d});
    chooseTab(0);
    EXPECT_EQ(page<Dr>()->CurrentFace(), 0);
    EXPECT_EQ(field(*pTheEntEditDlg, Dr::kGroup), text(2270) + " 1 / 3");
    EXPECT_DOUBLE_EQ(numberField(Dr::kAngle).CurrentValue(), 5);
    EXPECT_EQ(row(Dr::kList, 2), faceRow(13, ""));
    typeInto(Dr::kAngle, "7");
    chooseRow(Dr::kList, 2);
    char seven[40];
    STR_FormatAngle(7, 6, seven, 32);
    EXPECT_EQ(row(Dr::kList, 0), faceRow(11, seven));
    applyOnly(page<Dr>());
    std::vector<KernelFaceRecord> records;
    ASSERT_TRUE(SOLIDS_FaceRecords(d, &records));
    EXPECT_DOUBLE_EQ(records[0].value, 7);
    EXPECT_DOUBLE_EQ(records[1].value, 5);

    select({d});
    const long before = undoList.UndoCount();
    applyOnly(page<Dr>());
    EXPECT_TRUE(due(d)) << "rebuilt on every Apply";
    EXPECT_EQ(undoList.UndoCount(), before + 1);
}

// A face move with only the distance typed moves the second point along
// the kept direction; two thickens with different walls show blank and take
// one typed thickness; an offset face writes its distance to every face.
TEST_F(ShellPagesTest, TheFaceOperationPagesWriteWhatWasTyped)
{
    open();
    SolidClass* move = feature(234, {});
    const Pt3D ends[2] = {Pt3D(1, 1, 1), Pt3D(1, 4, 5)};
    move->AssignPts(ends, 2);
    select({move});
    EXPECT_DOUBLE_EQ(value(qozSolFaceMoveEditPage::kDistance), 5);
    typeInto(qozSolFaceMoveEditPage::kDistance, "10");
    applyOnly(page<qozSolFaceMoveEditPage>());
    const Pt3D p = move->GetPts(1);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 7, 1e-12);
    EXPECT_NEAR(p.z, 9, 1e-12);
    EXPECT_TRUE(due(move));

    SolidClass* a = feature(242, {0.5});
    SolidClass* b = feature(242, {0.25});
    select({a, b});
    EXPECT_EQ(shown(qozSolThickenEditPage::kThickness), "");
    typeInto(qozSolThickenEditPage::kThickness, "0.4");
    applyOnly(page<qozSolThickenEditPage>());
    EXPECT_DOUBLE_EQ(a->data.values[0], 0.4);
    EXPECT_DOUBLE_EQ(b->data.values[0], 0.4);

    SolidClass* off = feature(239, {0.1});
    TAPER_SetFaceProperties(*off, 21, -1, 0.1);
    TAPER_SetFaceProperties(*off, 22, -1, 0.1);
    select({off});
    typeInto(qozSolOffsetFacePage::kDistance, "0.3");
    applyOnly(page<qozSolOffsetFacePage>());
    EXPECT_DOUBLE_EQ(off->data.values[0], 0.3);
    std::vector<KernelFaceRecord> records;
    ASSERT_TRUE(SOLIDS_FaceRecords(off, &records));
    for (const KernelFaceRecord& r : records)
        EXPECT_DOUBLE_EQ(r.value, 0.3) << r.id;
}

} // namespace
