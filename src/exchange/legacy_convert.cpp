// Legacy drawing records into entities.
#include "exchange/legacy_convert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/symbol.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/units.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/construction_line_dialog.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "exchange/legacy_annotation.h"
#include "exchange/legacy_surfaces.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_tables.h"
#include "kernel/kernel.h"
#include "render/light.h"

namespace {

// Turns legacy drawing records into entities, depth by depth. SARNIX_ConvertRecord expects what a
// record holds to be converted one level deeper beforehand: it takes those members out of the read
// context, gives them to a group, surface or volume or else passes them up, and lists the new
// entity at its own depth. At depth 0 the results go to the entity list or to the symbol being
// read, whose members SARNIX_ConvertSymbol makes into a definition. In a level, all holds what
// must be listed or deleted, direct what an enclosing record takes as members.
// sr_SetEntityAttributes works the other way, from entity to header.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSamePoint = 1e-6;
constexpr double kSmallCoordinate = 1e-14;
constexpr double kHugeNormal = 1e12;
constexpr double kRightAngleSlack = 3.6e-5;
constexpr uint8_t kConstructionColour = 6;

Pt3D pt(const double* p) { return Pt3D(p[0], p[1], p[2]); }

// A level comes into being on first use. Growing may move the existing levels, so do not keep the
// returned reference across a call that can ask for a deeper one. A negative depth would become a
// huge index through the cast.
SarnixMembers& level(SarnixReadContext& ctx, int depth)
{
    if (ctx.made.size() <= size_t(depth)) ctx.made.resize(size_t(depth) + 1);
    return ctx.made[size_t(depth)];
}

// The arrowheads a line or arc record asks for.
void setArrows(EntData* e, int16_t arrows, uint8_t type, float size)
{
    const bool atStart = (arrows & kArrowAtStart) != 0, atEnd = (arrows & kArrowAtEnd) != 0;
    if (!atStart && !atEnd) return;
    unsigned char kind = 1;
    // These values serve type 0 and unlisted types, and a case changes what differs: at size 4
    // they give length 5 and width 2, type 1 shortens the length to 4, and types 6 and 7 make both
    // about 1.78.
    double length = 1.25 * size, width = size / 2.0;
    switch (type) {
    case 1: kind = 2, length = size; break;
    case 2: kind = 3; break;
    case 3: kind = 4, length = size; break;
    case 4: kind = 5, length = size; break;
    case 5: kind = 6, length = size; break;
    case 6: kind = 7, length = width = size / 2.25; break;
    case 7: kind = 8, length = width = size / 2.25; break;
    default: break;
    }
    kxLineFont& pen = e->m_flags.pen;
    pen.SetArrowWidth(float(width));
    pen.SetArrowLength(float(length));
    if (atStart) {
        pen.SetArrowStart(kind);
        pen.ShowArrowStart(1);
    }
    if (atEnd) {
        pen.SetArrowEnd(kind);
        pen.ShowArrowEnd(1);
    }
}

EntData* convertLine(const line& r)
{
    const Pt3D a = pt(r.start), b = pt(r.end);
    const Pt3D d = b - a;
    // The ends are compared axis by axis: when they differ by less than 1e-6 in x, y and z, the
    // record becomes a point at its start.
    if (std::fabs(d.x) < kSamePoint && std::fabs(d.y) < kSamePoint && std::fabs(d.z) < kSamePoint) {
        PointClass* p = nullptr;
        return kx_Point(a, &p) == 0 ? p : nullptr;
    }
    LineClass* l = nullptr;
    // Colour 6 on layer 0 marks a construction line. It returns before setArrows, so the arrow
    // flags of such a record have no effect.
    if (r.hdr.colour == kConstructionColour && r.hdr.layer == 0) return kx_ConstructionLine(a, b, &l) == 0 ? l : nullptr;
    if (kx_Line(a, b, &l) != 0 || l == nullptr) return nullptr;
    setArrows(l, r.arrows, r.arrowType, r.arrowSize);
    return l;
}

// r is a copy, so zeroing its tiny coordinates below leaves the caller's record as it was.
EntData* convertArc(arc r, unsigned char kind)
{
    if (std::fabs(r.radius) < kSamePoint) {
        PointClass* p = nullptr;
        return kx_Point(pt(r.centre), &p) == 0 ? p : nullptr;
    }
    for (double* v : {r.start, r.centre, r.third})
        for (int i = 0; i < 3; ++i)
            if (std::fabs(v[i]) < kSmallCoordinate) v[i] = 0;
    // third is used as a direction here, not as a point: crossed with the vector from centre to
    // start it gives the normal of the arc's plane. A start on the centre or in line with third
    // gives length 0, and then no arc is made.
    Pt3D normal = (pt(r.start) - pt(r.centre)) ^ pt(r.third);
    if (std::fabs(normal.x) > kHugeNormal || std::fabs(normal.y) > kHugeNormal || std::fabs(normal.z) > kHugeNormal)
        return nullptr;
    const double length = normal.length();
    if (length <= 0) return nullptr;
    normal = Pt3D(normal.x / length, normal.y / length, normal.z / length);
    if ((r.flags & kArcClockwise) != 0) {
        if (kind == 8) kind = 3;
        else if (kind == 9) kind = 2;
    }
    CircleClass* c = nullptr;
    if (kx_Arc(kind, pt(r.fifth), pt(r.centre), pt(r.start), pt(r.end), normal, &c) != 0 || c == nullptr) return nullptr;
    if (c->Radius() == 0) {
        delete c;
        return nullptr;
    }
    setArrows(c, r.arrows, r.arrowType, r.arrowSize);
    return c;
}

EntData* convertEllipse(const ellipse& r)
{
    const double* m = r.matrix;
    // The 3 by 3 matrix is stored by rows and read by columns: two half axes and the centre. P1,
    // P2 and P3 are corners of the parallelogram around the ellipse; U = (2, 0, 0) and V = (0, 1,
    // 0) about the origin give (-2, -1, 0), (2, 1, 0) and (2, -1, 0).
    const Pt3D U(m[0], m[3], m[6]), V(m[1], m[4], m[7]), O(m[2], m[5], m[8]);
    const Pt3D P1 = O - U - V, P2 = O + U + V, P3 = O + U - V;
    if (U.length() <= 0 || V.length() <= 0) return nullptr;
    // Not an idle factor: a Pt3D times a number is rescaled to that length, so * 1.0 makes a unit
    // vector. Zero vectors are turned away first because they have no direction.
    const Pt3D X = U * 1.0, Y = V * 1.0;
    Pt3D N = X ^ Y;
    if (N.length() <= 0) return nullptr;
    N = N * 1.0;
    // The corner at P3 is right when the half axes are perpendicular, and shows as 90 or 270 by
    // the sense of turning. Any other angle means a skewed frame, which takes three corners to
    // describe instead of the two points given to kx_Ellipse.
    const double alpha = V3_3PtAngle(P1, P3, P2, N);
    const double start = double(r.angles[0]) * kDegreesPerRadian, end = double(r.angles[1]) * kDegreesPerRadian;
    if (std::fabs(alpha - 90) >= kRightAngleSlack && std::fabs(alpha - 270) >= kRightAngleSlack) {
        auto* e = new EllipseClass();
        e->m_flags.subType = 4;
        e->XAxis(X);
        e->YAxis(Y);
        e->StartAngle(0);
        e->EndAngle(360);
        const Pt3D points[3] = {P1, P3, P2};
        e->AssignPts(points, 3);
        e->Regen();
        e->StartAngle(start);
        e->EndAngle(end);
        e->Regen();
        return e;
    }
    const bool centred = (r.flags & 1) != 0;
    EllipseClass* e = nullptr;
    // Bit 0 of the flags selects the centre and a corner as the defining points, otherwise two
    // opposite corners.
    if (kx_Ellipse(centred ? 1 : 0, centred ? O : P1, P2, 0, 360, X, Y, &e) != 0 || e == nullptr) return nullptr;
    double a0 = start, a1 = end;
    ELL_ConvertCircleAngle(e, start, a0);
    ELL_ConvertCircleAngle(e, end, a1);
    e->StartAngle(a0);
    e->EndAngle(a1);
    e->Regen();
    return e;
}

EntData* lineBetween(const Pt3D& a, const Pt3D& b)
{
    LineClass* l = nullptr;
    return kx_Line(a, b, &l) == 0 ? l : nullptr;
}

EntData* bspline(unsigned char kind, const std::vector<Pt3D>& points)
{
    BSplClass* s = nullptr;
    return kx_BSpline(kind, points.data(), long(points.size()), &s) == 0 ? s : nullptr;
}

// The highest degree the kernel's B-spline curves take.
constexpr int kMaxSplineDegree = 25;

// The clamped knot vector of a Bezier form of `segments` pieces of degree
// p between the given breakpoints: every inner breakpoint p times, the
// ends p + 1 times. Empty when the breakpoints do not rise.
std::vector<double> bezierKnots(int p, int segments, const std::vector<double>& breaks)
{
    if (segments < 1 || breaks.size() < size_t(segments) + 1) return {};
    for (int k = 1; k <= segments; ++k)
        if (!(breaks[size_t(k)] > breaks[size_t(k - 1)])) return {};
    // Degree 2, two segments and breakpoints 0, 1, 2 give 0 0 0 1 1 2 2 2: eight knots, as five
    // points of order 3 need.
    std::vector<double> knots(size_t(p) + 1, breaks[0]);
    for (int k = 1; k < segments; ++k)
        knots.insert(knots.end(), size_t(p), breaks[size_t(k)]);
    knots.insert(knots.end(), size_t(p) + 1, breaks[size_t(segments)]);
    return knots;
}

// The non-rational B-spline of a record's degree, knots and control
// points, or null when they do not make one: n points of order k need
// n + k knots that never fall and span a range.
EntData* nonRationalSpline(int order, const std::vector<Pt3D>& points, std::vector<double> knots)
{
    const int p = order - 1;
    const size_t n = points.size();
    // Four points of order 4 need eight knots: fewer reject the record, surplus ones are cut off
    // next.
    if (p < 1 || p > kMaxSplineDegree || n < size_t(order) || knots.size() < n + size_t(order))
        return nullptr;
    knots.resize(n + size_t(order));
    // Written as a negated comparison so that a NaN knot is rejected too.
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1])) return nullptr;
    // The curve runs from knots[p] to knots[n]; if these are equal, it has no length to run over.
    if (!(knots[n] > knots[size_t(p)])) return nullptr;
    auto spline = std::make_unique<BSplClass>(short(p), points, std::vector<double>{}, knots);
    return spline->Regen() != 0 ? spline.release() : nullptr;
}

