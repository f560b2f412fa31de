// Streams and memory blocks.
#include "base/file_streams.h"

namespace {

// Stream kind of the native binary document, and the read direction.
constexpr char kNativeBinary = 2;
constexpr char kRead = 20;

}  // namespace

bool SYS_FSPOpen(FileNameSpec* spec)
{
    if (!spec) return false;
    spec->stream = FILEIO_open_file(kNativeBinary, kRead, spec->FullName().c_str(), nullptr, true);
    return spec->stream != nullptr;
}

short SYS_WriteHandle(FileStream stream, MemHandle handle, long count)
{
    if (!handle || count < 0 || SYS_HandleSize(handle) < count) return 0;
    return FILE_FWrite(stream, count, static_cast<const char*>(SYS_GetPtrFromHandle(handle)));
}

short SYS_ReadHandle(FileStream stream, MemHandle* handle, long count)
{
    if (!handle || count < 0) return 0;
    MemHandle block = SYS_CreateLockedHandle(count, 0);
    if (!block) return 0;
    if (!FILE_FRead(stream, count, static_cast<char*>(SYS_GetPtrFromHandle(block)))) {
        SYS_FreeLockedHandle(block);
        return 0;
    }
    *handle = block;
    return 1;
}
