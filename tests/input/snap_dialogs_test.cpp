// The drafting assistant's filters palette and settings dialog: the palette
// mirrors the engine and switches it, snapping off greys the options out
// without losing them, the settings dialog applies, clamps and reloads, a
// bad angle list is refused whole, and both keep their place and their
// start-up state in "drDialogs.ini".
#include "input/snap_dialogs.h"

#include <cstring>

#include "input/dlg_fixture.h"

namespace {

using dlg_testing::DlgTest;
using Filters = qozDraftAsstFiltersDlgC;
using Settings = qozDraftAsstSettingsDlgC;

// The option boxes: control id and option.
struct DlgOptionBox {
    unsigned id;
    short option;
};
// Nine boxes that map one to one onto a filter option. The snapping switch and the two work plane
// boxes are not here because their state is read through other calls than GetFilterOption, so the
// tests check them separately.
constexpr DlgOptionBox kDlgOptionBoxes[] = {{102, SK_MidPoint}, {103, SK_EndPoint}, {104, SK_OnCurve},
                                            {105, SK_Intersect}, {106, SK_OnFace},  {110, SK_Grid},
                                            {112, SK_TanPerp},  {119, SK_XYZAlign}, {121, SK_OnEdge}};

// The two openers go through the public entry points with 1 and return the global dialog by
// reference. They use EXPECT_NE because a fatal ASSERT needs a function that returns void.
class DlgSnapTest : public DlgTest {
protected:
    Filters& openPalette()
    {
        DLG_SnapFilters(1);
        EXPECT_NE(pTheSnapDlg, nullptr);
        return *pTheSnapDlg;
    }
    Settings& openSettings()
    {
        DLG_SnapSettingsFilters(1);
        EXPECT_NE(pSetSnapDlg, nullptr);
        return *pSetSnapDlg;
    }
};

TEST_F(DlgSnapTest, PaletteShowsEveryOptionAsTheEngineHoldsIt)
{
    // The states are set before the palette exists, so the boxes can only be right if opening
    // reads the engine. The last argument is 0 here; the later call passes 1 and expects the open
    // palette to follow at once.
    SmartCursor->SetFilterOption(SK_Grid, 1, 0);
    SmartCursor->SetFilterOption(SK_MidPoint, 0, 0);
    SmartCursor->ProjectToWorkPlane(1);
    Filters& palette = openPalette();
    EXPECT_TRUE(isChecked(palette, Filters::kSnapsEnabledId));
    for (const DlgOptionBox& box : kDlgOptionBoxes) {
        EXPECT_EQ(isChecked(palette, box.id), SmartCursor->GetFilterOption(box.option) != 0) << box.id;
        EXPECT_TRUE(isEnabled(palette, box.id)) << box.id;
    }
    EXPECT_TRUE(isChecked(palette, Filters::kProjectId));
    EXPECT_FALSE(isChecked(palette, Filters::kPlaneOnlyId));

    // A change made elsewhere (a command, the preferences) reaches the palette.
    SmartCursor->SetFilterOption(SK_EndPoint, 0, 1);
    EXPECT_FALSE(isChecked(palette, 103));
}

TEST_F(DlgSnapTest, SnappingOffUnchecksAndDisablesEveryBoxButKeepsTheOptions)
{
    SmartCursor->ProjectToWorkPlane(1);
    SmartCursor->WorkPlaneOnly(1);
    Filters& palette = openPalette();
    unsigned char before[SNAP_OPTION_COUNT];
    // A copy of the whole option table, so that the comparison after the click covers every option
    // and not just those with a box.
    std::memcpy(before, SmartCursor->filterOptions, sizeof before);

    clickBox(palette, Filters::kSnapsEnabledId);
    // The argument 1 does not switch snapping on: the same call answers 0 here and 1 after the
    // second click.
    EXPECT_EQ(SmartCursor->SnapsEnabled(1), 0);
    EXPECT_FALSE(isChecked(palette, Filters::kSnapsEnabledId));
    // The snapping switch is left out of this list because the test clicks it again below to turn
    // snapping back on.
    for (unsigned id : {102u, 103u, 104u, 105u, 106u, 110u, 112u, 119u, 121u, Filters::kProjectId,
                        Filters::kPlaneOnlyId}) {
        EXPECT_FALSE(isChecked(palette, id)) << id;
        EXPECT_FALSE(isEnabled(palette, id)) << id;
    }
    EXPECT_EQ(std::memcmp(before, SmartCursor->filterOptions, sizeof before), 0) << "options lost";
    // With -1 the call reports the flag and leaves it as it is. Both flags are still 1 although
    // their boxes now show unchecked, so an unchecked box that is greyed out says nothing about
    // the engine.
    EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 1);
    EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 1);

    clickBox(palette, Filters::kSnapsEnabledId);
    EXPECT_EQ(SmartCursor->SnapsEnabled(1), 1);
    // Compared with the engine and not with a fixed value, since this test never sets the end
    // point option. The project box must come back checked because its flag was set at the start.
    EXPECT_EQ(isChecked(palette, 103), SmartCursor->GetFilterOption(SK_EndPoint) != 0);
    EXPECT_TRUE(isEnabled(palette, 103));
    EXPECT_TRUE(isChecked(palette, Filters::kProjectId));
}

