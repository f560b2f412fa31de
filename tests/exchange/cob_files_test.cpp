// COB objects: fixtures of a few hundred bytes built here: a triangle and a
// quad, a five-corner face, an index past the vertices, materials before
// and after the object, a translation, an unknown chunk, extra data in a
// polygon chunk; and ASCII, truncated and hostile files.
#include "exchange/cob_files.h"

#include <cstring>

#include "mesh_exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Writes the little-endian pieces of a COB file.
class CobBytes {
public:
    CobBytes& i16(int v) { return put(uint16_t(v)); }
    CobBytes& i32(int64_t v) { return put(uint32_t(v)); }
    CobBytes& f32(float v)
    {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        return put(b);
    }
    CobBytes& raw(const std::string& s)
    {
        bytes += s;
        return *this;
    }
    CobBytes& str(const std::string& s) { return i16(int(s.size())).raw(s); }
    std::string bytes;

private:
    template <class T> CobBytes& put(T v)
    {
        for (size_t i = 0; i < sizeof v; ++i) bytes += char((uint64_t(v) >> (8 * i)) & 0xFF);
        return *this;
    }
};

std::string header(char form = 'B') { return std::string("Caligari V00.01") + form + "LH             \n"; }

std::string chunk(const char* type, const std::string& body, int64_t size = -1)
{
    CobBytes c;
    c.raw(type).i16(0).i16(1).i32(1).i32(0).i32(size < 0 ? int64_t(body.size()) : size);
    return c.bytes + body;
}

struct Face {
    std::vector<int> corners;
    int flags = 0;
};

// A polygon object over the vertices with the faces, moved by `t`.
std::string polygon(const std::string& name, const std::vector<Pt3D>& vertices, const std::vector<Face>& faces,
                    Pt3D t = Pt3D(0, 0, 0), int64_t vertexCount = -1, const std::string& extra = "")
{
    CobBytes b;
    b.i16(0).str(name);
    for (int i = 0; i < 12; ++i) b.f32(i % 4 == 0 ? 1.0f : 0.0f);
    const float rows[12] = {1, 0, 0, float(t.x), 0, 1, 0, float(t.y), 0, 0, 1, float(t.z)};
    for (float r : rows) b.f32(r);
    b.i32(vertexCount < 0 ? int64_t(vertices.size()) : vertexCount);
    for (const Pt3D& p : vertices) b.f32(float(p.x)).f32(float(p.y)).f32(float(p.z));
    b.i32(0);
    b.i32(int64_t(faces.size()));
    for (const Face& f : faces) {
        b.raw(std::string(1, char(f.flags))).i16(int(f.corners.size()));
        if ((f.flags & 8) == 0) b.i16(0);
        for (int c : f.corners) b.i32(c).i32(0);
    }
    return chunk("PolH", b.bytes + extra);
}

std::string material(float r, float g, float bl, const std::string& maps = "")
{
    CobBytes b;
    b.i16(0).raw("fa\x01").f32(r).f32(g).f32(bl);
    for (int i = 0; i < 5; ++i) b.f32(0.5f);
    return chunk("Mat1", b.bytes + maps);
}

const std::vector<Pt3D> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
const std::string kEnd = chunk("END ", "");

