// Pictures over cairo recording surfaces: replay, bitmaps and PDF pages.
#include "host/picture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "base/msglog.h"
#include "host/cairo_internal.h"

namespace host {

namespace {
constexpr int kMaxSide = 16384;
}

Picture::Picture(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Picture::~Picture() = default;

Rect Picture::frame() const { return m_impl->frame; }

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
    cairo_surface_t* pdf = cairo_pdf_surface_create(path, m_impl->frame.width(), m_impl->frame.height());
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        MSGLOG_AddErrorMsg("host: cannot write the PDF file", __FILE__, __LINE__);
        cairo_surface_destroy(pdf);
        return false;
    }
    cairo_t* cr = cairo_create(pdf);
    cairo_set_source_surface(cr, m_impl->recording, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    if (!ok)
        MSGLOG_AddErrorMsg("host: cannot write the PDF file", __FILE__, __LINE__);
    return ok;
}

std::unique_ptr<Picture> Picture::fromImage(const uint8_t* rgbx, int width, int height, int rowBytes)
{
    cairo_surface_t* image = imageFromRgbx(rgbx, width, height, rowBytes);
    if (!image)
        return nullptr;
    auto recorder = Port::createPictureRecorder({0, 0, width, height});
    if (!recorder) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_t* cr = cairo_create(recorder->impl().surface);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return recorder->finishPicture();
}

PdfWriter::PdfWriter() = default;
PdfWriter::~PdfWriter() { close(); }

bool PdfWriter::open(const char* path)
{
    close();
    m_pages = 0;
    m_failed = false;
    if (!path)
        return false;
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
    if (!pdf || !pic.recording || !(widthPoints >= 1 && widthPoints <= 14400) || !(heightPoints >= 1 && heightPoints <= 14400))
        return false;
    cairo_pdf_surface_set_size(pdf, widthPoints, heightPoints);
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, widthPoints / pic.frame.width(), heightPoints / pic.frame.height());
    cairo_set_source_surface(cr, pic.recording, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    m_failed = m_failed || cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    ++m_pages;
    return !m_failed;
}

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
