// The bill-of-materials table, its record and rebuild, the balloons and the
// tab-separated export. The table is plain sheet geometry (lines and texts)
// made flat at the anchor and then turned onto the construction plane.
#include "drawing/bom_table.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <unistd.h>
#include <vector>

#include "annotation/text.h"
#include "base/encodings.h"
#include "base/international_strings.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "document/undo.h"
#include "drawing/attributes.h"
#include "drawing/auxview.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"

namespace {

// Used for both insets of a cell's text: this fraction of a column width from the left and of the
// row height from the bottom. With a row height of 5 the text sits 0.67 above the row's lower
// line.
constexpr double kMarginFactor = 0.1333;
// Width allowed for one character, as a multiple of the text height.
constexpr double kCharWidth = 0.7;
constexpr unsigned kBalloonUndoString = 450;
constexpr UndoFlagType kFlagDeleted = 1;
// The export's messages (nothing to write; the file could not be written).
constexpr unsigned kExportEmptyString = 6448, kExportFailedString = 6449;

// Layout slots behind the definition's fields.
enum : int32_t {
    // Each slot is an offset from the first field after the definition's own. The numbers must
    // match the order of layoutValues in BOM_CreateBOMWith, because BOM_RegenBOM reads the values
    // back by these offsets.
    kSlotRows = 3,
    kSlotCorner = 4,
    kSlotHeight = 5,
    kSlotFirstWidth = 6,
    kSlotOrder = 7,
};

// Copies the pointers out, so a caller can go on walking them while the list, or the links of its
// entries, change. The entities themselves are not copied.
std::vector<EntData*> entitiesOf(const qozList& list)
{
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

// Keeps the sets that get a row of their own. A nonzero bomMark marks a repeat of an earlier set,
// so the size of the result is the table's row count and the order of the list is the order of the
// rows.
std::vector<AttributeClass*> items(qozList& sets)
{
    std::vector<AttributeClass*> out;
    for (EntData* e : entitiesOf(sets))
        if (AttributeClass* s = ATT_Cast(e); s != nullptr && s->bomMark == 0) out.push_back(s);
    return out;
}

// The array must hold at least the given number of columns; callers resize their widths to the
// field count first.
double totalWidth(const double* widths, long columns)
{
    double w = 0;
    for (long i = 0; i < columns; ++i) w += widths[i];
    return w;
}

// The x of the text of each column.
std::vector<double> textColumns(double x0, const double* widths, long columns)
{
    // With x0 = 0 and widths 10, 20, 30 the columns start at 0, 10, 30 and the texts at 1.333,
    // 11.333 and 32.666.
    std::vector<double> xs;
    double left = x0;
    for (long i = 0; i < columns; ++i) {
        // The inset follows the column before (the first column's own).
        xs.push_back(left + kMarginFactor * widths[i == 0 ? 0 : i - 1]);
        left += widths[i];
    }
    return xs;
}

// While a drawing view is edited, the table's pieces are made as sheet
// geometry of no view.
struct SuspendedView {
    // The member initialisers run before the constructor's body, so the old view is saved before
    // it is cleared. The destructor puts it back on any way out of the scope.
    AuxViewClass* savedView = ENT_State().activeAuxView;
    int32_t savedId = ENT_State().activeDrawingViewId;
    SuspendedView()
    {
        ENT_State().activeAuxView = nullptr;
        ENT_State().activeDrawingViewId = 0;
    }
    ~SuspendedView()
    {
        ENT_State().activeAuxView = savedView;
        ENT_State().activeDrawingViewId = savedId;
    }
};

// A width of 0 leaves the pen as LineClass sets it. The line is allocated here and is from then on
// reached through the pieces list.
void linePiece(const Pt3D& a, const Pt3D& b, float width, qozList& pieces)
{
    auto* line = new LineClass(a, b);
    if (width > 0) line->m_flags.pen.SetWidth(width);
    pieces.Add(line);
}

// The rebuild's recording: set while a command that records the rebuild is
// open.
int gRecordingDepth = 0;

// Takes a rebuilt table's old pieces off its record. The record is linked
// to every part as well, so its links are walked once for all the pieces
// rather than once per piece.
void retirePieces(AttributeClass* record, const std::vector<EntData*>& old)
{
    if (old.empty()) return;
    // An open recording scope is not enough: without an undo object there is nowhere to save the
    // links, and the pieces are then treated as unrecorded.
    const bool recording = gRecordingDepth > 0 && undo != nullptr;
    if (recording) {
        // The links have to be saved while they are still whole, so this comes before the
        // unlinking below.
        undo->SaveLinks(record);
        for (EntData* piece : old) undo->SaveLinks(piece);
    }
    // A hash set keeps the test for each link constant in time, so the cost is one walk of the
    // record's links and not links times pieces.
    const std::unordered_set<const EntData*> retired(old.begin(), old.end());
    SmartStruct* prev = nullptr;
    for (SmartStruct* r = record->Links(); r != nullptr;) {
        // Read before the link may be freed below. In the same way prev stays put after a removal,
        // since the link before the gap is still the predecessor of the next one.
        SmartStruct* next = r->next;
        if (retired.count(r->partner) != 0) {
            record->UnlinkLink(prev, r);
            LINK_FreeRecord(r);
        } else {
            prev = r;
        }
        r = next;
    }
    for (EntData* piece : old) {
        // Repeated until the call reports nothing more to remove, so a pair joined by more than
        // one link is fully parted.
        while (LINK_RemoveOneWayLink(record, piece) != 0) {
        }
        if (recording) {
            // A recorded piece is only flagged through the undo list and stays allocated, because
            // undoing the rebuild needs the same object again.
            piece->Undo(UNDO_FLAG, kFlagDeleted);
            continue;
        }
        // Nothing can bring the piece back: it is taken out for good, so
        // that a document rebuilt many times keeps one table.
        const bool referencedByUndo = undo != nullptr && !undo->UndoStackIsEmpty();
        // Entries on the undo stack may still point at the piece, so it is freed only when the
        // stack is empty; otherwise it is just marked deleted.
        if (referencedByUndo || thelist == nullptr) {
            piece->SetDeleted(1);
            continue;
        }
        // The order matters: the extents and the list entry must be gone before the object is
        // freed, or the list would keep a dangling pointer.
        piece->EraseExtents();
        thelist->Remove(piece);
        delete piece;
    }
}

// Builds the grid, header and rows of a definition for the sets at the
// table's upper-left corner; returns the table's size.
void buildTable(AttributeClass* definition, qozList& sets, const Pt3D& upperLeft, const BomLayout& layout,
                qozList& pieces, double* widthOut, double* heightOut, double* firstWidth)
{
    // A row is twice the text height, and the header counts as one more row. With text height 2.5
    // and 4 sets, r is 5 and the table is 25 high.
    const double r = 2.0 * layout.height;
    const long c = definition->fieldCount;
    const long n = static_cast<long>(items(sets).size());
    std::vector<double> widths;
    AutoCalculateColumnWidth(sets, layout.height, widths);
    // The calculation returns at least ATT_InitialSlots entries; this cuts or extends them to the
    // definition's columns. The floor of one entry keeps widths[0] valid for a definition without
    // fields.
    widths.resize(static_cast<size_t>(std::max<long>(c, 1)), 0.0);
    const double W = totalWidth(widths.data(), c);
    const double H = static_cast<double>(n + 1) * r;
    // The layout works from the upper-left corner through corner 1.
    const Pt3D anchor = upperLeft;
    SuspendedView suspended;
    // Corner 1 is passed whatever the layout says, since the caller has already turned the chosen
    // corner into the upper-left one. The layout's own corner must not be applied a second time.
    MakeGrid(1, anchor, c, n, r, widths.data(), layout.order, pieces);
    AddLabels(1, definition, anchor, c, n, r, widths.data(), 1, layout.order, pieces);
    BomToList(1, definition, sets, anchor, c, n, r, widths.data(), layout.order, pieces);
    if (widthOut != nullptr) *widthOut = W;
    if (heightOut != nullptr) *heightOut = H;
    if (firstWidth != nullptr) *firstWidth = widths.empty() ? 0.0 : widths[0];
}

std::string text(unsigned n) { return ISTR_Text(n); }

// The characters of a whole number as "%d" prints it.
long decimalLength(long long v)
{
    // The count starts at 2 for a negative number to cover the sign, so -120 gives 4 and 0 gives
    // 1.
    long n = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
    return n;
}

// A text of the export: tabs and line breaks become blanks so the columns
// hold, and the program's Mac Roman becomes UTF-8 for the spreadsheet.
std::string exportText(const char* s)
{
    // A null text exports as an empty cell.
    std::string t = s != nullptr ? s : "";
    for (char& ch : t)
        if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    return SystemToUTF8(t);
}

void alert(const std::string& message)
{
    // Without an alert hook the message is dropped silently.
    if (BOM_Hooks().alert != nullptr) BOM_Hooks().alert(message.c_str());
}

} // namespace

// ------------------------------------------------------------------ layout

void GetLowerLeftPos(short corner, const Pt3D& anchor, long, long rows, double rowHeight, double W, short, double& x,
                     double& y)
{
    // The extra row is the header.
    const double H = static_cast<double>(rows + 1) * rowHeight;
    // The corner says which corner of the table lies on the anchor: 1 upper left, 2 upper right, 3
    // lower right, 4 lower left, and any other value counts as 1. For a table 40 wide and 25 high
    // anchored at (100, 100), the lower-left point is (100, 75), (60, 75), (60, 100) and (100,
    // 100) for corners 1 to 4.
    switch (corner) {
    case 2: x = anchor.x - W, y = anchor.y - H; break;
    case 3: x = anchor.x - W, y = anchor.y; break;
    case 4: x = anchor.x, y = anchor.y; break;
    default: x = anchor.x, y = anchor.y - H; break;
    }
}

// The way back from GetLowerLeftPos: gives the point of the chosen corner from the upper-left one.
// With the upper left at (60, 100), W = 40 and H = 25, corner 3 is (100, 75), and anchoring corner
// 3 there yields the same table again.
Pt3D BOM_AnchorOfCorner(short corner, const Pt3D& upperLeft, double W, double H)
{
    switch (corner) {
    case 2: return Pt3D(upperLeft.x + W, upperLeft.y, upperLeft.z);
    case 3: return Pt3D(upperLeft.x + W, upperLeft.y - H, upperLeft.z);
    case 4: return Pt3D(upperLeft.x, upperLeft.y - H, upperLeft.z);
    default: return upperLeft;
    }
}

void MakeGrid(short corner, const Pt3D& anchor, long columns, long rows, double r, const double* widths, short order,
              qozList& pieces)
{
    const double W = totalWidth(widths, columns);
    const double H = static_cast<double>(rows + 1) * r;
    double x0 = 0, y0 = 0;
    GetLowerLeftPos(corner, anchor, columns, rows, r, W, order, x0, y0);
    const double z = anchor.z;
    double x = x0;
    // Draws one line more than there are columns, left to right. The left border must stay the
    // first piece and run from bottom to top: BOM_RegenBOM takes the second end of the first live
    // line as the table's upper-left corner.
    for (long i = 0; i <= columns; ++i) {
        if (i > 0) x += widths[i - 1];
        linePiece(Pt3D(x, y0, z), Pt3D(x, y0 + H, z), (i == 0 || i == columns) ? 2.0f : 0.0f, pieces);
    }
    for (long j = 0; j <= rows + 1; ++j) {
        const double y = y0 + static_cast<double>(j) * r;
        const float width = (j == 0 || j == rows + 1) ? 2.0f : (j == rows ? 3.0f : 0.0f);
        linePiece(Pt3D(x0, y, z), Pt3D(x0 + W, y, z), width, pieces);
    }
}

void LabelText(const Pt3D& at, double height, const char* s, short bold, qozList& pieces)
{
    auto* t = new TextClass(at, s);
    TextInfo& info = t->Info();
    // The text is always laid out along the world axes, whatever plane is current; XFormToPlane
    // turns it later together with the lines.
    info.xAxis = Pt3D(1, 0, 0);
    info.yAxis = Pt3D(0, 1, 0);
    info.normal = Pt3D(0, 0, 1);
    t->SetHeight(height, 1);
    t->SetKind(1);
    t->SetHorizontal(1);
    if (bold != 0) t->SetStyle(1);
    // Comes after the height, kind and style are set, so that the text is generated from its final
    // settings.
    t->Regen();
    pieces.Add(t);
}

void AddLabels(short corner, AttributeClass* definition, const Pt3D& anchor, long columns, long rows, double r,
               const double* widths, short bold, short order, qozList& pieces)
{
    double x0 = 0, y0 = 0;
    GetLowerLeftPos(corner, anchor, columns, rows, r, totalWidth(widths, columns), order, x0, y0);
    const std::vector<double> xs = textColumns(x0, widths, columns);
    // The header is the top row for either row order, so its lower line is rows * r above the
    // bottom. With 4 rows of 5 that is 20, plus the inset of 0.67.
    const double y = y0 + static_cast<double>(rows) * r + kMarginFactor * r;
    for (long i = 0; i < columns && i < definition->fieldCount; ++i)
        LabelText(Pt3D(xs[i], y, anchor.z), 0.5 * r, definition->Label(i), bold, pieces);
}

void BomToList(short corner, AttributeClass*, qozList& sets, const Pt3D& anchor, long columns, long rows, double r,
               const double* widths, short order, qozList& pieces)
{
    double x0 = 0, y0 = 0;
    GetLowerLeftPos(corner, anchor, columns, rows, r, totalWidth(widths, columns), order, x0, y0);
    const std::vector<double> xs = textColumns(x0, widths, columns);
    long k = 0;
    for (AttributeClass* set : items(sets)) {
        // Counts from 1 and only over sets with a row of their own. It is also handed to GetString
        // as the set's position in the table.
        ++k;
        // A nonzero order puts the first set right under the header and goes down; zero starts at
        // the bottom and builds up. With 4 rows of 5, set 1 has its lower line at 15 or at 0.
        const double lower = order != 0 ? y0 + static_cast<double>(rows - k) * r : y0 + static_cast<double>(k - 1) * r;
        const double y = lower + kMarginFactor * r;
        for (long i = 0; i < columns && i < set->fieldCount; ++i) {
            char buffer[ATT_TextSlot];
            // An empty cell adds no text piece, so the number of pieces in a table depends on its
            // contents.
            if (set->GetString(k, i, buffer, sizeof buffer) == 0 || buffer[0] == 0) continue;
            LabelText(Pt3D(xs[i], y, anchor.z), 0.5 * r, buffer, 0, pieces);
        }
    }
}

// Measures the longest label or value of each column in characters and turns that into widths. It
// returns 0, with ATT_InitialSlots zero widths, when the list is empty or does not start with an
// attribute set.
short AutoCalculateColumnWidth(qozList& sets, double h, std::vector<double>& widths)
{
    std::vector<long> counts(ATT_InitialSlots, 0);
    widths.assign(ATT_InitialSlots, 0.0);
    AttributeClass* first = sets.Count() > 0 ? ATT_Cast(static_cast<EntData*>(sets.Data(0))) : nullptr;
    if (first == nullptr) return 0;
    const std::vector<EntData*> all = entitiesOf(sets);
    ATT_WalkAhead(all.size(), [&](size_t k) { return all[k]; }, [&](size_t k) {
        // Counts marked sets too, so it is never smaller than the row number the set's row gets in
        // BomToList, and the column is wide enough for that number.
        const long position = static_cast<long>(k) + 1;
        AttributeClass* set = ATT_Cast(all[k]);
        if (set == nullptr) return;
        // A set may have more fields than the initial slots; the counters grow before they are
        // indexed.
        if (static_cast<long>(counts.size()) < set->fieldCount) counts.resize(static_cast<size_t>(set->fieldCount), 0);
        for (long i = 0; i < set->fieldCount; ++i) {
            const short kind = set->Kind(i);
            if (set->bomMark != 0) {
                // A marked set repeats an earlier set of the list in its
                // labels, texts and numbers, and equal numbers print alike;
                // only its quantity, sums and row number may print
                // otherwise.
                if (kind == ATT_KindIndex) {
                    counts[i] = std::max(counts[i], decimalLength(position));
                    continue;
                }
                if (kind == ATT_KindQty) {
                    counts[i] = std::max(counts[i], decimalLength(ATT_WholeNumber(set->Value(i))));
                    continue;
                }
                // A sum falls through to the full measurement below, because its printed form is
                // not a plain whole number whose digits can be counted.
                if (kind != ATT_KindSum) continue;
            }
            char buffer[ATT_TextSlot] = {};
            set->GetString(position, i, buffer, sizeof buffer);
            counts[i] = std::max({counts[i], static_cast<long>(std::strlen(set->Label(i))),
                                  static_cast<long>(std::strlen(buffer))});
        }
    });
    widths.resize(std::max(widths.size(), counts.size()), 0.0);
    // Only the columns of the first set get a width; entries beyond its field count stay 0.
    for (long i = 0; i < first->fieldCount; ++i) {
        // Goes up to the next multiple of 5, and a count already on a multiple still gains 5: 7
        // gives 10, 10 gives 15, 0 gives 5. Seven characters at text height 2.5 therefore make a
        // column of 10 * 2.5 * 0.7 = 17.5.
        const long rounded = ((counts[i] + 5) / 5) * 5;
        widths[i] = static_cast<double>(rounded) * h * kCharWidth;
    }
    return 1;
}

void XFormToPlane(qozList& pieces, const Pt3D& anchor)
{
    // Without a construction plane the table stays flat on the world axes.
    if (cp == nullptr) return;
    Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    // The third axis is the cross product of the other two, which completes the frame. Both frames
    // share the anchor as origin, so the anchor itself does not move.
    Pt3D plane[3] = {cp->CurXAxis(), cp->CurYAxis(), cp->CurXAxis() ^ cp->CurYAxis()};
    Matrix4 m;
    MAT_BuildCoordXForm(anchor, world, anchor, plane, &m);
    for (EntData* e : entitiesOf(pieces)) e->Modify(2, m, nullptr);
}

Pt3D PtFromList(qozList& curves, const Pt3D& reference)
{
    // With no curves to project on, the reference itself is the answer.
    if (curves.Count() == 0) return reference;
    double best = 1000000.0;
    Pt3D result;
    for (EntData* e : entitiesOf(curves)) {
        // Must come before the cast below, which is valid for curves only.
        if (e == nullptr || e->ClassType() != EntType(1)) continue;
        Pt3D foot, tangent;
        double t = 0;
        if (static_cast<CurveClass*>(e)->ProjectPoint(0, reference, &foot, &tangent, &t) == 0) continue;
        const double d = V3Dist2Pts(foot, reference);
        // Strictly less, so of two curves at the same distance the earlier one in the list wins.
        if (d < best) {
            best = d;
            result = foot;
        }
    }
    return result;
}

// ------------------------------------------------------------------ table

AttributeClass* BOM_CreateBOM(AttributeClass* definition, Pt3D anchor, qozList& pieces)
{
    BomLayout layout;
    // The hook fills the layout in place, and a return of 0 cancels the table before anything is
    // made. Without a hook the defaults of BomLayout are used.
    if (BOM_Hooks().tableSettings != nullptr &&
        BOM_Hooks().tableSettings(layout.height, layout.order, layout.hidden, layout.corner) == 0)
        return nullptr;
    return BOM_CreateBOMWith(definition, anchor, layout, pieces);
}

AttributeClass* BOM_CreateBOMWith(AttributeClass* definition, Pt3D anchor, const BomLayout& layout, qozList& pieces)
{
    // Written as a negated comparison so that a height that is not a number is turned away along
    // with zero and negative ones.
    if (definition == nullptr || thelist == nullptr || !(layout.height > 0)) return nullptr;
    qozList parts, sets;
    BOM_Compute(definition->setName, 0, true, parts, sets);
    if (sets.Count() == 0) return nullptr;
    const double r = 2.0 * layout.height;
    const long n = static_cast<long>(items(sets).size());
    std::vector<double> widths;
    AutoCalculateColumnWidth(sets, layout.height, widths);
    // The width is needed here to find the upper-left corner for the chosen anchor corner.
    // buildTable works it out again from the same sets and height; the two calculations must agree
    // or the table shifts off its anchor.
    widths.resize(static_cast<size_t>(std::max<int32_t>(definition->fieldCount, 1)), 0.0);
    const double W = totalWidth(widths.data(), definition->fieldCount);
    double x0 = 0, y0 = 0;
    GetLowerLeftPos(layout.corner, anchor, definition->fieldCount, n, r, W, layout.order, x0, y0);
    const Pt3D upperLeft(x0, y0 + static_cast<double>(n + 1) * r, anchor.z);
    double firstWidth = 0;
    // The list should come in empty, since everything in it is linked to the record and turned
    // onto the plane below. The pieces go back to the caller through it; only the record is
    // inserted into thelist here.
    buildTable(definition, sets, upperLeft, layout, pieces, nullptr, nullptr, &firstWidth);

    AttributeClass* record = nullptr;
    {
        SuspendedView suspended;
        record = new AttributeClass();
    }
    record->Copy(definition);
    // This subtype is what BOM_RegenBOM tests for, and it tells the record from the definition it
    // was copied from.
    record->m_flags.subType = ATT_SubBomRecord;
    const int32_t base = record->fieldCount;
    // The array index is the slot number: row count at 3, corner at 4, height at 5, first width at
    // 6, order at 7.
    const double layoutValues[ATT_LayoutValues] = {0, 0, 0, static_cast<double>(n), static_cast<double>(layout.corner),
                                                   layout.height, firstWidth, static_cast<double>(layout.order)};
    record->Reserve(base + ATT_LayoutValues);
    record->capacity = std::max(record->capacity, base + ATT_LayoutValues + 1);
    for (int32_t i = 0; i < ATT_LayoutValues; ++i) {
        // The count is raised before the setters run, so the field they write to already lies
        // within the record's fields.
        record->fieldCount = base + i + 1;
        record->SetLabel(base + i, "");
        record->SetKind(base + i, ATT_KindString);
        record->SetText(base + i, "");
        record->SetValue(base + i, layoutValues[i]);
    }
    thelist->Insert(record);
    // The record is the child of its parts and the parent of its pieces. BOM_RegenBOM relies on
    // these directions to tell the two apart, as both use the same link type.
    for (EntData* part : entitiesOf(parts)) LINK_AddPCLink(part, record, LINK_ATT_BOM_TABLE, 0, 3);
    for (EntData* piece : entitiesOf(pieces)) LINK_AddPCLink(record, piece, LINK_ATT_BOM_TABLE, 0, 2);
    // Done last, about the original anchor and not the upper-left corner, so the point the table
    // was placed by stays fixed.
    XFormToPlane(pieces, anchor);
    return record;
}

void BOM_RegenBOM(AttributeClass* record)
{
    // A record taken out (an undone table) rebuilds nothing.
    if (record == nullptr || record->m_flags.subType != ATT_SubBomRecord || record->m_flags.deleted != 0 ||
        thelist == nullptr || record->fieldCount < ATT_LayoutValues)
        return;
    // The layout values are the last fields of the record, so the number of columns is whatever
    // comes before them.
    const int32_t base = record->fieldCount - ATT_LayoutValues;
    qozList parts;
    EntData* parent = nullptr;
    for (SmartStruct* r = LINK_GetNextLink(record, nullptr, LINK_DIR_PARENT, LINK_ATT_BOM_TABLE, &parent); r != nullptr;
         r = LINK_GetNextLink(record, r, LINK_DIR_PARENT, LINK_ATT_BOM_TABLE, &parent))
        if (parent != nullptr && parent->m_flags.deleted == 0) parts.Add(parent);
    qozList sets;
    BOM_ComputeFor(parts, record->setName, false, sets);
    // When no part gives a set any more, the old table stays as it is and the rebuild flag stays
    // up.
    if (sets.Count() == 0) return;
    record->m_flags.SetRegenDue(0);

    // Gathered before the new pieces are linked to the record, so that only the old ones are
    // retired.
    std::vector<EntData*> old;
    EntData* child = nullptr;
    for (SmartStruct* r = LINK_GetNextLink(record, nullptr, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE, &child); r != nullptr;
         r = LINK_GetNextLink(record, r, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE, &child))
        if (child != nullptr) old.push_back(child);

    BomLayout layout;
    const int32_t corner = ATT_WholeNumber(record->Value(base + kSlotCorner));
    layout.height = record->Value(base + kSlotHeight);
    layout.order = ATT_WholeNumber(record->Value(base + kSlotOrder)) != 0 ? 1 : 0;
    if (!(layout.height > 0) || corner < 1 || corner > 4) return;
    layout.corner = static_cast<short>(corner);

    // The old table's anchored corner, in the plane's own axes: the first
    // live piece (the left border) ends at the upper-left corner, and the
    // lines span the old width and height.
    const Pt3D X = cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const Pt3D Y = cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0);
    Pt3D upperLeft;
    double oldW = 0, oldH = 0;
    bool found = false;
    for (EntData* e : old) {
        // Texts are passed over because the grid lines alone span the full width and height.
        if (e->m_flags.deleted != 0 || e->m_flags.type != ENT_LINE) continue;
        if (!found) {
            // The second end of the left border, as MakeGrid draws it.
            upperLeft = e->GetPts(1);
            found = true;
        }
        for (long k = 0; k < 2; ++k) {
            const Pt3D d = e->GetPts(k) - upperLeft;
            // Projects each line end onto the plane's axes; the sign for the height is turned
            // because the table extends down from this corner. An end at (40, -25) from the corner
            // gives a width of 40 and a height of 25.
            oldW = std::max(oldW, d.x * X.x + d.y * X.y + d.z * X.z);
            oldH = std::max(oldH, -(d.x * Y.x + d.y * Y.y + d.z * Y.z));
        }
    }
    // Back into the flat layout: the pieces are made flat about the anchor
    // and turned about it, so the anchor is the same point in both.
    const Pt3D anchorOnPlane = found ? upperLeft + Pt3D(X.x * oldW, X.y * oldW, X.z * oldW) : Pt3D();
    Pt3D anchor = upperLeft;
    // Recovers the anchored corner from the old size, so it stays put when the new table has
    // another size. For a 40 by 25 table, corner 3 is 40 along X and 25 against Y from the upper
    // left; a table held at corner 4 thus grows upwards.
    switch (layout.corner) {
    case 2: anchor = anchorOnPlane; break;
    case 3: anchor = anchorOnPlane - Pt3D(Y.x * oldH, Y.y * oldH, Y.z * oldH); break;
    case 4: anchor = upperLeft - Pt3D(Y.x * oldH, Y.y * oldH, Y.z * oldH); break;
    default: break;
    }

