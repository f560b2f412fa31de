// The bases of the duplicate dialogs.
#include "edit/duplicate_dialog_base.h"

#include "base/ini_file.h"
#include "base/units.h"
#include "edit/duplicate_dialog_support.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"

qozDupDialogBase::qozDupDialogBase(const char* title, qozRect bounds, unsigned a, unsigned b, const char* section,
                                   unsigned assocId)
    : qozDialog(SYS_OID_DIALOG, title, bounds, b, a, section), m_assocId(assocId)
{
}

void qozDupDialogBase::addLabel(unsigned id, const std::string& text, qozRect r)
{
    AddControl(new qozTextControl(this, id, 4, text.c_str(), r));
}

void qozDupDialogBase::addField(unsigned id, qozRect r)
{
    AddControl(new qozFloatControl(this, id, qozFloatControl::kNumericFlag, 0.0, r));
}

void qozDupDialogBase::addModeRadios(qozRadioBtnSet& modes, unsigned totalId, const std::string& totalText,
                                     qozRect totalRect, unsigned stepId, const std::string& stepText, qozRect stepRect)
{
    auto* total = new qozRadioBtnControl(this, totalId, 0, totalText.c_str(), totalRect);
    auto* step = new qozRadioBtnControl(this, stepId, 0, stepText.c_str(), stepRect);
    AddControl(total);
    AddControl(step);
    modes.AddRadioBtn(total);
    modes.AddRadioBtn(step);
}

void qozDupDialogBase::addButtons(short okLeft, short top)
{
    // Built at each other's places, then swapped into their own.
    const short cancelLeft = static_cast<short>(okLeft + 86), bottom = static_cast<short>(top + 23);
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, dupdlg::text(129).c_str(),
                                     {cancelLeft, top, short(cancelLeft + 78), bottom}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, dupdlg::text(128).c_str(),
                                     {okLeft, top, short(okLeft + 78), bottom}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
}

bool qozDupDialogBase::DispatchShared(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK) {
        _OK(event);
    } else if (id == SYS_OID_CANCEL) {
        DLG_EndOnPush(*this, event, 0);
    } else if (id == SYS_OID_DIALOG) {
        if (dupdlg::isOpening(event)) _Open();
    } else if (id == m_assocId) {
        if (!dupdlg::isCheckClick(event)) return true;
        assoc = dupdlg::checked(*this, m_assocId) ? 1 : 0;
        event.handled = 1;
    } else {
        return false;
    }
    return true;
}

bool qozDupDialogBase::FieldChanged(qozEvent& event)
{
    if (!dupdlg::isTextChange(event) || !m_open) return false;
    _UpdateOK();
    event.handled = 1;
    return true;
}

qozRingDupDialogBase::qozRingDupDialogBase(const char* title, qozRect bounds, unsigned a, unsigned b,
                                           const char* section, unsigned assocId, const Ids& ids)
    : qozDupDialogBase(title, bounds, a, b, section, assocId), m_ids(ids), m_section(section)
{
}

void qozRingDupDialogBase::addRingInputSets(unsigned centreLabel, unsigned angleLabel, unsigned spacingLabel)
{
    m_centreSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, centreLabel, m_ids.centre[0], centreLabel + 2,
                                                   m_ids.centre[1], centreLabel + 4, m_ids.centre[2]);
    m_angleSet = std::make_unique<qozInputSetAngle>(this, 1, 0, angleLabel, m_ids.angle, 0, 0);
    m_spacingSet = std::make_unique<qozInputSetLength>(this, 1, 0, spacingLabel, m_ids.spacing, 0, 0, 0, 0, 0, 0);
}

bool qozRingDupDialogBase::SetSpacing(double v)
{
    if (!(v > 0)) return false;
    spacing = v;
    return true;
}

void qozRingDupDialogBase::EnableCenterPicking(short on)
{
    centrePicking = on;
    if (on != 0) return;
    for (unsigned id : m_ids.centre) DisableControl(id);
    ActivateInputSet(m_angleSet.get());
}

