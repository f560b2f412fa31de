// The DXF import's converters of curves, polylines, faces and meshes,
// texts, block references, bodies and composite entities, and the table of
// the kinds that have one.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "annotation/text.h"
#include "base/private_files.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/msglog.h"
#include "display/view.h"
#include "dxf/geometry.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"
#include "exchange/dxf_dumpers.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "kernel/kernel.h"

using dxf::vadd;
using dxf::vcross;
using dxf::vdot;
using dxf::vlen;
using dxf::vmul;
using dxf::vsub;

namespace {

// The drawing's angles are in radians; the text angles, symbol angles and arc sweeps handed to the
// program's entities below are in degrees.
constexpr double kRadToDeg = 180.0 / M_PI;
// A vector no longer than this has no usable direction: such a normal or ray direction is refused,
// and such a fit tangent is ignored.
constexpr double kTiny = 1e-12;
// A radius, ellipse axis or polyline segment no longer than this counts as nothing.
constexpr double kMinRadius = 1e-14;
// The smallest radius of a circle's kernel curve, and the kernel's
// confusion of two parameters.
constexpr double kKernelRadius = 1e-6;
// In radians. circularCurve uses it twice: a start angle this close below a full turn becomes a
// hair below 0, and a range this short becomes a whole turn.
constexpr double kParamConfusion = 1e-9;
// Points must lie strictly inside this bound on each axis; an arc's radius may just reach it.
constexpr double kMaxCoordinate = 1e15;
// The least reach of rays and infinite lines, in drawing units; without a view, viewSize is 0 and
// this value takes over.
constexpr double kMinReach = 5000.0;
constexpr int kMaxDegree = 25;
constexpr float kWidePolylineWidth = 1.0f;  // one point
// BodyDumper formats this text with one string argument, the DXF name of the entity's kind, so its
// placeholders have to match that.
constexpr unsigned kBinaryBodyText = 6504;
// "An array insert of the block %s (%d columns by %d rows) was left out:
// arrays of blocks are not imported."
constexpr unsigned kArrayInsertText = 6602;

bool finite(Pt3D p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool usable(Pt3D p) { return DXF_UsablePoint(p); }
bool normalOk(const dxf::Entity& e) { return DXF_NormalOk(e); }
DumpResult none() { return DXF_Nothing(); }
DumpResult made(EntData* e) { return DXF_Made(e); }
DumpResult refused(const char* why) { return DXF_Refused(why); }

// Unpacks a point or vector into the array form that the GEI_ calls take.
double toDouble(const Pt3D& p, double out[3])
{
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
    return 0;
}

// An angle of the entity's object coordinates as the angle of the same
// direction in the kernel's frame of that normal.
double kernelAngle(const dxf::Entity& e, double ocsAngle, Pt3D gx, Pt3D gy)
{
    // The object axes and the kernel's axes of one normal may be turned against each other, so the
    // angle goes through a direction in space. If gx were the object Y axis, and gy the reversed
    // object X axis, object angle 0 would come out as -90 degrees. The result lies between -pi and
    // pi.
    Pt3D ox, oy;
    dxf::ocsAxes(e.normal, &ox, &oy);
    const Pt3D d = vadd(vmul(ox, std::cos(ocsAngle)), vmul(oy, std::sin(ocsAngle)));
    return std::atan2(vdot(d, gy), vdot(d, gx));
}

// ---- Kinds that yield nothing

class NothingDumper : public EntityDumper {};

// ---- Lines, points and curves

class LineDumper : public EntityDumper {
public:
    // The steps most converters here follow: check the numbers, make the entity through a kx_
    // call, where anything but 0 means that none was made, copy the entity data onto it and hand
    // it over. The end points are used as they stand, so no normal is needed.
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        if (!usable(source.startPoint()) || !usable(source.endPoint())) return refused("Bad line");
        LineClass* line = nullptr;
        if (kx_Line(source.startPoint(), source.endPoint(), &line) != 0) return none();
        dumpEntityData(context, source, line);
        return made(line);
    }
};

class PointDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        PointClass* point = nullptr;
        if (kx_Point(source.position(), &point) != 0) return none();
        dumpEntityData(context, source, point);
        return made(point);
    }
};

