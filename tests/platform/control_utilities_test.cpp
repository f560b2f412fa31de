/*
 * Drives lists, drop-downs, tabs, sliders, buttons and edit fields through unsigned handles, on
 * the dialog that the fixture provides. Most tests make a control, change it with one call and
 * read it back with another, or look straight into the record that SYS_ControlRecord finds for the
 * handle. The read-back matters because an answer of 1 does not prove a change: SYS_SetRedraw
 * answers 1 for a check button it leaves as it was. Handle 0 names no control, and the calls tried
 * with it answer 0. The last test needs no control and converts texts only.
 */
#include "platform/control_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform_fixture.h"

namespace {

using ControlUtilitiesTest = kestro_test::ModalDialogTest;

TEST_F(ControlUtilitiesTest, ListRowsAreAddedSelectedFoundAndScrolled)
{
    unsigned list = SYS_CreateList(dialog, 1, {10, 10, 200, 114}, 0x1);
    EXPECT_EQ(SYS_AddListItem(list, unsigned(-1), "ab"), 1);
    SYS_AddListItem(list, unsigned(-1), "a");
    // Index 0 inserts in front while unsigned(-1) appends, so the rows are now "first", "ab", "a"
    // and the exact match is row 2.
    SYS_AddListItem(list, 0, "first");
    unsigned count = 0;
    SYS_GetListItemCount(list, &count);
    EXPECT_EQ(count, 3u);
    // An equal row wins over an earlier row that only contains the text.
    EXPECT_EQ(SYS_SetCurListItem(list, "a"), 1);
    short on = 0;
    SYS_ListItemIsSelected(list, 2u, &on);
    EXPECT_EQ(on, 1);
    SYS_ListItemIsSelected(list, 1u, &on);
    EXPECT_EQ(on, 0);
    // Row 9 of three: a row that does not exist is answered with 0.
    EXPECT_EQ(SYS_ListItemIsSelected(list, 9u, &on), 0);

    // Adds row 0 to the selection without dropping row 2, so the call below has two selected rows
    // to choose from.
    SYS_SelectListItem(list, 0u, 1);
    unsigned row = 99;
    char text[256];
    SYS_GetCurListItem(list, &row, text, 1); // the last selected row
    EXPECT_EQ(row, 2u);
    EXPECT_STREQ(text, "a");
    // Making a row current clears the others, unlike SYS_SelectListItem, which changes just the
    // row it is given.
    SYS_SetCurListItem(list, 1u);
    SYS_ListItemIsSelected(list, 0u, &on);
    EXPECT_EQ(on, 0);

    // Brings the list to 23 rows, more than it can show, so that row 4 can really stand at the
    // top.
    for (int i = 0; i < 20; ++i)
        SYS_AddListItem(list, unsigned(-1), "more");
    SYS_SetTopListItem(list, 4);
    unsigned top = 0;
    EXPECT_EQ(SYS_GetTopListItem(list, &top), 1);
    EXPECT_EQ(top, 4u);
    qozRect cell;
    SYS_GetListItemBounds(list, cell, 5);
    // A point 5 inside row 5's own bounds has to lead back to row 5. Both calls must therefore
    // allow for the list being scrolled to row 4.
    EXPECT_EQ(SYS_GetItemFromPoint(list, {short(cell.left + 5), short(cell.top + 5)}, &row, 0, nullptr, 0), 1);
    EXPECT_EQ(row, 5u);
    EXPECT_EQ(SYS_DelListItem(list, 99), 0);
}

// Every row's selection set at once: rows beyond the given flags and rows
// selected before are left unselected.
TEST_F(ControlUtilitiesTest, AListsSelectionIsSetAllAtOnce)
{
    unsigned list = SYS_CreateList(dialog, 1, {10, 10, 200, 114}, 0x1);
    SYS_SetListRows(list, {"a", "b", "c", "d"});
    // Row 3 is selected first and gets no flag in the next call, which passes three flags for four
    // rows. It must end up unselected.
    SYS_SelectListItem(list, 3u, 1);
    ASSERT_EQ(SYS_SetListSelection(list, {1, 0, 1}), 1);
    const short expected[4] = {1, 0, 1, 0};
    for (unsigned i = 0; i < 4; ++i) {
        // Starts at -1, so a call that wrote nothing would not pass for an unselected row.
        short on = -1;
        SYS_ListItemIsSelected(list, i, &on);
        EXPECT_EQ(on, expected[i]) << i;
    }
    EXPECT_EQ(SYS_SetListSelection(0, {1}), 0) << "no such list";
}

TEST_F(ControlUtilitiesTest, DropDownItemsKeepTheirTextAndAreChosenWithoutRegardToCase)
{
    unsigned d = SYS_CreateDropDown(dialog, 1, {10, 10, 200, 30}, 0, nullptr, 0);
    SYS_AddDropDownItem(d, unsigned(-1), "Top / Front (2)");
    SYS_AddDropDownItem(d, unsigned(-1), "");
    // Goes in front and moves the others down: "Iso" is 0, "Top / Front (2)" is 1 and the empty
    // text is 2.
    SYS_AddDropDownItem(d, 0, "Iso");
    char text[256];
    short length = 0;
    SYS_GetDropDownItem(d, 1, text, 1, &length);
    EXPECT_STREQ(text, "Top / Front (2)");
    SYS_GetDropDownItem(d, 2, text, 1, &length);
    // An empty text is kept as a single space.
    EXPECT_STREQ(text, " ");
    unsigned index = 9;
    // Adding items chooses none of them, so there is no current item until one is set.
    EXPECT_EQ(SYS_GetCurDropDownItem(d, &index, text, 1, &length), 0);
    EXPECT_EQ(SYS_SetCurDropDownItem(d, "iSO"), 1);
    EXPECT_EQ(SYS_GetCurDropDownItem(d, &index, text, 1, &length), 1);
    EXPECT_EQ(index, 0u);
    // An index of unsigned(-1) takes the choice away again.
    SYS_SetCurDropDownItem(d, unsigned(-1));
    EXPECT_EQ(SYS_GetCurDropDownItem(d, &index, text, 1, &length), 0);
}

TEST_F(ControlUtilitiesTest, TabsReplaceThePlaceholdersAndStopAtThirty)
{
    unsigned tabs = SYS_CreateTabSet(dialog, 1, {10, 10, 390, 290});
    // A new tab set holds placeholders. The first tab added replaces them, so thirty additions
    // make a count of exactly 30.
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(SYS_AddTabItem(tabs, 0, ("Tab " + std::to_string(i)).c_str()), 1);
    EXPECT_EQ(SYS_AddTabItem(tabs, 0, "One too many"), 0);
    unsigned count = 0;
    SYS_GetTabCount(tabs, &count);
    EXPECT_EQ(count, 30u);
    // Part of a label is enough to choose a tab: "b 12" occurs in "Tab 12" alone. Tabs count from
    // 1, where list rows and drop-down items count from 0.
    EXPECT_EQ(SYS_SetCurTabItem(tabs, "b 12"), 1);
    unsigned tab = 0;
    char label[256];
    SYS_GetCurTabItem(tabs, &tab, label, 0);
    EXPECT_EQ(tab, 12u);
    EXPECT_STREQ(label, "Tab 12");
    EXPECT_EQ(SYS_SetCurTabItem(tabs, 31u), 0);
}

TEST_F(ControlUtilitiesTest, EachTabHasItsRecordInTheTabTable)
{
    unsigned tabs = SYS_CreateTabSet(dialog, 1, {10, 10, 390, 290});
    ControlClass* owner = SYS_ControlRecord(tabs);
    EXPECT_TRUE(owner->tabRecords.empty()) << "the placeholders have no records";
    for (const char* label : {"Size", "Colour", "Text"})
        SYS_AddTabItem(tabs, 0, label);
    ASSERT_EQ(owner->tabRecords.size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        // Each tab has a handle and a record of its own but shares the host control and the window
        // of its set.
        const ControlClass* tab = SYS_ControlRecord(owner->tabRecords[i]);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->kind, uint32_t(kTabObject));
        EXPECT_EQ(tab->id, i + 1);
        EXPECT_EQ(tab->control, owner->control);
        EXPECT_EQ(tab->window, owner->window);
    }
    EXPECT_EQ(SYS_AddTabRecord(owner->tabRecords[0]), 0u) << "a tab holds no tabs";
    // Copied because deleting empties tabRecords, and the old handles are still needed to show
    // that their records are gone.
    std::vector<unsigned> old = owner->tabRecords;
    // Index 0 stands for all tabs here, not for one.
    SYS_DelTabItem(tabs, 0);
    EXPECT_TRUE(owner->tabRecords.empty());
    for (unsigned h : old)
        EXPECT_EQ(SYS_ControlRecord(h), nullptr);
    for (int i = 0; i < 31; ++i)
        SYS_AddTabItem(tabs, 0, "Tab");
    EXPECT_EQ(owner->tabRecords.size(), size_t(kMaxTabRecords));
    // Read before the dialog goes, since owner's record goes with it.
    unsigned last = owner->tabRecords.back();
    SYS_DestroyDialog(dialog);
    EXPECT_EQ(SYS_ControlRecord(last), nullptr) << "the tab records go with their dialog";
    // The dialog is destroyed already, so the fixture's member must not go on naming it.
    dialog = 0;
}

