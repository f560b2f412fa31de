// Which pixels an anti-aliased render samples again, and how finely.
#include "render_engine/ray_sampling.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

// A change of a channel by more than this between neighbours is a sharp one.
constexpr int kContrast = 24;

bool flag(const Shader* style, const char* name, bool fallback)
{
    Value v;
    if (shaderGetArg(style, name, v) != kOk || v.type != kBoolean) return fallback;
    return v.i32 != 0;
}

uint32_t count(const Shader* style, const char* name, uint32_t fallback)
{
    Value v;
    if (shaderGetArg(style, name, v) != kOk) return fallback;
    if (v.type == kUInt32 || v.type == kEnum) return v.u32;
    if (v.type == kInt32) return v.i32 > 0 ? uint32_t(v.i32) : 0u;
    return fallback;
}

} // namespace

PixelSampling pixelSampling(const Shader* style, bool refining, uint32_t refinementPasses)
{
    PixelSampling sampling;
    if (style == nullptr || !shaderIsLive(style)) return sampling;
    const std::string& name = style->prototype->name;
    if (name == "photorealistic") {
        if (!flag(style, "anti aliasing", true)) return sampling;
        sampling.grid = int(std::clamp<uint32_t>(count(style, "oversampling level", 2), 1, 16));
        sampling.edgesOnly = flag(style, "anti alias edges", true);
        sampling.contrast =
            flag(style, "anti alias shadows", false) || flag(style, "anti alias reflections", false);
    } else if (name == "IIR") {
        int grid = int(std::clamp<uint32_t>(count(style, "antialiasing", 2), 1, 4));
        if (refining) grid = int(std::min<uint64_t>(uint64_t(grid), uint64_t(refinementPasses) + 1));
        sampling.grid = grid;
        sampling.edgesOnly = true;
        sampling.contrast = true;
    }
    return sampling;
}

size_t pixelsToRefine(const PixelSampling& sampling, int width, int height, const PixelRect& area,
                      const std::vector<uint32_t>& items, const uint8_t* colours, int bytesPerRow,
                      int bytesPerPixel, std::vector<uint8_t>& marks)
{
    marks.assign(size_t(std::max(0, width)) * size_t(std::max(0, height)), 0);
    if (sampling.grid <= 1 || items.size() != marks.size()) return 0;
    const int left = std::max(0, area.left), right = std::min(width - 1, area.right);
    const int top = std::max(0, area.top), bottom = std::min(height - 1, area.bottom);
    const auto at = [&](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    const auto differ = [&](int x, int y, int u, int v) {
        if (items[at(x, y)] != items[at(u, v)]) return true;
        if (!sampling.contrast || colours == nullptr) return false;
        const uint8_t* a = colours + size_t(y) * bytesPerRow + size_t(x) * bytesPerPixel;
        const uint8_t* b = colours + size_t(v) * bytesPerRow + size_t(u) * bytesPerPixel;
        for (int k = 0; k < std::min(3, bytesPerPixel); ++k)
            if (std::abs(int(a[k]) - int(b[k])) > kContrast) return true;
        return false;
    };
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (!sampling.edgesOnly) {
                marks[at(x, y)] = 1;
                continue;
            }
            // Both pixels of a differing pair take the extra rays.
            if (x < right && differ(x, y, x + 1, y)) marks[at(x, y)] = marks[at(x + 1, y)] = 1;
            if (y < bottom && differ(x, y, x, y + 1)) marks[at(x, y)] = marks[at(x, y + 1)] = 1;
        }
    return size_t(std::count(marks.begin(), marks.end(), uint8_t(1)));
}

} // namespace engine
