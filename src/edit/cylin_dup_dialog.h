// The Cylindrical Duplicate dialog: copies per ring around an axis (the
// angle the total or one step), rings along the axis with their spacing, a
// turn of each ring against the one before, the staggered "Hexagon" rings
// and associative duplicates. Its values persist in "drDialogs.ini",
// section "Cylindrical Duplicate", written on OK only.
#pragma once

#include "edit/duplicate_dialog_base.h"

class SolidClass;

class qozCylinDupDlgC : public qozRingDupDialogBase {
public:
    enum : unsigned {
        kCopies = 103,
        kCentreX = 105, kCentreY = 107, kCentreZ = 109,
        kTurnAngle = 111,
        kAngle = 114,
        kAsTotal = 115, kAsStep = 116,
        kAssoc = 117,
        kRings = 121, kSpacing = 122,
        kHexagon = 123,
    };

    qozCylinDupDlgC(unsigned a, unsigned b, bool offerAssoc);
    ~qozCylinDupDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    double GetTurnAngle() const { return turnAngle; }
    void SetTurnAngle(double v) { turnAngle = DUP_ClampAngle(v); }
    short GetGridCheck() const { return hexagon; }
    void SetGridCheck(short v) { hexagon = v != 0 ? 1 : 0; }
    bool _ParamsOK() const;

private:
    void _RestoreFromIni();
    void _Open() override;
    void _HexagonChanged(bool clicked);
    void _UpdateOK() override;
    void _OK(qozEvent& event) override;

    double turnAngle = 90;
    short hexagon = 0;
};

// Exchanges the dialog's values with a cylindrical feature pattern (sub-kind
// 251), by the rule of the polar routine.
bool XFORM_Synch_FASolid_Dialog_Cylin(qozDialog* dialog, SolidClass* solid, bool load, bool init);
