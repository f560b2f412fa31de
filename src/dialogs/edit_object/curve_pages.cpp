// The geometry pages of points, lines, circles, arcs, ellipses, conics and
// helices. Lengths are kept in inches and shown in the document's units;
// angles are degrees. Apply writes, object by object inside the dialog's
// undo command, only the values the user typed, and marks each object due.
#include "dialogs/edit_object/curve_pages.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/international_strings.h"
#include "base/math/math_upcalls.h"
#include "base/math/scalar_math.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// String numbers for text(), which looks up the labels in the international string table. They are
// separate from the control ids the header gives the fields.
constexpr unsigned kGeometryTab = 3989;
constexpr unsigned kXLabel = 134;
constexpr unsigned kYLabel = 135;
constexpr unsigned kZLabel = 136;
constexpr unsigned kLengthLabel = 70;
constexpr unsigned kAngleLabel = 623;
constexpr unsigned kDiameterLabel = 378;
constexpr unsigned kPitchLabel = 377;
constexpr unsigned kHelixAngleLabel = 1030;
constexpr unsigned kRhoLabel = 254;
constexpr unsigned kStartAngleLabel = 2117;
constexpr unsigned kEndAngleLabel = 2118;
constexpr unsigned kMarkerLabel = 2357;
// The order matters: item i of the list stands for the marker value kFirstMarker + i, so the third
// string, at index 2, stands for 12.
constexpr unsigned kMarkerItems[] = {2358, 2359, 2360, 2361};
constexpr unsigned kLineStartLabel = 2363;
constexpr unsigned kLineEndLabel = 2364;
constexpr unsigned kCentreLabel = 2365;
constexpr unsigned kArcStartLabel = 2366;
constexpr unsigned kArcEndLabel = 2367;
constexpr unsigned kMajorLabel = 2368;
constexpr unsigned kMinorLabel = 2369;
constexpr unsigned kHandText = 2386;

constexpr unsigned kDropDown = 0x10000000;
constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kAngleFormat = 6;
constexpr unsigned char kFirstMarker = 10; // a plus sign; 11 to 13 follow
// Must equal the number of strings in kMarkerItems. It bounds both the step from a stored marker
// to a list item and the step back.
constexpr unsigned kMarkerCount = 4;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

// A field that does not exist counts as blank too. The buffer has one place more than kMaxText for
// the closing zero.
bool blank(const qozEditControl* field)
{
    char t[qozEditControl::kMaxText + 1] = "";
    return field == nullptr || field->GetText(t, sizeof t) <= 0 || t[0] == 0;
}

// Has to run before the first change to an object, so that undo gets the state from before it. The
// pages call it once per object, at the top of the loop in ApplyChanges.
void recordUndo(EntData* e, UndoActionType action = UNDO_MISC_DATA)
{
    e->Undo(action, 0);
}

} // namespace

// ---------------------------------------------------------------- shared value

void EditSharedValue::later(double v)
{
    // Compares with the first object's value, not with the one before. Once set, the mark stays:
    // with 2.0, 2.5 and 2.0 the second object sets it and the third is not compared.
    if (!differs) differs = MATHU_ValChanged(value, v);
}

void EditSharedValue::laterAngle(double v)
{
    // In these pages the line angle is merged this way, while the angles of arcs and ellipses go
    // through later() as plain numbers.
    if (!differs) differs = MATHU_AngleChanged(value, v);
}

// ---------------------------------------------------------------- page base

qozCurveEditPage::qozCurveEditPage(qozEntEditDlgC* d, unsigned id, uintptr_t userData, EntType type)
    : qozEntEditCtlPage(d, id, text(kGeometryTab).c_str(), userData, EditKinds().set(size_t(type)))
{
}

// Adds a label and an edit field and returns the field, so that the page can read it on Apply. The
// label sits 4 lower than the field to line up with its text: for a top of 26 the field runs from
// 26 to 48 and the label from 30 to 43.
qozEditControl* qozCurveEditPage::row(unsigned labelString, unsigned fieldId, short top, short labelRight,
                                      short left, short right)
{
    // The label gets the id -1 because nothing addresses it later. The casts are needed as adding
    // to a short gives an int.
    add(new qozTextControl(dialog, unsigned(-1), 4, text(labelString).c_str(),
                           dialog->PageRect(1, short(top + 4), labelRight, short(top + 17))));
    return add(new qozEditControl(dialog, fieldId, 0, "", dialog->PageRect(left, top, right, short(top + 22))));
}

