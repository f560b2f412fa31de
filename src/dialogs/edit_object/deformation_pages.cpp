// The deformed solid and surface pages and the bend, twist and stretch
// pages.
#include "dialogs/edit_object/deformation_pages.h"

#include <cmath>
#include <cstdint>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/solid_slots.h"
#include "entities/surfaces/free_surface.h"
#include "ui/standard_controls.h"

namespace {

// Edits deformed solids and surfaces, and bent, twisted and stretched solids. The two deformation
// pages share DeformRows, which pairs number fields with sliders, while the bend, twist and
// stretch pages only give a table of rows to qozSolWarpEditPage. On each page AddEntity merges the
// values of one entity after another, Manage shows the result, and ApplyChanges writes the changed
// values to the kept entities after recording undo and marks them for regeneration. The merging
// code asks whether the entity list is empty, so an entity has to be kept after its values are
// merged.
constexpr unsigned kNoId = unsigned(-1);
constexpr unsigned kCheckBox = 0x10000001;

std::string text(unsigned n) { return ISTR_Text(n); }

// A missing field counts as blank too. Callers use this to tell an empty field from one that reads
// as 0.
bool blank(const qozEditControl* field)
{
    char t[qozEditControl::kMaxText + 1] = "";
    return field == nullptr || field->GetText(t, sizeof t) <= 0 || t[0] == 0;
}

// A resolution as the 16-bit whole number it is kept as.
double wholeLevel(double v) { return double(int16_t(std::trunc(v))); }

// The (method, mode) pair of each radio button of the deformed solid page.
constexpr short kPairs[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};

// The inverse of kPairs: (0, 3) gives button 4, and kPairs[4] is {0, 3}. With a nonzero method the
// mode is ignored, and a mode outside 1 to 4 falls back to button 0.
unsigned buttonOf(short method, short mode)
{
    if (method != 0)
        return 1;
    return mode >= 1 && mode <= 4 ? unsigned(mode + 1) : 0;
}

} // namespace

// ---------------------------------------------------------------- value rows

DeformRows::DeformRows(qozEntEditCtlPage& page, qozEntEditDlgC* d, unsigned firstId, unsigned idGap)
    : dialog(d), first(firstId), gap(idGap)
{
    // Hands the control to the page and returns it, so that it can be created, registered and
    // stored in one expression.
    auto add = [&](qozControl* c) {
        page.AddControl(c, 0);
        return c;
    };
    const unsigned labels[kRows] = {2477, 2478, 2479, 2111};
    for (int r = 0; r < kRows; ++r) {
        const short top = short(25 * r);
        // The first row uses two ids, label and field; each later row uses three, label, field and
        // slider. With no gap, row 1 has first + 2, 3 and 4, and row 2 has first + 5, 6 and 7. A
        // gap shifts all rows but the first, leaving ids free after the first field.
        const unsigned labelId = r == 0 ? first : first + 3 * r - 1 + gap;
        add(new qozTextControl(d, labelId, 4, text(labels[r]).c_str(), d->PageRect(2, short(top + 4), 77, short(top + 17))));
        // The first row has a wider field and no slider, which is why the slider loops start at
        // Stretch.
        if (r == 0) {
            field[r] = static_cast<qozFloatControl*>(
                add(new qozFloatControl(d, FieldId(Row(r)), 0, 0.0, d->PageRect(82, 1, 162, 24))));
            continue;
        }
        field[r] = static_cast<qozFloatControl*>(
            add(new qozFloatControl(d, FieldId(Row(r)), 0, 0.0, d->PageRect(82, top, 132, short(top + 23)))));
        slider[r] = static_cast<qozSliderControl*>(
            add(new qozSliderControl(d, SliderId(Row(r)), 0, d->PageRect(134, top, 194, short(top + 23)))));
        slider[r]->SetMinMax(0.0, 100.0, 100);
        slider[r]->SetStepIncr(1.0);
        slider[r]->SetPageIncr(10.0);
        slider[r]->SetClamp(1);
    }
}