// The circle or arc that the kernel's edge of this centre, unit normal,
// radius and range (radians about the kernel's axes of the normal) turns
// into, made without the edge: the same frame, the end points where the
// edge has them and the sweep between them. Null where the edge would take
// its own path (a radius too small for a kernel curve), which the caller
// leaves to the kernel.
EntData* circularCurve(Pt3D centre, Pt3D normal, double radius, double start, double end)
{
    // ArcDumper lets radii just above 1e-14 through, so those below 1e-6 leave here and go on to
    // GEI_AddCircle or GEI_AddArc.
    if (!(radius >= kKernelRadius)) return nullptr;
    Pt3D gx, gy;
    GEOMU_AxisFromNormal(normal, &gx, &gy);
    // The frame's X axis: the major axis made square to the normal.
    const Pt3D x = dxf::vunit(vcross(normal, vcross(dxf::vunit(gx), normal)));
    // With the normal and x this makes a right-handed frame, so growing angles run
    // counter-clockwise about the normal.
    const Pt3D y = vcross(normal, x);
    // The range into one period from 0, as the edge keeps it.
    double a = start, b = end;
    while (b <= a + 1e-12) b += 2 * M_PI;
    // Whole extra turns are dropped, but an exact number of turns keeps one: a range of 2.5 turns
    // shrinks to 0.5 and a range of 2 turns to 1, because the small term pulls the quotient just
    // under 2 before the floor.
    if (b - a > 2 * M_PI) b -= 2 * M_PI * std::floor((b - a) / (2 * M_PI) - 1e-12);
    // The start goes into 0 to 2 pi first, and the end is then placed relative to it, so the order
    // matters. A range from -pi/2 to 0 gets the start 3 pi/2 and the end 2 pi, still a quarter
    // turn.
    a -= std::floor(a / (2 * M_PI)) * 2 * M_PI;
    // Rounding can leave a start meant as 0 just short of a full turn; this brings it back next to
    // 0.
    if (2 * M_PI - a < kParamConfusion) a -= 2 * M_PI;
    b -= std::floor((b - a) / (2 * M_PI)) * 2 * M_PI;
    // The step above takes a full circle's end back onto its start (0 to 2 pi becomes 0 to 0).
    // This restores the whole turn.
    if (b - a < kParamConfusion) b += 2 * M_PI;
    // The point of the curve at parameter t, in radians from the x axis of the frame.
    auto on = [&](double t) { return vadd(centre, vadd(vmul(x, radius * std::cos(t)), vmul(y, radius * std::sin(t)))); };
    const Pt3D p = on(a), q = on(b);
    Pt3D points[2] = {centre, p};
    double sweep = 360.0;
    // End points within 1e-6 of each other close the curve, which keeps the sweep of 360 set
    // above. The angle between them would come out near 0 instead.
    if (vlen(vsub(q, p)) < 1e-6) {
        points[1] = q;
    } else {
        const Pt3D u = vsub(p, centre), w = vsub(q, centre);
        // The signed angle from start to end about the normal. atan2 answers from -180 to 180, so
        // an arc of 270 degrees first comes out as -90 and the next line makes it 270.
        sweep = std::atan2(vdot(vcross(u, w), normal), vdot(u, w)) * kRadToDeg;
        if (sweep < 0) sweep += 360.0;
    }
    // The curve resolution comes from the kernel's reader when one is set, else 2 is used.
    const auto resolution = KERNEL_CurveReaders().curveResolution;
    return CIRCLE_Create2PtAngle(points, normal, vmul(x, radius), sweep, resolution ? resolution() : 2);
}

// Serves both arcs and circles. Either way circularCurve is tried first and the kernel's own call
// is made only when it answers null, so both roads must be given the same centre, unit normal,
// radius and range.
class ArcDumper : public EntityDumper {
public:
    explicit ArcDumper(bool full) : full_(full) {}
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        const double r = source.radius();
        // The radius test is negated so that a NaN radius fails it as well.
        if (!normalOk(source) || !(r > kMinRadius) || !std::isfinite(r) || r > kMaxCoordinate ||
            !usable(source.center()))
            return refused(full_ ? "Bad circle" : "Bad arc");
        const Pt3D n = dxf::vunit(source.normal);
        double centre[3], normal[3];
        toDouble(source.center(), centre);
        toDouble(n, normal);
        EntData* curve = nullptr;
        if (full_) {
            curve = circularCurve(source.center(), n, r, 0, 2 * M_PI);
            if (curve == nullptr) GEI_AddCircle(&curve, centre, normal, r);
        } else {
            if (!std::isfinite(source.startAngle()) || !std::isfinite(source.endAngle())) return refused("Bad arc");
            Pt3D gx, gy;
            GEOMU_AxisFromNormal(n, &gx, &gy);
            // The sweep is taken from the drawing's angles before the start is moved into the
            // kernel's frame; both frames turn about the same normal, so it holds in either. An
            // arc from 350 to 10 degrees gives -340 and then 20. Equal angles give 0 and then a
            // full turn.
            double sweep = std::fmod(source.endAngle() - source.startAngle(), 2 * M_PI);
            if (sweep <= 0) sweep += 2 * M_PI;
            // Only the start needs converting. Converting the end by itself could lose a turn, as
            // kernelAngle answers within one turn; start plus sweep keeps the end after the start.
            const double start = kernelAngle(source, source.startAngle(), gx, gy);
            curve = circularCurve(source.center(), n, r, start, start + sweep);
            if (curve == nullptr) GEI_AddArc(&curve, centre, normal, r, start, start + sweep);
        }
        if (curve == nullptr) return none();
        dumpCurveData(context, source, curve);
        return made(curve);
    }

private:
    // True for circles: the start and end angles are then neither read nor checked, and a refusal
    // names a circle.
    bool full_;
};

class EllipseDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // The minor axis as a share of the major one. It must be above 0, and a value over 1 by
        // rounding (up to 1e-9) is accepted here and cut back to 1 for the kernel.
        const double ratio = source.radiusRatio();
        if (!normalOk(source) || !usable(source.center()) || !usable(source.majorAxis()) ||
            vlen(source.majorAxis()) <= kMinRadius || !(ratio > 0) || ratio > 1.0 + 1e-9 ||
            !std::isfinite(source.startParam()) || !std::isfinite(source.endParam()))
            return refused("Bad ellipse");
        double centre[3], normal[3], major[3];
        toDouble(source.p[0], centre);
        toDouble(dxf::vunit(source.normal), normal);
        toDouble(source.majorAxis(), major);
        double start = source.startParam(), end = source.endParam();
        // The end parameter has to follow the start. From 3 pi/2 to pi/2 the end becomes 5 pi/2, a
        // half turn, and equal parameters give the whole ellipse.
        if (end <= start) end += 2 * M_PI;
        EntData* curve = nullptr;
        GEI_AddEllipse(&curve, centre, normal, major, std::min(ratio, 1.0), start, end);
        if (curve == nullptr) return none();
        dumpCurveData(context, source, curve);
        return made(curve);
    }
};

// Degree, control points, knots and weights as the kernel needs them:
// knots rising, as many as points + degree + 1, weights positive.
bool nurbsOk(const dxf::Entity& s)
{
    // SplineDumper calls this before it builds a spline from control points, so that a malformed
    // record is refused before any entity is made.
    const int degree = s.degree();
    const auto& ctrl = s.controlPoints();
    const auto& knots = s.knots();
    const auto& weights = s.weights();
    if (degree < 1 || degree > kMaxDegree || ctrl.size() < size_t(degree) + 1) return false;
    // A cubic with 4 control points needs 8 knots, for example 0 0 0 0 1 1 1 1. The checks so far
    // also ensure at least 4 knots, so front and back below have something to read.
    if (knots.size() != ctrl.size() + size_t(degree) + 1) return false;
    // Repeated knots are fine, falling ones are not.
    for (size_t k = 1; k < knots.size(); ++k)
        if (!std::isfinite(knots[k]) || knots[k] < knots[k - 1]) return false;
    // When the first and last knots are equal there is no parameter range for the curve to run
    // over.
    if (!(knots.back() > knots.front())) return false;
    // No weights at all means a non-rational spline; otherwise there must be one for each control
    // point.
    if (!weights.empty() && weights.size() != ctrl.size()) return false;
    for (double w : weights)
        if (!(w > 0) || !std::isfinite(w)) return false;
    for (const Pt3D& p : ctrl)
        if (!usable(p)) return false;
    return true;
}

// The end tangents a through-point spline was given, as its explicit slope
// handles (a third of the end chord long, as the automatic ones are); a
// null tangent stays automatic.
void fitTangents(BSplClass* spline, Pt3D start, Pt3D end)
{
    // Definition points 0 to m - 1 are taken as the points the spline passes through, and m and m
    // + 1 as the start and end slope handles. A spline without room for both handles is left as it
    // is.
    const long m = spline->m_slopeStart;
    if (m < 2 || spline->GetNumDefPts() < m + 2) return;
    bool given = false;
    const Pt3D tangents[2] = {start, end};
    // The end points themselves and the neighbour of each, whose distance gives the length of the
    // end chord.
    const long base[2] = {0, m - 1}, other[2] = {1, m - 2};
    spline->m_slopeStatus.resize(2, 0);
    for (int k = 0; k < 2; ++k) {
        // Each end is judged by itself, so a drawing may give just one tangent and leave the other
        // end automatic.
        if (!finite(tangents[k]) || vlen(tangents[k]) <= kTiny) continue;
        const Pt3D b = spline->GetPts(base[k]);
        const double reach = vlen(vsub(spline->GetPts(other[k]), b)) / 3.0;
        // The tangent gives the direction only; its length is not used. With end points (0,0,0)
        // and (3,0,0) on the first chord and a start tangent (0,2,0), the reach is 1 and the
        // handle lands on (0,1,0).
        spline->SetPts(m + k, vadd(b, vmul(dxf::vunit(tangents[k]), reach)));
        spline->m_slopeStatus[size_t(k)] = 1;
        given = true;
    }
    // The handles were moved after the spline was made, so its curve has to be computed again.
    if (given) spline->Regen();
}

// Control points take precedence: fit points are looked at only when there are none. Each branch
// either refuses or leaves a spline that the common end of the method can dress with the entity
// data.
class SplineDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        BSplClass* spline = nullptr;
        if (!source.controlPoints().empty()) {
            if (!nurbsOk(source)) return refused("Bad spline");
            std::vector<double> weights = source.weights();
            bool rational = false;
            // Weights that are all 1 have no effect on the curve, so they are dropped and the
            // spline is built as a non-rational one.
            for (double w : weights) rational = rational || std::fabs(w - 1.0) > 1e-15;
            if (!rational) weights.clear();
            spline = new BSplClass(short(source.degree()), source.controlPoints(), weights, source.knots());
            // The numbers can pass nurbsOk and the curve still fail to build. Nobody else holds
            // the spline yet, so it is deleted here.
            if (spline->Regen() == 0 || spline->Failed()) {
                delete spline;
                return refused("Bad spline");
            }
        } else {
            // Given by fit points alone: the spline through them.
            const auto& fit = source.fitPoints();
            if (fit.size() < 2) return refused("Bad spline");
            for (const Pt3D& p : fit)
                if (!usable(p)) return refused("Bad spline");
            if (kx_BSpline(1, fit.data(), long(fit.size()), &spline) != 0) return refused("Bad spline");
            fitTangents(spline, source.startTangent(), source.endTangent());
        }
        dumpCurveData(context, source, spline);
        return made(spline);
    }
};