// Leaves in v.value the number the field shows, which typedLength later compares with the text. It
// must therefore run once per merge: in a document in millimetres 1 inch becomes 25.4, and a
// second call would turn that into 645.16.
void qozCurveEditPage::showLength(unsigned id, EditSharedValue& v)
{
    if (v.differs) {
        dialog->SetControlText(id, "");
        // The first object's value must not stand for the whole selection. From here on `differs`
        // tells how the field is read, and this 0 is only a filler.
        v.value = 0;
        return;
    }
    v.value = UNIT_ConvertTo(v.value, -1);
    dialog->SetControlText(id, v.value, 0);
}

// Needs no conversion, because angles are stored and shown in degrees; v.value stays as merged.
void qozCurveEditPage::showAngle(unsigned id, EditSharedValue& v)
{
    if (v.differs) {
        dialog->SetControlText(id, "");
        v.value = 0;
        return;
    }
    dialog->SetControlAngle(id, v.value, kAngleFormat);
}

// For values without a unit, such as a conic's rho, which must not pass through the length
// conversion.
void qozCurveEditPage::showNumber(unsigned id, EditSharedValue& v)
{
    if (v.differs) {
        dialog->SetControlText(id, "");
        v.value = 0;
        return;
    }
    dialog->SetControlText(id, v.value, 0);
}

// Works in the units of the field. On a change v.value becomes the typed number; otherwise it
// keeps the shown one. typedLength builds on this and adds the conversion.
bool qozCurveEditPage::typedNumber(qozEditControl* field, EditSharedValue& v)
{
    double typed = 0;
    bool changed = false;
    // With differing objects v.value is the filler 0, so comparing against it would miss a typed
    // 0. Any text that reads as a number counts instead, and a blank field means leave the objects
    // alone.
    if (v.differs)
        changed = !blank(field) && field->GetText(&typed) != 0;
    else
        changed = EditValChanged(field, v.value, &typed) != 0;
    if (changed) v.value = typed;
    v.write = changed ? 1 : 0;
    return changed;
}

// After a true result v.value is in inches and no longer what the field shows: 50.8 typed in a
// millimetre document leaves 2. After a false result it is still in display units and must not be
// written to an object.
bool qozCurveEditPage::typedLength(qozEditControl* field, EditSharedValue& v)
{
    if (!typedNumber(field, v)) return false;
    v.value = UNIT_ConvertFrom(v.value, -1);
    return true;
}

// The same steps as typedNumber, but with the angle readers for the text and the angle comparison
// for the change, so it cannot simply call that method.
bool qozCurveEditPage::typedAngle(qozEditControl* field, EditSharedValue& v)
{
    double typed = 0;
    bool changed = false;
    if (v.differs)
        changed = !blank(field) && field->GetAngleText(&typed) != 0;
    else
        changed = EditAngleChanged(field, v.value, &typed) != 0;
    if (changed) v.value = typed;
    v.write = changed ? 1 : 0;
    return changed;
}

// True means the caller must return 0 without keeping the object. One unsuitable object ends the
// page for the whole selection: the objects taken so far are given up as well, and later AddEntity
// calls stop at their IsValid() test.
bool qozCurveEditPage::refuse(EntData* e, bool accepted)
{
    // The drawing view test runs only for an object of the right kind.
    if (accepted && AUXVIEW_IsFeature(e) == 0) return false;
    Invalidate();
    forgetAll();
    return true;
}

// A nonzero `same` keeps the object's own coordinate. With p (1, 2, 3), typed (9, 0, 0) and same
// {0, 1, 1} the result is (9, 2, 3), so objects in different places keep what the user did not
// touch.
Pt3D qozCurveEditPage::withTyped(Pt3D p, const Pt3D& typed, const short same[3])
{
    if (!same[0]) p.x = typed.x;
    if (!same[1]) p.y = typed.y;
    if (!same[2]) p.z = typed.z;
    return p;
}

namespace {

// A point's three rows: the first labelled with `xLabel`, then Y and Z.
template <class Row>
void pointRows(qozPt3DEditSet& set, unsigned xLabel, unsigned xId, short top, short step, Row row)
{
    // The Y and Z fields take the two ids after xId, so the ids in the header must leave room for
    // them: on the line page 302 is followed by 303 and 304, and the end point begins at 305. With
    // top 58 and step 23 the rows lie at 58, 81 and 104.
    qozEditControl* x = row(xLabel, xId, top);
    qozEditControl* y = row(kYLabel, xId + 1, short(top + step));
    qozEditControl* z = row(kZLabel, xId + 2, short(top + 2 * step));
    // From here the set merges, shows and reads the three coordinates through these fields.
    set.SetFields(x, y, z);
}

// The typed point of a set, with the coordinates left alone marked.
struct TypedPoint {
    // Use a coordinate of p only where its `same` is 0; withTyped does that. Before read() all
    // three are marked as left alone, so nothing would be replaced.
    Pt3D p;
    short same[3] = {1, 1, 1};
    bool changed = false;
    void read(qozPt3DEditSet& set) { changed = set.ExtractPt(p, &same[0], &same[1], &same[2]) != 0; }
};

} // namespace

