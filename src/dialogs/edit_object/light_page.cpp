// The light page of the object editing dialog.
#include "dialogs/edit_object/light_page.h"

#include <cmath>
#include <cstring>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/merged_values.h"
#include "dialogs/entity_display_commands.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "render/light.h"
#include "ui/edit_controls.h"
#include "ui/files_drop_down.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Merges the settings of the selected lights, shows them, and writes the user's edits to each
// light. AddEntity collects the values, Manage puts them into the controls, the event handlers
// record choices, and ApplyChanges writes them. The flag of a Value changes meaning on the way:
// until Manage it says that the lights differ, afterwards that the user changed the setting.
// Manage clears the flags between the two uses and leaves -1 as the value of a mixed setting.
// _ShowHideControls derives visibility and enabling from these values and runs again after choices
// that affect other controls.
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kPushButton = 0;
constexpr unsigned kTextStyle = 4;

constexpr unsigned kTypeText = 2416, kIntensityText = 2418, kAttenuationText = 2419, kOnText = 2420,
                   kShadowsText = 2421, kConeText = 2422, kDeltaText = 2423, kBeamText = 2424,
                   kUseSlideText = 2425, kVolumetricText = 3037, kVisualizeText = 5713;

// The kinds the type list offers; a line or an area light adds its own.
constexpr unsigned char kOffered[] = {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT};
constexpr unsigned short kAttenuations[] = {1, 2, 3, 4, 5};
// Must stay consecutive from 1 and in this order, because Manage turns a shadow type into its list
// position by subtracting 1.
constexpr unsigned short kShadowTypes[] = {1, 2, 3, 4};

// Limits for typed values; the cone figures replace input outside the open range 0 to 180.
constexpr double kMaxCone = 179, kMinCone = 2, kMaxBeam = 10;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

LightClass* asLight(EntData* e)
{
    return static_cast<LightClass*>(e);
}

// Lights of these kinds are never converted to another kind; one of them in the selection is
// enough to lock the type list.
bool fixedKindOf(unsigned char kind)
{
    return kind == LIGHT_LINE || kind == LIGHT_AREA;
}

// Ignores case and treats a null name as empty, so a light without a picture matches an empty
// choice.
bool sameName(const std::string& a, const char* b)
{
    return stricmp(a.c_str(), b != nullptr ? b : "") == 0;
}

// The current item's text of a drop-down, up to `room` characters.
std::string chosenText(qozDropDownControl* list, short room)
{
    // room must not exceed this buffer's 256 characters; the callers pass 32.
    char t[256] = "";
    unsigned index = QOZ_LIST_NONE;
    if (list == nullptr || !list->GetCurItem(&index, t, room) || index == QOZ_LIST_NONE) return "";
    return t;
}

} // namespace

