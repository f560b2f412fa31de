// The angular dimension: ordering the lines for the wanted quadrant, the
// value, the arcs and witness lines, text placement, drawing, editing and
// explosion.
#include "dimensions/angular_dimension.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/linked_dimension.h"
#include "dimensions/radial_dimension.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"

namespace {

constexpr double kAtVertex = 0.001;
constexpr long kSmallArc = 30, kLargeArc = 60;
constexpr long kLinePoints = 4;
constexpr long kAllPoints = 6;
// The standards that lay an angle out as ANSI does.
constexpr uint16_t kAnsi = 1;

bool layoutAsAnsi(uint16_t standard) { return standard == 6 || standard == 7 || standard == 8; }

bool vertexOf(const Pt3D& q0, const Pt3D& q1, const Pt3D& q2, const Pt3D& q3, Pt3D* v)
{
    Pt3D seg[4] = {q0, q1, q2, q3};
    return V3Intersect(seg, v, nullptr, 0, 1) != 0;
}

// The box of the dimension's texts in their own plane, widened by the gap
// that keeps a line clear of a text: the arc is broken where it crosses
// the box, wherever it is drawn or exploded, so that the text never
// overprints it, whatever the plane of the dimension or the turn of its text.
struct TextBox {
    Pt3D origin, u, v;  // corner 0, the unit directions along and across
    double width = 0, height = 0, gap = 0;

    // The part of segment a-b inside the box as parameters [t0, t1] of the
    // segment; false when the segment keeps outside.
    bool inside(const Pt3D& a, const Pt3D& b, double* t0, double* t1) const
    {
        const Pt3D da = a - origin, d = b - a;
        double lo = 0, hi = 1;
        // Each axis bounds the parameter between the box's two sides.
        const struct {
            double start, step, min, max;
        } slabs[] = {{DIMEN_Dot(da, u), DIMEN_Dot(d, u), -gap, width + gap},
                     {DIMEN_Dot(da, v), DIMEN_Dot(d, v), -gap, height + gap}};
        for (const auto& slab : slabs) {
            if (std::fabs(slab.step) < 1e-15) {
                if (slab.start <= slab.min || slab.start >= slab.max) return false;
                continue;
            }
            double e0 = (slab.min - slab.start) / slab.step, e1 = (slab.max - slab.start) / slab.step;
            if (e0 > e1) std::swap(e0, e1);
            lo = std::max(lo, e0);
            hi = std::min(hi, e1);
            if (lo >= hi) return false;
        }
        *t0 = lo;
        *t1 = hi;
        return true;
    }
};

bool textBox(DimenClass& dim, TextBox* box)
{
    Pt3D c[5];
    if (!DIMEN_Box(dim, 0, c)) return false;
    const Pt3D along = c[3] - c[0], across = c[1] - c[0];
    box->width = along.length();
    box->height = across.length();
    if (box->width < 1e-12 || box->height < 1e-12) return false;
    box->origin = c[0];
    box->u = DIMEN_Unit(along);
    box->v = DIMEN_Unit(across);
    box->gap = std::max(0.0, dim.Settings().textOffset);
    return true;
}

// The runs of the polyline that stay outside the box, each of at least two
// points, the cut ones ending exactly on the box's sides.
std::vector<std::vector<Pt3D>> runsOutside(const Pt3D* pts, long n, const TextBox* box)
{
    std::vector<std::vector<Pt3D>> runs;
    if (n < 2) return runs;
    std::vector<Pt3D> run{pts[0]};
    auto close = [&]() {
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
    };
    for (long i = 0; i + 1 < n; ++i) {
        const Pt3D a = pts[i], b = pts[i + 1];
        double t0 = 0, t1 = 0;
        if (box == nullptr || !box->inside(a, b, &t0, &t1)) {
            if (run.empty()) run.push_back(a);
            run.push_back(b);
            continue;
        }
        if (t0 > 0 && !run.empty()) run.push_back(a + DIMEN_Times(b - a, t0));
        close();
        if (t1 < 1) {
            run.push_back(a + DIMEN_Times(b - a, t1));
            run.push_back(b);
        }
    }
    close();
    return runs;
}

bool isTwoPointLine(EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2; }

Pt3D rotated(const Pt3D& p, const Pt3D& centre, const Pt3D& axis, double degrees)
{
    Matrix4 r;
    if (MAT_RotateArbAxis(centre, axis, degrees, &r) == 0) return p;
    return p * r;
}

// n points from `start` turning about the axis through the vertex by
// `sweep` degrees in all.
Pt3D* appendArc(Pt3D* out, Pt3D start, const Pt3D& vertex, const Pt3D& axis, double sweep, long n)
{
    Matrix4 step;
    MAT_RotateArbAxis(vertex, axis, sweep / static_cast<double>(n - 1), &step);
    for (long i = 0; i < n; ++i) {
        *out++ = start;
        start = start * step;
    }
    return out;
}

Pt3D displayPt(const DimenClass& dim, long i) { return Pt3D(dim.DisplayPts()[i]); }

}  // namespace

