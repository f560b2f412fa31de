// The pen commands over a document of lines with an undo list and a menu bar
// holding the Pen menu: each command changes the selection as one undo
// command or else the current pen, the weight table loads its section, and
// the check marks follow the controlling pen with its mixed bits.
#include "tools/entities/pen_commands.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/settings_home.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "document/undo.h"
#include "entities/core/colour_table.h"
#include "entities/core/document_context.h"
#include "entities/core/line_patterns.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/pen_styles.h"
#include "entities/core/pen_styles_dialog.h"
#include "entities/core/property_commands.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/fill_polygons.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "ent3_fixture.h"
#include "kernel/kernel.h"
#include "platform/menus.h"

namespace {

// Drives the pen commands through their menu entry points and dialog functions, then reads the
// result back from entity pens, the current pen, the style manager, the undo list and the menu
// check marks. The base fixture sets up four lines in document order and publishes a Pen menu bar
// through the global menuBar. A second fixture derives from it, adding a circle and the fill
// hooks. Commands, menus and tests share global state, namely the selection, ENT_State,
// StyleManager, rgbTable and the weight table, so setup and teardown order matters. Most tests set
// pens directly, select entities, run one command by menu id and item number, and compare.
class Ent3PenTest : public ent3_testing::Ent3CurvesTest {
protected:
    void SetUp() override
    {
        Ent3CurvesTest::SetUp();
        rgbTable = new RGBTableClass();
        InitStyleManager();
        PEN_InstallHooks();
        SYS_InitMenus();
        bar = std::make_unique<qozMenuBar>(1);
        bar->Menu()->AddItem(mbar_Pen());
        bar->Finalize();
        // The commands reach the bar through this global, which is a plain pointer: bar stays the
        // owner, so the global must be cleared before bar is released.
        menuBar = bar.get();
        PEN_LoadWeightTable("", true);
        for (int i = 0; i < 4; ++i)
            lines.push_back(add(new LineClass(Pt3D(10.0 * i, 0, 0), Pt3D(10.0 * i + 5, 0, 0))));
    }
    void TearDown() override
    {
        // Cleared before bar.reset(), so the global never points at a destroyed menu bar.
        menuBar = nullptr;
        bar.reset();
        SYS_InitMenus();
        // The style file keeps what the test added otherwise.
        while (StyleManager != nullptr && StyleManager->Qty_User() > 0) StyleManager->DeleteStyle(1);
        CleanUpStyleManager();
        delete rgbTable;
        rgbTable = nullptr;
        Ent3CurvesTest::TearDown();
    }
    // Returns the item numbers of the checked entries, in menu order. A command number carries the
    // menu id as well as the item, and the remainder by 256 leaves the item, the same number the
    // tests pass to PEN_PopUp. Positions count from 1. The menu must exist in the bar, since the
    // result of FindMenu is used directly.
    std::vector<unsigned> checked(unsigned menuId) const
    {
        std::vector<unsigned> on;
        const qozMenu* menu = bar->Menu()->FindMenu(menuId);
        for (int p = 1; p <= menu->EntryCount(); ++p)
            if (const qozMenuItem* it = menu->ItemAt(p); it != nullptr && it->IsChecked()) on.push_back(it->Cmd() % 256);
        return on;
    }

