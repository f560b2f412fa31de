// The blend pages of the object editing dialog.
#include "dialogs/edit_object/blend_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "display/drawing_windows.h"
#include "display/markers.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Labels and names of the values, and the page's texts.
constexpr unsigned kRadius = 67, kRadiusName = 153, kAngleName = 154, kMajorRadius = 256, kMinorRadius = 257,
                   kMajorAngle = 258, kMinorAngle = 259, kLength = 618, kWidthName = 647, kFirstRadius = 1160,
                   kSecondRadius = 1161, kWidth = 2203, kPosition = 2458, kPositionName = 2493,
                   kEndLength1 = 3105, kEndLength2 = 3106;
constexpr unsigned kEdgesTitle = 2129, kSetbackText = 2455, kFirstValueText = 2456, kSecondValueText = 2457,
                   kEdgeWord = 2487, kEdgeCounter = 2488, kNoEdgeTitle = 2489, kChamferCounter = 3108;

constexpr unsigned kListStyle = 0x10000000;
constexpr short kRightText = 4;
constexpr short kInvertedDiamond = 2;
constexpr short kXorPen = 2, kCopyPen = 1;
// This code is compared whole, not as a bit: 0xe00100 in the table below contains the same bit but
// belongs to the multi-edge page.
constexpr unsigned kTwoValueCode = 0x100;
// Each code in kCodes carries this bit, and neither kTwoValueCode nor kOneValueCodes has it, so a
// blend fits at most one of the three pages. A new table row without the bit would be refused by
// the multi-edge page's AddEntity.
constexpr unsigned kMultiBit = 0x400000;
constexpr unsigned kOneValueCodes[] = {0x100004, 0x100008, 0x100010, 0x100020, 0x100040, 0x300008};
// Two markers closer than this in every coordinate are one.
constexpr double kSamePoint = 1e-6;

using K = BlendValueKind;
using R = BlendRecordKind;
constexpr K L = K::Length, A = K::Angle, P = K::Position, N = K::None;

// The place of a value in a row ties everything together: slot k picks the field on the page, the
// number in the kernel record and the argument written back. In 0xf00004, for example, slot 0 is a
// length and slot 1 an angle labelled "Angle" beside its field, while slots 2 and 3 are None and
// stay hidden.
constexpr BlendCodeRow kCodes[] = {
    {0xd00001, R::Single, {L, N, N, N}, {kRadius, 0, 0, 0}, {}, {kRadiusName, 0, 0, 0}, {}, true},
    {0xf00001, R::Single, {L, N, N, N}, {kLength, 0, 0, 0}, {}, {0, 0, 0, 0}, {"L"}, true},
    {0x400800, R::Single, {L, N, N, N}, {kWidth, 0, 0, 0}, {}, {kWidthName, 0, 0, 0}, {}, true},
    {0x601000, R::Single, {L, N, N, N}, {kWidth, 0, 0, 0}, {}, {kWidthName, 0, 0, 0}, {}, true},
    {0x500002, R::Linear, {L, L, N, N}, {kFirstRadius, kSecondRadius, 0, 0}, {}, {kFirstRadius, kSecondRadius, 0, 0},
     {}, true},
    {0xe00100, R::Linear, {L, L, N, N}, {kMajorRadius, kMinorRadius, 0, 0}, {}, {kMajorRadius, kMinorRadius, 0, 0},
     {}, true},
    {0xf00002, R::Linear, {L, L, N, N}, {kMajorRadius, kMinorRadius, 0, 0}, {}, {kMajorRadius, kMinorRadius, 0, 0},
     {}, true},
    {0xf00004, R::Linear, {L, A, N, N}, {kLength, 0, 0, 0}, {nullptr, "Angle"}, {kMajorRadius, kAngleName, 0, 0}, {},
     true},
    {0xe00200, R::Chamfer, {L, L, L, L}, {kMajorRadius, kMinorRadius, kEndLength1, kEndLength2}, {},
     {kMajorRadius, kMinorRadius, kEndLength1, kEndLength2}, {}, false},
    {0xe00400, R::Chamfer, {L, A, L, A}, {kMajorRadius, 0, kMinorRadius, 0}, {nullptr, "Angle 1", nullptr, "Angle 2"},
     {kMajorRadius, kMajorAngle, kMinorRadius, kMinorAngle}, {}, false},
    {0x400200, R::Variable, {L, P, N, N}, {kRadius, kPosition, 0, 0}, {}, {kRadiusName, kPositionName, 0, 0}, {},
     true},
    {0x600800, R::Variable, {L, P, N, N}, {kWidth, kPosition, 0, 0}, {}, {kWidthName, kPositionName, 0, 0}, {},
     true},
};

