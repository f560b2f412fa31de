// The drawing view tools and editing views in place, on a sheet of the
// drawing views' fixture: labels and the numeric entry bar, placing
// constraints, the section line, detail views, "Regen Views", discarded
// auxiliary views, the context menu's commands with their undo, the
// properties exchange with a view, the projected copy and the paste.
#include "tools/drawing/auxview_tools.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dimensions/section_line.h"
#include "drawing/drawing_fixture.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "display/standard_views.h"
#include "tools/drawing/auxview_props_dialog.h"
#include "tools/drawing/change_view_dialog.h"

namespace {

using drawing_testing::DrawingTest;
using drawing_testing::DrawingUndoScope;

// Drives the drawing view tools by direct calls and checks what they leave behind in the views,
// the entity list, the links and the undo list. SetUp resets tool state that outlives a test, so a
// test may rely on a detail scale of 2 and the label A. Tests that count or undo commands open a
// DrawingUndoScope before they make their views, because the commands are counted in that scope's
// list. Editing in place goes through ChangeActivation, which sets the active view that the menu
// commands, the turn from the change-view list and the paste work on.
class AuxViewToolsTest : public DrawingTest {
protected:
    // The last view, the detail scale and the section label are reached through global accessors,
    // so a value left by one test would otherwise show up in the next.
    void SetUp() override
    {
        DrawingTest::SetUp();
        CURVE_InstallHooks();
        LFM_InitTable();
        AUXVIEW_LastView() = nullptr;
        AUXVIEW_DetailScale() = 2.0;
        AUXVIEW_SetSectionStrText("A");
    }
    // The last view is a bare pointer to a view of the finished test, so it is cleared before the
    // base class takes its part down. Removing the regeneration seam keeps a stub from reaching
    // the next test.
    void TearDown() override
    {
        AUXVIEW_FirstRegenSeam() = nullptr;
        AUXVIEW_LastView() = nullptr;
        DrawingTest::TearDown();
    }
    // Puts the label into text slot 0, where the label search finds it, and lists the mark. The
    // returned pointer serves to change the flags afterwards, as the deleted mark in the label
    // test needs.
    DimenClass* mark(const char* label, unsigned char subType = 100)
    {
        auto* dim = new SectionDimen();
        dim->m_flags.SetSubType(subType);
        dim->SetTextStr(0, label);
        list.Insert(dim);
        return dim;
    }
    // The view normal points from the eye into the model, so its negation tells on which side the
    // eye lies: a normal of (0, 1, 0) gives (0, -1, 0), the front.
    static Pt3D eyeDirection(const AuxViewClass* v)
    {
        const Pt3D n = v->view->data.viewNorm;
        return Pt3D(-n.x, -n.y, -n.z);
    }
};

// ---- Standard views ----

TEST_F(AuxViewToolsTest, AStandardViewIsFramedByTheDraggedRectangleAndLooksAtTheModelFromTheFront)
{
    DrawingUndoScope scope;
    AuxViewClass* v = AUXVIEW_MakeStandardView(Pt3D(100, 700, 0), Pt3D(500, 400, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_flags.subType, AUXVIEW_Standard);
    // At scale 1 the frame is as wide and as high as the rectangle.
    EXPECT_NEAR(v->frameRight - v->frameLeft, 400, 1e-9);
    // Frame values grow downwards while the sheet's y grows upwards, so a drag from y 700 to y 400
    // must give a bottom that is larger than the top by 300, not by -300.
    EXPECT_NEAR(v->frameBottom - v->frameTop, 300, 1e-9);
    EXPECT_NEAR(v->view->data.viewMax.y - v->view->data.viewMin.y, 300, 1e-9);
    // The model is seen from the front: the eye on the -y side.
    const Pt3D eye = eyeDirection(v);
    EXPECT_NEAR(eye.x, 0, 1e-9);
    EXPECT_NEAR(eye.y, -1, 1e-9);
    EXPECT_NEAR(eye.z, 0, 1e-9);
    EXPECT_EQ(v->view->m_flags.subType, 2) << "the front view's id, which the change-view list opens on";
    EXPECT_EQ(v->view->data.inDrawingView, 1);
    // Visible and tangent edges shown in the automatic styling, as the
    // drawing wizard's default pen styles show them.
    const unsigned char shown[5] = {255, 0, 0, 255, 0};
    // This compares raw bytes, so it holds only while hlOptions is an array of single bytes with
    // at least five entries.
    EXPECT_EQ(std::memcmp(v->hlOptions, shown, sizeof shown), 0);
    EXPECT_EQ(scope.list.UndoCount(), 1);
}

// ---- Labels ----

TEST_F(AuxViewToolsTest, LabelsRunFromAToZThenAAAB)
{
    // The last letter steps on, a Z carries to the letter on its left, and a carry out of the
    // first letter makes the label longer (ZZ to AAA). An empty label, or one with a character
    // outside A to Z, starts again at A; "[" is tested because it directly follows Z in ASCII.
    const struct {
        const char* label;
        const char* next;
    } cases[] = {{"", "A"}, {"A", "B"}, {"D", "E"}, {"Y", "Z"}, {"Z", "AA"}, {"AA", "AB"},
                 {"AZ", "BA"}, {"ZZ", "AAA"}, {"X1", "A"}, {"x", "A"}, {"[", "A"}};
    for (const auto& c : cases) {
        char next[AUXVIEW_LabelSize];
        AUXVIEW_NextLabel(c.label, next, sizeof next);
        EXPECT_STREQ(next, c.next) << c.label;
    }
}

// SetSectionStr searches the listed marks for the highest label and stores the one after it. The
// steps share one list, so their order matters: once X is there the next label is Y, although C to
// W were not used.
TEST_F(AuxViewToolsTest, TheNextLabelFollowsTheHighestLiveMarkOfTheDocument)
{
    SetSectionStr();
    EXPECT_STREQ(AUXVIEW_SectionStr(), "A") << "a new document";
    mark("A");
    mark("B", 102);
    SetSectionStr();
    EXPECT_STREQ(AUXVIEW_SectionStr(), "C");
    mark("X", 101);
    SetSectionStr();
    EXPECT_STREQ(AUXVIEW_SectionStr(), "Y") << "a typed label counts";
    // A deleted mark stays in the list with its flag set to 2, so the search has to look at the
    // flag. If this Z counted, the next label would be AA instead of Y.
    mark("Z", 99)->m_flags.deleted = 2;
    mark("X1");
    SetSectionStr();
    EXPECT_STREQ(AUXVIEW_SectionStr(), "Y") << "neither a deleted mark nor a label with a digit counts";
    mark("Z", 106);
    SetSectionStr();
    EXPECT_STREQ(AUXVIEW_SectionStr(), "AA");
}

TEST_F(AuxViewToolsTest, AQuickBarLabelLongerThanTheBufferIsCut)
{
    char texts[2][255];
    // With row 0 filled to its last byte, the copy has to stop at the size of its destination. The
    // empty string in row 1 puts a terminator directly behind the 255 characters.
    std::memset(texts[0], 'Q', sizeof texts[0]);  // no terminator at all
    std::strcpy(texts[1], "");
    const unsigned char types[1] = {3};
    QBSection(texts, types, 1, 0);
    EXPECT_EQ(std::strlen(AUXVIEW_SectionStr()), AUXVIEW_LabelSize - 1);
    // Only the first two bytes of the row change; the Qs behind the new terminator stay there and
    // must not get into the label.
    std::strcpy(texts[0], "X");
    QBAuxView(texts, types, 1, 1);
    EXPECT_STREQ(AUXVIEW_SectionStr(), "X");
}

// ---- Placing ----

TEST_F(AuxViewToolsTest, LockPtHoldsAPointToItsAxisOrToTheDirection)
{
    const struct {
        Pt3D dir;
        short x, y, ex, ey;
    } cases[] = {
        {Pt3D(0, 0, 0), 30, 40, 30, 40},  // free
        {Pt3D(1, 0, 0), 30, 40, 5, 40},   // vertical moves only: x stays
        {Pt3D(0, 1, 0), 30, 40, 30, 6},   // horizontal moves only: y stays
        {Pt3D(0.6, 0.8, 0), 20, 0, 7, -9},  // onto the line (window y downwards), truncated
    };
    for (const auto& c : cases) {
        short x = c.x, y = c.y;
        // The two reference points serve different cases. An axis lock takes the held coordinate
        // from (5, 6), while a slanted lock projects onto the line through (0, 0): (20, 0) along
        // (0.6, 0.8) is 12, which gives (7.2, 9.6), and with y turned downwards and the fractions
        // cut off (7, -9). Rounding would give -10.
        LockPt(c.dir, 0, 0, 5, 6, &x, &y);
        EXPECT_EQ(x, c.ex) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(y, c.ey) << c.dir.x << "," << c.dir.y;
    }
}

TEST_F(AuxViewToolsTest, AFoldLineAlongAnAxisLocksTheNewViewToTheOtherAxis)
{
    AuxViewClass* parent = topView();
    const Pt3D horizontal[2] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    const Pt3D vertical[2] = {Pt3D(0, 0, 0), Pt3D(0, 10, 0)};
    const Pt3D slanted[2] = {Pt3D(0, 0, 0), Pt3D(10, 10, 0)};
    const Pt3D h = GetPositionVector(parent, horizontal), v = GetPositionVector(parent, vertical);
    // These are lock codes for LockPt, not directions to move in, and are therefore compared
    // exactly. The horizontal fold line gives (1, 0), which holds x and lets the new view move up
    // and down; read as a direction it would mean the opposite.
    EXPECT_EQ(h.x, 1);
    EXPECT_EQ(h.y, 0);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 1);
    const Pt3D s = GetPositionVector(parent, slanted);
    // Either sign describes the same line to hold to, so only the size is checked: a unit
    // direction at 45 degrees has parts of about 0.707.
    EXPECT_NEAR(std::fabs(s.x), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(std::fabs(s.y), std::sqrt(0.5), 1e-9);
    // A two-point section across the window's x direction keeps off the
    // lock codes.
    const Pt3D d = AUXVIEW_SectionDirection(parent, Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    EXPECT_FALSE(d.x == 1 && d.y == 0);
    EXPECT_FALSE(d.x == 0 && d.y == 1);
}

// ---- Section lines ----

TEST_F(AuxViewToolsTest, AVerticalCutRunsAcrossTheParentsGeometryATenthLongerAtEachEnd)
{
    AuxViewClass* parent = topView();
    // This line spans y from -10 to 40, a height of 50, so a tenth is 5 and the cut has to run
    // from -15 to 45.
    childLine(parent, Pt3D(-20, -10, 0), Pt3D(30, 40, 0));
    // The cut point gives only the position; the length comes from the parent's geometry, so the
    // second point stays at its default.
    Pt3D cut[2] = {Pt3D(5, 0, 0), Pt3D()};
    AuxViewClass* section = AUXVIEW_MakeSection(parent, 0, cut);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->m_flags.subType, AUXVIEW_Section);
    Pt3D line[3];
    // The returned number tells the cut's direction: 100 for the vertical cut here, 99 for the
    // horizontal one in the next test.
    EXPECT_EQ(AUXVIEW_SectionLinePoints(parent, section, 0, line), 100);
    // Which end comes first is not part of the rule, so the ends are sorted before they are
    // compared.
    const double lo = std::min(line[0].y, line[2].y), hi = std::max(line[0].y, line[2].y);
    EXPECT_NEAR(lo, -10 - 5, 1e-9);
    EXPECT_NEAR(hi, 40 + 5, 1e-9);
    for (const Pt3D& p : line) EXPECT_NEAR(p.x, 5, 1e-9);
    // The middle entry is the picked point and not the midpoint of the line, which would be at y
    // 15.
    EXPECT_NEAR(line[1].y, 0, 1e-9);
    // AUXVIEW_MakeSection returns a view that is not listed yet, so the test still owns it and has
    // to delete it.
    delete section;
}

TEST_F(AuxViewToolsTest, AParentWithoutGeometryGivesALineAcrossItsWindowLess20PixelsASide)
{
    AuxViewClass* parent = topView();
    Pt3D cut[2] = {Pt3D(0, 0, 0), Pt3D()};
    AuxViewClass* section = AUXVIEW_MakeSection(parent, 1, cut);
    ASSERT_NE(section, nullptr);
    Pt3D line[3];
    EXPECT_EQ(AUXVIEW_SectionLinePoints(parent, section, 1, line), 99);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    parent->view->ModToWin(line[0], &x0, &y0);
    parent->view->ModToWin(line[2], &x1, &y1);
    const double inner = (parent->view->data.sMaxX - 20) - (parent->view->data.sMinX + 20);
    // The tenth at each end is added after the 20 pixels a side are taken off. In a window 400
    // pixels wide, 360 remain and the line becomes 432 long, more than the window itself. The
    // tolerance of one pixel covers ends that are converted to whole pixels.
    EXPECT_NEAR(std::abs(x1 - x0), inner * 1.2, 1.0);
    delete section;
}

// Mode 2 is the pick of a section's parent and mode 4 that of an auxiliary view's parent. Mode 1
// takes even the detail and section views that mode 4 refuses.
TEST_F(AuxViewToolsTest, SectionsAcceptOnlyStandardParentsAuxiliaryViewsAlsoAuxiliaryOnes)
{
    const struct {
        long mode;
        unsigned char kind;
        bool accepted;
    } cases[] = {{2, AUXVIEW_Standard, true},  {2, AUXVIEW_Auxiliary, false}, {2, AUXVIEW_Detail, false},
                 {4, AUXVIEW_Standard, true},  {4, AUXVIEW_Auxiliary, true},  {4, AUXVIEW_Detail, false},
                 {4, AUXVIEW_Section, false},  {1, AUXVIEW_Detail, true},     {1, AUXVIEW_Section, true}};
    // The kind is converted to int for the message because an unsigned char would be printed as a
    // character.
    for (const auto& c : cases) EXPECT_EQ(AUXVIEW_PickAccepts(c.mode, c.kind), c.accepted) << c.mode << " " << int(c.kind);
}

// ---- Detail views ----

TEST_F(AuxViewToolsTest, ADetailIsItsParentsScaleTimesTheDetailScaleAndTinyCirclesMakeNothing)
{
    // A parent scale of 0.5 times the detail scale of 2 from SetUp gives 1.0, which differs from
    // both factors, so a detail that took over just one of them would fail.
    AuxViewClass* parent = topView(0.5);
    // The two points are 1e-5 apart, too small a circle for a detail, so the result is null;
    // callers have to expect that.
    EXPECT_EQ(AUXVIEW_MakeDetail(parent, Pt3D(0, 0, 0), Pt3D(1e-5, 0, 0)), nullptr);
    AuxViewClass* detail = AUXVIEW_MakeDetail(parent, Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->m_flags.subType, AUXVIEW_Detail);
    EXPECT_DOUBLE_EQ(detail->scale, 1.0);
    list.Insert(detail);
    // The entry bar call names no view. The typed scale goes to the last view, so the detail has
    // to be set as that first.
    AUXVIEW_LastView() = detail;
    char texts[4][255] = {"B", "3", "", ""};
    // The types run parallel to the rows of texts: 3 marks the row with the label, 1 the row with
    // the number.
    const unsigned char types[2] = {3, 1};
    QBDetailScale(texts, types, 2, 0);
    EXPECT_DOUBLE_EQ(detail->scale, 3.0) << "the typed scale itself, not times the parent's";
    std::strcpy(texts[1], "-2");
    std::strcpy(texts[0], "C");
    QBDetailScale(texts, types, 2, 0);
    EXPECT_DOUBLE_EQ(AUXVIEW_DetailScale(), 3.0) << "a scale that is not above 0 is ignored";
    EXPECT_STREQ(AUXVIEW_SectionStr(), "C") << "the label typed with it is taken";
}

// ---- Auxiliary views ----

TEST_F(AuxViewToolsTest, AnAuxiliaryViewWhoseFirstRegenerationFailsIsUnlinkedAndDeleted)
{
    AuxViewClass* parent = topView();
    AuxViewClass* copy = parent->Copy(Matrix4(), AUXVIEW_Auxiliary);
    ASSERT_NE(copy, nullptr);
    // The copy's links are cleared so that the parent link made next is the only one it has when
    // the regeneration fails.
    LINK_RemoveLinks(copy, 0, 0);
    LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
    // The stub takes the place of the first regeneration and reports failure by returning 0.
    AUXVIEW_FirstRegenSeam() = [](AuxViewClass*) -> short { return 0; };
    // After this call the copy is gone and its pointer must not be used, so the checks go through
    // the parent's links and the list, whose one remaining entry is the parent.
    EXPECT_EQ(AUXVIEW_FirstRegenOrDiscard(parent, copy), nullptr);
    EntData* child = nullptr;
    EXPECT_FALSE(LINK_GetCLink(parent->Links(), LINK_AUXVIEW_PARENT, 1, &child)) << "no link left";
    EXPECT_EQ(list.Count(), 1) << "nothing listed";
}

// ---- Regen Views ----

TEST_F(AuxViewToolsTest, RegenViewsLeavesAViewFrozenOnlyWhenItWasFrozenBefore)
{
    EXPECT_EQ(AUXVIEW_CountPendingViews(), 0);
    AuxViewClass* frozen = topView();
    AuxViewClass* due = topView();
    AuxViewClass* upToDate = topView();
    // A frozen value of 2 counts as pending and settles at 1, still frozen, whereas the view that
    // is merely due ends at 0. The third view is neither, so both counts are 2.
    frozen->frozen = 2;
    due->m_flags.regenDue = 1;
    EXPECT_EQ(AUXVIEW_CountPendingViews(), 2);
    EXPECT_EQ(AUXVIEW_RegenPendingViews(), 2);
    EXPECT_EQ(frozen->frozen, 1);
    EXPECT_EQ(due->frozen, 0);
    EXPECT_EQ(upToDate->frozen, 0);
}

// ---- The context menu ----

TEST_F(AuxViewToolsTest, TheMenuTabIsTheTopLeft20By10PixelsOfTheFrame)
{
    AuxViewClass* v = topView();
    const short l = v->view->data.sMinX, t = v->view->data.sMinY;
    EXPECT_TRUE(AUXVIEW_OnMenuTab(v, l, t));
    // The limits are inclusive: 20 pixels right and 10 down still hit the tab, and one more in
    // either direction misses it.
    EXPECT_TRUE(AUXVIEW_OnMenuTab(v, l + 20, t + 10));
    EXPECT_FALSE(AUXVIEW_OnMenuTab(v, l + 21, t + 10));
    EXPECT_FALSE(AUXVIEW_OnMenuTab(v, l + 20, t + 11));
    EXPECT_FALSE(AUXVIEW_OnMenuTab(v, l - 1, t));
}

TEST_F(AuxViewToolsTest, EachMenuCommandIsOneUndoCommandAndChangeViewOnAnAuxiliaryViewNone)
{
    DrawingUndoScope scope;
    AuxViewClass* v = topView();
    childLine(v, Pt3D(-20, -10, 0), Pt3D(30, 40, 0));
    using Command = void (*)(AuxViewClass*);
    // Deleting comes last because the other commands need a live view.
    const Command commands[] = {DoCenterView, DoShrinkView, DoZoomView, DoDeleteView};
    long expected = 0;
    for (Command c : commands) {
        // The view is activated anew for each command, so the test does not depend on whether the
        // command before it ended the editing.
        ChangeActivation(v);
        c(v);
        EXPECT_EQ(scope.list.UndoCount(), ++expected);
    }
    // The view can still be read here because deleting only flags it, which is also what lets undo
    // bring it back.
    EXPECT_EQ(v->m_flags.deleted, 2) << "deleted";
    // A drag that ends where it began leaves its one command.
    AuxViewClass* w = topView();
    const short window = globals->curWindowId;
    // With a window id that no event carries, the drag sees no movement and ends at its starting
    // point. The real id is put back right after the call.
    globals->curWindowId = 77;  // no event of the drawing window follows
    EXPECT_FALSE(AUXVIEW_DragFrame(w, 300, 300, 9));
    globals->curWindowId = window;
    EXPECT_EQ(scope.list.UndoCount(), ++expected);
    // Change view leaves an auxiliary view alone.
    w->m_flags.SetSubType(AUXVIEW_Auxiliary);
    const Pt3D before = w->view->data.viewNorm;
    DoChangeView(w);
    EXPECT_EQ(scope.list.UndoCount(), expected);
    EXPECT_EQ(w->view->data.viewNorm.z, before.z);
}

TEST_F(AuxViewToolsTest, TheChangeViewDialogsApplyTurnsAnAuxiliaryViewAndKeepsItsState)
{
    AuxViewClass* v = topView();
    v->m_flags.SetSubType(AUXVIEW_Auxiliary);
    // A value set by hand shows whether the turn resets the view's state.
    v->stateFlag = 3;
    ChangeActivation(v);
    EXPECT_EQ(AUXVIEW_TurnToListPosition(static_cast<short>(AUXVIEW_ChangeViewSeparator), true), 0);
    // List positions and view ids are different numbers, so the expected view is built from the
    // converted id and not from 7.
    const short id = ItemToViewId(7);
    ASSERT_EQ(AUXVIEW_TurnToListPosition(7, true), 1);
    ViewClass expected;
    expected.MakeView(id, 0);
    const Pt3D n = v->view->data.viewNorm, e = expected.data.viewNorm;
    EXPECT_NEAR(n.x, e.x, 1e-9);
    EXPECT_NEAR(n.y, e.y, 1e-9);
    EXPECT_NEAR(n.z, e.z, 1e-9);
    // For a view still looking from the top this sum is 0. Without the check, the comparison above
    // would also pass if position 7 were the top view and nothing had been turned.
    EXPECT_GT(std::fabs(n.z - topView()->view->data.viewNorm.z) + std::fabs(n.x) + std::fabs(n.y), 0.5)
        << "the view was turned away from the top";
    char name[256] = "", shown[256] = "";
    VIEW_GetViewName(name, static_cast<unsigned char>(id));
    v->GetName(shown, sizeof shown);
    EXPECT_STREQ(shown, name);
    EXPECT_EQ(v->stateFlag, 3);
    ChangeActivation(nullptr);
    EXPECT_EQ(AUXVIEW_TurnToListPosition(7, true), 0) << "no view being edited";
}

TEST_F(AuxViewToolsTest, ExplodeRetiresEveryEntityOfTheViewInOneCommandThatUndoBringsBack)
{
    DrawingUndoScope scope;
    AuxViewClass* v = topView();
    v->drawName = 0;
    // The three lines hang on the view by different links: the default one of childLine,
    // view-dependent and copy. Explode has to follow them all, or a line would stay behind with a
    // deleted owner.
    LineClass* curve = childLine(v, Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* placed = childLine(v, Pt3D(0, 5, 0), Pt3D(10, 5, 0), LINK_AUXVIEW_VIEWDEPEND);
    LineClass* copy = childLine(v, Pt3D(0, 9, 0), Pt3D(10, 9, 0), LINK_AUXVIEW_COPY);
    ChangeActivation(v);
    DoExplodeView(v);
    EXPECT_EQ(scope.list.UndoCount(), 1);
    EXPECT_EQ(v->m_flags.deleted, 2);
    for (EntData* e : {static_cast<EntData*>(curve), static_cast<EntData*>(placed), static_cast<EntData*>(copy)})
        EXPECT_NE(e->m_flags.deleted, 0) << "nothing stays owned by the deleted view";
    // An owning view id of 0 means the sheet. The three originals are deleted and belong to the
    // view, so only the exploded copies are counted.
    long sheetLines = 0;
    list.ForEachData([&](EntData* e) {
        if (e->m_flags.deleted == 0 && e->m_flags.type == ENT_LINE && e->m_flags.owningViewId == 0) ++sheetLines;
    });
    EXPECT_EQ(sheetLines, 3) << "the exploded copies are on the sheet";
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    // One undo is enough, because the view and its entities were retired in a single command.
    UNDO_UndoCmd(0);
    EXPECT_EQ(v->m_flags.deleted, 0);
    for (EntData* e : {static_cast<EntData*>(curve), static_cast<EntData*>(placed), static_cast<EntData*>(copy)})
        EXPECT_EQ(e->m_flags.deleted, 0);
}

// ---- Properties ----

TEST_F(AuxViewToolsTest, PropertiesRegenerateOnlyWhenTheContentChanges)
{
    const struct {
        const char* what;
        short renderFrom;
        int32_t renderTo;
        short freeze;
        double scale;
        bool regenerated;
    } cases[] = {{"3 to 5", 3, 5, 0, 1.0, false},
                 {"3 to 7", 3, 36, 0, 1.0, true},
                 {"freeze only", 3, 3, 1, 1.0, false},
                 {"scale", 3, 3, 0, 2.0, true}};
    for (const auto& c : cases) {
        DrawingUndoScope scope;
        // Each case needs a fresh view, since a hidden-line mark left by one regeneration would
        // pass for a regeneration in the next case.
        AuxViewClass* v = topView();
        v->renderMode = c.renderFrom;
        v->lineMode = 20;
        qozAuxPropsDlgC d(0, 0);
        // The dialog is never run. It is filled from the view, a few fields are changed as a user
        // would change them, and the rest go back with the values they came with.
        AUXVIEW_PropsFromView(v, d);
        d.renderMode = c.renderTo;
        d.frozen = c.freeze;
        d.scale = c.scale;
        // The own view's hidden-line mark is set by every regeneration.
        AUXVIEW_PropsToView(v, d);
        EXPECT_EQ(v->view->data.hiddenLineFlag != 0, c.regenerated) << c.what;
        EXPECT_EQ(scope.list.UndoCount(), 1) << c.what;
    }
}

TEST_F(AuxViewToolsTest, AFrameEditedAtScaleTwoKeepsTheContentWhereItIsOnTheSheet)
{
    DrawingUndoScope scope;
    // At scale 1 sheet and view lengths are equal and a missing conversion would not show; at 2 it
    // does.
    AuxViewClass* v = topView(2.0);
    const Pt3D content(12, 7, 0);
    const Pt3D before = ViewToSheet(v, content);
    qozAuxPropsDlgC d(0, 0);
    AUXVIEW_PropsFromView(v, d);
    const double left = v->frameLeft;
    // Moving the right edge by 40 and the top by 20 shifts the frame's middle by 20 and 10 on the
    // sheet, which is 10 and 5 in the view at scale 2. The view has to make up for that, or the
    // content would move along with the frame.
    d.frameRight += 40;
    d.frameTop -= 20;
    AUXVIEW_PropsToView(v, d);
    const Pt3D after = ViewToSheet(v, content);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
    EXPECT_EQ(v->frameLeft, left) << "an untouched edge keeps its exact value";
    EXPECT_EQ(v->autoShrink, 0);
}

TEST_F(AuxViewToolsTest, TurningTheSectionHatchOffDeletesItsHatchesAndUndoBringsThemBack)
{
    DrawingUndoScope scope;
    AuxViewClass* v = topView();
    v->m_flags.SetSubType(AUXVIEW_Section);
    // The hatch is switched on before the dialog is filled, so that the 0 set later is a change
    // and not the value already there.
    v->sectionHatch = 1;
    auto* hatch = new drawing_testing::TestEntity(ENT_HATCH, 4);
    list.Insert(hatch);
    LINK_AddPCLink(v, hatch, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    qozAuxPropsDlgC d(0, 0);
    AUXVIEW_PropsFromView(v, d);
    d.sectionHatch = 0;
    AUXVIEW_PropsToView(v, d);
    EXPECT_NE(hatch->m_flags.deleted, 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(hatch->m_flags.deleted, 0);
}

// ---- The projected copy ----

TEST_F(AuxViewToolsTest, AnOptionDragCopiesTheViewTurnedTowardsTheDragHeldToTheLargerMovement)
{
    // The larger movement picks the axis, and the eye goes to the side dragged to. Window y runs
    // downwards, so a dy of -100 means up and puts the eye at +y; at 60 and 60 the tie goes to the
    // vertical, which is down.
    const struct {
        const char* where;
        short dx, dy;
        Pt3D eye;
    } cases[] = {{"right", 100, 10, Pt3D(1, 0, 0)},
                 {"left", -100, -5, Pt3D(-1, 0, 0)},
                 {"up", 5, -100, Pt3D(0, 1, 0)},
                 {"down", -5, 100, Pt3D(0, -1, 0)},
                 {"equal counts as vertical", 60, 60, Pt3D(0, -1, 0)}};
    for (const auto& c : cases) {
        DrawingUndoScope scope;
        AuxViewClass* v = topView();
        const short sx = 300, sy = 200;
        AuxViewClass* copy = AUXVIEW_ProjectedCopy(v, sx, sy, short(sx + c.dx), short(sy + c.dy));
        ASSERT_NE(copy, nullptr) << c.where;
        const Pt3D eye = eyeDirection(copy);
        EXPECT_NEAR(eye.x, c.eye.x, 1e-9) << c.where;
        EXPECT_NEAR(eye.y, c.eye.y, 1e-9) << c.where;
        EXPECT_NEAR(eye.z, c.eye.z, 1e-9) << c.where;
        EXPECT_EQ(scope.list.UndoCount(), 1) << c.where;
        EXPECT_EQ(ENT_State().activeAuxView, copy) << c.where;
        // The copy has become the active view, so it is released before the next case makes its
        // own.
        ChangeActivation(nullptr);
    }
}

TEST_F(AuxViewToolsTest, AnOptionDragOfASectionViewIsTakenAndChangesNothing)
{
    AuxViewClass* v = topView();
    v->m_flags.SetSubType(AUXVIEW_Section);
    ChangeActivation(v);
    const long before = list.Count();
    // This point lies on the right edge of the frame and 60 pixels below its top, well away from
    // the menu tab in the top left corner.
    const short right = v->view->data.sMaxX, y = static_cast<short>(v->view->data.sMinY + 60);
    globals->keyState[GlobalClass::optionKeyState] = 1;
    // A result of 1 means the click is used up, although no copy was made and the view stays
    // active.
    EXPECT_EQ(AUXVIEW_Activate(right, y, globals->curWindowId, 1), 1);
    // The key state is global; left set, it would turn later clicks into option clicks.
    globals->keyState[GlobalClass::optionKeyState] = 0;
    EXPECT_EQ(list.Count(), before);
    EXPECT_EQ(ENT_State().activeAuxView, v);
    ChangeActivation(nullptr);
}

// ---- Clicks ----

TEST_F(AuxViewToolsTest, AClickActivatesSwitchesAndLeavesViews)
{
    AuxViewClass* a = topView();
    AuxViewClass* b = frame(600, 700, 900, 300);
    const short w = globals->curWindowId;
    // A result of 1 says that the click was used to change the activation, 0 that it is left for
    // the tool. The second view spans x from 600 to 900, so x 300 and x 750 fall into different
    // views.
    EXPECT_EQ(AUXVIEW_Activate(300, 500, w, 1), 1);
    EXPECT_EQ(ENT_State().activeAuxView, a);
    EXPECT_EQ(curview, a->view);
    EXPECT_EQ(AUXVIEW_Activate(300, 500, w, 1), 0) << "a click inside the active view is the tool's";
    EXPECT_EQ(AUXVIEW_Activate(750, 500, w, 1), 1);
    EXPECT_EQ(ENT_State().activeAuxView, b);
    EXPECT_EQ(curview, b->view);
    // This point lies outside both frames, so the click leaves the view and the sheet becomes the
    // current view again. The same click repeated finds no active view and gives 0.
    EXPECT_EQ(AUXVIEW_Activate(580, 900, w, 1), 1);
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    EXPECT_EQ(curview, &sheet);
    EXPECT_EQ(AUXVIEW_Activate(580, 900, w, 1), 0) << "nothing to leave";
    globals->auxViewActivationEnabled = 0;
    EXPECT_EQ(AUXVIEW_Activate(300, 500, w, 1), 0);
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    // The checks above are EXPECTs, which let the test go on after a failure, so this global
    // switch is put back in that case too.
    globals->auxViewActivationEnabled = 1;
}

// ---- Paste ----

TEST_F(AuxViewToolsTest, PasteIntoAnAuxiliaryViewCopiesPlainCurvesIntoItAndLinksNoModel)
{
    DrawingUndoScope scope;
    AuxViewClass* v = topView();
    v->m_flags.SetSubType(AUXVIEW_Auxiliary);
    auto* source = new LineClass(Pt3D(0, 0, 0), Pt3D(5, 5, 0));
    list.Insert(source);
    EntListClass& clip = *ENT_State().clipboard;
    auto* clipped = static_cast<LineClass*>(source->Copy(Matrix4()));
    // The clipboard holds a copy, so the id of the original travels in its work word and leads
    // back to the entity in the document.
    clipped->m_workWord = static_cast<uint32_t>(source->m_flags.id);
    clip.Insert(clipped);
    ChangeActivation(v);
    // The paste runs inside a command opened here, and the list is closed before the results are
    // read.
    undo->InitList("Paste", 1);
    AUXVIEW_DoPasteLink(v);
    undo->CloseList();
    EntData* copy = nullptr;
    ASSERT_TRUE(LINK_GetCLink(v->Links(), LINK_AUXVIEW_COPY, 1, &copy));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->m_flags.owningViewId, v->m_flags.id);
    EntData* model = nullptr;
    EXPECT_FALSE(LINK_GetPLink(v->Links(), LINK_AUXVIEW_PARENT, 1, &model)) << "nothing linked as a model";
    // The clipboard belongs to the shared entity state and not to the test's list, so it is
    // emptied here.
    clip.FreeList(1);
    ChangeActivation(nullptr);
}

}  // namespace
