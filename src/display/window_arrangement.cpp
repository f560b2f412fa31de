// The screen geometry of the program's windows: recording a window's
// rectangle after the user or the program moved, grew, resized or zoomed it;
// collapsing palettes toward an edge and back; tiling the drawing windows
// over the area the prompt bar, the status bar and the tool palette leave
// free; keeping palettes on the screen; placing palettes and the trackball
// where saved positions say and reporting them for saving; and the flip
// pop-up menu of a palette.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "platform/control_utilities.h"
#include "platform/menus.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// Input-window slots of globals.
constexpr unsigned short kToolPaletteSlot = 1;
constexpr unsigned short kTrackballSlot = 12;
constexpr unsigned short kDesignExplorerSlot = 16;

// Palettes whose layout is fixed: the flip menu offers no orientation.
constexpr short kFixedLayoutPalettes[] = {114, 250, 251};

// The flip menu: its texts and the pop-up id its items are numbered under.
constexpr unsigned kFlipHorizontalText = 4621;
// The four collapse texts are numbered consecutively from here in the order top, right, bottom,
// left. WINDOW_DoFlip adds 0 to 3, so the text for the left edge is 4626; changing the order means
// changing it there too.
constexpr unsigned kFlipCollapseTopText = 4623;
constexpr unsigned kFlipMenuId = 221;
constexpr unsigned kTrackballNameText = 607;
constexpr const char* kTrackballInternalName = "TrackBall:";
// Saved palette names are copied into buffers of this size.
constexpr size_t kPaletteNameSize = 256;

// Gaps of the tiling: 6 pixels on each side of a column boundary; a lower
// window starts 28 pixels below the middle, room for its title bar.
constexpr short kTileGap = 6;
constexpr short kTileTitleRoom = 28;
// Also the size of the arrays in WINDOW_Tile and the largest count tilePlacements knows, so
// raising it needs a new case there.
constexpr short kMaxTiled = 6;

const WindowHooks& hooks() { return WINDOW_Hooks(); }

// Kinds 2, 3 and 6 are the ones whose record may carry a Palette object. The drawing windows (kind
// 1) and the trackball (kind 9) are handled apart wherever this test is made.
bool isPaletteKind(short kind) { return kind == 2 || kind == 3 || kind == 6; }

// A window takes part in collapsing only when one of its four edge flags is set; the flip menu
// sets and clears them.
bool hasCollapseEdge(const qozWindowClass& w)
{
    return w.CollapseLeft != 0 || w.CollapseRight != 0 || w.CollapseTop != 0 || w.CollapseBottom != 0;
}

bool inputWinShown(unsigned short slot) { return globals != nullptr && globals->InputWinIsVisible(slot) != 0; }

// Gives -1 when there are no globals. windowRect and AdjustForMenus treat a negative id as no
// window.
short inputWinId(unsigned short slot) { return globals != nullptr ? globals->FindSysWinId(slot) : -1; }

// The screen rectangle of a window; the record's rectangle stands in when
// the platform cannot say (no current port).
bool windowRect(short id, short& left, short& top, short& right, short& bottom)
{
    if (id < 0)
        return false;
    // The record's rectangle is filled in first and then overwritten by the platform's, if there
    // is a platform window. When neither exists the four values stay as the caller left them, so
    // callers set them to a usable default beforehand.
    qozWindowClass* rec = nullptr;
    WINDOW_IdToClass(id, &rec);
    if (rec != nullptr) {
        left = rec->Left, top = rec->Top, right = rec->Right, bottom = rec->Bottom;
    }
    long window = 0;
    SYS_GetOSWinId(id, window);
    if (window == 0)
        return rec != nullptr;
    SYS_getwininfo(id, &left, &top, &right, &bottom, 0);
    return true;
}

void promptUpdateWindowSizes()
{
    if (hooks().promptUpdateWindowSizes != nullptr)
        hooks().promptUpdateWindowSizes();
}

void viewChangeResized()
{
    if (curDrawView != nullptr)
        curDrawView->Change(110);
}

