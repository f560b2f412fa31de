// The balloon, centre mark, GD&T and section line pages of the object
// editing dialog.
#include "dialogs/edit_object/dimension_kind_pages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "annotation/text.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/dimension_page.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_text.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/section_line.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Fills the balloon, centre mark, GD&T and section line pages from the selected dimensions and
// writes the user's changes back. On each page AddEntity loads the first dimension and compares or
// merges the later ones into that state, Manage shows it with differing values left blank or
// unknown, and DispatchEvent records clicks. ApplyChanges works out what the user altered and
// hands a callback to EDITDLG_WriteDimensions that touches only those properties. Lengths are
// converted to display units for the fields and back before storing. The flags change meaning on
// the way: while loading they mark differences, and after Manage they mostly mark edits.
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kFrameDialogFlags = 0x4000001;
constexpr unsigned kNoId = unsigned(-1);
// Stands for a switch whose value differs within the selection. It equals neither 0 nor 1, so
// ticking or clearing the box counts as a change either way.
constexpr short kMixedValue = -1;

// The order here is the order of the drop-down list: the constructor adds the names in this
// sequence and Manage uses the index of a kind as its list item.
constexpr unsigned char kBalloonKinds[] = {84, 85, 86, 87, 88, 89, 90, 91, 103};
// The balloon kind whose width is measured from its first text when changes are applied. The width
// field is ignored for it.
constexpr unsigned char kWidthFromText = 103;

std::string stringOf(unsigned n) { return ISTR_Text(n); }

bool isDimensionOfKind(const EntData* e, bool (*kindTest)(unsigned char))
{
    // The type is tested before the subtype because subtype numbers are judged here only for
    // dimensions. A null entity gives false, so callers may cast to DimenClass once this returns
    // true.
    return e != nullptr && e->m_flags.type == ENT_DIMENSION && kindTest(e->m_flags.subType);
}

// Decides whether the second text row is shown and whether a balloon keeps a second text:
// ApplyChanges creates a missing one for these kinds and frees it for the others.
bool hasSecondText(unsigned char kind) { return kind == 90 || kind == 91; }

// The string of a text item, or empty when the dimension has none.
const char* itemText(const DimenClass& d, short item)
{
    const TextClass* t = d.GetTextPtr(item);
    return t != nullptr ? t->GetText() : "";
}

// A balloon's width is the first-offset slot of its settings and a centre
// mark's axis overlap the next-offset slot: a dimension read from a document
// is of the common class whatever its kind, so the pages use the slots that
// every dimension has rather than the kinds' classes.
double balloonWidth(const DimenClass& d) { return d.Settings().firstOffset; }
void setBalloonWidth(DimenClass& d, double w) { d.Settings().firstOffset = w; }
double axisOverlap(const DimenClass& d) { return d.NextOffset(1); }
// The sign is dropped on the way in, so a typed -2 is stored as the same overlap as 2.
void setAxisOverlap(DimenClass& d, double v) { d.NextOffset(std::fabs(v), 1); }

// Reads a text field into `out` (size bytes); false when it cannot be read.
bool readField(qozEditControl* field, char* out, short size)
{
    // Leaves an empty string in the buffer should the read fail without writing to it.
    out[0] = 0;
    return field->GetText(out, size) >= 0;
}

} // namespace

// ---------------------------------------------------------------- balloons

qozDimBalloonEditPage::qozDimBalloonEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_DIMENSION))
{
    // Labels sit four units below the top of their row to line up with the taller field: a top of
    // 24 puts the label at 28 to 41 beside a field at 24 to 44.
    auto label = [&](unsigned id, unsigned string, short top) {
        add(new qozTextControl(d, id, 4, stringOf(string).c_str(), d->PageRect(4, short(top + 4), 65, short(top + 17))));
    };
    label(kKindLabel, 2202, 2);
    kindList = add(new qozDropDownControl(d, kKind, kDropDown, d->PageRect(70, 2, 195, 262)));
    for (unsigned char k : kBalloonKinds) {
        char name[64] = "";
        // The name shown here is also the key: evtDD_Frame turns the selected name back into a
        // kind with DIMEN_StrToSubType.
        kindList->AddItem(DIMEN_SubTypeToStr(k, name));
    }
    label(kWidthLabel, 2203, 24);
    width = add(new qozFloatControl(d, kWidth, 0, 0.0, d->PageRect(70, 24, 133, 44)));
    label(kLeaderLabel, 2206, 46);
    leader = add(new qozFloatControl(d, kLeader, 0, 0.0, d->PageRect(70, 46, 133, 66)));
    label(kFirstLabel, 2204, 68);
    firstField = add(new qozEditControl(d, kFirst, 0, "", d->PageRect(70, 68, 196, 88)));
    label(kSecondLabel, 2205, 90);
    secondField = add(new qozEditControl(d, kSecond, 0, "", d->PageRect(70, 90, 196, 110)));
    scaleBox = add(new qozCheckBtnControl(d, kScaleWithText, kCheckBox, stringOf(4064).c_str(),
                                          d->PageRect(23, 116, 194, 129)));
}

