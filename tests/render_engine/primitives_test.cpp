// The library's primitives: what each builder keeps of the arrays it is
// handed, what it refuses, the shaders it holds on, and the lists a
// render draws.
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"
#include "render_engine/render_engine_internal.h"

using namespace engine;

namespace {

// KESTRO_RESOURCES must be a string literal supplied by the build, since it is joined to the rest
// of the path by placing the two literals side by side.
const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";

// Every test doubles as a leak check: the counts of live primitives and shaders taken before the
// body must be met again after it. They are compared as differences, so objects that were alive
// before a test do not disturb it, but each test has to give back whatever it makes.
class Primitives : public testing::Test {
protected:
    void SetUp() override
    {
        // Set ahead of the test body, because shaders are later created from prototypes named by
        // strings such as "plain" and "uv".
        setRegistryPath(kRegistry);
        before = livePrimitiveCount();
        shadersBefore = liveShaderCount();
    }
    void TearDown() override
    {
        // EXPECT rather than ASSERT, so that a leak of primitives does not hide a leak of shaders.
        EXPECT_EQ(livePrimitiveCount(), before);
        EXPECT_EQ(liveShaderCount(), shadersBefore);
    }
    int before = 0, shadersBefore = 0;
};

// Three points of x, y, z in the plane z = 0, anticlockwise seen from +z, which agrees with the
// normal (0, 0, 1) that kUp gives each of them.
const float kTriangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const float kUp[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};

TEST_F(Primitives, BuildersKeepTheirArraysAndRefuseBadOnes)
{
    // The kinds and the arrays run in parallel: both[0] says what tri[0] holds, both[1] what
    // tri[1] holds, and the 2 in the call is the length of both lists.
    const uint32_t both[] = {kPositionData, kNormalData};
    const void* tri[] = {kTriangle, kUp};
    Primitive* polygon = primitiveCreatePolygon(3, 2, both, tri);
    ASSERT_NE(polygon, nullptr);
    PrimitiveInfo info;
    ASSERT_EQ(primitiveEnquire(polygon, info), kOk);
    EXPECT_EQ(info.kind, kPolygonPrimitive);
    // Exact comparison is right here: the nine floats are to be kept as they are, not recomputed.
    EXPECT_EQ(info.positions, std::vector<float>(kTriangle, kTriangle + 9));
    EXPECT_EQ(info.normals, std::vector<float>(kUp, kUp + 9));
    // Defaults: casts and receives, one-sided, not a backdrop.
    EXPECT_EQ(info.shadowCast, 1);
    EXPECT_EQ(info.shadowReceive, 1);
    EXPECT_EQ(info.sidedness, 0);
    EXPECT_EQ(info.backDrop, 0);

    // A quad of a mesh and a triangle sharing two vertices.
    const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // The sizes cut the index list into polygons: the first four indices, 0 1 2 3, are the quad
    // and the next three, 2 3 0, the triangle, seven in all.
    const uint32_t sizes[] = {4, 3};
    const uint32_t indices[] = {0, 1, 2, 3, 2, 3, 0};
    const uint32_t pos[] = {kPositionData};
    const void* arrays[] = {square};
    Primitive* mesh = primitiveCreateMesh(2, 0, sizes, indices, 1, pos, arrays);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(primitiveEnquire(mesh, info), kOk);
    // The call is given no vertex count, so it has to follow from the indices: the largest is 3,
    // hence four vertices and twelve position floats.
    EXPECT_EQ(info.vertexCount, 4u);
    EXPECT_EQ(info.positions.size(), 12u);
    EXPECT_EQ(info.polygonSizes, std::vector<uint32_t>({4, 3}));
    EXPECT_EQ(info.indices, std::vector<uint32_t>(indices, indices + 7));

    // The entry that is not a number is element 7, the y of the third vertex (2 * 3 + 1), so a
    // check of the first vertex alone would miss it.
    const float bad[9] = {0, 0, 0, 1, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0};
    const void* badArrays[] = {bad};
    // The index list holds seven entries and the first five all name vertices of the square, so
    // the polygon's size is the one thing wrong in the case that uses this.
    const uint32_t five[] = {5};
    const uint32_t texOnly[] = {kTexCoordData};
    const uint32_t unknown[] = {0x999};
    struct Refused {
        const char* name;
        Primitive* made;
    };
    // The builders run while this table is filled. The temporary arrays live until the full
    // expression ends, so their pointers hold during the calls. A refused call returns null and
    // leaves nothing to destroy; one accepted by mistake would show up in the live count as well.
    const Refused refused[] = {
        {"a polygon of two vertices", primitiveCreatePolygon(2, 1, pos, arrays)},
        {"a polygon without positions", primitiveCreatePolygon(3, 1, texOnly, arrays)},
        {"an array of an unknown kind", primitiveCreatePolygon(3, 1, unknown, arrays)},
        {"a position that is not a number", primitiveCreatePolygon(3, 1, pos, badArrays)},
        {"a mesh polygon of five vertices", primitiveCreateMesh(1, 0, five, indices, 1, pos, arrays)},
        {"a mesh without polygons", primitiveCreateMesh(0, 0, sizes, indices, 1, pos, arrays)},
        {"a mesh with flags", primitiveCreateMesh(2, 1, sizes, indices, 1, pos, arrays)},
        {"a polyline of one point", primitiveCreatePolyLine(1, 1, pos, arrays)},
        {"a sphere of negative radius", primitiveCreateSphere(std::array<double, 3>{0, 0, 0}.data(), -1.0)},
        {"a disk without a normal",
         primitiveCreateDisk(std::array<double, 3>{0, 0, 0}.data(), std::array<double, 3>{0, 0, 0}.data(), 0, 1)},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.made, nullptr);
    }
    EXPECT_EQ(primitiveDestroy(polygon), kOk);
    EXPECT_EQ(primitiveDestroy(mesh), kOk);
    // The handle is stale by now, so the call has to look it up among the live primitives instead
    // of reading through it.
    EXPECT_EQ(primitiveDestroy(mesh), kBadArgument);  // already gone
    int local = 0;
    // The pointer leads to a plain int, which must be turned down without being read as a
    // Primitive.
    EXPECT_EQ(primitiveDestroy(reinterpret_cast<Primitive*>(&local)), kBadArgument);
}

