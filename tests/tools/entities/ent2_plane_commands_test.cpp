// The plane commands of the Planes menu, run through the input pump with
// scripted picks and scripted answers to their alerts and dialogs, over a
// document with an undo list and the program's menu bar.
#include "tools/entities/plane_commands.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "display/view_upcalls.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/work_plane_dialog.h"
#include "input/input_hooks.h"
#include "input/shipped_pump_fixture.h"
#include "input/selection.h"
#include "entities/curves/line.h"
#include "entities/core/entity_hooks.h"
#include "display/window_hooks.h"
#include "ui/edit_controls.h"
#include "ui/validation_log_dialog.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "tools/entities/tools_entities_install.h"
#include "tools/selection/selection_tool.h"
#include "entities/core/layers.h"
#include "ui/system_dialogs.h"
#include "ui/dialog.h"
#include "ui/user_objects.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

// Runs the plane commands against a live document and checks the current plane, the menu and the
// undo list after each. Clicks and dialog answers are queued first, because a command reads them
// from the script while it runs and returns when it is done. The fixture lends the program its own
// preferences and undo list and copies the global hook tables before the tools install theirs. A
// test that queues a second round of answers clears the script and usually forgets the last
// answered dialog first.
class Ent2PlaneCommandsTest : public pump_testing::ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        if (HasFatalFailure()) return;
        savedPrefs = prefs;
        // The tests change preferences such as the grid and the view convention, so they work on
        // an own set instead of the shared one.
        ownPrefs = std::make_unique<UserPrefs>();
        prefs = ownPrefs.get();
        // The store loads the drafting assistant from the files: snapping stays off here.
        SmartCursor->EnableSnaps(1, 0);
        // The list is attached to the drawing before the drawing is made current, since the global
        // undo pointer is expected to follow from that; the assertion below checks it.
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        ASSERT_EQ(undo, &undoList);
        UNDO_InstallHooks();
        savedCPlane = CP_Hooks();
        savedView = VIEW_Upcalls();
        savedLayer = LAYER_Hooks();
        savedEnt = ENT_Hooks();
        savedWindow = WINDOW_Hooks();
        savedEdit = EDIT_Hooks();
        savedValidation = VALOBJ_Hooks();
        savedSysDlg = SYSDLG_Hooks();
        // This comes after the copies above, so that TearDown can bring back the hooks from before
        // the installation.
        TOOLSENT_InstallHooks();
        MENUBAR_BuildMenus();
        ASSERT_NE(menuBar, nullptr);
        // A top view around the origin, 1 unit a round number of pixels.
        curview->MakeView(3, 0);
        // The standard top view, as the view commands name it.
        curview->m_flags.subType = 3;
        // The points the tests click and drag over lie inside this box, so they fall within the
        // view.
        curview->UpdateExtents(Pt3D(-2, -2, -1), Pt3D(2, 2, 1));
        // The arguments are the x axis, the y axis, the normal and the origin. The origin (5, 5,
        // 0) differs from the document's, so a command that wrongly resets it shows up.
        cp->cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(5, 5, 0));
        cp->set_viewcp();
    }
    void TearDown() override
    {
        MENUBAR_DestroyMenus();
        CP_Hooks() = savedCPlane;
        VIEW_Upcalls() = savedView;
        LAYER_Hooks() = savedLayer;
        ENT_Hooks() = savedEnt;
        WINDOW_Hooks() = savedWindow;
        EDIT_Hooks() = savedEdit;
        VALOBJ_Hooks() = savedValidation;
        SYSDLG_Hooks() = savedSysDlg;
        // These hooks have no saved copy, so they go back to their default value.
        ENTSEL_SelectionToolHooks() = SelectionToolHooks{};
        undoList.Clear();
        // The undo list is a member of the fixture, so the global pointer must let go of it before
        // the fixture is destroyed.
        undo = nullptr;
        prefs = savedPrefs;
        ShippedPumpTest::TearDown();
    }

    static qozMenuItem* planesItem(unsigned menu, unsigned item)
    {
        return menuBar->Menu()->FindItem(MENU_CommandNumber(menu, item));
    }
    static bool checked(unsigned item) { return planesItem(MENU_IdPlanes, item)->IsChecked() != 0; }
    // The labels of a named-plane submenu, in order.
    static std::vector<std::string> entries(unsigned menu)
    {
        std::vector<std::string> out;
        qozMenu* m = menuBar->Menu()->FindMenu(menu);
        // Positions in a menu start at 1, and a menu that is not found gives an empty list.
        for (int p = 1; m != nullptr && p <= static_cast<int>(m->EntryCount()); ++p)
            if (const qozMenuItem* item = m->ItemAt(p)) out.push_back(item->Label() != nullptr ? item->Label() : "");
        return out;
    }
    // Gives the position cp_MenuAction expects, counted from 1, and 0 when the name is missing.
    // With the labels "Bench" and "Other", "Other" is found at index 1 and gives 2.
    static unsigned entryOf(unsigned menu, const std::string& name)
    {
        const std::vector<std::string> all = entries(menu);
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == name) return static_cast<unsigned>(i + 1);
        return 0;
    }

    // The next modal dialog (an alert or the working plane dialog) that
    // comes up gets `answer`; it also records the text the dialog showed.
    void whenModal(std::function<void(qozDialog&)> answer)
    {
        // The twelve steps share one function object, so whichever step first finds a new dialog
        // uses up the answer for the others.
        auto pending = std::make_shared<std::function<void(qozDialog&)>>(std::move(answer));
        for (int i = 0; i < 12; ++i)
            then([this, pending] {
                qozDialog* top = DLGC_DialogOfHandle(SYS_TopModalDialog());
                // A dialog that was answered can still be on top while it closes. Skipping it lets
                // several answers be queued in a row, each waiting for the next dialog.
                if (top == nullptr || !*pending || top == answered) return;
                answered = top;
                auto run = std::move(*pending);
                *pending = nullptr;
                run(*top);
            });
    }
    // Records the alert's text before ending it, and counts it. Button 1 ends the alert with 1 and
    // any other value with 0. The count runs on through the whole test.
    void answerAlert(short button)
    {
        whenModal([this, button](qozDialog& box) {
            char text[512] = {};
            box.GetControlText(101, text, short(sizeof text));
            alertText = text;
            ++alerts;
            box.Terminate(button == 1 ? 1 : 0);
        });
    }
    // Typing into a field, as the platform tells the dialog of it.
    static void type(qozDialog& d, unsigned id, const char* text)
    {
        qozControl* field = d.FindControl(id);
        ASSERT_NE(field, nullptr) << id;
        // The text is set on the system control directly, so the change event has to be dispatched
        // by hand afterwards.
        SYS_SetText(field->GetSysObj(), text);
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, field);
        d.SysDispatchEvent(&d, id, change);
    }
    short run(short command)
    {
        // A set NewOption means that a new tool was chosen and would end the command early. It is
        // cleared before the command, and again after it so that nothing carries over to the next
        // one.
        NewOption = 0;
        const short result = CPUIO_Modify(command);
        NewOption = 0;
        return result;
    }
    // The default tolerance suits computed values. Points that come from a click need a wider one,
    // because a click lands on a whole pixel.
    static void expectVector(const Pt3D& got, const Pt3D& want, const char* what, double tolerance = 1e-9)
    {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
        EXPECT_NEAR(got.z, want.z, tolerance) << what;
    }
    CPClass* named(const char* name)
    {
        // The last argument of 1 makes the plane when the name is not found; with 0 the same call
        // returns null. The plane gets the normal +x and the origin (3, 0, 0), so it cannot be
        // mistaken for the plane SetUp defines.
        CPClass* plane = cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1);
        plane->cp_defconpln(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(3, 0, 0));
        return plane;
    }

    UserPrefs* savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> ownPrefs;
    CPlaneHooks savedCPlane;
    ViewUpcalls savedView;
    LayerHooks savedLayer;
    EntHooks savedEnt;
    WindowHooks savedWindow;
    EditControlHooks savedEdit;
    ValidationHooks savedValidation;
    SystemDialogHooks savedSysDlg;
    UndoList undoList;
    // The dialog answered last, compared by address only. Tests set it back to null between
    // rounds, because a new dialog may be created at the address of an old one.
    qozDialog* answered = nullptr;
    std::string alertText;
    int alerts = 0;
};

