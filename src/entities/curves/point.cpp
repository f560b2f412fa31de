// The point entity: construction, regeneration of every point-set form with
// the update of the child points, the pick test, drawing, undo, copies and
// the click test of the layer buttons.
#include "entities/curves/point.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/curve_support.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "ui/dialog.h"

unsigned char CurSymbol = 0;

namespace {

constexpr const char* kModule = "entities/curves/point";
// Layer buttons answer clicks closer than this, in pixels.
constexpr int kButtonHalfWidth = 30, kButtonHalfHeight = 10;
// The plane surface's sub-kind.
constexpr unsigned char kPlaneSurface = 10;

bool visible(EntData* e) { return e->CheckFlags(); }

// Form 21: n points spaced evenly by arc length along the linked curve.
short placeAlongCurve(PointClass* master)
{
    EntData* parent = nullptr;
    if (!LINK_GetPLink(master->Links(), LINK_PT_ALONG_CURVE, 1, &parent) || parent == nullptr) return 0;
    auto* curve = dynamic_cast<CurveClass*>(parent);
    if (curve == nullptr) return 0;
    const long n = master->SetCount();
    const double step = n > 1 ? curve->GetCurveLength(0.0, 1.0) / double(n - 1) : 0.0;
    std::vector<Pt3D> points(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        Pt3D tangent;
        double t = 0;
        curve->CalcPointAtLength(double(i) * step, &points[i], &tangent, &t);
    }
    UpdateIsectPoints(master, points.data(), n, LINK_PT_ALONG_CURVE, 1);
    return 1;
}

// Form 20: where the first parent, a curve, crosses the second, a plane
// surface (sub-kind 10). Parents of the wrong kind leave the children where
// they are.
void placeOnPlaneCrossings(PointClass* master)
{
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (!LINK_GetPLink(master->Links(), LINK_PLNCURVE_ISECT, 1, &first) || first == nullptr) return;
    if (!LINK_GetPLink(master->Links(), LINK_PLNCURVE_ISECT, 2, &second) || second == nullptr) return;
    auto* curve = first->ClassType() == 1 ? dynamic_cast<CurveClass*>(first) : nullptr;
    if (curve == nullptr || !second->m_flags.IsType(ENT_SURFACE) || second->m_flags.subType != kPlaneSurface ||
        second->GetNumDefPts() < 1)
        return;
    Pt3D normal;
    if (!second->GetPlane(&normal, nullptr)) return;
    Pt3D points[CURVE_MAX_INTERSECTIONS];
    short count = 0; // the default room
    if (!CURVE_PlnIntersection(curve, second->GetPts(0), normal, points, &count)) count = 0;
    UpdateIsectPoints(master, points, count, LINK_PLNCURVE_ISECT, 1);
}

// How far inside its range a grid row on the surface's edge is taken.
constexpr double kEdgeInset = 1e-6;

// The fraction of step i of n across a range; a single step takes the middle.
double gridFraction(long i, long n) { return n > 1 ? double(i) / double(n - 1) : 0.5; }

// Form 52: a grid of u x v points on the surface, row i on the isoline at
// i / (u - 1) of the surface's first direction, point j at j / (v - 1) along
// it. Points off the trimmed surface are hidden (owner kind 1).
short placeOnSurfaceGrid(PointClass* master)
{
    EntData* surface = nullptr;
    if (!LINK_GetPLink(master->Links(), LINK_PT_ALONG_CURVE, 1, &surface) || surface == nullptr) return 0;
    GEI_ShrinkBody(surface);
    const long rows = master->SetCount(), columns = master->GridColumns();
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(rows * columns));
    for (long i = 0; i < rows; ++i) {
        qozList isolines;
        // A row on the surface's edge is taken a hair inside, where its
        // isoline still crosses the face rather than running along its edge.
        const double across = std::clamp(gridFraction(i, rows), kEdgeInset, 1.0 - kEdgeInset);
        if (GEI_CalcIsoline(surface, -1, 1, across, &isolines) && isolines.Count() > 0) {
            if (CurveClass* line = curves::asCurve(static_cast<EntData*>(isolines.Data(0)))) {
                for (long j = 0; j < columns; ++j) {
                    Pt3D p;
                    if (line->CalcOnePoint(1, gridFraction(j, columns), &p, nullptr)) points.push_back(p);
                }
            }
        }
        // The isolines are only the means of finding the points.
        for (long k = 0; k < isolines.Count(); ++k) delete static_cast<EntData*>(isolines.Data(k));
    }
    UpdateIsectPoints(master, points.data(), static_cast<long>(points.size()), LINK_PT_ALONG_CURVE, 0);
    EntData* child = nullptr;
    for (long k = 1; LINK_GetCLink(master->Links(), LINK_PT_ALONG_CURVE, k, &child); ++k)
        if (child != nullptr && child->m_flags.deleted == 0 && child->GetNumDefPts() > 0)
            child->m_flags.ownerKind = GEI_PtOnSurface(child->GetPts(0), surface) ? 0 : 1;
    return 1;
}

}  // namespace

