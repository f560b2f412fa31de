// The Cylindrical Duplicate dialog.
#include "edit/cylin_dup_dialog.h"

#include "base/ini_file.h"
#include "base/units.h"
#include "edit/duplicate_dialog_support.h"
#include "edit/feature_patterns.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"

using dupdlg::text;

namespace {

constexpr const char* kSection = "Cylindrical Duplicate";
constexpr unsigned kTitle = 5505;
constexpr unsigned kCentreIds[3] = {qozCylinDupDlgC::kCentreX, qozCylinDupDlgC::kCentreY, qozCylinDupDlgC::kCentreZ};
constexpr unsigned kPlacement = QOZ_REF_SCREEN | QOZ_PLACE_CENTER;

} // namespace

qozCylinDupDlgC::qozCylinDupDlgC(unsigned a, unsigned b, bool offerAssoc)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {0, 0, 284, 325}, b, a, kSection)
{
    auto label = [this](unsigned id, const std::string& s, qozRect r) {
        AddControl(new qozTextControl(this, id, 4, s.c_str(), r));
    };
    auto field = [this](unsigned id, qozRect r) {
        AddControl(new qozFloatControl(this, id, qozFloatControl::kNumericFlag, 0.0, r));
    };
    AddControl(new qozGroupControl(this, 101, 0, text(2580).c_str(), {6, 4, 278, 122}));
    label(102, text(2581), {14, 22, 120, 38});
    AddControl(new qozEditControl(this, kCopies, 0, "", {124, 20, 180, 41}));
    const unsigned labels[3] = {2582, 2163, 2547};
    for (int i = 0; i < 3; ++i) {
        const short top = static_cast<short>(46 + 24 * i);
        label(104 + 2 * i, text(labels[i]), {14, short(top + 2), 60, short(top + 18)});
        field(kCentreIds[i], {62, top, 136, short(top + 21)});
    }
    AddControl(new qozGroupControl(this, 112, 0, text(2229).c_str(), {6, 126, 278, 174}));
    label(113, text(2160), {14, 146, 60, 162});
    field(kAngle, {62, 144, 136, 165});
    auto* total = new qozRadioBtnControl(this, kAsTotal, 0, text(2584).c_str(), {142, 136, 274, 152});
    auto* step = new qozRadioBtnControl(this, kAsStep, 0, text(2585).c_str(), {142, 154, 274, 170});
    AddControl(total);
    AddControl(step);
    m_modes.AddRadioBtn(total);
    m_modes.AddRadioBtn(step);
    AddControl(new qozGroupControl(this, 118, 0, text(5591).c_str(), {6, 178, 278, 270}));
    label(119, text(5516), {14, 196, 110, 212});
    AddControl(new qozEditControl(this, kRings, 0, "1", {112, 194, 168, 215}));
    label(120, text(5517), {14, 220, 110, 236});
    field(kSpacing, {112, 218, 186, 239});
    label(110, "Turn Angle", {14, 244, 110, 260});
    field(kTurnAngle, {112, 242, 186, 263});
    AddControl(new qozCheckBtnControl(this, kHexagon, 0, "Hexagon", {192, 196, 274, 214}));
    const short left = dupdlg::assocLeft(offerAssoc);
    AddControl(new qozCheckBtnControl(this, kAssoc, 0, text(2586).c_str(), {left, 274, short(left + 190), 290}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(129).c_str(), {196, 294, 274, 317}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(128).c_str(), {110, 294, 188, 317}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    m_centreSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 104, kCentreX, 106, kCentreY, 108, kCentreZ);
    m_angleSet = std::make_unique<qozInputSetAngle>(this, 1, 0, 113, kAngle, 0, 0);
    m_spacingSet = std::make_unique<qozInputSetLength>(this, 1, 0, 120, kSpacing, 0, 0, 0, 0, 0, 0);
    AddInputSet(m_centreSet.get(), 0);
    AddInputSet(m_angleSet.get(), 0);
    AddInputSet(m_spacingSet.get(), 0);
    RestorePosition(kPlacement, 0);
    _RestoreFromIni();
}

qozCylinDupDlgC::~qozCylinDupDlgC() { SavePosition(); }

void qozCylinDupDlgC::_RestoreFromIni()
{
    const IniFile ini(DLGC_DialogsIniPath(), false);
    copies = dupdlg::readCount(ini, kSection, "NumCopies", 10);
    centre = dupdlg::readPoint(ini, kSection, "RotCenter", centre);
    m_angle.angle = dupdlg::readAngle(ini, kSection, "Angle", 360);
    turnAngle = dupdlg::readAngle(ini, kSection, "TurnAngle", 0);
    m_angle.asTotal = ini.GetBool(kSection, "AngleAsTotal", true) ? 1 : 0;
    assoc = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
    rings = dupdlg::readCount(ini, kSection, "NumRings", 1);
    if (rings == 0) rings = 1;
    spacing = dupdlg::readSpacing(ini, kSection, "Spacing", 2);
    hexagon = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

bool qozCylinDupDlgC::SetSpacing(double v)
{
    if (!(v > 0)) return false;
    spacing = v;
    return true;
}

void qozCylinDupDlgC::EnableAssocDups(short on) { EnableControl(kAssoc, on); }

void qozCylinDupDlgC::EnableCenterPicking(short on)
{
    centrePicking = on;
    if (on != 0) return;
    for (unsigned id : kCentreIds) DisableControl(id);
    ActivateInputSet(m_angleSet.get());
}

void qozCylinDupDlgC::DispatchEvent(unsigned id, qozEvent& event)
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
    case kCentreX: case kCentreY: case kCentreZ: case kTurnAngle: case kAngle: case kSpacing:
        if (!dupdlg::isTextChange(event) || !m_open) return;
        _UpdateOK();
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
    case kHexagon:
        if (!dupdlg::isCheckClick(event)) return;
        hexagon = dupdlg::checked(*this, kHexagon) ? 1 : 0;
        _HexagonChanged(true);
        _UpdateOK();
        event.handled = 1;
        return;
    default: return;
    }
}

