// STL files: the writers with their preview and faceting step, and the
// reader of both forms.
#include "exchange/stl_files.h"

#include <sys/stat.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/facet.h"
#include "base/units.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "edit/convert_solids.h"
#include "entities/core/entity_list.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "exchange/iges_exchange.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "exchange/mesh_text_locale.h"
#include "platform/windows.h"
#include "tools/surfaces/mesh_params_dialog.h"

short stl_ScaleUnits = 1;

namespace {

constexpr unsigned kNothingSelectedText = 836;
constexpr unsigned kNothingToWriteText = 837;
constexpr unsigned kNothingTitle = 838;
constexpr unsigned kProgressTitle = 839;
constexpr unsigned kWritingText = 840;
constexpr unsigned kWrittenText = 841;
constexpr unsigned kReadingBinaryText = 3725;
constexpr unsigned kReadingTextText = 3726;
constexpr unsigned kReadTitle = 3727;
constexpr unsigned kBadSizeText = 3728;
constexpr unsigned kBadCountText = 3729;
constexpr unsigned kReadProgressText = 4007;
constexpr unsigned kCannotOpenText = 6405, kNoFacetsText = 6406, kRefusedFacetsText = 6407, kFlatFacetsText = 6408;
constexpr unsigned kCutShortText = 6599;
// "The file %s could not be created."
constexpr unsigned kCannotCreateText = 6400;

constexpr double kShortEdge = 1e-6;
constexpr size_t kHeaderSize = 80;
constexpr size_t kRecordSize = 50;
constexpr size_t kBlockSize = size_t(1) << 20;
// Progress is shown every so many records or lines, not for each.
constexpr long kProgressEvery = 8192;

// ---- Byte order

void putLE32(char* p, uint32_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
    p[2] = char((v >> 16) & 0xFF);
    p[3] = char((v >> 24) & 0xFF);
}

void putFloat(char* p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putLE32(p, bits);
}

uint32_t getLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t reversed32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

float getFloat(const unsigned char* p, bool swap)
{
    uint32_t bits = getLE32(p);
    if (swap) bits = reversed32(bits);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float unitFactor(short code)
{
    switch (code) {
    case 2:
    case 3: return 12.0f;
    case 4: return 0.03937008f;
    case 5: return 0.39370078f;
    case 6: return 39.37008f;
    default: return 1.0f;
    }
}

// ---- Geometry

Pt3D cross3(const Pt3D& a, const Pt3D& b) { return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
double dot3(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool isWritten(EntData* e, short mode) { return STL_ThisObject(e, mode) != 0; }

bool isBody(const EntData* e) { return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE; }

template <class F> void eachEntity(F f)
{
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) f(el->Data());
}

void note(unsigned text, unsigned title) { filecmd::note(ISTR_Text(text), ISTR_Text(title)); }

// Solids and surfaces get their display facets back after the export.
void displayFacets()
{
    eachEntity([](EntData* e) {
        if (!e->CheckFlags()) return;
        if (e->m_flags.type == ENT_FREEFORM_SURFACE) static_cast<ASurfClass*>(e)->CalcFacets();
        else if (e->m_flags.type == ENT_SOLID) static_cast<SolidClass*>(e)->CalcFacets();
    });
}

short writeFile(const FileNameSpec& spec, short mode, bool binary)
{
    long count = 0;
    EntData* lastBody = nullptr;
    eachEntity([&](EntData* e) {
        if (!isWritten(e, mode)) return;
        ++count;
        if (isBody(e)) lastBody = e;
    });
    if (lastBody != nullptr && STL_PrepBodies(lastBody, mode) == 0) return 0;
    const std::string path = spec.FullName();
    std::FILE* f = std::fopen(path.c_str(), binary ? "wb+" : "w+");
    if (f == nullptr) {
        char message[1200];
        std::snprintf(message, sizeof message, ISTR_Text(kCannotCreateText).c_str(), path.c_str());
        filecmd::note(message, ISTR_Text(kNothingTitle));
        if (lastBody != nullptr) displayFacets();
        return 0;
    }
    if (count == 0) {
        // A part hidden with its layers (a drawing sheet shows) is named
        // as the reason, since the document does hold one.
        if (EXCH_NoteHiddenBodies(mode, kNothingTitle) == 0)
            note(mode == 3 ? kNothingSelectedText : kNothingToWriteText, kNothingTitle);
        std::fclose(f);
        return 1;
    }
    const std::string label = ISTR_Text(kWritingText);
    PROMPT_ShowStatus(kStatusDialog, ISTR_Text(kProgressTitle).c_str(), count + 1, 1, 1);
    PROMPT_Message(kPromptInformation, 0, label.c_str());
    bool ok = true;
    {
        CLocaleScope cLocale;
        StlWriter writer(f, binary, UNIT_ConvertTo(1.0, -1));
        char title[128] = {};
        BASE_EditionInfo().AppTitle(title, sizeof title);
        writer.begin(title);
        long step = 1;
        eachEntity([&](EntData* e) {
            if (!isWritten(e, mode)) return;
            PROMPT_ShowStatus(kStatusDialog, label.c_str(), count + 1, 1, ++step);
            writer.entity(e);
        });
        ok = writer.finish();
    }
    displayFacets();
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(kWrittenText).c_str());
    PROMPT_ClearStatus(kStatusDialog);
    ok = std::fclose(f) == 0 && ok;
    return ok ? 1 : 0;
}

// ---- Reading

// The text lines of a file read in large blocks, each with its leading
// blanks gone and cut to 511 characters; false at the end of the file.
class TextLines {
public:
    explicit TextLines(std::FILE* f) : f(f), block(new char[kBlockSize]) {}
    bool next(const char** line)
    {
        long n = 0;
        bool any = false;
        for (;;) {
            if (at == end && !refill()) break;
            const char c = block[at++];
            any = true;
            if (c == '\n' || c == '\r') break;
            if (n == 0 && (c == ' ' || c == '\t')) continue;
            if (n < long(sizeof buffer) - 1) buffer[n++] = c;
        }
        buffer[n] = 0;
        *line = buffer;
        if (any) ++lines;
        return any;
    }
    long count() const { return lines; }

private:
    bool refill()
    {
        at = 0;
        end = std::fread(block.get(), 1, kBlockSize, f);
        return end > 0;
    }
    std::FILE* f;
    std::unique_ptr<char[]> block;
    size_t at = 0, end = 0;
    char buffer[512];
    long lines = 0;
};

// A decimal number of at most 18 digits without an exponent is read
// directly (the digits as an integer over a power of ten, both exact);
// anything else goes to strtof.
float readNumber(const char* p, const char** after)
{
    static const double kTens[19] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                     1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const char* q = p;
    while (*q == ' ' || *q == '\t') ++q;
    const char* start = q;
    bool negative = false;
    if (*q == '-' || *q == '+') negative = *q++ == '-';
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (;; ++q) {
        if (*q >= '0' && *q <= '9') {
            digits = digits * 10 + uint64_t(*q - '0');
            ++count;
            if (point) ++decimals;
        } else if (*q == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count > 0 && count <= 18 && *q != 'e' && *q != 'E') {
        *after = q;
        const double v = double(digits) / kTens[decimals];
        return float(negative ? -v : v);
    }
    char* end = nullptr;
    const float v = std::strtof(start, &end);
    *after = end == start ? p : end;
    return end == start ? 0.0f : v;
}

bool startsWith(const char* line, const char* word)
{
    const size_t n = std::strlen(word);
    return std::strncmp(line, word, n) == 0 && (line[n] == 0 || line[n] == ' ' || line[n] == '\t');
}

// Builds meshes facet by facet: the first facet that is not degenerate
// makes the mesh.
class MeshBuilder {
public:
    explicit MeshBuilder(std::vector<MeshClass*>* out) : out(out) {}
    ~MeshBuilder() { delete mesh; }
    void add(const Pt3D& a, const Pt3D& b, const Pt3D& c)
    {
        if (mesh == nullptr) {
            if (kx_Mesh(a, b, c, a, &mesh) != 0) mesh = nullptr;
            return;
        }
        mesh->AddFacet(a, b, c, a);
    }
    void end()
    {
        if (mesh == nullptr) return;
        mesh->Regen();
        out->push_back(mesh);
        mesh = nullptr;
    }

private:
    std::vector<MeshClass*>* out;
    MeshClass* mesh = nullptr;
};

void showProgress(std::FILE* f, uint64_t size, const std::string& label)
{
    const long at = std::ftell(f);
    PROMPT_ShowStatus(kStatusDialog, label.c_str(), long(size > uint64_t(LONG_MAX) ? LONG_MAX : size), 1,
                      at < 0 ? 0 : at);
}

// A corner a mesh can take: finite and within reach of the origin.
bool usableCorner(const float xyz[3])
{
    constexpr float kReach = 1e15f;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(xyz[k]) || std::fabs(xyz[k]) > kReach) return false;
    return true;
}

void readText(std::FILE* f, uint64_t size, StlReadResult* result)
{
    std::vector<MeshClass*>* out = &result->meshes;
    const std::string label = ISTR_Text(kReadProgressText);
    MeshBuilder builder(out);
    bool usable = true;
    TextLines lines(f);
    Pt3D corners[3];
    int cornerCount = 0;
    // Inside a facet as the file's last words leave it: the file is cut
    // short (a file may leave out its last "endsolid").
    bool inFacet = false;
    const char* line = nullptr;
    while (lines.next(&line)) {
        if ((lines.count() % kProgressEvery) == 0) showProgress(f, size, label);
        if (startsWith(line, "vertex")) {
            float xyz[3] = {0, 0, 0};
            const char* p = line + 6;
            for (float& v : xyz) v = readNumber(p, &p);
            usable = usable && usableCorner(xyz);
            if (cornerCount < 3) corners[cornerCount] = stl_Scale(Pt3D(double(xyz[0]), double(xyz[1]), double(xyz[2])));
            if (++cornerCount == 3) {
                ++result->facets;
                if (usable) builder.add(corners[0], corners[1], corners[2]);
                else ++result->refused;
            }
        } else if (startsWith(line, "facet") || startsWith(line, "endfacet")) {
            inFacet = startsWith(line, "facet");
            cornerCount = 0;
            usable = true;
        } else if (startsWith(line, "endsolid") || startsWith(line, "solid")) {
            // A solid begun without the end of the one before ends that one.
            inFacet = false;
            builder.end();
            cornerCount = 0;
        }
    }
    builder.end();
    if (inFacet) result->endsAtLine = long(lines.count());
}

void readBinary(std::FILE* f, uint64_t records, bool swap, uint64_t size, std::vector<MeshClass*>* out)
{
    const std::string label = ISTR_Text(kReadProgressText);
    MeshBuilder builder(out);
    if (std::fseek(f, long(kHeaderSize + 4), SEEK_SET) != 0) return;
    const float factor = unitFactor(stl_ScaleUnits);
    constexpr size_t kPerBlock = 20000;
    std::vector<unsigned char> block(kPerBlock * kRecordSize);
    uint64_t done = 0;
    while (done < records) {
        const size_t n = size_t(std::min<uint64_t>(kPerBlock, records - done));
        if (std::fread(block.data(), kRecordSize, n, f) != n) break;
        if (done % (kPerBlock * 4) == 0) showProgress(f, size, label);
        for (size_t r = 0; r < n; ++r) {
            const unsigned char* p = block.data() + r * kRecordSize + 12;
            Pt3D c[3];
            for (int k = 0; k < 3; ++k, p += 12)
                c[k] = Pt3D(double(getFloat(p, swap) * factor), double(getFloat(p + 4, swap) * factor),
                            double(getFloat(p + 8, swap) * factor));
            builder.add(c[0], c[1], c[2]);
        }
        done += n;
    }
    builder.end();
}

}  // namespace

// ---- Writing

short STL_ThisObject(EntData* entity, short mode)
{
    if (entity == nullptr) return 0;
    if (mode == 3 && entity->m_flags.selected == 0) return 0;
    if (!entity->CheckFlags()) return 0;
    const EntType t = entity->m_flags.type;
    if (t != ENT_MESH && t != ENT_FREEFORM_SURFACE && t != ENT_SOLID) return 0;
    // Each part once, as the last solid of its feature chain: not the copy
    // its history keeps, an earlier body of the chain or a drawing view's.
    return EXCH_WritesInModel(entity, false) ? 1 : 0;
}

void STL_SetDrawFacetsMode(short leave, short mode)
{
    // Only what is written stays shown, the hidden staying hidden.
    SetDrawFacetsPreview(leave, [mode](EntData* e) { return e->m_flags.shown != 0 && STL_ThisObject(e, mode) != 0; });
}

short STL_PrepBodies(EntData* body, short mode)
{
    if (body == nullptr) return 0;
    const bool facetEdges = RenderOptions != nullptr && RenderOptions->facetEdges;
    if (RenderOptions != nullptr) RenderOptions->facetEdges = true;
    STL_SetDrawFacetsMode(0, mode);
    double values[5] = {0, 0, 0, 0, 0};
    short ok = 0;
    {
        qozMeshParamsDlgC dialog(*body, 0, 1);
        dialog.UpdateAllVisible();
        ok = dialog.Manage();
        if (ok != 0) dialog.GetValues(values);
    }
    if (RenderOptions != nullptr) RenderOptions->facetEdges = facetEdges;
    STL_SetDrawFacetsMode(1, mode);
    if (ok == 0) return 0;
    eachEntity([&](EntData* e) {
        if (STL_ThisObject(e, mode) != 0 && isBody(e)) SOLIDU_CalcFacets(e, values, 0, 1);
    });
    return ok;
}

short STL_WriteAscii(const FileNameSpec& spec, short mode) { return writeFile(spec, mode, false); }

short STL_WriteBinary(const FileNameSpec& spec, short mode) { return writeFile(spec, mode, true); }

namespace {

// The triangle's normal and corners as twelve floats, each handed to
// put(k, value): k 0-2 the normal, 3-11 the corners. The floats go straight
// to where they are kept, so that a binary record is never first built in a
// struct and copied by wider loads than the stores that made it (which the
// processor cannot forward and stalls on).
template <class Put>
inline bool makeTriangle(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const DPt3D* n0, const DPt3D* n1,
                         const DPt3D* n2, double scale, Put&& put)
{
    // Squared lengths: no root is taken for the tests. p1's distance from
    // the line through p0 and p2 is |(p1 - p0) x (p2 - p0)| / |p2 - p0|,
    // and that cross product is the normal too.
    constexpr double kShort2 = kShortEdge * kShortEdge;
    const Pt3D e01 = p1 - p0, e02 = p2 - p0, e12 = p2 - p1;
    const double l01 = dot3(e01, e01), l02 = dot3(e02, e02), l12 = dot3(e12, e12);
    if (l01 < kShort2 || l02 < kShort2 || l12 < kShort2) return false;
    Pt3D normal = cross3(e01, e02);
    const double area2 = dot3(normal, normal);
    if (area2 < kShort2 * l02) return false;
    // One division for the three parts.
    const double inverse = 1 / std::sqrt(area2);
    normal = Pt3D(normal.x * inverse, normal.y * inverse, normal.z * inverse);
    const Pt3D* second = &p1;
    const Pt3D* third = &p2;
    if (n0 != nullptr && n1 != nullptr && n2 != nullptr) {
        const Pt3D mean = Pt3D(*n0) + Pt3D(*n1) + Pt3D(*n2);
        // The corners turn round so that the written order still gives the
        // normal by the right-hand rule.
        if (dot3(normal, mean) < 0) {
            normal = Pt3D(-normal.x, -normal.y, -normal.z);
            std::swap(second, third);
        }
    }
    put(0, float(normal.x));
    put(1, float(normal.y));
    put(2, float(normal.z));
    const Pt3D* corners[3] = {&p0, second, third};
    for (int k = 0; k < 3; ++k) {
        put(3 + 3 * k, float(corners[k]->x * scale));
        put(4 + 3 * k, float(corners[k]->y * scale));
        put(5 + 3 * k, float(corners[k]->z * scale));
    }
    return true;
}

// The 50-byte binary record of a triangle in place: normal, corners (little
// endian), a blank attribute word; false, and nothing made, for a
// degenerate triangle.
inline bool makeRecord(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const DPt3D* n0, const DPt3D* n1,
                       const DPt3D* n2, double scale, char* record)
{
    if (!makeTriangle(p0, p1, p2, n0, n1, n2, scale, [record](int k, float v) { putFloat(record + 4 * k, v); }))
        return false;
    record[48] = ' ';
    record[49] = ' ';
    return true;
}

}  // namespace

bool stl_MakeTriangle(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const DPt3D* n0, const DPt3D* n1,
                      const DPt3D* n2, double scale, StlTriangle* out)
{
    return makeTriangle(p0, p1, p2, n0, n1, n2, scale, [out](int k, float v) {
        if (k < 3) out->normal[k] = v;
        else out->corners[k - 3] = v;
    });
}

StlWriter::StlWriter(std::FILE* file, bool binary, double scale)
    : file(file), binary(binary), scale(scale), buffer(new char[kBlockSize])
{
}

StlWriter::~StlWriter() = default;

void StlWriter::flush()
{
    if (used > 0) ok = std::fwrite(buffer.get(), 1, used, file) == used && ok;
    used = 0;
}

void StlWriter::put(const char* bytes, size_t n)
{
    if (used + n > kBlockSize) flush();
    std::memcpy(buffer.get() + used, bytes, n);
    used += n;
}

void StlWriter::begin(const char* title)
{
    if (!binary) return;
    char header[kHeaderSize + 4];
    std::memset(header, ' ', kHeaderSize);
    std::string text = std::string("Created by ") + (title != nullptr ? title : "");
    std::memcpy(header, text.data(), std::min(text.size(), kHeaderSize));
    putLE32(header + kHeaderSize, 0);
    put(header, sizeof header);
}

namespace {

struct FacetArrays {
    const FacetStruct* facets;
    const DPt3D* vertices;
    long vertexCount;
    const DPt3D* normals;
    long normalCount;
    double scale;

