// The render utilities on real documents: materials attached, removed and
// revived, found through feature parents, copied between solids, decals
// layered over the materials of their faces, the default material file, the
// user library's file names and the document render settings with undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "document/undo.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_test_support.h"
#include "entities/core/links.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "entities/core/layers.h"
#include "base/edition.h"
#include "entities/solids/regen_fixture.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "render_engine/render_engine.h"
#include "render/decal.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/env_map.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "library_regen_fixture.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace render_testing;

namespace {

// Gives solids and other entities materials through the RENU_ functions and checks the render
// properties linked to them as children. The helpers read through that link: greenOf tells
// materials apart by the green value passed to coloured, and children lists the properties with or
// without the deleted ones. With associativity on, a solid's properties are expected on its
// history container, not on the solid, so a test that changes this global setting puts it back at
// its end. MaterialEdit builds on this fixture and adds recording hooks and a scripted editor for
// the dialog tests.
class RenderUtils : public LibraryRegenTest {
protected:
    // Missing properties or a missing material give -1, which no colour used here has, so a
    // comparison fails cleanly instead of following a null pointer.
    static double greenOf(const qozRenderProps* p)
    {
        RGBFloat c;
        if (p == nullptr || p->GetMaterial() == nullptr) return -1;
        p->GetMaterial()->GetShader(SHADER_Color)->GetArg("colour", c);
        return c.green;
    }
    static std::vector<qozRenderProps*> children(EntData* e, bool liveOnly)
    {
        std::vector<qozRenderProps*> all;
        // Link positions count from 1, and the first position without a link ends the loop.
        // Deleted children still hold a position, so they are skipped by their flag and do not end
        // the search.
        for (long n = 1;; ++n) {
            EntData* c = nullptr;
            if (LINK_GetCLink(e->Links(), LINK_RENDER_PROPS, n, &c) == 0) break;
            if (!liveOnly || c->m_flags.deleted == 0) all.push_back(static_cast<qozRenderProps*>(c));
        }
        return all;
    }
};

TEST_F(RenderUtils, MainMaterialAttachedRemovedAndRevived)
{
    SolidClass* solid = box();
    qozRenderProps* made = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(solid, coloured(0.5), &made), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(RENU_GetEntMainRenderProps(solid), made);
    EXPECT_EQ(doc.GetLastData(), made) << "appended to the document";
    EXPECT_NEAR(greenOf(made), 0.5, 1e-6);

    // A face material stays beside the main one.
    ASSERT_EQ(RENU_AddFaceMaterial(solid, coloured(0.9, {3})), 1);
    ASSERT_EQ(children(solid, true).size(), 2u);

    // An entry that is not valid takes the main material away.
    const qozMaterialSpec invalid("/nowhere/Missing.kxm");
    ASSERT_EQ(invalid.IsValidSpec(), 0);
    EXPECT_EQ(RENU_SetEntMaterial(solid, invalid, nullptr), 1);
    // Removal marks the entity and does not free it, which is why made can still be read here and
    // be brought back further down.
    EXPECT_EQ(made->m_flags.deleted, 2);
    EXPECT_EQ(RENU_GetEntMainRenderProps(solid), nullptr);
    EXPECT_EQ(children(solid, true).size(), 1u) << "the face material is left alone";
    EXPECT_EQ(RENU_SetEntMaterial(solid, invalid, nullptr), 0) << "nothing left to remove";

    // Assigning again revives the deleted properties, links and all.
    LINK_AddPCLink(solid, made, LINK_RENDER_PROPS, 0, 1);
    // Starts as null so that the comparison with made proves the call reported the revived entity.
    // A newly made one would have another address.
    qozRenderProps* again = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(solid, coloured(0.25), &again), 1);
    EXPECT_EQ(again, made);
    EXPECT_EQ(made->m_flags.deleted, 0);
    EXPECT_NEAR(greenOf(made), 0.25, 1e-6);
    // Deleted children are counted as well: the revived main properties and the face material make
    // two, and a second main entity would make three.
    EXPECT_EQ(children(solid, false).size(), 2u) << "no second main properties";
}

