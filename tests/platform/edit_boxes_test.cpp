#include "platform/edit_boxes.h"

#include <gtest/gtest.h>

#include "base/draw_records.h"
#include "platform_fixture.h"

namespace {

// `current` closes a loop: setHiliteEdit stores the box there and currentField reads it back, so a
// click decides where later keys go.
struct Bar {
    long value = 0;
    long label = 0;
    long current = 0;
    int returns = 0, tabs = 0, escapes = 0, changes = 0, scrolls = 0;
};
// The hooks capture nothing and reach the running test's bar through this pointer, which is set
// only between SetUp and TearDown.
Bar* g_bar = nullptr;

class EditBoxesTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Made before the status window so that the latter gets number 1, the window number the
        // boxes below are created with.
        makeWindow(kPromptKind, {0, 700, 800, 720});
        status = &makeWindow(kStatusKind, {0, 740, 800, 800});
        ASSERT_EQ(status->id, 1);
        screen.windows().show(SYS_StatusWindow());
        g_bar = &bar;
        bar.label = SYS_CreateStaticText(1, 0, 30, 30, 60, 20);
        // The field covers x 100 to 180 and y 30 to 54 of the status window, which is why the
        // tests click at (110, 40).
        bar.value = SYS_CreateEditText(1, 0, 100, 30, 80, 24);
        SYS_SetEditBox(bar.value, "12.5", kValueBox);
        EditBoxHooks& h = SYS_EditBoxHooks();
        h = EditBoxHooks{};
        h.barActive = [] { return true; };
        // The field is tried first, then a strip from x 701 to 719 that stands for an arrow
        // without a box of its own. Elsewhere the answer is 0 and `box` is not written.
        h.boxAt = [](short x, short y, long* box) -> short {
            if (SYS_PtInTextEdit(g_bar->value, x, y)) {
                *box = g_bar->value;
                return kValueBox;
            }
            if (x > 700 && x < 720) {
                *box = 0;
                return kScrollRightBox;
            }
            return 0;
        };
        h.scroll = [](short) { ++g_bar->scrolls; };
        h.setHiliteEdit = [](long box) { g_bar->current = box; };
        h.currentField = [] { return g_bar->current; };
        h.returnKey = [] { ++g_bar->returns; };
        h.tabKey = [] { ++g_bar->tabs; };
        h.escape = [] { ++g_bar->escapes; };
        h.fieldChanged = [](long) { ++g_bar->changes; };
    }
    void TearDown() override
    {
        SYS_DestroyEditText(bar.value);
        SYS_DestroyEditText(bar.label);
        // The hooks go before the pointer they read through is cleared.
        SYS_EditBoxHooks() = EditBoxHooks{};
        g_bar = nullptr;
        PlatformTest::TearDown();
    }
    short keyDown(unsigned char c, uint16_t modifiers = 0)
    {
        EventRecord e = event(host::kKeyDown, 10, 750, c, modifiers);
        return SYS_HandleTextEdit(e, status);
    }
    short click(int x, int y)
    {
        // x and y are relative to the status window, which starts at (0, 740) on the screen.
        EventRecord e = event(host::kMouseDown, x, 740 + y);
        return SYS_HandleTextEdit(e, status);
    }
    std::string text() const
    {
        char out[256];
        SYS_GetEditBox(bar.value, out);
        return out;
    }

    Bar bar;
    kestro_test::TestWindowRecord* status = nullptr;
};

TEST_F(EditBoxesTest, BoxesMoveAndResizeByTheirKinds)
{
    SYS_MoveBox(bar.label, 10, 20, kLabelBox);
    SYS_MoveBox(bar.value, 10, 20, kValueBox);
    // Both boxes were given y 20, yet a label is placed 5 pixels higher than a value field.
    EXPECT_EQ(SYS_EditBoxRect(bar.label).top + 5, SYS_EditBoxRect(bar.value).top);
    SYS_ResizeEditBox(bar.value, 50);
    EXPECT_EQ(SYS_EditBoxRect(bar.value).right, 60);
    EXPECT_EQ(SYS_MoveBox(0, 1, 1, kValueBox), 0);
}

TEST_F(EditBoxesTest, ClicksInTheBottomRowsReachTheBoxesAndOthersDoNot)
{
    EXPECT_EQ(click(110, 20), 0);  // 40 pixels above the bottom edge
    EXPECT_EQ(click(110, 40), 1);  // the value field
    EXPECT_EQ(bar.current, bar.value);
    EXPECT_TRUE(SYS_EditBoxActive(bar.value));
    EXPECT_EQ(click(710, 40), 1);
    EXPECT_EQ(bar.scrolls, 1);
    EXPECT_EQ(click(10, 40), 0);   // the bar left of x 22
    EXPECT_EQ(click(790, 40), 0);  // the right-most 16 pixels
}

