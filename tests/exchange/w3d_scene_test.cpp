// The W3D export's intermediate scene, read back by a reader of the test's
// own: the tags, counts and order, inches whatever the document unit, four
// corner indices for a quad and -1 fourth for a triangle, the two added
// lights before the end tag, the header's quality and log flag; and the
// export without the converter, or with an intermediate file that cannot be
// written.
#include <cstring>
#include <filesystem>

#include "base/app_folders.h"
#include "exchange/w3d_filter.h"
#include "mesh_exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Reads the intermediate file's items in order; a read past its end fails
// the reader for good.
class SceneReader {
public:
    explicit SceneReader(std::string bytes) : bytes(std::move(bytes)) {}
    std::string str()
    {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos) return fail(), std::string();
        std::string s = bytes.substr(at, end - at);
        at = end + 1;
        return s;
    }
    int32_t i32() { return take<int32_t>(); }
    float f32() { return take<float>(); }
    double f64() { return take<double>(); }
    Pt3D pt()
    {
        const double x = f64(), y = f64(), z = f64();
        return Pt3D(x, y, z);
    }
    bool ok() const { return good; }
    bool atEnd() const { return at == bytes.size(); }

    struct Mesh {
        std::string name;
        int32_t rgb[3];
        std::vector<std::array<int32_t, 8>> facets;
        std::vector<Pt3D> vertices, normals;
    };
    struct Light {
        std::string name, type, attenuation;
        Pt3D location, target;
        double intensity = 0, cone = 0;
    };
    Mesh mesh()
    {
        Mesh m;
        m.name = str();
        for (int32_t& c : m.rgb) c = i32();
        for (int32_t n = i32(); ok() && n > 0; --n) {
            std::array<int32_t, 8> f;
            for (int32_t& v : f) v = i32();
            m.facets.push_back(f);
        }
        for (int32_t n = i32(); ok() && n > 0; --n) m.vertices.push_back(pt());
        for (int32_t n = i32(); ok() && n > 0; --n) m.normals.push_back(pt());
        return m;
    }
    Light light()
    {
        Light l;
        l.name = str();
        for (int k = 0; k < 3; ++k) i32();
        l.type = str();
        l.attenuation = str();
        l.location = pt();
        l.target = pt();
        l.intensity = f64();
        l.cone = f64();
        return l;
    }

private:
    template <class T> T take()
    {
        T v{};
        if (at + sizeof v > bytes.size()) return fail(), v;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    void fail()
    {
        good = false;
        at = bytes.size();
    }
    std::string bytes;
    size_t at = 0;
    bool good = true;
};

struct Scene {
    float quality = 0;
    int32_t logFlag = -1;
    std::vector<SceneReader::Mesh> meshes;
    std::vector<SceneReader::Light> lights;
    std::vector<std::string> order;  // the record tags in order
    bool complete = false;
};

Scene readScene(const std::string& bytes)
{
    Scene s;
    SceneReader in(bytes);
    if (in.str() != ">>HDRW3D<<") return s;
    s.quality = in.f32();
    s.logFlag = in.i32();
    while (in.ok() && !in.atEnd()) {
        const std::string tag = in.str();
        s.order.push_back(tag);
        if (tag == ">>MESH<<") s.meshes.push_back(in.mesh());
        else if (tag == ">>LIGHT<<") s.lights.push_back(in.light());
        else if (tag == ">>EOF<<") break;
        else return s;
    }
    s.complete = in.ok() && in.atEnd() && !s.order.empty() && s.order.back() == ">>EOF<<";
    return s;
}

class W3DSceneTest : public MeshExchangeTest {};

}  // namespace

