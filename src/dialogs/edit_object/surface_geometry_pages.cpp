// The plane, revolved surface and swept surface pages.
#include "dialogs/edit_object/surface_geometry_pages.h"

#include <cmath>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Lets the user edit planes, revolved surfaces and swept surfaces, several at a time. AddEntity
// checks each object and merges its values into shared ones, Manage shows them with differing
// angles left blank, and ApplyChanges works out which fields were edited and writes only those
// into each object, so values left alone stay each object's own. Merging relies on the count of
// objects already kept: index 0 starts a new shared value, so an object is merged before keep is
// called. An Undo call precedes the writes to an object and LINK_SetRegenDue follows them.
constexpr unsigned kNoId = unsigned(-1);
constexpr unsigned kAngleFormat = 6;
// Below this length a typed normal or direction has no direction at all.
constexpr double kNullLength = 1e-7;

std::string text(unsigned n) { return ISTR_Text(n); }

// Any axis other than 0 or 1 means z. This overload returns a reference so that `replaced` can
// assign through it.
double& coord(Pt3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double coord(const Pt3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// A missing field and a failed read both count as blank. The extra character leaves room for the
// terminating zero.
bool blank(const qozEditControl* field)
{
    char t[qozEditControl::kMaxText + 1] = "";
    return field == nullptr || field->GetText(t, sizeof t) <= 0 || t[0] == 0;
}

// Shows a merged angle, or nothing where the objects differ.
void showAngle(qozEntEditDlgC* d, unsigned id, const SurfaceSharedValue& v)
{
    if (v.differs)
        d->SetControlText(id, "");
    else
        d->SetControlAngle(id, v.value, kAngleFormat);
}

// Whether the user typed a new angle: in a field left blank because the
// objects differ any readable text is one (0 included), else an angle that
// differs from the shown one as the field shows it.
bool typedAngle(qozEditControl* field, const SurfaceSharedValue& v, double& typed)
{
    // The blank test keeps an untouched empty field from counting as an edit, which would give all
    // the objects one angle.
    if (v.differs)
        return !blank(field) && field->GetAngleText(&typed) != 0;
    return EditAngleChanged(field, v.value, &typed) != 0;
}

// The coordinates the user changed replace those of p.
Pt3D replaced(Pt3D p, const Pt3D& typed, const short same[3])
{
    // A nonzero `same` keeps the object's coordinate. With p (0, 0, 1), typed (5, 7, 9) and same
    // {1, 0, 1} the result is (0, 7, 1). As p is a copy, the caller's point is untouched.
    for (int axis = 0; axis < 3; ++axis)
        if (!same[axis])
            coord(p, axis) = coord(typed, axis);
    return p;
}

// The three labels and fields of a point, their tops `tops`.
void pointRows(qozEntEditDlgC* d, qozEntEditCtlPage& page, qozPt3DEditSet& set, const unsigned labels[3],
               const unsigned strings[3], const unsigned ids[3], const short tops[3], short labelLeft,
               short labelRight, short fieldLeft, qozEditControl* fields[3], short fieldRight = 194)
{
    auto add = [](qozEntEditCtlPage& p, qozControl* c) {
        p.AddControl(c, 0);
        return c;
    };
    for (int axis = 0; axis < 3; ++axis) {
        const short top = tops[axis];
        add(page, new qozTextControl(d, labels[axis], 4, text(strings[axis]).c_str(),
                                     d->PageRect(labelLeft, short(top + 4), labelRight, short(top + 17))));
        // The lambda returns the base control type, so the cast restores the type of the control
        // just created.
        fields[axis] = static_cast<qozEditControl*>(
            add(page, new qozEditControl(d, ids[axis], 0, "",
                                         d->PageRect(fieldLeft, top, fieldRight, short(top + 22)))));
    }
    // The set gets the three pointers and not the array, which lets the constructors reuse one
    // `fields` array for two points.
    set.SetFields(fields[0], fields[1], fields[2]);
}

} // namespace

// The type is tested before the subtype, since a subtype number says nothing without its type. An
// empty list matches no surface.
bool EDITDLG_IsSurfaceOf(const EntData* e, std::initializer_list<unsigned char> subTypes)
{
    if (e == nullptr || e->m_flags.type != ENT_FREEFORM_SURFACE)
        return false;
    for (unsigned char s : subTypes)
        if (e->m_flags.subType == s)
            return true;
    return false;
}

// Later values are compared with the first one, not with their predecessor, and `differs` stays
// set once raised. Angles 30, 30, 45 end with value 30 and differs true. A call with index 0
// discards whatever was merged before.
void SurfaceSharedValue::merge(long index, double v, bool angle)
{
    if (index == 0) {
        value = v;
        differs = false;
        return;
    }
    if (!differs && (angle ? MATHU_AngleChanged(v, value) : MATHU_ValChanged(v, value)))
        differs = true;
}

// ---------------------------------------------------------------- plane


qozSurfPlnEditPage::qozSurfPlnEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SURFACE))
{
    qozEditControl* fields[3];
    // These labels need no id of their own because this page never addresses them after creation.
    const unsigned none[3] = {kNoId, kNoId, kNoId};
    const unsigned originStrings[3] = {2499, 135, 136}, originIds[3] = {kOriginX, kOriginY, kOriginZ};
    const short originTops[3] = {6, 30, 53};
    pointRows(d, *this, origin, none, originStrings, originIds, originTops, 8, 100, 104, fields, 230);
    const unsigned normalStrings[3] = {2231, 151, 152}, normalIds[3] = {kNormalX, kNormalY, kNormalZ};
    const short normalTops[3] = {90, 113, 136};
    pointRows(d, *this, normal, none, normalStrings, normalIds, normalTops, 2, 100, 104, fields, 230);
    const unsigned angleStrings[2] = {5734, 5735}, angleIds[2] = {kFirstAngle, kSecondAngle};
    const short angleTops[2] = {166, 188};
    for (int i = 0; i < 2; ++i) {
        const short top = angleTops[i];
        add(new qozTextControl(d, kNoId, 4, text(angleStrings[i]).c_str(),
                               d->PageRect(2, short(top + 4), 100, short(top + 17))));
        angleField[i] =
            add(new qozEditControl(d, angleIds[i], 0, "", d->PageRect(104, top, 230, short(top + 22))));
    }
}

