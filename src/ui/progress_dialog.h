// The small modeless dialog that long operations show while they run: one or
// two labels, one or two bars filled in proportion to a fraction from 0 to 1,
// and an optional Cancel button. It has no event loop of its own, redraws
// only what changed and never closes itself: Cancel only sets a latch that
// the running operation polls.
#pragma once

#include <string>

#include "base/draw_records.h"
#include "ui/dialog.h"

// Style bits.
enum qozProgressStyle : unsigned {
    QOZ_PROGRESS_SECOND_BAR = 0x1,   // a second label and a second bar
    QOZ_PROGRESS_CANCEL = 0x2,       // a Cancel button
    QOZ_PROGRESS_SECOND_LABEL = 0x4, // a second label without a bar
};

class qozProgressDlgC : public qozDialog {
public:
    static constexpr qozRect kBar1{16, 28, 263, 50};
    static constexpr qozRect kBar2{16, 84, 263, 105};
    static constexpr RGB8 kBar1Colour{0, 0, 255};
    static constexpr RGB8 kBar2Colour{30, 144, 255};

    qozProgressDlgC(unsigned style, uintptr_t userData = 0, unsigned flags = 0);
    qozProgressDlgC(qozDialog* parent, unsigned style, uintptr_t userData = 0, unsigned flags = 0);

    // Shows the text (null as "") unless force is 0 and it is the text last shown.
    void SetLabel1(const char* text, short force = 0);
    void SetLabel2(const char* text, short force = 0);
    void SetProgressVal1(double fraction);
    void SetProgressVal2(double fraction);
    void SetLabel1Width(short width);
    void SetLabel2Width(short width);
    short GetLabel1Width() const;
    short GetLabel2Width() const;
    short CancelBtnHit() const { return cancelled; }

    double GetProgressVal1() const { return value1; }
    double GetProgressVal2() const { return value2; }

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Paints a whole bar as its value says (also after the platform redrew
    // the dialog over it).
    void PaintBar(short which);

private:
    void build(unsigned style);
    void setLabel(unsigned id, std::string& kept, const char* text, short force);
    void setLabelWidth(unsigned id, short width);
    short labelWidth(unsigned id) const;
    void _SetProgressVal(double fraction, double& stored, const qozRect& bar, RGB8 colour);
    void evtDLG_Progress(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);

    unsigned style = 0;
    std::string label1; // at most 255 characters
    double value1 = 0.0;
    std::string label2;
    double value2 = 0.0;
    short cancelled = 0;
};
