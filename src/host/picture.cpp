// Pictures over cairo recording surfaces: replay, bitmaps and PDF pages.
#include "host/picture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>

#include "base/msglog.h"
#include "host/cairo_internal.h"

namespace host {

namespace {
// The longest side renderRGBA() and encodePng() accept; at 16384 by 16384 pixels of four bytes a
// bitmap already takes 1 GiB.
constexpr int kMaxSide = 16384;

// Paints a recording as the one page of a PDF surface and finishes it.
bool paintPage(cairo_surface_t* pdf, cairo_surface_t* recording)
{
    cairo_t* cr = cairo_create(pdf);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the status is read after it; read earlier,
    // it would miss an error in the last bytes. The surface stays the caller's to destroy.
    cairo_surface_finish(pdf);
    return cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
}
}

Picture::Picture(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
Picture::~Picture() = default;

Rect Picture::frame() const { return m_impl->frame; }

// Draws into a port made for this call and returns its pixels. The frame is stretched to the size
// asked for: 100 by 50 rendered at 200 by 200 grows 2 times across and 4 times down.
std::vector<uint8_t> Picture::renderRGBA(int width, int height) const
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !m_impl->recording)
        return out;
    auto port = Port::create(width, height);
    if (!port)
        return out;
    port->drawPicture(*this, {0, 0, width, height});
    return port->rgbaPixels();
}

bool Picture::writePdf(const char* path) const
{
    if (!path || !m_impl->recording)
        return false;
    // On failure cairo hands back a surface in an error state, not null: the status tells, and the
    // surface is destroyed all the same.
    cairo_surface_t* pdf = cairo_pdf_surface_create(path, m_impl->frame.width(), m_impl->frame.height());
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        MSGLOG_AddErrorMsg("host: cannot write the PDF file", __FILE__, __LINE__);
        cairo_surface_destroy(pdf);
        return false;
    }
    bool ok = paintPage(pdf, m_impl->recording);
    cairo_surface_destroy(pdf);
    if (!ok)
        MSGLOG_AddErrorMsg("host: cannot write the PDF file", __FILE__, __LINE__);
    return ok;
}

namespace {
// Write callback of the PDF and PNG streams. The closure is the vector to append to, so callers
// pass an empty one and clear it if the stream fails halfway.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A position in borrowed bytes, which must outlive the decoding. `at` stays at or below `size`, so
// `size - at` cannot wrap.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* in = static_cast<ByteReader*>(closure);
    // A short read is an error, not a partial copy: with 10 bytes left, a request for 12 fails and
    // leaves `at` where it was.
    if (length > in->size - in->at)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->data + in->at, length);
    in->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The casts come before the shifts because a byte would otherwise be promoted to signed int, and
// 0x80 << 24 does not fit there. The bytes 00 00 01 2C give 300.
uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
} // namespace

std::vector<uint8_t> Picture::pdfBytes() const
{
    std::vector<uint8_t> out;
    if (!m_impl->recording)
        return out;
    cairo_surface_t* pdf =
        cairo_pdf_surface_create_for_stream(appendBytes, &out, m_impl->frame.width(), m_impl->frame.height());
    // paintPage() finishes the surface, so the whole document is in `out` once it returns; after a
    // failure the bytes that did arrive are dropped.
    if (!paintPage(pdf, m_impl->recording))
        out.clear();
    cairo_surface_destroy(pdf);
    return out;
}

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height)
{
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return out;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return out;
    }
    cairo_surface_flush(image);
    unsigned char* rows = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * stride);
        const uint8_t* in = rgba + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            // Premultiplied, as cairo keeps it.
            uint32_t a = in[3];
            // Rounded down: 200 at alpha 128 is stored as 100. A pixel of alpha 0 loses its colour
            // altogether.
            uint32_t r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(image);
    if (cairo_surface_write_to_png_stream(image, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    cairo_surface_destroy(image);
    return out;
}

bool decodePng(const uint8_t* data, size_t size, int maxSide, long long maxPixels,
               std::vector<uint8_t>& rgba, int& width, int& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The results are reset before the first check, so a refusal leaves an empty vector and a size
    // of 0 by 0.
    rgba.clear();
    width = height = 0;
    // The header chunk comes first: its size is checked before the decoder
    // allocates anything for it.
    if (!data || size < 33 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // Eight signature bytes, the chunk's length and its name come before the width at 16 and the
    // height at 20. The 33 bytes asked for above reach to the end of this chunk, so both reads
    // stay inside the data.
    uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    // The sides are compared unsigned, so one above 2^31 is refused instead of turning negative,
    // and the product is taken in 64 bits.
    if (w == 0 || h == 0 || w > uint32_t(maxSide) || h > uint32_t(maxSide) || (long long)w * h > maxPixels)
        return false;
    ByteReader reader{data, size};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
              cairo_image_surface_get_width(image) == int(w) && cairo_image_surface_get_height(image) == int(h);
    if (ok) {
        // Whatever format the decoder chose, paint it over white into ARGB32.
        cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w), int(h));
        // White goes down first and the image over it, so a fully transparent pixel comes out as
        // 255, 255, 255.
        cairo_t* cr = cairo_create(flat);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(flat);
        ok = cairo_surface_status(flat) == CAIRO_STATUS_SUCCESS;
        if (ok) {
            width = int(w);
            height = int(h);
            // Sized from the header's numbers, which is why the decoded image had to match them
            // above.
            rgba.resize(size_t(w) * h * 4);
            const unsigned char* rows = cairo_image_surface_get_data(flat);
            int stride = cairo_image_surface_get_stride(flat);
            uint8_t* out = rgba.data();
            for (uint32_t y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<const uint32_t*>(rows + size_t(y) * stride);
                for (uint32_t x = 0; x < w; ++x, out += 4) {
                    out[0] = uint8_t(row[x] >> 16);
                    out[1] = uint8_t(row[x] >> 8);
                    out[2] = uint8_t(row[x]);
                    out[3] = 255;
                }
            }
        }
        cairo_surface_destroy(flat);
    }
    cairo_surface_destroy(image);
    return ok;
}

