// The base of the dialogs that edit one render style with a live preview,
// and its parameter pages: one page per argument of the style, grouped by
// style type. A page reads its argument's value and range from the edited
// style when shown and reports every change; the dialog writes the value
// into the style and restarts the countdown that ends in a preview, so a
// burst of changes costs one preview.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"

class qozCheckBtnControl;
class qozCountdownTimer;
class qozDropDownControl;
class qozFloatControl;
class qozRenderImage;
class qozRenderStyle;
class qozShader;
class qozSliderControl;
class qozTextControl;
class qozRenderDlgC;
class IntCtlRSPage;
class FloatCtlRSPage;
class BoolCtlRSPage;
class ColorCtlRSPage;
class EnumCtlRSPage;

// A slider over a range: its ends, its number of steps (at least 1, at
// most 65535 whatever the span), the arrow step and the page step.
struct RSD_Slider {
    double minimum = 0, maximum = 0;
    unsigned short steps = 1;
    double stepIncr = 0, pageIncr = 0;
};
// Reals: a span with a fraction gets tenths as steps (arrow step 0), a
// whole span one step per unit (arrow step 1); a page is a fifth.
RSD_Slider RSD_FloatSlider(double minimum, double maximum);
// Integers: an arrow step of a twentieth of the span (1 when that is 0)
// and a page of a fifth (2 when that is 0).
RSD_Slider RSD_IntSlider(long long minimum, long long maximum);
// Whether an argument of a style type shows 0 to 10 when its range is open
// (the stroke arguments of "lines and colour fill").
bool RSD_IsStrokeArg(const char* type, const char* name);
// The label of a real page as a range marks it: " (%)" for 0 to 1, the
// degree mark (Mac Roman 0xA1) for a maximum of 360, else unchanged. `marked`
// says the label has been marked already (and is set when it is now).
std::string RSD_MarkLabel(const std::string& label, double minimum, double maximum, bool& marked);

class RenderStyleParamCtlPage : public qozCtlPage {
public:
    RenderStyleParamCtlPage(qozRenderDlgC* dialog, unsigned id, const char* kind, unsigned userData);

    void SetParameterName(const std::string& name) { m_name = name; }
    std::string GetParameterName() const { return m_name; }
    short Top() const { return m_top; }
    short GetWidth() const { return short(m_right - m_left + 1); }
    short GetHeight() const { return short(m_bottom - m_top + 1); }
    void Deactivate() override { Activate(0, 1); }
    // The dialog's typed NotifyArgChanged of the kind, then its plain one.
    virtual void CommitChange();
    // The id of the page's n-th control (from 1).
    unsigned ControlId(unsigned n) const { return m_pageId * 65536u + n; }

protected:
    qozShader* shader() const;
    template <class C> C* add(C* control)
    {
        AddControl(control, 0);
        return control;
    }

    qozRenderDlgC* m_dialog;
    unsigned m_pageId;
    short m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
    std::string m_name;
};

class FloatCtlRSPage : public RenderStyleParamCtlPage {
public:
    FloatCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& origin, const char* label, unsigned userData);
    void Activate(short show, short how) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    void SetMinMaxRange(double minimum, short minOpen, double maximum, short maxOpen);
    // The field's value in the argument's own unit (divided by the scale).
    double GetParameterValue() const;
    float Scale() const { return m_scale; }

private:
    bool m_marked = false;
    float m_scale = 1.0f;
    std::string m_label;
    qozTextControl* m_labelControl;
    qozFloatControl* m_field;
    qozSliderControl* m_slider;
};

class IntCtlRSPage : public RenderStyleParamCtlPage {
public:
    IntCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& origin, const char* label, unsigned userData);
    void Activate(short show, short how) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    void SetMinMaxRange(long long minimum, long long maximum);
    long long GetParameterValue() const;
    // Whether the argument is signed (types 1 and 33).
    bool IsSigned() const { return m_signed; }

private:
    void showValue(long long value);
    void setSlider(long long value);
    long long sliderValue() const;

    short m_ignoreNextField = 0;
    bool m_raw = true;
    bool m_signed = true;
    long long m_min = 0, m_max = 0;
    qozFloatControl* m_field;
    qozSliderControl* m_slider;
};

class BoolCtlRSPage : public RenderStyleParamCtlPage {
public:
    BoolCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& origin, const char* label, unsigned userData);
    void Activate(short show, short how) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    bool GetParameterValue() const;

private:
    qozCheckBtnControl* m_check;
};

