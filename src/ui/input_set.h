// Input sets: groups of numeric fields of a modal dialog tied to picking in
// the drawing. While the dialog is up one set is active; the user types into
// its fields or picks points, which the set turns into what its fields show:
// a point, a length and its components, a direction or an angle. Clicking a
// field or its label makes its set the active one; after a pick the dialog
// moves on to the next set. The sets own none of their controls, and the
// dialog that adds a set does not delete it: its creator does.
#pragma once

#include <string>

#include "base/math/pt3d.h"

class qozControl;
class qozDialog;
class qozFloatControl;
class qozTextControl;
class qozUserObj;

// Strings entries of the prompts: the prefix shown before every prompt, and
// the default prompt of each kind of set.
constexpr unsigned kInputSetPromptPrefix = 5188;
constexpr unsigned kInputSetPointPrompt = 5189;
constexpr unsigned kInputSetLengthPrompt = 5190;
constexpr unsigned kInputSetVectorPrompt = 5191;
constexpr unsigned kInputSetAnglePrompt = 5192;
constexpr unsigned kInputSetAngle3PtPrompt = 5193;

// The cursors of the pick loop: while picking, and afterwards.
constexpr short kInputSetPickCursor = 87;
constexpr short kInputSetIdleCursor = 38;

// Type words of the sets.
enum qozInputSetType : unsigned {
    kInputSetNone = 0,
    kInputSetPoint = 1,
    kInputSetLength = 2,
    kInputSetLengthComponents = 3,
    kInputSetAngle = 4,
    kInputSetDirection = 5,
};

// A label and the numeric field it names.
class qozDlgCtlPair {
public:
    qozDlgCtlPair() = default;
    qozDlgCtlPair(qozTextControl* label, qozFloatControl* field);
    qozDlgCtlPair(qozDialog* dialog, unsigned labelId, unsigned fieldId);

    // The label (none for id 0 or no dialog), then the field; 1.
    short SetPair(qozDialog* dialog, unsigned labelId, unsigned fieldId);
    // Only an edit control with the numeric flag is taken; any other control
    // leaves no field and beeps twice. Null clears the field. 0.
    short SetEdit(qozControl* field);
    short SetEdit(qozFloatControl* field);
    short SetEdit(qozDialog* dialog, unsigned fieldId);
    // The label only; 1.
    short SetText(qozDialog* dialog, unsigned labelId);
    void SetText(qozTextControl* text);
    // Whether the control is the label or the field; a click on the label
    // with `activate` focuses the field with its whole text selected.
    short UsesControl(unsigned id, short activate) const;
    short UsesControl(const qozControl* control, short activate) const;
    // Focuses the field and selects its text; false without a field.
    bool FocusField() const;

    qozControl* Label() const { return label; }
    qozFloatControl* Field() const { return field; }

private:
    qozControl* label = nullptr;
    qozFloatControl* field = nullptr;
};

class qozInputSet {
public:
    // A set that picks nothing and belongs to no dialog.
    qozInputSet() = default;
    qozInputSet(qozDialog* dialog, short enabled, unsigned type, const char* prompt);
    virtual ~qozInputSet() = default;
    qozInputSet(const qozInputSet&) = delete;
    qozInputSet& operator=(const qozInputSet&) = delete;

    // One pick: shows the prompt, refreshes the snap engine and lets its
    // snaps see every entity, runs the pick loop, restores the prompt line's
    // instruction; true when values were picked.
    virtual bool GetInputData();
    virtual bool UsesControl(unsigned id) const;
    virtual bool UsesControl(const qozControl* control) const;
    // Turned on (1) or off (0) as the dialog's active set.
    virtual void Activate(short on) { active = on; }
    // A click on one of the set's controls; whether one of its pairs took it.
    virtual bool ActivateControl(unsigned id);
    virtual bool ActivateControl(const qozControl* control);

    // Shows "<prefix> <text>" as a passing prompt message.
    void SetPrompt(const char* text);
    const std::string& GetPrompt() const { return prompt; }
    // The indicator becomes the dialog's control `id` (none for 0); its text
    // gets a trailing "*". Whether an indicator is set.
    short SetIndicatorControl(unsigned id);
    qozDialog* GetDialog() const { return dialog; }

    short enabled = 1;
    short advanceAfterInput = 0;
    unsigned type = kInputSetNone;
    short active = 0;

protected:
    // The pick loop. A plain set waits in the dialog until it ends or a new
    // option is chosen, and picks nothing.
    virtual bool _GetInputData();
    // Points picked in the drawing: exactly `count`, else false.
    bool pickPoints(short count, Pt3D* points);

