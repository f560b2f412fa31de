// The input pump, the key latches, the input cursor, abort polling, the
// context-menu trigger and the placeholder tool.
#include "input/event_input.h"

#include <cmath>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "entities/curves/point.h"
#include "input/area_input.h"
#include "input/drop_input.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/idle_wait.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/dialog.h"

short evt_CurrentSarnixCursor = kToolCursor;
short disableSmartPopup = 0;
short gIgnoreRightButton = 0;
short gDidRepaint = 0;

InputHooks& INPUT_Hooks()
{
    static InputHooks hooks;
    return hooks;
}

void INPUT_EditEntity(short mode)
{
    // The note a user gets where the object editing dialog would open,
    // until the program has that dialog.
    constexpr unsigned kNoEditDialog = 6241;
    if (INPUT_Hooks().editEntity != nullptr) {
        INPUT_Hooks().editEntity(mode);
        return;
    }
    if (mode == 1)
        DLGC_PromptMessage(4, 0, ISTR_Text(kNoEditDialog).c_str());
}

namespace {

constexpr unsigned kNotAvailablePrompt = 1583;
// Cursors: the arrow, the pan hand while the space bar is held.
constexpr short kArrowCursor = 1;
constexpr short kPanCursor = 9;
// The selection tool of the 2D palette, which nudges selected objects with
// the arrow keys itself.
constexpr short kSelectionPalette = 100;
constexpr short kSelectionItem = 0;
// Arrow keys: the view scrolls by this much, or with Shift turns the
// dynamic view by this many degrees.
constexpr double kScrollAmount = 202.0;
constexpr double kArrowTurnDegrees = 5.0;
// Latch slot 6 records that the pump acts on.
constexpr int kTearAwayRecord = 255;
constexpr int kPromptFocusRecord = 9;
// The View menu's work-plane item.
constexpr short kViewMenu = 133, kWorkPlaneItem = 18;
// Pan tool modes: while the space bar is held, from this click.
constexpr short kPanWithSpaceBar = 10, kPanFromClick = 5;
constexpr short kDynamicZoom = 10, kArcballFromClick = 2;

InputHooks& hooks() { return INPUT_Hooks(); }
WindowHooks& windowHooks() { return WINDOW_Hooks(); }

bool held(int slot) { return globals != nullptr && globals->keyState[slot] != 0; }
bool controlHeld() { return held(GlobalClass::controlKeyState); }
bool optionHeld() { return held(GlobalClass::optionKeyState); }
bool shiftHeld() { return held(GlobalClass::shiftKeyState); }
bool commandHeld() { return held(GlobalClass::cmdKeyState); }

// KB_UniqueKey(key, 0, 0): false when the key is a keyboard shortcut.
bool isShortcut(char key) { return hooks().kbUniqueKey != nullptr && !hooks().kbUniqueKey(key, 0, 0); }

bool isOwnWindow(short window) { return window != -1; }

short windowKind(short window)
{
    qozWindowClass* rec = nullptr;
    return WINDOW_IdToClass(window, &rec) != 0 && rec != nullptr ? rec->kind : -1;
}

void repaintWhenNeeded(bool changed)
{
    if (changed && RND_NeedsRepaint() && curview != nullptr && RenderOptions != nullptr)
        curview->Repaint(RenderOptions->staticMode, 1, 1, nullptr);
}

// Turns the dynamic view about the centre of all objects (arrow keys with Shift).
void rotateDynamicView(unsigned char arrow, short window)
{
    ViewClass* view = VIEW_Upcalls().dynamicView != nullptr ? VIEW_Upcalls().dynamicView() : nullptr;
    if (view == nullptr)
        return;
    Pt3D centre, lo, hi;
    ENTLIST_GetCenterExtents(2, &centre, &lo, &hi);
    switch (arrow) {
    case kArrowRight: view->Rotate(2, centre, -kArrowTurnDegrees); break;
    case kArrowLeft: view->Rotate(2, centre, kArrowTurnDegrees); break;
    case kArrowUp: view->Rotate(1, centre, kArrowTurnDegrees); break;
    default: view->Rotate(1, centre, -kArrowTurnDegrees); break;
    }
    VIEW_SetCurviewPtr(view);
    WINDOW_Update(window, 2);
    WINDOW_DrawName(window);
}

void scrollView(unsigned char arrow)
{
    if (curview == nullptr)
        return;
    switch (arrow) {
    case kArrowRight: curview->Scroll(0, -kScrollAmount); break;
    case kArrowLeft: curview->Scroll(0, kScrollAmount); break;
    case kArrowUp: curview->Scroll(1, kScrollAmount); break;
    default: curview->Scroll(1, -kScrollAmount); break;
    }
}

bool selectionToolNudges()
{
    return globals != nullptr && globals->curMenuId == kSelectionPalette && globals->curMenuItem == kSelectionItem &&
           input_internal::selectedCount() > 0 && PREFS_NudgeDistance() != 0.0;
}

// Step 5: the keys every tool shares. Returns the key left for the caller.
char handleKey(char key, short window)
{
    if (isShortcut(key)) {
        // Swallow the auto-repeats of the shortcut key; a different key
        // typed right after it stays waiting for the next fetch.
        while (SYS_KeyHitOf(key)) {
        }
    } else if (windowHooks().qbarTypeKey != nullptr && windowHooks().qbarTypeKey(key)) {
        return kNoInputKey;
    }
    if (windowHooks().promptEditString != nullptr && windowHooks().promptEditString(key))
        return kNoInputKey;
    if (PREFS_ShortCutKeys() && hooks().kbSearchChr != nullptr && hooks().kbSearchChr(key))
        return kNoInputKey;
    if (key == 27 || key == kMappedEscapeKey) {
        NewOption = 1;
        if (globals != nullptr)
            globals->keyState[GlobalClass::abortRequested] = GlobalClass::kAbortEndsTool;
    } else if (key == kBackspaceKey && input_internal::selectedCount() > 0) {
        if (hooks().cutSelection != nullptr)
            hooks().cutSelection();
        NewOption = 1;
    }
    const unsigned char arrow = static_cast<unsigned char>(key);
    if (arrow >= kArrowLeft && arrow <= kArrowDown && !selectionToolNudges()) {
        if (shiftHeld())
            rotateDynamicView(arrow, window);
        else
            scrollView(arrow);
    }
    return key;
}

// Step 6: records in latch slot 6 that ask for the palettes or the prompt field.
void handleKeyRecords()
{
    if (globals == nullptr)
        return;
    int32_t& record = globals->keyState[GlobalClass::lastKeyChar];
    if (record == kTearAwayRecord) {
        if (hooks().popupDisplayTearAway != nullptr)
            hooks().popupDisplayTearAway();
        record = 0;
    } else if (record == kPromptFocusRecord) {
        if (windowHooks().promptSetCurrentEdit != nullptr)
            windowHooks().promptSetCurrentEdit();
        record = 0;
    }
}

void drainButton() { SYS_ButtonHit(); }

// Step 8: the modifier gestures. True when one ran (the event is handled).
bool handleGestures(short x, short y, char key, short button, short window)
{
    if (key == ' ' && !isShortcut(key)) {
        bool panned = false;
        short px = x, py = y, pbutton = 0, pwindow = window;
        char pkey = kNoInputKey;
        while (NewOption == 0) {
            SYS_SetCursor(kPanCursor);
            SYS_GetEvent(&px, &py, &pkey, &pbutton, &pwindow, 0);
            if (!SYS_KeyStillDown(' '))
                break;
            if (pbutton == kPrimaryButton && hooks().viewTranslate != nullptr) {
                hooks().viewTranslate(kPanWithSpaceBar, px, py, pwindow, pkey);
                panned = true;
            }
        }
        EVT_SetInputCursor();
        repaintWhenNeeded(panned);
        return true;
    }
    if (button == kNoButton)
        return false;
    if (controlHeld() && optionHeld()) {
        if (hooks().viewZoom != nullptr)
            hooks().viewZoom(kDynamicZoom);
        drainButton();
        repaintWhenNeeded(true);
        return true;
    }
    if (button == kMiddleButton || (button == kPrimaryButton && controlHeld() && shiftHeld())) {
        if (hooks().viewTranslate != nullptr)
            hooks().viewTranslate(kPanFromClick, x, y, window, key);
        drainButton();
        repaintWhenNeeded(true);
        return true;
    }
    if (controlHeld() && commandHeld()) {
        if (windowHooks().qbarEnableDeSelect != nullptr)
            windowHooks().qbarEnableDeSelect(false);
        if (hooks().arcball != nullptr)
            hooks().arcball(kArcballFromClick);
        drainButton();
        if (windowHooks().qbarEnableDeSelect != nullptr)
            windowHooks().qbarEnableDeSelect(true);
        repaintWhenNeeded(true);
        return true;
    }
    return false;
}

// The code CPUIO_Modify takes to turn the work plane one step further: the
// plane's normal compared with fixed directions.
short workPlaneTurnCode(const Pt3D& z)
{
    auto is = [&z](double a, double b, double c) {
        return std::fabs(z.x - a) < 1e-6 && std::fabs(z.y - b) < 1e-6 && std::fabs(z.z - c) < 1e-6;
    };
    if (is(0, 0, 1))
        return 3;
    if (!PREFS_AircraftViews()) {
        if (is(1, 0, 0))
            return 2;
        if (is(0, 1, 0) || is(0, -1, 0))
            return 5;
    } else {
        if (is(0, -1, 0))
            return 2;
        if (is(1, 0, 0) || is(-1, 0, 0))
            return 5;
    }
    return 4;
}

// Step 11b: the work-plane hot key moves or turns the work plane at the snap.
void workPlaneHotKey()
{
    if (SmartCursor == nullptr || cp == nullptr)
        return;
    if (SmartCursor->GetCurSnapType() == SK_OnFace) {
        Pt3D axes[3];
        SmartCursor->GetFaceAxis(axes);
        if (hooks().workPlaneSetAxis != nullptr)
            hooks().workPlaneSetAxis(axes);
    } else {
        Pt3D snap = SmartCursor->GetCurSnap();
        const Pt3D origin = cp->Record().origin;
        const double dist = std::sqrt((snap.x - origin.x) * (snap.x - origin.x) +
                                      (snap.y - origin.y) * (snap.y - origin.y) +
                                      (snap.z - origin.z) * (snap.z - origin.z));
        const double near = curview != nullptr ? std::fabs(curview->data.viewMax.x - curview->data.viewMin.x) * 0.01 : 0.0;
        if (dist < near) {
            if (hooks().workPlaneModify != nullptr)
                hooks().workPlaneModify(workPlaneTurnCode(cp->CurNormal()));
        } else {
            const CPClass::CPStruct& r = cp->Record();
            cp->cp_defconpln(r.curXAxis, r.curYAxis, r.curNormal, snap);
            if (hooks().workPlaneModify != nullptr)
                hooks().workPlaneModify(4);
        }
    }
    if (cp->DisplayCP() == 0) {
        cp->DisplayCP(1);
        if (DLGC_Hooks().checkMenuItem != nullptr)
            DLGC_Hooks().checkMenuItem(kViewMenu, kWorkPlaneItem, true);
    }
}

// Step 10c: a primary click in another of the program's windows is offered
// to the prompt line, the status bar and numeric bar, and the palettes.
void offerClickToWindows(short* x, short* y, char* key, short* button, short* window)
{
    // The first that takes the click ends the offer.
    if (!(windowHooks().promptSelect != nullptr && windowHooks().promptSelect(*window, *x, *y)) &&
        WINDOW_SelectPopups(*window, *x, *y) == 0 && hooks().popupSelect != nullptr)
        hooks().popupSelect(*window, *x, *y);
    while (*button == kPrimaryButton && !input_internal::inCurrentDrawingWindow(*window) && NewOption == 0)
        SYS_GetEvent(x, y, key, button, window, 2);
}

} // namespace

