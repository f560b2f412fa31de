// Palette drawing: which pictures items show in their looks, the sub-palette
// mark, and the two button painters, read back from the window's pixels.
#include <vector>

#include "palette_fixture.h"
#include "platform/g2d.h"

using palette_testing::PaletteTest;

namespace {

// Picture ids in the order the drawing code asked for them. The list outlives a single test, so
// SetUp empties it.
std::vector<short> gRequested;
PictureData* recordPicture(short id)
{
    // Notes the id, then passes the request on, so drawing still gets the real picture.
    gRequested.push_back(id);
    return PICTRES_Picture(id);
}

class PaletteDrawingTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        gRequested.clear();
        PLATFORM_DrawHooks().pictureResource = recordPicture;
    }
    // Draws into a plain window of its own, cleared to white, and returns its port.
    host::Port& canvas()
    {
        if (board < 0) {
            // EXPECT rather than ASSERT, because ASSERT can only be used in a function that
            // returns nothing.
            EXPECT_EQ(WINDOW_Create(300, 300, 500, 500, kFramedKind, nullptr, &board), 1);
        }
        WINDOW_SetCurrentWindow(board, 0);
        G2D_WinClip(0, 0, 200, 200);
        G2D_pendrawmode(1, 1, 1);
        G2D_setRGBcolor({255, 255, 255});
        // White is the mark of an untouched pixel in the tests that read 0xFFFFFF back.
        G2D_rect(2, 0, 0, 200, 200, 0);
        return portOf(board);
    }
    // Negative until canvas() first runs; later calls in the same test reuse the window and wipe
    // it.
    short board = -1;
};

TEST_F(PaletteDrawingTest, PaletteSkinnedItemsShowTheirPictureAndThePressedOne)
{
    Tools t = toolsWithChildren();
    // Drops any requests made while the palettes were set up, so the lists below hold only what
    // display() draws.
    gRequested.clear();
    t.tools->display(0, -1, -1);
    // Item 1 shows the current tool of its sub-palette (line, 400).
    EXPECT_EQ(gRequested, (std::vector<short>{129, 400, 506, 501, 600, 1400}));
    gRequested.clear();
    t.tools->SelectDisplay(3, 1, 3);
    EXPECT_EQ(gRequested, (std::vector<short>{501 + 12000})) << "the pressed look with skins off";
    EXPECT_TRUE(t.tools->Highlighted);

    // A nonzero value draws the item pressed, selected or not.
    gRequested.clear();
    // Item 4 normally shows picture 600, as in the full list above; pressed, it asks for 12600.
    t.tools->Value[4] = 1;
    t.tools->DrawOneItem(0, 4);
    EXPECT_EQ(gRequested, (std::vector<short>{600 + 12000}));
}

TEST_F(PaletteDrawingTest, PaletteParentItemShowsTheSubPalettesCurrentTool)
{
    Tools t = toolsWithChildren();
    gRequested.clear();
    // The log was cleared before this call and must then hold 402 alone, so SetCurSel itself may
    // not request a picture; only the parent's redraw does.
    t.lines->SetCurSel(2);
    t.tools->DrawOneItem(0, 1);
    EXPECT_EQ(gRequested, (std::vector<short>{402}));
    // A choice in the sub-palette shows after the next redraw.
    gRequested.clear();
    t.lines->SetCurSel(1);
    t.tools->DrawOneItem(0, 1);
    EXPECT_EQ(gRequested, (std::vector<short>{401}));
}

TEST_F(PaletteDrawingTest, PaletteToggleItemsShowTheirState)
{
    PopUpClass* toggles = pictures(141, 2, PopUpClass::OneRow, 100, 100, POPUP_TOGGLES);
    // Item 1's picture is 401, so its nonzero value turns the request into 12401, while item 0
    // stays at 400.
    toggles->Value[1] = 1;
    toggles->display(0, -1, -1);
    EXPECT_EQ(gRequested, (std::vector<short>{400, 401 + 12000}));
    gRequested.clear();
    toggles->DrawOneItem(1, 0);
    EXPECT_EQ(gRequested, (std::vector<short>{400})) << "selection does not change a toggle";
}

TEST_F(PaletteDrawingTest, PaletteSelectDisplayOfNoItemDrawsNothing)
{
    Tools t = toolsWithChildren();
    gRequested.clear();
    // Reset first, so the last check shows that the call did not set it.
    t.tools->Highlighted = false;
    t.tools->SelectDisplay(3, 1, -1);
    EXPECT_TRUE(gRequested.empty());
    EXPECT_FALSE(t.tools->Highlighted);
}

TEST_F(PaletteDrawingTest, PaletteTearAwayMarkIsASmallTriangleNearTheRightEdge)
{
    host::Port& port = canvas();
    DrawTearAway(0, 30, 24, {64, 64, 64});
    // f = 3: a right-pointing triangle three pixels wide, its tip at (28, 20).
    EXPECT_EQ(port.pixel(26, 18), 0x404040u);
    EXPECT_EQ(port.pixel(26, 22), 0x404040u);
    EXPECT_EQ(port.pixel(28, 20), 0x404040u);
    EXPECT_EQ(port.pixel(29, 20), 0xFFFFFFu);
    EXPECT_EQ(port.pixel(27, 23), 0xFFFFFFu);
    EXPECT_EQ(port.pixel(24, 20), 0xFFFFFFu);
}

