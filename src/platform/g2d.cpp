// The 2D drawing layer over the current host port.
#include "platform/g2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "host/patterns.h"
#include "host/picture.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

// Turns shape, text, colour and picture calls, many steered by mode numbers, into calls on the
// current host port, which is looked up afresh in each call and may be null. While the globals say
// that a 3-D repaint is running, the filled shapes, plain text and pictures draw nothing, and
// colours go to a draw hook instead of the port. Pen width, pattern table, last colour, colour
// stack and cached pictures are shared by all callers. G2D_initpatterns must run before numbered
// patterns or cached pictures are used. The draw hooks are optional, so each is tested before it
// is called.
short gPenWidth = 1;
// All zero until G2D_initpatterns fills it; slot 0 then repeats slot 1 and slot 39 is white.
std::array<PatternBits, kPatternCount> gPatterns{};
PatternBits gPatWhite = host::kWhitePattern;
PatternBits gPatBlack = host::kBlackPattern;
PatternBits gPatGrey = host::kGreyPattern;
// Runs parallel to kCachedPictures: entry i holds the picture of id i in that list. The loops run
// to the length of that list, so pictQty must not be smaller.
PicHandle pictHandles[pictQty] = {};

namespace {

constexpr size_t kMaxText = 254;
constexpr short kAlertSound = 7;
// Resource ids of the pictures kept at hand.
constexpr short kCachedPictures[] = {400, 401, 402, 147, 127};
// The marquee's diagonal stripes; any 8 consecutive bytes are the same
// stripes shifted by rows.
constexpr uint8_t myPatterns[16] = {0xf8, 0xf1, 0xe3, 0xc7, 0x8f, 0x1f, 0x3e, 0x7c,
                                    0xf8, 0xf1, 0xe3, 0xc7, 0x8f, 0x1f, 0x3e, 0x00};

// The colour as handed to G2D_setRGBcolor, before it is adapted to the screen or to paper.
// G2D_setcolor and G2D_DrawTriangle do not update it, so a push after them saves an older colour.
RGB8 static_lastRGBcolor;
// Saved colours, the newest last.
std::vector<RGB8> static_RGBcolorStack;

bool drawing3D() { return globals && globals->isRepainting; }
bool hardCopy() { return globals && globals->printing; }

// The port to draw in, or null while 3-D drawing when the call skips then.
host::Port* port2D() { return drawing3D() ? nullptr : DRAW_CurrentPort(); }

host::RGB16 to16(RGB8 c) { return {G2D_To16(c.red), G2D_To16(c.green), G2D_To16(c.blue)}; }

host::Rect rectOf(short x1, short y1, short x2, short y2) { return host::Rect::normalised(x1, y1, x2, y2); }

// The pattern of a number: -1 white, -2 black, -3 grey, 0-39 the table.
bool patternOf(short number, host::Pattern& pattern)
{
    // On false the caller's pattern is left as it was, and the fills skip their drawing.
    switch (number) {
    case -1: pattern = gPatWhite; return true;
    case -2: pattern = gPatBlack; return true;
    case -3: pattern = gPatGrey; return true;
    default:
        if (number < 0 || number >= kPatternCount)
            return false;
        pattern = gPatterns[static_cast<size_t>(number)];
        return true;
    }
}

RGB8 tableColour(short index)
{
    RGB8 colour;
    if (PLATFORM_DrawHooks().colorOfIndex)
        PLATFORM_DrawHooks().colorOfIndex(index, &colour);
    return colour;
}

// A missing hook reads as depth 0, which the colour code treats as a screen without render
// settings.
short screenDepth() { return PLATFORM_DrawHooks().screenDepth ? PLATFORM_DrawHooks().screenDepth() : 0; }

// Colours a screen without render settings or a monochrome one can show.
RGB8 mapForScreen(RGB8 c)
{
    // With depth 0 a colour passes only if at least one component is 255: {255, 0, 0} stays, {200,
    // 200, 200} becomes RGB8{}.
    const short depth = screenDepth();
    if (depth == 0 && c.red != 255 && c.green != 255 && c.blue != 255)
        return RGB8{};
    // With depth 1 all three components must exceed 120 to give white, so {121, 121, 121} turns
    // white but {255, 255, 120} does not.
    if (depth == 1)
        return (c.red > 120 && c.green > 120 && c.blue > 120) ? RGB8{255, 255, 255} : RGB8{};
    return c;
}

void setForeground(RGB8 colour)
{
    if (host::Port* port = DRAW_CurrentPort())
        port->setForeColor(to16(colour));
}

// The result is a view into the caller's text, not a copy. It has no terminator where the text was
// cut, and the text must not be null; callers test that first.
std::string_view cut(const char* text) { return std::string_view(text, std::min(std::strlen(text), kMaxText)); }

// Shapes of the oval family, by the shape modes of G2D_oval.
template <typename Erase, typename Paint, typename Invert, typename Fill, typename Frame>
void drawShape(short mode, short pattern, Erase erase, Paint paint, Invert invert, Fill fill, Frame frame)
{
    // Only mode 4 looks the pattern up, so the other modes accept any pattern number. A mode
    // outside 1 to 5 draws nothing.
    host::Pattern bits;
    switch (mode) {
    case 1: erase(); break;
    case 2: paint(); break;
    case 3: invert(); break;
    case 4:
        if (patternOf(pattern, bits))
            fill(bits);
        break;
    case 5: frame(); break;
    default: break;
    }
}

host::Polygon polygonOf(long count, const short* x, const short* y)
{
    // The count must not be negative, since it is converted to an unsigned size for the
    // reservation; G2D_DrawPoly rejects counts of 0 or less before it gets here.
    host::Polygon poly;
    poly.points.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
        poly.points.push_back({x[i], y[i]});
    return poly;
}

void formatAndWrite(short x, short y, const char* format, auto... values)
{
    // snprintf stops at 255 characters and G2D_writes cuts to 254, so a very long number such as
    // 1e300 in fixed notation loses its tail instead of overrunning the buffer.
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    G2D_writes(x, y, text);
}

// Draws a picture at its own size centred in the box, or scaled into it.
void drawPictureInBox(PicHandle picture, host::Rect box, bool centre)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port || !picture || !picture->picture)
        return;
    const int w = Q2D_PictureWidth(picture), h = Q2D_PictureHeight(picture);
    if (w <= 0 || h <= 0)
        return;
    host::Rect dest = box;
    if (centre) {
        // A picture larger than the box overhangs evenly: a width of 140 in a box of 100 starts 20
        // pixels left of the box.
        const int left = box.left + (box.width() - w) / 2, top = box.top + (box.height() - h) / 2;
        dest = {left, top, left + w, top + h};
    }
    port->drawPicture(*picture->picture, dest);
}

