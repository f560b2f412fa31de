// The surface parameter pages.
#include "dialogs/edit_object/surface_parameter_pages.h"

#include <cmath>
#include <string>

#include "base/international_strings.h"
#include "base/math/nurbs_surface_record.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Several labels and group boxes below share this id, so it cannot single one of them out. A
// control that events or SetControlText must reach needs an id of its own.
constexpr unsigned kNoId = unsigned(-1);
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kRadio = 0x10000000;

// Returns an owned string. Where a call below takes c_str() of the temporary, the pointer is valid
// until the end of that full expression and must not be kept past it.
std::string text(unsigned n) { return ISTR_Text(n); }

// Both numbers are string ids, the message first and the title second. This just tells the user;
// the accept() that calls it must still return false to stop the Apply.
void refuse(unsigned message, unsigned title) { SYS_AlertDialog(1, text(message).c_str(), text(title).c_str()); }

// Forwards to the R3 slot. field() keeps the function's address rather than a reference to a
// value, so one Field can be used on the block of whichever surface is being read or written.
double& thirdValue(KernelSurfaceBlock& b) { return surface_slots::draftAngle(b); }

} // namespace

// ---------------------------------------------------------------- numeric pages

qozSurfValuesPage::qozSurfValuesPage(qozEntEditDlgC* d, unsigned id, const char* tabName, uintptr_t userData,
                                     std::initializer_list<unsigned char> kinds)
    : qozEntEditCtlPage(d, id, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE)), subTypes(kinds)
{
}

// Builds one label and number box and binds the box to a parameter slot. The order of the calls in
// a page's constructor fixes the index by which typed(), accept() and storable() know the field,
// so reordering the calls means renumbering those checks.
qozFloatControl* qozSurfValuesPage::field(unsigned labelId, unsigned labelString, unsigned fieldId,
                                          const qozRect& label, const qozRect& rect,
                                          double& (*slot)(KernelSurfaceBlock&), Unit unit, double factor,
                                          double initial)
{
    add(new qozTextControl(dialog, labelId, 4, text(labelString).c_str(),
                           dialog->PageRect(label.left, label.top, label.right, label.bottom)));
    auto* control = add(new qozFloatControl(dialog, fieldId, 0, initial,
                                            dialog->PageRect(rect.left, rect.top, rect.right, rect.bottom)));
    // The control is switched to angle display here, and typed() must then read it through the
    // float overload; both depend on the same unit value.
    if (unit == Unit::Angle)
        control->DisplayAsAngle(1, 0);
    fields.push_back({control, slot, unit, factor});
    return control;
}

// Merges one surface into the page. Null leaves the page as it is and reports its present state.
// An object of the wrong kind invalidates the whole page, so the objects merged must all be of the
// accepted sub-types.
short qozSurfValuesPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    bool accepted = e->m_flags.type == ENT_FREEFORM_SURFACE;
    // The sub-type is compared only once the type is known to be a free-form surface, and the cast
    // to ASurfClass below relies on the same test.
    if (accepted) {
        accepted = false;
        for (unsigned char s : subTypes)
            accepted = accepted || e->m_flags.subType == s;
    }
    if (!accepted) {
        Invalidate();
        return 0;
    }
    KernelSurfaceBlock& b = static_cast<ASurfClass*>(e)->Block();
    for (Field& f : fields) {
        // The factor is applied in model units, before the conversion to display units; typed()
        // undoes the two steps in reverse order. A pipe with a stored radius of 3 and a factor of
        // 2 gives 6, which is then converted for display.
        double v = f.slot(b) * f.factor;
        if (f.unit == Unit::Distance)
            v = UNIT_ConvertTo(v, -1);
        // The first surface sets the field and later ones are merged into it. The test relies on
        // the surface not having been kept yet, which is why keep() comes after the loop.
        if (entities.empty())
            f.control->SetVal(v);
        else
            f.control->MergeVal(v);
    }
    keep(e);
    return 1;
}

