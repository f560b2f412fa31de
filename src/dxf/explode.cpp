// Explosion of hatches, multilines and tables.
#include "dxf/explode.h"

#include <algorithm>
#include <cmath>

#include "dxf/geometry.h"

namespace dxf {

namespace {

// Breaks a hatch, multiline or table into simpler entities appended to the caller's list. For a
// hatch, boundaries() copies the outline edge by edge, while patternLines() works on a rougher
// copy: flatten() turns the paths into polygons and the pattern rows are cut against their sides.
// A multiline becomes one run of lines per element, and a table becomes moved clones of its
// block's entities. Hatch and multiline pieces take their layer, colour and normal from the source
// through like().
constexpr double kPi = 3.14159265358979323846;

// The handle, the owner and the thickness are not copied; they stay as Entity's constructor leaves
// them.
Entity like(const Entity& e, Kind kind)
{
    Entity n(kind);
    n.layer = e.layer;
    n.linetype = e.linetype;
    n.color = e.color;
    n.linetypeScale = e.linetypeScale;
    n.lineWeight = e.lineWeight;
    n.paperSpace = e.paperSpace;
    n.normal = e.normal;
    return n;
}

struct Segment {
    double ax, ay, bx, by;
};

// Points along an arc from a to b (radians) about c, counter-clockwise or not.
void arcPoints(double cx, double cy, double r, double ratio, double rotation, double a, double b, bool ccw, std::vector<Pt3D>* pts)
{
    if (!ccw) {
        // Clockwise edges store their angles mirrored.
        a = -a;
        b = -b;
    }
    // The sweep is brought into (0, 2π]: a counter-clockwise start of 350° and end of 10° give
    // -340° + 360° = 20°, and equal angles give a full turn.
    double sweep = std::fmod(b - a, 2 * kPi);
    if (!(sweep > 0))
        sweep += 2 * kPi;
    a = std::remainder(a, 2 * kPi);
    b = a + sweep;
    // At least 8 steps, and about 128 for a full turn, since one step covers at most π/64.
    const int n = std::max(8, static_cast<int>(std::ceil((b - a) / (kPi / 64))));
    // Both ends are emitted; flatten() drops the last point because the next edge supplies it.
    for (int k = 0; k <= n; ++k) {
        const double t = a + (b - a) * k / n;
        const double x = r * std::cos(t), y = r * ratio * std::sin(t);
        pts->emplace_back(cx + x * std::cos(rotation) - y * std::sin(rotation), cy + x * std::sin(rotation) + y * std::cos(rotation), 0.0);
    }
}

// A boundary path as a closed polygon, for clipping.
std::vector<Pt3D> flatten(const HatchPath& path)
{
    std::vector<Pt3D> pts;
    if (path.isPolyline()) {
        const std::size_t n = path.vertices.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Vertex& v = path.vertices[k];
            const Vertex& w = path.vertices[(k + 1) % n];
            pts.push_back(v.point);
            // The bulge of the last vertex belongs to the closing segment, so it counts only when
            // the path is closed.
            if (v.bulge != 0.0 && (k + 1 < n || path.closed)) {
                const double dx = w.point.x - v.point.x, dy = w.point.y - v.point.y;
                const double chord = std::hypot(dx, dy);
                if (chord == 0.0)
                    continue;
                // A bulge is the tangent of a quarter of the arc's angle, positive for
                // counter-clockwise. From (0,0) to (2,0) with bulge 1 the angle is π, the radius 2
                // / (2·1) = 1 and o is 0, so the centre is the midpoint (1,0).
                const double angle = 4 * std::atan(v.bulge);
                const double r = chord / (2 * std::sin(std::fabs(angle) / 2));
                const double o = (1 / v.bulge - v.bulge) / 2;
                const double cx = (v.point.x + w.point.x - o * dy) / 2, cy = (v.point.y + w.point.y + o * dx) / 2;
                const double a0 = std::atan2(v.point.y - cy, v.point.x - cx);
                const int steps = std::max(4, static_cast<int>(std::fabs(angle) / (kPi / 64)));
                for (int s = 1; s < steps; ++s) {
                    const double t = a0 + angle * s / steps;
                    pts.emplace_back(cx + std::fabs(r) * std::cos(t), cy + std::fabs(r) * std::sin(t), 0.0);
                }
            }
        }
        return pts;
    }
    // Each edge gives its points without its end, because the next edge starts there and the
    // polygon closes from the last point to the first.
    for (const HatchEdge& edge : path.edges) {
        switch (edge.type) {
        case HatchEdge::Type::Line:
            pts.push_back(edge.a);
            break;
        case HatchEdge::Type::Arc:
            arcPoints(edge.a.x, edge.a.y, edge.radius, 1.0, 0.0, edge.start, edge.end, edge.ccw, &pts);
            if (!pts.empty())
                pts.pop_back();
            break;
        case HatchEdge::Type::Ellipse: {
            // For an ellipse b is the major axis as a vector from the centre, and radius holds the
            // ratio of the minor axis to the major.
            const double major = std::hypot(edge.b.x, edge.b.y);
            arcPoints(edge.a.x, edge.a.y, major, edge.radius, std::atan2(edge.b.y, edge.b.x), edge.start, edge.end, edge.ccw, &pts);
            if (!pts.empty())
                pts.pop_back();
            break;
        }
        case HatchEdge::Type::Spline:
            // A spline is approximated by its control polygon, or by its fit points when it has no
            // control points, so the clipping along it is not exact.
            for (const Pt3D& q : edge.controlPoints.empty() ? edge.fitPoints : edge.controlPoints)
                pts.push_back(q);
            if (!pts.empty())
                pts.pop_back();
            break;
        }
    }
    return pts;
}

// Writes the outline as true curves, not as the polygons used for clipping. Polylines keep the
// hatch's plane coordinates plus an elevation, while the other edges are converted with
// ocsToWcs().
void boundaries(const Entity& e, std::vector<Entity>* out)
{
    const double elevation = e.d[2];
    for (const HatchPath& path : e.data().paths) {
        if (path.isPolyline()) {
            Entity p = like(e, Kind::LwPolyline);
            p.d[0] = elevation;
            p.setClosed(path.closed);
            p.data().vertices = path.vertices;
            out->push_back(std::move(p));
            continue;
        }
        for (const HatchEdge& edge : path.edges) {
            switch (edge.type) {
            case HatchEdge::Type::Line: {
                Entity l = like(e, Kind::Line);
                l.p[0] = e.ocsToWcs(Pt3D(edge.a.x, edge.a.y, elevation));
                l.p[1] = e.ocsToWcs(Pt3D(edge.b.x, edge.b.y, elevation));
                out->push_back(std::move(l));
                break;
            }
            case HatchEdge::Type::Arc: {
                Entity a = like(e, Kind::Arc);
                a.p[0] = e.ocsToWcs(Pt3D(edge.a.x, edge.a.y, elevation));
                a.d[0] = edge.radius;
                // A clockwise edge stores mirrored angles and an Arc runs counter-clockwise, so
                // the angles are negated and swapped: 0° to 90° clockwise becomes -90° to 0°.
                a.d[1] = edge.ccw ? edge.start : -edge.end;
                a.d[2] = edge.ccw ? edge.end : -edge.start;
                out->push_back(std::move(a));
                break;
            }
            case HatchEdge::Type::Ellipse: {
                Entity el = like(e, Kind::Ellipse);
                el.p[0] = e.ocsToWcs(Pt3D(edge.a.x, edge.a.y, elevation));
                // Subtracting the converted origin leaves the axis as a pure vector, without a
                // position.
                el.p[1] = vsub(e.ocsToWcs(Pt3D(edge.b.x, edge.b.y, 0)), e.ocsToWcs(Pt3D(0, 0, 0)));
                el.d[0] = edge.radius;
                el.d[1] = edge.ccw ? edge.start : 2 * kPi - edge.end;
                el.d[2] = edge.ccw ? edge.end : 2 * kPi - edge.start;
                out->push_back(std::move(el));
                break;
            }
            case HatchEdge::Type::Spline: {
                Entity s = like(e, Kind::Spline);
                std::vector<Pt3D> ctrl;
                for (const Pt3D& q : edge.controlPoints)
                    ctrl.push_back(e.ocsToWcs(Pt3D(q.x, q.y, elevation)));
                s.setNurbsData(edge.degree, edge.rational, false, edge.periodic, ctrl, edge.knots, edge.weights);
                out->push_back(std::move(s));
                break;
            }
            }
        }
    }
}

// The pattern lines clipped to the boundary polygons by the even-odd rule.
// False when they would be more than kMaxHatchPieces pieces.
bool patternLines(const Entity& e, std::vector<Entity>* out)
{
    std::vector<Segment> edges;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const HatchPath& path : e.data().paths) {
        const std::vector<Pt3D> poly = flatten(path);
        for (std::size_t k = 0; k < poly.size(); ++k) {
            const Pt3D& a = poly[k];
            const Pt3D& b = poly[(k + 1) % poly.size()];
            edges.push_back(Segment{a.x, a.y, b.x, b.y});
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        }
    }
    if (edges.empty())
        return true;
    // Pieces are gathered here first, so that a false return leaves *out as it was.
    std::vector<Entity> pieces;
    for (const PatternLine& line : e.data().patternLines) {
        const double ux = std::cos(line.angle), uy = std::sin(line.angle);
        // The offset's component across the line is the spacing of the family.
        const double spacing = -line.offset.x * uy + line.offset.y * ux;
        const double shift = line.offset.x * ux + line.offset.y * uy;
        if (std::fabs(spacing) < 1e-12)
            continue;
        // Across-line coordinates of the boundary's box give the family's range.
        double lo = 1e300, hi = -1e300;
        for (double x : {minX, maxX})
            for (double y : {minY, maxY}) {
                const double across = -(x - line.base.x) * uy + (y - line.base.y) * ux;
                lo = std::min(lo, across), hi = std::max(hi, across);
            }
        // Row k lies at k·spacing across the line. With lo = -1, hi = 10 and spacing 3 this gives
        // rows 0 to 3, at 0, 3, 6 and 9. A negative spacing reverses the order, hence the min and
        // max.
        const double first = std::ceil(lo / spacing), last = std::floor(hi / spacing);
        const double k0 = std::min(first, last), k1 = std::max(first, last);
        if (k1 - k0 > static_cast<double>(kMaxHatchPieces))
            return false;
        double dashTotal = 0;
        for (double d : line.dashes)
            dashTotal += std::fabs(d);
        for (double k = k0; k <= k1; k += 1.0) {
            const double ox = line.base.x + line.offset.x * k, oy = line.base.y + line.offset.y * k;
            std::vector<double> hits;
            for (const Segment& s : edges) {
                // Solve o + t·u = a + w·(b − a) for t, with w in [0, 1).
                const double ex = s.bx - s.ax, ey = s.by - s.ay;
                const double den = ux * ey - uy * ex;
                if (std::fabs(den) < 1e-15)
                    continue;
                const double px = s.ax - ox, py = s.ay - oy;
                const double t = (px * ey - py * ex) / den;
                const double w = (px * uy - py * ux) / den;
                // The half-open range counts a corner shared by two sides once, so a row that
                // enters the polygon through it gets one crossing and not two.
                if (w >= 0.0 && w < 1.0)
                    hits.push_back(t);
            }
            std::sort(hits.begin(), hits.end());
            // Even-odd filling: hits 1, 4, 6, 9 give the inside spans 1 to 4 and 6 to 9, the gap
            // between them being a hole.
            for (std::size_t h = 0; h + 1 < hits.size(); h += 2) {
                const double t0 = hits[h], t1 = hits[h + 1];
                auto emit = [&](double a, double b) {
                    if (b - a <= 1e-12)
                        return;
                    Entity l = like(e, Kind::Line);
                    l.p[0] = e.ocsToWcs(Pt3D(ox + ux * a, oy + uy * a, e.d[2]));
                    l.p[1] = e.ocsToWcs(Pt3D(ox + ux * b, oy + uy * b, e.d[2]));
                    pieces.push_back(std::move(l));
                };
                // A dash pattern too fine to draw within the piece budget is a solid line.
                if (line.dashes.empty() || dashTotal <= (t1 - t0) / static_cast<double>(kMaxHatchPieces)) {
                    // This branch also takes dash lists whose total length is zero, which would
                    // otherwise be divided by below.
                    emit(t0, t1);
                } else {
                    // Dashes run from the family's own start, shifted along the line per row.
                    const double phase = shift * k;
                    // Starts at the last repeat at or before t0: with phase 0, a pattern 3 long
                    // and t0 = 7 it is floor(7/3)·3 = 6.
                    double t = std::floor((t0 - phase) / dashTotal) * dashTotal + phase;
                    while (t < t1) {
                        for (double d : line.dashes) {
                            const double len = std::fabs(d);
                            if (d > 0)
                                emit(std::max(t, t0), std::min(t + len, t1));
                            else if (d == 0 && t >= t0 && t <= t1)
                                emit(t, t + 1e-9);
                            t += len;
                            if (t >= t1)
                                break;
                        }
                        // Checked after each repeat, because one long span with short dashes could
                        // pass the limit by itself.
                        if (pieces.size() > kMaxHatchPieces)
                            return false;
                    }
                }
                if (pieces.size() > kMaxHatchPieces)
                    return false;
            }
        }
    }
    for (Entity& p : pieces)
        out->push_back(std::move(p));
    return true;
}

