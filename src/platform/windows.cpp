// The window table and the operations on windows by id, over the host's
// window stack; the scroll bars of drawing windows are drawn and tracked here.
#include "base/prefs.h"
#include "platform/windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/globals.h"
#include "host/clock.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/wheel_drops.h"

// Windows are known to the program by their slot in windowptr, with each slot's scroll bars beside
// it in g_controls, while the host's window stack owns the windows themselves. SYS_CreateWindow
// fills a slot; operations by id then go through windowOf, which refuses a slot whose window the
// stack no longer owns, and index the tables with resolvedId. SYS_SetCurrentWindow changes the
// current port and lastid together. A click on a bar runs through SYS_CheckControls, which finds
// the part with scrollBarPart and repeats scrollOnce, calling the scrolling hooks, until the
// button is released. SYS_InitWindows clears the tables and must run before windows are made.
const short gMacTitleHeight = 13;
const short gMacWinBorderTop = 6;
const short gMacWinBorderBottom = 7;
const short gMacWinBorderRight = 7;

// These pointers own nothing and may outlive their windows, so the stack's owns() has to be asked
// before one is followed.
WindowRef windowptr[kMaxWindowIds] = {};

namespace {

// Also the length of an arrow box and of the thumb.
constexpr int kBarThickness = 16;
// The input-window slot of the trackball window, whose title bar is always on top.
constexpr int kTrackballInputSlot = 12;

// Written by SYS_SetCurrentWindow and not reset when its window is destroyed, so it must go
// through windowOf before use.
short lastid = 0;
// The scroll bars of each slot (drawing windows only).
std::vector<SysControl> g_controls[kMaxWindowIds];

struct KindStyle {
    short kind;
    host::WindowStyle style;
    host::WindowLayer layer;
    bool visible;
};

// The system window each kind gets; anything else is the framed style, hidden.
constexpr KindStyle kKindStyles[] = {
    {kDrawingWindowKind, host::WindowStyle::Document, host::WindowLayer::Document, true},
    {kTearOffKind, host::WindowStyle::FloatingSideTitle, host::WindowLayer::Floating, false},
    {kFloatingKind, host::WindowStyle::Floating, host::WindowLayer::Floating, false},
    {kTrackballKind, host::WindowStyle::Floating, host::WindowLayer::Floating, false},
    {kShadowBoxKind, host::WindowStyle::ShadowBox, host::WindowLayer::Document, false},
    {kDocumentLikeKind, host::WindowStyle::Framed, host::WindowLayer::Document, true},
    {kFloatingZoomKind, host::WindowStyle::FloatingZoom, host::WindowLayer::Floating, false},
    {kFramedKind, host::WindowStyle::Framed, host::WindowLayer::Document, false},
    {kPlainBoxKind, host::WindowStyle::PlainBox, host::WindowLayer::Document, false},
    {kPromptKind, host::WindowStyle::PlainBox, host::WindowLayer::Document, false},
    {kStatusKind, host::WindowStyle::PlainBox, host::WindowLayer::Document, false},
};

KindStyle styleOfKind(short kind)
{
    for (const KindStyle& k : kKindStyles)
        if (k.kind == kind)
            return k;
    // An unknown kind still gets a window, but a hidden one that the caller has to show.
    return {kind, host::WindowStyle::Framed, host::WindowLayer::Document, false};
}

host::WindowStack& stack() { return platform::screen().windows(); }

// The window of an id (100: the current window of globals), or null.
WindowRef windowOf(short id)
{
    // Without globals the current window's id becomes -1, which the range test below turns into
    // null.
    if (id == kCurrentWindowId)
        id = globals ? globals->curWindowId : -1;
    if (id < 0 || id >= kMaxWindowIds)
        return nullptr;
    WindowRef w = windowptr[id];
    // Catches windows that went away without SYS_destroywindow, such as those of a replaced
    // screen.
    return stack().owns(w) ? w : nullptr;
}

// Code that indexes windowptr or g_controls needs this as well as windowOf, since 100 is no slot.
// The result may be -1 or out of range, so it is a valid index only after windowOf has found a
// window.
short resolvedId(short id)
{
    if (id == kCurrentWindowId)
        return globals ? globals->curWindowId : -1;
    return id;
}

void makeCurrent(short id)
{
    platform::makeWindowCurrent(id);
}


// A square bar counts as horizontal.
bool isVertical(const SysControl& bar) { return bar.bounds.height() > bar.bounds.width(); }

// The thumb square of a bar for its value.
host::Rect thumbRect(const SysControl& bar)
{
    const host::Rect& r = bar.bounds;
    // A bar whose minimum equals its maximum would otherwise divide by zero.
    int range = std::max(1, bar.maximum - bar.minimum);
    // Limits the value for drawing only; the bar keeps the value it has.
    int value = std::clamp<int>(bar.value, bar.minimum, bar.maximum) - bar.minimum;
    if (isVertical(bar)) {
        // Two arrow boxes and the thumb itself take three thicknesses. A bar 248 high has a track
        // of 200, so value 50 of 0 to 100 puts the thumb's top at 16 + 100 = 116.
        int track = std::max(0, r.height() - 3 * kBarThickness);
        int top = r.top + kBarThickness + track * value / range;
        return {r.left, top, r.right, top + kBarThickness};
    }
    int track = std::max(0, r.width() - 3 * kBarThickness);
    int left = r.left + kBarThickness + track * value / range;
    return {left, r.top, left + kBarThickness, r.bottom};
}

// The window's own parts (bars, grow box) are black on white whatever
// colours the drawing left in the port; those come back afterwards.
class BlackOnWhite {
public:
    // The initialisers read the old colours before the body changes them. The port must outlive
    // this object, which holds a reference to it.
    explicit BlackOnWhite(host::Port& port) : m_port(port), m_fore(port.foreColor()), m_back(port.backColor())
    {
        port.setForeColor(host::kBlack);
        port.setBackColor(host::kWhite);
    }
    ~BlackOnWhite()
    {
        m_port.setForeColor(m_fore);
        m_port.setBackColor(m_back);
    }
    // A copy would restore the colours a second time, so copying is ruled out.
    BlackOnWhite(const BlackOnWhite&) = delete;
    BlackOnWhite& operator=(const BlackOnWhite&) = delete;

private:
    host::Port& m_port;
    host::RGB16 m_fore, m_back;
};

void drawBar(host::Port& port, const SysControl& bar)
{
    // A hidden bar is skipped, not erased: pixels it left earlier stay until something else paints
    // over them.
    if (!bar.visible || bar.bounds.empty())
        return;
    // Needs a name: an unnamed temporary would put the colours back at the end of this statement.
    const BlackOnWhite colours(port);
    host::PenState pen = port.penState();
    port.penNormal();
    port.eraseRect(bar.bounds);
    if (bar.active)
        port.fillRect(bar.bounds.inset(1, 1), host::kLightGreyPattern);
    port.frameRect(bar.bounds);
    const host::Rect& r = bar.bounds;
    if (isVertical(bar)) {
        port.frameRect({r.left, r.top, r.right, r.top + kBarThickness});
        port.frameRect({r.left, r.bottom - kBarThickness, r.right, r.bottom});
    } else {
        port.frameRect({r.left, r.top, r.left + kBarThickness, r.bottom});
        port.frameRect({r.right - kBarThickness, r.top, r.right, r.bottom});
    }
    // An inactive bar keeps its frame and arrow boxes but shows neither the grey track nor a
    // thumb, in step with scrollBarPart, which finds no part in it.
    if (bar.active) {
        host::Rect thumb = thumbRect(bar);
        port.eraseRect(thumb);
        port.frameRect(thumb);
    }
    port.setPenState(pen);
}

// Does not check the slot: callers must have found a live window in it first.
void drawControlsOf(short slot)
{
    WindowRef w = windowptr[slot];
    host::Port& port = w->port();
    host::Rect saved = port.clip();
    // The drawing clip may shut out the bars, as SYS_2DWinClip arranges for the current window, so
    // it is opened for them and put back afterwards.
    port.clipToBounds();
    for (const SysControl& bar : g_controls[slot])
        drawBar(port, bar);
    port.setClip(saved);
}

// The content rectangle of a window in screen coordinates.
host::Rect contentOf(WindowRef w) { return w->contentRect(); }

} // namespace