    bool vertexAt(int32_t i) const { return i >= 0 && i < vertexCount; }
    const DPt3D* normalAt(int32_t i) const
    {
        return normals != nullptr && i >= 0 && i < normalCount ? &normals[i] : nullptr;
    }
    // Facet i split into its triangles, none to two: a four-sided facet gives
    // (0, 1, 2) and (2, 3, 0). `make(k, a, b, c, na, nb, nc)` makes the k-th
    // and says whether it did.
    template <class Make>
    int split(long i, Make make) const
    {
        const FacetStruct& f = facets[i];
        const int32_t* v = f.vIndex;
        const int32_t* n = f.nIndex;
        if (!vertexAt(v[0]) || !vertexAt(v[1]) || !vertexAt(v[2])) return 0;
        const DPt3D* n0 = normalAt(n[0]);
        const DPt3D* n2 = normalAt(n[2]);
        int made = 0;
        if (make(made, vertices[v[0]], vertices[v[1]], vertices[v[2]], n0, normalAt(n[1]), n2)) ++made;
        if (v[3] >= 0 && vertexAt(v[3]) &&
            make(made, vertices[v[2]], vertices[v[3]], vertices[v[0]], n2, normalAt(n[3]), n0))
            ++made;
        return made;
    }
    // The triangles of facet i, none to two.
    int triangles(long i, StlTriangle out[2]) const
    {
        return split(i, [&](int k, const auto& a, const auto& b, const auto& c, const DPt3D* na, const DPt3D* nb,
                            const DPt3D* nc) { return stl_MakeTriangle(a, b, c, na, nb, nc, scale, &out[k]); });
    }
    // The binary records of facet i at `out`, room for two: how many.
    int records(long i, char* out) const
    {
        return split(i, [&](int k, const auto& a, const auto& b, const auto& c, const DPt3D* na, const DPt3D* nb,
                            const DPt3D* nc) {
            return makeRecord(a, b, c, na, nb, nc, scale, out + kRecordSize * size_t(k));
        });
    }
};

// A large binary mesh is made into records by worker threads, a chunk of
// facets each, while this thread writes the finished chunks in their order;
// a ring of chunk buffers bounds the memory. The bytes are those of the
// one-thread loop. The threads meet through atomic counters alone, so that
// none waits on a lock whose holder the scheduler has put aside. On a busy
// machine a worker can be put aside in the middle of a chunk: the writing
// thread then never waits for it but makes a chunk no one has taken, or
// else the chunk it writes next, into a buffer of its own (the worker's copy
// is dropped), so that the write goes on at this thread's pace at worst.
constexpr long kParallelFacets = 65536;
constexpr long kChunkFacets = 16384;
constexpr unsigned kMostWorkers = 3;

class RecordPipeline {
public:
    RecordPipeline(const FacetArrays& arrays, long facetCount)
        : arrays(arrays), chunks(int((facetCount + kChunkFacets - 1) / kChunkFacets)), facetCount(facetCount)
    {
    }

