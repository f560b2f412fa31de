// The CGM encoder: element layouts of the binary encoding, the colour
// table, the attribute cache and the primitives.
#include "exchange/cgm_encoder.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "base/encodings.h"

std::string cgm_header;

namespace {

constexpr long kFirstBufferSize = 4096;
constexpr size_t kDescriptionLimit = 250;
constexpr int kMaxColours = 256;
constexpr int kMaxPoints = 8190;
constexpr int kMaxTextLength = 32700;
constexpr int kLongForm = 31;
constexpr const char* kFonts =
    "TIMES_ROMAN,TIMES_BOLD,TIMES_ITALIC,TIMES_BOLD_ITALIC,HELVETICA,HELVETICA_BOLD,HELVETICA_ITALIC,"
    "HELVETICA_BOLD_ITALIC,COURIER,COURIER_BOLD,COURIER_ITALIC,COURIER_BOLD_ITALIC";
constexpr short kStandardFontCount = 12;

// The bytes of one element: held inline while small, as nearly every
// primitive and attribute is, so that drawing costs no allocation.
class ElementBytes {
public:
    void push_back(unsigned char b)
    {
        if (m_size < kInline) {
            m_inline[m_size++] = b;
            return;
        }
        if (m_size == kInline) m_heap.assign(m_inline, m_inline + kInline);
        m_heap.push_back(b);
        ++m_size;
    }
    void insert(const unsigned char* from, size_t n)
    {
        for (size_t i = 0; i < n; ++i) push_back(from[i]);
    }
    size_t size() const { return m_size; }
    const unsigned char* data() const { return m_size <= kInline ? m_inline : m_heap.data(); }
    const unsigned char* begin() const { return data(); }
    const unsigned char* end() const { return data() + m_size; }

private:
    static constexpr size_t kInline = 48;
    unsigned char m_inline[kInline];
    std::vector<unsigned char> m_heap;
    size_t m_size = 0;
};

// One element assembled before it is appended in one piece.
class Element {
public:
    // The header word; lengths of 31 and more take the long form, whose
    // second word carries the length with the partition bit clear.
    Element(int cls, int id, int length)
    {
        const int base = (cls << 12) | (id << 5);
        if (length >= kLongForm) {
            word(base | kLongForm);
            word(length & 0x7FFF);
        } else {
            word(base | length);
        }
    }
    // The long form whatever the length.
    static Element longForm(int cls, int id, int length)
    {
        Element e;
        e.word((cls << 12) | (id << 5) | kLongForm);
        e.word(length & 0x7FFF);
        return e;
    }
    void byte(int v) { bytes.push_back(static_cast<unsigned char>(v & 0xFF)); }
    // A 16-bit value, the low 16 bits of v, most significant byte first.
    void word(int v)
    {
        byte(v >> 8);
        byte(v);
    }
    void text(const char* s, size_t n) { bytes.insert(reinterpret_cast<const unsigned char*>(s), n); }
    // A zero byte after an odd parameter list.
    void even()
    {
        if (bytes.size() % 2 != 0) byte(0);
    }
    // Zero bytes up to a multiple of 4; the two of them read as a NO-OP.
    void align()
    {
        even();
        while (bytes.size() % 4 != 0) byte(0);
    }
    ElementBytes bytes;

private:
    Element() = default;
};

// Element buffers of large images kept for the images that follow, one of
// each size: memory fresh from the system is faulted in and cleared page
// by page on its first touch, which costs a large drawing more than
// encoding into it, and exports of one drawing follow one another at the
// same sizes. A buffer grows by doubling, so the blocks a drawing passes
// through are all kept, at most kMostKept bytes together: what exports
// leave behind stays bounded.
class SpareBuffers {
public:
    // A kept block of exactly `size` bytes, else null.
    unsigned char* take(long size)
    {
        const int slot = slotOf(size);
        if (slot < 0) return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        unsigned char* block = m_block[slot];
        m_block[slot] = nullptr;
        if (block != nullptr) m_kept -= size;
        return block;
    }
    // Keeps the block when there is none of its size and room for it, else
    // frees it.
    void give(unsigned char* block, long size)
    {
        if (block == nullptr) return;
        const int slot = slotOf(size);
        if (slot >= 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_block[slot] == nullptr && m_kept + size <= kMostKept) {
                m_block[slot] = block;
                m_kept += size;
                return;
            }
        }
        std::free(block);
    }

private:
    static constexpr long kLeastKept = 256 * 1024;
    static constexpr int kSlots = 7;
    static constexpr long kMostKept = 16L * 1024 * 1024;
    // The slot of a power-of-two size from kLeastKept up, else -1.
    static int slotOf(long size)
    {
        long at = kLeastKept;
        for (int slot = 0; slot < kSlots; ++slot, at *= 2)
            if (size == at) return slot;
        return -1;
    }
    std::mutex m_mutex;
    unsigned char* m_block[kSlots] = {};
    long m_kept = 0;
};

