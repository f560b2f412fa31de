// The array, duplicate, stitch and trim pages of the object editing dialog.
#include "dialogs/edit_object/array_pages.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/msglog.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "edit/cylin_dup_dialog.h"
#include "edit/feature_patterns.h"
#include "edit/polar_dup_dialog.h"
#include "edit/spher_dup_dialog.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/solids/regen_support.h"
#include "entities/solids/solid.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Id shared by the labels that the code never needs to find again. The trim page's labels carry
// ids of their own because Activate passes those to the direction fields.
constexpr unsigned kNoId = unsigned(-1);
constexpr short kRightText = 4;
constexpr unsigned char kStitched = 223, kTrimmed = 228;

constexpr unsigned kRowsText = 2215, kPerRowText = 2216, kColumnStepText = 2743, kRowStepText = 5548;
constexpr unsigned kOptionsText = 5550, kUndoName = 2335, kRegenFailedText = 1627, kRegenFailedTitle = 1628;
constexpr unsigned kXText = 2469, kYText = 151, kZText = 152;

// Tools that give a trim its side themselves: the direction is not used.
constexpr short kFreeFormClass = 15, kSolidClass = 4, kPlaneClass = 2;

std::string text(unsigned n) { return ISTR_Text(n); }

// Gives null for a null object and for anything that is not a solid, so the loops below can skip
// such an object with one test.
SolidClass* solidOf(EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID ? SOLID_Cast(e) : nullptr; }

// Rows at y 1, 25, 50 and 74: a label from x 2 to 62, the field from 67.
constexpr short kTops[4] = {1, 25, 50, 74};

// Closes the open undo command with the design explorer's tree not
// following, so that it is rebuilt once afterwards, not while the command
// closes.
void closeQuietly()
{
    // The switch has to be off before CloseList runs and on again after it. It is set to 1 at the
    // end whatever it held before, so a caller that wants it off must set it again.
    if (globals != nullptr) globals->featureTreeUpdates = 0;
    if (undo != nullptr) undo->CloseList();
    if (globals != nullptr) globals->featureTreeUpdates = 1;
}

// The duplicate dialog of a kind, made modal as the duplicate tools make it.
std::unique_ptr<qozDialog> dialogOf(qozSolDuplicateEditPage::Kind kind)
{
    // A kind without a dialog, kNone among them, gives null. _EditFeatureArray reports that and
    // goes on to the next solid.
    switch (kind) {
    case qozSolDuplicateEditPage::kPolar: return std::make_unique<qozPolarDupDlgC>(0, 1, false);
    case qozSolDuplicateEditPage::kCylindrical: return std::make_unique<qozCylinDupDlgC>(0, 1, false);
    case qozSolDuplicateEditPage::kSpherical: return std::make_unique<qozSpherDupDlgC>(0, 1, false);
    default: return nullptr;
    }
}

// With load true the solid's parameters go into the dialog; with load false the dialog's values go
// into the solid. The result matters only in the second direction, where false means that nothing
// was changed.
bool synch(qozSolDuplicateEditPage::Kind kind, qozDialog* d, SolidClass* s, bool load)
{
    switch (kind) {
    case qozSolDuplicateEditPage::kPolar: return XFORM_Synch_FASolid_Dialog_Polar(d, s, load, false);
    case qozSolDuplicateEditPage::kCylindrical: return XFORM_Synch_FASolid_Dialog_Cylin(d, s, load, false);
    case qozSolDuplicateEditPage::kSpherical: return XFORM_Synch_FASolid_Dialog_Sphere(d, s, load, false);
    default: return false;
    }
}

} // namespace

// ---------------------------------------------------------------- linear array

qozSolLinearArrayEditPage::qozSolLinearArrayEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    // The order must follow the ids from kRows upwards, since field i gets the id kRows + i: rows,
    // number per row, column step, row step. AddEntity and ApplyChanges index the fields in the
    // same order.
    const unsigned labels[4] = {kRowsText, kPerRowText, kColumnStepText, kRowStepText};
    for (int i = 0; i < 4; ++i) {
        add(new qozTextControl(d, kNoId, kRightText, text(labels[i]).c_str(),
                               d->PageRect(2, short(kTops[i] + 3), 62, short(kTops[i] + 16))));
        fields[i] = add(new qozFloatControl(d, kRows + unsigned(i), 0, 0.0,
                                            d->PageRect(67, kTops[i], 195, short(kTops[i] + 23))));
    }
}

