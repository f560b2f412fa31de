// The line pattern table, its pattern file and its document record.
#include "entities/core/line_patterns.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/string_utils.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/read_checks.h"

int16_t LFMSelect = 0;
int16_t LFMStart = 0;
// These three ids are -1 until LFM_InitTable looks up their names, and remain -1 for a name the
// table lacks.
int16_t LFM_Dashed_ID = -1;
int16_t LFM_Phantom_ID = -1;
int16_t LFM_Hidden_ID = -1;

namespace {

constexpr const char* kSource = "entities/core/line_patterns";
// The settings folder, which holds the colour, pen style and pattern files.
constexpr short kSettingsFolder = 2;
constexpr short kPatternFileId = 28;

// Once LFM_InitTable has run, this holds LFM_MaxPatterns records, of which those below gTableSize
// are filled. The index is the pattern id that pens carry, so moving a record would change how
// existing entities draw.
std::unique_ptr<LinePatternRecord[]> gTable;
int16_t gTableSize = 0;

// Clears the whole field first and copies at most LFM_TextSize - 1 characters, so the result is
// always terminated. Null gives an empty text.
void copyText(char (&target)[LFM_TextSize], const char* text)
{
    std::memset(target, 0, sizeof target);
    if (text != nullptr) std::memcpy(target, text, strnlen(text, LFM_TextSize - 1));
}


// The count is kept as a double and may come straight from a document. NaN fails both comparisons
// and gives 0, as do negative and too large counts, so loops over the dash values stay within the
// array.
short dashCount(const LinePatternRecord& p)
{
    const double n = p.dashCount;
    return (n >= 0 && n <= LFM_MaxDashes) ? static_cast<short>(n) : 0;
}

// A dash value in the C locale, whatever the user's: "0.5", "-.25", "+1".
bool parseNumber(const char* text, double* value)
{
    while (*text == ' ' || *text == '\t') ++text;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over first.
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, *value);
    return result.ec == std::errc() && result.ptr != text;
}

// Lines of the pattern file hold at most this many characters.
constexpr size_t kMaxPatternLine = 250;