// A mesh of triangles keeps what primitiveCreateMesh keeps of the same
// triangles (positions, normals, sizes of three, indices) and what the ray
// scene reads of it; it refuses an index past its vertices. The four flags
// set at once read back as set one by one.
TEST_F(Primitives, ATriangleMeshKeepsWhatTheGeneralMeshKeepsOfItsTriangles)
{
    const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const float up[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Two triangles, 0 1 2 and 2 3 0, that share the diagonal from vertex 0 to vertex 2.
    const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
    const uint32_t sizes[] = {3, 3};
    const uint32_t both[] = {kPositionData, kNormalData};
    const void* arrays[] = {square, up};
    // The reference for both passes of the loop below, so it is destroyed only after the loop.
    Primitive* general = primitiveCreateMesh(2, 0, sizes, indices, 2, both, arrays);
    // The cast gives both entries of the braced list the type const float*; a bare nullptr would
    // have a type of its own and the list's type could not be deduced.
    for (const float* normals : {up, static_cast<const float*>(nullptr)}) {
        SCOPED_TRACE(normals != nullptr ? "with normals" : "without normals");
        Primitive* mesh = primitiveCreateTriangleMesh(2, indices, 4, square, normals);
        ASSERT_NE(mesh, nullptr);
        PrimitiveInfo made, expected;
        ASSERT_EQ(primitiveEnquire(mesh, made), kOk);
        ASSERT_EQ(primitiveEnquire(general, expected), kOk);
        EXPECT_EQ(made.kind, kMeshPrimitive);
        EXPECT_EQ(made.vertexCount, 4u);
        EXPECT_EQ(made.positions, expected.positions);
        // The general mesh holds normals in both passes, so the pass without them expects an empty
        // vector instead of the reference's.
        EXPECT_EQ(made.normals, normals != nullptr ? expected.normals : std::vector<float>());
        EXPECT_EQ(made.polygonSizes, expected.polygonSizes);
        EXPECT_EQ(made.indices, expected.indices);
        PrimitiveGeometry g;
        ASSERT_TRUE(primitiveGeometry(mesh, g));
        EXPECT_EQ(g.polygonCount, 2u);
        // The triangle builder is handed no sizes, yet a reader of the geometry must still find a
        // list of threes.
        ASSERT_NE(g.polygonSizes, nullptr);
        EXPECT_EQ(g.polygonSizes[1], 3u);
        ASSERT_NE(g.indices, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(g.indices, g.indices + 6), std::vector<uint32_t>(indices, indices + 6));
        // Element 7 is the y of vertex 2, the corner (1, 1, 0).
        EXPECT_EQ(g.positions[7], 1.0f);
        EXPECT_EQ(g.normals != nullptr, normals != nullptr);
        if (g.normals != nullptr) {
            EXPECT_EQ(g.normals[11], 1.0f);
        }
        EXPECT_EQ(g.texCoords, nullptr);

        ASSERT_EQ(primitiveSetFlags(mesh, 0, 1, 1, 1), kOk);
        // The flags start at -1, a value that is not expected back, so an output left unwritten
        // would show.
        int32_t cast = -1, receive = -1, sides = -1, backDrop = -1;
        ASSERT_EQ(primitiveGetFlags(mesh, cast, receive, sides, backDrop), kOk);
        EXPECT_EQ(std::vector<int32_t>({cast, receive, sides, backDrop}), std::vector<int32_t>({0, 1, 1, 1}));
        ASSERT_EQ(primitiveSetFlags(mesh, 5, 0, 0, 0), kOk);
        ASSERT_EQ(primitiveGetFlags(mesh, cast, receive, sides, backDrop), kOk);
        // The 5 passed for the shadow flag reads back as 1: any value other than zero tested here
        // is stored as plain on.
        EXPECT_EQ(std::vector<int32_t>({cast, receive, sides, backDrop}), std::vector<int32_t>({1, 0, 0, 0}));
        EXPECT_EQ(primitiveDestroy(mesh), kOk);
    }
    // With four vertices the highest index allowed is 3. This builder is told the vertex count, so
    // it can refuse the 4.
    const uint32_t past[] = {0, 1, 4};
    EXPECT_EQ(primitiveCreateTriangleMesh(1, past, 4, square, up), nullptr) << "an index past the vertices";
    EXPECT_EQ(primitiveCreateTriangleMesh(0, indices, 4, square, up), nullptr) << "no triangles";
    EXPECT_EQ(primitiveCreateTriangleMesh(1, indices, 4, nullptr, up), nullptr) << "no positions";
    int local = 0;
    EXPECT_EQ(primitiveSetFlags(reinterpret_cast<Primitive*>(&local), 1, 1, 0, 0), kBadArgument);
    EXPECT_EQ(primitiveDestroy(general), kOk);
}

TEST_F(Primitives, QuadricsKeepTheirPointsAndSizes)
{
    // For the disk and the torus b is a direction, and it is not of unit length. It is expected
    // back as 4, 5, 6, so the builders must store it without normalising it.
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    struct Case {
        const char* name;
        Primitive* made;
        uint32_t kind;
        std::vector<double> params;
    };
    // The parameters come back flat, in the order of the arguments: the first point, the second
    // point or direction where there is one, then the sizes. That makes seven numbers for the
    // cylinder and four for the sphere.
    const Case cases[] = {
        {"cylinder", primitiveCreateCylinder(a, b, 0.5), kCylinderPrimitive, {1, 2, 3, 4, 5, 6, 0.5}},
        {"cone", primitiveCreateCone(a, b, 0.5, 0.0), kConePrimitive, {1, 2, 3, 4, 5, 6, 0.5, 0.0}},
        {"disk", primitiveCreateDisk(a, b, 0.0, 2.0), kDiskPrimitive, {1, 2, 3, 4, 5, 6, 0.0, 2.0}},
        {"sphere", primitiveCreateSphere(a, 7.0), kSpherePrimitive, {1, 2, 3, 7.0}},
        {"torus", primitiveCreateTorus(a, b, 3.0, 1.0), kTorusPrimitive, {1, 2, 3, 4, 5, 6, 3.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.made, nullptr);
        PrimitiveInfo info;
        ASSERT_EQ(primitiveEnquire(c.made, info), kOk);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.params, c.params);
        // A copy is a primitive of its own with the same content.
        Primitive* copy = primitiveCopy(c.made);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, c.made);
        // The original goes before the copy is read, so a copy that leaned on the original's
        // storage would be caught.
        EXPECT_EQ(primitiveDestroy(c.made), kOk);
        PrimitiveInfo copied;
        ASSERT_EQ(primitiveEnquire(copy, copied), kOk);
        EXPECT_EQ(copied.params, c.params);
        EXPECT_EQ(primitiveDestroy(copy), kOk);
    }
}