namespace input_internal {

long selectedCount() { return gSelect != nullptr ? gSelect->Count() : 0; }

void waitButtonUp()
{
    while (NewOption == 0 && SYS_MouseStillDown())
        SYS_Delay(1);
}

bool inCurrentDrawingWindow(short window)
{
    return globals != nullptr && window != -1 && window == globals->curWindowId;
}

} // namespace input_internal

void EVT_GetMouse(short* x, short* y, char* key, short* button, short mode, short* window)
{
    short dummyWindow = -1;
    if (window == nullptr)
        window = &dummyWindow;
    *button = kNoButton;
    *key = kNoInputKey;
    bool returnNow = mode != 1;
    for (;;) {
        // 1. One event: here the program rests until the user acts.
        *button = kNoButton;
        {
            const platform::RestingWait resting;
            SYS_GetEvent(x, y, key, button, window, mode);
        }
        // 2. A pending drag-and-drop placement.
        if (HandleDragDrop()) {
            NewOption = 1;
            return;
        }
        // 3, 4. Collapse rule, pointer cursor, the numeric bar's fields.
        if (isOwnWindow(*window)) {
            if (*button != kPrimaryButton && *button != kSecondaryButton)
                WINDOW_CheckCollapse(*window);
            EVT_SetCursor(0, 0, *window);
            if (*button != kNoButton && windowHooks().qbarUpdateStatusLine != nullptr)
                windowHooks().qbarUpdateStatusLine();
        } else if (*button == kPrimaryButton) {
            *button = kNoButton;
            returnNow = false;
        }
        // 5. Keys.
        if (NewOption == 0 && *key != kNoInputKey)
            *key = handleKey(*key, *window);
        // 6. Records of latch slot 6.
        handleKeyRecords();
        const bool dropPending = EVT_GetDragDropMode() != 0;
        if (isOwnWindow(*window) && NewOption == 0) {
            // 7. The window under the pointer becomes current; exit buttons
            // and the point tool's hot points take their clicks.
            WINDOW_SetCurrentWindow(*window, 0);
            if (*button == kPrimaryButton && !dropPending &&
                ((hooks().symbolExitButton != nullptr && hooks().symbolExitButton(*x, *y)) || POINT_CheckNext(*x, *y)))
                *button = kNoButton;
            // 8. Modifier gestures, never inside a nested pump.
            if (disableSmartPopup == 0) {
                const uint8_t strokes = globals != nullptr ? globals->strokesEnabled : 0;
                if (globals != nullptr)
                    globals->strokesEnabled = 0;
                disableSmartPopup = 1;
                if (handleGestures(*x, *y, *key, *button, *window)) {
                    *button = kNoButton;
                    *key = kNoInputKey;
                }
                if (globals != nullptr)
                    globals->strokesEnabled = strokes;
                disableSmartPopup = 0;
            }
            const bool inDrawing = input_internal::inCurrentDrawingWindow(*window);
            // 9. The context menu.
            if ((*button == kPrimaryButton || *button == kSecondaryButton) && inDrawing && gIgnoreRightButton == 0 &&
                !(hooks().customToolRuns != nullptr && hooks().customToolRuns()))
                CheckSmartPopup(x, y, button);
            // 10. The trackball, the last click, other windows.
            if (NewOption == 0 && !dropPending && *button == kPrimaryButton) {
                if (windowKind(*window) == kTrackballKind) {
                    if (hooks().trackballMouseDown != nullptr)
                        hooks().trackballMouseDown(*x, *y);
                    *button = kNoButton;
                } else if (inDrawing) {
                    globals->pasteX = *x;
                    globals->pasteY = *y;
                } else {
                    offerClickToWindows(x, y, key, button, window);
                    returnNow = true;
                }
            }
            // 11. Constraint hints, the sketch exit, the snap step.
            if (NewOption == 0) {
                if (hooks().constraintTips != nullptr)
                    hooks().constraintTips(*x, *y);
                if (*button != kNoButton && hooks().exitSketchTest != nullptr && hooks().exitSketchTest(*x, *y))
                    returnNow = true;
                if (input_internal::inCurrentDrawingWindow(*window) && SmartCursor != nullptr) {
                    SmartCursor->CheckCursorSnaps(x, y, *button, *key);
                    if (*key == 'c' && SmartCursor->GetCurSnapType() != SK_None)
                        workPlaneHotKey();
                    if (windowHooks().promptUpdateLocation != nullptr)
                        windowHooks().promptUpdateLocation(SmartCursor->SnapsEnabled(0) ? 10 : 1, *x, *y);
                }
            }
        }
        // 12. When to return.
        if (*button != kNoButton || mode != 1)
            returnNow = true;
        if (NewOption != 0 && windowHooks().qbarHilite != nullptr)
            windowHooks().qbarHilite();
        if (returnNow || NewOption != 0 || *key == kReturnKey)
            return;
        *key = kNoInputKey;
    }
}