PicHandle pictureOf(short id)
{
    // A cached handle can be null, when the resource was not found or the table has not been
    // filled; the id is then asked for again through the hook.
    for (size_t i = 0; i < std::size(kCachedPictures); ++i)
        if (kCachedPictures[i] == id && pictHandles[i])
            return pictHandles[i];
    return PLATFORM_DrawHooks().pictureResource ? PLATFORM_DrawHooks().pictureResource(id) : nullptr;
}

} // namespace

// This equals v * 257, so 0 and 255 map to the ends of the range and 128 gives 32896. G2D_To8
// takes each such value back exactly.
uint16_t G2D_To16(uint8_t v) { return static_cast<uint16_t>(v * 65535u / 255u); }

// The division truncates: 65534 gives 254, and only 65535 gives 255.
uint8_t G2D_To8(uint16_t w) { return static_cast<uint8_t>(w * 255u / 65535u); }

// The move and line calls take the current port directly rather than through port2D, so they also
// draw during a 3-D repaint.
void G2D_MoveTo(short x, short y)
{
    if (host::Port* port = DRAW_CurrentPort())
        port->moveTo(x, y);
}

void G2D_LineTo(short x, short y)
{
    if (host::Port* port = DRAW_CurrentPort())
        port->lineTo(x, y);
}

void G2D_LinesTo(const short* x, const short* y, long n)
{
    if (host::Port* port = DRAW_CurrentPort())
        port->linesTo(x, y, n);
}

void G2D_line2d(short x1, short y1, short x2, short y2)
{
    G2D_MoveTo(x1, y1);
    G2D_LineTo(x2, y2);
}

void G2D_box(short x1, short y1, short x2, short y2)
{
    // The outline is drawn with the pen as it stands, pattern and mode included, and leaves the
    // pen position back at the first corner.
    G2D_MoveTo(x1, y1);
    G2D_LineTo(x2, y1);
    G2D_LineTo(x2, y2);
    G2D_LineTo(x1, y2);
    G2D_LineTo(x1, y1);
}

