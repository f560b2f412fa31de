// Snap points of objects: the cache record and its append and find, the
// builders that fill it per entity type when the entity regenerates, the
// percent points along curves, and the hook slots through which the entity
// model reaches the cache and the spatial index.
#include "input/snap_points.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/math/vector_geometry.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/ellipse.h"
#include "input/snap_engine.h"
#include "input/spatial_index.h"

SnapPointsHooks& SNAPPTS_Hooks()
{
    static SnapPointsHooks hooks;
    return hooks;
}

double SNAP_PercentFraction() { return SmartCursor != nullptr ? SmartCursor->percentPoint : 0.0; }

Pt3D* SNAP_ScratchPoints() { return ENT_ScratchPoints(SNAP_ScratchCapacity); }

// ---- The cache record ----

namespace {

// A cache record's block: the record, then room for slots up to the end of
// the block (a line's five slots, a circle's seven), so that a small cache
// takes one allocation instead of two.
constexpr std::size_t kRecordBlock = 192;
static_assert(sizeof(SCObjectData) % alignof(Pt3D) == 0 && sizeof(SCObjectData) + 5 * sizeof(Pt3D) <= kRecordBlock,
              "a line's five slots fit behind the record");

Pt3D* roomBehind(SCObjectData* cache)
{
    return reinterpret_cast<Pt3D*>(reinterpret_cast<unsigned char*>(cache) + sizeof(SCObjectData));
}

bool ownBlock(SCObjectData* cache) { return cache->slots != nullptr && cache->slots != roomBehind(cache); }

// Room for `total` slots, the `cache->slotCount` held kept; the slots, or
// null (the cache as it was) when there is no memory.
Pt3D* slotRoom(SCObjectData* cache, long total)
{
    if (total <= cache->inlineCapacity && !ownBlock(cache)) return roomBehind(cache);
    if (ownBlock(cache))
        return static_cast<Pt3D*>(SafeRealloc(reinterpret_cast<long*>(cache->slots),
                                              static_cast<long>(total * sizeof(Pt3D)), SNAP_CacheTag));
    auto* block = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(total * sizeof(Pt3D)), SNAP_CacheTag));
    if (block != nullptr && cache->slotCount > 0)
        std::memcpy(static_cast<void*>(block), cache->slots, static_cast<size_t>(cache->slotCount) * sizeof(Pt3D));
    return block;
}

}  // namespace

void SC_FreeSCData(SCObjectData* cache)
{
    if (cache == nullptr) return;
    if (ownBlock(cache)) SafeFree(reinterpret_cast<long*>(cache->slots));
    cache->~SCObjectData();
    SafeFree(reinterpret_cast<long*>(cache));
}

SCObjectData* SNAP_GetSCData(EntData* e, short fresh)
{
    if (e == nullptr) return nullptr;
    if (fresh == 0) {
        if (e->m_snapData == nullptr) SNAP_UpdateEntity(e);
        return static_cast<SCObjectData*>(e->m_snapData);
    }
    SC_FreeSCData(static_cast<SCObjectData*>(e->m_snapData));
    e->m_snapData = nullptr;
    void* block = SafeMalloc(static_cast<long>(kRecordBlock), SNAP_CacheTag);
    if (block == nullptr) return nullptr;
    auto* cache = new (block) SCObjectData();
    cache->inlineCapacity = static_cast<int32_t>((kRecordBlock - sizeof(SCObjectData)) / sizeof(Pt3D));
    cache->owner = e;
    e->m_snapData = cache;
    return cache;
}

namespace {

// A cache whose block could not grow: the old block goes and the cache
// starts again from empty.
void dropSlots(SCObjectData* cache)
{
    if (ownBlock(cache)) SafeFree(reinterpret_cast<long*>(cache->slots));
    cache->slots = nullptr;
    cache->slotCount = 0;
}

}  // namespace

