// The surface rebuild, its measurement and its cross-sections.
#include "entities/surfaces/surface_rebuild.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_queries.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned kDeviationText = 3376, kRebuildTitle = 3377, kRefitTitle = 5026, kRefitText = 5027,
                   kFailedText = 5028;
// Edges no longer than this do not count as sides.
constexpr double kShortEdge = 0.0001;
// The end of an edge this close to the first edge touches it.
constexpr double kTouching = 0.001;

using Owned = std::vector<std::unique_ptr<EntData>>;

void alert(const std::string& text, unsigned title)
{
    if (ENT_Hooks().alertNote != nullptr) ENT_Hooks().alertNote(text.c_str(), ISTR_Text(title).c_str());
}

// The number is printed with six decimals: a separator of ": " and a deviation of 0.0125 append ":
// 0.012500". A deviation of -1, which means that nothing was measured, would be shown as it
// stands.
std::string withDeviation(unsigned text, const char* separator, double deviation)
{
    char number[64];
    std::snprintf(number, sizeof number, "%s%f", separator, deviation);
    return ISTR_Text(text) + number;
}

CurveClass* curveAt(qozList& list, long i) { return dynamic_cast<CurveClass*>(static_cast<EntData*>(list.Data(i))); }

Pt3D pointAt(CurveClass* curve, double t)
{
    Pt3D p;
    curve->CalcOnePoint(1, t, &p, nullptr);
    return p;
}

// A working copy of a curve: the fitted spline when the source has
// tolerant edges and one can be made, else a plain copy.
CurveClass* workingCopy(CurveClass* curve, bool tolerant, Owned& made)
{
    CurveClass* copy = nullptr;
    if (tolerant && CRVFit_ConvertCurve(curve, &copy, 0) && copy != nullptr) {
        made.emplace_back(copy);
        return copy;
    }
    // A conversion that reports failure may still have left a curve here; deleting null does
    // nothing.
    delete copy;
    EntData* plain = curve->Copy(Matrix4());
    auto* c = dynamic_cast<CurveClass*>(plain);
    if (c == nullptr) {
        delete plain;
        return nullptr;
    }
    made.emplace_back(c);
    return c;
}

// The returned distance means something only when `*found` comes back true, so callers have to
// look at the flag first.
double distanceTo(EntData* surface, const Pt3D& p, bool* found)
{
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    *found = GEI_FindClosestPoint(surface, p, &closest, &u, &v, &id) != 0;
    return (closest - p).length();
}

// The families and method of a source (steps 1 to 4 of the rebuild).
struct Boundary {
    RebuildPlan plan;
    // Both lists only point at curves. Most entries belong to `made`; the first edge of a
    // four-sided source is the source's own curve and must not be deleted through them.
    qozList first, second;
    Owned made;
};

