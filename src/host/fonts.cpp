// Font families through fontconfig and FreeType: the numbered family table
// with its settings file, faces for cairo, metrics, widths and outlines.
#include "host/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>
#include <sstream>

#include "base/msglog.h"
#include "host/cairo_internal.h"
#include "host/mac_roman.h"

namespace host {

namespace {

// The names the program uses, with their numbers and the installed family
// that stands in for each.
struct AliasRow {
    // Matched through sameName, so case does not matter, and it hides an installed family of the
    // same name.
    const char* name;
    int number;
    const char* installed; // null: no face (the stick font)
};
// loadFamilies adds these rows first and in this order. Several names may share one installed
// family and still keep their own numbers and face entries.
constexpr AliasRow kAliases[] = {
    {"System Font", kSystemFontNumber, "DejaVu Sans"},
    {"Geneva", kGenevaFontNumber, "DejaVu Sans"},
    {"Times", kTimesFontNumber, "Liberation Serif"},
    {"Helvetica", kHelveticaFontNumber, "Liberation Sans"},
    {"Courier", kCourierFontNumber, "Liberation Mono"},
    {"Arial", 2001, "Liberation Sans"},
    {"Courier New", 2002, "Liberation Mono"},
    {"Times New Roman", 2003, "Liberation Serif"},
    {"Plotter", kStickFontNumber, nullptr},
};
// Used for a number with no entry in installedName, for instance one in a document whose family is
// not installed now.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// Installed families are numbered from here on, in the order first seen.
constexpr int kFirstFreeNumber = 1024;
// The largest number a signed 16-bit field holds. The fixed numbers 2001 to 2003 and 32000 lie
// inside the free range, so numbering must step over them.
constexpr int kLastNumber = 32767;

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for negative values, and Mac Roman letters above 127
    // are negative where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An entry whose ft is null records a load that failed, so that it is not tried again.
struct LoadedFace {
    // Owned by the cairo face once that exists; it must not be ended separately.
    FT_Face ft = nullptr;
    // A face of the same file for the catalogue's own metrics, widths and
    // outlines: sizing the face cairo draws with would change the advances
    // of the glyphs cairo loads after, since cairo keeps the size it set.
    FT_Face own = nullptr;
    // One reference is held here and dropped by the catalogue's destructor.
    cairo_font_face_t* cairo = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
};

// Only the address of this key counts: cairo uses it to tell one piece of user data from another.
const cairo_user_data_key_t kFaceKey{};

// Falls back to the face cairo draws with when the second opening of the file failed. Sizing,
// metrics and glyph loading must all go through here, so that they work on the same face.
FT_Face measured(const LoadedFace& face) { return face.own != nullptr ? face.own : face.ft; }

} // namespace

struct FontCatalogue::Impl {
    FT_Library library = nullptr;
    std::vector<FontFamily> families;
    // UTF-8, as fontconfig takes it, while the names in families are Mac Roman. The stick font has
    // no entry.
    std::map<int, std::string> installedName; // the face each number draws with
    // Keyed by family number and style bits. Map nodes do not move, so the pointers face() returns
    // stay good while other faces are added.
    std::map<std::pair<int, int>, LoadedFace> faces;
    std::string settingsPath;
    // The outline of each character once loaded, at x 0, by family number,
    // face bits, size and character: texts of the same font reuse them.
    std::unordered_map<uint64_t, GlyphOutline> glyphs;

