// The dimension menu commands over a small document of a linear and an
// angular dimension and a line, with a menu bar holding the Dimension menu,
// an undo list, the standards table of the shipped maker's file and
// preferences of the test's own: what each command changes, which undo
// commands it leaves and which "DefaultDim" keys it writes, and the check
// marks that follow the selection.
#include "dimensions/dimension_menus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/ini_file.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "commands/quickbar.h"
#include "dimension_fixture.h"
#include "annotation/text.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension_text.h"
#include "document/undo.h"
#include "entities/solids/solid_regen.h"
#include "entities/core/colour_table.h"
#include "entities/core/document_context.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "platform/draw_hooks.h"
#include "platform/menus.h"
#include "tools/entities/pen_commands.h"
#include "ui/dialog.h"

namespace {

// Points the globals the menu commands work on at objects of the test's own and puts the earlier
// ones back afterwards. Each test picks entities with select, runs a command through DIMEN_PopUp
// and then looks at the dimension, gDimenData, the undo list or the preferences file.
class DimensionMenusTest : public DimensionTest {
protected:
    // The base SetUp must come first: it installs the preferences, resets gDimenData and sets
    // gDimStdDefs to null, which is replaced further down.
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
        gDimenData.toleranceType = 1;
        m_savedSelect = gSelect;
        gSelect = &m_select;
        m_savedUndo = undo;
        // The global has to point at the test's list before a command runs, because undoCommands
        // counts what lands in m_undo.
        undo = &m_undo;
        UNDO_InstallHooks();
        m_savedRgb = rgbTable;
        rgbTable = new RGBTableClass();
        m_savedPen = ENT_State().linePen;
        m_savedPick = PLATFORM_DrawHooks().pickColor;
        SYS_InitMenus();
        m_bar = std::make_unique<qozMenuBar>(1);
        m_bar->Menu()->AddItem(mbar_Dimension());
        m_bar->Finalize();
        // The bar becomes the global one only after the Dimension menu is in it and it is
        // finalized.
        menuBar = m_bar.get();
        PEN_LoadWeightTable("", true);
        // The table of the shipped maker's file and a user's file of the
        // test's own.
        std::filesystem::create_directories(std::filesystem::path(prefsPath()).parent_path());
        m_system = file("SysDimen.ini");
        // The test loads a copy, so nothing written to the table's file reaches the shipped
        // resource.
        std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/SysDimen.ini", m_system);
        m_table.Load(m_system, file("StdDimen.ini"));
        gDimStdDefs = &m_table;
        gPickedColor = RGB8{0, 0, 0};