TEST_F(DlgSnapTest, ClickingABoxTogglesItsOption)
{
    Filters& palette = openPalette();
    for (const DlgOptionBox& box : kDlgOptionBoxes) {
        // Read before the click, so the test holds whatever the option starts as: 0 must become 1,
        // and any other value must become 0.
        const short was = SmartCursor->GetFilterOption(box.option);
        clickBox(palette, box.id);
        EXPECT_EQ(SmartCursor->GetFilterOption(box.option), was ? 0 : 1) << box.id;
        EXPECT_EQ(isChecked(palette, box.id), !was) << box.id;
    }
    // One click has to give 1, so this relies on both work plane flags being off when the test
    // starts.
    clickBox(palette, Filters::kProjectId);
    EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 1);
    clickBox(palette, Filters::kPlaneOnlyId);
    EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 1);
}

TEST_F(DlgSnapTest, WindowItemTogglesThePaletteAndItsCheckMark)
{
    // The value -2 toggles. The first call creates the palette, the second hides it but keeps the
    // object, and the third shows it again; the check mark follows what is visible, not whether
    // the object exists.
    DLG_SnapFilters(-2);
    ASSERT_NE(pTheSnapDlg, nullptr);
    EXPECT_TRUE(pTheSnapDlg->IsManaged());
    EXPECT_TRUE(checked(kWindowItemSnapFilters));
    DLG_SnapFilters(-2);
    EXPECT_FALSE(pTheSnapDlg->IsManaged()) << "hidden, not deleted";
    EXPECT_FALSE(checked(kWindowItemSnapFilters));
    DLG_SnapFilters(-2);
    EXPECT_TRUE(pTheSnapDlg->IsManaged());

    // The palette's Settings button shows and hides the settings dialog.
    push(*pTheSnapDlg, Filters::kSettingsId);
    ASSERT_NE(pSetSnapDlg, nullptr);
    EXPECT_TRUE(pSetSnapDlg->IsManaged());
    push(*pTheSnapDlg, Filters::kSettingsId);
    EXPECT_FALSE(pSetSnapDlg->IsManaged());

    // Unlike the toggle, 0 destroys the palette: the global pointer becomes null and must not be
    // used until the next opening.
    DLG_SnapFilters(0);
    EXPECT_EQ(pTheSnapDlg, nullptr);
    EXPECT_FALSE(checked(kWindowItemSnapFilters));

    // The same through the command switch's entry, with item 17 beside it.
    EXPECT_EQ(DLG_WindowMenuCommand(14), 1);
    EXPECT_TRUE(pTheSnapDlg && pTheSnapDlg->IsManaged());
    EXPECT_EQ(DLG_WindowMenuCommand(17), 1);
    EXPECT_TRUE(pTheSelDlg && pTheSelDlg->IsManaged());
    EXPECT_TRUE(checked(kWindowItemSelectMask));
    EXPECT_EQ(DLG_WindowMenuCommand(17), 1);
    EXPECT_FALSE(pTheSelDlg->IsManaged());
    EXPECT_FALSE(checked(kWindowItemSelectMask));
    // Item 15 gets the answer 0, where 14 and 17 get 1.
    EXPECT_EQ(DLG_WindowMenuCommand(15), 0);
}

TEST_F(DlgSnapTest, ApplyStoresThePercentAsAFractionAndRegeneratesOnlyOnAChange)
{
    auto* line = add(ENT_LINE);
    Settings& settings = openSettings();
    EXPECT_EQ(text(settings, Settings::kPercentId), "0.0");
    // The field holds a percentage and the engine a fraction: 25 is stored as 0.25 and shown again
    // as 25.0. The second Apply reads 25.0, arrives at the same 0.25 and so must not regenerate
    // the line again.
    type(settings, Settings::kPercentId, "25");
    push(settings, Settings::kApplyId);
    EXPECT_DOUBLE_EQ(SmartCursor->percentPoint, 0.25);
    EXPECT_EQ(line->regens, 1);
    EXPECT_EQ(text(settings, Settings::kPercentId), "25.0");
    push(settings, Settings::kApplyId);
    EXPECT_EQ(line->regens, 1) << "no change, no regeneration";
    EXPECT_TRUE(messages.empty());
}

