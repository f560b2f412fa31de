/*
 * Drives the prompt line from outside and checks what it stores, what it paints and what it
 * signals. Most tests fill the option bar with Open, Add and Close, paint it with Draw, then send
 * it a click, a key or a mouse position and read back the slot values and single pixels. Inline
 * typing is scripted: a test puts text in gTyped and a result in gEntryResult, and gEntries
 * records where and how the entry began. The global NewOption carries the outcome to the running
 * tool, 2 for a changed option and 1 for a newly chosen tool. It keeps its value between calls, so
 * tests set it back to 0 before a step whose signal they check.
 */
#include "commands/prompt.h"

#include <cstring>
#include <string>

#include "host/menus.h"
#include "prompt_fixture.h"
#include "ui/dialog.h"

namespace {

using prompt_testing::gEntries;
using prompt_testing::gEntryResult;
using prompt_testing::gTips;
using prompt_testing::gTyped;
using prompt_testing::PromptTest;

// Fields run left, right, top, bottom, so an expected slot reads as its horizontal span and then
// its vertical one. The host::Rect literals in these tests run left, top, right, bottom instead.
struct Rect {
    short left, right, top, bottom;
    bool operator==(const Rect&) const = default;
};
// Copies field by field by name, so the result does not depend on the order in which PromptRect
// declares its members.
Rect rectOf(unsigned char slot)
{
    const PromptRect& r = Prompt->slotRect[slot];
    return {r.left, r.right, r.top, r.bottom};
}

// Local coordinates of a point inside a slot.
short midX(unsigned char slot) { return static_cast<short>((Prompt->slotRect[slot].left + Prompt->slotRect[slot].right) / 2); }
// Slots run from row 2 to row 40 or 41, and integer division gives row 21 for both.
short midY(unsigned char slot) { return static_cast<short>((Prompt->slotRect[slot].top + Prompt->slotRect[slot].bottom) / 2); }

// Lives at namespace scope because the onChange handlers capture nothing. A test that counts
// changes sets it to 0 first, since it outlasts the test.
int gChanges = 0;

TEST_F(PromptTest, PromptWindowSpansTheScreenUnderTheMenuBar)
{
    // Rows 20 to 61 make a content 41 pixels high, which is the barBottom of 41 expected below in
    // the window's own coordinates.
    EXPECT_EQ(contentOf(PromptWindowId), (host::Rect{0, 20, kScreenWidth, 61}));
    qozWindowClass* rec = nullptr;
    ASSERT_EQ(WINDOW_IdToClass(PromptWindowId, &rec), 1);
    EXPECT_EQ(rec->Kind, kPromptKind);
    EXPECT_EQ(promptBackGround, (RGB8{192, 192, 192}));
    EXPECT_EQ(Prompt->barLeft, 0);
    EXPECT_EQ(Prompt->barRight, kScreenWidth);
    EXPECT_EQ(Prompt->barTop, 0);
    EXPECT_EQ(Prompt->barBottom, 41);
    EXPECT_EQ(Prompt->textBaseline, 22);
    // The empty bar: light grey inside its etched border.
    EXPECT_EQ(promptPort().pixel(600, 10), 0xC0C0C0u);
    // The etched border is a dark row with a white row beneath it; column 600 is clear of slots
    // and text because the bar is empty.
    EXPECT_EQ(promptPort().pixel(600, 0), 0x808080u);
    EXPECT_EQ(promptPort().pixel(600, 1), 0xFFFFFFu);
}

TEST_F(PromptTest, PromptMessagesOfEachKind)
{
    PROMPT_Message(kPromptInstruction, 0, "Pick the first point");
    EXPECT_STREQ(Prompt->message, "Pick the first point");
    // The picture of the written instruction serves as the reference that each restore below must
    // reproduce pixel for pixel.
    const auto instruction = instructionArea();
    // Guards the comparisons that follow: if nothing were written, the restored area would match a
    // blank reference and prove nothing.
    EXPECT_GT(darkPixels(promptPort(), 5, 2, 700, 26), 20) << "the instruction is written";

    struct Case {
        short kind;
        const char* text;
    };
    // Both kinds paint over the instruction without touching Prompt->message, and that stored text
    // is what the restore draws again. The text passed along with the restore is not used.
    for (const Case c : {Case{kPromptSelectText, "3 objects selected"}, Case{kPromptInformation, "Snapped to an end"}}) {
        PROMPT_Message(c.kind, 1, c.text);
        EXPECT_STREQ(Prompt->message, "Pick the first point") << "kind " << c.kind << " is passing text";
        EXPECT_NE(instructionArea(), instruction) << "kind " << c.kind << " shows its text";
        PROMPT_Message(kPromptRestore, 0, "ignored");
        EXPECT_EQ(instructionArea(), instruction) << "kind 5 after kind " << c.kind << " restores the instruction";
    }
    // Another kind-1 message replaces the stored one; null writes nothing.
    PROMPT_Message(kPromptInstruction, 2, nullptr);
    // A null text is stored as an empty string and also wipes the old instruction from the screen,
    // so no dark pixel may be left.
    EXPECT_STREQ(Prompt->message, "");
    EXPECT_EQ(darkPixels(promptPort(), 5, 2, 700, 26), 0);
}

TEST_F(PromptTest, PromptMessagesGoThroughTheOneEntitySlot)
{
    // Code that knows only the dialog layer's entry point reaches the same stored message, and the
    // entity model reads it back through promptInstruction.
    DLGC_PromptMessage(kPromptInstruction, 0, "Through the slot");
    EXPECT_STREQ(Prompt->message, "Through the slot");
    ASSERT_NE(ENT_Hooks().promptInstruction, nullptr);
    EXPECT_EQ(ENT_Hooks().promptInstruction(), "Through the slot");
}

TEST_F(PromptTest, PromptMessageDoesNothingWhilePrintingOrWithoutADrawingWindow)
{
    PROMPT_Message(kPromptInstruction, 0, "Kept");
    const auto before = instructionArea();
    // The flag is raised around the one call only. Both the stored text and the pixels have to
    // stay as they were, as a later restore draws from the stored text.
    globals->printing = 1;
    PROMPT_Message(kPromptInstruction, 0, "While printing");
    globals->printing = 0;
    EXPECT_STREQ(Prompt->message, "Kept");
    const short window = globals->curWindowId;
    // The current window's id is saved and put back before anything is checked, so that the checks
    // and the fixture's teardown run with a valid window.
    globals->curWindowId = -1;
    PROMPT_Message(kPromptInstruction, 0, "Without a window");
    globals->curWindowId = window;
    EXPECT_STREQ(Prompt->message, "Kept");
    EXPECT_EQ(instructionArea(), before);
    // Other kinds have no effect at all.
    PROMPT_Message(3, 0, "kind 3");
    EXPECT_EQ(instructionArea(), before);
}

TEST_F(PromptTest, PromptWithoutItsWindowDrawsNothingIntoTheDrawing)
{
    // The drawing window is made current on purpose: bar output that went ahead without a prompt
    // window would land in it. The compared area, 700 by 45 pixels from the corner, is taller than
    // the 41 rows of the bar.
    host::Port& port = windowptr[drawing->WindowId]->port();
    const auto before = pixels(port, 0, 0, 700, 45);
    const short window = PromptWindowId;
    PromptWindowId = -1;
    WINDOW_SetCurrentWindow(drawing->WindowId, 0);
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 1, 0, "Copy", "");
    Prompt->Draw();
    PROMPT_Message(kPromptInstruction, 0, "Pick a point");
    PROMPT_ShowStatus(kStatusPromptBar, nullptr, 100, 1, 50);
    Prompt->Remove();
    // The id goes back before the fixture's teardown cleans up the prompt line.
    PromptWindowId = window;
    EXPECT_EQ(pixels(port, 0, 0, 700, 45), before);
}