// Made on first use and never destroyed: an image destroyed late in the
// program's exit still finds it.
SpareBuffers& spareBuffers()
{
    static SpareBuffers* spares = new SpareBuffers;
    return *spares;
}

// Grows the buffer by doubling until it has room for `n` bytes and two
// more, so that a large drawing copies each byte a bounded number of
// times; a failed growth leaves the buffer as it was.
bool grow(cdImageStruct* im, long n)
{
    long size = im->listlen > 0 ? im->listlen : kFirstBufferSize;
    while (size - im->curelemlist < n + 2) size *= 2;
    unsigned char* grown = spareBuffers().take(size);
    if (grown != nullptr) {
        if (im->curelemlist > 0) std::memcpy(grown, im->elemlist, static_cast<size_t>(im->curelemlist));
        spareBuffers().give(im->elemlist, im->listlen);
    } else {
        grown = static_cast<unsigned char*>(std::realloc(im->elemlist, static_cast<size_t>(size)));
        if (grown == nullptr) return false;
    }
    im->elemlist = grown;
    im->listlen = size;
    im->bytestoend = size - im->curelemlist;
    return true;
}

// Where the next element goes, with room for its `n` bytes and two more;
// null when the buffer cannot grow.
inline unsigned char* room(cdImageStruct* im, long n)
{
    if (im->bytestoend < n + 2 && !grow(im, n)) return nullptr;
    return im->elemlist + im->curelemlist;
}

// Counts the `n` bytes just written at room()'s place as part of the image.
inline void advance(cdImageStruct* im, long n)
{
    im->curelemlist += n;
    im->bytestoend -= n;
}

inline bool addElem(cdImageStruct* im, const unsigned char* bytes, long n)
{
    unsigned char* at = room(im, n);
    if (at == nullptr) return false;
    std::memcpy(at, bytes, static_cast<size_t>(n));
    advance(im, n);
    return true;
}