// One physical line, whole whatever its length (a longer line is reported,
// not cut into two lines that would each be taken for something else).
bool readLine(std::FILE* file, std::string& line)
{
    // False means the end of the file came before any character. An empty line returns true with
    // empty text, and a last line without a line end is still delivered.
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (c == '\r') {
            // A carriage return ends the line, alone or with a newline after it. Any other
            // character read while looking ahead belongs to the next line and is put back.
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

// The length test must come first, as it guarantees that the two characters looked at after it
// exist.
bool isSkipped(const std::string& line) { return line.size() <= 4 || line[0] == ';' || line[1] == ';'; }

// A value line: an alignment letter, then dash values only. Met where a
// head line belongs, it is the value line of a head that was lost.
bool isValueLine(const std::string& line)
{
    // "A,0.5,-0.25" is a value line. "Dot,0.5" is not, because its first field is longer than one
    // letter.
    char fields[20][STR_TokenSize];
    short count = 0;
    STR_ParseStr(line.c_str(), fields, &count, " ,;\t");
    if (count < 2 || std::strlen(fields[0]) != 1 || !std::isalpha(static_cast<unsigned char>(fields[0][0])))
        return false;
    double value = 0;
    for (short i = 1; i < count; ++i)
        if (!parseNumber(fields[i], &value)) return false;
    return true;
}

void reportLine(const std::string& path, long number, const char* what)
{
    const std::string text = "Line pattern file " + path + ", line " + std::to_string(number) + ": " + what;
    MSGLOG_AddErrorMsg(text.c_str(), kSource, __LINE__);
}

// The head is split at commas and semicolons only, so a name may contain blanks; the values are
// split at blanks and tabs too.
void addPattern(const std::string& headLine, const std::string& valuesLine)
{
    char head[20][STR_TokenSize];
    short heads = 0;
    STR_ParseStr(headLine.c_str(), head, &heads, ",;");
    char fields[20][STR_TokenSize];
    short count = 0;
    STR_ParseStr(valuesLine.c_str(), fields, &count, " ,;\t");
    // A field that is no number is passed over without advancing n, so the next one takes its
    // place: "A,0.5,x,-0.25" gives n = 2 with 0.5 and -0.25. With no numbers at all, n is 0 and
    // LFM_AddFont refuses the pattern.
    double values[20] = {};
    short n = 0;
    // The first field is the alignment letter.
    for (short i = 1; i < count; ++i)
        if (parseNumber(fields[i], &values[n])) ++n;
    LFM_AddFont(heads > 0 ? head[0] : "", heads > 1 ? head[1] : "", n, values);
}

// Head lines and their value lines. A head line that is too long, or too
// short to be told from a blank line, is reported with its number; the
// patterns after it are still read.
void loadPatternFile()
{
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPatternFileId);
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    // Without a pattern file the table simply keeps what LFM_InitTable put there.
    if (file == nullptr) return;
    std::string line, values;
    long number = 0;
    long shortLine = 0;  // the last short line that was not a comment or blank
    while (readLine(file, line)) {
        ++number;
        if (isSkipped(line)) {
            const bool blank = line.find_first_not_of(" \t") == std::string::npos;
            shortLine = line[0] == ';' || (line.size() > 1 && line[1] == ';') || blank ? 0 : number;
            continue;
        }
        if (isValueLine(line)) {
            if (shortLine != 0) reportLine(path, shortLine, "the name line is too short; its pattern is left out");
            else reportLine(path, number, "dash values without a name line before them are left out");
            shortLine = 0;
            continue;
        }
        shortLine = 0;
        const long headNumber = number;
        // The line after a head is taken as its values without a test for comments or blanks.
        if (!readLine(file, values)) {
            reportLine(path, headNumber, "the pattern has no line of dash values");
            break;
        }
        ++number;
        // Lengths are checked only after both lines are read. A rejected pattern is thus consumed
        // as a pair, and the next head is not mistaken for values.
        if (line.size() > kMaxPatternLine)
            reportLine(path, headNumber, "the name line is longer than 250 characters; its pattern is left out");
        else if (values.size() > kMaxPatternLine)
            reportLine(path, number, "the dash values are longer than 250 characters; the pattern is left out");
        else
            addPattern(line, values);
    }
    std::fclose(file);
}

EntListElement* firstAfter(EntData* after) { return thelist != nullptr ? thelist->SetCurrent(after) : nullptr; }

}  // namespace

// Names match exactly when a document's patterns are mapped or a drawing's
// line type is looked up: a prefix would map "Dash" onto "Dashed".
short LFM_FindFontIdExact(const char* name)
{
    if (name == nullptr) return -1;
    for (short i = 0; i < gTableSize; ++i)
        if (std::strcmp(gTable[i].name, name) == 0) return i;
    return -1;
}

// The order matters. The solid line goes in first, so that it has id 0, the fallback for unknown
// ids. The file can be loaded only once the table exists, and the three names can be found only
// after loading.
void LFM_InitTable()
{
    gTable = std::make_unique<LinePatternRecord[]>(LFM_MaxPatterns);
    gTableSize = 0;
    LinePatternRecord& solid = gTable[0];
    copyText(solid.name, ISTR_Text(4152).c_str());
    copyText(solid.description, "___________________");
    gTableSize = 1;
    loadPatternFile();
    LFM_Dashed_ID = LFM_FindFontId(ISTR_Text(4153).c_str());
    LFM_Phantom_ID = LFM_FindFontId(ISTR_Text(4154).c_str());
    LFM_Hidden_ID = LFM_FindFontId(ISTR_Text(4155).c_str());
}

void LFM_CleanUp()
{
    // With the size at 0, the range tests in the lookup functions fail before the released table
    // is touched.
    gTable.reset();
    gTableSize = 0;
}

short LFM_GetTableSize() { return gTableSize; }

// Writes the dash count to out[0] and the scaled dashes after it, so the buffer needs room for
// LFM_MaxDashes + 1 doubles. Dashes 0.5 and -0.25 at scale 2 give 2, 1.0, -0.5. An id outside the
// table is drawn as pattern 0, and an empty table gives a count of 0.
void LFM_GetParams(long id, double scale, double* out)
{
    if (out == nullptr) return;
    out[0] = 0.0;
    if (gTableSize == 0) return;
    if (id < 0 || id >= gTableSize) id = 0;
    const LinePatternRecord& p = gTable[id];
    const short n = dashCount(p);
    out[0] = n;
    for (short i = 0; i < n; ++i) out[i + 1] = p.values[i] * scale;
}

