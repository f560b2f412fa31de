// Render properties entities: both records in every form and level read
// back, older and unknown versions, the split block of older documents, the
// default background of the colour preferences, undo snapshots and labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/test_stream.h"
#include "render/env_map.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render_testing.h"
#include "support/temp_home.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;
using namespace render_testing;

namespace {

// Gives an empty string both for a null shader and for one whose GetTypeName returns null, so a
// comparison with a named type fails instead of crashing.
std::string typeOf(const qozShader* s)
{
    char name[64] = "";
    return s != nullptr && s->GetTypeName(name, sizeof name) != nullptr ? name : "";
}

std::string colourOf(const qozRenderProps& p)
{
    if (p.GetMaterial() == nullptr || p.GetMaterial()->GetShader(SHADER_Color) == nullptr) return "";
    RGBFloat c;
    p.GetMaterial()->GetShader(SHADER_Color)->GetArg("colour", c);
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}

// Sets the fields away from what an empty entity holds (face id -1, both shadow flags 1,
// double-sided 0), so a field the reader misses shows up as a difference. The caller owns the
// result; both callers put it in a unique_ptr.
qozRenderProps* filledProps()
{
    auto* material = new qozRenderMaterial("");
    material->GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.25, 0.5, 0.75});
    // Flag 0 makes this a face material, which goes with the face list {3, 7} set next.
    material->SetMainMaterial(0);
    material->FaceList() = {3, 7};
    auto* p = new qozRenderProps(material, 17);
    p->changedMaterial = 1;
    p->castsShadows = 0;
    p->receivesShadows = 0;
    p->doubleSided = 1;
    p->backdrop = 1;
    p->SetPartName("Lid");
    return p;
}

// The buffer starts empty, so an entity without a part name gives "" even if GetPartName writes
// nothing.
std::string partName(qozRenderProps& p)
{
    char name[256] = "";
    p.GetPartName(name, sizeof name);
    return name;
}

// Runs each test once in library mode and once in emulated mode. Where a check needs a shader's
// type or arguments, the tests ask emulated() first and leave it out there.
class RenderProps : public ShaderModeTest {
protected:
    void SetUp() override
    {
        ASC_ResetDepth();
        // Must be taken before RENDER_InstallHooks: PREFS_Upcalls() is one shared table, and
        // TearDown writes this copy back so that later tests find it as it was.
        saved = PREFS_Upcalls();
        RENDER_InstallHooks();
    }
    void TearDown() override { PREFS_Upcalls() = saved; }
    PrefsUpcalls saved;
};
INSTANTIATE_TEST_SUITE_P(BothModes, RenderProps, testing::Values(Mode::Library, Mode::Emulated), modeName);

// ENT_MakeEntity must choose the class by the type code. A null from dynamic_cast shows the wrong
// class, so an object's properties can't pass for the document's settings.
TEST_P(RenderProps, BothKindsReadAsThemselves)
{
    std::unique_ptr<EntData> props(ENT_MakeEntity(ENT_RENDER_PROPS));
    std::unique_ptr<EntData> model(ENT_MakeEntity(ENT_MODEL_RENDER_PROPS));
    ASSERT_NE(dynamic_cast<qozRenderProps*>(props.get()), nullptr);
    EXPECT_EQ(dynamic_cast<qozModelRenderProps*>(props.get()), nullptr);
    ASSERT_NE(dynamic_cast<qozModelRenderProps*>(model.get()), nullptr);
    EXPECT_EQ(props->m_flags.ownerKind, 1);
    EXPECT_EQ(model->m_flags.subType, 1);
}