TEST_F(Ent2PlaneCommandsTest, StandardPlanesKeepTheOriginAndAreRecognisedAndChecked)
{
    // Each row gives the view convention, the menu item and the axes expected from it. For both
    // upright planes the normal crossed with the x axis gives +z: (1, 0, 0) x (0, 1, 0) and (0,
    // -1, 0) x (1, 0, 0) are both (0, 0, 1), so their y axis points up.
    struct Case {
        bool aircraft;
        short item;
        Pt3D normal, xAxis;
    } cases[] = {
        {false, 4, {0, 0, 1}, {1, 0, 0}},
        {false, 3, {1, 0, 0}, {0, 1, 0}},
        {false, 2, {0, -1, 0}, {1, 0, 0}},
        // The aircraft convention exchanges front and side; both are still
        // recognised as what the menu made them.
        {true, 3, {0, -1, 0}, {1, 0, 0}},
        {true, 2, {1, 0, 0}, {0, 1, 0}},
        {true, 4, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aircraft ? "aircraft " : "") + std::to_string(c.item));
        prefs->generalGroup->AircraftViews = c.aircraft ? 1 : 0;
        EXPECT_EQ(run(c.item), 1);
        expectVector(cp->CurNormal(), c.normal, "normal");
        expectVector(cp->CurXAxis(), c.xAxis, "x axis");
        // The origin is still the one from SetUp after each of the six commands, as they turn the
        // axes and move nothing.
        expectVector(cp->CurLoc(), Pt3D(5, 5, 0), "origin");
        // The symbol code of a recognised plane equals the number of the menu item that makes it,
        // under either convention.
        EXPECT_EQ(cp->GetStringSymbol(nullptr, 0), c.item);
        // Among the items 1 to 5 exactly the chosen one carries the check.
        for (short item = 1; item <= 5; ++item) EXPECT_EQ(checked(item), item == c.item) << item;
        EXPECT_EQ(cp->m_flags.subType, CP_KIND_DYNAMIC);
    }
}