    AttributeClass definition;
    definition.Copy(record);
    // Cuts the layout values off the temporary copy, so they do not appear as columns.
    definition.fieldCount = base;
    const long n = static_cast<long>(items(sets).size());
    std::vector<double> widths;
    AutoCalculateColumnWidth(sets, layout.height, widths);
    widths.resize(static_cast<size_t>(std::max<int32_t>(base, 1)), 0.0);
    const double r = 2.0 * layout.height;
    double x0 = 0, y0 = 0;
    // Uses the new row count and widths with the old anchor; the upper-left corner passed to
    // buildTable follows from the result.
    GetLowerLeftPos(layout.corner, anchor, base, n, r, totalWidth(widths.data(), base), layout.order, x0, y0);
    qozList pieces;
    double firstWidth = 0;
    buildTable(&definition, sets, Pt3D(x0, y0 + static_cast<double>(n + 1) * r, anchor.z), layout, pieces, nullptr,
               nullptr, &firstWidth);
    XFormToPlane(pieces, anchor);
    // Keeps the record's slots in step with the table just built.
    record->SetValue(base + kSlotRows, static_cast<double>(n));
    record->SetValue(base + kSlotFirstWidth, firstWidth);

    retirePieces(record, old);
    for (EntData* piece : entitiesOf(pieces)) {
        thelist->Insert(piece);
        LINK_AddPCLink(record, piece, LINK_ATT_BOM_TABLE, 0, 3);
        // Recorded as a removal, so that undoing the command takes the new piece out while the old
        // ones come back.
        if (gRecordingDepth > 0) piece->Undo(UNDO_REMOVE, 0);
    }
}