AngularDimen::AngularDimen() { m_flags.SetSubType(DIMKIND_Angular); }

AngularDimen::AngularDimen(const DimenStruct* settings) : DimenClass(settings)
{
    m_flags.SetSubType(DIMKIND_Angular);
    SetScaleWithText((m_settings.dimFlags & DIMFLAG_ScaleWithText) != 0 ? 1 : 0);
}

short ANGULAR_AngleCenter(const DimenClass& dim, Pt3D* vertex)
{
    if (dim.GetNumDefPts() < kLinePoints) return 0;
    return vertexOf(dim.GetPts(0), dim.GetPts(1), dim.GetPts(2), dim.GetPts(3), vertex) ? 1 : 0;
}

Pt3D ANGULAR_GetNormalForAngle(const DimenClass& dim)
{
    const Pt3D n = DIMEN_Unit(dim.Settings().normal);
    return (dim.Settings().dimFlags & DIMFLAG_AngleNormalReversed) != 0 ? n.neg() : n;
}

short DIMANGLE_ProcessAngularLines(DimenClass* dim, EntData* first, EntData* second, const Pt3D& location, Pt3D* q,
                                   short)
{
    if (dim == nullptr || first == nullptr || second == nullptr || q == nullptr) return 0;
    if (first->m_flags.type == ENT_LINE && second->m_flags.type == ENT_LINE && first->GetNumDefPts() >= 2 &&
        second->GetNumDefPts() >= 2) {
        q[0] = first->GetPts(0), q[1] = first->GetPts(1);
        q[2] = second->GetPts(0), q[3] = second->GetPts(1);
    }
    if (dim->Links() != nullptr) {
        EntData* p1 = nullptr;
        EntData* p2 = nullptr;
        if (LINK_GetPLink(dim->Links(), RADIAL_ParentLink, 1, &p1) == 0 ||
            LINK_GetPLink(dim->Links(), RADIAL_ParentLink, 2, &p2) == 0)
            return 0;
        CurveClass* c1 = nullptr;
        CurveClass* c2 = nullptr;
        DIM_GetDimPoint(dim, p1, 1, &c1);
        DIM_GetDimPoint(dim, p2, 0, &c2);
        EntData* l1 = c1;
        EntData* l2 = c2;
        if (!isTwoPointLine(l1) || !isTwoPointLine(l2)) return 0;
        q[0] = l1->GetPts(0), q[1] = l1->GetPts(1);
        q[2] = l2->GetPts(0), q[3] = l2->GetPts(1);
    }
    DimenStruct& s = dim->Settings();
    const Pt3D n = DIMEN_Unit(s.normal);
    for (int i = 1; i < 4; ++i) q[i] = V3ProjPtPlane(q[i], n, q[0]);
    Pt3D vertex;
    if (!vertexOf(q[0], q[1], q[2], q[3], &vertex)) return 0;
    s.dimFlags = static_cast<uint16_t>(s.dimFlags & ~DIMFLAG_AngularLines);
    auto side = [&]() {
        return DIMEN_Dot(DIMEN_Unit(DIMEN_Unit(q[1] - q[0]) ^ DIMEN_Unit(q[3] - q[2])), s.normal);
    };
    if (side() < 0) {
        std::swap(q[0], q[2]);
        std::swap(q[1], q[3]);
        s.dimFlags |= DIMFLAG_LinesSwapped;
    }
    const double sA = DIMEN_Dot(location - q[0], s.normal ^ (q[1] - q[0]));
    const double sB = DIMEN_Dot(location - q[2], s.normal ^ (q[3] - q[2]));
    // The quadrant table: which lines turn so that the location lies
    // counter-clockwise from the first line's direction to the second's.
    struct Quadrant {
        int a, b;
        bool reverseFirst, reverseSecond;
        uint16_t bits;
    };
    static constexpr Quadrant kQuadrants[] = {
        {1, -1, false, false, 0},
        {1, 1, true, false, DIMFLAG_FirstReversed},
        {-1, 1, true, true, DIMFLAG_FirstReversed | DIMFLAG_SecondReversed},
        {-1, -1, false, true, DIMFLAG_SecondReversed},
    };
    const int a = sA > 0 ? 1 : (sA < 0 ? -1 : 0), b = sB > 0 ? 1 : (sB < 0 ? -1 : 0);
    for (const Quadrant& row : kQuadrants) {
        if (row.a != a || row.b != b) continue;
        if (row.reverseFirst) std::swap(q[0], q[1]);
        if (row.reverseSecond) std::swap(q[2], q[3]);
        s.dimFlags |= row.bits;
    }
    if (side() < 0) s.dimFlags |= DIMFLAG_AngleNormalReversed;
    return 1;
}

