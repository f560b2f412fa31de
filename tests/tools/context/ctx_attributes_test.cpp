// The attribute sub-menus (layer, colour, resolution, text size and style)
// with their check marks and choices, the text font palette set from the
// selection, and the eye dropper with its switches and filters dialog.
#include "tools/context/attribute_menus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ctx_fixture.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "tools/context/font_palettes.h"
#include "tools/context/object_menu.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

using ctx_testing::CtxDimension;
using ctx_testing::CtxText;

// The fixture supplies two lines. Most tests build a sub-menu for some entities, look at which
// positions are checked, then call the matching handler with an item number and read the entities
// back. Positions count from 1, and the item number is the low byte of an entry's command. The
// later tests drive the font palette, the eye dropper and its dialog through the same selection
// and undo list.
class CtxAttributesTest : public ctx_testing::CtxMenuTest {
protected:
    void SetUp() override
    {
        CtxMenuTest::SetUp();
        a = add(new LineClass(Pt3D(20, 20, 0), Pt3D(40, 20, 0)));
        b = add(new LineClass(Pt3D(60, 50, 0), Pt3D(80, 50, 0)));
    }
    void TearDown() override
    {
        // Runs before the base tear-down, while the selection and the drawing the palette works
        // with are still there.
        DLG_SelectFont(nullptr);
        CtxMenuTest::TearDown();
    }
    // The system font, two fonts of the menus and the stick font.
    static void addFonts()
    {
        // The order counts: System is entry 0, Sans 1, Serif 2 and Stick 3. The tests use these
        // entry numbers as menu items and the second argument, such as 12 for Serif, as the font
        // of a text.
        gFontTable.Add("System", 0, 0, 0);
        gFontTable.Add("Sans", 11, 1, 1);
        gFontTable.Add("Serif", 12, 1, 1);
        gFontTable.Add("Stick", 32000, 0, 1);
    }
    LineClass* a = nullptr;
    LineClass* b = nullptr;
};

TEST_F(CtxAttributesTest, TheLayerMenuChecksOnlyASharedLayerAndListsAtMost250)
{
    std::vector<uint16_t> layers;
    for (int i = 0; i < 6; ++i) layers.push_back(layerlist->AddLayerUser(("L" + std::to_string(i)).c_str(), 0, 0));
    // The lines sit on different layers at first, so no single layer is right for both and nothing
    // may be checked.
    a->ChangeLayer(layers[3], nullptr);
    b->ChangeLayer(layers[5], nullptr);
    std::vector<EntData*> both{a, b};
    {
        // Each popup lives in a block of its own, so it is gone before the next one is built from
        // the changed entities.
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        qozMenu* menu = AddLayerSubMenu(both, &popup);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(checkedPositions(menu).empty());
    }
    b->ChangeLayer(layers[3], nullptr);
    {
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        qozMenu* menu = AddLayerSubMenu(both, &popup);
        const std::vector<int> on = checkedPositions(menu);
        ASSERT_EQ(on.size(), 1u);
        // The entry is identified by the layer id it carries, because its position depends on the
        // order of the layers.
        EXPECT_EQ(menu->ItemAt(on[0])->Value1(), layers[3]);
        // Choosing another entry moves both, as one command.
        const int target = [&] {
            for (int p = 1; p <= menu->EntryCount(); ++p)
                if (menu->ItemAt(p) != nullptr && menu->ItemAt(p)->Value1() == layers[1]) return p;
            // Positions start at 1, so 0 can mean not found and the assertion below catches it.
            return 0;
        }();
        ASSERT_GT(target, 0);
        HandleLayerSubMenu(both, static_cast<unsigned>(target), menu);
        EXPECT_EQ(a->LayerId(), layers[1]);
        EXPECT_EQ(b->LayerId(), layers[1]);
        // The one undo has to bring back layer 3, the layer from before the choice.
        UNDO_UndoCmd(0);
        EXPECT_EQ(a->LayerId(), layers[3]);
    }
    // 300 layers, some nested: the first 250 in depth-first order, then the
    // separator and the other-layer item.
    const uint16_t parent = layerlist->AddLayerUser("Parent", 0, 0);
    // The first five go under Parent and the rest to the top level. With the six layers from above
    // there are well over 250, so the limit is reached.
    for (int i = 0; i < 300; ++i) layerlist->AddLayerUser(("N" + std::to_string(i)).c_str(), i < 5 ? parent : 0, 0);
    qozPopupMenu popup(SMARTPOP_ObjectMenu);
    qozMenu* menu = AddLayerSubMenu(both, &popup);
    // 250 layers, the separator and the other-layer item make 252.
    ASSERT_EQ(menu->EntryCount(), 252);
    const std::vector<uint16_t> walk = [] {
        std::vector<uint16_t> order;
        // A std::function, because the walk calls itself by name. A layer is noted before its
        // children, which gives the depth-first order the menu has to match.
        std::function<void(uint16_t)> visit = [&](uint16_t p) {
            for (uint16_t id = layerlist->FindFirst(LAYER_TypeUser, 0, p); id != LAYER_None;
                 id = layerlist->FindNext(id, LAYER_TypeUser, 0, p)) {
                order.push_back(id);
                visit(id);
            }
        };
        visit(0);
        return order;
    }();
    for (int p = 1; p <= 250; ++p) {
        ASSERT_EQ(menu->ItemAt(p)->Value1(), walk[static_cast<size_t>(p - 1)]) << p;
        // Entry p has item number p, so a position can be handed to the layer handler as it is, as
        // was done above.
        EXPECT_EQ(menu->ItemAt(p)->Cmd() % 256, static_cast<unsigned>(p));
    }
    // The other-layer item has the fixed number 254 although it stands at position 252, which
    // keeps it apart from the 250 layer numbers.
    EXPECT_EQ(menu->ItemAt(252)->Cmd() % 256, 254u);
}

