// The object editing dialog: its tabs and status line for a selection, its
// modes, Apply as one undo command with its roll-back, and the ini sections
// of its pages' controls.
#include "dialogs/edit_object/edit_dialog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/ini_file.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "dialogs/edit_object/curve_pages.h"
#include "drawing/auxview.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/platform_hooks.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "tools/entities/selection_menus.h"
#include "ui/dialog_layout.h"
#include "edit_object_fixture.h"

using namespace edit_object_testing;

namespace {

TEST_F(EditObjectTest, TabsAndStatusLineFollowWhatTheSelectionShares)
{
    open();
    const std::string geometry = text(3989);
    // Both geometric probes carry the title of the dialog's own geometric pages, so a line shows
    // that title twice: once for its own page and once for the probe.
    probe(geometry.c_str(), kindsOf({ENT_LINE}), 301);
    probe(geometry.c_str(), kindsOf({ENT_CIRCLE}), 302);
    probe("Every", EditKinds().set(), 303);
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(2, 0, 0), Pt3D(3, 0, 0));
    auto* c = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    char lineName[64] = "";
    a->GetSubName(lineName, 64, 0);
    const std::string attributes = text(3990);

    // The status line is a count, the objects' name when they share one, and a closing word:
    // text(2333) after 1, text(2334) after 2 and also after 0. A line with an arc has no common
    // name, so the name drops out.
    const struct {
        std::vector<EntData*> objects;
        std::string status;
        std::vector<std::string> tabs;
        bool apply;
    } cases[] = {
        // The dialog's own line page comes first, then the attributes page
        // and the probes.
        {{a}, std::string("1 ") + lineName + " " + text(2333), {geometry, attributes, geometry, "Every"}, true},
        {{a, b}, std::string("2 ") + lineName + " " + text(2334), {geometry, attributes, geometry, "Every"}, true},
        // The line pages meet an arc and the arc pages a line: none shows.
        {{a, c}, "2 " + text(2334), {attributes, "Every"}, true},
        {{}, "0 " + text(2334), {}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.status);
        // The previous case's objects are dropped, the new ones picked one by one, and the dialog
        // refreshed once at the end, so that it judges the whole selection.
        selection.DeSelect(0);
        for (EntData* e : k.objects)
            pick(e);
        DLG_EntEditUpdate(0);
        EXPECT_EQ(status(), k.status);
        EXPECT_EQ(tabs(), k.tabs);
        EXPECT_EQ(applyEnabled(), k.apply);
    }
}

TEST_F(EditObjectTest, APickedFaceOrAViewCurveIsEditedAsTheFeatureThatMadeIt)
{
    open();
    probe("Every", EditKinds().set(), 303);
    // A block, a tool united with it, and the union: the chain's faces and
    // edges carry the ids of the solid that brought them in.
    auto solid = [&](unsigned char sub) {
        auto* s = add(new SolidClass());
        s->m_flags.SetSubType(sub);
        return s;
    };
    SolidClass* block = solid(120);
    SolidClass* tool = solid(140);
    SolidClass* unite = solid(200);
    // The block is linked as history and the tool as an ordinary parent. The cases below show the
    // difference: face 3 is traced back to the block, while face 8 stays with the union although
    // the tool lists it too.
    LINK_AddPCLink(block, unite, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(tool, unite, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    // The union repeats the ids of both solids, 1 to 6 from the block and 7 to 9 from the tool.
    // Edge 40000 is in the union's list alone, which marks it as an edge that the union itself
    // made.
    block->data.faceIds = {1, 2, 3, 4, 5, 6};
    tool->data.faceIds = {7, 8, 9};
    unite->data.faceIds = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    block->data.edgeIds = {10, 11};
    unite->data.edgeIds = {10, 11, 40000};
    // A drawing view of the union and two of its curves.
    auto* view = add(new AuxViewClass());
    view->m_flags.SetSubType(AUXVIEW_Standard);
    // The curves below name their view by this id, so adding the view must already have given it
    // one.
    ASSERT_NE(view->m_flags.id, 0);
    LINK_AddPCLink(unite, view, LINK_AUXVIEW_PARENT, 0, LINK_CLASS_ORDINARY);
    // A view curve is tied to its model by the edge id it carries, the id of its view and a child
    // link from that view. For edge 10 the way back runs from the curve to the view, to the union,
    // and on to the block, whose list holds 10.
    auto viewCurve = [&](long edge) {
        LineClass* c = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        c->SetEdgeId(edge);
        c->m_flags.owningViewId = view->m_flags.id;
        LINK_AddPCLink(view, c, LINK_AUXVIEW_CHILD, 0, LINK_CLASS_ORDINARY);
        return c;
    };
    LineClass* blockEdge = viewCurve(10);
    LineClass* unionEdge = viewCurve(40000);
    LineClass* loose = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));

    // For a picked face, part is the face id; for a whole object it is -1. An id that no list
    // holds, such as 12345, falls back to the picked union, and a curve outside any view is edited
    // as itself.
    const struct {
        const char* what;
        EntData* picked;
        unsigned char kind;
        long part;
        EntData* edited;
    } cases[] = {
        {"a face the tool brought in", unite, PICK_KIND_FACE, 8, unite},
        {"a face of the block", unite, PICK_KIND_FACE, 3, block},
        {"a face no solid of the chain holds", unite, PICK_KIND_FACE, 12345, unite},
        {"the whole union", unite, PICK_KIND_EXTENTS, -1, unite},
        {"a view curve of a block edge", blockEdge, PICK_KIND_EXTENTS, -1, block},
        {"a view curve of an edge the union made", unionEdge, PICK_KIND_EXTENTS, -1, unite},
        {"a curve in no view", loose, PICK_KIND_EXTENTS, -1, loose},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        selection.DeSelect(0);
        pick(k.picked, k.kind, k.part);
        EXPECT_EQ(pTheEntEditDlg->GetFeatureParent(&selection, 0), k.edited);
        DLG_EntEditUpdate(0);
        char name[64] = "";
        k.edited->GetSubName(name, 64, 0);
        EXPECT_EQ(status(), std::string("1 ") + name + " " + text(2333)) << "the status line names the feature";
    }
    // The last case left one object selected, so index 1 is just past the end. That index, a
    // negative one and a null selection all give null.
    EXPECT_EQ(pTheEntEditDlg->GetFeatureParent(&selection, 1), nullptr);
    EXPECT_EQ(pTheEntEditDlg->GetFeatureParent(&selection, -1), nullptr);
    EXPECT_EQ(pTheEntEditDlg->GetFeatureParent(nullptr, 0), nullptr);
}