namespace platform {

// The hook, when installed, takes the place of SYS_SetCurrentWindow, so code here that needs a
// window current calls this and lets the hook do its work.
void makeWindowCurrent(short id)
{
    if (PLATFORM_Hooks().windowSetCurrent)
        PLATFORM_Hooks().windowSetCurrent(id, 0);
    else
        SYS_SetCurrentWindow(id, 0);
}

short usableDpi(double reported)
{
    // Values from 36 to 144 are kept with the fraction cut off, so 96.7 gives 96; 30 or 200 gives
    // 72.
    if (reported < 36 || reported > 144)
        return 72;
    return static_cast<short>(reported);
}

ControlPart scrollBarPart(const SysControl& bar, host::Point p)
{
    if (!bar.visible || !bar.active || !bar.bounds.contains(p))
        return kNoPart;
    // The thumb is tested first, so on a bar too short for all its parts it wins over the arrow it
    // overlaps.
    host::Rect thumb = thumbRect(bar);
    if (thumb.contains(p))
        return kThumbPart;
    int along = isVertical(bar) ? p.y : p.x;
    int start = isVertical(bar) ? bar.bounds.top : bar.bounds.left;
    int end = isVertical(bar) ? bar.bounds.bottom : bar.bounds.right;
    int thumbStart = isVertical(bar) ? thumb.top : thumb.left;
    // With a bar from 0 to 248 and its thumb at 116 to 132, 10 is the up arrow, 50 pages up, 180
    // pages down and 232 is the down arrow. For a horizontal bar, up means left.
    if (along < start + kBarThickness)
        return kUpArrowPart;
    if (along >= end - kBarThickness)
        return kDownArrowPart;
    return along < thumbStart ? kPageUpPart : kPageDownPart;
}

short windowSlot(const host::Window* window)
{
    // Free slots hold null, so without this test a null window would match the first free one.
    if (!window)
        return -1;
    // Compares addresses only: a found slot does not prove that the window still exists, so
    // callers ask owns() as well.
    for (short i = 0; i < kMaxWindowIds; ++i)
        if (windowptr[i] == window)
            return i;
    return -1;
}

} // namespace platform

