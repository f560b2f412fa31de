// Shader records and ini sections in both modes.
#include "render/shader_storage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

using render_testing::Mode;
using render_testing::ShaderModeTest;

namespace {

// A stream in one of the record forms: 10 text, 11 binary.
struct Stream {
    // The temporary file is open for both reading and writing and is deleted when closed, so the
    // destructor leaves nothing on disk. One Stream must stay the sole owner of its handle.
    explicit Stream(char k) : kind(k), file(std::tmpfile()) {}
    ~Stream() { std::fclose(file); }
    // Returns everything written so far without disturbing the caller's place in the file. Bytes
    // are appended with their count, so zero bytes in a binary record do not cut the result short.
    std::string text()
    {
        const long at = std::ftell(file);
        std::rewind(file);
        std::string all;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) all.append(buffer, n);
        // Puts the position back, so that a test can inspect the bytes and then go on writing or
        // reading. C also requires a seek like this between reading and writing on the same
        // stream.
        std::fseek(file, at, SEEK_SET);
        return all;
    }
    char kind;
    std::FILE* file;
};

constexpr char kKinds[] = {10, 11};

// Each test of this suite runs once in each mode, and most loop over both record forms inside, so
// a failure may belong to any of four combinations.
class ShaderStorage : public ShaderModeTest {};
INSTANTIATE_TEST_SUITE_P(BothModes, ShaderStorage, testing::Values(Mode::Library, Mode::Emulated),
                         render_testing::modeName);

TEST_P(ShaderStorage, AWrapperWithoutAShaderWritesOnlyVersionAndClass)
{
    for (char kind : kKinds) {
        Stream s(kind);
        qozShader none;
        EXPECT_EQ(none._Write(s.file, kind), SHADER_RecordEmpty);
        // A marker behind the record. If the reader took too much or too little, the next integer
        // would not be 4242; several tests below use the same device.
        FILEIO_write_int(s.file, kind, 4242);
        std::rewind(s.file);
        // The raw fields are checked first: version 1 as a short, then class 0 as a long. Class 0
        // means no shader, so no prototype name, arguments or closing zero follow.
        EXPECT_EQ(FILEIO_read_short(s.file, kind), 1);
        EXPECT_EQ(FILEIO_read_long(s.file, kind), 0);
        // The second pass goes through _Read, which must stop right behind the class for the
        // marker to match.
        std::rewind(s.file);
        qozShader back;
        EXPECT_EQ(back._Read(s.file, kind), SHADER_RecordEmpty);
        EXPECT_EQ(FILEIO_read_int(s.file, kind), 4242);
    }
}

TEST_P(ShaderStorage, RecordsRoundTripWithTheirNestedShaders)
{
    for (char kind : kKinds) {
        qozShader decal(SHADER_Color, "decal");
        qozShader base(SHADER_Color, "plain");
        ASSERT_TRUE(base.SetArg("colour", RGB8{10, 20, 30}));
        ASSERT_TRUE(decal.SetArg("base colour", base));
        // The decal now holds the nested shader, so this wrapper must give up destroying it.
        // Otherwise the same library shader would be freed twice.
        base.SetDestroyShOnDestruct(0);
        qozShader mirror(SHADER_Reflectance, "mirror");
        // 0.625 is exact in binary, so it survives easily. The 0.1 values below are not, and since
        // they are compared for exact equality, the text form has to write enough digits to
        // restore the same double.
        ASSERT_TRUE(mirror.SetArg("roughness", 0.625f));
        ASSERT_TRUE(mirror.SetArg("specular colour", RGB8{1, 2, 3}));
        qozShader plane(SHADER_TextureSpace, "arbitrary plane");
        ASSERT_TRUE(plane.SetPt3D("origin", Pt3D(1.5, -2, 0.1)));
        ASSERT_TRUE(plane.SetArg("aspect ratio", 0.1));

        Stream s(kind);
        // Three records stand back to back without sizes between them, so a reader that loses step
        // in one shows it in the next.
        EXPECT_EQ(decal._Write(s.file, kind), SHADER_RecordFull);
        EXPECT_EQ(mirror._Write(s.file, kind), SHADER_RecordFull);
        EXPECT_EQ(plane._Write(s.file, kind), SHADER_RecordFull);
        FILEIO_write_int(s.file, kind, 4242);
        std::rewind(s.file);

        qozShader d, m, p;
        ASSERT_EQ(d._Read(s.file, kind), SHADER_RecordFull);
        ASSERT_EQ(m._Read(s.file, kind), SHADER_RecordFull);
        ASSERT_EQ(p._Read(s.file, kind), SHADER_RecordFull);
        EXPECT_EQ(FILEIO_read_int(s.file, kind), 4242);
        // The nested shader is fetched as a wrapper of its own, so its colour proves that the
        // inner record was restored and not just the outer one.
        qozShader nested;
        ASSERT_TRUE(d.GetArg("base colour", nested));
        RGB8 c;
        ASSERT_TRUE(nested.GetArg("colour", c));
        EXPECT_EQ(c, (RGB8{10, 20, 30}));
        float roughness = 0;
        ASSERT_TRUE(m.GetArg("roughness", roughness));
        EXPECT_EQ(roughness, 0.625f);
        ASSERT_TRUE(m.GetArg("specular colour", c));
        EXPECT_EQ(c, (RGB8{1, 2, 3}));
        Pt3D origin;
        ASSERT_TRUE(p.GetPt3D("origin", origin));
        EXPECT_EQ(origin.z, 0.1);
        double aspect = 0;
        ASSERT_TRUE(p.GetArg("aspect ratio", aspect));
        EXPECT_EQ(aspect, 0.1);
    }
}

