// The font table filled from the host's font catalogue, and glyph outlines
// converted into the program's contour records.
#include "platform/fonts.h"

#include "base/upcalls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/math/geometry_utils.h"
#include "base/math/pt3d.h"
#include "base/safe_memory.h"
#include "host/fonts.h"
#include "host/port.h"
#include "platform/draw_hooks.h"

FontTable gFontTable;
short gPromptFont = 0;

long gWhichChar = 0;
long curOffsetX = 0;
short gIsFirst = 0;
short gCurFontSize = 0;
short gCurFontType = 0;
short gCurFontFace = 0;

namespace {

constexpr long kOutlineSize = 120;
constexpr long kMemoryTag = 3125;
constexpr const char kOutlinePrefix[] = "<O";
constexpr const char kBitmapPrefix[] = "ZZZ";
// The settings folder ("Environ/") and the file in it that keeps the
// installed families' numbers from run to run, so documents keep their fonts.
constexpr short kSettingsFolder = 2;
constexpr const char kFontNumbersFile[] = "FontNumbers.txt";

// The catalogue of this run, made at start-up.
std::unique_ptr<host::FontCatalogue>& runCatalogue()
{
    static std::unique_ptr<host::FontCatalogue> catalogue;
    return catalogue;
}

void copyName(char* dest, std::string_view name)
{
    size_t n = std::min(name.size(), sizeof(FontTableData::name) - 1);
    std::memcpy(dest, name.data(), n);
    dest[n] = '\0';
}

void AddFont(const char* name, bool outline, short number)
{
    for (long i = 2; i < gFontTable.Count(); ++i)
        if (gFontTable[i].number == number)
            return;
    std::string entry = outline ? std::string(kOutlinePrefix) + name : std::string(name);
    gFontTable.Add(entry.c_str(), number, outline ? 1 : 0, 0);
}

// Bitmap entries are prefixed while the table is sorted so that they come
// after every outline entry.
void AddZToBitMaps(bool add)
{
    const size_t prefix = std::strlen(kBitmapPrefix);
    for (long i = 2; i < gFontTable.Count(); ++i) {
        FontTableData& entry = gFontTable[i];
        if (entry.outline)
            continue;
        if (add)
            copyName(entry.name, std::string(kBitmapPrefix) + entry.name);
        else if (std::strncmp(entry.name, kBitmapPrefix, prefix) == 0)
            std::memmove(entry.name, entry.name + prefix, std::strlen(entry.name) - prefix + 1);
    }
}

// One character's contours built in one block: its records (the spare one
// past the count too), then each contour's points with room for three a
// step of its outline, then their flags; the glyph's points are moved by
// `offset`, with y upwards. A quadratic step adds its start, control and
// end points, a side its two ends.
bool buildCharInBlock(CharContours& entry, const host::GlyphOutline& glyph, double offset)
{
    entry = CharContours{};
    size_t contours = 0, room = 0;
    for (const host::Contour& contour : glyph.contours)
        if (!contour.points.empty()) {
            ++contours;
            room += 3 * contour.points.size();
        }
    constexpr size_t align = alignof(DPt3D) > alignof(ContourRecord) ? alignof(DPt3D) : alignof(ContourRecord);
    const size_t recordBytes = ((contours + 1) * sizeof(ContourRecord) + align - 1) / align * align;
    const size_t bytes = recordBytes + room * (sizeof(DPt3D) + sizeof(uint8_t));
    auto* block = static_cast<unsigned char*>(SafeMalloc(static_cast<long>(bytes), kMemoryTag));
    if (block == nullptr)
        return false;
    auto* records = reinterpret_cast<ContourRecord*>(block);
    for (size_t k = 0; k <= contours; ++k)
        records[k] = ContourRecord{};
    auto* points = reinterpret_cast<DPt3D*>(block + recordBytes);
    uint8_t* flags = block + recordBytes + room * sizeof(DPt3D);
    entry.contours = records;
    auto place = [offset](const host::OutlinePoint& p) {
        return DPt3D(static_cast<float>(static_cast<long>(curOffsetX + (p.x + offset))),
                     static_cast<float>(static_cast<long>(-p.y)), 0.0f);
    };
    for (const host::Contour& contour : glyph.contours) {
        const std::vector<host::OutlinePoint>& p = contour.points;
        if (p.empty())
            continue;
        const size_t n = p.size();
        ContourRecord& record = records[entry.contourCount];
        record.points = points;
        record.flags = flags;
        int32_t count = 0;
        for (size_t i = 0; i < n;) {
            const DPt3D a = place(p[i]);
            if (!p[(i + 1) % n].onCurve) {
                const DPt3D run[3] = {a, place(p[(i + 1) % n]), place(p[(i + 2) % n])};
                const uint8_t kinds[3] = {1, 0, 1};
                for (int k = 0; k < 3; ++k, ++count)
                    points[count] = run[k], flags[count] = kinds[k];
                i += 2;
            } else {
                const DPt3D b = place(p[(i + 1) % n]);
                // A side of no length adds nothing.
                if (a.x != b.x || a.y != b.y) {
                    points[count] = a, flags[count++] = 1;
                    points[count] = b, flags[count++] = 1;
                }
                i += 1;
            }
        }
        record.pointCount = count;
        // Outer contours run clockwise in outline space (y up), holes
        // counter-clockwise, as the whole contour's area says.
        double area = 0;
        for (int32_t i = 0; i < count; ++i) {
            const DPt3D& a = points[i];
            const DPt3D& b = points[(i + 1) % count];
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        record.inner = area > 0 ? 1 : 0;
        points += 3 * n;
        flags += 3 * n;
        ++entry.contourCount;
    }
    records[entry.contourCount].pointCount = SYS_OneBlockContours;
    return true;
}

} // namespace

void FontTable::Add(const char* name, short number, short outline, short menu)
{
    FontTableData entry;
    copyName(entry.name, name ? name : "");
    entry.number = number;
    entry.outline = outline;
    entry.menu = menu;
    m_entries.push_back(entry);
}

FontTableData& FontTable::operator[](long index)
{
    if (index < 0 || index >= Count()) {
        m_error = FontTableData{};
        return m_error;
    }
    return m_entries[static_cast<size_t>(index)];
}

const FontTableData* FontTable::Find(const char* name, short fromStart) const
{
    if (name == nullptr) return nullptr;
    for (long i = fromStart ? 0 : firstFont; i < Count(); ++i)
        if (std::strcmp(m_entries[static_cast<size_t>(i)].name, name) == 0) return &m_entries[static_cast<size_t>(i)];
    return nullptr;
}

FontTableData* FontTable::Find(const char* name, short fromStart)
{
    return const_cast<FontTableData*>(static_cast<const FontTable*>(this)->Find(name, fromStart));
}

int _FontDataCmp(const void* a, const void* b)
{
    return std::strcmp(static_cast<const FontTableData*>(a)->name, static_cast<const FontTableData*>(b)->name);
}

std::string SYS_FontNumbersPath()
{
    const std::string user = _GetUserDirectory();
    if (user.empty())
        return {};
    const std::string folder = _QueryFolderPath(kSettingsFolder, user);
    CheckPathExist(folder);
    return folder + kFontNumbersFile;
}

std::string SYS_AppFontFolder()
{
    const char* install = SYS_QueryInstallFolder(nullptr, 0);
    if (install == nullptr || install[0] == 0)
        return {};
    std::string folder = install;
    if (folder.back() != '/')
        folder += '/';
    return folder + "Fonts/";
}

void SYS_InitFonts()
{
    // The text defaults of the global state name their font by family; the
    // text module installs its own lookup (with the substitution file) over
    // this one, which a later call leaves in place.
    if (BASE_Upcalls().fontOfFamily == nullptr)
        BASE_Upcalls().fontOfFamily = [](const std::string& family) { return SYS_GetFontNumber(family.c_str()); };
    BASE_Upcalls().trueTypeFont = SYS_GetTrueTypeFont;
    // Each start reads the numbers kept by earlier runs; the catalogue drawn
    // with so far is let go only once the new one is in place.
    auto fresh = std::make_unique<host::FontCatalogue>(SYS_FontNumbersPath(), SYS_AppFontFolder());
    host::setFonts(fresh.get());
    runCatalogue() = std::move(fresh);
    host::FontCatalogue& catalogue = host::fonts();
    gFontTable.Clear();
    const int system = catalogue.familyNumber("SystemFont");
    gFontTable.Add(catalogue.familyName(system).c_str(), static_cast<short>(system), 0, 0);
    gPromptFont = static_cast<short>(catalogue.familyNumber("Geneva"));
    gFontTable.Add("Plotter", host::kStickFontNumber, 0, 0);
    for (const host::FontFamily& family : catalogue.families()) {
        const std::string& name = family.name;
        if (name.size() < 2 || name[0] == '%' || name[0] == '.' || name[0] == '#')
            continue;
        if (family.number == host::kStickFontNumber || family.number == system)
            continue;
        AddFont(name.c_str(), family.outline, static_cast<short>(family.number));
    }
    AddZToBitMaps(true);
    std::vector<FontTableData>& entries = gFontTable.Entries();
    if (entries.size() > 2)
        std::qsort(entries.data() + 2, entries.size() - 2, sizeof(FontTableData), _FontDataCmp);
    AddZToBitMaps(false);
}

void SYS_CleanUpFonts() {}

short SYS_GetFontNumber(const char* name)
{
    if (!name)
        return 0;
    int number = host::fonts().familyNumber(name);
    if (number >= 0)
        return static_cast<short>(number);
    short found = 0;
    for (long i = 0; i < gFontTable.Count(); ++i)
        if (*name && std::strstr(gFontTable[i].name, name))
            found = gFontTable[i].number;
    return found;
}

short SYS_GetTrueTypeFont() { return SYS_GetFontNumber("Helvetica"); }

void SYS_CurFontInfo(short* ascent, short* descent)
{
    host::Port* port = DRAW_CurrentPort();
    host::FontInfo info;
    if (port)
        info = port->fontInfo();
    if (ascent)
        *ascent = static_cast<short>(info.ascent);
    if (descent)
        *descent = static_cast<short>(info.descent);
}

bool InitNewChar(CharContours* out, long i)
{
    out[i] = CharContours{};
    void* block = SafeMalloc(sizeof(ContourRecord), kMemoryTag);
    if (!block)
        return false;
    out[i].contours = static_cast<ContourRecord*>(block);
    out[i].contours[0] = ContourRecord{};
    return true;
}

void SwapInsideContours(CharContours* out, long i)
{
    CharContours& entry = out[i];
    if (entry.contourCount < 2 || !entry.contours[0].inner)
        return;
    for (int32_t k = 1; k < entry.contourCount; ++k)
        if (!entry.contours[k].inner) {
            std::swap(entry.contours[0], entry.contours[k]);
            return;
        }
}

bool SYS_TextToBezier(const char* text, TextData style, CharContours* out, short index)
{
    if (!text || !out)
        return false;
    gCurFontSize = kOutlineSize;
    gCurFontType = style.font;
    gCurFontFace = style.style;
    std::string_view all(text);
    std::string_view laidOut = index >= 0 ? all.substr(0, std::min<size_t>(all.size(), 1)) : all;
    std::vector<host::FontCatalogue::PlacedGlyph> glyphs;
    if (!laidOut.empty() && !host::fonts().outlines(style.font, kOutlineSize, style.style, laidOut, glyphs))
        glyphs.clear();
    // A Mac Roman text has one glyph per byte; a family without a face gives
    // empty characters, as the stick font has no outlines here.
    for (size_t i = 0; i < laidOut.size(); ++i) {
        gWhichChar = index >= 0 ? index : static_cast<long>(i);
        if (i >= glyphs.size()) {
            if (!InitNewChar(out, gWhichChar))
                return false;
            continue;
        }
        // The host lays the glyphs out: each stands at its offset along the
        // text.
        curOffsetX = 0;
        if (!buildCharInBlock(out[gWhichChar], *glyphs[i].glyph, glyphs[i].xOffset))
            return false;
        SwapInsideContours(out, gWhichChar);
    }
    return true;
}

void SYS_FreeCharContours(CharContours* out, long count)
{
    if (!out)
        return;
    for (long i = 0; i < count; ++i) {
        const int32_t mark = out[i].contours != nullptr && out[i].contourCount >= 0
                                 ? out[i].contours[out[i].contourCount].pointCount
                                 : 0;
        if (mark == SYS_SharedContours) {
            out[i] = CharContours{};
            continue;
        }
        if (mark == SYS_OneBlockContours) {
            SafeFree(reinterpret_cast<long*>(out[i].contours));
            out[i] = CharContours{};
            continue;
        }
        // The record at the count is a spare, or a contour a failure left open.
        for (int32_t k = 0; k <= out[i].contourCount && out[i].contours; ++k) {
            SafeFree(reinterpret_cast<long*>(out[i].contours[k].points));
            SafeFree(reinterpret_cast<long*>(out[i].contours[k].flags));
        }
        SafeFree(reinterpret_cast<long*>(out[i].contours));
        out[i] = CharContours{};
    }
}
