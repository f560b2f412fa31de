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
    : qozRingDupDialogBase(text(kTitle).c_str(), {0, 0, 284, 325}, a, b, kSection, kAssoc,
                           {kCopies, {kCentreX, kCentreY, kCentreZ}, kAngle, kAsTotal, kAsStep, kRings, kSpacing})
{
    AddControl(new qozGroupControl(this, 101, 0, text(2580).c_str(), {6, 4, 278, 122}));
    addLabel(102, text(2581), {14, 22, 76, 38});
    AddControl(new qozEditControl(this, kCopies, 0, "", {78, 20, 126, 41}));
    const unsigned labels[3] = {2582, 2163, 2547};
    for (int i = 0; i < 3; ++i) {
        const short top = static_cast<short>(46 + 24 * i);
        addLabel(104 + 2 * i, text(labels[i]), {14, short(top + 2), 76, short(top + 18)});
        addField(kCentreIds[i], {78, top, 136, short(top + 21)});
    }
    AddControl(new qozGroupControl(this, 112, 0, text(2229).c_str(), {6, 126, 278, 174}));
    addLabel(113, text(2160), {14, 146, 76, 162});
    addField(kAngle, {78, 144, 136, 165});
    addModeRadios(m_modes, kAsTotal, text(2584), {142, 136, 274, 152}, kAsStep, text(2585), {142, 154, 274, 170});
    AddControl(new qozGroupControl(this, 118, 0, text(5591).c_str(), {6, 178, 278, 270}));
    addLabel(119, text(5516), {14, 196, 110, 212});
    AddControl(new qozEditControl(this, kRings, 0, "1", {112, 194, 168, 215}));
    addLabel(120, text(5517), {14, 220, 110, 236});
    addField(kSpacing, {112, 218, 186, 239});
    addLabel(110, "Turn Angle", {14, 244, 110, 260});
    addField(kTurnAngle, {112, 242, 186, 263});
    AddControl(new qozCheckBtnControl(this, kHexagon, 0, "Hexagon", {192, 196, 274, 214}));
    const short left = dupdlg::assocLeft(offerAssoc);
    AddControl(new qozCheckBtnControl(this, kAssoc, 0, text(2586).c_str(), {left, 274, short(left + 190), 290}));
    addButtons(110, 294);
    addRingInputSets(104, 113, 120);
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
    readRingSettings(ini);
    turnAngle = dupdlg::readAngle(ini, kSection, "TurnAngle", 0);
    hexagon = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

void qozCylinDupDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (DispatchShared(id, event) || DispatchRing(id, event)) return;
    switch (id) {
    case kTurnAngle:
        FieldChanged(event);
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

void qozCylinDupDlgC::_Open()
{
    m_open = false;
    showRingValues();
    dupdlg::showNumber(*this, kTurnAngle, turnAngle);
    dupdlg::setChecked(*this, kHexagon, hexagon != 0);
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

bool qozCylinDupDlgC::_ParamsOK() const { return ringParamsOK(true) && dupdlg::parses(*this, kTurnAngle); }

void qozCylinDupDlgC::_UpdateOK() { updateRingOK(_ParamsOK()); }

void qozCylinDupDlgC::_OK(qozEvent& event)
{
    if (!dupdlg::isPush(event)) return;
    event.handled = 1;
    if (!_ParamsOK()) return;
    takeRingFields();
    double v = 0;
    if (dupdlg::parses(*this, kTurnAngle, &v)) turnAngle = DUP_ClampAngle(v);
    IniFile ini(DLGC_DialogsIniPath(), true);
    writeRingSettings(ini);
    ini.PutDFLOAT(kSection, "TurnAngle", turnAngle);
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
