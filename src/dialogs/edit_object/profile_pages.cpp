// The extrude page and the profile feature pages of the object editing dialog.
#include "dialogs/edit_object/profile_pages.h"

#include <cmath>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_slots.h"
#include "sketch/constraint.h"
#include "sketch/sketch_geometry.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// The feature pages give their labels this id because nothing addresses those labels again. The
// extrude page gives its labels real ids, since Activate shows and hides them by id.
constexpr unsigned kNoId = unsigned(-1);
// Solid sub-types the extrude page accepts. partsOf tells them apart, as each offers different
// values to edit.
constexpr unsigned char kExtrusion = 4, kThinWall = 241;

std::string stringOf(unsigned n) { return ISTR_Text(n); }

SolidClass& solidOf(EntData& e) { return static_cast<SolidClass&>(e); }

// A draft of 90 degrees, or 90 plus a whole turn of 180, within 1e-4.
bool rightAngle(double degrees)
{
    // The sign is dropped first, so -90 counts like 90. Whole multiples of 180 are then removed:
    // 270 gives 270 - 180 - 90 = 0 and is a right angle, 450 gives 450 - 360 - 90 = 0 likewise,
    // while 180 gives -90 and is not.
    const double a = std::fabs(degrees);
    const double m = a - 180 * std::trunc(a / 180) - 90;
    return -1e-4 < m && m < 1e-4;
}

// The flag only affects how the field displays its number. Angles are merged and read back without
// unit conversion, while lengths are converted by the callers.
qozFloatControl* number(qozEntEditDlgC* d, unsigned id, const qozRect& r, bool angle)
{
    auto* f = new qozFloatControl(d, id, 0, 0.0, r);
    if (angle)
        f->DisplayAsAngle(1);
    return f;
}

} // namespace

// ---------------------------------------------------------------- extrude

qozSolExtrudeEditPage::qozSolExtrudeEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    // Rows move down by 26, 26, 22, 22, 26 and 26 after rows 1 to 6.
    static constexpr short kSteps[7] = {0, 26, 52, 74, 96, 122, 148};
    // One string number per row, in the order distance, draft, direction X, Y and Z, thickness and
    // side. The index must match the row's entry in kSteps.
    static constexpr unsigned kLabels[7] = {236, 1030, 2469, 151, 152, 1054, 1809};
    auto label = [&](int row, unsigned id) {
        add(new qozTextControl(d, id, 4, stringOf(kLabels[row]).c_str(),
                               d->PageRect(2, short(6 + kSteps[row]), 72, short(19 + kSteps[row]))));
    };
    // Only the side row passes extra height: 120 - 21 = 99 makes its rectangle run from 151 to
    // 271, 120 high, where the other rows are 21 high.
    auto rect = [&](int row, short extra = 0) {
        return d->PageRect(77, short(3 + kSteps[row]), 195, short(24 + kSteps[row] + extra));
    };
    label(0, kDistanceLabel);
    distance = add(number(d, kDistance, rect(0), false));
    label(1, kDraftLabel);
    draft = add(number(d, kDraft, rect(1), true));
    qozEditControl* xyz[3];
    const unsigned labelIds[3] = {kXLabel, kYLabel, kZLabel}, fieldIds[3] = {kX, kY, kZ};
    for (int axis = 0; axis < 3; ++axis) {
        label(2 + axis, labelIds[axis]);
        xyz[axis] = add(new qozEditControl(d, fieldIds[axis], 0, "", rect(2 + axis)));
    }
    // The three edit controls belong to the page but are also grouped here as one vector. Merging,
    // showing and reading them goes through the group, which is why Activate, Manage and Reset
    // each pass their call on to it.
    direction.SetFields(xyz[0], xyz[1], xyz[2]);
    label(5, kThicknessLabel);
    thickness = add(number(d, kThickness, rect(5), false));
    label(6, kSideLabel);
    sides = add(new qozDropDownControl(d, kSide, QOZ_LIST_USERDATA, rect(6, 120 - 21)));
    // Each item carries 1, 2 or 3 as its user data, the same numbers the solid keeps as its
    // option. Manage and ApplyChanges work with this number and not with the item's position in
    // the list.
    for (unsigned item = 0; item < 3; ++item)
        sides->AddItem(stringOf(5044 + item).c_str(), item + 1);
    for (qozFloatControl* f : {distance, draft, thickness})
        f->CtrlPgHideIfEmpty(1);
}