// Collects the edges long enough to count, sorts working copies of them into two families and
// picks the method from the number of sides. Trimming is looked at last and can overrule that
// choice.
void classify(ASurfClass* source, Boundary& b)
{
    qozList* edges = source->EdgeCurves();
    // The edge curves may not exist before the display points have been computed, so an empty list
    // is computed once and asked for again.
    if (edges == nullptr || edges->Count() == 0) {
        source->CalcDisplayPts(1, 0.0);
        edges = source->EdgeCurves();
    }
    std::vector<CurveClass*> boundary;
    for (long i = 0; edges != nullptr && i < edges->Count(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(edges->Data(i)));
        // Written as a negation so that a length that is not a number is dropped as well.
        if (curve == nullptr || !(curve->GetCurveLength(0, 1) > kShortEdge)) continue;
        // Edges answering 7 or 8 are replaced by a fitted spline. When no spline can be made the
        // edge stays as it is, so the number of sides does not depend on the fit.
        const short problem = GEI_CurveProperties(curve, nullptr);
        if (problem == 7 || problem == 8) {
            CurveClass* copy = nullptr;
            if (CRVFit_ConvertCurve(curve, &copy, 0) && copy != nullptr) {
                b.made.emplace_back(copy);
                curve = copy;
            } else {
                delete copy;
            }
        }
        boundary.push_back(curve);
    }
    b.plan.usableEdges = static_cast<long>(boundary.size());
    long tolerantEdges = 0, tolerantVertices = 0;
    const bool tolerant = GEI_CountTolEdgesVertices(source, 0, tolerantEdges, tolerantVertices) && tolerantEdges > 0;
    bool boundaryKnown = false;
    if (boundary.size() == 3) {
        for (CurveClass* c : boundary)
            if (CurveClass* copy = workingCopy(c, tolerant, b.made)) b.first.Add(copy);
        // The second edge decides between the two three-sided methods. Its points at 0.1 to 0.9
        // must all be in line with its ends; an edge whose ends coincide counts as not straight.
        // The skin rules between the other two edges, so it can only reproduce a straight second
        // edge.
        const Pt3D a = pointAt(boundary[1], 0), e = pointAt(boundary[1], 1);
        bool straight = (e - a).length() > kShortEdge;
        for (int k = 1; straight && k <= 9; ++k) straight = V3Colinear(a, pointAt(boundary[1], k / 10.0), e) != 0;
        b.plan.method = straight ? kRebuildSkin : kRebuildNSided;
        boundaryKnown = true;
    } else if (boundary.size() == 4) {
        b.first.Add(boundary[0]);
        for (size_t i = 1; i < 4; ++i) {
            CurveClass* copy = workingCopy(boundary[i], tolerant, b.made);
            // An edge that cannot be copied is left out, so a family may end up short. The
            // iso-line refit therefore checks that both hold two curves.
            if (copy == nullptr) continue;
            // An edge with either end on the first edge is its neighbour and goes to the second
            // family, the opposite one to the first. On an ordinary four-sided face, edges 0 and 2
            // end up in `first` and edges 1 and 3 in `second`.
            bool touches = false;
            for (double t : {0.0, 1.0}) {
                Pt3D end = pointAt(boundary[i], t), foot;
                double s = 0;
                if (boundary[0]->ProjectPoint(0, end, &foot, nullptr, &s) && (foot - end).length() < kTouching)
                    touches = true;
            }
            (touches ? b.second : b.first).Add(copy);
        }
        b.plan.method = kRebuildEdgeNet;
        boundaryKnown = true;
    }
    // Any other number of sides has no edge method: untrimmed it is refitted
    // through iso-lines below; trimmed it is not rebuilt, since a refit
    // through a trimmed face's iso-lines would not keep its trimmed shape.
    long loops = 0;
    b.plan.trimmed = GEI_IsTrimmed(source, &loops) != 0;
    b.plan.loops = loops;
    // Every untrimmed source goes to the iso-line refit, even one with four sides, except the
    // N-sided case. The edge net and the skin are thus left for trimmed faces.
    if (!b.plan.trimmed && b.plan.method != kRebuildNSided) b.plan.method = kRebuildIsoRefit;
    // Anything but exactly one loop rules out a rebuild, as does a trimmed face with neither three
    // nor four sides.
    if (b.plan.loops != 1 || !(boundaryKnown || b.plan.method == kRebuildIsoRefit)) b.plan.method = kRebuildNone;
}

// The fraction of the j-th of n iso-lines across the face: the first and
// last lie just inside the face's edges (a millionth of its parameter
// range), where the face's own trimming of a line along its very edge can
// leave nothing.
constexpr double kIsoInset = 1e-6;
double isoFraction(int j, int n)
{
    // `n` must be at least 2, or the division has no meaning. For n = 3 the fractions are
    // 0.000001, 0.5 and 0.999999.
    const double f = double(j) / (n - 1);
    return f < kIsoInset ? kIsoInset : f > 1 - kIsoInset ? 1 - kIsoInset : f;
}

// Whether a rebuilt surface spans the source: their areas agree within
// kAreaAgreement.
constexpr double kAreaAgreement = 0.01;
bool coversSource(EntData* source, EntData* rebuilt)
{
    double a = 0, b = 0;
    // The area of the source is the divisor in effect, so zero or an unusable value fails here. A
    // source of area 200 accepts a rebuilt area from 198 to 202.
    if (!GEI_SurfaceArea(source, &a) || !GEI_SurfaceArea(rebuilt, &b) || !(a > 0)) return false;
    return std::fabs(a - b) <= kAreaAgreement * a;
}

std::unique_ptr<ASurfClass> newCandidate()
{
    std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(ASURF_PLAIN));
    if (s != nullptr) s->m_flags.subType = ASURF_PLAIN;
    return s;
}

