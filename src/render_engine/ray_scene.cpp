// The ray scene on the ray-tracing kernel: triangles in two meshes (those
// that cast shadows and those that do not, the second rejecting every
// shadow ray), quadrics as one user geometry whose rays are solved in each
// quadric's own frame. The kernel finds the nearest hit in single precision;
// the hit handed back is solved again in double precision on the primitive
// it found, so that points lie on the surface and not one float step off.
#include "render_engine/ray_scene.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "render_engine/embree_library.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kCasterMesh = 0;
constexpr unsigned kOtherMesh = 1;
constexpr unsigned kQuadrics = 2;
constexpr unsigned kFirstSharedMesh = 3; // then one geometry a shared mesh
// The kernel numbers primitives with 32 bits and keeps one value back.
constexpr size_t kMostPrimitives = 0xFFFFFFF0u;

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec add(const Vec& a, const Vec& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vec scale(const Vec& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
double dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const Vec& a)
{
    return std::sqrt(dot(a, a));
}
Vec unit(const Vec& a, const Vec& fallback)
{
    const double l = length(a);
    return l > 0.0 && std::isfinite(l) ? scale(a, 1.0 / l) : fallback;
}
Vec fromArray(const double* p)
{
    return {p[0], p[1], p[2]};
}
void toArray(const Vec& v, double* out)
{
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

// An affine map x -> A x + b in column form.
struct Affine {
    double a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec b = {0, 0, 0};
    Vec point(const Vec& x) const
    {
        return {a[0][0] * x[0] + a[0][1] * x[1] + a[0][2] * x[2] + b[0],
                a[1][0] * x[0] + a[1][1] * x[1] + a[1][2] * x[2] + b[1],
                a[2][0] * x[0] + a[2][1] * x[1] + a[2][2] * x[2] + b[2]};
    }
    Vec vector(const Vec& x) const
    {
        return {a[0][0] * x[0] + a[0][1] * x[1] + a[0][2] * x[2],
                a[1][0] * x[0] + a[1][1] * x[1] + a[1][2] * x[2],
                a[2][0] * x[0] + a[2][1] * x[1] + a[2][2] * x[2]};
    }
    // The transpose of the linear part applied: normals through the inverse.
    Vec transposed(const Vec& x) const
    {
        return {a[0][0] * x[0] + a[1][0] * x[1] + a[2][0] * x[2],
                a[0][1] * x[0] + a[1][1] * x[1] + a[2][1] * x[2],
                a[0][2] * x[0] + a[1][2] * x[1] + a[2][2] * x[2]};
    }
};

// A row-vector matrix (p · M) as a column-form map.
Affine fromRowMatrix(const double* m)
{
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.a[i][j] = m[j * 4 + i];
    r.b = {m[12], m[13], m[14]};
    return r;
}

Affine compose(const Affine& outer, const Affine& inner)
{
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.a[i][j] =
                outer.a[i][0] * inner.a[0][j] + outer.a[i][1] * inner.a[1][j] + outer.a[i][2] * inner.a[2][j];
    r.b = outer.point(inner.b);
    return r;
}

// The inverse; false when the map flattens space (its determinant is
// negligible against the size of its columns).
bool invert(const Affine& m, Affine& inverse)
{
    const double(&a)[3][3] = m.a;
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    double size = 1.0;
    for (int j = 0; j < 3; ++j)
        size *= std::sqrt(a[0][j] * a[0][j] + a[1][j] * a[1][j] + a[2][j] * a[2][j]);
    if (!std::isfinite(det) || size == 0.0 || std::fabs(det) <= 1e-12 * size) return false;
    const double d = 1.0 / det;
    double(&r)[3][3] = inverse.a;
    r[0][0] = c00 * d;
    r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * d;
    r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * d;
    r[1][0] = c01 * d;
    r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * d;
    r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * d;
    r[2][0] = c02 * d;
    r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * d;
    r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * d;
    inverse.b = scale(inverse.vector(m.b), -1.0);
    return true;
}

// --- Polynomial roots -------------------------------------------------------

double evaluate(const double* c, int degree, double x)
{
    double r = c[degree];
    for (int i = degree - 1; i >= 0; --i)
        r = r * x + c[i];
    return r;
}

// The roots of c[0] + c[1] x + ... + c[degree] x^degree in [lo, hi],
// ascending: between the roots of the derivative the polynomial is
// monotonic, so each sign change there brackets exactly one root, which
// bisection finds to the last bit. Roots where the polynomial only touches
// zero are not reported (a ray grazing a surface).
int rootsIn(const double* c, int degree, double lo, double hi, double* roots)
{
    while (degree > 0 && c[degree] == 0.0)
        --degree;
    if (degree == 0 || !(lo <= hi)) return 0;
    if (degree == 1) {
        const double x = -c[0] / c[1];
        if (x >= lo && x <= hi) {
            roots[0] = x;
            return 1;
        }
        return 0;
    }
    if (degree == 2) {
        const double disc = c[1] * c[1] - 4.0 * c[2] * c[0];
        if (disc < 0.0) return 0;
        const double q = -0.5 * (c[1] + std::copysign(std::sqrt(disc), c[1]));
        double x0 = q / c[2], x1 = q != 0.0 ? c[0] / q : x0;
        if (x0 > x1) std::swap(x0, x1);
        int n = 0;
        if (x0 >= lo && x0 <= hi) roots[n++] = x0;
        if (x1 >= lo && x1 <= hi && (n == 0 || x1 != roots[0])) roots[n++] = x1;
        return n;
    }
    double derivative[4];
    for (int i = 1; i <= degree; ++i)
        derivative[i - 1] = c[i] * i;
    double breaks[6];
    int count = 0;
    breaks[count++] = lo;
    count += rootsIn(derivative, degree - 1, lo, hi, breaks + count);
    breaks[count++] = hi;
    int n = 0;
    for (int k = 0; k + 1 < count; ++k) {
        double a = breaks[k], b = breaks[k + 1];
        double fa = evaluate(c, degree, a), fb = evaluate(c, degree, b);
        if (fa == 0.0) {
            if (n == 0 || roots[n - 1] != a) roots[n++] = a;
            continue;
        }
        if ((fa < 0.0) == (fb < 0.0)) continue;
        for (int i = 0; i < 200; ++i) {
            const double m = 0.5 * (a + b);
            if (m <= a || m >= b) break;
            const double fm = evaluate(c, degree, m);
            if (fm == 0.0) {
                a = b = m;
                break;
            }
            if ((fm < 0.0) == (fa < 0.0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        const double x = std::fabs(evaluate(c, degree, a)) <= std::fabs(evaluate(c, degree, b)) ? a : b;
        if (n == 0 || roots[n - 1] != x) roots[n++] = x;
    }
    return n;
}

// --- Quadrics ---------------------------------------------------------------

enum class Shape : uint8_t { Sphere, Cylinder, Cone, Disk, Torus };

// A quadric in its own frame: a sphere about the origin; a cylinder or cone
// along z from 0 to `height`, radius `r1` at 0 and `r2` at the top; a disk
// or ring in the plane z = 0 facing +z; a torus about the z axis.
struct Quadric {
    Shape shape = Shape::Sphere;
    double r1 = 0.0, r2 = 0.0, height = 0.0; // sphere r1; torus major r1, minor r2; disk inner r1, outer r2
    Affine toWorld, toLocal;
    uint32_t item = 0;
    bool casts = true;
    float bounds[6] = {}; // lower x, y, z, upper x, y, z
};

struct LocalHit {
    double t = 0.0;
    Vec normal = {0, 0, 1}; // local, not of unit length
    double u = 0.0, v = 0.0;
};

double turn(double y, double x)
{
    double a = std::atan2(y, x) / (2.0 * kPi);
    if (a < 0.0) a += 1.0;
    return a >= 1.0 ? 0.0 : a;
}

// Takes the smallest root in (lo, hi] that `accept` keeps.
template <class Accept> bool firstRoot(const double* roots, int n, double lo, double hi, Accept accept)
{
    for (int i = 0; i < n; ++i)
        if (roots[i] > lo && roots[i] <= hi && accept(roots[i])) return true;
    return false;
}

// The nearest hit of the local ray o + t d with t in (lo, hi].
bool hitLocal(const Quadric& q, const Vec& o, const Vec& d, double lo, double hi, LocalHit& hit)
{
    double roots[4];
    int n = 0;
    switch (q.shape) {
    case Shape::Sphere: {
        const double a = dot(d, d);
        const double b = dot(o, d);
        // The distance from the centre to the ray's closest point, taken
        // apart from the far origin, keeps small spheres far away exact.
        const Vec f = sub(o, scale(d, b / a));
        const double disc = a * (q.r1 * q.r1 - dot(f, f));
        if (disc < 0.0) return false;
        const double s = -b - std::copysign(std::sqrt(disc), b);
        const double c = dot(o, o) - q.r1 * q.r1;
        double t0 = s / a, t1 = s != 0.0 ? c / s : t0;
        if (t0 > t1) std::swap(t0, t1);
        roots[n++] = t0;
        roots[n++] = t1;
        return firstRoot(roots, n, lo, hi, [&](double t) {
            const Vec p = add(o, scale(d, t));
            hit.t = t;
            hit.normal = p;
            hit.u = turn(p[1], p[0]);
            hit.v = 0.5 + std::asin(std::clamp(p[2] / q.r1, -1.0, 1.0)) / kPi;
            return true;
        });
    }
    case Shape::Cylinder:
    case Shape::Cone: {
        const double k = (q.r2 - q.r1) / q.height; // radius gained per unit of height
        const double ro = q.r1 + k * o[2];
        const double c[3] = {o[0] * o[0] + o[1] * o[1] - ro * ro,
                             2.0 * (o[0] * d[0] + o[1] * d[1] - k * d[2] * ro),
                             d[0] * d[0] + d[1] * d[1] - k * k * d[2] * d[2]};
        n = rootsIn(c, 2, lo, hi, roots);
        return firstRoot(roots, n, lo, hi, [&](double t) {
            const Vec p = add(o, scale(d, t));
            const double r = q.r1 + k * p[2];
            if (p[2] < 0.0 || p[2] > q.height || r < 0.0) return false;
            hit.t = t;
            hit.normal = {p[0], p[1], -k * r};
            if (p[0] == 0.0 && p[1] == 0.0) hit.normal = {0.0, 0.0, k > 0.0 ? -1.0 : 1.0};
            hit.u = turn(p[1], p[0]);
            hit.v = p[2] / q.height;
            return true;
        });
    }
    case Shape::Disk: {
        if (d[2] == 0.0) return false;
        const double t = -o[2] / d[2];
        if (!(t > lo && t <= hi)) return false;
        const double x = o[0] + t * d[0], y = o[1] + t * d[1];
        const double rho = std::hypot(x, y);
        if (rho < q.r1 || rho > q.r2) return false;
        hit.t = t;
        hit.normal = {0.0, 0.0, 1.0};
        hit.u = turn(y, x);
        hit.v = (rho - q.r1) / (q.r2 - q.r1);
        return true;
    }
    case Shape::Torus: {
        // In units of the local distance along the ray, measured from the
        // ray's point nearest the centre, so that the quartic's terms stay
        // of the torus's size whatever the ray's.
        const double len = length(d);
        const Vec dn = scale(d, 1.0 / len);
        const double s0 = -dot(o, dn);
        const Vec p0 = add(o, scale(dn, s0));
        const double outer = q.r1 + q.r2;
        const double g = dot(p0, p0);
        if (g > outer * outer) return false;
        const double half = std::sqrt(outer * outer - g);
        const double from = std::max(-half, lo * len - s0), to = std::min(half, hi * len - s0);
        if (!(from <= to)) return false;
        const double R2 = q.r1 * q.r1;
        const double h = dot(p0, dn);
        const double K = g + R2 - q.r2 * q.r2;
        const double P = dn[0] * dn[0] + dn[1] * dn[1];
        const double Q = p0[0] * dn[0] + p0[1] * dn[1];
        const double S = p0[0] * p0[0] + p0[1] * p0[1];
        const double c[5] = {K * K - 4.0 * R2 * S, 4.0 * h * K - 8.0 * R2 * Q,
                             4.0 * h * h + 2.0 * K - 4.0 * R2 * P, 4.0 * h, 1.0};
        n = rootsIn(c, 4, from, to, roots);
        for (int i = 0; i < n; ++i) {
            const double t = (roots[i] + s0) / len;
            if (!(t > lo && t <= hi)) continue;
            const Vec p = add(p0, scale(dn, roots[i]));
            const double rho = std::hypot(p[0], p[1]);
            const double m = dot(p, p) + R2 - q.r2 * q.r2;
            hit.t = t;
            hit.normal = {p[0] * (m - 2.0 * R2), p[1] * (m - 2.0 * R2), p[2] * m};
            hit.u = turn(p[1], p[0]);
            hit.v = turn(p[2], rho - q.r1);
            return true;
        }
        return false;
    }
    }
    return false;
}

// The local extent of a quadric: lower and upper corners.
void localBox(const Quadric& q, Vec& lo, Vec& hi)
{
    switch (q.shape) {
    case Shape::Sphere:
        lo = {-q.r1, -q.r1, -q.r1};
        hi = {q.r1, q.r1, q.r1};
        return;
    case Shape::Cylinder:
    case Shape::Cone: {
        const double r = std::max(q.r1, q.r2);
        lo = {-r, -r, 0.0};
        hi = {r, r, q.height};
        return;
    }
    case Shape::Disk:
        lo = {-q.r2, -q.r2, 0.0};
        hi = {q.r2, q.r2, 0.0};
        return;
    case Shape::Torus: {
        const double r = q.r1 + q.r2;
        lo = {-r, -r, -q.r2};
        hi = {r, r, q.r2};
        return;
    }
    }
}

// A frame with `z` as its third axis; the first axis is fixed by `z` alone.
Affine frameAlong(const Vec& origin, const Vec& z)
{
    const Vec helper = std::fabs(z[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    const Vec x = unit(cross(helper, z), Vec{1, 0, 0});
    const Vec y = cross(z, x);
    Affine f;
    for (int i = 0; i < 3; ++i) {
        f.a[i][0] = x[i];
        f.a[i][1] = y[i];
        f.a[i][2] = z[i];
    }
    f.b = origin;
    return f;
}

// The quadric of a primitive; false when it has no extent and is left out.
bool makeQuadric(const PrimitiveGeometry& g, const Affine& place, Quadric& q)
{
    const double* p = g.params;
    Affine frame;
    auto along = [&](const double* a, const double* b, double& height) {
        const Vec axis = sub(fromArray(b), fromArray(a));
        height = length(axis);
        if (!(height > 0.0) || !std::isfinite(height)) return false;
        frame = frameAlong(fromArray(a), scale(axis, 1.0 / height));
        return true;
    };
    switch (g.kind) {
    case kSpherePrimitive:
        if (g.paramCount < 4 || !(p[3] > 0.0)) return false;
        q.shape = Shape::Sphere;
        q.r1 = p[3];
        frame.b = fromArray(p);
        break;
    case kCylinderPrimitive:
        if (g.paramCount < 7 || !(p[6] > 0.0) || !along(p, p + 3, q.height)) return false;
        q.shape = Shape::Cylinder;
        q.r1 = q.r2 = p[6];
        break;
    case kConePrimitive:
        if (g.paramCount < 8 || !(p[6] > 0.0 || p[7] > 0.0) || !along(p, p + 3, q.height)) return false;
        q.shape = Shape::Cone;
        q.r1 = p[6];
        q.r2 = p[7];
        break;
    case kDiskPrimitive: {
        if (g.paramCount < 8 || !(p[7] > p[6])) return false;
        const Vec normal = unit(fromArray(p + 3), Vec{0, 0, 0});
        if (length(normal) == 0.0) return false;
        q.shape = Shape::Disk;
        q.r1 = p[6];
        q.r2 = p[7];
        frame = frameAlong(fromArray(p), normal);
        break;
    }
    case kTorusPrimitive: {
        double unused = 0.0;
        if (g.paramCount < 8 || !(p[7] > 0.0) || !along(p, p + 3, unused)) return false;
        q.shape = Shape::Torus;
        q.r1 = p[6];
        q.r2 = p[7];
        break;
    }
    default:
        return false;
    }
    q.toWorld = compose(place, frame);
    if (!invert(q.toWorld, q.toLocal)) return false;
    Vec lo = {0, 0, 0}, hi = {0, 0, 0};
    localBox(q, lo, hi);
    Vec wlo = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, whi = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec c = q.toWorld.point(
            {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]});
        for (int i = 0; i < 3; ++i) {
            wlo[i] = std::min(wlo[i], c[i]);
            whi[i] = std::max(whi[i], c[i]);
        }
    }
    // Widened by a little more than float rounding, so that the box holds
    // the surface whichever way its corners round.
    for (int i = 0; i < 3; ++i) {
        const double pad = 1e-6 * std::max({1.0, std::fabs(wlo[i]), std::fabs(whi[i])});
        q.bounds[i] = std::nextafter(float(wlo[i] - pad), -HUGE_VALF);
        q.bounds[i + 3] = std::nextafter(float(whi[i] + pad), HUGE_VALF);
        if (!std::isfinite(q.bounds[i]) || !std::isfinite(q.bounds[i + 3])) return false;
    }
    return true;
}

// --- Triangles --------------------------------------------------------------

// An allocator whose resize leaves new numbers unset: arrays of millions of
// triangles are filled by threads right after, and need no zeros first.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using Numbers = std::vector<uint32_t, UnsetAllocator<uint32_t>>;

struct TriangleMesh {
    Numbers indices; // three a triangle
    Numbers items;   // the item of each triangle
    Numbers parts;   // its polygon in the item
    RTCGeometry geometry = nullptr;
};

// The triangles of a polygon of `n` vertices (positions through `index`),
// by clipping ears in the plane it mostly faces; a polygon too twisted for
// that gives the rest as a fan.
template <class Index>
void triangulate(uint32_t n, const Index& index, const float* v, std::vector<std::array<uint32_t, 3>>& out)
{
    auto at = [&](uint32_t i) {
        const size_t k = size_t(index(i)) * 3;
        return Vec{v[k], v[k + 1], v[k + 2]};
    };
    if (n == 3) {
        out.push_back({index(0), index(1), index(2)});
        return;
    }
    Vec normal = {0, 0, 0};
    for (uint32_t i = 0; i < n; ++i) {
        const Vec a = at(i), b = at((i + 1) % n);
        normal = add(normal, {(a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]),
                              (a[0] - b[0]) * (a[1] + b[1])});
    }
    const int drop = std::fabs(normal[0]) > std::fabs(normal[1])
                         ? (std::fabs(normal[0]) > std::fabs(normal[2]) ? 0 : 2)
                         : (std::fabs(normal[1]) > std::fabs(normal[2]) ? 1 : 2);
    const int ax = (drop + 1) % 3, ay = (drop + 2) % 3;
    const double sign = normal[drop] >= 0.0 ? 1.0 : -1.0;
    std::vector<uint32_t> ring(n);
    for (uint32_t i = 0; i < n; ++i)
        ring[i] = i;
    auto area2 = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vec pa = at(a), pb = at(b), pc = at(c);
        return sign * ((pb[ax] - pa[ax]) * (pc[ay] - pa[ay]) - (pb[ay] - pa[ay]) * (pc[ax] - pa[ax]));
    };
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3 && guard < ring.size()) {
        const size_t m = ring.size();
        const uint32_t a = ring[(i + m - 1) % m], b = ring[i % m], c = ring[(i + 1) % m];
        bool ear = area2(a, b, c) > 0.0;
        for (size_t k = 0; ear && k < m; ++k) {
            const uint32_t p = ring[k];
            if (p == a || p == b || p == c) continue;
            ear = !(area2(a, b, p) >= 0.0 && area2(b, c, p) >= 0.0 && area2(c, a, p) >= 0.0);
        }
        if (ear) {
            out.push_back({index(a), index(b), index(c)});
            ring.erase(ring.begin() + long(i % m));
            guard = 0;
            if (i >= ring.size()) i = 0;
        } else {
            ++guard;
            i = (i + 1) % m;
        }
    }
    for (size_t k = 1; k + 1 < ring.size(); ++k)
        out.push_back({index(ring[0]), index(ring[k]), index(ring[k + 1])});
}

// The hit of a double ray on a triangle's plane, as barycentric weights of
// its second and third vertex; false when the ray runs along the plane.
bool solveTriangle(const Vec& o, const Vec& d, const Vec& p0, const Vec& p1, const Vec& p2, double& t,
                   double& b1, double& b2)
{
    const Vec e1 = sub(p1, p0), e2 = sub(p2, p0);
    const Vec pv = cross(d, e2);
    const double det = dot(e1, pv);
    if (det == 0.0 || !std::isfinite(det)) return false;
    const Vec tv = sub(o, p0);
    const Vec qv = cross(tv, e1);
    b1 = dot(tv, pv) / det;
    b2 = dot(d, qv) / det;
    t = dot(e2, qv) / det;
    return std::isfinite(t);
}

// The context of one query: the kernel's own first, then the double ray and
// the quadric hit found, which the callbacks reach through it.
struct TraceContext {
    RTCIntersectContext base;
    const Ray* ray = nullptr;
    LocalHit local;
    uint32_t quadric = 0;
};

void setRay(const Ray& ray, RTCRay& r)
{
    r.org_x = float(ray.origin[0]);
    r.org_y = float(ray.origin[1]);
    r.org_z = float(ray.origin[2]);
    r.dir_x = float(ray.direction[0]);
    r.dir_y = float(ray.direction[1]);
    r.dir_z = float(ray.direction[2]);
    r.tnear = float(std::max(0.0, ray.tnear));
    r.tfar = ray.tfar >= double(HUGE_VALF) ? HUGE_VALF : float(ray.tfar);
    r.time = 0.0f;
    r.mask = 0xFFFFFFFFu;
    r.id = 0;
    r.flags = 0;
}

// The kernel takes rays in single precision: a ray it cannot hold is met
// by nothing.
bool rayUsable(const Ray& ray)
{
    constexpr double most = 1e30;
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(ray.origin[i]) < most) || !(std::fabs(ray.direction[i]) < most)) return false;
    return (ray.direction[0] != 0.0 || ray.direction[1] != 0.0 || ray.direction[2] != 0.0) &&
           ray.tnear <= ray.tfar && !std::isnan(ray.tnear) && !std::isnan(ray.tfar);
}