TEST_F(PromptTest, PromptLongMessagesAndLabelsAreCutToTheirFields)
{
    // The stored length must be exactly the limit, so the terminator needs room beyond
    // kPromptMessageLength characters.
    const std::string longText(400, 'm');
    PROMPT_Message(kPromptInstruction, 0, longText.c_str());
    EXPECT_EQ(std::strlen(Prompt->message), kPromptMessageLength);

    // Strings-file entries longer than a slot keeps are cut, and the slot's
    // neighbours in memory stay as they were.
    Prompt->Open();
    const std::string longLabel(40, 'L');
    const std::string longHelp(300, 'h');
    // Slot 0 gets the oversized strings and slot 1 is filled after it. Set then writes slot 0's
    // text once more, and slot 1's label is read again to show that the write stayed within its
    // own slot.
    Prompt->Add(kPromptTextDisplay, 0, 0, 0, 0, longLabel.c_str(), longHelp.c_str());
    Prompt->Add(kPromptCheckBox, 1, 1, 0, 0, "Next", "Its help");
    EXPECT_EQ(std::string(Prompt->label[0]), std::string(kPromptLabelLength, 'L'));
    EXPECT_STREQ(Prompt->label[1], "Next");
    EXPECT_STREQ(Prompt->text[0], "");
    EXPECT_EQ(std::strlen(Prompt->helpText[0].data()), kPromptHelpLength);
    EXPECT_STREQ(Prompt->helpText[1].data(), "Its help");
    char tooLong[64];
    // Makes a string of 63 characters with its terminator in the last byte.
    std::memset(tooLong, 't', sizeof tooLong - 1);
    tooLong[sizeof tooLong - 1] = '\0';
    Prompt->Set(0, 0, tooLong);
    EXPECT_EQ(std::strlen(Prompt->text[0]), kPromptLabelLength);
    EXPECT_STREQ(Prompt->label[1], "Next");
}