// ---------------------------------------------------------------- point

qozPointEditPage::qozPointEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_POINT)
{
    // Wraps row() because its default arguments do not carry over to pointRows, which calls its
    // row maker with three arguments.
    auto r = [&](unsigned l, unsigned id, short top) { return row(l, id, top); };
    pointRows(at, kXLabel, kX, 1, 26, r);
    add(new qozTextControl(d, unsigned(-1), 4, text(kMarkerLabel).c_str(), d->PageRect(1, 83, 62, 96)));
    markerList = add(new qozDropDownControl(d, kMarker, kDropDown, d->PageRect(68, 79, 194, 220)));
    // Items are added in table order, as the item number is turned into the marker value by
    // arithmetic.
    for (unsigned n : kMarkerItems)
        markerList->AddItem(text(n).c_str());
}

short qozPointEditPage::AddEntity(EntData* e)
{
    // A null object is passed over without spoiling the page: the answer is just whether the page
    // still takes objects. The other pages begin the same way.
    if (e == nullptr || !IsValid()) return IsValid();
    const bool isPoint =
        e->m_flags.type == ENT_POINT && (e->m_flags.subType == 0 || e->m_flags.subType == 53);
    if (refuse(e, isPoint)) return 0;
    // A point keeps its marker in the place of the pen's start arrow.
    const unsigned char k = e->m_flags.pen.GetArrowStart();
    if (entities.empty()) {
        kind = k;
        kindDiffers = 0;
    } else if (!kindDiffers && k != kind) {
        kindDiffers = 1;
    }
    // The first object needs no separate case here, since Reset has emptied the set.
    at.MergePt(e->GetPts(0));
    // Comes last, because entities.empty() above is how the first object is recognised.
    keep(e);
    return 1;
}

// Clears the base page and then all merged state, so that the next selection does not mix with the
// values of the last one.
void qozPointEditPage::Reset()
{
    qozCurveEditPage::Reset();
    at.Reset();
    kind = 0;
    kindDiffers = 0;
    loadedItem = QOZ_LIST_NONE;
}

short qozPointEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    // A kind without a picture of its own shows no item, so that only an
    // item the user chooses is written.
    loadedItem = QOZ_LIST_NONE;
    // A marker of 12 selects item 2; 9 or 14 lies outside the range and selects none. The lower
    // bound also keeps the unsigned subtraction from wrapping.
    if (!kindDiffers && kind >= kFirstMarker && kind < kFirstMarker + kMarkerCount)
        loadedItem = unsigned(kind - kFirstMarker);
    if (kindDiffers) kind = 0;
    markerList->SetCurItem(loadedItem);
    return at.Manage();
}

void qozPointEditPage::ApplyChanges()
{
    TypedPoint p;
    p.read(at);
    unsigned item = QOZ_LIST_NONE;
    // Choosing the item that was loaded is no change. If none was loaded, because the markers
    // differ or have no picture, any of the four items counts as chosen.
    const bool chosen =
        markerList->GetCurItem(&item) && item != QOZ_LIST_NONE && item < kMarkerCount && item != loadedItem;
    // Leaves before the loop, so that an Apply without changes records no undo and marks nothing
    // due.
    if (!chosen && !p.changed) return;
    for (EntData* e : entities) {
        recordUndo(e);
        // Starts from each object's own point; points that differ in Y and Z still do after a new
        // X is typed.
        if (p.changed) e->SetPts(0, withTyped(e->GetPts(0), p.p, p.same));
        if (chosen) e->m_flags.pen.SetArrowStart(static_cast<unsigned char>(kFirstMarker + item));
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- line

qozLineEditPage::qozLineEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_LINE)
{
    // Wider labels than the default of row(): they end at 82 and the fields start at 87.
    auto r = [&](unsigned l, unsigned id, short top) { return row(l, id, top, 82, 87); };
    lengthField = r(kLengthLabel, kLength, 2);
    angleField = r(kAngleLabel, kAngle, 30);
    pointRows(start, kLineStartLabel, kStartX, 58, 23, r);
    pointRows(end, kLineEndLabel, kEndX, 132, 23, r);
}

short qozLineEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, e->m_flags.type == ENT_LINE)) return 0;
    auto* l = static_cast<LineClass*>(e);
    if (entities.empty()) {
        // Keeps the inputs of the two calls below, so that later lines made of the same numbers
        // can skip them.
        first = FirstLine(*l);
        length.first(l->Length());
        // Once both length and angle differ there is nothing left to measure, and the later lines
        // only merge their end points.
        angle.first(l->Angle());
    } else if (!length.differs || !angle.differs) {
        // Each later line is measured against the first by the tolerances
        // of the shown values; a line made of the same numbers as the first
        // has its length or angle without computing them.
        if (!length.differs && !first.sameLength(*l))
            length.later(l->Length());
        if (!angle.differs && !first.sameAngle(*l))
            angle.laterAngle(l->Angle());
    }
    start.MergePt(l->GetPts(0));
    end.MergePt(l->GetPts(1));
    keep(e);
    return 1;
}