TEST_F(PaletteDrawingTest, PaletteButtonExFaceStartsInsideTheLinesItKeepsRoomFor)
{
    struct Case {
        uint32_t flags;
        int inset;
        const char* why;
    } cases[] = {
        {0x4000 | 0x0100 | 0x0001, 1, "no lines, a frame's room, flat"},
        {0x4000 | 0x0100, 3, "no lines, a frame's and two rings' room"},
        {0x0002, 1, "one thin ring"},
        {0x0000, 2, "two rings"},
    };
    for (const Case& c : cases) {
        host::Port& port = canvas();
        POPUP_DrawButtonEx(10, 10, 40, 30, c.flags);
        // With an inset of 3 the face runs from (13, 13) to (37, 27), and (12, 12) is the last
        // pixel before it.
        EXPECT_EQ(port.pixel(10 + c.inset, 10 + c.inset), 0xD8D8F2u) << c.why;
        EXPECT_EQ(port.pixel(40 - c.inset, 30 - c.inset), 0xD8D8F2u) << c.why;
        // With 0x4000 the room for the lines stays white; without it a line is drawn there, in
        // some colour other than the face's.
        if ((c.flags & 0x4000) != 0) {
            EXPECT_EQ(port.pixel(10 + c.inset - 1, 10 + c.inset - 1), 0xFFFFFFu) << c.why << ": nothing drawn there";
        } else {
            EXPECT_NE(port.pixel(10 + c.inset - 1, 10 + c.inset - 1), 0xD8D8F2u) << c.why;
        }
    }
    host::Port& port = canvas();
    POPUP_DrawButtonEx(10, 10, 40, 30, 0x0100 | 0x0040);
    EXPECT_EQ(port.pixel(10, 10), 0x000000u) << "the black frame";
    EXPECT_EQ(port.pixel(20, 20), 0x808080u) << "the dark face";
}

TEST_F(PaletteDrawingTest, PaletteButtonIsTheSameWithTheCornersReversed)
{
    host::Port& port = canvas();
    POPUP_DrawButton(10, 10, 40, 34, 1);
    std::vector<uint32_t> forward;
    // The scan starts two pixels before the button and ends one past it, so stray drawing just
    // outside the corners also counts.
    for (int y = 8; y < 36; ++y)
        for (int x = 8; x < 42; ++x)
            forward.push_back(port.pixel(x, y));
    EXPECT_EQ(port.pixel(20, 20), 0xC0C0C0u) << "raised";
    // Wipes the first button; otherwise the second scan could pass on pixels left from it. The
    // port reference stays usable because the window is the same.
    canvas();
    POPUP_DrawButton(40, 34, 10, 10, 1);
    std::vector<uint32_t> reversed;
    for (int y = 8; y < 36; ++y)
        for (int x = 8; x < 42; ++x)
            reversed.push_back(port.pixel(x, y));
    EXPECT_EQ(forward, reversed);

    // Style 15 is pressed and has no mark; style 1's mark sits in the corner.
    canvas();
    POPUP_DrawButton(10, 10, 40, 34, 15);
    EXPECT_EQ(port.pixel(20, 20), 0x808080u);
    // The same point where style 1 shows its mark below; here it has the colour of the face.
    EXPECT_EQ(port.pixel(34, 29), 0x808080u);
    canvas();
    POPUP_DrawButton(10, 10, 40, 34, 1);
    EXPECT_EQ(port.pixel(34, 29), 0x5A5A5Au);
}

TEST_F(PaletteDrawingTest, PaletteButtonsAreDrawnWhileOtherDrawingIsSuppressed)
{
    host::Port& port = canvas();
    globals->isRepainting = 1;
    POPUP_DrawButton(10, 10, 40, 34, 0);
    // Read before the test resets the flag: the painter has to leave it as it found it.
    EXPECT_EQ(globals->isRepainting, 1);
    globals->isRepainting = 0;
    EXPECT_EQ(port.pixel(20, 20), 0xC0C0C0u);
}

} // namespace

namespace {

TEST_F(PaletteTest, PalettePicturesAreShippedForEveryDrawnTool)
{
    for (short id : {129, 126, 11023, 400, 501, 506, 600, 147}) {
        // The cast is needed because adding to a short gives an int, and a braced list in a range
        // loop must have one type.
        for (short picture : {id, static_cast<short>(id + kPressedPictureOffset)}) {
            PicHandle p = PICTRES_Picture(picture);
            ASSERT_NE(p, nullptr) << PICTRES_FileOf(picture);
            EXPECT_EQ(Q2D_PictureWidth(p), 30) << picture;
            EXPECT_EQ(Q2D_PictureHeight(p), 24) << picture;
        }
    }
    // An id with no picture gives null rather than a substitute.
    EXPECT_EQ(PICTRES_Picture(9999), nullptr);
    EXPECT_EQ(PICTRES_Picture(kNoPicture), nullptr);
}

} // namespace
