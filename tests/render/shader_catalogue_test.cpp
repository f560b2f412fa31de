// The shader catalogue: offered prototypes and arguments, filling it once,
// its records, and the emulated parameter values.
#include "render/shader_catalogue.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using render_testing::Mode;

namespace {

class ShaderCatalogue : public testing::Test {
protected:
    void use(const std::string& text)
    {
        const std::string path = dir.file("RenderFix" + std::to_string(++files) + ".ini");
        std::ofstream(path) << text;
        SHADER_SetFixFilePath(path);
    }
    std::vector<std::string> offered(unsigned int classId)
    {
        std::vector<std::string> names;
        unsigned int cursor = 0;
        char name[64];
        for (short more = qozShader::FirstType(classId, name, sizeof name, &cursor); more;
             more = qozShader::NextType(classId, name, sizeof name, &cursor))
            names.push_back(name);
        return names;
    }
    static std::vector<std::string> arguments(qozShader& s)
    {
        std::vector<std::string> names;
        char name[64];
        for (short more = s.FirstArg(name, sizeof name); more; more = s.NextArg(name, sizeof name))
            names.push_back(name);
        return names;
    }
    render_testing::ShaderModes modes{Mode::Library};
    testing_support::TempDir dir;
    int files = 0;
};

using Names = std::vector<std::string>;

TEST_F(ShaderCatalogue, OffersOnlyIncludedPrototypesThatAreNotExcluded)
{
    use("[Included Shaders]\nDisplacement.rough=TRUE\nDisplacement.dented=TRUE\nDisplacement.none=FALSE\n"
        "[Excluded Shaders]\nDisplacement.dented=TRUE\nDisplacement.casting=TRUE\n");
    EXPECT_EQ(offered(SHADER_Displacement), Names{"rough"});
    EXPECT_TRUE(offered(SHADER_Light).empty());
    unsigned int cursor = 5;
    char name[8];
    EXPECT_FALSE(qozShader::NextType(0, name, sizeof name, &cursor));
    EXPECT_EQ(cursor, 5u);
    EXPECT_FALSE(qozShader::FirstType(SHADER_Displacement, name, sizeof name, nullptr));
}

TEST_F(ShaderCatalogue, ArgumentsExcludedEverywhereComeBackWhereAMoreSpecificKeySaysFalse)
{
    use("[Excluded Attributes]\n*.*.file name=TRUE\nColor.*.file name=FALSE\nBackground.scaled image.colour=TRUE\n");
    qozShader image(SHADER_Color, "wrapped image");
    EXPECT_EQ(arguments(image), (Names{"file name", "image", "colour", "repeat"}));
    qozShader scaled(SHADER_Background, "scaled image");
    EXPECT_EQ(arguments(scaled), Names{"image"});
    EXPECT_TRUE(_IsExcludedAttribute(SHADER_Light, "projector", "file name"));
    EXPECT_FALSE(_IsExcludedAttribute(0, "projector", "file name"));
    qozShader none;
    char name[8];
    EXPECT_FALSE(none.FirstArg(name, sizeof name));
}

TEST_F(ShaderCatalogue, IsFilledOnceAndSkipsClassesWithoutOfferedPrototypes)
{
    use("[Included Shaders]\nColor.plain=TRUE\nTransparency.plain=TRUE\nTextureSpace.uv=TRUE\n"
        "[Excluded Attributes]\n*.*.refractive index=TRUE\n");
    ShaderMgr.LoadShaders();
    ASSERT_EQ(ShaderMgr.Entries().size(), 3u);
    ShaderMgr.LoadShaders();
    ASSERT_EQ(ShaderMgr.Entries().size(), 3u);
    EXPECT_EQ(ShaderMgr.Entries()[1]->GetClassId(), SHADER_Transparency);
    const qozShaderInfo* trans = ShaderMgr.Find(SHADER_Transparency, "PLAIN");
    ASSERT_NE(trans, nullptr);
    ASSERT_EQ(trans->Parameters().size(), 1u);
    EXPECT_STREQ(trans->Parameters()[0].GetArgName(), "colour");
    const qozShaderInfo* uv = ShaderMgr.Find(SHADER_TextureSpace, "uv");
    ASSERT_NE(uv, nullptr);
    ASSERT_EQ(uv->Parameters().size(), 2u);
    const qozShaderParameter& u = uv->Parameters()[0];
    EXPECT_EQ(u.GetType(), 4u);
    EXPECT_EQ(*static_cast<const double*>(u.GetValue()), 1.0);
    ASSERT_NE(u.GetMinimum(), nullptr);
    EXPECT_EQ(*static_cast<const double*>(u.GetMinimum()), 0.0);
}

TEST_F(ShaderCatalogue, EnumerationEntriesKeepTheirFirstAndLastValues)
{
    SHADER_SetFixFilePath(render_testing::kFixFile);
    const qozShaderInfo point(SHADER_Light, "point");
    const qozShaderParameter* fallOff = nullptr;
    for (const qozShaderParameter& p : point.Parameters())
        if (std::strcmp(p.GetArgName(), "fall off") == 0) fallOff = &p;
    ASSERT_NE(fallOff, nullptr);
    EXPECT_EQ(*static_cast<const int32_t*>(fallOff->GetMinimum()), 1);
    EXPECT_EQ(*static_cast<const int32_t*>(fallOff->GetMaximum()), 5);
}

// A stream in one of the record forms: 10 text, 11 binary.
class Stream {
public:
    explicit Stream(char kind) : kind(kind), file(std::tmpfile()) {}
    ~Stream()
    {
        if (file != nullptr) std::fclose(file);
    }
    void rewind() { std::rewind(file); }
    char kind;
    std::FILE* file;
};

TEST(ShaderParameterRecords, RoundTripExactlyInBothForms)
{
    for (char kind : {char(10), char(11)}) {
        const double tenth = 0.1, low = -1.5, high = 2.25;
        const Pt3D vector(1, 2, 3), vmin(-1, -1, -1), vmax(4, 5, 6);
        const Pt3D corners[2] = {Pt3D(-1, -2, -3), Pt3D(0.1, 0.2, 0.3)};
        const char* text = "Checker.tga";
        const RGB8 colour{1, 128, 255};
        const short flag = 1;
        const int32_t bits = 0x0D;
        const qozShaderParameter written[] = {
            qozShaderParameter("dfloat", 4, &tenth, &low, &high),
            qozShaderParameter("vector", 8, &vector, &vmin, &vmax),
            qozShaderParameter("bounds", 44, corners),
            qozShaderParameter("text", 10, text),
            qozShaderParameter("colour", 7, &colour),
            qozShaderParameter("flag", 6, &flag),
            qozShaderParameter("bits", 39, &bits),
        };
        Stream s(kind);
        for (const qozShaderParameter& p : written) ASSERT_TRUE(p.Write(s.file, kind));
        s.rewind();
        for (const qozShaderParameter& w : written) {
            qozShaderParameter r;
            ASSERT_TRUE(r.Read(s.file, kind));
            EXPECT_STREQ(r.GetArgName(), w.GetArgName());
            ASSERT_EQ(r.GetType(), w.GetType());
        }
        s.rewind();
        qozShaderParameter r[7];
        for (qozShaderParameter& p : r) p.Read(s.file, kind);
        EXPECT_EQ(*static_cast<const double*>(r[0].GetValue()), 0.1) << int(kind);
        EXPECT_EQ(*static_cast<const double*>(r[0].GetMinimum()), -1.5);
        EXPECT_EQ(*static_cast<const double*>(r[0].GetMaximum()), 2.25);
        const Pt3D* v = static_cast<const Pt3D*>(r[1].GetValue());
        EXPECT_EQ(v->x, 1.0);
        EXPECT_EQ(v->z, 3.0);
        EXPECT_EQ(static_cast<const Pt3D*>(r[1].GetMaximum())->y, 5.0);
        const Pt3D* b = static_cast<const Pt3D*>(r[2].GetValue());
        EXPECT_EQ(b[0].z, -3.0);
        EXPECT_EQ(b[1].x, 0.1);
        EXPECT_STREQ(static_cast<const char*>(r[3].GetValue()), "Checker.tga");
        EXPECT_EQ(*static_cast<const RGB8*>(r[4].GetValue()), colour);
        EXPECT_EQ(*static_cast<const short*>(r[5].GetValue()), 1);
        EXPECT_EQ(*static_cast<const int32_t*>(r[6].GetValue()), 0x0D);
    }
}

TEST(ShaderParameterRecords, ValuesAreCopiesAndSelfAssignmentChangesNothing)
{
    const Pt3D corners[2] = {Pt3D(1, 1, 1), Pt3D(2, 2, 2)};
    qozShaderParameter p("bounds", 44, corners);
    qozShaderParameter copy(p);
    p = p;
    EXPECT_EQ(static_cast<const Pt3D*>(p.GetValue())[1].x, 2.0);
    const Pt3D other[2] = {Pt3D(5, 5, 5), Pt3D(6, 6, 6)};
    p.SetValue(other);
    EXPECT_EQ(static_cast<const Pt3D*>(copy.GetValue())[0].x, 1.0);
    p._Clean();
    EXPECT_EQ(p.GetType(), 0u);
    EXPECT_EQ(p.GetValue(), nullptr);
    EXPECT_EQ(p.Write(nullptr, 11), 0);
    EXPECT_EQ(p.Read(nullptr, 11), 0);
}

TEST_F(ShaderCatalogue, CatalogueRecordsRoundTripWithNestedEntriesResolvedAfterTheRecord)
{
    SHADER_SetFixFilePath(render_testing::kFixFile);
    ShaderMgr.LoadShaders();
    const size_t count = ShaderMgr.Entries().size();
    ASSERT_GT(count, 20u);
    for (char kind : {char(10), char(11)}) {
        Stream s(kind);
        ASSERT_TRUE(ShaderMgr.Write(s.file, kind));
        s.rewind();
        qozShaderMgr read;
        ASSERT_TRUE(read.Read(s.file, kind));
        ASSERT_EQ(read.Entries().size(), count);
        // The decal's nested entries come before the prototypes they name.
        const qozShaderInfo* decal = read.Find(SHADER_Color, "decal");
        ASSERT_NE(decal, nullptr);
        const qozShaderParameter& base = decal->Parameters().back();
        ASSERT_STREQ(base.GetArgName(), "base colour");
        const auto* nested = static_cast<const qozShaderInfo*>(base.GetValue());
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->GetClassId(), SHADER_Color);
        EXPECT_STREQ(nested->GetTypeName(), "plain");
        ASSERT_EQ(nested->Parameters().size(), 1u);
        EXPECT_STREQ(nested->Parameters()[0].GetArgName(), "colour");
    }
}