EntData* convertSplinePiece(const vspline& s)
{
    const int n = s.count;
    const bool rational = (s.flags & 1) != 0, bezier = (s.flags & 2) != 0;
    if (n <= 0 || size_t(n) > s.x.size() || size_t(n) > s.y.size() || size_t(n) > s.z.size()) return nullptr;
    std::vector<Pt3D> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        points[size_t(i)] = Pt3D(s.x[size_t(i)], s.y[size_t(i)], s.z[size_t(i)]);
        // Divided by the weight component by component (a Pt3D times a
        // number is rescaled to that length instead).
        if (rational && bezier && size_t(i) < s.weights.size() && std::fabs(s.weights[size_t(i)]) > 1e-6) {
            // A stored (4, 2, 0) of weight 2 is the point (2, 1, 0). A weight of 1e-6 or less in
            // size leaves its point undivided.
            const double w = s.weights[size_t(i)];
            points[size_t(i)] = Pt3D(s.x[size_t(i)] / w, s.y[size_t(i)] / w, s.z[size_t(i)] / w);
        }
    }
    // Two points of order 2 are a straight line whatever their weights. The excluded flag
    // combination goes on to its warning below.
    if (s.order == 2 && n == 2 && !(rational && !bezier)) return lineBetween(points[0], points[1]);
    if (!rational && bezier) {
        // Piecewise Bezier: its knots are the segments' breakpoints, and
        // the segments share their end points.
        const int p = s.order - 1;
        // Neighbouring segments share a point, so two cubic segments have 2 * 3 + 1 = 7.
        // Breakpoints that do not rise give an empty knot vector, which nonRationalSpline refuses,
        // and the record ends in the warning.
        if (p >= 1 && p <= kMaxSplineDegree && s.segments >= 1 && long(n) == long(s.segments) * p + 1)
            if (EntData* e = nonRationalSpline(s.order, points, bezierKnots(p, s.segments, s.knots)))
                return e;
        MSGLOG_AddWarningMsg("Legacy Bezier spline whose points, segments and breakpoints disagree skipped",
                             __FILE__, __LINE__);
        return nullptr;
    }
    if (rational && !bezier) {
        MSGLOG_AddWarningMsg("Legacy spline with only one of its two form flags skipped", __FILE__, __LINE__);
        return nullptr;
    }
    if (!rational) {
        // From here on the two form flags are equal, so a spline that is not rational has its
        // knots used as stored.
        if (EntData* e = nonRationalSpline(s.order, points, s.knots)) return e;
        // Pieces of old files whose order and knots make no B-spline: a
        // curve of their points.
        if (n < 3) return nullptr;
        return bspline(n == 3 ? 1 : 3, points);
    }
    if (s.order == 4) {
        EntData* through = bspline(1, points);
        if (through == nullptr) return nullptr;
        CurveClass* fitted = nullptr;
        // When the fit succeeds, the first curve is deleted and the fitted one returned; otherwise
        // the first is returned itself. For this order the weights act through the division above
        // alone.
        if (CRVFit_ConvertCurve(static_cast<CurveClass*>(through), &fitted, 0) == 1 && fitted != nullptr) {
            delete through;
            return fitted;
        }
        return through;
    }
    if (s.order == 3) {
        // The kernel's curve of the full control data, turned into the
        // control-point form.
        // A Bezier form of several segments gives its knots by its
        // breakpoints; otherwise the record's knots are the whole vector.
        const long k = s.order;
        std::vector<double> knots;
        // A circle in four arcs has nine points, 4 * 2 + 1, and five breakpoints, which give 3 + 3
        // * 2 + 3 = 12 knots, the n + k that the curve needs.
        if (long(n) == long(s.segments) * (k - 1) + 1) knots = bezierKnots(int(k - 1), s.segments, s.knots);
        if (knots.empty()) {
            if (s.knots.size() < size_t(n + k)) return nullptr;
            knots.assign(s.knots.begin(), s.knots.begin() + (n + k));
        }
        std::vector<double> weights = s.weights;
        if (weights.size() < size_t(n)) weights.assign(size_t(n), 1.0);
        // The rational B-spline itself, exact (a circle stays a circle),
        // when its data make one; else the kernel's curve of them.
        bool positive = true;
        for (int i = 0; i < n; ++i) positive = positive && weights[size_t(i)] > 0;
        if (positive && knots.size() == size_t(n + k)) {
            bool rising = true;
            for (size_t i = 1; i < knots.size(); ++i) rising = rising && knots[i] >= knots[i - 1];
            if (rising && knots[size_t(n)] > knots[size_t(k - 1)]) {
                auto spline = std::make_unique<BSplClass>(short(k - 1), points,
                                                          std::vector<double>(weights.begin(), weights.begin() + n), knots);
                // A failed Regen is not final here: the spline is dropped and the kernel's curve
                // below gets its turn.
                if (spline->Regen() != 0) return spline.release();
            }
        }
        auto curve = std::make_unique<ACurveClass>();
        // The two results read opposite ways: 0 is success from GEI_ControlPtsToCurve but failure
        // from Regen.
        if (GEI_ControlPtsToCurve(k - 1, 1, n, n + k, knots.data(), points.data(), weights.data(), curve.get()) == 0 ||
            curve->Regen() == 0)
            return nullptr;
        CURVE_ConvertACurve(curve.get());
        return curve.release();
    }
    return nullptr;
}