        // The order of insertion is the document order: the line, the linear dimension, then the
        // angular one. The test of the first selected dimension depends on it.
        line = new LineClass(Pt3D(0, -5, 0), Pt3D(4, -5, 0));
        thelist->Insert(line);
        // The list takes over the entity, hence the release; the fixture keeps a plain pointer and
        // never deletes it.
        linearDim = linear(DIMKIND_Horizontal, Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)).release();
        linearDim->Regen();
        thelist->Insert(linearDim);
        angularDim = new AngularDimen(&gDimenData);
        // Two lines of length 3 from the origin, along x and along y, then the point (1.4, 1.4)
        // twice.
        const Pt3D pts[6] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(1.4, 1.4, 0), Pt3D(1.4, 1.4, 0)};
        angularDim->AssignPts(pts, 6);
        angularDim->Regen();
        thelist->Insert(angularDim);
    }
    // Undoes SetUp from the end: the selection and the undo commands go while the entities they
    // may refer to still exist, and the menu bar pointer is cleared before the bar is destroyed.
    // The base TearDown runs last and restores gDimStdDefs.
    void TearDown() override
    {
        select({});
        m_undo.Clear();
        menuBar = nullptr;
        m_bar.reset();
        SYS_InitMenus();
        PLATFORM_DrawHooks().pickColor = m_savedPick;
        ENT_State().linePen = m_savedPen;
        delete rgbTable;
        rgbTable = m_savedRgb;
        undo = m_savedUndo;
        gSelect = m_savedSelect;
        // Ini files are kept in memory by path. Forgetting the copies makes the next test start
        // from what is on disk.
        IniFile::ForgetCopy(prefsPath());
        IniFile::ForgetCopy(m_system);
        IniFile::ForgetCopy(file("StdDimen.ini"));
        DimensionTest::TearDown();
    }

    static std::string prefsPath() { return FILE_BuildIniFile(2, 0); }
    // Without a drawing window the table forgets its records but the flags
    // stay: they are cleared here.
    void select(std::initializer_list<EntData*> entities)
    {
        thelist->ForEachData([](EntData* e) { e->m_flags.selected = 0; });
        m_select.DeSelect(0);
        // Entities are selected in the order given, which lets a test choose an order other than
        // the document's.
        for (EntData* e : entities) m_select.SelectOne(e, 0, 1, 0);
    }
    long undoCommands() const { return m_undo.UndoCount(); }
    // Gives an empty string when no command was recorded.
    std::string topUndoName() const { return m_undo.TopUndoCmd() != nullptr ? m_undo.TopUndoCmd()->Name() : ""; }
    std::string key(const char* k) const
    {
        IniFile::ForgetCopy(prefsPath());
        const IniFile ini(prefsPath(), false);
        char out[128] = "";
        bool missing = false;
        ini.GetStr("DefaultDim", k, "", out, int(sizeof out), &missing);
        return missing ? "<none>" : out;
    }
    void writeKey(const char* k, const char* value)
    {
        IniFile ini(prefsPath(), true);
        ini.PutStr("DefaultDim", k, value);
    }
    // Gives 0 for a label the table does not hold, so 0 can't be taken for a real standard.
    unsigned short standardId(const char* label)
    {
        const DimStdDefItem* item = m_table.Data(label, nullptr);
        return item != nullptr ? item->data.dimStandard : 0;
    }
    // Lists the checked items from the top of the menu down. One menu can hold several groups and
    // so several marks: the linear menu has one for the decimals and one for the tolerance kind.
    // An unknown menu gives an empty list.
    std::vector<unsigned> checked(unsigned menuId) const
    {
        std::vector<unsigned> on;
        const qozMenu* menu = m_bar->Menu()->FindMenu(menuId);
        if (menu == nullptr) return on;
        // Menu positions count from 1. Entries with command 0 are skipped. An item's number is the
        // low byte of its command, except in the standards menu, where the standard's id is in
        // Value2.
        for (int p = 1; p <= menu->EntryCount(); ++p)
            if (const qozMenuItem* it = menu->ItemAt(p); it != nullptr && it->IsChecked() && it->Cmd() != 0)
                on.push_back(menuId == MENU_IdDimStandards ? it->Value2() : it->Cmd() % 256);
        return on;
    }

    // Plain pointers to entities that were handed to the document's list.
    LineClass* line = nullptr;
    DimenClass* linearDim = nullptr;
    AngularDimen* angularDim = nullptr;

private:
    SelectClass m_select;
    SelectClass* m_savedSelect = nullptr;
    UndoList m_undo;
    UndoList* m_savedUndo = nullptr;
    RGBTableClass* m_savedRgb = nullptr;
    kxLineFont m_savedPen;
    bool (*m_savedPick)(RGB8*, const char*) = nullptr;
    std::unique_ptr<qozMenuBar> m_bar;
    // gDimStdDefs points here during a test. The base TearDown resets that pointer before this
    // member is destroyed.
    DimStdDefs m_table;
    std::string m_system;
};