bool qozSurfPlnEditPage::_IsSurfPln(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_SURFACE && e->m_flags.subType == PSURF_PLANE;
}

void qozSurfPlnEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    origin.Reset();
    normal.Reset();
    angle[0] = angle[1] = SurfaceSharedValue();
}

short qozSurfPlnEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    // One unsuitable object invalidates the whole page: later calls stop at the IsValid test
    // above, even for a plane that would fit.
    if (!_IsSurfPln(e)) {
        Invalidate();
        return 0;
    }
    auto* plane = static_cast<SurfClass*>(e);
    // Has to be read before keep(e), so that the first plane gets index 0.
    const long index = long(entities.size());
    // A plane without points is merged with a default point, and ApplyChanges skips the origin for
    // such a plane.
    origin.MergePt(plane->GetNumDefPts() > 0 ? plane->GetPts(0) : Pt3D());
    normal.MergePt(plane->Plane().planeNormal);
    angle[0].merge(index, plane->Plane().angleAboutX, true);
    angle[1].merge(index, plane->Plane().angleAboutY, true);
    keep(e);
    return 1;
}

short qozSurfPlnEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    origin.Manage();
    normal.Manage();
    showAngle(dialog, kFirstAngle, angle[0]);
    showAngle(dialog, kSecondAngle, angle[1]);
    return result;
}

void qozSurfPlnEditPage::ApplyChanges()
{
    Pt3D typedOrigin, typedNormal;
    // The flags start as unchanged, so a coordinate not reported as edited keeps each plane's own
    // value.
    short originSame[3] = {1, 1, 1}, normalSame[3] = {1, 1, 1};
    const bool originChanged = origin.ExtractPt(typedOrigin, &originSame[0], &originSame[1], &originSame[2]) != 0;
    const bool normalChanged = normal.ExtractPt(typedNormal, &normalSame[0], &normalSame[1], &normalSame[2]) != 0;
    double typed[2] = {0, 0};
    bool angleChanged[2] = {false, false};
    for (int i = 0; i < 2; ++i)
        angleChanged[i] = typedAngle(angleField[i], angle[i], typed[i]);
    // Nothing has been written up to here, so an Apply without edits leaves no undo step.
    if (!originChanged && !normalChanged && !angleChanged[0] && !angleChanged[1])
        return;
    // A normal without a direction turns no plane: the page writes nothing.
    if (normalChanged) {
        // All planes are tested before the first is written, so a refusal cannot leave some of
        // them changed. For a normal of (0, 0, 1), typing 0 for z gives length 0 and brings up the
        // alert. The test is made per plane because unedited coordinates can differ between
        // planes.
        for (EntData* e : entities) {
            const Pt3D n = replaced(static_cast<SurfClass*>(e)->Plane().planeNormal, typedNormal, normalSame);
            if (n.length() < kNullLength) {
                SYS_AlertDialog(1, text(kNullNormalText).c_str(), text(kInvalidTitle).c_str());
                return;
            }
        }
    }
    for (EntData* e : entities) {
        auto* plane = static_cast<SurfClass*>(e);
        // The normal as the page showed it, before any angle turns it.
        const Pt3D shownNormal = plane->Plane().planeNormal;
        plane->Undo(UNDO_MISC_DATA, 0);
        if (originChanged && plane->GetNumDefPts() > 0)
            plane->SetPts(0, replaced(plane->GetPts(0), typedOrigin, originSame));
        // Scale is reached only when the origin alone was edited; it is called with the plane's
        // present size mode, so that mode is kept.
        if (angleChanged[0] || angleChanged[1]) {
            // An angle left alone is the plane's own, also where the planes'
            // angles differ.
            const double aboutX = angleChanged[0] ? typed[0] : plane->Plane().angleAboutX;
            const double aboutY = angleChanged[1] ? typed[1] : plane->Plane().angleAboutY;
            plane->RotateToAngle(aboutX, aboutY);
        } else if (!normalChanged) {
            // Turning to a new normal rebuilds the corners itself.
            plane->Scale(plane->Plane().sizeMode);
        }
        // After the angles, so that a typed normal decides the orientation.
        if (normalChanged) {
            // The first loop tested this same combination, so the length is large enough to
            // normalize. A normal of (0, 0, 1) with x typed as 1 gives (1, 0, 1), then about
            // (0.707, 0, 0.707).
            Pt3D n = replaced(shownNormal, typedNormal, normalSame);
            n.normalize();
            plane->RotateToNormal(n);
        }
        LINK_SetRegenDue(1, plane);
    }
}

