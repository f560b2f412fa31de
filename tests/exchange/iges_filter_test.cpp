// The IGES filter in the import and export dialogs: the export controls by
// flavour, the unit taken from the document, the trimmed-curve choice by its
// stored value and kept signed, the settings of each direction; and the rows
// of the results dialog.
#include "exchange/iges_filter.h"

#include "base/ini_file.h"
#include "base/units.h"
#include "exchange/exchange_install.h"
#include "exchange/iges_exchange.h"
#include "exchange_fixture.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "support/scoped_prefs.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

// Runs the IGES filter inside the import and export dialogs and checks its controls and stored
// fields against tables of cases. A test opens a dialog with open(), which picks the IGES format
// and hands back the filter, then changes controls and presses OK to have the choices taken into
// the filter's fields. The translator's call table is shared between tests, so SetUp and TearDown
// both reset it. The results dialog is tested apart from the filter, with stubbed statistics and
// the global igesrw_flag choosing the direction.
class IgesFilterTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // hooks would be installed on a half-built fixture.
        if (HasFatalFailure()) return;
        EXCHANGE_InstallHooks();
        registered.insert(registered.end(), {6, 7, 33, 61});
        IGES_Translator() = XlateCalls{};
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so a statistics stub never outlives the
        // test that set it.
        IGES_Translator() = XlateCalls{};
        ExchangeTest::TearDown();
    }
    // A control without a record counts as disabled, so 0 covers both cases. The pointer itself
    // must not be null.
    static int enabled(qozControl* c)
    {
        ControlClass* record = SYS_ControlRecord(c->GetSysObj());
        return record != nullptr && record->control != nullptr && record->control->enabled ? 1 : 0;
    }
    // A null control counts as hidden, so a control that was never made satisfies the same
    // expectation as one made and hidden.
    static bool shown(qozControl* c) { return c != nullptr && c->IsVisible() != 0; }
    static std::string label(qozControl* c)
    {
        // The buffer starts zeroed and its last byte is held back, so the text is terminated
        // whatever GetText writes into the 127 bytes it is given.
        char text[128] = {};
        c->GetText(text, sizeof text - 1);
        return text;
    }
    qozIGSFilterC* open(qozImportExportDlgC& dialog)
    {
        start(dialog);
        choose(dialog, qozImportExportDlgC::kFormatsList, "*.IGS, *.IGES");
        // The cast gives null when the chosen format brought up another filter; callers assert on
        // that before using the pointer.
        return dynamic_cast<qozIGSFilterC*>(dialog.CurrentFilter());
    }
    static void chooseFlavour(qozImportExportDlgC& dialog, qozIGSFilterC* filter, unsigned flavour)
    {
        filter->FlavourList()->SetCurItem(flavour);
        // The selection event is dispatched by hand, so the filter's handler runs just as the
        // tests need it, after the list already holds the new item.
        qozEvent changed(EVT_LIST_SELCHANGE, 0);
        dialog.DispatchEvent(qozIGSFilterC::kFlavourList, changed);
    }
};

