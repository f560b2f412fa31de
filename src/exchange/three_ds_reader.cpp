// The 3D Studio mesh reader.
#include "exchange/three_ds_reader.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "commands/progress.h"
#include "document/file_commands.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "exchange/three_ds_filter.h"

namespace {

enum : uint16_t {
    kMain = 0x4D4D,
    kModelData = 0x3D3D,
    kMasterScale = 0x0100,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kMaterialColour = 0xA010,
    kColourFloat = 0x0010,
    kColourBytes = 0x0011,
    kObject = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kFaceMaterial = 0x4130,
};

constexpr unsigned kAlertTitle = 6555;
constexpr unsigned kCannotOpenText = 6556;
constexpr unsigned kNoMemoryText = 6557;
constexpr unsigned kNotThreeDSText = 6558;
constexpr unsigned kNoModelDataText = 6559;
constexpr unsigned kDamagedText = 6560;
constexpr unsigned kSkippedObjectText = 6561;

constexpr double kNormalTolerance = 0.01;
constexpr double kCornerTurn = 0.1;

uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
float f32(const unsigned char* p)
{
    const uint32_t bits = u32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A chunk's contents: [data, end) after its 6-byte header.
struct Span {
    const unsigned char* data = nullptr;
    size_t size = 0;
};

struct Chunk {
    uint16_t id = 0;
    Span contents;
};

// Walks the chunks of a span in order. A header or length running past the
// span ends the walk and marks the file damaged.
class ChunkWalker {
public:
    ChunkWalker(Span span, bool* damaged) : span(span), damaged(damaged) {}
    bool next(Chunk* out)
    {
        if (offset >= span.size) return false;
        if (span.size - offset < 6) return fail();
        const unsigned char* p = span.data + offset;
        const uint32_t length = u32(p + 2);
        if (length < 6 || length > span.size - offset) return fail();
        out->id = u16(p);
        out->contents = {p + 6, length - 6};
        offset += length;
        return true;
    }

private:
    bool fail()
    {
        *damaged = true;
        offset = span.size;
        return false;
    }
    Span span;
    bool* damaged;
    size_t offset = 0;
};

// The text of a NUL-terminated name at the start of the span; its length
// with the terminator in *used. A name without a terminator in the span is
// damage.
bool readName(Span span, std::string* name, size_t* used)
{
    const void* nul = std::memchr(span.data, 0, span.size);
    if (nul == nullptr) return false;
    const size_t n = size_t(static_cast<const unsigned char*>(nul) - span.data);
    name->assign(reinterpret_cast<const char*>(span.data), n);
    *used = n + 1;
    return true;
}

Span after(Span span, size_t used) { return {span.data + used, span.size - used}; }

struct Material {
    std::string name;
    int r = 0, g = 0, b = 0;
};

// A triangle of the file, or a quad merged from two (each polygon takes
// part in at most one merge).
struct Polygon {
    int32_t material = -1;
    int32_t count = 0;
    int32_t corners[4] = {};
    Pt3D normal;
};

int colourByte(double fraction)
{
    if (!(fraction > 0)) return 0;
    const double v = fraction * 255.9;
    return v >= 255 ? 255 : int(v);
}

class Converter {
public:
    ThreeDSResult run(const unsigned char* bytes, size_t size, short group, short smooth);

private:
    void readMaterials(Span model);
    bool readColour(Span span, Material* m);
    void readObject(Span object);
    bool readTriangles(Span mesh);
    void mergeTriangles();
    void buildMeshes(short group, short smooth, std::vector<MeshClass*>* out);

    bool damaged = false;
    double scale = 1.0;
    int skipped = 0;
    std::vector<Material> materials;
    std::vector<Pt3D> vertices;
    std::vector<Polygon> polygons;
};

bool Converter::readColour(Span span, Material* m)
{
    ChunkWalker walk(span, &damaged);
    Chunk c;
    while (walk.next(&c)) {
        if (c.id == kColourFloat && c.contents.size >= 12) {
            m->r = colourByte(f32(c.contents.data));
            m->g = colourByte(f32(c.contents.data + 4));
            m->b = colourByte(f32(c.contents.data + 8));
            return true;
        }
        if (c.id == kColourBytes && c.contents.size >= 3) {
            // Bytes are 0 to 255 already: 255 stays full intensity.
            m->r = c.contents.data[0];
            m->g = c.contents.data[1];
            m->b = c.contents.data[2];
            return true;
        }
    }
    return false;
}

void Converter::readMaterials(Span model)
{
    ChunkWalker walk(model, &damaged);
    Chunk c;
    while (walk.next(&c)) {
        if (c.id != kMaterial) continue;
        Material m;
        bool named = false, coloured = false;
        ChunkWalker inner(c.contents, &damaged);
        Chunk s;
        while (inner.next(&s)) {
            size_t used = 0;
            if (s.id == kMaterialName) named = readName(s.contents, &m.name, &used);
            else if (s.id == kMaterialColour) coloured = readColour(s.contents, &m) || coloured;
        }
        // The first material without a name or a colour ends the table.
        if (damaged || !named || !coloured) return;
        bool known = false;
        for (const Material& other : materials) known = known || other.name == m.name;
        if (!known) materials.push_back(m);
    }
}

bool Converter::readTriangles(Span mesh)
{
    Span vertexList, faceList;
    bool haveVertices = false, haveFaces = false;
    ChunkWalker walk(mesh, &damaged);
    Chunk c;
    while (walk.next(&c)) {
        if (c.id == kVertexList && !haveVertices) vertexList = c.contents, haveVertices = true;
        else if (c.id == kFaceList && !haveFaces) faceList = c.contents, haveFaces = true;
    }
    if (damaged) return false;
    if (!haveVertices || !haveFaces) {
        ++skipped;
        MSGLOG_AddWarningMsg(ISTR_Text(kSkippedObjectText).c_str(), __FILE__, __LINE__);
        return true;
    }
    // Every count is checked against the bytes its chunk holds before
    // anything is reserved.
    if (vertexList.size < 2) return !(damaged = true);
    const size_t nv = u16(vertexList.data);
    if (nv * 12 > vertexList.size - 2) return !(damaged = true);
    if (faceList.size < 2) return !(damaged = true);
    const size_t nf = u16(faceList.data);
    if (nf * 8 > faceList.size - 2) return !(damaged = true);

    // Corner numbers are 32-bit.
    if (vertices.size() + nv > size_t(INT32_MAX)) return !(damaged = true);
    const long first = long(vertices.size());
    for (size_t i = 0; i < nv; ++i) {
        const unsigned char* p = vertexList.data + 2 + i * 12;
        const double x = f32(p), y = f32(p + 4), z = f32(p + 8);
        // The file's Z axis is the model's Y axis.
        vertices.emplace_back(x / scale, -z / scale, y / scale);
    }
    // The polygon of each face, -1 for a face passed over.
    std::vector<long> polygonOfFace(nf, -1);
    for (size_t i = 0; i < nf; ++i) {
        const unsigned char* p = faceList.data + 2 + i * 8;
        const long a = u16(p), b = u16(p + 2), cc = u16(p + 4);
        if (size_t(a) >= nv || size_t(b) >= nv || size_t(cc) >= nv) continue;
        Polygon poly;
        poly.count = 3;
        poly.corners[0] = int32_t(first + a);
        poly.corners[1] = int32_t(first + cc);
        poly.corners[2] = int32_t(first + b);
        // Newell's normal over the cycle b, a, c: the right-hand normal of
        // the face as written.
        const long cycle[3] = {first + b, first + a, first + cc};
        Pt3D n(0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            const Pt3D& from = vertices[size_t(cycle[k])];
            const Pt3D& to = vertices[size_t(cycle[(k + 1) % 3])];
            n.x += (to.y - from.y) * (to.z + from.z);
            n.y += (to.z - from.z) * (to.x + from.x);
            n.z += (to.x - from.x) * (to.y + from.y);
        }
        const double length = n.length();
        if (length > 0) n = Pt3D(n.x / length, n.y / length, n.z / length);
        poly.normal = n;
        polygonOfFace[i] = long(polygons.size());
        polygons.push_back(poly);
    }
    // The material groups after the faces.
    ChunkWalker groups(after(faceList, 2 + nf * 8), &damaged);
    while (groups.next(&c)) {
        if (c.id != kFaceMaterial) continue;
        std::string name;
        size_t used = 0;
        if (!readName(c.contents, &name, &used)) return !(damaged = true);
        const Span rest = after(c.contents, used);
        if (rest.size < 2) return !(damaged = true);
        const size_t count = u16(rest.data);
        if (count * 2 > rest.size - 2) return !(damaged = true);
        int material = materials.empty() ? -1 : 0;
        for (size_t m = 0; m < materials.size(); ++m)
            if (materials[m].name == name) material = int(m);
        for (size_t k = 0; k < count; ++k) {
            const size_t face = u16(rest.data + 2 + k * 2);
            if (face < nf && polygonOfFace[face] >= 0) polygons[size_t(polygonOfFace[face])].material = material;
        }
    }
    return !damaged;
}

void Converter::readObject(Span object)
{
    std::string name;
    size_t used = 0;
    if (!readName(object, &name, &used)) {
        damaged = true;
        return;
    }
    ChunkWalker walk(after(object, used), &damaged);
    Chunk c;
    while (walk.next(&c)) {
        if (c.id != kTriangleMesh) continue;
        // A damaged object is taken back whole: only objects read to their
        // end reach the document.
        const size_t vertexMark = vertices.size(), polygonMark = polygons.size();
        if (!readTriangles(c.contents)) {
            vertices.resize(vertexMark);
            polygons.resize(polygonMark);
        }
        return;
    }
}

bool closeNormals(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) <= kNormalTolerance;
}

// The merged corner list of two neighbouring triangles sharing an edge
// H to I of the first that the second runs I to H; false when there is no
// such edge or a corner of the union turns the wrong way or too little.
bool mergePair(const Polygon& p, const Polygon& q, const std::vector<Pt3D>& v, Polygon* merged)
{
    for (int e = 0; e < p.count; ++e) {
        const int hAt = (e + p.count - 1) % p.count;
        const int32_t h = p.corners[hAt], i = p.corners[e];
        for (int k = 0; k < q.count; ++k) {
            if (q.corners[k] != i || q.corners[(k + 1) % q.count] != h) continue;
            Polygon out;
            out.material = p.material;
            out.normal = Pt3D((p.normal.x + q.normal.x) / 2, (p.normal.y + q.normal.y) / 2,
                              (p.normal.z + q.normal.z) / 2);
            // Two triangles make a quad: polygons of the file are triangles
            // and each takes part in one merge at the most.
            if (p.count + q.count - 2 > 4) return false;
            for (int c = 0; c < p.count; ++c) {
                out.corners[out.count++] = p.corners[c];
                if (c != hAt) continue;
                // The corners of q after H, up to I.
                for (int j = (k + 2) % q.count; q.corners[j] != i && out.count < 4; j = (j + 1) % q.count)
                    out.corners[out.count++] = q.corners[j];
            }
            for (int c = 0; c < out.count; ++c) {
                const Pt3D& o = v[size_t(out.corners[(c + out.count - 1) % out.count])];
                const Pt3D& at = v[size_t(out.corners[c])];
                const Pt3D& nx = v[size_t(out.corners[(c + 1) % out.count])];
                const Pt3D turn = (o - at) ^ (nx - at);
                if (turn.x * out.normal.x + turn.y * out.normal.y + turn.z * out.normal.z < kCornerTurn) return false;
            }
            *merged = out;
            return true;
        }
    }
    return false;
}

// One pass over neighbours in table order, compacting in place.
void Converter::mergeTriangles()
{
    size_t kept = 0, i = 0;
    while (i < polygons.size()) {
        Polygon merged;
        if (i + 1 < polygons.size() && polygons[i].material == polygons[i + 1].material &&
            closeNormals(polygons[i].normal, polygons[i + 1].normal) &&
            mergePair(polygons[i], polygons[i + 1], vertices, &merged)) {
            polygons[kept++] = merged;
            i += 2;
        } else {
            polygons[kept++] = polygons[i];
            i += 1;
        }
    }
    polygons.resize(kept);
}

void finishMesh(MeshClass*& mesh, const Material& m, short smooth, std::vector<MeshClass*>* out)
{
    if (mesh == nullptr) return;
    mesh->Color(RGB8{uint8_t(m.r), uint8_t(m.g), uint8_t(m.b)});
    if (mesh->Regen() == 0) {
        delete mesh;
    } else {
        if (smooth != 0 && mesh->NumFacets() <= 499) mesh->SmoothNormals(20.0);
        out->push_back(mesh);
    }
    mesh = nullptr;
}

void Converter::buildMeshes(short group, short smooth, std::vector<MeshClass*>* out)
{
    bool needDefault = false;
    for (const Polygon& p : polygons) needDefault = needDefault || p.material < 0;
    if (needDefault) {
        materials.push_back({"Default Material", 128, 128, 128});
        for (Polygon& p : polygons)
            if (p.material < 0) p.material = int(materials.size() - 1);
    }
    MeshClass* mesh = nullptr;
    int current = -1;
    for (const Polygon& p : polygons) {
        if (p.corners[0] == p.corners[1] || p.corners[1] == p.corners[2] || p.corners[0] == p.corners[2]) continue;
        const Pt3D& c0 = vertices[size_t(p.corners[2])];
        const Pt3D& c1 = vertices[size_t(p.corners[1])];
        const Pt3D& c2 = vertices[size_t(p.corners[0])];
        const Pt3D& c3 = p.count == 4 ? vertices[size_t(p.corners[3])] : c0;
        const Material& m = materials[size_t(p.material)];
        const bool same = current >= 0 && (p.material == current || (m.r == materials[size_t(current)].r &&
                                                                      m.g == materials[size_t(current)].g &&
                                                                      m.b == materials[size_t(current)].b));
        if (group != 0 && same && mesh != nullptr) {
            const Pt3D corners[4] = {c0, c1, c2, c3};
            mesh->AddFacet(p.count, corners, 0);
        } else {
            if (current >= 0) finishMesh(mesh, materials[size_t(current)], smooth, out);
            if (kx_Mesh(c0, c1, c2, c3, &mesh) != 0) mesh = nullptr;
        }
        current = p.material;
    }
    if (current >= 0) finishMesh(mesh, materials[size_t(current)], smooth, out);
}

ThreeDSResult Converter::run(const unsigned char* bytes, size_t size, short group, short smooth)
{
    ThreeDSResult result;
    if (bytes == nullptr || size < 2 || u16(bytes) != kMain) {
        result.status = ThreeDSStatus::NotThreeDS;
        return result;
    }
    // The main chunk's length is bounded by the file: a cut file is read
    // as far as it goes and reported damaged.
    Span main{bytes + 6, size >= 6 ? size - 6 : 0};
    if (size < 6 || u32(bytes + 2) > size || u32(bytes + 2) < 6) damaged = true;
    else main.size = u32(bytes + 2) - 6;
    Span model;
    bool haveModel = false;
    {
        ChunkWalker walk(main, &damaged);
        Chunk c;
        while (!haveModel && walk.next(&c))
            if (c.id == kModelData) model = c.contents, haveModel = true;
    }
    if (!haveModel) {
        result.status = damaged ? ThreeDSStatus::Damaged : ThreeDSStatus::NoModelData;
        return result;
    }
    {
        bool scaleDamage = false;
        ChunkWalker walk(model, &scaleDamage);
        Chunk c;
        while (walk.next(&c)) {
            if (c.id != kMasterScale || c.contents.size < 4) continue;
            const double s = f32(c.contents.data);
            // A zero, negative or non-finite scale would give no usable
            // geometry: the file is read at scale 1.
            if (std::isfinite(s) && s > 0) scale = s;
            break;
        }
    }
    // The material table is complete before the first object; damage in
    // the chunks after it is met where the objects are read.
    {
        bool modelDamage = false;
        std::swap(damaged, modelDamage);
        readMaterials(model);
        damaged = modelDamage;
    }
    {
        ChunkWalker walk(model, &damaged);
        Chunk c;
        while (!damaged && walk.next(&c))
            if (c.id == kObject) readObject(c.contents);
    }
    mergeTriangles();
    buildMeshes(group, smooth, &result.meshes);
    result.objectsSkipped = skipped;
    if (damaged) result.status = ThreeDSStatus::Damaged;
    return result;
}

void alert(unsigned text, const std::string& path)
{
    char message[1200];
    std::snprintf(message, sizeof message, ISTR_Text(text).c_str(), path.c_str());
    filecmd::note(message, ISTR_Text(kAlertTitle));
}

}  // namespace

