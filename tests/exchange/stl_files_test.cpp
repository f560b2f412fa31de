// STL files: round trips of a mesh cube and a faceted cylinder in both
// forms, byte orders and units, checked by a second reader (admesh); the
// binary layout, the normals' right-hand rule, degenerate triangles, the
// notes of empty and failed exports, a cancelled tolerance dialog, and
// damaged, odd and hostile files read back.
#include "exchange/stl_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

#include "display/render_options.h"
#include "exchange/stl_filter.h"
#include "mesh_exchange_fixture.h"

using namespace exchange_testing;

namespace {

// A triangle as read from a file of ours, in file units.
struct Tri {
    float n[3];
    // Corner k takes v[3k] to v[3k + 2], so the second corner's x is v[3].
    float v[9];
};

// Puts the number together from its lowest byte up, whatever the byte order of the machine: 0C 00
// 00 00 gives 12. The casts to unsigned char matter, since a signed byte 0x80 would widen to
// 0xFFFFFF80 and spoil the higher bytes. The caller makes sure that four bytes follow the offset.
uint32_t le32(const std::string& b, size_t at)
{
    return uint32_t((unsigned char)b[at]) | uint32_t((unsigned char)b[at + 1]) << 8 |
           uint32_t((unsigned char)b[at + 2]) << 16 | uint32_t((unsigned char)b[at + 3]) << 24;
}

// Records start at 84, after 80 header bytes and the 4-byte count, and take 12 bytes of normal, 36
// of corners and 2 more. The count in the file is not consulted, so tests can compare it with what
// is found here. An incomplete last record is dropped, and a text shorter than one record gives an
// empty list.
std::vector<Tri> binaryTriangles(const std::string& b)
{
    std::vector<Tri> out;
    for (size_t at = 84; at + 50 <= b.size(); at += 50) {
        Tri t;
        // The floats are copied as they lie, so this holds for little-endian records on a
        // little-endian machine; the byte-swapped files below are not passed through here.
        std::memcpy(t.n, b.data() + at, 12);
        std::memcpy(t.v, b.data() + at + 12, 36);
        out.push_back(t);
    }
    return out;
}

Pt3D corner(const Tri& t, int k) { return Pt3D(t.v[3 * k], t.v[3 * k + 1], t.v[3 * k + 2]); }

// The signed volume the triangles enclose.
double volumeOf(const std::vector<Tri>& tris)
{
    double v = 0;
    for (const Tri& t : tris) {
        const Pt3D a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
        // One sixth of a . (b x c) is the signed volume of the tetrahedron from the origin to the
        // triangle. Over a closed surface the parts outside cancel, so the position does not
        // matter. The sum is positive when the corners run counter-clockwise seen from outside, so
        // a mesh turned inside out gives a negative volume.
        v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
    }
    return v;
}

// Turns the facets into Tri records for the sum above. It takes three corners of each facet, which
// fits meshes read from STL; the fourth corner of a quad would be left out.
double volumeOf(MeshClass* m)
{
    std::vector<Tri> tris;
    const DPt3D* v = m->Vertices();
    for (long i = 0; i < m->NumFacets(); ++i) {
        const FacetStruct& f = m->Facets()[i];
        Tri t{};
        for (int k = 0; k < 3; ++k) {
            t.v[3 * k] = v[f.vIndex[k]].x, t.v[3 * k + 1] = v[f.vIndex[k]].y, t.v[3 * k + 2] = v[f.vIndex[k]].z;
        }
        tris.push_back(t);
    }
    return volumeOf(tris);
}

// What admesh says of a file: its numbered lines by their labels.
struct AdmeshReport {
    std::string text;
    // Takes the number after the first colon that follows the label, so "Number of parts : 1"
    // gives 1. A missing label or colon gives -1, which none of the checks for 0 or 1 below
    // accepts, so an absent line cannot pass for a good one.
    double value(const std::string& label) const
    {
        const size_t at = text.find(label);
        if (at == std::string::npos) return -1;
        const size_t colon = text.find(':', at);
        return colon == std::string::npos ? -1 : std::atof(text.c_str() + colon + 1);
    }
};

// Error output is joined to the text, so when the program cannot be run the shell's message ends
// up in the report and is shown by the failing check. The path stands in single quotes and must
// hold none itself.
AdmeshReport admesh(const std::string& path)
{
    AdmeshReport r;
    const std::string command = "admesh '" + path + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.text.append(buffer, n);
    pclose(p);
    return r;
}

class StlFilesTest : public MeshExchangeTest {};

}  // namespace

