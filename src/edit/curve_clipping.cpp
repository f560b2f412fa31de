// Clipping lists of curves to a circle or a line, the ordering of break
// points along a curve and the cutting of a curve at them.
#include "edit/curve_clipping.h"

#include <algorithm>
#include <cmath>

#include "base/math/math_upcalls.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"

namespace {

// The samples that judge a curve the extents cannot.
constexpr int kSamples = 10;
// The room an intersection starts with, and the most it grows to: far more
// crossings than any drawing has, and a bound on a kernel that never stops.
constexpr long kFirstRoom = 64, kMostRoom = 1L << 20;
// Two break points this close along the curve are one.
constexpr double kSamePoint = 1e-9;

Pt3D toView(Pt3D p)
{
    MATH_ModToView(1, &p);  // without a view the model coordinates stand
    p.z = 0;
    return p;
}

Pt3D pointAt(CurveClass* c, double t)
{
    Pt3D p, d;
    c->CalcOnePoint(0, t, &p, &d);
    return p;
}

// A two-point line of the segment from a to b with the source's layer, pen
// and display.
LineClass* segmentOf(LineClass* source, const Pt3D& a, const Pt3D& b)
{
    auto* l = new LineClass(a, b);
    ENTU_CopyLayerFonts(source, l);
    l->Regen();
    return l;
}

// The two-point lines of a segment line, in its order.
std::vector<LineClass*> segmentsOf(LineClass* source)
{
    std::vector<LineClass*> out;
    const long n = source->GetNumDefPts();
    for (long i = 0; i + 1 < n; i += 2) out.push_back(segmentOf(source, source->GetPts(i), source->GetPts(i + 1)));
    return out;
}

bool isSegmentLine(const CurveClass* c)
{
    return c != nullptr && c->m_flags.type == ENT_LINE && c->m_flags.subType == LINE_SUBKIND_SEGMENTS;
}

// Cuts `c` at one point; the two pieces, or none when the point is an end.
bool cutOnce(CurveClass* c, const Pt3D& at, CurveClass** before, CurveClass** after)
{
    *before = *after = nullptr;
    Pt3D foot;
    double t = 0;
    c->ProjectPoint(0, at, &foot, nullptr, &t);
    if (t <= kSamePoint || t >= 1 - kSamePoint) return false;
    qozList made;
    Pt3D p[1] = {at};
    c->Break(p, 1, &made);
    if (made.Count() != 2) {
        for (long i = 0; i < made.Count(); ++i) delete LINK_ListEntity(&made, i);
        return false;
    }
    *before = dynamic_cast<CurveClass*>(LINK_ListEntity(&made, 0));
    *after = dynamic_cast<CurveClass*>(LINK_ListEntity(&made, 1));
    if (*before == nullptr || *after == nullptr) {
        delete LINK_ListEntity(&made, 0);
        delete LINK_ListEntity(&made, 1);
        *before = *after = nullptr;
        return false;
    }
    return true;
}

// Cuts an open curve (or piece) at each point in turn, appending the
// pieces; `source` is never freed, the pieces made on the way are.
void cutOpen(CurveClass* source, const Pt3D* points, long count, qozList* pieces)
{
    CurveClass* rest = source;
    bool any = false;
    for (long i = 0; i < count; ++i) {
        CurveClass *before = nullptr, *after = nullptr;
        if (!cutOnce(rest, points[i], &before, &after)) continue;
        LINK_ListAdd(*pieces, before);
        if (rest != source) delete rest;
        rest = after;
        any = true;
    }
    if (any) LINK_ListAdd(*pieces, rest);
}

} // namespace

// ---------------------------------------------------------------- break points

void SortBreaks(double* params, Pt3D* points, long count)
{
    if (params == nullptr || points == nullptr) return;
    for (long i = 1; i < count; ++i) {
        const double t = params[i];
        const Pt3D p = points[i];
        long j = i - 1;
        while (j >= 0 && params[j] > t) {
            params[j + 1] = params[j];
            points[j + 1] = points[j];
            --j;
        }
        params[j + 1] = t;
        points[j + 1] = p;
    }
}

