// Character outlines: the stick font's loader and glyph table, the outline
// store of a text, and how a text's outlines are laid in its plane, over
// several lines and along a curve.
#include "annotation/text_outlines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/app_folders.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "display/view.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"

namespace {

constexpr const char* kSource = "annotation/text_outlines";
constexpr long kTag = 0x5458544F;  // "TXTO"
// A contour count that no sane file holds; a larger one is a damaged file.
constexpr long kMaxFilePoints = 100000;
// The loader's line length, as the file format fixes it.
constexpr size_t kLineRoom = 250;

StickGlyph* gCharSet[256] = {};
bool gLoaded = false;
// Counts the loads and releases of the glyph table.
uint32_t gGeneration = 0;

void freeGlyph(StickGlyph*& g)
{
    if (g == nullptr) return;
    for (int32_t k = 0; k < g->glyph.contourCount; ++k) {
        delete[] g->glyph.contours[k].points;
        delete[] g->glyph.contours[k].flags;
    }
    delete[] g->glyph.contours;
    delete g;
    g = nullptr;
}

// The file's lines without comments, read up to 250 characters each, and a
// number reader that runs over any number of lines.
class StickFile {
public:
    explicit StickFile(FILE* f) : m_file(f) {}
    // The next line that is not a comment; false at the end.
    bool line(std::string& out)
    {
        char buffer[kLineRoom + 1];
        while (std::fgets(buffer, sizeof buffer, m_file) != nullptr) {
            out = buffer;
            // A longer line goes on in the next read, as a line of its own.
            while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
            if ((!out.empty() && out[0] == '#') || (out.size() > 1 && out[1] == '#')) continue;
            return true;
        }
        return false;
    }
    // Numbers over as many lines as needed; the rest of the last line read
    // is dropped.
    bool numbers(long n, std::vector<float>& out)
    {
        out.clear();
        std::string text;
        while (static_cast<long>(out.size()) < n) {
            if (!line(text)) return false;
            const char* p = text.c_str();
            while (static_cast<long>(out.size()) < n) {
                char* end = nullptr;
                const float v = std::strtof(p, &end);
                if (end == p) {
                    while (*p == ' ' || *p == '\t') ++p;
                    if (*p == 0) break;  // on to the next line
                    return false;        // not a number
                }
                if (!std::isfinite(v)) return false;
                out.push_back(v);
                p = end;
            }
        }
        return true;
    }

private:
    FILE* m_file;
};

void defineSpace()
{
    if (gCharSet[32] != nullptr) return;
    gCharSet[32] = new StickGlyph();
    gCharSet[32]->advance = TEXT_BlankAdvance;
}

// p0 + s * (x X + y Y + z N): the glyph point placed in the text's frame.
struct Frame {
    Pt3D origin, x, y, n;
    double scale = 1, widthFactor = 1;
    DPt3D map(const DPt3D& g) const
    {
        const double gx = g.x * widthFactor, gy = g.y, gz = g.z;
        const Pt3D p = origin + Pt3D((x.x * gx + y.x * gy + n.x * gz) * scale, (x.y * gx + y.y * gy + n.y * gz) * scale,
                                     (x.z * gx + y.z * gy + n.z * gz) * scale);
        return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    }
};

Pt3D unit(const Pt3D& v, const Pt3D& fallback)
{
    const double l = v.length();
    return l > 1e-12 ? Pt3D(v.x / l, v.y / l, v.z / l) : fallback;
}
Pt3D cross(const Pt3D& a, const Pt3D& b) { return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Component-wise (Pt3D's own operator* sets a length).
Pt3D mul(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }
Pt3D rotateAbout(const Pt3D& v, const Pt3D& axis, double c, double s)
{
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    const Pt3D kv = cross(axis, v);
    const double kd = dot(axis, v) * (1 - c);
    return Pt3D(v.x * c + kv.x * s + axis.x * kd, v.y * c + kv.y * s + axis.y * kd, v.z * c + kv.z * s + axis.z * kd);
}

void mapEntry(CharContours& entry, const Frame& f)
{
    for (int32_t k = 0; k < entry.contourCount; ++k) {
        ContourRecord& c = entry.contours[k];
        for (int32_t i = 0; i < c.pointCount; ++i) c.points[i] = f.map(c.points[i]);
    }
}

void translateEntry(CharContours& entry, const Pt3D& by)
{
    for (int32_t k = 0; k < entry.contourCount; ++k) {
        ContourRecord& c = entry.contours[k];
        for (int32_t i = 0; i < c.pointCount; ++i)
            c.points[i] = DPt3D(static_cast<float>(c.points[i].x + by.x), static_cast<float>(c.points[i].y + by.y),
                                static_cast<float>(c.points[i].z + by.z));
    }
}

// The text frame: x along xAxis, y = normal x xAxis, turned by the angle.
Frame textFrame(const TextInfo& info, bool applyAngle)
{
    Frame f;
    f.n = unit(info.normal, Pt3D(0, 0, 1));
    f.x = unit(info.xAxis, Pt3D(1, 0, 0));
    f.y = unit(cross(f.n, f.x), Pt3D(0, 1, 0));
    const double l = info.xAxis.length();
    f.widthFactor = std::fabs(l - 1.0) >= 1e-4 && l > 1e-12 ? l : 1.0;
    if (applyAngle && info.textData.angle != 0) {
        const double a = info.textData.angle * M_PI / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        const Pt3D x = f.x, y = f.y;
        f.x = Pt3D(x.x * c + y.x * s, x.y * c + y.y * s, x.z * c + y.z * s);
        f.y = Pt3D(-x.x * s + y.x * c, -x.y * s + y.y * c, -x.z * s + y.z * c);
    }
    f.scale = info.textData.height / TEXT_EmUnits;
    return f;
}

bool anyPoints(const CharContours& e)
{
    for (int32_t k = 0; k < e.contourCount; ++k)
        if (e.contours[k].pointCount > 0) return true;
    return false;
}

}  // namespace

bool TEXT_LoadStickFont(const std::string& path)
{
    TEXT_CleanUp();
    gLoaded = true;
    ++gGeneration;
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        defineSpace();
        return false;
    }
    StickFile in(file);
    std::string line;
    std::vector<float> values;
    while (in.line(line)) {
        int code = -1;
        float advance = 0;
        if (std::sscanf(line.c_str(), "%d %f", &code, &advance) != 2 || code < 0 || code > 255 || !std::isfinite(advance))
            break;
        int contours = -1;
        if (!in.line(line) || std::sscanf(line.c_str(), "%d", &contours) != 1 || contours < 0 ||
            contours > TEXT_MaxGlyphContours)
            break;
        auto* g = new StickGlyph();
        g->advance = advance;
        g->glyph.contours = new ContourRecord[static_cast<size_t>(contours) + 1]();
        bool ok = true;
        for (int k = 0; k < contours && ok; ++k) {
            long points = -1;
            int kind = 0;
            if (!in.line(line) || std::sscanf(line.c_str(), "%ld %d", &points, &kind) != 2 || points < 0 ||
                points > kMaxFilePoints || !in.numbers(2 * points, values)) {
                ok = false;
                break;
            }
            // A contour has room for 40 points: the rest are read and dropped.
            const long kept = std::min<long>(points, TEXT_GlyphPointRoom);
            ContourRecord& c = g->glyph.contours[k];
            c.points = new DPt3D[static_cast<size_t>(std::max<long>(kept, 1))];
            c.flags = new uint8_t[static_cast<size_t>(std::max<long>(kept, 1))];
            for (long i = 0; i < kept; ++i) {
                c.points[i] = DPt3D(static_cast<float>(TEXT_EmUnits * values[2 * i]),
                                    static_cast<float>(TEXT_EmUnits * values[2 * i + 1]), advance);
                c.flags[i] = kind == 1 ? 1 : (kind == 2 ? ((i % 2) == 0 ? 1 : 0) : 0);
            }
            c.pointCount = static_cast<int32_t>(kept);
            g->glyph.contourCount = k + 1;
        }
        if (!ok) {
            freeGlyph(g);
            break;
        }
        freeGlyph(gCharSet[code]);
        gCharSet[code] = g;
    }
    std::fclose(file);
    defineSpace();
    return true;
}

bool TEXT_LoadStickFont() { return TEXT_LoadStickFont(FILE_BuildAppFile(2, "plotter.txt")); }

void TEXT_EnsureStickFont()
{
    if (!gLoaded) TEXT_LoadStickFont();
}

void TEXT_CleanUp()
{
    for (StickGlyph*& g : gCharSet) freeGlyph(g);
    gLoaded = false;
    ++gGeneration;
}

uint32_t TEXT_StickFontGeneration() { return gGeneration; }

const StickGlyph* TEXT_StickGlyph(unsigned char code) { return gCharSet[code]; }

double TEXT_StickAdvance(unsigned char code)
{
    const StickGlyph* g = gCharSet[code];
    if (code == ' ' || g == nullptr || g->glyph.contourCount == 0 || g->glyph.contours[0].pointCount == 0)
        return TEXT_BlankAdvance;
    return g->glyph.contours[0].points[0].z;
}

// ---------------------------------------------------------------------------
// The outline store of a text

void TEXT_FreeContours(TextClass* text)
{
    if (text == nullptr) return;
    TextInfo& info = text->Info();
    if (info.contours != nullptr) {
        // Characters in the text's block release nothing; the others (an
        // outline font's) their own arrays.
        SYS_FreeCharContours(info.contours, info.contourCount);
        if (static_cast<void*>(info.contours) != text->m_block) SafeFree(reinterpret_cast<long*>(info.contours));
    }
    info.contours = nullptr;
    info.contourCount = 0;
    text->m_outlineBox.known = false;
}

namespace {

// A stick character's share of the block: its records (the spare one past
// the count too), then the points and the flags of its contours, each
// contour with room for its glyph stroke's points up to the copy's room of
// 20, rounded up so that the next character's records stay aligned.
constexpr size_t kRecordAlign = alignof(ContourRecord);
constexpr size_t kPointBytes = sizeof(DPt3D) + sizeof(uint8_t);

const StickGlyph* stickGlyphOf(char c)
{
    const StickGlyph* g = gCharSet[static_cast<unsigned char>(c)];
    return g != nullptr ? g : gCharSet[32];
}

int32_t contoursOf(const StickGlyph* g) { return g != nullptr ? std::max<int32_t>(g->glyph.contourCount, 0) : 0; }

uint8_t strokeRoom(const StickGlyph* g, int32_t k)
{
    return static_cast<uint8_t>(std::clamp<int32_t>(g->glyph.contours[k].pointCount, 0, TEXT_CopyPointRoom));
}

size_t roundUp(size_t bytes) { return (bytes + kRecordAlign - 1) / kRecordAlign * kRecordAlign; }

// The points the copies of the glyph's strokes hold in all.
size_t strokePoints(const StickGlyph* g)
{
    size_t points = 0;
    for (int32_t k = 0; k < contoursOf(g); ++k) points += strokeRoom(g, k);
    return points;
}

size_t charBytes(int32_t count, size_t points)
{
    return roundUp(sizeof(ContourRecord) * static_cast<size_t>(count + 1) + points * kPointBytes);
}

size_t stickCharBytes(const StickGlyph* g) { return charBytes(contoursOf(g), strokePoints(g)); }

// Lays out one character's records and arrays at `at`; the bytes they take.
size_t placeStickChar(const StickGlyph* g, unsigned char* at, CharContours& entry)
{
    const int32_t count = contoursOf(g);
    const size_t points = strokePoints(g);
    auto* contours = reinterpret_cast<ContourRecord*>(at);
    auto* point = reinterpret_cast<DPt3D*>(at + sizeof(ContourRecord) * static_cast<size_t>(count + 1));
    auto* flag = reinterpret_cast<uint8_t*>(point + points);
    for (int32_t k = 0; k < count; ++k) {
        contours[k] = ContourRecord{};
        contours[k].room = strokeRoom(g, k);
        contours[k].points = point;
        contours[k].flags = flag;
        point += contours[k].room;
        flag += contours[k].room;
    }
    contours[count] = ContourRecord{};
    contours[count].pointCount = SYS_SharedContours;
    entry.contours = contours;
    entry.contourCount = count;
    return charBytes(count, points);
}

}  // namespace

short AllocateContours(TextClass* text)
{
    if (text == nullptr) return 0;
    TEXT_FreeContours(text);
    TextInfo& info = text->Info();
    const long n = static_cast<long>(std::strlen(info.text));
    if (n == 0) return 1;
    const bool stick = text->IsStick();
    if (stick) TEXT_EnsureStickFont();
    const size_t table = roundUp(sizeof(CharContours) * static_cast<size_t>(n));
    size_t bytes = table;
    if (stick)
        for (long i = 0; i < n; ++i) bytes += stickCharBytes(stickGlyphOf(info.text[i]));
    if (text->m_block == nullptr || text->m_blockBytes < bytes) {
        SafeFree(reinterpret_cast<long*>(text->m_block));
        text->m_blockBytes = 0;
        text->m_block = SafeMalloc(static_cast<long>(bytes), kTag);
        if (text->m_block == nullptr) return 0;
        text->m_blockBytes = bytes;
    }
    auto* block = static_cast<unsigned char*>(text->m_block);
    auto* store = reinterpret_cast<CharContours*>(block);
    for (long i = 0; i < n; ++i) store[i] = CharContours{};
    info.contours = store;
    info.contourCount = static_cast<int16_t>(n);
    if (!stick) return 1;
    unsigned char* at = block + table;
    for (long i = 0; i < n; ++i) {
        at += placeStickChar(stickGlyphOf(info.text[i]), at, store[i]);
    }
    return 1;
}

void DefineContours(const char* s, CharContours* store, long storeCount, short code, long start)
{
    if (s == nullptr || store == nullptr) return;
    TEXT_EnsureStickFont();
    double advance = 0;
    const long n = static_cast<long>(std::strlen(s));
    for (long j = 0; j < n; ++j) {
        const unsigned char ch = static_cast<unsigned char>(s[j]);
        const long target = code == -2 ? start + j : (code == -1 ? j : code);
        if (target >= 0 && target < storeCount) {
            const StickGlyph* g = gCharSet[ch] != nullptr ? gCharSet[ch] : gCharSet[32];
            CharContours& entry = store[target];
            const int32_t count = g != nullptr ? std::min(g->glyph.contourCount, entry.contourCount) : 0;
            for (int32_t k = 0; k < count; ++k) {
                ContourRecord& to = entry.contours[k];
                const ContourRecord& from = g->glyph.contours[k];
                if (to.points == nullptr || to.flags == nullptr) continue;
                // The copy has room for its glyph stroke, at most 20 points: a
                // longer stroke is cut there, and so is one of a glyph loaded
                // since the store was laid out.
                const int32_t points = std::min<int32_t>(from.pointCount, to.room);
                for (int32_t i = 0; i < points; ++i) {
                    to.points[i] = DPt3D(static_cast<float>(from.points[i].x + advance), from.points[i].y, 0.0f);
                    to.flags[i] = from.flags[i];
                }
                to.pointCount = points;
                to.inner = 0;
            }
            for (int32_t k = count; k < entry.contourCount; ++k) entry.contours[k].pointCount = 0;
        }
        advance += TEXT_EmUnits * TEXT_StickAdvance(ch);
    }
}

namespace {

// DefineContours of s at start followed by the frame's mapping of the n
// entries it fills, in one pass over the points: each copied glyph point
// is the same float, placed as mapEntry places it. The box, when asked,
// gathers the placed points in store order.
void defineMapped(const char* s, CharContours* store, long start, long n, const Frame& f, TEXT_OutlineBox* box)
{
    double advance = 0;
    auto place = [box](DPt3D& at, const DPt3D& p) {
        at = p;
        if (box != nullptr) box->add(p);
    };
    for (long j = 0; j < n; ++j) {
        const unsigned char ch = static_cast<unsigned char>(s[j]);
        const StickGlyph* g = gCharSet[ch] != nullptr ? gCharSet[ch] : gCharSet[32];
        CharContours& entry = store[start + j];
        const int32_t count = g != nullptr ? std::min(g->glyph.contourCount, entry.contourCount) : 0;
        for (int32_t k = 0; k < entry.contourCount; ++k) {
            ContourRecord& to = entry.contours[k];
            if (k >= count) {
                to.pointCount = 0;
                continue;
            }
            if (to.points == nullptr || to.flags == nullptr) {
                // Nothing is copied into it; what it holds is placed as is.
                for (int32_t i = 0; i < to.pointCount && to.points != nullptr; ++i) place(to.points[i], f.map(to.points[i]));
                if (box != nullptr) box->any = box->any || to.pointCount > 0;
                continue;
            }
            const ContourRecord& from = g->glyph.contours[k];
            const int32_t points = std::min<int32_t>(from.pointCount, to.room);
            for (int32_t i = 0; i < points; ++i) {
                place(to.points[i], f.map(DPt3D(static_cast<float>(from.points[i].x + advance), from.points[i].y, 0.0f)));
                to.flags[i] = from.flags[i];
            }
            to.pointCount = points;
            to.inner = 0;
            if (box != nullptr) box->any = box->any || points > 0;
        }
        advance += TEXT_EmUnits * TEXT_StickAdvance(ch);
    }
}

}  // namespace

short BuildContours(TextClass* text, const char* s, short p, long start, TEXT_OutlineBox* box)
{
    if (box != nullptr) *box = TEXT_OutlineBox{};
    if (text == nullptr || s == nullptr) return 0;
    TextInfo& info = text->Info();
    if (info.contours == nullptr) return 0;
    const long n = std::min<long>(static_cast<long>(std::strlen(s)), info.contourCount - start);
    if (n <= 0) return 1;
    auto placing = [&] {
        Frame f = textFrame(info, true);
        Pt3D at = text->GetNumDefPts() > p ? text->GetPts(p) : Pt3D(0, 0, 0);
        // A box text's first line hangs one height below the box's top
        // corner, along the text's own up direction so that it stays inside
        // the box.
        if (text->GetKind() == TEXT_KindBox) at = at - mul(f.y, info.textData.height);
        f.origin = at;
        return f;
    };
    if (text->IsStick()) {
        TEXT_EnsureStickFont();
        // The box stands for the text's outlines when they are all built here.
        const bool whole = box != nullptr && start == 0 && n == info.contourCount;
        defineMapped(s, info.contours, start, n, placing(), whole ? box : nullptr);
        if (whole) box->known = true;
        return 1;
    }
    bool ok = SYS_TextToBezier(s, info.textData, info.contours + start, -1);
    if (!ok && info.textData.style != 0) {
        SYS_FreeCharContours(info.contours + start, n);
        info.textData.style = 0;
        ok = SYS_TextToBezier(s, info.textData, info.contours + start, -1);
    }
    if (!ok) {
        // The last resort: the stick font, for this time only.
        const int16_t font = info.textData.font;
        info.textData.font = 32000;
        short built = AllocateContours(text) ? BuildContours(text, s, p, start) : 0;
        info.textData.font = font;
        return built;
    }
    const Frame f = placing();
    for (long i = 0; i < n; ++i) mapEntry(info.contours[start + i], f);
    return 1;
}

void TEXT_TranslateContours(TextClass* text, const Pt3D& by)
{
    if (text == nullptr) return;
    TextInfo& info = text->Info();
    if (info.contours == nullptr) return;
    for (int16_t i = 0; i < info.contourCount; ++i) translateEntry(info.contours[i], by);
}

void MultiLineAdjust(TextClass* text)
{
    if (text == nullptr) return;
    TextInfo& info = text->Info();
    if (info.contours == nullptr) return;
    const long length = std::min<long>(static_cast<long>(std::strlen(info.text)), info.contourCount);
    const Frame f = textFrame(info, true);
    const double h = info.textData.height;
    const Pt3D origin = text->GetNumDefPts() > 0 ? text->GetPts(0) : Pt3D(0, 0, 0);
    long line = 0;
    for (long k = 0; k + 1 < length; ++k) {
        if (info.text[k] != '\\' || info.text[k + 1] != 'P') continue;
        ++line;
        // The break draws nothing. Its contours stay in the store (with no
        // points), which owns their arrays and frees them by its counts.
        for (long b : {k, k + 1})
            for (int32_t c = 0; c < info.contours[b].contourCount; ++c) info.contours[b].contours[c].pointCount = 0;
        long end = k + 2;
        while (end + 1 < length && !(info.text[end] == '\\' && info.text[end + 1] == 'P')) ++end;
        if (end + 1 >= length) end = length;
        // The line's first visible character touches the margin through the
        // insertion point; leading blanks keep their width along x.
        long first = k + 2, skipped = 0;
        while (first < end && !anyPoints(info.contours[first])) ++first, ++skipped;
        Pt3D shift = mul(f.y, -h * double(line));
        if (first < end) {
            const CharContours& e = info.contours[first];
            double best = 1e300;
            double along = 0;
            for (int32_t c = 0; c < e.contourCount; ++c)
                for (int32_t i = 0; i < e.contours[c].pointCount; ++i) {
                    const Pt3D q = Pt3D(e.contours[c].points[i]) - origin;
                    const double x = dot(q, f.x);
                    if (x < best) best = x, along = x;
                }
            shift = shift - mul(f.x, along) + mul(f.x, TEXT_BlankAdvance * h * double(skipped) * f.widthFactor);
        }
        for (long i = k + 2; i < end; ++i) translateEntry(info.contours[i], shift);
        k = end - 1;
    }
}

void TEXT_BuildCurveText(TextClass* text)
{
    if (text == nullptr) return;
    TextInfo& info = text->Info();
    EntData* parent = nullptr;
    if (!LINK_GetPLink(text->Links(), LINK_TEXT_CURVE, 1, &parent) || parent == nullptr) return;
    auto* curve = dynamic_cast<CurveClass*>(parent);
    if (curve == nullptr || info.contours == nullptr) return;
    Pt3D u = text->GetNumDefPts() > 2 ? text->GetPts(2) - text->GetPts(1) : Pt3D(0, 1, 0);
    u = unit(u, Pt3D(0, 1, 0));
    const std::string copy = info.text;
    const long n = std::min<long>(static_cast<long>(copy.size()), info.contourCount);
    const double h = info.textData.height;
    double d = 0;
    bool twistKnown = false;
    double twistC = 1, twistS = 0;
    for (long i = 0; i < n; ++i) {
        const char one[2] = {copy[static_cast<size_t>(i)], 0};
        CharContours& entry = info.contours[i];
        if (text->IsStick()) {
            DefineContours(one, info.contours, info.contourCount, static_cast<short>(i), 0);
        } else {
            SYS_FreeCharContours(&entry, 1);
            if (!SYS_TextToBezier(one, info.textData, info.contours, static_cast<short>(i))) return;
        }
        Pt3D q, t;
        double param = 0;
        curve->CalcPointAtLength(d, &q, &t, &param);
        t = unit(t, Pt3D(1, 0, 0));
        // Extents of the character in glyph units, scaled to the text.
        double lo = 1e300, hi = -1e300, ylo = 1e300, yhi = -1e300;
        long seen = 0;
        for (int32_t c = 0; c < entry.contourCount && seen < 150; ++c)
            for (int32_t k = 0; k < entry.contours[c].pointCount && seen < 150; ++k, ++seen) {
                const DPt3D& p = entry.contours[c].points[k];
                lo = std::min<double>(lo, p.x), hi = std::max<double>(hi, p.x);
                ylo = std::min<double>(ylo, p.y), yhi = std::max<double>(yhi, p.y);
            }
        const double s = h / TEXT_EmUnits;
        if (one[0] == ' ' || seen == 0) {
            d += h;
        } else {
            const double w = (hi - lo) * s, height = (yhi - ylo) * s;
            const double gap = height > 7 * w ? w : 0.075 * w;
            d += std::fabs(lo * s) + w + gap;
        }
        // Glyph x along the tangent, glyph y across it, turned by the twist
        // that takes it onto the user's side of the curve.
        Pt3D r = std::fabs(t.z) < 0.9 ? unit(cross(Pt3D(0, 0, 1), t), Pt3D(0, 1, 0)) : unit(cross(t, Pt3D(1, 0, 0)), Pt3D(0, 1, 0));
        if (!twistKnown) {
            Pt3D a = cross(t, u);
            if (a.length() < 0.001) a = r;
            a = unit(cross(a, t), r);
            twistC = dot(r, a);
            twistS = dot(cross(r, a), t);
            twistKnown = true;
        }
        const Pt3D y = rotateAbout(r, t, twistC, twistS);
        Frame f;
        f.x = t;
        f.y = y;
        f.n = cross(t, y);
        f.scale = s;
        f.origin = q;
        mapEntry(entry, f);
    }
}

void TEXT_CheckDirection(TextClass* text)
{
    if (text == nullptr || curview == nullptr) return;
    TextInfo& info = text->Info();
    if (dot(info.normal, curview->data.viewNorm) > 0) {
        info.xAxis = info.xAxis.neg();
        info.normal = info.normal.neg();
    }
}