// A 16-bit value, the low 16 bits of v, most significant byte first; the
// place after it.
inline unsigned char* putWord(unsigned char* at, int v)
{
    at[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
    at[1] = static_cast<unsigned char>(v & 0xFF);
    return at + 2;
}

// The header word of an element whose parameters take `length` bytes (the
// long form, two words, from 31 bytes up, as Element writes it); the
// place after it.
inline unsigned char* putHeader(unsigned char* at, int cls, int id, int length)
{
    const int base = (cls << 12) | (id << 5);
    if (length < kLongForm) return putWord(at, base | length);
    return putWord(putWord(at, base | kLongForm), length & 0x7FFF);
}

inline long headerSize(int length) { return length < kLongForm ? 2 : 4; }

// An element of whole words written straight into the buffer, the
// primitives' usual shape: drawing a line costs one room test and five
// word stores, with no element assembled first and copied after.
template <class... Values>
__attribute__((always_inline)) inline bool addWords(cdImageStruct* im, int cls, int id, Values... values)
{
    constexpr int length = int(2 * sizeof...(Values));
    static_assert(length < kLongForm, "the short form of the header");
    unsigned char* at = room(im, 2 + length);
    if (at == nullptr) return false;
    at = putWord(at, (cls << 12) | (id << 5) | length);
    ((at = putWord(at, int(values))), ...);
    advance(im, 2 + length);
    return true;
}

bool add(cdImageStruct* im, const Element& e)
{
    return addElem(im, e.bytes.data(), static_cast<long>(e.bytes.size()));
}

int simple(cdImageStruct* im, int word)
{
    Element e(word >> 12, (word >> 5) & 0x7F, word & 0x1F);
    return add(im, e) ? 1 : 0;
}

bool inBounds(const cdImageStruct* im, int x, int y) { return x >= 0 && x < im->sx && y >= 0 && y < im->sy; }

void defaults(cdImageStruct* im)
{
    im->ltype = 1;
    im->lwidth = 0;
    im->lcolor = 1;
    im->shapestyle = 0;
    im->shapecolor = 1;
    im->shapehatch = 1;
    im->edgetype = 1;
    im->edgewidth = 1;
    im->edgecolor = 1;
    im->edgevis = 0;
    im->textfont = 1;
    im->textcolor = 1;
    im->textheight = -1;
    im->textpath = 0;
    im->altcharset = 1;
    im->linespec = im->edgespec = im->markerspec = 1;
}

// The colour slot given is one the table has handed out.
bool belowCount(const cdImageStruct* im, int index) { return index >= 0 && index < im->colorsTotal; }
bool inUse(const cdImageStruct* im, int index) { return belowCount(im, index) && im->open[index] == 0; }

// A width or size by the metafile's width mode: a VDC value when absolute,
// else a fixed-point real with the value as its whole part.
Element widthElement(int cls, int id, int mode, int value)
{
    if (mode == 0) {
        Element e(cls, id, 2);
        e.word(value);
        return e;
    }
    Element e(cls, id, 4);
    e.word(value);
    e.word(0);
    return e;
}

// The setter pattern: -1 and the cached value write nothing.
template <class Valid, class Build>
int setAttribute(cdImageStruct* im, int value, int* cache, Valid valid, Build build)
{
    if (im == nullptr) return 0;
    if (value == -1) return 1;
    if (value == *cache) return 1;
    if (!valid(value)) return 0;
    if (!add(im, build(value))) return 0;
    *cache = value;
    return 1;
}

int indexWord(cdImageStruct* im, int value, int* cache, int id, int lo, int hi)
{
    return setAttribute(
        im, value, cache, [&](int v) { return v >= lo && v <= hi; },
        [&](int v) {
            Element e(5, id, 2);
            e.word(v);
            return e;
        });
}

int anyWord(cdImageStruct* im, int value, int* cache, int id)
{
    return indexWord(im, value, cache, id, -0x8000, 0x7FFF);
}

int colourIndex(cdImageStruct* im, int value, int* cache, int id, bool (*valid)(const cdImageStruct*, int))
{
    return setAttribute(
        im, value, cache, [&](int v) { return valid(im, v); },
        [&](int v) {
            Element e(5, id, 1);
            e.byte(v);
            e.even();
            return e;
        });
}

// The points' x and y, with each edge flag after them when `flags`, as
// one element written straight into the buffer.
bool addPoints(cdImageStruct* im, int id, const cdPointStruct* pts, int n, bool flags)
{
    const int length = (flags ? 6 : 4) * n;
    const long size = headerSize(length) + length;
    unsigned char* at = room(im, size);
    if (at == nullptr) return false;
    at = putHeader(at, 4, id, length);
    for (int i = 0; i < n; ++i) {
        at = putWord(putWord(at, pts[i].x), pts[i].y);
        if (flags) at = putWord(at, pts[i].e);
    }
    advance(im, size);
    return true;
}

int points(cdImageStruct* im, int id, const cdPointStruct* pts, int n, int least)
{
    if (im == nullptr || pts == nullptr || n < least || n > kMaxPoints) return 0;
    for (int i = 0; i < n; ++i)
        if (!inBounds(im, pts[i].x, pts[i].y)) return 0;
    return addPoints(im, id, pts, n, false) ? 1 : 0;
}

} // namespace

cdImageStruct* cdImageStartCgm(const char* description)
{
    auto* im = new (std::nothrow) cdImageStruct;
    if (im == nullptr) return nullptr;
    for (int& f : im->open) f = 1;
    im->desc.assign(description != nullptr ? description : cgm_header.c_str());
    if (im->desc.size() > kDescriptionLimit) im->desc.resize(kDescriptionLimit);
    im->fontlist = kFonts;
    im->numfonts = kStandardFontCount;
    defaults(im);
    return im;
}

cdImageStruct* cdImageCreate(int sx, int sy, const char* description)
{
    cdImageStruct* im = cdImageStartCgm(description);
    if (im == nullptr) return nullptr;
    im->sx = sx;
    im->sy = sy;
    if (cdCgmHeader(im) == 0 || cdCgmPic(im, 0) == 0) {
        cdImageDestroy(im);
        return nullptr;
    }
    return im;
}

