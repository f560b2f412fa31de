// The digitise action: its point buffer and the gesture loop.
#include "input/point_input.h"
#include "base/prefs.h"

#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "display/drawing_windows.h"
#include "display/markers.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "ui/dialog.h"

// Collects model points from mouse gestures into a growable heap buffer and reports progress to a
// callback. GetModelPoints sets up the snap cursor and hooks, then repeats GetUpDownPoint, which
// waits for a press in GetDownPoint, counts the point and follows the held button in GetDragPoint.
// Both waits take their events from GetDig, which returns the button state and the snapped point.
// Two globals stop every loop: dblClick ends input, NewOption gives way to another command. Each
// wait can change them, so they are tested again after it.
short dblClick = 0;

namespace {

// Where the buffer's messages say they come from.
constexpr const char* kSource = "ui/events";
constexpr int kRefPtsLine = 1553, kAccessPtsLine = 1571, kGetPtsLine = 1590, kSetPtsLine = 1606;
// Points of a fresh buffer, and how many it holds beyond its capacity.
constexpr short kStartPoints = 23;
constexpr short kSparePoints = 3;
// AccessPts of this index gives the buffer's start.
constexpr long kBufferStart = -99;

// Shared by all failed RefPts calls and zeroed on each one, so a value written through an earlier
// bad reference doesn't reach the next caller.
Pt3D gDummyPoint;

// Without a current view this leaves both outputs untouched, so callers must give them a
// meaningful value beforehand.
bool viewToWin(const Pt3D& p, short* wx, short* wy)
{
    if (curview == nullptr)
        return false;
    curview->ModToWin(p, wx, wy);
    return true;
}

} // namespace

// GetDig clears gDidRepaint before it waits and tests it afterwards, so this hook is how a repaint
// during the wait becomes a kDragRepaint callback.
short RepaintCompleted(short)
{
    gDidRepaint = 1;
    return 1;
}

short EVT_EndInput(long)
{
    dblClick = 1;
    return 1;
}

EVT_DAClass::EVT_DAClass() : EVT_DAClass(1, 1) {}

EVT_DAClass::EVT_DAClass(short minimum, short maximum) : minPts(minimum), maxPts(maximum)
{
    InitPts(kStartPoints);
}

EVT_DAClass::~EVT_DAClass() { std::free(ptBuffer); }

// Drops any earlier buffer and its points, so pointers obtained from RefPts or AccessPts are dead
// after this call.
bool EVT_DAClass::InitPts(short n)
{
    std::free(ptBuffer);
    ptBuffer = nullptr;
    numPts = 0;
    previewEnt = nullptr;
    if (n <= 0)
        return false;
    ptBuffer = static_cast<Pt3D*>(std::calloc(static_cast<size_t>(n), sizeof(Pt3D)));
    if (ptBuffer == nullptr) {
        allocPts = 0;
        return false;
    }
    // The spare slots are kept out of the capacity: the constructor's 23 points give allocPts 20.
    allocPts = static_cast<short>(n > kSparePoints ? n - kSparePoints : n);
    return true;
}

// Growth may move the buffer, so references from RefPts, pointers from AccessPts and the pointer
// handed to the snap cursor must be fetched again afterwards.
bool EVT_DAClass::ReallocatePoints(long i)
{
    if (allocPts <= 0 || ptBuffer == nullptr)
        return false;
    // Doubling runs in a long, and the cap at maxPts brings the result back into the range of a
    // short. From 20, a request for 46 gives 40, then 80; with maxPts 60 it ends at 60, and 63
    // points are allocated.
    long capacity = allocPts;
    while (capacity < i)
        capacity *= 2;
    if (capacity > maxPts)
        capacity = maxPts;
    // The capacity never shrinks: with maxPts 1 the cap would give 1, but the initial 20 stays.
    if (capacity < allocPts)
        capacity = allocPts;
    const size_t oldCount = static_cast<size_t>(allocPts + kSparePoints);
    const size_t newCount = static_cast<size_t>(capacity + kSparePoints);
    auto* grown = static_cast<Pt3D*>(std::realloc(ptBuffer, newCount * sizeof(Pt3D)));
    // A failed realloc leaves the old block alive and still owned by ptBuffer, so the destructor
    // frees it. Capacity 0 makes CheckRange and IncrementPtCount refuse from here on.
    if (grown == nullptr) {
        allocPts = 0;
        return false;
    }
    // realloc leaves the added tail uninitialised; filling it keeps the promise of zeroed points
    // that InitPts makes with calloc.
    for (size_t k = oldCount; k < newCount; ++k)
        grown[k] = Pt3D{};
    ptBuffer = grown;
    allocPts = static_cast<short>(capacity);
    return true;
}

