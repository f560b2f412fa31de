/*
 * Drives the dialog controls through a test dialog and checks what they show, which value they
 * report and which events they keep or pass on. Usually a test adds controls to the fixture's
 * dialog, calls show() and clicks; seen() then counts the events that reached the dialog. Other
 * tests skip the mouse and send an event straight through SysDispatchEvent. Controls that merge
 * the values of several objects are driven in a fixed order: CtrlPgReset, one MergeVal per value,
 * CtrlPgManage. Small subclasses script a picker's run or record paint calls where the real thing
 * would need a user or a screen.
 */
#include "ui/standard_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/control_utilities.h"
#include "platform/dialog_routing.h"
#include "ui/controls_fixture.h"
#include "ui/edit_controls.h"
#include "ui/popup_grid.h"

using namespace kestro_test;

namespace {

class StandardControlsTest : public ControlsTest {};

constexpr qozRect kBox{20, 20, 200, 40};
// Lies inside kBox. A second control is placed at y 50 to 70 and clicked at y 60, so a click can
// reach just one of the two.
constexpr qozPoint kInBox{28, 30};

// Equal values give a plain state and differing ones the mixed state. Merging {1, 1, 0} shows 2
// and reports -1 with no change; the click then turns the box off, and ValChanged answers true
// with 0.
TEST_F(StandardControlsTest, MergingCheckBoxShowsTheMergedValueAndReportsAChangeOnlyAfterTheUsersClick)
{
    struct Case {
        std::vector<short> merged;
        short ambiguous;
        short shown;            // native state: 0, 1, 2 mixed
        short outBefore;        // ValChanged before the click (never a change)
        short shownAfterClick;  // mixed and checked become unchecked
    } cases[] = {
        {{1, 1, 0}, 1, 2, -1, 0},
        {{0, 1}, 1, 2, -1, 0},
        {{1, 1}, 0, 1, 1, 0},
        {{0}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first value " << c.merged[0] << ", " << c.merged.size() << " values");
        // A new dialog for every case, so that the box, its merged state and the count of events
        // seen start afresh.
        dialog = std::make_unique<TestDialog>(0);
        auto* box = add(new qozBoolChkBtnControl(dialog.get(), 101, 0, "Shaded", kBox));
        // The reset has to come before the first MergeVal, and CtrlPgManage after the last, as it
        // is the call that puts the merged result on the box.
        box->CtrlPgReset();
        for (short v : c.merged)
            box->MergeVal(v);
        box->CtrlPgManage();
        EXPECT_EQ(box->IsAmbiguous(), c.ambiguous);
        EXPECT_EQ(SYS_GetCheckBtnState(box->GetSysObj()), c.shown);
        // 99 is no possible state, so the check below shows that ValChanged fills in the value
        // even when it answers false.
        short out = 99;
        EXPECT_FALSE(box->ValChanged(out));
        EXPECT_EQ(out, c.outBefore);

        show();
        click(kInBox);
        EXPECT_EQ(SYS_GetCheckBtnState(box->GetSysObj()), c.shownAfterClick);
        EXPECT_TRUE(box->ValChanged(out));
        EXPECT_EQ(out, c.shownAfterClick);
        EXPECT_FALSE(box->IsAmbiguous());
        EXPECT_EQ(seen(EVT_CHECKBTN_HIT), 0) << "the merging box keeps its clicks";
    }
}

TEST_F(StandardControlsTest, MergingCheckBoxThatNoObjectFilledStaysHiddenOnItsPage)
{
    auto* box = add(new qozBoolChkBtnControl(dialog.get(), 101, 0, "Shaded", kBox));
    box->CtrlPgReset();
    // No MergeVal came after the reset, so activating the page must not show the box. A single
    // merged value is enough to bring it back.
    box->CtrlPgActivate(1);
    EXPECT_FALSE(box->IsVisible());
    box->MergeVal(1);
    box->CtrlPgActivate(1);
    EXPECT_TRUE(box->IsVisible());
}

TEST_F(StandardControlsTest, CheckBoxWithABoundVariableKeepsItsClickAndOneWithoutPassesItOn)
{
    short bound = 0;
    auto* tied = add(new qozCheckBtnControl(dialog.get(), 101, 0, "Tied", kBox, &bound));
    auto* free = add(new qozCheckBtnControl(dialog.get(), 102, 0, "Free", {20, 50, 200, 70}));
    // Changed after the control was built, so a checked box shows that the variable is read when
    // the dialog starts and not just in the constructor.
    bound = 1;
    show(); // the init event shows the variable
    EXPECT_TRUE(tied->IsChecked());
    click(kInBox);
    // The click turned the box off and wrote the new state straight into the variable. That is why
    // the dialog is told nothing, while the box without a variable has to report its click.
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(seen(EVT_CHECKBTN_HIT), 0);
    click({28, 60});
    EXPECT_TRUE(free->IsChecked());
    EXPECT_EQ(seen(EVT_CHECKBTN_HIT), 1);

    tied->SetUnknown();
    // The unknown state goes out to the variable as -1, so code reading it must expect more than 0
    // and 1.
    EXPECT_EQ(bound, -1);
    EXPECT_TRUE(tied->IsUnknown());
}

// The merged values are button ids. When they differ, no button is checked and the reported id is
// 0xFFFFFFFF.
struct RadioCase {
    std::vector<unsigned> merged;
    bool checked101, checked102;
    unsigned outBefore;
};

TEST_F(StandardControlsTest, RadioSetShowsTheMergedChoiceAndReportsAChangeOnlyAfterAClick)
{
    const RadioCase cases[] = {
        {{101, 101}, true, false, 101},
        {{101, 102}, false, false, 0xFFFFFFFFu},
        {{102}, false, true, 102},
    };
    for (const RadioCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.merged.size() << " values, first " << c.merged[0]);
        dialog = std::make_unique<TestDialog>(0);
        // Declared inside the loop so that each case has an empty set. The dialog is reset before
        // the end of the round, so the buttons are deleted while their set still exists.
        qozRadioBtnSet set;
        auto* a = add(new qozRadioBtnControl(dialog.get(), 101, 0, "Inch", kBox));
        auto* b = add(new qozRadioBtnControl(dialog.get(), 102, 0, "Millimetre", {20, 50, 200, 70}));
        ASSERT_TRUE(set.AddRadioBtn(a));
        ASSERT_TRUE(set.AddRadioBtn(b));
        // The first button starts checked, so merging {102} has to clear it as well as check the
        // second.
        a->SetChecked(1);
        a->CtrlPgReset();
        for (unsigned id : c.merged)
            set.MergeVal(id);
        a->CtrlPgManage();
        b->CtrlPgManage();
        EXPECT_EQ(bool(a->IsChecked()), c.checked101);
        EXPECT_EQ(bool(b->IsChecked()), c.checked102);
        unsigned out = 0;
        EXPECT_FALSE(set.ValChanged(out));
        EXPECT_EQ(out, c.outBefore);

        show();
        click({28, 60});
        EXPECT_TRUE(b->IsChecked());
        EXPECT_FALSE(a->IsChecked());
        // A change is measured against the merged choice and not against the click itself. After
        // {102} a click on button 102 changes nothing; after {101, 102} it does, because there was
        // no common choice.
        EXPECT_EQ(bool(set.ValChanged(out)), c.outBefore != 102);
        EXPECT_EQ(out, 102u);
        EXPECT_EQ(seen(EVT_RADIOBTN_HIT), 0) << "members of a set keep their clicks";
        dialog.reset(); // the buttons go before the set
        // Deleted buttons have taken themselves out of the set, which would otherwise keep
        // pointers to them.
        EXPECT_EQ(set.GetRadioBtnCnt(), 0);
    }
}

TEST_F(StandardControlsTest, RadioButtonInNoSetPassesItsClickToTheDialog)
{
    add(new qozRadioBtnControl(dialog.get(), 101, 0, "Alone", kBox));
    show();
    click(kInBox);
    EXPECT_EQ(seen(EVT_RADIOBTN_HIT), 1);
}

TEST_F(StandardControlsTest, RadioSetRefusesNullAndTakenButtonsAndForgetsDeletedOnes)
{
    auto* a = add(new qozRadioBtnControl(dialog.get(), 101, 0, "A", kBox));
    // Not handed to add(), because the test deletes this button itself further down.
    auto* b = new qozRadioBtnControl(dialog.get(), 102, 0, "B", {20, 50, 200, 70});
    qozRadioBtnSet set;
    EXPECT_FALSE(set.AddRadioBtn(nullptr));
    EXPECT_TRUE(set.AddRadioBtn(a));
    EXPECT_FALSE(set.AddRadioBtn(a));
    EXPECT_TRUE(set.AddRadioBtn(b));
    {
        // The refused button stays with the first set, also when this second set goes at the
        // closing brace.
        qozRadioBtnSet other;
        EXPECT_FALSE(other.AddRadioBtn(b)) << "a button belongs to one set";
    }
    delete b;
    EXPECT_EQ(set.GetRadioBtnCnt(), 1);
    // The remaining button is at index 0, and an index past the end gives null instead of reading
    // on.
    EXPECT_EQ(set.GetRadPtr(0), a);
    EXPECT_EQ(set.GetRadPtr(1), nullptr);
    {
        // Ends at the closing brace while its button lives on in the dialog, the opposite order to
        // the deletion above.
        qozRadioBtnSet shortLived;
        auto* c = add(new qozRadioBtnControl(dialog.get(), 103, 0, "C", {20, 80, 200, 100}));
        shortLived.AddRadioBtn(c);
    }
    // The button outlives its set: its click must not reach the set.
    qozEventRadioBtn hit(EVT_RADIOBTN_HIT);
    // Sent by id without showing the dialog. The button now belongs to no set, so its hit goes on
    // to the dialog.
    dialog->SysDispatchEvent(dialog.get(), 103, hit);
    EXPECT_EQ(seen(EVT_RADIOBTN_HIT), 1);
}

// The raw position is the value's share of the range times the step count, with the fraction
// dropped: 0.257 * 100 = 25.7 gives 25. Values outside the range go to the nearer end and raise
// the flag, and the call still succeeds.
TEST_F(StandardControlsTest, SliderMapsItsValueRangeOntoTheRawStepsAndClamps)
{
    auto* slider = add(new qozSliderControl(dialog.get(), 101, 0, {20, 20, 220, 40}));
    ASSERT_TRUE(slider->SetMinMax(0.0, 1.0, 100));
    struct Case {
        double value;
        unsigned short raw;
        short outOfRange;
    } cases[] = {{0.5, 50, 0}, {0.0, 0, 0}, {1.0, 100, 0}, {1.5, 100, 1}, {-2.0, 0, 1}, {0.257, 25, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Starts at -1 so that a 0 afterwards shows the flag was written for values within the
        // range too.
        short out = -1;
        EXPECT_TRUE(slider->SetValue(c.value, &out));
        unsigned short raw = 0;
        ASSERT_TRUE(slider->GetValue(raw));
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(out, c.outOfRange);
    }
    unsigned short fifty = 50;
    EXPECT_EQ(slider->MapUInt16ToDFloat(fifty), 0.5);

    // With clamping off, the same 1.5 is refused instead of moved to the end. The flag is still
    // set, so the caller can tell why.
    slider->SetClamp(0);
    short out = 0;
    EXPECT_FALSE(slider->SetValue(1.5, &out));
    EXPECT_EQ(out, 1);
    // A range without width and one without steps are both refused, since neither can be mapped
    // onto positions.
    EXPECT_FALSE(slider->SetMinMax(1.0, 1.0, 10));
    EXPECT_FALSE(slider->SetMinMax(0.0, 1.0, 0));
    // The casts choose the overloads that take raw positions; plain or floating numbers would not
    // select them clearly.
    EXPECT_FALSE(slider->SetMinMax(static_cast<unsigned short>(5), static_cast<unsigned short>(5)));
    EXPECT_FALSE(slider->SetStepIncr(static_cast<unsigned short>(101))) << "not below the 101 positions";
    EXPECT_TRUE(slider->SetStepIncr(static_cast<unsigned short>(7)));
    // An increment given as a value is converted by the same range: 0.25 of 0 to 1 over 100 steps
    // is 25 raw.
    EXPECT_TRUE(slider->SetPageIncr(0.25));
    EXPECT_EQ(slider->GetStepIncr(), 7);
    EXPECT_EQ(slider->GetPageIncr(), 25);
}

TEST_F(StandardControlsTest, ASliderStepTellsTheDialogTheSlidersOwnMappedValue)
{
    auto* slider = add(new qozSliderControl(dialog.get(), 101, 0, {20, 20, 220, 40}));
    // One raw step is worth (20 - 10) / 100 = 0.1. From raw 40 a step of 5 down the scale leads to
    // 45, which is 10 + 4.5 = 14.5, and the step back gives 14.0.
    ASSERT_TRUE(slider->SetMinMax(10.0, 20.0, 100));
    ASSERT_TRUE(slider->SetStepIncr(static_cast<unsigned short>(5)));
    ASSERT_TRUE(slider->SetValue(static_cast<unsigned short>(40)));
    std::vector<std::pair<unsigned short, double>> told;
    dialog->onEvent = [&](unsigned, qozEvent& e) {
        // The hook sees every event of the dialog, so the group has to be checked before the cast
        // to a slider event.
        if (e.group == EVTGRP_SLIDER) {
            auto& moved = static_cast<qozEventSlider&>(e);
            told.emplace_back(moved.rawPosition, moved.value);
        }
    };
    show();
    unsigned handle = slider->GetSysObj();
    // DoScroll needs the native control and its window, which the record supplies. Calling it
    // directly tests a step without aiming the mouse at an arrow.
    ControlClass* rec = SYS_ControlRecord(handle);
    DoScroll(rec->control, dialog.get(), 101, slider, rec->window, kPartDownArrow);
    DoScroll(rec->control, dialog.get(), 101, slider, rec->window, kPartUpArrow);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first, 45);
    EXPECT_DOUBLE_EQ(told[0].second, 14.5) << "the raw 45 of 0..100 mapped onto 10..20";
    EXPECT_EQ(told[1].first, 40);
    EXPECT_DOUBLE_EQ(told[1].second, 14.0);
}

// A picker whose run is scripted: it picks `pick` (0 for none) and says
// whether the run ended with a choice.
class ScriptedPicker : public qozPopupMgrDlg {
public:
    ScriptedPicker() : qozPopupMgrDlg(10, 10, 2, 2, nullptr, 0, 0) {}
    // Takes the place of the modal run. The pick is made even when `ended` is 0, so a test can
    // check that a choice made in an abandoned run is not kept.
    short Manage() override
    {
        ++runs;
        if (pick)
            SetSelCmdId(pick);
        return ended;
    }
    // 0 leaves the selection as it was, like a user who closes the picker without choosing.
    unsigned pick = 0;
    short ended = 1;
    int runs = 0;
};

class Item : public qozPopupItem {
public:
    explicit Item(unsigned id) : qozPopupItem(id, 0, "") {}
    // Draws nothing and notes the state it was asked to paint, so a test can tell which item was
    // painted, how often and how.
    void Paint(const qozRect&, unsigned, qozBitField state) override { painted.push_back(state); }
    std::vector<qozBitField> painted;
};

// Opening and closing are reported in every case; the change comes between them when the run ended
// with a pick. In the last case the picker chose 2002 but ended with 0, so no change is reported
// and the box is back at 2001.
TEST_F(StandardControlsTest, PopBoxReportsOpeningThenANewChoiceOnlyWhenThereIsOneThenClosing)
{
    struct Case {
        unsigned pick;
        short ended;
        std::vector<short> reasons;
        unsigned finalId;
    } cases[] = {
        {2002, 1, {EVT_POPBOX_OPENING, EVT_POPBOX_CHANGED, EVT_POPBOX_CLOSED}, 2002},
        {0, 1, {EVT_POPBOX_OPENING, EVT_POPBOX_CLOSED}, 2001},
        {2002, 0, {EVT_POPBOX_OPENING, EVT_POPBOX_CLOSED}, 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        dialog = std::make_unique<TestDialog>(0);
        ScriptedPicker picker;
        Item one(2001), two(2002);
        picker.AddItem(&one);
        picker.AddItem(&two);
        // Selected before the box is built, because the box takes its first command id from the
        // picker.
        picker.SetSelCmdId(2001);
        auto* box = add(new qozPopBoxControl(dialog.get(), 101, picker, kBox, 0, 0));
        EXPECT_EQ(box->GetCmdId(), 2001u);
        picker.pick = c.pick;
        picker.ended = c.ended;
        // Stands for a press on the box. The box keeps this event and sends its own reasons
        // instead, and these are what the dialog's trace holds.
        qozEventPushBtn hit(EVT_PUSHBTN_HIT);
        dialog->SysDispatchEvent(dialog.get(), 101, hit);
        std::vector<short> reasons;
        for (const Seen& s : dialog->trace)
            reasons.push_back(s.reason);
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_EQ(box->GetCmdId(), c.finalId);
        EXPECT_EQ(picker.runs, 1);

        qozEventPushBtn draw(EVT_PUSHBTN_DRAW);
        // The button's state bits and the item's are different sets: 0x2 | 0x8 goes in, and the
        // item is asked to paint 0x4 | 0x2.
        draw.state = 0x2 | 0x8;
        dialog->SysDispatchEvent(dialog.get(), 101, draw);
        Item& face = c.finalId == 2001 ? one : two;
        ASSERT_EQ(face.painted.size(), 1u);
        EXPECT_EQ(face.painted[0], 0x4u | 0x2u) << "pressed paints selected, a redraw active";
        EXPECT_EQ(dialog->trace.size(), c.reasons.size()) << "draw requests stay with the pop box";
    }
}

TEST_F(StandardControlsTest, PictureButtonRefusesIdsBelowOneAndItsOwnIdAndPaintsItself)
{
    auto* button = add(new qozBitmapBtnControl(dialog.get(), 101, 7, 0, kBox));
    EXPECT_TRUE(button->GetFlags(QOZ_PUSHBTN_SELFDRAWN));
    // 7 is the picture the button was built with, so setting it again is refused just like 0 and
    // -3, and the answer true means that the picture really changed.
    for (long id : {0L, -3L, 7L})
        EXPECT_FALSE(button->SetPicId(id)) << id;
    EXPECT_TRUE(button->SetPicId(8));
    EXPECT_EQ(button->GetPicId(), 8);
    qozEventPushBtn draw(EVT_PUSHBTN_DRAW);
    draw.rect = kBox;
    dialog->SysDispatchEvent(dialog.get(), 101, draw);
    // The button did the painting itself, so the request must not travel on to the dialog.
    EXPECT_EQ(seen(EVT_PUSHBTN_DRAW), 0);
}

// A page's refresh sets every field again: a field given the text it shows,
// with the same part of it selected, draws nothing; another text, or the
// same text over a selection it then ends, draws the dialog again.
TEST_F(StandardControlsTest, AnEditFieldGivenTheTextItShowsIsNotDrawnAgain)
{
    auto* field = add(new qozEditControl(dialog.get(), 150, 0, "", qozRect{20, 20, 200, 41}));
    ASSERT_EQ(dialog->Manage(), 1);
    ControlClass* record = SYS_ControlRecord(field->GetSysObj());
    ASSERT_NE(record, nullptr);
    const host::RGB16 red{0xFFFF, 0, 0};
    // The steps build on one another, as each finds the text left by the one before. "12.50" after
    // "12.5" draws although the number is equal, since it is the text that counts.
    const struct {
        const char* text;
        bool selectFirst;
        bool drawn;
    } steps[] = {{"12.5", false, true}, {"12.5", false, false}, {"12.50", false, true}, {"12.50", true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.selectFirst) record->dialog->controls->selectAll(*record->control);
        // A red mark well outside the field, which starts at (20, 20). If the whole dialog is
        // drawn again the mark is painted over; if it is still red, nothing was drawn there.
        setPixel(*dialog, 2, 2, red);
        ASSERT_EQ(SYS_SetText(field->GetSysObj(), step.text), 1);
        EXPECT_EQ(pixel(*dialog, 2, 2) != 0xFF0000u, step.drawn);
    }
}

TEST_F(StandardControlsTest, PushButtonKeepsOnlyTheFlagsThatAreNotTheFacesAndControlsWithoutDialogHaveNoItem)
{
    auto* push = add(new qozPushBtnControl(dialog.get(), 101, 0x7, "OK", kBox));
    // Of the bits 0x7 given, 0x2 and 0x4 are dropped and 0x1 stays.
    EXPECT_EQ(push->GetFlags(), 0x1u);
    // The cast gives the null its type, so that the constructor taking a dialog is chosen.
    qozTextControl loose(static_cast<qozDialog*>(nullptr), 5, 0, "text", kBox);
    EXPECT_EQ(loose.GetSysObj(), 0u);
    qozCheckBtnControl check(static_cast<qozDialog*>(nullptr), 6, 0, "c", kBox);
    EXPECT_FALSE(check.IsChecked());
    // Without an item there is nothing to check, and the call answers false instead of failing.
    EXPECT_FALSE(check.SetChecked(1));
}

} // namespace

namespace {

class CountingText : public qozTextControl {
public:
    using qozTextControl::qozTextControl;
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override
    {
        // Adds 1 for a paint notice and 0 for any other event. The event then goes on to the base
        // class, whose own handling shows the text again.
        paints += event.group == EVTGRP_MOUSEKEY && event.reason == EVT_PAINT;
        qozTextControl::_HandleEvent(dialog, event);
    }
    int paints = 0;
};

TEST_F(StandardControlsTest, ControlAskingForDrawNoticesIsToldOncePerRedrawThoughItShowsItselfAgain)
{
    auto* text = add(new CountingText(dialog.get(), 101, QOZ_CTRL_WANTS_PAINT, "Notice", kBox));
    SYS_InvalidateRect(dialog->GetSysObj(), 1);
    // Showing the text while handling the notice must not raise a second notice: one redraw counts
    // one, and the next brings it to two.
    EXPECT_EQ(text->paints, 1);
    SYS_InvalidateRect(dialog->GetSysObj(), 1);
    EXPECT_EQ(text->paints, 2);
}

} // namespace