// Modes 1 to 5 match those of drawShape. Mode 10 fills like 4, modes 6 and 8 fill with corners of
// 10, mode 7 fills white whatever the pattern, and mode 9 inverts a border two pixels thick.
void G2D_rect(short mode, short x1, short y1, short x2, short y2, short pattern)
{
    host::Port* port = port2D();
    if (!port)
        return;
    const host::Rect r = rectOf(x1, y1, x2, y2);
    host::Pattern bits;
    switch (mode) {
    case 1: port->eraseRect(r); break;
    case 2: port->paintRect(r); break;
    case 3: port->invertRect(r); break;
    case 4:
    case 10:
        if (patternOf(pattern, bits))
            port->fillRect(r, bits);
        break;
    case 5: port->frameRect(r); break;
    case 6:
    case 8:
        if (patternOf(pattern, bits))
            port->fillRoundRect(r, 10, 10, bits);
        break;
    case 7: port->fillRect(r, gPatWhite); break;
    case 9: {
        // Four strips that do not overlap, so every border pixel flips once.
        const int inner = std::max(r.top + 2, r.bottom - 2);
        // For a rectangle from 0 to 10 in height the top strip covers rows 0 to 2, the sides 2 to
        // 8 and the bottom 8 to 10. With a height of 3 the sides drop out and the bottom strip
        // shrinks to row 2.
        port->invertRect({r.left, r.top, r.right, std::min(r.top + 2, r.bottom)});
        if (r.height() > 4) {
            // The right strip takes its two columns first and the left one gets what remains: with
            // columns 0 to 3 the right covers 1 to 3 and the left 0 to 1.
            port->invertRect({std::max(r.left, r.right - 2), r.top + 2, r.right, inner});
            port->invertRect({r.left, r.top + 2, std::min(r.left + 2, r.right - 2), inner});
        }
        if (r.height() > 2)
            port->invertRect({r.left, std::max(r.top + 2, r.bottom - 2), r.right, r.bottom});
        break;
    }
    default: break;
    }
}

void G2D_oval(short mode, short x1, short y1, short x2, short y2, short pattern)
{
    host::Port* port = port2D();
    if (!port)
        return;
    const host::Rect r = rectOf(x1, y1, x2, y2);
    drawShape(mode, pattern, [&] { port->eraseOval(r); }, [&] { port->paintOval(r); }, [&] { port->invertOval(r); },
              [&](const host::Pattern& p) { port->fillOval(r, p); }, [&] { port->frameOval(r); });
}

void G2D_rndRect(short mode, short x1, short y1, short x2, short y2, short corner, short pattern)
{
    host::Port* port = port2D();
    if (!port)
        return;
    const host::Rect r = rectOf(x1, y1, x2, y2);
    drawShape(mode, pattern, [&] { port->eraseRoundRect(r, corner, corner); },
              [&] { port->paintRoundRect(r, corner, corner); }, [&] { port->invertRoundRect(r, corner, corner); },
              [&](const host::Pattern& p) { port->fillRoundRect(r, corner, corner, p); },
              [&] { port->frameRoundRect(r, corner, corner); });
}

void G2D_Arc(short x1, short y1, short x2, short y2, Point2Struct start, double sweep)
{
    host::Port* port = port2D();
    if (!port)
        return;
    const host::Rect r = rectOf(x1, y1, x2, y2);
    // Degrees clockwise from 12 o'clock, seen from the centre.
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double dx = start.x - cx, dy = start.y - cy;
    // The axes are swapped and y is negated because screen y grows downwards: a start straight to
    // the right gives atan2(d, 0), which is 90. The centre needs its own case, as -dy would be
    // negative zero there and atan2 would return 180 degrees.
    int angle = (dx == 0 && dy == 0) ? 0 : static_cast<int>(std::lround(std::atan2(dx, -dy) * 180.0 / M_PI));
    // Points left of the centre come out negative: straight left is -90 and becomes 270.
    if (angle < 0)
        angle += 360;
    // The sweep is only rounded to whole degrees; its sign and any full turns are passed on.
    port->frameArc(r, angle, static_cast<int>(std::lround(sweep)));
}

void G2D_DrawPoly(short pattern, long count, const short* x, const short* y, short mode)
{
    host::Port* port = port2D();
    if (!port || count <= 0 || !x || !y)
        return;
    const host::Polygon poly = polygonOf(count, x, y);
    host::Pattern bits;
    // Modes 0 and 4 use pattern 20 and ignore the argument; only modes 1 and 10 fill with the
    // pattern given.
    switch (mode) {
    case -2:
    case 2: port->invertPoly(poly); break;
    case 0:
    case 4:
        if (patternOf(20, bits))
            port->fillPoly(poly, bits);
        break;
    case 1:
    case 10:
        if (patternOf(pattern, bits))
            port->fillPoly(poly, bits);
        break;
    default: break;
    }
}

void G2D_DrawTriangle(RGB8 colour, short x1, short y1, short x2, short y2, short x3, short y3)
{
    host::Port* port = port2D();
    if (!port)
        return;
    // The colour goes to the port as it is, with no adaptation to screen or paper, and stays set
    // as the port's foreground after the call.
    port->setForeColor(to16(colour));
    const short xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
    port->fillPoly(polygonOf(3, xs, ys), gPatBlack);
}

void G2D_StripLine(short x1, short y1, short x2, short y2)
{
    short pattern;
    // Level and upright lines take 26, lines wider than tall take 8, and the rest, exact diagonals
    // included, take 27: a step of (10, 4) gives 8, one of (5, 5) gives 27. The pen keeps this
    // pattern afterwards.
    if (x1 == x2 || y1 == y2)
        pattern = 26;
    else
        pattern = std::abs(x2 - x1) > std::abs(y2 - y1) ? 8 : 27;
    G2D_SetPenPattern(pattern);
    G2D_line2d(x1, y1, x2, y2);
}