TEST_P(ShaderStorage, ANumberStoredUnderAnotherTypeReachesTheArgumentAsItIsNow)
{
    for (char kind : kKinds) {
        Stream s(kind);
        // A record built by hand shows the layout: version, class and prototype name, then type
        // code, name and value for each argument. A type code of 0 ends the list.
        FILEIO_write_short(s.file, kind, 1);
        FILEIO_write_long(s.file, kind, SHADER_TextureSpace);
        qozShader::_WriteNStr("uv", s.file, kind);
        // The number is stored as an integer, while "u scale" is read below as a double. The
        // stored 3 must arrive as 3.0.
        FILEIO_write_long(s.file, kind, 1);  // INT32
        qozShader::_WriteNStr("u scale", s.file, kind);
        FILEIO_write_long(s.file, kind, 3);
        FILEIO_write_long(s.file, kind, 1);
        // The uv prototype has no argument of this name. Its type code still tells how to read
        // past the 9, so the record counts as full.
        qozShader::_WriteNStr("gone argument", s.file, kind);
        FILEIO_write_long(s.file, kind, 9);
        FILEIO_write_long(s.file, kind, 0);
        std::rewind(s.file);
        qozShader uv;
        ASSERT_EQ(uv._Read(s.file, kind), SHADER_RecordFull);
        double u = 0;
        ASSERT_TRUE(uv.GetArg("u scale", u));
        EXPECT_EQ(u, 3.0);
    }
}

TEST_P(ShaderStorage, TextureNamesAreStoredBareAndReadInThisMachinesTexturesFolder)
{
    testing_support::TempHome home;
    const std::string textures = home.file(".local/share/kestro/PhotoRender/Textures/");
    std::filesystem::create_directories(textures);
    std::ofstream(textures + "Checker.tga") << "tga";
    // Comes once the temporary home and its folder exist, and before any shader asks for a folder,
    // so that the textures folder is found there.
    FILE_ResetFolderState();
    for (char kind : kKinds) {
        qozShader image(SHADER_Color, "wrapped image");
        // No such path exists on this machine, so the only way to the right file is through the
        // bare name.
        ASSERT_TRUE(image.SetArg("file name", "/other/machine/Textures/Checker.tga"));
        Stream s(kind);
        ASSERT_EQ(image._Write(s.file, kind), SHADER_RecordFull);
        // Searches the raw record, to be sure that the directory was dropped when writing and not
        // just ignored when reading.
        EXPECT_EQ(s.text().find("/other/machine"), std::string::npos);
        EXPECT_NE(s.text().find("Checker.tga"), std::string::npos);
        std::rewind(s.file);
        qozShader back;
        ASSERT_EQ(back._Read(s.file, kind), SHADER_RecordFull);
        char name[512];
        ASSERT_TRUE(back.GetArg("file name", name, sizeof name));
        // Compared as paths rather than as text, so a doubled separator makes no difference.
        EXPECT_EQ(std::filesystem::path(name), std::filesystem::path(textures + "Checker.tga"));
    }
}