TEST_F(EditObjectTest, TheChosenTabIsKeptByNameAcrossARefreshElseTheFirstIsChosen)
{
    open();
    const std::string geometry = text(3989);
    probe(geometry.c_str(), kindsOf({ENT_LINE}), 301);
    probe(geometry.c_str(), kindsOf({ENT_CIRCLE}), 302);
    probe("Every", EditKinds().set(), 303);
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* c = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    // An object of a kind that no geometric page takes.
    auto* p = add(new FailingEntity());

    const std::string attributes = text(3990);
    select({l});
    EXPECT_EQ(currentTab(), geometry) << "the first tab at first";
    // For a line the tabs are its own page, the attributes, the line probe and then "Every", so
    // index 3 is the last one.
    chooseTab(3);
    EXPECT_EQ(currentTab(), "Every");
    select({c});
    EXPECT_EQ(currentTab(), "Every") << "kept by name for another kind";
    chooseTab(0);
    select({l});
    EXPECT_EQ(currentTab(), geometry) << "every geometric page carries the same name";
    select({p});
    EXPECT_EQ(tabs(), (std::vector<std::string>{attributes, "Every"}));
    EXPECT_EQ(currentTab(), attributes) << "a name no longer offered gives the first tab";
    // For a line the attributes tab stands second, behind a geometric one. Landing on it shows
    // that the name is what is kept: keeping index 0 would give the geometric tab, and so would
    // remembering the name chosen before.
    select({l});
    EXPECT_EQ(currentTab(), attributes) << "and the first tab's name is remembered";
}

TEST_F(EditObjectTest, EachModeLeavesTheDialogAsItsTableSaysAndTheWindowItemFollows)
{
    // The steps build on one another and must keep their order. Mode 1 shows the dialog and makes
    // it if needed, -1 hides it but keeps it, -2 switches between the two and 0 destroys it. Modes
    // -1, -5 and -4 make no dialog where there is none. The result is 1 when the dialog ends up
    // shown, else -1.
    const struct {
        short mode;
        short result;
        bool exists;
    } steps[] = {
        {-1, -1, false}, {1, 1, true}, {-1, -1, true}, {-2, 1, true}, {-2, -1, true},
        {-2, 1, true},   {0, -1, false}, {-5, -1, false}, {-4, -1, false}, {1, 1, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode);
        // Flipping the tick makes it wrong ahead of a step that ends as the previous one did, such
        // as -5 after 0. The call then has to set the tick even though the dialog's visibility
        // does not change.
        windowItemTicked() = !windowItemTicked();
        EXPECT_EQ(DLG_EditEntity(s.mode), s.result);
        EXPECT_EQ(pTheEntEditDlg != nullptr, s.exists);
        EXPECT_EQ(windowItemTicked(), s.result == 1) << "Window item 18 is ticked exactly when shown";
    }
}

