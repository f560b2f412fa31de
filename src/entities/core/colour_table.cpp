// The named colour table and its colour file.
#include "entities/core/colour_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/international_strings.h"
#include "base/string_utils.h"

int32_t StartNdx = 9;
RGBTableClass* rgbTable = nullptr;

namespace {

// The settings folder, which holds the colour, pen style and pattern files.
constexpr short kSettingsFolder = 2;
constexpr short kColourFileId = 3;

// The fixed colours and the strings entries of their names.
struct FixedColour {
    unsigned char r, g, b;
    unsigned int nameEntry;
};
constexpr FixedColour kFixed[] = {
    {0, 0, 0, 546},     {255, 255, 255, 547}, {255, 0, 0, 548},   {0, 0, 255, 550}, {0, 255, 0, 549},
    {0, 255, 255, 551}, {128, 128, 128, 552}, {255, 0, 255, 553}, {255, 255, 0, 554},
};

// The subtraction is done in int, so it cannot wrap. The limit itself matches: 250 and 255 agree
// with a tolerance of 5, and a tolerance of 0 asks for equality.
bool within(unsigned char a, unsigned char b, unsigned char tol) { return (a > b ? a - b : b - a) <= tol; }

std::string components(unsigned char r, unsigned char g, unsigned char b)
{
    // The longest text, "255,255,255", takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%hd,%hd,%hd", short(r), short(g), short(b));
    return text;
}

}  // namespace

char* RGB_FmtStr(unsigned char r, unsigned char g, unsigned char b, char* buf, unsigned int len,
                 const char* prefix, const char* suffix)
{
    if (buf == nullptr || len == 0) return buf;
    const std::string text =
        std::string(prefix != nullptr ? prefix : "") + components(r, g, b) + (suffix != nullptr ? suffix : "");
    // A text that does not fit is dropped whole rather than cut, since a shortened number would
    // read as another colour.
    if (text.size() + 1 > len) buf[0] = 0;
    else std::memcpy(buf, text.c_str(), text.size() + 1);
    return buf;
}

char* RGB_FmtStr(RGB8 c, char* buf, unsigned int len, const char* prefix, const char* suffix)
{
    return RGB_FmtStr(c.red, c.green, c.blue, buf, len, prefix, suffix);
}

RGBTableClass::RGBTableClass()
{
    for (long i = 0; i < 256; ++i) {
        // Integer arithmetic makes the ramp slightly uneven: 128 gives 32768 / 256 = 128, 129
        // gives 33023 / 256 = 128 again, and 255 gives 254.
        const auto grey = static_cast<unsigned char>((i * 255 + 128) / 256);
        SetRGB(i, grey, grey, grey, nullptr);
    }
    // A fixed colour whose name the strings table lacks keeps its components
    // as name: an empty name would end every lookup there.
    for (long i = 0; i < static_cast<long>(std::size(kFixed)); ++i) {
        const FixedColour& f = kFixed[i];
        const std::string name = ISTR_Text(f.nameEntry);
        SetRGB(i, f.r, f.g, f.b, name.empty() ? nullptr : name.c_str());
    }
    // Runs last because it compares each line with the entries already set. Without a colour file
    // the grey ramp stays in place from entry 9.
    ReadTableFromFile(9);
    m_reserved = -1;
    shownCount = 256;
}

// Scans from entry 0 up to the first empty name and returns the first colour within the tolerance,
// which need not be the closest. The entry where the scan stops is also the free one that
// RGB_AddWhenMissing fills; with all 512 entries in use the result is -1.
long RGBTableClass::RGBToIndex(unsigned char r, unsigned char g, unsigned char b, long notFound, unsigned char tol)
{
    long i = 0;
    for (; i < RGB_TableSize && m_entries[i].name[0] != 0; ++i) {
        const RGB8& c = m_entries[i].colour;
        if (within(c.red, r, tol) && within(c.green, g, tol) && within(c.blue, b, tol)) return i;
    }
    if (notFound != RGB_AddWhenMissing) return notFound;
    // Document colours go only into the entries kept for them.
    if (i < 256 || i >= RGB_TableSize) return -1;
    // The null name makes SetRGB store the components as text, so later scans go past this entry
    // instead of ending at it.
    SetRGB(i, r, g, b, nullptr);
    return i;
}

RGB8 RGBTableClass::IndexToRGB(long index, short* ok) const
{
    const bool inside = index >= 0 && index < RGB_TableSize;
    if (ok != nullptr) *ok = inside ? 1 : 0;
    return inside ? m_entries[index].colour : RGB8();
}

long RGBTableClass::NameToIndex(const char* name, long notFound) const
{
    if (name == nullptr) return notFound;
    // An empty name is skipped here and does not end the search, unlike in the lookup by colour.
    for (long i = 0; i < RGB_TableSize; ++i)
        if (m_entries[i].name[0] != 0 && STR_ICompare(m_entries[i].name, name, -1)) return i;
    return notFound;
}

