// The PDF filter: its two options on the export page, and the Options
// button's dialog filled from the filter, the window's kept settings or the
// visible layers, in units following the document's, with its values taken
// back and kept with the window or cleared there.
#include "exchange/pdf_filter.h"

#include <functional>
#include <memory>

#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/window_options.h"
#include "entities/core/layers.h"
#include "exchange/pdf_options_dialog.h"
#include "exchange_fixture.h"
#include "platform/event_pump.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

// What the test does in the options dialog once it is up; afterwards the
// dialog is cancelled unless that ended it.
std::function<void(qozPDFOptionsDlgC&)>* gInDialog = nullptr;
// Counts the options dialogs that runOptions has handled; SetUp sets it back to 0.
int gDialogs = 0;

// Runs as the tick hook while options() waits for its dialog. It goes from the newest active
// dialog to the oldest, takes the first PDF options dialog that is up and not yet ended, lets the
// test act on it and then makes sure it ends, as options() could not return otherwise.
void runOptions()
{
    qozList& list = DLGC_ActiveDialogList();
    // The index is signed: with an empty list it starts at -1 and the loop does not run.
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = dynamic_cast<qozPDFOptionsDlgC*>(static_cast<qozDialog*>(list.Data(i)));
        // An ended dialog may still be listed at a later tick; skipping it keeps it from being
        // counted and acted on twice.
        if (d == nullptr || !d->IsManaged() || d->IsTerminated() != 0) continue;
        ++gDialogs;
        if (gInDialog != nullptr && *gInDialog) (*gInDialog)(*d);
        if (d->IsTerminated() == 0) d->Terminate(0);
        return;
    }
}

// Sends the dialog the event of a pushed button, so OK and Cancel go through the dialog's own
// handling.
void pushIn(qozDialog& d, unsigned id)
{
    qozEvent hit(EVT_PUSHBTN_HIT, short(EVT_PUSHBTN_HIT >> 8), d.FindControl(id));
    d.DispatchEvent(id, hit);
}

class PdfFilterTest : public ExchangeTest {
  protected:
    uint16_t plan = 0, electrical = 0, details = 0;
    std::function<void(qozPDFOptionsDlgC&)> inDialog;
    std::unique_ptr<UserPrefs> ownPrefs;
    UserPrefs* savedPrefs = nullptr;
    std::unique_ptr<qozPDFFilterC> filter;

    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        savedPrefs = prefs;
        ownPrefs = std::make_unique<UserPrefs>();
        // The tests change the unit type, so they work on preferences of their own; the shared
        // pointer is put back in TearDown.
        prefs = ownPrefs.get();
        ASSERT_NE(prefs->unitGroup, nullptr);
        layerlist->Clear(0);
        plan = layerlist->AddLayerUser("Plan", 0, 0);
        electrical = layerlist->AddLayerUser("Electrical", 0, 0);
        details = layerlist->AddLayerUser("Details", 0, 0);
        for (uint16_t id : {plan, electrical})
            layerlist->SetVisible(id, 1);
        // Details is the one hidden layer of the three, so the pages offered at first should hold
        // Plan and Electrical.
        layerlist->SetVisible(details, 0);
        layerlist->SetWork(plan);
        // The global points at a member of this fixture and has to be cleared before the fixture
        // is gone.
        gInDialog = &inDialog;
        gDialogs = 0;
        SYS_SetTickHook(runOptions);
        NewOption = 0;
        filter = std::make_unique<qozPDFFilterC>(nullptr, nullptr, "*.PDF");
    }
    void TearDown() override
    {
        // The hook goes first, so that no tick can reach the fixture while it is taken down. The
        // filter goes while its preferences are still in place, and ownPrefs is freed with the
        // fixture, after the global has left it.
        SYS_SetTickHook(nullptr);
        gInDialog = nullptr;
        filter.reset();
        prefs = savedPrefs;
        ExchangeTest::TearDown();
    }
    // Returns when the dialog has ended, so whatever inDialog recorded can be read right after the
    // call.
    void options()
    {
        qozEvent hit(EVT_PUSHBTN_HIT, short(EVT_PUSHBTN_HIT >> 8));
        filter->DispatchEvent(qozPDFFilterC::kOptionsButton, hit);
    }
    // What the dialog showed when it came up.
    struct Seen {
        PdfPageLayers pages;
        std::vector<PageSize> sizes;
        // Neither a unit nor the -1 of a window without kept settings, so a dialog that did not
        // come up shows as -2.
        int units = -2;
    };
    // Reads the dialog without ending it, which leaves runOptions to cancel it.
    Seen look()
    {
        Seen seen;
        inDialog = [&seen](qozPDFOptionsDlgC& d) {
            seen.pages = d.GetLayersList();
            seen.sizes = d.GetPageSizes();
            seen.units = d.GetUnits();
        };
        options();
        // The function holds a reference to the local seen and must not outlive this call.
        inDialog = nullptr;
        return seen;
    }
};