bool qozSolExtrudeEditPage::_IsSolExtrude(const EntData* e) { return EDITDLG_IsSolidOf(e, {kExtrusion, kThinWall}); }

namespace {

// What of an extrusion the page edits besides its distance.
struct ExtrudeParts {
    bool draft = false, direction = false, thinWall = false;
};

// Decides which values a solid has to show and to write. AddEntity and ApplyChanges both ask here,
// so a value is written only to solids that also contributed it to the field. With a method 2
// extrusion and a thin wall selected together, a typed draft reaches the extrusion alone. Any
// combination not named below leaves all flags false and offers just the distance.
ExtrudeParts partsOf(const SolidClass& s)
{
    ExtrudeParts p;
    const short method = solid_slots::method(s);
    if (s.SubType() == kExtrusion && method >= 1 && method <= 3)
        p.draft = p.direction = true;
    else if (s.SubType() == kExtrusion && method == 4)
        p.draft = true;
    else if (s.SubType() == kThinWall && method == 0)
        p.direction = p.thinWall = true;
    return p;
}

} // namespace

short qozSolExtrudeEditPage::AddEntity(EntData* e)
{
    // A null entity, or a page already ruled out, merges nothing and reports the page's current
    // state.
    if (e == nullptr || !IsValid())
        return IsValid();
    // One entity of another kind rules the page out for the whole selection, not just for that
    // entity.
    if (!_IsSolExtrude(e)) {
        Invalidate();
        return 0;
    }
    SolidClass& s = solidOf(*e);
    SolidExtrude view(s);
    // The solid holds model units and the field shows the document's unit; ApplyChanges makes the
    // opposite conversion. The draft below is an angle and is merged as it stands.
    distance->MergeVal(UNIT_ConvertTo(view._GetDistance(), -1));
    const ExtrudeParts parts = partsOf(s);
    if (parts.draft)
        draft->MergeVal(view._GetDraft());
    if (parts.direction)
        direction.MergePt(view._GetDirection());
    if (parts.thinWall) {
        thickness->MergeVal(UNIT_ConvertTo(solid_slots::param(s, 2), -1));
        const int option = solid_slots::option(s);
        // The first thin wall sets the side, equal ones keep it, and a different one turns it into
        // -1. Options 2 and 2 give 2; a following 3 gives -1, for which Manage selects no item.
        side = side == kNoSide ? option : side == option ? side : -1;
    }
    keep(e);
    return 1;
}

void qozSolExtrudeEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    if (!active)
        return;
    // This comes after the base class call so that these choices have the last word on what is
    // visible. A label is shown only if at least one selected solid merged a value into its field.
    Dialog()->ShowControl(kDistanceLabel, distance->MergeCnt() > 0 ? 1 : 0);
    Dialog()->ShowControl(kDraftLabel, draft->MergeCnt() > 0 ? 1 : 0);
    direction.Activate(1, kXLabel, kYLabel, kZLabel);
    // The thickness count also stands for the side, because AddEntity merges the two together and
    // only for thin walls.
    const short wall = thickness->MergeCnt() > 0 ? 1 : 0;
    Dialog()->ShowControl(kThicknessLabel, wall);
    Dialog()->ShowControl(kSideLabel, wall);
    sides->Show(wall);
}

short qozSolExtrudeEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    direction.Manage();
    unsigned index = 0;
    // The negative test has to come before the cast, which would turn -1 into a huge unsigned
    // number. No item is selected when there is no thin wall, when the sides differ, or when the
    // list has no item for the option.
    if (side == kNoSide || side < 0 || !sides->GetItemByUserData(unsigned(side), index))
        sides->SetCurItem(QOZ_LIST_NONE);
    else
        sides->SetCurItem(index);
    return result;
}

void qozSolExtrudeEditPage::Reset()
{
    qozSolidEditPage::Reset();
    direction.Reset();
    sides->SetCurItem(QOZ_LIST_NONE);
    // Without this the first thin wall of the next selection would be compared with the side of
    // the previous one and could show as mixed.
    side = kNoSide;
}

void qozSolExtrudeEditPage::ApplyChanges()
{
    double newDistance = 0, newDraft = 0, newThickness = 0;
    const bool distanceChanged = distance->ValChanged(newDistance) != 0;
    if (distanceChanged)
        newDistance = UNIT_ConvertFrom(newDistance, -1);
    const bool draftChanged = draft->ValChanged(newDraft) != 0;
    // Checked before any solid is touched, so a refused draft also holds back the other changes of
    // the same Apply. Typing 270 is refused just like 90.
    if (draftChanged && rightAngle(newDraft)) {
        SYS_AlertDialog(1, stringOf(kBadDraftText).c_str(), stringOf(kBadDraftTitle).c_str());
        return;
    }
    Pt3D typed;
    // One flag per axis, where 1 means the user left that axis alone. The loop below uses them to
    // keep each solid's own components.
    short same[3] = {1, 1, 1};
    const bool directionChanged = direction.ExtractPt(typed, &same[0], &same[1], &same[2]) != 0;
    const bool thicknessChanged = thickness->ValChanged(newThickness) != 0;
    if (thicknessChanged)
        newThickness = UNIT_ConvertFrom(newThickness, -1);
    unsigned chosen = 0, index = 0;
    // With no item selected there is no change. When the selected walls differ, side is -1, so
    // picking any item counts as a change, even one that some of the walls already have.
    const bool sideChanged = sides->GetCurItemUserData(chosen, index) && int(chosen) != side;
    if (!distanceChanged && !draftChanged && !directionChanged && !thicknessChanged && !sideChanged)
        return;
    for (EntData* e : entities) {
        SolidClass& s = solidOf(*e);
        // The undo record has to be made before the first write below, or it would hold the new
        // values.
        s.Undo(UNDO_MISC_DATA, 0);
        SolidExtrude view(s);
        const ExtrudeParts parts = partsOf(s);
        bool modified = false;
        if (distanceChanged && MATHU_ValChanged(newDistance, view._GetDistance())) {
            // A zero distance is not stored; the feature is still rebuilt.
            view._SetDistance(newDistance);
            modified = true;
        }
        if (parts.draft && draftChanged && MATHU_ValChanged(newDraft, view._GetDraft())) {
            view._SetDraft(newDraft);
            modified = true;
        }
        // Only typed axes are replaced; the rest stay each solid's own. With directions (0, 0, 1)
        // and (1, 0, 0) and X typed as 0.5, the results are (0.5, 0, 1) and (0.5, 0, 0).
        if (parts.direction && directionChanged) {
            Pt3D d = view._GetDirection();
            bool replaced = false;
            auto take = [&](double& to, double from, short unchanged) {
                if (!unchanged && MATHU_ValChanged(from, to)) {
                    to = from;
                    replaced = true;
                }
            };
            take(d.x, typed.x, same[0]);
            take(d.y, typed.y, same[1]);
            take(d.z, typed.z, same[2]);
            // The setter takes the whole vector, so it is called once, after all three axes have
            // been decided.
            if (replaced) {
                view._SetDirection(d.x, d.y, d.z);
                modified = true;
            }
        }
        if (parts.thinWall) {
            if (thicknessChanged && MATHU_ValChanged(newThickness, solid_slots::param(s, 2))) {
                solid_slots::setParam(s, 2, newThickness);
                modified = true;
            }
            if (sideChanged && int(chosen) != solid_slots::option(s)) {
                if (chosen >= 1 && chosen <= 3)
                    solid_slots::setOption(s, short(chosen));
                modified = true;
            }
        }
        // Marked once per solid after all its writes. A solid that already held every typed value
        // is not rebuilt.
        if (modified)
            LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- profile feature pages

qozFeatureValuesPage::qozFeatureValuesPage(qozEntEditDlgC* d, unsigned pageId, const char* tabName,
                                           uintptr_t userData, EditKinds kinds,
                                           std::function<bool(const EntData*)> accepts, FeatureRule how,
                                           std::vector<FeatureField> shown, bool oneOnly)
    : qozSolidEditPage(d, pageId, tabName, userData, kinds), rows(std::move(shown)), filter(std::move(accepts)),
      rule(how), single(oneOnly)
{
    // A page with a single field draws it from 86 to 212 instead of 85 to 213.
    const bool narrow = rows.size() == 1;
    // Fields are created in the order of the rows, so fields[i] shows rows[i]. AddEntity and the
    // Apply methods rely on this shared index.
    for (const FeatureField& f : rows) {
        add(new qozTextControl(d, kNoId, 4, stringOf(f.label).c_str(),
                               d->PageRect(2, f.labelTop, 80, short(f.labelTop + 13))));
        fields.push_back(add(number(d, f.id, d->PageRect(narrow ? 86 : 85, f.top, narrow ? 212 : 213, f.bottom),
                                    f.kind == FeatureValue::Angle)));
    }
}

short qozFeatureValuesPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    // A cut-out or add-on page edits one feature: a second one, even of its
    // kind, leaves it out of the selection's tabs.
    if (!filter(e) || (single && !entities.empty())) {
        Invalidate();
        return 0;
    }
    // Reached only after the filter and the single-feature rule have passed, so a refused entity
    // leaves no value behind in the fields. Only lengths are converted; angles and plain numbers
    // are shown as read.
    for (size_t i = 0; i < rows.size(); ++i) {
        const double v = rows[i].get(*e);
        fields[i]->MergeVal(rows[i].kind == FeatureValue::Length ? UNIT_ConvertTo(v, -1) : v);
    }
    keep(e);
    return 1;
}

void qozFeatureValuesPage::ApplyChanges()
{
    // These two rules must leave before the general loop. Their pages have rows whose setters do
    // nothing, so the loop would mark a solid for rebuilding without having stored the typed
    // value.
    if (rule == FeatureRule::Pipe) {
        applyPipe();
        return;
    }
    if (rule == FeatureRule::SingleEntity) {
        applySingle();
        return;
    }
    // Typed values are read and converted once, then applied to every entity. A separate flag is
    // needed because 0 is a value the user can type.
    std::vector<double> typed(rows.size(), 0.0);
    std::vector<bool> changed(rows.size(), false);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        double v = 0;
        if (!fields[i]->ValChanged(v))
            continue;
        typed[i] = rows[i].kind == FeatureValue::Length ? UNIT_ConvertFrom(v, -1) : v;
        changed[i] = any = true;
    }
    if (!any)
        return;
    for (EntData* e : entities) {
        e->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!changed[i])
                continue;
            // Under CompareAndStore an entity that already holds the value is skipped. With stored
            // values 5 and 8 and a typed 8, only the first is written and rebuilt. StoreAlways
            // writes and rebuilds both.
            if (rule == FeatureRule::CompareAndStore && !MATHU_ValChanged(typed[i], rows[i].get(*e)))
                continue;
            rows[i].set(*e, typed[i]);
            wrote = true;
        }
        if (wrote || rule == FeatureRule::StoreAlways) {
            if (wrote)
                stored(*e);
            LINK_SetRegenDue(1, e);
        }
    }
}

