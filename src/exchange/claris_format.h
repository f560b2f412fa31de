// The Claris CAD drawing file's layout: big-endian words read through a
// cursor that knows its block's end, the 16.16 fixed-point values, the file
// header, the document database record with its tables and data blocks, the
// layers with their object streams, the 32-byte object headers and the
// extension and text records reached through the index words of blocks 6
// and 7. Nothing read from the file is used before it is checked against
// the block it addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ClarisCad {

// A read-only view of bytes [at, end). Every read checks what is left: a
// read past the end answers zeros and marks the cursor failed, and the
// cursor never moves past its end.
class Cursor {
public:
    Cursor() = default;
    Cursor(const uint8_t* begin, size_t size) : m_at(begin), m_end(begin + size) {}

    size_t Left() const { return size_t(m_end - m_at); }
    bool Failed() const { return m_failed; }
    const uint8_t* At() const { return m_at; }
    // Takes n bytes: their start, or null (and failed) when fewer are left.
    const uint8_t* Take(size_t n);
    bool Skip(size_t n) { return Take(n) != nullptr; }
    int8_t Char();
    int16_t Short();
    int32_t Long();
    // The bytes [offset, offset + n) of this cursor's span, as a cursor of
    // their own; a failed one when they do not lie inside it.
    Cursor Sub(size_t offset, size_t n) const;
    // From offset to the span's end.
    Cursor From(size_t offset) const;

private:
    const uint8_t* m_at = nullptr;
    const uint8_t* m_end = nullptr;
    bool m_failed = false;
};