// Method 1: the net through the edges, rebuilt through cross-sections when
// it strays more than kEdgeNetTolerance from the source.
std::unique_ptr<ASurfClass> edgeNet(ASurfClass* source, Boundary& b)
{
    auto candidate = newCandidate();
    if (candidate == nullptr || !GEI_NetSurface(&b.first, &b.second, candidate.get(), 1)) return nullptr;
    // TestSurface only ever raises the value it is given, so it has to start below any distance.
    // If it is still -1 afterwards no sample was measured, and the first net is kept.
    double deviation = -1.0;
    if (TestSurface(source, candidate.get(), deviation) && deviation > kEdgeNetTolerance) {
        qozList a, bl;
        // The sections run between the two curves of one family and are framed by the two curves
        // of the other, so `a` extends the first family and `bl` the second. With three sections
        // each holds up to five curves.
        GetIsoLines(source, 3, b.second, b.first, a, b.made);
        GetIsoLines(source, 3, b.first, b.second, bl, b.made);
        // Sections come out of the kernel running either way. They are turned to start on the same
        // rail before the net is built.
        CheckOrder(b.first, bl);
        CheckOrder(b.second, a);
        auto second = newCandidate();
        bool built = false;
        if (second != nullptr) {
            // More than two curves means that at least one section was found besides the two
            // edges. The net with both families refined is tried first, then one refined family
            // against the plain edges of the other.
            if (a.Count() > 2 && bl.Count() > 2) built = GEI_NetSurface(&a, &bl, second.get(), 1);
            if (!built && a.Count() > 2) built = GEI_NetSurface(&a, &b.second, second.get(), 1);
            if (!built && bl.Count() > 2) built = GEI_NetSurface(&b.first, &bl, second.get(), 1);
        }
        if (built) candidate = std::move(second);
        // Reset, because otherwise the larger deviation of the first net would remain and be
        // reported for the second.
        deviation = -1.0;
        TestSurface(source, candidate.get(), deviation);
    }
    alert(withDeviation(kDeviationText, ": ", deviation), kRebuildTitle);
    return candidate;
}

std::unique_ptr<ASurfClass> skin(Boundary& b)
{
    // Fewer than three means that one of the edges could not be copied.
    if (b.first.Count() != 3) return nullptr;
    auto candidate = newCandidate();
    if (candidate == nullptr) return nullptr;
    candidate->Block().R1 = 1.0;
    // S2 0 marks the skin as open; the skin regenerator reads 1 and 2 as closed.
    candidate->Block().S2 = 0;
    candidate->Block().R4 = 0.0;
    // The two edges meet at a corner of the source: the third runs from
    // that corner like the first, so that the skin's rulings fan out from it
    // instead of folding the skin over itself.
    CurveClass* one = curveAt(b.first, 0);
    CurveClass* three = curveAt(b.first, 2);
    if (one == nullptr || three == nullptr) return nullptr;
    const Pt3D start = pointAt(one, 0);
    // When the third edge ends nearer to the start of the first than it begins, it is turned. An
    // edge that ends exactly at that corner has distance 0 there and is reversed.
    if ((pointAt(three, 1) - start).length() < (pointAt(three, 0) - start).length()) three->Direction(0);
    qozList ends;
    ends.Add(one);
    ends.Add(three);
    if (!GEI_SkinSurface(&ends, nullptr, candidate.get(), 1)) return nullptr;
    return candidate;
}

}  // namespace

RebuildPlan SURFU_RebuildPlan(ASurfClass* source)
{
    // The working curves made while classifying are released with `b`; the plan is returned by
    // value and points at none of them. A null source gives the default plan, with no method and
    // no edges.
    Boundary b;
    if (source != nullptr) classify(source, b);
    return b.plan;
}

short TestSurface(ASurfClass* source, ASurfClass* rebuilt, double& deviation)
{
    if (source == nullptr || rebuilt == nullptr) return 0;
    for (int i = 1; i <= 3; ++i) {
        qozList lines;
        Owned owned;
        const short made = GEI_CalcIsoline(rebuilt, -1, 1, i * 0.25, &lines);
        // Ownership is taken of every line before any return below, so none is left behind on the
        // early exits.
        for (long k = 0; k < lines.Count(); ++k) owned.emplace_back(static_cast<EntData*>(lines.Data(k)));
        // A line that cannot be computed is skipped. If that happens to all three the result is
        // still 1 with `deviation` unchanged, which is why the refit also rejects a negative
        // deviation.
        if (!made) continue;
        if (lines.Count() == 0) return 0;
        // When trimming breaks the iso-line into pieces, just the first piece is sampled.
        auto* line = dynamic_cast<CurveClass*>(static_cast<EntData*>(lines.Data(0)));
        if (line == nullptr) return 0;
        for (int k = 1; k <= 9; ++k) {
            bool found = false;
            const double d = distanceTo(source, pointAt(line, k / 10.0), &found);
            if (found && d > deviation) deviation = d;
        }
    }
    return 1;
}

