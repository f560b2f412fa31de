// Drawing ports over cairo. Shapes are rasterised by cairo without smoothing
// into a coverage mask, and the mask is then applied to the pixels with the
// pattern and transfer mode by hand: that keeps XOR and invert exact. Ports
// that record a picture hand the same paths to cairo's recording surface.
#include "host/port.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "base/msglog.h"
#include "host/cairo_internal.h"
#include "host/mac_roman.h"

namespace host {

namespace {

// The longest side of ports, picture frames and images. It keeps products such as width * 4 well
// inside an int; whole areas are still computed in size_t.
constexpr int kMaxPortSide = 16384;

using ShapeFn = std::function<void(cairo_t*)>;

// What drawing a shape does to a pixel it covers.
struct Effect {
    // Invert flips the covered pixels and ignores the mode, pattern and colours below.
    enum Kind { PatternMode, Invert } kind = PatternMode;
    // The low two bits choose the transfer: 0 copies both colours, 1 paints the foreground where
    // the pattern is set, 2 inverts there, 3 paints the background there. Adding 4 swaps the
    // pattern's set and clear bits first.
    int mode = kPatCopy;
    Pattern pattern = kBlackPattern;
    RGB16 fore = kBlack;
    RGB16 back = kWhite;
};

// Turns 16-bit components into an opaque pixel word, rounding down: 65535 gives 255, 32768 gives
// 127.
uint32_t packed(RGB16 c)
{
    return 0xFF000000u | (uint32_t(c.red * 255u / 65535u) << 16) | (uint32_t(c.green * 255u / 65535u) << 8) |
           uint32_t(c.blue * 255u / 65535u);
}

// Components go to 8 bits by truncation, as the pixels written by hand do.
void setSource(cairo_t* cr, RGB16 c)
{
    cairo_set_source_rgb(cr, (c.red * 255u / 65535u) / 255.0, (c.green * 255u / 65535u) / 255.0, (c.blue * 255u / 65535u) / 255.0);
}

// The top bit is the leftmost pixel: a row of 0x80 is set at x = 0, 8, 16 and so on.
bool patternBit(const Pattern& pattern, int x, int y) { return (pattern[y & 7] >> (7 - (x & 7))) & 1; }

// The remainder as 0 to 7 for negative numbers too: -3 gives 5, where % alone would give -3.
int wrap8(int v) { return ((v % 8) + 8) % 8; }

// Adds an ellipse to the current path without filling it, as a unit circle under a scaled matrix.
// An empty size is refused because a scale of 0 would put the context into an error state.
void ellipsePath(cairo_t* cr, double left, double top, double width, double height)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, left + width / 2, top + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    // Starts a separate outline. Without it cairo_arc() would draw a line from the last point of
    // an outline already in the path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Undoes the matrix but keeps the path, so whoever fills it works in pixel coordinates again.
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double left, double top, double width, double height, double ow, double oh)
{
    if (width <= 0 || height <= 0)
        return;
    // ow and oh are whole corner widths, halved into radii and held to half the shape: ow = 30 on
    // a width of 20 gives rx = 10. Negative values, which the inside of a thick frame can bring,
    // become 0 and lead to the plain rectangle below.
    double rx = std::clamp(ow / 2, 0.0, width / 2), ry = std::clamp(oh / 2, 0.0, height / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, left, top, width, height);
        return;
    }
    // A quarter ellipse starting at angle a0. cairo_arc() joins it to the previous corner with a
    // straight line, which makes the sides.
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    // Clockwise from the top right. The order matters, since the joining lines would cross the
    // shape in another one.
    corner(left + width - rx, top + ry, -M_PI / 2);
    corner(left + width - rx, top + height - ry, 0);
    corner(left + rx, top + height - ry, M_PI / 2);
    corner(left + rx, top + ry, M_PI);
    cairo_close_path(cr);
}

// The pixels of a line from a to b, both ends included (Bresenham).
template <class F>
void forEachLinePixel(Point a, Point b, F visit)
{
    // dy is kept negative so that one error term serves both directions. From (0,0) to (3,1) the
    // values are dx = 3, dy = -1, err = 2, and the visited pixels are (0,0), (1,0), (2,1), (3,1).
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, err = dx + dy;
    int x = a.x, y = a.y;
    for (;;) {
        // Visits before testing for the end, so a line of no length still gives its one pixel. No
        // pixel comes twice, which an inverting pen depends on.
        visit(x, y);
        if (x == b.x && y == b.y)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The convex hull of the pen rectangles at both ends of a line: a hexagon
// (some of its corners fall together when the line is level or upright),
// from the first rectangle's top left round to its bottom left.
int penSweepHull(Point a, Point b, int w, int h, Point (&hull)[6])
{
    // Puts the left end first, so that two cases, down and up, are enough for all directions. The
    // direction does not change the covered pixels.
    if (b.x < a.x)
        std::swap(a, b);
    // With a = (0,0), b = (10,5) and a 2 by 2 pen the corners are (0,0), (2,0), (12,5), (12,7),
    // (10,7), (0,2). A level line comes this way too.
    if (b.y >= a.y) {
        // Down to the right: the hull leaves the first rectangle's top
        // right and bottom left corners for the second's.
        hull[0] = a, hull[1] = {a.x + w, a.y}, hull[2] = {b.x + w, b.y};
        hull[3] = {b.x + w, b.y + h}, hull[4] = {b.x, b.y + h}, hull[5] = {a.x, a.y + h};
    } else {
        hull[0] = a, hull[1] = b, hull[2] = {b.x + w, b.y};
        hull[3] = {b.x + w, b.y + h}, hull[4] = {a.x + w, a.y + h}, hull[5] = {a.x, a.y + h};
    }
    return 6;
}

// The hull as a cairo path, for lines recorded into a picture; lines drawn onto pixels give the
// same hull to convexSpans().
void penSweepPath(cairo_t* cr, Point a, Point b, int w, int h)
{
    Point hull[6];
    const int n = penSweepHull(a, b, w, h, hull);
    cairo_move_to(cr, hull[0].x, hull[0].y);
    for (int i = 1; i < n; ++i)
        cairo_line_to(cr, hull[i].x, hull[i].y);
    cairo_close_path(cr);
}

// Division rounded down where C++ rounds toward zero: -7 / 2 gives -4, not -3. Coordinates left of
// or above the surface are negative, and their spans would otherwise shift by one.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The pixel spans of a convex polygon with integer corners in rows [top,
// bottom), as cairo's unsmoothed fill samples it: each row 1/256 pixel
// above its centre, where each edge's crossing is taken in 1/256 pixel
// rounded down; a pixel is in when its centre is at or right of the left
// crossing and left of the right one. span(x0, x1, y) gets each row's
// pixels [x0, x1).
template <typename Span> void convexSpans(const Point* q, int n, int top, int bottom, Span span)
{
    constexpr long long kOne = 256, kHalf = 128;
    for (int y = top; y < bottom; ++y) {
        // The row's sampling height in 1/256 pixel: row 3 is sampled at 768 + 128 - 1 = 895.
        const long long sample = kOne * y + kHalf - 1;
        long long left = 0, right = 0;
        bool crossed = false;
        for (int i = 0; i < n; ++i) {
            Point s = q[i], e = q[i + 1 == n ? 0 : i + 1];
            if (s.y == e.y)
                continue;
            if (s.y > e.y)
                std::swap(s, e);
            // An edge owns its upper end but not its lower one, so a corner shared by two edges is
            // not counted for both. Level edges were skipped above, since they cross no sampling
            // height.
            if (sample < kOne * s.y || sample >= kOne * e.y)
                continue;
            // An upright edge (a pen rectangle's side) crosses at its own x.
            const long long x =
                s.x == e.x ? kOne * s.x : kOne * s.x + floorDiv((sample - kOne * s.y) * (e.x - s.x), e.y - s.y);
            // A convex shape is entered and left once in a row, so the smallest and largest
            // crossing are its sides; more crossings at a corner do no harm.
            left = crossed ? std::min(left, x) : x;
            right = crossed ? std::max(right, x) : x;
            crossed = true;
        }
        if (!crossed)
            continue;
        // Minus floorDiv of the negated value rounds up. For the hull (0,0), (2,0), (12,5),
        // (12,7), (10,7), (0,2), row 3 crosses at 766 and 2302: (766 - 128) / 256 rounds up to 3
        // and (2302 - 128) / 256 to 9, so pixels 3 to 8 are filled.
        const long long x0 = -floorDiv(-(left - kHalf), kOne), x1 = -floorDiv(-(right - kHalf), kOne);
        if (x0 < x1)
            span(int(x0), int(x1), y);
    }
}

// Makes an 8 by 8 tile of the effect as a repeating cairo source, for ports that record. The
// caller owns the returned pattern and destroys it.
cairo_pattern_t* patternSource(const Effect& effect, Point origin)
{
    // Copy draws both colours; or, xor and bic only where the pattern is set.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    uint32_t fore = packed(effect.fore), back = packed(effect.back);
    int m = effect.mode & 3;
    bool invertBits = (effect.mode & 4) != 0;
    cairo_surface_flush(tile);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile) + y * cairo_image_surface_get_stride(tile));
        for (int x = 0; x < 8; ++x) {
            bool bit = patternBit(effect.pattern, x, y) != invertBits;
            // Zero is fully transparent: outside copy mode the clear bits leave what is
            // underneath.
            uint32_t v = 0;
            if (m == 0)
                v = bit ? fore : back;
            else if (bit)
                v = m == 1 ? fore : m == 2 ? 0xFFFFFFFFu : back;
            row[x] = v;
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference to the tile, so ours can go.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    // Nearest sampling keeps the tile's bits from being blended with their neighbours.
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m8;
    cairo_matrix_init_translate(&m8, origin.x, origin.y);
    cairo_pattern_set_matrix(source, &m8);
    return source;
}

} // namespace

