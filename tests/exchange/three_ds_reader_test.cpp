// The 3DS reader on files the tests write: refusals with the alert, the
// master scale and axis swap, triangle merging, materials and grouping,
// and damaged files whose complete objects are kept.
#include "exchange/three_ds_reader.h"

#include <algorithm>
#include <cmath>

#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "exchange/three_ds_filter.h"
#include "exchange_fixture.h"
#include "three_ds_files.h"

using namespace exchange_testing;
using namespace three_ds_testing;

namespace {

class ThreeDSReaderTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        A3DS_Flags() = ThreeDSFlags{};
    }
    void TearDown() override
    {
        for (MeshClass* m : result.meshes) delete m;
        A3DS_Flags() = ThreeDSFlags{};
        ExchangeTest::TearDown();
    }
    const ThreeDSResult& convert(const Bytes& bytes, short group = 0, short smooth = 0)
    {
        for (MeshClass* m : result.meshes) delete m;
        result = A3DS_Convert(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), group, smooth);
        return result;
    }
    short read(const std::string& fileName, const Bytes& bytes)
    {
        filecmd_testing::writeBytes(pathOf(fileName), bytes);
        FileNameSpec spec = specFor(fileName);
        return A3DS_Read(&spec, nullptr);
    }
    long meshCount() const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_MESH) ++n;
        return n;
    }
    RGB8 colour(size_t i) const { return result.meshes[i]->Color(); }

    ThreeDSResult result;
};

const std::vector<Vertex> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};

TEST_F(ThreeDSReaderTest, AFileOfAnotherKindIsRefusedWithTheAlertNamingIt)
{
    EXPECT_EQ(read("cube.3ds", "MZ not a mesh file"), 0);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_EQ(script.notes[0].second, "Importing 3DS");
    EXPECT_TRUE(noteContains(pathOf("cube.3ds") + " is not a valid 3DS file."));
    EXPECT_EQ(convert("MZ not a mesh file").status, ThreeDSStatus::NotThreeDS);
    EXPECT_EQ(meshCount(), 0);
    // A device is never read: it could hold the read for good.
    FileNameSpec device;
    device.path = "/dev/";
    device.name = "zero";
    EXPECT_EQ(A3DS_Read(&device, nullptr), 0);
    EXPECT_TRUE(noteContains("Unable to open 3DS file: /dev/zero"));
}

TEST_F(ThreeDSReaderTest, TheMasterScaleDividesAndTheFileZAxisBecomesModelY)
{
    const Bytes one = object("t", {{1, 2, 3}, {4, 2, 3}, {1, 2, 5}}, {{0, 1, 2}});
    ASSERT_EQ(convert(file(one)).meshes.size(), 1u);
    const DPt3D* v = result.meshes[0]->Vertices();
    bool found = false;
    for (long i = 0; i < result.meshes[0]->NumVertices(); ++i)
        found = found || (std::fabs(v[i].x - 1) < 1e-6 && std::fabs(v[i].y + 3) < 1e-6 && std::fabs(v[i].z - 2) < 1e-6);
    EXPECT_TRUE(found) << "no vertex at (1, -3, 2)";
    ASSERT_EQ(convert(file(masterScale(2) + one)).meshes.size(), 1u);
    double lo = 1e9, hi = -1e9;
    for (long i = 0; i < result.meshes[0]->NumVertices(); ++i) {
        lo = std::min(lo, double(result.meshes[0]->Vertices()[i].x));
        hi = std::max(hi, double(result.meshes[0]->Vertices()[i].x));
    }
    EXPECT_NEAR(hi, 2.0, 1e-6);
    EXPECT_NEAR(lo, 0.5, 1e-6);
}

TEST_F(ThreeDSReaderTest, CoplanarNeighboursBecomeOneQuadUnlessTheirCornersAreTooSmall)
{
    ASSERT_EQ(convert(file(square("big", 1.0f))).meshes.size(), 1u);
    ASSERT_EQ(result.meshes[0]->NumFacets(), 1);
    EXPECT_NE(result.meshes[0]->Facets()[0].vIndex[3], -1);
    // Sides of 0.1: the corner test stays below its bound; two triangles,
    // a mesh each with grouping off.
    ASSERT_EQ(convert(file(square("small", 0.1f))).meshes.size(), 2u);
    EXPECT_EQ(result.meshes[0]->Facets()[0].vIndex[3], -1);
}