TEST_F(StlFilesTest, ACubeAndACylinderComeBackInEveryFormByteOrderAndUnit)
{
    struct Case {
        const char* what;
        bool binary;
        bool bigEndian;
        short docUnit;     // the document's unit
        short importUnits; // the import page's units of the same unit
        bool cylinder;
    } cases[] = {
        {"text, inches", false, false, 1, 0, false},
        {"binary, inches", true, false, 1, 0, false},
        {"binary, big-endian count", true, true, 1, 0, false},
        {"text, millimetres", false, false, 4, 2, false},
        {"binary, millimetres", true, false, 4, 2, false},
        {"cylinder, text", false, false, 1, 0, true},
        {"cylinder, binary, millimetres", true, false, 4, 2, true},
        {"cylinder, binary, big-endian count", true, true, 1, 0, true},
    };
    // Each case writes the file, has admesh judge it, counts the records itself, swaps the bytes
    // where asked, and only then reads the file back. The swap must follow admesh and the count,
    // both of which need the order the writer used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The export takes what the document holds, so the shapes of the case before must go
        // first.
        clearDocument();
        setUnit(c.docUnit);
        if (c.cylinder) addCylinder(1.5, 3);
        else addCube(2);
        const std::string name = std::string(c.binary ? "b" : "t") + (c.bigEndian ? "be" : "") +
                                 std::to_string(c.docUnit) + (c.cylinder ? "cyl" : "cube") + ".stl";
        gDialogs = 0;
        ASSERT_EQ(c.binary ? STL_WriteBinary(specFor(name), 2) : STL_WriteAscii(specFor(name), 2), 1);
        EXPECT_EQ(gDialogs, c.cylinder ? 1 : 0) << "the tolerances asked only for a solid";
        std::string bytes = bytesOf(name);
        long written = 0;
        // A second reader finds a closed, consistent, one-part mesh.
        const AdmeshReport report = admesh(pathOf(name));
        // Stops the case if admesh gave no report, before the single figures are compared.
        ASSERT_NE(report.text.find("Number of parts"), std::string::npos) << report.text;
        EXPECT_EQ(report.value("Degenerate facets"), 0) << report.text;
        EXPECT_EQ(report.value("Facets reversed"), 0) << report.text;
        EXPECT_EQ(report.value("Backwards edges"), 0) << report.text;
        EXPECT_EQ(report.value("Normals fixed"), 0) << report.text;
        EXPECT_EQ(report.value("Number of parts"), 1) << report.text;
        EXPECT_EQ(report.value("Total disconnected facets"), 0) << report.text;
        if (c.binary) {
            // admesh's volume of the file is the volume of the written mesh.
            const double v = volumeOf(binaryTriangles(bytes));
            // Both volumes come from the same single-precision corners, so they may differ only by
            // rounding. The absolute 1e-6 keeps the tolerance above zero for a volume near zero.
            EXPECT_NEAR(report.value("Volume"), v, 1e-6 * std::fabs(v) + 1e-6) << report.text;
        }
        if (c.binary) {
            written = long(le32(bytes, 80));
            // Ties the count to the size: a cube of 12 triangles takes 84 + 600 = 684 bytes.
            ASSERT_EQ(bytes.size(), 84 + 50 * size_t(written));
            if (c.bigEndian) {
                // Every 32-bit word in the other byte order: the count and
                // the twelve numbers of each record.
                const auto swapWord = [&](size_t at) {
                    std::swap(bytes[at], bytes[at + 3]);
                    std::swap(bytes[at + 1], bytes[at + 2]);
                };
                // A count of 12 turns from 0C 00 00 00 into 00 00 00 0C. The reader is not told of
                // the swap and has to find it from the count and the file size.
                swapWord(80);
                for (size_t r = 84; r + 50 <= bytes.size(); r += 50)
                    for (size_t w = 0; w < 12; ++w) swapWord(r + 4 * w);
                filecmd_testing::writeBytes(pathOf(name), bytes);
            }
        } else {
            // Each facet writes the word three times, so the cube's 36 finds make 12 facets.
            for (size_t at = bytes.find("vertex"); at != std::string::npos; at = bytes.find("vertex", at + 1)) ++written;
            written /= 3;
            // A search from the end limited to position 0 tests that the text starts with the
            // word.
            ASSERT_EQ(bytes.rfind("solid ", 0), 0u);
        }
        if (!c.cylinder) {
            EXPECT_EQ(written, 12) << "six quads, two triangles each";
        }
        const std::vector<MeshClass*> back = readBack(name, c.importUnits);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->NumFacets(), written);
        if (!c.binary) {
            // The mesh read back, in file units, holds admesh's volume.
            const double f = c.docUnit == 4 ? 25.4 : 1.0;
            // The mesh read back is in inches while admesh saw the file's numbers, so the volume
            // is scaled by the cube of the unit: in millimetres the cube's 8 becomes 8 *
            // 16387.064, about 131096.5.
            const double v = volumeOf(back[0]) * f * f * f;
            EXPECT_NEAR(report.value("Volume"), v, 1e-5 * std::fabs(v)) << report.text;
        }
        if (!c.cylinder) {
            // The corners, back in inches, within single precision.
            Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
            for (long i = 0; i < back[0]->NumVertices(); ++i) {
                const DPt3D& v = back[0]->Vertices()[i];
                lo = Pt3D(std::min(lo.x, double(v.x)), std::min(lo.y, double(v.y)), std::min(lo.z, double(v.z)));
                hi = Pt3D(std::max(hi.x, double(v.x)), std::max(hi.y, double(v.y)), std::max(hi.z, double(v.z)));
            }
            EXPECT_NEAR(lo.x, 0, 1e-6);
            EXPECT_NEAR(hi.x, 2, 2e-6);
            EXPECT_NEAR(hi.z, 2, 2e-6);
            EXPECT_NEAR(volumeOf(back[0]), 8, 8e-6);
        } else {
            // The facets are flat, so they enclose a little less than the true cylinder of about
            // 21.21. Five percent, about 1.06, allows for that.
            EXPECT_NEAR(volumeOf(back[0]), M_PI * 1.5 * 1.5 * 3, 0.05 * M_PI * 1.5 * 1.5 * 3);
        }
    }
    setUnit(1);
}

