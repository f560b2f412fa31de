// Break Location and Join Curve of the trim palette, and the joining
// routines behind them: merged lines, polylines and the fitted join, the
// moving of a curve's end, the connection of two picked curves and of all
// nearly touching ends of a selection.
#include "edit/trim_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "ui/message_box.h"

namespace {

using curvetools::text;

constexpr unsigned kBreakSelect = 418, kBreakPoint = 419, kBreakUndo = 417;
constexpr unsigned kJoinSelect = 423, kJoinUndo = 420, kJoinInfo = 422, kEndMoved = 421, kNoEnds = 5039;
constexpr unsigned kToleranceLabel = 740;
// Ends this close are connected by the many-curves mode; collinear lines
// this close are merged; a curve with ends this close is closed; an end
// this near its target is not moved.
constexpr double kConnectGap = 0.005, kMergeGap = 0.0001, kTiny = 1e-14;
constexpr double kDuplicate = 1e-6;
constexpr short kPromptMoved = 1;

Pt3D pointAt(CurveClass* c, double t)
{
    Pt3D p, d;
    c->CalcOnePoint(0, t, &p, &d);
    return p;
}

double paramOf(CurveClass* c, const Pt3D& p)
{
    Pt3D f;
    double t = 0;
    c->ProjectPoint(0, p, &f, nullptr, &t);
    return t;
}

bool hasDefiningPoints(const EntData* e) { return e != nullptr && e->GetNumDefPts() > 0; }

std::vector<Pt3D> pointsOf(const EntData* e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
    return out;
}

// A selection restricted to curves (points left out).
SelectStruct curvesOnly()
{
    SelectStruct req = gSelect->defaults;
    ENTSEL_SetMask(req.typeMask, 1, 3);
    ENTSEL_SetMask(req.typeMask, ENT_POINT, 2);
    // What is selected when the selection starts is taken.
    req.usePreselected = 1;
    return req;
}

} // namespace

// ---------------------------------------------------------------- break

short TRIM_BreakCurveAt(CurveClass* curve, const Pt3D& point)
{
    if (curve == nullptr) return 0;
    Pt3D at[2];
    Pt3D foot;
    double t = 0;
    curve->ProjectPoint(0, point, &foot, nullptr, &t);
    at[0] = foot;
    long count = 1;
    if (curve->m_flags.type == ENT_CIRCLE && static_cast<CircleClass*>(curve)->IsFull()) {
        const unsigned char kind = curve->m_flags.subType;
        if (kind == 2 && curve->GetNumDefPts() > 1) at[1] = curve->GetPts(1);
        else if ((kind == 3 || kind == 7) && curve->GetNumDefPts() > 0) at[1] = curve->GetPts(0);
        else at[1] = pointAt(curve, 0);
        count = 2;
    } else if (curve->m_flags.type == ENT_ELLIPSE) {
        auto* e = static_cast<EllipseClass*>(curve);
        if (e->EndAngle() - e->StartAngle() > 359.999) {
            at[1] = pointAt(curve, 0);
            count = 2;
        }
    }
    qozList made;
    curve->Break(at, count, &made);
    if (made.Count() == 0) return 0;
    if (undo != nullptr) undo->InitList(text(kBreakUndo).c_str(), 1);
    curve->DrawAllWindows(0);
    curve->Undo(UNDO_FLAG, 1);
    for (long i = 0; i < made.Count(); ++i) {
        EntData* piece = LINK_ListEntity(&made, i);
        if (piece == nullptr) continue;
        ENTU_CopyLayerFonts(curve, piece);
        piece->m_flags.SetSelected(0);
        piece->m_flags.SetDeleted(0);
        piece->Regen();
        if (thelist != nullptr) thelist->Insert(piece);
        piece->Undo(UNDO_REMOVE, UNDO_RemoveKeepChildren);
        piece->DrawAllWindows(1);
    }
    if (undo != nullptr) undo->CloseList();
    return 1;
}