    const LoadedFace* face(int number, int faceBits);
    void loadFamilies();
    void writeNumbers(const std::vector<std::pair<int, std::string>>& numbers) const;
};

const LoadedFace* FontCatalogue::Impl::face(int number, int faceBits)
{
    // The stick font is drawn by the program itself: it has no face here.
    if (!library || number == kStickFontNumber)
        return nullptr;
    // Other face bits do not choose a font file, so they are dropped and such variants share one
    // entry.
    int style = faceBits & (kBold | kItalic);
    auto key = std::make_pair(number, style);
    auto found = faces.find(key);
    if (found != faces.end())
        return found->second.ft ? &found->second : nullptr;
    // The entry is made before the font is looked up. If a step below fails it stays with a null
    // ft, and later calls return null at once without a new search or another message.
    LoadedFace& loaded = faces[key];
    auto name = installedName.find(number);
    std::string family = name != installedName.end() ? name->second : kFallbackFamily;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's substitutions and then the defaults have to be filled in before
    // FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The match is the nearest font, not necessarily the family or style asked for, which is why
    // weight and slant are read back below.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        MSGLOG_AddErrorMsg("host: no font matches", __FILE__, __LINE__);
        return nullptr;
    }
    FcChar8* file = nullptr;
    // These values stand when the match lacks a property: a font of unknown weight counts as
    // regular and one of unknown slant as upright.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FT_Face ft = nullptr;
    if (!file || FT_New_Face(library, reinterpret_cast<const char*>(file), index, &ft) != 0) {
        FcPatternDestroy(match);
        MSGLOG_AddErrorMsg("host: cannot open a font file", __FILE__, __LINE__);
        return nullptr;
    }
    // Failure here is not fatal: measured() then uses the shared face.
    FT_Face own = nullptr;
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &own) != 0)
        own = nullptr;
    // The file string belongs to the match, so the match may go only after both faces are opened.
    FcPatternDestroy(match);
    loaded.ft = ft;
    loaded.own = own;
    // Bold is imitated only when the match is lighter than asked: a request for bold (200)
    // answered by a regular face (80) sets the flag, a true bold face does not.
    loaded.synthBold = (style & kBold) && weight < FC_WEIGHT_BOLD;
    // An oblique match counts as slanted already, so it is not sheared a second time.
    loaded.synthItalic = (style & kItalic) && slant == FC_SLANT_ROMAN;
    loaded.cairo = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // The cairo face ends the FreeType face when it goes.
    cairo_font_face_set_user_data(loaded.cairo, &kFaceKey, ft, [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    // This affects only what cairo draws; loadOutline applies the same two flags itself to the
    // outlines and advances.
    unsigned synth = (loaded.synthBold ? CAIRO_FT_SYNTHESIZE_BOLD : 0) | (loaded.synthItalic ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
    if (synth)
        cairo_ft_font_face_set_synthesize(loaded.cairo, synth);
    return &loaded;
}

void FontCatalogue::Impl::loadFamilies()
{
    // Numbers of earlier runs: lines of "number=name".
    std::map<std::string, int> stored;
    // Keeps the order of the file, so that a rewrite preserves the old lines and puts new ones at
    // the end.
    std::vector<std::pair<int, std::string>> storedOrder;
    if (!settingsPath.empty()) {
        std::ifstream in(settingsPath);
        std::string line;
        while (std::getline(in, line)) {
            // Only the first equals sign splits the line, so a family name may contain others.
            size_t eq = line.find('=');
            if (eq == std::string::npos || eq == 0)
                continue;
            char* end = nullptr;
            std::string digits = line.substr(0, eq);
            long number = std::strtol(digits.c_str(), &end, 10);
            std::string name = line.substr(eq + 1);
            // The whole part before the sign must be a number, so "10x=Name" is dropped. Where a
            // name occurs twice, its first valid line wins.
            if (*end != '\0' || number < kFirstFreeNumber || number > kLastNumber || name.empty() || stored.count(name))
                continue;
            stored[name] = static_cast<int>(number);
            storedOrder.emplace_back(static_cast<int>(number), name);
        }
    }
    std::map<int, bool> used;
    for (const AliasRow& row : kAliases) {
        families.push_back({row.name, row.number, row.installed != nullptr});
        used[row.number] = true;
        if (row.installed)
            installedName[row.number] = row.installed;
    }
    // Stored numbers stay reserved even when their family is not installed now: no other family
    // takes them, and the family gets its old number when it returns.
    for (auto& [number, name] : storedOrder)
        used[number] = true;

    // Installed families, with whether any of their faces is scalable.
    std::map<std::string, bool> installed;
    // An empty pattern matches every font; the object set limits which properties come back.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, FC_SCALABLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
                continue;
            std::string name = utf8ToMacRoman(reinterpret_cast<const char*>(family));
            if (name.size() < 2 || name[0] == '%' || name[0] == '.' || name[0] == '#')
                continue;
            FcBool outline = FcFalse;
            FcPatternGetBool(set->fonts[i], FC_OUTLINE, 0, &outline);
            // A family is listed once per font file or style. The flag starts false and stays true
            // once one of them is an outline font. The map also removes duplicates and sorts by
            // name.
            installed[name] = installed[name] || outline;
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    bool changed = false;
    int nextFree = kFirstFreeNumber;
    for (auto& [name, outline] : installed) {
        bool isAlias = false;
        // An installed family with one of the program's names is left out: even with a real Arial
        // present, 2001 draws with the family from the table.
        for (const AliasRow& row : kAliases)
            isAlias = isAlias || sameName(row.name, name);
        if (isAlias)
            continue;
        int number;
        auto it = stored.find(name);
        if (it != stored.end()) {
            number = it->second;
        } else {
            // Takes the lowest number not in use. With 1024 and 1025 reserved by the file, the
            // first new family gets 1026.
            while (nextFree <= kLastNumber && used.count(nextFree))
                ++nextFree;
            if (nextFree > kLastNumber)
                break;
            number = nextFree;
            used[number] = true;
            storedOrder.emplace_back(number, name);
            changed = true;
        }
        families.push_back({name, number, outline});
        installedName[number] = macRomanToUtf8(name);
    }
    // The list includes stored families that are not installed, so rewriting the file does not
    // lose their numbers.
    if (changed && !settingsPath.empty())
        writeNumbers(storedOrder);
}

void FontCatalogue::Impl::writeNumbers(const std::vector<std::pair<int, std::string>>& numbers) const
{
    // Written beside the file and renamed over it, so that a failed write
    // never leaves a cut file: documents depend on these numbers.
    const std::string temporary = settingsPath + ".new";
    bool ok;
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        // Another global locale could group digits, and "1,024" would be rejected when read back.
        out.imbue(std::locale::classic());
        for (auto& [number, name] : numbers)
            out << number << '=' << name << '\n';
        // Buffered data reaches the file here, so that a write error shows in the stream state
        // tested next.
        out.flush();
        ok = static_cast<bool>(out);
    }
    if (ok && std::rename(temporary.c_str(), settingsPath.c_str()) == 0)
        return;
    // The earlier settings file is left as it was; only the partial copy is removed.
    std::remove(temporary.c_str());
    MSGLOG_AddErrorMsg(("host: cannot write the font numbers file " + settingsPath).c_str(), __FILE__, __LINE__);
}

FontCatalogue::FontCatalogue(std::string settingsPath, const std::string& appFontFolder) : m_impl(std::make_unique<Impl>())
{
    m_impl->settingsPath = std::move(settingsPath);
    if (!FcInit())
        MSGLOG_AddErrorMsg("host: fontconfig does not start", __FILE__, __LINE__);
    // Added before the families are numbered, so that the program's own
    // fonts measure, draw and outline as any installed family does.
    if (!appFontFolder.empty() && std::filesystem::is_directory(appFontFolder))
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(appFontFolder.c_str()));
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        MSGLOG_AddErrorMsg("host: FreeType does not start", __FILE__, __LINE__);
        // With a null library face() returns null for every number, so metrics and widths are
        // zero, while the families are still listed.
        m_impl->library = nullptr;
    }
    m_impl->loadFamilies();
}

