// The ray scene: hits on every kind of primitive against their exact
// answers, with and without a transform, misses, shadow rays, degenerate
// geometry, and a scene built while the ray tracer is missing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/optional_library.h"
#include "render_engine/embree_library.h"
#include "render_engine/ray_scene.h"
#include "render_engine/render_engine.h"

using namespace engine;

namespace {

// NaN compares unequal even to itself, so the checks ask std::isnan before they compare.
constexpr double kNo = NAN; // a value the case does not check

// Destroys its primitives at the end of the scope. The tests declare it before the scene, and as
// locals go in reverse order, the scene is released while its primitives still exist.
struct Owned {
    std::vector<Primitive*> primitives;
    ~Owned()
    {
        for (Primitive* p : primitives)
            primitiveDestroy(p);
    }
    // A failed creation is reported here, at the place where the handle enters, and the handle is
    // passed through so that calls can be nested.
    Primitive* keep(Primitive* p)
    {
        EXPECT_NE(p, nullptr);
        primitives.push_back(p);
        return p;
    }
};

// Kinds and arrays grow in step, so entry i of one describes entry i of the other. The pointers
// lead into the parameters, which are copies that last until the builder returns. The vertex count
// is taken from the positions, three floats each; texture coordinates take two floats a vertex.
Primitive* polygon(std::vector<float> positions, std::vector<float> normals = {}, std::vector<float> tex = {})
{
    std::vector<uint32_t> kinds = {kPositionData};
    std::vector<const void*> arrays = {positions.data()};
    if (!normals.empty()) {
        kinds.push_back(kNormalData);
        arrays.push_back(normals.data());
    }
    if (!tex.empty()) {
        kinds.push_back(kTexCoordData);
        arrays.push_back(tex.data());
    }
    return primitiveCreatePolygon(uint32_t(positions.size() / 3), uint32_t(kinds.size()), kinds.data(),
                                  arrays.data());
}

// Built like polygon above, but the vertex count is not passed on: the builder has only the
// indices to tell it how many vertices to read.
Primitive* mesh(const std::vector<uint32_t>& sizes, const std::vector<uint32_t>& indices,
                std::vector<float> positions, std::vector<float> tex = {})
{
    std::vector<uint32_t> kinds = {kPositionData};
    std::vector<const void*> arrays = {positions.data()};
    if (!tex.empty()) {
        kinds.push_back(kTexCoordData);
        arrays.push_back(tex.data());
    }
    return primitiveCreateMesh(uint32_t(sizes.size()), 0, sizes.data(), indices.data(),
                               uint32_t(kinds.size()), kinds.data(), arrays.data());
}

Primitive* sphere(double x, double y, double z, double r)
{
    const double c[3] = {x, y, z};
    return primitiveCreateSphere(c, r);
}

// The direction is taken as given and not normalised, so t counts in lengths of the direction. The
// near and far ends keep the defaults of Ray; tests that need a bounded stretch set them
// afterwards.
Ray ray(double ox, double oy, double oz, double dx, double dy, double dz)
{
    Ray r;
    r.origin[0] = ox;
    r.origin[1] = oy;
    r.origin[2] = oz;
    r.direction[0] = dx;
    r.direction[1] = dy;
    r.direction[2] = dz;
    return r;
}

// On failure this reports the builder's error text and still returns null, so a caller that goes
// on to use the scene checks it first or relies on the failure shown here.
std::unique_ptr<RayScene> build(const std::vector<RayItem>& items)
{
    std::string error;
    auto scene = RayScene::build(items.data(), items.size(), RaySceneOptions(), error);
    EXPECT_NE(scene, nullptr) << error;
    return scene;
}

// Items are numbered in the order of the list, which is what the tests compare hit.item with. The
// null beside each primitive means no transform.
std::unique_ptr<RayScene> buildAll(const std::vector<Primitive*>& primitives)
{
    std::vector<RayItem> items;
    for (Primitive* p : primitives)
        items.push_back({p, nullptr});
    return build(items);
}

// Row vectors: p · M, the translation in the fourth row.
std::vector<double> scaleThenMove(double sx, double sy, double sz, double tx, double ty, double tz)
{
    // The x of a point becomes sx * x + tx. With a scale of 2 and a move of 5, the end of the unit
    // sphere at -1 lands at 3.
    return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, tx, ty, tz, 1};
}
// A quarter turn about z (x goes to y), then a move.
std::vector<double> quarterTurnThenMove(double tx, double ty, double tz)
{
    // A point (x, y, z) becomes (tx - y, ty + x, tz + z), so (0.5, 0.5, 0) moved by (10, 0, 1)
    // lands at (9.5, 0.5, 1).
    return {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
}

// The primitive is given as a function so that it is made inside the loop, where that case's own
// Owned can release it before the next case starts.
struct HitCase {
    const char* name;
    std::function<Primitive*()> make;
    std::vector<double> transform; // empty for none
    Ray ray;
    double point[3];
    double normal[3];
    double v; // the texture coordinate v, or kNo
};

TEST(RayScene, HitsEveryPrimitiveKindWhereItsSurfaceIs)
{
    const double a[3] = {0, 0, 0}, up[3] = {0, 0, 4}, diag1[3] = {1, 1, 1}, diag2[3] = {3, 3, 1};
    const double tip[3] = {0, 0, 2}, zAxis[3] = {0, 0, 1}, diskCentre[3] = {0, 0, 1};
    // The cone narrows from radius 2 to 0 over a height of 2, a slope of 45 degrees, so its side
    // normal has equal parts outwards and upwards: (s, 0, s).
    const double s = std::sqrt(0.5);
    // The expected answers are worked out by hand. The off-axis ray passes the sphere's centre at
    // 0.5 in y and in z, so the half chord is the root of 4 - 0.25 - 0.25 = 3.5, and the normal is
    // the offset from the centre divided by the radius 2. The ring's v runs from its inner to its
    // outer edge: at radius 1 it is (1 - 0.5) / (2 - 0.5) = 1/3. From the hole, at height 0.5, the
    // tube begins at 3 - sqrt(1 - 0.25).
    const std::vector<HitCase> cases = {
        {"sphere from above",
         [] { return sphere(1, 2, 3, 2); },
         {},
         ray(1, 2, 10, 0, 0, -1),
         {1, 2, 5},
         {0, 0, 1},
         1.0},
        {"sphere off its axis",
         [] { return sphere(1, 2, 3, 2); },
         {},
         ray(-10, 2.5, 3.5, 1, 0, 0),
         {1 - std::sqrt(3.5), 2.5, 3.5},
         {-std::sqrt(3.5) / 2, 0.25, 0.25},
         kNo},
        {"small sphere far away",
         [] { return sphere(1000, 0, 0, 0.001); },
         {},
         ray(0, 0.0005, 0, 1, 0, 0),
         {1000 - std::sqrt(7.5e-7), 0.0005, 0},
         {-std::sqrt(7.5e-7) / 0.001, 0.5, 0},
         kNo},
        {"sphere met with a long direction",
         [] { return sphere(0, 0, 0, 1); },
         {},
         ray(0, 0, 5, 0, 0, -40),
         {0, 0, 1},
         {0, 0, 1},
         kNo},
        {"cylinder side",
         [&] { return primitiveCreateCylinder(a, up, 1); },
         {},
         ray(5, 0, 2, -1, 0, 0),
         {1, 0, 2},
         {1, 0, 0},
         0.5},
        {"cylinder on a slanted axis",
         [&] { return primitiveCreateCylinder(diag1, diag2, 0.5); },
         {},
         ray(2, 2, 5, 0, 0, -1),
         {2, 2, 1.5},
         {0, 0, 1},
         0.5},
        {"cone side",
         [&] { return primitiveCreateCone(a, tip, 2, 0); },
         {},
         ray(5, 0, 1, -1, 0, 0),
         {1, 0, 1},
         {s, 0, s},
         0.5},
        {"ring",
         [&] { return primitiveCreateDisk(diskCentre, zAxis, 0.5, 2); },
         {},
         ray(1, 0, 5, 0, 0, -1),
         {1, 0, 1},
         {0, 0, 1},
         1.0 / 3.0},
        {"ring from below",
         [&] { return primitiveCreateDisk(diskCentre, zAxis, 0.5, 2); },
         {},
         ray(0, -1.5, -5, 0, 0, 1),
         {0, -1.5, 1},
         {0, 0, 1},
         kNo},
        {"torus outside",
         [&] { return primitiveCreateTorus(a, zAxis, 3, 1); },
         {},
         ray(10, 0, 0, -1, 0, 0),
         {4, 0, 0},
         {1, 0, 0},
         kNo},
        {"torus top",
         [&] { return primitiveCreateTorus(a, zAxis, 3, 1); },
         {},
         ray(3, 0, 5, 0, 0, -1),
         {3, 0, 1},
         {0, 0, 1},
         0.25},
        {"torus from its hole",
         [&] { return primitiveCreateTorus(a, zAxis, 3, 1); },
         {},
         ray(0, 0, 0.5, 1, 0, 0),
         {3 - std::sqrt(0.75), 0, 0.5},
         {-std::sqrt(0.75), 0, 0.5},
         kNo},
        {"torus on a slant",
         [&] { return primitiveCreateTorus(a, zAxis, 3, 1); },
         {},
         ray(-10, 0.5, 0.3, 1, 0.01, 0),
         {kNo, kNo, kNo},
         {kNo, kNo, kNo},
         kNo},
        {"triangle",
         [] {
             // Given without texture coordinates, so the case leaves v unchecked.
             return polygon({0, 0, 0, 2, 0, 0, 0, 2, 0});
         },
         {},
         ray(0.5, 0.5, 3, 0, 0, -1),
         {0.5, 0.5, 0},
         {0, 0, 1},
         kNo},
        {"stretched and moved sphere, top",
         [] { return sphere(0, 0, 0, 1); },
         scaleThenMove(2, 1, 1, 5, 0, 0),
         ray(5, 0, 10, 0, 0, -1),
         {5, 0, 1},
         {0, 0, 1},
         kNo},
        {"stretched and moved sphere, end",
         [] { return sphere(0, 0, 0, 1); },
         scaleThenMove(2, 1, 1, 5, 0, 0),
         ray(-10, 0, 0, 1, 0, 0),
         {3, 0, 0},
         {-1, 0, 0},
         kNo},
        {"turned and moved triangle",
         [] {
             // The move takes the corners to (10, 0, 1), (10, 2, 1) and (8, 0, 1), still
             // anticlockwise from above, so the normal stays +z.
             return polygon({0, 0, 0, 2, 0, 0, 0, 2, 0});
         },
         quarterTurnThenMove(10, 0, 1),
         ray(9.5, 0.5, 5, 0, 0, -1),
         {9.5, 0.5, 1},
         {0, 0, 1},
         kNo},
        {"turned and moved cylinder",
         [&] { return primitiveCreateCylinder(a, up, 1); },
         quarterTurnThenMove(0, 0, 7),
         ray(0, 5, 9, 0, -1, 0),
         {0, 1, 9},
         {0, 1, 0},
         0.5},
        {"turned torus",
         [&] { return primitiveCreateTorus(a, zAxis, 3, 1); },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1},
         ray(0, 10, 3, 0, -1, 0),
         {0, 1, 3},
         {0, 1, 0},
         kNo},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Owned own;
        Primitive* p = own.keep(c.make());
        // The item holds a pointer into the case's own vector, which outlives the scene.
        auto scene = build(std::vector<RayItem>{{p, c.transform.empty() ? nullptr : c.transform.data()}});
        ASSERT_NE(scene, nullptr);
        RayHit hit;
        ASSERT_TRUE(scene->intersect(c.ray, hit));
        EXPECT_EQ(hit.item, 0u);
        // The hit lies on the ray, at its parameter.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(hit.point[k], c.ray.origin[k] + hit.t * c.ray.direction[k], 1e-9);
        for (int k = 0; k < 3; ++k) {
            // A comparison with NaN would fail whatever the hit, so the components marked kNo have
            // to be skipped.
            if (!std::isnan(c.point[k])) {
                EXPECT_NEAR(hit.point[k], c.point[k], 1e-6) << "point " << k;
            }
            if (!std::isnan(c.normal[k])) {
                EXPECT_NEAR(hit.geometricNormal[k], c.normal[k], 1e-6) << "normal " << k;
            }
        }
        if (!std::isnan(c.v)) {
            EXPECT_TRUE(hit.hasTexCoords);
            EXPECT_NEAR(hit.v, c.v, 1e-6);
        }
        // The normal must have unit length also where the item is stretched or the ray's direction
        // is 40 long.
        const double n = std::hypot(hit.geometricNormal[0], hit.geometricNormal[1], hit.geometricNormal[2]);
        EXPECT_NEAR(n, 1.0, 1e-9);
        // Every case meets the outside or front of its surface but the ring
        // met from below.
        const std::string name = c.name;
        // The geometric normal is that of the surface and is not turned towards the ray: the ring
        // met from below still reports (0, 0, 1), and this flag is what tells the sides apart.
        EXPECT_EQ(hit.frontFacing, name != "ring from below") << name;
        double t = 0.0;
        // Starts at 1, so that an item number left unwritten is not taken for the expected 0.
        uint32_t item = 1;
        ASSERT_TRUE(scene->nearest(c.ray, t, item));
        EXPECT_EQ(item, 0u);
        // The bound grows with the distance, so nearest is held to less than intersect: for the
        // sphere 1000 away it may be off by 0.01, where the hit point has to be right to 1e-6.
        EXPECT_NEAR(t, hit.t, 1e-5 * std::max(1.0, hit.t));
    }
}