void qozRingDupDialogBase::readRingSettings(const IniFile& ini)
{
    copies = dupdlg::readCount(ini, m_section, "NumCopies", 10);
    centre = dupdlg::readPoint(ini, m_section, "RotCenter", centre);
    m_angle.angle = dupdlg::readAngle(ini, m_section, "Angle", 360);
    m_angle.asTotal = ini.GetBool(m_section, "AngleAsTotal", true) ? 1 : 0;
    assoc = ini.GetBool(m_section, "AssocDups", false) ? 1 : 0;
    rings = dupdlg::readCount(ini, m_section, "NumRings", 1);
    if (rings == 0) rings = 1;
    spacing = dupdlg::readSpacing(ini, m_section, "Spacing", 2);
}

void qozRingDupDialogBase::writeRingSettings(IniFile& ini) const
{
    ini.PutUINT32(m_section, "NumCopies", copies);
    dupdlg::writePoint(ini, m_section, "RotCenter", centre);
    ini.PutDFLOAT(m_section, "Angle", m_angle.angle);
    ini.PutBool(m_section, "AngleAsTotal", m_angle.asTotal != 0);
    ini.PutBool(m_section, "AssocDups", assoc != 0);
    ini.PutUINT32(m_section, "NumRings", rings);
    ini.PutDFLOAT(m_section, "Spacing", spacing);
}

void qozRingDupDialogBase::showRingValues()
{
    dupdlg::showCount(*this, m_ids.copies, copies);
    dupdlg::showPoint(*this, m_ids.centre, UNIT_ConvertXYZTo(centre, -1));
    dupdlg::showNumber(*this, m_ids.angle, m_angle.angle);
    dupdlg::setChecked(*this, m_ids.asTotal, m_angle.asTotal != 0);
    dupdlg::setChecked(*this, m_ids.asStep, m_angle.asTotal == 0);
    dupdlg::showCount(*this, m_ids.rings, rings);
    dupdlg::showNumber(*this, m_ids.spacing, UNIT_ConvertTo(spacing, -1));
    dupdlg::setChecked(*this, m_assocId, assoc != 0);
}

bool qozRingDupDialogBase::DispatchRing(unsigned id, qozEvent& event)
{
    if (id == m_ids.copies || id == m_ids.rings) {
        if (!dupdlg::isTextChange(event) || !m_open) return true;
        unsigned n = 0;
        if (dupdlg::count(*this, id, false, &n)) (id == m_ids.copies ? copies : rings) = n;
        _UpdateOK();
        event.handled = 1;
        return true;
    }
    if (id == m_ids.asTotal || id == m_ids.asStep) {
        if (!dupdlg::isRadioClick(event)) return true;
        ActivateInputSet(m_angleSet.get());
        dupdlg::switchAngleMode(*this, m_angle, copies, m_ids.angle, m_ids.asTotal, m_ids.asStep, id == m_ids.asTotal);
        event.handled = 1;
        return true;
    }
    if (id == m_ids.angle || id == m_ids.spacing || id == m_ids.centre[0] || id == m_ids.centre[1] ||
        id == m_ids.centre[2]) {
        FieldChanged(event);
        return true;
    }
    return false;
}

bool qozRingDupDialogBase::ringParamsOK(bool withCentre) const
{
    if (copies <= 1 || rings == 0) return false;
    if (withCentre && !dupdlg::readPointFields(*this, m_ids.centre, nullptr)) return false;
    if (!dupdlg::parses(*this, m_ids.angle)) return false;
    // The ring spacing is checked too: OK reads it.
    double s = 0;
    return dupdlg::parses(*this, m_ids.spacing, &s) && s > 0;
}

void qozRingDupDialogBase::takeRingFields()
{
    Pt3D p;
    if (dupdlg::readPointFields(*this, m_ids.centre, &p)) centre = UNIT_ConvertXYZFrom(p, -1);
    double v = 0;
    if (dupdlg::parses(*this, m_ids.angle, &v)) m_angle.angle = DUP_ClampAngle(v);
    if (dupdlg::parses(*this, m_ids.spacing, &v)) spacing = UNIT_ConvertFrom(v, -1);
}
