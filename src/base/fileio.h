// Typed record input and output: one sequence of values written either as
// indented text or as big-endian binary. Readers call exactly the reads that
// match the writes, in the same order: the form carries no type tags.
//
// Stream kinds: 1 native text, 2 native binary (documents with header),
// 10 text and 11 binary without header; 4 and 16 plain binary files; the
// others plain text files of the exchange filters. A null stream writes
// nothing and reads 0 (strings -1).
#pragma once

#include <cstdint>
#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using FileStream = std::FILE*;

// The size of one PDF page as documents store it, in the export's units
// (PdfUnits): the page's width and height (used when it is not autofitted),
// its four margins, whether the size is a standard one, whether the page
// takes its drawing's size plus the margins, and which standard size.
struct PageSize {
    double width = 0;
    double height = 0;
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    bool standard = false;
    bool autofit = true;
    int32_t standardIndex = 0;
};

using SetID = std::set<unsigned short>;

// Values. The reads and writes of the binary forms are inline (see below):
// a document holds tens of values per entity, and a call for each costs
// more than the copy.
long FILEIO_write_char(FileStream file, char kind, char x);
char FILEIO_read_char(FileStream file, char kind);
long FILEIO_write_bool(FileStream file, char kind, bool x);
bool FILEIO_read_bool(FileStream file, char kind);
long FILEIO_write_short(FileStream file, char kind, short x);
short FILEIO_read_short(FileStream file, char kind);
long FILEIO_write_int(FileStream file, char kind, int x);
int FILEIO_read_int(FileStream file, char kind);
// 32 bits in the file whatever the width of long here.
long FILEIO_write_long(FileStream file, char kind, long x);
long FILEIO_read_long(FileStream file, char kind);
long FILEIO_write_float(FileStream file, char kind, float x);
float FILEIO_read_float(FileStream file, char kind);
long FILEIO_write_double(FileStream file, char kind, double x);
double FILEIO_read_double(FileStream file, char kind);
// A 32-bit object id in place of a pointer: non-zero when the object exists.
long FILEIO_write_pointer(FileStream file, char kind, uint32_t id);
uint32_t FILEIO_read_pointer(FileStream file, char kind);

// The value reads and writes of every form and stream, out of line.
char fileio_ReadChar(FileStream file, char kind);
short fileio_ReadShort(FileStream file, char kind);
int fileio_ReadInt(FileStream file, char kind);
float fileio_ReadFloat(FileStream file, char kind);
double fileio_ReadDouble(FileStream file, char kind);
uint32_t fileio_ReadPointer(FileStream file, char kind);
long fileio_WriteChar(FileStream file, char kind, char x);
long fileio_WriteShort(FileStream file, char kind, short x);
long fileio_WriteInt(FileStream file, char kind, int x);
long fileio_WriteFloat(FileStream file, char kind, float x);
long fileio_WriteDouble(FileStream file, char kind, double x);
long fileio_WritePointer(FileStream file, char kind, uint32_t id);

// A value with its bytes in file order (most significant first).
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline uint16_t fileio_FileOrder16(uint16_t x) { return __builtin_bswap16(x); }
inline uint32_t fileio_FileOrder32(uint32_t x) { return __builtin_bswap32(x); }
inline uint64_t fileio_FileOrder64(uint64_t x) { return __builtin_bswap64(x); }
#else
inline uint16_t fileio_FileOrder16(uint16_t x) { return x; }
inline uint32_t fileio_FileOrder32(uint32_t x) { return x; }
inline uint64_t fileio_FileOrder64(uint64_t x) { return x; }
#endif

// Puts `Bytes` bytes of x, most significant first, straight into the
// stream's write buffer when it has room (glibc lays its buffer pointers
// open); false when it has none, and the caller writes the ordinary way.
// Stores `Bytes` bytes of x at `at` in file order, in one store: a store
// byte by byte could reach the stream's own fields, so each would reload
// its pointer.
template <int Bytes>
inline void fileio_StoreBigEndian(char* at, uint64_t x)
{
    if constexpr (Bytes == 1) {
        *at = static_cast<char>(x);
    } else if constexpr (Bytes == 2) {
        const uint16_t v = fileio_FileOrder16(static_cast<uint16_t>(x));
        __builtin_memcpy(at, &v, 2);
    } else if constexpr (Bytes == 4) {
        const uint32_t v = fileio_FileOrder32(static_cast<uint32_t>(x));
        __builtin_memcpy(at, &v, 4);
    } else {
        static_assert(Bytes == 8);
        const uint64_t v = fileio_FileOrder64(x);
        __builtin_memcpy(at, &v, 8);
    }
}

