// The primitive pages of the object editing dialog.
#include "dialogs/edit_object/primitive_pages.h"

#include <cmath>
#include <utility>

#include "base/international_strings.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/primitive_edit.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_slots.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Edits the dimensions of solids, with one table-driven page class for the primitives and a class
// of its own for the slab. For a primitive, the page id picks a table entry; its reader fetches a
// solid's values, AddEntity converts and merges them into the fields, and ApplyChanges lays the
// typed values over each solid's own before the entry's writer stores them. A field's position in
// the table is also its index in the value array and the change flags, which ties table, readers
// and writers together. The slab page works on stored values directly and adds the point list when
// one solid is selected.
constexpr unsigned kNoId = unsigned(-1);
// Compared with values already converted for storage, so for a diameter it is the radius that
// counts: a stored diameter of 0.00015 means a radius of 0.000075 and is refused.
constexpr double kSmallest = 0.0001;
constexpr short kFieldLeft = 68, kFieldRight = 194, kFieldHeight = 23;

std::string stringOf(unsigned n) { return ISTR_Text(n); }

EditKinds solids() { return EditKinds().set(ENT_SOLID); }

// The centre fields of the sphere, torus and ellipsoid pages use the labels
// of X, Y and Z.
constexpr unsigned kCentreLabels[3] = {2365, 135, 136};

} // namespace

// ---------------------------------------------------------------- common

qozSolPrimitivePage::qozSolPrimitivePage(qozEntEditDlgC* d, unsigned pageId, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, pageId, tabName, userData, solids()), kind(EDITDLG_PrimitiveKind(pageId))
{
    auto row = [&](unsigned id, unsigned label, short top, short labelLeft, short height = kFieldHeight) {
        add(new qozTextControl(d, kNoId, 4, stringOf(label).c_str(),
                               d->PageRect(labelLeft, short(top + 3), 62, short(top + 16))));
        return add(new qozFloatControl(d, id, 0, 0.0, d->PageRect(kFieldLeft, top, kFieldRight, short(top + height))));
    };
    // Block, cylinder, cone, pyramid and prism have no centre entry, so for them no coordinate
    // fields are made and `centre` stays out of use in the methods below.
    if (const PrimitiveCentre* c = kind.centre) {
        qozFloatControl* xyz[3];
        for (int axis = 0; axis < 3; ++axis)
            xyz[axis] = row(c->ids[axis], kCentreLabels[axis], c->tops[axis], c->labelLeft);
        centre.SetFields(xyz[0], xyz[1], xyz[2]);
    }
    // The rows are added in table order, so that fields[i], kind.fields[i] and the reader's v[i]
    // all mean the same dimension.
    for (const PrimitiveField& f : kind.fields)
        fields.push_back(row(f.id, f.label, f.top, f.labelLeft));
}

// A 0 in the table marks an unused place and is skipped, so a solid of subtype 0 is not accepted,
// and an entry holding only zeros accepts nothing.
bool qozSolPrimitivePage::accepts(const EntData* e) const
{
    if (e == nullptr || e->m_flags.type != ENT_SOLID)
        return false;
    for (unsigned char s : kind.subTypes)
        if (s != 0 && e->m_flags.subType == s)
            return true;
    return false;
}

// One object that does not fit invalidates the whole page, not just itself. A null object, or a
// page already invalid, returns the present state unchanged.
short qozSolPrimitivePage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!accepts(e)) {
        Invalidate();
        return 0;
    }
    auto* s = static_cast<SolidClass*>(e);
    PrimitiveValues values;
    kind.read(*s, values);
    for (size_t i = 0; i < kind.fields.size(); ++i) {
        double shown = values.v[i];
        switch (kind.fields[i].kind) {
        case PrimitiveValue::Length: shown = UNIT_ConvertTo(shown, -1); break;
        // Solids keep radii but the page shows diameters: a radius of 2.5 is doubled to 5 before
        // the unit conversion. ApplyChanges undoes this in the opposite order.
        case PrimitiveValue::Diameter: shown = UNIT_ConvertTo(2 * shown, -1); break;
        case PrimitiveValue::Ratio:
        case PrimitiveValue::Sides: break;
        }
        fields[i]->MergeVal(shown);
    }
    // Unlike the lengths above, the centre is passed on without conversion, and ApplyChanges takes
    // it back the same way.
    if (kind.centre != nullptr)
        centre.MergePt(values.centre);
    keep(e);
    return 1;
}

