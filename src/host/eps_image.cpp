// Pictures as EPS files through cairo's PostScript surface.
#include "host/eps_image.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <string>

namespace host {
namespace {

// Copies the caller's pixels into a cairo image, paints that onto a PostScript surface in EPS mode
// and sends the output to a FILE. cairo hands the output to writeTo in pieces, with the Sink as
// closure, so the Sink must live until the surface is finished. The comments are set before
// anything is drawn, and success is judged only after finishing and flushing. The stream stays
// open for the caller.
struct Sink {
    std::FILE* stream;
    bool failed = false;
};

cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length)
{
    auto* sink = static_cast<Sink*>(closure);
    if (std::fwrite(data, 1, length, sink->stream) != length) {
        sink->failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// A comment line of the file: printable characters only, within the 255
// characters a DSC line may hold.
std::string commentLine(const char* key, const char* text)
{
    std::string line = key;
    // The key counts towards the limit: "%%Title: " takes 9 characters and leaves 246 for the
    // text. A line break becomes "?", so the text cannot begin a second comment line.
    for (const char* c = text; *c != '\0' && line.size() < 255; ++c)
        line += (static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x7F) ? *c : '?';
    return line;
}

} // namespace

bool writeEpsImage(std::FILE* stream, const uint8_t* rows, int width, int height, int bytesPerRow, int bytesPerPixel,
                   const char* title, const char* copyright)
{
    if (!stream || !rows || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        bytesPerRow < width * bytesPerPixel)
        return false;
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo reports failure through an error surface, not a null pointer, and that surface is
    // still destroyed.
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return false;
    }
    // Direct access to the pixels has to lie between this flush and the mark_dirty call below, or
    // cairo may work from stale contents.
    cairo_surface_flush(pixels);
    unsigned char* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = rows + size_t(y) * bytesPerRow;
        auto* to = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        // RGB24 is a native-endian 32-bit value with red in bits 16 to 23: bytes 12 34 56 (hex)
        // become 0xFF123456.
        for (int x = 0; x < width; ++x, from += bytesPerPixel)
            to[x] = 0xFF000000u | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
    }
    cairo_surface_mark_dirty(pixels);

    Sink sink{stream};
    cairo_surface_t* eps = cairo_ps_surface_create_for_stream(writeTo, &sink, width, height);
    cairo_ps_surface_set_eps(eps, 1);
    if (title && *title)
        cairo_ps_surface_dsc_comment(eps, commentLine("%%Title: ", title).c_str());
    if (copyright && *copyright)
        cairo_ps_surface_dsc_comment(eps, commentLine("%%Copyright: ", copyright).c_str());
    cairo_t* cr = cairo_create(eps);
    cairo_set_source_surface(cr, pixels, 0, 0);
    // Nearest asks for hard pixel edges instead of smoothing between neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes out what cairo still holds through writeTo, so the surface status and
    // sink.failed are conclusive only after it.
    cairo_surface_finish(eps);
    const bool finished = cairo_surface_status(eps) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(eps);
    cairo_surface_destroy(pixels);
    // fwrite may only have filled the stream's buffer; the flush brings a late write error into
    // the result.
    return drawn && finished && !sink.failed && std::fflush(stream) == 0;
}

} // namespace host