void G2D_showpnt(short x, short y)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port)
        return;
    // Two crossing bars, 6 by 2 and 2 by 6. The 2 by 2 centre is inverted twice and so keeps its
    // look, and a second call at the same point removes the marker.
    port->invertRect({x - 3, y - 1, x + 3, y + 1});
    port->invertRect({x - 1, y - 3, x + 1, y + 3});
}

void G2D_hilite_pt(short x, short y, short mode)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port)
        return;
    const host::Rect r{x - 2, y - 2, x + 2, y + 2};
    switch (mode) {
    case 0: port->eraseRect(r); break;
    case 1: port->paintRect(r); break;
    case 2: port->invertRect(r); break;
    default: break;
    }
}

void G2D_SnapPtDraw(short x, short y, const uint8_t* marker, short mode)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port || !marker)
        return;
    // The top bit of the first byte selects the layout. When clear, two hot spot bytes are
    // followed by eight rows of one byte; when set, width and height follow the hot spot and the
    // rows start at byte 4.
    const bool large = (marker[0] & 0x80) != 0;
    const int hotX = marker[0] & 0x7F, hotY = marker[1];
    const int width = large ? marker[2] : 8, height = large ? marker[3] : 8;
    // A large marker's rows hold one byte more than their bits need: a width of 16 gives 3 bytes.
    // The marker data must be laid out to match, because no length is passed that could be
    // checked.
    const int rowBytes = large ? (width + 15) / 8 : 1;
    const uint8_t* rows = marker + (large ? 4 : 2);
    const host::BitmapMode how = mode == 0 ? host::BitmapMode::Clear
                                : mode == 2 ? host::BitmapMode::Invert
                                            : host::BitmapMode::Set;
    port->drawBitmap(rows, rowBytes, width, height, {x - hotX, y - hotY}, how);
}

short G2D_setpixel(short x, short y, long red, long green, long blue)
{
    host::Port* port = port2D();
    if (port && globals) {
        // Clamping comes before the narrowing, as a bare cast would turn 300 into 44 instead of
        // 255.
        auto component = [](long v) { return G2D_To16(static_cast<uint8_t>(std::clamp(v, 0L, 255L))); };
        port->setPixel(x, y, {component(red), component(green), component(blue)});
    }
    // The result is 1 even when no pixel was set.
    return 1;
}

void G2D_WinClip(short x1, short y1, short x2, short y2)
{
    if (host::Port* port = port2D())
        port->setClip({x1, y1, x2, y2});
}

void G2D_writes(short x, short y, const char* text)
{
    host::Port* port = port2D();
    if (!port)
        return;
    // The pen is moved even when the text is null.
    port->moveTo(x, y);
    if (text)
        port->drawText(cut(text));
}

void G2D_writesATSU(short x, short y, const char* text)
{
    if (!port2D())
        return;
    G2D_MoveTo(x, y);
    // The cut view is copied into a string because Q2D_DrawText takes a C string and a view has no
    // terminator at the cut.
    if (text)
        Q2D_DrawText(x, y, std::string(cut(text)).c_str());
}

void G2D_DrawTextXOR(short x, short y, const char* text, short bold)
{
    host::Port* port = DRAW_CurrentPort();
    if (!port)
        return;
    // In exclusive-or mode, drawing the same text again at the same place takes it off the screen.
    port->setTextMode(host::kSrcXor);
    port->setTextFont(gPromptFont);
    port->setTextSize(9);
    port->setTextFace(bold ? host::kBold : 0);
    port->setForeColor(host::kBlack);
    port->moveTo(x, y);
    if (text)
        port->drawText(cut(text));
    // Only face and mode are reset, to plain and or-mode rather than to their earlier values. The
    // prompt font, size 9 and the black foreground stay set, so later text in another style must
    // set its own.
    port->setTextFace(0);
    port->setTextMode(host::kSrcOr);
}

namespace {
// Field widths beyond the text buffer would only be cut.
int fieldWidth(short width) { return std::clamp<int>(width, 0, kMaxText); }
} // namespace

void G2D_writei(short x, short y, long value, short width)
{
    // The cast to short loses nothing within this limit, whereas 40000 would print as -25536;
    // larger values therefore take the long format.
    if (std::labs(value) <= 32000)
        formatAndWrite(x, y, "%*d", fieldWidth(width), static_cast<int>(static_cast<short>(value)));
    else
        formatAndWrite(x, y, "%*ld", fieldWidth(width), value);
}

void G2D_writer(short x, short y, double value, short width, short precision)
{
    // The lower limit matters because printf treats a negative precision as if none were given and
    // would print six decimals.
    formatAndWrite(x, y, "%*.*f", fieldWidth(width), std::clamp<int>(precision, 0, 40), value);
}

// Six significant digits: 1234567 is written as 1.23457e+06.
void G2D_writee(short x, short y, double value) { formatAndWrite(x, y, "%g", value); }