TEST_F(StlFilesTest, TheBinaryHeaderAndRecordsAreLaidOutAsTheFormatHas)
{
    addCube(1);
    ASSERT_EQ(STL_WriteBinary(specFor("h.stl"), 2), 1);
    const std::string b = bytesOf("h.stl");
    ASSERT_GE(b.size(), 84u);
    // The words are 11 characters long, which is why the title is looked for at 11 below.
    EXPECT_EQ(b.rfind("Created by ", 0), 0u);
    char title[128] = {};
    BASE_EditionInfo().AppTitle(title, sizeof title);
    EXPECT_EQ(b.substr(11, std::strlen(title)), title);
    // The rest of the 80 bytes is filled with blanks, not zeros.
    for (size_t i = 11 + std::strlen(title); i < 80; ++i) EXPECT_EQ(b[i], ' ') << "byte " << i;
    // The cube's count of 12 is stored as 0C 00 00 00 from byte 80. Byte 80 is therefore not zero
    // and byte 81 is the first that is; a terminator left behind the title would be found earlier.
    EXPECT_EQ(b.find('\0'), 81u) << "no zero byte in the header; the count's high bytes are the first";
    const uint32_t count = le32(b, 80);
    ASSERT_EQ(b.size(), 84 + 50 * size_t(count));
    for (uint32_t r = 0; r < count; ++r) {
        // The two bytes that close a record, after its 48 bytes of numbers, are blanks too.
        EXPECT_EQ(b[84 + 50 * r + 48], ' ');
        EXPECT_EQ(b[84 + 50 * r + 49], ' ');
    }
}

