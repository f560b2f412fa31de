// Binary COB object files.
#include "exchange/cob_files.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "commands/progress.h"
#include "document/file_commands.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"

namespace {

// "The file %s is damaged; what was read before the damage was kept."
constexpr unsigned kDamagedText = 6403;
constexpr unsigned kDamagedTitle = 6404;
constexpr size_t kHeaderSize = 32;
// Four type characters, two 16-bit and two 32-bit values that are read past, then the 32-bit
// length: 4 + 2 * 2 + 2 * 4 + 4 = 20 bytes.
constexpr size_t kChunkHeaderSize = 20;
constexpr size_t kNameMax = 255;

// A cursor over [at, end): every read checks what is left and fails
// without moving when it is not there.
class Bytes {
public:
    Bytes(const unsigned char* at, const unsigned char* end) : at(at), end(end) {}
    size_t left() const { return size_t(end - at); }
    bool skip(size_t n)
    {
        if (n > left()) return false;
        at += n;
        return true;
    }
    bool u8(unsigned char* v)
    {
        if (left() < 1) return false;
        *v = *at++;
        return true;
    }
    bool i16(int16_t* v)
    {
        // Low byte first: 0x34 0x12 gives 0x1234. Going through uint16_t lets 0xFF 0xFF come out
        // as -1, which callers refuse as a count or length.
        if (left() < 2) return false;
        *v = int16_t(uint16_t(at[0] | (at[1] << 8)));
        at += 2;
        return true;
    }
    bool i32(int32_t* v)
    {
        // Each byte is widened to unsigned before its shift, since a high byte of 0x80 or more
        // shifted by 24 would not fit a signed int.
        if (left() < 4) return false;
        *v = int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
        at += 4;
        return true;
    }
    bool f32(float* v)
    {
        int32_t bits = 0;
        if (!i32(&bits)) return false;
        std::memcpy(v, &bits, sizeof *v);
        return true;
    }
    bool floats(float* v, int n)
    {
        // With n of 0 this succeeds and reads nothing, which readMaterial uses for a map section
        // that has no numbers.
        for (int i = 0; i < n; ++i)
            if (!f32(&v[i])) return false;
        return true;
    }
    // Two characters ahead equal `marker` (not consumed).
    bool ahead(const char* marker) const { return left() >= 2 && at[0] == marker[0] && at[1] == marker[1]; }
    // A string: a 16-bit length and that many characters, at most 255 kept.
    bool string(std::string* text)
    {
        int16_t n = 0;
        if (!i16(&n) || n < 0 || size_t(n) > left()) return false;
        text->assign(reinterpret_cast<const char*>(at), std::min<size_t>(size_t(n), kNameMax));
        // Moves by the full length, not by what was kept: a string of 300 characters keeps 255 but
        // still puts the cursor at the field after it.
        at += n;
        return true;
    }
    // A name: a duplicate count, then a string.
    bool name(std::string* text)
    {
        int16_t duplicates = 0;
        return i16(&duplicates) && string(text);
    }
    const unsigned char* position() const { return at; }

private:
    const unsigned char* at;
    const unsigned char* end;
};

// The 3 x 4 position of the file as a row-vector transform: file row k is
// column k, the translation the fourth row.
bool readPosition(Bytes& in, Matrix4* m)
{
    // Four floats to a file row, the fourth being the translation: rows[7] is k = 1, i = 3 and
    // lands in m[3][1], the y offset.
    float rows[12];
    if (!in.floats(rows, 12)) return false;
    m->ResetMatrix();
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i) m->m[i][k] = double(rows[4 * k + i]);
    m->m[0][3] = m->m[1][3] = m->m[2][3] = 0;
    m->m[3][3] = 1;
    m->Type(0);
    return true;
}

bool readPlacement(Bytes& in, std::string* name, Matrix4* m)
{
    // The twelve axis floats are not used, but they lie between the name and the position and must
    // be read to reach it.
    float axes[12];
    return in.name(name) && in.floats(axes, 12) && readPosition(in, m);
}