TEST_F(DimensionMenusTest, ChoosingAStandardWithNothingSelectedKeepsTheKeysTheStandardDoesNotSupply)
{
    // Six of these keys hold settings the standard does not supply; DimArrowType and
    // DimTextPlacement hold settings it does.
    for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
             {"DimFontType", "Sans"}, {"DimFontHeight", "0.3"}, {"DimColor", "1,2,3"}, {"DimWeight", "2"},
             {"DimAngularTextTol", "2"}, {"DimAngularNumDec", "1"}, {"DimArrowType", "4"}, {"DimTextPlacement", "2"}})
        writeKey(k, v);
    const unsigned short iso = standardId(DIMEN_BuiltInStandardLabel(3).c_str());
    ASSERT_NE(iso, 0);
    // With nothing selected the command works on the defaults: gDimenData takes the standard's
    // values and the choice goes to the preferences.
    DIMEN_PopUp(MENU_IdDimStandards, static_cast<short>(iso));
    EXPECT_TRUE(DIMEN_StandardCompare(gDimenData, gDimStdDefs->Data(iso, nullptr)->data));
    EXPECT_EQ(key("DimStandard"), DIMEN_BuiltInStandardLabel(3));
    for (const char* kept : {"DimFontType", "DimFontHeight", "DimColor", "DimWeight", "DimAngularTextTol", "DimAngularNumDec"})
        EXPECT_NE(key(kept), "<none>") << kept << " is not the standard's to remove";
    // Left in place, these keys would override the chosen standard when the defaults are next
    // read.
    for (const char* gone : {"DimArrowType", "DimTextPlacement"}) EXPECT_EQ(key(gone), "<none>") << gone;
    // A change of defaults is no change to the document, so there is nothing to undo.
    EXPECT_EQ(undoCommands(), 0);
    // At the next start the defaults are the chosen standard again, with
    // the keys that stayed.
    DIMEN_InitDimenStruct(&gDimenData, 3);
    // Without a table DIMEN_InitDefaults makes its own. The test keeps a pointer to it and deletes
    // it at the end.
    gDimStdDefs = nullptr;
    DimStdDefs* made = nullptr;
    {
        DIMEN_InitDefaults();
        made = gDimStdDefs;
    }
    EXPECT_EQ(gDimenData.dimStandard, iso);
    // The height comes from the DimFontHeight key that was kept, not from the standard.
    EXPECT_DOUBLE_EQ(gDimenData.textHeight, 0.3);
    delete made;
}

TEST_F(DimensionMenusTest, AStandardForASelectedLinearDimensionKeepsItsLineAndToleranceKind)
{
    // Kind 3 differs from the fixture's default of 1, so a command that reset it would show.
    linearDim->ToleranceType(3);
    linearDim->Regen();
    const double offset = linearDim->FirstOffset(1);
    select({linearDim});
    const unsigned short iso = standardId(DIMEN_BuiltInStandardLabel(3).c_str());
    DIMEN_PopUp(MENU_IdDimStandards, static_cast<short>(iso));
    EXPECT_EQ(linearDim->Settings().dimStandard, iso);
    // The offset places the dimension line, so a standard that brought its own would move the line
    // in the drawing.
    EXPECT_DOUBLE_EQ(linearDim->FirstOffset(1), offset);
    EXPECT_EQ(linearDim->ToleranceType(), 3);
    EXPECT_EQ(undoCommands(), 1);
    EXPECT_EQ(topUndoName(), ISTR_Text(477));
    EXPECT_EQ(key("DimStandard"), "<none>") << "a selection leaves the defaults alone";
}

TEST_F(DimensionMenusTest, ToleranceKindsOfTheLinearMenuKeepTheLowerToleranceSigned)
{
    linearDim->ToleranceType(3);
    linearDim->TolUpper(0.002);
    linearDim->TolLower(-0.001);
    select({linearDim});
    // For these items the kind is the item number less 8: item 12 gives kind 4 and item 11 gives
    // kind 3. Kind 4 holds the lower tolerance as a positive number, kind 3 as a signed one, so
    // -0.001 becomes 0.001 and then -0.001 again, while the upper value stays.
    const struct {
        short item;
        short type;
        double upper, lower;
    } steps[] = {{12, 4, 0.002, 0.001}, {11, 3, 0.002, -0.001}};
    for (const auto& s : steps) {
        DIMEN_PopUp(MENU_IdLinear, s.item);
        EXPECT_EQ(linearDim->ToleranceType(), s.type) << "item " << s.item;
        EXPECT_DOUBLE_EQ(linearDim->TolUpper(), s.upper) << "item " << s.item;
        EXPECT_DOUBLE_EQ(linearDim->TolLower(), s.lower) << "item " << s.item;
    }
    // Each choice is a command of its own.
    EXPECT_EQ(undoCommands(), 2);
}

