// The scene's primitives as the photorenderer holds them: boxes, quadrics
// with their caps, facet meshes in both normal layouts, wires with their
// widths, pictures' rectangles, destruction and the caster-first order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "entities/curves/line.h"
#include "entities/solids/regen_fixture.h"
#include "render/render_material.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "primitive_info.h"
#include "support/log_capture.h"
#include "support/temp_home.h"

using namespace render_testing;

namespace {

// Fixture for tests that add primitives to a world and inspect what the engine holds. It counts
// the engine's live primitives before and after a test, so a primitive that neither the world, the
// document nor the test has freed fails the test in TearDown.
class RenderPrims : public solid_testing::RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        world = std::make_unique<qozRenderWorld>();
        // Taken after the modes and the world exist, so that whatever they create themselves is
        // part of the starting count.
        before = engine::livePrimitiveCount();
    }
    void TearDown() override
    {
        // World and document are emptied before the count is compared, since both may still hold
        // primitives at the end of a test. The modes are destroyed after it.
        world->ResetWorld();
        world.reset();
        doc.FreeList(1);
        EXPECT_EQ(engine::livePrimitiveCount(), before);
        modes.reset();
        RegenTest::TearDown();
    }
    // Facet primitives belong to whoever asked for them: the test.
    void dropFacets()
    {
        // Destroying leaves dead pointers in the world's list, so the reset has to follow at once.
        // This is for worlds that hold facets alone: previews belong to the world, and its reset
        // would free them a second time.
        for (engine::Primitive* p : world->Primitives()) engine::primitiveDestroy(p);
        world->ResetWorld();
    }
    testing_support::TempHome home;
    std::unique_ptr<ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    int before = 0;
};

