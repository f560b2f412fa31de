// The spline pages of the object editing dialog.
#include "dialogs/edit_object/spline_pages.h"

#include <cstring>

#include "base/international_strings.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/kernel_curve.h"
#include "platform/control_utilities.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Builds the three spline property pages and writes their edits back to the selected entities.
// AddEntity takes or refuses each entity, Manage fills the controls from what was taken,
// DispatchEvent answers clicks, and ApplyChanges reads the controls and writes the differences.
// The shared base class owns the coordinate fields, the list and the `points` object, so each page
// only decides which entities fit and how many of their points are listed. Each ApplyChanges calls
// takePoints before it asks whether points changed. EDITDLG_MakeSplinePage creates a page from its
// class name.
constexpr unsigned kXLabel = 134;
constexpr unsigned kYLabel = 135;
constexpr unsigned kZLabel = 136;
constexpr unsigned kTangentsTitle = 2371;
constexpr unsigned kFreezeStartText = 2372;
constexpr unsigned kFreezeEndText = 2373;
constexpr unsigned kPointsTitle = 2374;
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kListStyle = 0x10000000;
constexpr unsigned kAngleFormat = 6;
// Any other slope status shows as an unchecked box.
constexpr unsigned char kFrozen = 1;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

} // namespace

// ---------------------------------------------------------------- point list page

qozPointListPage::qozPointListPage(qozEntEditDlgC* d, unsigned id, uintptr_t userData, EntType type,
                                   EditPointGroup groupIds)
    : qozCurveEditPage(d, id, userData, type), ids(groupIds)
{
}

// Only the first field id and the first label id are given: y and z take the next two numbers, so
// these ids must stay consecutive and free in the dialog.
void qozPointListPage::buildGroup(short top, short fieldTop, short labelLeft, short fieldLeft, short listTop,
                                  short bottom)
{
    add(new qozGroupControl(dialog, ids.groupId, 0, text(kPointsTitle).c_str(),
                            dialog->PageRect(0, top, 194, bottom)));
    const unsigned labels[3] = {kXLabel, kYLabel, kZLabel};
    qozEditControl* f[3] = {nullptr, nullptr, nullptr};
    // Rows are 23 apart and 22 high. With fieldTop 88 they start at 88, 111 and 134, and the last
    // ends at 156, just above a list that starts at 157.
    for (unsigned axis = 0; axis < 3; ++axis) {
        const short y = short(fieldTop + 23 * short(axis));
        add(new qozTextControl(
            dialog, ids.labelId + axis, 4, text(labels[axis]).c_str(),
            dialog->PageRect(labelLeft, short(y + 4), short(labelLeft + 12), short(y + 17))));
        f[axis] = add(new qozEditControl(dialog, ids.xId + axis, 0, "",
                                         dialog->PageRect(fieldLeft, y, 190, short(y + 22))));
    }
    auto* list = add(new qozListControl(dialog, ids.listId, kListStyle,
                                        dialog->PageRect(2, listTop, 190, short(bottom - 4))));
    // AddEntity and Manage test points.List() before they work with the page, so the controls have
    // to be handed over while the page is being built.
    points.SetControls(dialog, list, f[0], f[1], f[2], ids.groupId);
}

void qozPointListPage::Reset()
{
    qozCurveEditPage::Reset();
    points.Forget();
}

void qozPointListPage::Activate(short active, short setFocus)
{
    qozCurveEditPage::Activate(active, setFocus);
    points.Activate(active);
}

// Events of other ids are dropped here; a derived page has to catch its own controls before it
// passes an event on.
void qozPointListPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == ids.listId) evtLST_DefPoints(id, event);
}

void qozPointListPage::evtLST_DefPoints(unsigned, qozEvent& event)
{
    // Other list events return without SetHandled, so they stay marked as unhandled.
    if (event.reason != EVT_LIST_SELCHANGE) return;
    points.PointSelChange();
    event.SetHandled();
}

void qozPointListPage::showGroup(bool show)
{
    const short on = show ? 1 : 0;
    dialog->ShowControl(ids.groupId, on);
    dialog->ShowControl(ids.listId, on);
    for (unsigned axis = 0; axis < 3; ++axis) {
        dialog->ShowControl(ids.xId + axis, on);
        dialog->ShowControl(ids.labelId + axis, on);
    }
}