Pt3D* SNAP_GetSCPoints(SCObjectData* cache, short kind, Pt3D* points, long* count)
{
    if (cache == nullptr || count == nullptr) return nullptr;
    if (points != nullptr) {
        const long n = std::max(0L, *count);
        const long total = cache->slotCount + n + 1;
        Pt3D* grown = slotRoom(cache, total);
        if (grown == nullptr) {
            dropSlots(cache);
            return nullptr;
        }
        cache->slots = grown;
        Pt3D* header = grown + cache->slotCount;
        *header = Pt3D(static_cast<double>(n), static_cast<double>(kind), 0.0);
        if (n > 0) std::memcpy(static_cast<void*>(header + 1), points, static_cast<size_t>(n) * sizeof(Pt3D));
        cache->slotCount = static_cast<int32_t>(total);
        return nullptr;
    }
    for (long i = 0; i < cache->slotCount;) {
        const long n = static_cast<long>(cache->slots[i].x);
        // A header whose group would run past the block ends the walk.
        if (n < 0 || i + n >= cache->slotCount) break;
        if (static_cast<short>(cache->slots[i].y) == kind) {
            *count = n;
            return cache->slots + i + 1;
        }
        i += n + 1;
    }
    return nullptr;
}

namespace {

// ---- Builders ----

// The groups of the cache being built, gathered apart and put into the
// cache in one block when its builder is done: growing the block group by
// group took an allocation for each (three for a line, for every entity of
// a document read). A builder that builds another entity's cache on its way
// gathers that one after its own, and takes it off again.
struct Gathering {
    SCObjectData* cache = nullptr;
    size_t from = 0;
};
thread_local std::vector<Pt3D> tGathered;
thread_local Gathering tGathering;

// Appends `n` points of `kind`.
void append(SCObjectData* cache, short kind, const Pt3D* points, long n)
{
    if (cache == nullptr) return;
    if (points == nullptr) points = SNAP_ScratchPoints();
    if (cache == tGathering.cache) {
        n = std::max(0L, n);
        // While nothing of this cache waits gathered, a group that fits the
        // room behind the record goes straight there.
        if (tGathered.size() == tGathering.from && !ownBlock(cache) && cache->slotCount + n + 1 <= cache->inlineCapacity) {
            Pt3D* at = roomBehind(cache) + cache->slotCount;
            *at = Pt3D(static_cast<double>(n), static_cast<double>(kind), 0.0);
            if (n > 0) std::memcpy(static_cast<void*>(at + 1), points, static_cast<size_t>(n) * sizeof(Pt3D));
            cache->slots = roomBehind(cache);
            cache->slotCount += static_cast<int32_t>(n + 1);
            return;
        }
        try {
            tGathered.push_back(Pt3D(static_cast<double>(n), static_cast<double>(kind), 0.0));
            tGathered.insert(tGathered.end(), points, points + n);
            return;
        } catch (const std::bad_alloc&) {
            // Without room to gather, the cache grows the old way.
            tGathered.resize(tGathering.from);
            tGathering.cache = nullptr;
        }
    }
    SNAP_GetSCPoints(cache, kind, const_cast<Pt3D*>(points), &n);
}

// Builds `cache` with `build`, its groups gathered and then put in at once
// after whatever it held.
template <class Build>
void buildGathered(SCObjectData* cache, Build&& build)
{
    const Gathering outer = tGathering;
    tGathering = Gathering{cache, tGathered.size()};
    build();
    const bool gathered = tGathering.cache == cache;
    const size_t from = tGathering.from;
    tGathering = outer;
    if (!gathered) return;
    const size_t count = tGathered.size() - from;
    if (count > 0) {
        const size_t total = static_cast<size_t>(cache->slotCount) + count;
        Pt3D* block = slotRoom(cache, static_cast<long>(total));
        if (block == nullptr) {
            dropSlots(cache);
        } else {
            std::memcpy(static_cast<void*>(block + cache->slotCount), tGathered.data() + from, count * sizeof(Pt3D));
            cache->slots = block;
            cache->slotCount = static_cast<int32_t>(total);
        }
    }
    tGathered.resize(from);
}

void appendOne(SCObjectData* cache, short kind, const Pt3D& p) { append(cache, kind, &p, 1); }

long defCount(EntData* e) { return e->AllocatedPts() ? e->GetNumDefPts() : 0; }

// Defining points first .. first + n - 1 copied into the scratch buffer (at
// most its capacity, and no further than `cap` points) and appended.
void appendDefPts(SCObjectData* cache, EntData* e, short kind, long first, long n,
                  long cap = SNAP_ScratchCapacity)
{
    Pt3D* scratch = SNAP_ScratchPoints();
    n = std::min({n, cap, SNAP_ScratchCapacity});
    long made = 0;
    for (long i = 0; i < n; ++i) scratch[made++] = e->GetPts(first + i);
    append(cache, kind, scratch, made);
}

void appendAllDefPts(SCObjectData* cache, EntData* e, short kind) { appendDefPts(cache, e, kind, 0, defCount(e)); }

bool showPoints(const EntData* e) { return (e->m_flags.displayFlags & DISPLAY_ShowPoints) != 0; }

void addPercent(SCObjectData* cache, EntData* e) { AddOnPercent(cache, e, SNAP_PercentFraction()); }

// The curve at parameter 0 and 1 as end points.
void appendEvaluatedEnds(SCObjectData* cache, EntData* e)
{
    Pt3D ends[2];
    e->CalcOnePoint(1, 0.0, &ends[0], nullptr);
    e->CalcOnePoint(1, 1.0, &ends[1], nullptr);
    append(cache, SK_EndPoint, ends, 2);
}

// Each builder starts from a fresh cache unless its row says otherwise.
void addSurfacePlane(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    if (n <= 0) return;
    appendDefPts(c, e, SK_DefPoint, 0, e->m_flags.subType == 73 ? 1 : n);
}

void addMesh(EntData* e, SCObjectData* c)
{
    const auto vertex = ENT_Hooks().meshVertex;
    if (vertex == nullptr) return;
    Pt3D* scratch = SNAP_ScratchPoints();
    long made = 0;
    while (made < SNAP_ScratchCapacity - 1 && vertex(e, made, &scratch[made])) ++made;
    if (made > 0) append(c, SK_DefPoint, scratch, made);
}

void addSolid(EntData* e, SCObjectData* c)
{
    if (SNAPPTS_Hooks().displayCurves != nullptr) {
        std::vector<EntData*> curves;
        SNAPPTS_Hooks().displayCurves(e, &curves);
        for (EntData* curve : curves) SNAP_UpdateEntity(curve);
    }
    const auto primitive = ENT_Hooks().isPrimitiveSolid;
    if (primitive != nullptr && primitive(e) && defCount(e) > 0) appendAllDefPts(c, e, SK_DefPoint);
}

void addText(EntData* e, SCObjectData* c)
{
    if (defCount(e) <= 0 || SNAPPTS_Hooks().textCorners == nullptr) return;
    Pt3D k[5];
    if (SNAPPTS_Hooks().textCorners(e, k) == 0) return;
    const Pt3D mids[4] = {V3AffComb(0.5, k[0], k[1]), V3AffComb(0.5, k[1], k[2]), V3AffComb(0.5, k[2], k[3]),
                          V3AffComb(0.5, k[3], k[0])};
    append(c, SK_MidPoint, mids, 4);
    append(c, SK_EndPoint, k, 4);
}

void addPolygon(EntData* e, SCObjectData* c)
{
    const long n = e->NumDisplayPts();
    const DPt3D* d = e->DisplayPts();
    if (d == nullptr || n < 1 || n > SNAP_PolygonMaxPoints) return;
    Pt3D* scratch = SNAP_ScratchPoints();
    for (long i = 0; i + 1 < n; ++i) scratch[i] = V3AffComb(0.5, Pt3D(d[i]), Pt3D(d[i + 1]));
    append(c, SK_MidPoint, scratch, n - 1);
    for (long i = 0; i < n; ++i) scratch[i] = Pt3D(d[i]);
    append(c, SK_EndPoint, scratch, n);
    if (e->m_flags.subType != 5) appendAllDefPts(c, e, SK_EndPoint);
}

void addPoint(EntData* e, SCObjectData* c)
{
    if (defCount(e) > 0) appendAllDefPts(c, e, SK_DefPoint);
}

void addLine(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    if (n <= 0) return;
    const unsigned char sub = e->m_flags.subType;
    if (sub == 2 && SNAPPTS_Hooks().drawingViewEdgeType != nullptr) {
        Pt3D centre;
        if (SNAPPTS_Hooks().drawingViewEdgeType(e, &centre, nullptr, nullptr, nullptr) == 10) {
            appendOne(c, SK_Center, centre);
            appendAllDefPts(c, e, SK_EndPoint);
            return;
        }
    }
    if (sub == 2) {
        addPercent(c, e);
    } else if (sub != 3 && sub != 6) {
        Pt3D* scratch = SNAP_ScratchPoints();
        long made = 0;
        for (long i = 0; i + 1 < n && made < SNAP_ScratchCapacity; ++i)
            scratch[made++] = V3AffComb(0.5, e->GetPts(i), e->GetPts(i + 1));
        append(c, SK_MidPoint, scratch, made);
        addPercent(c, e);
    }
    appendDefPts(c, e, SK_EndPoint, 0, sub == 6 ? 1 : n);
}

void addCircle(EntData* e, SCObjectData* c)
{
    if (defCount(e) <= 0) return;
    auto* circle = dynamic_cast<CircleClass*>(e);
    if (circle == nullptr) return;
    appendOne(c, SK_Center, circle->Center());
    if (circle->Angle() != 360.0) {
        const Pt3D ends[2] = {circle->StartPt(), circle->EndPt()};
        append(c, SK_EndPoint, ends, 2);
    }
    Pt3D quadrants[4];
    short count = 0;
    circle->GetQuadrants(quadrants, &count);
    append(c, SK_Quadrant, quadrants, std::clamp<short>(count, 0, 4));
    addPercent(c, e);
    switch (e->m_flags.subType) {
    case 2:
    case 8:
    case 10: appendDefPts(c, e, SK_DefPoint, 1, 1); break;
    case 3: appendDefPts(c, e, SK_DefPoint, 0, 3); break;
    case 7: appendDefPts(c, e, SK_DefPoint, 0, 2); break;
    default: break;
    }
}

void addConic(EntData* e, SCObjectData* c)
{
    if (defCount(e) <= 0) return;
    if (showPoints(e)) appendAllDefPts(c, e, SK_EndPoint);
    else appendEvaluatedEnds(c, e);
    addPercent(c, e);
}

void addSpline(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    if (n <= 0) return;
    const Pt3D ends[2] = {e->GetPts(0), e->GetPts(n - 1)};
    append(c, SK_EndPoint, ends, 2);
    appendDefPts(c, e, SK_DefPoint, 1, std::max(0L, n - 2));
    addPercent(c, e);
}

void addEllipse(EntData* e, SCObjectData* c)
{
    if (defCount(e) <= 0) return;
    auto* ellipse = dynamic_cast<EllipseClass*>(e);
    if (ellipse == nullptr) return;
    appendOne(c, SK_Center, ellipse->Center());
    if (std::fabs(ellipse->EndAngle() - ellipse->StartAngle()) < 360.0) appendEvaluatedEnds(c, e);
    Pt3D quadrants[4];
    short count = 0;
    ellipse->GetQuadrants(quadrants, &count);
    append(c, SK_DefPoint, quadrants, std::clamp<short>(count, 0, 4));
    addPercent(c, e);
    if (showPoints(e)) appendAllDefPts(c, e, SK_DefPoint);
}

void addFreeFormSurface(EntData* e, SCObjectData* c)
{
    if (SNAPPTS_Hooks().displayCurves != nullptr) {
        std::vector<EntData*> curves;
        SNAPPTS_Hooks().displayCurves(e, &curves);
        for (EntData* curve : curves) SNAP_UpdateEntity(curve);
    }
    const long n = defCount(e);
    if (showPoints(e) && n > 0) appendDefPts(c, e, SK_DefPoint, 0, n, SNAP_ScratchCapacity - 1);
}

void addKernelCurve(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    const unsigned char sub = e->m_flags.subType;
    if (sub == 2) appendDefPts(c, e, SK_DefPoint, 0, showPoints(e) ? n : std::max(0L, n - 2));
    else if (sub == 20 && showPoints(e)) appendAllDefPts(c, e, SK_DefPoint);
    else appendEvaluatedEnds(c, e);
    addPercent(c, e);
}

void addBSpline(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    const bool flag = showPoints(e);
    switch (e->m_flags.subType) {
    case 1: {
        const Pt3D ends[2] = {e->GetPts(0), e->GetPts(n - 3)};
        append(c, SK_EndPoint, ends, 2);
        appendDefPts(c, e, SK_DefPoint, 1, n - 4);
        if (flag) {
            const Pt3D last[2] = {e->GetPts(n - 1), e->GetPts(n - 2)};
            append(c, SK_DefPoint, last, 2);
        }
        break;
    }
    case 3: {
        const Pt3D ends[2] = {e->GetPts(0), e->GetPts(n - 1)};
        append(c, SK_EndPoint, ends, 2);
        if (flag) appendDefPts(c, e, SK_DefPoint, 1, n - 2);
        break;
    }
    case 4:
        appendDefPts(c, e, SK_EndPoint, 0, n / 2);
        if (flag) appendDefPts(c, e, SK_DefPoint, n / 2, n / 2);
        break;
    }
    addPercent(c, e);
}

void addSymbolPoints(EntData* e, SCObjectData* c)
{
    if (defCount(e) > 0) appendAllDefPts(c, e, SK_DefPoint);
}

void addLight(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    if (n <= 0) return;
    const unsigned char sub = e->m_flags.subType;
    if (sub == 5) {
        appendAllDefPts(c, e, SK_DefPoint);
        return;
    }
    if (sub == 6) {
        FaceListClass* faces = e->GetFaceList();
        PerFaceInfo* face = faces != nullptr ? faces->FaceAt(0) : nullptr;
        if (face == nullptr) return;
        const DPt3D* v = face->Vertices();
        const DPt3D* nv = face->Normals();
        const long count = v != nullptr ? face->NumVertex() : 0;
        if (count <= 0) return;
        // Two arrays of the face's size, freed before returning.
        std::vector<Pt3D> corners(static_cast<size_t>(count)), tips(static_cast<size_t>(count));
        const long normals = nv != nullptr ? face->NumNormal() : 0;
        for (long i = 0; i < count; ++i) {
            corners[i] = Pt3D(v[i]);
            tips[i] = i < normals ? corners[i] + Pt3D(nv[i]) : corners[i];
        }
        append(c, SK_DefPoint, corners.data(), count);
        append(c, SK_EndPoint, tips.data(), count);
        return;
    }
    appendDefPts(c, e, SK_DefPoint, 0, 1);
    if (showPoints(e) && n > 1) appendDefPts(c, e, SK_Center, 1, 1);
}

void addCentreMarkOrDimension(EntData* e, SCObjectData* c)
{
    if (e->m_flags.subType != 82) {
        if (defCount(e) > 0) appendAllDefPts(c, e, SK_DefPoint);
        return;
    }
    if (e->NumDisplayPts() == 0 && SNAPPTS_Hooks().centerMarkDisplayPts != nullptr)
        SNAPPTS_Hooks().centerMarkDisplayPts(e);
    const DPt3D* d = e->DisplayPts();
    if (d == nullptr || e->NumDisplayPts() <= 0) return;
    appendOne(c, SK_Center, Pt3D(d[0]));
    // The ends of the two centre lines; a display too short to hold them
    // offers only its centre.
    if (e->NumDisplayPts() > 12) {
        const Pt3D ends[4] = {Pt3D(d[9]), Pt3D(d[10]), Pt3D(d[11]), Pt3D(d[12])};
        append(c, SK_EndPoint, ends, 4);
    }
}

void addDecal(EntData* e, SCObjectData* c)
{
    const long n = defCount(e);
    if (n <= 0) return;
    appendDefPts(c, e, SK_DefPoint, 0, 1);
    if (showPoints(e) && n > 1) appendDefPts(c, e, SK_Center, 1, 1);
}

void addHatch(EntData* e, SCObjectData* c)
{
    if (defCount(e) >= 2) appendAllDefPts(c, e, SK_DefPoint);
}

void addAllDefPoints(EntData* e, SCObjectData* c) { appendAllDefPts(c, e, SK_DefPoint); }

// How a row takes its cache: fresh first, or only under a condition
// (the others keep their old cache).
enum class Fresh { Always, WithShowPoints, Group, BSpline };

struct SnapBuilderRow {
    EntType type;
    Fresh fresh;
    void (*build)(EntData* e, SCObjectData* cache);
};

// One row per entity type that builds snap points; the others keep
// whatever cache they have.
constexpr SnapBuilderRow kBuilders[] = {
    {ENT_SURFACE, Fresh::Always, addSurfacePlane},
    {ENT_MESH, Fresh::Always, addMesh},
    {ENT_SOLID, Fresh::Always, addSolid},
    {ENT_TEXT, Fresh::Always, addText},
    {ENT_POLYGON, Fresh::Always, addPolygon},
    {ENT_POINT, Fresh::Always, addPoint},
    {ENT_LINE, Fresh::Always, addLine},
    {ENT_CIRCLE, Fresh::Always, addCircle},
    {ENT_CONIC, Fresh::Always, addConic},
    {ENT_SPLINE, Fresh::Always, addSpline},
    {ENT_ELLIPSE, Fresh::Always, addEllipse},
    {ENT_FREEFORM_SURFACE, Fresh::Always, addFreeFormSurface},
    {ENT_KERNEL_CURVE, Fresh::Always, addKernelCurve},
    {ENT_BSPLINE, Fresh::BSpline, addBSpline},
    {ENT_SYMBOL, Fresh::WithShowPoints, addSymbolPoints},
    {ENT_GROUP, Fresh::Group, addSymbolPoints},
    {ENT_LIGHT, Fresh::Always, addLight},
    {ENT_PICTURE, Fresh::Always, addAllDefPoints},
    {ENT_DRAWING_VIEW, Fresh::Always, addAllDefPoints},
    {ENT_DIMENSION, Fresh::Always, addCentreMarkOrDimension},
    {ENT_RENDER_DECAL, Fresh::Always, addDecal},
    {ENT_HATCH, Fresh::Always, addHatch},
};

const SnapBuilderRow* builderOf(EntType type)
{
    for (const SnapBuilderRow& row : kBuilders)
        if (row.type == type) return &row;
    return nullptr;
}

} // namespace

