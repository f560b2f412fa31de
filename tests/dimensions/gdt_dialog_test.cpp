// The GD&T dialog, its two pages and the datum reference and unit basis
// dialogs, run modally with the user's actions scripted at the first event
// fetch.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/gdt_symbols.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "ui/edit_controls.h"
#include "ui/ui_fixture.h"
#include "dimension_dialog_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

// The steps of the running test, parked here until the tick hook finds an open modal dialog. It is
// empty when nothing waits.
std::function<void(qozDialog&)> g_gdtScript;
// Message boxes shown since SetUp. It is a global because the counting lambda installed there
// captures nothing.
int g_gdtNotes = 0;

// Runs the waiting script once on the topmost modal dialog. While no dialog is up it returns early
// and keeps the script, so a later tick can still deliver it.
void gdtRunScript()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr || !g_gdtScript) return;
    // The script leaves the global before it runs, so a tick that arrives while its own steps are
    // handled finds nothing to start again. The explicit null is needed because a moved-from
    // std::function has an unspecified value and may still test as set.
    auto script = std::move(g_gdtScript);
    g_gdtScript = nullptr;
    script(*dialog);
}

// Each test builds a dialog on the stack, hands its steps to script() and then calls Manage(),
// which blocks until one of those steps ends the dialog. Results that exist only while the dialog
// is open are copied into locals by the script and checked after Manage() returns.
class GdtDialogTest : public kestro_test::DimensionDialogTest {
protected:
    void SetUp() override
    {
        DimensionDialogTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it must be asked for
        // here before the installation folder is used.
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(home.file("install/Environ"));
        std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/gdt.ini", home.file("install/Environ/gdt.ini"));
        // Forgotten after the copy, so that symbols are looked up in the file just installed and
        // not in a table that an earlier test left behind.
        CharIdTable::Forget();
        // The flag outlives a test. Without raising it again, an earlier dialog could already have
        // used up the note that the first test counts.
        qozGDTDlgC::FontNoteDue() = true;
        g_gdtNotes = 0;
        // Answers 1 at once instead of showing a box, so no note can hold up a scripted run.
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short {
            ++g_gdtNotes;
            return 1;
        };
    }
    void TearDown() override
    {
        // A script that never ran may hold references to locals of the finished test, so it must
        // not survive into the next one.
        g_gdtScript = nullptr;
        CharIdTable::Forget();
        DimensionDialogTest::TearDown();
    }
    // Call this before Manage(), and once for each opening, since a script is used up when it
    // runs. The clock moves one tick on so that the hook is due when the dialog starts to fetch
    // events.
    void script(std::function<void(qozDialog&)> steps)
    {
        g_gdtScript = std::move(steps);
        SYS_SetTickHook(gdtRunScript);
        clock.advanceTicks(1);
    }

    // Stands in for a click in two halves: the button's state first, then the hit event that tells
    // the dialog. A missing control fails the test but returns only from this helper, so the rest
    // of the script still runs.
    static void choose(qozDialog& d, unsigned id)
    {
        auto* r = dynamic_cast<qozRadioBtnControl*>(d.FindControl(id));
        ASSERT_NE(r, nullptr) << id;
        r->SetChecked(1);
        qozEventRadioBtn hit(EVT_RADIOBTN_HIT, r);
        d.SysDispatchEvent(&d, id, hit);
    }
    // Changes the selection and then reports it, since the dialog's reaction is driven by the
    // event sent here. The item is passed as unsigned through the plain list type, whereas
    // ListsKeepTheirCodes passes a short to select by code.
    static void pick(qozDialog& d, unsigned id, unsigned item)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        list->SetCurItem(item);
        qozEvent change(EVT_LIST_SELCHANGE, EVTGRP_LIST, list);
        d.SysDispatchEvent(&d, id, change);
    }
    static void closeBox(qozDialog& d)
    {
        qozEventDlg close(EVT_DLG_CLOSEBOX);
        d.SysDispatchEvent(&d, 100, close);
    }
    // Reads the state from the system's control record, not from the dialog's own object. The id
    // must be one the dialog holds.
    static bool enabled(qozDialog& d, unsigned id) { return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->enabled != 0; }
    static bool visible(qozDialog& d, unsigned id) { return d.FindControl(id)->IsVisible() != 0; }
    // Compares the focus kept by the control's own dialog with the control itself, so it holds for
    // whichever page the control is on.
    static bool focused(qozDialog& d, unsigned id)
    {
        ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return rec->dialog->controls->focus() == rec->control;
    }
    static std::string text(qozDialog& d, unsigned id)
    {
        char s[256] = "";
        d.GetControlText(id, s, short(sizeof s));
        return s;
    }
    static qozRect bounds(qozDialog& d, unsigned id)
    {
        qozRect r;
        d.GetControlBounds(id, r);
        return r;
    }
    // The tests reach the controls of the frame's rows, numbered from 304, on page 200, and those
    // of the callout on page 100.
    static void showFeaturePage(qozDialog& d) { static_cast<qozGDTDlgC&>(d).Tabs()->SetCurTab(200u); }

    // A frame record of one row with a readable tolerance.
    static GDTDimData oneRow()
    {
        GDTDimData g;
        g.tolFormat = 1;
        g.featureRows[0].geomCharac = 1;
        // With this the record passes OK as it stands, so a test that empties one field knows that
        // this field caused the refusal.
        g.featureRows[0].tolerance = 0.1;
        return g;
    }

};