    // Runs the workers and hands each chunk's records to `write` in order;
    // false when no worker could be started (nothing was written then).
    template <class Write> bool run(Write write)
    {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned wanted = std::min(kMostWorkers, cores - 1);
        ring = int(2 * wanted);
        slots.reset(new Slot[size_t(ring)]);
        for (int k = 0; k < ring; ++k) slots[k].bytes.reset(new char[kChunkBytes]);
        std::vector<std::thread> workers;
        try {
            for (unsigned k = 0; k < wanted; ++k) workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer workers than asked for still finish every chunk.
        }
        if (workers.empty()) return false;
        std::unique_ptr<char[]> own;
        for (int chunk = 0; chunk < chunks; ++chunk) {
            Slot& slot = slots[chunk % ring];
            for (;;) {
                if (slot.chunk.load(std::memory_order_acquire) == chunk) {
                    write(slot.bytes.get(), slot.records);
                    break;
                }
                // A chunk no thread has taken, whose buffer is free.
                int free = next.load(std::memory_order_relaxed);
                if (free < chunks && free < chunk + ring && bufferFree(free) &&
                    next.compare_exchange_weak(free, free + 1, std::memory_order_relaxed)) {
                    make(free);
                    continue;
                }
                // The next chunk is in a worker's hands: made here too.
                if (own == nullptr) own.reset(new char[kChunkBytes]);
                write(own.get(), records(chunk, own.get()));
                break;
            }
            written.store(chunk + 1, std::memory_order_release);
            written.notify_all();
        }
        for (std::thread& w : workers) w.join();
        return true;
    }

private:
    static constexpr size_t kChunkBytes = 2 * kChunkFacets * kRecordSize;

