// The object resolution dialog: merging, the mixed states and the results.
#include "dialogs/object_resolution_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Lets the resolution settings of several objects be edited together. Each Merge call folds one
// object's values into Value records, which remember the first value and whether a later one
// differed. The dialog's init event runs open(), which fills the controls, hides what nothing was
// merged for and notes the starting values, so merging has to be finished by then. Events keep the
// isoline counts and the resolution current, and OK reads the buttons and boxes before ending with
// 1. The getters compare each value with its starting one.
constexpr unsigned kTitle = 3006, kResolutionGroup = 2111, kFirstRadioLabel = 3007, kIsolines = 3012, kULabel = 3013,
                   kVLabel = 3014, kForceEqual = 3015, kSilhouettes = 3016, kPrecise = 4063, kEven = 4388, kOk = 128,
                   kCancel = 129;
constexpr const char* kSection = "Object Resolution";
constexpr const char* kForceKey = "ForceUV";

struct Placed {
    unsigned id;
    qozRect r;
};
// Index i ties a button here to the label kFirstRadioLabel + i and to kRadioResolutions[i], so all
// three must keep one order: the second button, 103, has label 3008 and stands for resolution 5.
constexpr Placed kRadios[] = {{102, {13, 19, 91, 35}}, {103, {13, 38, 91, 55}}, {104, {13, 58, 91, 74}},
                              {105, {13, 77, 91, 93}}, {106, {13, 97, 91, 113}}};

// A typed whole number; 0 for text that is none.
short typedCount(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text) return 0;
    // Clamped before the cast, since a larger long would not fit a short: "40000" gives 32767,
    // "-5" gives 0 and "12abc" gives 12.
    return short(std::clamp(n, 0L, 32767L));
}

}  // namespace

qozObjectResDlgC::qozObjectResDlgC(unsigned userValue, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {0, 0, 358, 147}, flags, userValue, kSection)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    auto text = [](unsigned id) { return ISTR_Text(id); };
    AddControl(new qozGroupControl(this, kGroupId, 0, text(kResolutionGroup).c_str(), {4, 3, 120, 143}));
    auto* set = new qozRadioBtnSet();
    radioSet.reset(set);
    for (unsigned i = 0; i < 5; ++i) {
        auto* button = new qozRadioBtnControl(this, kRadios[i].id, 0, text(kFirstRadioLabel + i).c_str(), kRadios[i].r);
        AddControl(button);
        set->AddRadioBtn(button);
    }
    AddControl(new qozGroupControl(this, kIsoGroupId, 0, text(kIsolines).c_str(), {124, 3, 218, 87}));
    AddControl(new qozTextControl(this, kULabelId, 0, text(kULabel).c_str(), {135, 22, 150, 35}));
    AddControl(new qozEditControl(this, kUId, 0, "", {156, 19, 193, 38}));
    AddControl(new qozTextControl(this, kVLabelId, 0, text(kVLabel).c_str(), {135, 45, 150, 58}));
    AddControl(new qozEditControl(this, kVId, 0, "", {156, 42, 193, 61}));
    AddControl(new qozCheckBtnControl(this, kForceEqualId, 0, text(kForceEqual).c_str(), {130, 66, 215, 82}));
    AddControl(new qozCheckBtnControl(this, kSilhouettesId, 0, text(kSilhouettes).c_str(), {130, 91, 300, 107}));
    AddControl(new qozCheckBtnControl(this, kPreciseId, 0, text(kPrecise).c_str(), {130, 109, 300, 125}));
    AddControl(new qozCheckBtnControl(this, kEvenId, 0, text(kEven).c_str(), {130, 127, 350, 143}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOk).c_str(), {276, 11, 351, 34}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancel).c_str(), {276, 38, 351, 61}));
}

qozObjectResDlgC::~qozObjectResDlgC()
{
    SavePosition();
    // The buttons leave the set as they go; the set goes after them.
}