// Writes a filled entity at each level and in each stream kind, then reads it into an empty one.
// What a level doesn't store must come back as the empty entity's value.
TEST_P(RenderProps, RecordByLevel)
{
    struct Case {
        short level;
        bool changedFlag;  // the changed-material flag is stored
        bool partName;
    };
    // Level 7 lacks the changed-material flag and the part name: the source's 1 reads back as 0
    // and "Lid" as another name. Levels 8 and 9 keep both.
    const Case cases[] = {{7, false, false}, {8, true, true}, {9, true, true}};
    for (const Case& c : cases) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " kind " << int(kind));
            std::unique_ptr<qozRenderProps> source(filledProps());
            Stream s;
            ASSERT_EQ(source->WriteOther(s.get(), kind, c.level), ENT_IO_DONE);
            // A marker right behind the record. Reading it back intact shows that the reader took
            // exactly the bytes the writer made; one byte more or less would shift it.
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            qozRenderProps read;
            // The reader isn't told the level, so it has to find out from the record itself which
            // fields are there.
            ASSERT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A);
            EXPECT_EQ(read.GetFaceId(), 17);
            EXPECT_EQ(read.changedMaterial, c.changedFlag ? 1 : 0);
            // Compares two truth values: at level 7 the name must differ from "Lid", not merely be
            // allowed to.
            EXPECT_EQ(partName(read) == "Lid", c.partName);
            EXPECT_EQ(read.castsShadows, 0);
            EXPECT_EQ(read.receivesShadows, 0);
            EXPECT_EQ(read.doubleSided, 1);
            EXPECT_EQ(read.backdrop, 1);
            ASSERT_NE(read.GetMaterial(), nullptr);
            // The face list is only held to survive from level 9 on; the lower levels leave it
            // unchecked.
            if (c.level >= 9) EXPECT_EQ(read.GetMaterial()->FaceList(), (std::vector<int32_t>{3, 7}));
            if (!emulated()) {
                RGBFloat colour;
                read.GetMaterial()->GetShader(SHADER_Color)->GetArg("colour", colour);
                // The tolerance is one step of a byte channel. Stored as a byte, 0.5 would become
                // 127 or 128, thus 0.498 or 0.502, and both pass.
                EXPECT_NEAR(colour.green, 0.5, 1.0 / 255);
            }
        }
    }
}

// Records written by hand: version 1 (face id and material), version 5
// (the legacy flag) and versions the reader does not know.
TEST_P(RenderProps, OlderAndUnknownVersions)
{
    struct Case {
        short version;
        short result;
        long faceId;
        short legacy;
    };
    // Versions 0 and 7 lie on either side of the ones read here. They must be reported as skipped
    // and leave the face id at -1, although 9 was written.
    const Case cases[] = {{1, ENT_IO_DONE, 9, 0}, {5, ENT_IO_DONE, 9, 1}, {0, ENT_IO_SKIPPED, -1, 0},
                          {7, ENT_IO_SKIPPED, -1, 0}};
    for (const Case& c : cases) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << int(kind));
            qozRenderMaterial material("");
            Stream s;
            // Opens the block. The position is needed again by FILEIO_SetDataSize once the last
            // field is out, because a reader can only step over an unknown version by the block's
            // size.
            const long at = FILEIO_GetDataPos(s.get(), kind);
            FILEIO_write_short(s.get(), kind, c.version);
            FILEIO_write_long(s.get(), kind, 9);
            // The layout grows with the version: this char from 3, the four flags from 2, the name
            // from 4, the legacy flag in 5 alone. Version 1 is just face id, mark and material.
            if (c.version > 2) FILEIO_write_char(s.get(), kind, 1);
            if (c.version >= 2)
                for (int i = 0; i < 4; ++i) FILEIO_write_char(s.get(), kind, 0);
            // A 1 here says that a material record follows; a 0 would stand for none.
            FILEIO_write_pointer(s.get(), kind, 1);
            material.Write(s.get(), kind, 9);
            if (c.version > 3) FILEIO_write_nstring(s.get(), kind, "Part");
            if (c.version == 5) FILEIO_write_char(s.get(), kind, 1);
            FILEIO_SetDataSize(s.get(), kind, at);
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            qozRenderProps read;
            ASSERT_EQ(read.ReadOther(s.get(), kind), c.result);
            EXPECT_EQ(read.GetFaceId(), c.faceId);
            EXPECT_EQ(read.legacy, c.legacy);
            // The flags a version lacks keep the empty entity's values.
            EXPECT_EQ(read.castsShadows, c.version >= 2 && c.result == ENT_IO_DONE ? 0 : 1);
            EXPECT_EQ(read.receivesShadows, c.version >= 2 && c.result == ENT_IO_DONE ? 0 : 1);
            EXPECT_EQ(read.doubleSided, 0);
            EXPECT_EQ(read.GetMaterial() != nullptr, c.result == ENT_IO_DONE);
            // For the skipped versions the fields were never read, so in these two kinds the
            // marker can only be reached through the block's size.
            if (kind == 1 || kind == 2) EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A) << "skipped by its size";
        }
    }
}

