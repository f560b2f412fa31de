// The hole, boss and rib pages of the object editing dialog.
#include "dialogs/edit_object/hole_pages.h"

#include <cmath>
#include <string>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Given to controls that no code here addresses again. A label or group that is later enabled or
// renamed has an id of its own instead.
constexpr unsigned kNoId = unsigned(-1);
constexpr short kRightText = 4;
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned char kKeep = qozFloatControl::kKeep;
constexpr unsigned char kBoss = 215, kRib = 227;

// Labels and entries.
constexpr unsigned kKindText = 2462, kThroughText = 2463, kOppositeText = 5858, kLocationText = 5857;
constexpr unsigned kSimpleText = 1229, kCounterboreText = 1230, kCountersinkText = 1231;
constexpr unsigned kBlindText = 2309, kThroughAllText = 2310, kThroughNextText = 2311, kUpToFaceText = 2312;
constexpr unsigned kFlushText = 5900, kByPointText = 5897, kOnFaceText = 5898;
constexpr unsigned kHoleGroupText = 1312, kDepthText = 1218, kHeightText = 5670, kDiameterText = 378,
                   kDraftText = 1030, kStartText = 6516, kBoreAngleText = 623;
constexpr unsigned kBossHeightText = 1139, kFilletText = 1233;
constexpr unsigned kThicknessText = 1054, kRibTypeText = 6517, kOneSideText = 5333, kTwoThicknessesText = 6518,
                   kBothSidesText = 5335, kExtendText = 5339, kXText = 2469, kYText = 151, kZText = 152;

// What a countersink suggests for its angle, and a new bore for its size.
constexpr double kSuggestedAngle = 45, kBoreOverDiameter = 1.1, kBoreOverDepth = 0.2;

// Returns a string by value, so the c_str() passed to a control lives only until the end of that
// statement.
std::string text(unsigned n) { return ISTR_Text(n); }

// Makes a field that starts at 0.0. The caller hands it on to `add`, by which the dialog comes to
// own it, so nothing here deletes it.
qozFloatControl* number(qozEntEditDlgC* d, unsigned id, const qozRect& r, bool angle)
{
    auto* f = new qozFloatControl(d, id, 0, 0.0, r);
    if (angle) f->DisplayAsAngle(1);
    return f;
}

// Null for a null entity or one that is not a solid. The AddEntity methods dereference the result
// unchecked, relying on the kind test they make first; the Apply loops test it again.
SolidClass* solidOf(EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID ? SOLID_Cast(e) : nullptr; }

// A value the user typed and the loaded one it is compared with.
struct Typed {
    // `value` is to be used only when `changed` is set; the Apply methods test the flag before
    // they write.
    bool changed = false;
    double value = 0;
};

// Asks the field whether its content differs from the value loaded into it. Text that was merely
// shown over the loaded value therefore counts as typed.
Typed read(qozFloatControl* f)
{
    Typed t;
    t.changed = f->ValChanged(t.value) != 0;
    return t;
}

} // namespace

// ---------------------------------------------------------------- hole

