/*
 * Drives a numeric edit field inside a test dialog and checks what it shows, what it reads back
 * and when it reports a change. Values enter through SetVal or MergeVal; text enters through
 * type() as a user's edit or through qozUserObj::SetText as the program's, and ValChanged weighs
 * the outcome against the loaded value. Each test starts with a fresh dialog holding one field
 * loaded with 5.0. The edit hooks and prefs are shared by the whole process, so the fixture puts
 * them back after each test.
 */
#include "ui/edit_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "base/globals.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "host/controls.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

constexpr double kPi = 3.141592653589793;

class EditControlsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        dialog = std::make_unique<TestDialog>(0);
        // The control is created with new and handed to the dialog by AddControl; the tests keep
        // plain pointers and delete none of them.
        field = new qozFloatControl(dialog.get(), 101, 0, 5.0, qozRect{20, 20, 200, 42});
        dialog->AddControl(field);
        EDIT_Hooks() = EditControlHooks{};
    }
    void TearDown() override
    {
        // The dialog goes first, while the state that UiTest set up is still there for its
        // controls.
        dialog.reset();
        EDIT_Hooks() = EditControlHooks{};
        prefs = nullptr;
        UiTest::TearDown();
    }
    // What the platform does when the user types: the text changes and the
    // dialog hears of it, without the program's mark.
    void type(const char* text) { ASSERT_EQ(SYS_SetText(field->GetSysObj(), text), 1); }
    std::string shown() const
    {
        char text[256];
        // The qualified call is needed because qozFloatControl has a GetText of its own that fills
        // a double; the base one gives the characters on display.
        field->qozUserObj::GetText(text, sizeof text);
        return text;
    }
    qozFloatControl* newField(unsigned id)
    {
        auto* f = new qozFloatControl(dialog.get(), id, 0, 0.0, qozRect{20, 60, 200, 82});
        dialog->AddControl(f);
        return f;
    }

    std::unique_ptr<TestDialog> dialog;
    qozFloatControl* field = nullptr;
};

TEST_F(EditControlsTest, TypedExpressionsWithUnitsGiveTheirValueInTheDocumentUnit)
{
    struct Case {
        const char* text;
        // The expected value in inches, the document unit here: 5' 3 1/2" is 5 * 12 + 3.5 = 63.5.
        double inches;
    } cases[] = {
        {"2in+3mm", 2 + 3 / 25.4}, {"1ft", 12},      {"25.4mm", 1},  {"2*(3+4)", 14},
        {"5' 3 1/2\"", 63.5},      {"-1.5", -1.5},   {"3/4", 0.75},  {"10cm-1in", 10 / 2.54 - 1},
    };
    for (const Case& c : cases) {
        // Reloading 5.0 gives each case the same base to differ from; no expected value is 5, so
        // ValChanged must answer 1 every time.
        field->SetVal(5.0);
        type(c.text);
        double out = 0;
        EXPECT_EQ(field->ValChanged(out), 1) << c.text;
        EXPECT_NEAR(out, c.inches, 1e-9) << c.text;
        EXPECT_EQ(field->IsAmbiguous(), 0) << c.text;
    }
}

TEST_F(EditControlsTest, UnreadableTextReportsFailureAndKeepsTheLoadedValue)
{
    const char* texts[] = {"abc", "2in+", "", "   ", "(1", "in", "3 apples"};
    for (const char* text : texts) {
        field->SetVal(5.0);
        type(text);
        EXPECT_EQ(field->IsAmbiguous(), 1) << '"' << text << '"';
        // Unreadable text has no current value, which CurrentValue reports as DBL_MAX, while
        // ValChanged and GetText below still fill in the loaded 5.0. A caller that ignores the
        // result thus gets the old value, not the marker.
        EXPECT_EQ(field->CurrentValue(), DBL_MAX) << text;
        double out = 0;
        EXPECT_EQ(field->ValChanged(out), 0) << text;
        EXPECT_EQ(out, 5.0) << text;
        EXPECT_EQ(field->GetText(out), 1);
        EXPECT_EQ(out, 5.0) << text;
    }
    // Correcting the text makes the field single again.
    type("7");
    // The last unreadable text is still in the field when "7" arrives, so this also shows that a
    // failed reading leaves nothing behind.
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_EQ(out, 7.0);
}

