// PDF documents through poppler's GLib library, drawn with cairo. poppler
// and GLib are opened when the first picture is read: they and what they
// need are a third of the libraries the program would load at start.
#include "host/pdf_document.h"

#include <cairo.h>
#include <poppler.h>

#include <climits>
#include <cstring>

#include "base/optional_library.h"

namespace host {

namespace {

// Reads PDF data and renders single pages into a caller's pixel buffer. poppler and GLib are
// called through a table of function pointers that stays null until read loads the library, while
// cairo is called directly. read creates a document only after that load succeeds, so the other
// methods use the table without testing it. pageBox and drawPage both get their page from
// Impl::page and must release it before they return.
struct Poppler {
    // decltype takes the exact type from the header without referring to the function itself, so
    // no link-time dependency on the library arises.
    decltype(&::poppler_document_new_from_bytes) documentNewFromBytes = nullptr;
    decltype(&::poppler_document_get_n_pages) documentGetNPages = nullptr;
    decltype(&::poppler_document_get_page) documentGetPage = nullptr;
    decltype(&::poppler_page_get_crop_box) pageGetCropBox = nullptr;
    decltype(&::poppler_page_render) pageRender = nullptr;
    decltype(&::g_object_unref) objectUnref = nullptr;
    decltype(&::g_bytes_new) bytesNew = nullptr;
    decltype(&::g_bytes_unref) bytesUnref = nullptr;
    decltype(&::g_error_free) errorFree = nullptr;
};
// Filled through the addresses listed below. The casts to void** hide the types from the compiler,
// so each name must be paired with its own field by hand.
Poppler poppler;
// GLib's functions come through poppler-glib's own dependencies.
base::OptionalLibrary popplerLibrary(
    "PDF pictures are not available", {"libpoppler-glib.so.8"},
    {{"poppler_document_new_from_bytes", reinterpret_cast<void**>(&poppler.documentNewFromBytes)},
     {"poppler_document_get_n_pages", reinterpret_cast<void**>(&poppler.documentGetNPages)},
     {"poppler_document_get_page", reinterpret_cast<void**>(&poppler.documentGetPage)},
     {"poppler_page_get_crop_box", reinterpret_cast<void**>(&poppler.pageGetCropBox)},
     {"poppler_page_render", reinterpret_cast<void**>(&poppler.pageRender)},
     {"g_object_unref", reinterpret_cast<void**>(&poppler.objectUnref)},
     {"g_bytes_new", reinterpret_cast<void**>(&poppler.bytesNew)},
     {"g_bytes_unref", reinterpret_cast<void**>(&poppler.bytesUnref)},
     {"g_error_free", reinterpret_cast<void**>(&poppler.errorFree)}});

} // namespace

struct PdfDocument::Impl {
    PopplerDocument* document = nullptr;
    // Impl holds one reference to the document and gives it up here; with no document the table is
    // not touched.
    ~Impl()
    {
        if (document)
            poppler.objectUnref(document);
    }
    // Index counts from 0, and one outside the document gives null. Each page returned is a new
    // reference that the caller must pass to objectUnref.
    PopplerPage* page(int index) const
    {
        if (!document || index < 0 || index >= poppler.documentGetNPages(document))
            return nullptr;
        return poppler.documentGetPage(document, index);
    }
};

PdfDocument::PdfDocument(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::read(const uint8_t* data, size_t size, size_t maxBytes)
{
    // Not even a header, or more than the caller takes: nothing is parsed.
    if (!data || size < 5 || size > maxBytes || size > size_t(INT_MAX) || std::memcmp(data, "%PDF-", 5) != 0)
        return nullptr;
    // Comes after the header test, so data that is not a PDF never causes the library to be
    // loaded.
    if (!popplerLibrary.load())
        return nullptr;
    // The document keeps its own reference to the copied bytes.
    GBytes* bytes = poppler.bytesNew(data, size);
    GError* error = nullptr;
    PopplerDocument* document = poppler.documentNewFromBytes(bytes, nullptr, &error);
    // Our reference is dropped whether or not parsing worked, and the error is freed before the
    // null test, so the failing path leaks neither.
    poppler.bytesUnref(bytes);
    if (error)
        poppler.errorFree(error);
    if (!document)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->document = document;
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
}

const std::string& PdfDocument::missingLibraryText() { return popplerLibrary.missingText(); }

int PdfDocument::pageCount() const { return poppler.documentGetNPages(m_impl->document); }

bool PdfDocument::pageBox(int index, double& x, double& y, double& width, double& height) const
{
    PopplerPage* page = m_impl->page(index);
    if (!page)
        return false;
    PopplerRectangle box{};
    poppler.pageGetCropBox(page, &box);
    // The box was copied out, so the page can go before the arithmetic.
    poppler.objectUnref(page);
    // The corners may come in either order: x1 = 600 and x2 = 0 give x = 0 and width = 600.
    x = box.x1 < box.x2 ? box.x1 : box.x2;
    y = box.y1 < box.y2 ? box.y1 : box.y2;
    width = box.x2 > box.x1 ? box.x2 - box.x1 : box.x1 - box.x2;
    height = box.y2 > box.y1 ? box.y2 - box.y1 : box.y1 - box.y2;
    return true;
}

// Renders over what the bitmap already holds: its pixels are copied into a cairo surface, the page
// is drawn on them, and the result is copied back. The bitmap is written only if cairo reports
// success, so on failure it is unchanged.
bool PdfDocument::drawPage(int index, uint8_t* rgba, int width, int height, int rowBytes, double left,
                           double top) const
{
    if (!rgba || width <= 0 || height <= 0 || rowBytes < width * 4)
        return false;
    PopplerPage* page = m_impl->page(index);
    if (!page)
        return false;
    // cairo's pixels are premultiplied 0xAARRGGBB words: the bitmap's bytes
    // go in and come back out in their own order.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo returns an error surface rather than null, so the destroy at the end is valid in both
    // cases.
    bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (drawn) {
        cairo_surface_flush(surface);
        unsigned char* pixels = cairo_image_surface_get_data(surface);
        // cairo picks its own row length, so the two buffers advance by separate strides.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            // Bytes R 0x10, G 0x20, B 0x30, A 0xFF become 0xFF102030. Colours are not multiplied
            // by alpha here, so the bitmap must already be premultiplied, and comes back so.
            const uint8_t* from = rgba + size_t(y) * size_t(rowBytes);
            auto* to = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride));
            for (int x = 0; x < width; ++x, from += 4)
                to[x] = uint32_t(from[3]) << 24 | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
        }
        // Required after writing pixels directly, as the flush below is before reading them;
        // otherwise cairo may work from stale contents.
        cairo_surface_mark_dirty(surface);
        cairo_t* cr = cairo_create(surface);
        // Only a shift, no scaling: one PDF point covers one pixel.
        cairo_translate(cr, left, top);
        poppler.pageRender(page, cr);
        drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        for (int y = 0; drawn && y < height; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * size_t(stride));
            uint8_t* to = rgba + size_t(y) * size_t(rowBytes);
            for (int x = 0; x < width; ++x, to += 4) {
                const uint32_t v = from[x];
                to[0] = uint8_t(v >> 16);
                to[1] = uint8_t(v >> 8);
                to[2] = uint8_t(v);
                to[3] = uint8_t(v >> 24);
            }
        }
    }
    // Frees the memory behind pixels, so it must follow the copy back. Success and failure both
    // pass through here, releasing surface and page once.
    cairo_surface_destroy(surface);
    poppler.objectUnref(page);
    return drawn;
}

} // namespace host
