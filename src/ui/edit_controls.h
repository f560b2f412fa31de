// The single-line text field of the dialogs (qozEditControl) and the numeric
// field built on it (qozFloatControl): a double shown with the unit
// preferences' decimals or as an angle in degrees, minutes and seconds, typed
// text read through the expression evaluator (units included), and the
// merging of several selected objects' values for multi-object editing.
#pragma once

#include <string>

#include "ui/user_objects.h"

// What an edit field needs of the layers above: the drawing's selection,
// which Escape typed into a field clears. Either may stay null.
struct EditControlHooks {
    bool (*hasSelection)() = nullptr;
    void (*deselectAll)() = nullptr;
};
EditControlHooks& EDIT_Hooks();

class qozEditControl : public qozControl {
public:
    // The standard height of an edit field in pixels; dialogs derive their
    // row heights from it.
    static constexpr short StdHt = 23;
    // The longest text a field keeps unless told a longer one (SetTextMax),
    // and the longest any field keeps.
    static constexpr short kMaxText = 255;
    static constexpr short kLongestText = 32767;

    // A field of a dialog. A rectangle 20 pixels high or less is made 22
    // pixels high (bottom = top + 21). A null dialog creates nothing native.
    qozEditControl(qozDialog* dialog, unsigned id, unsigned flags, const char* text, const qozRect& rect);
    // An in-place field inside an owner-drawn control (pass the control).
    qozEditControl(qozControl* owner, unsigned id, unsigned flags, const char* text, const qozRect& rect);

    // Text changes only: Escape as the last key clears the drawing's selection
    // and ends the running tool; a text longer than the field's limit is cut
    // back to it (the field stays enabled, so the user can go on correcting
    // it). The event is left unhandled for the dialog.
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

    // The field's limit, 1 to kLongestText characters.
    short SetTextMax(short n);
    short GetTextMax() const { return textMax; }
    // The whole text, however long.
    std::string GetLongText() const;
    short SelectAll();
    short SetSelect(short start, short end);
    // An empty selection at pos.
    short ClearSelect(short pos);
    // Reports nothing; 255.
    short GetSelect(short*, short*) const { return 255; }

private:
    static qozRect standardRect(const qozRect& rect);
    short textMax = kMaxText;
};

// The numeric field. Reading typed text never shows a message: text that is
// empty or cannot be read makes the field mixed (holding DBL_MAX), so it
// applies nothing and keeps the value it was loaded with.
class qozFloatControl : public qozEditControl {
public:
    static constexpr unsigned kNumericFlag = 0x80000000u;
    // Angle format bits of the angle formatter.
    static constexpr unsigned kAngleDM = 0x1, kAngleDMS = 0x2, kAngleDropZero = 0x4, kAngleRadians = 0x8000;
    // Places or second setting 255: keep the stored one.
    static constexpr unsigned char kKeep = 255;

    qozFloatControl(qozDialog* dialog, unsigned id, unsigned flags, double value, const qozRect& rect);
    qozFloatControl(qozDialog* dialog, unsigned id, unsigned flags, float value, const qozRect& rect);

    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    void _CtrlPgManage() override;
    void _CtrlPgActivate(short show) override;
    void _CtrlPgReset() override;

    using qozUserObj::GetText;
    using qozUserObj::SetText;
    // Shows x (the loaded value stays); on success the field is single again
    // with current value x. 1 on success, 0 when formatting or the platform
    // failed (nothing changed then).
    virtual short SetText(double x, unsigned char places, unsigned char second);
    virtual short SetText(float x, unsigned char places, unsigned char second);
    // ValChanged; always 1.
    virtual short GetText(double& out);
    virtual short GetText(float& out);
    // The number in the field: while it shows the text it was given, the
    // whole value behind it (not its rounded digits); else the typed text
    // evaluated. 0 when the text cannot be read. The base's other number
    // forms read through it.
    short GetText(double* out) const override;
    // The program's number setters of the common base reach the field's own.
    short SetText(double x, short places, short second) override;
    short SetText(float x, short places, short second) override;

    short SetVal(double x);
    short SetVal(float x);

    void DisplayAsAngle(short on, short = 0) { displayAsAngle = on; }
    void SetAngleFormat(unsigned format, short = 0) { angleFormat = format; }
    void SetDisplay(unsigned char places, unsigned char second);
    short CtrlPgHideIfEmpty(short on);
    short CtrlPgDisableIfEmpty(short on);

    // Multi-object editing: one merge per selected object after a reset.
    short MergeVal(double x);
    short MergeVal(float x);
    short _MergeVal();
    short IsAmbiguous(short = 0) const { return mixed; }
    unsigned MergeCnt() const { return mergeCount; }
    // Whether the user set a value different from the merged one; out gets
    // it when so, else the loaded value.
    short ValChanged(double& out) const;
    short ValChanged(float& out) const;

    short IsAngle() const { return displayAsAngle; }
    unsigned GetAngleFormat() const { return angleFormat; }
    unsigned char GetPlaces() const { return places; }
    unsigned char GetSecondSetting() const { return second; }
    double LoadedValue() const { return loaded; }
    double CurrentValue() const { return current; }

private:
    void setDefaults(unsigned format, double value);
    short show(double x);
    short showBlank();
    short laterMerge(bool differs);
    bool readText(double& value) const;
    std::string fieldText() const;
    bool showsItsValue() const;
    // The value's text with fewer decimals, or in the exponent form, so that
    // it shows whole in the field while reading as the same number; the
    // text itself when no shorter one does.
    std::string fittingText(double x, const std::string& text) const;

    short displayAsAngle = 0;
    unsigned angleFormat = 6;
    unsigned char places = 0;
    unsigned char second = 16;
    unsigned mergeCount = 1;
    short mixed = 0;
    double loaded = 0;
    double current = 0;
    short hideIfEmpty = 1;
    short disableIfEmpty = 0;
    // The text last shown for a value, and that value: the field holds the
    // value with the precision of the document's units, so that it fits,
    // while the value itself is kept whole.
    std::string shownText;
    double shownValue = 0;
    bool hasShown = false;
};
