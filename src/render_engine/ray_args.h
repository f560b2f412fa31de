// The shader arguments the ray tracer reads: numbers, colours, points and
// switches, each with what a missing, mistyped or non-finite one gives.
#pragma once

#include <cmath>

#include "render_engine/ray_vectors.h"
#include "render_engine/render_engine.h"

namespace engine {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A number of any numeric kind (a switch as 0 or 1); `fallback` when the
// argument is missing, of another kind or not finite.
inline double argNumber(const Shader* shader, const char* name, double fallback)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk) return fallback;
    switch (v.type) {
    case kSFloat: return std::isfinite(v.sf) ? v.sf : fallback;
    case kDFloat: return std::isfinite(v.df) ? v.df : fallback;
    case kInt32:
    case kBoolean: return v.i32;
    case kUInt32:
    case kEnum: return v.u32;
    default: return fallback;
    }
}

// A colour; false (and `out` untouched) when there is none.
inline bool argColour(const Shader* shader, const char* name, Rgb& out)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kColor) return false;
    out = {v.colour[0], v.colour[1], v.colour[2]};
    return true;
}

// A point or vector of finite coordinates; false (and `out` untouched)
// otherwise.
inline bool argVec(const Shader* shader, const char* name, Vec& out)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || (v.type != kPoint && v.type != kVector)) return false;
    if (!std::isfinite(v.vec[0]) || !std::isfinite(v.vec[1]) || !std::isfinite(v.vec[2])) return false;
    out = vec(v.vec);
    return true;
}

// A switch; `fallback` when the argument is missing or of another kind.
inline bool argFlag(const Shader* shader, const char* name, bool fallback = false)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kBoolean) return fallback;
    return v.i32 != 0;
}

} // namespace engine