TEST(RayScene, TheSlantedTorusHitSatisfiesItsEquation)
{
    Owned own;
    const double a[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    auto scene = buildAll(std::vector<Primitive*>{own.keep(primitiveCreateTorus(a, z, 3, 1))});
    // The last ray only just enters the tube: over x = 0 it has reached y = 3.8 and z = 0.5, which
    // is sqrt(0.64 + 0.25), about 0.94, from the tube's centre line.
    for (double y : {0.5, 1.9, 2.5, 3.7}) {
        SCOPED_TRACE(y);
        RayHit hit;
        ASSERT_TRUE(scene->intersect(ray(-10, y, 0.3, 1, 0.01, 0.02), hit));
        // The distance from the torus's axis. A point is on the surface when its distance from the
        // circle of radius 3 is 1, which the next check tests without knowing the hit in advance.
        const double rho = std::hypot(hit.point[0], hit.point[1]);
        EXPECT_NEAR(std::hypot(rho - 3, hit.point[2]), 1.0, 1e-9);
    }
}

TEST(RayScene, AConcavePolygonCoversItsOwnAreaOnly)
{
    Owned own;
    // A U: two arms from x 0 to 1 and 2 to 3 standing on a base from y 0
    // to 1; a fan from its first corner would close the gap between them.
    auto scene = buildAll(std::vector<Primitive*>{
        own.keep(polygon({0, 0, 0, 3, 0, 0, 3, 3, 0, 2, 3, 0, 2, 1, 0, 1, 1, 0, 1, 3, 0, 0, 3, 0}))});
    // The first two rays come down on the arms, the third on the base below the gap, and the last
    // three in the gap at different heights and off its middle.
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{0.5, 2, true},  {2.5, 2, true},    {1.5, 0.5, true},
                 {1.5, 2, false}, {1.5, 2.9, false}, {1.2, 1.5, false}};
    for (const Case& c : cases) {
        RayHit hit;
        EXPECT_EQ(scene->intersect(ray(c.x, c.y, 1, 0, 0, -1), hit), c.inside) << c.x << ", " << c.y;
    }
}

