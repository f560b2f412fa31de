// The display page of the object editing dialog: transparency, iso-line
// counts and display method of solids, surfaces, meshes and groups of them,
// and the curvature, draft-angle and environment-map overlays of solids and
// surfaces with their blend values and settings.
#pragma once

#include "dialogs/edit_object/edit_page.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozSliderControl;
class SurfAnalData;

// The display values of a group's members, gathered or set by a walk over
// the group links (groups inside groups included).
struct GrpDisplayEntData {
    // When a gathering walk stops: 1 once solids, meshes and surfaces have
    // all been met, 2 once any of them has; any other value never.
    enum eStopMode : int { kNever = 0, kAllKinds = 1, kAnyKind = 2 };
    static constexpr short kUnseen = -99;

    struct Value {
        short differs = 0; // gathering: members differ; setting: keep the members' own
        short value = kUnseen;
    };

    GrpDisplayEntData() = default;
    GrpDisplayEntData(EntData* entity, eStopMode mode) { Eval(entity, mode); }

    void Eval(EntData* entity, eStopMode mode);
    void Set(EntData* group);
    void MergeVals(short transparency, short u, short v, short method);
    static short QryTransCB(EntData* entity, void* record);
    static short SetTransCB(EntData* entity, void* record);

    eStopMode stopMode = kNever;
    int solids = 0, meshes = 0, surfaces = 0;
    Value isoU, isoV, method, transparency;
    bool stopped = false;
};

// A solid, a free-form surface, a mesh, or a group holding one of them
// (gathered into `group`).
bool _IsDisplayEnt(EntData* entity, GrpDisplayEntData& group);

class qozDisplayEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 24;
    static constexpr unsigned kULabel = 900, kU = 901, kVLabel = 902, kV = 903, kMethodLabel = 904, kMethod = 905,
                              kTransparency = 906;
    // The overlays in their order: curvature, draft angle, environment map.
    static constexpr unsigned kSwitch[3] = {907, 908, 909}, kBlendText[3] = {910, 911, 912},
                              kBlendSlider[3] = {913, 914, 915}, kEdit[3] = {917, 918, 916};
    static constexpr const char* kModule = "dialogs/enteditdisplay";

    qozDisplayEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    using qozEntEditCtlPage::AddEntity;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

    void evtBTN_Gauss(qozEvent& event);
    void evtBTN_DA(qozEvent& event);
    void evtBTN_EnvMap(qozEvent& event);

private:
    struct Shared {
        short value = 0;
        short flag = 0;
    };
    void mergeSolidOrSurface(EntData* e, bool first);
    bool hasSolidsOrSurfaces() const { return hasSolids || hasSurfaces; }
    void enableButtons(unsigned except, short on);

    qozCheckBtnControl* transparencyBox = nullptr;
    qozCheckBtnControl* switchBox[3] = {};
    qozDropDownControl* methodList = nullptr;
    qozSliderControl* slider[3] = {};
    Shared isoU, isoV, method, transparency, analysis[3];
    double blend[3] = {100, 100, 100};
    short blendKeep[3] = {0, 0, 0};
    short hasSolids = 0, hasSurfaces = 0, hasMeshes = 0;
};

// The display values of a solid or a free-form surface.
short EDITDLG_IsoU(const EntData* e);
short EDITDLG_IsoV(const EntData* e);
SurfAnalData* EDITDLG_AnalysisOf(EntData* e);