qozSolHoleEditPage::qozSolHoleEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    // The entries carry their meaning as user data, so choices are read and set by value and the
    // order shown is free to differ from the stored numbers.
    auto list = [&](unsigned id, unsigned label, short top) {
        add(new qozTextControl(d, kNoId, kRightText, text(label).c_str(),
                               d->PageRect(1, short(top + 4), 81, short(top + 17))));
        return add(new qozDropDownControl(d, id, QOZ_LIST_USERDATA, d->PageRect(87, top, 215, short(top + 120))));
    };
    kinds = list(kKind, kKindText, 1);
    // The user data is the solid's sub-type itself: Manage selects by it and ApplyChanges passes
    // the chosen value to SetHoleType.
    kinds->AddItem(text(kSimpleText).c_str(), kSimple);
    kinds->AddItem(text(kCountersinkText).c_str(), kCountersink);
    kinds->AddItem(text(kCounterboreText).c_str(), kCounterbore);
    through = list(kThrough, kThroughText, 25);
    // Starts with the four-entry form. AddEntity fills the list again once the start location of
    // the hole is known.
    fillThrough(false);
    opposite = list(kOpposite, kOppositeText, 49);
    opposite->AddItem(text(kFlushText).c_str(), 0);
    opposite->AddItem(text(kThroughAllText).c_str(), 1);
    opposite->AddItem(text(kThroughNextText).c_str(), 2);
    opposite->AddItem(text(kUpToFaceText).c_str(), 3);
    location = list(kLocation, kLocationText, 73);
    location->AddItem(text(kByPointText).c_str(), 0);
    location->AddItem(text(kOnFaceText).c_str(), 1);

    add(new qozGroupControl(d, kNoId, 0, text(kHoleGroupText).c_str(), d->PageRect(0, 94, 215, 236)));
    // The label has its own id where it is greyed together with its field; diameter and draft
    // apply to every hole and use kNoId.
    auto row = [&](unsigned labelId, unsigned label, unsigned id, short top, bool angle) {
        add(new qozTextControl(d, labelId, kRightText, text(label).c_str(),
                               d->PageRect(5, short(top + 4), 81, short(top + 17))));
        return add(number(d, id, d->PageRect(87, top, 211, short(top + 23)), angle));
    };
    depth = row(kDepthLabel, kDepthText, kDepth, 110, false);
    height = row(kHeightLabel, kHeightText, kHeight, 134, false);
    diameter = row(kNoId, kDiameterText, kDiameter, 159, false);
    draft = row(kNoId, kDraftText, kDraft, 183, true);
    start = row(kStartLabel, kStartText, kStart, 207, false);
    add(new qozGroupControl(d, kBoreGroup, 0, text(kCounterboreText).c_str(), d->PageRect(0, 238, 215, 306)));
    boreDiameter = row(kBoreDiameterLabel, kDiameterText, kBoreDiameter, 254, false);
    // One field serves two quantities: the depth of a counterbore or the angle of a countersink.
    // _HoleTypeChange changes its label and display to match.
    boreValue = row(kBoreValueLabel, kDepthText, kBoreValue, 279, false);
}

bool qozSolHoleEditPage::_IsSolHole(const EntData* e)
{
    return EDITDLG_IsSolidOf(e, {kSimple, kCounterbore, kCountersink});
}

// The page edits one hole at a time. Null when nothing is held, and the list handlers, `enables`
// and ApplyChanges then do nothing.
SolidClass* qozSolHoleEditPage::hole() const
{
    return entities.size() == 1 ? solidOf(entities.front()) : nullptr;
}

// `value` holds a choice only when this returns true. Callers leave the fields and the solid alone
// when the list has no current entry.
bool qozSolHoleEditPage::chosen(qozDropDownControl* list, unsigned& value)
{
    unsigned index = QOZ_LIST_NONE;
    return list->GetCurItemUserData(value, index) != 0 && index != QOZ_LIST_NONE;
}

// Empties the list first, so the caller must read the selection beforehand and set it again
// afterwards, as _LocTypeChange does.
void qozSolHoleEditPage::fillThrough(bool threeEntries)
{
    through->Reset();
    through->AddItem(text(kBlindText).c_str(), 0);
    through->AddItem(text(kThroughAllText).c_str(), 1);
    // With a located start, "through next" is not offered and value 2
    // stands for "up to a face".
    if (!threeEntries) through->AddItem(text(kThroughNextText).c_str(), 2);
    through->AddItem(text(kUpToFaceText).c_str(), threeEntries ? 2 : 3);
}

short qozSolHoleEditPage::AddEntity(EntData* e)
{
    // A null object changes nothing and returns the page's current validity: 1 while it still
    // accepts, 0 once it was invalidated.
    if (e == nullptr || !IsValid()) return IsValid();
    // A second hole is refused like a foreign object: the first is dropped too and the page stays
    // invalid, so it does not show for a selection of two holes.
    if (!entities.empty() || !_IsSolHole(e)) {
        Invalidate();
        entities.clear();
        return 0;
    }
    HoleFields h(*solidOf(e));
    // The kind and the three list values are remembered as loaded. Manage selects the entries from
    // them, and ApplyChanges compares the choices with them.
    kind = e->m_flags.subType;
    thruType = h.GetThruType();
    optType = h.GetOptType();
    locType = h.GetLocType();
    // The list must have the form that fits the location before Manage selects in it, because
    // value 2 means different things in the two forms.
    fillThrough(locType == 1);
    // Lengths are read with 1 and angles with 0; ApplyChanges passes the same argument to the
    // matching setters, so a value goes back in the measure it was shown in.
    diameter->MergeVal(h.GetDiameter(1));
    depth->MergeVal(h.GetDepth(1));
    height->MergeVal(h.GetHeight(1));
    start->MergeVal(h.GetInitLength(1));
    draft->MergeVal(h.GetDraftAngle(0));
    keep(e);
    return 1;
}

short qozSolHoleEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    if (hole() != nullptr) {
        unsigned index = 0;
        kinds->SetCurItemByUserData(unsigned(kind), index);
        // A located start has only three entries, where "up to a face" is 2: a stored 3 with
        // location 1 is selected as 2, while a stored 3 with location 0 stays 3.
        const short shownThrough = locType == 1 && thruType == 3 ? 2 : thruType;
        through->SetCurItemByUserData(unsigned(shownThrough), index);
        opposite->SetCurItemByUserData(unsigned(optType), index);
        location->SetCurItemByUserData(unsigned(locType), index);
    }
    // The fields that hang on the lists start from the held hole, whichever
    // tab is showing.
    _HoleTypeChange();
    _ThruTypeChange();
    _OppTypeChange();
    // Refills the through list and runs _ThruTypeChange again, so it has to come after the
    // selections above, which it reads and restores.
    _LocTypeChange();
    return result;
}

// When the page is hidden only the base does its work; the bore fields and the enabling concern
// the shown page.
void qozSolHoleEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    if (!active) return;
    boreDiameter->Show(1);
    boreValue->Show(1);
    // Activation enables every field: the lists say again which apply.
    enables();
}

// Changes only the enabled state and leaves the texts alone, unlike `enableRow`. Activate can thus
// call it without replacing numbers the user has typed.
void qozSolHoleEditPage::enables()
{
    if (hole() == nullptr) return;
    auto rowOn = [&](unsigned label, qozFloatControl* field, bool on) {
        Dialog()->EnableControl(label, on ? 1 : 0);
        field->Enable(on ? 1 : 0);
    };
    unsigned value = 0;
    if (chosen(kinds, value)) {
        const bool bore = value != unsigned(kSimple);
        Dialog()->EnableControl(kBoreGroup, bore ? 1 : 0);
        rowOn(kBoreDiameterLabel, boreDiameter, bore);
        rowOn(kBoreValueLabel, boreValue, bore);
    }
    // Depth applies to a blind hole (0), height to a flush opposite side (0), and the start length
    // to a start on a face (1).
    if (chosen(through, value)) rowOn(kDepthLabel, depth, value == 0);
    if (chosen(opposite, value)) rowOn(kHeightLabel, height, value == 0);
    if (chosen(location, value)) rowOn(kStartLabel, start, value == 1);
}

void qozSolHoleEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    // Other events, and ids that are not one of the four lists, return before SetHandled and so
    // stay unhandled for whoever dispatched them.
    if (event.reason != EVT_LIST_SELCHANGE) return;
    switch (id) {
    case kKind: _HoleTypeChange(); break;
    case kThrough: _ThruTypeChange(); break;
    case kOpposite: _OppTypeChange(); break;
    case kLocation: _LocTypeChange(); break;
    default: return;
    }
    event.SetHandled();
}

// Shows the hole's stored value when the row comes into use and blanks it when it goes out. A
// number typed earlier in the row is replaced, since the value is read from the solid and not from
// the field.
void qozSolHoleEditPage::enableRow(unsigned label, qozFloatControl* field, bool on, double shownValue)
{
    if (on)
        field->SetText(shownValue, kKeep, kKeep);
    else
        field->SetText("");
    Dialog()->EnableControl(label, on ? 1 : 0);
    field->Enable(on ? 1 : 0);
}

