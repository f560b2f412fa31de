// The polygon page of the object editing dialog.
#include "dialogs/edit_object/polygon_page.h"

#include <cmath>
#include <cstring>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "entities/core/links.h"
#include "entities/curves/polygon.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Lets the outline, fill and measurements of the selected polygons be edited together. AddEntity
// folds each polygon into values shared by the selection, Manage puts these into the controls,
// Activate shows the fields that suit the shared kind, and ApplyChanges reads the controls back
// and writes what changed to each polygon. Manage has to run before ApplyChanges, because it
// replaces a differing switch or count with a number that no control can give, and the reading
// compares against that number. Measurements of regular polygons and stars are taken from the
// distances between their first definition points.
constexpr unsigned kOutlineLabel = 2377;
constexpr unsigned kFillLabel = 2378;
constexpr unsigned kOffItem = 2379;
constexpr unsigned kOnItem = 2380;
constexpr unsigned kDiameterLabel = 378;
constexpr unsigned kSidesLabel = 2381;
constexpr unsigned kInscribedLabel = 2382;
constexpr unsigned kCircumscribedItem = 2383;
constexpr unsigned kInscribedItem = 2384;
constexpr unsigned kLengthLabel = 70;
constexpr unsigned kWidthLabel = 2203;
constexpr unsigned kOuterLabel = 5761;
constexpr unsigned kInnerLabel = 5762;
constexpr unsigned kPointsLabel = 5760;
constexpr unsigned kDropDown = 0x10000000;

// freePolygon() in the header tests the literal 5, so this number and that one have to change
// together.
constexpr unsigned char kFree = 5;
constexpr unsigned char kInscribedKind = 7;
constexpr unsigned char kCircumscribedKind = 8;
constexpr unsigned char kStar = 13;
constexpr short kMostSides = 100;
constexpr short kMostStarPoints = 50;

// Each set names the fields of one kind together with their labels, for example fields 552 to 554
// and labels 555 to 557. The sets are laid out over the same places on the page, so an id left out
// of its set would not be hidden when another kind is shown.
constexpr unsigned kRegularSet[] = {552, 553, 554, 555, 556, 557};
constexpr unsigned kRectangleSet[] = {558, 559, 560, 561};
constexpr unsigned kStarSet[] = {570, 571, 572, 573, 574, 575};
constexpr unsigned kFreeSet[] = {562, 563, 564, 565, 566, 567, 568, 569};

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

bool regular(unsigned char k)
{
    return k == kInscribedKind || k == kCircumscribedKind;
}
bool rectangle(unsigned char k)
{
    return k >= 9 && k <= 12;
}

// A missing list and a list without a current row give the same answer, QOZ_LIST_NONE, which the
// reading code takes as "leave the value as it is".
unsigned chosen(qozDropDownControl* list)
{
    unsigned index = QOZ_LIST_NONE;
    if (list == nullptr || !list->GetCurItem(&index)) return QOZ_LIST_NONE;
    return index;
}

} // namespace