TEST_F(DimensionMenusTest, AToleranceKindAsADefaultSetsTheLowerToleranceSign)
{
    // Nothing is selected, so the sign rule is applied to gDimenData in place of a dimension.
    DIMEN_PopUp(MENU_IdLinear, 12);
    EXPECT_EQ(gDimenData.toleranceType, 4);
    EXPECT_DOUBLE_EQ(gDimenData.tolLower, 0.001);
    EXPECT_EQ(key("DimLinearTextTol"), "4");
    // Item 10 gives kind 2, which wants the lower tolerance negative again.
    DIMEN_PopUp(MENU_IdLinear, 10);
    EXPECT_EQ(gDimenData.toleranceType, 2);
    EXPECT_DOUBLE_EQ(gDimenData.tolLower, -0.001);
}

TEST_F(DimensionMenusTest, LinearCommandsLeaveAngularDimensionsAloneAndAngularOnesLinearDimensions)
{
    select({linearDim, angularDim});
    const short angularBefore = angularDim->DimNumDecimals();
    // In both menus the number of decimals is the item less one: item 6 of the linear menu gives
    // 5, item 3 of the angular menu gives 2. Both dimensions are selected, so each command has to
    // choose by kind.
    DIMEN_PopUp(MENU_IdLinear, 6);
    EXPECT_EQ(linearDim->DimNumDecimals(), 5);
    EXPECT_EQ(angularDim->DimNumDecimals(), angularBefore);
    const short linearBefore = linearDim->DimNumDecimals();
    DIMEN_PopUp(MENU_IdDimAngular, 3);
    EXPECT_EQ(angularDim->DimNumDecimals(), 2);
    EXPECT_EQ(linearDim->DimNumDecimals(), linearBefore);
    // A linear tolerance decimals command with only the angular one selected
    // changes nothing and records no command.
    select({angularDim});
    // Compared with the count before and not with 0, since the two commands above have already
    // been recorded.
    const long commands = undoCommands();
    DIMEN_PopUp(MENU_IdDimLinearTol, 4);
    EXPECT_EQ(undoCommands(), commands);
}

TEST_F(DimensionMenusTest, TheAngularToleranceItemsSetTheTypesOfTheirTable)
{
    // Indexed by item - 8. The angular menu needs a table because its kinds don't run in step with
    // the items: item 10 gives 13 and item 11 gives 5.
    const short types[] = {1, 2, 13, 5, 6, 7, 8};
    for (short item = 8; item <= 14; ++item) {
        const short type = types[item - 8];
        select({angularDim});
        DIMEN_PopUp(MENU_IdDimAngular, item);
        EXPECT_EQ(angularDim->ToleranceType(), type) << "selected, item " << item;
        // The decimals items stand above the tolerance items, so the mark of the tolerance kind is
        // the last one in the list.
        EXPECT_EQ(checked(MENU_IdDimAngular).back(), static_cast<unsigned>(item)) << "its check mark";
        select({});
        DIMEN_PopUp(MENU_IdDimAngular, item);
        // The angular default has a global of its own, apart from gDimenData.toleranceType.
        EXPECT_EQ(gAngularTextTolType, type) << "default, item " << item;
        EXPECT_EQ(key("DimAngularTextTol"), std::to_string(type));
    }
}

TEST_F(DimensionMenusTest, ACancelledColourPickerChangesNothing)
{
    // Returning false stands for a cancelled picker; item 10 of the colour menu is the one that
    // opens it.
    PLATFORM_DrawHooks().pickColor = [](RGB8*, const char*) { return false; };
    // Runs once on the selected dimension and once on the defaults, because a cancel must stop
    // both paths.
    for (bool withSelection : {true, false}) {
        select(withSelection ? std::initializer_list<EntData*>{linearDim} : std::initializer_list<EntData*>{});
        const RGB8 before = linearDim->m_flags.pen.GetRGB();
        DIMEN_PopUp(MENU_IdDimColour, 10);
        EXPECT_TRUE(linearDim->m_flags.pen.GetRGB() == before);
        EXPECT_EQ(undoCommands(), 0);
        EXPECT_EQ(key("DimColor"), "<none>");
    }
    // A colour picked is applied and kept for the next time.
    PLATFORM_DrawHooks().pickColor = [](RGB8* c, const char*) {
        *c = RGB8{10, 20, 30};
        return true;
    };
    select({linearDim});
    DIMEN_PopUp(MENU_IdDimColour, 10);
    EXPECT_TRUE(linearDim->m_flags.pen.GetRGB() == (RGB8{10, 20, 30}));
    // The picked colour is kept in a global as well as in the dimension's pen.
    EXPECT_TRUE(gPickedColor == (RGB8{10, 20, 30}));
    EXPECT_EQ(undoCommands(), 1);
}

