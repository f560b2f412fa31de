// The render material: its default shaders, role installation, decals
// layered over it and its document record, in both shader modes.
#include "render/render_material.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "entities/core/links.h"
#include "library_testing.h"
#include "render/decal.h"
#include "render/render_props.h"
#include "render_engine/render_engine.h"

using namespace library_testing;
using render_testing::Mode;

namespace {

// A shader as its prototype and its arguments' values, for comparing.
std::string describe(const qozShader* shader)
{
    if (shader == nullptr) return "none";
    // The walk over the arguments and the reads go through a copy, so the caller's shader can stay
    // const.
    qozShader copy(*shader);
    std::string text = copy.GetTypeName() ? copy.GetTypeName() : "?";
    char name[64];
    // FirstArg starts the walk and NextArg carries it on, each writing the argument's name into
    // the same buffer. A result of 0 ends the loop, so a shader without arguments gives its type
    // name alone.
    for (short more = copy.FirstArg(name, sizeof name); more; more = copy.NextArg(name, sizeof name)) {
        text += std::string("|") + name + "=";
        unsigned int type = 0;
        copy.GetArgType(name, type);
        char value[256] = {};
        double number = 0.0;
        RGB8 colour{};
        // Text, colour and floating-point arguments add their value, as in "|mirror
        // factor=0.2500". An argument of any other type, or one that cannot be read, adds its name
        // and nothing after it. Two shaders that differ only in such a value therefore compare
        // equal.
        if (type == engine::kString && copy.GetArg(name, value, sizeof value)) {
            text += value;
        } else if (type == engine::kColor && copy.GetArg(name, colour)) {
            text += std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
        } else if ((type == engine::kSFloat || type == engine::kDFloat) && copy.GetArg(name, number)) {
            char formatted[32];
            // Four decimals keep tiny differences, as between a float and a double, from making
            // equal shaders look different.
            std::snprintf(formatted, sizeof formatted, "%.4f", number);
            text += formatted;
        }
    }
    return text;
}

// An absent shader gives "none" and a shader without a type name gives an empty string, so a
// failed check tells the two apart.
std::string typeOf(const qozShader* shader)
{
    if (shader == nullptr) return "none";
    const char* type = shader->GetTypeName();
    return type != nullptr ? type : "";
}

// A missing shader and a missing argument both give -1, which lies outside the factors these tests
// expect, so neither can pass for a real 0.
double argOf(const qozShader* shader, const char* name)
{
    double value = -1.0;
    if (shader != nullptr) shader->GetArg(name, value);
    return value;
}

// Each test of this class runs once in each shader mode. Where the modes differ, the test asks
// emulated(), since checks on the engine's own material or shader count hold only with the
// library.
class MaterialModes : public render_testing::ShaderModeTest {
protected:
    LibraryHome library;
};

// An empty name and a null one are not the same thing. The empty name fills four of the five roles
// and leaves the texture space unset; null fills none, though the material still has its renderer
// material.
TEST_P(MaterialModes, AnEmptySpecNameGivesTheFourDefaultsAndANullNameNone)
{
    qozRenderMaterial plain("");
    EXPECT_EQ(typeOf(plain.GetShader(SHADER_Reflectance)), "mirror");
    EXPECT_DOUBLE_EQ(argOf(plain.GetShader(SHADER_Reflectance), "mirror factor"), 0.0);
    EXPECT_DOUBLE_EQ(argOf(plain.GetShader(SHADER_Reflectance), "diffuse factor"), 1.0);
    EXPECT_EQ(typeOf(plain.GetShader(SHADER_Transparency)), "plain");
    RGBFloat clear{};
    ASSERT_TRUE(plain.GetShader(SHADER_Transparency)->GetArg("colour", clear));
    // No component goes above 1 in a plain colour, so a sum of 3 means that all three are 1: light
    // passes through unchanged in colour.
    EXPECT_NEAR(clear.red + clear.green + clear.blue, 3.0, 1e-6);
    EXPECT_EQ(typeOf(plain.GetShader(SHADER_Displacement)), "rough");
    EXPECT_DOUBLE_EQ(argOf(plain.GetShader(SHADER_Displacement), "amplitude"), 0.0);
    EXPECT_EQ(typeOf(plain.GetShader(SHADER_Color)), "plain");
    EXPECT_EQ(plain.GetShader(SHADER_TextureSpace), nullptr);
    EXPECT_EQ(plain.MainMaterial(), 1);

    qozRenderMaterial bare(nullptr);
    for (unsigned id = 1; id <= 5; ++id) EXPECT_EQ(bare.GetShader(id), nullptr) << id;
    EXPECT_NE(bare.RendererMaterial(), nullptr);
}

TEST_P(MaterialModes, AShaderOfAnotherClassIsRefusedAndTheOldOneKept)
{
    qozRenderMaterial material("");
    qozShader* before = material.GetShader(SHADER_Transparency);
    auto* wrong = new qozShaderTrans;
    // The qualified call goes to the base class's Create, which takes the class as an argument.
    // The object is a transparency shader by its C++ type but holds a reflectance one, a mismatch
    // the compiler cannot catch.
    wrong->qozShader::Create(SHADER_Reflectance, "mirror");
    // The capture has to exist before the call, since it is the refusal itself that writes the
    // message.
    testing_support::LogCapture log;
    EXPECT_EQ(material.SetShaderTrans(wrong), 0);
    EXPECT_TRUE(log.contains("_SetShader.IsClassId() failed")) << log.all();
    EXPECT_EQ(material.GetShader(SHADER_Transparency), before);
    delete wrong;  // the caller keeps a shader that was not installed
}

TEST_P(MaterialModes, SettingARoleHandsBackOrDestroysTheOldShader)
{
    qozRenderMaterial material("");
    qozShader* first = material.GetShader(SHADER_Reflectance);
    auto* second = new qozShaderRefl("plastic");
    qozShader* old = nullptr;
    // Given a place for the old shader, the material hands it over and no longer owns it. The
    // caller must then delete it, as happens below.
    ASSERT_EQ(material.SetShader(second, &old), 1);
    EXPECT_EQ(old, first);
    EXPECT_EQ(material.GetShader(SHADER_Reflectance), second);
    delete static_cast<qozShaderRefl*>(old);

    // Installing the shader that is already there must not treat it as the old one. Handing it
    // back or destroying it would leave the material with a pointer to a shader that someone else
    // deletes.
    ASSERT_EQ(material.SetShader(second, &old), 1);  // the same again: kept
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Reflectance)), "plastic");

    const int live = engine::liveShaderCount();
    // No place for the old shader is given here, so the material destroys the plastic one itself.
    // One shader comes and one goes, which leaves the live count as it was.
    ASSERT_EQ(material.SetShader(SHADER_Reflectance, "matte"), 1);
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Reflectance)), "matte");
    if (!emulated()) EXPECT_EQ(engine::liveShaderCount(), live);  // the plastic one went

    ASSERT_EQ(material.SetShaderTxSpace(new qozShaderTxSpace("auto axis")), 1);
    // The texture space is optional and may be cleared with null. The transparency and the colour
    // may not: null is refused with 0, and the shader in place stays.
    EXPECT_EQ(material.SetShaderTxSpace(nullptr), 1);
    EXPECT_EQ(material.GetShader(SHADER_TextureSpace), nullptr);
    EXPECT_EQ(material.SetShaderTrans(nullptr), 0);
    EXPECT_EQ(material.SetShaderColor(nullptr), 0);
    EXPECT_NE(material.GetShader(SHADER_Transparency), nullptr);
    EXPECT_NE(material.GetShader(SHADER_Color), nullptr);
}