qozPolygonEditPage::qozPolygonEditPage(qozEntEditDlgC* d, uintptr_t userData)
    : qozPointListPage(d, kPageId, userData, ENT_POLYGON, {kGroup, kX, 566, kList})
{
    auto label = [&](unsigned id, unsigned string, short top) {
        add(new qozTextControl(d, id, 4, text(string).c_str(), d->PageRect(1, top, 62, short(top + 13))));
    };
    auto onOff = [&](unsigned id, short top) {
        auto* list =
            add(new qozDropDownControl(d, id, kDropDown, d->PageRect(68, top, 194, short(top + 80))));
        // Row 0 has to be off and row 1 on, since showSwitch and readSwitch use the row number as
        // the switch's value.
        list->AddItem(text(kOffItem).c_str());
        list->AddItem(text(kOnItem).c_str());
        return list;
    };
    auto field = [&](unsigned id, short top) {
        return add(new qozEditControl(d, id, 0, "", d->PageRect(68, top, 194, short(top + 22))));
    };
    // The labels of outline and fill can do without an id of their own because they belong to
    // every kind; the labels further down need one so that showSet can hide them.
    label(unsigned(-1), kOutlineLabel, 8);
    outlineList = onOff(kOutline, 4);
    label(unsigned(-1), kFillLabel, 29);
    fillList = onOff(kFill, 26);

    label(555, kDiameterLabel, 58);
    diameterField = field(kDiameter, 55);
    label(556, kSidesLabel, 82);
    field(kSides, 79);
    label(557, kInscribedLabel, 106);
    inscribedList = add(new qozDropDownControl(d, kInscribed, kDropDown, d->PageRect(68, 103, 194, 215)));
    // Manage and ApplyChanges count on this order: row 0 stands for kind 8 and row 1 for kind 7.
    inscribedList->AddItem(text(kCircumscribedItem).c_str());
    inscribedList->AddItem(text(kInscribedItem).c_str());

    label(560, kLengthLabel, 58);
    lengthField = field(kLength, 55);
    label(561, kWidthLabel, 82);
    widthField = field(kWidth, 79);

    label(573, kOuterLabel, 58);
    outerField = field(kOuter, 55);
    label(574, kInnerLabel, 82);
    innerField = field(kInner, 79);
    label(575, kPointsLabel, 106);
    field(kPoints, 103);

    buildGroup(48, 64, 26, 44, 133);
}

short qozPolygonEditPage::_IsPolygon(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_POLYGON && AUXVIEW_IsFeature(e) == 0 ? 1 : 0;
}

// A null object, or a page already invalid, changes nothing and returns the page's present state.
// The object is kept only after merging, because an empty `entities` is what marks the first
// polygon, whose values start the comparison.
short qozPolygonEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (refuse(e, points.List() != nullptr && _IsPolygon(e))) return 0;
    auto* p = static_cast<PolyClass*>(e);
    const short hasOutline = p->Info().frame != 0 ? 1 : 0;
    // Patterns are reduced to 0 or 1 before they are compared, so two polygons with different fill
    // patterns still agree on being filled.
    const short filled = p->Info().fillPattern != 0 ? 1 : 0;
    if (entities.empty()) {
        outline.value = hasOutline;
        fill.value = filled;
        _MergeData(p, 1);
    } else {
        if (!outline.differs && outline.value != hasOutline) outline.differs = 1;
        if (!fill.differs && fill.value != filled) fill.differs = 1;
        _MergeData(p, 0);
    }
    keep(e);
    return 1;
}

// The first polygon sets the kind, and a later one of another kind turns it into kMixedKind for
// good until Reset. Kinds 7 and 8 count as different here although both are regular. A mixed kind
// passes none of the kind tests, so from then on only outline and fill can be edited.
void qozPolygonEditPage::_MergeData(PolyClass* p, short first)
{
    if (first) {
        kind = p->Kind();
    } else {
        if (kind == kMixedKind) return;
        if (p->Kind() != kind) {
            kind = kMixedKind;
            return;
        }
    }
    // Twice the distance from point 0, the centre, to point i: a centre at (1, 1) and a point at
    // (4, 5) give 10. A polygon without that point gives 0.
    auto distance = [&](long i) {
        return p->GetNumDefPts() > i ? 2 * (p->GetPts(i) - p->GetPts(0)).length() : 0.0;
    };
    auto mergeCount = [&](Count& c, short v) {
        if (first)
            c.value = v, c.differs = 0;
        else if (!c.differs && c.value != v)
            c.differs = 1;
    };
    auto mergeValue = [&](EditSharedValue& s, double v) {
        if (first)
            s.first(v);
        else
            s.later(v);
    };
    if (regular(kind)) {
        mergeCount(sides, short(p->Info().sides));
        mergeValue(diameter, distance(1));
    } else if (rectangle(kind)) {
        mergeValue(length, p->Info().length);
        mergeValue(width, p->Info().width);
    } else if (kind == kStar) {
        mergeCount(starPoints, short(p->Info().sides));
        mergeValue(outer, distance(1));
        mergeValue(inner, distance(2));
    }
}