TEST_F(DimensionMenusTest, ASelectionWithoutDimensionsChangesNeitherDimensionsNorDefaults)
{
    // A selection that holds no dimension must not be treated like an empty selection, which would
    // change the defaults.
    select({line});
    const DimenStruct before = gDimenData;
    // The hook is a plain function pointer, so its lambda can't capture. The counter is static for
    // that reason and is set to 0 again for a repeated run.
    static int said = 0;
    said = 0;
    const auto savedPrompt = DLGC_Hooks().promptMessage;
    DLGC_Hooks().promptMessage = [](short, short, const char* text) {
        if (text != nullptr && ISTR_Text(6549) == text) ++said;
    };
    // One item from each of eleven menus, so the message has to be counted eleven times below.
    const struct {
        short menu, item;
    } commands[] = {{MENU_IdDimArrowheads, 3}, {MENU_IdDimText, 2},  {MENU_IdLinear, 3},   {MENU_IdDimLinearTol, 2},
                    {MENU_IdWitness, 1},       {MENU_IdDimStyle, 2}, {MENU_IdDimWeight, 11}, {MENU_IdDimAngular, 9},
                    {MENU_IdDimColour, 3},     {MENU_IdDimSize, 13}, {MENU_IdDimStandards, 2}};
    for (const auto& c : commands) {
        DIMEN_PopUp(c.menu, c.item);
        EXPECT_EQ(undoCommands(), 0) << c.menu << "," << c.item;
    }
    // Compares the DimenValues part of the two records byte by byte, so a change to any single
    // default shows.
    EXPECT_EQ(std::memcmp(static_cast<const DimenValues*>(&before), static_cast<const DimenValues*>(&gDimenData),
                          sizeof(DimenValues)),
              0)
        << "the defaults stay";
    // When no preferences file was written at all, that counts as no key written.
    EXPECT_FALSE(std::filesystem::exists(prefsPath()) && key("DimArrowType") != "<none>");
    EXPECT_EQ(said, 11) << "each command says why nothing changed";
    DLGC_Hooks().promptMessage = savedPrompt;
}

TEST_F(DimensionMenusTest, ASizeItemChangesTheTextHeightAndTheScaledSizesInOneCommand)
{
    // The arrows follow the text height only for a dimension that is set to scale with it.
    linearDim->SetScaleWithText(1);
    linearDim->Settings().dimFlags |= DIMFLAG_ScaleWithText;
    const double arrow = linearDim->ArrowWidth(0);
    const double height = linearDim->TextHeight(0);
    select({linearDim});
    DIMEN_PopUp(MENU_IdDimSize, 13);
    EXPECT_NEAR(linearDim->TextHeight(0), 0.156, 1e-9);
    // The arrow keeps its ratio to the text. With the defaults of 0.125 for the arrow and 0.25 for
    // the text, that is 0.125 * 0.156 / 0.25 = 0.078.
    EXPECT_NEAR(linearDim->ArrowWidth(0), arrow * 0.156 / height, 1e-9);
    // The height and the sizes that follow it are undone together.
    EXPECT_EQ(undoCommands(), 1);
    EXPECT_EQ(topUndoName(), ISTR_Text(476));
}

TEST_F(DimensionMenusTest, CheckMarksFollowTheFirstDimensionOfEachKind)
{
    linearDim->DimNumDecimals(2);
    linearDim->TolNumDecimals(1);
    angularDim->DimNumDecimals(4);
    angularDim->ToleranceType(13);
    angularDim->TolNumDecimals(2);
    select({linearDim, angularDim});
    DIMEN_SetMenus();
    // Two decimals check item 3, and tolerance kind 1 from the fixture's defaults checks item 1 +
    // 8 = 9.
    EXPECT_EQ(checked(MENU_IdLinear), (std::vector<unsigned>{3, 9}));
    EXPECT_EQ(checked(MENU_IdDimLinearTol), std::vector<unsigned>{2});
    // Four decimals check item 5, and kind 13 is item 10 in the angular table. The tolerance
    // decimals menus follow the same rule of one more than the number.
    EXPECT_EQ(checked(MENU_IdDimAngular), (std::vector<unsigned>{5, 10}));
    EXPECT_EQ(checked(MENU_IdDimAngularTol), std::vector<unsigned>{3});
}

