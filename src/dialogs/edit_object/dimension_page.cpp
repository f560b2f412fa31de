// The dimension page of the object editing dialog, its tri-state boxes and
// its units list.
#include "dialogs/edit_object/dimension_page.h"

#include <cmath>
#include <cstring>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "dimensions/dimension.h"
#include "entities/core/links.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Edits ordinary dimensions in one tab: AddEntity takes the first object's values and merges the
// later ones, Manage shows the result, and ApplyChanges compares the controls with the remembered
// values and writes the differences. The flags change their meaning on the way. Up to Manage they
// say that the objects differ; afterwards a switch's flag says that the user clicked it. The
// tri-state, units and zero switch helpers are free functions working on state the caller passes
// in, so another page can use them with its own members. Writing goes through
// EDITDLG_WriteDimensions, which handles undo and regeneration.
constexpr unsigned kTextLabel = 2394;
constexpr unsigned kTextOffsetLabel = 2399;
constexpr unsigned kLeaderLabel = 2400;
constexpr unsigned kWitnessLabel = 2401;
constexpr unsigned kGapLabel = 2402;
constexpr unsigned kFirstOffsetLabel = 2403;
constexpr unsigned kToleranceLabel = 2405;
constexpr unsigned kUnitsLabel = 2407;
constexpr unsigned kDocumentUnitsItem = 2408;
constexpr unsigned kScaleWithTextCaption = 4064;
constexpr unsigned kDimZerosLabel = 5040;
constexpr unsigned kTolZerosLabel = 5041;
constexpr unsigned kLeadingCaption = 5042;
constexpr unsigned kTrailingCaption = 5043;
constexpr unsigned kTolSizeLabel = 5306;

constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kNoId = unsigned(-1);
// Neither 0 nor 1, so the first click on a mixed box gives a state that differs from the value and
// counts as a change.
constexpr short kBoxMixed = 99;
constexpr int kUnitNameSize = 64;

std::string stringOf(unsigned n) { return ISTR_Text(n); }

// The long name of a unit as the list shows it.
std::string unitName(short unit)
{
    char name[kUnitNameSize] = "";
    UNIT_GetSymbol(unit, 1, name, kUnitNameSize, 1);
    return name;
}

// A missing list and a failed query both come back as QOZ_LIST_NONE, so callers have one value to
// test for.
unsigned chosenItem(qozDropDownControl* list, char* name = nullptr, short size = 0)
{
    unsigned index = QOZ_LIST_NONE;
    if (list == nullptr || !list->GetCurItem(&index, name, size))
        return QOZ_LIST_NONE;
    return index;
}

} // namespace

// ---------------------------------------------------------------- shared helpers

void _InitChk(short& flag, short& value, qozCheckBtnControl* box)
{
    // Reads the flag in its merge sense. With the flag set, the first object's value gives way to
    // 99; otherwise the value stays as the state to compare clicks with.
    if (flag) {
        box->SetUnknown();
        value = kBoxMixed;
    } else {
        box->SetChecked(value ? 1 : 0);
    }
    // From here on the flag stands for a click. Left set, a merely mixed switch would look
    // changed, and Apply would write its 99 into the objects.
    flag = 0;
}

void evtCHK(unsigned, qozEvent& event, short& flag, short& value, qozCheckBtnControl* box)
{
    if (event.group != EVTGRP_CHECKBTN || event.reason != EVT_CHECKBTN_HIT || box == nullptr)
        return;
    // Resolved before the state is read: a mixed box with value 99 becomes unchecked, state 0
    // differs from 99, and the result is value 0 with the flag set.
    if (box->IsUnknown())
        box->SetUnchecked();
    const short state = box->IsChecked() ? 1 : 0;
    // A second click brings the value back but leaves the flag set: 1 becomes 0, then 1 again.
    // Apply still compares with each dimension, so nothing is written needlessly.
    if (state != value) {
        value = state;
        flag = 1;
    }
    event.SetHandled();
}