// ---- Table and identity ----

void SYS_InitWindows()
{
    // Only the tables are cleared; windows still on the stack are not disposed.
    for (short i = 0; i < kMaxWindowIds; ++i) {
        windowptr[i] = nullptr;
        g_controls[i].clear();
    }
    lastid = 0;
}

short SYS_FindFreeWindow()
{
    // A slot whose window the stack has dropped counts as free. The lowest free slot wins, so ids
    // are used again.
    for (short i = 0; i < kMaxWindowIds; ++i)
        if (!windowptr[i] || !stack().owns(windowptr[i]))
            return i;
    return -1;
}

short SYS_CreateWindow(SysWindowRecord* rec)
{
    if (!rec)
        return 0;
    short slot = SYS_FindFreeWindow();
    if (slot < 0)
        return 0;
    KindStyle style = styleOfKind(rec->kind);
    host::WindowSpec spec;
    spec.style = style.style;
    spec.layer = style.layer;
    // Puts swapped edges in order, so a record with left and right exchanged still gives a proper
    // rectangle.
    spec.content = host::Rect::normalised(rec->left, rec->top, rec->right, rec->bottom);
    spec.visible = style.visible;
    spec.closeBox = true;
    spec.behindAll = true;
    // The window refers back to the caller's record, which SYS_GetWindowClass reads later, so the
    // record must live as long as the window.
    spec.refCon = rec;
    WindowRef w = stack().create(spec);
    if (!w)
        return 0;
    windowptr[slot] = w;
    // The slot goes back to the caller as the record's id; on the failing paths above the record
    // is left unchanged.
    rec->id = slot;
    // A reused slot may still hold the bars of a window that went away without SYS_destroywindow.
    g_controls[slot].clear();
    if (rec->kind == kDrawingWindowKind) {
        // The 3D view's image lies under an overlay that takes the window's
        // 2D drawing, and XOR drawing toggles the overlay's invert mask.
        w->enableDrawingLayers();
        host::Rect b = w->port().bounds();
        SysControl h;
        h.title = "HSCROLL";
        // Both bars stop short of the corner, which is left to the grow box. In a window of 300 by
        // 200 the horizontal bar is 0, 184, 284, 200 and the vertical one 284, 0, 300, 184.
        h.bounds = {0, b.bottom - kBarThickness, b.right - kBarThickness, b.bottom};
        SysControl v;
        v.title = "VSCROLL";
        v.bounds = {b.right - kBarThickness, b.top, b.right, b.bottom - kBarThickness};
        // The order matters to GetControlIndex: 1 is the horizontal bar and 2 the vertical one.
        g_controls[slot] = {h, v};
        drawControlsOf(slot);
        DrawClippedGrowIcon(w);
    }
    // The wheel and the middle button reach every program window.
    SYSInstallEventHandler(w);
    return 1;
}

