// The attribute dialog and the table settings: the definition it opens on,
// applying a set (once per part, to a solid's container, as one command),
// typed expressions and the fields the geometry fills, the make-table and
// update commands and their undo, and the dialog's life from the Window menu.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "document/undo.h"
#include "annotation/text.h"
#include "drawing/attributes.h"
#include "drawing/auxview.h"
#include "drawing/bom_table.h"
#include "drawing_dialog_fixture.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/selection.h"
#include "tools/drawing/attribute_dialog.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"

namespace {

using drawing_dialog_testing::DrawingDialogTest;

// Gives each test its own install folder, globals, entity list, selection and undo list, and puts
// the program's own back afterwards. Tests can thus delete definition files or leave entities
// behind without touching one another.
class AttBomDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the home folder used just below.
        DrawingDialogTest::SetUp();
        // The definitions are copied, not used in place, since one test removes files from this
        // folder.
        const std::string bom = home.file("install/BOM/");
        std::filesystem::create_directories(bom);
        for (const auto& entry : std::filesystem::directory_iterator(KESTRO_RESOURCES "/BOM"))
            std::filesystem::copy_file(entry.path(), bom + entry.path().filename().string());
        // Fresh globals of the test's own; the framework fixture's come back.
        savedGlobals = globals;
        globals = new GlobalClass();
        thelist = &list;
        gSelect = new SelectClass();
        // The hooks are saved before UNDO_InstallHooks runs, so what TearDown restores is the
        // state without the undo list's hooks.
        savedEnt = ENT_Hooks();
        savedBom = BOM_Hooks();
        savedDlgc = DLGC_Hooks();
        undo = &undoList;
        UNDO_InstallHooks();
        // Stands in for the menu bar: it records the last check mark set for each menu and item,
        // for the Window menu test to read.
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) { checks()[{menu, item}] = on; };
        checks().clear();
        // The table settings as the user confirms them: the defaults.
        BOM_Hooks().tableSettings = [](double& h, short&, short&, short&) -> short {
            // Sets the text height and leaves the other three settings as they came in. Returning
            // 1 confirms, so no modal settings dialog opens while a table is made.
            h = 0.25;
            return 1;
        };
        ENT_RegisterKind(ENT_ATTRIBUTE, []() -> EntData* { return new AttributeClass(); });
    }
    // Takes things down in reverse. The dialog closes while the globals and hooks it works with
    // are still there, and the undo list is cleared before the entities are freed, so that no
    // recorded command outlives what it refers to.
    void TearDown() override
    {
        DLG_AttBom(0);
        undoList.Clear();
        undo = nullptr;
        delete gSelect;
        gSelect = nullptr;
        list.FreeList(1);
        thelist = nullptr;
        delete globals;
        globals = savedGlobals;
        ENT_RegisterKind(ENT_ATTRIBUTE, nullptr);
        DLGC_Hooks() = savedDlgc;
        BOM_Hooks() = savedBom;
        ENT_Hooks() = savedEnt;
        DrawingDialogTest::TearDown();
    }
    static std::map<std::pair<unsigned, unsigned>, bool>& checks()
    {
        // Static because the hook that fills it is a lambda without captures. It lives on from
        // test to test, which is why SetUp clears it.
        static std::map<std::pair<unsigned, unsigned>, bool> seen;
        return seen;
    }
    // The pointer is good until DLG_AttBom(0). A test that closes the dialog must call this again
    // and not keep the old one.
    qozAttBomDlgC* open()
    {
        DLG_AttBom(1);
        EXPECT_NE(_pAttBomDlg, nullptr);
        return _pAttBomDlg;
    }
    // Chooses the definition of that name.
    void choose(qozAttBomDlgC* d, const char* name)
    {
        // The definition's name is known through Selected(), so each item is made current in turn
        // until the name fits. If none does, the last item stays current and the test is marked
        // failed.
        for (long i = 0; i < d->DefinitionCount(); ++i) {
            d->NameList()->SetCurItem(static_cast<unsigned>(i));
            if (d->Selected() != nullptr && std::string(d->Selected()->setName) == name) {
                // Setting the item from code is followed by an explicit refresh, so that the rows
                // belong to the new definition before a test writes into them.
                d->UpdateFields(nullptr);
                return;
            }
        }
        ADD_FAILURE() << "no definition " << name;
    }
    // A level line from x 0 to 3, so its length is 3 at any height. The list owns it and frees it
    // in TearDown.
    LineClass* line(double y)
    {
        auto* l = new LineClass(Pt3D(0, y, 0), Pt3D(3, y, 0));
        list.Insert(l);
        return l;
    }
    void select(std::initializer_list<EntData*> entities)
    {
        // Without a drawing window the selection keeps its flags: they are
        // cleared here.
        gSelect->DeSelect(0);
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) el->Data()->m_flags.selected = 0;
        for (EntData* e : entities) gSelect->SelectOne(e, 0, 1, 0);
    }
    // The row of a field of the chosen definition.
    static int row(qozAttBomDlgC* d, const char* label)
    {
        // The index found serves twice: as the row of the dialog's edit field and as the field
        // number in the attached set.
        for (int32_t i = 0; i < d->Selected()->fieldCount; ++i)
            if (std::string(d->Selected()->Label(i)) == label) return i;
        ADD_FAILURE() << "no field " << label;
        return 0;
    }
    static std::string shown(qozAttBomDlgC* d, int r)
    {
        char text[256] = {};
        d->ValueEdit(r)->GetText(text, static_cast<short>(sizeof text));
        return text;
    }

    EntListClass list;
    UndoList undoList;
    EntHooks savedEnt;
    GlobalClass* savedGlobals = nullptr;
    BomHooks savedBom;
    DialogUiHooks savedDlgc;
};

