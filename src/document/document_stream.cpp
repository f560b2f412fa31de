// The native document prologue and the opening of document streams.
#include "document/document_stream.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <string>

#include "display/view_hooks.h"
#include "document/export_flavour.h"
#include "entities/core/construction_plane.h"
#include "base/wall_clock.h"

namespace {

// Either magic is accepted on reading; the export flavour decides which one is written. Both are
// exactly eight characters, so they are written and compared through kMagicBytes without their
// closing NUL.
constexpr char kMagic[] = "Modeling";
constexpr char kLegacyMagic[] = "BRNV-PRO";
constexpr long kMagicBytes = 8;
constexpr char kDumpEnd[] = "End-of-ACIS-ASCII-data";
// A file transfer may put a 128-byte header in front of a document.
constexpr long kTransferHeader = 128;
// The longest line of a kernel text dump looked at.
constexpr int kDumpLineMax = 254;

// Field widths of the header, in order.
constexpr int kVersionWidth = 8, kLevelWidth = 10, kReservedWidth = 24, kDateWidth = 32, kPlatformWidth = 10,
              kCountWidth = 12;

// Held at ten times the figure the header shows: 80.5 is written as 8.05. The value read from a
// header is handed back unscaled.
double gModelingVersion = kRunningModelingVersion;
// Offset of the count field in the header written last, or -1 before the first. It is not tied to
// a stream, so the count must be stored before another header is written.
long gNumCountPos = -1;
long gEntityCount = 0;
char gPlatform[kPlatformWidth + 1] = "";
bin_header_t gBinHeader;

bool isText(char kind) { return kind == 1 || kind == 10; }

// One field: binary exactly its width (the text, a NUL, zeros); text the
// text and a line break.
void writeField(FileStream file, char kind, const char* text, int width)
{
    if (isText(kind)) {
        // An empty text still makes its line.
        if (text[0] == 0) std::fputc('\n', file);
        else FILEIO_write_string(file, kind, text, width - 1);
        return;
    }
    // The widest field is 32 bytes, so 64 is enough. Copying at most width - 1 characters into a
    // zeroed array keeps the closing NUL even when the text is cut.
    char field[64] = {};
    std::strncpy(field, text, static_cast<size_t>(width - 1));
    FILEIO_write_rawdata(file, kind, field, width);
}

// The buffer must hold width + 1 bytes. A failed or short read is not reported; it gives an empty
// string, and the caller goes on to the next field.
void readField(FileStream file, char kind, char* buffer, int width)
{
    std::memset(buffer, ' ', static_cast<size_t>(width));
    buffer[width] = 0;
    if (isText(kind)) {
        if (FILEIO_read_string(file, kind, buffer, width) < 0) buffer[0] = 0;
    } else if (FILEIO_read_rawdata(file, kind, buffer, width) != width) {
        buffer[0] = 0;
    }
    buffer[width] = 0;
}

// One line of at most kDumpLineMax characters; false at the end of the file.
bool readLine(FileStream file, std::string& line)
{
    line.clear();
    int c;
    // Tells a blank line, which returns true with empty text, from the end of the file.
    bool any = false;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        // Characters past the limit are read and dropped, so the next call still starts at a new
        // line.
        if (line.size() < static_cast<size_t>(kDumpLineMax)) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// The first line of a kernel text stream: at least four words, the first
// three whole numbers of 0 or more.
bool isDumpFirstLine(const std::string& line)
{
    size_t at = 0;
    int words = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size()) break;
        const size_t end = line.find(' ', at);
        const std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (words < 3) {
            long value = -1;
            auto result = std::from_chars(word.data(), word.data() + word.size(), value);
            // The whole word must be used up: "700 0 1 0" passes, while "7.0 0 1 0" fails because
            // parsing stops at the point. "700 0 1" gets through here but has too few words.
            if (result.ec != std::errc() || result.ptr != word.data() + word.size() || value < 0) return false;
        }
        ++words;
        at = end == std::string::npos ? line.size() : end;
    }
    return words >= 4;
}

FileStream openDocument(char kind, char direction, const char* path, double* version, bool header)
{
    if (path == nullptr) return nullptr;
    if (kind == 2) {
        FileStream file = BIN_open_file(path, direction == 21 ? 1 : 0);
        // The binary form reads or writes its header whatever `header` says; that argument counts
        // for the text form only. The stream already stands behind the magic and the size table.
        if (file != nullptr) fileio_Header(file, kind, direction, version);
        return file;
    }
    FileStream file = FILEIO_OpenInMemory(path, direction == 21);
    if (file == nullptr) return nullptr;
    ASC_ResetDepth();
    if (header) fileio_Header(file, kind, direction, version);
    return file;
}

}  // namespace

void DOC_InstallDocumentStreams()
{
    FILEIO_SetDocumentOpener(&openDocument);
    // The records that write older layouts ask for the flavour being written.
    CP_Hooks().exportFlavor = &FILE_GetExportFlavor;
    VIEW_Hooks().exportFlavor = &FILE_GetExportFlavor;
}

void FILEIO_SetModelingVersion(double version) { gModelingVersion = version; }

// Set by reading a header only; writing one or storing a count leaves it alone. A blank or
// unreadable count field gives 0.
long FILEIO_GetEntityCount() { return gEntityCount; }

const char* FILEIO_GetPlatform() { return gPlatform; }

