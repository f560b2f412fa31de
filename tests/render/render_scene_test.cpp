// The scene filled from a document: which entities take part, groups
// walked to their leaves with the nearest group's material, wires under the
// document's wireframe settings, solids face by face with their own
// materials, colours and decals, and a document whose materials come out of
// a render as they went in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/qoz_list.h"
#include "entities/core/entity_test_support.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "entities/solids/regen_fixture.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "base/math/nurbs_surface_record.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_hooks.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"
#include "render/decal.h"
#include "render/render_image.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "../annotation/annotation_fixture.h"
#include "render_testing.h"
#include "primitive_info.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace render_testing;

namespace {

// Wide enough for values such as 0.1 that lose digits on their way from double to the engine's
// float.
constexpr float kTolerance = 1e-5f;

// The triangles of a primitive as three corners each.
std::vector<std::array<std::array<float, 3>, 3>> triangles(const engine::PrimitiveInfo& i)
{
    std::vector<std::array<std::array<float, 3>, 3>> out;
    auto corner = [&](uint32_t v) {
        // Positions are a flat list of x, y, z: vertex 2 starts at element 6.
        return std::array<float, 3>{i.positions[3 * v], i.positions[3 * v + 1], i.positions[3 * v + 2]};
    };
    // A triangle may come as a polygon of three vertices or as part of a mesh. Other primitives
    // give an empty list, so a caller that sums areas gets 0 and its check fails.
    if (i.kind == engine::kPolygonPrimitive && i.vertexCount == 3) {
        out.push_back({corner(0), corner(1), corner(2)});
    } else if (i.kind == engine::kMeshPrimitive) {
        size_t at = 0;
        for (uint32_t size : i.polygonSizes) {
            EXPECT_EQ(size, 3u);
            out.push_back({corner(i.indices[at]), corner(i.indices[at + 1]), corner(i.indices[at + 2])});
            // Moves on by the polygon's own size and not by 3, so that after a polygon of another
            // size the next ones are still read from their right place.
            at += size;
        }
    }
    return out;
}

// Half the length of the cross product of two edges. For (0,0,0), (1,0,0), (1,1,0) the product is
// (0,0,1), which gives 0.5.
double area(const std::array<std::array<float, 3>, 3>& t)
{
    const double u[3] = {t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
    const double v[3] = {t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// The colour a primitive renders with (its material's colour shader).
RGBFloat colourOf(const engine::Primitive* p)
{
    engine::Shader* s = engine::primitiveGetShader(p, engine::kColourClass);
    engine::Value v;
    // Without a colour shader or argument the result is -1 in each channel, which no real colour
    // has, so a comparison fails clearly instead of passing for black.
    if (s == nullptr || engine::shaderGetArg(s, "colour", v) != engine::kOk) return RGBFloat{-1, -1, -1};
    return RGBFloat{v.colour[0], v.colour[1], v.colour[2]};
}

// Dividing by 255.0 keeps the fraction: 200 gives about 0.784, where integer division would give
// 0.
RGBFloat byteColour(int r, int g, int b) { return RGBFloat{r / 255.0, g / 255.0, b / 255.0}; }

void expectColour(const RGBFloat& got, const RGBFloat& want)
{
    EXPECT_NEAR(got.red, want.red, kTolerance);
    EXPECT_NEAR(got.green, want.green, kTolerance);
    EXPECT_NEAR(got.blue, want.blue, kTolerance);
}

// Each test gets a document, a temporary home with the default material file, the render hooks and
// a fresh world in library mode. The helpers below put entities into the document, which owns them
// from then on, and tests pass them to the world. TearDown checks that the number of live
// primitives is back where it began.
class RenderScene : public solid_testing::RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        copyShippedMaterials(home, {"None.kxm"});
        ASSERT_TRUE(writeDefaultMaterial("None.kxm"));
        // Copied before RENDER_InstallHooks changes the shared table, so that TearDown can restore
        // it.
        savedHooks = ENT_Hooks();
        RENDER_InstallHooks();
        world = std::make_unique<qozRenderWorld>();
        // Counted before a test has made anything. Meshes, lines and solids may hold primitives
        // beyond a render, so the number is only comparable again once the document is freed as
        // well.
        primitives = engine::livePrimitiveCount();
    }
    void TearDown() override
    {
        // The order matters. The world lets go of its scene first, while the entities it refers to
        // still exist; then the document frees the entities along with the primitives they keep;
        // only then can the count be compared.
        world->ResetWorld();
        world.reset();
        doc.FreeList(1);
        EXPECT_EQ(engine::livePrimitiveCount(), primitives) << "every primitive went with its entity or the world";
        ENT_Hooks() = savedHooks;
        modes.reset();
        RegenTest::TearDown();
    }

    // A material of its own colour that follows the entity colour or not.
    static qozRenderMaterial material(double green, bool entityColour, std::vector<int32_t> faces = {})
    {
        qozRenderMaterial m("");
        // Red and blue are fixed, so green is the mark by which the tests tell one material from
        // another.
        m.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.1, green, 0.3});
        m.SetUseEntityColor(entityColour ? 1 : 0);
        // A list of faces turns the main material into a face material: the main flag goes to 0
        // and the list names the faces it covers. An empty list leaves it a main material.
        if (!faces.empty()) {
            m.SetMainMaterial(0);
            m.FaceList() = faces;
        }
        return m;
    }
    // A unit square in the plane z = 0 with its left edge at x. Its area of 1 and its first x
    // coordinate let a test recognise the primitive made from it.
    MeshClass* quad(double x, const RGB8& colour = RGB8{200, 100, 50})
    {
        const Pt3D nodes[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
        auto* m = new MeshClass(nodes, 4);
        m->Color(colour);
        doc.Insert(m);
        return m;
    }
    // Five units along y. The colour goes on both the entity and its pen, as the two are separate
    // values.
    LineClass* line(const RGB8& colour, float width)
    {
        auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 5, 0));
        l->Color(colour);
        l->m_flags.pen.SetRGB(colour);
        l->m_flags.pen.SetWidth(width);
        doc.Insert(l);
        return l;
    }
    // The members must already be in the document; this only adds the group that ties them
    // together.
    GroupClass* group(std::vector<EntData*> members)
    {
        qozList list;
        for (EntData* e : members) list.Add(e);
        GroupClass* g = GROUP_CreateFromList(list);
        doc.Insert(g);
        return g;
    }
    long renderPropsCount() const
    {
        long n = 0;
        for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_RENDER_PROPS) ++n;
        return n;
    }
    // Each material record of the document's render properties as bytes.
    std::vector<std::string> materialRecords() const
    {
        // Comparing these lists before and after a render shows any change to the document's
        // materials, including fields that no test looks at by name.
        std::vector<std::string> out;
        for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next()) {
            auto* props = dynamic_cast<qozRenderProps*>(el->Data());
            if (props == nullptr || props->GetMaterial() == nullptr) continue;
            std::FILE* f = std::tmpfile();
            props->GetMaterial()->Write(f, 0, 10);
            // Right after writing, the file position is the record's length, so it sizes the
            // string before the rewind and the read.
            std::string bytes(size_t(std::ftell(f)), '\0');
            std::rewind(f);
            EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
            std::fclose(f);
            out.push_back(bytes);
        }
        return out;
    }

    testing_support::TempHome home;
    std::unique_ptr<ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    EntHooks savedHooks;
    int primitives = 0;
};