void EDITDLG_LoadUnitsList(qozDropDownControl* list)
{
    // Item 0 is the document's units and item n is UNIT_Inch + n - 1. EDITDLG_ShowUnits and
    // EDITDLG_ChosenUnits both count on this order.
    list->AddItem(stringOf(kDocumentUnitsItem).c_str());
    for (short unit = UNIT_Inch; unit <= UNIT_Meter; ++unit)
        list->AddItem(unitName(unit).c_str());
}

void EDITDLG_ShowUnits(qozDropDownControl* list, short differs, short& units)
{
    unsigned item = QOZ_LIST_NONE;
    if (differs)
        units = kUnitsMixed;
    else if (units == -1)
        item = 0;
    else if (units >= UNIT_Inch && units <= UNIT_Meter)
        item = unsigned(units - UNIT_Inch + 1);
    // The list is set only when its choice would really change.
    if (chosenItem(list) != item)
        list->SetCurItem(item);
}

bool EDITDLG_ChosenUnits(qozDropDownControl* list, short& units)
{
    char name[kUnitNameSize] = "";
    // One query yields the index and the name, so the two belong to the same item.
    const unsigned item = chosenItem(list, name, kUnitNameSize);
    if (item == QOZ_LIST_NONE)
        return false;
    // The items follow the unit ids: a name the units service does not read
    // back (a strings file without it) still stands for its own unit, never
    // for the document's units in its place.
    short id = -1;
    if (item != 0 && !UNIT_MapSymbolToId(name, id))
        id = short(UNIT_Inch + item - 1);
    // Item 0 skips the name lookup and leaves the id at -1. Item 1 with an unreadable name gives
    // UNIT_Inch + 1 - 1, which is UNIT_Inch.
    units = id;
    return true;
}

// ---------------------------------------------------------------- the page

qozDimEditPage::qozDimEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_DIMENSION))
{
    // Captions sit 3 units below the top of their row to line up with the 20 high fields: the row
    // at 20 has its caption from 23 to 36. They share one id, so they cannot be told apart by it.
    auto label = [&](unsigned string, short left, short top, short right) {
        add(new qozTextControl(d, kNoId, 4, stringOf(string).c_str(), d->PageRect(left, short(top + 3), right, short(top + 16))));
    };
    auto number = [&](unsigned id, short left, short top, short right) {
        auto* f = add(new qozFloatControl(d, id, 0, 0.0, d->PageRect(left, top, right, short(top + 20))));
        return f;
    };
    label(kTextLabel, 0, 0, 85);
    textField = add(new qozEditControl(d, kText, 0, "", d->PageRect(88, 0, 194, 20)));
    label(kTextOffsetLabel, 0, 20, 85);
    // Every entry of `distance` must be filled here, because AddEntity and ApplyChanges loop over
    // the whole array without testing for null. The same holds for `box`.
    distance[kOffsetOfText] = number(kTextOffset, 88, 20, 194);
    label(kLeaderLabel, 0, 40, 85);
    distance[kOfLeader] = number(kLeader, 88, 40, 194);
    // The witness overshoot and gap take a row each: their values are small
    // and carry their decimals ("0.0625"), which a half-width field has no
    // room for.
    label(kWitnessLabel, 0, 60, 85);
    distance[kOver] = number(kWitnessOver, 88, 60, 194);
    label(kGapLabel, 0, 80, 85);
    distance[kGap] = number(kWitnessGap, 88, 80, 194);
    label(kFirstOffsetLabel, 0, 100, 85);
    distance[kOffsetFirst] = number(kFirstOffset, 88, 100, 194);
    // The upper tolerance over the lower, each field as wide as the others.
    label(kToleranceLabel, 0, 120, 85);
    distance[kUpper] = number(kTolUpper, 88, 120, 194);
    add(new qozTextControl(d, kNoId, 4, "/", d->PageRect(75, 143, 85, 156)));
    distance[kLower] = number(kTolLower, 88, 140, 194);
    label(kUnitsLabel, 0, 160, 85);
    unitsList = add(new qozDropDownControl(d, kUnits, kDropDown, d->PageRect(88, 160, 194, 346)));
    EDITDLG_LoadUnitsList(unitsList);
    box[kScale] = add(new qozCheckBtnControl(d, kScaleWithText, kCheckBox, stringOf(kScaleWithTextCaption).c_str(),
                                             d->PageRect(23, 185, 194, 199)));
    label(kDimZerosLabel, 0, 198, 63);
    box[kDimLead] = add(new qozCheckBtnControl(d, kDimLeadingZeros, kCheckBox, stringOf(kLeadingCaption).c_str(),
                                               d->PageRect(68, 201, 131, 215)));
    box[kDimTrail] = add(new qozCheckBtnControl(d, kDimTrailingZeros, kCheckBox, stringOf(kTrailingCaption).c_str(),
                                                d->PageRect(132, 201, 194, 215)));
    label(kTolZerosLabel, 0, 213, 63);
    box[kTolLead] = add(new qozCheckBtnControl(d, kTolLeadingZeros, kCheckBox, stringOf(kLeadingCaption).c_str(),
                                               d->PageRect(68, 216, 131, 230)));
    box[kTolTrail] = add(new qozCheckBtnControl(d, kTolTrailingZeros, kCheckBox, stringOf(kTrailingCaption).c_str(),
                                                d->PageRect(132, 216, 194, 230)));
    label(kTolSizeLabel, 0, 233, 85);
    tolSize = number(kTolSize, 88, 233, 139);
    tolSize->SetDisplay(1, qozFloatControl::kKeep);
    add(new qozTextControl(d, kNoId, 4, "%", d->PageRect(141, 236, 151, 249)));
}