EntData* convertSpline(vspline& r)
{
    for (vspline* piece = &r; piece != nullptr; piece = piece->next.get()) {
        if (piece != &r) piece->hdr = r.hdr;
        // The first piece that gives an entity ends the walk, so a chain yields at most one; a
        // piece that gives none passes the turn to the next.
        if (EntData* e = convertSplinePiece(*piece)) return e;
    }
    return nullptr;
}

void place(SarnixReadContext& ctx, EntData* e, const gobject& h, int depth)
{
    // The converters return null for what they cannot build, and this test lets callers pass their
    // result on unchecked.
    if (e != nullptr) SARNIX_SetEntityValues(ctx, e, h, depth);
}

void convertGroup(SarnixReadContext& ctx, const clump& r, SarnixMembers& children, int depth)
{
    GroupClass* group = nullptr;
    if (kx_Group("Sarnix Group", &group) != 0 || group == nullptr) {
        // Without a group its members move up one level as plain entities, so that they are still
        // listed.
        SarnixMembers& here = level(ctx, depth);
        here.all.insert(here.all.end(), children.all.begin(), children.all.end());
        here.direct.insert(here.direct.end(), children.direct.begin(), children.direct.end());
        return;
    }
    // Direct members alone join: a nested group counts as one member, since it already has its
    // own.
    for (EntData* member : children.direct) {
        kx_GroupAdd(member, group);
        ctx.groupMembers.insert(member);
    }
    SarnixMembers& here = level(ctx, depth);
    // The members go up in all, so that they reach the entity list, but not in direct: an
    // enclosing group then takes this group and not its members a second time.
    here.all.insert(here.all.end(), children.all.begin(), children.all.end());
    const Matrix4 t = SARNIX_GroupTransform(r.transform);
    bool identity = true;
    static const double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i) identity = identity && r.transform[i] == kIdentity[i];
    group->Regen();
    // The transform comes after the members have joined and the group is regenerated; an exact
    // identity skips it.
    if (!identity) group->Modify(2, t, nullptr);
    SARNIX_SetEntityValues(ctx, group, r.hdr, depth);
}

