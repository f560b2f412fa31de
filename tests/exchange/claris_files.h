// Claris CAD files written by the tests: the big-endian layout of header,
// document database record with its tables and blocks, layer records,
// 32-byte object headers, and the extension and text records that blocks 6
// and 7 reach through their index words.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace claris_testing {

using Bytes = std::string;

inline void put8(Bytes& b, int v) { b.push_back(char(uint8_t(v))); }
inline void put16(Bytes& b, int v)
{
    put8(b, (v >> 8) & 0xFF);
    put8(b, v & 0xFF);
}
inline void put32(Bytes& b, int64_t v)
{
    const uint32_t u = uint32_t(v);
    for (int s = 24; s >= 0; s -= 8) put8(b, int(u >> s) & 0xFF);
}
inline void set32(Bytes& b, size_t at, int64_t v)
{
    Bytes w;
    put32(w, v);
    b.replace(at, 4, w);
}
// A 16.16 word of a value in points.
inline int32_t fix(double points) { return int32_t(std::llround(points * 65536.0)); }
inline void putFix(Bytes& b, double points) { put32(b, fix(points)); }
// A rectangle in points: top, left, bottom, right.
struct Rect {
    double top = 0, left = 0, bottom = 0, right = 0;
};
inline void putRect(Bytes& b, const Rect& r)
{
    putFix(b, r.top);
    putFix(b, r.left);
    putFix(b, r.bottom);
    putFix(b, r.right);
}
// A point in points: vertical, then horizontal.
struct Pnt {
    double v = 0, h = 0;
};
inline void putPnt(Bytes& b, const Pnt& p)
{
    putFix(b, p.v);
    putFix(b, p.h);
}

// Flag bits of the object header.
enum : uint16_t {
    kBit5 = 0x20,  // horizontal / closed / round ends
    kBit6 = 0x40,  // vertical
    kDeleted = 0x200,
    kLocked = 0x2000,
    kExtended = 0x4000,
    kRotated = 0x8000,
};

struct Object {
    int type = 0;
    Rect extents;
    uint16_t flags = 0;  // besides the type
    int pen = 0;
    uint16_t colour = 0;
    int16_t fill = 0;
    int32_t data = 0;
    // The extension record, placed in block 6 with an index word that the
    // data word names (kExtended is set for it).
    Bytes ext;
    bool hasExt = false;
    // Characters in block 7; the index word's offset is written at offset
    // 8 of the extension record.
    Bytes chars;
    bool hasChars = false;
};

struct Style {
    int font = 0, face = 0, size = 0;
};

struct Layer {
    std::vector<Object> objects;
    int64_t objectCount = -1;  // the header count, when not the objects'
};

struct File {
    Bytes magic = "CAD2";
    bool prefix = false;
    std::vector<double> pens;  // widths in points
    std::vector<Style> styles;
    std::vector<Layer> layers;
    int headerSize = 256;  // shorter cuts the file there
};

// ---- Extension records

inline Bytes lineExt(const Rect& box, uint32_t arrows = 0, std::vector<Pnt> head = {})
{
    Bytes b;
    put32(b, 0);
    put32(b, 0);
    put32(b, arrows);
    put32(b, 0);
    putRect(b, box);
    for (const Pnt& p : head) putPnt(b, p);
    return b;
}

inline Bytes rctExt(const Rect& box, double dx = 0, double dy = 0, uint32_t length = 40, double rotation = 0)
{
    Bytes b;
    put32(b, 0);
    put32(b, length);
    put32(b, 0);
    putFix(b, rotation);
    putRect(b, box);
    putFix(b, dx);
    putFix(b, dy);
    return b;
}

// A polygon or freehand record: vertices relative to the extents' corner.
inline Bytes polyExt(const std::vector<Pnt>& pts, bool rotated = false)
{
    const size_t first = rotated ? 40 : 12;
    Bytes b;
    put32(b, 0);
    put32(b, int64_t(first + 8 * pts.size()));
    put32(b, 0);
    if (rotated) b.append(28, '\0');
    for (const Pnt& p : pts) putPnt(b, p);
    return b;
}