namespace {

// Stricter than ==: 0.0 and -0.0 do not match here. A false answer costs no more than computing
// the value after all, while a true one means that the computation would start from identical
// input.
inline bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
inline bool sameBits(const Pt3D& a, const Pt3D& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

} // namespace

qozLineEditPage::FirstLine::FirstLine(const LineClass& l)
{
    const long n = l.GetNumDefPts();
    const Pt3D* p = l.ReadPts();
    xAxis = MATH_ConstructionXAxis();
    // With fewer than two points hasRun and twoPoints stay false. Both tests then answer false and
    // each later line is measured in full.
    if (p == nullptr || n < 2)
        return;
    // The numbers the line's own Length and Angle start from.
    run = p[1] - p[0];
    // Not always equal to xAxis, because adding and subtracting the start rounds: at x = 1e16 an
    // axis x of 1 is lost and comes back as 0. The angle therefore depends on where the line
    // starts, and this is kept to compare that rounding too.
    axis = (p[0] + xAxis) - p[0];
    V3DistSquared(p[0], p[1], &squaredLength);
    // The length shortcut is for lines of exactly two points; the angle shortcut is satisfied with
    // two or more.
    twoPoints = n == 2;
    hasRun = true;
}

bool qozLineEditPage::FirstLine::sameLength(const LineClass& l) const
{
    const Pt3D* p = l.ReadPts();
    if (!twoPoints || p == nullptr || l.GetNumDefPts() != 2)
        return false;
    // The same run has the same length; else the same squared length does.
    if (sameBits(p[1] - p[0], run))
        return true;
    // Catches lines of equal length in another direction: runs of (3, 4, 0) and (4, 3, 0) both
    // give 25.
    double squared = 0;
    V3DistSquared(p[0], p[1], &squared);
    return sameBits(squared, squaredLength);
}

bool qozLineEditPage::FirstLine::sameAngle(const LineClass& l) const
{
    const Pt3D* p = l.ReadPts();
    if (!hasRun || p == nullptr || l.GetNumDefPts() < 2)
        return false;
    // Both parts must match. The same run from another start can see a differently rounded axis,
    // and an equal length says nothing about direction.
    return sameBits(p[1] - p[0], run) && sameBits((p[0] + xAxis) - p[0], axis);
}

void qozLineEditPage::Reset()
{
    qozCurveEditPage::Reset();
    length.clear();
    angle.clear();
    // Also drops the stored x axis, so that the next selection reads the construction plane as it
    // is then.
    first = FirstLine();
    start.Reset();
    end.Reset();
}

short qozLineEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    // Turns `length` into display units, so all lines must have been merged before this point.
    showLength(kLength, length);
    showAngle(kAngle, angle);
    if (!start.Manage()) return 0;
    return end.Manage();
}