// ---- Polylines

// The segments of a polyline in object coordinates: a line or, for a
// bulge, the arc from P to Q about the normal (clockwise for a negative
// bulge, which turns the normal over).
EntData* segment(const dxf::Entity& source, Pt3D p, Pt3D q, double bulge)
{
    const Pt3D wp = source.ocsToWcs(p), wq = source.ocsToWcs(q);
    // Two vertices on the same spot make no segment; polylineSegments skips the null.
    if (vlen(vsub(wq, wp)) <= kMinRadius) return nullptr;
    if (std::fabs(bulge) <= 1e-12 || !std::isfinite(bulge)) return new LineClass(wp, wq);
    // The bulge is the tangent of a quarter of the arc's angle. The centre lies o half-chords to
    // the left of the chord's middle. From (0,0) to (2,0) with bulge 0.41421, a quarter circle, o
    // is 1 and the centre is (1,1); with bulge 1, a half circle, o is 0 and the centre is the
    // middle, (1,0).
    const double o = (1.0 / bulge - bulge) / 2.0;
    const Pt3D c((p.x + q.x - o * (q.y - p.y)) / 2.0, (p.y + q.y + o * (q.x - p.x)) / 2.0, p.z);
    const Pt3D wc = source.ocsToWcs(c);
    Pt3D n = dxf::vunit(source.normal);
    // Seen from the other side a clockwise arc runs counter-clockwise, so the sweep below can stay
    // positive for both signs of the bulge.
    if (bulge < 0) n = vmul(n, -1.0);
    const Pt3D toStart = vsub(wp, wc), toEnd = vsub(wq, wc);
    const double r = vlen(toStart);
    if (!(r > kMinRadius)) return new LineClass(wp, wq);
    // The arc's frame starts at P, so the arc runs from angle 0 to the sweep.
    const Pt3D x = vmul(toStart, 1.0 / r);
    const Pt3D y = vcross(n, x);
    // atan2 turns negative beyond a half circle, and the next line brings it back: an arc of 270
    // degrees comes out as -90 first.
    double sweep = std::atan2(vdot(toEnd, y), vdot(toEnd, x)) * kRadToDeg;
    if (sweep <= 0) sweep += 360.0;
    return new CircleClass(wc, n, x, r, 0.0, sweep);
}

// The corner form that lightweight and old-style 2D polylines are both brought into before
// polylineSegments takes over.
struct PolyVertex {
    Pt3D point;  // object coordinates, z the elevation
    // Bends the segment that leaves this vertex towards the next one; 0 is straight.
    double bulge;
};

// The polyline's segments as a group of lines and arcs (a single entity
// when there is no group), each with the entity data and the width.
DumpResult polylineSegments(DxfImportContext& context, const dxf::Entity& source, const std::vector<PolyVertex>& v,
                            bool closed, float width)
{
    const size_t n = v.size();
    if (n < 2) return none();
    GroupClass* group = nullptr;
    // When no group can be made, the pointer stays null and the loop below keeps only the first
    // segment, deleting the others.
    kx_Group(nullptr, &group);
    EntData* single = nullptr;
    long members = 0;
    // A closed polyline has one segment more, from the last vertex back to the first. With 4
    // vertices the loop runs to i = 4 and joins v[3] to v[4 % 4], that is v[0]; an open one stops
    // at i = 3.
    const size_t last = closed ? n : n - 1;
    for (size_t i = 1; i <= last; ++i) {
        const PolyVertex& a = v[i - 1];
        const PolyVertex& b = v[i % n];
        EntData* s = segment(source, a.point, b.point, a.bulge);
        if (s == nullptr) continue;
        dumpEntityData(context, source, s);
        // This has to follow dumpEntityData, which sets a pen width of its own that the polyline's
        // width replaces.
        s->m_flags.pen.SetWidth(width);
        if (group != nullptr) {
            kx_GroupAdd(s, group);
            // Members are entities in the import's list as well as in the group. The group itself
            // is not added here; it goes back to the caller as the result.
            if (context.list != nullptr) context.add(s);
            ++members;
        } else if (single == nullptr) {
            single = s;
        } else {
            delete s;
        }
    }
    // The single segment may be null when all of them were too short, which amounts to answering
    // nothing.
    if (group == nullptr) return made(single);
    // An empty group would show nothing, and it is still ours to delete.
    if (members == 0) {
        delete group;
        return none();
    }
    dumpEntityData(context, source, group);
    // Its lines and arcs were just made, their boxes with them.
    group->memberBoxesCurrent = true;
    return made(group);
}

float polylineWidth(DxfImportContext& context, const dxf::Entity& source)
{
    // A polyline with widths of its own gets this one fixed pen width, whatever the widths are.
    // The rest take their line weight.
    if (source.hasWidths()) return kWidePolylineWidth;
    return float(_GetQozLineWeight(context, source));
}

class LwPolylineDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        if (!normalOk(source) || !std::isfinite(source.elevation())) return refused("Bad polyline");
        std::vector<PolyVertex> v;
        v.reserve(source.numVerts());
        for (const dxf::Vertex& x : source.vertices()) {
            // One bad vertex refuses the whole polyline, since leaving it out would change the
            // shape.
            if (!usable(x.point)) return refused("Bad polyline");
            // The height comes from the polyline's elevation; the vertex gives x, y and the bulge.
            v.push_back({Pt3D(x.point.x, x.point.y, source.elevation()), x.bulge});
        }
        return polylineSegments(context, source, v, source.isClosed(), polylineWidth(context, source));
    }
};

