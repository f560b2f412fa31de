// The base of the controls that draw themselves (the tree control, picture
// grids): a drawing area inside a frame the platform paints, hooks for
// painting, mouse and keys, a scrollable virtual canvas with two scroll bars
// the control creates and places itself, and in-place editing of a text in an
// edit field laid over the control, opened at once or after a short delay and
// ended by Return, Escape or the loss of focus.
//
// Scroll positions and the canvas size are 32-bit, so a canvas far taller
// than a 16-bit coordinate (a tree of many thousand rows) scrolls to its end;
// the scroll bars, whose native range is 16-bit, show a scaled position when
// the range is larger than that.
#pragma once

#include "base/draw_records.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"
#include "ui/user_objects.h"

class qozOwnerDrawControl;

// GUI flags of an owner-drawn control: the policy bits a subclass sets and
// the bits the control computes from the canvas.
enum qozODGuiFlags : unsigned {
    OD_VBAR_WHEN_NEEDED = 0x1,    // show the vertical bar only when the canvas is taller than the view
    OD_HBAR_WHEN_NEEDED = 0x2,    // show the horizontal bar only when the canvas is wider than the view
    OD_NEVER_VBAR = 0x800000,
    OD_NEVER_HBAR = 0x20000000,
    OD_VSCROLL_NEEDED = 0x2000000,
    OD_HSCROLL_NEEDED = 0x80000000u,
    OD_VBAR_SHOWN = 0x1000000,
    OD_HBAR_SHOWN = 0x40000000,
};

// The width of a scroll bar.
constexpr short kODBarWidth = 16;

// The canvas a subclass reports: its size and its line steps.
struct qozODCanvasInfo {
    int width = 0;
    int height = 0;
    int vStep = 0;
    int hStep = 0;
};

// The paint request of an owner-drawn control (group 12, reason 3072): the
// client rectangle to draw, and whether the area is to be cleared first.
class qozEventOwnerDraw : public qozEvent {
public:
    explicit qozEventOwnerDraw(short reason = EVT_OWNERDRAW_PAINT, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_OWNERDRAW, control) {}
    short erase = 0;
    RGB8 colour;
    unsigned word1 = 0;
    unsigned word2 = 0;
    qozRect rect;
};

// A scroll bar of an owner-drawn control; flag 0x2 makes it the vertical bar.
class qozODSliderControl : public qozSliderControl {
public:
    qozODSliderControl(qozDialog* dialog, qozOwnerDrawControl& owner, unsigned id, unsigned flags);
    ~qozODSliderControl() override;
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    // The owner goes first (the dialog deletes the bar later).
    void ForgetOwner() { owner = nullptr; }

    bool IsVertical() const { return (GetFlags() & 0x2) != 0; }
    // The scroll range (0 to max) and position; the native bar shows them
    // scaled when max does not fit its 16-bit range.
    void SetScrollRange(int max, int lineStep, int pageStep);
    int GetScrollMax() const { return scrollMax; }
    void SetScrollPos(int pos);
    int ScrollPosOfRaw(unsigned short raw) const;

private:
    qozOwnerDrawControl* owner;
    int scrollMax = 0;
};

// The in-place edit field, laid over the owner-drawn control while editing.
class qozIPEditControl : public qozEditControl {
public:
    qozIPEditControl(qozDialog* dialog, qozOwnerDrawControl& owner, unsigned id, unsigned flags);
    ~qozIPEditControl() override;
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    void ForgetOwner() { owner = nullptr; }

private:
    qozOwnerDrawControl* owner;
};

// The one-shot timer that opens a delayed edit.
class qozIPETimer : public qozTimer {
public:
    qozIPETimer();
    bool Enable(qozOwnerDrawControl* control);
    using qozTimer::Enable;
    void Trigger(unsigned code) override;

private:
    qozOwnerDrawControl* control = nullptr;
};