TEST_F(EditControlsTest, KeysTypedIntoTheFieldAreReadThroughTheEvaluator)
{
    dialog->Show(1);
    // With the whole text selected, the first key replaces the 5.0 on display instead of adding to
    // it.
    field->SelectAll();
    field->SetFocus(true);
    WindowRef window = SYS_ControlRecord(dialog->GetSysObj())->window;
    qozPoint p = onScreen(field->GetSysObj(), {5, 5});
    for (const char* c = "2in+3mm"; *c; ++c) {
        // The cast keeps a character above 127 from turning negative when it is widened into the
        // event's message.
        EventRecord e = event(host::kKeyDown, p.x, p.y, static_cast<unsigned char>(*c));
        SYS_ProcessDialogEvent(e, window);
    }
    EXPECT_EQ(shown(), "2in+3mm");
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_NEAR(out, 2 + 3 / 25.4, 1e-9);
}

TEST_F(EditControlsTest, MergingShowsTheFieldAgainOnlyWhenItTurnsMixed)
{
    // Each text the program gives the field redraws the dialog: a merge of
    // many objects gives one for the first value and one when they differ.
    int texts = 0;
    dialog->onEvent = [&](unsigned id, qozEvent& e) {
        if (id == 101 && e.reason == EVT_EDIT_TEXTCHANGE)
            ++texts;
    };
    // Starts a new merge, so the 5.0 loaded by SetUp does not count as one of the merged values.
    field->CtrlPgReset();
    for (int i = 0; i < 1000; ++i)
        field->MergeVal(2.5);
    EXPECT_EQ(texts, 1) << "a thousand equal values";
    EXPECT_EQ(shown(), "2.50");
    // The first value, 0, already differs from 2.5 and blanks the field; the 999 that follow find
    // it mixed and must not set the text again. They are still counted, which makes 2000 merges
    // below.
    for (int i = 0; i < 1000; ++i)
        field->MergeVal(double(i));
    EXPECT_EQ(texts, 2) << "the field turned blank once";
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(field->IsAmbiguous(), 1);
    EXPECT_EQ(field->MergeCnt(), 2000u);
}

TEST_F(EditControlsTest, ProgramTextIsMarkedAndTypingAfterItIsRead)
{
    std::vector<short> marks;
    dialog->onEvent = [&](unsigned id, qozEvent& e) {
        if (id == 101 && e.reason == EVT_EDIT_TEXTCHANGE)
            marks.push_back(field->QryAPISetText());
    };
    field->SetVal(2.125);
    EXPECT_EQ(shown(), "2.125");
    EXPECT_EQ(field->QryAPISetText(), 0);
    type("4");
    // One event comes from SetVal and one from type(), in that order, so the marks must read 1,
    // then 0.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], 1);
    EXPECT_EQ(marks[1], 0);
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_EQ(out, 4.0);
    // A program text that is not a number leaves the value alone.
    field->qozUserObj::SetText("xyz");
    EXPECT_EQ(field->IsAmbiguous(), 0);
    EXPECT_EQ(field->CurrentValue(), 4.0);
}