short G2D_getstrwidth(const char* text, short* height)
{
    host::Port* port = DRAW_CurrentPort();
    if (!text || !port)
        return 0;
    // The height is left untouched when the text, the port or the globals are missing, so the
    // caller should set it beforehand.
    if (height && globals) {
        short ascent = 0, descent = 0;
        SYS_CurFontInfo(&ascent, &descent);
        *height = static_cast<short>(ascent + descent);
    }
    return static_cast<short>(port->textWidth(cut(text)));
}

short G2D_getstrwidth(TextData style, const char* text, short* height)
{
    SYS_SetFont(style.font, style.size, style.style);
    // This height is the nominal size of the style, not ascent plus descent as in the other
    // overload. The style's font also stays set in the port after the measuring.
    if (height)
        *height = style.size;
    return G2D_getstrwidth(text, nullptr);
}

void SYS_SetFont(short font, short size, short style)
{
    // Font number 32000 means that the current font, size and face are all kept.
    if (font == 32000)
        return;
    host::Port* port = DRAW_CurrentPort();
    if (!port)
        return;
    port->setTextFont(font);
    // The size on paper is truncated to a whole number: 9 at a scale of 1.5 gives 13. Before the
    // globals exist the port keeps its old size.
    if (globals)
        port->setTextSize(globals->printing ? static_cast<int>(size * globals->outputScale) : size);
    port->setTextFace(style & 0xFF);
}

void G2D_setcurfont()
{
    if (globals)
        SYS_SetFont(globals->textDefaults.font, globals->textDefaults.size, globals->textDefaults.style);
}

void G2D_setsysfont()
{
    if (globals)
        SYS_SetFont(globals->systemTextStyle.font, globals->systemTextStyle.size, globals->systemTextStyle.style);
}

short G2D_PenWidth(short width)
{
    // The old width is returned so that a caller can put it back. The new one is remembered even
    // when there is no port to receive it, and it is not scaled for printing.
    const short previous = gPenWidth;
    gPenWidth = width;
    if (host::Port* port = port2D())
        port->setPenSize(width, width);
    return previous;
}

void G2D_pendrawmode(short mode, short width, short pattern)
{
    if (drawing3D())
        return;
    switch (pattern) {
    case 0:
        // Pattern 0 means white here, not slot 0 of the table, which G2D_SetPenPattern would
        // refuse. In the exclusive-or modes it also forces a width of 1.
        G2D_SetPenPattern(-1);
        if (mode == 2 || mode == -2)
            width = 1;
        break;
    case 1: G2D_SetPenPattern(-2); break;
    // The dotted sides of a frame: 1000 for its vertical sides (dotted down
    // a column), 1001 for its horizontal ones (dotted along a row).
    case 1000: G2D_SetPenPattern(3); break;
    case 1001: G2D_SetPenPattern(26); break;
    case 1002: G2D_SetPenPattern(8); break;
    case 1003: G2D_SetPenPattern(27); break;
    default: G2D_SetPenPattern(pattern); break;
    }
    const int penMode = (mode == 2 || mode == -2) ? host::kSrcXor : mode == 10 ? host::kSrcOr : host::kPatCopy;
    if (hardCopy()) {
        // Paper widths are half the scaled width, at least 1: a width of 2 at scale 4 gives 4, and
        // a width of 0 still gives 1. The scaled value is also what gPenWidth then holds.
        const float scaled = static_cast<float>(width) * globals->outputScale * 0.5f;
        width = static_cast<short>(std::max(1L, std::lround(scaled)));
    }
    gPenWidth = width;
    if (host::Port* port = DRAW_CurrentPort()) {
        port->setPenMode(penMode);
        port->setPenSize(width, width);
    }
    if (globals)
        globals->lastDrawMode = static_cast<uint8_t>(mode & 0xFF);
}

void G2D_SetPenPattern(short pattern)
{
    host::Port* port = DRAW_CurrentPort();
    host::Pattern bits;
    // Number 0 is refused although patternOf would accept it. A refused number beeps and leaves
    // the pen pattern as it was, while the back pattern is still set to white below.
    if ((pattern >= -3 && pattern <= -1) || (pattern >= 1 && pattern < kPatternCount)) {
        patternOf(pattern, bits);
        if (port)
            port->setPenPattern(bits);
    } else if (BASE_Upcalls().beep) {
        BASE_Upcalls().beep(kAlertSound);
    }
    if (port)
        port->setBackPattern(gPatWhite);
}