void qozLineEditPage::ApplyChanges()
{
    // All fields are read before the first line is written, each by its own statement: joined with
    // || the later ones would be skipped after the first change and their typed values lost.
    const bool newLength = typedLength(lengthField, length);
    const bool newAngle = typedAngle(angleField, angle);
    TypedPoint a, b;
    a.read(start);
    b.read(end);
    if (!newLength && !newAngle && !a.changed && !b.changed) return;
    // Every change typed is applied, each on the line as the one before left
    // it: the end points first, then the angle about the start, then the
    // length along that direction.
    EntInterfaceState& st = ENT_State();
    // The earlier state is put back at the end instead of 0, so that a batch already open around
    // this one stays open. Nothing may leave the function between the two.
    const uint8_t batch = st.linkBatchState;
    st.linkBatchState = 1;
    for (EntData* e : entities) {
        auto* l = static_cast<LineClass*>(e);
        recordUndo(e);
        if (a.changed) l->SetPts(0, withTyped(l->GetPts(0), a.p, a.same));
        if (b.changed) l->SetPts(1, withTyped(l->GetPts(1), b.p, b.same));
        // The angle must come before the length. For a line from (0, 0) to (3, 4) with angle 0 and
        // length 10 typed, the end moves to (5, 0) and then to (10, 0).
        if (newAngle) l->Angle(angle.value);
        if (newLength) l->Length(length.value);
        LINK_SetRegenDue(1, e);
    }
    st.linkBatchState = batch;
}

// ---------------------------------------------------------------- circle

qozCircleEditPage::qozCircleEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_CIRCLE)
{
    auto r = [&](unsigned l, unsigned id, short top) { return row(l, id, top); };
    diameterField = r(kDiameterLabel, kDiameter, 4);
    pointRows(centre, kCentreLabel, kCentreX, 61, 26, r);
}

// Full circles and arcs share the type ENT_CIRCLE and are told apart by subtype. No subtype is
// listed both here and in _IsArc, so no object fits both pages; one in neither list is refused by
// both.
short qozCircleEditPage::_IsCircle(EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_CIRCLE) return 0;
    switch (e->m_flags.subType) {
    case 1:
    case 2:
    case 3:
    case 7:
        return 1;
    default:
        return 0;
    }
}

short qozCircleEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, _IsCircle(e) != 0)) return 0;
    auto* c = static_cast<CircleClass*>(e);
    // The tolerance applies to the diameter, as that is what is shown: radii 0.6e-8 apart give
    // diameters 1.2e-8 apart, which differ.
    if (entities.empty())
        diameter.first(2 * c->Radius());
    else
        diameter.later(2 * c->Radius());
    centre.MergePt(c->Center());
    keep(e);
    return 1;
}

void qozCircleEditPage::Reset()
{
    qozCurveEditPage::Reset();
    diameter.clear();
    centre.Reset();
}

short qozCircleEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    showLength(kDiameter, diameter);
    return centre.Manage();
}

void qozCircleEditPage::ApplyChanges()
{
    const bool newDiameter = typedLength(diameterField, diameter);
    TypedPoint c;
    c.read(centre);
    if (!newDiameter && !c.changed) return;
    for (EntData* e : entities) {
        auto* circle = static_cast<CircleClass*>(e);
        recordUndo(e);
        // The typed diameter is already in inches here: 50.8 in a millimetre document became 2,
        // which gives a radius of 1.
        if (newDiameter) circle->ModifyRadius(diameter.value * 0.5);
        // The centre is read from the circle after the radius step, so untouched coordinates are
        // the current ones.
        if (c.changed) circle->ModifyCenter(withTyped(circle->Center(), c.p, c.same));
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- arc

qozArcEditPage::qozArcEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_CIRCLE)
{
    // The labels as wide as "Start Angle".
    auto r = [&](unsigned l, unsigned id, short top) { return row(l, id, top, 80, 86); };
    diameterField = r(kDiameterLabel, kDiameter, 1);
    startField = r(kStartAngleLabel, kStartAngle, 27);
    endField = r(kEndAngleLabel, kEndAngle, 50);
    pointRows(start, kArcStartLabel, kStartX, 76, 23, r);
    pointRows(end, kArcEndLabel, kEndX, 148, 23, r);
}

// The counterpart of _IsCircle for the remaining curves of type ENT_CIRCLE; a subtype added to one
// list must stay out of the other.
short qozArcEditPage::_IsArc(EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_CIRCLE) return 0;
    switch (e->m_flags.subType) {
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
        return 1;
    default:
        return 0;
    }
}

short qozArcEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, _IsArc(e) != 0)) return 0;
    auto* c = static_cast<CircleClass*>(e);
    if (entities.empty()) {
        diameter.first(2 * c->Radius());
        startAngle.first(c->StartAngle());
        endAngle.first(c->EndAngle());
    } else {
        // Each of the three values carries its own mark, so arcs of one diameter but different
        // angles still show the diameter.
        diameter.later(2 * c->Radius());
        startAngle.later(c->StartAngle());
        endAngle.later(c->EndAngle());
    }
    // The end points are asked of the arc itself, not read as definition points by number as on
    // the line page.
    start.MergePt(c->StartPt());
    end.MergePt(c->EndPt());
    keep(e);
    return 1;
}