std::unique_ptr<Picture> Picture::fromImage(const uint8_t* rgbx, int width, int height, int rowBytes)
{
    cairo_surface_t* image = imageFromRgbx(rgbx, width, height, rowBytes);
    if (!image)
        return nullptr;
    auto recorder = Port::createPictureRecorder({0, 0, width, height});
    if (!recorder) {
        // From here the image is ours to release on each way out.
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_t* cr = cairo_create(recorder->impl().surface);
    cairo_set_source_surface(cr, image, 0, 0);
    // Nearest sampling keeps the image's pixels hard-edged when the picture is replayed at a
    // larger size.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return recorder->finishPicture();
}

PdfWriter::PdfWriter() = default;
// The result of close() is lost here; a caller who must know whether the file was written calls
// close() first.
PdfWriter::~PdfWriter() { close(); }

bool PdfWriter::open(const char* path)
{
    // A document still open is finished first, and the counters start again even if the new path
    // is then refused.
    close();
    m_pages = 0;
    m_failed = false;
    if (!path)
        return false;
    // The size is a placeholder: addPage() sets the page's own before it draws.
    cairo_surface_t* pdf = cairo_pdf_surface_create(path, 612, 792);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        MSGLOG_AddErrorMsg("host: cannot write the PDF file", __FILE__, __LINE__);
        cairo_surface_destroy(pdf);
        return false;
    }
    m_surface = pdf;
    return true;
}

bool PdfWriter::addPage(const Picture& picture, double widthPoints, double heightPoints)
{
    auto* pdf = static_cast<cairo_surface_t*>(m_surface);
    const Picture::Impl& pic = picture.impl();
    // Written as "not within the range" so that a NaN size, which fails both comparisons, is
    // refused too.
    if (!pdf || !pic.recording || !(widthPoints >= 1 && widthPoints <= 14400) || !(heightPoints >= 1 && heightPoints <= 14400))
        return false;
    cairo_pdf_surface_set_size(pdf, widthPoints, heightPoints);
    cairo_t* cr = cairo_create(pdf);
    // The two directions scale apart: a 200 by 100 frame on a 600 by 600 page grows 3 times across
    // and 6 times down.
    cairo_scale(cr, widthPoints / pic.frame.width(), heightPoints / pic.frame.height());
    cairo_set_source_surface(cr, pic.recording, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    // One failed page marks the whole document until the next open(): later pages and close() then
    // return false. The page is counted even so.
    m_failed = m_failed || cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    ++m_pages;
    return !m_failed;
}

// Returns false when nothing is open, so a second call does too. The page count survives until the
// next open().
bool PdfWriter::close()
{
    auto* pdf = static_cast<cairo_surface_t*>(m_surface);
    if (!pdf)
        return false;
    cairo_surface_finish(pdf);
    bool ok = !m_failed && cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    m_surface = nullptr;
    if (!ok)
        MSGLOG_AddErrorMsg("host: cannot write the PDF file", __FILE__, __LINE__);
    return ok;
}

} // namespace host
