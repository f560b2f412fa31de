// The base of every dialog and control of the interface toolkit: the common
// object (parent, kind, id, flags, platform handle, text, numbers as text,
// bounds, font), the base of all controls (tooltip and event and page hooks),
// the event records that the platform layer and controls send to dialogs, and
// the visitor with which dialogs, pages and trees walk their items.
// qozPoint and qozRect are the platform's 16-bit point and rectangle
// (platform/platform_types.h; a point's components are x and y).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_types.h"

class qozDialog;
class qozControl;
class qozCtlPage;
class qozOwnerDrawControl;

// Object kinds (the names of the layout file).
enum qozObjKind : short {
    QOZ_KIND_NONE = 0,
    QOZ_KIND_DIALOG = 1,
    QOZ_KIND_TEXT = 2,
    QOZ_KIND_EDIT = 3,
    QOZ_KIND_RADIOBTN = 4,
    QOZ_KIND_CHECKBTN = 5,
    QOZ_KIND_PUSHBTN = 6,
    QOZ_KIND_GROUPBOX = 7,
    QOZ_KIND_LIST = 8,
    QOZ_KIND_BOX = 9,
    QOZ_KIND_BITMAP = 10,
    QOZ_KIND_TABSET = 11,
    QOZ_KIND_DROPLIST = 12,
    QOZ_KIND_ANIMATE = 13,
    QOZ_KIND_PROGRESS = 14,
    QOZ_KIND_SLIDER = 15,
    QOZ_KIND_SPIN = 16,
    QOZ_KIND_OWNERDRAW = 17,
};

// The standard control ids, also used as dialog results; the dialog's own id
// is 100 and its controls are numbered from 101.
enum qozStdId : unsigned {
    SYS_OID_HELP = 90,
    SYS_OID_CLOSE = 91,
    SYS_OID_NO = 92,
    SYS_OID_YES = 93,
    SYS_OID_IGNORE = 94,
    SYS_OID_RETRY = 95,
    SYS_OID_ABORT = 96,
    SYS_OID_APPLY = 97,
    SYS_OID_OK = 98,
    SYS_OID_CANCEL = 99,
    SYS_OID_DIALOG = 100,
    SYS_OID_FIRST = 101,
};
constexpr unsigned SYS_OID_DONTCARE = 0xFFFFFFFFu;

// Flag bits shared by all objects that carry them.
enum qozObjFlags : unsigned {
    QOZ_PUSHBTN_SELFDRAWN = 0x4,        // on a push button: drawn by the program
    QOZ_CTRL_WANTS_PAINT = 0x400000,    // paint events (group 0, reason 5) while the dialog redraws
    QOZ_CTRL_OWNERDRAW_CHILD = 0x1000000, // a child of an owner-drawn control
};

// Event groups.
enum qozEvtGroup : short {
    EVTGRP_MOUSEKEY = 0,
    EVTGRP_DIALOG = 1,
    EVTGRP_TABSET = 3,
    EVTGRP_PUSHBTN = 5,
    EVTGRP_CHECKBTN = 6,
    EVTGRP_RADIOBTN = 7,
    EVTGRP_EDIT = 8,
    EVTGRP_SLIDER = 9,
    EVTGRP_POPBOX = 10,
    EVTGRP_TREE = 11,
    EVTGRP_OWNERDRAW = 12,
    EVTGRP_TOOLTIP = 13,
    EVTGRP_LIST = 14,
};