FontCatalogue::~FontCatalogue()
{
    for (auto& [key, face] : m_impl->faces) {
        // cairo never sees this face, so it is ended directly.
        if (face.own)
            FT_Done_Face(face.own);
        if (face.cairo)
            cairo_font_face_destroy(face.cairo); // ends the FreeType face too
    }
    // Must be read before the map is cleared. Entries of failed loads count too.
    bool loadedFaces = !m_impl->faces.empty();
    m_impl->faces.clear();
    if (!m_impl->library)
        return;
    if (!loadedFaces) {
        FT_Done_FreeType(m_impl->library);
        return;
    }
    // cairo's caches may still hold faces of this library and end them later,
    // so the library itself stays (reachable) for the rest of the run.
    static auto* retired = new std::vector<FT_Library>;
    // The vector is never deleted, so the libraries in it outlast the destructors run at exit.
    retired->push_back(m_impl->library);
}

const std::vector<FontFamily>& FontCatalogue::families() const { return m_impl->families; }

const std::string& FontCatalogue::settingsPath() const { return m_impl->settingsPath; }

int FontCatalogue::familyNumber(std::string_view name) const
{
    // A second spelling, without the space, of the first name in the table.
    if (sameName(name, "SystemFont"))
        return kSystemFontNumber;
    for (const FontFamily& family : m_impl->families)
        if (sameName(family.name, name))
            return family.number;
    return -1;
}