bool qozDimBalloonEditPage::_IsDimBalloon(const EntData* e) { return isDimensionOfKind(e, DIMEN_IsBalloonKind); }

// Clears the state gathered from an earlier selection. widthEnabled and secondShown must start
// false because AddEntity only ever raises them for a later balloon.
void qozDimBalloonEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    kind = kNoKind;
    kindFlag = firstFlag = secondFlag = scaleFlag = 0;
    widthEnabled = secondShown = false;
    first[0] = second[0] = 0;
}

// Takes one balloon into the selection. The first sets the shown values and later ones only mark
// where they differ; an entity of another kind invalidates the whole page, after which further
// ones are refused at once.
short qozDimBalloonEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsDimBalloon(e)) {
        Invalidate();
        return 0;
    }
    auto* d = static_cast<DimenClass*>(e);
    const unsigned char k = d->Kind();
    if (entities.empty()) {
        kind = k;
        width->SetVal(UNIT_ConvertTo(balloonWidth(*d), -1));
        leader->SetVal(UNIT_ConvertTo(d->ArrowLeader(1), -1));
        std::snprintf(first, sizeof first, "%.254s", itemText(*d, 0));
        // A first balloon without a second text leaves `second` empty, and a later one may still
        // supply it.
        secondShown = hasSecondText(k);
        if (secondShown)
            std::snprintf(second, sizeof second, "%.254s", itemText(*d, 1));
        scaleValue = d->GetScaleWithText() ? 1 : 0;
    } else {
        if (k != kind)
            kindFlag = 1;
        width->MergeVal(UNIT_ConvertTo(balloonWidth(*d), -1));
        leader->MergeVal(UNIT_ConvertTo(d->ArrowLeader(1), -1));
        // Texts that differ only in letter case count as the same.
        if (!firstFlag && d->GetTextPtr(0) != nullptr && !STR_ICompare(first, itemText(*d, 0), -1))
            firstFlag = 1;
        // Balloons of single-text kinds have no say in the second text. With kinds 84, 90 reading
        // "B" and 91 reading "C", the 90 supplies "B" and shows the row, then the 91 differs and
        // sets secondFlag.
        if (hasSecondText(k)) {
            if (!secondFlag && d->GetTextPtr(1) != nullptr) {
                if (secondShown) {
                    if (!STR_ICompare(second, itemText(*d, 1), -1))
                        secondFlag = 1;
                } else {
                    std::snprintf(second, sizeof second, "%.254s", itemText(*d, 1));
                }
            }
            secondShown = true;
        }
        if ((d->GetScaleWithText() ? 1 : 0) != scaleValue)
            scaleFlag = 1;
    }
    // One balloon with a free width is enough to enable the field; ApplyChanges passes over the
    // kind that takes its width from its text.
    if (k != kWidthFromText)
        widthEnabled = true;
    // Comes last because the branch above tells the first balloon from later ones by the list
    // still being empty.
    keep(e);
    return 1;
}

short qozDimBalloonEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    // Stays without a selection when the kinds differ or the kind is not among those listed.
    unsigned item = QOZ_LIST_NONE;
    if (kindFlag) {
        // Forgetting the first balloon's kind lets the user pick that very kind for a mixed
        // selection; evtDD_Frame would otherwise ignore it as no change.
        kind = kNoKind;
    } else {
        for (unsigned i = 0; i < sizeof kBalloonKinds; ++i)
            if (kBalloonKinds[i] == kind)
                item = i;
    }
    kindList->SetCurItem(item);
    // Differing texts are shown as an empty field, and the stored copy is emptied with it.
    // ApplyChanges compares the field with this copy, so a field left empty does not wipe the
    // texts.
    if (firstFlag)
        first[0] = 0;
    if (secondFlag)
        second[0] = 0;
    firstField->SetText(first);
    secondField->SetText(second);
    _InitChk(scaleFlag, scaleValue, scaleBox);
    // From here on the kind flag records only a kind that the user picked.
    kindFlag = firstFlag = secondFlag = 0;
    return result;
}

