// The Polar Duplicate dialog.
#include "edit/polar_dup_dialog.h"

#include "base/ini_file.h"
#include "base/units.h"
#include "edit/duplicate_dialog_support.h"
#include "edit/feature_patterns.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"

using dupdlg::text;

namespace {

constexpr const char* kSection = "Polar Duplicate";
constexpr unsigned kTitle = 2579;
constexpr unsigned kCentreIds[3] = {qozPolarDupDlgC::kCentreX, qozPolarDupDlgC::kCentreY, qozPolarDupDlgC::kCentreZ};
constexpr unsigned kRefIds[3] = {qozPolarDupDlgC::kRefX, qozPolarDupDlgC::kRefY, qozPolarDupDlgC::kRefZ};
constexpr unsigned kPlacement = QOZ_REF_SCREEN | QOZ_PLACE_CENTER;

} // namespace

qozPolarDupDlgC::qozPolarDupDlgC(unsigned a, unsigned b, bool offerAssoc)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {0, 0, 284, 325}, b, a, kSection)
{
    auto label = [this](unsigned id, unsigned textId, qozRect r) {
        AddControl(new qozTextControl(this, id, 4, text(textId).c_str(), r));
    };
    auto field = [this](unsigned id, qozRect r) {
        AddControl(new qozFloatControl(this, id, qozFloatControl::kNumericFlag, 0.0, r));
    };
    AddControl(new qozGroupControl(this, 101, 0, text(2580).c_str(), {6, 4, 278, 122}));
    label(102, 2581, {14, 22, 120, 38});
    AddControl(new qozEditControl(this, kCopies, 0, "", {124, 20, 180, 41}));
    // Centre and reference point side by side: labels then fields.
    const unsigned centreLabels[3] = {2582, 2163, 2547}, refLabels[3] = {2583, 2163, 2547};
    for (int i = 0; i < 3; ++i) {
        const short top = static_cast<short>(46 + 24 * i);
        label(104 + 2 * i, centreLabels[i], {14, short(top + 2), 60, short(top + 18)});
        field(kCentreIds[i], {62, top, 136, short(top + 21)});
        label(111 + 2 * i, refLabels[i], {142, short(top + 2), 196, short(top + 18)});
        field(kRefIds[i], {198, top, 272, short(top + 21)});
    }
    AddControl(new qozCheckBtnControl(this, kTranslate, 0, text(2587).c_str(), {186, 22, 276, 40}));
    AddControl(new qozGroupControl(this, 117, 0, text(2229).c_str(), {6, 126, 278, 174}));
    label(118, 2160, {14, 146, 60, 162});
    field(kAngle, {62, 144, 136, 165});
    auto* total = new qozRadioBtnControl(this, kAsTotal, 0, text(2584).c_str(), {142, 136, 274, 152});
    auto* step = new qozRadioBtnControl(this, kAsStep, 0, text(2585).c_str(), {142, 154, 274, 170});
    AddControl(total);
    AddControl(step);
    m_modes.AddRadioBtn(total);
    m_modes.AddRadioBtn(step);
    AddControl(new qozGroupControl(this, 123, 0, text(5592).c_str(), {6, 178, 278, 246}));
    label(124, 5516, {14, 196, 110, 212});
    AddControl(new qozEditControl(this, kRings, 0, "1", {112, 194, 168, 215}));
    label(125, 5517, {14, 220, 110, 236});
    field(kSpacing, {112, 218, 186, 239});
    AddControl(new qozCheckBtnControl(this, kGrid, 0, text(5518).c_str(), {192, 196, 274, 214}));
    const short left = dupdlg::assocLeft(offerAssoc);
    AddControl(new qozCheckBtnControl(this, kAssoc, 0, text(2586).c_str(),
                                      {left, 252, short(left + 190), 270}));
    // Built at each other's places, then swapped into their own.
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(129).c_str(), {196, 290, 274, 313}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(128).c_str(), {110, 290, 188, 313}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    m_centreSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 104, kCentreX, 106, kCentreY, 108, kCentreZ);
    m_refSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 111, kRefX, 113, kRefY, 115, kRefZ);
    m_angleSet = std::make_unique<qozInputSetAngle>(this, 1, 0, 118, kAngle, 0, 0);
    m_spacingSet = std::make_unique<qozInputSetLength>(this, 1, 0, 125, kSpacing, 0, 0, 0, 0, 0, 0);
    AddInputSet(m_centreSet.get(), 0);
    AddInputSet(m_refSet.get(), 0);
    AddInputSet(m_angleSet.get(), 0);
    AddInputSet(m_spacingSet.get(), 0);
    RestorePosition(kPlacement, 0);
    _RestoreFromIni();
}

qozPolarDupDlgC::~qozPolarDupDlgC() { SavePosition(); }