void qozCylinDupDlgC::_SyncControls()
{
    m_open = false;
    dupdlg::showCount(*this, kCopies, copies);
    dupdlg::showPoint(*this, kCentreIds, UNIT_ConvertXYZTo(centre, -1));
    dupdlg::showNumber(*this, kAngle, m_angle.angle);
    dupdlg::showNumber(*this, kTurnAngle, turnAngle);
    dupdlg::setChecked(*this, kAsTotal, m_angle.asTotal != 0);
    dupdlg::setChecked(*this, kAsStep, m_angle.asTotal == 0);
    dupdlg::showCount(*this, kRings, rings);
    dupdlg::showNumber(*this, kSpacing, UNIT_ConvertTo(spacing, -1));
    dupdlg::setChecked(*this, kHexagon, hexagon != 0);
    dupdlg::setChecked(*this, kAssoc, assoc != 0);
    ShowControl(kAssoc, dupdlg::firstSelectedLinkable() ? 1 : 0);
    if (centrePicking == 0)
        for (unsigned cid : kCentreIds) DisableControl(cid);
    _HexagonChanged(false);
    m_open = true;
    _UpdateOK();
}

void qozCylinDupDlgC::_HexagonChanged(bool clicked)
{
    if (hexagon != 0) {
        dupdlg::setChecked(*this, kAsTotal, true);
        dupdlg::setChecked(*this, kAsStep, false);
        m_angle.asTotal = 1;
        DisableControl(kAsStep);
        if (clicked) dupdlg::showNumber(*this, kTurnAngle, m_angle.Step(copies) * 0.5);
        DisableControl(kTurnAngle);
    } else {
        EnableControl(kAsStep);
        if (clicked) {
            EnableControl(kTurnAngle);
            dupdlg::showNumber(*this, kTurnAngle, 0);
        }
    }
}

