// The Spherical Duplicate dialog: the sphere's centre, a reference point
// (the pole axis runs from the centre through it) and a meridian point
// (spanning the meridian plane with the other two), the vertical copies
// along the meridian and the horizontal copies around the pole axis, each
// with its angle as the total or one step, and associative duplicates. OK
// with the three points on one line shows the "Error" message and keeps the
// dialog open. Its values persist in "drDialogs.ini", section "Spherical
// Duplicate", written on OK only.
#pragma once

#include "edit/duplicate_dialog_base.h"

class SolidClass;

class qozSpherDupDlgC : public qozDupDialogBase {
public:
    enum : unsigned {
        kVerCopies = 103,
        kHorCopies = 105,
        kCentreX = 107, kCentreY = 109, kCentreZ = 111,
        kRefX = 113, kRefY = 115, kRefZ = 117,
        kMerX = 119, kMerY = 121, kMerZ = 123,
        kVerAngle = 127,
        kHorAngle = 129,
        kVerAsTotal = 130, kVerAsStep = 131,
        kHorAsTotal = 132, kHorAsStep = 133,
        kAssoc = 134,
    };

    qozSpherDupDlgC(unsigned a, unsigned b, bool offerAssoc);
    ~qozSpherDupDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    double GetVerStepAngle() const { return m_ver.Step(verCopies); }
    double GetHorStepAngle() const { return m_hor.Step(horCopies); }
    void SetVerStepAngle(double v) { m_ver.SetStep(v); }
    void SetHorStepAngle(double v) { m_hor.SetStep(v); }
    double GetVerTotalAngle() const { return m_ver.Total(verCopies); }
    double GetHorTotalAngle() const { return m_hor.Total(horCopies); }
    void SetVerTotalAngle(double v) { m_ver.SetTotal(v); }
    void SetHorTotalAngle(double v) { m_hor.SetTotal(v); }
    short VerAngleAsTotal() const { return m_ver.asTotal; }
    short HorAngleAsTotal() const { return m_hor.asTotal; }
    void EnableCenterPicking(short on);
    bool _ParamsOK() const;

    // Read after OK (model units); the meridian axis from the three points.
    Pt3D centre, reference{0, 0, 1}, meridian{0, 0, 1};
    Pt3D meridianAxis{0, 1, 0};
    unsigned verCopies = 0, horCopies = 0;

private:
    void _RestoreFromIni();
    void _Open() override;
    void _UpdateOK() override;
    void _OK(qozEvent& event) override;
    void _SwitchMode(DupAngle& angle, unsigned n, unsigned field, unsigned total, unsigned step, bool toTotal,
                     qozInputSetAngle* set);

    DupAngle m_ver, m_hor;
    short centrePicking = 1;
    qozRadioBtnSet m_verModes, m_horModes;
    std::unique_ptr<qozInputSetXYZ> m_centreSet, m_refSet, m_merSet;
    std::unique_ptr<qozInputSetAngle> m_verSet, m_horSet;
};

// Exchanges the dialog's values with a spherical feature pattern (sub-kind
// 252): loading shows the stored steps in step mode, so that OK without
// edits changes nothing.
bool XFORM_Synch_FASolid_Dialog_Sphere(qozDialog* dialog, SolidClass* solid, bool load, bool init);
