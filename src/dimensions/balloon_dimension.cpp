// The balloon dimension: the box beside the landing, the texts in it, the
// frame shapes, following the object under the tip, moving and explosion.
#include "dimensions/balloon_dimension.h"

#include <cmath>
#include <new>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension_drawing.h"
#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"

namespace {

// Below these the balloon has no landing.
constexpr double kNoLanding = 0.001;
constexpr double kNoDividingLanding = 0.0001;
constexpr long kCirclePoints = 32;
constexpr short kHalfCirclePoints = 20;

// What a balloon's layout works from.
struct Layout {
    Pt3D p0, p1, d, x, y;
    double w, h, L, cx, cy;
};

bool layoutOf(const DimenClass& dim, Layout* out)
{
    if (dim.GetNumDefPts() < 2) return false;
    const DimenStruct& s = dim.Settings();
    Layout& l = *out;
    l.p0 = dim.GetPts(0);
    l.p1 = dim.GetPts(1);
    l.d = DIMEN_Unit(l.p1 - l.p0);
    l.x = DIMEN_Unit(s.xAxis);
    l.y = DIMEN_Unit(s.yAxis);
    l.w = s.firstOffset;
    l.h = l.w / 2;
    l.L = s.arrowLeader;
    l.cx = DIMEN_Dot(l.d, l.x);
    l.cy = DIMEN_Dot(l.d, l.y);
    return true;
}

Pt3D mid(const Pt3D& a, const Pt3D& b) { return V3AffComb(0.5, a, b); }

// Where the frame's box lies against the landing end E when the balloon
// has a landing, points left, or is not one of the centred kinds: a row per
// case, the corners as multiples of w (or h) along x and y from E.
struct BoxPlacement {
    const char* where;
    double ax, ay, bx, by;  // A = E + ax·w·x + ay·w·y, B likewise (in w)
};
constexpr BoxPlacement kLeft = {"left of E", -1, 0.5, 0, -0.5};
constexpr BoxPlacement kRight = {"right of E", 0, 0.5, 1, -0.5};
constexpr BoxPlacement kAbove = {"above E", -0.5, 1, 0.5, 0};
constexpr BoxPlacement kBelow = {"below E", -0.5, 0, 0.5, -1};

const BoxPlacement& placementOf(const Layout& l)
{
    if (l.cx < 0) return kLeft;
    if (l.L >= kNoLanding || l.cx >= 1 - 1e-12) return kRight;
    return l.cy >= 0 ? kAbove : kBelow;
}

bool isCentredKind(unsigned char kind) { return kind == DIMKIND_BalloonCircle || kind == DIMKIND_BalloonSplitCircle; }

bool isSplitKind(unsigned char kind)
{
    return kind == DIMKIND_BalloonSplitCircle || kind == DIMKIND_BalloonSplitBox;
}

Pt3D leaderStart(unsigned char kind, const Layout& l, Pt3D* a, Pt3D* b)
{
    if (l.L < kNoLanding && (isCentredKind(kind) || kind == DIMKIND_BalloonSlot)) {
        Pt3D k;
        if (kind == DIMKIND_BalloonSlot) {
            k = l.p1 + DIMEN_Along(l.d, 0.3 * l.w);
            if (std::fabs(l.cx) >= 1e-8) k = k + DIMEN_Along(l.x, l.cx > 0 ? 0.2 * l.w : -0.2 * l.w);
        } else {
            k = l.p1 + DIMEN_Along(l.d, l.h);
        }
        *a = k - DIMEN_Along(l.x, l.h) + DIMEN_Along(l.y, l.h);
        *b = k + DIMEN_Along(l.x, l.h) - DIMEN_Along(l.y, l.h);
        return l.p1;
    }
    const Pt3D e = l.p1 + DIMEN_Along(l.x, l.cx >= 0 ? l.L : -l.L);
    const BoxPlacement& p = placementOf(l);
    *a = e + DIMEN_Along(l.x, p.ax * l.w) + DIMEN_Along(l.y, p.ay * l.w);
    *b = e + DIMEN_Along(l.x, p.bx * l.w) + DIMEN_Along(l.y, p.by * l.w);
    return e;
}

void placeText(TextClass* t, const Pt3D& at)
{
    t->AssignPts(&at, 1);
    t->Refresh();
}

}  // namespace

BalloonDim::BalloonDim()
{
    m_flags.SetSubType(DIMKIND_BalloonCircle);
    m_settings.normal = Pt3D(0, 0, 1);
    m_settings.xAxis = Pt3D(1, 0, 0);
    m_settings.yAxis = Pt3D(0, 1, 0);
}