// A colour: a swatch the page paints, a click on it opens the colour
// picker, and the value as "red, green, blue".
class ColorCtlRSPage : public RenderStyleParamCtlPage {
public:
    ColorCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& origin, const char* label, unsigned userData);
    void Activate(short show, short how) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    RGB8 GetParameterValue() const { return m_colour; }
    const qozRect& Swatch() const { return m_swatch; }

private:
    void drawSwatch();
    void showValue();

    RGB8 m_colour{0, 0, 0};
    qozRect m_swatch;
    qozTextControl* m_value;
};

// An enumeration: the list shows the names of the argument's values (its
// domain texts) and writes the value of the chosen one.
class EnumCtlRSPage : public RenderStyleParamCtlPage {
public:
    EnumCtlRSPage(qozRenderDlgC* dialog, unsigned id, const qozPoint& origin, unsigned userData);
    void Activate(short show, short how) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    // The value of the chosen item (0 without values).
    unsigned GetParameterValue() const;
    const std::vector<std::string>& ItemNames() const { return m_names; }

private:
    std::vector<unsigned> m_values;
    std::vector<std::string> m_names;
    qozDropDownControl* m_list;
};

// The pages of one style type, shown and hidden together.
class RenderStyleMultiCtlPage : public qozCtlPage {
public:
    RenderStyleMultiCtlPage(qozRenderDlgC* dialog, unsigned id, unsigned unused);
    void AddSubPage(RenderStyleParamCtlPage* page);
    void Activate(short show, short how) override;
    void Deactivate() override { Activate(0, 1); }
    void DispatchEvent(unsigned id, qozEvent& event) override;
    virtual void CommitChange();
    void SetHeight(unsigned short height) { m_height = height; }
    unsigned short GetHeight() const { return m_height; }
    const std::vector<std::unique_ptr<RenderStyleParamCtlPage>>& Pages() const { return m_pages; }

private:
    unsigned short m_height = 0;
    std::vector<std::unique_ptr<RenderStyleParamCtlPage>> m_pages;
    qozRenderDlgC* m_dialog;
};

class qozRenderDlgC : public qozDialog {
public:
    static constexpr short PreviewGrpWd = 174, ChkHt = 16, BtnHt = 22, BtnWd = 85, PreviewHt = 170, PreviewWd = 170,
                           PageWd = 140, GrpLblHt = 16, LblHt = 13, LblWd = 75, vOffset = 5, hOffset = 5,
                           vMargin = 5, hMargin = 5;
    static constexpr size_t kStyleNameLength = 63;

    qozRenderDlgC(unsigned id, const char* title, const qozRect& rect, const char* iniSection, unsigned flags,
                  unsigned userData);
    ~qozRenderDlgC() override;
    qozRenderDlgC(const qozRenderDlgC&) = delete;
    qozRenderDlgC& operator=(const qozRenderDlgC&) = delete;

    qozShader* GetShader() const;
    // An event that no handler took goes to the current group of pages.
    void DispatchEvent(unsigned id, qozEvent& event) override;

    virtual void NotifyArgChanged() {}
    virtual void NotifyArgChanged(const IntCtlRSPage& page);
    virtual void NotifyArgChanged(const FloatCtlRSPage& page);
    virtual void NotifyArgChanged(const BoolCtlRSPage& page);
    virtual void NotifyArgChanged(const ColorCtlRSPage& page);
    virtual void NotifyArgChanged(const EnumCtlRSPage& page);
    virtual void SyncUpdateBtnText(unsigned) {}
    virtual void UpdatePreview(short) {}
    // Restarts the countdown when a preview is pending.
    virtual void _SetNeedsUpdate(short);

    // The user's copy of a style file of a style folder: with a name, its
    // path alone; without, the current style's, copied there from the
    // first directory that has it when the user has none yet.
    std::string _GetIniFileName(unsigned folderId, const char* name) const;

    void SetStyleName(const char* name);
    const char* StyleName() const { return m_styleName; }
    qozCountdownTimer& Timer() { return *m_timer; }

protected:
    std::map<std::string, std::unique_ptr<RenderStyleMultiCtlPage>> m_pages;
    RenderStyleMultiCtlPage* m_currentPage = nullptr;
    std::unique_ptr<qozRenderStyle> m_style;
    std::unique_ptr<qozRenderImage> m_previewImage;
    qozRect m_previewRect{0, 0, -1, -1};
    short m_needsUpdate = 0;
    char m_styleName[kStyleNameLength + 1] = {};
    std::unique_ptr<qozCountdownTimer> m_timer;
};