void convertInstance(SarnixReadContext& ctx, const instance& r, int depth)
{
    std::string name = r.symbol;
    if (name.empty()) {
        char made[32];
        std::snprintf(made, sizeof made, "Symbol_%ld", ++ctx.instanceCounter);
        name = made;
    }
    Pt3D position, scale;
    double angle = 0;
    SARNIX_DecomposeInstance(r.matrix, &position, &angle, &scale);
    SymbolClass* s = nullptr;
    if (kx_SymbolInstance(name.c_str(), position, scale, angle, &s, ctx.entityList) != 0 || s == nullptr) return;
    // The mirror is a half turn about the x axis, which turns z over as
    // well: a negative z scale turns it back.
    if (scale.y < 0) {
        s->Info().scale.z = -s->Info().scale.z;
        s->Regen();
    }
    place(ctx, s, r.hdr, depth);
}

// The top level's entities go where the reading context wants them.
void flush(SarnixReadContext& ctx)
{
    SarnixMembers& top = level(ctx, 0);
    if (ctx.symbolMembers != nullptr) {
        ctx.symbolMembers->all.insert(ctx.symbolMembers->all.end(), top.all.begin(), top.all.end());
        ctx.symbolMembers->direct.insert(ctx.symbolMembers->direct.end(), top.direct.begin(), top.direct.end());
    } else {
        for (EntData* e : top.all) {
            if (kx_addEntity(ctx.entityList, e) == 0) ctx.listed.push_back(e);
            else delete e;
        }
    }
    // The pointers have been handed on or deleted by now; left here, the next flush would handle
    // them again.
    top.all.clear();
    top.direct.clear();
}

}  // namespace