// Walks down the order of preference by deleting files: with three definitions the Standard one is
// chosen, with two and no Standard the second, with one that one.
TEST_F(AttBomDialogTest, OpensOnTheStandardDefinitionElseTheSecondOrTheOnly)
{
    qozAttBomDlgC* d = open();
    ASSERT_EQ(d->DefinitionCount(), 3);
    EXPECT_NE(std::string(d->Selected()->setName).find("Standard"), std::string::npos);
    DLG_AttBom(0);

    // Removed while the dialog is closed, so the next opening finds the shorter folder.
    std::filesystem::remove(home.file("install/BOM/Parts Standard.bom"));
    d = open();
    ASSERT_EQ(d->DefinitionCount(), 2);
    // Starts at 9, a value the two-item list cannot give, so a call that wrote nothing would fail
    // the check.
    unsigned item = 9;
    d->NameList()->GetCurItem(&item);
    EXPECT_EQ(item, 1u);
    DLG_AttBom(0);

    std::filesystem::remove(home.file("install/BOM/Stock List.bom"));
    d = open();
    ASSERT_EQ(d->DefinitionCount(), 1);
    ASSERT_NE(d->Selected(), nullptr) << "the only definition";
}

TEST_F(AttBomDialogTest, ApplyingTwiceUpdatesTheAttachedSetInOneCommandEach)
{
    qozAttBomDlgC* d = open();
    LineClass* part = line(0);
    select({part});
    const int number = row(d, "Part Number");
    d->ValueEdit(number)->SetText("P-1");
    d->ApplyAttribute();
    ASSERT_EQ(undoList.UndoCount(), 1);
    EXPECT_GT(undoList.TopUndoCmd()->ActionCount(), 0) << "a command that records, so the file is marked changed";
    // Kept for the rest of the test: the later checks compare this pointer to tell an update from
    // a replacement.
    AttributeClass* set = BOM_FirstSet(part);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->FieldText(number), "P-1");

    d->ValueEdit(number)->SetText("P-2");
    d->ApplyAttribute();
    EXPECT_EQ(BOM_FirstSet(part), set) << "the same set, updated";
    EXPECT_STREQ(set->FieldText(number), "P-2");
    // A second set beside the first would make this 2.
    EXPECT_EQ(LINK_CountLinks(part, LINK_DIR_CHILD, LINK_ATT_BOM), 1);

    // The commands come off in reverse: the first undo turns P-2 back into P-1 on the same set,
    // the second undoes the attaching.
    undoList.PerformUndo(0);
    EXPECT_STREQ(set->FieldText(number), "P-1") << "undo gives the set its earlier fields";
    undoList.PerformUndo(0);
    EXPECT_EQ(BOM_FirstSet(part), nullptr) << "and takes the set away";
}

// The selection holds the solid, but the set belongs on its history container, so both writing and
// showing have to go through that container.
TEST_F(AttBomDialogTest, ApplyingToASolidAttachesToItsContainerAndSelectingItShowsTheSet)
{
    qozAttBomDlgC* d = open();
    auto* solid = new SolidClass();
    list.Insert(solid);
    select({solid});
    const int number = row(d, "Part Number");
    d->ValueEdit(number)->SetText("S-9");
    d->ApplyAttribute();
    EntData* container = SOLIDU_GetHistoryContainer(solid, 0);
    ASSERT_NE(container, nullptr);
    ASSERT_NE(BOM_FirstSet(container), nullptr);
    // Emptied so that S-9 can come back from the attached set and not from what was typed.
    d->ValueEdit(number)->SetText("");
    select({solid});
    // The change of selection is passed on by hand here, and the dialog then reads the set of the
    // newly selected part.
    DLG_AttBomUpdate();
    EXPECT_EQ(shown(d, number), "S-9");
}