void qozFeatureValuesPage::applySingle()
{
    // AddEntity keeps at most one entity on pages created with oneOnly, so in that case this
    // catches the empty selection. The code below works on the first entity alone.
    if (entities.size() != 1)
        return;
    EntData* e = entities.front();
    SolidClass& s = solidOf(*e);
    s.Undo(UNDO_MISC_DATA, 0);
    // Rows: depth, draft, and the direction's X, Y and Z.
    bool wrote = false;
    double v = 0;
    // Typed values are stored without comparing them with the old ones. The variable v is reused
    // by each field and is read only after ValChanged has reported a change.
    if (fields[0]->ValChanged(v)) {
        solid_slots::setParam(s, 1, UNIT_ConvertFrom(v, -1));
        wrote = true;
    }
    if (fields[1]->ValChanged(v)) {
        solid_slots::setParam(s, 2, v);
        wrote = true;
    }
    // The kind of the first direction row tells the two pages apart: lengths on an add-on, plain
    // unit components on a cut-out.
    const bool length = rows[2].kind == FeatureValue::Length;
    Pt3D d = solid_slots::direction(s);
    // The cut-out's fields show unit components, so a typed one must be combined with unit
    // components too. A stored (0, 0, 5) shows as (0, 0, 1); typing X as 1 gives (1, 0, 1), an
    // even slant. Combined with the stored vector it would be (1, 0, 5), which points almost along
    // Z.
    if (!length)
        d = solid_slots::unit(d);
    double* axes[3] = {&d.x, &d.y, &d.z};
    bool turned = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!fields[size_t(2 + axis)]->ValChanged(v))
            continue;
        *axes[axis] = length ? UNIT_ConvertFrom(v, -1) : v;
        turned = true;
    }
    if (turned) {
        // Both kinds of page store the result at unit length, also when the components were typed
        // as lengths.
        solid_slots::setDirection(s, solid_slots::unit(d));
        wrote = true;
    }
    if (wrote)
        LINK_SetRegenDue(1, e);
}