bool qozSolLinearArrayEditPage::_IsFaLinearDuplicate(const EntData* e)
{
    return EDITDLG_IsSolidOf(e, {FA_SubKindLinear});
}

short qozSolLinearArrayEditPage::AddEntity(EntData* e)
{
    // A null object changes nothing, and once one object has been refused the later ones are not
    // looked at. In both cases the answer is whether the page is still valid.
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsFaLinearDuplicate(e)) {
        Invalidate();
        return 0;
    }
    FaSlots s(*solidOf(e));
    // The slots are crossed against the fields: the row count is in count(1) and the number per
    // row in count(0). The steps are not crossed, real(0) being the column step and real(1) the
    // row step. ApplyChanges must use the same pairing.
    fields[0]->MergeVal(double(s.count(1)));
    fields[1]->MergeVal(double(s.count(0)));
    // Steps are merged in display units, so ApplyChanges has to convert a typed step back before
    // it compares or stores it.
    fields[2]->MergeVal(UNIT_ConvertTo(s.real(0), -1));
    fields[3]->MergeVal(UNIT_ConvertTo(s.real(1), -1));
    keep(e);
    return 1;
}

// Each field is asked once whether it was changed and what it now holds. Only changed fields are
// written to the solids held, so where the selection differs each solid keeps its own values in
// the fields left alone.
void qozSolLinearArrayEditPage::ApplyChanges()
{
    double typed[4] = {0, 0, 0, 0};
    bool changed[4] = {false, false, false, false};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        changed[i] = fields[i]->ValChanged(typed[i]) != 0;
        any = any || changed[i];
    }
    // Leaving here keeps an untouched page from making undo records or marking solids for a
    // rebuild.
    if (!any) return;
    // Counts are truncated toward zero to what the slot holds; the steps
    // (the row step may be negative) are stored in model units.
    for (int i = 0; i < 2; ++i)
        typed[i] = std::trunc(std::fmax(-32768.0, std::fmin(32767.0, typed[i])));
    for (int i = 2; i < 4; ++i)
        typed[i] = UNIT_ConvertFrom(typed[i], -1);
    for (EntData* e : entities) {
        SolidClass* s = solidOf(e);
        if (s == nullptr) continue;
        // The record must be taken before the slots are written, because the references below
        // point straight into the solid's data.
        s->Undo(UNDO_MISC_DATA, 0);
        FaSlots slots(*s);
        bool wrote = false;
        // Listed in field order, so that counts[0] is the slot of the rows field and counts[1]
        // that of the per-row field.
        short* counts[2] = {&slots.count(1), &slots.count(0)};
        // After the clamp above a typed 3.9 is compared and stored as 3 and a typed 40000 as
        // 32767, so the cast to short cannot overflow.
        for (int i = 0; i < 2; ++i)
            if (changed[i] && *counts[i] != short(typed[i])) *counts[i] = short(typed[i]), wrote = true;
        double* steps[2] = {&slots.real(0), &slots.real(1)};
        for (int i = 0; i < 2; ++i)
            if (changed[i + 2] && MATHU_ValChanged(*steps[i], typed[i + 2]))
                *steps[i] = typed[i + 2], wrote = true;
        // A solid that already held the typed values is not rebuilt, even when others in the
        // selection are.
        if (wrote) LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- duplicates

qozSolDuplicateEditPage::qozSolDuplicateEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozPushBtnControl(d, kOptions, 0, text(kOptionsText).c_str(), d->PageRect(40, 75, 175, 95)));
}

