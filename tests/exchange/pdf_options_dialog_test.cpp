// The PDF options dialog: pages and their layers in the tree, the page
// size modes, the standard sizes of the shipped "PageSizes.ini", units,
// margins and the checks of OK, and the attachment list; driven headless
// through the dialog's events.
#include "exchange/pdf_options_dialog.h"

#include <cmath>
#include <list>

#include "base/ini_file.h"
#include "entities/core/layers.h"
#include "exchange/import_export_dialog.h"
#include "exchange_fixture.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "support/dialog_events.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"
#include "ui/tree_control.h"
#include "ui/tree_model.h"

using namespace exchange_testing;
using Dlg = qozPDFOptionsDlgC;

namespace {

// The notes the dialog shows, each answered at once.
std::vector<std::string>* gShown = nullptr;

// Installed as the tick hook, so a message box that opens while a test is inside push() is
// answered before that call returns. It searches from the end of the active dialog list and deals
// with one box per tick.
void answerBoxes()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        auto* box = dynamic_cast<qozMessageBoxDlgC*>(d);
        // An answered box can still be in the list on a later tick. Without the IsTerminated check
        // it would be noted twice, and the tests that expect exactly one note would fail.
        if (box == nullptr || !box->IsManaged() || box->IsTerminated() != 0) continue;
        // The buffer starts as NULs and is stored through c_str(), so the note ends at the first
        // NUL. A box without a text control is still noted, as an empty string, which keeps the
        // count of boxes right.
        std::string text(4096, '\0');
        if (qozControl* c = box->FindControl(qozMessageBoxDlgC::kTextId))
            SYS_GetText(c->GetSysObj(), text.data(), short(text.size()));
        if (gShown != nullptr) gShown->push_back(text.c_str());
        box->Terminate(1);
        // The loop stops here, so the list is not read again after Terminate; a second open box
        // waits for the next tick.
        return;
    }
}