std::string text(unsigned n) { return ISTR_Text(n); }

// A string number wins over the fixed text, and with neither the result is empty, so callers
// needn't test for null.
std::string labelOf(unsigned number, const char* fixed)
{
    if (number != 0) return text(number);
    return fixed != nullptr ? fixed : "";
}

// The kind alone decides whether a value exists; its labels and names have no say in it.
bool shown(const BlendCodeRow& c, int k) { return c.kinds[k] != K::None; }

// Converts lengths only. Angles and positions pass through as they are, which lets a loaded
// position go straight to the kernel as an edge parameter.
double toShown(K kind, double stored) { return kind == K::Length ? UNIT_ConvertTo(stored, -1) : stored; }
double toStored(K kind, double shownValue) { return kind == K::Length ? UNIT_ConvertFrom(shownValue, -1) : shownValue; }

SolidClass* blendOf(EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID ? SOLID_Cast(e) : nullptr; }

// Gives 0 for null, for an entity that is not a solid and for a failed cast. As 0 matches none of
// the page tests, those tests need no null check of their own.
unsigned codeOf(const EntData* e)
{
    const SolidClass* s = e != nullptr && e->m_flags.type == ENT_SOLID ? SOLID_Cast(const_cast<EntData*>(e)) : nullptr;
    return s != nullptr ? BLEND_TypeOf(*s) : 0;
}

// The pages that may have a highlight on the drawing.
std::vector<qozSolBlendMultiEdgeEditPage*>& livePages()
{
    // A static inside the function is built on first use, so the list exists by the time the first
    // page registers itself.
    static std::vector<qozSolBlendMultiEdgeEditPage*> pages;
    return pages;
}

qozFloatControl* number(qozEntEditDlgC* d, unsigned id, const qozRect& r)
{
    return new qozFloatControl(d, id, 0, 0.0, r);
}

} // namespace

// Callers must expect null: the multi-edge page takes a blend by kMultiBit alone, so a code with
// that bit but no row here gets in, and the page then shows an empty list.
const BlendCodeRow* BLENDPAGE_Row(unsigned code)
{
    for (const BlendCodeRow& row : kCodes)
        if (row.code == code) return &row;
    return nullptr;
}

// Builds the text from the edited values, which are already in display units, so nothing is
// converted here. A chamfer row of code 0xe00200 on edge 12 starts with "E_12", followed by four
// name=value pairs; a row with edgeWord set starts with the translated word instead.
const char* _FmtItem(SolidClass const* blend, _FEDGEINFO const* row, char* buffer)
{
    // With a null buffer the result stays good only until the next such call, which overwrites it.
    static char shared[256];
    char* out = buffer != nullptr ? buffer : shared;
    out[0] = 0;
    if (blend == nullptr || row == nullptr) return out;
    const unsigned code = BLEND_TypeOf(*blend);
    const BlendCodeRow* c = BLENDPAGE_Row(code);
    const std::string edge = text(kEdgeWord);
    // A code without a table row has no known values to list, so the text shows the edge and the
    // code in decimal.
    if (c == nullptr) {
        std::snprintf(out, 256, "%s_%ld  UNK(%lu)", edge.c_str(), row->edgeId, static_cast<unsigned long>(code));
        return out;
    }
    std::string line = c->edgeWord ? edge : std::string("E");
    char head[40];
    std::snprintf(head, sizeof head, "_%ld ", row->edgeId);
    line += head;
    for (int k = 0; k < 4; ++k) {
        if (!shown(*c, k)) continue;
        char value[40];
        if (c->kinds[k] == K::Angle)
            STR_FormatAngle(row->edited[k], 6, value, 32);
        else
            STR_Format(row->edited[k], value, 32, 1, 0);
        line += ' ';
        line += labelOf(c->names[k], c->fixedNames[k]);
        line += '=';
        line += value;
    }
    // The line is put together at full length first and cut to 255 characters here, so long
    // translated names cannot overrun the caller's 256 bytes.
    std::snprintf(out, 256, "%s", line.c_str());
    return out;
}

