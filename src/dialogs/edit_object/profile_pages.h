// The object editing dialog's pages of solids made from profiles: the
// extrude page (distance, draft, direction, thin wall and its side) and the
// small pages of lathes, sweeps, pipes, lofts, cut-outs, add-ons, parting
// lines, sketches and offset constraints. Each shows what the selected
// features share and writes back what the user changed, marking the
// features it changed for the dialog's one regeneration.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/edit_object/solid_page.h"

class qozDropDownControl;
class SolidClass;

class qozSolExtrudeEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 43;
    static constexpr unsigned kDistanceLabel = 1850, kDistance = 1851, kDraftLabel = 1852, kDraft = 1853;
    static constexpr unsigned kXLabel = 1854, kX = 1855, kYLabel = 1856, kY = 1857, kZLabel = 1858, kZ = 1859;
    static constexpr unsigned kThicknessLabel = 1860, kThickness = 1861, kSideLabel = 1862, kSide = 1863;
    static constexpr unsigned kBadDraftText = 4125, kBadDraftTitle = 1038;
    // The merged side while no thin wall was merged.
    static constexpr int kNoSide = 9999;

    qozSolExtrudeEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    static bool _IsSolExtrude(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void ApplyChanges() override;

    int MergedSide() const { return side; }

private:
    qozFloatControl* distance = nullptr;
    qozFloatControl* draft = nullptr;
    qozPt3DEditSet direction{1};
    qozFloatControl* thickness = nullptr;
    qozDropDownControl* sides = nullptr;
    int side = kNoSide;
};

// What a field of a profile feature page shows of its value.
enum class FeatureValue : unsigned char { Angle, Length, Plain };

// How a profile feature page writes what was typed.
enum class FeatureRule : unsigned char {
    CompareAndStore, // a changed value that differs is stored; marked when one was
    StoreAlways,     // a changed value goes to every feature, each marked
    SingleEntity,    // one feature only, its direction normalised
    Pipe,            // outer and inner diameters and the wall reconciled
};

struct FeatureField {
    unsigned id;
    unsigned label;
    FeatureValue kind;
    std::function<double(EntData&)> get;
    std::function<void(EntData&, double)> set;
    short top, bottom, labelTop;
};

class qozFeatureValuesPage : public qozSolidEditPage {
public:
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;
    qozFloatControl* Field(int i) const { return fields[size_t(i)]; }

protected:
    qozFeatureValuesPage(qozEntEditDlgC* dialog, unsigned pageId, const char* tabName, uintptr_t userData,
                         EditKinds kinds, std::function<bool(const EntData*)> filter, FeatureRule rule,
                         std::vector<FeatureField> shown, bool single = false);
    // After a stored change, before the feature is marked.
    virtual void stored(EntData&) {}

    std::vector<FeatureField> rows;
    std::vector<qozFloatControl*> fields;

private:
    void applyPipe();
    void applySingle();

    std::function<bool(const EntData*)> filter;
    FeatureRule rule;
    bool single;
};

#define KESTRO_FEATURE_PAGE(Class, Id)                                                                               \
    class Class : public qozFeatureValuesPage {                                                                        \
    public:                                                                                                            \
        static constexpr unsigned kPageId = Id;                                                                        \
        Class(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);                                      \
    }

KESTRO_FEATURE_PAGE(qozSolLatheEditPage, 42);
KESTRO_FEATURE_PAGE(qozSolSweepEditPage, 44);
KESTRO_FEATURE_PAGE(qozSolPipeEditPage, 45);
KESTRO_FEATURE_PAGE(qozSolLoftEditPage, 80);
KESTRO_FEATURE_PAGE(qozSolCutoutEditPage, 40);
KESTRO_FEATURE_PAGE(qozSolAddonEditPage, 41);
KESTRO_FEATURE_PAGE(qozSolPartingEditPage, 39);
KESTRO_FEATURE_PAGE(qozSolSketchEditPage, 91);

#undef KESTRO_FEATURE_PAGE

// The offset constraint of a sketch (constraint kind 23): its value, and the
// surface that carries the sketch marked with it.
class qozDcmOffsetEditPage : public qozFeatureValuesPage {
public:
    static constexpr unsigned kPageId = 93;
    static constexpr short kOffsetKind = 23;
    qozDcmOffsetEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsDcmOffset(const EntData* e);

protected:
    void stored(EntData& constraint) override;
};
