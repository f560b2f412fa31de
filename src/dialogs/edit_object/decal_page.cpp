// The decal page of the object editing dialog.
#include "dialogs/edit_object/decal_page.h"

#include <cmath>
#include <cstdio>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/merged_values.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "render/decal.h"
#include "ui/edit_controls.h"
#include "ui/files_drop_down.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Lets the user edit the properties that the selected decals share. AddEntity merges one decal at
// a time into the members and number fields, Manage turns the merged result into control states,
// the event handlers record choices, and ApplyChanges writes them to the decals. The drop-down
// choices and names pair a value with a flag: until Manage has run the flag means that the decals
// differ, afterwards that the user chose something. The _Show methods fit the visible and enabled
// controls to the current modes and can run on either side of Manage.
constexpr unsigned kNoId = unsigned(-1);
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kTextStyle = 4;

constexpr unsigned kRotationText = 2229, kWidthText = 2203, kHeightText = 1139, kWrapText = 2389,
                   kAutoWrapText = 2390, kLockNormalText = 2391, kRadiusText = 67, kMaskLabelText = 2392,
                   kStencilText = 2393, kMaskTextText = 2394, kFactorText = 2395, kLogoText = 2396,
                   kLogoImageText = 2397;

// Returns a string by value: the temporary lives until the end of the calling expression, so its
// c_str() stays valid while a control's constructor reads it.
std::string text(unsigned n)
{
    return ISTR_Text(n);
}

// The cast is unchecked. It holds for the entities list because AddEntity keeps an entity only
// after _IsDecal has accepted it.
qozRenderDecal* asDecal(EntData* e)
{
    return static_cast<qozRenderDecal*>(e);
}

// Ignores case and treats a null name as an empty one, so "Logo.png" equals "logo.PNG" and null
// equals "".
bool sameName(const std::string& a, const char* b)
{
    return stricmp(a.c_str(), b != nullptr ? b : "") == 0;
}

// Differences under 1e-8 count as rounding noise: 0.5 and 0.500000001 are the same value, 0.5 and
// 0.51 are not.
bool differs(double a, double b)
{
    return std::fabs(a - b) >= 1e-8;
}

// The rows of a mode table that can be chosen: those with a name and a
// prototype, so that the Shader modes are never offered.
void fillModes(qozDropDownControl* list, short (*row)(int, DECAL_MODETXT&))
{
    // The row function ends the loop by returning 0 for the first index past its table. A skipped
    // row does not end it, so later modes are still offered.
    DECAL_MODETXT r{};
    for (int n = 0; row(n, r); ++n)
        if (r.name != nullptr && r.name[0] != 0 && r.prototype != nullptr)
            list->AddItem(r.name, unsigned(r.id));
}

// Returns an empty string when nothing is selected. The buffer leaves room for 31 characters, and
// the mode handlers look the text up by name, so a longer mode name would not come back whole.
std::string chosenText(qozDropDownControl* list)
{
    char t[32] = "";
    unsigned index = QOZ_LIST_NONE;
    if (!list->GetCurItem(&index, t, short(sizeof t)) || index == QOZ_LIST_NONE) return "";
    return t;
}

// Clears the selection when there is no name or the list does not hold it. That is how a mode
// fillModes left out is shown: the list is blank while the page's member keeps the mode.
void showMode(qozDropDownControl* list, const char* name)
{
    if (name == nullptr || !list->SetCurItem(name)) list->SetCurItem(QOZ_LIST_NONE);
}

} // namespace