ThreeDSFlags& A3DS_Flags()
{
    static ThreeDSFlags flags;
    return flags;
}

ThreeDSResult A3DS_Convert(const unsigned char* bytes, size_t size, short groupMesh, short smoothNormals)
{
    Converter converter;
    return converter.run(bytes, size, groupMesh, smoothNormals);
}

short A3DS_Read(FileNameSpec* spec, qozFileFilterC* filter)
{
    if (spec == nullptr) return 0;
    if (auto* own = dynamic_cast<qoz3DSFilterC*>(filter)) {
        A3DS_Flags().groupMesh = own->groupMesh;
        A3DS_Flags().smoothNormals = short(own->groupMesh != 0 && own->smoothNormals != 0);
    }
    const std::string path = spec->FullName();
    // Only a regular file is read: a pipe or a device could hold the read
    // for good or never end.
    struct stat info {};
    std::ifstream in;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        alert(kCannotOpenText, path);
        return 0;
    }
    std::vector<unsigned char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
        alert(kNoMemoryText, path);
        return 0;
    }
    PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
    ThreeDSResult result =
        A3DS_Convert(bytes.data(), bytes.size(), A3DS_Flags().groupMesh, A3DS_Flags().smoothNormals);
    PROMPT_ClearStatus(kStatusDialog);
    switch (result.status) {
    case ThreeDSStatus::NotThreeDS: alert(kNotThreeDSText, path); break;
    case ThreeDSStatus::NoModelData: alert(kNoModelDataText, path); break;
    case ThreeDSStatus::Damaged: alert(kDamagedText, path); break;
    case ThreeDSStatus::Read: break;
    }
    if (thelist == nullptr) {
        for (MeshClass* m : result.meshes) delete m;
        return 0;
    }
    for (MeshClass* m : result.meshes) thelist->Insert(m);
    return result.meshes.empty() ? 0 : 1;
}

short A3DS_Write(FileNameSpec&, short) { return 0; }
