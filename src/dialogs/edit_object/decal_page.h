// The decal page of the object editing dialog: a decal's rotation, size and
// wrap radius, how it wraps onto its face, its mask (stencil, text or
// uniform factor) and its logo (image or colour).
#pragma once

#include <string>

#include "dialogs/edit_object/edit_page.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozEditControl;
class qozFilesDropDownControl;
class qozFloatControl;
class qozSliderControl;

class qozDecalEditPage : public qozEntEditCtlPage {
  public:
    static constexpr unsigned kPageId = 71;
    static constexpr unsigned kWrapMode = 3250, kWrapLabel = 3251, kAutoWrap = 3252, kLockNormal = 3253,
                              kMaskLabel = 3254, kMaskMode = 3255, kStencilLabel = 3256, kStencil = 3257,
                              kTextLabel = 3258, kMaskText = 3259, kFactorLabel = 3260, kFactor = 3261,
                              kLogoMode = 3262, kLogoLabel = 3263, kLogoImage = 3264, kLogoImageLabel = 3265,
                              kRotation = 3266, kWidth = 3267, kHeight = 3268, kRadiusLabel = 3269,
                              kRadius = 3270;
    // The folder of the stencil and logo pictures.
    static constexpr short kPictureFolder = 12;
    // What a switch holds while the decals differ.
    static constexpr short kMixedSwitch = 99;

    qozDecalEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    static bool _IsDecal(const EntData* entity);

  private:
    struct Mode {
        short value = -1;
        short flag = 0;
    };
    struct Name {
        std::string value;
        short flag = 0;
        bool seen = false;
    };
    void _ShowWrapControls();
    void _ShowMaskControls();
    void _ShowLogoControls();
    void evtDD_WrapMode(qozEvent& event);
    void evtCHK_AutoWrap(qozEvent& event);
    void evtDD_MaskMode(qozEvent& event);
    void evtDD_LogoMode(qozEvent& event);
    // A chosen picture of the stencil or the logo.
    void evtDD_Picture(qozFilesDropDownControl* list, Name& name, qozEvent& event);
    static void mergeName(Name& to, const char* name);

    qozFloatControl* rotation = nullptr;
    qozFloatControl* width = nullptr;
    qozFloatControl* height = nullptr;
    qozFloatControl* radius = nullptr;
    qozDropDownControl* wrapList = nullptr;
    qozDropDownControl* maskList = nullptr;
    qozDropDownControl* logoList = nullptr;
    qozFilesDropDownControl* stencilList = nullptr;
    qozFilesDropDownControl* logoImageList = nullptr;
    qozCheckBtnControl* autoWrapBox = nullptr;
    qozCheckBtnControl* lockNormalBox = nullptr;
    qozEditControl* maskTextField = nullptr;
    qozSliderControl* factorSlider = nullptr;

    Mode autoWrap, lockNormal, wrapMode, maskMode, logoMode;
    Name stencil, maskText, logoImage;
    double factor = 0;
    short factorFlag = 0;
    bool factorSeen = false;
    // The user moved the factor's slider, or chose the factor mask: only
    // then does a mixed factor become the slider's value.
    bool factorChosen = false;
    // Manage has shown the merged values: until then a flag means that the
    // decals differ.
    bool managed = false;
    short shown(const Mode& m, short mixed = -1) const { return !managed && m.flag ? mixed : m.value; }
};