// ---------------------------------------------------------------- multi-edge page

qozSolBlendMultiEdgeEditPage::qozSolBlendMultiEdgeEditPage(qozEntEditDlgC* d, const char* tabName,
                                                           uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozGroupControl(d, kGroup, 0, text(kEdgesTitle).c_str(), d->PageRect(0, 1, 194, 191)));
    static constexpr short kLeft[2][2] = {{4, 46}, {100, 142}}, kField[2][2] = {{49, 94}, {145, 190}};
    for (int k = 0; k < 4; ++k) {
        const int column = k % 2, line = k / 2;
        const short top = short(16 + 25 * line);
        add(new qozTextControl(d, kValueLabel + 2 * unsigned(k), kRightText, text(kRadius).c_str(),
                               d->PageRect(kLeft[column][0], short(top + 3), kLeft[column][1], short(top + 19))));
        values[k] = add(number(d, kValue + 2 * unsigned(k),
                               d->PageRect(kField[column][0], top, kField[column][1], short(top + 23))));
    }
    // The list starts at 40 and so covers the second line of fields, which begins at 41. Activate
    // moves it down when values 2 or 3 are shown.
    list = add(new qozListControl(d, kList, kListStyle, d->PageRect(4, 40, 190, 187)));
    add(new qozTextControl(d, kSetbackLabel, kRightText, text(kSetbackText).c_str(), d->PageRect(4, 196, 66, 212)));
    setback = add(number(d, kSetback, d->PageRect(69, 193, 114, 216)));
    // Registers the page for RedrawAll; the destructor must take it out again.
    livePages().push_back(this);
}

// Without this, RedrawAll would go through a pointer to a destroyed page.
qozSolBlendMultiEdgeEditPage::~qozSolBlendMultiEdgeEditPage()
{
    auto& pages = livePages();
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
}

bool qozSolBlendMultiEdgeEditPage::_IsSolBlendMultiEdge1Value(const EntData* e)
{
    return (codeOf(e) & kMultiBit) != 0;
}

// Null unless the page holds exactly one entity. The other methods start from this and from
// code(), and stop on null.
SolidClass* qozSolBlendMultiEdgeEditPage::blend() const
{
    return entities.size() == 1 ? blendOf(entities.front()) : nullptr;
}

const BlendCodeRow* qozSolBlendMultiEdgeEditPage::code() const
{
    SolidClass* b = blend();
    return b != nullptr ? BLENDPAGE_Row(BLEND_TypeOf(*b)) : nullptr;
}

// The page edits a single blend, since its rows, selection and highlight describe one object. A
// second entity therefore invalidates the page, just as one of the wrong kind does. Null changes
// nothing and returns the current state.
short qozSolBlendMultiEdgeEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsSolBlendMultiEdge1Value(e) || !entities.empty()) {
        Invalidate();
        return 0;
    }
    keep(e);
    return 1;
}

// The row index, the rows and the folded list go together: both current and folded index into
// rows, so none of them may outlive it.
void qozSolBlendMultiEdgeEditPage::Reset()
{
    unlight();
    qozSolidEditPage::Reset();
    current = -1;
    rows.clear();
    folded.clear();
}

short qozSolBlendMultiEdgeEditPage::Manage()
{
    const short result = qozSolidEditPage::Manage();
    if (list == nullptr) return 0;
    unlight();
    // Forgetting the current row before the reload has two effects: _SelChange folds no field
    // contents into the fresh rows, and it treats the list's selection as new, so the fields are
    // filled even when the same item is still selected.
    current = -1;
    if (_LoadEdges()) {
        _LoadList();
        _SelChange();
    } else {
        list->SetItems({});
    }
    return result;
}