double ANGULAR_GetAngularValue(const DimenClass& dim, Pt3D* out)
{
    if (dim.GetNumDefPts() < kLinePoints) return 0;
    Pt3D p[4] = {dim.GetPts(0), dim.GetPts(1), dim.GetPts(2), dim.GetPts(3)};
    Pt3D v;
    if (!vertexOf(p[0], p[1], p[2], p[3], &v)) return 0;
    // A line that ends at the vertex is measured along its direction.
    if ((p[3] - v).length() < kAtVertex) p[3] = v + (dim.GetPts(3) - dim.GetPts(2));
    if ((p[1] - v).length() < kAtVertex) p[1] = v + (dim.GetPts(1) - dim.GetPts(0));
    double angle = V3_3PtAngle(p[1], v, p[3], ANGULAR_GetNormalForAngle(dim));
    if (angle > 180) angle = 360 - angle;
    if (out != nullptr)
        for (int i = 0; i < 4; ++i) out[i] = p[i];
    return angle;
}

double GetAngularValue(DimenClass& dim) { return ANGULAR_GetAngularValue(dim, nullptr); }

long ANGULAR_ArcPointCount(const DimenClass& dim)
{
    const long n = static_cast<long>(dim.leaderPts[0].x);
    return std::clamp(n, 0L, static_cast<long>(dim.NumDisplayPts()));
}

short ANGULAR_ExtensionCode(const DimenClass& dim)
{
    const long n = ANGULAR_ArcPointCount(dim);
    if (n < 2 || dim.NumDisplayPts() < 2 * n) return 0;
    const double code = dim.leaderPts[0].y;
    return code == 1 ? 1 : (code == 2 ? 2 : 0);
}