void qozFeatureValuesPage::applyPipe()
{
    double outer = 0, inner = 0, wall = 0;
    const bool outerChanged = fields[0]->ValChanged(outer) != 0;
    const bool innerChanged = fields[1]->ValChanged(inner) != 0;
    const bool wallChanged = fields[2]->ValChanged(wall) != 0;
    if (!outerChanged && !innerChanged && !wallChanged)
        return;
    // The fields show diameters while the solid holds radii, hence the halves. A value that was
    // not typed has no meaning here and is used only behind its changed flag.
    const double R = UNIT_ConvertFrom(outer * 0.5, -1);
    const double r = UNIT_ConvertFrom(inner * 0.5, -1);
    const double t = UNIT_ConvertFrom(wall, -1);
    // One impossible value drops the whole Apply before any pipe is touched: an outer diameter or
    // a wall of zero or less, a negative inner diameter, or an inner one above an outer typed with
    // it. An inner diameter of 0 passes.
    if ((outerChanged && (MATHU_ValIsZero(R) || R < 0)) || (innerChanged && r < 0) ||
        (outerChanged && innerChanged && r > R) || (wallChanged && (MATHU_ValIsZero(t) || t < 0)))
        return;
    for (EntData* e : entities) {
        SolidClass& s = solidOf(*e);
        s.Undo(UNDO_MISC_DATA, 0);
        bool outerStored = false;
        if (outerChanged && MATHU_ValChanged(R, solid_slots::param(s, 1))) {
            solid_slots::setParam(s, 1, R);
            outerStored = true;
        }
        // Read again after the write above, so the inner radius and the wall are judged against
        // the new outer radius.
        const double outerNow = solid_slots::param(s, 1);
        // A changed inner diameter wins over a typed wall, which the continue below skips. It is
        // stored only if it leaves a wall thicker than the zero tolerance; otherwise the pipe
        // keeps its inner radius and is rebuilt only for a new outer one.
        if (innerChanged && MATHU_ValChanged(r, solid_slots::param(s, 2))) {
            if (outerNow > r && !MATHU_ValIsZero(outerNow - r)) {
                solid_slots::setParam(s, 2, r);
                LINK_SetRegenDue(1, e);
            } else if (outerStored) {
                LINK_SetRegenDue(1, e);
            }
            continue;
        }
        if (wallChanged && MATHU_ValChanged(t, outerNow - solid_slots::param(s, 2))) {
            // The wall is not stored itself but turned into an inner radius. With an outer radius
            // of 10, a wall of 3 gives 7, and a wall of 12 is cut off at 0, which leaves no bore.
            solid_slots::setParam(s, 2, t > outerNow ? 0.0 : outerNow - t);
            LINK_SetRegenDue(1, e);
            continue;
        }
        if (outerStored)
            LINK_SetRegenDue(1, e);
    }
}

