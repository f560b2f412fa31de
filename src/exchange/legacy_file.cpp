// The legacy drawing file as a container: header, codings, buffer, record
// frames, class table and index table.
#include "exchange/legacy_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "base/international_strings.h"
#include "commands/progress.h"
#include "exchange/legacy_format.h"
#include "ui/message_box.h"

namespace {

// The header is sixteen big-endian words: the magic, the version, the stream offset and then the
// offsets of sections 1 to 6. The words after those stay zero.
constexpr size_t kHeaderSize = 64;
constexpr long kStreamOffset = 64;
// The low four bits are not part of the match. openRead masks them off and takes them as the unit
// code, so the constant must keep them zero.
constexpr uint32_t kMagic = 0x00ABCDE0;
constexpr uint32_t kNewestVersion = 6;
constexpr uint32_t kWrittenVersion = 5;
constexpr size_t kReadBlock = 64 * 1024;
constexpr size_t kWriteBlock = 64 * 1024;

// The position in this list is the class id, so entries may not be moved or removed. The empty
// strings hold ids without a name, and SARNIX_ClassOfName passes over them.
const char* const kClassNames[kSarnixClassCount] = {
    "class", "scrllbox", "cmboctl", "cursor", "window", "menu", "dialog", "btnctl", "stxtctl", "chkctl",
    "etxtctl", "lboxctl", "rboxctl", "gboxctl", "sldctl", "actctl", "thrmctl", "picctl", "colorTable",
    "cTabIterator", "cTabIPointer", "colortbl", "colorent", "layer", "layrtbl", "gobject", "curve", "line",
    "arc", "arc3pt", "arctan", "arcctr", "point", "ellipse", "chain", "textEd", "style", "dimen", "ldimen",
    "rdimen", "raddimen", "diadimen", "adimen", "arclendimen", "contain", "clump", "symbcopy", "symbmast",
    "instanc2", "wall", "grid", "sieve", "group", "viewobj", "view", "sheet", "model", "document", "wplane",
    "vdefs", "file", "units", "hatch", "fill", "snap", "win", "meta", "bitmap", "myCurve", "spline",
    "surface", "pcurve", "nurbsurf", "light", "volume", "pnode", "ppoint", "pline", "pcircle", "pcons",
    "ballon", "supGDT", "gdt", "label", "getinfo", "rect", "poly", "", "", "", "", "", "", "", "",
    "RegData", "", "", "", "pict",
};

// The one file open at a time.
io_buf* gOpen = nullptr;

// The sections in the order of the handler table; reading visits them from
// the last to the first.
constexpr int kSectionOrder[6] = {6, 4, 3, 2, 5, 1};

int ioTypeTbl(io_buf* buf, int message);
int ioIndexTbl(io_buf* buf, int message);

// Sections 1 and 5 are handled here and the other four come from the hooks. A hook that was not
// set gives a null handler, so callers test the result before they use it.
IoSectionHandler handlerOf(int code)
{
    const SarnixSectionHooks& h = SARNIX_SectionHooks();
    switch (code) {
    case 1: return ioTypeTbl;
    case 2: return h.layerTable;
    case 3: return h.symbolTable;
    case 4: return h.documentVariables;
    case 5: return ioIndexTbl;
    case 6: return h.viewDefinitions;
    default: return nullptr;
    }
}

// Used for the open and close messages, which need no file position. Reading and writing the
// sections go through loops of their own, because each section has an offset to find or to record.
void sendAll(io_buf* buf, int message)
{
    for (int code : kSectionOrder)
        if (IoSectionHandler h = handlerOf(code)) h(buf, message);
}

// Header words and raw reals are big-endian whatever the machine. Each byte is widened before the
// shift, since a byte of 0x80 or more moved up by 24 would not fit a signed int.
uint32_t wordAt(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void putWord(unsigned char* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Writing: the bytes waiting for the file go out; a failed write is kept.
void flushOut(io_buf* buf)
{
    if (buf->file == nullptr) return;
    if (!buf->out.empty()) {
        const size_t n = std::fwrite(buf->out.data(), 1, buf->out.size(), buf->file);
        if (n != buf->out.size()) buf->writeFailed = true;
        // outBase is the file offset of the first waiting byte, so outBase plus out.size() is the
        // current write position. It advances after a failed write too, which keeps positions
        // consistent until ioClose reports writeFailed.
        buf->outBase += long(buf->out.size());
        buf->out.clear();
    }
    if (std::fflush(buf->file) != 0 || std::ferror(buf->file) != 0) buf->writeFailed = true;
}

void fileWrite(io_buf* buf, const unsigned char* data, size_t n)
{
    buf->out.insert(buf->out.end(), data, data + n);
    if (buf->out.size() >= kWriteBlock) flushOut(buf);
}

// Writing: the flushed bytes from `from` on move by `by` (either way), and
// the file goes on from their new end.
void shiftFlushed(io_buf* buf, long from, long by)
{
    // Requires an empty out buffer, which ioReleaseOutput ensures by flushing first. Only then is
    // outBase the true end of the written bytes.
    const long end = buf->outBase;
    std::vector<unsigned char> chunk(kWriteBlock);
    auto move = [&](long at, long n) {
        // The seek between the read and the write is needed for positioning and also because C
        // requires one when a stream opened for update changes direction.
        if (std::fseek(buf->file, at, SEEK_SET) != 0 ||
            std::fread(chunk.data(), 1, size_t(n), buf->file) != size_t(n) ||
            std::fseek(buf->file, at + by, SEEK_SET) != 0 ||
            std::fwrite(chunk.data(), 1, size_t(n), buf->file) != size_t(n))
            buf->writeFailed = true;
    };
    const long block = long(kWriteBlock);
    if (by > 0) {
        // Growing: from the end back, so nothing is overwritten unread.
        for (long at = end; at > from && !buf->writeFailed;) {
            const long n = std::min(at - from, block);
            at -= n;
            move(at, n);
        }
    } else {
        // Shrinking runs from the front, so each chunk lands on bytes that were already read.
        // Going backwards here would overwrite the next chunk before it was copied.
        for (long at = from; at < end && !buf->writeFailed; at += block)
            move(at, std::min(end - at, block));
    }
    // When the bytes moved back, the old tail is still in the file past this position. Later
    // output covers some of it and ioClose cuts off the rest.
    buf->outBase = end + by;
    if (std::fseek(buf->file, buf->outBase, SEEK_SET) != 0) buf->writeFailed = true;
}

void showProgress(io_buf* buf, long value)
{
    // Cheap enough to call often, because a value below the next step returns at once. For a file
    // of 5000 bytes the step is 50, and below 100 bytes it is 1.
    if (value < buf->progressNext) return;
    // About a hundred updates for the whole file.
    buf->progressNext = value + (buf->geofPos / 100 > 0 ? buf->geofPos / 100 : 1);
    const std::string label = ISTR_Text(kSarnixProgressLabel);
    PROMPT_ShowStatus(kStatusDialog, label.c_str(), buf->geofPos, 100, value);
    buf->progressShown = true;
}

void hideProgress(io_buf* buf)
{
    if (!buf->progressShown) return;
    PROMPT_ClearStatus(kStatusDialog);
    buf->progressShown = false;
}

// Frees what the buffer holds; the file is closed by the caller.
void release(io_buf* buf)
{
    // The buffer owns the styles in its table but knows nothing of their type, so they are freed
    // through the callback. This must happen before the delete, and the caller's pointer is dead
    // afterwards.
    if (buf->releaseStyle != nullptr) {
        for (void* s : buf->styleTable) buf->releaseStyle(s);
        // A style record that no reference claimed.
        if (buf->gStyle != nullptr) buf->releaseStyle(buf->gStyle);
    }
    SARNIX_ClearFormatCodes();
    if (gOpen == buf) gOpen = nullptr;
    delete buf;
}

// sectionsOpened says whether IO_OPEN_READ has been sent, so that handlers get a close only for an
// open they saw. They are told before the release because they receive the buffer itself.
void failOpen(io_buf* buf, bool sectionsOpened)
{
    hideProgress(buf);
    if (sectionsOpened) sendAll(buf, IO_CLOSE_READ);
    if (buf->file != nullptr) std::fclose(buf->file);
    buf->file = nullptr;
    release(buf);
}

void alert(unsigned textId, unsigned titleId)
{
    const std::string text = ISTR_Text(textId);
    const std::string title = ISTR_Text(titleId);
    SYS_AlertDialog(1, text.c_str(), title.c_str());
}

int openRead(io_buf* buf)
{
    buf->file = std::fopen(buf->path.c_str(), "rb");
    if (buf->file == nullptr) {
        release(buf);
        return 0;
    }
    buf->in.attach(buf->file);
    unsigned char header[kHeaderSize];
    // The version is not looked at before the magic matches, so a file of another kind fails
    // without a message, while a newer drawing gets an alert.
    if (!buf->in.read(header, kHeaderSize) || (wordAt(header) & ~0xFu) != kMagic) {
        failOpen(buf, false);
        return 0;
    }
    buf->unitCode = header[3] & 0x0F;
    buf->version = wordAt(header + 4);
    buf->sarnixreadUnits = buf->unitCode == 1 ? 1 : 0;
    if (buf->version > kNewestVersion) {
        alert(kSarnixTooNewText, kSarnixTooNewTitle);
        failOpen(buf, false);
        return 0;
    }
    buf->mode = 'r';
    // Every handler sees the open message before any section is read, including handlers whose
    // section turns out to be absent.
    sendAll(buf, IO_OPEN_READ);
    if (std::fseek(buf->file, 0, SEEK_END) != 0) {
        failOpen(buf, true);
        return 0;
    }
    // The file size is the outer limit for everything read later: ioBytesLeft falls back to it
    // when no record is entered.
    buf->geofPos = std::ftell(buf->file);
    // The seek to the end went past the reader, so its block no longer matches the file position.
    // Attaching again drops the block and takes the new position.
    buf->in.attach(buf->file);
    buf->progressNext = 0;
    showProgress(buf, 0);
    // Backwards through kSectionOrder gives 1, 5, 2, 3, 4, 6. The class and index tables are
    // therefore in place before any hooked section is read, and ioReadFrame needs the index table
    // to resolve chunked records.
    for (int i = 5; i >= 0; --i) {
        const int code = kSectionOrder[i];
        const uint32_t offset = wordAt(header + 8 + 4 * code);
        buf->sectionOffsets[code] = offset;
        // Zero means the file has no such section, and its handler gets no IO_READ.
        if (offset == 0) continue;
        // A section has to start after the header and before the end of the file. An offset
        // outside that range is reported as a truncated file and ends the open.
        if (long(offset) >= buf->geofPos || offset < kHeaderSize) {
            hideProgress(buf);
            alert(kSarnixTruncatedText, kSarnixTruncatedTitle);
            failOpen(buf, true);
            return 0;
        }
        // The seek also clears the end mark left by the previous section, so the check after the
        // handler speaks of this section alone.
        if (buf->in.seek(long(offset))) {
            if (IoSectionHandler h = handlerOf(code)) {
                h(buf, IO_READ);
                // A table that runs past the end of the file was cut short:
                // the records it describes (the class table names every
                // record's kind) cannot be trusted, so the file is damaged.
                if (ioFailed(buf)) buf->corrupt = true;
            }
        }
        showProgress(buf, long(offset));
    }
    const uint32_t stream = wordAt(header + 8);
    // Unlike a section, the stream may start exactly at the end of the file, in which case there
    // are no records. On success the reader stands at the first record frame.
    if (long(stream) > buf->geofPos || stream < kHeaderSize || !buf->in.seek(long(stream))) {
        failOpen(buf, true);
        return 0;
    }
    // Set only once the open has succeeded, so a failed attempt does not keep the next ioOpen from
    // working.
    gOpen = buf;
    return 1;
}

int openWrite(io_buf* buf)
{
    // The magic word is left zero here and written by ioClose. Until then openRead refuses the
    // file, so an unfinished drawing is not taken for a complete one.
    buf->version = kWrittenVersion;
    unsigned char header[kHeaderSize] = {};
    putWord(header + 4, kWrittenVersion);
    putWord(header + 8, kStreamOffset);
    // Read as well: a held value of another length moves what follows it.
    buf->file = std::fopen(buf->path.c_str(), "w+b");
    if (buf->file == nullptr) {
        release(buf);
        return 0;
    }
    // The placeholder takes up the full 64 bytes, so the first record lands at kStreamOffset.
    // ioClose overwrites it in place.
    fileWrite(buf, header, kHeaderSize);
    flushOut(buf);
    if (buf->writeFailed) {
        std::fclose(buf->file);
        buf->file = nullptr;
        release(buf);
        return 0;
    }
    buf->mode = 'w';
    sendAll(buf, IO_OPEN_WRITE);
    gOpen = buf;
    return 1;
}

// The section of the class table: a count, then per entry its name and,
// from header version 1 on, its version.
int ioTypeTbl(io_buf* buf, int message)
{
    switch (message) {
    case IO_WRITE: {
        putlong(long(buf->classTable.size()), buf);
        for (const IoClass& c : buf->classTable) {
            const char* name = SARNIX_ClassName(c.classId);
            SARNIX_WriteCounted(buf, name, unsigned(std::strlen(name)));
            // The cast makes large versions negative in the file, and the unsigned cast on reading
            // undoes it: 40000 is stored as -25536 and comes back as 40000.
            if (buf->version != 0) putlong(int16_t(c.version), buf);
        }
        return 0;
    }
    case IO_READ: {
        buf->classTable.clear();
        const long count = getlong(buf);
        // Every entry takes at least its name's count.
        if (ioFailed(buf) || count > kIoMaxClasses || !ioCountFits(buf, count, 1)) return -2;
        buf->classTable.reserve(size_t(count));
        for (long i = 0; i < count && !ioFailed(buf); ++i) {
            char name[256 + 1];
            SARNIX_ReadCounted(buf, name, 256);
            IoClass c;
            // A name that is not known becomes class 0, but its entry is still added, so the
            // entries after it keep their positions in the table.
            c.classId = SARNIX_ClassOfName(name);
            if (buf->version != 0) c.version = uint16_t(getlong(buf));
            buf->classTable.push_back(c);
        }
        // A table that stops halfway is emptied rather than kept in part. openRead sees the same
        // failure and marks the buffer corrupt.
        if (ioFailed(buf)) {
            buf->classTable.clear();
            return -2;
        }
        return 0;
    }
    case IO_CLOSE_READ:
    case IO_CLOSE_WRITE: buf->classTable.clear(); return 0;
    default: return 0;
    }
}

// The section of the index table: a reserved word, the count and the total
// length of each chunked record by its continuation index.
int ioIndexTbl(io_buf* buf, int message)
{
    switch (message) {
    case IO_WRITE:
        // The reader skips this word without looking at it, but it has to be present or the count
        // would be read from the wrong place.
        putlong(0, buf);
        putlong(long(buf->indexTable.size()), buf);
        // Totals pass through the signed 32-bit coding and are cast back to unsigned on reading,
        // so all 32 bits survive.
        for (uint32_t total : buf->indexTable) putlong(long(int32_t(total)), buf);
        return 0;
    case IO_READ: {
        buf->indexTable.clear();
        getlong(buf);
        const long count = getlong(buf);
        if (ioFailed(buf) || !ioCountFits(buf, count, 1)) return -2;
        buf->indexTable.reserve(size_t(count));
        for (long i = 0; i < count && !ioFailed(buf); ++i) buf->indexTable.push_back(uint32_t(getlong(buf)));
        if (ioFailed(buf)) buf->indexTable.clear();
        return 0;
    }
    case IO_CLOSE_READ:
    case IO_CLOSE_WRITE: buf->indexTable.clear(); return 0;
    default: return 0;
    }
}

// Levels are held by pointer, so a reference to one stays valid while the vector grows. Index 0 is
// created but unused for data, because depth 0 writes straight to the file buffer.
io_buf::RecordLevel& level(io_buf* buf, unsigned depth)
{
    while (buf->bufStack.size() <= depth) buf->bufStack.push_back(std::make_unique<io_buf::RecordLevel>());
    return *buf->bufStack[depth];
}

// Appends bytes to the record level `depth` (0: the file).
void emit(io_buf* buf, const unsigned char* data, size_t n);

// High words of doubles whose low word is zero; the index is the whole one-byte code. Index 1 is
// 1.0, index 5 is 0.25 and index 9 is -1.0. Zero appears several times, and the encoder takes the
// first match.
constexpr uint32_t kSpecialReals[16] = {
    0x00000000, 0x3FF00000, 0x40000000, 0x00000000, 0x00000000, 0x3FD00000, 0x3FE00000, 0x3FE80000,
    0x80000000, 0xBFF00000, 0xC0000000, 0x00000000, 0x00000000, 0xBFD00000, 0xBFE00000, 0xBFE80000,
};

// Each of these is written as 0xFF followed by its position counted from 1, so 0xA1 becomes FF 02.
// Since 0xFF is in the list itself, a 0xFF in encoded text starts a pair.
constexpr unsigned char kSpecialChars[5] = {0xFF, 0xA1, 0xB1, 0xAF, 0xD1};

int escapeIndex(unsigned char c)
{
    for (int i = 0; i < 5; ++i)
        if (kSpecialChars[i] == c) return i + 1;
    return 0;
}

// The writer here produces only codes 1 to 5. Codes 6 to 25 are also accepted and give the letters
// G to Z (6 + 65 is 71, which is G), and any other code gives 0xA5.
unsigned char unescape(int x)
{
    const signed char s = static_cast<signed char>(x);
    if (s >= 1 && s <= 5) return kSpecialChars[s - 1];
    if (s >= 6 && s <= 25) return static_cast<unsigned char>(s + 65);
    return 0xA5;
}

// Reads n file bytes of a counted string (escape pairs yield one character)
// and hands each character to `put`.
template <class Put>
void readEscaped(io_buf* buf, long n, Put put)
{
    // n counts file bytes, not characters, so an escape pair uses two. A 0xFF as the very last
    // byte has no partner and is passed on as it is. put runs at most n times, which lets callers
    // size their memory by n.
    while (n > 0) {
        const int c = buf->in.get();
        --n;
        if (c < 0) return;
        if (c == 0xFF && n > 0) {
            const int x = buf->in.get();
            --n;
            if (x < 0) return;
            put(unescape(x));
        } else {
            put(static_cast<unsigned char>(c));
        }
    }
}

}  // namespace

// The hooks have to be filled before ioOpen, since the sections are read during the open and a
// null hook means its section is passed over.
SarnixSectionHooks& SARNIX_SectionHooks()
{
    static SarnixSectionHooks hooks;
    return hooks;
}

const char* SARNIX_ClassName(unsigned classId)
{
    return classId < unsigned(kSarnixClassCount) ? kClassNames[classId] : "";
}

uint16_t SARNIX_ClassOfName(const char* name)
{
    // "point" gives 0 although the table has an entry of that name, and so does any unknown name.
    // A result of 0 therefore does not prove that the file said "class".
    if (name == nullptr || name[0] == 0 || std::strcmp(name, "point") == 0) return 0;
    // Only the first eight characters count, so "cTabIter" finds "cTabIterator". New names must
    // differ within their first eight characters, because the lowest id wins.
    for (int i = 0; i < kSarnixClassCount; ++i)
        if (kClassNames[i][0] != 0 && std::strncmp(kClassNames[i], name, 8) == 0) return uint16_t(i);
    return 0;
}

// Starts at the stream's current position, not at the start of the file. The reader borrows the
// stream; ioClose or failOpen closes it.
void SarnixReader::attach(std::FILE* f)
{
    file = f;
    block.resize(kReadBlock);
    blockStart = f ? std::ftell(f) : 0;
    if (blockStart < 0) blockStart = 0;
    next = filled = 0;
    endHit = errorHit = false;
}

// Call only when the block is used up (next equals filled). It returns the first new byte already
// consumed, which read() puts back before copying. The end mark comes from trying to read past the
// last byte, not from reading the last byte.
int SarnixReader::refill()
{
    blockStart += long(filled);
    next = filled = 0;
    if (file == nullptr) {
        endHit = true;
        return -1;
    }
    filled = std::fread(block.data(), 1, block.size(), file);
    if (filled == 0) {
        if (std::ferror(file)) errorHit = true;
        endHit = true;
        return -1;
    }
    return block[next++];
}

// Returns false when the file ends before n bytes; what was copied until then stays in the output.
bool SarnixReader::read(unsigned char* out, size_t n)
{
    while (n > 0) {
        if (next == filled) {
            const int c = refill();
            if (c < 0) return false;
            --next;
        }
        const size_t take = std::min(n, filled - next);
        std::memcpy(out, block.data() + next, take);
        next += take;
        out += take;
        n -= take;
    }
    return true;
}

bool SarnixReader::seek(long offset)
{
    if (offset < 0 || file == nullptr) return false;
    endHit = false;
    // A target inside the loaded block only moves the index: with a block of 65536 bytes starting
    // at 65536, offset 70000 sets next to 4464. The stream itself stays at the block's end, where
    // the next refill goes on.
    if (offset >= blockStart && offset <= blockStart + long(filled)) {
        next = size_t(offset - blockStart);
        return true;
    }
    if (std::fseek(file, offset, SEEK_SET) != 0) return false;
    blockStart = offset;
    next = filled = 0;
    return true;
}

// Returns 1 and sets *out on success, otherwise 0 with *out untouched. Only one buffer can be
// open, so a second call fails until ioClose.
int ioOpen(io_buf** out, const char* path, int pathLength, unsigned flags)
{
    if (out == nullptr || path == nullptr || pathLength <= 0 || gOpen != nullptr) return 0;
    if ((flags & (kIoOpenRead | kIoOpenWrite)) == 0) return 0;
    auto* buf = new io_buf;
    buf->mode = char(flags & 0xFF);
    buf->openFlags = flags;
    buf->path.assign(path, strnlen(path, size_t(pathLength)));
    // Reading wins when both flags are given. On failure the opener has already deleted the
    // buffer, so it must not be used below.
    const int ok = (flags & kIoOpenRead) != 0 ? openRead(buf) : openWrite(buf);
    if (ok == 1) *out = buf;
    return ok;
}

int ioClose(io_buf* buf)
{
    if (buf == nullptr) return 0;
    bool written = true;
    if (buf->file != nullptr && buf->mode == 'w') {
        // A record left open is finished rather than lost.
        while (buf->bufDepth > 0) ioWriteBufA(buf, 1);
        // The end of the stream takes the shape of a frame, a tag and a length. ioReadFrame reads
        // both and stops at the negative tag without marking the file corrupt.
        putlong(-1, buf);
        putlong(-1, buf);
        for (int code : kSectionOrder) {
            IoSectionHandler h = handlerOf(code);
            if (h == nullptr) continue;
            // Taken before the handler writes, and counting the bytes still waiting in memory, so
            // it is the file offset at which the section begins.
            buf->sectionOffsets[code] = uint32_t(buf->outBase + long(buf->out.size()));
            h(buf, IO_WRITE);
        }
        // ftruncate works on the descriptor and does not see stdio's buffer, so everything has to
        // be flushed before the file is cut.
        flushOut(buf);
        const long end = buf->outBase;
        // Nothing is left past the end of a stream that moved back.
        if (::ftruncate(::fileno(buf->file), end) != 0) buf->writeFailed = true;
        // The real header goes out last, because the section offsets are known only now and
        // ioWriteBufA may have raised the version on the way.
        unsigned char header[kHeaderSize] = {};
        putWord(header, kMagic | (buf->version <= 2 ? 0xF : 0));
        putWord(header + 4, buf->version);
        putWord(header + 8, kStreamOffset);
        for (int code = 1; code <= 6; ++code) putWord(header + 8 + 4 * code, buf->sectionOffsets[code]);
        if (std::fseek(buf->file, 0, SEEK_SET) != 0) buf->writeFailed = true;
        // The file position is back at 0, and outBase has to follow it before fileWrite and
        // flushOut are used again.
        buf->outBase = 0;
        fileWrite(buf, header, kHeaderSize);
        flushOut(buf);
        if (std::fseek(buf->file, end, SEEK_SET) != 0) buf->writeFailed = true;
        written = !buf->writeFailed;
    }
    hideProgress(buf);
    sendAll(buf, buf->mode == 'r' ? IO_CLOSE_READ : IO_CLOSE_WRITE);
    // Closing can bring up a write error that was delayed until now, so when writing its result
    // counts towards success.
    if (buf->file != nullptr && std::fclose(buf->file) != 0 && buf->mode == 'w') written = false;
    buf->file = nullptr;
    release(buf);
    return written ? 1 : 0;
}

// Returns the position in the class table, or -1 when the class is absent and create is 0. Entries
// are only appended, so a position once returned stays valid while the file is written.
int ioFindClass(io_buf* buf, unsigned short classId, int create)
{
    for (size_t i = 0; i < buf->classTable.size(); ++i)
        if (buf->classTable[i].classId == classId) return int(i);
    if (create == 0) return -1;
    IoClass c;
    c.classId = classId;
    buf->classTable.push_back(c);
    return int(buf->classTable.size() - 1);
}

// When writing, the first call for a class fixes the version that goes into the file, and later
// defaults are ignored. When reading, the default is not used: a class missing from the table
// gives 0.
unsigned ioVersion(io_buf* buf, unsigned short classId, unsigned defaultVersion)
{
    const int index = ioFindClass(buf, classId, buf->mode == 'w' ? 1 : 0);
    if (index < 0) return 0;
    IoClass& c = buf->classTable[size_t(index)];
    // A class that a frame named first takes its version from the routine.
    if (buf->mode == 'w' && !c.versioned) {
        c.version = uint16_t(defaultVersion);
        c.versioned = true;
    }
    return c.version;
}

// Opens a record; bytes written from now on collect in its level until ioWriteBufA. The level's
// memory is reused, and continuation is not reset here because ioWriteBufA sets it itself.
void ioPushBufA(io_buf* buf, unsigned tag)
{
    ++buf->bufDepth;
    io_buf::RecordLevel& l = level(buf, buf->bufDepth);
    l.used = 0;
    l.tag = tag;
}

namespace {

void emit(io_buf* buf, const unsigned char* data, size_t n)
{
    if (buf->bufDepth == 0)
        fileWrite(buf, data, n);
    else
        ioWrite(buf, data, unsigned(n));
}


}  // namespace

// Closes the current level into the one around it. With final 0 only a chunk leaves and the record
// stays open at the same depth. Returns the number of bytes passed down, frame included.
int ioWriteBufA(io_buf* buf, int final)
{
    if (buf->bufDepth == 0) return 0;
    io_buf::RecordLevel& l = *buf->bufStack[buf->bufDepth];
    // Lowered before anything is emitted, so the frame and body go to the enclosing record, or to
    // the file at depth 0.
    --buf->bufDepth;
    const size_t len = l.used;
    int frame = 0;
    unsigned char bytes[5];
    // Chunks after the first carry no frame; they only add to the total. If the chunks hold 4000
    // and 300 bytes, the frame names an index and indexTable at that index ends at 4300.
    if (l.continuation != 0) {
        buf->indexTable[l.continuation] += uint32_t(len);
    } else {
        int n = SARNIX_EncodeLong(int32_t(l.tag), bytes);
        emit(buf, bytes, size_t(n));
        frame += n;
        uint32_t length = uint32_t(len);
        if (final == 0) {
            // Index 0 is filled with a dummy because a continuation of 0 means the record is not
            // chunked. ioReadFrame rejects index 0 for the same reason.
            if (buf->indexTable.empty()) buf->indexTable.push_back(0);
            l.continuation = uint32_t(buf->indexTable.size());
            buf->indexTable.push_back(0);
            if (buf->version < 2) buf->version = 2;
            length = l.continuation | kIoIndexFrame;
            buf->indexTable[l.continuation] += uint32_t(len);
        }
        n = SARNIX_EncodeLong(int32_t(length), bytes);
        emit(buf, bytes, size_t(n));
        frame += n;
    }
    // The level's bytes go down before it can be opened again.
    emit(buf, l.bytes.data(), len);
    if (final != 0) {
        l.continuation = 0;
        if (buf->bufDepth == 0) ++buf->topRecords;
    } else {
        const uint32_t k = l.continuation;
        // The push clears used, and the index is then put back so that the next chunk adds to the
        // same total.
        ioPushBufA(buf, l.tag);
        buf->bufStack[buf->bufDepth]->continuation = k;
    }
    return frame + int(len);
}

void ioWrite(io_buf* buf, const unsigned char* data, unsigned length)
{
    if (buf->bufDepth == 0) {
        fileWrite(buf, data, length);
        return;
    }
    io_buf::RecordLevel* l = buf->bufStack[buf->bufDepth].get();
    auto append = [](io_buf::RecordLevel* to, const unsigned char* from, size_t n) {
        if (to->bytes.size() < to->used + n) {
            // Room grows in steps of 512: needing 700 bytes gives 1024. Capping at kIoRecordRoom
            // is enough, because append is called only when the sum fits in it.
            size_t room = (to->used + n + 511) / 512 * 512;
            if (room > kIoRecordRoom) room = kIoRecordRoom;
            to->bytes.resize(room);
        }
        std::memcpy(to->bytes.data() + to->used, from, n);
        to->used += n;
    };
    if (l->used + length <= kIoRecordRoom) {
        append(l, data, length);
        return;
    }
    // Without enough room the level leaves as a chunk first, even if partly filled. The level is
    // fetched again after each such call because that call reopens it.
    ioWriteBufA(buf, 0);
    l = buf->bufStack[buf->bufDepth].get();
    while (length > kIoRecordRoom) {
        append(l, data, kIoRecordRoom);
        data += kIoRecordRoom;
        length -= kIoRecordRoom;
        ioWriteBufA(buf, 0);
        l = buf->bufStack[buf->bufDepth].get();
    }
    append(l, data, length);
}

// Reserves zero bytes at the current place in the file output for a value known only later. It
// works below the record levels, so bytes in open records are not counted. A second hold is
// ignored while one is open.
void ioHoldOutput(io_buf* buf, size_t reserve)
{
    if (buf == nullptr || buf->holding) return;
    buf->holding = true;
    buf->heldAt = buf->outBase + long(buf->out.size());
    buf->heldLength = reserve;
    buf->out.resize(buf->out.size() + reserve, 0);
}

void ioReleaseOutput(io_buf* buf, const unsigned char* bytes, size_t length)
{
    if (buf == nullptr || !buf->holding) return;
    buf->holding = false;
    // By how much the bytes after the place have to move: 2 reserved and 3 delivered gives 1.
    // Offsets noted behind the place while it was held shift by the same amount.
    const long by = long(length) - long(buf->heldLength);
    // flushOut always sends the whole buffer, so the reserved place is either entirely in memory
    // or entirely in the file, never split.
    if (buf->heldAt >= buf->outBase) {
        // Still waiting in memory.
        const auto at = buf->out.begin() + (buf->heldAt - buf->outBase);
        if (by != 0) {
            buf->out.erase(at, at + long(buf->heldLength));
            buf->out.insert(buf->out.begin() + (buf->heldAt - buf->outBase), bytes, bytes + length);
        } else if (length > 0) {
            std::memcpy(&*at, bytes, length);
        }
        if (buf->out.size() >= kWriteBlock) flushOut(buf);
        return;
    }
    // Already in the file: what waits goes out first, then the file's bytes
    // after the place move when the lengths differ.
    flushOut(buf);
    if (buf->file == nullptr || buf->writeFailed) return;
    if (by != 0) shiftFlushed(buf, buf->heldAt + long(buf->heldLength), by);
    // After the value is put in place the stream returns to outBase, since flushOut writes
    // wherever the stream stands.
    if (std::fseek(buf->file, buf->heldAt, SEEK_SET) != 0 ||
        std::fwrite(bytes, 1, length, buf->file) != length ||
        std::fseek(buf->file, buf->outBase, SEEK_SET) != 0)
        buf->writeFailed = true;
}

void ioPutc(io_buf* buf, int c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    if (buf->bufDepth != 0) {
        io_buf::RecordLevel& l = *buf->bufStack[buf->bufDepth];
        // Fast path for memory the level already has. A full level goes through ioWrite, which
        // grows it or sends a chunk.
        if (l.used < l.bytes.size()) {
            l.bytes[l.used++] = b;
            return;
        }
    }
    ioWrite(buf, &b, 1);
}

int SARNIX_EncodeLong(int32_t value, unsigned char* out)
{
    // Small values are their own byte: 0 to 63 give 00 to 3F, and -64 to -1 give C0 to FF. The
    // first bytes between mark the longer forms.
    if (value >= -64 && value <= 63) {
        out[0] = static_cast<unsigned char>(value);
        return 1;
    }
    int64_t rest = value;
    unsigned char tail[4];
    int n = 0;
    // Low bytes are split off until the rest fits five signed bits. 1000 leaves E8 and a rest of
    // 3, giving 43 E8; -100 leaves 9C and a rest of -1, giving BF 9C.
    while (rest < -16 || rest > 15) {
        tail[n++] = static_cast<unsigned char>(rest & 0xFF);
        rest >>= 8;
    }
    out[0] = static_cast<unsigned char>((rest & 0xFF) ^ (0x30 + 0x10 * n));
    for (int i = 0; i < n; ++i) out[1 + i] = tail[n - 1 - i];
    return n + 1;
}

// Returns the bytes used, or 0 with *value untouched when the input is too short for the form its
// first byte announces.
int SARNIX_DecodeLong(const unsigned char* in, size_t size, int32_t* value)
{
    if (size == 0) return 0;
    const unsigned b = in[0];
    if (b <= 0x3F) {
        *value = int32_t(b);
        return 1;
    }
    if (b >= 0xC0) {
        *value = int32_t(b) - 256;
        return 1;
    }
    const unsigned high = b >> 4;
    // With four bytes behind it the first byte adds nothing, since those already hold the full 32
    // bits.
    if (high == 0x7 || high == 0x8) {
        if (size < 5) return 0;
        *value = int32_t(wordAt(in + 1));
        return 5;
    }
    const int n = (high == 0x4 || high == 0xB) ? 1 : (high == 0x5 || high == 0xA) ? 2 : 3;
    if (size < size_t(n) + 1) return 0;
    // First nibbles 8 and up mark negative numbers, whose low nibble counts from -16. For BF 9C
    // that is 15 - 16 = -1, then -1 * 256 + 156 = -100.
    int64_t v = int64_t(b & 0xF) - (high >= 8 ? 16 : 0);
    for (int i = 1; i <= n; ++i) v = v * 256 + in[i];
    *value = int32_t(v);
    return n + 1;
}

// Picks the first form that holds the value exactly: one byte for table values, nine for exponents
// outside the short range, two for short mantissas, else three to eight. Nothing is rounded. out
// needs room for nine bytes.
int SARNIX_EncodeReal(double value, unsigned char* out)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t H = uint32_t(bits >> 32);
    const uint32_t L = uint32_t(bits);
    const uint32_t e = (H >> 20) & 0x7FF;
    const unsigned char sign = (H & 0x80000000u) ? 0x80 : 0;
    if (L == 0 && (H & 0xFFFFF) == 0)
        for (int i = 0; i < 16; ++i)
            if (kSpecialReals[i] == H) {
                out[0] = static_cast<unsigned char>(i);
                return 1;
            }
    if (e <= 896 || e >= 1150) {
        out[0] = 0x80;
        for (int i = 0; i < 8; ++i) out[1 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        return 9;
    }
    // Two bytes do when only the top eight mantissa bits are used and the exponent fits four bits:
    // 3.0 has the high word 40080000 and becomes 18 80.
    if (L == 0 && (H & 0xFFF) == 0 && e >= 1016 && e <= 1031) {
        out[0] = static_cast<unsigned char>(sign | 0x10 | (e - 1016));
        out[1] = static_cast<unsigned char>(H >> 12);
        return 2;
    }
    // Lies between 1 and 253 here, so it fits the eight bits split over the first two bytes.
    const uint32_t t = e - 896;
    const unsigned char f[6] = {
        static_cast<unsigned char>(H >> 8), static_cast<unsigned char>(H),
        static_cast<unsigned char>(L >> 24), static_cast<unsigned char>(L >> 16),
        static_cast<unsigned char>(L >> 8), static_cast<unsigned char>(L),
    };
    int n = 6;
    while (n > 1 && f[n - 1] == 0) --n;
    // The middle digit is the number of bytes that follow, 2 to 7. 1000.0 has the high word
    // 408F4000, so t is 0x88 and one mantissa byte remains: 28 8F 40.
    out[0] = static_cast<unsigned char>(sign | (0x10 * (n + 1)) | (t >> 4));
    out[1] = static_cast<unsigned char>(((t & 0xF) << 4) | ((H >> 16) & 0xF));
    std::memcpy(out + 2, f, size_t(n));
    return n + 2;
}

int SARNIX_DecodeReal(const unsigned char* in, size_t size, double* value)
{
    if (size == 0) return 0;
    const unsigned b = in[0];
    uint32_t H = 0, L = 0;
    int used;
    if (b < 0x10) {
        H = kSpecialReals[b];
        used = 1;
    } else if ((b & 0x70) == 0x10) {
        if (size < 2) return 0;
        H = uint32_t(b & 0x80) << 24 | (1016 + (b & 0xF)) << 20 | uint32_t(in[1]) << 12;
        // The tests go from special to general: 0x80 with any low nibble is the raw form, and only
        // what remains carries a byte count in its middle bits.
        used = 2;
    } else if ((b & 0xF0) == 0x80) {
        if (size < 9) return 0;
        H = wordAt(in + 1);
        L = wordAt(in + 5);
        used = 9;
    } else {
        const int count = (b >> 4) & 7;
        if (size < size_t(count) + 1) return 0;
        const unsigned c1 = in[1];
        // Mantissa bytes that were dropped as trailing zeros come back from this zeroed array.
        unsigned char f[6] = {};
        for (int i = 0; i < count - 1; ++i) f[i] = in[2 + i];
        const uint32_t e = 896 + ((b & 0xF) * 16 + (c1 >> 4));
        H = uint32_t(b & 0x80) << 24 | e << 20 | (c1 & 0xF) << 16 | uint32_t(f[0]) << 8 | f[1];
        L = uint32_t(f[2]) << 24 | uint32_t(f[3]) << 16 | uint32_t(f[4]) << 8 | f[5];
        used = count + 1;
    }
    const uint64_t bits = uint64_t(H) << 32 | L;
    std::memcpy(value, &bits, sizeof bits);
    return used;
}

// Only the low 32 bits of value are written. Returns the number of bytes, 1 to 5.
int putlong(long value, io_buf* buf)
{
    unsigned char bytes[5];
    const int n = SARNIX_EncodeLong(int32_t(value), bytes);
    if (buf->bufDepth != 0) {
        io_buf::RecordLevel& l = *buf->bufStack[buf->bufDepth];
        if (l.used + size_t(n) <= l.bytes.size()) {
            std::memcpy(l.bytes.data() + l.used, bytes, size_t(n));
            l.used += size_t(n);
            return n;
        }
    }
    ioWrite(buf, bytes, unsigned(n));
    return n;
}

// Returns -1 at the end of the input, which is also a legal value, so callers that must tell them
// apart ask ioFailed afterwards.
long getlong(io_buf* buf)
{
    unsigned char bytes[5];
    const int first = buf->in.get();
    if (first < 0) return -1;
    bytes[0] = static_cast<unsigned char>(first);
    const unsigned high = unsigned(first) >> 4;
    const int more = (first <= 0x3F || first >= 0xC0) ? 0
                     : (high == 0x4 || high == 0xB) ? 1
                     : (high == 0x5 || high == 0xA) ? 2
                     : (high == 0x6 || high == 0x9) ? 3
                                                    : 4;
    for (int i = 1; i <= more; ++i) {
        const int c = buf->in.get();
        if (c < 0) return -1;
        bytes[i] = static_cast<unsigned char>(c);
    }
    int32_t v = 0;
    SARNIX_DecodeLong(bytes, size_t(more + 1), &v);
    return v;
}

int putfloat(const double* value, io_buf* buf)
{
    unsigned char bytes[9];
    const int n = SARNIX_EncodeReal(*value, bytes);
    if (buf->bufDepth != 0) {
        io_buf::RecordLevel& l = *buf->bufStack[buf->bufDepth];
        if (l.used + size_t(n) <= l.bytes.size()) {
            std::memcpy(l.bytes.data() + l.used, bytes, size_t(n));
            l.used += size_t(n);
            return n;
        }
    }
    ioWrite(buf, bytes, unsigned(n));
    return n;
}

// Returns the bytes consumed. If the input ends within the number, *out is 0.0 rather than a
// partly decoded value.
int getfloat(io_buf* buf, double* out)
{
    unsigned char bytes[9];
    const int first = buf->in.get();
    if (first < 0) {
        *out = 0.0;
        return 0;
    }
    bytes[0] = static_cast<unsigned char>(first);
    int more;
    if (first < 0x10)
        more = 0;
    else if ((first & 0x70) == 0x10)
        more = 1;
    else if ((first & 0xF0) == 0x80)
        more = 8;
    else
        more = (first >> 4) & 7;
    for (int i = 1; i <= more; ++i) {
        const int c = buf->in.get();
        if (c < 0) {
            *out = 0.0;
            return i;
        }
        bytes[i] = static_cast<unsigned char>(c);
    }
    SARNIX_DecodeReal(bytes, size_t(more + 1), out);
    return more + 1;
}

// Reverses the four low bytes and extends the sign: 0x11223344 becomes 0x44332211.
long inlong(long value)
{
    const uint32_t v = uint32_t(value);
    return long(int32_t((v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24)));
}

void ioShowProgress(io_buf* buf)
{
    showProgress(buf, buf->in.tell());
}

// Measured to the end of the innermost entered record, or of the file outside any record. A reader
// already past that end gets 0, not a negative number.
long ioBytesLeft(io_buf* buf)
{
    const long end = buf->recordEnds.empty() ? buf->geofPos : buf->recordEnds.back();
    const long left = end - buf->in.tell();
    return left > 0 ? left : 0;
}

// Call before reserving memory for a count from the file: 1000 entries of at least 1 byte do not
// fit in 200 remaining bytes. Dividing avoids the overflow that count * minBytes could have.
bool ioCountFits(io_buf* buf, long count, long minBytes)
{
    if (count < 0) return false;
    if (minBytes <= 0) return true;
    return count <= ioBytesLeft(buf) / minBytes;
}

// The end is clipped to the enclosing record's, so a nested record cannot reach past its owner.
// Call ioLeaveRecord only after a true result, or the owner's limit would be removed.
bool ioEnterRecord(io_buf* buf, long end)
{
    if (buf->recordEnds.size() >= size_t(kIoMaxNesting)) return false;
    const long outer = buf->recordEnds.empty() ? buf->geofPos : buf->recordEnds.back();
    buf->recordEnds.push_back(end < outer ? end : outer);
    return true;
}

// Restores only the limit. The read position stays where it is.
void ioLeaveRecord(io_buf* buf)
{
    if (!buf->recordEnds.empty()) buf->recordEnds.pop_back();
}

bool ioFailed(io_buf* buf)
{
    if (buf->mode == 'w') return buf->writeFailed;
    return buf->in.atEnd() || buf->in.failed();
}

// False has two meanings: with corrupt unchanged the stream ended or the read failed, and with
// corrupt set the frame itself was bad. The outputs are set only on true.
bool ioReadFrame(io_buf* buf, int32_t* tag, long* length)
{
    const long t = getlong(buf);
    long len = getlong(buf);
    if (ioFailed(buf) || t < 0) return false;
    // For a chunked record the length field holds an index, and the real length is the total that
    // ioWriteBufA added up there.
    if ((uint32_t(len) & kIoIndexFrame) != 0 && len > 0) {
        const uint32_t k = uint32_t(len) & ~kIoIndexFrame;
        if (k == 0 || k >= buf->indexTable.size()) {
            buf->corrupt = true;
            return false;
        }
        len = long(buf->indexTable[k]);
    }
    if (len < 0 || len > ioBytesLeft(buf)) {
        buf->corrupt = true;
        return false;
    }
    *tag = int32_t(t);
    *length = len;
    return true;
}

// When writing, bytes in open record levels are not included, as they have no place in the file
// yet.
long ioTell(io_buf* buf)
{
    return buf->mode == 'w' ? buf->outBase + long(buf->out.size()) : buf->in.tell();
}

bool ioSeek(io_buf* buf, long offset)
{
    return buf->in.seek(offset);
}

// The count is in file bytes, so the text A followed by 0xFF is stored with a count of 3: one
// plain byte and one pair.
void SARNIX_WriteCounted(io_buf* buf, const char* text, unsigned length)
{
    unsigned escaped = 0;
    for (unsigned i = 0; i < length; ++i) escaped += escapeIndex(static_cast<unsigned char>(text[i])) != 0;
    putlong(int16_t(length + escaped), buf);
    SARNIX_WriteEscaped(buf, text, length);
}

// Writes no count of its own. A caller that puts one in front adds SARNIX_EscapedCount to the text
// length.
void SARNIX_WriteEscaped(io_buf* buf, const char* text, unsigned length)
{
    for (unsigned i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (const int k = escapeIndex(c)) {
            ioPutc(buf, 0xFF);
            ioPutc(buf, k);
        } else {
            ioPutc(buf, c);
        }
    }
}

unsigned SARNIX_EscapedCount(const char* text, unsigned length)
{
    unsigned escaped = 0;
    for (unsigned i = 0; i < length; ++i) escaped += escapeIndex(static_cast<unsigned char>(text[i])) != 0;
    return escaped;
}

// Characters beyond capacity are read and dropped, so the stream still ends up behind the string.
// A bad count yields an empty text.
unsigned SARNIX_ReadCounted(io_buf* buf, char* text, unsigned capacity)
{
    long m = getlong(buf);
    if (m < 0 || ioFailed(buf)) m = 0;
    if (m > ioBytesLeft(buf)) m = ioBytesLeft(buf);
    unsigned stored = 0;
    readEscaped(buf, m, [&](unsigned char c) {
        if (stored < capacity) text[stored++] = char(c);
    });
    // The buffer holds one byte more than its capacity, so the zero always fits.
    text[stored] = 0;
    return stored;
}

// The stored count is one more than the bytes that follow, so a count of 1 is an empty string and
// 0 gives null. The caller owns the result and releases it with free.
char* SARNIX_ReadHeapString(io_buf* buf)
{
    const long m = getlong(buf);
    if (ioFailed(buf) || m <= 0 || m > 0x1000000 || m - 1 > ioBytesLeft(buf)) return nullptr;
    char* text = static_cast<char*>(std::calloc(size_t(m) + 1, 1));
    if (text == nullptr) return nullptr;
    size_t stored = 0;
    readEscaped(buf, m - 1, [&](unsigned char c) { text[stored++] = char(c); });
    text[stored] = 0;
    return text;
}
