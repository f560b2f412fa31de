// VRML worlds: golden 1.0 and 2.0 files of a triangle mesh, a quad mesh and
// a concave quad under a background colour, matched byte for byte; every
// face's normal indices as many as its corners; the instances that write
// only 2.0; millimetres; selected only with nothing selected.
#include "exchange/vrml_files.h"

#include <fstream>
#include <sstream>

#include "exchange/vrml_filter.h"
#include "mesh_exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Each test puts meshes in the drawing, writes a world file and reads its text back, so scene()
// has to run before the write.
class VrmlFilesTest : public MeshExchangeTest {
protected:
    void scene()
    {
        // VRML colours run from 0 to 1, and 51, 102 and 204 out of 255 are exactly 0.2, 0.4 and
        // 0.8.
        prefs->colorGroup->SetBackground(RGB8{51, 102, 204});
        MeshClass* t = addMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, "triangle");
        t->m_flags.pen.SetRGB(RGB8{255, 0, 0});
        // The second quad reuses corners 1 and 2 of the first, so six points serve eight face
        // corners.
        MeshClass* q = addMesh({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {2, 0, 1}, {2, 1, 1}},
                               {{0, 1, 2, 3}, {1, 4, 5, 2}}, {}, "quads");
        q->m_flags.pen.SetRGB(RGB8{0, 128, 0});
        // A dart: its fourth corner turns the wrong way.
        addMesh({{0, 0, 2}, {2, 0, 2}, {0.5, 0.5, 2}, {0, 2, 2}}, {{0, 1, 2, 3}}, {}, "dart");
    }
    static std::string golden(const std::string& name)
    {
        std::ifstream in(std::string(KESTRO_MESH_EXCHANGE_DATA) + "/" + name, std::ios::binary);
        std::ostringstream s;
        // A golden file that cannot be opened leaves this stream empty, so the comparison with the
        // written file fails instead of passing unnoticed.
        s << in.rdbuf();
        return s.str();
    }
    // The lines of a file between two markers, as one text per face.
    static std::vector<std::string> listAfter(const std::string& text, const std::string& key)
    {
        std::vector<std::string> faces;
        const size_t at = text.find(key);
        if (at == std::string::npos) return faces;
        // The key must be followed by a bracketed list. The first one after it is taken, so a
        // caller with several shapes passes the text from the shape it means.
        const size_t open = text.find('[', at), close = text.find(']', at);
        std::string body = text.substr(open + 1, close - open - 1);
        std::string face;
        std::istringstream in(body);
        for (std::string item; std::getline(in, item, ',');) {
            // The comma that getline removed is put back, so a face's commas count its entries,
            // the closing -1 included: 0, 1, 2, -1 gives four. Text after the last -1 is dropped.
            face += item + ",";
            if (item.find("-1") != std::string::npos) {
                faces.push_back(face);
                face.clear();
            }
        }
        return faces;
    }
};

}  // namespace

TEST_F(VrmlFilesTest, BothFormsMatchTheirGoldenFilesByteForByte)
{
    scene();
    for (short version : {short(1), short(0)}) {
        qozVRMLFilterC filter(nullptr, 0, nullptr, "*.WRL");
        filter.exportFormat = version;
        const std::string name = version != 0 ? "scene_v1.wrl" : "scene_v2.wrl";
        FileNameSpec spec = specFor(name);
        ASSERT_EQ(filter.Export(spec), 1);
        const std::string written = filecmd_testing::readBytes(pathOf(name));
        EXPECT_EQ(written, golden(name)) << written;
        // The concave dart's face set says so; the others are convex.
        if (version == 0) {
            size_t convexFalse = 0;
            for (size_t at = written.find("convex FALSE"); at != std::string::npos; at = written.find("convex FALSE", at + 1))
                ++convexFalse;
            EXPECT_EQ(convexFalse, 1u);
        }
    }
}

TEST_F(VrmlFilesTest, EveryFaceHasAsManyNormalIndicesAsCorners)
{
    scene();
    ASSERT_EQ(VRML_Write(specFor("n.wrl"), 2, nullptr), 1);
    const std::string text = filecmd_testing::readBytes(pathOf("n.wrl"));
    size_t shapes = 0;
    for (size_t at = text.find("coordIndex"); at != std::string::npos; at = text.find("coordIndex", at + 1)) {
        // Starting at this shape's coordIndex makes both lookups find this shape's lists and not
        // the first shape's.
        const std::string rest = text.substr(at);
        const auto vertices = listAfter(rest, "coordIndex");
        const auto normals = listAfter(rest, "normalIndex");
        // This has to stop the test on a difference, because the loop below indexes normals by
        // positions in vertices.
        ASSERT_EQ(vertices.size(), normals.size());
        for (size_t i = 0; i < vertices.size(); ++i)
            EXPECT_EQ(std::count(vertices[i].begin(), vertices[i].end(), ','),
                      std::count(normals[i].begin(), normals[i].end(), ','));
        ++shapes;
    }
    // Without this count a file with no coordIndex at all would pass, as the loop would never run.
    EXPECT_EQ(shapes, 3u);
}

TEST_F(VrmlFilesTest, OnlyVersionTwoInstancesMillimetresAndAnEmptySelection)
{
    addMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, "t");
    for (const char* tag : {"I-DEAS", "Think3"}) {
        qozVRMLFilterC filter(nullptr, 0, nullptr, tag);
        filter.exportFormat = 1;
        FileNameSpec spec = specFor("app.wrl");
        ASSERT_EQ(filter.Export(spec), 1);
        EXPECT_EQ(filecmd_testing::readBytes(pathOf("app.wrl")).rfind("#VRML V2.0 utf8\n", 0), 0u) << tag;
    }
    prefs->unitGroup->UnitType = 4;
    // No filter object passes the version on here, so the global is set before the writer is
    // called directly.
    vrml_Version = 1;
    ASSERT_EQ(VRML_Write(specFor("mm.wrl"), 2, nullptr), 1);
    // The corner at x = 1 inch comes out as 25.4 under unit type 4.
    EXPECT_NE(filecmd_testing::readBytes(pathOf("mm.wrl")).find("25.40000  0.00000  0.00000"), std::string::npos);
    prefs->unitGroup->UnitType = 1;
    script.notes.clear();
    EXPECT_EQ(VRML_Write(specFor("none.wrl"), 3, nullptr), 0);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].first, filecmd::text(696));
    EXPECT_TRUE(filecmd_testing::readBytes(pathOf("none.wrl")).empty());
    FileNameSpec nowhere = specFor("x.wrl");
    // The folder does not exist, so the output file cannot be opened and the writer returns 0.
    nowhere.path = pathOf("missing-folder") + "/";
    EXPECT_EQ(VRML_Write(nowhere, 2, nullptr), 0);
}