TEST(RayScene, MeshesGiveTheirPolygonTexturesAndShadingNormals)
{
    Owned own;
    // Two quads side by side, textured across both.
    Primitive* quads = own.keep(mesh({4, 4}, {0, 1, 4, 3, 1, 2, 5, 4},
                                     {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0},
                                     {0, 0, 0.5, 0, 1, 0, 0, 1, 0.5, 1, 1, 1}));
    // A triangle whose vertex normals lean towards +x.
    const float lean = float(std::sqrt(0.5));
    // It lies at z = -1, under the quads. The rays from z = 1 meet the quads first; the later ray
    // starts at -0.5, beneath them, to reach this one.
    Primitive* leaning =
        own.keep(polygon({0, 0, -1, 1, 0, -1, 0, 1, -1}, {lean, 0, lean, lean, 0, lean, lean, 0, lean}));
    auto scene = buildAll(std::vector<Primitive*>{quads, leaning});
    // Texture u is half of x and v equals y across both quads, so x = 1.5 gives u = 0.75. The part
    // is the number of the polygon within the mesh: 0 left of x = 1, 1 to the right of it.
    struct Case {
        double x, y;
        uint32_t part;
        double u, v;
    } cases[] = {{0.25, 0.5, 0, 0.125, 0.5}, {1.5, 0.75, 1, 0.75, 0.75}, {1.9, 0.1, 1, 0.95, 0.1}};
    for (const Case& c : cases) {
        RayHit hit;
        ASSERT_TRUE(scene->intersect(ray(c.x, c.y, 1, 0, 0, -1), hit));
        EXPECT_EQ(hit.item, 0u);
        EXPECT_EQ(hit.part, c.part);
        ASSERT_TRUE(hit.hasTexCoords);
        EXPECT_NEAR(hit.u, c.u, 1e-6);
        EXPECT_NEAR(hit.v, c.v, 1e-6);
    }
    RayHit hit;
    ASSERT_TRUE(scene->intersect(ray(0.2, 0.2, -0.5, 0, 0, -1), hit));
    EXPECT_EQ(hit.item, 1u);
    EXPECT_FALSE(hit.hasTexCoords);
    // The geometric normal comes from the triangle itself, while the shading normal follows the
    // leaning vertex normals.
    EXPECT_NEAR(hit.geometricNormal[2], 1.0, 1e-9);
    EXPECT_NEAR(hit.shadingNormal[0], lean, 1e-6);
    EXPECT_NEAR(hit.shadingNormal[2], lean, 1e-6);
}