// The source has all six members filled, so a member missing after the read was left out by the
// level and not by the source.
TEST_P(RenderProps, DocumentSettingsRecordByLevel)
{
    qozModelRenderProps source;
    source.SetBackground(new qozShaderBGround("graduated"));
    source.SetForeground(new qozShaderFGround("none"));
    // The Get form creates the member on first use, while LwEnvMap(), Sun() and the like only
    // look. The checks after reading use the looking form, as the other would create what it tests
    // for.
    source.GetLwEnvMap()->on = 1;
    source.GetLwEnvMap()->imageNames[0] = "Sky.png";
    source.GetLwEnvMap()->mapType = ENVMAP_SPHERE;
    // Called for its effect alone: it brings the reflectance map into being so that it gets
    // written.
    source.GetLwEnvMapRefl();
    source.GetSunLightRenderProperties()->latitude = 47.5;
    source.GetWireframeGeometryRenderProperties()->isOn = 1;
    source.GetWireframeGeometryRenderProperties()->edgesLineWeight = 2.5f;
    struct Case {
        short level;
        bool envMap, sun;
    };
    // Level 8 keeps the background and foreground but neither the maps nor the sun; level 9 has
    // them all.
    const Case cases[] = {{8, false, false}, {9, true, true}};
    for (const Case& c : cases) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " kind " << int(kind));
            Stream s;
            ASSERT_EQ(source.WriteOther(s.get(), kind, c.level), ENT_IO_DONE);
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            qozModelRenderProps read;
            ASSERT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A);
            ASSERT_NE(read.Background(), nullptr);
            ASSERT_NE(read.Foreground(), nullptr);
            if (!emulated()) EXPECT_EQ(typeOf(read.Background()), "graduated");
            EXPECT_EQ(read.LwEnvMap() != nullptr, c.envMap);
            EXPECT_EQ(read.LwEnvMapRefl() != nullptr, c.envMap);
            EXPECT_EQ(read.Sun() != nullptr, c.sun);
            // The wireframe settings are stored from the same level as the sun, so one flag of the
            // table serves both.
            EXPECT_EQ(read.Wireframe() != nullptr, c.sun);
            if (c.envMap) {
                EXPECT_EQ(read.LwEnvMap()->imageNames[0], "Sky.png");
                EXPECT_EQ(read.LwEnvMap()->mapType, ENVMAP_SPHERE);
            }
            if (c.sun) {
                EXPECT_EQ(read.Sun()->latitude, 47.5);
                EXPECT_EQ(read.Wireframe()->isOn, 1);
                EXPECT_EQ(read.Wireframe()->edgesLineWeight, 2.5f);
            }
            // Reading brings back settings only; no sun shader comes with them.
            EXPECT_EQ(read.GetSunShader(), nullptr);
        }
    }
}