void qozPolygonEditPage::Reset()
{
    qozPointListPage::Reset();
    outline = fill = Switch();
    sides = starPoints = Count();
    for (EditSharedValue* v : {&diameter, &length, &width, &outer, &inner})
        v->clear();
    kind = newKind = 0;
}

void qozPolygonEditPage::showSwitch(qozDropDownControl* list, Switch& s)
{
    if (s.differs) {
        // 99 equals neither 0 nor 1, so choosing either row later counts as a change. With the
        // first polygon's value left here, choosing that same value for all of them would go
        // unnoticed.
        s.value = kMixedSwitch;
        list->SetCurItem(QOZ_LIST_NONE);
    } else {
        list->SetCurItem(unsigned(s.value));
    }
}

void qozPolygonEditPage::showCount(unsigned id, Count& c)
{
    if (c.differs) {
        // No count that readCount accepts equals -1, so whatever valid number is typed into the
        // emptied field is written to all polygons.
        c.value = -1;
        dialog->SetControlText(id, "");
    } else {
        dialog->SetControlText(id, c.value);
    }
}

short qozPolygonEditPage::Manage()
{
    if (points.List() == nullptr || !qozPointListPage::Manage()) return 0;
    showSwitch(outlineList, outline);
    showSwitch(fillList, fill);
    if (freePolygon()) {
        // The last point closes the outline on the first: not listed.
        const long n = entities[0]->GetNumDefPts();
        points.Show(entities[0], n - 1, n - 1);
    } else {
        // Clears out the rows and records of a free polygon that was listed earlier.
        points.Show(nullptr, 0, 0);
    }
    if (regular(kind)) {
        showLength(kDiameter, diameter);
        showCount(kSides, sides);
        inscribedList->SetCurItem(kind == kInscribedKind ? 1u : 0u);
    } else if (rectangle(kind)) {
        showLength(kLength, length);
        showLength(kWidth, width);
    } else if (kind == kStar) {
        showLength(kOuter, outer);
        showLength(kInner, inner);
        showCount(kPoints, starPoints);
    }
    return 1;
}

void qozPolygonEditPage::showSet(const unsigned* ids, size_t n, bool show)
{
    for (size_t i = 0; i < n; ++i)
        dialog->ShowControl(ids[i], show ? 1 : 0);
}

void qozPolygonEditPage::Activate(short active, short setFocus)
{
    // The base page goes first, so that the choice of visible sets made below is the one that
    // stands.
    qozPointListPage::Activate(active, setFocus);
    if (!active) return;
    showSet(kRegularSet, std::size(kRegularSet), regular(kind));
    showSet(kStarSet, std::size(kStarSet), kind == kStar);
    showSet(kRectangleSet, std::size(kRectangleSet), rectangle(kind));
    showSet(kFreeSet, std::size(kFreeSet), freePolygon());
    // Only rectangles and a single free polygon have a field selected on entry; for the other
    // kinds the focus is left alone.
    qozEditControl* first = rectangle(kind) ? lengthField : nullptr;
    if (freePolygon()) first = static_cast<qozEditControl*>(dialog->FindControl(kX));
    if (first != nullptr) {
        if (setFocus) first->SetFocus(true);
        first->SelectAll();
    }
}

void qozPolygonEditPage::readSwitch(qozDropDownControl* list, Switch& s)
{
    s.write = 0;
    const unsigned item = chosen(list);
    if (item == QOZ_LIST_NONE) return;
    const short on = item != 0 ? 1 : 0;
    if (on != s.value) {
        s.value = on;
        s.write = 1;
    }
}

// Text that is no whole number, is out of range or repeats the shown count leaves `write` at 0
// without a message. "6 " is read as 6, while "6.5" stops at the point and is dropped. The upper
// limit also keeps the value within a short.
void qozPolygonEditPage::readCount(unsigned id, Count& c, short most)
{
    c.write = 0;
    char t[64] = "";
    if (dialog->GetControlText(id, t, sizeof t) <= 0) return;
    char* end = nullptr;
    const long v = std::strtol(t, &end, 10);
    while (end != nullptr && *end == ' ')
        ++end;
    if (end == t || end == nullptr || *end != 0) return; // not a whole number
    if (v == c.value || v < 3 || v > most) return;
    c.value = short(v);
    c.write = 1;
}

