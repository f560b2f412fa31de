// The point list of the object editing dialog's pages.
#include "dialogs/edit_object/point_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "display/drawing_windows.h"
#include "display/markers.h"
#include "display/view.h"
#include "platform/g2d.h"
#include "ui/list_controls.h"

namespace {

// Keeps an editable copy of an entity's points and shows it as list rows, three coordinate fields
// and markers in the drawing. Show loads the records and selects the first row; PointSelChange
// then stores what was typed for the point being left and loads the new one. ProcessCoords is the
// step that moves field text into a record, so it must run before Forget or clearFields drops the
// choice. Markers are drawn in exclusive-or, so the code tracks exactly what was drawn and where.
constexpr unsigned kPointWord = 2375;
constexpr short kInvertedDiamond = 2; // drawn in exclusive-or: twice is none

// The lists that may have markers in the drawing.
std::vector<EditPointList*>& liveLists()
{
    // Holds plain pointers without owning them; the destructor takes its list out again so that
    // RedrawAll never meets a dead one.
    static std::vector<EditPointList*> lists;
    return lists;
}

std::string rowOf(const Pt3D& model)
{
    const Pt3D p = UNIT_ConvertXYZTo(model, -1);
    char x[40], y[40], z[40];
    STR_Format(p.x, x, 32, 0, 0);
    STR_Format(p.y, y, 32, 0, 0);
    STR_Format(p.z, z, 32, 0, 0);
    std::string row;
    row.reserve(std::strlen(x) + std::strlen(y) + std::strlen(z) + 4);
    row.append(x).append(", ").append(y).append(", ").append(z);
    return row;
}

} // namespace

