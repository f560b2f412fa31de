// The bases of the duplicate dialogs. Every one answers OK, Cancel, its
// opening, a number field's text change and its associative check box
// alike, and is built of the same labels and number fields; the polar and
// the cylindrical dialogs also share the copies around a centre, the angle
// as the total or one step, and concentric rings at a spacing, with the
// settings that keep them.
#pragma once

#include <memory>
#include <string>

#include "base/math/pt3d.h"
#include "edit/duplicate_dialog_support.h"
#include "edit/duplicate_support.h"
#include "ui/dialog.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

class IniFile;

class qozDupDialogBase : public qozDialog {
public:
    void EnableAssocDups(short on) { EnableControl(m_assocId, on); }

    short assoc = 0;

protected:
    qozDupDialogBase(const char* title, qozRect bounds, unsigned a, unsigned b, const char* section, unsigned assocId);

    void addLabel(unsigned id, const std::string& text, qozRect r);
    void addField(unsigned id, qozRect r);
    // The radio pair of an angle (or a length) as the total or one step.
    void addModeRadios(qozRadioBtnSet& modes, unsigned totalId, const std::string& totalText, qozRect totalRect,
                       unsigned stepId, const std::string& stepText, qozRect stepRect);
    // OK and Cancel side by side, OK at `okLeft`, each 78 pixels wide.
    void addButtons(short okLeft, short top);

    // OK, Cancel, the opening and the associative box; true when `id` was
    // one of them.
    bool DispatchShared(unsigned id, qozEvent& event);
    // A number field's text changed while the dialog is open: OK follows
    // the fields. True when the event was taken.
    bool FieldChanged(qozEvent& event);

    virtual void _Open() = 0;
    virtual void _OK(qozEvent& event) = 0;
    virtual void _UpdateOK() = 0;

    bool m_open = false;
    const unsigned m_assocId;
};

class qozRingDupDialogBase : public qozDupDialogBase {
public:
    double GetStepAngle() const { return m_angle.Step(copies); }
    void SetStepAngle(double v) { m_angle.SetStep(v); }
    double GetTotalAngle() const { return m_angle.Total(copies); }
    void SetTotalAngle(double v) { m_angle.SetTotal(v); }
    short AngleAsTotal() const { return m_angle.asTotal; }
    unsigned GetNumRings() const { return rings; }
    void SetNumRings(unsigned n) { rings = n == 0 ? 1 : n; }
    double GetSpacing() const { return spacing; }
    bool SetSpacing(double v);
    void EnableCenterPicking(short on);

    // Read after OK (model units).
    unsigned copies = 0;
    Pt3D centre;

protected:
    struct Ids {
        unsigned copies, centre[3], angle, asTotal, asStep, rings, spacing;
    };
    qozRingDupDialogBase(const char* title, qozRect bounds, unsigned a, unsigned b, const char* section,
                         unsigned assocId, const Ids& ids);

    // The input sets of the centre, the angle and the ring spacing, whose
    // labels are the given controls.
    void addRingInputSets(unsigned centreLabel, unsigned angleLabel, unsigned spacingLabel);
    // The settings both dialogs keep, with every value checked.
    void readRingSettings(const IniFile& ini);
    void writeRingSettings(IniFile& ini) const;
    // The fields shown from the values.
    void showRingValues();
    // The copies' and the rings' counts, and the angle's radios; true when
    // the event was taken.
    bool DispatchRing(unsigned id, qozEvent& event);
    // The fields OK reads: the centre (unless left out), the angle, and a
    // spacing above 0; the counts.
    bool ringParamsOK(bool withCentre) const;
    // The centre, the angle and the spacing read back from their fields.
    void takeRingFields();
    void updateRingOK(bool paramsOK) { dupdlg::enableOK(*this, {m_ids.copies, m_ids.rings}, paramsOK); }

    const Ids m_ids;
    DupAngle m_angle;
    unsigned rings = 1;
    double spacing = 2;
    short centrePicking = 1;
    qozRadioBtnSet m_modes;
    std::unique_ptr<qozInputSetXYZ> m_centreSet;
    std::unique_ptr<qozInputSetAngle> m_angleSet;
    std::unique_ptr<qozInputSetLength> m_spacingSet;

private:
    const char* const m_section;
};
