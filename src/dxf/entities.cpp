// The entities' getters and setters, the colour table and the format's
// arbitrary-axis rule.
#include "dxf/entities.h"

#include <climits>

#include "base/math/transforms.h"
#include "dxf/geometry.h"

namespace dxf {

namespace {

// Every lookup must stay within 0..255; an entry absent from the included list would be
// zero-filled, that is black.
const Rgb colorTable[256] = {
#include "dxf_colors.inc"
};

} // namespace

Rgb colorIndexToRgb(int index)
{
    // A negative index reads the entry of its absolute value, so -7 gives entry 7; the mask then
    // wraps larger numbers, so 256 gives entry 0.
    if (index < 0)
        index = -index;
    return colorTable[index & 255];
}

// Linear search by squared RGB distance. It starts at 1 because `fromIndex` takes 0 as by-block,
// and the strict comparison lets the lowest index win a tie.
int nearestColorIndex(Rgb rgb)
{
    int best = 7;
    long bestDistance = LONG_MAX;
    for (int i = 1; i < 256; ++i) {
        const Rgb c = colorTable[i];
        const long dr = c.r - rgb.r, dg = c.g - rgb.g, db = c.b - rgb.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

Color Color::fromIndex(int i)
{
    if (i == 0)
        return byBlock();
    // Unlike `colorIndexToRgb`, a negative index is not folded to its absolute value here: -7
    // becomes by-layer.
    if (i == 256 || i < 0 || i > 256)
        return byLayer();
    return Color{Method::Index, static_cast<short>(i), 0};
}

Color Color::fromRgb(unsigned char r, unsigned char g, unsigned char b)
{
    Color c;
    c.method = Method::True;
    // Packed as 0xRRGGBB, so (255, 128, 0) is stored as 0xFF8000; `toRgb` undoes this by shifting
    // and truncating to a byte.
    c.rgb = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    c.index = static_cast<short>(nearestColorIndex(Rgb{r, g, b}));
    return c;
}

Rgb Color::toRgb() const
{
    if (method == Method::True)
        return Rgb{static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8), static_cast<unsigned char>(rgb)};
    if (method == Method::Index)
        return colorIndexToRgb(index);
    // By-layer and by-block come out as black, so callers must test for them first.
    return Rgb{};
}

void ocsAxes(Pt3D normal, Pt3D* xAxis, Pt3D* yAxis)
{
    // The 1/64 threshold applies to the components of a unit normal, so the length has to go
    // first.
    Pt3D n = vunit(normal);
    Pt3D ax, ay;
    oldMAT_MatrixFromAxis(n, &ax, &ay, nullptr, 0);
    if (xAxis)
        *xAxis = ax;
    if (yAxis)
        *yAxis = ay;
}

Pt3D Entity::ocsToWcs(Pt3D q) const
{
    // For a normal along +Z, of whatever length, OCS and WCS coincide. A -Z normal takes the full
    // path: its X axis is (-1, 0, 0), so (1, 2, 3) becomes (-1, 2, -3).
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)
        return q;
    Pt3D ax, ay;
    ocsAxes(normal, &ax, &ay);
    const Pt3D n = vunit(normal);
    return vadd(vadd(vmul(ax, q.x), vmul(ay, q.y)), vmul(n, q.z));
}

Pt3D Entity::wcsToOcs(Pt3D q) const
{
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)
        return q;
    Pt3D ax, ay;
    ocsAxes(normal, &ax, &ay);
    const Pt3D n = vunit(normal);
    // The axes are orthonormal, so three dot products invert `ocsToWcs`.
    return Pt3D(vdot(q, ax), vdot(q, ay), vdot(q, n));
}

const EntityData& Entity::emptyData()
{
    static const EntityData empty;
    return empty;
}

// Creates the lists on first write; the const overload never allocates and reads one shared empty
// object instead.
EntityData& Entity::data()
{
    if (!x)
        x = std::make_unique<EntityData>();
    return *x;
}

const EntityData& Entity::data() const { return x ? *x : emptyData(); }

// The unique_ptr member rules out implicit copying, so a new field must be added here by hand. The
// handle is copied too, and INSERT attributes are copied as ids, not as entities.
Entity Entity::clone() const
{
    Entity e;
    e.kind = kind;
    e.layer = layer;
    e.linetype = linetype;
    e.color = color;
    e.linetypeScale = linetypeScale;
    e.lineWeight = lineWeight;
    e.paperSpace = paperSpace;
    e.invisible = invisible;
    e.normal = normal;
    e.thickness = thickness;
    e.handle = handle;
    e.ownerHandle = ownerHandle;
    for (int k = 0; k < 4; ++k) {
        e.p[k] = p[k];
        e.d[k] = d[k];
        e.i[k] = i[k];
    }
    if (x)
        e.x = std::make_unique<EntityData>(*x);
    return e;
}