qozSolDuplicateEditPage::Kind qozSolDuplicateEditPage::KindOf(const EntData* e)
{
    // The kind decides both the dialog and the synchroniser, so the three tests stand for three
    // separate editing paths. Whatever matches none of them is not a duplicate as far as this page
    // goes.
    if (EDITDLG_IsSolidOf(e, {FA_SubKindPolar})) return kPolar;
    if (EDITDLG_IsSolidOf(e, {FA_SubKindCylindrical})) return kCylindrical;
    if (EDITDLG_IsSolidOf(e, {FA_SubKindSpherical})) return kSpherical;
    return kNone;
}

bool qozSolDuplicateEditPage::_IsFADuplicate(const EntData* e) { return KindOf(e) != kNone; }

// Duplicates of different kinds may be held together. The kind field then keeps that of the last
// one added, while _EditFeatureArray works out the kind of each solid afresh.
short qozSolDuplicateEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsFADuplicate(e)) {
        Invalidate();
        return 0;
    }
    kind = KindOf(e);
    keep(e);
    return 1;
}

void qozSolDuplicateEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != kOptions || event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    _EditFeatureArray();
}

// For each duplicate: load its dialog, run it, then write, rebuild and close inside one undo
// command. A write that changes nothing or a rebuild that fails is undone at once, so only
// successful edits remain in the undo list.
void qozSolDuplicateEditPage::_EditFeatureArray()
{
    // A copy: the refresh at the end rebuilds the page's list.
    const std::vector<EntData*> held = entities;
    bool changedAny = false;
    for (EntData* e : held) {
        SolidClass* s = solidOf(e);
        const Kind k = KindOf(e);
        // Each duplicate in the dialog of its own kind: another kind's
        // synchroniser would misread and overwrite its parameters.
        std::unique_ptr<qozDialog> d = s != nullptr ? dialogOf(k) : nullptr;
        if (d == nullptr) {
            MSGLOG_AddErrorMsg("Not supported feature type", "dialogs/edit_object/array_pages.cpp", __LINE__);
            continue;
        }
        synch(k, d.get(), s, true);
        // A cancelled dialog skips just this duplicate; the next one still gets its dialog. No
        // undo command has been opened yet, so there is nothing to clean up.
        if (d->Manage() != 1) continue;
        if (undo == nullptr) continue;
        undo->InitList(text(kUndoName).c_str(), 1);
        // Saved before the synchroniser writes, since undoing a failed rebuild relies on this
        // record to bring the old parameters back.
        s->Undo(UNDO_MISC_DATA, 0);
        if (!synch(k, d.get(), s, false)) {
            // Nothing changed: no command is left to undo or redo.
            closeQuietly();
            UNDO_UndoCmd(1);
            undo->SetUndoMenu(0);
            continue;
        }
        LINK_SetRegenDue(1, s);
        // Nonzero means that the rebuild succeeded. It runs while the command is still open, so
        // what it records belongs to the same undo step.
        if (LINKUIO_RegenAll(1) != 0) {
            closeQuietly();
            changedAny = true;
            continue;
        }
        // The command is closed before it is undone. The message comes between the two, so the old
        // solid returns once the user has dismissed it.
        closeQuietly();
        SYS_AlertDialog(1, text(kRegenFailedText).c_str(), text(kRegenFailedTitle).c_str());
        UNDO_UndoCmd(1);
        undo->SetUndoMenu(0);
    }
    // The other pages show the values as they now stand.
    if (changedAny) DLG_EntEditUpdate(0);
}

// ---------------------------------------------------------------- stitch

qozSolStitchEditPage::qozSolStitchEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozTextControl(d, kNoId, kRightText, "Stitch Tol", d->PageRect(8, 9, 62, 22)));
    stitch = add(new qozEditControl(d, kStitch, 0, "", d->PageRect(68, 6, 194, 29)));
    add(new qozTextControl(d, kNoId, kRightText, "Heal Tol", d->PageRect(8, 34, 62, 46)));
    heal = add(new qozEditControl(d, kHeal, 0, "", d->PageRect(68, 30, 194, 53)));
}

bool qozSolStitchEditPage::_IsSolStitch(const EntData* e) { return EDITDLG_IsSolidOf(e, {kStitched}); }