template <int Bytes>
inline bool fileio_PutBigEndian(FileStream file, uint64_t x)
{
#ifdef __GLIBC__
    char* at = file->_IO_write_ptr;
    if (at != nullptr && file->_IO_write_end - at >= Bytes) {
        fileio_StoreBigEndian<Bytes>(at, x);
        file->_IO_write_ptr = at + Bytes;
        return true;
    }
#else
    (void)file, (void)x;
#endif
    return false;
}

// The value of `Bytes` bytes at `at`, most significant first.
template <int Bytes>
inline uint64_t fileio_BigEndianAt(const char* at)
{
    if constexpr (Bytes == 1) {
        return static_cast<unsigned char>(*at);
    } else if constexpr (Bytes == 2) {
        uint16_t v;
        __builtin_memcpy(&v, at, 2);
        return fileio_FileOrder16(v);
    } else if constexpr (Bytes == 4) {
        uint32_t v;
        __builtin_memcpy(&v, at, 4);
        return fileio_FileOrder32(v);
    } else {
        static_assert(Bytes == 8);
        uint64_t v;
        __builtin_memcpy(&v, at, 8);
        return fileio_FileOrder64(v);
    }
}

// Takes `Bytes` bytes, most significant first, straight from the stream's
// read buffer when it holds them all; false when it does not, and the
// caller reads the ordinary way.
template <int Bytes>
inline bool fileio_TakeBigEndian(FileStream file, uint64_t& x)
{
#ifdef __GLIBC__
    const char* at = file->_IO_read_ptr;
    if (at != nullptr && file->_IO_read_end - at >= Bytes) {
        x = fileio_BigEndianAt<Bytes>(at);
        file->_IO_read_ptr = const_cast<char*>(at) + Bytes;
        return true;
    }
#else
    (void)file, (void)x;
#endif
    return false;
}

// The binary kinds: the native document's and the plain one.
inline bool fileio_IsBinaryKind(char kind) { return kind == 2 || kind == 11; }

inline long FILEIO_write_char(FileStream file, char kind, char x)
{
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_PutBigEndian<1>(file, static_cast<uint8_t>(x))) return 1;
    return fileio_WriteChar(file, kind, x);
}

inline long FILEIO_write_short(FileStream file, char kind, short x)
{
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_PutBigEndian<2>(file, static_cast<uint16_t>(x))) return 2;
    return fileio_WriteShort(file, kind, x);
}

inline long FILEIO_write_int(FileStream file, char kind, int x)
{
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_PutBigEndian<4>(file, static_cast<uint32_t>(x))) return 4;
    return fileio_WriteInt(file, kind, x);
}

inline long FILEIO_write_long(FileStream file, char kind, long x) { return FILEIO_write_int(file, kind, static_cast<int32_t>(x)); }

inline long FILEIO_write_float(FileStream file, char kind, float x)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof x);
    __builtin_memcpy(&bits, &x, sizeof bits);
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_PutBigEndian<4>(file, bits)) return 4;
    return fileio_WriteFloat(file, kind, x);
}

inline long FILEIO_write_double(FileStream file, char kind, double x)
{
    uint64_t bits;
    static_assert(sizeof bits == sizeof x);
    __builtin_memcpy(&bits, &x, sizeof bits);
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_PutBigEndian<8>(file, bits)) return 8;
    return fileio_WriteDouble(file, kind, x);
}

inline long FILEIO_write_pointer(FileStream file, char kind, uint32_t id)
{
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_PutBigEndian<4>(file, id)) return 4;
    return fileio_WritePointer(file, kind, id);
}

inline char FILEIO_read_char(FileStream file, char kind)
{
    uint64_t x;
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_TakeBigEndian<1>(file, x)) return static_cast<char>(x);
    return fileio_ReadChar(file, kind);
}

inline short FILEIO_read_short(FileStream file, char kind)
{
    uint64_t x;
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_TakeBigEndian<2>(file, x))
        return static_cast<short>(static_cast<uint16_t>(x));
    return fileio_ReadShort(file, kind);
}

inline int FILEIO_read_int(FileStream file, char kind)
{
    uint64_t x;
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_TakeBigEndian<4>(file, x))
        return static_cast<int32_t>(static_cast<uint32_t>(x));
    return fileio_ReadInt(file, kind);
}

// Both forms keep 32 bits, so a file reads the same whatever wrote it.
inline long FILEIO_read_long(FileStream file, char kind) { return FILEIO_read_int(file, kind); }