bool qozCylinDupDlgC::_ParamsOK() const
{
    if (copies <= 1 || rings == 0) return false;
    if (!dupdlg::readPointFields(*this, kCentreIds, nullptr)) return false;
    if (!dupdlg::parses(*this, kTurnAngle) || !dupdlg::parses(*this, kAngle)) return false;
    // The spacing field is what OK reads: it must parse and be above 0.
    double s = 0;
    return dupdlg::parses(*this, kSpacing, &s) && s > 0;
}

void qozCylinDupDlgC::_UpdateOK() { dupdlg::enableOK(*this, {kCopies, kRings}, _ParamsOK()); }

void qozCylinDupDlgC::_SwitchMode(bool toTotal)
{
    ActivateInputSet(m_angleSet.get());
    dupdlg::switchAngleMode(*this, m_angle, copies, kAngle, kAsTotal, kAsStep, toTotal);
}

void qozCylinDupDlgC::_OK(qozEvent& event)
{
    if (!dupdlg::isPush(event)) return;
    event.handled = 1;
    if (!_ParamsOK()) return;
    Pt3D p;
    if (dupdlg::readPointFields(*this, kCentreIds, &p)) centre = UNIT_ConvertXYZFrom(p, -1);
    double v = 0;
    if (dupdlg::parses(*this, kAngle, &v)) m_angle.angle = DUP_ClampAngle(v);
    if (dupdlg::parses(*this, kTurnAngle, &v)) turnAngle = DUP_ClampAngle(v);
    if (dupdlg::parses(*this, kSpacing, &v)) spacing = UNIT_ConvertFrom(v, -1);
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutUINT32(kSection, "NumCopies", copies);
    dupdlg::writePoint(ini, kSection, "RotCenter", centre);
    ini.PutDFLOAT(kSection, "Angle", m_angle.angle);
    ini.PutDFLOAT(kSection, "TurnAngle", turnAngle);
    ini.PutBool(kSection, "AngleAsTotal", m_angle.asTotal != 0);
    ini.PutBool(kSection, "AssocDups", assoc != 0);
    ini.PutUINT32(kSection, "NumRings", rings);
    ini.PutDFLOAT(kSection, "Spacing", spacing);
    ini.PutBool(kSection, "DoGrid", hexagon != 0);
    Terminate(1);
}

bool XFORM_Synch_FASolid_Dialog_Cylin(qozDialog* dialog, SolidClass* solid, bool load, bool init)
{
    auto* d = dynamic_cast<qozCylinDupDlgC*>(dialog);
    if (d == nullptr || solid == nullptr) return false;
    FaSlots s(*solid);
    if (load) {
        d->copies = s.count(0) <= 0 ? 1 : static_cast<unsigned>(s.count(0));
        if (d->AngleAsTotal() != 0) d->SetTotalAngle(s.real(1));
        else d->SetStepAngle(s.real(0));
        d->centre = s.point(1);
        d->SetNumRings(static_cast<unsigned>(s.count(1) < 0 ? 0 : s.count(1)));
        d->SetSpacing(s.real(2));
        d->SetGridCheck(s.flag(1));
        d->SetTurnAngle(s.real(3));
        return true;
    }
    if (init) s.point(0) = DUP_PlaneNormal();
    bool changed = false;
    changed |= dupdlg::store(s.count(0), FA_SlotCount(d->copies));
    changed |= dupdlg::store(s.real(0), d->GetStepAngle());
    changed |= dupdlg::store(s.real(1), d->GetTotalAngle());
    changed |= dupdlg::store(s.point(1), d->centre);
    changed |= dupdlg::store(s.count(1), FA_SlotCount(d->GetNumRings()));
    changed |= dupdlg::store(s.real(2), d->GetSpacing());
    changed |= dupdlg::store(s.flag(1), d->GetGridCheck());
    changed |= dupdlg::store(s.real(3), d->GetTurnAngle());
    return init || changed;
}