PointClass::PointClass()
{
    m_flags.SetType(ENT_POINT);
    m_flags.SetSubType(POINT_SUBKIND_PLAIN);
    m_flags.pen.SetArrowStart(CurSymbol);
}

PointClass::PointClass(Pt3D& p) : PointClass()
{
    AssignPts(&p, 1);
    Regen();
}

PointClass::PointClass(Pt3D* p) : PointClass()
{
    if (p != nullptr) AssignPts(p, 1);
    Regen();
}

void PointClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kModule, __LINE__);
}

void PointClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    V3GetDExtents(m_defPts, m_numDefPts > 0 ? 1 : 0, 0, mode, min, max);
}

EntData* PointClass::Copy(const Matrix4& m)
{
    auto* copy = new PointClass();
    if (m_numDefPts > 0 && m_defPts != nullptr) {
        const Pt3D at = m_defPts[0] * m;
        copy->AssignPts(&at, 1);
        if (!copy->AllocatedPts()) {
            delete copy;
            return nullptr;
        }
    }
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->Regen();
    return copy;
}

short PointClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (curves::OutsidePickBox(this, box)) return 0;
    return EntData::EntSelect(settings, box, info);
}

short PointClass::Regen()
{
    if (!LINK_RegenUpdateParents(this)) return 0;
    short done = 1;
    switch (m_flags.subType) {
    case POINT_SUBKIND_PLANE_CURVE: placeOnPlaneCrossings(this); break;
    case POINT_SUBKIND_ALONG_CURVE: done = placeAlongCurve(this); break;
    case POINT_SUBKIND_SURFACE_GRID: done = placeOnSurfaceGrid(this); break;
    default: break;
    }
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return done;
}

void PointClass::Draw(short mode)
{
    if (m_numDefPts == 0 || m_defPts == nullptr) return;
    const short effective = mode == 4 ? 0 : (mode == 1 && m_flags.selected ? 10 : mode);
    ENTU_SetColor(this, effective, nullptr);
    const Pt3D at = m_defPts[0];
    if (ENT_Hooks().drawPointSymbol != nullptr) ENT_Hooks().drawPointSymbol(at, m_flags.pen.GetArrowStart(), effective);
    if (ENT_Hooks().drawEnds != nullptr && m_flags.selected) ENT_Hooks().drawEnds(this, effective);
}

void UpdateIsectPoints(PointClass* master, Pt3D* pts, long n, unsigned char linkKind, short draw)
{
    if (master == nullptr) return;
    std::vector<EntData*> children;
    EntData* child = nullptr;
    for (long k = 1; LINK_GetCLink(master->Links(), linkKind, k, &child); ++k)
        if (child != nullptr) children.push_back(child);

    if (n <= 0) {
        for (EntData* c : children) {
            if (visible(c)) c->DrawAllWindows(0);
            c->SetDeleted(2);
            LINK_SetChildDeletePending(c, 0, 1);
            LINK_RemoveLinks(c, 0, 0);
        }
        return;
    }
    const long moved = std::min<long>(static_cast<long>(children.size()), n);
    for (long i = 0; i < moved; ++i) {
        EntData* c = children[i];
        if (visible(c)) c->DrawAllWindows(0);
        c->AssignPts(&pts[i], 1);
        // A child set aside when the set shrank comes back when it grows.
        c->SetDeleted(0);
        c->CalcExtents(17);
        if (visible(c)) c->DrawAllWindows(1);
    }
    for (long i = moved; i < n; ++i) {
        auto* point = new PointClass(&pts[i]);
        if (thelist != nullptr) thelist->Insert(point);
        if (draw && visible(point)) point->DrawAllWindows(1);
        LINK_AddPCLink(master, point, linkKind, 0, 1);
    }
    for (size_t i = static_cast<size_t>(n); i < children.size(); ++i) {
        EntData* c = children[i];
        if (visible(c)) c->DrawAllWindows(0);
        c->SetDeleted(2);
    }
}

