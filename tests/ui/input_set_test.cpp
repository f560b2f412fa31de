// Input sets: picked points turned into the values their fields show (in
// display units, in plane coordinates when asked), clicks on labels that
// focus their fields and choose the set's kind, the indicator's asterisk,
// bounded prompt texts, and a modal dialog that picks with two sets in turn.
#include "ui/input_set.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "ui/controls_fixture.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

using namespace kestro_test;

namespace {

// What the pick slot answers, call by call: the points of each pick; an
// empty entry is a pick that a new option ended.
struct InputSetScript {
    std::deque<std::vector<Pt3D>> picks;
    // Each entry is the message kind, a colon and the text. A null text is stored as "(null)", so
    // "4:" (an empty text) and "5:(null)" (no text) can be told apart.
    std::vector<std::string> prompts;
    std::vector<short> asked;
    int maskUpdates = 0;
    std::vector<short> filters;
    // Once the picks run out, the next pick ends this dialog with result 1, which is what lets a
    // modal Manage() return. While it is null, the pick just fails with 0.
    qozDialog* endWhenDone = nullptr;
};
// The hooks are lambdas without captures, so they reach the running test's script through this
// pointer. It is set in SetUp before any hook can run and is cleared in TearDown.
InputSetScript* gScript = nullptr;

class InputSetTest : public ControlsTest {
protected:
    // Replaces the dialog hooks with ones that log their calls and answer from the script, so a
    // test queues its picks and then calls GetInputData or runs a dialog. The unit is inches here,
    // so picked numbers appear unchanged in the fields unless a test changes it.
    void SetUp() override
    {
        ControlsTest::SetUp();
        gScript = &script;
        settings.unitGroup->UnitType = UNIT_Inch;
        // The global points into the fixture itself, so TearDown has to clear it before the
        // fixture goes.
        prefs = &settings;
        DialogUiHooks& h = DLGC_Hooks();
        h.promptMessage = [](short kind, short, const char* text) {
            gScript->prompts.push_back(std::to_string(kind) + ":" + (text ? text : "(null)"));
        };
        h.updateSnapMasks = [] { ++gScript->maskUpdates; };
        h.setSnapEntityFilter = [](short type) { gScript->filters.push_back(type); };
        h.pickModelPoints = [](short count, Pt3D* points) -> short {
            gScript->asked.push_back(count);
            // An exhausted script is not an error: it answers as a pick that brought no points,
            // after ending the waiting dialog if there is one.
            if (gScript->picks.empty()) {
                if (gScript->endWhenDone)
                    gScript->endWhenDone->Terminate(1);
                return 0;
            }
            std::vector<Pt3D> pick = gScript->picks.front();
            gScript->picks.pop_front();
            // At most `count` points are written, as the caller's array is only that long, but the
            // returned number is the full size of the entry. A script entry should therefore hold
            // exactly as many points as the set asks for.
            for (size_t i = 0; i < pick.size() && i < size_t(count); ++i)
                points[i] = pick[i];
            return static_cast<short>(pick.size());
        };
        // A plane through (1, 0, 0) parallel to the model's axes.
        h.modelToPlane = [](const Pt3D& model) { return Pt3D(model.x - 1, model.y, 0); };
    }
    void TearDown() override
    {
        prefs = nullptr;
        gScript = nullptr;
        ControlsTest::TearDown();
    }
    // Label and field pairs from `first`: label first + 2k, field first + 2k + 1.
    void rows(qozDialog& d, unsigned first, int n, short top = 10)
    {
        // Rows are 26 apart, so neighbouring fields, 22 high, do not touch. With first 101 and n 3
        // the labels are 101, 103 and 105, the fields 102, 104 and 106, at tops 10, 36 and 62.
        for (int k = 0; k < n; ++k) {
            const short y = short(top + 26 * k);
            d.AddControl(new qozTextControl(&d, first + 2 * unsigned(k), 0, "L", {10, y, 60, short(y + 16)}));
            d.AddControl(new qozFloatControl(&d, first + 2 * unsigned(k) + 1, 0, 0.0, {70, y, 170, short(y + 22)}));
        }
    }
    double value(qozDialog& d, unsigned id)
    {
        auto* field = dynamic_cast<qozFloatControl*>(d.FindControl(id));
        // The result when the id names no numeric field. No test expects this number, so a missing
        // control shows up as a failed comparison.
        double v = -999;
        if (field)
            field->GetText(v);
        return v;
    }
    // True when the control has its dialog's focus and its selection runs from 0 to the end of its
    // text. The id must exist, since the found control is used without a check.
    bool focusedAndSelected(unsigned id)
    {
        ControlClass* rec = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
        return rec->dialog->controls->focus() == rec->control && rec->control->selStart == 0 &&
               rec->control->selEnd == int(rec->control->title.size());
    }
    InputSetScript script;
    UserPrefs settings;
};

TEST_F(InputSetTest, APointIsShownInDisplayUnitsAndInPlaneCoordinatesWhenAsked)
{
    rows(*dialog, 101, 3);
    show();
    qozInputSetXYZ set(dialog.get(), 1, 0, 101, 102, 103, 104, 105, 106);
    EXPECT_EQ(set.type, kInputSetPoint);
    EXPECT_EQ(set.advanceAfterInput, 1);
    // The unit changes after the set was built, so the conversion has to use the unit in force at
    // the pick: 1 inch is shown as 25.4.
    settings.unitGroup->UnitType = UNIT_Millimeter;
    struct Case {
        short planeCoords;
        Pt3D pick, shown;
    };
    const Case cases[] = {
        {0, {1, 0, 0}, {25.4, 0, 0}},
        {1, {1, 0, 0}, {0, 0, 0}}, // the plane's origin
        {1, {2, 1, 5}, {25.4, 25.4, 0}},
    };
    // In the last case the plane hook turns (2, 1, 5) into (1, 1, 0), and the change to
    // millimetres then gives (25.4, 25.4, 0). The z of 5 is lost because plane coordinates have
    // none.
    for (const Case& c : cases) {
        set.DisplayCPCoords(c.planeCoords);
        script.picks.push_back({c.pick});
        ASSERT_TRUE(set.GetInputData());
        Pt3D got;
        ASSERT_TRUE(set.GetXYZ(got));
        EXPECT_NEAR(got.x, c.shown.x, 1e-9) << c.planeCoords;
        EXPECT_NEAR(got.y, c.shown.y, 1e-9);
        EXPECT_NEAR(got.z, c.shown.z, 1e-9);
    }
    EXPECT_EQ(script.asked, (std::vector<short>{1, 1, 1}));
    // The snap masks are brought up to date once for each pick, not once for each set.
    EXPECT_EQ(script.maskUpdates, 3);
    EXPECT_EQ(script.filters, (std::vector<short>{0, 0, 0})) << "the snaps see every entity";
    EXPECT_EQ(script.prompts.back(), "5:(null)") << "the standing instruction comes back";

    // A pick that did not arrive changes nothing.
    set.SetXYZ(7, 8, 9, 1);
    // The three cases used up the script, so the pick hook returns 0 here. The set must report the
    // failure and leave the values just set in its fields.
    ASSERT_FALSE(set.GetInputData());
    Pt3D kept;
    set.GetXYZ(kept);
    EXPECT_EQ(kept, Pt3D(7, 8, 9));
}

// The set spreads one measurement over four fields: the distance in 102 and the differences in x,
// y and z in 104, 106 and 108. From (0, 0, 0) to (3, 4, 0) they show 5, 3, 4 and 0.
TEST_F(InputSetTest, ALengthShowsTheDistanceAndItsComponentsAndALabelClickChoosesTheKind)
{
    rows(*dialog, 101, 4);
    show();
    qozInputSetLength set(dialog.get(), 1, 0, 101, 102, 103, 104, 105, 106, 107, 108);
    script.picks.push_back({{0, 0, 0}, {3, 4, 0}});
    ASSERT_TRUE(set.GetInputData());
    EXPECT_EQ(script.asked, (std::vector<short>{2}));
    EXPECT_DOUBLE_EQ(set.GetLength(), 5.0);
    EXPECT_DOUBLE_EQ(value(*dialog, 102), 5.0);
    EXPECT_DOUBLE_EQ(value(*dialog, 104), 3.0);
    EXPECT_DOUBLE_EQ(value(*dialog, 106), 4.0);
    EXPECT_DOUBLE_EQ(value(*dialog, 108), 0.0);

    // Clicks on labels: the Y component's focuses its field (text selected)
    // and measures by components; the length's by the length.
    dialog->AddInputSet(&set, 0);
    // Hands the dialog a left button press addressed to the control's id, with no pointer position
    // involved. The set must already have been added to the dialog, as the dialog is what passes
    // the click on.
    auto click = [&](unsigned id) {
        qozEvent e(EVT_MOUSEBTN, EVTGRP_MOUSEKEY);
        e.modifiers = EVTMOD_LBUTTON_DOWN;
        dialog->SysDispatchEvent(dialog.get(), id, e);
    };
    click(105);
    EXPECT_TRUE(focusedAndSelected(106));
    EXPECT_EQ(set.type, kInputSetLengthComponents);
    // The dialog reports the kind of its active set, so the click on a label has to be visible
    // from there as well as in the set itself.
    EXPECT_EQ(dialog->GetActiveInputSetType(), 3u);
    click(101);
    EXPECT_TRUE(focusedAndSelected(102));
    EXPECT_EQ(set.type, kInputSetLength);
    // 108 is the last field given to the constructor and 109 the first id past it.
    EXPECT_TRUE(set.UsesControl(108));
    EXPECT_FALSE(set.UsesControl(109));
    // NewOption is global and outlives the test, so it is left at zero for the next one.
    NewOption = 0;
}

TEST_F(InputSetTest, DirectionsAndAnglesFromTwoOrThreePoints)
{
    rows(*dialog, 101, 5);
    show();
    qozInputSetVector direction(dialog.get(), 1, 0, 101, 102, 103, 104, 105, 106);
    // The direction runs from the first point to the second and is scaled to length 1: the
    // difference (0, 3, 4) has length 5, which gives (0, 0.6, 0.8).
    script.picks.push_back({{1, 1, 1}, {1, 4, 5}});
    ASSERT_TRUE(direction.GetInputData());
    Pt3D v;
    direction.GetVector(v);
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 0.6, 1e-12);
    EXPECT_NEAR(v.z, 0.8, 1e-12);

