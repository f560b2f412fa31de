/*
 * Bodies are sent through the record writer and reader and compared with what went in. A test
 * writes to a temporary file, rewinds it and reads it back, mostly once for kind 1 (text shape
 * data) and once for kind 2 (binary). A value written straight after the block, such as 4242, 77
 * or "tail", must be the next thing read, which shows that the reader stopped exactly at the
 * block's end even when it refused the block. Blocks of the first form are built field by field by
 * helpers here, so their field order must stay as it is.
 */
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <BRepTools.hxx>
#include <BinTools.hxx>
#include <GProp_GProps.hxx>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "kernel/blend_shapes.h"
#include "kernel_test_support.h"

namespace {

class BodyRecords : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // The stream is binary and open for both reading and writing, so byte positions and
        // lengths are exact in both kinds.
        file = std::tmpfile();
    }
    void TearDown() override
    {
        std::fclose(file);
        KernelTest::TearDown();
    }
    // Shared by the passes of one test. Rewinding does not shorten it, so bytes of an earlier pass
    // can still lie behind what the next pass writes.
    FILE* file = nullptr;
};

gp_Pnt centreOf(BODY* body)
{
    // The centre is weighted by volume and taken from the placed shape, so a translation of the
    // body shows up in it.
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(body), props);
    return props.CentreOfMass();
}

}  // namespace

TEST_F(BodyRecords, ABodySavedAndReadBackHasTheSameIdsColoursFlagsAndPlace)
{
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::rewind(file);
        TestEntity solid(ENT_SOLID);
        GEI_AssignBody(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()), 0);
        BODY* body = static_cast<BODY*>(GEI_GetEntity(&solid));
        std::vector<FACE*> faces;
        // A full cylinder has three faces (the side and two ends), so index 2 is the last valid
        // one.
        api_get_faces(body, faces);
        GEI_SetACISColor(RGB8{1, 2, 3}, faces[2]);
        GEI_SetDoubleSided(faces[1], true);
        GEI_Translate(&solid, Pt3D(3, 0, 0));
        solid.Color(RGB8{40, 50, 60});
        ASSERT_EQ(GEI_WriteEntity(&solid, file, kind), 1);
        FILEIO_write_int(file, kind, 4242);

        std::rewind(file);
        // Lowered on purpose: the writing half has already pushed the counter past these ids, and
        // the check at the end would otherwise pass without the reader touching it.
        cur_qoz_id = 2;
        TestEntity read(ENT_SOLID);
        ASSERT_EQ(GEI_ReadEntity(&read, file, kind), 1);
        EXPECT_EQ(FILEIO_read_int(file, kind), 4242) << "the reader ends behind the block";
        BODY* back = static_cast<BODY*>(GEI_GetEntity(&read));
        EXPECT_EQ(faceIds(back), faceIds(body));
        EXPECT_EQ(edgeIds(back), edgeIds(body));
        std::vector<FACE*> readFaces;
        api_get_faces(back, readFaces);
        RGB8 colour;
        ASSERT_TRUE(GEI_GetAcisColor(readFaces[2], false, &colour));
        EXPECT_EQ(colour, (RGB8{1, 2, 3}));
        // The colour set on the entity comes back as the body's own, while the coloured face keeps
        // its different one.
        ASSERT_TRUE(GEI_GetAcisColor(back, false, &colour));
        EXPECT_EQ(colour, (RGB8{40, 50, 60}));
        EXPECT_TRUE(GEI_IsDoubleSided(readFaces[1]));
        EXPECT_FALSE(GEI_IsDoubleSided(readFaces[0]));
        EXPECT_NEAR(centreOf(back).X(), 3, 1e-9);
        // The cylinder stands from z = 0 to 5, so its centre is at 2.5; x = 3 comes from the
        // translation alone.
        EXPECT_NEAR(centreOf(back).Z(), 2.5, 1e-9);
        // The counter is raised past the ids read.
        long highest = 0;
        // Edge ids alone are scanned, so the check also relies on no face id being higher than the
        // highest edge id.
        for (long id : edgeIds(back))
            highest = std::max(highest, id);
        EXPECT_EQ(cur_qoz_id, highest + 1);
    }
}

