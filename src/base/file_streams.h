// Opening a file through the document layer, and moving memory blocks to
// and from open streams.
#pragma once

#include "base/file_name_spec.h"
#include "base/memory_handles.h"

// Opens folder path + name for reading as a native binary document and keeps
// the stream in `spec`; false for a null `spec` or a failed open.
bool SYS_FSPOpen(FileNameSpec* spec);
// Writes the first `count` bytes of a block to a stream; what the write
// gave, 0 when the block is null or smaller than `count`.
short SYS_WriteHandle(FileStream stream, MemHandle handle, long count);
// Makes a block of `count` bytes filled from the stream; the caller owns it.
// 0 when it could not be made or filled (then no block is handed out).
short SYS_ReadHandle(FileStream stream, MemHandle* handle, long count);