// Organising the palettes brings the dialog back onto the screen (or hides
// it); a journal's factory layout puts it back where it first stood.
TEST_F(EditObjectTest, OnScreenBringsTheDialogBackOrHidesItAndResetPutsItWhereItFirstStood)
{
    DLG_EditEntityOnScreen(1); // no dialog: nothing
    DLG_ResetPosition();
    qozEntEditDlgC& dialog = open();
    // These bounds are taken before any move: they are the place that DLG_ResetPosition must
    // return to.
    qozRect first;
    dialog.GetBounds(first, 1);
    // With its left edge at 990 the dialog runs past the right edge of the 1024-pixel screen.
    dialog.Move(qozPoint{990, 300}, 1);
    DLG_EditEntityOnScreen(1);
    qozRect r;
    dialog.GetBounds(r, 1);
    EXPECT_LT(r.right, 1024) << "wholly on the 1024-pixel screen";
    EXPECT_TRUE(dialog.IsManaged());
    DLG_ResetPosition();
    dialog.GetBounds(r, 1);
    EXPECT_EQ(r.left, first.left);
    EXPECT_EQ(r.top, first.top);
    // The argument decides: 1 above brought the dialog back onto the screen, 0 hides it.
    DLG_EditEntityOnScreen(0);
    EXPECT_FALSE(dialog.IsManaged());
}

TEST_F(EditObjectTest, TwoDisablesNeedTwoEnablesAndAnEnableAloneEnables)
{
    open();
    ProbePage* page = probe("Every", EditKinds().set(), 303);
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({l});
    // Returns how often the page was applied by one press of Apply. Nothing is typed, since the
    // page's counter rises even when there is no value to write, so 0 means that the dialog
    // refused the press.
    auto applies = [&] {
        const int before = page->applies;
        apply();
        return page->applies - before;
    };
    // Disables are counted: two are outstanding after these calls, one after the first -4 and none
    // after the second. Apply works again when none is left.
    DLG_EditEntity(-5);
    DLG_EditEntity(-5);
    EXPECT_EQ(applies(), 0) << "disabled";
    DLG_EditEntity(-4);
    EXPECT_EQ(applies(), 0) << "one disable still outstanding";
    DLG_EditEntity(-4);
    EXPECT_EQ(applies(), 1);
    DLG_EditEntity(-4); // beeps: nothing outstanding
    EXPECT_EQ(applies(), 1) << "an enable without a disable leaves the dialog enabled";
    DLG_EditEntity(-5);
    DLG_EditEntity(-4);
    EXPECT_EQ(applies(), 1) << "and counts nothing against a later disable";
}

TEST_F(EditObjectTest, DisplayAtStartupReopensTheDialogOnlyWhenItWasShown)
{
    for (bool wasShown : {true, false}) {
        SCOPED_TRACE(wasShown ? "shown" : "hidden");
        DLG_EditEntity(1);
        // The dialog is shown first and then hidden, so that in the second pass it exists but is
        // not visible when its state is saved.
        if (!wasShown)
            DLG_EditEntity(-1);
        // Mode 100 writes the dialog's visibility to the ini file, and mode 99 below reads it back
        // as at the start of a session.
        DLG_EditEntity(100);
        {
            IniFile ini(DLGC_DialogsIniPath(), false);
            // The default handed to GetBool is the opposite of the expected value, so a missing
            // entry fails the check instead of passing by luck.
            EXPECT_EQ(ini.GetBool("Edit Object", "DisplayAtStartup", !wasShown), wasShown);
        }
        DLG_EditEntity(0);
        // NewOption is cleared so that the 1 found below comes from mode 99, which sets it when it
        // reopens the dialog and leaves it alone otherwise.
        NewOption = 0;
        EXPECT_EQ(DLG_EditEntity(99), wasShown ? 1 : -1);
        EXPECT_EQ(pTheEntEditDlg != nullptr, wasShown);
        EXPECT_EQ(windowItemTicked(), wasShown);
        EXPECT_EQ(NewOption, wasShown ? 1 : 0);
        // The next pass has to start without a dialog.
        DLG_EditEntity(0);
    }
}