// A record written and read back through a stream of the kind.
struct RecordFile {
    RecordFile() : file(std::tmpfile()) {}
    ~RecordFile() { std::fclose(file); }
    // The same stream is written and then read. C streams need a flush or a change of position
    // between the two, and the record has to be read from its start.
    FileStream rewind()
    {
        std::fflush(file);
        std::rewind(file);
        return file;
    }
    std::FILE* file;
};

// The values are chosen to differ from a fresh material's: a main flag of 0 where the default is
// 1, a fifth shader, a face list. A field that a copy or a record forgets then shows up as a
// difference.
qozRenderMaterial decorated()
{
    qozRenderMaterial m("");
    m.SetShader(SHADER_TextureSpace, "auto axis");
    m.GetShader(SHADER_TextureSpace)->SetArg("scale", 2.5);
    m.GetShader(SHADER_Reflectance)->SetArg("mirror factor", 0.25f);
    _EditData& refl = m.EditRecord(EDIT_Reflectivity);
    refl.enabled = 1;
    std::strcpy(refl.argName, "mirror factor");
    std::strcpy(refl.shaderType, "mirror");
    refl.classId = SHADER_Reflectance;
    std::strcpy(refl.label, "Shine");
    m.EditRecord(EDIT_Scale).enabled = 1;  // enabled, class 0
    m.SetMainMaterial(0);
    m.FaceList() = {7, 9, 12};
    return m;
}

