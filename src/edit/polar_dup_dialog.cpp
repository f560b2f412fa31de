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

// Reading and writing must use the same section, or the values saved by _OK would not be found by
// the next dialog.
constexpr const char* kSection = "Polar Duplicate";
constexpr unsigned kTitle = 2579;
constexpr unsigned kCentreIds[3] = {qozPolarDupDlgC::kCentreX, qozPolarDupDlgC::kCentreY, qozPolarDupDlgC::kCentreZ};
constexpr unsigned kRefIds[3] = {qozPolarDupDlgC::kRefX, qozPolarDupDlgC::kRefY, qozPolarDupDlgC::kRefZ};
constexpr unsigned kPlacement = QOZ_REF_SCREEN | QOZ_PLACE_CENTER;

} // namespace

// Builds the controls first, then the input sets that refer to them by id, and last restores the
// position and the stored values. The values reach the controls later, in _Open.
qozPolarDupDlgC::qozPolarDupDlgC(unsigned a, unsigned b, bool offerAssoc)
    : qozRingDupDialogBase(text(kTitle).c_str(), {0, 0, 284, 325}, a, b, kSection, kAssoc,
                           {kCopies, {kCentreX, kCentreY, kCentreZ}, kAngle, kAsTotal, kAsStep, kRings, kSpacing})
{
    AddControl(new qozGroupControl(this, 101, 0, text(2580).c_str(), {6, 4, 278, 122}));
    addLabel(102, text(2581), {14, 22, 76, 38});
    AddControl(new qozEditControl(this, kCopies, 0, "", {78, 20, 126, 41}));
    // Centre and reference point side by side: labels then fields.
    const unsigned centreLabels[3] = {2582, 2163, 2547}, refLabels[3] = {2583, 2163, 2547};
    for (int i = 0; i < 3; ++i) {
        // Rows are 24 apart: tops 46, 70 and 94. The label ids step by two, 104, 106, 108 for the
        // centre and 111, 113, 115 for the reference; the input sets and _EnableReference use
        // these same numbers.
        const short top = static_cast<short>(46 + 24 * i);
        addLabel(104 + 2 * i, text(centreLabels[i]), {14, short(top + 2), 72, short(top + 18)});
        addField(kCentreIds[i], {74, top, 128, short(top + 21)});
        addLabel(111 + 2 * i, text(refLabels[i]), {130, short(top + 2), 220, short(top + 18)});
        addField(kRefIds[i], {222, top, 272, short(top + 21)});
    }
    AddControl(new qozCheckBtnControl(this, kTranslate, 0, text(2587).c_str(), {136, 22, 276, 40}));
    AddControl(new qozGroupControl(this, 117, 0, text(2229).c_str(), {6, 126, 278, 174}));
    addLabel(118, text(2160), {14, 146, 76, 162});
    addField(kAngle, {78, 144, 136, 165});
    addModeRadios(m_modes, kAsTotal, text(2584), {142, 136, 274, 152}, kAsStep, text(2585), {142, 154, 274, 170});
    AddControl(new qozGroupControl(this, 123, 0, text(5592).c_str(), {6, 178, 278, 246}));
    addLabel(124, text(5516), {14, 196, 110, 212});
    AddControl(new qozEditControl(this, kRings, 0, "1", {112, 194, 168, 215}));
    addLabel(125, text(5517), {14, 220, 110, 236});
    addField(kSpacing, {112, 218, 186, 239});
    AddControl(new qozCheckBtnControl(this, kGrid, 0, text(5518).c_str(), {192, 196, 274, 214}));
    const short left = dupdlg::assocLeft(offerAssoc);
    AddControl(new qozCheckBtnControl(this, kAssoc, 0, text(2586).c_str(),
                                      {left, 252, short(left + 190), 270}));
    addButtons(110, 290);
    addRingInputSets(104, 118, 125);
    m_refSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 111, kRefX, 113, kRefY, 115, kRefZ);
    AddInputSet(m_centreSet.get(), 0);
    AddInputSet(m_refSet.get(), 0);
    AddInputSet(m_angleSet.get(), 0);
    AddInputSet(m_spacingSet.get(), 0);
    RestorePosition(kPlacement, 0);
    _RestoreFromIni();
}

// The position is kept however the dialog ends, while the values are written by _OK alone.
qozPolarDupDlgC::~qozPolarDupDlgC() { SavePosition(); }

void qozPolarDupDlgC::_RestoreFromIni()
{
    const IniFile ini(DLGC_DialogsIniPath(), false);
    readRingSettings(ini);
    // Without stored keys the copies are turned and there is no grid.
    rotateDups = ini.GetBool(kSection, "RotateDups", true) ? 1 : 0;
    reference = dupdlg::readPoint(ini, kSection, "RotRef", reference);
    grid = ini.GetBool(kSection, "DoGrid", false) ? 1 : 0;
}

// The user's choice stays in assoc; it merely counts as 0 while the selection holds something that
// cannot be linked.
short qozPolarDupDlgC::GetAssocDups() const { return dupdlg::allSelectedLinkable() ? assoc : 0; }

void qozPolarDupDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // The base handlers go first, and an event they take never reaches the switch.
    if (DispatchShared(id, event) || DispatchRing(id, event)) return;
    switch (id) {
    case kRefX: case kRefY: case kRefZ:
        FieldChanged(event);
        return;
    case kTranslate:
        if (!dupdlg::isCheckClick(event)) return;
        // The check box says the reverse of the field: checked means carried without turning, so
        // rotateDups becomes 0.
        rotateDups = dupdlg::checked(*this, kTranslate) ? 0 : 1;
        _EnableReference();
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

// Fills the controls from the members with m_open down, then raises it and applies the enabling
// rules. _UpdateOK comes last so that it judges the fields as they finally stand.
void qozPolarDupDlgC::_Open()
{
    m_open = false;
    showRingValues();
    dupdlg::setChecked(*this, kTranslate, rotateDups == 0);
    // Shown through the unit conversion that _OK reverses with UNIT_ConvertXYZFrom; both must keep
    // the same second argument.
    dupdlg::showPoint(*this, kRefIds, UNIT_ConvertXYZTo(reference, -1));
    dupdlg::setChecked(*this, kGrid, grid != 0);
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
    // A grid forces the angle to be a total, so the radio buttons and m_angle.asTotal are set
    // together and the step choice and copies are locked. Turning the grid off unlocks them but
    // leaves the total mode on; an earlier step choice does not come back.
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
    // These are the labels of the three reference fields, switched along with them.
    for (unsigned cid : {111u, 113u, 115u}) EnableControl(cid, on);
}

// The null target means the reference fields are tested without being stored. They must read as
// numbers even while they are disabled.
bool qozPolarDupDlgC::_ParamsOK() const
{
    // The centre is left out for the polar grid.
    return ringParamsOK(grid == 0) && dupdlg::readPointFields(*this, kRefIds, nullptr);
}

void qozPolarDupDlgC::_UpdateOK() { updateRingOK(_ParamsOK()); }

void qozPolarDupDlgC::_OK(qozEvent& event)
{
    if (!dupdlg::isPush(event)) return;
    // Marked before the checks, so a push with bad values is used up and the dialog stays open
    // with nothing changed or written.
    event.handled = 1;
    unsigned n = 0;
    if (!_ParamsOK() || !dupdlg::count(*this, kCopies, false, &n)) return;
    takeRingFields();
    rotateDups = dupdlg::checked(*this, kTranslate) ? 0 : 1;
    Pt3D p;
    if (dupdlg::readPointFields(*this, kRefIds, &p)) reference = UNIT_ConvertXYZFrom(p, -1);
    IniFile ini(DLGC_DialogsIniPath(), true);
    writeRingSettings(ini);
    ini.PutBool(kSection, "RotateDups", rotateDups != 0);
    dupdlg::writePoint(ini, kSection, "RotRef", reference);
    ini.PutBool(kSection, "DoGrid", grid != 0);
    Terminate(1);
}

// Carries values between the dialog and the pattern's slots: from slots to dialog when load is
// set, otherwise the other way. Both directions must use the same slot for each value; for
// example, real 0 is the step angle, real 1 the total and real 2 the ring spacing. Returns false
// for a null solid or another kind of dialog.
bool XFORM_Synch_FASolid_Dialog_Polar(qozDialog* dialog, SolidClass* solid, bool load, bool init)
{
    auto* d = dynamic_cast<qozPolarDupDlgC*>(dialog);
    if (d == nullptr || solid == nullptr) return false;
    FaSlots s(*solid);
    if (load) {
        // An empty count slot becomes one copy, and a negative ring count below becomes 0.
        d->copies = s.count(0) == 0 ? 1 : static_cast<unsigned>(s.count(0));
        // Only the angle that suits the dialog's current mode is loaded, though both are stored
        // when saving.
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
    // The plane's normal and X axis are written at creation only, so a later edit keeps the frame
    // the pattern was made in.
    if (init) {
        s.point(0) = DUP_PlaneNormal();
        s.point(1) = DUP_PlaneXAxis();
    }
    bool changed = false;
    // The |= form makes every store run; a chain of || would stop at the first changed value and
    // leave the rest unsaved.
    changed |= dupdlg::store(s.count(0), FA_SlotCount(d->copies));
    changed |= dupdlg::store(s.real(0), d->GetStepAngle());
    changed |= dupdlg::store(s.real(1), d->GetTotalAngle());
    changed |= dupdlg::store(s.flag(0), d->rotateDups);
    changed |= dupdlg::store(s.point(2), d->centre);
    changed |= dupdlg::store(s.point(3), d->reference);
    changed |= dupdlg::store(s.count(1), FA_SlotCount(d->GetNumRings()));
    changed |= dupdlg::store(s.real(2), d->GetSpacing());
    changed |= dupdlg::store(s.flag(1), d->GetGridCheck());
    // A first fill reports a change even if each stored value matched, since the two frame points
    // were written without comparison.
    return init || changed;
}