// The caller's buffers must hold 32 bytes for the name and 19 for the description; longer texts
// are cut. Either may be null. For an id outside the table they are left as they were.
short LFM_GetInfo(long id, char* name, char* description)
{
    if (id < 0 || id >= gTableSize) return 0;
    if (name != nullptr) {
        std::strncpy(name, gTable[id].name, 31);
        name[31] = 0;
    }
    if (description != nullptr) {
        std::strncpy(description, gTable[id].description, 18);
        description[18] = 0;
    }
    return 1;
}

short LFM_FindFontId(const char* name)
{
    // An empty name has to be refused, because comparing zero characters would match the first
    // record.
    if (name == nullptr || name[0] == 0) return -1;
    const size_t length = std::strlen(name);
    // Only the length of the given text is compared, so "Dash" finds "Dashed". The first such
    // record in table order wins.
    for (short i = 0; i < gTableSize; ++i)
        if (std::strncmp(gTable[i].name, name, length) == 0) return i;
    return -1;
}

short LFM_FindFontName(short id, char* buf)
{
    if (id < 0 || id >= gTableSize || buf == nullptr) return 0;
    // The copy is not limited, so the buffer must hold LFM_TextSize characters.
    std::strcpy(buf, gTable[id].name);
    return 1;
}

// Appends a pattern, whose id is then gTableSize - 1. Returns 0 and changes nothing when there is
// no table, no room, no dashes or a record of the same name.
short LFM_AddFont(const char* name, const char* description, short n, const double* values)
{
    if (gTable == nullptr || n <= 0 || gTableSize >= LFM_MaxPatterns || values == nullptr) return 0;
    char cutName[LFM_TextSize];
    // The name is cut before the search so that it is compared in the form it would be stored.
    // Otherwise two long names could end up as equal records.
    copyText(cutName, name);
    if (LFM_FindFontIdExact(cutName) >= 0) return 0;
    LinePatternRecord& p = gTable[gTableSize];
    p = LinePatternRecord{};
    copyText(p.name, cutName);
    copyText(p.description, description);
    const short count = n < LFM_MaxDashes ? n : LFM_MaxDashes;
    for (short i = 0; i < count; ++i) p.values[i] = values[i];
    p.dashCount = count;
    ++gTableSize;
    return 1;
}

// Only marks the entities; LFM_Read changes the pens after all records are read. If a document's 2
// becomes 3 and its 3 becomes 2, changing pens at once would move the first group to 3 and then
// back to 2.
void LFM_Update(short oldId, short newId, EntData* after)
{
    for (EntListElement* e = firstAfter(after); e != nullptr; e = e->Next())
        if (EntData* entity = e->Data(); entity != nullptr && entity->m_flags.pen.GetLineStyle() == oldId)
            entity->m_flags.scratchMark = newId;
}

void LFM_Write(FileStream file, char kind)
{
    if (file == nullptr) return;
    // Marks from an earlier write must go first, or patterns no longer used would be written
    // without being counted.
    for (short i = 0; gTable != nullptr && i < LFM_MaxPatterns; ++i) gTable[i].inUse = 0;
    short count = 0;
    if (thelist != nullptr) {
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
            EntData* entity = e->Data();
            if (entity == nullptr) continue;
            const short p = entity->m_flags.pen.GetLineStyle();
            if (p < 1 || p >= LFM_MaxPatterns) continue;
            // A pattern the table does not hold has no dashes either.
            if (p >= gTableSize || dashCount(gTable[p]) == 0) {
                // Writing therefore also changes the document in memory: such an entity becomes
                // solid.
                entity->m_flags.pen.SetLineStyle(0);
                continue;
            }
            if (gTable[p].inUse != 0) continue;
            // The mark is the id itself, which is nonzero because solid was skipped above. It is
            // also the id stored with the record.
            gTable[p].inUse = p;
            ++count;
        }
    }
    FILEIO_write_short(file, kind, count);
    for (short i = 0; count > 0 && i < gTableSize; ++i) {
        const LinePatternRecord& p = gTable[i];
        if (p.inUse == 0) continue;
        FILEIO_write_double(file, kind, p.dashCount);
        // All dash values are written, whatever the count, so that records have a fixed layout
        // that LFM_Read can follow.
        for (double v : p.values) FILEIO_write_double(file, kind, v);
        FILEIO_write_string(file, kind, p.name, LFM_TextSize);
        FILEIO_write_string(file, kind, p.description, LFM_TextSize);
        FILEIO_write_char(file, kind, static_cast<char>(p.inUse));
    }
}

