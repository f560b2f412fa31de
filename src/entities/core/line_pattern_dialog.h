// The line pattern dialog: a list of the patterns of the table, and a scale
// typed in a numeric field or set with a slider that follows it. The line
// pattern command runs it for the selected entities or, with nothing
// selected, for the current pen.
#pragma once

#include <cstdint>

#include "ui/dialog.h"

class qozListControl;
class qozFloatControl;
class qozSliderControl;

class qozLinePatternDlgC : public qozDialog {
  public:
    // The smallest scale the dialog gives; the slider ends at 10, a typed
    // scale may be larger.
    static constexpr double kMinScale = 0.1;
    static constexpr double kSliderMax = 10.0;

    // A pattern id outside the table starts on the solid line.
    qozLinePatternDlgC(short patternId, double scale, uintptr_t userData = 0, unsigned flags = 0);
    ~qozLinePatternDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    short PatternId() const { return patternId; }
    double Scale() const { return scale; }

  private:
    void evtDLG_LinePattern(qozEvent& event);
    void evtLST_Patterns(qozEvent& event);
    void evtEDT_Scale(qozEvent& event);
    void evtSLD_Scale(qozEvent& event);
    void fillList();

    short patternId = 0;
    double scale = 1.0;
    qozListControl* list = nullptr;
    qozFloatControl* scaleEdit = nullptr;
    qozSliderControl* scaleSlider = nullptr;
    // Set while the slider writes the edit, so that the edit's change
    // notice does not move the slider back.
    bool sliderWritesEdit = false;
};

// Runs the dialog modally on the pattern and scale given (0 and 1 for null)
// under the title (the dialog's own for null). OK stores the chosen pattern
// and scale into the non-null outputs and returns 1; otherwise 0 and the
// outputs stay as they were.
short DLG_LineFontMgr(short* id, double* scale, const char* title);

// The line pattern command. It offers the pattern and scale of the last
// selected entity in list order (of the current pen when nothing is
// selected), shown at the active drawing view's scale. On OK the current
// pen takes them; with a selection they go to the selected entities as one
// undo command and the current pen is put back. `changed` (may be null)
// receives 1 when the current pen kept the new values, else 0. 1 on OK, 0
// on Cancel.
short LFM_DialogMgr(short* changed);