TEST_F(BodyRecords, AnEntityWithoutABodyWritesNothing)
{
    TestEntity solid(ENT_SOLID);
    EXPECT_EQ(GEI_WriteEntity(&solid, file, 1), 0);
    // Position 0 means that not even a size field was put out for the missing body.
    EXPECT_EQ(std::ftell(file), 0);
}

TEST_F(BodyRecords, ABlockOfAnotherKernelOrADamagedOneFailsWithoutLeavingTheRecord)
{
    // Another kernel's text block inside a size field.
    long pos = FILEIO_GetDataPos(file, 1);
    std::fputs("700 0 1 0\n@33 Kestro v1 @11 ACIS 7.0\nbody $-1 -1 $-1 $1 $-1 $2 #\nEnd-of-ACIS-data\n", file);
    // With the size filled in, the reader can step over text it cannot interpret and still reach
    // the 77.
    FILEIO_SetDataSize(file, 1, pos);
    FILEIO_write_int(file, 1, 77);
    std::rewind(file);
    TestEntity solid(ENT_SOLID);
    EXPECT_EQ(GEI_ReadEntity(&solid, file, 1), 0);
    EXPECT_EQ(GEI_GetEntity(&solid), nullptr);
    EXPECT_EQ(FILEIO_read_int(file, 1), 77);

    // Our own block cut short at every length: never a crash, never a body.
    std::unique_ptr<BODY> body(makeBoxBody());
    GEI_SetEdgeFaceID(body.get(), 0);
    for (char kind : {char(1), char(2)}) {
        // A fresh file for each kind, because the position after writing is used as the block's
        // length and so must count from an empty start.
        FILE* whole = std::tmpfile();
        GEI_WriteBody(body.get(), whole, kind);
        long length = std::ftell(whole);
        std::string bytes(length, '\0');
        std::rewind(whole);
        ASSERT_EQ(std::fread(bytes.data(), 1, length, whole), static_cast<size_t>(length));
        std::fclose(whole);
        // The last cut drops a single byte: a block that is complete but for its end has to be
        // refused as well.
        for (long cut : {length / 5, length / 2, length - 40, length - 1}) {
            FILE* part = std::tmpfile();
            std::fwrite(bytes.data(), 1, cut, part);
            std::rewind(part);
            BODY* read = GEI_ReadBody(part, kind);
            EXPECT_EQ(read, nullptr) << static_cast<int>(kind) << " cut at " << cut;
            // Does nothing for the expected null; should the expectation fail, the test goes on
            // and the body is released here.
            delete read;
            std::fclose(part);
        }
        // A byte changed inside the shape data fails the check sum.
        std::string damaged = bytes;
        // An exclusive or with a mask that is not zero changes the byte whatever it held, and the
        // length stays the same.
        damaged[length / 2] ^= 0x5a;
        FILE* part = std::tmpfile();
        std::fwrite(damaged.data(), 1, length, part);
        std::fputs("tail", part);
        std::rewind(part);
        EXPECT_EQ(GEI_ReadBody(part, kind), nullptr);
        // Five zeroed bytes for a read of four, so the text is still terminated when it is
        // compared.
        char tail[5] = {};
        EXPECT_EQ(std::fread(tail, 1, 4, part), 4u);
        EXPECT_STREQ(tail, "tail") << "the reader ends behind the damaged block";
        std::fclose(part);
    }
}

namespace {

// The check sum of the first block form (FNV-1a, 32 bits).
long firstFormSum(const std::string& bytes)
{
    uint32_t h = 2166136261u;
    // Bytes are taken as unsigned: a sign-extended byte of 0x80 or more would also flip the upper
    // 24 bits of the sum.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    // Going through 32 signed bits gives the same number whether long has 32 or 64 bits. Sums from
    // 2^31 up turn negative: for empty input, 2166136261 becomes -2128831035.
    return static_cast<long>(static_cast<int32_t>(h));
}

}  // namespace

