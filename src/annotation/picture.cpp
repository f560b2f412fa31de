// The picture entity's least form: its record and its copies.
#include "annotation/picture.h"

#include "base/fileio.h"
#include "base/msglog.h"
#include "entities/core/read_checks.h"

namespace {

constexpr const char* kSource = "annotation/picture";
constexpr short kPictureVersion = 1;
// A bitmap of at most 16384 pixels a side, four bytes a pixel.
constexpr int32_t kMaxSide = 16384;

}  // namespace

PictClass::PictClass()
{
    m_flags.SetType(ENT_PICTURE);
}

PictClass& PictClass::operator=(const PictClass& from)
{
    if (this == &from) return *this;
    failed = from.failed;
    displayFlag = from.displayFlag;
    offsetX = from.offsetX;
    offsetY = from.offsetY;
    pictureKind = from.pictureKind;
    pixelWidth = from.pixelWidth;
    pixelHeight = from.pixelHeight;
    pixels = from.pixels;
    return *this;
}

EntData* PictClass::Copy(const Matrix4&)
{
    auto* copy = new PictClass();
    *copy = *this;
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    return copy;
}

short PictClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kPictureVersion);
    FILEIO_write_start(file, kind, "Picture");
    FILEIO_write_short(file, kind, pictureKind);
    FILEIO_write_long(file, kind, pixelWidth);
    FILEIO_write_long(file, kind, pixelHeight);
    FILEIO_write_double(file, kind, offsetX);
    FILEIO_write_double(file, kind, offsetY);
    FILEIO_write_long(file, kind, static_cast<long>(pixels.size()));
    if (!pixels.empty()) FILEIO_write_rawdata(file, kind, pixels.data(), static_cast<long>(pixels.size()));
    FILEIO_write_end(file, kind);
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
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (version != kPictureVersion) return block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    FILEIO_read_start(file, kind);
    const short pk = FILEIO_read_short(file, kind);
    const int32_t w = static_cast<int32_t>(FILEIO_read_long(file, kind));
    const int32_t h = static_cast<int32_t>(FILEIO_read_long(file, kind));
    const double ox = FILEIO_read_double(file, kind);
    const double oy = FILEIO_read_double(file, kind);
    const long n = FILEIO_read_long(file, kind);
    // Every count is checked against the sides and against what is left.
    const long left = FILEIO_BytesLeft(file);
    if (ENT_ReadFellShort(file, kind) || w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || n < 0 ||
        n > static_cast<long>(w) * h * 4 || (left >= 0 && n > left)) {
        MSGLOG_AddErrorMsg("Picture: damaged record", kSource, __LINE__);
        return block.SkipToEnd(file) && block.sized ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(n));
    if (n > 0 && FILEIO_read_rawdata(file, kind, bytes.data(), n) != n) {
        MSGLOG_AddErrorMsg("Picture: record cut short", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    FILEIO_read_end(file, kind);
    pictureKind = pk;
    pixelWidth = w;
    pixelHeight = h;
    offsetX = ox;
    offsetY = oy;
    pixels = std::move(bytes);
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}