// The first stitched solid gives the values and later ones are only compared with it. An empty
// entities list marks the first one, which is why keep comes last.
short qozSolStitchEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsSolStitch(e)) {
        Invalidate();
        return 0;
    }
    const SolidClass& s = *solidOf(e);
    // The stitch gap and the heal gap (values 1 and 3).
    const double gap = s.data.values[0], healGap = s.data.values[2];
    if (entities.empty()) {
        stitchValue.value = gap;
        healValue.value = healGap;
    } else {
        if (MATHU_ValChanged(stitchValue.value, gap)) stitchValue.differs = true;
        if (MATHU_ValChanged(healValue.value, healGap)) healValue.differs = true;
    }
    keep(e);
    return 1;
}

// The fields are reached through the page's own controls: the dialog's
// dimension page numbers two of its controls alike.
short qozSolStitchEditPage::Manage()
{
    // Shows the merged tolerances, with an empty field where the solids disagree. The value behind
    // an empty field becomes 0, which is what ApplyChanges later compares the field with.
    const short result = qozSolidEditPage::Manage();
    if (stitchValue.differs) {
        stitchValue.value = 0;
        stitch->SetText("");
    } else {
        // The stitch tolerance is a length and is shown in display units; ApplyChanges converts it
        // back with UNIT_ConvertFrom.
        stitch->SetText(UNIT_ConvertTo(stitchValue.value, -1), short(0), short(16));
    }
    // The heal tolerance is a plain number, shown and stored as it is.
    if (healValue.differs) {
        healValue.value = 0;
        heal->SetText("");
    } else {
        heal->SetText(healValue.value, short(0), short(16));
    }
    return result;
}

void qozSolStitchEditPage::Reset()
{
    // The differs flags are never cleared while objects are being added, so they must be cleared
    // here or one mixed selection would leave the fields empty for the next.
    qozSolidEditPage::Reset();
    stitchValue = Merged{};
    healValue = Merged{};
}

void qozSolStitchEditPage::ApplyChanges()
{
    double typedStitch = 0, typedHeal = 0;
    // Each field is compared with what Manage put in it. With gaps of 0.1 and 0.2 in the selection
    // the field was left empty and the comparison is with 0; with 0.1 in both it is with 0.1 in
    // display units.
    const bool stitchChanged =
        EditValChanged(stitch, stitchValue.differs ? 0.0 : UNIT_ConvertTo(stitchValue.value, -1), &typedStitch) != 0;
    const bool healChanged = EditValChanged(heal, healValue.value, &typedHeal) != 0;
    if (!stitchChanged && !healChanged) return;
    for (EntData* e : entities) {
        SolidClass* s = solidOf(e);
        if (s == nullptr) continue;
        s->Undo(UNDO_MISC_DATA, 0);
        // Only the tolerance that was typed is written, so solids with differing heal tolerances
        // keep them when just the stitch tolerance is changed.
        if (stitchChanged) s->data.values[0] = UNIT_ConvertFrom(typedStitch, -1);
        if (healChanged) s->data.values[2] = typedHeal;
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- trim

qozSolTrimEditPage::qozSolTrimEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    // Labels and fields take alternate ids from kXLabel on: the labels 4442, 4444 and 4446, the
    // fields 4443, 4445 and 4447. The rows start at y 3, 25 and 47, and the flip button stands
    // below them at 74.
    const unsigned labels[3] = {kXText, kYText, kZText};
    qozEditControl* xyz[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k) {
        const short top = short(3 + 22 * k);
        add(new qozTextControl(d, kXLabel + 2 * unsigned(k), kRightText, text(labels[k]).c_str(),
                               d->PageRect(2, short(top + 3), 72, short(top + 16))));
        xyz[k] = add(new qozEditControl(d, kX + 2 * unsigned(k), 0, "", d->PageRect(77, top, 195, short(top + 21))));
    }
    direction.SetFields(xyz[0], xyz[1], xyz[2]);
    add(new qozPushBtnControl(d, kFlip, 0, "Flip Direction", d->PageRect(77, 3 + 44 + 27, 195, 3 + 44 + 27 + 21)));
}

bool qozSolTrimEditPage::_IsTrim(const EntData* e) { return EDITDLG_IsSolidOf(e, {kTrimmed}); }

short qozSolTrimEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsTrim(e)) {
        Invalidate();
        return 0;
    }
    SolidClass* s = solidOf(e);
    // The tool: the second parent through the trim link, as its rebuild finds it.
    if (EntData* tool = SOLIDREGEN_Parent(s, LINK_SOLID_SHAVE, 2)) {
        // One trim with such a tool turns the direction off for the whole selection, and it stays
        // off until Reset.
        const short c = tool->ClassType();
        if (c == kFreeFormClass || c == kSolidClass || c == kPlaneClass) enabled = false;
    }
    // The solid stores an unflipped direction and a separate flip. The fields show the two
    // combined, so a stored (0, 0, 1) with the flip set is merged as (0, 0, -1).
    const bool flip = s->data.options[0] != 0;
    const Pt3D& d = s->data.xAxis;
    // The direction in effect.
    direction.MergePt(flip ? Pt3D(-d.x, -d.y, -d.z) : d);
    // The flip is copied so that the button can change it without touching the solid; ApplyChanges
    // compares the copy with the stored one.
    trims.push_back({s, flip});
    keep(e);
    return 1;
}

void qozSolTrimEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    if (!active) return;
    direction.Activate(1, kXLabel, kYLabel, kZLabel);
    // The fields are enabled or disabled again each time the page is shown, and in Manage too,
    // because the answer depends on the tools of the trims now held.
    direction.Enable(enabled ? 1 : 0);
    Dialog()->ShowControl(kFlip, 1);
}

short qozSolTrimEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    direction.Manage();
    direction.Enable(enabled ? 1 : 0);
    return result;
}

void qozSolTrimEditPage::Reset()
{
    qozSolidEditPage::Reset();
    direction.Reset();
    // The list holds bare pointers to the trims, so it has to be emptied together with the base
    // class's list.
    trims.clear();
    enabled = true;
}

void qozSolTrimEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kFlip) evtPB_Flip(id, event);
}

void qozSolTrimEditPage::evtPB_Flip(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    // Every trim turns the other way, each from its own side.
    for (Held& h : trims)
        h.flip = !h.flip;
    // The fields show the direction in effect, so they turn along with the flips. The solids
    // themselves are not touched before ApplyChanges.
    direction.negate();
    event.SetHandled();
}

void qozSolTrimEditPage::ApplyChanges()
{
    Pt3D typed;
    // An entry that ExtractPt sets to 0 marks a component the user typed. The others stay 1 and
    // keep each trim's own value.
    short same[3] = {1, 1, 1};
    const bool moved = direction.ExtractPt(typed, &same[0], &same[1], &same[2]) != 0;
    const double typedAxis[3] = {typed.x, typed.y, typed.z};
    for (const Held& h : trims) {
        SolidClass* s = h.trim;
        const bool storedFlip = s->data.options[0] != 0;
        // Pressing the button twice brings the flip back to the stored one, and such a trim is
        // neither recorded nor rebuilt.
        if (!moved && h.flip == storedFlip) continue;
        s->Undo(UNDO_MISC_DATA, 0);
        if (moved) {
            // The typed components replace those of the direction in effect;
            // the stored direction stays the unflipped one.
            Pt3D& d = s->data.xAxis;
            // Each component is turned into the direction in effect, replaced if typed, and turned
            // back. With a stored (0, 0, 1), the flip set and 1 typed for x, the effect becomes
            // (1, 0, -1) and (-1, 0, 1) is stored. The flip used is the page's new one, since that
            // is what the fields show.
            double effect[3] = {d.x, d.y, d.z};
            for (int k = 0; k < 3; ++k) {
                if (h.flip) effect[k] = -effect[k];
                if (!same[k]) effect[k] = typedAxis[k];
                if (h.flip) effect[k] = -effect[k];
            }
            d = Pt3D(effect[0], effect[1], effect[2]);
        }
        if (h.flip != storedFlip) s->data.options[0] = h.flip ? 1 : 0;
        LINK_SetRegenDue(1, s);
    }
}