// Whether a triangle of the vertices has an area against the size of its
// edges (else it is a line or a point, which no ray meets).
bool hasArea(const float* v, uint32_t i0, uint32_t i1, uint32_t i2)
{
    const float* a = v + size_t(i0) * 3;
    const float* b = v + size_t(i1) * 3;
    const float* c = v + size_t(i2) * 3;
    const double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double area2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    const double edge2 = std::max(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2],
                                  e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
    return area2 > 1e-24 * edge2 * edge2;
}

// The kernel's device, made on first use and kept while scenes are built
// with the same thread count: a device starts its own worker threads, which
// a device of each scene would start again for every render. The kernel's
// thread limit is process-wide, so one device lives at a time: another
// thread count replaces it once the scenes built on it are gone.
struct SharedDevice {
    std::mutex mutex;
    RTCDevice device = nullptr;
    int threads = 0;
    int scenes = 0;
};
SharedDevice& shared()
{
    static SharedDevice d;
    return d;
}

RTCDevice takeDevice(const EmbreeFunctions& rtc, int threads)
{
    SharedDevice& d = shared();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.device != nullptr && d.threads != threads && d.scenes == 0) {
        rtc.releaseDevice(d.device);
        d.device = nullptr;
    }
    if (d.device == nullptr) {
        const std::string config = threads > 0 ? "threads=" + std::to_string(threads) : "";
        d.device = rtc.newDevice(config.c_str());
        d.threads = threads;
    }
    if (d.device != nullptr) ++d.scenes;
    return d.device;
}