// The vertices of an old-style polyline that lie on it (spline frame
// points, flag 16, do not).
bool onPolyline(const dxf::Vertex& x) { return (x.flags & 16) == 0; }

class Polyline2dDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        if (!normalOk(source) || !std::isfinite(source.elevation())) return refused("Bad polyline");
        std::vector<PolyVertex> v;
        for (const dxf::Vertex& x : source.vertices()) {
            // Frame points are skipped before the check, so a bad one does not cost the polyline.
            if (!onPolyline(x)) continue;
            if (!usable(x.point)) return refused("Bad polyline");
            v.push_back({Pt3D(x.point.x, x.point.y, source.elevation()), x.bulge});
        }
        return polylineSegments(context, source, v, source.isClosed(), polylineWidth(context, source));
    }
};

// The vertices are used as they stand, with no turn out of object coordinates, and bulges are not
// read. The result is one line entity through the points, not a group.
class Polyline3dDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        std::vector<Pt3D> points;
        for (const dxf::Vertex& x : source.vertices()) {
            if (!onPolyline(x)) continue;
            if (!usable(x.point)) return refused("Bad polyline");
            points.push_back(x.point);
        }
        // The first point is repeated to close the outline. With two points that would only run
        // back over the same line, so they stay open.
        if (source.isClosed() && points.size() > 2) points.push_back(points.front());
        LineClass* line = nullptr;
        if (kx_Line(points.data(), long(points.size()), &line) != 0) return none();
        dumpEntityData(context, source, line);
        return made(line);
    }
};

// ---- Faces and meshes

class QuadDumper : public EntityDumper {
public:
    explicit QuadDumper(bool filled) : filled_(filled) {}
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        if (!normalOk(source)) return refused("Bad solid");
        // The format's third and fourth corners cross: the outline is 0, 1, 3, 2.
        Pt3D corners[4];
        // With corners 0 to 3 at (0,0), (1,0), (0,1) and (1,1), this order gives (0,0), (1,0),
        // (1,1), (0,1), a square. Taken as 0, 1, 2, 3 they would form a bow tie.
        const int order[4] = {0, 1, 3, 2};
        for (int k = 0; k < 4; ++k) {
            if (!usable(source.pointAt(order[k]))) return refused("Bad solid");
            corners[k] = source.ocsToWcs(source.pointAt(order[k]));
        }
        PolyClass* polygon = nullptr;
        if (kx_ArbPoly(corners, 4, &polygon) != 0) return none();
        dumpEntityData(context, source, polygon);
        // The fill copies the pen's colour, so it must wait until dumpEntityData has set the pen.
        if (filled_) polygon->Info().fillColor = polygon->m_flags.pen.GetRGB();
        return made(polygon);
    }

private:
    // True for solids, which are filled; false for traces, of which the outline is drawn.
    bool filled_;
};

// Its corners are used without a turn out of object coordinates, so no normal is checked. Any one
// bad corner refuses the face.
class FaceDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        for (int k = 0; k < 4; ++k)
            if (!usable(source.vertexAt(k))) return refused("Bad face");
        MeshClass* mesh = nullptr;
        if (kx_Mesh(source.vertexAt(0), source.vertexAt(1), source.vertexAt(2), source.vertexAt(3), &mesh) != 0)
            return none();
        dumpEntityData(context, source, mesh);
        return made(mesh);
    }
};

class PolyFaceMeshDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // The positions met so far, in file order. Faces refer to them by number from 1, so a face
        // can only use vertices that came before it.
        std::vector<Pt3D> table;
        MeshClass* mesh = nullptr;
        for (const dxf::Vertex& x : source.vertices()) {
            const bool isVertex = (x.flags & 64) != 0;
            // A position record may carry the 128 flag together with 64; only 128 without 64 marks
            // a face.
            const bool isFace = (x.flags & 128) != 0 && !isVertex;
            if (isVertex) {
                // Even an unusable point takes its place in the table, because leaving it out
                // would shift the numbers of those after it. It is checked when a face uses it.
                table.push_back(x.point);
                continue;
            }
            if (!isFace) {
                MSGLOG_AddWarningMsg("Unexpected Entity", kDxfConvertModule, 0);
                continue;
            }
            // Signs only mark invisible edges; a fourth index of 0 repeats the first.
            long index[4];
            // For example, -3 means table entry 2 with a hidden edge.
            for (int k = 0; k < 4; ++k) index[k] = std::labs(long(x.face[k]));
            if (index[3] == 0) index[3] = index[0];
            Pt3D corner[4];
            bool usableFace = true;
            for (int k = 0; k < 4 && usableFace; ++k) {
                usableFace = index[k] >= 1 && size_t(index[k]) <= table.size() && usable(table[size_t(index[k] - 1)]);
                if (usableFace) corner[k] = table[size_t(index[k] - 1)];
            }
            // A face with a bad index or point is dropped alone; the other faces still make the
            // mesh.
            if (!usableFace) continue;
            // The first good face creates the mesh and later ones are added to it.
            if (mesh == nullptr) kx_Mesh(corner[0], corner[1], corner[2], corner[3], &mesh);
            else mesh->AddFacet(corner[0], corner[1], corner[2], corner[3]);
        }
        if (mesh == nullptr) return none();
        dumpEntityData(context, source, mesh);
        // Facets were added after the mesh was made, so it is computed again once they are all in.
        mesh->Regen();
        return made(mesh);
    }
};

class PolygonMeshDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        const long m = source.meshM(), n = source.meshN();
        const auto& vertices = source.vertices();
        // The grid has m rows of n points, and the vertex count must match exactly, as the points
        // are addressed by row and column alone. The limit of 32767 on each side also keeps the
        // products in range.
        if (m < 1 || n < 1 || m > 32767 || n > 32767 || size_t(m) * size_t(n) != vertices.size())
            return refused("Bad mesh");
        std::vector<Pt3D> points;
        // Room for one row beyond the grid: a 3 by 4 mesh has 12 vertices and ends up with 16
        // points, the last 4 equal to the first 4.
        points.reserve(size_t((m + 1) * n));
        for (const dxf::Vertex& x : vertices) {
            if (!usable(x.point)) return refused("Bad mesh");
            points.push_back(x.point);
        }
        // The first row once more, for the closing of the row direction.
        for (long k = 0; k < n; ++k) points.push_back(points[size_t(k)]);
        MeshClass* mesh = nullptr;
        if (kx_Mesh(points.data(), long(points.size()), m, n, source.isClosedM() ? 1 : 0, source.isClosedN() ? 1 : 0,
                    &mesh) != 0)
            return none();
        // A mesh can be made and still hold no facet; it would show nothing, so it is deleted and
        // refused.
        if (mesh->NumFacets() == 0) {
            delete mesh;
            return refused("Bad mesh");
        }
        dumpEntityData(context, source, mesh);
        return made(mesh);
    }
};

// ---- Texts

class TextDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        if (!normalOk(source) || !usable(source.position()) || !std::isfinite(source.height()) ||
            !std::isfinite(source.rotation()))
            return refused("Bad text");
        TextClass* text = nullptr;
        // The position is set before dumpTextData, which leaves that to its caller. It is in
        // object coordinates and has to be turned into world ones.
        if (kx_Text(source.ocsToWcs(source.position()), &text) != 0) return none();
        text->SetTextType(32000);
        dumpTextData(context, source, text);
        return made(text);
    }
};

// An attribute definition inside a block shows only when it is constant;
// the others are the places its references fill with their attributes.
class AttributeDefinitionDumper : public TextDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        constexpr int kConstant = 2;
        if ((source.i[3] & kConstant) == 0) return none();
        return TextDumper::dump(context, source);
    }
};

class MTextDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // In radians, as its sine and cosine below show; it is turned into degrees when the text
        // is finally set.
        const double angle = source.mtextRotation();
        if (!usable(source.location()) || !std::isfinite(source.textHeight()) || !std::isfinite(angle))
            return refused("Bad text");
        TextClass* text = nullptr;
        if (kx_Text(source.location(), &text) != 0) return none();
        int style = 0;
        const std::string s = DXF_ProgramText(source.contents(), context.db.codePage(), &style);
        kx_styleText(static_cast<unsigned char>(style), text);
        DXF_SetWholeText(text, s);
        kx_heightText(source.textHeight(), text);
        text->SetTextType(32000);
        text->m_flags.subType = 2;
        dumpEntityData(context, source, text);
        // The box's attachment point (1 top left ... 9 bottom right) lies on
        // the location: measured unturned, then turned with the text.
        kx_angleText(0.0, text);
        text->m_flags.subType = 2;
        text->Regen();
        // The extents grow from an empty box.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        text->GetExtents(0, &lo, &hi);
        // An attachment outside 1 to 9 is taken as top left.
        const int a = source.attachment() >= 1 && source.attachment() <= 9 ? source.attachment() : 1;
        // Column 0, 1, 2 is left, centre, right and row 0, 1, 2 is top, middle, bottom. Attachment
        // 6 gives column 2 and row 1, the middle of the right side.
        const int column = (a - 1) % 3, row = (a - 1) / 3;
        const Pt3D at = source.location();
        // How far the attachment point of the unturned box lies from the drawing's location.
        const double dx = lo.x + (hi.x - lo.x) * column / 2.0 - at.x;
        const double dy = hi.y - (hi.y - lo.y) * row / 2.0 - at.y;
        const double c = std::cos(angle), sn = std::sin(angle);
        // Turning the text also turns that offset, so the turned offset is what must be taken off.
        // With the location (10,10), an unturned box from (10,8) to (14,10) and attachment 9, the
        // offset is (4,-2). At 90 degrees it becomes (2,4), so the text moves to (8,6) and its
        // bottom right corner lands on (10,10).
        const Pt3D moved(at.x - (c * dx - sn * dy), at.y - (sn * dx + c * dy), at.z);
        kx_Text(moved, text);
        kx_angleText(angle * kRadToDeg, text);
        text->m_flags.subType = 2;
        // The position and angle changed after the measuring, so the text is computed once more.
        text->Regen();
        return made(text);
    }
};

// ---- Block references

class BlockReferenceDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // Block definitions are looked up in the list, so without one there is nothing to refer
        // to.
        if (context.list == nullptr) return none();
        // The definition must already be in the list when its reference is converted; otherwise
        // the reference is refused.
        EntData* definition = SYMBOL_FindBlock(context.list, source.blockName().c_str());
        if (definition == nullptr) return refused("Block reference to a block the drawing does not define");
        const Pt3D scale = source.scaleFactors();
        if (!normalOk(source) || !usable(source.position()) || !usable(scale) || !std::isfinite(source.d[0]))
            return refused("Bad block reference");
        const Pt3D at = source.ocsToWcs(source.position());
        SymbolClass* instance = SYMBOL_CreateInstance(definition, 1, &at, 0, scale, Pt3D(0, 0, 0));
        if (instance == nullptr) return none();
        instance->Angle(source.d[0] * kRadToDeg);
        dumpEntityData(context, source, instance);
        // The angle and the pen were set after the instance was made, so it is computed again.
        instance->Regen();
        // The attributes: independent texts on the reference's layer.
        const std::string layer = context.db.layerNameOf(source);
        for (dxf::EntityId id : source.attributes())
            if (const dxf::Entity* attribute = context.db.entity(id)) dumpAttributeData(context, *attribute, layer);
        return made(instance);
    }

private:
    // One attribute of a reference as a text of its own, appended to the list.
    static void dumpAttributeData(DxfImportContext& context, const dxf::Entity& attribute, const std::string& layer)
    {
        // A record of another kind, an invisible attribute or one with bad numbers is passed over
        // without a message; the reference and its other attributes still come through.
        if (attribute.kind != dxf::Kind::Attribute || attribute.invisible) return;
        if (!usable(attribute.position()) || !normalOk(attribute)) return;
        TextClass* text = nullptr;
        if (kx_Text(attribute.ocsToWcs(attribute.position()), &text) != 0) return;
        text->SetTextType(32000);
        dumpTextData(context, attribute, text);
        // The text goes on the layer of the block reference, not on the attribute's own.
        kx_layerEntity(text, layer.c_str(), 0);
        // The converter can return only one entity, the instance, so the attribute texts go to the
        // import directly.
        context.add(text);
    }
};

// An array insert (a block reference of several rows or columns) is not
// converted; it is left out with a line in the import's log, so that a
// drawing of which nothing else comes says why.
class ArrayInsertDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        char line[512];
        // The name is cut to 255 bytes so that a long one cannot crowd the counts out of the line.
        // Counts below 1 are reported as 1.
        std::snprintf(line, sizeof line, ISTR_Text(kArrayInsertText).c_str(),
                      source.blockName().substr(0, 255).c_str(), std::max(1, source.i[0]), std::max(1, source.i[1]));
        context.importLog.push_back(line);
        return none();
    }
};

// ---- Rays and infinite lines

class ConstructionLineDumper : public EntityDumper {
public:
    explicit ConstructionLineDumper(bool ray) : ray_(ray) {}
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        const Pt3D b = source.basePoint();
        if (!usable(b) || !finite(source.unitDir()) || vlen(source.unitDir()) <= kTiny) return refused("Bad line");
        const Pt3D d = dxf::vunit(source.unitDir());
        // Half of this unit's four lengths fall on each side of an infinite line's base point, and
        // all four ahead of a ray's. Without a view it is 5000, and either line is then 20001
        // units long.
        const double s = std::max(context.viewSize, kMinReach);
        const Pt3D from = ray_ ? b : vsub(b, vmul(d, 2 * s));
        // The far end starts one unit along from the base point, which is where the extra unit of
        // length comes from.
        const Pt3D to = vadd(vadd(b, d), vmul(d, ray_ ? 4 * s : 2 * s));
        auto* line = new LineClass(from, to);
        // The line becomes a construction line and takes no colour, width or line type from the
        // drawing, as dumpEntityData is not called here.
        line->SetConstruct();
        line->Regen();
        return made(line);
    }

private:
    // True for a ray, which starts at its base point; false for a line running both ways.
    bool ray_;
};

// ---- Composite entities

class ExplodingDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // The pieces were converted and listed on the way; what comes back is the group around
        // them, which then takes the composite entity's own data.
        GroupClass* group = _ExplodeToGroup(context, source);
        if (group == nullptr) return none();
        dumpEntityData(context, source, group);
        return made(group);
    }
};

// ---- Bodies

// A private file of its own for each body, made exclusively in the private
// temporary folder and removed after it was read.
class BodyDumper : public EntityDumper {
public:
    DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const override
    {
        // Only a body stored as text can be read. The others leave a line in the import's log, so
        // the user learns what is absent from the result.
        if (source.hasBinaryBody() || source.satText().empty()) {
            char line[256];
            std::snprintf(line, sizeof line, ISTR_Text(kBinaryBodyText).c_str(), dxf::kindDxfName(source.kind));
            context.importLog.push_back(line);
            return none();
        }
        EntData* body = nullptr;
        {
            // The file lives just for this inner block: the body is read in full before the block
            // ends, and nothing after it needs the path.
            PrivateTempFile file("dxf-body-");
            if (!file.made()) return refused("Cannot write the body file");
            // A failed write or read leaves the body null, which is answered as nothing below.
            if (file.writeAndClose(source.satText())) _ReadSatEntity(file.path().c_str(), body);
        }
        if (body == nullptr) return none();
        dumpEntityData(context, source, body);
        return made(body);
    }
};