// Reads field i and turns the typed number back into what the slot stores. When it returns false,
// model is left untouched, so the caller must go by the result and not by the number.
bool qozSurfValuesPage::typed(size_t i, double& model) const
{
    const Field& f = fields[i];
    double v = 0;
    if (f.unit == Unit::Angle) {
        // Angles are kept as the single-precision number the field reads.
        float narrow = 0;
        // The type of the argument picks the overload. A float holds about seven digits, so a
        // typed 0.1 reaches the slot as roughly 0.1000000015.
        if (!f.control->ValChanged(narrow))
            return false;
        v = narrow;
    } else if (!f.control->ValChanged(v)) {
        return false;
    }
    if (f.unit == Unit::Distance)
        v = UNIT_ConvertFrom(v, -1);
    // The inverse of the scaling in AddEntity: a pipe diameter typed as 8, with no unit conversion
    // in effect, gives a stored radius of 4. A factor of zero would break this division.
    model = v / f.factor;
    return true;
}

// Works in two passes: first every field is read and the typed values are checked, then the
// surfaces are written. A refusal therefore leaves all surfaces unmodified and without an undo
// record.
void qozSurfValuesPage::ApplyChanges()
{
    // The two vectors run parallel to fields. An untouched field keeps the value 0 with its
    // changed flag false, so a 0 here means something only where the flag is set.
    std::vector<double> values(fields.size(), 0);
    std::vector<bool> changed(fields.size(), false);
    bool any = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        changed[i] = typed(i, values[i]);
        any = any || changed[i];
    }
    // Only typed values are checked: a bad value a document already holds
    // says nothing on an Apply the user made elsewhere.
    if (!any || !accept(values, changed))
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<ASurfClass*>(e);
        // The undo record has to be made before the slots are written, while the block still holds
        // the old values.
        s->Undo(UNDO_MISC_DATA, 0);
        for (size_t i = 0; i < fields.size(); ++i)
            if (changed[i] && storable(i, values[i]))
                fields[i].slot(s->Block()) = values[i];
        // The new number alone does not alter the surface's shape; this marks the surface to be
        // rebuilt from its parents with it.
        LINK_SetRegenDue(1, s);
    }
}

qozSurfPipeEditPage::qozSurfPipeEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSurfValuesPage(d, kPageId, tabName, userData, {ASURF_TUBE, ASURF_FIT_TUBE})
{
    // The slot holds the radius while the page shows the diameter, hence the factor of 2.
    field(kNoId, 378, kDiameter, {4, 5, 59, 18}, {65, 1, 194, 24}, surface_slots::firstValue, Unit::Distance, 2);
}

// These two sub-types are also listed in the constructor, where AddEntity gets its own test. A
// kind added to one list must be added to the other; the same holds for the numeric pages below.
bool qozSurfPipeEditPage::_IsSurfPipe(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_TUBE, ASURF_FIT_TUBE}); }

qozSurfDraftEditPage::qozSurfDraftEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSurfValuesPage(d, kPageId, tabName, userData, {ASURF_DRAFT})
{
    // The angle is field 0 and the length field 1; accept() below looks up the length by that
    // index.
    field(kNoId, 623, kAngle, {4, 5, 59, 18}, {65, 1, 194, 24}, thirdValue, Unit::Angle);
    field(kNoId, 70, kLength, {4, 34, 59, 47}, {65, 30, 194, 53}, surface_slots::firstValue, Unit::Distance);
}

bool qozSurfDraftEditPage::_IsSurfDraft(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_DRAFT}); }

// Refuses a typed length that MATHU_ValChanged cannot tell from zero. A negative length passes,
// and so does any angle.
bool qozSurfDraftEditPage::accept(const std::vector<double>& values, const std::vector<bool>& changed)
{
    if (changed[1] && !MATHU_ValChanged(values[1], 0.0)) {
        refuse(kZeroLengthText, kInvalidTitle);
        return false;
    }
    return true;
}