TEST_F(EditControlsTest, NarrowFieldsShowTheUnitsPrecisionAndKeepTheWholeValueBehind)
{
    // A field as narrow as the view properties dialog's (64 pixels).
    auto* narrow = new qozFloatControl(dialog.get(), 102, 0, 0.0, qozRect{20, 60, 83, 81});
    dialog->AddControl(narrow);
    auto text = [&] {
        char t[256];
        narrow->qozUserObj::GetText(t, sizeof t);
        return std::string(t);
    };
    const struct {
        double value;
        const char* shown; // null: only that it fits
    } cases[] = {
        {-90.0, "-90.0"},
        {-0.351234567890123, "-0.351"},
        {0.25750000000001, "0.258"},
        {1234567.8912345, nullptr},
        {-98765432.123, nullptr},
    };
    for (const auto& c : cases) {
        narrow->SetVal(c.value);
        const std::string shown = text();
        if (c.shown) {
            EXPECT_EQ(shown, c.shown) << c.value;
        }
        EXPECT_EQ(SYS_TextFitsField(narrow->GetSysObj(), shown.c_str()), 1) << shown << " is cut at the edge";
        // What is shown reads back to the value it shows, within its digits.
        double typed = 0;
        ASSERT_TRUE(narrow->qozUserObj::GetText(&typed)) << shown;
        // The margin is five percent of the value but at least 0.001: about 0.0176 for -0.3512,
        // and about 61728 for 1234567.89, whose text may lose many digits in so narrow a field.
        EXPECT_NEAR(typed, c.value, std::max(0.001, std::fabs(c.value) * 0.05)) << shown;
        // Read back without an edit: the whole value, not the shown digits.
        double out = 0;
        // The dialog must hand out the stored value, bit for bit. If it read the digits on
        // display, -0.351234567890123 would come back as -0.351 and merely opening a dialog would
        // change the document.
        EXPECT_EQ(dialog->GetControlText(102, &out), 1);
        EXPECT_EQ(out, c.value) << shown;
        float single = 0;
        EXPECT_EQ(dialog->GetControlText(102, &single), 1);
        EXPECT_EQ(single, static_cast<float>(c.value)) << shown;
        EXPECT_EQ(narrow->ValChanged(out), 0) << shown;
        EXPECT_EQ(out, c.value);
        // Typing the shown text again is no change either.
        ASSERT_EQ(SYS_SetText(narrow->GetSysObj(), shown.c_str()), 1);
        EXPECT_EQ(narrow->ValChanged(out), 0) << shown;
        EXPECT_EQ(out, c.value);
    }
    // Another text is read as typed.
    narrow->SetVal(-0.351234567890123);
    ASSERT_EQ(SYS_SetText(narrow->GetSysObj(), "-0.35"), 1);
    double out = 0;
    // "-0.35" differs from the shown "-0.351", so the link to the stored value is cut and the
    // typed number counts exactly.
    EXPECT_EQ(narrow->ValChanged(out), 1);
    EXPECT_EQ(out, -0.35);
    EXPECT_EQ(dialog->GetControlText(102, &out), 1);
    EXPECT_EQ(out, -0.35);
    // A blank (mixed) field reads as nothing.
    narrow->SetVal(2.0);
    narrow->_CtrlPgReset();
    // The second value disagrees with the first, so the field turns mixed and blank.
    // GetControlText then answers 0, which a caller must check before it uses the number.
    narrow->MergeVal(1.0);
    narrow->MergeVal(3.0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(dialog->GetControlText(102, &out), 0);
}

TEST_F(EditControlsTest, AFieldTooNarrowForItsValueNeverShowsAnotherNumber)
{
    // The units' text of a value (3 decimals, trailing zeros trimmed) is
    // what a wide field shows; a narrower one may show fewer digits only
    // while they read as the same number: within that text's own rounding
    // or half a unit of the third significant digit (the second in the
    // exponent form, whose digits are plainly rounded).
    const double values[] = {0.0625, 100.0, 12345.678, -0.5, 1e-7, -98765.4321, 0.00375};
    const short widths[] = {34, 40, 52, 64, 120};
    unsigned id = 110;
    for (short width : widths) {
        // The right edge is inclusive, so a width of 34 gives 20 + 34 - 1 = 53. The cast back to
        // short is required because braces do not allow a narrowing conversion from int.
        auto* f = new qozFloatControl(dialog.get(), id++, 0, 0.0, qozRect{20, 100, short(20 + width - 1), 121});
        dialog->AddControl(f);
        for (double value : values) {
            char units[64];
            // The text a field would show with room to spare; the checks below measure the field's
            // own text against it.
            ASSERT_NE(STR_Format(value, units, 32, 1, 0), nullptr);
            f->SetVal(value);
            char t[256];
            f->qozUserObj::GetText(t, sizeof t);
            const std::string text = t;
            double typed = 0;
            ASSERT_TRUE(f->qozUserObj::GetText(&typed)) << text;
            const bool exponentForm = text.find('e') != std::string::npos;
            // The larger of two errors is allowed. For 0.0625, three decimals are off by 0.0005,
            // more than 0.005 * 0.0625 = 0.0003, so 0.0005 counts. For 12345.678 the relative part
            // decides: about 61.7, or 617 in the exponent form.
            const double allowed =
                std::max(std::fabs(std::strtod(units, nullptr) - value), (exponentForm ? 0.05 : 0.005) * std::fabs(value));
            EXPECT_LE(std::fabs(typed - value), allowed * (1 + 1e-9))
                << value << " shows as " << text << " in " << width << " pixels";
            // The shown digits' own precision holds the value.
            const size_t point = text.find('.');
            const size_t exponent = text.find('e');
            const size_t last = exponent == std::string::npos ? text.size() : exponent;
            // Counts the digits between the point and the exponent or the end. A text such as
            // "1.2e4" has one decimal and a scale of 10000, so it may stand for values up to 0.5 *
            // 0.1 * 10000 = 500 away, and 12345.678 is within that.
            const int decimals = point == std::string::npos ? 0 : int(last - point - 1);
            const double scale = exponent == std::string::npos ? 1 : std::pow(10.0, std::atoi(text.c_str() + exponent + 1));
            EXPECT_LE(std::fabs(typed - value), 0.5 * std::pow(10.0, -decimals) * scale * (1 + 1e-9)) << text;
            // A text other than the units' own was shortened to fit.
            if (text != units) {
                EXPECT_EQ(SYS_TextFitsField(f->GetSysObj(), t), 1) << text;
            }
            if (width >= 120) {
                EXPECT_EQ(text, units);
            }
            // Behind the text, the whole value.
            double out = 0;
            EXPECT_EQ(dialog->GetControlText(f->GetId(), &out), 1);
            EXPECT_EQ(out, value);
        }
    }
}

TEST_F(EditControlsTest, AnglesShowAndReadInDegreesMinutesAndSeconds)
{
    field->DisplayAsAngle(1);
    struct Case {
        unsigned format;
        double value;
        const char* text;
    } shows[] = {
        {6, 30.5, "30\xA1 30'"},
        {6, 30.0, "30\xA1"},
        {2, 10.504167, "10\xA1 30' 15\""},
        {6 | qozFloatControl::kAngleRadians, kPi / 6, "30\xA1"},
    };
    for (const Case& c : shows) {
        field->SetAngleFormat(c.format);
        field->SetVal(c.value);
        EXPECT_EQ(shown(), c.text) << c.value;
    }
    struct Typed {
        unsigned format;
        const char* text;
        // Numbers parted by spaces form one angle before any arithmetic: "90-10 30" is 90 - 10.5 =
        // 79.5, not 80 with something left over.
        double value;
    } typed[] = {
        {6, "10d 30' 15s", 10.504167},
        {6, "45 30", 45.5},
        {6, "90-10 30", 79.5},
        {6 | qozFloatControl::kAngleRadians, "90", kPi / 2},
    };
    for (const Typed& t : typed) {
        field->SetAngleFormat(t.format);
        field->SetVal(1.0);
        type(t.text);
        double out = 0;
        EXPECT_EQ(field->ValChanged(out), 1) << t.text;
        // The margin is 1e-6 because 10.504167 is itself rounded to six decimals.
        EXPECT_NEAR(out, t.value, 1e-6) << t.text;
    }
    field->SetAngleFormat(6);
    field->SetVal(1.0);
    // Degrees, minutes and seconds take up three numbers; a fourth makes the text unreadable,
    // which the field reports as ambiguous.
    type("10 30 15 20");
    EXPECT_EQ(field->IsAmbiguous(), 1);
}

TEST_F(EditControlsTest, DecimalAnglePreferenceShowsAnglesAsPlainNumbers)
{
    UserPrefs userPrefs;
    userPrefs.unitGroup->DisplayDecimalAngles = 1;
    prefs = &userPrefs;
    field->DisplayAsAngle(1);
    field->SetAngleFormat(6);
    field->SetVal(30.125);
    EXPECT_EQ(shown(), "30.125");
    type("12.25");
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_EQ(out, 12.25);
    // userPrefs is destroyed at the end of this body, before TearDown runs, so the global pointer
    // must be cleared here or it would dangle while the dialog is taken down.
    prefs = nullptr;
}

TEST_F(EditControlsTest, MergedFieldsGoBlankWhenObjectsDisagreeAndReportOnlyTheUsersChange)
{
    struct Case {
        std::vector<double> values;
        bool mixed;
    } cases[] = {
        {{1.0, 1.0, 2.0}, true},
        {{1.0, 1.000000001}, false}, // below the 1e-8 tolerance
        {{1.0, 1.00000002}, true},
        {{3.0}, false},
        {{2.0, 1.0, 2.0}, true}, // stays mixed once mixed
    };
    for (const Case& c : cases) {
        field->CtrlPgReset();
        EXPECT_EQ(field->MergeCnt(), 0u);
        for (double v : c.values)
            field->MergeVal(v);
        field->CtrlPgManage();
        EXPECT_EQ(field->MergeCnt(), c.values.size());
        EXPECT_EQ(field->IsAmbiguous(), c.mixed ? 1 : 0);
        EXPECT_EQ(shown().empty(), c.mixed);
        double out = 0;
        EXPECT_EQ(field->ValChanged(out), 0) << "untouched fields apply nothing";
        // A mixed field hands out DBL_MAX although nothing changed, so the result of ValChanged
        // decides whether the number may be applied.
        EXPECT_EQ(out, c.mixed ? DBL_MAX : c.values[0]);
        type("3");
        // Typing 3 is no change only where the single loaded value was 3.0 already; for the mixed
        // cases and for the one merged to 1.0 it is.
        EXPECT_EQ(field->ValChanged(out), c.values.size() == 1 && c.values[0] == 3.0 ? 0 : 1);
        EXPECT_EQ(out, 3.0);
    }
}

TEST_F(EditControlsTest, FloatMergesCompareInSinglePrecision)
{
    field->CtrlPgReset();
    field->MergeVal(1.0f);
    // The f suffix picks the float overloads, whose tolerance is coarser than the double one: a
    // difference of 0.00005 is still equal here, and 0.0002 makes the field mixed. MergeVal
    // answers 1 for the latter.
    EXPECT_EQ(field->MergeVal(1.00005f), 0);
    EXPECT_EQ(field->MergeVal(1.0002f), 1);
    float out = 0;
    EXPECT_EQ(field->ValChanged(out), 0);
    EXPECT_EQ(out, FLT_MAX); // the mixed value, held within the float range
    field->SetVal(2.0f);
    type("2.00001");
    EXPECT_EQ(field->ValChanged(out), 0);
    type("2.5");
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_EQ(out, 2.5f);
}

TEST_F(EditControlsTest, InitEventShowsTheValueOrBlank)
{
    qozFloatControl* other = newField(102);
    field->CtrlPgReset();
    field->MergeVal(1.0);
    field->MergeVal(2.0);
    other->SetVal(4.125);
    // Text set by the program leaves the values untouched, so both fields now show something other
    // than what they hold, and only the init event can bring the display back in line.
    field->qozUserObj::SetText("junk");
    other->qozUserObj::SetText("junk");
    qozEventDlg init(EVT_DLG_INIT);
    dialog->SysDispatchEvent(dialog.get(), dialog->GetId(), init);
    EXPECT_EQ(shown(), "");
    char text[32];
    other->qozUserObj::GetText(text, sizeof text);
    EXPECT_STREQ(text, "4.125");
}

TEST_F(EditControlsTest, PageActivationHidesOrDisablesFieldsWithoutMergedValues)
{
    struct Case {
        short hide, disable;
        bool merged;
        // Each flag acts only when no value was merged: hide alone makes the field invisible but
        // leaves it enabled, disable alone does the reverse, and one merged value overrules both.
        short visible, enabled;
    } cases[] = {
        {1, 0, false, 0, 1},
        {0, 1, false, 1, 0},
        {1, 1, true, 1, 1},
        {0, 0, false, 1, 1},
    };
    dialog->Show(1);
    for (const Case& c : cases) {
        field->CtrlPgHideIfEmpty(c.hide);
        field->CtrlPgDisableIfEmpty(c.disable);
        field->CtrlPgReset();
        if (c.merged)
            field->MergeVal(2.0);
        field->CtrlPgActivate(1);
        EXPECT_EQ(field->IsVisible() != 0, c.visible != 0) << c.hide << c.disable << c.merged;
        EXPECT_EQ(SYS_ControlRecord(field->GetSysObj())->control->enabled, c.enabled != 0) << c.hide << c.disable;
        // Leaving the page hides the field whatever its flags and merged values.
        field->CtrlPgActivate(0);
        EXPECT_EQ(field->IsVisible(), 0);
    }
    EXPECT_EQ(field->CtrlPgHideIfEmpty(1), 0);
}

TEST_F(EditControlsTest, ShortRectanglesGetTheStandardHeight)
{
    // 100 to 117 is 18 rows, edges included. The field grows downwards to 22 rows, so the top
    // stays at 100.
    auto* edit = new qozEditControl(dialog.get(), 103, 0, "text", qozRect{10, 100, 100, 117});
    dialog->AddControl(edit);
    const qozRect& r = SYS_ControlRecord(edit->GetSysObj())->bounds;
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.bottom - r.top + 1, 22);
    EXPECT_EQ(qozEditControl::StdHt, 23);
    EXPECT_EQ(edit->GetTextMax(), 255);
    EXPECT_EQ(field->GetFlags(qozFloatControl::kNumericFlag), qozFloatControl::kNumericFlag);
    // Without a dialog there is no system object to work on; SelectAll must then answer 0 instead
    // of reaching for one.
    qozEditControl unattached(static_cast<qozDialog*>(nullptr), 104, 0, "x", qozRect{0, 0, 10, 10});
    EXPECT_EQ(unattached.GetSysObj(), 0u);
    EXPECT_EQ(unattached.SelectAll(), 0);
}