    struct Slot {
        std::unique_ptr<char[]> bytes;
        // The last chunk made into the buffer; a chunk's buffer is that of
        // the chunk a ring before, free once that one is made and written.
        std::atomic<int> chunk{-1};
        size_t records = 0;
    };

    bool bufferFree(int chunk) const
    {
        return slots[chunk % ring].chunk.load(std::memory_order_acquire) >= chunk - ring;
    }

    void work()
    {
        for (;;) {
            const int chunk = next.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= chunks) return;
            for (int done; (done = written.load(std::memory_order_acquire)) + ring <= chunk;)
                written.wait(done, std::memory_order_acquire);
            Slot& slot = slots[chunk % ring];
            for (int last; (last = slot.chunk.load(std::memory_order_acquire)) < chunk - ring;)
                slot.chunk.wait(last, std::memory_order_acquire);
            // A chunk the writing thread has made and written already is
            // only marked.
            if (written.load(std::memory_order_acquire) > chunk) {
                slot.chunk.store(chunk, std::memory_order_release);
                slot.chunk.notify_all();
                continue;
            }
            make(chunk);
        }
    }

    size_t records(int chunk, char* out) const
    {
        size_t made = 0;
        const long end = std::min(facetCount, (chunk + 1) * kChunkFacets);
        for (long i = chunk * kChunkFacets; i < end; ++i) made += size_t(arrays.records(i, out + kRecordSize * made));
        return made;
    }