TEST_F(W3DSceneTest, TheSceneHoldsItsMeshesInInchesAndTheTwoAddedLights)
{
    prefs->unitGroup->UnitType = 4;  // millimetres: the scene stays in inches
    addMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, "tri");
    addMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2, 3}}, {}, "quad");
    qozW3DFilterC filter(nullptr, 0, nullptr);
    ASSERT_TRUE(filter.WriteScene(pathOf("s.w3dtmp")));
    const Scene s = readScene(filecmd_testing::readBytes(pathOf("s.w3dtmp")));
    ASSERT_TRUE(s.complete);
    EXPECT_FLOAT_EQ(s.quality, 0.9f) << "never changed";
    EXPECT_EQ(s.logFlag, 0);
    EXPECT_EQ(s.order, (std::vector<std::string>{">>MESH<<", ">>MESH<<", ">>LIGHT<<", ">>LIGHT<<", ">>EOF<<"}));
    ASSERT_EQ(s.meshes.size(), 2u);
    EXPECT_EQ(s.meshes[0].name, "tri");
    ASSERT_EQ(s.meshes[0].facets.size(), 1u);
    EXPECT_EQ(s.meshes[0].facets[0][3], -1) << "a triangle's fourth index";
    ASSERT_EQ(s.meshes[1].facets.size(), 1u) << "a quad is never split";
    EXPECT_EQ(s.meshes[1].facets[0][3], 3);
    EXPECT_EQ(s.meshes[1].vertices[2].x, 2) << "inches";
    ASSERT_EQ(s.lights.size(), 2u);
    EXPECT_EQ(s.lights[0].type, "Distant");
    EXPECT_DOUBLE_EQ(s.lights[0].intensity, 0.75);
    EXPECT_EQ(s.lights[1].type, "Ambient");
    EXPECT_DOUBLE_EQ(s.lights[1].intensity, 0.2);
    EXPECT_EQ(s.lights[1].target.z, 1);
    EXPECT_EQ(s.lights[1].attenuation, "None");
    EXPECT_DOUBLE_EQ(s.lights[1].cone, 45);
    prefs->unitGroup->UnitType = 1;
}

TEST_F(W3DSceneTest, WithoutObjectsTheLightsStillEndTheSceneAndTheHeaderKeepsTheOptions)
{
    qozW3DFilterC filter(nullptr, 0, nullptr);
    filter.quality = 0.25f;
    filter.logFile = true;
    ASSERT_TRUE(filter.WriteScene(pathOf("e.w3dtmp")));
    const std::string bytes = filecmd_testing::readBytes(pathOf("e.w3dtmp"));
    const Scene s = readScene(bytes);
    ASSERT_TRUE(s.complete);
    EXPECT_EQ(s.order, (std::vector<std::string>{">>LIGHT<<", ">>LIGHT<<", ">>EOF<<"}));
    EXPECT_FLOAT_EQ(s.quality, 0.25f);
    EXPECT_EQ(s.logFlag, 1);
    // The header: the tag, a 32-bit float and a 32-bit integer.
    EXPECT_EQ(bytes.substr(0, 11), std::string(">>HDRW3D<<\0", 11));
    EXPECT_EQ(bytes.substr(11, 4), std::string("\0\0\x80\x3e", 4));
    EXPECT_EQ(bytes.substr(15, 4), std::string("\1\0\0\0", 4));
}

TEST_F(W3DSceneTest, WithoutTheConverterTheSceneStaysAndWithoutASceneNothingStarts)
{
    addMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, "tri");
    qozW3DFilterC filter(nullptr, 0, nullptr);
    FileNameSpec spec = specFor("out.w3d");
    // No converter is installed here: the launch fails and the scene stays
    // beside the chosen file for the user.
    EXPECT_EQ(filter.Export(spec), 1);
    EXPECT_TRUE(std::filesystem::exists(pathOf("out.w3dtmp")));
    EXPECT_TRUE(readScene(filecmd_testing::readBytes(pathOf("out.w3dtmp"))).complete);
    const std::string handOver = filecmd_testing::readBytes(FILE_BuildUserTempFile("shocktemp"));
    EXPECT_EQ(handOver, pathOf("out.w3dtmp") + std::string(1, '\0'));
    // An intermediate file that cannot be written: false, nothing launched.
    FileNameSpec nowhere = specFor("x.w3d");
    nowhere.path = pathOf("missing-folder") + "/";
    EXPECT_EQ(filter.Export(nowhere), 0);
}
