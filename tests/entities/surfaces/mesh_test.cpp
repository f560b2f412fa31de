// The mesh entity: construction and filling, its record, undo of its data,
// grids, extrusions and curve meshes, the normal operations, and its edits
// (vertex moves, copies, reversal, exploding).
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"
#include "surface_test_support.h"

namespace {

// Drives MeshClass through its constructors, fillers, record round trips, undo and edits, and
// reads the results straight from its facet, vertex and normal arrays. A facet holds indices into
// the vertex and normal arrays, with -1 in the fourth slot of a triangle, so many checks compare
// index lists or the points behind them. MeshTest points the global document and undo lists at its
// own members, so that links, regeneration and undo work on a private document, and TearDown has
// to put back what SetUp replaced.
Matrix4 translation(double x, double y, double z) { return Matrix4().translate(x, y, z); }
Matrix4 scaling(double x, double y, double z) { return Matrix4().scale(x, y, z); }

// The document's entities in order.
std::vector<EntData*> entities(const EntListClass& list)
{
    std::vector<EntData*> all;
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = list.GetNext(e)) all.push_back(e->Data());
    return all;
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Compares coordinate by coordinate, so the points may differ by the tolerance on all three axes
// at once. The default leaves room for rounding in stored vertices, which take 12 bytes for three
// coordinates.
bool closeTo(const Pt3D& a, const Pt3D& b, double tolerance = 1e-5)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Returns all four slots, the -1 of a triangle included, so a triangle never compares equal to a
// four-cornered facet.
std::vector<int32_t> indices(const FacetStruct& f, bool normals)
{
    const int32_t* p = normals ? f.nIndex : f.vIndex;
    return {p[0], p[1], p[2], p[3]};
}

// Whether every facet winds the way its first corner normal points.
bool windingsAgreeWithNormals(MeshClass& m)
{
    for (long i = 0; i < m.NumFacets(); ++i) {
        const FacetStruct& f = m.Facets()[i];
        // The first three corners stand for the whole facet; a fourth corner is not looked at.
        const Pt3D g = V3TriNormal(Pt3D(m.Vertices()[f.vIndex[0]]), Pt3D(m.Vertices()[f.vIndex[1]]),
                                   Pt3D(m.Vertices()[f.vIndex[2]]));
        // A product of zero fails as well, so a normal lying in the plane of its facet does not
        // pass.
        if (dot(g, Pt3D(m.Normals()[f.nIndex[0]])) <= 0) return false;
    }
    // A mesh without facets gets here too and counts as agreeing.
    return true;
}

class MeshTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        // The polygon hooks are copied before MESH_InstallHooks runs. Copied afterwards, they
        // could already be the installed ones, and TearDown would then restore nothing.
        m_polyHooks = POLY_MeshHooks();
        MESH_InstallHooks();
        m_savedList = thelist;
        thelist = &m_doc;
        m_savedUndo = undo;
        undo = &m_undo;
    }
    void TearDown() override
    {
        // Undo records may refer to entities of the document, so they are cleared before the
        // entities are freed. Both lists are emptied while the global pointers still lead to them.
        m_undo.Clear();
        m_doc.FreeList(1);
        thelist = m_savedList;
        undo = m_savedUndo;
        POLY_MeshHooks() = m_polyHooks;
        ENT_RegisterKind(ENT_MESH, nullptr);
        SurfaceTest::TearDown();
    }

    // A line in the document.
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        // The tests leave the line to m_doc, which TearDown empties.
        auto* l = new LineClass(a, b);
        m_doc.Insert(l);
        return l;
    }
    // A mesh in the document.
    MeshClass* inDocument(MeshClass* m)
    {
        m_doc.Insert(m);
        return m;
    }
    // A curve mesh through the curves in this order.
    MeshClass* curveMesh(const std::vector<EntData*>& curves, double density, short mode)
    {
        auto* m = inDocument(new MeshClass());
        // The sub-kind, links, row count and density all have to be in place before Regen, which
        // builds the facets from them. The row count must equal the number of linked curves: two
        // curves at density 5 give 2 * 5 = 10 vertices.
        m->m_flags.SetSubType(MESH_CURVES);
        m->Data().meshMode = mode;
        for (EntData* c : curves) LINK_AddPCLink(c, m, LINK_CMESH, 0, 1);
        m->Data().gridRows = static_cast<double>(curves.size());
        m->Data().density = density;
        m->Regen();
        return m;
    }

    EntListClass m_doc;
    UndoList m_undo;
    EntListClass* m_savedList = nullptr;
    UndoList* m_savedUndo = nullptr;
    PolyMeshHooks m_polyHooks;
};