void SNAP_UpdateEntity(EntData* e)
{
    if (e == nullptr) return;
    const unsigned char owner = e->m_flags.ownerKind;
    if (owner != 0 && owner != 2) return;
    const SnapBuilderRow* row = builderOf(e->m_flags.type);
    if (row == nullptr) return;
    switch (row->fresh) {
    case Fresh::Always: break;
    case Fresh::WithShowPoints:
        if (!showPoints(e)) return;
        break;
    case Fresh::Group:
        LINK_ForEachChild(e, LINK_GROUP, group_UpdateChild, nullptr);
        if (!showPoints(e)) return;
        break;
    case Fresh::BSpline: {
        const unsigned char sub = e->m_flags.subType;
        if (sub != 1 && sub != 3 && sub != 4) return;
        if (defCount(e) < 4) {
            // A handled sub-kind without enough points ends with an empty cache.
            SNAP_GetSCData(e, 1);
            return;
        }
        break;
    }
    }
    SCObjectData* cache = SNAP_GetSCData(e, 1);
    if (cache == nullptr) return;
    buildGathered(cache, [&] { row->build(e, cache); });
}

void AddOnPercent(SCObjectData* cache, EntData* curve, double fraction)
{
    if (cache == nullptr || curve == nullptr || !(fraction > 0)) return;
    if (curve->ClassType() != static_cast<EntType>(1)) return;
    CurveClass* c = curves::asCurve(curve);
    if (c == nullptr) return;
    const double length = c->GetCurveLength(0.0, 1.0);
    if (!(length > SNAP_MinPercentLength)) return;
    const double step = fraction * length;
    Pt3D* scratch = SNAP_ScratchPoints();
    long made = 0;
    // Bounded by the attempts, so that a curve whose points fail cannot
    // keep the loop going.
    long tried = 0;
    for (double s = step; s < length && tried < SNAP_ScratchCapacity; s += step, ++tried) {
        Pt3D p;
        if (c->CalcPointAtLength(s, &p, nullptr, nullptr) != 0) scratch[made++] = p;
    }
    append(cache, SK_Percent, scratch, made);
}

