// The Linear Duplicate dialog: copies per row with the column offset (the
// total from the first place to the last, or one step), rows with their
// spacing (negative: the rows on the other side) and associative
// duplicates. OK with a column offset out of the work plane shows a message
// and keeps the dialog open. Its values persist in "drDialogs.ini", section
// "Linear Duplicate", written on OK only.
#pragma once

#include <memory>

#include "edit/duplicate_dialog_base.h"

class SolidClass;

class qozLinearDupDlgC : public qozDupDialogBase {
public:
    enum : unsigned {
        kPerRow = 103,
        kColX = 105, kColY = 107, kColZ = 109,
        kColAsTotal = 110, kColAsStep = 111,
        kRows = 114,
        kRowSpacing = 116,
        kRowX = 117, kRowY = 118, kRowZ = 119,
        kRowAsTotal = 120, kRowAsStep = 121,
        kAssoc = 122,
    };

    qozLinearDupDlgC(unsigned perRow, Pt3D colVector, unsigned rows, Pt3D rowVector, short assoc, unsigned a,
                     unsigned b);
    ~qozLinearDupDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    bool _ParamsOK() const;

    // The values, read after OK (model units; the vectors one step each).
    unsigned perRow = 5, rows = 3;
    Pt3D colVector, rowVector;

private:
    void _Open() override;
    void _OK(qozEvent& event) override;
    void _UpdateOK() override;

    qozRadioBtnSet m_colModes, m_rowModes;
    std::unique_ptr<qozInputSetLength> m_colSet, m_rowSet;
};

// Stores the dialog's values in a new linear feature pattern (sub-kind 253):
// the counts (capped at what the slots hold), the column step and the
// signed row step, the column and row directions.
bool XFORM_Synch_FASolid_Dialog(qozLinearDupDlgC* dialog, SolidClass* solid);