TEST_F(EditObjectTest, ApplyWritesEveryPageInOneUndoCommandThatOneUndoTakesBack)
{
    open();
    ProbePage* lines = probe(text(3989).c_str(), kindsOf({ENT_LINE}), 301);
    ProbePage* every = probe("Every", EditKinds().set(), 303);
    // With point at -1 this probe writes the objects' resolution. The line probe keeps its default
    // and writes the x of point 0, so the two pages change different values of the same lines.
    every->point = -1;
    (void)lines;
    // The starts differ, 1 and 2, so the undo must give each line its own old value back and not
    // one value for both.
    LineClass* a = line(Pt3D(1, 0, 0), Pt3D(9, 0, 0));
    LineClass* b = line(Pt3D(2, 0, 0), Pt3D(9, 0, 0));
    select({a, b});
    typeInto(301, "4");
    // The tab changes between the two entries, and Apply must still find both the 4 and the 5.
    chooseTab(2);
    typeInto(303, "5");
    const long before = undoList.UndoCount();
    apply();
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(undoList.TopUndoCmd()->Name(), text(2335));
    EXPECT_EQ(a->GetPts(0).x, 4.0);
    EXPECT_EQ(b->GetPts(0).x, 4.0);
    EXPECT_EQ(a->m_flags.resolution, 5);
    EXPECT_EQ(b->m_flags.resolution, 5);
    EXPECT_EQ(number(*pTheEntEditDlg, 301), 4.0) << "the dialog reloads from the objects";
    EXPECT_TRUE(applyEnabled());
    // One undo reverts what both pages wrote: the starts go back from 4 to 1 and 2, and the
    // resolution from 5 to 2.
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->GetPts(0).x, 1.0);
    EXPECT_EQ(b->GetPts(0).x, 2.0);
    EXPECT_EQ(a->m_flags.resolution, 2);
}

TEST_F(EditObjectTest, AFailedRegenerationShowsItsNoteOnceAndLeavesTheDocumentAsBefore)
{
    open();
    ProbePage* page = probe("Every", EditKinds().set(), 303);
    auto* failing = add(new FailingEntity());
    // Giving the page the failing entity makes its Apply lead to a regeneration that cannot
    // succeed.
    page->failing = failing;
    LineClass* l = line(Pt3D(1, 0, 0), Pt3D(9, 0, 0));
    select({l});
    typeInto(303, "7");
    const long before = undoList.UndoCount();
    std::vector<std::string> notes;
    // The answer is queued before Apply because the note's box opens and waits while Apply is
    // still running.
    answer({readBox(notes)});
    apply();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], text(2332));
    EXPECT_EQ(l->GetPts(0).x, 1.0) << "the edit is rolled back";
    // The command that was rolled back must not stay in the undo list either.
    EXPECT_EQ(undoList.UndoCount(), before);
    EXPECT_EQ(number(*pTheEntEditDlg, 303), 1.0) << "the dialog shows the unchanged object";
}

TEST_F(EditObjectTest, AFailedRegenerationAfterAnApplyThatRecordedNothingKeepsTheUsersCommand)
{
    open();
    ProbePage* page = probe("Every", EditKinds().set(), 303);
    auto* failing = add(new FailingEntity());
    LineClass* l = line(Pt3D(1, 0, 0), Pt3D(9, 0, 0));
    // The user's own command, before the dialog's.
    undoList.InitList("user's move", 1);
    // The points are saved before they change, so the command holds the old x of 1, and closing
    // the list makes it a finished command of its own.
    undoList.SavePts(l);
    l->SetPts(0, Pt3D(3, 0, 0));
    undoList.CloseList();
    select({l});
    // Left due by an earlier edit: this Apply changes nothing, yet regenerates.
    failing->m_flags.SetRegenDue(1);
    std::vector<std::string> notes;
    answer({readBox(notes)});
    apply();
    // The page was applied but recorded nothing, so the newest command is still the user's move. A
    // roll-back that simply undid the newest command would take the line from 3 back to 1.
    EXPECT_EQ(page->applies, 1);
    EXPECT_EQ(notes.size(), 1u);
    ASSERT_NE(undoList.TopUndoCmd(), nullptr);
    EXPECT_EQ(undoList.TopUndoCmd()->Name(), std::string("user's move"));
    EXPECT_EQ(l->GetPts(0).x, 3.0) << "the user's command is not undone";
}

TEST_F(EditObjectTest, AnApplyRaisedWhileApplyRunsIsIgnored)
{
    open();
    ProbePage* page = probe("Every", EditKinds().set(), 303);
    LineClass* l = line(Pt3D(1, 0, 0), Pt3D(9, 0, 0));
    select({l});
    typeInto(303, "2");
    // The hooks are shared by all tests, so the copy goes back as soon as Apply returns.
    const EntHooks saved = ENT_Hooks();
    // The regeneration's progress report polls the events: a second press of
    // Apply arrives there.
    static qozEntEditDlgC* dlg = nullptr;
    // The hook's lambda captures nothing and reaches the dialog through this static. It is
    // assigned here because a static's initialiser runs just once.
    dlg = pTheEntEditDlg;
    ENT_Hooks().showStatus = [](const char*, long, long) { dlg->ForceApply(); };
    // Marking the line as due gives the regeneration some work, and with it the progress report
    // that presses Apply again.
    page->beforeWrite = [l] { LINK_SetRegenDue(1, l); l->m_flags.SetRegenDue(1); };
    apply();
    ENT_Hooks() = saved;
    // A second run would have raised this counter to 2.
    EXPECT_EQ(page->applies, 1);
    EXPECT_EQ(l->GetPts(0).x, 2.0);
}

