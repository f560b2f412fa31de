// Text styles and the font table's lookups: font numbers and family names,
// the substitution file "fonts", font-menu items, pixel heights and the
// size and style menus' vocabulary.
#include "annotation/text_style.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/units.h"
#include "display/view.h"
#include "platform/fonts.h"
#include "ui/text_size_dialog.h"

namespace {

// Resolves family names to font numbers and back through gFontTable, and converts text heights
// between model lengths, view pixels and menu items. A name missing from the table goes through
// substitution lines read from disk, then to the system's TrueType font, and the result is cached
// until TEXT_ForgetFontAnswers. Heights become pixels through curview's current extents, so a
// stored pixel size goes stale when the view changes and TEXT_GetSize must run again. The two
// size-menu functions share the same tables, which keeps item numbers and heights in step.
constexpr const char* kOutlineMark = "<O";
constexpr const char* kUndefined = "UNDEFINED";
constexpr double kDegenerateRatio = 0.01;
constexpr short kMaxPixelHeight = 500;

// The substitution file's lines (requested name, substitute), read once,
// and every answer given so far.
struct Substitutions {
    bool read = false;
    std::vector<std::pair<std::string, std::string>> lines;
    // Keyed by the requested name; holds results for names the table lacked, since direct hits
    // return before anything is stored.
    std::unordered_map<std::string, short> answers;
    long reads = 0;
};
Substitutions& substitutions()
{
    static Substitutions s;
    return s;
}

const char* plainName(const char* name)
{
    return std::strstr(name, kOutlineMark) != nullptr ? name + 2 : name;
}

void readSubstitutions(Substitutions& s)
{
    // Set before the open, so a missing file is not tried again at the next unknown name.
    s.read = true;
    const std::string path = FILE_BuildAppFile(2, "fonts");
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) return;
    ++s.reads;
    std::string line;
    auto finish = [&] {
        if (line.size() > 254) line.resize(254);
        const size_t comma = line.find(',');
        // Splits at the first comma; a line without one is dropped, and spaces around the comma
        // stay part of the names.
        if (comma != std::string::npos) s.lines.emplace_back(line.substr(0, comma), line.substr(comma + 1));
        line.clear();
    };
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\r' || c == '\n') {
            if (c == '\r') {
                // CR LF counts as one line end; after a lone CR the character read ahead is pushed
                // back, as it starts the next line.
                const int next = std::fgetc(file);
                if (next != '\n' && next != EOF) std::ungetc(next, file);
            }
            finish();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // The last line may lack a line end.
    if (!line.empty()) finish();
    std::fclose(file);
}

// The table's answer, or -1 when no entry has the name.
short fromTable(const char* name)
{
    for (long i = 0; i < gFontTable.Count(); ++i) {
        std::string entry = plainName(gFontTable[i].name);
        if (entry.size() > 254) entry.resize(254);
        if (entry == name) return gFontTable[i].number;
    }
    return -1;
}

// The two columns are separate standard sizes, not conversions: 0.125 inches is 3.175 mm, yet its
// row has 3.5 mm.
struct SizeRow {
    double inches;
    const char* inchLabel;
    double millimetres;
    const char* metricLabel;
};
constexpr SizeRow kModelSizes[] = {
    {0.125, "0.125 inches", 3.5, "3.5 mm"},
    {0.14, "0.140", 5.0, "5.0"},
    {0.156, "0.156", 7.0, "7.0"},
    {0.18, "0.180", 10.0, "10.0"},
    {0.25, "0.250", 15.0, "15.0"},
};
constexpr short kFirstModelItem = 11;
constexpr double kPointSizes[] = {6, 9, 10, 12, 14, 18, 24, 36, 48};

bool metricDocument() { return UNIT_IsMetric(UNIT_GetDefUnits()); }

}  // namespace

TextData TEXT_NewTextStyle()
{
    TextData style{0, 0, 0, 0.25f, 0.0f};
    if (globals != nullptr) style = globals->textDefaults;
    return style;
}