TEST_F(Primitives, FlagsPropertiesAndShadersStayWithThePrimitive)
{
    const uint32_t pos[] = {kPositionData};
    const void* arrays[] = {kTriangle};
    Primitive* line = primitiveCreatePolyLine(3, 1, pos, arrays);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(primitiveSetShadowCast(line, 0), kOk);
    EXPECT_EQ(primitiveSetShadowReceive(line, 0), kOk);
    EXPECT_EQ(primitiveSetSidedness(line, 1), kOk);
    EXPECT_EQ(primitiveSetBackDrop(line, 1), kOk);
    uint32_t width = 3;
    Value v;
    // A known property without a value gives kFailed, which callers can tell from the kUnknownId
    // of a property that does not exist.
    EXPECT_EQ(primitivePropertyGet(line, kLineWidthProperty, v), kFailed);  // none set yet
    // The setter wants the address of the number, not the number itself: the same 3 passed
    // directly is refused below with kBadType.
    v.type = kPUInt32;
    v.pointer = &width;
    EXPECT_EQ(primitivePropertySet(line, kLineWidthProperty, v), kOk);
    EXPECT_EQ(primitivePropertySet(line, 300, v), kUnknownId);
    EXPECT_EQ(primitivePropertySet(line, kLineWidthProperty, Value::ofUInt32(3)), kBadType);
    width = 9;  // the value was copied
    ASSERT_EQ(primitivePropertyGet(line, kLineWidthProperty, v), kOk);
    // The getter answers with the number itself in v, which until then held the pointer to width.
    EXPECT_EQ(v.u32, 3u);
    PrimitiveInfo info;
    ASSERT_EQ(primitiveEnquire(line, info), kOk);
    EXPECT_EQ(info.shadowCast, 0);
    EXPECT_EQ(info.shadowReceive, 0);
    EXPECT_EQ(info.sidedness, 1);
    EXPECT_EQ(info.backDrop, 1);

    // The primitive keeps the material's shaders when the material goes.
    Material* material = materialCreate();
    Shader* colour = shaderCreate(kColourClass, "plain");
    ASSERT_NE(colour, nullptr);
    ASSERT_EQ(shaderSetArg(colour, "colour", Value::ofColour(0.25f, 0.5f, 0.75f)), kOk);
    ASSERT_EQ(materialSetShader(material, colour), kOk);
    // From here the material alone keeps the shader alive, until the primitive takes it over.
    ASSERT_EQ(shaderDestroy(colour), kOk);
    EXPECT_EQ(primitiveSetMaterial(line, material), kOk);
    EXPECT_EQ(materialDestroy(material), kOk);
    Shader* held = primitiveGetShader(line, kColourClass);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(shaderGetArg(held, "colour", v), kOk);
    EXPECT_FLOAT_EQ(v.colour[1], 0.5f);
    EXPECT_EQ(primitiveSetMaterial(line, material), kBadArgument);  // a freed material
    Shader* space = shaderCreate(kTextureSpaceClass, "uv");
    Shader* plain = shaderCreate(kColourClass, "plain");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(primitiveSetTextureSpace(line, plain), kBadType);
    EXPECT_EQ(primitiveSetTextureSpace(line, space), kOk);
    // The handle comes back unchanged, so the primitive holds the caller's shader and not a copy.
    EXPECT_EQ(primitiveGetShader(line, kTextureSpaceClass), space);
    EXPECT_EQ(shaderDestroy(space), kOk);
    EXPECT_EQ(shaderDestroy(plain), kOk);
    // This also lets go of the colour and texture space shaders the line still holds; without it
    // the shader count in TearDown would not match.
    EXPECT_EQ(primitiveDestroy(line), kOk);
}