// Event reasons: the group times 256 plus a number (the list double click and
// the group-0 and group-1 small reasons aside).
enum qozEvtReason : short {
    EVT_NIL = 0,
    EVT_MOUSEMOVE = 1,     // group 0; group 1: pointer over a control
    EVT_MOUSEBTN = 2,
    EVT_KEYDOWN = 3,
    EVT_MOUSEWHEEL = 4,
    EVT_PAINT = 5,
    EVT_LIST_DBLCLICK = 513,
    EVT_DLG_INIT = 257,
    EVT_DLG_CLOSED = 258,
    EVT_DLG_CLOSEBOX = 259,
    EVT_DLG_DRAW = 260,
    EVT_DLG_RESIZING = 261,
    EVT_DLG_RESIZED = 262,
    EVT_DLG_MOVING = 263,
    EVT_DLG_264 = 264,
    EVT_DLG_CLICKOUTSIDE = 265,
    EVT_TAB_CHANGING = 768,
    EVT_TAB_CHANGED = 769,
    EVT_PUSHBTN_HIT = 1280,
    EVT_PUSHBTN_1281 = 1281,
    EVT_PUSHBTN_DRAW = 1282,
    EVT_CHECKBTN_HIT = 1536,
    EVT_RADIOBTN_HIT = 1792,
    EVT_EDIT_TEXTCHANGE = 2048,
    EVT_EDIT_SETFOCUS = 2049,
    EVT_EDIT_KILLFOCUS = 2050,
    EVT_SLIDER_VALCHANGE = 2304,
    EVT_SLIDER_VALDRAG = 2305,
    EVT_SLIDER_STEP_LEFTUP = 2306,
    EVT_SLIDER_STEP_RIGHTDN = 2307,
    EVT_SLIDER_PAGE_LEFTUP = 2308,
    EVT_SLIDER_PAGE_RIGHTDN = 2309,
    EVT_SLIDER_PAGE_VALDROP = 2310,
    EVT_SLIDER_VAL_MAX = 2311,
    EVT_SLIDER_VAL_MIN = 2312,
    EVT_POPBOX_CHANGED = 2560,
    EVT_POPBOX_OPENING = 2561,
    EVT_POPBOX_CLOSED = 2562,
    EVT_TREE_SELCHANGE = 2816,
    EVT_OWNERDRAW_PAINT = 3072,
    EVT_TOOLTIP_MAYSHOW = 3328,
    EVT_TOOLTIP_SUPPLY = 3329,
    EVT_LIST_SELCHANGE = 3584,
};

// Modifier and state bits of an event.
enum qozEvtModifiers : unsigned {
    EVTMOD_LBUTTON_DOWN = 0x1,
    EVTMOD_SECONDARY_DOWN = 0x2,
    EVTMOD_CONTROL = 0x18,      // both bits together
    EVTMOD_SHIFT = 0x60,        // both bits, set with 0x80
    EVTMOD_BUTTON_UP = 0x80,
    EVTMOD_SECONDARY_UP = 0x100,
    EVTMOD_DOUBLECLICK = 0x1400,
    EVTMOD_ON_BORDER = 0x2000,
    EVTMOD_SETCURSOR = 0x80000000u,
};

// The event record delivered to a dialog's SysDispatchEvent. Short-lived, on
// the sender's stack.
class qozEvent {
public:
    // Group, reason and control; the current global mouse position; no key;
    // the platform's modifier reading; not handled; no source.
    qozEvent(short reason, short group, qozControl* control = nullptr);
    virtual ~qozEvent() = default;

    // A one-line description for traces: the text of _EvtDesc, copied into
    // the buffer when one is given (the result is then the buffer).
    const char* EvtDesc(char* buffer, unsigned size);
    virtual const char* _EvtDesc(char* buffer, unsigned size);

    bool CtrlDown() const { return (modifiers & 0x18) != 0; }
    bool ShiftDown() const { return (modifiers & 0x60) != 0; }
    bool IsHandled() const { return handled != 0; }
    void SetHandled(short on = 1) { handled = on; }

    short group;
    short reason;
    qozPoint position;
    char key = 0;
    unsigned modifiers = 0;
    short handled = 0;
    unsigned source = 0;
    qozControl* control = nullptr;
};

// The process-wide switch of traces for events of groups other than 0 (on).
extern bool qozEventTraceOn;

// Dialog events (group 1).
class qozEventDlg : public qozEvent {
public:
    explicit qozEventDlg(short reason);
    short focusSet = 0;   // an init handler gave the focus itself
    unsigned edges = 0;   // 0x1 left, 0x2 right, 0x4 top, 0x8 bottom (resizing)
    qozRect rect1;        // the proposed client rectangle (261)
    qozRect rect2;        // the proposed frame (263)
    short height = 0;     // the new client size (262)
    short width = 0;
};

// Tooltip events (group 13).
class qozEventToolTip : public qozEvent {
public:
    qozEventToolTip(short reason, qozControl* control);
    void SetToolTipTxt(const char* text); // a copy; an empty text leaves none
    const char* GetToolTipTxt(char* buffer = nullptr, unsigned size = 0) const;
    bool HasToolTipTxt() const { return hasText; }

private:
    std::string text;
    bool hasText = false;
};

class qozEventPushBtn : public qozEvent {
public:
    explicit qozEventPushBtn(short reason = EVT_PUSHBTN_HIT, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_PUSHBTN, control) {}
    qozRect rect;
    unsigned state = 0;
};

class qozEventCheckBtn : public qozEvent {
public:
    explicit qozEventCheckBtn(short reason = EVT_CHECKBTN_HIT, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_CHECKBTN, control) {}
};

class qozEventRadioBtn : public qozEvent {
public:
    explicit qozEventRadioBtn(short reason = EVT_RADIOBTN_HIT, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_RADIOBTN, control) {}
};