// Works in two passes: first every control is read and the write flags are set, then the polygons
// are changed. If nothing was edited it returns before any undo record is made.
void qozPolygonEditPage::ApplyChanges()
{
    readSwitch(outlineList, outline);
    readSwitch(fillList, fill);
    for (EditSharedValue* v : {&diameter, &length, &width, &outer, &inner})
        v->write = 0;
    sides.write = starPoints.write = 0;
    newKind = kind;
    bool any = outline.write || fill.write;
    bool pointsChanged = false;
    if (kind == kFree) {
        // Several free polygons share the kind but have no point list, so for them only outline
        // and fill can change.
        if (freePolygon()) {
            takePoints();
            pointsChanged = points.PtsChanged(entities[0]) != 0;
        }
        any = any || pointsChanged;
    } else if (regular(kind)) {
        // The call stands to the left of `any` so that it is made even when `any` is already true;
        // the other way round, || would skip it and the typed value would be lost.
        any = typedLength(diameterField, diameter) || any;
        readCount(kSides, sides, kMostSides);
        const unsigned item = chosen(inscribedList);
        if (item != QOZ_LIST_NONE) newKind = item == 0 ? kCircumscribedKind : kInscribedKind;
        any = any || sides.write || newKind != kind;
    } else if (rectangle(kind)) {
        any = typedLength(lengthField, length) || any;
        any = typedLength(widthField, width) || any;
    } else if (kind == kStar) {
        any = typedLength(outerField, outer) || any;
        any = typedLength(innerField, inner) || any;
        readCount(kPoints, starPoints, kMostStarPoints);
        any = any || starPoints.write;
    }
    if (!any) return;
    // Moves point i along its own direction from the centre, which keeps the polygon's rotation.
    // With the centre at (0, 0), the point at (3, 0) and a diameter of 10, the point goes to (5,
    // 0).
    auto radial = [](PolyClass* p, long i, double d) {
        if (p->GetNumDefPts() <= i) return;
        const Pt3D c = p->GetPts(0);
        // A vector times a number is the vector brought to that length.
        p->SetPts(i, c + (p->GetPts(i) - c) * (d / 2));
    };
    for (EntData* e : entities) {
        auto* p = static_cast<PolyClass*>(e);
        // The undo record has to come before the first write, or it would hold values already
        // changed.
        p->Undo(UNDO_MISC_DATA, 0);
        if (outline.write) p->Info().frame = char(outline.value);
        if (fill.write) p->Info().fillPattern = static_cast<unsigned char>(fill.value);
        if (diameter.write) radial(p, 1, diameter.value);
        if (sides.write) p->Info().sides = sides.value;
        if (newKind != kind) p->Kind(newKind);
        if (length.write) p->SetLength(length.value);
        if (width.write) p->SetWidth(width.value);
        if (outer.write) radial(p, 1, outer.value);
        if (inner.write) radial(p, 2, inner.value);
        if (starPoints.write) p->Info().sides = starPoints.value;
        if (pointsChanged) {
            // The closing point has no record, so the number of records is its index: 5 definition
            // points give 4 records and a closing point at index 4.
            const long closing = long(points.Records().size());
            // The closing point follows the first, so that the outline stays closed.
            points.ApplyPts(p, [&](long i) {
                if (i == 0 && p->GetNumDefPts() > closing) p->SetPts(closing, p->GetPts(0));
            });
        }
        LINK_SetRegenDue(1, e);
    }
}

// Gives a page only for this one class name; a null or different name returns an empty pointer.
std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakePolygonPage(const char* name, qozEntEditDlgC* d,
                                                           uintptr_t data)
{
    if (name != nullptr && std::strcmp(name, "qozPolygonEditPage") == 0)
        return std::make_unique<qozPolygonEditPage>(d, data);
    return nullptr;
}