// Set Front, Set Side and Set Top stay enabled whatever the view looks along:
// a plane across the top view is as much a choice as the top plane.
TEST_F(Ent2PlaneCommandsTest, TheStandardPlanesAreOfferedInEveryView)
{
    for (short view : {0, 1, 2, 3}) {
        SCOPED_TRACE("view kind " + std::to_string(view));
        curview->m_flags.subType = view;
        // The view kind was set directly, so the menu has to be updated before its items are
        // asked.
        CPUIO_UpdateMenu(nullptr);
        for (unsigned item : {2u, 3u, 4u}) EXPECT_NE(planesItem(MENU_IdPlanes, item)->IsEnabled(), 0) << item;
    }
    // Back to the top view, where the front plane is seen edge on.
    curview->m_flags.subType = 3;
    EXPECT_EQ(run(2), 1) << "Set Front in the top view";
    expectVector(cp->CurNormal(), Pt3D(0, -1, 0), "normal");
}

TEST_F(Ent2PlaneCommandsTest, ThreePickedPointsMakeThePlaneAndCollinearOnesAreRefused)
{
    // (0,0,0), (1,0,0), (0,1,0): the top plane at the origin (the point of
    // the plane under the pixel of the first click).
    const auto [x0, y0] = at(Pt3D(0, 0, 0));
    // The model point under the clicked pixel is taken before the command moves the plane. The
    // origin must match it closely, but the nominal (0, 0, 0) only to within the rounding of a
    // pixel.
    const Pt3D first = planePointAt(x0, y0);
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)}) clickOn(p);
    ASSERT_EQ(run(6), 1);
    expectVector(cp->CurLoc(), first, "origin", 1e-9);
    expectVector(cp->CurLoc(), Pt3D(0, 0, 0), "origin", 0.02);
    expectVector(cp->CurNormal(), Pt3D(0, 0, 1), "normal");
    EXPECT_EQ(cp->GetStringSymbol(nullptr, 0), CP_CODE_TOP);
    EXPECT_TRUE(checked(4));

    // Three points on one line: the alert, and the plane as it was.
    const CPClass::CPStruct before = cp->Record();
    script.clear();
    // The directions from the first point are (1, 0, 0) and (-1, 0, 0). Their cross product is
    // zero, so there is no normal to take.
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(-1, 0, 0)}) clickOn(p);
    answerAlert(1);
    EXPECT_EQ(run(6), 0);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(alertText, ISTR_Text(859));
    expectVector(cp->CurLoc(), before.curOrigin, "origin unchanged");
    expectVector(cp->CurNormal(), before.curNormal, "normal unchanged");
    expectVector(cp->CurXAxis(), before.curXAxis, "x axis unchanged");
}