Matrix4 SARNIX_GroupTransform(const double* g)
{
    Matrix4 m;
    for (int c = 0; c < 3; ++c) {
        // g holds three rows of four with the shift in the last column. The matrix takes it
        // transposed, with the shift in row 3, so g[3] = 5 becomes m[3][0] = 5.
        for (int r = 0; r < 3; ++r) m.m[r][c] = g[4 * c + r];
        m.m[3][c] = g[4 * c + 3];
    }
    const double sx = std::sqrt(g[0] * g[0] + g[4] * g[4] + g[8] * g[8]);
    if (sx > 0) m.Scale(sx);
    return m;
}

void SARNIX_DecomposeInstance(const double* m, Pt3D* position, double* angle, Pt3D* scale)
{
    *position = Pt3D(m[3], m[7], m[11]);
    const double sx = std::hypot(m[0], m[4]);
    // The scales are the lengths of the x-y parts of the first two columns. With m[0] = 0, m[4] =
    // 2, m[1] = 2 and m[5] = 0 the angle is pi/2, in radians, and the negative determinant below
    // makes the y scale -2.
    double sy = std::hypot(m[1], m[5]);
    *angle = sx > 0 ? std::atan2(m[4], m[0]) : 0;
    // A reflection is a mirror in the instance's y after its rotation.
    if (m[0] * m[5] - m[1] * m[4] < 0) sy = -sy;
    *scale = Pt3D(sx, sy, m[10] != 0 ? std::fabs(m[10]) : 1.0);
}

