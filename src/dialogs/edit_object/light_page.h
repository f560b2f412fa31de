// The light page of the object editing dialog: the kind, switch, intensity,
// attenuation and shadows of lights, the line and area lights' visualize
// switch, a spot's cone and projected slide, and the reversal of their
// directions.
#pragma once

#include <string>

#include "dialogs/edit_object/edit_page.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozFilesDropDownControl;
class qozFloatControl;

class qozLightEditPage : public qozEntEditCtlPage {
  public:
    static constexpr unsigned kPageId = 55;
    static constexpr unsigned kTypeLabel = 2450, kType = 2451, kIntensityLabel = 2452, kIntensity = 2453,
                              kAttenuationLabel = 2454, kAttenuation = 2455, kOn = 2456, kShadows = 2457,
                              kShadowType = 2458, kVolumetric = 2460, kConeLabel = 2461, kCone = 2462,
                              kDeltaLabel = 2463, kDelta = 2464, kBeamLabel = 2465, kBeam = 2466,
                              kUseSlide = 2467, kSlide = 2468, kVisualize = 2469, kFlip = 2470;
    // The folder of the pictures a spot projects.
    static constexpr short kSlideFolder = 12;

    qozLightEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    static bool _IsLight(const EntData* entity);

  private:
    // A merged value: -1 when mixed; the flag says the lights differ until
    // Manage showed it, and that the user changed it afterwards.
    struct Value {
        short value = -1;
        short flag = 0;
    };
    void _ShowHideControls();
    // The kinds offered and the merged one chosen.
    void fillTypes();
    void evtDD_Type(qozEvent& event);
    void evtDD_Attenuation(qozEvent& event);
    void evtDD_ShadowType(qozEvent& event);
    void evtDD_SlideFile(qozEvent& event);
    void evtBTN_FlipDirection(qozEvent& event);
    // A three-state box clicked: a mixed one becomes unchecked.
    void clicked(qozCheckBtnControl* box, Value& v, bool showHide, qozEvent& event);

    qozCheckBtnControl* onBox = nullptr;
    qozCheckBtnControl* shadowBox = nullptr;
    qozCheckBtnControl* volumetricBox = nullptr;
    qozCheckBtnControl* visualizeBox = nullptr;
    qozCheckBtnControl* slideBox = nullptr;
    qozDropDownControl* typeList = nullptr;
    qozDropDownControl* attenuationList = nullptr;
    qozDropDownControl* shadowTypeList = nullptr;
    qozFilesDropDownControl* slideList = nullptr;
    qozFloatControl* intensity = nullptr;
    qozFloatControl* cone = nullptr;
    qozFloatControl* delta = nullptr;
    qozFloatControl* beam = nullptr;

    Value type, attenuation, on, visualize, shadows, shadowType, volumetric, useSlide;
    std::string slideFile;
    short slideFlag = 0;
    short spotShown = 0;
    // A spot was merged (its slide taken), and a line or area light, whose
    // kind this page cannot change.
    bool spotMerged = false;
    bool fixedKind = false;
    // Every light merged can be turned (distant, spot, area).
    bool allTurnable = true;
    // Manage has shown the merged values: until then a flag means that the
    // lights differ.
    bool managed = false;
    short shown(const Value& v) const { return !managed && v.flag ? short(-1) : v.value; }
};