BalloonDim::BalloonDim(const DimenStruct* settings) : DimenClass(settings)
{
    m_flags.SetSubType(DIMKIND_BalloonCircle);
    SetScaleWithText((m_settings.dimFlags & DIMFLAG_ScaleWithText) != 0 ? 1 : 0);
}

Pt3D GetLeaderStartPt(const DimenClass& dim, double* cx, Pt3D* a, Pt3D* b)
{
    Layout l;
    Pt3D ta, tb;
    if (!layoutOf(dim, &l)) {
        if (cx != nullptr) *cx = 0;
        return Pt3D(0, 0, 0);
    }
    const Pt3D e = leaderStart(dim.Kind(), l, &ta, &tb);
    if (cx != nullptr) *cx = l.cx;
    if (a != nullptr) *a = ta;
    if (b != nullptr) *b = tb;
    return e;
}

bool BALLOON_Points(const DimenClass& dim, Pt3D* pts)
{
    Layout l;
    if (!layoutOf(dim, &l)) return false;
    pts[0] = l.p0;
    pts[1] = l.p1;
    pts[2] = leaderStart(dim.Kind(), l, &pts[3], &pts[4]);
    if (isSplitKind(dim.Kind())) {
        // The landing of a split balloon runs across the whole box and so
        // divides its two texts.
        pts[2] = l.L > 0 ? pts[2] + DIMEN_Along(l.x, l.cx >= 0 ? l.w : -l.w) : l.p1;
    }
    return true;
}

void BallCalcDisplayPts(DimenClass& dim, short)
{
    RegenBalloon(dim);
    Pt3D pts[5];
    dim.AssignDPts(pts, 0, BALLOON_Points(dim, pts) ? 5 : 0);
}

short RegenBalloon(DimenClass& dim)
{
    CurveClass* curve = DIMEN_AsCurve(DIMEN_ParentOfKind(dim, LINK_DIMENSION));
    if (curve != nullptr && dim.GetNumDefPts() >= 2) {
        // The tip stays on its object and the frame keeps its offset from it.
        const Pt3D p0 = dim.GetPts(0), offset = dim.GetPts(1) - p0;
        Pt3D foot, tangent;
        double t = 0;
        if (curve->ProjectPoint(0, p0, &foot, &tangent, &t)) {
            dim.SetPts(0, foot);
            dim.SetPts(1, foot + offset);
        }
    }
    BalloonPositionText(dim);
    return 1;
}

void BalloonPositionText(DimenClass& dim)
{
    TextClass* text = dim.GetTextPtr(0);
    Layout l;
    if (text == nullptr || !layoutOf(dim, &l)) return;
    Pt3D a, b;
    const Pt3D e = leaderStart(dim.Kind(), l, &a, &b);
    const Pt3D k = mid(a, b);
    double ascent = 0;
    const double th = text->GetHtInfo(&ascent, nullptr, 1);
    const double tw = text->GetTextWidth();
    const Pt3D& x = l.x;
    const Pt3D& y = l.y;
    switch (dim.Kind()) {
    case DIMKIND_BalloonCircle:
    case DIMKIND_BalloonTriangleUp:
    case DIMKIND_BalloonTriangleDown: placeText(text, k - DIMEN_Along(y, th / 2) - DIMEN_Along(x, tw / 2)); break;
    case DIMKIND_BalloonBox:
    case DIMKIND_BalloonSlot: placeText(text, k - DIMEN_Along(y, ascent / 2) - DIMEN_Along(x, tw / 2)); break;
    case DIMKIND_BalloonSplitCircle:
    case DIMKIND_BalloonSplitBox: {
        TextClass* second = dim.GetTextPtr(1);
        if (second == nullptr) return;
        placeText(text, k - DIMEN_Along(x, tw / 2) + DIMEN_Along(y, 0.1 * th));
        const double th1 = second->GetHeight(nullptr, 1);
        placeText(second, k - DIMEN_Along(y, 0.9 * th1) - DIMEN_Along(x, second->GetTextWidth() / 2));
        break;
    }
    case DIMKIND_BalloonNote:
        placeText(text, e - DIMEN_Along(y, 0.92 * th / 2) + DIMEN_Along(x, l.cx < 0 ? -1.05 * tw : 0.05 * tw));
        break;
    default:
        // Centred in the box. Beside the landing end that is half the width
        // from E; without a landing the box stands above or below E, and a
        // text put half a width beside E would sit outside its frame.
        placeText(text, k - DIMEN_Along(y, th / 2) - DIMEN_Along(x, tw / 2));
        break;
    }
}

