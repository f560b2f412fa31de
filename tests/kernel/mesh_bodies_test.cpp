#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "closed_meshes.h"
#include "kernel_test_support.h"

namespace {

// The normal of a single-face body's face at its centre.
gp_Dir faceNormal(BODY* body)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(faces.at(0)));
    BRepAdaptor_Surface s(face);
    BRepLProp_SLProps props(s, (s.FirstUParameter() + s.LastUParameter()) / 2,
                            (s.FirstVParameter() + s.LastVParameter()) / 2, 1, 1e-9);
    gp_Dir n = props.Normal();
    return face.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
}

// A mesh of facets over vertices, as the mesh entities hand it over.
struct TestMesh {
    std::vector<DPt3D> vertices;
    std::vector<FacetStruct> facets;
};
TestMesh* g_mesh = nullptr;

FacetStruct tri(int a, int b, int c, int d = -1) { return FacetStruct{{a, b, c, d}, {-1, -1, -1, -1}, 0, nullptr}; }

// A closed tetrahedron, its faces wound outwards when `outwards`.
TestMesh tetrahedron(bool outwards)
{
    TestMesh m;
    m.vertices = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0), DPt3D(0, 0, 1)};
    m.facets = {tri(0, 2, 1), tri(0, 1, 3), tri(1, 2, 3), tri(0, 3, 2)};
    if (!outwards)
        for (FacetStruct& f : m.facets)
            std::swap(f.vIndex[1], f.vIndex[2]);
    return m;
}

class MeshBodies : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        KERNEL_EntityUpcalls().facetArrays = [](EntData*, KernelFacetArrays* a) {
            if (g_mesh == nullptr)
                return false;
            a->facets = g_mesh->facets.data();
            a->facetCount = static_cast<long>(g_mesh->facets.size());
            a->vertices = g_mesh->vertices.data();
            a->vertexCount = static_cast<long>(g_mesh->vertices.size());
            return true;
        };
    }
    void TearDown() override
    {
        KERNEL_EntityUpcalls() = KernelEntityUpcalls{};
        g_mesh = nullptr;
        KernelTest::TearDown();
    }
};

}  // namespace

TEST_F(MeshBodies, ATriangleFacesTheSideItsCornersRunCounterClockwiseFrom)
{
    float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    std::unique_ptr<BODY> up(ACISTriangle(a, b, c));
    ASSERT_TRUE(up);
    EXPECT_NEAR(faceNormal(up.get()).Z(), 1.0, 1e-9);
    std::unique_ptr<BODY> down(ACISTriangle(a, c, b));
    EXPECT_NEAR(faceNormal(down.get()).Z(), -1.0, 1e-9);
    EXPECT_EQ(ACISTriangle(a, b, nullptr), nullptr);
    float same[3] = {1, 0, 0};
    EXPECT_EQ(ACISTriangle(a, b, same), nullptr) << "degenerate corners are refused";
}

TEST_F(MeshBodies, AQuadOffItsPlaneBecomesTwoTriangles)
{
    float p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {1, 1, 0}, flat[3] = {0, 1, 0}, raised[3] = {0, 1, 0.3f};
    std::unique_ptr<BODY> planar(ACISQuad(p0, p1, p2, flat));
    std::unique_ptr<BODY> bent(ACISQuad(p0, p1, p2, raised));
    std::vector<FACE*> faces;
    api_get_faces(planar.get(), faces);
    EXPECT_EQ(faces.size(), 1u);
    api_get_faces(bent.get(), faces);
    EXPECT_EQ(faces.size(), 2u);
}

TEST_F(MeshBodies, TrianglesAddUpInOneSheetAndRefusalsLeaveItAlone)
{
    float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, d[3] = {1, 1, 0};
    BODY* sheet = nullptr;
    ASSERT_EQ(GEI_AddTriangle(&sheet, a, b, c), 1);
    ASSERT_EQ(GEI_AddTriangle(&sheet, b, d, c), 1);
    BODY* before = sheet;
    EXPECT_EQ(GEI_AddTriangle(&sheet, a, a, b), 0);
    EXPECT_EQ(sheet, before);
    std::vector<FACE*> faces;
    api_get_faces(sheet, faces);
    EXPECT_EQ(faces.size(), 2u);
    delete sheet;
}

TEST_F(MeshBodies, APolygonBecomesTheBodyOfASurfaceUnlessItsCornersAreCollinear)
{
    TestEntity surface(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_MeshToSurf(&surface, DPt3D(0, 0, 0), DPt3D(1, 1, 1), DPt3D(2, 2, 2)), 0);
    EXPECT_EQ(GEI_GetEntity(&surface), nullptr);
    ASSERT_EQ(GEI_MeshToSurf(&surface, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)), 1);
    ENTITY* triangle = GEI_GetEntity(&surface);
    ASSERT_NE(triangle, nullptr);
    // A quad whose second half is collinear is refused and the surface keeps its body.
    EXPECT_EQ(GEI_MeshToSurf(&surface, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(2, 0, 0), DPt3D(1, 1, 0)), 0);
    EXPECT_EQ(GEI_GetEntity(&surface), triangle);
    ASSERT_EQ(GEI_MeshToSurf(&surface, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)), 1);
    EXPECT_NE(GEI_GetEntity(&surface), triangle);
}