TEST_F(Ent2PlaneCommandsTest, DisplayTogglesLeaveANamedPlaneCurrent)
{
    CPClass* bench = named("Bench");
    CP_SetWorkPlane(bench, 1);
    const long id = bench->m_flags.id;
    const CPClass::CPStruct before = cp->Record();
    const int16_t grid = prefs->gridGroup->showGrid;
    const int16_t triad = prefs->generalGroup->showTriad;
    // Item 17 runs twice and item 16 once, so the grid must end as it began and the triad must
    // not.
    for (short toggle : {17, 16, 17}) {
        SCOPED_TRACE(toggle);
        EXPECT_EQ(run(toggle), 1);
        EXPECT_EQ(cp->m_flags.subType, CP_KIND_NAMED);
        // The kind alone would not show a swap for another named plane, so the id is compared too.
        EXPECT_EQ(cp->m_flags.id, id);
        expectVector(cp->CurLoc(), before.curOrigin, "origin");
        expectVector(cp->CurNormal(), before.curNormal, "normal");
    }
    EXPECT_EQ(prefs->gridGroup->showGrid, grid) << "toggled twice";
    EXPECT_NE(prefs->generalGroup->showTriad, triad);
    EXPECT_EQ(cp_FindDynWorkPln(0), nullptr) << "no dynamic copy made";
}

TEST_F(Ent2PlaneCommandsTest, TheGridItemsCheckFollowsTheGridShownTwiceToggled)
{
    // With this upcall in place a change of the grid preference reaches the menu's check. SetUp
    // keeps no copy of it, so the test clears it at the end.
    PREFS_Upcalls().checkShowGridItem = CPUIO_CheckShowGridItem;
    // Starts from a grid known to be off, whatever the default is.
    prefs->gridGroup->ShowGrid(0);
    EXPECT_FALSE(checked(17));
    EXPECT_EQ(run(17), 1);
    EXPECT_TRUE(prefs->gridGroup->QryShowGrid());
    EXPECT_TRUE(checked(17)) << "the check follows the grid";
    EXPECT_EQ(run(17), 1);
    EXPECT_FALSE(prefs->gridGroup->QryShowGrid());
    EXPECT_FALSE(checked(17)) << "as before after two toggles";
    PREFS_Upcalls().checkShowGridItem = nullptr;
}

