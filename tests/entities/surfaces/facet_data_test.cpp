// The facet set of entities: reversal, handing out, counting, and the
// inline facet form with its checks.
#include <array>
#include <cstring>
#include <map>

#include "base/safe_memory.h"
#include "entities/core/links.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/plane_surface.h"
#include "kernel/hidden_lines.h"
#include "surface_test_support.h"

namespace {

FacetStruct facet(std::array<int32_t, 4> v, std::array<int32_t, 4> n)
{
    // The braces zero the members that are not set here. An index of -1 in the fourth place makes
    // the facet a triangle.
    FacetStruct f{};
    for (int c = 0; c < 4; ++c) f.vIndex[c] = v[static_cast<size_t>(c)], f.nIndex[c] = n[static_cast<size_t>(c)];
    return f;
}

// The indexes are copied into an array so that one EXPECT_EQ compares all four and prints them
// when they differ.
std::array<int32_t, 4> verts(const FacetStruct& f) { return {f.vIndex[0], f.vIndex[1], f.vIndex[2], f.vIndex[3]}; }
std::array<int32_t, 4> norms(const FacetStruct& f) { return {f.nIndex[0], f.nIndex[1], f.nIndex[2], f.nIndex[3]}; }

// A facet list of one face: three vertices, three normals, one triangle.
void fillTriangleFace(FaceListClass& list, long id)
{
    // The three counts are vertices, normals and facets, and they match what is added below. The
    // id names the face, so calling this again with another id adds a second face to the same
    // list.
    list.Init(id, 3, 3, 1);
    list.AddVertex(id, 0, 0, 0);
    list.AddVertex(id, 1, 0, 0);
    list.AddVertex(id, 0, 1, 0);
    DPt3D up(0, 0, 1);
    // The normals are equal but stored once per corner, so that the normal indexes 0, 1, 2 of the
    // facet below are distinct and a change of their order shows.
    for (int i = 0; i < 3; ++i) list.AddNormal(id, &up);
    list.AddFacet(id, 0, 1, 2, -1, 0, 1, 2, -1);
}

// Solids as the facet drawing's faceList slot hands them out.
std::map<EntData*, FaceListClass*>& solidLists()
{
    // The map holds plain pointers and owns nothing; the lists belong to the test bodies that
    // enter them.
    static std::map<EntData*, FaceListClass*> lists;
    return lists;
}

class FacetDataTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        // The map outlives each test, while the entities and lists in it are locals of the test
        // bodies. Without the clearing, a new entity at an old address could be given a list that
        // is gone.
        solidLists().clear();
        auto previous = RND_FacetHooks().faceList;
        static decltype(previous) kept;
        kept = previous;
        RND_FacetHooks().faceList = [](EntData* e) -> FaceListClass* {
            auto it = solidLists().find(e);
            if (it != solidLists().end()) return it->second;
            return kept != nullptr ? kept(e) : nullptr;
        };
    }
};

}  // namespace

// A triangle swaps its first and third corners and keeps the -1 in the fourth place; reversing all
// four places would bring the -1 to the front. A quadrilateral reverses all four. The normal
// indexes turn with the vertex indexes, so each corner keeps its own normal.
TEST(FlipFacets, TurnsTrianglesAndQuadrilateralsRoundAndBackAgain)
{
    struct Case {
        FacetStruct in;
        std::array<int32_t, 4> vertsOut, normsOut;
    } cases[] = {
        {facet({5, 6, 7, -1}, {1, 2, 3, -1}), {7, 6, 5, -1}, {3, 2, 1, -1}},
        {facet({1, 2, 3, 4}, {5, 6, 7, 8}), {4, 3, 2, 1}, {8, 7, 6, 5}},
    };
    for (const Case& c : cases) {
        FacetStruct f = c.in;
        FlipFacets(1, &f);
        EXPECT_EQ(verts(f), c.vertsOut);
        EXPECT_EQ(norms(f), c.normsOut);
        FlipFacets(1, &f);
        EXPECT_EQ(verts(f), verts(c.in)) << "twice gives the facet back";
        EXPECT_EQ(norms(f), norms(c.in));
    }
}