bool EVT_DAClass::CheckRange(long i)
{
    if (i < 0 || i >= maxPts || allocPts <= 0 || ptBuffer == nullptr)
        return false;
    // An index is turned into a count, hence i + 1: index 20 with capacity 20 needs room for 21
    // points.
    return i < allocPts || ReallocatePoints(i + 1);
}

Pt3D& EVT_DAClass::RefPts(long i)
{
    if (!CheckRange(i)) {
        MSGLOG_AddErrorMsg("RefPts: Index Out of Range", kSource, kRefPtsLine);
        gDummyPoint = Pt3D{};
        return gDummyPoint;
    }
    return ptBuffer[i];
}

Pt3D* EVT_DAClass::AccessPts(long i)
{
    if (i == kBufferStart)
        return ptBuffer;
    if (!CheckRange(i)) {
        MSGLOG_AddErrorMsg("AccessPts: Index Out of Range", kSource, kAccessPtsLine);
        return nullptr;
    }
    return ptBuffer + i;
}

Pt3D EVT_DAClass::GetPts(long i)
{
    if (!CheckRange(i)) {
        MSGLOG_AddErrorMsg("GetPts: Index Out of Range", kSource, kGetPtsLine);
        return Pt3D{};
    }
    return ptBuffer[i];
}

void EVT_DAClass::SetPts(long i, Pt3D p)
{
    if (!CheckRange(i)) {
        MSGLOG_AddErrorMsg("SetPts: Index Out of Range", kSource, kSetPtsLine);
        return;
    }
    ptBuffer[i] = p;
}

// Only the count moves here; the coordinates must already be in slot numPts, where GetDownPoint or
// SetPts has put them.
bool EVT_DAClass::IncrementPtCount()
{
    if (numPts >= maxPts || allocPts <= 0)
        return false;
    // Grows one point early, so that the slot after the counted points is normally available for
    // the next candidate: at capacity 20 the step from 19 to 20 points asks for 40.
    if (numPts + 1 >= allocPts && !ReallocatePoints(2L * allocPts))
        return false;
    ++numPts;
    return true;
}

void EVT_DAClass::callBack(Pt3D p, short reason)
{
    if (dragCB != nullptr)
        dragCB(this, p, reason);
}