TEST_F(EditBoxesTest, TypingDeletingAndReturnEditTheCurrentField)
{
    // The whole text is selected here, so the first key replaces "12.5" and leaves "7" instead of
    // adding to it.
    SYS_HiliteEditBox(bar.value, 1, kValueBox);
    bar.current = bar.value;
    EXPECT_EQ(keyDown('7'), 1);
    EXPECT_EQ(text(), "7");
    EXPECT_EQ(keyDown(8), 1); // the last character: a space stays
    EXPECT_EQ(text(), " ");
    // The typed key and the deletion count as one change each.
    EXPECT_EQ(bar.changes, 2);
    // Command keys are not typed, and a followed by x does not empty the field either.
    keyDown('a', host::kModCommand);
    keyDown('c', host::kModCommand);
    keyDown('x', host::kModCommand);
    EXPECT_EQ(text(), " ");
    EXPECT_EQ(keyDown(13), 1);
    EXPECT_EQ(bar.returns, 1);
    EXPECT_FALSE(SYS_EditBoxActive(bar.value));
    keyDown(9);
    keyDown(27);
    EXPECT_EQ(bar.tabs, 1);
    EXPECT_EQ(bar.escapes, 1);
    bar.current = 0;
    EXPECT_EQ(keyDown('x'), 0); // no field: only Tab, Return and Enter count
}

TEST_F(EditBoxesTest, TheTextIsCutTo254CharactersAndTheArrowsAreDrawn)
{
    SYS_SetEditBox(bar.value, std::string(400, '9').c_str(), kValueBox);
    EXPECT_EQ(text().size(), 254u);
    // The button is 20 by 24 at (200, 30), so its middle is (210, 42).
    long arrow = SYS_CreateButton(1, 0, 200, 30, 20, 24, nullptr);
    SYS_ShowEditBox(arrow, 1, kScrollLeftBox);
    WindowRef w = SYS_StatusWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->port().pixel(210, 42), 0x000000u); // the arrow's middle
    EXPECT_NE(w->port().pixel(210, 34), 0x000000u); // above the arrow near its tip
    SYS_DestroyEditText(arrow);
}

TEST_F(EditBoxesTest, InPlaceEditingEndsByTheKeysItIsGiven)
{
    auto& doc = makeWindow(kDrawingWindowKind, {100, 100, 500, 400});
    SYS_SetCurrentWindow(doc.id, 0);
    WindowRef w = windowOf(doc.id);
    host::Point at = w->localToGlobal({50, 50});
    // Each case starts from "xy" with the insertion point at its end. In the third, character 3
    // ends the editing as Return would, while 27 goes into the text; in the last, two deletions
    // use up "xy" and the third finds only the space that stays.
    struct Case {
        short enterEnds, escapeEnds;
        std::vector<unsigned char> keys;
        const char* result;
    } cases[] = {
        {1, 1, {'a', 'b', 13, 'c'}, "xyab"},     // Return ends; the rest waits in the queue
        {0, 1, {'a', 13, 'b', 27}, "xya\rb"},  // Return makes a new line
        {1, 0, {'a', 27, 3}, "xya\x1B"},        // Escape is typed
        {1, 1, {8, 8, 8, 13}, " "},              // emptied: one space stays
    };
    for (const Case& c : cases) {
        // The first case leaves its 'c' waiting, and without this it would be typed into the next
        // one.
        events().flush();
        for (unsigned char k : c.keys)
            events().post(event(host::kKeyDown, at.x, at.y, k));
        char text[32] = "xy";
        TextData style;
        EXPECT_EQ(SYS_EditText(doc.id, style, 0, 20, 20, 200, 80, text, sizeof text, c.enterEnds, c.escapeEnds), 1);
        EXPECT_STREQ(text, c.result);
    }
    // A click outside ends it, and the text is cut to the buffer.
    events().flush();
    events().post(event(host::kKeyDown, at.x, at.y, 'q'));
    // (300, 300) lies beyond the box, whose far corner is (200, 80); the keys are posted at (50,
    // 50), inside it.
    host::Point outside = w->localToGlobal({300, 300});
    events().post(event(host::kMouseDown, outside.x, outside.y));
    events().post(event(host::kKeyDown, at.x, at.y, 'z'));
    // Room for three characters and the closing zero, which "xyq" fills; the 'z' comes after the
    // click and is not typed.
    char small[4] = "xy";
    TextData style;
    SYS_EditText(doc.id, style, 0, 20, 20, 200, 80, small, sizeof small, 1, 1);
    EXPECT_STREQ(small, "xyq");
}

TEST_F(EditBoxesTest, BoxTextIsWrappedIntoTheRectangle)
{
    auto& doc = makeWindow(kDrawingWindowKind, {100, 100, 500, 400});
    SYS_SetCurrentWindow(doc.id, 0);
    TextData style;
    char text[] = "The quick brown fox jumps over the lazy dog again and again";
    EXPECT_EQ(SYS_DrawBoxText(doc.id, style, 0, 10, 10, 110, 200, text), 1);
    // A drawing window draws into its overlay, clear where nothing is drawn.
    host::Port& port = windowOf(doc.id)->port();
    auto blank = [](uint32_t v) { return v == 0xFFFFFFu || v == 0u; };
    int rowsWithInk = 0;
    // Every fourth row is sampled, so more than 8 inked samples spread over at least 32 pixels of
    // height.
    for (int y = 10; y < 200; y += 4) {
        bool ink = false;
        for (int x = 10; x < 110 && !ink; ++x)
            ink = !blank(port.pixel(x, y));
        rowsWithInk += ink;
    }
    EXPECT_GT(rowsWithInk, 8); // several lines, not one
    for (int y = 0; y < 200; ++y)
        EXPECT_TRUE(blank(port.pixel(130, y))) << y; // nothing beyond the right edge
}

} // namespace