TEST_F(CtxAttributesTest, ColourAndResolutionCheckTheSharedValueAndChangeAsOneCommand)
{
    a->Color(RGB8{255, 0, 0});
    b->Color(RGB8{255, 0, 0});
    std::vector<EntData*> both{a, b};
    {
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        AddColor(both, &popup);
        EXPECT_EQ(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_Colour)), std::vector<int>{3});
    }
    // One differing colour is enough to leave the menu without a mark.
    b->Color(RGB8{1, 2, 3});
    {
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        AddColor(both, &popup);
        EXPECT_TRUE(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_Colour)).empty());
    }
    // Only the first line is selected, yet both must turn blue: the handler works on the list it
    // is given, not on the selection.
    gSelect->SelectOne(a, 0, 1, 1);
    HandleColor(both, 7);
    EXPECT_EQ(a->Color(), (RGB8{0, 0, 255}));
    EXPECT_EQ(b->Color(), (RGB8{0, 0, 255}));
    EXPECT_NE(a->m_flags.selected, 0) << "the selection stays";
    UNDO_UndoCmd(0);
    // The lines had different colours before the command, so the undo must restore each one's own
    // rather than one shared value.
    EXPECT_EQ(b->Color(), (RGB8{1, 2, 3}));

    struct Case {
        unsigned item;
        unsigned char level;
    } const cases[] = {{1, 4}, {2, 5}, {3, 3}, {4, 2}, {5, 1}};
    // The levels do not follow the item order: items 1 and 2 give 4 and 5, then 3, 4 and 5 give 3,
    // 2 and 1. Each round sets a level through the handler and rebuilds the menu, so the mapping
    // is tested in both directions.
    for (const Case& k : cases) {
        HandleResolution(both, k.item);
        EXPECT_EQ(a->m_flags.resolution, k.level) << k.item;
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        AddResolution(both, &popup);
        EXPECT_EQ(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_Resolution)), std::vector<int>{int(k.item)});
    }
}

