#include "ui/progress_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/controls.h"
#include "ui/controls_fixture.h"

using namespace kestro_test;

namespace {

constexpr uint32_t kBlue = 0x0000FF;
constexpr host::RGB16 kRed{0xFFFF, 0, 0};
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr int kBarLeft = 16;
constexpr int kBarRow = 39; // halfway down bar 1

class ProgressDialogTest : public ControlsTest {
protected:
    uint32_t barPixel(const qozProgressDlgC& p, int column) const { return pixel(p, kBarLeft + column, kBarRow); }
    // The number of blue columns from the bar's left edge.
    int filledColumns(const qozProgressDlgC& p) const
    {
        int n = 0;
        while (n < 248 && barPixel(p, n) == kBlue)
            ++n;
        return n;
    }
    int height(const qozDialog& d) const
    {
        qozRect r;
        d.GetBounds(r, 0);
        return r.bottom - r.top;
    }
};

TEST_F(ProgressDialogTest, BarIsFilledOverTheShareOfItsWidthAndPaintedOnlyWhenThatWidthChanges)
{
    qozProgressDlgC progress(0);
    ASSERT_EQ(progress.Manage(), 1);
    struct Step {
        double fraction;
        int filled;
        double stored;
        bool paints;
    } steps[] = {
        {0.5, 124, 0.5, true},   // 248 pixels wide
        {0.501, 124, 0.5, false}, // 124.248 pixels: nothing new to paint, the old value kept
        {0.6, 148, 0.6, true},
        {-1.0, 0, 0.0, true},     // clamped to 0
        {2.0, 248, 1.0, true},    // clamped to 1
        {0.25, 62, 0.25, true},   // shrinking leaves no more than the value
        {0.3, 74, 0.3, true},     // and growing again leaves no gap
    };
    int before = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fraction);
        // A marker on the first column that a change would paint.
        int marker = std::min({before, s.filled, 247});
        setPixel(progress, kBarLeft + marker, kBarRow + 5, kRed);
        progress.SetProgressVal1(s.fraction);
        EXPECT_EQ(progress.GetProgressVal1(), s.stored);
        EXPECT_EQ(pixel(progress, kBarLeft + marker, kBarRow + 5) != kRedPixel, s.paints);
        before = s.filled;
        // Column-exact fill, whatever was painted before.
        progress.PaintBar(1);
        EXPECT_EQ(filledColumns(progress), s.filled);
        EXPECT_NE(barPixel(progress, s.filled), kBlue);
    }
}

TEST_F(ProgressDialogTest, LabelIsRedrawnOnceForTheSameTextUnlessForcedOrTheDialogOpensAgain)
{
    qozProgressDlgC progress(QOZ_PROGRESS_SECOND_LABEL);
    ASSERT_EQ(progress.Manage(), 1);
    struct Step {
        const char* text;
        short force;
        bool redraw;
    } steps[] = {
        {"Reading", 0, true}, {"Reading", 0, false}, {"Reading", 1, true}, {nullptr, 0, true}, {"", 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text ? s.text : "null");
        // A redrawn label redraws the dialog over the marker.
        setPixel(progress, 2, 2, kRed);
        progress.SetLabel1(s.text, s.force);
        EXPECT_EQ(pixel(progress, 2, 2) != kRedPixel, s.redraw);
    }
    char text[32];
    progress.GetControlText(101, text, sizeof text);
    EXPECT_STREQ(text, "");

    progress.SetLabel2("Step 2");
    progress.Unmanage();
    ASSERT_EQ(progress.Manage(), 1);
    setPixel(progress, 2, 2, kRed);
    progress.SetLabel2("Step 2");
    EXPECT_NE(pixel(progress, 2, 2), kRedPixel) << "opening again forgets the shown texts";
}

TEST_F(ProgressDialogTest, NoLabelShowsAPlaceholderOrTheTextOfAnEarlierOperation)
{
    // A report whose first text is empty, before and after the dialog is
    // opened again for another operation.
    qozProgressDlgC progress(QOZ_PROGRESS_SECOND_LABEL);
    const auto labels = [&] {
        char first[32] = "?", second[32] = "?";
        progress.GetControlText(101, first, sizeof first);
        progress.GetControlText(103, second, sizeof second);
        return std::string(first) + "|" + second;
    };
    EXPECT_EQ(labels(), "|") << "before it opens";
    ASSERT_EQ(progress.Manage(), 1);
    progress.SetLabel1("");
    progress.SetLabel2(nullptr);
    EXPECT_EQ(labels(), "|");
    progress.SetLabel1("Saving the links...");
    progress.SetLabel2("Step 2");
    EXPECT_EQ(labels(), "Saving the links...|Step 2");
    progress.Unmanage();
    ASSERT_EQ(progress.Manage(), 1);
    EXPECT_EQ(labels(), "|") << "opened again";
    progress.SetLabel1("");
    EXPECT_EQ(labels(), "|");
}

