// The typed record front end: picks the text or the binary form by stream
// kind, builds strings, id sets and page sizes from the values, and opens and
// closes the plain kinds of file.
#include "base/fileio.h"

#include "base/file_system.h"

#include "base/fileio_forms.h"

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isText(char kind) { return kind == 1 || kind == 10; }
bool isBinary(char kind) { return kind == 2 || kind == 11; }
bool isTyped(char kind) { return isText(kind) || isBinary(kind); }
bool hasRawBytes(char kind) { return kind == 2 || kind == 4 || kind == 11; }

// The fewest bytes one value of a composite takes in each form: a text value
// is at least a digit and its separator.
constexpr long kTextValueBytes = 2;

// The plain kinds that open and close here, and whether they are binary.
struct PlainKind {
    char kind;
    bool binary;
};
constexpr PlainKind kPlainKinds[] = {
    {4, true},   {6, false},  {7, false},  {8, false},  {9, false}, {10, false},
    {11, true},  {12, false}, {13, false}, {15, false}, {16, true},
};

const PlainKind* findPlainKind(char kind)
{
    for (const PlainKind& row : kPlainKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

DocumentOpener documentOpener = nullptr;

// A count read from the file must leave room for its values: negative or
// larger counts come from damage, and reading on would loop or allocate for
// values that are not there. On a bad count the stream goes to its end.
bool countFits(FileStream file, long count, long bytesPerValue)
{
#ifdef __GLIBC__
    // Values whose bytes lie in the stream's buffer already fit.
    if (count >= 0 && bytesPerValue > 0 && file->_IO_read_ptr != nullptr &&
        (file->_IO_read_end - file->_IO_read_ptr) / bytesPerValue >= count)
        return true;
#endif
    long left = FILEIO_BytesLeft(file);
    if (count >= 0 && (left < 0 || count <= left / bytesPerValue)) return true;
    fileio_SkipToEnd(file);
    return false;
}

// A stream that has ended or failed gives only zeros: composites stop there,
// which also bounds them on streams that cannot tell their size.
bool streamEnded(FileStream file) { return feof_unlocked(file) || ferror_unlocked(file); }

bool readSetID(FileStream file, char kind, SetID& set)
{
    int count = FILEIO_read_int(file, kind);
    if (!countFits(file, count, isBinary(kind) ? 4 : kTextValueBytes)) return false;
    for (int i = 0; i < count && !streamEnded(file); ++i)
        set.insert(static_cast<unsigned short>(FILEIO_read_long(file, kind)));
    return true;
}

}  // namespace

namespace {
struct MemoryFile;
MemoryFile* memoryFileOf(FileStream file);
long memoryTell(FileStream file);
long memoryTellOf(FileStream file, const MemoryFile* m);
long memoryBytesLeftOf(const MemoryFile* m, long position);
long memoryReadSize(FileStream file);
bool seekInMemory(FileStream file, long offset);
}  // namespace

void fileio_SkipToEnd(FileStream file)
{
    if (const long size = memoryReadSize(file); size >= 0 && seekInMemory(file, size)) return;
    fseek(file, 0, SEEK_END);
}

long FILEIO_BytesLeft(FileStream file)
{
    if (file == nullptr) return -1;
    // Looked up once for both questions: readers ask before every count.
    const MemoryFile* m = memoryFileOf(file);
    long position = memoryTellOf(file, m);
    if (position < 0) position = ftell(file);
    if (position < 0) return -1;
    // An in-memory stream knows its size: seeking to its end to ask would
    // throw its buffer away.
    if (m != nullptr) return memoryBytesLeftOf(m, position);
    long size = -1;
    struct stat info;
    int fd = fileno(file);
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        size = static_cast<long>(info.st_size);
    } else if (fd >= 0) {
        // A pipe, a device or a folder opened elsewhere: no length to tell
        // (a folder would claim the largest one).
        return -1;
    } else {
        // Memory streams and the like: ask the stream itself.
        if (fseek(file, 0, SEEK_END) != 0) return -1;
        size = ftell(file);
        fseek(file, position, SEEK_SET);
    }
    return size < position ? 0 : size - position;
}

// Values.

namespace {

// Runs the text or the binary form of one value; null streams and the other
// kinds give 0.
template <typename Result, typename Text, typename Binary>
Result inForm(FileStream file, char kind, Text text, Binary binary)
{
    if (file == nullptr) return Result(0);
    if (isText(kind)) return text();
    if (isBinary(kind)) return binary();
    return Result(0);
}

}  // namespace

long fileio_WriteChar(FileStream file, char kind, char x)
{
    return inForm<long>(file, kind, [&] { return ASC_write_short(file, static_cast<signed char>(x)); },
                        [&] { return BIN_write_u8(file, static_cast<uint8_t>(x)); });
}

char fileio_ReadChar(FileStream file, char kind)
{
    return inForm<char>(file, kind, [&] { return static_cast<char>(ASC_read_short(file)); },
                        [&] { return static_cast<char>(BIN_read_u8(file)); });
}

long FILEIO_write_bool(FileStream file, char kind, bool x) { return FILEIO_write_char(file, kind, x ? 'T' : 'F'); }

bool FILEIO_read_bool(FileStream file, char kind) { return FILEIO_read_char(file, kind) == 'T'; }

long fileio_WriteShort(FileStream file, char kind, short x)
{
    return inForm<long>(file, kind, [&] { return ASC_write_short(file, x); },
                        [&] { return BIN_write_u16(file, static_cast<uint16_t>(x)); });
}