TEST_F(PdfFilterTest, TheFirstOptionsShowTheVisibleLayersInTheDocumentsUnits)
{
    struct Case {
        short unit;
        int want;
    };
    for (const Case c : {Case{4, PdfUnitMillimeters}, Case{6, PdfUnitMillimeters}, Case{2, PdfUnitInches},
                         Case{1, PdfUnitInches}, Case{10, PdfUnitPoints}}) {
        prefs->unitGroup->UnitType = c.unit;
        const Seen seen = look();
        EXPECT_EQ(seen.units, c.want) << "unit " << c.unit;
        ASSERT_EQ(seen.pages.size(), 1u);
        EXPECT_EQ(seen.pages[0], (std::set<unsigned short>{plan, electrical}));
    }
    // One dialog for each of the five units: every look() brought one up and none was handled
    // twice.
    EXPECT_EQ(gDialogs, 5);
    EXPECT_TRUE(filter->GetPageLayersList().empty()) << "Cancel takes nothing";
}

TEST_F(PdfFilterTest, TheWindowsKeptPagesLoseDeletedLayersAndKeepEmptiedPages)
{
    qozWindowClass* window = current();
    const uint16_t gone = layerlist->AddLayerUser("Gone", 0, 0);
    // The three pages cover a layer kept beside a deleted one, a page with nothing but the deleted
    // layer, and a page with a hidden layer.
    window->PdfLayers = {{plan, gone}, {gone}, {details}};
    PageSize letter;
    letter.autofit = false;
    letter.width = 8.5, letter.height = 11;
    window->PdfPageSizes = {letter, PageSize{}, PageSize{}};
    window->PdfUnits = PdfUnitInches;
    layerlist->DeleteLayer(gone, 0, 0);
    ASSERT_FALSE(layerlist->LayerExists(gone));
    const Seen seen = look();
    ASSERT_EQ(seen.pages.size(), 3u);
    EXPECT_EQ(seen.pages[0], std::set<unsigned short>{plan});
    EXPECT_TRUE(seen.pages[1].empty()) << "a page of deleted layers is still offered";
    // Details is hidden but stays: kept pages lose deleted layers, not invisible ones.
    EXPECT_EQ(seen.pages[2], std::set<unsigned short>{details});
    EXPECT_EQ(seen.units, PdfUnitInches);
    ASSERT_EQ(seen.sizes.size(), 3u);
    EXPECT_EQ(seen.sizes[0].width, 8.5);
    EXPECT_EQ(window->PdfLayers[0].count(gone), 1u) << "the window's own copy is not changed";
}

TEST_F(PdfFilterTest, OkKeepsTheSettingsWithTheWindowOrClearsThemAndCancelChangesNothing)
{
    qozWindowClass* window = current();
    inDialog = [](qozPDFOptionsDlgC& d) {
        d.SetPages({{1}, {2}});
        pushIn(d, SYS_OID_OK);
    };
    options();
    const PdfPageLayers two = {{1}, {2}};
    EXPECT_EQ(filter->GetPageLayersList(), two);
    // SetPages was given layers alone, yet the sizes must match the pages in number.
    EXPECT_EQ(filter->GetPageSizesList().size(), 2u);
    EXPECT_EQ(window->PdfLayers, two) << "kept with the window";
    EXPECT_EQ(window->PdfPageSizes.size(), 2u);
    EXPECT_EQ(window->PdfUnits, filter->pdfUnits);
    // Kept units are 0 or more; -1 stands for nothing kept, as the cleared window shows below.
    EXPECT_GE(window->PdfUnits, 0);
    // What the window keeps goes into the document's options block and comes
    // back from it.
    {
        const int units = window->PdfUnits;
        view_testing::Stream saved;
        // After writing, the window's options are set to their defaults, so the values compared
        // below can come only from the stream.
        WINDOW_WritePdfOpts(saved.get(), 2);
        *static_cast<WindowPdfOptions*>(window) = WindowPdfOptions{};
        saved.rewind();
        ASSERT_EQ(WINDOW_ReadPdfOpts(saved.get(), 2), 1);
        EXPECT_EQ(window->PdfLayers, two);
        EXPECT_EQ(window->PdfPageSizes.size(), 2u);
        EXPECT_EQ(window->PdfUnits, units);
    }

    inDialog = [](qozPDFOptionsDlgC& d) {
        // With this box unticked, OK still hands the pages to the filter but clears what the
        // window keeps.
        static_cast<qozCheckBtnControl*>(d.FindControl(qozPDFOptionsDlgC::kSaveSettings))->SetChecked(0);
        pushIn(d, SYS_OID_OK);
    };
    options();
    EXPECT_EQ(filter->GetPageLayersList(), two) << "the filter's own pages come first";
    EXPECT_TRUE(window->PdfLayers.empty());
    EXPECT_TRUE(window->PdfPageSizes.empty());
    EXPECT_EQ(window->PdfUnits, -1);

    // The window gets a page unlike the filter's, so that a cancelled dialog writing to either of
    // them would show.
    window->PdfLayers = {{3}};
    inDialog = [](qozPDFOptionsDlgC& d) {
        d.SetPages({{3}, {3}, {3}});
        pushIn(d, SYS_OID_CANCEL);
    };
    options();
    EXPECT_EQ(filter->GetPageLayersList(), two);
    EXPECT_EQ(window->PdfLayers, (PdfPageLayers{{3}}));
    EXPECT_EQ(window->PdfUnits, -1);
}