qozSurfBlendEditPage::qozSurfBlendEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSurfValuesPage(d, kPageId, tabName, userData, {ASURF_FILLET})
{
    field(kNoId, 67, kRadius, {4, 21, 52, 34}, {56, 18, 188, 41}, surface_slots::firstValue, Unit::Distance);
}

bool qozSurfBlendEditPage::_IsSurfBlend(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_FILLET}); }

bool qozSurfBlendEditPage::accept(const std::vector<double>& values, const std::vector<bool>& changed)
{
    // typed() has already converted the radius to model units, so it is converted back here: the
    // least radius of 0.000001 applies to the number as the user sees it, whatever the display
    // units. Zero and negative radii fall below it and are refused too.
    if (changed[0] && UNIT_ConvertTo(values[0], -1) < kLeastRadius) {
        refuse(kSmallRadiusText, kInvalidTitle);
        return false;
    }
    return true;
}

qozSurfOffsetEditPage::qozSurfOffsetEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSurfValuesPage(d, kPageId, tabName, userData, {ASURF_OFFSET})
{
    // This page adds no check of its own, so a typed distance of zero or below is passed on to the
    // surfaces.
    field(kNoId, 222, kDistance, {4, 21, 52, 34}, {56, 18, 188, 41}, surface_slots::firstValue, Unit::Distance);
}

bool qozSurfOffsetEditPage::_IsSurfOffset(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_OFFSET}); }

qozSurfCapPage::qozSurfCapPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSurfValuesPage(d, kPageId, tabName, userData, {ASURF_CAP})
{
    // Both fields carry the same label string and are told apart by position. Their unit is Plain,
    // so the magnitudes are not converted between display and model units.
    field(kNoId, 1503, kFirst, {4, 21, 52, 34}, {56, 18, 188, 41}, surface_slots::firstValue, Unit::Plain);
    field(kNoId, 1503, kSecond, {4, 96, 52, 109}, {56, 93, 188, 116}, surface_slots::secondValue, Unit::Plain);
}

bool qozSurfCapPage::_IsSurfCap(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_CAP}); }

qozSurfTanCoverEditPage::qozSurfTanCoverEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSurfValuesPage(d, kPageId, tabName, userData, {ASURF_TANGENT_COONS})
{
    // The initial 10 is what the box holds until the first surface is merged. A typed count
    // outside the range that storable() allows is skipped without a message: 2.5 is stored, 1 and
    // 100 are not.
    field(kLabel, 2111, kResolution, {2, 5, 77, 18}, {82, 1, 162, 24}, surface_slots::coverResolution,
          Unit::Plain, 1, 10);
}

bool qozSurfTanCoverEditPage::_IsSurfTanCover(const EntData* e)
{
    return EDITDLG_IsSurfaceOf(e, {ASURF_TANGENT_COONS});
}

// ---------------------------------------------------------------- tangent surfaces

qozSurfTangentEditPage::qozSurfTangentEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE))
{
    const unsigned groups[2] = {2502, 2504}, magnitudes[2] = {kFirstMagnitude, kSecondMagnitude},
                   directions[2] = {kFirstDirection, kSecondDirection};
    for (int i = 0; i < 2; ++i) {
        // The two edge groups are the same block 75 units apart, with tops at 2 and 77. The second
        // ends at 141, just above the first option box at 146.
        const short top = short(2 + 75 * i);
        add(new qozGroupControl(d, kNoId, 0, text(groups[i]).c_str(), d->PageRect(0, top, 194, short(top + 64))));
        add(new qozTextControl(d, kNoId, 4, text(1503).c_str(), d->PageRect(4, short(top + 19), 52, short(top + 32))));
        magnitude[i] =
            add(new qozFloatControl(d, magnitudes[i], 0, 0.0, d->PageRect(56, short(top + 16), 188, short(top + 39))));
        direction[i].box = add(new qozCheckBtnControl(d, directions[i], kCheckBox, text(2503).c_str(),
                                                      d->PageRect(24, short(top + 44), 190, short(top + 60))));
    }
    option[0].box = add(new qozCheckBtnControl(d, kFirstOption, kCheckBox, text(4700).c_str(),
                                               d->PageRect(4, 146, 194, 162)));
    option[1].box = add(new qozCheckBtnControl(d, kSecondOption, kCheckBox, text(kEdgeBlendText).c_str(),
                                               d->PageRect(4, 171, 194, 187)));
}