// Has to agree with the label ids in the constructor: a label's id is one below its field's, and
// the slider's is one above.
unsigned DeformRows::FieldId(Row r) const { return r == Magnitude ? first + 1 : first + 3 * unsigned(r) + gap; }

unsigned DeformRows::SliderId(Row r) const { return r == Magnitude ? 0 : first + 3 * unsigned(r) + 1 + gap; }

// Forgets any expected text event, so the first edit of a new selection is not mistaken for the
// page's own writing.
void DeformRows::reset()
{
    for (bool& b : settingField)
        b = false;
}

// The first entity sets the fields and later ones are merged into them. The caller must work out
// firstOne before it keeps the entity.
void DeformRows::merge(const double values[kRows], bool firstOne)
{
    for (int r = 0; r < kRows; ++r) {
        if (firstOne)
            field[r]->SetVal(values[r]);
        else
            field[r]->MergeVal(values[r]);
    }
}

// Moves the sliders to the numbers in the fields. A blank or unreadable field puts its slider at
// 0.
void DeformRows::fill()
{
    for (int r = Stretch; r < kRows; ++r) {
        double v = 0;
        if (blank(field[r]) || !field[r]->GetText(&v))
            v = 0;
        slider[r]->SetValue(v);
    }
}

// Keeps each field and its slider in step, and returns true when the event belonged to one of them
// so that the page can stop looking.
bool DeformRows::dispatch(unsigned id, qozEvent& event)
{
    for (int r = Stretch; r < kRows; ++r) {
        if (id == SliderId(Row(r)) && event.group == EVTGRP_SLIDER) {
            double v = 0;
            slider[r]->GetValue(v);
            // Set before SetText, because writing the field raises a text event that may arrive
            // during the call. A slider at 42.6 writes 43; without the flag, the echo would move
            // the slider to 43 as well.
            settingField[r] = true;
            field[r]->SetText(std::round(v), qozFloatControl::kKeep, qozFloatControl::kKeep);
            event.SetHandled();
            return true;
        }
        if (id == FieldId(Row(r)) && event.reason == EVT_EDIT_TEXTCHANGE) {
            // The page's own writing of the field does not move the slider
            // back.
            if (settingField[r]) {
                settingField[r] = false;
                return true;
            }
            double v = 0;
            // Text that is not yet a number, as may happen in the middle of typing, leaves the
            // slider where it is.
            if (field[r]->GetText(&v))
                slider[r]->SetValue(v);
            event.SetHandled();
            return true;
        }
    }
    return false;
}

// Reports a row's new value, and leaves the output untouched if there is none. A refused negative
// value looks the same to the caller as no change; only the magnitude may be negative.
bool DeformRows::typed(Row r, double& value) const
{
    double v = 0;
    if (!field[r]->ValChanged(v))
        return false;
    // Rounding toward zero comes before the sign test, so a resolution of -0.5 becomes 0 and is
    // accepted, while -1.5 becomes -1 and is refused.
    if (r == Resolution)
        v = wholeLevel(v);
    // Resistances and resolutions below 0 cannot be solved for.
    if (r != Magnitude && v < 0)
        return false;
    value = v;
    return true;
}

// Reads every row even after one has changed, since the callers need all the flags. They start
// values at zero and use an entry only where changed is true.
bool DeformRows::typedRows(double* values, bool* changed) const
{
    bool any = false;
    for (int r = 0; r < kRows; ++r) {
        changed[r] = typed(Row(r), values[r]);
        any = any || changed[r];
    }
    return any;
}

// ---------------------------------------------------------------- deformed solids

qozSolDeformEditPage::qozSolDeformEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID)), rows(*this, d, kFirstId, 0),
      pairs(std::make_unique<qozRadioBtnSet>())
{
    const unsigned labels[6] = {5238, 5239, 5240, 5241, 5242, 5243};
    for (unsigned i = 0; i < 6; ++i) {
        const short top = short(109 + 16 * i);
        // Button ids follow the order of kPairs, so an id minus kFirstRadio is the index of its
        // (method, mode) pair.
        auto* radio = add(new qozRadioBtnControl(d, kFirstRadio + i, 0, text(labels[i]).c_str(),
                                                 d->PageRect(2, top, 197, short(top + 13))));
        pairs->AddRadioBtn(radio);
    }
}