void AngularCalcDisplayPts(DimenClass& dim, short arg, double)
{
    if (arg != 900) RegenAngularDimen(dim, 0);
    Pt3D p[4], v;
    if (dim.GetNumDefPts() < 5 || ANGULAR_AngleCenter(dim, &v) == 0) return;
    const double A = ANGULAR_GetAngularValue(dim, p);
    const Pt3D N = ANGULAR_GetNormalForAngle(dim);
    const Pt3D p4 = dim.GetPts(4);
    const double R = (p4 - v).length();
    const DimenStruct& s = dim.Settings();
    const long n = A <= 90 ? kSmallArc : kLargeArc;
    Pt3D* const pts = ENT_ScratchPoints(2 * n);
    Pt3D* end = appendArc(pts, v + (p[1] - p[0]) * R, v, N, A, n);
    dim.leaderPts[0] = Pt3D(static_cast<double>(n), 0, 0);
    const double B = V3_3PtAngle(p[1], v, p4, N);
    if (B > A && B < 180) {
        dim.leaderPts[0].y = 1;
        end = appendArc(end, v + (p[3] - p[2]) * R, v, N, V3_3PtAngle(p[3], v, p4, N), n);
    } else if (B > A && B > 180) {
        dim.leaderPts[0].y = 2;
        end = appendArc(end, v + (p[1] - p[0]) * R, v, N.neg(), V3_3PtAngle(p4, v, p[1], N), n);
    }
    dim.AssignDPts(pts, 1, static_cast<long>(end - pts));
    const Pt3D d1 = p[1] - v, d3 = p[3] - v;
    dim.witnessPts[0] = dim.GetPts(1) + d1 * s.witnessGap;
    dim.witnessPts[1] = v + d1 * (R + s.witnessOver);
    dim.witnessPts[2] = dim.GetPts(3) + d3 * s.witnessGap;
    dim.witnessPts[3] = v + d3 * (R + s.witnessOver);
}

namespace {

// Over (along the texts' up direction) or under the arc of radius R about
// the vertex: the texts move off the arc until the arc, bowed under their
// box and drawn as chords, keeps the gap that the break keeps around a text.
void placeClearOfArc(DimenClass& dim, const Pt3D& vertex, double R, bool over)
{
    Pt3D box[5];
    if (!DIMEN_Box(dim, 0, box) || R <= 0) return;
    const Pt3D up = box[1] - box[0];
    const double h = up.length(), w = (box[3] - box[0]).length();
    const double gap = std::max(0.0, dim.Settings().textOffset);
    const double half = std::min(R, w / 2 + gap);
    // How far the arc bows from its tangent under the box, and the chords
    // of its points from the arc.
    const double bow = R - std::sqrt(R * R - half * half);
    const long n = ANGULAR_GetAngularValue(dim, nullptr) <= 90 ? kSmallArc : kLargeArc;
    const double chord = R * (1 - std::cos(M_PI / static_cast<double>(n - 1)));
    const double lift = h / 2 + gap + bow + 2 * chord;
    // The box's middle onto the arc first, then off it.
    const Pt3D mid = DIMEN_Mid(box[0], box[2]);
    const Pt3D radial = DIMEN_Unit(mid - vertex);
    const Pt3D onArc = vertex + DIMEN_Times(radial, R);
    dim.TranslateTextPtr(-1, (onArc - mid) + DIMEN_Along(over ? up : up.neg(), lift));
}

}  // namespace