namespace {

using Pieces = std::vector<std::vector<Pt3D>>;

// What a frame is drawn from: the box corners A (upper left), A2 (upper
// right), B (lower right) and B2 (lower left), its centre K and the
// landing end E.
struct Frame {
    Layout l;
    Pt3D e, a, a2, b, b2, k, normal;
};

// The dividing line of a split balloon without a landing.
void divider(const Frame& f, Pieces& out)
{
    if (f.l.L < kNoDividingLanding) out.push_back({f.k - DIMEN_Along(f.l.x, f.l.h), f.k + DIMEN_Along(f.l.x, f.l.h)});
}

void circleFrame(const Frame& f, Pieces& out)
{
    std::vector<Pt3D> circle(kCirclePoints);
    CIRCLE_CalcPts(f.k, (f.a - f.k).length() / 1.4142135, f.normal, kCirclePoints, circle.data());
    out.push_back(circle);
}

void splitCircleFrame(const Frame& f, Pieces& out)
{
    circleFrame(f, out);
    divider(f, out);
}

void boxFrame(const Frame& f, Pieces& out) { out.push_back({f.a, f.a2, f.b, f.b2, f.a}); }

void splitBoxFrame(const Frame& f, Pieces& out)
{
    boxFrame(f, out);
    divider(f, out);
}

void triangleUpFrame(const Frame& f, Pieces& out)
{
    const Pt3D ma = mid(f.a, f.a2);
    if (f.l.L > 0) out.push_back({f.e, mid(ma, f.l.cx >= 0 ? f.b2 : f.b)});
    out.push_back({ma, f.b, f.b2, ma});
}

void triangleDownFrame(const Frame& f, Pieces& out)
{
    const Pt3D mb = mid(f.b, f.b2);
    out.push_back({f.e, mid(mb, f.l.cx >= 0 ? f.a : f.a2)});
    out.push_back({f.a, f.a2, mb, f.a});
}

void octagonFrame(const Frame& f, Pieces& out)
{
    const Pt3D corners[5] = {f.a, f.a2, f.b, f.b2, f.a};
    std::vector<Pt3D> octagon;
    for (int i = 0; i < 4; ++i) {
        octagon.push_back(V3AffComb(1.0 / 3, corners[i], corners[i + 1]));
        octagon.push_back(V3AffComb(2.0 / 3, corners[i], corners[i + 1]));
    }
    octagon.push_back(octagon.front());
    out.push_back(octagon);
}

// Straight sides across the box at a fifth and four fifths of its height,
// closed by half circles: the full width, the middle 60 percent of the
// height.
void slotFrame(const Frame& f, Pieces& out)
{
    const Pt3D s1 = V3AffComb(0.2, f.a, f.b2), s2 = V3AffComb(0.2, f.a2, f.b);
    const Pt3D s3 = V3AffComb(0.8, f.a, f.b2), s4 = V3AffComb(0.8, f.a2, f.b);
    const Pt3D q1 = V3AffComb(0.3, s1, s2), q2 = V3AffComb(0.7, s1, s2);
    const Pt3D q3 = V3AffComb(0.3, s3, s4), q4 = V3AffComb(0.7, s3, s4);
    out.push_back({q1, q2});
    out.push_back({q3, q4});
    std::vector<Pt3D> left(kHalfCirclePoints), right(kHalfCirclePoints);
    CIRCLE_CalcPtsAngles(mid(q1, q3), q3, kHalfCirclePoints, -180, f.normal, left.data());
    CIRCLE_CalcPtsAngles(mid(q2, q4), q2, kHalfCirclePoints, -180, f.normal, right.data());
    out.push_back(left);
    out.push_back(right);
}

// The frame of each kind; the leader note has none.
struct FrameRow {
    unsigned char kind;
    void (*shape)(const Frame& f, Pieces& out);
};
constexpr FrameRow kFrames[] = {
    {DIMKIND_BalloonCircle, circleFrame},          {DIMKIND_BalloonBox, boxFrame},
    {DIMKIND_BalloonTriangleUp, triangleUpFrame},  {DIMKIND_BalloonTriangleDown, triangleDownFrame},
    {DIMKIND_BalloonOctagon, octagonFrame},        {DIMKIND_BalloonSlot, slotFrame},
    {DIMKIND_BalloonSplitCircle, splitCircleFrame}, {DIMKIND_BalloonSplitBox, splitBoxFrame},
};

}  // namespace