// Moves and sizes the platform window to a content rectangle.
void placeWindow(short id, short left, short top, short right, short bottom)
{
    // Only the platform window changes here; the record still holds the old rectangle until the
    // caller follows up with SetLimits.
    SYS_movewindow(id, left, top, 0);
    SYS_setwinsize(id, static_cast<short>(right - left), static_cast<short>(bottom - top));
}

// An installed hook answers instead of the platform, not in addition to it.
bool minimised(short id)
{
    if (hooks().isMinimised != nullptr)
        return hooks().isMinimised(id);
    return SYS_IsIconic(id) != 0;
}

// The area drawing windows are zoomed or tiled into: the screen without the
// bars and the tool palette, 3 pixels in from the bars.
void drawingArea(short& left, short& top, short& right, short& bottom)
{
    short count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 1, 1);
    AdjustForMenus(left, top, right, bottom);
    top = static_cast<short>(top + 3);
    bottom = static_cast<short>(bottom - 3);
}

// A screen rectangle: left, top, width, height as Resize takes them.
struct Placement {
    short left, top, width, height;
};

Placement span(short left, short top, short right, short bottom)
{
    return {left, top, static_cast<short>(right - left), static_cast<short>(bottom - top)};
}

// The rectangles of n tiled windows (1 to 6), W1 first, over the area
// (L, T, R, B). Three columns are cut at a third and two thirds of the way
// from L to R, so that an area that does not start at 0 (a palette docked at
// the left edge) is divided evenly too.
int tilePlacements(int n, short L, short T, short R, short B, Placement out[kMaxTiled])
{
    // For an area 0, 0, 1200, 800 and n = 4: M is 400, lowTop 428 and H2 600, so the left column
    // ends at 594 and the right one starts at 606. W1 becomes 0, 428 with size 594 by 372, W2 sits
    // above it at 0, 0 with size 594 by 400, and W3 and W4 repeat this on the right. With 3 or 5
    // windows the last one takes the full height of the right column.
    const short M = static_cast<short>((T + B) / 2);
    const short H2 = static_cast<short>((L + R) / 2);
    const short T1 = static_cast<short>(L + (R - L) / 3);
    const short T2 = static_cast<short>(L + 2 * (R - L) / 3);
    const short lowTop = static_cast<short>(M + kTileTitleRoom);
    // Column edges: two columns meet at H2, three at T1 and T2.
    const short leftEnd2 = static_cast<short>(H2 - kTileGap), rightStart2 = static_cast<short>(H2 + kTileGap);
    const short leftEnd3 = static_cast<short>(T1 - kTileGap), midStart = static_cast<short>(T1 + kTileGap);
    const short midEnd = static_cast<short>(T2 - kTileGap), rightStart3 = static_cast<short>(T2 + kTileGap);
    switch (n) {
    case 1:
        out[0] = span(L, T, R, B);
        break;
    case 2:
        out[0] = span(L, T, leftEnd2, B);
        out[1] = span(rightStart2, T, R, B);
        break;
    case 3:
        out[0] = span(L, lowTop, leftEnd2, B);
        out[1] = span(L, T, leftEnd2, M);
        out[2] = span(rightStart2, T, R, B);
        break;
    case 4:
        out[0] = span(L, lowTop, leftEnd2, B);
        out[1] = span(L, T, leftEnd2, M);
        out[2] = span(rightStart2, lowTop, R, B);
        out[3] = span(rightStart2, T, R, M);
        break;
    case 5:
    case 6:
        out[0] = span(L, lowTop, leftEnd3, B);
        out[1] = span(L, T, leftEnd3, M);
        out[2] = span(midStart, lowTop, midEnd, B);
        out[3] = span(midStart, T, midEnd, M);
        if (n == 5) {
            out[4] = span(rightStart3, T, R, B);
        } else {
            out[4] = span(rightStart3, lowTop, R, B);
            out[5] = span(rightStart3, T, R, M);
        }
        break;
    // A count outside 1 to 6 leaves `out` untouched. WINDOW_Tile returns early on 0 and stops
    // collecting at kMaxTiled, so it does not get here.
    default:
        return 0;
    }
    return n;
}