void TRIM_BreakPtUIO()
{
    if (gSelect == nullptr) return;
    SelectStruct req = curvesOnly();
    req.maxCount = 1;
    gSelect->DeSelect(1);
    while (NewOption == 0) {
        curvetools::prompt(text(kBreakSelect));
        if (gSelect->GetSelect(req, 1, false) && NewOption == 0 && gSelect->Count() > 0) {
            curvetools::prompt(text(kBreakPoint));
            const Pt3D at = EVT_GetPressedPoint();
            if (NewOption == 0 && gSelect->Count() > 0) {
                EntData* e = gSelect->Record(0).ent;
                if (curvetools::isCurve(e)) TRIM_BreakCurveAt(static_cast<CurveClass*>(e), at);
            }
        }
        gSelect->DeSelect(1);
    }
}

// ---------------------------------------------------------------- joining

short MergeLines(CurveClass* a, CurveClass* b, CurveClass** result)
{
    if (a == nullptr || b == nullptr || result == nullptr) return 0;
    if (a->m_flags.type != ENT_LINE || b->m_flags.type != ENT_LINE) return 0;
    if (a->GetNumDefPts() != 2 || b->GetNumDefPts() != 2) return 0;
    const Pt3D a0 = a->GetPts(0), a1 = a->GetPts(1), b0 = b->GetPts(0), b1 = b->GetPts(1);
    // Both ends of b on the line of a (whose ends differ): asked the other
    // way round, the test would lean on a line through two touching ends.
    if (!V3Colinear(a0, b0, a1) || !V3Colinear(a0, b1, a1)) return 0;
    struct Case {
        Pt3D p, q, from, to;
    };
    const Case cases[4] = {{a1, b0, a0, b1}, {a1, b1, a0, b0}, {a0, b0, a1, b1}, {a0, b1, a1, b0}};
    const Case* chosen = nullptr;
    // When several ends touch, the last in this order decides.
    for (const Case& c : cases)
        if (V3Dist2Pts(c.p, c.q) < kMergeGap) chosen = &c;
    if (chosen == nullptr) return 0;
    *result = new LineClass(chosen->from, chosen->to);
    (*result)->Regen();
    return 1;
}

short joinPolylines(CurveClass* a, CurveClass* b, CurveClass** result)
{
    if (a == nullptr || b == nullptr || result == nullptr) return 0;
    const long na = a->GetNumDefPts(), nb = b->GetNumDefPts();
    const long room = globals != nullptr ? globals->scratchCapacity : 4000;
    if (na < 2 || nb < 2 || na + nb > room) return 0;
    std::vector<Pt3D> pa = pointsOf(a), pb = pointsOf(b);
    const double d00 = V3Dist2Pts(pa.front(), pb.front()), d01 = V3Dist2Pts(pa.front(), pb.back());
    const double d10 = V3Dist2Pts(pa.back(), pb.front()), d11 = V3Dist2Pts(pa.back(), pb.back());
    std::vector<Pt3D> joined;
    auto smallest = [&](double d) { return d <= d00 && d <= d01 && d <= d10 && d <= d11; };
    if (smallest(d10)) {
        joined = pa;
        joined.insert(joined.end(), pb.begin(), pb.end());
    } else if (smallest(d11)) {
        joined = pa;
        joined.insert(joined.end(), pb.rbegin(), pb.rend());
    } else if (smallest(d00)) {
        joined.assign(pa.rbegin(), pa.rend());
        joined.insert(joined.end(), pb.begin(), pb.end());
    } else if (smallest(d01)) {
        joined = pb;
        joined.insert(joined.end(), pa.begin(), pa.end());
    } else {
        SYS_Beep(7);
        return 0;
    }
    // The gap between the joined ends is bridged whatever its width.
    std::vector<Pt3D> kept;
    for (const Pt3D& p : joined)
        if (kept.empty() || curvetools::differ(kept.back(), p, kDuplicate)) kept.push_back(p);
    if (kept.size() < 2) return 0;
    *result = new LineClass(kept.data(), static_cast<long>(kept.size()));
    (*result)->Regen();
    return 1;
}

namespace {

short joinCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result, bool fitLines)
{
    if (a == nullptr || b == nullptr || result == nullptr) return 0;
    *result = nullptr;
    const bool lines = a->m_flags.type == ENT_LINE && b->m_flags.type == ENT_LINE;
    if (lines) {
        if (MergeLines(a, b, result)) return 1;
        if (joinPolylines(a, b, result)) return 1;
        if (!fitLines) return 0;
    }
    return CRVFit_Join(a, b, tolerance, result, 1) != 0 && *result != nullptr ? 1 : 0;
}

} // namespace

short JoinTwoCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result)
{
    return joinCurves(a, b, tolerance, result, true);
}

short RIB_JoinTwoCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result)
{
    return joinCurves(a, b, tolerance, result, false);
}

// ---------------------------------------------------------------- moving ends

short MoveDefPoint(EntData* ent, const Pt3D& point, long end)
{
    if (ent == nullptr || ent->GetNumDefPts() == 0) return 0;
    ent->Undo(UNDO_PTS, 0);
    ent->SetPts(end == 1 ? 0 : ent->GetNumDefPts() - 1, point);
    return 1;
}

short MoveEndPoint(CurveClass* curve, const Pt3D& point, long end, short beep)
{
    if (curve == nullptr) return 0;
    if (V3Dist2Pts(pointAt(curve, end == 1 ? 0 : 1), point) < kTiny) return 0;
    const bool start = end == 1;
    const long n = curve->GetNumDefPts();
    // What this kind can move; a B-spline of another sub-kind cannot, and is
    // reported unchanged rather than as moved.
    bool movable = true;
    switch (curve->m_flags.type) {
    case ENT_LINE:
    case ENT_SPLINE:
    case ENT_CIRCLE: movable = n > 0; break;
    case ENT_CONIC: movable = n > 1; break;
    case ENT_BSPLINE: {
        const unsigned char kind = curve->m_flags.subType;
        movable = (kind == 3 && n > 0) || (kind == 4 && n >= 2) || (kind == 1 && n >= 3);
        break;
    }
    default: movable = false; break;
    }
    if (!movable) return 0;
    curve->DrawAllWindows(0);
    switch (curve->m_flags.type) {
    case ENT_LINE:
    case ENT_SPLINE: MoveDefPoint(curve, point, end); break;
    case ENT_CIRCLE: {
        auto* c = static_cast<CircleClass*>(curve);
        c->Undo(UNDO_MISC_DATA, 0);
        c->Undo(UNDO_PTS, 0);
        if (start) c->ModifyStartPt(point);
        else c->ModifyEndPt(point);
        break;
    }
    case ENT_CONIC:
        curve->Undo(UNDO_PTS, 0);
        curve->SetPts(start ? 0 : 1, point);
        break;
    case ENT_BSPLINE: {
        curve->Undo(UNDO_PTS, 0);
        const unsigned char kind = curve->m_flags.subType;
        auto moveWith = [&](long anchor, long follower) {
            const Pt3D offset = curve->GetPts(follower) - curve->GetPts(anchor);
            curve->SetPts(anchor, point);
            curve->SetPts(follower, point + offset);
        };
        if (kind == 3) curve->SetPts(start ? 0 : n - 1, point);
        else if (kind == 4) start ? moveWith(0, n / 2) : moveWith(n / 2 - 1, n - 1);
        else start ? moveWith(0, n - 2) : moveWith(n - 3, n - 1);
        break;
    }
    default: break;
    }
    curve->Regen();
    curve->m_flags.SetSelected(1);
    PROMPT_Message(kPromptMoved, 0, text(kEndMoved).c_str());
    if (beep != 0) SYS_Beep(7);
    curve->DrawAllWindows(1);
    return 1;
}

// ---------------------------------------------------------------- connecting

void TRIM_ConnectTwo(CurveClass* a, const Pt3D& pickA, CurveClass* b, const Pt3D& pickB)
{
    if (a == nullptr || b == nullptr) return;
    Pt3D pa = pickA, pb = pickB;
    if (!hasDefiningPoints(b) && hasDefiningPoints(a)) {
        std::swap(a, b);
        std::swap(pa, pb);
    }
    const double ta = paramOf(a, pa), tb = paramOf(b, pb);
    if (!hasDefiningPoints(b)) {
        SYS_AlertDialog(1, text(kNoEnds).c_str(), text(kEndMoved).c_str());
        return;
    }
    if (undo != nullptr) undo->InitList(text(kJoinUndo).c_str(), 1);
    const Pt3D target = pointAt(a, ta > 0.5 ? 1 : 0);
    MoveEndPoint(b, target, tb > 0.5 ? 2 : 1, 1);
    if (undo != nullptr) undo->CloseList();
}

