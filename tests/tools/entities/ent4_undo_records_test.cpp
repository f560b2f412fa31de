// What undo gives back after the property commands, over a document of lines
// with the selection table and an undo list: the members of a recoloured
// group, the selection table after a flags record is restored, and the pen
// menus' weight labels after the document's unit changes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "base/upcalls.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "document/undo.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/property_commands.h"
#include "entities/curves/line.h"
#include "ent3_fixture.h"
#include "platform/menus.h"
#include "tools/entities/pen_commands.h"

namespace {

class Ent4UndoRecordsTest : public ent3_testing::Ent3CurvesTest {
protected:
    void SetUp() override
    {
        Ent3CurvesTest::SetUp();
        for (int i = 0; i < 4; ++i)
            lines.push_back(add(new LineClass(Pt3D(10.0 * i, 0, 0), Pt3D(10.0 * i + 5, 0, 0))));
        for (LineClass* l : lines) l->Color(RGB8{10, 20, 30});
    }
    GroupClass* groupOf(const std::vector<EntData*>& ents)
    {
        qozList members;
        for (EntData* e : ents) members.Add(e);
        GroupClass* group = GROUP_CreateFromList(members);
        if (group != nullptr) thelist->Insert(group);
        return group;
    }
    void expectTableAgrees() const
    {
        long selected = 0;
        thelist->ForEachData([&](EntData* e) { selected += e->m_flags.selected != 0 ? 1 : 0; });
        EXPECT_EQ(gSelect->Count(), selected);
        for (long i = 0; i < gSelect->Count(); ++i) EXPECT_NE(gSelect->Record(i).ent->m_flags.selected, 0);
    }
    static bool sameColour(const RGB8& a, const RGB8& b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }

    std::vector<LineClass*> lines;
};

// Undoing a colour change restores the flags unselected: the entities leave
// the selection table too, rather than keeping records of entities whose
// flags say they are not selected.
TEST_F(Ent4UndoRecordsTest, UndoingAFlagsRecordDeselectsThroughTheTable)
{
    gSelect->SelectOne(lines[0], 0, 1, 1);
    gSelect->SelectOne(lines[2], 0, 1, 1);
    ENT_State().linePen.SetRGB(RGB8{200, 0, 0});
    ASSERT_EQ(ENTLIST_ChangeField(ENT_FIELD_COLOUR, nullptr), 2);
    EXPECT_TRUE(sameColour(lines[0]->Color(), RGB8{200, 0, 0}));
    expectTableAgrees();
    UNDO_UndoCmd(0);
    EXPECT_TRUE(sameColour(lines[0]->Color(), RGB8{10, 20, 30}));
    EXPECT_TRUE(sameColour(lines[2]->Color(), RGB8{10, 20, 30}));
    EXPECT_EQ(lines[0]->m_flags.selected, 0);
    EXPECT_EQ(gSelect->Count(), 0) << "records of deselected entities left in the table";
    expectTableAgrees();
    // Redo gives the colour back, and the table still agrees.
    UNDO_RedoCmd(0);
    EXPECT_TRUE(sameColour(lines[2]->Color(), RGB8{200, 0, 0}));
    expectTableAgrees();
}

// A group passes a colour on to its members, nested groups included: undo
// gives every member its own colour back.
TEST_F(Ent4UndoRecordsTest, UndoingAGroupsColourGivesItsMembersTheirColoursBack)
{
    GroupClass* inner = groupOf({lines[2], lines[3]});
    ASSERT_NE(inner, nullptr);
    GroupClass* outer = groupOf({lines[0], lines[1], inner});
    ASSERT_NE(outer, nullptr);
    lines[1]->Color(RGB8{1, 2, 3});
    gSelect->SelectOne(outer, 0, 1, 1);
    ASSERT_NE(outer->m_flags.selected, 0);
    ENT_State().linePen.SetRGB(RGB8{0, 250, 0});
    EXPECT_EQ(ENTLIST_ChangeField(ENT_FIELD_COLOUR, nullptr), 1);
    for (LineClass* l : lines) EXPECT_TRUE(sameColour(l->Color(), RGB8{0, 250, 0}));
    EXPECT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(sameColour(lines[0]->Color(), RGB8{10, 20, 30}));
    EXPECT_TRUE(sameColour(lines[1]->Color(), RGB8{1, 2, 3}));
    EXPECT_TRUE(sameColour(lines[2]->Color(), RGB8{10, 20, 30})) << "a nested group's member";
    EXPECT_TRUE(sameColour(lines[3]->Color(), RGB8{10, 20, 30}));
    UNDO_RedoCmd(0);
    for (LineClass* l : lines) EXPECT_TRUE(sameColour(l->Color(), RGB8{0, 250, 0}));
    expectTableAgrees();
}

// The Pen menu's colours reach a selected group's members the same way.
TEST_F(Ent4UndoRecordsTest, APenMenuColourOfAGroupRecolourMembersAndUndoGivesThemBack)
{
    GroupClass* group = groupOf({lines[0], lines[1]});
    ASSERT_NE(group, nullptr);
    gSelect->SelectOne(group, 0, 1, 1);
    RGB8 colour;
    ASSERT_TRUE(PEN_MenuColour(2, &colour));
    ASSERT_FALSE(sameColour(colour, RGB8{10, 20, 30}));
    PEN_PopUp(MENU_IdColour, 2);
    EXPECT_TRUE(sameColour(lines[0]->Color(), colour));
    EXPECT_TRUE(sameColour(lines[1]->Color(), colour));
    EXPECT_TRUE(sameColour(lines[2]->Color(), RGB8{10, 20, 30}));
    ASSERT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(sameColour(lines[0]->Color(), RGB8{10, 20, 30}));
    EXPECT_TRUE(sameColour(lines[1]->Color(), RGB8{10, 20, 30}));
    expectTableAgrees();
}

// A change of the document's unit reaches the pen service through the menu
// bar's refresh: the weight items take the metric table's labels.
TEST_F(Ent4UndoRecordsTest, AUnitChangeRelabelsTheWeightItems)
{
    UserPrefs own;
    UserPrefs* savedPrefs = prefs;
    prefs = &own;
    own.unitGroup->UnitType = UNIT_Inch;
    const BaseUpcalls savedUpcalls = BASE_Upcalls();
    const MenuBarUpcalls savedBar = MBAR_Upcalls();
    PEN_InstallHooks();
    MENUBAR_InstallHooks();
    SYS_InitMenus();
    auto bar = std::make_unique<qozMenuBar>(1);
    bar->Menu()->AddItem(mbar_Pen());
    bar->Finalize();
    menuBar = bar.get();
    auto firstWeightLabel = [&] {
        const qozMenuItem* it = bar->Menu()->FindItem(MENU_CommandNumber(MENU_IdWeight, 1));
        return std::string(it != nullptr && it->Label() != nullptr ? it->Label() : "");
    };
    PEN_LoadWeightTable();
    PEN_SetWeightMenuItems(MENU_IdWeight, 1);
    const std::string inches = firstWeightLabel();
    const float inchWeight = PEN_PenMenuGetWt(1);
    own.unitGroup->UnitType = UNIT_Millimeter;
    UNIT_NotifyUnits();
    char label[64];
    ASSERT_NE(PEN_PenMenuGetTxt(1, label, sizeof label), nullptr);
    EXPECT_EQ(firstWeightLabel(), label);
    EXPECT_NE(firstWeightLabel(), inches);
    EXPECT_NE(PEN_PenMenuGetWt(1), inchWeight) << "the weight table was not reloaded";
    menuBar = nullptr;
    bar.reset();
    SYS_InitMenus();
    BASE_Upcalls() = savedUpcalls;
    MBAR_Upcalls() = savedBar;
    prefs = savedPrefs;
}

// The Pen menu's Arrow Size: the dialog sees the first selected curve's
// sizes with the bits of the sizes that differ among the selection; OK gives
// every selected curve the sizes as one command, or the current pen when
// nothing is selected; Cancel changes nothing.
struct Ent4ArrowDialog {
    bool answer = true;
    int shown = 0;
    float length = 0.0f, width = 0.0f;
    unsigned char mixed = 0;
    std::string title;
};
Ent4ArrowDialog* gEnt4Arrow = nullptr;

TEST_F(Ent4UndoRecordsTest, ArrowSizeEditsTheSelectedCurvesOrTheCurrentPen)
{
    Ent4ArrowDialog dialog;
    gEnt4Arrow = &dialog;
    const PenCommandHooks saved = PEN_Hooks();
    PEN_Hooks().arrowSizeDialog = [](kxLineFont& pen, const char* title) {
        ++gEnt4Arrow->shown;
        gEnt4Arrow->length = pen.GetArrowLength();
        gEnt4Arrow->width = pen.GetArrowWidth();
        gEnt4Arrow->mixed = pen.GetFlagArrowSize(3);
        gEnt4Arrow->title = title != nullptr ? title : "";
        pen.SetArrowLength(0.75f);
        pen.SetArrowWidth(0.3f);
        return gEnt4Arrow->answer;
    };
    lines[0]->m_flags.pen.SetArrowLength(0.5f);
    lines[0]->m_flags.pen.SetArrowWidth(0.2f);
    lines[1]->m_flags.pen.SetArrowLength(0.5f);
    lines[1]->m_flags.pen.SetArrowWidth(0.1f);
    gSelect->SelectOne(lines[0], 0, 1, 1);
    gSelect->SelectOne(lines[1], 0, 1, 1);
    PEN_PopUp(MENU_IdPen, 8);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_FLOAT_EQ(dialog.length, 0.5f);
    EXPECT_FLOAT_EQ(dialog.width, 0.2f);
    EXPECT_EQ(dialog.mixed, 2) << "the widths differ, the lengths do not";
    EXPECT_FALSE(dialog.title.empty());
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(lines[i]->m_flags.pen.GetArrowLength(), 0.75f);
        EXPECT_FLOAT_EQ(lines[i]->m_flags.pen.GetArrowWidth(), 0.3f);
    }
    EXPECT_FLOAT_EQ(lines[2]->m_flags.pen.GetArrowLength(), ENT_State().linePen.GetArrowLength());
    EXPECT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_FLOAT_EQ(lines[1]->m_flags.pen.GetArrowWidth(), 0.1f);
    expectTableAgrees();

    // Cancel: nothing changes. Nothing selected: the current pen.
    gSelect->DeSelect(1);
    const kxLineFont before = ENT_State().linePen;
    dialog.answer = false;
    PEN_PopUp(MENU_IdPen, 8);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_FLOAT_EQ(ENT_State().linePen.GetArrowLength(), before.GetArrowLength());
    dialog.answer = true;
    PEN_PopUp(MENU_IdPen, 8);
    EXPECT_FLOAT_EQ(dialog.length, before.GetArrowLength());
    EXPECT_FLOAT_EQ(ENT_State().linePen.GetArrowLength(), 0.75f);
    EXPECT_FLOAT_EQ(ENT_State().linePen.GetArrowWidth(), 0.3f);
    EXPECT_EQ(undoList.UndoCount(), 0) << "the current pen is no undo command";
    PEN_Hooks() = saved;
    gEnt4Arrow = nullptr;
}

} // namespace