// A mixed flag survives later matches: merging 3, 5, 3 leaves value 3 with mixed true, and only a
// first merge clears it.
void qozObjectResDlgC::Value::merge(short v, bool first)
{
    // The first object's value stays; a later one that differs makes it mixed.
    if (first) {
        value = v;
        mixed = false;
    } else if (v != value) {
        mixed = true;
    }
}

void qozObjectResDlgC::MergeResolution(unsigned char level)
{
    // The flag falls after the merge, which needs it to tell the first object from later ones. The
    // even distribution and the isoline values have flags of their own, so either can go unmerged.
    resolution.merge(level, firstResolution);
    firstResolution = false;
}

void qozObjectResDlgC::MergeEvenDistribution(short on)
{
    // Any nonzero value becomes 1, so objects that pass 1 and 2 agree instead of turning mixed.
    even.merge(on != 0 ? 1 : 0, firstEven);
    firstEven = false;
}

void qozObjectResDlgC::MergeUVSil(unsigned short uCount, unsigned short vCount, short silhouettesOn, short preciseOn)
{
    u.merge(short(uCount), firstUVSil);
    v.merge(short(vCount), firstUVSil);
    silhouettes.merge(silhouettesOn != 0 ? 1 : 0, firstUVSil);
    precise.merge(preciseOn != 0 ? 1 : 0, firstUVSil);
    firstUVSil = false;
}

unsigned char qozObjectResDlgC::GetResolution(short* changed) const
{
    const short r = resolution.result(changed);
    // Tested before the clamp, which would turn the mixed value -1 into resolution 1.
    if (r == -1) return 255;
    return static_cast<unsigned char>(std::clamp<short>(r, 1, 5));
}
short qozObjectResDlgC::GetU(short* changed) const { return u.result(changed); }
short qozObjectResDlgC::GetV(short* changed) const { return v.result(changed); }
short qozObjectResDlgC::GetShowSilhouettes(short* changed) const { return silhouettes.result(changed); }
short qozObjectResDlgC::GetDoPrecise(short* changed) const { return precise.result(changed); }
short qozObjectResDlgC::GetEvenDistribution(short* changed) const { return even.result(changed); }

void qozObjectResDlgC::open()
{
    auto check = [&](unsigned id, const Value& value) {
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id))) box->SetChecked(value.mixed ? -1 : value.value);
    };
    // No entry of kRadioResolutions is -1, so a mixed resolution leaves all five buttons
    // unchecked.
    if (resolution.mixed) resolution.value = -1;
    for (unsigned i = 0; i < 5; ++i)
        if (auto* button = dynamic_cast<qozRadioBtnControl*>(FindControl(kRadios[i].id)))
            button->SetChecked(resolution.value == kRadioResolutions[i] ? 1 : 0);
    if (firstEven) {
        HideControl(kEvenId);
    } else {
        if (even.mixed) even.value = -1;
        check(kEvenId, even);
    }
    if (!isoInUse()) {
        for (unsigned id : {kIsoGroupId, kULabelId, kUId, kVLabelId, kVId, kForceEqualId, kSilhouettesId, kPreciseId})
            HideControl(id);
    } else {
        {
            const IniFile ini(QueryIniFolderFile(nullptr, 0), false);
            forceEqual = ini.GetBool(kSection, kForceKey, false);
        }
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kForceEqualId))) box->SetChecked(forceEqual ? 1 : 0);
        for (auto [id, value] : {std::pair<unsigned, Value*>{kUId, &u}, {kVId, &v}}) {
            if (value->mixed) {
                // -1 marks the count as still mixed behind an empty field; typing a number
                // replaces it through isoEdited().
                value->value = -1;
                SetControlText(id, "");
            } else {
                SetControlText(id, std::to_string(value->value).c_str());
            }
        }
        if (silhouettes.mixed) silhouettes.value = -1;
        if (precise.mixed) precise.value = -1;
        check(kSilhouettesId, silhouettes);
        check(kPreciseId, precise);
    }
    // Taken after the mixed values became -1, so one left alone counts as unchanged: U counts 4
    // and 6 open as -1, and typing 4 then reports a change.
    for (Value* value : {&resolution, &u, &v, &silhouettes, &precise, &even}) value->opened = value->value;
}