short TEXT_GetFontID(const char* name)
{
    if (name == nullptr) name = "";
    const short direct = fromTable(name);
    if (direct >= 0) return direct;
    Substitutions& s = substitutions();
    // Looked up after the table, so a font added later under this name wins over the kept answer.
    if (const auto kept = s.answers.find(name); kept != s.answers.end()) return kept->second;
    if (!s.read) readSubstitutions(s);
    // One level of substitution: a substitute is looked up in the table only,
    // so that a file whose lines name each other cannot loop.
    short answer = 0;
    for (const auto& [requested, substitute] : s.lines) {
        if (requested != name) continue;
        const short found = fromTable(substitute.c_str());
        // Zero means "none yet" in answer, so a substitute numbered 0 or absent (-1) is passed
        // over and a later line for the same name may still serve.
        if (found > 0) {
            answer = found;
            break;
        }
    }
    if (answer == 0) answer = SYS_GetTrueTypeFont();
    s.answers.emplace(name, answer);
    return answer;
}

void TEXT_ForgetFontAnswers()
{
    Substitutions& s = substitutions();
    // The next name missing from the table reopens the file; the reads counter keeps running.
    s.read = false;
    s.lines.clear();
    s.answers.clear();
}

long TEXT_FontFileReads() { return substitutions().reads; }

char* TEXT_GetFamilyName(short font, char* buffer, short length)
{
    if (buffer == nullptr || length <= 0) return buffer;
    const char* name = kUndefined;
    for (long i = 1; i < gFontTable.Count(); ++i)
        if (gFontTable[i].number == font) {
            name = plainName(gFontTable[i].name);
            break;
        }
    std::strncpy(buffer, name, static_cast<size_t>(length - 1));
    // strncpy writes no terminator when the name fills the space.
    buffer[length - 1] = 0;
    return buffer;
}

std::string TEXT_FamilyName(short font)
{
    char buffer[256];
    return TEXT_GetFamilyName(font, buffer, sizeof buffer);
}

short TEXT_MenuIdToFontType(short item)
{
    if (item == 1) return TEXT_StickFont;
    return gFontTable[item].number;
}

short TEXT_FontTypeToMenuId(short font)
{
    if (font == TEXT_StickFont) return 1;
    for (long i = 1; i < gFontTable.Count(); ++i)
        if (gFontTable[i].number == font) return static_cast<short>(i);
    // An unknown number shows as the stick font.
    return 1;
}

void MakeFontMenuStr(short index, char* buffer)
{
    if (buffer == nullptr) return;
    const FontTableData& entry = gFontTable[index];
    std::string label = entry.outline ? std::string(kOutlineMark) + entry.name : std::string(entry.name);
    std::memcpy(buffer, label.c_str(), label.size() + 1);
}

// Scales the height by the view's pixel rows: 0.25 in a view 10 high over 800 rows gives 0.025 *
// 800 = 20. While printing with output scale 2 it gives 10.
short TEXT_GetPixelHeight(double height)
{
    if (curview == nullptr) return 12;
    if (globals != nullptr && globals->printing && globals->outputScale > 0) height /= globals->outputScale;
    const double visible = curview->data.viewMax.y - curview->data.viewMin.y;
    // A view with almost no height would blow up the division; a fixed 1% of the rows is used
    // instead.
    const double ratio = visible > 1e-6 ? height / visible : kDegenerateRatio;
    const double pixels = ratio * double(curview->data.sMaxY - curview->data.sMinY);
    // Written as a negation so that NaN also ends at the limit instead of reaching the cast.
    if (!(pixels < kMaxPixelHeight)) return kMaxPixelHeight;
    if (pixels < -32768) return -32768;
    return static_cast<short>(std::trunc(pixels));
}