void SC_UpdatePercentChange()
{
    if (thelist == nullptr) return;
    thelist->ForEachData([](EntData* e) {
        if (e->m_flags.ownerKind == 0 && e->m_flags.deleted == 0) SNAP_UpdateEntity(e);
    });
}

short group_UpdateChild(EntData* member, void*)
{
    if (member != nullptr && member->m_flags.ownerKind != 0) SNAP_UpdateEntity(member);
    return 1;
}

namespace {

// Every regeneration: the cache again, and the entity's place in the
// spatial index of its document. An entity of the clipboard (made while it
// is the current list: a copy's) is never snapped to: its cache only goes,
// to be made by the first SNAP_GetSCData that asks for it.
void snapUpdateHook(EntData* e)
{
    const EntListClass* clipboard = ENT_State().clipboard.get();
    if (e != nullptr && clipboard != nullptr && thelist == clipboard) {
        SC_FreeSCData(static_cast<SCObjectData*>(e->m_snapData));
        e->m_snapData = nullptr;
    } else {
        SNAP_UpdateEntity(e);
    }
    SPATIAL_UpdateEntity(e);
}

// A read entity's place in the spatial index; its cache is made by the
// first SNAP_GetSCData that asks for it.
void snapEnterReadHook(EntData* e) { SPATIAL_UpdateEntity(e); }

// The destructor's: an entity destroyed while still listed leaves no
// pointer behind in an index, with a cache or without one.
void freeSnapHook(void* data)
{
    auto* cache = static_cast<SCObjectData*>(data);
    if (cache == nullptr) return;
    if (cache->owner != nullptr) SPATIAL_RemoveEntity(cache->owner);
    SC_FreeSCData(cache);
}

void snapForgetHook(EntData* e) { SPATIAL_RemoveEntity(e); }

} // namespace

void SNAPPTS_InstallHooks()
{
    EntHooks& h = ENT_Hooks();
    h.snapUpdateEntity = snapUpdateHook;
    h.snapEnterRead = snapEnterReadHook;
    h.freeSnapData = freeSnapHook;
    h.snapForget = snapForgetHook;
}

// The snap engine's names for the cache operations.
void SCData::UpdateEntity(EntData* e) { SNAP_UpdateEntity(e); }

SCObjectData* SCData::GetSCData(EntData* e, short fresh) { return SNAP_GetSCData(e, fresh); }

Pt3D* SCData::GetSCPoints(SCObjectData* cache, short kind, Pt3D* points, long* count)
{
    return SNAP_GetSCPoints(cache, kind, points, count);
}
