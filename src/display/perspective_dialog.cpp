/*
 * Lets the user set the perspective distance and the options of view rotation through two dialogs,
 * and keeps the distance between sessions in the dialogs' ini file. The distance is a factor
 * shared through globals; applyDistance turns it into an eye distance for the current view when
 * that view is in perspective. The distance dialog changes the factor and the view while it is
 * still open, so it takes a snapshot when constructed and Cancel puts that back.
 * VIEW_PerspectiveDistanceDialog runs it, then saves and repaints after OK. The rotation dialog
 * alters no view: it leaves its choices in its own members for the caller to read.
 */
#include "display/perspective_dialog.h"

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "platform/windows.h"
#include "entities/core/entity_list_ops.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kApplyText = 2159;
constexpr unsigned kTitleText = 2526;
constexpr unsigned kFieldOfViewText = 2527;
constexpr unsigned kDistanceGroupText = 2678;
constexpr const char* kSection = "Perspective Distance";
constexpr const char* kDistanceKey = "Distance";

// The perspective factor lives in globals; before they exist it is the
// factor they start with.
double perspectiveRatio()
{
    // This factor does not depend on the view. globals->perspectiveDistance is another quantity,
    // the eye distance that applyDistance derives from it.
    return globals != nullptr ? globals->perspectiveRatio : GlobalClass::kStartPerspectiveRatio;
}
void setRatio(double value)
{
    // Before globals exist the value is dropped, and perspectiveRatio goes on answering the
    // starting factor.
    if (globals != nullptr) globals->perspectiveRatio = value;
}

// The view's eye distance for a perspective distance: the distance in
// units of the view box's larger side, ten of them at distance 1.
double eyeDistance(const ViewClass& view, double distance)
{
    const double w = view.data.viewMax.x - view.data.viewMin.x, h = view.data.viewMax.y - view.data.viewMin.y;
    // The absolute values allow for a box whose limits are reversed, and the small floor keeps the
    // eye distance above zero for an empty box.
    const double size = std::max({std::fabs(w), std::fabs(h), 1e-6});
    // A view box of 40 by 30 at distance 0.5 gives 10 * 40 * 0.5 = 200.
    return 10.0 * size * distance;
}

// The current view, in perspective, takes the distance.
void applyDistance(double distance)
{
    // A parallel view is left alone. Callers store the factor separately, so it is not lost.
    if (curview == nullptr || !curview->Perspective()) return;
    const double eye = eyeDistance(*curview, distance);
    if (globals != nullptr) globals->perspectiveDistance = eye;
    curview->FocalLength(eye);
    VIEW_SetPerspective(1);
}

void repaintCurrent(short mode)
{
    if (curview == nullptr) return;
    if (globals != nullptr) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    curview->Repaint(mode, 1, 1, nullptr);
}

short drawMode() { return RenderOptions != nullptr ? RenderOptions->drawMode : 1; }
short staticMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 1; }

} // namespace

double VIEW_PerspectiveDistance() { return perspectiveRatio(); }
void VIEW_SetPerspectiveDistance(double distance)
{
    // Zero, negative, infinite and NaN values are ignored and the factor in force stays, which
    // also covers a bad entry read from the ini file.
    if (distance > 0 && std::isfinite(distance)) setRatio(distance);
}

void VIEW_RestorePerspectiveDistance()
{
    const IniFile ini(DLGC_DialogsIniPath(), false);
    // 1.0 is the default handed over for an absent entry. Section and key must match those in
    // VIEW_SavePerspectiveDistance, or the saved distance is not found again.
    VIEW_SetPerspectiveDistance(ini.GetDFLOAT(kSection, kDistanceKey, 1.0));
}

void VIEW_SavePerspectiveDistance()
{
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutDFLOAT(kSection, kDistanceKey, perspectiveRatio());
}