    void make(int chunk)
    {
        Slot& slot = slots[chunk % ring];
        slot.records = records(chunk, slot.bytes.get());
        slot.chunk.store(chunk, std::memory_order_release);
        slot.chunk.notify_all();
    }

    const FacetArrays& arrays;
    const int chunks;
    const long facetCount;
    int ring = 0;
    std::unique_ptr<Slot[]> slots;
    std::atomic<int> next{0};
    std::atomic<int> written{0};
};

}  // namespace

void StlWriter::triangle(const StlTriangle& t)
{
    ++written;
    char text[400];
    const auto d = [](float v) { return double(v); };
    const int n = std::snprintf(text, sizeof text,
                                " facet normal %9.6f %9.6f %9.6f\n  outer loop\n"
                                "   vertex  %9.6f %9.6f %9.6f\n   vertex  %9.6f %9.6f %9.6f\n"
                                "   vertex  %9.6f %9.6f %9.6f\n  endloop\n endfacet\n",
                                d(t.normal[0]), d(t.normal[1]), d(t.normal[2]), d(t.corners[0]), d(t.corners[1]),
                                d(t.corners[2]), d(t.corners[3]), d(t.corners[4]), d(t.corners[5]), d(t.corners[6]),
                                d(t.corners[7]), d(t.corners[8]));
    if (n > 0) put(text, size_t(std::min(n, int(sizeof text) - 1)));
}