// The effect on one pixel (in pixel coordinates, inside the surface).
struct PixelEffect {
    // Works out once what is the same for all pixels of a shape. It keeps references to the port
    // and the effect and a bare pointer to the surface's data, so both objects must outlive it and
    // the port must not be resized meanwhile. Callers flush the surface before making it and mark
    // it dirty after the last write.
    PixelEffect(Port::Impl& port, const Effect& e)
        : p(port), effect(e), fore(packed(e.fore)), back(packed(e.back)), mode(e.mode & 3), invertBits((e.mode & 4) != 0),
          inverts(e.kind == Effect::Invert || mode == 2),
          solid(e.kind == Effect::Invert || (e.pattern == kBlackPattern && !invertBits)),
          data(cairo_image_surface_get_data(port.surface)), stride(cairo_image_surface_get_stride(port.surface))
    {
    }
    // Has no range check: the caller cuts to the surface first.
    void operator()(int px, int py) const
    {
        // The origin is added so that the pattern is fixed to local coordinates: shapes drawn side
        // by side join without a seam.
        bool bit = solid || (patternBit(effect.pattern, wrap8(px + p.origin.x), wrap8(py + p.origin.y)) != invertBits);
        uint32_t& pixel = reinterpret_cast<uint32_t*>(data + size_t(py) * stride)[px];
        if (inverts) {
            if (!bit)
                return;
            // With an invert mask the colour stays as it is and the flip is noted in the mask; two
            // flips of a pixel cancel out.
            if (p.maskEnabled)
                p.invertMask[size_t(py) * p.width + px] ^= 0xFF;
            else if (p.transparent) {
                // Components are premultiplied, so each is taken from the alpha and not from 255:
                // at alpha 128, 100 becomes 28, and a second inversion brings 100 back. The alpha
                // itself is kept.
                uint32_t v = pixel, a = v >> 24;
                pixel = (a << 24) | ((a - ((v >> 16) & 0xFF)) << 16) | ((a - ((v >> 8) & 0xFF)) << 8) | (a - (v & 0xFF));
            } else
                pixel ^= 0x00FFFFFF;
        } else if (mode == 0) {
            pixel = bit ? fore : back;
            p.overwritten(px, py);
        } else if (bit) {
            pixel = mode == 1 ? fore : back;
            p.overwritten(px, py);
        }
    }
    // The pixels [x0, x1) of row py, a row span at a time: erasing and
    // filling windows covers most of the screen. The same effect as
    // operator() on each pixel.
    void span(int x0, int x1, int py) const
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(py) * stride);
        // For a solid pattern copy and or come to the same thing, the foreground everywhere.
        if (solid && !inverts && (mode == 0 || mode == 1)) {
            std::fill(row + x0, row + x1, fore);
            // Painted pixels lose an inversion noted for them earlier; otherwise the new colour
            // would show inverted.
            if (p.maskEnabled)
                std::fill(p.invertMask.begin() + ptrdiff_t(size_t(py) * p.width + x0),
                          p.invertMask.begin() + ptrdiff_t(size_t(py) * p.width + x1), 0);
            return;
        }
        if (solid && inverts && p.maskEnabled) {
            uint8_t* mask = p.invertMask.data() + size_t(py) * p.width;
            for (int x = x0; x < x1; ++x)
                mask[x] ^= 0xFF;
            return;
        }
        if (solid && inverts && !p.transparent) {
            for (int x = x0; x < x1; ++x)
                row[x] ^= 0x00FFFFFFu;
            return;
        }
        if (!inverts) {
            // A pattern: its row's eight bits, read once.
            const unsigned bits = effect.pattern[(py + p.origin.y) & 7] ^ (invertBits ? 0xFFu : 0u);
            uint8_t* mask = p.maskEnabled ? p.invertMask.data() + size_t(py) * p.width : nullptr;
            if (mode == 0) {
                // Copied through: the row's eight colours, repeated.
                uint32_t colours[8];
                for (int k = 0; k < 8; ++k)
                    colours[k] = (solid || ((bits >> (7 - k)) & 1)) ? fore : back;
                // With pattern bits 0xAA the eight colours are foreground and background in turn,
                // and the pixel's local x chooses among them.
                for (int x = x0; x < x1; ++x)
                    row[x] = colours[(x + p.origin.x) & 7];
                if (mask)
                    std::fill(mask + x0, mask + x1, uint8_t(0));
                return;
            }
            // What remains for this loop is or and bic: clear bits leave both the pixel and its
            // mask alone.
            for (int x = x0; x < x1; ++x) {
                const bool bit = solid || ((bits >> (7 - ((x + p.origin.x) & 7))) & 1);
                if (mode != 0 && !bit)
                    continue;
                row[x] = mode == 0 ? (bit ? fore : back) : mode == 1 ? fore : back;
                if (mask)
                    mask[x] = 0;
            }
            return;
        }
        // Left over are inverting with a real pattern and inverting a transparent port without a
        // mask, done pixel by pixel.
        for (int x = x0; x < x1; ++x)
            (*this)(x, py);
    }
    Port::Impl& p;
    const Effect& effect;
    uint32_t fore, back;
    // Keep this order: members are initialised as declared, and `inverts` is worked out from
    // `mode`, `solid` from invertBits.
    int mode;
    bool invertBits, inverts, solid;
    uint8_t* data;
    int stride;
};

