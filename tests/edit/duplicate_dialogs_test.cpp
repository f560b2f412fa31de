// The duplicate dialogs with scripted events: the angle forms (one rule for
// a full turn of either sign), clamping, the counts and the spacing that
// keep OK disabled, the linear plane check, the settings written on OK only
// and read back at the next opening, and the exchange with pattern solids.
#include <cmath>

#include "base/ini_file.h"
#include "edit/cylin_dup_dialog.h"
#include "edit/duplicate_support.h"
#include "edit/feature_patterns.h"
#include "edit/linear_dup_dialog.h"
#include "edit/polar_dup_dialog.h"
#include "edit/spher_dup_dialog.h"
#include "entities/solids/solid.h"

#include "duplicate_fixture.h"

namespace {

using namespace dup_testing;
using xform_testing::expectNear;
using P = qozPolarDupDlgC;
using C = qozCylinDupDlgC;
using S = qozSpherDupDlgC;
using L = qozLinearDupDlgC;

// Opens the dialogs directly, without a tool or a selection. A dialog takes up its saved settings
// when it is constructed, so fresh values need a new one.
class DuplicateDialogsTest : public DuplicateTest {
protected:
    // Runs the dialog over the steps; its result.
    short run(qozDialog& d, std::vector<Step> steps)
    {
        // The script has to be in place before Manage, because the steps are played while Manage
        // runs and it returns after the dialog has ended. The result is 1 when OK ended the dialog
        // and 0 when Cancel did.
        answer(std::move(steps));
        return d.Manage();
    }
    static Step read(unsigned id, std::string* out)
    {
        return [id, out](qozDialog& d) { *out = fieldText(d, id); };
    }
    static Step readOK(bool* out)
    {
        return [out](qozDialog& d) { *out = enabled(d, SYS_OID_OK); };
    }
};

// The number of copies includes the source. A full turn is divided by the copies, 360 / 4 = 90,
// since a last copy at 360 would land on the source; a partial total is divided by the gaps, 180 /
// 3 = 60. One copy has no gap, and its step is the total itself, 180.
TEST_F(DuplicateDialogsTest, PolarAngleFormsDivideAFullTurnByTheCopies)
{
    P d(0, 1, true);
    struct Case {
        unsigned copies;
        double total, step;
    } const cases[] = {{4, 360, 90}, {4, 180, 60}, {4, -360, -90}, {1, 180, 180}};
    for (const Case& c : cases) {
        d.copies = c.copies;
        d.SetTotalAngle(c.total);
        EXPECT_DOUBLE_EQ(d.GetStepAngle(), c.step) << c.total << " over " << c.copies;
    }
    d.copies = 4;
    // Set through the methods, four copies at a step of 90 span three gaps, 3 x 90 = 270, from the
    // source to the last copy. The radio switch in the next test shows 360 for the same pair,
    // because there 4 x 90 counts as a closed turn.
    d.SetStepAngle(90);
    EXPECT_DOUBLE_EQ(d.GetTotalAngle(), 270);
    // Too large an angle is cut to the limit, not wrapped: 500 gives 360 and not 140.
    d.SetTotalAngle(500);
    EXPECT_DOUBLE_EQ(d.GetTotalAngle(), 360) << "kept within a turn";
    d.SetNumRings(0);
    EXPECT_EQ(d.GetNumRings(), 1u);
    EXPECT_FALSE(d.SetSpacing(0));
    EXPECT_FALSE(d.SetSpacing(-2));
    EXPECT_TRUE(d.SetSpacing(3));
    EXPECT_DOUBLE_EQ(d.GetSpacing(), 3);
}

TEST_F(DuplicateDialogsTest, SwitchingTheAngleRadiosConvertsByTheSameRule)
{
    // 4 x 50 is no full turn, so the total is the three gaps, 150; 4 x 90 is one, so the total is
    // 360. The other way, -360 is divided by the copies just as 360 is, and the sign stays.
    struct Case {
        const char *copies, *angle;
        unsigned to;
        const char* shown;
    } const cases[] = {{"4", "90", P::kAsTotal, "360"},
                       {"4", "50", P::kAsTotal, "150"},
                       {"4", "-360", P::kAsStep, "-90"},
                       {"4", "360", P::kAsStep, "90"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.angle) + " with " + c.copies);
        P d(0, 1, true);
        std::string shown;
        // The opposite radio is chosen first, so that the typed angle is read in that mode and the
        // later choice is a real switch.
        const unsigned from = c.to == P::kAsTotal ? P::kAsStep : P::kAsTotal;
        run(d, {choose(from), typeInto(P::kCopies, c.copies), typeInto(P::kAngle, c.angle), choose(c.to),
                read(P::kAngle, &shown), pressCancel()});
        EXPECT_DOUBLE_EQ(std::stod(shown), std::stod(c.shown));
    }
    C cyl(0, 1, true);
    std::string shown;
    run(cyl, {choose(C::kAsStep), typeInto(C::kCopies, "8"), typeInto(C::kAngle, "45"), choose(C::kAsTotal),
              read(C::kAngle, &shown), pressCancel()});
    EXPECT_DOUBLE_EQ(std::stod(shown), 360) << "8 steps of 45 close the turn";
}