void qozPolarDupDlgC::_RestoreFromIni()
{
    const IniFile ini(DLGC_DialogsIniPath(), false);
    copies = dupdlg::readCount(ini, kSection, "NumCopies", 10);
    centre = dupdlg::readPoint(ini, kSection, "RotCenter", centre);
    rotateDups = ini.GetBool(kSection, "RotateDups", true) ? 1 : 0;
    reference = dupdlg::readPoint(ini, kSection, "RotRef", reference);
    m_angle.angle = dupdlg::readAngle(ini, kSection, "Angle", 360);
    m_angle.asTotal = ini.GetBool(kSection, "AngleAsTotal", true) ? 1 : 0;
    assoc = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
    rings = dupdlg::readCount(ini, kSection, "NumRings", 1);
    if (rings == 0) rings = 1;
    spacing = dupdlg::readSpacing(ini, kSection, "Spacing", 2);
    grid = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

bool qozPolarDupDlgC::SetSpacing(double v)
{
    if (!(v > 0)) return false;
    spacing = v;
    return true;
}

short qozPolarDupDlgC::GetAssocDups() const { return dupdlg::allSelectedLinkable() ? assoc : 0; }

void qozPolarDupDlgC::EnableAssocDups(short on) { EnableControl(kAssoc, on); }

void qozPolarDupDlgC::EnableCenterPicking(short on)
{
    centrePicking = on;
    if (on != 0) return;
    for (unsigned id : kCentreIds) DisableControl(id);
    ActivateInputSet(m_angleSet.get());
}

void qozPolarDupDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: _OK(event); return;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); return;
    case SYS_OID_DIALOG:
        if (dupdlg::isOpening(event)) _SyncControls();
        return;
    case kCopies:
    case kRings:
        if (!dupdlg::isTextChange(event) || !m_open) return;
        {
            unsigned n = 0;
            if (dupdlg::count(*this, id, false, &n)) (id == kCopies ? copies : rings) = n;
            _UpdateOK();
        }
        event.handled = 1;
        return;
    case kCentreX: case kCentreY: case kCentreZ: case kRefX: case kRefY: case kRefZ: case kAngle: case kSpacing:
        if (!dupdlg::isTextChange(event) || !m_open) return;
        _UpdateOK();
        event.handled = 1;
        return;
    case kTranslate:
        if (!dupdlg::isCheckClick(event)) return;
        rotateDups = dupdlg::checked(*this, kTranslate) ? 0 : 1;
        _EnableReference();
        event.handled = 1;
        return;
    case kAsTotal:
    case kAsStep:
        if (!dupdlg::isRadioClick(event)) return;
        _SwitchMode(id == kAsTotal);
        event.handled = 1;
        return;
    case kAssoc:
        if (!dupdlg::isCheckClick(event)) return;
        assoc = dupdlg::checked(*this, kAssoc) ? 1 : 0;
        event.handled = 1;
        return;
    case kGrid:
        if (!dupdlg::isCheckClick(event)) return;
        grid = dupdlg::checked(*this, kGrid) ? 1 : 0;
        _GridCHKChanged();
        _UpdateOK();
        event.handled = 1;
        return;
    default: return;
    }
}

void qozPolarDupDlgC::_SyncControls()
{
    m_open = false;
    dupdlg::showCount(*this, kCopies, copies);
    dupdlg::showPoint(*this, kCentreIds, UNIT_ConvertXYZTo(centre, -1));
    dupdlg::setChecked(*this, kTranslate, rotateDups == 0);
    dupdlg::showPoint(*this, kRefIds, UNIT_ConvertXYZTo(reference, -1));
    dupdlg::showNumber(*this, kAngle, m_angle.angle);
    dupdlg::setChecked(*this, kAsTotal, m_angle.asTotal != 0);
    dupdlg::setChecked(*this, kAsStep, m_angle.asTotal == 0);
    dupdlg::showCount(*this, kRings, rings);
    dupdlg::showNumber(*this, kSpacing, UNIT_ConvertTo(spacing, -1));
    dupdlg::setChecked(*this, kGrid, grid != 0);
    dupdlg::setChecked(*this, kAssoc, assoc != 0);
    ShowControl(kAssoc, dupdlg::allSelectedLinkable() ? 1 : 0);
    if (centrePicking == 0)
        for (unsigned cid : kCentreIds) DisableControl(cid);
    m_open = true;
    _GridCHKChanged();
    _EnableReference();
    _UpdateOK();
}

void qozPolarDupDlgC::_GridCHKChanged()
{
    if (grid != 0) {
        dupdlg::setChecked(*this, kAsTotal, true);
        dupdlg::setChecked(*this, kAsStep, false);
        m_angle.asTotal = 1;
        DisableControl(kAsStep);
        DisableControl(kCopies);
    } else {
        EnableControl(kAsStep);
        EnableControl(kCopies);
    }
}

