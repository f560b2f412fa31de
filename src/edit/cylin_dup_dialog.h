// The Cylindrical Duplicate dialog: copies per ring around an axis (the
// angle the total or one step), rings along the axis with their spacing, a
// turn of each ring against the one before, the staggered "Hexagon" rings
// and associative duplicates. Its values persist in "drDialogs.ini",
// section "Cylindrical Duplicate", written on OK only.
#pragma once

#include <memory>

#include "base/math/pt3d.h"
#include "edit/duplicate_support.h"
#include "ui/dialog.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

class SolidClass;

class qozCylinDupDlgC : public qozDialog {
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

    double GetStepAngle() const { return m_angle.Step(copies); }
    void SetStepAngle(double v) { m_angle.SetStep(v); }
    double GetTotalAngle() const { return m_angle.Total(copies); }
    void SetTotalAngle(double v) { m_angle.SetTotal(v); }
    short AngleAsTotal() const { return m_angle.asTotal; }
    double GetTurnAngle() const { return turnAngle; }
    void SetTurnAngle(double v) { turnAngle = DUP_ClampAngle(v); }
    unsigned GetNumRings() const { return rings; }
    void SetNumRings(unsigned n) { rings = n == 0 ? 1 : n; }
    double GetSpacing() const { return spacing; }
    bool SetSpacing(double v);
    short GetGridCheck() const { return hexagon; }
    void SetGridCheck(short v) { hexagon = v != 0 ? 1 : 0; }
    void EnableAssocDups(short on);
    void EnableCenterPicking(short on);
    bool _ParamsOK() const;

    // Read after OK (model units).
    Pt3D centre;
    unsigned copies = 0;
    short assoc = 0;

private:
    void _RestoreFromIni();
    void _SyncControls();
    void _HexagonChanged(bool clicked);
    void _UpdateOK();
    void _OK(qozEvent& event);
    void _SwitchMode(bool toTotal);

    DupAngle m_angle;
    double turnAngle = 90;
    unsigned rings = 1;
    double spacing = 2;
    short hexagon = 0;
    short centrePicking = 1;
    bool m_open = false;
    qozRadioBtnSet m_modes;
    std::unique_ptr<qozInputSetXYZ> m_centreSet;
    std::unique_ptr<qozInputSetAngle> m_angleSet;
    std::unique_ptr<qozInputSetLength> m_spacingSet;
};

// Exchanges the dialog's values with a cylindrical feature pattern (sub-kind
// 251), by the rule of the polar routine.
bool XFORM_Synch_FASolid_Dialog_Cylin(qozDialog* dialog, SolidClass* solid, bool load, bool init);