// ---------------------------------------------------------------- revolve

qozSurfRevEditPage::qozSurfRevEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE))
{
    add(new qozTextControl(d, kNoId, 4, text(2500).c_str(), d->PageRect(4, 5, 59, 18)));
    angleField = add(new qozEditControl(d, kAngle, 0, "", d->PageRect(65, 1, 194, 23)));
    qozEditControl* fields[3];
    // Unlike on the plane page the labels have ids, because Activate shows and hides the axis
    // controls by id.
    const unsigned startLabels[3] = {757, 758, 759}, startStrings[3] = {2363, 135, 136},
                   startIds[3] = {kStartX, kStartY, kStartZ};
    const short startTops[3] = {32, 56, 81};
    pointRows(d, *this, axisStart, startLabels, startStrings, startIds, startTops, 14, 59, 65, fields);
    const unsigned endLabels[3] = {760, 761, 762}, endStrings[3] = {2364, 135, 136},
                   endIds[3] = {kEndX, kEndY, kEndZ};
    const short endTops[3] = {111, 136, 160};
    pointRows(d, *this, axisEnd, endLabels, endStrings, endIds, endTops, 14, 59, 65, fields);
}

bool qozSurfRevEditPage::_IsSurfRev(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_REVOLVE, ASURF_FIT_REVOLVE}); }

void qozSurfRevEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    angle = SurfaceSharedValue();
    allLathe = false;
    axisStart.Reset();
    axisEnd.Reset();
}

short qozSurfRevEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    // Both plain and fitted revolved surfaces pass here; only the plain ones can offer an axis for
    // editing.
    if (!_IsSurfRev(e)) {
        Invalidate();
        return 0;
    }
    auto* s = static_cast<ASurfClass*>(e);
    const long index = long(entities.size());
    angle.merge(index, surface_slots::revolveAngle(s->Block()));
    // GetPts(0) and GetPts(1) are read as the ends of the axis, hence the demand for two points.
    const bool lathe = e->m_flags.subType == ASURF_REVOLVE && e->GetNumDefPts() >= 2;
    // Once false it stays false until Reset or a new first object: a plain, a fitted and a plain
    // surface give true, false, false. The axis points merged so far are then ignored, since
    // Manage and ApplyChanges test this flag.
    allLathe = index == 0 ? lathe : allLathe && lathe;
    if (allLathe) {
        axisStart.MergePt(e->GetPts(0));
        axisEnd.MergePt(e->GetPts(1));
    }
    keep(e);
    return 1;
}

void qozSurfRevEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (!active)
        return;
    // Steps through the ids one by one, so the values from kStartX to kEndZLabel must stay
    // contiguous and belong to axis controls only. It follows the base call so that this
    // visibility is the one that holds.
    for (unsigned id = kStartX; id <= kEndZLabel; ++id)
        dialog->ShowControl(id, allLathe ? 1 : 0);
}

short qozSurfRevEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    showAngle(dialog, kAngle, angle);
    if (allLathe) {
        axisStart.Manage();
        axisEnd.Manage();
    }
    return result;
}