TEST_F(RenderUtils, FoundThroughFeatureParents)
{
    SolidClass* first = box();
    SolidClass* next = withBodyOf(solid_testing::kStandIn, first);
    history(first, next);
    EntData* parent = nullptr;
    // The parent link is confirmed first, so that a failure further down points to the material
    // search and not to the history built here.
    ASSERT_NE(LINK_GetFeatureParent(next, 1, &parent), 0);
    ASSERT_EQ(parent, first);
    qozRenderProps* made = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(first, coloured(0.75), &made), 1);
    qozRenderProps* found = nullptr;
    qozRenderMaterial* material = nullptr;
    // next has no properties of its own at this point, so whatever is found has to come from
    // first. This overload returns a status and fills the properties and the material through its
    // pointers.
    EXPECT_EQ(RENU_GetEntMainRenderProps(next, &found, &material, nullptr), 1);
    EXPECT_EQ(found, made);
    EXPECT_EQ(material, made->GetMaterial());
    std::vector<qozRenderProps*> list;
    RENU_GetEntRenderProps(next, list);
    EXPECT_EQ(list, std::vector<qozRenderProps*>{made});
    // Its own material comes first.
    qozRenderProps* own = nullptr;
    // Assigned last on purpose: once next has its own main material, that one hides the parent's
    // and the inherited case could no longer be checked.
    ASSERT_EQ(RENU_SetEntMaterial(next, coloured(0.125), &own), 1);
    EXPECT_EQ(RENU_GetEntMainRenderProps(next), own);
}

// With associativity on, solids keep their materials on their history
// containers, and copies go from container to container.
TEST_F(RenderUtils, CopiesBetweenSolids)
{
    const short assoc = rtiMgr.HasAssoc();
    rtiMgr.SetAssoc(1);
    ASSERT_NE(rtiMgr.HasAssoc(), 0);
    SolidClass* source = box();
    SolidClass* target = box(Pt3D(5, 0, 0));
    // Passing 1 makes the container if the solid has none. The checks at the end of this test pass
    // 0, which looks without making one.
    EntData* from = SOLIDU_GetHistoryContainer(source, 1);
    EntData* to = SOLIDU_GetHistoryContainer(target, 1);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    qozRenderProps* fromProps = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(from, coloured(0.5), &fromProps), 1);
    // These values belong to the properties, not to the material, so the copy has to carry more
    // than the material alone.
    fromProps->castsShadows = 0;
    fromProps->backdrop = 1;
    fromProps->SetName("Shiny");
    ASSERT_EQ(RENU_AddFaceMaterial(from, coloured(0.6, {1, 2})), 1);
    ASSERT_EQ(RENU_AddFaceMaterial(to, coloured(0.7, {5})), 1);
    // Taken before the copy, because the list of live children no longer holds this entity once it
    // is marked deleted.
    qozRenderProps* oldFace = children(to, true)[0];

    EXPECT_EQ(RENU_CopyRenderProps(source, target, 0), 1);
    qozRenderProps* toProps = RENU_GetEntMainRenderProps(to);
    ASSERT_NE(toProps, nullptr);
    EXPECT_EQ(RENU_GetEntMainRenderProps(target), nullptr) << "not on the solid itself";
    // The target needs a material object of its own with equal values. If both shared one, editing
    // the target would change the source too.
    EXPECT_NE(toProps->GetMaterial(), fromProps->GetMaterial());
    EXPECT_NEAR(greenOf(toProps), 0.5, 1e-6);
    EXPECT_EQ(toProps->castsShadows, 0);
    EXPECT_EQ(toProps->backdrop, 1);
    EXPECT_EQ(toProps->changedMaterial, 0);
    char name[64] = "";
    toProps->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Shiny");

    EXPECT_EQ(RENU_CopyFaceRenderProps(source, target, 0), 0);
    EXPECT_EQ(oldFace->m_flags.deleted, 2) << "replaced, not merged";
    // Collects the face lists of the live materials that are not main. The source's {1, 2} has to
    // be the one entry; a merge would leave {5} beside it.
    std::vector<std::vector<int32_t>> faces;
    for (qozRenderProps* p : children(to, true))
        if (p->GetMaterial()->MainMaterial() == 0) faces.push_back(p->GetMaterial()->FaceList());
    EXPECT_EQ(faces, (std::vector<std::vector<int32_t>>{{1, 2}}));

    // Only solids, surfaces, meshes and groups take part.
    qozRenderDecal decal;
    EXPECT_EQ(RENU_CopyRenderProps(source, &decal, 0), 0);

    // A copy from a solid without render properties makes no history
    // container for either solid: every solid the copy passes would gain one.
    SolidClass* plain = box(Pt3D(10, 0, 0));
    SolidClass* other = box(Pt3D(15, 0, 0));
    EXPECT_EQ(RENU_CopyRenderProps(plain, other, 0), 0);
    EXPECT_EQ(RENU_CopyFaceRenderProps(plain, other, 0), 0);
    // Asked with 0, as asking with 1 would itself make the container whose absence is being
    // checked.
    EXPECT_EQ(SOLIDU_GetHistoryContainer(plain, 0), nullptr);
    EXPECT_EQ(SOLIDU_GetHistoryContainer(other, 0), nullptr);
    rtiMgr.SetAssoc(assoc);
}

