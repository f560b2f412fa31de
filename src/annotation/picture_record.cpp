// The picture's document record: run-length colour planes of the display
// image in every version, the raw pixel buffer in version 3 and a PNG stream
// in version 4. Every size is checked against the picture limits and what is
// left of the record before anything is allocated; a record that fails is
// passed over whole.
#include <FreeImage.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <new>

#include "annotation/fixed_text.h"
#include "annotation/picture.h"
#include "base/fileio.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/safe_memory.h"
#include "entities/core/entity_stream.h"
#include "entities/core/read_checks.h"
#include "platform/rgb_planes.h"

namespace {

constexpr const char* kSource = "annotation/picture_record";
constexpr short kNewestVersion = 4;
using annotation::readFixed;
using annotation::writeFixed;

bool nativeOnly() { return prefs != nullptr && prefs->fileGroup != nullptr && prefs->fileGroup->current.NativeOnly; }

// The document stream as FreeImage's I/O, kept within [start, end) of the
// record when reading so that no decoder reads past it.
struct StreamHandle {
    FILE* file = nullptr;
    long end = -1;  // -1: no bound (writing)
};

unsigned DLL_CALLCONV readProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto* h = static_cast<StreamHandle*>(handle);
    if (size == 0) return 0;
    if (h->end >= 0) {
        const long at = std::ftell(h->file);
        if (at < 0 || at >= h->end) return 0;
        const unsigned long room = static_cast<unsigned long>(h->end - at) / size;
        if (count > room) count = static_cast<unsigned>(room);
    }
    return static_cast<unsigned>(std::fread(buffer, size, count, h->file));
}

unsigned DLL_CALLCONV writeProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<StreamHandle*>(handle)->file));
}

int DLL_CALLCONV seekProc(fi_handle handle, long offset, int origin)
{
    auto* h = static_cast<StreamHandle*>(handle);
    if (h->end >= 0 && origin == SEEK_END) return std::fseek(h->file, h->end + offset, SEEK_SET);
    return std::fseek(h->file, offset, origin);
}

long DLL_CALLCONV tellProc(fi_handle handle) { return std::ftell(static_cast<StreamHandle*>(handle)->file); }

FreeImageIO streamIO()
{
    FreeImageIO io;
    io.read_proc = readProc;
    io.write_proc = writeProc;
    io.seek_proc = seekProc;
    io.tell_proc = tellProc;
    return io;
}

// The bytes a plane of this signed length decodes to; -1 when damaged.
long decodedLength(const uint8_t* plane, long length)
{
    if (length < 0) return -length;
    if (length % 2 != 0) return -1;
    long n = 0;
    for (long i = 0; i < length; i += 2) {
        if (plane[i] == 0) return -1;
        n += plane[i];
    }
    return n;
}

struct Planes {
    uint8_t* p[3] = {};
    long length[3] = {};
    ~Planes()
    {
        for (uint8_t* q : p)
            if (q != nullptr) SafeFree(reinterpret_cast<long*>(q));
    }
};

// The width and height a PNG stream announces in its header chunk; false
// when the bytes do not start a PNG file.
bool pngSize(FILE* file, long* w, long* h)
{
    const long at = std::ftell(file);
    unsigned char head[24] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fseek(file, at, SEEK_SET);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto be = [](const unsigned char* b) {
        return (static_cast<long>(b[0]) << 24) | (static_cast<long>(b[1]) << 16) | (static_cast<long>(b[2]) << 8) | b[3];
    };
    *w = be(head + 16);
    *h = be(head + 20);
    return true;
}

// The position just after a PNG stream's end chunk, walking the chunk
// lengths from the current position without passing `limit`; -1 when the
// stream does not end there. The position is kept.
long pngEnd(FILE* file, long limit)
{
    const long at = std::ftell(file);
    long pos = at + 8;
    long result = -1;
    for (int chunks = 0; chunks < 1000000 && pos + 12 <= limit; ++chunks) {
        unsigned char head[8];
        if (std::fseek(file, pos, SEEK_SET) != 0 || std::fread(head, 1, 8, file) != 8) break;
        const unsigned long len = (static_cast<unsigned long>(head[0]) << 24) | (static_cast<unsigned long>(head[1]) << 16) |
                                  (static_cast<unsigned long>(head[2]) << 8) | head[3];
        if (len > 0x7fffffffUL || static_cast<long>(len) > limit - pos - 12) break;
        pos += 12 + static_cast<long>(len);
        if (std::memcmp(head + 4, "IEND", 4) == 0) {
            result = pos;
            break;
        }
    }
    std::fseek(file, at, SEEK_SET);
    return result;
}

}  // namespace