TEST(RayScene, ATransformTurnsTheShadingNormalsWithTheSurface)
{
    Owned own;
    // Normals leaning towards +x on a triangle in z = 0; the item turns a
    // quarter about z (x goes to y) and stretches x by 3 before it.
    const float lean = float(std::sqrt(0.5));
    // The texture coordinates equal the corners' x and y, so u and v tell which point of the
    // untransformed triangle was met.
    Primitive* leaning = own.keep(polygon({0, 0, 0, 1, 0, 0, 0, 1, 0},
                                          {lean, 0, lean, lean, 0, lean, lean, 0, lean}, {0, 0, 1, 0, 0, 1}));
    const std::vector<double> turn = quarterTurnThenMove(0, 0, 0);
    const std::vector<double> stretch = scaleThenMove(3, 1, 1, 0, 0, 0);
    // Each ray is aimed at where the transform takes the same point, (0.25, 0.5): the turn moves
    // it to (-0.5, 0.25), the stretch to (0.75, 0.5). That is why u and v are the same in all
    // three. For the stretch the normal's x is divided by 3, leaving (1, 0, 3) over its length,
    // sqrt(10).
    struct Case {
        const char* name;
        const std::vector<double>* transform;
        double x, y;      // where the ray comes down
        double normal[3]; // the shading normal expected
        double u, v;      // the texture coordinates expected there
    } cases[] = {
        {"unmoved", nullptr, 0.25, 0.5, {lean, 0, lean}, 0.25, 0.5},
        {"turned", &turn, -0.5, 0.25, {0, lean, lean}, 0.25, 0.5},
        // Normals go through the inverse: a surface stretched along x leans
        // less towards x.
        {"stretched", &stretch, 0.75, 0.5, {1 / std::sqrt(10.0), 0, 3 / std::sqrt(10.0)}, 0.25, 0.5},
    };
    for (const Case& c : cases) {
        auto scene =
            build(std::vector<RayItem>{{leaning, c.transform != nullptr ? c.transform->data() : nullptr}});
        RayHit hit;
        ASSERT_TRUE(scene->intersect(ray(c.x, c.y, 1, 0, 0, -1), hit)) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(hit.shadingNormal[k], c.normal[k], 1e-6) << c.name << " " << k;
        // Both transforms keep the triangle in z = 0 and do not flip it, so the geometric normal
        // stays the same.
        EXPECT_NEAR(hit.geometricNormal[2], 1.0, 1e-9) << c.name;
        ASSERT_TRUE(hit.hasTexCoords);
        EXPECT_NEAR(hit.u, c.u, 1e-6) << c.name;
        EXPECT_NEAR(hit.v, c.v, 1e-6) << c.name;
    }
}

