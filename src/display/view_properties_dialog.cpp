// The view properties dialog.
#include "display/view_properties_dialog.h"

#include <cctype>
#include <cmath>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/string_utils.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_list_ops.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kNoteTitle = 809;
constexpr unsigned kApplyText = 2159;
constexpr unsigned kTitleView = 2539;
constexpr unsigned kTitleNewView = 2550;
constexpr unsigned kNameGroup = 2551;
constexpr unsigned kDirectionGroup = 2552;
constexpr unsigned kCreateByItems[] = {2559, 2560, 2561};
constexpr unsigned kNoNameText = 3018;
constexpr unsigned kNameTakenText = 3019;
constexpr unsigned kPerspectiveText = 5097;
constexpr unsigned kFocalLengthText = 5098;

// The labels of the nine direction rows in each mode (0: row hidden). Rows
// run down three columns: 103-108, 109-114, 115-120.
constexpr int kRows = 9;
constexpr unsigned kRowLabels[3][kRows] = {
    {2553, 2554, 2555, 2556, 2557, 2558, 3228, 3229, 3230}, // eye, reference, up
    {2562, 0, 0, 2563, 0, 0, 0, 0, 0},                      // azimuth, elevation
    {2564, 2565, 2566, 0, 0, 0, 0, 0, 0},                   // about X, Y, Z
};

constexpr const char* kSection = "View Properties";
constexpr const char* kCreateByKey = "CreateBy";
constexpr int kCreateByMax = 64;
// Numbers in the direction fields: the decimals of the document's units (0),
// so that they fit; the field keeps the whole value behind its text. The
// second setting (16) is handed on and not used for numbers.
constexpr unsigned char kUnitPlaces = 0;
constexpr unsigned char kSecondSetting = 16;
// The longest name a view keeps (its name field takes one more, which is cut).
constexpr short kNameMax = 254;

unsigned labelId(int row) { return qozViewPropsDlgC::kFirstDirectionId + 2 * unsigned(row); }
unsigned fieldId(int row) { return labelId(row) + 1; }

// The box of a row's label and field: three rows in each of three columns.
qozRect labelRect(int row)
{
    const short x = short(12 + 136 * (row / 3)), y = short(96 + 22 * (row % 3));
    return {x, short(y + 4), short(x + 65), short(y + 17)};
}
qozRect fieldRect(int row)
{
    const short x = short(12 + 136 * (row / 3)), y = short(96 + 22 * (row % 3));
    return {short(x + 68), y, short(x + 131), short(y + 21)};
}

short staticRenderMode()
{
    const auto mode = VIEW_Hooks().staticRenderMode;
    return mode != nullptr ? mode() : 1;
}

void repaint(ViewClass* view)
{
    if (view != nullptr) view->Repaint(staticRenderMode(), 1, 1, nullptr);
}

// A free name for a view made from one called `from`: a trailing "-<number>"
// is replaced by the lowest number that no view of the document has. The
// stem is shortened when needed so that the number always fits the 255
// characters of a name (a cut number would repeat and never be free).
std::string freeViewName(const char* from)
{
    std::string stem = from != nullptr ? from : "";
    const size_t dash = stem.rfind('-');
    if (dash != std::string::npos && dash + 1 < stem.size() && std::isdigit(static_cast<unsigned char>(stem[dash + 1])))
        stem.resize(dash);
    // Each number gives another name, so a free one comes within the number
    // of views plus one.
    for (long n = 1;; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        std::string name = stem.substr(0, size_t(kNameMax) - suffix.size()) + suffix;
        if (VIEW_FindViewName(name.c_str()) == nullptr) return name;
    }
}

// Applies a rotation through a point to a point and, by its turn alone, to a
// direction.
void rotate(Pt3D& point, Pt3D& direction, const Pt3D& through, const Pt3D& axis, double degrees)
{
    if (degrees == 0) return;
    Matrix4 turn;
    if (!MAT_RotateArbAxis(through, axis, degrees, &turn)) return;
    MAT_MultPts(1, &point, turn);
    MAT_MultNormals(1, &direction, turn);
}

} // namespace

qozViewPropsDlgC::qozViewPropsDlgC(ViewClass* view, unsigned newView, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(view != nullptr ? kTitleView : kTitleNewView).c_str(), {50, 50, 476, 250},
                dialogFlags, newView, kSection),
      _view(view)
{
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    ViewClass* from = EditedView();
    // Without any view the dialog has nothing to show; its start ends it.
    if (from == nullptr) return;
    _perspective = from->Perspective() ? 1 : 0;
    _focalLength = from->FocalLength();
    _ReadDirection(*from);
    _mode = kModeUnread;
    const std::string name = _CreateNewView() ? freeViewName(from->data.name) : std::string(from->data.name);
    STR_NZCopy(_name, name.c_str(), sizeof _name);
    _BuildControls(_DirectionEditable());
}

