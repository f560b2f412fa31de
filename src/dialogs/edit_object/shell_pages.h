// The object editing dialog's pages of features that work on faces: the
// shell, whose faces are listed with their wall thicknesses (a thickness of
// 0 opens the face), the draft, whose faces are listed with their angles,
// and the small pages of moved, thickened and offset faces. The shell and
// draft pages show the chosen faces selected on the model.
#pragma once

#include <vector>

#include "dialogs/edit_object/solid_page.h"
#include "entities/core/entity.h"

class qozListControl;

// The chosen faces shown as selected part ids of the last solid of a
// feature's history; the ids the solid had before are given back when the
// page is left or refilled.
class FaceHighlight {
public:
    void show(EntData* feature, const std::vector<long>& faces);
    void restore();
    EntData* Solid() const { return solid; }

private:
    EntData* solid = nullptr;
    std::vector<SelectedPartId> saved;
};

class qozSolShellEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 33;
    static constexpr unsigned kGroup = 1350, kLabel = 1351, kThickness = 1352, kSelectAll = 1353, kList = 1354;

    struct Face {
        long id = 0;
        short usesDefault = 0;
        double loaded = 0, current = 0; // display units
        short removed = 0;
        short selected = 0;
    };

    qozSolShellEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    static bool _IsSolShell(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    const std::vector<Face>& Faces() const { return faces; }
    short SelectAllMode() const { return selectAllMode; }

private:
    SolidClass* shell() const;
    short _LoadFaces();
    void _LoadList();
    short _ProcessFaces();
    void _SelChange();
    void _SetSelAllCnt(short mode);
    void evtBTN_SelectAll(unsigned id, qozEvent& event);
    void evtLST_ShellFaces(unsigned id, qozEvent& event);
    void highlight();

    std::vector<Face> faces;
    short selectAllMode = 0;
    qozFloatControl* thickness = nullptr;
    qozListControl* list = nullptr;
    FaceHighlight lit;
};

class qozSolDraftEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 38;
    static constexpr unsigned kGroup = 1600, kLabel = 1555, kAngle = 1601, kList = 1602;

    struct Face {
        long id = 0;
        long reference = 0;
        double loaded = 0, current = 0; // degrees
    };

    qozSolDraftEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    static bool _IsSolDraft(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    const std::vector<Face>& Faces() const { return faces; }
    long CurrentFace() const { return current; }

private:
    SolidClass* draft() const;
    short _LoadFaces();
    void _LoadList();
    short _ProcessFace();
    void _SelChange();
    void evtLST_Faces(unsigned id, qozEvent& event);

    std::vector<Face> faces;
    // The faces an angle was typed for since the list was loaded (the only
    // ones whose angle can differ from the one loaded), for Apply to look
    // at those alone.
    std::vector<size_t> typedFaces;
    long current = -1;
    qozFloatControl* angle = nullptr;
    qozListControl* list = nullptr;
    FaceHighlight lit;
};

class qozSolFaceMoveEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 67;
    static constexpr unsigned kDistance = 3050, kX = 3051, kY = 3052, kZ = 3053;
    qozSolFaceMoveEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolFaceMove(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* distance = nullptr;
    qozFloatControl* direction[3] = {nullptr, nullptr, nullptr};
};

// The thicken page (thickness) and the offset face page (distance, also
// written to every face the feature offsets).
// A page of one length, the first value of every selected feature of its
// sub-type, written back to each of them.
class qozSolLengthEditPage : public qozSolidEditPage {
public:
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

protected:
    qozSolLengthEditPage(qozEntEditDlgC* dialog, unsigned pageId, const char* tabName, uintptr_t userData,
                         unsigned char subType, unsigned label, unsigned field);
    // After the length (in model units) is stored in `s`.
    virtual void stored(SolidClass& s, double length);

private:
    unsigned char subType;
    qozFloatControl* value = nullptr;
};

class qozSolThickenEditPage : public qozSolLengthEditPage {
public:
    static constexpr unsigned kPageId = 68;
    static constexpr unsigned kThickness = 3100;
    qozSolThickenEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
};

class qozSolOffsetFacePage : public qozSolLengthEditPage {
public:
    static constexpr unsigned kPageId = 82;
    static constexpr unsigned kDistance = 3800;
    qozSolOffsetFacePage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

protected:
    void stored(SolidClass& s, double length) override;
};