void G2D_setcolor(short index)
{
    const short depth = screenDepth();
    if (depth == 0) {
        // Without render settings only indexes 0 and 1 exist; with one bit of depth the table
        // colour decides by brightness which of the two is used.
        index = index == 1 ? 1 : 0;
    } else if (depth == 1) {
        const RGB8 c = tableColour(index);
        index = (c.red > 120 && c.green > 120 && c.blue > 120) ? 1 : 0;
    }
    // Index 1 stands for the bright colour and would not show on paper. This must follow the depth
    // step, which can itself produce a 1.
    if (hardCopy() && index == 1)
        index = 0;
    const RGB8 colour = tableColour(index);
    if (drawing3D()) {
        if (PLATFORM_DrawHooks().set3DColor)
            PLATFORM_DrawHooks().set3DColor(&colour);
        return;
    }
    setForeground(colour);
}

void G2D_setRGBcolor(RGB8 colour)
{
    static_lastRGBcolor = colour;
    if (drawing3D()) {
        if (PLATFORM_DrawHooks().set3DColor)
            PLATFORM_DrawHooks().set3DColor(&colour);
        return;
    }
    RGB8 shown = mapForScreen(colour);
    // Only pure white is replaced on paper; {254, 255, 255} is printed as it is.
    if (hardCopy() && shown == RGB8{255, 255, 255})
        shown = RGB8{};
    setForeground(shown);
}

RGB8 G2D_LastRGBColor() { return static_lastRGBcolor; }

void G2D_pushRGBcolor(const RGB8* colour)
{
    // A null colour only saves the current one. Otherwise the new colour is mapped before it is
    // set, so G2D_LastRGBColor then gives the mapped value.
    static_RGBcolorStack.push_back(static_lastRGBcolor);
    if (colour)
        G2D_setRGBcolor(mapForScreen(*colour));
}

void G2D_popRGBcolor()
{
    // A pop without a matching push leaves the colour alone.
    if (static_RGBcolorStack.empty())
        return;
    // Copied by value because pop_back destroys the element.
    const RGB8 colour = static_RGBcolorStack.back();
    static_RGBcolorStack.pop_back();
    G2D_setRGBcolor(colour);
}

void G2D_SetBackGroundColor(short windowId, RGB8 colour)
{
    if (!PLATFORM_DrawHooks().setCurrentWindow)
        return;
    // The hook changes the current port, so the caller's port is kept and put back once the colour
    // is set.
    host::Port* saved = DRAW_CurrentPort();
    PLATFORM_DrawHooks().setCurrentWindow(windowId, 0);
    if (host::Port* port = DRAW_CurrentPort())
        port->setBackColor(to16(colour));
    DRAW_SetCurrentPort(saved);
}

RGB8 G2D_SetGlobalBGColor(RGB8 colour) { return colour; }

RGB8 G2D_GetShadeColor(uint8_t shade, RGB8* out)
{
    static RGB8 colour;
    switch (shade) {
    case 0: colour = {128, 128, 128}; break;
    case 1: colour = {255, 255, 255}; break;
    case 4: colour = {64, 64, 64}; break;
    case 5: colour = {100, 100, 100}; break;
    case 6: colour = {164, 164, 164}; break;
    case 7: colour = {200, 200, 200}; break;
    case 8: colour = {216, 216, 242}; break;
    // Shades 2, 3 and everything above 8 end up here as black.
    default: colour = {0, 0, 0}; break;
    }
    if (out)
        *out = colour;
    return colour;
}

void G2D_IndexToRGB(long index, RGB8* out)
{
    // The eight classic colours of the platform's colour indexes.
    struct ClassicColour {
        long index;
        host::RGB16 colour;
    };
    static const ClassicColour kClassic[] = {
        {33, {0, 0, 0}},           {30, {65535, 65535, 65535}}, {205, {56683, 2242, 1698}},
        {341, {0, 32768, 4528}},   {409, {0, 0, 54272}},        {273, {577, 43860, 60159}},
        {137, {62167, 2134, 34028}}, {69, {64512, 62333, 1327}},
    };
    if (!out)
        return;
    // An index outside the table gives black. Components are cut down to eight bits by truncation:
    // index 341 comes out as {0, 127, 17}.
    host::RGB16 colour = host::kBlack;
    for (const ClassicColour& c : kClassic)
        if (c.index == index)
            colour = c.colour;
    *out = {G2D_To8(colour.red), G2D_To8(colour.green), G2D_To8(colour.blue)};
}

short G2D_PickColor(short* index, RGB8* colour, unsigned, void*)
{
    if (!colour || !PLATFORM_DrawHooks().pickColor)
        return 0;
    // An index of -1 opens the picker on the caller's colour; any other, or no index, opens it on
    // white. The index itself is not changed.
    RGB8 chosen = (index && *index == -1) ? *colour : RGB8{255, 255, 255};
    std::string prompt = SS ? std::string(SS->Str(2095)) : std::string();
    if (SS)
        SS->Release(2095);
    prompt = prompt.substr(0, kMaxText);
    host::Port* saved = DRAW_CurrentPort();
    const bool confirmed = PLATFORM_DrawHooks().pickColor(&chosen, prompt.c_str());
    // The port is restored before the answer is looked at, so a cancelled picker leaves it right
    // as well. On cancel the caller's colour is untouched.
    DRAW_SetCurrentPort(saved);
    if (!confirmed)
        return 0;
    *colour = chosen;
    return 1;
}