RGB8 RGBTableClass::NameToRGB(const char* name, short* ok) const
{
    const long index = NameToIndex(name, -1);
    if (ok != nullptr) *ok = index >= 0 ? 1 : 0;
    return index >= 0 ? m_entries[index].colour : RGB8();
}

// Looks in rgbTable, and falls back to the components when that is null or lacks the colour. The
// shared buffer is overwritten by the next call made without a buffer, so such a result must be
// copied to be kept.
char* RGBTableClass::RGBToName(const RGB8& c, char* buf, unsigned int len, unsigned char tol)
{
    static char shared[RGB_NameSize];
    if (buf == nullptr || len == 0) {
        buf = shared;
        len = sizeof shared;
    }
    const long index = rgbTable != nullptr ? rgbTable->RGBToIndex(c, -1, tol) : -1;
    if (index < 0) return RGB_FmtStr(c, buf, len, nullptr, nullptr);
    std::strncpy(buf, rgbTable->m_entries[index].name, len);
    // strncpy writes no terminator when the name fills the buffer; a long name is cut here, not
    // dropped.
    buf[len - 1] = 0;
    return buf;
}

// Stores a non-empty name in every case, with the components standing in for a null or empty one,
// because an empty name marks an entry as free. Names are cut to 79 characters.
short RGBTableClass::SetRGB(long index, unsigned char r, unsigned char g, unsigned char b, const char* name)
{
    if (index < 0 || index >= RGB_TableSize) return 0;
    RGB_ENTRYtag& entry = m_entries[index];
    entry.colour = RGB8{r, g, b};
    if (name != nullptr && name[0] != 0) {
        std::strncpy(entry.name, name, RGB_NameSize);
        entry.name[RGB_NameSize - 1] = 0;
    } else {
        RGB_FmtStr(r, g, b, entry.name, RGB_NameSize, nullptr, nullptr);
    }
    return 1;
}

void RGBTableClass::ClearOtherColors()
{
    // Emptying the names frees these entries, so the next added colour can take 256 again. Indexes
    // handed out earlier for them no longer stand for their colours.
    for (long i = 256; i < RGB_TableSize; ++i) m_entries[i] = RGB_ENTRYtag{};
}

// Returns 1 even when there is no file to read, and the table then stays as it was.
short RGBTableClass::ReadTableFromFile(int first)
{
    if (first >= 256) return 1;
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kColourFileId);
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (file == nullptr) return 1;
    // Set only once the file is open, so that WriteTableToFile starts at the entry where reading
    // began.
    StartNdx = first;
    long next = first;
    char line[256];
    // The count is tested first, so no more lines are read once entry 255 is filled.
    while (next <= 255 && STR_ReadString(file, line, sizeof line)) {
        // A '!' anywhere in the line, not just at its start, makes it a comment.
        if (std::strchr(line, '!') != nullptr) continue;
        int r, g, b, end = 0;
        // %n is not counted in the result, so a full match is 3.
        if (std::sscanf(line, "%d %d %d %n", &r, &g, &b, &end) != 3) continue;
        // Components outside a byte cannot be a colour of this table.
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) continue;
        // The name starts after the blanks that follow the third number, so
        // names that begin with digits (the grey ramp's "9,9,9") read back.
        const char* start = line + end;
        std::string name = start;
        const auto cr = static_cast<unsigned char>(r), cg = static_cast<unsigned char>(g),
                   cb = static_cast<unsigned char>(b);
        const long byColour = RGBToIndex(cr, cg, cb, -1, 0);
        const long byName = name.empty() ? -1 : NameToIndex(name.c_str(), -1);
        // Only a line whose colour and name both lead to the same entry is dropped. A known name
        // with another colour is kept under a longer one: a second "Sky" with 0 0 200 becomes "Sky
        // (0,0,200)".
        if (byColour >= 0 && byColour == byName) continue;
        if (byName >= 0) {
            name += " (" + components(cr, cg, cb) + ")";
            if (name.size() > 255) name.resize(255);
        }
        SetRGB(next++, cr, cg, cb, name.c_str());
    }
    std::fclose(file);
    return 1;
}

short RGBTableClass::WriteTableToFile()
{
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kColourFileId);
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (file == nullptr) return 0;
    for (long i = StartNdx; i <= 255; ++i) {
        const RGB_ENTRYtag& e = m_entries[i];
        // The zero padding does no harm on reading, since %d takes "009" as decimal 9.
        std::fprintf(file, "%03hd %03hd %03hd %s\n", short(e.colour.red), short(e.colour.green), short(e.colour.blue),
                     e.name);
    }
    // Buffered text may reach the disk only on closing, so a failed close is reported as a failed
    // write.
    return std::fclose(file) == 0 ? 1 : 0;
}