// The converters, one of each, and the kinds they serve.
const NothingDumper theEntityDumper;
// These objects hold no more than the flags given here and dump is const, so one instance can
// serve any number of entities. The tables keep plain pointers to them, which stay valid as long
// as the program runs.
const LineDumper theLineDumper;
const PointDumper thePointDumper;
const ArcDumper theArcDumper(false);
const ArcDumper theCircleDumper(true);
const EllipseDumper theEllipseDumper;
const SplineDumper theSplineDumper;
const LwPolylineDumper theLwPolylineDumper;
const Polyline2dDumper thePolyline2dDumper;
const Polyline3dDumper thePolyline3dDumper;
const PolyFaceMeshDumper thePolyFaceMeshDumper;
const PolygonMeshDumper thePolygonMeshDumper;
const QuadDumper theTraceDumper(false);
const QuadDumper theSolidDumper(true);
const FaceDumper theFaceDumper;
const TextDumper theTextDumper;
const AttributeDefinitionDumper theAttributeDefinitionDumper;
const MTextDumper theMTextDumper;
const BlockReferenceDumper theBlockReferenceDumper;
const ArrayInsertDumper theMInsertBlockDumper;
const ConstructionLineDumper theRayDumper(true);
const ConstructionLineDumper theXlineDumper(false);
// Shared by hatches, multilines and tables, as the body converter below is by regions, solids and
// bodies.
const ExplodingDumper theExplodingDumper;
const BodyDumper theBodyDumper;

}  // namespace

// The empty answer, which NothingDumper inherits. It is registered for Kind::Entity, so a kind
// whose nearest base with a converter is Entity yields nothing, without a message.
DumpResult EntityDumper::dump(DxfImportContext&, const dxf::Entity&) const { return DumpResult{}; }

bool DXF_UsablePoint(const Pt3D& p)
{
    // The finite test also keeps NaN out; the bound keeps later sums and squares of coordinates
    // far from overflow.
    return finite(p) && std::fabs(p.x) < kMaxCoordinate && std::fabs(p.y) < kMaxCoordinate &&
           std::fabs(p.z) < kMaxCoordinate;
}
// The normal need not be of unit length, which is why the converters pass it through vunit before
// they use it as an axis.
bool DXF_NormalOk(const dxf::Entity& e) { return finite(e.normal) && vlen(e.normal) > kTiny; }
DumpResult DXF_Nothing() { return DumpResult{}; }
// A null entity is allowed and makes the same answer as DXF_Nothing.
DumpResult DXF_Made(EntData* entity) { return DumpResult{entity, false, std::string()}; }
DumpResult DXF_Refused(const char* why)
{
    // The reason is spent here, in the message log; the answer itself is as empty as
    // DXF_Nothing's, so a caller cannot tell the two apart from it.
    MSGLOG_AddErrorMsg(why, kDxfConvertModule, 0);
    return DumpResult{};
}

const std::vector<DumperRow>& DXF_DumperRows()
{
    using dxf::Kind;
    // A new converter takes effect once its kind has a row here.
    static const std::vector<DumperRow> rows = {
        {Kind::Entity, &theEntityDumper},
        {Kind::Line, &theLineDumper},
        {Kind::Point, &thePointDumper},
        {Kind::Arc, &theArcDumper},
        {Kind::Circle, &theCircleDumper},
        {Kind::Ellipse, &theEllipseDumper},
        {Kind::Spline, &theSplineDumper},
        {Kind::LwPolyline, &theLwPolylineDumper},
        {Kind::Polyline2d, &thePolyline2dDumper},
        {Kind::Polyline3d, &thePolyline3dDumper},
        {Kind::PolyFaceMesh, &thePolyFaceMeshDumper},
        {Kind::PolygonMesh, &thePolygonMeshDumper},
        {Kind::Trace, &theTraceDumper},
        {Kind::Solid, &theSolidDumper},
        {Kind::Face, &theFaceDumper},
        {Kind::Text, &theTextDumper},
        {Kind::AttributeDefinition, &theAttributeDefinitionDumper},
        {Kind::MText, &theMTextDumper},
        {Kind::BlockReference, &theBlockReferenceDumper},
        {Kind::MInsertBlock, &theMInsertBlockDumper},
        {Kind::Ray, &theRayDumper},
        {Kind::Xline, &theXlineDumper},
        {Kind::Hatch, &theExplodingDumper},
        {Kind::Mline, &theExplodingDumper},
        {Kind::Table, &theExplodingDumper},
        {Kind::Region, &theBodyDumper},
        {Kind::Solid3d, &theBodyDumper},
        {Kind::Body, &theBodyDumper},
    };
    // The joined table is built once, on the first call, and later calls share it.
    // ExProtocolExtension::initialize copies the rows in order, so a kind listed twice would end
    // up with its later row; the two tables have no kind in common.
    static const std::vector<DumperRow> all = [] {
        std::vector<DumperRow> joined = rows;
        const std::vector<DumperRow>& dimensions = DXF_DimensionDumperRows();
        joined.insert(joined.end(), dimensions.begin(), dimensions.end());
        return joined;
    }();
    return all;
}