// Defined here, where qozRadioBtnSet is a complete type, as the unique_ptr needs in order to
// delete it.
qozSolDeformEditPage::~qozSolDeformEditPage() = default;

bool qozSolDeformEditPage::_IsSolDeform(const EntData* e) { return EDITDLG_IsSolidOf(e, {kSubType}); }

void qozSolDeformEditPage::Reset()
{
    qozSolidEditPage::Reset();
    rows.reset();
}

// A null entity changes nothing and returns the page's current validity. One of another kind
// invalidates the page and drops those already kept.
short qozSolDeformEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSolDeform(e)) {
        Invalidate();
        forgetAll();
        return 0;
    }
    const auto& s = *static_cast<SolidClass*>(e);
    const double values[DeformRows::kRows] = {solid_slots::param(s, 1), solid_slots::param(s, 2),
                                              solid_slots::param(s, 3), double(solid_slots::level(s))};
    rows.merge(values, entities.empty());
    // Merges the button id instead of the two raw numbers, so solids that map to the same button
    // agree.
    pairs->MergeVal(kFirstRadio + buttonOf(solid_slots::method(s), solid_slots::mode(s)));
    keep(e);
    return 1;
}

// The sliders are filled after the base class has run, because fill takes its numbers from the
// fields' text.
short qozSolDeformEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    rows.fill();
    return result;
}

void qozSolDeformEditPage::DispatchEvent(unsigned id, qozEvent& event) { rows.dispatch(id, event); }

void qozSolDeformEditPage::ApplyChanges()
{
    double v[DeformRows::kRows] = {};
    bool changed[DeformRows::kRows];
    const bool any = rows.typedRows(v, changed);
    unsigned chosen = 0;
    // The range test guards the kPairs lookup below against an id that is not one of the six
    // buttons.
    const bool pairChanged = pairs->ValChanged(chosen) && chosen >= kFirstRadio && chosen < kFirstRadio + 6;
    if (!any && !pairChanged)
        return;
    for (EntData* e : entities) {
        auto& s = *static_cast<SolidClass*>(e);
        s.Undo(UNDO_MISC_DATA, 0);
        bool stored = false;
        // Rows 0 to 2 are parameters 1 to 3, hence r + 1. A solid that already has the value is
        // left alone.
        for (int r = 0; r < 3; ++r) {
            if (changed[r] && MATHU_ValChanged(solid_slots::param(s, r + 1), v[r])) {
                solid_slots::setParam(s, r + 1, v[r]);
                stored = true;
            }
        }
        // The resolution is kept as a short in the options. The cast loses nothing, because typed
        // has already reduced the value to a 16-bit whole number.
        if (changed[DeformRows::Resolution] && solid_slots::level(s) != short(v[DeformRows::Resolution])) {
            s.data.options[2] = short(v[DeformRows::Resolution]);
            stored = true;
        }
        // The pair is written as a whole, so a solid cannot end up with the new method and its old
        // mode.
        if (pairChanged) {
            const short* pair = kPairs[chosen - kFirstRadio];
            if (solid_slots::method(s) != pair[0] || solid_slots::mode(s) != pair[1]) {
                s.data.options[1] = pair[0];
                s.data.options[3] = pair[1];
                stored = true;
            }
        }
        if (stored)
            LINK_SetRegenDue(1, &s);
    }
}

// ---------------------------------------------------------------- deformed surfaces

qozSurfDeformEditPage::qozSurfDeformEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE)),
      rows(*this, d, kFirstId, 1)
{
    tangent = add(new qozCheckBtnControl(d, kTangent, kCheckBox, text(2480).c_str(), d->PageRect(2, 104, 197, 117)));
}

