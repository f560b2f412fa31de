// The drawing view properties dialog: shows and collects a drawing view's
// name, scale, frame, display switches, modes, hidden-line dash length,
// section options and hidden-line pen styles in its members. The caller
// fills the members, runs the dialog and applies them on OK.
#pragma once

#include <cstdint>

#include "ui/dialog.h"

class qozAuxPropsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kName = 102, kRenderList = 104, kShadeList = 106, kLineList = 108,
                              kScale = 110, kDash = 112, kFrameLeft = 115, kFrameRight = 117, kFrameBottom = 119,
                              kFrameTop = 121, kNoBorder = 122, kShowFrame = 123, kDrawName = 124, kDrawScale = 125,
                              kSectionHatch = 126, kSectionOnly = 127, kProjectCurves = 128, kFrozen = 129,
                              kSimplify = 130, kFirstPenStyle = 131, kFirstPenLabel = 136, kPenGroup = 141;
    // The list value of precise hidden lines, which views store as 7.
    static constexpr int32_t kPreciseListValue = 36;

    qozAuxPropsDlgC(unsigned userData, unsigned flags);
    // Saves the position.
    ~qozAuxPropsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Copies at most 255 characters.
    void SetName(const char* text);
    // The name copied into the buffer (at most length - 1 characters and
    // the terminating zero) and the buffer; the name itself without one.
    const char* GetName(char* buffer, unsigned length) const;

    double scale = 1.0;
    short nameEditable = 1;
    char name[256] = "";
    double frameLeft = 0, frameRight = 0, frameBottom = 0, frameTop = 0;
    short noBorder = 0, showFrame = 0, drawName = 0, drawScale = 0, projectCurves = 0, frozen = 0,
          simplifyCurves = 0;
    int32_t renderMode = 0, shadeMode = 0, lineMode = 0;
    double dashSize = 0;
    short isSection = 0, sectionHatch = 0, sectionOnly = 0;
    long penStyles[5] = {0, 0, 0, 0, 0};

private:
    void evtDLG_AuxProps(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void _GreyOKButton();
    void _GreyPenStylesGRP();
    int32_t listValue(unsigned id) const;
    unsigned listIndex(unsigned id) const;
    short checked(unsigned id) const;
    void setChecked(unsigned id, short on);
};