// The reference point is used only while the copies are carried, not
// turned: its fields are offered then alone.
void qozPolarDupDlgC::_EnableReference()
{
    const short on = rotateDups == 0 ? 1 : 0;
    for (unsigned cid : kRefIds) EnableControl(cid, on);
    for (unsigned cid : {111u, 113u, 115u}) EnableControl(cid, on);
}

bool qozPolarDupDlgC::_ParamsOK() const
{
    if (copies <= 1 || rings == 0) return false;
    if (grid == 0 && !dupdlg::readPointFields(*this, kCentreIds, nullptr)) return false;
    if (!dupdlg::readPointFields(*this, kRefIds, nullptr)) return false;
    if (!dupdlg::parses(*this, kAngle)) return false;
    // The ring spacing is checked too: OK reads it.
    double s = 0;
    return dupdlg::parses(*this, kSpacing, &s) && s > 0;
}

void qozPolarDupDlgC::_UpdateOK() { dupdlg::enableOK(*this, {kCopies, kRings}, _ParamsOK()); }

void qozPolarDupDlgC::_SwitchMode(bool toTotal)
{
    ActivateInputSet(m_angleSet.get());
    dupdlg::switchAngleMode(*this, m_angle, copies, kAngle, kAsTotal, kAsStep, toTotal);
}

void qozPolarDupDlgC::_OK(qozEvent& event)
{
    if (!dupdlg::isPush(event)) return;
    event.handled = 1;
    unsigned n = 0;
    if (!_ParamsOK() || !dupdlg::count(*this, kCopies, false, &n)) return;
    Pt3D p;
    if (dupdlg::readPointFields(*this, kCentreIds, &p)) centre = UNIT_ConvertXYZFrom(p, -1);
    rotateDups = dupdlg::checked(*this, kTranslate) ? 0 : 1;
    if (dupdlg::readPointFields(*this, kRefIds, &p)) reference = UNIT_ConvertXYZFrom(p, -1);
    double v = 0;
    if (dupdlg::parses(*this, kAngle, &v)) m_angle.angle = DUP_ClampAngle(v);
    if (dupdlg::parses(*this, kSpacing, &v)) spacing = UNIT_ConvertFrom(v, -1);
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutUINT32(kSection, "NumCopies", copies);
    dupdlg::writePoint(ini, kSection, "RotCenter", centre);
    ini.PutBool(kSection, "RotateDups", rotateDups != 0);
    dupdlg::writePoint(ini, kSection, "RotRef", reference);
    ini.PutDFLOAT(kSection, "Angle", m_angle.angle);
    ini.PutBool(kSection, "AngleAsTotal", m_angle.asTotal != 0);
    ini.PutBool(kSection, "AssocDups", assoc != 0);
    ini.PutUINT32(kSection, "NumRings", rings);
    ini.PutDFLOAT(kSection, "Spacing", spacing);
    ini.PutBool(kSection, "DoGrid", grid != 0);
    Terminate(1);
}

bool XFORM_Synch_FASolid_Dialog_Polar(qozDialog* dialog, SolidClass* solid, bool load, bool init)
{
    auto* d = dynamic_cast<qozPolarDupDlgC*>(dialog);
    if (d == nullptr || solid == nullptr) return false;
    FaSlots s(*solid);
    if (load) {
        d->copies = s.count(0) == 0 ? 1 : static_cast<unsigned>(s.count(0));
        if (d->AngleAsTotal() != 0) d->SetTotalAngle(s.real(1));
        else d->SetStepAngle(s.real(0));
        d->rotateDups = s.flag(0);
        d->centre = s.point(2);
        d->reference = s.point(3);
        d->SetNumRings(static_cast<unsigned>(s.count(1) < 0 ? 0 : s.count(1)));
        d->SetSpacing(s.real(2));
        d->SetGridCheck(s.flag(1));
        return true;
    }
    if (init) {
        s.point(0) = DUP_PlaneNormal();
        s.point(1) = DUP_PlaneXAxis();
    }
    bool changed = false;
    changed |= dupdlg::store(s.count(0), FA_SlotCount(d->copies));
    changed |= dupdlg::store(s.real(0), d->GetStepAngle());
    changed |= dupdlg::store(s.real(1), d->GetTotalAngle());
    changed |= dupdlg::store(s.flag(0), d->rotateDups);
    changed |= dupdlg::store(s.point(2), d->centre);
    changed |= dupdlg::store(s.point(3), d->reference);
    changed |= dupdlg::store(s.count(1), FA_SlotCount(d->GetNumRings()));
    changed |= dupdlg::store(s.real(2), d->GetSpacing());
    changed |= dupdlg::store(s.flag(1), d->GetGridCheck());
    return init || changed;
}