qozLightEditPage::qozLightEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_LIGHT))
{
    onBox = add(new qozCheckBtnControl(d, kOn, kCheckBox, text(kOnText).c_str(), d->PageRect(4, 4, 100, 18)));
    add(new qozPushBtnControl(d, kFlip, kPushButton, "Flip Direction", d->PageRect(104, 1, 194, 21)));
    add(new qozTextControl(d, kTypeLabel, kTextStyle, text(kTypeText).c_str(), d->PageRect(4, 30, 80, 43)));
    typeList = add(new qozDropDownControl(d, kType, kDropDown, d->PageRect(84, 26, 194, 126)));
    add(new qozTextControl(d, kIntensityLabel, kTextStyle, text(kIntensityText).c_str(),
                           d->PageRect(4, 55, 80, 68)));
    intensity = add(new qozFloatControl(d, kIntensity, 0, 0.0, d->PageRect(84, 51, 194, 72)));
    add(new qozTextControl(d, kAttenuationLabel, kTextStyle, text(kAttenuationText).c_str(),
                           d->PageRect(4, 80, 80, 93)));
    attenuationList = add(new qozDropDownControl(d, kAttenuation, kDropDown, d->PageRect(84, 76, 194, 176)));
    for (unsigned short id : kAttenuations)
        attenuationList->AddItem(LIGHT_AttenuationIdToStr(id), id);
    shadowBox = add(new qozCheckBtnControl(d, kShadows, kCheckBox, text(kShadowsText).c_str(),
                                           d->PageRect(4, 104, 90, 118)));
    shadowTypeList = add(new qozDropDownControl(d, kShadowType, kDropDown, d->PageRect(94, 101, 194, 201)));
    // Each item carries its id as data, but Manage selects by position, so the order of the items
    // matters.
    for (unsigned short id : kShadowTypes)
        shadowTypeList->AddItem(LIGHT_ShadowTypeIdToStr(id), id);
    volumetricBox = add(new qozCheckBtnControl(d, kVolumetric, kCheckBox, text(kVolumetricText).c_str(),
                                               d->PageRect(4, 126, 194, 140)));
    // The visualize box and the cone row share one place: a line or an area
    // light has no cone.
    visualizeBox = add(new qozCheckBtnControl(d, kVisualize, kCheckBox, text(kVisualizeText).c_str(),
                                              d->PageRect(4, 152, 194, 166)));
    add(new qozTextControl(d, kConeLabel, kTextStyle, text(kConeText).c_str(), d->PageRect(4, 152, 80, 165)));
    cone = add(new qozFloatControl(d, kCone, 0, 0.0, d->PageRect(84, 148, 194, 169)));
    cone->DisplayAsAngle(1);
    add(new qozTextControl(d, kDeltaLabel, kTextStyle, text(kDeltaText).c_str(),
                           d->PageRect(4, 177, 80, 190)));
    delta = add(new qozFloatControl(d, kDelta, 0, 0.0, d->PageRect(84, 173, 194, 194)));
    delta->DisplayAsAngle(1);
    add(new qozTextControl(d, kBeamLabel, kTextStyle, text(kBeamText).c_str(), d->PageRect(4, 202, 80, 215)));
    beam = add(new qozFloatControl(d, kBeam, 0, 0.0, d->PageRect(84, 198, 194, 219)));
    slideBox = add(new qozCheckBtnControl(d, kUseSlide, kCheckBox, text(kUseSlideText).c_str(),
                                          d->PageRect(4, 227, 194, 241)));
    slideList = add(new qozFilesDropDownControl(d, kSlide, kDropDown, d->PageRect(4, 245, 194, 345), nullptr,
                                                0, 0, kSlideFolder, EDITDLG_PictureKinds));
}

bool qozLightEditPage::_IsLight(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_LIGHT;
}

void qozLightEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    type = attenuation = on = visualize = shadows = shadowType = volumetric = Value();
    // Starts as a definite "no picture", since the value is merged from spot lights alone and a
    // selection may hold none.
    useSlide = Value{0, 0};
    slideFile.clear();
    slideFlag = 0;
    spotShown = 0;
    spotMerged = false;
    fixedKind = false;
    // Starts true because each added light can only clear it, whereas fixedKind starts false and
    // can only be set.
    allTurnable = true;
    // Must be cleared with the rest, so that the flags are read as differences between lights
    // again until the next Manage.
    managed = false;
}

short qozLightEditPage::AddEntity(EntData* e)
{
    if (!IsValid()) return 0;
    // One entity that is not a light invalidates the whole page, not just that entity.
    if (!_IsLight(e)) {
        Invalidate();
        return 0;
    }
    LightClass* light = asLight(e);
    const LightData& d = light->Data();
    const unsigned char kind = light->Kind();
    const char* image = light->GetImgFile();
    const bool hasImage = image != nullptr && image[0] != 0;
    using Field = editdlg::MergedField<Value, short>;
    // Switches are reduced to 0 or 1 first, so two lights that store different nonzero values for
    // "on" do not count as differing.
    const Field fields[] = {{type, short(kind)},
                            {attenuation, short(d.attenuation)},
                            {on, short(d.isOn != 0 ? 1 : 0)},
                            {visualize, short(d.visualize != 0 ? 1 : 0)},
                            {shadows, short(d.castShadows != 0 ? 1 : 0)},
                            {shadowType, short(d.shadowType)},
                            {volumetric, short(d.volumetricShadows != 0 ? 1 : 0)}};
    // Taken before keep(e) adds the light; afterwards the list would never be empty and the first
    // light would be compared with unset values.
    const bool first = entities.empty();
    editdlg::mergeFields(fields, first);
    intensity->MergeVal(d.intensity);
    if (!first) {
        if (on.flag) on.value = -1;
        if (shadows.flag) shadows.value = -1;
    }
    // Cone, delta, beam and picture are merged from spot lights alone, so other lights in the
    // selection cannot make these fields look mixed.
    if (kind == LIGHT_SPOT) {
        cone->MergeVal(d.coneAngle);
        delta->MergeVal(d.coneDeltaAngle);
        beam->MergeVal(d.beamDistribution);
        // Whether this is the first spot light is tracked apart from the first light overall: in a
        // selection of a point light and then a spot light, the spot's picture is taken over and
        // not compared with the empty start value.
        if (spotMerged) {
            if (!sameName(slideFile, image)) slideFlag = 1;
            if ((useSlide.value != 0) != hasImage) useSlide.flag = 1;
        } else {
            slideFile = hasImage ? image : "";
            useSlide.value = hasImage ? 1 : 0;
        }
        spotMerged = true;
        spotShown = 1;
    }
    fixedKind = fixedKind || fixedKindOf(kind);
    // Point and line lights clear this, and then a selection of mixed kinds gets no flip button.
    allTurnable = allTurnable && (kind == LIGHT_DISTANT || kind == LIGHT_SPOT || kind == LIGHT_AREA);
    keep(e);
    return 1;
}