short fileio_ReadShort(FileStream file, char kind)
{
    return inForm<short>(file, kind, [&] { return ASC_read_short(file); },
                         [&] { return static_cast<short>(BIN_read_u16(file)); });
}

long fileio_WriteInt(FileStream file, char kind, int x)
{
    return inForm<long>(file, kind, [&] { return ASC_write_int(file, x); },
                        [&] { return BIN_write_u32(file, static_cast<uint32_t>(x)); });
}

int fileio_ReadInt(FileStream file, char kind)
{
    return inForm<int>(file, kind, [&] { return ASC_read_int(file); },
                       [&] { return static_cast<int32_t>(BIN_read_u32(file)); });
}

long fileio_WriteFloat(FileStream file, char kind, float x)
{
    return inForm<long>(file, kind, [&] { return ASC_write_float(file, x); },
                        [&] { return BIN_write_u32(file, std::bit_cast<uint32_t>(x)); });
}

float fileio_ReadFloat(FileStream file, char kind)
{
    return inForm<float>(file, kind, [&] { return ASC_read_float(file); },
                         [&] { return std::bit_cast<float>(BIN_read_u32(file)); });
}

long fileio_WriteDouble(FileStream file, char kind, double x)
{
    return inForm<long>(file, kind, [&] { return ASC_write_double(file, x); },
                        [&] { return BIN_write_u64(file, std::bit_cast<uint64_t>(x)); });
}

double fileio_ReadDouble(FileStream file, char kind)
{
    return inForm<double>(file, kind, [&] { return ASC_read_double(file); },
                          [&] { return std::bit_cast<double>(BIN_read_u64(file)); });
}

long fileio_WritePointer(FileStream file, char kind, uint32_t id)
{
    return inForm<long>(file, kind, [&] { return ASC_write_pointer(file, id); },
                        [&] { return BIN_write_u32(file, id); });
}

uint32_t fileio_ReadPointer(FileStream file, char kind)
{
    return inForm<uint32_t>(file, kind, [&] { return ASC_read_pointer(file); },
                            [&] { return BIN_read_u32(file); });
}

// Strings.

long FILEIO_write_string(FileStream file, char kind, const char* text, long length)
{
    return inForm<long>(file, kind, [&] { return ASC_write_string(file, text, length); },
                        [&] { return BIN_write_bytes(file, text, length); });
}

long FILEIO_read_string(FileStream file, char kind, char* buffer, long length)
{
    if (file == nullptr || buffer == nullptr) return -1;
    if (isText(kind)) return ASC_read_string(file, buffer, length);
    if (isBinary(kind)) return BIN_read_bytes(file, buffer, length);
    return -1;
}

long FILEIO_write_nstring(FileStream file, char kind, const char* text)
{
    if (file == nullptr || !isTyped(kind)) return 0;
    // The length field holds at most 32767: longer texts are cut there.
    size_t length = text != nullptr ? std::strlen(text) : 0;
    short n = static_cast<short>(std::min<size_t>(length, 32767));
    long written = FILEIO_write_short(file, kind, n);
    if (n > 0) {
        if (isText(kind)) {
            written += ASC_write_string(file, text, n);
        } else {
            written += BIN_write_bytes(file, text, n);
            written += BIN_write_u8(file, 0);
        }
    }
    return written;
}

void FILEIO_read_nstring(FileStream file, char kind, char* buffer, long size)
{
    if (file == nullptr || buffer == nullptr || size <= 0) return;
    short n = FILEIO_read_short(file, kind);
    buffer[0] = 0;
    if (n < 1 || !isTyped(kind)) return;
    // Binary holds the characters and a NUL, text the characters and a line
    // break, which may be missing on the last line.
    if (!countFits(file, isBinary(kind) ? n + 1 : n, 1)) return;
    std::unique_ptr<char[]> spare;
    char* target = buffer;
    if (n >= size) {
        spare = std::make_unique<char[]>(n + 2);
        target = spare.get();
    }
    if (isText(kind)) {
        ASC_read_string(file, target, n);
    } else {
        long count = BIN_read_bytes(file, target, n + 1);
        target[std::clamp<long>(count, 0, n)] = 0;
    }
    if (target != buffer) {
        size_t kept = std::min<size_t>(std::strlen(target), static_cast<size_t>(size - 1));
        std::memcpy(buffer, target, kept);
        buffer[kept] = 0;
    }
}

long FILEIO_write_string(FileStream file, char kind, const std::string& text)
{
    return FILEIO_write_nstring(file, kind, text.c_str());
}

std::string FILEIO_read_string(FileStream file, char kind)
{
    char buffer[6144];
    buffer[0] = 0;
    FILEIO_read_nstring(file, kind, buffer, sizeof buffer);
    return buffer;
}

// Composite values.

void FILEIO_write_SetID(FileStream file, char kind, const SetID& set)
{
    if (file == nullptr || !isTyped(kind)) return;
    FILEIO_write_int(file, kind, static_cast<int>(set.size()));
    for (unsigned short id : set) FILEIO_write_long(file, kind, id);
}

void FILEIO_read_SetID(FileStream file, char kind, SetID& set)
{
    if (file == nullptr || !isTyped(kind)) return;
    readSetID(file, kind, set);
}

void FILEIO_write_vector_SetID(FileStream file, char kind, const std::vector<SetID>& sets)
{
    if (file == nullptr || !isTyped(kind)) return;
    FILEIO_write_int(file, kind, static_cast<int>(sets.size()));
    for (const SetID& set : sets) FILEIO_write_SetID(file, kind, set);
}