TEST_F(PromptTest, PromptOptionSlotsLayOutInSlotOrder)
{
    Prompt->Open();
    EXPECT_EQ(Prompt->messageX, 5) << "an instruction after Open starts at 5 + 2";
    for (unsigned char slot = 0; slot < 3; ++slot)
        Prompt->Add(kPromptPictureButton, slot, 1, 5036 + slot, 0, "", "");
    // Picture buttons are 35 pixels wide but start 30 apart, so neighbours share 5 pixels: slot 0
    // ends at 40 and slot 1 begins at 35. The slot after the last button starts at that button's
    // right edge, 100, with no overlap.
    EXPECT_EQ(rectOf(0), (Rect{5, 40, 2, 41}));
    EXPECT_EQ(rectOf(1), (Rect{35, 70, 2, 41}));
    EXPECT_EQ(rectOf(2), (Rect{65, 100, 2, 41}));
    Prompt->Add(kPromptDropDown, 3, 1, 2, 22, "", "Polygon");
    Prompt->Add(kPromptCheckBox, 4, 1, 1, 0, "Copy", "");
    Prompt->Add(kPromptNumberField, 5, 1, 3, 0, "Sides", "");
    Prompt->Add(kPromptTextField, 6, 1, 0, 0, "Name", "");
    Prompt->Add(kPromptTextDisplay, 7, 0, 0, 0, "At", "");
    EXPECT_EQ(rectOf(3), (Rect{100, 211, 2, 40}));
    // The argument before the label is the menu for a drop-down; for a check box the same argument
    // is its group.
    EXPECT_EQ(Prompt->menuId[3], 22);
    // A check box leaves its label, after the box, 7 pixels a character.
    EXPECT_EQ(rectOf(4), (Rect{211, 211 + 7 * 4 + 27, 2, 40}));
    // Each slot begins where the one before it ends: 211 + 55 = 266, 266 + 86 = 352, 352 + 84 =
    // 436, 436 + 72 = 508. Number fields allow 7 pixels a label character, text fields and
    // displays 6. A change to one width moves the later slots and the instruction.
    EXPECT_EQ(rectOf(5), (Rect{266, 266 + 7 * 5 + 51, 2, 40}));
    EXPECT_EQ(rectOf(6), (Rect{352, 352 + 6 * 4 + 60, 2, 40}));
    EXPECT_EQ(rectOf(7), (Rect{436, 436 + 6 * 2 + 60, 2, 40}));
    EXPECT_EQ(Prompt->slotCount, 8);
    Prompt->Close();
    Prompt->Draw();
    // The instruction begins 7 pixels after the last slot, at 515, which leaves room for the two
    // groove columns at 509 and 510.
    EXPECT_EQ(Prompt->messageX, 508 + 7);
    // The groove between slots and instruction.
    EXPECT_EQ(promptPort().pixel(509, 10), 0x808080u);
    EXPECT_EQ(promptPort().pixel(510, 10), 0xFFFFFFu);

    // Taking away the last slot must lower the count and also clear its inUse flag.
    Prompt->RemoveLast();
    EXPECT_EQ(Prompt->slotCount, 7);
    EXPECT_EQ(Prompt->inUse[7], 0);
    Prompt->Remove();
    EXPECT_EQ(Prompt->slotCount, 0);
    EXPECT_EQ(Prompt->messageX, 5);
    Prompt->RemoveLast();
    EXPECT_EQ(Prompt->slotCount, 0) << "RemoveLast with no slots does nothing";
    Prompt->Draw();
    EXPECT_EQ(promptPort().pixel(509, 10), 0xC0C0C0u) << "an empty bar has no groove";
}