// The first four points run round a unit square, counter-clockwise seen from +z, so its normal is
// (0, 0, 1). The fifth lets a count of 5 be passed without reading past the array.
const Pt3D kSquare[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(2, 2, 0)};

}  // namespace

TEST_F(MeshTest, NodeConstructorsMakeOneFacetOrAnEmptyMesh)
{
    const Pt3D up(0, 0, 1);
    // With a normal given, every corner uses normal 0. Without one, the first three corners use
    // normals 0, 1 and 2, and the fourth corner of a square goes back to 0. Five nodes make no
    // facet in either case.
    const struct {
        long count;
        bool withNormal;
        long facets;
        std::vector<int32_t> vert, norm;
    } cases[] = {
        {3, true, 1, {0, 1, 2, -1}, {0, 0, 0, -1}},
        {4, true, 1, {0, 1, 2, 3}, {0, 0, 0, 0}},
        {3, false, 1, {0, 1, 2, -1}, {0, 1, 2, -1}},
        {4, false, 1, {0, 1, 2, 3}, {0, 1, 2, 0}},
        {5, true, 0, {}, {}},
        {5, false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        MeshClass m = c.withNormal ? MeshClass(kSquare, c.count, &up) : MeshClass(kSquare, c.count);
        SCOPED_TRACE(testing::Message() << c.count << " nodes, normal given " << c.withNormal);
        EXPECT_EQ(m.m_flags.subType, MESH_NODES);
        ASSERT_EQ(m.NumFacets(), c.facets);
        // An empty mesh has no facet or normal to index, so the checks further down would read
        // outside its arrays.
        if (c.facets == 0) {
            EXPECT_EQ(m.NumVertices(), 0);
            continue;
        }
        EXPECT_EQ(m.NumVertices(), c.count);
        EXPECT_EQ(m.GetNumDefPts(), c.count);
        EXPECT_EQ(indices(m.Facets()[0], false), c.vert);
        EXPECT_EQ(indices(m.Facets()[0], true), c.norm);
        EXPECT_TRUE(closeTo(Pt3D(m.Normals()[0]), up));
    }
}

TEST_F(MeshTest, ArrayConstructorCopiesOnlyWhenEveryArrayIsThere)
{
    MeshClass source(kSquare, 4);
    const struct {
        bool facets, vertices, normals;
        long expected;
    } cases[] = {{true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
    for (const auto& c : cases) {
        // Three normals are enough although the source has four vertices: the normal indices of
        // its facet are 0, 1, 2, 0, so none goes beyond 2.
        MeshClass m(c.facets ? source.Facets() : nullptr, 1, c.vertices ? source.Vertices() : nullptr, 4,
                    c.normals ? source.Normals() : nullptr, 3);
        EXPECT_EQ(m.NumFacets(), c.expected);
        EXPECT_EQ(m.m_flags.subType, MESH_NODES);
    }
}

TEST_F(MeshTest, FourPointAddFacetAddsTheSecondTriangleOnlyWhenTheLastPointIsApart)
{
    // The last point is measured against the first. At (0.00005, 0, 0) it is close enough to count
    // as the same point, and one triangle results; at (0, 1, 0) a second triangle is added, for 6
    // vertices in all.
    const struct {
        Pt3D p3;
        long facets;
    } cases[] = {{Pt3D(0.00005, 0, 0), 1}, {Pt3D(0, 1, 0), 2}};
    for (const auto& c : cases) {
        MeshClass m;
        EXPECT_EQ(m.AddFacet(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), c.p3), 1);
        EXPECT_EQ(m.NumFacets(), c.facets);
        EXPECT_EQ(m.NumVertices(), 3 * c.facets) << "every corner has its own vertex";
        EXPECT_EQ(m.NumNormals(), 3 * c.facets);
        for (long i = 0; i < m.NumFacets(); ++i) EXPECT_EQ(m.Facets()[i].vIndex[3], -1);
    }
}

TEST_F(MeshTest, FirstAddFacetLeavesRoomBeyondItsNeedAndAppendingKeepsTheArrays)
{
    MeshClass m;
    const Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    ASSERT_EQ(m.AddFacet(3, tri, 0), 1);
    // Three vertices of 12 bytes take 36; the further 12288 bytes hold another 1024 vertices.
    EXPECT_EQ(m.VertexBytes(), 12 * 3 + 12288);
    // The spare 1024 vertices are used up after 341 more triangles, so 5000 additions make the
    // array grow, and what was stored earlier has to survive that.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(m.AddFacet(3, tri, 0), 1);
    EXPECT_EQ(m.NumFacets(), 5001);
    // Each triangle brings three vertices of its own, so facet 5000 starts at 3 * 5000 = 15000,
    // and 15001 and 15002 are its second and third corners.
    EXPECT_EQ(m.Facets()[5000].vIndex[0], 15000);
    EXPECT_TRUE(closeTo(Pt3D(m.Vertices()[15001]), tri[1]));
    EXPECT_TRUE(closeTo(Pt3D(m.Normals()[15002]), Pt3D(0, 0, 1)));
}

TEST_F(MeshTest, RecordOfEverySubKindReadsBackEqualInEveryForm)
{
    for (unsigned char kind : {MESH_NODES, MESH_PARAM_CURVES, MESH_OLD_CURVES, MESH_EXTRUDED, MESH_CURVES,
                               MESH_CURVES_COPY})
        for (char form : kRecordKinds) {
            MeshClass m(kSquare, 4);
            m.m_flags.SetSubType(kind);
            // The mesh read into starts out empty, so these values can reach it only through the
            // record.
            m.Data().reversed = 1;
            m.Data().meshMode = 3;
            m.Data().extrudeVector = Pt3D(1, 2, 3);
            m.Data().gridRows = 3;
            m.Data().density = 17;
            RecordStream s;
            ASSERT_EQ(m.WriteOther(s.get(), form, 6), ENT_IO_DONE);
            // The marker behind the record shows whether the read stops exactly at its end. One
            // field too few or too many would leave the stream elsewhere, and 4321 would not come
            // back.
            FILEIO_write_short(s.get(), form, 4321);
            s.rewind();
            MeshClass back;
            SCOPED_TRACE(testing::Message() << "sub-kind " << int(kind) << ", form " << int(form));
            ASSERT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << "the next record does not read";
            EXPECT_EQ(back.Data().reversed, 1);
            EXPECT_EQ(back.Data().meshMode, 3);
            EXPECT_TRUE(closeTo(back.Data().extrudeVector, Pt3D(1, 2, 3)));
            EXPECT_EQ(back.Data().gridRows, 3);
            EXPECT_EQ(back.Data().density, 17);
            ASSERT_EQ(back.NumFacets(), 1);
            ASSERT_EQ(back.NumVertices(), 4);
            ASSERT_EQ(back.NumNormals(), 4);
            EXPECT_EQ(indices(back.Facets()[0], false), indices(m.Facets()[0], false));
            EXPECT_EQ(indices(back.Facets()[0], true), indices(m.Facets()[0], true));
            for (long i = 0; i < 4; ++i) EXPECT_TRUE(closeTo(Pt3D(back.Vertices()[i]), kSquare[i]));
        }
}

TEST_F(MeshTest, RecordOfAnotherVersionIsSkippedAndLeavesTheMeshEmpty)
{
    for (char form : kRecordKinds) {
        MeshClass m(kSquare, 3);
        RecordStream s;
        ASSERT_EQ(m.WriteOther(s.get(), form, 6), ENT_IO_DONE);
        FILEIO_write_short(s.get(), form, 4321);
        std::string bytes = s.bytes();
        // The version follows the block length; 2 written in its place.
        s.rewind();
        // Reading the block length moves the stream on to the version, so its position is found
        // without assuming how many bytes the length takes in this form.
        FILEIO_GetDataSize(s.get(), form);
        const long versionAt = FILEIO_Tell(s.get());
        // Writing 2 to a separate stream gives its bytes as this form stores them. They replace
        // the same number of bytes, so the record stays as long as its block length says.
        RecordStream probe;
        FILEIO_write_short(probe.get(), form, 2);
        const std::string two = probe.bytes();
        bytes.replace(static_cast<size_t>(versionAt), two.size(), two);
        RecordStream patched;
        RecordStream::fill(patched, bytes);
        // The target starts with a facet of its own, so the zero counts show that a skipped record
        // empties the mesh and does not merely leave it alone.
        MeshClass back(kSquare, 4);
        EXPECT_EQ(back.ReadOther(patched.get(), form), ENT_IO_SKIPPED) << "form " << int(form);
        EXPECT_EQ(back.NumFacets(), 0);
        EXPECT_EQ(back.NumVertices(), 0);
    }
}

TEST_F(MeshTest, MeshWithoutFacetsWritesNothingAfterTheReservedByte)
{
    for (char form : {char(11), char(2)}) {
        MeshClass empty;
        RecordStream s;
        ASSERT_EQ(empty.WriteOther(s.get(), form, 6), ENT_IO_DONE);
        // Block length, version, three counts, reversed, mode, three shorts,
        // two points, eight doubles, the reserved byte.
        const size_t head = form == 2 ? 4 : 0;
        // Without the block length the sum is 2 + 12 + 1 + 2 + 6 + 48 + 56 + 1 = 128 bytes. Form 2
        // adds 4 for the length and gives 132; form 11 adds none.
        EXPECT_EQ(s.bytes().size(), head + 2 + 3 * 4 + 1 + 2 + 3 * 2 + 6 * 8 + 7 * 8 + 1);
        s.rewind();
        MeshClass back;
        EXPECT_EQ(back.ReadOther(s.get(), form), ENT_IO_DONE);
        EXPECT_EQ(back.NumFacets(), 0);
    }
}

TEST_F(MeshTest, RecordWithIndicesBeyondTheCountsLeavesTheMeshWithoutFacets)
{
    for (char form : kRecordKinds) {
        MeshClass m(kSquare, 3);
        // Valid indices are 0 to 2. Writing still reports success with the 7 in place, so it is
        // the read that has to notice it and drop the arrays.
        m.Facets()[0].vIndex[1] = 7;  // beyond the three vertices
        RecordStream s;
        ASSERT_EQ(m.WriteOther(s.get(), form, 6), ENT_IO_DONE);
        FILEIO_write_short(s.get(), form, 4321);
        s.rewind();
        MeshClass back;
        back.ReadOther(s.get(), form);
        EXPECT_EQ(back.NumFacets(), 0) << "form " << int(form);
        EXPECT_EQ(back.NumVertices(), 0);
    }
}

TEST_F(MeshTest, UndoOfAParameterChangePutsTheValueAndTheFacetsBack)
{
    const struct {
        const char* what;
        void (*change)(MeshClass&);
    } cases[] = {
        {"density", [](MeshClass& m) { m.Data().density = 12; }},
        {"extrude vector", [](MeshClass& m) { m.Data().extrudeVector = Pt3D(0, 0, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass* profile = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        auto* m = inDocument(new MeshClass());
        m->m_flags.SetSubType(MESH_EXTRUDED);
        m->Data().extrudeVector = Pt3D(0, 0, 1);
        m->Data().density = 5;
        LINK_AddPCLink(profile, m, LINK_EXTRUDE_MESH, 0, 1);
        m->Regen();
        ASSERT_EQ(m->NumFacets(), 4);
        // Vertex 5 lies on the extruded side and moves with the extrude vector, which does not
        // alter the number of facets. The density does alter that number, so count and vertex
        // together reveal either change.
        const Pt3D top(m->Vertices()[5]);
        m_undo.InitList("change");
        // Undo has to be called after InitList and before the change, so that the open list takes
        // the old values.
        m->Undo(6, 0);
        c.change(*m);
        m->Regen();
        m_undo.CloseList();
        EXPECT_NE(m->NumFacets() == 4 && closeTo(Pt3D(m->Vertices()[5]), top), true) << "the change changed the facets";
        // The test calls no Regen after this, so undo itself has to bring back the facets along
        // with the parameters.
        m_undo.PerformUndo(0);
        EXPECT_EQ(m->Data().density, 5);
        EXPECT_TRUE(closeTo(m->Data().extrudeVector, Pt3D(0, 0, 1)));
        ASSERT_EQ(m->NumFacets(), 4);
        EXPECT_TRUE(closeTo(Pt3D(m->Vertices()[5]), top));
        m_undo.PerformRedo(0);
        // Each case alters one parameter and leaves the other at its starting value, so it is
        // enough that one of the two differs.
        EXPECT_FALSE(m->Data().density == 5 && closeTo(m->Data().extrudeVector, Pt3D(0, 0, 1)));
    }
}

TEST_F(MeshTest, GridCellWithCoincidentFirstCornersBecomesATriangle)
{
    // (0, 0) and (1, 0) coincide.
    const Pt3D grid[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    MeshClass m;
    // One cell needs 2 x 2 points, stored row by row. Its corners are 0, 2, 3, 1 in order; points
    // 0 and 2 coincide, so 2 drops out and the triangle 0, 3, 1 remains.
    MESH_FromGrid(&m, 1, 1, grid, nullptr, 1, 0);
    ASSERT_EQ(m.NumFacets(), 1);
    // vert[0] = (0,0) = 0, vert[1] = (1,0) = 2, vert[2] = (1,1) = 3, vert[3] = (0,1) = 1.
    EXPECT_EQ(indices(m.Facets()[0], false), (std::vector<int32_t>{0, 3, 1, -1}));
}

TEST_F(MeshTest, ExtrudedPolygonHasOneFlatNormalASide)
{
    const Pt3D outline[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)};
    // Four points are passed and the closing fifth is left out, yet the polygon then has five
    // display points, because it closes the outline itself.
    PolyClass* polygon = POLY_CreateArb(outline, 4, 0);
    ASSERT_NE(polygon, nullptr);
    m_doc.Insert(polygon);
    ASSERT_EQ(polygon->NumDisplayPts(), 5);
    MeshClass m;
    m.Data().extrudeVector = Pt3D(0, 0, 3);
    m.Data().density = 25;
    MESH_Extrude(&m, polygon);
    // Five display points bound four sides, so the facet count follows the outline and not the
    // density of 25. All four corners of a side share that side's normal, which keeps the edges
    // between sides sharp.
    ASSERT_EQ(m.NumFacets(), 4);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(indices(m.Facets()[side], true), (std::vector<int32_t>(4, side)));
    EXPECT_EQ(m.Data().density, 25) << "a polygon keeps the density it had";
    EXPECT_TRUE(windingsAgreeWithNormals(m));
}

TEST_F(MeshTest, SampleCountsBelowTwoNeverDivideByZero)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(4, 1, 0));
    // Density 1 on an extruded mesh is stored as 2.
    auto* extruded = inDocument(new MeshClass());
    extruded->m_flags.SetSubType(MESH_EXTRUDED);
    extruded->Data().extrudeVector = Pt3D(0, 0, 1);
    extruded->Data().density = 1;
    LINK_AddPCLink(a, extruded, LINK_EXTRUDE_MESH, 0, 1);
    extruded->Regen();
    // Uniform spacing divides by the number of samples less one, which is zero for a density of 1.
    // Raised to 2, it gives two samples along the line and so one facet.
    EXPECT_EQ(extruded->Data().density, 2);
    EXPECT_EQ(extruded->NumFacets(), 1);
    // A parameter curve mesh at resolution 1.
    auto* param = inDocument(new MeshClass());
    param->m_flags.SetSubType(MESH_PARAM_CURVES);
    param->m_flags.resolution = 1;
    LINK_AddPCLink(a, param, LINK_CMESH, 0, 1);
    LINK_AddPCLink(b, param, LINK_CMESH, 0, 1);
    param->Regen();
    EXPECT_GE(param->NumFacets(), 1);
    // A division by zero would leave an infinity or a NaN in the coordinates, and isfinite rejects
    // both.
    for (long i = 0; i < param->NumVertices(); ++i) EXPECT_TRUE(std::isfinite(param->Vertices()[i].x));
    // A curve mesh of one curve keeps its facets.
    MeshClass* one = curveMesh({a, b}, 3, 1);
    ASSERT_EQ(one->NumFacets(), 2);
    // One curve has no neighbour to span a surface to, so regenerating leaves the two facets made
    // earlier in place.
    LINK_RemovePCLink(b, one);
    one->Regen();
    EXPECT_EQ(one->NumFacets(), 2);
}

TEST_F(MeshTest, CoincidentSamplesOfNeighbouringCurvesTakeTheNormalFromTheNextSample)
{
    // The two curves meet at their start.
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(4, 2, 0));
    MeshClass* m = curveMesh({a, b}, 3, 1);
    ASSERT_EQ(m->NumVertices(), 6);
    // v = sample 1 of b minus sample 0 of a, crossed with a's tangent.
    const Pt3D v = Pt3D(2, 1, 0) - Pt3D(0, 0, 0);
    // Both curves start at the origin, so the difference of their first samples is zero and gives
    // no direction. Sample 1 of b, (2, 1, 0), is used in its place; crossed with the tangent (1,
    // 0, 0) it gives (0, 0, -1).
    const Pt3D expected = (v ^ Pt3D(1, 0, 0)).normal();
    EXPECT_TRUE(closeTo(Pt3D(m->Normals()[0]), expected, 1e-4));
}

TEST_F(MeshTest, EachSpacingPlacesTheSamplesItsRuleGives)
{
    const double h = 1.5707963267948966, pi = 3.141592653589793, L = 4;
    // All four rules start at 0 and end at L; they differ in between. With five samples on a
    // length of 4, sample 1 lies at 1 for the uniform rule, about 0.30 for MESH_SPACE_START, 1.53
    // for MESH_SPACE_END and 0.59 for MESH_SPACE_ENDS.
    const struct {
        short mode;
        short stored;
        double (*at)(double i, double last, double h, double pi, double L);
    } cases[] = {
        {0, MESH_SPACE_UNIFORM, [](double i, double last, double, double, double L) { return i * L / last; }},
        {MESH_SPACE_START, MESH_SPACE_START,
         [](double i, double last, double h, double, double L) { return L * (1 - std::cos(i * h / last)); }},
        {MESH_SPACE_END, MESH_SPACE_END,
         [](double i, double last, double h, double, double L) { return L * std::cos(h - i * h / last); }},
        {MESH_SPACE_ENDS, MESH_SPACE_ENDS,
         [](double i, double last, double, double pi, double L) { return L * (0.5 - 0.5 * std::cos(i * pi / last)); }},
    };
    for (const auto& c : cases) {
        LineClass* a = line(Pt3D(0, 0, 0), Pt3D(L, 0, 0));
        LineClass* b = line(Pt3D(0, 1, 0), Pt3D(L, 1, 0));
        MeshClass* m = curveMesh({a, b}, 5, c.mode);
        // Mode 0 comes back from regeneration as MESH_SPACE_UNIFORM, while the other modes stay as
        // they were set.
        EXPECT_EQ(m->Data().meshMode, c.stored);
        ASSERT_EQ(m->NumVertices(), 10);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(m->Vertices()[i].x, c.at(i, 4, h, pi, L), 1e-5) << "mode " << c.mode << " sample " << i;
    }
}

TEST_F(MeshTest, SmoothedCubeCornersLeanTowardsAllThreeFaces)
{
    MeshClass cube;
    const Pt3D p[8] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                       Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
    // Each side is listed so that it winds counter-clockwise seen from outside, which makes its
    // flat normal point outwards. A side listed the other way round would pull the smoothed
    // corners inwards.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : quads) cube.AddFacet(p[q[0]], p[q[1]], p[q[2]], p[q[3]]);
    ASSERT_EQ(cube.NumFacets(), 12);
    cube.SmoothNormals(20);
    ASSERT_EQ(cube.NumNormals(), cube.NumVertices());
    const Pt3D centre(0.5, 0.5, 0.5);
    for (long i = 0; i < cube.NumVertices(); ++i) {
        const Pt3D v(cube.Vertices()[i]);
        const Pt3D n(cube.Normals()[i]);
        // Every component of this vector is 0.5 or -0.5, so a product above 0.05 asks for more
        // than 0.1 outwards on that axis. A flat side normal has two zero components and fails; an
        // even lean gives about 0.29.
        const Pt3D out = v - centre;
        // Every component points outwards: the normal leans to all three faces.
        EXPECT_GT(n.x * out.x, 0.05) << "vertex " << i;
        EXPECT_GT(n.y * out.y, 0.05) << "vertex " << i;
        EXPECT_GT(n.z * out.z, 0.05) << "vertex " << i;
    }
    for (long f = 0; f < cube.NumFacets(); ++f)
        EXPECT_EQ(indices(cube.Facets()[f], true), indices(cube.Facets()[f], false));
}

TEST_F(MeshTest, DirectionCheckReversesAfterAMirrorAndNotAfterARotation)
{
    // The mesh lies in z = 0, so the mirror leaves its points where they are and only turns the
    // normal to (0, 0, -1); the winding must then be reversed. A rotation turns points and normals
    // alike, and the indices stay.
    const struct {
        const char* what;
        Matrix4 m;
        bool reversed;
    } cases[] = {
        {"mirror", scaling(1, 1, -1), true},
        {"rotation", Matrix4(short(1), 30.0), false},
    };
    for (const auto& c : cases) {
        MeshClass m;
        m.AddFacet(Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 1, 0), Pt3D(0, 1, 0));
        const std::vector<int32_t> before = indices(m.Facets()[0], false);
        MAT_MultDPts(m.NumVertices(), m.Vertices(), c.m);
        MAT_MultSNormals(m.NumNormals(), m.Normals(), c.m);
        CheckMeshDirection(&m);
        EXPECT_EQ(indices(m.Facets()[0], false) != before, c.reversed) << c.what;
        EXPECT_TRUE(windingsAgreeWithNormals(m)) << c.what;
    }
}

TEST_F(MeshTest, MovingOneSelectedVertexOfASmoothGridFlattensTheNormalsOfItsFacets)
{
    Pt3D grid[9], normals[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            grid[r * 3 + c] = Pt3D(c, r, 0);
            // These normals lean away from the (0, 0, 1) of the flat grid, so one that is not
            // recalculated shows up against the facet's flat normal.
            normals[r * 3 + c] = Pt3D(0.3, 0, 1).normal();
        }
    auto* m = inDocument(new MeshClass());
    MESH_FromGrid(m, 2, 2, grid, normals, 1, 1);
    // With three points a row, index 4 is row 1, column 1. It is the one point that all four cells
    // share, so lifting it tilts every facet.
    const long centre = 4;
    m->SetSelectPIds(1, &centre, PICK_KIND_DEF_POINTS);
    m->Modify(1, translation(0, 0, 0.5), nullptr);
    EXPECT_NEAR(m->Vertices()[centre].z, 0.5, 1e-6);
    for (long f = 0; f < m->NumFacets(); ++f) {
        const FacetStruct& facet = m->Facets()[f];
        const Pt3D flat = V3TriNormal(Pt3D(m->Vertices()[facet.vIndex[0]]), Pt3D(m->Vertices()[facet.vIndex[1]]),
                                      Pt3D(m->Vertices()[facet.vIndex[2]]));
        // Every facet of this grid uses the centre.
        EXPECT_GT(dot(Pt3D(m->Normals()[facet.nIndex[0]]), flat), 0.0) << "facet " << f;
        EXPECT_TRUE(closeTo(Pt3D(m->Normals()[facet.nIndex[0]]), flat, 1e-5) ||
                    closeTo(Pt3D(m->Normals()[facet.nIndex[1]]), flat, 1e-5))
            << "facet " << f;
    }
}

TEST_F(MeshTest, MovedCornerOfANodeMeshMovesItsDefinitionPointSoRegenerationKeepsIt)
{
    auto* m = inDocument(new MeshClass(kSquare, 3));
    const long corner = 1;
    m->SetSelectPIds(1, &corner, PICK_KIND_DEF_POINTS);
    m->Modify(1, translation(0, 2, 0), nullptr);
    EXPECT_TRUE(closeTo(m->GetPts(1), Pt3D(1, 2, 0)));
    // A node mesh is rebuilt from its definition points. Had only the vertex been moved, it would
    // jump back to (1, 0, 0) here.
    m->Regen();
    EXPECT_TRUE(closeTo(Pt3D(m->Vertices()[1]), Pt3D(1, 2, 0)));
}

TEST_F(MeshTest, CopyOfACurveMeshBecomesACopyKindWithItsRowsAndSamples)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(0, 1, 0), Pt3D(4, 1, 1));
    LineClass* c = line(Pt3D(0, 2, 0), Pt3D(4, 2, 0));
    MeshClass* m = curveMesh({a, b, c}, 10, 1);
    ASSERT_EQ(m->NumVertices(), 30);
    // The copy is not put into the document, so the test owns it and has to delete it.
    std::unique_ptr<MeshClass> copy(static_cast<MeshClass*>(m->Copy(translation(0, 0, 1))));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_flags.subType, MESH_CURVES_COPY);
    // Without links the copy cannot be sampled from the curves again. The row count and density it
    // carries are what still describe its 30 vertices as 3 rows of 10.
    EXPECT_EQ(copy->Data().gridRows, 3);
    EXPECT_EQ(copy->Data().density, 10);
    EXPECT_EQ(copy->Data().meshMode, 0);
    EXPECT_EQ(copy->Links(), nullptr);
    EXPECT_NEAR(copy->Vertices()[0].z, 1.0, 1e-6);
}

