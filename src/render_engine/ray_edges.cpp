// Edges from the first surface each pixel's ray meets: neighbours that met
// different items, or surfaces that turn sharply or step away from each
// other between them, have an edge between them.
#include "render_engine/ray_edges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "render_engine/ray_scene.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

// Surfaces whose normals differ by more than this angle fold (cos 30°).
constexpr double kCreaseCosine = 0.866;
// A step to the neighbour's point that leaves the surface's plane by more
// than this share of its length (sin 30°) goes to another surface.
constexpr double kStepShare = 0.5;

// The defaults stand for a ray that met nothing: the infinite depth makes a missed pixel lose each
// nearest-surface comparison against one that hit.
struct Seen {
    uint32_t item = kNoItem;
    uint32_t part = 0;
    double depth = std::numeric_limits<double>::infinity();
    double point[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1}; // the geometric normal, towards the eye
};

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Whether the step from a to b leaves a's plane.
bool stepsOff(const Seen& a, const Seen& b)
{
    // With a's normal (0, 0, 1), a step of (1, 0, 1) leaves the plane by 1, more than half its
    // length of 1.41, so it counts; a step of (1, 0, 0.2) leaves it by 0.2 against 0.51 and does
    // not.
    const double d[3] = {b.point[0] - a.point[0], b.point[1] - a.point[1], b.point[2] - a.point[2]};
    const double length = std::sqrt(dot3(d, d));
    return length > 0.0 && std::fabs(dot3(d, a.normal)) > kStepShare * length;
}

enum class Edge { None, Silhouette, Crease };

// The tests run from strongest to weakest and the first match wins, so a pair that is both a step
// and a fold counts as a silhouette.
Edge edgeBetween(const Seen& a, const Seen& b, const EdgeStyle& style)
{
    if (a.item == kNoItem && b.item == kNoItem) return Edge::None;
    if (a.item != b.item || a.item == kNoItem || b.item == kNoItem) return Edge::Silhouette;
    // The step has to leave both planes. With normals (0, 0, 1) and (1, 0, 0), a step of (1, 0,
    // 0.2) leaves only the second plane, so the pair falls through to the crease test.
    if (stepsOff(a, b) && stepsOff(b, a)) return Edge::Silhouette;
    if (dot3(a.normal, b.normal) < kCreaseCosine) return Edge::Crease;
    if (style.allEdges && a.part != b.part) return Edge::Crease;
    return Edge::None;
}

// A missing argument, or one of another kind, reads as off.
bool flag(const Shader* style, const char* name)
{
    Value v;
    return shaderGetArg(style, name, v) == kOk && v.type == kBoolean && v.i32 != 0;
}

} // namespace

EdgeStyle edgeStyle(const Shader* style, double lineThickness)
{
    // The defaults have `draw` off, so a null, dead or unrecognised style returns edges that
    // drawEdges skips.
    EdgeStyle edges;
    if (style == nullptr || !shaderIsLive(style)) return edges;
    const std::string& name = style->prototype->name;
    const bool sketch = name == "sketch" || name == "lines and shadow";
    if (!sketch && name != "vector") return edges;
    Value v;
    if (shaderGetArg(style, "line colour", v) == kOk && v.type == kColor)
        std::copy(v.colour, v.colour + 3, edges.colour);
    if (sketch) {
        // The finite test comes first because clamp passes a NaN through, and the width later
        // becomes an integer reach.
        if (shaderGetArg(style, "line width", v) == kOk && v.type == kSFloat && std::isfinite(v.sf))
            edges.width = std::clamp(double(v.sf), 1.0, 10.0);
    } else {
        edges.width = std::isfinite(lineThickness) ? std::clamp(lineThickness, 1.0, 10.0) : 1.0;
        // 13 is 8 + 4 + 1, so without a usable argument creases, silhouettes and hidden edges are
        // all on.
        uint32_t visible = 13;
        if (shaderGetArg(style, "visible edges", v) == kOk && (v.type == kBitField || v.type == kUInt32))
            visible = v.u32;
        edges.creases = (visible & 8u) != 0;
        edges.silhouettes = (visible & 4u) != 0;
        // Tied to creases because edgeBetween reports a change of part as a crease.
        edges.allEdges = edges.creases && flag(style, "show all edges");
        edges.hidden = (visible & 1u) != 0;
    }
    edges.draw = edges.creases || edges.silhouettes || edges.hidden;
    return edges;
}