TEST_F(AttBomDialogTest, TypedExpressionsAreStoredAsTheirValueAndGeometricFieldsCannotBeEdited)
{
    qozAttBomDlgC* d = open();
    choose(d, "Stock List");
    LineClass* part = line(0);
    select({part});
    const int thickness = row(d, "Thickness"), length = row(d, "Length");
    // The set holds the result, 6, and not the typed text.
    d->ValueEdit(thickness)->SetText("2*3");
    d->ApplyAttribute();
    AttributeClass* set = BOM_FirstSet(part);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Value(thickness), 6);
    DLG_AttBomUpdate();
    // The line runs from x 0 to 3. Just the first character is compared, so the number of decimals
    // or a unit after it does not matter.
    EXPECT_EQ(shown(d, length).substr(0, 1), "3") << "the line's length, in the document's units";
    // The value fields have the control numbers 220 plus their row. Length is filled from the
    // geometry and greyed, while Thickness stays open for typing.
    EXPECT_FALSE(enabled(*d, 220 + length));
    EXPECT_TRUE(enabled(*d, 220 + thickness));
}

TEST_F(AttBomDialogTest, MakeTableIsOneCommandNamedBomWhoseUndoLeavesNothing)
{
    qozAttBomDlgC* d = open();
    LineClass* a = line(0);
    LineClass* b = line(1);
    select({a, b});
    d->ApplyAttribute();
    // Taken after the sets were applied, so the one command more is the table's.
    const long before = undoList.UndoCount();
    d->CreateBOMAt(Pt3D(10, 10, 0));
    ASSERT_EQ(undoList.UndoCount(), before + 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), ISTR_Text(6450));
    long pieces = 0, selectedPieces = 0;
    AttributeClass* record = nullptr;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        // Sets and the table's record are the same class, and the subtype tells them apart.
        // ATT_Cast gives null for other entities, so that is tested first.
        if (AttributeClass* s = ATT_Cast(e); s != nullptr && s->m_flags.subType == ATT_SubBomRecord) record = s;
        // Lines a and b are the parts and not pieces of the table. Adding up the selected flag
        // gives the number of selected pieces, to be compared with all of them.
        if (e->m_flags.type == ENT_LINE && e != a && e != b) ++pieces, selectedPieces += e->m_flags.selected;
        if (e->m_flags.type == ENT_TEXT) ++pieces, selectedPieces += e->m_flags.selected;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(selectedPieces, pieces) << "the pieces are left selected";
    undoList.PerformUndo(0);
    long live = 0;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        // Undone entities can stay in the list with their deleted flag set, so the flag and not
        // the list's length tells what is left.
        if (e->m_flags.deleted != 0) continue;
        if (e->m_flags.type == ENT_TEXT || (e->m_flags.type == ENT_LINE && e != a && e != b) || e == record) ++live;
    }
    EXPECT_EQ(live, 0) << "no piece and no record is left";
    // A rebuild asked of the undone record must not bring the table's texts back into the drawing.
    record->Regen();
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        EXPECT_FALSE(el->Data()->m_flags.type == ENT_TEXT && el->Data()->m_flags.deleted == 0)
            << "the undone record rebuilds nothing";
}