// Returns 0 when there is no single blend, no table row for its code or no data to read, and
// Manage then empties the list. A blend whose records are all empty still returns 1, with no rows.
short qozSolBlendMultiEdgeEditPage::_LoadEdges()
{
    rows.clear();
    folded.clear();
    SolidClass* b = blend();
    const BlendCodeRow* c = code();
    if (b == nullptr || c == nullptr || b->MiscCount() == 0) return 0;
    EDITDLG_ShowUnselected(b);
    const double* field = BLEND_SetbackField(*b);
    setback->SetVal(UNIT_ConvertTo(field != nullptr ? *field : 0.0, -1));
    // One copy of the records, read in order: each row reads its own record.
    KernelBlendData d;
    if (!SOLIDS_BlendData(b, &d)) return 0;
    rows.reserve(d.records.size());
    for (const KernelBlendRecord& r : d.records) {
        if (r.empty) continue;
        _FEDGEINFO row;
        double v[4] = {0, 0, 0, 0};
        // Puts the numbers of the record into the slots of the table row, so that the code after
        // it no longer depends on the record kind. writeRow must use the same slots in the other
        // direction.
        switch (c->record) {
        case R::Single: v[0] = r.value1; break;
        case R::Linear: v[0] = r.value1, v[1] = r.value2; break;
        case R::Chamfer: std::copy(r.chamfer, r.chamfer + 4, v); break;
        case R::Variable: v[0] = r.pointRadius, v[1] = r.pointPosition; break;
        }
        row.edgeId = c->record == R::Variable ? r.pointEdgeId : r.id;
        // Loaded and edited start out equal; a later difference between them is what marks a value
        // as changed.
        for (int k = 0; k < 4; ++k)
            if (shown(*c, k)) row.loaded[k] = row.edited[k] = toShown(c->kinds[k], v[k]);
        rows.push_back(row);
    }
    return 1;
}

// Item i of the list is rows[i]. _SelChange relies on this when it uses the item number as a row
// index, so no row may be left out or reordered here.
void qozSolBlendMultiEdgeEditPage::_LoadList()
{
    std::vector<std::string> items;
    SolidClass* b = blend();
    if (b != nullptr) {
        items.reserve(rows.size());
        char buffer[256];
        for (const _FEDGEINFO& r : rows)
            items.emplace_back(_FmtItem(b, &r, buffer));
    }
    list->SetItems(std::move(items));
}

void qozSolBlendMultiEdgeEditPage::Activate(short active, short setFocus)
{
    qozSolidEditPage::Activate(active, setFocus);
    if (!active) {
        unlight();
        return;
    }
    // The bounds are read once, while both controls still have their first layout. Each activation
    // then works out the layout from these, where reading them again would add another kRowStep
    // every time.
    if (listRect == qozRect{0, 0, 0, 0}) {
        Dialog()->GetControlBounds(kList, listRect);
        Dialog()->GetControlBounds(kGroup, groupRect);
    }
    SolidClass* b = blend();
    const BlendCodeRow* c = code();
    const bool hasSetback = b != nullptr && BLEND_SetbackField(*b) != nullptr;
    qozRect group = groupRect;
    // The setback row sits below the frame. When the blend has no setback, the frame and the list
    // grow by 25 into that space.
    if (!hasSetback) group.bottom = short(group.bottom + kRowStep);
    Dialog()->SetControlBounds(kGroup, group);
    for (int k = 0; k < 4; ++k) {
        const std::string label = c != nullptr ? labelOf(c->labels[k], c->fixedLabels[k]) : "";
        shows[k] = c != nullptr && shown(*c, k) ? 1 : 0;
        Dialog()->SetControlText(kValueLabel + 2 * unsigned(k), label.c_str());
        Dialog()->ShowControl(kValueLabel + 2 * unsigned(k), shows[k]);
        values[k]->Show(shows[k]);
        // Only fields 1 and 3 are switched, because in the table angles occur only in those slots.
        // A row with an angle in slot 0 or 2 would need this condition changed.
        if (k % 2 == 1) values[k]->DisplayAsAngle(c != nullptr && c->kinds[k] == K::Angle ? 1 : 0);
    }
    qozRect l = listRect;
    if (shows[2] || shows[3]) l.top = short(l.top + kRowStep);
    if (!hasSetback) l.bottom = short(l.bottom + kRowStep);
    Dialog()->SetControlBounds(kList, l);
    Dialog()->ShowControl(kSetbackLabel, hasSetback ? 1 : 0);
    setback->Show(hasSetback ? 1 : 0);
    // Leaving the page erased the highlight but kept the current row, so coming back lights that
    // row again.
    if (current >= 0 && lit.row < 0) _HilightEdge(current, 1);
}

void qozSolBlendMultiEdgeEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kList) evtLST_Edges(id, event);
}

void qozSolBlendMultiEdgeEditPage::evtLST_Edges(unsigned, qozEvent& event)
{
    // A double click goes straight to typing: the first field gets the focus with its text
    // selected, so a typed number replaces it. Events other than these two are left unhandled.
    if (event.reason == EVT_LIST_DBLCLICK) {
        values[0]->SetFocus(true);
        values[0]->SelectAll();
        event.SetHandled();
    } else if (event.reason == EVT_LIST_SELCHANGE) {
        _SelChange();
        event.SetHandled();
    }
}

// Moves the page from the current row to the one selected in the list. The order matters: the old
// row must take over the typed values before the fields are refilled or blanked and before current
// changes, or the input would be lost or land in the wrong row.
void qozSolBlendMultiEdgeEditPage::_SelChange()
{
    unsigned item = QOZ_LIST_NONE;
    // Covers no selection and an item past the end of rows. The fields are blanked, and current
    // becomes -1 so that later calls fold nothing from them.
    if (list == nullptr || !list->GetCurItem(&item) || item == QOZ_LIST_NONE || item >= rows.size()) {
        unlight();
        _ProcessEdge();
        for (qozFloatControl* f : values)
            f->SetText("");
        current = -1;
        Dialog()->SetControlText(kGroup, text(kNoEdgeTitle).c_str());
        return;
    }
    // Choosing the same row again only refreshes the caption; refilling the fields would discard
    // what is being typed.
    if (long(item) != current) {
        unlight();
        // The row left keeps what was typed, in its record and its text.
        if (_ProcessEdge()) {
            char buffer[256];
            list->SetItemText(unsigned(current), _FmtItem(blend(), &rows[size_t(current)], buffer));
        }
        for (int k = 0; k < 4; ++k)
            if (shows[k]) values[k]->SetVal(rows[item].edited[k]);
        current = long(item);
        _HilightEdge(current, 1);
    }
    SolidClass* b = blend();
    // Picks the wording of the counter alone. The bit is wider than the Chamfer record kind:
    // 0xf00001, for one, has it set but is read as Single.
    const bool chamfer = b != nullptr && (BLEND_TypeOf(*b) & 0x200000) != 0;
    char caption[256];
    // Rows count from 0 and the caption from 1, so item 0 of 5 rows reads "1 / 5".
    std::snprintf(caption, sizeof caption, "%s %ld / %ld", text(chamfer ? kChamferCounter : kEdgeCounter).c_str(),
                  long(item) + 1, long(rows.size()));
    Dialog()->SetControlText(kGroup, caption);
}

// Folds the fields into the current row's edited values and returns whether any had changed. The
// loaded values stay untouched, so typing the old number back makes the row count as unchanged in
// ApplyChanges.
short qozSolBlendMultiEdgeEditPage::_ProcessEdge()
{
    if (current < 0 || current >= long(rows.size())) return 0;
    _FEDGEINFO& row = rows[size_t(current)];
    short changed = 0;
    for (int k = 0; k < 4; ++k) {
        if (!shows[k]) continue;
        double v = 0;
        if (values[k]->ValChanged(v)) {
            changed = 1;
            row.edited[k] = v;
        }
    }
    // Only an immediate repeat is dropped here. Editing rows 2, 5 and 2 again leaves 2, 5, 2,
    // which ApplyChanges sorts and reduces to 2, 5.
    if (changed && (folded.empty() || folded.back() != size_t(current))) folded.push_back(size_t(current));
    return changed;
}

// Serves both to show and to erase: the edge is drawn with an XOR pen, so drawing it a second time
// restores the pixels. This holds only if both calls get the same edge, solid and window, which is
// why they are kept in Highlight.
void qozSolBlendMultiEdgeEditPage::draw(const Highlight& h) const
{
    if (h.window < 0 || h.solid == nullptr) return;
    WINDOW_SetCurrentWindow(h.window, 0);
    if (curview == nullptr) return;
    G2D_setRGBcolor(PREFS_SelectColor());
    G2D_pendrawmode(kXorPen, 1, 1);
    GEI_DrawEntityId(h.edge, h.solid, 0);
    G2D_pendrawmode(kCopyPen, 1, 1);
    for (Pt3D p : h.markers)
        DSP_DrawMarker(&p, kInvertedDiamond);
    // Leaves the pen in copy mode, so that later drawing doesn't inherit XOR.
    G2D_pendrawmode(kCopyPen, 1, 1);
}

