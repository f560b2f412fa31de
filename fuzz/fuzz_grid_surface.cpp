// Fuzz target of grid surface files: the bytes are read as a grid file.
// Each run ends in a grid of exactly its counts' product of finite points
// or in a refusal that kept no more points than the counts allow, never a
// crash, a leak or a sanitizer report.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "entities/surfaces/grid_surface_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
    if (file == nullptr) return 0;
    const GridFile grid = SURFU_ReadGridFile(file);
    std::fclose(file);
    if (grid.status == GridFileStatus::Read) {
        if (grid.count1 < 2 || grid.count2 < 2) std::abort();
        if (static_cast<long long>(grid.points.size()) != static_cast<long long>(grid.count1) * grid.count2)
            std::abort();
        for (const Pt3D& p : grid.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    } else {
        // The counts of a refused file may be anything: a product beyond
        // 64 bits allows any number of points.
        long long allowed = 0;
        if (grid.count1 > 0 && grid.count2 > 0 &&
            __builtin_mul_overflow(static_cast<long long>(grid.count1), static_cast<long long>(grid.count2), &allowed))
            allowed = LLONG_MAX;
        if (static_cast<long long>(grid.points.size()) > allowed) std::abort();
    }
    return 0;
}