TEST_F(MeshTest, MirroredCopyAndMirroredMeshWindAsTheirNormalsPoint)
{
    auto* m = inDocument(new MeshClass());
    m->AddFacet(Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 1, 0), Pt3D(0, 1, 0));
    // Scaling x by -1 leaves the normal at (0, 0, 1) but turns round the order in which the
    // corners run, so the indices have to be reversed for the two to agree again.
    const Matrix4 mirror = scaling(-1, 1, 1);
    std::unique_ptr<MeshClass> copy(static_cast<MeshClass*>(m->Copy(mirror)));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(windingsAgreeWithNormals(*copy));
    m->Modify(2, mirror, nullptr);
    EXPECT_TRUE(windingsAgreeWithNormals(*m));
    MeshClass empty;
    EXPECT_EQ(empty.Copy(mirror), nullptr) << "an empty mesh gives no copy";
}

TEST_F(MeshTest, ChangeDirectionTwiceGivesBackTheFacetsAndNormals)
{
    MeshClass m(kSquare, 4);
    // The last point equals the first, so this adds a single triangle. The mesh then holds a
    // four-cornered facet and a triangle, and reversal is checked on both index layouts.
    m.AddFacet(Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 0, 1));
    const std::vector<int32_t> v0 = indices(m.Facets()[0], false), v1 = indices(m.Facets()[1], false);
    const Pt3D n0(m.Normals()[0]);
    m.ChangeDirection();
    EXPECT_EQ(m.Data().reversed, 1);
    EXPECT_TRUE(closeTo(Pt3D(m.Normals()[0]), n0.neg()));
    EXPECT_NE(indices(m.Facets()[0], false), v0);
    m.ChangeDirection();
    EXPECT_EQ(m.Data().reversed, 0);
    EXPECT_EQ(indices(m.Facets()[0], false), v0);
    EXPECT_EQ(indices(m.Facets()[1], false), v1);
    EXPECT_TRUE(closeTo(Pt3D(m.Normals()[0]), n0));
}