bool EVT_CheckKey(short n)
{
    if (globals == nullptr)
        return false;
    int32_t* slots = globals->keyState;
    if (n == -1) {
        for (int i = 0; i <= GlobalClass::returnHit; ++i)
            if (i < GlobalClass::optionKeyState || i > GlobalClass::cmdKeyState)
                slots[i] = 0;
        return false;
    }
    if (n < 0 || n > GlobalClass::returnHit)
        return false;
    const bool set = slots[n] != 0;
    if (n < GlobalClass::optionKeyState || n > GlobalClass::cmdKeyState)
        slots[n] = 0;
    return set;
}

bool EVT_SetSarnixCursor(short n)
{
    const bool valid = n == 20 || (n >= 22 && n <= 129);
    evt_CurrentSarnixCursor = valid ? n : kToolCursor;
    EVT_SetInputCursor();
    return valid;
}

void EVT_SetInputCursor()
{
    const short shown = PREFS_ToolCursors() ? evt_CurrentSarnixCursor : kArrowCursor;
    SYS_SetCursor(shown);
    if (globals != nullptr)
        globals->cursorId = shown;
}

void EVT_SetCursor(unsigned char kind, unsigned char cursor, short window)
{
    if (kind == 1) {
        SYS_SetCursor(cursor);
        if (window != -1 && globals != nullptr)
            globals->cursorId = cursor;
    } else if (kind == 2) {
        EVT_SetInputCursor();
    } else {
        SYS_SetCursor(input_internal::inCurrentDrawingWindow(window) ? globals->cursorId : 0);
    }
}