// Stores the typed count and, under forced equality, copies it to the other direction in both
// value and text. lastEdited is noted either way, so that forceEqualChanged() knows which count
// wins.
void qozObjectResDlgC::isoEdited(unsigned id)
{
    char typed[32] = "";
    GetControlText(id, typed, sizeof typed);
    lastEdited = id;
    Value& edited = id == kUId ? u : v;
    Value& other = id == kUId ? v : u;
    edited.value = typedCount(typed);
    if (forceEqual) {
        other.value = edited.value;
        SetControlText(id == kUId ? kVId : kUId, std::to_string(other.value).c_str());
    }
}

void qozObjectResDlgC::forceEqualChanged()
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kForceEqualId));
    forceEqual = box != nullptr && box->IsChecked();
    if (!forceEqual || u.value == v.value) return;
    // The count typed last wins: U 4 and V 6 with V edited last make both 6. Before any typing
    // lastEdited is kUId, so U wins.
    const Value& from = lastEdited == kUId ? u : v;
    Value& to = lastEdited == kUId ? v : u;
    to.value = from.value;
    SetControlText(lastEdited == kUId ? kVId : kUId, std::to_string(to.value).c_str());
}

void qozObjectResDlgC::threeStateClicked(unsigned id)
{
    // The mixed state exists only as merged: a click never returns to it.
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id)); box != nullptr && box->IsUnknown())
        box->SetChecked(0);
}

void qozObjectResDlgC::ok()
{
    // The radio set answers the buttons' events itself: the choice is read
    // from the buttons.
    for (unsigned i = 0; i < 5; ++i)
        if (auto* button = dynamic_cast<qozRadioBtnControl*>(FindControl(kRadios[i].id)); button != nullptr && button->IsChecked())
            resolution.value = kRadioResolutions[i];
    // forceEqual is loaded only when the isoline controls are in use; writing it otherwise would
    // replace the stored choice with the default false.
    if (isoInUse()) {
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutBool(kSection, kForceKey, forceEqual);
    }
    // A box still in the unknown state keeps its -1 and so reports no change. U and V need no
    // reading here, as isoEdited() stores them during typing.
    for (auto [id, value] : {std::pair<unsigned, Value*>{kSilhouettesId, &silhouettes}, {kPreciseId, &precise}, {kEvenId, &even}}) {
        auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
        if (box != nullptr && !box->IsUnknown()) value->value = box->IsChecked() ? 1 : 0;
    }
    Terminate(1);
}

// Cases that return keep the event from the base class; those that break pass it on, so qozDialog
// still gets the init event after open() has filled the controls.
void qozObjectResDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK:
        if (DLG_IsPush(event)) {
            ok();
            event.handled = 1;
        }
        return;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); return;
    case SYS_OID_DIALOG:
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) open();
        break;
    case kUId:
    case kVId:
        if (event.reason == EVT_EDIT_TEXTCHANGE) {
            const qozControl* field = FindControl(id);
            // Skips a text change for which the field reports QryAPISetText. Without the test, the
            // text isoEdited() writes into the other field could come back as an edit and change
            // lastEdited.
            if (field == nullptr || !field->QryAPISetText()) isoEdited(id);
        }
        return;
    case kForceEqualId:
        if (event.reason == EVT_CHECKBTN_HIT) forceEqualChanged();
        return;
    case kSilhouettesId:
    case kPreciseId:
    case kEvenId:
        if (event.reason == EVT_CHECKBTN_HIT) threeStateClicked(id);
        return;
    default:
        if (id >= kFirstRadioId && id <= kLastRadioId) {
            if (event.reason == EVT_RADIOBTN_HIT) {
                for (unsigned i = 0; i < 5; ++i) {
                    auto* button = dynamic_cast<qozRadioBtnControl*>(FindControl(kRadios[i].id));
                    if (button != nullptr && button->IsChecked()) resolution.value = kRadioResolutions[i];
                }
            }
            return;
        }
        break;
    }
    qozDialog::DispatchEvent(id, event);
}