Pt3D translate(Pt3D p, Pt3D by) { return vadd(p, by); }

} // namespace

Result explodeGeometry(const Database& db, const Entity& e, std::vector<Entity>* out, std::string* warning)
{
    switch (e.kind) {
    case Kind::Hatch: {
        // The boundaries go out first and unconditionally, so they remain even when the pattern is
        // given up.
        boundaries(e, out);
        const bool solid = (e.i[0] & 1) != 0;
        if (!solid) {
            std::vector<Entity> lines;
            if (patternLines(e, &lines)) {
                for (Entity& l : lines)
                    out->push_back(std::move(l));
            } else if (warning) {
                *warning = "The hatch pattern has more than 100,000 pieces: only its boundaries are kept";
            }
        }
        return Result{};
    }
    case Kind::Mline: {
        const auto& vertices = e.data().mlineVertices;
        const bool closed = (e.i[1] & 2) != 0;
        // The first vertex sets the number of elements. An empty vertex list gives none, so the
        // modulo below never sees a size of zero.
        const std::size_t elements = vertices.empty() ? 0 : vertices[0].elementParams.size();
        for (std::size_t j = 0; j < elements; ++j) {
            auto pointOf = [&](const MlineVertex& v) {
                // An element's first parameter is its distance from the vertex along the miter. A
                // vertex with fewer elements than the first one falls back to 0.
                const double offset = j < v.elementParams.size() && !v.elementParams[j].empty() ? v.elementParams[j][0] : 0.0;
                return vadd(v.point, vmul(v.miter, offset));
            };
            // Four vertices give three lines when open and four when closed, the last one wrapping
            // to the first.
            for (std::size_t k = 0; k + 1 < vertices.size() + (closed ? 1 : 0); ++k) {
                Entity l = like(e, Kind::Line);
                l.p[0] = pointOf(vertices[k]);
                l.p[1] = pointOf(vertices[(k + 1) % vertices.size()]);
                out->push_back(std::move(l));
            }
        }
        return Result{};
    }
    case Kind::Table: {
        const BlockRecord* block = db.blocks.get(db.blocks.find(e.data().name));
        if (!block)
            return Result::failure(ErrorCode::BadId, 0, "the table's block " + e.data().name);
        const Pt3D by = vsub(e.p[0], block->basePoint);
        for (EntityId id : block->entities) {
            const Entity* piece = db.entity(id);
            if (!piece)
                continue;
            // A clone is moved, so the block's own entity stays where it is.
            Entity c = piece->clone();
            // The block is placed at the table's insertion point, unscaled:
            // its points move, its vectors (axes, scales, directions) stay.
            int points = 1;
            // Tells how many leading entries of p are positions. Kinds left at 1 may hold vectors
            // further on, such as the scale of a block reference or the direction of a ray.
            switch (c.kind) {
            case Kind::Line:
            case Kind::Text:
            case Kind::AttributeDefinition:
            case Kind::Attribute: points = 2; break;
            case Kind::Solid:
            case Kind::Trace:
            case Kind::Face:
            case Kind::RotatedDimension:
            case Kind::AlignedDimension:
            case Kind::Angular3PtDimension:
            case Kind::AngularDimension:
            case Kind::RadialDimension:
            case Kind::DiametricDimension:
            case Kind::OrdinateDimension: points = 4; break;
            default: break;
            }
            for (int k = 0; k < points; ++k)
                c.p[k] = translate(c.p[k], by);
            for (Vertex& v : c.data().vertices)
                v.point = translate(v.point, by);
            for (Pt3D& q : c.data().controlPoints)
                q = translate(q, by);
            for (Pt3D& q : c.data().fitPoints)
                q = translate(q, by);
            out->push_back(std::move(c));
        }
        return Result{};
    }
    default:
        return Result::failure(ErrorCode::WrongKind, 0, kindClassName(e.kind));
    }
}

} // namespace dxf