// Each test gets four fresh layers and a dialog built over them. The helpers send the dialog the
// events a user's action would cause, then read back either its records or what its controls show,
// so a test can compare the two.
class PdfOptionsDialogTest : public ExchangeTest {
  protected:
    uint16_t plan = 0, walls = 0, electrical = 0, details = 0;
    std::vector<std::string> shown;
    std::unique_ptr<Dlg> dialog;

    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // looked for here before its objects are used.
        if (HasFatalFailure()) return;
        ASSERT_NE(layerlist, nullptr);
        // The tests compare whole sets of layers, so layers left from the base set-up would break
        // them.
        layerlist->Clear(0);
        plan = layerlist->AddLayerUser("Plan", 0, 0);
        // Walls is the one sub-layer. Its parent is given by number, so Plan has to be added
        // first.
        walls = layerlist->AddLayerUser("Walls", plan, 0);
        electrical = layerlist->AddLayerUser("Electrical", 0, 0);
        details = layerlist->AddLayerUser("Details", 0, 0);
        layerlist->SetWork(plan);
        // The destination is set before the hook that writes to it, and the dialog comes last
        // because its first page takes the layers that exist when it is built.
        gShown = &shown;
        SYS_SetTickHook(answerBoxes);
        NewOption = 0;
        dialog = std::make_unique<Dlg>(nullptr, "PDF Options", 0, 0);
    }
    void TearDown() override
    {
        // Taken down in the reverse order: the dialog goes while the layer list and the hook are
        // still there, and the hook goes before the pointer it writes through.
        dialog.reset();
        SYS_SetTickHook(nullptr);
        gShown = nullptr;
        ExchangeTest::TearDown();
    }

    // Goes straight to DispatchEvent. The helper does not ask whether the control is enabled, so
    // tests check that separately with enabled().
    void event(unsigned id, short reason)
    {
        qozEvent e(reason, short(reason >> 8), dialog->FindControl(id));
        dialog->DispatchEvent(id, e);
    }
    void push(unsigned id) { event(id, EVT_PUSHBTN_HIT); }
    // The row is moved first so that the handler finds the new one when the event arrives. Rows
    // count from 0 and are not page numbers: once "Page 1" is deleted, row 1 is "Page 2".
    void choosePage(unsigned row)
    {
        dialog->PagesList()->SetCurItem(row);
        event(Dlg::kPagesList, EVT_LIST_SELCHANGE);
    }
    void chooseIn(unsigned list, unsigned item)
    {
        // The cast is unchecked, so the id must be that of a drop-down list.
        static_cast<qozDropDownControl*>(dialog->FindControl(list))->SetCurItem(item);
        event(list, EVT_LIST_SELCHANGE);
    }
    void type(unsigned id, const char* text) { dialog_events::type(*dialog, id, text); }
    std::vector<std::string> pageNames() const
    {
        std::vector<std::string> out;
        unsigned n = 0;
        dialog->PagesList()->GetItemCount(&n);
        char text[64];
        for (unsigned i = 0; i < n; ++i)
            if (dialog->PagesList()->GetItem(i, text, sizeof text) != 0) out.push_back(text);
        return out;
    }
    int selectedPage() const
    {
        unsigned index = QOZ_LIST_NONE;
        // Both a failed call and the "none" index come back as -1, so a test can compare with
        // plain row numbers.
        return dialog->PagesList()->GetCurItem(&index) != 0 && index != QOZ_LIST_NONE ? int(index) : -1;
    }
    // Reads the check boxes of the tree, not the page's record, which GetLayersList gives. A layer
    // without a row, or whose row has no check box, counts as unchecked.
    std::set<unsigned short> checkedRows() const
    {
        std::set<unsigned short> out;
        for (uint16_t id : {plan, walls, electrical, details})
            if (auto* row = dynamic_cast<qozTreeItemChecked*>(dialog->LayerRow(id));
                row != nullptr && row->IsChecked())
                out.insert(id);
        return out;
    }
    bool enabled(unsigned id) const
    {
        // Asks the platform's record of the control, and a control without a record counts as
        // disabled.
        const ControlClass* rec = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
        return rec != nullptr && rec->enabled != 0;
    }
    std::string textOf(unsigned id) const
    {
        char text[256] = {};
        SYS_GetText(dialog->FindControl(id)->GetSysObj(), text, sizeof text);
        return text;
    }
    // Tells only the four fields that the checks of OK move the focus to. It gives 0 when nothing
    // has the focus and also when some other control has it.
    unsigned focused() const
    {
        const ControlClass* rec = SYS_ControlRecord(dialog->GetSysObj());
        if (rec == nullptr || rec->controls == nullptr || rec->controls->focus() == nullptr) return 0;
        for (unsigned id : {Dlg::kWidth, Dlg::kHeight, Dlg::kTop, Dlg::kLeft}) {
            const ControlClass* c = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
            if (c != nullptr && c->control == rec->controls->focus()) return id;
        }
        return 0;
    }
    // A custom page of the size, in the dialog's unit.
    void customPage(const char* w, const char* h)
    {
        // The radio button comes first because an autofitted page has its size fields disabled.
        event(Dlg::kCustom, EVT_RADIOBTN_HIT);
        type(Dlg::kWidth, w);
        type(Dlg::kHeight, h);
    }
};

TEST_F(PdfOptionsDialogTest, ANewPageHoldsEveryLayerAutofittedAndIsNamedByTheCounter)
{
    ASSERT_EQ(dialog->GetLayersList().size(), 1u);
    EXPECT_EQ(dialog->GetLayersList()[0], (std::set<unsigned short>{plan, walls, electrical, details}));
    dialog->SetPages({{plan}, {electrical}, {details}});
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 0", "Page 1", "Page 2"}));
    EXPECT_EQ(selectedPage(), 0);
    EXPECT_EQ(checkedRows(), std::set<unsigned short>{plan});
    // SetPages used the numbers 0 to 2, so the counter gives the added page 3, which here is also
    // its row.
    push(Dlg::kAddPage);
    EXPECT_EQ(pageNames().back(), "Page 3");
    EXPECT_EQ(selectedPage(), 3);
    ASSERT_EQ(dialog->GetPageSizes().size(), 4u);
    const PageSize& r = dialog->GetPageSizes()[3];
    EXPECT_TRUE(r.autofit);
    EXPECT_FALSE(r.standard);
    EXPECT_EQ(r.width, 195);
    EXPECT_EQ(r.height, 195);
    EXPECT_EQ(r.top + r.bottom + r.left + r.right, 0);
    EXPECT_EQ(dialog->GetLayersList()[3], (std::set<unsigned short>{plan, walls, electrical, details}));
    EXPECT_FALSE(enabled(Dlg::kWidth)) << "an autofitted page has no size to type";
}

