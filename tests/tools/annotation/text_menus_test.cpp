// The Text, Font, Style and Size menu commands on selected texts and on the
// current text style.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "input/shipped_pump_fixture.h"
#include "platform/fonts.h"
#include "tools/annotation/text_menus.h"

namespace {

// The tests put texts straight into the entity list, run a menu command by its menu id and item
// number, and read back the text, the undo count or the globals. The fixture gives the drawing an
// undo list of its own and resets the current text style before each test, so undo counts and
// defaults never carry over from one test to the next.
class TextMenusTest : public pump_testing::ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the drawing and the globals are used.
        if (HasFatalFailure()) return;
        SYS_InitFonts();
        globals->textDefaults = TextData{12, SYS_GetTrueTypeFont(), 0, 0.25f, 0.0f};
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        UNDO_InstallHooks();
        savedHooks = ENT_Hooks();
    }
    void TearDown() override
    {
        // The view scale is the one hook a test here replaces, so only that one is put back.
        ENT_Hooks().drawingViewScale = savedHooks.drawingViewScale;
        ENT_State().activeAuxView = nullptr;
        // The list is a member and dies with the fixture, so it is emptied and the global pointer
        // cleared while the drawing still exists.
        undoList.Clear();
        undo = nullptr;
        ShippedPumpTest::TearDown();
    }
    TextClass* addText(const char* s, bool selected, unsigned char kind = TEXT_KindScreen)
    {
        auto* t = new TextClass(Pt3D(0, 0, 0));
        t->SetKind(kind);
        t->SetText(s);
        t->m_flags.selected = selected ? 1 : 0;
        doc.entities->Insert(t);
        return t;
    }
    UndoList undoList;
    EntHooks savedHooks;
};

TEST_F(TextMenusTest, CaseItemsConvertTheTextBufferInOneUndoCommandEach)
{
    struct Case {
        short item;
        const char* want;
    } cases[] = {{6, "AB CD 12"}, {5, "ab cd 12"}, {7, "AB Cd 12"}};
    // Item 7 raises first letters and lowers nothing: in "aB cd 12" the B stays a capital and the
    // result is "AB Cd 12".
    for (const Case& c : cases) {
        TextClass* t = addText("aB cd 12", true);
        // Counted after the text is in the list, so that the difference is the menu command alone.
        const long before = undoList.UndoCount();
        TEXT_PopUp(MENU_IdText, c.item);
        EXPECT_STREQ(t->GetText(), c.want) << c.item;
        EXPECT_EQ(undoList.UndoCount(), before + 1) << c.item;
        // Without this the text would still be selected in the next round, and the next command
        // would work on it too.
        t->m_flags.selected = 0;
    }
}

TEST_F(TextMenusTest, BoldTwiceOnASelectionLeavesTheStyleAsItWasInTwoCommands)
{
    TextClass* a = addText("one", true);
    TextClass* b = addText("two", true);
    // Bold is bit 1 of the style and italic bit 2. The first text goes 0, 1, 0, while this one
    // must end on its 2, which a command that overwrote the whole style would lose.
    b->SetStyle(2);
    const long before = undoList.UndoCount();
    TEXT_PopUp(MENU_IdTextStyle, 2);
    EXPECT_EQ(a->GetStyle(), 1);
    TEXT_PopUp(MENU_IdTextStyle, 2);
    EXPECT_EQ(a->GetStyle(), 0);
    EXPECT_EQ(b->GetStyle(), 2);
    EXPECT_EQ(undoList.UndoCount(), before + 2);
}

TEST_F(TextMenusTest, AFontChoiceSetsTheKindAsTheFontAndTheTextAsk)
{
    const short outlineItem = TEXT_FontTypeToMenuId(SYS_GetTrueTypeFont());
    // Item 1 is the stick font in the cases below, so a greater number proves that the outline
    // font has an item of its own.
    ASSERT_GT(outlineItem, 1);
    struct Case {
        const char* name;
        unsigned char kind;
        short item;
        unsigned char want;
    } cases[] = {
        {"stick font on a screen text", TEXT_KindScreen, 1, TEXT_KindPlane},
        {"outline font on a plane text at 0 degrees", TEXT_KindPlane, outlineItem, TEXT_KindScreen},
        {"stick font on a box text", TEXT_KindBox, 1, TEXT_KindBox},
        {"outline font on a box text", TEXT_KindBox, outlineItem, TEXT_KindBox},
    };
    for (const Case& c : cases) {
        TextClass* t = addText("F", true, c.kind);
        TEXT_PopUp(MENU_IdFont, c.item);
        EXPECT_EQ(t->GetKind(), c.want) << c.name;
        t->m_flags.selected = 0;
    }
}