TEST_F(RenderUtils, DecalsGoToTheMaterialOfTheirFace)
{
    SolidClass* solid = box();
    // The two ends of the id list are two different faces of the box. The face material names the
    // first, so decals on the last have to fall to the main material.
    const long mapped = solid->data.faceIds.front(), unmapped = solid->data.faceIds.back();
    ASSERT_EQ(RENU_AddFaceMaterial(solid, coloured(0.6, {int32_t(mapped)})), 1);
    qozRenderMaterial* faceMaterial = children(solid, true)[0]->GetMaterial();
    // Inserts the decal into the document before linking it below the solid, then names its face.
    // The document is handed the new entity and the test does not delete it.
    auto decalOn = [&](long face, bool ownMaterial) {
        auto* d = new qozRenderDecal();
        doc.Insert(d);
        LINK_AddPCLink(solid, d, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        d->Data().faceId = face;
        if (ownMaterial) EXPECT_EQ(RENU_SetEntMaterial(d, coloured(0.2), nullptr), 1);
        return d;
    };
    // The order of creation matters: ownFirst is made before plainAfter and is still expected on
    // top. If decals were laid simply in the order met, plainAfter would win and the last
    // comparison would fail.
    qozRenderDecal* elsewhere = decalOn(unmapped, false);
    qozRenderDecal* ownFirst = decalOn(mapped, true);
    qozRenderDecal* plainAfter = decalOn(mapped, false);
    // A local material that is never attached to the solid. The call gets the main material as an
    // argument and reaches the face material through the solid's children.
    qozRenderMaterial main = coloured(0.1);
    EXPECT_EQ(RENU_LoadMaterialDecals(solid, main), 1);
    // The colour a material renders with is that of the last decal laid on it.
    auto colourOf = [](const qozRenderMaterial& m) {
        return engine::materialGetShader(m.RendererMaterial(), engine::kColourClass);
    };
    EXPECT_EQ(colourOf(main), elsewhere->OuterShader().GetShPtr()) << "an unmapped face's decal on the main material";
    EXPECT_EQ(colourOf(*faceMaterial), ownFirst->OuterShader().GetShPtr())
        << "a decal with its own material after the plain one, met later";
    EXPECT_NE(colourOf(*faceMaterial), plainAfter->OuterShader().GetShPtr());
    // Both materials received decal layers, so the layers are taken off both, and this happens
    // while main is still in scope.
    main._RemoveTemporaryShaders();
    faceMaterial->_RemoveTemporaryShaders();
}

TEST_F(RenderUtils, DefaultMaterialFile)
{
    testing_support::TempHome home;
    const fs::path materials = copyShippedMaterials(home, {"None.kxm"});
    // The content is no complete material. The lookup depends on the file being there, as the case
    // of Nowhere.kxm shows.
    std::ofstream(materials / "Chalk.kxm") << "[Info]\nName=Chalk\n";
    struct Case {
        const char* name;
        const char* value;
        std::string expected;
        bool logged;
    };
    // A full path comes back as it stands, though no file is made for it here. A bare name must
    // exist in the Materials folder, and its absence is logged; an empty setting gives an empty
    // result without a log entry.
    const Case cases[] = {
        {"a bare name", "Chalk.kxm", (materials / "Chalk.kxm").string(), false},
        {"a path", "/opt/materials/Stone.kxm", "/opt/materials/Stone.kxm", false},
        {"a name the folder lacks", "Nowhere.kxm", "", true},
        {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeDefaultMaterial(c.value));
        testing_support::LogCapture log;
        // Eight bytes hold seven characters and the terminator: "/opt/materials/Stone.kxm" leaves
        // "/opt/ma" here while the returned string stays whole. With no file to report, the buffer
        // keeps its "x".
        char buffer[8] = "x";
        EXPECT_EQ(RENU_DefaultMaterialFile(), c.expected);
        EXPECT_EQ(RENU_DefaultMaterialFile(buffer, sizeof buffer), c.expected);
        EXPECT_EQ(std::string(buffer), c.expected.empty() ? "x" : c.expected.substr(0, 7));
        EXPECT_EQ(log.contains("RENU_DefaultMaterialFile, !folder.GetFullName(IniVal, fullname"), c.logged);
    }
    // The shipped settings name the shipped plain material.
    const IniFile shipped(KESTRO_RESOURCES "/Render.ini", false);
    char value[256] = "";
    shipped.GetStr("PhotoRealRenderSettings", "DefaultKXMFile", "", value, sizeof value);
    ASSERT_TRUE(writeDefaultMaterial(value));
    // Works because None.kxm was copied into this home at the start: the shipped setting has to
    // lead to a file that exists there.
    EXPECT_EQ(RENU_DefaultMaterialFile(), (materials / "None.kxm").string());
}

// Objects that are to show the environment map get the default material
// when they have none.
TEST_F(RenderUtils, ObjectsForTheEnvironmentMapGetTheDefaultMaterial)
{
    testing_support::TempHome home;
    copyShippedMaterials(home, {"None.kxm"});
    ASSERT_TRUE(writeDefaultMaterial("None.kxm"));
    const short assoc = rtiMgr.HasAssoc();
    // Associativity is off so that the properties sit on the entity itself, where the checks below
    // look for them.
    rtiMgr.SetAssoc(0);
    struct Case {
        const char* name;
        EntType type;
        bool selected;
        short result;
    };
    // Surfaces and meshes take part when selected. The line is selected too and still gets
    // nothing, so its type decides and not the missing selection.
    const Case cases[] = {
        {"a selected surface", ENT_FREEFORM_SURFACE, true, 1},
        {"a surface not selected", ENT_FREEFORM_SURFACE, false, 0},
        {"a selected mesh", ENT_MESH, true, 1},
        {"a line", ENT_LINE, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e = new entity_testing::TestEntity(c.type);
        doc.Insert(e);
        // Set on the entity's own flags, with no selection list involved.
        e->m_flags.SetSelected(c.selected ? 1 : 0);
        EXPECT_EQ(RENU_SetUseEnvironmentMapFlag(e), c.result);
        EXPECT_EQ(RENU_GetEntMainRenderProps(e) != nullptr, c.result == 1);
    }
    // A solid needs no selection, and keeps a material it has.
    SolidClass* solid = box();
    EXPECT_EQ(RENU_SetUseEnvironmentMapFlag(solid), 1);
    qozRenderProps* given = RENU_GetEntMainRenderProps(solid);
    ASSERT_NE(given, nullptr);
    EXPECT_STREQ(fs::path(given->GetMaterial()->GetPath()).filename().c_str(), "None.kxm");
    // The second call reports 1 again although nothing is added, so 1 does not mean that a
    // material was made. The unchanged pointer and the single child, deleted ones included, show
    // that.
    EXPECT_EQ(RENU_SetUseEnvironmentMapFlag(solid), 1);
    EXPECT_EQ(RENU_GetEntMainRenderProps(solid), given);
    EXPECT_EQ(children(solid, false).size(), 1u);
    rtiMgr.SetAssoc(assoc);
}

// A library material applied to picked faces of a solid: one face material
// on the solid's history container naming the picked faces.
TEST_F(RenderUtils, FaceApplicationPutsAFaceMaterialOnTheHistoryContainer)
{
    SolidClass* solid = box();
    ASSERT_GE(solid->data.faceIds.size(), 2u);
    // The pick record points at this local array, which has to stay in scope until Apply has used
    // the selection.
    long ids[2] = {solid->data.faceIds[0], solid->data.faceIds[1]};
    SelectClass picked;
    SelectInfoStruct record;
    record.ent = solid;
    record.partIds = ids;
    record.partCount = 2;
    record.partCapacity = 2;
    ASSERT_NE(picked.entsel_AddSelect(0, &record, 1, 1), 0);
    qozMaterialSpec spec(KESTRO_RESOURCES "/PhotoRender/Materials/MiscPlain.kxm");
    ASSERT_NE(spec.IsValidSpec(), 0);
    // Must be set before Apply; it sends the material to the picked faces. Without the flag the
    // later part of this test gets a main material instead.
    spec.SetFaceApplication(1);
    // The global tool option is kept and put back around Apply, so that whatever the face
    // application does to it does not reach later tests.
    const short newOption = NewOption;
    spec.Apply(&picked, &spec);
    NewOption = newOption;
    // Passing 0 looks without creating, so a container found here was not made by the question
    // itself.
    EntData* container = SOLIDU_GetHistoryContainer(solid, 0);
    ASSERT_NE(container, nullptr);
    const std::vector<qozRenderProps*> props = children(container, true);
    ASSERT_EQ(props.size(), 1u);
    ASSERT_NE(props[0]->GetMaterial(), nullptr);
    EXPECT_EQ(props[0]->GetMaterial()->MainMaterial(), 0);
    // The ids are expected in the order they were picked, as the vectors are compared element by
    // element.
    EXPECT_EQ(props[0]->GetMaterial()->FaceList(), (std::vector<int32_t>{int32_t(ids[0]), int32_t(ids[1])}));
    EXPECT_EQ(RENU_GetEntMainRenderProps(container), nullptr) << "no main material made";
    EXPECT_TRUE(children(solid, false).empty());

    // Applied to a whole object, the entry becomes its main material, on the
    // history container with associativity.
    const short assoc = rtiMgr.HasAssoc();
    rtiMgr.SetAssoc(1);
    SolidClass* other = box(Pt3D(5, 0, 0));
    qozMaterialSpec whole(KESTRO_RESOURCES "/PhotoRender/Materials/MiscPlain.kxm");
    EXPECT_EQ(whole.Apply(other), 1);
    rtiMgr.SetAssoc(assoc);
    // The solid itself has to stay empty and the container has to hold the material; finding it on
    // the solid would mean that associativity was ignored.
    EXPECT_EQ(RENU_GetEntMainRenderProps(other), nullptr);
    qozRenderProps* main = RENU_GetEntMainRenderProps(SOLIDU_GetHistoryContainer(other, 0));
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(fs::path(main->GetMaterial()->GetPath()).filename().c_str(), "MiscPlain.kxm");
}

TEST_F(RenderUtils, LibraryFileNamesStayInTheMaterialsFolder)
{
    testing_support::TempHome home;
    fs::create_directories(home.file(".local/share/kestro/PhotoRender/Materials/"));
    struct Case {
        const char* category;
        const char* name;
        const char* file;  // null: refused
    };
    // Dots alone do not decide. "Mr.." + "Gold" and "Metal" + "1..2" pass, while ".." as a whole
    // name, ".x" without a category and an empty name are refused, as are parts holding a slash or
    // a backslash.
    const Case cases[] = {
        {"Metal", "Gold", "MetalGold.kxm"}, {"", "Plain", "Plain.kxm"},    {"Metal", "../x", nullptr},
        {"../..", "x", nullptr},             {"a/b", "c", nullptr},         {"Metal", "C:\\x", nullptr},
        {"Metal", "", nullptr},              {"..", ".", nullptr},          {"Metal", "..", nullptr},
        {"", ".x", nullptr},                 {"Mr..", "Gold", "Mr..Gold.kxm"}, {"Metal", "1..2", "Metal1..2.kxm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " + " << c.name);
        std::string reason;
        const std::string path = RENU_LibraryMaterialPath(c.category, c.name, &reason);
        if (c.file == nullptr) {
            EXPECT_EQ(path, "");
            EXPECT_FALSE(reason.empty());
            // A refused pair has no file to compare; its checks are the empty path and the filled
            // reason.
            continue;
        }
        EXPECT_EQ(fs::path(path).filename().string(), c.file);
        // Both sides are resolved first, since the temporary folder may be reached through a
        // symbolic link and plain text comparison would then fail for the same folder.
        EXPECT_EQ(fs::weakly_canonical(fs::path(path).parent_path()),
                  fs::weakly_canonical(home.file(".local/share/kestro/PhotoRender/Materials")));
    }
    qozRenderMaterial gold = coloured(0.8);
    EXPECT_EQ(RENU_AddMaterialToLib(gold, "Metal", "Gold"), 1);
    EXPECT_TRUE(fs::exists(home.file(".local/share/kestro/PhotoRender/Materials/MetalGold.kxm")));
    EXPECT_EQ(gold.IsSysDefined(), 0);
    EXPECT_EQ(RENU_AddMaterialToLib(gold, "Metal", "Gold"), 1) << "saved again over its own file";
    // "MetalG" + "old" joins to the same file as "Metal" + "Gold": the
    // second entry gets a file of its own and the first keeps its.
    qozRenderMaterial other = coloured(0.3);
    EXPECT_EQ(RENU_AddMaterialToLib(other, "MetalG", "old"), 1) << "the same joined name, another entry";
    // The clash is settled by adding "~1" to the later file. The Name key read from each file
    // shows which entry it holds, so a swap or an overwrite would be noticed.
    const struct {
        const char* file;
        const char* name;
    } files[] = {{"MetalGold.kxm", "Gold"}, {"MetalGold~1.kxm", "old"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const IniFile saved(home.file(".local/share/kestro/PhotoRender/Materials/") + f.file, false);
        char savedName[64] = "";
        saved.GetStr("Material", "Name", "", savedName, sizeof savedName);
        EXPECT_STREQ(savedName, f.name);
    }
    EXPECT_EQ(RENU_AddMaterialToLib(gold, "Metal", "../Gold"), 0);
    // This is where "../Gold" would end if it were followed from the Materials folder.
    EXPECT_FALSE(fs::exists(home.file(".local/share/kestro/PhotoRender/Gold.kxm")));

    // Dots inside a name are the name's own, and the entry reads back with
    // what the material held: its shaders' values and its preview shape.
    qozRenderMaterial dotted = coloured(0.6);
    // Set before saving, because it is looked for later in the Preview section of the written
    // file.
    dotted.SetPreviewShapeType("Flat");
    ASSERT_EQ(RENU_AddMaterialToLib(dotted, "Metals", "Mr..Gold"), 1);
    const std::string path = home.file(".local/share/kestro/PhotoRender/Materials/MetalsMr..Gold.kxm");
    ASSERT_TRUE(fs::exists(path));
    qozRenderMaterial back(path.c_str());
    EXPECT_STREQ(back.Name(), "Mr..Gold");
    EXPECT_STREQ(back.Category(), "Metals");
    for (unsigned id : {SHADER_Color, SHADER_Reflectance, SHADER_Transparency, SHADER_Displacement}) {
        SCOPED_TRACE(id);
        ASSERT_NE(back.GetShader(id), nullptr);
        // Type names are compared because the two materials hold separate shader objects, so the
        // pointers say nothing about equality.
        char a[64] = "", b[64] = "";
        dotted.GetShader(id)->GetTypeName(a, sizeof a);
        back.GetShader(id)->GetTypeName(b, sizeof b);
        EXPECT_STREQ(a, b);
    }
    RGBFloat colour{};
    back.GetShader(SHADER_Color)->GetArg("colour", colour);
    EXPECT_NEAR(colour.green, 0.6, 1e-6);
    EXPECT_EQ(back.UseEntityColor(), dotted.UseEntityColor());
    const IniFile entry(path, false);
    char shape[32] = "";
    entry.GetStr("Preview", "Shape", "", shape, sizeof shape);
    EXPECT_STREQ(shape, "Flat");
    // Its preview has a file of its own beside the entry.
    qozMaterialSpec listed(path.c_str());
    ASSERT_NE(listed.IsValidSpec(), 0);
    const char* preview = listed._MakeFileName("bmp", "kxi", nullptr, nullptr, 0);
    ASSERT_NE(preview, nullptr) << "the preview of a name with dots inside";
    EXPECT_EQ(fs::path(preview).parent_path().filename().string(), "kxi");
}

TEST_F(RenderUtils, DocumentSettingsAndTheirUndo)
{
    // The questions without creation come first, while the document has no settings entity. After
    // the call with 1 below, that state can no longer be checked.
    EXPECT_EQ(_FindModelRenProps(0), nullptr);
    EXPECT_EQ(RENU_GetLwEnvMap(0), nullptr);
    EXPECT_EQ(RENU_GetSunLightRenderProperties(0), nullptr);
    EXPECT_EQ(_FindModelRenProps(0), nullptr) << "asking without creation makes nothing";
    ASSERT_NE(RENU_GetWireframeGeometryRenderProperties(1), nullptr);
    qozModelRenderProps* settings = _FindModelRenProps(0);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(doc.GetLastData(), settings);
    EXPECT_EQ(_FindModelRenProps(1), settings) << "one settings entity";
    EXPECT_EQ(settings->LwEnvMap(), nullptr);

    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing; this is also why
        // isNew gets the settings as an argument.
        short (*set)();
        bool (*isNew)(const qozModelRenderProps&);
    };
    // Each setter is given a newly allocated object that the test does not delete. The environment
    // map, sun and wireframe cases also mark it with a value, so that the right object is
    // recognised and not just a non-null pointer.
    const Case cases[] = {
        {"environment map",
         [] {
             auto* map = new qozLwEnvMap;
             map->on = 1;
             return RENU_SetLwEnvMap(map, 1);
         },
         [](const qozModelRenderProps& s) { return s.LwEnvMap() != nullptr && s.LwEnvMap()->on == 1; }},
        {"reflectance", [] { return RENU_SetLwEnvMapReflectance(new qozShaderRefl("environment"), 1); },
         [](const qozModelRenderProps& s) { return s.LwEnvMapRefl() != nullptr; }},
        {"sun",
         [] {
             auto* sun = new SunLightRenderProperties;
             sun->latitude = 12;
             return RENU_SetSunLightRenderProperties(sun, 1);
         },
         [](const qozModelRenderProps& s) { return s.Sun() != nullptr && s.Sun()->latitude == 12; }},
        {"wireframe",
         [] {
             auto* w = new WireframeGeometryRenderProperties;
             // A wireframe object was already obtained with creation above, so a pointer test
             // alone could not show the change.
             w->isOn = 1;
             return RENU_SetWireframeGeometryRenderProperties(w, 1);
         },
         [](const qozModelRenderProps& s) { return s.Wireframe() != nullptr && s.Wireframe()->isOn == 1; }},
        {"background", [] { return RENU_SetBackground(new qozShaderBGround("plain"), 1); },
         [](const qozModelRenderProps& s) { return s.Background() != nullptr; }},
        {"foreground", [] { return RENU_SetForeground(new qozShaderFGround("none"), 1); },
         [](const qozModelRenderProps& s) { return s.Foreground() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.isNew(*settings));
        // The setter has to run between InitList and CloseList, so that its change is recorded as
        // one step that UNDO_UndoCmd can take back.
        undoList.InitList(c.name);
        ASSERT_EQ(c.set(), 1);
        undoList.CloseList();
        ASSERT_TRUE(c.isNew(*settings));
        UNDO_UndoCmd(0);
        EXPECT_FALSE(c.isNew(*settings)) << "the previous member back";
        UNDO_RedoCmd(0);
        EXPECT_TRUE(c.isNew(*settings));
        // This last undo leaves the settings as they were, so that the next case starts from an
        // unchanged entity.
        UNDO_UndoCmd(0);
    }
    ASSERT_EQ(RENU_CreateSunAndToneShader(), 1);
    EXPECT_NE(RENU_GetSunShader(), nullptr);
    EXPECT_EQ(RENU_SetIsDefaultBackground(1), 1);
    EXPECT_EQ(RENU_GetIsDefaultBackground(), 1);
    // A deleted settings entity does not count.
    settings->m_flags.SetDeleted(2);
    // Asked with 0 again, so that no new settings entity is made in place of the deleted one.
    EXPECT_EQ(_FindModelRenProps(0), nullptr);
}

// What the material editor and the object editing dialog saw of an edit,
// in order, and what the editor answers (the user's part).
struct EditSession {
    short answer = 1;
    std::vector<std::string> events;
    qozRenderMaterial* material = nullptr;
    EntData* tiedTo = nullptr;
    unsigned flags = 0;
};
// The hooks and the editor script are plain functions without captures, so they reach the running
// test's record through this one static object.
EditSession& session()
{
    static EditSession s;
    return s;
}
// Stands in for the user. It notes what the editor was opened with and sets green to 0.9 when the
// answer is 1; for a cancelled edit the material is not touched, and the caller then expects the
// former 0.5.
short editorAnswers(qozRenderMaterialDlgC& editor)
{
    EditSession& s = session();
    s.events.push_back("editor");
    s.material = editor.Material();
    s.tiedTo = editor.Entity();
    s.flags = editor.Flags();
    // The user's edit, kept only on OK.
    if (s.answer == 1) editor.Material()->GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.1, 0.9, 0.3});
    return s.answer;
}

class MaterialEdit : public RenderUtils {
protected:
    void SetUp() override
    {
        RenderUtils::SetUp();
        // The record outlives a single test, so it is emptied here before the hooks can add
        // events.
        session() = EditSession{};
        // The whole hook tables are saved by value, so TearDown restores them in one assignment,
        // whichever members were replaced.
        savedInput = INPUT_Hooks();
        savedLayer = LAYER_Hooks();
        // The mode becomes part of the event text, so comparing the event list checks both the
        // order of the calls and their argument.
        INPUT_Hooks().editEntity = [](short mode) { session().events.push_back("object dialog " + std::to_string(mode)); };
        LAYER_Hooks().entEditUpdate = [](short) { session().events.push_back("object dialog updated"); };
        qozRenderMaterialDlgC::SetScript(&editorAnswers);
    }
    void TearDown() override
    {
        qozRenderMaterialDlgC::SetScript(nullptr);
        INPUT_Hooks() = savedInput;
        LAYER_Hooks() = savedLayer;
        RenderUtils::TearDown();
    }
    InputHooks savedInput;
    LayerHooks savedLayer;
};

TEST_F(MaterialEdit, TheEditorEditsTheMaterialOfTheObjectOrOfTheRenderPropertiesGiven)
{
    SolidClass* solid = box();
    qozRenderProps* main = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(solid, coloured(0.5), &main), 1);
    qozRenderProps* face = nullptr;
    ASSERT_EQ(RENU_AddFaceMaterial(solid, coloured(0.6, {2}), &face), 1);
    ASSERT_NE(face, nullptr);
    struct Case {
        const char* what;
        EntData* entity;
        qozRenderProps* edited;
        EntData* tiedTo;
        short answer;
    };
    // The render properties of the main material lead back to the solid they belong to, whereas a
    // face material is edited without an object, hence the null.
    const Case cases[] = {
        {"the object, confirmed", solid, main, solid, 1},
        {"the object, cancelled", solid, main, solid, 0},
        {"its render properties", main, main, solid, 1},
        {"a face material: tied to no object", face, face, nullptr, 1},
    };
    // The object dialog is called with -5 before the editor and with -4 after it, even when the
    // user cancels. The update follows only a confirmed edit.
    const std::vector<std::string> confirmed = {"object dialog -5", "editor", "object dialog -4",
                                                "object dialog updated"};
    const std::vector<std::string> cancelled = {"object dialog -5", "editor", "object dialog -4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three cases edit the same properties. Without resetting the flag and the
        // colour, the cancelled case would still see the 1 and the 0.9 left by the confirmed one.
        c.edited->changedMaterial = 0;
        c.edited->GetMaterial()->GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.1, 0.5, 0.3});
        session() = EditSession{};
        // Has to follow the reset above, since a fresh EditSession answers 1.
        session().answer = c.answer;
        EXPECT_EQ(RENU_EditMaterialDlg(c.entity), c.answer);
        EXPECT_EQ(session().material, c.edited->GetMaterial());
        EXPECT_EQ(session().tiedTo, c.tiedTo);
        EXPECT_EQ(session().flags, 0x8000001u) << "modal";
        EXPECT_EQ(session().events, c.answer == 1 ? confirmed : cancelled);
        EXPECT_EQ(c.edited->changedMaterial, c.answer);
        EXPECT_NEAR(greenOf(c.edited), c.answer == 1 ? 0.9 : 0.5, 1e-6);
    }
}