TEST_F(RenderPrims, ABoxOfNegativeSizeExtendsBackFromItsCorner)
{
    struct Case {
        const char* name;
        double sx, sy, sz;
        std::vector<float> box;
    };
    // The box is listed as its lowest corner, then its highest. A size of -1 in x from the corner
    // 0 covers -1 to 0, so the low x is -1 and the high x is 0; the other axes are unaffected.
    const Case cases[] = {
        {"sizes (-1, 2, 3)", -1, 2, 3, {-1, 0, 0, 0, 2, 3}},
        {"all positive", 1, 2, 3, {0, 0, 0, 1, 2, 3}},
        {"all negative", -1, -2, -3, {-1, -2, -3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the box of the previous case, so the count of one below holds for each case.
        world->ResetWorld();
        ASSERT_EQ(world->AddPrimCube(Pt3D(0, 0, 0), c.sx, c.sy, c.sz, nullptr, 1, 1, 0, 0), 1);
        ASSERT_EQ(world->Primitives().size(), 1u);
        const engine::PrimitiveInfo i = info(world->Primitives()[0]);
        EXPECT_EQ(i.kind, engine::kMeshPrimitive);
        // Six faces of four corners each, whatever the signs of the sizes.
        EXPECT_EQ(i.polygonSizes, std::vector<uint32_t>(6, 4));
        EXPECT_EQ(bounds(i), c.box);
        EXPECT_EQ(world->Primitives3D().size(), 1u);
    }
}

TEST_F(RenderPrims, AQuadrilateralFacetGivesTwoTrianglesInBothLayouts)
{
    const DPt3D points[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The four normals have length 1 (0.36 + 0.64) and differ from one another, so a normal that
    // ends up at the wrong vertex is noticed.
    const DPt3D normals[4] = {{0, 0, 1}, {0, 0.6f, 0.8f}, {0.6f, 0, 0.8f}, {0, -0.6f, 0.8f}};
    // One normal a vertex: a mesh of the triangles (0, 1, 2) and (2, 3, 0).
    const FacetStruct shared{{0, 1, 2, 3}, {-1, -1, -1, -1}, 0, nullptr};
    ASSERT_EQ(world->AddTriFacetMesh(&shared, 1, points, 4, normals, 4, nullptr, 1, 1, 0, 0), 1);
    ASSERT_EQ(world->Primitives().size(), 1u);
    engine::PrimitiveInfo mesh = info(world->Primitives()[0]);
    EXPECT_EQ(mesh.polygonSizes, std::vector<uint32_t>({3, 3}));
    EXPECT_EQ(mesh.indices, std::vector<uint32_t>({0, 1, 2, 2, 3, 0}));
    // Normals are stored as three floats a vertex, so index 6 is the x of vertex 2, whose normal
    // is (0.6, 0, 0.8).
    EXPECT_FLOAT_EQ(mesh.normals[3 * 2 + 0], 0.6f);
    dropFacets();

    // Normals indexed apart: a triangle each, the second of vertices 2, 3, 0
    // and of normals 2, 3, 0.
    const FacetStruct apart{{0, 1, 2, 3}, {0, 1, 2, 1}, 0, nullptr};
    ASSERT_EQ(world->AddTriFacetMesh(&apart, 1, points, 4, normals, 3, nullptr, 1, 1, 0, 0), 1);
    ASSERT_EQ(world->Primitives().size(), 2u);
    const engine::PrimitiveInfo second = info(world->Primitives()[1]);
    EXPECT_EQ(second.positions, std::vector<float>({1, 1, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(second.normals, std::vector<float>({0.6f, 0, 0.8f, 0, 0.6f, 0.8f, 0, 0, 1}));
    dropFacets();

    // Indexes past the arrays add nothing.
    testing_support::LogCapture log;
    // The index 7 lies past the four points. The two calls differ in the number of normals, once
    // as many as points and once fewer, and both must refuse the facet.
    const FacetStruct wild{{0, 1, 7, -1}, {0, 0, 0, -1}, 0, nullptr};
    EXPECT_EQ(world->AddTriFacetMesh(&wild, 1, points, 4, normals, 4, nullptr, 1, 1, 0, 0), 0);
    EXPECT_EQ(world->AddTriFacetMesh(&wild, 1, points, 4, normals, 3, nullptr, 1, 1, 0, 0), 0);
    EXPECT_TRUE(world->Primitives().empty());
    EXPECT_EQ(world->AddTriFacetMesh(nullptr, 1, points, 4, normals, 4, nullptr, 1, 1, 0, 0), 0);
    // The facet is the good one from above, but with two points its corners 2 and 3 are out of
    // range.
    EXPECT_EQ(world->AddTriFacetMesh(&shared, 1, points, 2, normals, 2, nullptr, 1, 1, 0, 0), 0);
}

TEST_F(RenderPrims, CylindersAndConesGetACapAtEachEndOfNonZeroRadius)
{
    struct Case {
        const char* name;
        double r1, r2;
        bool cylinder;
        size_t primitives;
    };
    // The count is the curved body plus one disk for each end whose radius is not 0: 1 + 2 for the
    // cylinder, 1 + 1 for the cone that ends in a point.
    const Case cases[] = {
        {"cylinder", 1, 1, true, 3},
        {"cone with r2 = 0", 1, 0, false, 2},
        {"cone with both radii", 1, 0.5, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->ResetWorld();
        const Pt3D p1(0, 0, 0), p2(0, 0, 4);
        const short made = c.cylinder ? world->AddPrimCylinder(p1, p2, c.r1, nullptr, 1, 1, 0, 0)
                                      : world->AddPrimCone(p1, c.r1, p2, c.r2, nullptr, 1, 1, 0, 0);
        ASSERT_EQ(made, 1);
        ASSERT_EQ(world->Primitives().size(), c.primitives);
        // The cap at p1 faces away from p2.
        const engine::PrimitiveInfo cap = info(world->Primitives()[1]);
        EXPECT_EQ(cap.kind, engine::kDiskPrimitive);
        // The parameters begin with the centre (0, 0, 0) and the normal, and end with the radius.
        // The axis runs from p1 towards +z, so the outward normal at p1 is (0, 0, -1).
        EXPECT_EQ(cap.params, std::vector<double>({0, 0, 0, 0, 0, -1, 0, c.r1}));
    }
    world->ResetWorld();
    ASSERT_EQ(world->AddPrimTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.5, 3.0, nullptr, 1, 1, 0, 0), 1);
    // The two radii change places: the call takes 0.5 before 3.0, the engine's torus holds 3.0
    // before 0.5.
    EXPECT_EQ(info(world->Primitives()[0]).params, std::vector<double>({0, 0, 0, 0, 0, 1, 3.0, 0.5}));
}

TEST_F(RenderPrims, AWireTakesItsPenWidthOrTheCommonWeight)
{
    // The settings are reached through a pointer and outlast a single case, so the loop writes the
    // four fields it depends on every time.
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        float pen;
        short common;
        float weight;
        uint32_t width;
    };
    // Both kinds of width lose their fraction, 3.7 to 3 and 2.5 to 2, but their lower limits
    // differ. A pen of 0.4 is raised to 1, while a common weight of 0.4 or -2 gives 0. The pen of
    // 5 in the common rows must have no effect.
    const Case cases[] = {
        {"pen width 0.4", 0.4f, 0, 0, 1},
        {"pen width 3.7", 3.7f, 0, 0, 3},
        {"common weight 0.4", 5.0f, 1, 0.4f, 0},
        {"common weight 2.5", 5.0f, 1, 2.5f, 2},
        {"negative common weight", 5.0f, 1, -2.0f, 0},
        {"physical width without a view", -0.01f, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->ResetWorld();
        w->isOn = 1;
        w->wireframeIsOn = 1;
        w->useCommonLineWeight = c.common;
        w->commonLineWeight = c.weight;
        LineClass line(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
        line.m_flags.pen.SetWidth(c.pen);
        ASSERT_EQ(world->AddPrimWire(&line, nullptr, 1, 1, 0, 0), 1);
        ASSERT_EQ(world->Primitives().size(), 1u);
        // Unlike boxes, wires are kept out of the 3D list.
        EXPECT_TRUE(world->Primitives3D().empty());
        const engine::PrimitiveInfo i = info(world->Primitives()[0]);
        EXPECT_EQ(i.positions, std::vector<float>({0, 0, 0, 3, 4, 0}));
        ASSERT_TRUE(i.hasLineWidth);
        EXPECT_EQ(i.lineWidth, c.width);
        // The wire is the test's to free. The world still lists the dead pointer until the reset
        // at the start of the next case or in TearDown.
        engine::primitiveDestroy(world->Primitives()[0]);
    }
}

TEST_F(RenderPrims, APictureRectangleLeavesTheGivenMaterialAlone)
{
    PictClass picture(200, 100, 50, true);
    // The first two points are opposite corners and the last two the remaining ones, so taking
    // them as they stand would give a crossed outline. The order 0, 3, 1, 2 walks round the
    // rectangle.
    const Pt3D corners[4] = {{0, 0, 0}, {2, 1, 0}, {2, 0, 0}, {0, 1, 0}};
    picture.AssignPts(corners, 4);
    qozRenderMaterial material("");
    // The name is copied into a buffer of the test, so the comparison does not depend on the
    // shader still being the same one after the call.
    char before[64] = {};
    material.GetShader(SHADER_Color)->GetTypeName(before, sizeof before);
    ASSERT_EQ(world->AddPrimRect(&picture, &material, 1, 1, 1, 0), 1);
    char after[64] = {};
    material.GetShader(SHADER_Color)->GetTypeName(after, sizeof after);
    EXPECT_STREQ(after, before);
    ASSERT_EQ(world->Primitives().size(), 1u);
    EXPECT_TRUE(world->Primitives3D().empty());
    const engine::PrimitiveInfo i = info(world->Primitives()[0]);
    // Corners in the order of the picture's points 0, 3, 1, 2.
    EXPECT_EQ(i.positions, std::vector<float>({0, 0, 0, 0, 1, 0, 2, 1, 0, 2, 0, 0}));
    // Matched with the positions above, the first texture coordinate grows along y and the second
    // along x: (0, 1, 0) has (1, 0), and (2, 0, 0) has (0, 1).
    EXPECT_EQ(i.texCoords, std::vector<float>({0, 0, 1, 0, 1, 1, 0, 1}));
    engine::Shader* colour = engine::primitiveGetShader(world->Primitives()[0], engine::kColourClass);
    ASSERT_NE(colour, nullptr);
    uint32_t cls = 0, count = 0;
    const char* prototype = nullptr;
    const char* const* names = nullptr;
    engine::shaderEnquire(colour, cls, prototype, count, names);
    EXPECT_STREQ(prototype, "wrapped image");
    // The image shader sits on a temporary material held by the world, which is how the caller's
    // material keeps its colour shader.
    EXPECT_EQ(world->TemporaryMaterialCount(), 1u);
    EXPECT_EQ(world->TemporaryImageCount(), 1u) << "the picture's image lives on with the primitive";
    // The primitive goes first, because its colour shader uses the image that the reset then
    // releases.
    engine::primitiveDestroy(world->Primitives()[0]);
    world->ResetWorld();
    EXPECT_EQ(world->TemporaryMaterialCount(), 0u);
    EXPECT_EQ(world->TemporaryImageCount(), 0u);
    // An entity that is not a picture is refused, even with a usable material.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(world->AddPrimRect(&line, &material, 1, 1, 1, 0), 0);
}

TEST_F(RenderPrims, DestroyingAndSortingPrimitives)
{
    std::vector<void*> none;
    EXPECT_EQ(REN2_DestroyPrim(&none), 0);
    // The cast selects the overload for vectors; there is another one that takes a single
    // primitive.
    EXPECT_EQ(REN2_DestroyPrim(static_cast<std::vector<void*>*>(nullptr)), 0);
    const int live = engine::livePrimitiveCount();
    struct Case {
        short cast, backdrop;
        bool caster;
    };
    // A sphere counts as a caster if it casts shadows and is not a backdrop. That holds for the
    // third and fifth rows, so two of the five must come first after sorting.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {1, 0, true}, {0, 1, false}, {1, 0, true}};
    std::vector<void*> made;
    for (const Case& c : cases) {
        ASSERT_EQ(world->AddPrimSphere(Pt3D(0, 0, 0), 1, nullptr, c.cast, 1, 0, c.backdrop), 1);
        // Keeps the order of creation, which the sort changes in the world's own list.
        made.push_back(world->Primitives().back());
    }
    world->SortPrimitives();
    const std::vector<engine::Primitive*>& sorted = world->Primitives();
    ASSERT_EQ(sorted.size(), 5u);
    for (size_t k = 0; k < sorted.size(); ++k) {
        int32_t cast = 0, receive = 0, sides = 0, backdrop = 0;
        ASSERT_EQ(engine::primitiveGetFlags(sorted[k], cast, receive, sides, backdrop), engine::kOk);
        EXPECT_EQ(cast != 0 && backdrop == 0, k < 2) << k;
    }
    // Negative means that the first argument sorts earlier. Spheres 0 and 1 compare equal although
    // only one of them casts, because a backdrop ranks with those that do not.
    EXPECT_LT(qozRenderWorld::_PrimCmp(made[2], made[0]), 0);
    EXPECT_GT(qozRenderWorld::_PrimCmp(made[0], made[2]), 0);
    EXPECT_EQ(qozRenderWorld::_PrimCmp(made[0], made[1]), 0);
    // The previews are the world's: a reset frees them.
    EXPECT_EQ(engine::livePrimitiveCount(), live + 5);
    world->ResetWorld();
    EXPECT_EQ(engine::livePrimitiveCount(), live);

    // Primitives entities own go with REN2_DestroyPrim.
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t kinds[] = {engine::kPositionData};
    const void* arrays[] = {tri};
    std::vector<void*> owned = {engine::primitiveCreatePolygon(3, 1, kinds, arrays),
                                engine::primitiveCreatePolygon(3, 1, kinds, arrays)};
    void* single = engine::primitiveCreatePolygon(3, 1, kinds, arrays);
    // The vector form destroys the elements and empties the vector, so no dead pointers remain
    // with the owner.
    EXPECT_EQ(REN2_DestroyPrim(&owned), 1);
    EXPECT_TRUE(owned.empty());
    REN2_DestroyPrim(single);
    // The single form takes the pointer by reference and clears it.
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(engine::livePrimitiveCount(), live);
    // A null primitive is turned down with 0 and not added; the cast is there to choose the
    // overload.
    EXPECT_EQ(world->_AddPrimitive(nullptr, static_cast<qozRenderMaterial*>(nullptr), 1), 0);
}

}  // namespace