TEST_F(EditObjectTest, APageAfterOneThatClosesASelectionBracketStillWritesWhatWasTyped)
{
    open();
    ProbePage* first = probe("Every", EditKinds().set(), 303);
    ProbePage* later = probe("Lines", kindsOf({ENT_LINE}), 304);
    // This runs inside the first page's Apply and asks for a refresh before the later page has had
    // its turn. A refresh carried out at once would reload the fields from the objects, and the 6
    // typed into 304 would be the line's old 1 again.
    first->beforeWrite = [] {
        ENTSEL_NotifySelect(1);
        ENTSEL_NotifySelect(2);
        DLG_EntEditUpdate(0); // what the outermost close asks for
    };
    LineClass* l = line(Pt3D(1, 0, 0), Pt3D(9, 0, 0));
    select({l});
    chooseTab(2);
    typeInto(304, "6");
    apply();
    EXPECT_EQ(later->applies, 1);
    EXPECT_EQ(l->GetPts(0).x, 6.0);
}

TEST_F(EditObjectTest, ControlsOfEveryPageHaveSectionsOfTheirOwn)
{
    qozEntEditDlgC& d = open();
    const EditPageRow* rows = EDITDLG_PageTable();
    // Puts an empty label on the page at this index, counted from 0, and returns it.
    auto controlOn = [&](long page) {
        auto* label = new qozTextControl(&d, 0, 0, "", d.PageRect(4, 4, 60, 17));
        d.PageAt(page)->AddControl(label, 0);
        return label;
    };
    qozControl* lineThird = nullptr;
    for (int i = 0; i < 3; ++i)
        lineThird = controlOn(1);
    unsigned counter = 0;
    EXPECT_STREQ(rows[1].className, "qozLineEditPage");
    // A page's controls are numbered from 1 in the order they were added, so the number of the
    // last one equals the page's control count.
    EXPECT_EQ(std::string(d.QueryCtrlIniSection(lineThird, counter)),
              "LINE c" + std::to_string(d.PageAt(1)->ControlCount()));

    // Every page's first control: one section each, none shared.
    std::set<std::string> sections;
    for (long i = 0; i < qozEntEditDlgC::kPageCount; ++i) {
        // A page without controls is given a label, so that each page in the table contributes a
        // section name to the comparison.
        qozControl* first = d.PageAt(i)->ControlCount() > 0 ? d.PageAt(i)->ControlAt(0) : controlOn(i);
        char buffer[128];
        d.QueryCtrlIniSection(first, counter, buffer, sizeof buffer);
        // The insertion reports false for a name already in the set, which means two pages would
        // share one section.
        EXPECT_TRUE(sections.insert(buffer).second) << rows[i].className << ": " << buffer;
    }
    // Page 23 is index 22 in the loop above, and page 59 is index 58. Both have id 83, so a
    // section made of tab name and id alone would be the same for the two.
    EXPECT_EQ(sections.count(text(3989) + "83 c1"), 1u) << "page 23 keeps its tab name and id";
    EXPECT_EQ(sections.count("qozSolBendEditPage c1"), 1u) << "page 59 (also id 83) takes its class name";
    // Controls that sit on pages are numbered by their page and leave the caller's counter
    // untouched.
    EXPECT_EQ(counter, 0u);
}

