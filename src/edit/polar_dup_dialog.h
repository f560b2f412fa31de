// The Polar Duplicate dialog: how many copies go around a centre, through
// what angle (the total or one step), whether they turn with the rotation
// or are only carried around (about a reference point), concentric rings
// and their spacing, the polar grid and associative duplicates. Its values
// persist in "drDialogs.ini", section "Polar Duplicate", written on OK only.
#pragma once

#include "edit/duplicate_dialog_base.h"

class SolidClass;

class qozPolarDupDlgC : public qozRingDupDialogBase {
public:
    enum : unsigned {
        kCopies = 103,
        kCentreX = 105, kCentreY = 107, kCentreZ = 109,
        kTranslate = 110,
        kRefX = 112, kRefY = 114, kRefZ = 116,
        kAngle = 119,
        kAsTotal = 120, kAsStep = 121,
        kAssoc = 122,
        kRings = 126, kSpacing = 127,
        kGrid = 128,
    };

    qozPolarDupDlgC(unsigned a, unsigned b, bool offerAssoc);
    ~qozPolarDupDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    short GetGridCheck() const { return grid; }
    void SetGridCheck(short v) { grid = v != 0 ? 1 : 0; }
    short GetAssocDups() const;
    // Whether OK may be pressed now.
    bool _ParamsOK() const;

    // Read after OK (model units).
    short rotateDups = 1;
    Pt3D reference{0, 0, 1};

private:
    void _RestoreFromIni();
    void _Open() override;
    void _GridCHKChanged();
    void _EnableReference();
    void _UpdateOK() override;
    void _OK(qozEvent& event) override;

    short grid = 0;
    std::unique_ptr<qozInputSetXYZ> m_refSet;
};

// Exchanges the dialog's values with a polar feature pattern (sub-kind
// 254): `load` solid to dialog (true); else dialog to solid, `init` for a
// new pattern (true), otherwise whether any value changed.
bool XFORM_Synch_FASolid_Dialog_Polar(qozDialog* dialog, SolidClass* solid, bool load, bool init);