TEST_F(PromptTest, PromptCheckBoxShowsItsCrossOnlyWhenExactlyOne)
{
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 0.5, 0, "Copy", "");
    Prompt->Close();
    Prompt->Draw();
    const PromptRect& r = Prompt->slotRect[0];
    // With the slot's left edge at 5 and the baseline at 22, the point tested below is (21, 19).
    const short Y = Prompt->textBaseline;
    // The box's centre lies on both diagonals.
    const short cx = static_cast<short>(r.left + 16), cy = static_cast<short>(Y - 3);
    EXPECT_NE(promptPort().pixel(cx, cy), 0x000000u) << "0.5 draws no cross";
    // No Draw follows, so Set has to repaint the slot by itself.
    Prompt->Set(0, 1, nullptr);
    EXPECT_EQ(promptPort().pixel(cx, cy), 0x000000u) << "1 draws the cross";
}

TEST_F(PromptTest, PromptClicksOutsideEverySlotAreTakenAndChangeNothing)
{
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 0, 0, "Copy", "");
    Prompt->Close();
    Prompt->Draw();
    gChanges = 0;
    Prompt->onChange = [](PromptMenuClass*) { ++gChanges; };
    // Column 600 lies inside the bar but right of the only slot. The click still counts as
    // handled, which keeps it from being passed on.
    EXPECT_EQ(Prompt->Select(PromptWindowId, 600, 20), 1);
    EXPECT_EQ(Prompt->value[0], 0);
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(gChanges, 1) << "onChange is called for every click on the bar";
    // Other windows and points below the bar are not the prompt line's.
    EXPECT_EQ(Prompt->Select(drawing->WindowId, midX(0), midY(0)), 0);
    // Row 42 is below the bar's bottom of 41, so the click is refused although its column lies
    // within the check box.
    EXPECT_EQ(Prompt->Select(PromptWindowId, midX(0), 42), 0);
    EXPECT_EQ(Prompt->value[0], 0);
    EXPECT_EQ(gChanges, 1);
}

TEST_F(PromptTest, PromptCheckBoxesOfOneGroupExcludeEachOther)
{
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 1, 0, "Copy", "");
    Prompt->Add(kPromptCheckBox, 1, 1, 0, 0, "Join", "");
    Prompt->Add(kPromptCheckBox, 2, 1, 1, 3, "Keep", "");
    Prompt->Close();
    Prompt->Draw();
    struct Case {
        unsigned char clicked;
        double copy, join, keep;
        const char* what;
    };
    // The rows run in order on the same bar, each starting from the values the last one left. Copy
    // and Keep begin checked. The second row shows that a group may end with no box checked at
    // all.
    const Case cases[] = {
        {1, 0, 1, 1, "checking Join clears Copy of its group (0), not Keep of group 3"},
        {1, 0, 0, 1, "clicking a checked box clears it; its partners stay clear"},
        {0, 1, 0, 1, "checking Copy again"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the 2 expected below can only come from this click.
        NewOption = 0;
        EXPECT_EQ(Prompt->Select(PromptWindowId, midX(c.clicked), midY(c.clicked)), 1) << c.what;
        EXPECT_EQ(Prompt->value[0], c.copy) << c.what;
        EXPECT_EQ(Prompt->value[1], c.join) << c.what;
        EXPECT_EQ(Prompt->value[2], c.keep) << c.what;
        EXPECT_EQ(Prompt->pickedSlot, c.clicked) << c.what;
        EXPECT_EQ(NewOption, 2) << c.what;
    }
}