TEST_P(MaterialModes, RecordsRoundTripAtBothDocumentLevels)
{
    struct Case {
        short level;
        short mainFlag;
        std::vector<int32_t> faces;
    };
    // Levels 9 and 10 carry the main flag and the faces. Level 8 has no room for them, so the
    // reader is left with the defaults: a flag of 1 and no faces, although the source has 0 and
    // three.
    const Case cases[] = {{9, 0, {7, 9, 12}}, {10, 0, {7, 9, 12}}, {8, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const qozRenderMaterial source = decorated();
        RecordFile record;
        for (char kind : {char(1), char(11)}) {
            SCOPED_TRACE(int(kind));
            // Both kinds use one file. Going back to the start lets the second record overwrite
            // the first, and it is also the change of position that a stream needs between reading
            // and writing.
            std::rewind(record.file);
            EXPECT_EQ(source.Write(record.file, kind, c.level), 101);
            qozRenderMaterial read(nullptr);
            ASSERT_EQ(read.Read(record.rewind(), kind), 101);
            // The shaders read are new objects, so they are compared by their description and not
            // by address. An empty role gives "none" on both sides.
            for (unsigned id = 1; id <= 5; ++id)
                EXPECT_EQ(describe(read.GetShader(id)), describe(source.GetShader(id))) << id;
            EXPECT_STREQ(read.EditRecord(EDIT_Reflectivity).label, "Shine");
            EXPECT_EQ(read.EditRecord(EDIT_Reflectivity).classId, SHADER_Reflectance);
            EXPECT_EQ(read.EditRecord(EDIT_Scale).enabled, 1);
            EXPECT_EQ(read.EditRecord(EDIT_Roughness).enabled, 0);
            EXPECT_EQ(read.MainMaterial(), c.mainFlag);
            EXPECT_EQ(read.FaceList(), c.faces);
        }
    }
}

// The copy constructor takes everything. CopyShaders takes the shaders and the edit records but
// leaves the target's own faces and main flag, here {1} and 1.
TEST_P(MaterialModes, CopiesTakeShadersRecordsAndFacesAndCopyShadersLeavesTheFaces)
{
    const qozRenderMaterial source = decorated();
    qozRenderMaterial copy(source);
    qozRenderMaterial shadersOnly("");
    shadersOnly.FaceList() = {1};
    ASSERT_EQ(shadersOnly.CopyShaders(source), 1);
    for (unsigned id = 1; id <= 5; ++id) {
        EXPECT_EQ(describe(copy.GetShader(id)), describe(source.GetShader(id))) << id;
        EXPECT_EQ(describe(shadersOnly.GetShader(id)), describe(source.GetShader(id))) << id;
        // A copied shader must be an object of its own, or two materials would destroy the same
        // one. Empty roles are left out, since null equals null.
        if (source.GetShader(id) != nullptr) EXPECT_NE(copy.GetShader(id), source.GetShader(id)) << id;
    }
    EXPECT_EQ(copy.FaceList(), source.FaceList());
    EXPECT_EQ(copy.MainMaterial(), 0);
    EXPECT_STREQ(copy.EditRecord(EDIT_Reflectivity).label, "Shine");
    EXPECT_EQ(shadersOnly.FaceList(), (std::vector<int32_t>{1}));
    EXPECT_EQ(shadersOnly.MainMaterial(), 1);
    EXPECT_STREQ(shadersOnly.EditRecord(EDIT_Reflectivity).label, "Shine");
    if (!emulated()) {
        ASSERT_NE(copy.RendererMaterial(), nullptr);
        EXPECT_NE(copy.RendererMaterial(), source.RendererMaterial());
        // The engine's material must refer to the copy's shader. If it still pointed at the
        // source's, the copy would break as soon as the source went away.
        EXPECT_EQ(engine::materialGetShader(copy.RendererMaterial(), engine::kReflectanceClass), copy.GetReflPtr());
    }
}

TEST_P(MaterialModes, ARecordWithoutShadersStillReadsItsEditRecordsAndFaces)
{
    qozRenderMaterial source(nullptr);
    source.EditRecord(EDIT_Transparency).enabled = 1;
    std::strcpy(source.EditRecord(EDIT_Transparency).argName, "colour");
    source.FaceList() = {3, 4};
    source.SetMainMaterial(0);
    RecordFile record;
    source.Write(record.file, 11, 9);
    // Read into a material that has faces of its own: the record's replace them.
    qozRenderMaterial read(nullptr);
    read.FaceList() = {100, 101, 102};
    // A record without shaders reads as 102, where the full records above gave 101. Both mean
    // success; only 0 means failure.
    EXPECT_EQ(read.Read(record.rewind(), 11), 102);
    EXPECT_EQ(read.FaceList(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(read.EditRecord(EDIT_Transparency).enabled, 1);
    EXPECT_STREQ(read.EditRecord(EDIT_Transparency).argName, "colour");
}

TEST_P(MaterialModes, ADamagedFaceCountStopsTheRecord)
{
    qozRenderMaterial source(nullptr);
    source.FaceList() = {1, 2, 3};
    RecordFile record;
    source.Write(record.file, 11, 9);
    // The face count is the record's last long but three: make it huge.
    std::fflush(record.file);
    // With three faces the record ends in four longs of 4 bytes: the count, then 1, 2 and 3.
    // Sixteen bytes before the end is therefore where the count begins.
    std::fseek(record.file, -4 * 4, SEEK_END);
    // Multiplied by 4 bytes a face, this count no longer fits in 32 bits. The reader has to turn
    // the count down and not reserve space for it.
    const int32_t huge = 0x7FFFFFF0;
    std::fwrite(&huge, 4, 1, record.file);
    qozRenderMaterial read(nullptr);
    EXPECT_EQ(read.Read(record.rewind(), 11), 0);
    EXPECT_TRUE(read.FaceList().size() <= 3u);
}

TEST_P(MaterialModes, ADisabledEditRecordIsStoredWithClassMinusOne)
{
    qozRenderMaterial source(nullptr);
    source.EditRecord(EDIT_Roughness).enabled = 0;
    source.EditRecord(EDIT_Roughness).classId = SHADER_Displacement;
    RecordFile record;
    source.Write(record.file, 11, 9);
    std::FILE* f = record.rewind();
    FILEIO_read_short(f, 11);
    // After the opening short come five shader slots, one for each role. This material has no
    // shaders, so each reads as 0 and no shader data follows.
    for (int role = 0; role < 5; ++role) EXPECT_EQ(FILEIO_read_pointer(f, 11), 0u);
    char text[32];
    // The records have no fixed place to jump to, so the earlier ones are read field by field: two
    // strings, a long and a third string. Leaving out one field would put every later read out of
    // step.
    for (int i = 0; i < EDIT_Roughness; ++i) {
        FILEIO_read_nstring(f, 11, text, sizeof text);
        FILEIO_read_nstring(f, 11, text, sizeof text);
        FILEIO_read_long(f, 11);
        FILEIO_read_nstring(f, 11, text, sizeof text);
    }
    FILEIO_read_nstring(f, 11, text, sizeof text);
    FILEIO_read_nstring(f, 11, text, sizeof text);
    // The long after the two strings is the class. The source has the displacement class set, but
    // a record that is not enabled is stored with -1 in its place.
    EXPECT_EQ(FILEIO_read_long(f, 11), -1);
}

TEST_P(MaterialModes, TwoDecalsStackAndTheNullDecalRestoresThePlainMaterial)
{
    const int liveBefore = engine::liveShaderCount();
    {
        qozRenderMaterial material("");
        material.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.2, 0.4, 0.6});
        const std::string ownColour = describe(material.GetShader(SHADER_Color));
        qozRenderMaterial decalLook("");
        decalLook.SetShader(SHADER_Reflectance, "matte");
        qozRenderDecal first, second;
        qozRenderProps firstProps(new qozRenderMaterial(decalLook), -1), secondProps(new qozRenderMaterial(decalLook), -1);
        // The decal is linked to the properties that hold its look. AddDecal is given the decal
        // alone, so the links must exist before it is called.
        ASSERT_NE(LINK_AddPCLink(&first, &firstProps, LINK_RENDER_PROPS, 0, LINK_CLASS_ORDINARY), 0);
        ASSERT_NE(LINK_AddPCLink(&second, &secondProps, LINK_RENDER_PROPS, 0, LINK_CLASS_ORDINARY), 0);

        if (emulated()) {
            // No renderer material carries the colour: nothing to layer over.
            EXPECT_EQ(material.AddDecal(&first), 0);
            EXPECT_TRUE(material.TemporaryShaders().empty());
        } else {
            ASSERT_EQ(material.AddDecal(&first), 1);
            ASSERT_EQ(material.AddDecal(&second), 1);
            const auto& temporary = material.TemporaryShaders();
            // Each decal adds two temporary shaders, and the last of the four is the one the
            // engine's material uses for its reflectance.
            ASSERT_EQ(temporary.size(), 4u);
            qozShaderRefl beneath;
            // The chain is followed inwards from there. Its base is the composition made for the
            // first decal; the decal part of that is again a composition, and the decal part of
            // this one is the matte shader of the decal's own material.
            ASSERT_TRUE(temporary[3]->GetArg("base reflectance", beneath));
            EXPECT_EQ(typeOf(&beneath), "decal");  // the first decal's composition
            qozShaderRefl firstDecalRefl;
            ASSERT_TRUE(beneath.GetArg("decal reflectance", firstDecalRefl));
            qozShaderRefl decalMaterial;
            ASSERT_TRUE(firstDecalRefl.GetArg("decal reflectance", decalMaterial));
            EXPECT_EQ(typeOf(&decalMaterial), "matte");
            qozShaderColor baseOfSecond;
            ASSERT_TRUE(second.OuterShader().GetArg("base colour", baseOfSecond));
            EXPECT_EQ(typeOf(&baseOfSecond), "decal");  // the first decal's outer shader
            EXPECT_EQ(engine::materialGetShader(material.RendererMaterial(), engine::kReflectanceClass),
                      temporary[3]->GetShPtr());
        }
        // One call with null takes off both layers. The material's own shaders were never changed
        // by the decals, so the engine's material only has to be pointed back at them.
        EXPECT_EQ(material.AddDecal(nullptr), 1);
        EXPECT_TRUE(material.TemporaryShaders().empty());
        EXPECT_EQ(describe(material.GetShader(SHADER_Color)), ownColour);
        EXPECT_EQ(typeOf(material.GetShader(SHADER_Reflectance)), "mirror");
        if (!emulated()) {
            EXPECT_EQ(engine::materialGetShader(material.RendererMaterial(), engine::kColourClass),
                      material.GetColorPtr());
            EXPECT_EQ(engine::materialGetShader(material.RendererMaterial(), engine::kReflectanceClass),
                      material.GetReflPtr());
        }
        // The links join objects local to this block, so they are taken off while both ends still
        // exist.
        LINK_RemovePCLink(&first, &firstProps);
        LINK_RemovePCLink(&second, &secondProps);
    }
    // The count is taken after the block, when the materials, decals and properties are gone. It
    // covers the four temporary shaders as well as the copies fetched as arguments.
    EXPECT_EQ(engine::liveShaderCount(), liveBefore);  // nothing leaked
}

// The mode is the parameter, so a new test in this suite runs in both modes without being listed
// here, and modeName puts the mode into the test's name.
INSTANTIATE_TEST_SUITE_P(BothModes, MaterialModes, testing::Values(Mode::Library, Mode::Emulated),
                         render_testing::modeName);

} // namespace
