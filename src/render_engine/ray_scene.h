// The renderer's ray scene: the primitives of a render in a bounding volume
// hierarchy, asked for the first surface along a ray, for whether anything
// casting shadows lies between two points, and released with the scene.
// Meshes and polygons become triangles; spheres, cylinders, cones, disks and
// tori are intersected exactly in their own frames. Polylines are edges, not
// surfaces, and take no part. Every query is safe from several threads at
// once once the scene is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "render_engine/render_engine.h"

namespace engine {

// One primitive of the scene and where it stands: `transform` is 16 doubles
// row by row for row vectors (a point maps to p · M, the translation is the
// fourth row, as Matrix4 holds them), or null for none. The scene reads the
// vertex normals and texture coordinates from the primitive itself: it must
// stay alive and unchanged while the scene lives.
struct RayItem {
    const Primitive* primitive = nullptr;
    const double* transform = nullptr;
};

// The points origin + t · direction for t from `tnear` to `tfar`; the
// direction need not be of unit length.
struct Ray {
    double origin[3] = {0.0, 0.0, 0.0};
    double direction[3] = {0.0, 0.0, 1.0};
    double tnear = 0.0;
    double tfar = std::numeric_limits<double>::infinity();
};

struct RayHit {
    double t = 0.0;    // the ray parameter of the hit
    uint32_t item = 0; // index of the item in the list the scene was built from
    uint32_t part = 0; // the polygon of a mesh; 0 for other primitives
    double point[3] = {0.0, 0.0, 0.0};
    // Unit normals. The geometric one is the surface's own: the side a
    // polygon's vertices turn counter-clockwise about, a quadric's outside, a
    // disk's given normal. The shading normal interpolates the vertex
    // normals where a polygon or mesh has them, else it is the geometric one.
    double geometricNormal[3] = {0.0, 0.0, 1.0};
    double shadingNormal[3] = {0.0, 0.0, 1.0};
    bool frontFacing = true; // the ray arrives on the side the geometric normal faces
    // Texture coordinates: interpolated where a polygon or mesh has them;
    // on quadrics the angle about the axis over a full turn (u) and the
    // share along it (v): a sphere's latitude from the south pole, a disk's
    // radius from the inner to the outer one, a torus's angle about its tube.
    bool hasTexCoords = false;
    double u = 0.0, v = 0.0;
};

struct RaySceneOptions {
    // Threads of the hierarchy's build: 0 all the machine's cores.
    int buildThreads = 0;
};

class RayScene {
  public:
    // Builds and commits the scene of the items; null when it cannot, with
    // the reason in `error` (the ray tracer's missing-library text when it
    // is not installed, the item when a handle is not a live primitive, the
    // sizes when the scene is larger than the ray tracer takes). Degenerate
    // geometry (triangles without area, quadrics of zero size, transforms
    // that flatten a quadric) is left out.
    static std::unique_ptr<RayScene> build(const RayItem* items, size_t count, const RaySceneOptions& options,
                                           std::string& error);
    // The same for a primitive list, each primitive where it stands.
    static std::unique_ptr<RayScene> build(const PrimitiveReference* list, const RaySceneOptions& options,
                                           std::string& error);
    ~RayScene();
    RayScene(const RayScene&) = delete;
    RayScene& operator=(const RayScene&) = delete;

    // The nearest hit in [tnear, tfar]; false for none.
    bool intersect(const Ray& ray, RayHit& hit) const;
    // The nearest hit's parameter and item alone, as primary rays without
    // shading need them.
    bool nearest(const Ray& ray, double& t, uint32_t& item) const;
    // Whether a primitive that casts shadows lies on the ray in
    // [tnear, tfar].
    bool occluded(const Ray& ray) const;

    size_t itemCount() const;
    size_t triangleCount() const; // the triangles kept
    size_t quadricCount() const;  // the quadrics kept

    struct Impl;

  private:
    explicit RayScene(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