// Erases by drawing the recorded highlight again, in the window it was drawn in, even if another
// window is current by now. Clearing lit afterwards makes a repeated call do nothing; a further
// XOR would bring the edge back.
void qozSolBlendMultiEdgeEditPage::unlight()
{
    if (lit.row < 0) return;
    draw(lit);
    lit = Highlight{};
}

// Turning a row off has an effect only if that row is the lit one. Turning one on first erases the
// previous highlight, so a page has at most one; if the blend, solid or view is missing after
// that, nothing is lit.
void qozSolBlendMultiEdgeEditPage::_HilightEdge(long row, short on)
{
    if (!on) {
        if (lit.row == row) unlight();
        return;
    }
    unlight();
    SolidClass* b = blend();
    const BlendCodeRow* c = code();
    if (b == nullptr || c == nullptr || row < 0 || row >= long(rows.size())) return;
    // Edge ids belong to the solid being blended, not to the blend itself, so the parent is looked
    // up to draw the edge and place the markers.
    EntData* solid = LINK_FirstPartnerOfKind(b, LINK_DIR_PARENT, LINK_SOLID_FILLET);
    if (solid == nullptr || globals == nullptr || globals->curWindowId < 0 || curview == nullptr) return;
    Highlight h;
    h.row = row;
    h.edge = rows[size_t(row)].edgeId;
    h.solid = solid;
    h.window = globals->curWindowId;
    if (c->record == R::Variable) {
        Pt3D at, moved;
        // The first marker shows the point as loaded. A second appears only when the edited
        // position lies at least kSamePoint away in some coordinate, so an unmoved point gets one
        // marker. If the loaded position can't be placed, there are no markers at all.
        if (GEI_EdgeParamToPoint(solid, h.edge, rows[size_t(row)].loaded[1], &at) != 0) {
            h.markers.push_back(at);
            if (GEI_EdgeParamToPoint(solid, h.edge, rows[size_t(row)].edited[1], &moved) != 0 &&
                (std::fabs(moved.x - at.x) >= kSamePoint || std::fabs(moved.y - at.y) >= kSamePoint ||
                 std::fabs(moved.z - at.z) >= kSamePoint))
                h.markers.push_back(moved);
        }
    }
    // Drawn before it is recorded, from the same data that unlight() will use to erase it.
    draw(h);
    lit = std::move(h);
}

// Leaves lit as it is. It must follow a repaint: on a drawing that still shows the edge, the XOR
// pen would wipe it out.
void qozSolBlendMultiEdgeEditPage::RedrawAll()
{
    for (qozSolBlendMultiEdgeEditPage* p : livePages())
        if (p->lit.row >= 0) p->draw(p->lit);
}

void qozSolBlendMultiEdgeEditPage::writeRow(SolidClass& b, const BlendCodeRow& c, long index, const _FEDGEINFO& row,
                                            const KernelBlendData& points) const
{
    bool changed[4] = {false, false, false, false};
    for (int k = 0; k < 4; ++k)
        changed[k] = shown(c, k) && MATHU_ValChanged(row.loaded[k], row.edited[k]) != 0;
    // A changed value is converted to document units, and an unchanged one keeps the stored
    // number. If only the first of two radii was typed, the second goes back exactly as read,
    // without rounding from a trip through display units.
    auto value = [&](int k, double stored) { return changed[k] ? toStored(c.kinds[k], row.edited[k]) : stored; };
    // The edge's own record alone is read: the rest of the list is not
    // copied for each row written.
    KernelBlendRecord r;
    switch (c.record) {
    case R::Single:
        if (!SOLIDS_BlendRecord(&b, row.edgeId, &r)) return;
        BLEND_SetEdgeProperties(b, row.edgeId, r.face1, r.face2, value(0, r.value1), r.chain);
        break;
    case R::Linear:
        if (!SOLIDS_BlendRecord(&b, row.edgeId, &r)) return;
        BLEND_SetLinearEdgeProperties(b, row.edgeId, r.face1, r.face2, value(0, r.value1), value(1, r.value2),
                                      r.chain);
        break;
    case R::Chamfer:
        if (!SOLIDS_BlendRecord(&b, row.edgeId, &r)) return;
        BLEND_SetChamferEdgeProperties(b, row.edgeId, value(0, r.chamfer[0]), value(1, r.chamfer[1]),
                                       value(2, r.chamfer[2]), value(3, r.chamfer[3]));
        break;
    // Variable points are keyed by place, counted from 1, and not by edge id, so row 0 is point 1.
    // They are looked up in the copy taken before any row was written.
    case R::Variable: {
        long edge = 0;
        double radius = 0, position = 0;
        if (!points.GetVariableEdgeProperties(index + 1, &edge, &radius, &position)) return;
        BLEND_SetVariableEdgeProperties(b, index + 1, edge, toStored(c.kinds[0], row.edited[0]),
                                        value(1, position));
        break;
    }
    }
}

