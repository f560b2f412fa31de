// Material spec files: reading roles and edit records, what a failed role
// leaves, writing with the preview defaults, and the shipped library, in
// both shader modes.
#include "render/material_spec.h"

#include <gtest/gtest.h>

#include "library_testing.h"
#include "render/render_material.h"

using namespace library_testing;
using render_testing::Mode;

namespace {

// The category and name given here return in the log messages as "Metals.Chrome", which the tests
// below search for.
std::string header(const std::string& category = "Metals", const std::string& name = "Chrome")
{
    return "[Material]\nCategory=" + category + "\nName=" + name + "\n\n";
}

// Gives "none" for a missing shader and an empty string for one without a type name, so a
// std::string is never built from a null pointer.
std::string typeOf(const qozShader* shader)
{
    if (shader == nullptr) return "none";
    const char* type = shader->GetTypeName();
    return type != nullptr ? type : "";
}

class MaterialSpecModes : public render_testing::ShaderModeTest {
protected:
    // Writes into the library's installed folder. With the default name a later call replaces the
    // earlier file, so each test or case reads its own text.
    std::string file(const std::string& text, const std::string& name = "Test.kxm")
    {
        const std::string path = library.installed(name);
        writeFile(path, text);
        return path;
    }
    LibraryHome library;
};

// A failed read shows in two ways. ReadSpecFile returns 0 and leaves the colour role empty; the
// constructor has no return value, so there the signs are a null RendererMaterial and a log entry.
TEST_P(MaterialSpecModes, AFileWithOnlyTheMaterialSectionIsNoMaterial)
{
    const std::string path = file(header());
    testing_support::LogCapture log;
    qozRenderMaterial material(nullptr);
    EXPECT_EQ(material.ReadSpecFile(path.c_str()), 0);
    EXPECT_TRUE(log.contains("Color.LoadShaderArgsIni (Metals.Chrome) failed")) << log.all();
    EXPECT_EQ(material.GetShader(SHADER_Color), nullptr);
    qozRenderMaterial made(path.c_str());
    EXPECT_EQ(made.RendererMaterial(), nullptr);
    EXPECT_TRUE(log.contains("qozRenderMaterialInit.ReadSpecFile() failed"));
}

// A colour section is enough for a usable material. The roles missing from the file get the
// default shaders: mirror, plain and rough.
TEST_P(MaterialSpecModes, APlainColourAloneReadsAndTheRestComesFromTheDefaults)
{
    const std::string path = file(header() + "[Color]\nType=plain\n");
    qozRenderMaterial material(path.c_str());
    EXPECT_NE(material.RendererMaterial(), nullptr);
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Color)), "plain");
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Reflectance)), "mirror");
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Transparency)), "plain");
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Displacement)), "rough");
}

// An unknown type costs just its own role: the colour falls back to plain and the failure is
// logged, while the matte reflectance from the same file is kept.
TEST_P(MaterialSpecModes, AnUnknownColourTypeIsLoggedAndReplacedByPlain)
{
    const std::string path = file(header() + "[Reflectance]\nType=matte\nambient factor=0.3\n\n[Color]\nType=no such\n");
    testing_support::LogCapture log;
    qozRenderMaterial material(path.c_str());
    EXPECT_TRUE(log.contains("Color.Create (Metals.Chrome) failed")) << log.all();
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Reflectance)), "matte");
    EXPECT_EQ(typeOf(material.GetShader(SHADER_Color)), "plain");
}