void SYS_destroywindow(short id)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    id = resolvedId(id);
    // The port belongs to the window, so it must stop being the current one before the window is
    // disposed.
    if (DRAW_CurrentPort() == &w->port())
        DRAW_SetCurrentPort(nullptr);
    stack().dispose(w);
    windowptr[id] = nullptr;
    g_controls[id].clear();
}

short SYS_GetOSWinId(short id, long& window)
{
    id = resolvedId(id);
    window = 0;
    if (id < 0 || id >= kMaxWindowIds)
        return 0;
    // A valid id with an empty slot still returns 1, with window 0; the return value tells only
    // whether the id is in range.
    window = reinterpret_cast<long>(windowOf(id));
    return 1;
}

SysWindowRecord* SYS_GetWindowClass(WindowRef window)
{
    // Only windows of the table carry a program record; the reference of any
    // other window (dialogs, alerts) is never read as one.
    if (platform::windowSlot(window) < 0 || !stack().owns(window))
        return nullptr;
    auto* rec = static_cast<SysWindowRecord*>(window->refCon());
    // The tag is checked as well, so a null or differently tagged reference gives null.
    return rec && rec->tag == kWindowRecordTag ? rec : nullptr;
}

host::Port* SYS_GetWindowPtr(short* id)
{
    host::Port* port = DRAW_CurrentPort();
    // The id is -1 when the current port belongs to no window of the table.
    if (id)
        *id = platform::windowSlot(platform::windowOfPort(port));
    return port;
}

WindowRef GetWindowPtr(const host::Port* port) { return platform::windowOfPort(port); }

host::Port* GetWinPort(WindowRef window) { return stack().owns(window) ? &window->port() : nullptr; }

host::Rect MacGetWinBounds(WindowRef window) { return stack().owns(window) ? window->port().bounds() : host::Rect{}; }

SysControl* GetControlIndex(WindowRef window, short n)
{
    short slot = platform::windowSlot(window);
    // Controls count from 1. The pointer returned leads into the slot's own list, so it must not
    // be kept once the window is destroyed or the slot filled again.
    if (slot < 0 || n < 1 || n > static_cast<short>(g_controls[slot].size()))
        return nullptr;
    return &g_controls[slot][n - 1];
}

SysControl* GetWinControl(WindowRef window) { return GetControlIndex(window, 1); }

void GetControlTitleExt(const SysControl* control, char* out, int size)
{
    if (!out || size <= 0)
        return;
    // A missing control or empty title is given as one space, not as an empty string.
    std::string title = control && !control->title.empty() ? control->title : " ";
    // One byte is kept for the closing zero: "HSCROLL" into a buffer of 4 gives "HSC".
    size_t n = std::min(title.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, title.data(), n);
    out[n] = 0;
}

void SetDialogItemTextExt(SysControl* control, const char* text)
{
    // Bars are recognised by their titles, so renaming one takes it out of reach of ResizeScroll
    // and SYS_SetScrollValues.
    if (control)
        control->title = text ? text : "";
}

// ---- Current window and appearance ----

short SYS_SetCurrentWindow(short id, short mode)
{
    // Reports success while printing without changing the current port, so a request for a window
    // does not divert the output.
    if (globals && globals->printing)
        return 1;
    WindowRef w = windowOf(id);
    if (!w)
        return 0;
    id = resolvedId(id);
    DRAW_SetCurrentPort(&w->port());
    lastid = id;
    // Only the current window of globals takes the preferred background; other windows keep the
    // back colour of their port.
    if (globals && id == globals->curWindowId && prefs != nullptr && prefs->colorGroup != nullptr) {
        const RGB8 rgb = PREFS_Background();
        // Spreads 0 to 255 over 0 to 65535, the range of the port's colours.
        auto scale = [](unsigned char c) { return static_cast<uint16_t>(c / 255.0 * 65535.0); };
        w->port().setBackColor({scale(rgb.red), scale(rgb.green), scale(rgb.blue)});
    }
    // The window is already current at this point, whatever the mode; mode 4 thus leaves a hidden
    // window current, and mode 0 changes nothing more.
    switch (mode) {
    case 2:
    case 3:
        stack().show(w);
        stack().bringToFront(w);
        stack().setHilite(w, true);
        break;
    case 4:
        stack().hide(w);
        break;
    case 5:
        stack().select(w);
        break;
    case 6:
        stack().setHilite(w, true);
        break;
    default:
        break;
    }
    return 1;
}

short SYS_GetCurrentWindow() { return lastid; }

// Looks the slot up anew: it gives null after the window is destroyed, and the new window once the
// slot is filled again.
WindowRef SYS_GetCurrentWindowRef() { return windowOf(lastid); }