qozPerspectiveDistDlgC::qozPerspectiveDistDlgC(unsigned a, unsigned b)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleText).c_str(), {0, 0, 369, 79}, b, a, kSection),
      _distance(perspectiveRatio())
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozFloatControl(this, kDistanceId, 0, 0.0, {8, 20, 88, 39}));
    // The pointer is kept because the slider and the text field update each other while the dialog
    // is open.
    _slider = new qozSliderControl(this, kSliderId, 0x10000000, {92, 20, 282, 39});
    AddControl(_slider);
    AddControl(new qozCheckBtnControl(this, kFieldOfViewId, 0x10000000, ISTR_Text(kFieldOfViewText).c_str(),
                                      {8, 47, 168, 69}));
    // The caption here is only a filler; _Open replaces it with the real text.
    AddControl(new qozGroupControl(this, kGroupId, 0, "xxx", {4, 4, 286, 43}));
    // The field of view is set elsewhere: the dialog edits only the distance.
    HideControl(kFieldOfViewId);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {290, 4, 365, 25}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {290, 29, 365, 50}));
    AddControl(new qozPushBtnControl(this, kApplyId, 1, ISTR_Text(kApplyText).c_str(), {290, 54, 365, 75}));
    // The snapshot for Cancel: the factor, which view was current, and a full copy of its data. It
    // has to be taken here, before an event can change the view. The copy belongs to the dialog
    // and is freed in the destructor.
    _openDistance = perspectiveRatio();
    _openView = curview;
    if (_openView != nullptr) _openData = new ViewData(_openView->data);
}

qozPerspectiveDistDlgC::~qozPerspectiveDistDlgC()
{
    SavePosition();
    delete _openData;
}

// Cases that break go on to refresh the buttons at the end; cases that return skip that, either
// because the dialog is closing or because nothing changed.
void qozPerspectiveDistDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG:
        if (event.reason == EVT_DLG_INIT) _Open();
        return;
    case kSliderId:
        // Accepts the whole run of slider reasons between these two, so it depends on their being
        // consecutive in the enumeration.
        if (event.reason >= EVT_SLIDER_VALCHANGE && event.reason <= EVT_SLIDER_PAGE_RIGHTDN) _SliderMoved();
        break;
    case kDistanceId:
        if (event.reason == EVT_EDIT_TEXTCHANGE) _TextChanged();
        break;
    case kApplyId:
        // _invalid is tested here as well as through the disabled button, so a hit that still
        // arrives with bad text in the field does nothing.
        if (event.reason != EVT_PUSHBTN_HIT || _invalid) return;
        if (_Store(_distance)) repaintCurrent(drawMode());
        event.handled = 1;
        break;
    case SYS_OID_OK:
        if (event.reason != EVT_PUSHBTN_HIT || _invalid) return;
        // The result is not needed: the dialog closes with 1 either way, and
        // VIEW_PerspectiveDistanceDialog applies the distance and repaints.
        _Store(_distance);
        event.handled = 1;
        Terminate(1);
        return;
    case SYS_OID_CANCEL:
        if (event.reason != EVT_PUSHBTN_HIT) return;
        _Restore();
        event.handled = 1;
        Terminate(0);
        return;
    default:
        return;
    }
    _UpdateButtons();
}

void qozPerspectiveDistDlgC::_Open()
{
    if (auto* group = FindControl(kGroupId)) group->SetText(ISTR_Text(kDistanceGroupText).c_str());
    if (_slider != nullptr) {
        // The slider ends at 1.0, but the text field has a lower limit only, so a larger distance
        // can be typed.
        _slider->SetMinMax(kMinDistance, 1.0, 180);
        _slider->SetStepIncr(0.001);
        _slider->SetPageIncr(0.1);
        _slider->SetValue(_distance);
    }
    SetControlText(kDistanceId, _distance, 3);
    _UpdateButtons();
}