// One flip-menu item: added, checked or disabled at its position.
void addFlipItem(unsigned menu, unsigned text, unsigned position, short checked, bool enabled)
{
    // The item is appended, while its check mark and state are set by `position`. The caller must
    // therefore add the items in menu order and count separators too. An empty text is replaced by
    // a space so that the item still has a label.
    std::string label = ISTR_Text(text);
    SYS_AddMenuItem(menu, 0, label.empty() ? " " : label.c_str(), 0, 0);
    SYS_CheckMenuItem(menu, position, checked != 0 ? 1 : 0);
    if (!enabled)
        SYS_EnableMenuItem(menu, position, 0);
}

// Toggles an edge; setting it clears the opposite one.
void toggleEdge(short& edge, short& opposite)
{
    edge = edge != 0 ? 0 : 1;
    if (edge != 0)
        opposite = 0;
}

// Reports the palette or trackball in a table slot, returning 1 when it is shown, or hidden with
// `all` set. Every output pointer may be null. For a hidden window `shown` is set to 0 even when
// the result is 0. A palette without a name gives 0 whatever `all` says. The position comes from
// the Palette object, but for the trackball from its record.
short isOpenPopup(short index, short* x, short* y, char* name, short all, short* shown, bool internal)
{
    if (index < 0 || index >= kMaxWindowRecords || gWindows[index] == nullptr)
        return 0;
    qozWindowClass* rec = gWindows[index];
    short scratch = 0;
    if (shown == nullptr)
        shown = &scratch;
    std::string text;
    if (isPaletteKind(rec->Kind) && rec->Palette != nullptr) {
        *shown = rec->Palette->Shown() ? 1 : 0;
        text = internal ? rec->Palette->InternalName() : rec->Palette->Name();
        if ((*shown == 0 && all == 0) || text.empty())
            return 0;
        if (x != nullptr)
            *x = rec->Palette->X();
        if (y != nullptr)
            *y = rec->Palette->Y();
    } else if (rec->Kind == 9) {
        *shown = inputWinShown(kTrackballSlot) ? 1 : 0;
        if (*shown == 0 && all == 0)
            return 0;
        if (x != nullptr)
            *x = rec->Left;
        if (y != nullptr)
            *y = rec->Top;
        text = internal ? std::string(kTrackballInternalName) : ISTR_Text(kTrackballNameText);
    } else {
        return 0;
    }
    if (name != nullptr) {
        // The name is cut to 255 bytes and then terminated, so the caller's buffer must hold 256
        // bytes for the longest names.
        const size_t n = std::min(text.size(), kPaletteNameSize - 1);
        std::memcpy(name, text.data(), n);
        name[n] = 0;
    }
    return 1;
}

} // namespace

// ---- Recording the rectangle ----

void qozWindowClass::SetLimits(short left, short top, short right, short bottom)
{
    // While a window is collapsed its record keeps the expanded rectangle, which UnCollapse needs
    // to restore it. Storing the size of the strip here would lose that rectangle.
    if (Collapsed != 0)
        return;
    Left = left;
    Top = top;
    Right = right;
    Bottom = bottom;
    if (isPaletteKind(Kind) && Palette != nullptr)
        Palette->SetPosition(left, top);
    SYS_2DWinClip(WindowId, -1, -1, -1, -1);
}

void qozWindowClass::Drag()
{
    // A drawing window becomes the current one and gets the palettes in front of it again before
    // its new position is recorded. A collapsed window of another kind is left alone, as its
    // strip's position is not to be recorded.
    if (Kind == 1) {
        UpdateGlobalPtrs(1);
        WINDOW_PutPalettesFront(this);
    } else if (Collapsed != 0) {
        return;
    }
    // Starting from the recorded rectangle means that SetLimits stores the old values again if
    // windowRect cannot find the window.
    short l = Left, t = Top, r = Right, b = Bottom;
    windowRect(WindowId, l, t, r, b);
    SetLimits(l, t, r, b);
}

void qozWindowClass::Grow()
{
    short l = Left, t = Top, r = Right, b = Bottom;
    windowRect(WindowId, l, t, r, b);
    SetLimits(l, t, r, b);
    if (Kind == 1) {
        promptUpdateWindowSizes();
        SYS_UpdateScroll(1, WindowId, 1, 1);
        viewChangeResized();
        // The size the user has just given a drawing window becomes the rectangle Zoom goes back
        // to.
        UserLeft = l, UserTop = t, UserRight = r, UserBottom = b;
    }
    Update();
}