// The faces of a polygon object into the mesh: a face of three or four
// corners all within the vertex list gives its facets.
bool readFaces(Bytes& in, const std::vector<Pt3D>& vertices, MeshClass* mesh)
{
    // The count is tested against the bytes left before the loop: at 3 bytes for the smallest
    // face, 30 bytes left allow at most 10 faces.
    int32_t faces = 0;
    // The smallest face is its flags and its corner count.
    if (!in.i32(&faces) || faces < 0 || size_t(faces) > in.left() / 3) return false;
    for (int32_t i = 0; i < faces; ++i) {
        unsigned char flags = 0;
        int16_t corners = 0, material = 0;
        if (!in.u8(&flags) || !in.i16(&corners) || corners < 0) return false;
        // A face with flag 0x08 carries no material number. Reading one anyway would shift each
        // later field of the object by two bytes.
        if ((flags & 0x08) == 0 && !in.i16(&material)) return false;
        // A corner is two 32-bit indices, vertex and texture, so 8 bytes.
        if (size_t(corners) > in.left() / 8) return false;
        int32_t index[4] = {};
        bool usable = (flags & 0x08) == 0 && (corners == 3 || corners == 4);
        for (int16_t c = 0; c < corners; ++c) {
            int32_t vertex = 0, texture = 0;
            if (!in.i32(&vertex) || !in.i32(&texture)) return false;
            // Corners past the fourth are read but not stored, as the array holds four; such a
            // face is already marked unusable by its corner count.
            if (c < 4) index[c] = vertex;
            if (vertex < 0 || size_t(vertex) >= vertices.size()) usable = false;
        }
        // Skipped only after its corners were read, so the cursor stands at the next face. A
        // vertex number outside the list costs this one face, not the object.
        if (!usable) continue;
        const Pt3D& p1 = vertices[size_t(index[0])];
        // A triangle repeats its first corner as the fourth: indices 5, 6, 7 go in as 5, 6, 7, 5.
        const Pt3D& p4 = corners == 4 ? vertices[size_t(index[3])] : p1;
        mesh->AddFacet(p1, vertices[size_t(index[1])], vertices[size_t(index[2])], p4);
    }
    return true;
}

// Takes its cursor by value, so reading here does not move the caller's. The caller owns the mesh
// returned; null means the object was cut short or had an impossible count, and nothing is left
// allocated.
MeshClass* readPolygonObject(Bytes in)
{
    std::string name;
    Matrix4 m;
    if (!readPlacement(in, &name, &m)) return nullptr;
    int32_t count = 0;
    // A vertex is three floats, 12 bytes. Testing the count first keeps a damaged one from
    // reserving memory for vertices the chunk cannot hold: 120 bytes left allow 10.
    if (!in.i32(&count) || count < 0 || size_t(count) > in.left() / 12) return nullptr;
    std::vector<Pt3D> vertices;
    vertices.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        float xyz[3];
        if (!in.floats(xyz, 3)) return nullptr;
        vertices.emplace_back(double(xyz[0]), double(xyz[1]), double(xyz[2]));
    }
    int32_t uvs = 0;
    // Texture coordinates, 8 bytes a pair, are passed over to reach the faces.
    if (!in.i32(&uvs) || uvs < 0 || size_t(uvs) > in.left() / 8 || !in.skip(size_t(uvs) * 8)) return nullptr;
    auto* mesh = new MeshClass();
    if (!readFaces(in, vertices, mesh)) {
        delete mesh;
        return nullptr;
    }
    mesh->SetName(name.c_str());
    // The facets were added in the object's own coordinates, so the placement has to come after
    // readFaces.
    mesh->Modify(2, m, nullptr);
    mesh->Regen();
    return mesh;
}

unsigned char colourByte(float fraction)
{
    const double v = double(fraction) * 255.0;
    // Written as a negated test so that a NaN also gives 0; converting it to a byte would be
    // undefined. In range the fraction is cut, not rounded: 0.5 gives 127.5 and then 127.
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : (unsigned char)(v);
}