// Shape drawing shared by every operation: the shape's pixel bounds, a
// function that fills its path on a cairo context in pixel coordinates, and
// the effect on the covered pixels.
static void applyShape(Port::Impl& p, Rect pixelBounds, const ShapeFn& shape, const Effect& effect)
{
    // The clip is kept in local coordinates; taking off the origin gives pixels of the surface.
    Rect clipPixels = p.clip.offset(-p.origin.x, -p.origin.y);
    // A recorder has no pixels to change by hand, so the shape goes to cairo as a path with an
    // operator and a source, and pixelBounds is not needed.
    if (p.recorder) {
        cairo_t* cr = cairo_create(p.surface);
        cairo_rectangle(cr, clipPixels.left, clipPixels.top, clipPixels.width(), clipPixels.height());
        cairo_clip(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Even-odd makes a second outline inside the first a hole, which is how frames are drawn.
        // A shape whose parts may touch or overlap sets the winding rule itself before filling.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (effect.kind == Effect::Invert || (effect.mode & 3) == 2) {
            // A picture keeps inversion as a difference with white.
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            if (effect.kind == Effect::Invert) {
                // The difference of white and a component c is 255 - c.
                cairo_set_source_rgb(cr, 1, 1, 1);
            } else {
                cairo_pattern_t* src = patternSource(effect, {-p.origin.x, -p.origin.y});
                cairo_set_source(cr, src);
                // The context holds a reference of its own once the source is set.
                cairo_pattern_destroy(src);
            }
        } else if (effect.pattern == kBlackPattern && (effect.mode & 4) == 0 && (effect.mode & 3) != 3) {
            setSource(cr, effect.fore);
        } else {
            cairo_pattern_t* src = patternSource(effect, {-p.origin.x, -p.origin.y});
            cairo_set_source(cr, src);
            cairo_pattern_destroy(src);
        }
        shape(cr);
        cairo_destroy(cr);
        ++p.generation;
        return;
    }
    // The mask is no larger than the part that can show. pixelBounds must enclose the whole shape,
    // since what lies outside it is cut off without notice.
    Rect box = pixelBounds.intersect(clipPixels).intersect({0, 0, p.width, p.height});
    if (box.empty())
        return;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, box.width());
    // The buffer belongs to the port and is reused from shape to shape, which spares an allocation
    // each time. It is zeroed because cairo draws over what is there.
    p.scratch.assign(size_t(stride) * box.height(), 0);
    cairo_surface_t* maskSurface =
        cairo_image_surface_create_for_data(p.scratch.data(), CAIRO_FORMAT_A8, box.width(), box.height(), stride);
    cairo_t* cr = cairo_create(maskSurface);
    // Shapes draw in the port's pixel coordinates; this moves the box's corner to the mask's
    // corner.
    cairo_translate(cr, -box.left, -box.top);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    shape(cr);
    cairo_destroy(cr);
    cairo_surface_flush(maskSurface);
    // The surface was only a view of p.scratch, so the coverage outlives it.
    cairo_surface_destroy(maskSurface);

    cairo_surface_flush(p.surface);
    PixelEffect apply(p, effect);
    for (int j = 0; j < box.height(); ++j) {
        const uint8_t* m = p.scratch.data() + size_t(j) * stride;
        // Gathers neighbouring covered pixels into runs. A row of 0, 255, 255, 0 calls span()
        // once, for the pixels from 1 up to but not including 3, counted from the box's left.
        for (int i = 0; i < box.width();) {
            if (m[i] < 128) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < box.width() && m[i] >= 128)
                ++i;
            apply.span(box.left + start, box.left + i, box.top + j);
        }
    }
    cairo_surface_mark_dirty(p.surface);
    // Callers compare this number to see whether the port was drawn on. A shape that falls wholly
    // outside returned earlier and does not count.
    ++p.generation;
}

Port::Port(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Port::~Port() = default;

std::unique_ptr<Port> Port::create(int width, int height, Kind kind)
{
    if (width <= 0 || height <= 0 || width > kMaxPortSide || height > kMaxPortSide) {
        MSGLOG_AddErrorMsg("host: port size out of range", __FILE__, __LINE__);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // A transparent port keeps alpha and starts empty; the other kind has no alpha and starts
    // white.
    impl->transparent = kind == Kind::Transparent;
    impl->surface = cairo_image_surface_create(impl->transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) {
        MSGLOG_AddErrorMsg("host: cannot make a port surface", __FILE__, __LINE__);
        return nullptr;
    }
    impl->width = width;
    impl->height = height;
    impl->clip = {0, 0, width, height};
    cairo_t* cr = cairo_create(impl->surface);
    if (impl->transparent)
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    else
        cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::unique_ptr<Port>(new Port(std::move(impl)));
}

// A port over memory that the caller owns: the pixels must stay in place as long as the port
// lives. `stride` is in bytes, at least four for each pixel of a row and a multiple of four, since
// rows are addressed as 32-bit words.
std::unique_ptr<Port> Port::createOver(void* pixels, int width, int height, int stride)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || width > kMaxPortSide || height > kMaxPortSide ||
        stride < cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) || stride % 4 != 0) {
        MSGLOG_AddErrorMsg("host: port pixels out of range", __FILE__, __LINE__);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, stride);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) {
        MSGLOG_AddErrorMsg("host: cannot make a port surface", __FILE__, __LINE__);
        return nullptr;
    }
    impl->width = width;
    impl->height = height;
    impl->clip = {0, 0, width, height};
    cairo_t* cr = cairo_create(impl->surface);
    // What the caller's memory held before is painted over with white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::unique_ptr<Port>(new Port(std::move(impl)));
}