void FILEIO_read_vector_SetID(FileStream file, char kind, std::vector<SetID>& sets)
{
    if (file == nullptr || !isTyped(kind)) return;
    int count = FILEIO_read_int(file, kind);
    if (!countFits(file, count, isBinary(kind) ? 4 : kTextValueBytes)) return;
    for (int i = 0; i < count && !streamEnded(file); ++i) {
        SetID set;
        if (!readSetID(file, kind, set)) return;
        sets.push_back(std::move(set));
    }
}

void FILEIO_write_PageSize(FileStream file, char kind, const PageSize& page)
{
    if (file == nullptr || !isTyped(kind)) return;
    FILEIO_write_short(file, kind, 1);
    for (double value : {page.width, page.height, page.top, page.bottom, page.left, page.right})
        FILEIO_write_double(file, kind, value);
    FILEIO_write_bool(file, kind, page.standard);
    FILEIO_write_bool(file, kind, page.autofit);
    FILEIO_write_int(file, kind, page.standardIndex);
}

void FILEIO_read_PageSize(FileStream file, char kind, PageSize& page)
{
    if (file == nullptr || !isTyped(kind)) return;
    if (FILEIO_read_short(file, kind) != 1) return;
    for (double* value : {&page.width, &page.height, &page.top, &page.bottom, &page.left, &page.right})
        *value = FILEIO_read_double(file, kind);
    page.standard = FILEIO_read_bool(file, kind);
    page.autofit = FILEIO_read_bool(file, kind);
    page.standardIndex = FILEIO_read_int(file, kind);
}

void FILEIO_write_vector_PageSize(FileStream file, char kind, const std::vector<PageSize>& pages)
{
    if (file == nullptr || !isTyped(kind)) return;
    FILEIO_write_int(file, kind, static_cast<int>(pages.size()));
    for (const PageSize& page : pages) FILEIO_write_PageSize(file, kind, page);
}

void FILEIO_read_vector_PageSize(FileStream file, char kind, std::vector<PageSize>& pages)
{
    if (file == nullptr || !isTyped(kind)) return;
    int count = FILEIO_read_int(file, kind);
    // A record is at least its version.
    if (!countFits(file, count, isBinary(kind) ? 2 : kTextValueBytes)) return;
    for (int i = 0; i < count && !streamEnded(file); ++i) {
        PageSize page;
        FILEIO_read_PageSize(file, kind, page);
        pages.push_back(page);
    }
}

// Raw bytes.

long FILEIO_write_rawdata(FileStream file, char kind, const void* data, long length)
{
    if (file == nullptr || data == nullptr) return 0;
    if (hasRawBytes(kind)) return BIN_write_bytes(file, data, length);
    if (isText(kind)) return ASC_write_rawdata(file, static_cast<const unsigned char*>(data), length);
    return 0;
}

long FILEIO_read_rawdata(FileStream file, char kind, void* buffer, long length)
{
    if (file == nullptr || buffer == nullptr) return 0;
    if (hasRawBytes(kind)) return BIN_read_bytes(file, buffer, length);
    if (isText(kind)) {
        // Two hex digits a byte: a longer request cannot be in the stream.
        if (length > 0 && !countFits(file, length, 2)) return -1;
        return ASC_read_rawdata(file, static_cast<unsigned char*>(buffer), length);
    }
    return 0;
}

short FILE_FWrite(FileStream file, long length, const char* data)
{
    if (file == nullptr) return 0;
    if (length <= 0) return 1;
    return FILEIO_write_rawdata(file, 4, data, length) == length ? 1 : 0;
}

short FILE_FRead(FileStream file, long length, char* data)
{
    if (file == nullptr) return 0;
    if (length <= 0) return 1;
    return FILEIO_read_rawdata(file, 4, data, length) == length ? 1 : 0;
}

// Named records.

void fileio_WriteStart(FileStream file, const char* name) { ASC_write_start(file, name); }

void fileio_WriteEnd(FileStream file) { ASC_write_end(file); }

void fileio_ReadStart(FileStream file) { ASC_read_start(file); }

void fileio_ReadEnd(FileStream file) { ASC_read_end(file); }

// Length-prefixed blocks. The text field is eleven characters and its line
// break, the binary field a 32-bit value; the size counts the field.

namespace {
constexpr long kTextSizeWidth = 11;
constexpr char kTextSizeBlank[] = "           ";
}  // namespace

namespace {
long streamTell(FileStream file);
}

long FILEIO_GetDataPos(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    long position = streamTell(file);
    if (kind == 1) ASC_write_string(file, kTextSizeBlank, kTextSizeWidth);
    if (kind == 2) BIN_write_u32(file, 0);
    return position;
}

namespace {
bool patchInMemory(FileStream file, char kind, long position);

// The size field of a block still in the stream's write buffer, written
// there (glibc lays its buffer pointers open): seeking back and forth
// would write the buffer out and read it in again for every block.
bool patchInBuffer(FileStream file, char kind, long position, long end)
{
#ifdef __GLIBC__
    if (end < 0 || position < 0 || file->_IO_write_base == nullptr || file->_IO_write_ptr <= file->_IO_write_base)
        return false;
    const long pending = static_cast<long>(file->_IO_write_ptr - file->_IO_write_base);
    const long bufferStart = end - pending;
    const long width = kind == 1 ? kTextSizeWidth : 4;
    if (position < bufferStart || position + width > end) return false;
    char* at = file->_IO_write_base + (position - bufferStart);
    const long size = end - position;
    if (kind == 1) {
        char text[32];
        if (snprintf(text, sizeof text, "%11ld", size) != kTextSizeWidth) return false;
        std::memcpy(at, text, kTextSizeWidth);
    } else {
        for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(static_cast<uint32_t>(size) >> (24 - 8 * i));
    }
    return true;
#else
    (void)file, (void)kind, (void)position, (void)end;
    return false;
#endif
}
}

