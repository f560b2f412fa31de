#include "commands/progress.h"

#include <string>

#include "base/prefs.h"
#include "prompt_fixture.h"
#include "ui/progress_dialog.h"

namespace {

using prompt_testing::PromptTest;

class ProgressTest : public PromptTest {
protected:
    void SetUp() override
    {
        PromptTest::SetUp();
        PROMPT_Message(kPromptInstruction, 0, "Saving");
    }
    // The bar's painted width along its middle row (x0 is its left edge).
    int barWidth()
    {
        const short x0 = static_cast<short>(Prompt->messageX + 6 * 6);
        const short y = static_cast<short>(Prompt->barBottom / 2);
        int w = 0;
        for (int x = x0 + 1; x < Prompt->barRight - 6; ++x)
            w += promptPort().pixel(x, y) == 0x000000u ? 1 : 0;
        return w;
    }
};

TEST_F(ProgressTest, PromptBarRepaintsOnEveryStepAndFillsAtTheEnd)
{
    const int span = (Prompt->barRight - 5) - (Prompt->messageX + 6 * 6);
    int lastPainted = -1;
    for (long current = 0; current <= 100; ++current) {
        PROMPT_ShowStatus(kStatusPromptBar, nullptr, 100, 10, current);
        const int w = barWidth();
        if (current % 10 == 0 && current < 100)
            lastPainted = static_cast<int>(span * current / 100) - 1;
        if (current == 100) {
            EXPECT_GE(w, span - 2) << "the last report fills the bar";
        } else {
            EXPECT_NEAR(w, std::max(lastPainted, 0), 1) << "at " << current << " only every 10th value repaints";
        }
    }
    // The end of progress draws the prompt line again: no bar, the
    // instruction back.
    PROMPT_ClearStatus(kStatusPromptBar);
    EXPECT_EQ(barWidth(), 0);
    EXPECT_STREQ(Prompt->message, "Saving");
}

// What an operation left when it ended goes when the next begins: its
// passing text, its bar and its progress dialog, the instruction shown again.
TEST_F(ProgressTest, EndOfOperationTakesAwayThePassingTextTheBarAndTheDialog)
{
    PROMPT_Message(kPromptInformation, 0, "The STL file is written.");
    PROMPT_ShowStatus(kStatusPromptBar, nullptr, 100, 10, 50);
    PROMPT_ShowStatus(kStatusDialog, "Writing", 10, 1, 5);
    ASSERT_NE(PROMPT_ProgressDialog(), nullptr);
    ASSERT_TRUE(PROMPT_ProgressDialog()->IsManaged());
    ASSERT_STREQ(Prompt->shownText, "The STL file is written.");
    ASSERT_GT(barWidth(), 0);
    PROMPT_EndOperation();
    EXPECT_STREQ(Prompt->shownText, "Saving") << "the instruction again";
    EXPECT_STREQ(Prompt->message, "Saving");
    EXPECT_EQ(barWidth(), 0) << "no bar";
    EXPECT_FALSE(PROMPT_ProgressDialog()->IsManaged()) << "no progress dialog";
    // With nothing left over nothing is drawn again.
    PROMPT_EndOperation();
    EXPECT_STREQ(Prompt->shownText, "Saving");
}

TEST_F(ProgressTest, PromptProgressDialogUpdatesOnEveryCallAboveFour)
{
    PROMPT_ShowStatus(kStatusDialog, "Regenerating", 4, 1, 2);
    EXPECT_EQ(PROMPT_ProgressDialog(), nullptr) << "totals of 4 or less show nothing";
    PROMPT_ShowStatus(kStatusDialog, "Regenerating", 5, 10, 3);
    ASSERT_NE(PROMPT_ProgressDialog(), nullptr) << "the step is ignored for the dialog";
    EXPECT_DOUBLE_EQ(PROMPT_ProgressDialog()->GetProgressVal1(), 3.0 / 5.0);
    EXPECT_EQ(PROMPT_ProgressDialog()->IsManaged(), 1);
    PROMPT_ClearStatus(kStatusDialog);
    ASSERT_NE(PROMPT_ProgressDialog(), nullptr) << "kept for the next report";
    EXPECT_EQ(PROMPT_ProgressDialog()->IsManaged(), 0);

    // Reports through the entity model's slot.
    ENT_Hooks().showStatus("Regenerating", 10, 4);
    EXPECT_DOUBLE_EQ(PROMPT_ProgressDialog()->GetProgressVal1(), 0.4);
    ENT_Hooks().showStatus(nullptr, 0, 0);
    EXPECT_EQ(PROMPT_ProgressDialog()->IsManaged(), 0);
}

TEST_F(ProgressTest, PromptProgressDialogShowsTheFirstLabelOfEachOperation)
{
    const auto shown = [] {
        char text[64] = "?";
        PROMPT_ProgressDialog()->GetControlText(101, text, sizeof text);
        return std::string(text);
    };
    // Each operation reports once, its label with the end of its bar, as
    // a STEP read does before the translator reports its own progress.
    struct Report {
        const char* label;
        long current;
        const char* expected;
    } operations[] = {
        {"Reading the file...", 5, "Reading the file..."},
        {"Reading the file...", 3, "Reading the file..."}, // the same text, opened again
        {"Writing the file...", 5, "Writing the file..."},
        {nullptr, 2, ""},                                  // no label: none of the last operation's
    };
    for (const Report& r : operations) {
        SCOPED_TRACE(r.expected);
        PROMPT_ShowStatus(kStatusDialog, r.label, 5, 5, r.current);
        ASSERT_NE(PROMPT_ProgressDialog(), nullptr);
        EXPECT_EQ(shown(), r.expected);
        EXPECT_DOUBLE_EQ(PROMPT_ProgressDialog()->GetProgressVal1(), r.current / 5.0);
        EXPECT_TRUE(PROMPT_ProgressDialog()->IsVisible());
        PROMPT_ClearStatus(kStatusDialog);
    }
}

TEST_F(ProgressTest, PromptProgressSwitchedOffShowsNothing)
{
    struct Case {
        short enabled;
        uint8_t statusDisplay;
        uint8_t printing;
        const char* what;
    };
    const Case cases[] = {
        {0, 1, 0, "the progress display switched off"},
        {1, 0, 0, "statusDisplayEnabled clear"},
        {1, 1, 1, "printing"},
    };
    for (const Case& c : cases) {
        PROMPT_EnableStatus(c.enabled);
        globals->statusDisplayEnabled = c.statusDisplay;
        globals->printing = c.printing;
        PROMPT_ShowStatus(kStatusPromptBar, nullptr, 100, 1, 50);
        PROMPT_ShowStatus(kStatusDialog, "Saving", 100, 1, 50);
        globals->printing = 0;
        EXPECT_EQ(barWidth(), 0) << c.what;
        EXPECT_EQ(PROMPT_ProgressDialog(), nullptr) << c.what;
    }
    PROMPT_EnableStatus(1);
    globals->statusDisplayEnabled = 1;
}

TEST_F(ProgressTest, PromptBusyCursorStepsAtMostOnceEveryThreeTicks)
{
    // The cursor slot last set is the frame shown.
    platform::resetCursorMemory();
    clock.advanceTicks(10);
    PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
    const int first = platform::cursorMemory();
    ASSERT_GE(first, 15);
    ASSERT_LE(first, 18);
    clock.advanceTicks(2);
    PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
    EXPECT_EQ(platform::cursorMemory(), first) << "within 2 ticks the cursor stays";
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        clock.advanceTicks(3);
        PLATFORM_Hooks().showBusyStatus();
        frames.push_back(platform::cursorMemory());
    }
    // The four busy frames in turn, 18 followed by 15.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], 15 + (first - 15 + 1 + static_cast<int>(i)) % 4);
    // Switched off, the busy cursor stays too.
    PROMPT_EnableStatus(0);
    clock.advanceTicks(5);
    PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
    EXPECT_EQ(platform::cursorMemory(), frames.back());
}