void qozSolPrimitivePage::Reset()
{
    qozSolidEditPage::Reset();
    centre.Reset();
}

short qozSolPrimitivePage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    if (!result)
        return result;
    if (kind.centre != nullptr && !centre.Manage())
        return 0;
    return result;
}

// Reads all the fields once, then goes through the solids. Each solid's values are read afresh and
// only the changed ones replaced, so solids of different size keep the rest: with a first
// dimension of 9 typed, blocks of 2, 3, 4 and 5, 6, 7 become 9, 3, 4 and 9, 6, 7.
void qozSolPrimitivePage::ApplyChanges()
{
    PrimitiveValues typed;
    bool changed[PrimitiveValues::kMax] = {false, false, false, false, false};
    bool any = false, dimensions = false;
    // The order settles which refusal message comes up first. A row missing from applyOrder would
    // be shown but its edits would never be read.
    for (int i : kind.applyOrder) {
        const PrimitiveField& row = kind.fields[size_t(i)];
        double value = 0;
        if (!fields[size_t(i)]->ValChanged(value))
            continue;
        if (row.kind == PrimitiveValue::Sides) {
            // A count of 2 or less, or none at all, is ignored.
            if (!std::isfinite(value) || std::trunc(value) <= 2 || std::trunc(value) > 32767)
                continue;
            typed.v[i] = std::trunc(value);
            // `dimensions` is left as it is, so a new count alone does not make the pyramid and
            // prism writers run their dimension edit.
            changed[i] = any = true;
            continue;
        }
        switch (row.kind) {
        case PrimitiveValue::Length: value = UNIT_ConvertFrom(value, -1); break;
        case PrimitiveValue::Diameter: value = UNIT_ConvertFrom(value, -1) / 2; break;
        default: break;
        }
        // Set for the cone alone, where -5 is taken as 5; the other kinds keep the typed sign. The
        // size test below ignores the sign in either case.
        if (kind.absolute)
            value = std::fabs(value);
        // The top diameters of cone and pyramid are not tested, so 0 can be entered for them. A
        // refused row is only left out, and the other edits still go through.
        if (row.tested && std::fabs(value) < kSmallest) {
            SYS_AlertDialog(1, stringOf(kRefusedText).c_str(), stringOf(kRefusedTitle).c_str());
            continue;
        }
        typed.v[i] = value;
        changed[i] = any = dimensions = true;
    }
    Pt3D typedCentre;
    // 1 means the axis was not edited. Starting at 1 keeps the solid's own centre for kinds where
    // ExtractPt is not called.
    short same[3] = {1, 1, 1};
    if (kind.centre != nullptr && centre.ExtractPt(typedCentre, &same[0], &same[1], &same[2]))
        any = true;
    // Leaves before the loop, so that no undo record is made and no solid is marked for
    // regeneration when nothing was typed.
    if (!any)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<SolidClass*>(e);
        s->Undo(UNDO_MISC_DATA, 0);
        PrimitiveValues values;
        kind.read(*s, values);
        for (size_t i = 0; i < kind.fields.size(); ++i)
            if (changed[i])
                values.v[i] = typed.v[i];
        // Axes are taken over one by one: typing only z brings several spheres to the same z while
        // each keeps its own x and y.
        if (!same[0])
            values.centre.x = typedCentre.x;
        if (!same[1])
            values.centre.y = typedCentre.y;
        if (!same[2])
            values.centre.z = typedCentre.z;
        // The last two arguments matter to the pyramid and prism writers only; the others store
        // the full set of values each time.
        kind.write(*s, values, changed, dimensions);
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- kinds

namespace {

constexpr PrimitiveCentre kSphereCentre{{950, 951, 952}, {6, 30, 53}, 8};
// The torus has its two diameters at the top and the centre below them, while sphere and ellipsoid
// start with the centre and have their diameters from 90 down. Tops changed here must still fit
// the rows in the table.
constexpr PrimitiveCentre kTorusCentre{{1202, 1203, 1204}, {64, 90, 114}, 1};
constexpr PrimitiveCentre kEllipsoidCentre{{3750, 3751, 3752}, {6, 30, 53}, 8};

constexpr short kTop[5] = {6, 30, 53, 76, 99};

// For a row marked Diameter a reader has to deliver the radius, since AddEntity doubles the value
// and ApplyChanges halves what was typed.
void readSphere(SolidClass& s, PrimitiveValues& out) { SOLIDU_GetSphereData(&s, &out.v[0], &out.centre); }

void writeSphere(SolidClass& s, const PrimitiveValues& values, const bool*, bool)
{
    SOLIDU_EditSphere(&s, values.centre, values.v[0]);
}

void readBlock(SolidClass& s, PrimitiveValues& out)
{
    // Fetched because the call supplies it, then dropped: the block page has no centre fields.
    Pt3D centre;
    SOLIDU_GetBlockData(&s, out.v, &centre);
}

void writeBlock(SolidClass& s, const PrimitiveValues& values, const bool*, bool)
{
    double sizes[3] = {values.v[0], values.v[1], values.v[2]};
    SOLIDU_EditBlock(&s, sizes);
}

// Cylinder fields: height, diameter, ratio. The solid keeps the base radius
// in value 1, the ratio in value 2, the top radius in value 3 and the height
// in 4.
void readCylinder(SolidClass& s, PrimitiveValues& out)
{
    // The note above counts the values from 1 and the array from 0, so the height, value 4, is
    // values[3].
    out.v[0] = s.data.values[3];
    out.v[1] = s.data.values[0];
    out.v[2] = s.data.values[1];
}

// The edit call takes height, base radius, ratio and top radius, which is not the order of
// storage. Height 10, radius 2 and ratio 1 are passed as 10, 2, 1, 2.
void writeCylinder(SolidClass& s, const PrimitiveValues& values, const bool*, bool)
{
    // A cylinder's top is its base: the top radius follows it on every write.
    double v[4] = {values.v[0], values.v[1], values.v[2], values.v[1]};
    SOLIDU_EditCylinder(&s, v);
}

// Cone fields: height, top diameter, ratio, base diameter.
void readCone(SolidClass& s, PrimitiveValues& out)
{
    out.v[0] = s.data.values[3];
    out.v[1] = s.data.values[2];
    out.v[2] = s.data.values[1];
    out.v[3] = s.data.values[0];
}

void writeCone(SolidClass& s, const PrimitiveValues& values, const bool*, bool)
{
    // On the page the top comes second and the base last; the edit call wants them the other way
    // round. Fields of 10, 0, 1 and 4 are passed as 10, 4, 1, 0.
    double v[4] = {values.v[0], values.v[3], values.v[2], values.v[1]};
    SOLIDU_EditCone(&s, v);
}

void readTorus(SolidClass& s, PrimitiveValues& out) { SOLIDU_GetTorusData(&s, &out.centre, out.v); }

void writeTorus(SolidClass& s, const PrimitiveValues& values, const bool*, bool)
{
    SOLIDU_EditTorus(&s, values.centre, values.v[0], values.v[1]);
}

// Pyramid fields: height, top diameter, ratio, base diameter, sides. The
// solid keeps height, base radius, ratio and top radius in values 1 to 4 and
// the count of sides in option word 1.
void readPyramid(SolidClass& s, PrimitiveValues& out)
{
    // The storage order differs from the cone's although the fields match, so the two readers
    // cannot be exchanged.
    out.v[0] = s.data.values[0];
    out.v[1] = s.data.values[3];
    out.v[2] = s.data.values[2];
    out.v[3] = s.data.values[1];
    out.v[4] = solid_slots::option(s);
}

// Dimensions and count are stored separately, and each part runs only if it was edited. When both
// were, the count is set after the dimension edit.
void writePyramid(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions)
{
    if (dimensions) {
        double v[4] = {values.v[0], values.v[3], values.v[2], values.v[1]};
        SOLIDU_EditPyramid(&s, v);
    }
    // 4 is the place of the sides row in the pyramid's table entry and has to move with it.
    // ApplyChanges has already limited the value to what a short can hold.
    if (changed[4])
        solid_slots::setOption(s, short(values.v[4]));
}

// Prism fields: height, diameter, ratio, sides; values 1 to 3 height, radius
// and ratio, option word 1 the sides.
void readPrism(SolidClass& s, PrimitiveValues& out)
{
    out.v[0] = s.data.values[0];
    out.v[1] = s.data.values[1];
    out.v[2] = s.data.values[2];
    out.v[3] = solid_slots::option(s);
}

void writePrism(SolidClass& s, const PrimitiveValues& values, const bool* changed, bool dimensions)
{
    if (dimensions) {
        double v[3] = {values.v[0], values.v[1], values.v[2]};
        SOLIDU_EditPrism(&s, v);
    }
    // The prism has one diameter row fewer than the pyramid's two, so its sides row is at index 3.
    if (changed[3])
        solid_slots::setOption(s, short(values.v[3]));
}

void readEllipsoid(SolidClass& s, PrimitiveValues& out)
{
    SOLIDU_GetEllipsoidData(s, out.v[0], out.v[1], out.v[2], out.centre);
}

void writeEllipsoid(SolidClass& s, const PrimitiveValues& values, const bool*, bool)
{
    SOLIDU_EditEllipsoid(s, values.v[0], values.v[1], values.v[2], values.centre);
}

} // namespace

// The entries are static, so the returned reference stays valid while the program runs, and an
// unknown page id still gets a usable entry.
const PrimitiveKind& EDITDLG_PrimitiveKind(unsigned pageId)
{
    using V = PrimitiveValue;
    // An entry lists the accepted subtypes, the rows, the order in which rows are read back, the
    // centre, the flag for dropping signs, the reader and the writer. Moving a row means changing
    // the read order, the reader and the writer as well, since all of them address it by position.
    static const std::pair<unsigned, PrimitiveKind> kinds[] = {
        {25,
         {{100, 101, 102}, {{953, 378, V::Diameter, true, 90, 2}}, {0}, &kSphereCentre, false, readSphere, writeSphere}},
        {27,
         {{120, 121, 122},
          {{1052, 70, V::Length, true, kTop[0], 8},
           {1051, 2203, V::Length, true, kTop[1], 8},
           {1050, 1139, V::Length, true, kTop[2], 8}},
          {0, 1, 2},
          nullptr,
          false,
          readBlock,
          writeBlock}},
        {28,
         {{140, 141, 142},
          {{1101, 1139, V::Length, true, kTop[0]},
           {1100, 378, V::Diameter, true, kTop[1]},
           {1102, 2448, V::Ratio, true, kTop[2]}},
          {1, 2, 0},
          nullptr,
          false,
          readCylinder,
          writeCylinder}},
        {29,
         {{160, 161, 162},
          {{1150, 1139, V::Length, true, kTop[0]},
           {1151, 2449, V::Diameter, false, kTop[1]},
           {1152, 2448, V::Ratio, true, kTop[2]},
           {1153, 2450, V::Diameter, true, kTop[3]}},
          {0, 1, 2, 3},
          nullptr,
          true,
          readCone,
          writeCone}},
        {30,
         {{150, 151, 152},
          {{1200, 2368, V::Diameter, true, kTop[0]}, {1201, 2369, V::Diameter, true, kTop[1]}},
          {0, 1},
          &kTorusCentre,
          false,
          readTorus,
          writeTorus}},
        {31,
         {{130, 131, 132},
          {{1250, 1139, V::Length, true, kTop[0]},
           {1251, 2449, V::Diameter, false, kTop[1]},
           {1252, 2448, V::Ratio, true, kTop[2]},
           {1253, 2450, V::Diameter, true, kTop[3]},
           {1254, 2451, V::Sides, false, kTop[4]}},
          {0, 1, 2, 3, 4},
          nullptr,
          false,
          readPyramid,
          writePyramid}},
        {32,
         {{135, 136, 137},
          {{1303, 1139, V::Length, true, kTop[0]},
           {1300, 378, V::Diameter, true, kTop[1]},
           {1301, 2448, V::Ratio, true, kTop[2]},
           {1302, 2451, V::Sides, false, kTop[4]}},
          {1, 2, 0, 3},
          nullptr,
          false,
          readPrism,
          writePrism}},
        {81,
         {{163, 164, 165},
          {{3753, 2482, V::Diameter, true, 90, 2},
           {3754, 2483, V::Diameter, true, 115, 2},
           {3755, 2484, V::Diameter, true, 140, 2}},
          {0, 1, 2},
          &kEllipsoidCentre,
          false,
          readEllipsoid,
          writeEllipsoid}},
    };
    for (const auto& [id, kind] : kinds)
        if (id == pageId)
            return kind;
    // For an unknown page id: no rows, no accepted subtype, and functions that do nothing, so
    // callers need not test them before calling.
    static const PrimitiveKind none{{0, 0, 0}, {}, {}, nullptr, false, [](SolidClass&, PrimitiveValues&) {},
                                    [](SolidClass&, const PrimitiveValues&, const bool*, bool) {}};
    return none;
}

// ---------------------------------------------------------------- slab

namespace {

constexpr unsigned char kSlab = 110;
constexpr unsigned kListStyle = 0x10000000;
constexpr unsigned kPointsTitle = 2447;

// A taper of 90 degrees, or 90 plus a whole turn of 180, within 0.0001.
bool squareTaper(double degrees)
{
    // Whole turns of 180 are taken off before the comparison with 90: 270 leaves 90 and matches,
    // as does -90, while 60 is 30 short and does not.
    const double a = std::fabs(degrees);
    return std::fabs(a - 180 * std::trunc(a / 180) - 90) < kSmallest;
}

} // namespace

qozSolSlabEditPage::qozSolSlabEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, solids())
{
    add(new qozTextControl(d, kNoId, 4, stringOf(1139).c_str(), d->PageRect(1, 9, 62, 22)));
    height = add(new qozFloatControl(d, kHeight, 0, 0.0, d->PageRect(68, 6, 194, 29)));
    add(new qozTextControl(d, kNoId, 4, stringOf(1030).c_str(), d->PageRect(1, 34, 62, 47)));
    angle = add(new qozFloatControl(d, kAngle, 0, 0.0, d->PageRect(68, 31, 194, 54)));
    angle->DisplayAsAngle(1);
    add(new qozGroupControl(d, kGroup, 0, stringOf(kPointsTitle).c_str(), d->PageRect(0, 56, 194, 217)));
    const unsigned labels[3] = {kXLabel, kYLabel, kZLabel}, ids[3] = {kX, kY, kZ};
    const short labelTops[3] = {76, 99, 122}, fieldTops[3] = {72, 96, 119}, fieldBottoms[3] = {95, 118, 142};
    qozEditControl* xyz[3];
    for (int axis = 0; axis < 3; ++axis) {
        add(new qozTextControl(d, labels[axis], 4, stringOf(134 + unsigned(axis)).c_str(),
                               d->PageRect(26, labelTops[axis], 38, short(labelTops[axis] + 13))));
        xyz[axis] = add(new qozEditControl(d, ids[axis], 0, "", d->PageRect(44, fieldTops[axis], 190, fieldBottoms[axis])));
    }
    auto* list = add(new qozListControl(d, kList, kListStyle, d->PageRect(2, 144, 190, 213)));
    points.SetControls(d, list, xyz[0], xyz[1], xyz[2], kGroup);
}