TEST_F(PromptTest, PromptTabMovesTypingFocusAcrossTheFields)
{
    Prompt->Open();
    EXPECT_EQ(Prompt->SetCurrentEdit(), 0) << "no field in use";
    Prompt->Add(kPromptCheckBox, 0, 1, 0, 0, "Copy", "");
    Prompt->Add(kPromptNumberField, 1, 1, 3, 0, "Sides", "");
    Prompt->Add(kPromptCheckBox, 2, 1, 0, 0, "Join", "");
    Prompt->Add(kPromptTextDisplay, 3, 0, 0, 0, "At", "");
    Prompt->Add(kPromptTextField, 4, 1, 0, 0, "Name", "");
    Prompt->Close();
    EXPECT_EQ(Prompt->editSlot, kPromptNoEdit);
    // Tab goes round through the editable slots in use and then through a state without focus:
    // number field 1, text field 4, none, and 1 again. Check boxes and text displays are passed
    // over.
    const unsigned char expected[] = {1, 4, kPromptNoEdit, 1};
    for (unsigned char focus : expected) {
        EXPECT_EQ(Prompt->SetCurrentEdit(), 1);
        EXPECT_EQ(Prompt->editSlot, focus);
    }
    // The focused field shows its box inverted (light grey turns dark).
    const PromptRect& r = Prompt->slotRect[1];
    // Inverting the light grey 0xC0 gives 0xFF - 0xC0 = 0x3F in each channel. Slot 1 is the one to
    // look at because the round above ended there.
    EXPECT_EQ(promptPort().pixel(r.right - 6, Prompt->textBaseline - 5), 0x3F3F3Fu);
}

TEST_F(PromptTest, PromptTypedDigitsStartEntryInTheFocusedField)
{
    Prompt->Open();
    Prompt->Add(kPromptNumberField, 0, 1, 3, 0, "Sides", "");
    Prompt->Close();
    EXPECT_EQ(Prompt->EditString('7'), 0) << "no focused field: the key goes on";
    EXPECT_TRUE(gEntries.empty());
    Prompt->SetCurrentEdit();
    // These keys are refused even with a field focused, so the caller can still use them, and no
    // option change is signalled.
    for (char key : {'-', 'a', '+'})
        EXPECT_EQ(Prompt->EditString(key), 0) << "'" << key << "' cannot start an entry";
    EXPECT_EQ(NewOption, 0);

    // The scripted entry replaces the buffer with this text, so 7.25 is what the field reads while
    // the typed 7 is only what the entry started with.
    gTyped = "7.25";
    gChanges = 0;
    Prompt->onChange = [](PromptMenuClass*) { ++gChanges; };
    // The key was typed over the drawing window, which is current.
    WINDOW_SetCurrentWindow(drawing->WindowId, 0);
    EXPECT_EQ(Prompt->EditString('7'), 1);
    ASSERT_EQ(gEntries.size(), 1u);
    EXPECT_EQ(gEntries[0].started, "7") << "the entry starts with the typed key";
    EXPECT_TRUE(gEntries[0].inPrompt) << "the entry runs in the prompt window, not over the drawing";
    // The typing starts just after the label: 5 characters of 7 pixels from the slot's left edge
    // at 5 give column 40.
    EXPECT_EQ(gEntries[0].x, Prompt->slotRect[0].left + 7 * 5);
    EXPECT_EQ(gEntries[0].y, Prompt->textBaseline);
    EXPECT_EQ(Prompt->value[0], 7.25);
    EXPECT_EQ(gChanges, 1);
    EXPECT_EQ(NewOption, 2);
    // The window's background is the prompt line's again after the entry.
    EXPECT_EQ(promptPort().backColor().red, 0xC0C0);
}

