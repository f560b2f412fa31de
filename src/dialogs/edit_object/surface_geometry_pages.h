// The pages of the object editing dialog that edit the defining geometry of
// surfaces: a plane's origin, normal and two rotation angles, a surface of
// revolution's angle and (for a profile revolved about two points) its
// axis, and a surface swept along a vector by its distance and direction.
// Also the table that names which slot of a free-form surface's parameter
// block each surface page reads and writes.
#pragma once

#include "dialogs/edit_object/edit_page.h"
#include "kernel/kernel.h"

class ASurfClass;
class SurfClass;

// The slots of a free-form surface's parameter block that the surface pages
// edit, by what they hold for each kind.
namespace surface_slots {
inline double& revolveAngle(KernelSurfaceBlock& b) { return b.R1; }   // degrees (kinds 12, 24)
inline double& sweepDistance(KernelSurfaceBlock& b) { return b.R1; }  // model units (kind 28)
inline Pt3D& sweepDirection(KernelSurfaceBlock& b) { return b.axisX; } // unit vector (kind 28)
inline double& firstValue(KernelSurfaceBlock& b) { return b.R1; }     // pipe and fillet radius, offset, draft length, first magnitude
inline double& secondValue(KernelSurfaceBlock& b) { return b.R2; }    // second magnitude of tangent surfaces and caps
inline double& draftAngle(KernelSurfaceBlock& b) { return b.R3; }     // degrees (kind 27)
inline double& coverResolution(KernelSurfaceBlock& b) { return b.R6; } // a count (kind 63)
inline int16_t& firstFlag(KernelSurfaceBlock& b) { return b.S1; }     // first edge direction; the match condition
inline int16_t& secondFlag(KernelSurfaceBlock& b) { return b.S2; }    // second edge direction
inline int32_t& firstOption(KernelSurfaceBlock& b) { return b.I1; }   // the loft's perpendicular setting
inline int32_t& secondOption(KernelSurfaceBlock& b) { return b.I2; }  // 0 lofted, else an edge blend
} // namespace surface_slots

// A value merged from several objects: the first one's, and whether a later
// one differs.
struct SurfaceSharedValue {
    double value = 0;
    bool differs = false;

    void merge(long index, double v, bool angle = false);
};

class qozSurfPlnEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 20;
    static constexpr unsigned kOriginX = 700, kOriginY = 701, kOriginZ = 702;
    static constexpr unsigned kNormalX = 703, kNormalY = 704, kNormalZ = 705;
    static constexpr unsigned kFirstAngle = 706, kSecondAngle = 707;
    static constexpr unsigned kNullNormalText = 6572, kInvalidTitle = 2388;

    qozSurfPlnEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfPln(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Reset() override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozPt3DEditSet origin{0};
    qozPt3DEditSet normal{1};
    SurfaceSharedValue angle[2];
    qozEditControl* angleField[2] = {nullptr, nullptr};
};

class qozSurfRevEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 21;
    static constexpr unsigned kAngle = 750;
    static constexpr unsigned kStartX = 751, kStartY = 752, kStartZ = 753;
    static constexpr unsigned kEndX = 754, kEndY = 755, kEndZ = 756;
    static constexpr unsigned kStartXLabel = 757, kEndZLabel = 762;

    qozSurfRevEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfRev(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Reset() override;
    void Activate(short active, short setFocus) override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    SurfaceSharedValue angle;
    bool allLathe = false;
    qozEditControl* angleField = nullptr;
    qozPt3DEditSet axisStart{0};
    qozPt3DEditSet axisEnd{0};
};

class qozSurfSweepEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 22;
    static constexpr unsigned kDistance = 800, kX = 801, kY = 802, kZ = 803;

    qozSurfSweepEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfSweep(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Reset() override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* distance = nullptr;
    qozPt3DEditSet direction{1};
};

// Whether the entity is a free-form surface of one of the sub-types.
bool EDITDLG_IsSurfaceOf(const EntData* e, std::initializer_list<unsigned char> subTypes);