TEST_F(Ent2PlaneCommandsTest, DeletingANamedPlaneIsOneUndoCommandAndUndoBringsItBack)
{
    CPClass* global = cp_FindGlobalWorkPln(1);
    CPClass* bench = named("Bench");
    CP_SetWorkPlane(bench, 1);
    const long id = bench->m_flags.id;
    const unsigned entry = entryOf(MENU_IdPlanesDelete, "Bench");
    ASSERT_NE(entry, 0u);
    // Both submenus list the same names in the same order.
    EXPECT_EQ(entries(MENU_IdPlanesUse), entries(MENU_IdPlanesDelete));

    // Answering no makes the plane current and deletes nothing.
    CP_SetWorkPlane(global, 1);
    // The answer has to be queued before the menu action, which waits inside the alert until it is
    // answered.
    answerAlert(0);
    EXPECT_EQ(cp_MenuAction(MENU_IdPlanesDelete, entry), 1);
    EXPECT_EQ(cp->m_flags.id, id);
    EXPECT_EQ(undoList.UndoCount(), 0);

    // Without this the second alert would be skipped if it came up at the address of the first.
    answered = nullptr;
    answerAlert(1);
    EXPECT_EQ(cp_MenuAction(MENU_IdPlanesDelete, entry), 1);
    EXPECT_EQ(alerts, 2);
    EXPECT_NE(alertText.find("\"Bench\""), std::string::npos) << alertText;
    EXPECT_EQ(cp_FindAnyWorkPln("Bench", CP_KIND_NAMED, 0, 0), nullptr);
    EXPECT_EQ(cp->m_flags.subType, CP_KIND_GLOBAL) << "the global plane follows";
    EXPECT_EQ(entryOf(MENU_IdPlanesUse, "Bench"), 0u);
    // Deleting the plane and falling back to the global one count as a single command.
    EXPECT_EQ(undoList.UndoCount(), 1);

    UNDO_UndoCmd(0);
    CPClass* back = cp_FindAnyWorkPln("Bench", CP_KIND_NAMED, 0, 0);
    // The same object comes back, not a copy, so pointers and ids held from before the deletion
    // match again.
    ASSERT_EQ(back, bench);
    EXPECT_EQ(back->m_flags.id, id);
    CPUIO_UpdateMenu(nullptr);
    EXPECT_NE(entryOf(MENU_IdPlanesUse, "Bench"), 0u);
    // Choosing it from the use submenu makes it current again.
    EXPECT_EQ(cp_MenuAction(MENU_IdPlanesUse, entryOf(MENU_IdPlanesUse, "Bench")), 1);
    EXPECT_EQ(cp->m_flags.id, id);
}

TEST_F(Ent2PlaneCommandsTest, SavingUnderANameTakesTheDefaultNameAndAsksAgainForATakenOne)
{
    named("Bench");
    // The default name is read before saving, because once a plane has it the next proposal would
    // be a different one.
    const std::string proposed = CP_MakeWorkPlaneName();
    // An empty name becomes the next default name.
    whenModal([](qozDialog& d) {
        d.SetControlText(qozWorkPlnDlgC::kNameId, "");
        push(d, SYS_OID_OK);
    });
    // The command returns 0 after a successful save as well as after a cancel, so success is
    // checked by finding the plane.
    EXPECT_EQ(run(11), 0);
    CPClass* saved = cp_FindAnyWorkPln(proposed.c_str(), CP_KIND_NAMED, 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(cp->m_flags.id, saved->m_flags.id);
    expectVector(saved->CurLoc(), Pt3D(5, 5, 0), "the current plane's origin");
    EXPECT_NE(entryOf(MENU_IdPlanesEdit, proposed), 0u);
    EXPECT_EQ(undoList.UndoCount(), 1);

    // A taken name: the alert, the dialog again; cancelled there, nothing new.
    answered = nullptr;
    script.clear();
    whenModal([](qozDialog& d) {
        // The lower case "bench" collides with "Bench", so names are compared without regard to
        // case.
        d.SetControlText(qozWorkPlnDlgC::kNameId, "bench");
        push(d, SYS_OID_OK);
    });
    // Three answers wait in order: the name dialog, the alert about the taken name, and the name
    // dialog once more.
    answerAlert(1);
    whenModal([](qozDialog& d) { push(d, SYS_OID_CANCEL); });
    long before = 0;
    // The list is counted before and after, so that a plane made for the dialog and left behind by
    // the cancel would be noticed.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) ++before;
    EXPECT_EQ(run(11), 0);
    EXPECT_EQ(alerts, 1);
    EXPECT_NE(alertText.find("already exists"), std::string::npos) << alertText;
    long after = 0;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) ++after;
    EXPECT_EQ(after, before);
}

