// The B-spline entity: construction, regeneration, slopes and handles,
// point editing, reversal, transforms, copies, picking, drawing, undo and
// the BSpline record; the kind's kernel readers and maker; degree raising.
#include "entities/curves/bspline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math/nurbs_elevate.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/kernel_curve.h"

namespace {

constexpr const char* kSource = "cad_entities/curves/bspline";

using curves::along;
using curves::dist;

// Compares axis by axis, not by distance: points 9e-7 apart on all three axes count as the same
// although they lie about 1.6e-6 apart.
bool samePoint(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

bool isBSpline(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_BSPLINE; }

// A copy of the definition points, empty when there are none. The editing routines change the copy
// and hand it back through AssignPts, so the count and the storage change together.
std::vector<Pt3D> pointsOf(const EntData& e)
{
    std::vector<Pt3D> pts(static_cast<size_t>(std::max<long>(0, e.GetNumDefPts())));
    for (size_t i = 0; i < pts.size(); i++) pts[i] = e.GetPts(static_cast<long>(i));
    return pts;
}

// Tells whether a definition point is among the selected parts. Modify asks this before it takes a
// slope point or handle along with its curve point; without a selection the answer is no.
bool partSelected(const EntData& e, long index)
{
    const SelectedPartId* ids = e.SelectPIds();
    for (long i = 0; ids != nullptr && i < e.SelectPIdCount(); i++)
        if (ids[i].id == index) return true;
    return false;
}

// Without a current construction plane the world X axis stands in, so the angle functions still
// have a zero direction.
Pt3D planeXAxis() { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); }

// The direction at `degrees` from the plane's X axis about its normal.
Pt3D planeDirection(double degrees)
{
    const Pt3D x = planeXAxis(), n = curves::planeNormal().normal();
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    // Rodrigues' rotation of x about n. With x square to n the last term is zero, so 0 degrees
    // gives x and 90 degrees gives n ^ x.
    return along(x, c) + along(n ^ x, s) + along(n, curves::dot(n, x) * (1 - c));
}

// The undo snapshot: the added fields, then the knots and weights, then
// the status bytes, in one flat block that the undo list copies whole.
struct BSplSnapshot {
    // The three counts tell RestoreBSpline how long the arrays behind the head are; it checks them
    // against the block's size before it reads on.
    int32_t statusCount = 0, knotCount = 0, weightCount = 0;
    int16_t slopeStart = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, degree = 3;
    double r[7] = {0, 0, 0, 0, 0, 0, 0};
    unsigned char reverseNormals = 0, displayMethod = 0;
};

// Packs everything RestoreBSpline needs, apart from the points, into whole longs. The order head,
// knots, weights, status bytes must match the order in which that function reads.
std::vector<long> takeSnapshot(const BSplClass& s)
{
    BSplSnapshot head;
    // A BSPL_VECTOR spline has no slope points, so its status bytes are left out and the restored
    // list is empty.
    const bool status = s.SubKind() != BSPL_VECTOR;
    head.statusCount = status ? static_cast<int32_t>(s.m_slopeStatus.size()) : 0;
    head.knotCount = static_cast<int32_t>(s.m_knots.size());
    head.weightCount = static_cast<int32_t>(s.m_weights.size());
    head.slopeStart = s.m_slopeStart;
    head.s1 = s.m_s1, head.s2 = s.m_s2, head.s3 = s.m_s3, head.s4 = s.m_s4;
    head.degree = s.m_degree;
    std::copy(std::begin(s.m_r), std::end(s.m_r), std::begin(head.r));
    head.reverseNormals = s.m_reverseNormals;
    head.displayMethod = s.m_displayMethod;
    const size_t bytes = sizeof head + sizeof(double) * (head.knotCount + head.weightCount) + head.statusCount;
    // Rounded up to whole longs and filled with zeros. With 8-byte longs and a head of 88 bytes, 8
    // knots and 2 status bytes make 154 bytes, stored in 20 longs. The block can thus be a little
    // longer than its contents.
    std::vector<long> block((bytes + sizeof(long) - 1) / sizeof(long), 0);
    auto* out = reinterpret_cast<unsigned char*>(block.data());
    std::memcpy(out, &head, sizeof head);
    out += sizeof head;
    if (head.knotCount) std::memcpy(out, s.m_knots.data(), sizeof(double) * head.knotCount);
    out += sizeof(double) * head.knotCount;
    if (head.weightCount) std::memcpy(out, s.m_weights.data(), sizeof(double) * head.weightCount);
    out += sizeof(double) * head.weightCount;
    if (head.statusCount) std::memcpy(out, s.m_slopeStatus.data(), head.statusCount);
    return block;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

BSplClass::BSplClass()
{
    m_flags.type = ENT_BSPLINE;
    m_flags.shown = 1;
    m_flags.SetSubType(BSPL_THROUGH);
}

// For kinds other than BSPL_VECTOR two more points, both copies of the last one, are put behind
// the given points as room for the slope points: 5 points become 7. The slope start and the status
// list are not set here; Regen works them out when it finds them unset. No curve is built yet.
BSplClass::BSplClass(const Pt3D* pts, long count, unsigned char subKind) : BSplClass()
{
    m_flags.SetSubType(subKind);
    if (pts == nullptr || count <= 0) return;
    if (subKind == BSPL_VECTOR) {
        AssignPts(pts, count);
        return;
    }
    std::vector<Pt3D> all(pts, pts + count);
    all.resize(count + 2, pts[count - 1]);
    AssignPts(all.data(), count + 2);
}

// A spline that brings its own knots and weights. BSPL_OWN_NURBS in m_s4 is what the kernel reader
// reports as ownNurbs; routines that change the number of control points clear it. Weights and
// knots are taken as given, and the curve is built by a later Regen.
BSplClass::BSplClass(short degree, const std::vector<Pt3D>& points, const std::vector<double>& weights,
                     const std::vector<double>& knots)
    : BSplClass()
{
    m_flags.SetSubType(BSPL_VECTOR);
    m_s4 = BSPL_OWN_NURBS;
    m_degree = degree;
    if (!points.empty()) AssignPts(points.data(), static_cast<long>(points.size()));
    m_weights = weights;
    m_knots = knots;
}

// The same spline from lists of pointers. The elements are copied and the lists are not freed
// here, so they stay the caller's; a null list counts as empty.
BSplClass::BSplClass(short degree, qozList* points, qozList* weights, qozList* knots) : BSplClass()
{
    m_flags.SetSubType(BSPL_VECTOR);
    m_s4 = BSPL_OWN_NURBS;
    m_degree = degree;
    std::vector<Pt3D> pts;
    for (long i = 0; points != nullptr && i < points->Count(); i++) pts.push_back(*static_cast<Pt3D*>(points->Data(i)));
    if (!pts.empty()) AssignPts(pts.data(), static_cast<long>(pts.size()));
    for (long i = 0; weights != nullptr && i < weights->Count(); i++)
        m_weights.push_back(*static_cast<double*>(weights->Data(i)));
    for (long i = 0; knots != nullptr && i < knots->Count(); i++)
        m_knots.push_back(*static_cast<double*>(knots->Data(i)));
}

BSplClass::~BSplClass() = default;

// Copies the fields this class adds, not the points or the flags; Copy brings those over
// separately. The kind is read from the source, and the kinds that need no status list get an
// empty one.
void BSplClass::copyFields(const BSplClass& from)
{
    m_slopeStart = from.m_slopeStart;
    const unsigned char kind = from.SubKind();
    if (kind == BSPL_VECTOR || kind == BSPL_BEZIER) m_slopeStatus.clear();
    else m_slopeStatus = from.m_slopeStatus;
    m_s1 = from.m_s1, m_s2 = from.m_s2, m_s3 = from.m_s3, m_s4 = from.m_s4;
    std::copy(std::begin(from.m_r), std::end(from.m_r), std::begin(m_r));
    m_reverseNormals = from.m_reverseNormals;
    m_displayMethod = from.m_displayMethod;
    m_degree = from.m_degree;
    m_knots = from.m_knots;
    m_weights = from.m_weights;
}

long BSplClass::ThroughCount() const
{
    const long n = GetNumDefPts();
    // A recorded slope start wins as long as the points can have it. Otherwise the number follows
    // from the layout: 7 points give 5 for BSPL_THROUGH, which ends in two slope points, and 8
    // points give 4 for BSPL_BEZIER, where the second half holds the handles.
    if (m_slopeStart > 0 && m_slopeStart <= n) return m_slopeStart;
    switch (m_flags.subType) {
    case BSPL_THROUGH: return n >= 2 ? n - 2 : 0;
    case BSPL_VECTOR: return n;
    default: return n / 2;
    }
}

// ---------------------------------------------------------------------------
// Regeneration

void BSplClass::defaultSlopeData()
{
    const long n = GetNumDefPts();
    // The slope points start behind the through points, and one status is kept for each point from
    // there on. With 7 points of BSPL_THROUGH the start is 5 and there are two statuses, both 0,
    // which means automatic.
    m_slopeStart = static_cast<int16_t>(m_flags.subType == BSPL_THROUGH ? std::max<long>(0, n - 2) : n / 2);
    m_slopeStatus.assign(static_cast<size_t>(std::max<long>(0, n - m_slopeStart)), 0);
}

// Rebuilds the kernel curve and then what depends on it, and returns 0 on failure. The order
// matters: parents come first, then the slope layout, then the curve, then slope points and
// display points computed from the curve. A failure of the parents returns early and leaves the
// failure mark as it was.
short BSplClass::Regen()
{
    FreeRenderPrimitive();
    if (!LINK_RegenUpdateParents(this)) return 0;
    const unsigned char kind = m_flags.subType;
    // Splines built from bare points arrive here with no slope layout; one that is already set is
    // kept, so explicit slopes survive.
    if (kind != BSPL_VECTOR && kind != BSPL_BEZIER && (m_slopeStatus.empty() || m_slopeStart == 0))
        defaultSlopeData();
    if (kind == BSPL_BEZIER && m_slopeStart == 0) m_slopeStart = static_cast<int16_t>(GetNumDefPts() / 2);
    // A Bezier spline's kernel curve is assembled from its points and
    // handles by the Bezier kit; the other kinds are made by the bridge.
    const short done = kind == BSPL_BEZIER ? static_cast<short>(BEZU_NurbFromBezierPts(this) != 0 &&
                                                               GEI_GetEntity(this) != nullptr)
                                           : GEI_CurveRegen(this);
    if (done) {
        if (kind != BSPL_VECTOR) UpdateSlopes(1);
        // Draw sets BSPL_DISPLAY_REGEN while it rebuilds a curve just to show it; such a rebuild
        // changes no shape, so this call is left out.
        if (m_s4 != BSPL_DISPLAY_REGEN) LINK_SetRegenDue(0, this);
        if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
        // The display points come before the extents, because GetExtents measures them when there
        // are some.
        CalcDisplayPts(1, 0.0);
        CalcExtents(17);
        m_flags.regenDue = 0;
        // A sound regeneration clears the failure mark, so that a curve that
        // failed once (and was saved so) is drawn again once it can be.
        m_displayMethod &= static_cast<unsigned char>(~1);
    } else {
        // Bit 0 of m_displayMethod is the failure mark; the other bits are left alone here and
        // above.
        m_displayMethod |= 1;
        // What was drawn belonged to the old shape.
        AssignDPts(nullptr, 0, 0);
    }
    FreeRenderPrimitive();
    return done;
}

short BSplClass::UpdateSlopes(short)
{
    // Moves the automatic slope points of a BSPL_THROUGH spline to lie along the curve's end
    // tangents. The other kinds, and splines with no slope layout, are left alone and count as
    // done.
    if (m_flags.subType != BSPL_THROUGH || m_slopeStart <= 0) return 1;
    const long m = m_slopeStart;
    // Two through points are needed for a chord at the ends, and two slope points behind them to
    // write to.
    if (GetNumDefPts() < m + 2 || m < 2) return 1;
    Pt3D p, t;
    // Status 0 means automatic; a slope set by hand has status 1 and is kept. The tangent is
    // scaled by a third of the first chord: with end points 6 apart the slope point lands at the
    // start plus twice the tangent. A tangent of no length gives no direction, so the old point
    // stays.
    if (SlopeStatus(0) == 0 && CalcOnePoint(2, 0.0, &p, &t) && t.length() > 1e-12)
        SetPts(m, GetPts(0) + t * (dist(GetPts(0), GetPts(1)) / 3.0));
    if (SlopeStatus(1) == 0 && CalcOnePoint(2, 1.0, &p, &t) && t.length() > 1e-12)
        SetPts(m + 1, GetPts(m - 1) + t * (dist(GetPts(m - 2), GetPts(m - 1)) / 3.0));
    return 1;
}

// ---------------------------------------------------------------------------
// Slopes and handles

double BSplClass::AutoBezMagnitude(long i) const
{
    // Every definition point is taken for a through point here, so the indexes fit a spline that
    // has no handles yet, as in BezAutoSlopes.
    const long n = GetNumDefPts();
    if (n < 2 || i < 0 || i >= n) return 0.0;
    if (i == 0) return dist(GetPts(0), GetPts(1));
    if (i == n - 1) return dist(GetPts(n - 1), GetPts(n - 2));
    // The shorter of the two neighbouring chords, so that a close neighbour keeps the handle
    // short: chords of 2 and 10 give 2, and BezAutoSlopes then uses half of it.
    return std::min(dist(GetPts(i), GetPts(i - 1)), dist(GetPts(i), GetPts(i + 1)));
}

short BSplClass::BezAutoSlopes(short assign)
{
    // Works out a handle for each point from a guide curve through the points. The current
    // definition points must be the through points alone, since their number doubles: n points
    // followed by n handles.
    const long n = GetNumDefPts();
    if (n < 2) return 1;
    std::vector<Pt3D> all;
    try {
        all.resize(2 * n);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (long i = 0; i < n; i++) all[i] = GetPts(i);
    BSplClass guide(all.data(), n, BSPL_THROUGH);
    guide.m_flags.resolution = m_flags.resolution;
    // The guide is a temporary spline through the same points; it is used for its tangents, and
    // its failure is not an error.
    const bool made = guide.Regen() != 0;
    for (long i = 0; i < n; i++) {
        Pt3D foot, tangent;
        double t = 0;
        if (made) guide.ProjectPoint(0, all[i], &foot, &tangent, &t);
        // Without a guide curve the chord to the neighbours stands in.
        if (!made || tangent.length() < 1e-12) tangent = all[std::min(i + 1, n - 1)] - all[std::max(i - 1, 0L)];
        // The handle stands off its point by the tangent times half the chosen chord; a chord of 4
        // gives a factor of 2.
        all[n + i] = all[i] + tangent * (0.5 * AutoBezMagnitude(i));
    }
    // With assign at zero the entity is not changed. Otherwise the new layout is stored with all
    // handles automatic, and the caller still has to regenerate.
    if (assign) {
        AssignPts(all.data(), 2 * n);
        m_slopeStart = static_cast<int16_t>(n);
        m_slopeStatus.assign(n, 0);
    }
    return 1;
}

// Turns one slope point about its end point to the given angle and marks it explicit, which stops
// UpdateSlopes from moving it again. The index is that of the slope point itself: m for the start
// and m + 1 for the end, where m is the slope start. The curve is not regenerated here.
void ExplicitSlope(BSplClass* spline, long index, double angle)
{
    if (spline == nullptr || spline->m_slopeStart <= 0) return;
    const long m = spline->m_slopeStart;
    if (index != m && index != m + 1) return;
    if (spline->GetNumDefPts() < m + 2) return;
    const Pt3D base = spline->GetPts(index == m ? 0 : m - 1);
    // The length is measured before the point is moved, so that only the direction changes.
    const double length = dist(base, spline->GetPts(index));
    spline->SetPts(index, base + planeDirection(angle) * length);
    if (spline->m_slopeStatus.size() < 2) spline->m_slopeStatus.resize(2, 0);
    spline->m_slopeStatus[index - m] = 1;
}

// Makes a slope automatic again; the point itself moves at the next Regen, when UpdateSlopes finds
// status 0. An index that is no slope point changes no status, but the regeneration still runs
// when asked for.
void BSplClass::FreeSlope(long index, short regen)
{
    if (m_slopeStart > 0 && (index == m_slopeStart || index == m_slopeStart + 1) &&
        m_slopeStatus.size() > static_cast<size_t>(index - m_slopeStart))
        m_slopeStatus[index - m_slopeStart] = 0;
    if (regen) Regen();
}

// The angle at the first point from the plane's X axis to the start slope point, measured about
// the plane's normal. It is the reading counterpart of ModifyStartAngle; a spline without two
// slope points gives 0.
double BSplClass::StartAngle() const
{
    const long m = ThroughCount();
    if (GetNumDefPts() < m + 2 || m < 1) return 0.0;
    const Pt3D p0 = GetPts(0);
    return V3_3PtAngle(p0 + planeXAxis(), p0, GetPts(m), curves::planeNormal());
}

// As StartAngle, but measured at the last through point, m - 1, to the second slope point, m + 1.
double BSplClass::EndAngle() const
{
    const long m = ThroughCount();
    if (GetNumDefPts() < m + 2 || m < 1) return 0.0;
    const Pt3D p = GetPts(m - 1);
    return V3_3PtAngle(p + planeXAxis(), p, GetPts(m + 1), curves::planeNormal());
}

// Both pass the slope point's index, not 0 or 1. Without a recorded slope start ExplicitSlope does
// nothing, and the caller regenerates the curve.
void BSplClass::ModifyStartAngle(double degrees) { ExplicitSlope(this, m_slopeStart, degrees); }
void BSplClass::ModifyEndAngle(double degrees) { ExplicitSlope(this, m_slopeStart + 1, degrees); }

// ---------------------------------------------------------------------------
// Point editing

void AddPt(BSplClass* spline, Pt3D p, long after)
{
    if (spline == nullptr || spline->SubKind() != BSPL_THROUGH) return;
    // Inserts a through point and leaves regeneration to the caller. The place is -1 for before
    // the first, -2 for behind the last, or the index of the point it follows; other values change
    // nothing.
    std::vector<Pt3D> pts = pointsOf(*spline);
    const long m = spline->ThroughCount();
    if (static_cast<long>(pts.size()) < m + 2) return;
    // A point that lies on a through point is not added, since neighbours that coincide would
    // leave a chord of no length.
    for (long i = 0; i < m; i++)
        if (dist(pts[i], p) < 1e-6) return;
    if (spline->m_slopeStatus.size() < 2) spline->m_slopeStatus.resize(2, 0);
    long at;
    if (after == -1) {
        at = 0;
        // A new end point makes the slope at that end automatic, because the old slope belonged to
        // the old end.
        spline->m_slopeStatus[0] = 0;
    } else if (after == -2) {
        at = m;
        spline->m_slopeStatus[1] = 0;
    } else if (after >= 0 && after < m) {
        at = after + 1;
    } else {
        return;
    }
    // The place is at most m, so the two slope points stay behind the through points: with m = 5
    // they move from 5 and 6 to 6 and 7, and the slope start becomes 6.
    pts.insert(pts.begin() + at, p);
    spline->AssignPts(pts.data(), static_cast<long>(pts.size()));
    spline->m_slopeStart = static_cast<int16_t>(m + 1);
}

void AddBezPt(BSplClass* spline, Pt3D p, long after, Pt3D tangent)
{
    if (spline == nullptr || spline->SubKind() != BSPL_BEZIER) return;
    // The counterpart of AddPt for splines with a handle to every point, taking the same values
    // for the place. The tangent gives the new handle's direction.
    const std::vector<Pt3D> pts = pointsOf(*spline);
    const long m = static_cast<long>(pts.size()) / 2;
    if (m < 1) return;
    for (long i = 0; i < m; i++)
        if (dist(pts[i], p) < 1e-6) return;
    long at;
    double d;
    if (after == -1) {
        at = 0;
        d = dist(p, pts[0]);
    } else if (after == -2) {
        at = m;
        d = dist(p, pts[m - 1]);
    } else if (after >= 0 && after < m) {
        at = after + 1;
        // Between two points the nearer neighbour sets the handle's length: distances of 10 and 4
        // give d = 4 and a handle at 0.8 times the tangent. Behind the last point there is just
        // one neighbour to measure.
        d = after + 1 < m ? std::min(dist(p, pts[after]), dist(p, pts[after + 1])) : dist(p, pts[after]);
    } else {
        return;
    }
    // Points and handles are split so that both inserts use the same index, then joined again;
    // handle i must stay at m + i.
    std::vector<Pt3D> through(pts.begin(), pts.begin() + m), handles(pts.begin() + m, pts.begin() + 2 * m);
    through.insert(through.begin() + at, p);
    handles.insert(handles.begin() + at, p + tangent * (d / 5.0));
    through.insert(through.end(), handles.begin(), handles.end());
    spline->AssignPts(through.data(), static_cast<long>(through.size()));
    spline->m_slopeStart = static_cast<int16_t>(m + 1);
    spline->m_slopeStatus.assign(m + 1, 0);
}

// Finds where on the curve a point belongs and inserts it there. For BSPL_THROUGH and BSPL_BEZIER
// the place comes from curve parameters, for BSPL_VECTOR from the nearest leg of the control
// polygon. Other kinds are left as they are.
void BSplClass::AddOnePoint(const Pt3D* p)
{
    if (p == nullptr) return;
    const unsigned char kind = SubKind();
    const long n = GetNumDefPts();
    if (kind == BSPL_THROUGH) {
        Pt3D foot, tangent;
        double t = 0;
        ProjectPoint(0, *p, &foot, &tangent, &t);
        t = std::clamp(t, 0.0, 1.0);
        const long m = ThroughCount();
        if (t == 0.0) {
            AddPt(this, *p, -1);
        } else if (t == 1.0) {
            AddPt(this, *p, -2);
        } else {
            // Looks for the through point with the greatest parameter still below t. With points
            // at 0, 0.3, 0.7 and 1 and t = 0.4 that is point 1, and the new point goes in behind
            // it.
            long best = -1;
            double bestT = -1;
            for (long i = 0; i < m; i++) {
                Pt3D f;
                double ti = 0;
                ProjectPoint(0, GetPts(i), &f, nullptr, &ti);
                if (ti < t && ti > bestT) bestT = ti, best = i;
            }
            if (best < 0) return;
            AddPt(this, *p, best);
        }
    } else if (kind == BSPL_VECTOR) {
        if (n < 1) return;
        std::vector<Pt3D> pts = pointsOf(*this);
        long bestLeg = -1;
        double bestD = 10000000.0;
        for (long i = 0; i + 1 < n; i++) {
            Pt3D foot;
            const double s = V3ProjPtToLine(*p, pts[i], pts[i + 1], &foot);
            // Just legs on which the foot falls between the two ends compete. If there is none,
            // the point is added at the nearer end of the polygon.
            if (s < 0 || s > 1) continue;
            const double d = dist(*p, foot);
            if (d < bestD) bestD = d, bestLeg = i;
        }
        if (bestLeg >= 0) pts.insert(pts.begin() + bestLeg + 1, *p);
        else if (dist(*p, pts[0]) < dist(*p, pts[n - 1])) pts.insert(pts.begin(), *p);
        else pts.push_back(*p);
        // The entity's own knots were for the old count.
        m_s4 = 0;
        AssignPts(pts.data(), static_cast<long>(pts.size()));
    } else if (kind == BSPL_BEZIER) {
        Pt3D foot, tangent;
        double t = 0;
        ProjectPoint(0, *p, &foot, &tangent, &t);
        if (t <= 0) {
            AddBezPt(this, *p, -1, tangent);
        } else if (t >= 1) {
            AddBezPt(this, *p, -2, tangent);
        } else {
            const long m = ThroughCount();
            long kept = -1;
            // Unlike the search above, this one walks in order and stops at the first parameter
            // that does not rise or reaches t. Points at 0, 0.3 and 0.7 with t = 0.5 give point 1.
            double previous = -1;
            for (long i = 0; i < m; i++) {
                Pt3D f;
                double ti = 0;
                ProjectPoint(0, GetPts(i), &f, nullptr, &ti);
                if (!(ti > previous && ti < t)) break;
                previous = ti;
                kept = i;
            }
            if (kept < 0) return;
            AddBezPt(this, *p, kept, tangent);
        }
    } else {
        return;
    }
    // Runs also when the insert was turned down because the point already exists.
    Regen();
}

void RemoveBSPLPoint(BSplClass* spline, const Pt3D& p)
{
    if (spline == nullptr || spline->SubKind() != BSPL_THROUGH) return;
    const long n = spline->GetNumDefPts();
    // The count includes the two slope points: 5 means three through points, of which one can go,
    // while 4 means two, the fewest a curve can have.
    if (n <= 4) return;
    const long m = spline->ThroughCount();
    std::vector<Pt3D> pts = pointsOf(*spline);
    for (long i = 0; i < m; i++) {
        if (!samePoint(pts[i], p)) continue;
        if (spline->m_slopeStatus.size() < 2) spline->m_slopeStatus.resize(2, 0);
        // When an end point goes, its neighbour becomes the end and gets an automatic slope. The
        // slope points slide down with the erase, so the slope start drops by one. Just the first
        // matching point is removed.
        if (i == 0) spline->m_slopeStatus[0] = 0;
        if (i == m - 1) spline->m_slopeStatus[1] = 0;
        pts.erase(pts.begin() + i);
        spline->AssignPts(pts.data(), static_cast<long>(pts.size()));
        spline->m_slopeStart = static_cast<int16_t>(m - 1);
        spline->Regen();
        return;
    }
}

void BSplClass::RemovePoint(const Pt3D& p)
{
    const unsigned char kind = SubKind();
    const long n = GetNumDefPts();
    if (kind == BSPL_THROUGH) {
        RemoveBSPLPoint(this, p);
        return;
    }
    if (kind == BSPL_VECTOR) {
        // Four points whose middle two coincide are really three, the form made below, and losing
        // one more would leave too few; such a polygon therefore needs five points before one may
        // go.
        const bool doubledMiddle = n >= 3 && samePoint(GetPts(1), GetPts(2));
        if (n < (doubledMiddle ? 5 : 4)) return;
        std::vector<Pt3D> kept;
        // Every point at this place is dropped, so a doubled point goes as a whole.
        for (long i = 0; i < n; i++)
            if (!samePoint(GetPts(i), p)) kept.push_back(GetPts(i));
        if (static_cast<long>(kept.size()) == n) return;
        if (kept.size() <= 3) {
            if (kept.size() < 3) return;
            // Three points are brought back to four by doubling the middle one: A, B, C becomes A,
            // B, B, C.
            kept = {kept[0], kept[1], kept[1], kept[2]};
        }
        // The knots were for the old number of points, so the spline no longer counts as bringing
        // its own.
        m_s4 = 0;
        AssignPts(kept.data(), static_cast<long>(kept.size()));
        Regen();
        return;
    }
    if (kind == BSPL_BEZIER) {
        // Points and handles count together: 6 means three pairs, of which two must remain.
        if (n <= 5) return;
        const long m = n / 2;
        long drop = -1;
        // A hit on a handle removes its point as well, since the two halves must stay equally
        // long.
        for (long i = 0; i < m && drop < 0; i++)
            if (samePoint(GetPts(i), p) || samePoint(GetPts(m + i), p)) drop = i;
        // A point that matches nothing changes nothing.
        if (drop < 0) return;
        std::vector<Pt3D> through, handles;
        for (long i = 0; i < m; i++) {
            if (i == drop) continue;
            through.push_back(GetPts(i));
            handles.push_back(GetPts(m + i));
        }
        through.insert(through.end(), handles.begin(), handles.end());
        AssignPts(through.data(), static_cast<long>(through.size()));
        m_slopeStart = static_cast<int16_t>(m - 1);
        m_slopeStatus.assign(m - 1, 0);
        Regen();
    }
}

// Searches the first half of the points, which holds the through points in the Bezier layout.
// Points 100000 or more away are not found, and then the index is -1 and the nearest point is not
// written.
bool FindNearestBezierCrvPt(BSplClass* spline, const Pt3D& p, long& index, Pt3D* nearest)
{
    index = -1;
    if (spline == nullptr) return false;
    double best = 100000.0;
    const long m = spline->GetNumDefPts() / 2;
    for (long i = 0; i < m; i++) {
        const double d = dist(spline->GetPts(i), p);
        if (d < best) best = d, index = i;
    }
    if (index >= 0 && nearest != nullptr) *nearest = spline->GetPts(index);
    return index >= 0;
}

// ---------------------------------------------------------------------------
// Reversal

void BSplClass::Direction(short mode)
{
    // The points are written in place below.
    NotePointsChange();
    // Mode 1 goes to the base class, mode 0 reverses the points of this kind of spline and
    // regenerates it, and other modes leave the points as they are.
    if (mode == 1) {
        CurveClass::Direction(1);
        return;
    }
    if (mode != 0) return;
    const long n = GetNumDefPts();
    if (n < 2 || m_defPts == nullptr) return;
    const unsigned char kind = SubKind();
    if (kind == BSPL_VECTOR) {
        std::reverse(m_defPts, m_defPts + n);
        // The weights stay with their control points and the knots are
        // mirrored about the middle of their range, so that any knot
        // vector gives the same curve run the other way.
        std::reverse(m_weights.begin(), m_weights.end());
        if (!m_knots.empty()) {
            // Reversing alone would make the knots fall; taking them from the sum of both ends
            // makes them rise again. Knots 0, 0, 1, 3, 3 have the sum 3 and become 0, 0, 2, 3, 3.
            const double sum = m_knots.front() + m_knots.back();
            std::reverse(m_knots.begin(), m_knots.end());
            for (double& k : m_knots) k = sum - k;
        }
    } else if (kind == BSPL_BEZIER_POLYGON) {
        // A polygon spline has no slope points: every control point turns.
        std::reverse(m_defPts, m_defPts + n);
    } else if (kind == BSPL_BEZIER) {
        const long m = n / 2;
        const EntHooks& h = ENT_Hooks();
        for (long i = 0; i < m; i++) {
            // A handle points along the curve, so it is mirrored through its point: a point at x =
            // 1 with its handle at 2 gets the handle at 0.
            m_defPts[m + i] = along(m_defPts[i], 2.0) - m_defPts[m + i];
            // The points and their turned handles are marked as they go.
            if (h.drawMarker != nullptr) {
                h.drawMarker(&m_defPts[i], 1);
                h.drawMarker(&m_defPts[m + i], 1);
            }
        }
        // The halves are reversed separately, so that each handle keeps the index of its point
        // plus m.
        std::reverse(m_defPts, m_defPts + m);
        std::reverse(m_defPts + m, m_defPts + 2 * m);
    } else {
        if (n < 3) return;
        const long m = n - 2;
        // The through points turn first and the slope points change places. After that, index 0
        // and m - 1 are the new ends, through which the slope points are mirrored below; mirroring
        // earlier would use the wrong end.
        std::reverse(m_defPts, m_defPts + m);
        std::swap(m_defPts[m], m_defPts[m + 1]);
        m_defPts[m] = along(m_defPts[0], 2.0) - m_defPts[m];
        m_defPts[m + 1] = along(m_defPts[m - 1], 2.0) - m_defPts[m + 1];
        // Whether a slope is explicit belongs to the slope point, so the statuses change places
        // with them.
        if (m_slopeStatus.size() >= 2) std::swap(m_slopeStatus[0], m_slopeStatus[1]);
    }
    Regen();
}

// ---------------------------------------------------------------------------
// Transforms and copies

void BSplClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    FreeRenderPrimitive();
    const long n = GetNumDefPts();
    // Without selected parts every mode, 3 included, becomes 2, which transforms the whole spline
    // by the matrix.
    if (m_numPartIds == 0 || n == 0 || m_defPts == nullptr) mode = 2;
    if (mode == 1) {
        // Mode 1 is a pure move of the selected points: just the translation, held in the fourth
        // row, is taken from the matrix.
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        const unsigned char kind = SubKind();
        const long through = ThroughCount();
        curves::MoveOnce move(m_defPts, n, step);
        for (long k = 0; k < m_numPartIds; k++) {
            const long id = m_partIds[k].id;
            if (id < 0 || id >= n) continue;
            move(id);
            if (kind == BSPL_THROUGH && through > 0 && n >= through + 2) {
                if (id >= through) {
                    if (m_slopeStatus.size() < 2) m_slopeStatus.resize(2, 0);
                    // A slope point that was dragged becomes explicit; otherwise the regeneration
                    // below would put it back on the automatic tangent.
                    if (id - through < 2) m_slopeStatus[id - through] = 1;
                }
                // An end point takes its slope point along, so the slope keeps its direction. A
                // slope point that is itself selected is left to its own turn in the loop, where
                // it is also marked explicit.
                if (id == 0 && !partSelected(*this, through)) move(through);
                if (id == through - 1 && !partSelected(*this, through + 1)) move(through + 1);
            } else if (kind == BSPL_BEZIER && id < through && !partSelected(*this, through + id)) {
                move(through + id);
            }
        }
    } else if (mode == 2 || mode == 3) {
        MAT_MultPts(n, m_defPts, m);
        // The kernel curve, when there is one, is transformed with the points, so that the two
        // agree before the regeneration.
        if (GEI_GetEntity(this) != nullptr) GEI_XFormEntity(this, m);
    } else {
        return;
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* BSplClass::Copy(const Matrix4& m)
{
    auto* copy = curves::NewWithPointsOf<BSplClass>(*this);
    if (copy == nullptr) return nullptr;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // Flags and fields have to be in place before Modify, which regenerates the copy and needs its
    // kind, slopes and knots. The copy is made by transforming it whole, and the caller gets it.
    copy->copyFields(*this);
    copy->Modify(2, m, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------
// Display and picking

short BSplClass::GetResolution()
{
    // The number of display steps, fixed for up to 100 points at most settings and growing with
    // the points beyond: setting 2 gives 50 for 80 points and 1000 for 200.
    const long n = GetNumDefPts();
    long count;
    switch (m_flags.resolution) {
    case 1: count = n > 100 ? n : 25; break;
    case 2: count = n > 100 ? 5 * n : 50; break;
    case 3: count = n > 100 ? 10 * n : 75; break;
    case 4: count = 100 * n; break;
    case 5: count = n > 100 ? 20 * n : 100; break;
    default: count = 10; break;
    }
    // Counts of 4000 or more, and zero, become 3998, which also keeps the result within a short:
    // setting 4 with 40 points asks for 4000 and gets 3998.
    if (count >= 4000 || count <= 0) count = 3998;
    return static_cast<short>(count);
}

void BSplClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    // The drawn curve gives the extents. The definition points are added when they are shown,
    // since handles may lie outside the curve, and they stand in when nothing has been drawn yet.
    if (m_numDisplayPts > 0 && m_displayPts != nullptr) V3GetSExtents(m_displayPts, m_numDisplayPts, 0, mode, min, max);
    if ((m_numDisplayPts == 0 || (m_flags.displayFlags & DISPLAY_ShowPoints)) && m_defPts != nullptr)
        V3GetDExtents(m_defPts, m_numDefPts, 0, mode, min, max);
}

short BSplClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // A cheap test against the pick box first, so that splines far from the pick do not reach the
    // point tests.
    if (curves::OutsidePickBox(this, box)) return 0;
    return pickNear(settings, box, info);
}

[[gnu::noinline]] short BSplClass::pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // With the points shown, all of them can be picked, slope points and handles included;
    // otherwise the count is cut for the time of the test.
    if (m_flags.displayFlags & DISPLAY_ShowPoints) return EntData::EntSelect(settings, box, info);
    const unsigned char kind = SubKind();
    const int32_t held = m_numDefPts;
    if (kind == BSPL_THROUGH || kind == BSPL_BEZIER) {
        // The base class tests the first m_numDefPts points, so lowering the count hides slope
        // points and handles. The count must be put back before returning, and two threads must
        // not test the same spline at once.
        m_numDefPts = static_cast<int32_t>(kind == BSPL_THROUGH ? std::max(0, held - 2) : held / 2);
        const short hit = EntData::EntSelect(settings, box, info);
        m_numDefPts = held;
        return hit;
    }
    if (kind != BSPL_VECTOR || held < 2 || m_defPts == nullptr) return 0;
    // Only the two ends of the control polygon: the last point stands in
    // for point 1 during the test.
    const Pt3D second = m_defPts[1];
    m_defPts[1] = m_defPts[held - 1];
    m_numDefPts = 2;
    const short hit = EntData::EntSelect(settings, box, info);
    m_numDefPts = held;
    m_defPts[1] = second;
    // Part 1 was the borrowed last point, so the reported id is turned back into its real index:
    // with 6 points, 1 becomes 5.
    if (info != nullptr && info->partIds != nullptr)
        for (long i = 0; i < info->partCount; i++)
            if (info->partIds[i] == 1) info->partIds[i] = held - 1;
    return hit;
}

void BSplClass::Draw(short mode)
{
    const long n = GetNumDefPts();
    // A curve with no display points is built when first drawn. One that failed is not tried again
    // at each drawing.
    if (m_numDisplayPts == 0 && n > 0 && !Failed()) {
        const int16_t held = m_s4;
        // This value tells Regen to leave out LINK_SetRegenDue; the held one goes back right
        // after.
        m_s4 = BSPL_DISPLAY_REGEN;
        Regen();
        m_s4 = held;
    }
    if (m_numDisplayPts > 0) EntData::Draw(mode);
    const EntHooks& h = ENT_Hooks();
    if ((m_flags.displayFlags & DISPLAY_ShowPoints) && h.drawDashedVector != nullptr) {
        short colourMode = mode == 4 ? 0 : mode;
        if (colourMode == 1 && m_flags.selected) colourMode = 10;
        ENTU_SetColor(this, colourMode, nullptr);
        const unsigned char kind = SubKind();
        const long through = ThroughCount();
        // Guide lines for the shown points: from the ends to their slope points, along the control
        // polygon, or from each point to its handle.
        if (kind == BSPL_THROUGH && m_slopeStart > 0 && n >= through + 2 && through >= 1) {
            h.drawDashedVector(GetPts(0), GetPts(through));
            h.drawDashedVector(GetPts(through - 1), GetPts(through + 1));
        } else if (kind == BSPL_VECTOR) {
            for (long i = 0; i + 1 < n; i++) h.drawDashedVector(GetPts(i), GetPts(i + 1));
        } else if (kind == BSPL_BEZIER) {
            for (long i = 0; i < n / 2; i++) h.drawDashedVector(GetPts(i), GetPts(n / 2 + i));
        }
    }
    curves::DrawCurveExtras(this, mode);
}

// ---------------------------------------------------------------------------
// Undo

void BSplClass::Undo(UndoActionType action, UndoFlagType flag)
{
    if (action == 1 || action == 6) {
        // The block lives just until this function returns, so the undo hook must copy it. Points
        // are saved apart from it, and RestoreBSpline is handed over as the function that puts the
        // block back.
        const std::vector<long> block = takeSnapshot(*this);
        const EntHooks& h = ENT_Hooks();
        if (h.undoSaveMiscData != nullptr)
            h.undoSaveMiscData(this, const_cast<long*>(block.data()), static_cast<long>(block.size() * sizeof(long)),
                               RestoreBSpline, nullptr);
        if (h.undoSavePts != nullptr) h.undoSavePts(this);
        return;
    }
    curves::RecordUndo(this, action, flag, kSource, 635);
}

short RestoreBSpline(EntData* entity, long* snapshot, long size)
{
    // Refuses a wrong entity or a block shorter than the head, and checks the counts against the
    // size below, before the spline is changed at all.
    if (!isBSpline(entity) || snapshot == nullptr || size < static_cast<long>(sizeof(BSplSnapshot))) return 0;
    BSplSnapshot head;
    std::memcpy(static_cast<void*>(&head), snapshot, sizeof head);
    if (head.statusCount < 0 || head.knotCount < 0 || head.weightCount < 0) return 0;
    const size_t bytes = sizeof head + sizeof(double) * (size_t(head.knotCount) + head.weightCount) + head.statusCount;
    // The block may be longer than its contents, as it was rounded up to whole longs, but not
    // shorter.
    if (bytes > static_cast<size_t>(size)) return 0;
    auto* s = static_cast<BSplClass*>(entity);
    const auto* in = reinterpret_cast<const unsigned char*>(snapshot) + sizeof head;
    s->m_knots.resize(head.knotCount);
    if (head.knotCount) std::memcpy(s->m_knots.data(), in, sizeof(double) * head.knotCount);
    in += sizeof(double) * head.knotCount;
    s->m_weights.resize(head.weightCount);
    if (head.weightCount) std::memcpy(s->m_weights.data(), in, sizeof(double) * head.weightCount);
    in += sizeof(double) * head.weightCount;
    s->m_slopeStatus.assign(in, in + head.statusCount);
    s->m_slopeStart = head.slopeStart;
    s->m_s1 = head.s1, s->m_s2 = head.s2, s->m_s3 = head.s3, s->m_s4 = head.s4;
    s->m_degree = head.degree;
    std::copy(std::begin(head.r), std::end(head.r), std::begin(s->m_r));
    s->m_reverseNormals = head.reverseNormals;
    s->m_displayMethod = head.displayMethod;
    // The curve is not rebuilt here but marked as due, because the points come back through a
    // separate undo step.
    LINK_SetRegenDue(1, entity);
    return 1;
}

// ---------------------------------------------------------------------------
// The record

short BSplClass::WriteOther(FileStream file, char kind, short flavour)
{
    const long position = FILEIO_GetDataPos(file, kind);
    // Older file formats get version 3, which leaves out the degree, knots and weights; ReadOther
    // then keeps the degree the object has and empty lists.
    const short version = curves::FileAge(flavour) < 2 ? 3 : 4;
    FILEIO_write_short(file, kind, version);
    FILEIO_write_start(file, kind, "BSpline");
    FILEIO_write_record(file, kind, "S1..S4,SlopeStart", [&] {
        // The slope start goes last, and ReadOther takes it from the fifth place.
        for (short s : {m_s1, m_s2, m_s3, m_s4, m_slopeStart}) FILEIO_write_short(file, kind, s);
    });
    FILEIO_write_record(file, kind, "R1..R7", [&] {
        for (double r : m_r) FILEIO_write_double(file, kind, r);
    });
    FILEIO_write_record(file, kind, "ReverseNormals, DisplayMethod, Surfaces Ptr", [&] {
        FILEIO_write_char(file, kind, static_cast<char>(m_reverseNormals));
        FILEIO_write_char(file, kind, static_cast<char>(m_displayMethod));
    });
    FILEIO_write_record(file, kind, "Slope Status", [&] {
        FILEIO_write_char(file, kind, static_cast<char>(SlopeStatus(0)));
        FILEIO_write_char(file, kind, static_cast<char>(SlopeStatus(1)));
    });
    if (version == 4) {
        FILEIO_write_record(file, kind, "More nurb data...", [&] {
            FILEIO_write_short(file, kind, m_degree);
            FILEIO_write_long(file, kind, static_cast<long>(m_knots.size()));
            for (double k : m_knots) FILEIO_write_double(file, kind, k);
            FILEIO_write_long(file, kind, static_cast<long>(m_weights.size()));
            for (double w : m_weights) FILEIO_write_double(file, kind, w);
        });
    }
    FILEIO_write_end(file, kind);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short BSplClass::ReadOther(FileStream file, char kind)
{
    // Reads everything into locals first and sets the fields after the checks, so that a damaged
    // record leaves this class's fields as they were. The points must have been read before, since
    // their number bounds the counts below.
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "BSpline", kSource, 1, 4, &version))
        return status;
    bool damaged = false;
    FILEIO_read_start(file, kind);
    int16_t s[5] = {0, 0, 0, 0, 0};
    FILEIO_read_record(file, kind, [&] {
        for (int16_t& v : s) v = FILEIO_read_short(file, kind);
    });
    double r[7];
    FILEIO_read_record(file, kind, [&] {
        for (double& v : r) v = FILEIO_read_double(file, kind);
    });
    unsigned char reverse = 0, display = 0;
    FILEIO_read_record(file, kind, [&] {
        reverse = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        display = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    });
    const long n = GetNumDefPts();
    unsigned char status[2] = {0, 0};
    FILEIO_read_record(file, kind, [&] {
        if (version == 1) {
            // Version 1 held one status for each through point; they are read past and dropped.
            // The loop stops when the stream falls short.
            for (long i = 0; i < n / 2 && !ENT_ReadFellShort(file, kind); i++) FILEIO_read_char(file, kind);
        } else {
            status[0] = static_cast<unsigned char>(FILEIO_read_char(file, kind));
            status[1] = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        }
    });
    int16_t degree = m_degree;
    std::vector<double> knots, weights;
    if (version == 4) {
        FILEIO_read_record(file, kind, [&] {
            degree = FILEIO_read_short(file, kind);
            // Counts come from the file: each must fit what is left of the
            // stream and what the control points can use, before any room
            // is taken for them.
            const long left = FILEIO_BytesLeft(file);
            auto plausible = [&](long count, long most) {
                return count >= 0 && count <= most && (left < 0 || count <= left);
            };
            const long knotCount = FILEIO_read_long(file, kind);
            // A knot vector has at most points + degree + 1 entries: 6 points of degree 3 allow
            // 10. The list may be shorter or empty.
            if (ENT_ReadFellShort(file, kind) || degree < 0 || !plausible(knotCount, n + degree + 1)) {
                damaged = true;
                return;
            }
            knots.resize(knotCount);
            for (double& k : knots) k = FILEIO_read_double(file, kind);
            const long weightCount = FILEIO_read_long(file, kind);
            // Weights come for every control point or for none.
            if (ENT_ReadFellShort(file, kind) || !plausible(weightCount, n) || (weightCount != 0 && weightCount != n)) {
                damaged = true;
                return;
            }
            weights.resize(weightCount);
            for (double& w : weights) w = FILEIO_read_double(file, kind);
        });
    }
    FILEIO_read_end(file, kind);
    if (damaged || ENT_ReadFellShort(file, kind)) {
        ENT_ReadError("BSpline: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // The oldest records are regenerated at once.
    if (version == 1 && !ENT_ReadMayReachOut()) return ENT_IO_FAILED;
    m_s1 = s[0], m_s2 = s[1], m_s3 = s[2], m_s4 = s[3];
    // A first slope index the points cannot have is unknown: the next
    // regeneration works it out again.
    m_slopeStart = s[4] >= 0 && s[4] <= n ? s[4] : 0;
    std::copy(std::begin(r), std::end(r), std::begin(m_r));
    if (version <= 2) m_r[6] = 0.001;
    m_reverseNormals = reverse;
    m_displayMethod = display;
    m_degree = degree;
    m_knots = std::move(knots);
    m_weights = std::move(weights);
    if (SubKind() == BSPL_VECTOR) m_slopeStatus.clear();
    else m_slopeStatus.assign(status, status + 2);
    block.SkipToEnd(file);
    if (version == 1) {
        // The oldest records kept through points only: two slope points
        // follow them, automatic, and the curve is built at once.
        std::vector<Pt3D> pts = pointsOf(*this);
        // The second half of the old points is dropped and the last through point is added twice:
        // 8 points become 4 and 2, with the slope start at 4. Regen then moves the two onto the
        // end tangents.
        const long m = n / 2;
        pts.resize(m);
        if (m > 0) pts.resize(m + 2, pts[m - 1]);
        AssignPts(pts.data(), static_cast<long>(pts.size()));
        m_slopeStart = static_cast<int16_t>(m);
        m_slopeStatus.assign(2, 0);
        Regen();
    }
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------------------
// Degree raising

short SURFU_ElevateCurve(CurveClass* curve, CurveClass** elevated)
{
    // Makes a new curve of higher degree and leaves the given one as it is. The result is null
    // unless 1 is returned; a curve that comes back belongs to the caller.
    if (elevated == nullptr) return 0;
    *elevated = nullptr;
    NURBCurveData record;
    if (curve == nullptr || !CurveToNurb(curve, record)) return 0;
    NURBCurveData raised;
    const int done = elevateCurveRecord(record, raised);
    // The code of the raising itself is passed on, so a caller may see values other than 0 and 1.
    if (done != 1) return static_cast<short>(done);
    NURBCurveClass nurbs;
    nurbs.degree = static_cast<short>(raised.degree);
    nurbs.rational = static_cast<short>(raised.rational);
    nurbs.ctrlCount = static_cast<short>(raised.ctrlCount);
    for (const PT3D& p : raised.ctrlPts) nurbs.ctrlPts.emplace_back(p.x, p.y, p.z);
    // A curve that is not rational gets a weight of 1 for every control point, and the line below
    // fills a short list the same way.
    nurbs.weights = raised.rational ? raised.weights : std::vector<double>(raised.ctrlPts.size(), 1.0);
    nurbs.weights.resize(raised.ctrlPts.size(), 1.0);
    // The knot array may hold more entries than are in use; knotCount bounds what is taken, and
    // the array's own length bounds that.
    nurbs.knots.assign(raised.knots.begin(), raised.knots.begin() + std::min<size_t>(raised.knotCount, raised.knots.size()));
    nurbs.knotCount = static_cast<short>(nurbs.knots.size());
    if (!nurbs.knots.empty()) nurbs.start = nurbs.knots.front(), nurbs.end = nurbs.knots.back();
    auto* made = new ACurveClass(&nurbs);
    made->m_flags.resolution = curve->m_flags.resolution;
    made->CalcControlPoints();
    if (!made->Regen()) {
        delete made;
        return 0;
    }
    *elevated = made;
    return 1;
}

// ---------------------------------------------------------------------------
// Installation

void BSPLINE_InstallKind()
{
    // Ties this kind to the rest of the program through three functions: one makes an empty
    // spline, one describes a spline to the kernel bridge, and one builds a spline from kernel
    // data.
    ENT_RegisterPlainKind(ENT_BSPLINE, []() -> EntData* { return new BSplClass(); });
    KERNEL_CurveReaders().bsplineForm = [](EntData* e, KernelBSplineForm* form) {
        // Another kind of entity, or no form to fill, is answered with false and nothing is
        // written.
        if (!isBSpline(e) || form == nullptr) return false;
        auto* s = static_cast<BSplClass*>(e);
        form->subKind = s->SubKind();
        form->throughCount = s->ThroughCount();
        form->startExplicit = s->SlopeStatus(0);
        form->endExplicit = s->SlopeStatus(1);
        form->tolerance = s->Tolerance();
        form->ownNurbs = s->m_s4 == BSPL_OWN_NURBS;
        form->degree = s->m_degree;
        form->knots = s->m_knots;
        form->weights = s->m_weights;
        return true;
    };
    KERNEL_EntityMakers().newBSpline = [](short degree, const std::vector<Pt3D>& points,
                                          const std::vector<double>& weights,
                                          const std::vector<double>& knots) -> EntData* {
        auto* made = new BSplClass(degree, points, weights, knots);
        // A spline whose curve cannot be built is deleted and null returned, so the receiver gets
        // a built curve, which it then owns.
        if (!made->Regen()) {
            delete made;
            return nullptr;
        }
        return made;
    };
}

void BSplClass::AddShapeFields(ShapeDigest& d) const
{
    // Three fields share one word: the degree in bits 0 to 15, the reversal in 16 to 23, the slope
    // start from 24. The casts to unsigned 16 bits keep a negative value from spilling into its
    // neighbours.
    d.word(static_cast<uint64_t>(static_cast<uint16_t>(m_degree)) | static_cast<uint64_t>(m_reverseNormals) << 16 |
           static_cast<uint64_t>(static_cast<uint16_t>(m_slopeStart)) << 24);
    // The length goes in ahead of each list, so that the same numbers split differently do not
    // digest alike: one knot and no weight differs from no knot and one weight.
    d.word(m_slopeStatus.size());
    for (unsigned char status : m_slopeStatus) d.word(status);
    d.word(m_knots.size());
    for (double k : m_knots) d.real(k);
    d.word(m_weights.size());
    for (double w : m_weights) d.real(w);
}