// Takes a width and height, whereas SetLimits takes right and bottom: 100, 50, 400, 300 is
// recorded as 100, 50, 500, 350. The platform window and the record are changed first, then the
// views are refitted, and the redraw comes last so that it uses the new scales.
void qozWindowClass::Resize(short left, short top, short width, short height)
{
    SYS_movewindow(WindowId, left, top, 0);
    SYS_setwinsize(WindowId, width, height);
    SetLimits(left, top, static_cast<short>(left + width), static_cast<short>(top + height));
    SYS_UpdateScroll(1, WindowId, 1, 1);
    WINDOW_SetCurrentWindow(WindowId, 0);
    if (CurView != nullptr)
        CurView->ChangeSize();
    if (globals != nullptr) {
        // ViewClass::ChangeSize asks for the drawing limits of globals->curWindowId. This window's
        // id is put there for the whole pass over the view list, so that the views are fitted to
        // this window, and the previous id is put back afterwards.
        const short saved = globals->curWindowId;
        globals->curWindowId = WindowId;
        VIEW_ChangeAllSizes();
        globals->curWindowId = saved;
    } else {
        VIEW_ChangeAllSizes();
    }
    Update();
}

void qozWindowClass::Zoom()
{
    // What zooming means depends on the kind: a palette of kind 6 changes its own size, the
    // trackball leaves it to its hook, and a drawing window switches between the free area and the
    // user's rectangle. Other kinds ignore it.
    switch (Kind) {
    case 6:
        // The palette picks its new size first; the rectangle is read back from the window
        // afterwards and recorded.
        if (Palette != nullptr)
            Palette->ChangeSize();
        {
            short l = Left, t = Top, r = Right, b = Bottom;
            windowRect(WindowId, l, t, r, b);
            SetLimits(l, t, r, b);
        }
        return;
    case 9:
        if (hooks().trackballZoom != nullptr)
            hooks().trackballZoom();
        return;
    case 1:
        break;
    default:
        return;
    }
    short l = 0, t = 0, r = 0, b = 0;
    drawingArea(l, t, r, b);
    // ZoomState 2 means the window fills the drawing area. A window at 100, 100, 500, 400 in
    // another state saves that rectangle in the User fields, takes the whole area and goes to
    // state 2. The next call puts it back at 100, 100, 500, 400 with state 1.
    if (ZoomState == 2) {
        l = UserLeft, t = UserTop, r = UserRight, b = UserBottom;
        ZoomState = 1;
    } else {
        UserLeft = Left, UserTop = Top, UserRight = Right, UserBottom = Bottom;
        ZoomState = 2;
    }
    placeWindow(WindowId, l, t, r, b);
    SetLimits(l, t, r, b);
    VIEW_ChangeAllSizes();
    promptUpdateWindowSizes();
    SYS_UpdateScroll(1, WindowId, 1, 1);
    viewChangeResized();
    SYS_2DWinClip(WindowId, -1, -1, -1, -1);
    Update();
}

// ---- Collapsing ----

