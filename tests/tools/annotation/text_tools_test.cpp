// The text tools driven by scripted clicks and keys: horizontal texts and
// the next line, Escape, drawing-view heights, box texts, texts at an angle
// and along a curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "input/shipped_pump_fixture.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/fonts.h"
#include "tools/annotation/text_entry.h"
#include "tools/annotation/text_tools.h"
#include "tools/curves/curve_tools_install.h"
#include "tools/curves/curve_tool_fixture.h"

namespace {

// Each test first scripts its clicks, moves and keys and only then runs the tool, which takes them
// in that order until it ends. The outcome is read from the entity list, the undo count and the
// globals. The fixture starts the curve tools and the selection as well, because picking a curve
// and clicking the tools palette depend on them.
class TextToolsTest : public pump_testing::ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        if (HasFatalFailure()) return;
        SYS_InitFonts();
        TEXT_EnsureStickFont();
        globals->textDefaults = TextData{12, SYS_GetTrueTypeFont(), 0, 0.25f, 0.0f};
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        UNDO_InstallHooks();
        // The curve tools and the 2D tools palette the text palette hangs
        // under.
        ASSERT_NO_FATAL_FAILURE(linetool_testing::startCurveTools(tools));
        // Copied before the selection installs its hooks, so that restoring the copy takes those
        // out again along with any scale hook a test has set.
        savedHooks = ENT_Hooks();
        // Picking curves needs the pick tests and the selection's hooks.
        SELECT_InstallHooks();
        // Texts of some pixels in this view.
        globals->textDefaults.height = static_cast<float>(pixelModel(20));
    }
    void TearDown() override
    {
        ENT_Hooks() = savedHooks;
        ENT_State().activeAuxView = nullptr;
        linetool_testing::stopCurveTools();
        undoList.Clear();
        undo = nullptr;
        ShippedPumpTest::TearDown();
    }
    // The model length of n pixels down the window.
    double pixelModel(short n) const
    {
        Pt3D a, b;
        curview->WinToMod(short(0), short(0), &a.x, &a.y, &a.z);
        curview->WinToMod(short(0), n, &b.x, &b.y, &b.z);
        return std::fabs(a.y - b.y);
    }
    // Returns the texts in list order. Deleted entities can still be in the list with their flag
    // set, so they are skipped; the type test makes the cast valid.
    std::vector<TextClass*> texts() const
    {
        std::vector<TextClass*> out;
        for (EntListElement* el = doc.entities->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_TEXT && el->Data()->m_flags.deleted == 0)
                out.push_back(static_cast<TextClass*>(el->Data()));
        return out;
    }
    void type(const std::string& s)
    {
        // Read as unsigned char, so that a character above 127 does not become a negative key.
        for (unsigned char c : s) key(c);
    }
    Pt3D modelAt(short x, short y) const
    {
        Pt3D p;
        curview->WinToMod(x, y, &p.x, &p.y, &p.z);
        return p;
    }
    // A click on item `item` of the tools palette, shown as the program
    // shows it, scripted in the drawing window's coordinates.
    void clickToolsItem(short item)
    {
        // The palette must be displayed before its position is read, and the drawing is made
        // current again because the tool under test works in that window.
        POPUP_Display(kToolsPaletteId, -1, -1, 3);
        makeCurrent(drawing);
        const host::Rect column = contentOf(tools->WinId);
        // Both rectangles share one coordinate system, so subtracting the drawing's corner gives
        // window coordinates. Items count from 0 and the half height aims at the middle: item 3
        // lies three and a half item heights down the palette.
        click(static_cast<short>(column.left - content.left + kToolsItemWidth / 2),
              static_cast<short>(column.top - content.top + item * kToolsItemHeight + kToolsItemHeight / 2));
    }
    UndoList undoList;
    EntHooks savedHooks;
    PopUpClass* tools = nullptr;
};