bool qozSurfDeformEditPage::_IsSurfDeform(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_FREEFORM_SURFACE && e->m_flags.subType == ASURF_DEFORM;
}

void qozSurfDeformEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    rows.reset();
    tangentValue = 0;
    tangentDiffers = false;
}

short qozSurfDeformEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSurfDeform(e)) {
        Invalidate();
        forgetAll();
        return 0;
    }
    // A reference to the surface's own block; this method only reads it.
    KernelSurfaceBlock& b = static_cast<ASurfClass*>(e)->Block();
    const double values[DeformRows::kRows] = {b.R1, b.R2, b.R3, b.R6};
    const bool firstOne = entities.empty();
    rows.merge(values, firstOne);
    // S2 is compared as a switch: 1 and 2 both mean "on" and agree. Once a difference is found, a
    // later surface cannot take it back.
    if (firstOne)
        tangentValue = b.S2 != 0 ? 1 : 0;
    else if ((b.S2 != 0 ? 1 : 0) != tangentValue)
        tangentDiffers = true;
    keep(e);
    return 1;
}

short qozSurfDeformEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    rows.fill();
    if (tangentDiffers) {
        // -1 equals neither state of the box, so whichever state the user settles on counts as a
        // change in ApplyChanges.
        tangentValue = -1;
        tangent->SetUnknown();
    } else {
        tangent->SetChecked(tangentValue);
    }
    return result;
}

void qozSurfDeformEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (rows.dispatch(id, event))
        return;
    if (id == kTangent && event.reason == EVT_CHECKBTN_HIT) {
        // A click on a mixed box leaves it unchecked, which ApplyChanges then treats as turning
        // the switch off for all the surfaces.
        if (tangent->IsUnknown())
            tangent->SetUnchecked();
        event.SetHandled();
    }
}

void qozSurfDeformEditPage::ApplyChanges()
{
    double v[DeformRows::kRows] = {};
    bool changed[DeformRows::kRows];
    const bool any = rows.typedRows(v, changed);
    // A box left mixed changes nothing; a clicked one gives every surface
    // its state.
    const short state = tangent->IsChecked() ? 1 : 0;
    // For surfaces that all have the switch on, unchecking gives state 0 against 1, a change. For
    // mixed ones, tangentValue is -1, so a settled box always counts.
    const bool tangentChanged = !tangent->IsUnknown() && state != tangentValue;
    if (!any && !tangentChanged)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<ASurfClass*>(e);
        KernelSurfaceBlock& b = s->Block();
        s->Undo(UNDO_MISC_DATA, 0);
        // The order must match the values array in AddEntity, because both are indexed by row.
        double* slots[DeformRows::kRows] = {&b.R1, &b.R2, &b.R3, &b.R6};
        for (int r = 0; r < DeformRows::kRows; ++r)
            if (changed[r])
                *slots[r] = v[r];
        if (tangentChanged)
            b.S2 = state;
        // There is no comparison per surface here: once something has changed, every kept surface
        // is marked for regeneration.
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- bend, twist, stretch

qozSolWarpEditPage::qozSolWarpEditPage(qozEntEditDlgC* d, unsigned pageId, const char* tabName, uintptr_t userData,
                                       unsigned char sub, std::initializer_list<RowSpec> specs)
    : qozSolidEditPage(d, pageId, tabName, userData, EditKinds().set(ENT_SOLID)), subType(sub)
{
    short top = 6;
    for (const RowSpec& spec : specs) {
        Row row;
        row.spec = spec;
        add(new qozTextControl(d, kNoId, 4, text(spec.label).c_str(), d->PageRect(8, short(top + 3), 62, short(top + 16))));
        row.field = add(new qozEditControl(d, spec.fieldId, 0, "", d->PageRect(68, top, 194, short(top + 23))));
        rows.push_back(row);
        top = short(top + 24);
    }
}

void qozSolWarpEditPage::Reset()
{
    qozSolidEditPage::Reset();
    for (Row& r : rows)
        r.value = 0, r.differs = false;
}

short qozSolWarpEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!EDITDLG_IsSolidOf(e, {subType})) {
        Invalidate();
        forgetAll();
        return 0;
    }
    const auto& s = *static_cast<SolidClass*>(e);
    for (Row& r : rows) {
        const double v = solid_slots::param(s, r.spec.param);
        // The first solid supplies the value the others are compared with. Once differs is set it
        // stays set, so a later solid that matches the first cannot hide the difference.
        if (entities.empty())
            r.value = v, r.differs = false;
        else if (!r.differs && MATHU_ValChanged(v, r.value))
            r.differs = true;
    }
    // Kept after the loop: inside it, the list would stop being empty after the first row, and the
    // remaining rows of the first solid would be compared instead of stored.
    keep(e);
    return 1;
}

short qozSolWarpEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    for (Row& r : rows) {
        if (r.differs) {
            // A blank field stands for differing values. Its value becomes 0 as a placeholder, and
            // r.differs stays set so that ApplyChanges does not compare against that 0.
            dialog->SetControlText(r.spec.fieldId, "");
            r.value = 0;
            continue;
        }
        // Only lengths are converted for display; angles appear as stored.
        const double shown = r.spec.length ? UNIT_ConvertTo(r.value, -1) : r.value;
        dialog->SetControlText(r.spec.fieldId, shown, 0);
    }
    return result;
}

void qozSolWarpEditPage::ApplyChanges()
{
    std::vector<double> typed(rows.size(), 0);
    std::vector<bool> changed(rows.size(), false);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        double v = 0;
        bool c = false;
        if (r.differs) {
            // A blank field over differing values: any readable text is a
            // change, 0 included.
            c = !blank(r.field) && r.field->GetText(&v) != 0;
        } else {
            // The page's value as the field showed it.
            const double shown = r.spec.length ? UNIT_ConvertTo(r.value, -1) : r.value;
            // The comparison is made in the units the field showed. Comparing with the stored
            // length would report a change whenever the two units differ.
            c = EditValChanged(r.field, shown, &v) != 0;
        }
        // Converts a typed length back to the stored unit, reversing what Manage did.
        if (c)
            typed[i] = r.spec.length ? UNIT_ConvertFrom(v, -1) : v;
        changed[i] = c;
        any = any || c;
    }
    if (!any)
        return;
    for (EntData* e : entities) {
        auto& s = *static_cast<SolidClass*>(e);
        s.Undo(UNDO_MISC_DATA, 0);
        // Writes only the rows that changed, so a blank mixed row leaves each solid its own value.
        for (size_t i = 0; i < rows.size(); ++i)
            if (changed[i])
                solid_slots::setParam(s, rows[i].spec.param, typed[i]);
        LINK_SetRegenDue(1, &s);
    }
}

// The radius is parameter 1 and a length, the angle parameter 2 and not converted. The subtype 50
// must match the one _IsSolBend tests.
qozSolBendEditPage::qozSolBendEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolWarpEditPage(d, kPageId, tabName, userData, 50, {{67, kRadius, 1, true}, {623, kAngle, 2, false}})
{
}

bool qozSolBendEditPage::_IsSolBend(const EntData* e) { return EDITDLG_IsSolidOf(e, {50}); }

// Both ends of the twist are parameters shown without length conversion. The subtype 51 must match
// _IsSolTwist.
qozSolTwistEditPage::qozSolTwistEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolWarpEditPage(d, kPageId, tabName, userData, 51, {{2117, kStart, 1, false}, {2118, kEnd, 2, false}})
{
}

bool qozSolTwistEditPage::_IsSolTwist(const EntData* e) { return EDITDLG_IsSolidOf(e, {51}); }

// The single row is bound to parameter 2, not 1, and is a length. The subtype 52 must match
// _IsSolStretch.
qozSolStretchEditPage::qozSolStretchEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolWarpEditPage(d, kPageId, tabName, userData, 52, {{4322, kDistance, 2, true}})
{
}

bool qozSolStretchEditPage::_IsSolStretch(const EntData* e) { return EDITDLG_IsSolidOf(e, {52}); }
