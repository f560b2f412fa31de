// The explorer's tree driven as a user drives it: host events through the
// platform's pump, a click that focuses it, arrow keys and Return, the Tab
// chain, and wheel turns over the tree and beside it.
#include <gtest/gtest.h>

#include "explorer_fixture.h"
#include "host/events.h"
#include "platform/event_pump.h"
#include "platform/wheel_drops.h"
#include "platform/windows.h"
#include "ui/list_controls.h"

using namespace kestro_test;

namespace {

class ExplorerKeysTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SYS_InitWheelAndDrops();
        // Enough layers for the tree to scroll.
        for (int i = 0; i < 30; ++i)
            layers->AddLayerUser(("Level " + std::to_string(i)).c_str(), 0, 0);
        layers->AddLayerUser("Detail", layer1, 0);
        openLayerPage();
        tree().UpdateScrollBars(1);
    }
    ControlClass& record() { return *SYS_ControlRecord(_pTheDesExplDlg->GetSysObj()); }
    host::Control* treeHost() { return SYS_ControlRecord(tree().GetSysObj())->control; }
    // The screen point of the middle of a row's label.
    qozPoint labelOf(uint16_t id)
    {
        qozRect r;
        EXPECT_TRUE(tree().GetItemBounds(row(id), r));
        qozRect label = tree().CalcItemZoneRects(*row(id), r).label;
        return onScreen(_pTheDesExplDlg->GetSysObj(),
                        {short(label.left + 20), short((label.top + label.bottom) / 2)});
    }
    void pump()
    {
        short x = 0, y = 0, button = 0, window = 0;
        char k = 0;
        for (int i = 0; i < 40 && events().size() > 0; ++i)
            SYS_GetEvent(&x, &y, &k, &button, &window, 0);
    }
    void type(qozPoint at, unsigned char c)
    {
        events().post(event(host::kKeyDown, at.x, at.y, c));
        events().post(event(host::kKeyUp, at.x, at.y, c));
        pump();
    }
    void turn(qozPoint at, int delta)
    {
        host::WindowInput input;
        input.kind = host::WindowInput::Kind::Wheel;
        input.where = {at.x, at.y};
        input.delta = delta;
        ProcessWindowEvent(input);
    }
};

TEST_F(ExplorerKeysTest, AClickFocusesTheTreeAndTheArrowsAndReturnWalkOpenAndRename)
{
    qozPoint at = labelOf(construction);
    postClick(at);
    pump();
    EXPECT_EQ(record().controls->focus(), treeHost()) << "the click gave the tree the keys";
    ASSERT_EQ(tree().GetCurSelect(), row(construction));
    type(at, 31); // down
    type(at, 31);
    EXPECT_EQ(tree().GetCurSelect(), row(layer1)) << "the third row";
    type(at, 29); // right
    EXPECT_TRUE(row(layer1)->IsOpen());
    EXPECT_FALSE(tree().InPlaceEditIsActive());
    // The focused tree wears a frame in the focus colour on its edge.
    SYS_DrawDialog(record());
    const qozRect bounds = SYS_ControlRecord(tree().GetSysObj())->bounds;
    uint32_t edge = SYS_GetDialogPort(_pTheDesExplDlg->GetSysObj())->port().pixel(bounds.left, bounds.top + 30);
    EXPECT_EQ(edge & 0xFFFFFF, 0x2563EBu) << std::hex << edge;
    type(at, 13); // return
    EXPECT_TRUE(tree().InPlaceEditIsActive()) << "the rename field opened";
    tree().EndInPlaceEdit(0);
}

TEST_F(ExplorerKeysTest, TabFromThePresetDropDownReachesTheTree)
{
    host::Control* list = SYS_ControlRecord(_pDELayerMgrPg->PresetList()->GetSysObj())->control;
    record().controls->setFocus(list);
    qozPoint at = labelOf(construction);
    type(at, 9);
    host::Control* focus = record().controls->focus();
    // The preset buttons stand between the drop-down and the tree in the chain.
    for (int i = 0; i < 6 && focus != treeHost(); ++i) {
        type(at, 9);
        focus = record().controls->focus();
    }
    EXPECT_EQ(focus, treeHost());
}

TEST_F(ExplorerKeysTest, TheWheelScrollsTheTreeByRowsAndBesideItTheDialogAsBefore)
{
    ASSERT_TRUE(tree().SetTopItem(row(roof))); // the sixth row on top
    qozPoint at = labelOf(roof);
    for (int i = 0; i < 3; ++i)
        turn(at, 1); // forward: back towards the first rows
    EXPECT_EQ(tree().GetTopItem(0), row(layer1)) << "three rows back";
    turn(at, -1);
    EXPECT_EQ(tree().GetTopItem(0), row(walls)) << "one row on";
    // Over the dialog outside the tree the dialog's own bar takes the turn,
    // as it did before: the same as a scroll of the dialog.
    qozRect list;
    ASSERT_TRUE(_pTheDesExplDlg->GetControlBounds(qozDELayerMgrCtlPgC::kPresetListId, list));
    const int before = tree().GetVScroll();
    turn(onScreen(_pTheDesExplDlg->GetSysObj(), {short(list.right + 4), short(list.top + 4)}), -1);
    const int byTurn = tree().GetVScroll() - before;
    tree().SetVScroll(before);
    SYS_CheckDialogScroll(-1, record().window);
    EXPECT_EQ(tree().GetVScroll() - before, byTurn);
}

} // namespace
