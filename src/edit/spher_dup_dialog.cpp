// The Spherical Duplicate dialog.
#include "edit/spher_dup_dialog.h"

#include "base/ini_file.h"
#include "base/units.h"
#include "edit/duplicate_dialog_support.h"
#include "edit/feature_patterns.h"
#include "edit/transform_engine.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"

using dupdlg::text;

namespace {

constexpr const char* kSection = "Spherical Duplicate";
constexpr const char* kTitle = "Spherical Duplicate";
using D = qozSpherDupDlgC;
constexpr unsigned kCentreIds[3] = {D::kCentreX, D::kCentreY, D::kCentreZ};
constexpr unsigned kRefIds[3] = {D::kRefX, D::kRefY, D::kRefZ};
constexpr unsigned kMerIds[3] = {D::kMerX, D::kMerY, D::kMerZ};
constexpr unsigned kPlacement = QOZ_REF_SCREEN | QOZ_PLACE_CENTER;

} // namespace

qozSpherDupDlgC::qozSpherDupDlgC(unsigned a, unsigned b, bool offerAssoc)
    : qozDupDialogBase(kTitle, {0, 0, 324, 350}, a, b, kSection, kAssoc)
{
    AddControl(new qozGroupControl(this, 101, 0, text(5601).c_str(), {6, 4, 318, 118}));
    const unsigned headers[3] = {5598, 5599, 5600};
    const unsigned rows[3] = {2546, 2163, 2547};
    const unsigned* columns[3] = {kCentreIds, kRefIds, kMerIds};
    for (int c = 0; c < 3; ++c) {
        const short left = static_cast<short>(14 + 100 * c);
        addLabel(0, text(headers[c]), {short(left + 18), 20, short(left + 96), 36});
        for (int r = 0; r < 3; ++r) {
            const short top = static_cast<short>(40 + 24 * r);
            addLabel(columns[c][r] - 1, text(rows[r]), {left, short(top + 2), short(left + 16), short(top + 18)});
            addField(columns[c][r], {short(left + 18), top, short(left + 94), short(top + 21)});
        }
    }
    struct Group {
        unsigned box, countLabel, count, angleLabel, angle, total, step;
        const char* caption;
        short top;
        qozRadioBtnSet* modes;
    } const groups[2] = {{124, 102, kVerCopies, 126, kVerAngle, kVerAsTotal, kVerAsStep, "Vertical", 122, &m_verModes},
                         {125, 104, kHorCopies, 128, kHorAngle, kHorAsTotal, kHorAsStep, "Horizontal", 204,
                          &m_horModes}};
    for (const Group& g : groups) {
        AddControl(new qozGroupControl(this, g.box, 0, g.caption, {6, g.top, 318, short(g.top + 78)}));
        addLabel(g.countLabel, text(2581), {14, short(g.top + 20), 120, short(g.top + 36)});
        AddControl(new qozEditControl(this, g.count, 0, "", {124, short(g.top + 18), 180, short(g.top + 39)}));
        addLabel(g.angleLabel, text(2160), {14, short(g.top + 46), 120, short(g.top + 62)});
        addField(g.angle, {124, short(g.top + 44), 198, short(g.top + 65)});
        addModeRadios(*g.modes, g.total, text(2584), {206, short(g.top + 36), 314, short(g.top + 52)}, g.step,
                      text(2585), {206, short(g.top + 54), 314, short(g.top + 70)});
    }
    const short left = dupdlg::assocLeft(offerAssoc);
    AddControl(new qozCheckBtnControl(this, kAssoc, 0, text(2586).c_str(), {left, 290, short(left + 190), 306}));
    addButtons(150, 316);
    m_centreSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 106, kCentreX, 108, kCentreY, 110, kCentreZ);
    m_refSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 112, kRefX, 114, kRefY, 116, kRefZ);
    m_merSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 118, kMerX, 120, kMerY, 122, kMerZ);
    m_verSet = std::make_unique<qozInputSetAngle>(this, 1, 0, 126, kVerAngle, 0, 0);
    m_horSet = std::make_unique<qozInputSetAngle>(this, 1, 0, 128, kHorAngle, 0, 0);
    for (qozInputSet* s : {static_cast<qozInputSet*>(m_centreSet.get()), static_cast<qozInputSet*>(m_refSet.get()),
                           static_cast<qozInputSet*>(m_merSet.get()), static_cast<qozInputSet*>(m_verSet.get()),
                           static_cast<qozInputSet*>(m_horSet.get())})
        AddInputSet(s, 0);
    RestorePosition(kPlacement, 0);
    _RestoreFromIni();
}