TEST_F(Primitives, AReferenceListKeepsWhatItNames)
{
    const uint32_t pos[] = {kPositionData};
    const void* arrays[] = {kTriangle};
    Primitive* one = primitiveCreatePolygon(3, 1, pos, arrays);
    Primitive* two = primitiveCreatePolygon(3, 1, pos, arrays);
    Primitive* both[] = {one, two};
    PrimitiveReference* ref = primitiveReferenceCreate(both, 2);
    ASSERT_NE(ref, nullptr);
    // Making the list current does not hand it over: the test still destroys it, and that must
    // also clear the current list so that it does not name a freed one.
    EXPECT_EQ(primitiveListSet(ref), kOk);
    EXPECT_EQ(primitiveListGet(), ref);
    EXPECT_EQ(primitiveReferenceCount(ref), 2u);
    // Destroyed while named: gone for callers, kept for the list.
    EXPECT_EQ(primitiveDestroy(one), kOk);
    EXPECT_FALSE(primitiveIsLive(one));
    // Both still count: one is destroyed for its caller but held by the list, two has not been
    // destroyed.
    EXPECT_EQ(livePrimitiveCount(), before + 2);
    EXPECT_EQ(primitiveReferenceGet(ref, 0), one);
    EXPECT_EQ(primitiveReferenceDestroy(ref, 0), kOk);
    EXPECT_EQ(primitiveListGet(), nullptr);
    // The list was the last holder of one, so that goes with it, while two still belongs to the
    // caller.
    EXPECT_EQ(livePrimitiveCount(), before + 1);
    EXPECT_EQ(primitiveReferenceDestroy(ref, 0), kBadArgument);
    EXPECT_EQ(primitiveDestroy(two), kOk);
}

