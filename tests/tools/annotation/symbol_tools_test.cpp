// The symbol library and tools in a drawing window of the test's: the
// in-place edit and its exit button, deleting a definition as one undoable
// command, placing instances by clicks, the manager's list and Rename, and
// hot buttons: their rectangle, actions and typed coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "annotation/hot_button.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "base/globals.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "input/pump_fixture.h"
#include "input/selection.h"
#include "platform/clipboard.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "tools/annotation/symbol_manager.h"
#include "tools/annotation/symbol_tools.h"
#include "ui/list_controls.h"
#include "ui/user_objects.h"

namespace {

// Edits, deletes, places and renames symbol definitions and clicks hot buttons, then reads back
// the entities, the layers and the undo history. A definition is an entity parked on a layer and
// owner kind of its own, with its members tied to it by LINK_SYMBOL links, and it is made current
// by its index in SYMBOL_Definitions(). An edit puts its own undo list and layers in place until
// SymbolRestoreAfterEdit brings back the earlier ones. The library and the undo pointer outlive a
// test, so the fixture clears them after each one.
class SymbolToolsTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        UNDO_InstallHooks();
        SYMBOL_InstallKind();
        // The table of definitions is not the fixture's own, so any left by an earlier test are
        // dropped before this one counts or indexes its own.
        SYMBOL_ForgetDefinitions();
        SYMBOL_SetCurSelect(0);
        mainLayer = layerlist->GetWork();
        other = layerlist->AddLayerUser("other", 0, 0);
    }
    void TearDown() override
    {
        // A failed assertion can leave a test in the middle of an edit, when undo is the edit's
        // own list. Ending the edit first puts the fixture's list and the layers back before
        // anything is cleared.
        if (SYMBOL_Editing()) SymbolRestoreAfterEdit();
        undoList.Clear();
        undo = nullptr;
        SYMBOL_ForgetDefinitions();
        if (globals != nullptr) globals->isRepainting = 0;
        PumpTest::TearDown();
    }
    // Builds a definition by hand and opens no undo command: line i runs from (0, i) to (1, i), is
    // linked to the definition and then parked as the definition is. The extents are calculated
    // last, when the members are linked. A failure is only noted, because gtest's fatal assertions
    // can't be used in a function that returns a value.
    SymbolClass* definition(const char* name, int members = 1)
    {
        SymbolClass* def = nullptr;
        EXPECT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), name), 1);
        for (int i = 0; i < members; ++i) {
            auto* line = new LineClass(Pt3D(0, i, 0), Pt3D(1, i, 0));
            doc.entities->Insert(line);
            LINK_AddPCLink(line, def, LINK_SYMBOL, 0, 3);
            line->ChangeLayer(SYMBOL_ParkedLayer, nullptr);
            line->SetOwnerKind(SYMBOL_ParkedOwner);
        }
        def->ChangeLayer(SYMBOL_ParkedLayer, nullptr);
        def->SetOwnerKind(SYMBOL_ParkedOwner);
        def->CalcExtents(17);
        return def;
    }
    // Inserts the instance directly and opens no undo command, so it is not what a later undo
    // takes back.
    SymbolClass* instance(SymbolClass* def, const Pt3D& at)
    {
        SymbolClass* s = SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        doc.entities->Insert(s);
        s->Regen();
        return s;
    }
    // The index is what SYMBOL_SetCurSelect takes; -1 says the definition is not in the table.
    short indexOf(SymbolClass* def)
    {
        const auto& defs = SYMBOL_Definitions();
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i] == def) return static_cast<short>(i);
        return -1;
    }
    void windowSize(short* w, short* h)
    {
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(globals->curWindowId, &l, &t, &r, &b, 0);
        *w = static_cast<short>(r - l), *h = static_cast<short>(b - t);
    }

    UndoList undoList;
    uint16_t mainLayer = 0, other = 0;
};