void qozWindowClass::Collapse()
{
    // A second call must not run, since the window is already a strip. Without an edge there is no
    // direction to collapse in, and the window stays open with Collapsed still 0.
    if (Collapsed != 0 || !hasCollapseEdge(*this))
        return;
    // Only these copies and the platform window change. Left, Top, Right and Bottom keep the
    // expanded rectangle for UnCollapse.
    const short L = Left, R = Right, T = Top, B = Bottom;
    short x0 = L, x1 = R, y0 = T, y1 = B;
    Collapsed = 1;
    // Palettes with the title bar on top keep a strip of width; a palette
    // with its title bar at the side keeps a strip of height.
    const short keepWidth = (Kind == 3 || Kind == 6 || Kind == 9) ? kPaletteTitleBar : 0;
    const short keepHeight = Kind == 2 ? kPaletteTitleBar : 0;
    // Left wins over right and top over bottom if both are set, while one horizontal and one
    // vertical edge act together. A kind 3 window of 200 by 150 with only CollapseTop set gets a
    // height of 0, raised to 1 below, and keeps its width of 200.
    if (CollapseLeft != 0) {
        x1 = static_cast<short>(L + keepWidth);
    } else if (CollapseRight != 0) {
        x0 = R;
        x1 = static_cast<short>(R + keepWidth);
    }
    if (CollapseTop != 0) {
        y1 = static_cast<short>(T + keepHeight);
    } else if (CollapseBottom != 0) {
        y0 = static_cast<short>(B - keepHeight);
    }
    // The screen keeps no window without content: a side that collapses to
    // nothing keeps one pixel.
    SYS_setwinsize(WindowId, static_cast<short>(std::max(1, x1 - x0)), static_cast<short>(std::max(1, y1 - y0)));
    // Collapsing right sized the strip from the right edge outwards, so it is moved back by one
    // title bar. For kinds 3, 6 and 9 with R = 300 the strip then ends at 300 again. Collapsing
    // left or top keeps the window's origin, so no move is needed for those alone.
    if (CollapseRight != 0)
        x0 = static_cast<short>(x0 - kPaletteTitleBar);
    if (CollapseBottom != 0)
        y0 = static_cast<short>(y0 - kPaletteTitleBar);
    if (CollapseRight != 0 || CollapseBottom != 0)
        SYS_movewindow(WindowId, x0, y0, 0);
    WINDOW_SetCurrentWindow(WindowId, 0);
    Update();
}

void qozWindowClass::UnCollapse()
{
    if (Collapsed == 0)
        return;
    // Collapse moves the window only for a right or bottom edge, so only then does the origin have
    // to be restored. The size is restored in every case from the recorded rectangle.
    if (CollapseRight != 0 || CollapseBottom != 0)
        SYS_movewindow(WindowId, Left, Top, 0);
    SYS_setwinsize(WindowId, static_cast<short>(Right - Left), static_cast<short>(Bottom - Top));
    WINDOW_SetCurrentWindow(WindowId, 0);
    Update();
    if (WindowId == inputWinId(kDesignExplorerSlot) && ENT_Hooks().featuresFromSelection != nullptr)
        ENT_Hooks().featuresFromSelection(0);
    // The flag is cleared last. If one of the calls above leads to SetLimits, it is still ignored
    // and the recorded rectangle stays as it was.
    Collapsed = 0;
}

// Opens the collapsible window with this id and collapses the other collapsible ones, so that at
// most one record with that id stays open. An id that matches no record, such as -1, collapses
// them all. Windows without a collapse edge are left as they are.
void WINDOW_CheckCollapse(short id)
{
    if (globals == nullptr)
        return;
    // Window ids start at 0; -1 is no window.
    if (id >= 0)
        DLGC_CollapseDialogs(nullptr);
    for (qozWindowClass* rec : gWindows) {
        if (rec == nullptr)
            continue;
        if (!hasCollapseEdge(*rec))
            continue;
        if (rec->WindowId == id)
            rec->UnCollapse();
        else
            rec->Collapse();
    }
}

// Collapses the open windows and lists them for WINDOW_RestoreAllVisibleWindows. A window without
// a collapse edge is listed too although Collapse leaves it open; UnCollapse later does nothing
// for it. The list holds plain pointers to the records and does not own them.
void WINDOW_SaveAllVisibleWindows(qozList& list)
{
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* rec = gWindows[i];
        if (rec == nullptr || rec->Collapsed != 0)
            continue;
        rec->Collapse();
        list.Add(rec);
    }
}

void WINDOW_RestoreAllVisibleWindows(qozList list)
{
    // A record closed since it was saved is no longer in the table and is
    // left alone.
    for (long i = 0; i < list.Count(); ++i) {
        auto* rec = static_cast<qozWindowClass*>(list.Data(i));
        if (rec != nullptr && std::find(gWindows, gWindows + gWinCount, rec) != gWindows + gWinCount)
            rec->UnCollapse();
    }
}

// ---- The drawing area and tiling ----