// Primitives given a material keep the shaders it had then: a later change
// of the material's slots reaches only primitives given it afterwards.
TEST_F(Primitives, APrimitiveKeepsTheShadersItsMaterialHadWhenGiven)
{
    const uint32_t pos[] = {kPositionData};
    const void* arrays[] = {kTriangle};
    Material* material = materialCreate();
    Shader* red = shaderCreate(kColourClass, "plain");
    Shader* blue = shaderCreate(kColourClass, "plain");
    ASSERT_EQ(materialSetShader(material, red), kOk);
    // This vector hides the fixture's count of the same name inside this test; TearDown still
    // reads the count.
    std::vector<Primitive*> before;
    for (int i = 0; i < 3; ++i) {
        before.push_back(primitiveCreatePolygon(3, 1, pos, arrays));
        ASSERT_EQ(primitiveSetMaterial(before.back(), material), kOk);
    }
    ASSERT_EQ(materialSetShader(material, blue), kOk);
    Primitive* after = primitiveCreatePolygon(3, 1, pos, arrays);
    ASSERT_EQ(primitiveSetMaterial(after, material), kOk);
    for (Primitive* p : before) EXPECT_EQ(primitiveGetShader(p, kColourClass), red);
    EXPECT_EQ(primitiveGetShader(after, kColourClass), blue);
    EXPECT_EQ(shaderDestroy(red), kOk);
    EXPECT_EQ(shaderDestroy(blue), kOk);
    EXPECT_EQ(materialDestroy(material), kOk);
    // The shaders live while a primitive holds them.
    EXPECT_TRUE(shaderIsLive(red));
    for (Primitive* p : before) EXPECT_EQ(primitiveDestroy(p), kOk);
    EXPECT_FALSE(shaderIsLive(red));
    EXPECT_TRUE(shaderIsLive(blue));
    // Giving no material clears the slots. As blue's own handle was destroyed above, this
    // primitive was its last holder.
    EXPECT_EQ(primitiveSetMaterial(after, nullptr), kOk);
    EXPECT_FALSE(shaderIsLive(blue));
    EXPECT_EQ(primitiveDestroy(after), kOk);
}

// Many triangles share their rows: the count follows creation and
// destruction, and a freed row takes the next triangle.
TEST_F(Primitives, ManyTrianglesReuseTheirRows)
{
    const uint32_t pos[] = {kPositionData};
    const void* arrays[] = {kTriangle};
    std::vector<Primitive*> made;
    for (int i = 0; i < 10000; ++i) made.push_back(primitiveCreatePolygon(3, 1, pos, arrays));
    EXPECT_EQ(livePrimitiveCount(), before + 10000);
    // Taken from the middle, so the freed row is not simply the last one.
    Primitive* freed = made[5000];
    EXPECT_EQ(primitiveDestroy(freed), kOk);
    Primitive* again = primitiveCreatePolygon(3, 1, pos, arrays);
    // The same address must come back, which holds because nothing else is created between the
    // destroy and this.
    EXPECT_EQ(again, freed);
    made[5000] = again;
    for (Primitive* p : made) EXPECT_EQ(primitiveDestroy(p), kOk);
}

}  // namespace
