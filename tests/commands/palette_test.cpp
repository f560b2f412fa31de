// The palette object: sizes and item layout, hit tests, the registry, the
// hierarchy and the current item set from code.
#include "palette_fixture.h"

using palette_testing::PaletteTest;

namespace {

// A skinned palette adds 4 to each dimension of its grid: thirteen items of 30 by 24 make a column
// of 34 by 316 or a row of 394 by 28. A text palette adds nothing, so six lines are 6 * 16 = 96
// high.
TEST_F(PaletteTest, PaletteSizesFollowTheGridAndTheKind)
{
    PopUpClass* column = pictures(120, 13, PopUpClass::OneColumn);
    EXPECT_EQ(column->GetWidth(), 34);
    EXPECT_EQ(column->GetHeight(), 316);
    PopUpClass* row = pictures(121, 13, PopUpClass::OneRow);
    EXPECT_EQ(row->GetWidth(), 394);
    EXPECT_EQ(row->GetHeight(), 28);
    // The window's content must match the size the palette reports, or hit tests and drawing would
    // disagree about the edges.
    EXPECT_EQ(contentOf(row->WinId).width(), 394);
    EXPECT_EQ(contentOf(row->WinId).height(), 28);

    // A text palette is one column of 130 x 16 whatever geometry was set.
    auto* text = new PopUpClass(kColumnPaletteKind, POPUP_STRS, PopUpClass::OtherTools, 1, 100, 100);
    text->SetGeometry2D(3, 2, 40, 40);
    for (int i = 0; i < 6; ++i)
        text->AddItemText("Hide", 0, "Hide", "Hide", "Hide");
    text->SetMenuID(114);
    ASSERT_EQ(text->Create(0), 1);
    EXPECT_EQ(text->GetWidth(), 130);
    EXPECT_EQ(text->GetHeight(), 96);
}

// Position and hit test must be inverses of each other in both numbering orders. Neither needs a
// window, so the palettes are never created and the test deletes them itself.
TEST_F(PaletteTest, PaletteItemsRunDownColumnsOrAlongRows)
{
    auto* patterns = new PopUpClass(kColumnPaletteKind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 200);
    patterns->SetGeometry2D(5, 8, 20, 10);
    for (int i = 0; i < 40; ++i)
        patterns->AddItemDummy();
    auto* colours = new PopUpClass(kColourPaletteKind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 100);
    colours->SetGeometry2D(16, 16, 8, 8);
    for (int i = 0; i < 256; ++i)
        colours->AddItemDummy();
    struct Case {
        PopUpClass* palette;
        short item, x, y;
    } cases[] = {
        {patterns, 7, 0, 70},  // column 0, row 7: down the columns
        {patterns, 9, 20, 10}, // column 1, row 1
        {colours, 17, 8, 8},   // column 1, row 1: along the rows
    };
    for (const Case& c : cases) {
        short x = -1, y = -1;
        c.palette->GetItemPos(c.item, x, y);
        EXPECT_EQ(x, c.x) << "item " << c.item;
        EXPECT_EQ(y, c.y) << "item " << c.item;
        short hit = -2;
        // Two pixels in from the corner is inside the item even after the one-pixel frame is taken
        // off. For item 9 the point is (22, 12): 21 / 20 and 11 / 10 give column 1, row 1.
        c.palette->GetItemHit(static_cast<short>(c.x + 2), static_cast<short>(c.y + 2), hit);
        EXPECT_EQ(hit, c.item);
    }
    delete patterns;
    delete colours;
}

// Misses come in two sorts: a point on the frame inside the palette's bounds gives -1, while a
// point right of or below the bounds gives the current item. Callers have to tell these apart.
TEST_F(PaletteTest, PaletteHitTestMapsPointsToItems)
{
    PopUpClass* column = pictures(120, 13, PopUpClass::OneColumn);
    // Item 4 is made current so that a fallback to the current item can't be mistaken for item 0.
    column->SetCurSel(4);
    // A three-by-two grid of pictures in a row window: items along the rows.
    auto* grid = new PopUpClass(kRowPaletteKind, POPUP_PICTS, PopUpClass::OtherTools, 1, 300, 300);
    grid->SetGeometry2D(3, 2, 30, 24);
    for (int i = 0; i < 6; ++i)
        grid->AddItemPict(400, "a", "b", "c");
    grid->SetMenuID(130);
    ASSERT_EQ(grid->Create(-1), 1);
    struct Case {
        PopUpClass* palette;
        short x, y, item;
        const char* why;
    } cases[] = {
        {column, 10, 1, 0, "a corrected y of 0 is row 0"},
        {column, 10, 50, 2, "row 2 of the column"},
        {column, 10, 0, 0, "a corrected y of -1 still counts as row 0"},
        {column, 40, 10, 4, "right of the palette: the current item"},
        {column, 10, 400, 4, "below the palette: the current item"},
        {column, 10, 314, -1, "the frame below the last row"},
        {column, 32, 10, -1, "the frame right of the column"},
        {grid, 40, 30, 4, "row 1, column 1"},
        {grid, 92, 10, -1, "the frame right of row 0 is no item of row 1"},
        {grid, 40, 51, -1, "the frame below the last row"},
    };
    for (const Case& c : cases) {
        short hit = -2;
        c.palette->GetItemHit(c.x, c.y, hit);
        EXPECT_EQ(hit, c.item) << c.why;
    }
}

// A full registry makes Create return 0 and raise an alert. The window count is taken after the
// slots are filled, so any window left behind by the failed call would show.
TEST_F(PaletteTest, PaletteRegistryRefusesTheFortySixthWithoutMakingAWindow)
{
    for (short i = 0; i < kPaletteSlots; ++i)
        pictures(static_cast<short>(500 + i), 2, PopUpClass::OneRow);
    const short windows = gWinCount;
    auto* extra = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 10, 10);
    extra->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    extra->AddItemPict(400, "a", "b", "c");
    extra->SetMenuID(999);
    EXPECT_EQ(extra->Create(0), 0);
    ASSERT_EQ(palette_testing::gAlerts.size(), 1u);
    EXPECT_EQ(palette_testing::gAlerts[0], "Internal Error: Popup Array FULL!");
    // Starting from a non-null pointer proves that a failed lookup writes null to its result.
    PopUpClass* found = extra;
    EXPECT_EQ(POPUP_GetPopup(999, &found), 0);
    EXPECT_EQ(found, nullptr);
    // No window is left whose palette no lookup finds.
    EXPECT_EQ(gWinCount, windows);
    // The refused palette never got a slot, so it still belongs to the test.
    delete extra;
}

