// The pages of the object editing dialog that edit the values with which a
// free-form surface is rebuilt from its parents: a pipe's diameter, a
// fillet's radius, an offset, a draft surface's length and angle, the
// magnitudes, edge directions and options of a tangent surface, a cap's
// magnitudes, a tangent cover's resolution, a match surface's condition,
// whether a law curve is shown, and, read only, the degrees and control
// point counts of a control-net surface.
#pragma once

#include <vector>

#include "dialogs/edit_object/surface_geometry_pages.h"

class qozCheckBtnControl;
class qozRadioBtnControl;

// A page of numeric fields, each bound to one slot of the surfaces'
// parameter block.
class qozSurfValuesPage : public qozEntEditCtlPage {
public:
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

protected:
    enum class Unit { Distance, Plain, Angle };
    struct Field {
        qozFloatControl* control = nullptr;
        double& (*slot)(KernelSurfaceBlock&) = nullptr;
        Unit unit = Unit::Plain;
        double factor = 1; // shown = stored x factor (a pipe's diameter)
    };

    qozSurfValuesPage(qozEntEditDlgC* dialog, unsigned id, const char* tabName, uintptr_t userData,
                      std::initializer_list<unsigned char> subTypes);
    // One labelled field: label and field rectangles in page units.
    qozFloatControl* field(unsigned labelId, unsigned labelString, unsigned fieldId, const qozRect& label,
                           const qozRect& rect, double& (*slot)(KernelSurfaceBlock&), Unit unit,
                           double factor = 1, double initial = 0);
    // The typed value of field i, in the model's units; false when the user
    // left it alone.
    bool typed(size_t i, double& model) const;
    // Whether the Apply may go on with the typed values (a page that refuses
    // one says why); the changed flags are per field.
    virtual bool accept(const std::vector<double>&, const std::vector<bool>&) { return true; }
    // Whether the value may be stored (the others are still recorded).
    virtual bool storable(size_t, double) const { return true; }

    std::vector<Field> fields;

private:
    std::vector<unsigned char> subTypes;
};

class qozSurfPipeEditPage : public qozSurfValuesPage {
public:
    static constexpr unsigned kPageId = 23, kDiameter = 850;
    qozSurfPipeEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfPipe(const EntData* e);
};

class qozSurfDraftEditPage : public qozSurfValuesPage {
public:
    static constexpr unsigned kPageId = 53, kAngle = 2350, kLength = 2351;
    static constexpr unsigned kZeroLengthText = 2505, kInvalidTitle = 2388;
    qozSurfDraftEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfDraft(const EntData* e);

protected:
    bool accept(const std::vector<double>& values, const std::vector<bool>& changed) override;
};

class qozSurfBlendEditPage : public qozSurfValuesPage {
public:
    static constexpr unsigned kPageId = 66, kRadius = 3000;
    static constexpr unsigned kSmallRadiusText = 2507, kInvalidTitle = 2388;
    static constexpr double kLeastRadius = 0.000001;
    qozSurfBlendEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfBlend(const EntData* e);

protected:
    bool accept(const std::vector<double>& values, const std::vector<bool>& changed) override;
};

class qozSurfOffsetEditPage : public qozSurfValuesPage {
public:
    static constexpr unsigned kPageId = 78, kDistance = 3600;
    qozSurfOffsetEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfOffset(const EntData* e);
};

class qozSurfCapPage : public qozSurfValuesPage {
public:
    static constexpr unsigned kPageId = 90, kFirst = 4175, kSecond = 4176;
    qozSurfCapPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfCap(const EntData* e);
};

class qozSurfTanCoverEditPage : public qozSurfValuesPage {
public:
    static constexpr unsigned kPageId = 89, kLabel = 4150, kResolution = 4151;
    qozSurfTanCoverEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfTanCover(const EntData* e);

protected:
    // Only a count strictly between 1 and 100 is stored.
    bool storable(size_t, double value) const override { return value > 1 && value < 100; }
};

// A tangent surface: lofted between two edges (second option 0) or blended
// between them, with a magnitude and a direction at each edge.
class qozSurfTangentEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 62;
    static constexpr unsigned kFirstMagnitude = 2800, kFirstDirection = 2801;
    static constexpr unsigned kSecondMagnitude = 2802, kSecondDirection = 2803;
    static constexpr unsigned kFirstOption = 2804, kSecondOption = 2805;
    static constexpr unsigned kEdgeBlendText = 6573;

    qozSurfTangentEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfTangent(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    // A box over a flag or option of the surfaces: the first surface's
    // value and whether a later one differs.
    struct Switch {
        qozCheckBtnControl* box = nullptr;
        long value = 0;
        bool differs = false;
    };
    qozFloatControl* magnitude[2] = {nullptr, nullptr};
    Switch direction[2], option[2];
};

class qozSurfMatchEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 88, kTangent = 4100, kCurvature = 4101;

    qozSurfMatchEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfMatch(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    // A chosen condition clears the other's button.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    qozRadioBtnControl* radio[2] = {nullptr, nullptr};
    short condition = 0;
    bool differs = false;
};

// A surface fitted through curves one of which is a law curve: whether the
// law curve is shown. The surfaces are not rebuilt.
class qozSurfPolyCEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 54, kShow = 2400;

    qozSurfPolyCEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfPolyC(const EntData* e);
    // The surface's law curve, or null.
    static EntData* _LawCurve(ASurfClass* surface);
    static bool _LawCurveIsVisible(ASurfClass* surface);
    static void _SetLawCurveVisible(ASurfClass* surface, short visible);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    qozCheckBtnControl* box = nullptr;
    short visible = 0;
    bool differs = false;
};

// One control-net surface's degrees, rational markers and control point
// counts, read only.
class qozSurfFaceEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 83;
    static constexpr unsigned kUDegree = 3852, kURational = 3853, kVDegree = 3855, kVRational = 3856;
    static constexpr unsigned kUCount = 3859, kVCount = 3861;
    static constexpr unsigned kRationalText = 3043;

    qozSurfFaceEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfFace(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short AddEntity(EntData* entity) override;
};