TEST_F(FacetDataTest, ReversingASurfaceNegatesItsNormalsAndTurnsItsFacetsTwiceBack)
{
    ASurfClass surface;
    // The facets are put in by hand, so the expected indexes are known exactly. The face has id 4
    // but is read back at index 0: the FacePtrIndex and NormPtrIndex calls below take the position
    // in the list, not the id.
    fillTriangleFace(*surface.Facets(), 4);
    SURFU_ReverseFacetPtr(&surface);
    FaceListClass& list = *surface.Facets();
    EXPECT_EQ(verts(list.FacePtrIndex(0)[0]), (std::array<int32_t, 4>{2, 1, 0, -1}));
    EXPECT_FLOAT_EQ(list.NormPtrIndex(0)[0].z, -1.0f);
    SURFU_ReverseFacetPtr(&surface);
    EXPECT_EQ(verts(list.FacePtrIndex(0)[0]), (std::array<int32_t, 4>{0, 1, 2, -1}));
    EXPECT_FLOAT_EQ(list.NormPtrIndex(0)[0].z, 1.0f);
}

TEST_F(FacetDataTest, ReversingASolidTurnsTheFacetsOfItsList)
{
    TestEntity solid(ENT_SOLID);
    FaceListClass list;
    fillTriangleFace(list, 1);
    // A solid's facets come from the faceList hook, not from the entity itself. The reversal has
    // to work on the list that the hook returns, since the checks below read that same list.
    solidLists()[&solid] = &list;
    SURFU_ReverseFacetPtr(&solid);
    EXPECT_EQ(verts(list.FacePtrIndex(0)[0]), (std::array<int32_t, 4>{2, 1, 0, -1}));
    // The last of the three normals is looked at, which shows that the negation goes on past the
    // first.
    EXPECT_FLOAT_EQ(list.NormPtrIndex(0)[2].z, -1.0f);
}

TEST_F(FacetDataTest, APlaneSurfaceHandsOutNoFacetsWithOrWithoutForce)
{
    SurfClass plane;
    for (short force : {0, 1, 2}) {
        // The pointers and counts start with values that are neither null nor zero, so the checks
        // pass only if the call itself resets them, even though it returns 0.
        FacetStruct* f = reinterpret_cast<FacetStruct*>(1);
        DPt3D* v = reinterpret_cast<DPt3D*>(1);
        DPt3D* n = reinterpret_cast<DPt3D*>(1);
        long nv = 9, nf = 9, nn = 9;
        EXPECT_EQ(SURFU_GetFacetPtr(&plane, &f, &nv, &nf, &nn, &v, &n, force), 0);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(nv + nf + nn, 0) << "force " << force;
    }
}

TEST_F(FacetDataTest, AGroupCountsTheFacetsOfItsLiveMembersOnly)
{
    TestEntity group(ENT_GROUP);
    TestEntity first(ENT_SOLID), second(ENT_SOLID), gone(ENT_SOLID);
    FaceListClass a, b, c;
    fillTriangleFace(a, 1);
    fillTriangleFace(b, 1);
    fillTriangleFace(b, 2);
    fillTriangleFace(c, 1);
    solidLists()[&first] = &a;
    solidLists()[&second] = &b;
    solidLists()[&gone] = &c;
    for (EntData* m : {static_cast<EntData*>(&first), static_cast<EntData*>(&second), static_cast<EntData*>(&gone)})
        LINK_AddPCLink(m, &group, LINK_GROUP, 0, 1);
    // The member is marked as deleted after it was linked, so it is still in the group when the
    // facets are counted. Counting it too would give 12 vertices and 4 facets instead of 9 and 3,
    // which come from one face in the first list and two in the second.
    gone.SetDeleted(1);
    long nv = 0, nf = 0;
    SURFU_GetFacetCounts(&group, &nv, &nf);
    EXPECT_EQ(nv, 9);
    EXPECT_EQ(nf, 3);
    // The links join entities that are locals of this test, so they are taken off while those
    // still exist.
    LINK_RemoveLinks(&group, 0, 0);
}

TEST_F(FacetDataTest, CountingTheFacetsOfASurfaceFacetsNothing)
{
    auto surface = bicubicSurface();
    // Starting at 5 shows that the call writes the zeros, and does not just leave the counts alone
    // when there are no facets yet.
    long nv = 5, nf = 5;
    SURFU_GetFacetCounts(surface.get(), &nv, &nf);
    EXPECT_EQ(nv, 0);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(surface->Facets()->NumFaces(), 0) << "counting faceted the surface";
}