std::string FontCatalogue::familyName(int number) const
{
    for (const FontFamily& family : m_impl->families)
        if (family.number == number)
            return family.name;
    return {};
}

bool FontCatalogue::isOutline(int number) const
{
    for (const FontFamily& family : m_impl->families)
        if (family.number == number)
            return family.outline;
    return false;
}

namespace {

bool setSize(FT_Face face, double size)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0) || size > 10000)
        return false;
    // Cairo shares the face and leaves its own transform on it.
    FT_Set_Transform(face, nullptr, nullptr);
    // FreeType takes sizes in 64ths of a point, so 12.5 becomes 800. At 72 dots per inch a point
    // is a pixel, and the zero width means the same as the height.
    return FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) == 0;
}

// Loads a glyph's outline at the set size, with synthetic bold and slant.
bool loadOutline(const LoadedFace& face, char32_t code, FT_Outline*& outline, double& advance)
{
    // setSize must have succeeded on this same face first.
    FT_Face ft = measured(face);
    // A character the font lacks gives index 0, the font's missing-glyph shape, so it still takes
    // up width.
    FT_UInt glyph = FT_Get_Char_Index(ft, code);
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return false;
    advance = ft->glyph->advance.x / 64.0;
    if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        // Success without a shape: the advance is valid, but callers must test the outline for
        // null.
        outline = nullptr;
        return true;
    }
    // This points into the face's glyph slot, which the next load overwrites, so it has to be used
    // before then.
    outline = &ft->glyph->outline;
    if (face.synthBold) {
        // A 24th of the em, in 64ths of a pixel: at size 12 the em is 768, the strength 32, and
        // the advance grows by half a pixel.
        FT_Pos strength = FT_MulFix(ft->units_per_EM, ft->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(outline, strength);
        advance += strength / 64.0;
    }
    if (face.synthItalic) {
        // Entries are 16.16 fixed point. 0x366A is about 0.213, so a point 10 pixels above the
        // baseline moves about 2.1 to the right; the advance does not change.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(outline, &shear);
    }
    return true;
}

struct OutlineSink {
    std::vector<Contour>* contours;
    double x0;
    // The last on-curve point. FreeType passes only the new points of a segment, so cubicTo needs
    // this as its start.
    OutlinePoint last;
    void add(const FT_Vector* v, bool on)
    {
        // From 64ths with y upwards to pixels with y downwards: (128, 64) becomes (x0 + 2, -1).
        OutlinePoint point{x0 + v->x / 64.0, -v->y / 64.0, on};
        contours->back().points.push_back(point);
        if (on)
            last = point;
    }
};

int moveTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    // Opens the contour that add() appends to, so it must come before the first add. A return of 0
    // tells FreeType to go on.
    sink->contours->emplace_back();
    sink->add(to, true);
    return 0;
}
int lineTo(const FT_Vector* to, void* user)
{
    static_cast<OutlineSink*>(user)->add(to, true);
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->add(control, false);
    sink->add(to, true);
    return 0;
}
// A cubic becomes four quadratics: each quarter's control point is where the
// tangents at its ends meet, approximated by (3 (c1 + c2) - (p0 + p3)) / 4.
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    // Undoes the conversion in add(), to get back FreeType's units and direction. It is computed
    // once before the loop, because each add() below moves last.
    double p0x = (sink->last.x - sink->x0) * 64, p0y = -sink->last.y * 64;
    auto at = [&](double t, double& x, double& y) {
        double u = 1 - t;
        x = u * u * u * p0x + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x;
        y = u * u * u * p0y + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y;
    };
    // The slope of the curve at t, used to extend the tangents at both ends of a piece.
    auto derivative = [&](double t, double& x, double& y) {
        double u = 1 - t;
        x = 3 * u * u * (c1->x - p0x) + 6 * u * t * (c2->x - c1->x) + 3 * t * t * (to->x - c2->x);
        y = 3 * u * u * (c1->y - p0y) + 6 * u * t * (c2->y - c1->y) + 3 * t * t * (to->y - c2->y);
    };
    constexpr int kPieces = 4;
    for (int i = 0; i < kPieces; ++i) {
        double t0 = double(i) / kPieces, t1 = double(i + 1) / kPieces, h = t1 - t0;
        double ax, ay, bx, by, da_x, da_y, db_x, db_y;
        at(t0, ax, ay);
        at(t1, bx, by);
        derivative(t0, da_x, da_y);
        derivative(t1, db_x, db_y);
        // Control of the quadratic: average of the two tangent extrapolations.
        double cx = ((ax + da_x * h / 2) + (bx - db_x * h / 2)) / 2;
        double cy = ((ay + da_y * h / 2) + (by - db_y * h / 2)) / 2;
        FT_Vector control{static_cast<FT_Pos>(std::lround(cx)), static_cast<FT_Pos>(std::lround(cy))};
        // The last piece ends on the given point itself, so that the next segment and the
        // closing-point test in outlines() meet it exactly.
        FT_Vector end = i + 1 == kPieces ? *to : FT_Vector{static_cast<FT_Pos>(std::lround(bx)), static_cast<FT_Pos>(std::lround(by))};
        sink->add(&control, false);
        sink->add(&end, true);
    }
    return 0;
}

} // namespace

FontMetrics FontCatalogue::metrics(int number, double size, int faceBits) const
{
    FontMetrics m;
    const LoadedFace* face = m_impl->face(number, faceBits);
    // With no face or a size out of range, all values are zero.
    if (!face || !setSize(measured(*face), size))
        return m;
    // These values belong to the size just set, so they must be read after setSize and from the
    // same face.
    const FT_Size_Metrics& s = measured(*face)->size->metrics;
    m.ascent = s.ascender / 64.0;
    m.descent = -s.descender / 64.0;
    // FreeType's descender is negative below the baseline. Ascender 768, descender -192 and height
    // 1024 give ascent 12, descent 3 and leading 1; a height below their sum gives 0.
    m.leading = std::max(0.0, s.height / 64.0 - m.ascent - m.descent);
    m.maxAdvance = s.max_advance / 64.0;
    return m;
}

double FontCatalogue::textWidth(int number, double size, int faceBits, std::string_view text) const
{
    const LoadedFace* face = m_impl->face(number, faceBits);
    if (!face || !setSize(measured(*face), size))
        return 0;
    double width = 0;
    for (unsigned char c : text) {
        FT_Outline* outline;
        double advance = 0;
        // Sums the unrounded advances without kerning, as outlines() does; a glyph that fails to
        // load adds nothing.
        if (loadOutline(*face, macRomanToUnicode(c), outline, advance))
            width += advance;
    }
    return width;
}