void AdjustForMenus(short& left, short& top, short& right, short& bottom)
{
    // Shrinks the given rectangle in place. On a screen 0, 0, 1920, 1080 with a prompt bar 24
    // high, a status bar starting at 1050 and a tool palette from 0 to 40, the result is 40, 27,
    // 1919, 1046. Without a prompt window the height stays 0 and only the 3 pixels are taken off.
    short width = 0, height = 0;
    if (PromptWindowId >= 0)
        SYS_GetWinWidthHeight(PromptWindowId, &width, &height);
    top = static_cast<short>(top + height + 3);
    short sl = 0, st = bottom, sr = 0, sb = 0;
    if (windowRect(StatusWindowId, sl, st, sr, sb))
        bottom = static_cast<short>(st - 4);
    const short palette = inputWinId(kToolPaletteSlot);
    if (palette >= 0) {
        // The tool palette takes space only when its left edge lies within 0 to 5, that is, when
        // it stands at the left side of the screen. One at 200 leaves `left` unchanged. The
        // initial -1 fails this test if the rectangle is not filled in. With no palette window at
        // all, 35 pixels are still kept free.
        short pl = -1, pt = 0, pr = 0, pb = 0;
        if (windowRect(palette, pl, pt, pr, pb) && pl >= 0 && pl <= 5)
            left = static_cast<short>(left + pr);
    } else {
        left = static_cast<short>(left + 35);
    }
    right = static_cast<short>(right - 1);
}

void WINDOW_Tile()
{
    // The first six drawing windows in table order that are not minimised take part, and that
    // order decides which is W1. Any beyond the sixth keep their place.
    qozWindowClass* tiled[kMaxTiled] = {};
    int n = 0;
    for (short i = 0; i < gWinCount && n < kMaxTiled; ++i) {
        qozWindowClass* rec = gWindows[i];
        if (rec != nullptr && rec->Kind == 1 && !minimised(rec->WindowId))
            tiled[n++] = rec;
    }
    if (n == 0)
        return;
    short L = 0, T = 0, R = 0, B = 0;
    drawingArea(L, T, R, B);
    Placement places[kMaxTiled];
    tilePlacements(n, L, T, R, B, places);
    // The last window is placed first, W1 last.
    for (int k = n - 1; k >= 0; --k)
        tiled[k]->Resize(places[k].left, places[k].top, places[k].width, places[k].height);
    if (globals != nullptr) globals->extentsChanged = 1;
    promptUpdateWindowSizes();
    // Each Resize passes its window to WINDOW_SetCurrentWindow, W1 last, so the palettes are
    // brought forward only once all the windows are placed.
    WINDOW_PutPalettesFront(tiled[0]);
    if (hooks().promptDraw != nullptr)
        hooks().promptDraw();
    if (hooks().promptUpdateLocation != nullptr)
        hooks().promptUpdateLocation(2, 0, 0);
    DLGC_PromptMessage(5, 0, nullptr);
}

void WINDOW_ForceOnScreen(short& x, short& y, short& width, short& height, short mode)
{
    // With several monitors a saved position may lie on any of them.
    if (SYS_GetNumMontiors() != 1)
        return;
    short sl = 0, st = 0, sr = 0, sb = 0, count = 0;
    SYS_GetScreenSize(sl, st, sr, sb, count, 1, mode);
    // Fits one axis; the first matching case wins. With a range of 0 to 1919, a size of 2000
    // becomes 1920 at position 0. A window of 300 at 1800 would end at 2099 and is moved to 1619,
    // and one at -50 is moved to 1. Both values are changed in the caller's variables.
    auto fit = [](short& pos, short& size, short lo, short hi) {
        if (size > hi - lo + 1) {
            size = static_cast<short>(hi - lo + 1);
            pos = 0;
        } else if (pos + size - 1 > hi) {
            pos = static_cast<short>(hi - size);
        } else if (pos < lo) {
            pos = static_cast<short>(lo + 1);
        }
    };
    fit(x, width, sl, sr);
    fit(y, height, st, sb);
}

// ---- Palette positions ----