// Two palettes share id 140 here, in slots 0 and 2, so the lookup result shows the search order.
// Creating a palette takes the lowest free slot.
TEST_F(PaletteTest, PaletteSlotsAreReusedLowestFirstAndLookupsFindTheLowest)
{
    PopUpClass* first = pictures(140, 2, PopUpClass::OneRow);
    PopUpClass* second = pictures(141, 2, PopUpClass::OneRow);
    PopUpClass* twin = pictures(140, 3, PopUpClass::OneRow);
    PopUpClass* found = nullptr;
    ASSERT_EQ(POPUP_GetPopup(140, &found), 1);
    EXPECT_EQ(found, first);
    EXPECT_EQ(POPUP_GetPopup(140, nullptr), 0);

    // This gives up the window and the slot but keeps the object, which is why Create can be
    // called on it again below. The lookup then falls through to the twin in slot 2.
    first->DestroyWindow();
    EXPECT_EQ(_poparray[0], nullptr);
    EXPECT_EQ(first->WinId, 0);
    ASSERT_EQ(POPUP_GetPopup(140, &found), 1);
    EXPECT_EQ(found, twin);
    // Any next palette takes the freed lowest slot.
    ASSERT_EQ(first->Create(0), 1);
    EXPECT_EQ(_poparray[0], first);
    EXPECT_EQ(_poparray[1], second);
    delete first;
}

TEST_F(PaletteTest, PaletteSetNameKeepsTheFirstInternalName)
{
    // The builder has already named it "Palette 150", so the SetName below is the second call and
    // changes only the displayed name.
    PopUpClass* p = pictures(150, 2, PopUpClass::OneRow);
    p->SetName("ViewTools:");
    EXPECT_EQ(p->InternalName(), "Palette 150");
    EXPECT_EQ(p->Name(), "ViewTools:");
}