std::unique_ptr<Port> Port::createPictureRecorder(Rect frame)
{
    if (frame.empty() || frame.width() > kMaxPortSide || frame.height() > kMaxPortSide) {
        MSGLOG_AddErrorMsg("host: picture frame out of range", __FILE__, __LINE__);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The recording starts at (0,0) whatever the frame's corner is, and the origin set below makes
    // up for it: with a frame from (10,20) to (110,70), local (10,20) lands at (0,0) of a 100 by
    // 50 recording.
    cairo_rectangle_t extents{0, 0, double(frame.width()), double(frame.height())};
    impl->surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    impl->recorder = true;
    impl->frame = frame;
    impl->width = frame.width();
    impl->height = frame.height();
    impl->origin = {frame.left, frame.top};
    impl->clip = frame;
    return std::unique_ptr<Port>(new Port(std::move(impl)));
}

std::unique_ptr<Picture> Port::finishPicture()
{
    if (!m_impl->recorder || !m_impl->surface)
        return nullptr;
    auto pic = std::make_unique<Picture::Impl>();
    // The picture takes over the surface. The port's pointer is cleared so that the two do not
    // both own it.
    pic->recording = m_impl->surface;
    pic->frame = m_impl->frame;
    m_impl->surface = nullptr;
    // Later drawing goes into a fresh recording that nothing keeps.
    cairo_rectangle_t extents{0, 0, double(m_impl->width), double(m_impl->height)};
    m_impl->surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    return std::make_unique<Picture>(std::move(pic));
}

int Port::width() const { return m_impl->width; }
int Port::height() const { return m_impl->height; }
bool Port::isRecorder() const { return m_impl->recorder; }

// Changes the size and keeps the picture's top-left part. A recorder or a size out of range is
// refused and the port stays as it was.
bool Port::resize(int width, int height)
{
    Impl& p = *m_impl;
    if (p.recorder || width <= 0 || height <= 0 || width > kMaxPortSide || height > kMaxPortSide)
        return false;
    if (width == p.width && height == p.height)
        return true;
    cairo_surface_t* fresh = cairo_image_surface_create(p.transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(fresh);
        return false;
    }
    cairo_t* cr = cairo_create(fresh);
    // White for the area gained by growing; a new surface with alpha already starts out
    // transparent.
    if (!p.transparent) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_set_source_surface(cr, p.surface, 0, 0);
    // Replaces instead of blending, so the alpha of a transparent port is carried over as it is.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, std::min(width, p.width), std::min(height, p.height));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(p.surface);
    p.surface = fresh;
    // The mask is copied row by row because the row length changes with the width.
    if (p.maskEnabled) {
        std::vector<uint8_t> mask(size_t(width) * height, 0);
        for (int y = 0; y < std::min(height, p.height); ++y)
            std::memcpy(&mask[size_t(y) * width], &p.invertMask[size_t(y) * p.width], std::min(width, p.width));
        p.invertMask.swap(mask);
    }
    p.width = width;
    p.height = height;
    // The clip becomes the whole new area, so a clip set earlier must be set again.
    clipToBounds();
    ++p.generation;
    return true;
}

void Port::setOrigin(int h, int v)
{
    Impl& p = *m_impl;
    // The clip moves along with the origin and so stays on the same pixels: going from origin
    // (0,0) to (10,10) turns a clip of (0,0)-(50,50) into (10,10)-(60,60). The pen keeps its local
    // position and thus points at another pixel.
    p.clip = p.clip.offset(h - p.origin.x, v - p.origin.y);
    p.origin = {h, v};
}
Point Port::origin() const { return m_impl->origin; }
Rect Port::bounds() const { return Rect::fromSize(m_impl->origin.x, m_impl->origin.y, m_impl->width, m_impl->height); }
// Not cut to the port's bounds here, so drawing code that writes pixels itself intersects with the
// surface as well.
void Port::setClip(Rect local) { m_impl->clip = local.empty() ? Rect{} : local; }
void Port::clipToBounds() { m_impl->clip = bounds(); }
Rect Port::clip() const { return m_impl->clip; }

void Port::moveTo(int x, int y) { m_impl->pen.position = {x, y}; }
void Port::move(int dx, int dy) { m_impl->pen.position = {m_impl->pen.position.x + dx, m_impl->pen.position.y + dy}; }
Point Port::penPosition() const { return m_impl->pen.position; }
// A width or height of 0 is kept and makes lines and frames draw nothing.
void Port::setPenSize(int width, int height) { m_impl->pen.size = {std::max(0, width), std::max(0, height)}; }
void Port::setPenMode(int mode) { m_impl->pen.mode = mode; }
void Port::setPenPattern(const Pattern& pattern) { m_impl->pen.pattern = pattern; }
PenState Port::penState() const { return m_impl->pen; }
void Port::setPenState(const PenState& state) { m_impl->pen = state; }
// Resets the pen's size, mode and pattern but leaves it where it is.
void Port::penNormal()
{
    Point position = m_impl->pen.position;
    m_impl->pen = PenState{};
    m_impl->pen.position = position;
}
void Port::setBackPattern(const Pattern& pattern) { m_impl->backPattern = pattern; }
void Port::setForeColor(RGB16 colour) { m_impl->fore = colour; }
void Port::setBackColor(RGB16 colour) { m_impl->back = colour; }
RGB16 Port::foreColor() const { return m_impl->fore; }
RGB16 Port::backColor() const { return m_impl->back; }

namespace {

Effect penEffect(const Port::Impl& p) { return {Effect::PatternMode, p.pen.mode, p.pen.pattern, p.fore, p.back}; }
// Erasing copies the back pattern whatever the pen's mode is.
Effect eraseEffect(const Port::Impl& p) { return {Effect::PatternMode, kPatCopy, p.backPattern, p.fore, p.back}; }
// Filling copies the given pattern; the pen's pattern and mode play no part.
Effect fillEffect(const Port::Impl& p, const Pattern& pattern) { return {Effect::PatternMode, kPatCopy, pattern, p.fore, p.back}; }
Effect invertEffect() { return {Effect::Invert}; }

} // namespace

namespace {

// What decides the pixels of a line drawn straight onto the port, ending at
// `end` with the port's pen as it is now.
Port::Impl::DrawnLine drawnLine(const Port::Impl& p, Point end)
{
    // The generation is part of the record, so any drawing since then makes the comparison with
    // p.lastLine fail.
    return {p.generation, end, p.pen.size, p.pen.mode, p.pen.pattern, p.fore, p.back, p.clip, p.origin, p.maskEnabled};
}

// A line of no length where the last one ended covers pixels that line
// covered with the same pen (a one-pixel pen includes both ends, a wider one
// the rectangles at both ends); a pen that does not invert gives them what
// they already have. (A tessellated arc a few pixels across is mostly such
// lines.)
bool repaintsLastEnd(const Port::Impl& p, Point a, Point b)
{
    // Inverting pens are left out because painting their pixels again would flip them back.
    return a == b && (p.pen.mode & 3) != (kPatXor & 3) && drawnLine(p, b) == p.lastLine;
}

// Remembers the line just drawn straight onto the port, ending at `end`
// (field by field: this runs for every line drawn).
void keepDrawnLine(Port::Impl& p, Point end)
{
    // Must fill the same fields as drawnLine(); one left out would hold an old value and spoil the
    // comparison.
    Port::Impl::DrawnLine& l = p.lastLine;
    // Counted up before it is stored, so the record carries the number the port has after the
    // line.
    l.generation = ++p.generation;
    l.end = end;
    l.size = p.pen.size;
    l.mode = p.pen.mode;
    l.pattern = p.pen.pattern;
    l.fore = p.fore;
    l.back = p.back;
    l.clip = p.clip;
    l.origin = p.origin;
    l.mask = p.maskEnabled;
}

// The pixels of one line from pa to pb (surface coordinates) of a w by h
// pen, set straight within box: a one-pixel pen touches each pixel of the
// line once (both ends included); a wider one covers the hull of its
// rectangles at both ends, found row by row as the mask's fill finds them.
// False when the line has no row within the box.
bool drawLinePixels(const PixelEffect& apply, const Rect& box, Point pa, Point pb, int w, int h)
{
    // One-pixel lines are tested pixel by pixel against the box, so a long line far outside still
    // walks its whole length.
    if (w == 1 && h == 1) {
        forEachLinePixel(pa, pb, [&](int x, int y) {
            if (box.contains({x, y}))
                apply(x, y);
        });
        return true;
    }
    // The pen hangs down from its position, so the lower end reaches h rows further: from y = 2 to
    // y = 5 with a pen 3 high, rows 2 to 7 are covered.
    const int top = std::max(std::min(pa.y, pb.y), box.top), bottom = std::min(std::max(pa.y, pb.y) + h, box.bottom);
    if (top >= bottom)
        return false;
    Point hull[6];
    const int n = penSweepHull(pa, pb, w, h, hull);
    convexSpans(hull, n, top, bottom, [&](int x0, int x1, int y) {
        // convexSpans() knows only the rows' limits, so the columns are cut here, before span()
        // writes without checking.
        x0 = std::max(x0, box.left);
        x1 = std::min(x1, box.right);
        if (x0 < x1)
            apply.span(x0, x1, y);
    });
    return true;
}

} // namespace

void Port::lineTo(int x, int y)
{
    Impl& p = *m_impl;
    Point a = p.pen.position, b{x, y};
    // The pen moves before anything is tested: a line that is clipped away or has an empty pen
    // still ends at (x, y).
    p.pen.position = b;
    int w = p.pen.size.x, h = p.pen.size.y;
    if (w <= 0 || h <= 0)
        return;
    Point pa{a.x - p.origin.x, a.y - p.origin.y}, pb{b.x - p.origin.x, b.y - p.origin.y};
    if (!p.recorder) {
        // Straight onto the pixels (the common case made fast; the outlines
        // of selected objects come here with a wider pen, segment after
        // segment).
        const Rect box = p.clip.offset(-p.origin.x, -p.origin.y).intersect({0, 0, p.width, p.height});
        if (box.empty() || repaintsLastEnd(p, a, b))
            return;
        const Effect effect = penEffect(p);
        cairo_surface_flush(p.surface);
        const PixelEffect apply(p, effect);
        const bool drawn = drawLinePixels(apply, box, pa, pb, w, h);
        cairo_surface_mark_dirty(p.surface);
        // A line with no row inside leaves the generation and the remembered line untouched.
        if (drawn)
            keepDrawnLine(p, b);
        return;
    }
    if (w == 1 && h == 1) {
        // The same pixels, recorded into a picture.
        Effect effect = penEffect(p);
        Rect bounds = Rect::normalised(pa.x, pa.y, pb.x, pb.y);
        // A rectangle's right and bottom edges lie outside it, so one is added to take in the last
        // pixel.
        bounds.right += 1;
        bounds.bottom += 1;
        applyShape(p, bounds, [&](cairo_t* cr) {
            forEachLinePixel(pa, pb, [&](int x, int y) { cairo_rectangle(cr, x, y, 1, 1); });
            // Winding, so that no pixel is toggled off by its neighbour's edges.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        }, effect);
        return;
    }
    // Bounds of the pen's rectangles at both ends, matching the corners of penSweepHull().
    Rect bounds = Rect::normalised(pa.x, pa.y, pb.x, pb.y);
    bounds.right += w;
    bounds.bottom += h;
    applyShape(p, bounds, [&](cairo_t* cr) { penSweepPath(cr, pa, pb, w, h); cairo_fill(cr); }, penEffect(p));
}

// The same as calling lineTo() for each point in turn, but with the preparation shared. The points
// are in local coordinates and the first line starts at the pen.
void Port::linesTo(const short* xs, const short* ys, long n)
{
    Impl& p = *m_impl;
    if (n <= 0)
        return;
    const int w = p.pen.size.x, h = p.pen.size.y;
    // A recorder, or a pen that draws nothing, has no preparation to share, so lineTo() does the
    // work.
    if (p.recorder || w <= 0 || h <= 0) {
        for (long i = 0; i < n; ++i)
            lineTo(xs[i], ys[i]);
        return;
    }
    // The pen, colours, clip and origin stay as they are for the run: the
    // box, the effect and the surface's pixels are taken once, and the
    // lines are drawn as lineTo draws them straight onto the pixels.
    const Rect box = p.clip.offset(-p.origin.x, -p.origin.y).intersect({0, 0, p.width, p.height});
    if (box.empty()) {
        // Nothing can show, but the pen still has to end at the last point.
        p.pen.position = {xs[n - 1], ys[n - 1]};
        return;
    }
    const Effect effect = penEffect(p);
    cairo_surface_flush(p.surface);
    const PixelEffect apply(p, effect);
    const bool xorPen = (p.pen.mode & 3) == (kPatXor & 3);
    // The lines drawn so far in this run and the end of the last: once one
    // is drawn the last line is this run's (kept when the run ends), and a
    // line of no length at its end repaints its pixels unless the pen
    // inverts.
    long drawn = 0;
    Point lastEnd{};
    for (long i = 0; i < n; ++i) {
        const Point a = p.pen.position, b{xs[i], ys[i]};
        p.pen.position = b;
        // Before the first line of the run is drawn, the line remembered in the port decides; from
        // then on lastEnd does, because p.lastLine is not brought up to date until the end.
        if (drawn > 0 ? (a == b && b == lastEnd && !xorPen) : repaintsLastEnd(p, a, b))
            continue;
        const Point pa{a.x - p.origin.x, a.y - p.origin.y}, pb{b.x - p.origin.x, b.y - p.origin.y};
        if (!drawLinePixels(apply, box, pa, pb, w, h))
            continue;
        ++drawn;
        lastEnd = b;
    }
    cairo_surface_mark_dirty(p.surface);
    // keepDrawnLine() adds one to the generation itself. Five lines drawn therefore add 4 here and
    // 1 there.
    if (drawn > 0) {
        // As line after line would leave it: a generation for each line
        // drawn, the last one kept.
        p.generation += static_cast<uint64_t>(drawn - 1);
        keepDrawnLine(p, lastEnd);
    }
}

namespace {

enum class Fill { Frame, Paint, Erase, Invert, Pattern };

// Framing and painting share the pen's effect; they differ only in the path. `pattern` must be
// given for Fill::Pattern and is not looked at otherwise.
Effect effectOf(const Port::Impl& p, Fill fill, const Pattern* pattern)
{
    switch (fill) {
    case Fill::Erase:
        return eraseEffect(p);
    case Fill::Invert:
        return invertEffect();
    case Fill::Pattern:
        return fillEffect(p, *pattern);
    default:
        return penEffect(p);
    }
}

// A shape given by a path-maker over a pixel rectangle; framing strokes the
// inside of its outline with the pen by subtracting the shape inset by the pen.
void drawShape(Port::Impl& p, Rect local, Fill fill, const Pattern* pattern,
               const std::function<void(cairo_t*, double, double, double, double, bool inner)>& path)
{
    if (local.empty())
        return;
    Rect r = local.offset(-p.origin.x, -p.origin.y);
    int pw = p.pen.size.x, ph = p.pen.size.y;
    // Only framing depends on the pen's size: painting with an empty pen still fills.
    if (fill == Fill::Frame && (pw <= 0 || ph <= 0))
        return;
    applyShape(p, r, [&](cairo_t* cr) {
        path(cr, r.left, r.top, r.width(), r.height(), false);
        // The inner outline becomes a hole under the even-odd rule. A 10 by 10 shape with a 2 by 2
        // pen gets a 6 by 6 hole; in a 4 by 4 shape the pen meets itself from both sides, so no
        // hole is added and the shape is filled.
        if (fill == Fill::Frame && r.width() > 2 * pw && r.height() > 2 * ph)
            path(cr, r.left + pw, r.top + ph, r.width() - 2 * pw, r.height() - 2 * ph, true);
        cairo_fill(cr);
    }, effectOf(p, fill, pattern));
}

void rectShape(Port::Impl& p, Rect r, Fill fill, const Pattern* pattern)
{
    // Framing needs the hole and a recorder needs a path, so both go the long way through
    // drawShape().
    if (fill != Fill::Frame && !p.recorder && !r.empty()) {
        // A filled rectangle covers exactly its pixels: straight onto them,
        // without a mask (the handle dots of every selected entity come here).
        Rect box = r.offset(-p.origin.x, -p.origin.y)
                       .intersect(p.clip.offset(-p.origin.x, -p.origin.y))
                       .intersect({0, 0, p.width, p.height});
        if (box.empty())
            return;
        cairo_surface_flush(p.surface);
        const Effect effect = effectOf(p, fill, pattern);
        PixelEffect apply(p, effect);
        for (int y = box.top; y < box.bottom; ++y)
            apply.span(box.left, box.right, y);
        cairo_surface_mark_dirty(p.surface);
        // Counts once for the whole rectangle, as applyShape() does for a shape.
        ++p.generation;
        return;
    }
    drawShape(p, r, fill, pattern, [](cairo_t* cr, double x, double y, double w, double h, bool) {
        cairo_rectangle(cr, x, y, w, h);
    });
}

void ovalShape(Port::Impl& p, Rect r, Fill fill, const Pattern* pattern)
{
    drawShape(p, r, fill, pattern, [](cairo_t* cr, double x, double y, double w, double h, bool) { ellipsePath(cr, x, y, w, h); });
}

void roundRectShape(Port::Impl& p, Rect r, int ow, int oh, Fill fill, const Pattern* pattern)
{
    // Read here and captured by value, so the inner corners follow the pen that drawShape() insets
    // by.
    int pw = p.pen.size.x, ph = p.pen.size.y;
    drawShape(p, r, fill, pattern, [=](cairo_t* cr, double x, double y, double w, double h, bool inner) {
        // The inner corners shrink by the pen on both sides to follow the outer ones: corners 16
        // wide with a pen 2 wide become 12. Below zero, roundRectPath() makes them square.
        roundRectPath(cr, x, y, w, h, inner ? ow - 2 * pw : ow, inner ? oh - 2 * ph : oh);
    });
}

void arcShape(Port::Impl& p, Rect local, int start, int sweep, Fill fill)
{
    // No angle, no pixels: the wedge would have no area.
    if (sweep == 0)
        return;
    drawShape(p, local, fill, nullptr, [=](cairo_t* cr, double x, double y, double w, double h, bool inner) {
        // The wedge is set as a clip during the outer outline and stays in force for the inner one
        // and the fill. A framed arc is therefore a piece of the oval's band, without lines to the
        // centre.
        if (!inner) {
            // Only the wedge of the angles, measured on the oval's own proportions.
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            // Angles are degrees clockwise from the top, while cairo counts from the right, hence
            // the 90 taken off: start 0 with sweep 90 runs from -90 to 0 degrees, the top right
            // quarter.
            double a0 = (start - 90) * M_PI / 180, a1 = (start + sweep - 90) * M_PI / 180;
            cairo_move_to(cr, 0, 0);
            // A radius of 2, in halves of the oval's size, puts the wedge's curved side well
            // outside the oval, so only its straight sides cut.
            if (sweep > 0)
                cairo_arc(cr, 0, 0, 2, a0, a1);
            else
                cairo_arc_negative(cr, 0, 0, 2, a0, a1);
            cairo_close_path(cr);
            // The matrix is restored before clipping, and cairo_clip() also uses up the wedge's
            // path, so the ellipse starts from an empty one.
            cairo_restore(cr);
            cairo_clip(cr);
        }
        ellipsePath(cr, x, y, w, h);
    });
}

void polyShape(Port::Impl& p, const Polygon& poly, Fill fill, const Pattern* pattern)
{
    // Fewer than three corners enclose nothing.
    if (poly.points.size() < 3)
        return;
    int minX = poly.points[0].x, maxX = minX, minY = poly.points[0].y, maxY = minY;
    for (Point q : poly.points) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // One more at the right and bottom, since those edges are outside the rectangle.
    Rect r = Rect{minX, minY, maxX + 1, maxY + 1}.offset(-p.origin.x, -p.origin.y);
    applyShape(p, r, [&](cairo_t* cr) {
        cairo_move_to(cr, poly.points[0].x - p.origin.x, poly.points[0].y - p.origin.y);
        for (size_t i = 1; i < poly.points.size(); ++i)
            cairo_line_to(cr, poly.points[i].x - p.origin.x, poly.points[i].y - p.origin.y);
        // Closes the outline, so the first corner need not be repeated at the end. Where a polygon
        // overlaps itself, the even-odd rule leaves holes.
        cairo_close_path(cr);
        cairo_fill(cr);
    }, effectOf(p, fill, pattern));
}

} // namespace

void Port::frameRect(Rect r) { rectShape(*m_impl, r, Fill::Frame, nullptr); }
void Port::paintRect(Rect r) { rectShape(*m_impl, r, Fill::Paint, nullptr); }
void Port::eraseRect(Rect r) { rectShape(*m_impl, r, Fill::Erase, nullptr); }
void Port::invertRect(Rect r) { rectShape(*m_impl, r, Fill::Invert, nullptr); }
void Port::fillRect(Rect r, const Pattern& pattern) { rectShape(*m_impl, r, Fill::Pattern, &pattern); }
void Port::frameOval(Rect r) { ovalShape(*m_impl, r, Fill::Frame, nullptr); }
void Port::paintOval(Rect r) { ovalShape(*m_impl, r, Fill::Paint, nullptr); }
void Port::eraseOval(Rect r) { ovalShape(*m_impl, r, Fill::Erase, nullptr); }
void Port::invertOval(Rect r) { ovalShape(*m_impl, r, Fill::Invert, nullptr); }
void Port::fillOval(Rect r, const Pattern& pattern) { ovalShape(*m_impl, r, Fill::Pattern, &pattern); }
void Port::frameRoundRect(Rect r, int ow, int oh) { roundRectShape(*m_impl, r, ow, oh, Fill::Frame, nullptr); }
void Port::paintRoundRect(Rect r, int ow, int oh) { roundRectShape(*m_impl, r, ow, oh, Fill::Paint, nullptr); }
void Port::eraseRoundRect(Rect r, int ow, int oh) { roundRectShape(*m_impl, r, ow, oh, Fill::Erase, nullptr); }
void Port::invertRoundRect(Rect r, int ow, int oh) { roundRectShape(*m_impl, r, ow, oh, Fill::Invert, nullptr); }
void Port::fillRoundRect(Rect r, int ow, int oh, const Pattern& pattern) { roundRectShape(*m_impl, r, ow, oh, Fill::Pattern, &pattern); }
void Port::frameArc(Rect r, int start, int sweep) { arcShape(*m_impl, r, start, sweep, Fill::Frame); }
void Port::paintArc(Rect r, int start, int sweep) { arcShape(*m_impl, r, start, sweep, Fill::Paint); }
void Port::invertArc(Rect r, int start, int sweep) { arcShape(*m_impl, r, start, sweep, Fill::Invert); }
void Port::paintPoly(const Polygon& poly) { polyShape(*m_impl, poly, Fill::Paint, nullptr); }
void Port::erasePoly(const Polygon& poly) { polyShape(*m_impl, poly, Fill::Erase, nullptr); }
void Port::invertPoly(const Polygon& poly) { polyShape(*m_impl, poly, Fill::Invert, nullptr); }
void Port::fillPoly(const Polygon& poly, const Pattern& pattern) { polyShape(*m_impl, poly, Fill::Pattern, &pattern); }

// Draws the outline with the pen through lineTo(), so the pen's size, mode and pattern count. The
// last corner is not joined to the first: a closed outline needs its first point again at the end.
void Port::framePoly(const Polygon& poly)
{
    if (poly.points.empty())
        return;
    Point saved = penPosition();
    moveTo(poly.points[0].x, poly.points[0].y);
    for (size_t i = 1; i < poly.points.size(); ++i)
        lineTo(poly.points[i].x, poly.points[i].y);
    // The caller's pen position is put back, since lineTo() moved it along the outline.
    moveTo(saved.x, saved.y);
}

void Port::setPixel(int x, int y, RGB16 colour)
{
    Impl& p = *m_impl;
    // The clip is in local coordinates, so the test comes before the origin is taken off.
    if (!p.clip.contains({x, y}))
        return;
    if (p.recorder) {
        // The solid pattern in copy mode paints the given colour alone, whatever the port's
        // foreground is.
        Effect effect = fillEffect(p, kBlackPattern);
        effect.fore = colour;
        applyShape(p, Rect::fromSize(x - p.origin.x, y - p.origin.y, 1, 1), [&](cairo_t* cr) {
            cairo_rectangle(cr, x - p.origin.x, y - p.origin.y, 1, 1);
            cairo_fill(cr);
        }, effect);
        return;
    }
    int px = x - p.origin.x, py = y - p.origin.y;
    // The clip may reach beyond the port, so the surface's own edges are tested too.
    if (px < 0 || py < 0 || px >= p.width || py >= p.height)
        return;
    cairo_surface_flush(p.surface);
    p.row(py)[px] = packed(colour);
    p.overwritten(px, py);
    cairo_surface_mark_dirty(p.surface);
    ++p.generation;
}

// Copies a block of pixels whose top left is (x, y) through the clip: a
// recording port takes them one by one (colourAt(column, row) gives each,
// counted from the block's corner); a drawn one copies each row that shows
// into the surface at once (copyRow(to, row, column, count)).
template <class ColourAt, class CopyRow>
static void putBlock(Port& port, int x, int y, int width, int height, ColourAt colourAt, CopyRow copyRow)
{
    Port::Impl& p = port.impl();
    // Cutting to the clip first means that pixels which cannot show are not even read from the
    // source.
    const Rect local = Rect::fromSize(x, y, width, height).intersect(p.clip);
    if (local.empty())
        return;
    if (p.recorder) {
        for (int v = local.top; v < local.bottom; ++v)
            for (int h = local.left; h < local.right; ++h)
                port.setPixel(h, v, colourAt(h - x, v - y));
        return;
    }
    const Rect cut = local.offset(-p.origin.x, -p.origin.y).intersect({0, 0, p.width, p.height});
    if (cut.empty())
        return;
    cairo_surface_flush(p.surface);
    // The block's corner in surface pixels, for counting back into the block: with dx = -3 the
    // surface's column 0 takes the block's column 3.
    const int dx = x - p.origin.x, dy = y - p.origin.y;
    for (int v = cut.top; v < cut.bottom; ++v) {
        copyRow(p.row(v) + cut.left, v - dy, cut.left - dx, cut.width());
        // The copied pixels replace what was there, so an inversion noted for them is dropped.
        if (p.maskEnabled)
            std::memset(&p.invertMask[size_t(v) * p.width + cut.left], 0, size_t(cut.width()));
    }
    cairo_surface_mark_dirty(p.surface);
    ++p.generation;
}

void Port::putPixels(int x, int y, const uint8_t* rows, int width, int height, int bytesPerRow, int bytesPerPixel)
{
    // With three or four bytes a pixel the first three are red, green and blue; a fourth is
    // skipped, not read as alpha.
    if (!rows || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return;
    auto at = [&](int column, int row) { return rows + size_t(row) * bytesPerRow + size_t(column) * bytesPerPixel; };
    putBlock(
        *this, x, y, width, height,
        [&](int column, int row) {
            const uint8_t* from = at(column, row);
            // Times 257 spreads 8 bits over 16, so that 255 becomes 65535. packed() brings each
            // value back exactly: 200 becomes 51400 and then 200 again.
            return RGB16{uint16_t(from[0] * 257), uint16_t(from[1] * 257), uint16_t(from[2] * 257)};
        },
        [&](uint32_t* to, int row, int column, int count) {
            const uint8_t* from = at(column, row);
            for (int h = 0; h < count; ++h, from += bytesPerPixel)
                to[h] = 0xFF000000u | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
        });
}

void Port::putWords(int x, int y, const uint32_t* words, int width, int height, int wordsPerRow)
{
    // wordsPerRow counts words, not bytes, and may be larger than the width when rows have
    // padding.
    if (!words || width <= 0 || height <= 0 || wordsPerRow < width)
        return;
    const bool transparent = m_impl->transparent;
    putBlock(
        *this, x, y, width, height,
        [&](int column, int row) {
            const uint32_t w = words[size_t(row) * wordsPerRow + size_t(column)];
            return RGB16{uint16_t((w >> 16 & 0xFF) * 257), uint16_t((w >> 8 & 0xFF) * 257), uint16_t((w & 0xFF) * 257)};
        },
        [&](uint32_t* to, int row, int column, int count) {
            const uint32_t* from = words + size_t(row) * wordsPerRow + size_t(column);
            // A port with alpha needs it set to opaque in each word. The other kind ignores the
            // top byte, so whole rows are copied as they are.
            if (transparent)
                for (int h = 0; h < count; ++h)
                    to[h] = from[h] | 0xFF000000u;
            else
                std::memcpy(to, from, size_t(count) * sizeof(uint32_t));
        });
}

uint32_t Port::pixel(int x, int y) const
{
    const Impl& p = *m_impl;
    int px = x - p.origin.x, py = y - p.origin.y;
    // The answer 0 is ambiguous: a black pixel of a port without alpha reads as 0 as well. The
    // clip is not consulted, since it limits drawing and not reading.
    if (p.recorder || px < 0 || py < 0 || px >= p.width || py >= p.height)
        return 0;
    cairo_surface_flush(p.surface);
    uint32_t v = p.row(py)[px];
    // Without alpha the top byte has no meaning and is masked away, so that callers can compare
    // colours.
    return p.transparent ? v : (v & 0x00FFFFFF);
}

void Port::setTextFont(int family) { m_impl->textFont = family; }
void Port::setTextSize(int size) { m_impl->textSize = size; }
void Port::setTextFace(int face) { m_impl->textFace = face & 0xFF; }
void Port::setTextMode(int mode) { m_impl->textMode = mode; }
int Port::textFont() const { return m_impl->textFont; }
int Port::textSize() const { return m_impl->textSize; }
int Port::textFace() const { return m_impl->textFace; }
int Port::textMode() const { return m_impl->textMode; }

namespace {

// A size of 0 or less stands for 12.
double effectiveSize(const Port::Impl& p) { return p.textSize > 0 ? p.textSize : 12; }

// Sets font and size on a context before text is measured or drawn. False means there is no face
// for the port's font, and the caller then neither measures nor draws.
bool selectFont(cairo_t* cr, const Port::Impl& p)
{
    cairo_font_face_t* face = cairoFontFace(p.textFont, p.textFace);
    if (!face)
        return false;
    cairo_set_font_face(cr, face);
    double size = effectiveSize(p);
    cairo_matrix_t m;
    // Only the width is scaled, the height stays: size 20 condensed is 17 wide and 20 high. If
    // both bits are set, condense wins.
    double sx = (p.textFace & kCondense) ? 0.85 : (p.textFace & kExtend) ? 1.15 : 1.0;
    cairo_matrix_init_scale(&m, size * sx, size);
    cairo_set_font_matrix(cr, &m);
    return true;
}

// A context for measuring, shared by every port.
cairo_t* measuringContext()
{
    // Made at the first use and kept for the whole run. Both measuring methods set the font anew
    // before they measure, so nothing carries over from one port to another.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

} // namespace

int Port::textWidth(std::string_view text) const
{
    cairo_t* cr = measuringContext();
    if (text.empty() || !selectFont(cr, *m_impl))
        return 0;
    // cairo takes UTF-8, while the port's text is one byte a character.
    std::string utf8 = macRomanToUtf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    // The advance, not the width of the ink: it includes the space around the letters, so texts
    // drawn one after another line up. It is rounded once for the whole string, so measuring
    // letter by letter can give another sum.
    return static_cast<int>(std::lround(extents.x_advance));
}

FontInfo Port::fontInfo() const
{
    cairo_t* cr = measuringContext();
    FontInfo info;
    // Without a font the result is a default FontInfo.
    if (!selectFont(cr, *m_impl))
        return info;
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    // Rounded up, so that whole pixels cover the letters: an ascent of 11.2 becomes 12.
    info.ascent = static_cast<int>(std::ceil(extents.ascent));
    info.descent = static_cast<int>(std::ceil(extents.descent));
    info.widMax = static_cast<int>(std::ceil(extents.max_x_advance));
    // Held at 0, because a font's line height can be smaller than its ascent and descent together.
    info.leading = std::max(0, static_cast<int>(std::ceil(extents.height - extents.ascent - extents.descent)));
    return info;
}

void Port::drawText(std::string_view text)
{
    Impl& p = *m_impl;
    if (text.empty())
        return;
    int width = textWidth(text);
    std::string utf8 = macRomanToUtf8(text);
    Point pen = p.pen.position;
    // The pen's position is the left end of the baseline, not a corner of the text.
    double x = pen.x - p.origin.x, y = pen.y - p.origin.y;
    FontInfo info = fontInfo();
    // Larger than the advance on purpose: letters may lean out at either side, and applyShape()
    // cuts off what lies outside. The 2 below the descent leaves room for the underline.
    Rect box{int(x) - 1, int(y) - info.ascent - 1, int(x) + width + info.widMax + 1, int(y) + info.descent + 2};
    int mode = p.textMode & 3;
    bool underline = (p.textFace & kUnderline) != 0;
    auto shape = [&](cairo_t* cr) {
        if (!selectFont(cr, p))
            return;
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, utf8.c_str());
        if (underline)
            cairo_rectangle(cr, x, y + 1, width, 1);
        // Winding, so that an underline crossing a letter's tail does not punch a hole in it.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    };
    // Xor and bic need whole pixels, so the text is applied as an unsmoothed shape.
    if (mode == 2 || mode == 3) {
        applyShape(p, box, shape, {Effect::PatternMode, mode == 2 ? kPatXor : kPatBic, kBlackPattern, p.fore, p.back});
    } else {
        // Copy and or draw smoothed text in the foreground colour; copy
        // first fills the text's box with the background colour.
        Rect clipPixels = p.clip.offset(-p.origin.x, -p.origin.y);
        cairo_t* cr = cairo_create(p.surface);
        cairo_rectangle(cr, clipPixels.left, clipPixels.top, clipPixels.width(), clipPixels.height());
        cairo_clip(cr);
        if (mode == 0) {
            setSource(cr, p.back);
            // As wide as the advance and from ascent to descent; ink leaning out of that box lands
            // on what was there before.
            cairo_rectangle(cr, x, y - info.ascent, width, info.ascent + info.descent);
            cairo_fill(cr);
        }
        // The foreground is set after the box, which used the background as its source.
        setSource(cr, p.fore);
        if (selectFont(cr, p)) {
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, utf8.c_str());
            if (underline) {
                cairo_rectangle(cr, x, y + 1, width, 1);
                cairo_fill(cr);
            }
        }
        cairo_destroy(cr);
        ++p.generation;
    }
    // Moves on by the measured width even when the text was clipped away, so that the next
    // drawText() continues the line.
    p.pen.position = {pen.x + width, pen.y};
}

// Paints the source rectangle of a surface scaled into a pixel rectangle
// of the port, within its clip; exact sizes copy pixel for pixel.
static void paintScaled(Port::Impl& p, cairo_surface_t* source, Rect sp, Rect dp, cairo_operator_t op = CAIRO_OPERATOR_OVER)
{
    cairo_t* cr = cairo_create(p.surface);
    Rect clipPixels = p.clip.offset(-p.origin.x, -p.origin.y);
    cairo_rectangle(cr, clipPixels.left, clipPixels.top, clipPixels.width(), clipPixels.height());
    cairo_clip(cr);
    // The second clip bounds the paint: with padding the source would otherwise spread over the
    // whole first clip.
    cairo_rectangle(cr, dp.left, dp.top, dp.width(), dp.height());
    cairo_clip(cr);
    // Maps the source rectangle onto the destination. Going from 10 by 10 to 20 by 20 the scale is
    // 2, and the source is then shifted so that its corner meets the destination's. The source
    // must not be empty, as the scale divides by its size.
    cairo_translate(cr, dp.left, dp.top);
    cairo_scale(cr, double(dp.width()) / sp.width(), double(dp.height()) / sp.height());
    cairo_set_source_surface(cr, source, -sp.left, -sp.top);
    // Padding keeps the edges from fading into the transparent outside.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // At equal sizes no pixel needs mixing, and nearest sampling copies them unchanged.
    if (dp.width() == sp.width() && dp.height() == sp.height())
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, op);
    cairo_paint(cr);
    cairo_destroy(cr);
    ++p.generation;
}

void Port::copyBits(const Port& source, Rect sourceRect, Rect destRect, int mode)
{
    Impl& p = *m_impl;
    const Impl& s = source.impl();
    // A recorder has no pixels to read, so as a source it does nothing.
    if (sourceRect.empty() || destRect.empty() || s.recorder)
        return;
    Rect sp = sourceRect.offset(-s.origin.x, -s.origin.y);
    Rect dp = destRect.offset(-p.origin.x, -p.origin.y);
    int m = mode & 3;
    if (p.recorder) {
        // A recorder has no pixels to combine with either, so mode 2 becomes cairo's difference
        // and the other modes a plain paint.
        paintScaled(p, s.surface, sp, dp, m == 2 ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
        return;
    }
    Rect box = dp.intersect(p.clip.offset(-p.origin.x, -p.origin.y)).intersect({0, 0, p.width, p.height});
    if (box.empty())
        return;
    cairo_surface_flush(s.surface);
    cairo_surface_flush(p.surface);
    // Source and destination may be the same port: read from a copy of the rows.
    std::vector<uint32_t> copy;
    const uint32_t* srcBase = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.surface));
    // The stride is in bytes; divided by four it counts pixels.
    int srcStride = cairo_image_surface_get_stride(s.surface) / 4;
    if (&source == this) {
        // Without the copy, a move within one port would read rows it had already overwritten, as
        // when scrolling down by a few lines.
        copy.assign(srcBase, srcBase + size_t(srcStride) * s.height);
        srcBase = copy.data();
    }
    uint32_t back = packed(p.back);
    for (int y = box.top; y < box.bottom; ++y) {
        // Picks the nearest earlier source row, without smoothing: going from 10 rows to 5, row 3
        // takes source row 6. 64-bit longs keep the product from overflowing.
        long sy = sp.top + (long(y - dp.top) * sp.height()) / dp.height();
        // Where the source rectangle reaches beyond its port, the destination keeps its pixels.
        if (sy < 0 || sy >= s.height)
            continue;
        uint32_t* row = p.row(y);
        const uint32_t* srow = srcBase + sy * srcStride;
        for (int x = box.left; x < box.right; ++x) {
            long sx = sp.left + (long(x - dp.left) * sp.width()) / dp.width();
            if (sx < 0 || sx >= s.width)
                continue;
            uint32_t v = srow[sx] | (s.transparent ? 0 : 0xFF000000u);
            // Outside copy mode white counts as background and changes nothing.
            bool white = (v & 0x00FFFFFF) == 0x00FFFFFF;
            if (m == 0)
                row[x] = p.transparent ? v : (v | 0xFF000000u);
            else if (white)
                continue;
            else if (m == 1)
                row[x] = v | 0xFF000000u;
            else if (m == 2) {
                // Inverts by how far the source is from white: black flips all colour bits. The
                // pixel is modified, not replaced, so the overwritten() call below is skipped.
                row[x] ^= (~v) & 0x00FFFFFF;
                continue;
            } else
                row[x] = back;
            p.overwritten(x, y);
        }
    }
    cairo_surface_mark_dirty(p.surface);
    ++p.generation;
}

void Port::drawBitmap(const uint8_t* rows, int rowBytes, int width, int height, Point topLeft, BitmapMode mode)
{
    Impl& p = *m_impl;
    // Rows hold one bit a pixel and may be padded; a row too short for the width is refused.
    if (!rows || width <= 0 || height <= 0 || rowBytes * 8 < width)
        return;
    Rect r = Rect::fromSize(topLeft.x - p.origin.x, topLeft.y - p.origin.y, width, height);
    // The pen's mode and pattern have no say here; for the two modes that paint, the colours come
    // from the port.
    Effect effect = mode == BitmapMode::Invert ? invertEffect() : fillEffect(p, mode == BitmapMode::Set ? kBlackPattern : kWhitePattern);
    applyShape(p, r, [&](cairo_t* cr) {
        // Adds a one-pixel square for each set bit, the top bit leftmost: x = 10 is in byte 1,
        // shifted down by 5. Clear bits leave the port as it is.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((rows[size_t(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1)
                    cairo_rectangle(cr, r.left + x, r.top + y, 1, 1);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }, effect);
}

// Makes a cairo image of 4-byte pixels (red, green, blue, ignored); also used by pictures.
cairo_surface_t* imageFromRgbx(const uint8_t* rgbx, int width, int height, int rowBytes)
{
    // Checks the source's shape for all callers, so they need only test for null. The returned
    // surface is the caller's to destroy.
    if (!rgbx || width <= 0 || height <= 0 || width > kMaxPortSide || height > kMaxPortSide || rowBytes < width * 4)
        return nullptr;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image));
        // Source rows are stepped by rowBytes and the image's by its own stride, since either may
        // have padding.
        const uint8_t* src = rgbx + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (uint32_t(src[4 * x]) << 16) | (uint32_t(src[4 * x + 1]) << 8) | src[4 * x + 2];
    }
    cairo_surface_mark_dirty(image);
    return image;
}