std::vector<Pt3D> CLIP_AllIntersections(EntData* a, EntData* b, short extend)
{
    std::vector<Pt3D> points;
    if (a == nullptr || b == nullptr) return points;
    // A full array may have left crossings out: ask again with more room.
    for (long room = kFirstRoom; room <= kMostRoom; room *= 2) {
        points.assign(static_cast<size_t>(room), Pt3D());
        long count = 0;
        CURVE_IntersectObjects(a, b, extend, points.data(), &count, room);
        count = std::clamp(count, 0L, room);
        points.resize(static_cast<size_t>(count));
        if (count < room) break;
    }
    return points;
}

void CLIP_BreakAtPoints(CurveClass* curve, const Pt3D* points, long count, bool closed, qozList* pieces)
{
    if (curve == nullptr || points == nullptr || pieces == nullptr || count <= 0) return;
    if (!closed) {
        // Arcs and ellipses cut at all their points at once.
        if (curve->m_flags.type == ENT_CIRCLE || curve->m_flags.type == ENT_ELLIPSE) {
            std::vector<Pt3D> pts(points, points + count);
            curve->Break(pts.data(), count, pieces);
            return;
        }
        cutOpen(curve, points, count, pieces);
        return;
    }
    if (count == 1) {
        // Opened at one point: one piece running from it round to it.
        if (auto* circle = dynamic_cast<CircleClass*>(curve); circle != nullptr && circle->IsFull()) {
            Pt3D x = points[0] - circle->Center();
            if (x.length() < 1e-12) return;
            x.scale(1);
            auto* piece = new CircleClass(circle->Center(), circle->Normal(), x, circle->Radius(), 0, 360);
            ENTU_CopyLayerFonts(circle, piece);
            LINK_ListAdd(*pieces, piece);
        } else {
            Pt3D p[1] = {points[0]};
            curve->Break(p, 1, pieces);
        }
        return;
    }
    // A closed curve opens at two points: the piece between them, then the
    // piece through the seam.
    qozList halves;
    Pt3D ends[2] = {points[0], points[count - 1]};
    curve->Break(ends, 2, &halves);
    if (halves.Count() != 2) {
        for (long i = 0; i < halves.Count(); ++i) delete LINK_ListEntity(&halves, i);
        return;
    }
    auto* inner = dynamic_cast<CurveClass*>(LINK_ListEntity(&halves, 0));
    EntData* seam = LINK_ListEntity(&halves, 1);
    if (inner == nullptr) {
        delete LINK_ListEntity(&halves, 0);
        delete seam;
        return;
    }
    if (count > 2) {
        qozList cut;
        CLIP_BreakAtPoints(inner, points + 1, count - 2, false, &cut);
        if (cut.Count() > 0) {
            delete inner;
            for (long i = 0; i < cut.Count(); ++i) LINK_ListAdd(*pieces, LINK_ListEntity(&cut, i));
            inner = nullptr;
        }
    }
    if (inner != nullptr) LINK_ListAdd(*pieces, inner);
    LINK_ListAdd(*pieces, seam);
}

// ---------------------------------------------------------------- the circle

short ClassifyCurve(CurveClass* curve, CircleClass* circle)
{
    if (curve == nullptr || circle == nullptr) return CLIP_Outside;
    const double r = circle->Radius();
    const Pt3D c = toView(circle->Center());
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    curve->GetExtents(V3_EXTENTS_IN_VIEW, &lo, &hi);
    if (lo.x > hi.x) {
        // No points to measure: the samples judge it.
        lo = Pt3D(-1e300, -1e300, 0);
        hi = Pt3D(1e300, 1e300, 0);
    }
    if (hi.x < c.x - r || c.x + r < lo.x || hi.y < c.y - r || c.y + r < lo.y) return CLIP_Outside;
    const Pt3D corners[4] = {Pt3D(lo.x, lo.y, 0), Pt3D(lo.x, hi.y, 0), Pt3D(hi.x, lo.y, 0), Pt3D(hi.x, hi.y, 0)};
    bool allInside = true;
    for (const Pt3D& k : corners) allInside = allInside && (k - c).length() < r;
    if (allInside) return CLIP_Inside;
    int inside = 0, outside = 0;
    for (int k = 0; k < kSamples; ++k) {
        const double d = (toView(pointAt(curve, k / 9.0)) - c).length();
        if (d == r) return CLIP_Crossing;
        (d < r ? inside : outside) += 1;
    }
    if (inside == kSamples) return CLIP_Inside;
    if (outside == kSamples) return CLIP_Outside;
    return CLIP_Crossing;
}