TEST_F(DimensionMenusTest, TheWeightMenuChecksOneItemForAPenWidth)
{
    const float third = PEN_PenMenuGetWt(3);
    ASSERT_GT(third, 0.0f);
    // A negative width is looked up among the menu's weights, so minus the third weight checks
    // item 3. The value 4.00005 shows that a width a little off still checks exactly one item.
    const struct {
        float width;
        unsigned item;
    } cases[] = {{-third, 3}, {2.0f, 11}, {1.5f, 15}, {4.00005f, 13}};
    select({linearDim});
    for (const auto& c : cases) {
        linearDim->m_flags.pen.SetWidth(c.width);
        DIMEN_SetMenus();
        EXPECT_EQ(checked(MENU_IdDimWeight), std::vector<unsigned>{c.item}) << "width " << c.width;
    }
}

TEST_F(DimensionMenusTest, TheStandardsMenuChecksTheMatchingStandardOrTheNoneItem)
{
    const unsigned short iso = standardId(DIMEN_BuiltInStandardLabel(3).c_str());
    DIMEN_InitDimenStruct(&gDimenData, 3);
    // Loads the standard's values into the defaults, so with nothing selected the menu has a full
    // match to check.
    DIMEN_StandardInitData(&gDimenData, iso, 1);
    DIMEN_SetMenus();
    EXPECT_EQ(checked(MENU_IdDimStandards), std::vector<unsigned>{iso});
    // One differing value is enough for no standard to match, and the mark moves to the none item.
    gDimenData.textOffset += 1.0;
    DIMEN_SetMenus();
    EXPECT_EQ(checked(MENU_IdDimStandards), std::vector<unsigned>{MENU_DimCustomStandardItem});
    const qozMenuItem* none = menuBar->Menu()->FindItem(MENU_DimCustomStandardCommand);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->IsEnabled()) << "the none item only carries the check mark";
}

// The viewer edition leaves the dimension menus as they are: neither the
// check marks nor the standards submenu follow a change.
TEST_F(DimensionMenusTest, TheViewerEditionLeavesTheMenusAsTheyAre)
{
    select({linearDim});
    linearDim->DimNumDecimals(2);
    // Brings the marks up to date once, which gives the state that must stay frozen below.
    DIMEN_SetMenus();
    const std::vector<unsigned> linear = checked(MENU_IdLinear);
    const long entries = menuBar->Menu()->FindMenu(MENU_IdDimStandards)->EntryCount();
    DimStdDefItem shop;
    shop.editable = 1;
    shop.data = gDimenData;
    shop.data.SetDimStdLabel("Shop");
    // The table now has one more standard and the dimension gets other decimals, so both the
    // submenu and the marks would change if the call did its work.
    ASSERT_EQ(gDimStdDefs->Add(shop), 1);
    linearDim->DimNumDecimals(4);
    // The flavour is pushed for this one call and popped before the checks.
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiShare), 1);
    DIMEN_SetMenus();
    rtiMgr.PopRuntimeFlavor();
    EXPECT_EQ(checked(MENU_IdLinear), linear);
    EXPECT_EQ(menuBar->Menu()->FindMenu(MENU_IdDimStandards)->EntryCount(), entries);
    // The same call with the flavour popped moves the marks, which shows that the edition alone
    // held them back.
    DIMEN_SetMenus();
    EXPECT_NE(checked(MENU_IdLinear), linear) << "the other editions follow";
}

