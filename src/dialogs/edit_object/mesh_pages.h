// The mesh pages of the object editing dialog: one arbitrary mesh by its
// counts and, with three or four vertices, vertex by vertex; and meshes made
// through curves by their spacing type and density.
#pragma once

#include "dialogs/edit_object/point_list.h"

class qozDropDownControl;

class qozMeshArbEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 18;
    static constexpr unsigned kGroup = 600, kX = 601, kY = 602, kZ = 603, kXLabel = 604, kList = 607;
    static constexpr unsigned kVertexCount = 609, kFacetCount = 611;

    qozMeshArbEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsMeshArb3or4(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

    const EditPointList& Points() const { return points; }
    bool Editable() const { return editable; }

private:
    void showEditor(short on);

    EditPointList points;
    bool editable = false;
};

class qozMeshCCrvEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 19;
    static constexpr unsigned kType = 650, kDensity = 651, kVertexCount = 653, kFacetCount = 655;

    qozMeshCCrvEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsMeshCCrv(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozDropDownControl* typeList = nullptr;
    qozEditControl* densityField = nullptr;
    short type = 0;
    bool typeDiffers = false;
    unsigned loadedItem = 0; // the item the fill chose
    short density = 0;
    bool densityDiffers = false;
    bool typeEditable = false;
};