TEST_F(StlFilesTest, NormalsFollowTheRightHandRuleAndTurnedCornersFollowTheVertexNormals)
{
    // A closed cube: every normal outward and the right-hand rule of its
    // three written corners.
    addCube(2);
    ASSERT_EQ(STL_WriteBinary(specFor("n.stl"), 2), 1);
    const std::vector<Tri> tris = binaryTriangles(bytesOf("n.stl"));
    ASSERT_EQ(tris.size(), 12u);
    for (const Tri& t : tris) {
        const Pt3D a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
        const Pt3D u = b - a, w = c - a;
        // The cross product of the edges from the first corner, in written order, gives the
        // right-hand normal. Its length is 4 for the half of a 2 x 2 face and is divided out
        // below.
        Pt3D rh(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
        const double size = std::sqrt(rh.x * rh.x + rh.y * rh.y + rh.z * rh.z);
        rh = Pt3D(rh.x / size, rh.y / size, rh.z / size);
        EXPECT_NEAR(t.n[0], rh.x, 1e-6);
        EXPECT_NEAR(t.n[1], rh.y, 1e-6);
        EXPECT_NEAR(t.n[2], rh.z, 1e-6);
        const Pt3D sum = a + b + c;
        // The cube spans 0 to 2, so taking 1 from the triangle's centroid gives the direction from
        // the cube's centre. On the face x = 2 this has x = 1, and its product with the normal (1,
        // 0, 0) is 1; an inward normal would give -1.
        const Pt3D middle(sum.x / 3 - 1, sum.y / 3 - 1, sum.z / 3 - 1);
        EXPECT_GT(middle.x * t.n[0] + middle.y * t.n[1] + middle.z * t.n[2], 0) << "outward";
    }
    // Vertex normals facing the other way: two corners swap and the
    // normal is that of the written order.
    clearDocument();
    // In this order the corners turn counter-clockwise about +z, but the vertex normal is -z. The
    // file must then hold (0, 0, 0), (0, 1, 0), (1, 0, 0), for which the right-hand rule gives -z.
    addMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {{0, 0, -1}}, "down");
    ASSERT_EQ(STL_WriteBinary(specFor("d.stl"), 2), 1);
    const std::vector<Tri> down = binaryTriangles(bytesOf("d.stl"));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_FLOAT_EQ(down[0].n[2], -1);
    EXPECT_FLOAT_EQ(down[0].v[3], 0) << "the second corner is the third one";
    EXPECT_FLOAT_EQ(down[0].v[4], 1);
    EXPECT_FLOAT_EQ(down[0].v[6], 1) << "the third corner is the second one";
}

TEST_F(StlFilesTest, QuadsSplitInTwoAndDegenerateTrianglesAreLeftOutOfRecordsAndCount)
{
    StlTriangle t;
    const Pt3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    // Without vertex normals the corners alone decide, and the result says whether they span an
    // area.
    EXPECT_TRUE(stl_MakeTriangle(o, x, y, nullptr, nullptr, nullptr, 1, &t));
    EXPECT_FALSE(stl_MakeTriangle(o, o, y, nullptr, nullptr, nullptr, 1, &t)) << "two equal corners";
    EXPECT_FALSE(stl_MakeTriangle(o, x, Pt3D(2, 0, 0), nullptr, nullptr, nullptr, 1, &t)) << "collinear";
    // One quad (0, 1, 2, 3), then a facet with two equal corners and one of
    // three collinear corners.
    addMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}},
            {{0, 1, 2, 3}, {0, 0, 2}, {0, 4, 5}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, "q");
    ASSERT_EQ(STL_WriteBinary(specFor("q.stl"), 2), 1);
    const std::string b = bytesOf("q.stl");
    const std::vector<Tri> tris = binaryTriangles(b);
    // The quad gives two records and the other two facets none, so three facets make two records.
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(le32(b, 80), 2u) << "the count equals the records";
    // (0, 1, 2) and (2, 3, 0).
    EXPECT_EQ(corner(tris[0], 0).x, 0);
    EXPECT_EQ(corner(tris[0], 1).x, 1);
    EXPECT_EQ(corner(tris[0], 2).y, 1);
    EXPECT_EQ(corner(tris[1], 0).x, 1);
    EXPECT_EQ(corner(tris[1], 0).y, 1);
    EXPECT_EQ(corner(tris[1], 1).x, 0);
    EXPECT_EQ(corner(tris[1], 1).y, 1);
    EXPECT_EQ(corner(tris[1], 2).y, 0);
}