TEST_F(ControlUtilitiesTest, SliderDefaultStepsComeFromTheRange)
{
    unsigned s = SYS_CreateSlider(dialog, 1, {10, 10, 200, 30}, 0);
    // The range spans 20 and gives steps of 2 and 5, a tenth and a quarter of it. A span of 5
    // gives 0.5 and 1.25, cut to 0 and 1.
    SYS_SetSliderRange(s, 10, 30);
    unsigned short small = 0, large = 0;
    SYS_GetSliderIncrs(s, small, large);
    EXPECT_EQ(small, 2);
    EXPECT_EQ(large, 5);
    SYS_SetSliderRange(s, 0, 5);
    SYS_GetSliderIncrs(s, small, large);
    EXPECT_EQ(small, 1); // 0 becomes 1
    EXPECT_EQ(large, 1);
    SYS_SetSliderIncrs(s, 3, 40000); // too large a step is not stored
    // The two steps are judged apart: each of these calls stores its good value and leaves out the
    // 40000, which gives 3 and 7.
    SYS_SetSliderIncrs(s, 40000, 7);
    SYS_GetSliderIncrs(s, small, large);
    EXPECT_EQ(small, 3);
    EXPECT_EQ(large, 7);
    // Far above the range of 0 to 5, so the value is held at its upper end.
    SYS_SetSliderValue(s, 900);
    unsigned short value = 0;
    SYS_GetSliderValue(s, value);
    EXPECT_EQ(value, 5);
}