// A counter and not a flag, so that scopes can nest: recording ends only when the outermost one is
// left.
BomRecordingScope::BomRecordingScope() { ++gRecordingDepth; }
BomRecordingScope::~BomRecordingScope() { --gRecordingDepth; }

// ------------------------------------------------------------------ balloons

long BOM_AttachBalloons(AttributeClass* definition)
{
    if (definition == nullptr || thelist == nullptr) return 0;
    qozList parts, sets;
    BOM_Compute(definition->setName, 1, true, parts, sets);
    // The list is closed at the end only if it was opened here.
    const bool recording = undo != nullptr && undo->InitList(text(kBalloonUndoString).c_str(), 1) == 1;
    const Pt3D X = cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const Pt3D Y = cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0);
    long made = 0;
    for (EntData* part : entitiesOf(parts)) {
        Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
        part->GetExtents(2, &min, &max);
        Pt3D a;
        qozList curves;
        std::vector<EntData*> exploded;
        switch (static_cast<int>(part->ClassType())) {
        case 1: {
            Pt3D tangent;
            double t = 0;
            // If the curve cannot be projected on, the balloon points at the upper corner of the
            // part's extents. That corner is also the reference for the other kinds of part.
            if (static_cast<CurveClass*>(part)->ProjectPoint(0, max, &a, &tangent, &t) == 0) a = max;
            break;
        }
        case 4: a = PtFromList(static_cast<SolidClass*>(part)->data.edgeCurves.List(), max); break;
        case 7:
            static_cast<PolyClass*>(part)->Explode(&curves);
            // Exploding a polygon makes new curves that belong to this function, so they are noted
            // for deletion. The edge curves of solids and surfaces and the members of groups are
            // not noted and stay alive.
            exploded = entitiesOf(curves);
            a = PtFromList(curves, max);
            break;
        case 15:
            if (qozList* edges = static_cast<ASurfClass*>(part)->EdgeCurves()) a = PtFromList(*edges, max);
            break;
        case 22:
            GROUP_Expand(part, &curves, 1, nullptr);
            a = PtFromList(curves, max);
            break;
        default: break;
        }
        // Only after the attachment point has been taken from the curves.
        for (EntData* e : exploded) delete e;
        // The balloon sits one unit along both plane axes from its point: (10, 5) gives (11, 6) on
        // the world axes.
        const Pt3D b = a + (X + Y) * 1.0;
        auto* balloon = new BalloonDim(&gDimenData);
        balloon->m_flags.subType = 84;
        balloon->SetAxis(X, Y);
        const Pt3D points[2] = {a, b};
        balloon->AssignPts(points, 2);
        // The item number of the part's set; a set without an index field
        // gives a balloon with an empty text.
        std::string number;
        if (AttributeClass* set = BOM_FirstSet(part, definition->setName))
            for (int32_t i = 0; i < set->fieldCount; ++i)
                if (set->Kind(i) == ATT_KindIndex) {
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, "%" PRId32, ATT_WholeNumber(set->Value(i)));
                    number = buffer;
                    // The first index field decides; later ones are ignored.
                    break;
                }
        // Only a balloon on a curve is linked to its part.
        if (part->ClassType() == EntType(1)) LINK_AddPCLink(part, balloon, LINK_DIMENSION, 0, 1);
        balloon->SetTextStr(0, number.c_str());
        // Needs the axes, points and text set above, so it comes after them and before the balloon
        // is inserted and drawn.
        balloon->Regen();
        DIMSetDimensionLayer(balloon);
        thelist->Insert(balloon);
        AUXVIEW_AddNewViewEntities(balloon);
        balloon->DrawAllWindows(1);
        balloon->Undo(UNDO_REMOVE, 0);
        ++made;
    }
    if (recording) undo->CloseList();
    return made;
}

