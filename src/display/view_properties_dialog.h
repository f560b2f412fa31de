// The view properties dialog: names a view of the current document and sets
// how it looks at the model (eye, reference and up points; azimuth and
// elevation; or rotations about the model axes), its perspective and focal
// length. It edits a user view, or defines a new user view starting from
// another view.
#pragma once

#include <memory>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class ViewClass;
class qozCheckBtnControl;
class qozDropDownControl;
class qozFloatControl;
class qozInputSet;
class qozInputSetVector;
class qozInputSetXYZ;

class qozViewPropsDlgC : public qozDialog {
public:
    // Controls of the dialog.
    static constexpr unsigned kApplyId = 97;
    static constexpr unsigned kNameId = 101;
    static constexpr unsigned kCreateById = 102;
    static constexpr unsigned kFirstDirectionId = 103; // labels 103, 105 ... 119, fields 104 ... 120
    static constexpr unsigned kLastDirectionId = 120;
    static constexpr unsigned kPerspectiveId = 123;
    static constexpr unsigned kFocalLabelId = 124;
    static constexpr unsigned kFocalLengthId = 125;

    // Ways of giving the direction: the create-by list's items in order.
    enum Mode : short { kModeUnread = 1, kModePoints = 2, kModeAzimuth = 3, kModeRotation = 4 };

    // view: the view to edit, or the view a new one starts from (null: the
    // current drawing view). A non-zero newView defines a new view.
    qozViewPropsDlgC(ViewClass* view, unsigned newView, unsigned dialogFlags);
    ~qozViewPropsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The view the dialog edits or starts from, and whether applying makes a
    // new view.
    ViewClass* EditedView() const;
    bool _CreateNewView() const;
    short GetMode() const { return _mode; }
    const char* GetName() const { return _name; }

private:
    void evtDLG_ViewProps(unsigned id, qozEvent& event);
    void evtBTN_Apply(unsigned id, qozEvent& event);
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDD_CreateBy(unsigned id, qozEvent& event);

    void _BuildControls(bool directionEditable);
    void _CreateBySelectChange();
    void _ReadXYZControls();
    // The members shown in each mode's fields, by row (null: the row is hidden).
    void _ModeValues(short mode, double* values[9]);
    short _DoApply();
    short _Commit();
    void _RestoreSettings();
    void _SaveSettings();
    void _ReadDirection(const ViewClass& view);
    bool _DirectionEditable() const;

    qozDropDownControl* _createBy = nullptr;
    std::unique_ptr<qozInputSetXYZ> _eyeSet;
    std::unique_ptr<qozInputSetXYZ> _refSet;
    std::unique_ptr<qozInputSet> _pickSet;
    std::unique_ptr<qozInputSetVector> _upSet;
    ViewClass* _view = nullptr;
    char _name[256] = {};
    Pt3D _eye, _ref, _up;
    double _azimuth = 0, _elevation = 0;
    Pt3D _rotation;
    short _mode = kModeUnread;
    qozFloatControl* _focalField = nullptr;
    qozCheckBtnControl* _perspBox = nullptr;
    short _perspective = 0;
    double _focalLength = 0;
    bool _applying = false;
};

// Runs the dialog modally on a view (see the constructor); 1 after OK, 0
// after Cancel.
short DLG_ViewDefinition(short newView, ViewClass* view);
// The view properties dialog that is up, or null.
qozViewPropsDlgC* DLG_ViewDefinitionDialog();