// Make Table on a drawing of lines, none selected and none carrying the
// chosen set: there is no part to list, so an alert says why, before the
// table's place is asked, and nothing is made; once a line carries the set
// the table is made.
TEST_F(AttBomDialogTest, MakeTableWithoutAPartCarryingTheSetSaysWhyAndMakesNothing)
{
    // Static because the tick hook cannot capture, and cleared because it would keep its contents
    // if the test ran again.
    static std::vector<std::string> alerts;
    alerts.clear();
    // Plays the user: when a modal dialog is up, its text is noted and it is ended, which lets the
    // call that raised it return. With none up the hook does nothing.
    SYS_SetTickHook([] {
        qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
        if (box == nullptr) return;
        char shown[512] = {};
        box->GetControlText(qozMessageBoxDlgC::kTextId, shown, sizeof shown - 1);
        alerts.push_back(shown);
        box->Terminate(1);
    });
    qozAttBomDlgC* d = open();
    LineClass* a = line(0);
    line(1);
    // Both counts are taken after the two lines went in, so they stand for a drawing on which
    // nothing has been made.
    const long entities = list.Count();
    const long before = undoList.UndoCount();
    // Each alert is answered at its first event fetch, a tick on.
    clock.advanceTicks(1);
    d->CreateBOM();
    EXPECT_EQ(alerts, std::vector<std::string>{ISTR_Text(6243)});
    // The second alert needs a tick of its own before the hook can answer it.
    clock.advanceTicks(1);
    d->CreateBOMAt(Pt3D(10, 10, 0));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(list.Count(), entities) << "no table and no record";
    EXPECT_EQ(undoList.UndoCount(), before);

    select({a});
    d->ApplyAttribute();
    alerts.clear();
    d->CreateBOMAt(Pt3D(10, 10, 0));
    EXPECT_TRUE(alerts.empty());
    // The set alone adds one entity, so anything above entities + 1 must come from the table.
    EXPECT_GT(list.Count(), entities + 1) << "the set, the record and the pieces";
    // Takes the hook out so that it does not close dialogs of later tests.
    SYS_SetTickHook(nullptr);
}

// Make Table on a drawing of two named parts, neither carrying the set yet
// and nothing selected: each part gets the set with the table, in its one
// command, and the table has a row for each, under their names; its undo
// takes the sets away too.
TEST_F(AttBomDialogTest, MakeTableOnTwoNamedPartsGivesThemTheSetAndATableOfTheirRows)
{
    qozAttBomDlgC* d = open();
    // This definition makes the difference from the test before: parts without the set are given
    // it, where there the lines led to an alert.
    choose(d, "Mass Properties");
    auto* bracket = new SolidClass();
    bracket->SetName("Bracket");
    list.Insert(bracket);
    auto* shaft = new SolidClass();
    shaft->SetName("Shaft");
    list.Insert(shaft);
    select({});
    // The sets and the table must share one command, so the count may rise by one and not by one
    // per part.
    const long before = undoList.UndoCount();
    d->CreateBOMAt(Pt3D(10, 10, 0));
    ASSERT_EQ(undoList.UndoCount(), before + 1) << "one command";
    AttributeClass* record = nullptr;
    std::vector<std::string> texts;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (AttributeClass* s = ATT_Cast(e); s != nullptr && s->m_flags.subType == ATT_SubBomRecord) record = s;
        if (e->m_flags.type == ENT_TEXT) texts.push_back(static_cast<TextClass*>(e)->GetText());
    }
    ASSERT_NE(record, nullptr) << "the table was made";
    // The parts are the parents of the record, so two parents mean both were taken in.
    EXPECT_EQ(LINK_CountLinks(record, LINK_DIR_PARENT, LINK_ATT_BOM_TABLE), 2) << "both parts listed";
    // Exactly one text per name: 0 would be a missing row, 2 a part listed twice.
    for (const char* name : {"Bracket", "Shaft"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(name)), 1) << name << "'s row";
    EXPECT_NE(BOM_FirstSet(SOLIDU_GetHistoryContainer(bracket, 0)), nullptr);
    EXPECT_NE(BOM_FirstSet(SOLIDU_GetHistoryContainer(shaft, 0)), nullptr);

    // A single undo has to remove the sets as well, since they were made inside the table's
    // command.
    undoList.PerformUndo(0);
    EXPECT_EQ(BOM_FirstSet(SOLIDU_GetHistoryContainer(bracket, 0)), nullptr) << "the undo takes the set away";
    EXPECT_EQ(BOM_FirstSet(SOLIDU_GetHistoryContainer(shaft, 0)), nullptr);
}

// On a sheet whose model is out of sight, the parts are those its drawing
// views show: Make Table lists the part a view shows.
TEST_F(AttBomDialogTest, MakeTableOnASheetListsThePartItsViewShows)
{
    qozAttBomDlgC* d = open();
    choose(d, "Mass Properties");
    auto* hidden = new SolidClass();
    hidden->SetName("Bracket");
    list.Insert(hidden);
    EntData* part = SOLIDU_GetHistoryContainer(hidden, 1);
    ASSERT_NE(part, nullptr);
    // With the solid hidden, the view linked below is the one way left to reach the part.
    hidden->m_flags.shown = 0;
    auto* view = new AuxViewClass();
    list.Insert(view);
    // The part is the parent and the view its child, the direction in which the views of a part
    // are found.
    LINK_AddPCLink(part, view, LINK_AUXVIEW_PARENT, 0, 2);
    select({});
    d->CreateBOMAt(Pt3D(10, 10, 0));
    EXPECT_NE(BOM_FirstSet(part), nullptr) << "the part the view shows got the set";
    AttributeClass* record = nullptr;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (AttributeClass* s = ATT_Cast(el->Data()); s != nullptr && s->m_flags.subType == ATT_SubBomRecord) record = s;
    ASSERT_NE(record, nullptr);
    // The record must point to the container, neither to the solid inside it nor to the view.
    EXPECT_EQ(LINK_FirstPartnerOfKind(record, LINK_DIR_PARENT, LINK_ATT_BOM_TABLE), part);
}