void giveBackDevice()
{
    SharedDevice& d = shared();
    std::lock_guard<std::mutex> lock(d.mutex);
    --d.scenes;
}

// Runs `step` on every chunk, here and on up to `workers` - 1 threads,
// each taking the next chunk not yet taken, and returns once every chunk
// is done. It waits for no thread that took none: on a loaded machine a
// thread may first run long after the others have done its share, and
// then leaves touching nothing but their shared count. Without threads
// it all runs here.
template <class Step> void everyChunk(uint32_t workers, uint32_t chunks, const Step& step)
{
    struct Count {
        std::atomic<uint32_t> next{0};
        std::atomic<uint32_t> done{0};
    };
    const auto count = std::make_shared<Count>();
    auto work = [count, chunks, &step] {
        uint32_t mine = 0;
        for (uint32_t c; (c = count->next.fetch_add(1, std::memory_order_relaxed)) < chunks; ++mine)
            step(c);
        if (mine != 0 && count->done.fetch_add(mine, std::memory_order_acq_rel) + mine == chunks)
            count->done.notify_all();
    };
    try {
        for (uint32_t w = 1; w < std::min(workers, chunks); ++w)
            std::thread(work).detach();
    } catch (const std::system_error&) {
    }
    work();
    for (uint32_t d; (d = count->done.load(std::memory_order_acquire)) < chunks;)
        count->done.wait(d, std::memory_order_acquire);
}

} // namespace

