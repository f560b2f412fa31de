// Drawing ports: a pixel surface with the drawing state of a classic 2D port
// (pen position, size, mode and pattern, background pattern, colours, clip,
// origin, text font, size, face and mode) and the operations on it. Pens that
// XOR and the invert operations flip the pixels exactly, without smoothing, so
// that drawing twice restores every pixel. A port can also record into a
// picture instead of pixels (see picture.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/geometry.h"

namespace host {

class Picture;

// 8 rows of 8 pixels, one byte a row, the high bit leftmost; a set bit
// draws in the foreground colour.
using Pattern = std::array<uint8_t, 8>;
constexpr Pattern kBlackPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pattern kWhitePattern{0, 0, 0, 0, 0, 0, 0, 0};
constexpr Pattern kGreyPattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr Pattern kLightGreyPattern{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
constexpr Pattern kDarkGreyPattern{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};

// Colour components of 0 to 65535.
struct RGB16 {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    bool operator==(const RGB16&) const = default;
};
constexpr RGB16 kBlack{0, 0, 0};
constexpr RGB16 kWhite{65535, 65535, 65535};

// Transfer modes; only the low two bits count for the pen and for text
// (0 copy, 1 or, 2 xor, 3 bic), so 2 and 10 are both XOR pens.
enum TransferMode : int {
    kSrcCopy = 0, kSrcOr = 1, kSrcXor = 2, kSrcBic = 3,
    kPatCopy = 8, kPatOr = 9, kPatXor = 10, kPatBic = 11,
};

// Text face bits.
enum TextFace : int { kBold = 1, kItalic = 2, kUnderline = 4, kOutline = 8, kShadow = 16, kCondense = 32, kExtend = 64 };

// How a one-bit bitmap marks the port where its bits are set.
enum class BitmapMode { Clear, Invert, Set };

struct PenState {
    Point position;
    Point size{1, 1};
    int mode = kPatCopy;
    Pattern pattern = kBlackPattern;
};

struct FontInfo {
    int ascent = 0;
    int descent = 0;
    int widMax = 0;
    int leading = 0;
};

struct Polygon {
    std::vector<Point> points;
};

class Port {
public:
    enum class Kind { Opaque, Transparent };
    // A port over a new surface of width x height pixels, all white
    // (Transparent: all clear); null when the size is not positive or too large.
    static std::unique_ptr<Port> create(int width, int height, Kind kind = Kind::Opaque);
    // An opaque port over pixels someone else owns (32 bits a pixel, x8r8g8b8,
    // rows `stride` bytes apart), painted white; they must outlive the port.
    // Null for a size out of range or a stride that cannot hold a row.
    static std::unique_ptr<Port> createOver(void* pixels, int width, int height, int stride);
    // A port that records its drawing into a picture of the given frame (local
    // coordinates); finishPicture ends the recording.
    static std::unique_ptr<Port> createPictureRecorder(Rect frame);
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    int width() const;
    int height() const;
    bool isRecorder() const;
    // The recorded picture (null for a port that does not record); the port
    // records nothing more afterwards.
    std::unique_ptr<Picture> finishPicture();
    // Resizes the pixels (contents kept where they overlap, the rest white).
    bool resize(int width, int height);

    // Coordinates: local = pixel + origin.
    void setOrigin(int h, int v);
    Point origin() const;
    Rect bounds() const; // local rectangle of the whole surface
    void setClip(Rect local);
    void clipToBounds();
    Rect clip() const;

    // Pen.
    void moveTo(int x, int y);
    void move(int dx, int dy);
    void lineTo(int x, int y);
    // lineTo to each of the n points in turn, with the same pixels, pen
    // position and last line kept; the surface is opened for the pixels
    // once for the run rather than once a line (a polyline of the window's
    // drawing comes here).
    void linesTo(const short* xs, const short* ys, long n);
    Point penPosition() const;
    void setPenSize(int width, int height);
    void setPenMode(int mode);
    void setPenPattern(const Pattern& pattern);
    PenState penState() const;
    void setPenState(const PenState& state);
    void penNormal();
    void setBackPattern(const Pattern& pattern);

    // Colours.
    void setForeColor(RGB16 colour);
    void setBackColor(RGB16 colour);
    RGB16 foreColor() const;
    RGB16 backColor() const;

    // Shapes: frame with the pen; paint with the pen's pattern and mode; erase
    // to the background; invert; fill with a pattern in copy mode.
    void frameRect(Rect r);
    void paintRect(Rect r);
    void eraseRect(Rect r);
    void invertRect(Rect r);
    void fillRect(Rect r, const Pattern& pattern);
    void frameOval(Rect r);
    void paintOval(Rect r);
    void eraseOval(Rect r);
    void invertOval(Rect r);
    void fillOval(Rect r, const Pattern& pattern);
    void frameRoundRect(Rect r, int ovalWidth, int ovalHeight);
    void paintRoundRect(Rect r, int ovalWidth, int ovalHeight);
    void eraseRoundRect(Rect r, int ovalWidth, int ovalHeight);
    void invertRoundRect(Rect r, int ovalWidth, int ovalHeight);
    void fillRoundRect(Rect r, int ovalWidth, int ovalHeight, const Pattern& pattern);
    // Arcs of the oval in r: angles in degrees clockwise from 12 o'clock.
    void frameArc(Rect r, int startAngle, int arcAngle);
    void paintArc(Rect r, int startAngle, int arcAngle);
    void invertArc(Rect r, int startAngle, int arcAngle);
    // Polygons are closed by the fill; framing draws the lines between the points.
    void framePoly(const Polygon& poly);
    void paintPoly(const Polygon& poly);
    void erasePoly(const Polygon& poly);
    void invertPoly(const Polygon& poly);
    void fillPoly(const Polygon& poly, const Pattern& pattern);

    // Pixels, as 0xRRGGBB (alpha in the top byte for transparent ports).
    void setPixel(int x, int y, RGB16 colour);
    // Sets the pixels of a picture with their top-left at local (x, y),
    // within the clip, as setPixel would one by one: rows of bytesPerRow
    // bytes, each pixel red, green, blue (3 bytes) or red, green, blue and
    // an ignored fourth (4 bytes); opaque on transparent ports.
    void putPixels(int x, int y, const uint8_t* rows, int width, int height, int bytesPerRow, int bytesPerPixel);
    // Sets the pixels of rows of native 32-bit words, as readRows shows
    // them, with their top-left at local (x, y), within the clip: rows
    // `wordsPerRow` words apart, copied as they are (opaque on transparent
    // ports). The way back for pixels kept from readRows.
    void putWords(int x, int y, const uint32_t* words, int width, int height, int wordsPerRow);
    uint32_t pixel(int x, int y) const;

    // Text: Mac Roman, at the pen's position on the baseline; the pen advances.
    void setTextFont(int family);
    void setTextSize(int size);
    void setTextFace(int face);
    void setTextMode(int mode);
    int textFont() const;
    int textSize() const;
    int textFace() const;
    int textMode() const;
    void drawText(std::string_view text);
    int textWidth(std::string_view text) const;
    FontInfo fontInfo() const;

    // Copies (and scales) the source rectangle of another port into the
    // destination rectangle of this one: kSrcCopy, kSrcOr (white source pixels
    // leave the destination), kSrcXor (exact inversion where the source is not
    // white), kSrcBic (the background where the source is not white).
    void copyBits(const Port& source, Rect sourceRect, Rect destRect, int mode);
    // A one-bit bitmap: rows of rowBytes bytes, the high bit leftmost.
    void drawBitmap(const uint8_t* rows, int rowBytes, int width, int height, Point topLeft, BitmapMode mode);
    // An image of 4-byte pixels (red, green, blue, ignored) scaled into dest.
    void drawImage(const uint8_t* rgbx, int width, int height, int rowBytes, Rect dest);
    // Replays a picture scaled into dest.
    void drawPicture(const Picture& picture, Rect dest);
    // The pixels as rows of red, green, blue, alpha bytes (empty for a recorder).
    std::vector<uint8_t> rgbaPixels() const;
    // Lets `read` see the rows of the rectangle r (surface pixels, cut to
    // the surface) in place: the address of its top-left pixel, the bytes
    // between rows, its width and height. Pixels are native 32-bit words
    // 0xAARRGGBB. False, and read not called, for an empty cut or a recorder.
    bool readRows(Rect r, const std::function<void(const uint8_t* topLeft, int rowBytes, int width, int height)>& read) const;
    // Writes the pixels as a PNG file.
    bool writePng(const char* path) const;

    // Drawing windows keep XOR drawing in a separate mask: with it enabled,
    // XOR and invert toggle mask pixels and leave the surface alone, and any
    // other drawing that sets a pixel takes it out of the mask (drawn over,
    // an inverted pixel shows what was drawn, not its inverse).
    void enableInvertMask();
    bool hasInvertMask() const;
    const std::vector<uint8_t>& invertMask() const;
    // Makes every pixel of the rectangle (local, within the bounds) clear:
    // transparent on a transparent port, and no longer inverted by the mask.
    // A drawing window's overlay is cleared this way before a new 3D frame.
    void clearLayer(Rect local);

    // Grows on every change, so the compositor knows what to redraw.
    uint64_t generation() const;

    struct Impl;
    Impl& impl() { return *m_impl; }
    const Impl& impl() const { return *m_impl; }

private:
    explicit Port(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace host