TEST_F(GdtDialogTest, MissingFontNoteShowsAtTheFirstOpeningOfARunOnly)
{
    // A symbol font that no installation holds.
    std::ofstream(home.file("install/Environ/gdt.ini")) << "[_Header_]\nFontName=NoSuchSymbolFont\n";
    FILE_ResetFolderState();
    CharIdTable::Forget();
    // Makes sure the font is really missing. With a font found, the count at the end would say
    // nothing about the note.
    ASSERT_EQ(GDT_GetFontId(), 0);
    for (int opening = 0; opening < 2; ++opening) {
        // Each round builds a new dialog, so the single note is shown to be kept per run and not
        // per dialog object.
        const GDTDimData g = oneRow();
        qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
        script([](qozDialog& dialog) { push(dialog, qozGDTDlgC::kCancelId); });
        EXPECT_EQ(d.Manage(), 0);
    }
    EXPECT_EQ(g_gdtNotes, 1);
}

TEST_F(GdtDialogTest, OkWithAnEmptyToleranceStaysOpenOnTheFieldThatFailed)
{
    const GDTDimData g = oneRow();
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    bool stayed = false, onPage = false, focus = false;
    script([&](qozDialog& dialog) {
        showFeaturePage(dialog);
        type(dialog, 315, "");
        // Back to the other page before OK, so that finding page 200 in front afterwards proves
        // that the refusal switched to it.
        static_cast<qozGDTDlgC&>(dialog).Tabs()->SetCurTab(100u);
        push(dialog, qozGDTDlgC::kOkId);
        stayed = dialog.IsTerminated() == 0;
        onPage = static_cast<qozGDTDlgC&>(dialog).Tabs()->PageMgr().GetCurrentPage()->GetId() == 200;
        focus = focused(dialog, 315);
        // The refused OK leaves the modal loop running; without this cancel Manage() would not
        // return.
        push(dialog, qozGDTDlgC::kCancelId);
    });
    EXPECT_EQ(d.Manage(), 0);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(onPage);
    EXPECT_TRUE(focus);
    GDTDimData out;
    // A marker value: if reading copied anything before it noticed the empty tolerance, the 9
    // would be lost.
    out.repeatQty = 9;
    EXPECT_FALSE(d.ReadGDTData(out));
    EXPECT_EQ(out.repeatQty, 9) << "an invalid page changes nothing";
}