// Works in passes: cast the rays, mark edge pixels, widen them into `painted`, then colour the
// frame. The frame is written only in the last pass, so an interrupted cast leaves it as it was.
Status drawEdges(const RayScene& scene, const RayGrid& grid, double tnear, double tfar,
                 const EdgeStyle& style, const TileOptions& options, const PixelRect& area, Image* frame,
                 std::vector<uint8_t>& painted)
{
    const int width = frame->width, height = frame->height;
    // Sized and zeroed before any early return, so the caller gets a full mask even when nothing
    // is drawn.
    painted.assign(size_t(width) * size_t(height), 0);
    const int left = std::max(0, area.left), right = std::min(width - 1, area.right);
    const int top = std::max(0, area.top), bottom = std::min(height - 1, area.bottom);
    if (!style.draw || left > right || top > bottom) return kOk;
    const auto at = [&](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    std::vector<Seen> seen(size_t(width) * size_t(height));
    std::vector<Seen> behind(style.hidden ? seen.size() : 0);
    TileOptions rays = options;
    rays.useSubImage = true;
    rays.subImage = {left, top, right, bottom};
    // Each call writes only its own pixel's entries in vectors sized beforehand, so the order of
    // the calls does not matter.
    const Status status = renderTiles(width, height, rays, [&](int x, int y, int) {
        Ray ray;
        for (int k = 0; k < 3; ++k) {
            ray.origin[k] = grid.origin[k] + x * grid.originStepX[k] + y * grid.originStepY[k];
            ray.direction[k] = grid.direction[k] + x * grid.directionStepX[k] + y * grid.directionStepY[k];
        }
        ray.tnear = tnear;
        ray.tfar = tfar;
        const auto keep = [](const RayHit& hit, Seen& s) {
            s.item = hit.item;
            s.part = hit.part;
            s.depth = hit.t;
            // Back-facing hits have their normal flipped; otherwise two adjoining polygons of
            // opposite winding would seem to fold by 180 degrees.
            const double turn = hit.frontFacing ? 1.0 : -1.0;
            for (int k = 0; k < 3; ++k) {
                s.point[k] = hit.point[k];
                s.normal[k] = hit.geometricNormal[k] * turn;
            }
        };
        RayHit hit;
        if (!scene.intersect(ray, hit)) return;
        keep(hit, seen[at(x, y)]);
        if (!style.hidden) return;
        // On past the first surface.
        ray.tnear = hit.t + 1e-6 * (1.0 + hit.t);
        // The restart gap grows with distance (at t = 99 it is 0.0001) so that the ray does not
        // meet the same point again. If nothing lies behind, the entry keeps its defaults.
        if (ray.tnear < ray.tfar && scene.intersect(ray, hit)) keep(hit, behind[at(x, y)]);
    });
    if (status != kOk) return status;

    // The pixels the edges run through.
    std::vector<uint8_t> edge(painted.size(), 0);
    const auto mark = [&](int x, int y, int u, int v) {
        const Seen &a = seen[at(x, y)], &b = seen[at(u, v)];
        const Edge kind = edgeBetween(a, b, style);
        // Tests the kind found, not whether it is drawn: a front crease still suppresses the
        // hidden edge when creases are switched off.
        if (style.hidden && kind == Edge::None) {
            const Seen &c = behind[at(x, y)], &d = behind[at(u, v)];
            if (edgeBetween(c, d, style) != Edge::None) edge[c.depth <= d.depth ? at(x, y) : at(u, v)] = 1;
        }
        if (kind == Edge::Silhouette && style.silhouettes) {
            // Only the nearer pixel is marked, the first one on a tie. If a missed and b hit at
            // depth 5, b is marked.
            edge[a.depth <= b.depth ? at(x, y) : at(u, v)] = 1;
        } else if (kind == Edge::Crease && style.creases) {
            edge[at(x, y)] = 1;
            edge[at(u, v)] = 1;
        }
    };
    // Looking only right and down visits each neighbouring pair once and stays within the pixels
    // that had rays cast.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (x < right) mark(x, y, x + 1, y);
            if (y < bottom) mark(x, y, x, y + 1);
        }

    // Widened to the line's width: every pixel within half of it (less the
    // edge pixel's own) of an edge pixel.
    const double radius = (style.width - 1.0) / 2.0;
    // Width 1 gives reach 0, the edge pixel alone. Width 3 gives radius 1 and reach 1, and the
    // round test below drops the corners (1 + 1 > 1), leaving a plus of five pixels.
    const int reach = int(std::floor(radius + 1e-9));
    const int bytes = frame->bitsPerPixel / 8;
    uint8_t colour[3];
    for (int k = 0; k < 3; ++k)
        colour[k] = uint8_t(std::clamp(double(style.colour[k]), 0.0, 1.0) * 255.0 + 0.5);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (edge[at(x, y)] == 0) continue;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u < left || u > right || v < top || v > bottom) continue;
                    if (dx * dx + dy * dy > radius * radius + 1e-9) continue;
                    // Goes to a separate mask, since writing into `edge` would make the widened
                    // pixels spread again as the scan reaches them.
                    painted[at(u, v)] = 1;
                }
        }
    for (int y = top; y <= bottom; ++y) {
        uint8_t* row = frame->data.get() + size_t(y) * frame->bytesPerRow;
        // At most three bytes of a pixel are written, so a fourth keeps its value.
        for (int x = left; x <= right; ++x)
            if (painted[at(x, y)] != 0)
                for (int k = 0; k < std::min(bytes, 3); ++k)
                    row[size_t(x) * bytes + k] = colour[k];
    }
    return kOk;
}

} // namespace engine