short LFM_Read(FileStream file, char kind, EntData* after)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return 0;
    const short count = FILEIO_read_short(file, kind);
    if (count <= 0) return 1;
    // Each stored pattern takes ten doubles, two texts and its id.
    const long left = FILEIO_BytesLeft(file);
    // Stops a damaged count before the loop starts. For kind 2 with 1000 bytes left, 1000 / 121 =
    // 8, so a count of 9 is refused. A negative number of bytes left skips the test.
    if (left >= 0 && count > left / ((kind == 2 || kind == 11) ? 121 : 24)) {
        MSGLOG_AddErrorMsg("Line patterns: damaged pattern count", kSource, -1);
        return 0;
    }
    // The value -1 means that the pen needs no change. It must be set on the same stretch of the
    // list that is walked at the end, or old marks would be taken for pattern ids.
    for (EntListElement* e = firstAfter(after); e != nullptr; e = e->Next())
        if (e->Data() != nullptr) e->Data()->m_flags.scratchMark = -1;
    for (short i = 0; i < count; ++i) {
        LinePatternRecord p;
        p.dashCount = FILEIO_read_double(file, kind);
        for (double& v : p.values) v = FILEIO_read_double(file, kind);
        char text[LFM_TextSize + 1] = {};
        FILEIO_read_string(file, kind, text, LFM_TextSize);
        copyText(p.name, text);
        // Cleared again so that a shorter description does not keep the tail of the name.
        std::memset(text, 0, sizeof text);
        FILEIO_read_string(file, kind, text, LFM_TextSize);
        copyText(p.description, text);
        // Goes through unsigned char so that ids above 127 do not turn negative.
        const short storedId = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        // Tested after the whole record is read and before it is used, so a partial pattern never
        // reaches the table. The break still leads to the final walk, which applies the records
        // read before it.
        if (ENT_ReadFellShort(file, kind)) {
            MSGLOG_AddErrorMsg("Line patterns: record cut short", kSource, -1);
            break;
        }
        const short found = LFM_FindFontIdExact(p.name);
        if (found < 0) {
            // The table may already hold other patterns, so a new one can get a different id than
            // the document stored.
            if (LFM_AddFont(p.name, p.description, dashCount(p), p.values)) {
                LFM_Update(storedId, static_cast<short>(gTableSize - 1), after);
            } else {
                // No room, or no dashes: the entities draw solid.
                MSGLOG_AddWarningMsg("Line patterns: a document pattern could not be added; drawn solid", kSource,
                                     -1);
                LFM_Update(storedId, 0, after);
            }
        } else if (found != storedId) {
            LFM_Update(storedId, found, after);
        }
    }
    for (EntListElement* e = firstAfter(after); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || entity->m_flags.scratchMark == -1) continue;
        // Each pen is changed once, here, from its final mark.
        entity->m_flags.pen.SetLineStyle(static_cast<unsigned char>(entity->m_flags.scratchMark & 0xFF));
    }
    return 1;
}

// Sets the first row from a row offset or from a fraction of the table, and returns its position
// from 0 to 1. With 21 patterns and a start of 0, moving by 5 rows gives 5 / 20 = 0.25. A fraction
// of 0.5 gives 10.5, cut to row 10, and returns 0.5.
double LFMSetStart(short byRows, double amount)
{
    const short size = LFM_GetTableSize();
    // Also keeps the division by size - 1 at the end from dividing by zero.
    if (size <= 1) {
        LFMStart = 0;
        return 0.0;
    }
    double start = byRows ? LFMStart + amount : amount * size;
    if (!(start >= 0)) start = 0; // also a NaN amount
    // A fraction of 1 gives a row one past the last and is brought back here.
    if (start > size - 1) start = size - 1;
    LFMStart = static_cast<int16_t>(start);
    return static_cast<double>(LFMStart) / (size - 1);
}