namespace {

// The ends of the curves in cells, so that an end finds its neighbours
// without comparing all pairs. The cells are four connection distances
// wide and centred on multiples of their width (so that the flat drawings
// at z = 0 lie in one layer): the ball of the connection distance about an
// end overlaps at most two cells along each axis, and mostly one.
namespace cells {

constexpr double kWidth = 4 * kConnectGap, kPerWidth = 1 / kWidth;

// floor(v / kWidth + 0.5), by a product and without the library call: the
// cells of every end are taken several times over.
int64_t of(double v)
{
    const double t = v * kPerWidth + 0.5;
    const auto i = static_cast<int64_t>(t);
    return i - (t < static_cast<double>(i) ? 1 : 0);
}

// 21 bits a coordinate: distinct cells within a million cells a side;
// farther ones may share a key, which only adds candidates.
uint64_t key(int64_t x, int64_t y, int64_t z)
{
    const uint64_t m = (1ULL << 21) - 1;
    return (static_cast<uint64_t>(x) & m) | ((static_cast<uint64_t>(y) & m) << 21) |
           ((static_cast<uint64_t>(z) & m) << 42);
}
uint64_t key(const Pt3D& p) { return key(of(p.x), of(p.y), of(p.z)); }
uint64_t spread(uint64_t k) { return k * 0x9E3779B97F4A7C15ULL; }

// Calls f(k) with the key of every cell that the ball of the connection
// distance about p overlaps.
template <typename F>
void around(const Pt3D& p, F f)
{
    int64_t lo[3], hi[3];
    const double c[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        lo[a] = of(c[a] - kConnectGap);
        hi[a] = of(c[a] + kConnectGap);
    }
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z) f(key(x, y, z));
}

} // namespace cells

// A curve's ends as the connection found them.
struct CurveEnds {
    CurveClass* curve = nullptr;
    Pt3D at[2];
    // The keys of the ends' cells, found once.
    uint64_t cell[2] = {0, 0};
    bool open = false;
    void read(CurveClass* c)
    {
        curve = c;
        at[0] = pointAt(c, 0);
        at[1] = pointAt(c, 1);
        cell[0] = cells::key(at[0]);
        cell[1] = cells::key(at[1]);
    }
};

// The curves by the cells of their ends: an open table of cells, each
// slot holding the head of its cell's chain of entries, and a bit a slot
// telling whether it is taken. The ball about an end mostly overlaps
// cells that hold nothing, which the bits (a small table that stays in
// the nearest cache) answer without a look at the slots. A slot knows its
// cell by a tag, the high half of the key's hash, whose low bits are also
// the slot's home: cells that share a tag only add candidates, whose ends
// are measured anyway. A curve whose end moves gets a new entry (the old
// one, too, only gives a candidate more).
class EndGrid {
public:
    explicit EndGrid(size_t expected)
    {
        size_t room = 64;
        while (room < expected * 2) room *= 2;
        slots.assign(room, Slot{});
        taken.assign(room / 64, 0);
        mask = room - 1;
        entries.reserve(expected);
    }
    void add(int curve, uint64_t key)
    {
        const uint32_t t = tagOf(key);
        size_t slot = find(t);
        if (!isTaken(slot)) {
            if (++count * 2 > slots.size()) {
                grow();
                slot = find(t);
            }
            take(slot, t);
        }
        entries.push_back({curve, slots[slot].head});
        slots[slot].head = static_cast<int>(entries.size() - 1);
    }
    // Where the slot of a cell lies, for a prefetch ahead of its use.
    const void* slotAddress(uint64_t key) const { return slots.data() + (tagOf(key) & mask); }
    // The curves with an end in a cell that the ball about p overlaps.
    template <typename F>
    void near(const Pt3D& p, F f) const
    {
        cells::around(p, [&](uint64_t k) {
            const size_t slot = find(tagOf(k));
            if (!isTaken(slot)) return;
            for (int e = slots[slot].head; e >= 0; e = entries[static_cast<size_t>(e)].next)
                f(entries[static_cast<size_t>(e)].curve);
        });
    }

private:
    static uint32_t tagOf(uint64_t k) { return static_cast<uint32_t>(cells::spread(k) >> 32); }
    bool isTaken(size_t slot) const { return (taken[slot / 64] >> (slot % 64) & 1) != 0; }
    void take(size_t slot, uint32_t t)
    {
        slots[slot].tag = t;
        taken[slot / 64] |= 1ULL << (slot % 64);
    }
    // The slot of the tag, or the free slot where it would go.
    size_t find(uint32_t t) const
    {
        size_t slot = t & mask;
        while (isTaken(slot) && slots[slot].tag != t) slot = (slot + 1) & mask;
        return slot;
    }
    void grow()
    {
        const std::vector<Slot> kept = std::move(slots);
        const std::vector<uint64_t> keptTaken = std::move(taken);
        slots.assign(kept.size() * 2, Slot{});
        taken.assign(kept.size() * 2 / 64, 0);
        mask = slots.size() - 1;
        for (size_t s = 0; s < kept.size(); ++s) {
            if ((keptTaken[s / 64] >> (s % 64) & 1) == 0) continue;
            const size_t slot = find(kept[s].tag);
            take(slot, kept[s].tag);
            slots[slot].head = kept[s].head;
        }
    }
    struct Slot {
        uint32_t tag = 0;
        int head = -1;
    };
    struct Entry {
        int curve;
        int next;
    };
    std::vector<Slot> slots;
    std::vector<uint64_t> taken;
    std::vector<Entry> entries;
    size_t mask = 0;
    size_t count = 0;
};

} // namespace