// Older files wrote the base part as a block of its own (18 bytes or less)
// and the settings in a second block (binary documents).
TEST_P(RenderProps, SplitBlocksOfOlderDocuments)
{
    // The loop holds a single kind, the binary one, since the split form is only tested there.
    for (char kind : {char(2)}) {
        Stream s;
        qozRenderProps base;
        const long first = FILEIO_GetDataPos(s.get(), kind);
        ASSERT_EQ(base.Write(s.get(), kind, 7), ENT_IO_DONE);
        FILEIO_SetDataSize(s.get(), kind, first);
        const long second = FILEIO_GetDataPos(s.get(), kind);
        // The second block by hand: after this short comes one mark a member. Four are 0 for
        // absent, the fifth is 1 and is followed by the sun's record, and the last is 0, so
        // Wireframe() must read as null.
        FILEIO_write_short(s.get(), kind, 3);
        FILEIO_write_pointer(s.get(), kind, 0);
        FILEIO_write_pointer(s.get(), kind, 0);
        FILEIO_write_pointer(s.get(), kind, 0);
        FILEIO_write_pointer(s.get(), kind, 0);
        FILEIO_write_pointer(s.get(), kind, 1);
        SunLightRenderProperties sun;
        sun.longitude = 12.25;
        sun.Write(s.get(), kind);
        FILEIO_write_pointer(s.get(), kind, 0);
        FILEIO_SetDataSize(s.get(), kind, second);
        // Written behind both blocks. The reader must take the two as one entity to arrive here;
        // stopping after the first would read the second block's bytes instead.
        FILEIO_write_short(s.get(), kind, 0x5A5A);
        s.rewind();
        qozModelRenderProps read;
        ASSERT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE);
        ASSERT_NE(read.Sun(), nullptr);
        EXPECT_EQ(read.Sun()->longitude, 12.25);
        EXPECT_EQ(read.Wireframe(), nullptr);
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A);
    }
}