// The null and type tests come before the kind is read, and the casts to DimenClass in AddEntity
// and in the Apply rely on them.
bool qozDimEditPage::_IsDimension(const EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_DIMENSION)
        return false;
    const unsigned char kind = e->m_flags.subType;
    return !(kind == 82 || DIMEN_IsBalloonKind(kind) || DIMEN_IsSectionKind(kind) || kind == 104);
}

// The five distances in the order of their fields, then the two
// tolerances; the distances as the drawing view shows them (raw 0).
double qozDimEditPage::distanceOf(const DimenClass& d, int which)
{
    // Must keep the same cases as setDistance, since Apply compares through this one and writes
    // through the other. Anything not listed falls to the lower tolerance.
    switch (which) {
    case kOffsetOfText: return d.TextOffset(0);
    case kOfLeader: return d.ArrowLeader(0);
    case kOver: return d.WitnessOver(0);
    case kGap: return d.WitnessGap(0);
    case kOffsetFirst: return d.FirstOffset(0);
    case kUpper: return d.TolUpper();
    default: return d.TolLower();
    }
}

void qozDimEditPage::setDistance(DimenClass& d, int which, double v)
{
    switch (which) {
    case kOffsetOfText: d.TextOffset(v, 0); break;
    case kOfLeader: d.ArrowLeader(v, 0); break;
    case kOver: d.WitnessOver(v, 0); break;
    case kGap: d.WitnessGap(v, 0); break;
    case kOffsetFirst: d.FirstOffset(v, 0); break;
    case kUpper: d.TolUpper(v); break;
    default: d.TolLower(v); break;
    }
}

// `which` runs from 0 to 3. The answer is brought to exactly 1 or 0, so that two dimensions'
// switches can be compared as numbers.
short EDITDLG_ZeroSwitch(const DimenClass& d, int which)
{
    switch (which) {
    case 0: return d.DimLeadingZeros() ? 1 : 0;
    case 1: return d.DimTrailingZeros() ? 1 : 0;
    case 2: return d.TolLeadingZeros() ? 1 : 0;
    default: return d.TolTrailingZeros() ? 1 : 0;
    }
}