TEST_F(EditObjectTest, ADumpedLayoutEditedForOneControlMovesThatControlOnly)
{
    // Pages 23 and 59 share id 83: one control each, at the same place.
    auto controlsOnPages = [] {
        // The dialog is looked up at each call because the test destroys it and opens another one
        // in between.
        qozEntEditDlgC& d = *pTheEntEditDlg;
        std::vector<qozControl*> out;
        for (long page : {22L, 58L}) {
            // Labels carry no id of their own, as the pages' labels do.
            auto* label = new qozTextControl(&d, unsigned(-1), 0, "", d.PageRect(4, 4, 60, 17));
            d.PageAt(page)->AddControl(label, 0);
            // The order is fixed: first the label on page 23, then the one on page 59. The checks
            // below rely on it.
            out.push_back(label);
        }
        return out;
    };
    open();
    // The labels must exist before the dump so that the file gets their sections. The pointers are
    // not needed in this round.
    controlsOnPages();
    // The labels came last on their pages: their sections are numbered so.
    const std::string faceSection =
        "[" + ISTR_Text(3989) + "83 c" + std::to_string(pTheEntEditDlg->PageAt(22)->ControlCount()) + "]";
    const std::string bendSection =
        "[qozSolBendEditPage c" + std::to_string(pTheEntEditDlg->PageAt(58)->ControlCount()) + "]";
    char dump[1024] = "", applied[1024] = "";
    // The two names differ by suffix: DumpDialogDef writes the first file and ApplyDialogDef reads
    // the second. Both are built from the open dialog, so they are fetched before it is destroyed.
    ASSERT_NE(_BuildIniFile(pTheEntEditDlg, dump, sizeof dump, "_Dump"), nullptr);
    ASSERT_NE(_BuildIniFile(pTheEntEditDlg, applied, sizeof applied, ""), nullptr);
    std::filesystem::create_directories(std::filesystem::path(dump).parent_path());
    // A dump left by an earlier run is removed, so the text read below was written by this one.
    std::filesystem::remove(dump);
    ASSERT_EQ(pTheEntEditDlg->DumpDialogDef(), 1);
    std::ifstream in(dump, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(text.find(bendSection), std::string::npos) << text.substr(0, 400);
    ASSERT_NE(text.find(faceSection), std::string::npos);
    // The bend page's control moves, and the file is applied from now on.
    const size_t section = text.find(bendSection);
    // The search starts at the bend page's heading, so it finds the Rect entry that follows it and
    // not one of an earlier section.
    const size_t rect = text.find("Rect=", section);
    ASSERT_NE(rect, std::string::npos);
    // The replacement ends before the carriage return or line feed, which keeps the file's line
    // ends. The numbers begin with left and top: 10 and 300 are what the checks at the end expect.
    text.replace(rect, text.find_first_of("\r\n", rect) - rect, "Rect=10,300,60,313");
    const size_t ignore = text.find("IgnoreThisDlg=TRUE");
    ASSERT_NE(ignore, std::string::npos);
    // "IgnoreThisDlg=TRUE" is 18 characters long. Its place is looked up after the Rect line was
    // replaced, because that replacement can shift the text behind it.
    text.replace(ignore, 18, "IgnoreThisDlg=FALSE");
    DLG_EditEntity(0);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog is opened again.
    std::ofstream(applied, std::ios::binary) << text;
    // The settings layer keeps the files it read: this one is read anew.
    IniFile::ForgetCopy(applied);

    open();
    // The new dialog gets the same labels in the same order, so they have the section numbers that
    // the dump recorded.
    const std::vector<qozControl*> placed = controlsOnPages();
    qozRect faceBefore, bendBefore;
    placed[0]->GetBounds(faceBefore, 1);
    placed[1]->GetBounds(bendBefore, 1);
    ASSERT_EQ(pTheEntEditDlg->ApplyDialogDef(), 1);
    qozRect faceAfter, bendAfter;
    placed[0]->GetBounds(faceAfter, 1);
    placed[1]->GetBounds(bendAfter, 1);
    // If the two pages shared a section through their id 83, this label would move along with the
    // other one.
    EXPECT_EQ(faceAfter, faceBefore) << "the other page's control stays";
    EXPECT_EQ(bendAfter.top, 300) << "the edited control moves";
    EXPECT_EQ(bendAfter.left, 10);
    // The edited layout must not reach tests that open the dialog later, so both files go, and
    // with them the copy that the settings layer keeps.
    std::filesystem::remove(dump);
    std::filesystem::remove(applied);
    IniFile::ForgetCopy(applied);
}

} // namespace