TEST_P(ShaderStorage, AnUnknownTypeCodeStopsTheRecordAsDamagedAndTheDocumentReadsOn)
{
    for (char kind : kKinds) {
        // A document's record: its size, the shader, then the next record.
        Stream s(kind);
        qozShader mirror(SHADER_Reflectance, "mirror");
        // The record is built in a stream of its own because its size has to be written in front
        // of it.
        Stream body(kind);
        FILEIO_write_short(body.file, kind, 1);
        FILEIO_write_long(body.file, kind, SHADER_Reflectance);
        qozShader::_WriteNStr("mirror", body.file, kind);
        // No argument type has this code. The record stores no length for a value, so the reader
        // cannot tell where the next argument would start and has to give up, even though a
        // well-formed roughness follows.
        FILEIO_write_long(body.file, kind, 77);
        qozShader::_WriteNStr("strange", body.file, kind);
        FILEIO_write_long(body.file, kind, 5);
        FILEIO_write_long(body.file, kind, 3);  // SFLOAT
        qozShader::_WriteNStr("roughness", body.file, kind);
        FILEIO_write_float(body.file, kind, 0.9f);
        FILEIO_write_long(body.file, kind, 0);
        const std::string bytes = body.text();
        // The size and the marker are in binary form whichever form the shader has. They stand for
        // the surrounding document, which does not depend on the record inside.
        FILEIO_write_int(s.file, 11, static_cast<int>(bytes.size()));
        std::fwrite(bytes.data(), 1, bytes.size(), s.file);
        FILEIO_write_int(s.file, 11, 4242);
        std::rewind(s.file);

        testing_support::LogCapture log;
        const int size = FILEIO_read_int(s.file, 11);
        const long start = std::ftell(s.file);
        qozShader back;
        EXPECT_EQ(back._Read(s.file, kind), SHADER_RecordDamaged);
        EXPECT_TRUE(log.contains("Could Not Read Arg: Reflectance.mirror.strange")) << log.all();
        // The document goes on from its own size and not from where _Read stopped, which after a
        // damaged record can be anywhere inside it.
        std::fseek(s.file, start + size, SEEK_SET);
        EXPECT_EQ(FILEIO_read_int(s.file, 11), 4242);
    }
}

TEST_P(ShaderStorage, ShadersNestedBeyondAnyPrototypeAreRefusedAsDamaged)
{
    for (char kind : kKinds) {
        Stream s(kind);
        // Each round opens a decal whose base colour, type code 52 for a shader, is the next
        // decal. Nothing closes any of the 200 levels.
        for (int i = 0; i < 200; ++i) {
            FILEIO_write_short(s.file, kind, 1);
            FILEIO_write_long(s.file, kind, SHADER_Color);
            qozShader::_WriteNStr("decal", s.file, kind);
            FILEIO_write_long(s.file, kind, 52);
            qozShader::_WriteNStr("base colour", s.file, kind);
        }
        std::rewind(s.file);
        testing_support::LogCapture log;
        qozShader back;
        EXPECT_EQ(back._Read(s.file, kind), SHADER_RecordDamaged);
        // Running out of data could also end in a damaged record. The message shows that the depth
        // limit stopped the reader instead.
        EXPECT_TRUE(log.contains("nested too deep")) << log.all();
    }
}

// The shipped master strings, each line the text of its number.
InternationalString* shippedStrings()
{
    std::ifstream in(KESTRO_RESOURCES "/strings/Master_Strings_English USA.txt");
    // The place in the list is the number of the string, so every line must yield one entry. A
    // line of two quotes becomes an empty text and keeps its place, or all later numbers would
    // shift.
    std::vector<std::string> texts;
    std::string line;
    while (std::getline(in, line)) texts.push_back(line == "\"\"" ? std::string() : line);
    // The caller owns the result; the test below puts it into a unique_ptr.
    return new InternationalString(texts);
}

// The hook receives a plain function, which can carry no state, so the last note is left in
// globals for the test to read.
std::string g_noteText, g_noteTitle;
void recordNote(const char* text, const char* title)
{
    g_noteText = text;
    g_noteTitle = title;
}