// A mesh large enough to be made into records by several threads gives the
// records, in their order, that each facet makes alone: quads split,
// degenerate and out-of-range facets left out, corners turned by reversed
// normals, across every chunk boundary.
TEST_F(StlFilesTest, ALargeMeshWritesTheRecordsOfItsFacetsInOrder)
{
    // Gives 319 * 319 = 101761 facets, just above the bound asserted below.
    constexpr int side = 320;
    std::vector<DPt3D> vertices, normals = {DPt3D(0, 0, 1), DPt3D(0, 0, -1)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) vertices.emplace_back(float(x) * 0.5f, float(y) * 0.25f, float((x * y) % 7) * 0.1f);
    std::vector<FacetStruct> facets;
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            // v0 is the cell's corner nearest the origin, and the facet runs counter-clockwise
            // from it. k numbers the facets and selects the variations, whose steps 3, 5, 7 and 11
            // share no factor, so they also meet in combination.
            const int32_t v0 = y * side + x, k = int32_t(facets.size());
            FacetStruct f{};
            f.vIndex[0] = v0, f.vIndex[1] = v0 + 1, f.vIndex[2] = v0 + side + 1;
            // A fourth index of -1 marks a triangle.
            f.vIndex[3] = k % 3 == 0 ? v0 + side : -1;
            // Only the first half of a quad is lost by this: facet 21 is a quad whose triangle (0,
            // 1, 2) has no area, while (2, 3, 0) is still written.
            if (k % 7 == 0) f.vIndex[1] = v0;                       // two equal corners
            if (k % 11 == 0) f.vIndex[2] = int32_t(vertices.size()); // no such vertex
            for (int c = 0; c < 4; ++c) f.nIndex[c] = k % 5 == 0 ? 1 : 0;
            facets.push_back(f);
        }
    ASSERT_GT(facets.size(), 100000u);
    std::string expected;
    // Builds the records one facet at a time, with the same stl_MakeTriangle tested above, as the
    // sequence the writer must reproduce byte for byte.
    for (const FacetStruct& f : facets) {
        const auto in = [&](int32_t i) { return i >= 0 && i < int32_t(vertices.size()); };
        // One index out of range drops the whole facet, the second half of a quad included. The
        // fourth index needs no test here, as it is either -1 or a vertex of the next row.
        if (!in(f.vIndex[0]) || !in(f.vIndex[1]) || !in(f.vIndex[2])) continue;
        // The four corners of a facet share one normal index, so the first stands for all.
        const DPt3D* n = &normals[size_t(f.nIndex[0])];
        StlTriangle t;
        const auto add = [&](int a, int b, int c) {
            if (!stl_MakeTriangle(vertices[size_t(f.vIndex[a])], vertices[size_t(f.vIndex[b])],
                                  vertices[size_t(f.vIndex[c])], n, n, n, 2.0, &t))
                return;
            expected.append(reinterpret_cast<const char*>(t.normal), 12);
            expected.append(reinterpret_cast<const char*>(t.corners), 36);
            expected.append("  ");
        };
        add(0, 1, 2);
        // The split starts at corner 2, and this order has to match the writer's because the
        // records are compared in sequence.
        if (f.vIndex[3] >= 0) add(2, 3, 0);
    }
    const std::string path = pathOf("large.stl");
    std::FILE* file = std::fopen(path.c_str(), "wb+");
    ASSERT_NE(file, nullptr);
    uint32_t count = 0;
    {
        StlWriter writer(file, true, 2.0);
        writer.begin("large");
        writer.facets(facets.data(), long(facets.size()), vertices.data(), long(vertices.size()), normals.data(),
                      long(normals.size()));
        // The total is asked for after finish, and the block ends the writer before the file under
        // it is closed.
        EXPECT_TRUE(writer.finish());
        count = writer.triangles();
    }
    std::fclose(file);
    const std::string b = bytesOf("large.stl");
    ASSERT_EQ(b.size(), 84 + expected.size());
    EXPECT_EQ(count, expected.size() / 50);
    EXPECT_EQ(le32(b, 80), count);
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not megabytes of records.
    EXPECT_TRUE(b.compare(84, std::string::npos, expected) == 0) << "the records in facet order";
}