void SYS_SetWinName(short id, const char* title)
{
    if (WindowRef w = windowOf(id))
        stack().setTitle(w, title ? title : "");
}

void SYS_SetWinNameDEPRECATED(short id, const char* title)
{
    // A Mac Roman title as the older form gave it: cut to 255 bytes.
    std::string text = title ? title : "";
    if (text.size() > 255)
        text.resize(255);
    SYS_SetWinName(id, text.c_str());
}

void SYS_SetWindowHilite(short id, unsigned char on)
{
    if (WindowRef w = windowOf(id))
        stack().setHilite(w, on != 0);
}

void SYS_movewindow(short id, short left, short top, short)
{
    if (WindowRef w = windowOf(id))
        stack().move(w, {left, top});
}

void SYS_setwinsize(short id, short width, short height)
{
    if (WindowRef w = windowOf(id))
        stack().resize(w, width, height);
}

void SYS_GetWinWidthHeight(short id, short* width, short* height)
{
    WindowRef w = windowOf(id);
    // An unknown id gives 0 by 0, unlike SYS_getwininfo, which then leaves its outputs as they
    // were.
    short wd = w ? static_cast<short>(w->port().width()) : 0;
    short ht = w ? static_cast<short>(w->port().height()) : 0;
    if (width)
        *width = wd;
    if (height)
        *height = ht;
}

void SYS_getwininfo(short id, short* left, short* top, short* right, short* bottom, short)
{
    WindowRef w = windowOf(id);
    // The outputs stay untouched for an unknown id and also when no port is current, so callers
    // should set them beforehand.
    if (!DRAW_CurrentPort() || !w)
        return;
    host::Rect c = contentOf(w);
    if (left)
        *left = c.left;
    if (top)
        *top = c.top;
    if (right)
        *right = c.right;
    if (bottom)
        *bottom = c.bottom;
}

void SYS_GetWindowRect(short id, qozRect& r)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    host::Rect c = contentOf(w);
    r = {static_cast<short>(c.left), static_cast<short>(c.top), static_cast<short>(c.right), static_cast<short>(c.bottom)};
    SysWindowRecord* rec = SYS_GetWindowClass(w);
    // A drawing window gives its content without the bars: 300 by 200 at (10, 20) comes back as
    // 10, 20, 294, 204.
    if (rec && rec->kind == kDrawingWindowKind) {
        r.right -= kBarThickness;
        r.bottom -= kBarThickness;
        return;
    }
    short trackballId = globals ? globals->FindSysWinId(kTrackballInputSlot) : -1;
    // Content wider than it is high is taken to have its title bar at the left, except in the
    // trackball window.
    bool sideTitle = c.width() > c.height() && resolvedId(id) != trackballId;
    if (sideTitle) {
        // Content of 200 by 100 at (50, 60) grows to left 37, top 54, right 257, bottom 167.
        r.top -= gMacWinBorderTop;
        r.bottom += gMacWinBorderBottom;
        r.right += gMacWinBorderRight;
        r.left -= gMacTitleHeight;
    } else {
        // With the title on top, content of 100 by 200 at (50, 60) grows to left 44, top 47, right
        // 157, bottom 267.
        r.top -= gMacTitleHeight;
        r.bottom += gMacWinBorderBottom;
        r.right += gMacWinBorderRight;
        r.left -= gMacWinBorderTop;
    }
}

short SYS_IsIconic(short) { return 0; }
short SYS_IsMaximized(short) { return 0; }
short SYS_SetWindowTop(unsigned) { return 0; }
void SYS_SaveToBMPFile(short, short, char*) {}

// ---- Drawing support ----

void SYS_2DWinClip(short id, short left, short top, short right, short bottom)
{
    makeCurrent(id);
    host::Port* port = DRAW_CurrentPort();
    if (!port)
        return;
    // A left of -1 asks for the whole window, so a rectangle really starting at -1 cannot be set
    // here.
    if (left != -1) {
        port->setClip(host::Rect::normalised(left, top, right, bottom));
        return;
    }
    host::Rect b = port->bounds();
    // The scroll bars of the current window stay out of reach of drawing.
    if (globals && resolvedId(id) == globals->curWindowId && windowOf(id) && &windowOf(id)->port() == port)
        b = {b.left, b.top, b.right - 15, b.bottom - 15};
    // For the current window of 300 by 200 this leaves a clip of 285 by 185.
    port->setClip(b);
}