TEST_F(TextToolsTest, ReturnStartsTheNextTextOneLineLowerAtTheSameX)
{
    click(100, 100);
    type("First");
    key(7);
    type("Second");
    // Key 5 ends the tool but keeps what has been typed, so "Second" still becomes a text.
    key(5);
    createtext();
    const std::vector<TextClass*> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0]->GetText(), "First");
    EXPECT_STREQ(t[1]->GetText(), "Second");
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Compared in window pixels, because the step to the next line is a whole number of pixels.
    curview->ModToWin(t[0]->GetPts(0), &x0, &y0);
    curview->ModToWin(t[1]->GetPts(0), &x1, &y1);
    EXPECT_EQ(x1, x0);
    // One line lower: the pixel height, within the rounding of the points.
    EXPECT_NEAR(y1 - y0, TEXT_GetPixelHeight(globals->textDefaults.height), 1);
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(TextToolsTest, APaletteClickDuringTheEntryChoosesItsItemAndEndsTheEntryWithWhatWasTyped)
{
    // The text item is the current tool while its entry runs.
    globals->curMenuId = kToolsPaletteId;
    globals->curMenuItem = 7;
    move(100, 100);
    type("ab");
    // The click stands in the middle of the script. Had the entry read on past it, the buffer
    // would hold "abcd" instead of "ab".
    clickToolsItem(3);
    type("cd");
    key(7);
    char buffer[TEXT_EntryBytes] = {};
    // The result is 1 even though a click ended the entry, which tells the caller that there is
    // text to keep.
    EXPECT_EQ(G2D_getstring(100, 100, 2, buffer, 1), 1);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 3);
    EXPECT_EQ(NewOption, 1) << "the chosen tool takes over";
    EXPECT_EQ(globals->curWindowId, drawing->WindowId) << "the drawing window stays current";
    EXPECT_FALSE(ranOut) << "the keys after the click are left to the chosen tool";
}

TEST_F(TextToolsTest, APaletteClickWhileTypingKeepsTheTextAndEndsTheTool)
{
    click(100, 100);
    type("kept");
    clickToolsItem(2);
    createtext();
    const std::vector<TextClass*> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_STREQ(t[0]->GetText(), "kept");
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(globals->curMenuItem, 2);
}

TEST_F(TextToolsTest, EscapeWithNothingTypedCreatesNoText)
{
    click(100, 100);
    key(5);
    createtext();
    EXPECT_TRUE(texts().empty());
    // An empty entry must not leave an empty undo command behind either.
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(TextToolsTest, ATextPlacedInADrawingViewOfScaleHalfIsStoredTwiceTheCurrentHeight)
{
    // Replaces the height of 20 pixels from the set-up by a round number: 0.25 / 0.5 = 0.5 is
    // stored.
    globals->textDefaults.height = 0.25f;
    ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return 0.5; };
    ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&undoList);
    click(100, 100);
    type("view");
    key(5);
    createtext();
    const std::vector<TextClass*> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0]->GetHeight(nullptr, 1), 0.5, 1e-6);
    // Once the text belongs to a view, the height on the sheet is scaled back: 0.5 * 0.5 = 0.25.
    t[0]->m_flags.owningViewId = 3;
    EXPECT_NEAR(t[0]->GetHeight(nullptr, 0), 0.25, 1e-6) << "on the sheet";
    EXPECT_NEAR(globals->textDefaults.height, 0.25, 1e-6) << "the current style keeps its height";
}

TEST_F(TextToolsTest, TheBoxToolKeepsTwoThousandTypedCharactersAndLeavesTheStickFont)
{
    // Begins with the stick font, so that the change to the outline font can be seen at the end.
    globals->textDefaults.font = TEXT_StickFont;
    press(100, 100);
    // Ten steps of 20 by 15 pixels lead from (100, 100) to (300, 250), the point where the button
    // is released.
    for (short i = 1; i <= 10; ++i) move(static_cast<short>(100 + 20 * i), static_cast<short>(100 + 15 * i), 3);
    release(300, 250, 20);
    std::string typed;
    // The alphabet repeats every 26 characters, so a character lost or doubled on the way shifts
    // the rest and shows in the comparison.
    for (int i = 0; i < 2000; ++i) typed += static_cast<char>('a' + i % 26);
    type(typed);
    key(27);
    TextBoxUIO();
    const std::vector<TextClass*> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->GetKind(), TEXT_KindBox);
    ASSERT_NE(t[0]->GetStrPtr(), nullptr);
    EXPECT_EQ(std::string(t[0]->GetStrPtr()), typed);
    // The full string is reached through the pointer, while GetText gives no more than the first
    // 255 characters.
    EXPECT_EQ(std::string(t[0]->GetText()), typed.substr(0, 255));
    EXPECT_EQ(globals->textDefaults.font, SYS_GetTrueTypeFont()) << "the current font became Helvetica";
}

