// The wireframe geometry settings dialog, run modally with the user's
// actions scripted: the weight and colour drop-downs with the colour
// picker, the controls each switch enables, and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <string>

#include "base/qoz_list.h"
#include "entities/core/colour_table.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "render/dialogs/colour_lists.h"
#include "render/dialogs/wireframe_settings_dlg.h"
#include "render/wireframe_settings.h"
#include "support/dialog_events.h"
#include "ui/list_controls.h"
#include "ui/scripted_dialog_fixture.h"
#include "ui/standard_controls.h"

namespace {

using Dlg = qozWireframeGeometrySettingsDlgC;
using dialog_events::push;

// Runs the real dialog and acts as the user from inside its modal loop. The helpers need the
// platform controls to exist, so they are called from the script function and not before Manage.
class WireframeSettingsDialog : public kestro_test::ScriptedDialogTest {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        // A table of the shipped colours of its own: the dialogs add to it.
        delete rgbTable;
        rgbTable = new RGBTableClass;
        // One test replaces the colour picker hook, which is global. TearDown puts this saved one
        // back, whether or not the test succeeded.
        savedPick = PLATFORM_DrawHooks().pickColor;
    }
    void TearDown() override
    {
        PLATFORM_DrawHooks().pickColor = savedPick;
        ScriptedDialogTest::TearDown();
    }
    // The id must belong to a drop-down: for any other control the cast gives null, which is
    // dereferenced here.
    static qozDropDownControl& list(qozDialog& d, unsigned id)
    {
        return *dynamic_cast<qozDropDownControl*>(d.FindControl(id));
    }
    static unsigned current(qozDialog& d, unsigned id)
    {
        unsigned item = QOZ_LIST_NONE;
        // GetCurItem returns 0 when nothing is selected. That becomes QOZ_LIST_NONE, so tests can
        // compare it like any other item.
        if (list(d, id).GetCurItem(&item) == 0) return QOZ_LIST_NONE;
        return item;
    }
    static unsigned count(qozDialog& d, unsigned id)
    {
        unsigned n = 0;
        list(d, id).GetItemCount(&n);
        return n;
    }
    // Does what a user's choice does. SetCurItem alone moves the selection without telling the
    // dialog; the dispatched event makes it take the value over, open the colour picker and so on.
    static void choose(qozDialog& d, unsigned id, unsigned item)
    {
        list(d, id).SetCurItem(item);
        qozEventDropDown picked(EVT_LIST_SELCHANGE, &list(d, id));
        d.SysDispatchEvent(&d, id, picked);
    }
    // Sets the box first and sends the event second, so that a handler reading the box finds its
    // new state.
    static void click(qozDialog& d, unsigned id, unsigned state)
    {
        qozControl* box = d.FindControl(id);
        SYS_SetCheckBtnState(box->GetSysObj(), state);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    static bool enabled(qozDialog& d, unsigned id)
    {
        return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->control->enabled != 0;
    }
    bool (*savedPick)(RGB8*, const char*) = nullptr;
};

// The lists offer whole weights only, so opening and confirming the dialog must not round a weight
// such as 2.5 to the item shown for it.
TEST_F(WireframeSettingsDialog, AWeightSelectsTheItemOfItsWholePartAndIsKeptUntilAnItemIsPicked)
{
    struct Case {
        float weight;
        unsigned shown;      // the item selected on opening
        int pick;            // the item the user picks, -1 none
        float kept;
    };
    // Items stand for the weights 1 to 19, so the item is the whole part less one: 2.5 shows item
    // 1, and 19 shows item 18. 0.5 has the whole part 0 and 40 is past the end, so neither selects
    // an item, yet both survive OK. Picking item 4 stores 5.0.
    const Case cases[] = {
        {2.5f, 1, -1, 2.5f}, {1.0f, 0, -1, 1.0f}, {19.0f, 18, -1, 19.0f}, {2.5f, 1, 4, 5.0f},
        {0.5f, QOZ_LIST_NONE, -1, 0.5f}, {40.0f, QOZ_LIST_NONE, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " pick " << c.pick);
        WireframeGeometryRenderProperties record;
        record.commonLineWeight = c.weight;
        record.edgesLineWeight = c.weight;
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.CopyFrom(record);
        unsigned common = 0, edges = 0, items = 0;
        std::string first;
        script([&](qozDialog& d) {
            common = current(d, Dlg::kCommonLineWeightId);
            edges = current(d, Dlg::kEdgesLineWeightId);
            items = count(d, Dlg::kCommonLineWeightId);
            char text[64] = "";
            // Selects the first item just to read its text; the selection found on opening is put
            // back below. No event is sent, so the dialog keeps its weight, which the cases
            // without a pick confirm.
            list(d, Dlg::kEdgesLineWeightId).SetCurItem(0u);
            list(d, Dlg::kEdgesLineWeightId).GetCurItem(text, sizeof text);
            first = text;
            list(d, Dlg::kEdgesLineWeightId).SetCurItem(edges);
            // Both lists are left alone for -1. The test comes before the conversion to unsigned,
            // which would turn -1 into a huge item number.
            if (c.pick >= 0) {
                choose(d, Dlg::kCommonLineWeightId, unsigned(c.pick));
                choose(d, Dlg::kEdgesLineWeightId, unsigned(c.pick));
            }
            push(d, SYS_OID_OK);
        });
        ASSERT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(common, c.shown);
        EXPECT_EQ(edges, c.shown);
        EXPECT_EQ(items, 19u);
        EXPECT_EQ(first, "1 #2354");
        // The values live in the dialog object, so they can be copied out after its window has
        // closed.
        dialog.CopyTo(record);
        // The comparison is exact on purpose: a weight that was not touched must come back
        // unchanged, not just close to it.
        EXPECT_EQ(record.commonLineWeight, c.kept);
        EXPECT_EQ(record.edgesLineWeight, c.kept);
    }
}

TEST_F(WireframeSettingsDialog, AColourOutsideTheFixedEntriesJoinsTheListAndIsSelected)
{
    const RGB8 odd{12, 34, 56};
    // The test needs a colour the table lacks; one of the fixed entries would be selected without
    // being added.
    ASSERT_EQ(rgbTable->RGBToIndex(odd, -1, 0), -1);
    short ok = 0;
    const RGB8 fixed = rgbTable->IndexToRGB(3, &ok);
    ASSERT_EQ(ok, 1);
    WireframeGeometryRenderProperties record;
    record.commonLineColour = odd;
    record.edgesColour = fixed;
    Dlg dialog(0, QOZ_DLG_MODAL);
    dialog.CopyFrom(record);
    unsigned commonItems = 0, commonChosen = 0, edgeItems = 0, edgeChosen = 0;
    std::string last;
    script([&](qozDialog& d) {
        commonItems = count(d, Dlg::kCommonLineColourId);
        commonChosen = current(d, Dlg::kCommonLineColourId);
        edgeItems = count(d, Dlg::kEdgesColourId);
        edgeChosen = current(d, Dlg::kEdgesColourId);
        char text[64] = "";
        // The last item is selected only to read its text. No event goes out, so the colour picker
        // does not open, and Cancel follows, so nothing has to be put back.
        list(d, Dlg::kEdgesColourId).SetCurItem(edgeItems - 1);
        list(d, Dlg::kEdgesColourId).GetCurItem(text, sizeof text);
        last = text;
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(dialog.Manage(), 0);
    // The fixed entries are distinct colours: nine of them and the picker.
    EXPECT_EQ(edgeItems, 10u);
    EXPECT_EQ(edgeChosen, 3u) << "a fixed colour selects its own entry";
    EXPECT_EQ(commonItems, 11u) << "the document's colour after the fixed ones";
    // The nine fixed colours are items 0 to 8, so the added one is item 9 and the picker entry
    // moves on to 10.
    EXPECT_EQ(commonChosen, 9u);
    EXPECT_EQ(last, "#2355") << "the last item asks for another colour";
}

// Goes through both colour lists with the same steps: choose an ordinary colour, cancel the
// picker, then confirm it.
TEST_F(WireframeSettingsDialog, APickedColourIsAddedAndACancelledPickRestoresTheChoice)
{
    // The hook is a plain function pointer, so the lambda cannot capture anything. A static
    // variable can be used in it without a capture, and the script switches it between the two
    // picks.
    static bool confirm = false;
    // The colour is written even when the pick is refused. A dialog that ignored the return value
    // would take it over and fail the test.
    PLATFORM_DrawHooks().pickColor = [](RGB8* c, const char*) {
        *c = RGB8{200, 10, 20};
        return confirm;
    };
    for (unsigned id : {Dlg::kCommonLineColourId, Dlg::kEdgesColourId}) {
        SCOPED_TRACE(id);
        WireframeGeometryRenderProperties record;
        // The common colour list is enabled only while this switch is on.
        record.useCommonLineColour = 1;
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.CopyFrom(record);
        unsigned items = 0, afterCancel = 0, afterPick = 0, itemsAfter = 0;
        RGB8 chosenBeforePick{};
        script([&](qozDialog& d) {
            items = count(d, id);
            // Gives the cancelled pick a known item to go back to, different from the picker
            // entry.
            choose(d, id, 2);
            chosenBeforePick = id == Dlg::kEdgesColourId ? dialog.edgesColour : dialog.commonLineColour;
            confirm = false;
            // The picker entry is the last item. A cancelled pick adds nothing, so the same number
            // still finds it for the second pick.
            choose(d, id, items - 1);
            afterCancel = current(d, id);
            confirm = true;
            choose(d, id, items - 1);
            afterPick = current(d, id);
            itemsAfter = count(d, id);
            push(d, SYS_OID_OK);
        });
        ASSERT_EQ(dialog.Manage(), 1);
        short ok = 0;
        EXPECT_EQ(chosenBeforePick, rgbTable->IndexToRGB(2, &ok));
        EXPECT_EQ(afterCancel, 2u) << "cancelled: the item chosen before";
        EXPECT_EQ(itemsAfter, items + 1) << "the picked colour joins the list";
        // The new colour goes in front of the picker entry and so takes its old number. With ten
        // items the picker was 9; now the colour is 9 and the picker 10.
        EXPECT_EQ(afterPick, items - 1) << "and is chosen";
        EXPECT_EQ(rgbTable->RGBToIndex(RGB8{200, 10, 20}, -1, 0), -1) << "the colour table does not grow";
        dialog.CopyTo(record);
        EXPECT_EQ(id == Dlg::kEdgesColourId ? record.edgesColour : record.commonLineColour, (RGB8{200, 10, 20}));
    }
}

TEST_F(WireframeSettingsDialog, TheSwitchesEnableTheirControls)
{
    WireframeGeometryRenderProperties record;
    record.wireframeIsOn = 0;
    // Both inner switches are on from the start, so while wire rendering is off the lists can only
    // be disabled by the outer switch. Turning that on must then enable them at once.
    record.useCommonLineWeight = 1;
    record.useCommonLineColour = 1;
    record.edgesIsOn = 0;
    Dlg dialog(0, QOZ_DLG_MODAL);
    dialog.CopyFrom(record);
    // Most of these start with the value that fails the checks below, so a script that did not run
    // would be noticed.
    bool off[4] = {}, on[4] = {}, boxesOff = true, edgesOff = true, edgesOn = false, afterUncheck = true;
    script([&](qozDialog& d) {
        off[0] = enabled(d, Dlg::kCommonLineWeightId);
        off[1] = enabled(d, Dlg::kCommonLineColourId);
        off[2] = enabled(d, Dlg::kUseCommonLineWeightId);
        off[3] = enabled(d, Dlg::kShadowCastId);
        edgesOff = false;
        // Counts on the edge control ids being consecutive from the label to the weight list. One
        // enabled control is enough to make edgesOff true.
        for (unsigned id = Dlg::kEdgesColourLabelId; id <= Dlg::kEdgesLineWeightId; ++id)
            edgesOff = edgesOff || enabled(d, id);
        click(d, Dlg::kRenderWireframeId, 1);
        on[0] = enabled(d, Dlg::kCommonLineWeightId);
        on[1] = enabled(d, Dlg::kCommonLineColourId);
        on[2] = enabled(d, Dlg::kUseCommonLineWeightId);
        on[3] = enabled(d, Dlg::kShadowCastId);
        // Wire rendering is still on here, so only the inner switch can disable the colour list.
        click(d, Dlg::kUseCommonLineColourId, 0);
        afterUncheck = enabled(d, Dlg::kCommonLineColourId);
        boxesOff = enabled(d, Dlg::kRenderEdgesId);
        click(d, Dlg::kRenderEdgesId, 1);
        edgesOn = true;
        // The same range of ids, but now one disabled control is enough to fail.
        for (unsigned id = Dlg::kEdgesColourLabelId; id <= Dlg::kEdgesLineWeightId; ++id)
            edgesOn = edgesOn && enabled(d, id);
        push(d, SYS_OID_OK);
    });
    ASSERT_EQ(dialog.Manage(), 1);
    for (bool e : off) EXPECT_FALSE(e) << "wire rendering off: its controls stay disabled";
    EXPECT_FALSE(edgesOff);
    for (bool e : on) EXPECT_TRUE(e) << "on again: as the check boxes say";
    EXPECT_FALSE(afterUncheck);
    EXPECT_TRUE(boxesOff) << "the edge switch itself stays enabled";
    EXPECT_TRUE(edgesOn);
    dialog.CopyTo(record);
    EXPECT_EQ(record.wireframeIsOn, 1);
    EXPECT_EQ(record.useCommonLineColour, 0);
    EXPECT_EQ(record.edgesIsOn, 1);
}

TEST_F(WireframeSettingsDialog, TheCheckBoxesShowAndKeepTheirFields)
{
    // Pairs each box with its field through a pointer to member, so one loop covers them all and a
    // box tied to the wrong field is caught.
    const struct {
        unsigned id;
        short WireframeGeometryRenderProperties::*field;
    } boxes[] = {
        {Dlg::kRenderWireframeId, &WireframeGeometryRenderProperties::wireframeIsOn},
        {Dlg::kUseCommonLineWeightId, &WireframeGeometryRenderProperties::useCommonLineWeight},
        {Dlg::kUseCommonLineColourId, &WireframeGeometryRenderProperties::useCommonLineColour},
        {Dlg::kShadowCastId, &WireframeGeometryRenderProperties::shadowCast},
        {Dlg::kShadowReceiveId, &WireframeGeometryRenderProperties::shadowReceive},
        {Dlg::kRenderEdgesId, &WireframeGeometryRenderProperties::edgesIsOn},
        {Dlg::kVisibleEdgesId, &WireframeGeometryRenderProperties::visibleEdges},
        {Dlg::kSilhouetteEdgesId, &WireframeGeometryRenderProperties::silhouetteEdges},
        {Dlg::kHiddenEdgesId, &WireframeGeometryRenderProperties::hiddenEdges},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.id);
        WireframeGeometryRenderProperties record;
        const short before = record.*b.field;
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.CopyFrom(record);
        // -1 is neither checked nor unchecked, so a value that was not read cannot match.
        short shown = -1;
        script([&](qozDialog& d) {
            shown = dynamic_cast<qozCheckBtnControl*>(d.FindControl(b.id))->IsChecked() != 0 ? 1 : 0;
            click(d, b.id, before != 0 ? 0 : 1);
            push(d, SYS_OID_OK);
        });
        ASSERT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(shown, before);
        // A fresh record has the default again, which is the opposite of what was clicked. If
        // CopyTo left the field out, the old value would remain and the check would fail.
        WireframeGeometryRenderProperties out;
        dialog.CopyTo(out);
        EXPECT_EQ(out.*b.field, before != 0 ? 0 : 1);
    }
}

// Works on the lists without a dialog and without the fixture, so it makes its own colour table.
TEST(ColourLists, FindAppendAndLoad)
{
    delete rgbTable;
    rgbTable = new RGBTableClass;
    qozList list(sizeof(_COLORDATAtag), kColourListStep);
    const RGB8 a{1, 2, 3}, b{4, 5, 6};
    // 99 is not a position in these lists. It must still be there after the failed search, which
    // shows that the position is written only on success.
    unsigned at = 99;
    EXPECT_FALSE(_FindColor(list, a, at));
    EXPECT_EQ(at, 99u);
    _AppendColor(list, a);
    _AppendColor(list, b);
    _AppendColor(list, a);
    EXPECT_EQ(list.Count(), 2) << "a colour the list holds is not appended again";
    ASSERT_TRUE(_FindColor(list, b, at));
    EXPECT_EQ(at, 1u);
    // A colour appended by its value carries -1 as its table index.
    EXPECT_EQ(static_cast<_COLORDATAtag*>(list.Data(0))->tableIndex, -1);
    // A duplicate set in place: the last equal entry is found.
    _COLORDATAtag dup{a, -1};
    // Add does not look for an equal entry as _AppendColor does, so the list becomes a, b, a and
    // the search must give 2, not 0.
    list.Add(&dup);
    ASSERT_TRUE(_FindColor(list, a, at));
    EXPECT_EQ(at, 2u);
    // Table entries: the index is kept, a missing entry is not appended.
    qozList table(sizeof(_COLORDATAtag), kColourListStep);
    // The long argument selects the overload that takes a table index instead of a colour. Index 4
    // exists, while the one below lies beyond the table and is left out.
    _AppendColor(table, 4L);
    _AppendColor(table, RGB_TableSize + 5L);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(static_cast<_COLORDATAtag*>(table.Data(0))->tableIndex, 4);
    // Looking the stored colour up again leads back to 4, so the colour and the index belong
    // together.
    EXPECT_EQ(rgbTable->RGBToIndex(static_cast<_COLORDATAtag*>(table.Data(0))->colour, -1, 0), 4);
}

} // namespace
