// The two forms behind the typed record functions: the text form (ASC_,
// indented lines) and the binary form (BIN_, big-endian bytes). Only the
// front end in fileio.cpp calls them; it has checked the stream already.
#pragma once

#include "base/fileio.h"

#include <cstdint>
#include <cstring>

// Text form. Values are followed by a blank inside a record and by a line
// break outside; reads inside a record parse straight from the stream, reads
// outside take the next whole line.
long ASC_write_short(FileStream file, short x);
long ASC_write_int(FileStream file, int32_t x);
long ASC_write_float(FileStream file, float x);
long ASC_write_double(FileStream file, double x);
long ASC_write_pointer(FileStream file, uint32_t id);
short ASC_read_short(FileStream file);
int32_t ASC_read_int(FileStream file);
float ASC_read_float(FileStream file);
double ASC_read_double(FileStream file);
uint32_t ASC_read_pointer(FileStream file);
// The text up to its terminator (at most `length` characters) and a line break.
long ASC_write_string(FileStream file, const char* text, long length);
// The rest of the current line, at most `length` characters, into a buffer of
// `length` + 1; -1 at the end of the stream.
long ASC_read_string(FileStream file, char* buffer, long length);
long ASC_write_rawdata(FileStream file, const unsigned char* data, long length);
long ASC_read_rawdata(FileStream file, unsigned char* buffer, long length);
void ASC_write_start(FileStream file, const char* name);
void ASC_write_end(FileStream file);
void ASC_read_start(FileStream file);
void ASC_read_end(FileStream file);
// One line: up to a line end (CR, LF, CR LF or LF CR), the characters past
// `limit` dropped; 0 when the stream ended before any character.
int asc_ReadString(FileStream file, char* buffer, long limit);

// Binary form: most significant byte first; a byte past the end reads as 0.
// The writes are inline and go into the stream's buffer in one copy when it
// has room (fileio_PutBigEndian); a byte at a time through putc costs
// several times more, since every byte reloads and stores the stream's
// pointer.
template <int Bytes>
inline long writeBigEndian(FileStream file, uint64_t x)
{
    if (fileio_PutBigEndian<Bytes>(file, x)) return Bytes;
    unsigned char bytes[Bytes];
    for (int i = 0; i < Bytes; ++i) bytes[i] = static_cast<unsigned char>(x >> (8 * (Bytes - 1 - i)));
    return static_cast<long>(fwrite_unlocked(bytes, 1, Bytes, file));
}

inline long BIN_write_u8(FileStream file, uint8_t x) { return writeBigEndian<1>(file, x); }
inline long BIN_write_u16(FileStream file, uint16_t x) { return writeBigEndian<2>(file, x); }
inline long BIN_write_u32(FileStream file, uint32_t x) { return writeBigEndian<4>(file, x); }
inline long BIN_write_u64(FileStream file, uint64_t x) { return writeBigEndian<8>(file, x); }
uint8_t BIN_read_u8(FileStream file);
uint16_t BIN_read_u16(FileStream file);
uint32_t BIN_read_u32(FileStream file);
uint64_t BIN_read_u64(FileStream file);
// Exactly `length` bytes.
long BIN_write_bytes(FileStream file, const void* data, long length);
// The count read, or -1 when nothing could be read or when a seekable
// stream holds fewer than `length` bytes (the stream is then at its end).
long BIN_read_bytes(FileStream file, void* buffer, long length);

// Shared by the forms.
// Moves a stream to its end after a count that cannot be right, so that
// everything read after it yields zeros instead of misread data.
void fileio_SkipToEnd(FileStream file);