TEST_F(TextToolsTest, AnAngleFieldOfThirtyGivesAPlaneTextThatFortyFiveTurnsInOneUndoCommand)
{
    gAngle = 30;
    click(150, 150);
    type("tilted");
    key(7);
    TEXT_RunOption(TEXT_ItemAtAngle);
    const std::vector<TextClass*> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->GetKind(), TEXT_KindPlane);
    EXPECT_FLOAT_EQ(static_cast<float>(t[0]->GetAngle()), 30.0f);
    // The quick bar command is not handed a text, so the one to change is highlighted first.
    QBAR_Hilite(t[0]);
    const long before = undoList.UndoCount();
    char fields[1][255] = {"45"};
    text_QBChangeAngle(fields, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(t[0]->GetAngle()), 45.0f);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    // One undo goes back to 30 degrees and leaves the text itself in place, so placing it and
    // turning it are separate commands.
    UNDO_UndoCmd(0);
    EXPECT_FLOAT_EQ(static_cast<float>(t[0]->GetAngle()), 30.0f);
}

TEST_F(TextToolsTest, ATextAlongALineIsLinkedToIt)
{
    auto* line = new LineClass(planePointAt(100, 200), planePointAt(300, 200));
    doc.entities->Insert(line);
    // Regenerated before the tool runs, so that the click at (200, 200), the middle of the line,
    // has a curve to pick.
    line->Regen();
    click(200, 200);
    move(200, 200);
    click(120, 200);
    click(300, 120);
    type("along");
    key(7);
    TEXT_RunOption(TEXT_ItemAlongCurve);
    const std::vector<TextClass*> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->GetKind(), TEXT_KindCurve);
    EXPECT_STREQ(t[0]->GetText(), "along");
    // Links are counted in both directions, so it does not matter which of the two is the parent;
    // the sum must be exactly one.
    EXPECT_EQ(LINK_CountLinks(t[0], LINK_DIR_CHILD, 9) + LINK_CountLinks(t[0], LINK_DIR_PARENT, 9), 1);
    bool toLine = false;
    for (const SmartStruct* r = t[0]->Links(); r != nullptr; r = r->next) toLine = toLine || r->partner == line;
    EXPECT_TRUE(toLine) << "linked to the line it follows";
    // The line moved, the text's characters follow it at its regeneration.
    t[0]->Regen();
    // Gives the x of the first outline point of the first character, or 1e300 when there are no
    // outlines.
    auto firstX = [&] {
        const TextInfo& info = t[0]->Info();
        return info.contours != nullptr && info.contourCount > 0 && info.contours[0].contourCount > 0
                   ? info.contours[0].contours[0].points[0].x
                   : 1e300;
    };
    const double before = firstX();
    // Stops the test when there are no outlines. Otherwise the last check would pass for nothing,
    // since 1e300 + 1.5 is still 1e300 in a double.
    ASSERT_LT(before, 1e299);
    Matrix4 m;
    // Row 3 holds the translation, so this moves the line by 1.5 in x.
    m.m[3][0] = 1.5;
    line->Modify(2, m, nullptr);
    // The line goes first, because the text lays its characters along the line's regenerated
    // shape.
    line->Regen();
    t[0]->Regen();
    EXPECT_NEAR(firstX(), before + 1.5, 1e-6);
}

} // namespace