struct RayScene::Impl {
    EmbreeFunctions functions;
    const EmbreeFunctions* rtc = nullptr;
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    size_t items = 0;
    std::vector<float> vertices; // three floats a vertex and one of padding the kernel reads past the end
    // The vertex normals and texture coordinates of the items that have
    // them: the primitive's own arrays, or normals turned by the item's
    // transform, kept here.
    struct ItemArrays {
        uint32_t base = 0; // the item's first vertex
        const float* normals = nullptr;
        const float* texCoords = nullptr;
        size_t turnedNormals = SIZE_MAX; // where they start in `turned`
    };
    std::vector<ItemArrays> itemArrays;
    std::vector<float> turned;
    TriangleMesh meshes[2];
    // A long run of a large mesh's triangles that are all kept as they
    // stand is a geometry of its own, on the primitive's own indices:
    // millions of triangles are then neither copied nor numbered.
    struct SharedMesh {
        uint32_t item = 0;
        uint32_t firstPart = 0; // the polygon of its first triangle in the item
        uint32_t base = 0;      // the item's first vertex in `vertices`
        uint32_t vertexCount = 0;
        uint32_t triangles = 0;
        const uint32_t* indices = nullptr; // the primitive's, three a triangle
        bool casts = true;
        RTCGeometry geometry = nullptr;
    };
    std::vector<SharedMesh> sharedMeshes; // geometry kFirstSharedMesh and on
    std::vector<Quadric> quadrics;
    RTCGeometry quadricGeometry = nullptr;

    ~Impl()
    {
        if (rtc == nullptr) return;
        if (scene != nullptr) rtc->releaseScene(scene);
        for (TriangleMesh& m : meshes)
            if (m.geometry != nullptr) rtc->releaseGeometry(m.geometry);
        for (SharedMesh& m : sharedMeshes)
            if (m.geometry != nullptr) rtc->releaseGeometry(m.geometry);
        if (quadricGeometry != nullptr) rtc->releaseGeometry(quadricGeometry);
        if (device != nullptr) giveBackDevice();
    }

    Vec vertex(uint32_t i) const
    {
        return {vertices[size_t(i) * 3], vertices[size_t(i) * 3 + 1], vertices[size_t(i) * 3 + 2]};
    }

    // A triangle the kernel met: its item, its polygon there and its
    // vertices in `vertices`.
    struct Triangle {
        uint32_t item = 0;
        uint32_t part = 0;
        uint32_t vertex[3] = {0, 0, 0};
    };
    Triangle triangle(unsigned geometry, uint32_t primitive) const
    {
        Triangle t;
        if (geometry >= kFirstSharedMesh) {
            const SharedMesh& m = sharedMeshes[geometry - kFirstSharedMesh];
            t.item = m.item;
            t.part = m.firstPart + primitive;
            for (int k = 0; k < 3; ++k)
                t.vertex[k] = m.base + m.indices[size_t(primitive) * 3 + k];
        } else {
            const TriangleMesh& m = meshes[geometry];
            t.item = m.items[primitive];
            t.part = m.parts[primitive];
            for (int k = 0; k < 3; ++k)
                t.vertex[k] = m.indices[size_t(primitive) * 3 + k];
        }
        return t;
    }

