// The integer and real pages of the material editor: a number field and a
// slider over the argument's range (or its recommended range), the value
// kept within the range it allows.
#pragma once

#include "render/dialogs/shader_arg_pages.h"

class qozSliderControl;

// Integer arguments (int, unsigned, short, unsigned short): every slider
// movement writes the value.
class IntCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kField = 121, kSlider = 122;
    IntCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    // The slider over minimum to maximum: its own raw steps when the range
    // lies within 0 to 65535, else mapped onto 65535 steps; an arrow step
    // of a twentieth of the span (1 for none) and a page of a fifth (2).
    void SetMinMaxRange(long long minimum, long long maximum);

private:
    bool readField(long long& value) const;
    void setSlider(long long value);
    long long sliderValue() const;
    void clampToRange(long long& value) const;

    short m_sliderSet = 0;
    bool m_mapped = false;
    long long m_min = 0, m_max = 0;
    short m_minOpen = 1, m_maxOpen = 1;
};

// Real arguments (float, double), shown in the unit of their sub-type: a
// thumb drag writes at each step, arrow and page clicks only show the
// value until the next drop, typed change or OK.
class FloatCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kField = 123, kSlider = 124;
    FloatCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    // -1000 and 1000 for open ends; 140 steps; an arrow step of a
    // twentieth of the span and a page of a fifth.
    void SetMinMaxRange(double minimum, short minOpen, double maximum, short maxOpen);
    unsigned SubType() const { return m_subType; }

private:
    unsigned m_subType = 12;
    // The allowed range, in internal units.
    double m_min = 0, m_max = 0;
    short m_minOpen = 1, m_maxOpen = 1;
};

// Argument sub-types of reals and their conversion between internal
// units (inches, square and cubic inches) and the document's unit; false
// for a sub-type that is no real's.
enum : unsigned { kSubFloatNone = 12, kSubFloatLength = 13, kSubFloatArea = 14, kSubFloatVolume = 15 };
bool RMD_ConvertToSubType(double& value, unsigned subType);
bool RMD_ConvertFromSubType(double& value, unsigned subType);