qozDecalEditPage::qozDecalEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_RENDER_DECAL))
{
    // Labels made with kNoId are not addressed again; those with an id of their own can be hidden
    // or disabled later.
    add(new qozTextControl(d, kNoId, kTextStyle, text(kRotationText).c_str(), d->PageRect(4, 6, 70, 19)));
    rotation = add(new qozFloatControl(d, kRotation, 0, 0.0, d->PageRect(74, 2, 230, 23)));
    rotation->DisplayAsAngle(1);
    add(new qozTextControl(d, kNoId, kTextStyle, text(kWidthText).c_str(), d->PageRect(4, 31, 50, 44)));
    width = add(new qozFloatControl(d, kWidth, 0, 0.0, d->PageRect(52, 27, 114, 48)));
    add(new qozTextControl(d, kNoId, kTextStyle, text(kHeightText).c_str(), d->PageRect(120, 31, 166, 44)));
    height = add(new qozFloatControl(d, kHeight, 0, 0.0, d->PageRect(168, 27, 230, 48)));
    add(new qozTextControl(d, kWrapLabel, kTextStyle, text(kWrapText).c_str(), d->PageRect(4, 56, 70, 69)));
    wrapList = add(new qozDropDownControl(d, kWrapMode, kDropDown, d->PageRect(74, 52, 230, 152)));
    fillModes(wrapList, DECAL_GetWrapModeData);
    autoWrapBox = add(new qozCheckBtnControl(d, kAutoWrap, kCheckBox, text(kAutoWrapText).c_str(),
                                             d->PageRect(4, 78, 132, 92)));
    lockNormalBox = add(new qozCheckBtnControl(d, kLockNormal, kCheckBox, text(kLockNormalText).c_str(),
                                               d->PageRect(4, 96, 132, 110)));
    add(new qozTextControl(d, kRadiusLabel, kTextStyle, text(kRadiusText).c_str(),
                           d->PageRect(136, 87, 182, 100)));
    radius = add(new qozFloatControl(d, kRadius, 0, 0.0, d->PageRect(184, 83, 230, 104)));
    add(new qozTextControl(d, kMaskLabel, kTextStyle, text(kMaskLabelText).c_str(),
                           d->PageRect(4, 122, 70, 135)));
    maskList = add(new qozDropDownControl(d, kMaskMode, kDropDown, d->PageRect(74, 118, 230, 218)));
    fillModes(maskList, DECAL_GetMaskModeData);
    // The stencil, text and factor rows share one place.
    add(new qozTextControl(d, kStencilLabel, kTextStyle, text(kStencilText).c_str(),
                           d->PageRect(4, 147, 70, 160)));
    stencilList = add(new qozFilesDropDownControl(d, kStencil, kDropDown, d->PageRect(74, 143, 230, 243),
                                                  nullptr, 0, 0, kPictureFolder, EDITDLG_PictureKinds));
    add(new qozTextControl(d, kTextLabel, kTextStyle, text(kMaskTextText).c_str(),
                           d->PageRect(4, 147, 70, 160)));
    maskTextField = add(new qozEditControl(d, kMaskText, 0, "", d->PageRect(74, 143, 230, 164)));
    add(new qozTextControl(d, kFactorLabel, kTextStyle, text(kFactorText).c_str(),
                           d->PageRect(4, 147, 70, 160)));
    factorSlider = add(new qozSliderControl(d, kFactor, 0, d->PageRect(74, 143, 230, 164)));
    // The factor is a fraction from 0 to 1, moved by 0.01 for a step and 0.05 for a page.
    factorSlider->SetMinMax(0.0, 1.0, 100);
    factorSlider->SetStepIncr(0.01);
    factorSlider->SetPageIncr(0.05);
    add(new qozTextControl(d, kLogoLabel, kTextStyle, text(kLogoText).c_str(), d->PageRect(4, 176, 70, 189)));
    logoList = add(new qozDropDownControl(d, kLogoMode, kDropDown, d->PageRect(74, 172, 230, 272)));
    fillModes(logoList, DECAL_GetLogoModeData);
    add(new qozTextControl(d, kLogoImageLabel, kTextStyle, text(kLogoImageText).c_str(),
                           d->PageRect(4, 201, 70, 214)));
    logoImageList = add(new qozFilesDropDownControl(d, kLogoImage, kDropDown, d->PageRect(74, 197, 230, 297),
                                                    nullptr, 0, 0, kPictureFolder, EDITDLG_PictureKinds));
}

bool qozDecalEditPage::_IsDecal(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_RENDER_DECAL;
}