void EDITDLG_SetZeroSwitch(DimenClass& d, int which, short v)
{
    switch (which) {
    case 0: d.DimLeadingZeros(v); break;
    case 1: d.DimTrailingZeros(v); break;
    case 2: d.TolLeadingZeros(v); break;
    default: d.TolTrailingZeros(v); break;
    }
}

// Casts without a test, so the caller's list may hold dimensions only; the dimension page ensures
// this by refusing other objects in AddEntity.
void EDITDLG_WriteDimensions(const std::vector<EntData*>& entities, const std::function<bool(DimenClass&)>& write)
{
    for (EntData* e : entities) {
        auto* d = static_cast<DimenClass*>(e);
        // Recorded before `write` runs, so that the record holds the old state. It is taken even
        // for a dimension that then turns out to need no change.
        d->Undo(UNDO_MISC_DATA, 0);
        if (write(*d))
            LINK_SetRegenDue(1, d);
    }
}

// The page's switches: scale with text, then the four zero switches.
short qozDimEditPage::switchOf(const DimenClass& d, int which)
{
    // The zero switches start at 1 in this enum and at 0 in the helper: kTolTrail is 4 and becomes
    // 3.
    return which == kScale ? (d.GetScaleWithText() ? 1 : 0) : EDITDLG_ZeroSwitch(d, which - kDimLead);
}

void qozDimEditPage::setSwitch(DimenClass& d, int which, short v)
{
    if (which == kScale)
        d.SetScaleWithText(v);
    else
        EDITDLG_SetZeroSwitch(d, which - kDimLead, v);
}

void qozDimEditPage::Reset()
{
    // The text, units and switch values need no clearing, as the first object added overwrites
    // them.
    qozEntEditCtlPage::Reset();
    textFlag = 0;
    unitsFlag = 0;
    for (short& f : switchFlag)
        f = 0;
}

short qozDimEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    // One unsuitable object invalidates the page for the whole selection, and the test above then
    // turns away the objects after it.
    if (!_IsDimension(e)) {
        Invalidate();
        return 0;
    }
    auto* d = static_cast<DimenClass*>(e);
    // The first object sets the values that the later ones are compared with.
    if (entities.empty()) {
        d->GetText(text);
        for (int i = 0; i < kDistances; ++i)
            distance[i]->SetVal(UNIT_ConvertTo(distanceOf(*d, i), -1));
        units = d->GetDisplayUnits(0);
        for (int i = 0; i < kSwitches; ++i)
            switchValue[i] = switchOf(*d, i);
        // The dimension stores a ratio and the field shows a percentage: 0.5 is shown as 50.
        tolSize->SetVal(d->TolTextPercent() * 100);
    } else {
        // Texts are not compared: one text is never written to several.
        textFlag = 1;
        for (int i = 0; i < kDistances; ++i)
            distance[i]->MergeVal(UNIT_ConvertTo(distanceOf(*d, i), -1));
        tolSize->MergeVal(d->TolTextPercent() * 100);
        // Once set, the flag stays set. `units` remains the first object's id, so later objects
        // are compared with that one and not with their neighbour.
        if (!unitsFlag && d->GetDisplayUnits(0) != units)
            unitsFlag = 1;
        for (int i = 0; i < kSwitches; ++i)
            if (!switchFlag[i] && switchOf(*d, i) != switchValue[i])
                switchFlag[i] = 1;
    }
    // Kept last, because an empty list is what marks the first object above.
    keep(e);
    return 1;
}

short qozDimEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    // The text can be edited for a single object only; with several, the field is blank and
    // disabled.
    textField->Enable(textFlag ? 0 : 1);
    const char* shows = textFlag ? "" : text;
    char shown[kTextSize] = "";
    // The field is rewritten only if its text differs. A failed read counts as different.
    if (textField->GetText(shown, kTextSize) < 0 || std::strcmp(shown, shows) != 0)
        textField->SetText(shows);
    // May turn `units` into kUnitsMixed, which no list item stands for, so any unit picked
    // afterwards counts as changed.
    EDITDLG_ShowUnits(unitsList, unitsFlag, units);
    for (int i = 0; i < kSwitches; ++i)
        _InitChk(switchFlag[i], switchValue[i], box[i]);
    return result;
}

void qozDimEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    // Works only while the five ids are consecutive and in the order of the Switch enum:
    // kTolLeadingZeros is 2062, and 2062 - 2059 = 3 is kTolLead.
    if (id >= kScaleWithText && id <= kTolTrailingZeros) {
        const int i = int(id - kScaleWithText);
        evtCHK(id, event, switchFlag[i], switchValue[i], box[i]);
    }
}

void qozDimEditPage::ApplyChanges()
{
    // What the user changed, gathered first: the flags of the text and the
    // units now mean "unchanged".
    bool writeText = false;
    if (!textFlag) {
        char typed[kTextSize] = "";
        // STR_Compare is nonzero for equal texts, so this branch takes a text that was really
        // changed. A failed read leaves the text alone.
        if (textField->GetText(typed, kTextSize) >= 0 && !STR_Compare(typed, text, -1)) {
            std::memcpy(text, typed, sizeof text);
            writeText = true;
        }
    }
    textFlag = writeText ? 0 : 1;
    double value[kDistances] = {};
    bool changed[kDistances] = {};
    bool any = writeText;
    for (int i = 0; i < kDistances; ++i) {
        double typed = 0;
        if (distance[i]->ValChanged(typed)) {
            // Turns the shown number back into the dimension's own measure, with the same -1 that
            // AddEntity passed to UNIT_ConvertTo; the two calls must stay a pair.
            value[i] = UNIT_ConvertFrom(typed, -1);
            changed[i] = any = true;
        }
    }
    short chosenUnits = units;
    // A mixed list without a choice gives false here, so the objects keep their different units.
    const bool writeUnits = EDITDLG_ChosenUnits(unitsList, chosenUnits) && chosenUnits != units;
    unitsFlag = writeUnits ? 0 : 1;
    any = any || writeUnits;
    double percent = 0;
    const bool writeSize = tolSize->ValChanged(percent) != 0;
    any = any || writeSize;
    for (short f : switchFlag)
        any = any || f != 0;
    // Leaves before any undo record is made or any dimension regenerates.
    if (!any)
        return;
    const double ratio = percent / 100;
    // Runs once for each dimension and returns whether that one changed, which decides whether it
    // regenerates.
    EDITDLG_WriteDimensions(entities, [&](DimenClass& d) {
        bool wrote = false;
        if (writeText) {
            d.SetText(text);
            wrote = true;
        }
        // Compared with each dimension as well: if 2 is typed over a mix of 1 and 2, only the
        // dimensions at 1 are written.
        for (int i = 0; i < kDistances; ++i)
            if (changed[i] && MATHU_ValChanged(value[i], distanceOf(d, i))) {
                setDistance(d, i, value[i]);
                wrote = true;
            }
        if (writeUnits) {
            d.SetDisplayUnits(chosenUnits);
            wrote = true;
        }
        // The flag is the user's click, and the comparison leaves out dimensions that already have
        // the setting.
        for (int i = 0; i < kSwitches; ++i)
            if (switchFlag[i] && switchOf(d, i) != switchValue[i]) {
                setSwitch(d, i, switchValue[i]);
                wrote = true;
            }
        // Compares ratio with ratio, so 37.5 typed in the field is tested as 0.375.
        if (writeSize && MATHU_ValChanged(ratio, d.TolTextPercent())) {
            d.TolTextPercent(ratio);
            wrote = true;
        }
        return wrote;
    });
    // The units just written become the state that the next Apply compares with.
    if (writeUnits)
        units = chosenUnits;
}