class qozEventEdit : public qozEvent {
public:
    explicit qozEventEdit(short reason = EVT_EDIT_TEXTCHANGE, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_EDIT, control) {}
    const char* _EvtDesc(char* buffer, unsigned size) override;
};

class qozEventSlider : public qozEvent {
public:
    explicit qozEventSlider(short reason = EVT_SLIDER_VALCHANGE, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_SLIDER, control) {}
    const char* _EvtDesc(char* buffer, unsigned size) override;
    unsigned short rawPosition = 0;
    double value = 0.0;
};

class qozEventTabSet : public qozEvent {
public:
    explicit qozEventTabSet(short reason = EVT_TAB_CHANGED, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_TABSET, control) {}
    short tab = 0;
};

// List and drop-down events (group 14): the current item of the sender.
// Built for a list-like control (list_controls.h), the event asks it for its
// current item and that item's user value.
class qozEventBaseList : public qozEvent {
public:
    explicit qozEventBaseList(short reason = EVT_LIST_SELCHANGE, qozControl* control = nullptr);
    long item = -1;
    short hasCurItem = 0;
    unsigned curIndex = 0xFFFFFFFFu;
    short hasUserValue = 0;
    unsigned userValue = 0xFFFFFFFFu;
};
class qozEventDropDown : public qozEventBaseList {
public:
    using qozEventBaseList::qozEventBaseList;
};
class qozEventList : public qozEventBaseList {
public:
    using qozEventBaseList::qozEventBaseList;
};

class qozEventPopBox : public qozEvent {
public:
    explicit qozEventPopBox(short reason = EVT_POPBOX_CHANGED, qozControl* control = nullptr)
        : qozEvent(reason, EVTGRP_POPBOX, control) {}
    unsigned command = 0;
};

// The visitor of dialogs' controls, pages and trees.
class qozIter {
public:
    virtual ~qozIter() = default;
    virtual bool Pre(long count, void* data);
    virtual bool Item(void* item, void* data) = 0;
    virtual bool Post(void* data);

    short status = 0; // 0 success
    short word = 0;
};

// The common base of dialogs and controls. Everything that reaches the screen
// goes through the platform layer by the object's handle; the underscore
// hooks let a subclass adjust a geometry change before the platform call and
// follow it afterwards.
class qozUserObj {
public:
    qozUserObj(qozUserObj* parent, short kind, unsigned id, unsigned flags, unsigned handle);
    virtual ~qozUserObj();
    qozUserObj(const qozUserObj&) = delete;
    qozUserObj& operator=(const qozUserObj&) = delete;

    // Hooks; the defaults do nothing and answer false.
    virtual short _GetBounds(qozRect&, short) const { return 0; }
    virtual short _SetBounds(qozRect&, short, short) { return 0; }
    virtual short _NotifyBounds(const qozRect&, short, short) { return 0; }
    virtual short _SetSize(qozPoint&) { return 0; }
    virtual short _NotifySize(const qozPoint&) { return 0; }
    virtual short _Move(qozPoint&, short) { return 0; }
    virtual short _NotifyMove(const qozPoint&, short) { return 0; }
    virtual short _NotifyShow(short) { return 0; }
    virtual short _NotifyEnable(short) { return 0; }

    virtual short GetAngleText(double* value, double* degrees = nullptr, double* minutes = nullptr,
                               double* seconds = nullptr) const;
    virtual short GetAngleText(float* value, double* degrees = nullptr, double* minutes = nullptr,
                               double* seconds = nullptr) const;
    virtual short SetSize(const qozPoint& size);
    virtual short SetText(double value, short decimals = 0, short unused = 0);
    virtual short SetText(float value, short decimals = 0, short unused = 0);
    // The texts this base's SetText(value, decimals) and SetAngleText(value,
    // flags) show, made without showing them; empty when the value cannot
    // be formatted.
    static std::string NumberText(double value, short decimals);
    static std::string AngleText(double value, unsigned flags);
    virtual short SetAngleText(double value, unsigned flags);
    virtual short SetAngleText(float value, unsigned flags);
    virtual short GetText(double* out) const;
    virtual short GetText(float* out) const;

    qozUserObj* GetParent() const { return parent; }
    short GetType() const { return kind; }
    unsigned GetId() const { return id; }
    unsigned GetFlags(unsigned mask = 0xFFFFFFFFu) const { return flags & mask; }
    unsigned GetSysObj() const { return handle; }

    short SetRedraw(short on);
    short QryAPISetText() const { return apiSetText; }
    void ClrAPISetText() { apiSetText = 0; }