TEST_F(ControlUtilitiesTest, ButtonStatesEditSelectionAndRedrawFollowTheirRules)
{
    unsigned check = SYS_CreateCheckBtn(dialog, 1, {10, 10, 200, 30}, "Snap");
    SYS_SetCheckBtnState(check, 1);
    // No such state: the button goes on reading 1. The same holds for 3 on the radio button.
    SYS_SetCheckBtnState(check, 7);
    EXPECT_EQ(SYS_GetCheckBtnState(check), 1);
    unsigned radio = SYS_CreateRadioBtn(dialog, 2, {10, 40, 200, 60}, "mm");
    SYS_SetRadioBtnState(radio, 1);
    SYS_SetRadioBtnState(radio, 3);
    EXPECT_EQ(SYS_GetRadioBtnState(radio), 1);

    unsigned edit = SYS_CreateEdit(dialog, 3, {10, 70, 200, 94}, "0123456789", 0);
    host::Control& field = *SYS_ControlRecord(edit)->control;
    // A start below zero is moved to 0.
    SYS_SetEditSelect(edit, -3, 2);
    EXPECT_EQ(field.selStart, 0);
    EXPECT_EQ(field.selEnd, 2);
    SYS_SetEditSelect(edit, 5, 2); // to the end (150, cut to the text)
    EXPECT_EQ(field.selStart, 5);
    EXPECT_EQ(field.selEnd, 10);

    unsigned list = SYS_CreateList(dialog, 4, {10, 100, 200, 200}, 0);
    // For a list, switching redraw off shows as being invisible, and switching it on makes it
    // visible again.
    SYS_SetRedraw(list, 0);
    EXPECT_EQ(SYS_IsVisible(list), 0);
    SYS_SetRedraw(list, 1);
    EXPECT_EQ(SYS_IsVisible(list), 1);
}