SarnixMembers& SARNIX_Level(SarnixReadContext& ctx, int depth) { return level(ctx, depth); }

// e must not be null, and an entity may pass here just once: a second call would list its pointer
// twice, and flush would then add or delete it twice.
void SARNIX_SetEntityValues(SarnixReadContext& ctx, EntData* e, const gobject& h, int depth)
{
    SARNIX_ApplyHeader(ctx, e, h);
    SarnixMembers& here = level(ctx, depth);
    here.all.push_back(e);
    here.direct.push_back(e);
}

void SARNIX_ApplyHeader(SarnixReadContext& ctx, EntData* e, const gobject& h)
{
    kx_colorEntity(e, SARNIX_Colour(h.colour));
    if (h.classId != kClassNurbSurf) {
        // The style byte packs the line type in its low five bits and the pen in the upper three:
        // 0x43 is type 3 with pen 2. A type above 12 sets no pattern.
        const unsigned type = h.style & 0x1F;
        if (type <= 12) {
            bool missing = false;
            const std::string pattern = SARNIX_PatternOfLineType(type, &missing);
            if (!pattern.empty()) kx_ltypeEntity(e, pattern.c_str());
            if (missing && !ctx.loggedMissingPattern) {
                ctx.loggedMissingPattern = true;
                MSGLOG_AddWarningMsg("Legacy line types CUTTING and STITCH have no pattern: drawn solid", __FILE__,
                                     __LINE__);
            }
        }
        kx_ltwidthEntity(e, SARNIX_PenWidth((h.style >> 5) & 7));
    }
    if (h.flags & kObjLocked) kx_Lock(e, 1);
    if (h.flags & kObjPointsShown) kx_ShowPoints(e, 1);
    if (ctx.createLayers != 0) {
        // A fixed layer number goes before the file's layer table; an index beyond the table
        // leaves the entity's layer alone.
        if (ctx.layerNumber != -1) kx_layerId(e, short(ctx.layerNumber));
        else if (h.layer < ctx.layerTable.size()) kx_layerId(e, short(ctx.layerTable[h.layer]));
    }
    // The model number goes above the low 16 bits: model 2 with user 5 gives 131077.
    if (ctx.partOfSymbol == 0) e->m_workWord = uint32_t(ctx.curModel) * 65536u + h.user;
}

