// The Claris CAD file layout's decoders.
#include "exchange/claris_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ClarisCad {

const uint8_t* Cursor::Take(size_t n)
{
    // Failure is sticky: once set, even a shorter read that would fit returns null. Comparing n
    // with Left() also avoids forming a pointer past the end for a huge n. A refused read leaves
    // the position where it was.
    if (m_failed || n > Left()) {
        m_failed = true;
        return nullptr;
    }
    const uint8_t* at = m_at;
    m_at += n;
    return at;
}

int8_t Cursor::Char()
{
    const uint8_t* p = Take(1);
    // A stored zero and a failed read both give 0, so callers that care must ask Failed().
    return p != nullptr ? int8_t(p[0]) : 0;
}

int16_t Cursor::Short()
{
    const uint8_t* p = Take(2);
    return p != nullptr ? BigShort(p) : 0;
}

int32_t Cursor::Long()
{
    const uint8_t* p = Take(4);
    return p != nullptr ? BigLong(p) : 0;
}

Cursor Cursor::Sub(size_t offset, size_t n) const
{
    Cursor sub;
    // The offset is tested first so that Left() - offset cannot wrap. With 10 bytes left, offset 8
    // and n 4, 4 > 2 fails the new cursor, while this one stays unmarked.
    if (m_failed || offset > Left() || n > Left() - offset) {
        sub.m_failed = true;
        return sub;
    }
    sub.m_at = m_at + offset;
    sub.m_end = sub.m_at + n;
    return sub;
}

Cursor Cursor::From(size_t offset) const
{
    if (m_failed || offset > Left()) {
        Cursor failed;
        failed.m_failed = true;
        return failed;
    }
    return Sub(offset, Left() - offset);
}

bool FixPnt::Read(Cursor& c)
{
    v = c.Long();
    h = c.Long();
    // One test after both reads is enough, because a failure in the first carries over to the
    // second.
    return !c.Failed();
}

bool FixRct::Read(Cursor& c)
{
    top = c.Long();
    left = c.Long();
    bottom = c.Long();
    right = c.Long();
    return !c.Failed();
}

namespace {

bool isMagic(const uint8_t* p) { return p != nullptr && (std::memcmp(p, "CAD2", 4) == 0 || std::memcmp(p, "MDCA", 4) == 0); }

}  // namespace

bool FileHdr::Read(Cursor& c)
{
    // The search runs on a copy, so the caller's cursor moves only once the whole header has been
    // read.
    Cursor at = c;
    prefixed = false;
    // A span shorter than four bytes yields a failed cursor whose At() is null, which isMagic
    // rejects before comparing.
    if (!isMagic(at.Sub(0, 4).At())) {
        at = c.From(kPrefix);
        if (!isMagic(at.Sub(0, 4).At())) return false;
        prefixed = true;
    }
    const uint8_t* header = at.Take(kSize);
    if (header == nullptr) return false;
    std::memcpy(magic, header, 4);
    c = at;
    return true;
}

bool DPObj::Read(Cursor& c)
{
    // Taking the whole 32-byte header at once is the only bounds check the fixed offsets below
    // need.
    const uint8_t* p = c.Take(kSize);
    if (p == nullptr) return false;
    extents.top = BigLong(p);
    extents.left = BigLong(p + 4);
    extents.bottom = BigLong(p + 8);
    extents.right = BigLong(p + 12);
    flags = uint16_t(BigShort(p + 16));
    pen = p[19];
    colour = uint16_t(BigShort(p + 20));
    fill = BigShort(p + 22);
    data = BigLong(p + 24);
    return true;
}

bool RctExt::Read(Cursor c)
{
    // The cursor is passed by value, so reading the extension leaves the caller's position alone.
    const uint8_t* p = c.Take(kSize);
    if (p == nullptr) return false;
    length = uint32_t(BigLong(p + 4));
    rotation = BigLong(p + 12);
    box = {BigLong(p + 16), BigLong(p + 20), BigLong(p + 24), BigLong(p + 28)};
    dx = BigLong(p + 32);
    dy = BigLong(p + 36);
    return true;
}

bool ArwPly::Read(Cursor& c)
{
    for (FixPnt& pt : pts)
        if (!pt.Read(c)) return false;
    return true;
}