    // Room for the vertices and triangles of every item at once: a scene
    // of a million single triangles must not grow its arrays a million times.
    void reserve(const RayItem* items, size_t count);
    bool addItem(uint32_t item, const RayItem& source, std::string& error);
    // The triangles of a mesh's polygons; a large mesh is shared out among
    // the build's threads, and its long runs of triangles that the kernel
    // can read as they stand become shared meshes.
    void addPolygons(TriangleMesh& mesh, const PrimitiveGeometry& g, const float* v, uint32_t first,
                     uint32_t item);
    int threads = 1; // of the build
    bool commit(const RaySceneOptions& options, std::string& error);
    bool trace(const Ray& ray, TraceContext& context, RTCRayHit& rh) const;
    void describe(const Ray& ray, const TraceContext& context, const RTCRayHit& rh, RayHit& hit) const;
};

namespace {

void quadricBounds(const RTCBoundsFunctionArguments* args)
{
    const auto* impl = static_cast<const RayScene::Impl*>(args->geometryUserPtr);
    const float* b = impl->quadrics[args->primID].bounds;
    RTCBounds* out = args->bounds_o;
    out->lower_x = b[0];
    out->lower_y = b[1];
    out->lower_z = b[2];
    out->upper_x = b[3];
    out->upper_y = b[4];
    out->upper_z = b[5];
}

// The ray of lane i: the double ray of the query when there is one lane,
// else the kernel's single-precision one.
Ray laneRay(const TraceContext* context, RTCRayN* r, unsigned n, unsigned i)
{
    Ray ray;
    if (n == 1 && context->ray != nullptr)
        ray = *context->ray;
    else {
        ray.origin[0] = RTCRayN_org_x(r, n, i);
        ray.origin[1] = RTCRayN_org_y(r, n, i);
        ray.origin[2] = RTCRayN_org_z(r, n, i);
        ray.direction[0] = RTCRayN_dir_x(r, n, i);
        ray.direction[1] = RTCRayN_dir_y(r, n, i);
        ray.direction[2] = RTCRayN_dir_z(r, n, i);
    }
    ray.tnear = std::max(ray.tnear, double(RTCRayN_tnear(r, n, i)));
    ray.tfar = std::min(ray.tfar, double(RTCRayN_tfar(r, n, i)));
    return ray;
}

bool quadricHit(const Quadric& q, const Ray& ray, LocalHit& hit)
{
    const Vec o = q.toLocal.point(fromArray(ray.origin));
    const Vec d = q.toLocal.vector(fromArray(ray.direction));
    // The near end is open so that a shadow ray leaving a surface does not
    // meet it again at its start.
    return hitLocal(q, o, d, ray.tnear, ray.tfar, hit);
}

void quadricIntersect(const RTCIntersectFunctionNArguments* args)
{
    const auto* impl = static_cast<const RayScene::Impl*>(args->geometryUserPtr);
    auto* context = reinterpret_cast<TraceContext*>(args->context);
    const Quadric& q = impl->quadrics[args->primID];
    RTCRayN* r = RTCRayHitN_RayN(args->rayhit, args->N);
    RTCHitN* h = RTCRayHitN_HitN(args->rayhit, args->N);
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] != -1) continue;
        LocalHit hit;
        if (!quadricHit(q, laneRay(context, r, args->N, i), hit)) continue;
        const float tf = float(hit.t);
        if (!(tf <= RTCRayN_tfar(r, args->N, i))) continue;
        RTCRayN_tfar(r, args->N, i) = tf;
        const Vec n = q.toLocal.transposed(hit.normal);
        RTCHitN_Ng_x(h, args->N, i) = float(n[0]);
        RTCHitN_Ng_y(h, args->N, i) = float(n[1]);
        RTCHitN_Ng_z(h, args->N, i) = float(n[2]);
        RTCHitN_u(h, args->N, i) = float(hit.u);
        RTCHitN_v(h, args->N, i) = float(hit.v);
        RTCHitN_primID(h, args->N, i) = args->primID;
        RTCHitN_geomID(h, args->N, i) = args->geomID;
        RTCHitN_instID(h, args->N, i, 0) = args->context->instID[0];
        if (args->N == 1) {
            context->local = hit;
            context->quadric = args->primID;
        }
    }
}

void quadricOccluded(const RTCOccludedFunctionNArguments* args)
{
    const auto* impl = static_cast<const RayScene::Impl*>(args->geometryUserPtr);
    const auto* context = reinterpret_cast<const TraceContext*>(args->context);
    const Quadric& q = impl->quadrics[args->primID];
    if (!q.casts) return;
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] != -1) continue;
        LocalHit hit;
        if (quadricHit(q, laneRay(context, args->ray, args->N, i), hit))
            RTCRayN_tfar(args->ray, args->N, i) = -HUGE_VALF;
    }
}

// Triangles that cast no shadow let every shadow ray through.
void passShadowRays(const RTCFilterFunctionNArguments* args)
{
    for (unsigned i = 0; i < args->N; ++i)
        args->valid[i] = 0;
}

} // namespace

void RayScene::Impl::reserve(const RayItem* items, size_t count)
{
    size_t vertexCount = 0, turnedCount = 0, triangles[2] = {0, 0};
    for (size_t i = 0; i < count; ++i) {
        PrimitiveGeometry g;
        if (!primitiveGeometry(items[i].primitive, g)) continue;
        if (g.kind != kPolygonPrimitive && g.kind != kMeshPrimitive) continue;
        vertexCount += g.vertexCount;
        if (g.normals != nullptr && items[i].transform != nullptr) turnedCount += g.vertexCount;
        // At most two triangles a mesh polygon: room not filled is never
        // touched, so it costs no memory.
        const size_t n = g.kind == kMeshPrimitive ? size_t(g.polygonCount) * 2
                                                  : (g.vertexCount >= 3 ? size_t(g.vertexCount) - 2 : 0);
        triangles[g.shadowCast != 0 ? kCasterMesh : kOtherMesh] += n;
    }
    if (vertexCount >= kMostPrimitives || triangles[0] >= 2 * kMostPrimitives ||
        triangles[1] >= 2 * kMostPrimitives)
        return; // the items are refused as they are added
    vertices.reserve(vertexCount * 3 + 1);
    turned.reserve(turnedCount * 3);
    for (unsigned m : {kCasterMesh, kOtherMesh}) {
        meshes[m].indices.reserve(triangles[m] * 3);
        meshes[m].items.reserve(triangles[m]);
        meshes[m].parts.reserve(triangles[m]);
    }
}