TEST_F(IgesFilterTest, TheExportControlsFollowTheChosenFlavour)
{
    qozImportExportDlgC dialog(nullptr, 0, 0, 0);
    qozIGSFilterC* filter = open(dialog);
    ASSERT_NE(filter, nullptr);
    // The two fields get opposite values so that the box's check mark tells which one it shows: 1
    // for flavour 4, 0 for flavours 5 and 0.
    filter->writeSilhouettes = 1;
    filter->writeMSBO = 0;
    struct Case {
        unsigned flavour;
        unsigned optionLabel;  // 0: the box is hidden
        short checked;
        bool trimmedShown, radiosShown;
        short curveSpace;
    };
    // The rows share one dialog, so each starts from the state the row before it left. Flavour 0
    // comes after flavour 6 and thereby checks that the hidden option box comes back.
    const Case cases[] = {
        {4, 790, 1, false, false, 1},  // "Sarnix v2.7": silhouettes
        {5, 783, 0, true, false, 2},   // "Pro/E": model space, no radios
        {6, 0, 0, true, true, 2},      // "Alias": no option box, radios shown
        {0, 783, 0, true, true, 2},
    };
    for (const Case& c : cases) {
        chooseFlavour(dialog, filter, c.flavour);
        qozCheckBtnControl* box = filter->OptionBox();
        EXPECT_EQ(shown(box), c.optionLabel != 0) << c.flavour;
        if (c.optionLabel != 0) {
            EXPECT_EQ(label(box), ISTR_Text(c.optionLabel)) << c.flavour;
            EXPECT_EQ(box->IsChecked(), c.checked) << c.flavour;
        }
        EXPECT_EQ(shown(filter->TrimmedBox()), c.trimmedShown) << c.flavour;
        EXPECT_EQ(shown(filter->Radio(qozIGSFilterC::kBothSpaces)), c.radiosShown) << c.flavour;
        EXPECT_EQ(shown(filter->Radio(qozIGSFilterC::kModelSpace)), c.radiosShown) << c.flavour;
        EXPECT_EQ(filter->curveSpace, c.curveSpace) << c.flavour;
    }
    // The stored flavour changes only on OK.
    EXPECT_EQ(filter->exportFlavour, 0);
    chooseFlavour(dialog, filter, 5);
    press(dialog, SYS_OID_OK);
    EXPECT_EQ(filter->exportFlavour, 5);
}

TEST_F(IgesFilterTest, TheUnitsListFollowsTheDocumentsUnit)
{
    testing_support::ScopedPrefs store;
    struct Case {
        short unit;
        unsigned index;
    };
    // Several units share entry 0, so the document's unit cannot be told back from the index.
    const Case cases[] = {{UNIT_Yard, 0}, {UNIT_Decimeter, 0}, {UNIT_Point, 0}, {UNIT_FeetInches, 1},
                          {UNIT_Millimeter, 2}, {UNIT_Meter, 4}};
    for (const Case& c : cases) {
        // The unit is set before the dialog is built, and each case builds a dialog of its own to
        // pick it up.
        store->unitGroup->SetUnitForRun(c.unit);
        qozImportExportDlgC dialog(nullptr, 0, 0, 0);
        qozIGSFilterC* filter = open(dialog);
        ASSERT_NE(filter, nullptr);
        // No case expects 99, so an index left unwritten fails the comparison.
        unsigned index = 99;
        ASSERT_NE(filter->UnitsList()->GetCurItem(&index), 0);
        EXPECT_EQ(index, c.index) << c.unit;
        press(dialog, SYS_OID_OK);
        EXPECT_EQ(filter->units, static_cast<short>(c.index)) << c.unit;
    }
}

TEST_F(IgesFilterTest, TheTrimmedCurveChoiceIsRestoredByItsValueAndKeptSigned)
{
    struct Case {
        int stored;
        unsigned item;  // QOZ_LIST_NONE: none
    };
    // The list position is not the stored value: 3 sits at item 2 and -1 at item 0. The value 5
    // has no item, so nothing is selected, yet OK must still leave 5 in place.
    const Case cases[] = {{3, 2}, {-1, 0}, {2, 1}, {5, QOZ_LIST_NONE}};
    for (const Case& c : cases) {
        {
            // The value stored by a filter of an earlier import.
            qozImportExportDlgC earlier(nullptr, 1, 0, 0);
            qozIGSFilterC* before = open(earlier);
            ASSERT_NE(before, nullptr);
            // The earlier dialog is gone before the next one opens, so the value can reach the
            // second filter only through the saved settings.
            before->trimCurveOption = c.stored;
            before->SaveSettings();
        }
        qozImportExportDlgC dialog(nullptr, 1, 0, 0);
        qozIGSFilterC* filter = open(dialog);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->trimCurveOption, c.stored);
        unsigned index = QOZ_LIST_NONE;
        // A zero answer means no selection, and the index is then set again in case the call wrote
        // to it.
        if (filter->TrimCurveList()->GetCurItem(&index) == 0) index = QOZ_LIST_NONE;
        EXPECT_EQ(index, c.item) << c.stored;
        press(dialog, SYS_OID_OK);
        EXPECT_EQ(filter->trimCurveOption, c.stored) << "OK keeps the value";
        // Zero is not among the cases, so the value must really come from the store. Kept as an
        // unsigned 16-bit number, -1 would come back as 65535.
        filter->trimCurveOption = 0;
        filter->RestoreSettings();
        EXPECT_EQ(filter->trimCurveOption, c.stored) << "stored signed";
    }
}