TEST_F(FacetDataTest, HandingOutTheFacetsOfASurfaceFacetsItOnce)
{
    auto surface = bicubicSurface();
    FacetStruct* f = nullptr;
    DPt3D *v = nullptr, *n = nullptr;
    long nv = 0, nf = 0, nn = 0;
    ASSERT_EQ(SURFU_GetFacetPtr(surface.get(), &f, &nv, &nf, &nn, &v, &n, 0), 1);
    EXPECT_GT(nf, 0);
    EXPECT_EQ(surface->Surf().facetState, 0);
    for (long i = 0; i < nf; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_LT(f[i].vIndex[c], nv);
    const FacetStruct* first = f;
    ASSERT_EQ(SURFU_GetFacetPtr(surface.get(), &f, &nv, &nf, &nn, &v, &n, 0), 1);
    // The same address means that the second call used the arrays already there; a facetState of
    // 0, checked above, marks them as valid.
    EXPECT_EQ(f, first) << "valid facets are handed out again, not remade";
}

// A new display resolution drops what the kernel keeps of the surface's
// faceting, the hidden lines computed from it among them, so that the next
// computation makes them anew.
TEST_F(FacetDataTest, ANewResolutionDropsTheSurfacesKeptHiddenLines)
{
    // The cache is shared by the whole program, so entries of earlier tests would spoil the count
    // of exactly one below.
    KERNEL_ClearHiddenLineCache();
    auto surface = bicubicSurface();
    BODY* body = static_cast<BODY*>(GEI_GetEntity(surface.get()));
    ASSERT_NE(body, nullptr);
    HiddenLineView view;
    view.eye = Pt3D(10, 10, 10);
    HiddenLineResult result;
    ASSERT_EQ(GEI_PolyHiddenLines({body}, view, {}, &result), 1);
    ASSERT_EQ(KERNEL_HiddenLineCacheStats().entries, 1);
    // The new resolution always differs from the present one: 4 becomes 3 and any other value
    // becomes 4. Setting the same value again would not test a change.
    surface->SetResolution(static_cast<unsigned char>(surface->m_flags.resolution == 4 ? 3 : 4));
    EXPECT_EQ(KERNEL_HiddenLineCacheStats().entries, 0);
}

TEST_F(FacetDataTest, AnEntityWithoutFacetsWritesNothing)
{
    for (char kind : kRecordKinds) {
        RecordStream s;
        ASurfClass surface;
        // Having nothing to write counts as success: the result is 1 although the stream stays
        // empty.
        EXPECT_EQ(SURFU_WriteFacetData(s.get(), kind, &surface), 1);
        EXPECT_TRUE(s.bytes().empty()) << int(kind);
    }
}

TEST_F(FacetDataTest, AZeroCountReadsAsNoArrays)
{
    RecordStream s;
    DPt3D *v = reinterpret_cast<DPt3D*>(1), *n = reinterpret_cast<DPt3D*>(1);
    FacetStruct* f = reinterpret_cast<FacetStruct*>(1);
    // Each case has a single zero in a different place, since one missing array is enough to make
    // the whole set unusable. Nothing was written to the stream, so the answer has to come from
    // the counts.
    for (auto counts : {std::array<long, 3>{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}) {
        EXPECT_EQ(SURFU_ReadFacetData(s.get(), 2, counts[0], counts[1], counts[2], &v, &n, &f), 0);
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(f, nullptr);
    }
}

TEST_F(FacetDataTest, AThreeVertexMeshReadsEveryFacetAsATriangle)
{
    for (char kind : kRecordKinds) {
        RecordStream s;
        for (int i = 0; i < 9; ++i) FILEIO_write_float(s.get(), kind, float(i));  // three vertices
        for (int i = 0; i < 3; ++i) FILEIO_write_float(s.get(), kind, 1.0f);      // one normal
        // The facet is written as vertex indexes 0, 1, 2, 2 and normal indexes 0, 0, 0, 0, with no
        // -1 in it. With only three vertices in the mesh the reader has to put -1 into both fourth
        // places itself.
        for (long x : {0L, 1L, 2L, 2L, 0L, 0L, 0L, 0L}) FILEIO_write_long(s.get(), kind, x);
        s.rewind();
        DPt3D *v = nullptr, *n = nullptr;
        FacetStruct* f = nullptr;
        ASSERT_EQ(SURFU_ReadFacetData(s.get(), kind, 3, 1, 1, &v, &n, &f), 1) << int(kind);
        EXPECT_EQ(f[0].vIndex[3], -1);
        EXPECT_EQ(f[0].nIndex[3], -1);
        EXPECT_EQ(f[0].rayData, nullptr);
        // The arrays that a successful read returns belong to the caller, who frees each one.
        SafeFree(reinterpret_cast<long*>(v));
        SafeFree(reinterpret_cast<long*>(n));
        SafeFree(reinterpret_cast<long*>(f));
    }
}

TEST_F(FacetDataTest, FacetDataWithCountsBeyondTheBlockOrBadIndexesIsRefusedAndPassedOver)
{
    struct Case {
        const char* what;
        long vertices, normals, facets;
        // With three vertices the valid indexes are 0 to 2, so 3 is the first one too large. The
        // overflowing count is just under 2^62: at three floats of four bytes each, its size is
        // about three times 2^64 and would wrap to a small number if multiplied unchecked.
        long badIndex;  // written as the first vertex index
    } cases[] = {
        {"a count larger than the block", 1000000, 1, 1, 0},
        {"a count whose size overflows", 0x3fffffffffffffffL, 1, 1, 0},
        {"a vertex index past the vertices", 3, 1, 1, 3},
        {"a negative vertex index", 3, 1, 1, -5},
    };
    for (const Case& c : cases) {
        RecordStream s;
        const char kind = 2;
        // The block holds three vertices, one normal and one facet in every case, so the first two
        // cases claim more than is there, while the last two have true counts and one bad index.
        for (int i = 0; i < 9 + 3; ++i) FILEIO_write_float(s.get(), kind, 0.5f);
        for (long x : {c.badIndex, 1L, 2L, -1L, 0L, 0L, 0L, -1L}) FILEIO_write_long(s.get(), kind, x);
        const long end = std::ftell(s.get());
        // This number stands right after the block like the next item of a file. Reading it back
        // at the end shows that a refused block does not put the reading of what follows out of
        // step.
        FILEIO_write_short(s.get(), kind, 4321);
        s.rewind();
        DPt3D *v = nullptr, *n = nullptr;
        FacetStruct* f = nullptr;
        EXPECT_EQ(SURFU_ReadFacetData(s.get(), kind, c.vertices, c.normals, c.facets, &v, &n, &f, end), 0) << c.what;
        EXPECT_EQ(f, nullptr) << c.what;
        EXPECT_EQ(std::ftell(s.get()), end) << c.what << ": the stream is not at the block's end";
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4321) << c.what;
    }
}

TEST_F(FacetDataTest, WrittenFacetDataReadsBackTheSameFacets)
{
    ASurfClass surface;
    fillTriangleFace(*surface.Facets(), 3);
    // The list was filled by hand, so the surface is told that its facets are valid; 0 is the
    // state it also has after SURFU_GetFacetPtr has faceted it.
    surface.Surf().facetState = 0;
    for (char kind : kRecordKinds) {
        RecordStream s;
        SURFU_WriteFacetData(s.get(), kind, &surface);
        s.rewind();
        DPt3D *v = nullptr, *n = nullptr;
        FacetStruct* f = nullptr;
        // The reader takes the counts as arguments and does not find them in the block, so they
        // must be those of the face filled in above: three vertices, three normals, one facet.
        ASSERT_EQ(SURFU_ReadFacetData(s.get(), kind, 3, 3, 1, &v, &n, &f), 1) << int(kind);
        EXPECT_FLOAT_EQ(v[1].x, 1.0f);
        EXPECT_EQ(verts(f[0]), (std::array<int32_t, 4>{0, 1, 2, -1}));
        SafeFree(reinterpret_cast<long*>(v));
        SafeFree(reinterpret_cast<long*>(n));
        SafeFree(reinterpret_cast<long*>(f));
    }
}

TEST_F(FacetDataTest, AnyNonZeroForceFlagFacetsTheSurfaceAgain)
{
    auto surface = bicubicSurface();
    FacetStruct* f = nullptr;
    DPt3D *v = nullptr, *n = nullptr;
    long nv = 0, nf = 0, nn = 0;
    // The first call, without force, gives the surface facets, so that there is a face to mark in
    // the loop.
    ASSERT_EQ(SURFU_GetFacetPtr(surface.get(), &f, &nv, &nf, &nn, &v, &n, 0), 1);
    for (short force : {1, 2}) {
        // The state is set to valid before each forced call. Otherwise a new faceting could come
        // from a stale state and would say nothing about the force flag.
        surface->Surf().facetState = 0;
        surface->Facets()->FaceAt(0)->faceId = 99;  // a mark that a new faceting removes
        ASSERT_EQ(SURFU_GetFacetPtr(surface.get(), &f, &nv, &nf, &nn, &v, &n, force), 1) << force;
        EXPECT_NE(surface->Facets()->FaceAt(0)->faceId, 99) << "force " << force << " did not facet again";
    }
}

TEST_F(FacetDataTest, TheFacetDumpNeverWritesIntoTheCurrentFolder)
{
    auto surface = bicubicSurface();
    // The surface is given facets first, so that the dump has something to write.
    surface->CalcFacets();
    // A file left in the folder earlier would look like one written by the dump, so it is removed
    // before the call.
    std::remove("facet.debug");
    SURFU_DebugFacetData(surface.get());
    FILE* here = std::fopen("facet.debug", "r");
    EXPECT_EQ(here, nullptr) << "a file of that name in the current folder could be anyone's";
    if (here != nullptr) std::fclose(here);
}