// Compares the chosen kind with the loaded one: a bore the hole already has shows its stored
// numbers, a new one gets suggestions. The solid itself is not changed until ApplyChanges.
void qozSolHoleEditPage::_HoleTypeChange()
{
    SolidClass* s = hole();
    unsigned selected = 0;
    if (s == nullptr || !chosen(kinds, selected)) return;
    HoleFields h(*s);
    const bool bore = selected != unsigned(kSimple);
    if (!bore) {
        boreDiameter->SetText("");
        boreValue->SetText("");
        enables();
        return;
    }
    enables();
    const bool sink = selected == unsigned(kCountersink);
    Dialog()->SetControlText(kBoreGroup, text(sink ? kCountersinkText : kCounterboreText).c_str());
    Dialog()->SetControlText(kBoreValueLabel, text(sink ? kBoreAngleText : kDepthText).c_str());
    // Set before the value is loaded, since the same field shows a length for one kind and an
    // angle for the other.
    boreValue->DisplayAsAngle(sink ? 1 : 0);
    // A suggestion shown over a loaded 0 is a change Apply writes.
    auto suggest = [](qozFloatControl* f, double v) {
        // SetVal makes 0 the loaded value and SetText shows the suggestion over it. For a simple
        // hole of diameter 10, the field is loaded with 0 and shows 11, so `read` reports 11 as
        // changed even if the user never touches it.
        f->SetVal(0.0);
        f->SetText(v, kKeep, kKeep);
    };
    // Only a simple hole lacks a bore diameter. Going from counterbore to countersink keeps the
    // stored one and suggests only the angle.
    if (kind == kSimple) {
        suggest(boreDiameter, kBoreOverDiameter * h.GetDiameter(1));
    } else {
        boreDiameter->SetVal(h.GetBoreDiameter(1));
    }
    // A simple choice has returned above, so equality here means the hole already is of the chosen
    // bore kind. Otherwise a countersink is offered 45 and a counterbore a fifth of the depth: 4
    // for a depth of 20.
    if (short(selected) == kind)
        boreValue->SetVal(sink ? h.GetBoreAngle(0) : h.GetBoreDepth(1));
    else if (sink)
        suggest(boreValue, kSuggestedAngle);
    else
        suggest(boreValue, kBoreOverDepth * h.GetDepth(1));
}

void qozSolHoleEditPage::_ThruTypeChange()
{
    SolidClass* s = hole();
    unsigned value = 0;
    if (s == nullptr || !chosen(through, value)) return;
    // Only a blind hole, value 0, has a depth of its own; value 0 means the same in both forms of
    // the list.
    enableRow(kDepthLabel, depth, value == 0, HoleFields(*s).GetDepth(1));
}

void qozSolHoleEditPage::_OppTypeChange()
{
    SolidClass* s = hole();
    unsigned value = 0;
    if (s == nullptr || !chosen(opposite, value)) return;
    enableRow(kHeightLabel, height, value == 0, HoleFields(*s).GetHeight(1));
}

// The location decides which form the through list takes. The handler refills it, carries the
// choice over to the other numbering, and then updates the depth row.
void qozSolHoleEditPage::_LocTypeChange()
{
    SolidClass* s = hole();
    unsigned value = 0;
    if (s == nullptr || !chosen(location, value)) return;
    unsigned remembered = 0;
    // The choice and the entry count are both read before the refill, which resets the list.
    const bool hadThrough = chosen(through, remembered);
    unsigned before = 0;
    through->GetItemCount(&before);
    enableRow(kStartLabel, start, value == 1, HoleFields(*s).GetInitLength(1));
    if (value == 1) {
        fillThrough(true);
        // "Up to a face" moves from 3 in the four-entry form to 2 in the three-entry form.
        if (remembered == 3) remembered = 2;
    } else {
        fillThrough(false);
        // The old count tells what 2 meant. With three entries it was "up to a face", which
        // becomes 3; with four it was "through next" and stays 2.
        if (before == 3 && remembered == 2) remembered = 3;
    }
    unsigned index = 0;
    if (hadThrough) through->SetCurItemByUserData(remembered, index);
    // Called directly, so that the depth row follows the restored choice without relying on the
    // list to send an event.
    _ThruTypeChange();
}

