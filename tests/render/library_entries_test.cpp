// The decal entry and the scene a library entry's preview is built from:
// which objects take a decal, the preview object by its shape, the floor,
// the default lights, the preview decal and its layer on the object's
// material, and a background entry's own preview background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "entities/core/group.h"
#include "entities/solids/solid_regen.h"
#include "entities/curves/circle.h"
#include "render/decal.h"
#include "render/render_material.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/scene_specs.h"
#include "render/shader_ranges.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "primitive_info.h"
#include "tools/solids/feature_tools_fixture.h"

namespace fs = std::filesystem;
using namespace render_testing;

namespace {

// Writes small spec files into a temporary folder, builds decal, render, background and
// environment map entries from them, and checks what each one puts into a scene or a document. The
// scene tests call an entry's loading steps directly on a local world and local materials, while
// the others call Apply on objects of the fixture's document. The fix-up file path is shared by
// the whole program, so SetUp points it at a neutral file and TearDown puts the kept path back.
// Tests get their spec files from entry(), which has to run before a spec or an IniFile is built
// on the path.
class LibraryEntries : public featuretools_testing::FeatureToolsTest {
protected:
    void SetUp() override
    {
        FeatureToolsTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        // mkdtemp writes the folder's final name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kestro-entries-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // A fix-up file of the test's own, without preview sections.
        keptFix = SHADER_FixFilePath();
        fix = folder + "/RenderFix.ini";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is set on the next line.
        std::ofstream(fix) << "[Other]\nkey=1\n";
        SHADER_SetFixFilePath(fix);
    }
    void TearDown() override
    {
        // The path goes back first, so that it does not point into a folder that has been removed.
        // The rest undoes SetUp in reverse, with the base fixture last.
        SHADER_SetFixFilePath(keptFix);
        fs::remove_all(folder);
        modes.reset();
        FeatureToolsTest::TearDown();
    }
    // Writes a spec file with an Info section in front of the given sections and returns its full
    // path. The name in the file is the file name with its extension, so "Logo.ini" gives
    // Name=Logo.ini. ForgetCopy runs after the text is written and the stream closed. Using a file
    // name twice in one test overwrites the earlier file.
    std::string entry(const std::string& file, const std::string& sections)
    {
        const std::string path = folder + "/" + file;
        std::ofstream(path) << "[Info]\nCategory=Test\nName=" << file << "\n\n" << sections;
        IniFile::ForgetCopy(path);
        return path;
    }

    std::unique_ptr<ShaderModes> modes;
    std::string folder, fix, keptFix;
};

} // namespace

TEST_F(LibraryEntries, ADecalEntryTakesOnlySelectedRenderableObjects)
{
    SolidClass* solid = block({0, 0, 0}, 2, 2, 2);
    auto* circle = new CircleClass(Pt3D(5, 0, 0), 1.0);
    doc.entities->Insert(circle);
    qozDecalSpec spec(entry("Logo.ini", "[Decal]\nWidth=1\n").c_str());
    struct Case {
        const char* name;
        EntData* object;
        bool selected;
        short result;
    };
    // The solid appears twice and only its selection differs, so the first two rows show that
    // selection decides for it. The selected circle shows that selection alone is not enough, and
    // the null row that a missing object gives 0.
    const Case cases[] = {
        {"an unselected solid", solid, false, 0},
        {"a selected solid", solid, true, 1},
        {"a selected circle", circle, true, 0},
        {"no object", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.object != nullptr) c.object->m_flags.SetSelected(c.selected ? 1 : 0);
        EXPECT_EQ(spec.Apply(c.object), c.result);
        // The solid and the document outlive the row, so the flag is cleared to let the next row
        // start with nothing selected.
        if (c.object != nullptr) c.object->m_flags.SetSelected(0);
    }
    EXPECT_EQ(spec.FolderKind(), 15);
    // No geometry was loaded for the original, so it has no preview decal either. The copy has to
    // start with a null pointer too.
    const qozDecalSpec copy(spec);
    EXPECT_EQ(copy.PreviewDecal(), nullptr);
}

