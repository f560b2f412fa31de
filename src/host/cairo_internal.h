// Inside the host folder only: the cairo objects behind ports and pictures,
// and the font faces of the catalogue for cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "host/geometry.h"
#include "host/picture.h"
#include "host/port.h"

namespace host {

struct Picture::Impl {
    cairo_surface_t* recording = nullptr;
    Rect frame;
    ~Impl()
    {
        if (recording)
            cairo_surface_destroy(recording);
    }
};

struct Port::Impl {
    cairo_surface_t* surface = nullptr; // an image surface, or a recording one
    bool recorder = false;
    bool transparent = false;
    int width = 0;
    int height = 0;
    Rect frame; // of a recorder
    Point origin;
    Rect clip;
    PenState pen;
    Pattern backPattern = kWhitePattern;
    RGB16 fore = kBlack;
    RGB16 back = kWhite;
    int textFont = 0;
    int textSize = 12;
    int textFace = 0;
    int textMode = kSrcOr;
    bool maskEnabled = false;
    std::vector<uint8_t> invertMask; // a byte a pixel: 0xFF inverts
    uint64_t generation = 1;
    // The rectangle (pixels) the last clearLayer left clear, while the
    // generation is still the one it left: nothing has been drawn since.
    Rect cleared;
    uint64_t clearedGeneration = 0;
    std::vector<uint8_t> scratch;
    // The last line drawn straight onto the pixels, while the generation
    // is still the one it left: its end and all that decided its pixels.
    struct DrawnLine {
        uint64_t generation = 0;
        Point end;
        Point size;
        int mode = 0;
        Pattern pattern{};
        RGB16 fore, back;
        Rect clip;
        Point origin;
        bool mask = false;
        // Field by field, the generation and the end first, which differ
        // most often; the pattern as one word rather than a byte compare
        // (this runs for every segment of a tessellated curve).
        bool operator==(const DrawnLine& o) const
        {
            if (generation != o.generation || !(end == o.end) || !(size == o.size) || mode != o.mode || mask != o.mask)
                return false;
            uint64_t mine = 0, theirs = 0;
            std::memcpy(&mine, pattern.data(), sizeof mine);
            std::memcpy(&theirs, o.pattern.data(), sizeof theirs);
            return mine == theirs && fore == o.fore && back == o.back && clip == o.clip && origin == o.origin;
        }
    } lastLine;

    ~Impl()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
    // A pixel drawn over (not inverted) is what it was drawn with: an
    // inversion kept for it in the mask goes, as it would with the XOR
    // drawing in the pixels themselves.
    void overwritten(int px, int py)
    {
        if (maskEnabled)
            invertMask[size_t(py) * width + px] = 0;
    }
    uint32_t* row(int y) const
    {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    }
};

// A cairo image of 4-byte pixels (red, green, blue, ignored), or null.
cairo_surface_t* imageFromRgbx(const uint8_t* rgbx, int width, int height, int rowBytes);

// The cairo face of a family number and face bits (owned by the catalogue).
cairo_font_face_t* cairoFontFace(int number, int face);

} // namespace host
