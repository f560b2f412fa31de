// The material pages of the object editing dialog: the simple values,
// texture, colour switch and render switches of the materials of whole
// objects, with the material editor behind Advanced; and the faces of a
// solid that a face material covers.
#pragma once

#include <string>
#include <vector>

#include "dialogs/edit_object/edit_page.h"

class qozBoolChkBtnControl;
class qozCheckBtnControl;
class qozFilesDropDownControl;
class qozFloatControl;
class qozListControl;
class qozRenderMaterial;
class qozRenderProps;
class qozShaderTxSpace;
class qozSliderControl;
class SolidClass;

class qozMaterialEditPage : public qozEntEditCtlPage {
  public:
    static constexpr unsigned kPageId = 69;
    // Per simple value (reflectivity, transparency, roughness, scale): the
    // label, the field and the slider.
    static constexpr unsigned kLabel[4] = {3150, 3153, 3156, 3159}, kValue[4] = {3151, 3154, 3157, 3160},
                              kSlider[4] = {3152, 3155, 3158, 3161};
    static constexpr unsigned kTextureLabel = 3162, kTexture = 3164;
    // Shadow cast, shadow receive, double sided, backdrop.
    static constexpr unsigned kSwitch[4] = {3165, 3166, 3167, 3168};
    static constexpr unsigned kObjectColour = 3169, kAdvanced = 3170;
    // The name of the material shown, blank when the objects' differ.
    static constexpr unsigned kMaterialName = 3171;
    static constexpr short kTextureFolder = 12;

    qozMaterialEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    // The main render properties of the object (of its solid's history
    // container when it has one), with their material and texture space;
    // null when it has none.
    static qozRenderProps* _IsMaterial(EntData* entity, qozRenderMaterial** material,
                                       qozShaderTxSpace** space);

  private:
    struct Argument {
        short available = 0;
        std::string label;
        short sliderDriven = 0;
    };
    struct Switch {
        short value = -1;
        short differs = 0;
    };
    void evtBTN_Advanced(qozEvent& event);
    void showName();

    qozFloatControl* field[4] = {};
    qozSliderControl* slider[4] = {};
    qozFilesDropDownControl* textureList = nullptr;
    qozCheckBtnControl* switchBox[4] = {};
    qozBoolChkBtnControl* colourBox = nullptr;

    EntData* single = nullptr;
    Argument argument[4];
    Argument texture;
    std::string textureFile;
    short textureMixed = 0;
    Switch switches[4];
    std::string materialName;
};

class qozMaterialFaceEditPage : public qozEntEditCtlPage {
  public:
    static constexpr unsigned kPageId = 101;
    static constexpr unsigned kGroup = 4400, kSelect = 4401, kDeselect = 4402, kList = 4403;

    struct Face {
        long id = 0;
        short on = 0;
        short initial = 0;
        short selected = 0;
    };

    qozMaterialFaceEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    ~qozMaterialFaceEditPage() override;
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;
    void DialogHidden() override;

    // Render properties whose material covers faces of its solid.
    static bool _IsMaterial(const EntData* entity);
    // The solid whose faces the render properties' material covers: the
    // last of the history of the solid they hang below; null when they hang
    // below no solid.
    static SolidClass* _SolidOf(const EntData* props);

    const std::vector<Face>& Faces() const { return faces; }

  private:
    short _LoadFaces();
    void _LoadList();
    void _SelChange();
    void _HilightFaces();
    // The solid's own selected part ids, kept while the page marks its
    // faces, go back to it.
    void giveBackSelection();
    void mark(short on);

    qozListControl* list = nullptr;
    std::vector<Face> faces;
    // The solid whose selected part ids the page replaced, and those ids.
    SolidClass* marked = nullptr;
    std::vector<std::pair<long, short>> savedIds;
    // The ids the page gave the solid.
    std::vector<long> markedIds;
};
