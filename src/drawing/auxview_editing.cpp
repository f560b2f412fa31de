// What editing a drawing view in place needs of the entity: switching the
// view being edited, dragging its frame on the sheet, finding the view under
// a window point, and the change-view list's positions.
#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "display/view.h"
#include "display/standard_views.h"
#include "drawing/auxview.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"

namespace {

// One row ties a position in the change-view list to a view id. Both lookups scan the table first,
// so a row wins over the offset rule.
struct ViewIdRow {
    unsigned char position;
    short id;
};

// The standard views in the order the change-view list shows them.
constexpr ViewIdRow kStandardRows[] = {
    {0, 1},   {1, 4},   {2, 2},   {3, 5},   {4, 3},   {5, 6},   {7, 31},  {8, 30},
    {9, 35},  {10, 34}, {11, 33}, {12, 32}, {13, 37}, {14, 36}, {15, 39},
};
// Outside the table, id and position differ by this constant: position 16 gives id 100, and id 100
// gives 16 back.
constexpr unsigned kPositionOffset = 84;

// Either direction along z counts, but the comparison is exact: a slightly tilted sheet normal
// gives false.
bool sheetLooksAlongZ()
{
    return curDrawView != nullptr && std::fabs(curDrawView->data.viewNorm.z) == 1.0;
}

// Window pixels, with the edges counted as inside.
bool insideLimits(const AuxViewClass* v, short x, short y)
{
    if (v->view == nullptr) return false;
    const ViewData& d = v->view->data;
    return x >= d.sMinX && x <= d.sMaxX && y >= d.sMinY && y <= d.sMaxY;
}

// Reads curDrawView unchecked, so the caller must have tested it for null.
Pt3D sheetPoint(double wx, double wy)
{
    Pt3D p;
    curDrawView->WinToMod(wx, wy, &p.x, &p.y, &p.z);
    return p;
}

}  // namespace

short ItemToViewId(unsigned position)
{
    for (const ViewIdRow& row : kStandardRows)
        if (row.position == position) return row.id;
    // Keeps the sum within a short: 32683 is the last position accepted and gives 32767.
    if (position > 32767u - kPositionOffset) return -1;
    return static_cast<short>(position + kPositionOffset);
}

short ViewIdToItem(unsigned id)
{
    for (const ViewIdRow& row : kStandardRows)
        if (static_cast<unsigned>(row.id) == id) return row.position;
    if (id < kPositionOffset || id > 32767u) return -1;
    return static_cast<short>(id - kPositionOffset);
}

// The view being edited is switched off before the next is switched on. Null only ends the
// editing.
void ChangeActivation(AuxViewClass* view)
{
    if (AuxViewClass* active = ENT_State().activeAuxView) {
        active->Activate(0);
        AUXVIEW_SetActive(nullptr);
        VIEW_SetActiveView(2);
    }
    if (view == nullptr) return;
    AUXVIEW_UpdateWindowFrame(view);
    view->Activate(1);
    AUXVIEW_SetActive(view);
    VIEW_SetActiveView(1);
    if (globals != nullptr) globals->auxViewActivationEnabled = 1;
}