int cdCgmHeader(cdImageStruct* im)
{
    if (im == nullptr || im->state != 0) return 0;
    std::vector<unsigned char> block;
    auto put = [&](const Element& e) { block.insert(block.end(), e.bytes.begin(), e.bytes.end()); };
    {
        static constexpr char kName[] = "cgmw: Tovrel, Inc.";
        const size_t n = sizeof kName - 1;
        Element e(0, 1, int(n + 1));
        e.byte(int(n));
        e.text(kName, n);
        e.even();
        e.word(0); // a NO-OP
        put(e);
    }
    {
        Element e(1, 1, 2);
        e.word(1);
        put(e);
    }
    {
        const size_t n = im->desc.size();
        Element e = Element::longForm(1, 2, int(n + 1));
        e.byte(int(n));
        e.text(im->desc.data(), n);
        e.align();
        put(e);
    }
    for (int id : {7, 8}) {
        Element e(1, id, 2);
        e.word(8);
        put(e);
    }
    {
        Element e(1, 9, 1);
        e.byte(255);
        e.even();
        put(e);
    }
    {
        Element e(1, 11, 6);
        e.word(1);
        e.word(-1);
        e.word(1);
        put(e);
    }
    {
        const std::string& list = im->fontlist;
        Element e = Element::longForm(1, 13, int(list.size() + 1));
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            e.byte(int(end - start));
            e.text(list.data() + start, end - start);
            start = end + 1;
        }
        e.align();
        put(e);
    }
    {
        // CHARACTER SET LIST: ASCII as the 94-character set "B"; with
        // Latin-1, its upper half as the 96-character set "A".
        const bool latin1 = im->charset == CgmCharsetLatin1;
        Element e(1, 14, latin1 ? 8 : 4);
        e.word(0);
        e.byte(1);
        e.byte('B');
        if (latin1) {
            e.word(1);
            e.byte(1);
            e.byte('A');
        }
        put(e);
    }
    {
        // CHARACTER CODING ANNOUNCER: basic 8-bit with Latin-1, whose
        // upper half comes from the alternate set; basic 7-bit otherwise.
        Element e(1, 15, 2);
        e.word(im->charset == CgmCharsetLatin1 ? 1 : 0);
        put(e);
    }
    return addElem(im, block.data(), long(block.size())) ? 1 : 0;
}

int cdCgmPic(cdImageStruct* im, int sticky)
{
    if (im == nullptr || (im->state != 0 && im->state != 2) || sticky < 0 || sticky > 2) return 0;
    const std::string name = "picture " + std::to_string(im->picnum + 1);
    std::vector<unsigned char> block;
    auto put = [&](const Element& e) { block.insert(block.end(), e.bytes.begin(), e.bytes.end()); };
    {
        Element e(0, 3, int(name.size() + 1));
        e.byte(int(name.size()));
        e.text(name.data(), name.size());
        e.align();
        put(e);
    }
    {
        Element e(2, 2, 2);
        e.word(0);
        put(e);
    }
    if (sticky != 0) {
        const int modes[3][2] = {{3, im->linespec}, {4, im->markerspec}, {5, im->edgespec}};
        for (const auto& m : modes) {
            if (m[1] == 1) continue;
            Element e(2, m[0], 2);
            e.word(m[1]);
            put(e);
        }
    }
    {
        Element e(2, 6, 8);
        e.word(0);
        e.word(0);
        e.word(im->sx);
        e.word(im->sy);
        put(e);
    }
    put(Element(0, 4, 0));
    if (!addElem(im, block.data(), long(block.size()))) return 0;
    ++im->picnum;

    if (sticky == 0) {
        defaults(im);
        for (int& f : im->open) f = 1;
        im->state = 1;
        return 1;
    }
    if (sticky == 1) {
        if (im->colorsTotal > 0) cdImageAddColor(im, 0, im->colorsTotal - 1);
    } else {
        for (int& f : im->open) f = 1;
    }
    im->state = 1;
    // The attributes in force are written again where they differ from
    // the defaults a picture starts with.
    const cdImageStruct kept = *im;
    cdImageStruct fresh;
    im->ltype = fresh.ltype, im->lwidth = fresh.lwidth, im->lcolor = fresh.lcolor;
    im->shapestyle = fresh.shapestyle, im->shapecolor = fresh.shapecolor, im->shapehatch = fresh.shapehatch;
    im->edgetype = fresh.edgetype, im->edgewidth = fresh.edgewidth, im->edgecolor = fresh.edgecolor;
    im->edgevis = fresh.edgevis;
    im->textfont = fresh.textfont, im->textcolor = fresh.textcolor, im->textheight = fresh.textheight;
    im->textpath = fresh.textpath;
    // A colour freed above cannot be set again; its cache still ends equal
    // to the value in force.
    auto colour = [&](int (*set)(cdImageStruct*, int), int value, int* cache) {
        if (set(im, value) == 0) *cache = value;
    };
    cdSetLineType(im, kept.ltype);
    cdSetLineWidth(im, kept.lwidth);
    colour(cdSetLineColor, kept.lcolor, &im->lcolor);
    cdSetFillStyle(im, kept.shapestyle);
    colour(cdSetFillColor, kept.shapecolor, &im->shapecolor);
    cdSetFillHatch(im, kept.shapehatch);
    cdSetEdgeType(im, kept.edgetype);
    cdSetEdgeWidth(im, kept.edgewidth);
    colour(cdSetEdgeColor, kept.edgecolor, &im->edgecolor);
    cdSetEdgeVis(im, kept.edgevis);
    cdSetTextFont(im, kept.textfont);
    colour(cdSetTextColor, kept.textcolor, &im->textcolor);
    cdSetTextHeight(im, kept.textheight);
    cdSetTextPath(im, kept.textpath);
    return 1;
}

