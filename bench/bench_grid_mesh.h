// The render benchmarks' mesh: a grid of side x side quads, each split into
// two triangles, over the square from 0 to `size` in x and y, at the height
// `heightAt(i, j)` gives vertex (i, j), one normal (up) a vertex.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/math/facet.h"
#include "entities/surfaces/mesh.h"

template <class HeightAt>
MeshClass* BENCH_GridMesh(long side, float size, HeightAt heightAt)
{
    std::vector<FacetStruct> facets;
    std::vector<DPt3D> vertices, normals;
    const float step = size / float(side);
    for (long j = 0; j <= side; ++j)
        for (long i = 0; i <= side; ++i)
            vertices.emplace_back(float(i) * step, float(j) * step, heightAt(i, j));
    normals.assign(vertices.size(), DPt3D(0, 0, 1));
    auto at = [side](long i, long j) { return int32_t(j * (side + 1) + i); };
    for (long j = 0; j < side; ++j)
        for (long i = 0; i < side; ++i) {
            const int32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            for (const std::array<int32_t, 3>& t :
                 {std::array<int32_t, 3>{a, b, c}, std::array<int32_t, 3>{c, d, a}})
                facets.push_back(FacetStruct{{t[0], t[1], t[2], -1}, {t[0], t[1], t[2], -1}, 0, nullptr});
        }
    return new MeshClass(facets.data(), long(facets.size()), vertices.data(), long(vertices.size()),
                         normals.data(), long(normals.size()));
}