short qozLightEditPage::Manage()
{
    // No field keeps the focus it had over other lights.
    onBox->SetFocus();
    const short result = qozEntEditCtlPage::Manage();
    // On failure the flags stay as they are, still marking differences.
    if (!result) return result;
    struct Box {
        qozCheckBtnControl* box;
        Value& v;
    };
    for (const Box& b : {Box{onBox, on}, Box{shadowBox, shadows}, Box{volumetricBox, volumetric},
                         Box{visualizeBox, visualize}, Box{slideBox, useSlide}}) {
        if (b.v.flag) {
            b.box->SetUnknown();
            // A value of -1 means mixed; ApplyChanges skips negative values, so an untouched mixed
            // box leaves each light's own setting alone.
            b.v.value = -1;
        } else {
            b.box->SetChecked(b.v.value > 0 ? 1 : 0);
        }
    }
    if (attenuation.flag) {
        attenuationList->SetCurItem(QOZ_LIST_NONE);
        attenuation.value = -1;
    } else if (const char* name = LIGHT_AttenuationIdToStr(static_cast<unsigned short>(attenuation.value))) {
        attenuationList->SetCurItem(name);
    }
    if (type.flag) type.value = -1;
    // The list shows the merged kind before the page is next shown.
    fillTypes();
    if (shadowType.flag) {
        shadowTypeList->SetCurItem(QOZ_LIST_NONE);
        shadowType.value = -1;
    } else if (shadowType.value < 1 || !shadowTypeList->SetCurItem(unsigned(shadowType.value - 1))) {
        // A type outside the list is shown as the first entry. For a listed type the position is
        // the id less 1, so type 3 selects item 2. This fallback sets no change flag, so showing
        // it alone writes nothing to the lights.
        shadowType.value = 1;
        shadowTypeList->SetCurItem(0u);
    }
    if (slideFlag || slideFile.empty() || !slideList->SetCurItem(slideFile.c_str())) {
        // A mixed name is chosen again; a name the folder does not hold is
        // kept on the light and shows no item.
        if (slideFlag) slideFile.clear();
        slideList->SetCurItem(QOZ_LIST_NONE);
    }
    // From here on a set flag means an edit by the user. Left uncleared, a mere difference between
    // lights would be taken for a change to write.
    for (Value* v : {&type, &attenuation, &on, &visualize, &shadows, &shadowType, &volumetric, &useSlide})
        v->flag = 0;
    slideFlag = 0;
    managed = true;
    return result;
}

void qozLightEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (active) _ShowHideControls();
}

