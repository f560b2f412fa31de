// The view tools' two small dialogs. The perspective distance dialog: sets the distance used when a view is
// shown in perspective, live while the user drags its slider or types. The
// distance is kept process-wide and persists between runs. Cancel puts the
// distance and the current view back as they were when the dialog opened.
#pragma once

#include <memory>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class ViewClass;
class qozSliderControl;
struct ViewData;

class qozPerspectiveDistDlgC : public qozDialog {
public:
    static constexpr unsigned kApplyId = 97;
    static constexpr unsigned kGroupId = 101;
    static constexpr unsigned kDistanceId = 102;
    static constexpr unsigned kSliderId = 103;
    static constexpr unsigned kFieldOfViewId = 104;
    // The least distance accepted.
    static constexpr double kMinDistance = 0.001;

    qozPerspectiveDistDlgC(unsigned a, unsigned b);
    ~qozPerspectiveDistDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void NotifyCurViewChange() {}
    void NotifyPerspectiveModeChange() {}

    double Distance() const { return _distance; }
    void Distance(double d) { _distance = d; }
    bool Invalid() const { return _invalid; }

private:
    void _Open();
    void _SliderMoved();
    void _TextChanged();
    // Stores a distance above the least one and applies it; false when the
    // distance was not stored.
    bool _Store(double value);
    void _Restore();
    void _UpdateButtons();

    double _distance = 0;
    qozSliderControl* _slider = nullptr;
    bool _sliderEcho = false;
    bool _invalid = false;
    // What Cancel puts back.
    double _openDistance = 0;
    ViewClass* _openView = nullptr;
    ViewData* _openData = nullptr;
};

// The process-wide perspective distance (1.0 until set) and its setting in
// the dialogs' ini file.
double VIEW_PerspectiveDistance();
void VIEW_SetPerspectiveDistance(double distance);
void VIEW_RestorePerspectiveDistance();
void VIEW_SavePerspectiveDistance();

// Runs the dialog on the current distance; on OK stores a positive distance,
// applies perspective to the current view and repaints it in the static
// mode. True on OK.
bool VIEW_PerspectiveDistanceDialog();
// The dialog while it runs (null otherwise); for the tests' scripts.
qozPerspectiveDistDlgC* DLG_PerspectiveDialog();

class qozInputSet;
class qozInputSetXYZ;
class qozRadioBtnControl;
class qozRadioBtnSet;

// The trackball's rotation options: the rotation origin (a point the user
// gives, or the centre of the model's extents) and, in step mode, the
// rotation type and the step angle.
class qozViewRotationDlgC : public qozDialog {
public:
    static constexpr unsigned kModelAxesId = 102;
    static constexpr unsigned kScreenAxesId = 103;
    static constexpr unsigned kStepGroupId = 104;
    static constexpr unsigned kStepId = 105;
    static constexpr unsigned kOriginPointId = 106;
    static constexpr unsigned kOriginCentreId = 107;
    static constexpr unsigned kXLabelId = 108, kXId = 109, kYLabelId = 110, kYId = 111, kZLabelId = 112, kZId = 113;

    qozViewRotationDlgC(short rotType, short originKind, const Pt3D& origin, double angle, unsigned mode,
                        unsigned flags);
    ~qozViewRotationDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    short rotType;
    short originKind;
    Pt3D origin;
    double angle;

private:
    void _OriginChanged();
    unsigned _mode;
    qozRadioBtnControl* _radios[4] = {};
    std::unique_ptr<qozRadioBtnSet> _typeSet, _originSet;
    std::unique_ptr<qozInputSetXYZ> _pointSet;
    std::unique_ptr<qozInputSet> _plainSet;
};