void TEXT_GetModelSize(short pixels, double* size)
{
    if (size == nullptr) return;
    if (curview == nullptr) {
        *size = 0.1;
        return;
    }
    double x0, y0, z0, x1, y1, z1;
    // Converts two window points and takes their vertical distance, so the direction of the view's
    // y axis does not matter.
    curview->WinToView(short(0), short(0), &x0, &y0, &z0);
    curview->WinToView(short(0), pixels, &x1, &y1, &z1);
    *size = std::fabs(y1 - y0);
}

short TEXT_GetSize(TextData& style)
{
    style.size = TEXT_GetPixelHeight(style.height);
    return style.size;
}

// Returns 0 just when the custom dialog is cancelled, leaving both outputs untouched. Item 10
// keeps the caller's height and refreshes its pixels; unlisted items change nothing and still
// return 1.
short TEXT_MenuItemToSize(short item, short* pixelHeight, double* height)
{
    short localPixels = 0;
    double localHeight = 0;
    if (pixelHeight == nullptr) pixelHeight = &localPixels;
    if (height == nullptr) height = &localHeight;
    if (item >= 0 && item <= 9) {
        // Item 0 stands for 12 points; 72 points make 1.0, so item 8 (36 points) gives 0.5.
        const float points = item == 0 ? 12.0f : static_cast<float>(kPointSizes[item - 1]);
        *height = points / 72.0f;
    } else if (item >= kFirstModelItem && item <= 15) {
        const SizeRow& row = kModelSizes[item - kFirstModelItem];
        *height = metricDocument() ? UNIT_ConvertFrom(row.millimetres, UNIT_Millimeter) : row.inches;
    } else if (item == 17) {
        // The sign tells the dialog's two kinds of value apart: positive is points, negative a
        // model height. An answer of 36 becomes 0.5, and -0.25 becomes 0.25.
        double asked = -*height;
        char unit[16] = {};
        UNIT_GetSymbol(UNIT_GetDefUnits(), 2, unit, sizeof unit, 0);
        if (!DLG_FontSize(&asked, unit, "")) return 0;
        *height = asked > 0 ? asked / 72.0 : -asked;
    } else if (item != 10) {
        return 1;
    }
    *pixelHeight = TEXT_GetPixelHeight(*height);
    return 1;
}

// Inverse of TEXT_MenuItemToSize. The point item and the returned model item are matched
// independently: in an inch document 0.125 is 9 points, so it yields point item 2 and also returns
// 11. No match gives 0 and 17.
short TEXT_GetSizeItem(double height, short* pointItem)
{
    if (pointItem != nullptr) {
        *pointItem = 0;
        const double points = height * 72.0;
        for (short i = 0; i < 9; ++i)
            if (std::fabs(points - kPointSizes[i]) < 0.001) {
                *pointItem = static_cast<short>(i + 1);
                break;
            }
    }
    const bool metric = metricDocument();
    const double value = metric ? UNIT_ConvertTo(height, UNIT_Millimeter) : height;
    for (short i = 0; i < 5; ++i) {
        const double want = metric ? kModelSizes[i].millimetres : kModelSizes[i].inches;
        // Tolerances absorb rounding from the unit conversion; 5.05 mm still returns item 12.
        if (std::fabs(value - want) < (metric ? 0.1 : 0.001)) return static_cast<short>(kFirstModelItem + i);
    }
    return 17;
}

const char* TEXT_SizeItemLabel(short item, bool metric)
{
    if (item < kFirstModelItem || item > 15) return "";
    const SizeRow& row = kModelSizes[item - kFirstModelItem];
    return metric ? row.metricLabel : row.inchLabel;
}

// Toggles one bit by exclusive or: bits 5 with item 4 becomes 1, and again becomes 5. Item 1
// clears them all.
short TEXT_SetStyleBits(short item, short bits)
{
    switch (item) {
    case 1: return 0;
    case 2: return static_cast<short>(bits ^ 1);
    case 3: return static_cast<short>(bits ^ 2);
    case 4: return static_cast<short>(bits ^ 4);
    case 5: return static_cast<short>(bits ^ 8);
    case 6: return static_cast<short>(bits ^ 16);
    default: return bits;
    }
}
