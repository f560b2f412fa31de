// What the render engine tells of a primitive, for the tests of the
// primitives a scene or a library entry makes.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

namespace render_testing {

inline engine::PrimitiveInfo info(const engine::Primitive* p)
{
    engine::PrimitiveInfo i;
    EXPECT_EQ(engine::primitiveEnquire(p, i), engine::kOk);
    return i;
}

// The box of a primitive's positions: x, y, z minimum then maximum.
inline std::vector<float> bounds(const engine::PrimitiveInfo& i)
{
    std::vector<float> b{1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
    for (size_t k = 0; k + 2 < i.positions.size(); k += 3)
        for (size_t c = 0; c < 3; ++c) {
            b[c] = std::min(b[c], i.positions[k + c]);
            b[3 + c] = std::max(b[3 + c], i.positions[k + c]);
        }
    return b;
}

}  // namespace render_testing