long TRIM_ConnectMany(const std::vector<EntData*>& objects)
{
    const size_t n = objects.size();
    if (n < 2) return 0;
    std::vector<CurveEnds> ends(n);
    // What reading a curve's ends touches is asked of the cache well ahead
    // of the read: the curves of a large drawing lie scattered over more
    // memory than the caches hold. The object's first lines (its table,
    // flags and fields) first, then, once those have come, its point array.
    // Written out here and below: a function of nothing but prefetches
    // counts as one without effect, and its calls are dropped.
    constexpr size_t kFar = 16, kNear = 8;
    constexpr int kLines = 7;
    for (size_t i = 0; i < n; ++i) {
        if (i + kFar < n && objects[i + kFar] != nullptr) {
            const char* o = reinterpret_cast<const char*>(objects[i + kFar]);
            for (int l = 0; l < kLines; ++l) __builtin_prefetch(o + 64 * l);
        }
        if (i + kNear < n && objects[i + kNear] != nullptr) __builtin_prefetch(objects[i + kNear]->ReadPts());
        EntData* e = objects[i];
        if (e == nullptr || e->ClassType() != 1) continue;
        ends[i].read(static_cast<CurveClass*>(e));
        ends[i].open = V3Dist2Pts(ends[i].at[0], ends[i].at[1]) >= kTiny;
    }
    EndGrid grid(n * 2);
    // Slots are asked for this many curves ahead.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t* ahead = ends[std::min(i + kAhead, n - 1)].cell;
        __builtin_prefetch(grid.slotAddress(ahead[0]));
        __builtin_prefetch(grid.slotAddress(ahead[1]));
        if (!ends[i].open) continue;
        grid.add(static_cast<int>(i), ends[i].cell[0]);
        grid.add(static_cast<int>(i), ends[i].cell[1]);
    }
    if (undo != nullptr) undo->InitList(text(kJoinUndo).c_str(), 1);
    short beep = 1;
    long moved = 0;
    // Each neighbour is measured once for a curve: seen[k] holds the last
    // curve that listed it.
    std::vector<int> candidates, seen(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t* ahead = ends[std::min(i + kAhead, n - 1)].cell;
        __builtin_prefetch(grid.slotAddress(ahead[0]));
        __builtin_prefetch(grid.slotAddress(ahead[1]));
        CurveEnds& a = ends[i];
        if (a.curve == nullptr || !a.open) continue;
        candidates.clear();
        seen[i] = static_cast<int>(i);
        for (const Pt3D& p : a.at)
            grid.near(p, [&](int k) {
                if (seen[static_cast<size_t>(k)] == static_cast<int>(i)) return;
                seen[static_cast<size_t>(k)] = static_cast<int>(i);
                candidates.push_back(k);
            });
        // In the order of the document, as before.
        if (candidates.size() > 1) std::sort(candidates.begin(), candidates.end());
        for (int k : candidates) {
            CurveEnds& b = ends[static_cast<size_t>(k)];
            if (b.curve == nullptr || !b.open) continue;
            // a's start to b's start, a's start to b's end, a's end to b's
            // start, a's end to b's end: the first in range decides.
            const int pairs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
            for (const auto& pr : pairs) {
                const double d = V3Dist2Pts(a.at[pr[0]], b.at[pr[1]]);
                if (!(d > kTiny && d < kConnectGap)) continue;
                if (hasDefiningPoints(a.curve) && hasDefiningPoints(b.curve)) {
                    const Pt3D target = a.at[pr[0]];
                    if (MoveEndPoint(b.curve, target, pr[1] == 0 ? 1 : 2, beep)) {
                        ++moved;
                        b.read(b.curve);
                        grid.add(k, b.cell[0]);
                        grid.add(k, b.cell[1]);
                    }
                }
                beep = 0;
                break;
            }
        }
    }
    if (undo != nullptr) undo->CloseList();
    return moved;
}