void G2D_drawpicture(short kind, short x1, short y1, short x2, short y2, long id, bool centre)
{
    host::Port* port = port2D();
    if (!port || id == 0)
        return;
    const host::Rect box{x1, y1, x2, y2};
    if (kind == 16 || kind == 18 || kind == 19) {
        // For kind 19, as for kind 2 below, the id is itself a picture handle. For the other kinds
        // its absolute value is a resource id, and a negative sign asks for centring.
        PicHandle picture = kind == 19 ? reinterpret_cast<PicHandle>(id) : pictureOf(static_cast<short>(std::labs(id)));
        if (!picture)
            return;
        PreparePicHandleForiMac(picture);
        GRAPHICSDRAWINGHANDLE handle = nullptr;
        CGImageRef image = CreateCGImageFromPicHandle(&handle, picture, kGenericRGBColorSpace, 4);
        if (!image)
            return;
        // Images are placed one pixel right of and below the box. The centre argument plays no
        // part for these kinds; only kind 19 or a negative id centres.
        host::Rect dest = box.offset(1, 1);
        if (kind == 19 || id < 0) {
            const int w = Q2D_PictureWidth(picture), h = Q2D_PictureHeight(picture);
            const int left = x1 + 1 + (box.width() - w) / 2, top = y1 + 1 + (box.height() - h) / 2;
            dest = {left, top, left + w, top + h};
        }
        G2D_DrawCGImage(static_cast<short>(dest.left), static_cast<short>(dest.top), static_cast<short>(dest.right),
                        static_cast<short>(dest.bottom), image);
        Q2D_ReleaseImage(image);
        ReleaseGraphDrawHandle(&handle);
        return;
    }
    if (kind != 1 && kind != 2 && kind != 3)
        return;
    PicHandle picture = kind == 2 ? reinterpret_cast<PicHandle>(id) : pictureOf(static_cast<short>(std::labs(id)));
    if (!picture)
        return;
    PreparePicHandleForiMac(picture);
    // The sign is ignored for kind 2, where the id is a handle and not a number with a meaning of
    // its own.
    const bool wantsCentre = centre || (kind != 2 && id < 0);
    const bool larger = Q2D_PictureWidth(picture) > box.width() || Q2D_PictureHeight(picture) > box.height();
    // Kind 3 is centred only if it fits: a picture of 48 by 20 in a box of 32 by 32 is scaled into
    // the box rather than overhanging it.
    drawPictureInBox(picture, box, wantsCentre && !(kind == 3 && larger));
}

void G2D_drawicon(short x1, short y1, short x2, short y2, short iconId)
{
    host::Port* port = port2D();
    if (!port || !PLATFORM_DrawHooks().iconResource)
        return;
    CGImageRef icon = PLATFORM_DrawHooks().iconResource(iconId);
    if (icon)
        port->drawImage(icon->pixels, icon->width, icon->height, icon->bytesPerRow, {x1, y1, x2, y2});
}

void G2D_initpatterns()
{
    // Standard patterns are numbered from 1, so slot 0 is left over and filled by the line after
    // the loop.
    for (int n = 1; n <= host::kStandardPatternCount; ++n)
        host::standardPattern(n, gPatterns[static_cast<size_t>(n)]);
    gPatterns[0] = gPatterns[1];
    gPatterns[39] = host::kWhitePattern;
    // Cleared before the hook is tested, so that a call without the hook leaves no handles from an
    // earlier one.
    for (PicHandle& picture : pictHandles)
        picture = nullptr;
    gPatWhite = host::kWhitePattern;
    gPatBlack = host::kBlackPattern;
    gPatGrey = host::kGreyPattern;
    if (!PLATFORM_DrawHooks().pictureResource)
        return;
    for (size_t i = 0; i < std::size(kCachedPictures); ++i) {
        pictHandles[i] = PLATFORM_DrawHooks().pictureResource(kCachedPictures[i]);
        // The last picture, 127, is not prepared here; G2D_drawpicture prepares whatever it draws.
        if (i < 4)
            PreparePicHandleForiMac(pictHandles[i]);
    }
}