TEST(RayScene, ARayOnASharedEdgeOrVertexHitsOneTriangle)
{
    Owned own;
    // The square's diagonal is shared by its two triangles, in one mesh and
    // as two polygons; its centre is shared by a fan of four.
    Primitive* square = own.keep(mesh({3, 3}, {0, 1, 2, 0, 2, 3}, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    Primitive* left = own.keep(polygon({2, 0, 0, 3, 0, 0, 3, 1, 0}));
    Primitive* right = own.keep(polygon({2, 0, 0, 3, 1, 0, 2, 1, 0}));
    Primitive* fan = own.keep(mesh({3, 3, 3, 3}, {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4},
                                   {4, 0, 0, 5, 0, 0, 5, 1, 0, 4, 1, 0, 4.5, 0.5, 0}));
    auto scene = buildAll(std::vector<Primitive*>{square, left, right, fan});
    // The diagonal runs through (x0 + s, s), with x0 = 0 for the mesh and x0 = 2 for the pair of
    // polygons. Values such as 0.1 and 0.77 have no exact binary form, so x0 + s may be rounded to
    // either side of the edge, and neither side may let the ray through.
    for (double s : {0.1, 0.25, 0.5, 0.77, 0.9}) {
        for (double x0 : {0.0, 2.0}) {
            RayHit hit;
            ASSERT_TRUE(scene->intersect(ray(x0 + s, s, 1, 0, 0, -1), hit)) << x0 + s;
            EXPECT_NEAR(hit.point[2], 0.0, 1e-9);
        }
        // Slanted rays through the edge too.
        RayHit hit;
        // Starting at (s - 0.3, s + 0.3, 1), the ray is at (s, s, 0) when t is 1, on the mesh's
        // diagonal.
        ASSERT_TRUE(scene->intersect(ray(s - 0.3, s + 0.3, 1, 0.3, -0.3, -1), hit)) << s;
    }
    RayHit hit;
    // Comes down on vertex 4, which all four triangles of the fan share. Which of them answers is
    // left open, so the item is checked and not the part.
    ASSERT_TRUE(scene->intersect(ray(4.5, 0.5, 1, 0, 0, -1), hit));
    EXPECT_EQ(hit.item, 3u);
}

TEST(RayScene, RaysThatMissFindNothing)
{
    Owned own;
    const double a[3] = {0, 0, 0}, up[3] = {0, 0, 4}, z[3] = {0, 0, 1}, far[3] = {0, 0, 20};
    // The five are laid out so that a single ray down the z axis passes the ring, the tube and the
    // torus without touching them, while the sphere and the triangle stand off to the side.
    Primitive* ball = own.keep(sphere(20, 0, 10, 1));
    Primitive* tube = own.keep(primitiveCreateCylinder(a, up, 1));
    Primitive* ring = own.keep(primitiveCreateDisk(far, z, 0.5, 2));
    Primitive* donut = own.keep(primitiveCreateTorus(a, z, 3, 1));
    Primitive* tri = own.keep(polygon({10, 0, 0, 12, 0, 0, 10, 2, 0}));
    auto scene = buildAll(std::vector<Primitive*>{ball, tube, ring, donut, tri});
    // The ray down the axis also shows that a cylinder is open at both ends, as a cap would stop
    // it. The one passing the sphere is 0.01 outside its edge at x = 21. The last few are rays
    // that cannot be traced at all: no direction, a NaN, an origin far larger than a float can
    // hold, and a near end beyond the far end. They must count as misses and not as errors.
    struct Case {
        const char* name;
        Ray ray;
    } cases[] = {
        {"pointing away", ray(0, 0, 15, 0, 0, 1)},
        {"passing the sphere", ray(21.01, -5, 10, 0, 1, 0)},
        {"down the ring's hole, the tube's axis and the torus's hole", ray(0, 0, 30, 0, 0, -1)},
        {"along the triangle's plane", ray(9, 0.5, 0, 1, 0, 0)},
        {"stopping short of the triangle",
         [] {
             // The triangle is met at t = 5, just past the far end of 4.9.
             Ray r = ray(11, 0.5, 5, 0, 0, -1);
             r.tfar = 4.9;
             return r;
         }()},
        {"a zero direction", ray(11, 0.5, 5, 0, 0, 0)},
        {"not a number", ray(NAN, 0.5, 5, 0, 0, -1)},
        {"beyond single precision", ray(11, 0.5, 1e300, 0, 0, -1)},
        {"an empty stretch",
         [] {
             // The triangle's t of 5 lies between the two ends, but they are in the wrong order,
             // so no t satisfies both.
             Ray r = ray(11, 0.5, 5, 0, 0, -1);
             r.tnear = 6;
             r.tfar = 4;
             return r;
         }()},
    };
    for (const Case& c : cases) {
        RayHit hit;
        EXPECT_FALSE(scene->intersect(c.ray, hit)) << c.name << " met item " << hit.item << " at " << hit.t;
        // Shadow rays go through a query of their own, which has to agree with intersect on each
        // of these.
        EXPECT_FALSE(scene->occluded(c.ray)) << c.name;
    }
    // Starting inside the sphere, the ray leaves through its far side.
    RayHit hit;
    // The direction has unit length and the centre is at z = 10, so the ray leaves at z = 11 after
    // t = 1. It meets the surface from within, hence not front facing.
    Ray inside = ray(20, 0, 10, 0, 0, 1);
    ASSERT_TRUE(scene->intersect(inside, hit));
    EXPECT_NEAR(hit.point[2], 11.0, 1e-9);
    EXPECT_FALSE(hit.frontFacing);
    // A near end past the front of the sphere does the same.
    Ray later = ray(20, 0, 5, 0, 0, 1);
    // The front of the sphere is at z = 9, t = 4, before the near end; the back at z = 11, t = 6,
    // is the first crossing that counts.
    later.tnear = 5.0;
    ASSERT_TRUE(scene->intersect(later, hit));
    EXPECT_NEAR(hit.point[2], 11.0, 1e-9);
}

TEST(RayScene, ShadowRaysStopOnlyAtPrimitivesThatCastShadows)
{
    Owned own;
    Primitive* caster = own.keep(polygon({-1, -1, 1, 1, -1, 1, 0, 1, 1}));
    Primitive* clear = own.keep(polygon({4, -1, 1, 6, -1, 1, 5, 1, 1}));
    Primitive* ball = own.keep(sphere(10, 0, 1, 0.5));
    Primitive* clearBall = own.keep(sphere(15, 0, 1, 0.5));
    // The other two keep the default, which is to cast. The flags are set before the scene is
    // built.
    primitiveSetShadowCast(clear, 0);
    primitiveSetShadowCast(clearBall, 0);
    auto scene = buildAll(std::vector<Primitive*>{caster, clear, ball, clearBall});
    struct Case {
        const char* name;
        double x;
        double tfar;
        bool occluded;
    } cases[] = {
        {"a casting triangle", 0, 1e9, true},
        {"a triangle that casts none", 5, 1e9, false},
        {"a casting sphere", 10, 1e9, true},
        {"a sphere that casts none", 15, 1e9, false},
        {"a casting triangle beyond the light", 0, 0.9, false},
        {"a casting sphere beyond the light", 10, 0.4, false},
        {"nothing", 20, 1e9, false},
    };
    for (const Case& c : cases) {
        // The ray goes straight up from z = 0 with a unit direction, so t is the height. The
        // triangles are met at 1 and the spheres at 0.5, which the far ends of 0.9 and 0.4 fall
        // just short of, as a light in front of the object would.
        Ray r = ray(c.x, 0, 0, 0, 0, 1);
        r.tfar = c.tfar;
        EXPECT_EQ(scene->occluded(r), c.occluded) << c.name;
    }
    // Primary rays still see what casts no shadow.
    RayHit hit;
    // The same two objects that let shadow rays through must answer here, with their places in the
    // list, 1 and 3.
    ASSERT_TRUE(scene->intersect(ray(5, 0, 0, 0, 0, 1), hit));
    EXPECT_EQ(hit.item, 1u);
    ASSERT_TRUE(scene->intersect(ray(15, 0, 0, 0, 0, 1), hit));
    EXPECT_EQ(hit.item, 3u);
}

TEST(RayScene, DegenerateGeometryIsLeftOutWithoutHarm)
{
    Owned own;
    const double a[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // Scaling z by 0 makes the matrix singular: it has no inverse to carry a ray or a normal
    // through.
    std::vector<double> flat = scaleThenMove(1, 1, 0, 0, 0, 0);
    // Each entry lacks area in its own way: corners on one line or at one point, zero radii, a
    // cylinder of no length, a ring whose edges coincide, a torus without an axis. The last,
    // number 10, already lies in z = 0, so flattening does not change it and it is the one item
    // that leaves something in the scene.
    std::vector<RayItem> items = {
        {own.keep(polygon({0, 0, 0, 1, 1, 0, 2, 2, 0})), nullptr},                             // a line
        {own.keep(polygon({1, 1, 0, 1, 1, 0, 1, 1, 0})), nullptr},                             // a point
        {own.keep(mesh({3, 4}, {0, 1, 2, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 2, 0, 0})), nullptr}, // no area
        {own.keep(sphere(0, 0, 0, 0)), nullptr},
        {own.keep(primitiveCreateCylinder(a, a, 1)), nullptr},
        {own.keep(primitiveCreateCone(a, z, 0, 0)), nullptr},
        {own.keep(primitiveCreateDisk(a, z, 1, 1)), nullptr},
        {own.keep(primitiveCreateTorus(a, z, 3, 0)), nullptr},
        {own.keep(primitiveCreateTorus(a, a, 3, 1)), nullptr},
        {own.keep(sphere(0, 0, 0, 1)), flat.data()},                   // flattened
        {own.keep(polygon({0, 0, 0, 1, 0, 0, 0, 1, 0})), flat.data()}, // still a triangle
    };
    float line[6] = {0, 0, 0, 1, 1, 1};
    const uint32_t kinds[1] = {kPositionData};
    const void* arrays[1] = {line};
    // A polyline has no surface for a ray to meet, so it adds an item but no triangle.
    items.push_back({own.keep(primitiveCreatePolyLine(2, 1, kinds, arrays)), nullptr});
    auto scene = build(items);
    ASSERT_NE(scene, nullptr);
    // Left-out items still count here. Their numbers are not closed up, so hit.item remains an
    // index into the caller's list.
    EXPECT_EQ(scene->itemCount(), items.size());
    EXPECT_EQ(scene->triangleCount(), 1u);
    EXPECT_EQ(scene->quadricCount(), 0u);
    // Only the middle ray comes down inside the triangle. The one at -0.5 would meet the flattened
    // sphere if that had been kept, and at x = 1, y = 0.1 the ray is past the slanted edge x + y =
    // 1.
    for (double x : {-0.5, 0.25, 1.0}) {
        RayHit hit;
        const bool met = scene->intersect(ray(x, 0.1, 5, 0, 0, -1), hit);
        EXPECT_EQ(met, x == 0.25) << x;
        if (met) {
            EXPECT_EQ(hit.item, 10u);
        }
    }
    // Rays through where the left-out items stood.
    for (const Ray& r : {ray(0.5, 0.5, 5, 0, 0, -1), ray(1.5, 0, 5, 0, 0, -1), ray(-5, 0, 0.5, 1, 0, 0)}) {
        RayHit hit;
        // The first ray comes down exactly on the edge of the kept triangle, at (0.5, 0.5), so a
        // miss and a hit on item 10 are both accepted. A hit on anything else means a left-out
        // item got in.
        EXPECT_FALSE(scene->intersect(r, hit) && hit.item != 10u);
    }
}

TEST(RayScene, RefusesHandlesThatAreNotLivePrimitivesAndEmptyScenesMissEverything)
{
    Owned own;
    Primitive* ball = own.keep(sphere(0, 0, 0, 1));
    // Not handed to own, since it is destroyed right here and own would destroy it a second time.
    Primitive* gone = sphere(0, 0, 0, 1);
    ASSERT_EQ(primitiveDestroy(gone), kOk);
    std::string error;
    // The good item comes first, so the message has to name the item at fault, number 1, and not
    // merely the first.
    const RayItem bad[2] = {{ball, nullptr}, {gone, nullptr}};
    EXPECT_EQ(RayScene::build(bad, 2, RaySceneOptions(), error), nullptr);
    EXPECT_NE(error.find("item 1"), std::string::npos) << error;
    const RayItem none[1] = {{nullptr, nullptr}};
    EXPECT_EQ(RayScene::build(none, 1, RaySceneOptions(), error), nullptr);
    EXPECT_NE(error.find("item 0"), std::string::npos) << error;
    // The infinite entry is the x of the move, in the fourth row; the primitive itself is the live
    // one, so the transform is what gets refused.
    const double infinite[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, INFINITY, 0, 0, 1};
    const RayItem moved[1] = {{ball, infinite}};
    EXPECT_EQ(RayScene::build(moved, 1, RaySceneOptions(), error), nullptr);
    EXPECT_NE(error.find("not finite"), std::string::npos) << error;

    // No items is not an error: the result is a scene object that can be queried, not null.
    auto empty = RayScene::build(nullptr, 0, RaySceneOptions(), error);
    ASSERT_NE(empty, nullptr) << error;
    RayHit hit;
    EXPECT_FALSE(empty->intersect(ray(0, 0, 5, 0, 0, -1), hit));
    EXPECT_FALSE(empty->occluded(ray(0, 0, 5, 0, 0, -1)));
}

TEST(RayScene, AListBuildsTheSceneOfItsPrimitivesInOrder)
{
    Owned own;
    Primitive* prims[2] = {own.keep(sphere(0, 0, 0, 1)), own.keep(sphere(5, 0, 0, 1))};
    PrimitiveReference* list = primitiveReferenceCreate(prims, 2);
    std::string error;
    RaySceneOptions oneThread;
    // One thread is asked for, which must give the same item order as the list.
    oneThread.buildThreads = 1;
    auto scene = RayScene::build(list, oneThread, error);
    ASSERT_NE(scene, nullptr) << error;
    RayHit hit;
    ASSERT_TRUE(scene->intersect(ray(5, 0, 5, 0, 0, -1), hit));
    EXPECT_EQ(hit.item, 1u);
    // Released before the list it was built from, and the list before its primitives, which own
    // destroys last.
    scene.reset();
    primitiveReferenceDestroy(list, 0);
}

TEST(RayScene, WithoutTheRayTracerBuildingFailsWithItsMissingText)
{
    Owned own;
    Primitive* ball = own.keep(sphere(0, 0, 0, 1));
    const RayItem items[1] = {{ball, nullptr}};
    std::string error;
    // Made while the ray tracer can still be loaded, to see what becomes of an existing scene once
    // the name leads nowhere.
    auto earlier = RayScene::build(items, 1, RaySceneOptions(), error);
    ASSERT_NE(earlier, nullptr) << error;
    base::redirectLibraryFile(kEmbreeLibraryFile, "libkestro-no-such-ray-tracer.so.3");
    auto scene = RayScene::build(items, 1, RaySceneOptions(), error);
    // A scene built before the library went keeps working and is released.
    RayHit before;
    EXPECT_TRUE(earlier->intersect(ray(0, 0, 5, 0, 0, -1), before));
    earlier.reset();
    // The redirection is lifted before the results are checked, so a failed check cannot leave the
    // tests that follow without a ray tracer. The error text was already filled in by the build
    // above.
    base::redirectLibraryFile(kEmbreeLibraryFile, "");
    EXPECT_EQ(scene, nullptr);
    EXPECT_NE(error.find("Photorendering is not available"), std::string::npos) << error;
    // The message also names the file that was looked for, so a reader of it can tell what is
    // absent.
    EXPECT_NE(error.find("libkestro-no-such-ray-tracer.so.3"), std::string::npos) << error;
    // With the library back, the next scene builds.
    scene = RayScene::build(items, 1, RaySceneOptions(), error);
    ASSERT_NE(scene, nullptr) << error;
    RayHit hit;
    EXPECT_TRUE(scene->intersect(ray(0, 0, 5, 0, 0, -1), hit));
}

} // namespace

namespace {

TEST(RayScene, ALargeMeshSharedOutAmongThreadsKeepsEveryPolygonInItsPlace)
{
    // 400 x 400 unit squares, every seventh one a pair of triangles, every
    // thirteenth flattened to a line (left out), so that the polygons of
    // each thread's share start at uneven places.
    const int side = 400;
    // Neighbouring squares share corners, so there are 401 x 401 vertices, stored row by row.
    std::vector<float> positions;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            positions.insert(positions.end(), {float(i), float(j), 0.0f});
    // The number of the vertex at column i of row j; a row has 401 of them, so at(0, 1) is 401.
    auto at = [&](int i, int j) { return uint32_t(j * (side + 1) + i); };
    std::vector<uint32_t> sizes, indices;
    // For each square, the number of its first polygon in the mesh, or -1 where a ray should find
    // nothing.
    std::vector<int> polygonOfSquare(size_t(side) * side, -1);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const int square = j * side + i;
            const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            polygonOfSquare[size_t(square)] = int(sizes.size());
            // Tested before the sevens, so a square divisible by both, such as 91, is flattened.
            // Corner b given twice leaves the triangle no area, but it still takes a number: the
            // polygons after it are counted with it, and hit.part has to follow that count.
            if (square % 13 == 0) {
                sizes.push_back(3);
                indices.insert(indices.end(), {a, b, b});
                polygonOfSquare[size_t(square)] = -1;
            } else if (square % 7 == 0) {
                sizes.insert(sizes.end(), {3, 3});
                indices.insert(indices.end(), {a, b, c, c, d, a});
            } else {
                sizes.push_back(4);
                indices.insert(indices.end(), {a, b, c, d});
            }
        }
    Owned own;
    Primitive* grid = own.keep(mesh(sizes, indices, positions));
    const RayItem item = {grid, nullptr};
    // The same answers are required with one thread and with four, so how the work is divided must
    // not show in the polygon numbers.
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        RaySceneOptions options;
        options.buildThreads = threads;
        std::string error;
        auto scene = RayScene::build(&item, 1, options, error);
        ASSERT_NE(scene, nullptr) << error;
        // The choice has flattened squares (0, 13), pairs (7, 14, 399), quads, the last square of
        // all, and neighbours on both sides of 80000, the middle of the 160000 squares.
        for (int square : {0, 1, 7, 13, 14, 399, 40000, 79999, 80000, 80001, 123457, 159999}) {
            // Turns the number back into column and row: 123457 is column 257 of row 308.
            const int i = square % side, j = square / side;
            RayHit hit;
            // Near the square's lower right corner: in its first triangle.
            const bool met = scene->intersect(ray(i + 0.7, j + 0.2, 1, 0, 0, -1), hit);
            const int polygon = polygonOfSquare[size_t(square)];
            // A ray over a flattened square has to pass through, and one over any other square has
            // to hit.
            ASSERT_EQ(met, polygon >= 0) << square;
            if (met) {
                EXPECT_EQ(int(hit.part), polygon) << square;
                EXPECT_NEAR(hit.point[0], i + 0.7, 1e-9);
                EXPECT_NEAR(hit.point[1], j + 0.2, 1e-9);
            }
            // Near its upper left corner: the second triangle, of the next
            // polygon where the square is a pair of triangles.
            if (polygon >= 0) {
                ASSERT_TRUE(scene->intersect(ray(i + 0.2, j + 0.7, 1, 0, 0, -1), hit)) << square;
                EXPECT_EQ(int(hit.part), polygon + (square % 7 == 0 ? 1 : 0)) << square;
            }
        }
    }
}

} // namespace