TEST_F(Ent2PlaneCommandsTest, PlanesFromSelectedObjects)
{
    SELECT_InstallHooks();
    UNDO_InstallHooks();
    // The lines are placed so that each drag box holds a different pair. The first box ends at y =
    // 0.8, below the parallel line at 1.5; the second begins at x = -1.2, right of the upright
    // line at -1.5.
    auto* across = new LineClass(Pt3D(-1, -1, 0), Pt3D(1, -1, 0));
    auto* up = new LineClass(Pt3D(-1.5, -1.5, 0), Pt3D(-1.5, 0.5, 0));
    auto* parallel = new LineClass(Pt3D(-1, 1.5, 0), Pt3D(1, 1.5, 0));
    for (EntData* e : {static_cast<EntData*>(across), static_cast<EntData*>(up), static_cast<EntData*>(parallel)})
        thelist->Insert(e);
    // The command must leave nothing selected, in the selection table and in the entities' flags
    // alike.
    const auto selectionAgrees = [&] {
        EXPECT_EQ(gSelect->Count(), 0);
        for (EntData* e : {static_cast<EntData*>(across), static_cast<EntData*>(up), static_cast<EntData*>(parallel)})
            EXPECT_EQ(e->m_flags.selected, 0);
    };

    // One line: the plane normal to it through the pick point.
    clickOn(Pt3D(0, -1, 0));
    ASSERT_EQ(run(7), 1);
    expectVector(cp->CurNormal(), Pt3D(1, 0, 0), "normal along the line");
    EXPECT_NEAR(cp->CurLoc().y, -1.0, 0.02);
    selectionAgrees();

    // Two lines across each other: the plane holding both directions.
    script.clear();
    dragBox(Pt3D(-1.8, -1.8, 0), Pt3D(1.2, 0.8, 0));
    ASSERT_EQ(run(7), 1);
    // The normal of two crossing lines may point either way, so its sign is left open.
    EXPECT_NEAR(std::abs(cp->CurNormal().z), 1.0, 1e-9);
    selectionAgrees();

    // Two parallel lines give no plane: no alert, the plane as it was.
    const CPClass::CPStruct before = cp->Record();
    script.clear();
    dragBox(Pt3D(-1.2, -1.2, 0), Pt3D(1.2, 1.8, 0));
    // No alert is expected. The answer is queued so that an unexpected one would be closed and
    // counted, not left waiting.
    answerAlert(1);
    ASSERT_EQ(run(7), 0);
    EXPECT_EQ(alerts, 0);
    expectVector(cp->CurNormal(), before.curNormal, "normal unchanged");
    expectVector(cp->CurLoc(), before.curOrigin, "origin unchanged");
    selectionAgrees();
}

