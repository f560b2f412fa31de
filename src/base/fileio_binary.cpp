// The binary form of the typed records: every value most significant byte
// first, whatever the host's byte order.
#include "base/fileio_forms.h"

#include <cstring>

namespace {

int bin_swappedCache = -1;

// Most significant byte first. The value is assembled whole and goes into
// the stream's buffer in one copy when it has room (glibc lays its buffer
// pointers open); a byte at a time through putc costs several times more,
// since every byte reloads and stores the stream's pointer.
template <int Bytes>
long writeBigEndian(FileStream file, uint64_t x)
{
    unsigned char bytes[Bytes];
    for (int i = 0; i < Bytes; ++i) bytes[i] = static_cast<unsigned char>(x >> (8 * (Bytes - 1 - i)));
#ifdef __GLIBC__
    if (file->_IO_write_ptr != nullptr && file->_IO_write_end - file->_IO_write_ptr >= Bytes) {
        std::memcpy(file->_IO_write_ptr, bytes, Bytes);
        file->_IO_write_ptr += Bytes;
        return Bytes;
    }
#endif
    return static_cast<long>(fwrite_unlocked(bytes, 1, Bytes, file));
}

// Bytes past the end of the stream read as 0.
template <int Bytes>
uint64_t readBigEndian(FileStream file)
{
    uint64_t x = 0;
    for (int i = 0; i < Bytes; ++i) {
        int c = getc_unlocked(file);
        x = (x << 8) | static_cast<unsigned char>(c == EOF ? 0 : c);
    }
    return x;
}

}  // namespace

int bin_swapped()
{
    if (bin_swappedCache < 0) {
        uint32_t probe = 0x01020304;
        unsigned char first;
        std::memcpy(&first, &probe, 1);
        bin_swappedCache = first == 0x04 ? 1 : 0;
    }
    return bin_swappedCache;
}

long BIN_write_u8(FileStream file, uint8_t x) { return writeBigEndian<1>(file, x); }
long BIN_write_u16(FileStream file, uint16_t x) { return writeBigEndian<2>(file, x); }
long BIN_write_u32(FileStream file, uint32_t x) { return writeBigEndian<4>(file, x); }
long BIN_write_u64(FileStream file, uint64_t x) { return writeBigEndian<8>(file, x); }

uint8_t BIN_read_u8(FileStream file) { return static_cast<uint8_t>(readBigEndian<1>(file)); }
uint16_t BIN_read_u16(FileStream file) { return static_cast<uint16_t>(readBigEndian<2>(file)); }
uint32_t BIN_read_u32(FileStream file) { return static_cast<uint32_t>(readBigEndian<4>(file)); }
uint64_t BIN_read_u64(FileStream file) { return readBigEndian<8>(file); }

long BIN_write_bytes(FileStream file, const void* data, long length)
{
    if (data == nullptr || length <= 0) return 0;
    return static_cast<long>(fwrite_unlocked(data, 1, static_cast<size_t>(length), file));
}

long BIN_read_bytes(FileStream file, void* buffer, long length)
{
    if (length <= 0) return 0;
    long left = FILEIO_BytesLeft(file);
    if (left >= 0 && length > left) {
        fileio_SkipToEnd(file);
        return -1;
    }
    size_t count = fread_unlocked(buffer, 1, static_cast<size_t>(length), file);
    return count == 0 ? -1 : static_cast<long>(count);
}
