/*
 * Checks what dialog controls look like and where they lie, by reading their host controls and the
 * pixels of the dialog window's port. The redraw test paints the port red and then asks for a
 * redraw: a point that is no longer red was drawn, one still red was left alone. The drop-down
 * test uses red the other way round, as a picture that must not cover the open list. Hooks and the
 * current port are shared by the whole program, so a test that changes them resets them when it
 * ends. Rectangles given as qozRect include their right and bottom edges, while those of the host
 * do not.
 */
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/picture.h"
#include "host/port.h"
#include "host/windows.h"
#include "platform/control_utilities.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/quartz.h"
#include "platform_fixture.h"

namespace {

using ControlsTest = kestro_test::ModalDialogTest;

TEST_F(ControlsTest, ControlFontIsSetWithItsSizeLimitedAndZeroChangesNothing)
{
    unsigned text = SYS_CreateText(dialog, 1, {10, 10, 200, 30}, "Label", 0);
    host::Control* c = SYS_ControlRecord(text)->control;
    // Size 18 is held at the limit of 12; the font number goes in unchanged.
    EXPECT_EQ(SYS_SetCtrlFont(text, short(4), 18, 0), 1);
    EXPECT_EQ(c->fontNumber, 4);
    EXPECT_EQ(c->fontSize, 12);
    // A size of 0 makes the call change nothing, the font number 5 included, yet it still answers
    // 1.
    EXPECT_EQ(SYS_SetCtrlFont(text, short(5), 0, 0), 1);
    // The cast chooses the form that takes a font number; a bare 0 could also be taken as a null
    // font name.
    EXPECT_EQ(SYS_SetCtrlFont(text, short(0), 9, 0), 1);
    EXPECT_EQ(c->fontNumber, 4);
    EXPECT_EQ(c->fontSize, 12);
    EXPECT_EQ(SYS_SetCtrlFont(text, "", 9, 0), 1); // no such family: unchanged
    EXPECT_EQ(c->fontNumber, 4);

    unsigned area = SYS_CreateOwnerDraw(dialog, 2, {10, 40, 100, 90});
    // An owner-drawn area has no font to set and is refused, as is handle 0. That differs from the
    // calls above, which are accepted but change nothing.
    EXPECT_EQ(SYS_SetCtrlFont(area, short(4), 9, 0), 0);
    EXPECT_EQ(SYS_SetCtrlFont(0, short(4), 9, 0), 0);
    EXPECT_EQ(SYS_SetCtrlFont(0, "Helvetica", 9, 0), 0);
    SYS_DrawDialog(*SYS_ControlRecord(dialog)); // draws with the control's font
}

TEST_F(ControlsTest, EveryControlStartsWithTheStandardFontAndStaticTextAlignsOnRequest)
{
    unsigned left = SYS_CreateText(dialog, 1, {10, 10, 200, 30}, "Label", 0);
    unsigned right = SYS_CreateText(dialog, 2, {10, 40, 200, 60}, "Value", 0x4);
    unsigned edit = SYS_CreateEdit(dialog, 3, {10, 70, 200, 94}, "", 0);
    for (unsigned h : {left, right, edit}) {
        const host::Control* c = SYS_ControlRecord(h)->control;
        // Number -1 with size 0 is the standard font, which SetControlFont goes back to below.
        EXPECT_EQ(c->fontNumber, -1) << h;
        EXPECT_EQ(c->fontSize, 0) << h;
    }
    EXPECT_FALSE(SYS_ControlRecord(left)->control->rightAligned);
    EXPECT_TRUE(SYS_ControlRecord(right)->control->rightAligned);
    host::Control* c = SYS_ControlRecord(right)->control;
    // Gives the control a font of its own first, so that there is something for SetControlFont to
    // undo. The reset takes the right alignment away too.
    SYS_SetCtrlFont(right, short(4), 9, 0);
    SetControlFont(c);
    EXPECT_EQ(c->fontNumber, -1);
    EXPECT_EQ(c->fontSize, 0);
    EXPECT_FALSE(c->rightAligned);
    SetControlFont(nullptr); // nothing to set
}

TEST_F(ControlsTest, AnEditFieldWrapsWordsUnlessFlagOneAsksForBreaksAtReturnsOnly)
{
    // Only bit 0x1 decides on wrapping: 0x5 contains it and 0x4 does not. Whatever the flags, the
    // field takes several lines.
    const struct {
        unsigned flags;
        bool wraps;
    } cases[] = {{0x0, true}, {0x1, false}, {0x4, true}, {0x5, false}};
    unsigned id = 10;
    for (const auto& c : cases) {
        unsigned edit = SYS_CreateEdit(dialog, id++, {10, 100, 200, 160}, "", c.flags);
        ASSERT_NE(SYS_ControlRecord(edit), nullptr);
        EXPECT_EQ(SYS_ControlRecord(edit)->control->wrapsWords, c.wraps) << "flags " << c.flags;
        EXPECT_TRUE(SYS_ControlRecord(edit)->control->multiLine);
    }
}

// Filled by the dispatch hook, which captures nothing and so needs a global to write to.
std::vector<int> g_drawReasons;

TEST_F(ControlsTest, ARectangleIsRedrawnNowWithinItsClipAndTheWholeObjectOtherwise)
{
    unsigned area = SYS_CreateOwnerDraw(dialog, 2, {10, 40, 100, 90});
    // Only the address is used, as the dialog's data; the hook ignores what it points at.
    int framework = 0;
    SYS_SetDialogData(dialog, &framework);
    DLG_FrameworkHooks().dispatch = [](void*, const DialogEvent& e) { g_drawReasons.push_back(e.reason); };
    host::Port& port = SYS_ControlRecord(dialog)->window->port();
    const host::RGB16 red{0xFFFF, 0, 0};
    auto paintRed = [&] {
        // A clip left by an earlier redraw would keep part of the port from turning red and spoil
        // the checks that follow.
        port.clipToBounds();
        port.setForeColor(red);
        port.paintRect(port.bounds());
    };
    // Made current so that the redraw has a foreign port to put back when it is done.
    auto other = host::Port::create(4, 4);
    DRAW_SetCurrentPort(other.get());
    SYS_Show(dialog, 1);

    paintRed();
    // Showing the dialog may have drawn it, so the list is emptied to hold the reasons of the next
    // redraw alone.
    g_drawReasons.clear();
    EXPECT_EQ(SYS_InvalidateRect(dialog, qozRect{20, 20, 59, 29}, 1), 1);
    // The rectangle covers columns 20 to 59 and rows 20 to 29. Of the three points, (30, 25) is
    // inside, (70, 25) right of it and (30, 35) below it.
    EXPECT_NE(port.pixel(30, 25), 0xFF0000u) << "erased and drawn inside";
    EXPECT_EQ(port.pixel(70, 25), 0xFF0000u) << "nothing outside the rectangle";
    EXPECT_EQ(port.pixel(30, 35), 0xFF0000u);
    EXPECT_EQ(port.clip(), port.bounds()) << "the clip is the whole port again";
    EXPECT_EQ(DRAW_CurrentPort(), other.get()) << "the caller's port is kept";
    // The area starts at row 40, below the rectangle, and is still asked to draw: the clip holds
    // back pixels, not calls. The dialog's own drawing comes first.
    EXPECT_EQ(g_drawReasons, (std::vector<int>{kDrawReason, kOwnerDrawReason}));

    // An owner-drawn area's rectangle stops at its right edge.
    paintRed();
    // The rectangle reaches to column 300 but the area ends at 100, so column 150 stays red.
    SYS_InvalidateRect(area, qozRect{10, 40, 300, 90}, 1);
    EXPECT_NE(port.pixel(50, 60), 0xFF0000u);
    EXPECT_EQ(port.pixel(150, 60), 0xFF0000u);
    // The whole object: its own bounds, or the whole dialog.
    paintRed();
    SYS_InvalidateRect(area, 1);
    EXPECT_NE(port.pixel(50, 60), 0xFF0000u);
    EXPECT_EQ(port.pixel(150, 60), 0xFF0000u);
    SYS_InvalidateRect(dialog, 1);
    EXPECT_NE(port.pixel(150, 60), 0xFF0000u);
    // A hidden dialog is drawn whole, whatever the rectangle.
    SYS_Show(dialog, 0);
    paintRed();
    SYS_InvalidateRect(dialog, qozRect{20, 20, 59, 29}, 1);
    // Far outside the rectangle, and drawn all the same because the dialog is hidden.
    EXPECT_NE(port.pixel(200, 200), 0xFF0000u);
    EXPECT_EQ(SYS_InvalidateRect(0, qozRect{0, 0, 9, 9}, 1), 0);

    // Unlike the redraws, this call is meant to leave the dialog's port as the current one.
    EXPECT_EQ(SYS_SetCurrentDialogWindow(dialog, 0), 1);
    EXPECT_EQ(DRAW_CurrentPort(), &port);
    EXPECT_EQ(SYS_SetCurrentDialogWindow(0, 0), 0);
    unsigned picture = SYS_CreateBitmap(dialog, 3, {120, 10, 150, 40}, 128);
    // The number 129 is refused, and the record goes on holding the 128 it was made with.
    EXPECT_EQ(SYS_BitmapPictSetId(picture, 129), 0) << "a picture control keeps its picture";
    EXPECT_EQ(SYS_ControlRecord(picture)->pictureId, 128);
    SYS_DestroyBitmap(picture);
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    DRAW_SetCurrentPort(nullptr);
}

// An open drop-down's list shows in a window of its own over the dialog, so
// what the dialog draws where the list falls (when the whole dialog is
// redrawn, or a picture put in between redraws) stays under it; the window
// goes when the list closes or the dialog hides.
TEST_F(ControlsTest, AnOpenDropDownListShowsInAWindowOfItsOwnOverTheDialog)
{
    unsigned list = SYS_CreateDropDown(dialog, 1, {10, 10, 150, 30}, 0, nullptr, 0);
    for (const char* item : {"Cone", "Cylinder", "Cube"})
        SYS_AddDropDownItem(list, unsigned(-1), item);
    SYS_CreateOwnerDraw(dialog, 2, {10, 40, 150, 140});
    int framework = 0;
    SYS_SetDialogData(dialog, &framework);
    // Static because the hook below captures nothing and can't reach a local variable.
    static host::Port* s_port = nullptr;
    host::Port& port = SYS_ControlRecord(dialog)->window->port();
    s_port = &port;
    static constexpr host::RGB16 kRed{0xFFFF, 0, 0};
    // The picture, drawn on both of the program's drawing calls.
    DLG_FrameworkHooks().dispatch = [](void*, const DialogEvent& e) {
        if (e.reason != kDrawReason && e.reason != kOwnerDrawReason) return;
        s_port->setForeColor(kRed);
        // Covers the place where the list opens, and does so on both drawing reasons. A list drawn
        // into the dialog's own port would be painted over.
        s_port->paintRect({10, 40, 150, 140});
    };
    SYS_Show(dialog, 1);
    const host::Point inList{60, 70}; // the list's second row, over the picture

    SYS_DrawDialog(*SYS_ControlRecord(dialog));
    // Shows first that the picture does reach this point; without that, the checks under the open
    // list would prove nothing.
    EXPECT_EQ(port.pixel(inList.x, inList.y), 0xFF0000u) << "the picture while the list is closed";

    host::EventRecord click;
    click.what = host::kMouseDown;
    // A point inside the closed box, which spans 10 to 150 across and 10 to 30 down. The click
    // opens the list.
    click.where = {20, 20};
    ASSERT_TRUE(SYS_ControlRecord(dialog)->controls->handleEvent(click, click.where));
    ASSERT_EQ(SYS_ControlRecord(dialog)->controls->openDropDown(), SYS_ControlRecord(list)->control);
    const struct {
        const char* how;
        std::function<void()> draw;
    } cases[] = {
        {"whole dialog", [&] { SYS_DrawDialog(*SYS_ControlRecord(dialog)); }},
        {"rectangle", [&] { SYS_InvalidateRect(dialog, qozRect{10, 40, 150, 140}, 1); }},
        {"picture put in", [&] {
             port.setForeColor(kRed);
             // Paints straight into the port, with no redraw of the dialog. SYS_DrawOpenList then
             // has to find the open list and answer 1.
             port.paintRect({10, 40, 150, 140});
             EXPECT_EQ(SYS_DrawOpenList(dialog), 1);
         }},
    };
    host::Window* dialogWindow = SYS_ControlRecord(dialog)->window;
    for (const auto& c : cases) {
        c.draw();
        // Asked for again after every kind of drawing, so no window pointer is kept across a
        // redraw.
        host::Window* listWindow = SYS_OpenListWindow();
        ASSERT_NE(listWindow, nullptr) << c.how;
        EXPECT_EQ(SYS_OpenListDialog(), SYS_ControlRecord(dialog));
        const host::Rect box = SYS_ControlRecord(list)->control->bounds;
        // The list hangs 2 below the box, is as wide as the box, and is as high as its three rows
        // and 8 more.
        const host::Point topLeft = dialogWindow->localToGlobal({box.left, box.bottom + 2});
        EXPECT_EQ(listWindow->contentRect(),
                  host::Rect::fromSize(topLeft.x, topLeft.y, box.width(), 3 * host::kListRowHeight + 8))
            << c.how << ": below the box";
        // Goes through screen coordinates, so both pixel checks look at the same spot on the
        // screen: once in the list's window and once in the dialog below it.
        const host::Point row = listWindow->globalToLocal(dialogWindow->localToGlobal(inList));
        EXPECT_NE(listWindow->port().pixel(row.x, row.y), 0xFF0000u) << c.how;
        EXPECT_EQ(port.pixel(inList.x, inList.y), 0xFF0000u) << c.how << ": the dialog keeps its picture below";
    }
    // Hiding has to close the list as well as take its window away, or it would still count as the
    // open drop-down.
    SYS_Show(dialog, 0);
    EXPECT_EQ(SYS_OpenListWindow(), nullptr) << "a hidden dialog shows no list";
    EXPECT_EQ(SYS_ControlRecord(dialog)->controls->openDropDown(), nullptr);
    EXPECT_EQ(SYS_DrawOpenList(0), 0);
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    DRAW_SetCurrentPort(nullptr);
}

TEST_F(ControlsTest, APictureControlShowsItsPictureResourceAndFramesAMissingOne)
{
    // Static so that the hook, which captures nothing, can hand it out.
    static PicHandle resource = nullptr;
    std::vector<uint8_t> red(8 * 6 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255;
    // The last argument is the length of a row in bytes: 8 pixels of 4 bytes, 32 in all.
    resource = Q2D_NewPicHandle(host::Picture::fromImage(red.data(), 8, 6, 8 * 4));
    // A copy and not a reference, so it still holds the old hooks after the next line has changed
    // them.
    const PlatformDrawHooks saved = PLATFORM_DrawHooks();
    PLATFORM_DrawHooks().pictureResource = [](short id) -> PictureData* { return id == 500 ? resource : nullptr; };
    const struct {
        long id;
        bool shown;
    } cases[] = {{500, true}, {501, false}, {0, false}};
    // The hook knows number 500 alone. For 501 and 0 the control is still made, just without a
    // picture.
    for (const auto& c : cases) {
        const unsigned picture = SYS_CreateBitmap(dialog, 3, {120, 10, 128, 16}, c.id);
        const host::Control* control = SYS_ControlRecord(picture)->control;
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->picture != nullptr, c.shown) << c.id;
        if (c.shown) {
            EXPECT_EQ(control->picture->frame().width(), 8);
        }
        SYS_DestroyBitmap(picture);
    }
    // The control keeps a picture of its own: the resource may go first.
    const unsigned kept = SYS_CreateBitmap(dialog, 4, {120, 10, 128, 16}, 500);
    Q2D_KillPicture(resource);
    // From here the hook answers null for 500 as well, and no longer hands out the picture just
    // killed.
    resource = nullptr;
    // Draws with the resource already gone, which works only if the control reads its own copy.
    SYS_DrawDialog(*SYS_ControlRecord(dialog));
    SYS_DestroyBitmap(kept);
    PLATFORM_DrawHooks() = saved;
}

TEST_F(ControlsTest, CopyBitsDialogCopiesTheTopLeftPixelsAndKeepsThePortAndColours)
{
    auto offscreen = host::Port::create(40, 40);
    // The first two points are opposite corners of a block of 10 x 5, the third lies one column
    // beyond it.
    offscreen->setPixel(0, 0, host::kBlack);
    offscreen->setPixel(9, 4, host::kBlack);
    offscreen->setPixel(10, 0, host::kBlack); // outside the copied width
    host::Port& port = SYS_ControlRecord(dialog)->window->port();
    port.setForeColor(host::kWhite);
    port.paintRect(port.bounds());
    host::RGB16 back{0x1111, 0x2222, 0x3333};
    // An unusual colour, so that a copy that set the back colour and did not restore it would be
    // noticed.
    port.setBackColor(back);
    auto other = host::Port::create(4, 4);
    DRAW_SetCurrentPort(other.get());

    // The block lands at (20, 30), so its corners arrive at (20, 30) and (29, 34). The point one
    // column too far would show at (30, 30), which has to stay white.
    EXPECT_EQ(SYS_CopyBitsDialog(offscreen.get(), long(dialog), 20, 30, 10, 5), 1);
    EXPECT_EQ(port.pixel(20, 30), 0x000000u);
    EXPECT_EQ(port.pixel(29, 34), 0x000000u);
    EXPECT_EQ(port.pixel(30, 30), 0xFFFFFFu);
    EXPECT_EQ(port.pixel(25, 36), 0xFFFFFFu);
    EXPECT_EQ(port.backColor(), back);
    EXPECT_EQ(DRAW_CurrentPort(), other.get());

    EXPECT_EQ(SYS_CopyBitsDialog(nullptr, long(dialog), 0, 0, 5, 5), 0);
    // The dialog handle is passed as a long here, so a negative number can arrive too; it is
    // refused like 0.
    EXPECT_EQ(SYS_CopyBitsDialog(offscreen.get(), 0, 0, 0, 5, 5), 0);
    EXPECT_EQ(SYS_CopyBitsDialog(offscreen.get(), -3, 0, 0, 5, 5), 0);
    // The current port is still other, which is destroyed on return, so the pointer is dropped
    // first.
    DRAW_SetCurrentPort(nullptr);
}

TEST_F(ControlsTest, NonModalDialogsBeyondTheFirstFiftyAreStillEnteredInTheTable)
{
    std::vector<unsigned> dialogs;
    // Runs up to and including the limit, which makes one dialog more than kMaxNonModalDialogs.
    for (int i = 0; i <= kMaxNonModalDialogs; ++i)
        dialogs.push_back(SYS_CreateDialog(0, "Palette", {10, 10, 110, 110}, kDialogPlainFrame));
    ASSERT_NE(dialogs.back(), 0u);
    EXPECT_EQ(SYS_NonModalCount(), kMaxNonModalDialogs + 1);
    EXPECT_EQ(SYS_NonModalDialog(kMaxNonModalDialogs), SYS_ControlRecord(dialogs.back())->window);
    // A freed entry is used again before the table grows further.
    SYS_DestroyDialog(dialogs[3]);
    // Kept in the same place of the vector, so that the loop at the end destroys the new dialog
    // and not the old handle again.
    dialogs[3] = SYS_CreateDialog(0, "Palette", {10, 10, 110, 110}, kDialogPlainFrame);
    EXPECT_EQ(SYS_NonModalDialog(3), SYS_ControlRecord(dialogs[3])->window);
    // Slots are the table's entries, used or free. Their number has not grown, so the new dialog
    // took over entry 3.
    EXPECT_EQ(SYS_NonModalSlots(), kMaxNonModalDialogs + 1);
    for (unsigned d : dialogs)
        SYS_DestroyDialog(d);
    EXPECT_EQ(SYS_NonModalCount(), 0);
}

} // namespace