int cdCgmNewPic(cdImageStruct* im, int sticky)
{
    if (cdImageEndPic(im) == 0) return 0;
    return cdCgmPic(im, sticky);
}

int cdImageEndPic(cdImageStruct* im)
{
    if (im == nullptr || im->state != 1) return 0;
    if (simple(im, 0x00A0) == 0) return 0;
    im->state = 2;
    return 1;
}

int cdImageEndCgm(cdImageStruct* im)
{
    if (im == nullptr || im->outfile == nullptr) return 0;
    if (im->state == 1) cdImageEndPic(im);
    if (im->state == 2) {
        if (simple(im, 0x0040) == 0) return 0;
        im->state = 3;
    }
    const size_t n = static_cast<size_t>(im->curelemlist);
    return n == 0 || std::fwrite(im->elemlist, 1, n, im->outfile) == n ? 1 : 0;
}

int cdImageCgm(cdImageStruct* im, std::FILE* out)
{
    if (im == nullptr) return 0;
    if (out != nullptr) im->outfile = out;
    return cdImageEndCgm(im);
}

int cdImageDestroy(cdImageStruct* im)
{
    if (im == nullptr) return 0;
    spareBuffers().give(im->elemlist, im->listlen);
    delete im;
    return 1;
}

const unsigned char* cdImageBytes(const cdImageStruct* im) { return im != nullptr ? im->elemlist : nullptr; }
long cdImageByteCount(const cdImageStruct* im) { return im != nullptr ? im->curelemlist : 0; }

int cdImageSetSize(cdImageStruct* im, int sx, int sy)
{
    if (im == nullptr) return 0;
    im->sx = sx;
    im->sy = sy;
    return 1;
}

int cdImageSetOutput(cdImageStruct* im, std::FILE* out)
{
    if (im == nullptr || out == nullptr) return 0;
    im->outfile = out;
    return 1;
}

int cdImageSetDefaults(cdImageStruct* im)
{
    if (im == nullptr || (im->state != 0 && im->state != 2)) return 0;
    defaults(im);
    return 1;
}

namespace {

int setSpec(int* field, int spec)
{
    if (spec < 0 || spec > 2) return 0;
    *field = spec;
    return 1;
}

} // namespace

int cdImageSetLineSpec(cdImageStruct* im, int spec) { return im != nullptr ? setSpec(&im->linespec, spec) : 0; }
int cdImageSetEdgeSpec(cdImageStruct* im, int spec) { return im != nullptr ? setSpec(&im->edgespec, spec) : 0; }
int cdImageSetMarkerSpec(cdImageStruct* im, int spec) { return im != nullptr ? setSpec(&im->markerspec, spec) : 0; }

