// The object resolution dialog: merged and mixed values, the controls each
// selection shows, the keep-equal box, the three-state boxes and the
// results with their changed flags.
#include <functional>
#include <string>

#include "base/ini_file.h"
#include "dialogs/object_resolution_dialog.h"
#include "ui/edit_controls.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;

// Feeds the resolution dialog with the values of imaginary selected objects through its Merge
// calls, operates it with queued steps, and reads the results back through getters that also
// report whether the user changed the value. Merging comes first, because it decides both which
// controls appear and whether a value is common or mixed. Queued steps run one after another while
// Manage is active, so anything to be seen in the open dialog is captured inside a step and
// checked afterwards. The keep-equal test also writes the ini file before constructing its dialog.
class ObjectResolutionTest : public VerifyTest {
protected:
    static bool visible(qozDialog& d, unsigned id) { return d.FindControl(id)->IsVisible() != 0; }
    // Gives null when the control is not a check box, so callers pass check box ids only.
    static qozCheckBtnControl* box(qozDialog& d, unsigned id)
    {
        return dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
    }
    static bool radioChecked(qozDialog& d, unsigned id)
    {
        return dynamic_cast<qozRadioBtnControl*>(d.FindControl(id))->IsChecked() != 0;
    }
    // Runs the dialog: `inside` sees it open, then OK.
    short run(qozObjectResDlgC& dialog, std::function<void(qozDialog&)> inside, bool cancel = false)
    {
        // Looking and pushing are two separate steps, so `inside` has finished before the button
        // closes the dialog. Both lambdas hold copies and do not depend on the arguments of this
        // call.
        answer({[inside](qozDialog& d) { inside(d); }, [cancel](qozDialog& d) { push(d, cancel ? SYS_OID_CANCEL : SYS_OID_OK); }});
        return dialog.Manage();
    }
};

TEST_F(ObjectResolutionTest, TwoResolutionsChooseNoRadioAndOkChangesNothing)
{
    qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
    // Two different values, 2 and 4, make the resolution mixed, and no single radio can stand for
    // that.
    dialog.MergeResolution(2);
    dialog.MergeResolution(4);
    dialog.MergeUVSil(1, 1, 0, 0);
    // Starts as true so that the test fails if the step never runs.
    bool anyChecked = true;
    EXPECT_EQ(run(dialog, [&](qozDialog& d) {
        anyChecked = false;
        for (unsigned id = qozObjectResDlgC::kFirstRadioId; id <= qozObjectResDlgC::kLastRadioId; ++id)
            anyChecked = anyChecked || radioChecked(d, id);
    }), 1);
    EXPECT_FALSE(anyChecked);
    short changed = 1;
    // 255 is the result for a resolution that is still mixed. The flag starts at 1 to prove that
    // the getter writes it even when nothing changed.
    EXPECT_EQ(dialog.GetResolution(&changed), 255);
    EXPECT_EQ(changed, 0);
}

TEST_F(ObjectResolutionTest, EachSelectionShowsOnlyTheControlsOfItsKinds)
{
    struct Case {
        const char* what;
        bool curves, solids;
    };
    for (const Case& c : {Case{"curves only", true, false}, Case{"solids only", false, true}}) {
        SCOPED_TRACE(c.what);
        qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
        dialog.MergeResolution(3);
        // The kind of the selection is given only by which Merge call is made: even distribution
        // brings in the curve controls, the U, V and silhouette values bring in the solid ones.
        if (c.curves) dialog.MergeEvenDistribution(1);
        if (c.solids) dialog.MergeUVSil(4, 4, 1, 0);
        bool iso = false, even = false, silhouettes = false, radios = false;
        run(dialog, [&](qozDialog& d) {
            iso = visible(d, qozObjectResDlgC::kIsoGroupId) && visible(d, qozObjectResDlgC::kUId) &&
                  visible(d, qozObjectResDlgC::kForceEqualId);
            // Joined with "or" so that the curves-only case fails if even one of the two shows.
            // The iso controls above use "and", which demands all of them in the solids case.
            silhouettes = visible(d, qozObjectResDlgC::kSilhouettesId) || visible(d, qozObjectResDlgC::kPreciseId);
            even = visible(d, qozObjectResDlgC::kEvenId);
            radios = visible(d, qozObjectResDlgC::kFirstRadioId) && radioChecked(d, 104);
        });
        EXPECT_EQ(iso, c.solids);
        EXPECT_EQ(silhouettes, c.solids);
        EXPECT_EQ(even, c.curves);
        EXPECT_TRUE(radios) << "the resolution 3 is the third radio";
    }
}