void LimitToCircle(qozList* out, CurveClass* curve, CircleClass* circle)
{
    if (out == nullptr || curve == nullptr || circle == nullptr) return;
    std::vector<Pt3D> hits = CLIP_AllIntersections(curve, circle, 0);
    if (hits.empty()) {
        LINK_ListAdd(*out, curve);
        return;
    }
    if (hits.size() > 1) {
        std::vector<double> params(hits.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            Pt3D foot;
            curve->ProjectPoint(0, hits[i], &foot, nullptr, &params[i]);
            hits[i] = foot;
        }
        SortBreaks(params.data(), hits.data(), static_cast<long>(hits.size()));
    }
    qozList pieces;
    CLIP_BreakAtPoints(curve, hits.data(), static_cast<long>(hits.size()), curve->IsClosed(), &pieces);
    if (pieces.Count() == 0) return;
    curve->m_flags.SetDeleted(2);
    for (long i = 0; i < pieces.Count(); ++i) {
        auto* piece = dynamic_cast<CurveClass*>(LINK_ListEntity(&pieces, i));
        if (piece == nullptr) {
            delete LINK_ListEntity(&pieces, i);
            continue;
        }
        ENTU_CopyLayerFonts(curve, piece);
        piece->SetEdgeId(curve->EdgeId());
        if (V3Dist2Pts(pointAt(piece, 0.5), circle->Center()) < circle->Radius()) LINK_ListAdd(*out, piece);
        else delete piece;
    }
}

void TrimListToCircle(qozList* in, qozList* out, CircleClass* circle)
{
    if (in == nullptr || out == nullptr || circle == nullptr) return;
    for (long i = 0; i < in->Count(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(LINK_ListEntity(in, i));
        if (curve == nullptr) continue;
        if (isSegmentLine(curve)) {
            for (LineClass* seg : segmentsOf(static_cast<LineClass*>(curve))) {
                const short kind = ClassifyCurve(seg, circle);
                if (kind == CLIP_Inside) {
                    LINK_ListAdd(*out, seg);
                } else if (kind == CLIP_Crossing) {
                    const long before = out->Count();
                    LimitToCircle(out, seg, circle);
                    const bool passedWhole = out->Count() > before && LINK_ListEntity(out, out->Count() - 1) == seg;
                    if (!passedWhole) delete seg;
                } else {
                    delete seg;
                }
            }
            curve->m_flags.SetDeleted(1);
            continue;
        }
        const short kind = ClassifyCurve(curve, circle);
        if (kind == CLIP_Inside) LINK_ListAdd(*out, curve);
        else if (kind == CLIP_Crossing) LimitToCircle(out, curve, circle);
        else curve->m_flags.SetDeleted(1);
    }
}

// ---------------------------------------------------------------- the line

void LimitToCurve(qozList* out, CurveClass* curve, EntData* line, Pt3D* vector)
{
    if (out == nullptr || curve == nullptr) return;
    if (line == nullptr || vector == nullptr || line->GetNumDefPts() < 1) {
        delete curve;
        return;
    }
    // A curve that meets the line is not passed on.
    if (!CLIP_AllIntersections(curve, line, 0).empty()) {
        delete curve;
        return;
    }
    // The side test compares the start with the point whose coordinates are
    // those of the vector, as the section view's regeneration expects.
    const Pt3D L = line->GetPts(0), v = *vector;
    const double d1 = V3DistPtPlaneNormal(pointAt(curve, 0), v, L);
    const double d2 = V3DistPtPlaneNormal(v, v, L);
    if (d2 > d1) LINK_ListAdd(*out, curve);
    else delete curve;
}

void CutListWithLine(qozList* in, qozList* out, LineClass* line, Pt3D* vector)
{
    if (in == nullptr || out == nullptr) return;
    for (long i = 0; i < in->Count(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(LINK_ListEntity(in, i));
        if (curve == nullptr) continue;
        if (isSegmentLine(curve)) {
            for (LineClass* seg : segmentsOf(static_cast<LineClass*>(curve))) LINK_ListAdd(*out, seg);
            delete curve;
            continue;
        }
        LimitToCurve(out, curve, line, vector);
    }
}