TEST_F(CtxAttributesTest, PenSubMenusCheckTheSharedWidthPatternAndStyle)
{
    std::vector<EntData*> both{a, b};
    struct Case {
        float width;
        std::vector<int> positions;
    } const widths[] = {{2.0f, {11}}, {2.5f, {15}}, {1.0f, {10}}};
    for (const Case& c : widths) {
        a->m_flags.pen.SetWidth(c.width);
        b->m_flags.pen.SetWidth(c.width);
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        AddWeight(both, &popup);
        EXPECT_EQ(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_Weight)), c.positions) << c.width;
    }
    // Now the widths are 1 and 3.
    b->m_flags.pen.SetWidth(3.0f);
    {
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        AddWeight(both, &popup);
        EXPECT_TRUE(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_Weight)).empty()) << "widths differ";
    }
    // Patterns: the shared pattern's entry, past the listed ones the other
    // pattern entry.
    LFM_InitTable();
    const double dash[2] = {0.1, 0.05};
    // Fills the table up to 13 entries, so that pattern 12, the highest one used below, exists.
    while (LFM_GetTableSize() < 13)
        LFM_AddFont(("P" + std::to_string(LFM_GetTableSize())).c_str(), "dashes", 2, dash);
    for (unsigned char pattern : {0, 2, 12}) {
        a->m_flags.pen.SetLineStyle(pattern);
        b->m_flags.pen.SetLineStyle(pattern);
        qozPopupMenu popup(SMARTPOP_ObjectMenu);
        AddPattern(both, &popup);
        const qozMenu* menu = popup.Menu()->FindMenu(ATTRMENU_Pattern);
        const std::vector<int> on = checkedPositions(menu);
        ASSERT_EQ(on.size(), 1u) << int(pattern);
        // Patterns up to 10 have the item one above their number, so 0 gives item 1 and 2 gives
        // item 3. Those above 10 share item 13.
        EXPECT_EQ(menu->ItemAt(on[0])->Cmd() % 256, pattern > 10 ? 13u : unsigned(pattern + 1)) << int(pattern);
    }
    // Without user styles the delete and modify lists are there but off.
    LFM_CleanUp();
    // With a user style present the two lists would have something to offer, so the checks below
    // need there to be none.
    ASSERT_EQ(StyleManager->Qty_User(), 0);
    a->m_flags.pen.SetPenStyleId(3);
    b->m_flags.pen.SetPenStyleId(3);
    qozPopupMenu popup(SMARTPOP_ObjectMenu);
    AddStyle(both, &popup);
    const qozMenu* styles = popup.Menu()->FindMenu(ATTRMENU_PenStyle);
    // The mark stands at position 7 for pen style 3, so the position is not the style number.
    EXPECT_EQ(checkedPositions(styles), std::vector<int>{7});
    EXPECT_FALSE(platformItemEnabled(styles, 2));
    EXPECT_FALSE(platformItemEnabled(styles, 3));
}

TEST_F(CtxAttributesTest, TextSizeAndStyleMenusFollowTheTextAndChangeIt)
{
    // The arguments after the point are the font, the height in points and the style, here 7, 12
    // and bold.
    CtxText* text = add(new CtxText(Pt3D(10, 10, 0), 7, 12.0, 1));
    qozPopupMenu popup(SMARTPOP_ObjectMenu);
    AddTextSize(text, &popup);
    AddTextStyle(text, &popup);
    EXPECT_EQ(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_TextSize)), std::vector<int>{4}) << "12 points";
    EXPECT_EQ(checkedPositions(popup.Menu()->FindMenu(ATTRMENU_TextStyle)), std::vector<int>{2}) << "bold";
    // An inch document's standard heights are its strings.
    EXPECT_EQ(popup.Menu()->FindMenu(ATTRMENU_TextSize)->ItemAt(11)->Label(), S(1938));

    HandleTextSize(text, 7);
    EXPECT_DOUBLE_EQ(text->height, 24.0);
    // Item 3 adds to the style instead of replacing it: bold 1 and italic 2 make 3. Item 1 clears
    // both.
    HandleTextStyle(text, 3);
    EXPECT_EQ(text->style, 3) << "italic added";
    HandleTextStyle(text, 1);
    EXPECT_EQ(text->style, 0);
    UNDO_UndoCmd(0);
    EXPECT_GT(text->regens, 0);
}

TEST_F(CtxAttributesTest, TheTextFontMenuChecksTheTextsFontAndAChoiceChangesItAsOneCommand)
{
    addFonts();
    // The text holds the font number 12, whereas the menu item is the table entry, 2.
    CtxText* text = add(new CtxText(Pt3D(10, 10, 0), 12, 12.0, 0));
    qozPopupMenu popup(SMARTPOP_ObjectMenu);
    AddTextFont(text, &popup);
    const qozMenu* fonts = popup.Menu()->FindMenu(ATTRMENU_TextFont);
    ASSERT_NE(fonts, nullptr);
    const std::vector<int> on = checkedPositions(fonts);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(fonts->ItemAt(on[0])->Cmd() % 256, 2u) << "Serif, table entry 2";
    // The font dialog item at both ends.
    EXPECT_EQ(fonts->ItemAt(1)->Cmd() % 256, 255u);
    EXPECT_EQ(fonts->ItemAt(static_cast<int>(fonts->EntryCount()))->Cmd() % 256, 255u);

    // The choice is a table entry and the text receives that entry's font number, so item 1 gives
    // 11 and item 3 gives 32000. The sub-type changes along with the font.
    HandleTextFont(text, 1);
    EXPECT_EQ(text->font, 11);
    EXPECT_EQ(text->m_flags.subType, 1) << "a level text";
    HandleTextFont(text, 3);
    EXPECT_EQ(text->font, 32000);
    EXPECT_EQ(text->m_flags.subType, 2) << "the stick font";
    UNDO_UndoCmd(0);
    EXPECT_GT(text->regens, 1);
}

