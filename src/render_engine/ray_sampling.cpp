// Which pixels an anti-aliased render samples again, and how finely; the
// smoothing of a finished picture's sharp changes.
#include "render_engine/ray_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

// A change of a channel by more than this between neighbours is a sharp one.
constexpr int kContrast = 24;

// An argument that is missing or not a boolean gives the fallback.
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
    // A negative number becomes 0 instead of wrapping to a huge count; the callers' clamps then
    // raise it to 1.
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
        // Either flag turns on the colour comparison in pixelsToRefine, which has an effect only
        // while edgesOnly is set.
        sampling.contrast =
            flag(style, "anti alias shadows", false) || flag(style, "anti alias reflections", false);
    } else if (name == "IIR") {
        int grid = int(std::clamp<uint32_t>(count(style, "antialiasing", 2), 1, 4));
        // While refining, the grid is at most one more than the passes: a setting of 4 gives 1 at
        // pass 0, 2 at pass 1 and 4 from pass 3 on. The sum is made in 64 bits so that the largest
        // pass count does not wrap to 0.
        if (refining) grid = int(std::min<uint64_t>(uint64_t(grid), uint64_t(refinementPasses) + 1));
        sampling.grid = grid;
        sampling.edgesOnly = true;
        sampling.contrast = true;
    }
    return sampling;
}

// Fills marks with 1 for each pixel to sample again and returns how many there are. The items are
// one per pixel, row by row; when their number does not match the picture, or the grid is 1 or
// less, the marks stay 0 and nothing is refined.
size_t pixelsToRefine(const PixelSampling& sampling, int width, int height, const PixelRect& area,
                      const std::vector<uint32_t>& items, const uint8_t* colours, int bytesPerRow,
                      int bytesPerPixel, std::vector<uint8_t>& marks)
{
    marks.assign(size_t(std::max(0, width)) * size_t(std::max(0, height)), 0);
    if (sampling.grid <= 1 || items.size() != marks.size()) return 0;
    // The area's right and bottom are inclusive, so both are held to the last column and row.
    const int left = std::max(0, area.left), right = std::min(width - 1, area.right);
    const int top = std::max(0, area.top), bottom = std::min(height - 1, area.bottom);
    const auto at = [&](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    // Different items make an edge whatever the colours are; colours are compared only within one
    // item, and only when contrast is asked for and there are colours.
    const auto differ = [&](int x, int y, int u, int v) {
        if (items[at(x, y)] != items[at(u, v)]) return true;
        if (!sampling.contrast || colours == nullptr) return false;
        const uint8_t* a = colours + size_t(y) * bytesPerRow + size_t(x) * bytesPerPixel;
        const uint8_t* b = colours + size_t(v) * bytesPerRow + size_t(u) * bytesPerPixel;
        // At most three bytes are compared, so a fourth byte in a pixel never makes an edge.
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
    // Counting at the end takes a pixel marked by several pairs only once.
    return size_t(std::count(marks.begin(), marks.end(), uint8_t(1)));
}

void smoothPicture(Image* picture, const ShaderList* postProcesses)
{
    if (picture == nullptr || !picture->held() || postProcesses == nullptr) return;
    // Negative means that no seed has been found; without one the picture is left as it is, even
    // when there are propagators.
    double threshold = -1.0;
    uint32_t passes = 0;
    bool propagated = false;
    for (uint32_t i = 0; i < shaderListCount(postProcesses); ++i) {
        const Shader* s = shaderListGet(postProcesses, i);
        if (s == nullptr || !shaderIsLive(s)) continue;
        Value v;
        if (s->prototype->name == "ffaa seed") {
            threshold = 0.1;
            if (shaderGetArg(s, "threshold", v) == kOk && v.type == kSFloat && std::isfinite(v.sf))
                threshold = std::clamp(double(v.sf), 0.0, 1.0);
        } else if (s->prototype->name == "ffaa propagator") {
            propagated = true;
            // Propagators add up: two with 2 passes each smooth four times. When several seeds are
            // listed, the last one sets the threshold.
            passes += std::clamp<uint32_t>(count(s, "passes", 2), 1, 16);
        }
    }
    if (threshold < 0.0) return;
    if (!propagated) passes = 1;
    const int width = picture->width, height = picture->height, bytes = picture->bitsPerPixel / 8;
    const int channels = std::min(bytes, 3);
    const size_t row = size_t(picture->bytesPerRow);
    uint8_t* data = picture->data.get();
    const auto at = [&](int x, int y) { return data + size_t(y) * row + size_t(x) * bytes; };
    // The default 0.1 gives 25, so a step of 26 is marked. A threshold of 1 gives 255, which no
    // difference of two bytes exceeds, so nothing is smoothed.
    const int limit = int(threshold * 255.0);
    // The marks are made once, from the untouched picture, so further passes blur the same pixels
    // more strongly and do not spread to others.
    std::vector<uint8_t> marks(size_t(width) * size_t(height), 0);
    const auto differ = [&](int x, int y, int u, int v) {
        const uint8_t *a = at(x, y), *b = at(u, v);
        for (int k = 0; k < channels; ++k)
            if (std::abs(int(a[k]) - int(b[k])) > limit) return true;
        return false;
    };
    bool any = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t here = size_t(y) * width + x;
            if (x + 1 < width && differ(x, y, x + 1, y)) {
                marks[here] = marks[here + 1] = 1;
                any = true;
            }
            if (y + 1 < height && differ(x, y, x, y + 1)) {
                marks[here] = marks[here + size_t(width)] = 1;
                any = true;
            }
        }
    if (!any) return;
    std::vector<uint8_t> before(size_t(height) * row);
    for (uint32_t pass = 0; pass < passes; ++pass) {
        // Each pass reads from a copy, since averaging in place would mix pixels already smoothed
        // in this pass into their neighbours.
        std::copy(data, data + before.size(), before.begin());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (marks[size_t(y) * width + x] == 0) continue;
                int sum[3] = {0, 0, 0}, weights = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = x + dx, v = y + dy;
                        if (u < 0 || u >= width || v < 0 || v >= height) continue;
                        // The weights are 4 for the centre, 2 for the sides and 1 for the corners,
                        // 16 in all. Neighbours outside the picture are skipped and their weight
                        // left out, so a corner pixel divides by 9 and the border does not darken.
                        const int w = (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
                        const uint8_t* p = before.data() + size_t(v) * row + size_t(u) * bytes;
                        for (int k = 0; k < channels; ++k)
                            sum[k] += w * p[k];
                        weights += w;
                    }
                uint8_t* out = at(x, y);
                // Adding half the weight rounds to nearest. Beside a straight vertical edge from 0
                // to 255, the dark pixel gets (4 * 255 + 8) / 16 = 64 and the bright one (12 * 255
                // + 8) / 16 = 191.
                for (int k = 0; k < channels; ++k)
                    out[k] = uint8_t((sum[k] + weights / 2) / weights);
            }
    }
}

} // namespace engine