TEST_F(PromptTest, PromptNumberFieldsReadWholeNumbersInDoublePrecision)
{
    Prompt->Open();
    Prompt->Add(kPromptNumberField, 0, 1, 3, 0, "Size", "");
    // The range takes in each number typed below, 123456.789 included, so the limits do not shape
    // the results.
    Prompt->SetLimits(0, -1e6, 1e6);
    Prompt->Close();
    Prompt->SetCurrentEdit();
    struct Case {
        const char* typed;
        double value;
        const char* what;
    };
    // The rows build on each other: the two rejected texts must leave the 123456.789 of the first
    // row in place. A text is taken only as a whole, so 12abc does not become 12.
    const Case cases[] = {
        {"123456.789", 123456.789, "no single-precision rounding (it gave 123456.7890625)"},
        {"12abc", 123456.789, "a text that only begins with a number changes nothing"},
        {"abc", 123456.789, "a text that is no number changes nothing"},
        {"2*3", 6, "the evaluator's arithmetic"},
    };
    for (const Case& c : cases) {
        gTyped = c.typed;
        NewOption = 0;
        // The 1 only opens the entry; the value comes from gTyped.
        EXPECT_EQ(Prompt->EditString('1'), 1) << c.what;
        EXPECT_DOUBLE_EQ(Prompt->value[0], c.value) << c.what;
        EXPECT_EQ(NewOption, 2) << c.what << ": the tool re-reads its options all the same";
    }
    // An entry that ends without text changes nothing and raises nothing.
    gEntryResult = 0;
    // The scripted entry still writes 99 into the buffer. The value stays 6 because the entry's
    // result of 0, not the buffer, decides whether the text is used. The key is reported as taken
    // all the same.
    gTyped = "99";
    NewOption = 0;
    EXPECT_EQ(Prompt->EditString('9'), 1);
    EXPECT_EQ(Prompt->value[0], 6);
    EXPECT_EQ(NewOption, 0);
}

TEST_F(PromptTest, PromptTextFieldTakesTheEnteredText)
{
    Prompt->Open();
    Prompt->Add(kPromptTextField, 0, 1, 0, 0, "Name", "");
    Prompt->Close();
    Prompt->Draw();
    gTyped = std::string(40, 'n');
    // A click opens the entry directly, without the field having been focused by Tab first.
    EXPECT_EQ(Prompt->Select(PromptWindowId, midX(0), midY(0)), 1);
    ASSERT_EQ(gEntries.size(), 1u);
    // Text fields count 6 pixels a label character, so the entry starts at 5 + 24 = 29.
    EXPECT_EQ(gEntries[0].x, Prompt->slotRect[0].left + 6 * 4);
    char text[30] = "";
    double v = -1;
    Prompt->Get(0, &v, text);
    // The 40 typed characters are cut to the same length limit as a label.
    EXPECT_EQ(std::string(text), std::string(kPromptLabelLength, 'n'));
    EXPECT_EQ(NewOption, 2);
}

TEST_F(PromptTest, PromptDismissedDropDownKeepsItsValueAndRaisesTheOption)
{
    Prompt->Open();
    Prompt->Add(kPromptDropDown, 0, 1, 2, 22, "", "Polygon");
    Prompt->Close();
    Prompt->Draw();
    // No button release is posted and no button is held, unlike in the next test, so the menu
    // closes with nothing chosen. The tool is told to read its options again even so.
    EXPECT_EQ(Prompt->Select(PromptWindowId, midX(0), midY(0)), 1);
    EXPECT_EQ(Prompt->value[0], 2);
    EXPECT_EQ(NewOption, 2);
}

TEST_F(PromptTest, PromptChosenDropDownItemBecomesTheSlotsValue)
{
    Prompt->Open();
    Prompt->Add(kPromptDropDown, 0, 1, 1, 22, "", "Polygon");
    Prompt->Close();
    Prompt->Draw();
    // The menu opens with its first item under the click; the button comes up
    // over the second.
    const host::Rect bar = contentOf(PromptWindowId);
    // The slot is known in window coordinates while the menu works on the screen: the slot's
    // middle (60, 21) becomes (60, 41) with the bar's top at 20.
    const int sx = bar.left + midX(0), sy = bar.top + midY(0);
    host::EventRecord up;
    up.what = host::kMouseUp;
    // One item height below the click leaves the first item, and 5 pixels more lie inside the
    // second. Items count from 1, so the slot goes from 1 to 2.
    up.where = {sx + 20, sy + host::kMenuItemHeight + 5};
    // The release is queued before the click because Select does not return until the menu has
    // closed.
    screen.events().post(up);
    platform::setButtonState(1);
    EXPECT_EQ(Prompt->Select(PromptWindowId, midX(0), midY(0)), 1);
    EXPECT_EQ(Prompt->value[0], 2);
    EXPECT_EQ(NewOption, 2);
}

