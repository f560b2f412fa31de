// Three one-value pages of the object editing dialog: the scale of drawing
// views, the offset of assembly constraints, and the direction along which
// curves are projected onto a solid or a surface.
#pragma once

#include "dialogs/edit_object/solid_page.h"

class qozAuxViewEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 77;
    static constexpr unsigned kScaleLabel = 3550, kScale = 3551;
    static constexpr unsigned kZeroText = 2387, kZeroTitle = 2388;

    qozAuxViewEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsAuxView(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* scale = nullptr;
};

// Mate, align and insert constraints; a connection is not edited here.
class qozAssemblyEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 74;
    static constexpr unsigned kOffsetLabel = 3400, kOffset = 3401;
    static constexpr unsigned char kSubType = 45;
    static constexpr short kConnection = 5;

    qozAssemblyEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsAssembly(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* offset = nullptr;
};

// A projection's direction runs from its definition point 0 to point 1.
class qozCurSurfProjEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 102;
    static constexpr unsigned kXLabel = 4422, kX = 4423, kYLabel = 4424, kY = 4425, kZLabel = 4426, kZ = 4427;

    qozCurSurfProjEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsCurSurfProjection(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    short Manage() override;
    void Reset() override;
    void Activate(short active, short setFocus) override;
    void ApplyChanges() override;

private:
    qozPt3DEditSet direction{1};
};