void sr_SetEntityAttributes(EntData* e, gobject* h, io_buf* buf)
{
    if (e == nullptr || h == nullptr) return;
    h->layer = buf != nullptr ? SARNIX_FileLayerIndex(buf, e->LayerId()) : 0;
    char name[256] = {};
    unsigned type = 0;
    if (LFM_FindFontName(e->m_flags.pen.GetLineStyle(), name) != 0) type = SARNIX_LineTypeOfPattern(name);
    const double w = e->m_flags.pen.GetWidth();
    const bool millimetres = prefs != nullptr && prefs->unitGroup != nullptr && prefs->unitGroup->UnitType == UNIT_Millimeter;
    const unsigned pen = SARNIX_PenOfWidth(w, millimetres);
    h->style = uint8_t((type & 0x1F) | (pen << 5));
    const RGB8 c = e->Color();
    h->colour = 0;
    // Magenta is tested ahead of the table and gets 6 directly. Other colours take the first equal
    // entry, and one without an entry stays 0.
    if (c == RGB8{255, 0, 255}) {
        h->colour = 6;
    } else {
        for (unsigned i = 0; i < kSarnixColourCount; ++i)
            if (SARNIX_Colour(i) == c) {
                h->colour = uint8_t(i);
                break;
            }
    }
    short locked = 0, shown = 0;
    kx_Lock(e, &locked);
    kx_ShowPoints(e, &shown);
    h->flags = uint16_t((locked != 0 ? kObjLocked : 0) | (shown != 0 ? kObjPointsShown : 0));
    h->user = 0;
    // The header keeps the low 24 bits of the id, so -1 becomes 0xFFFFFF.
    h->id = uint32_t(int32_t(e->m_flags.id)) & 0xFFFFFF;
}

void SARNIX_ConvertRecord(unsigned short classId, void* record, int depth)
{
    SarnixReadContext* ctx = SARNIX_ActiveRead();
    if (ctx == nullptr || record == nullptr || depth < 0) return;
    // Taking the members out first clears the deeper level for the next record at this depth,
    // which would otherwise get them as its own. The explicit reset follows because a moved-from
    // object need not be empty.
    SarnixMembers children = std::move(level(*ctx, depth + 1));
    ctx->made[size_t(depth) + 1] = SarnixMembers{};
    if (classId == kClassClump) {
        convertGroup(*ctx, *static_cast<clump*>(record), children, depth);
    } else if (classId == kClassNurbSurf) {
        SARNIX_ConvertSurface(*ctx, *static_cast<nurbSurf*>(record), children, depth);
    } else if (classId == kClassVolume) {
        SARNIX_ConvertVolume(*ctx, *static_cast<volume*>(record), children, depth);
    } else {
        // What the record holds stays ordinary entities of its level.
        SarnixMembers& here = level(*ctx, depth);
        here.all.insert(here.all.end(), children.all.begin(), children.all.end());
        here.direct.insert(here.direct.end(), children.direct.begin(), children.direct.end());
        switch (classId) {
        case kClassLine: {
            auto& r = *static_cast<line*>(record);
            place(*ctx, convertLine(r), r.hdr, depth);
            break;
        }
        case kClassArc:
        case kClassArc3Pt:
        case kClassArcTan:
        case kClassArcCtr: {
            auto& r = *static_cast<arc*>(record);
            const unsigned char kind = classId == kClassArc3Pt ? 8 : classId == kClassArcTan ? 10 : 9;
            place(*ctx, convertArc(r, kind), r.hdr, depth);
            break;
        }
        case kClassPoint: {
            auto& r = *static_cast<pointRec*>(record);
            PointClass* p = nullptr;
            if (kx_Point(pt(r.position), &p) == 0) place(*ctx, p, r.hdr, depth);
            break;
        }
        case kClassEllipse: {
            auto& r = *static_cast<ellipse*>(record);
            place(*ctx, convertEllipse(r), r.hdr, depth);
            break;
        }
        case kClassChain: {
            auto& r = *static_cast<chain*>(record);
            // points is a flat run of x, y, z: nine numbers are three points and give two lines,
            // each an entity of its own. Leftover numbers short of a triple are ignored.
            for (size_t i = 3; i + 2 < r.points.size(); i += 3)
                place(*ctx, lineBetween(pt(&r.points[i - 3]), pt(&r.points[i])), r.hdr, depth);
            break;
        }
        case kClassSpline: {
            auto& r = *static_cast<vspline*>(record);
            place(*ctx, convertSpline(r), r.hdr, depth);
            break;
        }
        case kClassInstance: convertInstance(*ctx, *static_cast<instance*>(record), depth); break;
        case kClassText: SARNIX_ConvertText(*ctx, *static_cast<_textObj*>(record), depth); break;
        case kClassLinearDim: SARNIX_ConvertLinearDim(*ctx, *static_cast<ldimen*>(record), depth); break;
        case kClassRadialDim:
        case kClassRadiusDim:
        case kClassDiameterDim: SARNIX_ConvertRadialDim(*ctx, *static_cast<rdimen*>(record), depth); break;
        case kClassAngularDim: SARNIX_ConvertAngularDim(*ctx, *static_cast<adimen*>(record), depth); break;
        case kClassLight: {
            auto& r = *static_cast<light*>(record);
            const unsigned char kind = r.kind == 0 ? 4 : r.kind == 1 ? 1 : r.kind == 3 ? 2 : 0;
            LightClass* made = nullptr;
            if (kx_Light(pt(r.position), pt(r.target), kind, r.colour[0], r.colour[1], r.colour[2], r.intensity,
                         &made) == 0 &&
                made != nullptr)
                place(*ctx, made, r.hdr, depth);
            break;
        }
        default: break;
        }
    }
    // At depth 0 no enclosing record can still claim the members, so they leave the context here.
    if (depth == 0) flush(*ctx);
}