// The kind of background follows the preferences in a fixed order: picture, then gradient, then
// plain colour.
TEST_P(RenderProps, DefaultBackgroundFromTheColourPreferences)
{
    // Declared before the preferences, so the temporary home is in place when they are made and is
    // removed only after they are gone.
    testing_support::TempHome home;
    auto userPrefs = std::make_unique<UserPrefs>();
    // prefs is a global pointer. It is put back at the end, before userPrefs frees the object it
    // points to meanwhile.
    UserPrefs* before = prefs;
    prefs = userPrefs.get();
    ASSERT_NE(prefs->colorGroup, nullptr);
    qozColorPrefsGroup& colours = *prefs->colorGroup;
    struct Case {
        const char* name;
        short picture;
        const char* pictureName;
        short gradient;
        const char* type;
        const char* fileName;
    };
    // The first case has picture and gradient both on, and the picture wins: the type is "scaled
    // image" even with no such file, and its file name is then empty. A null fileName means there
    // is no name to check.
    const Case cases[] = {
        {"a picture the folder lacks", 1, "Absent.png", 1, "scaled image", ""},
        {"a gradient", 0, "", 1, "graduated", nullptr},
        {"a plain colour", 0, "", 0, "plain", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        colours.SetEnableBgImage(c.picture);
        colours.SetBgImageName(c.pictureName);
        colours.SetEnableGradient(c.gradient);
        colours.SetBackground(RGB8{10, 20, 30}, RGB8{40, 50, 60});
        qozModelRenderProps model;
        // With 0 the call only looks, so neither a background nor the default mark may appear.
        // With 1 it creates one and sets the mark, and a second call returns the same pointer.
        EXPECT_EQ(model.GetBackground(0), nullptr) << "nothing made without creation";
        EXPECT_EQ(model.IsDefaultBackground(), 0);
        qozShaderBGround* made = model.GetBackground(1);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(model.IsDefaultBackground(), 1);
        EXPECT_EQ(model.GetBackground(1), made) << "an existing background stays";
        if (emulated()) continue;
        EXPECT_EQ(typeOf(made), c.type);
        if (c.fileName != nullptr) {
            // Starts as "x", so that the empty name expected below can only come from GetArg and
            // not from an untouched buffer.
            char name[256] = "x";
            ASSERT_EQ(made->GetArg("file name", name, sizeof name), 1);
            EXPECT_STREQ(name, c.fileName);
        }
        if (std::string(c.type) == "graduated") {
            RGB8 top;
            made->GetArg("top colour", top);
            EXPECT_EQ(top, (RGB8{10, 20, 30}));
        }
    }
    prefs = before;
}

// Undo snapshots of the whole settings: the restore swaps the snapshot in
// and keeps what it replaced for redo.
struct Recorded {
    EntData* entity = nullptr;
    // The snapshot as raw longs. The restore works in place on this block, so the same block that
    // undoes then holds what is needed to redo.
    std::vector<long> block;
    UndoMiscRestore restore = nullptr;
    UndoMiscRelease release = nullptr;
};
// At namespace scope because the hook that fills it is a lambda without captures.
Recorded recorded;

TEST_P(RenderProps, UndoSnapshotsBringBackEachMember)
{
    EntHooks savedHooks = ENT_Hooks();
    ENT_Hooks().undoSaveMiscData = [](EntData* entity, long* data, long size, UndoMiscRestore restore,
                                      UndoMiscRelease release) {
        recorded.entity = entity;
        // size counts bytes: with 8-byte longs, 48 bytes are 6 elements. The block is copied
        // because the test needs it after the hook has returned.
        recorded.block.assign(data, data + size / long(sizeof(long)));
        recorded.restore = restore;
        recorded.release = release;
    };
    struct Case {
        const char* name;
        // change makes the edit and changed tells whether it is in effect. changed must be false
        // on a fresh model, otherwise the check after undoing could not succeed.
        void (*change)(qozModelRenderProps&);
        bool (*changed)(const qozModelRenderProps&);
    };
    const Case cases[] = {
        {"environment map that did not exist", [](qozModelRenderProps& m) { m.GetLwEnvMap()->on = 1; },
         [](const qozModelRenderProps& m) { return m.LwEnvMap() != nullptr; }},
        {"reflectance", [](qozModelRenderProps& m) { m.GetLwEnvMapRefl(); },
         [](const qozModelRenderProps& m) { return m.LwEnvMapRefl() != nullptr; }},
        {"sun", [](qozModelRenderProps& m) { m.GetSunLightRenderProperties()->on = 1; },
         [](const qozModelRenderProps& m) { return m.Sun() != nullptr && m.Sun()->on == 1; }},
        {"wireframe", [](qozModelRenderProps& m) { m.GetWireframeGeometryRenderProperties()->isOn = 1; },
         [](const qozModelRenderProps& m) { return m.Wireframe() != nullptr && m.Wireframe()->isOn == 1; }},
        {"background", [](qozModelRenderProps& m) { m.SetBackground(new qozShaderBGround("plain")); },
         [](const qozModelRenderProps& m) { return m.Background() != nullptr; }},
        {"foreground", [](qozModelRenderProps& m) { m.GetForeground(1); },
         [](const qozModelRenderProps& m) { return m.Foreground() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozModelRenderProps model;
        model.GetSunLightRenderProperties();  // present but off before the change
        recorded = Recorded{};
        // Action 6 lies within the range that records; 16 and 0, tried at the end, do not.
        model.Undo(6, 0);
        ASSERT_EQ(recorded.entity, &model);
        ASSERT_NE(recorded.restore, nullptr);
        c.change(model);
        ASSERT_TRUE(c.changed(model));
        long* data = recorded.block.data();
        const long size = long(recorded.block.size() * sizeof(long));
        // The first restore brings the old state back and leaves the edited one in the block. The
        // second, on the same block, therefore redoes the edit.
        ASSERT_EQ(recorded.restore(&model, data, size), 1);
        EXPECT_FALSE(c.changed(model)) << "undone";
        ASSERT_EQ(recorded.restore(&model, data, size), 1);
        EXPECT_TRUE(c.changed(model)) << "redone";
        // The swap must exchange the settings only and leave the entity's own type as it was.
        EXPECT_EQ(model.m_flags.type, ENT_MODEL_RENDER_PROPS);
        // The wrong class or size is refused.
        qozRenderProps other;
        EXPECT_EQ(recorded.restore(&other, data, size), 0);
        EXPECT_EQ(recorded.restore(&model, data, 1), 0);
        // Comes last: once released, the block's contents must not be restored again.
        recorded.release(&model, data, size);
    }
    // An object's render properties: the material comes back.
    qozRenderProps props(new qozRenderMaterial(""), 4);
    recorded = Recorded{};
    props.Undo(6, 0);
    // The entity gives up its material after the snapshot, so the one that returns must have been
    // kept by the snapshot.
    props.SetMaterial(nullptr);
    props.castsShadows = 0;
    ASSERT_NE(recorded.restore, nullptr);
    long* data = recorded.block.data();
    const long size = long(recorded.block.size() * sizeof(long));
    ASSERT_EQ(recorded.restore(&props, data, size), 1);
    EXPECT_NE(props.GetMaterial(), nullptr);
    EXPECT_EQ(props.castsShadows, 1);
    qozModelRenderProps model;
    // The refusal works in the other direction too: an object's snapshot can't go into the
    // document's settings.
    EXPECT_EQ(recorded.restore(&model, data, size), 0);
    recorded.release(&props, data, size);
    // Actions outside the range record nothing.
    recorded = Recorded{};
    props.Undo(16, 0);
    props.Undo(0, 0);
    EXPECT_EQ(recorded.restore, nullptr);
    ENT_Hooks() = savedHooks;
}

TEST_P(RenderProps, LabelsAndCopies)
{
    qozRenderProps empty;
    const std::string kindName = ISTR_Text(3633);
    EXPECT_EQ(std::string(empty.GetSubName(nullptr, 0, 0)), kindName);
    // With a last argument of 1 the label also carries the entity's id, which tells entities of
    // one kind apart.
    EXPECT_EQ(std::string(empty.GetSubName(nullptr, 0, 1)), kindName + "_" + std::to_string(long(empty.m_flags.id)));
    // Five bytes hold four characters and the terminating null, so a longer name must be cut to
    // its first four. The call returns the given buffer.
    char cut[5] = "";
    EXPECT_EQ(empty.GetSubName(cut, sizeof cut, 0), cut);
    EXPECT_EQ(std::string(cut), kindName.substr(0, 4));

    std::unique_ptr<qozRenderProps> source(filledProps());
    std::unique_ptr<EntData> copy(source->Copy(Matrix4()));
    auto* props = dynamic_cast<qozRenderProps*>(copy.get());
    ASSERT_NE(props, nullptr);
    ASSERT_NE(props->GetMaterial(), nullptr);
    // Source and copy are freed by separate unique_ptrs, so they must not share one material.
    EXPECT_NE(props->GetMaterial(), source->GetMaterial()) << "a material of its own";
    EXPECT_EQ(props->GetFaceId(), 17);
    EXPECT_EQ(props->backdrop, 1);

    qozModelRenderProps model;
    model.GetSunLightRenderProperties()->latitude = 3;
    model.SetDefaultBackground(1);
    qozModelRenderProps assigned;
    // Gives the target a member the source lacks. Assignment has to make the two alike and not
    // merge them, so this map must disappear.
    assigned.GetLwEnvMap();
    assigned = model;
    EXPECT_EQ(assigned.LwEnvMap(), nullptr) << "a member the source lacks goes";
    ASSERT_NE(assigned.Sun(), nullptr);
    EXPECT_EQ(assigned.Sun()->latitude, 3);
    EXPECT_EQ(assigned.IsDefaultBackground(), 0) << "not copied";
}

} // namespace