void ANGULAR_PositionText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    Pt3D v;
    if (dim.GetNumDefPts() < 5 || ANGULAR_AngleCenter(dim, &v) == 0) return;
    const Pt3D p4 = dim.GetPts(4);
    const bool overOrUnder = s.textPlacement == 3 || s.textPlacement == 4;
    double angle = 0;
    if (overOrUnder) {
        // Along the arc's tangent at the location point, in the plane, and
        // turned half round where it would read upside down.
        const Pt3D tangent = DIMEN_Unit(s.normal ^ DIMEN_Unit(p4 - v));
        angle = V3_3PtAngle(s.xAxis, Pt3D(0, 0, 0), tangent, s.normal);
        if (angle > 90 + 1e-9 && angle <= 270 + 1e-9) angle -= 180;
        if (angle < 0) angle += 360;
    }
    dim.SetTextAngle(angle);
    Pt3D box[5];
    if (!DIMEN_Box(dim, 1, box)) return;
    const double w = (box[3] - box[0]).length();
    // Centred on point 4 along the text's own direction.
    dim.TranslateTextPtr(-1, (p4 - DIMEN_Along(box[3] - box[0], w / 2)) - DIMEN_Mid(box[0], box[1]));
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (value == nullptr) return;
    if (TextClass* suffix = dim.GetTextPtr(DIMEN_ItemSuffix)) {
        Pt3D c[5];
        DIMEN_TextCorners(value, c);
        DIMEN_SetTextAnchor(suffix, c[3]);
        suffix->SetAngle(value->GetAngle());
        suffix->Refresh();
        dim.TranslateTextPtr(-1, (c[0] - c[3]) * (DIMEN_TextWidth(suffix) / 2));
        if (std::strstr(suffix->GetText(), "\\P") != nullptr) dim.TranslateTextPtr(DIMEN_ItemSuffix, c[0] - c[3]);
    }
    if (TextClass* prefix = dim.GetTextPtr(DIMEN_ItemPrefix)) {
        Pt3D c[5];
        DIMEN_TextCorners(value, c);
        const double w6 = DIMEN_TextWidth(prefix);
        DIMEN_SetTextAnchor(prefix, c[0] - (c[3] - c[0]) * w6);
        prefix->SetAngle(value->GetAngle());
        prefix->Refresh();
        dim.TranslateTextPtr(-1, (c[3] - c[0]) * (w6 / 2));
        if (std::strstr(prefix->GetText(), "\\P") != nullptr) dim.TranslateTextPtr(DIMEN_ItemPrefix, c[0] - c[3]);
    }
    if (overOrUnder) placeClearOfArc(dim, v, (p4 - v).length(), s.textPlacement == 3);
}

short RegenAngularDimen(DimenClass& dim, short full)
{
    DimenStruct& s = dim.Settings();
    if (full != 0) {
        EntData* first = nullptr;
        EntData* second = nullptr;
        const SmartStruct* links = dim.Links();
        if (links != nullptr && LINK_GetPLink(links, RADIAL_ParentLink, 1, &first) != 0 &&
            LINK_GetPLink(links, RADIAL_ParentLink, 2, &second) != 0 && dim.GetNumDefPts() > kLinePoints) {
            Pt3D q[4] = {dim.GetPts(0), dim.GetPts(1), dim.GetPts(2), dim.GetPts(3)};
            if (DIMANGLE_ProcessAngularLines(&dim, first, second, dim.GetPts(5 < dim.GetNumDefPts() ? 5 : 4), q, 1))
                for (int i = 0; i < 4; ++i) dim.SetPts(i, q[i]);
        }
        const Pt3D n = DIMEN_Unit(s.normal);
        for (long i = 1; i < dim.GetNumDefPts(); ++i) dim.SetPts(i, V3ProjPtPlane(dim.GetPts(i), n, dim.GetPts(0)));
        Pt3D v;
        if (dim.GetNumDefPts() == kLinePoints && ANGULAR_AngleCenter(dim, &v)) {
            const double R = std::max((dim.GetPts(1) - v).length(), (dim.GetPts(3) - v).length());
            const Pt3D start = v + (dim.GetPts(1) - v) * (R + s.witnessGap + s.firstOffset);
            const Pt3D P = rotated(start, v, s.normal, ANGULAR_GetAngularValue(dim, nullptr) / 2);
            Pt3D pts[kAllPoints] = {dim.GetPts(0), dim.GetPts(1), dim.GetPts(2), dim.GetPts(3), P, P};
            dim.AssignPts(pts, kAllPoints);
        }
    }
    // Dual and fraction standards lay an angle out as ANSI does; the
    // dimension keeps the standard it was given.
    const uint16_t standard = s.dimStandard;
    if (layoutAsAnsi(standard)) s.dimStandard = kAnsi;
    dim.CalcText();
    ANGULAR_PositionText(dim);
    s.dimStandard = standard;
    return 1;
}