void WINDOW_PositionPopup(short index, short x, short y, short show, short force)
{
    // Moves a palette or the trackball to a saved position and, with `show`, opens it if it was
    // hidden. With `show` 0 a hidden window is moved and stays hidden. An empty slot or a window
    // of another kind is ignored.
    if (index < 0 || index >= kMaxWindowRecords || gWindows[index] == nullptr)
        return;
    qozWindowClass* rec = gWindows[index];
    short width = static_cast<short>(rec->Right - rec->Left);
    short height = static_cast<short>(rec->Bottom - rec->Top);
    if (isPaletteKind(rec->Kind) && rec->Palette != nullptr) {
        if (force != 0)
            WINDOW_ForceOnScreen(x, y, width, height, 0);
        // The width and height may have been cut down by WINDOW_ForceOnScreen and are recorded as
        // such. SetLimits stores nothing for a collapsed window, so the palette's own position is
        // set separately below.
        rec->SetLimits(x, y, static_cast<short>(x + width), static_cast<short>(y + height));
        if (rec->Palette->Shown()) {
            SYS_movewindow(rec->WindowId, x, y, 0);
            rec->Palette->SetPosition(x, y);
            return;
        }
        if (show != 0 && globals != nullptr)
            globals->ShowInputWin(globals->FindInputWinId(rec->WindowId), 1);
        SYS_movewindow(rec->WindowId, x, y, 0);
        rec->Palette->SetPosition(x, y);
        if (show != 0 && hooks().popupDisplay != nullptr)
            hooks().popupDisplay(rec->WindowId, x, y, 8);
    } else if (rec->Kind == 9) {
        if (force != 0)
            WINDOW_ForceOnScreen(x, y, width, height, 1);
        if (show != 0 && globals != nullptr)
            globals->ShowInputWin(kTrackballSlot, 1);
        SYS_movewindow(rec->WindowId, x, y, 0);
        rec->SetLimits(x, y, static_cast<short>(x + width), static_cast<short>(y + height));
        rec->Update();
    }
}

// Finds the first palette whose displayed name matches exactly and places it with the on-screen
// correction switched on. The trackball cannot be reached by name here, since kind 9 is not a
// palette kind, and an unknown name does nothing.
void WINDOW_PositionPopup(char* name, short x, short y, short show)
{
    if (name == nullptr)
        return;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* rec = gWindows[i];
        if (rec != nullptr && isPaletteKind(rec->Kind) && rec->Palette != nullptr && rec->Palette->Name() == name) {
            WINDOW_PositionPopup(i, x, y, show, 1);
            return;
        }
    }
}

// Reports the displayed name, the one WINDOW_PositionPopup compares when it is given a name.
short WINDOW_IsOpenPopup(short index, short* x, short* y, char* name, short all, short* shown)
{
    return isOpenPopup(index, x, y, name, all, shown, false);
}

// Same as WINDOW_IsOpenPopup but with the internal name, which for the trackball is a fixed string
// instead of a looked-up text.
short WINDOW_IsOpenPopupInternal(short index, short* x, short* y, char* name, short all, short* shown)
{
    return isOpenPopup(index, x, y, name, all, shown, true);
}

void WINDOW_PutPalettesFront(qozWindowClass* window)
{
    // The palettes are raised only on behalf of a drawing window. The steps after this block run
    // for any argument, null included.
    if (window != nullptr && window->Kind == 1) {
        for (short i = 0; i < gWinCount; ++i) {
            qozWindowClass* rec = gWindows[i];
            if (rec != nullptr && isPaletteKind(rec->Kind) && rec->Palette != nullptr && rec->Palette->Shown())
                WINDOW_SetCurrentWindow(rec->WindowId, 2);
        }
    }
    if (inputWinShown(kDesignExplorerSlot)) {
        WINDOW_SetCurrentWindow(inputWinId(kDesignExplorerSlot), 2);
        if (ENT_Hooks().featuresFromSelection != nullptr)
            ENT_Hooks().featuresFromSelection(0);
    }
    SYS_ShowNonModals(2);
}

// ---- The flip menu ----