// The preview object by the second letter of the shape, offsets, the slab's
// own camera and the floor slab.
TEST_F(LibraryEntries, ThePreviewObjectFollowsItsShape)
{
    // One spec file and the scene expected from it. Empty params or box vectors mean that this
    // check is skipped for the row, and count includes the floor.
    struct Case {
        const char* name;
        const char* preview;
        uint32_t kind;               // of the first primitive; 0 for none
        std::vector<double> params;  // of a quadric
        std::vector<float> box;      // of a box
        size_t count;
        bool topCamera;
    };
    // Sphere params are the centre and then the radius. The centre lies one radius from the origin
    // in x and y, and 0.07 less than that in z: radius 0.7 gives 0.7, 0.7, 0.63. Radius 0.5 with
    // offsets 1 in x and 2 in z gives 1.5, 0.5, 2.43. Boxes are the lowest corner and then the
    // highest, so corner 1,2,3 with sizes 2, 3, 4 ends at 3,5,7.
    const Case cases[] = {
        {"no Preview section", "", engine::kMeshPrimitive, {}, {0, 0, 0, 1, 1, 1}, 1, false},
        {"SPHERE", "[Preview]\nShape=SPHERE\n", engine::kSpherePrimitive, {0.7, 0.7, 0.63, 0.7}, {}, 1, false},
        {"Sphere with offsets and a radius", "[Preview]\nShape=Sphere\nRadius=0.5\nXOffset=1\nZOffset=2\n",
         engine::kSpherePrimitive, {1.5, 0.5, 2.43, 0.5}, {}, 1, false},
        {"FLAT", "[Preview]\nShape=FLAT\n", engine::kMeshPrimitive, {}, {0, 0, 0, 1, 1, 1}, 1, true},
        {"a box of its own size at its corner", "[Preview]\nShape=Cube\nCorner=1,2,3\nWidth=2\nLength=3\nHeight=4\n",
         engine::kMeshPrimitive, {}, {1, 2, 3, 3, 5, 7}, 1, false},
        {"no shape", "[Preview]\nShape=MINE\n", 0, {}, {}, 0, false},
        {"a box on the floor", "[Preview]\nShowFloor=TRUE\n", engine::kMeshPrimitive, {}, {0, 0, 0, 1, 1, 1}, 2,
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = entry("P" + std::to_string(n++) + ".ini", c.preview);
        qozRenderSpec spec(11, path.c_str(), nullptr);
        qozRenderWorld world;
        // The camera starts away from (0.5, 0.5, 4), so finding it there after the load proves
        // that the load moved it. Only the FLAT row expects that.
        ASSERT_EQ(world.SetViewCamera({10, 10, 7}, {0, 0, 0.15}, {0, 0, 10}), 1);
        qozRenderMaterial object(""), floor("");
        IniFile file(path, false);
        // The load succeeds even for a shape that yields no object. The MINE row returns 1 and
        // leaves the world empty.
        EXPECT_EQ(spec._LoadGeometry(file, world, object, floor), 1);
        ASSERT_EQ(world.Primitives().size(), c.count);
        Pt3D eye, ref, up;
        world.GetViewCamera(eye, ref, up);
        EXPECT_EQ(eye == Pt3D(0.5, 0.5, 4), c.topCamera) << eye.x << " " << eye.y << " " << eye.z;
        // Without primitives there is no first element to look at below.
        if (c.count == 0) continue;
        const engine::PrimitiveInfo i = info(world.Primitives()[0]);
        EXPECT_EQ(i.kind, c.kind);
        if (!c.params.empty()) {
            ASSERT_EQ(i.params.size(), c.params.size());
            for (size_t k = 0; k < c.params.size(); ++k) EXPECT_NEAR(i.params[k], c.params[k], 1e-9);
        }
        if (!c.box.empty()) EXPECT_EQ(bounds(i), c.box);
        // The floor comes after the object in the list. Its top at -0.2 leaves a gap under the
        // unit box, whose bottom is at 0.
        if (c.count == 2) EXPECT_EQ(bounds(info(world.Primitives()[1])), std::vector<float>({-3, -3, -0.3f, 3, 3, -0.2f}));
    }
}

// Without "PreviewLights" in the spec file or the fix-up file: three
// distant lights and an ambient light; the spec file's own list wins.
TEST_F(LibraryEntries, ThePreviewLightsFallBackToFourWhiteLights)
{
    const std::string plain = entry("Plain.ini", "");
    // The PreviewLights list names a light by the key P1, and the section of that same name holds
    // its type and arguments.
    const std::string lit = entry("Lit.ini", "[PreviewLights]\nP1=Light One\n[P1]\nType=ambient\nintensity=1.0\n");
    qozRenderSpec spec(11, plain.c_str(), nullptr);
    qozRenderWorld world;
    {
        IniFile file(plain, false);
        ASSERT_EQ(spec._LoadLights(file, world), 1);
    }
    ASSERT_EQ(world.Lights().size(), 4u);
    std::vector<std::string> types;
    for (const auto& light : world.Lights()) types.push_back(light->GetTypeName());
    EXPECT_EQ(types, std::vector<std::string>({"distant", "distant", "distant", "ambient"}));
    double intensity = 0;
    // Index 2 is the last of the three distant lights, as the order checked above shows.
    world.Lights()[2]->GetArg("intensity", intensity);
    EXPECT_NEAR(intensity, 0.6, 1e-6);
    {
        IniFile file(lit, false);
        // The spec was built on the plain file but is given the lit one here, so the lights follow
        // the file passed in. The world still holds the four defaults, and adding to them would
        // make five.
        ASSERT_EQ(spec._LoadLights(file, world), 1);
    }
    ASSERT_EQ(world.Lights().size(), 1u) << "the list replaces the lights";
    EXPECT_EQ(std::string(world.Lights()[0]->GetTypeName()), "ambient");
}

// A decal entry's preview places its decal as "DecalPreview" says (or by
// its defaults) over the object's material; the cleanup takes it off.
TEST_F(LibraryEntries, ADecalEntryPutsItsDecalOnThePreviewObject)
{
    // One spec file and the placement expected of its decal. The radius is the distance from the
    // location to the wrap centre, and the normal has length 1.
    struct Case {
        const char* name;
        const char* sections;
        double width, height, radius;
        Pt3D location, normal;
    };
    const Case cases[] = {
        {"no DecalPreview", "", 0.5, 0.5, 0.5, {0, 0, 0}, {0, 0, 1}},
        {"its own placement", "[DecalPreview]\nWidth=0.8\nHeight=0.3\nLocation=0.5,0.5,1\nNormal=1,0,0\nWrapRadius=2\n",
         0.8, 0.3, 2.0, {0.5, 0.5, 1}, {1, 0, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = entry("D" + std::to_string(n++) + ".ini", c.sections);
        qozDecalSpec spec(path.c_str());
        qozRenderWorld world;
        qozRenderMaterial object(""), floor("");
        IniFile file(path, false);
        ASSERT_EQ(spec._LoadGeometry(file, world, object, floor), 1);
        const qozRenderDecal* decal = spec.PreviewDecal();
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(decal->Data().autoWrap, 0);
        EXPECT_DOUBLE_EQ(decal->GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(decal->GetHeight(), c.height);
        // Point 0 is the location and point 1 the wrap centre, which lies behind the location by
        // the radius, against the normal. In the second row, location (0.5, 0.5, 1), normal (1, 0,
        // 0) and radius 2 put the centre at (-1.5, 0.5, 1).
        ASSERT_EQ(decal->GetNumDefPts(), 2);
        EXPECT_TRUE(decal->GetPts(0) == c.location);
        const Pt3D centre = decal->GetPts(1);
        EXPECT_NEAR((centre - c.location).length(), c.radius, 1e-9) << "the wrap radius";
        // A point times a number is the vector rescaled to that length.
        EXPECT_NEAR(((c.location - centre) * 1.0 - c.normal).length(), 0, 1e-9) << "facing the normal";
        EXPECT_EQ(world.Primitives().size(), 1u) << "the object beneath";
        // The shader pointers are compared only when the modes are not emulated. The geometry
        // checks above hold in both cases.
        if (!modes->emulated()) {
            EXPECT_EQ(engine::materialGetShader(object.RendererMaterial(), engine::kColourClass),
                      decal->OuterShader().GetShPtr());
        }
        // After this call the decal pointer taken above is not used again. The entry has to report
        // no decal, and the material's colour shader has to be the object's own once more.
        spec._PreviewImgCleanup(world, object, floor);
        EXPECT_EQ(spec.PreviewDecal(), nullptr);
        if (!modes->emulated()) {
            EXPECT_EQ(engine::materialGetShader(object.RendererMaterial(), engine::kColourClass),
                      object.GetColorPtr());
        }
    }
}

// A background entry's preview shows its own background with the preview
// overrides; applying it uses the file's "Background" alone. A file of no
// background shows none (no grey fallback, unlike other entries).
TEST_F(LibraryEntries, ABackgroundEntryPreviewsItsOwnBackground)
{
    // Both sections set the same key to different colours, so the colour read back tells which
    // section was used: red for the preview, blue for the applied background.
    const std::string path = entry("Sky.ini", "[Background]\nType=graduated\ntop colour=0,0,255\n"
                                              "[PreviewBackground]\ntop colour=255,0,0\n");
    qozBackgroundSpec spec(path.c_str());
    {
        IniFile file(path, false);
        qozShaderBGround shader;
        ASSERT_EQ(spec._InitBackground(file, shader), 1);
        RGB8 top{};
        ASSERT_NE(shader.GetArg("top colour", top), 0);
        EXPECT_EQ(top.red, 255);
        EXPECT_EQ(top.blue, 0);
    }
    // A background needs no object, so Apply on null returns 1 here, where a decal entry returns
    // 0.
    ASSERT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), 1);
    RGB8 applied{};
    ASSERT_NE(RENU_GetBackground(0), nullptr);
    RENU_GetBackground(0)->GetArg("top colour", applied);
    EXPECT_EQ(applied.blue, 255);
    EXPECT_EQ(applied.red, 0);

    const std::string empty = entry("Empty.ini", "[Foreground]\nType=fog\n");
    qozBackgroundSpec none(empty.c_str());
    IniFile file(empty, false);
    qozShaderBGround shader;
    // The file has only a Foreground section, so the background entry reports 0.
    EXPECT_EQ(none._InitBackground(file, shader), 0);
    // Any other entry falls back to the grey graduated background.
    qozRenderSpec other(11, empty.c_str(), nullptr);
    qozShaderBGround grey;
    // The same file gives a different result for an entry of another kind, which reports success
    // and fills in the grey background.
    ASSERT_EQ(other._InitBackground(file, grey), 1);
    EXPECT_EQ(std::string(grey.GetTypeName()), "graduated");
    RGB8 bottom{};
    grey.GetArg("bottom colour", bottom);
    EXPECT_EQ(bottom.green, 222);
}

// Every member of a group given the entry's map gets render properties to
// show it, and the question whether the map is the background is asked.
TEST_F(LibraryEntries, AnEnvironmentMapEntryAppliedToAGroupReachesEveryMember)
{
    // The hooks are shared by the whole program, so the current answer is kept here and put back
    // at the end. The check is reset after each of the two changes.
    auto keptAnswer = TEXTURE_CheckHooks().answer;
    TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
    TEXTURE_ResetCheck();
    SolidClass* first = block({0, 0, 0}, 2, 2, 2);
    SolidClass* second = block({5, 0, 0}, 2, 2, 2);
    auto* group = new GroupClass();
    doc.entities->Insert(group);
    ASSERT_EQ(GROUP_AddMember(group, first), 1);
    ASSERT_EQ(GROUP_AddMember(group, second), 1);
    group->Regen();
    // Tells whether a solid has main render properties. They are looked up on its history
    // container if it has one, and otherwise on the solid itself.
    const auto shows = [](SolidClass* s) {
        EntData* owner = SOLIDU_GetHistoryContainer(s, 1);
        qozRenderProps* props = nullptr;
        RENU_GetEntMainRenderProps(owner != nullptr ? owner : s, &props, nullptr, nullptr);
        return props != nullptr;
    };
    // Neither member has properties before Apply, so those found afterwards come from the entry.
    for (SolidClass* s : {first, second}) ASSERT_FALSE(shows(s));
    featuretools_testing::alerts().clear();
    featuretools_testing::answer() = 2;
    clock.advanceTicks(60);
    qozEnvMapSpec spec(entry("Map.ini", "[EnvironmentMap]\ntype=sphere\nimage1=MasonryCobble.tga\n").c_str());
    EXPECT_EQ(spec.Apply(group), 1);
    // The group has two members but raises one alert, so the question is asked once per Apply and
    // not once per member.
    EXPECT_EQ(featuretools_testing::alerts().size(), 1u) << "the background question";
    for (SolidClass* s : {first, second}) EXPECT_TRUE(shows(s));
    TEXTURE_CheckHooks().answer = keptAnswer;
    TEXTURE_ResetCheck();
}