namespace {

// Writes a block of the first form around the given shape data, with the
// given face and edge ids.
void writeFirstFormBlock(FILE* file, char kind, const std::string& payload, const std::vector<long>& faces,
                         const std::vector<long>& edges)
{
    // The size field is opened first and filled in last, because the length is known only once the
    // tables are written.
    long pos = FILEIO_GetDataPos(file, kind);
    FILEIO_write_nstring(file, kind, "KXOCCT");
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_long(file, kind, static_cast<long>(payload.size()));
    // The sum covers the shape data alone; neither the placement nor the id tables that follow
    // enter into it.
    FILEIO_write_long(file, kind, firstFormSum(payload));
    FILEIO_write_rawdata(file, kind, payload.data(), static_cast<long>(payload.size()));
    // Three rows of four numbers. The row never reaches 3, so the fourth column is all zero and
    // the placement is the identity.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            FILEIO_write_double(file, kind, r == c ? 1.0 : 0.0);
    // An entry is an id and two zero characters. It names no face or edge, so ids can be matched
    // to the shape by their order alone.
    auto entry = [&](long id) {
        FILEIO_write_long(file, kind, id);
        FILEIO_write_char(file, kind, 0);
        FILEIO_write_char(file, kind, 0);
    };
    // This single entry has no count in front of it, unlike the lists that follow.
    entry(-1);
    // Faces come before edges, each list led by its count. An empty list is just a count of 0.
    for (const std::vector<long>* ids : {&faces, &edges}) {
        FILEIO_write_long(file, kind, static_cast<long>(ids->size()));
        for (long id : *ids)
            entry(id);
    }
    FILEIO_write_long(file, kind, 0);  // no vertex entries
    FILEIO_SetDataSize(file, kind, pos);
}

std::string shapeData(const TopoDS_Shape& shape, char kind)
{
    // The string serves as a byte buffer: binary data may hold zero bytes, so its length must come
    // from size() and not from a terminator.
    std::ostringstream out;
    if (kind == 2)
        BinTools::Write(shape, out);
    else
        BRepTools::Write(shape, out);
    return out.str();
}

}  // namespace

// Documents saved before keep their bodies: a block of the first form (the
// shape data as hex rows in text documents, the tables field by field) is
// read with its ids.
TEST_F(BodyRecords, ABlockOfTheFirstFormIsStillRead)
{
    std::unique_ptr<BODY> box(makeBoxBody(2, 3, 4));
    GEI_SetEdgeFaceID(box.get(), 0);
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::rewind(file);
        std::vector<long> faces = faceIds(box.get()), edges = edgeIds(box.get());
        // The base shape goes in without the body's placement, since the block carries a placement
        // of its own.
        writeFirstFormBlock(file, kind, shapeData(box->data().base, kind), faces, edges);
        FILEIO_write_int(file, kind, 4242);
        std::rewind(file);
        std::unique_ptr<BODY> back(GEI_ReadBody(file, kind));
        ASSERT_TRUE(back);
        EXPECT_EQ(FILEIO_read_int(file, kind), 4242);
        EXPECT_EQ(faceIds(back.get()), faces);
        EXPECT_EQ(edgeIds(back.get()), edges);
    }
}