TEST_F(ThreeDSReaderTest, MaterialsGroupingAndTheDefaultGrey)
{
    convert(file(object("plain", kTriangle, {{0, 1, 2}})));
    ASSERT_EQ(result.meshes.size(), 1u);
    EXPECT_EQ(colour(0), (RGB8{128, 128, 128}));
    // Byte colour 255 stays 255.
    const Bytes red = byteMaterial("Red", 255, 0, 0);
    convert(file(red + object("a", kTriangle, {{0, 1, 2}}, "Red")));
    ASSERT_EQ(result.meshes.size(), 1u);
    EXPECT_EQ(colour(0), (RGB8{255, 0, 0}));
    // Two objects of one colour: one mesh with grouping on, one a polygon
    // and none smoothed with it off.
    const Bytes two = file(red + object("a", kTriangle, {{0, 1, 2}}, "Red") +
                           object("b", {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {{0, 1, 2}}, "Red"));
    ASSERT_EQ(convert(two, 1, 1).meshes.size(), 1u);
    EXPECT_EQ(result.meshes[0]->NumFacets(), 2);
    ASSERT_EQ(convert(two, 0, 0).meshes.size(), 2u);
}

TEST_F(ThreeDSReaderTest, ALightOnlyFileMakesNothingAndShowsNoAlert)
{
    const Bytes light = file(chunk(0x4000, name("Sun") + chunk(0x4600, f32(1) + f32(2) + f32(3))));
    EXPECT_EQ(convert(light).status, ThreeDSStatus::Read);
    EXPECT_TRUE(result.meshes.empty());
    EXPECT_EQ(read("light.3ds", light), 0);
    EXPECT_EQ(meshCount(), 0);
    EXPECT_TRUE(script.notes.empty());
}

TEST_F(ThreeDSReaderTest, AnObjectWithoutFacesIsSkippedAndTheOthersKept)
{
    const Bytes noFaces = chunk(0x4000, name("v") + chunk(0x4100, vertexList(kTriangle)));
    convert(file(noFaces + object("good", kTriangle, {{0, 1, 2}})));
    EXPECT_EQ(result.status, ThreeDSStatus::Read);
    EXPECT_EQ(result.objectsSkipped, 1);
    EXPECT_EQ(result.meshes.size(), 1u);
}

TEST_F(ThreeDSReaderTest, DamageEndsTheReadAndKeepsTheObjectsBeforeIt)
{
    const Bytes good = object("good", kTriangle, {{0, 1, 2}});
    // A chunk whose length runs past its parent after one good object.
    Bytes bad = object("bad", {{2, 0, 0}, {3, 0, 0}, {2, 0, 1}}, {{0, 1, 2}});
    bad[2] = char(0xF0);  // its length now far beyond the model data
    convert(file(good + bad));
    EXPECT_EQ(result.status, ThreeDSStatus::Damaged);
    EXPECT_EQ(result.meshes.size(), 1u);
    // Through the file: the alert, and only the first object's mesh.
    EXPECT_EQ(read("damaged.3ds", file(good + bad)), 1);
    EXPECT_EQ(meshCount(), 1);
    EXPECT_TRUE(noteContains(pathOf("damaged.3ds") + " is damaged"));
}

TEST_F(ThreeDSReaderTest, CountsBeyondTheBytesLeftAreDamageWithoutAnyLargeAllocation)
{
    // 65,535 vertices announced, none there.
    const Bytes empty = chunk(0x4000, name("e") + chunk(0x4100, chunk(0x4110, u16(65535)) + faceList({{0, 1, 2}})));
    convert(file(empty));
    EXPECT_EQ(result.status, ThreeDSStatus::Damaged);
    EXPECT_TRUE(result.meshes.empty());
    // A face count beyond the face list, a name without its terminator,
    // a file cut in half, an empty file.
    const Bytes faces = chunk(0x4000, name("f") + chunk(0x4100, vertexList(kTriangle) + chunk(0x4120, u16(40000))));
    EXPECT_EQ(convert(file(faces)).status, ThreeDSStatus::Damaged);
    EXPECT_EQ(convert(file(chunk(0x4000, "unterminated"))).status, ThreeDSStatus::Damaged);
    const Bytes whole = file(object("a", kTriangle, {{0, 1, 2}}) + object("b", kTriangle, {{0, 1, 2}}));
    EXPECT_EQ(convert(whole.substr(0, whole.size() / 2)).status, ThreeDSStatus::Damaged);
    EXPECT_EQ(convert("").status, ThreeDSStatus::NotThreeDS);
    EXPECT_EQ(convert(chunk(0x4D4D, "")).status, ThreeDSStatus::NoModelData);
    // A face index past its object's vertices is passed over.
    EXPECT_TRUE(convert(file(object("i", kTriangle, {{0, 1, 900}}))).meshes.empty());
}

TEST_F(ThreeDSReaderTest, TheFilterDrivesTheFlagsAndSmoothingNeedsGrouping)
{
    qoz3DSFilterC filter(nullptr, nullptr, "*.3DS");
    filter.groupMesh = 0;
    filter.smoothNormals = 1;
    filecmd_testing::writeBytes(pathOf("f.3ds"), file(object("a", kTriangle, {{0, 1, 2}})));
    FileNameSpec spec = specFor("f.3ds");
    EXPECT_EQ(A3DS_Read(&spec, &filter), 1);
    EXPECT_EQ(A3DS_Flags().groupMesh, 0);
    EXPECT_EQ(A3DS_Flags().smoothNormals, 0);
    // The empty writer.
    EXPECT_EQ(filter.Export(spec), 0);
    EXPECT_EQ(filter.QueryTagLine(0), nullptr);
}

}  // namespace