TEST_F(EditControlsTest, AFieldCutsATypedTextAtItsOwnLimit)
{
    const struct {
        short limit; // 0: the field's default
        size_t typed;
        size_t kept;
    } cases[] = {
        {0, 300, 255},
        {1000, 1200, 1000},
        {qozEditControl::kLongestText, 32767, 32767},
        {qozEditControl::kLongestText, 33000, 32767},
        {-5, 3, 1},
    };
    unsigned id = 150;
    for (const auto& c : cases) {
        auto* edit = new qozEditControl(dialog.get(), id, 1, "", qozRect{10, 100, 200, 300});
        dialog->AddControl(edit);
        if (c.limit != 0)
            edit->SetTextMax(c.limit);
        const std::string text(c.typed, 'k');
        // The whole text goes into the system control first; the cut happens when the field
        // handles the change event sent below.
        ASSERT_EQ(SYS_SetText(edit->GetSysObj(), text.c_str()), 1);
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, edit);
        dialog->SysDispatchEvent(dialog.get(), id, change);
        EXPECT_EQ(edit->GetLongText().size(), c.kept) << c.limit << " " << c.typed;
        // Each case with a limit types at least as many characters as it allows, so the kept
        // length is also the effective limit: -5 is raised to 1, and kLongestText stops 33000
        // characters at 32767.
        EXPECT_EQ(size_t(edit->GetTextMax()), c.limit == 0 ? 255u : c.kept) << c.limit;
        ++id;
    }
}

