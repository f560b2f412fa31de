// What the user does with palettes: a click choosing an item (and for a tool
// palette the current tool), holding on an item to open its sub-palette in
// the tear-away window, sliding there or dragging the sub-palette off, the
// new-choice check of a running tool, showing and hiding, flipping between a
// row and a column, and snapping a dragged palette window to its neighbours.
#include <cstdlib>

#include "base/assertion.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/tooltip.h"
#include "display/render_options.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/journal_events.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/input_dialogs.h"

short TearWinId = 255;

namespace {

constexpr short kNoTearWindow = 255;
// Set while a palette handles a choice made inside the tear-away window.
short localInTearAway = 0;

// Title of the number asked for a value item of a text palette.
constexpr unsigned kValueTitleString = 1612;
// Ticks a press must be held before the sub-palette opens.
constexpr unsigned kHoldTicks = 15;
// The view tools palette: its first items are tools, later ones switch
// display modes (the viewer edition's palette begins with a selection item).
constexpr short kViewTools = 4;
constexpr short kViewerViewTools = 5;
// Input windows the palettes snap to: the trackball and the design explorer.
constexpr unsigned short kTrackballSlot = 12;
constexpr unsigned short kExplorerSlot = 16;
// Snapping tolerances.
constexpr long kSnapTolerance = 6;
constexpr long kScreenEdgeTolerance = 8;
constexpr long kScreenSideTolerance = 9;
// A palette dropped near the bottom of the prompt line sits on it.
constexpr long kBelowPromptY = 70;
constexpr long kBelowPromptSnap = 61;

void currentDrawingPort()
{
    if (globals != nullptr)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

short absolute(short v) { return v < 0 ? static_cast<short>(-v) : v; }

PopUpClass* paletteOfWindow(short winId)
{
    for (PopUpClass* palette : _poparray)
        if (palette != nullptr && palette->WinId == winId)
            return palette;
    return nullptr;
}

PopUpClass* paletteOfId(short id)
{
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(id, &palette);
    return palette;
}

qozWindowClass* recordOf(short winId)
{
    qozWindowClass* record = nullptr;
    WINDOW_IdToClass(winId, &record);
    return record;
}

void showWindow(short winId) { WINDOW_SetCurrentWindow(winId, 2); }
void hideWindow(short winId) { WINDOW_SetCurrentWindow(winId, 4); }

// Waits for the button to come up (after a modal number dialog).
void waitForMouseUp()
{
    for (int guard = 0; guard < 10000 && SYS_ButtonHit() != 0; ++guard) {
    }
}

// Whether an item of a top-level palette becomes the current tool.
bool choiceIsTool(const PopUpClass& palette, short hit)
{
    if (palette.MenuId != kViewToolsPaletteId)
        return true;
    const short tools = BASE_Edition() == qozEdition::KestroShare ? kViewerViewTools : kViewTools;
    return hit < tools;
}

// Holds while the button is down on an item with a sub-palette: true when
// the sub-palette should open (held long enough, or the mouse left the item
// or the palette), false when the button came up first.
bool holdOpens(const PopUpClass& palette, short rightBound)
{
    const unsigned start = SYS_Timer(nullptr);
    for (;;) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
        if (button == 0)
            return false;
        if (SYS_Timer(nullptr) - start > kHoldTicks)
            return true;
        if (window == -1)
            continue;
        if (window != palette.WinId || x > rightBound)
            return true;
    }
}

} // namespace

// ---------------------------------------------------------------- clicks