void qozDimBalloonEditPage::Activate(short active, short setFocus)
{
    // The base page is activated first so that the enabling and hiding done below has the last
    // word.
    qozEntEditCtlPage::Activate(active, setFocus);
    if (active)
        _ShowHideControls();
}

void qozDimBalloonEditPage::_ShowHideControls()
{
    // The width row is greyed when it does not apply, whereas the second text row is hidden
    // altogether. Labels are looked up by id because the page keeps no pointers to them.
    width->Enable(widthEnabled ? 1 : 0);
    if (qozControl* l = Dialog()->FindControl(kWidthLabel))
        l->Enable(widthEnabled ? 1 : 0);
    secondField->Show(secondShown ? 1 : 0);
    if (qozControl* l = Dialog()->FindControl(kSecondLabel))
        l->Show(secondShown ? 1 : 0);
}

void qozDimBalloonEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kKind)
        evtDD_Frame(event);
    else if (id == kScaleWithText)
        evtCHK(id, event, scaleFlag, scaleValue, scaleBox);
}

// Notes a newly picked kind and adapts the rows to it at once. The balloons themselves change only
// in ApplyChanges; a name that gives no kind, or the current kind, is ignored.
void qozDimBalloonEditPage::evtDD_Frame(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE)
        return;
    char name[33] = "";
    unsigned item = QOZ_LIST_NONE;
    if (!kindList->GetCurItem(&item, name, sizeof name) || item == QOZ_LIST_NONE)
        return;
    const unsigned char picked = DIMEN_StrToSubType(name);
    if (picked == 0 || picked == kind)
        return;
    kind = picked;
    secondShown = hasSecondText(picked);
    kindFlag = 1;
    // The picked kind will apply to the whole selection, so it alone now decides this, replacing
    // what AddEntity gathered.
    widthEnabled = picked != kWidthFromText;
    _ShowHideControls();
    event.SetHandled();
}

void qozDimBalloonEditPage::ApplyChanges()
{
    double typedWidth = 0, typedLeader = 0;
    const bool widthChanged = width->ValChanged(typedWidth) != 0;
    const bool leaderChanged = leader->ValChanged(typedLeader) != 0;
    char typedFirst[kTextSize] = "", typedSecond[kTextSize] = "";
    // This comparison is against what Manage put in the field and respects letter case, so
    // changing "a" to "A" counts as an edit of the first text.
    if (readField(firstField, typedFirst, kTextSize) && !STR_Compare(typedFirst, first, -1))
        firstFlag = 1;
    if (readField(secondField, typedSecond, kTextSize) && !STR_Compare(typedSecond, second, -1))
        secondFlag = 1;
    if (!kindFlag && !widthChanged && !firstFlag && !leaderChanged && !secondFlag && !scaleFlag)
        return;
    // The callback runs on a dimension at a time and returns whether it changed anything. Each
    // property is compared with the dimension's own value first, so those that already match are
    // left as they are.
    EDITDLG_WriteDimensions(entities, [&](DimenClass& d) {
        bool wrote = false;
        if (kindFlag && kind != kNoKind && kind != d.Kind()) {
            // The kind is a flag of the object, which the record's undo
            // leaves out.
            d.Undo(UNDO_FLAGS, 0);
            d.m_flags.SetSubType(kind);
            wrote = true;
        }
        // Read after the kind may have been changed, since the width and second text rules below
        // must follow the new kind.
        const unsigned char k = d.Kind();
        // The comparison is made in display units, the same units as the typed number, and the
        // value is converted only for storing.
        if (k != kWidthFromText && widthChanged &&
            MATHU_ValChanged(typedWidth, UNIT_ConvertTo(balloonWidth(d), -1))) {
            setBalloonWidth(d, UNIT_ConvertFrom(typedWidth, -1));
            wrote = true;
        }
        if (leaderChanged && MATHU_ValChanged(typedLeader, UNIT_ConvertTo(d.ArrowLeader(1), -1))) {
            d.ArrowLeader(UNIT_ConvertFrom(typedLeader, -1), 1);
            wrote = true;
        }
        if (firstFlag && d.GetTextPtr(0) != nullptr && !STR_Compare(itemText(d, 0), typedFirst, -1)) {
            d.SetTextStr(0, typedFirst);
            wrote = true;
        }
        // Must follow the writing of the first text so that the new text is measured. This also
        // sets the width of a balloon just switched to this kind, even if its text was not edited.
        if (k == kWidthFromText) {
            if (const TextClass* t = d.GetTextPtr(0)) {
                const double w = t->GetTextWidth();
                if (MATHU_ValChanged(w, balloonWidth(d))) {
                    setBalloonWidth(d, w);
                    wrote = true;
                }
            }
        }
        // Brings the second text in line with the kind. Going from 84 to 90 creates it from the
        // field, even if that is empty; going from 90 to 84 frees it.
        if (hasSecondText(k)) {
            if (d.GetTextPtr(1) == nullptr) {
                d.SetTextStr(1, typedSecond);
                wrote = true;
            } else if (secondFlag && !STR_ICompare(itemText(d, 1), typedSecond, -1)) {
                d.SetTextStr(1, typedSecond);
                wrote = true;
            }
        } else if (d.GetTextPtr(1) != nullptr) {
            d.FreeTextPtr(1);
            wrote = true;
        }
        if (scaleFlag && (d.GetScaleWithText() ? 1 : 0) != scaleValue) {
            d.SetScaleWithText(scaleValue);
            wrote = true;
        }
        return wrote;
    });
}