// ---------------------------------------------------------------- the join tool

short JoinOptions(short character)
{
    const long state = curvetools::optionState();
    if (character == 0 && (state == 0 || state == -1)) {
        gJoinFlag = 0;
        PROMPT_Message(kPromptRestore, 0, "");
    } else if (state != lastJoinID) {
        lastJoinID = state;
        PROMPT_Message(kPromptInformation, 0, text(kJoinInfo).c_str());
        gJoinFlag = 1;
    }
    return 0;
}

void QBJoin(char (*fields)[255], const unsigned char*, unsigned char, short)
{
    double typed = 0;
    if (!curvetools::readFields(fields, 1, &typed)) return;
    if (typed < 0) {
        SYS_Beep(1);
        return;
    }
    gJoinTolerance = typed;
}

void joinUIO()
{
    if (gSelect == nullptr) return;
    const unsigned labels[1] = {kToleranceLabel};
    const unsigned char kinds[1] = {QBAR_Length};
    curvetools::loadFields(1, labels, &gJoinTolerance, kinds);
    QBAR_Activate(QBJoin, 1);
    SelectStruct req = curvesOnly();
    req.maxCount = 2;
    req.pickPoints = 1;
    req.shiftExtends = 0;
    curvetools::setOptionHook(JoinOptions);
    gJoinFlag = 0;
    while (NewOption == 0) {
        curvetools::prompt(text(kJoinSelect));
        if (!gSelect->GetSelect(req, 1, false) || NewOption != 0 || gSelect->Count() == 0) continue;
        const long count = gSelect->Count();
        auto* a = dynamic_cast<CurveClass*>(gSelect->Record(0).ent);
        auto* b = count > 1 ? dynamic_cast<CurveClass*>(gSelect->Record(1).ent) : nullptr;
        if (gJoinFlag != 0) {
            CurveClass* joined = nullptr;
            if (a != nullptr && b != nullptr && JoinTwoCurves(a, b, gJoinTolerance, &joined)) {
                if (undo != nullptr) undo->InitList(text(kJoinUndo).c_str(), 1);
                for (CurveClass* c : {a, b}) {
                    c->Undo(UNDO_FLAG, 1);
                    c->DrawAllWindows(0);
                }
                ENTU_CopyLayerFonts(a, joined);
                joined->Regen();
                if (thelist != nullptr) thelist->Insert(joined);
                joined->DrawAllWindows(1);
                joined->Undo(UNDO_REMOVE, 0);
                if (undo != nullptr) undo->CloseList();
            }
            gSelect->DeSelect(1);
        } else if (count == 2) {
            const Pt3D pa = gSelect->Record(0).points[0], pb = gSelect->Record(1).points[0];
            gSelect->DeSelect(1);
            TRIM_ConnectTwo(a, pa, b, pb);
            gSelect->DeSelect(1);
        } else {
            std::vector<EntData*> objects;
            for (long i = 0; i < count; ++i) objects.push_back(gSelect->Record(i).ent);
            gSelect->DeSelect(1);
            TRIM_ConnectMany(objects);
        }
    }
    curvetools::setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}