void FILEIO_SetDataSize(FileStream file, char kind, long position)
{
    if (file == nullptr || (kind != 1 && kind != 2)) return;
    // A block still in the write buffer is patched there, an in-memory
    // stream's older block in its bytes; only a plain file seeks.
    long end = streamTell(file);
    if (patchInBuffer(file, kind, position, end)) return;
    if (patchInMemory(file, kind, position)) return;
    if (end < 0 || position < 0 || fseek(file, position, SEEK_SET) != 0) return;
    long size = end - position;
    if (kind == 1) {
        char text[32];
        int length = snprintf(text, sizeof text, "%11ld", size);
        if (length == kTextSizeWidth) ASC_write_string(file, text, kTextSizeWidth);
    } else {
        BIN_write_u32(file, static_cast<uint32_t>(size));
    }
    fseek(file, end, SEEK_SET);
}

long FILEIO_GetDataSize(FileStream file, char kind) { return FILEIO_GetDataSize(file, kind, nullptr); }

long FILEIO_GetDataSize(FileStream file, char kind, long* startOut)
{
    if (file == nullptr || (kind != 1 && kind != 2)) {
        if (startOut != nullptr) *startOut = FILEIO_Tell(file);
        return 0;
    }
    // A stream held in memory answers both from one look at its block: a
    // document asks at every entity.
    const MemoryFile* m = memoryFileOf(file);
    long start = memoryTellOf(file, m);
    long left = start >= 0 ? memoryBytesLeftOf(m, start) : -1;
    if (start < 0) {
        start = FILEIO_Tell(file);
        left = FILEIO_BytesLeft(file);
    }
    if (startOut != nullptr) *startOut = start;
    long size = 0;
    long fieldBytes = 4;
    if (kind == 1) {
        char text[16];
        fieldBytes = kTextSizeWidth + 1;
        if (ASC_read_string(file, text, 12) >= 0) size = strtol(text, nullptr, 10);
    } else {
        size = static_cast<int32_t>(BIN_read_u32(file));
    }
    // The block holds at least its field and ends within the stream.
    if (size < fieldBytes || (left >= 0 && start >= 0 && size > left)) {
        fileio_SkipToEnd(file);
        return -1;
    }
    return size;
}

// Positioning and the rest.

long FILEIO_Tell(FileStream file)
{
    if (file == nullptr) return -1;
    if (const long at = memoryTell(file); at >= 0) return at;
    return ftell(file);
}

long FILEIO_Seek(FileStream file, char, long offset)
{
    if (file == nullptr) return -1;
    if (seekInMemory(file, offset)) return 0;
    return fseek(file, offset, SEEK_SET);
}

void FILEIO_flush(FileStream file)
{
    if (file != nullptr) fflush(file);
}