TEST_F(MeshBodies, AClosedMeshBecomesASolidAndItsVolumeSignSetsTheResult)
{
    TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
    TestMesh outwards = tetrahedron(true);
    g_mesh = &outwards;
    ASSERT_EQ(GEI_FacetToBody(&mesh, &target), 2);
    auto* body = static_cast<BODY*>(GEI_GetEntity(&target));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(GEI_ClosedBody(body, 0), 1);
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(body), props);
    EXPECT_NEAR(props.Mass(), 1.0 / 6.0, 1e-9);
    EXPECT_NE(faceIds(body)[0], -1) << "the faces have ids";
}

TEST_F(MeshBodies, AQuadWhoseFirstHalfIsCollinearStillGivesItsSecondHalf)
{
    TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
    // A cube of quads whose bottom is a triangle and a quad (0, 8, 2, 1):
    // 8 lies midway between 0 and 2, so only its half (2, 1, 0) is a face.
    TestMesh cube;
    cube.vertices = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0),      DPt3D(0, 0, 1),
                     DPt3D(1, 0, 1), DPt3D(1, 1, 1), DPt3D(0, 1, 1), DPt3D(0.5f, 0.5f, 0)};
    cube.facets = {tri(0, 3, 2),       tri(0, 8, 2, 1),    tri(4, 5, 6, 7), tri(0, 1, 5, 4),
                   tri(2, 3, 7, 6),    tri(1, 2, 6, 5),    tri(0, 4, 7, 3)};
    g_mesh = &cube;
    EXPECT_EQ(GEI_FacetToBody(&mesh, &target), 2);
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(static_cast<BODY*>(GEI_GetEntity(&target))), props);
    EXPECT_NEAR(props.Mass(), 1.0, 1e-9);
}

TEST_F(MeshBodies, AnOpenMeshOrBadIndexesLeaveTheTargetUnchanged)
{
    TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
    BODY* kept = giveBody(target, makeBoxBody());
    TestMesh open = tetrahedron(true);
    open.facets.pop_back();
    g_mesh = &open;
    EXPECT_EQ(GEI_FacetToBody(&mesh, &target), 0);
    TestMesh bad = tetrahedron(true);
    bad.facets[1].vIndex[2] = 99;
    g_mesh = &bad;
    EXPECT_EQ(GEI_FacetToBody(&mesh, &target), 0);
    TestMesh empty;
    g_mesh = &empty;
    EXPECT_EQ(GEI_FacetToBody(&mesh, &target), 0);
    EXPECT_EQ(GEI_GetEntity(&target), kept);
}

TEST_F(MeshBodies, TrianglesWhoseCornersNearlyMeetAreSewnIntoASolid)
{
    TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
    // Every facet with corners of its own, one copy of each corner 1e-5 off:
    // nothing is shared, so only sewing within 0.001 closes the shell.
    TestMesh shared = tetrahedron(true);
    TestMesh loose;
    for (const FacetStruct& f : shared.facets) {
        int base = static_cast<int>(loose.vertices.size());
        for (int c = 0; c < 3; c++) {
            DPt3D p = shared.vertices[f.vIndex[c]];
            if (c == 0)
                p.x += 1e-5f;
            loose.vertices.push_back(p);
        }
        loose.facets.push_back(tri(base, base + 1, base + 2));
    }
    g_mesh = &loose;
    EXPECT_EQ(GEI_FacetToBody(&mesh, &target), 2);
    EXPECT_EQ(GEI_ClosedBody(static_cast<BODY*>(GEI_GetEntity(&target)), 0), 1);
}

// A damaged file's mesh far out, its corners repeated instead of shared, so
// that they are welded: cells beyond what a cell number holds are taken
// without a conversion out of range (the sanitizers stop the test at one),
// and the target keeps its body when no solid comes of it.
TEST_F(MeshBodies, CornersFarBeyondTheWeldCellsAreWeldedWithoutAnUndefinedConversion)
{
    for (const float far : {3e38f, -3e38f, 1e30f}) {
        SCOPED_TRACE(far);
        TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
        BODY* kept = giveBody(target, makeBoxBody());
        TestMesh shared = tetrahedron(true);
        TestMesh loose;
        for (const FacetStruct& f : shared.facets) {
            const int base = static_cast<int>(loose.vertices.size());
            for (int c = 0; c < 3; c++) {
                DPt3D p = shared.vertices[f.vIndex[c]];
                p.x = p.x * far, p.y = p.y * far;
                loose.vertices.push_back(p);
            }
            loose.facets.push_back(tri(base, base + 1, base + 2));
        }
        g_mesh = &loose;
        const short made = GEI_FacetToBody(&mesh, &target);
        if (made == 0) EXPECT_EQ(GEI_GetEntity(&target), kept);
    }
}