    qozDialog* dialog = nullptr;
    qozUserObj* indicator = nullptr;
    std::string prompt;
};

// The common ground of the sets with X, Y and Z pairs (points, lengths and
// directions): their pairs and what a click on them does.
class qozInputSetComponents : public qozInputSet {
public:
    bool UsesControl(unsigned id) const override;
    bool UsesControl(const qozControl* control) const override;
    bool ActivateControl(unsigned id) override;
    bool ActivateControl(const qozControl* control) override;
    // Focuses the X field.
    void Activate(short on) override;

protected:
    qozInputSetComponents(qozDialog* dialog, short enabled, unsigned type, unsigned promptId, unsigned indicator,
                          unsigned xLabel, unsigned xField, unsigned yLabel, unsigned yField, unsigned zLabel,
                          unsigned zField);
    // With `load`, the values become the fields' loaded values; otherwise
    // they are only shown.
    void setComponents(double x, double y, double z, short load);
    // The fields' current values into the non-null outputs whose field is
    // there; true when one was read.
    short getComponents(double* x, double* y, double* z) const;

    qozDlgCtlPair components[3];
};

// A point: its X, Y and Z fields.
class qozInputSetXYZ : public qozInputSetComponents {
public:
    qozInputSetXYZ(qozDialog* dialog, short enabled, unsigned indicator, unsigned xLabel, unsigned xField,
                   unsigned yLabel, unsigned yField, unsigned zLabel, unsigned zField);

    short SetXText(unsigned id) { return components[0].SetText(dialog, id); }
    qozInputSetXYZ& SetXText(qozTextControl* text) { components[0].SetText(text); return *this; }
    short SetXEdit(unsigned id) { return components[0].SetEdit(dialog, id); }
    short SetXEdit(qozFloatControl* field) { return components[0].SetEdit(field); }
    short SetYText(unsigned id) { return components[1].SetText(dialog, id); }
    qozInputSetXYZ& SetYText(qozTextControl* text) { components[1].SetText(text); return *this; }
    short SetYEdit(unsigned id) { return components[1].SetEdit(dialog, id); }
    short SetYEdit(qozFloatControl* field) { return components[1].SetEdit(field); }
    short SetZText(unsigned id) { return components[2].SetText(dialog, id); }
    qozInputSetXYZ& SetZText(qozTextControl* text) { components[2].SetText(text); return *this; }
    short SetZEdit(unsigned id) { return components[2].SetEdit(dialog, id); }
    short SetZEdit(qozFloatControl* field) { return components[2].SetEdit(field); }

    void SetXYZ(double x, double y, double z, short load) { setComponents(x, y, z, load); }
    void SetXYZ(const Pt3D& p, short load) { setComponents(p.x, p.y, p.z, load); }
    short GetXYZ(double* x, double* y, double* z) const { return getComponents(x, y, z); }
    short GetXYZ(Pt3D& p) const { return getComponents(&p.x, &p.y, &p.z); }
    // Picked points shown in the current construction plane's coordinates.
    void DisplayCPCoords(short on) { showPlaneCoords = on ? 1 : 0; }

protected:
    bool _GetInputData() override;

    short showPlaneCoords = 0;
};

// A distance and its X, Y and Z components.
class qozInputSetLength : public qozInputSetComponents {
public:
    qozInputSetLength(qozDialog* dialog, short enabled, unsigned indicator, unsigned lengthLabel,
                      unsigned lengthField, unsigned xLabel, unsigned xField, unsigned yLabel, unsigned yField,
                      unsigned zLabel, unsigned zField);

    bool UsesControl(unsigned id) const override;
    bool UsesControl(const qozControl* control) const override;
    // The length pair measures by the length (type 2), a component pair by
    // the components (type 3).
    bool ActivateControl(unsigned id) override;
    bool ActivateControl(const qozControl* control) override;
    // Focuses the length field, else the X component field.
    void Activate(short on) override;

