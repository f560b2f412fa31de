// The popup grid picker: its cell layout and client size, lookup of cells
// and points, the release that ends a run, hot tracking, the refused
// setters, and the painting of text and picture items by the port's pixels.
#include "ui/popup_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/controls_fixture.h"

using namespace kestro_test;

namespace {

class InputSetPickerItem : public qozPopupItem {
public:
    explicit InputSetPickerItem(unsigned id) : qozPopupItem(id, 0, "") {}
    void Paint(const qozRect& r, unsigned hot, qozBitField state) override { painted.push_back({r, hot, state}); }
    struct Call {
        qozRect rect;
        unsigned hot;
        qozBitField state;
    };
    std::vector<Call> painted;
};

class PopupGridTest : public ControlsTest {
protected:
    // A client size as right - left and bottom - top.
    static std::pair<int, int> clientSize(const qozPopupMgrDlg& p)
    {
        qozRect r;
        p.GetBounds(r, 0);
        return {r.right - r.left, r.bottom - r.top};
    }
    // Items 1001, 1002, ... in a picker.
    std::vector<std::unique_ptr<InputSetPickerItem>> fill(qozPopupMgrDlg& p, int n)
    {
        std::vector<std::unique_ptr<InputSetPickerItem>> made;
        for (int i = 0; i < n; ++i) {
            made.push_back(std::make_unique<InputSetPickerItem>(1001 + unsigned(i)));
            EXPECT_TRUE(p.AddItem(made.back().get()));
        }
        return made;
    }
    // A pointer event at a client point of the picker.
    static void send(qozPopupMgrDlg& p, short reason, qozPoint client, unsigned modifiers)
    {
        qozEvent e(reason, EVTGRP_MOUSEKEY);
        e.position = onScreen(p.GetSysObj(), client);
        e.modifiers = modifiers;
        p.SysDispatchEvent(&p, SYS_OID_DIALOG, e);
    }
    static void draw(qozPopupMgrDlg& p)
    {
        qozEventDlg e(EVT_DLG_DRAW);
        p.SysDispatchEvent(&p, SYS_OID_DIALOG, e);
    }
};

TEST_F(PopupGridTest, LayoutOfCellsAndTheClientSizeFollowRowsColumnsAndMargins)
{
    struct Case {
        short rows, columns;
        short wantRows, wantColumns, rowMajor;
        int width, height;
    };
    const Case cases[] = {
        {0, 0, 5, 1, 1, 21, 105}, // the defaults
        {-2, -1, 5, 1, 1, 21, 105},
        {2, 3, 2, 3, 0, 63, 42},
        {3, 3, 3, 3, 1, 63, 63},
    };
    for (const Case& c : cases) {
        qozPopupMgrDlg picker(200, 200, c.rows, c.columns, nullptr, 0, 0);
        EXPECT_EQ(picker.GetRows(), c.wantRows);
        EXPECT_EQ(picker.GetColumns(), c.wantColumns);
        EXPECT_EQ(picker.GetRowMajor(), c.rowMajor) << c.rows << "x" << c.columns;
        EXPECT_EQ(picker.GetRowHt(), 20);
        EXPECT_EQ(picker.GetColWd(), 20);
        EXPECT_EQ(clientSize(picker), std::make_pair(c.width, c.height)) << c.rows << "x" << c.columns;
    }
}

TEST_F(PopupGridTest, ItemsFillColumnsFirstWhenThereAreMoreColumnsThanRows)
{
    qozPopupMgrDlg picker(200, 200, 2, 3, nullptr, 0, 0);
    auto items = fill(picker, 7); // the seventh has no cell
    EXPECT_EQ(picker.GetRowColItem(1, 1), items[3].get()) << "k = 3 sits in row 1, column 1";
    EXPECT_EQ(picker.GetRowColItem(0, 2), items[4].get());
    EXPECT_EQ(picker.GetRowColItem(1, 2), items[5].get());
    EXPECT_EQ(picker.GetRowColItem(2, 0), nullptr);
    qozRect r{5, 5, 5, 5};
    ASSERT_TRUE(picker.GetItemRect(1004, r));
    EXPECT_EQ(r, (qozRect{22, 22, 42, 42}));
    r = {5, 5, 5, 5};
    EXPECT_FALSE(picker.GetItemRect(1007, r)) << "beyond rows x columns: never shown";
    EXPECT_EQ(r, (qozRect{5, 5, 5, 5}));
    // Row-major again: the same item moves to row 1, column 0.
    picker.SetRowMajor(1);
    EXPECT_EQ(picker.GetRowColItem(1, 0), items[3].get());

    // Points: both edges of a cell are inside it; 0 is the margin.
    picker.SetRowMajor(0);
    struct Probe {
        qozPoint p;
        qozPopupItem* item;
    };
    const Probe probes[] = {
        {{21, 1}, items[0].get()}, {{22, 1}, items[2].get()}, {{1, 21}, items[0].get()}, {{1, 22}, items[1].get()},
        {{0, 5}, nullptr},         {{5, 0}, nullptr},         {{64, 5}, nullptr},        {{42, 42}, items[3].get()},
    };
    for (const Probe& probe : probes) {
        qozPopupItem* out = items[6].get();
        EXPECT_EQ(picker.GetMousePosItem(probe.p, &out), probe.item) << probe.p.x << "," << probe.p.y;
        EXPECT_EQ(out, probe.item);
    }
}

TEST_F(PopupGridTest, AddingRefusesNullIdZeroAndAnIdAlreadyPresent)
{
    qozPopupMgrDlg picker(200, 200, 2, 2, nullptr, 0, 0);
    InputSetPickerItem first(7), again(7), zero(0);
    EXPECT_FALSE(picker.AddItem(nullptr));
    EXPECT_FALSE(picker.AddItem(&zero));
    EXPECT_TRUE(picker.AddItem(&first));
    EXPECT_FALSE(picker.AddItem(&again));
    EXPECT_EQ(picker.FindItem(7), &first) << "the first item is kept";
    EXPECT_EQ(picker.GetRowColItem(0, 1), nullptr) << "nothing took a cell";
    qozPopupItem* out = &again;
    EXPECT_EQ(picker.FindItem(8, &out), nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST_F(PopupGridTest, AReleaseEndsTheRunSelectingTheItemUnderItOrKeepingTheSelection)
{
    qozPopupMgrDlg picker(200, 200, 2, 2, nullptr, 0, 0);
    auto items = fill(picker, 3);
    picker.SetSelCmdId(1002);
    struct Case {
        const char* what;
        qozPoint at;
        unsigned selected;
    };
    const Case cases[] = {
        {"over a gap", {0, 0}, 1002},
        {"over an empty cell", {30, 30}, 1002},
        {"over an item", {5, 30}, 1003},
    };
    for (const Case& c : cases) {
        picker.Terminate(0);
        send(picker, EVT_MOUSEBTN, c.at, EVTMOD_LBUTTON_DOWN);
        EXPECT_EQ(picker.GetResult(), 0) << c.what << ": a press does nothing";
        send(picker, EVT_MOUSEBTN, c.at, EVTMOD_BUTTON_UP);
        EXPECT_EQ(picker.GetResult(), 1) << c.what;
        EXPECT_EQ(picker.GetSelCmdId(), c.selected) << c.what;
        EXPECT_EQ(picker.GetHotCmdId(), 0u);
    }
    // Exactly one item is selected; 0 clears them all.
    EXPECT_FALSE(items[1]->IsSelected());
    picker.SetSelCmdId(0);
    EXPECT_EQ(picker.GetSelCmdId(), 0u);
    // The close box ends with 0.
    qozEventDlg close(EVT_DLG_CLOSEBOX);
    picker.SysDispatchEvent(&picker, SYS_OID_DIALOG, close);
    EXPECT_EQ(picker.GetResult(), 0);

    // An empty picker: a release ends with result 1 and selection 0.
    qozPopupMgrDlg empty(200, 200, 0, 0, nullptr, 0, 0);
    send(empty, EVT_MOUSEBTN, {5, 5}, EVTMOD_BUTTON_UP);
    EXPECT_EQ(empty.GetResult(), 1);
    EXPECT_EQ(empty.GetSelCmdId(), 0u);
}

TEST_F(PopupGridTest, HotTrackingFollowsThePointerAndPaintingAsksEachItemWithItsOwnState)
{
    qozPopupMgrDlg picker(200, 200, 2, 2, nullptr, 0, 0);
    auto items = fill(picker, 3);
    picker.Show(1);
    send(picker, EVT_MOUSEMOVE, {5, 30}, 0);
    EXPECT_EQ(picker.GetHotCmdId(), 1003u) << "row-major: k = 2 in row 1";
    send(picker, EVT_MOUSEMOVE, {30, 30}, 0);
    EXPECT_EQ(picker.GetHotCmdId(), 0u) << "an empty cell";
    send(picker, EVT_MOUSEMOVE, {30, 5}, EVTMOD_SETCURSOR);
    EXPECT_EQ(picker.GetHotCmdId(), 0u) << "a cursor query tracks nothing";
    send(picker, EVT_MOUSEMOVE, {30, 5}, 0);
    for (auto& item : items)
        item->painted.clear();
    draw(picker);
    for (auto& item : items) {
        ASSERT_EQ(item->painted.size(), 1u);
        EXPECT_EQ(item->painted[0].hot, 1002u);
        EXPECT_EQ(item->painted[0].state, kPopupOwnState);
    }
    EXPECT_EQ(items[2]->painted[0].rect, (qozRect{1, 22, 21, 42}));
}

TEST_F(PopupGridTest, SizeSettersRefuseValuesBelowOneAndTheCurrentValue)
{
    qozPopupMgrDlg picker(200, 200, 0, 0, nullptr, 0, 0);
    for (short refused : {short(0), short(-3), short(20)}) {
        EXPECT_EQ(picker.SetRowHt(refused), 0) << refused;
        EXPECT_EQ(picker.SetColWd(refused), 0) << refused;
    }
    EXPECT_EQ(picker.SetRowMargin(1), 0);
    EXPECT_EQ(clientSize(picker), std::make_pair(21, 105));
    EXPECT_EQ(picker.SetRowHt(30), 1);
    EXPECT_EQ(clientSize(picker), std::make_pair(21, 155));
    EXPECT_EQ(picker.SetRowHtColWd(-1, 40), 1) << "the positive one is taken";
    EXPECT_EQ(picker.GetRowHt(), 30);
    EXPECT_EQ(clientSize(picker), std::make_pair(41, 155));
    EXPECT_EQ(picker.SetRowHtColWd(30, 40), 0);
    EXPECT_EQ(picker.SetRowColMargin(2, 0), 1);
    EXPECT_EQ(clientSize(picker), std::make_pair(41, 161));
}

TEST(PopupItems, PictureFallbacksColoursLabelsAndHelpAreBounded)
{
    qozPicPopupItem none(1, 0, 0, 0, "");
    EXPECT_EQ(none.GetPicId(2, 1, 77), 77) << "pictures 2 and 0 both unset";
    qozPicPopupItem five(2, 5, 0, 0, "");
    EXPECT_EQ(five.GetPicId(2, 1, 77), 5) << "picture 2 unset: its partner 0";
    EXPECT_EQ(five.GetPicId(2, 0, 77), 77);
    EXPECT_EQ(five.GetPicId(4, 1, 0), 0);
    EXPECT_EQ(five.SetPicId(3, 9), 0);
    EXPECT_EQ(five.GetPicId(1, 1), 9) << "1 and 3 are partners";
    EXPECT_EQ(five.SetPicId(4, 9), 0);

    struct Dim {
        uint8_t in, out;
    };
    for (Dim d : {Dim{0, 127}, Dim{1, 0}, Dim{255, 127}, Dim{101, 50}})
        EXPECT_EQ(qozTextPopupItem::Dimmed({d.in, d.in, d.in}), (RGB8{d.out, d.out, d.out})) << int(d.in);

    const std::string longText(200, 'x');
    qozTextPopupItem text(3, longText.c_str(), 0, 12, {0, 0, 0}, {255, 0, 0}, {9, 9, 9}, 0, 0, longText.c_str());
    EXPECT_EQ(std::string(text.GetLabel()).size(), qozTextPopupItem::kLabelMax);
    EXPECT_EQ(std::string(text.GetHelpStr()).size(), kPopupHelpMax);
    char small[5];
    EXPECT_STREQ(text.GetHelpStr(small, sizeof small), "xxxx");
    EXPECT_EQ(text.GetFgColor(2), (RGB8{127, 127, 127}));
    EXPECT_EQ(text.GetFgColor(3), (RGB8{127, 127, 127}));
    EXPECT_EQ(text.GetBgColor(3), (RGB8{9, 9, 9}));
    EXPECT_EQ(text.SetFgColor(4, {1, 2, 3}), (RGB8{0, 0, 0}));
    EXPECT_EQ(text.GetFgColor(4), (RGB8{0, 0, 0}));
    EXPECT_EQ(text.SetBgColor(1, {1, 2, 3}), (RGB8{9, 9, 9}));
    EXPECT_EQ(text.SetCursorId(4), 0);
    EXPECT_EQ(text.SetBgMode(3), 0u);
}

TEST_F(PopupGridTest, TextItemsPaintTheirBackgroundAndInactiveLabelsDimmed)
{
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); }; // colours shown as they are
    qozPopupMgrDlg picker(200, 200, 1, 2, nullptr, 0, 0);
    qozTextPopupItem plain(1, "W", 0, 12, {0, 0, 0}, {0, 0, 0}, {255, 0, 0}, qozTextPopupItem::kBgFill, 0, "");
    qozTextPopupItem dim(2, "WWW", 0, 12, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, qozTextPopupItem::kBgFill, 0, "");
    plain.SetBgColor(1, {0, 255, 0}); // highlighted
    dim.SetActive(0);
    ASSERT_TRUE(picker.AddItem(&plain));
    ASSERT_TRUE(picker.AddItem(&dim));
    ASSERT_TRUE(picker.SetColWd(40));
    picker.Show(1);
    draw(picker);
    EXPECT_EQ(pixel(picker, 2, 2), 0xFF0000u) << "the cell filled with the normal background";
    int grey = 0, black = 0;
    for (int y = 1; y <= 21; ++y)
        for (int x = 42; x <= 82; ++x) {
            grey += pixel(picker, x, y) == 0x7F7F7Fu;
            black += pixel(picker, x, y) == 0u;
        }
    EXPECT_GT(grey, 0) << "an inactive label in the dimmed colour";
    EXPECT_EQ(black, 0);
    // Hot: the highlighted background.
    send(picker, EVT_MOUSEMOVE, {5, 5}, 0);
    draw(picker);
    EXPECT_EQ(pixel(picker, 2, 2), 0x00FF00u);
    // A picture item without pictures frames its cell in black.
    qozPopupMgrDlg pictures(200, 200, 1, 1, nullptr, 0, 0);
    qozPicPopupItem empty(5, 0, 0, 0, "");
    ASSERT_TRUE(pictures.AddItem(&empty));
    pictures.Show(1);
    draw(pictures);
    EXPECT_EQ(pixel(pictures, 1, 10), 0u);
    EXPECT_EQ(pixel(pictures, 21, 10), 0u);
    EXPECT_NE(pixel(pictures, 10, 10), 0u);
}

} // namespace