short PopUpClass::select(short* item, short x, short y)
{
    POPUP_HideToolTip(1);
    WINDOW_SetCurrentWindow(WinId, 0);
    G2D_WinClip(0, 0, GetWidth(), GetHeight());
    auto finish = [&](short result) {
        if (item != nullptr)
            *item = CurSel;
        POPUP_HideToolTip(1);
        currentDrawingPort();
        return result;
    };
    if (x < 1 || x >= GetWidth() || NewOption != 0)
        return finish(0);

    LastClickX = x;
    LastClickY = y;
    short hit = -1;
    GetItemHit(x, y, hit);
    // A click beside the items (the frame, a margin) changes nothing: it
    // must not end the running tool's input.
    if (hit < 0 || hit >= numopt)
        return finish(0);
    Highlighted = true;

    const bool reselectText = kind == POPUP_STRS && CurSel == hit && globals != nullptr && globals->curMenuId == MenuId;
    if (!reselectText) {
        if (ParentId == -1) {
            const bool tool = choiceIsTool(*this, hit);
            if (tool)
                DeSelect(this);
            SetCurSel(hit);
            SelectDisplay(3, 1, CurSel);
            if (tool && globals != nullptr) {
                globals->curMenuId = MenuId;
                globals->curMenuItem = CurSel;
            }
        } else {
            DeSelect(this);
            SetCurSel(hit);
            if (localInTearAway == 0) {
                bool found = false;
                for (PopUpClass* parent : _poparray) {
                    if (found || parent == nullptr || parent->MenuId != ParentId)
                        continue;
                    for (short j = 0; j < parent->numopt; ++j) {
                        const short t = parent->TearAwayId[j];
                        if (t == -1 || absolute(t) != MenuId)
                            continue;
                        if (globals != nullptr) {
                            globals->curMenuId = ParentId;
                            globals->curMenuItem = j;
                        }
                        parent->SetCurOption(j, 0);
                        found = true;
                        break;
                    }
                }
            }
            SelectDisplay(3, 1, CurSel);
        }
    }

    short result = 0;
    switch (kind) {
    case POPUP_PICTS:
    case POPUP_CUSTOM:
    case POPUP_BUTTONS:
    case POPUP_INVERTED:
    case POPUP_SKINNED:
    case POPUP_TOGGLES:
        result = 1;
        break;
    case POPUP_STRS: {
        result = 1;
        const short type = PType[hit];
        if (type == kValueItemType || type == -kValueItemType) {
            const char* title = SS != nullptr ? SS->Str(kValueTitleString) : "";
            DLG_InputStr(title, Value[hit]);
            if (SS != nullptr)
                SS->Release(kValueTitleString);
            waitForMouseUp();
        } else if (type == kToggleItemType) {
            if (Value[hit] == 1.0)
                Value[hit] = 0.0;
            else if (Value[hit] == 0.0)
                Value[hit] = 1.0;
            display(0, -1, -1);
        }
        break;
    }
    }

    if (localInTearAway == 0) {
        // The point beside which the sub-palette opens.
        short x0, y0;
        if (WinKind == kColumnPaletteKind) {
            x0 = 0;
            y0 = static_cast<short>(bh * hit);
        } else {
            x0 = static_cast<short>((hit - 1) * bw);
            y0 = bh;
        }
        // The hold ends when the mouse passes the clicked item's right edge;
        // in a row that edge is the item's own, not its left neighbour's.
        const short rightBound =
            WinKind == kColumnPaletteKind ? static_cast<short>(x0 + bw) : static_cast<short>((hit + 1) * bw);
        const short t = TearAwayId[hit];
        bool open = false;
        if (t < -2)
            open = true;
        else if (t != -1)
            open = holdOpens(*this, rightBound);
        if (open) {
            WINDOW_SetCurrentWindow(WinId, 0);
            if (PopUpClass* child = paletteOfId(absolute(t)))
                child->HandleTearAway(WinKind, WinId, t, x0, y0);
            SelectDisplay(3, 1, CurSel);
        }
    }

    if (SetsNewOption) {
        NewOption = 1;
        // The choice made now outweighs an Escape that no tool took up.
        if (globals != nullptr)
            globals->keyState[GlobalClass::abortRequested] = 0;
    }
    if (SelectCB != nullptr)
        SelectCB(this, 1);
    return finish(result);
}

short POPUP_Select(short winId, short x, short y)
{
    PopUpClass* palette = paletteOfWindow(winId);
    if (palette == nullptr)
        return 0;
    short item = -1;
    return palette->select(&item, x, y);
}

short POPUP_Select(short winId, short code)
{
    // The object editing dialog's display page, after applying its changes,
    // turns the analysis display on as the view palette's analysis button
    // does: the switch itself, not a click at a point of a palette window,
    // which would hit whatever item lies there in the palette's layout.
    if (winId != 40 || code != 8)
        return 0;
    if (!RND_SwitchAnalysisDisplay(true))
        return 0;
    if (curview != nullptr)
        curview->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
    return 1;
}

short POPUP_ExecuteDblClick(long* palette)
{
    if (palette == nullptr)
        return 0;
    // The window layer hands over the window's palette as it knows it.
    auto* p = dynamic_cast<PopUpClass*>(reinterpret_cast<WindowPalette*>(palette));
    if (p == nullptr)
        return 0;
    p->SubOption = 1;
    if (p->SelectCB != nullptr)
        p->SelectCB(p, 1);
    return 1;
}