bool RayScene::Impl::addItem(uint32_t item, const RayItem& source, std::string& error)
{
    PrimitiveGeometry g;
    if (!primitiveGeometry(source.primitive, g)) {
        error = "The ray scene's item " + std::to_string(item) + " is not a live primitive.";
        return false;
    }
    Affine place;
    if (source.transform != nullptr) {
        for (int i = 0; i < 16; ++i)
            if (!std::isfinite(source.transform[i])) {
                error = "The transform of the ray scene's item " + std::to_string(item) + " is not finite.";
                return false;
            }
        place = fromRowMatrix(source.transform);
    }
    if (g.kind >= kCylinderPrimitive && g.kind <= kTorusPrimitive) {
        Quadric q;
        q.item = item;
        q.casts = g.shadowCast != 0;
        if (makeQuadric(g, place, q)) {
            if (quadrics.size() >= kMostPrimitives) {
                error = "The ray scene holds more quadrics than the ray tracer takes.";
                return false;
            }
            quadrics.push_back(q);
        }
        return true;
    }
    if ((g.kind != kPolygonPrimitive && g.kind != kMeshPrimitive) || g.positions == nullptr ||
        g.vertexCount < 3)
        return true; // polylines are edges
    const size_t base = vertices.size() / 3;
    if (base + g.vertexCount >= kMostPrimitives) {
        error = "The ray scene holds more vertices than the ray tracer takes.";
        return false;
    }
    const bool moved = source.transform != nullptr;
    if (moved) {
        for (uint32_t i = 0; i < g.vertexCount; ++i) {
            const Vec p = place.point({g.positions[i * 3], g.positions[i * 3 + 1], g.positions[i * 3 + 2]});
            for (int k = 0; k < 3; ++k)
                vertices.push_back(float(p[k]));
        }
    } else {
        vertices.insert(vertices.end(), g.positions, g.positions + size_t(g.vertexCount) * 3);
    }
    ItemArrays& arrays = itemArrays[item];
    arrays.base = uint32_t(base);
    arrays.texCoords = g.texCoords;
    if (g.normals != nullptr) {
        Affine inverse;
        if (moved && invert(place, inverse)) {
            arrays.turnedNormals = turned.size();
            for (uint32_t i = 0; i < g.vertexCount; ++i) {
                const Vec n =
                    inverse.transposed({g.normals[i * 3], g.normals[i * 3 + 1], g.normals[i * 3 + 2]});
                for (int k = 0; k < 3; ++k)
                    turned.push_back(float(n[k]));
            }
        } else {
            arrays.normals = g.normals;
        }
    }
    TriangleMesh& mesh = meshes[g.shadowCast != 0 ? kCasterMesh : kOtherMesh];
    const float* v = vertices.data() + base * 3;
    const uint32_t first = uint32_t(base);
    auto keep = [&](uint32_t i0, uint32_t i1, uint32_t i2, uint32_t part) {
        if (!hasArea(v, i0, i1, i2)) return;
        mesh.indices.insert(mesh.indices.end(), {first + i0, first + i1, first + i2});
        mesh.items.push_back(item);
        mesh.parts.push_back(part);
    };
    if (g.kind == kPolygonPrimitive) {
        if (g.vertexCount == 3) {
            keep(0, 1, 2, 0);
        } else {
            std::vector<std::array<uint32_t, 3>> triangles;
            triangulate(
                g.vertexCount, [](uint32_t i) { return i; }, g.positions, triangles);
            for (const auto& t : triangles)
                keep(t[0], t[1], t[2], 0);
        }
    } else if (g.polygonSizes != nullptr && g.indices != nullptr) {
        addPolygons(mesh, g, v, first, item);
    }
    if (mesh.items.size() >= kMostPrimitives) {
        error = "The ray scene holds more triangles than the ray tracer takes.";
        return false;
    }
    return true;
}

