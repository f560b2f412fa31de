// The construction-line dialog: places construction lines by a point of the
// construction plane, an angle from its X axis and an offset to the left of
// that direction. Apply adds one line (at the head of the document's list,
// one undoable command each) and leaves the dialog open for the next;
// Cancel ends it.
#pragma once

#include <memory>

#include "base/math/pt3d.h"
#include "ui/dialog.h"
#include "ui/input_set.h"

class LineClass;

class qozConstLineDlgC : public qozDialog {
public:
    static constexpr unsigned kAngleId = 102;
    static constexpr unsigned kOffsetId = 104;
    static constexpr unsigned kXId = 106;
    static constexpr unsigned kYId = 108;

    // a and b are the dialog's two option arguments, handed on b first.
    qozConstLineDlgC(unsigned a, unsigned b);
    ~qozConstLineDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The values the fields start from and Apply last read: degrees,
    // document units, construction-plane coordinates.
    double angle = 0;
    double offset = 0;
    Pt3D point;

private:
    void evtSYS_OID_APPLY(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void evtDLG_ConstLine(qozEvent& event);

    std::unique_ptr<qozInputSetAngle> m_angleSet;
    std::unique_ptr<qozInputSetLength> m_lengthSet;
    std::unique_ptr<qozInputSetXYZ> m_pointSet;
};

// The command of the construction-line dialog: builds it, runs it until
// Cancel and destroys it.
void LINE_ConstructionLineDialog();

// A construction line through p and q, stretched by twice the view width
// beyond both, regenerated; 0 with *line set, -1 for a null out pointer.
short kx_ConstructionLine(const Pt3D& p, const Pt3D& q, LineClass** line);