TEST_P(ShaderStorage, AStoredPrototypeNotKnownHereIsToldAndTheStreamStaysInStep)
{
    // SS is shared by the whole program and points at strings that die with this test, so it must
    // be set back before the end. The loop uses only EXPECT checks for that reason: an ASSERT
    // would return early and skip the restoring lines.
    InternationalString* saved = SS;
    std::unique_ptr<InternationalString> strings(shippedStrings());
    SS = strings.get();
    SHADER_StorageHooks().note = recordNote;
    g_noteText.clear();
    for (char kind : kKinds) {
        Stream s(kind);
        FILEIO_write_short(s.file, kind, 1);
        FILEIO_write_long(s.file, kind, SHADER_Color);
        qozShader::_WriteNStr("velvet", s.file, kind);
        // The argument belongs to an unknown prototype, but its type code 4, a double, is enough
        // to read past the 2.5 and reach the closing zero.
        FILEIO_write_long(s.file, kind, 4);
        qozShader::_WriteNStr("pile", s.file, kind);
        FILEIO_write_double(s.file, kind, 2.5);
        FILEIO_write_long(s.file, kind, 0);
        FILEIO_write_int(s.file, kind, 4242);
        std::rewind(s.file);
        qozShader back;
        // An unknown prototype is no damage: the record was read to its end, and the user is told
        // through the note.
        EXPECT_EQ(back._Read(s.file, kind), SHADER_RecordFull);
        EXPECT_EQ(FILEIO_read_int(s.file, kind), 4242);
        EXPECT_EQ(g_noteTitle, "Open File");
        EXPECT_NE(g_noteText.find("not known"), std::string::npos) << g_noteText;
    }
    SHADER_StorageHooks().note = nullptr;
    SS = saved;
}

TEST_P(ShaderStorage, AShaderWithoutArgumentsIsStoredByClassAndType)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("none.ini");
    IniFile ini(path, true);
    struct Case {
        unsigned int id;
        const char* prototype;
        const char* section;
    };
    // Both prototypes are called "none", so only the class stored beside the name can tell them
    // apart on reading.
    const Case cases[] = {{SHADER_Transparency, "none", "Opaque"}, {SHADER_Displacement, "none", "Smooth"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        qozShader shader(c.id, c.prototype);
        ASSERT_TRUE(shader._StoreShaderArgsIni(ini, c.section));
        // This constructor makes the shader from the section's Class and Type; arguments are
        // loaded by a separate call.
        qozShader back(ini, c.section);
        EXPECT_EQ(back.GetClassId(), c.id);
        ASSERT_NE(back.GetTypeName(), nullptr);
        EXPECT_STREQ(back.GetTypeName(), c.prototype);
        // Finding no argument keys is not a failure as long as the section exists.
        EXPECT_TRUE(back._LoadShaderArgsIni(ini, c.section));
    }
}

// A picture name in a material file is looked up in the textures folder
// only: a path it carries, absolute or climbing out, is cut to its last
// component when it is read.
TEST_P(ShaderStorage, APictureNameWithAPathInAMaterialFileIsReadAsItsLastComponentInTheTexturesFolder)
{
    testing_support::TempHome home;
    const std::string textures = home.file(".local/share/kestro/PhotoRender/Textures/");
    std::filesystem::create_directories(textures);
    // A file of the same bare name waits in the textures folder, so the expected result is an
    // existing file for each case.
    std::ofstream(textures + "passwd") << "not a picture";
    std::ofstream(textures + "x.png") << "png";
    FILE_ResetFolderState();
    const std::string path = home.file("material.ini");
    // Covers an absolute path, one that climbs out, and one with backslashes. The last shows that
    // a backslash counts as a separator too, since "..\\..\\x.png" must also end as x.png.
    const struct {
        const char* stored;
        const char* bare;
    } cases[] = {{"/etc/passwd", "passwd"}, {"../../x.png", "x.png"}, {"..\\..\\x.png", "x.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            IniFile ini(path, true);
            ini.PutStr("Image", "Class", "Color");
            ini.PutStr("Image", "Type", "wrapped image");
            ini.PutStr("Image", "file name", c.stored);
            ASSERT_TRUE(ini.Write());
        }
        // The file was changed on disk in the block above. Dropping the remembered copy makes the
        // next IniFile read what was really written.
        IniFile::ForgetCopy(path);
        IniFile ini(path, true);
        qozShader image(ini, "Image");
        ASSERT_TRUE(image._LoadShaderArgsIni(ini, "Image"));
        char name[512] = "";
        ASSERT_TRUE(image.GetArg("file name", name, sizeof name));
        EXPECT_EQ(std::filesystem::path(name), std::filesystem::path(textures + c.bare));
    }
}