short GetIsoLines(ASurfClass* surface, short count, qozList& rails, qozList& ends, qozList& out, Owned& made)
{
    if (rails.Count() != 2) return 0;
    CurveClass* a = curveAt(rails, 0);
    CurveClass* b = curveAt(rails, 1);
    // The framing curves go in first and last, so `out` stays in order across the surface even
    // when sections in between are skipped.
    if (ends.Count() > 0) out.Add(ends.Data(0));
    for (int i = 1; a != nullptr && b != nullptr && i <= count; ++i) {
        // The positions leave out both ends: a count of 3 gives 0.25, 0.5 and 0.75.
        const double t = double(i) / (count + 1);
        Pt3D pA, tA;
        a->CalcOnePoint(2, t, &pA, &tA);
        Pt3D pB = pointAt(b, t);
        const Pt3D pBack = pointAt(b, 1 - t);
        // Rails running in opposite directions pair the far point.
        if ((pBack - pA).length() < (pB - pA).length()) pB = pBack;
        Pt3D d = pB - pA;
        if (!d.normalize() || !tA.normalize()) continue;
        // The cutting plane holds the chord between the rails and faces along the first rail as
        // nearly as it can. With a rail tangent of (1,0,0) and a chord of (0,1,0) the normal is
        // (-1,0,0).
        Pt3D normal = (tA ^ d) ^ d;
        // No plane can be found this way where the rail runs along the chord, so that position is
        // skipped, like one where the rails meet.
        if (!normal.normalize()) continue;
        Pt3D hits[9];
        short hitCount = 9;
        // `hitCount` goes in as the size of the array. A plane that misses the second rail or
        // crosses it more than once gives no clear section and is passed over.
        if (!CURVE_PlnIntersection(b, pA, normal, hits, &hitCount) || hitCount != 1) continue;
        qozList sections;
        const short cut = GEI_PlaneSurfaceIntersect(surface, pA, normal, 0.001, &sections);
        for (long k = 0; k < sections.Count(); ++k) made.emplace_back(static_cast<EntData*>(sections.Data(k)));
        // A section in several pieces cannot serve as one net curve. It stays in `made` to be
        // deleted but does not enter `out`.
        if (cut && sections.Count() == 1) out.Add(sections.Data(0));
    }
    if (ends.Count() > 1) out.Add(ends.Data(1));
    return 1;
}

void CheckOrder(qozList& guide, qozList& curves)
{
    CurveClass* g = guide.Count() > 0 ? curveAt(guide, 0) : nullptr;
    if (g == nullptr) return;
    for (long i = 0; i < curves.Count(); ++i) {
        CurveClass* c = curveAt(curves, i);
        if (c == nullptr) continue;
        Pt3D foot;
        double t = 0;
        const Pt3D start = pointAt(c, 0), end = pointAt(c, 1);
        // Each end is measured to its nearest point on the guide, and the curve is turned when its
        // far end is the closer one.
        g->ProjectPoint(0, start, &foot, nullptr, &t);
        const double fromStart = (foot - start).length();
        g->ProjectPoint(0, end, &foot, nullptr, &t);
        if (fromStart > (foot - end).length()) c->Direction(0);
    }
    if (curves.Count() < 2) return;
    CurveClass* first = curveAt(curves, 0);
    CurveClass* last = curveAt(curves, curves.Count() - 1);
    if (first == nullptr || last == nullptr) return;
    const Pt3D gs = pointAt(g, 0);
    // This relies on the turning above, after which both starts lie on the guide's side. Sections
    // from GetIsoLines already advance along the first rail, so when that rail is the guide just
    // the two framing curves can be the wrong way round.
    if ((pointAt(first, 0) - gs).length() > (pointAt(last, 0) - gs).length()) {
        void* f = curves.Data(0);
        curves.Set(0, curves.Data(curves.Count() - 1));
        curves.Set(curves.Count() - 1, f);
    }
}

RefitSteps SURFU_KernelRefitSteps() { return {GEI_NetSurface, TestSurface}; }

