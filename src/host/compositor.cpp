// The compositor draws frames with cairo (smoothed, in a flat light style)
// and copies each window's pixels into its content rectangle.
#include "host/compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/cairo_internal.h"
#include "host/fonts.h"
#include "host/mac_roman.h"

namespace host {

namespace {

// Paints the whole screen image in one pass: the desktop, the visible windows from back to front
// so that nearer ones cover those behind, and the menu strip last, over them all. A window is
// built up from shadow, frame and content to outline, title and boxes. Where it has drawing
// layers, its view image and overlay are merged pixel by pixel, straight into the screen image if
// the format allows and through a temporary image if not. The helpers share one cairo context and
// leave colours and line widths changed, so a helper sets those it needs itself.
struct Colour {
    double r, g, b;
};

// The look: a calm desktop, light grey title bars; the active window has a
// darker bar, a darker outline, dark text and coloured boxes.
constexpr Colour kDesktop{0.80, 0.83, 0.86};
constexpr Colour kTitleActive{0.86, 0.86, 0.87};
constexpr Colour kTitleInactive{0.95, 0.95, 0.95};
constexpr Colour kOutlineActive{0.45, 0.46, 0.48};
constexpr Colour kOutlineInactive{0.72, 0.73, 0.75};
constexpr Colour kTextActive{0.12, 0.12, 0.13};
constexpr Colour kTextInactive{0.58, 0.58, 0.60};
constexpr Colour kCloseBox{0.89, 0.33, 0.30};
constexpr Colour kZoomBox{0.33, 0.70, 0.36};
constexpr Colour kMenuLine{0.75, 0.76, 0.78};

void set(cairo_t* cr, Colour c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void fillRect(cairo_t* cr, Rect r, Colour c, double alpha = 1)
{
    set(cr, c, alpha);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_fill(cr);
}

void outlineRect(cairo_t* cr, Rect r, Colour c)
{
    set(cr, c);
    cairo_set_line_width(cr, 1);
    // The half pixel puts the line on pixel centres, so it fills exactly one row or column instead
    // of blurring over two; the stroke stays inside the rectangle.
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
    cairo_stroke(cr);
}

void drawTitle(cairo_t* cr, const Window& w, Rect bar, bool active)
{
    if (w.title().empty() || bar.empty())
        return;
    cairo_font_face_t* face = cairoFontFace(kSystemFontNumber, active ? kBold : 0);
    if (!face)
        return;
    bool side = w.style() == WindowStyle::FloatingSideTitle;
    bool small = side || w.style() == WindowStyle::Floating || w.style() == WindowStyle::FloatingZoom;
    std::string text = macRomanToUtf8(w.title());
    // The saved state takes back the clip, which cuts long titles at the bar, and the rotation of
    // a side title.
    cairo_save(cr);
    cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height());
    cairo_clip(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, small ? 10 : 12);
    cairo_text_extents_t ext;
    // Measured only after face and size are set, since the extents depend on both.
    cairo_text_extents(cr, text.c_str(), &ext);
    set(cr, active ? kTextActive : kTextInactive);
    if (side) {
        // Read from bottom to top along the side bar.
        cairo_translate(cr, bar.left + bar.width() / 2.0 + ext.height / 2 - 1, bar.top + (bar.height() + ext.x_advance) / 2.0);
        // After the quarter turn the text advances upwards, so it starts below the middle: in a
        // bar 100 high, an advance of 40 starts at 70 and ends at 30.
        cairo_rotate(cr, -M_PI / 2);
        cairo_move_to(cr, 0, 0);
    } else {
        // A title too wide to centre starts 4 pixels in and loses its end, not its beginning.
        double x = bar.left + std::max(4.0, (bar.width() - ext.x_advance) / 2.0);
        // Centres the ink rather than the baseline. y_bearing is negative above the baseline: in a
        // bar 20 high, ink of height 10 with bearing -8 gives 15 - 2 = 13, so the ink runs from 5
        // to 15.
        double y = bar.top + (bar.height() + ext.height) / 2.0 - (ext.height + ext.y_bearing);
        cairo_move_to(cr, x, y);
    }
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void drawBox(cairo_t* cr, Rect box, Colour colour, bool active, bool close)
{
    if (box.empty())
        return;
    double cx = box.left + box.width() / 2.0, cy = box.top + box.height() / 2.0, radius = box.width() / 2.0;
    // Drawing the title leaves a current point that cairo_restore does not drop; without a new
    // path the arc would be joined to it by a line.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    if (active)
        set(cr, colour);
    else
        set(cr, {0.80, 0.80, 0.81});
    // Keeps the circle as the path, so the stroke below can outline it.
    cairo_fill_preserve(cr);
    set(cr, {0, 0, 0}, 0.25);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // An inactive window's box stays a grey disc without a symbol.
    if (!active)
        return;
    set(cr, {0.25, 0.05, 0.05}, 0.65);
    cairo_set_line_width(cr, 1.2);
    double d = radius * 0.45;
    if (close) {
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
    } else {
        cairo_move_to(cr, cx - d, cy);
        cairo_line_to(cr, cx + d, cy);
        cairo_move_to(cr, cx, cy - d);
        cairo_line_to(cr, cx, cy + d);
    }
    cairo_stroke(cr);
}

void drawGrowIcon(cairo_t* cr, Rect box)
{
    set(cr, {0.5, 0.5, 0.52});
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 3; ++i) {
        // The offsets 4, 7.5 and 11 give three parallel diagonals, growing longer away from the
        // corner.
        double o = 4 + i * 3.5;
        cairo_move_to(cr, box.right - 2, box.bottom - o);
        cairo_line_to(cr, box.right - o, box.bottom - 2);
    }
    cairo_stroke(cr);
}

void drawShadow(cairo_t* cr, Rect frame, bool active)
{
    // A soft shadow of a few widening translucent outlines below and right.
    int depth = active ? 6 : 3;
    // The rings overlap, so the shadow is darkest next to the frame. At depth 6 the last one
    // reaches 4 pixels left, 3 above, 6 right and 7 below.
    for (int i = 1; i <= depth; ++i) {
        set(cr, {0, 0, 0}, (active ? 0.06 : 0.05) * (depth - i + 1) / depth);
        cairo_rectangle(cr, frame.left - i + 2, frame.top - i + 3, frame.width() + 2 * i - 2, frame.height() + 2 * i - 2);
        cairo_rectangle(cr, frame.left, frame.top, frame.width(), frame.height());
        // With both rectangles in the path, the even-odd rule leaves the area they share
        // unpainted. The rule stays set on the context, but the later fills are single shapes,
        // which either rule fills alike.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
}

void paintContent(cairo_t* cr, cairo_surface_t* pixels, Rect content)
{
    cairo_save(cr);
    cairo_rectangle(cr, content.left, content.top, content.width(), content.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, pixels, content.left, content.top);
    // Copies pixels without smoothing. It has to follow cairo_set_source_surface, which installs
    // the pattern being changed.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A drawing window's layers composed straight into the screen image where
// the window's content shows on it: no surface of the window's size is kept
// for the composition, and its pixels are written once.
bool composeLayersOnto(cairo_t* cr, const Window& w, Rect content)
{
    cairo_surface_t* target = cairo_get_target(cr);
    // Pixels are written directly only in this format; false sends drawWindow to its temporary
    // image.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24)
        return false;
    double dx = 0, dy = 0;
    cairo_user_to_device(cr, &dx, &dy);
    Rect shown = content.offset(int(dx), int(dy))
                     .intersect({0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
    // Nothing of the content is on the image, which counts as done, so the caller does not compose
    // it again.
    if (shown.empty())
        return true;
    // cairo must finish its pending drawing before the pixels are touched directly, and be told of
    // the change afterwards.
    cairo_surface_flush(target);
    size_t stride = size_t(cairo_image_surface_get_stride(target)) / 4;
    uint32_t* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)) + size_t(shown.top) * stride + shown.left;
    // The same area in the window's own coordinates. Content starting at -30 is shown from 0, so
    // the part starts at 30 and matches the first pixel passed.
    Rect part = shown.offset(-content.left - int(dx), -content.top - int(dy));
    composeDrawingLayersInto(w.viewImage(), *w.overlay(), pixels, stride, part);
    cairo_surface_mark_dirty_rectangle(target, shown.left, shown.top, shown.width(), shown.height());
    return true;
}

void drawWindow(cairo_t* cr, const Window& w)
{
    Rect frame = w.frameRect(), content = w.contentRect();
    bool active = w.hilited();
    WindowStyle style = w.style();
    if (style != WindowStyle::PlainBox)
        drawShadow(cr, frame, active && style != WindowStyle::Tooltip);
    if (style == WindowStyle::ShadowBox) {
        // The classic hard shadow of a plain box.
        fillRect(cr, {frame.left + 3, frame.bottom - 3, frame.right, frame.bottom}, {0.35, 0.35, 0.37});
        fillRect(cr, {frame.right - 3, frame.top + 3, frame.right, frame.bottom}, {0.35, 0.35, 0.37});
        // The outline then leaves the 3 pixel shadow strips at the right and bottom uncovered.
        frame = {frame.left, frame.top, frame.right - 3, frame.bottom - 3};
    }
    Rect bar = w.titleBarRect();
    if (!bar.empty()) {
        fillRect(cr, frame, active ? kTitleActive : kTitleInactive);
        // A thin line between the bar and the content.
        if (style == WindowStyle::FloatingSideTitle)
            fillRect(cr, {bar.right - 1, bar.top, bar.right, bar.bottom}, active ? kOutlineInactive : kTitleInactive);
        else
            fillRect(cr, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, active ? kOutlineInactive : kTitleInactive);
    }
    if (!w.hasDrawingLayers()) {
        paintContent(cr, w.port().impl().surface, content);
    } else if (!composeLayersOnto(cr, w, content)) {
        // The surface borrows these pixels without copying them, so the vector has to outlive it.
        std::vector<uint32_t> layers = composeDrawingLayers(w.viewImage(), *w.overlay());
        cairo_surface_t* pixels = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(layers.data()), CAIRO_FORMAT_RGB24, w.overlay()->width(),
            w.overlay()->height(), w.overlay()->width() * 4);
        paintContent(cr, pixels, content);
        cairo_surface_destroy(pixels);
    }
    // Drawn after the content, which could otherwise cover it.
    outlineRect(cr, frame, active || style == WindowStyle::Tooltip ? kOutlineActive : kOutlineInactive);
    Rect text = style == WindowStyle::FloatingSideTitle
                    ? Rect{bar.left, bar.top + (w.hasCloseBox() ? 16 : 0), bar.right, bar.bottom}
                    : Rect{bar.left + (w.hasCloseBox() ? 24 : 4), bar.top, bar.right - (w.hasZoomBox() ? 24 : 4), bar.bottom};
    drawTitle(cr, w, text, active);
    drawBox(cr, w.closeBoxRect(), kCloseBox, active, true);
    drawBox(cr, w.zoomBoxRect(), kZoomBox, active, false);
    if (w.hasGrowBox())
        drawGrowIcon(cr, w.growBoxRect());
}

} // namespace

std::vector<uint32_t> composeDrawingLayers(const std::vector<uint8_t>& viewRgba, const Port& overlay)
{
    std::vector<uint32_t> out(size_t(overlay.width()) * overlay.height());
    composeDrawingLayersInto(viewRgba, overlay, out.data(), size_t(overlay.width()),
                             {0, 0, overlay.width(), overlay.height()});
    return out;
}

// out stands for the top left pixel of part after clipping to the overlay, and stride counts
// pixels, not bytes. Pass a part that lies inside the overlay if out must keep its place.
void composeDrawingLayersInto(const std::vector<uint8_t>& viewRgba, const Port& overlay, uint32_t* out, size_t stride,
                              Rect part)
{
    int width = overlay.width(), height = overlay.height();
    part = part.intersect({0, 0, width, height});
    size_t count = size_t(width) * height;
    // A view image of any other size is ignored and white stands in for it, which keeps the reads
    // below within the vector.
    const bool view = viewRgba.size() == count * 4;
    const Port::Impl& o = overlay.impl();
    cairo_surface_flush(o.surface);
    const std::vector<uint8_t>& mask = o.invertMask;
    for (int y = part.top; y < part.bottom; ++y) {
        const uint32_t* row = o.row(y);
        // Shifted back by part.left so that line[x] can use the window's own x; the first pixel
        // written is still the first of the row in out.
        uint32_t* line = out + size_t(y - part.top) * stride - part.left;
        const uint8_t* under = view ? &viewRgba[size_t(y) * width * 4] : nullptr;
        const uint8_t* inverted = mask.empty() ? nullptr : &mask[size_t(y) * width];
        for (int x = part.left; x < part.right; ++x) {
            uint32_t v = row[x], a = v >> 24, d;
            if (a == 255) {
                d = v & 0x00FFFFFF;
            } else {
                d = under ? (uint32_t(under[4 * x]) << 16) | (uint32_t(under[4 * x + 1]) << 8) | under[4 * x + 2]
                          : 0x00FFFFFF;
                if (a != 0) {
                    // Premultiplied over.
                    uint32_t inv = 255 - a;
                    // The overlay's colour is already multiplied by its alpha, so only the pixel
                    // beneath is scaled; adding 127 rounds. Half red (alpha 128, red 128) over
                    // white gives red 128 + 127 = 255 and green 0 + 127 = 127.
                    uint32_t r = ((v >> 16) & 0xFF) + (((d >> 16) & 0xFF) * inv + 127) / 255;
                    uint32_t g = ((v >> 8) & 0xFF) + (((d >> 8) & 0xFF) * inv + 127) / 255;
                    uint32_t b = (v & 0xFF) + ((d & 0xFF) * inv + 127) / 255;
                    // The cap keeps a channel from spilling into its neighbour.
                    d = (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
                }
            }
            // Inverted last, so it acts on the merged colour: white becomes black whichever layer
            // it came from.
            if (inverted && inverted[x])
                d ^= 0x00FFFFFF;
            line[x] = d;
        }
    }
}

void composeScreen(Port& target, const WindowStack& windows, const Port* menuBar)
{
    cairo_t* cr = cairo_create(target.impl().surface);
    fillRect(cr, {0, 0, target.width(), target.height()}, kDesktop);
    std::vector<Window*> order = windows.frontToBack();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->visible())
            drawWindow(cr, **it);
    Rect strip{0, 0, target.width(), kMenuBarHeight};
    if (menuBar) {
        cairo_set_source_surface(cr, menuBar->impl().surface, 0, 0);
        cairo_rectangle(cr, strip.left, strip.top, strip.width(), strip.height());
        cairo_fill(cr);
    } else {
        fillRect(cr, strip, {1, 1, 1});
    }
    // Painted after the strip, whose bottom row it replaces.
    fillRect(cr, {0, kMenuBarHeight - 1, target.width(), kMenuBarHeight}, kMenuLine);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(target.impl().surface);
    // What the port remembers about its last clear or line holds only for the generation it was
    // stored with, so this retires it.
    ++target.impl().generation;
}

} // namespace host