void StlWriter::facets(const FacetStruct* facets, long facetCount, const DPt3D* vertices, long vertexCount,
                       const DPt3D* normals, long normalCount)
{
    if (facets == nullptr || vertices == nullptr) return;
    const FacetArrays arrays{facets, vertices, vertexCount, normals, normalCount, scale};
    if (binary && facetCount >= kParallelFacets) {
        flush();
        RecordPipeline pipeline(arrays, facetCount);
        const bool ran = pipeline.run([this](const char* records, size_t count) {
            const size_t bytes = count * kRecordSize;
            ok = std::fwrite(records, 1, bytes, file) == bytes && ok;
            written += uint32_t(count);
        });
        if (ran) return;
    }
    if (binary) {
        // The records are made in place in the block.
        for (long i = 0; i < facetCount; ++i) {
            if (used + 2 * kRecordSize > kBlockSize) flush();
            const int n = arrays.records(i, buffer.get() + used);
            used += kRecordSize * size_t(n);
            written += uint32_t(n);
        }
        return;
    }
    StlTriangle t[2];
    for (long i = 0; i < facetCount; ++i) {
        const int n = arrays.triangles(i, t);
        for (int k = 0; k < n; ++k) triangle(t[k]);
    }
}

void StlWriter::entity(EntData* entity)
{
    if (!binary) {
        char name[49] = {};
        const char* given = entity->GetName(name, sizeof name - 1);
        const char* shown = given != nullptr && given[0] != 0 ? given : "ascii";
        char line[80];
        const int n = std::snprintf(line, sizeof line, "solid %s\n", shown);
        if (n > 0) put(line, size_t(std::min(n, int(sizeof line) - 1)));
    }
    FacetStruct* f = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    if (SURFU_GetFacetPtr(entity, &f, &nv, &nf, &nn, &vertices, &normals, 0) != 0 && nf > 0)
        facets(f, nf, vertices, nv, normals, nn);
    if (!binary) put("endsolid\n", 9);
}