void qozPerspectiveDistDlgC::_SliderMoved()
{
    double value = _distance;
    if (_slider == nullptr || _slider->GetValue(value) == 0) return;
    // Writing the text raises a change event that _TextChanged would take for typing, and it would
    // feed the text's version of the value back into the slider. The flag makes it skip one such
    // event, and is set first in case the event arrives during the call.
    _sliderEcho = true;
    SetControlText(kDistanceId, value, 3);
    // A slider position replaces whatever was in the text field, so an earlier bad entry no longer
    // counts.
    _invalid = false;
    _distance = value;
    setRatio(value);
    // In a parallel view the move changes the stored factor alone; there is nothing to repaint.
    if (curview != nullptr && curview->Perspective()) {
        applyDistance(value);
        repaintCurrent(drawMode());
    }
}

void qozPerspectiveDistDlgC::_TextChanged()
{
    if (_sliderEcho) {
        _sliderEcho = false;
        return;
    }
    double value = 0;
    // Every edit decides validity afresh: a text that is no number, or a
    // distance below the least one, disables OK and Apply until corrected.
    if (GetControlText(kDistanceId, &value) == 0 || !std::isfinite(value) || value < kMinDistance) {
        _invalid = true;
        // A number below the minimum pulls the slider to its lower end, while the factor and the
        // view keep the last accepted distance.
        if (std::isfinite(value) && _slider != nullptr) _slider->SetValue(std::max(value, kMinDistance));
        return;
    }
    _invalid = false;
    if (_slider != nullptr) _slider->SetValue(value);
    if (value > kMinDistance) {
        // Typing updates the factor and the view's data but does not call repaintCurrent as the
        // slider does; Apply and OK do the repainting.
        _distance = value;
        setRatio(value);
        applyDistance(value);
    }
}

bool qozPerspectiveDistDlgC::_Store(double value)
{
    // The negated comparison also turns NaN away. False means that nothing was stored, and Apply
    // then skips its repaint.
    if (!(value > kMinDistance)) return false;
    setRatio(value);
    applyDistance(value);
    return true;
}

void qozPerspectiveDistDlgC::_Restore()
{
    setRatio(_openDistance);
    // The factor goes back in any case, but the view data only when the view from the opening is
    // still the current one. _openView is compared before it is used, so a view that has since
    // been replaced is not touched through the old pointer.
    if (_openView == nullptr || _openData == nullptr || curview != _openView) return;
    // The whole ViewData returns, so other changes made to this view's data since the dialog
    // opened are undone with the distance.
    _openView->data = *_openData;
    repaintCurrent(drawMode());
}

void qozPerspectiveDistDlgC::_UpdateButtons()
{
    EnableControl(SYS_OID_OK, _invalid ? 0 : 1);
    // Apply needs a view to act on; OK does not, since the factor can be stored without one.
    EnableControl(kApplyId, _invalid || curview == nullptr ? 0 : 1);
}

qozPerspectiveDistDlgC* DLG_PerspectiveDialog()
{
    qozList& live = DLGC_ActiveDialogList();
    // The list holds untyped pointers, so each is first cast back to qozDialog, and the
    // dynamic_cast then picks out the perspective dialog; other dialogs give null and are passed
    // over.
    for (long i = 0; i < live.Count(); ++i)
        if (auto* d = dynamic_cast<qozPerspectiveDistDlgC*>(static_cast<qozDialog*>(live.Data(i)))) return d;
    return nullptr;
}

bool VIEW_PerspectiveDistanceDialog()
{
    qozPerspectiveDistDlgC dialog(0, 1);
    dialog.Distance(perspectiveRatio());
    // Any result but 1 leaves the ini file alone; on Cancel the dialog has already put the opening
    // state back.
    if (dialog.Manage() != 1) return false;
    if (dialog.Distance() > 0) setRatio(dialog.Distance());
    // Saved before the view is looked at, so the distance is kept even when no view is current.
    VIEW_SavePerspectiveDistance();
    if (curview != nullptr) {
        // Does nothing for a parallel view, and the next call then passes 0, so that setting a
        // distance does not switch the view into perspective.
        applyDistance(perspectiveRatio());
        VIEW_SetPerspective(curview->Perspective() ? 1 : 0);
        repaintCurrent(staticMode());
    }
    return true;
}