void qozLightEditPage::_ShowHideControls()
{
    qozDialog* d = dialog;
    // Shown before Manage (a page made current as its tab appears), the
    // values the lights differ in count as mixed.
    const short kind = shown(type), attenuated = shown(attenuation), visualized = shown(visualize),
                volume = shown(volumetric), sliding = shown(useSlide);
    // A mixed state counts as on, here and for the shadows, so the dependent controls stay usable
    // when at least one light may need them.
    const short lit = shown(on) != 0 ? 1 : 0;
    const short shadowed = shown(shadows) != 0 ? 1 : 0;
    const bool lineOrArea = kind == LIGHT_LINE || kind == LIGHT_AREA;
    d->ShowControl(kVisualize, lineOrArea ? 1 : 0);
    if (lineOrArea) {
        d->EnableControl(kVisualize, lit);
        if (visualized < 0)
            visualizeBox->SetUnknown();
        else
            visualizeBox->SetChecked(visualized);
    }
    // Lights of different kinds that all turn are turned together.
    const bool turnable = kind == LIGHT_DISTANT || kind == LIGHT_SPOT || kind == LIGHT_AREA || (kind < 0 && allTurnable);
    d->ShowControl(kFlip, turnable ? 1 : 0);
    for (unsigned id : {kTypeLabel, kType, kIntensityLabel, kIntensity})
        d->EnableControl(id, lit);
    // A distant light shows attenuation 1, disabled, for display only: the merged value is not
    // touched, so choosing a point light next brings the earlier entry back.
    const bool distant = kind == LIGHT_DISTANT;
    if (distant)
        attenuationList->SetCurItem(LIGHT_AttenuationIdToStr(1));
    else if (const char* name = attenuated < 0 ? nullptr : LIGHT_AttenuationIdToStr(static_cast<unsigned short>(attenuated)))
        attenuationList->SetCurItem(name);
    else
        attenuationList->SetCurItem(QOZ_LIST_NONE);
    for (unsigned id : {kAttenuationLabel, kAttenuation})
        d->EnableControl(id, lit && !distant ? 1 : 0);
    d->EnableControl(kShadows, lit);
    d->EnableControl(kShadowType, lit && shadowed ? 1 : 0);
    d->EnableControl(kVolumetric, lit && shadowed ? 1 : 0);
    if (volume < 0)
        volumetricBox->SetUnknown();
    else
        volumetricBox->SetChecked(volume);
    // The rows show if a spot light is among the selected lights or spot has just been chosen as
    // the type, even when the kinds are mixed.
    for (unsigned id : {kConeLabel, kCone, kDeltaLabel, kDelta, kBeamLabel, kBeam, kUseSlide, kSlide}) {
        d->ShowControl(id, spotShown);
        d->EnableControl(id, lit);
    }
    // Comes after the loop, which has enabled the picture list on the light's state alone; this
    // narrows it to lights that use a picture.
    d->EnableControl(kSlide, lit && sliding != 0 ? 1 : 0);

    // Must come after the type list was enabled above, because fillTypes disables it again when a
    // line or an area light is selected.
    fillTypes();
}

void qozLightEditPage::fillTypes()
{
    const short kind = shown(type);
    const bool lineOrArea = kind == LIGHT_LINE || kind == LIGHT_AREA;
    // Redrawing is held back until the list is refilled and its item selected, so the intermediate
    // states are not painted.
    typeList->SetRedraw(0);
    typeList->Reset();
    for (unsigned char offered : kOffered)
        typeList->AddItem(LIGHT_LightTypeIdToStr(offered), offered);
    // The extra entry appears when the merged kind itself is line or area, so that the current
    // kind can be shown though it is not on offer.
    if (lineOrArea)
        typeList->AddItem(LIGHT_LightTypeIdToStr(static_cast<unsigned short>(kind)), unsigned(kind));
    // A line or an area light keeps its kind, also among other lights.
    if (fixedKind) dialog->EnableControl(kType, 0);
    // Mixed kinds and ambient lights have no matching entry, so the list shows no selection.
    const char* name =
        kind >= 0 && kind != LIGHT_AMBIENT ? LIGHT_LightTypeIdToStr(static_cast<unsigned short>(kind)) : nullptr;
    if (name != nullptr)
        typeList->SetCurItem(name);
    else
        typeList->SetCurItem(QOZ_LIST_NONE);
    typeList->SetRedraw(1);
}

void qozLightEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kType:
        evtDD_Type(event);
        return;
    case kAttenuation:
        evtDD_Attenuation(event);
        return;
    case kShadowType:
        evtDD_ShadowType(event);
        return;
    case kSlide:
        evtDD_SlideFile(event);
        return;
    case kFlip:
        evtBTN_FlipDirection(event);
        return;
    default:
        break;
    }
    // The lists and the button were handled above and test their own event reasons; what remains
    // are check boxes, which react to a hit alone.
    if (event.reason != EVT_CHECKBTN_HIT) return;
    switch (id) {
    case kOn:
        // The true argument marks the three boxes that enable other controls; visualize and
        // volumetric have no dependents and skip that refresh.
        clicked(onBox, on, true, event);
        return;
    case kShadows:
        clicked(shadowBox, shadows, true, event);
        return;
    case kUseSlide:
        clicked(slideBox, useSlide, true, event);
        return;
    case kVisualize:
        clicked(visualizeBox, visualize, false, event);
        return;
    case kVolumetric:
        clicked(volumetricBox, volumetric, false, event);
        return;
    default:
        return;
    }
}

void qozLightEditPage::clicked(qozCheckBtnControl* box, Value& v, bool showHide, qozEvent& event)
{
    // A box still mixed at this point becomes unchecked, so the value recorded next is a definite
    // 0 or 1.
    if (box->IsUnknown()) box->SetUnchecked();
    v.value = box->IsChecked() ? 1 : 0;
    v.flag = 1;
    if (showHide) _ShowHideControls();
    event.SetHandled();
}

void qozLightEditPage::evtDD_Type(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    const short id = LIGHT_LightTypeStrToId(chosenText(typeList, 32).c_str());
    // Unknown text and the kind already chosen are ignored. A mixed type holds -1, so picking a
    // listed kind counts as a change.
    if (id < 0 || id == type.value) return;
    type.value = id;
    type.flag = 1;
    // Choosing spot brings up the cone, beam and picture rows, and choosing another kind hides
    // them, whatever the selected lights were before.
    spotShown = id == LIGHT_SPOT ? 1 : 0;
    _ShowHideControls();
}

void qozLightEditPage::evtDD_Attenuation(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    short found = 0;
    const short id = LIGHT_AttenuationStrToId(chosenText(attenuationList, 32).c_str(), &found);
    if (!found || id == attenuation.value) return;
    attenuation.value = id;
    attenuation.flag = 1;
}

void qozLightEditPage::evtDD_ShadowType(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    short found = 0;
    const short id = LIGHT_ShadowTypeStrToId(chosenText(shadowTypeList, 32).c_str(), &found);
    if (!found || id == shadowType.value) return;
    shadowType.value = id;
    shadowType.flag = 1;
    _ShowHideControls();
}

void qozLightEditPage::evtDD_SlideFile(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    char name[256] = "";
    // The fixed first entry names no file.
    if (!slideList->GetCurItem(name, short(sizeof name))) name[0] = 0;
    // Picking the same name again, even in different case, is not recorded as a change.
    if (sameName(slideFile, name)) return;
    slideFile = name;
    slideFlag = 1;
}

void qozLightEditPage::evtBTN_FlipDirection(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    // The reversal is a command of its own, which refreshes the dialog: no
    // page keeps the values it showed before it.
    ENTLIST_ChangeDirection();
}