TEST_F(GdtDialogTest, OkTakesTheChecksAndFieldsAndInitGDTEntMakesAFrameOfTheCurrentSettings)
{
    GDTDimData g = oneRow();
    g.tolFormat = 2;
    g.feature = 1;
    // The record carries no text height, so the 0.4 found in the finished frame has to come from
    // these current settings.
    gDimenData.textHeight = 0.4;
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    script([](qozDialog& dialog) {
        EXPECT_EQ(dynamic_cast<qozGDTDropDown*>(dialog.FindControl(117))->GetCurItem(), 1) << "the lists load by code";
        // Only the state is set and no hit event is sent, so the 1 expected in allAround depends
        // on the box itself being read.
        auto* allAround = static_cast<qozCheckBtnControl*>(dialog.FindControl(qozGDTDlgC::kAllAroundId));
        allAround->SetChecked(1);
        type(dialog, 118, "2");
        type(dialog, 119, "0.01");
        push(dialog, qozGDTDlgC::kOkId);
    });
    ASSERT_EQ(d.Manage(), 1);
    // The caller owns the new dimension, hence the unique_ptr.
    std::unique_ptr<DimenClass> frame(d.InitGDTEnt(nullptr));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Kind(), DIMKIND_GDT);
    EXPECT_EQ(frame->ToleranceType(), 2);
    EXPECT_NEAR(frame->TextHeight(1), 0.4, 1e-12);
    const GDTDimData& r = *frame->Settings().gdtData;
    EXPECT_EQ(r.allAround, 1);
    // Nothing in the test sets the leader; this is the record's default carried through unchanged.
    EXPECT_EQ(r.showLeader, 1);
    EXPECT_EQ(r.feature, 1);
    EXPECT_NEAR(r.value, 2, 1e-12);
    EXPECT_NEAR(r.tol1, 0.01, 1e-12);
    EXPECT_NEAR(r.featureRows[0].tolerance, 0.1, 1e-12);
}

TEST_F(GdtDialogTest, CompositeStyleMovesTheSymbolListAndHidesRowTwosAndBack)
{
    GDTDimData g = oneRow();
    g.frmStyle = 2;
    g.featureRows[1].geomCharac = 2;
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        showFeaturePage(dialog);
        // Measured in the two-row style before any switch, as the reference for both the move and
        // the way back.
        const qozRect single = bounds(dialog, 311), second = bounds(dialog, 312);
        EXPECT_TRUE(visible(dialog, 312));
        choose(dialog, 309);
        // The one symbol shared by both rows stands halfway between their lists: with tops at 100
        // and 130 it goes to 100 + 30 / 2 = 115.
        EXPECT_EQ(bounds(dialog, 311).top, single.top + (second.top - single.top) / 2);
        EXPECT_FALSE(visible(dialog, 312));
        EXPECT_TRUE(visible(dialog, 316)) << "row 2's tolerance stays";
        choose(dialog, 307);
        EXPECT_EQ(bounds(dialog, 311).top, single.top);
        EXPECT_TRUE(visible(dialog, 312));
        choose(dialog, 304);
        for (unsigned id = 311; id <= 328; ++id) EXPECT_FALSE(visible(dialog, id)) << id;
        // An empty tolerance would stop OK in the other styles. It is emptied here to show that
        // hidden rows are not checked.
        type(dialog, 315, "");
        push(dialog, qozGDTDlgC::kOkId);
    });
    EXPECT_EQ(d.Manage(), 1) << "no frame: nothing of the rows is read";
    EXPECT_EQ(d.Working().frmStyle, -1);
}

TEST_F(GdtDialogTest, ProjectedZoneHeightIsNeededOnlyWhileTheZoneIsChosen)
{
    const GDTDimData g = oneRow();
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        auto& gdt = static_cast<qozGDTDlgC&>(dialog);
        showFeaturePage(dialog);
        type(dialog, 325, "");
        EXPECT_FALSE(enabled(dialog, 325));
        // The same empty height passes while its field is disabled and fails once the zone is
        // picked below, where the check also moves the focus to it. _GetPageData answers 1 for a
        // readable page and 0 for a refused one.
        EXPECT_EQ(gdt._GetPageData(), 1);
        pick(dialog, 323, 1);
        EXPECT_TRUE(enabled(dialog, 325));
        EXPECT_EQ(gdt._GetPageData(), 0);
        EXPECT_TRUE(focused(dialog, 325));
        type(dialog, 325, "3");
        // Number fields take expressions: 0.1/2 is stored as 0.05.
        type(dialog, 315, "0.1/2");
        push(dialog, qozGDTDlgC::kOkId);
    });
    ASSERT_EQ(d.Manage(), 1);
    EXPECT_NEAR(d.Working().featureRows[0].tolerance, 0.05, 1e-12);
    EXPECT_EQ(d.Working().featureRows[0].projTolZone, 1);
    EXPECT_NEAR(d.Working().featureRows[0].projHeight, 3, 1e-12);
}