namespace {

TestMesh sphereMesh(int k)
{
    ClosedMesh closed = ::cubeSphere(k);
    TestMesh m;
    m.vertices = std::move(closed.vertices);
    m.facets = std::move(closed.facets);
    return m;
}

double volumeOf(ENTITY* body)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(static_cast<BODY*>(body)), props);
    return props.Mass();
}

}  // namespace

// The shell is built from the triangles' shared corners and sides: one face
// per triangle, valid by OCCT's own check, the volume OCCT measures; the
// same when the mesh is wound inwards, or repeats its corners instead of
// sharing them, or has one triangle turned the wrong way (sewn then).
TEST_F(MeshBodies, ClosedMeshesBecomeValidSolidsWhetherSharedTurnedOrLoose)
{
    TestMesh sphere = sphereMesh(6);
    const size_t triangles = sphere.facets.size();
    TestMesh inwards = sphere;
    for (FacetStruct& f : inwards.facets)
        std::swap(f.vIndex[1], f.vIndex[2]);
    TestMesh loose;  // every triangle with corners of its own
    for (const FacetStruct& f : sphere.facets) {
        int base = static_cast<int>(loose.vertices.size());
        for (int c = 0; c < 3; c++)
            loose.vertices.push_back(sphere.vertices[f.vIndex[c]]);
        loose.facets.push_back(tri(base, base + 1, base + 2));
    }
    TestMesh turned = sphere;
    std::swap(turned.facets[5].vIndex[1], turned.facets[5].vIndex[2]);
    struct Case {
        const char* name;
        TestMesh* mesh;
    } cases[] = {{"shared", &sphere}, {"inwards", &inwards}, {"loose", &loose}, {"one turned", &turned}};
    double expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
        g_mesh = c.mesh;
        ASSERT_EQ(GEI_FacetToBody(&mesh, &target), 2);
        auto* body = static_cast<BODY*>(GEI_GetEntity(&target));
        EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(body)).IsValid());
        EXPECT_EQ(GEI_ClosedBody(body, 0), 1);
        EXPECT_EQ(body->data().faces.Extent(), static_cast<int>(triangles));
        double volume = volumeOf(body);
        EXPECT_GT(volume, 4.0);  // a little under 4/3 pi
        if (expected == 0)
            expected = volume;
        EXPECT_NEAR(volume, expected, 1e-9);
    }
}

// A closed mesh's body lists its faces, edges and vertices as it builds
// them; the lists are those the kernel's own walk gives, shape by shape, in
// order and orientation, whichever way the mesh is wound, so that ids given
// by position land where they would on any body of the same shape.
TEST_F(MeshBodies, AMeshBodyListsItsTopologyAsTheKernelWalkDoes)
{
    TestMesh outwards = sphereMesh(4);
    TestMesh inwards = outwards;
    for (FacetStruct& f : inwards.facets)
        std::swap(f.vIndex[1], f.vIndex[2]);
    for (TestMesh* m : {&outwards, &inwards}) {
        SCOPED_TRACE(m == &outwards ? "outwards" : "inwards");
        TestEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
        g_mesh = m;
        ASSERT_EQ(GEI_FacetToBody(&mesh, &target), 2);
        auto* body = static_cast<BODY*>(GEI_GetEntity(&target));
        const BODY::Data& d = body->data();
        struct Kind {
            TopAbs_ShapeEnum type;
            const ShapeOrder& list;
            size_t handles;
        } kinds[] = {{TopAbs_FACE, d.faces, d.faceHandles.size()},
                     {TopAbs_EDGE, d.edges, d.edgeHandles.size()},
                     {TopAbs_VERTEX, d.vertices, d.vertexHandles.size()}};
        for (const Kind& k : kinds) {
            TopTools_IndexedMapOfShape walked;
            TopExp::MapShapes(d.base, k.type, walked);
            ASSERT_EQ(k.list.Extent(), walked.Extent());
            EXPECT_EQ(k.handles, static_cast<size_t>(walked.Extent()));
            for (int i = 1; i <= walked.Extent(); i++) {
                ASSERT_TRUE(k.list(i).IsSame(walked(i))) << "position " << i;
                ASSERT_EQ(k.list(i).Orientation(), walked(i).Orientation()) << "position " << i;
                ASSERT_EQ(k.list.FindIndex(walked(i)), i);
            }
        }
        std::vector<long> faces = faceIds(body), edges = edgeIds(body);
        EXPECT_EQ(std::count(faces.begin(), faces.end(), -1), 0);
        EXPECT_EQ(std::count(edges.begin(), edges.end(), -1), 0);
        // Indexed anew (as after an operation), the body lists the same shapes.
        std::vector<TopoDS_Shape> before;
        for (int i = 1; i <= d.edges.Extent(); i++)
            before.push_back(d.edges(i));
        KERNEL_ReplaceShape(body, d.base, AttributeMap(d.attributes));
        ASSERT_EQ(d.edges.Extent(), static_cast<int>(before.size()));
        for (int i = 1; i <= d.edges.Extent(); i++)
            ASSERT_TRUE(d.edges(i).IsSame(before[i - 1]));
        EXPECT_EQ(edgeIds(body), edges);
    }
}