void PopUpClass::CheckNewOption()
{
    if (NewOption == 0 || globals == nullptr || globals->Quitting != 0 || globals->closeRequest != -1)
        return;
    // An Escape that ended the tool's input ends the tool: the main loop
    // takes the abort (back to the selection tool, or a deselection)
    // instead of the tool starting over.
    if (globals->keyState[GlobalClass::abortRequested] == GlobalClass::kAbortEndsTool)
        return;
    if (ParentId == -1) {
        if (globals->curMenuId == MenuId)
            NewOption = 0;
        return;
    }
    if (globals->curMenuId != ParentId)
        return;
    PopUpClass* parent = paletteOfId(ParentId);
    if (parent == nullptr)
        return;
    const short sel = parent->CurSel;
    if (sel != -1 && sel < parent->numopt && sel == MenuId && parent->TearAwayId[sel] != 0)
        NewOption = 0;
}

// ---------------------------------------------------------------- the tear-away

void PopUpClass::HandleTearAway(short parentKind, short parentWinId, short tearAwayId, short x, short y)
{
    POPUP_HideToolTip(1);
    const short w = GetWidth(), h = GetHeight();
    const short paletteId = absolute(tearAwayId);

    // Beside the item, kept on a single screen.
    short px = static_cast<short>(x + bw), py = y;
    WINDOW_SetCurrentWindow(parentWinId, 0);
    SYS_LocalToGlobal(parentWinId, &px, &py);
    if (SYS_GetNumMontiors() == 1) {
        short left = 0, top = 0, right = 0, bottom = 0, count = 0;
        SYS_GetScreenSize(left, top, right, bottom, count, 0, 0);
        if (px + w > right)
            px = static_cast<short>(right - w - 2);
        if (py + h > bottom)
            py = static_cast<short>(bottom - h);
    }
    if (TearWinId == kNoTearWindow || recordOf(TearWinId) == nullptr) {
        short id = kNoTearWindow;
        if (WINDOW_Create(px, py, static_cast<short>(px + w), static_cast<short>(py + h), kRowPaletteKind, nullptr,
                          &id) == 0)
            return;
        TearWinId = id;
    } else {
        SYS_movewindow(TearWinId, px, py, 0);
        SYS_setwinsize(TearWinId, w, h);
    }
    qozWindowClass* tearRecord = recordOf(TearWinId);
    if (tearRecord == nullptr)
        return;

    tearRecord->Palette = this;
    const short ownWinId = WinId;
    const bool wasVisible = Visible;
    const short savedSel = CurSel;
    WinId = TearWinId;
    showWindow(TearWinId);
    Visible = true;

    short boundX = w, boundY = h;
    if (globals != nullptr)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    SYS_LocalToGlobal(globals != nullptr ? globals->curWindowId : -1, &boundX, &boundY);
    // A sub-palette that opens under an item of a row is torn off only past
    // its own right edge: the pointer slides down into it, far to the right
    // of the palette's width.
    if (parentKind == kRowPaletteKind)
        boundX = static_cast<short>(px + w);

    if (platform::journalPlaying())
        display(0, -1, -1);

    bool tornOff = false;
    bool first = true;
    while (!tornOff) {
        short ex = 0, ey = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&ex, &ey, &key, &button, &window, 1);
        if (button == 0)
            break;
        if (window == TearWinId) {
            NewOption = 0;
            short hit = -1;
            GetItemHit(ex, ey, hit);
            if (first || hit != CurSel) {
                localInTearAway = 1;
                InTearAway = true;
                short chosen = -1;
                select(&chosen, ex, ey);
                localInTearAway = 0;
                InTearAway = false;
            }
            first = false;
            continue;
        }
        // The pump gave the point local to the event's window, or to the
        // current port for a point outside every window: back to the screen.
        short gx = ex, gy = ey;
        if (window != -1)
            WINDOW_SetCurrentWindow(window, 0);
        SYS_LocalToGlobal(window, &gx, &gy);
        if (gx <= boundX)
            continue;
        // Torn off: the sub-palette becomes a palette of its own where the
        // outline is dropped.
        short tw = w, th = h;
        SYS_GetWinWidthHeight(TearWinId, &tw, &th);
        G2D_tearoff(ownWinId, &gx, &gy, static_cast<short>(tw + 10), th);
        {
            short ux = 0, uy = 0, ub = 0, uw = -1;
            char uk = 0;
            SYS_GetEvent(&ux, &uy, &uk, &ub, &uw, 0);
        }
        CurSel = savedSel;
        WinId = ownWinId;
        hideWindow(TearWinId);
        SYS_movewindow(WinId, gx, gy, 0);
        showWindow(WinId);
        Visible = true;
        PosX = gx;
        PosY = gy;
        if (qozWindowClass* own = recordOf(WinId))
            own->SetLimits(gx, gy, static_cast<short>(gx + w), static_cast<short>(gy + h));
        tornOff = true;
    }

    if (qozWindowClass* record = recordOf(TearWinId))
        record->Palette = nullptr;
    if (!tornOff) {
        POPUP_Display(paletteId, -1, -1, 0);
        WinId = ownWinId;
        if (wasVisible)
            POPUP_Display(paletteId, -1, -1, 1);
    }
}