TEST_F(DuplicateDialogsTest, TypedAnglesAreKeptWithinATurnOnOK)
{
    P polar(0, 1, true);
    ASSERT_EQ(run(polar, {typeInto(P::kCopies, "4"), choose(P::kAsTotal), typeInto(P::kAngle, "500"), pressOK()}), 1);
    EXPECT_DOUBLE_EQ(polar.GetTotalAngle(), 360);
    C cyl(0, 1, true);
    // The switch to total turns the typed step of 45 into 360, which OK then keeps. The turn angle
    // of -400 is cut to -360 with its sign.
    ASSERT_EQ(run(cyl, {typeInto(C::kCopies, "8"), choose(C::kAsStep), typeInto(C::kAngle, "45"),
                        choose(C::kAsTotal), typeInto(C::kTurnAngle, "-400"), pressOK()}),
              1);
    EXPECT_DOUBLE_EQ(cyl.GetTotalAngle(), 360);
    EXPECT_DOUBLE_EQ(cyl.GetTurnAngle(), -360);
    S sphere(0, 1, true);
    // Setting the step also puts the vertical angle in step mode, so the 720 typed below is taken
    // as a step.
    sphere.SetVerStepAngle(-500);
    EXPECT_DOUBLE_EQ(sphere.GetVerStepAngle(), -360);
    EXPECT_EQ(sphere.VerAngleAsTotal(), 0) << "step mode";
    ASSERT_EQ(run(sphere, {typeInto(S::kRefX, "0"), typeInto(S::kRefY, "0"), typeInto(S::kRefZ, "1"),
                           typeInto(S::kMerX, "1"), typeInto(S::kVerCopies, "2"), typeInto(S::kVerAngle, "720"),
                           pressOK()}),
              1);
    EXPECT_DOUBLE_EQ(sphere.GetVerStepAngle(), 360) << "720 typed is 360 on OK";
}