TEST_P(ShaderStorage, IniSectionsRoundTripWithNestedShadersInTheirOwnSections)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("shaders.ini");
    {
        IniFile ini(path, true);
        qozShader decal(SHADER_Color, "decal");
        qozShader base(SHADER_Color, "plain");
        ASSERT_TRUE(base.SetArg("colour", RGB8{200, 100, 50}));
        ASSERT_TRUE(decal.SetArg("base colour", base));
        base.SetDestroyShOnDestruct(0);
        ASSERT_TRUE(decal._StoreShaderArgsIni(ini, "Decal"));
        // A nested shader gets a section named after its parent's section, a dot and the argument,
        // so "Decal" and "base colour" give "Decal.base colour".
        EXPECT_TRUE(ini.LookupSection("Decal.base colour"));
        qozShader mirror(SHADER_Reflectance, "mirror");
        ASSERT_TRUE(mirror.SetArg("roughness", 0.25f));
        ASSERT_TRUE(mirror._StoreShaderArgsIni(ini, "Mirror"));
        qozShader image(SHADER_Color, "wrapped image");
        ASSERT_TRUE(image.SetArg("file name", "/somewhere/Checker.tga"));
        ASSERT_TRUE(image._StoreShaderArgsIni(ini, "Image"));
        ASSERT_TRUE(ini.Write());
    }
    IniFile::ForgetCopy(path);
    IniFile ini(path, true);
    char text[64];
    ini.GetStr("Image", "file name", "", text, sizeof text);
    // The directory is already gone in the file itself, before any shader is made from it.
    EXPECT_STREQ(text, "Checker.tga");

    qozShader decal(ini, "Decal");
    ASSERT_TRUE(decal._LoadShaderArgsIni(ini, "Decal"));
    RGB8 c;
    qozShader nested;
    ASSERT_TRUE(decal.GetArg("base colour", nested));
    ASSERT_TRUE(nested.GetArg("colour", c));
    EXPECT_EQ(c, (RGB8{200, 100, 50}));
    qozShader mirror(ini, "Mirror");
    ASSERT_TRUE(mirror._LoadShaderArgsIni(ini, "Mirror"));
    float roughness = 0;
    ASSERT_TRUE(mirror.GetArg("roughness", roughness));
    EXPECT_EQ(roughness, 0.25f);

    // Storing another shader into the section takes the earlier one's keys away.
    qozShader plain(SHADER_Color, "plain");
    ASSERT_TRUE(plain._StoreShaderArgsIni(ini, "Mirror"));
    std::list<std::string> keys;
    ini.GetSectionLVals("Mirror", keys);
    // The mirror's roughness must not linger beside the plain colour's keys. Comparing lists
    // checks the order of the keys as well.
    EXPECT_EQ(keys, (std::list<std::string>{"Class", "Type", "colour"}));

    // A missing key leaves the prototype's default.
    ini.PurgeEntry("Decal", "colour");
    qozShader spare(SHADER_Reflectance, "mirror");
    ini.PutStr("Spare", "Class", "Reflectance");
    ini.PutStr("Spare", "Type", "mirror");
    // Only one argument is given a value. Roughness has no key and must keep its default of 0.1,
    // while the load still succeeds.
    ini.PutStr("Spare", "diffuse factor", "0.5");
    ASSERT_TRUE(spare._LoadShaderArgsIni(ini, "Spare"));
    float value = 0;
    ASSERT_TRUE(spare.GetArg("roughness", value));
    EXPECT_FLOAT_EQ(value, 0.1f);
    ASSERT_TRUE(spare.GetArg("diffuse factor", value));
    EXPECT_FLOAT_EQ(value, 0.5f);
    // An absent section, unlike an absent key, makes the load fail.
    EXPECT_FALSE(spare._LoadShaderArgsIni(ini, "No such section"));
}

TEST(ShaderStorageStrings, LengthPrefixedStringsAreCutToTheBuffer)
{
    for (char kind : kKinds) {
        Stream s(kind);
        qozShader::_WriteNStr("a longer text", s.file, kind);
        qozShader::_WriteNStr("", s.file, kind);
        // A null string writes nothing, not even a length. That is why two reads below are enough
        // to arrive at the 7, while the empty string before it does take a read.
        qozShader::_WriteNStr(nullptr, s.file, kind);
        FILEIO_write_int(s.file, kind, 7);
        std::rewind(s.file);
        // Room for five characters and the terminator, so "a longer text" becomes "a lon". The
        // other eight characters must still be consumed, or the next read would start in the
        // middle of them.
        char buffer[6] = "xxxxx";
        qozShader::_ReadNStr(buffer, sizeof buffer, s.file, kind);
        EXPECT_STREQ(buffer, "a lon");
        qozShader::_ReadNStr(buffer, sizeof buffer, s.file, kind);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(FILEIO_read_int(s.file, kind), 7);
    }
}

}  // namespace