TEST_F(ControlUtilitiesTest, ModalDialogRulesOnlyWhileVisible)
{
    // Starts at 5 so that the 0 written by the call can be seen.
    short outside = 5;
    // Pushing alone is not enough: the dialog is still hidden, and counts as modal only once it is
    // shown.
    SYS_PushModalDialog(dialog);
    EXPECT_EQ(SYS_IsModalDialog(&outside), 0);
    EXPECT_EQ(outside, 0);
    SYS_Show(dialog, 1);
    EXPECT_EQ(SYS_IsModalDialog(&outside), 1);
    // The dialog is still visible here, so it is the pop that ends its rule.
    SYS_PopModalDialog(dialog);
    EXPECT_EQ(SYS_IsModalDialog(&outside), 0);
}

TEST_F(ControlUtilitiesTest, ListsKeepNoRowDataAndTheirOutputsAreLeftAlone)
{
    unsigned list = SYS_CreateList(dialog, 1, {10, 10, 200, 114}, 0);
    SYS_AddListItem(list, unsigned(-1), "row");
    char text[8] = "keep";
    unsigned row = 77, size = 77;
    // Points at a known variable, so the check at the end can tell that the call did not write to
    // it.
    void* data = &row;
    // The row does exist; the answer is 0 all the same, and the buffer is not touched.
    EXPECT_EQ(SYS_GetListItem(list, 0, text, sizeof text), 0);
    EXPECT_EQ(SYS_FindListItem(list, "row", &row), 0);
    EXPECT_EQ(SYS_GetListItemSize(list, 0, &size), 0);
    EXPECT_EQ(SYS_GetListItemUserData(list, 0, &data), 0);
    EXPECT_EQ(SYS_SetListItemUserData(list, 0, &size), 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(row, 77u);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(data, &row);
}

TEST_F(ControlUtilitiesTest, RedrawSwitchLeavesKindsOtherThanListsAndDropDownsAlone)
{
    unsigned field = SYS_CreateEdit(dialog, 1, {10, 10, 200, 34}, "x", 0);
    unsigned check = SYS_CreateCheckBtn(dialog, 2, {10, 40, 200, 60}, "c");
    unsigned area = SYS_CreateOwnerDraw(dialog, 3, {10, 70, 200, 120});
    for (unsigned h : {field, check, area, dialog}) {
        // Compared with its own earlier value, since these controls need not all start out
        // visible.
        short before = SYS_IsVisible(h);
        EXPECT_EQ(SYS_SetRedraw(h, 0), 1);
        EXPECT_EQ(SYS_IsVisible(h), before);
        EXPECT_EQ(SYS_SetRedraw(h, 1), 1);
        EXPECT_EQ(SYS_IsVisible(h), before);
    }
    EXPECT_EQ(SYS_ControlRecord(field)->firstWord, 0);
    EXPECT_EQ(SYS_SetRedraw(0, 0), 0);
}

} // namespace