void RayScene::Impl::addPolygons(TriangleMesh& mesh, const PrimitiveGeometry& g, const float* v,
                                 uint32_t first, uint32_t item)
{
    constexpr uint32_t kPerThread = 1u << 15; // polygons a thread takes at least
    constexpr uint32_t kChunk = 1u << 12;     // polygons a thread takes at a time
    const uint32_t workers = std::clamp(g.polygonCount / kPerThread, 1u, uint32_t(std::max(1, threads)));
    const uint32_t chunks = std::max(1u, uint32_t((uint64_t(g.polygonCount) + kChunk - 1) / kChunk));
    std::vector<uint32_t> from(chunks + 1);
    std::vector<size_t> at(chunks + 1);
    for (uint32_t c = 0; c <= chunks; ++c)
        from[c] = uint32_t(uint64_t(g.polygonCount) * c / chunks);
    size_t offset = 0;
    uint32_t notTriangles = 0;
    for (uint32_t c = 0, p = 0; c < chunks; ++c) {
        at[c] = offset;
        for (; p < from[c + 1]; ++p) {
            offset += g.polygonSizes[p];
            notTriangles |= g.polygonSizes[p] ^ 3u;
        }
    }
    // Calls `take(i0, i1, i2, polygon)` for each triangle with an area of
    // the polygons from `begin` to `end`, whose indices start at `k`, in order.
    auto eachTriangle = [&](uint32_t begin, uint32_t end, size_t k, auto take) {
        for (uint32_t p = begin; p < end; ++p) {
            const uint32_t n = g.polygonSizes[p];
            const uint32_t* ix = g.indices + k;
            k += n;
            bool inRange = n == 3 || n == 4;
            for (uint32_t j = 0; inRange && j < n; ++j)
                inRange = ix[j] < g.vertexCount;
            if (!inRange) continue;
            // A quadrilateral splits along its diagonal from vertex 0 to 2.
            for (uint32_t t = 0; t < (n == 4 ? 2u : 1u); ++t) {
                const uint32_t i0 = ix[t * 2], i1 = ix[t * 2 + 1], i2 = ix[(t * 2 + 2) % n];
                if (hasArea(v, i0, i1, i2)) take(i0, i1, i2, p);
            }
        }
    };
    const bool triangles = notTriangles == 0 && g.polygonCount >= kPerThread;
    const size_t before = mesh.items.size();
    if (workers == 1 && !triangles) {
        eachTriangle(0, g.polygonCount, 0, [&](uint32_t i0, uint32_t i1, uint32_t i2, uint32_t p) {
            mesh.indices.insert(mesh.indices.end(), {first + i0, first + i1, first + i2});
            mesh.parts.push_back(p);
        });
        mesh.items.resize(mesh.parts.size(), item);
        return;
    }
    // The stretches of polygons each chunk copies, with the triangles they
    // hold; each chunk writes its own where the counts before it put them,
    // so that nothing is copied twice.
    struct Piece {
        uint32_t begin, end;
        size_t k; // its first index
    };
    std::vector<std::vector<Piece>> pieces(chunks);
    std::vector<size_t> starts(chunks + 1, 0);
    if (!triangles) {
        everyChunk(workers, chunks, [&](uint32_t c) {
            size_t count = 0;
            eachTriangle(from[c], from[c + 1], at[c],
                         [&](uint32_t, uint32_t, uint32_t, uint32_t) { ++count; });
            starts[c + 1] = count;
        });
        for (uint32_t c = 0; c < chunks; ++c)
            pieces[c].push_back({from[c], from[c + 1], at[c]});
    } else {
        // A large mesh of triangles: each chunk notes its triangles that
        // cannot be kept as they stand (indices out of range, no area); the
        // long runs between are shared meshes and the rest is copied. A
        // chunk of more such triangles than it notes is copied whole.
        constexpr uint32_t kMostNoted = 32;
        constexpr uint32_t kShortestShared = 1u << 14;
        std::vector<uint32_t> noted(size_t(chunks) * kMostNoted);
        std::vector<uint32_t> leftOut(chunks, 0);
        everyChunk(workers, chunks, [&](uint32_t c) {
            uint32_t n = 0;
            for (uint32_t p = from[c]; p < from[c + 1]; ++p) {
                const uint32_t* ix = g.indices + size_t(p) * 3;
                if (ix[0] < g.vertexCount && ix[1] < g.vertexCount && ix[2] < g.vertexCount &&
                    hasArea(v, ix[0], ix[1], ix[2]))
                    continue;
                if (n < kMostNoted) noted[size_t(c) * kMostNoted + n] = p;
                ++n;
            }
            leftOut[c] = n;
        });
        // The stretches not shared, in order: those triangles, and the
        // chunks copied whole.
        std::vector<std::pair<uint32_t, uint32_t>> holes;
        for (uint32_t c = 0; c < chunks; ++c) {
            if (leftOut[c] > kMostNoted)
                holes.emplace_back(from[c], from[c + 1]);
            else
                for (uint32_t i = 0; i < leftOut[c]; ++i)
                    holes.emplace_back(noted[size_t(c) * kMostNoted + i],
                                       noted[size_t(c) * kMostNoted + i] + 1);
        }
        holes.emplace_back(g.polygonCount, g.polygonCount);
        std::vector<std::pair<uint32_t, uint32_t>> copied;
        auto copy = [&](uint32_t begin, uint32_t end) {
            if (begin == end) return;
            if (!copied.empty() && copied.back().second == begin)
                copied.back().second = end;
            else
                copied.emplace_back(begin, end);
        };
        uint32_t p = 0;
        for (const auto& [begin, end] : holes) {
            if (begin - p >= kShortestShared) {
                SharedMesh shared;
                shared.item = item;
                shared.firstPart = p;
                shared.base = first;
                shared.vertexCount = g.vertexCount;
                shared.triangles = begin - p;
                shared.indices = g.indices + size_t(p) * 3;
                shared.casts = g.shadowCast != 0;
                sharedMeshes.push_back(shared);
            } else {
                copy(p, begin);
            }
            copy(begin, end);
            p = end;
        }
        // The copied stretches cut at the chunks' ends, each with its
        // triangles: its polygons less the chunk's noted ones inside it, or
        // less all the chunk left out when it is copied whole.
        uint32_t c = 0;
        for (auto [begin, end] : copied)
            while (begin < end) {
                while (from[c + 1] <= begin)
                    ++c;
                const uint32_t stop = std::min(end, from[c + 1]);
                size_t count = stop - begin;
                if (leftOut[c] > kMostNoted)
                    count -= leftOut[c];
                else
                    for (uint32_t i = 0; i < leftOut[c]; ++i) {
                        const uint32_t q = noted[size_t(c) * kMostNoted + i];
                        if (q >= begin && q < stop) --count;
                    }
                pieces[c].push_back({begin, stop, size_t(begin) * 3});
                starts[c + 1] += count;
                begin = stop;
            }
    }
    starts[0] = before;
    for (uint32_t c = 0; c < chunks; ++c)
        starts[c + 1] += starts[c];
    if (starts[chunks] == before) return;
    mesh.indices.resize(starts[chunks] * 3);
    mesh.parts.resize(starts[chunks]);
    mesh.items.resize(starts[chunks]);
    std::vector<uint32_t> busy; // the chunks with pieces to copy
    for (uint32_t c = 0; c < chunks; ++c)
        if (!pieces[c].empty()) busy.push_back(c);
    // A few chunks left to copy are quicker copied here than on threads.
    const uint32_t copiers = std::clamp(uint32_t(busy.size()) / (kPerThread / kChunk), 1u, workers);
    everyChunk(copiers, uint32_t(busy.size()), [&](uint32_t b) {
        const uint32_t c = busy[b];
        size_t t = starts[c];
        uint32_t* indices = mesh.indices.data();
        uint32_t* parts = mesh.parts.data();
        for (const Piece& piece : pieces[c])
            eachTriangle(piece.begin, piece.end, piece.k,
                         [&](uint32_t i0, uint32_t i1, uint32_t i2, uint32_t p) {
                             indices[t * 3] = first + i0;
                             indices[t * 3 + 1] = first + i1;
                             indices[t * 3 + 2] = first + i2;
                             parts[t++] = p;
                         });
        std::fill(mesh.items.begin() + long(starts[c]), mesh.items.begin() + long(starts[c + 1]), item);
    });
}

bool RayScene::Impl::commit(const RaySceneOptions& options, std::string& error)
{
    device = takeDevice(*rtc, std::max(0, options.buildThreads));
    if (device == nullptr) {
        error = "Photorendering is not available: the ray tracer could not start on this processor.";
        return false;
    }
    scene = rtc->newScene(device);
    rtc->setSceneBuildQuality(scene, RTC_BUILD_QUALITY_MEDIUM);
    for (ItemArrays& arrays : itemArrays)
        if (arrays.turnedNormals != SIZE_MAX) arrays.normals = turned.data() + arrays.turnedNormals;
    vertices.push_back(0.0f);
    for (unsigned id : {kCasterMesh, kOtherMesh}) {
        TriangleMesh& m = meshes[id];
        if (m.items.empty()) continue;
        m.geometry = rtc->newGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        rtc->setSharedGeometryBuffer(m.geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                     vertices.data(), 0, 3 * sizeof(float), (vertices.size() - 1) / 3);
        rtc->setSharedGeometryBuffer(m.geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, m.indices.data(),
                                     0, 3 * sizeof(uint32_t), m.items.size());
        if (id == kOtherMesh) rtc->setGeometryOccludedFilterFunction(m.geometry, passShadowRays);
        rtc->commitGeometry(m.geometry);
        rtc->attachGeometryByID(scene, m.geometry, id);
    }
    for (size_t k = 0; k < sharedMeshes.size(); ++k) {
        SharedMesh& m = sharedMeshes[k];
        m.geometry = rtc->newGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        rtc->setSharedGeometryBuffer(m.geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                     vertices.data(), size_t(m.base) * 3 * sizeof(float), 3 * sizeof(float),
                                     m.vertexCount);
        rtc->setSharedGeometryBuffer(m.geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, m.indices, 0,
                                     3 * sizeof(uint32_t), m.triangles);
        if (!m.casts) rtc->setGeometryOccludedFilterFunction(m.geometry, passShadowRays);
        rtc->commitGeometry(m.geometry);
        rtc->attachGeometryByID(scene, m.geometry, unsigned(kFirstSharedMesh + k));
    }
    if (!quadrics.empty()) {
        quadricGeometry = rtc->newGeometry(device, RTC_GEOMETRY_TYPE_USER);
        rtc->setGeometryUserPrimitiveCount(quadricGeometry, unsigned(quadrics.size()));
        rtc->setGeometryUserData(quadricGeometry, this);
        rtc->setGeometryBoundsFunction(quadricGeometry, quadricBounds, this);
        rtc->setGeometryIntersectFunction(quadricGeometry, quadricIntersect);
        rtc->setGeometryOccludedFunction(quadricGeometry, quadricOccluded);
        rtc->commitGeometry(quadricGeometry);
        rtc->attachGeometryByID(scene, quadricGeometry, kQuadrics);
    }
    rtc->commitScene(scene);
    const RTCError code = rtc->getDeviceError(device);
    if (code != RTC_ERROR_NONE) {
        error = "The ray scene could not be built (ray tracer error " + std::to_string(int(code)) + ").";
        return false;
    }
    return true;
}