TEST_F(DlgSnapTest, PercentOutsideTheRangeIsClampedWithAMessage)
{
    const struct {
        const char* typed;
        double stored;
        const char* said;
    } cases[] = {{"150", 1.0, "It was set to 100."}, {"-5", 0.0, "It was set to 0."}};
    // Starting from 0.5, which is neither limit, makes the first case a real change: 150 is cut to
    // 100 and stored as 1.0. The second then goes from 1.0 to 0.0.
    SmartCursor->percentPoint = 0.5;
    Settings& settings = openSettings();
    for (const auto& c : cases) {
        messages.clear();
        type(settings, Settings::kPercentId, c.typed);
        push(settings, Settings::kApplyId);
        EXPECT_DOUBLE_EQ(SmartCursor->percentPoint, c.stored) << c.typed;
        ASSERT_EQ(messages.size(), 1u) << c.typed;
        EXPECT_EQ(messages[0], ISTR_Text(2615) + "\r" + c.said) << c.typed;
    }
}

TEST_F(DlgSnapTest, CancelReloadsTheFieldsAndLeavesTheDialogOpen)
{
    // Set before the dialog opens, so that 0.1 is what Cancel has to bring back as 10.0 over the
    // typed 70.
    SmartCursor->percentPoint = 0.1;
    Settings& settings = openSettings();
    const std::string align = text(settings, Settings::kAlignAnglesId);
    const std::string creation = text(settings, Settings::kCreationAnglesId);
    EXPECT_FALSE(align.empty());
    type(settings, Settings::kPercentId, "70");
    type(settings, Settings::kAlignAnglesId, "12");
    type(settings, Settings::kCreationAnglesId, "");
    push(settings, Settings::kCancelId);
    EXPECT_EQ(text(settings, Settings::kPercentId), "10.0");
    EXPECT_EQ(text(settings, Settings::kAlignAnglesId), align);
    EXPECT_EQ(text(settings, Settings::kCreationAnglesId), creation);
    EXPECT_TRUE(settings.IsManaged());
    EXPECT_DOUBLE_EQ(SmartCursor->percentPoint, 0.1);
}

TEST_F(DlgSnapTest, ApplyStoresTypedAngleLists)
{
    Settings& settings = openSettings();
    // Semicolons and a comma are mixed on purpose: both separate angles, which gives four values
    // with 90 at index 3.
    type(settings, Settings::kAlignAnglesId, "0;30;60,90");
    type(settings, Settings::kCreationAnglesId, "");
    push(settings, Settings::kApplyId);
    const AlignData& a = SmartCursor->alignData;
    ASSERT_EQ(a.alignAngles.size(), 4u);
    EXPECT_DOUBLE_EQ(a.alignAngles[1], 30);
    EXPECT_DOUBLE_EQ(a.alignAngles[3], 90);
    EXPECT_TRUE(a.creationAngles.empty()) << "an empty list turns the creation angles off";
    EXPECT_TRUE(messages.empty());
}

// A piece that is no angle refuses the list whole; a list longer than ten
// angles, once refused, is kept whole now.
TEST_F(DlgSnapTest, AngleListThatDoesNotParseIsRefusedAndALongOneKept)
{
    Settings& settings = openSettings();
    // This has to be a copy. A reference would compare the list with itself and pass even if the
    // valid 15 had been stored before the bad piece was met.
    const std::vector<double> before = SmartCursor->alignData.alignAngles;
    type(settings, Settings::kAlignAnglesId, "15;abc");
    push(settings, Settings::kApplyId);
    EXPECT_EQ(SmartCursor->alignData.alignAngles, before);
    ASSERT_EQ(messages.size(), 1u);
    // A search that may only match at position 0 tests for a prefix, so the message may go on
    // after the fixed text.
    EXPECT_EQ(messages[0].rfind(ISTR_Text(2614), 0), 0u) << messages[0];

    messages.clear();
    type(settings, Settings::kAlignAnglesId, "1;2;3;4;5;6;7;8;9;10;11;12");
    push(settings, Settings::kApplyId);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(SmartCursor->alignData.alignAngles.size(), 12u);
    EXPECT_DOUBLE_EQ(SmartCursor->alignData.alignAngles[11], 12);
}