TEST_F(MeshTest, ExplodeMakesOneNodeMeshAFacetRecordedAsNew)
{
    auto* m = inDocument(new MeshClass());
    // This form adds two triangles, while the array form below adds one four-cornered facet; hence
    // the three facets and three new meshes.
    m->AddFacet(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    const Pt3D quad[4] = {Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 1, 0), Pt3D(2, 1, 0)};
    m->AddFacet(4, quad, 0);
    const long before = m_doc.Count();
    m_undo.InitList("explode");
    m->Explode();
    m_undo.CloseList();
    EXPECT_EQ(m_doc.Count(), before + 3);
    for (EntData* e : entities(m_doc))
        if (e != m) {
            ASSERT_NE(MESH_Cast(e), nullptr);
            EXPECT_EQ(MESH_Cast(e)->NumFacets(), 1);
            EXPECT_EQ(e->m_flags.subType, MESH_NODES);
        }
    EXPECT_EQ(m->NumFacets(), 3) << "the source stays";
    m_undo.PerformUndo(0);
    // An undone entity can stay in the list with its deleted flag set, so the entities without
    // that flag are counted and not the length of the list.
    long shown = 0;
    for (EntData* e : entities(m_doc))
        if (e->m_flags.deleted == 0) ++shown;
    EXPECT_EQ(shown, before);
}