TEST_F(PdfOptionsDialogTest, AParentsCheckCarriesItsSubLayersAndInvertFlipsTheSet)
{
    // Electrical shows that unrelated layers stay, and the second page shows that an edit stays on
    // the current one.
    dialog->SetPages({{plan, walls, electrical}, {details}});
    qozTreeItem* row = dialog->LayerRow(plan);
    ASSERT_NE(row, nullptr);
    // The tree has toggled the row under the press; the dialog follows it.
    static_cast<qozTreeItemChecked*>(row)->SetChecked(false);
    qozRect bounds;
    ASSERT_TRUE(dialog->LayerTree()->GetItemBounds(row, bounds));
    // The press is aimed at the middle of the row and turned into screen coordinates before it
    // goes into the event.
    qozPoint p{short((bounds.left + bounds.right) / 2), short((bounds.top + bounds.bottom) / 2)};
    dialog->ClientToScreen(p);
    qozEvent press(EVT_MOUSEBTN, 0, dialog->LayerTree());
    press.position = p;
    press.modifiers = 1;
    dialog->DispatchEvent(Dlg::kLayerTree, press);
    EXPECT_EQ(dialog->GetLayersList()[0], std::set<unsigned short>{electrical}) << "Walls went with Plan";
    EXPECT_EQ(checkedRows(), std::set<unsigned short>{electrical});
    EXPECT_EQ(dialog->GetLayersList()[1], std::set<unsigned short>{details}) << "only the current page";

    // Each layer flips by itself: of the four only Electrical was checked, so the other three are
    // now.
    push(Dlg::kInvert);
    EXPECT_EQ(dialog->GetLayersList()[0], (std::set<unsigned short>{plan, walls, details}));
    EXPECT_EQ(checkedRows(), (std::set<unsigned short>{plan, walls, details}));
    push(Dlg::kCleanAll);
    EXPECT_TRUE(dialog->GetLayersList()[0].empty());
    push(Dlg::kSelectAll);
    EXPECT_EQ(dialog->GetLayersList()[0].size(), 4u);
}

TEST_F(PdfOptionsDialogTest, UnitsConvertEveryRecordAndComeBack)
{
    PageSize a4;
    a4.autofit = false;
    a4.width = 210, a4.height = 297, a4.left = 10;
    dialog->SetPageSizes({a4});
    dialog->SetUnits(PdfUnitMillimeters);
    EXPECT_EQ(textOf(Dlg::kWidthLabel), ISTR_Text(5669) + " (mm)");
    // The unit's enum value serves as the item number, so the drop-down must list the units in the
    // enum's order.
    chooseIn(Dlg::kUnits, PdfUnitInches);
    EXPECT_EQ(dialog->GetUnits(), PdfUnitInches);
    // 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.6929: choosing a unit converts the stored numbers,
    // not just the labels.
    EXPECT_DOUBLE_EQ(dialog->GetPageSizes()[0].width, 8.267716535433071);
    EXPECT_DOUBLE_EQ(dialog->GetPageSizes()[0].height, 11.69291338582677);
    EXPECT_EQ(textOf(Dlg::kHeightLabel), "Height (in)");
    chooseIn(Dlg::kUnits, PdfUnitPoints);
    chooseIn(Dlg::kUnits, PdfUnitMillimeters);
    // The values went from millimetres to inches to points and back, so they are compared with
    // room for rounding.
    EXPECT_NEAR(dialog->GetPageSizes()[0].width, 210, 1e-9);
    EXPECT_NEAR(dialog->GetPageSizes()[0].height, 297, 1e-9);
    EXPECT_NEAR(dialog->GetPageSizes()[0].left, 10, 1e-9);
}

