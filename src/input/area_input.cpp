// Point input into a caller's array, planar points, typed coordinates, the
// rubber-band area and the placed box.
#include "input/area_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "ui/dialog.h"
#include "ui/input_dialogs.h"

// Turns pointer events into model points, window rectangles and a placed box. EVT_GetModelPts is
// the core: each pass waits for one event, works out a candidate point and stores it, and
// EVT_GetPressedPoint, EVT_GetPtsInPlane and EVT_PlaceBox build on its passes. Area input bypasses
// it and reads EVT_GetMouse directly with snapping off. NewOption, the global tool choice, ends
// the loops, so callers test it before using a result. EVTS_XYZDialog borrows NewOption to break
// an event wait, and EVT_EnteredGetModelPt tells that request from a real tool choice.
unsigned char EVT_EnteredGetModelPt = 0;
Pt3D lastSnap;

namespace {

constexpr unsigned kTypedPointPrompt = 1584;
// Filter option of snapping to the grid.
constexpr short kGridOption = 9;
// A drag of at most this many pixels each way is a click.
constexpr short kClickSlop = 3;

// Both snap switches must be on. True also implies that SmartCursor is not null, which
// EVT_GetModelPts relies on when it reads the current snap.
bool snappingOn() { return SmartCursor != nullptr && SmartCursor->SnapsEnabled(0) && SmartCursor->SnapsEnabled(1); }

// The pointer's point of the work plane, on the grid when snapping to it.
Pt3D pointerOnWorkPlane(short x, short y)
{
    Pt3D p;
    if (curview == nullptr)
        return p;
    curview->WinToMod(x, y, &p.x, &p.y, &p.z);
    // The work plane conversion comes before the grid step, so the grid rounds a point that has
    // already been converted.
    if (cp != nullptr)
        cp->ModToCon(p, &p);
    if (SmartCursor != nullptr && SmartCursor->GetFilterOption(kGridOption) != 0)
        OnGrid(&p.x, &p.y, &p.z);
    return p;
}

void showPoint(const Pt3D& p)
{
    if (curview == nullptr)
        return;
    short wx = 0, wy = 0;
    curview->ModToWin(p, &wx, &wy);
    G2D_showpnt(wx, wy);
}

// Asks for typed coordinates; true with the point when the dialog was confirmed.
bool askTypedPoint(Pt3D* out)
{
    std::string prompt;
    // The text is copied into prompt before Release, so the prompt does not depend on the string
    // table's pointer afterwards.
    if (SS != nullptr) {
        const char* text = SS->Str(kTypedPointPrompt);
        prompt = text != nullptr ? text : "";
        SS->Release(kTypedPointPrompt);
    }
    char unit[UNIT_StringSize] = {};
    UNIT_ConvertToString(1.0, UNIT_GetDefUnits(), 1, -1, unit);
    prompt += "  ";
    prompt += unit;
    prompt += ")";
    double x = 0, y = 0, z = 0;
    // A cancelled dialog leaves *out untouched. Confirmed values pass through UNIT_ConvertFrom one
    // coordinate at a time.
    if (DLG_InputXYZ(prompt.c_str(), x, y, z) == 0)
        return false;
    *out = Pt3D(UNIT_ConvertFrom(x, -1), UNIT_ConvertFrom(y, -1), UNIT_ConvertFrom(z, -1));
    return true;
}

// Return and a double click both leave this record, so code that reads it with returnRecorded
// cannot tell them apart.
void markEndedByReturn()
{
    if (globals != nullptr)
        globals->keyState[GlobalClass::lastKeyChar] = kReturnRecord;
}

bool returnRecorded()
{
    return globals != nullptr && globals->keyState[GlobalClass::lastKeyChar] == kReturnRecord;
}

} // namespace