TEST_F(RenderScene, OnlyShownModelEntitiesOfTheWantedClassesTakePart)
{
    LineClass* wire = line(RGB8{1, 2, 3}, 1);
    SolidClass* solid = box();
    LineClass* hidden = line(RGB8{1, 2, 3}, 1);
    hidden->m_flags.shown = 0;
    LineClass* gone = line(RGB8{1, 2, 3}, 1);
    gone->m_flags.SetDeleted(1);
    LineClass* onSheet = line(RGB8{1, 2, 3}, 1);
    // An entity that belongs to a drawing view is not part of the model and must stay out.
    onSheet->m_flags.owningViewId = 12;
    // Shown and not deleted, but of a class that can't be rendered, so it must not turn up in a
    // list either.
    auto* other = new entity_testing::TestEntity(ENT_RENDER_PROPS);
    doc.Insert(other);
    struct Case {
        const char* name;
        // The three numbers switch wires, surfaces and the layer filter, in this order.
        RenderProperties rp;
        std::vector<EntData*> expected;
    };
    const Case cases[] = {
        {"wires and surfaces", {1, 1, 0}, {wire, solid}},
        {"surfaces", {0, 1, 0}, {solid}},
        {"wires", {1, 0, 0}, {wire}},
        // Without layers no name holds the layer text.
        {"the layer filter", {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with an entity that must not be in the result. Without a view, _GenList
        // has to replace what is there and not add to it.
        std::vector<EntData*> list{hidden};
        world->_GenList(c.rp, list, nullptr);
        EXPECT_EQ(list, c.expected);
    }
    // A standard drawing view's children are appended, in link kind order.
    auto* view = new entity_testing::TestEntity(ENT_DRAWING_VIEW, 6);
    doc.Insert(view);
    MeshClass* copied = quad(0);
    MeshClass* child = quad(2);
    // The copy is linked before the child, yet the child is expected first: the order follows the
    // kind of link, not the order of linking.
    LINK_AddPCLink(view, copied, LINK_AUXVIEW_COPY, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(view, child, LINK_AUXVIEW_CHILD, 0, LINK_CLASS_ORDINARY);
    std::vector<EntData*> list{wire};
    world->_GenList({1, 1, 0}, list, view);
    // Here the list is added to: the wire put in beforehand stays at the front.
    EXPECT_EQ(list, (std::vector<EntData*>{wire, child, copied}));
    // Any other view kind takes the document.
    view->m_flags.SetSubType(2);
    world->_GenList({0, 1, 0}, list, view);
    // The list is replaced again and holds the document's surfaces in document order. The wire is
    // gone because this call asks for surfaces only.
    EXPECT_EQ(list, (std::vector<EntData*>{solid, copied, child}));
}

TEST_F(RenderScene, AGroupInAGroupRendersEachLeafOnceWithTheInnerGroupsMaterial)
{
    MeshClass* outerLeaf = quad(0);
    MeshClass* innerLeaf = quad(2);
    // The leaf has a material of its own at 0.9, the inner group gets 0.7 and the outer one 0.3.
    // The leaf is expected to render at 0.7: a group's material goes before the leaf's, and the
    // nearest group before the outer one.
    ASSERT_EQ(RENU_SetEntMaterial(innerLeaf, material(0.9, false), nullptr), 1);
    GroupClass* inner = group({innerLeaf});
    GroupClass* outer = group({outerLeaf, inner});
    ASSERT_EQ(RENU_SetEntMaterial(inner, material(0.7, false), nullptr), 1);
    ASSERT_EQ(RENU_SetEntMaterial(outer, material(0.3, false), nullptr), 1);
    ASSERT_EQ(world->AddObject(outer, nullptr, nullptr), 1);
    ASSERT_EQ(world->Primitives().size(), 2u);
    struct Expect {
        MeshClass* mesh;
        double green;
        double x;
    };
    for (const Expect& e : {Expect{outerLeaf, 0.3, 0}, Expect{innerLeaf, 0.7, 2}}) {
        SCOPED_TRACE(e.green);
        auto* p = static_cast<engine::Primitive*>(e.mesh->Data().renderPrim);
        ASSERT_NE(p, nullptr) << "the mesh keeps its primitive";
        // Exactly one entry: walking both the outer and the inner group must not add a leaf twice.
        EXPECT_EQ(std::count(world->Primitives().begin(), world->Primitives().end(), p), 1);
        EXPECT_NEAR(colourOf(p).green, e.green, kTolerance);
        const engine::PrimitiveInfo i = info(p);
        double total = 0;
        for (const auto& t : triangles(i)) total += area(t);
        EXPECT_NEAR(total, 1.0, 1e-6) << "the quad's two triangles";
        // The first x coordinate, 0 or 2, shows that the primitive was made from this mesh and not
        // from the other.
        EXPECT_FLOAT_EQ(i.positions[0], float(e.x));
        EXPECT_EQ(i.sidedness, 0) << "one-sided: its properties say so and normals are not flipped";
    }
    // A later render reuses the meshes' primitives.
    void* kept = outerLeaf->Data().renderPrim;
    // The reset empties the scene but leaves the meshes their primitives, so the same pointer must
    // return and no second one is made.
    world->ResetWorld();
    ASSERT_EQ(world->AddObject(outer, nullptr, nullptr), 1);
    EXPECT_EQ(outerLeaf->Data().renderPrim, kept);
    EXPECT_EQ(world->Primitives().size(), 2u);
}

// Both switches must be on for a wire to be added. Colour and weight then come from the pen or
// from the common values, each chosen by its own flag.
TEST_F(RenderScene, WiresFollowTheWireframeSettings)
{
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    ASSERT_NE(w, nullptr);
    const RGB8 pen{10, 200, 30}, common{90, 80, 70};
    struct Case {
        const char* name;
        short on, wires, commonColour, commonWeight;
        size_t primitives;
        RGB8 colour;
        uint32_t width;
    };
    // The pen's width of 3.0 gives 3. The common weight of 2.5 gives 2, as line widths are whole
    // numbers and the half is not rounded up.
    const Case cases[] = {
        {"master switch off", 0, 1, 0, 0, 0, pen, 0},
        {"wire switch off", 1, 0, 0, 0, 0, pen, 0},
        {"pen colour and width", 1, 1, 0, 0, 1, pen, 3},
        {"common colour and weight", 1, 1, 1, 1, 1, common, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* l = line(pen, 3.0f);
        ASSERT_EQ(RENU_SetEntMaterial(l, material(0.5, true), nullptr), 1);
        w->isOn = c.on;
        w->wireframeIsOn = c.wires;
        w->useCommonLineColour = c.commonColour;
        w->commonLineColour = common;
        w->useCommonLineWeight = c.commonWeight;
        w->commonLineWeight = 2.5f;
        w->shadowCast = 0;
        world->ResetWorld();
        // The result is not checked, because the first two cases are meant to add nothing; the
        // number of primitives decides.
        world->AddObject(l, nullptr, nullptr);
        ASSERT_EQ(world->Primitives().size(), c.primitives);
        if (c.primitives == 0) continue;
        engine::Primitive* p = world->Primitives()[0];
        // A line keeps its primitive as a mesh does, and it must be the very one in the scene.
        EXPECT_EQ(l->RenderPrimitive(), p);
        expectColour(colourOf(p), byteColour(c.colour.red, c.colour.green, c.colour.blue));
        const engine::PrimitiveInfo i = info(p);
        EXPECT_EQ(i.lineWidth, c.width);
        EXPECT_EQ(i.shadowCast, 0) << "the wireframe settings' shadow flags";
        // Just the two end points, (0,0,0) and (0,5,0), laid out flat.
        EXPECT_EQ(i.positions, std::vector<float>({0, 0, 0, 0, 5, 0}));
        EXPECT_TRUE(world->Primitives3D().empty());
    }
}

TEST_F(RenderScene, ABlackEntityFollowingItsMaterialRendersDarkGreyAndTheDocumentKeepsItsColour)
{
    MeshClass* black = quad(0, RGB8{0, 0, 0});
    MeshClass* red = quad(2, RGB8{255, 0, 0});
    for (MeshClass* m : {black, red}) ASSERT_EQ(RENU_SetEntMaterial(m, material(0.5, true), nullptr), 1);
    // Both materials follow the entity colour, so the world has to write a colour into a material.
    // These records show whether it wrote into the document's.
    const std::vector<std::string> before = materialRecords();
    ASSERT_EQ(world->AddObject(black, nullptr, nullptr), 1);
    ASSERT_EQ(world->AddObject(red, nullptr, nullptr), 1);
    // Black becomes 16 in each channel, about 0.063, while red passes unchanged: only black is
    // lifted.
    expectColour(colourOf(static_cast<engine::Primitive*>(black->Data().renderPrim)), byteColour(16, 16, 16));
    expectColour(colourOf(static_cast<engine::Primitive*>(red->Data().renderPrim)), byteColour(255, 0, 0));
    EXPECT_EQ(materialRecords(), before) << "the colours went on the world's copies";
    world->ResetWorld();
    EXPECT_EQ(materialRecords(), before);
}

// A box: two faces named by one face material, one of them with a face
// colour of its own, decals on a face with and without a material of their
// own; the faces cover the box.
TEST_F(RenderScene, ASolidRendersFaceByFaceWithItsFaceMaterialsColoursAndDecals)
{
    SolidClass* solid = box();
    solid->Color(RGB8{0, 0, 255});
    ASSERT_GE(solid->data.faceIds.size(), 6u);
    const int32_t plainFace = int32_t(solid->data.faceIds[0]), colouredFace = int32_t(solid->data.faceIds[1]);
    // The colour is kept under the face id, not under the face's position in the list.
    solid->data.faceColours[colouredFace] = RGB8{255, 0, 0};
    ASSERT_EQ(RENU_SetEntMaterial(solid, material(0.2, false), nullptr), 1);
    // The face material follows the entity colour. The coloured face should therefore come out
    // red, its own colour, and the plain one blue, the solid's, were there no decals on it.
    ASSERT_EQ(RENU_AddFaceMaterial(solid, material(0.6, true, {plainFace, colouredFace})), 1);
    qozRenderMaterial* faceMaterial = nullptr;
    // Link numbers start at 1, and a return of 0 ends the walk. Main and face materials hang on
    // the same kind of link, so the main flag has to tell them apart.
    for (long n = 1;; ++n) {
        EntData* c = nullptr;
        if (LINK_GetCLink(solid->Links(), LINK_RENDER_PROPS, n, &c) == 0) break;
        if (auto* p = static_cast<qozRenderProps*>(c); p->GetMaterial()->MainMaterial() == 0) faceMaterial = p->GetMaterial();
    }
    ASSERT_NE(faceMaterial, nullptr);
    // The decal is inserted and linked to the solid first; the face id then says which face it
    // lies on. A material is given only on request, since the order of decals depends on it.
    auto decalOn = [&](long face, bool ownMaterial) {
        auto* d = new qozRenderDecal();
        doc.Insert(d);
        LINK_AddPCLink(solid, d, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        d->Data().faceId = int32_t(face);
        if (ownMaterial) EXPECT_EQ(RENU_SetEntMaterial(d, material(0.4, false), nullptr), 1);
        return d;
    };
    // This decal is made before the one without a material, yet it must end up outermost. If
    // creation order decided, the check on the plain face would find the other one.
    qozRenderDecal* own = decalOn(plainFace, true);
    qozRenderDecal* plain = decalOn(plainFace, false);
    const std::vector<std::string> before = materialRecords();

    ASSERT_EQ(world->AddObject(solid, nullptr, nullptr), 1);
    const std::vector<void*>& faces = solid->data.renderPrimitives;
    // One primitive for each facetted face, in the same order, which lets the loop further down
    // pair them by index.
    ASSERT_EQ(faces.size(), solid->data.facets->NumFaces());
    EXPECT_EQ(solid->data.renderPrimitive, nullptr) << "a solid keeps its faces' list, not one primitive";
    EXPECT_EQ(world->Primitives().size(), faces.size());
    // The triangles cover the box of side 2: area 24, bounds -1 to 1.
    double total = 0;
    // Three minima, then three maxima. They start beyond each other, so the first corner replaces
    // them all.
    std::array<float, 6> box{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (void* p : faces)
        for (const auto& t : triangles(info(static_cast<engine::Primitive*>(p)))) {
            total += area(t);
            for (const auto& corner : t)
                for (int k = 0; k < 3; ++k) {
                    box[k] = std::min(box[k], corner[k]);
                    box[3 + k] = std::max(box[3 + k], corner[k]);
                }
        }
    EXPECT_NEAR(total, 24.0, 1e-4);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box[k], -1.0f, kTolerance);
        EXPECT_NEAR(box[3 + k], 1.0f, kTolerance);
    }
    // Face by face: the coloured face in its colour, the other face of the
    // face material in the solid's colour under its decals (the one with a
    // material of its own laid last), the rest in the main material.
    for (long i = 0; i < solid->data.facets->NumFaces(); ++i) {
        // Index i is the face's place in the facets and in the primitive list alike; the id from
        // here is what the materials, colours and decals refer to.
        const long id = solid->data.facets->GetFaceId(i);
        auto* p = static_cast<engine::Primitive*>(faces[size_t(i)]);
        SCOPED_TRACE(id);
        if (id == colouredFace) {
            expectColour(colourOf(p), byteColour(255, 0, 0));
        } else if (id == plainFace) {
            // Compares shader pointers, not colours: the face's colour shader must be the outer
            // shader of this very decal.
            EXPECT_EQ(engine::primitiveGetShader(p, engine::kColourClass), own->OuterShader().GetShPtr());
            EXPECT_NE(engine::primitiveGetShader(p, engine::kColourClass), plain->OuterShader().GetShPtr());
        } else {
            EXPECT_NEAR(colourOf(p).green, 0.2, kTolerance);
        }
    }
    EXPECT_EQ(materialRecords(), before) << "the face material is the document's, unchanged";
    // Updating the face material reaches its two faces.
    EXPECT_EQ(world->UpdateMaterial(solid, faceMaterial), 1);
    // Two, not six: the other faces of the box have the main material.
    EXPECT_EQ(world->FacesOfMaterial(faceMaterial), 2u);

    // A second render rebuilds the faces.
    world->ResetWorld();
    ASSERT_EQ(world->AddObject(solid, nullptr, nullptr), 1);
    EXPECT_EQ(solid->data.renderPrimitives.size(), solid->data.facets->NumFaces());
    // Added twice in one scene: the first faces leave the scene with it.
    ASSERT_EQ(world->AddObject(solid, nullptr, nullptr), 1);
    // The solid's primitives are made anew on the second call. If the world still held the first
    // ones, the count would double, and the check for live primitives would hit freed ones.
    EXPECT_EQ(world->Primitives().size(), solid->data.renderPrimitives.size());
    for (engine::Primitive* p : world->Primitives()) EXPECT_TRUE(engine::primitiveIsLive(p));
    EXPECT_EQ(world->FacesOfMaterial(faceMaterial), 2u);
    EXPECT_EQ(world->Remove(solid, 3), 1);
    EXPECT_TRUE(world->Primitives().empty());
    // Removing an entity that was never added gives 0 and is no error.
    EXPECT_EQ(world->Remove(quad(0), 3), 0);
}

// Two boxes of a group share the group's material, which follows the
// entity colour; a decal lies on a face of the first. Updating the material
// from the first box re-applies it to the faces of both, each box's faces
// in its own colour and only the first box's face under the decal.
TEST_F(RenderScene, UpdatingASharedMaterialKeepsEachSolidsOwnColoursAndDecals)
{
    // The boxes have side 2 and stand 5 apart, so they don't touch.
    SolidClass* first = box(Pt3D(0, 0, 0));
    SolidClass* second = box(Pt3D(5, 0, 0));
    first->Color(RGB8{0, 0, 255});
    second->Color(RGB8{255, 0, 0});
    GroupClass* both = group({first, second});
    ASSERT_EQ(RENU_SetEntMaterial(both, material(0.6, true), nullptr), 1);
    EntData* props = nullptr;
    // The material hangs on the group and not on the boxes, so it is looked up among the group's
    // links.
    ASSERT_NE(LINK_GetCLink(both->Links(), LINK_RENDER_PROPS, 1, &props), 0);
    qozRenderMaterial* shared = static_cast<qozRenderProps*>(props)->GetMaterial();
    ASSERT_NE(shared, nullptr);
    const int32_t decorated = int32_t(first->data.faceIds[0]);
    auto* decal = new qozRenderDecal();
    doc.Insert(decal);
    LINK_AddPCLink(first, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
    decal->Data().faceId = decorated;
    ASSERT_EQ(RENU_SetEntMaterial(decal, material(0.4, false), nullptr), 1);

    ASSERT_EQ(world->AddObject(both, nullptr, nullptr), 1);
    const size_t faces = first->data.renderPrimitives.size() + second->data.renderPrimitives.size();
    // Two boxes of six faces each, all of them with the shared material.
    ASSERT_EQ(faces, 12u);
    ASSERT_EQ(world->FacesOfMaterial(shared), faces);
    // Run after the first render and after each update. The expected state is the same each time,
    // so an update that mixes up the boxes' colours or loses the decal fails here.
    const auto expectFaces = [&](const char* when) {
        SCOPED_TRACE(when);
        for (SolidClass* s : {first, second}) {
            const RGB8 own = s->Color();
            for (long i = 0; i < s->data.facets->NumFaces(); ++i) {
                const long id = s->data.facets->GetFaceId(i);
                auto* p = static_cast<engine::Primitive*>(s->data.renderPrimitives[size_t(i)]);
                SCOPED_TRACE(std::string(s == first ? "first" : "second") + " face " + std::to_string(id));
                // The id alone is not enough: the second box may have a face with the same id, and
                // that one must not get the decal.
                if (s == first && id == decorated) {
                    EXPECT_EQ(engine::primitiveGetShader(p, engine::kColourClass), decal->OuterShader().GetShPtr());
                } else {
                    EXPECT_NE(engine::primitiveGetShader(p, engine::kColourClass), decal->OuterShader().GetShPtr());
                    expectColour(colourOf(p), byteColour(own.red, own.green, own.blue));
                }
            }
        }
    };
    expectFaces("rendered");
    EXPECT_EQ(world->UpdateMaterial(first, shared), 1);
    expectFaces("updated from the first box");
    // The solid passed in must not matter: starting from the second box, the first one still keeps
    // its blue and its decal.
    EXPECT_EQ(world->UpdateMaterial(second, shared), 1);
    expectFaces("updated from the second box");
}

TEST_F(RenderScene, WithoutMaterialsEveryEntityGetsAFreshDefaultAndTheDocumentGainsNothing)
{
    MeshClass* a = quad(0);
    MeshClass* b = quad(2);
    ASSERT_EQ(RENU_SetEntMaterial(b, material(0.9, false), nullptr), 1);
    // Counted after the second quad got its material, so any increase comes from rendering.
    const long props = renderPropsCount();
    world->_UseMaterials = 0;
    ASSERT_EQ(world->AddObject(a, nullptr, nullptr), 1);
    ASSERT_EQ(world->AddObject(b, nullptr, nullptr), 1);
    // With _UseMaterials at 0 the defaults belong to the world, and the document gets no new
    // properties, not even for the quad that had none.
    EXPECT_EQ(renderPropsCount(), props);
    for (MeshClass* m : {a, b}) {
        auto* p = static_cast<engine::Primitive*>(m->Data().renderPrim);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(engine::primitiveGetShader(p, engine::kColourClass), nullptr);
        EXPECT_GT(std::fabs(colourOf(p).green - 0.9), 1e-3) << "not the entity's own material";
    }
    // At least one temporary material for each of the two quads; the reset frees them, so the
    // count then goes to 0.
    EXPECT_GE(world->TemporaryMaterialCount(), 2u);
    world->ResetWorld();
    EXPECT_EQ(world->TemporaryMaterialCount(), 0u);
    // With materials, an entity without any is given the default one.
    world->_UseMaterials = 1;
    ASSERT_EQ(world->AddObject(a, nullptr, nullptr), 1);
    // Now the default material goes into the document as render properties of the first quad,
    // hence one more than before.
    EXPECT_EQ(renderPropsCount(), props + 1);
}

// Hidden layers keep their entities out; the layer filter takes only the
// layers whose name holds the layer text (case counts).
TEST_F(RenderScene, LayersDecideWithTheLayerText)
{
    // layerlist is a global pointer. It is set back at the end, before the list made here is
    // freed.
    LayerClass* saved = layerlist;
    auto layers = std::make_unique<LayerClass>(1, nullptr);
    layerlist = layers.get();
    const std::string text = ISTR_Text(3740);
    ASSERT_EQ(text, "View");
    // One layer matches, one has the text in lower case, and one matches but is hidden. The filter
    // must take the first alone.
    const uint16_t named = layers->AddLayerUser(("Front " + text + " 1").c_str(), 0, 0);
    const uint16_t lower = layers->AddLayerUser("front view 2", 0, 0);
    const uint16_t hidden = layers->AddLayerUser(("Hidden " + text).c_str(), 0, 0);
    layers->SetVisible(hidden, short(0));
    MeshClass* onNamed = quad(0);
    onNamed->SetLayerId(named);
    MeshClass* onLower = quad(2);
    onLower->SetLayerId(lower);
    MeshClass* onHidden = quad(4);
    onHidden->SetLayerId(hidden);
    struct Case {
        const char* name;
        short filter;
        std::vector<EntData*> expected;
    };
    // The entity on the hidden layer is in neither list: a matching name doesn't bring a hidden
    // layer back.
    const Case cases[] = {{"without the filter", 0, {onNamed, onLower}}, {"with the filter", 1, {onNamed}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntData*> list;
        world->_GenList({1, 1, c.filter}, list, nullptr);
        EXPECT_EQ(list, c.expected);
    }
    layerlist = saved;
}

// A picture becomes a textured rectangle over its corners when the
// wireframe settings' master switch is on; the picture keeps it for the
// next render.
TEST_F(RenderScene, APictureRendersAsItsRectangleWithTheMasterSwitch)
{
    auto* picture = new PictClass(200, 100, 50, true);
    // Not in order round the rectangle: the first two are opposite corners. Taken as they stand,
    // they would give a shape that crosses itself.
    const Pt3D corners[4] = {{0, 0, 0}, {4, 2, 0}, {4, 0, 0}, {0, 2, 0}};
    picture->AssignPts(corners, 4);
    doc.Insert(picture);
    ASSERT_EQ(RENU_SetEntMaterial(picture, material(0.5, false), nullptr), 1);
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    w->isOn = 0;
    world->ResetWorld();
    world->AddObject(picture, nullptr, nullptr);
    EXPECT_TRUE(world->Primitives().empty());
    w->isOn = 1;
    world->ResetWorld();
    ASSERT_EQ(world->AddObject(picture, nullptr, nullptr), 1);
    ASSERT_EQ(world->Primitives().size(), 1u);
    EXPECT_EQ(picture->renderPrim, world->Primitives()[0]);
    const engine::PrimitiveInfo i = info(world->Primitives()[0]);
    EXPECT_EQ(i.vertexCount, 4u);
    const std::array<std::array<float, 3>, 3> half{{{0, 0, 0}, {0, 2, 0}, {4, 2, 0}}};
    EXPECT_NEAR(2 * area(half), 8.0, 1e-6);
    // The corners are put in order round the edge: (0,0), (0,2), (4,2), (4,0).
    EXPECT_EQ(i.positions, std::vector<float>({0, 0, 0, 0, 2, 0, 4, 2, 0, 4, 0, 0}));
}

// A mesh whose normals are indexed apart from its vertices becomes a
// triangle a facet: they are the world's, not the mesh's one slot.
TEST_F(RenderScene, AMeshWithNormalsOfItsOwnBecomesTrianglesTheWorldFrees)
{
    const DPt3D vertices[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const DPt3D normals[1] = {{0, 0, 1}};
    // Each facet lists three vertex indices, with -1 in the fourth place for a triangle, then its
    // normal indices. All of these point to the one normal, so vertex 2 has normal 0 and the two
    // can't share an index.
    const FacetStruct facets[2] = {{{0, 1, 2, -1}, {0, 0, 0, -1}, 0, nullptr}, {{2, 3, 0, -1}, {0, 0, 0, -1}, 0, nullptr}};
    auto* mesh = new MeshClass(facets, 2, vertices, 4, normals, 1);
    doc.Insert(mesh);
    // Counted with the mesh in place but not yet rendered. The reset must return to this number
    // while the mesh still exists, which shows that the world frees the triangles.
    const int live = engine::livePrimitiveCount();
    ASSERT_EQ(world->AddObject(mesh, nullptr, nullptr), 1);
    ASSERT_EQ(world->Primitives().size(), 2u);
    // Two triangles don't fit the mesh's one slot, so it stays empty.
    EXPECT_EQ(mesh->Data().renderPrim, nullptr);
    double total = 0;
    for (engine::Primitive* p : world->Primitives())
        for (const auto& t : triangles(info(p))) total += area(t);
    EXPECT_NEAR(total, 4.0, 1e-6);
    world->ResetWorld();
    EXPECT_EQ(engine::livePrimitiveCount(), live);
}

// A kernel surface renders as the mesh of its facets: a flat patch over
// 3 by 3 gives triangles of area 9 in its plane, kept in the surface's slot.
TEST_F(RenderScene, AKernelSurfaceRendersItsFacets)
{
    // Kept because SURF_InstallHooks changes a shared table that the fixture doesn't restore.
    const SurfaceHooks hooks = SURF_Hooks();
    SURF_InstallHooks();
    GEI_InitFacetter(1);
    // A flat bicubic patch of a 4 by 4 net over [0, 3] x [0, 3].
    NurbSurfClass net;
    // Four points and eight knots each way: a curve of degree 3 needs points plus degree plus one,
    // 4 + 3 + 1 = 8.
    net.Allocate(4, 4, 8, 8);
    net.uDegree = net.vDegree = 3;
    // Four zeros and four ones clamp the patch to its edge, so it reaches the outer points of the
    // net.
    for (int k = 0; k < 8; ++k) net.uKnots[k] = net.vKnots[k] = k < 4 ? 0.0 : 1.0;
    // Evenly spaced points at height 0 make the patch a flat square of side 3, so the facets' area
    // must be 9 however finely it is divided.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) net.Point(i, j) = Pt3D(i, j, 0.0);
    auto* surface = new ASurfClass();
    surface->m_flags.subType = ASURF_PLAIN;
    ASSERT_EQ(GEI_ControlPtsToSurf(&net, surface), 1);
    doc.Insert(surface);
    ASSERT_EQ(world->AddObject(surface, nullptr, nullptr), 1);
    ASSERT_EQ(world->Primitives().size(), 1u);
    EXPECT_EQ(surface->Surf().renderPrim, world->Primitives()[0]);
    // Surfaces are listed among the 3D primitives as well, while wires and text outlines are not.
    EXPECT_EQ(world->Primitives3D().size(), 1u);
    double total = 0;
    for (const auto& t : triangles(info(world->Primitives()[0]))) {
        total += area(t);
        for (const auto& corner : t) {
            EXPECT_NEAR(corner[2], 0.0f, kTolerance);
            EXPECT_GT(corner[0], -kTolerance);
            EXPECT_LT(corner[0], 3 + kTolerance);
        }
    }
    EXPECT_NEAR(total, 9.0, 1e-3);
    SURF_Hooks() = hooks;
}

TEST_F(RenderScene, StickFontTextAddsNothingAndSucceeds)
{
    auto* text = new TextClass(Pt3D(0, 0, 0), "ABC");
    text->SetTextType(TEXT_StickFont);
    doc.Insert(text);
    // An entity that has nothing to render still counts as handled: the call gives 1 with the
    // scene left empty.
    EXPECT_EQ(world->AddObject(text, nullptr, nullptr), 1);
    EXPECT_TRUE(world->Primitives().empty());
}

// A hundred fills and resets leave nothing behind: materials, shaders and
// primitives all return to their counts after the first.
TEST_F(RenderScene, FillAndResetCyclesLeaveNothingBehind)
{
    SolidClass* solid = box();
    MeshClass* mesh = quad(0);
    LineClass* wire = line(RGB8{1, 2, 3}, 1);
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    w->isOn = 1;
    w->wireframeIsOn = 1;
    ASSERT_EQ(RENU_SetEntMaterial(solid, material(0.2, true), nullptr), 1);
    // One whole render without the picture: collect the entities, add them, reset.
    auto fill = [&] {
        std::vector<EntData*> list;
        world->_GenList({1, 1, 0}, list, nullptr);
        for (EntData* e : list) world->AddObject(e, nullptr, nullptr);
        world->ResetWorld();
    };
    // The first round comes before counting, since it creates what stays on purpose, such as the
    // primitives that the mesh and the line keep.
    fill();
    const int shaders = engine::liveShaderCount(), prims = engine::livePrimitiveCount();
    for (int i = 0; i < 100; ++i) {
        // Alternates between temporary default materials and the document's own, so both ways of
        // getting a material must clean up after themselves.
        world->_UseMaterials = short(i % 2);
        fill();
    }
    EXPECT_EQ(engine::liveShaderCount(), shaders);
    EXPECT_EQ(engine::livePrimitiveCount(), prims);
    // The counts are steady because these two are reused, not because nothing was kept.
    EXPECT_NE(mesh->Data().renderPrim, nullptr);
    EXPECT_NE(wire->RenderPrimitive(), nullptr);
}

// Text in an outline font renders as the outlines of its characters, one
// group a character, in the text's colour; the outlines are the world's
// until the reset.
class RenderSceneText : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        savedHooks = ENT_Hooks();
        RENDER_InstallHooks();
        world = std::make_unique<qozRenderWorld>();
    }
    void TearDown() override
    {
        // The world goes first, while its shader mode and the hooks are still in place, and the
        // base fixture's parts go last.
        world.reset();
        ENT_Hooks() = savedHooks;
        modes.reset();
        AnnotationTest::TearDown();
    }
    std::unique_ptr<ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    EntHooks savedHooks;
};

TEST_F(RenderSceneText, OutlineTextRendersItsCharactersOutlinesInItsColour)
{
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    ASSERT_NE(w, nullptr);
    // Outlines are wires, so both switches are set on before the text is added.
    w->isOn = 1;
    w->wireframeIsOn = 1;
    auto* text = new TextClass(Pt3D(0, 0, 0));
    text->SetTextType(TEXT_GetFontID("DejaVu Sans"));
    text->SetHorizontal(0);
    text->SetKind(TEXT_KindPlane);
    text->SetHeight(2.0, 1);
    text->SetText("BO");
    // The characters have to be built from the text, font and height before there are outlines to
    // render.
    text->Regen();
    text->Color(RGB8{0, 128, 255});
    list.Insert(text);
    const int live = engine::livePrimitiveCount();
    ASSERT_EQ(world->AddObject(text, nullptr, nullptr), 1);
    const std::vector<engine::Primitive*>& prims = world->Primitives();
    // B has three outlines, its edge and two holes, and O has two, which makes five when each is a
    // primitive of its own.
    ASSERT_GT(prims.size(), 4u) << "the outlines of B and O";
    for (engine::Primitive* p : prims) {
        const engine::PrimitiveInfo i = info(p);
        EXPECT_EQ(i.kind, engine::kPolyLinePrimitive);
        // Within the characters' box: two glyphs of height 2 from the origin.
        for (size_t k = 0; k + 2 < i.positions.size(); k += 3) {
            EXPECT_GT(i.positions[k], -0.5f);
            EXPECT_LT(i.positions[k], 4.0f);
            EXPECT_GT(i.positions[k + 1], -0.5f);
            EXPECT_LT(i.positions[k + 1], 2.5f);
        }
        expectColour(colourOf(p), byteColour(0, 128, 255));
    }
    EXPECT_TRUE(world->Primitives3D().empty());
    world->ResetWorld();
    EXPECT_EQ(engine::livePrimitiveCount(), live) << "the outlines and their primitives went with the reset";
}

}  // namespace

// The library's coloured materials, as shipped, render in their own colour
// on a part in the default pen (black) and on a blue part: the top face of
// a box lit from above, seen from above, has the material's hue.
TEST_F(RenderScene, ShippedColouredMaterialsRenderInTheirOwnColourWhateverThePartsColour)
{
    // A black sky: what the metals mirror adds no colour of its own.
    engine::Shader* black = engine::shaderCreate(engine::kBackgroundClass, "plain");
    ASSERT_NE(black, nullptr);
    engine::shaderSetArg(black, "colour", engine::Value::ofColour(0, 0, 0));
    // The background holds for the whole engine and must outlast its handle, which is destroyed
    // next. The last line of the test clears it, or later tests would render against black.
    engine::backgroundSet(black);
    engine::shaderDestroy(black);
    struct Case {
        const char* file;
        RGBFloat colour;
    } cases[] = {{"MetalsGold.kxm", {0.85, 0.65, 0.13}},
                 {"PlasticGlossyRed.kxm", {0.8, 0.1, 0.1}},
                 {"MetalsChrome.kxm", {0.9, 0.9, 0.92}}};
    for (const Case& c : cases) {
        // Black and blue are the colours that would show most if the part's colour got into the
        // material.
        for (const RGB8 part : {RGB8{0, 0, 0}, RGB8{0, 0, 255}}) {
            SCOPED_TRACE(std::string(c.file) + (part.blue != 0 ? " on blue" : " on black"));
            const qozRenderMaterial shipped((std::string(KESTRO_RESOURCES "/PhotoRender/Materials/") + c.file).c_str());
            EXPECT_EQ(shipped.UseEntityColor(), 0) << "the material keeps its own colour";
            SolidClass* solid = box();
            solid->Color(part);
            // The pen gets the colour too, so neither source of a part's colour can be the one
            // that changes the result.
            solid->m_flags.pen.SetRGB(part);
            ASSERT_EQ(RENU_SetEntMaterial(solid, shipped, nullptr), 1);
            world->ResetWorld();
            ASSERT_EQ(world->AddObject(solid, nullptr, nullptr), 1);
            world->ResetWorldLights();
            ASSERT_EQ(world->AddAmbientLight(0.8, RGBFloat{1, 1, 1}), 1);
            // Shines in low from the side. A flat top face mirrors it towards (-10, 0, 4), away
            // from the camera straight above, so no white highlight covers the material's hue.
            ASSERT_EQ(world->AddDistantLight(0.9, RGBFloat{1, 1, 1}, Pt3D(10, 0, 4), Pt3D(0, 0, 0)), 1);
            world->SetViewProjection(2);
            // The field is narrower than the box's top face of side 2, so the pixel in the middle
            // shows that face and no background.
            world->SetViewOrthoFieldOfView(1.0);
            world->SetViewCamera(Pt3D(0, 0, 20), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
            world->_RenderMode = 3;
            qozRenderImage image(32, 32);
            ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
            RGB8 p{};
            ASSERT_EQ(image.GetRGB(16, 16, p), 1);
            // Compares each channel's share of the sum, which leaves out how bright the light is.
            // For gold the sum is 0.85 + 0.65 + 0.13 = 1.63, so red should have a share of about
            // 0.52.
            const double sum = double(p.red) + p.green + p.blue, want = c.colour.red + c.colour.green + c.colour.blue;
            // Also guards the divisions below: with a nearly black pixel the shares would mean
            // nothing, and with a black one the sum would be 0.
            ASSERT_GT(sum, 15) << "the face is lit: " << int(p.red) << "," << int(p.green) << "," << int(p.blue);
            EXPECT_NEAR(p.red / sum, c.colour.red / want, 0.07) << int(p.red) << "," << int(p.green) << "," << int(p.blue);
            EXPECT_NEAR(p.green / sum, c.colour.green / want, 0.07);
            EXPECT_NEAR(p.blue / sum, c.colour.blue / want, 0.07);
            world->ResetWorld();
            // Frees this pass's box, but only after the world has let go of it.
            doc.FreeList(1);
        }
    }
    engine::backgroundSet(nullptr);
}

// Wires render as the wireframe settings say, in the picture's pixels: not
// at all with a switch off, else in the pen's colour and width or the
// common ones, unlit, and hidden where a surface lies in front of them.
TEST_F(RenderScene, WiresRenderInTheirColourAndWidthWhereNothingHidesThem)
{
    // Against black, no pixel of the background can be counted as one of the wire's.
    engine::Shader* black = engine::shaderCreate(engine::kBackgroundClass, "plain");
    ASSERT_NE(black, nullptr);
    engine::shaderSetArg(black, "colour", engine::Value::ofColour(0, 0, 0));
    engine::backgroundSet(black);
    engine::shaderDestroy(black);
    // Both colours are far from each other, from black and from the patch's grey, so a pixel
    // counts for one of them only.
    const RGB8 pen{250, 20, 30}, common{20, 30, 240};
    struct Case {
        const char* name;
        short on, wires, commonColour, commonWeight;
        RGB8 colour;
        int width;
    };
    // The widths are in pixels: 3 from the pen, 5 from the common weight. With a switch off, not
    // one pixel of the pen's colour may appear.
    const Case cases[] = {
        {"master switch off", 0, 1, 0, 0, pen, 0},
        {"wire switch off", 1, 0, 0, 0, pen, 0},
        {"pen colour and width", 1, 1, 0, 0, pen, 3},
        {"common colour and weight", 1, 1, 1, 1, common, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* l = line(pen, 3.0f);
        ASSERT_EQ(RENU_SetEntMaterial(l, material(0.5, true), nullptr), 1);
        // A grey patch in front of the line's lower fifth.
        const Pt3D nodes[4] = {{-2, -1, 1}, {2, -1, 1}, {2, 1, 1}, {-2, 1, 1}};
        // It lies at z = 1, between the line at 0 and the camera at 20, and reaches up to y = 1,
        // while the line runs from 0 to 5.
        auto* patch = new MeshClass(nodes, 4);
        patch->Color(RGB8{128, 128, 128});
        doc.Insert(patch);
        // The document's settings, made afresh for each case.
        WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
        ASSERT_NE(w, nullptr);
        w->isOn = c.on;
        w->wireframeIsOn = c.wires;
        w->useCommonLineColour = c.commonColour;
        w->commonLineColour = common;
        w->useCommonLineWeight = c.commonWeight;
        w->commonLineWeight = 5.0f;
        world->ResetWorld();
        world->AddObject(l, nullptr, nullptr);
        ASSERT_EQ(world->AddObject(patch, nullptr, nullptr), 1);
        world->ResetWorldLights();
        // Full ambient light alone. The wire is expected in its exact colour whatever the lights
        // are, since wires are not lit.
        ASSERT_EQ(world->AddAmbientLight(1.0, RGBFloat{1, 1, 1}), 1);
        world->SetViewProjection(2);
        world->SetViewOrthoFieldOfView(10.0);
        // Looks at y = 2.5, the middle of the line, so that both its free part and its hidden part
        // are in the picture.
        world->SetViewCamera(Pt3D(0, 2.5, 20), Pt3D(0, 2.5, 0), Pt3D(0, 1, 0));
        world->_RenderMode = 3;
        // An odd number of pixels puts column 20 exactly on x = 0, where the line runs, so a wire
        // of width 3 can lie evenly on columns 19 to 21.
        qozRenderImage image(41, 41);
        ASSERT_EQ(world->RenderToImage(image, nullptr), 1);
        // Across the row through y = 3.5, and through y = 0 behind the patch.
        const auto across = [&](unsigned y) {
            int count = 0;
            for (unsigned x = 0; x < 41; ++x) {
                RGB8 p{};
                image.GetRGB(x, y, p);
                // Two steps of leeway in each channel allow for rounding to bytes; a pixel that
                // mixes wire and background is not counted.
                if (std::abs(p.red - c.colour.red) <= 2 && std::abs(p.green - c.colour.green) <= 2 &&
                    std::abs(p.blue - c.colour.blue) <= 2)
                    ++count;
            }
            return count;
        };
        // Ten units over 41 pixels make 4.1 pixels a unit. Row 16 is four rows above the middle,
        // near y = 3.5 and clear of the patch.
        EXPECT_EQ(across(16), c.width) << "the wire's pixels across its row";
        // Row 29 is nine rows below the middle, near y = 0.3. The line passes there, but the patch
        // covers it.
        EXPECT_EQ(across(29), 0) << "behind the patch";
        world->ResetWorld();
        // Frees the line, the patch and the settings together, so the next case starts from an
        // empty document.
        doc.FreeList(1);
    }
    engine::backgroundSet(nullptr);
}