bool StlWriter::finish()
{
    flush();
    if (binary) {
        char count[4];
        putLE32(count, written);
        ok = std::fflush(file) == 0 && ok;
        ok = std::fseek(file, long(kHeaderSize), SEEK_SET) == 0 && ok;
        ok = std::fwrite(count, 1, 4, file) == 4 && ok;
        ok = std::fseek(file, 0, SEEK_END) == 0 && ok;
    }
    ok = std::fflush(file) == 0 && ok;
    return ok;
}

// ---- Reading

Pt3D stl_Scale(Pt3D point)
{
    const double f = double(unitFactor(stl_ScaleUnits));
    return Pt3D(point.x * f, point.y * f, point.z * f);
}

void stl_SetUnits(short units)
{
    static const short kCodes[5] = {1, 2, 4, 5, 6};
    if (units >= 0 && units < 5) stl_ScaleUnits = kCodes[units];
}

void SwapBytes(char* data, int size, int count)
{
    if (data == nullptr || size <= 1) return;
    for (int i = 0; i < count; ++i) {
        char* item = data + long(i) * size;
        for (int a = 0, b = size - 1; a < b; ++a, --b) std::swap(item[a], item[b]);
    }
}

StlForm STL_FileForm(const unsigned char* head, size_t headSize, uint64_t size, bool* swapped, bool* countMismatch)
{
    bool swap = false, mismatch = false;
    StlForm form = StlForm::BadSize;
    const bool solid = headSize >= 5 && std::memcmp(head, "solid", 5) == 0;
    const bool wholeRecords = size > kHeaderSize + 4 && (size - kHeaderSize - 4) % kRecordSize == 0;
    const uint64_t records = wholeRecords ? (size - kHeaderSize - 4) / kRecordSize : 0;
    bool fits = false;
    if (wholeRecords && headSize >= kHeaderSize + 4) {
        const uint32_t count = getLE32(head + kHeaderSize);
        if (count == records) fits = true;
        else if (reversed32(count) == records) fits = swap = true;
    }
    if (fits) form = StlForm::Binary;
    else if (solid) form = StlForm::Text;
    else if (wholeRecords) form = StlForm::Binary, mismatch = true;
    if (swapped != nullptr) *swapped = form == StlForm::Binary && swap;
    if (countMismatch != nullptr) *countMismatch = mismatch;
    return form;
}