namespace {

TEST(RayScene, ALargeMeshOfTrianglesKeepsEachTriangleItsItemPolygonAndVerticesWhereverItIsLeftOut)
{
    // 300 x 300 unit squares of two triangles each, lower right then upper
    // left, with texture coordinates equal to the position. Left out: the
    // first triangle of each square of the first row (a point twice, as at
    // a pole), of square 50000 alone and of a cluster of 40 squares from
    // 80000, and the second of square 70000 (three points on a line).
    const int side = 300;
    std::vector<float> positions, tex;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i) {
            positions.insert(positions.end(), {float(i), float(j), 0.0f});
            tex.insert(tex.end(), {float(i), float(j)});
        }
    auto at = [&](int i, int j) { return uint32_t(j * (side + 1) + i); };
    // These are 300 squares of the first row, one alone and a run of 40: a gap at the start of the
    // mesh, a single one and a cluster.
    auto firstLeftOut = [](int square) {
        return square < side || square == 50000 || (square >= 80000 && square < 80040);
    };
    auto secondLeftOut = [](int square) { return square == 70000; };
    std::vector<uint32_t> indices;
    int leftOut = 0;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const int square = j * side + i;
            const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // The first row repeats a vertex; the other left-out triangles use three different
            // vertices in a line, which a test for equal indices would not notice. The vertex at i
            // + 2 exists because these squares are in columns 200 to 239 of 300.
            if (square < side)
                indices.insert(indices.end(), {a, b, b});
            else if (firstLeftOut(square))
                indices.insert(indices.end(), {a, b, at(i + 2, j)});
            else
                indices.insert(indices.end(), {a, b, c});
            // Corners c and d and the vertex left of d all have y = j + 1, so this triangle has no
            // area either. Square 70000 is in column 100, so there is a vertex to its left.
            if (secondLeftOut(square))
                indices.insert(indices.end(), {c, d, at(i - 1, j + 1)});
            else
                indices.insert(indices.end(), {c, d, a});
            // Comes to 341 first triangles and one second triangle, 342 for each mesh.
            leftOut += int(firstLeftOut(square)) + int(secondLeftOut(square));
        }
    const std::vector<uint32_t> sizes(indices.size() / 3, 3);
    Owned own;
    // Both meshes are made from the same arrays and so have their gaps in the same places. They
    // differ in casting shadows and, below, in height.
    Primitive* casting = own.keep(mesh(sizes, indices, positions, tex));
    Primitive* passing = own.keep(mesh(sizes, indices, positions, tex));
    ASSERT_EQ(primitiveSetShadowCast(passing, 0), kOk);
    const std::vector<double> up = scaleThenMove(1, 1, 1, 0, 0, 1);
    // A triangle first, so that the meshes' vertices start further on; the
    // casting mesh lifted to z = 1 over the passing one at z = 0.
    const std::vector<RayItem> items = {{own.keep(polygon({-10, 0, 0, -9, 0, 0, -10, 1, 0})), nullptr},
                                        {casting, up.data()},
                                        {passing, nullptr}};
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        RaySceneOptions options;
        options.buildThreads = threads;
        std::string error;
        auto scene = RayScene::build(items.data(), items.size(), options, error);
        ASSERT_NE(scene, nullptr) << error;
        // One triangle of the polygon in front plus, for each mesh, 180000 less 342: 359317
        // altogether.
        EXPECT_EQ(scene->triangleCount(), size_t(1 + 2 * (2 * side * side - leftOut)));
        for (int square :
             {0, 1, 299, 300, 4000, 49999, 50000, 50001, 69999, 70000, 80000, 80039, 80040, 89999}) {
            SCOPED_TRACE(square);
            const int i = square % side, j = square / side;
            struct Case {
                double x, y;
                int polygon;
                bool kept;
            };
            // Every square has two polygon numbers whether or not its triangles are kept, so
            // square 300 owns 600 and 601 although 300 triangles before them were left out.
            const Case halves[2] = {{i + 0.7, j + 0.2, 2 * square, !firstLeftOut(square)},
                                    {i + 0.2, j + 0.7, 2 * square + 1, !secondLeftOut(square)}};
            for (const Case& c : halves) {
                // From above the casting mesh, from below the passing one.
                for (const auto& [z, dz, item] : {std::tuple{5.0, -1.0, 1u}, std::tuple{-5.0, 1.0, 2u}}) {
                    RayHit hit;
                    const bool met = scene->intersect(ray(c.x, c.y, z, 0, 0, dz), hit);
                    // Where a triangle is left out of one mesh it is left out of the other too, so
                    // the ray goes through both gaps and finds nothing.
                    ASSERT_EQ(met, c.kept) << c.polygon;
                    if (!met) continue;
                    EXPECT_EQ(hit.item, item);
                    EXPECT_EQ(int(hit.part), c.polygon);
                    EXPECT_NEAR(hit.point[0], c.x, 1e-9);
                    EXPECT_NEAR(hit.point[1], c.y, 1e-9);
                    // The height tells the meshes apart independently of the item number: 1 for
                    // the lifted one, 0 for the other.
                    EXPECT_NEAR(hit.point[2], item == 1u ? 1.0 : 0.0, 1e-9);
                    ASSERT_TRUE(hit.hasTexCoords);
                    EXPECT_NEAR(hit.u, c.x, 1e-5);
                    EXPECT_NEAR(hit.v, c.y, 1e-5);
                }
                // A shadow ray from below passes the mesh that casts none and
                // stops at the other where its triangle is kept.
                Ray shadow = ray(c.x, c.y, -5, 0, 0, 1);
                // From z = -5 the mesh that casts none is at t = 5 and the casting one at t = 6. A
                // far end of 5.5 takes in the first alone, and 7 takes in both.
                shadow.tfar = 5.5;
                EXPECT_FALSE(scene->occluded(shadow));
                shadow.tfar = 7.0;
                EXPECT_EQ(scene->occluded(shadow), c.kept);
            }
        }
    }
}

} // namespace