// Has to run before PtsChanged, or a coordinate typed for the chosen point would not yet be in its
// record and the edit would be missed. A negative Chosen() means no row is selected, so the fields
// belong to no point and are not read.
void qozPointListPage::takePoints()
{
    EditPointList& p = points;
    const long chosen = p.Chosen();
    p.HilightPoint(-1);
    if (chosen >= 0) p.ProcessCoords();
    p.Forget();
}

// ---------------------------------------------------------------- spline

qozSplineEditPage::qozSplineEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozPointListPage(d, kPageId, userData, ENT_BSPLINE, {kGroup, kX, 508, kList})
{
    // One row for each end: a field as wide as an angle in degrees,
    // minutes and seconds.
    add(new qozGroupControl(d, unsigned(-1), 0, text(kTangentsTitle).c_str(), d->PageRect(0, 1, 194, 70)));
    // Index 0 is the start and 1 the end, the same numbering that SlopeStatus and SetSlopeStatus
    // are called with.
    ends[0].box = add(new qozCheckBtnControl(d, kFreezeStart, kCheckBox, text(kFreezeStartText).c_str(),
                                             d->PageRect(3, 21, 66, 37)));
    ends[0].field = add(new qozEditControl(d, kStartAngle, 0, "", d->PageRect(68, 17, 190, 40)));
    ends[0].fieldId = kStartAngle;
    ends[1].box = add(new qozCheckBtnControl(d, kFreezeEnd, kCheckBox, text(kFreezeEndText).c_str(),
                                             d->PageRect(3, 46, 66, 62)));
    ends[1].field = add(new qozEditControl(d, kEndAngle, 0, "", d->PageRect(68, 42, 190, 65)));
    ends[1].fieldId = kEndAngle;
    // The ids run without gaps: frame 504, fields 505 to 507, labels 508 to 510, list 511.
    buildGroup(71, 88, 68, 85, 157, 242);
}

// Also used by the Bezier page, which passes its own subtype. Entities that AUXVIEW_IsFeature
// reports are turned down whatever their subtype.
short qozSplineEditPage::_IsSpline(EntData* e, unsigned char subType)
{
    return e != nullptr && e->m_flags.type == ENT_BSPLINE && e->m_flags.subType == subType &&
                   AUXVIEW_IsFeature(e) == 0
               ? 1
               : 0;
}

short qozSplineEditPage::AddEntity(EntData* e)
{
    // A null entity adds nothing and just reports whether the page is still usable.
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, points.List() != nullptr && _IsSpline(e, BSPL_THROUGH))) return 0;
    auto* s = static_cast<BSplClass*>(e);
    const double angles[2] = {s->StartAngle(), s->EndAngle()};
    for (int i = 0; i < 2; ++i) {
        const short frozen = s->SlopeStatus(i) == kFrozen ? 1 : 0;
        End& end = ends[i];
        // `entities` is still empty for the first spline because keep comes after this loop; that
        // spline sets the reference values and later ones are compared with it. Freeze states 1,
        // 1, 0 leave `frozen` at 1 and set frozenDiffers at the third.
        if (entities.empty()) {
            end.angle.first(angles[i]);
            end.frozen = frozen;
            end.frozenDiffers = 0;
        } else {
            end.angle.later(angles[i]);
            if (!end.frozenDiffers && frozen != end.frozen) end.frozenDiffers = 1;
        }
    }
    keep(e);
    return 1;
}

// Clears only the merged values. The box, field and fieldId of each end are set once in the
// constructor and must survive.
void qozSplineEditPage::Reset()
{
    qozPointListPage::Reset();
    for (End& end : ends) {
        end.angle.clear();
        end.frozen = end.frozenDiffers = end.writeFrozen = 0;
    }
}

// Where the angles differ the field is blank and the value becomes 0, which is then no spline's
// angle; `differs` has to be consulted before the value is used.
void qozSplineEditPage::_ManageAngle(End& end, short enable)
{
    if (end.angle.differs) {
        dialog->SetControlText(end.fieldId, "");
        end.angle.value = 0;
    } else {
        dialog->SetControlAngle(end.fieldId, end.angle.value, kAngleFormat);
    }
    // A mixed freeze state disables the field whatever `enable` says. _LockChange clears that flag
    // first, so after a click the field follows the box.
    dialog->EnableControl(end.fieldId, end.frozenDiffers ? 0 : enable);
}