bool qozSurfTangentEditPage::_IsSurfTangent(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_BLEND}); }

// Clears the merged state but keeps the box pointers, which belong to controls made once in the
// constructor. AddEntity can set differs but does not clear it, so without this a mixed state
// would carry over to the next selection.
void qozSurfTangentEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    for (Switch* s : {&direction[0], &direction[1], &option[0], &option[1]})
        s->value = 0, s->differs = false;
}

// Gathers the magnitudes straight into their controls, but the flags and options into the Switch
// records, which Manage() later turns into box states.
short qozSurfTangentEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSurfTangent(e)) {
        Invalidate();
        return 0;
    }
    KernelSurfaceBlock& b = static_cast<ASurfClass*>(e)->Block();
    const bool first = entities.empty();
    const double values[2] = {surface_slots::firstValue(b), surface_slots::secondValue(b)};
    // The options are reduced to 0 or 1 before comparing, so stored options of 1 and 2 count as
    // equal. The direction flags are compared as the raw numbers.
    const long switches[4] = {surface_slots::firstFlag(b), surface_slots::secondFlag(b),
                              surface_slots::firstOption(b) != 0, surface_slots::secondOption(b) != 0};
    Switch* all[4] = {&direction[0], &direction[1], &option[0], &option[1]};
    for (int i = 0; i < 2; ++i) {
        if (first)
            magnitude[i]->SetVal(values[i]);
        else
            magnitude[i]->MergeVal(values[i]);
    }
    // Later surfaces are compared with the first one, not with each other; one mismatch is enough
    // to make the box mixed.
    for (int i = 0; i < 4; ++i) {
        if (first)
            all[i]->value = switches[i];
        else if (switches[i] != all[i]->value)
            all[i]->differs = true;
    }
    keep(e);
    return 1;
}

// Shows the merged state, so it has to run after the surfaces are added. Direction flags of 0 and
// 0 give a checked box, 1 and 1 an unchecked one, 0 and 1 an unknown one.
short qozSurfTangentEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    // An edge direction's box is checked where the flag is not 1; an option's
    // where it is set.
    for (int i = 0; i < 2; ++i) {
        if (direction[i].differs)
            direction[i].box->SetUnknown();
        else
            direction[i].box->SetChecked(direction[i].value != 1 ? 1 : 0);
        if (option[i].differs)
            option[i].box->SetUnknown();
        else
            option[i].box->SetChecked(option[i].value != 0 ? 1 : 0);
    }
    return result;
}

// Settles the look of a clicked box and marks the event handled; no surface is touched until
// ApplyChanges reads the boxes. Ids that belong to none of the four boxes leave the event
// unhandled.
void qozSurfTangentEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    for (Switch* s : {&direction[0], &direction[1], &option[0], &option[1]}) {
        if (s->box->GetId() != id)
            continue;
        // A click on a mixed box leaves it unchecked.
        if (s->box->IsUnknown())
            s->box->SetUnchecked();
        event.SetHandled();
    }
}