void SARNIX_FinishRecord(SarnixReadContext& ctx)
{
    SarnixMembers& top = level(ctx, 0);
    // A deeper level still holds members when no enclosing record took them; they are kept as
    // entities of the top level.
    for (size_t d = 1; d < ctx.made.size(); ++d) {
        SarnixMembers& deeper = ctx.made[d];
        top.all.insert(top.all.end(), deeper.all.begin(), deeper.all.end());
        top.direct.insert(top.direct.end(), deeper.direct.begin(), deeper.direct.end());
        deeper = SarnixMembers{};
    }
    flush(ctx);
}

void SARNIX_ConvertSymbol(SarnixReadContext& ctx, size_t number, const char* path, SarnixMembers* members,
                          const Pt3D& origin, int32_t value, int16_t flag)
{
    const char* slash = std::strrchr(path, '/');
    const std::string name = slash != nullptr ? slash + 1 : path;
    SarnixReadContext::Symbol entry;
    entry.name = name;
    entry.origin = origin;
    entry.value = value;
    entry.flag = flag;
    entry.filled = true;
    SymbolClass* found = kx_FindBlock(name.c_str(), ctx.entityList);
    if (found == nullptr) {
        SymbolClass* definition = nullptr;
        if (kx_Symbol(origin, name.c_str(), &definition) == 0 && definition != nullptr &&
            kx_addEntity(ctx.entityList, definition) == 0) {
            ctx.listed.push_back(definition);
            entry.definition = definition;
            if (members != nullptr) {
                // The direct members join the definition, while the whole of all, nested members
                // included, goes to the entity list.
                for (EntData* e : members->direct) kx_SymbolAdd(definition, e);
                for (EntData* e : members->all) {
                    if (kx_addEntity(ctx.entityList, e) == 0) ctx.listed.push_back(e);
                    else delete e;
                }
                // Emptied so that SARNIX_DropMembers below does not delete entities the list now
                // holds. When the block exists already or its definition fails, the members are
                // still there and that call deletes them.
                members->all.clear();
                members->direct.clear();
            }
        } else {
            delete definition;
        }
    } else {
        entry.definition = found;
    }
    SARNIX_DropMembers(members);
    if (number < ctx.symbols.size()) ctx.symbols[number] = entry;
}

void SARNIX_DropMembers(SarnixMembers* members)
{
    if (members == nullptr) return;
    // Deleting goes through all alone: direct repeats pointers that are in it, and going through
    // both would free them twice.
    for (EntData* e : members->all) delete e;
    members->all.clear();
    members->direct.clear();
}