short qozSplineEditPage::Manage()
{
    if (points.List() == nullptr || !qozPointListPage::Manage()) return 0;
    for (End& end : ends) {
        if (end.frozenDiffers) {
            end.box->SetUnknown();
            // -1 equals neither 0 nor 1, so readEnd treats either definite state the user picks as
            // a change and it is written to every spline.
            end.frozen = -1;
        } else {
            end.box->SetChecked(end.frozen);
        }
        _ManageAngle(end, end.frozen == 1 ? 1 : 0);
    }
    if (entities.size() == 1) {
        // With 8 definition points, 6 are listed.
        const long n = entities[0]->GetNumDefPts();
        // The last two points are the tangent handles, edited through the
        // angles: they are not listed.
        points.Show(entities[0], n - 2, n - 2);
    } else {
        points.Show(nullptr, 0, 0);
    }
    return 1;
}

void qozSplineEditPage::Activate(short active, short setFocus)
{
    // Hiding comes after the base call so that it is the last word on the group's visibility;
    // Manage lists no points unless exactly one spline is selected.
    qozPointListPage::Activate(active, setFocus);
    if (active && entities.size() != 1) showGroup(false);
}

// A click on a mixed box settles it as unchecked first. `frozen` is left alone here, because
// readEnd needs the old state to detect the change.
void qozSplineEditPage::_LockChange(End& end)
{
    if (end.box->IsUnknown()) end.box->SetUnchecked();
    end.frozenDiffers = 0;
    const short checked = end.box->IsChecked() ? 1 : 0;
    _ManageAngle(end, checked);
    if (checked) {
        end.field->SetFocus(true);
        end.field->SelectAll();
    }
}

void qozSplineEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kFreezeStart || id == kFreezeEnd) {
        if (event.reason != EVT_CHECKBTN_HIT) return;
        _LockChange(ends[id == kFreezeStart ? 0 : 1]);
        event.SetHandled();
        return;
    }
    qozPointListPage::DispatchEvent(id, event);
}

// An unknown box is skipped, so each spline keeps its own status. Storing the new state in
// `frozen` keeps a second Apply from writing it again: shown 1 and unchecked gives frozen 0 and
// writeFrozen 1, and the next call finds 0 equal to 0.
void qozSplineEditPage::readEnd(End& end)
{
    end.writeFrozen = 0;
    if (!end.box->IsUnknown()) {
        const short checked = end.box->IsChecked() ? 1 : 0;
        if ((checked && end.frozen != 1) || (!checked && end.frozen != 0)) {
            end.frozen = checked;
            end.writeFrozen = 1;
        }
    }
    typedAngle(end.field, end.angle);
}