TEST_F(StlFilesTest, EmptyExportsFailedPathsAndACancelledDialog)
{
    // An object without facets: its solid lines in text, nothing in binary.
    addMesh({}, {}, {}, "empty");
    ASSERT_EQ(STL_WriteAscii(specFor("e.stl"), 2), 1);
    EXPECT_EQ(bytesOf("e.stl"), "solid empty\nendsolid\n");
    ASSERT_EQ(STL_WriteBinary(specFor("e.stl"), 2), 1);
    // The header and the count, with no record after them.
    EXPECT_EQ(bytesOf("e.stl").size(), 84u);
    // Nothing to export: the notes, selected only and not.
    clearDocument();
    // The line is selected, so the first note below is not for want of a selection but because a
    // line has no facets to write.
    add(ENT_LINE, "line", true);
    script.notes.clear();
    // The mode 3 exports the selected objects only and 2 does not ask for a selection; each has
    // its own note. Both calls return 1 although nothing is written.
    ASSERT_EQ(STL_WriteAscii(specFor("n.stl"), 3), 1);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, filecmd::text(836));
    ASSERT_EQ(STL_WriteBinary(specFor("n.stl"), 2), 1);
    // The notes are not cleared between these steps, so the sizes checked from here on are running
    // totals.
    ASSERT_EQ(script.notes.size(), 2u);
    EXPECT_EQ(script.notes[1].first, filecmd::text(837));
    EXPECT_TRUE(bytesOf("n.stl").empty());
    // A solid hidden with its layer, as a drawing sheet leaves the part, is
    // named as the reason.
    addCylinder(1, 2)->m_flags.shown = 0;
    ASSERT_EQ(STL_WriteAscii(specFor("h.stl"), 2), 1);
    ASSERT_EQ(script.notes.size(), 3u);
    EXPECT_EQ(script.notes[2].first, filecmd::text(6508));
    EXPECT_EQ(script.notes[2].second, filecmd::text(838));
    // A path that cannot be created is reported.
    clearDocument();
    addCube();
    FileNameSpec nowhere = specFor("x.stl");
    // The folder is never made, so creating the file in it fails. Unlike an export with nothing to
    // write, this returns 0.
    nowhere.path = pathOf("missing-folder") + "/";
    EXPECT_EQ(STL_WriteBinary(nowhere, 2), 0);
    ASSERT_EQ(script.notes.size(), 4u);
    EXPECT_NE(script.notes[3].first.find("missing-folder"), std::string::npos);
    // Cancelled tolerances: no file, the shown flags and display mode as
    // they were.
    SolidClass* cylinder = addCylinder(1, 2);
    EntData* hidden = add(ENT_LINE, "hidden", false);
    // One object is hidden beforehand, so that the check at the end tells restoring the earlier
    // flags from simply showing everything.
    hidden->m_flags.shown = 0;
    EntData* line = add(ENT_LINE, "line", false);
    const unsigned char nowMode = RenderOptions != nullptr ? RenderOptions->nowMode : 0;
    const bool edges = RenderOptions != nullptr && RenderOptions->facetEdges;
    // The answer 0 cancels the dialog.
    gDialogAnswer = 0;
    gDialogs = 0;
    EXPECT_EQ(STL_WriteAscii(specFor("c.stl"), 2), 0);
    EXPECT_EQ(gDialogs, 1);
    // The dialog comes before the file is created, so cancelling leaves no empty file behind.
    EXPECT_FALSE(std::filesystem::exists(pathOf("c.stl")));
    EXPECT_EQ(cylinder->m_flags.shown, 1);
    EXPECT_EQ(hidden->m_flags.shown, 0);
    EXPECT_EQ(line->m_flags.shown, 1);
    if (RenderOptions != nullptr) {
        EXPECT_EQ(RenderOptions->nowMode, nowMode);
        EXPECT_EQ(RenderOptions->facetEdges, edges);
    }
}

TEST_F(StlFilesTest, ThePreviewShowsOnlyWhatIsWritten)
{
    SolidClass* cylinder = addCylinder(1, 2);
    EntData* line = add(ENT_LINE, "line", false);
    MeshClass* cube = addCube();
    cube->m_flags.SetSelected(1);
    // A first argument of 0 enters the preview and 1 leaves it. The line goes dark because it has
    // no facets, the cylinder because mode 3 asks for a selection.
    STL_SetDrawFacetsMode(0, 3);
    EXPECT_EQ(cube->m_flags.shown, 1);
    EXPECT_EQ(cylinder->m_flags.shown, 0) << "not selected";
    EXPECT_EQ(line->m_flags.shown, 0);
    if (RenderOptions != nullptr) {
        EXPECT_EQ(RenderOptions->nowMode, 15);
    }
    STL_SetDrawFacetsMode(1, 3);
    // Leaving brings back what entering hid, though neither object was selected meanwhile.
    EXPECT_EQ(cylinder->m_flags.shown, 1);
    EXPECT_EQ(line->m_flags.shown, 1);
}