// Circles and arcs keep their centre in world coordinates, so that the
// order of setCenter and setNormal does not matter; the file holds it in OCS.
Pt3D Entity::center() const { return p[0]; }
void Entity::setCenter(Pt3D wcs) { p[0] = wcs; }
void Entity::setNormal(Pt3D n) { normal = vunit(n); }

Pt3D Entity::ocsXAxis() const
{
    // Ellipse parameters are measured from the major axis, not from the arbitrary axis.
    if (kind == Kind::Ellipse)
        return vunit(p[1]);
    Pt3D ax;
    ocsAxes(normal, &ax, nullptr);
    return ax;
}

static Pt3D pointOnArc(const Entity& e, double angle)
{
    Pt3D ax, ay;
    ocsAxes(e.normal, &ax, &ay);
    // The centre is already in world coordinates, so only the radius offset goes through the OCS
    // axes.
    return vadd(e.p[0], vadd(vmul(ax, e.d[0] * std::cos(angle)), vmul(ay, e.d[0] * std::sin(angle))));
}

Pt3D Entity::arcStartPoint() const { return pointOnArc(*this, d[1]); }
Pt3D Entity::arcEndPoint() const { return pointOnArc(*this, d[2]); }

void Entity::setEllipse(Pt3D centre, Pt3D n, Pt3D major, double ratio, double start, double end)
{
    p[0] = centre;
    normal = vunit(n);
    // Kept unnormalised: its length is the major radius that the ratio scales.
    p[1] = major;
    d[0] = ratio;
    d[1] = start;
    d[2] = end;
}

void Entity::setFitData(const std::vector<Pt3D>& fit, int deg, double tolerance, Pt3D startTangent, Pt3D endTangent)
{
    EntityData& e = data();
    e.fitPoints = fit;
    // A spline defined by fit points must not keep an earlier control polygon.
    e.controlPoints.clear();
    e.knots.clear();
    e.weights.clear();
    i[0] = deg;
    d[1] = tolerance; // fit tolerance (44)
    p[1] = startTangent;
    p[2] = endTangent;
}

void Entity::setNurbsData(int deg, bool rational, bool closed, bool periodic, const std::vector<Pt3D>& ctrl,
                          const std::vector<double>& k, const std::vector<double>& w)
{
    EntityData& e = data();
    e.controlPoints = ctrl;
    e.knots = k;
    e.weights = rational ? w : std::vector<double>();
    i[0] = deg;
    // Only the planar bit survives from the old flags: 9 with closed and rational set becomes 1 |
    // 4 | 8 = 13.
    i[1] = (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) | (i[1] & 8);
}

bool Entity::hasBulges() const
{
    for (const Vertex& v : vertices())
        if (v.bulge != 0.0)
            return true;
    return false;
}

bool Entity::hasWidths() const
{
    // The kind is tested because d[1] means something else elsewhere, such as a mesh-free spline's
    // fit tolerance.
    if (kind == Kind::LwPolyline && d[1] != 0.0)
        return true;
    for (const Vertex& v : vertices())
        if (v.startWidth != 0.0 || v.endWidth != 0.0)
            return true;
    return false;
}

void Entity::appendVertex(Pt3D point, double bulge, double startWidth, double endWidth)
{
    Vertex v;
    v.point = point;
    v.bulge = bulge;
    v.startWidth = startWidth;
    v.endWidth = endWidth;
    // The kind must be set before vertices are appended, or this flag is missed.
    if (kind == Kind::Polyline3d)
        v.flags = 32;
    data().vertices.push_back(v);
}

double Entity::mtextRotation() const
{
    if (p[1].x == 0.0 && p[1].y == 0.0 && p[1].z == 0.0)
        return d[2];
    // The direction vector (11) wins over the angle (50) when both are given.
    return std::atan2(p[1].y, p[1].x);
}

Pt3D Entity::dimPoint(int code) const
{
    switch (code) {
    case 10: return p[0];
    case 11: return p[1];
    case 13: return p[2];
    case 14: return p[3];
    // Points 12, 15 and 16 sit at list positions 0, 1 and 2; a short list reads as a default point
    // without growing.
    case 12: return data().points.size() > 0 ? data().points[0] : Pt3D();
    case 15: return data().points.size() > 1 ? data().points[1] : Pt3D();
    case 16: return data().points.size() > 2 ? data().points[2] : Pt3D();
    default: return Pt3D();
    }
}

void Entity::setDimPoint(int code, Pt3D q)
{
    switch (code) {
    case 10: p[0] = q; return;
    case 11: p[1] = q; return;
    case 13: p[2] = q; return;
    case 14: p[3] = q; return;
    case 12: case 15: case 16: {
        std::vector<Pt3D>& pts = data().points;
        // Grows to all three at once, so writing 16 first leaves 12 and 15 as default points.
        if (pts.size() < 3)
            pts.resize(3);
        pts[code == 12 ? 0 : code == 15 ? 1 : 2] = q;
        return;
    }
    default: return;
    }
}

} // namespace dxf