class qozOwnerDrawControl : public qozControl {
public:
    qozOwnerDrawControl(qozDialog* dialog, unsigned id, unsigned flags, const char* text, const qozRect& bounds);
    ~qozOwnerDrawControl() override;

    // Hooks of the subclasses, with the defaults of a plain area.
    virtual void _OnPaint(qozDialog* dialog, qozEventOwnerDraw& event);
    virtual void _OnMouseMove(qozDialog* dialog, qozEvent& event);
    virtual void _OnMouseBtn(qozDialog* dialog, qozEvent& event);
    virtual void _OnKeyDown(qozDialog* dialog, qozEvent& event);
    virtual void _OnMouseWheel(qozDialog* dialog, qozEvent& event);
    // Where to open the edit field, in dialog coordinates; false: no editing.
    virtual bool _ipeGetBounds(qozRect& bounds);
    virtual short _ipeGetMaxText();
    // The text to edit; null: do not edit.
    virtual const char* _ipeGetText(char* buffer, short size);
    virtual void _NotifyEditBegin() {}
    // Takes the edited text; the base refuses it with a beep.
    virtual bool _ipeSetText(char* text);
    virtual void _NotifyEditEnd() {}
    virtual bool _QryCanvasInfo(qozODCanvasInfo& info);

    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

    short _GetBounds(qozRect& bounds, short local) const override;
    short _SetBounds(qozRect& bounds, short a, short b) override;
    short _SetSize(qozPoint& size) override;
    short _Move(qozPoint&, short) override { return 0; }
    short _NotifyMove(const qozPoint&, short) override { return 0; }
    short _NotifyBounds(const qozRect& bounds, short a, short b) override;
    short _NotifySize(const qozPoint& size) override;
    short _NotifyShow(short show) override;
    short _NotifyEnable(short enable) override;

    int GetVScroll() const { return vScroll; }
    int GetHScroll() const { return hScroll; }
    // Clamped to the bar's range when the bar is shown; the previous position.
    int SetVScroll(int pos);
    int SetHScroll(int pos);
    bool UpdateScrollBars(short recompute);

    void InvalidateRect(short erase);
    void InvalidateRect(const qozRect& r, short erase);
    // The drawing area inside the frame, in dialog coordinates.
    bool GetClientBounds(qozRect& r) const;
    RGB8 SetBGrnd(const RGB8& colour);
    RGB8 GetBGrnd() const { return background; }
    void SetInPlaceEditDelay(unsigned tenths) { editDelay = tenths; }
    unsigned* GUIFlags() { return &guiFlags; }
    short FullWidth() const { return fullWidth; }
    short FullHeight() const { return fullHeight; }

    bool BeginInPlaceEdit(short delayed);
    bool EndInPlaceEdit(short save);
    bool InPlaceEditIsActive(qozEditControl** field = nullptr) const;
    qozEditControl* GetInPlaceEditCtrl(short* active = nullptr) const;
    qozODSliderControl* VScrollBar() const { return vBar; }
    qozODSliderControl* HScrollBar() const { return hBar; }
    qozIPETimer* EditTimer() const { return timer; }

protected:
    void _UpdateScrollGUIFlags();
    // Stores the full size and recomputes the flags; the size left for the
    // platform control once the shown bars are taken off.
    qozPoint storeFullSize(short width, short height);

private:
    friend class qozODSliderControl;
    friend class qozIPEditControl;
    // A bar or the edit field is being deleted (by the dialog, last added first).
    void childGone(const qozControl* child);
    unsigned freeChildId(unsigned from) const;
    short textBufferSize();

    short fullWidth = 0;
    short fullHeight = 0;
    int vScroll = 0;
    qozODSliderControl* vBar = nullptr;
    int hScroll = 0;
    qozODSliderControl* hBar = nullptr;
    qozIPETimer* timer = nullptr;
    unsigned editDelay = 2;
    unsigned guiFlags = 0;
    qozIPEditControl* editField = nullptr;
    short editing = 0;
    short savedAllowCollapse = -1;
    RGB8 background{255, 255, 255};
};