namespace {

TEST_F(ControlsTest, DialogComesToTheFrontAndGoesToTheBackOfItsLayer)
{
    // Laid over the fixture's dialog so that both cover (200, 200); the window found at that point
    // is then the one in front.
    unsigned other = SYS_CreateDialog(0, "Other", {150, 150, 450, 350}, kDialogModal);
    SYS_Show(dialog, 1);
    SYS_Show(other, 1);
    host::WindowStack& windows = platform::screen().windows();
    WindowRef first = SYS_ControlRecord(dialog)->window;
    WindowRef second = SYS_ControlRecord(other)->window;
    EXPECT_EQ(SYS_ForceZOrderTop(dialog), 1);
    EXPECT_EQ(windows.findWindow({200, 200}).window, first);
    EXPECT_EQ(SYS_ForceZOrderBottom(dialog), 1);
    EXPECT_EQ(windows.findWindow({200, 200}).window, second);
    EXPECT_EQ(SYS_ForceZOrderTop(0), 0);
    // Made by this test, so it is destroyed here.
    SYS_DestroyDialog(other);
}

// Bounds are right and bottom inclusive throughout: a control reads back the
// rectangle it was made or set with, whatever part of it its kind draws on,
// and a dialog its content rectangle.
TEST_F(ControlsTest, EveryKindReadsBackTheBoundsItWasMadeAndSetWith)
{
    struct Kind {
        const char* name;
        unsigned (*make)(unsigned dialog, const qozRect& r);
        // The drawn width must be the bounds less twice this. An edit field of 120 x 40 with
        // insets 4 and 1 is drawn 112 x 38.
        int drawnInset;  // how far the drawn control lies inside its bounds at the sides (-1: not checked)
        int drawnInsetY; // and above and below
    } kinds[] = {
        {"text", [](unsigned d, const qozRect& r) { return SYS_CreateText(d, 1, r, "Label", 0); }, 0, 0},
        {"edit", [](unsigned d, const qozRect& r) { return SYS_CreateEdit(d, 2, r, "text", 0); }, 4, 1},
        {"radio", [](unsigned d, const qozRect& r) { return SYS_CreateRadioBtn(d, 3, r, "Radio"); }, 0, 0},
        {"check", [](unsigned d, const qozRect& r) { return SYS_CreateCheckBtn(d, 4, r, "Check"); }, 0, 0},
        {"push", [](unsigned d, const qozRect& r) { return SYS_CreatePushBtn(d, 5, r, "OK", 0); }, 1, 1},
        {"virtual push", [](unsigned d, const qozRect& r) { return SYS_CreatePushBtn(d, 6, r, "", 0x4); }, -1, -1},
        {"group", [](unsigned d, const qozRect& r) { return SYS_CreateGroup(d, 7, r, "Group"); }, -1, -1},
        {"box", [](unsigned d, const qozRect& r) { return SYS_CreateBox(d, 8, r); }, 0, 0},
        {"list", [](unsigned d, const qozRect& r) { return SYS_CreateList(d, 9, r, 0); }, 2, 2},
        {"drop-down", [](unsigned d, const qozRect& r) { return SYS_CreateDropDown(d, 10, r, 0, nullptr, 0); }, -1, -1},
        {"bitmap", [](unsigned d, const qozRect& r) { return SYS_CreateBitmap(d, 11, r, 0); }, 0, 0},
        {"tab set", [](unsigned d, const qozRect& r) { return SYS_CreateTabSet(d, 12, r); }, 0, 0},
        {"slider", [](unsigned d, const qozRect& r) { return SYS_CreateSlider(d, 13, r, 0); }, 0, 0},
        {"scroll bar", [](unsigned d, const qozRect& r) { return SYS_CreateSlider(d, 14, r, 0x1); }, 0, 0},
        {"owner-drawn", [](unsigned d, const qozRect& r) { return SYS_CreateOwnerDraw(d, 15, r); }, 0, 0},
    };
    // Both edges count, so the width is 139 - 20 + 1 = 120 and the height 69 - 30 + 1 = 40.
    const qozRect made{20, 30, 139, 69}; // 120 x 40
    const qozRect set{25, 41, 224, 100};
    for (const Kind& k : kinds) {
        unsigned handle = k.make(dialog, made);
        ASSERT_NE(handle, 0u) << k.name;
        qozRect r;
        ASSERT_EQ(SYS_GetBounds(handle, r, 1), 1);
        EXPECT_EQ(r, made) << k.name << " as made";
        if (k.drawnInset >= 0) {
            // The host control holds the drawn rectangle, while SYS_GetBounds gives the one the
            // caller asked for; the two differ wherever a kind has an inset.
            host::Rect drawn = SYS_ControlRecord(handle)->control->bounds;
            EXPECT_EQ(drawn.width(), made.Width() - 2 * k.drawnInset) << k.name;
            EXPECT_EQ(drawn.height(), made.Height() - 2 * k.drawnInsetY) << k.name;
        }
        ASSERT_EQ(SYS_SetBounds(handle, set, 1, 0), 1);
        ASSERT_EQ(SYS_GetBounds(handle, r, 1), 1);
        EXPECT_EQ(r, set) << k.name << " as set";
        // Sets what was just read. An inset applied one way only would shrink or grow the control
        // a little with each such round.
        ASSERT_EQ(SYS_SetBounds(handle, r, 1, 0), 1);
        ASSERT_EQ(SYS_GetBounds(handle, r, 1), 1);
        EXPECT_EQ(r, set) << k.name << " set again";
        ASSERT_EQ(SYS_Move(handle, {5, 6}, 0), 1);
        ASSERT_EQ(SYS_GetBounds(handle, r, 1), 1);
        // Moving keeps the size of 200 x 60: the right edge is 5 + 200 - 1 = 204 and the bottom 6
        // + 60 - 1 = 65.
        EXPECT_EQ(r, (qozRect{5, 6, 204, 65})) << k.name << " moved";
        // The answer is 0 and yet the size does change: 50 x 20 from (5, 6) ends at (54, 25).
        ASSERT_EQ(SYS_SetSize(handle, {50, 20}), 0); // no framework dialog to tell
        ASSERT_EQ(SYS_GetBounds(handle, r, 1), 1);
        EXPECT_EQ(r, (qozRect{5, 6, 54, 25})) << k.name << " sized";
    }

    // A field of the usual 21 rows stands as high as a drop-down beside it:
    // room for its whole line of text.
    {
        const qozRect row{20, 30, 99, 50};
        const host::Rect field = SYS_ControlRecord(SYS_CreateEdit(dialog, 16, row, "Line 21", 0))->control->bounds;
        const host::Rect list = SYS_ControlRecord(SYS_CreateDropDown(dialog, 17, row, 0, nullptr, 0))->control->bounds;
        EXPECT_GE(field.height(), list.height());
    }

    // Tried with both sets of flags, since what surrounds the content must not enter into the
    // bounds read back.
    for (unsigned flags : {0u, unsigned(kDialogModal | kDialogPlainFrame)}) {
        const qozRect content{200, 150, 499, 349}; // 300 x 200
        unsigned d = SYS_CreateDialog(0, "Bounds", content, flags);
        qozRect r;
        ASSERT_EQ(SYS_GetBounds(d, r, 1), 1);
        EXPECT_EQ(r, content);
        EXPECT_EQ(SYS_ControlRecord(d)->window->contentRect().width(), 300);
        // Now 400 x 300, so both position and size change. Setting the same rectangle again must
        // not shift or enlarge the dialog.
        const qozRect moved{210, 160, 609, 459};
        ASSERT_EQ(SYS_SetBounds(d, moved, 1, 0), 1);
        ASSERT_EQ(SYS_GetBounds(d, r, 1), 1);
        EXPECT_EQ(r, moved);
        ASSERT_EQ(SYS_SetBounds(d, r, 1, 0), 1);
        ASSERT_EQ(SYS_GetBounds(d, r, 1), 1);
        EXPECT_EQ(r, moved) << "set again";
        SYS_DestroyDialog(d);
    }
}

} // namespace