// Returns the merge state to what it was before the first decal. Clearing managed matters as much
// as the values, since shown() would otherwise read a difference flag as a user's choice.
void qozDecalEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    autoWrap = lockNormal = wrapMode = maskMode = logoMode = Mode();
    stencil = maskText = logoImage = Name();
    factor = 0;
    factorFlag = 0;
    factorSeen = false;
    factorChosen = false;
    managed = false;
}

// The first name is stored and later ones are only compared with it. After a mismatch the value is
// still the first decal's name, and it is Manage that empties it.
void qozDecalEditPage::mergeName(Name& to, const char* name)
{
    if (!to.seen) {
        to.value = name != nullptr ? name : "";
        to.seen = true;
    } else if (!sameName(to.value, name)) {
        to.flag = 1;
    }
}

// Merges one decal and returns 1, or returns 0 if the page is already invalid. An entity that is
// not a decal invalidates the page for the whole selection.
short qozDecalEditPage::AddEntity(EntData* e)
{
    if (!IsValid()) return 0;
    if (!_IsDecal(e)) {
        Invalidate();
        return 0;
    }
    qozRenderDecal* decal = asDecal(e);
    const DecalData& d = decal->Data();
    using Field = editdlg::MergedField<Mode, short>;
    // The switches are reduced to 0 or 1 before merging, so two decals that store different
    // nonzero values for "on" do not count as mixed.
    const Field fields[] = {{autoWrap, short(d.autoWrap != 0 ? 1 : 0)},
                            {lockNormal, short(d.lockNormal != 0 ? 1 : 0)},
                            {wrapMode, short(d.wrapMode)},
                            {maskMode, short(d.maskMode)},
                            {logoMode, short(d.logoMode)}};
    // Must be read before keep(e) puts this decal in the list, or the first decal would be
    // compared with the defaults left by Reset.
    const bool first = entities.empty();
    editdlg::mergeFields(fields, first);
    // Only a decal whose mask uses a value contributes it. With one stencil decal and one text
    // decal, neither the stencil nor the text is mixed; only the mask mode is.
    switch (d.maskMode) {
    case DECAL_MASK_STENCIL:
        mergeName(stencil, decal->GetMaskStencil());
        break;
    case DECAL_MASK_TEXT:
        mergeName(maskText, decal->GetMaskText());
        break;
    case DECAL_MASK_FACTOR:
        // The first factor mask gives the factor, whatever came before it.
        if (!factorSeen)
            factor = decal->GetMaskFactor();
        else if (differs(decal->GetMaskFactor(), factor))
            factorFlag = 1;
        // Set for the first factor mask and harmless to repeat. For factors 0.3 and then 0.5,
        // factor stays 0.3 and factorFlag becomes 1 until Manage replaces the pair.
        factorSeen = true;
        break;
    default:
        break;
    }
    if (d.logoMode == DECAL_LOGO_IMAGE || d.logoMode == DECAL_LOGO_OLD_IMAGE)
        mergeName(logoImage, decal->GetLogoImage());
    rotation->MergeVal(decal->GetRotation());
    // Lengths go into the fields in display units, so ApplyChanges has to convert them back. The
    // rotation is merged and read back unconverted.
    width->MergeVal(UNIT_ConvertTo(decal->GetWidth(), -1));
    height->MergeVal(UNIT_ConvertTo(decal->GetHeight(), -1));
    radius->MergeVal(UNIT_ConvertTo(decal->GetWrapRadius(), -1));
    keep(e);
    return 1;
}