// ---------------------------------------------------------------- centre marks

qozDimCenterEditPage::qozDimCenterEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_DIMENSION))
{
    add(new qozTextControl(d, kOverlapLabel, 4, stringOf(2197).c_str(), d->PageRect(8, 9, 92, 22)));
    overlap = add(new qozFloatControl(d, kOverlap, 0, 0.0, d->PageRect(98, 6, 194, 29)));
}

bool qozDimCenterEditPage::_IsDimCenter(const EntData* e)
{
    // Centre marks are recognised by the single subtype 82.
    return isDimensionOfKind(e, [](unsigned char k) { return k == 82; });
}

short qozDimCenterEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsDimCenter(e)) {
        Invalidate();
        return 0;
    }
    const double shown = UNIT_ConvertTo(axisOverlap(*static_cast<DimenClass*>(e)), -1);
    if (entities.empty())
        overlap->SetVal(shown);
    else
        overlap->MergeVal(shown);
    keep(e);
    return 1;
}

// Writes the typed overlap to the whole selection without comparing it with each mark first. An
// unchanged field ends the method before anything is written.
void qozDimCenterEditPage::ApplyChanges()
{
    double typed = 0;
    if (!overlap->ValChanged(typed))
        return;
    const double value = UNIT_ConvertFrom(typed, -1);
    EDITDLG_WriteDimensions(entities, [&](DimenClass& d) {
        setAxisOverlap(d, value);
        return true;
    });
}

// ---------------------------------------------------------------- GD&T frames

qozDimGDTEditPage::qozDimGDTEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_DIMENSION))
{
    add(new qozTextControl(d, kLeaderLabel, 4, stringOf(2206).c_str(), d->PageRect(4, 8, 65, 21)));
    leader = add(new qozFloatControl(d, kLeader, 0, 0.0, d->PageRect(70, 5, 133, 26)));
    add(new qozTextControl(d, kUnitsLabel, 4, stringOf(2407).c_str(), d->PageRect(4, 30, 65, 43)));
    unitsList = add(new qozDropDownControl(d, kUnits, kDropDown, d->PageRect(70, 27, 196, 224)));
    // The list must be filled before Manage, which selects the shown units in it.
    EDITDLG_LoadUnitsList(unitsList);
    add(new qozTextControl(d, kDimZerosLabel, 4, stringOf(5040).c_str(), d->PageRect(4, 53, 63, 66)));
    box[kDimLead] = add(new qozCheckBtnControl(d, kDimLeadingZeros, kCheckBox, stringOf(5042).c_str(),
                                               d->PageRect(68, 53, 132, 66)));
    box[kDimTrail] = add(new qozCheckBtnControl(d, kDimTrailingZeros, kCheckBox, stringOf(5043).c_str(),
                                                d->PageRect(133, 53, 196, 66)));
    add(new qozTextControl(d, kTolZerosLabel, 4, stringOf(5041).c_str(), d->PageRect(4, 68, 63, 81)));
    box[kTolLead] = add(new qozCheckBtnControl(d, kTolLeadingZeros, kCheckBox, stringOf(5042).c_str(),
                                               d->PageRect(68, 68, 132, 81)));
    box[kTolTrail] = add(new qozCheckBtnControl(d, kTolTrailingZeros, kCheckBox, stringOf(5043).c_str(),
                                                d->PageRect(133, 68, 196, 81)));
    advanced = add(new qozPushBtnControl(d, kAdvanced, 0, stringOf(2435).c_str(), d->PageRect(70, 127, 164, 149)));
}