qozViewPropsDlgC::~qozViewPropsDlgC() { SavePosition(); }

ViewClass* qozViewPropsDlgC::EditedView() const { return _view != nullptr ? _view : curDrawView; }

bool qozViewPropsDlgC::_CreateNewView() const { return GetUserData() != 0 || _view == nullptr; }

bool qozViewPropsDlgC::_DirectionEditable() const
{
    // The standard views keep their names and directions.
    return _CreateNewView() || _view->m_flags.subType == VIEW_KindUser;
}

void qozViewPropsDlgC::_ReadDirection(const ViewClass& view)
{
    _eye = view.data.eyePt;
    _ref = view.data.refPt;
    _up = view.data.upPt;
    // The direction is the eye seen from the reference point, which need not
    // be the model origin.
    V3VecToAZEL(_eye - _ref, &_azimuth, &_elevation);
}

void qozViewPropsDlgC::_BuildControls(bool directionEditable)
{
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kNameGroup).c_str(), {4, 4, 214, 50}));
    AddControl(new qozEditControl(this, kNameId, 0, "", {12, 20, 206, 42}));
    AddControl(
        new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kDirectionGroup).c_str(), {4, 56, 421, 168}));
    _createBy = new qozDropDownControl(this, kCreateById, 0, {12, 72, 210, 90});
    AddControl(_createBy);
    for (int row = 0; row < kRows; ++row) {
        AddControl(new qozTextControl(this, labelId(row), 0, ISTR_Text(kRowLabels[0][row]).c_str(), labelRect(row)));
        AddControl(new qozFloatControl(this, fieldId(row), 0, 0.0, fieldRect(row)));
    }
    _perspBox = new qozCheckBtnControl(this, kPerspectiveId, 0, ISTR_Text(kPerspectiveText).c_str(),
                                       {226, 12, 420, 28});
    AddControl(_perspBox);
    _perspBox->SetChecked(_perspective);
    AddControl(new qozTextControl(this, kFocalLabelId, 0, ISTR_Text(kFocalLengthText).c_str(), {226, 33, 310, 46}));
    _focalField = new qozFloatControl(this, kFocalLengthId, 0, _focalLength, {314, 28, 414, 50});
    AddControl(_focalField);
    AddControl(new qozPushBtnControl(this, kApplyId, 0, ISTR_Text(kApplyText).c_str(), {203, 174, 273, 195}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {277, 174, 347, 195}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {351, 174, 421, 195}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    for (unsigned item : kCreateByItems)
        _createBy->AddItem(ISTR_Text(item).c_str());

    // Each set takes three rows of labels and fields.
    auto xyz = [this](int row) {
        return std::make_unique<qozInputSetXYZ>(this, 1, 0, labelId(row), fieldId(row), labelId(row + 1),
                                                fieldId(row + 1), labelId(row + 2), fieldId(row + 2));
    };
    _eyeSet = xyz(0);
    _refSet = xyz(3);
    _upSet = std::make_unique<qozInputSetVector>(this, 1, 0, labelId(6), fieldId(6), labelId(7), fieldId(7),
                                                 labelId(8), fieldId(8));
    _pickSet = std::make_unique<qozInputSet>();
    AddInputSet(_eyeSet.get(), 0);
    AddInputSet(_refSet.get(), 0);
    AddInputSet(_upSet.get(), 0);
    AddInputSet(_pickSet.get(), 0);
    if (directionEditable) return;
    DisableControl(kNameId);
    DisableControl(kCreateById);
    for (unsigned id = kFirstDirectionId; id <= kLastDirectionId; ++id)
        DisableControl(id);
    for (qozInputSet* set : {static_cast<qozInputSet*>(_eyeSet.get()), static_cast<qozInputSet*>(_refSet.get()),
                             static_cast<qozInputSet*>(_upSet.get()), _pickSet.get()})
        set->enabled = 0;
}

void qozViewPropsDlgC::DispatchEvent(unsigned eventId, qozEvent& event)
{
    switch (eventId) {
    case kApplyId: evtBTN_Apply(eventId, event); return;
    case SYS_OID_OK: evtSYS_OID_OK(eventId, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(eventId, event); return;
    case SYS_OID_DIALOG: evtDLG_ViewProps(eventId, event); return;
    case kCreateById: evtDD_CreateBy(eventId, event); return;
    // Typing in the focal length is taken at the next apply.
    case kFocalLengthId: return;
    default: return;
    }
}

void qozViewPropsDlgC::evtDLG_ViewProps(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    if (_createBy == nullptr || _perspBox == nullptr || _focalField == nullptr) {
        Terminate(0);
        return;
    }
    SetControlText(kNameId, _name);
    _RestoreSettings();
}

void qozViewPropsDlgC::evtBTN_Apply(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    _DoApply();
    event.handled = 1;
}

void qozViewPropsDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    if (_DoApply()) Terminate(1);
    event.handled = 1;
}

void qozViewPropsDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event) { DLG_EndOnPush(*this, event, 0); }