TEST_F(SymbolToolsTest, GeometryDrawnDuringAnEditBecomesParkedMembersAndTheDocumentComesBackAsItWas)
{
    // A command from before the edit.
    auto* before = new LineClass(Pt3D(5, 5, 0), Pt3D(6, 6, 0));
    // The line is inserted first and then recorded with UNDO_REMOVE, so performing the undo takes
    // it out again.
    doc.entities->Insert(before);
    undoList.InitList("before", 1);
    before->Undo(UNDO_REMOVE, 0);
    undoList.CloseList();
    layerlist->SetVisible(other, short(1));
    const long commands = undoList.UndoCount();
    drawing->Changed = 0;

    ASSERT_EQ(SYMBOL_BeginNewEdit(), 1);
    SymbolClass* def = SYMBOL_EditState().edited;
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(ENT_State().editingSymbol);
    EXPECT_NE(undo, &undoList) << "the edit has an undo list of its own";
    EXPECT_EQ(layerlist->GetWork(), SYMBOL_ConLayer());
    EXPECT_FALSE(layerlist->IsVisible(mainLayer));
    EXPECT_FALSE(layerlist->IsVisible(other));
    EXPECT_TRUE(layerlist->IsVisible(SYMBOL_DisLayer()));
    EXPECT_EQ(def->GetPts(0).x, 0);
    const std::string name = def->SymbolName();
    // The name has to end in the entity's id: with id 42 its last two characters must be "42".
    EXPECT_EQ(name.substr(name.size() - std::to_string(def->m_flags.id).size()), std::to_string(def->m_flags.id));

    // Two lines drawn during the edit; one is moved onto another layer.
    auto* kept = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    auto* moved = new LineClass(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    for (LineClass* l : {kept, moved}) {
        l->SetLayerId(layerlist->GetWork());
        doc.entities->Insert(l);
        // Recorded through the global pointer, which is the edit's list at this point and not the
        // fixture's; that is why the fixture's count is unchanged afterwards.
        undo->InitList("draw", 1);
        l->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    // Membership is decided when the edit ends, by the layer a line is then on, so this one drops
    // out.
    moved->ChangeLayer(other, nullptr);

    SymbolRestoreAfterEdit();
    EXPECT_FALSE(SYMBOL_Editing());
    EXPECT_FALSE(ENT_State().editingSymbol);
    EXPECT_EQ(undo, &undoList);
    EXPECT_EQ(undoList.UndoCount(), commands) << "the history as before the edit";
    EXPECT_EQ(drawing->Changed, 1) << "what the edit changed keeps the document marked changed";
    EXPECT_EQ(kept->m_flags.layerId, SYMBOL_ParkedLayer);
    EXPECT_EQ(kept->m_flags.ownerKind, SYMBOL_ParkedOwner);
    EXPECT_EQ(def->m_flags.layerId, SYMBOL_ParkedLayer);
    EXPECT_EQ(def->m_flags.ownerKind, SYMBOL_ParkedOwner);
    EXPECT_EQ(moved->m_flags.layerId, other);
    EXPECT_EQ(LINK_GetLinkFromObjects(def, moved), nullptr) << "a line moved off the symbol layer is no member";
    EXPECT_NE(LINK_GetLinkFromObjects(def, kept), nullptr);
    EXPECT_EQ(layerlist->GetWork(), mainLayer);
    EXPECT_TRUE(layerlist->IsVisible(mainLayer));
    EXPECT_TRUE(layerlist->IsVisible(other));
    EXPECT_FALSE(layerlist->IsVisible(SYMBOL_ConLayer()));

    // Undo after the edit takes back the command from before it.
    undoList.PerformUndo(0);
    // The entity is flagged as deleted and not freed, so the pointer can still be read.
    EXPECT_NE(before->m_flags.deleted, 0);
}

TEST_F(SymbolToolsTest, TheExitButtonEndsTheEditFromItsPictureAndTheBandsAlongTheCornerSquare)
{
    short W = 0, H = 0;
    windowSize(&W, &H);
    // The offsets count from the window's bottom right corner: in a window of 800 by 600, {-8,
    // -100} is the point (792, 500). The bottom band cases at 100 and 106 pixels lie on either
    // side of the square's edge.
    struct Case {
        short dx, dy;
        bool ends;
        const char* what;
    } cases[] = {
        {-40, -40, true, "the picture"},
        {-8, -100, true, "the right band, top of the square"},
        {-100, -8, true, "the bottom band, left of the square"},
        {-100, -100, false, "the square's corner outside both bands"},
        {-80, -30, false, "the upper band"},
        {-30, -80, false, "the left band"},
        {-106, -8, false, "outside the square"},
        {0, 0, true, "the window's corner"},
    };
    for (const Case& c : cases) {
        // Each case needs an edit of its own, since a hit ends it; after a miss the edit is ended
        // by hand so that the next can begin.
        ASSERT_EQ(SYMBOL_BeginNewEdit(), 1) << c.what;
        const short ended = SYMBOL_ExitButton(static_cast<short>(W + c.dx), static_cast<short>(H + c.dy), 0);
        EXPECT_EQ(ended != 0, c.ends) << c.what;
        EXPECT_EQ(SYMBOL_Editing(), !c.ends) << c.what;
        if (SYMBOL_Editing()) SymbolRestoreAfterEdit();
    }
    EXPECT_EQ(SYMBOL_ExitButton(W - 40, H - 40, 0), 0) << "no edit runs";
}

TEST_F(SymbolToolsTest, ADeletedDefinitionIsNotFoundAndUndoBringsItBackWithItsInstances)
{
    SymbolClass* lone = definition("lone");
    SymbolClass* used = definition("used");
    SymbolClass* a = instance(used, Pt3D(1, 1, 0));
    SymbolClass* b = instance(used, Pt3D(3, 1, 0));
    EXPECT_EQ(SYMBOL_CountNames(), 2);

    // With an answer impossible (alerts answer Cancel at once while a
    // repaint runs), a definition with instances is kept: it was asked for.
    globals->isRepainting = 1;
    SYMBOL_SetCurSelect(indexOf(used));
    EXPECT_EQ(SYMBOL_DeleteCurrent(), 0);
    EXPECT_EQ(used->m_flags.deleted, 0);
    // Without instances nothing is asked.
    SYMBOL_SetCurSelect(indexOf(lone));
    drawing->Changed = 0;
    const long commands = undoList.UndoCount();
    EXPECT_EQ(SYMBOL_DeleteCurrent(), 1);
    // The flag is cleared before anything else is tried, since alerts answer themselves while it
    // is set.
    globals->isRepainting = 0;
    EXPECT_EQ(SYMBOL_FindBlock("lone"), nullptr) << "a deleted definition is not found";
    EXPECT_EQ(SYMBOL_CountNames(), 1);
    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one command";
    EXPECT_EQ(drawing->Changed, 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(SYMBOL_FindBlock("lone"), lone);
    EXPECT_EQ(SYMBOL_CountNames(), 2);

    // Once confirmed, the definition and its instances go, and come back.
    SYMBOL_DeleteDefinition(used);
    EXPECT_NE(a->m_flags.deleted, 0);
    EXPECT_NE(b->m_flags.deleted, 0);
    EXPECT_EQ(SYMBOL_FindBlock("used"), nullptr);
    // One undo brings back all three entities, so the definition and its instances were deleted as
    // a single command.
    undoList.PerformUndo(0);
    EXPECT_EQ(SYMBOL_FindBlock("used"), used);
    EXPECT_EQ(a->m_flags.deleted, 0);
    EXPECT_EQ(b->m_flags.deleted, 0);
    EXPECT_EQ(SYMBOL_CountInstances(used), 2);
}

TEST_F(SymbolToolsTest, PlacingWithOneAndTwoPointsIsOneUndoCommandEach)
{
    SymbolClass* def = definition("part");
    SYMBOL_SetCurSelect(indexOf(def));
    for (short points : {short(1), short(2)}) {
        // Clicks and the option flag left by the one-point round would otherwise be taken for the
        // two-point one.
        script.clear();
        NewOption = 0;
        click(200, 150);
        if (points == 2) click(300, 150);
        const long commands = undoList.UndoCount();
        Symbol_CreateUIO(points);
        auto* s = dynamic_cast<SymbolClass*>(doc.entities->GetLastData());
        ASSERT_NE(s, nullptr) << points;
        EXPECT_TRUE(s->IsInstance());
        EXPECT_EQ(s->GetNumDefPts(), points);
        EXPECT_EQ(SYMBOL_DefinitionOf(s), def);
        EXPECT_EQ(undoList.UndoCount(), commands + 1) << points;
        undoList.PerformUndo(0);
        EXPECT_NE(s->m_flags.deleted, 0) << "undo removes the instance";
    }
}

TEST_F(SymbolToolsTest, TheManagerListsNameAndCountAndKeepsRenameDisabledWithoutDefinitions)
{
    {
        // This dialog has a scope of its own so that it is gone before the definitions are made
        // and the second dialog is opened.
        qozSymManagerDlgC empty(0, 1);
        empty.SetControlText(qozSymManagerDlgC::kRenameTextId, "new name");
        qozEvent typed(EVT_EDIT_TEXTCHANGE, EVTGRP_EDIT);
        empty.DispatchEvent(qozSymManagerDlgC::kRenameTextId, typed);
        EXPECT_EQ(empty.RenameText(), "new name");
        EXPECT_FALSE(empty.RenameEnabled()) << "nothing to rename";
    }
    SymbolClass* def = definition("bolt");
    instance(def, Pt3D(0, 0, 0));
    instance(def, Pt3D(2, 0, 0));
    definition("nut");
    SYMBOL_SetCurSelect(0);
    qozSymManagerDlgC dialog(0, 1);
    auto* list = static_cast<qozListControl*>(dialog.FindControl(qozSymManagerDlgC::kListId));
    ASSERT_NE(list, nullptr);
    char text[64] = {};
    // Rows follow the order in which the definitions were made, and the number in brackets is the
    // count of instances: two for bolt, none for nut.
    ASSERT_TRUE(list->GetItem(0u, text, sizeof text));
    EXPECT_STREQ(text, "bolt (2)");
    ASSERT_TRUE(list->GetItem(1u, text, sizeof text));
    EXPECT_STREQ(text, "nut (0)");

    dialog.SetControlText(qozSymManagerDlgC::kRenameTextId, "screw");
    qozEvent typed(EVT_EDIT_TEXTCHANGE, EVTGRP_EDIT);
    dialog.DispatchEvent(qozSymManagerDlgC::kRenameTextId, typed);
    EXPECT_TRUE(dialog.RenameEnabled());
    qozEvent hit(EVT_PUSHBTN_HIT, EVTGRP_PUSHBTN);
    dialog.DispatchEvent(qozSymManagerDlgC::kRenameId, hit);
    EXPECT_STREQ(def->SymbolName(), "screw");
    ASSERT_TRUE(list->GetItem(0u, text, sizeof text));
    EXPECT_STREQ(text, "screw (2)");
    // The undo changes the name in the definition but the list is not filled again, so row 0 still
    // reads "screw (2)". The draw check below relies on this: a refill would show "bolt (2)".
    undoList.PerformUndo(0);
    EXPECT_STREQ(def->SymbolName(), "bolt") << "renaming is undoable";

    // A draw event paints the preview and leaves the list alone: refilling
    // it there chose its row again, which drew the dialog again, for ever.
    qozEvent draw(EVT_DLG_DRAW, EVTGRP_DIALOG);
    dialog.DispatchEvent(qozSymManagerDlgC::kDialogId, draw);
    ASSERT_TRUE(list->GetItem(0u, text, sizeof text));
    EXPECT_STREQ(text, "screw (2)") << "not refilled by drawing";
}

// Add to Symbols: copies of the selected lines become the members of a new
// definition, parked, and the originals stay as they were; the new
// definition is the current one and the manager comes up; one undo takes
// the definition and its members back together.
TEST_F(SymbolToolsTest, TheSelectionMadeIntoADefinitionIsOneCommandOfParkedCopies)
{
    SYS_PasteboardCreate();
    // A definition already there makes the new one number 1 and not 0, so being current is more
    // than the default index.
    definition("first");
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    auto* b = new LineClass(Pt3D(0, 2, 0), Pt3D(3, 2, 0));
    // Both lines are put on a layer other than the work layer, so the checks below can tell
    // whether they were moved.
    for (LineClass* l : {a, b}) {
        l->SetLayerId(other);
        doc.entities->Insert(l);
        l->Regen();
    }
    layerlist->SetVisible(other, short(1));
    layerlist->SetWork(mainLayer);
    ENTSEL_NotifySelect(1);
    for (LineClass* l : {a, b}) gSelect->SelectOne(l, 0, 1, 0);
    ENTSEL_NotifySelect(2);
    const long commands = undoList.UndoCount();
    drawing->Changed = 0;

    // The manager, once it is up, is closed with Ok.
    int managers = 0;
    // The manager is up only while SYMBOL_MakeFromSelection runs, so the steps that close it are
    // queued beforehand. With six of them the dialog may appear some steps late; a step that finds
    // another dialog or none does nothing, and managers counts only the steps that found it.
    for (int i = 0; i < 6; ++i)
        then([&managers] {
            if (auto* d = dynamic_cast<qozSymManagerDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()))) {
                ++managers;
                d->Terminate(1);
            }
        });
    ASSERT_TRUE(SYMBOL_MakeFromSelection());
    EXPECT_EQ(managers, 1) << "the manager came up once";
    ASSERT_EQ(SYMBOL_CountNames(), 2);
    EXPECT_EQ(SYMBOL_GetCurSelect(), 1) << "the new definition is the current one";
    SymbolClass* def = SYMBOL_Definitions()[1];
    EXPECT_EQ(def->GetPts(0).x, 0);
    EXPECT_EQ(def->GetPts(0).y, 0);
    EXPECT_EQ(def->m_flags.layerId, SYMBOL_ParkedLayer);
    EXPECT_EQ(def->m_flags.ownerKind, SYMBOL_ParkedOwner);
    const std::string name = def->SymbolName();
    EXPECT_EQ(name.substr(name.size() - std::to_string(def->m_flags.id).size()), std::to_string(def->m_flags.id))
        << "named by the type name and its id: " << name;

    std::vector<EntData*> members;
    // The callback captures nothing, so the vector is handed through as the void pointer.
    // Returning 1 lets the walk go on to the next member.
    LINK_ForEachChild(
        def, LINK_SYMBOL,
        [](EntData* e, void* out) {
            static_cast<std::vector<EntData*>*>(out)->push_back(e);
            return short(1);
        },
        &members);
    ASSERT_EQ(members.size(), 2u) << "a copy of each selected line";
    for (EntData* m : members) {
        EXPECT_TRUE(m != a && m != b) << "copies, not the originals";
        EXPECT_EQ(m->m_flags.type, ENT_LINE);
        EXPECT_EQ(m->m_flags.layerId, SYMBOL_ParkedLayer);
        EXPECT_EQ(m->m_flags.ownerKind, SYMBOL_ParkedOwner);
        EXPECT_EQ(m->m_flags.selected, 0) << "a parked member is out of reach of the selection's commands";
    }
    for (LineClass* l : {a, b}) {
        EXPECT_EQ(l->m_flags.layerId, other);
        EXPECT_EQ(l->m_flags.deleted, 0);
        EXPECT_EQ(LINK_GetLinkFromObjects(def, l), nullptr);
    }
    EXPECT_EQ(layerlist->GetWork(), mainLayer) << "the layers as they were";
    EXPECT_TRUE(layerlist->IsVisible(mainLayer));
    EXPECT_TRUE(layerlist->IsVisible(other));
    EXPECT_FALSE(layerlist->IsVisible(SYMBOL_ConLayer()));
    EXPECT_FALSE(SYMBOL_Editing());

    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one command";
    EXPECT_EQ(drawing->Changed, 1);
    undoList.PerformUndo(0);
    EXPECT_NE(def->m_flags.deleted, 0) << "undo takes the definition back";
    for (EntData* m : members) EXPECT_NE(m->m_flags.deleted, 0) << "and its members";
    EXPECT_EQ(SYMBOL_CountNames(), 1);
    for (LineClass* l : {a, b}) EXPECT_EQ(l->m_flags.deleted, 0);
}

TEST_F(SymbolToolsTest, AHotButtonActsOnAClickStrictlyInsideItsRectangle)
{
    Pt3D centre;
    // Turns the middle of the window into a model point, so that the button's rectangle falls
    // inside the view.
    curview->WinToMod(static_cast<short>(content.width() / 2), static_cast<short>(content.height() / 2), &centre.x,
                      &centre.y, &centre.z);
    auto* b = new HotButtonClass(&centre);
    doc.entities->Insert(b);
    HotButtonRect r;
    ASSERT_TRUE(b->Rect(&r, false));
    // The width without a label is 20, 10 on each side, so more than that means the text was
    // counted.
    EXPECT_GT(r.right - r.left, 20) << "the label is measured";
    const short mid = static_cast<short>((r.top + r.bottom) / 2);
    // The edges do not count: left + 1 acts, while left, top and right themselves do not.
    EXPECT_EQ(b->Action(static_cast<short>(r.left + 1), mid), 1);
    EXPECT_EQ(b->Action(r.left, mid), 0);
    EXPECT_EQ(b->Action(static_cast<short>(r.left + 5), r.top), 0);
    EXPECT_EQ(b->Action(r.right, mid), 0);

    // A width that is set replaces the measured label: 200 plus 10 on each side is 220.
    b->Data().width = 200;
    ASSERT_TRUE(b->Rect(&r, false));
    EXPECT_EQ(r.right - r.left, 220);
    b->SetLabel("");
    // Width 0 goes back to measuring, and an empty label measures nothing, which leaves 2 * 10 =
    // 20.
    b->Data().width = 0;
    ASSERT_TRUE(b->Rect(&r, false));
    EXPECT_EQ(r.right - r.left, 20) << "an empty label: half-width 10";
}

// Erasing a button gives its rectangle back to the window's background
// (not the pen's colour), and a printed drawing shows no button.
TEST_F(SymbolToolsTest, AnErasedHotButtonTakesTheBackgroundAndPrintingShowsNone)
{
    Pt3D centre;
    curview->WinToMod(static_cast<short>(content.width() / 2), static_cast<short>(content.height() / 2), &centre.x,
                      &centre.y, &centre.z);
    auto* b = new HotButtonClass(&centre);
    doc.entities->Insert(b);
    b->SetLabel("HOT");
    HotButtonRect r;
    ASSERT_TRUE(b->Rect(&r, true));
    // Drawn into the drawing window's port, as a repaint of the window does.
    host::Port* port = GetWinPort(windowptr[drawing->WindowId]);
    ASSERT_NE(port, nullptr);
    host::Port* const saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(port);
    // A point inside the face, away from the label and the frame, and the
    // window's background as erasing a spot outside the button leaves it.
    const int x = r.right - 3, y = r.bottom - 3;
    // The erased square runs from 2 to 6 both ways near the window's corner, clear of the button
    // in the middle, and (4, 4) is its centre.
    G2D_rect(1, 2, 2, 6, 6, 0);
    const uint32_t background = port->pixel(4, 4);

    b->Draw(1);
    EXPECT_NE(port->pixel(x, y), background) << "the button's face is drawn";
    b->Draw(0);
    EXPECT_EQ(port->pixel(x, y), background) << "erased to the background, not in the pen's colour";

    // The face was erased just before, so a button drawn here would show as a changed pixel. The
    // flag is set only round this one call.
    globals->printing = 1;
    b->Draw(1);
    globals->printing = 0;
    EXPECT_EQ(port->pixel(x, y), background) << "no button while printing";
    DRAW_SetCurrentPort(saved);
}

TEST_F(SymbolToolsTest, HotButtonActionsStepOneLayerAndAViewOutOfRangeOnlyZooms)
{
    layerlist->AddLayerUser("second", 0, 0);
    layerlist->SetWork(mainLayer);
    Pt3D centre;
    curview->WinToMod(static_cast<short>(content.width() / 2), static_cast<short>(content.height() / 2), &centre.x,
                      &centre.y, &centre.z);
    auto* b = new HotButtonClass(&centre);
    doc.entities->Insert(b);
    HotButtonRect r;
    ASSERT_TRUE(b->Rect(&r, false));
    const short x = static_cast<short>((r.left + r.right) / 2), y = static_cast<short>((r.top + r.bottom) / 2);

    // What the next layer is, as the layer code steps it.
    const uint16_t start = layerlist->GetWork();
    // The layer after the work layer is found by stepping there and back, so the test makes no
    // assumption about ids.
    layerlist->IncrLayer(1);
    const uint16_t next = layerlist->GetWork();
    layerlist->SetWork(start);
    ASSERT_NE(next, start);
    // Both bits are set at once. Taking both steps would end on the starting layer again, so
    // finding next shows that only the step forward was taken.
    b->Data().actions = HOTBTN_NextLayer | HOTBTN_PreviousLayer;
    ASSERT_EQ(b->Action(x, y), 1);
    EXPECT_EQ(layerlist->GetWork(), next) << "the next layer only";

    // View 5 changes nothing; the zoom still runs.
    auto* far = new LineClass(Pt3D(500, 500, 0), Pt3D(900, 900, 0));
    // A line out at 500 to 900 stretches the extents, so that a zoom to them shows as a change of
    // viewMax.
    doc.entities->Insert(far);
    far->Regen();
    const Matrix4 orientation = curview->data.viewMatrix;
    const Pt3D box = curview->data.viewMax;
    b->Data().actions = HOTBTN_ChangeView | HOTBTN_ZoomExtents;
    b->Data().view = 5;
    ASSERT_TRUE(b->Rect(&r, false));
    ASSERT_EQ(b->Action(static_cast<short>((r.left + r.right) / 2), static_cast<short>((r.top + r.bottom) / 2)), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(curview->data.viewMatrix.m[i][j], orientation.m[i][j]);
    EXPECT_NE(curview->data.viewMax.x, box.x) << "zoomed to the extents";
}

TEST_F(SymbolToolsTest, TypedCoordinatesMakeAHotButtonThereAsOneCommand)
{
    // The point comes from the three typed fields and no click is scripted: "1", "2", "3" gives x
    // = 1 and z = 3.
    char fields[3][255] = {"1", "2", "3"};
    const unsigned char kinds[3] = {1, 1, 1};
    const long commands = undoList.UndoCount();
    HOTBTN_QBCreate(fields, kinds, 0, 0);
    auto* b = dynamic_cast<HotButtonClass*>(doc.entities->GetLastData());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPts(0).x, 1);
    EXPECT_EQ(b->GetPts(0).z, 3);
    EXPECT_STREQ(b->Data().label, "HOT");
    EXPECT_EQ(undoList.UndoCount(), commands + 1);
    undoList.PerformUndo(0);
    EXPECT_NE(b->m_flags.deleted, 0);
}

TEST_F(SymbolToolsTest, DuringAnEditThePlacementOffersTheEditedDefinitionAndRefusesItAndOptionOpensNoManager)
{
    // With "first" already there, the edited definition is the second of two, so the expected
    // current index is 2 - 1 = 1.
    definition("first");
    ASSERT_EQ(SYMBOL_BeginNewEdit(), 1);
    NewOption = 0;
    script.clear();
    click(200, 150);
    const long entities = doc.entities->Count();
    Symbol_CreateUIO(1);
    EXPECT_EQ(SYMBOL_GetCurSelect(), SYMBOL_CountNames() - 1) << "the last definition, the one edited";
    EXPECT_EQ(doc.entities->Count(), entities) << "no instance of the definition being edited";

    // The Option key released during the point input: no manager while the
    // edit runs, and the placement starts over.
    NewOption = 0;
    globals->keyState[GlobalClass::optionKeyState] = -1;
    // State 0 is the one that handles the key; it answers 0 and sets NewOption, which is cleared
    // above so that the 1 can only come from this call.
    EXPECT_EQ(SymbolManagerOptions(0), 0);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(SymbolManagerOptions(1), 1) << "other states do nothing";
    globals->keyState[GlobalClass::optionKeyState] = 0;
    // The key state and the callback are globals and are cleared by hand. The edit is still open
    // here and is ended by TearDown.
    globals->SetExecuteWhenOptionHit(nullptr);
}

}  // namespace
