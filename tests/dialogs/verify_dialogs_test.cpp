// The Verify menu's dialogs: the point dialog's typed coordinates and its
// OK, the area dialog's texts and the distance dialog's values.
#include <string>

#include "base/units.h"
#include "dialogs/verify_dialogs.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;

// Opens the point, area and distance dialogs with known values, reads or edits their fields in
// queued steps, and checks what comes back after the dialog closes. Coordinates are kept in inches
// and shown in the document unit, so the point tests watch the conversion both ways as well as the
// untouched case. Numeric control ids are used where a dialog's fields are read in a loop.
class VerifyDialogsTest : public VerifyTest {
protected:
    static bool okEnabled(qozDialog& d) { return controlEnabled(d, SYS_OID_OK); }
};

TEST_F(VerifyDialogsTest, AMillimetreTypedIsStoredInInchesAndANonNumberHoldsOk)
{
    // Set before the dialog is made, so the stored x of 2 inches appears as 2 * 25.4 = 50.8.
    userPrefs->unitGroup->UnitType = UNIT_Millimeter;
    Pt3D p(2, 3, 4);
    qozVerifyXYZDlgC dialog(p, "Point_7", 0, QOZ_DLG_MODAL);
    bool whileBad = true, whenGood = false;
    // Each step sets a text and the following step looks at OK, so the dialog can react to the
    // edit in between.
    answer({[&](qozDialog& d) {
                EXPECT_NEAR(number(d, qozVerifyXYZDlgC::kXId), 50.8, 1e-9) << "shown in the document unit";
                SYS_SetText(d.FindControl(qozVerifyXYZDlgC::kXId)->GetSysObj(), "abc");
            },
            [&](qozDialog& d) {
                whileBad = okEnabled(d);
                SYS_SetText(d.FindControl(qozVerifyXYZDlgC::kXId)->GetSysObj(), "25.4");
            },
            [&](qozDialog& d) {
                whenGood = okEnabled(d);
                push(d, SYS_OID_OK);
            }});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_FALSE(whileBad) << "OK is disabled while the text is no number";
    EXPECT_TRUE(whenGood) << "and enabled again when it reads";
    EXPECT_NEAR(p.x, 1.0, 1e-12) << "25.4 mm is one inch";
    // Only x was edited, so y and z must keep their stored values.
    EXPECT_DOUBLE_EQ(p.y, 3);
    EXPECT_DOUBLE_EQ(p.z, 4);
    EXPECT_EQ(dialog.XYZChanged(), 1);
}

TEST_F(VerifyDialogsTest, OkWithoutAChangeOrCancelLeavesThePoint)
{
    for (unsigned button : {unsigned(SYS_OID_OK), unsigned(SYS_OID_CANCEL)}) {
        // One third has no exact decimal form, so writing the field's text back would alter it.
        // The comparisons below are exact for that reason.
        Pt3D p(1.25, -2.5, 1.0 / 3.0);
        qozVerifyXYZDlgC dialog(p, nullptr, 0, QOZ_DLG_MODAL);
        std::string group;
        answer({[&](qozDialog& d) {
            group = field(d, qozVerifyXYZDlgC::kGroupId);
            push(d, button);
        }});
        EXPECT_EQ(dialog.Manage(), button == SYS_OID_OK ? 1 : 0);
        EXPECT_EQ(p.x, 1.25);
        EXPECT_EQ(p.y, -2.5);
        EXPECT_EQ(p.z, 1.0 / 3.0) << "not even rounded through the field";
        EXPECT_EQ(dialog.XYZChanged(), 0);
        // rfind from position 0 returns 0 only when the group title begins with this text, so
        // whatever follows it is ignored.
        EXPECT_EQ(group.rfind(text(2271), 0), 0u) << "a point without a name";
    }
}

TEST_F(VerifyDialogsTest, TheAreaDialogShowsValuesAndSaysWhatIsMissing)
{
    const double values[3] = {1.5, 0.25, 1e-6};
    std::string group, labels[3];
    double shown[3] = {};
    answer({[&](qozDialog& d) {
        group = field(d, 101);
        // Ids 102 to 104 hold the values and 105 to 107 the unit texts beside them.
        for (unsigned i = 0; i < 3; ++i) {
            shown[i] = number(d, 102 + i);
            labels[i] = field(d, 105 + i);
        }
        push(d, SYS_OID_OK);
    }});
    // A null title and a null unit are accepted and replaced by placeholder texts, while null
    // values, tried at the end, refuse the dialog.
    EXPECT_EQ(DLG_VerifyArea(nullptr, "mm2", nullptr, "m2", values), 1);
    EXPECT_EQ(group, "* unknown *");
    EXPECT_EQ(labels[0], "mm2");
    EXPECT_EQ(labels[1], "???");
    EXPECT_EQ(labels[2], "m2");
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(shown[i], values[i]);
    EXPECT_EQ(DLG_VerifyArea("Area", "a", "b", "c", nullptr), 0) << "no values, no dialog";
}

TEST_F(VerifyDialogsTest, TheDistanceDialogShowsTheGivenValuesOrStartsAtZero)
{
    const double values[4] = {5, 3, 0, -4};
    double shown[4] = {};
    // The value fields are not numbered consecutively, so their ids are listed.
    const unsigned ids[4] = {102, 105, 107, 109};
    answer({[&](qozDialog& d) {
        for (int i = 0; i < 4; ++i) shown[i] = number(d, ids[i]);
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(DLG_DistanceDeltas(values), 1);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(shown[i], values[i]) << ids[i];

    // Constructed directly, the dialog accepts null and shows zeros, whereas DLG_DistanceDeltas
    // returns 0 for null. `shown` still holds 5, 3, 0 and -4 here, so the zeros must come from the
    // fields.
    qozDistanceDeltasDlgC picked(nullptr, 0, QOZ_DLG_MODAL);
    answer({[&](qozDialog& d) {
        for (int i = 0; i < 4; ++i) shown[i] = number(d, ids[i]);
        push(d, SYS_OID_OK);
    }});
    picked.Manage();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown[i], 0) << ids[i];
    EXPECT_EQ(DLG_DistanceDeltas(nullptr), 0);
}

}  // namespace