// Shows the merged values and replaces mixed ones with markers that a real setting does not equal:
// 99 for a switch, -1 for a mode or the factor. A later pick therefore always registers as a
// change. If the base class fails, nothing is shown and managed stays false.
short qozDecalEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (!result) return result;
    for (auto [box, v] : {std::pair{autoWrapBox, &autoWrap}, std::pair{lockNormalBox, &lockNormal}}) {
        if (v->flag) {
            box->SetUnknown();
            v->value = kMixedSwitch;
        } else {
            box->SetChecked(v->value);
        }
    }
    // From here on this flag reports a click handled by evtCHK_AutoWrap, no longer a difference
    // between decals.
    autoWrap.flag = 0;
    struct ModeList {
        qozDropDownControl* list;
        Mode& mode;
        const char* (*name)(unsigned short, char*, int);
    };
    for (const ModeList& m : {ModeList{wrapList, wrapMode, DECAL_WrapModeIdToStr},
                              ModeList{maskList, maskMode, DECAL_MaskModeIdToStr},
                              ModeList{logoList, logoMode, DECAL_LogoModeIdToStr}}) {
        if (m.mode.flag) {
            m.list->SetCurItem(QOZ_LIST_NONE);
            // No mode id equals -1, and ApplyChanges writes only modes above 0, so an untouched
            // mixed list leaves each decal its own mode.
            m.mode.value = -1;
            m.mode.flag = 0;
        } else {
            showMode(m.list, m.name(static_cast<unsigned short>(m.mode.value), nullptr, 0));
        }
    }
    if (factorFlag) {
        // The slider has no mixed state, so it stands at 1.0 while factor is -1. ApplyChanges
        // ignores that position unless factorChosen is set.
        factorSlider->SetValue(1.0);
        factor = -1;
    } else {
        factorSlider->SetValue(factor);
    }
    factorFlag = 0;
    for (auto [list, name] : {std::pair{stencilList, &stencil}, std::pair{logoImageList, &logoImage}}) {
        if (name->flag) {
            list->SetCurItem(QOZ_LIST_NONE);
            // An empty name is skipped by ApplyChanges, so differing pictures stay as they are
            // until one is picked.
            name->value.clear();
            name->flag = 0;
        } else if (name->value.empty() || !list->SetCurItem(name->value.c_str())) {
            // A name the folder does not hold stays on the decal.
            list->SetCurItem(QOZ_LIST_NONE);
        }
    }
    if (maskText.flag) {
        // Mixed texts show as an empty field. Left empty, it matches this empty value in
        // ApplyChanges and the decals keep their texts.
        maskText.value.clear();
        maskText.flag = 0;
    }
    maskTextField->SetText(maskText.value.c_str());
    // Set last, once the values and markers are in place, because it switches shown() from flags
    // to plain values.
    managed = true;
    return result;
}

// The visible controls are worked out again each time the page becomes active. This can happen
// before Manage, which is why the helpers read the modes through shown().
void qozDecalEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (!active) return;
    _ShowWrapControls();
    _ShowMaskControls();
    _ShowLogoControls();
}

void qozDecalEditPage::_ShowWrapControls()
{
    // Shown before Manage (a page made current as its tab appears), the
    // values the decals differ in count as mixed.
    const short automatic = shown(autoWrap, kMixedSwitch) == 1 ? 1 : 0;
    // Is -1 for mixed modes, both before Manage (from the flag) and after it (from the stored
    // marker).
    const short wrap = shown(wrapMode);
    dialog->EnableControl(kWrapLabel, short(!automatic));
    dialog->EnableControl(kWrapMode, short(!automatic));
    // A radius only matters for round wraps. A negative mode also shows it, since some of the
    // mixed decals may be round.
    const short round = wrap == DECAL_WRAP_CYLINDRICAL || wrap == DECAL_WRAP_SPHERICAL || wrap < 0 ? 1 : 0;
    for (unsigned id : {kRadiusLabel, kRadius}) {
        dialog->ShowControl(id, round);
        // The radius can be visible and still disabled: a cylindrical wrap with automatic wrapping
        // on gives show 1, enable 0. With a mixed switch, automatic is 0 and the row stays usable.
        dialog->EnableControl(id, short(round && !automatic));
    }
}

// The three rows occupy the same rectangle, so at most one may be visible. A mixed mode (-1) or
// any other mask hides all of them.
void qozDecalEditPage::_ShowMaskControls()
{
    const short mask = shown(maskMode);
    const short showStencil = mask == DECAL_MASK_STENCIL ? 1 : 0;
    const short showText = mask == DECAL_MASK_TEXT ? 1 : 0;
    const short showFactor = mask == DECAL_MASK_FACTOR ? 1 : 0;
    for (unsigned id : {kStencilLabel, kStencil})
        dialog->ShowControl(id, showStencil);
    for (unsigned id : {kTextLabel, kMaskText})
        dialog->ShowControl(id, showText);
    for (unsigned id : {kFactorLabel, kFactor})
        dialog->ShowControl(id, showFactor);
    // Before Manage, factor still holds the first decal's number even if others differ, so
    // factorFlag has to be consulted. Later that flag only marks slider use, and -1 alone stands
    // for an unknown factor.
    if (showFactor) factorSlider->SetValue(factor < 0 || (!managed && factorFlag) ? 1.0 : factor);
}