namespace {

// The control of the dialog that holds the keyboard focus, by its id; 0 for none.
unsigned focusedId(const qozEntEditDlgC& d)
{
    ControlClass* record = SYS_ControlRecord(d.GetSysObj());
    if (record == nullptr || record->controls == nullptr || record->controls->focus() == nullptr)
        return 0;
    // The focus is compared with the fields and the button that the tests here use. Ids without a
    // control or a record are passed over.
    for (unsigned id : {unsigned(qozLineEditPage::kLength), unsigned(qozLineEditPage::kAngle),
                        unsigned(qozLineEditPage::kStartX), unsigned(qozLineEditPage::kEndX),
                        unsigned(qozLineEditPage::kEndX + 2), unsigned(qozEntEditDlgC::kApplyId)})
        if (qozControl* c = d.FindControl(id); c != nullptr)
            if (ControlClass* r = SYS_ControlRecord(c->GetSysObj()); r != nullptr && r->control == record->controls->focus())
                return id;
    // Some control has the focus, but none of those listed above. The 1 sets this apart from the 0
    // for no focus at all.
    return 1;
}

class EditObjectEventsTest : public EditObjectTest {
protected:
    // Handles queued events until none is left. The limit of 60 keeps a handler that goes on
    // posting events from hanging the test.
    void pump()
    {
        short x = 0, y = 0, button = 0, window = 0;
        char k = 0;
        for (int i = 0; i < 60 && events().size() > 0; ++i)
            SYS_GetEvent(&x, &y, &k, &button, &window, 0);
    }
    // The bounds are measured within the dialog, while posted events carry screen positions, so
    // the middle point is converted before it is returned.
    qozPoint middleOf(unsigned id) const
    {
        qozRect r;
        EXPECT_TRUE(pTheEntEditDlg->GetControlBounds(id, r));
        return onScreen(pTheEntEditDlg->GetSysObj(), {short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)});
    }
    void clickOn(unsigned id)
    {
        postClick(middleOf(id));
        pump();
    }
    // Posts the press and the release over the middle of the control and handles both. The tests
    // click the field first, so that it has the focus when the keys arrive.
    void key(unsigned id, unsigned char c, uint16_t modifiers = 0)
    {
        const qozPoint at = middleOf(id);
        events().post(event(host::kKeyDown, at.x, at.y, c, modifiers));
        events().post(event(host::kKeyUp, at.x, at.y, c, modifiers));
        pump();
    }
};

// Whichever way Apply is reached, the keyboard stays on the field typed
// into: the next value is typed without a click.
TEST_F(EditObjectEventsTest, TheFocusStaysOnTheFieldItWasOnThroughAnApply)
{
    open();
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({a});
    ASSERT_EQ(currentTab(), text(3989));
    // The field member is where the focus must be after Apply: the field typed into for Return,
    // the Apply button itself for the click.
    struct Case {
        const char* how;
        unsigned field;
        const char* typed;
        bool byReturn;
    };
    // The cases run on the same line one after another. The click comes last, so the end's x of 4
    // that it applies is still there for the check after the loop.
    for (const Case& k : {Case{"Return in the length", qozLineEditPage::kLength, "5", true},
                          Case{"Return in the start's x", qozLineEditPage::kStartX, "2", true},
                          Case{"a click on Apply", qozEntEditDlgC::kApplyId, "", false}}) {
        SCOPED_TRACE(k.how);
        // A click on Apply follows a value typed into the end's x.
        const unsigned typedInto = k.byReturn ? k.field : unsigned(qozLineEditPage::kEndX);
        clickOn(typedInto);
        ASSERT_EQ(focusedId(*pTheEntEditDlg), typedInto);
        // Character 8 is the backspace. Twelve of them empty the field, so what is typed next
        // replaces the old number instead of adding to it.
        for (int i = 0; i < 12; ++i)
            key(typedInto, 8);
        for (const char* c = k.byReturn ? k.typed : "4"; *c != 0; ++c)
            key(typedInto, static_cast<unsigned char>(*c));
        // The count is taken after the typing, so the one new command belongs to the Return
        // (character 13) or to the click.
        const long undos = undoList.UndoCount();
        if (k.byReturn)
            key(k.field, 13);
        else
            clickOn(qozEntEditDlgC::kApplyId);
        EXPECT_EQ(undoList.UndoCount(), undos + 1) << "applied";
        EXPECT_EQ(focusedId(*pTheEntEditDlg), k.field) << "the focus is where it was";
    }
    EXPECT_NEAR(a->GetPts(1).x, 4, 1e-9) << "the end's x typed before the click";
}

// A line clicked with the selection tool shows its values in the QuickBar;
// an Apply that changes it shows the new ones there.
TEST_F(EditObjectTest, TheQuickBarShowsTheValuesOfTheObjectAnApplyChanged)
{
    // The bar lives on the test's stack, so the global pointer to it is cleared at the end, before
    // the bar is gone.
    QuickBarClass bar;
    gQBar = &bar;
    globals->curMenuId = kToolsPaletteId;
    globals->curMenuItem = TOOLS_Select;
    open();
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({a});
    ActivateQBFor(a);
    // Slot 6 of the bar's values holds the line's length; the check for 1 before Apply confirms
    // it.
    constexpr int kLength = 6;
    ASSERT_EQ(QBAR_ModifyEnt(1), a);
    ASSERT_NEAR(bar.values[kLength], 1, 1e-9);
    typeInto(qozLineEditPage::kLength, "5");
    apply();
    ASSERT_NEAR(a->Length(), 5, 1e-9);
    EXPECT_NEAR(bar.values[kLength], 5, 1e-9) << "the bar shows the applied length";
    EXPECT_EQ(QBAR_ModifyEnt(1), a) << "and still edits the line";
    gQBar = nullptr;
}