TEST_F(StlFilesTest, FilesOfEitherFormAreToldApartBySizeAndReadByKeyword)
{
    // A binary file with zero normals and coordinates 2.0 and 4.0: no byte
    // has its high bit set.
    std::string bin(80, ' ');
    const uint32_t one = 1;
    bin.append(reinterpret_cast<const char*>(&one), 4);
    // A zero normal, then the corners (2, 2, 2), (4, 2, 2) and (2, 4, 2).
    const float rec[12] = {0, 0, 0, 2, 2, 2, 4, 2, 2, 2, 4, 2};
    bin.append(reinterpret_cast<const char*>(rec), 48);
    bin.append("  ");
    filecmd_testing::writeBytes(pathOf("lowbytes.stl"), bin);
    bool swapped = true, mismatch = true;
    // The form is judged from the first 84 bytes and the full size. Here 80 + 4 + 48 + 2 = 134 is
    // 84 + 50 * 1, which agrees with the count of 1.
    EXPECT_EQ(STL_FileForm(reinterpret_cast<const unsigned char*>(bin.data()), 84, bin.size(), &swapped, &mismatch),
              StlForm::Binary);
    auto back = readBack("lowbytes.stl", 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->NumFacets(), 1);
    EXPECT_FLOAT_EQ(back[0]->Vertices()[1].x, 4);

    const std::string facet = " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
                              "   vertex 0 1 0\n  endloop\n endfacet\n";
    const std::string blanks = "solid b\n\n facet normal 0 0 1\n\n  outer loop\n   vertex 0 0 0\n\n"
                               "   vertex 1 0 0\n   vertex 0 1 0\n  endloop\n\n endfacet\nendsolid b\n";
    struct Case {
        const char* what;
        std::string text;
        size_t meshes;
        long facets;
    } cases[] = {
        {"blank lines", blanks, 1, 1},
        {"no endsolid", "solid a\r\n" + facet + facet, 1, 2},
        {"two solid blocks", "solid a\n" + facet + "endsolid a\nsolid b\n" + facet + facet + "endsolid b\n", 2, 1},
        {"a degenerate first facet", "solid a\n facet\n  vertex 0 0 0\n vertex 0 0 0\n vertex 1 0 0\n endfacet\n" + facet,
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        filecmd_testing::writeBytes(pathOf("t.stl"), c.text);
        back = readBack("t.stl", 0);
        ASSERT_EQ(back.size(), c.meshes);
        // Only the first mesh is counted, so the file of two solid blocks expects 1 although its
        // second block has two facets.
        EXPECT_EQ(back[0]->NumFacets(), c.facets);
        // The first facet with an area has the corners (0, 0, 0), (1, 0, 0), (0, 1, 0) in all four
        // texts, so the same checks serve each case.
        EXPECT_FLOAT_EQ(back[0]->Vertices()[1].x, 1);
        EXPECT_FLOAT_EQ(back[0]->Vertices()[2].y, 1);
    }
}

TEST_F(StlFilesTest, DamagedAndHostileFilesImportNothingOrWhatTheirSizeHolds)
{
    // One record of 50 bytes: a zero normal, a triangle of area one half starting at x, and two
    // blanks.
    const auto record = [](float x) {
        std::string r(12, '\0');
        const float v[9] = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
        r.append(reinterpret_cast<const char*>(v), 36);
        return r + "  ";
    };
    // The count and the number of records are given apart, so that a header can claim something
    // else than what follows it.
    const auto binary = [&](uint32_t count, int records) {
        std::string b(80, ' ');
        b.append(reinterpret_cast<const char*>(&count), 4);
        for (int i = 0; i < records; ++i) b += record(float(3 * i));
        return b;
    };
    // The fixed seed gives the same noise on each run. After the header its 1000 bytes leave 916,
    // which is 18 records and 16 bytes over, so the size fits no count.
    std::mt19937 random(7);
    std::string noise(1000, '\0');
    for (char& c : noise) c = char(random());
    struct Case {
        const char* what;
        std::string bytes;
        bool note;        // the alert of a size that fits no record count
        bool countNote;   // the note of a count that fits neither byte order
        long facets;      // of the one mesh read, 0 for none
    } cases[] = {
        {"a size that fits no record count", binary(2, 2) + "x", true, false, 0},
        {"a count matching neither byte order", binary(7, 3), false, true, 3},
        {"a count of 2^31", binary(0x80000000u, 2), false, true, 2},
        {"empty", "", true, false, 0},
        {"random", noise, true, false, 0},
        {"truncated", binary(4, 2) + record(0).substr(0, 20), true, false, 0},
        {"a header alone", binary(0, 0), true, false, 0},
        {"truncated text", "solid a\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vert", false, false, 0},
    };
    // The size outranks the count: a header claiming 7 before 3 records is 234 bytes long, or 84 +
    // 3 * 50, and gives 3 facets with a note. The claim 0x80000000 reads as 128 in the other byte
    // order, and neither is the 2 the size holds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDocument();
        script.notes.clear();
        filecmd_testing::writeBytes(pathOf("bad.stl"), c.bytes);
        const short read = STL_Read(specFor("bad.stl"), 0);
        const auto back = meshes();
        EXPECT_EQ(read, c.facets > 0 ? 1 : 0);
        ASSERT_EQ(back.size(), c.facets > 0 ? 1u : 0u);
        if (c.facets > 0) {
            EXPECT_EQ(back[0]->NumFacets(), c.facets);
        }
        // The truncated text expects neither of the two notes, as both concern the size and count
        // of binary files.
        EXPECT_EQ(noteContains(filecmd::text(3728)), c.note);
        if (c.note) {
            EXPECT_NE(script.notes[0].first.find("bad.stl"), std::string::npos) << "the file named";
        }
        EXPECT_EQ(noteContains(filecmd::text(3729)), c.countNote);
    }
}