CobResult convert(const std::string& bytes)
{
    return COB_Convert(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void release(CobResult& r)
{
    for (MeshClass* m : r.meshes) delete m;
    r.meshes.clear();
}

class CobFilesTest : public MeshExchangeTest {};

}  // namespace

TEST_F(CobFilesTest, FacesBecomeTrianglesAndBadFacesAreDropped)
{
    struct Case {
        const char* what;
        std::vector<Face> faces;
        long triangles;
    } cases[] = {
        {"a triangle and a quad", {{{0, 1, 2}}, {{0, 1, 2, 3}}}, 3},
        {"a five-vertex face", {{{0, 1, 4, 2, 3}}, {{0, 1, 2}}}, 1},
        {"an index past the vertex list", {{{0, 1, 9}}, {{0, 2, 3}}}, 1},
        {"a hole", {{{0, 1, 2}, 8}, {{0, 2, 3}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CobResult r = convert(header() + polygon("obj", kSquare, c.faces) + kEnd);
        EXPECT_EQ(r.status, CobStatus::Read);
        ASSERT_EQ(r.meshes.size(), 1u);
        EXPECT_EQ(r.meshes[0]->NumFacets(), c.triangles);
        char name[64] = {};
        EXPECT_STREQ(r.meshes[0]->GetName(name, 63), "obj");
        release(r);
    }
}

TEST_F(CobFilesTest, MaterialsPositionsAndChunksReadPast)
{
    const std::string tri = polygon("t", kSquare, {{{0, 1, 2}}}, Pt3D(10, 20, 30));
    // A material before any object changes nothing; the last one after it
    // colours it; map sections are read in their order.
    CobResult r = convert(header() + material(0, 0, 1) + tri + material(0, 1, 0) +
                          material(1.0f, 0.5f, 0.0f, std::string("t:") + '\x01' + std::string("\x03\0map", 5) +
                                                          std::string(16, '\0')) +
                          chunk("Unkn", "12345678") + kEnd);
    EXPECT_EQ(r.status, CobStatus::Read);
    ASSERT_EQ(r.meshes.size(), 1u);
    EXPECT_EQ(r.meshes[0]->Color(), (RGB8{255, 127, 0}));
    // Every vertex moved by the translation.
    const DPt3D& v = r.meshes[0]->Vertices()[0];
    EXPECT_FLOAT_EQ(v.x, 10);
    EXPECT_FLOAT_EQ(v.y, 20);
    EXPECT_FLOAT_EQ(v.z, 30);
    release(r);
    // An unknown chunk of size 8 is skipped by exactly 8 bytes: the object
    // after it is read.
    r = convert(header() + chunk("Unkn", "12345678") + tri + kEnd);
    EXPECT_EQ(r.status, CobStatus::Read);
    EXPECT_EQ(r.meshes.size(), 1u);
    release(r);
    // Extra data at the end of a polygon chunk is passed over.
    r = convert(header() + polygon("x", kSquare, {{{0, 1, 2}}}, Pt3D(), -1, "extra data") + tri + kEnd);
    EXPECT_EQ(r.status, CobStatus::Read);
    EXPECT_EQ(r.meshes.size(), 2u);
    release(r);
}

TEST_F(CobFilesTest, AsciiTruncatedAndHostileFilesKeepWhatCameBefore)
{
    const std::string good = polygon("first", kSquare, {{{0, 1, 2}}});
    const std::string second = polygon("second", kSquare, {{{0, 1, 2}}});
    struct Case {
        const char* what;
        std::string bytes;
        CobStatus status;
        size_t meshes;
    } cases[] = {
        {"an ASCII file", header('A') + good + kEnd, CobStatus::NotBinary, 0},
        {"empty", "", CobStatus::NotBinary, 0},
        {"truncated", header() + good + second.substr(0, second.size() - 7), CobStatus::Damaged, 1},
        {"a vertex count of 2^31", header() + good + polygon("big", kSquare, {}, Pt3D(), int64_t(1) << 31),
         CobStatus::Damaged, 1},
        {"a vertex count past the chunk", header() + good + polygon("big", kSquare, {}, Pt3D(), 1000000),
         CobStatus::Damaged, 1},
        {"a name length past the chunk", header() + good + chunk("PolH", CobBytes().i16(0).i16(30000).raw("ab").bytes),
         CobStatus::Damaged, 1},
        {"a chunk size past the file", header() + good + chunk("Unkn", "1234", 1 << 30), CobStatus::Damaged, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CobResult r = convert(c.bytes);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.meshes.size(), c.meshes);
        release(r);
    }
    // Through the reader: the note names the file, what came before stays.
    filecmd_testing::writeBytes(pathOf("cut.cob"), cases[2].bytes);
    script.notes.clear();
    EXPECT_EQ(cob_reader(specFor("cut.cob")), 1);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_NE(script.notes[0].first.find("cut.cob"), std::string::npos);
    EXPECT_EQ(meshes().size(), 1u);
    filecmd_testing::writeBytes(pathOf("text.cob"), cases[0].bytes);
    EXPECT_EQ(cob_reader(specFor("text.cob")), 0);
    EXPECT_EQ(meshes().size(), 1u);
}