void qozViewPropsDlgC::evtDD_CreateBy(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    _CreateBySelectChange();
}

void qozViewPropsDlgC::_RestoreSettings()
{
    char text[kCreateByMax + 1] = "";
    {
        const IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr(QueryIniSection(), kCreateByKey, "", text, int(sizeof text));
    }
    if (text[0] == 0 || !_createBy->SetCurItem(text)) _createBy->SetCurItem(0u);
    _CreateBySelectChange();
}

void qozViewPropsDlgC::_SaveSettings()
{
    char text[kCreateByMax + 1] = "";
    if (_createBy == nullptr || !_createBy->GetCurItem(text, short(sizeof text))) return;
    IniFile ini(QueryIniFolderFile(nullptr, 0), true);
    ini.PutStr(QueryIniSection(), kCreateByKey, text);
}

void qozViewPropsDlgC::_ModeValues(short mode, double* values[kRows])
{
    for (int row = 0; row < kRows; ++row)
        values[row] = nullptr;
    switch (mode) {
    case kModePoints: {
        Pt3D* points[3] = {&_eye, &_ref, &_up};
        for (int row = 0; row < kRows; ++row) {
            Pt3D& p = *points[row / 3];
            values[row] = row % 3 == 0 ? &p.x : row % 3 == 1 ? &p.y : &p.z;
        }
        break;
    }
    case kModeAzimuth:
        values[0] = &_azimuth;
        values[3] = &_elevation;
        break;
    case kModeRotation:
        values[0] = &_rotation.x;
        values[1] = &_rotation.y;
        values[2] = &_rotation.z;
        break;
    default:
        break;
    }
}

void qozViewPropsDlgC::_ReadXYZControls()
{
    double* values[kRows];
    _ModeValues(_mode, values);
    for (int row = 0; row < kRows; ++row) {
        double typed = 0;
        // Text that is no number, or no finite one, keeps what was there.
        if (values[row] != nullptr && GetControlText(fieldId(row), &typed) && std::isfinite(typed))
            *values[row] = typed;
    }
    // A rotation is applied once, relative to the direction it finds.
    if (_mode == kModeRotation)
        for (int row = 0; row < 3; ++row)
            SetControlText(fieldId(row), 0.0, kUnitPlaces, kSecondSetting);
}

void qozViewPropsDlgC::_CreateBySelectChange()
{
    _ReadXYZControls();
    unsigned item = 0;
    if (!_createBy->GetCurItem(&item) || item > 2) item = 0;
    _mode = short(kModePoints + item);
    const short editable = _DirectionEditable() ? 1 : 0;
    _eyeSet->enabled = short(editable && item == 0);
    _refSet->enabled = _upSet->enabled = short(editable && _mode == kModePoints);
    _pickSet->enabled = short(editable && _mode != kModePoints);
    ActivateInputSet(_mode == kModePoints ? static_cast<qozInputSet*>(_eyeSet.get()) : _pickSet.get());

    double* values[kRows];
    _ModeValues(_mode, values);
    for (int row = 0; row < kRows; ++row) {
        const unsigned text = kRowLabels[_mode - kModePoints][row];
        ShowControl(labelId(row), text != 0);
        ShowControl(fieldId(row), text != 0);
        if (text == 0) continue;
        SetControlText(labelId(row), ISTR_Text(text).c_str());
        SetControlText(fieldId(row), *values[row], kUnitPlaces, kSecondSetting);
    }
}