TEST_F(CtxAttributesTest, TheFontPaletteShowsTheFontSizeAndBoldOfATwelvePointBoldText)
{
    addFonts();
    CtxText* text = add(new CtxText(Pt3D(10, 10, 0), 12, 12.0, 1));
    // The palette takes its values from the selection, so the text is selected before the palette
    // is opened.
    gSelect->SelectOne(text, 0, 1, 1);
    DLG_SelectFont(gSelect);
    FontPaletteState s = DLG_SelectFontState();
    ASSERT_TRUE(s.exists);
    EXPECT_TRUE(s.shown);
    EXPECT_EQ(s.fontItem, 1) << "Serif: table entry 2, drop-down item 1";
    EXPECT_EQ(s.sizeItem, 3) << "12pt";
    EXPECT_TRUE(s.bold);
    EXPECT_FALSE(s.italic);

    // A size with no item of its own shows none; italic only unchecks Bold.
    DLG_SelectFontUpdate(2, 0);
    DLG_SelectFontUpdate(3, 2);
    // The state is a copy, so it has to be fetched again after an update.
    s = DLG_SelectFontState();
    EXPECT_EQ(s.sizeItem, -1);
    EXPECT_FALSE(s.bold);
    EXPECT_TRUE(s.italic);
    DLG_SelectFontOnScreen(0);
    EXPECT_FALSE(DLG_SelectFontState().shown);
    DLG_SelectFontUpdate(1, 3);
    EXPECT_EQ(DLG_SelectFontState().fontItem, 1) << "a hidden palette is left alone";
}

// The menu action below captures nothing, so its counter lives in static storage and the test sets
// it to zero before use.
int& fontCommands()
{
    static int n = 0;
    return n;
}

TEST_F(CtxAttributesTest, ChoosingTheSameFontTwiceRunsTheFontCommandOnce)
{
    addFonts();
    qozMenuBar bar(1);
    // Menu 144 gets items 1 and 2 for the two table entries that follow System. Their action does
    // nothing but count, so the test sees how often the palette really runs a command.
    auto* fonts = new qozMenu("Font", 144 * 256, 1);
    bar.Menu()->AddItem(fonts);
    for (unsigned i = 1; i <= 2; ++i)
        fonts->AddItem(new qozMenuItem("f", MENU_CommandNumber(144, i), 0, 0,
                                       [](unsigned, unsigned) -> short { return static_cast<short>(++fontCommands()); },
                                       144, i));
    bar.Finalize();
    menuBar = &bar;
    fontCommands() = 0;
    DLG_SelectFont(gSelect);
    qozDialog* palette = DLG_SelectFontDialog();
    ASSERT_NE(palette, nullptr);
    auto* list = dynamic_cast<qozDropDownControl*>(palette->FindControl(102));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 2; ++i) {
        // Item 0 is chosen in both rounds and the change event is sent by hand each time. The
        // second event reports the font already in use and must not run the command again.
        list->SetCurItem(0u);
        qozEventBaseList changed(EVT_LIST_SELCHANGE, list);
        palette->DispatchEvent(102, changed);
    }
    EXPECT_EQ(fontCommands(), 1);
    // The bar is a local object, so the global must let go of it before the test returns.
    menuBar = nullptr;
}

TEST_F(CtxAttributesTest, ThePenOfALineGoesOntoADimensionThatKeepsItsColourAndSettings)
{
    a->m_flags.pen.SetWidth(3.0f);
    a->m_flags.pen.SetLineStyle(4);
    a->Color(RGB8{255, 0, 0});
    auto* dim = add(new CtxDimension(Pt3D(10, 40, 0)));
    dim->Color(RGB8{0, 255, 0});
    dim->settings.decimals = 5;
    // A full copy, so that the comparison after the eye dropper covers each setting and not just
    // the decimals set here.
    const ctx_testing::CtxDimSettings before = dim->settings;
    // Only the first switch is on, so the width and pattern of the pen come over and the green of
    // the dimension stays.
    entlist_EDFlags = qozEyeDropFlags{1, 0, 0, 0};
    gSelect->SelectOne(dim, 0, 1, 1);
    // The argument is the source and the selected entities are the targets; afterwards the
    // selection is empty, which is why it is built anew for the next round.
    ENTLIST_EyeDropApply(a);
    EXPECT_FLOAT_EQ(dim->m_flags.pen.GetWidth(), 3.0f);
    EXPECT_EQ(dim->m_flags.pen.GetLineStyle(), 4);
    EXPECT_EQ(dim->Color(), (RGB8{0, 255, 0}));
    EXPECT_EQ(dim->settings, before);
    EXPECT_EQ(gSelect->Count(), 0);

    // From a dimension its settings come too; with the colour switch the
    // colour; and one undo takes it all back.
    auto* source = add(new CtxDimension(Pt3D(10, 60, 0)));
    source->settings.decimals = 1;
    source->settings.textHeight = 0.5;
    source->Color(RGB8{9, 9, 9});
    entlist_EDFlags = qozEyeDropFlags{1, 1, 0, 0};
    gSelect->SelectOne(dim, 0, 1, 1);
    // The source is selected as well, to show that it is passed over as a target.
    gSelect->SelectOne(source, 0, 1, 1);
    ENTLIST_EyeDropApply(source);
    EXPECT_EQ(dim->settings, source->settings);
    EXPECT_EQ(dim->Color(), (RGB8{9, 9, 9}));
    EXPECT_EQ(source->settings.decimals, 1) << "the source itself is left alone";
    UNDO_UndoCmd(0);
    EXPECT_EQ(dim->Color(), (RGB8{0, 255, 0}));
}