void DrawAngular(DimenClass& dim, short mode)
{
    const DimenStruct& s = dim.Settings();
    const long n = ANGULAR_ArcPointCount(dim);
    if (n >= 2) {
        DIMEN_DrawArrow(dim, displayPt(dim, 0), displayPt(dim, 1), mode);
        DIMEN_DrawArrow(dim, displayPt(dim, n - 1), displayPt(dim, n - 2), mode);
        const long total = ANGULAR_ExtensionCode(dim) != 0 ? 2 * n : n;
        std::vector<Pt3D> arc(static_cast<size_t>(total));
        for (long i = 0; i < total; ++i) arc[i] = displayPt(dim, i);
        TextBox box;
        const TextBox* under = textBox(dim, &box) ? &box : nullptr;
        for (long first = 0; first < total; first += n)
            for (const auto& run : runsOutside(arc.data() + first, std::min(n, total - first), under))
                DIMEN_DrawPolyline(dim, run.data(), static_cast<long>(run.size()));
    }
    if (s.witnessStart != 0) DIMEN_DrawSegment(dim, dim.witnessPts[0], dim.witnessPts[1]);
    if (s.witnessEnd != 0) DIMEN_DrawSegment(dim, dim.witnessPts[2], dim.witnessPts[3]);
}

void AngularModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const Pt3D t(m.m[3][0], m.m[3][1], m.m[3][2]);
    if (DIMEN_PickedWhole(dim)) mode = 2;
    if (mode == 1) {
        if (dim.SelectPIdCount() == 0) {
            if (dim.GetNumDefPts() > 4) dim.SetPts(4, dim.GetPts(4) + t);
        } else {
            for (long i = 0; i < dim.SelectPIdCount(); ++i) {
                const long k = dim.SelectPIds()[i].id;
                if (DIMEN_IsDefPoint(dim, k)) dim.SetPts(k, dim.GetPts(k) + t);
            }
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformAll(dim, mode, m, points);
    }
    dim.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &dim);
}

void AngularExplode(DimenClass& dim, qozList& out)
{
    const DimenStruct& s = dim.Settings();
    const long n = ANGULAR_ArcPointCount(dim);
    if (n >= 2) {
        std::vector<Pt3D> arc(static_cast<size_t>(dim.NumDisplayPts()));
        for (long i = 0; i < dim.NumDisplayPts(); ++i) arc[i] = displayPt(dim, i);
        // The arc, and the extension arc that Draw shows, as the pieces
        // that Draw shows of them beside the texts.
        TextBox box;
        const TextBox* under = textBox(dim, &box) ? &box : nullptr;
        const long total = ANGULAR_ExtensionCode(dim) != 0 ? 2 * n : n;
        for (long first = 0; first < total; first += n)
            for (const auto& run : runsOutside(arc.data() + first, std::min(n, total - first), under))
                DIMEN_AddLine(dim, run.data(), static_cast<long>(run.size()), out);
        DIMEN_AddArrowSegment(dim, arc[0], arc[1], true, out);
        DIMEN_AddArrowSegment(dim, arc[n - 1], arc[n - 2], true, out);
    }
    if (s.witnessStart != 0) DIMEN_AddSegment(dim, dim.witnessPts[0], dim.witnessPts[1], out);
    if (s.witnessEnd != 0) DIMEN_AddSegment(dim, dim.witnessPts[2], dim.witnessPts[3], out);
}

void ANGULAR_ResetQuadLocation(DimenClass& dim)
{
    if (dim.NumDisplayPts() > 6 && dim.GetNumDefPts() >= kAllPoints) dim.SetPts(5, displayPt(dim, 6));
}