void qozSplineEditPage::ApplyChanges()
{
    readEnd(ends[0]);
    readEnd(ends[1]);
    takePoints();
    const bool pointsChanged = entities.size() == 1 && points.PtsChanged(entities[0]);
    bool any = pointsChanged;
    for (const End& end : ends)
        any = any || end.writeFrozen || end.angle.write;
    // Leaving here avoids an undo step and a regeneration when nothing was edited.
    if (!any) return;
    for (EntData* e : entities) {
        auto* s = static_cast<BSplClass*>(e);
        s->Undo(UNDO_MISC_DATA, 0);
        // writeFrozen is set only together with a `frozen` of 0 or 1, so the -1 of a mixed state
        // never reaches this cast.
        if (ends[0].writeFrozen) s->SetSlopeStatus(0, static_cast<unsigned char>(ends[0].frozen));
        if (ends[0].angle.write) s->ModifyStartAngle(ends[0].angle.value);
        if (ends[1].writeFrozen) s->SetSlopeStatus(1, static_cast<unsigned char>(ends[1].frozen));
        if (ends[1].angle.write) s->ModifyEndAngle(ends[1].angle.value);
        if (pointsChanged) points.ApplyPts(s);
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- Bezier spline

qozBezSplineEditPage::qozBezSplineEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozPointListPage(d, kPageId, userData, ENT_BSPLINE, {kGroup, kX, 3654, kList})
{
    buildGroup(1, 18, 68, 85, 87);
}

// Requiring an empty `entities` is what refuses a second spline.
short qozBezSplineEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    // One Bezier spline only: its points are all the page shows.
    if (refuse(e,
               points.List() != nullptr && entities.empty() && qozSplineEditPage::_IsSpline(e, BSPL_BEZIER)))
        return 0;
    keep(e);
    return 1;
}

short qozBezSplineEditPage::Manage()
{
    if (points.List() == nullptr || !qozPointListPage::Manage()) return 0;
    if (entities.size() != 1) return 0;
    EntData* e = entities[0];
    const long n = e->GetNumDefPts();
    // The second half holds the slope handles, listed only while the spline
    // shows its points.
    const long count = (e->m_flags.displayFlags & DISPLAY_ShowPoints) != 0 ? n : n / 2;
    // With 8 definition points the list has 8 rows while the points are shown and 4 otherwise.
    points.Show(e, count, count);
    return 1;
}

void qozBezSplineEditPage::ApplyChanges()
{
    takePoints();
    if (entities.size() != 1 || !points.PtsChanged(entities[0])) return;
    EntData* e = entities[0];
    e->Undo(UNDO_MISC_DATA, 0);
    points.ApplyPts(e);
    LINK_SetRegenDue(1, e);
}

// ---------------------------------------------------------------- vector spline

qozVectorSplEditPage::qozVectorSplEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozPointListPage(d, kPageId, userData, ENT_BSPLINE, {kGroup, kX, 2504, kList})
{
    // The base constructor takes a single type, so kernel curves are added to the accepted kinds
    // here.
    kinds.set(size_t(ENT_KERNEL_CURVE));
    buildGroup(1, 18, 68, 85, 87);
}

short qozVectorSplEditPage::_IsVectorSpline(EntData* e)
{
    if (e == nullptr || AUXVIEW_IsFeature(e) != 0) return 0;
    if (e->m_flags.type == ENT_BSPLINE) return e->m_flags.subType == BSPL_VECTOR ? 1 : 0;
    if (e->m_flags.type != ENT_KERNEL_CURVE) return 0;
    const unsigned char sub = e->m_flags.subType;
    // Subtypes 2 and 20 qualify outright, subtype 0 only when AllocatedPts is nonzero.
    return sub == 2 || sub == 20 || (sub == 0 && e->AllocatedPts()) ? 1 : 0;
}

short qozVectorSplEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, points.List() != nullptr && entities.empty() && _IsVectorSpline(e))) return 0;
    keep(e);
    return 1;
}

short qozVectorSplEditPage::Manage()
{
    if (points.List() == nullptr || !qozPointListPage::Manage()) return 0;
    if (entities.size() != 1) return 0;
    const long n = entities[0]->GetNumDefPts();
    points.Show(entities[0], n, n);
    return 1;
}

void qozVectorSplEditPage::ApplyChanges()
{
    takePoints();
    if (entities.size() != 1 || !points.PtsChanged(entities[0])) return;
    EntData* e = entities[0];
    e->Undo(UNDO_PTS, 0);
    // Stays null for a B-spline, which makes the callback below do nothing. Regeneration here
    // depends on what ApplyPts returns.
    auto* curve = e->m_flags.type == ENT_KERNEL_CURVE ? static_cast<ACurveClass*>(e) : nullptr;
    // A control-point curve takes each written point into its control points.
    if (points.ApplyPts(e, [&](long) {
            if (curve != nullptr) curve->MoveControlPoint();
        }))
        LINK_SetRegenDue(1, e);
}

// ---------------------------------------------------------------- maker

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeSplinePage(const char* name, qozEntEditDlgC* d, uintptr_t data)
{
    // A null or unknown name yields an empty pointer, which the caller has to check. Names must
    // match exactly, case included.
    if (name == nullptr) return nullptr;
    if (std::strcmp(name, "qozSplineEditPage") == 0) return std::make_unique<qozSplineEditPage>(d, data);
    if (std::strcmp(name, "qozBezSplineEditPage") == 0)
        return std::make_unique<qozBezSplineEditPage>(d, data);
    if (std::strcmp(name, "qozVectorSplEditPage") == 0)
        return std::make_unique<qozVectorSplEditPage>(d, data);
    return nullptr;
}