long FILEIO_GetFileSize(const char* path)
{
    if (path == nullptr || path[0] == 0) return 0;
    // Looked at, never opened: opening a named pipe would wait for a writer.
    struct stat info;
    if (stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<long>(info.st_size);
}

// Opening and closing.

void FILEIO_SetDocumentOpener(DocumentOpener opener) { documentOpener = opener; }

namespace {

// The most a stream of unknown length (a pipe) may bring.
constexpr long long kSpoolLimit = 1LL << 30;

// What kind of file an open stream reads: a folder or a device is no
// input; a pipe tells neither its length nor lets a reader seek.
enum class Input { Regular, Unknown, Refused };

Input inputOf(FileStream file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return Input::Refused;
    if (S_ISREG(info.st_mode)) return Input::Regular;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return Input::Unknown;
    return Input::Refused;
}

// The whole of a pipe's data, copied as it arrives into a private unnamed
// file: the readers then know how much is left, so a count read from the
// pipe is checked against the data that came, and nothing is set aside for
// data that never comes. Null when the pipe brings more than the limit.
FileStream spool(FileStream pipe)
{
    FileStream copy = tmpfile();
    if (copy == nullptr) return nullptr;
    char buffer[1 << 16];
    long long total = 0;
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        total += static_cast<long long>(n);
        if (total > kSpoolLimit || fwrite(buffer, 1, n, copy) != n) {
            fclose(copy);
            errno = EFBIG;
            return nullptr;
        }
    }
    if (ferror(pipe) || fflush(copy) != 0 || fseek(copy, 0, SEEK_SET) != 0) {
        fclose(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace

FileStream FILEIO_open_file(char kind, char direction, const char* path, double* version, bool readHeader)
{
    if (direction != 20 && direction != 21) return nullptr;
    // A folder is no file of any kind (read, it would give endless zeros).
    struct stat info;
    if (path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    if (kind == 1 || kind == 2) {
        if (documentOpener == nullptr) return nullptr;
        FileStream file = documentOpener(kind, direction, path, version, readHeader);
        if (file != nullptr && kind == 1) ASC_ResetDepth();
        return file;
    }
    const PlainKind* plain = findPlainKind(kind);
    if (plain == nullptr || path == nullptr) return nullptr;
    const char* mode = direction == 20 ? (plain->binary ? "rb" : "r") : (plain->binary ? "wb" : "w");
    FileStream file = fopen(path, mode);
    if (file != nullptr && direction == 20) {
        const Input input = inputOf(file);
        if (input != Input::Regular) {
            FileStream copy = input == Input::Unknown ? spool(file) : nullptr;
            const int error = input == Input::Unknown ? errno : ENODEV;
            fclose(file);
            file = copy;
            if (file == nullptr) errno = error;
        }
    }
    if (file != nullptr && isText(kind)) ASC_ResetDepth();
    return file;
}

namespace {

// The state of an in-memory stream: the whole file and the position. The
// bytes live in a block grown by realloc, which moves large blocks by
// remapping their pages rather than copying them.
constexpr size_t kReadAlignment = 4096;

struct MemoryFile {
    int fd = -1;
    bool writing = false;
    // The allocated block and where the file's bytes start in it: at its
    // start for a writing stream; for a reading one at the block's first
    // page boundary, since the kernel copies a file into memory three
    // times slower when the target lies a few bytes off the alignment of
    // its pages (the 16 bytes of malloc's header on a large block).
    char* block = nullptr;
    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    size_t position = 0;
    // A reading stream's buffer is the whole file, so that the readers'
    // tells and seeks within it move a pointer instead of refilling it: at
    // first the block itself (stdioBuffer == data); should stdio ever ask
    // to refill it from elsewhere, the block is copied first and the old
    // one stays the buffer (readBuffer, freed here).
    char* stdioBuffer = nullptr;
    char* readBuffer = nullptr;
    ~MemoryFile()
    {
        std::free(block);
        std::free(readBuffer);
    }
    // Room for `wanted` bytes at the block's start (a writing stream).
    bool reserve(size_t wanted)
    {
        if (wanted > capacity) {
            size_t grown = std::max<size_t>({wanted, 2 * capacity, size_t(1) << 20});
            char* more = static_cast<char*>(std::realloc(block, grown));
            if (more == nullptr) return false;
            block = more;
            capacity = grown;
        }
        data = block;
        return true;
    }
    // Room for `wanted` bytes from the block's first page boundary (a
    // reading stream, before anything is read).
    bool reserveAligned(size_t wanted)
    {
        if (wanted > SIZE_MAX - kReadAlignment || !reserve(wanted + kReadAlignment)) return false;
        const size_t lead = (kReadAlignment - reinterpret_cast<uintptr_t>(block) % kReadAlignment) % kReadAlignment;
        data = block + lead;
        return true;
    }
};

// The in-memory streams open now, so that the block sizes are patched in
// place instead of by seeking back and forth through the stream.
std::vector<std::pair<FileStream, MemoryFile*>>& memoryFiles()
{
    static std::vector<std::pair<FileStream, MemoryFile*>> open;
    return open;
}

// Readers ask about the same stream many times a record (its position,
// what is left): each thread keeps its last answer, good while no in-memory
// stream has opened or closed since.
std::atomic<unsigned> gMemoryFilesEpoch{0};
struct MemoryLookup {
    FileStream stream = nullptr;
    MemoryFile* memory = nullptr;
    unsigned epoch = 0;
};
thread_local MemoryLookup tLastLookup;

void memoryFilesChanged() { gMemoryFilesEpoch.fetch_add(1, std::memory_order_relaxed); }

MemoryFile* memoryFileOf(FileStream file)
{
    const unsigned epoch = gMemoryFilesEpoch.load(std::memory_order_relaxed);
    MemoryLookup& last = tLastLookup;
    if (last.stream == file && last.epoch == epoch && file != nullptr) return last.memory;
    MemoryFile* found = nullptr;
    for (const auto& [stream, memory] : memoryFiles())
        if (stream == file) {
            found = memory;
            break;
        }
    last = MemoryLookup{file, found, epoch};
    return found;
}

// The block of the last in-memory stream, kept for the next one (up to a
// size): a document saved or read again then touches no fresh pages.
constexpr size_t kSpareLimit = size_t(256) << 20;
struct SpareBlock {
    char* data = nullptr;
    size_t capacity = 0;
    ~SpareBlock() { std::free(data); }
};
SpareBlock& spare()
{
    static SpareBlock block;
    return block;
}

ssize_t memoryRead(void* cookie, char* buffer, size_t size)
{
    auto* m = static_cast<MemoryFile*>(cookie);
    if (m->position >= m->size) return 0;
    const size_t n = std::min(size, m->size - m->position);
    if (buffer == m->data) {
        if (m->position != 0) {
            // The buffer is to hold a later part of the block it is: the
            // block moves to a copy first.
            char* copy = static_cast<char*>(std::malloc(m->size));
            if (copy == nullptr) {
                errno = ENOMEM;
                return -1;
            }
            std::memcpy(copy, m->data, m->size);
            m->readBuffer = m->block;
            m->block = copy;
            m->data = copy;
            m->capacity = m->size;
        } else {
            // The bytes are in place already.
            m->position += n;
            return static_cast<ssize_t>(n);
        }
    }
    std::memcpy(buffer, m->data + m->position, n);
    m->position += n;
    return static_cast<ssize_t>(n);
}

ssize_t memoryWrite(void* cookie, const char* buffer, size_t size)
{
    auto* m = static_cast<MemoryFile*>(cookie);
    if (!m->writing) return -1;
    const size_t end = m->position + size;
    if (!m->reserve(end)) {
        errno = ENOMEM;
        return -1;
    }
    // A seek past the end leaves a gap of zeros, as a file would.
    if (m->position > m->size) std::memset(m->data + m->size, 0, m->position - m->size);
    std::memcpy(m->data + m->position, buffer, size);
    m->position = end;
    m->size = std::max(m->size, end);
    return static_cast<ssize_t>(size);
}

int memorySeek(void* cookie, off64_t* offset, int whence)
{
    auto* m = static_cast<MemoryFile*>(cookie);
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(m->position)
                                                                 : static_cast<long long>(m->size);
    const long long target = base + *offset;
    if (target < 0 || (!m->writing && target > static_cast<long long>(m->size))) {
        errno = EINVAL;
        return -1;
    }
    m->position = static_cast<size_t>(target);
    *offset = target;
    return 0;
}

int memoryClose(void* cookie)
{
    std::unique_ptr<MemoryFile> m(static_cast<MemoryFile*>(cookie));
    auto& open = memoryFiles();
    for (size_t i = 0; i < open.size(); ++i)
        if (open[i].second == m.get()) {
            open.erase(open.begin() + static_cast<long>(i));
            break;
        }
    memoryFilesChanged();
    int result = 0;
    if (m->writing) {
        size_t done = 0;
        while (done < m->size) {
            const ssize_t n = ::write(m->fd, m->data + done, m->size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                result = -1;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    if (m->fd >= 0 && ::close(m->fd) != 0) result = -1;
    if (m->capacity <= kSpareLimit && m->capacity > spare().capacity) {
        std::free(spare().data);
        spare().data = m->block;
        spare().capacity = m->capacity;
        m->block = nullptr;
    }
    return result;
}

}  // namespace

namespace {

// What is left of an in-memory stream from `position`.
long memoryBytesLeftOf(const MemoryFile* m, long position)
{
    const long size = static_cast<long>(m->size);
    return size < position ? 0 : size - position;
}

// The size of an in-memory stream that is reading; -1 for another stream.
long memoryReadSize(FileStream file)
{
    const MemoryFile* m = memoryFileOf(file);
    return m != nullptr && !m->writing ? static_cast<long>(m->size) : -1;
}

// Whether `file` is an in-memory reading stream whose buffer holds the
// whole file, untouched by a put-back or a write: its position is then
// where the buffer's pointer is.
bool wholeInBuffer(FileStream file, const MemoryFile* m)
{
#ifdef __GLIBC__
    constexpr int kInBackup = 0x0100;  // stdio's flag for a put-back area in use
    return m != nullptr && !m->writing && m->stdioBuffer != nullptr && file->_IO_read_base == m->stdioBuffer &&
           file->_IO_read_end == m->stdioBuffer + m->size && (file->_flags & kInBackup) == 0 &&
           file->_IO_write_ptr <= file->_IO_write_base;
#else
    (void)file, (void)m;
    return false;
#endif
}

// The position of such a stream, reckoned as ftell would without asking
// the block (ftell takes the stream's lock and calls its seek function);
// -1 for another stream.
long memoryTell(FileStream file) { return memoryTellOf(file, memoryFileOf(file)); }

// memoryTell with the stream's block (null for another stream) known.
long memoryTellOf(FileStream file, const MemoryFile* m)
{
#ifdef __GLIBC__
    if (!wholeInBuffer(file, m)) return -1;
    return static_cast<long>(file->_IO_read_ptr - file->_IO_read_base);
#else
    (void)file, (void)m;
    return -1;
#endif
}

// A reading stream that read past its end has an empty buffer: stdio sets
// its pointers back to the buffer's start before it asks the block for
// more, and the block has nothing more to give. The buffer is still the
// whole block, untouched: its pointers are put back over the whole file,
// at the end, as they stood after the first read. (Left as it is, the
// stream's next seek would have stdio refill its buffer from the block, a
// copy of the whole file, and every later one a copy of what follows.)
bool restoreWholeBuffer(FileStream file, const MemoryFile* m)
{
#ifdef __GLIBC__
    constexpr int kInBackup = 0x0100;  // as in wholeInBuffer
    if (m == nullptr || m->writing || m->stdioBuffer == nullptr || m->readBuffer != nullptr ||
        m->position != m->size || file->_IO_buf_base != m->stdioBuffer ||
        file->_IO_buf_end != m->stdioBuffer + m->size || file->_IO_read_base != m->stdioBuffer ||
        file->_IO_read_ptr != file->_IO_read_end || (file->_flags & kInBackup) != 0 ||
        file->_IO_write_ptr > file->_IO_write_base)
        return false;
    file->_IO_read_end = m->stdioBuffer + m->size;
    file->_IO_read_ptr = file->_IO_read_end;
    file->_offset = static_cast<off64_t>(m->size);
    return true;
#else
    (void)file, (void)m;
    return false;
#endif
}

// Moves an in-memory reading stream whose buffer holds the whole file to
// `offset` (up to its end) by moving the buffer's pointer, as fseek does
// within its buffer, and clears the end flag as fseek does. stdio's own
// fseek would refill the buffer for a seek to the very end and for any
// seek after that one. False when the stream is not in that state.
bool seekInMemory(FileStream file, long offset)
{
#ifdef __GLIBC__
    const MemoryFile* m = memoryFileOf(file);
    if (offset < 0 || m == nullptr) return false;
    if (!wholeInBuffer(file, m) && !restoreWholeBuffer(file, m)) return false;
    if (static_cast<size_t>(offset) > m->size) return false;
    file->_IO_read_ptr = file->_IO_read_base + offset;
    file->_flags &= ~_IO_EOF_SEEN;
    return true;
#else
    (void)file;
    (void)offset;
    return false;
#endif
}

}  // namespace

namespace {

// The position of a stream. An in-memory stream that is writing is where its
// block ends plus what waits in its buffer: ftell would ask its seek
// function, which costs more than a small block's writes.
long streamTell(FileStream file)
{
#ifdef __GLIBC__
    const MemoryFile* m = memoryFileOf(file);
    if (m != nullptr && m->writing && file->_IO_write_base != nullptr && file->_IO_read_end == file->_IO_write_base &&
        file->_IO_write_ptr >= file->_IO_write_base)
        return static_cast<long>(m->position) + static_cast<long>(file->_IO_write_ptr - file->_IO_write_base);
    // A plain stream with bytes waiting in its write buffer and a known
    // system position stands where the library's own ftell reckons it, at
    // that position plus the bytes past its read end; asked of the library,
    // the answer costs a lock and several calls for each block of a document
    // written. A stream that appends writes at the file's end wherever it
    // stands: the library answers for it (its flag value has stayed the same
    // since the library's first releases).
    constexpr int kAppending = 0x1000;
    if (m == nullptr && file->_offset >= 0 && file->_IO_write_ptr > file->_IO_write_base &&
        file->_IO_read_end != nullptr && file->_IO_write_ptr >= file->_IO_read_end && (file->_flags & kAppending) == 0)
        return static_cast<long>(file->_offset + (file->_IO_write_ptr - file->_IO_read_end));
#endif
    return ftell(file);
}

// The size field of a block of an in-memory stream, written straight into
// its bytes: the stream's buffer goes to the block first, nothing seeks.
bool patchInMemory(FileStream file, char kind, long position)
{
    MemoryFile* m = memoryFileOf(file);
    if (m == nullptr || fflush(file) != 0 || position < 0) return false;
    const size_t at = static_cast<size_t>(position);
    const long size = static_cast<long>(m->position) - position;
    if (kind == 1) {
        char text[32];
        if (snprintf(text, sizeof text, "%11ld", size) != kTextSizeWidth || at + kTextSizeWidth > m->size) return true;
        std::memcpy(m->data + at, text, kTextSizeWidth);
    } else {
        if (at + 4 > m->size) return true;
        const uint32_t value = static_cast<uint32_t>(size);
        for (int i = 0; i < 4; ++i) m->data[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
    return true;
}

}  // namespace

FileStream FILEIO_OpenInMemory(const char* path, bool writing)
{
    if (path == nullptr) return nullptr;
    auto m = std::make_unique<MemoryFile>();
    m->writing = writing;
    // Only a regular file, and never a blocking open: a named pipe would
    // wait for its other end for good.
    m->fd = SYS_OpenRegularFile(path, writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY);
    if (m->fd < 0) return nullptr;
    struct stat info;
    if (fstat(m->fd, &info) != 0) {
        ::close(m->fd);
        return nullptr;
    }
    // A read takes the kept block too when the file fits: its pages are
    // touched already.
    const bool spareFits = writing || spare().capacity > static_cast<size_t>(info.st_size) + kReadAlignment;
    if (spareFits && spare().data != nullptr) {
        m->block = spare().data;
        m->data = m->block;
        m->capacity = spare().capacity;
        spare().data = nullptr;
        spare().capacity = 0;
    }
    if (!writing) {
        if (!m->reserveAligned(static_cast<size_t>(info.st_size) + 1)) {
            ::close(m->fd);
            errno = ENOMEM;
            return nullptr;
        }
        size_t done = 0;
        while (done < static_cast<size_t>(info.st_size)) {
            const ssize_t n = ::read(m->fd, m->data + done, static_cast<size_t>(info.st_size) - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        m->size = done;
        ::close(m->fd);
        m->fd = -1;
    }
    const cookie_io_functions_t functions = {memoryRead, memoryWrite, memorySeek, memoryClose};
    FileStream file = fopencookie(m.get(), writing ? "w+" : "r", functions);
    if (file == nullptr) {
        if (m->fd >= 0) ::close(m->fd);
        return nullptr;
    }
    // A larger buffer than stdio's default: fewer hand-overs to the block.
    if (writing) setvbuf(file, nullptr, _IOFBF, size_t(1) << 16);
    // A reading stream takes the whole file into its buffer at the first
    // read; the seek to its start tells the stream where it is, so that its
    // later tells are reckoned rather than asked of the block.
    if (!writing && m->size > 0) {
        m->stdioBuffer = m->data;
        setvbuf(file, m->stdioBuffer, _IOFBF, m->size);
        fseek(file, 0, SEEK_SET);
    }
    memoryFiles().emplace_back(file, m.release());
    memoryFilesChanged();
    return file;
}

FileStream FILEIO_OpenInMemoryView(FileStream file, long offset)
{
    if (file == nullptr || offset < 0) return nullptr;
    const MemoryFile* source = memoryFileOf(file);
    if (source == nullptr || source->writing || source->stdioBuffer == nullptr ||
        static_cast<size_t>(offset) > source->size)
        return nullptr;
    // The view owns no block: its bytes are those the stream's buffer was
    // given at its opening, which stay in place until it closes (should the
    // stream move its block, the first one is kept as its buffer).
    auto m = std::make_unique<MemoryFile>();
    m->data = source->stdioBuffer;
    m->size = source->size;
    m->stdioBuffer = m->data;
    const cookie_io_functions_t functions = {memoryRead, nullptr, memorySeek, memoryClose};
    FileStream view = fopencookie(m.get(), "r", functions);
    if (view == nullptr) return nullptr;
    setvbuf(view, m->stdioBuffer, _IOFBF, m->size);
    fseek(view, 0, SEEK_SET);
    memoryFiles().emplace_back(view, m.release());
    memoryFilesChanged();
    // The first read takes the whole file into the buffer, in place; the
    // position then moves within it.
    getc_unlocked(view);
    if (!seekInMemory(view, offset)) {
        fclose(view);
        return nullptr;
    }
    return view;
}

void FILEIO_close_file(FileStream file, char kind)
{
    if (file == nullptr) return;
    // Streams of other kinds were not opened here; their owners close them.
    if (kind != 1 && kind != 2 && findPlainKind(kind) == nullptr) return;
    fclose(file);
    if (isText(kind)) ASC_ResetDepth();
}

namespace {

// The wider buffer, kept for the next run of records on this thread (its
// pages are touched already); taken while a stream writes into it.
constexpr size_t kWideBufferBytes = size_t(256) << 10;
struct WideBufferKeep {
    std::unique_ptr<char[]> data;
    bool taken = false;
};
thread_local WideBufferKeep tWideBuffer;

}  // namespace

FILEIO_WideBuffer::FILEIO_WideBuffer(FileStream file)
{
#ifdef __GLIBC__
    // The library's stream flags, by their values (unchanged since its first
    // releases): no buffer, reading only, a pushed-back character, line
    // buffer, writing now, appending. An appending stream writes every
    // flush at the file's end, so the pieces it is handed decide where
    // bytes go: it keeps its own buffer.
    constexpr int kUnbuffered = 0x0002, kNoWrites = 0x0008, kInBackup = 0x0100, kLineBuffered = 0x0200;
    constexpr int kPutting = 0x0800, kAppending = 0x1000;
    if (file == nullptr || tWideBuffer.taken) return;
    if ((file->_flags & (kUnbuffered | kNoWrites | kInBackup | kLineBuffered | kAppending)) != 0 ||
        (file->_flags & kPutting) == 0)
        return;
    // A byte stream writing into a buffer of its own, smaller than the wide
    // one, with nothing kept aside for reading back.
    if (file->_mode > 0 || file->_IO_save_base != nullptr || file->_IO_buf_base == nullptr) return;
    if (file->_IO_write_base == nullptr || file->_IO_write_ptr < file->_IO_write_base ||
        file->_IO_write_end <= file->_IO_write_ptr || file->_IO_read_end < file->_IO_write_base ||
        file->_IO_read_ptr != file->_IO_read_end || file->_IO_read_base != file->_IO_read_end)
        return;
    const size_t own = static_cast<size_t>(file->_IO_buf_end - file->_IO_buf_base);
    const size_t pending = static_cast<size_t>(file->_IO_write_ptr - file->_IO_write_base);
    const size_t readAhead = static_cast<size_t>(file->_IO_read_end - file->_IO_write_base);
    if (own >= kWideBufferBytes || readAhead > kWideBufferBytes) return;
    if (!tWideBuffer.data) {
        tWideBuffer.data.reset(new (std::nothrow) char[kWideBufferBytes]);
        if (!tWideBuffer.data) return;
    }
    m_wide = tWideBuffer.data.get();
    tWideBuffer.taken = true;
    m_file = file;
    m_ownBase = file->_IO_buf_base;
    m_ownEnd = file->_IO_buf_end;
    // The bytes waiting move over; every pointer keeps its distance from the
    // start of what waits, so that the library reckons positions and seeks
    // back over bytes it read ahead exactly as before.
    std::memcpy(m_wide, file->_IO_write_base, pending);
    file->_IO_buf_base = m_wide;
    file->_IO_buf_end = m_wide + kWideBufferBytes;
    file->_IO_read_base = file->_IO_read_ptr = file->_IO_read_end = m_wide + readAhead;
    file->_IO_write_base = m_wide;
    file->_IO_write_ptr = m_wide + pending;
    file->_IO_write_end = file->_IO_buf_end;
#else
    (void)file;
#endif
}

FILEIO_WideBuffer::~FILEIO_WideBuffer()
{
#ifdef __GLIBC__
    if (m_file == nullptr) return;
    FileStream file = m_file;
    constexpr int kPutting = 0x0800;
    // The position after the waiting bytes, known when the stream writes and
    // knows its system position: flushing forgets it, and every later tell
    // would ask the system again.
    long after = -1;
    if (file->_offset >= 0 && (file->_flags & kPutting) != 0 && file->_IO_write_ptr >= file->_IO_write_base &&
        file->_IO_read_ptr == file->_IO_read_end && file->_IO_read_end >= file->_IO_write_base)
        after = static_cast<long>(file->_offset + (file->_IO_write_ptr - file->_IO_read_end));
    const bool flushed = std::fflush(file) == 0;
    if (flushed && after >= 0 && file->_offset < 0 && (file->_flags & kPutting) != 0) file->_offset = after;
    // Empty either way: a failed write has marked the stream.
    file->_IO_buf_base = m_ownBase;
    file->_IO_buf_end = m_ownEnd;
    file->_IO_read_base = file->_IO_read_ptr = file->_IO_read_end = m_ownBase;
    file->_IO_write_base = file->_IO_write_ptr = m_ownBase;
    file->_IO_write_end = (file->_flags & kPutting) != 0 ? m_ownEnd : m_ownBase;
    tWideBuffer.taken = false;
#endif
}
