// The ready-made dialog controls, each over one native control of the
// platform layer: static text, group frame, plain box, picture, push button,
// program-drawn button and picture button, pop box, check box (with a merging
// variant for several objects' values), radio button with radio sets, slider
// and tab set. The drop-down list is with the other list controls
// (list_controls.h). A control built with a null dialog has no native item;
// every platform call on it then fails harmlessly.
#pragma once

#include "base/qoz_list.h"
#include "ui/user_objects.h"

class qozPopupMgrDlg;
class qozRadioBtnSet;

// Upward calls of the standard controls, filled in by the layers above.
struct StdControlHooks {
    // Paints a button face in the palette style (140 sunken, 148 raised) into
    // the current port; without it the controls draw a plain bevel.
    void (*drawButtonFace)(const qozRect& rect, short style) = nullptr;
};
StdControlHooks& STDCTL_Hooks();

class qozTextControl : public qozControl {
public:
    qozTextControl(qozDialog* dialog, unsigned id, unsigned flags, const char* text, const qozRect& rect);
};

class qozGroupControl : public qozControl {
public:
    qozGroupControl(qozDialog* dialog, unsigned id, unsigned flags, const char* caption, const qozRect& rect);
};

class qozBoxControl : public qozControl {
public:
    qozBoxControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect);
};

class qozBitmapControl : public qozControl {
public:
    qozBitmapControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect, long pictureId);
    ~qozBitmapControl() override;
    long GetPicId() const { return pictureId; }

private:
    long pictureId;
};

// A push button; flag 1 makes it the dialog's default button.
class qozPushBtnControl : public qozControl {
public:
    qozPushBtnControl(qozDialog* dialog, unsigned id, unsigned flags, const char* caption, const qozRect& rect);
};

// A push button whose face the program paints (draw requests 1282).
class qozDrawnBtnControl : public qozControl {
public:
    qozDrawnBtnControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect);
};

class qozBitmapBtnControl : public qozDrawnBtnControl {
public:
    qozBitmapBtnControl(qozDialog* dialog, unsigned id, long pictureId, unsigned flags, const qozRect& rect);
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    // Ids <= 0 and the current id are refused.
    short SetPicId(long id);
    long GetPicId() const { return pictureId; }

private:
    long pictureId;
};

// A drawn button showing the picker entry of its command id; a click opens
// the popup grid picker and reports 2561, (2560 on a new choice), 2562.
class qozPopBoxControl : public qozDrawnBtnControl {
public:
    qozPopBoxControl(qozDialog* dialog, unsigned id, qozPopupMgrDlg& picker, const qozRect& rect, short cursorId,
                     unsigned flags);
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    void SetCmdId(unsigned cmdId);
    unsigned GetCmdId() const { return cmdId; }

protected:
    void _HandleActivate(const qozEvent& click);

private:
    void sendPopBoxEvent(qozDialog& dialog, short reason, unsigned command);

    qozPopupMgrDlg& picker;
    unsigned cmdId = 0;
    short cursorId;
};

class qozCheckBtnControl : public qozControl {
public:
    qozCheckBtnControl(qozDialog* dialog, unsigned id, unsigned flags, const char* caption, const qozRect& rect,
                       short* boundVar = nullptr);
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

    short IsChecked() const;
    short IsUnchecked() const;
    short IsUnknown() const; // the mixed state
    // -1 asks for the mixed state, non-zero for checked; a bound variable gets v itself.
    short SetChecked(short v);
    short SetUnchecked() { return SetChecked(0); }
    short SetUnknown() { return SetChecked(-1); }
    // Binds the variable and shows its value; the previous one is returned.
    short* SetBoolVar(short* var);
    void SyncWithBoolVar();

protected:
    short* boundVar;
};

// A check box showing the merged value of several objects: mixed when they
// disagree; ValChanged reports a change only after the user set a value.
class qozBoolChkBtnControl : public qozCheckBtnControl {
public:
    qozBoolChkBtnControl(qozDialog* dialog, unsigned id, unsigned flags, const char* caption, const qozRect& rect);
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    void _CtrlPgManage() override { ManageVal(); }
    void _CtrlPgActivate(short show) override;
    void _CtrlPgReset() override { ResetVal(); }