inline float FILEIO_read_float(FileStream file, char kind)
{
    uint64_t x;
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_TakeBigEndian<4>(file, x)) {
        const uint32_t bits = static_cast<uint32_t>(x);
        float f;
        __builtin_memcpy(&f, &bits, sizeof f);
        return f;
    }
    return fileio_ReadFloat(file, kind);
}

inline double FILEIO_read_double(FileStream file, char kind)
{
    uint64_t x;
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_TakeBigEndian<8>(file, x)) {
        double d;
        __builtin_memcpy(&d, &x, sizeof d);
        return d;
    }
    return fileio_ReadDouble(file, kind);
}

inline uint32_t FILEIO_read_pointer(FileStream file, char kind)
{
    uint64_t x;
    if (fileio_IsBinaryKind(kind) && file != nullptr && fileio_TakeBigEndian<4>(file, x)) return static_cast<uint32_t>(x);
    return fileio_ReadPointer(file, kind);
}

// Takes up to `most` pointers of 0 in a row straight from a binary stream's
// buffer, as that many FILEIO_read_pointer calls would; how many it took (0
// in the text kinds, at a pointer that is not 0, and where the buffer ends,
// which the ordinary read then meets).
inline long FILEIO_skip_null_pointers(FileStream file, char kind, long most)
{
#ifdef __GLIBC__
    if (!fileio_IsBinaryKind(kind) || file == nullptr || most <= 0 || file->_IO_read_ptr == nullptr) return 0;
    const char* at = file->_IO_read_ptr;
    const long room = static_cast<long>(file->_IO_read_end - at) / 4;
    const long n = most < room ? most : room;
    long taken = 0;
    for (; taken < n; ++taken) {
        uint32_t v;
        __builtin_memcpy(&v, at + 4 * taken, 4);
        if (v != 0) break;
    }
    file->_IO_read_ptr = const_cast<char*>(at) + 4 * taken;
    return taken;
#else
    (void)file, (void)kind, (void)most;
    return 0;
#endif
}

// Strings. A text form string is the rest of its line; nstrings carry a
// 16-bit length, so longer texts are cut to 32767 characters. A length that
// the stream cannot hold reads as an empty text and leaves the stream at its
// end.
long FILEIO_write_string(FileStream file, char kind, const char* text, long length);
long FILEIO_read_string(FileStream file, char kind, char* buffer, long length);
long FILEIO_write_nstring(FileStream file, char kind, const char* text);
void FILEIO_read_nstring(FileStream file, char kind, char* buffer, long size);
long FILEIO_write_string(FileStream file, char kind, const std::string& text);
std::string FILEIO_read_string(FileStream file, char kind);

// Composite values. A count that the rest of the stream cannot hold reads
// nothing more and leaves the stream at its end.
void FILEIO_write_SetID(FileStream file, char kind, const SetID& set);
void FILEIO_read_SetID(FileStream file, char kind, SetID& set);
void FILEIO_write_vector_SetID(FileStream file, char kind, const std::vector<SetID>& sets);
void FILEIO_read_vector_SetID(FileStream file, char kind, std::vector<SetID>& sets);
void FILEIO_write_PageSize(FileStream file, char kind, const PageSize& page);
void FILEIO_read_PageSize(FileStream file, char kind, PageSize& page);
void FILEIO_write_vector_PageSize(FileStream file, char kind, const std::vector<PageSize>& pages);
void FILEIO_read_vector_PageSize(FileStream file, char kind, std::vector<PageSize>& pages);

// Raw bytes: as they are in the binary kinds, hex rows in the text kinds.
// A read of more than the stream holds reads nothing, gives -1 and leaves
// the stream at its end. FILE_FWrite and FILE_FRead give 1 when the whole
// length went through (and for a length of 0), else 0.
long FILEIO_write_rawdata(FileStream file, char kind, const void* data, long length);
long FILEIO_read_rawdata(FileStream file, char kind, void* buffer, long length);
short FILE_FWrite(FileStream file, long length, const char* data);
short FILE_FRead(FileStream file, long length, char* data);