class ReadoutTest : public PromptTest {
protected:
    bool boxWritten(int box)
    {
        const PromptRect& r = Prompt->locationRect[box];
        return darkPixels(statusPort(), r.left + 1, r.top + 1, r.right, r.bottom - 2) > 0;
    }
    // Paints a box black inside so that a repaint shows.
    void blacken(int box)
    {
        WINDOW_SetCurrentWindow(StatusWindowId, 0);
        const PromptRect& r = Prompt->locationRect[box];
        G2D_setRGBcolor(RGB8{0, 0, 0});
        G2D_rect(2, static_cast<short>(r.left + 1), static_cast<short>(r.top + 1), r.right,
                 static_cast<short>(r.bottom - 2), 0);
    }
    int blackIn(int box)
    {
        const PromptRect& r = Prompt->locationRect[box];
        return blackPixels(statusPort(), r.left + 1, r.top + 1, r.right, r.bottom - 2);
    }
};

TEST_F(ReadoutTest, PromptReadoutBoxesFollowTheDecimalPlaces)
{
    PROMPT_DrawLocationInfo();
    struct Box {
        short left, right;
    };
    const Box expected[] = {{327, 426}, {451, 550}, {575, 674}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Prompt->locationRect[i].left, expected[i].left) << "box " << i;
        EXPECT_EQ(Prompt->locationRect[i].right, expected[i].right) << "box " << i;
        EXPECT_EQ(Prompt->locationRect[i].top, 27);
        EXPECT_EQ(Prompt->locationRect[i].bottom, 42);
    }
    EXPECT_GT(darkPixels(statusPort(), 305, 28, 320, 40), 0) << "the X= label";

    prefs = new UserPrefs;
    prefs->unitGroup->DisplayDecimalDigits = 1;
    PROMPT_DrawLocationInfo();
    EXPECT_EQ(Prompt->locationRect[0].right, 327 + 77);
    delete prefs;
    prefs = nullptr;
}