StlReadResult STL_ParseFile(std::FILE* f, uint64_t size)
{
    StlReadResult result;
    unsigned char head[kHeaderSize + 4] = {};
    std::rewind(f);
    const size_t got = std::fread(head, 1, sizeof head, f);
    bool swap = false;
    result.form = STL_FileForm(head, got, size, &swap, &result.countMismatch);
    if (result.form == StlForm::BadSize) return result;
    CLocaleScope cLocale;
    if (result.form == StlForm::Text) {
        std::rewind(f);
        readText(f, size, &result);
    } else {
        readBinary(f, (size - kHeaderSize - 4) / kRecordSize, swap, size, &result.meshes);
    }
    return result;
}

short STL_Read(const FileNameSpec& spec, short units)
{
    stl_SetUnits(units);
    const std::string path = spec.FullName();
    // Only a regular file is read: a pipe or a device could hold the read.
    struct stat info {};
    std::FILE* f = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (f == nullptr) {
        filecmd::note(spec.name + " " + ISTR_Text(kCannotOpenText), ISTR_Text(kReadTitle));
        return 0;
    }
    const uint64_t size = uint64_t(info.st_size);
    unsigned char head[kHeaderSize + 4] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    const StlForm form = STL_FileForm(head, got, size, nullptr, nullptr);
    PROMPT_Message(kPromptInformation, 0, ISTR_Text(form == StlForm::Text ? kReadingTextText : kReadingBinaryText).c_str());
    StlReadResult result = STL_ParseFile(f, size);
    std::fclose(f);
    PROMPT_ClearStatus(kStatusDialog);
    PROMPT_Message(kPromptRestore, 0, "");
    if (result.form == StlForm::BadSize) {
        filecmd::note(spec.name + " " + ISTR_Text(kBadSizeText), ISTR_Text(kReadTitle));
        return 0;
    }
    if (result.countMismatch) filecmd::note(ISTR_Text(kBadCountText), ISTR_Text(kReadTitle));
    if (result.form == StlForm::Text && result.endsAtLine > 0) {
        // Cut short: what was read is not the file's model.
        char message[1200];
        std::snprintf(message, sizeof message, ISTR_Text(kCutShortText).c_str(), spec.name.c_str(), result.endsAtLine);
        filecmd::note(message, ISTR_Text(kReadTitle));
        for (MeshClass* mesh : result.meshes) delete mesh;
        return 0;
    }
    if (result.form == StlForm::Text && (result.meshes.empty() || result.refused > 0)) {
        // A text file says what it held: no facet at all, or facets whose
        // corners could not be taken.
        char message[1200];
        if (result.facets == 0)
            std::snprintf(message, sizeof message, ISTR_Text(kNoFacetsText).c_str(), spec.name.c_str());
        else if (result.refused > 0)
            std::snprintf(message, sizeof message, ISTR_Text(kRefusedFacetsText).c_str(), spec.name.c_str(),
                          result.refused, result.facets);
        else
            std::snprintf(message, sizeof message, ISTR_Text(kFlatFacetsText).c_str(), spec.name.c_str(),
                          result.facets);
        filecmd::note(message, ISTR_Text(kReadTitle));
    }
    short added = 0;
    for (MeshClass* mesh : result.meshes) {
        if (thelist == nullptr) {
            delete mesh;
            continue;
        }
        thelist->Insert(mesh);
        added = 1;
    }
    return added;
}