namespace {

TEST_F(ControlUtilitiesTest, DropDownItemsAreReadByTheirSizeAndTheChosenTextAlone)
{
    unsigned d = SYS_CreateDropDown(dialog, 1, {10, 10, 200, 30}, 0, nullptr, 0);
    SYS_AddDropDownItem(d, unsigned(-1), "Front");
    SYS_AddDropDownItem(d, unsigned(-1), "Isometric (2)");
    short length = 0;
    EXPECT_EQ(SYS_GetDropDownItemSize(d, 1, &length), 1);
    // "Isometric (2)" has 13 characters; the closing zero is not counted.
    EXPECT_EQ(length, 13);
    EXPECT_EQ(SYS_GetDropDownItemSize(d, 2, &length), 0) << "beyond the last item";
    EXPECT_EQ(SYS_GetDropDownItemSize(0, 0, &length), 0);
    char text[256] = "unchanged";
    short index = -7;
    // This form of the call takes the text first and gives the index as a short. With nothing
    // chosen it writes neither.
    EXPECT_EQ(SYS_GetCurDropDownItem(d, text, 0, &index), 0) << "no item chosen";
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(index, -7);
    SYS_SetCurDropDownItem(d, 1u);
    EXPECT_EQ(SYS_GetCurDropDownItem(d, text, 0, &index), 1);
    EXPECT_STREQ(text, "Isometric (2)");
    EXPECT_EQ(index, 1);

    // Menu items count from 1, so item 1 is the drop-down's item 0.
    EXPECT_EQ(GetMenuStr(SYS_ControlRecord(d)->control, 0, 1, text), 1);
    EXPECT_STREQ(text, "Front");
    EXPECT_EQ(GetMenuStr(SYS_ControlRecord(d)->control, 0, 9, text), 1);
    EXPECT_STREQ(text, "") << "an item beyond the last reads as empty";
    EXPECT_EQ(SYS_DlgMsgBox(dialog, 1, "Title", "Text"), 0);
}

TEST_F(ControlUtilitiesTest, TextsTurnIntoLengthPrefixedTextsAndBack)
{
    // One length byte and up to 255 characters: the 300 character text below is cut so that it
    // just fills this.
    unsigned char p[256];
    p[0] = 99;
    EXPECT_EQ(xxCToPStr(p, ""), 0);
    EXPECT_EQ(p[0], 99) << "an empty text leaves the destination alone";
    EXPECT_EQ(xxCToPStr(p, nullptr), 0);
    EXPECT_EQ(xxCToPStr(p, "Hole"), 4);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), 4), "Hole");
    std::string longText(300, 'x');
    EXPECT_EQ(xxCToPStr(p, longText.c_str()), 255) << "the length is kept in one byte";

    char text[32] = "Fillet";
    unsigned char* pascal = oCtoPstr(text);
    // The length 6 stands in front, which moves the F from index 0 to 1.
    EXPECT_EQ(pascal[0], 6);
    EXPECT_EQ(pascal[1], 'F');
    EXPECT_STREQ(oPtoCstr(pascal), "Fillet");
    EXPECT_EQ(oCtoPstr(nullptr), nullptr);

    char unchanged[] = "Chamfer \xE2\x80\x94 edge";
    // The text stays as it is, its three-byte UTF-8 character included, and the result points at
    // the closing zero, not at the start.
    char* end = ReplaceUTFStringExtensionsWithModelingInternal(unchanged);
    EXPECT_EQ(end, unchanged + std::strlen(unchanged));
    EXPECT_EQ(*end, 0);
    EXPECT_STREQ(unchanged, "Chamfer \xE2\x80\x94 edge");
    EXPECT_EQ(ReplaceUTFStringExtensionsWithModelingInternal(nullptr), nullptr);
}

} // namespace