// Named records (text kinds only; the binary form has no markers, so the
// calls cost nothing there).
void fileio_WriteStart(FileStream file, const char* name);
void fileio_WriteEnd(FileStream file);
void fileio_ReadStart(FileStream file);
void fileio_ReadEnd(FileStream file);
inline bool fileio_IsTextKind(char kind) { return kind == 1 || kind == 10; }
inline void FILEIO_write_start(FileStream file, char kind, const char* name)
{
    if (file != nullptr && fileio_IsTextKind(kind)) fileio_WriteStart(file, name);
}
inline void FILEIO_write_end(FileStream file, char kind)
{
    if (file != nullptr && fileio_IsTextKind(kind)) fileio_WriteEnd(file);
}
inline void FILEIO_read_start(FileStream file, char kind)
{
    if (file != nullptr && fileio_IsTextKind(kind)) fileio_ReadStart(file);
}
inline void FILEIO_read_end(FileStream file, char kind)
{
    if (file != nullptr && fileio_IsTextKind(kind)) fileio_ReadEnd(file);
}

// Field sinks: a record writer lists its fields once, as calls on a sink,
// and FILEIO_WriteFields gives it the sink of the stream's form. The plain
// sink goes through the typed functions above (every kind); the binary sink
// (kinds 2 and 11) keeps the write position of the stream's buffer in
// registers between fields instead of loading and storing the stream's own
// pointers for each, which is most of the cost of a record of small fields.
// A writer that calls another writer of the same stream in the middle of
// its fields calls Settle first, so that the other one starts where its
// fields end.
struct FILEIO_FieldOut {
    FileStream file;
    char kind;
    void Char(char x) { FILEIO_write_char(file, kind, x); }
    void Short(short x) { FILEIO_write_short(file, kind, x); }
    void Long(long x) { FILEIO_write_long(file, kind, x); }
    void Float(float x) { FILEIO_write_float(file, kind, x); }
    void Double(double x) { FILEIO_write_double(file, kind, x); }
    void Pointer(uint32_t id) { FILEIO_write_pointer(file, kind, id); }
    void Start(const char* name) { FILEIO_write_start(file, kind, name); }
    void End() { FILEIO_write_end(file, kind); }
    void Settle() {}
};

// Where a binary sink writes next and where the stream's buffer ends.
struct fileio_BufferRoom {
    char* at = nullptr;
    char* end = nullptr;
};
// The room of the stream's write buffer (none when the library keeps it
// closed, or before the stream has a buffer).
inline fileio_BufferRoom fileio_TakeRoom(FileStream file)
{
#ifdef __GLIBC__
    if (file->_IO_write_ptr != nullptr && file->_IO_write_end > file->_IO_write_ptr)
        return {file->_IO_write_ptr, file->_IO_write_end};
#else
    (void)file;
#endif
    return {nullptr, nullptr};
}
// Hands a sink's write position back to the stream (none when it holds
// none).
inline void fileio_GiveBackRoom(FileStream file, char* at)
{
#ifdef __GLIBC__
    if (at != nullptr) file->_IO_write_ptr = at;
#else
    (void)file, (void)at;
#endif
}
// Writes `bytes` (most significant first) the ordinary way once the buffer
// has no room for them, after handing `at` back to the stream; the room
// after them.
fileio_BufferRoom fileio_PutOutsideRoom(FileStream file, char* at, const unsigned char* bytes, int count);
// A binary sink's value that does not fit the room it holds (none after
// Settle): into the stream's room when that has it, else the ordinary way.
// Out of line and given no sink, so that the sink's position never leaves
// the registers of the writer.
fileio_BufferRoom fileio_PutSlowly(FileStream file, char* at, uint64_t x, int count);

// The typed fields of a binary record as a writer's sink takes them, each
// stored most significant byte first by the writer's own put<Bytes>.
template <class Writer>
class FILEIO_BinaryFields {
public:
    __attribute__((always_inline)) void Char(char x) { self().template put<1>(static_cast<uint8_t>(x)); }
    __attribute__((always_inline)) void Short(short x) { self().template put<2>(static_cast<uint16_t>(x)); }
    __attribute__((always_inline)) void Long(long x)
    {
        self().template put<4>(static_cast<uint32_t>(static_cast<int32_t>(x)));
    }
    __attribute__((always_inline)) void Float(float x)
    {
        uint32_t bits;
        __builtin_memcpy(&bits, &x, sizeof bits);
        self().template put<4>(bits);
    }
    __attribute__((always_inline)) void Double(double x)
    {
        uint64_t bits;
        __builtin_memcpy(&bits, &x, sizeof bits);
        self().template put<8>(bits);
    }
    __attribute__((always_inline)) void Pointer(uint32_t id) { self().template put<4>(id); }
    __attribute__((always_inline)) void Start(const char*) {}
    __attribute__((always_inline)) void End() {}

private:
    __attribute__((always_inline)) Writer& self() { return static_cast<Writer&>(*this); }
};

