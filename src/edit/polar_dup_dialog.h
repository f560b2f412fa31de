// The Polar Duplicate dialog: how many copies go around a centre, through
// what angle (the total or one step), whether they turn with the rotation
// or are only carried around (about a reference point), concentric rings
// and their spacing, the polar grid and associative duplicates. Its values
// persist in "drDialogs.ini", section "Polar Duplicate", written on OK only.
#pragma once

#include <memory>

#include "base/math/pt3d.h"
#include "edit/duplicate_support.h"
#include "ui/dialog.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

class SolidClass;

class qozPolarDupDlgC : public qozDialog {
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

    double GetStepAngle() const { return m_angle.Step(copies); }
    void SetStepAngle(double v) { m_angle.SetStep(v); }
    double GetTotalAngle() const { return m_angle.Total(copies); }
    void SetTotalAngle(double v) { m_angle.SetTotal(v); }
    short AngleAsTotal() const { return m_angle.asTotal; }
    unsigned GetNumRings() const { return rings; }
    void SetNumRings(unsigned n) { rings = n == 0 ? 1 : n; }
    double GetSpacing() const { return spacing; }
    bool SetSpacing(double v);
    short GetGridCheck() const { return grid; }
    void SetGridCheck(short v) { grid = v != 0 ? 1 : 0; }
    short GetAssocDups() const;
    void EnableAssocDups(short on);
    void EnableCenterPicking(short on);
    // Whether OK may be pressed now.
    bool _ParamsOK() const;

    // Read after OK (model units).
    unsigned copies = 0;
    Pt3D centre;
    short rotateDups = 1;
    Pt3D reference{0, 0, 1};
    short assoc = 0;

private:
    void _RestoreFromIni();
    void _SyncControls();
    void _GridCHKChanged();
    void _EnableReference();
    void _UpdateOK();
    void _OK(qozEvent& event);
    void _SwitchMode(bool toTotal);

    DupAngle m_angle;
    unsigned rings = 1;
    double spacing = 2;
    short grid = 0;
    short centrePicking = 1;
    bool m_open = false;
    qozRadioBtnSet m_modes;
    std::unique_ptr<qozInputSetXYZ> m_centreSet, m_refSet;
    std::unique_ptr<qozInputSetAngle> m_angleSet;
    std::unique_ptr<qozInputSetLength> m_spacingSet;
};

// Exchanges the dialog's values with a polar feature pattern (sub-kind
// 254): `load` solid to dialog (true); else dialog to solid, `init` for a
// new pattern (true), otherwise whether any value changed.
bool XFORM_Synch_FASolid_Dialog_Polar(qozDialog* dialog, SolidClass* solid, bool load, bool init);
