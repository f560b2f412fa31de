// The binary form of the typed records: every value most significant byte
// first, whatever the host's byte order.
#include "base/fileio_forms.h"

#include <cstring>

namespace {

int bin_swappedCache = -1;

// Bytes past the end of the stream read as 0.
template <int Bytes>
uint64_t readBigEndian(FileStream file)
{
    uint64_t x = 0;
#ifdef __GLIBC__
    // The value lies whole in the stream's buffer: taken from there at once.
    if (file->_IO_read_end - file->_IO_read_ptr >= Bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(file->_IO_read_ptr);
        for (int i = 0; i < Bytes; ++i) x = (x << 8) | p[i];
        file->_IO_read_ptr += Bytes;
        return x;
    }
#endif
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
#ifdef __GLIBC__
    // Bytes that lie whole in the stream's buffer are there to take: the
    // stream holds at least them, whatever its length.
    if (file->_IO_read_ptr != nullptr && file->_IO_read_end - file->_IO_read_ptr >= length) {
        std::memcpy(buffer, file->_IO_read_ptr, static_cast<size_t>(length));
        file->_IO_read_ptr += length;
        return length;
    }
#endif
    long left = FILEIO_BytesLeft(file);
    if (left >= 0 && length > left) {
        fileio_SkipToEnd(file);
        return -1;
    }
    size_t count = fread_unlocked(buffer, 1, static_cast<size_t>(length), file);
    return count == 0 ? -1 : static_cast<long>(count);
}

fileio_BufferRoom fileio_PutOutsideRoom(FileStream file, char* at, const unsigned char* bytes, int count)
{
#ifdef __GLIBC__
    if (at != nullptr) file->_IO_write_ptr = at;
#else
    (void)at;
#endif
    fwrite_unlocked(bytes, 1, static_cast<size_t>(count), file);
    return fileio_TakeRoom(file);
}

fileio_BufferRoom fileio_PutSlowly(FileStream file, char* at, uint64_t x, int count)
{
    unsigned char bytes[8];
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(x >> (8 * (count - 1 - i)));
    if (at == nullptr) {
        const fileio_BufferRoom room = fileio_TakeRoom(file);
        if (room.end - room.at >= count) {
            std::memcpy(room.at, bytes, static_cast<size_t>(count));
            return {room.at + count, room.end};
        }
    }
    return fileio_PutOutsideRoom(file, at, bytes, count);
}