short qozViewPropsDlgC::_DoApply()
{
    if (_applying) return 0;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(_applying);

    char name[256] = "";
    const short length = GetControlText(kNameId, name, short(sizeof name));
    // Checked as the view will keep it, so that no cut name repeats another.
    name[kNameMax] = 0;
    if (length <= 0) {
        ShowMsgBox(MSGBOX_OK, ISTR_Text(kNoNameText).c_str(), ISTR_Text(kNoteTitle).c_str());
        return 0;
    }
    ViewClass* edited = _CreateNewView() ? nullptr : _view;
    const bool ownName = edited != nullptr && STR_ICompare(name, edited->data.name, -1) == 1;
    if (!ownName && VIEW_FindViewName(name) != nullptr) {
        ShowMsgBox(MSGBOX_OK, ISTR_Text(kNameTakenText).c_str(), ISTR_Text(kNoteTitle).c_str());
        return 0;
    }
    STR_NZCopy(_name, name, sizeof _name);
    _perspective = _perspBox->IsChecked() ? 1 : 0;
    double focal = 0;
    // A distance of zero, or none at all, gives no projection: kept as it was.
    if (_focalField->ValChanged(focal) && std::isfinite(focal) && focal != 0) _focalLength = std::fabs(focal);
    _ReadXYZControls();
    _Commit();
    _SaveSettings();
    if (VIEW_Upcalls().activeDrawingView != nullptr && VIEW_Upcalls().activeDrawingView() != nullptr &&
        VIEW_Upcalls().regenActiveDrawingView != nullptr)
        VIEW_Upcalls().regenActiveDrawingView();
    return 1;
}

short qozViewPropsDlgC::_Commit()
{
    ViewClass* view = EditedView();
    if (view == nullptr || _mode == kModeUnread) return 0;
    switch (_mode) {
    case kModeAzimuth: {
        // The eye moves round the reference point at its distance; the
        // reference point stays where the view was aimed.
        const double distance = (view->data.eyePt - view->data.refPt).length();
        const Pt3D direction = V3AzElToVec(_azimuth, _elevation);
        _ref = view->data.refPt;
        _eye = _ref + direction * distance;
        GEOMU_AxisFromNormal(direction, nullptr, &_up);
        break;
    }
    case kModeRotation:
        _eye = view->data.eyePt;
        _ref = view->data.refPt;
        _up = view->data.upPt;
        rotate(_eye, _up, _ref, Pt3D(1, 0, 0), -_rotation.x);
        rotate(_eye, _up, _ref, Pt3D(0, 1, 0), _rotation.y);
        rotate(_eye, _up, _ref, Pt3D(0, 0, 1), _rotation.z);
        break;
    default: // the points as entered
        break;
    }

    const ViewClass* boxOf = curDrawView != nullptr ? curDrawView : view;
    const Pt3D boxMin = boxOf->data.viewMin, boxMax = boxOf->data.viewMax;
    bool currentChanged = false;
    if (!_CreateNewView()) {
        view->data.SetName(_name);
        view->MakeView(_eye, _ref, _up);
        VIEW_UpdateUserMenu();
        view->FocalLength(_focalLength);
        view->Perspective(_perspective);
        if (view == curDrawView) {
            VIEW_SetCurview(2, 0, _name);
            repaint(curDrawView);
            currentChanged = true;
        }
    } else {
        ViewClass* made = VIEW_AddNewView(_eye, _ref, _up, VIEW_KindUser, _name);
        if (made == nullptr) return 0;
        made->SetViewLimits(boxMin.x, boxMin.y, 0, boxMax.x, boxMax.y, 0, 0);
        made->FocalLength(_focalLength);
        made->Perspective(_perspective);
        repaint(made);
        if (VIEW_Upcalls().updatePerspectiveTool != nullptr) VIEW_Upcalls().updatePerspectiveTool();
        // From now on the dialog edits the view it made.
        _view = made;
        userData = 0;
        SetTitle(ISTR_Text(kTitleView).c_str());
        currentChanged = true;
    }
    _ReadDirection(*EditedView());
    if (currentChanged) {
        if (VIEW_Upcalls().updateWindowPtrs != nullptr) VIEW_Upcalls().updateWindowPtrs();
        ENTLIST_UpdateWindowExtents(1);
    }
    return 1;
}

short DLG_ViewDefinition(short newView, ViewClass* view)
{
    qozViewPropsDlgC dialog(view, unsigned(newView != 0), QOZ_DLG_MODAL);
    return dialog.Manage() == 1 ? 1 : 0;
}

qozViewPropsDlgC* DLG_ViewDefinitionDialog()
{
    qozList& live = DLGC_ActiveDialogList();
    for (long i = 0; i < live.Count(); ++i)
        if (auto* d = dynamic_cast<qozViewPropsDlgC*>(static_cast<qozDialog*>(live.Data(i)))) return d;
    return nullptr;
}