void G2D_TrackMarquee(short x, short y, short* xOut, short* yOut)
{
    host::Port* port = DRAW_CurrentPort();
    const PlatformDrawHooks& hooks = PLATFORM_DrawHooks();
    if (!port || !xOut || !yOut)
        return;
    const host::Rect bounds = port->bounds();
    // Coordinates below -10000 ask for the middle of the port: -32000 with bounds from 0 to 640
    // starts at 320.
    if (x < -10000)
        x = static_cast<short>((bounds.left + bounds.right) / 2);
    if (y < -10000)
        y = static_cast<short>((bounds.top + bounds.bottom) / 2);
    *xOut = x;
    *yOut = y;
    // Without a mouse hook the results are the start point and nothing is drawn.
    if (!hooks.trackMouse)
        return;
    const host::PenState saved = port->penState();
    auto stripes = [&](int phase) {
        host::Pattern bits;
        // The phase runs from 0 to 7, so the eight bytes copied end at index 14 at the latest.
        std::copy(myPatterns + phase, myPatterns + phase + 8, bits.begin());
        port->setPenPattern(bits);
    };
    // Exclusive-or drawing lets a frame be erased by drawing it again, which works only if the pen
    // still has the same stripes.
    port->setPenMode(host::kPatXor);
    port->setPenSize(1, 1);
    stripes(0);
    if (hooks.journalNoDelay)
        hooks.journalNoDelay(true);
    host::Rect drawn{x, y, x, y};
    bool haveDrawn = false;
    int phase = 0;
    unsigned long lastTick = hooks.tickCount ? hooks.tickCount() : 0;
    short mx = x, my = y;
    bool over = false;
    while (hooks.trackMouse(&mx, &my, &over)) {
        // While the mouse is not over the area, the last frame and the last reported position are
        // kept.
        if (!globals || !over)
            continue;
        const host::Rect r = host::Rect::normalised(x, y, mx, my);
        const unsigned long now = hooks.tickCount ? hooks.tickCount() : lastTick;
        // More than two ticks without a change still redraw, which makes the stripes crawl under a
        // resting mouse. Without a tick hook the difference stays 0 and the stripes move only when
        // the rectangle does.
        const bool timed = now - lastTick > 2;
        if (timed || !haveDrawn || !(r == drawn)) {
            if (timed)
                lastTick = now;
            // The old frame must go before the phase advances, since other stripes would leave
            // parts of it behind.
            if (haveDrawn)
                port->frameRect(drawn);
            phase = (phase + 1) % 8;
            stripes(phase);
            port->frameRect(r);
            drawn = r;
            haveDrawn = true;
        }
        *xOut = mx;
        *yOut = my;
    }
    if (hooks.journalNoDelay)
        hooks.journalNoDelay(false);
    if (hooks.clearButtonHit)
        hooks.clearButtonHit();
    // The pen still has the stripes of the last frame, so this erases it; the saved pen may come
    // back only after that.
    if (haveDrawn)
        port->frameRect(drawn);
    port->setPenState(saved);
}

namespace {

// The tear-off outline: a plain box window of the palette's size that the
// user drags with the mouse held down; its top-left where it was let go.
bool dragPlainBox(short left, short top, short right, short bottom, short* newLeft, short* newTop)
{
    host::Screen& screen = platform::screen();
    host::WindowSpec spec;
    spec.style = host::WindowStyle::PlainBox;
    spec.layer = host::WindowLayer::Floating;
    spec.content = host::Rect::normalised(left, top, right, bottom);
    spec.closeBox = false;
    // If no window can be made, false is returned and the position is not written, so G2D_tearoff
    // leaves its caller's point alone.
    host::Window* box = screen.windows().create(spec);
    if (!box)
        return false;
    host::Rect limit;
    SYS_GetDeviceSettings(&limit);
    screen.windows().drag(box, screen.events().mousePosition(), limit, screen.events());
    *newLeft = static_cast<short>(box->contentRect().left);
    *newTop = static_cast<short>(box->contentRect().top);
    // The position has to be read before this, because the window is gone afterwards.
    screen.windows().dispose(box);
    return true;
}

} // namespace

void G2D_tearoff(short paletteId, short* x, short* y, short width, short height)
{
    const PlatformDrawHooks& hooks = PLATFORM_DrawHooks();
    if (!x || !y)
        return;
    short left = *x, top = *y;
    const auto drag = hooks.dragBoxWindow ? hooks.dragBoxWindow : dragPlainBox;
    // The dragged outline is 10 pixels smaller each way than the palette: a width of 100 at x 50
    // ends at 140. If the drag fails, the caller's point is unchanged.
    if (!drag(*x, *y, static_cast<short>(*x + width - 10), static_cast<short>(*y + height - 10), &left, &top))
        return;
    if (globals && hooks.setCurrentWindow)
        hooks.setCurrentWindow(globals->curWindowId, 0);
    // Snapping works on the full palette size and on the outer corner, so it comes before the
    // title bar height is added: a top of 40 with a bar of 20 gives a content top of 60.
    if (hooks.snapToPosition)
        hooks.snapToPosition(paletteId, &left, &top, width, height);
    // The palette's content starts below its title bar.
    *x = left;
    *y = static_cast<short>(top + (hooks.titleBarHeight ? hooks.titleBarHeight() : 0));
    if (hooks.clearButtonHit)
        hooks.clearButtonHit();
}

short G2D_DragWindow(void*, short, short) { return 0; }

short SYS_SaveScreenShot(const char*, short) { return 0; }