TEST_F(PdfOptionsDialogTest, StandardSizesComeFromTheShippedFileInTheCurrentUnit)
{
    // The build's copy of the shipped file, where the program finds it.
    IniFile ini(Dlg::_QueryIniFolderFile(nullptr, 0), false);
    std::list<std::string> names;
    ini.GetSections(names);
    ASSERT_GE(names.size(), 14u);
    unsigned a4 = 0, k = 0;
    for (const std::string& n : names) {
        // The position of the section in the file is used both as the drop-down's item and as the
        // expected standardIndex, so the list must keep the file's order.
        if (n == "ISO A4") a4 = k;
        ++k;
    }
    // With points set first, A4 should arrive as 210 / 25.4 * 72 = 595.28 by 297 / 25.4 * 72 =
    // 841.89.
    dialog->SetUnits(PdfUnitPoints);
    event(Dlg::kStandard, EVT_RADIOBTN_HIT);
    chooseIn(Dlg::kSizes, a4);
    const PageSize& r = dialog->GetPageSizes()[0];
    EXPECT_TRUE(r.standard);
    EXPECT_FALSE(r.autofit);
    EXPECT_EQ(r.standardIndex, int(a4));
    EXPECT_NEAR(r.width, 595.28, 0.01);
    EXPECT_NEAR(r.height, 841.89, 0.01);
    EXPECT_TRUE(enabled(Dlg::kSizes));
    EXPECT_FALSE(enabled(Dlg::kWidth));
}

TEST_F(PdfOptionsDialogTest, AStandardSizeWithoutAKeyTakesItsDefault)
{
    const std::string path = pathOf("PageSizes.ini");
    filecmd_testing::writeBytes(path, "[Wide]\nwidth=500\n[Tall]\nheight=400\n[Flat]\nwidth=100\nheight=0\n");
    struct Case {
        const char* name;
        bool ok;
        double w, h;
    };
    // A missing width becomes 210 and a missing height 297. A height written as 0 is not missing:
    // it is kept, the call returns false, and both values are still handed back. Starting from -1
    // shows that they were written.
    for (const Case c :
         {Case{"Wide", true, 500, 297}, Case{"Tall", true, 210, 400}, Case{"Flat", false, 100, 0}}) {
        double w = -1, h = -1;
        EXPECT_EQ(PDF_StandardSize(path.c_str(), c.name, w, h), c.ok) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

TEST_F(PdfOptionsDialogTest, FieldsKeepTheirLastGoodValueAndOkNeedsASize)
{
    customPage("300", "400");
    type(Dlg::kTop, "12");
    type(Dlg::kTop, "-5");
    EXPECT_EQ(dialog->GetPageSizes()[0].top, 12) << "a negative margin is not taken";
    EXPECT_TRUE(enabled(SYS_OID_OK));
    // Unlike the negative margin, a zero width shows at once in the OK button, which comes back
    // with the next good width.
    type(Dlg::kWidth, "0");
    EXPECT_FALSE(enabled(SYS_OID_OK)) << "width 0";
    type(Dlg::kWidth, "250");
    EXPECT_TRUE(enabled(SYS_OID_OK));
    EXPECT_EQ(dialog->GetPageSizes()[0].width, 250);
}

TEST_F(PdfOptionsDialogTest, OkRefusesPagesOutsidePdfsLimitsAndMarginsWithoutRoom)
{
    dialog->SetPages({{plan}, {electrical}, {details}});
    dialog->SetUnits(PdfUnitPoints);
    struct Case {
        const char* what;
        const char* w;
        const char* h;
        const char* left;
        const char* right;
        const char* top;
        bool refused;
        unsigned focus;
        const char* says;
    };
    // The cases share one dialog, so the one that fits must be last: it ends the dialog, while a
    // refusal leaves it open. 3 and 14400 are themselves refused. Margins of 50 + 50 on a width of
    // 100 leave nothing, as does a top margin of 100 on a height of 100, the bottom margin never
    // being typed.
    const Case cases[] = {
        {"3 points wide", "3", "100", "0", "0", "0", true, Dlg::kWidth, "Page 1 - increase custom page size"},
        {"14400 points high", "100", "14400", "0", "0", "0", true, Dlg::kHeight,
         "Page 1 - reduce custom page size"},
        {"margins fill the width", "100", "100", "50", "50", "0", true, Dlg::kLeft, "Page 1 "},
        {"margins fill the height", "100", "100", "0", "0", "100", true, Dlg::kTop, "Page 1 "},
        {"fits", "100", "100", "10", "10", "10", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choosePage(1);
        // Page 1 keeps what the previous case typed, so every case types all five fields again.
        customPage(c.w, c.h);
        type(Dlg::kLeft, c.left);
        type(Dlg::kRight, c.right);
        type(Dlg::kTop, c.top);
        // Another page is selected before OK, so finding page 1 selected afterwards proves that
        // the dialog went back to it.
        choosePage(2);
        shown.clear();
        push(SYS_OID_OK);
        EXPECT_EQ(dialog->IsTerminated() != 0, !c.refused);
        if (!c.refused) continue;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(c.says), std::string::npos) << shown[0];
        EXPECT_EQ(selectedPage(), 1) << "the first page listed is shown";
        EXPECT_EQ(focused(), c.focus);
    }
}

TEST_F(PdfOptionsDialogTest, AutofitPagesPassTheMarginCheck)
{
    // An autofitted page is its drawing plus the margins, whatever the
    // width its record keeps for a custom size.
    type(Dlg::kLeft, "120");
    // The two margins make 240, more than the 195 that a newly added page keeps as its width, so a
    // custom page of that width would have no room.
    type(Dlg::kRight, "120");
    ASSERT_TRUE(dialog->GetPageSizes()[0].autofit);
    push(SYS_OID_OK);
    EXPECT_TRUE(shown.empty()) << shown[0];
    EXPECT_NE(dialog->IsTerminated(), 0);
    EXPECT_EQ(dialog->GetResult(), 1);
}

TEST_F(PdfOptionsDialogTest, TheOnlyPageStaysAndADeletedPagesNeighbourIsSelected)
{
    push(Dlg::kDeletePage);
    EXPECT_EQ(pageNames().size(), 1u);
    // The note may reach the script or a message box, so the two are counted together.
    ASSERT_EQ(script.notes.size() + shown.size(), 1u) << "one note";
    dialog->SetPages({{plan}, {electrical}, {details}});
    choosePage(1);
    push(Dlg::kDeletePage);
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"Page 0", "Page 2"})) << "names are not given again";
    // Details moved up from row 2 into the freed row 1, and the selection stays on that row.
    EXPECT_EQ(selectedPage(), 1);
    EXPECT_EQ(checkedRows(), std::set<unsigned short>{details});
    // The next edit goes to the page shown, not to page 0.
    push(Dlg::kCleanAll);
    EXPECT_EQ(dialog->GetLayersList()[0], std::set<unsigned short>{plan});
    EXPECT_TRUE(dialog->GetLayersList()[1].empty());
    choosePage(1);
    push(Dlg::kDeletePage);
    EXPECT_EQ(selectedPage(), 0) << "the last page's neighbour is the one before it";
}