namespace {

// The click filter looks for these among all entities at every click: the
// document lists keep them aside.
const bool kButtonsWatched = [] {
    EntListClass::WatchKind(ENT_POINT);
    EntListClass::WatchKind(ENT_HOT_BUTTON);
    return true;
}();

bool clickable(const EntData* e)
{
    return e->m_flags.shown && !e->m_flags.deleted && e->m_flags.ownerKind == 0 && e->CheckFlags();
}

// +1 or -1 for a layer button of the document under the click, else 0.
short layerButtonAt(EntData* p, short h, short v)
{
    // The kind first: it lies beside the type, in the line read ahead.
    if (p->m_flags.type != ENT_POINT) return 0;
    const unsigned char kind = p->m_flags.subType;
    if (kind != POINT_SUBKIND_LAYER_UP && kind != POINT_SUBKIND_LAYER_DOWN) return 0;
    if (p->GetNumDefPts() < 1 || !clickable(p) || ENT_Hooks().modToWin == nullptr) return 0;
    short x = 0, y = 0;
    ENT_Hooks().modToWin(p->GetPts(0), &x, &y);
    if (std::abs(x - h) >= kButtonHalfWidth || std::abs(y - v) >= kButtonHalfHeight) return 0;
    return kind == POINT_SUBKIND_LAYER_UP ? 1 : -1;
}

// The elements in the list's order, by one walk.
void inListOrder(std::vector<EntListElement*>& elements)
{
    const std::unordered_set<EntListElement*> among(elements.begin(), elements.end());
    std::vector<EntListElement*> ordered;
    ordered.reserve(elements.size());
    for (EntListElement* e = thelist->GetFirst(); e != nullptr && ordered.size() < elements.size(); e = e->Next())
        if (among.count(e) != 0) ordered.push_back(e);
    elements.swap(ordered);
}

}  // namespace

short POINT_CheckNext(short h, short v)
{
    if (thelist == nullptr) return 0;
    if (globals != nullptr && globals->keyState[GlobalClass::optionKeyState] != 0) return 0;
    (void)kButtonsWatched;
    auto taken = [] {
        NewOption = 1;
        while (SYS_MouseStillDown()) {
        }
        return short(1);
    };
    const bool hotActions = ENT_Hooks().hotButtonAction != nullptr;
    // The layer button under the click that comes first in the document,
    // and the hot buttons that may take the click.
    EntListElement* layer = nullptr;
    short layerStep = 0;
    std::vector<EntListElement*> hot;
    auto look = [&](EntListElement* e, EntData* p) {
        if (p == nullptr) return;
        if (p->m_flags.type == ENT_HOT_BUTTON) {
            if (hotActions && clickable(p)) hot.push_back(e);
            return;
        }
        const short step = layerButtonAt(p, h, v);
        if (step != 0 && (layer == nullptr || EntListClass::Precedes(e, layer))) {
            layer = e;
            layerStep = step;
        }
    };
    const std::vector<EntListClass::Watched>* watched = nullptr;
    if (thelist->WatchedElements(&watched)) {
        // The entities are read some steps ahead, at the speed of memory.
        constexpr size_t kAhead = 48;
        const size_t n = watched->size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch((*watched)[i + kAhead].entity);
            const EntData* p = (*watched)[i].entity;
            // Most are plain points, which take no click: two bytes of the
            // flags tell, without a call.
            if (p != nullptr && p->m_flags.type == ENT_POINT && p->m_flags.subType != POINT_SUBKIND_LAYER_UP &&
                p->m_flags.subType != POINT_SUBKIND_LAYER_DOWN)
                continue;
            look((*watched)[i].element, (*watched)[i].entity);
        }
    } else {
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) look(e, e->Data());
    }
    if (layer != nullptr) {
        if (layerlist != nullptr) {
            if (layerStep > 0) layerlist->IncrLayer(1);
            else layerlist->DecrLayer(1);
        }
        return taken();
    }
    // The hot buttons are tried in the document's order.
    if (hot.size() > 1) inListOrder(hot);
    for (EntListElement* b : hot)
        if (ENT_Hooks().hotButtonAction(b->Data(), h, v)) return taken();
    return 0;
}

void POINT_InstallKind()
{
    ENT_RegisterPlainKind(ENT_POINT, [] { return static_cast<EntData*>(new PointClass()); });
    KERNEL_EntityMakers().newPoint = [](const Pt3D& p) -> EntData* {
        // Also refuses a coordinate that is not a number: no comparison holds.
        if (!(std::abs(p.x) + std::abs(p.y) + std::abs(p.z) < 1e9)) return nullptr;
        Pt3D at = p;
        return new PointClass(at);
    };
}
