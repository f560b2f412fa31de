// The "Arrow Sizes" dialog: the arrowhead of a pen in five linked fields
// (dot diameter or slash length, arrow length, arrow height across the
// line, the side and the opening angle). Changing a field recomputes the
// others at once; the pen changes as the user types and Cancel gives it
// back exactly as it was.
#pragma once

#include "entities/core/pen.h"
#include "ui/dialog.h"

class qozArrowSizeDlgC : public qozDialog {
public:
    static constexpr unsigned kDotId = 101;
    static constexpr unsigned kLengthId = 102;
    static constexpr unsigned kHeightId = 103;
    static constexpr unsigned kSideId = 104;
    static constexpr unsigned kAngleId = 105;

    // `text` (may be null) goes before the title.
    qozArrowSizeDlgC(kxLineFont& pen, const char* text, unsigned userData, unsigned dialogFlags);
    ~qozArrowSizeDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

private:
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_ArrowSize(unsigned id, qozEvent& event);
    void evtES_Arrow(unsigned id, qozEvent& event);
    short _ReadControlValue(unsigned id, float& value);
    void _SyncEdits(unsigned id);
    void showLength(unsigned id, double inches);
    void showAngle(unsigned id, double degrees);

    kxLineFont& m_pen;
    kxLineFont m_saved;
    bool m_busy = false;
};

// Runs the dialog on `pen`, titled by `title`: true after OK.
bool DIMEN_ArrowSizeDialog(kxLineFont& pen, const char* title);