bool qozSolSlabEditPage::_IsSolSlab(const EntData* e) { return EDITDLG_IsSolidOf(e, {kSlab}); }

short qozSolSlabEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid())
        return IsValid();
    if (!_IsSolSlab(e)) {
        Invalidate();
        return 0;
    }
    auto* s = static_cast<SolidClass*>(e);
    // Value 0 is the height and goes through the unit conversion; value 1 is the taper in degrees
    // and is shown as stored.
    height->MergeVal(UNIT_ConvertTo(s->data.values[0], -1));
    angle->MergeVal(s->data.values[1]);
    keep(e);
    return 1;
}

void qozSolSlabEditPage::Reset()
{
    qozSolidEditPage::Reset();
    // Takes the markers of the old selection out of the drawing. The records remain until Manage
    // calls Show again.
    points.Forget();
}

short qozSolSlabEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    if (!result)
        return result;
    // The outline's last point closes it: the slab is rebuilt from the first.
    if (entities.size() == 1 && entities[0]->AllocatedPts() && entities[0]->GetNumDefPts() > 1) {
        // One row fewer than there are points: an outline with 5 definition points lists 4.
        const long rows = entities[0]->GetNumDefPts() - 1;
        points.Show(entities[0], rows, rows);
    } else {
        points.Show(nullptr, 0, 0);
    }
    return result;
}