TEST_F(MaterialEdit, ASolidsMaterialIsThatOfItsHistoryContainerTiedToTheLastSolid)
{
    const short assoc = rtiMgr.HasAssoc();
    rtiMgr.SetAssoc(1);
    const std::vector<SolidClass*> steps = chain(3);
    // Asked of the first step, yet the later steps have to lead to the same container, as the loop
    // below finds one material for them.
    EntData* container = SOLIDU_GetHistoryContainer(steps[0], 1);
    ASSERT_NE(container, nullptr);
    qozRenderProps* main = nullptr;
    ASSERT_EQ(RENU_SetEntMaterial(container, coloured(0.5), &main), 1);
    // Four ways in, one result: the first step, a middle step, the properties and the container
    // all open the same material, tied to the last solid of the chain and not to the entity given.
    for (EntData* entity : {static_cast<EntData*>(steps[0]), static_cast<EntData*>(steps[1]),
                            static_cast<EntData*>(main), container}) {
        SCOPED_TRACE(entity == main ? "the render properties" : entity == container ? "the container" : "a step");
        session() = EditSession{};
        main->changedMaterial = 0;
        EXPECT_EQ(RENU_EditMaterialDlg(entity), 1);
        EXPECT_EQ(session().material, main->GetMaterial());
        EXPECT_EQ(session().tiedTo, steps[2]);
        EXPECT_EQ(main->changedMaterial, 1);
    }
    rtiMgr.SetAssoc(assoc);
}