TEST(ShaderCatalogueRecords, ACountBeyondTheRecordIsRefusedWithoutReadingPastIt)
{
    for (char kind : {char(10), char(11)}) {
        for (int count : {1000, -1, 1 << 30}) {
            Stream s(kind);
            FILEIO_write_start(s.file, kind, "qozShaderMgr");
            FILEIO_write_int(s.file, kind, count);
            const long end = std::ftell(s.file);
            FILEIO_write_end(s.file, kind);
            s.rewind();
            testing_support::LogCapture log;
            qozShaderMgr read;
            EXPECT_FALSE(read.Read(s.file, kind)) << count;
            EXPECT_TRUE(read.Entries().empty());
            EXPECT_LE(std::ftell(s.file), end + 1);
            EXPECT_TRUE(log.contains("damaged catalogue record"));
        }
        // An entry whose parameter count exceeds what is left.
        Stream s(kind);
        FILEIO_write_int(s.file, kind, 1);
        FILEIO_write_start(s.file, kind, "qozShaderInfo");
        FILEIO_write_int(s.file, kind, 1);
        const char name[64] = "plain";
        FILEIO_write_string(s.file, kind, name, 64);
        FILEIO_write_int(s.file, kind, 500);
        s.rewind();
        qozShaderMgr read;
        EXPECT_FALSE(read.Read(s.file, kind));
        EXPECT_TRUE(read.Entries().empty());
    }
}

TEST(ShaderCatalogueEmulated, EntriesOfWrappersKeepLongPrototypeNames)
{
    render_testing::ShaderModes modes(Mode::Emulated);
    const std::string name(70, 'p');
    qozShader s;
    EXPECT_FALSE(s.Create(SHADER_Color, name.c_str()));
    const qozShaderInfo info(s);
    EXPECT_EQ(std::strlen(info.GetTypeName()), 63u);
    EXPECT_EQ(info.GetClassId(), SHADER_Color);
}

TEST(ShaderCatalogueEmulated, AnEmptyCatalogueAsksTheServiceAndWithoutOneMakesNothing)
{
    render_testing::ShaderModes modes(Mode::Emulated);
    ShaderMgr.Clear();
    testing_support::LogCapture log;
    qozShader s(SHADER_Color, "plain");
    EXPECT_TRUE(s.Parameters().empty());
    EXPECT_TRUE(log.contains("No render service job without a drawing window"));
}

}  // namespace