TEST_F(PdfOptionsDialogTest, RemoveTakesTheFirstAttachmentOfThePath)
{
    auto converter = std::make_shared<qozImportExportDlgC>(nullptr, 0, 0, 1);
    // Two entries share a path and differ only in the converter, which tells them apart after one
    // is removed.
    dialog->SetFilesList({{"/a/notes.txt", nullptr}, {"/a/notes.txt", converter}, {"/b/other.txt", nullptr}});
    auto* files = static_cast<qozListControl*>(dialog->FindControl(Dlg::kAttachList));
    // Row 1 is selected, yet row 0 goes, because the removal looks the entry up by its path.
    files->SetCurItem(1u);
    push(Dlg::kRemoveFile);
    ASSERT_EQ(dialog->GetFilesList().size(), 2u);
    EXPECT_EQ(dialog->GetFilesList()[0].converter, converter) << "the first entry of that path went";
    EXPECT_EQ(dialog->GetFilesList()[1].path, "/b/other.txt");
}

TEST_F(PdfOptionsDialogTest, CancelEndsWithNothingTaken)
{
    push(SYS_OID_CANCEL);
    EXPECT_NE(dialog->IsTerminated(), 0);
    // Result 0 sets Cancel apart from OK, which ends the dialog with 1.
    EXPECT_EQ(dialog->GetResult(), 0);
}

} // namespace