TEST_F(DlgSnapTest, PositionsAndStartUpStateAreKeptInTheDialogsIni)
{
    Filters& palette = openPalette();
    palette.Move(qozPoint{300, 200}, 1);
    qozRect placed;
    // The position is read back after the move and used as the reference, so the test does not
    // depend on the move landing exactly on 300, 200.
    palette.GetBounds(placed, 1);
    // The value 100 saves the start-up state and 99 restores from it. Each ini check passes the
    // opposite of the expected value as its default, so a key that was never written fails the
    // test.
    DLG_SnapFilters(100);
    EXPECT_TRUE(iniBool("SnapFiltersDlg", "DisplayAtStartup", false));
    DLG_SnapSettingsFilters(100);
    EXPECT_FALSE(iniBool("DraftingAssistanSettings", "DisplayAtStartup", true)) << "written false";
    DLG_SnapFilters(0);
    {
        IniFile ini(DLGC_DialogsIniPath(), false);
        EXPECT_TRUE(ini.LookupSection("SnapFiltersDlg"));
    }

    // Cleared so that a 1 afterwards can only come from the reopening. It is cleared again below,
    // where the settings dialog must stay closed and leave it at 0.
    NewOption = 0;
    DLG_SnapFilters(99);
    ASSERT_NE(pTheSnapDlg, nullptr) << "reopened at start-up";
    EXPECT_TRUE(pTheSnapDlg->IsManaged());
    EXPECT_EQ(NewOption, 1);
    qozRect restored;
    pTheSnapDlg->GetBounds(restored, 1);
    EXPECT_EQ(restored.left, placed.left);
    EXPECT_EQ(restored.top, placed.top);

    NewOption = 0;
    DLG_SnapSettingsFilters(99);
    EXPECT_EQ(pSetSnapDlg, nullptr) << "DisplayAtStartup false";
    EXPECT_EQ(NewOption, 0);
}

TEST_F(DlgSnapTest, MissingStartUpKeyOpensNothing)
{
    DLG_SnapFilters(99);
    DLG_SnapSettingsFilters(99);
    EXPECT_EQ(pTheSnapDlg, nullptr);
    EXPECT_EQ(pSetSnapDlg, nullptr);
    EXPECT_EQ(NewOption, 0);
}

TEST_F(DlgSnapTest, OnScreenBringsThePaletteBackOrHidesIt)
{
    DLG_SnapFiltersOnScreen(1); // no palette: nothing
    Filters& palette = openPalette();
    // A left edge at 990 leaves 34 pixels before the right border of the screen, so the palette
    // has to be moved left to fit.
    palette.Move(qozPoint{990, 300}, 1);
    DLG_SnapFiltersOnScreen(1);
    qozRect r;
    palette.GetBounds(r, 1);
    EXPECT_LT(r.right, 1024) << "wholly on the 1024-pixel screen";
    EXPECT_TRUE(palette.IsManaged());
    DLG_SnapFiltersOnScreen(0);
    EXPECT_FALSE(palette.IsManaged());
}

TEST_F(DlgSnapTest, InstallFillsTheSlotsOfTheEngineTheLayersAndTheSelection)
{
    // The body installs nothing itself, so the slots must already be filled when it starts.
    EXPECT_EQ(SNAP_Hooks().filtersUpdate, &DLG_SnapFiltersUpdate);
    EXPECT_NE(LAYER_Hooks().selectMaskUpdate, nullptr);
    EXPECT_EQ(SELECT_Hooks().pickObjectDialog, &PICKDLG_ChooseCandidate);
    // The engine can call these updates at any time through its hook, so without a dialog they
    // must simply answer 0.
    EXPECT_EQ(DLG_SnapFiltersUpdate(), 0) << "no palette";
    EXPECT_EQ(DLG_SnapSettingsUpdate(), 0);
}

TEST_F(DlgSnapTest, TextsComeFromTheShippedStringsFile)
{
    Filters& palette = openPalette();
    const struct {
        unsigned id;
        unsigned string;
    } rows[] = {{101, 2568}, {103, 2569}, {102, 2570}, {105, 2571}, {112, 2572}, {119, 2573}, {104, 2574},
                {121, 2575}, {106, 2576}, {123, 2577}, {110, 4444}, {124, 5216}, {125, 2192}};
    for (const auto& row : rows) {
        // Checked before the comparison because two empty texts would also be equal, and the row
        // would then prove nothing.
        EXPECT_FALSE(ISTR_Text(row.string).empty()) << row.string;
        EXPECT_EQ(text(palette, row.id), ISTR_Text(row.string)) << row.id;
    }
    EXPECT_EQ(ISTR_Text(2570), "Midpoint");
    Settings& settings = openSettings();
    for (unsigned id : {101u, 103u, 105u, 107u, 108u})
        EXPECT_FALSE(text(settings, id).empty()) << id;
    // The tests above compare messages with 2614 and 2615. If 2614 were empty, the prefix check on
    // the refused angle list would accept any message.
    for (unsigned id : {2614u, 2615u, 2616u, 2617u, 2618u})
        EXPECT_FALSE(ISTR_Text(id).empty()) << id;
}

} // namespace