void Port::drawImage(const uint8_t* rgbx, int width, int height, int rowBytes, Rect dest)
{
    if (dest.empty())
        return;
    cairo_surface_t* image = imageFromRgbx(rgbx, width, height, rowBytes);
    if (!image)
        return;
    // A size different from the image's is smoothed by cairo; an equal one is copied pixel for
    // pixel.
    paintScaled(*m_impl, image, {0, 0, width, height}, dest.offset(-m_impl->origin.x, -m_impl->origin.y));
    cairo_surface_destroy(image);
}

void Port::drawPicture(const Picture& picture, Rect dest)
{
    const Picture::Impl& pic = picture.impl();
    if (dest.empty() || !pic.recording)
        return;
    // The recording starts at (0,0) wherever the frame was, so the source rectangle uses the
    // frame's size and not its corner.
    paintScaled(*m_impl, pic.recording, {0, 0, pic.frame.width(), pic.frame.height()}, dest.offset(-m_impl->origin.x, -m_impl->origin.y));
}

// Lends the pixels without copying them. The pointer is meant for the duration of the call: later
// drawing or resizing changes what it leads to.
bool Port::readRows(Rect r,
                    const std::function<void(const uint8_t* topLeft, int rowBytes, int width, int height)>& read) const
{
    const Impl& p = *m_impl;
    if (p.recorder)
        return false;
    // The rectangle is taken in surface pixels, with no origin applied. `read` gets the size of
    // the part inside the port, which can be smaller than asked.
    const Rect cut = r.intersect({0, 0, p.width, p.height});
    if (cut.empty())
        return false;
    cairo_surface_flush(p.surface);
    // The distance between rows is the surface's stride, which the reader must use instead of
    // width * 4.
    const int rowBytes = cairo_image_surface_get_stride(p.surface);
    read(reinterpret_cast<const uint8_t*>(p.row(cut.top) + cut.left), rowBytes, cut.width(), cut.height());
    return true;
}