TEST_P(MaterialSpecModes, EditSectionsNameTheirClassWithoutRegardToCase)
{
    struct Case {
        const char* section;
        short enabled;
        int classId;
        const char* argName;
    };
    // The first case shows that blanks after the equals sign are dropped and the class name
    // matches in any case. A class that is not accepted, such as Light, disables the record and
    // leaves it empty, as does Enable=false even with an argument given. A label alone keeps the
    // record enabled without an argument.
    const Case cases[] = {
        {"ArgName=  mirror factor\nArgShClass= reflectance\nArgShType=mirror\n", 1, SHADER_Reflectance,
         "mirror factor"},
        {"ArgName=intensity\nArgShClass=Light\n", 0, 0, ""},
        {"Enable=false\nArgName=colour\n", 0, 0, ""},
        {"Label=Shine\n", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::string path = file(header() + "[Color]\nType=plain\n\n[EditReflectivity]\n" + c.section);
        qozRenderMaterial material(path.c_str());
        const _EditData& record = material.EditRecord(EDIT_Reflectivity);
        EXPECT_EQ(record.enabled, c.enabled);
        EXPECT_EQ(record.classId, c.classId);
        EXPECT_STREQ(record.argName, c.argName);
    }
}

TEST_P(MaterialSpecModes, AMetalWrittenGetsTheMetalPreviewWithItsOwnReflectance)
{
    const std::string path = file(header("Metals", "Chrome") +
                                  "[Reflectance]\nType=mirror\nmirror factor=0.3\n\n[Color]\nType=plain\n\n"
                                  "[EditScale]\nEnable=false\n");
    qozRenderMaterial material(path.c_str());
    const std::string target = library.user("Materials/") + "MetalsChrome.kxm";
    testing_support::LogCapture log;
    ASSERT_EQ(material.WriteSpecFile(target.c_str(), nullptr, nullptr), 1) << log.all();
    // Drops the copy IniFile may hold for this path, so the checks see what was really written to
    // disk.
    IniFile::ForgetCopy(target);
    IniFile ini(target, false);
    char value[64] = {};
    ini.GetStr("Preview", "CameraEyePt", "", value, sizeof value);
    EXPECT_STREQ(value, "10.0,10.0,2.9");
    ini.GetStr("PreviewBackground", "Type", "", value, sizeof value);
    EXPECT_STREQ(value, "graduated");
    // The preview section must carry the material's own mirror factor of 0.3, the same as its
    // Reflectance section, and not a value that belongs to the preview defaults.
    EXPECT_NEAR(ini.GetDFLOAT("PreviewReflectance", "mirror factor", -1.0), 0.3, 1e-6);
    EXPECT_NEAR(ini.GetDFLOAT("Reflectance", "mirror factor", -1.0), 0.3, 1e-6);
    // A disabled record is written as "Enable" false alone.
    std::list<std::string> entries;
    ini.GetSectionLVals("EditScale", entries);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_FALSE(ini.GetBool("EditScale", "Enable", true));
}

// Each shipped file is read twice: once into an empty material, to see that the read itself
// succeeds without a logged failure, and once through the constructor, whose result is written
// out, read back and compared role by role.
TEST_P(MaterialSpecModes, EveryShippedMaterialLoadsAndAWrittenOneReadsBackTheSame)
{
    library_testing::LibraryHome shipped(true);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(std::string(KESTRO_RESOURCES) + "/PhotoRender/Materials")) {
        if (entry.path().extension() != ".kxm") continue;
        ++count;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        testing_support::LogCapture log;
        qozRenderMaterial material(nullptr);
        ASSERT_EQ(material.ReadSpecFile(path.c_str()), 1) << log.all();
        EXPECT_FALSE(log.contains("failed")) << log.all();
        EXPECT_EQ(material.IsSysDefined(), 1);

        const std::string copy = shipped.user("Materials/") + "Copy.kxm";
        qozRenderMaterial full(path.c_str());
        ASSERT_EQ(full.WriteSpecFile(copy.c_str(), nullptr, nullptr), 1) << log.all();
        IniFile::ForgetCopy(copy);
        qozRenderMaterial back(copy.c_str());
        // The types are compared before the arguments, and a role that is empty in both materials
        // is skipped, as it has no arguments to walk.
        for (unsigned id = 1; id <= 5; ++id) {
            EXPECT_EQ(typeOf(back.GetShader(id)), typeOf(full.GetShader(id))) << id;
            if (full.GetShader(id) == nullptr) continue;
            char name[64];
            // FirstArg and NextArg step through the arguments of this local copy, so the
            // material's own shader, which GetShader hands out as const, is left alone.
            qozShader args(*full.GetShader(id));
            for (short more = args.FirstArg(name, sizeof name); more; more = args.NextArg(name, sizeof name)) {
                double a = 0, b = 0;
                // Arguments that cannot be read as a number are passed over. Each one that can
                // must also be present in the material read back.
                if (full.GetShader(id)->GetArg(name, a)) {
                    ASSERT_TRUE(back.GetShader(id)->GetArg(name, b)) << name;
                    EXPECT_NEAR(a, b, 1.0 / 255) << name;  // colours are kept in 8 bits
                }
            }
        }
        for (int i = 0; i < EDIT_Count; ++i) {
            EXPECT_EQ(back.EditRecord(i).enabled, full.EditRecord(i).enabled) << i;
            EXPECT_STREQ(back.EditRecord(i).argName, full.EditRecord(i).argName) << i;
            EXPECT_EQ(back.EditRecord(i).classId, full.EditRecord(i).classId) << i;
        }
        // The next material is written to the same path, so both the file and any copy IniFile
        // holds of it have to go first.
        fs::remove(copy);
        IniFile::ForgetCopy(copy);
    }
    // Without this lower bound an empty or misplaced folder would let the loop pass with nothing
    // checked.
    EXPECT_GE(count, 10);
}

TEST_P(MaterialSpecModes, AMaterialEntryGivesNoMaterialToAnUnselectedSurface)
{
    const std::string path = file(header() + "[Color]\nType=plain\n");
    // The spec is made from a path alone. Applied to no entity, it returns 0 and does nothing more
    // that the test relies on.
    qozMaterialSpec spec(path.c_str());
    EXPECT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), 0);
    EXPECT_EQ(spec.FolderKind(), 11);
    EXPECT_STREQ(spec.GetInfoSection(), "Material");
}

INSTANTIATE_TEST_SUITE_P(BothModes, MaterialSpecModes, testing::Values(Mode::Library, Mode::Emulated),
                         render_testing::modeName);

} // namespace