// Gathers the typed input, works out which rows really differ, saves the undo record, and only
// then writes. The last row's fields are folded in while current still names it, as no selection
// change has done so.
void qozSolBlendMultiEdgeEditPage::ApplyChanges()
{
    unlight();
    _ProcessEdge();
    current = -1;
    SolidClass* b = blend();
    const BlendCodeRow* c = code();
    if (b == nullptr || c == nullptr) return;
    double typed = 0;
    double* field = BLEND_SetbackField(*b);
    const bool setbackTyped = field != nullptr && setback->ValChanged(typed) != 0;
    // The variable points as they stand, to pass over a point that no
    // longer lies on its row's edge.
    KernelBlendData now;
    // For the other record kinds this copy stays empty, and writeRow doesn't look at it.
    if (c->record == R::Variable && !SOLIDS_BlendData(b, &now)) return;
    // The rows to write, and the records they key: an edge's id, a
    // variable point's place in the list.
    std::vector<size_t> written;
    std::vector<long> keys;
    std::sort(folded.begin(), folded.end());
    folded.erase(std::unique(folded.begin(), folded.end()), folded.end());
    for (size_t i : folded) {
        const _FEDGEINFO& row = rows[i];
        const int counted = c->record == R::Single ? 1 : 4;
        bool changed = false;
        for (int k = 0; k < counted; ++k)
            changed = changed || (shown(*c, k) && MATHU_ValChanged(row.loaded[k], row.edited[k]) != 0);
        // A row can be in folded and still match what was loaded, for instance when a value was
        // changed and then typed back.
        if (!changed) continue;
        if (c->record == R::Variable) {
            long edge = -1;
            if (!now.GetVariableEdgeProperties(long(i) + 1, &edge, nullptr, nullptr) || edge != row.edgeId) continue;
        }
        written.push_back(i);
        keys.push_back(c->record == R::Variable ? long(i) + 1 : row.edgeId);
    }
    // Stops before the undo record, so an Apply without changes leaves neither an undo step nor a
    // regeneration.
    if (!setbackTyped && written.empty()) return;
    // The undo record holds the written records only.
    SOLID_SaveRecordsUndo(*b, keys);
    // The sign is dropped: a typed -2 is stored as the length of 2. This comes after the undo
    // record, which would otherwise hold the new setback.
    if (setbackTyped) *field = std::fabs(UNIT_ConvertFrom(typed, -1));
    for (size_t i : written) writeRow(*b, *c, long(i), rows[i], now);
    LINK_SetRegenDue(1, b);
}

// ---------------------------------------------------------------- two values

qozSolBlend2ValueEditPage::qozSolBlend2ValueEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozTextControl(d, kFirstLabel, kRightText, text(kFirstValueText).c_str(), d->PageRect(8, 21, 61, 37)));
    first = add(number(d, kFirst, d->PageRect(74, 18, 190, 41)));
    add(new qozTextControl(d, kSecondLabel, kRightText, text(kSecondValueText).c_str(), d->PageRect(8, 47, 61, 63)));
    second = add(number(d, kSecond, d->PageRect(74, 44, 190, 67)));
}

bool qozSolBlend2ValueEditPage::_IsSolBlend2Value(const EntData* e) { return codeOf(e) == kTwoValueCode; }

