// The object editing dialog's pages of solids made by repeating, healing or
// trimming: linear feature arrays (counts and steps), polar, cylindrical and
// spherical feature duplicates (reopened in their own duplicate dialogs, one
// undo command each), stitched solids (their tolerances) and trimmed solids
// (the trim direction and its flip, kept per trim).
#pragma once

#include <vector>

#include "dialogs/edit_object/solid_page.h"

class qozEditControl;

class qozSolLinearArrayEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 97;
    static constexpr unsigned kRows = 4260, kPerRow = 4261, kColumnStep = 4262, kRowStep = 4263;
    qozSolLinearArrayEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsFaLinearDuplicate(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* fields[4] = {nullptr, nullptr, nullptr, nullptr};
};

class qozSolDuplicateEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 97;
    static constexpr unsigned kOptions = 4280;
    // The kinds of duplicate, by the dialog that edits them.
    enum Kind : short { kPolar = 0, kCylindrical = 1, kSpherical = 2, kNone = 3 };

    qozSolDuplicateEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsFADuplicate(const EntData* e);
    static Kind KindOf(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    // The Options button is the only way this page changes a feature.
    void ApplyChanges() override {}

    Kind LastKind() const { return kind; }
    // Opens, for each duplicate held in turn, the dialog of that duplicate's
    // own kind; each change is an undo command of its own.
    void _EditFeatureArray();

private:
    Kind kind = kNone;
};

class qozSolStitchEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 84;
    static constexpr unsigned kStitch = 4000, kHeal = 4001;
    qozSolStitchEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolStitch(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    short Manage() override;
    void Reset() override;
    void ApplyChanges() override;

    qozEditControl* StitchField() const { return stitch; }
    qozEditControl* HealField() const { return heal; }

private:
    struct Merged {
        double value = 0;
        bool differs = false;
    };
    qozEditControl* stitch = nullptr;
    qozEditControl* heal = nullptr;
    Merged stitchValue, healValue;
};

class qozSolTrimEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 103;
    static constexpr unsigned kXLabel = 4442, kX = 4443, kYLabel = 4444, kY = 4445, kZLabel = 4446, kZ = 4447;
    static constexpr unsigned kFlip = 4448;

    qozSolTrimEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsTrim(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    bool DirectionEnabled() const { return enabled; }

private:
    // A trim held and the flip the page gives it.
    struct Held {
        SolidClass* trim;
        bool flip;
    };
    void evtPB_Flip(unsigned id, qozEvent& event);

    qozPt3DEditSet direction{1};
    std::vector<Held> trims;
    bool enabled = true;
};