bool qozDimGDTEditPage::_IsDimGDT(const EntData* e)
{
    return isDimensionOfKind(e, [](unsigned char k) { return k == DIMKIND_GDT; });
}

void qozDimGDTEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    calloutFlag = 0;
    unitsFlag = 0;
    for (short& f : switchFlag)
        f = 0;
}

short qozDimGDTEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsDimGDT(e)) {
        Invalidate();
        return 0;
    }
    auto* d = static_cast<DimenClass*>(e);
    const double shown = UNIT_ConvertTo(d->ArrowLeader(1), -1);
    if (entities.empty()) {
        // Only the first dimension's record is copied, which suffices because the frame dialog
        // opens for a single selected dimension. One without a record starts from a default one.
        frame = d->Settings().gdtData != nullptr ? *d->Settings().gdtData : GDTDimData();
        leader->SetVal(shown);
        units = d->GetDisplayUnits(0);
        for (int i = 0; i < kSwitches; ++i)
            switchValue[i] = EDITDLG_ZeroSwitch(*d, i);
    } else {
        leader->MergeVal(shown);
        // Once a difference is found the flag stays set, so later dimensions need no further
        // comparison; the switches below work the same way.
        if (!unitsFlag && d->GetDisplayUnits(0) != units)
            unitsFlag = 1;
        for (int i = 0; i < kSwitches; ++i)
            if (!switchFlag[i] && EDITDLG_ZeroSwitch(*d, i) != switchValue[i])
                switchFlag[i] = 1;
    }
    keep(e);
    return 1;
}

short qozDimGDTEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    EDITDLG_ShowUnits(unitsList, unitsFlag, units);
    for (int i = 0; i < kSwitches; ++i)
        _InitChk(switchFlag[i], switchValue[i], box[i]);
    return result;
}

void qozDimGDTEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    // `frame` holds the record of one dimension, so the button is offered only for a single
    // selection. evtBTN_Advanced checks the count again.
    if (active)
        advanced->Enable(entities.size() == 1 ? 1 : 0);
}

void qozDimGDTEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDimLeadingZeros: evtCHK(id, event, switchFlag[kDimLead], switchValue[kDimLead], box[kDimLead]); break;
    case kDimTrailingZeros: evtCHK(id, event, switchFlag[kDimTrail], switchValue[kDimTrail], box[kDimTrail]); break;
    case kTolLeadingZeros: evtCHK(id, event, switchFlag[kTolLead], switchValue[kTolLead], box[kTolLead]); break;
    case kTolTrailingZeros: evtCHK(id, event, switchFlag[kTolTrail], switchValue[kTolTrail], box[kTolTrail]); break;
    case kAdvanced: evtBTN_Advanced(event); break;
    default: break;
    }
}

void qozDimGDTEditPage::evtBTN_Advanced(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT || entities.size() != 1)
        return;
    event.SetHandled();
    // The frame dialog edits its own copy of the record; the object dialog
    // takes no input while it is up.
    auto frameDialog = std::make_unique<qozGDTDlgC>(&frame, 0, kFrameDialogFlags);
    DLG_EditEntity(-5);
    // The record is read back only if the dialog was confirmed, so cancelling leaves `frame` as it
    // was.
    const bool confirmed = frameDialog->Manage() == 1 && frameDialog->ReadGDTData(frame);
    // Pairs with the call before the dialog and has to run on cancel too, which is why the result
    // is tested only further down.
    DLG_EditEntity(-4);
    frameDialog.reset();
    if (!confirmed)
        return;
    // Set before applying, because ApplyChanges returns early when it finds no change, and an
    // edited frame shows in none of the page's own controls.
    calloutFlag = 1;
    Dialog()->ForceApply();
}