short WINDOW_DoFlip(DoFlipMenuData& data, short x, short y)
{
    // Shows the menu and applies the choice to `data` alone, as a plain toggle that leaves the
    // opposite edge as it is. Returns the chosen position, or 0 when the menu could not be made or
    // nothing usable was chosen.
    const unsigned menu = SYS_CreatePopupMenu("", kFlipMenuId * 256, 0);
    if (menu == 0)
        return 0;
    // Where flipping is not allowed both orientation items stay in the menu, disabled and
    // unchecked, so the positions of the collapse items do not shift.
    const bool flip = data.flipAllowed != 0;
    addFlipItem(menu, kFlipHorizontalText, 1, flip ? data.horizontal : 0, flip);
    addFlipItem(menu, kFlipHorizontalText + 1, 2, flip ? data.vertical : 0, flip);
    // The separator takes position 3, so the collapse items sit at 4 to 7 and the switch below has
    // no case 3.
    SYS_AddMenuSeparator(menu);
    const short edges[] = {data.collapseTop, data.collapseRight, data.collapseBottom, data.collapseLeft};
    for (unsigned k = 0; k < 4; ++k)
        addFlipItem(menu, kFlipCollapseTopText + k, 4 + k, edges[k], true);

    // The point comes in relative to the dialog or, without one, to the window, and the menu needs
    // it in screen coordinates.
    qozPoint where{x, y};
    if (data.dialog != nullptr) {
        data.dialog->ClientToScreen(where);
    } else {
        WINDOW_SetCurrentWindow(data.windowId, 0);
        SYS_LocalToGlobal(data.windowId, &where.x, &where.y);
    }
    unsigned menuId = 0;
    short chosen = SYS_TrackPopupMenu(0, menu, where.x, where.y, 0, &menuId);
    SYS_DestroyPopupMenu(menu, kFlipMenuId * 256);
    switch (chosen) {
    case 1: data.horizontal = data.horizontal != 0 ? 0 : 1; break;
    case 2: data.vertical = data.vertical != 0 ? 0 : 1; break;
    case 4: data.collapseTop = data.collapseTop != 0 ? 0 : 1; break;
    case 5: data.collapseRight = data.collapseRight != 0 ? 0 : 1; break;
    case 6: data.collapseBottom = data.collapseBottom != 0 ? 0 : 1; break;
    case 7: data.collapseLeft = data.collapseLeft != 0 ? 0 : 1; break;
    default: chosen = 0; break;
    }
    return chosen;
}

short WINDOW_DoFlip(short id, short x, short y)
{
    qozWindowClass* rec = nullptr;
    // An unknown window gives -1, which callers can tell from the 0 of a menu closed without a
    // choice.
    if (WINDOW_IdToClass(id, &rec) == 0 || rec == nullptr)
        return -1;
    DoFlipMenuData data(id);
    if (rec->Palette != nullptr) {
        const short paletteId = rec->Palette->PaletteId();
        data.flipAllowed = std::find(std::begin(kFixedLayoutPalettes), std::end(kFixedLayoutPalettes), paletteId) ==
                                   std::end(kFixedLayoutPalettes)
                               ? 1
                               : 0;
        // WindowKind 2 is the horizontal layout and 3 the vertical one; the same two numbers are
        // passed to Flip below.
        data.horizontal = rec->Palette->WindowKind() == 2 ? 1 : 0;
        data.vertical = rec->Palette->WindowKind() == 3 ? 1 : 0;
    }
    data.collapseTop = rec->CollapseTop;
    data.collapseRight = rec->CollapseRight;
    data.collapseBottom = rec->CollapseBottom;
    data.collapseLeft = rec->CollapseLeft;
    const short chosen = WINDOW_DoFlip(data, x, y);
    // The choice is applied to the record itself, not copied back from `data`, because here
    // setting an edge also clears the opposite one. With CollapseTop set, choosing 6 sets
    // CollapseBottom and clears CollapseTop, while CollapseLeft or CollapseRight stays as it was.
    // The window is not collapsed here; the flags take effect at the next Collapse.
    switch (chosen) {
    case 1:
    case 2:
        if (rec->Palette != nullptr)
            rec->Palette->Flip(chosen == 1 ? 2 : 3);
        break;
    case 4: toggleEdge(rec->CollapseTop, rec->CollapseBottom); break;
    case 6: toggleEdge(rec->CollapseBottom, rec->CollapseTop); break;
    case 5: toggleEdge(rec->CollapseRight, rec->CollapseLeft); break;
    case 7: toggleEdge(rec->CollapseLeft, rec->CollapseRight); break;
    default: break;
    }
    return chosen;
}