TEST_F(ObjectResolutionTest, TypingIntoAMixedUWithKeepEqualOnSetsAndChangesBoth)
{
    {
        // Switches keep-equal on in the stored settings. The file must be written before the
        // tested dialog is constructed.
        qozObjectResDlgC probe(0, 0);
        IniFile ini(probe.QueryIniFolderFile(nullptr, 0), true);
        ini.PutBool("Object Resolution", "ForceUV", true);
        ASSERT_TRUE(ini.Write());
    }
    qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
    // U is merged from 1 and 5 and becomes mixed, while V is 2 both times and stays a common
    // value.
    dialog.MergeUVSil(1, 2, 0, 0);
    dialog.MergeUVSil(5, 2, 0, 0);
    std::string shownU = "?", shownV;
    bool forced = false;
    // The first step records the untouched state, the second types into U, and the third reads V
    // before OK, which shows that V follows at once and not only when the dialog closes.
    answer({[&](qozDialog& d) {
                shownU = field(d, qozObjectResDlgC::kUId);
                forced = box(d, qozObjectResDlgC::kForceEqualId)->IsChecked() != 0;
            },
            typeInto(qozObjectResDlgC::kUId, "3"),
            [&](qozDialog& d) {
                shownV = field(d, qozObjectResDlgC::kVId);
                push(d, SYS_OID_OK);
            }});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_EQ(shownU, "") << "a mixed count shows an empty field";
    EXPECT_TRUE(forced);
    EXPECT_EQ(shownV, "3");
    // V was a common 2 and is now 3, so it counts as changed although only U was typed into.
    short uChanged = 0, vChanged = 0;
    EXPECT_EQ(dialog.GetU(&uChanged), 3);
    EXPECT_EQ(dialog.GetV(&vChanged), 3);
    EXPECT_EQ(uChanged, 1);
    EXPECT_EQ(vChanged, 1);
}

TEST_F(ObjectResolutionTest, KeepEqualSwitchedOnCopiesTheLastEditedAndAThreeStateBoxNeverReturnsToMixed)
{
    qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
    // The silhouette flag is merged from 0 and 1 and becomes mixed. The precise flag is 1 in both
    // calls, so it must come back as 1 and unchanged.
    dialog.MergeUVSil(2, 2, 0, 1);
    dialog.MergeUVSil(2, 2, 1, 1);
    // Each flag starts at the opposite of its expected value, so a step that never ran would be
    // noticed.
    bool mixedAtFirst = false, mixedAfterOne = true, mixedAfterTwo = true;
    answer({[&](qozDialog& d) { mixedAtFirst = box(d, qozObjectResDlgC::kSilhouettesId)->IsUnknown() != 0; },
            typeInto(qozObjectResDlgC::kVId, "7"), clickOn(qozObjectResDlgC::kForceEqualId),
            clickOn(qozObjectResDlgC::kSilhouettesId),
            [&](qozDialog& d) { mixedAfterOne = box(d, qozObjectResDlgC::kSilhouettesId)->IsUnknown() != 0; },
            clickOn(qozObjectResDlgC::kSilhouettesId),
            clickOn(qozObjectResDlgC::kSilhouettesId),
            [&](qozDialog& d) {
                // Three clicks have been made by now. A box cycling through all three states would
                // be back at mixed after exactly three.
                mixedAfterTwo = box(d, qozObjectResDlgC::kSilhouettesId)->IsUnknown() != 0;
                push(d, SYS_OID_OK);
            }});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_TRUE(mixedAtFirst);
    EXPECT_FALSE(mixedAfterOne);
    EXPECT_FALSE(mixedAfterTwo);
    short changed = 0;
    EXPECT_EQ(dialog.GetU(&changed), 7) << "V copied into U";
    EXPECT_EQ(changed, 1);
    // -1 would mean the box is still mixed. Which of the two definite states it ends in is left
    // open.
    EXPECT_NE(dialog.GetShowSilhouettes(&changed), -1);
    EXPECT_EQ(dialog.GetDoPrecise(&changed), 1);
    EXPECT_EQ(changed, 0);
}

TEST_F(ObjectResolutionTest, RadiosStandForFourFiveThreeTwoOneAndResultsAreLimitedToOneToFive)
{
    // The array index is the radio's offset from kFirstRadioId, so the order on screen is not the
    // numeric order.
    EXPECT_EQ((std::vector<short>(std::begin(qozObjectResDlgC::kRadioResolutions), std::end(qozObjectResDlgC::kRadioResolutions))),
              (std::vector<short>{4, 5, 3, 2, 1}));
    const short wanted[] = {4, 5, 3, 2, 1};
    for (unsigned i = 0; i < 5; ++i) {
        qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
        // The starting value must differ from the one the radio sets, or the changed flag would
        // stay 0. The radio at index 2 stands for 3, so that pass starts from 1 and the others
        // from 3.
        dialog.MergeResolution(i == 2 ? 1 : 3);
        answer({clickOn(qozObjectResDlgC::kFirstRadioId + i), [](qozDialog& d) { push(d, SYS_OID_OK); }});
        EXPECT_EQ(dialog.Manage(), 1);
        short changed = 0;
        EXPECT_EQ(dialog.GetResolution(&changed), wanted[i]) << "radio " << i;
        EXPECT_EQ(changed, 1);
    }
    // Values outside the range move to the nearest limit, 0 to 1 and 9 to 5. Manage is not called,
    // so the limiting does not depend on the dialog being shown.
    for (auto [merged, result] : {std::pair<unsigned char, unsigned char>{0, 1}, {9, 5}}) {
        qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
        dialog.MergeResolution(merged);
        short changed = 0;
        EXPECT_EQ(dialog.GetResolution(&changed), result) << int(merged);
    }
}

}  // namespace