int cdImageAddFont(cdImageStruct* im, const char* name)
{
    if (im == nullptr || name == nullptr || name[0] == 0 || std::strlen(name) > 255) return 0;
    if (!im->fontlist.empty()) im->fontlist.push_back(',');
    im->fontlist += name;
    return ++im->numfonts;
}

int cdImageClearFonts(cdImageStruct* im)
{
    if (im == nullptr) return 0;
    im->fontlist.clear();
    im->numfonts = 0;
    return 1;
}

int cdImageColorAllocate(cdImageStruct* im, int r, int g, int b)
{
    if (im == nullptr) return -1;
    int slot = -1;
    for (int i = 0; i < im->colorsTotal; ++i)
        if (im->open[i] != 0) {
            slot = i;
            break;
        }
    const bool fresh = slot < 0;
    if (fresh) {
        if (im->colorsTotal >= kMaxColours) return -1;
        slot = im->colorsTotal++;
    }
    im->red[slot] = r & 0xFF;
    im->green[slot] = g & 0xFF;
    im->blue[slot] = b & 0xFF;
    im->open[slot] = 0;
    if (cdImageAddColor(im, slot, slot) != 1) {
        im->open[slot] = 1;
        if (fresh) --im->colorsTotal;
        return -1;
    }
    return slot;
}

int cdImageColorExact(cdImageStruct* im, int r, int g, int b)
{
    if (im == nullptr) return -1;
    for (int i = 0; i < im->colorsTotal; ++i)
        if (im->open[i] == 0 && im->red[i] == r && im->green[i] == g && im->blue[i] == b) return i;
    return -1;
}