TEST_F(PromptTest, PromptPictureButtonsInTheOverlapApplyBothAndTheLaterIsPicked)
{
    Prompt->Open();
    Prompt->Add(kPromptPictureButton, 0, 1, 5036, 0, "", "");
    Prompt->Add(kPromptPictureButton, 1, 0, 5037, 0, "", "");
    Prompt->Close();
    Prompt->Draw();
    // Column 37 is in both buttons, which span 5 to 40 and 35 to 70. Both are handled in slot
    // order, so pickedSlot ends as 1, while the option is raised by slot 0, whose third Add
    // argument is 1.
    EXPECT_EQ(Prompt->Select(PromptWindowId, 37, 20), 1);
    EXPECT_EQ(Prompt->pickedSlot, 1);
    EXPECT_EQ(NewOption, 2) << "slot 0 raises the option";
    NewOption = 0;
    // Column 60 is in slot 1 alone, so nothing raises the option this time.
    EXPECT_EQ(Prompt->Select(PromptWindowId, 60, 20), 1);
    EXPECT_EQ(Prompt->pickedSlot, 1);
    EXPECT_EQ(NewOption, 0) << "slot 1 does not raise it";
}

TEST_F(PromptTest, PromptQuickKeysClickTheFirstSlotWithThatKey)
{
    Prompt->Open();
    Prompt->Add(kPromptPictureButton, 0, 1, 5036, 0, "", "");
    Prompt->Add(kPromptCheckBox, 1, 1, 0, 0, "  Copy", "");
    // Close sits in another group than Copy. Group exclusion therefore cannot clear it, and its
    // value of 0 shows that the key did not reach it.
    Prompt->Add(kPromptCheckBox, 2, 1, 0, 1, "Close", "");
    Prompt->Close();
    Prompt->Draw();
    EXPECT_EQ(Prompt->CheckForQuickKey('c'), 0) << "keys match case-sensitively";
    EXPECT_EQ(Prompt->CheckForQuickKey('C'), 1);
    EXPECT_EQ(Prompt->value[1], 1) << "the first blank-free character of the label";
    EXPECT_EQ(Prompt->value[2], 0) << "only the first slot with the key";
    // The label of slot 1 begins with blanks, but they are skipped when its key is found, so the
    // blank goes to the picture button.
    EXPECT_EQ(Prompt->CheckForQuickKey(' '), 1);
    EXPECT_EQ(Prompt->pickedSlot, 0) << "picture buttons answer to the blank";
}

TEST_F(PromptTest, PromptOptionRestartThroughNewOptionTwo)
{
    NewOption = 2;
    // Only the 2 is consumed, which lets a tool go on after reading its options; the 1 has to
    // survive so that the tool's loop ends.
    PromptMenuClass::CheckNewOption();
    EXPECT_EQ(NewOption, 0);
    NewOption = 1;
    PromptMenuClass::CheckNewOption();
    EXPECT_EQ(NewOption, 1) << "a new tool stays chosen";

    // A prompt-line change while a new tool is already pending leaves the
    // tool change in place (storing 2 would let CheckNewOption drop it).
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 0, 0, "Copy", "");
    Prompt->Close();
    Prompt->Draw();
    Prompt->Select(PromptWindowId, midX(0), midY(0));
    // The slot takes its new value even though the signal is withheld, so the change itself is not
    // lost.
    EXPECT_EQ(Prompt->value[0], 1);
    PromptMenuClass::CheckNewOption();
    EXPECT_EQ(NewOption, 1);
}