void qozDecalEditPage::_ShowLogoControls()
{
    const short logo = shown(logoMode);
    // The picture row is offered for image logos and for mixed modes. DECAL_LOGO_OLD_IMAGE hides
    // it, although AddEntity collects that mode's picture name.
    const short show = logo == DECAL_LOGO_IMAGE || logo < 0 ? 1 : 0;
    for (unsigned id : {kLogoImageLabel, kLogoImage})
        dialog->ShowControl(id, show);
}

// Routes control events. The number fields, the mask text and the normal lock have no value
// recorded here: ApplyChanges reads those controls itself.
void qozDecalEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kWrapMode:
        evtDD_WrapMode(event);
        return;
    case kAutoWrap:
        evtCHK_AutoWrap(event);
        return;
    case kLockNormal:
        if (event.reason == EVT_CHECKBTN_HIT) {
            // A click on a mixed box settles it as unchecked, leaving the user with a definite
            // state that ApplyChanges can compare.
            if (lockNormalBox->IsUnknown()) lockNormalBox->SetUnchecked();
            event.SetHandled();
        }
        return;
    case kMaskMode:
        evtDD_MaskMode(event);
        return;
    case kStencil:
        evtDD_Picture(stencilList, stencil, event);
        return;
    case kFactor:
        // The test relies on the slider reasons being numbered consecutively between these two.
        // The position is not stored here; ApplyChanges fetches it.
        if (event.reason >= EVT_SLIDER_VALCHANGE && event.reason <= EVT_SLIDER_PAGE_RIGHTDN) {
            factorFlag = 1;
            factorChosen = true;
            event.SetHandled();
        }
        return;
    case kLogoMode:
        evtDD_LogoMode(event);
        return;
    case kLogoImage:
        evtDD_Picture(logoImageList, logoImage, event);
        return;
    default:
        return;
    }
}

// Records the picked mode. Picking A, then B, then A again leaves the flag set with A, which does
// no harm because ApplyChanges skips decals that already have that mode.
void qozDecalEditPage::evtDD_WrapMode(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    const unsigned short id = DECAL_WrapModeStrToId(chosenText(wrapList).c_str());
    if (id != 0 && id != wrapMode.value) {
        wrapMode.value = short(id);
        wrapMode.flag = 1;
    }
    _ShowWrapControls();
}

void qozDecalEditPage::evtCHK_AutoWrap(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    if (autoWrapBox->IsUnknown()) autoWrapBox->SetUnchecked();
    // Over a mixed selection autoWrap.value is 99, so a first click that gives 0 differs from it
    // and is recorded as turning automatic wrapping off for all the decals.
    const short on = autoWrapBox->IsChecked() ? 1 : 0;
    if (on != autoWrap.value) {
        autoWrap.value = on;
        autoWrap.flag = 1;
        // Automatic wrapping decides whether the mode list and radius are enabled, so they are
        // refreshed at once.
        _ShowWrapControls();
    }
    event.SetHandled();
}

// Unlike the wrap handler this returns early when the mode is unchanged, so reselecting the
// current mask does not disturb a stencil or factor already set.
void qozDecalEditPage::evtDD_MaskMode(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    const unsigned short id = DECAL_MaskModeStrToId(chosenText(maskList).c_str());
    if (id == 0 || id == maskMode.value) return;
    maskMode.value = short(id);
    maskMode.flag = 1;
    if (id == DECAL_MASK_STENCIL) {
        // The stencil the drop-down shows is the one the decals get.
        char name[256] = "";
        // A list without a selection gives an empty name. The flag is set all the same, but
        // ApplyChanges skips an empty stencil.
        if (!stencilList->GetCurItem(name, short(sizeof name))) name[0] = 0;
        stencil.value = name;
        stencil.flag = 1;
    } else if (id == DECAL_MASK_FACTOR) {
        factorFlag = 1;
        // Forgets the previous factor, so _ShowMaskControls puts the slider at 1.0. If the user
        // then leaves it alone, ApplyChanges finds 1.0 against -1 and writes a factor of 1.
        factor = -1;
        factorChosen = true;
    }
    _ShowMaskControls();
}