qozSpherDupDlgC::~qozSpherDupDlgC() { SavePosition(); }

void qozSpherDupDlgC::_RestoreFromIni()
{
    const IniFile ini(DLGC_DialogsIniPath(), false);
    centre = dupdlg::readPoint(ini, kSection, "RotCenter", centre);
    reference = dupdlg::readPoint(ini, kSection, "RotRef", reference);
    meridian = dupdlg::readPoint(ini, kSection, "RotMer", meridian);
    verCopies = dupdlg::readCount(ini, kSection, "VerNumCopies", 10);
    horCopies = dupdlg::readCount(ini, kSection, "HorNumCopies", 10);
    m_ver.angle = dupdlg::readAngle(ini, kSection, "VerAngle", 360);
    m_hor.angle = dupdlg::readAngle(ini, kSection, "HorAngle", 360);
    m_ver.asTotal = ini.GetBool(kSection, "VerAngleAsTotal", true) ? 1 : 0;
    m_hor.asTotal = ini.GetBool(kSection, "HorAngleAsTotal", true) ? 1 : 0;
    assoc = ini.GetBool(kSection, "AssocDups", false) ? 1 : 0;
}

void qozSpherDupDlgC::EnableCenterPicking(short on)
{
    centrePicking = on;
    if (on != 0) return;
    for (unsigned id : kCentreIds) {
        DisableControl(id);
        DisableControl(id - 1);
    }
    ActivateInputSet(m_verSet.get());
}

void qozSpherDupDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (DispatchShared(id, event)) return;
    switch (id) {
    case kVerCopies:
    case kHorCopies:
        if (!dupdlg::isTextChange(event) || !m_open) return;
        {
            unsigned n = 0;
            if (dupdlg::count(*this, id, false, &n)) (id == kVerCopies ? verCopies : horCopies) = n;
            _UpdateOK();
        }
        event.handled = 1;
        return;
    // The meridian point's fields re-evaluate OK too.
    case kCentreX: case kCentreY: case kCentreZ: case kRefX: case kRefY: case kRefZ:
    case kMerX: case kMerY: case kMerZ: case kVerAngle: case kHorAngle:
        FieldChanged(event);
        return;
    case kVerAsTotal:
    case kVerAsStep:
        if (!dupdlg::isRadioClick(event)) return;
        _SwitchMode(m_ver, verCopies, kVerAngle, kVerAsTotal, kVerAsStep, id == kVerAsTotal, m_verSet.get());
        event.handled = 1;
        return;
    case kHorAsTotal:
    case kHorAsStep:
        if (!dupdlg::isRadioClick(event)) return;
        _SwitchMode(m_hor, horCopies, kHorAngle, kHorAsTotal, kHorAsStep, id == kHorAsTotal, m_horSet.get());
        event.handled = 1;
        return;
    default: return;
    }
}

void qozSpherDupDlgC::_Open()
{
    m_open = false;
    dupdlg::showPoint(*this, kCentreIds, UNIT_ConvertXYZTo(centre, -1));
    dupdlg::showPoint(*this, kRefIds, UNIT_ConvertXYZTo(reference, -1));
    dupdlg::showPoint(*this, kMerIds, UNIT_ConvertXYZTo(meridian, -1));
    dupdlg::showCount(*this, kVerCopies, verCopies);
    dupdlg::showCount(*this, kHorCopies, horCopies);
    dupdlg::showNumber(*this, kVerAngle, m_ver.angle);
    dupdlg::showNumber(*this, kHorAngle, m_hor.angle);
    dupdlg::setChecked(*this, kVerAsTotal, m_ver.asTotal != 0);
    dupdlg::setChecked(*this, kVerAsStep, m_ver.asTotal == 0);
    dupdlg::setChecked(*this, kHorAsTotal, m_hor.asTotal != 0);
    dupdlg::setChecked(*this, kHorAsStep, m_hor.asTotal == 0);
    dupdlg::setChecked(*this, kAssoc, assoc != 0);
    ShowControl(kAssoc, dupdlg::firstSelectedLinkable() ? 1 : 0);
    if (centrePicking == 0) EnableCenterPicking(0);
    m_open = true;
    _UpdateOK();
}