// Snap, filter, marker and cursor settings are saved first and put back at the end, so leaving by
// an early return in between would leak the acquisition's settings into the rest of the program.
bool EVT_DAClass::GetModelPoints(short mode)
{
    // Mode 2 waits for the button to come up, so a button still held on entry isn't taken for the
    // first press.
    if (mode == 2)
        input_internal::waitButtonUp();
    SCData* sc = SmartCursor;
    const short savedSnaps = sc != nullptr ? sc->SnapsEnabled(0) : 0;
    const short savedCursor = globals != nullptr ? globals->cursorId : 1;
    const unsigned char savedFilter = sc != nullptr ? sc->selFilter : 0;
    const int16_t savedMarkers = sc != nullptr ? sc->drawMarkers : 1;
    if (sc != nullptr) {
        sc->drawMarkers = 1;
        if (resetSnapFilter)
            sc->selFilter = 0;
        sc->snapEntity = sc->snapEntity2 = sc->snapCurve = sc->snapCurve2 = nullptr;
    }
    const short window = globals != nullptr ? globals->curWindowId : -1;
    WINDOW_SetCurrentWindow(window, 0);
    EVT_SetInputCursor();
    if (globals != nullptr) {
        globals->SetExecuteRepaintCmd(RepaintCompleted);
        globals->SetExecuteWinDblClick(mode == 2 ? EVT_EndInput : nullptr);
    }
    if (sc != nullptr) {
        sc->EnableSnaps(0, 1);
        sc->SetPreviousPoint(Pt3D{}, 0);
    }

    dblClick = 0;
    // Decided once, from the points present on entry. Starting empty, a first drag yields two
    // points, press and release; starting with one point, the press makes two and the release
    // overwrites the second.
    replaceLast = numPts > 0 ? 1 : 0;
    m_lastDragged = false;
    while (NewOption == 0) {
        short dragged = 0;
        GetUpDownPoint(&dragged);
        m_lastDragged = dragged != 0;
        if (sc != nullptr)
            sc->AssignInputPts(ptBuffer, numPts);
        // Tested after a whole gesture, so one drag can satisfy minPts 2 in mode 1, where clicking
        // takes two rounds. Mode 2 has no exit of its own and relies on these two conditions or
        // NewOption.
        if (numPts >= maxPts || dblClick != 0)
            break;
        if ((mode == 1 && numPts >= minPts) || mode == 3)
            break;
    }

    if (sc != nullptr)
        sc->InitCursor(1);
    if (markPts) {
        // Repeats the marker call that GetUpDownPoint made at each press. After a drag the last
        // point is the release position, which got no mark: with 5 points only indices 0 to 3 are
        // drawn again.
        const long marked = m_lastDragged ? numPts - 1 : numPts;
        for (long i = 0; i < marked; ++i)
            DSP_DrawHilitePnt(ptBuffer[i], 2);
    }
    if (sc != nullptr)
        sc->SetPreviousPoint(Pt3D{}, 0);
    if (NewOption == 0)
        input_internal::waitButtonUp();
    if (globals != nullptr && mode == 2)
        globals->SetExecuteWinDblClick(nullptr);
    if (sc != nullptr) {
        sc->EnableSnaps(0, savedSnaps);
        sc->selFilter = savedFilter;
        sc->drawMarkers = savedMarkers;
    }
    EVT_SetCursor(1, static_cast<unsigned char>(savedCursor), window);
    return dblClick != 0;
}

bool EVT_DAClass::GetPlanarPoints(short mode)
{
    // With so few points no plane can be derived from them, so -1 tells GetDig to take the normal
    // at the first button press.
    if (maxPts <= 2)
        planeMode = -1;
    const bool result = GetModelPoints(mode);
    // Three points always lie in one plane, so only a fourth or later point needs projecting. This
    // happens after input has ended; callbacks during the gesture saw the unprojected points.
    if (numPts > 3) {
        const Pt3D p0 = ptBuffer[0], p1 = ptBuffer[1], p2 = ptBuffer[2];
        Pt3D normal = (p2 - p1) ^ (p0 - p1);
        normal.scale(1.0);
        for (long i = 3; i < numPts; ++i)
            ptBuffer[i] = V3ProjPtPlane(ptBuffer[i], normal, p0);
    }
    return result;
}

// Returns false when input ended before a press, in which case no point was counted. True says
// only that a press was taken; the drag result goes through the parameter.
bool EVT_DAClass::GetUpDownPoint(short* dragged)
{
    *dragged = 0;
    GetDownPoint();
    if (NewOption != 0 || dblClick != 0)
        return false;
    if (markPts)
        DSP_DrawHilitePnt(downPt, 2);
    if (SmartCursor != nullptr)
        SmartCursor->SetPreviousPoint(downPt, 1);
    // Turns the candidate that GetDownPoint left in slot numPts into a counted point, so the
    // callback below already sees it in numPts.
    IncrementPtCount();
    callBack(numPts > 0 ? ptBuffer[numPts - 1] : downPt, kDragPress);
    *dragged = GetDragPoint() ? 1 : 0;
    if (NewOption == 0 && dblClick == 0) {
        callBack(numPts > 0 ? ptBuffer[numPts - 1] : downPt, *dragged ? kDragReleaseDragged : kDragReleaseClicked);
        if (!*dragged && SmartCursor != nullptr)
            SmartCursor->AddPerpTangents();
    }
    return true;
}