TEST_F(ReadoutTest, PromptReadoutShowsAPositionOnlyWhenItMoved)
{
    PROMPT_UpdateLocation(kLocationLabels, 0, 0);
    for (int box = 0; box < 3; ++box)
        EXPECT_FALSE(boxWritten(box)) << "labels only: the values stay empty";

    PROMPT_UpdateLocation(kLocationCursor, 120, 90);
    for (int box = 0; box < 3; ++box)
        EXPECT_TRUE(boxWritten(box)) << "box " << box;
    blacken(0);
    const int full = blackIn(0);
    PROMPT_UpdateLocation(kLocationCursor, 120, 90);
    EXPECT_EQ(blackIn(0), full) << "the same position draws nothing";
    PROMPT_UpdateLocation(kLocationCursor, 121, 90);
    EXPECT_LT(blackIn(0), full) << "a moved position is drawn again";
}

TEST_F(ReadoutTest, PromptReadoutShowsACursorAtTheWindowsCorner)
{
    PROMPT_UpdateLocation(kLocationLabels, 0, 0);
    PROMPT_UpdateLocation(kLocationCursor, 5, 5);
    blacken(0);
    const int full = blackIn(0);
    // (0, 0) is a real position for the cursor and the snap point; only the
    // labels request of kind 2 means "no position".
    PROMPT_UpdateLocation(kLocationCursor, 0, 0);
    EXPECT_LT(blackIn(0), full);
    EXPECT_TRUE(boxWritten(0));
}

TEST_F(ReadoutTest, PromptReadoutShowsTheSnapPointOrTheWorkPlanePoint)
{
    // Text of a value as the read-out writes it, in a box of its own.
    auto shown = [this](short kind, short x, short y) {
        PROMPT_UpdateLocation(kind, x, y);
        return pixels(statusPort(), Prompt->locationRect[0].left, 27, Prompt->locationRect[2].right, 40);
    };
    PROMPT_UpdateLocation(kLocationLabels, 0, 0);
    const Pt3D p = planePointAt(200, 150);
    const auto atCursor = shown(kLocationCursor, 200, 150);
    // The snap kind writes the snap engine's point, whatever the window
    // position says.
    SmartCursor->curSnap.point = p;
    EXPECT_EQ(shown(kLocationSnap, 10, 10), atCursor);
    SmartCursor->curSnap.point = Pt3D(p.x + 1, p.y, p.z);
    EXPECT_NE(shown(kLocationSnap, 11, 10), atCursor);
}

} // namespace