TEST_F(DimensionMenusTest, TheStandardsMenuIsRebuiltOnlyWhenTheTableChanges)
{
    DIMEN_SetMenus();
    const qozMenu* menu = menuBar->Menu()->FindMenu(MENU_IdDimStandards);
    // The item's address serves as a sign of a rebuild, since a rebuilt menu would hold new items.
    const qozMenuItem* first = menu->ItemAt(1);
    DIMEN_SetMenus();
    EXPECT_EQ(menu->ItemAt(1), first) << "the same items";
    DimStdDefItem shop;
    shop.editable = 1;
    shop.data = gDimenData;
    shop.data.SetDimStdLabel("Shop");
    ASSERT_EQ(gDimStdDefs->Add(shop), 1);
    DIMEN_SetMenus();
    // The submenu has two entries besides the standards.
    EXPECT_EQ(menu->EntryCount(), gDimStdDefs->Count() + 2);
    // Positions count from 1, so the standard added last stands at position Count, right before
    // those two entries.
    EXPECT_STREQ(menu->ItemAt(static_cast<int>(gDimStdDefs->Count()))->Label(), "Shop");
}

TEST_F(DimensionMenusTest, TheFirstSelectedDimensionIsTheFirstInDocumentOrder)
{
    // Inserted last, so it follows the other two dimensions in the document.
    DimenClass* later = linear(DIMKIND_Vertical, Pt3D(0, 0, 0), Pt3D(0, 4, 0), Pt3D(1, 2, 0)).release();
    later->Regen();
    thelist->Insert(later);
    // Selected in reverse order: the table's order is not the document's.
    select({later, angularDim, linearDim});
    DimenClass* angular = nullptr;
    // The angular dimension comes back through the pointer argument and the first one of another
    // kind as the result.
    EXPECT_EQ(dimen_FindFirstSelectedDimEnt(&angular), linearDim);
    EXPECT_EQ(angular, angularDim);
    select({angularDim});
    EXPECT_EQ(dimen_FindFirstSelectedDimEnt(&angular), angularDim) << "the angular one when it is alone";
    select({line});
    EXPECT_EQ(dimen_FindFirstSelectedDimEnt(&angular), nullptr);
    // The argument is set to null when nothing is found, so a pointer from an earlier call does
    // not linger.
    EXPECT_EQ(angular, nullptr);
}

TEST_F(DimensionMenusTest, UnknownMenusBeepAndTheNoneStandardDoesNothing)
{
    const DimenStruct before = gDimenData;
    DIMEN_PopUp(MENU_IdDimStandards, static_cast<short>(MENU_DimCustomStandardItem));
    // 150 is not one of the dimension menus, and the call must leave the defaults as they were.
    DIMEN_PopUp(150, 1);
    EXPECT_EQ(gDimenData.dimStandard, before.dimStandard);
    EXPECT_EQ(key("DimStandard"), "<none>");
}

}  // namespace