inline Bytes arcExt(double start, double sweep, const Pnt& from, const Pnt& to, const Rect& box)
{
    Bytes b;
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    putFix(b, start);
    putFix(b, sweep);
    putPnt(b, from);
    putPnt(b, to);
    putRect(b, box);
    return b;
}

// A text record, plain or rotated (radians), whose first style run names
// the style.
inline Bytes textExt(int just, int count, int style, bool rotated = false, double radians = 0)
{
    Bytes b;
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);  // the index word's offset, written by the builder
    if (rotated) {
        putFix(b, radians);
        b.append(16, '\0');
        put32(b, 0);
        put32(b, 0);
    }
    put16(b, 0);
    put16(b, just);
    put16(b, count);
    put16(b, 0);  // n: the style run right after the record
    put16(b, 0);
    put16(b, 0);  // to offset 24 (52 rotated)
    put16(b, 0);
    put16(b, style);
    return b;
}

// ---- Objects

inline Object object(int type, const Rect& extents, uint16_t flags = 0)
{
    Object o;
    o.type = type;
    o.extents = extents;
    o.flags = flags;
    return o;
}
inline Object withExt(Object o, Bytes ext)
{
    o.ext = std::move(ext);
    o.hasExt = true;
    o.flags |= kExtended;
    return o;
}
inline Object withText(Object o, Bytes chars)
{
    o.chars = std::move(chars);
    o.hasChars = true;
    return o;
}
inline Object attrs(Object o, int pen, int colourIndex)
{
    o.pen = pen;
    o.colour = uint16_t(colourIndex >= 0 ? 0x4000 | colourIndex : 0);
    return o;
}

// ---- The file

inline Bytes build(const File& f)
{
    Bytes ext, text;
    put32(ext, 0);  // base words
    put32(text, 0);
    std::vector<Bytes> layerData;
    for (const Layer& layer : f.layers) {
        Bytes data;
        for (Object o : layer.objects) {
            if (o.hasExt) {
                if (o.hasChars) {
                    const size_t index = text.size();
                    put32(text, int64_t(index + 4) - 8);
                    text += o.chars;
                    set32(o.ext, 8, int64_t(index));
                }
                const size_t index = ext.size();
                put32(ext, int64_t(index + 4));
                ext += o.ext;
                o.data = int32_t(index);
            }
            putRect(data, o.extents);
            put16(data, (o.type & 0x1F) | o.flags);
            put8(data, 0);
            put8(data, o.pen);
            put16(data, o.colour);
            put16(data, o.fill);
            put32(data, o.data);
            put32(data, 0);
        }
        layerData.push_back(data);
    }
    Bytes out;
    if (f.prefix) out.append(128, 'p');
    Bytes header = f.magic;
    header.resize(256, '\0');
    out += header.substr(0, size_t(f.headerSize));
    if (f.headerSize < 256) return out;

    Bytes block1;
    for (size_t i = 0; i < f.layers.size(); ++i) {
        const Layer& layer = f.layers[i];
        Bytes r(128, '\0');
        set32(r, 8, layer.objectCount >= 0 ? layer.objectCount : int64_t(layer.objects.size()));
        set32(r, 120, int64_t(layerData[i].size()));
        block1 += r;
    }
    Bytes fixed(244, '\0');
    auto set16 = [&](size_t at, int v) {
        fixed[at] = char((v >> 8) & 0xFF);
        fixed[at + 1] = char(v & 0xFF);
    };
    set16(2, int(f.layers.size()));
    set16(6, int(f.pens.size()));
    set16(8, int(f.styles.size()));
    set32(fixed, 200, int64_t(block1.size()));
    set32(fixed, 220, int64_t(ext.size()));
    set32(fixed, 224, int64_t(text.size()));
    out += fixed;
    for (double w : f.pens) {
        put32(out, 0);
        putFix(out, w);
        put16(out, 0);
        put16(out, 0);
    }
    for (const Style& s : f.styles) {
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, s.font);
        put16(out, s.face);
        put16(out, s.size);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
    }
    out += block1;
    out += ext;
    out += text;
    for (const Bytes& d : layerData) out += d;
    return out;
}

// Offsets in a built file without a prefix.
constexpr size_t kFixedAt = 256;
inline size_t blockSizeAt(int block) { return kFixedAt + 200 + 4 * size_t(block - 1); }

}  // namespace claris_testing