// Shape data that names an array larger than the whole block (a node count
// of 90 million in a block of a few kilobytes) is damage: the read refuses it
// before making the array, in text and in binary data, and the reader ends
// behind the block.
TEST_F(BodyRecords, ShapeDataNamingAnArrayLargerThanItselfIsRefusedUnmade)
{
    std::unique_ptr<BODY> box(makeBoxBody(2, 3, 4));
    // Meshing puts triangulations into the shape data; without them there would be no node count
    // to falsify.
    BRepMesh_IncrementalMesh(box->data().base, 0.5);
    const std::string header = "Triangulations ";
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::string payload = shapeData(box->data().base, kind);
        // Searched from the end, so the last occurrence of the words is the one used.
        size_t at = payload.rfind(header);
        ASSERT_NE(at, std::string::npos);
        at = payload.find('\n', at) + 1;  // the first triangulation's node count
        if (kind == 2) {
            // Read from the last byte to the first this is 0x055d4a80, which is 90,000,000. Four
            // bytes replace four, so the binary data keeps its length.
            const unsigned char count[4] = {0x80, 0x4a, 0x5d, 0x05};  // 90,000,000, little-endian
            payload.replace(at, 4, reinterpret_cast<const char*>(count), 4);
        } else {
            // In text the count is a decimal number that ends at the next space, so the payload
            // grows by the extra digits.
            size_t end = payload.find(' ', at);
            ASSERT_NE(end, std::string::npos);
            payload.replace(at, end - at, "90000000");
        }
        std::rewind(file);
        // Length and check sum are worked out from the falsified payload and so agree with it. The
        // refusal therefore has to come from the count itself, not from a sum that fails.
        writeFirstFormBlock(file, kind, payload, {}, {});
        FILEIO_write_int(file, kind, 4242);
        std::rewind(file);
        EXPECT_EQ(GEI_ReadBody(file, kind), nullptr);
        EXPECT_EQ(FILEIO_read_int(file, kind), 4242);
    }
}

TEST_F(BodyRecords, AReadBodysEdgesAreThoseOfItsShapeAndCanBeFilleted)
{
    for (bool moved : {false, true}) {
        for (char kind : {char(1), char(2)}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " moved " << moved);
            std::rewind(file);
            TestEntity solid(ENT_SOLID);
            GEI_AssignBody(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeBox(2, 3, 4).Shape()), 0);
            if (moved) GEI_Translate(&solid, Pt3D(5, 0, 0));
            ASSERT_EQ(GEI_WriteEntity(&solid, file, kind), 1);
            std::rewind(file);
            TestEntity read(ENT_SOLID);
            ASSERT_EQ(GEI_ReadEntity(&read, file, kind), 1);
            BODY* back = static_cast<BODY*>(GEI_GetEntity(&read));
            // A translation is kept as a placement beside the geometry through writing and
            // reading, so both the identity and a real placement are tried.
            EXPECT_EQ(back->data().trsf.Form() == gp_Identity, !moved);
            TopTools_IndexedMapOfShape whole;
            TopExp::MapShapes(KERNEL_Shape(back), TopAbs_EDGE, whole);
            std::vector<EDGE*> edges;
            api_get_edges(back, edges);
            ASSERT_EQ(edges.size(), 12u);
            // The map compares the underlying edge and its location but not its orientation. An
            // edge with equal geometry from a copy, or one lacking the body's placement, would not
            // be found.
            for (EDGE* e : edges)
                EXPECT_TRUE(whole.Contains(KERNEL_SubShape(e))) << "edge " << GEI_GetId(e);
            const outcome result = KERNEL_FilletEdges({{edges[0], 0.5}}, {});
            ASSERT_TRUE(result.ok()) << result.message;
            GProp_GProps props;
            BRepGProp::VolumeProperties(KERNEL_Shape(back), props);
            // A fillet of radius 0.5 removes 0.25 * (1 - pi/4), about 0.0537, per unit of length.
            // The factor 4 is the length of the first edge, so about 23.785 of the 24 remains.
            EXPECT_NEAR(props.Mass(), 24 - 0.25 * (1 - M_PI / 4) * 4, 1e-6);
            // The tolerance is wide because the fillet itself shifts the centre by about 0.008 in
            // x.
            EXPECT_NEAR(centreOf(back).X(), moved ? 6 : 1, 0.01);
        }
    }
}