namespace {

std::function<bool(const EntData*)> solidOfKind(unsigned char sub)
{
    // The sub-type is captured by value because the page keeps this function long after the call
    // has returned.
    return [sub](const EntData* e) { return EDITDLG_IsSolidOf(e, {sub}); };
}

// A field that reads and writes numbered parameter n directly, in model units. The page converts
// according to the kind, so a length passed with another kind would be shown unconverted.
FeatureField param(unsigned id, unsigned label, FeatureValue kind, int n, short top, short bottom, short labelTop)
{
    return {id, label, kind, [n](EntData& e) { return solid_slots::param(solidOf(e), n); },
            [n](EntData& e, double v) { solid_slots::setParam(solidOf(e), n, v); }, top, bottom, labelTop};
}

// A component of the direction: unit length on a cut-out, as stored on an
// add-on. Written by the page's own rule.
FeatureField component(unsigned id, unsigned label, bool unitLength, int axis, short top, short bottom, short labelTop)
{
    return {id,
            label,
            unitLength ? FeatureValue::Plain : FeatureValue::Length,
            [unitLength, axis](EntData& e) {
                Pt3D d = solid_slots::direction(solidOf(e));
                if (unitLength)
                    d = solid_slots::unit(d);
                return axis == 0 ? d.x : axis == 1 ? d.y : d.z;
            },
            [](EntData&, double) {},
            top,
            bottom,
            labelTop};
}

EditKinds solidKinds() { return EditKinds().set(ENT_SOLID); }

// Binds parameters 1 and 2 to two consecutive ids. The kind applies to both rows and need not be
// an angle: the loft page passes plain numbers.
std::vector<FeatureField> twoAngles(unsigned firstId, unsigned first, unsigned secondLabel, FeatureValue kind,
                                    short secondTop, short secondBottom)
{
    return {param(firstId, first, kind, 1, 1, 24, 4), param(firstId + 1, secondLabel, kind, 2, secondTop, secondBottom, 29)};
}

// The order of these rows is fixed by applySingle, which reads depth from field 0, draft from
// field 1 and the direction from fields 2 to 4. The parameter numbers 1 and 2 are repeated there
// as well and must stay the same.
std::vector<FeatureField> depthAndDirection(unsigned firstId, bool unitLength)
{
    return {param(firstId, 236, FeatureValue::Length, 1, 1, 24, 4),
            param(firstId + 1, 1030, FeatureValue::Angle, 2, 34, 57, 37),
            component(firstId + 2, 2469, unitLength, 0, 67, 89, 70),
            component(firstId + 3, 151, unitLength, 1, 91, 114, 94),
            component(firstId + 4, 152, unitLength, 2, 115, 138, 118)};
}

// The label of the lathe's draft angle.
constexpr unsigned kLatheDraft = 2472;

} // namespace

qozSolLatheEditPage::qozSolLatheEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(1), FeatureRule::CompareAndStore,
                           twoAngles(1800, 2471, kLatheDraft, FeatureValue::Angle, 25, 48))
{
}