bool FontCatalogue::outlines(int number, double size, int faceBits, std::string_view text, std::vector<PlacedGlyph>& out) const
{
    out.clear();
    const LoadedFace* face = m_impl->face(number, faceBits);
    if (!face)
        return false;
    bool sized = false;
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    // The number takes the top 16 bits, the face bits 8, the size in 64ths 32 and the character
    // the lowest 8. Sizes that round to the same 64th therefore share outlines.
    const uint64_t base = (uint64_t(uint16_t(number)) << 48) | (uint64_t(uint8_t(faceBits)) << 40) |
                          (uint64_t(uint32_t(std::lround(size * 64))) << 8);
    out.reserve(text.size());
    double x = 0;
    for (unsigned char c : text) {
        auto found = m_impl->glyphs.find(base | c);
        if (found == m_impl->glyphs.end()) {
            // The face is sized only when a character is missing from the cache, and at most once
            // per call.
            if (!sized && !setSize(measured(*face), size))
                return false;
            sized = true;
            GlyphOutline glyph;
            FT_Outline* outline = nullptr;
            // A glyph that fails to load is still stored, without contours and with advance 0, so
            // it is not loaded again.
            if (loadOutline(*face, macRomanToUnicode(c), outline, glyph.advance) && outline) {
                OutlineSink sink{&glyph.contours, 0, {}};
                FT_Outline_Decompose(outline, &funcs, &sink);
                // A contour closes on its start: drop a repeated end point, and
                // contours that enclose nothing.
                for (Contour& contour : glyph.contours)
                    if (contour.points.size() > 1 && contour.points.back().onCurve &&
                        contour.points.back().x == contour.points.front().x && contour.points.back().y == contour.points.front().y)
                        contour.points.pop_back();
                // This runs after the repeated end points are gone, so a contour of two distinct
                // points is removed too.
                std::erase_if(glyph.contours, [](const Contour& contour) { return contour.points.size() < 3; });
            }
            found = m_impl->glyphs.emplace(base | c, std::move(glyph)).first;
        }
        // Elements of an unordered_map keep their address when it grows, so this pointer survives
        // later insertions.
        out.push_back({&found->second, x});
        x += found->second.advance;
    }
    return true;
}

bool FontCatalogue::outlines(int number, double size, int faceBits, std::string_view text, std::vector<GlyphOutline>& out) const
{
    out.clear();
    std::vector<PlacedGlyph> placed;
    if (!outlines(number, size, faceBits, text, placed))
        return false;
    out.reserve(placed.size());
    for (const PlacedGlyph& at : placed) {
        // A copy, because the cached outline must stay at x 0 for other texts.
        GlyphOutline glyph = *at.glyph;
        glyph.xOffset = at.xOffset;
        // The points themselves are shifted, so callers must not add xOffset to them again.
        for (Contour& contour : glyph.contours)
            for (OutlinePoint& p : contour.points) p.x += at.xOffset;
        out.push_back(std::move(glyph));
    }
    return true;
}


cairo_font_face_t* cairoFontFace(int number, int faceBits)
{
    // The face returned is borrowed: the catalogue keeps its reference, and a caller that needs it
    // longer must take its own. The stick font and failed loads give null.
    const LoadedFace* face = fonts().impl().face(number, faceBits);
    return face ? face->cairo : nullptr;
}

namespace {
// Not owned: whoever installs a catalogue keeps it alive while it is in use.
FontCatalogue* installedCatalogue = nullptr;
}

FontCatalogue& fonts()
{
    if (installedCatalogue)
        return *installedCatalogue;
    // Built on the first call that finds no installed catalogue, so a program that installs its
    // own first never pays for this search.
    static FontCatalogue fallback;
    return fallback;
}

// Passing null goes back to the fallback.
void setFonts(FontCatalogue* catalogue) { installedCatalogue = catalogue; }

} // namespace host