void qozLightEditPage::ApplyChanges()
{
    double typed[4] = {0, 0, 0, 0};
    // The three arrays run in step: 0 is intensity, 1 cone, 2 delta and 3 beam.
    qozFloatControl* fields[4] = {intensity, cone, delta, beam};
    bool changed[4] = {false, false, false, false};
    bool any = slideFlag != 0;
    for (Value* v : {&type, &attenuation, &on, &visualize, &shadows, &shadowType, &volumetric, &useSlide})
        any = any || v->flag != 0;
    for (int i = 0; i < 4; ++i) {
        changed[i] = fields[i]->ValChanged(typed[i]) != 0;
        any = any || changed[i];
    }
    // A reference into typed, so the limits below change the value that is written later: a typed
    // cone of 200 becomes 179, and -5 becomes 2, while 179.5 passes unchanged.
    double& coneAngle = typed[1];
    if (coneAngle >= 180)
        coneAngle = kMaxCone;
    else if (coneAngle <= 0)
        coneAngle = kMinCone;
    // The delta is held between 0 and half the cone: with 40 typed for the cone and 30 for the
    // delta, the delta becomes 20. It must follow the cone's own limits, since it uses the limited
    // cone. A beam of 12 becomes 10.
    typed[2] = std::fmax(0.0, std::fmin(typed[2], coneAngle / 2));
    typed[3] = std::fmax(0.0, std::fmin(typed[3], kMaxBeam));
    // Without an edit no undo record is made and no light is marked for regeneration.
    if (!any) return;
    auto differs = [](double a, double b) { return std::fabs(a - b) >= 1e-8; };
    for (EntData* e : entities) {
        LightClass* light = asLight(e);
        // Recorded ahead of the first write, so that undo restores the values from before the
        // edit.
        light->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        const LightData& now = light->Data();
        // Writes a setting if the user changed it, it is not mixed and this light does not have it
        // already. With "on" chosen for one lit and one dark light, just the dark one is written
        // and marked for regeneration.
        auto setShort = [&](const Value& v, int16_t current, auto write) {
            if (v.flag && v.value >= 0 && v.value != current) {
                write(v.value);
                wrote = true;
            }
        };
        // Runs before the test for spot lights further down, so a light turned into a spot here
        // also receives the cone, delta, beam and picture edits in the same pass.
        if (!fixedKindOf(light->Kind()) && type.value != LIGHT_LINE && type.value != LIGHT_AREA)
            setShort(type, light->Kind(), [&](short k) { light->SetKind(static_cast<unsigned char>(k)); });
        if (changed[0] && differs(typed[0], now.intensity)) {
            light->EditData().intensity = typed[0];
            wrote = true;
        }
        // Attenuation is set through the light's own method, whose result says whether it counts
        // as written. The call stands left of the || so that an earlier write does not skip it.
        if (attenuation.flag && attenuation.value >= 0 && attenuation.value != now.attenuation)
            wrote = light->Attenuation(static_cast<unsigned short>(attenuation.value)) != 0 || wrote;
        setShort(on, now.isOn != 0 ? 1 : 0, [&](short v) { light->EditData().isOn = v; });
        setShort(visualize, now.visualize != 0 ? 1 : 0, [&](short v) { light->EditData().visualize = v; });
        setShort(shadows, now.castShadows != 0 ? 1 : 0, [&](short v) { light->EditData().castShadows = v; });
        setShort(shadowType, short(now.shadowType),
                 [&](short v) { light->EditData().shadowType = uint16_t(v); });
        setShort(volumetric, now.volumetricShadows != 0 ? 1 : 0,
                 [&](short v) { light->EditData().volumetricShadows = v; });
        if (light->Kind() == LIGHT_SPOT) {
            // Pointers to members let one loop treat the three angles and beam alike; entry i goes
            // with typed[i + 1], so i = 1 is the delta, held in typed[2].
            double LightData::*spot[3] = {&LightData::coneAngle, &LightData::coneDeltaAngle,
                                          &LightData::beamDistribution};
            for (int i = 0; i < 3; ++i)
                if (changed[i + 1] && differs(typed[i + 1], light->Data().*spot[i])) {
                    light->EditData().*spot[i] = typed[i + 1];
                    wrote = true;
                }
            // A delta typed alone stays within half the light's own cone.
            if (!changed[1] && changed[2] && light->Data().coneDeltaAngle > light->Data().coneAngle / 2) {
                // Lights in one selection may have different cones, so this limit is worked out
                // for each light: a cone of 30 with a delta of 25 ends with a delta of 15.
                light->EditData().coneDeltaAngle = light->Data().coneAngle / 2;
                wrote = true;
            }
            const char* image = light->GetImgFile();
            const bool hasImage = image != nullptr && image[0] != 0;
            // With the box off, an existing picture is removed. Otherwise a newly chosen, nonempty
            // name is set, and when the box is still mixed, with value -1, it goes just to lights
            // that already have a picture.
            if (useSlide.flag || slideFlag) {
                if (useSlide.value == 0) {
                    if (hasImage) {
                        light->SetImgFile("");
                        wrote = true;
                    }
                } else if ((useSlide.value == 1 || hasImage) && slideFlag && !slideFile.empty() &&
                           !sameName(slideFile, image)) {
                    light->SetImgFile(slideFile.c_str());
                    wrote = true;
                }
            }
        }
        // Lights whose values already matched are not marked, which spares them a needless
        // regeneration.
        if (wrote) LINK_SetRegenDue(1, light);
    }
}