// Mode 21 writes, any other value reads. Both branches must keep the same six fields in the same
// order and widths: binary fields carry no tags, so a changed width would shift everything after
// the 96-byte header.
void fileio_Header(FileStream file, char kind, char mode, double* version)
{
    if (file == nullptr) return;
    if (mode == 21) {
        char text[40];
        std::snprintf(text, sizeof text, "%4.2f", gModelingVersion / 10.0);
        writeField(file, kind, text, kVersionWidth);
        writeField(file, kind, "Solids", kLevelWidth);
        writeField(file, kind, "", kReservedWidth);
        const std::time_t now = WallClock::Now();
        std::tm local{};
        localtime_r(&now, &local);
        char date[64] = "";
        std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &local);
        writeField(file, kind, date, kDateWidth);
        writeField(file, kind, "MacOS", kPlatformWidth);
        gNumCountPos = std::ftell(file);
        // Eleven blanks hold the place of the number, which is known only later.
        // FILEIO_StoreEntityCount overwrites them with text of the same length, so the data behind
        // stays intact in the text form too.
        writeField(file, kind, "           ", kCountWidth);
        return;
    }
    char versionText[kVersionWidth + 1], level[kLevelWidth + 1], reserved[kReservedWidth + 1],
        date[kDateWidth + 1], platform[kPlatformWidth + 1], count[kCountWidth + 1];
    readField(file, kind, versionText, kVersionWidth);
    readField(file, kind, level, kLevelWidth);
    readField(file, kind, reserved, kReservedWidth);
    readField(file, kind, date, kDateWidth);
    readField(file, kind, platform, kPlatformWidth);
    readField(file, kind, count, kCountWidth);
    gEntityCount = std::strtol(count, nullptr, 10);
    std::memcpy(gPlatform, platform, sizeof gPlatform);
    // With 'n' as the second character the caller's version stays as it was. Otherwise it is
    // replaced, by 0.0 if no number can be parsed.
    if (version != nullptr && versionText[1] != 'n') {
        // std::from_chars does not skip leading blanks itself.
        const char* start = versionText;
        while (*start == ' ') ++start;
        double value = 0;
        auto result = std::from_chars(start, start + std::strlen(start), value);
        *version = result.ec == std::errc() ? value : 0.0;
    }
}

void FILEIO_StoreEntityCount(FileStream file, char kind, long count)
{
    if (file == nullptr || gNumCountPos < 0) return;
    const long back = std::ftell(file);
    if (back < 0 || std::fseek(file, gNumCountPos, SEEK_SET) != 0) return;
    char text[32];
    // Padded to the eleven characters reserved: 42 becomes nine blanks and "42".
    std::snprintf(text, sizeof text, "%11ld", count);
    writeField(file, kind, text, kCountWidth);
    // Back to where writing had got to, so that later records do not overwrite the start of the
    // document.
    std::fseek(file, back, SEEK_SET);
}

// On success the stream stands just behind the size table. On failure it is back where it started
// with its error marks cleared, and `header` is unchanged, so the caller can try another layout.
short bin_header_found(FileStream file, bin_header_t* header)
{
    const long start = std::ftell(file);
    char magic[kMagicBytes];
    if (std::fread(magic, 1, kMagicBytes, file) != static_cast<size_t>(kMagicBytes) ||
        (std::memcmp(magic, kMagic, kMagicBytes) != 0 && std::memcmp(magic, kLegacyMagic, kMagicBytes) != 0)) {
        std::clearerr(file);
        std::fseek(file, start, SEEK_SET);
        return 0;
    }
    bin_header_t sizes;
    if (std::fread(sizes.sizes, 1, sizeof sizes.sizes, file) != sizeof sizes.sizes) {
        std::clearerr(file);
        std::fseek(file, start, SEEK_SET);
        return 0;
    }
    if (header != nullptr) *header = sizes;
    return 1;
}

short bin_header_found_after_SAT(FileStream file, bin_header_t* header)
{
    if (bin_header_found(file, header)) return 1;
    // The failed check above has restored the position, so this is still the start of the possible
    // dump.
    const long start = std::ftell(file);
    std::string line;
    if (readLine(file, line) && isDumpFirstLine(line)) {
        while (readLine(file, line)) {
            if (line.find(kDumpEnd) == std::string::npos) continue;
            // The magic must follow directly after the line with the end marker. Only the first
            // such line is tried.
            if (bin_header_found(file, header)) return 1;
            break;
        }
    }
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return 0;
}

FileStream BIN_open_file(const char* path, short writing)
{
    if (path == nullptr) return nullptr;
    if (writing) {
        FileStream file = FILEIO_OpenInMemory(path, true);
        if (file == nullptr) return nullptr;
        // No kernel text dump is written in front: the bodies travel in the
        // entities' own kernel blocks, and a dump cut short would leave a
        // file that no reader finds the magic in.
        const char* magic = FILE_GetExportFlavor() > 7 ? kMagic : kLegacyMagic;
        const bin_header_t sizes;
        if (std::fwrite(magic, 1, kMagicBytes, file) != static_cast<size_t>(kMagicBytes) ||
            std::fwrite(sizes.sizes, 1, sizeof sizes.sizes, file) != sizeof sizes.sizes) {
            std::fclose(file);
            return nullptr;
        }
        return file;
    }
    FileStream file = FILEIO_OpenInMemory(path, false);
    if (file == nullptr) return nullptr;
    if (bin_header_found_after_SAT(file, &gBinHeader)) return file;
    // Second try behind a transfer header; a kernel dump may stand in front of the magic here as
    // well. If this fails too, the stream is closed and the caller gets null.
    if (std::fseek(file, kTransferHeader, SEEK_SET) == 0 && bin_header_found_after_SAT(file, &gBinHeader))
        return file;
    std::fclose(file);
    return nullptr;
}
