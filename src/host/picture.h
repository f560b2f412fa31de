// Pictures: drawing recorded through a port (Port::createPictureRecorder),
// kept as a list of vector operations that can be replayed into any port,
// rendered into a bitmap or written as a one-page PDF.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/geometry.h"

namespace host {

class Picture {
public:
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The frame given at recording, in the recorder's local coordinates.
    Rect frame() const;
    // The picture scaled to width x height over white, as rows of red, green,
    // blue, alpha bytes; empty when the size is not positive or too large.
    std::vector<uint8_t> renderRGBA(int width, int height) const;
    // A PDF file of one page the size of the frame (one pixel a point).
    bool writePdf(const char* path) const;
    // The same one-page PDF document in memory; empty when it fails.
    std::vector<uint8_t> pdfBytes() const;
    // A picture that draws an image of 4-byte pixels (red, green, blue,
    // ignored) into a frame of its size; null for a bad size.
    static std::unique_ptr<Picture> fromImage(const uint8_t* rgbx, int width, int height, int rowBytes);

    struct Impl;
    const Impl& impl() const { return *m_impl; }
    explicit Picture(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

// A PNG file in memory of rows of red, green, blue, alpha bytes; empty for a
// bad size or when encoding fails.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height);
// Decodes PNG data into rows of red, green, blue, alpha (composed over white,
// alpha 255). Refuses, before anything is allocated, data that is not PNG and
// images wider or higher than maxSide or larger than maxPixels in all.
bool decodePng(const uint8_t* data, size_t size, int maxSide, long long maxPixels,
               std::vector<uint8_t>& rgba, int& width, int& height);

// A PDF file of many pages, each a picture scaled to the page (printing).
class PdfWriter {
public:
    PdfWriter();
    ~PdfWriter(); // closes the file
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    bool open(const char* path);
    // A page of the size in points (1/72 inch) showing the picture over it.
    bool addPage(const Picture& picture, double widthPoints, double heightPoints);
    // Finishes the file; false when anything on the way failed.
    bool close();
    int pageCount() const { return m_pages; }

private:
    void* m_surface = nullptr; // the cairo PDF surface
    int m_pages = 0;
    bool m_failed = false;
};

} // namespace host