class FILEIO_BinaryOut : public FILEIO_BinaryFields<FILEIO_BinaryOut> {
public:
    explicit FILEIO_BinaryOut(FileStream file) : m_file(file)
    {
        const fileio_BufferRoom room = fileio_TakeRoom(file);
        m_at = room.at;
        m_end = room.end;
    }
    ~FILEIO_BinaryOut() { Settle(); }
    FILEIO_BinaryOut(const FILEIO_BinaryOut&) = delete;
    FILEIO_BinaryOut& operator=(const FILEIO_BinaryOut&) = delete;
    // Hands the position back to the stream; the next field takes it again.
    __attribute__((always_inline)) void Settle()
    {
        fileio_GiveBackRoom(m_file, m_at);
        m_at = m_end = nullptr;
    }

private:
    friend class FILEIO_BinaryFields<FILEIO_BinaryOut>;
    template <int Bytes>
    __attribute__((always_inline)) void put(uint64_t x)
    {
        if (__builtin_expect(m_end - m_at >= Bytes, 1)) {
            fileio_StoreBigEndian<Bytes>(m_at, x);
            m_at += Bytes;
            return;
        }
        const fileio_BufferRoom room = fileio_PutSlowly(m_file, m_at, x, Bytes);
        m_at = room.at;
        m_end = room.end;
    }
    FileStream m_file;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

// A write buffer of its own for a stream while a long run of records is
// written to it: stdio's default buffer hands a file over to the system a
// few kilobytes at a time, and for a block of a hundred thousand small
// records those hand-overs cost more than the records themselves. While the
// object lives the stream writes into one larger buffer (glibc, a fully
// buffered byte stream only; elsewhere it does nothing); everything else,
// seeks and tells included, works as before. The stream's own buffer comes
// back, empty, with every byte written, when the object goes: bytes go to
// the file in the same order and at the same places as without it. Nested
// objects on the same stream leave the outer one's buffer in place.
class FILEIO_WideBuffer {
public:
    explicit FILEIO_WideBuffer(FileStream file);
    ~FILEIO_WideBuffer();
    FILEIO_WideBuffer(const FILEIO_WideBuffer&) = delete;
    FILEIO_WideBuffer& operator=(const FILEIO_WideBuffer&) = delete;
    // Whether the stream writes into the wider buffer now.
    bool Active() const { return m_file != nullptr; }

private:
    FileStream m_file = nullptr;
    char* m_ownBase = nullptr;
    char* m_ownEnd = nullptr;
    char* m_wide = nullptr;
};

// The text form's "%W.Pf" field of x (precision 0 to 16), right-aligned
// in `width` characters as the typed functions write it, at `out` (room for
// 48 characters, and for `width` when it is wider); its end. Null, with
// nothing written, for a magnitude of 2^53 or more, an infinity or a NaN,
// which the typed functions format. The characters past the end, up to 32
// from `out`, may have been written over.
char* fileio_FixedField(char* out, double x, int precision, int width);
// The text form's nesting depth (0 when a text stream is opened or closed).
int ASC_Depth();
// Sets the depth: for the text sink, which keeps it while it writes.
void fileio_SetTextDepth(int depth);

// Two blanks per level of `depth` at `out`; their end. Blanks of the first
// eight levels go in one wide store, for which `out` has room for 16.
__attribute__((always_inline)) inline char* fileio_PutIndent(char* out, int depth)
{
    if (depth <= 0) return out;
    const long count = 2L * depth;
    if (count <= 16) __builtin_memcpy(out, "                ", 16);
    else __builtin_memset(out, ' ', static_cast<size_t>(count));
    return out + count;
}
// The lines that start and end a text record (FILEIO_write_start and _end)
// at `out`, `depth` changed as they change it; the end of the characters,
// or null, with nothing written or changed, when they do not fit before
// `end`. Inline, so that the length of a literal name is known when the
// line is written.
__attribute__((always_inline)) inline char* fileio_StartRecordText(char* out, const char* end, const char* name,
                                                                    int& depth)
{
    const char* shown = name != nullptr ? name : "#";
    const long length = static_cast<long>(__builtin_strlen(shown));
    const long indent = depth > 0 ? 2L * depth : 0;
    // Room for the wide stores of the blanks as well.
    if (out == nullptr || end - out < length + 2 * (indent > 16 ? indent : 16) + 4) return nullptr;
    *out++ = '\n';
    out = fileio_PutIndent(out, depth);
    out[0] = '#';
    out[1] = ' ';
    __builtin_memcpy(out + 2, shown, static_cast<size_t>(length));
    out += length + 2;
    *out++ = '\n';
    out = fileio_PutIndent(out, depth);
    ++depth;
    return out;
}
__attribute__((always_inline)) inline char* fileio_EndRecordText(char* out, const char* end, int& depth)
{
    const long indent = depth > 1 ? 2L * (depth - 1) : 0;
    if (out == nullptr || end - out < (indent > 16 ? indent : 16) + 3) return nullptr;
    --depth;
    *out++ = '\n';
    out = fileio_PutIndent(out, depth);
    out[0] = '#';
    out[1] = '\n';
    return out + 2;
}

// The sink of the text kinds (1 and 10): each value's characters and its
// separator go straight into the stream's buffer, its write position kept
// in registers as the binary sink keeps it, with the same characters the
// typed functions write. Records (Start, End), values the buffer has no
// room for and the rare values it does not format itself go through the
// typed functions.
class FILEIO_TextOut {
public:
    FILEIO_TextOut(FileStream file, char kind) : m_file(file), m_kind(kind) { take(); }
    ~FILEIO_TextOut() { Settle(); }
    FILEIO_TextOut(const FILEIO_TextOut&) = delete;
    FILEIO_TextOut& operator=(const FILEIO_TextOut&) = delete;
    __attribute__((always_inline)) void Char(char x)
    {
        if (!integer(static_cast<signed char>(x))) slow([&] { FILEIO_write_char(m_file, m_kind, x); });
    }
    __attribute__((always_inline)) void Short(short x)
    {
        if (!integer(x)) slow([&] { FILEIO_write_short(m_file, m_kind, x); });
    }
    __attribute__((always_inline)) void Long(long x)
    {
        if (!integer(static_cast<int32_t>(x))) slow([&] { FILEIO_write_long(m_file, m_kind, x); });
    }
    __attribute__((always_inline)) void Float(float x)
    {
        if (!fixed(x, 8, 18)) slow([&] { FILEIO_write_float(m_file, m_kind, x); });
    }
    __attribute__((always_inline)) void Double(double x)
    {
        if (!fixed(x, 16, 26)) slow([&] { FILEIO_write_double(m_file, m_kind, x); });
    }
    __attribute__((always_inline)) void Pointer(uint32_t id)
    {
        // Eight upper-case hex digits.
        if (!room(9)) return slow([&] { FILEIO_write_pointer(m_file, m_kind, id); });
        for (int i = 0; i < 8; ++i) {
            const unsigned digit = (id >> (28 - 4 * i)) & 0xF;
            m_at[i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        }
        m_at[8] = m_separator;
        m_at += 9;
    }
    __attribute__((always_inline)) void Start(const char* name)
    {
        if (m_at == nullptr) take();
        if (char* at = fileio_StartRecordText(m_at, m_end, name, m_depth)) {
            m_at = at;
            m_separator = ' ';
            return;
        }
        slow([&] { FILEIO_write_start(m_file, m_kind, name); });
    }
    __attribute__((always_inline)) void End()
    {
        if (m_at == nullptr) take();
        if (char* at = fileio_EndRecordText(m_at, m_end, m_depth)) {
            m_at = at;
            m_separator = m_depth > 0 ? ' ' : '\n';
            return;
        }
        slow([&] { FILEIO_write_end(m_file, m_kind); });
    }
    // Hands the position and the depth back to the stream; the next field
    // takes them again.
    __attribute__((always_inline)) void Settle()
    {
        if (m_at != nullptr) {
            fileio_GiveBackRoom(m_file, m_at);
            fileio_SetTextDepth(m_depth);
        }
        m_at = m_end = nullptr;
    }

private:
    // The stream's room and the text form's depth, which the sink keeps
    // while it holds the room (records it writes in the room change only
    // its own copy).
    __attribute__((always_inline)) void take()
    {
        const fileio_BufferRoom room = fileio_TakeRoom(m_file);
        m_at = room.at;
        m_end = room.end;
        m_depth = ASC_Depth();
        // Values of one record share lines; outside a record each has its own.
        m_separator = m_depth > 0 ? ' ' : '\n';
    }
    __attribute__((always_inline)) bool room(long bytes)
    {
        if (m_at == nullptr) take();
        return m_end - m_at >= bytes;
    }
    template <class Write>
    __attribute__((always_inline)) void slow(Write write)
    {
        Settle();
        write();
        take();
    }
    template <class Integer>
    __attribute__((always_inline)) bool integer(Integer x)
    {
        // Eleven characters at most, and the separator.
        if (!room(12)) return false;
        char* at = m_at;
        // Most fields of a record are single digits.
        if (x >= 0 && x <= 9) *at++ = static_cast<char>('0' + x);
        else at = std::to_chars(at, m_end, x).ptr;
        *at++ = m_separator;
        m_at = at;
        return true;
    }
    __attribute__((always_inline)) bool fixed(double x, int precision, int width)
    {
        if (!room(49)) return false;
        char* at = fileio_FixedField(m_at, x, precision, width);
        if (at == nullptr) return false;
        *at++ = m_separator;
        m_at = at;
        return true;
    }
    FileStream m_file;
    char m_kind;
    char m_separator = '\n';
    int m_depth = 0;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

// Calls put(sink) with the sink of the stream's form; nothing without a
// stream.
template <class F>
__attribute__((always_inline)) inline void FILEIO_WriteFields(FileStream file, char kind, F&& put)
{
    if (file == nullptr) return;
    if (fileio_IsBinaryKind(kind)) {
        FILEIO_BinaryOut out(file);
        put(out);
    } else if (fileio_IsTextKind(kind)) {
        FILEIO_TextOut out(file, kind);
        put(out);
    } else {
        FILEIO_FieldOut out{file, kind};
        put(out);
    }
}

// A run of values read through one stream, as the FILEIO_read_ calls would
// read them, for the records of tens of fixed fields. In the binary kinds
// the reader keeps the stream's buffer pointer itself while the values lie
// in the buffer, instead of loading and storing the stream's own for each
// value (its stores of small fields may reach the stream, so that pointer
// would be reloaded after each). Elsewhere, and for a value the buffer does
// not hold whole, it reads the ordinary way. The stream is in step again
// after Sync() and when the reader goes; before either, nothing else may
// read from it.
class FILEIO_Reader {
public:
    FILEIO_Reader(FileStream file, char kind) : m_file(file), m_kind(kind) { take(); }
    ~FILEIO_Reader() { Sync(); }
    FILEIO_Reader(const FILEIO_Reader&) = delete;
    FILEIO_Reader& operator=(const FILEIO_Reader&) = delete;

    char Char() { return static_cast<char>(value<1>([&] { return FILEIO_read_char(m_file, m_kind); })); }
    short Short()
    {
        return static_cast<short>(static_cast<uint16_t>(value<2>([&] { return FILEIO_read_short(m_file, m_kind); })));
    }
    long Long()
    {
        return static_cast<int32_t>(static_cast<uint32_t>(value<4>([&] { return FILEIO_read_int(m_file, m_kind); })));
    }
    uint32_t Pointer()
    {
        return static_cast<uint32_t>(value<4>([&] { return FILEIO_read_pointer(m_file, m_kind); }));
    }
    float Float()
    {
        const auto bits = static_cast<uint32_t>(value<4>([&] {
            const float f = FILEIO_read_float(m_file, m_kind);
            uint32_t b;
            __builtin_memcpy(&b, &f, sizeof b);
            return b;
        }));
        float f;
        __builtin_memcpy(&f, &bits, sizeof f);
        return f;
    }
    double Double()
    {
        const uint64_t bits = value<8>([&] {
            const double d = FILEIO_read_double(m_file, m_kind);
            uint64_t b;
            __builtin_memcpy(&b, &d, sizeof b);
            return b;
        });
        double d;
        __builtin_memcpy(&d, &bits, sizeof d);
        return d;
    }
    bool Bool() { return Char() == 'T'; }
    // A named record's markers, of the text kinds only, where the reader
    // holds no pointer of its own.
    void Start() { FILEIO_read_start(m_file, m_kind); }
    void End() { FILEIO_read_end(m_file, m_kind); }

    // The next `n` bytes of a binary stream where the buffer holds them all,
    // not yet read; null where it does not, or in the text kinds. A record
    // of fixed fields looks at them at once this way and decodes them at
    // known offsets, one test of the length for all, then passes over them.
    const char* Ahead(long n) const { return m_end - m_at >= n ? m_at : nullptr; }
    // Passes over `n` bytes that Ahead gave.
    void Pass(long n) { m_at += n; }

    // Puts the stream where the values read so far end and lets it go, so
    // that it may be read the ordinary way; the reader's next value takes
    // it again.
    void Sync()
    {
#ifdef __GLIBC__
        if (m_at != nullptr) m_file->_IO_read_ptr = const_cast<char*>(m_at);
#endif
        m_at = m_end = nullptr;
    }

private:
    void take()
    {
        m_at = m_end = nullptr;
#ifdef __GLIBC__
        if (m_file != nullptr && fileio_IsBinaryKind(m_kind) && m_file->_IO_read_ptr != nullptr) {
            m_at = m_file->_IO_read_ptr;
            m_end = m_file->_IO_read_end;
        }
#endif
    }
    // `Bytes` bytes, most significant first, from the buffer when it holds
    // them, else by `ordinary` with the stream in step.
    template <int Bytes, typename Ordinary>
    uint64_t value(Ordinary ordinary)
    {
        if (m_end - m_at >= Bytes) {
            const uint64_t x = fileio_BigEndianAt<Bytes>(m_at);
            m_at += Bytes;
            return x;
        }
        Sync();
        const uint64_t x = static_cast<uint64_t>(ordinary());
        take();
        return x;
    }

    FileStream m_file;
    char m_kind;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
};

// Length-prefixed blocks (kinds 1 and 2). The size counts its own field.
// GetDataSize gives -1 for a size that cannot be right (smaller than its
// field, or past the end of the stream), with the stream left at its end:
// callers that skip blocks must test it.
long FILEIO_GetDataPos(FileStream file, char kind);
void FILEIO_SetDataSize(FileStream file, char kind, long position);
long FILEIO_GetDataSize(FileStream file, char kind);
// The same, with where the size field began (as FILEIO_Tell gives it before
// the call) into `start`: one look at the stream for both.
long FILEIO_GetDataSize(FileStream file, char kind, long* start);

// Positioning and the rest.
long FILEIO_Seek(FileStream file, char kind, long offset);
// The stream's position, as ftell gives it (-1 on failure); an in-memory
// stream's without a call into the stream.
long FILEIO_Tell(FileStream file);
void FILEIO_flush(FileStream file);
long FILEIO_GetFileSize(const char* path);
// Whether this host is little-endian (worked out once).
int bin_swapped();
// The bytes from the position to the end of a seekable stream; -1 for a null
// stream or one that cannot tell (a pipe). Readers check counts taken from a
// file against it before they allocate or loop.
long FILEIO_BytesLeft(FileStream file);

// Opening and closing. Plain kinds open here; the native document kinds
// (1 and 2, with their header) are opened by the document storage, which
// installs itself with FILEIO_SetDocumentOpener. Directions: 20 read, 21 write.
// A folder is refused for every kind, and so is a device to read; a pipe to
// read is taken in whole (up to 1 GiB) into a private unnamed file first, so
// that its readers know its length like that of any file.
FileStream FILEIO_open_file(char kind, char direction, const char* path, double* version, bool readHeader);
// Closes the kinds that FILEIO_open_file opens; others belong to their owner.
void FILEIO_close_file(FileStream file, char kind);
// A stream over a whole file held in memory, for files that are read or
// written with many seeks (the length-prefixed blocks patch their sizes):
// its reads, writes and seeks make no system calls. Reading takes the whole
// file in at once (null when it cannot be read; folders and devices are
// refused). Writing creates or empties the file at once and puts everything
// written into it when the stream is closed: fclose then tells whether it
// all got there. `writing` streams can be read and seeked too.
FileStream FILEIO_OpenInMemory(const char* path, bool writing);
// A second reading stream over the bytes of `file`, an in-memory stream
// opened to read (FILEIO_OpenInMemory), standing at `offset`:
// the same bytes at the same offsets with the same end, each stream with
// its position of its own, so that another thread may read a part of them
// while `file` is read here. Nothing is copied. Opened and closed (fclose)
// on the thread that reads `file`, and closed before it; null for another
// stream, or an offset past its end.
FileStream FILEIO_OpenInMemoryView(FileStream file, long offset);
using DocumentOpener = FileStream (*)(char kind, char direction, const char* path, double* version, bool readHeader);
void FILEIO_SetDocumentOpener(DocumentOpener opener);

// The text form's nesting depth (0 when a text stream is opened or closed).
int ASC_Depth();
void ASC_ResetDepth();

// `body` inside a named record: the start line, the body's values, the end
// line (text kinds; the binary form has no markers). 0 for a null stream.
template <class Body>
short FILEIO_write_record(FileStream file, char kind, const char* name, Body&& body)
{
    if (!file) return 0;
    FILEIO_write_start(file, kind, name);
    body();
    FILEIO_write_end(file, kind);
    return 1;
}

template <class Body>
short FILEIO_read_record(FileStream file, char kind, Body&& body)
{
    if (!file) return 0;
    FILEIO_read_start(file, kind);
    body();
    FILEIO_read_end(file, kind);
    return 1;
}