TEST_F(TextMenusTest, AQuarterInchInADrawingViewOfScaleHalfIsStoredHalfAnInch)
{
    ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return 0.5; };
    // The scale hook above ignores its argument, so any non-null address will do as the active
    // view.
    ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&undoList);
    TextClass* t = addText("view", true);
    t->m_flags.owningViewId = 7;
    // Item 15 is a quarter inch. The stored height is 0.25 / 0.5 = 0.5, read back with 1 as the
    // last argument; with 0 the view's scale is applied again and gives 0.25.
    TEXT_PopUp(MENU_IdTextSize, 15);
    EXPECT_NEAR(t->GetHeight(nullptr, 1), 0.5, 1e-6);
    EXPECT_NEAR(t->GetHeight(nullptr, 0), 0.25, 1e-6);
}

TEST_F(TextMenusTest, WithNothingSelectedTwentyFourPointsBecomeTheCurrentHeight)
{
    TEXT_PopUp(MENU_IdTextSize, 7);
    EXPECT_NEAR(globals->textDefaults.height, 24.0 / 72.0, 1e-6);
    EXPECT_EQ(lastSizeItem, 7);
}

TEST_F(TextMenusTest, CheckMarksFollowTheFirstSelectedTextElseTheCurrentStyle)
{
    auto bar = std::make_unique<qozMenuBar>(1);
    bar->Menu()->AddItem(mbar_Text());
    bar->Finalize();
    menuBar = bar.get();
    // An item that is not found reads as unchecked. Items 7 and 2 are therefore seen checked first
    // and only later expected to be off.
    auto checked = [](unsigned menu, unsigned item) {
        const qozMenuItem* it = menuBar->Menu()->FindItem(MENU_CommandNumber(menu, item));
        return it != nullptr && it->IsChecked() != 0;
    };
    auto enabled = [](unsigned menu, unsigned item) {
        const qozMenuItem* it = menuBar->Menu()->FindItem(MENU_CommandNumber(menu, item));
        return it != nullptr && it->IsEnabled() != 0;
    };
    // Nothing selected: the current style, 24 points bold.
    globals->textDefaults.height = 24.0f / 72.0f;
    globals->textDefaults.style = 1;
    TEXT_SetMenuFromSelects(1);
    EXPECT_TRUE(checked(156, 7));
    EXPECT_TRUE(checked(146, 2));
    EXPECT_FALSE(checked(146, 1));
    EXPECT_FALSE(enabled(135, 6)) << "the case items need a selected text";
    // A selected italic text of a quarter inch.
    TextClass* t = addText("sel", true);
    t->SetStyle(2);
    t->SetHeight(0.25, 1);
    // The second call must also take away the marks of the first: size 7 gives way to 15 and style
    // 2 to 3.
    TEXT_SetMenuFromSelects(1);
    EXPECT_TRUE(checked(156, 15));
    EXPECT_FALSE(checked(156, 7));
    EXPECT_TRUE(checked(146, 3));
    EXPECT_FALSE(checked(146, 2));
    EXPECT_TRUE(enabled(135, 6));
    // The global only borrows the bar, which is destroyed when the test returns.
    menuBar = nullptr;
}

TEST_F(TextMenusTest, TitleCapsCapitalisesTheFirstLetterOfEveryWord)
{
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {{"aB cd 12", "AB Cd 12"}, {"one\\Ptwo", "One\\PTwo"}, {"  x", "  X"}, {"", ""}};
    for (const Case& c : cases) {
        char s[64];
        // The function works in place, so the literal is copied into a writable buffer first. In
        // the second case the backslash and the P after it count as a break, and the t that
        // follows begins a new word.
        std::snprintf(s, sizeof s, "%s", c.in);
        TEXT_TitleCaps(s);
        EXPECT_STREQ(s, c.want) << c.in;
    }
}

} // namespace
