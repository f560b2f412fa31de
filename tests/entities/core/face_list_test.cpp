// Face lists: lookups by id and index, the merged view and the single-face
// form, copies, and the record in both forms with damaged input refused.
#include "entities/core/face_list.h"

#include <memory>
#include <string>
#include <vector>

#include "base/safe_memory.h"
#include "entity_test_support.h"

using entity_testing::EntityTest;
using entity_testing::kAllKinds;
using entity_testing::Stream;

namespace {

// Puts hand-built faces into a list and checks what comes back through lookups, the merged arrays,
// the single combined face, a copy and the record. Most tests start from the same two faces, whose
// coordinates are chosen so that a value names the vertex or normal it came from, and they compare
// a facet as one row of eight indexes. The tests share no list: each builds its own, and the
// damaged records are assembled byte by byte instead of being written by the list.
class FaceListTest : public EntityTest {
  protected:
    // Face 7: a triangle; face 9: a quadrilateral with a fourth normal.
    static void fillTriangleAndQuad(FaceListClass& list)
    {
        // The numbers after the id match what is added below but do not count as elements
        // themselves: the merged view later finds 3 + 4 = 7 vertices, not more.
        list.Init(7, 3, 1, 1);
        for (int i = 0; i < 3; ++i)
            list.AddVertex(7, i, 0, 0);
        const DPt3D up(0, 0, 1);
        list.AddNormal(7, &up);
        // A triangle has -1 in the fourth place of both index groups. Its three corners all name
        // normal 0, which is why combining later makes more normals than the two faces hold.
        list.AddFacet(7, 0, 1, 2, -1, 0, 0, 0, -1);
        list.Init(9, 4, 4, 1);
        for (int i = 0; i < 4; ++i) {
            list.AddVertex(9, 10 + i, 1, 0);
            // The z value is the normal's index, so norms[4].z == 3 in the merged arrays proves
            // that the entry is this face's fourth normal.
            const DPt3D n(0, 1, static_cast<float>(i));
            list.AddNormal(9, &n);
        }
        list.AddFacet(9, 0, 1, 2, 3, 0, 1, 2, 3);
    }