// Unlike the multi-edge page, this one takes several blends, merging each one's values into the
// two fields. The first record that isn't empty stands for the whole blend, even if its other
// edges differ.
short qozSolBlend2ValueEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsSolBlend2Value(e)) {
        Invalidate();
        return 0;
    }
    KernelBlendData d;
    if (!SOLIDS_BlendData(e, &d)) return 0;
    const auto firstEdge =
        std::find_if(d.records.begin(), d.records.end(), [](const KernelBlendRecord& r) { return !r.empty; });
    if (firstEdge == d.records.end()) return 0; // no edges: not taken, the page stays valid
    first->MergeVal(UNIT_ConvertTo(firstEdge->value1, -1));
    second->MergeVal(UNIT_ConvertTo(firstEdge->value2, -1));
    keep(e);
    return 1;
}

void qozSolBlend2ValueEditPage::ApplyChanges()
{
    double v1 = 0, v2 = 0;
    const bool c1 = first->ValChanged(v1) != 0, c2 = second->ValChanged(v2) != 0;
    // With neither field changed, no blend is touched. Below, v1 and v2 are used only under c1 and
    // c2, so the number of an unchanged field never reaches a blend.
    if (!c1 && !c2) return;
    v1 = UNIT_ConvertFrom(v1, -1);
    v2 = UNIT_ConvertFrom(v2, -1);
    for (EntData* e : entities) {
        SolidClass* b = blendOf(e);
        if (b == nullptr) continue;
        b->Undo(UNDO_MISC_DATA, 0);
        bool stored = false;
        if (c1 && MATHU_ValChanged(b->data.values[0], v1)) b->data.values[0] = v1, stored = true;
        if (c2 && MATHU_ValChanged(b->data.values[1], v2)) b->data.values[1] = v2, stored = true;
        if (!stored) continue;
        KernelBlendData d;
        if (SOLIDS_BlendData(b, &d))
            for (const KernelBlendRecord& r : d.records) {
                if (r.empty) continue;
                // Each edge gets the typed value and keeps its own other one. If only the first
                // field was changed to 3, every edge has 3 as its first value, while their second
                // values may go on differing.
                BLEND_SetLinearEdgeProperties(*b, r.id, r.face1, r.face2, c1 ? b->data.values[0] : r.value1,
                                              c2 ? b->data.values[1] : r.value2, r.chain);
            }
        LINK_SetRegenDue(1, b);
    }
}

// ---------------------------------------------------------------- one value

qozSolBlend1ValueEditPage::qozSolBlend1ValueEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozSolidEditPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SOLID))
{
    add(new qozTextControl(d, kLabel, kRightText, text(kFirstValueText).c_str(), d->PageRect(8, 21, 61, 37)));
    value = add(number(d, kValue, d->PageRect(74, 18, 190, 41)));
}

// The code must equal one of the listed ones. A code of 0, which codeOf gives for anything that
// isn't a blend solid, is not among them.
bool qozSolBlend1ValueEditPage::_IsSolBlend1Value(const EntData* e)
{
    const unsigned code = codeOf(e);
    return std::find(std::begin(kOneValueCodes), std::end(kOneValueCodes), code) != std::end(kOneValueCodes);
}

short qozSolBlend1ValueEditPage::AddEntity(EntData* e)
{
    if (e == nullptr || !IsValid()) return IsValid();
    if (!_IsSolBlend1Value(e)) {
        Invalidate();
        return 0;
    }
    // The cast can't give null here: the test above passes only when codeOf found a solid.
    value->MergeVal(UNIT_ConvertTo(blendOf(e)->data.values[0], -1));
    keep(e);
    return 1;
}

// The value lives in the blend's own data, so no edge records are written. The undo copy is taken
// for each blend before its value is replaced, and the blend is then marked for regeneration.
void qozSolBlend1ValueEditPage::ApplyChanges()
{
    double typed = 0;
    if (!value->ValChanged(typed)) return;
    for (EntData* e : entities) {
        SolidClass* b = blendOf(e);
        if (b == nullptr) continue;
        b->Undo(UNDO_MISC_DATA, 0);
        b->data.values[0] = UNIT_ConvertFrom(typed, -1);
        LINK_SetRegenDue(1, b);
    }
}