bool EVT_DAClass::GetDownPoint()
{
    Pt3D candidate;
    for (;;) {
        m_button = GetDig(&candidate);
        // The slot after the wait: a point typed into the QuickBar during it
        // was added to the input, and the candidate goes after it.
        const long slot = CheckRange(numPts) ? numPts : 0;
        // Hover positions overwrite the same uncounted slot each time, which lets a callback read
        // the candidate from the buffer just past the collected points.
        if (ptBuffer != nullptr && allocPts > 0)
            ptBuffer[slot] = candidate;
        if (dblClick != 0 || NewOption != 0)
            return false;
        short wx = 0, wy = 0;
        // Skips events that stay on the same window position. A press on a new position therefore
        // reaches the callback twice: here before the point is counted, then from GetUpDownPoint
        // after it.
        if (viewToWin(candidate, &wx, &wy) && (wx != m_lastWinX || wy != m_lastWinY)) {
            m_lastWinX = wx;
            m_lastWinY = wy;
            callBack(candidate, m_button != 0 ? kDragPress : kDragHover);
        }
        if (m_button != 0)
            break;
    }
    downPt = candidate;
    viewToWin(candidate, &downWinX, &downWinY);
    m_pressX = m_pointerX;
    m_pressY = m_pointerY;
    downSnapType = SmartCursor != nullptr ? SmartCursor->GetCurSnapType() : 0;
    downSnapCurve = SmartCursor != nullptr ? SmartCursor->GetSnapCurve() : nullptr;
    return true;
}

// Returns true only if the press became a drag, judged by time and pointer travel together: 7
// pixels after 16 ticks qualifies, after 15 ticks not yet. Once set, dragging stays set even if
// the pointer returns to its start.
bool EVT_DAClass::GetDragPoint()
{
    if (numPts < 1)
        return false;
    const short x0 = m_pressX, y0 = m_pressY;
    const unsigned t0 = SYS_Timer(nullptr);
    bool dragging = false;
    Pt3D current = ptBuffer[numPts - 1];
    while (NewOption == 0 && dblClick == 0) {
        Pt3D candidate = current;
        const short button = GetDig(&candidate);
        // GetDig leaves its output alone when input ends, so the last good position is kept. The
        // event that releases the button still updates it, which makes the release position the
        // final one.
        if (NewOption == 0 && dblClick == 0)
            current = candidate;
        if (button == 0 || NewOption != 0 || dblClick != 0)
            break;
        if (!dragging && SYS_Timer(nullptr) - t0 > kDragTicks &&
            (std::abs(m_pointerX - x0) >= kDragPixels || std::abs(m_pointerY - y0) >= kDragPixels)) {
            dragging = true;
            if (SmartCursor != nullptr)
                SmartCursor->AssignInputPts(ptBuffer, numPts > 1 ? numPts - 1 : numPts);
        }
        short wx = 0, wy = 0;
        viewToWin(current, &wx, &wy);
        if (dragging && (wx != 0 || wy != 0))
            callBack(current, kDragMove);
    }
    if (!dragging)
        return false;
    if (replaceLast && numPts >= 1) {
        ptBuffer[numPts - 1] = current;
    } else if (dblClick == 0 && numPts < maxPts) {
        // Store first, then count, because IncrementPtCount doesn't write coordinates. With maxPts
        // 1 the press has already filled the buffer, so the drag adds nothing and the pressed
        // point remains.
        SetPts(numPts, current);
        IncrementPtCount();
    }
    return true;
}