void qozDecalEditPage::evtDD_LogoMode(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    const unsigned short id = DECAL_LogoModeStrToId(chosenText(logoList).c_str());
    if (id != 0 && id != logoMode.value) {
        logoMode.value = short(id);
        logoMode.flag = 1;
    }
    _ShowLogoControls();
}

// Serves both picture lists. An unreadable selection counts as an empty name, and picking the name
// already held, in whatever case, leaves the flag alone.
void qozDecalEditPage::evtDD_Picture(qozFilesDropDownControl* list, Name& name, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    char chosen[256] = "";
    if (!list->GetCurItem(chosen, short(sizeof chosen))) chosen[0] = 0;
    if (sameName(name.value, chosen)) return;
    name.value = chosen;
    name.flag = 1;
}

// Works in two passes: first the controls are read and reduced to flags and values, then each
// decal gets just the changes that suit its mode and differ from what it has. If the first pass
// finds nothing, no undo record is made.
void qozDecalEditPage::ApplyChanges()
{
    bool any = false;
    // The box is compared with the merged value here. A box still mixed is neither checked nor
    // unchecked, so it takes no branch.
    if (lockNormalBox->IsChecked() && lockNormal.value != 1) {
        lockNormal.value = 1;
        lockNormal.flag = 1;
    } else if (lockNormalBox->IsUnchecked() && lockNormal.value != 0) {
        lockNormal.value = 0;
        lockNormal.flag = 1;
    }
    // The whole text: a longer one read in part would count as changed and
    // be cut on every Apply.
    if (maskTextField->IsVisible() || maskMode.value == DECAL_MASK_TEXT) {
        std::string typed = maskTextField->GetLongText();
        // Leaves one character for the terminating zero. Cutting comes before the comparison so
        // that an overlong text equals its stored, already cut form on the next Apply.
        if (typed.size() > sizeof(DecalData::maskText) - 1) typed.resize(sizeof(DecalData::maskText) - 1);
        if (!sameName(maskText.value, typed.c_str())) {
            maskText.value = typed;
            maskText.flag = 1;
        }
    }
    double slid = 0;
    // Drops the mark left by slider events and decides again from the position. A slider moved
    // from 0.5 to 0.8 and back to 0.5 is thus no change.
    factorFlag = 0;
    // A mixed factor stays on each decal until the user gives one.
    if ((factor >= 0 || factorChosen) && factorSlider->GetValue(slid) && differs(slid, factor)) {
        factor = slid;
        factorFlag = 1;
    }
    double typed[4] = {0, 0, 0, 0};
    // The indices 0 to 3 stand for rotation, width, height and radius, here and in the writing
    // below. A hidden radius is not read.
    bool changed[4] = {rotation->ValChanged(typed[0]) != 0, width->ValChanged(typed[1]) != 0,
                       height->ValChanged(typed[2]) != 0,
                       radius->IsVisible() && radius->ValChanged(typed[3]) != 0};
    // Starts at 1 because the rotation is not a length. An unchanged entry is converted too, but
    // it is not written.
    for (int i = 1; i < 4; ++i)
        typed[i] = UNIT_ConvertFrom(typed[i], -1);
    for (bool c : changed)
        any = any || c;
    for (const Mode* m : {&autoWrap, &lockNormal, &wrapMode, &maskMode, &logoMode})
        any = any || m->flag != 0;
    any = any || stencil.flag || maskText.flag || logoImage.flag || factorFlag;
    if (!any) return;
    for (EntData* e : entities) {
        qozRenderDecal* decal = asDecal(e);
        // Must come before the first write, so that the undo record holds the decal's old data.
        decal->Undo(UNDO_MISC_DATA, 0);
        DecalData& d = decal->Data();
        bool wrote = false;
        // Only 0 and 1 are written; the mixed marker 99 never reaches a decal.
        if (autoWrap.flag && (autoWrap.value == 0 || autoWrap.value == 1) && d.autoWrap != autoWrap.value) {
            d.autoWrap = autoWrap.value;
            wrote = true;
        }
        if (lockNormal.flag && (lockNormal.value == 0 || lockNormal.value == 1) &&
            d.lockNormal != lockNormal.value) {
            d.lockNormal = lockNormal.value;
            wrote = true;
        }
        // An automatic wrap chooses its own mode.
        const bool ownWrap = autoWrap.value == 0 || (autoWrap.value == kMixedSwitch && d.autoWrap == 0);
        // With a mixed switch (99), only decals whose own autoWrap is 0 take the mode. The setter
        // stands to the left of "|| wrote" on purpose: the other way round, an earlier change
        // would short-circuit the expression and the setter would not run.
        if (wrapMode.flag && wrapMode.value > 0 && ownWrap && d.wrapMode != wrapMode.value)
            wrote = decal->SetWrapMode(static_cast<unsigned short>(wrapMode.value), 0) != 0 || wrote;
        // The mode is set before the stencil, text and factor, which test d.maskMode. In this
        // order a new mode and its value can arrive in the same Apply.
        if (maskMode.flag && maskMode.value > 0 && d.maskMode != maskMode.value)
            wrote = decal->SetMaskMode(static_cast<unsigned short>(maskMode.value), 0) != 0 || wrote;
        if (stencil.flag && d.maskMode == DECAL_MASK_STENCIL && !stencil.value.empty())
            wrote = decal->SetMaskAsStencil(stencil.value.c_str()) != 0 || wrote;
        if (maskText.flag && d.maskMode == DECAL_MASK_TEXT && !sameName(maskText.value, d.maskText)) {
            // A text mask has no shader: the decal keeps the text itself.
            std::snprintf(d.maskText, sizeof d.maskText, "%s", maskText.value.c_str());
            wrote = true;
        }
        if (factorFlag && d.maskMode == DECAL_MASK_FACTOR && differs(decal->GetMaskFactor(), factor))
            wrote = decal->SetMaskAsFactor(factor) != 0 || wrote;
        if (logoMode.flag && logoMode.value > 0 && d.logoMode != logoMode.value) {
            // Switching to colour has its own setter; the other modes go through SetLogoMode.
            // Either way this precedes the image step, which tests d.logoMode.
            if (logoMode.value == DECAL_LOGO_COLOR)
                wrote = decal->SetLogoAsColor() != 0 || wrote;
            else
                wrote = decal->SetLogoMode(static_cast<unsigned short>(logoMode.value), 0) != 0 || wrote;
        }
        if (logoImage.flag && d.logoMode == DECAL_LOGO_IMAGE && !logoImage.value.empty() &&
            !sameName(logoImage.value, decal->GetLogoImage()))
            wrote = decal->SetLogoAsImage(logoImage.value.c_str()) != 0 || wrote;
        if (changed[0] && differs(typed[0], decal->GetRotation())) {
            decal->SetRotation(typed[0]);
            wrote = true;
        }
        // Each decal is compared with its own width. A new width of 2 over decals of 2 and 3
        // writes only the second.
        if (changed[1] && differs(typed[1], decal->GetWidth())) {
            decal->SetWidth(typed[1]);
            wrote = true;
        }
        if (changed[2] && differs(typed[2], decal->GetHeight())) {
            decal->SetHeight(typed[2]);
            wrote = true;
        }
        // The setter's result counts: a radius it does not accept leaves wrote as it was.
        if (changed[3] && differs(typed[3], decal->GetWrapRadius()))
            wrote = decal->SetWrapRadius(typed[3]) != 0 || wrote;
        // A decal that nothing was written to is not regenerated.
        if (wrote) LINK_SetRegenDue(1, decal);
    }
}