void qozArcEditPage::Reset()
{
    qozCurveEditPage::Reset();
    diameter.clear();
    startAngle.clear();
    endAngle.clear();
    start.Reset();
    end.Reset();
}

short qozArcEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    showLength(kDiameter, diameter);
    showAngle(kStartAngle, startAngle);
    if (!start.Manage()) return 0;
    showAngle(kEndAngle, endAngle);
    return end.Manage();
}

void qozArcEditPage::ApplyChanges()
{
    const bool newDiameter = typedLength(diameterField, diameter);
    const bool newStart = typedAngle(startField, startAngle);
    const bool newEnd = typedAngle(endField, endAngle);
    TypedPoint a, b;
    a.read(start);
    b.read(end);
    if (!newDiameter && !newStart && !newEnd && !a.changed && !b.changed) return;
    for (EntData* e : entities) {
        auto* c = static_cast<CircleClass*>(e);
        recordUndo(e);
        // The order decides the result when several values are typed: the points come after the
        // diameter and angles and so act on the arc those produced. On the line page the points
        // come first.
        if (newDiameter) c->ModifyRadius(diameter.value * 0.5);
        if (newStart) c->ModifyStartAngle(startAngle.value);
        if (newEnd) c->ModifyEndAngle(endAngle.value);
        // Each step works on the arc as the one before left it.
        if (a.changed) c->ModifyStartPt(withTyped(c->StartPt(), a.p, a.same));
        // EndPt() is called only now, after a possible move of the start, so the coordinates not
        // typed come from the arc as it stands.
        if (b.changed) c->ModifyEndPt(withTyped(c->EndPt(), b.p, b.same));
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- ellipse

qozEllipseEditPage::qozEllipseEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_ELLIPSE)
{
    // The labels as wide as "Major Diameter".
    auto r = [&](unsigned l, unsigned id, short top) { return row(l, id, top, 104, 108, 230); };
    // ApplyChanges reads these by position: major, minor, start angle, end angle.
    field[0] = r(kMajorLabel, kMajor, 6);
    field[1] = r(kMinorLabel, kMinor, 32);
    field[2] = r(kStartAngleLabel, kStartAngle, 64);
    field[3] = r(kEndAngleLabel, kEndAngle, 90);
    pointRows(centre, kCentreLabel, kCentreX, 123, 26, r);
}

short qozEllipseEditPage::_IsEllipse(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_ELLIPSE ? 1 : 0;
}

short qozEllipseEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, _IsEllipse(e) != 0)) return 0;
    auto* el = static_cast<EllipseClass*>(e);
    // Runs parallel to `shared` below; a value moved in one array must move in the other. The two
    // axes are doubled because the page shows diameters.
    const double values[4] = {2 * el->MajorRadius(), 2 * el->MinorRadius(), el->StartAngle(), el->EndAngle()};
    EditSharedValue* shared[4] = {&major, &minor, &startAngle, &endAngle};
    for (int i = 0; i < 4; ++i) {
        // The answer is the same in all four rounds, as keep(e) runs after the loop.
        if (entities.empty())
            shared[i]->first(values[i]);
        else
            shared[i]->later(values[i]);
    }
    centre.MergePt(el->Center());
    keep(e);
    return 1;
}

void qozEllipseEditPage::Reset()
{
    qozCurveEditPage::Reset();
    major.clear();
    minor.clear();
    startAngle.clear();
    endAngle.clear();
    centre.Reset();
}

short qozEllipseEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    showLength(kMajor, major);
    showLength(kMinor, minor);
    showAngle(kStartAngle, startAngle);
    showAngle(kEndAngle, endAngle);
    return centre.Manage();
}