int cdImageColorClosest(cdImageStruct* im, int r, int g, int b)
{
    if (im == nullptr) return -1;
    int best = -1;
    long bestDistance = 0;
    for (int i = 0; i < im->colorsTotal; ++i) {
        if (im->open[i] != 0) continue;
        const long dr = im->red[i] - r, dg = im->green[i] - g, db = im->blue[i] - b;
        const long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int cdImageColorClear(cdImageStruct* im)
{
    if (im == nullptr) return 0;
    for (int& f : im->open) f = 1;
    return 1;
}

int cdImageAddColor(cdImageStruct* im, int first, int last)
{
    if (im == nullptr || last < 0 || first < 0 || first > last || last >= kMaxColours) return -1;
    const int n = last - first + 1;
    if (n > 255) return -1;
    Element e(5, 34, 3 * n + 1);
    e.byte(first);
    for (int i = first; i <= last; ++i) {
        e.byte(im->red[i]);
        e.byte(im->green[i]);
        e.byte(im->blue[i]);
    }
    e.align();
    return add(im, e) ? 1 : -1;
}

int cdImageBoundsSafe(cdImageStruct* im, int x, int y) { return im != nullptr && inBounds(im, x, y) ? 1 : 0; }

int cdSetLineType(cdImageStruct* im, int v) { return im ? indexWord(im, v, &im->ltype, 2, 1, 5) : 0; }
int cdSetLineWidth(cdImageStruct* im, int v)
{
    if (im == nullptr) return 0;
    return setAttribute(im, v, &im->lwidth, [](int) { return true; },
                        [&](int w) { return widthElement(5, 3, im->linespec, w); });
}
int cdSetLineColor(cdImageStruct* im, int v) { return im ? colourIndex(im, v, &im->lcolor, 4, belowCount) : 0; }
int cdSetFillStyle(cdImageStruct* im, int v)
{
    if (im == nullptr) return 0;
    return setAttribute(
        im, v, &im->shapestyle, [](int s) { return s == 0 || s == 1 || s == 3 || s == 4; },
        [](int s) {
            Element e(5, 22, 2);
            e.word(s);
            return e;
        });
}
int cdSetFillColor(cdImageStruct* im, int v) { return im ? colourIndex(im, v, &im->shapecolor, 23, inUse) : 0; }
int cdSetFillHatch(cdImageStruct* im, int v) { return im ? indexWord(im, v, &im->shapehatch, 24, 1, 6) : 0; }
int cdSetEdgeType(cdImageStruct* im, int v) { return im ? indexWord(im, v, &im->edgetype, 27, 1, 5) : 0; }
int cdSetEdgeWidth(cdImageStruct* im, int v)
{
    if (im == nullptr) return 0;
    return setAttribute(im, v, &im->edgewidth, [](int) { return true; },
                        [&](int w) { return widthElement(5, 28, im->edgespec, w); });
}
int cdSetEdgeColor(cdImageStruct* im, int v) { return im ? colourIndex(im, v, &im->edgecolor, 29, inUse) : 0; }
int cdSetEdgeVis(cdImageStruct* im, int v) { return im ? anyWord(im, v, &im->edgevis, 30) : 0; }
int cdSetTextFont(cdImageStruct* im, int v) { return im ? indexWord(im, v, &im->textfont, 10, 1, im->numfonts) : 0; }
int cdSetTextColor(cdImageStruct* im, int v) { return im ? colourIndex(im, v, &im->textcolor, 14, inUse) : 0; }
int cdSetTextHeight(cdImageStruct* im, int v) { return im ? anyWord(im, v, &im->textheight, 15) : 0; }
int cdSetTextPath(cdImageStruct* im, int v) { return im ? anyWord(im, v, &im->textpath, 17) : 0; }
int cdSetMarkerType(cdImageStruct* im, int v) { return im ? indexWord(im, v, &im->mtype, 6, 1, 5) : 0; }
int cdSetMarkerSize(cdImageStruct* im, int v)
{
    if (im == nullptr) return 0;
    return setAttribute(im, v, &im->msize, [](int) { return true; },
                        [&](int w) { return widthElement(5, 7, im->markerspec, w); });
}
int cdSetMarkerColor(cdImageStruct* im, int v) { return im ? colourIndex(im, v, &im->mcolor, 8, inUse) : 0; }

int cdSetLineAttrib(cdImageStruct* im, int type, int width, int colour)
{
    return cdSetLineType(im, type) && cdSetLineWidth(im, width) && cdSetLineColor(im, colour) ? 1 : 0;
}
int cdSetShapeFillAttrib(cdImageStruct* im, int style, int colour, int hatch)
{
    return cdSetFillStyle(im, style) && cdSetFillColor(im, colour) && cdSetFillHatch(im, hatch) ? 1 : 0;
}
int cdSetShapeEdgeAttrib(cdImageStruct* im, int type, int width, int colour, int visibility)
{
    return cdSetEdgeType(im, type) && cdSetEdgeWidth(im, width) && cdSetEdgeColor(im, colour) &&
                   cdSetEdgeVis(im, visibility)
               ? 1
               : 0;
}
int cdSetTextAttrib(cdImageStruct* im, int font, int colour, int height)
{
    return cdSetTextFont(im, font) && cdSetTextColor(im, colour) && cdSetTextHeight(im, height) ? 1 : 0;
}
int cdSetMarkerAttrib(cdImageStruct* im, int type, int size, int colour)
{
    return cdSetMarkerType(im, type) && cdSetMarkerSize(im, size) && cdSetMarkerColor(im, colour) ? 1 : 0;
}

int cdSetTextOrient(cdImageStruct* im, int xup, int yup, int xbase, int ybase)
{
    if (im == nullptr) return 0;
    return addWords(im, 5, 16, xup, yup, xbase, ybase) ? 1 : 0;
}

int cdLine(cdImageStruct* im, int x1, int y1, int x2, int y2)
{
    if (im == nullptr || !inBounds(im, x1, y1) || !inBounds(im, x2, y2)) return 0;
    return addWords(im, 4, 1, x1, y1, x2, y2) ? 1 : 0;
}

int cdCircle(cdImageStruct* im, int cx, int cy, int r)
{
    if (im == nullptr || !inBounds(im, cx, cy)) return 0;
    return addWords(im, 4, 12, cx, cy, r) ? 1 : 0;
}

int cdArc3Pt(cdImageStruct* im, int sx, int sy, int ix, int iy, int ex, int ey)
{
    if (im == nullptr || !inBounds(im, sx, sy) || !inBounds(im, ix, iy) || !inBounds(im, ex, ey)) return 0;
    return addWords(im, 4, 13, sx, sy, ix, iy, ex, ey) ? 1 : 0;
}

int cdArc3PtClose(cdImageStruct* im, int sx, int sy, int ix, int iy, int ex, int ey, int close)
{
    if (im == nullptr || (close != 0 && close != 1)) return 0;
    if (!inBounds(im, sx, sy) || !inBounds(im, ix, iy) || !inBounds(im, ex, ey)) return 0;
    return addWords(im, 4, 14, sx, sy, ix, iy, ex, ey, close) ? 1 : 0;
}

int cdEllipse(cdImageStruct* im, int cx, int cy, int d1x, int d1y, int d2x, int d2y)
{
    if (im == nullptr || !inBounds(im, cx, cy) || !inBounds(im, d1x, d1y) || !inBounds(im, d2x, d2y)) return 0;
    return addWords(im, 4, 17, cx, cy, d1x, d1y, d2x, d2y) ? 1 : 0;
}

std::string CGM_TextInCharset(const cdImageStruct* im, const char* text)
{
    std::string out;
    if (text == nullptr) return out;
    const bool latin1 = im == nullptr || im->charset == CgmCharsetLatin1;
    for (const char* p = text; *p != 0; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const char16_t u = MacRomanToUnicode(c);
        out += latin1 && u >= 0xA0 && u <= 0xFF ? static_cast<char>(u) : '?';
    }
    return out;
}

int cdText(cdImageStruct* im, int x, int y, const char* text)
{
    if (im == nullptr || text == nullptr || !inBounds(im, x, y)) return 0;
    const size_t n = std::strlen(text);
    if (n > size_t(kMaxTextLength)) return 0;
    // A text with letters of the upper half selects the set that holds
    // them, once a picture.
    bool upper = false;
    for (size_t i = 0; i < n; ++i) upper = upper || (static_cast<unsigned char>(text[i]) & 0x80) != 0;
    if (upper && im->charset == CgmCharsetLatin1 && im->altcharset != 2) {
        Element a(5, 20, 2);
        a.word(2);
        if (!add(im, a)) return 0;
        im->altcharset = 2;
    }
    Element e = Element::longForm(4, 4, int(n + 9));
    e.word(x);
    e.word(y);
    e.word(1);
    e.byte(255);
    e.word(int(n));
    e.text(text, n);
    e.align();
    return add(im, e) ? 1 : 0;
}

int cdPolyLine(cdImageStruct* im, const cdPointStruct* pts, int n) { return points(im, 1, pts, n, 2); }
int cdPolygon(cdImageStruct* im, const cdPointStruct* pts, int n) { return points(im, 7, pts, n, 3); }
int cdPolyMarker(cdImageStruct* im, const cdPointStruct* pts, int n) { return points(im, 3, pts, n, 1); }

int cdPolygonSet(cdImageStruct* im, const cdPointStruct* pts, int n)
{
    if (im == nullptr || pts == nullptr || n < 3 || n > 5461) return 0;
    for (int i = 0; i < n; ++i)
        if (!inBounds(im, pts[i].x, pts[i].y)) return 0;
    return addPoints(im, 8, pts, n, true) ? 1 : 0;
}

int cdMarker(cdImageStruct* im, int x, int y)
{
    const cdPointStruct p{x, y, 0};
    return cdPolyMarker(im, &p, 1);
}

int cdRectangle(cdImageStruct* im, int x1, int y1, int x2, int y2)
{
    if (im == nullptr || !inBounds(im, x1, y1) || !inBounds(im, x2, y2)) return 0;
    return addWords(im, 4, 11, x1, y1, x2, y2) ? 1 : 0;
}

int cdImageLine(cdImageStruct* im, int x1, int y1, int x2, int y2, int colour)
{
    if (im == nullptr) return 0;
    const int type = im->ltype;
    if (cdSetLineType(im, 1) == 0 || cdSetLineColor(im, colour) == 0) return 0;
    const int drawn = cdLine(im, x1, y1, x2, y2);
    cdSetLineType(im, type);
    return drawn;
}

int cdImageDashedLine(cdImageStruct* im, int x1, int y1, int x2, int y2, int colour)
{
    if (cdSetLineColor(im, colour) == 0) return 0;
    return cdLine(im, x1, y1, x2, y2);
}

int cdImageRectangle(cdImageStruct* im, int x1, int y1, int x2, int y2, int colour)
{
    return cdImageLine(im, x1, y1, x2, y1, colour) && cdImageLine(im, x2, y1, x2, y2, colour) &&
                   cdImageLine(im, x2, y2, x1, y2, colour) && cdImageLine(im, x1, y2, x1, y1, colour)
               ? 1
               : 0;
}