// Big-endian words of a buffer the caller has checked.
inline int16_t BigShort(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }
inline int32_t BigLong(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

// A 16.16 value in double precision: the high half is the integer part, the
// low half the fraction. Wider sums of 16.16 words (kept in 64 bits) convert
// the same way, so no fraction is lost above 256 points.
inline double Fixed(int64_t word) { return double(word) / 65536.0; }

// A point: vertical (growing downwards), then horizontal; 16.16 each.
struct FixPnt {
    int32_t v = 0;
    int32_t h = 0;
    bool Read(Cursor& c);
};

// A rectangle: top, left, bottom, right; 16.16 each.
struct FixRct {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    bool Read(Cursor& c);
    int32_t ftop() const { return top; }
    int32_t fleft() const { return left; }
    int32_t fbot() const { return bottom; }
    int32_t frght() const { return right; }
    FixPnt ftleft() const { return {top, left}; }
    FixPnt fbrght() const { return {bottom, right}; }
};

// The file header: the magic ("CAD2" or "MDCA") at offset 0, or at 128 after
// a prefix, and 256 bytes counted from it.
struct FileHdr {
    char magic[4] = {' ', ' ', ' ', ' '};
    bool prefixed = false;
    static constexpr size_t kSize = 256;
    static constexpr size_t kPrefix = 128;
    // Leaves the cursor after the header; false for a wrong magic or a
    // header cut short.
    bool Read(Cursor& c);
};

// A pen of the document's pen table; its width in 16.16 points.
struct DocPen {
    int32_t width = 0;
    static constexpr size_t kSize = 12;
};

// A text style: font number, face bits and point size.
struct ciSTElement {
    int16_t font = 0;
    int16_t face = 0;
    int16_t size = 0;
    static constexpr size_t kSize = 18;
};

// One object header of a layer's object stream.
struct DPObj {
    FixRct extents;  // the bounding box grown by the half pen width
    uint16_t flags = 0;
    uint8_t pen = 0;  // 1-based into the pen table
    uint16_t colour = 0;
    int16_t fill = 0;
    int32_t data = 0;
    static constexpr size_t kSize = 32;
    bool Read(Cursor& c);

    int ObjType() const { return flags & 0x1F; }
    bool IsHorizontal() const { return (flags & 0x20) != 0; }
    bool IsPolyClosed() const { return (flags & 0x20) != 0; }
    bool RoundEnds() const { return (flags & 0x20) != 0; }
    bool IsVertical() const { return (flags & 0x40) != 0; }
    bool IsPolySmooth() const { return (flags & 0x40) != 0; }
    bool IsSpline() const { return (flags & 0x80) != 0; }
    bool IsDeleted() const { return (flags & 0x200) != 0; }
    bool Locked() const { return (flags & 0x2000) != 0; }
    bool Extended() const { return (flags & 0x4000) != 0; }
    bool Rotated() const { return (flags & 0x8000) != 0; }
    int ColorIndex() const { return (colour & 0x4000) != 0 ? (colour & 0xFF) : 0; }
    int FillPattern() const { return fill; }
    int32_t ObjData() const { return data; }
    int DashInfo() const { return int8_t(uint32_t(data) >> 24); }
    bool hasLeftArrow(uint32_t word) const { return (word & 1) != 0; }
    bool hasRightArrow(uint32_t word) const { return (word & 2) != 0; }
};

// A layer record of block 1 with its object data, a span of the file.
struct Layer {
    int32_t objectCount = 0;
    uint32_t dataSize = 0;
    Cursor data;
    static constexpr size_t kSize = 128;
};

// The object type codes that have readers.
enum ObjectType : int {
    kText = 1,
    kLine = 2,
    kRect = 3,
    kRoundRect = 4,
    kOval = 5,
    kArc = 6,
    kFree = 7,
    kPoly = 8,
    kPoint = 14,
    kGroupBegin = 26,
    kGroupEnd = 27,
};

// The extension record of rectangles, ovals, polygons and freehand curves.
struct RctExt {
    uint32_t length = 0;
    int32_t rotation = 0;
    FixRct box;
    int32_t dx = 0;  // corner offsets of a rotated rectangle
    int32_t dy = 0;
    static constexpr size_t kSize = 40;
    bool Read(Cursor c);
};

// The arrowhead triangle of a line.
struct ArwPly {
    FixPnt pts[3];
    static constexpr size_t kSize = 24;
    bool Read(Cursor& c);
    // The longest side in points.
    double Size() const;
};

// The extension record of lines.
struct LinExt {
    uint32_t arrows = 0;
    FixRct box;
    static constexpr size_t kSize = 32;
    bool Read(Cursor c);
};

// The extension record of arcs (at offset 28 of a rotated arc's record).
struct ArcExt {
    int32_t start = 0;  // degrees, clockwise from 12 o'clock
    int32_t sweep = 0;
    FixPnt from;
    FixPnt to;
    FixRct box;
    static constexpr size_t kSize = 52;
    bool Read(Cursor c);
};

// A text record, plain (22 bytes) or rotated (50 bytes); the five 16-bit
// values, the index word offset, the rotation and the first style run.
struct TxtRec {
    int32_t textOffset = 0;
    int32_t rotation = 0;  // rotated records: 16.16 radians
    int32_t extra[2] = {0, 0};
    int16_t values[5] = {0, 0, 0, 0, 0};  // the second is the justification
    int16_t runStart = 0;
    int16_t runStyle = 0;
    int16_t Just() const { return values[1]; }
    int16_t Count() const { return values[2]; }
    bool Read(Cursor c, bool rotated);
};

// The document database record: counts, tables, the nine data blocks and
// the layers. The blocks and the layers' object data are spans of the
// file's bytes, which must outlive the record.
class DBaseRec {
public:
    static constexpr size_t kFixedSize = 244;
    // Reads the fixed part, the tables, blocks 1 to 8, the layers' object
    // data and block 9. False, with nothing kept, when any of them runs past
    // the file or a layer's objects past its object data.
    bool Read(Cursor& c);

    int LayerCount() const { return int(m_layers.size()); }
    const std::vector<Layer>& Layers() const { return m_layers; }
    int NumTextStyles() const { return int(m_styles.size()); }
    int NumPens() const { return int(m_pens.size()); }
    // The half pen width (16.16) of the object's pen; 0 without a pen.
    int32_t PenWidth(const DPObj& obj) const;
    // The object's full pen width in points; 0 without a pen.
    double FullPenWidth(const DPObj& obj) const;
    // A style's fields, 0 for an index outside the table.
    int StFont(int index) const;
    int StSize(int index) const;
    int StFace(int index) const;
    const Cursor& ExtData() const { return m_blocks[5]; }
    const Cursor& TextData() const { return m_blocks[6]; }
    const Cursor& Block(int i) const { return m_blocks[i]; }
    // The length-prefixed name at the offset of block 2, at most 255
    // characters; empty when it does not lie inside the block.
    std::string LayerName(size_t offset) const;

private:
    std::vector<DocPen> m_pens;
    std::vector<ciSTElement> m_styles;
    Cursor m_blocks[9];
    std::vector<Layer> m_layers;
};

// The record that an object's index word of block 6 (extension) or block 7
// (text characters, 8 bytes in) names: the block's base word plus the word
// at that offset. False when either word or the record start lies outside
// the block; the record runs to the block's end.
bool ExtRecord(const Cursor& block, int32_t indexOffset, Cursor* record);
bool TextChars(const Cursor& block, int32_t indexOffset, Cursor* chars);

}  // namespace ClarisCad