bool qozSpherDupDlgC::_ParamsOK() const
{
    if (verCopies <= 1 || horCopies == 0) return false;
    return dupdlg::readPointFields(*this, kCentreIds, nullptr) && dupdlg::readPointFields(*this, kRefIds, nullptr) &&
           dupdlg::readPointFields(*this, kMerIds, nullptr) && dupdlg::parses(*this, kVerAngle) &&
           dupdlg::parses(*this, kHorAngle);
}

void qozSpherDupDlgC::_UpdateOK() { dupdlg::enableOK(*this, {kVerCopies, kHorCopies}, _ParamsOK()); }

void qozSpherDupDlgC::_SwitchMode(DupAngle& angle, unsigned n, unsigned fieldId, unsigned total, unsigned step,
                                  bool toTotal, qozInputSetAngle* set)
{
    ActivateInputSet(set);
    dupdlg::switchAngleMode(*this, angle, n, fieldId, total, step, toTotal);
}

void qozSpherDupDlgC::_OK(qozEvent& event)
{
    if (!dupdlg::isPush(event)) return;
    event.handled = 1;
    if (!_ParamsOK()) return;
    Pt3D c, r, m;
    dupdlg::readPointFields(*this, kCentreIds, &c);
    dupdlg::readPointFields(*this, kRefIds, &r);
    dupdlg::readPointFields(*this, kMerIds, &m);
    c = UNIT_ConvertXYZFrom(c, -1);
    r = UNIT_ConvertXYZFrom(r, -1);
    m = UNIT_ConvertXYZFrom(m, -1);
    // Three points on one line span no meridian plane: the message, and
    // the dialog stays open with its values.
    Pt3D axis;
    if (XFORM_SD_GetMerFrom3Pt(c, r, m, &axis) == 0) return;
    centre = c;
    reference = r;
    meridian = m;
    meridianAxis = axis;
    double v = 0;
    if (dupdlg::parses(*this, kVerAngle, &v)) m_ver.angle = DUP_ClampAngle(v);
    if (dupdlg::parses(*this, kHorAngle, &v)) m_hor.angle = DUP_ClampAngle(v);
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutUINT32(kSection, "VerNumCopies", verCopies);
    ini.PutUINT32(kSection, "HorNumCopies", horCopies);
    dupdlg::writePoint(ini, kSection, "RotCenter", centre);
    dupdlg::writePoint(ini, kSection, "RotRef", reference);
    dupdlg::writePoint(ini, kSection, "RotMer", meridian);
    ini.PutDFLOAT(kSection, "VerAngle", m_ver.angle);
    ini.PutDFLOAT(kSection, "HorAngle", m_hor.angle);
    ini.PutBool(kSection, "VerAngleAsTotal", m_ver.asTotal != 0);
    ini.PutBool(kSection, "HorAngleAsTotal", m_hor.asTotal != 0);
    ini.PutBool(kSection, "AssocDups", assoc != 0);
    Terminate(1);
}

bool XFORM_Synch_FASolid_Dialog_Sphere(qozDialog* dialog, SolidClass* solid, bool load, bool init)
{
    auto* d = dynamic_cast<qozSpherDupDlgC*>(dialog);
    if (d == nullptr || solid == nullptr) return false;
    FaSlots s(*solid);
    if (load) {
        d->verCopies = s.count(0) <= 0 ? 1 : static_cast<unsigned>(s.count(0));
        d->horCopies = s.count(1) <= 0 ? 1 : static_cast<unsigned>(s.count(1));
        // The pattern keeps steps: shown as steps, whatever the dialog
        // showed last, so that OK without edits stores the same values.
        d->SetVerStepAngle(s.real(0));
        d->SetHorStepAngle(s.real(1));
        d->meridian = s.point(1);
        d->centre = s.point(2);
        d->reference = s.point(3);
        return true;
    }
    bool changed = false;
    changed |= dupdlg::store(s.count(0), FA_SlotCount(d->verCopies));
    changed |= dupdlg::store(s.count(1), FA_SlotCount(d->horCopies));
    changed |= dupdlg::store(s.real(0), d->GetVerStepAngle());
    changed |= dupdlg::store(s.real(1), d->GetHorStepAngle());
    changed |= dupdlg::store(s.point(1), d->meridian);
    changed |= dupdlg::store(s.point(2), d->centre);
    changed |= dupdlg::store(s.point(3), d->reference);
    return init || changed;
}