void SYS_InvalidRect(short id, short left, short top, short right, short bottom)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    // Made current as a drawing call would make it, unless it already is:
    // an erase of many objects' boxes in turn (a paste's) switches nothing.
    const short resolved = resolvedId(id);
    if (resolved != lastid || DRAW_CurrentPort() != &w->port())
        makeCurrent(resolved);
    // A right edge below the left one asks for the whole window, so only top and bottom may come
    // in swapped order.
    host::Rect r = right < left ? w->port().bounds() : host::Rect::normalised(left, top, right, bottom);
    stack().invalidate(w, r);
}

void SYS_NullUpdate(short id)
{
    if (id == -1)
        return;
    WindowRef w = windowOf(id);
    if (!w)
        return;
    makeCurrent(resolvedId(id));
    stack().beginUpdate(w);
}

void SYS_GlobalToLocal(short id, short* x, short* y)
{
    // The id is only checked for range, and 100 is refused. The conversion uses the window of the
    // current port, so the wanted window must be made current first.
    if (id < -1 || id > 99 || !x || !y)
        return;
    WindowRef w = platform::windowOfPort(DRAW_CurrentPort());
    if (!w)
        return;
    host::Point p = w->globalToLocal({*x, *y});
    *x = static_cast<short>(p.x);
    *y = static_cast<short>(p.y);
}

void SYS_LocalToGlobal(short id, short* x, short* y)
{
    if (id < -1 || id > 99 || !x || !y)
        return;
    // As in SYS_GlobalToLocal, the current port decides the window, not the id.
    WindowRef w = platform::windowOfPort(DRAW_CurrentPort());
    if (!w)
        return;
    host::Point p = w->localToGlobal({*x, *y});
    *x = static_cast<short>(p.x);
    *y = static_cast<short>(p.y);
}

// ---- Screens ----

short SYS_GetNumMontiors() { return static_cast<short>(platform::screen().displayCount()); }

void SYS_GetDeviceSettings(host::Rect* r)
{
    if (!r)
        return;
    *r = platform::screen().windows().desktop();
    // The area starts at the top of the screen whatever top the desktop reports.
    r->top = 0;
}

void SYS_GetScreenSize(short& left, short& top, short& right, short& bottom, short& count, unsigned char mode, short inset)
{
    host::Rect area;
    SYS_GetDeviceSettings(&area);
    // The inset is only a switch: any value but 0 lowers the top by the same 37 pixels.
    if (mode == 2 || inset != 0)
        area.top += 37;
    left = area.left;
    top = area.top;
    right = area.right;
    bottom = area.bottom;
    // Callers are given one screen here, even when SYS_GetNumMontiors counts more.
    count = 1;
}

short SYS_GetScreenDPI()
{
    if (globals && globals->printing)
        return 72;
    return platform::usableDpi(platform::screen().dotsPerInch());
}

short SYS_GetPixelDepth() { return static_cast<short>(platform::screen().pixelDepth()); }

// ---- Scroll bars ----

void ResizeScroll(WindowRef window, short hMode, short vMode)
{
    short slot = platform::windowSlot(window);
    if (slot < 0 || !stack().owns(window))
        return;
    host::Rect b = window->port().bounds();
    for (SysControl& bar : g_controls[slot]) {
        bool vertical = bar.title == "VSCROLL";
        if (!vertical && bar.title != "HSCROLL")
            continue;
        // A resize puts both bars back to 50, so a caller that wants another position sets it
        // afterwards.
        bar.value = 50;
        if (vertical) {
            // The bars are laid out one pixel over the window's edge. At 300 by 200 this one spans
            // 285 to 301 across and ends at 186, sharing a frame line with the grow box, which
            // starts at 185.
            bar.bounds = host::Rect::fromSize(b.right - 15, b.top, kBarThickness, b.height() - 14);
        } else if (b.right - 14 > 0) {
            // A window 14 pixels wide or less has no room for the horizontal bar, which then keeps
            // its former bounds.
            bar.bounds = host::Rect::fromSize(0, b.bottom - 15, b.right - 14, kBarThickness);
        }
        short mode = vertical ? vMode : hMode;
        // Mode 1 shows a bar and 0 hides it; other values leave it as it is. Showing also
        // activates the horizontal bar, while the vertical one keeps its active state.
        if (mode == 1) {
            bar.visible = true;
            if (!vertical)
                bar.active = true;
        } else if (mode == 0) {
            bar.visible = false;
        }
    }
    drawControlsOf(slot);
    // Drawn after the bars, since the grow box covers the line where they overlap.
    DrawClippedGrowIcon(window);
}