// A copy of the surface in tight rows, empty for a recorder. A transparent port's colours come out
// premultiplied, as they are stored, and inversions held in the invert mask are not in it.
std::vector<uint8_t> Port::rgbaPixels() const
{
    const Impl& p = *m_impl;
    std::vector<uint8_t> out;
    if (p.recorder)
        return out;
    cairo_surface_flush(p.surface);
    out.resize(size_t(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y) {
        const uint32_t* row = p.row(y);
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = row[x];
            uint8_t* o = &out[(size_t(y) * p.width + x) * 4];
            o[0] = (v >> 16) & 0xFF;
            o[1] = (v >> 8) & 0xFF;
            o[2] = v & 0xFF;
            // The top byte means nothing in a port without alpha, so 255 is given instead.
            o[3] = p.transparent ? (v >> 24) : 0xFF;
        }
    }
    return out;
}

bool Port::writePng(const char* path) const
{
    if (m_impl->recorder || !path)
        return false;
    // Writes the surface alone, so inversions kept in the mask do not appear in the file.
    return cairo_surface_write_to_png(m_impl->surface, path) == CAIRO_STATUS_SUCCESS;
}

// From here on inversions go to the mask instead of the pixels. Inversions drawn earlier stay in
// the colours, so the mask is best enabled before drawing. It holds one byte a pixel, 0 or 0xFF,
// and a second call keeps what it has.
void Port::enableInvertMask()
{
    Impl& p = *m_impl;
    if (p.recorder || p.maskEnabled)
        return;
    p.maskEnabled = true;
    p.invertMask.assign(size_t(p.width) * p.height, 0);
}
void Port::clearLayer(Rect local)
{
    Impl& p = *m_impl;
    if (p.recorder)
        return;
    // The rectangle counts in surface pixels: neither the origin nor the clip is applied.
    int x0 = std::max(0, local.left), y0 = std::max(0, local.top);
    int x1 = std::min(p.width, local.right), y1 = std::min(p.height, local.bottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    // A layer that nothing has touched since it was cleared is clear still.
    const Rect& c = p.cleared;
    // Suppose (0,0)-(100,100) was cleared and the generation is still the one noted then: clearing
    // (10,10)-(50,50) returns here. One line drawn in between raises the generation, and the
    // clearing is done again.
    if (p.clearedGeneration == p.generation && c.left <= x0 && c.top <= y0 && c.right >= x1 && c.bottom >= y1)
        return;
    cairo_surface_flush(p.surface);
    // Transparent black for a port with alpha, white for one without, the same as a new port's
    // content.
    const uint32_t clear = p.transparent ? 0u : 0xFFFFFFFFu;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = p.row(y);
        std::fill(row + x0, row + x1, clear);
        if (p.maskEnabled)
            std::fill(p.invertMask.begin() + size_t(y) * p.width + x0, p.invertMask.begin() + size_t(y) * p.width + x1, 0);
    }
    cairo_surface_mark_dirty(p.surface);
    ++p.generation;
    p.cleared = {x0, y0, x1, y1};
    // Noted after the count above, so the record matches until the next drawing. It remembers the
    // last cleared rectangle alone: two halves cleared in turn do not count as the whole.
    p.clearedGeneration = p.generation;
}

bool Port::hasInvertMask() const { return m_impl->maskEnabled; }
// Empty until enableInvertMask(); then pixel (x, y) is at y * width + x.
const std::vector<uint8_t>& Port::invertMask() const { return m_impl->invertMask; }
uint64_t Port::generation() const { return m_impl->generation; }

} // namespace host