    std::unique_ptr<qozMenuBar> bar;
    std::vector<LineClass*> lines;
};

TEST_F(Ent3PenTest, TheWeightMenuChecksTheItemOfTheControllingWidth)
{
    struct Case {
        float width;
        unsigned mixed;
        std::vector<unsigned> items;
    };
    const float third = PEN_PenMenuGetWt(3);
    // The first case negates this weight, and the sign is what tells a table weight from a fixed
    // width, so a zero or negative entry would make that case meaningless.
    ASSERT_GT(third, 0.0f);
    const Case cases[] = {
        {-third, 0, {3}},          // the negated weight of entry 3
        {2.0f, 0, {11}},           // a fixed width
        {4.0f, 0, {13}},
        {0.5f, 0, {15}},           // anything else
        {2.0f, PEN_MixedWidth, {}}, // the selection's widths differ
    };
    for (const Case& c : cases) {
        kxLineFont pen;
        pen.SetWidth(c.width);
        // The mixed bits are handed in rather than worked out from a selection, so this checks the
        // marking alone. Width 2.0 checks item 11 when the bits are 0 and nothing when
        // PEN_MixedWidth is set.
        SyncPenMenu(&pen, nullptr, nullptr, PEN_SyncAll, c.mixed);
        EXPECT_EQ(checked(MENU_IdWeight), c.items) << "width " << c.width << " mixed " << c.mixed;
    }
}

TEST_F(Ent3PenTest, TwoSelectedLinesOfDifferentWidthsCheckNoWeight)
{
    lines[0]->m_flags.pen.SetWidth(2.0f);
    lines[1]->m_flags.pen.SetWidth(3.0f);
    gSelect->SelectOne(lines[0], 0, 1, 1);
    gSelect->SelectOne(lines[1], 0, 1, 1);
    // Alone, the widths 2.0 and 3.0 would check items 11 and 12. Together they are mixed and no
    // item is checked; once the second line is deselected, 2.0 is the sole width and item 11 comes
    // back.
    PEN_SelectionChange(0);
    EXPECT_EQ(checked(MENU_IdWeight), std::vector<unsigned>{});
    gSelect->DeSelectOne(lines[1], 0, 1, 1);
    PEN_SelectionChange(0);
    EXPECT_EQ(checked(MENU_IdWeight), std::vector<unsigned>{11});
}

// The first selected curve in document order controls, and every shown
// selected entity is compared with its pen, those before it included;
// without a curve the first weighted entity, else the first of any kind,
// else the current pen.
TEST_F(Ent3PenTest, TheControllingPenIsTheFirstCurvesAndEverySelectedEntityIsComparedWithIt)
{
    Pt3D at(1, 1, 0);
    // In document order: the point first, then the lines.
    auto* point = new PointClass(at);
    // Inserted ahead of lines[0] so that the point is first in the document. Only then does the
    // second case show that a curve wins over an earlier entity that is not a curve.
    thelist->InsertBefore(lines[0], point);
    point->m_flags.pen.SetWidth(7.0f);
    lines[0]->m_flags.pen.SetWidth(2.0f);
    lines[1]->m_flags.pen.SetWidth(2.0f);
    lines[2]->m_flags.pen.SetWidth(3.0f);
    struct Case {
        const char* what;
        std::vector<EntData*> selected;
        float width;
        unsigned mixed;
    };
    // In the second case lines[0] controls with 2.0 although the point comes first, and the
    // point's 7.0 then sets the mixed bit. In the third, lines[1] precedes lines[2], so 2.0
    // controls and 3.0 differs. With the point alone there is no curve, so its own 7.0 is used.
    const Case cases[] = {
        {"two curves of one width", {lines[0], lines[1]}, 2.0f, 0},
        {"a point before the curves", {point, lines[0], lines[1]}, 2.0f, PEN_MixedWidth},
        {"curves of two widths", {lines[1], lines[2]}, 2.0f, PEN_MixedWidth},
        {"the later curve alone", {lines[2]}, 3.0f, 0},
        {"only the point", {point}, 7.0f, 0},
        {"nothing", {}, ENT_State().linePen.GetWidth(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeSelect(0);
        for (EntData* e : c.selected) gSelect->SelectOne(e, 0, 1, 0);
        unsigned mixed = 99;
        const kxLineFont pen = PEN_ControllingPen(&mixed);
        EXPECT_EQ(pen.GetWidth(), c.width);
        // Masked to the width bit because the pens may differ in other properties, which this
        // table does not describe.
        EXPECT_EQ(mixed & PEN_MixedWidth, c.mixed);
    }
    gSelect->DeSelect(0);
}

TEST_F(Ent3PenTest, AWeightSectionKeepsTheFirstEightPositiveKeysInFileOrder)
{
    const std::string path = ::testing::TempDir() + "ent3_pens.ini";
    {
        std::ofstream out(path);
        out << "[MetricPens]\nzero=0\nA=0.1\nneg=-1\nB=0.2\nC=0.3\nD=0.4\nE=0.5\nF=0.6\nG=0.7\nH=0.8\nI=0.9\n";
    }
    PEN_LoadWeightTable(path, true);
    char label[64];
    EXPECT_STREQ(PEN_PenMenuGetTxt(1, label, sizeof label), "A");
    EXPECT_STREQ(PEN_PenMenuGetTxt(8, label, sizeof label), "H");
    EXPECT_EQ(PEN_PenMenuGetTxt(9, label, sizeof label), nullptr);
    EXPECT_FLOAT_EQ(PEN_PenMenuGetWt(2), static_cast<float>(UNIT_ConvertFrom(0.2, -1)));
    // An entry is matched by its converted weight, negated. The file's raw 0.2 is not that value,
    // so -0.2 does not match entry 2 even though B was written as 0.2.
    EXPECT_FALSE(PEN_PenMenuItemIsWt(2, -0.2f));
    std::remove(path.c_str());
    // A section without positive keys gives the built-in weights.
    const std::string empty = ::testing::TempDir() + "ent3_pens_empty.ini";
    {
        std::ofstream out(empty);
        out << "[MetricPens]\nzero=0\nneg=-2\n";
    }
    PEN_LoadWeightTable(empty, true);
    EXPECT_STREQ(PEN_PenMenuGetTxt(1, label, sizeof label), "0.18mm");
    EXPECT_NEAR(PEN_PenMenuGetWt(3), UNIT_ConvertFrom(0.35, UNIT_Millimeter), 1e-7);
    std::remove(empty.c_str());
}

TEST_F(Ent3PenTest, AWeightChoiceChangesTheSelectionAsOneUndoCommandOrElseTheCurrentPen)
{
    gSelect->SelectOne(lines[0], 0, 1, 1);
    gSelect->SelectOne(lines[2], 0, 1, 1);
    const float before = ENT_State().linePen.GetWidth();
    PEN_PopUp(MENU_IdWeight, 11);
    EXPECT_EQ(lines[0]->m_flags.pen.GetWidth(), 2.0f);
    EXPECT_EQ(lines[2]->m_flags.pen.GetWidth(), 2.0f);
    EXPECT_NE(lines[1]->m_flags.pen.GetWidth(), 2.0f);
    EXPECT_EQ(ENT_State().linePen.GetWidth(), before);
    // Two entities changed but a single undo command was recorded, so one undo restores both. The
    // nest level back at 0 shows that the selection notifications opened by the command were
    // closed again.
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[0]->m_flags.pen.GetWidth(), 1.0f);

    gSelect->DeSelect(1);
    // With the selection empty the same menu acts on the current pen: item 12 sets 3.0, the lines
    // keep their width, and the check mark follows the current pen.
    PEN_PopUp(MENU_IdWeight, 12);
    EXPECT_EQ(ENT_State().linePen.GetWidth(), 3.0f);
    EXPECT_EQ(lines[0]->m_flags.pen.GetWidth(), 1.0f);
    EXPECT_EQ(checked(MENU_IdWeight), std::vector<unsigned>{12});
}

TEST_F(Ent3PenTest, UnknownPatternAndArrowheadItemsChangeNothing)
{
    gSelect->SelectOne(lines[0], 0, 1, 1);
    const kxLineFont before = lines[0]->m_flags.pen;
    // The pattern menu's items run from 1 to 11, so 12 names no pattern. A line is selected, so a
    // command that failed to reject the item would have something to change and an undo command to
    // record.
    PEN_PopUp(MENU_IdPattern, 12);
    PEN_PopUp(MENU_IdArrowheads, 12);
    EXPECT_EQ(lines[0]->m_flags.pen.GetLineStyle(), before.GetLineStyle());
    EXPECT_EQ(lines[0]->m_flags.pen.GetArrowStart(), before.GetArrowStart());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(Ent3PenTest, TheStartArrowToggleShowsOnAllWhenTheyDifferAndHidesWhenAllShow)
{
    lines[0]->m_flags.pen.ShowArrowStart(1);
    gSelect->SelectOne(lines[0], 0, 1, 1);
    gSelect->SelectOne(lines[1], 0, 1, 1);
    // The first line shows its start arrow and the second does not, so the first toggle turns both
    // on. Now that they agree, the second toggle turns both off. Each toggle is one undo command,
    // hence the count of 2; the direct call on the pen above records none.
    PEN_PopUp(MENU_IdPen, 6);
    EXPECT_EQ(lines[0]->m_flags.pen.QryShowArrowStart(), 1);
    EXPECT_EQ(lines[1]->m_flags.pen.QryShowArrowStart(), 1);
    PEN_PopUp(MENU_IdPen, 6);
    EXPECT_EQ(lines[0]->m_flags.pen.QryShowArrowStart(), 0);
    EXPECT_EQ(lines[1]->m_flags.pen.QryShowArrowStart(), 0);
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(Ent3PenTest, DeletingAUserStyleRenumbersTheLaterStylesInEveryPen)
{
    const long statics = StyleManager->Qty_Static();
    const RGB8 red{255, 0, 0};
    for (const char* name : {"one", "two", "three", "four"}) ASSERT_NE(StyleManager->AddStyle(name, red, 2.0f, 1, 1.0f), 0);
    // Style ids number the static styles first and the user styles after them, so user style n has
    // the id statics + n. The cast matches the byte in which a pen holds its style id.
    auto id = [statics](int user) { return static_cast<unsigned char>(statics + user); };
    for (int i = 0; i < 4; ++i) lines[i]->m_flags.pen.SetPenStyleId(id(i + 1));
    ENT_State().linePen.SetPenStyleId(id(4));
    // The delete menu counts user styles, so item 2 is "two". Styles "three" and "four" move down
    // to user numbers 2 and 3, and the pens that used them follow. The pen that used "two" falls
    // back to style 0. The current pen is renumbered too, from id(4) to id(3), though it belongs
    // to no entity.
    PEN_PopUp(MENU_IdStyleDelete, 2);
    EXPECT_EQ(StyleManager->Qty_User(), 3);
    EXPECT_EQ(lines[0]->m_flags.pen.GetPenStyle(), id(1));
    EXPECT_EQ(lines[1]->m_flags.pen.GetPenStyle(), 0);
    EXPECT_EQ(lines[2]->m_flags.pen.GetPenStyle(), id(2));
    EXPECT_EQ(lines[3]->m_flags.pen.GetPenStyle(), id(3));
    EXPECT_EQ(ENT_State().linePen.GetPenStyle(), id(3));
    EXPECT_STREQ(StyleManager->GetStyle(id(3))->name, "four");
    // The menu lists the three left, the current pen's checked.
    EXPECT_EQ(checked(MENU_IdStyles), std::vector<unsigned>{static_cast<unsigned>(id(3) + 5)});
}

TEST_F(Ent3PenTest, AStaticStyleItemGivesTheSelectionThatStyle)
{
    gSelect->SelectOne(lines[1], 0, 1, 1);
    // For static styles the item is the style id plus 4, so item 7 gives style 3. User styles are
    // offset by 5 instead, as the second half of the test shows.
    PEN_PopUp(MENU_IdStyles, 7); // the third static style
    EXPECT_EQ(lines[1]->m_flags.pen.GetPenStyle(), 3);
    EXPECT_EQ(lines[0]->m_flags.pen.GetPenStyle(), 0);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(checked(MENU_IdStyles), std::vector<unsigned>{7});
    // The first user style's item is its id plus 5.
    ASSERT_NE(StyleManager->AddStyle("Mine", RGB8{0, 255, 0}, 3.0f, 2, 1.0f), 0);
    // A new style is added at the end, so the total count is also its id.
    const unsigned char mine = static_cast<unsigned char>(StyleManager->Qty());
    PEN_PopUp(MENU_IdStyles, static_cast<short>(mine + 5));
    EXPECT_EQ(lines[1]->m_flags.pen.GetPenStyle(), mine);
    // Choosing a style also gives the pen the style's width, here the 3.0 it was added with.
    EXPECT_EQ(lines[1]->m_flags.pen.GetWidth(), 3.0f);
    EXPECT_EQ(checked(MENU_IdStyles), std::vector<unsigned>{static_cast<unsigned>(mine + 5)});
    UNDO_UndoCmd(0);
    EXPECT_EQ(lines[1]->m_flags.pen.GetPenStyle(), 3);
}

TEST_F(Ent3PenTest, ThePenStylesDialogStoresTheWeightOfTheChosenTableEntry)
{
    const std::string path = ::testing::TempDir() + "ent3_pens30.ini";
    {
        std::ofstream out(path);
        out << "[MetricPens]\n0.18=0.18\n0.25=0.25\n0.30=0.30\n0.50=0.50\n";
    }
    PEN_LoadWeightTable(path, true);
    // The file can go at this point because the weights have already been read into the table.
    std::remove(path.c_str());
    PenStyleValues v;
    v.name = "Thirty";
    // The dialog's weight list counts from 0 while the table counts from 1, so item 2 is table
    // entry 3.
    v.weightItem = 2; // the label "0.30"
    v.colourItem = 2;
    v.patternItem = 3;
    v.scale = 2.0;
    // A user style number of 0 adds a new style, which is then found under the highest id. Its
    // weight is stored negated, which marks it as a table weight and not a fixed width.
    ASSERT_TRUE(PENSTYLE_Commit(0, v));
    const classStyle* style = StyleManager->GetStyle(static_cast<unsigned char>(StyleManager->Qty()));
    ASSERT_NE(style, nullptr);
    EXPECT_STREQ(style->name, "Thirty");
    // The table's values are in the current units.
    EXPECT_NEAR(style->weight, -UNIT_ConvertFrom(0.30, -1), 1e-7);
    EXPECT_EQ(style->pattern, 3);
    EXPECT_FLOAT_EQ(style->scale, 2.0f);
    // Editing it shows that entry again; an empty name stores nothing.
    EXPECT_EQ(PENSTYLE_InitialValues(static_cast<unsigned>(StyleManager->Qty_User())).weightItem, 2);
    v.name.clear();
    const long before = StyleManager->Qty();
    EXPECT_FALSE(PENSTYLE_Commit(0, v));
    EXPECT_EQ(StyleManager->Qty(), before);
    // Widths 1 to 4 and the lists' other items.
    EXPECT_EQ(PENSTYLE_WidthOfItem(9), 2.0f);
    EXPECT_EQ(PENSTYLE_ItemOfWidth(3.0f), 10);
    // 0.7 is neither a table weight nor one of the whole widths, and it lands on item 8, just
    // below the item of width 2.
    EXPECT_EQ(PENSTYLE_ItemOfWidth(0.7f), 8);
}

TEST_F(Ent3PenTest, ThePenStylesDialogStartsFromTheEditedStyleAndRestylesItsPens)
{
    const RGB8 blue{0, 0, 255};
    ASSERT_NE(StyleManager->AddStyle("Edited", blue, -PEN_PenMenuGetWt(3), 5, 1.5f), 0);
    const unsigned char id = static_cast<unsigned char>(StyleManager->Qty());
    lines[2]->m_flags.pen.SetPenStyle(lines[2], id);
    {
        // The dialog takes the user style number, whereas GetStyle and the pens use the full id
        // that also counts the static styles. ModifyStyle below takes the user number as well.
        qozPenStylesDlgC dialog(static_cast<unsigned>(StyleManager->Qty_User()), 0);
        const PenStyleValues shown = dialog.Values();
        EXPECT_EQ(shown.name, "Edited");
        EXPECT_EQ(shown.weightItem, 2);
        EXPECT_EQ(shown.patternItem, 5);
        EXPECT_NEAR(shown.scale, 1.5, 1e-6);
        EXPECT_TRUE(shown.scaleValid);
        // Stored again as it stands: the style and its pens keep the values.
        StyleManager->ModifyStyle(static_cast<unsigned char>(StyleManager->Qty_User()), "Edited", blue, 2.0f, 5, 1.5f);
        // The style was set to width 2.0 behind the dialog's back, so the weight found afterwards
        // can only come from the values the dialog held. The commit also carries that weight to
        // lines[2], whose pen uses the style.
        EXPECT_TRUE(dialog._Commit());
    }
    EXPECT_NEAR(StyleManager->GetStyle(id)->weight, -PEN_PenMenuGetWt(3), 1e-7);
    EXPECT_NEAR(lines[2]->m_flags.pen.GetWidth(), -PEN_PenMenuGetWt(3), 1e-7);
    EXPECT_EQ(lines[2]->m_flags.pen.GetPenStyle(), id);
}

TEST_F(Ent3PenTest, AStyleColourMissingFromTheColourTableIsKeptWhenStoredAgain)
{
    const RGB8 odd{26, 43, 60};
    // Precondition of the test: with this colour in the table, the dialog would have an ordinary
    // item for it and no need for one of its own.
    ASSERT_EQ(rgbTable->RGBToIndex(odd, -1, 0), -1);
    ASSERT_NE(StyleManager->AddStyle("Odd", odd, -PEN_PenMenuGetWt(1), 0, 1.0f), 0);
    const unsigned user = static_cast<unsigned>(StyleManager->Qty_User());
    {
        qozPenStylesDlgC dialog(user, 0);
        const PenStyleValues shown = dialog.Values();
        EXPECT_TRUE(shown.hasOwnColour);
        // The dialog offers an extra item for the style's own colour and starts on it, so storing
        // without a new choice writes the exact colour back.
        EXPECT_EQ(shown.colourItem, shown.ownColourItem);
        EXPECT_TRUE(dialog._Commit());
    }
    EXPECT_EQ(StyleManager->GetStyle(static_cast<unsigned char>(StyleManager->Qty()))->colour, odd);
}

TEST_F(Ent3PenTest, TheDefaultPenComesBackFromThePreferencesFile)
{
    const std::string path = ::testing::TempDir() + "ent3_default_pen.ini";
    {
        // The block ends the IniFile's life before the file is read back by PEN_LoadDefaultPen.
        IniFile ini(path, true);
        ini.PutRGB("DefaultPen", "PenColor", 10, 20, 30);
        ini.PutSFLOAT("DefaultPen", "PenWeight", 3.0f);
        ini.PutINT16("DefaultPen", "PenPattern", 4);
        ini.PutINT16("DefaultPen", "PenArrowStartStyle", 6);
        ini.PutBool("DefaultPen", "PenArrowEndShow", true);
        ini.PutINT16("DefaultFill", "FillPattern", 8);
    }
    PEN_LoadDefaultPen(path);
    const kxLineFont& pen = ENT_State().linePen;
    EXPECT_EQ(pen.GetRGB(), (RGB8{10, 20, 30}));
    EXPECT_EQ(pen.GetWidth(), 3.0f);
    EXPECT_EQ(pen.GetLineStyle(), 4);
    EXPECT_EQ(pen.GetArrowStart(), 6);
    EXPECT_EQ(pen.QryShowArrowEnd(), 1);
    EXPECT_EQ(PEN_CurPattern(), 8);
    // No fill colour stored: the default pen's colour.
    EXPECT_EQ(globals->FillColor(), (RGB8{10, 20, 30}));
    std::remove(path.c_str());
}

TEST_F(Ent3PenTest, ThePatternItemsNameTheTablesPatternsAndTheRestReadUnusedAndDisabled)
{
    // A pattern file of the user's own that holds no pattern, so that the
    // shipped set is not copied in and items are left over.
    std::ofstream(testing_support::SettingsHome::settingsFile(28)).flush();
    LFM_InitTable();
    const double dash[2] = {0.1, 0.05};
    LFM_AddFont("Dash", "long", 2, dash);
    LFM_AddFont("Dot", "short", 2, dash);
    const short patterns = LFM_GetTableSize();
    // Both branches of the loop below need a case: the two added patterns guarantee named items,
    // and fewer than 11 patterns guarantees unused ones.
    ASSERT_LT(patterns, 11) << "some items must be left over";
    PEN_LineStyleChange();
    for (short i = 0; i < 11; ++i) {
        // Patterns are indexed from 0 and menu items from 1, so pattern i belongs to item i + 1.
        const qozMenuItem* item = bar->Menu()->FindItem(MENU_CommandNumber(MENU_IdPattern, unsigned(i + 1)));
        ASSERT_NE(item, nullptr) << i;
        if (i < patterns) {
            char name[32] = {}, description[19] = {};
            ASSERT_EQ(LFM_GetInfo(i, name, description), 1);
            EXPECT_EQ(std::string(item->Label()), std::string(name) + " " + description) << i;
            EXPECT_NE(item->IsEnabled(), 0) << i;
        } else {
            EXPECT_STREQ(item->Label(), "unused") << i;
            EXPECT_EQ(item->IsEnabled(), 0) << i;
        }
    }
    // A pattern added later takes its item back.
    LFM_AddFont("Chain", "mixed", 2, dash);
    // The menu is brought up to date by this call, after the table has changed. The variable
    // patterns still holds the old count, so patterns + 1 is the first item that read "unused"
    // before.
    PEN_LineStyleChange();
    const qozMenuItem* added = bar->Menu()->FindItem(MENU_CommandNumber(MENU_IdPattern, unsigned(patterns + 1)));
    EXPECT_STREQ(added->Label(), "Chain mixed");
    EXPECT_NE(added->IsEnabled(), 0);
    LFM_CleanUp();
}

// Adds a closed curve that can be turned into a polygon, and starts from a known current fill of
// colour 9, 9, 9 and pattern 0. Those values differ from the ones the tests choose, so an unwanted
// change of the current fill shows up.
class Ent3FillTest : public Ent3PenTest {
protected:
    void SetUp() override
    {
        Ent3PenTest::SetUp();
        POLY_InstallPropertyHooks();
        circle = add(new CircleClass(Pt3D(30, 30, 0), 5.0));
        circle->Regen();
        globals->FillColor(RGB8{9, 9, 9});
        POLY_SetFillPattern(0);
    }
    void TearDown() override
    {
        // The property hooks are global, so they go back to their defaults here; otherwise the
        // ones installed in SetUp would stay in place for later tests.
        PROPERTY_Hooks() = PropertyHooks{};
        POLY_SetFillPattern(0);
        Ent3PenTest::TearDown();
    }
    // Collects the document's polygons afresh on each call, since the fill commands create them
    // along the way. The cast relies on the type tag being ENT_POLYGON. The pointers are borrowed
    // from the document.
    std::vector<PolyClass*> polygons() const
    {
        std::vector<PolyClass*> out;
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.type == ENT_POLYGON) out.push_back(static_cast<PolyClass*>(e));
        });
        return out;
    }
    CircleClass* circle = nullptr;
};

TEST_F(Ent3FillTest, AnythingToFillTurnsSelectedClosedCurvesIntoSelectedPolygons)
{
    EXPECT_FALSE(IsHereAnythingToFill()) << "nothing selected";
    EXPECT_TRUE(polygons().empty());
    gSelect->SelectOne(circle, 0, 1, 1);
    // This is more than a query: it converts the selected circle into a polygon and moves the
    // selection to it. That is why the second call finds a polygon already selected and makes no
    // further one.
    EXPECT_TRUE(IsHereAnythingToFill());
    ASSERT_EQ(polygons().size(), 1u);
    EXPECT_NE(polygons()[0]->m_flags.selected, 0);
    EXPECT_EQ(circle->m_flags.selected, 0) << "the circle stays, deselected";
    // A selected polygon is something to fill without making another.
    EXPECT_TRUE(IsHereAnythingToFill());
    EXPECT_EQ(polygons().size(), 1u);
}

TEST_F(Ent3FillTest, AFillColourGivesAnUnfilledPolygonTheSolidPatternAndLeavesTheCurrentFill)
{
    gSelect->SelectOne(circle, 0, 1, 1);
    // With only a circle selected, the command first makes the polygon and then fills it. Its
    // pattern goes from none to 1, so the colour is visible.
    PopupPenFillColor(3); // red
    ASSERT_EQ(polygons().size(), 1u);
    PolyClass* polygon = polygons()[0];
    EXPECT_EQ(polygon->Info().fillColor, (RGB8{255, 0, 0}));
    EXPECT_EQ(polygon->Info().fillPattern, 1) << "a colour without a pattern would not show";
    EXPECT_EQ(globals->FillColor(), (RGB8{9, 9, 9})) << "the current fill stays";
    // A pattern already there is kept by a new colour.
    polygon->Info().fillPattern = 8;
    PopupPenFillColor(5);
    EXPECT_EQ(polygon->Info().fillColor, (RGB8{0, 255, 0}));
    EXPECT_EQ(polygon->Info().fillPattern, 8);
    // Undo gives the polygon its fill back.
    undoList.PerformUndo(0);
    EXPECT_EQ(polygon->Info().fillColor, (RGB8{255, 0, 0}));
}

TEST_F(Ent3FillTest, AFillPatternWithNothingToFillBecomesTheCurrentPattern)
{
    // The argument is a menu choice and not the pattern number: choice 3 gives pattern 4 and
    // choice 4 gives pattern 8. Nothing is selected here, so the choice goes to the current
    // pattern; with the circle selected below, it goes to the new polygon instead.
    PopupPenFillPat(3);
    EXPECT_EQ(PEN_CurPattern(), 4);
    EXPECT_TRUE(polygons().empty());
    gSelect->SelectOne(circle, 0, 1, 1);
    PopupPenFillPat(4);
    ASSERT_EQ(polygons().size(), 1u);
    EXPECT_EQ(polygons()[0]->Info().fillPattern, 8);
    EXPECT_EQ(PEN_CurPattern(), 4) << "the current pattern stays";
}

} // namespace