TEST_F(IgesFilterTest, TheImportPageShowsTheHealBoxAndTakesItOnOK)
{
    // The second argument gives the direction: 1 for import, 0 for export.
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    qozIGSFilterC* filter = open(dialog);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(label(filter->OptionBox()), ISTR_Text(785));
    EXPECT_EQ(filter->OptionBox()->IsChecked(), 1);
    EXPECT_FALSE(shown(filter->TrimmedBox()));
    EXPECT_FALSE(shown(filter->UnitsList()));
    filter->OptionBox()->SetChecked(0);
    press(dialog, SYS_OID_OK);
    EXPECT_EQ(filter->autoHeal, 0);
    // Both directions list the filter.
    qozImportExportDlgC exportDialog(nullptr, 0, 0, 0);
    EXPECT_NE(open(exportDialog), nullptr);
}

TEST_F(IgesFilterTest, TheResultsRowsShowTheirShareTruncatedAndEmptyRowsGreyed)
{
    IGES_Translator().statistics = [](long counts[11]) {
        // The numbers are pairs of total and converted, one pair a row: 3 and 2 give 66%, 10 and
        // 10 give 100%, 1 and 0 give 0%. Control ids advance by four a row, which puts the
        // percentages at 104, 108, 112 and 116.
        const long values[11] = {3, 2, 0, 0, 10, 10, 1, 0, 0, 0, 40};
        std::copy(values, values + 11, counts);
        return outcome{};
    };
    igesrw_flag = 1;
    qozIGESResultsDlgC dialog(0, 1);
    qozEvent init(EVT_DLG_INIT, 0);
    dialog.DispatchEvent(qozIGESResultsDlgC::kDialogId, init);
    auto textOf = [&](unsigned id) {
        char text[128] = {};
        dialog.GetControlText(id, text, sizeof text - 1);
        return std::string(text);
    };
    EXPECT_EQ(textOf(102), "3");
    EXPECT_EQ(textOf(103), "2");
    EXPECT_EQ(textOf(104), "66%");
    EXPECT_EQ(textOf(108), "0%");
    // The second row has a total of zero, so its four controls are greyed, while the first row
    // stays enabled.
    for (unsigned id = 105; id <= 108; ++id) EXPECT_EQ(enabled(dialog.FindControl(id)), 0) << id;
    EXPECT_EQ(enabled(dialog.FindControl(104)), 1);
    EXPECT_EQ(textOf(112), "100%");
    EXPECT_EQ(textOf(116), "0%");
    EXPECT_EQ(textOf(qozIGESResultsDlgC::kNote), ISTR_Text(2722));
    // After a write the note and the title say so.
    igesrw_flag = 0;
    qozIGESResultsDlgC written(0, 1);
    written.DispatchEvent(qozIGESResultsDlgC::kDialogId, init);
    char note[128] = {};
    written.GetControlText(qozIGESResultsDlgC::kNote, note, sizeof note - 1);
    EXPECT_EQ(std::string(note), ISTR_Text(2979));
    igesrw_flag = 1;
    // A total of zero must answer 0% without dividing. For 2 of 3 the share is 66.67, cut to 66
    // and not rounded up.
    EXPECT_EQ(IGES_PercentText(0, 0), "0%");
    EXPECT_EQ(IGES_PercentText(2, 3), "66%");
}

}  // namespace