// Codes 1 to 4 drag a corner, 5 to 8 one edge, and 9 to 13 move the whole frame. The arguments are
// window pixels; the results are stored in sheet and view coordinates.
void MoveOrResize(AuxViewClass* v, short x0, short y0, short x1, short y1, short code)
{
    if (v == nullptr || v->view == nullptr || curDrawView == nullptr || v->GetNumDefPts() < 2) return;
    const ViewData& d = v->view->data;
    double left = d.sMinX, right = d.sMaxX, top = d.sMinY, bottom = d.sMaxY;
    const double dx = x1 - x0, dy = y1 - y0;
    // Codes 9 and 11 drop the horizontal part of the drag, 10 and 12 the vertical; 13 keeps both.
    // Both corner points take the same step, so the size holds and the frame limits stay
    // untouched.
    if (code >= 9 && code <= 13) {
        if (code == 9 || code == 11) x1 = x0;
        if (code == 10 || code == 12) y1 = y0;
        const Pt3D step = sheetPoint(x1, y1) - sheetPoint(x0, y0);
        v->SetPts(0, v->GetPts(0) + step);
        v->SetPts(1, v->GetPts(1) + step);
        return;
    }
    // Which edges each corner or edge code moves: left, right, top, bottom.
    static constexpr bool kEdges[9][4] = {
        {false, false, false, false}, {true, false, true, false}, {false, true, true, false},
        {false, true, false, true},   {true, false, false, true}, {false, false, true, false},
        {false, true, false, false},  {false, false, false, true}, {true, false, false, false},
    };
    // Code 3 moves right and bottom: with dx 10 and dy 5, a right edge at 200 goes to 210 and a
    // bottom at 100 to 105.
    if (code >= 1 && code <= 8) {
        const bool* e = kEdges[code];
        if (e[0]) left += dx;
        if (e[1]) right += dx;
        if (e[2]) top += dy;
        if (e[3]) bottom += dy;
    }
    const Pt3D p0 = sheetPoint(left, top), p1 = sheetPoint(right, bottom);
    // Only x and y follow the drag; each corner keeps its own z.
    v->SetPts(0, Pt3D(p0.x, p0.y, v->GetPts(0).z));
    v->SetPts(1, Pt3D(p1.x, p1.y, v->GetPts(1).z));
    double z = 0;
    // View y grows upward while window y grows downward. frameBottom takes the window's top edge
    // and frameTop its bottom one, a pairing the scaling below preserves.
    v->view->WinToView(left, top, &v->frameLeft, &v->frameBottom, &z);
    v->view->WinToView(right, bottom, &v->frameRight, &v->frameTop, &z);
    // Scales the limits about their centre: 0 to 100 at scale 2 becomes -50 to 150.
    if (v->scale != 1.0) {
        const double cx = (v->frameLeft + v->frameRight) / 2, cy = (v->frameTop + v->frameBottom) / 2;
        const double hw = (v->frameRight - v->frameLeft) / 2 * v->scale;
        const double hh = (v->frameBottom - v->frameTop) / 2 * v->scale;
        v->frameLeft = cx - hw, v->frameRight = cx + hw;
        v->frameTop = cy - hh, v->frameBottom = cy + hh;
    }
}

// The vector is shared and refilled in place, so a caller that may change the document list while
// looping must copy it first. Deleted and hidden views are not filtered out here.
const std::vector<AuxViewClass*>& AUXVIEW_ListedViews()
{
    static std::vector<AuxViewClass*> views;
    static const EntListClass* list = nullptr;
    static uint64_t stamp = 0;
    if (thelist == nullptr) {
        views.clear();
        list = nullptr;
        return views;
    }
    // The stamp catches changes within the same list, the pointer a swap to another one.
    if (thelist != list || thelist->Stamp() != stamp) {
        views.clear();
        thelist->ForEachData([](EntData* e) {
            if (AuxViewClass* v = AUXVIEW_Cast(e)) views.push_back(v);
        });
        list = thelist;
        stamp = thelist->Stamp();
    }
    return views;
}

AuxViewClass* SearchAllViews(short x, short y)
{
    if (thelist == nullptr || !sheetLooksAlongZ()) return nullptr;
    const std::vector<AuxViewClass*>& views = AUXVIEW_ListedViews();
    // Searched backwards because AUXVIEW_DrawAll draws in list order: where frames overlap, the
    // view drawn last is found.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        AuxViewClass* v = *it;
        if (v->m_flags.deleted != 0 || v->m_flags.ownerKind != 0 || v->m_flags.shown == 0) continue;
        if (!insideLimits(v, x, y)) continue;
        if (layerlist != nullptr && !layerlist->IsVisible(v->LayerId())) continue;
        return v;
    }
    return nullptr;
}