void SYS_UpdateScroll(short mode, short id, short hMode, short vMode)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    short slot = resolvedId(id);
    // Mode 1 lays the bars out, 2 resets their values and 4 does both in turn; mode 3 only shows
    // them.
    if (mode == 1 || mode == 4)
        ResizeScroll(w, hMode, vMode);
    if (mode == 2 || mode == 4) {
        for (SysControl& bar : g_controls[slot])
            bar.value = 50;
        drawControlsOf(slot);
        DrawClippedGrowIcon(w);
    }
    if (mode == 3) {
        for (SysControl& bar : g_controls[slot])
            bar.visible = true;
        drawControlsOf(slot);
    }
}

void SYS_SetScrollValues(short id, short which, short value)
{
    WindowRef w = windowOf(id);
    if (!w || (which != 1 && which != 2))
        return;
    short slot = resolvedId(id);
    const char* title = which == 1 ? "HSCROLL" : "VSCROLL";
    for (SysControl& bar : g_controls[slot])
        if (bar.title == title) {
            // A value outside the bar's range is moved to the nearer end: 130 on a bar from 0 to
            // 100 becomes 100. Setting a value also shows the bar.
            bar.value = std::clamp(value, bar.minimum, bar.maximum);
            bar.visible = true;
        }
    drawControlsOf(slot);
    DrawClippedGrowIcon(w);
}

void SYS_ShowHideControls(short id, short show)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    short slot = resolvedId(id);
    for (SysControl& bar : g_controls[slot])
        bar.visible = show != 0;
    drawControlsOf(slot);
    DrawClippedGrowIcon(w);
}

void SYS_DrawControls(short id, short)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    drawControlsOf(resolvedId(id));
    DrawClippedGrowIcon(w);
}

void SYS_ActivateControls(short id, short on)
{
    WindowRef w = windowOf(id);
    if (!w)
        return;
    short slot = resolvedId(id);
    // An inactive bar also stops taking clicks, because scrollBarPart finds no part in it.
    for (SysControl& bar : g_controls[slot])
        bar.active = on != 0;
    drawControlsOf(slot);
}

namespace {

struct ScrollTarget {
    short kind = 0;
    // Turns the fraction a hook reports into a bar value and back: 100 for drawing windows, the
    // number of entries for kinds 11 and 15.
    double scale = 100;
    short pageStep = 1;
};

// One pass of a held click: the new bar value for the part (or -1 when the
// pass does nothing).
double scrollOnce(const ScrollTarget& t, const SysControl& bar, short part, host::Point local)
{
    const PlatformHooks& hooks = PLATFORM_Hooks();
    short direction = (part == kUpArrowPart || part == kPageUpPart) ? -1 : 1;
    bool arrow = part == kUpArrowPart || part == kDownArrowPart;
    double fraction = 0;
    if (part == kThumbPart) {
        // The thumb follows the mouse along the track.
        const host::Rect& r = bar.bounds;
        bool vertical = r.height() > r.width();
        int track = std::max(1, (vertical ? r.height() : r.width()) - 3 * kBarThickness);
        // Taking off the arrow box and half a thumb keeps the thumb's middle under the mouse. On a
        // bar 248 high, y = 124 gives 124 - 16 - 8 = 100 of a track of 200, which is value 50 on a
        // range of 0 to 100.
        int along = (vertical ? local.y - r.top : local.x - r.left) - kBarThickness - kBarThickness / 2;
        // A mouse beyond either end holds the thumb at the minimum or maximum.
        double v = bar.minimum + std::clamp(along, 0, track) * double(bar.maximum - bar.minimum) / track;
        if (t.kind == kDrawingWindowKind) {
            if (!hooks.scrollView)
                return -1;
            short axis = bar.title.starts_with('H') ? 0 : bar.title.starts_with('V') ? 1 : 2;
            if (!hooks.scrollView(axis, v / 100.0, &fraction))
                return -1;
        } else if (t.kind == 11 && hooks.symbolSetStart) {
            // First argument 0 sets a position given as a fraction of the list; the calls further
            // down pass 1 to move by a number of steps.
            fraction = hooks.symbolSetStart(0, v / t.scale);
        } else if (t.kind == 15 && hooks.linePatternSetStart) {
            fraction = hooks.linePatternSetStart(0, v / t.scale);
        } else {
            return 0;
        }
        return fraction * t.scale;
    }
    if (part < kUpArrowPart || part > kPageDownPart)
        return 0;
    if (t.kind == kDrawingWindowKind) {
        if (!hooks.scrollView)
            return -1;
        short axis = bar.title.starts_with('H') ? 0 : bar.title.starts_with('V') ? 1 : 2;
        // Up and left are positive, down and right negative. An arrow sends 202, the same size as
        // a wheel step, and a page 200.
        double amount = arrow ? (direction < 0 ? 202 : -202) : (direction < 0 ? 200 : -200);
        if (!hooks.scrollView(axis, amount, &fraction))
            return -1;
        return fraction * 100;
    }
    // An arrow moves by one step and a page by 11, so the page-up part asks for -11. The fraction
    // returned is scaled to a bar value.
    if (t.kind == 11 && hooks.symbolSetStart)
        return hooks.symbolSetStart(1, arrow ? direction : direction * 11) * t.scale;
    if (t.kind == 15 && hooks.linePatternSetStart)
        return hooks.linePatternSetStart(1, arrow ? direction : direction * 7) * t.scale;
    return 0;
}

} // namespace