void qozEllipseEditPage::ApplyChanges()
{
    const bool newMajor = typedLength(field[0], major);
    const bool newMinor = typedLength(field[1], minor);
    const bool newStart = typedAngle(field[2], startAngle);
    const bool newEnd = typedAngle(field[3], endAngle);
    TypedPoint c;
    c.read(centre);
    if (!newMajor && !newMinor && !newStart && !newEnd && !c.changed) return;
    for (EntData* e : entities) {
        auto* el = static_cast<EllipseClass*>(e);
        recordUndo(e);
        // Called with an argument these methods set the value, without one they return it. The
        // typed diameters are halved again to fit them.
        if (newMajor) el->MajorRadius(major.value * 0.5);
        if (newMinor) el->MinorRadius(minor.value * 0.5);
        if (newStart) el->StartAngle(startAngle.value);
        if (newEnd) el->EndAngle(endAngle.value);
        if (c.changed) el->Center(withTyped(el->Center(), c.p, c.same));
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- conic

qozConicEditPage::qozConicEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_CONIC)
{
    rhoField = row(kRhoLabel, kRho, 2);
    auto r = [&](unsigned l, unsigned id, short top) { return row(l, id, top); };
    pointRows(start, kLineStartLabel, kStartX, 58, 26, r);
    pointRows(end, kLineEndLabel, kEndX, 140, 26, r);
}

short qozConicEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, e->m_flags.type == ENT_CONIC)) return 0;
    auto* c = static_cast<ConicClass*>(e);
    // Rho is merged as stored and shown through showNumber, with no conversion of units on the way
    // in or out.
    if (entities.empty())
        rho.first(c->Rho());
    else
        rho.later(c->Rho());
    start.MergePt(e->GetPts(0));
    end.MergePt(e->GetPts(1));
    keep(e);
    return 1;
}

void qozConicEditPage::Reset()
{
    qozCurveEditPage::Reset();
    rho.clear();
    start.Reset();
    end.Reset();
}

short qozConicEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    showNumber(kRho, rho);
    if (!start.Manage()) return 0;
    return end.Manage();
}

void qozConicEditPage::ApplyChanges()
{
    const bool newRho = typedNumber(rhoField, rho);
    TypedPoint a, b;
    a.read(start);
    b.read(end);
    if (!newRho && !a.changed && !b.changed) return;
    for (EntData* e : entities) {
        auto* c = static_cast<ConicClass*>(e);
        recordUndo(e);
        // Writes straight into the definition points. They are set before rho, so that ModifyRho
        // works on the conic with its new ends.
        if (a.changed) c->RefPts(0) = withTyped(c->GetPts(0), a.p, a.same);
        if (b.changed) c->RefPts(1) = withTyped(c->GetPts(1), b.p, b.same);
        // The conic keeps rho between 0.501 and 0.999.
        if (newRho) c->ModifyRho(rho.value);
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- helix

qozHelixEditPage::qozHelixEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozCurveEditPage(d, kPageId, userData, ENT_KERNEL_CURVE)
{
    // These controls hold and merge their numbers themselves, so the page has no EditSharedValue
    // for them and asks ValChanged on Apply.
    auto number = [&](unsigned label, unsigned id, short top) {
        add(new qozTextControl(d, unsigned(-1), 4, text(label).c_str(),
                               d->PageRect(1, short(top + 4), 62, short(top + 17))));
        return add(new qozFloatControl(d, id, 0, 0.0, d->PageRect(68, top, 194, short(top + 22))));
    };
    diameterField = number(kDiameterLabel, kDiameter, 6);
    pitchField = number(kPitchLabel, kPitch, 30);
    lengthField = number(kLengthLabel, kLength, 53);
    angleField = number(kHelixAngleLabel, kAngle, 76);
    angleField->DisplayAsAngle(1);
    handBox = add(
        new qozCheckBtnControl(d, kHand, kCheckBox, text(kHandText).c_str(), d->PageRect(68, 101, 210, 115)));
}

short qozHelixEditPage::_IsSolHelix(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_KERNEL_CURVE && e->m_flags.subType == kHelixForm ? 1 : 0;
}

short qozHelixEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, _IsSolHelix(e) != 0)) return 0;
    auto* h = static_cast<ACurveClass*>(e);
    // Brought to 0 or 1, as it is compared with `hand` and decides the state of the check box.
    const short itsHand = h->HelixHand() != 0 ? 1 : 0;
    if (entities.empty()) {
        // The first helix sets the fields and later ones are merged into them. Lengths go in
        // already converted to display units, so ValChanged gives display units back.
        pitchField->SetVal(UNIT_ConvertTo(h->HelixPitch(), -1));
        diameterField->SetVal(UNIT_ConvertTo(h->HelixDiameter(), -1));
        lengthField->SetVal(UNIT_ConvertTo(h->HelixLength(), -1));
        angleField->SetVal(h->HelixAngle());
        hand = itsHand;
        handDiffers = 0;
    } else {
        pitchField->MergeVal(UNIT_ConvertTo(h->HelixPitch(), -1));
        diameterField->MergeVal(UNIT_ConvertTo(h->HelixDiameter(), -1));
        lengthField->MergeVal(UNIT_ConvertTo(h->HelixLength(), -1));
        angleField->MergeVal(h->HelixAngle());
        if (itsHand != hand) handDiffers = 1;
    }
    keep(e);
    return 1;
}