    // The text (a dialog's is its title); the result is its length.
    short GetText(char* buffer, short max) const;
    short GetTextLength() const;
    short SetText(const char* text, char* oldText = nullptr, short oldMax = 0);
    short SetText(unsigned value);
    short SetText(unsigned short value);
    short SetText(int value);
    short SetText(short value);
    short SetText(unsigned char value);
    short uobj_SetText(unsigned otherHandle, const char* text);
    short GetText(unsigned* out, short allowNegative = 0, short* wasNegative = nullptr) const;
    short GetText(int* out) const;
    short GetText(unsigned char* out, short allowNegative = 0, short* wasNegative = nullptr) const;
    short GetText(short* out) const;
    short GetText(unsigned short* out, short allowNegative = 0, short* wasNegative = nullptr) const;
    short IsNumericText(short allowEmpty) const;

    short SetFocus(bool on = true);
    short GetFocus() const { return 0; }
    short Show(short show = 1);
    short Hide() { return Show(0); }
    short IsVisible() const;
    short Enable(short enable = 1);
    short Disable() { return Enable(0); }

    short SetBounds(const qozRect& bounds, short a = 1, short b = 0);
    short GetBounds(qozRect& bounds, short local = 1) const;
    short Move(const qozPoint& where, short flag = 1);
    short Slide(const qozPoint& offset);
    short ForceZOrder(unsigned where);

    short ScreenToClient(qozPoint& p) const;
    short ScreenToClient(qozRect& r) const;
    short ClientToScreen(qozPoint& p) const;
    short ClientToScreen(qozRect& r) const;
    short MapCoords(qozPoint& p, const qozUserObj& from) const;
    short MapCoords(qozRect& r, const qozUserObj& from) const;

    short SetFont(const char* name, short size, short style);
    short SetFont(short fontId, short size, short style);
    short uobj_SetSysFont(unsigned font);
    unsigned GetSysFont() const { return font; }

protected:
    // For concrete classes, which create the platform object after the base.
    void SetSysObj(unsigned h) { handle = h; }
    void SetFlags(unsigned f) { flags = f; }

    qozUserObj* parent;
    short kind;
    unsigned id;
    unsigned flags;
    unsigned handle;
    short apiSetText = 0;
    unsigned font = 0;
};

// The base of all controls. A control is built with its dialog (or owner-drawn
// control) as parent and handed to the dialog (qozDialog::AddControl), which
// owns and deletes it.
class qozControl : public qozUserObj {
public:
    qozControl(qozDialog* dialog, short kind, unsigned id, unsigned flags);
    // A child of an owner-drawn control (pass the qozOwnerDrawControl); adds flag 0x1000000.
    qozControl(qozControl* owner, short kind, unsigned id, unsigned flags);
    ~qozControl() override;

    // The control's own answer to an event that concerns it, before the
    // dialog's handler. The default answers a paint request (group 0,
    // reason 5): re-shows a control with flag 0x400000, handled in any case.
    virtual void _HandleEvent(qozDialog* dialog, qozEvent& event);
    virtual void _SetToolTipTxt(const char* text, unsigned tooltipId);
    virtual const char* _GetToolTipTxt(short x, short y);
    virtual void _CtrlPgManage() {}
    virtual void _CtrlPgActivate(short active) { Show(active); }
    virtual void _CtrlPgReset() {}
    virtual void GetParentWidget(qozCtlPage**, qozDialog**) const {}

    void HandleEvent(qozDialog* dialog, qozEvent& event) { _HandleEvent(dialog, event); }
    void SetToolTipTxt(const char* text, unsigned tooltipId) { _SetToolTipTxt(text, tooltipId); }
    void CtrlPgManage() { _CtrlPgManage(); }
    void CtrlPgActivate(short active) { _CtrlPgActivate(active); }
    void CtrlPgReset() { _CtrlPgReset(); }

    // The positional text, else the stored one; copied into the buffer when
    // one is given (the result is then the buffer).
    const char* GetToolTipTxt(short x, short y, char* buffer = nullptr, unsigned size = 0);
    const char* GetToolTipTxt(const qozPoint& p, char* buffer = nullptr, unsigned size = 0)
    {
        return GetToolTipTxt(p.x, p.y, buffer, size);
    }
    const char* GetToolTipTxtPtr() const { return hasToolTip ? toolTipText.c_str() : nullptr; }
    unsigned GetToolTipId() const { return toolTipId; }
    unsigned SetToolTipId(unsigned newId);
    qozUserObj* GetParentDlg() const { return parent; }
    // The dialog holding the control (through an owner-drawn parent), or null.
    qozDialog* GetDialog() const;
    void _DeleteToolTipTxt();

private:
    unsigned toolTipId = 0;
    std::string toolTipText;
    bool hasToolTip = false;
};