    short SetLText(unsigned id) { return lengthPair.SetText(dialog, id); }
    qozInputSetLength& SetLText(qozTextControl* text) { lengthPair.SetText(text); return *this; }
    short SetLEdit(unsigned id) { return lengthPair.SetEdit(dialog, id); }
    short SetLEdit(qozFloatControl* field) { return lengthPair.SetEdit(field); }
    short SetDXText(unsigned id) { return components[0].SetText(dialog, id); }
    qozInputSetLength& SetDXText(qozTextControl* text) { components[0].SetText(text); return *this; }
    short SetDXEdit(unsigned id) { return components[0].SetEdit(dialog, id); }
    short SetDXEdit(qozFloatControl* field) { return components[0].SetEdit(field); }
    short SetDYText(unsigned id) { return components[1].SetText(dialog, id); }
    qozInputSetLength& SetDYText(qozTextControl* text) { components[1].SetText(text); return *this; }
    short SetDYEdit(unsigned id) { return components[1].SetEdit(dialog, id); }
    short SetDYEdit(qozFloatControl* field) { return components[1].SetEdit(field); }
    short SetDZText(unsigned id) { return components[2].SetText(dialog, id); }
    qozInputSetLength& SetDZText(qozTextControl* text) { components[2].SetText(text); return *this; }
    short SetDZEdit(unsigned id) { return components[2].SetEdit(dialog, id); }
    short SetDZEdit(qozFloatControl* field) { return components[2].SetEdit(field); }

    // The last picked distance, in display units.
    double GetLength() const { return length; }

protected:
    bool _GetInputData() override;
    template <class Control>
    bool activate(Control control);

    double length = 0;
    qozDlgCtlPair lengthPair;
};

// A direction: its X, Y and Z components.
class qozInputSetVector : public qozInputSetComponents {
public:
    qozInputSetVector(qozDialog* dialog, short enabled, unsigned indicator, unsigned xLabel, unsigned xField,
                      unsigned yLabel, unsigned yField, unsigned zLabel, unsigned zField);

    short SetDXText(unsigned id) { return components[0].SetText(dialog, id); }
    qozInputSetVector& SetDXText(qozTextControl* text) { components[0].SetText(text); return *this; }
    short SetDXEdit(unsigned id) { return components[0].SetEdit(dialog, id); }
    short SetDXEdit(qozFloatControl* field) { return components[0].SetEdit(field); }
    short SetDYText(unsigned id) { return components[1].SetText(dialog, id); }
    qozInputSetVector& SetDYText(qozTextControl* text) { components[1].SetText(text); return *this; }
    short SetDYEdit(unsigned id) { return components[1].SetEdit(dialog, id); }
    short SetDYEdit(qozFloatControl* field) { return components[1].SetEdit(field); }
    short SetDZText(unsigned id) { return components[2].SetText(dialog, id); }
    qozInputSetVector& SetDZText(qozTextControl* text) { components[2].SetText(text); return *this; }
    short SetDZEdit(unsigned id) { return components[2].SetEdit(dialog, id); }
    short SetDZEdit(qozFloatControl* field) { return components[2].SetEdit(field); }

    void SetVector(double x, double y, double z, short load) { setComponents(x, y, z, load); }
    void SetVector(const Pt3D& v, short load) { setComponents(v.x, v.y, v.z, load); }
    short GetVector(double* x, double* y, double* z) const { return getComponents(x, y, z); }
    short GetVector(Pt3D& v) const { return getComponents(&v.x, &v.y, &v.z); }

protected:
    bool _GetInputData() override;
};

// An angle from two points, and a second field with its complement.
class qozInputSetAngle : public qozInputSet {
public:
    // A null prompt takes the default angle prompt.
    qozInputSetAngle(qozDialog* dialog, short enabled, unsigned indicator, unsigned angleLabel,
                     unsigned angleField, unsigned secondLabel, unsigned secondField, const char* prompt = nullptr);

    bool UsesControl(unsigned id) const override;
    bool UsesControl(const qozControl* control) const override;
    void Activate(short on) override;
    bool ActivateControl(unsigned id) override;
    bool ActivateControl(const qozControl* control) override;

    short SetAText(unsigned id) { return anglePair.SetText(dialog, id); }
    qozInputSetAngle& SetAText(qozTextControl* text) { anglePair.SetText(text); return *this; }
    short SetAEdit(unsigned id) { return anglePair.SetEdit(dialog, id); }
    short SetAEdit(qozFloatControl* field) { return anglePair.SetEdit(field); }

    // The last angle shown, in degrees.
    double GetAngle() const { return angle; }

protected:
    bool _GetInputData() override;
    // Shows an angle in the angle field (and its complement in the second).
    void showAngle(double degrees, const double* second);

    double angle = 0;
    qozDlgCtlPair anglePair;
    qozDlgCtlPair secondPair;
};

// An angle at a vertex from three points.
class qozInputSetAngle3Pt : public qozInputSetAngle {
public:
    qozInputSetAngle3Pt(qozDialog* dialog, short enabled, unsigned indicator, unsigned angleLabel,
                        unsigned angleField, unsigned secondLabel, unsigned secondField);

protected:
    bool _GetInputData() override;
};