TEST_F(GdtDialogTest, CalloutFormatsArrangeTheirFields)
{
    const GDTDimData g = oneRow();
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        choose(dialog, 107);
        // Places of the value and the two tolerances in the arrangement that shows all three; the
        // later ones are measured against these.
        const qozRect V = bounds(dialog, 118), T1 = bounds(dialog, 119), T2 = bounds(dialog, 120);
        choose(dialog, 109);
        EXPECT_FALSE(visible(dialog, 118));
        // With the value hidden, the stacked tolerances move left by half a field. Bounds count
        // both edges, so a field from 100 to 159 is 60 wide and moves by 30 to 70.
        EXPECT_EQ(bounds(dialog, 119).left, T1.left - (T1.right - T1.left + 1) / 2);
        EXPECT_EQ(bounds(dialog, 120).left, T2.left - (T2.right - T2.left + 1) / 2);
        EXPECT_LT(bounds(dialog, 119).top, bounds(dialog, 120).top);
        choose(dialog, 110);
        EXPECT_FALSE(visible(dialog, 118));
        // Here the two stand side by side: the first takes the value's place, the second keeps its
        // column, and both rise to the value's top.
        EXPECT_EQ(bounds(dialog, 119).left, V.left);
        EXPECT_EQ(bounds(dialog, 119).top, V.top);
        EXPECT_EQ(bounds(dialog, 120).left, T2.left);
        EXPECT_EQ(bounds(dialog, 120).top, V.top);
        choose(dialog, 105);
        // The value alone moves half a field to the right, towards the room left by the hidden
        // tolerances.
        EXPECT_EQ(bounds(dialog, 118).left, V.left + (V.right - V.left + 1) / 2);
        EXPECT_FALSE(visible(dialog, 119));
        // A click on the sample "+0.01" chooses its format.
        qozEvent click(EVT_MOUSEBTN, EVTGRP_MOUSEKEY, dialog.FindControl(111));
        click.modifiers = 1;
        dialog.SysDispatchEvent(&dialog, 111, click);
        EXPECT_EQ(static_cast<qozGDTDlgC&>(dialog).Working().tolFormat, 13);
        EXPECT_TRUE(visible(dialog, 120));
        // Field 116 is open only for a quantity above one: 1 closes it, 3 opens it, and text that
        // is no number closes it again and counts as 0.
        type(dialog, 115, "1");
        EXPECT_FALSE(enabled(dialog, 116));
        type(dialog, 115, "3");
        EXPECT_TRUE(enabled(dialog, 116));
        type(dialog, 115, "x");
        EXPECT_FALSE(enabled(dialog, 116));
        EXPECT_EQ(static_cast<qozGDTDlgC&>(dialog).Working().repeatQty, 0);
        choose(dialog, 109);
        type(dialog, 119, "10.5");
        type(dialog, 120, "9.25");
        push(dialog, qozGDTDlgC::kOkId);
    });
    ASSERT_EQ(d.Manage(), 1);
    EXPECT_EQ(d.Working().tolFormat, 5);
    EXPECT_EQ(d.Working().value, 0) << "limits store no value";
    EXPECT_NEAR(d.Working().tol1, 10.5, 1e-12);
}