short EVT_DAClass::GetDig(Pt3D* out)
{
    SCData* sc = SmartCursor;
    // Repeated on every call because the buffer may have moved or gained points since the last
    // one.
    if (sc != nullptr)
        sc->AssignInputPts(ptBuffer, numPts);
    gDidRepaint = 0;
    short x = 0, y = 0, button = 0, window = -1;
    char key = kNoInputKey;
    for (;;) {
        // The ignore flag is global, so it is changed for this single wait and put back at once.
        const short savedIgnore = gIgnoreRightButton;
        if (rightButtonEnds)
            gIgnoreRightButton = 1;
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        gIgnoreRightButton = savedIgnore;
        if (NewOption != 0 || dblClick != 0)
            break;
        // Idle events and events outside the current drawing window are swallowed here; callers
        // see only events that concern the drawing, or an end of input.
        const bool idle = globals != nullptr && globals->idleEventSeen != 0;
        if (!idle && input_internal::inCurrentDrawingWindow(window))
            break;
    }
    m_pointerX = x;
    m_pointerY = y;
    const bool control = globals != nullptr && globals->keyState[GlobalClass::controlKeyState] != 0;
    // Control with the primary button counts as a secondary click. Setting gDidRepaint as well
    // gives the callback a final kDragRepaint if there is a preview entity.
    if (rightButtonEnds && (button == kSecondaryButton || (button == kPrimaryButton && control))) {
        dblClick = 1;
        gDidRepaint = 1;
    }
    if (gDidRepaint != 0 && dragCB != nullptr && previewEnt != nullptr)
        callBack(numPts > 0 ? ptBuffer[numPts - 1] : Pt3D{}, kDragRepaint);

    if (sc != nullptr && cp != nullptr) {
        if (planeMode == -1 && button != 0) {
            Pt3D axes[3];
            planeNormal = sc->GetCurSnapType() == SK_OnFace && sc->GetFaceAxis(axes) ? axes[2] : cp->CurNormal();
            planeMode = 1;
        } else if (planeMode != 0) {
            planeNormal = cp->CurNormal();
            // The first collected point anchors the plane, so nothing is projected while the
            // buffer is empty.
            if (numPts > 0 && curview != nullptr)
                sc->curSnap.point = V3ProjPoint(sc->curSnap.point, curview->data.viewNorm, planeNormal, ptBuffer[0]);
        }
    }
    if (NewOption == 0 && dblClick == 0 && sc != nullptr) {
        *out = sc->GetCurSnap();
        ProcessFaceOn(out);
    }
    // An abort with more than minPts points is turned into a normal end that keeps them. With
    // minPts 1, two points finish the input, while with one point NewOption stays set and the
    // command is abandoned.
    if (NewOption != 0 && globals != nullptr && globals->keyState[GlobalClass::abortRequested] != 0 &&
        numPts > minPts) {
        globals->keyState[GlobalClass::abortRequested] = 0;
        dblClick = 1;
        NewOption = 0;
    }
    return button;
}

namespace {

// Draws a face of an object in the object's own colour: the selection colour
// is the object's pen colour for that one call.
void drawFaceInOwnColour(long face, EntData* owner)
{
    const RGB8 saved = PREFS_SwapSelectColor(owner->Color());
    GEI_DrawEntityId(face, owner, 1);
    PREFS_SwapSelectColor(saved);
}

} // namespace

void EVT_DAClass::ProcessFaceOn(Pt3D*)
{
    SCData* sc = SmartCursor;
    if (sc == nullptr)
        return;
    // Face and owner are compared together, and an unchanged pair returns without drawing, as this
    // runs on nearly every event. On a change the old face must be redrawn before the fields are
    // overwritten, since they are the only record of what is highlighted; -1 means no face.
    if (sc->GetCurSnapType() == SK_OnFace) {
        const long face = sc->curSnap.faceId;
        if (face == hiliteFaceId && sc->GetSnapEntity() == targetEnt)
            return;
        if (hiliteFaceId != -1 && targetEnt != nullptr)
            drawFaceInOwnColour(hiliteFaceId, targetEnt);
        hiliteFaceId = face;
        targetEnt = sc->GetSnapEntity();
        if (targetEnt != nullptr)
            GEI_DrawEntityId(hiliteFaceId, targetEnt, 1);
    } else if (hiliteFaceId != -1) {
        if (targetEnt != nullptr)
            drawFaceInOwnColour(hiliteFaceId, targetEnt);
        hiliteFaceId = -1;
        targetEnt = nullptr;
    }
}