TEST_F(StlFilesTest, ATextFileThatGivesNothingOrLosesFacetsSaysWhy)
{
    // The corners are passed as text, so that a case can write something that is no number.
    const auto facet = [](const char* a, const char* b, const char* c) {
        return std::string(" facet normal 0 0 1\n  outer loop\n   vertex ") + a + "\n   vertex " + b + "\n   vertex " + c +
               "\n  endloop\n endfacet\n";
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;  // a part of the note
        long facets;       // of the one mesh read, 0 for none
    } cases[] = {
        {"no facet", "solid a\nendsolid a\n", "holds no facet", 0},
        {"a corner that is no number", "solid a\n" + facet("nan 0 0", "1 0 0", "0 1 0") + facet("0 0 0", "1 0 0", "0 1 0") +
                                           "endsolid a\n",
         "1 of its 2 facets", 1},
        {"a corner out of reach", "solid a\n" + facet("1e30 0 0", "1 0 0", "0 1 0") + "endsolid a\n", "1 of its 1 facets",
         0},
        {"only facets without area", "solid a\n" + facet("0 0 0", "0 0 0", "0 0 0") + "endsolid a\n",
         "none of its 1 facets", 0},
        // Cut short inside its second facet: nothing comes in, and the note
        // says the line it ends at.
        {"a file cut inside a facet", "solid a\n" + facet("0 0 0", "1 0 0", "0 1 0") +
                                          " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0",
         "ends at line 12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDocument();
        script.notes.clear();
        filecmd_testing::writeBytes(pathOf("said.stl"), c.bytes);
        // The return is 1 when a mesh came in, even if some facets were lost on the way; the note
        // is what tells of the loss.
        const short read = STL_Read(specFor("said.stl"), 0);
        const auto back = meshes();
        EXPECT_EQ(read, c.facets > 0 ? 1 : 0);
        ASSERT_EQ(back.size(), c.facets > 0 ? 1u : 0u);
        if (c.facets > 0) {
            EXPECT_EQ(back[0]->NumFacets(), c.facets);
        }
        ASSERT_EQ(script.notes.size(), 1u) << "one note says why";
        EXPECT_NE(script.notes[0].first.find(c.said), std::string::npos) << script.notes[0].first;
        EXPECT_NE(script.notes[0].first.find("said.stl"), std::string::npos) << "the file named";
    }
    // A path that is no regular file.
    script.notes.clear();
    // A folder under the file's name exists, so this is a different failure from a missing path.
    std::filesystem::create_directories(pathOf("folder.stl"));
    EXPECT_EQ(STL_Read(specFor("folder.stl"), 0), 0);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_NE(script.notes[0].first.find("folder.stl"), std::string::npos);
    EXPECT_NE(script.notes[0].first.find(filecmd::text(6405)), std::string::npos);
}

TEST_F(StlFilesTest, TheFilterWritesItsFormatAndReadsInItsUnits)
{
    qozSTLFilterC filter(nullptr, 0, nullptr, "*.STL");
    addCube(1);
    FileNameSpec spec = specFor("f.stl");
    // Format 0 is the binary form, 684 bytes for the cube's 12 triangles, and 1 the text form. The
    // second export replaces the first, so the import below reads the text.
    filter.exportFormat = 0;
    ASSERT_EQ(filter.Export(spec), 1);
    EXPECT_EQ(bytesOf("f.stl").size(), 84u + 12 * 50);
    filter.exportFormat = 1;
    ASSERT_EQ(filter.Export(spec), 1);
    EXPECT_EQ(bytesOf("f.stl").rfind("solid Cube\n", 0), 0u);
    // Read in millimetres: the unit cube comes back 25.4 times smaller.
    clearDocument();
    // The registered reader ignores its second argument and asks STL_ImportUnits(), so the units
    // set on the filter have to reach it that way during Import.
    FILE_RegisterTypeReader(5, [](FileNameSpec& s, short) { return STL_Read(s, STL_ImportUnits()); });
    registered.push_back(5);
    filter.units = 2;
    filter.optionFlag = 1;
    ASSERT_EQ(filter.Import(&spec), 1);
    const auto back = meshes();
    ASSERT_EQ(back.size(), 1u);
    float most = 0;
    for (long i = 0; i < back[0]->NumVertices(); ++i) most = std::max(most, back[0]->Vertices()[i].x);
    // The largest x is 1 / 25.4, about 0.03937; with the units ignored it would be 1.
    EXPECT_NEAR(most, 1 / 25.4, 1e-7);
}