// What the window keeps is saved with the document: a confirmed dialog that
// changes it marks the drawing changed, so that a quit asks to save it; one
// that leaves it as it was, or a cancelled one, does not.
TEST_F(PdfFilterTest, SettingsKeptOrClearedAnewMarkTheDrawingChanged)
{
    qozWindowClass* window = current();
    struct Step {
        const char* what;
        PdfPageLayers pages; // empty: the pages the dialog shows
        bool keep;
        unsigned button;
        bool changed;
    };
    // The order matters, as each step starts from what the one before left. Step two confirms the
    // pages of step one, so nothing changes. Step four has something to clear because the cancel
    // in step three left those pages alone, and step five finds it already cleared.
    const Step steps[] = {
        {"two pages kept", {{1}, {2}}, true, SYS_OID_OK, true},
        {"the same pages kept again", {}, true, SYS_OID_OK, false},
        {"another page, cancelled", {{1}, {2}, {3}}, true, SYS_OID_CANCEL, false},
        {"the kept pages cleared", {}, false, SYS_OID_OK, true},
        {"cleared again", {}, false, SYS_OID_OK, false},
        {"one page kept", {{3}}, true, SYS_OID_OK, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Reset for each step, so that the flag tells of that step's dialog and not of an earlier
        // one.
        WINDOW_SetFileChanged(0);
        ASSERT_EQ(window->Changed, 0);
        inDialog = [&step](qozPDFOptionsDlgC& d) {
            if (!step.pages.empty()) d.SetPages(step.pages);
            // Set on every step, ticked or not, so that no step depends on how the dialog first
            // shows the box.
            static_cast<qozCheckBtnControl*>(d.FindControl(qozPDFOptionsDlgC::kSaveSettings))
                ->SetChecked(step.keep ? 1 : 0);
            pushIn(d, step.button);
        };
        options();
        EXPECT_EQ(window->Changed != 0, step.changed);
    }
}

TEST_F(PdfFilterTest, TheExportPageShowsBothOptionsCheckedOnFirstUse)
{
    useEveryCatalogueType();
    qozImportExportDlgC dialog(nullptr, 0, 0, 0);
    // This is the filter that the export dialog itself opened, not the fixture's.
    auto* pdf = openFormat<qozPDFFilterC>(dialog, "*.PDF");
    ASSERT_NE(pdf, nullptr);
    ASSERT_NE(pdf->AttachItselfBox(), nullptr);
    ASSERT_NE(pdf->OpenResultBox(), nullptr);
    EXPECT_TRUE(drawn(pdf->AttachItselfBox())) << "the user sees that the drawing goes with the PDF";
    EXPECT_TRUE(drawn(pdf->OpenResultBox()));
    EXPECT_TRUE(drawn(pdf->OptionsButton()));
    EXPECT_EQ(pdf->AttachItselfBox()->IsChecked(), 1);
    EXPECT_EQ(pdf->OpenResultBox()->IsChecked(), 1);
    EXPECT_EQ(pdf->GetAttachItselfCheck(), 1);
    EXPECT_EQ(pdf->GetOpenResultCheck(), 1);
    // Unticked and kept: the next activation shows what was kept.
    pdf->AttachItselfBox()->SetChecked(0);
    // One box is unticked and the other left ticked, so the 0 and 1 read back show that the two
    // options are kept apart.
    pdf->SaveSettings();
    pdf->RestoreSettings();
    EXPECT_EQ(pdf->GetAttachItselfCheck(), 0);
    EXPECT_EQ(pdf->GetOpenResultCheck(), 1);
}

} // namespace