void EVT_GetModelPts(long* count, Pt3D* pts, long capacity, short mode, short* button, short start,
                     short (*onPoint)(short))
{
    // Stands in for a null button, so the code below can read and write *button without testing
    // it.
    short dummyButton = 0;
    if (button == nullptr)
        button = &dummyButton;
    *button = kNoButton;
    // start must be below capacity because even a single pass writes pts[start]. On refusal the
    // count reports the points already there and the input state stays as it was.
    if (count == nullptr || pts == nullptr || start < 0 || start >= capacity) {
        if (count != nullptr)
            *count = start;
        return;
    }
    EVT_EnteredGetModelPt = 1;
    if (mode == 1)
        EVT_CheckKey(GlobalClass::returnHit);
    SCData* sc = SmartCursor;
    if (sc != nullptr)
        sc->AssignInputPts(pts, start);
    const long wanted = *count;
    long index = start;
    bool ended = false;
    bool reachedWanted = false;
    bool returnLatch = false;
    do {
        // Falls back to the previous candidate, so an event in another window or outside the view
        // stores the last known point instead of an undefined one.
        Pt3D candidate = lastSnap;
        *button = kNoButton;
        short x = 0, y = 0, window = -1;
        char key = kNoInputKey;
        EVT_GetMouse(&x, &y, &key, button, mode, &window);
        if (!input_internal::inCurrentDrawingWindow(window)) {
            *button = kNoButton;
        } else if (NewOption == 0 && key != kReturnKey) {
            const bool insideView = curview == nullptr || (x > curview->data.sMinX && y > curview->data.sMinY);
            if (!insideView) {
                *button = kNoButton;
            } else {
                // When collecting, the press is held until release, so one long press does not
                // give several points. A tool choice can arrive during that wait, hence the second
                // test of NewOption.
                if (mode == 1 && *button == kPrimaryButton)
                    input_internal::waitButtonUp();
                if (NewOption != 0)
                    break;
                candidate = snappingOn() ? sc->GetCurSnap() : pointerOnWorkPlane(x, y);
            }
        }
        // EVTS_XYZDialog has set NewOption only to end the event wait, so it is cleared here or
        // the loop would stop as if a new tool were chosen. A confirmed dialog then counts as a
        // primary click and its point is accepted below. A cancelled one keeps the
        // typed-coordinates button, which accepts nothing, and collecting goes on.
        if (EVT_EnteredGetModelPt == 2) {
            NewOption = 0;
            *button = kTypedCoordinatesButton;
            Pt3D typed;
            if (askTypedPoint(&typed)) {
                candidate = typed;
                *button = kPrimaryButton;
            }
            EVT_EnteredGetModelPt = 1;
        }
        if (NewOption == 0) {
            // The flag is cleared after the release so that the next input does not end on the
            // same double click. The candidate of this pass is not stored.
            if (dblClick != 0) {
                input_internal::waitButtonUp();
                dblClick = 0;
                ended = true;
            } else if (key == kReturnKey) {
                ended = true;
            } else if (EVT_CheckKey(GlobalClass::returnHit)) {
                ended = true;
                // Remembers that this check already saw Return, so the cursor reset after the loop
                // does not depend on a second check.
                returnLatch = true;
            }
            if (ended) {
                markEndedByReturn();
            } else {
                pts[index] = candidate;
                lastSnap = candidate;
            }
        }
        // With count 3, start 0 and capacity 10, the third accepted point makes index 3 and ends
        // input. With count -3 the same point does not end it, and collecting goes on until index
        // 9, Return, a double click or a new tool.
        if (mode == 1 && !ended && (*button == kPrimaryButton || *button == kSecondaryButton ||
                                    *button == kMiddleButton)) {
            showPoint(pts[index]);
            ++index;
            if (onPoint != nullptr)
                onPoint(static_cast<short>(index));
            if (globals != nullptr)
                globals->pointAccepted = 2;
            // The slot after the last point takes the next candidate: the
            // array is full one point before its capacity.
            if ((wanted > 0 && index >= wanted) || index >= capacity - 1) {
                ended = true;
                reachedWanted = true;
            }
            if (sc != nullptr)
                sc->AssignInputPts(pts, index);
        }
    } while (mode == 1 && !ended && NewOption == 0);

    if (!returnLatch && EVT_CheckKey(GlobalClass::returnHit))
        returnLatch = true;
    // A polling pass that ends without Return or a tool choice skips this, so callers that poll in
    // a loop do not reset the cursor on each event.
    if (sc != nullptr && (NewOption != 0 || returnLatch || reachedWanted))
        sc->InitCursor(1);
    *count = index;
    if (mode == 1) {
        if (NewOption != 0 && globals != nullptr)
            WINDOW_SetCurrentWindow(globals->curWindowId, 0);
        // Only points accepted by this call are shown again; those before start belong to the
        // caller.
        for (long i = start; i < index; ++i)
            showPoint(pts[i]);
    }
    EVT_EnteredGetModelPt = 0;
}