// Choosing an item saves the pair that was current, and (0, 0) brings it back: from (100, 3) to
// (140, 3) and back to (100, 3). NewOption is raised both ways.
TEST_F(PaletteTest, PaletteSetMenuItemRestoresTheToolChosenBefore)
{
    globals->curMenuId = 100;
    globals->curMenuItem = 3;
    pictures(140, 5, PopUpClass::OneRow);
    POPUP_SetMenuItem(140, 3);
    EXPECT_EQ(globals->curMenuId, 140);
    EXPECT_EQ(globals->curMenuItem, 3);
    EXPECT_EQ(NewOption, 1);
    NewOption = 0;
    POPUP_SetMenuItem(0, 0);
    EXPECT_EQ(globals->curMenuId, 100);
    EXPECT_EQ(globals->curMenuItem, 3);
    EXPECT_EQ(NewOption, 1);

    // One level: a second choice overwrites the saved pair.
    POPUP_SetMenuItem(140, 3);
    POPUP_SetMenuItem(140, 3);
    POPUP_SetMenuItem(0, 0);
    // The second call saved (140, 3) over (100, 3), so the restore can no longer reach palette
    // 100.
    EXPECT_EQ(globals->curMenuId, 140);
}

// After an item is added Resize fits the window to six items, 6 * 30 + 4 = 184 wide. The selection
// of item 3 is lost, so code that needs it must set it again.
TEST_F(PaletteTest, PaletteResizeLeavesItemZeroCurrent)
{
    PopUpClass* p = pictures(140, 5, PopUpClass::OneRow);
    p->SetCurSel(3);
    p->AddItemPict(405, "a", "b", "c");
    p->Resize();
    EXPECT_EQ(p->CurSel, 0);
    EXPECT_EQ(contentOf(p->WinId).width(), 6 * 30 + 4);
}

TEST_F(PaletteTest, PaletteHierarchyLinksChildrenToParentItems)
{
    Tools t = toolsWithChildren();
    // GetChildID gives the menu id of the child under an item, or -1 for none; 0 is a valid id.
    // POPUP_FindChildItem goes the other way, from child id to parent item.
    EXPECT_EQ(t.tools->GetChildID(0), 0);
    EXPECT_EQ(t.tools->GetChildID(1), 1);
    EXPECT_EQ(t.tools->GetChildID(2), -1);
    EXPECT_EQ(t.lines->ParentId, kToolsPaletteId);
    EXPECT_EQ(t.lines->MenuId, 1);
    EXPECT_EQ(POPUP_FindChildItem(kToolsPaletteId, 1), 1);
    EXPECT_EQ(POPUP_FindChildItem(kToolsPaletteId, 40), -1);

    // A second parent is refused.
    t.lines->SetMenuHierarchy(kToolsPaletteId, 2, 7);
    // The failed check is recorded and does not stop the program, so the test can see that the
    // link was left unchanged. The list must be emptied afterwards, because TearDown fails the
    // test on any entry.
    ASSERT_EQ(palette_testing::gFailedChecks.size(), 1u);
    EXPECT_EQ(palette_testing::gFailedChecks[0], "-1 == ParentId");
    palette_testing::gFailedChecks.clear();
    EXPECT_EQ(t.tools->GetChildID(2), -1);
}

// Only one of these tool palettes stays highlighted at a time. The one that loses the highlight
// gets its callback with on 0 but keeps its current item.
TEST_F(PaletteTest, PaletteSetCurOptionMovesTheHighlight)
{
    Tools t = toolsWithChildren();
    // Both are marked visible by hand, so that the highlight can be followed without any clicks.
    t.tools->Visible = true;
    t.selection->Visible = true;
    t.selection->SelectCB = palette_testing::countSelect;
    t.selection->SetCurOption(1, 0);
    EXPECT_TRUE(t.selection->Highlighted);
    // Making an item of a tool palette current takes the highlight off the others.
    t.tools->SetCurOption(2, 0);
    EXPECT_EQ(t.tools->CurSel, 2);
    EXPECT_TRUE(t.tools->Highlighted);
    EXPECT_FALSE(t.selection->Highlighted);
    EXPECT_EQ(t.selection->CurSel, 1) << "current items are kept";
    EXPECT_EQ(palette_testing::gSelectedOff, 1);

    // Addresses the line row through its parent: item 1 of the tools column, sub-item 2.
    POPUP_SetSubOption(kToolsPaletteId, 1, 2);
    EXPECT_EQ(t.lines->CurSel, 2);
    double value = -1;
    POPUP_GetValue(kToolsPaletteId, 2, &value);
    // A picture item has the value 0; the start value -1 shows that the call really wrote it.
    EXPECT_EQ(value, 0.0);
    short w = 0, h = 0;
    POPUP_GetSize(kToolsPaletteId, &w, &h);
    EXPECT_EQ(w, 34);
    EXPECT_EQ(h, 6 * 24 + 4);
}

} // namespace