void qozSurfTangentEditPage::ApplyChanges()
{
    // The magnitudes are plain numbers, so they go into the slots as typed, without the unit
    // conversion that the numeric pages do for distances.
    double typed[2] = {0, 0};
    bool magnitudeChanged[2];
    for (int i = 0; i < 2; ++i)
        magnitudeChanged[i] = magnitude[i]->ValChanged(typed[i]) != 0;
    // A box the user left mixed changes nothing; any other box changes
    // the surfaces whose value is not what it shows.
    long directionValue[2] = {0, 0}, optionValue[2] = {0, 0};
    bool directionSet[2] = {false, false}, optionSet[2] = {false, false};
    bool any = magnitudeChanged[0] || magnitudeChanged[1];
    for (int i = 0; i < 2; ++i) {
        qozCheckBtnControl* d = direction[i].box;
        if (!d->IsUnknown()) {
            // The reverse of what Manage() shows: a checked direction box stores 0 and an
            // unchecked one stores 1.
            directionValue[i] = d->IsChecked() ? 0 : 1;
            // Compares box states rather than numbers. A flag of 2 shows as checked, and if the
            // box stays checked the 2 is not rewritten as 0. With mixed surfaces, any definite
            // state counts as a change.
            directionSet[i] = direction[i].differs || (d->IsChecked() != 0) != (direction[i].value != 1);
        }
        qozCheckBtnControl* o = option[i].box;
        if (!o->IsUnknown()) {
            optionValue[i] = o->IsChecked() ? 1 : 0;
            optionSet[i] = option[i].differs || optionValue[i] != option[i].value;
        }
        any = any || directionSet[i] || optionSet[i];
    }
    if (!any)
        return;
    // Once anything has changed, every surface on the page gets an undo record and is marked for
    // rebuilding, including one that already held the new values.
    for (EntData* e : entities) {
        auto* s = static_cast<ASurfClass*>(e);
        KernelSurfaceBlock& b = s->Block();
        s->Undo(UNDO_MISC_DATA, 0);
        if (magnitudeChanged[0])
            surface_slots::firstValue(b) = typed[0];
        if (magnitudeChanged[1])
            surface_slots::secondValue(b) = typed[1];
        // Here the value is 0 or 1, so narrowing it to 16 bits loses nothing.
        if (directionSet[0])
            surface_slots::firstFlag(b) = int16_t(directionValue[0]);
        if (directionSet[1])
            surface_slots::secondFlag(b) = int16_t(directionValue[1]);
        if (optionSet[0])
            surface_slots::firstOption(b) = int32_t(optionValue[0]);
        if (optionSet[1])
            surface_slots::secondOption(b) = int32_t(optionValue[1]);
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- match surfaces

qozSurfMatchEditPage::qozSurfMatchEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE))
{
    add(new qozGroupControl(d, kNoId, 0, text(5047).c_str(), d->PageRect(5, 5, 190, 70)));
    radio[0] = add(new qozRadioBtnControl(d, kTangent, kRadio, text(5048).c_str(), d->PageRect(10, 25, 185, 40)));
    radio[1] = add(new qozRadioBtnControl(d, kCurvature, kRadio, text(5049).c_str(), d->PageRect(10, 45, 185, 60)));
}

bool qozSurfMatchEditPage::_IsSurfMatch(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_MATCH}); }

// AddEntity sets differs but does not clear it, so a new selection has to start from here.
void qozSurfMatchEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    condition = 0;
    differs = false;
}

short qozSurfMatchEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSurfMatch(e)) {
        Invalidate();
        return 0;
    }
    const short c = surface_slots::firstFlag(static_cast<ASurfClass*>(e)->Block());
    if (entities.empty())
        condition = c;
    else if (c != condition)
        differs = true;
    keep(e);
    return 1;
}

// Turns a mixed selection into condition -1. That matches neither button, so both stay clear, and
// it equals neither choice, so whichever button the user picks counts as a change in ApplyChanges.
short qozSurfMatchEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (differs)
        condition = -1;
    radio[0]->SetChecked(condition == 0 ? 1 : 0);
    radio[1]->SetChecked(condition == 1 ? 1 : 0);
    return result;
}

void qozSurfMatchEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_RADIOBTN_HIT || (id != kTangent && id != kCurvature))
        return;
    // Button 0 stands for condition 0 and button 1 for condition 1. Choosing kTangent clears
    // button 1 and then checks button 0.
    radio[id == kTangent ? 1 : 0]->SetUnchecked();
    radio[id == kTangent ? 0 : 1]->SetChecked(1);
    event.SetHandled();
}

void qozSurfMatchEditPage::ApplyChanges()
{
    // The result is -1 when neither button is checked, as with an untouched mixed selection, and
    // the Apply then does nothing.
    const short chosen = radio[0]->IsChecked() ? 0 : radio[1]->IsChecked() ? 1 : -1;
    if (chosen < 0 || chosen == condition)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<ASurfClass*>(e);
        // Surfaces that already have the chosen condition get no undo record and no rebuild. With
        // conditions 0, 1, 0 and a choice of 1, just the first and third are changed.
        if (surface_slots::firstFlag(s->Block()) == chosen)
            continue;
        s->Undo(UNDO_MISC_DATA, 0);
        surface_slots::firstFlag(s->Block()) = chosen;
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- law curves

qozSurfPolyCEditPage::qozSurfPolyCEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE))
{
    box = add(new qozCheckBtnControl(d, kShow, kCheckBox, text(2506).c_str(), d->PageRect(4, 4, 194, 17)));
}

bool qozSurfPolyCEditPage::_IsSurfPolyC(const EntData* e)
{
    // These five sub-types share the page, but they do not all keep the law curve in the same link
    // slot; _LawCurve() makes the distinction, so a kind added here needs checking there.
    return EDITDLG_IsSurfaceOf(e, {ASURF_POLY_RHO_SC, ASURF_POLY_RHO, ASURF_POLY_TANGENT, ASURF_POLY_EDGE_TANGENT,
                                   ASURF_POLY_FLAT});
}

EntData* qozSurfPolyCEditPage::_LawCurve(ASurfClass* s)
{
    EntData* curve = nullptr;
    // The law curve is found through the surface's parent links: slot 5 for the edge-tangent kind,
    // slot 3 for the other four.
    const long slot = s->m_flags.subType == ASURF_POLY_EDGE_TANGENT ? 5 : 3;
    if (!LINK_GetPLink(s->Links(), LINK_POLY_SURF, slot, &curve))
        return nullptr;
    return curve;
}

bool qozSurfPolyCEditPage::_LawCurveIsVisible(ASurfClass* s)
{
    EntData* curve = _LawCurve(s);
    // An owner kind of 0 is taken as visible. A surface without a law curve counts as hidden, so
    // it makes the box mixed when merged with one whose curve is shown.
    return curve != nullptr && curve->m_flags.ownerKind == 0;
}

// Acts on the curve, not the surface, and does nothing when the surface has no law curve.
void qozSurfPolyCEditPage::_SetLawCurveVisible(ASurfClass* s, short on)
{
    EntData* curve = _LawCurve(s);
    if (curve == nullptr)
        return;
    // Flag kind 5 shows the curve (and deselects it), kind 2 hides it.
    curve->Undo(UNDO_FLAG, on ? 5 : 2);
    // The redraw follows the flag change and its mode depends on the direction: 1 after showing, 4
    // after hiding.
    curve->DrawAllWindows(on ? 1 : 4);
}

void qozSurfPolyCEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    visible = 0;
    differs = false;
}

// Reads the state from each surface's law curve at the time of adding, not from the surface's own
// parameter block.
short qozSurfPolyCEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSurfPolyC(e)) {
        Invalidate();
        return 0;
    }
    const short v = _LawCurveIsVisible(static_cast<ASurfClass*>(e)) ? 1 : 0;
    if (entities.empty())
        visible = v;
    else if (v != visible)
        differs = true;
    keep(e);
    return 1;
}

short qozSurfPolyCEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (differs) {
        // With -1, both comparisons in ApplyChanges succeed, so a mixed selection can be set
        // either way.
        visible = -1;
        box->SetUnknown();
    } else {
        box->SetChecked(visible);
    }
    return result;
}

void qozSurfPolyCEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != kShow || event.reason != EVT_CHECKBTN_HIT)
        return;
    // A click on a mixed box settles it as unchecked, which an Apply then takes as a request to
    // hide all the law curves.
    if (box->IsUnknown())
        box->SetUnchecked();
    event.SetHandled();
}

void qozSurfPolyCEditPage::ApplyChanges()
{
    // Checked and unchecked are tested separately because the box has a third state: one still
    // unknown falls through to the return and leaves the curves alone. Storing the new state in
    // visible makes a second Apply with the same box do nothing.
    if (box->IsChecked() && visible != 1)
        visible = 1;
    else if (box->IsUnchecked() && visible != 0)
        visible = 0;
    else
        return;
    for (EntData* e : entities)
        _SetLawCurveVisible(static_cast<ASurfClass*>(e), visible);
}

// ---------------------------------------------------------------- control nets

qozSurfFaceEditPage::qozSurfFaceEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE))
{
    add(new qozGroupControl(d, 3850, 0, text(3044).c_str(), d->PageRect(0, 4, 194, 64)));
    // The value and marker texts start empty and are filled by id in AddEntity, so these ids must
    // match the ones used there.
    const struct {
        unsigned label, value, marker;
        short top;
    } degreeRows[2] = {{3851, kUDegree, kURational, 24}, {3854, kVDegree, kVRational, 44}};
    const char* names[2] = {"U", "V"};
    for (int i = 0; i < 2; ++i) {
        const short top = degreeRows[i].top;
        add(new qozTextControl(d, degreeRows[i].label, 4, names[i], d->PageRect(3, top, 23, short(top + 13))));
        add(new qozTextControl(d, degreeRows[i].value, 4, "", d->PageRect(28, top, 43, short(top + 13))));
        add(new qozTextControl(d, degreeRows[i].marker, 4, "", d->PageRect(48, top, 191, short(top + 13))));
    }
    add(new qozGroupControl(d, 3857, 0, text(3045).c_str(), d->PageRect(0, 69, 194, 129)));
    const struct {
        unsigned label, value;
        short top;
    } countRows[2] = {{3858, kUCount, 89}, {3860, kVCount, 109}};
    for (int i = 0; i < 2; ++i) {
        const short top = countRows[i].top;
        add(new qozTextControl(d, countRows[i].label, 4, names[i], d->PageRect(3, top, 23, short(top + 13))));
        add(new qozTextControl(d, countRows[i].value, 4, "", d->PageRect(28, top, 191, short(top + 13))));
    }
}

bool qozSurfFaceEditPage::_IsSurfFace(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_PLAIN}); }

// Shows the surface's figures at once, through the dialog, instead of merging them. A second
// surface invalidates the page, since the texts can describe just one.
short qozSurfFaceEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    // One control-net surface alone.
    if (!_IsSurfFace(e) || !entities.empty()) {
        Invalidate();
        return 0;
    }
    NurbSurfClass net;
    // The figures are written only if the surface could be converted to a control net. The surface
    // is kept on the page and 1 returned either way.
    if (GEI_SurfToArray(e, &net, nullptr)) {
        dialog->SetControlText(kUDegree, std::to_string(net.uDegree).c_str());
        dialog->SetControlText(kVDegree, std::to_string(net.vDegree).c_str());
        // The empty string matters: it wipes a rational marker that an earlier surface may have
        // left in the control.
        dialog->SetControlText(kURational, net.uRational ? text(kRationalText).c_str() : "");
        dialog->SetControlText(kVRational, net.vRational ? text(kRationalText).c_str() : "");
        dialog->SetControlText(kUCount, std::to_string(net.uCount).c_str());
        dialog->SetControlText(kVCount, std::to_string(net.vCount).c_str());
    }
    keep(e);
    return 1;
}
