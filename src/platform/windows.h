// The program's windows by id: the table that maps window ids 0-99 to the
// screen's windows, and every operation on a window by id (creation in the
// style of its kind, the current window and port, titles, moving, sizing,
// clipping, update areas, coordinates, screen facts) and the two scroll bars
// of drawing windows with the tracking of clicks in them. Id 100 means the
// current window where an id is accepted; invalid ids and empty slots make a
// call do nothing.
#pragma once

#include <memory>
#include <string>

#include "host/windows.h"
#include "platform/platform_types.h"

constexpr short kWindowRecordTag = 12345;
constexpr short kMaxWindowIds = 100;
constexpr short kCurrentWindowId = 100;

// Window kinds the platform treats apart.
enum WindowKind : short {
    kDrawingWindowKind = 1,
    kTearOffKind = 2,
    kFloatingKind = 3,
    kShadowBoxKind = 4,
    kDocumentLikeKind = 5,
    kFloatingZoomKind = 6,
    kTrackballKind = 9,
    kFramedKind = 10,
    kPlainBoxKind = 11,
    kPromptKind = 12,
    kStatusKind = 13,
};

// The part of a program window record that the platform reads and calls: the
// window layer's record (qozWindowClass) derives from it and overrides what
// its kind does. The tag tells program records from anything else.
class SysWindowRecord {
public:
    virtual ~SysWindowRecord() = default;

    short tag = kWindowRecordTag;
    // Screen rectangle of the content.
    short left = 0;
    short right = 0;
    short top = 0;
    short bottom = 0;
    short id = -1;
    short kind = 0;

    virtual void Help(short /*h*/, short /*v*/) {}
    virtual void DoubleClick(short /*isDouble*/, short /*h*/, short /*v*/) {}
    virtual void UpdateGlobalPtrs(short /*mode*/) {}
    virtual void Drag() {}
    virtual void CloseWindow() {}
    virtual void Zoom() {}
    virtual void Grow() {}
    virtual void Update() {}
};

// A scroll bar of a drawing window (local coordinates of its window).
struct SysControl {
    std::string title;
    short value = 50;
    short minimum = 0;
    short maximum = 100;
    host::Rect bounds;
    bool visible = true;
    bool active = true;
};

// Control parts of a scroll bar.
enum ControlPart : short { kNoPart = 0, kUpArrowPart = 20, kDownArrowPart = 21, kPageUpPart = 22, kPageDownPart = 23, kThumbPart = 129 };

// Border allowances of window frames (pixels).
extern const short gMacTitleHeight;
extern const short gMacWinBorderTop;
extern const short gMacWinBorderBottom;
extern const short gMacWinBorderRight;

extern WindowRef windowptr[kMaxWindowIds];

// Table and identity.
void SYS_InitWindows();
short SYS_CreateWindow(SysWindowRecord* rec);
void SYS_destroywindow(short id);
short SYS_FindFreeWindow();
short SYS_GetOSWinId(short id, long& window);
SysWindowRecord* SYS_GetWindowClass(WindowRef window);
host::Port* SYS_GetWindowPtr(short* id);
WindowRef GetWindowPtr(const host::Port* port);
host::Port* GetWinPort(WindowRef window);
host::Rect MacGetWinBounds(WindowRef window);
SysControl* GetWinControl(WindowRef window);
SysControl* GetControlIndex(WindowRef window, short n);
void GetControlTitleExt(const SysControl* control, char* out, int size);
void SetDialogItemTextExt(SysControl* control, const char* text);

// Current window and appearance.
short SYS_SetCurrentWindow(short id, short mode);
short SYS_GetCurrentWindow();
WindowRef SYS_GetCurrentWindowRef();
void SYS_SetWinName(short id, const char* title);
void SYS_SetWinNameDEPRECATED(short id, const char* title);
void SYS_SetWindowHilite(short id, unsigned char on);
void SYS_movewindow(short id, short left, short top, short keepOnScreen);
void SYS_setwinsize(short id, short width, short height);
void SYS_GetWinWidthHeight(short id, short* width, short* height);
void SYS_getwininfo(short id, short* left, short* top, short* right, short* bottom, short unused);
void SYS_GetWindowRect(short id, qozRect& r);
short SYS_IsIconic(short id);
short SYS_IsMaximized(short id);
short SYS_SetWindowTop(unsigned window);
void SYS_SaveToBMPFile(short, short, char*);

// Drawing support.
void SYS_2DWinClip(short id, short left, short top, short right, short bottom);
void SYS_InvalidRect(short id, short left, short top, short right, short bottom);
void SYS_NullUpdate(short id);
void SYS_GlobalToLocal(short id, short* x, short* y);
void SYS_LocalToGlobal(short id, short* x, short* y);

// Screens.
short SYS_GetNumMontiors();
void SYS_GetDeviceSettings(host::Rect* r);
void SYS_GetScreenSize(short& left, short& top, short& right, short& bottom, short& count, unsigned char mode, short inset);
short SYS_GetScreenDPI();
short SYS_GetPixelDepth();

// Scroll bars of drawing windows.
void SYS_UpdateScroll(short mode, short id, short hMode, short vMode);
void ResizeScroll(WindowRef window, short hMode, short vMode);
void SYS_SetScrollValues(short id, short which, short value);
void SYS_ShowHideControls(short id, short show);
void SYS_DrawControls(short id, short unused);
// Draws a window's grow box in its 16 x 16 corner at the bottom right, the
// drawing clipped to that corner (the clip is restored).
void DrawClippedGrowIcon(WindowRef window);
void SYS_ActivateControls(short id, short on);
short SYS_CheckControls(const EventRecord& event, WindowRef window, short kind);

namespace platform {

// Makes a program window current through the window layer's hook (the
// platform's own SYS_SetCurrentWindow without one).
void makeWindowCurrent(short id);

// The resolution a display reports, as the program uses it: values below 36
// or above 144 dots per inch become 72.
short usableDpi(double reported);
// The scroll bar part under a local point.
ControlPart scrollBarPart(const SysControl& bar, host::Point local);
// The slot of a window of the table, or -1.
short windowSlot(const host::Window* window);

} // namespace platform