TEST_F(PromptTest, PromptOptionChangeEndsTheToolsWaitAndItsLoopGoesOn)
{
    // A tool with a check box waits for input; the user clicks the box in
    // the prompt window; the wait returns, the tool re-reads the option,
    // clears the 2 and its loop goes on.
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 0, 0, "Copy", "");
    Prompt->Close();
    Prompt->Draw();
    PROMPT_Message(kPromptInstruction, 0, "Pick the first point");

    const host::Rect bar = contentOf(PromptWindowId);
    host::EventRecord down;
    down.what = host::kMouseDown;
    down.message = host::kLeftButton;
    down.where = {bar.left + midX(0), bar.top + midY(0)};
    // The release copies the press, so both fall on the same point of the check box.
    host::EventRecord up = down;
    up.what = host::kMouseUp;
    up.modifiers = host::kModButtonUp;
    script.push_back({1, down, nullptr});
    script.push_back({1, up, nullptr});

    int turns = 0;
    double copy = 0;
    // The limit of 5 turns ends the test with a failed check rather than an endless loop if the
    // click is never noticed.
    while (NewOption == 0 && turns < 5) {
        pump();
        ++turns;
        if (NewOption == 2) {
            // The option is read while NewOption is still 2; CheckNewOption sets it to 0, after
            // which nothing tells the tool that an option changed.
            Prompt->Get(0, &copy, nullptr);
            PromptMenuClass::CheckNewOption();
            break;
        }
    }
    EXPECT_EQ(copy, 1) << "the tool reads the changed option";
    EXPECT_EQ(NewOption, 0) << "its loop continues";
    EXPECT_STREQ(Prompt->message, "Pick the first point");
}

TEST_F(PromptTest, PromptTooltipsShowTheSlotsHelpOnceMoved)
{
    Prompt->Open();
    Prompt->Add(kPromptCheckBox, 0, 1, 0, 0, "Copy", "Makes copies");
    Prompt->Close();
    Prompt->Draw();
    const host::Rect bar = contentOf(PromptWindowId);
    // DoHelp takes screen coordinates, unlike Select, so the bar's origin is added to the slot's
    // middle.
    const short sy = static_cast<short>(bar.top + midY(0));
    Prompt->DoHelp(static_cast<short>(bar.left + 12), sy);
    ASSERT_EQ(gTips.size(), 1u);
    EXPECT_EQ(gTips[0].window, static_cast<unsigned>(PromptWindowId));
    EXPECT_EQ(gTips[0].slot, 0u);
    EXPECT_EQ(gTips[0].text, "Makes copies");
    Prompt->DoHelp(static_cast<short>(bar.left + 14), sy);
    EXPECT_EQ(gTips.size(), 1u) << "2 pixels along: the same tooltip";
    // Still in the same slot, which spans 5 to 60, but 8 pixels from where the tooltip was shown,
    // so it is shown again.
    Prompt->DoHelp(static_cast<short>(bar.left + 20), sy);
    EXPECT_EQ(gTips.size(), 2u);
    Prompt->DoHelp(static_cast<short>(bar.left + 600), sy);
    EXPECT_EQ(gTips.size(), 2u) << "outside every slot nothing is shown";
}

TEST_F(PromptTest, PromptInstallsItsSlots)
{
    // The fixture's SetUp has already called PROMPT_InstallHooks; this test only looks at what
    // that left in the hook tables.
    EXPECT_EQ(DLGC_Hooks().promptMessage, &PROMPT_Message);
    EXPECT_NE(WINDOW_Hooks().promptExists, nullptr);
    EXPECT_TRUE(WINDOW_Hooks().promptExists());
    for (bool set : {WINDOW_Hooks().promptUpdateLocation != nullptr, WINDOW_Hooks().promptUpdateWindowSizes != nullptr,
                     WINDOW_Hooks().promptDraw != nullptr, WINDOW_Hooks().promptDoHelp != nullptr,
                     WINDOW_Hooks().promptEditString != nullptr, WINDOW_Hooks().promptSetCurrentEdit != nullptr,
                     WINDOW_Hooks().promptSelect != nullptr, PLATFORM_Hooks().showBusyStatus != nullptr,
                     ENT_Hooks().showStatus != nullptr})
        EXPECT_TRUE(set);
    // An assertion that stops the test, because the slot is called just below.
    ASSERT_NE(VIEW_Hooks().newOption, nullptr);
    // The view's hook reports a pending option from NewOption: true at 2, false at 0.
    NewOption = 2;
    EXPECT_TRUE(VIEW_Hooks().newOption());
    NewOption = 0;
    EXPECT_FALSE(VIEW_Hooks().newOption());
}

} // namespace
