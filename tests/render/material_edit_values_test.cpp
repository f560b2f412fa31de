// The material's simple values read and set through their edit records and
// the fallbacks of their roles, in both shader modes, with the shipped
// strings and textures.
#include <gtest/gtest.h>

#include "library_testing.h"
#include "render/render_material.h"

using namespace library_testing;
using render_testing::Mode;

namespace {

// Each test runs once per shader mode. The emulated mode keeps colours in 8 bits, so values that
// pass through a colour are compared there to within 1/255, while plain numbers use 1e-6 in both
// modes.
class EditValues : public render_testing::ShaderModeTest {
protected:
    // A material read from a spec file without edit sections: every record
    // is enabled and names no argument.
    std::unique_ptr<qozRenderMaterial> plainMaterial(const std::string& extra = "")
    {
        // The extra text follows the [Color] section, so it has to open with a section header of
        // its own or its entries would count as part of that section. Each call writes the same
        // file again.
        const std::string path = library.home.file("Plain.kxm");
        writeFile(path, "[Material]\nCategory=Misc\nName=Plain\n\n[Color]\nType=plain\n\n" + extra);
        return std::make_unique<qozRenderMaterial>(path.c_str());
    }
    // Gives -1.0 when the role has no shader or the shader lacks the argument, a value none of the
    // tests expects, so a missing argument fails the comparison.
    double arg(const qozRenderMaterial& m, unsigned id, const char* name)
    {
        double v = -1.0;
        if (const qozShader* s = m.GetShader(id)) s->GetArg(name, v);
        return v;
    }
    LibraryHome library{true};
};

// The record names no argument, so the getter has to find "mirror factor" by itself. The setter
// writes the new value there, puts the other three factors at 1 and notes in the record which
// argument, type and class it used.
TEST_P(EditValues, ReflectivityFallsBackToTheMirrorFactorAndRewritesItsRecord)
{
    auto m = plainMaterial("[Reflectance]\nType=mirror\nmirror factor=0.6\n");
    ASSERT_EQ(m->EditRecord(EDIT_Reflectivity).enabled, 1);
    double value = -1;
    ASSERT_EQ(m->GetReflectivity(value), 1);
    EXPECT_NEAR(value, 0.6, 1e-6);
    ASSERT_EQ(m->SetReflectivity(0.3), 1);
    for (const char* unit : {"ambient factor", "diffuse factor", "specular factor"})
        EXPECT_NEAR(arg(*m, SHADER_Reflectance, unit), 1.0, 1e-6) << unit;
    EXPECT_NEAR(arg(*m, SHADER_Reflectance, "mirror factor"), 0.3, 1e-6);
    EXPECT_STREQ(m->EditRecord(EDIT_Reflectivity).argName, "mirror factor");
    EXPECT_STREQ(m->EditRecord(EDIT_Reflectivity).shaderType, "mirror");
    EXPECT_EQ(m->EditRecord(EDIT_Reflectivity).classId, SHADER_Reflectance);
}

// Transparency t is stored as a grey of 1 - t, clamped to 0..1. So 0.25 gives grey 0.75 and reads
// back 0.25, -0.5 gives grey 1 and reads 0, and 1.7 gives grey 0 and reads 1.
TEST_P(EditValues, TransparencyIsTheComplementOfTheGreyClamped)
{
    struct Case {
        double set;
        double grey;
        double back;
    };
    const Case cases[] = {{0.25, 0.75, 0.25}, {-0.5, 1.0, 0.0}, {1.7, 0.0, 1.0}};
    const double tolerance = emulated() ? 1.0 / 255 : 1e-6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        auto m = plainMaterial();
        ASSERT_EQ(m->SetTransparency(c.set), 1);
        RGBFloat grey{};
        ASSERT_TRUE(m->GetShader(SHADER_Transparency)->GetArg("colour", grey));
        EXPECT_NEAR(grey.red, c.grey, tolerance);
        EXPECT_NEAR(grey.blue, c.grey, tolerance);
        double back = -1;
        ASSERT_EQ(m->GetTransparency(back), 1);
        EXPECT_NEAR(back, c.back, tolerance);
    }
}

TEST_P(EditValues, ADisabledRecordFailsItsGetterAndALabelledOneItsUnreadArgument)
{
    auto m = plainMaterial("[EditRoughness]\nEnable=false\n\n[EditTransparency]\nArgName=opacity\nLabel=Opacity\n");
    // A value no getter would return, so the check after the failed call shows that the output was
    // left untouched.
    double value = 42.0;
    EXPECT_EQ(m->GetRoughness(value), 0);
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(m->SetRoughness(0.2), 1);  // the setter still works
    EXPECT_NEAR(arg(*m, SHADER_Displacement, "amplitude"), 0.2, 1e-6);
    // A record that names an argument gets no fallback: the plain shader cannot read "opacity", so
    // the getter fails instead of using the grey.
    EXPECT_EQ(m->GetTransparency(value), 0);
    EXPECT_EQ(m->GetTransLabel(), "Opacity");
    EXPECT_EQ(m->GetRoughLabel(), "Roughness");
    EXPECT_EQ(m->GetScaleLabel(), "Scale");
}