// The table is made while just the first line carries the set. The second gains it later, and the
// update has to find that line, link it and redraw.
TEST_F(AttBomDialogTest, UpdateLinksThePartsThatGainedTheSetAndRebuilds)
{
    qozAttBomDlgC* d = open();
    LineClass* a = line(0);
    select({a});
    d->ApplyAttribute();
    d->CreateBOMAt(Pt3D(10, 10, 0));
    LineClass* b = line(1);
    select({b});
    const int number = row(d, "Part Number");
    d->ValueEdit(number)->SetText("Other");
    d->ApplyAttribute();
    d->UpdateBOM();
    EntData* record = nullptr;
    // Read from the part's side: the record is the first child on the new part's table link.
    LINK_GetCLink(b->Links(), LINK_ATT_BOM_TABLE, 1, &record);
    ASSERT_NE(record, nullptr) << "the new part is linked to the table";
    long rows = 0;
    EntData* piece = nullptr;
    // Link numbers start at 1 and the loop ends at the first number without a partner. Deleted
    // pieces are skipped, because those of the table before the update may still be linked. What
    // is counted is the level lines, whose two ends have the same y.
    for (long n = 1; LINK_GetCLink(record->Links(), LINK_ATT_BOM_TABLE, n, &piece); ++n)
        if (piece->m_flags.deleted == 0 && piece->m_flags.type == ENT_LINE &&
            std::fabs(piece->GetPts(0).y - piece->GetPts(1).y) < 1e-12)
            ++rows;
    // Three rows, the header and two items, need four level lines: one above each row and one
    // below the last.
    EXPECT_EQ(rows, 4) << "two item rows and the header";
}

TEST_F(AttBomDialogTest, WindowCommandShowsAndHidesWithItsCheck)
{
    const std::pair<unsigned, unsigned> item{138, 22};
    // The value -2 switches: the first call creates and shows the dialog, the second hides it. The
    // object stays, so the pointer can still be asked after hiding.
    DLG_AttBom(-2);
    ASSERT_NE(_pAttBomDlg, nullptr);
    EXPECT_TRUE(_pAttBomDlg->IsManaged());
    EXPECT_TRUE(checks()[item]);
    DLG_AttBom(-2);
    EXPECT_FALSE(_pAttBomDlg->IsManaged()) << "hidden, kept";
    EXPECT_FALSE(checks()[item]);
}

TEST_F(AttBomDialogTest, SettingsReturnWhatTheUserConfirms)
{
    short order = 1, hidden = 0, corner = 1;
    // The starting values differ from the expected ones, 0.4 against 0.5 for the height and 1
    // against 3 for the corner, so a dialog that ignored the user would fail.
    qozBOMOptsDlgC dialog(0.4, order, hidden, corner, 0, QOZ_DLG_MODAL);
    const short result = runModal(dialog, [](qozDialog& d) {
        d.FindControl(102)->SetText("0.5");
        auto* radio = dynamic_cast<qozRadioBtnControl*>(d.FindControl(106));
        // Checking the button from code is followed by the hit event a click would send, which
        // goes through the dialog's own dispatch as OK does below.
        radio->SetChecked(1);
        qozEventRadioBtn hit(EVT_RADIOBTN_HIT, radio);
        d.SysDispatchEvent(&d, 106, hit);
        toggle(d, 108);
        qozEventPushBtn ok(EVT_PUSHBTN_HIT, d.FindControl(SYS_OID_OK));
        d.SysDispatchEvent(&d, SYS_OID_OK, ok);
    });
    ASSERT_EQ(result, 1);
    EXPECT_EQ(dialog.textHeight, 0.5);
    EXPECT_EQ(dialog.corner, 3) << "bottom right";
    // Order started at 1, so the 0 shows that the user's change was read back.
    EXPECT_EQ(dialog.order, 0);
}

}  // namespace