// Writes the lists and fields to the one held hole. If any of the four lists has no choice,
// nothing is written and no undo is recorded.
void qozSolHoleEditPage::ApplyChanges()
{
    SolidClass* s = hole();
    unsigned selKind = 0, selThrough = 0, selOpposite = 0, selLocation = 0;
    if (s == nullptr || !chosen(kinds, selKind) || !chosen(through, selThrough) || !chosen(opposite, selOpposite) ||
        !chosen(location, selLocation))
        return;
    // Recorded before the first setter runs, so that the undo holds the hole as it was.
    s->Undo(UNDO_MISC_DATA, 0);
    // The kind is the solid's sub-type, kept with its flags: recorded too,
    // so that an undo gives the hole its kind back with its bore.
    if (undo != nullptr && short(selKind) != short(s->SubType())) undo->SaveFlags(s);
    HoleFields h(*s);
    h.SetHoleType(short(selKind));
    if (const Typed t = read(diameter); t.changed) h.SetDiameter(t.value, 1);
    if (const Typed t = read(depth); t.changed) h.SetDepth(t.value, 1);
    if (const Typed t = read(height); t.changed) h.SetHeight(t.value, 1);
    if (const Typed t = read(draft); t.changed) h.SetDraftAngle(t.value, 0);
    if (const Typed t = read(boreDiameter); t.changed) h.SetBoreDiameter(t.value, 1);
    if (const Typed t = read(start); t.changed) h.SetInitLength(t.value, 1);
    // The chosen kind, not the loaded one, decides whether the number is a depth or an angle; for
    // a simple hole it is written to neither.
    if (const Typed t = read(boreValue); t.changed) {
        if (short(selKind) == kCounterbore) h.SetBoreDepth(t.value, 1);
        else if (short(selKind) == kCountersink) h.SetBoreAngle(t.value, 0);
    }
    const bool located = selLocation == 1;
    // The loaded value is put through the same mapping as in Manage. A located hole stored as 3
    // was shown as 2, so a 2 left alone is not a change; a newly chosen 2 on a located hole is
    // stored as 3.
    if (short(selThrough) != (locType == 1 && thruType == 3 ? 2 : thruType))
        h.SetThruType(short(located && selThrough == 2 ? 3 : selThrough));
    if (short(selOpposite) != optType) h.SetOptType(short(selOpposite));
    if (short(selLocation) != locType) {
        h.SetLocType(short(selLocation));
        // Needed when the number stayed the same but its meaning did not. A hole loaded with
        // location 0 and through 2, then located, still reads 2 and passes the test above as
        // unchanged, yet 2 now stands for "up to a face" and must be stored as 3.
        if (located && selThrough == 2) h.SetThruType(3);
    }
    LINK_SetRegenDue(1, s);
}

// ---------------------------------------------------------------- boss

qozSolBossEditPage::qozSolBossEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    static constexpr short kTops[4] = {1, 25, 50, 74};
    auto row = [&](int i, unsigned label, unsigned id, bool angle) {
        add(new qozTextControl(d, kNoId, kRightText, text(label).c_str(),
                               d->PageRect(2, short(kTops[i] + 3), 62, short(kTops[i] + 16))));
        return add(number(d, id, d->PageRect(67, kTops[i], 195, short(kTops[i] + 23)), angle));
    };
    height = row(0, kBossHeightText, kHeight, false);
    diameter = row(1, kDiameterText, kDiameter, false);
    fillet = row(2, kFilletText, kFillet, false);
    draft = row(3, kDraftText, kDraft, true);
}

bool qozSolBossEditPage::_IsSolBoss(const EntData* e) { return EDITDLG_IsSolidOf(e, {kBoss}); }

// Accepts any number of bosses and merges their values into the fields. A single object of another
// kind empties the page and invalidates it.
short qozSolBossEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsSolBoss(e)) {
        Invalidate();
        entities.clear();
        return 0;
    }
    // The solid stores a radius and the page shows a diameter, so a stored 5 is merged as 10.
    // Lengths are converted to display units; the draft angle is merged as stored.
    const double* v = solidOf(e)->data.values;
    height->MergeVal(UNIT_ConvertTo(v[1], -1));
    diameter->MergeVal(UNIT_ConvertTo(2 * v[0], -1));
    fillet->MergeVal(UNIT_ConvertTo(v[2], -1));
    draft->MergeVal(v[3]);
    keep(e);
    return 1;
}