void POPUP_ForgetTearAwayWindow()
{
    if (TearWinId != kNoTearWindow) {
        if (qozWindowClass* record = recordOf(TearWinId)) {
            record->Palette = nullptr;
            WINDOW_Destroy(TearWinId);
        }
    }
    TearWinId = kNoTearWindow;
    localInTearAway = 0;
}

void POPUP_DisplayTearAway()
{
    if (globals == nullptr)
        return;
    PopUpClass* palette = paletteOfId(globals->curMenuId);
    if (palette == nullptr || palette->CurSel < 0 || palette->CurSel >= palette->numopt)
        return;
    const short t = palette->TearAwayId[palette->CurSel];
    if (t == -1)
        return;
    if (PopUpClass* child = paletteOfId(absolute(t))) {
        child->Highlighted = true;
        POPUP_Display(absolute(t), -1, -1, 3);
    }
}

// ---------------------------------------------------------------- showing and hiding

void POPUP_Display(short id, short x, short y, short mode)
{
    switch (mode) {
    case 0:
        if (PopUpClass* p = paletteOfId(id)) {
            hideWindow(p->WinId);
            p->Visible = false;
            p->Highlighted = false;
            if (p->ExitCB != nullptr)
                p->ExitCB(p, x, y, 0);
        }
        break;
    case 1:
        if (PopUpClass* p = paletteOfId(id)) {
            p->display(0, x, y);
            p->Visible = true;
        }
        break;
    case 2:
    case 7:
        for (PopUpClass* p : _poparray) {
            if (p == nullptr || (id != -1 && p->MenuId != id))
                continue;
            hideWindow(p->WinId);
            if (mode == 2)
                p->Visible = false;
        }
        break;
    case 3:
        if (PopUpClass* p = paletteOfId(id)) {
            p->display(2, x, y);
            p->Visible = true;
        }
        break;
    case 4:
        if (PopUpClass* p = paletteOfWindow(id)) {
            p->Visible = false;
            p->Highlighted = false;
            hideWindow(p->WinId);
        }
        break;
    case 5: {
        for (PopUpClass* p : _poparray)
            if (p != nullptr && p->Visible) {
                showWindow(p->WinId);
                p->display(2, -1, -1);
            }
        if (globals != nullptr)
            if (PopUpClass* current = paletteOfId(globals->curMenuId))
                current->SelectDisplay(3, 1, current->CurSel);
        break;
    }
    case 6:
        if (PopUpClass* p = paletteOfWindow(id))
            p->Visible = true;
        break;
    case 8:
        if (PopUpClass* p = paletteOfWindow(id)) {
            showWindow(p->WinId);
            p->Visible = true;
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- flipping

void PopUpClass::Flip(short winKind)
{
    if (winKind == WinKind || (winKind != kRowPaletteKind && winKind != kColumnPaletteKind))
        return;
    qozWindowClass* record = recordOf(WinId);
    if (!QOZ_CHECK(record != nullptr))
        return;
    qozRect rect;
    SYS_GetWindowRect(WinId, rect);
    const short dx = static_cast<short>(std::abs(rect.left - PosX));
    const short dy = static_cast<short>(std::abs(rect.top - PosY));
    PosX = static_cast<short>(PosX + dy - dx);
    PosY = static_cast<short>(PosY + dx - dy);

    // The collapse edges turn a quarter with the palette.
    const short left = record->CollapseLeft, right = record->CollapseRight;
    const short top = record->CollapseTop, bottom = record->CollapseBottom;
    short newLeft, newRight, newTop, newBottom;
    if (winKind == kColumnPaletteKind) {
        newTop = left, newBottom = right, newLeft = bottom, newRight = top;
    } else {
        newTop = right, newBottom = left, newLeft = top, newRight = bottom;
    }
    std::swap(nc, nr);
    WinKind = winKind;
    DestroyWindow();
    Create(CurSel);
    if (qozWindowClass* fresh = recordOf(WinId)) {
        fresh->CollapseLeft = newLeft;
        fresh->CollapseRight = newRight;
        fresh->CollapseTop = newTop;
        fresh->CollapseBottom = newBottom;
        fresh->Grow();
    }
    display(2, -1, -1);
}

// ---------------------------------------------------------------- snapping

namespace {

struct SnapRect {
    long left, top, right, bottom;
};

void snapAgainst(const SnapRect& o, long& x, long& y, long width, long height)
{
    const auto near = [](long v, long edge, long tolerance) { return edge - tolerance < v && v < edge + tolerance; };
    const auto overlapsVertically = [&] { return y <= o.bottom + kSnapTolerance && y + height >= o.top - kSnapTolerance; };
    const auto overlapsHorizontally = [&] { return x <= o.right + kSnapTolerance && x + width >= o.left - kSnapTolerance; };
    // Right edge, bottom, left, top: each check sees what the earlier ones moved.
    if (near(x, o.right, kSnapTolerance) && overlapsVertically())
        x = o.right;
    if (near(y, o.bottom, kSnapTolerance) && overlapsHorizontally())
        y = o.bottom;
    else if (near(y + height, o.bottom, kSnapTolerance) && overlapsHorizontally())
        y = o.bottom - height;
    if (near(x, o.left, kSnapTolerance) && overlapsVertically())
        x = o.left;
    else if (near(x + width, o.left, kSnapTolerance) && overlapsVertically())
        x = o.left - width;
    if (near(y, o.top, kSnapTolerance) && overlapsHorizontally())
        y = o.top;
    else if (near(y + height, o.top, kSnapTolerance) && overlapsHorizontally())
        y = o.top - height;
}

SnapRect windowRect(short winId)
{
    qozRect r;
    SYS_GetWindowRect(winId, r);
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

void POPUP_SnapToPosition(short winId, long* x, long* y, long width, long height)
{
    if (x == nullptr || y == nullptr)
        return;
    for (PopUpClass* p : _poparray)
        if (p != nullptr && p->Visible && p->WinId != winId)
            snapAgainst(windowRect(p->WinId), *x, *y, width, height);
    if (globals != nullptr) {
        for (unsigned short slot : {kTrackballSlot, kExplorerSlot}) {
            const short id = globals->FindSysWinId(slot);
            const bool shown = globals->InputWinIsVisible(slot) != 0;
            if (id != -1 && id != winId && shown)
                snapAgainst(windowRect(id), *x, *y, width, height);
        }
    }
    if (-kScreenEdgeTolerance <= *x && *x <= kScreenEdgeTolerance)
        *x = 0;
    if (-kScreenEdgeTolerance <= *y && *y <= kScreenEdgeTolerance)
        *y = 0;
    if (std::labs(*y - kBelowPromptY) <= kScreenEdgeTolerance)
        *y = kBelowPromptSnap;
    short left = 0, top = 0, right = 0, bottom = 0, count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 0, 0);
    if (right - kScreenSideTolerance < *x + width && *x + width < right + kScreenSideTolerance)
        *x = right - width;
    if (bottom - kScreenSideTolerance < *y + height && *y + height < bottom + kScreenSideTolerance)
        *y = bottom - height;
}

// ---------------------------------------------------------------- item order

// Splits an item by the palette's own order and numbers the same cell in
// the other (TransposeItem1), or the reverse (TransposeItem2).
short PopUpClass::TransposeItem1(short i) const
{
    const short n = GetNumCols(), r = GetNumRows();
    if (n <= 0 || r <= 0)
        return i;
    short col = 0, row = 0;
    splitItem(i, n < r, col, row);
    return numberCell(col, row, r < n);
}

short PopUpClass::TransposeItem2(short i) const
{
    const short n = GetNumCols(), r = GetNumRows();
    if (n <= 0 || r <= 0)
        return i;
    short col = 0, row = 0;
    splitItem(i, r < n, col, row);
    return numberCell(col, row, n < r);
}

namespace {

short transposeInto(PopUpClass* palette, short item, short* newItem, short (PopUpClass::*transpose)(short) const)
{
    if (!QOZ_CHECK(0 != newItem) || palette == nullptr)
        return 0;
    *newItem = (palette->*transpose)(item);
    return 1;
}

} // namespace

short POPUP_TransposeItem1(PopUpClass* palette, short item, short* newItem)
{
    return transposeInto(palette, item, newItem, &PopUpClass::TransposeItem1);
}

short POPUP_TransposeItem2(PopUpClass* palette, short item, short* newItem)
{
    return transposeInto(palette, item, newItem, &PopUpClass::TransposeItem2);
}