TEST_F(MaterialEdit, NothingToEditOpensNoEditorAndTheEmulatedEditionAsksTheService)
{
    // This solid has no render properties, so the call has to give up before the object dialog
    // hears of anything; the empty event list checks that.
    SolidClass* bare = box();
    EXPECT_EQ(RENU_EditMaterialDlg(bare), 0);
    EXPECT_EQ(RENU_EditMaterialDlg(nullptr), 0);
    EXPECT_TRUE(session().events.empty()) << "neither the editor nor the object dialog was touched";

    SolidClass* solid = box(Pt3D(5, 0, 0));
    qozRenderProps* main = nullptr;
    // The solid has a material before the edition changes, so the 0 below cannot come from having
    // nothing to edit.
    ASSERT_EQ(RENU_SetEntMaterial(solid, coloured(0.5), &main), 1);

    // The emulated edition asks the render service, which takes no job
    // without a drawing window.
    qozRTInfo edition = rtiKestro;
    edition.AddTool(RTI_PhotoEmulated);
    ASSERT_NE(rtiMgr.PushRuntimeFlavor(edition), 0);
    testing_support::LogCapture log;
    EXPECT_EQ(RENU_EditMaterialDlg(solid), 0);
    // Popped straight after the call, so that the pushed edition does not stay active for later
    // tests.
    rtiMgr.PopRuntimeFlavor();
    EXPECT_TRUE(log.contains("No render service job without a drawing window")) << log.all();
    EXPECT_TRUE(session().events.empty());
    // The refused job must not mark the material as changed, just as a cancelled edit does not.
    EXPECT_EQ(main->changedMaterial, 0);
}

} // namespace