    // Puts the four vertex indexes first and the four normal indexes after them, so one comparison
    // covers the whole facet and a failure prints all eight.
    static std::vector<int> indexes(const FacetStruct& f)
    {
        return {f.vIndex[0], f.vIndex[1], f.vIndex[2], f.vIndex[3],
                f.nIndex[0], f.nIndex[1], f.nIndex[2], f.nIndex[3]};
    }
};

TEST_F(FaceListTest, LookupsFindTheFirstFaceOfAnIdAndAnswerMissingFacesWithEmptyValues)
{
    FaceListClass list;
    list.Init(5, 0, 0, 0);
    list.AddVertex(5, 1, 2, 3);
    auto* second = new PerFaceInfo();
    list.AddFace(second);
    EXPECT_EQ(second->faceId, 1);
    // Makes a duplicate id on purpose. The lookups below must answer for index 0, and the count of
    // one vertex is that face's, since the second has none.
    second->faceId = 5;
    long index = -1;
    EXPECT_EQ(list.FindFace(5, &index), list.FaceAt(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.NumVerts(5), 1);
    // An index equal to the face count is already one past the end; it and -1 both give the id -1.
    EXPECT_EQ(list.GetFaceId(list.NumFaces()), -1);
    EXPECT_EQ(list.GetFaceId(-1), -1);
    EXPECT_EQ(list.NumVerts(42), 0);
    EXPECT_EQ(list.NumFacetsIndex(2), 0);
    EXPECT_EQ(list.VertPtr(42), nullptr);
    EXPECT_EQ(list.FacePtrIndex(9), nullptr);
    EXPECT_EQ(list.AddVertex(42, 1, 1, 1), 0);
    EXPECT_EQ(list.GetExtents(5), nullptr);
    ExtentStruct box;
    box.modelMax = Pt3D(4, 5, 6);
    list.SetExtents(5, &box);
    ASSERT_NE(list.GetExtents(5), nullptr);
    EXPECT_EQ(list.GetExtents(5)->modelMax.y, 5.0);
    // Init of an existing id empties its lists.
    list.Init(5, 0, 0, 0);
    EXPECT_EQ(list.NumVerts(5), 0);
    // Deletion takes one face per call. The first call removes index 0 and the other face 5 moves
    // down into its place; the third call finds none and returns 0.
    EXPECT_EQ(list.DeleteFace(5), 1);
    EXPECT_EQ(list.FindFace(5), list.FaceAt(0));
    EXPECT_EQ(list.DeleteFace(5), 1);
    EXPECT_EQ(list.DeleteFace(5), 0);
    EXPECT_EQ(list.NumFaces(), 0);
}

TEST_F(FaceListTest, AFaceIsFoundByTheIdItHasNowAfterChangesAndDeletions)
{
    FaceListClass list;
    list.Init(1, 0, 0, 0);
    list.Init(2, 0, 0, 0);
    EXPECT_EQ(list.FindFace(2), list.FaceAt(1));
    // The id is changed directly on the face, right after a lookup by the old id succeeded. A
    // lookup that trusted a remembered id would now go wrong for both 2 and 3.
    list.FaceAt(1)->faceId = 3;
    EXPECT_EQ(list.FindFace(2), nullptr);
    EXPECT_EQ(list.FindFace(3), list.FaceAt(1));
    // Removing the face in front moves face 3 from index 1 to index 0, so a remembered position
    // would be stale as well.
    EXPECT_EQ(list.DeleteFace(1), 1);
    long index = -1;
    EXPECT_EQ(list.FindFace(3, &index), list.FaceAt(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.FindFace(1L << 40), nullptr);
}

TEST_F(FaceListTest, TheMergedViewMovesIndexesByTheFacesBeforeAndKeepsMissingCorners)
{
    FaceListClass list;
    fillTriangleAndQuad(list);
    long nv = 0, nf = 0, nn = 0;
    // With null array arguments the call still delivers the counts: 3 + 4 vertices, 2 facets and 1
    // + 4 normals.
    list.GetFacetPtr(&nv, &nf, &nn, nullptr, nullptr, nullptr);
    EXPECT_EQ(nv, 7);
    EXPECT_EQ(nf, 2);
    EXPECT_EQ(nn, 5);
    DPt3D* verts = nullptr;
    DPt3D* norms = nullptr;
    FacetStruct* facets = nullptr;
    list.GetFacetPtr(&nv, &nf, &nn, &verts, &norms, &facets);
    ASSERT_NE(facets, nullptr);
    EXPECT_EQ(indexes(facets[0]), (std::vector<int>{0, 1, 2, -1, 0, 0, 0, -1}));
    // Vertex indexes move by the three vertices of face 7 and normal indexes by its one normal, so
    // vertex 0 becomes 3 and normal 0 becomes 1.
    EXPECT_EQ(indexes(facets[1]), (std::vector<int>{3, 4, 5, 6, 1, 2, 3, 4}));
    EXPECT_EQ(verts[3].x, 10.0f);
    EXPECT_EQ(norms[4].z, 3.0f);
    // The arrays are the list's and are refilled by the next call.
    list.AddVertex(7, 99, 0, 0);
    list.GetFacetPtr(&nv, &nf, &nn, &verts, &norms, &facets);
    EXPECT_EQ(nv, 8);
    // The added vertex takes position 3, where face 9 began before, so that face's first corner is
    // now 4.
    EXPECT_EQ(verts[3].x, 99.0f);
    EXPECT_EQ(facets[1].vIndex[0], 4);
}

TEST_F(FaceListTest, CombiningGivesEveryFacetItsOwnCornersInOneFace)
{
    FaceListClass list;
    fillTriangleAndQuad(list);
    std::unique_ptr<FaceListClass> one(list.CombineFacesToSingleFace());
    ASSERT_EQ(one->NumFaces(), 1);
    EXPECT_EQ(one->GetFaceId(0), 0);
    EXPECT_EQ(one->NumVerts(0), 7);
    // Seven rather than five: the triangle's one normal is copied for each of its three corners,
    // and the quadrilateral brings four.
    EXPECT_EQ(one->NumNorms(0), 7);
    ASSERT_EQ(one->NumFacets(0), 2);
    const FacetStruct* f = one->FacePtr(0);
    const DPt3D* v = one->VertPtr(0);
    // Corners are appended last first, and each facet names its own copies.
    EXPECT_EQ(indexes(f[0]), (std::vector<int>{2, 1, 0, -1, 2, 1, 0, -1}));
    EXPECT_EQ(indexes(f[1]), (std::vector<int>{6, 5, 4, 3, 6, 5, 4, 3}));
    // Place 2 of the first facet names copy 0, which was made from the triangle's last corner, x =
    // 2. Place 3 of the second names copy 3, the last corner of the other face, x = 13.
    EXPECT_EQ(v[f[0].vIndex[2]].x, 2.0f);
    EXPECT_EQ(v[f[1].vIndex[3]].x, 13.0f);
}

TEST_F(FaceListTest, ACopyOwnsItsFacesAndLeavesTheRayBoxesToTheSource)
{
    auto source = std::make_unique<FaceListClass>();
    fillTriangleAndQuad(*source);
    // The block's contents are not read here; what counts is that the copy's pointer is null
    // instead of naming the source's block.
    source->FacePtr(7)[0].rayData = static_cast<RayStruct*>(SafeMalloc(sizeof(RayStruct), 12345));
    ExtentStruct box;
    source->SetExtents(9, &box);
    FaceListClass copy(*source);
    EXPECT_EQ(copy.FacePtr(7)[0].rayData, nullptr);
    EXPECT_NE(copy.GetExtents(9), source->GetExtents(9));
    EXPECT_NE(copy.VertPtr(9), source->VertPtr(9));
    // The source goes before the last checks, so they can pass only on arrays the copy holds
    // itself.
    source.reset();
    EXPECT_EQ(copy.NumVerts(9), 4);
    EXPECT_EQ(copy.VertPtr(9)[3].x, 13.0f);
}

TEST_F(FaceListTest, RecordsRoundTripInBothFormsWithEmptyFacesAndFacesWithoutLists)
{
    for (char kind : kAllKinds) {
        FaceListClass list;
        fillTriangleAndQuad(list);
        list.FindFace(9)->colour = RGB8{10, 20, 30};
        list.Init(11, 0, 0, 0);
        // Unlike face 11, whose lists exist but are empty, this face has no lists at all, and the
        // record has to keep that difference.
        list.AddFace(new PerFaceInfo());
        Stream s;
        ASSERT_EQ(list.Write(s.get(), kind, "Faces"), 1);
        s.rewind();
        FaceListClass read;
        // A face already present shows that reading appends: 1 + 4 = 5 faces, with face 7 at index
        // 1 and the face without lists at index 4.
        read.Init(1, 0, 0, 0);
        ASSERT_EQ(read.Read(s.get(), kind, "Faces"), 1) << int(kind);
        ASSERT_EQ(read.NumFaces(), 5) << int(kind);
        EXPECT_EQ(read.GetFaceId(1), 7);
        EXPECT_EQ(read.FindFace(9)->colour, (RGB8{10, 20, 30}));
        EXPECT_EQ(indexes(read.FacePtr(9)[0]), indexes(list.FacePtr(9)[0]));
        EXPECT_EQ(read.NormPtr(9)[2].z, 2.0f);
        const PerFaceInfo* empty = read.FindFace(11);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->HasLists());
        EXPECT_EQ(empty->NumVertex() + empty->NumNormal() + empty->NumFacets(), 0);
        EXPECT_FALSE(read.FaceAt(4)->HasLists());
    }
}

TEST_F(FaceListTest, DamagedRecordsAreRefusedWithoutAppendingAnything)
{
    // Binary face list: version, faces present, count; then the face record.
    auto u8 = [](std::string& b, unsigned v) { b.push_back(static_cast<char>(v)); };
    auto be16 = [&](std::string& b, unsigned v) {
        u8(b, v >> 8);
        u8(b, v & 0xFF);
    };
    // The cast to unsigned turns -1 into four 0xFF bytes, high half first, so negative counts and
    // indexes can be written too.
    auto be32 = [&](std::string& b, long v) {
        const unsigned long u = static_cast<unsigned long>(v);
        be16(b, (u >> 16) & 0xFFFF);
        be16(b, u & 0xFFFF);
    };
    // One face with three vertices, no normals and one facet.
    auto face = [&](long vertexCount, std::vector<long> facet, long facetCount = 1) {
        std::string b;
        be16(b, 1);
        be32(b, 1);
        be32(b, 1);
        be16(b, 1);
        be32(b, 4);
        u8(b, 1);
        u8(b, 2);
        u8(b, 3);
        be32(b, 1);
        be32(b, 1);
        be32(b, 1);
        be32(b, 0);
        be32(b, vertexCount);
        // Nine coordinates are written for any positive count, so a declared count of 100000000
        // has data for just three vertices behind it.
        for (int i = 0; i < 3 * 3 && vertexCount > 0; ++i)
            be32(b, 0);
        be32(b, 0);
        be32(b, facetCount);
        for (long x : facet)
            be32(b, x);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<long> good = {0, 1, 2, -1, -1, -1, -1, -1};
    // Three vertices allow the indexes 0 to 2, so 3 is the first one too high. The negative case
    // uses -2 because -1 is the valid mark of a missing corner. The vertices start at byte 39 and
    // take 36 bytes, so cutting at 60 ends the record inside them.
    const Case cases[] = {
        {"vertex index past the vertices", face(3, {0, 1, 3, -1, -1, -1, -1, -1})},
        {"negative vertex index", face(3, {0, -2, 1, -1, -1, -1, -1, -1})},
        {"normal index without normals", face(3, {0, 1, 2, -1, 0, -1, -1, -1})},
        {"vertex count beyond the file", face(100000000, good)},
        {"negative facet count", face(3, good, -1)},
        {"record cut short", face(3, good).substr(0, 60)},
    };
    for (const Case& c : cases) {
        // Without this, a message logged by an earlier case could satisfy the check of a later
        // one.
        m_logged.clear();
        Stream s;
        Stream::fill(s, c.bytes);
        FaceListClass read;
        // The count must stay at this one face, which shows both that nothing was appended and
        // that the old content survives a refusal.
        read.Init(3, 0, 0, 0);
        EXPECT_EQ(read.Read(s.get(), 11), 0) << c.what;
        EXPECT_EQ(read.NumFaces(), 1) << c.what;
        EXPECT_TRUE(loggedContains("Face list")) << c.what;
    }
    // The good face is read, to show the cases differ only by their damage.
    Stream s;
    Stream::fill(s, face(3, good));
    FaceListClass read;
    EXPECT_EQ(read.Read(s.get(), 11), 1);
    EXPECT_EQ(read.NumFacets(4), 1);
}

TEST_F(FaceListTest, ARecordOfAnotherVersionReadsNothing)
{
    Stream s;
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end. The first two bytes hold version 2, where the accepted record above has 1.
    Stream::fill(s, std::string("\x00\x02\x00\x00\x00\x01", 6));
    FaceListClass read;
    EXPECT_EQ(read.Read(s.get(), 11), 0);
    EXPECT_EQ(read.NumFaces(), 0);
}

} // namespace