void qozSurfRevEditPage::ApplyChanges()
{
    double typed = 0;
    const bool angleChanged = typedAngle(angleField, angle, typed);
    Pt3D start, end;
    short startSame[3] = {1, 1, 1}, endSame[3] = {1, 1, 1};
    // Both stay false when the axis is hidden, so only the angle can then count as an edit.
    bool startChanged = false, endChanged = false;
    if (allLathe) {
        startChanged = axisStart.ExtractPt(start, &startSame[0], &startSame[1], &startSame[2]) != 0;
        endChanged = axisEnd.ExtractPt(end, &endSame[0], &endSame[1], &endSame[2]) != 0;
    }
    if (!angleChanged && !startChanged && !endChanged)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<ASurfClass*>(e);
        s->Undo(UNDO_MISC_DATA, 0);
        // revolveAngle gives a reference into the surface's block and the assignment changes it in
        // place, so Undo has to come first.
        if (angleChanged)
            surface_slots::revolveAngle(s->Block()) = typed;
        if (allLathe) {
            if (startChanged)
                s->SetPts(0, replaced(s->GetPts(0), start, startSame));
            if (endChanged)
                s->SetPts(1, replaced(s->GetPts(1), end, endSame));
        }
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- sweep

qozSurfSweepEditPage::qozSurfSweepEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_FREEFORM_SURFACE))
{
    add(new qozTextControl(d, kNoId, 4, text(236).c_str(), d->PageRect(4, 5, 59, 18)));
    distance = add(new qozFloatControl(d, kDistance, 0, 0.0, d->PageRect(65, 1, 194, 24)));
    qozEditControl* fields[3];
    const unsigned none[3] = {kNoId, kNoId, kNoId};
    const unsigned strings[3] = {2501, 151, 152}, ids[3] = {kX, kY, kZ};
    const short tops[3] = {32, 56, 81};
    pointRows(d, *this, direction, none, strings, ids, tops, 4, 59, 65, fields);
}

bool qozSurfSweepEditPage::_IsSurfSweep(const EntData* e) { return EDITDLG_IsSurfaceOf(e, {ASURF_SWEEP_2PTS}); }

void qozSurfSweepEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    direction.Reset();
}

short qozSurfSweepEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSurfSweep(e)) {
        Invalidate();
        return 0;
    }
    auto* s = static_cast<ASurfClass*>(e);
    // The field holds a converted distance. ApplyChanges converts it back with the same second
    // argument, and the two calls must stay matched.
    distance->MergeVal(UNIT_ConvertTo(surface_slots::sweepDistance(s->Block()), -1));
    // Works on a copy, so normalizing for display leaves the surface as it is: a stored (0, 0, 10)
    // is shown as (0, 0, 1). A direction shorter than the limit is merged unchanged, as dividing
    // by its length would be meaningless.
    Pt3D d = surface_slots::sweepDirection(s->Block());
    if (d.length() >= kNullLength)
        d.normalize();
    direction.MergePt(d);
    keep(e);
    return 1;
}

short qozSurfSweepEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    direction.Manage();
    return result;
}

void qozSurfSweepEditPage::ApplyChanges()
{
    double typed = 0;
    const bool distanceChanged = distance->ValChanged(typed) != 0;
    // Computed even when the distance was not edited, but used only under distanceChanged.
    const double model = UNIT_ConvertFrom(typed, -1);
    Pt3D typedDirection;
    short same[3] = {1, 1, 1};
    const bool directionChanged = direction.ExtractPt(typedDirection, &same[0], &same[1], &same[2]) != 0;
    if (!distanceChanged && !directionChanged)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<ASurfClass*>(e);
        s->Undo(UNDO_MISC_DATA, 0);
        // Tracks real changes for each surface, so that one whose values already match is not
        // regenerated.
        bool stored = false;
        // Compares in model units against this surface's own distance. With surfaces at 5 and 10
        // and a typed value equal to 10, only the first is written.
        if (distanceChanged && MATHU_ValChanged(surface_slots::sweepDistance(s->Block()), model)) {
            surface_slots::sweepDistance(s->Block()) = model;
            stored = true;
        }
        if (directionChanged) {
            Pt3D& slot = surface_slots::sweepDirection(s->Block());
            // Typed coordinates are combined with the unit direction the user saw, not with the
            // stored length. For a stored (0, 0, 10) and x typed as 1 this gives (1, 0, 1);
            // without normalizing it would be (1, 0, 10), a much smaller turn.
            Pt3D own = slot;
            if (own.length() >= kNullLength)
                own.normalize();
            Pt3D d = replaced(own, typedDirection, same);
            // A direction without length sweeps nothing: the surface keeps its own.
            if (d.length() >= kNullLength) {
                d.normalize();
                // The comparison is with the stored vector, so a stored direction that is not of
                // unit length is replaced by its unit form even where the orientation is the same.
                if (std::fabs(d.x - slot.x) >= 1e-6 || std::fabs(d.y - slot.y) >= 1e-6 ||
                    std::fabs(d.z - slot.z) >= 1e-6) {
                    slot = d;
                    stored = true;
                }
            }
        }
        if (stored)
            LINK_SetRegenDue(1, s);
    }
}