TEST_F(EditControlsTest, SelectionCallsSelectWhatTheyName)
{
    field->qozUserObj::SetText("123456");
    host::Control* c = SYS_ControlRecord(field->GetSysObj())->control;
    field->SelectAll();
    EXPECT_EQ(c->selStart, 0);
    // The end is the position after the last selected character, so all six digits give 0 to 6,
    // and an equal start and end is a bare caret.
    EXPECT_EQ(c->selEnd, 6);
    field->SetSelect(1, 3);
    EXPECT_EQ(c->selStart, 1);
    EXPECT_EQ(c->selEnd, 3);
    field->ClearSelect(4);
    EXPECT_EQ(c->selStart, 4);
    EXPECT_EQ(c->selEnd, 4);
}

TEST_F(EditControlsTest, EscapeInAFieldClearsTheSelectionAndEndsTheTool)
{
    // Static, so that the lambda can count without a capture; it outlives the test body, hence the
    // reset on the next line.
    static int deselected = 0;
    deselected = 0;
    EDIT_Hooks().hasSelection = [] { return true; };
    EDIT_Hooks().deselectAll = [] { ++deselected; };
    type("1");
    EXPECT_EQ(NewOption, 0);
    // 27 is Escape's character code. The field looks at the last key recorded here when its text
    // changes, so the same kind of edit that left NewOption at 0 above now ends the tool.
    globals->keyState[GlobalClass::lastKeyChar] = 27;
    type("2");
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(deselected, 1);
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1); // the dialog still hears of the change
    EXPECT_EQ(out, 2.0);
}

} // namespace