// Holds the menu and item numbers that the hook receives. A function's static can be reached from
// a lambda without captures, but it outlives the test, so the test clears it before use.
std::vector<std::pair<short, short>>& menuChoices()
{
    static std::vector<std::pair<short, short>> choices;
    return choices;
}

// A menu's key pressed while a field of the dialog has the keys runs its
// menu item, as it does over a drawing; the field's own editing keys stay
// the field's, and the field takes no letter of the shortcut.
TEST_F(EditObjectEventsTest, MenuShortcutsRunTheirItemsWhileAFieldHasTheKeys)
{
    PlatformHooks saved = PLATFORM_Hooks();
    PLATFORM_Hooks().menuKey = [](char c) -> long {
        switch (c) {
        // The answer packs the menu number into the upper 16 bits and the item into the lower 16:
        // menu 129, item 5 gives 129 * 65536 + 5 = 8454149. A result of 0 means that the key
        // belongs to no menu item.
        case 's': return (129L << 16) | 5; // File > Save
        case 'z': return (130L << 16) | 1; // Edit > Undo
        case 'a': return (130L << 16) | 11; // Edit > Select All
        default: return 0;
        }
    };
    PLATFORM_Hooks().menuAction = [](short menu, short item) { menuChoices().push_back({menu, item}); };
    menuChoices().clear();
    open();
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({a});
    const unsigned fieldId = qozLineEditPage::kLength;
    clickOn(fieldId);
    ASSERT_EQ(focusedId(*pTheEntEditDlg), fieldId);
    const std::string before = field(*pTheEntEditDlg, fieldId);
    key(fieldId, 's', host::kModCommand);
    key(fieldId, 'z', host::kModCommand);
    EXPECT_EQ(menuChoices(), (std::vector<std::pair<short, short>>{{129, 5}, {130, 1}})) << "Save, then Undo";
    EXPECT_EQ(field(*pTheEntEditDlg, fieldId), before) << "the field took no letter";
    EXPECT_EQ(focusedId(*pTheEntEditDlg), fieldId) << "the keys stay in the field";
    // Select All in a field selects its text: the field's own key.
    key(fieldId, 'a', host::kModCommand);
    EXPECT_EQ(menuChoices().size(), 2u) << "the field kept its own editing key";
    PLATFORM_Hooks() = saved;
}

// Without a saved place the dialog opens at the screen's right edge, beside
// the drawing, not over its middle; moved, it comes back where it was left,
// whether hidden and shown again or made anew in the next session.
TEST_F(EditObjectTest, TheDialogOpensBesideTheDrawingAndReopensWhereItWasLeft)
{
    short left = 0, top = 0, right = 0, bottom = 0, count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 1, 1);
    qozEntEditDlgC& dialog = open();
    qozRect r;
    ASSERT_TRUE(dialog.GetBounds(r, 0));
    // The left edge lies beyond the screen's centre line, so the whole dialog is in the right
    // half.
    EXPECT_GT(r.left, (left + right) / 2) << "not over the middle of the screen";
    EXPECT_LE(r.right, right) << "wholly on the screen";
    EXPECT_GE(r.top, top);

    ASSERT_TRUE(dialog.Move(qozPoint{300, 150}, 1));
    qozRect moved;
    // The place is read back after the move and serves as the reference, so the later checks do
    // not depend on how 300 and 150 relate to the reported bounds.
    ASSERT_TRUE(dialog.GetBounds(moved, 1));
    // Cancel hides the dialog without destroying it, so the reference is still usable in the next
    // check and open() shows the same dialog again.
    push(dialog, qozEntEditDlgC::kCancelId);
    ASSERT_FALSE(dialog.IsManaged());
    open();
    ASSERT_TRUE(pTheEntEditDlg->GetBounds(r, 1));
    EXPECT_EQ(r.left, moved.left) << "shown again where it was";
    EXPECT_EQ(r.top, moved.top);
    // Mode 0 destroys the dialog, which leaves the reference taken at the start dangling. From
    // here on the new dialog is reached through pTheEntEditDlg.
    DLG_EditEntity(0);
    open();
    ASSERT_TRUE(pTheEntEditDlg->GetBounds(r, 1));
    EXPECT_EQ(r.left, moved.left) << "made anew where it was";
    EXPECT_EQ(r.top, moved.top);
}

} // namespace