TEST_F(GdtDialogTest, SuppressedCalloutStillNeedsTheFieldsOfItsFormat)
{
    const GDTDimData g = oneRow();
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    unsigned failed = 0;
    script([&](qozDialog& dialog) {
        auto* box = static_cast<qozCheckBtnControl*>(dialog.FindControl(104));
        box->SetChecked(1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        dialog.SysDispatchEvent(&dialog, 104, hit);
        type(dialog, 118, "");
        push(dialog, qozGDTDlgC::kOkId);
        // Taken while the dialog is still open, since the cancel that follows ends it. Should the
        // focus be elsewhere, 0 makes the check after Manage() fail.
        failed = focused(dialog, 118) ? 118 : 0;
        push(dialog, qozGDTDlgC::kCancelId);
    });
    EXPECT_EQ(d.Manage(), 0);
    EXPECT_EQ(failed, 118u);
    // Cancel does not roll back the working record; only the result of Manage() tells the caller
    // to ignore it.
    EXPECT_EQ(d.Working().suppress, 1);
}

TEST_F(GdtDialogTest, DatumLettersEnableOkOnlyWhenValid)
{
    GDTDatumRefs datums[3];
    qozDatumRefDlgC d(nullptr, datums, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        EXPECT_FALSE(enabled(dialog, 103)) << "no secondary without a primary";
        // Button 107 gives the primary a single datum.
        choose(dialog, 107);
        struct Case {
            const char* letters;
            bool ok;
        };
        // Each text is judged as it is typed: two capitals pass, while the letter I, a small
        // letter and an empty field each disable OK.
        for (const Case c : {Case{"AB", true}, Case{"AI", false}, Case{"a", false}, Case{"", false}}) {
            type(dialog, 109, c.letters);
            EXPECT_EQ(enabled(dialog, 97), c.ok) << c.letters;
        }
        type(dialog, 109, "ABCD");
        EXPECT_STREQ(static_cast<qozDatumRefDlgC&>(dialog).Working(0).ref1, "ABC") << "a fourth letter is dropped";
        // An invalid secondary does not matter once the primary is none.
        choose(dialog, 103);
        // Button 103 turned the page to the secondary datum, and 108 gives it the layout with two
        // letters, in fields 109 and 112.
        choose(dialog, 108);
        type(dialog, 109, "B");
        EXPECT_FALSE(enabled(dialog, 97)) << "a multiple datum needs both letters";
        type(dialog, 112, "a");
        EXPECT_FALSE(enabled(dialog, 97));
        // Back to the primary, which 106 then sets to none. OK is enabled again although the
        // secondary still holds a small letter, and both later datums are closed.
        choose(dialog, 102);
        choose(dialog, 106);
        EXPECT_TRUE(enabled(dialog, 97));
        EXPECT_FALSE(enabled(dialog, 103));
        EXPECT_FALSE(enabled(dialog, 104));
        choose(dialog, 107);
        type(dialog, 109, "A");
        push(dialog, 97);
    });
    ASSERT_EQ(d.Manage(), 1);
    EXPECT_EQ(datums[0].layout, 1);
    EXPECT_STREQ(datums[0].ref1, "A");
    // The secondary's layout outlives the primary's passage through none.
    EXPECT_EQ(datums[1].layout, 2);
}

TEST_F(GdtDialogTest, DatumCloseBoxChangesNothing)
{
    GDTDatumRefs datums[3];
    datums[0].layout = 1;
    std::strcpy(datums[0].ref1, "A");
    qozDatumRefDlgC d(nullptr, datums, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        // The letter reaches only the dialog's working copy; the caller's array is written on OK
        // alone.
        type(dialog, 109, "B");
        closeBox(dialog);
    });
    EXPECT_EQ(d.Manage(), 0);
    EXPECT_STREQ(datums[0].ref1, "A");
}

TEST_F(GdtDialogTest, UnitBasisExpressionIsStoredInInternalUnits)
{
    useMillimetres();
    GDTIntervalData basis;
    qozUnitBasisDlgC d(nullptr, 0.05, basis, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        EXPECT_EQ(text(dialog, 105), "0.05");
        EXPECT_FALSE(enabled(dialog, 107));
        choose(dialog, 103);
        EXPECT_TRUE(focused(dialog, 107));
        // The product is 25 in the user's millimetres, and 25 / 25.4 gives about 0.984 inches in
        // the stored basis.
        type(dialog, 107, "2*12.5");
        EXPECT_TRUE(enabled(dialog, 97));
        type(dialog, 107, "two");
        EXPECT_FALSE(enabled(dialog, 97));
        // The readable text is put back because OK is disabled after the unreadable one.
        type(dialog, 107, "2*12.5");
        push(dialog, 97);
    });
    ASSERT_EQ(d.Manage(), 1);
    EXPECT_EQ(basis.intervalType, 1);
    EXPECT_NEAR(basis.length1, 25.0 / 25.4, 1e-12) << "25 mm in inches";
}

