// The small modal dialogs of the Verify menu: a point's coordinates (edited
// in place), an area in three units, the angle of three picked points and
// a distance with its X, Y and Z components.
#pragma once

#include <memory>
#include <string>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class qozInputSetXYZ;
class qozInputSetLength;
class qozInputSetAngle3Pt;

// One point's coordinates in the document unit. OK stores the fields the
// user changed into the caller's point (in the internal unit); Cancel
// leaves it alone.
class qozVerifyXYZDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 200, kGroupId = 207, kXId = 202, kYId = 204, kZId = 206;

    qozVerifyXYZDlgC(Pt3D& point, const char* title, unsigned userValue, unsigned flags);
    ~qozVerifyXYZDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    short XYZChanged() const { return changed; }

private:
    void evtDLG_VerifyXYZ(qozEvent& event);
    void evtES_Coordinate(unsigned id, qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);

    Pt3D& point;
    std::string title;
    std::unique_ptr<qozInputSetXYZ> pointSet;
    short changed = 0;
};

// An area shown in three units.
class qozVerifyAreaDlgC : public qozDialog {
public:
    static constexpr unsigned kGroupId = 101, kFirstValueId = 102, kFirstLabelId = 105;

    qozVerifyAreaDlgC(unsigned userValue, unsigned flags);
    ~qozVerifyAreaDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    std::string title;
    std::string labels[3];
    bool hasTitle = false;
    bool hasLabel[3] = {false, false, false};
    double values[3] = {0, 0, 0};

private:
    void evtDLG_VerifyArea(qozEvent& event);
};

// The angle at the second of three points picked in the drawing.
class qozVerify3PtAngleDlgC : public qozDialog {
public:
    qozVerify3PtAngleDlgC(unsigned userValue, unsigned flags);
    ~qozVerify3PtAngleDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

private:
    void evtDLG_Verify3PtAngle(qozEvent&) {}

    std::unique_ptr<qozInputSetAngle3Pt> angleSet;
};

// A distance and its components. With user value 0 two points picked in
// the drawing give them; otherwise the caller's values (already in the
// document unit) are shown and nothing is picked.
class qozDistanceDeltasDlgC : public qozDialog {
public:
    static constexpr unsigned kDistanceId = 102, kXId = 105, kYId = 107, kZId = 109;

    qozDistanceDeltasDlgC(const char* title, unsigned userValue, unsigned flags);
    ~qozDistanceDeltasDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Distance, X, Y, Z.
    double values[4] = {0, 0, 0, 0};

private:
    void evtDLG_DistanceDeltas(qozEvent& event);

    unsigned userValue;
    std::unique_ptr<qozInputSetLength> lengthSet;
};

// The area dialog with a title, three unit labels and three values (any of
// the texts may be null); 0 at once without values.
short DLG_VerifyArea(const char* title, const char* label1, const char* label2, const char* label3,
                     const double* values);
// The distance dialog showing values[0] to values[3]; 0 at once without
// values.
short DLG_DistanceDeltas(const double* values);