TEST_F(DuplicateDialogsTest, OKStaysDisabledUntilEveryRequiredValueHolds)
{
    struct Case {
        const char* what;
        std::function<qozDialog*()> make;
        std::vector<Step> steps;
        bool ok;
    };
    // Owns the dialogs to the end of the test. The vector may grow and move its pointers, but the
    // dialogs themselves stay where they are, so the raw pointer a maker returns remains good.
    std::vector<std::unique_ptr<qozDialog>> keep;
    auto polar = [&] { keep.push_back(std::make_unique<P>(0, 1, true)); return keep.back().get(); };
    auto cyl = [&] { keep.push_back(std::make_unique<C>(0, 1, true)); return keep.back().get(); };
    auto lin = [&] {
        keep.push_back(std::make_unique<L>(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1));
        return keep.back().get();
    };
    auto sph = [&] { keep.push_back(std::make_unique<S>(0, 1, true)); return keep.back().get(); };
    // In the linear dialog a count of one is allowed as long as the other count makes copies: 1 x
    // 5 passes, 1 x 1 does not. The spherical form is not symmetric: 2 vertical by 1 horizontal
    // passes, 1 vertical by 4 horizontal does not.
    const std::vector<Case> cases = {
        {"polar valid", polar, {typeInto(P::kCopies, "4")}, true},
        {"polar 1 copy", polar, {typeInto(P::kCopies, "1")}, false},
        {"polar angle not a number", polar, {typeInto(P::kCopies, "4"), typeInto(P::kAngle, "abc")}, false},
        {"polar 0 rings", polar, {typeInto(P::kCopies, "4"), typeInto(P::kRings, "0")}, false},
        {"polar spacing 0", polar, {typeInto(P::kCopies, "4"), typeInto(P::kSpacing, "0")}, false},
        {"polar spacing not a number", polar, {typeInto(P::kCopies, "4"), typeInto(P::kSpacing, "x")}, false},
        {"cylindrical spacing -1", cyl, {typeInto(C::kCopies, "4"), typeInto(C::kSpacing, "-1")}, false},
        {"cylindrical 0 rings", cyl, {typeInto(C::kCopies, "4"), typeInto(C::kRings, "0")}, false},
        {"cylindrical valid", cyl, {typeInto(C::kCopies, "4"), typeInto(C::kSpacing, "3")}, true},
        {"linear 1 x 1", lin, {typeInto(L::kPerRow, "1"), typeInto(L::kRows, "1")}, false},
        {"linear 1 x 5", lin, {typeInto(L::kPerRow, "1"), typeInto(L::kRows, "5")}, true},
        {"linear 5 x 1", lin, {typeInto(L::kPerRow, "5"), typeInto(L::kRows, "1")}, true},
        {"linear negative count", lin, {typeInto(L::kPerRow, "-5"), typeInto(L::kRows, "3")}, false},
        {"linear offset not a number", lin, {typeInto(L::kColX, "?")}, false},
        {"spherical 1 vertical", sph, {typeInto(S::kVerCopies, "1"), typeInto(S::kHorCopies, "4")}, false},
        {"spherical 1 horizontal", sph, {typeInto(S::kVerCopies, "2"), typeInto(S::kHorCopies, "1")}, true},
        {"spherical meridian not a number", sph,
         {typeInto(S::kVerCopies, "2"), typeInto(S::kHorCopies, "1"), typeInto(S::kMerX, "q")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozDialog* d = c.make();
        // Starts as the opposite of what is expected, so a reading step that never ran fails the
        // case.
        bool ok = !c.ok;
        auto steps = c.steps;
        steps.push_back(readOK(&ok));
        // Cancel ends the valid cases too, so no case writes settings that a later one would open
        // with.
        steps.push_back(pressCancel());
        EXPECT_EQ(run(*d, steps), 0);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(DuplicateDialogsTest, LinearColumnOffsetOutOfThePlaneIsReportedAndTheDialogStays)
{
    L d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
    bool stayed = false;
    // The offset (0, 0, 3) has no part in the plane of the two given vectors. OK brings up a
    // message box, which the script closes without using up a step, so the step after OK runs on
    // the linear dialog if that is still up.
    run(d, {typeInto(L::kColX, "0"), typeInto(L::kColY, "0"), typeInto(L::kColZ, "3"), pressOK(),
            [&](qozDialog&) { stayed = true; }, pressCancel()});
    ASSERT_EQ(dlgScript().boxTexts.size(), 1u);
    EXPECT_EQ(dlgScript().boxTexts[0], ISTR_Text(2996));
    EXPECT_EQ(dlgScript().boxTitles[0], ISTR_Text(2388));
    EXPECT_TRUE(stayed);
    // A zero offset in total mode is no direction at all: it passes.
    L zero(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
    EXPECT_EQ(run(zero, {choose(L::kColAsTotal), typeInto(L::kColX, "0"), typeInto(L::kColY, "0"),
                         typeInto(L::kColZ, "0"), pressOK()}),
              1);
    // The box texts are kept from the first run, since answer() does not clear them; a count of 1
    // means this run added none.
    EXPECT_EQ(dlgScript().boxTexts.size(), 1u) << "no second message";
    EXPECT_NEAR(zero.colVector.length(), 0, 1e-12) << "the zero offset stays zero";
}

TEST_F(DuplicateDialogsTest, SettingsAreWrittenOnOKOnlyAndComeBackAtTheNextOpening)
{
    {
        P d(0, 1, true);
        run(d, {typeInto(P::kCopies, "7"), typeInto(P::kRings, "3"), pressCancel()});
    }
    {
        P d(0, 1, true);
        EXPECT_EQ(d.copies, 10u) << "Cancel wrote nothing";
        run(d, {typeInto(P::kCopies, "7"), typeInto(P::kRings, "3"), typeInto(P::kSpacing, "4.5"), pressOK()});
    }
    {
        P d(0, 1, true);
        EXPECT_EQ(d.copies, 7u);
        EXPECT_EQ(d.GetNumRings(), 3u);
        EXPECT_DOUBLE_EQ(d.GetSpacing(), 4.5);
    }
    // Values read back are checked: a damaged count or spacing gives the default.
    {
        // The values go straight into the file and are saved before the next dialog is
        // constructed. There -3 copies come back as 10 and a spacing of -1 as 2, while the angle
        // of 9000 comes back as 360.
        IniFile ini(DLGC_DialogsIniPath(), true);
        ini.PutDFLOAT("Polar Duplicate", "NumCopies", -3);
        ini.PutDFLOAT("Polar Duplicate", "Spacing", -1);
        ini.PutDFLOAT("Polar Duplicate", "Angle", 9000);
        ini.Write();
    }
    P d(0, 1, true);
    EXPECT_EQ(d.copies, 10u);
    EXPECT_DOUBLE_EQ(d.GetSpacing(), 2);
    EXPECT_DOUBLE_EQ(d.GetTotalAngle(), 360);
}

TEST_F(DuplicateDialogsTest, PatternSolidsTakeTheDialogValuesAndUnchangedValuesStoreNothing)
{
    SolidClass solid;
    P polar(0, 1, false);
    polar.copies = 6;
    polar.SetTotalAngle(360);
    polar.SetNumRings(2);
    polar.SetSpacing(5);
    polar.centre = Pt3D(1, 2, 3);
    // With the third argument false the values go from the dialog to the solid, with true from the
    // solid to the dialog. When writing to the solid, the result tells whether anything changed.
    EXPECT_TRUE(XFORM_Synch_FASolid_Dialog_Polar(&polar, &solid, false, true));
    // This gives access to the solid's own slots, so an assignment through it further down changes
    // what the next load sees.
    FaSlots s(solid);
    EXPECT_EQ(s.count(0), 6);
    EXPECT_EQ(s.count(1), 2);
    EXPECT_DOUBLE_EQ(s.real(0), 60);
    EXPECT_DOUBLE_EQ(s.real(1), 360);
    EXPECT_DOUBLE_EQ(s.real(2), 5);
    expectNear(s.point(2), Pt3D(1, 2, 3), 1e-12, "the centre in point 3");
    expectNear(s.point(0), Pt3D(0, 0, 1), 1e-12, "the axis in point 1");
    P again(0, 1, false);
    EXPECT_TRUE(XFORM_Synch_FASolid_Dialog_Polar(&again, &solid, true, false));
    EXPECT_FALSE(XFORM_Synch_FASolid_Dialog_Polar(&again, &solid, false, false)) << "nothing changed";
    s.count(0) = 0;
    P zero(0, 1, false);
    XFORM_Synch_FASolid_Dialog_Polar(&zero, &solid, true, false);
    EXPECT_EQ(zero.copies, 1u) << "a stored count of 0 shows as 1";

    // A spherical pattern loads its steps in step mode, so that OK without
    // edits changes nothing even when the dialog last showed totals.
    SolidClass sphereSolid;
    FaSlots t(sphereSolid);
    t.count(0) = 3;
    t.count(1) = 5;
    t.real(0) = 30;
    t.real(1) = 72;
    S sphere(0, 1, false);
    // Totals are set first to put the dialog in total mode, which the load has to undo.
    sphere.SetVerTotalAngle(90);
    sphere.SetHorTotalAngle(360);
    XFORM_Synch_FASolid_Dialog_Sphere(&sphere, &sphereSolid, true, false);
    EXPECT_EQ(sphere.VerAngleAsTotal(), 0);
    EXPECT_DOUBLE_EQ(sphere.GetVerStepAngle(), 30);
    EXPECT_DOUBLE_EQ(sphere.GetHorStepAngle(), 72);
    EXPECT_FALSE(XFORM_Synch_FASolid_Dialog_Sphere(&sphere, &sphereSolid, false, false));

    // Counts beyond what the 16-bit slots hold are capped.
    SolidClass cylSolid;
    C cyl(0, 1, false);
    // Cut down to 16 bits without a limit, 100000 would become -31072.
    cyl.copies = 100000;
    XFORM_Synch_FASolid_Dialog_Cylin(&cyl, &cylSolid, false, true);
    EXPECT_EQ(FaSlots(cylSolid).count(0), static_cast<short>(kDupMaxSlotCount));
}

} // namespace
