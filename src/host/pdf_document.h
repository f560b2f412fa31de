// PDF documents read from memory, as other programs put pictures on the
// clipboard: their page boxes, and pages drawn into bitmaps through cairo
// (the pages are read by poppler, whose names stay in this folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class PdfDocument {
public:
    // Null for data that is not a PDF document that can be read; documents
    // larger than maxBytes are refused unread. Null too without poppler
    // (opened at the first read): the log then says why, once.
    static std::unique_ptr<PdfDocument> read(const uint8_t* data, size_t size, size_t maxBytes);
    // Why poppler could not be opened ("" while it could, or before the
    // first read).
    static const std::string& missingLibraryText();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int pageCount() const;
    // A page's box in points: the lower-left corner and the size (its crop
    // box, which is its media box unless the page is cut); false for a page
    // that does not exist.
    bool pageBox(int page, double& x, double& y, double& width, double& height) const;
    // Draws a page at one pixel a point over rows of premultiplied red,
    // green, blue, alpha bytes (what is there stays under the page's
    // transparent parts), the page's top-left corner at (left, top) of the
    // bitmap; false for a missing page or a bad bitmap.
    bool drawPage(int page, uint8_t* rgba, int width, int height, int rowBytes, double left, double top) const;

    struct Impl;

private:
    explicit PdfDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace host
