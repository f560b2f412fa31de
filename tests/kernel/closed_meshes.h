// Closed triangle meshes for the mesh-to-body tests and benchmark: a sphere
// as the six faces of a cube, each a k × k grid of quads split in two
// (12 k² triangles), the cube's edges sharing their corners between faces.
#pragma once

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "base/math/dpt3d.h"
#include "base/math/facet.h"

struct ClosedMesh {
    std::vector<DPt3D> vertices;
    std::vector<FacetStruct> facets;
};

inline FacetStruct meshTriangle(int a, int b, int c, int d = -1)
{
    return FacetStruct{{a, b, c, d}, {-1, -1, -1, -1}, 0, nullptr};
}

// Radius 1, wound outwards. With `ripple` the radius varies by up to ten
// times that fraction from corner to corner, so that no two neighbouring
// triangles lie in one plane.
inline ClosedMesh cubeSphere(int k, double ripple = 0)
{
    ClosedMesh m;
    std::map<std::tuple<int, int, int>, int> index;
    auto corner = [&](int i, int j, int l) {
        auto [it, added] = index.emplace(std::make_tuple(i, j, l), static_cast<int>(m.vertices.size()));
        if (added) {
            double x = 2.0 * i / k - 1, y = 2.0 * j / k - 1, z = 2.0 * l / k - 1;
            double r = std::sqrt(x * x + y * y + z * z) * (1.0 + ripple * ((i * 7 + j * 13 + l * 29) % 11));
            m.vertices.push_back(DPt3D(x / r, y / r, z / r));
        }
        return it->second;
    };
    // Each face: a fixed axis at 0 or k, the other two running.
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++)
            for (int a = 0; a < k; a++)
                for (int b = 0; b < k; b++) {
                    auto at = [&](int u, int v) {
                        int c[3];
                        c[axis] = side * k;
                        c[(axis + 1) % 3] = u;
                        c[(axis + 2) % 3] = v;
                        return corner(c[0], c[1], c[2]);
                    };
                    int p00 = at(a, b), p10 = at(a + 1, b), p11 = at(a + 1, b + 1), p01 = at(a, b + 1);
                    if (side == 1) {
                        m.facets.push_back(meshTriangle(p00, p10, p11));
                        m.facets.push_back(meshTriangle(p00, p11, p01));
                    } else {
                        m.facets.push_back(meshTriangle(p00, p11, p10));
                        m.facets.push_back(meshTriangle(p00, p01, p11));
                    }
                }
    return m;
}