void qozSolSlabEditPage::showGroup(short on)
{
    Dialog()->ShowControl(kGroup, on);
    Dialog()->ShowControl(kList, on);
    // The ids are counted up from kX and kXLabel, so those of the three axes have to be
    // consecutive.
    for (unsigned axis = 0; axis < 3; ++axis) {
        Dialog()->ShowControl(kX + axis, on);
        Dialog()->ShowControl(kXLabel + axis, on);
    }
}

void qozSolSlabEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    points.Activate(active);
    // The points of several solids cannot be listed together, so the group is hidden, after the
    // base page and the list have had their turn.
    if (active && entities.size() != 1)
        showGroup(0);
}

void qozSolSlabEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kList)
        evtLST_DefPoints(id, event);
}

void qozSolSlabEditPage::evtLST_DefPoints(unsigned, qozEvent& event)
{
    // Other events of the list are left unhandled.
    if (event.reason != EVT_LIST_SELCHANGE)
        return;
    points.PointSelChange();
    event.SetHandled();
}

void qozSolSlabEditPage::ApplyChanges()
{
    // The chosen row's typed coordinates join its record; its markers go.
    const long chosen = points.Chosen();
    // The chosen index is fetched first because Forget, further down, clears it. The fields have
    // to be read into the record before that, or the last typed coordinates would be lost.
    points.HilightPoint(-1);
    if (chosen >= 0)
        points.ProcessCoords();
    // Forget keeps the records, which ApplyPts still needs in the loop below.
    points.Forget();

    const bool one = entities.size() == 1;
    // With one solid the loop runs even if neither field changed, because differing points are
    // found only inside ApplyPts.
    bool due = one;
    double newHeight = 0, newAngle = 0;
    bool heightChanged = height->ValChanged(newHeight) != 0;
    if (heightChanged) {
        due = true;
        newHeight = UNIT_ConvertFrom(newHeight, -1);
        // A refused height is reported and dropped, while the taper and the points are still
        // applied.
        if (std::fabs(newHeight) < kSmallest) {
            SYS_AlertDialog(1, stringOf(qozSolPrimitivePage::kRefusedText).c_str(), stringOf(qozSolPrimitivePage::kRefusedTitle).c_str());
            heightChanged = false;
        }
    }
    bool angleChanged = angle->ValChanged(newAngle) != 0;
    if (angleChanged) {
        due = true;
        if (squareTaper(newAngle)) {
            SYS_AlertDialog(1, stringOf(qozSolPrimitivePage::kRefusedText).c_str(), stringOf(kBadAngleTitle).c_str());
            angleChanged = false;
        }
    }
    if (!due)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<SolidClass*>(e);
        s->Undo(UNDO_MISC_DATA, 0);
        if (heightChanged)
            s->data.values[0] = newHeight;
        if (angleChanged)
            s->data.values[1] = newAngle;
        // The closing point follows the first, so that the outline stays closed.
        if (one)
            points.ApplyPts(s, [s](long i) {
                // The closing point has no row and so no record; it is moved here when the first
                // point was written, and edits of the other points leave it alone.
                if (i == 0 && s->GetNumDefPts() > 1)
                    s->SetPts(s->GetNumDefPts() - 1, s->GetPts(0));
            });
        LINK_SetRegenDue(1, s);
    }
}