TEST_F(Ent2PlaneCommandsTest, OffsetAndTheViewCommandsDialogMoveThePlane)
{
    // The offset along the normal, typed in display units (inches here).
    VIEW_Upcalls().askNumber = [](const char*, double* value) {
        *value = 2.5;
        return true;
    };
    // The top plane makes the offset easy to follow: (5, 5, 0) plus 2.5 along (0, 0, 1) gives (5,
    // 5, 2.5).
    ASSERT_EQ(run(4), 1);
    ASSERT_EQ(run(9), 1);
    expectVector(cp->CurLoc(), Pt3D(5, 5, 2.5), "offset origin");
    VIEW_Upcalls().askNumber = [](const char*, double*) { return false; };
    // Declining the number still returns 1, so the unchanged origin is what shows that nothing was
    // done.
    ASSERT_EQ(run(9), 1);
    expectVector(cp->CurLoc(), Pt3D(5, 5, 2.5), "nothing typed");

    // The view commands' work-plane editing: the typed origin and axes,
    // made square; cancelled, nothing changes; a zero axis is refused.
    ASSERT_NE(VIEW_Upcalls().editWorkPlane, nullptr);
    // The x axis (0, 1, 0) is kept and the y axis is squared against it: (-1, 0.2, 0) loses its
    // part 0.2 along x and becomes (-1, 0, 0). Fields that are not typed into keep their values,
    // so the origin's y and z stay 5 and 2.5.
    whenModal([](qozDialog& d) {
        type(d, qozWorkPlnDlgC::kOriginXId, "1");
        type(d, qozWorkPlnDlgC::kXAxisXId, "0");
        type(d, qozWorkPlnDlgC::kXAxisYId, "1");
        type(d, qozWorkPlnDlgC::kYAxisXId, "-1");
        type(d, qozWorkPlnDlgC::kYAxisYId, "0.2");
        push(d, SYS_OID_OK);
    });
    EXPECT_TRUE(VIEW_Upcalls().editWorkPlane());
    expectVector(cp->CurLoc(), Pt3D(1, 5, 2.5), "typed origin");
    expectVector(cp->CurXAxis(), Pt3D(0, 1, 0), "x axis");
    expectVector(cp->CurYAxis(), Pt3D(-1, 0, 0), "y axis made square");
    expectVector(cp->CurNormal(), Pt3D(0, 0, 1), "normal");

    answered = nullptr;
    script.clear();
    whenModal([](qozDialog& d) {
        // A value is typed before the cancel to show that it is dropped.
        type(d, qozWorkPlnDlgC::kOriginXId, "7");
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(VIEW_Upcalls().editWorkPlane());
    expectVector(cp->CurLoc(), Pt3D(1, 5, 2.5), "cancelled");

    answered = nullptr;
    script.clear();
    whenModal([](qozDialog& d) {
        for (unsigned id : {qozWorkPlnDlgC::kXAxisXId, qozWorkPlnDlgC::kXAxisYId, qozWorkPlnDlgC::kXAxisZId})
            type(d, id, "0");
        push(d, SYS_OID_OK);
    });
    // A zero axis ends the edit after the alert. The dialog does not come back as it does for a
    // taken name, so no further answer is queued.
    answerAlert(1);
    EXPECT_FALSE(VIEW_Upcalls().editWorkPlane());
    EXPECT_EQ(alerts, 1);
    expectVector(cp->CurXAxis(), Pt3D(0, 1, 0), "a zero axis refused");
}

TEST_F(Ent2PlaneCommandsTest, EditingANamedPlaneRenamesItButNotToATakenName)
{
    CPClass* bench = named("Bench");
    // This plane exists so that its name is taken in the second half of the test.
    named("Other");
    CPUIO_UpdateMenu(nullptr);
    std::string title;
    whenModal([&title](qozDialog& d) {
        char text[64] = {};
        d.GetText(text, short(sizeof text));
        title = text;
        type(d, qozWorkPlnDlgC::kNameId, "Desk");
        // Only x is typed, so the plane's origin goes from (3, 0, 0) to (-4, 0, 0).
        type(d, qozWorkPlnDlgC::kOriginXId, "-4");
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(cp_MenuAction(MENU_IdPlanesEdit, entryOf(MENU_IdPlanesEdit, "Bench")), 1);
    EXPECT_EQ(title, ISTR_Text(5220));
    EXPECT_STREQ(bench->StoredName(), "Desk");
    // The edited plane also becomes the current one; before the edit it was not.
    EXPECT_EQ(cp->m_flags.id, bench->m_flags.id);
    expectVector(cp->CurLoc(), Pt3D(-4, 0, 0), "typed origin");

    // The name of another named plane: the alert, the dialog again.
    answered = nullptr;
    script.clear();
    // The plane has a new name, so the menu is updated before the entry "Desk" is looked up.
    CPUIO_UpdateMenu(nullptr);
    whenModal([](qozDialog& d) {
        type(d, qozWorkPlnDlgC::kNameId, "other");
        push(d, SYS_OID_OK);
    });
    answerAlert(1);
    whenModal([](qozDialog& d) { push(d, SYS_OID_CANCEL); });
    // The action returns 1 although the rename was given up, so the stored name is what tells the
    // outcome.
    EXPECT_EQ(cp_MenuAction(MENU_IdPlanesEdit, entryOf(MENU_IdPlanesEdit, "Desk")), 1);
    EXPECT_EQ(alerts, 1);
    EXPECT_STREQ(bench->StoredName(), "Desk");
}

TEST_F(Ent2PlaneCommandsTest, APlaneOnAPickOfTheGivenObjectOnly)
{
    SELECT_InstallHooks();
    // The target runs along y at x = -1 and the other line along x at y = -1, so the resulting
    // normal shows which of them was used.
    auto* target = new LineClass(Pt3D(-1, -1, 0), Pt3D(-1, 1, 0));
    auto* other = new LineClass(Pt3D(0.5, -1, 0), Pt3D(1.5, -1, 0));
    thelist->Insert(target);
    thelist->Insert(other);
    double u = -5, v = -5;
    // A pick of something else asks again; the plane follows the target.
    clickOn(Pt3D(1, -1, 0));
    clickOn(Pt3D(-1, 0, 0));
    // This call does not go through run(), so NewOption is cleared by hand.
    NewOption = 0;
    CPFromSolidFace(target, u, v);
    expectVector(cp->CurNormal(), Pt3D(0, 1, 0), "normal along the target");
    EXPECT_NEAR(cp->CurLoc().x, -1.0, 0.02);
    EXPECT_EQ(cp->m_flags.subType, CP_KIND_DYNAMIC);

    // A new tool before the target is picked: -1, nothing changed.
    const CPClass::CPStruct before = cp->Record();
    script.clear();
    // The wrong line is the only pick queued, so the script ends while the command is still asking
    // for the target.
    clickOn(Pt3D(1, -1, 0));
    NewOption = 0;
    EXPECT_EQ(CPFromSolidFace(target, u, v), -1);
    NewOption = 0;
    expectVector(cp->CurNormal(), before.curNormal, "unchanged");
    // The rejected pick must not stay selected either.
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(other->m_flags.selected, 0);
}

TEST_F(Ent2PlaneCommandsTest, TurningTwiceAboutXReversesYAndTheNormal)
{
    // Starts from the top plane. The first quarter turn takes y from (0, 1, 0) to (0, 0, 1), the
    // second on to (0, -1, 0). Together they are a half turn, which also reverses the normal and
    // leaves the x axis and the origin alone.
    ASSERT_EQ(run(4), 1);
    ASSERT_EQ(run(CPUIO_TurnAboutX), 1);
    expectVector(cp->CurYAxis(), Pt3D(0, 0, 1), "a quarter turn");
    ASSERT_EQ(run(CPUIO_TurnAboutX), 1);
    expectVector(cp->CurXAxis(), Pt3D(1, 0, 0), "x axis");
    expectVector(cp->CurYAxis(), Pt3D(0, -1, 0), "y axis");
    expectVector(cp->CurNormal(), Pt3D(0, 0, -1), "normal");
    expectVector(cp->CurLoc(), Pt3D(5, 5, 0), "origin");
}

TEST_F(Ent2PlaneCommandsTest, TheMenuItemsAreLiveAndDispatchToTheCommands)
{
    // The Planes menu's rows run through the work-plane slot of the input.
    ASSERT_NE(INPUT_Hooks().workPlaneModify, nullptr);
    // Item 5 must exist, but it is left out of the enabled check below.
    for (short item : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 16, 17, 18, 19})
        EXPECT_NE(planesItem(MENU_IdPlanes, item), nullptr) << item;
    // The top view offers all three standard planes.
    CPUIO_UpdateMenu(nullptr);
    for (short item : {1, 2, 3, 4, 6, 7, 8, 9, 11, 16, 17, 18, 19})
        EXPECT_EQ(planesItem(MENU_IdPlanes, item)->IsEnabled(), 1) << item;
    // Called through the input slot and not through run(), so that the installed dispatch itself
    // is tested.
    INPUT_Hooks().workPlaneModify(1);
    EXPECT_EQ(cp->m_flags.subType, CP_KIND_GLOBAL);
    EXPECT_TRUE(checked(1));
}

} // namespace