void qozDimGDTEditPage::ApplyChanges()
{
    double typed = 0;
    const bool leaderChanged = leader->ValChanged(typed) != 0;
    // Converted once here, as the callback compares the leader in stored units, unlike the balloon
    // page, which compares in display units.
    const double value = UNIT_ConvertFrom(typed, -1);
    short chosenUnits = units;
    const bool writeUnits = EDITDLG_ChosenUnits(unitsList, chosenUnits) && chosenUnits != units;
    bool any = leaderChanged || writeUnits || calloutFlag != 0;
    for (short f : switchFlag)
        any = any || f != 0;
    if (!any)
        return;
    EDITDLG_WriteDimensions(entities, [&](DimenClass& d) {
        bool wrote = false;
        if (leaderChanged && MATHU_ValChanged(value, d.ArrowLeader(1))) {
            d.ArrowLeader(value, 1);
            wrote = true;
        }
        if (writeUnits) {
            d.SetDisplayUnits(chosenUnits);
            wrote = true;
        }
        for (int i = 0; i < kSwitches; ++i)
            if (switchFlag[i] && EDITDLG_ZeroSwitch(d, i) != switchValue[i]) {
                EDITDLG_SetZeroSwitch(d, i, switchValue[i]);
                wrote = true;
            }
        // A dimension without a record of its own is skipped, since the frame is copied into the
        // existing one and none is created here.
        if (calloutFlag && d.Settings().gdtData != nullptr) {
            *d.Settings().gdtData = frame;
            // The dimension holds the tolerance type outside the record as well, so it is set
            // along with it to keep the two in agreement.
            d.ToleranceType(frame.tolFormat);
            wrote = true;
        }
        return wrote;
    });
    // The frame has been written, so a later apply for another reason must not write it again.
    calloutFlag = 0;
}

// ---------------------------------------------------------------- section lines

qozDimSectionEditPage::qozDimSectionEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_DIMENSION))
{
    add(new qozTextControl(d, kNoId, 4, stringOf(439).c_str(), d->PageRect(8, 10, 70, 23)));
    textField = add(new qozEditControl(d, kText, 0, "", d->PageRect(76, 6, 194, 29)));
    add(new qozTextControl(d, kNoId, 4, stringOf(2403).c_str(), d->PageRect(8, 33, 70, 46)));
    firstOffset = add(new qozFloatControl(d, kFirstOffset, 0, 0.0, d->PageRect(76, 29, 194, 52)));
    box[kFlipped] = add(new qozCheckBtnControl(d, kFlip, kCheckBox, stringOf(2201).c_str(), d->PageRect(8, 59, 102, 82)));
    box[kArrows] =
        add(new qozCheckBtnControl(d, kArrowsOutside, kCheckBox, stringOf(5607).c_str(), d->PageRect(8, 79, 102, 102)));
    box[kScale] =
        add(new qozCheckBtnControl(d, kScaleWithText, kCheckBox, stringOf(4064).c_str(), d->PageRect(8, 99, 194, 122)));
}

bool qozDimSectionEditPage::_IsDimSection(const EntData* e) { return isDimensionOfKind(e, DIMEN_IsSectionKind); }

// Reads the three switches through one index so that loading and comparing can loop over them. Any
// nonzero section style counts as 1, which lets the result be compared directly with the 0 or 1 of
// a box.
short qozDimSectionEditPage::switchOf(const DimenClass& d, int which)
{
    switch (which) {
    case kFlipped: return SECTION_IsFlipped(d);
    case kArrows: return d.Settings().sectionStyle != 0 ? 1 : 0;
    default: return d.GetScaleWithText() ? 1 : 0;
    }
}

void qozDimSectionEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    textFlag = 0;
    for (short& f : switchFlag)
        f = 0;
}

short qozDimSectionEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsDimSection(e)) {
        Invalidate();
        return 0;
    }
    auto* d = static_cast<DimenClass*>(e);
    const double shown = UNIT_ConvertTo(d->FirstOffset(0), -1);
    if (entities.empty()) {
        d->GetText(text);
        for (int i = 0; i < kSwitches; ++i)
            switchValue[i] = switchOf(*d, i);
        firstOffset->SetVal(shown);
    } else {
        // Here the flag means that more than one section line is selected, whether or not their
        // texts agree. The text is then neither shown nor editable.
        textFlag = 1;
        for (int i = 0; i < kSwitches; ++i)
            if (!switchFlag[i] && switchOf(*d, i) != switchValue[i])
                switchFlag[i] = 1;
        firstOffset->MergeVal(shown);
    }
    keep(e);
    return 1;
}

short qozDimSectionEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    textField->Enable(textFlag ? 0 : 1);
    textField->SetText(textFlag ? "" : text);
    // Differing switches show as unknown and take the mixed value, so that ApplyChanges sees a
    // tick or a cleared box as a change while an untouched one writes nothing.
    for (int i = 0; i < kSwitches; ++i) {
        if (switchFlag[i]) {
            box[i]->SetUnknown();
            switchValue[i] = kMixedValue;
        } else {
            box[i]->SetChecked(switchValue[i]);
        }
    }
    // From now on this flag is for evtCHK to set when the user clicks. The other two flags need no
    // clearing here because ApplyChanges works them out afresh from the boxes.
    switchFlag[kScale] = 0;
    return result;
}

void qozDimSectionEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kFlip: evtCHK_Leave(box[kFlipped], event); break;
    case kArrowsOutside: evtCHK_Leave(box[kArrows], event); break;
    case kScaleWithText: evtCHK(id, event, switchFlag[kScale], switchValue[kScale], box[kScale]); break;
    default: break;
    }
}

// Records no change itself: ApplyChanges reads the flip and arrow boxes directly. It only keeps a
// clicked box from resting in the unknown state by turning that into unchecked.
void qozDimSectionEditPage::evtCHK_Leave(qozCheckBtnControl* b, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    if (b->IsUnknown())
        b->SetUnchecked();
    event.SetHandled();
}

void qozDimSectionEditPage::ApplyChanges()
{
    bool writeText = false;
    // With several section lines the field was disabled and blank, so it is not read and their
    // texts stay untouched.
    if (!textFlag) {
        char typed[kTextSize] = "";
        if (readField(textField, typed, kTextSize) && !STR_Compare(typed, text, -1)) {
            // The edited text becomes the page's own copy, which the callback below writes and the
            // next comparison starts from.
            std::memcpy(text, typed, sizeof text);
            writeText = true;
        }
    }
    textFlag = writeText ? 0 : 1;
    bool any = writeText;
    // Compares each box with the value last loaded or applied. A mixed switch (-1) that is now
    // ticked becomes 1 and is flagged; one still unknown matches neither branch and stays
    // unflagged. A switch loaded as 1 and now cleared becomes 0 and is flagged.
    for (int i : {int(kFlipped), int(kArrows)}) {
        switchFlag[i] = 0;
        if (box[i]->IsChecked() && switchValue[i] != 1)
            switchValue[i] = 1, switchFlag[i] = 1;
        else if (box[i]->IsUnchecked() && switchValue[i] != 0)
            switchValue[i] = 0, switchFlag[i] = 1;
        any = any || switchFlag[i];
    }
    double typed = 0;
    const bool offsetChanged = firstOffset->ValChanged(typed) != 0;
    const double offset = UNIT_ConvertFrom(typed, -1);
    any = any || offsetChanged || switchFlag[kScale];
    if (!any)
        return;
    EDITDLG_WriteDimensions(entities, [&](DimenClass& d) {
        bool wrote = false;
        if (writeText) {
            d.SetText(text);
            wrote = true;
        }
        // In a mixed selection some section lines already have the chosen direction, and those are
        // skipped.
        if (switchFlag[kFlipped] && SECTION_IsFlipped(d) != switchValue[kFlipped]) {
            SECTION_SetFlip(d, switchValue[kFlipped]);
            wrote = true;
        }
        if (switchFlag[kArrows] && switchOf(d, kArrows) != switchValue[kArrows]) {
            d.Settings().sectionStyle = switchValue[kArrows];
            wrote = true;
        }
        // Both sides are in stored units here, the typed offset having been converted before the
        // callback.
        if (offsetChanged && offset != d.FirstOffset(0)) {
            d.FirstOffset(offset, 0);
            wrote = true;
        }
        if (switchFlag[kScale] && switchOf(d, kScale) != switchValue[kScale]) {
            d.SetScaleWithText(switchValue[kScale]);
            wrote = true;
        }
        return wrote;
    });
}