qozSolSweepEditPage::qozSolSweepEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(3), FeatureRule::CompareAndStore,
                           twoAngles(1900, 1023, 1030, FeatureValue::Angle, 26, 49))
{
}

// Parameters 1 and 2 are the outer and inner radius; the wall is their difference. Radii 10 and 8
// show as 20, 16 and 2. The setters do nothing because the three values depend on each other, and
// applyPipe, which expects exactly this order, does the writing.
qozSolPipeEditPage::qozSolPipeEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(
          d, kPageId, tabName, userData, solidKinds(), solidOfKind(217), FeatureRule::Pipe,
          {{1950, 2473, FeatureValue::Length, [](EntData& e) { return 2 * solid_slots::param(solidOf(e), 1); },
            [](EntData&, double) {}, 1, 24, 4},
           {1951, 2474, FeatureValue::Length, [](EntData& e) { return 2 * solid_slots::param(solidOf(e), 2); },
            [](EntData&, double) {}, 34, 57, 37},
           {1952, 2475, FeatureValue::Length,
            [](EntData& e) { return solid_slots::param(solidOf(e), 1) - solid_slots::param(solidOf(e), 2); },
            [](EntData&, double) {}, 59, 81, 62}})
{
}

qozSolLoftEditPage::qozSolLoftEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(226), FeatureRule::StoreAlways,
                           twoAngles(3701, 2467, 2468, FeatureValue::Plain, 25, 48))
{
}

// The first true makes the direction rows show unit components, the last one limits the page to a
// single feature.
qozSolCutoutEditPage::qozSolCutoutEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(218), FeatureRule::SingleEntity,
                           depthAndDirection(1700, true), true)
{
}

// Differs from the cut-out in showing the direction as stored, each component being a length in
// the document's unit.
qozSolAddonEditPage::qozSolAddonEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(219), FeatureRule::SingleEntity,
                           depthAndDirection(1750, false), true)
{
}

qozSolPartingEditPage::qozSolPartingEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(232), FeatureRule::StoreAlways,
                           twoAngles(1651, 2465, 2466, FeatureValue::Angle, 25, 48))
{
}

qozSolSketchEditPage::qozSolSketchEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, solidKinds(), solidOfKind(237), FeatureRule::CompareAndStore,
                           {param(4200, 2453, FeatureValue::Length, 3, 6, 29, 9)})
{
}

bool qozDcmOffsetEditPage::_IsDcmOffset(const EntData* e)
{
    // The type must be tested before the cast, since only a constraint can be read as a DCMClass.
    // The filter is also called for entities of other types.
    return e != nullptr && e->m_flags.type == ENT_CONSTRAINT && static_cast<const DCMClass*>(e)->kind == kOffsetKind;
}

// The one page here that takes constraints instead of solids. Its field reads and writes the
// constraint's value member directly, so no solid parameter is involved.
qozDcmOffsetEditPage::qozDcmOffsetEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozFeatureValuesPage(d, kPageId, tabName, userData, EditKinds().set(ENT_CONSTRAINT), &_IsDcmOffset,
                           FeatureRule::CompareAndStore,
                           {{4240, 2453, FeatureValue::Length, [](EntData& e) { return static_cast<DCMClass&>(e).value; },
                             [](EntData& e, double v) { static_cast<DCMClass&>(e).value = v; }, 6, 29, 9}})
{
}

// Called by ApplyChanges only when a value was written, just before the constraint itself is
// marked for rebuilding. If no surface is found, only the constraint is marked.
void qozDcmOffsetEditPage::stored(EntData& constraint)
{
    // The constraint's undo record holds its value; the surface its sketch
    // lies on is rebuilt with it.
    if (EntData* surface = DCM_GetSketchSurface(&constraint))
        LINK_SetRegenDue(1, surface);
}