// ------------------------------------------------------------------ export

short BOM_WriteExport(AttributeClass* definition, const std::string& path, std::string& error)
{
    // Cleared first, so a return of 0 with an empty error means that there was no definition or no
    // document list.
    error.clear();
    if (definition == nullptr || thelist == nullptr) return 0;
    qozList parts, sets;
    BOM_Compute(definition->setName, 0, false, parts, sets);
    if (parts.Count() == 0) {
        error = text(kExportEmptyString);
        return 0;
    }
    std::string out;
    // The tab follows each label, the last one included, so the labels No and Name give
    // "No\tName\t\n".
    for (long i = 0; i < definition->fieldCount; ++i) out += exportText(definition->Label(i)) + '\t';
    out += '\n';
    int32_t line = 0;
    for (AttributeClass* set : items(sets)) {
        // Runs over the sets with a row of their own, as the row number in the table does.
        ++line;
        for (long i = 0; i < set->fieldCount; ++i) {
            char buffer[64];
            switch (set->Kind(i)) {
            case ATT_KindInteger:
            case ATT_KindQty:
                // Whole numbers as the table shows them, 32-bit.
                set->GetString(line, i, buffer, sizeof buffer);
                out += std::string(buffer) + '\t';
                break;
            case ATT_KindString:
            case ATT_KindLayer:
            case ATT_KindName:
            // Taken straight from the field and not through the small buffer, so a long text is
            // not cut.
            case ATT_KindMaterial: out += exportText(set->FieldText(i)) + '\t'; break;
            case ATT_KindIndex:
                std::snprintf(buffer, sizeof buffer, "%" PRId32 "\t", line);
                out += buffer;
                break;
            case ATT_KindNone: break;
            default:
                // Kinds outside the known range write nothing; the remaining numeric kinds share
                // the conversion below.
                if (set->Kind(i) < 0 || set->Kind(i) > ATT_KindMaterial) break;
                out += ATT_NumberText(set->GetIndexValue(i, 1)) + '\t';
                break;
            }
        }
        out += '\n';
    }
    // Written beside the target and renamed over it, so a failed write
    // leaves any old file as it was.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
        // The close stands before the && so that it runs even after a short write. Its result
        // counts as well, because buffered data may fail to reach the disk only at this point.
        ok = std::fclose(file) == 0 && ok;
        if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
        // Whichever step failed, the partial file is removed.
        if (!ok) ::unlink(temporary.c_str());
    }
    if (!ok) {
        error = text(kExportFailedString) + " " + path;
        return 0;
    }
    return 1;
}

short BOM_ExportBOM(AttributeClass* definition)
{
    if (definition == nullptr || BOM_Hooks().exportPath == nullptr) return 0;
    std::string path;
    // A refusal by the hook or an empty path is a cancel and gives no message.
    if (!BOM_Hooks().exportPath(path) || path.empty()) return 0;
    std::string error;
    if (BOM_WriteExport(definition, path, error) == 1) return 1;
    alert(error);
    return 0;
}