TEST_F(ProgressDialogTest, StyleDecidesTheControlsAndTheHeight)
{
    struct Case {
        unsigned style;
        int height;
        bool label2, bar2, cancel;
    } cases[] = {
        {0, 63, false, false, false},
        {QOZ_PROGRESS_CANCEL, 97, false, false, true},
        {QOZ_PROGRESS_SECOND_LABEL, 118, true, false, false},
        {QOZ_PROGRESS_SECOND_BAR | QOZ_PROGRESS_CANCEL, 152, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        qozProgressDlgC progress(c.style);
        EXPECT_EQ(height(progress), c.height);
        EXPECT_EQ(progress.FindControl(103) != nullptr, c.label2);
        EXPECT_EQ(progress.FindControl(104) != nullptr, c.bar2);
        EXPECT_EQ(progress.FindControl(SYS_OID_CANCEL) != nullptr, c.cancel);
        EXPECT_GT(progress.GetLabel1Width(), 0);
        // The right edge becomes the left edge plus the width.
        progress.SetLabel2Width(100);
        EXPECT_EQ(progress.GetLabel2Width(), c.label2 ? 101 : 0);
        progress.SetProgressVal2(0.5);
        EXPECT_EQ(progress.GetProgressVal2(), c.bar2 ? 0.5 : 0.0);
    }
    qozProgressDlgC progress(QOZ_PROGRESS_SECOND_LABEL);
    short width = progress.GetLabel2Width();
    progress.SetLabel2Width(0);
    EXPECT_FALSE(progress.FindControl(103)->IsVisible());
    EXPECT_EQ(progress.GetLabel2Width(), width) << "a hidden label keeps its size";
}

TEST_F(ProgressDialogTest, CancelSetsALatchThatStaysSetAndTheDialogStaysUp)
{
    qozProgressDlgC progress(QOZ_PROGRESS_CANCEL);
    ASSERT_EQ(progress.Manage(), 1);
    EXPECT_FALSE(progress.CancelBtnHit());
    for (int push = 0; push < 2; ++push) {
        qozPoint p{230, 75};
        SYS_MapPoint(p, progress.GetSysObj(), 0);
        pump(event(host::kMouseDown, p.x, p.y, 0, 0));
        pump(event(host::kMouseUp, p.x, p.y));
        EXPECT_TRUE(progress.CancelBtnHit());
        EXPECT_TRUE(progress.IsVisible());
        EXPECT_TRUE(progress.IsManaged());
    }
    progress.SetProgressVal1(0.7);
    progress.SetLabel1("later");
    EXPECT_TRUE(progress.CancelBtnHit());
}

TEST_F(ProgressDialogTest, ClosedDialogIsNotDrawnUntilItOpensAgain)
{
    qozProgressDlgC progress(0);
    ASSERT_EQ(progress.Manage(), 1);
    progress.SetLabel1("Writing");
    progress.SetProgressVal1(0.5);
    const auto mark = [&] {
        setPixel(progress, 2, 2, kRed);
        setPixel(progress, kBarLeft + 10, kBarRow, kRed);
    };
    const auto drawn = [&] { return pixel(progress, 2, 2) != kRedPixel; };

    // The closing notice on a dialog still on the screen draws it.
    mark();
    qozEventDlg closing(EVT_DLG_CLOSED);
    progress.DispatchEvent(SYS_OID_DIALOG, closing);
    EXPECT_TRUE(drawn());
    EXPECT_EQ(barPixel(progress, 10), kBlue);

    mark();
    progress.Unmanage();
    EXPECT_FALSE(progress.IsVisible());
    EXPECT_FALSE(drawn()) << "hidden when closed, so nothing is drawn";
    EXPECT_EQ(barPixel(progress, 10), kRedPixel);

    ASSERT_EQ(progress.Manage(), 1);
    EXPECT_TRUE(drawn()) << "drawn whole when it opens again";
    EXPECT_EQ(barPixel(progress, 10), kBlue) << "the bar as its value says";
}

TEST_F(ProgressDialogTest, BarComesBackWhenThePlatformRedrawsTheDialog)
{
    qozProgressDlgC progress(0);
    ASSERT_EQ(progress.Manage(), 1);
    progress.SetProgressVal1(0.5);
    SYS_InvalidateRect(progress.GetSysObj(), 1);
    EXPECT_EQ(filledColumns(progress), 124);
}

} // namespace
