// Point acquisition: the digitise action a tool makes on its stack to
// collect model points. It pumps events, lets the snap engine snap the
// pointer, tells the tool's callback of hover, press, drag, release and
// repaint so that the tool can update its preview, counts clicks and drags
// as points, optionally forces them into a plane, highlights the face under
// the pointer, and ends on the point limits, a double-click, a secondary
// click, Escape or a new tool choice.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class EVT_DAClass;

// The tool's callback: the action, a copy of the point, a reason code.
using DragCallback = short (*)(EVT_DAClass* action, Pt3D point, short reason);

// Reason codes of the callback.
enum DragReason : short {
    kDragHover = 0,          // pointer moved, no button down: the candidate point
    kDragPress = 1,          // button went down: the pressed point, then the last collected point
    kDragMove = 2,           // pointer moved with the button held, once dragging started
    kDragReleaseDragged = 3, // button came up after a drag: the last collected point
    kDragReleaseClicked = 4, // button came up without a drag: the last collected point
    kDragRepaint = 20,       // the window was repainted (only with a preview entity)
};

// A press becomes a drag after more than this many ticks and a movement of
// at least kDragPixels in x or in y.
inline constexpr unsigned kDragTicks = 15;
inline constexpr short kDragPixels = 7;

class EVT_DAClass {
public:
    EVT_DAClass();
    EVT_DAClass(short minPts, short maxPts);
    ~EVT_DAClass();
    EVT_DAClass(const EVT_DAClass&) = delete;
    EVT_DAClass& operator=(const EVT_DAClass&) = delete;

    // --- The buffer ------------------------------------------------------
    // Allocates n zeroed points (count 0, no preview); false when it failed.
    bool InitPts(short n);
    bool AllocatedPts() const { return ptBuffer != nullptr; }
    // Doubles the capacity until it is at least i, capped at maxPts; the
    // buffer holds three points more. On failure the capacity becomes 0.
    bool ReallocatePoints(long i);
    // Whether i is a valid index (0 <= i < maxPts), growing the buffer for
    // one at or beyond the capacity.
    bool CheckRange(long i);
    // Point i; an invalid index is logged and answered with a dummy point
    // (RefPts), null (AccessPts; -99 gives the buffer's start), the origin
    // (GetPts) or no store (SetPts).
    Pt3D& RefPts(long i);
    Pt3D* AccessPts(long i);
    Pt3D GetPts(long i);
    void SetPts(long i, Pt3D p);
    // Counts one more point; false once maxPts is reached or the buffer
    // could not grow.
    bool IncrementPtCount();

    // --- Acquisition -----------------------------------------------------
    // Mode 1 ends once minPts points are collected, mode 2 collects up to
    // maxPts until a double-click or another end request, mode 3 takes one
    // gesture. True when input ended by an end request.
    bool GetModelPoints(short mode);
    // GetModelPoints with the points from the fourth on forced into the
    // plane of the first three (the plane comes from the first click when
    // maxPts is 2 or less).
    bool GetPlanarPoints(short mode);
    bool GetUpDownPoint(short* dragged);
    bool GetDownPoint();
    bool GetDragPoint();
    short GetDig(Pt3D* out);
    void ProcessFaceOn(Pt3D* p);
    // Tracks the drop target while the button is held (drag-and-drop).
    bool GetDragDrop();

    // --- Fields, in order -------------------------------------------------
    short planeMode = 0;
    Pt3D planeNormal{0, 0, 1};
    long numPts = 0;
    short minPts = 1;
    short maxPts = 1;
    short allocPts = 20;
    Pt3D* ptBuffer = nullptr;
    Pt3D downPt;
    short downWinX = -1;
    short downWinY = -1;
    short downSnapType = -1;
    EntData* downSnapCurve = nullptr;
    EntData* previewEnt = nullptr;
    short replaceLast = 0;
    unsigned char markPts = 1;
    unsigned char rightButtonEnds = 0;
    DragCallback dragCB = nullptr;
    long userData = 0;
    long hiliteFaceId = -1;
    EntData* targetEnt = nullptr;
    unsigned char resetSnapFilter = 1;

private:
    void callBack(Pt3D p, short reason);
    // The window position of the last hover or press callback.
    short m_lastWinX = -32768;
    short m_lastWinY = -32768;
    // The button and the pointer's window position of the last digitised
    // event, and the pointer's position at the last press (a drag is measured
    // by the pointer, not by the snapped point, which may stay put).
    short m_button = 0;
    short m_pointerX = 0;
    short m_pointerY = 0;
    short m_pressX = 0;
    short m_pressY = 0;
    // The last gesture was a drag (its pressed point's mark is not erased).
    bool m_lastDragged = false;
};

// The repaint hook of point acquisition: sets gDidRepaint, returns 1.
short RepaintCompleted(short what);
// Ends the running acquisition (the double-click hook of mode 2; a callback
// may call it too); returns 1.
short EVT_EndInput(long unused);

// The end-of-input flag of the running acquisition.
extern short dblClick;