std::vector<std::vector<Pt3D>> BALLOON_Frame(const DimenClass& dim)
{
    Pieces pieces;
    Frame f;
    Pt3D p[5];
    if (!layoutOf(dim, &f.l) || !BALLOON_Points(dim, p)) return pieces;
    f.e = p[2];
    f.a = p[3];
    f.b = p[4];
    f.k = mid(f.a, f.b);
    f.normal = dim.Settings().normal;
    V3ProjPtToLine(f.b, f.a, f.a + f.l.x, &f.a2);
    V3ProjPtToLine(f.a, f.b, f.b + f.l.x, &f.b2);
    for (const FrameRow& row : kFrames)
        if (row.kind == dim.Kind()) row.shape(f, pieces);
    return pieces;
}

void DrawBalloon(DimenClass& dim, short mode)
{
    if (dim.NumDisplayPts() < 5) return;
    const DPt3D* d = dim.DisplayPts();
    const Pt3D tip(d[0]), end(d[1]), landing(d[2]);
    DIMEN_DrawSegment(dim, end, tip);
    DIMEN_DrawArrow(dim, tip, end, mode);
    DIMEN_DrawSegment(dim, end, landing);
    for (const std::vector<Pt3D>& piece : BALLOON_Frame(dim))
        DIMEN_DrawPolyline(dim, piece.data(), static_cast<long>(piece.size()));
}

void ModifyOnePoint(DimenClass& dim, long index, const Pt3D& delta)
{
    if (DIMEN_IsDefPoint(dim, index)) dim.SetPts(index, dim.GetPts(index) + delta);
}

void BalloonModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const long n = dim.GetNumDefPts(), picked = dim.SelectPIdCount();
    const SelectedPartId* ids = dim.SelectPIds();
    bool every = n > 0 && ids != nullptr;
    for (long i = 0; every && i < n; ++i) {
        bool found = false;
        for (long j = 0; j < picked && !found; ++j) found = ids[j].id == i;
        every = found;
    }
    if (every || (dim.m_flags.bitFlags & FLAG_SelectedWhole) != 0) mode = 2;
    const Pt3D t = DIMEN_Translation(m);
    if (mode == 1) {
        // Dragging the balloon itself moves the frame and keeps the tip.
        if (picked == 0 || ids == nullptr) ModifyOnePoint(dim, 1, t);
        for (long j = 0; ids != nullptr && j < picked; ++j) ModifyOnePoint(dim, ids[j].id, t);
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformAll(dim, mode, m, points);
    }
    DIMEN_RegenAfterModify(dim, mode);
}

void BalloonExplode(DimenClass& dim, qozList& out)
{
    if (dim.NumDisplayPts() == 0) BallCalcDisplayPts(dim, 0);
    Pt3D p[5];
    if (dim.NumDisplayPts() == 0 || !BALLOON_Points(dim, p)) return;
    DIMEN_AddArrowSegment(dim, p[0], p[1], true, out);
    DIMEN_AddSegment(dim, p[1], p[2], out);
    const unsigned char kind = dim.Kind();
    std::vector<std::vector<Pt3D>> pieces = BALLOON_Frame(dim);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::vector<Pt3D>& piece = pieces[i];
        if (i == 0 && isCentredKind(kind)) {
            // The round frames become a circle entity.
            const Pt3D k = mid(p[3], p[4]);
            auto* circle = new (std::nothrow) CircleClass(k, (p[3] - k).length() / 1.4142135, dim.Settings().normal);
            if (circle == nullptr) continue;
            ENTU_CopyLayerFonts(&dim, circle);
            out.Add(circle);
        } else if (i == 0 && (kind == DIMKIND_BalloonBox || kind == DIMKIND_BalloonSplitBox)) {
            for (size_t j = 0; j + 1 < piece.size(); ++j) DIMEN_AddSegment(dim, piece[j], piece[j + 1], out);
        } else {
            DIMEN_AddLine(dim, piece.data(), static_cast<long>(piece.size()), out);
        }
    }
}

short GetBalloonCornerPoints(const DimenClass& dim, short, Pt3D* corners)
{
    Layout l;
    if (corners == nullptr || !layoutOf(dim, &l)) return 0;
    double wf = l.w;
    const unsigned char kind = dim.Kind();
    if (kind == DIMKIND_BalloonTriangleUp || kind == DIMKIND_BalloonTriangleDown) wf *= 0.87;
    if (kind == DIMKIND_BalloonSlot) wf *= 0.6;
    const Pt3D base = l.p1 + DIMEN_Along(l.x, l.cx >= 0 ? l.w / 3 : -4 * l.w / 3);
    corners[0] = base - DIMEN_Along(l.y, wf / 2);
    corners[1] = base + DIMEN_Along(l.y, wf / 2);
    corners[2] = corners[1] + DIMEN_Along(l.x, l.w);
    corners[3] = corners[2] - DIMEN_Along(l.y, wf);
    corners[4] = corners[0];
    return 1;
}