// --- The view rotation options ------------------------------------------------

namespace {

constexpr unsigned kRotationTypeGroup = 2417;
constexpr unsigned kModelAxesText = 2540, kScreenAxesText = 2541, kStepGroupText = 2542;
constexpr unsigned kOriginGroupText = 2543, kOriginPointText = 2544, kOriginCentreText = 2545;
constexpr unsigned kPointLabels[3] = {2546, 2163, 2547};
constexpr unsigned kCentreLabels[3] = {134, 135, 136};
constexpr unsigned kSphereTitle = 2548, kStepTitle = 2549;

} // namespace

// type is 1 for the model axes and otherwise the screen axes; kind is 1 for a typed origin and
// otherwise the centre. mode 1 is the variant without a step angle. The public members start from
// these arguments and carry the answers back.
qozViewRotationDlgC::qozViewRotationDlgC(short type, short kind, const Pt3D& from, double step, unsigned mode,
                                         unsigned flags)
    : qozDialog(SYS_OID_DIALOG, "", {212, 116, 465, 270}, flags, 0, "View Rotation Options"), rotType(type),
      originKind(kind), origin(from), angle(step), _mode(mode)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozGroupControl(this, 101, 0, ISTR_Text(kRotationTypeGroup).c_str(), {4, 4, 163, 45}));
    _radios[0] = new qozRadioBtnControl(this, kModelAxesId, 0, ISTR_Text(kModelAxesText).c_str(), {19, 22, 71, 38});
    _radios[1] = new qozRadioBtnControl(this, kScreenAxesId, 0, ISTR_Text(kScreenAxesText).c_str(), {94, 22, 149, 38});
    AddControl(_radios[0]);
    AddControl(_radios[1]);
    AddControl(new qozGroupControl(this, kStepGroupId, 0, ISTR_Text(kStepGroupText).c_str(), {170, 4, 248, 45}));
    AddControl(new qozFloatControl(this, kStepId, 0, step, {175, 21, 243, 40}));
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kOriginGroupText).c_str(), {4, 46, 248, 119}));
    _radios[2] = new qozRadioBtnControl(this, kOriginPointId, 0, ISTR_Text(kOriginPointText).c_str(), {23, 64, 103, 81});
    _radios[3] = new qozRadioBtnControl(this, kOriginCentreId, 0, ISTR_Text(kOriginCentreText).c_str(),
                                        {137, 64, 225, 81});
    AddControl(_radios[2]);
    AddControl(_radios[3]);
    const unsigned labels[3] = {kXLabelId, kYLabelId, kZLabelId}, fields[3] = {kXId, kYId, kZId};
    const short lx[3] = {10, 89, 169}, fx[3] = {23, 103, 182};
    for (int i = 0; i < 3; ++i) {
        AddControl(new qozTextControl(this, labels[i], 0, ISTR_Text(kPointLabels[i]).c_str(),
                                      {lx[i], 92, short(lx[i] + 12), 105}));
        AddControl(new qozFloatControl(this, fields[i], 0, 0.0, {fx[i], 87, short(fx[i] + 60), 110}));
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {25, 126, 113, 149}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {137, 126, 225, 149}));
    _typeSet = std::make_unique<qozRadioBtnSet>(_radios[0], _radios[1]);
    _originSet = std::make_unique<qozRadioBtnSet>(_radios[2], _radios[3]);
    _pointSet = std::make_unique<qozInputSetXYZ>(this, 0, 0, kXLabelId, kXId, kYLabelId, kYId, kZLabelId, kZId);
    _plainSet = std::make_unique<qozInputSet>();
    // Two input sets for one dialog: the first holds the three coordinate fields, the second is
    // empty and takes over while the origin is the computed centre. _OriginChanged switches
    // between them.
    AddInputSet(_pointSet.get(), 0);
    AddInputSet(_plainSet.get(), 0);
}

qozViewRotationDlgC::~qozViewRotationDlgC() { SavePosition(); }

void qozViewRotationDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: {
        if (event.reason != EVT_DLG_INIT) return;
        for (qozRadioBtnControl* r : _radios)
            if (r == nullptr) {
                Terminate(0);
                return;
            }
        // Here the axes choice is fixed to the model axes and the step is hidden. rotType and
        // angle are not altered, and OK skips them as well.
        if (_mode == 1) {
            SetTitle(ISTR_Text(kSphereTitle).c_str());
            _radios[0]->SetChecked(1);
            _radios[1]->SetChecked(0);
            DisableControl(kScreenAxesId);
            HideControl(kStepGroupId);
            HideControl(kStepId);
        } else {
            SetTitle(ISTR_Text(kStepTitle).c_str());
            _radios[0]->SetChecked(rotType == 1 ? 1 : 0);
            _radios[1]->SetChecked(rotType == 1 ? 0 : 1);
            SetControlAngle(kStepId, angle, 6);
        }
        _radios[2]->SetChecked(originKind == 1 ? 1 : 0);
        _radios[3]->SetChecked(originKind == 1 ? 0 : 1);
        // Must follow the radio settings above, because it reads originKind back from them before
        // it fills the labels and coordinates.
        _OriginChanged();
        return;
    }
    case kOriginPointId:
    case kOriginCentreId:
        if (event.reason == EVT_RADIOBTN_HIT) _OriginChanged();
        return;
    case SYS_OID_OK: {
        if (event.reason != EVT_PUSHBTN_HIT) return;
        if (_mode != 1) {
            rotType = _radios[0]->IsChecked() != 0 ? 1 : 2;
            double step = angle;
            // A step that cannot be read or is not finite leaves the previous angle, and the
            // dialog still closes with 1.
            if (GetControlAngle(kStepId, &step) != 0 && std::isfinite(step)) angle = step;
        }
        originKind = _radios[3]->IsChecked() != 0 ? 2 : 1;
        // Seeded with the present origin because the results of the reads below are not tested; a
        // field that yields no value then keeps its old coordinate.
        double v[3] = {origin.x, origin.y, origin.z};
        const unsigned fields[3] = {kXId, kYId, kZId};
        for (int i = 0; i < 3; ++i) GetControlText(fields[i], &v[i]);
        origin = Pt3D(v[0], v[1], v[2]);
        event.handled = 1;
        Terminate(1);
        return;
    }
    // rotType and angle are unchanged on this path, but _OriginChanged may already have rewritten
    // origin and originKind, so the members count as an answer only after a result of 1.
    case SYS_OID_CANCEL:
        if (event.reason != EVT_PUSHBTN_HIT) return;
        event.handled = 1;
        Terminate(0);
        return;
    default:
        return;
    }
}

void qozViewRotationDlgC::_OriginChanged()
{
    originKind = _radios[3]->IsChecked() != 0 ? 2 : 1;
    const unsigned labels[3] = {kXLabelId, kYLabelId, kZLabelId};
    for (int i = 0; i < 3; ++i)
        SetControlText(labels[i], ISTR_Text(originKind == 1 ? kPointLabels[i] : kCentreLabels[i]).c_str());
    // The centre overwrites origin, and the extents are fetched only because the call returns them
    // too. Going back to the typed point therefore starts from the centre's coordinates, not from
    // those typed before.
    if (originKind == 2) {
        Pt3D lo, hi;
        ENTLIST_GetCenterExtents(2, &origin, &lo, &hi);
    }
    // Both flags are set before the switch, so that the set being activated is the enabled one.
    _pointSet->enabled = originKind == 1 ? 1 : 0;
    _plainSet->enabled = originKind == 1 ? 0 : 1;
    ActivateInputSet(originKind == 1 ? static_cast<qozInputSet*>(_pointSet.get()) : _plainSet.get());
    // Written for both kinds, so the fields show the origin in force even while it cannot be
    // edited.
    SetControlText(kXId, origin.x, 0, 16);
    SetControlText(kYId, origin.y, 0, 16);
    SetControlText(kZId, origin.z, 0, 16);
}