Pt3D EVT_GetPressedPoint()
{
    Pt3D pts[2];
    long count = 1;
    short button = 0;
    do {
        // Each pass overwrites count with the number of stored points, which is 0 when polling, so
        // it is set again.
        count = 1;
        EVT_GetModelPts(&count, pts, 2, 0, &button, 0, nullptr);
    } while (NewOption == 0 && button != kPrimaryButton);
    return pts[0];
}

void EVT_GetPtsInPlane(long* count, Pt3D* pts, long capacity, short mode, short* button, short start,
                       short (*onPoint)(short))
{
    // Taken before the call, which replaces *count with its result.
    const long wanted = count != nullptr ? std::labs(*count) : 0;
    EVT_GetModelPts(count, pts, capacity, mode, button, start, onPoint);
    if (NewOption != 0 || pts == nullptr || cp == nullptr)
        return;
    const bool snapped = SmartCursor != nullptr && SmartCursor->GetCurSnapType() != SK_None;
    const Pt3D normal = cp->CurNormal();
    // With start 0, wanted 4 and capacity 10 this is 3, so points 1 to 3 move and point 0 stays as
    // the plane's anchor. With one wanted point the loop does nothing.
    const long last = std::min<long>(start + wanted - 1, capacity - 1);
    for (long i = 1; i <= last; ++i) {
        // In a parallel view, moving a free point along the view direction keeps it under the
        // pixel that was clicked. A snapped point instead goes to the nearest place on the plane.
        if (snapped || curview == nullptr)
            pts[i] = V3ProjPtPlane(pts[i], normal, pts[0]);
        else
            pts[i] = V3ProjPoint(pts[i], curview->data.viewNorm, normal, pts[0]);
    }
}

void EVTS_XYZDialog()
{
    if (EVT_EnteredGetModelPt == 0)
        return;
    EVT_EnteredGetModelPt = 2;
    NewOption = 1;
}

namespace {

// An ordered rectangle of at most the click slop each way becomes the pick
// square about its top-left corner (1); a larger one stays (0).
short clickSquare(short* left, short* top, short* right, short* bottom)
{
    if (*right - *left > kClickSlop || *bottom - *top > kClickSlop)
        return 0;
    const short side = PREFS_PickBoxSize();
    *left = static_cast<short>(*left - side / 2);
    *top = static_cast<short>(*top - side / 2);
    *right = static_cast<short>(*left + side);
    *bottom = static_cast<short>(*top + side);
    return 1;
}

} // namespace

short EVT_TrackArea(short window, short x, short y, short* left, short* top, short* right, short* bottom)
{
    WINDOW_SetCurrentWindow(window, 0);
    // The end starts at the press, so a marquee that reports no movement counts as a click.
    // Sorting the corners must precede clickSquare: a drag up or left would otherwise give
    // negative sizes and pass as a click.
    short r = x, b = y;
    G2D_TrackMarquee(x, y, &r, &b);
    G2D_pendrawmode(1, 1, 1);
    *left = std::min(x, r);
    *right = std::max(x, r);
    *top = std::min(y, b);
    *bottom = std::max(y, b);
    return clickSquare(left, top, right, bottom);
}