TEST_F(MeshTest, PolygonToFacetsInsertsOneTriangleMeshATriangle)
{
    const Pt3D outline[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
    PolyClass* polygon = POLY_CreateArb(outline, 4, 0);
    ASSERT_NE(polygon, nullptr);
    m_doc.Insert(polygon);
    m_undo.InitList("facets");
    EXPECT_EQ(POLY_ToFacets(polygon), 2);
    m_undo.CloseList();
    long meshes = 0;
    for (EntData* e : entities(m_doc))
        if (MeshClass* mesh = MESH_Cast(e)) {
            ++meshes;
            EXPECT_EQ(mesh->NumFacets(), 1);
            EXPECT_EQ(mesh->NumNormals(), 3);
            EXPECT_TRUE(closeTo(Pt3D(mesh->Normals()[0]), Pt3D(0, 0, 1)));
        }
    EXPECT_EQ(meshes, 2);
}

TEST_F(MeshTest, FacetArraysOfAMeshAreItsOwn)
{
    MeshClass m(kSquare, 4);
    FacetStruct* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    long nv = 0, nf = 0, nn = 0;
    ASSERT_EQ(SURFU_GetFacetPtr(&m, &facets, &nv, &nf, &nn, &vertices, &normals, 1), 1);
    // Equal pointers mean that the call hands out the mesh's own arrays and not copies, so a
    // caller must not free them.
    EXPECT_EQ(facets, m.Facets());
    EXPECT_EQ(vertices, m.Vertices());
    EXPECT_EQ(nv, 4);
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(nn, 4);
    long cv = 0, cf = 0;
    SURFU_GetFacetCounts(&m, &cv, &cf);
    EXPECT_EQ(cv, 4);
    EXPECT_EQ(cf, 1);
    Pt3D p;
    ASSERT_NE(ENT_Hooks().meshVertex, nullptr);
    EXPECT_TRUE(ENT_Hooks().meshVertex(&m, 2, &p));
    EXPECT_TRUE(closeTo(p, kSquare[2]));
    // Four vertices have indices 0 to 3, so 4 is the first one beyond the end, and the hook has to
    // refuse it.
    EXPECT_FALSE(ENT_Hooks().meshVertex(&m, 4, &p));
}