EditPointList::~EditPointList()
{
    auto& lists = liveLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

void EditPointList::SetControls(qozEntEditDlgC* d, qozListControl* l, qozEditControl* x, qozEditControl* y,
                                qozEditControl* z, unsigned groupId)
{
    dialog = d;
    list = l;
    group = groupId;
    fields.SetFields(x, y, z);
    field[0] = x, field[1] = y, field[2] = z;
    auto& lists = liveLists();
    // Registered once only: a list entered twice would have its markers drawn twice by RedrawAll,
    // which erases them.
    if (std::find(lists.begin(), lists.end(), this) == lists.end()) lists.push_back(this);
}

bool EditPointList::differs(const Pt3D& a, const Pt3D& b) const
{
    return std::fabs(a.x - b.x) >= kSame || std::fabs(a.y - b.y) >= kSame || std::fabs(a.z - b.z) >= kSame;
}

short EditPointList::LoadPoints(const EntData* e, long count)
{
    records.clear();
    if (e == nullptr || !e->AllocatedPts() || count <= 0) return 0;
    // Asking for 4 points of an entity that has 3 loads 3, so GetPts is not called past the end.
    count = std::min(count, e->GetNumDefPts());
    records.resize(size_t(count));
    for (long i = 0; i < count; ++i)
        records[size_t(i)].loaded = records[size_t(i)].edited = e->GetPts(i);
    return count > 0 ? 1 : 0;
}

short EditPointList::LoadList()
{
    if (list == nullptr) return 0;
    std::vector<std::string> rows;
    rows.reserve(records.size());
    for (const _DEFPTStag& r : records)
        rows.push_back(rowOf(r.edited));
    list->SetItems(std::move(rows));
    return records.empty() ? 0 : 1;
}

void EditPointList::Show(const EntData* e, long count, long shownCount)
{
    titleCount = shownCount;
    if (!LoadPoints(e, count)) {
        if (list != nullptr) list->SetItems({});
        clearFields();
        return;
    }
    LoadList();
    list->SetCurItem(0u);
    PointSelChange();
}

void EditPointList::drawMarkers(const std::vector<Pt3D>& at, short window) const
{
    if (window < 0 || at.empty()) return;
    WINDOW_SetCurrentWindow(window, 0);
    if (curview == nullptr) return;
    for (Pt3D p : at)
        DSP_DrawMarker(&p, kInvertedDiamond);
    G2D_pendrawmode(1, 1, 1);
}

void EditPointList::markOff()
{
    if (marked < 0) return;
    // Drawing the same points again in the same window erases them, even if another window has
    // become current since.
    drawMarkers(drawn, markedWindow);
    drawn.clear();
    marked = -1;
    markedWindow = -1;
}

void EditPointList::HilightPoint(long index)
{
    if (marked >= 0) {
        // Compared before markOff, which resets marked to -1. Asking for the marked point again
        // therefore just switches its marker off, and an index of -1 clears whatever is marked.
        const bool same = marked == index;
        markOff();
        if (same) return;
    }
    if (index < 0 || index >= long(records.size()) || curview == nullptr || globals == nullptr ||
        globals->curWindowId < 0)
        return;
    const _DEFPTStag& r = records[size_t(index)];
    std::vector<Pt3D> at{r.loaded};
    // An unmoved point gets one marker; two on the same spot would cancel each other out.
    if (differs(r.edited, r.loaded)) at.push_back(r.edited);
    markedWindow = globals->curWindowId;
    drawMarkers(at, markedWindow);
    drawn = std::move(at);
    marked = index;
}

short EditPointList::ProcessCoords()
{
    if (chosen < 0 || chosen >= long(records.size())) return 0;
    Pt3D p;
    short same[3] = {1, 1, 1};
    if (!fields.ExtractPt(p, &same[0], &same[1], &same[2])) return 0;
    _DEFPTStag& r = records[size_t(chosen)];
    const Pt3D before = r.edited;
    // The record takes the typed point even when the move is too small to count as a change in the
    // result.
    r.edited = p;
    return differs(before, p) ? 1 : 0;
}

void EditPointList::setTitle(long n)
{
    if (dialog == nullptr || group == 0) return;
    char title[256];
    // The index is zero-based and the title is not: index 0 of 4 points reads "1 / 4" after the
    // word.
    std::snprintf(title, sizeof title, "%s %ld / %ld", ISTR_Text(kPointWord).c_str(), n + 1, titleCount);
    dialog->SetControlText(group, title);
}

void EditPointList::clearFields()
{
    markOff();
    fields.Reset();
    for (qozEditControl* f : field)
        if (f != nullptr) f->SetText("");
    chosen = -1;
}

void EditPointList::PointSelChange()
{
    unsigned n = QOZ_LIST_NONE;
    if (list == nullptr || !list->GetCurItem(&n) || n == QOZ_LIST_NONE || n >= records.size()) {
        clearFields();
        return;
    }
    if (long(n) != chosen) {
        // With the marker already off, HilightPoint below draws the new one and does not act as a
        // toggle.
        markOff();
        // The point left keeps what was typed, in its record and its row.
        if (ProcessCoords())
            list->SetItemText(unsigned(chosen), rowOf(records[size_t(chosen)].edited).c_str());
        chosen = long(n);
        HilightPoint(chosen);
    }
    fields.Reset();
    fields.MergePt(records[n].edited);
    fields.Manage();
    setTitle(long(n));
}

short EditPointList::PtsChanged(const EntData* e) const
{
    if (e == nullptr || !e->AllocatedPts()) return 0;
    const long n = std::min<long>(long(records.size()), e->GetNumDefPts());
    for (long i = 0; i < n; ++i)
        if (differs(records[size_t(i)].edited, e->GetPts(i))) return 1;
    return 0;
}

// The records stay loaded, so the edited points can still be applied to the entity afterwards.
void EditPointList::Forget()
{
    markOff();
    chosen = -1;
    fields.Reset();
}

void EditPointList::Activate(short active)
{
    if (!active) {
        markOff();
        return;
    }
    // Skipped while a marker is showing, because a second call for the same point would remove it.
    if (chosen >= 0 && marked < 0) HilightPoint(chosen);
}

void EditPointList::RedrawAll()
{
    // Meant for a freshly repainted drawing: where the markers are still visible, this pass would
    // erase them.
    for (EditPointList* l : liveLists())
        if (l->marked >= 0) l->drawMarkers(l->drawn, l->markedWindow);
}