    void ResetVal();
    short MergeVal(short v);
    void ActivateVal() { Show(mergeCount != 0); }
    void ManageVal();
    short IsAmbiguous() const { return ambiguous; }
    unsigned MergeCnt() const { return mergeCount; }
    short ValChanged(short& out) const;

private:
    unsigned mergeCount = 0;
    short ambiguous = 0;
    short loaded = 0;
    short current = 0;
};

class qozRadioBtnControl : public qozControl {
public:
    qozRadioBtnControl(qozDialog* dialog, unsigned id, unsigned flags, const char* caption, const qozRect& rect);
    // Leaves its set, so that the set never holds a deleted button.
    ~qozRadioBtnControl() override;
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    void _CtrlPgManage() override;
    void _CtrlPgActivate(short show) override;
    void _CtrlPgReset() override;

    short IsChecked() const;
    short IsUnchecked() const;
    short SetChecked(short v);
    short SetUnchecked() { return SetChecked(0); }
    qozRadioBtnSet* GetRadioSet() const { return radioSet; }

private:
    friend class qozRadioBtnSet;
    qozRadioBtnSet* radioSet = nullptr;
};

// Radio buttons grouped by program logic: which one is chosen, by control id,
// and the merged choice of several objects. Holds its buttons, not owning them.
class qozRadioBtnSet : public qozList {
public:
    explicit qozRadioBtnSet(qozRadioBtnControl* = nullptr, qozRadioBtnControl* = nullptr,
                            qozRadioBtnControl* = nullptr);
    // Tells its buttons that the set is gone.
    ~qozRadioBtnSet() override;
    qozRadioBtnSet(const qozRadioBtnSet&) = delete;
    qozRadioBtnSet& operator=(const qozRadioBtnSet&) = delete;

    // 0 for a null button or one already in a set.
    short AddRadioBtn(qozRadioBtnControl* button);
    // Takes a button out of the set (a button being deleted).
    void RemoveRadioBtn(qozRadioBtnControl* button);
    long GetRadioBtnCnt() const { return Count(); }
    qozRadioBtnControl* GetRadPtr(unsigned n) const;
    short MergeVal(unsigned id);
    short IsAmbiguous() const { return ambiguous; }
    unsigned MergeCnt() const { return mergeCount; }
    short ValChanged(unsigned& out) const;

    void NotifySelectChange(qozRadioBtnControl* button);
    void NotifyCtrlPgManage(qozRadioBtnControl* button);
    void NotifyCtrlPgReset(qozRadioBtnControl* button);
    void NotifyCtrlPgActivate(qozRadioBtnControl*) {}

private:
    unsigned mergeCount = 0;
    short ambiguous = 0;
    unsigned loadedId = 0;
    unsigned currentId = 0;
};

// A slider (or, with flag 1, a scroll bar) over the native unsigned 16-bit
// range, mapped linearly onto a range of doubles.
class qozSliderControl : public qozControl {
public:
    qozSliderControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect);

    short SetMinMax(unsigned short lo, unsigned short hi);
    short GetMinMax(unsigned short& lo, unsigned short& hi) const;
    short ValInRange(unsigned short& v, short* outOfRange = nullptr) const;
    short GetValue(unsigned short& v) const;
    short SetValue(unsigned short v, short* outOfRange = nullptr);
    short SetStepIncr(unsigned short step);
    unsigned short GetStepIncr() const;
    short SetPageIncr(unsigned short page);
    unsigned short GetPageIncr() const;

    short SetMinMax(double lo, double hi, unsigned short steps);
    short GetMinMax(double& lo, double& hi) const;
    short ValInRange(double& v, short* outOfRange = nullptr) const;
    short GetValue(double& v) const;
    short SetValue(double v, short* outOfRange = nullptr);
    short SetStepIncr(double step);
    short GetStepIncr(double& step) const;
    short SetPageIncr(double page);
    short GetPageIncr(double& page) const;

    double MapUInt16ToDFloat(const unsigned short& raw) const;
    unsigned short MapDFloatToUInt16(const double& value) const;

    void SetClamp(short on) { clamp = on; }
    short GetClamp() const { return clamp; }

private:
    short setIncrs(unsigned short step, unsigned short page);
    unsigned short rawIncrOf(double x) const;

    unsigned short rawMin = 0;
    unsigned short rawMax = 10000;
    double valMin = 0.0;
    double valMax = 1.0;
    short clamp = 1;
};

// A tab set; the platform makes it with four placeholder tabs. The tab page
// manager (control_pages.h) gives it its real tabs.
class qozTabSetControl : public qozControl {
public:
    qozTabSetControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect);
};