// The expected values are the means of the two arguments: (0.2 + 0.4) / 2 = 0.3 for roughness and
// (2 + 4) / 2 = 3 for scale.
TEST_P(EditValues, RoughnessAndScaleReadTheMeanOfTheirPairs)
{
    auto m = plainMaterial(
        "[Displacement]\nType=cast and dented\ncasting amplitude=0.2\ndented amplitude=0.4\n\n"
        "[TextureSpace]\nType=cylindrical\nscale around axis=2\nscale along axis=4\n");
    double value = -1;
    ASSERT_EQ(m->GetRoughness(value), 1);
    EXPECT_NEAR(value, 0.3, 1e-6);
    ASSERT_EQ(m->GetScale(value), 1);
    EXPECT_NEAR(value, 3.0, 1e-6);
}

// Reading a missing role counts as success with scale 1. Setting it creates an "auto axis" shader
// to hold the value.
TEST_P(EditValues, AMaterialWithoutTextureSpaceReadsScaleOneAndSettingMakesOne)
{
    auto m = plainMaterial();
    ASSERT_EQ(m->GetShader(SHADER_TextureSpace), nullptr);
    double value = -1;
    ASSERT_EQ(m->GetScale(value), 1);
    EXPECT_EQ(value, 1.0);
    ASSERT_EQ(m->SetScale(2.5), 1);
    ASSERT_NE(m->GetShader(SHADER_TextureSpace), nullptr);
    EXPECT_STREQ(m->GetShader(SHADER_TextureSpace)->GetTypeName(), "auto axis");
    EXPECT_NEAR(arg(*m, SHADER_TextureSpace, "scale"), 2.5, 1e-6);
}

TEST_P(EditValues, TheDefaultTextureIsFoundInTheTextureFolderAndAMissingOneKeepsItsName)
{
    auto m = plainMaterial();
    m->SetShaderColor(nullptr);  // refused: the role keeps its plain shader
    // Receives the shader being replaced, which the test then deletes itself. The new image shader
    // is handed over to the material and must not be deleted here.
    qozShaderColor* old = nullptr;
    auto* image = new qozShaderColor("wrapped image");
    ASSERT_EQ(m->SetShaderColor(image, &old, 0), 1);
    delete old;
    // A null name picks the default texture. The shader argument gets the full path, while
    // GetTextureFile gives back the bare file name.
    ASSERT_EQ(m->SetTextureFile(nullptr), 1);
    char full[512] = {};
    ASSERT_TRUE(m->GetShader(SHADER_Color)->GetArg("file name", full, sizeof full));
    EXPECT_NE(std::string(full).find("MasonryCobble.tga"), std::string::npos) << full;
    char name[64] = {};
    ASSERT_EQ(m->GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "MasonryCobble.tga");

    testing_support::LogCapture log;
    // A texture that cannot be found is still accepted: the setter returns 1, the name is kept and
    // the problem goes to the log.
    ASSERT_EQ(m->SetTextureFile("NotShipped.tga"), 1);
    ASSERT_EQ(m->GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "NotShipped.tga");
    EXPECT_TRUE(log.contains("NotShipped.tga"));
}

TEST_P(EditValues, ATextureNameIsCutFromItsWholePathHoweverDeepTheFolder)
{
    auto m = plainMaterial();
    qozShaderColor* old = nullptr;
    ASSERT_EQ(m->SetShaderColor(new qozShaderColor("wrapped image"), &old, 0), 1);
    delete old;
    // The folder name alone has 300 characters, so a fixed buffer of 256 would lose the file name
    // at the end of the path.
    const std::string deep = library.home.file(std::string(300, 'd') + "/Brick.tga");
    ASSERT_EQ(m->SetTextureFile(deep.c_str()), 1);
    char name[16] = {};
    ASSERT_EQ(m->GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "Brick.tga");
    // Room for three characters and the terminator, so "Brick.tga" is cut to "Bri" and the call
    // still succeeds.
    char small[4] = {};
    ASSERT_EQ(m->GetTextureFile(small, sizeof small), 1);
    EXPECT_STREQ(small, "Bri");
}

TEST_P(EditValues, WithoutColourShaderTheTextureMakesAWrappedImage)
{
    qozRenderMaterial m(nullptr);
    // No spec file was read here, so the record is switched on by hand before the texture is set.
    m.EditRecord(EDIT_TextureFile).enabled = 1;
    ASSERT_EQ(m.SetTextureFile(nullptr), 1);
    ASSERT_NE(m.GetShader(SHADER_Color), nullptr);
    EXPECT_STREQ(m.GetShader(SHADER_Color)->GetTypeName(), "wrapped image");
    char name[64] = {};
    ASSERT_EQ(m.GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "MasonryCobble.tga");
}

// The reflectivity record points at the colour of the transparency role. The value goes in as it
// is, so 0.4 gives grey 0.4, where SetTransparency(0.4) would store the complement 0.6.
TEST_P(EditValues, ARecordNamingAnotherClassWorksOnThatRole)
{
    auto m = plainMaterial("[EditReflectivity]\nArgName=colour\nArgShClass=Transparency\nArgShType=plain\n");
    ASSERT_EQ(m->SetReflectivity(0.4), 1);
    RGBFloat grey{};
    ASSERT_TRUE(m->GetShader(SHADER_Transparency)->GetArg("colour", grey));
    EXPECT_NEAR(grey.green, 0.4, emulated() ? 1.0 / 255 : 1e-6);
}

INSTANTIATE_TEST_SUITE_P(BothModes, EditValues, testing::Values(Mode::Library, Mode::Emulated),
                         render_testing::modeName);

} // namespace