// The number fields are not touched here; SetVal replaces their contents when the next first helix
// is added.
void qozHelixEditPage::Reset()
{
    qozCurveEditPage::Reset();
    hand = 0;
    handDiffers = 0;
}

short qozHelixEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    if (handDiffers) {
        handBox->SetUnknown();
        // Matches neither hand, so that ApplyChanges takes either state of the box as a change.
        // With differing helices even a choice equal to the first one's hand has to be written to
        // the rest.
        hand = -1;
    } else {
        handBox->SetChecked(hand);
    }
    return 1;
}

void qozHelixEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kHand) evtCHK_Hand(event);
}

void qozHelixEditPage::evtCHK_Hand(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    // The unknown state is there to show differing helices, not to be chosen; a hit that leaves
    // the box in it ends as unchecked.
    if (handBox->IsUnknown()) handBox->SetUnchecked();
    event.SetHandled();
}

void qozHelixEditPage::ApplyChanges()
{
    double diameter = 0, pitch = 0, length = 0, angle = 0;
    // A zero diameter or pitch is passed over without a message and the helices keep theirs.
    const bool newDiameter = diameterField->ValChanged(diameter) && !MATHU_ValIsZero(diameter);
    const bool newPitch = pitchField->ValChanged(pitch) && !MATHU_ValIsZero(pitch);
    // Zero is let through here, unlike above, because a length of 0 stands for a helix of no fixed
    // length.
    const bool newLength = lengthField->ValChanged(length) != 0;
    // The bounds themselves are excluded: 89.9 is written, 90 is ignored.
    const bool newAngle = angleField->ValChanged(angle) && angle > -90 && angle < 90;
    short newHand = hand;
    bool handChanged = false;
    // A box still unknown passes neither test, so differing hands stay as they are.
    if (handBox->IsChecked() && hand != 1)
        newHand = 1, handChanged = true;
    else if (handBox->IsUnchecked() && hand != 0)
        newHand = 0, handChanged = true;
    if (!newDiameter && !newPitch && !newLength && !newAngle && !handChanged) return;
    // Converts all three whether typed or not; the flags below decide which are written.
    diameter = UNIT_ConvertFrom(diameter, -1);
    pitch = UNIT_ConvertFrom(pitch, -1);
    length = UNIT_ConvertFrom(length, -1);
    for (EntData* e : entities) {
        auto* h = static_cast<ACurveClass*>(e);
        recordUndo(e);
        if (newDiameter) h->HelixDiameter(diameter);
        if (newPitch) h->HelixPitch(pitch);
        if (newLength) {
            // Must be read before the new length is set, since the old one tells whether the axis
            // follows.
            const double old = h->HelixLength();
            h->HelixLength(length);
            // A helix of a fixed length keeps its axis that long; one of no
            // fixed length keeps its axis end where it is.
            if (!MATHU_ValIsZero(old) && length > 0 && h->GetNumDefPts() >= 2) {
                const Pt3D base = h->GetPts(0);
                const Pt3D axis = h->GetPts(1) - base;
                // A vector times a number is the vector brought to that length.
                if (axis.length() > 0) h->SetPts(1, base + axis * length);
            }
        }
        if (newAngle) h->HelixAngle(angle);
        if (handChanged) h->HelixHand(newHand);
        LINK_SetRegenDue(1, e);
    }
}

// ---------------------------------------------------------------- maker

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeCurvePage(const char* name, qozEntEditDlgC* d, uintptr_t data)
{
    // The names are compared exactly, including case, and are plain strings: renaming a class does
    // not change them, and a new page needs its own line here to be made by name.
    if (name == nullptr) return nullptr;
    if (std::strcmp(name, "qozPointEditPage") == 0) return std::make_unique<qozPointEditPage>(d, data);
    if (std::strcmp(name, "qozLineEditPage") == 0) return std::make_unique<qozLineEditPage>(d, data);
    if (std::strcmp(name, "qozCircleEditPage") == 0) return std::make_unique<qozCircleEditPage>(d, data);
    if (std::strcmp(name, "qozArcEditPage") == 0) return std::make_unique<qozArcEditPage>(d, data);
    if (std::strcmp(name, "qozEllipseEditPage") == 0) return std::make_unique<qozEllipseEditPage>(d, data);
    if (std::strcmp(name, "qozConicEditPage") == 0) return std::make_unique<qozConicEditPage>(d, data);
    if (std::strcmp(name, "qozHelixEditPage") == 0) return std::make_unique<qozHelixEditPage>(d, data);
    return nullptr;
}