bool RayScene::Impl::trace(const Ray& ray, TraceContext& context, RTCRayHit& rh) const
{
    if (!rayUsable(ray)) return false;
    rtcInitIntersectContext(&context.base);
    context.ray = &ray;
    setRay(ray, rh.ray);
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.primID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtc->intersect1(scene, &context.base, &rh);
    return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}

void RayScene::Impl::describe(const Ray& ray, const TraceContext& context, const RTCRayHit& rh,
                              RayHit& hit) const
{
    const Vec o = fromArray(ray.origin), d = fromArray(ray.direction);
    hit = RayHit();
    if (rh.hit.geomID == kQuadrics) {
        const Quadric& q = quadrics[context.quadric];
        hit.item = q.item;
        hit.t = context.local.t;
        const Vec n = unit(q.toLocal.transposed(context.local.normal), Vec{0, 0, 1});
        toArray(n, hit.geometricNormal);
        toArray(n, hit.shadingNormal);
        hit.hasTexCoords = true;
        hit.u = context.local.u;
        hit.v = context.local.v;
    } else {
        const Triangle tri = triangle(rh.hit.geomID, rh.hit.primID);
        const uint32_t* ix = tri.vertex;
        hit.item = tri.item;
        hit.part = tri.part;
        const Vec p0 = vertex(ix[0]), p1 = vertex(ix[1]), p2 = vertex(ix[2]);
        double t = rh.ray.tfar, b1 = rh.hit.u, b2 = rh.hit.v;
        if (!solveTriangle(o, d, p0, p1, p2, t, b1, b2)) {
            t = rh.ray.tfar;
            b1 = rh.hit.u;
            b2 = rh.hit.v;
        }
        // A hit on an edge solved again may fall a rounding step outside.
        b1 = std::clamp(b1, 0.0, 1.0);
        b2 = std::clamp(b2, 0.0, 1.0 - b1);
        const double b0 = 1.0 - b1 - b2;
        hit.t = t;
        const Vec ng = unit(cross(sub(p1, p0), sub(p2, p0)), Vec{0, 0, 1});
        toArray(ng, hit.geometricNormal);
        toArray(ng, hit.shadingNormal);
        const ItemArrays& arrays = itemArrays[hit.item];
        const uint32_t local[3] = {ix[0] - arrays.base, ix[1] - arrays.base, ix[2] - arrays.base};
        const double w[3] = {b0, b1, b2};
        if (arrays.normals != nullptr) {
            // Interpolated normals are brought to unit length here.
            Vec n = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const float* vn = arrays.normals + size_t(local[k]) * 3;
                n = add(n, scale(Vec{vn[0], vn[1], vn[2]}, w[k]));
            }
            toArray(unit(n, ng), hit.shadingNormal);
        }
        if (arrays.texCoords != nullptr) {
            hit.hasTexCoords = true;
            for (int k = 0; k < 3; ++k) {
                const float* t = arrays.texCoords + size_t(local[k]) * 2;
                hit.u += w[k] * t[0];
                hit.v += w[k] * t[1];
            }
        }
    }
    toArray(add(o, scale(d, hit.t)), hit.point);
    hit.frontFacing = dot(d, fromArray(hit.geometricNormal)) <= 0.0;
}

RayScene::RayScene(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
RayScene::~RayScene() = default;

std::unique_ptr<RayScene> RayScene::build(const RayItem* items, size_t count, const RaySceneOptions& options,
                                          std::string& error)
{
    error.clear();
    if (count != 0 && items == nullptr) {
        error = "The ray scene was given no items.";
        return nullptr;
    }
    if (count >= kMostPrimitives) {
        error = "The ray scene holds more items than the ray tracer takes.";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    const EmbreeFunctions* loaded = embreeFunctions(error);
    if (loaded == nullptr) return nullptr;
    // A copy of the slots: the scene stays usable should the loader forget
    // the library (its file stays mapped).
    impl->functions = *loaded;
    impl->rtc = &impl->functions;
    try {
        impl->items = count;
        impl->itemArrays.resize(count);
        impl->threads = options.buildThreads > 0 ? options.buildThreads
                                                 : int(std::max(1u, std::thread::hardware_concurrency()));
        impl->reserve(items, count);
        for (size_t i = 0; i < count; ++i)
            if (!impl->addItem(uint32_t(i), items[i], error)) return nullptr;
        if (!impl->commit(options, error)) return nullptr;
    } catch (const std::bad_alloc&) {
        error = "There is not enough memory for the ray scene.";
        return nullptr;
    }
    return std::unique_ptr<RayScene>(new RayScene(std::move(impl)));
}

std::unique_ptr<RayScene> RayScene::build(const PrimitiveReference* list, const RaySceneOptions& options,
                                          std::string& error)
{
    const uint32_t count = primitiveReferenceCount(list);
    std::vector<RayItem> items(count);
    for (uint32_t i = 0; i < count; ++i)
        items[i].primitive = primitiveReferenceGet(list, i);
    return build(items.data(), items.size(), options, error);
}

bool RayScene::intersect(const Ray& ray, RayHit& hit) const
{
    TraceContext context;
    RTCRayHit rh;
    if (!m_impl->trace(ray, context, rh)) return false;
    m_impl->describe(ray, context, rh, hit);
    return true;
}

bool RayScene::nearest(const Ray& ray, double& t, uint32_t& item) const
{
    TraceContext context;
    RTCRayHit rh;
    if (!m_impl->trace(ray, context, rh)) return false;
    if (rh.hit.geomID == kQuadrics) {
        t = context.local.t;
        item = m_impl->quadrics[context.quadric].item;
    } else {
        t = rh.ray.tfar;
        item = m_impl->triangle(rh.hit.geomID, rh.hit.primID).item;
    }
    return true;
}

bool RayScene::occluded(const Ray& ray) const
{
    if (!rayUsable(ray)) return false;
    TraceContext context;
    rtcInitIntersectContext(&context.base);
    context.ray = &ray;
    RTCRay r;
    setRay(ray, r);
    m_impl->rtc->occluded1(m_impl->scene, &context.base, &r);
    return r.tfar == -HUGE_VALF;
}

size_t RayScene::itemCount() const
{
    return m_impl->items;
}
size_t RayScene::triangleCount() const
{
    size_t count = m_impl->meshes[0].items.size() + m_impl->meshes[1].items.size();
    for (const Impl::SharedMesh& m : m_impl->sharedMeshes)
        count += m.triangles;
    return count;
}
size_t RayScene::quadricCount() const
{
    return m_impl->quadrics.size();
}

} // namespace engine