// A material: its colour onto the mesh when there is one; the optional
// map sections in their order.
bool readMaterial(Bytes in, MeshClass* mesh)
{
    int16_t number = 0;
    float rgb[3], rest[5];
    if (!in.i16(&number) || !in.skip(3) || !in.floats(rgb, 3) || !in.floats(rest, 5)) return false;
    // The colour is set before the map sections are read, so a chunk cut off inside them still
    // leaves the mesh coloured. The mesh is null for a material that comes before the first
    // polygon object.
    if (mesh != nullptr) mesh->Color(RGB8{colourByte(rgb[0]), colourByte(rgb[1]), colourByte(rgb[2])});
    struct Section {
        const char* marker;
        int floats;
    };
    for (const Section& s : {Section{"e:", 0}, Section{"t:", 4}, Section{"b:", 5}}) {
        // A missing section leaves the cursor where it is, and the next marker is tried at the
        // same place.
        if (!in.ahead(s.marker)) continue;
        std::string map;
        float values[5];
        // The three bytes are the two marker characters and one more. No section has more than the
        // five floats that `values` holds.
        if (!in.skip(3) || !in.string(&map) || !in.floats(values, s.floats)) return false;
    }
    return true;
}

}  // namespace

CobResult COB_Convert(const unsigned char* bytes, size_t size)
{
    CobResult result;
    if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, "Caligari", 8) != 0 || bytes[15] != 'B') {
        result.status = CobStatus::NotBinary;
        return result;
    }
    Bytes in(bytes + kHeaderSize, bytes + size);
    // The mesh the next material chunk colours. It stays the same across other chunks, so of
    // several materials after one object the last wins.
    MeshClass* last = nullptr;
    while (in.left() > 0) {
        char type[4];
        int32_t skipped = 0, length = 0;
        int16_t version = 0;
        if (in.left() < kChunkHeaderSize) {
            result.status = CobStatus::Damaged;
            break;
        }
        std::memcpy(type, in.position(), 4);
        in.skip(4);
        in.i16(&version);
        in.i16(&version);
        // Both 32-bit values go into a variable nobody reads; they are taken just to bring the
        // cursor to the length.
        in.i32(&skipped);
        in.i32(&skipped);
        in.i32(&length);
        // A negative size holds nothing; one past the file is damage.
        const size_t chunk = length < 0 ? 0 : size_t(length);
        if (chunk > in.left()) {
            result.status = CobStatus::Damaged;
            break;
        }
        // The body ends where the chunk does, so a bad count inside it cannot reach into the next
        // chunk. It is made after the length test, which keeps its end inside the file.
        const Bytes body(in.position(), in.position() + chunk);
        bool ok = true;
        if (std::memcmp(type, "PolH", 4) == 0) {
            MeshClass* mesh = readPolygonObject(body);
            ok = mesh != nullptr;
            if (ok) result.meshes.push_back(last = mesh);
        } else if (std::memcmp(type, "Grou", 4) == 0) {
            // A group makes nothing. Its name and placement are read as a check, and a chunk too
            // short for them counts as damage.
            Bytes group = body;
            std::string name;
            Matrix4 m;
            ok = readPlacement(group, &name, &m);
        } else if (std::memcmp(type, "Mat1", 4) == 0) {
            ok = readMaterial(body, last);
        }
        if (!ok) {
            result.status = CobStatus::Damaged;
            break;
        }
        // Steps by the stated size whatever the chunk's reader consumed, which is how unknown
        // kinds and extra data are passed over.
        in.skip(chunk);
    }
    return result;
}

short cob_reader(const FileNameSpec& spec)
{
    const std::string path = spec.FullName();
    // Only a regular file is read: a pipe or a device could hold the read.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    std::vector<unsigned char> bytes(size_t(info.st_size));
    // Only the bytes that arrived are converted. An empty file gives 0, which COB_Convert reports
    // as not binary.
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    PROMPT_ShowStatus(kStatusDialog, "Importing COB...", long(got), 1, 0);
    CobResult result = COB_Convert(bytes.data(), got);
    PROMPT_ShowStatus(kStatusDialog, "Importing COB...", long(got), 1, long(got));
    for (MeshClass* mesh : result.meshes) {
        // The result's meshes belong to this function: each one goes to the document's list or,
        // without a list, is deleted here.
        if (thelist == nullptr) delete mesh;
        else thelist->Insert(mesh);
    }
    PROMPT_ClearStatus(1);
    if (result.status == CobStatus::Damaged) {
        char message[1200];
        std::snprintf(message, sizeof message, ISTR_Text(kDamagedText).c_str(), spec.name.c_str());
        filecmd::note(message, ISTR_Text(kDamagedTitle));
    }
    // A damaged file still counts as read, since the meshes before the damage are already in the
    // list.
    return result.status == CobStatus::NotBinary ? 0 : 1;
}