double ArwPly::Size() const
{
    double longest = 0;
    for (int i = 0; i < 3; ++i) {
        const FixPnt& a = pts[i];
        const FixPnt& b = pts[(i + 1) % 3];
        // One operand is widened before subtracting because the difference of two 32-bit
        // coordinates can exceed 32 bits. Raw values 196608 and 65536 differ by 131072, which is
        // 2.0 points.
        const double dx = Fixed(int64_t(a.h) - b.h);
        const double dy = Fixed(int64_t(a.v) - b.v);
        longest = std::max(longest, std::sqrt(dx * dx + dy * dy));
    }
    return longest;
}

bool LinExt::Read(Cursor c)
{
    const uint8_t* p = c.Take(kSize);
    if (p == nullptr) return false;
    arrows = uint32_t(BigLong(p + 8));
    box = {BigLong(p + 16), BigLong(p + 20), BigLong(p + 24), BigLong(p + 28)};
    return true;
}

bool ArcExt::Read(Cursor c)
{
    const uint8_t* p = c.Take(kSize);
    if (p == nullptr) return false;
    start = BigLong(p + 12);
    sweep = BigLong(p + 16);
    from = {BigLong(p + 20), BigLong(p + 24)};
    to = {BigLong(p + 28), BigLong(p + 32)};
    box = {BigLong(p + 36), BigLong(p + 40), BigLong(p + 44), BigLong(p + 48)};
    return true;
}

bool TxtRec::Read(Cursor c, bool rotated)
{
    const size_t size = rotated ? 50 : 22;
    // The five 16-bit values end the record in both forms: 12 + 10 = 22 bytes plain, 40 + 10 = 50
    // rotated.
    const size_t valuesAt = rotated ? 40 : 12;
    const uint8_t* p = c.Sub(0, size).At();
    if (c.Sub(0, size).Failed()) return false;
    textOffset = BigLong(p + 8);
    rotation = rotated ? BigLong(p + 12) : 0;
    extra[0] = rotated ? BigLong(p + 32) : 0;
    extra[1] = rotated ? BigLong(p + 36) : 0;
    for (int i = 0; i < 5; ++i) values[i] = BigShort(p + valuesAt + 2 * i);
    // The style runs follow the record's variable part, n words long.
    const int n = values[3];
    // A negative count would become an enormous offset when cast to size_t.
    if (n < 0) return false;
    // For a plain record with n = 3 the run starts at 24 + 6 = 30 and needs four bytes, two for
    // each word.
    Cursor run = c.Sub((rotated ? 52 : 24) + 2 * size_t(n), 4);
    if (run.Failed()) return false;
    runStart = run.Short();
    runStyle = run.Short();
    return true;
}

bool DBaseRec::Read(Cursor& c)
{
    *this = DBaseRec();
    const uint8_t* fixed = c.Take(kFixedSize);
    if (fixed == nullptr) return false;
    // Counts are signed; a negative one is an empty table.
    auto count = [&](size_t at) { return std::max<int>(0, BigShort(fixed + at)); };
    // The counts are stored in a different order from the tables they describe, so each is read by
    // its own offset before any table is walked.
    const int layers = count(2), rulers = count(4), pens = count(6), styles = count(8), arrows = count(10),
              dashes = count(12);
    uint32_t sizes[9];
    for (int i = 0; i < 9; ++i) sizes[i] = uint32_t(BigLong(fixed + 200 + 4 * i));

    // Tables, in file order: rulers, pens, dash patterns, arrows, styles.
    if (!c.Skip(size_t(rulers) * 24)) return false;
    const uint8_t* pen = c.Take(size_t(pens) * DocPen::kSize);
    if (pen == nullptr) return false;
    // The resize comes after Take has succeeded, so the file must really hold the bytes for that
    // many pens.
    m_pens.resize(size_t(pens));
    for (int i = 0; i < pens; ++i) m_pens[size_t(i)].width = BigLong(pen + i * DocPen::kSize + 4);
    if (!c.Skip(size_t(dashes) * 28) || !c.Skip(size_t(arrows) * 14)) return false;
    const uint8_t* style = c.Take(size_t(styles) * ciSTElement::kSize);
    if (style == nullptr) return false;
    m_styles.resize(size_t(styles));
    for (int i = 0; i < styles; ++i) {
        const uint8_t* s = style + i * ciSTElement::kSize;
        m_styles[size_t(i)] = {BigShort(s + 6), BigShort(s + 8), BigShort(s + 10)};
    }

    for (int i = 0; i < 8; ++i) {
        // Sub does not advance the cursor; the Skip after it moves on to the next block and
        // catches a size that runs past the file.
        m_blocks[i] = c.Sub(0, sizes[i]);
        if (!c.Skip(sizes[i])) return false;
    }

    // The layer records of block 1, each followed in the file by its object
    // data; the records must fit the block and the objects their data.
    Cursor records = m_blocks[0];
    // Dividing avoids a multiplication that could overflow. A block of 300 bytes has room for two
    // 128-byte records, so a count of three is refused.
    if (size_t(layers) > records.Left() / Layer::kSize) return false;
    m_layers.resize(size_t(layers));
    for (Layer& layer : m_layers) {
        // This cannot return null, since the check above proved that all the records fit.
        const uint8_t* r = records.Take(Layer::kSize);
        layer.objectCount = BigLong(r + 8);
        layer.dataSize = uint32_t(BigLong(r + 120));
        // The sign is tested before the cast, and the product is formed in 64 bits. Ten objects
        // need 320 bytes, so a dataSize of 319 is rejected.
        if (layer.objectCount < 0 || uint64_t(layer.objectCount) * DPObj::kSize > layer.dataSize) return false;
        layer.data = c.Sub(0, layer.dataSize);
        if (!c.Skip(layer.dataSize)) return false;
    }

    // The ninth block lies after the last layer's object data, so it can be located only once the
    // loop has passed every layer.
    m_blocks[8] = c.Sub(0, sizes[8]);
    return c.Skip(sizes[8]);
}

