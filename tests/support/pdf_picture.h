// One-page PDF documents made with cairo, as another program would put a
// picture on the clipboard: a page of a size in points with a filled
// rectangle on it (in page coordinates, y down from the top).
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace testing_support {

struct PdfBox {
    double left, top, width, height;
    double red, green, blue; // 0 to 1
};

inline std::vector<uint8_t> pdfPicture(double pageWidth, double pageHeight, const std::vector<PdfBox>& boxes)
{
    std::vector<uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    for (const PdfBox& box : boxes) {
        cairo_set_source_rgb(cr, box.red, box.green, box.blue);
        cairo_rectangle(cr, box.left, box.top, box.width, box.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? bytes : std::vector<uint8_t>{};
}

} // namespace testing_support