short SYS_CheckControls(const EventRecord& event, WindowRef window, short kind)
{
    if (!stack().owns(window))
        return 0;
    short slot = platform::windowSlot(window);
    // A window with a program record is handled as a drawing window, whatever kind the caller
    // passed.
    if (SYS_GetWindowClass(window))
        kind = kDrawingWindowKind;
    if (slot < 0)
        return 0;
    host::Point local = window->globalToLocal(event.where);
    SysControl* hit = nullptr;
    short part = kNoPart;
    // The first bar with a part under the point takes the click; part keeps that answer for the
    // loop below.
    for (SysControl& bar : g_controls[slot])
        if ((part = platform::scrollBarPart(bar, local)) != kNoPart) {
            hit = &bar;
            break;
        }
    if (!hit)
        return 0;
    ScrollTarget target{kind, 100, 1};
    if (kind == 11) {
        target.scale = PLATFORM_Hooks().symbolCount ? double(PLATFORM_Hooks().symbolCount()) : 0;
        target.pageStep = 11;
    } else if (kind == 15) {
        target.scale = PLATFORM_Hooks().linePatternCount ? double(PLATFORM_Hooks().linePatternCount()) : 0;
        target.pageStep = 7;
    }
    host::EventQueue& events = platform::screen().events();
    // Repeats once per tick while the button stays down, and at least once
    // for the click itself.
    do {
        // Compared below so that the bars are redrawn only when the value changes. The bar and
        // window stay in use across hooks and event pumping, so neither may be destroyed during
        // the click.
        short remembered = hit->value;
        double value = scrollOnce(target, *hit, part, local);
        // The click is the bar's: the pump reports no button for it.
        platform::setButtonState(0);
        // In a drawing window the value is not stored here; the pass has acted through the
        // scrollView hook alone. A negative value means that nothing is to be stored.
        if (kind != kDrawingWindowKind && value >= 0 && static_cast<short>(value) != remembered) {
            hit->value = static_cast<short>(value);
            drawControlsOf(slot);
        }
        host::clock().delay(1);
        // Pumped before the position and button are read, so the next pass works with current
        // input.
        events.pump();
        local = window->globalToLocal(events.mousePosition());
        short now = platform::scrollBarPart(*hit, local);
        // Off the bar the last part goes on repeating; moving onto another part of the same bar
        // switches to that part.
        if (now != kNoPart)
            part = now;
    } while (events.mouseStillDown());
    return 1;
}

void DrawClippedGrowIcon(WindowRef w)
{
    if (!w)
        return;
    host::Port& port = w->port();
    host::Rect b = port.bounds();
    // In a window of 300 by 200 the box is 285, 185, 300, 200.
    host::Rect box{b.right - kBarThickness + 1, b.bottom - kBarThickness + 1, b.right, b.bottom};
    host::Rect saved = port.clip();
    // Replaces the drawing clip, which may leave out this corner, and keeps the strokes inside the
    // box; the saved clip returns at the end.
    port.setClip(box);
    const BlackOnWhite colours(port);
    host::PenState pen = port.penState();
    port.penNormal();
    port.eraseRect(box);
    port.frameRect(box);
    // Three diagonal strokes, each longer than the last. With the box ending at (300, 200) they
    // run from (296, 198) to (298, 196), (292, 198) to (298, 192) and (288, 198) to (298, 188).
    for (int i = 4; i <= 12; i += 4) {
        port.moveTo(box.right - i, box.bottom - 2);
        port.lineTo(box.right - 2, box.bottom - i);
    }
    port.setPenState(pen);
    port.setClip(saved);
}