void qozSolBossEditPage::ApplyChanges()
{
    // The fields are read once, in the order of the stored values, so that index i means the same
    // quantity in `t`, `stored` and the solid's values.
    Typed t[4] = {read(diameter), read(height), read(fillet), read(draft)};
    if (!t[0].changed && !t[1].changed && !t[2].changed && !t[3].changed) return;
    // In the boss's stored order: radius, height, fillet radius, draft.
    double stored[4] = {UNIT_ConvertFrom(t[0].value, -1) / 2, UNIT_ConvertFrom(t[1].value, -1),
                        UNIT_ConvertFrom(t[2].value, -1), t[3].value};
    for (EntData* e : entities) {
        SolidClass* s = solidOf(e);
        if (s == nullptr) continue;
        s->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        // Values of unchanged fields sit in `stored` too, so the flag must be tested first. A
        // typed diameter of 12 is compared and written as radius 6, before any unit conversion is
        // counted.
        for (int i = 0; i < 4; ++i)
            if (t[i].changed && MATHU_ValChanged(s->data.values[i], stored[i])) {
                s->data.values[i] = stored[i];
                wrote = true;
            }
        // A boss that already had the typed values is not marked for regeneration.
        if (wrote) LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- rib

qozSolRibEditPage::qozSolRibEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    static constexpr short kTops[8] = {1, 30, 59, 88, 113, 138, 163, 188};
    auto label = [&](int i, const std::string& t) {
        add(new qozTextControl(d, kNoId, kRightText, t.c_str(),
                               d->PageRect(2, short(kTops[i] + 3), 69, short(kTops[i] + 16))));
    };
    auto field = [&](int i, unsigned id, bool angle) {
        return add(number(d, id, d->PageRect(73, kTops[i], 195, short(kTops[i] + 23)), angle));
    };
    label(0, text(kThicknessText) + " 1");
    thickness = field(0, kThickness, false);
    label(1, text(kThicknessText) + " 2");
    second = field(1, kSecondThickness, false);
    label(2, text(kDraftText));
    draft = field(2, kDraft, true);
    label(3, text(kRibTypeText));
    type = add(new qozDropDownControl(d, kType, 0, d->PageRect(73, kTops[3], 195, short(kTops[3] + 120))));
    // The entries have no user data: the position is the value, and position + 1 is the stored rib
    // type. Their order must therefore not change.
    for (unsigned entry : {kOneSideText, kTwoThicknessesText, kBothSidesText})
        type->AddItem(text(entry).c_str(), 0);
    extend = add(new qozCheckBtnControl(d, kExtend, kCheckBox, text(kExtendText).c_str(),
                                        d->PageRect(73, kTops[4], 195, short(kTops[4] + 16))));
    const unsigned axes[3] = {kXText, kYText, kZText};
    for (int k = 0; k < 3; ++k) {
        label(5 + k, text(axes[k]));
        // The three fields take consecutive ids from kX on, so the two ids after it must stay
        // reserved for y and z.
        vector[k] = field(5 + k, kX + unsigned(k), false);
    }
}

bool qozSolRibEditPage::_IsSolRib(const EntData* e) { return EDITDLG_IsSolidOf(e, {kRib}); }

short qozSolRibEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsSolRib(e)) {
        Invalidate();
        entities.clear();
        return 0;
    }
    const SolidClass& s = *solidOf(e);
    const short ribType = s.data.options[0];
    thickness->MergeVal(UNIT_ConvertTo(s.data.values[0], -1));
    // The rib type decides the layout of the values. Type 2 stores thickness, second thickness,
    // draft; the other types store thickness, draft. Reading slot 1 without the type would take an
    // angle for a length.
    if (ribType == 2) {
        second->MergeVal(UNIT_ConvertTo(s.data.values[1], -1));
        draft->MergeVal(s.data.values[2]);
    } else {
        draft->MergeVal(s.data.values[1]);
    }
    // Types 1 to 3 become list positions 0 to 2, so type 3 selects position 2. Any other stored
    // type selects the first entry.
    typeIndex = ribType >= 1 && ribType <= 3 ? unsigned(ribType - 1) : 0;
    type->SetCurItem(typeIndex);
    extendOn = s.data.options[2] == 1 ? 1 : 0;
    extend->SetChecked(extendOn);
    // The vector's components are merged, and later written, without unit conversion, unlike the
    // thicknesses.
    const Pt3D& v = s.data.xAxis;
    vector[0]->MergeVal(v.x);
    vector[1]->MergeVal(v.y);
    vector[2]->MergeVal(v.z);
    keep(e);
    return 1;
}

short qozSolRibEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    // Position 1 is type 2, the one type with a second thickness.
    second->Enable(typeIndex == 1 ? 1 : 0);
    return result;
}

void qozSolRibEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    // Activation enables every field; the second thickness is for ribs of
    // two thicknesses only.
    unsigned index = typeIndex;
    // Asks the list rather than using the loaded type, so a type chosen but not yet applied still
    // governs the field when the tab is shown again. With no current entry the field is disabled.
    if (active) second->Enable(type->GetCurItem(&index) && index == 1 ? 1 : 0);
}

void qozSolRibEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kType) DD_RibTypeEvent(id, event);
}

void qozSolRibEditPage::DD_RibTypeEvent(unsigned, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    unsigned index = 0;
    if (type->GetCurItem(&index)) second->Enable(index == 1 ? 1 : 0);
    event.SetHandled();
}

// Collects the changes once, then writes each rib only where its own value differs. With nothing
// changed it returns before any undo is recorded.
void qozSolRibEditPage::ApplyChanges()
{
    Typed first = read(thickness), secondThickness = read(second), angle = read(draft);
    // Thicknesses go back to model units here, once, before the loop over the ribs; the angle and
    // the vector are used as read.
    if (first.changed) first.value = UNIT_ConvertFrom(first.value, -1);
    if (secondThickness.changed) secondThickness.value = UNIT_ConvertFrom(secondThickness.value, -1);
    unsigned index = typeIndex;
    const bool typeChanged = type->GetCurItem(&index) && index != QOZ_LIST_NONE && index != typeIndex;
    const short checked = extend->IsChecked() ? 1 : 0;
    // A check box in its unknown state never counts as a change, so the ribs keep their own
    // setting.
    const bool extendChanged = !extend->IsUnknown() && checked != extendOn;
    Typed axis[3] = {read(vector[0]), read(vector[1]), read(vector[2])};
    const bool vectorChanged = axis[0].changed || axis[1].changed || axis[2].changed;
    if (!first.changed && !secondThickness.changed && !angle.changed && !typeChanged && !extendChanged &&
        !vectorChanged)
        return;
    for (EntData* e : entities) {
        SolidClass* s = solidOf(e);
        if (s == nullptr) continue;
        s->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        // Must come before the values are written: the type set here selects the slots used below.
        // If the type goes from 1 to 2, a typed draft goes to slot 2 and not to slot 1.
        if (typeChanged) s->data.options[0] = short(index + 1), wrote = true;
        if (extendChanged) s->data.options[2] = checked, wrote = true;
        double* v = s->data.values;
        if (first.changed && MATHU_ValChanged(v[0], first.value)) v[0] = first.value, wrote = true;
        // The slots of the rib's type as it now stands.
        if (s->data.options[0] == 2) {
            if (secondThickness.changed && MATHU_ValChanged(v[1], secondThickness.value))
                v[1] = secondThickness.value, wrote = true;
            if (angle.changed && MATHU_ValChanged(v[2], angle.value)) v[2] = angle.value, wrote = true;
        } else if (angle.changed && MATHU_ValChanged(v[1], angle.value)) {
            v[1] = angle.value, wrote = true;
        }
        if (vectorChanged) {
            // A component left alone stays the rib's own (a blank one stands
            // for ribs that differ).
            Pt3D& stored = s->data.xAxis;
            // Built for each rib separately. If only x was typed as 1, a rib with (0, 1, 0) gets
            // (1, 1, 0) and one with (0, 0, 1) gets (1, 0, 1).
            const Pt3D typed(axis[0].changed ? axis[0].value : stored.x, axis[1].changed ? axis[1].value : stored.y,
                             axis[2].changed ? axis[2].value : stored.z);
            if (std::fabs(typed.x - stored.x) > kSameComponent || std::fabs(typed.y - stored.y) > kSameComponent ||
                std::fabs(typed.z - stored.z) > kSameComponent) {
                stored = typed;
                wrote = true;
            }
        }
        if (wrote) LINK_SetRegenDue(1, s);
    }
}