int32_t DBaseRec::PenWidth(const DPObj& obj) const
{
    if (obj.pen < 1 || obj.pen > m_pens.size()) return 0;
    // The shift halves the raw 16.16 word: a one-point pen, 65536, gives 32768, or half a point.
    return m_pens[obj.pen - 1].width >> 1;
}

double DBaseRec::FullPenWidth(const DPObj& obj) const
{
    if (obj.pen < 1 || obj.pen > m_pens.size()) return 0;
    return Fixed(m_pens[obj.pen - 1].width);
}

int DBaseRec::StFont(int index) const { return index >= 0 && index < NumTextStyles() ? m_styles[size_t(index)].font : 0; }
int DBaseRec::StSize(int index) const { return index >= 0 && index < NumTextStyles() ? m_styles[size_t(index)].size : 0; }
int DBaseRec::StFace(int index) const { return index >= 0 && index < NumTextStyles() ? m_styles[size_t(index)].face : 0; }

std::string DBaseRec::LayerName(size_t offset) const
{
    Cursor name = m_blocks[1].From(offset);
    // The cast keeps lengths above 127 positive: byte 200 would otherwise be -56. If the offset is
    // bad, the length is 0 but the cursor has already failed, so Take returns null and the name is
    // empty.
    const size_t length = uint8_t(name.Char());
    const uint8_t* chars = name.Take(length);
    return chars != nullptr ? std::string(reinterpret_cast<const char*>(chars), length) : std::string();
}

namespace {

// The index word at `indexOffset` added to the block's base word: the
// record's offset in the block, or -1 when a word lies outside it.
int64_t indexed(const Cursor& block, int32_t indexOffset, int64_t extra)
{
    if (indexOffset < 0) return -1;
    Cursor base = block.Sub(0, 4);
    Cursor index = block.Sub(size_t(indexOffset), 4);
    if (base.Failed() || index.Failed()) return -1;
    // The sum is kept in 64 bits so that two large words cannot wrap back into range. Base 100,
    // index word 20 and extra 8 give offset 128.
    const int64_t at = int64_t(base.Long()) + index.Long() + extra;
    // An offset equal to the block's size is accepted and leads to an empty cursor, on which a
    // later read of one or more bytes fails.
    return at >= 0 && uint64_t(at) <= block.Left() ? at : -1;
}

}  // namespace

bool ExtRecord(const Cursor& block, int32_t indexOffset, Cursor* record)
{
    const int64_t at = indexed(block, indexOffset, 0);
    // On failure the caller's record is left untouched.
    if (at < 0) return false;
    *record = block.From(size_t(at));
    return true;
}

bool TextChars(const Cursor& block, int32_t indexOffset, Cursor* chars)
{
    // The extra 8 is part of the range check, so a start pushed past the block's end by it is
    // refused too.
    const int64_t at = indexed(block, indexOffset, 8);
    if (at < 0) return false;
    *chars = block.From(size_t(at));
    return true;
}

}  // namespace ClarisCad