bool EVT_GetArea(short* left, short* top, short* right, short* bottom, short mode, short* isPoint)
{
    const short window = globals != nullptr ? globals->curWindowId : -1;
    // The snap setting is switched off for the whole drag and put back at the end. Every exit from
    // the loops below has to reach that restore, so they break instead of returning.
    const short savedSnaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    if (SmartCursor != nullptr)
        SmartCursor->EnableSnaps(0, 0);
    *left = *top = *right = *bottom = 0;
    short point = 0;
    EVT_CheckKey(-1);
    if (mode == 1) {
        short x = 0, y = 0, button = 0, w = -1;
        char key = kNoInputKey;
        while (NewOption == 0 && !returnRecorded() && !(globals != nullptr && globals->keyState[GlobalClass::returnHit])) {
            EVT_GetMouse(&x, &y, &key, &button, 0, &w);
            if (button == kNoButton)
                break;
        }
    }
    bool given = false;
    while (NewOption == 0) {
        EVT_CheckKey(-1);
        short x = 0, y = 0, button = 0, w = -1;
        char key = kNoInputKey;
        EVT_GetMouse(&x, &y, &key, &button, mode == 2 ? 0 : 1, &w);
        if (NewOption != 0)
            break;
        // Return gives no area here; it only starts another pass. The loop ends with a press in
        // the starting window, with any event there in mode 2, or with a new tool choice.
        if (returnRecorded() || (globals != nullptr && globals->keyState[GlobalClass::returnHit]) || key == kReturnKey)
            continue;
        if (w != window || (button == kNoButton && mode != 2))
            continue;
        point = EVT_TrackArea(window, x, y, left, top, right, bottom);
        given = true;
        break;
    }
    // An abandoned area is the pick square about the window's origin.
    if (!given)
        point = clickSquare(left, top, right, bottom);
    // The flag is 1 for an abandoned area as well, since the zero rectangle is within the click
    // slop. Only the return value separates that from a real click.
    if (isPoint != nullptr)
        *isPoint = point;
    if (SmartCursor != nullptr)
        SmartCursor->EnableSnaps(0, savedSnaps);
    return given;
}

namespace {

// The four window corners of the box at view point (vx, vy, vz).
void boxCorners(double vx, double vy, double vz, double width, double height, short wx[4], short wy[4])
{
    // The corners run around the outline, for example (0,0), (4,0), (4,2), (0,2) for a 4 by 2 box,
    // because drawBox joins neighbours and closes from the last to the first. All share one view
    // depth. The caller must have checked curview.
    const double dx[4] = {0, width, width, 0};
    const double dy[4] = {0, 0, height, height};
    for (int i = 0; i < 4; ++i)
        curview->ViewToWin(vx + dx[i], vy + dy[i], vz, &wx[i], &wy[i]);
}

void drawBox(const short wx[4], const short wy[4])
{
    for (int i = 0; i < 4; ++i)
        G2D_line2d(wx[i], wy[i], wx[(i + 1) % 4], wy[(i + 1) % 4]);
}

} // namespace

bool EVT_PlaceBox(double width, double height, double* x, double* y)
{
    // Lies far outside any model, so the first candidate counts as movement and the box gets
    // drawn.
    Pt3D previous(1e300, 1e300, 1e300);
    bool drawn = false;
    short wx[4] = {}, wy[4] = {};
    short button = kNoButton;
    while (NewOption == 0 && button == kNoButton) {
        Pt3D pts[2];
        long count = 1;
        EVT_GetModelPts(&count, pts, 2, 0, &button, 0, nullptr);
        if (NewOption != 0 || curview == nullptr)
            break;
        const Pt3D p = pts[0];
        // An unmoved pointer skips the redraw, which avoids flicker. The continue still tests the
        // loop condition, so a press without movement ends the placing with the values already
        // stored.
        if (std::fabs(p.x - previous.x) < 1e-6 && std::fabs(p.y - previous.y) < 1e-6 &&
            std::fabs(p.z - previous.z) < 1e-6)
            continue;
        previous = p;
        G2D_pendrawmode(2, 1, 1);
        // The old outline is drawn a second time to take it off the screen, so this must happen
        // before boxCorners overwrites its corners.
        if (drawn)
            drawBox(wx, wy);
        Pt3D v = p;
        curview->ModToView(1, &v);
        boxCorners(v.x, v.y, v.z, width, height, wx, wy);
        drawBox(wx, wy);
        drawn = true;
        // Written on each move, not only at the press, so the caller's values may have changed
        // even when the result is false.
        if (x != nullptr)
            *x = v.x;
        if (y != nullptr)
            *y = v.y;
    }
    // Removes the last outline; the normal pen mode is then restored for later drawing, also when
    // nothing was drawn.
    if (drawn) {
        G2D_pendrawmode(2, 1, 1);
        drawBox(wx, wy);
    }
    G2D_pendrawmode(1, 1, 1);
    return NewOption == 0;
}