short EVT_ButtonHit() { return SYS_ButtonHit(); }

bool EVT_CheckAbort(short mode)
{
    switch (mode) {
    case 2:
    case 3:
    case 10:
        return SYS_AbortKeyHit() != 0;
    case 1:
        if (EVT_ButtonHit() == 0)
            return false;
        input_internal::waitButtonUp();
        return true;
    default:
        return false;
    }
}

void CheckSmartPopup(short* x, short* y, short* button)
{
    if (disableSmartPopup != 0)
        return;
    if (*button == kSecondaryButton || (*button == kPrimaryButton && controlHeld())) {
        if (hooks().smartPopRightButton != nullptr)
            hooks().smartPopRightButton(*x, *y);
        *button = kNoButton;
    }
}

void EVT_NotImplementedYet()
{
    if (DLGC_Hooks().promptMessage != nullptr) {
        const char* text = SS != nullptr ? SS->Str(kNotAvailablePrompt) : nullptr;
        DLGC_PromptMessage(1, 0, text != nullptr ? text : "");
        if (SS != nullptr)
            SS->Release(kNotAvailablePrompt);
    }
    short x = 0, y = 0, button = 0, window = -1;
    char key = kNoInputKey;
    while (NewOption == 0)
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
}

namespace {

// ViewHooks::getModelPts: n points clicked in the current drawing window.
// The candidate slot after the last point is the input's own.
bool getModelPtsForViews(short count, Pt3D* points)
{
    if (count <= 0 || points == nullptr)
        return false;
    Pt3D buffer[64];
    if (count >= static_cast<short>(sizeof buffer / sizeof buffer[0]))
        return false;
    long n = count;
    short button = 0;
    EVT_GetModelPts(&n, buffer, count + 1, 1, &button, 0, nullptr);
    for (long i = 0; i < n && i < count; ++i)
        points[i] = buffer[i];
    return NewOption == 0 && n >= count;
}

bool getAreaForViews(short* x1, short* y1, short* x2, short* y2)
{
    short isPoint = 0;
    return EVT_GetArea(x1, y1, x2, y2, 0, &isPoint);
}

short strokeHook(short key) { return EVT_ExecuteStrokeCmd(key); }

} // namespace

void EVT_InstallHooks()
{
    VIEW_Hooks().getModelPts = getModelPtsForViews;
    VIEW_Upcalls().getArea = getAreaForViews;
    ENT_Hooks().notImplemented = EVT_NotImplementedYet;
    if (globals != nullptr)
        globals->SetExecuteWhenCmdHit(strokeHook);
}