TEST_F(GdtDialogTest, ListsKeepTheirCodes)
{
    // This dialog is never run; it only serves as the parent that the two lists need.
    qozGDTDlgC d(nullptr, 0, 0);
    qozGDTDropDown* charac = GDT_NewGeomCharac(&d, 900, {0, 0, 40, 300});
    d.AddControl(charac);
    // The cast matters: a short selects by code, while an unsigned is the plain list's item
    // number.
    charac->SetCurItem(short(15));
    EXPECT_EQ(charac->GetCurItem(), -1) << "a code without an item selects the empty one";
    charac->SetCurItem(short(14));
    EXPECT_EQ(charac->GetCurItem(), 14);
    qozGDTDropDown* words = GDT_NewMinMaxAvg(&d, 901, {0, 0, 40, 300});
    d.AddControl(words);
    unsigned count = 0;
    words->GetItemCount(&count);
    EXPECT_EQ(count, 5u);
}

// A frame of two single-segment rows with every list chosen shows each
// chosen symbol, both rows' tolerances and the labels beside the pages
// whole: a list as narrow as a symbol once had no room for it, and the
// number fields none for 0.05.
TEST_F(GdtDialogTest, FeaturePageShowsEveryChosenSymbolAndTheTolerancesWhole)
{
    GDTDimData g = oneRow();
    g.frmStyle = 2;
    for (GDTFeatureData& row : g.featureRows) {
        row.geomCharac = 8;
        row.tolShape = 1;
        row.tolerance = 0.05;
        row.matCond = 1;
        row.modOther = 3;
        row.projTolZone = 1;
        row.projHeight = 0.25;
    }
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        showFeaturePage(dialog);
        // Compared with an empty list instead of testing for emptiness, so that a failure prints
        // the texts that were cut off.
        EXPECT_EQ(SYS_DialogClippedTexts(dialog.GetSysObj()), std::vector<std::string>{});
        for (unsigned id : {315u, 316u, 325u, 326u}) {
            EXPECT_EQ(text(dialog, id), id < 325 ? "0.05" : "0.25") << id;
            // The height fields are measured with 0.05 as well, so all four are held to the same
            // width.
            EXPECT_EQ(SYS_TextFitsField(dialog.FindControl(id)->GetSysObj(), "0.05"), 1) << id;
        }
        dialog.Terminate(0);
    });
    d.Manage();
}

// The datum button's letters sit on the face's baseline however its draw
// arrives: measured before the dialog's port was current, a letter stood
// half a cell higher, beside the one a later draw put right, and looked
// doubled.
TEST_F(GdtDialogTest, DatumButtonLettersSitOnTheFaceBaselineWhateverPortWasCurrent)
{
    GDTDimData g = oneRow();
    g.featureRows[0].datums[0].layout = 1;
    g.featureRows[0].datums[0].ref1[0] = 'A';
    qozGDTDlgC d(&g, 0, QOZ_DLG_MODAL);
    script([&](qozDialog& dialog) {
        showFeaturePage(dialog);
        qozControl* button = dialog.FindControl(327);
        ControlClass* rec = SYS_ControlRecord(button->GetSysObj());
        ASSERT_NE(rec, nullptr);
        // A copy of the bounds, used both for the draw event and for the pixel rows examined
        // below.
        const qozRect r = rec->bounds;
        // Takes the current port away, so the handler has to set the dialog's own before it
        // measures the letter.
        DRAW_SetCurrentPort(nullptr);
        qozEventPushBtn draw(EVT_PUSHBTN_DRAW, button);
        draw.rect = r;
        dialog.SysDispatchEvent(&dialog, 327, draw);
        const host::Port& port = rec->window->port();
        // Counts dark pixels in the first of the button's three cells. For a button from 10 to 99
        // a cell is 30 wide and columns 12 to 38 are searched, which keeps the frame and the
        // neighbouring cell out. A pixel is dark if all three colour channels are below 128.
        const auto dark = [&](int top, int bottom) {
            int n = 0;
            const int cell = (r.right - r.left + 1) / 3;
            for (int y = top; y <= bottom; ++y)
                for (int x = r.left + 2; x < r.left + cell - 1; ++x) n += (port.pixel(x, y) & 0x808080u) == 0 ? 1 : 0;
            return n;
        };
        // The face is inset 2 at the top and framed: the rows under the
        // frame are above any capital of the 13-point face.
        EXPECT_EQ(dark(r.top + 3, r.top + 6), 0) << "nothing above the letter";
        // Guards the check above it, which a button with no letter at all would also pass.
        EXPECT_GT(dark(r.top + 7, r.bottom - 3), 0) << "the letter";
        dialog.Terminate(0);
    });
    d.Manage();
}

}  // namespace