RefitResult SURFU_IsoLineRefit(ASurfClass* source, qozList& first, qozList& second, const RefitSteps& steps)
{
    RefitResult best;
    for (int n = kRefitFirstLines; n <= kRefitLastLines; ++n) {
        // Checked at the top, so a pass that meets the tolerance ends the search before more lines
        // are tried.
        if (best.surface != nullptr && best.deviation <= kRebuildTolerance) break;
        ++best.passes;
        // The curves of a pass are released with it; just the best surface outlives the loop.
        Owned made;
        qozList u, v;
        for (short direction : {short(1), short(2)})
            for (int j = 0; j < n; ++j) {
                qozList line;
                const short ok = GEI_CalcIsoline(source, -1, direction, isoFraction(j, n), &line);
                for (long k = 0; k < line.Count(); ++k) made.emplace_back(static_cast<EntData*>(line.Data(k)));
                // A line that is missing or in pieces is left out, which makes its family short
                // and triggers the second way of collecting lines below.
                if (ok && line.Count() == 1) (direction == 1 ? u : v).Add(line.Data(0));
            }
        // A family short of n lines is made again from the source's iso
        // curves between its edges; when that net cannot be built, the lines
        // found are tried as they are.
        qozList isoU, isoV;
        if ((u.Count() != n || v.Count() != n) && first.Count() == 2 && second.Count() == 2) {
            qozList iso;
            const short ok = GEI_CalcIsoCurves(source, n, n, &iso);
            for (long k = 0; k < iso.Count(); ++k) made.emplace_back(static_cast<EntData*>(iso.Data(k)));
            // The list is expected to hold n curves of one direction followed by n of the other.
            // With the two edges added each family has n + 2 curves.
            if (ok && iso.Count() == 2 * n) {
                isoU.Add(first.Data(0));
                for (int k = 0; k < n; ++k) isoU.Add(iso.Data(k));
                isoU.Add(first.Data(1));
                // The second family goes in from its last edge to its first. When the edges follow
                // each other round the face, that last edge is the one closing the loop back to
                // the first edge.
                isoV.Add(second.Data(1));
                for (int k = n; k < 2 * n; ++k) isoV.Add(iso.Data(k));
                isoV.Add(second.Data(0));
            }
        }
        // A pass counts only when its net was built, measured, and covers
        // the source: the measurement samples the rebuilt surface only, so a
        // net over part of the source would pass it.
        const auto attempt = [&](qozList& a, qozList& b) -> bool {
            if (a.Count() < 2 || b.Count() < 2) return false;
            auto candidate = newCandidate();
            if (candidate == nullptr || !steps.netSurface(&a, &b, candidate.get(), 1)) return false;
            // Each candidate is measured from a fresh -1, and a value still negative afterwards
            // means that no sample was found.
            double deviation = -1.0;
            if (!steps.testSurface(source, candidate.get(), deviation) || deviation < 0) return false;
            if (!coversSource(source, candidate.get())) return false;
            // Just a strictly smaller deviation replaces the best, so on a tie the surface with
            // fewer lines stays.
            if (best.surface == nullptr || deviation < best.deviation) {
                best.surface = std::move(candidate);
                best.deviation = deviation;
                best.lines = n;
            }
            return true;
        };
        // Empty iso families fail at once in the count check, so this also covers the usual case
        // where both families were complete. The plain lines are skipped once the iso net counts,
        // even if it did not beat the best.
        if (!attempt(isoU, isoV)) attempt(u, v);
    }
    return best;
}

void SURFU_Rebuild(EntData* surface, EntData** result)
{
    ASurfClass* source = SURF_Cast(surface);
    if (source == nullptr || result == nullptr) {
        alert(ISTR_Text(kFailedText), kRebuildTitle);
        return;
    }
    Boundary b;
    classify(source, b);
    std::unique_ptr<ASurfClass> made;
    // The edge net and the refit report their deviation to the user; the N-sided patch and the
    // skin are handed over without being measured.
    switch (b.plan.method) {
    case kRebuildEdgeNet:
        made = edgeNet(source, b);
        break;
    case kRebuildNSided:
        made = newCandidate();
        if (made != nullptr && !GEI_NSidedSurf(&b.first, made.get())) made.reset();
        break;
    case kRebuildIsoRefit: {
        RefitResult refit = SURFU_IsoLineRefit(source, b.first, b.second, SURFU_KernelRefitSteps());
        if (refit.surface != nullptr) {
            alert(withDeviation(kRefitText, " ", refit.deviation), kRefitTitle);
            made = std::move(refit.surface);
        }
        break;
    }
    case kRebuildSkin:
        made = skin(b);
        break;
    default:
        break;
    }
    // A surface object without a kernel body counts as a failure too; the candidate is then
    // released here and `*result` stays untouched.
    if (made == nullptr || GEI_GetEntity(made.get()) == nullptr) {
        alert(ISTR_Text(kFailedText), kRebuildTitle);
        return;
    }
    *result = made.release();
}

short SURFU_MatchSurface(ASurfClass*, ASurfClass*, short, ASurfClass**) { return 0; }