namespace {

TEST_F(DimensionMenusTest, TheNumericEntryBarTakesADimensionAndATypedTextReplacesItsValueInOneCommand)
{
    // The bar's boxes need the status window; its handler and entity do not.
    gQBar = new QuickBarClass;
    // The dimension is a sketch's driving one (there its value drives).
    static EntData* sketch = nullptr;
    sketch = line;
    DIMEN_Hooks().sketchSurfaceOf = [](EntData*) { return sketch; };
    // Being in a sketch is not enough: only a driving dimension gets a field that can be edited.
    linearDim->Settings().dimFlags |= DIMFLAG_Driving;
    select({linearDim});
    DIMEN_Quickbar(linearDim);
    EXPECT_EQ(gQBar->fieldCount, 1);
    EXPECT_FALSE(gQBar->readOnly[0]) << "a sketch's dimension takes a value";
    EXPECT_EQ(gQBar->fieldTypes[0], QBAR_Text);
    EXPECT_EQ(gQBar->callback, QBDimensionValue);
    EXPECT_EQ(gQBar->GetEntity(), linearDim);
    char typed[1][255] = {"7.5"};
    const unsigned char types[1] = {QBAR_Text};
    // Called directly, the way the bar would call it after an entry. It finds the dimension
    // through what DIMEN_Quickbar set up before.
    QBDimensionValue(typed, types, 0, 0);
    ASSERT_NE(linearDim->GetTextPtr(DIMEN_ItemValue), nullptr);
    EXPECT_STREQ(linearDim->GetTextPtr(DIMEN_ItemValue)->GetText(), "7.5");
    EXPECT_EQ(undoCommands(), 1);
    // Another entity is passed over.
    gQBar->callback = nullptr;
    DIMEN_Quickbar(line);
    EXPECT_EQ(gQBar->callback, nullptr);
    delete gQBar;
    gQBar = nullptr;
}


TEST_F(DimensionMenusTest, ATypedValueThatTheDocumentCannotFollowIsTakenBack)
{
    gQBar = new QuickBarClass;
    static EntData* sketch = nullptr;
    sketch = line;
    DIMEN_Hooks().sketchSurfaceOf = [](EntData*) { return sketch; };
    linearDim->Settings().dimFlags |= DIMFLAG_Driving;
    select({linearDim});
    DIMEN_Quickbar(linearDim);
    // The text before the entry is the state that both failures below must bring back.
    char before[255] = "";
    linearDim->GetText(before);
    char typed[1][255] = {"7.5"};
    const unsigned char types[1] = {QBAR_Text};
    // The sketch's variable refuses the value.
    DIMEN_Hooks().updateVarFromDim = [](DimenClass*) -> short { return 0; };
    QBDimensionValue(typed, types, 0, 0);
    char after[255] = "";
    linearDim->GetText(after);
    EXPECT_STREQ(after, before) << "rolled back";
    // A command left in the list would offer to undo a change that no longer exists.
    EXPECT_EQ(undoCommands(), 0) << "and its command with it";
    // A sketch that does not regenerate rolls back as well.
    DIMEN_Hooks().updateVarFromDim = [](DimenClass*) -> short { return 1; };
    const SolidSketchRegenerator savedRegen = SOLID_SketchRegenerator();
    SOLID_SketchRegenerator() = [](EntData*) -> short { return 0; };
    QBDimensionValue(typed, types, 0, 0);
    linearDim->GetText(after);
    EXPECT_STREQ(after, before);
    EXPECT_EQ(undoCommands(), 0);
    // Put back by hand: the base TearDown restores DIMEN_Hooks, but this regenerator is a separate
    // global.
    SOLID_SketchRegenerator() = savedRegen;
    delete gQBar;
    gQBar = nullptr;
}

TEST_F(DimensionMenusTest, ADimensionOfNoSketchShowsItsValueInAFieldThatTakesNothing)
{
    gQBar = new QuickBarClass;
    // Outside every sketch (with the hook and without it), for each kind, and
    // a reference dimension of a sketch, which measures and does not drive.
    static EntData* sketch = nullptr;
    sketch = line;
    // 0 is no hook at all, 1 a hook that finds no sketch, 2 a dimension that lies in a sketch
    // without driving it.
    for (const int where : {0, 1, 2}) {
        if (where == 0) DIMEN_Hooks().sketchSurfaceOf = nullptr;
        else if (where == 1) DIMEN_Hooks().sketchSurfaceOf = [](EntData*) -> EntData* { return nullptr; };
        else DIMEN_Hooks().sketchSurfaceOf = [](EntData*) { return sketch; };
        for (DimenClass* dim : std::vector<DimenClass*>{linearDim, angularDim}) {
            SCOPED_TRACE("place " + std::to_string(where) + " kind " + std::to_string(dim->Kind()));
            // In the third place this cleared flag is the only thing that keeps the field
            // read-only, so the test makes sure of it first.
            ASSERT_EQ(dim->Settings().dimFlags & DIMFLAG_Driving, 0) << "a reference dimension";
            select({dim});
            DIMEN_Quickbar(dim);
            ASSERT_EQ(gQBar->fieldCount, 1);
            EXPECT_TRUE(gQBar->readOnly[0]) << "no driving value is offered";
            char before[255] = "";
            dim->GetText(before);
            // A value reaching the bar all the same changes nothing.
            char typed[1][255] = {"7.5"};
            const unsigned char types[1] = {QBAR_Text};
            // A direct call goes round the read-only field, so the handler has to refuse the value
            // by itself and record no command.
            QBDimensionValue(typed, types, 0, 0);
            char after[255] = "";
            dim->GetText(after);
            EXPECT_STREQ(after, before);
            EXPECT_EQ(undoCommands(), 0);
        }
    }
    delete gQBar;
    gQBar = nullptr;
}

}  // namespace