    qozInputSetAngle angle(dialog.get(), 1, 0, 107, 108, 109, 110);
    struct Case {
        const char* what;
        Pt3D a, b;
        double shown;
    };
    // Angles are measured from +X in degrees, from 0 up to but not including 360. When both points
    // coincide there is no direction between them, so the one from the origin is used: (0, 3, 0)
    // twice gives 90. With the origin twice not even that is left, and the field shows 0.
    const Case cases[] = {
        {"along +X shows 0, not 360", {1, 1, 0}, {5, 1, 0}, 0},
        {"along +Y", {0, 0, 0}, {0, 2, 0}, 90},
        {"along -Y", {0, 2, 0}, {0, 0, 0}, 270},
        {"the same place twice: from the origin", {0, 3, 0}, {0, 3, 0}, 90},
        {"the origin twice", {0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        script.picks.push_back({c.a, c.b});
        ASSERT_TRUE(angle.GetInputData()) << c.what;
        EXPECT_NEAR(angle.GetAngle(), c.shown, 1e-9) << c.what;
        EXPECT_NEAR(value(*dialog, 108), c.shown, 1e-9) << c.what;
    }

    qozInputSetAngle3Pt three(dialog.get(), 1, 0, 107, 108, 109, 110);
    // The vertex is the second point, so the arms run along +X and +Y. One field gets the angle
    // between them, 90, and the other the rest of the full turn, 270.
    script.picks.push_back({{1, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(three.GetInputData());
    EXPECT_NEAR(value(*dialog, 110), 90, 1e-9);
    EXPECT_NEAR(value(*dialog, 108), 270, 1e-9);
    // Coincident points give no value.
    script.picks.push_back({{1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The result says that the points arrived, not that they made an angle. The first arm has no
    // length here, so the field keeps the 270 of the pick before.
    EXPECT_TRUE(three.GetInputData());
    EXPECT_NEAR(value(*dialog, 108), 270, 1e-9);
}

TEST_F(InputSetTest, TheIndicatorGetsOneTrailingAsterisk)
{
    const std::string longLabel(100, 'x');
    struct Case {
        std::string before, after;
    };
    // An asterisk is added only where the text does not already end in one, so marking a label
    // twice does not pile them up. The label of 100 characters shows that long texts are not cut.
    const Case cases[] = {{"A", "A*"}, {"B*", "B*"}, {"", "*"}, {longLabel, longLabel + "*"}};
    unsigned id = 150;
    for (const Case& c : cases) {
        dialog->AddControl(new qozTextControl(dialog.get(), id, 0, c.before.c_str(), {10, 10, 400, 26}));
        qozInputSet set(dialog.get(), 1, kInputSetPoint, "");
        // Success is 1. Id 0 and an id without a control, both tried below, return 0.
        EXPECT_EQ(set.SetIndicatorControl(id), 1);
        char text[256] = {};
        dialog->GetControlText(id, text, sizeof text);
        EXPECT_EQ(std::string(text), c.after) << "'" << c.before << "'";
        ++id;
    }
    qozInputSet set(dialog.get(), 1, kInputSetPoint, "");
    EXPECT_EQ(set.SetIndicatorControl(0), 0);
    EXPECT_EQ(set.SetIndicatorControl(999), 0);
}

TEST_F(InputSetTest, PromptsAreJoinedToThePrefixAndBounded)
{
    InternationalString shipped;
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
    // SS is the global string table from which the prefix and the standard prompts are read. The
    // table loaded here is local to the test, so the former pointer is kept and put back at the
    // end.
    auto* savedStrings = SS;
    SS = &shipped;
    qozInputSet set(dialog.get(), 1, kInputSetPoint, "");
    set.SetPrompt("Pick it");
    ASSERT_FALSE(script.prompts.empty());
    EXPECT_EQ(script.prompts.back(), "4:Input: Pick it");
    const std::string longPrompt(400, 'p');
    set.SetPrompt(longPrompt.c_str());
    // The hook itself adds the two characters "4:". Of the 255 that remain, "Input: " takes 7, so
    // 248 of the 400 characters of the prompt are sent.
    EXPECT_EQ(script.prompts.back().size(), 2u + 255u) << "a message of at most 255 characters";
    EXPECT_EQ(script.prompts.back().substr(0, 9), "4:Input: ");
    EXPECT_EQ(set.GetPrompt(), longPrompt) << "the prompt itself is kept whole";
    set.SetPrompt(nullptr);
    // Without a prompt the prefix is dropped too, and the message is an empty text rather than a
    // null pointer.
    EXPECT_EQ(script.prompts.back(), "4:");
    // Each kind of set asks with its own shipped prompt.
    rows(*dialog, 101, 3);
    qozInputSetXYZ point(dialog.get(), 1, 0, 101, 102, 103, 104, 105, 106);
    qozInputSetAngle3Pt three(dialog.get(), 1, 0, 101, 102, 103, 104);
    // A prompt given to the constructor takes the place of the shipped one for that kind of set.
    qozInputSetAngle angle(dialog.get(), 1, 0, 101, 102, 103, 104, "Pick the slope");
    EXPECT_EQ(point.GetPrompt(), "Pick a point in the drawing");
    EXPECT_EQ(three.GetPrompt(), "Pick three points for the angle, the vertex second");
    EXPECT_EQ(angle.GetPrompt(), "Pick the slope");
    script.picks.push_back({{1, 2, 3}});
    ASSERT_TRUE(point.GetInputData());
    // The prompt is the last message but one, because the set sends the "5:(null)" message after
    // the pick.
    EXPECT_EQ(script.prompts[script.prompts.size() - 2], "4:Input: Pick a point in the drawing");
    SS = savedStrings;
}

TEST_F(InputSetTest, OnlyNumericFieldsAreTakenAndMissingFieldsAreSkipped)
{
    rows(*dialog, 101, 2);
    dialog->AddControl(new qozEditControl(dialog.get(), 120, 0, "plain", {200, 10, 300, 32}));
    show();
    // Z names a plain edit field: refused; X and Y still work.
    qozInputSetXYZ set(dialog.get(), 1, 0, 101, 102, 103, 104, 0, 120);
    script.picks.push_back({{1, 2, 3}});
    ASSERT_TRUE(set.GetInputData());
    // Start values that the pick (1, 2, 3) cannot produce, so an output that was not written can
    // be recognised.
    double x = -1, y = -1, z = -1;
    // One usable field is enough for success. The outputs without a field are left alone, so a
    // caller has to initialise them.
    EXPECT_EQ(set.GetXYZ(&x, &y, &z), 1);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_DOUBLE_EQ(z, -1) << "no field, no value";
    char text[32] = {};
    dialog->GetControlText(120, text, sizeof text);
    EXPECT_STREQ(text, "plain");
    EXPECT_FALSE(set.UsesControl(120));

    // The pair refuses the plain edit field but keeps its label, so half a pair is a valid state.
    qozDlgCtlPair pair(dialog.get(), 101, 120);
    EXPECT_EQ(pair.Field(), nullptr);
    EXPECT_NE(pair.Label(), nullptr);

    // With no fields at all nothing is read and the outputs stay.
    qozInputSetXYZ none(dialog.get(), 1, 0, 0, 0, 0, 0, 0, 0);
    // The three outputs share a value that no field holds. It must survive the call that returns
    // 0.
    x = y = z = 42;
    EXPECT_EQ(none.GetXYZ(&x, &y, &z), 0);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(z, 42);
}

TEST_F(InputSetTest, ADialogPicksWithItsSetsInTurnAndSkipsDisabledOnes)
{
    TestDialog modal(QOZ_DLG_MODAL, "Two Points", "Two Points", {100, 100, 399, 299});
    // Nine rows use the ids 101 to 118, three rows for each of the three sets.
    rows(modal, 101, 9);
    qozInputSetXYZ first(&modal, 1, 0, 101, 102, 103, 104, 105, 106);
    qozInputSetXYZ disabled(&modal, 0, 0, 107, 108, 109, 110, 111, 112);
    qozInputSetXYZ second(&modal, 1, 0, 113, 114, 115, 116, 117, 118);
    modal.AddInputSet(&first, 1);
    modal.AddInputSet(&disabled, 0);
    modal.AddInputSet(&second, 0);
    NewOption = 0;
    std::vector<qozInputSet*> activeAtPick;
    // Two picks are queued, and the third request finds the script empty and ends the dialog with
    // 1. That is the result Manage() returns below.
    script.endWhenDone = &modal;
    script.picks.push_back({{1, 2, 3}});
    script.picks.push_back({{4, 5, 6}});
    // Record which set asks for each pick.
    static std::vector<qozInputSet*>* active;
    static qozDialog* owner;
    active = &activeAtPick;
    owner = &modal;
    // The scripted hook is kept and called from the new one, so the picks are still answered from
    // the script. The hook has no captures, which is why the list, the dialog and the inner hook
    // are static.
    auto scripted = DLGC_Hooks().pickModelPoints;
    static decltype(scripted) inner;
    inner = scripted;
    DLGC_Hooks().pickModelPoints = [](short count, Pt3D* points) -> short {
        active->push_back(owner->GetActiveInputSet());
        return inner(count, points);
    };
    EXPECT_EQ(modal.Manage(), 1);
    // The request that ends the dialog is recorded as well, so there may be more entries than
    // picks.
    ASSERT_GE(activeAtPick.size(), 2u);
    EXPECT_EQ(activeAtPick[0], &first);
    EXPECT_EQ(activeAtPick[1], &second) << "the disabled set is skipped";
    Pt3D a, b, c;
    first.GetXYZ(a);
    second.GetXYZ(b);
    disabled.GetXYZ(c);
    EXPECT_EQ(a, Pt3D(1, 2, 3));
    EXPECT_EQ(b, Pt3D(4, 5, 6));
    // The disabled set's fields still hold the 0.0 they were created with, so neither pick reached
    // them.
    EXPECT_EQ(c, Pt3D(0, 0, 0));
    EXPECT_EQ(NewOption, 0) << "the dialog's own ending is no new option for the tool";
}

} // namespace