short PictClass::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const short version = level <= 8 ? 1 : level == 9 ? 3 : 4;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, version);
    Planes planes;
    // The planes hold the display image. A picture of whole 32-bit pixels
    // shows them bottom row first, so its planes come from them straight;
    // any other picture's come from its display image (made for the
    // occasion from pixels alone).
    const bool fromPixels = !nativeOnly() && pixels != nullptr && bitsPerPixel == 32 && width > 0 && height > 0 &&
                            dataSize >= static_cast<long>(width) * height * 4;
    bool planned = false;
    if (fromPixels) {
        planned = SYS_PixelsToRGB(pixels.get(), width, height, width * 4, true, &planes.p[0], &planes.p[1],
                                  &planes.p[2], &planes.length[0], &planes.length[1], &planes.length[2], true) != 0;
    } else if (!nativeOnly()) {
        CGImageRef temporary = cgImage == nullptr ? PICT_DisplayImageOf(*this) : nullptr;
        CGImageRef shown = cgImage != nullptr ? cgImage : temporary;
        planned = shown != nullptr && SYS_CGImageRefToRGB(&shown, &planes.p[0], &planes.p[1], &planes.p[2],
                                                          &planes.length[0], &planes.length[1], &planes.length[2],
                                                          this, true) != 0;
        if (temporary != nullptr) Q2D_ReleaseImage(temporary);
    }
    if (!planned)
        for (int c = 0; c < 3; ++c) planes.length[c] = 0;
    // All three planes or none.
    if (planes.p[0] == nullptr || planes.p[1] == nullptr || planes.p[2] == nullptr)
        for (int c = 0; c < 3; ++c) planes.length[c] = 0;
    writeFixed(file, kind, source.name);
    writeFixed(file, kind, source.path);
    FILEIO_write_short(file, kind, source.volume);
    FILEIO_write_long(file, kind, source.directory);
    // A file reference and a stream slot are this run's handles: never written.
    FILEIO_write_short(file, kind, 0);
    FILEIO_write_long(file, kind, 0);
    FILEIO_write_short(file, kind, width);
    FILEIO_write_short(file, kind, height);
    FILEIO_write_char(file, kind, static_cast<char>(scaled));
    FILEIO_write_char(file, kind, static_cast<char>(displayMode));
    // Legacy data read from an old document goes back out with its bytes.
    const long legacyPict = pictHandle != nullptr ? pictHandleSize : 0;
    const long legacyBmp = bmpHandle != nullptr ? bmpHandleSize : 0;
    FILEIO_write_long(file, kind, 0);
    FILEIO_write_long(file, kind, legacyPict);
    FILEIO_write_long(file, kind, 0);
    FILEIO_write_long(file, kind, legacyBmp);
    for (long l : planes.length) FILEIO_write_long(file, kind, l);
    if (legacyPict > 0) FILEIO_write_rawdata(file, kind, pictHandle.get(), legacyPict);
    if (legacyBmp > 0) FILEIO_write_rawdata(file, kind, bmpHandle.get(), legacyBmp);
    for (int c = 0; c < 3; ++c) {
        const long n = planes.length[c] < 0 ? -planes.length[c] : planes.length[c];
        if (n > 0) FILEIO_write_rawdata(file, kind, planes.p[c], n);
    }
    const bool hasPixels = pixels != nullptr && dataSize > 0;
    if (version == 3) {
        FILEIO_write_long(file, kind, width);
        FILEIO_write_long(file, kind, height);
        FILEIO_write_long(file, kind, hasPixels ? dataSize : 0);
        FILEIO_write_long(file, kind, bitsPerPixel);
        // The pixel bytes in one block, the same bytes a byte at a time would give.
        if (hasPixels) FILEIO_write_rawdata(file, kind, pixels.get(), dataSize);
    } else if (version == 4) {
        FIBITMAP* b = static_cast<FIBITMAP*>(PictToFreeImage());
        FILEIO_write_char(file, kind, b != nullptr ? 1 : 0);
        if (b != nullptr) {
            FreeImageIO io = streamIO();
            StreamHandle h{file, -1};
            FreeImage_SaveToHandle(FIF_PNG, b, &io, &h, 0);
            FreeImage_Unload(b);
        }
    }
    if (version >= 2) {
        FILEIO_write_long(file, kind, m_numDefPts);
        for (long i = 0; i < m_numDefPts; ++i) m_defPts[i].Write(file, kind);
    }
    if (version >= 3) {
        FILEIO_write_double(file, kind, overlayX);
        FILEIO_write_double(file, kind, overlayY);
    }
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short PictClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        MSGLOG_AddErrorMsg("Picture: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // What is left of the record (or of the stream, in the unsized kinds).
    auto left = [&]() { return ENT_RoomLeft(file, block); };
    auto skip = [&](const char* why) -> short {
        MSGLOG_AddErrorMsg((std::string("Picture: ") + why).c_str(), kSource, __LINE__);
        invalid = 1;
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    };
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (version <= 0 || version > kNewestVersion) return skip("record of an unknown version");

    PictClass read;
    read.source.name = readFixed(file, kind);
    read.source.path = readFixed(file, kind);
    read.source.volume = FILEIO_read_short(file, kind);
    read.source.directory = FILEIO_read_long(file, kind);
    // The file reference and stream slot of the writer name nothing here.
    (void)FILEIO_read_short(file, kind);
    (void)FILEIO_read_long(file, kind);
    read.source.reserved = 0;
    read.source.stream = nullptr;
    const long w = FILEIO_read_short(file, kind), h = FILEIO_read_short(file, kind);
    read.scaled = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    read.displayMode = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    (void)FILEIO_read_long(file, kind);
    const long pictSize = FILEIO_read_long(file, kind);
    (void)FILEIO_read_long(file, kind);
    const long bmpSize = FILEIO_read_long(file, kind);
    long planeLength[3];
    for (long& l : planeLength) l = FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (w < 0 || h < 0 || w > PICT_MaxSide || h > PICT_MaxSide) return skip("size out of range");
    const long room = left();
    long need = 0;
    for (long n : {pictSize, bmpSize, planeLength[0], planeLength[1], planeLength[2]}) {
        const long a = n < 0 ? -n : n;
        if (n == LONG_MIN || (n < 0 && (n == pictSize || n == bmpSize)) || (room >= 0 && a > room - need))
            return skip("length beyond the record");
        need += a;
    }
    auto take = [&](long n, std::unique_ptr<uint8_t[]>& into) -> bool {
        into.reset(new (std::nothrow) uint8_t[static_cast<size_t>(n)]);
        return into != nullptr && FILEIO_read_rawdata(file, kind, into.get(), n) == n;
    };
    if (pictSize > 0) {
        if (!take(pictSize, read.pictHandle)) return skip("legacy picture cut short");
        read.pictHandleSize = pictSize;
    }
    if (bmpSize > 0) {
        if (!take(bmpSize, read.bmpHandle)) return skip("legacy bitmap cut short");
        read.bmpHandleSize = bmpSize;
    }
    std::unique_ptr<uint8_t[]> plane[3];
    int planesRead = 0;
    for (int c = 0; c < 3; ++c) {
        const long n = planeLength[c] < 0 ? -planeLength[c] : planeLength[c];
        if (n == 0) continue;
        if (!take(n, plane[c])) return skip("colour plane cut short");
        ++planesRead;
    }
    if (planesRead == 3) {
        // Each plane must decode to exactly one byte a pixel.
        for (int c = 0; c < 3; ++c)
            if (decodedLength(plane[c].get(), planeLength[c]) != w * h) return skip("colour plane of another size");
    }
    read.width = static_cast<int16_t>(w);
    read.height = static_cast<int16_t>(h);
    if (read.width <= 0 || read.height <= 0) {
        int iw = 0, ih = 0;
        if (read.cgImage != nullptr) SYS_GetCGImageSizes(read.cgImage, &iw, &ih);
        if (iw <= 0 || ih <= 0) return skip("picture without a size");
        read.width = static_cast<int16_t>(iw);
        read.height = static_cast<int16_t>(ih);
    }
    const long pixelCount = static_cast<long>(read.width) * read.height;
    if (version == 2 || version == 3) {
        const long pw = FILEIO_read_long(file, kind), ph = FILEIO_read_long(file, kind);
        const long size = FILEIO_read_long(file, kind), bpp = FILEIO_read_long(file, kind);
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
        const long r = left();
        if (size != 0 && (pw != read.width || ph != read.height || (bpp != 32 && bpp != 24) ||
                          size != pixelCount * (bpp / 8) || (r >= 0 && size > r)))
            return skip("pixel data of another size");
        if (size > 0) {
            if (!take(size, read.pixels)) return skip("pixel data cut short");
            read.dataSize = size;
            read.bitsPerPixel = bpp;
        }
    } else if (version == 4) {
        const char png = FILEIO_read_char(file, kind);
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
        if (png != 0) {
            long pw = 0, ph = 0;
            // A stream announcing another size is not decoded.
            if (!pngSize(file, &pw, &ph) || pw != read.width || ph != read.height)
                return skip("PNG stream of another size");
            if (!PICT_SizeFitsReader(pw, ph, "the picture in the drawing")) return skip("PNG stream too large to decode");
            // The stream ends after its end chunk, found from the chunk lengths
            // within the record (or the stream, in the unsized kinds).
            const long start = FILEIO_Tell(file);
            const long limit = block.sized ? block.End() : start + std::max(0L, FILEIO_BytesLeft(file));
            const long stop = pngEnd(file, limit);
            if (stop < 0) return skip("PNG stream without its end within the record");
            FreeImageIO io = streamIO();
            StreamHandle handle{file, stop};
            FIBITMAP* b = FreeImage_LoadFromHandle(FIF_PNG, &io, &handle, 0);
            // Colour with or without alpha is taken as it comes; other forms
            // (grey, a palette, 16 bits a channel) as 32 bits.
            const unsigned bpp = b != nullptr ? FreeImage_GetBPP(b) : 0;
            const bool direct =
                b != nullptr && FreeImage_GetImageType(b) == FIT_BITMAP && (bpp == 24 || bpp == 32);
            FIBITMAP* b32 = b != nullptr && !direct ? FreeImage_ConvertTo32Bits(b) : nullptr;
            FIBITMAP* use = b32 != nullptr ? b32 : b;
            if (use != nullptr && FreeImage_GetWidth(use) == static_cast<unsigned>(read.width) &&
                FreeImage_GetHeight(use) == static_cast<unsigned>(read.height)) {
                PictClass decoded;
                decoded.FreeImageToPict(use);
                if (!decoded.invalid) {
                    read.pixels = std::move(decoded.pixels);
                    read.dataSize = decoded.dataSize;
                    read.bitsPerPixel = decoded.bitsPerPixel;
                }
            }
            if (b32 != nullptr) FreeImage_Unload(b32);
            if (b != nullptr) FreeImage_Unload(b);
            if (read.pixels == nullptr) return skip("PNG stream that cannot be decoded");
            // Where the decoder stopped is not trusted: the fields after the
            // stream follow its end chunk.
            (void)start;
            if (FILEIO_Seek(file, 0, stop) != 0) return ENT_IO_FAILED;
        }
    }
    // The planes hold the display image. A picture that came with pixels of
    // its own makes it from them the first time it is drawn (planes written
    // here are those pixels); only a picture without them decodes its planes.
    if (planesRead == 3 && w > 0 && h > 0 && read.pixels == nullptr &&
        !SYS_RGBToCGImageRef(plane[0].get(), plane[1].get(), plane[2].get(), planeLength[0], planeLength[1],
                             planeLength[2], static_cast<int>(w), static_cast<int>(h), &read.cgImage, nullptr, true))
        return skip("damaged colour planes");
    std::vector<Pt3D> points;
    if (version >= 2) {
        const long n = FILEIO_read_long(file, kind);
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
        const long r = left();
        if (n < 0 || n > 4 || (r >= 0 && n * 3 > r)) return skip("point count out of range");
        points.resize(static_cast<size_t>(n));
        for (Pt3D& p : points) p.Read(file, kind);
    }
    if (version >= 3) {
        read.overlayX = FILEIO_read_double(file, kind);
        read.overlayY = FILEIO_read_double(file, kind);
    }
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    // Nothing of the picture changed until the whole record was read; the
    // pixels and the display image are handed over, not copied.
    std::unique_ptr<uint8_t[]> readPixels = std::move(read.pixels);
    const long readSize = read.dataSize, readBits = read.bitsPerPixel;
    read.dataSize = 0;
    CGImageRef readImage = read.cgImage;
    read.cgImage = nullptr;
    assignData(read);
    cgImage = readImage;
    pixels = std::move(readPixels);
    dataSize = pixels != nullptr ? readSize : 0;
    bitsPerPixel = pixels != nullptr ? readBits : 0;
    pictHandle = std::move(read.pictHandle);
    pictHandleSize = read.pictHandleSize;
    bmpHandle = std::move(read.bmpHandle);
    bmpHandleSize = read.bmpHandleSize;
    invalid = 0;
    recordVersion = version;
    if (!points.empty()) AssignPts(points.data(), static_cast<long>(points.size()));
    if (pixels == nullptr && cgImage != nullptr) SYS_SetRGBdata(this);
    return ENT_IO_DONE;
}
