/*
 * Drives drop-downs, list boxes and the list that switches pages, through their own methods and
 * through posted mouse and key events. Most tests fill a control in the fixture's dialog, change
 * the choice and read it back by index, text or user value. Variables bound to a drop-down are
 * read when the dialog opens and written when a choice event passes through it, so those tests
 * call show() between binding and checking. The last test opens a list in its own window and works
 * in screen coordinates.
 */
#include "ui/list_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/control_utilities.h"
#include "ui/controls_fixture.h"

using namespace kestro_test;

namespace {

class ListControlsTest : public ControlsTest {
protected:
    // Adds a drop-down with id 101 to the current dialog. By default it keeps a number with each
    // item; with flags 0 the numbers passed here are not kept.
    qozDropDownControl* dropDown(std::vector<std::pair<const char*, unsigned>> items, unsigned flags = QOZ_LIST_USERDATA)
    {
        auto* d = add(new qozDropDownControl(dialog.get(), 101, flags, {20, 20, 200, 40}));
        for (auto& [text, value] : items)
            EXPECT_TRUE(d->AddItem(text, value));
        return d;
    }
    // Collects the numbers until an index fails, so it relies on GetItemUserData failing just past
    // the last item. A list that keeps no numbers gives an empty result.
    static std::vector<unsigned> values(const qozBaseListControl& list)
    {
        std::vector<unsigned> out;
        unsigned v = 0;
        for (unsigned i = 0; list.GetItemUserData(i, v); ++i)
            out.push_back(v);
        return out;
    }
};

TEST_F(ListControlsTest, DropDownBoundToAUserValueChoosesItsItemWhenTheDialogOpens)
{
    auto* d = dropDown({{"Small", 10}, {"Medium", 20}, {"Large", 30}});
    // 20 belongs to "Medium", so opening the dialog has to replace the 77 with 1. The bound user
    // value decides, not the bound index, which is out of range here.
    unsigned index = 77, user = 20;
    d->SetCurNdxPtr(&index);
    d->SetCurUserDataPtr(&user);
    show();
    EXPECT_EQ(index, 1u);
    char text[32] = {};
    unsigned at = 0;
    ASSERT_TRUE(d->GetCurItem(&at, text, sizeof text));
    EXPECT_EQ(at, 1u);
    EXPECT_STREQ(text, "Medium");

    // A choice event carries the chosen item and its user value into the variables.
    ASSERT_TRUE(d->SetCurItem(2u));
    // The event takes the chosen item and its number from the control when it is constructed, so
    // the choice has to be made before this line.
    qozEventDropDown chosen(EVT_LIST_SELCHANGE, d);
    EXPECT_TRUE(chosen.hasCurItem && chosen.hasUserValue);
    dialog->SysDispatchEvent(dialog.get(), 101, chosen);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(user, 30u);
    EXPECT_EQ(seen(EVT_LIST_SELCHANGE), 1) << "the dialog sees the choice too";
}

// A refresh sets every list of a page again: a drop-down given the item it
// shows, by index or by text, draws nothing; another item, or none, draws
// the dialog again.
TEST_F(ListControlsTest, ADropDownGivenTheItemItShowsIsNotDrawnAgain)
{
    auto* d = dropDown({{"Small", 10}, {"Medium", 20}, {"Large", 30}});
    show();
    const host::RGB16 red{0xFFFF, 0, 0};
    // The steps build on each other: whether one draws depends on the item left by the step
    // before. "medium" in lower case finds "Medium", so texts are compared without regard to case.
    // Each call reports success even if there was nothing to draw.
    const struct {
        const char* name;
        std::function<short()> set;
        unsigned shown;
        bool drawn;
    } steps[] = {
        {"Medium", [&] { return d->SetCurItem(1u); }, 1, true},
        {"Medium again", [&] { return d->SetCurItem(1u); }, 1, false},
        {"Medium by its text", [&] { return SYS_SetCurDropDownItem(d->GetSysObj(), "medium"); }, 1, false},
        {"Large by its text", [&] { return SYS_SetCurDropDownItem(d->GetSysObj(), "Large"); }, 2, true},
        {"none", [&] { return SYS_SetCurDropDownItem(d->GetSysObj(), QOZ_LIST_NONE); }, QOZ_LIST_NONE, true},
        {"none again", [&] { return SYS_SetCurDropDownItem(d->GetSysObj(), QOZ_LIST_NONE); }, QOZ_LIST_NONE, false},
        {"Small", [&] { return d->SetCurItem(0u); }, 0, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A red pixel is planted inside the drop-down before each step. If it is gone afterwards
        // the control was drawn again, and if it is still red nothing was drawn.
        setPixel(*dialog, 30, 30, red);
        EXPECT_NE(step.set(), 0);
        EXPECT_EQ(pixel(*dialog, 30, 30) != 0xFF0000u, step.drawn);
        unsigned at = 77;
        // With nothing chosen, GetCurItem may either fail or succeed with QOZ_LIST_NONE; both
        // pass.
        if (step.shown == QOZ_LIST_NONE)
            EXPECT_FALSE(d->GetCurItem(&at) && at != QOZ_LIST_NONE);
        else {
            ASSERT_TRUE(d->GetCurItem(&at));
            EXPECT_EQ(at, step.shown);
        }
    }
}

TEST_F(ListControlsTest, DropDownWithoutAMatchingUserValueFallsBackToItsBoundIndexThenItemZero)
{
    // The list keeps no user values, so the bound index decides. 2 is the last of the three items
    // and is taken, while 7 is out of range and falls back to item 0.
    struct Case {
        unsigned index;
        unsigned chosen;
    } cases[] = {{2, 2}, {7, 0}};
    for (const Case& c : cases) {
        // The bound index is read when a dialog opens, so each case needs a dialog that has not
        // been shown yet.
        dialog = std::make_unique<TestDialog>(0);
        auto* d = dropDown({{"a", 1}, {"b", 2}, {"c", 3}}, 0);
        unsigned index = c.index;
        d->SetCurNdxPtr(&index);
        show();
        unsigned at = 99;
        ASSERT_TRUE(d->GetCurItem(&at));
        EXPECT_EQ(at, c.chosen) << c.index;
    }
}

TEST_F(ListControlsTest, UserValuesStayParallelToTheItemsOnInsertionAndDeletion)
{
    auto* d = dropDown({{"ten", 10}, {"twenty", 20}});
    // Inserting at the front moves the numbers along with their items. If only the texts moved,
    // "ten" would be left with the 5.
    ASSERT_TRUE(d->AddItem(0u, "five", 5));
    EXPECT_EQ(values(*d), (std::vector<unsigned>{5, 10, 20}));
    ASSERT_TRUE(d->AddItem(99u, "late", 99)) << "beyond the end appends";
    EXPECT_EQ(values(*d), (std::vector<unsigned>{5, 10, 20, 99}));
    // Index 2 is "twenty" in five, ten, twenty, late. Deleting index 1 moves it down to 1, and the
    // choice has to move with it.
    ASSERT_TRUE(d->SetCurItem(2u));
    ASSERT_TRUE(d->DeleteItem(1));
    EXPECT_EQ(values(*d), (std::vector<unsigned>{5, 20, 99}));
    char text[16];
    unsigned at = 0;
    ASSERT_TRUE(d->GetCurItem(&at, text, sizeof text));
    EXPECT_EQ(at, 1u);
    EXPECT_STREQ(text, "twenty") << "the choice stays on its item";
    // Reset has to drop the numbers too, or items added later would be paired with old ones.
    ASSERT_TRUE(d->Reset());
    EXPECT_EQ(d->UserValueCount(), 0);
}

TEST_F(ListControlsTest, IndexesOutOfRangeFailAndChangeNothing)
{
    auto* d = dropDown({{"a", 10}, {"b", 20}});
    unsigned v = 123;
    // 2 is the first index past the two items, and QOZ_LIST_NONE is the marker for "no item",
    // which must not be taken for an index either.
    for (unsigned index : {2u, 100u, QOZ_LIST_NONE}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(d->GetItemUserData(index, v));
        EXPECT_FALSE(d->SetItemUserData(index, 1));
        EXPECT_FALSE(d->DeleteItem(index));
        EXPECT_EQ(v, 123u);
        EXPECT_EQ(values(*d), (std::vector<unsigned>{10, 20}));
    }
    auto* plain = add(new qozDropDownControl(dialog.get(), 102, 0, {20, 50, 200, 70}));
    plain->AddItem("x", 5);
    EXPECT_FALSE(plain->GetItemUserData(0, v)) << "no user values without flag 4";
}

TEST_F(ListControlsTest, SearchByUserValueWalksFromThePositionAfterTheLastFind)
{
    auto* d = dropDown({{"a", 20}, {"b", 10}, {"c", 20}});
    unsigned index = 0;
    ASSERT_TRUE(d->GetItemByUserData(20, index));
    EXPECT_EQ(index, 0u);
    // The third argument is the last position found, and the search starts just after it: from 0
    // the next 20 is at 2, and from 2 there is none. A failed search sets the index to
    // QOZ_LIST_NONE, so a loop over all matches has to stop on the result before using it.
    ASSERT_TRUE(d->GetItemByUserData(20, index, index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(d->GetItemByUserData(20, index, index));
    EXPECT_EQ(index, QOZ_LIST_NONE);

    ASSERT_TRUE(d->SetCurItemByUserData(10, index));
    unsigned value = 0, at = 0;
    ASSERT_TRUE(d->GetCurItemUserData(value, at));
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(at, 1u);
    EXPECT_FALSE(d->SetCurItemByUserData(77, index));
    EXPECT_EQ(index, QOZ_LIST_NONE);
    EXPECT_FALSE(d->GetCurItem(&at)) << "a failed search clears the choice";
}

// Flag 0x1 makes a list with multiple selection. Such a list has no single current row, so
// SetCurItem and GetCurItem fail on it, while SelectItem and ItemIsSelected fail on a list without
// the flag.
TEST_F(ListControlsTest, SingleAndMultipleSelectionListsAcceptTheirOwnKindOfChoiceOnly)
{
    struct Case {
        unsigned flags;
        bool choose; // _SetCurItem and GetCurItem
        bool select; // SelectItem and ItemIsSelected
    } cases[] = {{0, true, false}, {0x1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        dialog = std::make_unique<TestDialog>(0);
        auto* list = add(new qozListControl(dialog.get(), 101, c.flags, {20, 20, 200, 120}));
        for (const char* row : {"Line", "Line Pattern", "Arc"})
            ASSERT_TRUE(list->AddItem(row));
        EXPECT_EQ(bool(list->SetCurItem(1u)), c.choose);
        unsigned at = 99;
        EXPECT_EQ(bool(list->GetCurItem(&at)), c.choose);
        EXPECT_EQ(bool(list->SelectItem(2u, 1)), c.select);
        // Stays 0 when ItemIsSelected fails, which is why the last check can compare it with
        // c.select in both cases.
        short on = 0;
        EXPECT_EQ(bool(list->ItemIsSelected(2u, &on)), c.select);
        EXPECT_EQ(bool(on), c.select);
    }
}

TEST_F(ListControlsTest, ListReportsNoCurrentRowWhenNoneIsSelectedAndCopiesRowTextsWithinTheBuffer)
{
    auto* list = add(new qozListControl(dialog.get(), 101, 0, {20, 20, 200, 120}));
    std::string longRow(300, 'x');
    list->AddItem("short");
    list->AddItem(longRow.c_str());
    unsigned at = 42;
    EXPECT_FALSE(list->GetCurItem(&at));
    // On failure the output keeps its old value, so callers must check the result and not the
    // index.
    EXPECT_EQ(at, 42u);
    qozEventList click(EVT_LIST_SELCHANGE, list);
    // An event made while no row is selected says so in this flag.
    EXPECT_FALSE(click.hasCurItem);

    ASSERT_TRUE(list->SetCurItem(1u));
    // Eight bytes hold seven characters and the terminating zero, so the row of 300 is cut to
    // seven.
    char small[8] = {};
    ASSERT_TRUE(list->GetCurItem(&at, small, sizeof small));
    EXPECT_EQ(at, 1u);
    EXPECT_STREQ(small, "xxxxxxx");
    ASSERT_TRUE(list->GetItem(0u, small, sizeof small));
    EXPECT_STREQ(small, "short");
    EXPECT_FALSE(list->GetItem(2u, small, sizeof small));
    unsigned row = 0;
    ASSERT_TRUE(list->GetItem("short", &row));
    EXPECT_EQ(row, 0u);
    // Choosing by text accepts the beginning of a row: "shor" chooses "short" at index 0.
    ASSERT_TRUE(list->SetCurItem("shor"));
    ASSERT_TRUE(list->GetCurItem(&at));
    EXPECT_EQ(at, 0u);
}

TEST_F(ListControlsTest, ListPageManagerNumbersPagesInOrderAndShowsThePageOfTheChosenRow)
{
    auto* list = add(new qozListPgMgrControl(dialog.get(), 101, 0, {10, 10, 100, 200}, {120, 10, 390, 290}, 0));
    std::vector<qozControl*> fields;
    for (const char* tag : {"General", "Units", "Display"}) {
        ASSERT_TRUE(list->AddItem(tag));
        // Pages get the ids 1, 2 and 3 in the order their items are added, so row n of the list
        // belongs to page n + 1.
        unsigned pageId = unsigned(fields.size()) + 1;
        EXPECT_EQ(list->PageMgr().FindPage(tag)->GetId(), pageId);
        // The bounds are given relative to the page. Adding the field to page 1 moves it by the
        // page area's corner, which is why a field made at (0, 0) is found at (120, 10) below.
        auto* field = new qozCheckBtnControl(dialog.get(), 200 + pageId, 0, tag, {0, 0, 100, 20});
        ASSERT_TRUE(list->PageMgr().AddControl(pageId, field));
        dialog->AddControl(field);
        fields.push_back(field);
    }
    qozRect r;
    fields[0]->GetBounds(r, 1);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 10);

    show();
    qozRect row;
    ASSERT_TRUE(list->GetItemBounds(row, 1));
    click({short(row.left + 5), short(row.top + 5)});
    EXPECT_EQ(seen(EVT_LIST_SELCHANGE), 1);
    // The dialog hands the list's events to the control.
    qozEventList chosen(EVT_LIST_SELCHANGE, list);
    // The click above reached the dialog as a list event. Here the same kind of event is given to
    // the control directly, and it switches to page 2, the page of the second row.
    list->DispatchEvent(101, chosen);
    EXPECT_TRUE(chosen.handled);
    ASSERT_NE(list->PageMgr().GetCurrentPage(), nullptr);
    EXPECT_EQ(list->PageMgr().GetCurrentPage()->GetId(), 2u);
    EXPECT_FALSE(fields[0]->IsVisible());
    EXPECT_TRUE(fields[1]->IsVisible());
    EXPECT_FALSE(fields[2]->IsVisible());

    // Choosing from code switches the page as well, with no event dispatched by the test.
    ASSERT_TRUE(list->SetCurItem("Display"));
    EXPECT_TRUE(fields[2]->IsVisible());
    EXPECT_FALSE(fields[1]->IsVisible());
    list->GetCtlPageRect(r, 0);
    // Given relative to itself, the page area starts at 0 and keeps its size: 390 - 120 = 270 wide
    // and 290 - 10 = 280 high.
    EXPECT_EQ(r, (qozRect{0, 0, 270, 280}));
}

} // namespace

namespace {

// A drop-down at the bottom of a dialog too short for its list: the list
// opens in a window of its own, wholly on the screen and reaching past the
// dialog, and a click on an item lying outside the dialog chooses it. The
// arrows mark without choosing, Return chooses and closes, Escape closes
// keeping the choice, and a click away from the list closes it.
TEST_F(ListControlsTest, AShortDialogsDropDownOpensItsListBeyondTheDialogAndTakesItsClicksAndKeys)
{
    // The dialog is only 50 high and the drop-down ends at 40, so six rows cannot fit below it.
    dialog = std::make_unique<TestDialog>(0, "Short", "Short", qozRect{100, 100, 299, 149});
    auto* d = add(new qozDropDownControl(dialog.get(), 101, 0, {10, 20, 180, 40}));
    for (const char* item : {"Materials", "Environments", "Backgrounds", "Decals", "Lights", "Styles"})
        ASSERT_TRUE(d->AddItem(item));
    ASSERT_TRUE(d->SetCurItem(0u));
    show();
    host::Window* dialogWindow = SYS_GetDialogPort(dialog->GetSysObj());
    const host::Rect dialogRect = dialogWindow->contentRect();
    auto chosen = [&] {
        unsigned at = QOZ_LIST_NONE;
        EXPECT_TRUE(d->GetCurItem(&at));
        return at;
    };
    // Posts a press and release at a screen position, which is how the test reaches places outside
    // the dialog; click() takes dialog coordinates. The clock is moved on first, so the press
    // stands apart in time from the one before.
    auto press = [&](host::Point p) {
        clock.advanceTicks(120);
        events().post(event(host::kMouseDown, p.x, p.y, 0, 0));
        events().post(event(host::kMouseUp, p.x, p.y));
        drain();
    };
    // The keys arrive with the pointer over the drop-down in the dialog and not over the list, so
    // the open list has to take them wherever the pointer is.
    auto keys = [&](std::initializer_list<unsigned char> typed) {
        const qozPoint p = onScreen(dialog->GetSysObj(), {30, 30});
        for (unsigned char ch : typed)
            events().post(event(host::kKeyDown, p.x, p.y, ch));
        drain();
    };

    click({30, 30});
    host::Window* listWindow = SYS_OpenListWindow();
    ASSERT_NE(listWindow, nullptr);
    const host::Rect list = listWindow->contentRect();
    // Six rows plus a margin of 4 above and 4 below.
    EXPECT_EQ(list.height(), 6 * host::kListRowHeight + 8) << "every item shows";
    EXPECT_GT(list.bottom, dialogRect.bottom) << "past the dialog's edge";
    const host::Rect screen = platform::screen().windows().screen();
    EXPECT_TRUE(list.left >= screen.left && list.top >= screen.top && list.right <= screen.right &&
                list.bottom <= screen.bottom)
        << "on the screen";
    // The fifth item, below the dialog.
    const host::Point fifth{list.left + 20, list.top + 4 + 4 * host::kListRowHeight + host::kListRowHeight / 2};
    // If the point lay inside the dialog, the press would not show that the list's own window
    // takes clicks.
    ASSERT_FALSE(dialogRect.contains(fifth));
    press(fifth);
    EXPECT_EQ(chosen(), 4u);
    EXPECT_EQ(seen(EVT_LIST_SELCHANGE), 1);
    EXPECT_EQ(SYS_OpenListWindow(), nullptr) << "a choice closes the list";

    click({30, 30});
    // Down moves the mark from item 4 to item 5, and Escape drops it. The choice stays at 4 and no
    // choice event is sent, as the count of 2 after the next round confirms.
    keys({31, 27}); // Down, Escape
    EXPECT_EQ(chosen(), 4u) << "Escape keeps the choice";
    EXPECT_EQ(SYS_OpenListWindow(), nullptr);

    click({30, 30});
    keys({31, 13}); // Down, Return
    EXPECT_EQ(chosen(), 5u);
    EXPECT_EQ(seen(EVT_LIST_SELCHANGE), 2);
    EXPECT_EQ(SYS_OpenListWindow(), nullptr);

    click({30, 30});
    press({screen.right - 5, screen.bottom - 5});
    EXPECT_EQ(SYS_OpenListWindow(), nullptr) << "a click away closes the list";
    EXPECT_EQ(chosen(), 5u);
}

} // namespace