TEST_F(CtxAttributesTest, OnlyTheLayerSwitchMovesATargetAndTextsAlwaysTakeTheirSettings)
{
    const uint16_t layer = layerlist->AddLayerUser("Target", 0, 0);
    a->ChangeLayer(layer, nullptr);
    b->Color(RGB8{0, 0, 255});
    // Only the last switch, the layer, is on, so the target moves to the new layer but stays blue.
    entlist_EDFlags = qozEyeDropFlags{0, 0, 0, 1};
    gSelect->SelectOne(b, 0, 1, 1);
    ENTLIST_EyeDropApply(a);
    EXPECT_EQ(b->LayerId(), layer);
    EXPECT_EQ(b->Color(), (RGB8{0, 0, 255}));

    CtxText* from = add(new CtxText(Pt3D(0, 0, 0), 12, 18.0, 2));
    CtxText* to = add(new CtxText(Pt3D(0, 30, 0), 11, 9.0, 0));
    gSelect->SelectOne(to, 0, 1, 1);
    // The switches are still those from above, with the layer alone on, yet font, height and style
    // are copied from text to text.
    ENTLIST_EyeDropApply(from);
    EXPECT_EQ(to->font, 12);
    EXPECT_DOUBLE_EQ(to->height, 18.0);
    EXPECT_EQ(to->style, 2);
    // Three settings change, but the text is regenerated just once.
    EXPECT_EQ(to->regens, 1);
}

TEST_F(CtxAttributesTest, TheFiltersDialogOpensOnOptionAndWritesItsSwitches)
{
    entlist_EDFlags = qozEyeDropFlags{};
    // Both calls return 1, so the dialog pointer is what shows whether anything was opened.
    EXPECT_EQ(EyeDropOptionsCallback('x'), 1);
    EXPECT_EQ(entlist_pEyeDropDlg, nullptr) << "only Option itself opens it";
    EXPECT_EQ(EyeDropOptionsCallback(0), 1);
    ASSERT_NE(entlist_pEyeDropDlg, nullptr);
    EXPECT_NE(entlist_pEyeDropDlg->IsManaged(), 0);
    // The test sends the initialising event itself, and the four boxes are read after it, when
    // they show the current switches.
    qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG);
    entlist_pEyeDropDlg->DispatchEvent(100, init);
    for (unsigned id : {101u, 102u, 103u, 104u}) {
        auto* box = dynamic_cast<qozCheckBtnControl*>(entlist_pEyeDropDlg->FindControl(id));
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->IsChecked(), 0) << id;
    }
    auto* render = dynamic_cast<qozCheckBtnControl*>(entlist_pEyeDropDlg->FindControl(103));
    render->SetChecked(0);
    // Setting the box changes only the control; the hit event sent after it is what makes the
    // dialog write the switch.
    qozEventCheckBtn click(EVT_CHECKBTN_HIT, render);
    entlist_pEyeDropDlg->DispatchEvent(103, click);
    EXPECT_EQ(entlist_EDFlags.copyRender, 0);
    EXPECT_EQ(entlist_EDFlags.copyLayer, 1);
    // The dialog's controls go with it, so the box fetched above must not be used after this call.
    EYEDROP_CloseDialog();
    EXPECT_EQ(entlist_pEyeDropDlg, nullptr);
    EXPECT_EQ(entlist_EDFlags.copyRender, 0) << "the switches outlive the dialog";
}

} // namespace
