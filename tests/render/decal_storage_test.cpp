// Decal storage: spec files of the decal library and the document record in
// both forms, every combination of crop, wrap, mask and logo written and read
// back field by field, in the library and the emulated mode.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/fileio.h"
#include "base/ini_file.h"
#include "entities/core/test_stream.h"
#include "render/decal.h"
#include "render/texture_check.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_home.h"

using namespace render_testing;
using entity_testing::Stream;
namespace fs = std::filesystem;

namespace {

// Written right behind a record. A reader that takes too many or too few bytes does not find it
// where the next record would begin.
constexpr short kSentinel = 0x5A5A;

// A value of 0 for crop, mask or logo means that the part is not set. The wrap has no such value:
// build() leaves a planar one to the decal's defaults.
struct Modes {
    unsigned short crop, wrap, mask, logo;
};

// A decal in the modes, each part with values of its own.
void build(qozRenderDecal& d, const Modes& m)
{
    d.Data().faceId = 17;
    d.Data().u = 0.125;
    d.Data().v = 0.875;
    d.Data().lockNormal = 0;
    d.SetRotation(33.5);
    d.SetWidth(2.5);
    d.SetHeight(1.25);
    if (m.crop == DECAL_CROP_TILE) d.SetCropAsTile(0.25, 0.5);
    if (m.crop == DECAL_CROP_SHADER) d.SetCropAsShader("wrapped checker");
    // An explicit wrap goes with autoWrap off, since automatic wrapping would choose the mode anew
    // at placement. A planar decal keeps it on, as a new decal has it.
    if (m.wrap == DECAL_WRAP_SHADER) {
        d.SetWrapAsShader("x plane");
        d.Data().autoWrap = 0;
    } else if (m.wrap == DECAL_WRAP_CYLINDRICAL) {
        d.SetWrapMode(m.wrap, 0);
        d.Data().autoWrap = 0;
        d.SetWrapRadius(4.0);
    }
    if (m.mask == DECAL_MASK_STENCIL) d.SetMaskAsStencil("Stencil.png");
    if (m.mask == DECAL_MASK_FACTOR) d.SetMaskAsFactor(0.4);
    if (m.mask == DECAL_MASK_SHADER) d.SetMaskAsShader("wrapped grid");
    if (m.logo == DECAL_LOGO_IMAGE) d.SetLogoAsImage("Logo.png");
    // A colour logo shows the entity's colour, which the record's header
    // carries.
    d.Color(RGB8{10, 120, 250});
    if (m.logo == DECAL_LOGO_COLOR) d.SetLogoAsColor();
    if (m.logo == DECAL_LOGO_SHADER) d.SetLogoAsShader("wrapped checker");
}

// Gives an empty string for a shader without a type name, so two parts that are both unset compare
// as equal.
std::string prototypeOf(const qozShader& s)
{
    char name[64] = "";
    return s.GetTypeName(name, sizeof name) != nullptr ? name : "";
}

// Used for both kinds of storage. withFace is true for the document record, which knows the face,
// the parameters and autoWrap, and false for a spec file, which describes a decal that lies on no
// face yet.
void expectSame(const qozRenderDecal& a, const qozRenderDecal& b, bool withFace)
{
    if (withFace) {
        EXPECT_EQ(a.Data().faceId, b.Data().faceId);
        // Compared without tolerance, as build() uses 0.125 and 0.875, which have exact binary
        // values.
        EXPECT_EQ(a.Data().u, b.Data().u);
        EXPECT_EQ(a.Data().v, b.Data().v);
        EXPECT_EQ(a.Data().autoWrap, b.Data().autoWrap);
    }
    EXPECT_EQ(a.Data().lockNormal, b.Data().lockNormal);
    EXPECT_NEAR(a.GetRotation(), b.GetRotation(), 1e-9);
    EXPECT_NEAR(a.GetWidth(), b.GetWidth(), 1e-9);
    EXPECT_NEAR(a.GetHeight(), b.GetHeight(), 1e-9);
    EXPECT_EQ(a.GetCropMode(), b.GetCropMode());
    EXPECT_EQ(a.GetWrapMode(), b.GetWrapMode());
    EXPECT_EQ(a.GetMaskMode(), b.GetMaskMode());
    EXPECT_EQ(a.GetLogoMode(), b.GetLogoMode());
    EXPECT_NEAR(a.GetMaskFactor(), b.GetMaskFactor(), 1e-9);
    EXPECT_STREQ(std::string(a.GetMaskStencil()).c_str(), b.GetMaskStencil());
    EXPECT_STREQ(std::string(a.GetLogoImage()).c_str(), b.GetLogoImage());
    EXPECT_EQ(prototypeOf(a.CropShader()), prototypeOf(b.CropShader()));
    EXPECT_EQ(prototypeOf(a.TextureSpace()), prototypeOf(b.TextureSpace()));
    EXPECT_EQ(prototypeOf(a.MaskShader()), prototypeOf(b.MaskShader()));
    EXPECT_EQ(prototypeOf(a.LogoShader()), prototypeOf(b.LogoShader()));
    if (a.GetLogoMode() == DECAL_LOGO_COLOR) {
        const RGB8 ca = a.GetLogoAsColor(), cb = b.GetLogoAsColor();
        EXPECT_EQ(ca.red, cb.red);
        EXPECT_EQ(ca.green, cb.green);
        EXPECT_EQ(ca.blue, cb.blue);
    }
    if (a.GetCropMode() == DECAL_CROP_TILE) {
        // The two start values differ, so the comparison also fails when neither shader has the
        // argument.
        double sa = -1, sb = -2;
        a.CropShader().GetArg("s fuzz", sa);
        b.CropShader().GetArg("s fuzz", sb);
        EXPECT_NEAR(sa, sb, 1e-6);
    }
    // The record keeps a placed decal's radius in its points; the spec file
    // keeps an explicit wrap's.
    if (!withFace) {
        EXPECT_NEAR(a.GetWrapRadius(), b.GetWrapRadius(), 1e-9);
    }
}

// Runs each test in the library and the emulated shader mode. The hook counts how often the
// texture check asks, so a test can tell whether a picture was looked for, and the temporary home
// takes the spec files.
class DecalStorage : public ShaderModeTest {
protected:
    void SetUp() override
    {
        // The text form's nesting depth is process-wide: a record read
        // that an earlier test left unfinished must not shift this one's.
        ASC_ResetDepth();
        asked = 0;
        TEXTURE_ResetCheck();
        TEXTURE_CheckHooks().answer = [](const char*) -> short {
            ++asked;
            return 92;
        };
    }
    void TearDown() override
    {
        TEXTURE_CheckHooks().answer = nullptr;
        TEXTURE_ResetCheck();
    }
    // Builds the product of the lists. Without the unset parts it has 2 x 3 x 3 x 3 = 54 entries,
    // with them 3 x 3 x 4 x 4 = 144.
    static std::vector<Modes> combinations(bool withNone)
    {
        std::vector<Modes> all;
        std::vector<unsigned short> crops = {DECAL_CROP_TILE, DECAL_CROP_SHADER};
        std::vector<unsigned short> masks = {DECAL_MASK_STENCIL, DECAL_MASK_FACTOR, DECAL_MASK_SHADER};
        std::vector<unsigned short> logos = {DECAL_LOGO_IMAGE, DECAL_LOGO_COLOR, DECAL_LOGO_SHADER};
        if (withNone) {
            crops.push_back(0);
            masks.push_back(0);
            logos.push_back(0);
        }
        for (unsigned short c : crops)
            for (unsigned short w : {DECAL_WRAP_PLANAR, DECAL_WRAP_CYLINDRICAL, DECAL_WRAP_SHADER})
                for (unsigned short m : masks)
                    for (unsigned short l : logos) all.push_back({c, w, m, l});
        return all;
    }
    // Static because the hook's lambda captures nothing and can reach no member of the test
    // object. It therefore outlives a test, and SetUp sets it back to 0.
    static inline int asked = 0;
    testing_support::TempHome home;
};

TEST_P(DecalStorage, EveryCombinationComesBackFromTheDocumentRecordInEveryForm)
{
    for (const Modes& m : combinations(true))
        for (char form : entity_testing::kAllKinds) {
            SCOPED_TRACE(testing::Message() << "crop " << m.crop << " wrap " << m.wrap << " mask " << m.mask
                                            << " logo " << m.logo << " form " << int(form));
            qozRenderDecal written;
            build(written, m);
            Stream s;
            ASSERT_EQ(written.WriteOther(s.get(), form, 9), ENT_IO_DONE);
            // Follows the record directly, in the same form, and is read back after ReadOther().
            FILEIO_write_short(s.get(), form, kSentinel);
            s.rewind();
            qozRenderDecal read;
            read.Color(written.Color()); // as the entity header gives it
            ASSERT_EQ(read.ReadOther(s.get(), form), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(s.get(), form), kSentinel) << "the next record reads in step";
            expectSame(written, read, true);
        }
}

TEST_P(DecalStorage, EveryCombinationComesBackFromASpecFile)
{
    const std::string path = home.file("Saved.ini");
    // Unset parts are left out here: a spec file gives them back as parts that let everything
    // through, not as mode 0, which the end of this test checks.
    for (const Modes& m : combinations(false)) {
        SCOPED_TRACE(testing::Message() << "crop " << m.crop << " wrap " << m.wrap << " mask " << m.mask << " logo "
                                        << m.logo);
        // Each combination starts without a file, so no key of the one before can be read back by
        // mistake.
        fs::remove(path);
        qozRenderDecal written;
        build(written, m);
        ASSERT_EQ(written.WriteSpecFile(path.c_str(), "Labels", "Saved"), 1);
        qozRenderDecal read(path.c_str());
        EXPECT_EQ(read.ReadSpecFile(path.c_str()), 1);
        expectSame(written, read, false);
        // A planar wrap comes back as an automatic one, while the cylindrical and shader wraps
        // stay as they were chosen.
        EXPECT_EQ(read.Data().autoWrap, m.wrap == DECAL_WRAP_PLANAR ? 1 : 0);
    }
    // A decal without crop, mask or logo reads back as one whose parts let
    // everything through.
    fs::remove(path);
    qozRenderDecal plain;
    ASSERT_EQ(plain.WriteSpecFile(path.c_str(), "Labels", "Plain"), 1);
    qozRenderDecal back;
    EXPECT_EQ(back.ReadSpecFile(path.c_str()), 1);
    EXPECT_EQ(back.GetMaskMode(), DECAL_MASK_FACTOR);
    EXPECT_EQ(back.GetMaskFactor(), 1.0);
    EXPECT_EQ(back.GetCropMode(), DECAL_CROP_TILE);
    EXPECT_EQ(back.GetLogoMode(), DECAL_LOGO_COLOR);
    IniFile ini(path, false);
    char text[64] = "";
    ini.GetStr("Info", "Category", "", text, sizeof text);
    EXPECT_STREQ(text, "Labels");
    // The fallback is true, so a missing key fails here as well: the file itself has to say that
    // the decal is not one of the system's.
    EXPECT_FALSE(ini.GetBool("Info", "SysDefined", true));
}

// A refused file must change nothing. The stencil case also holds Width=3, Rotation=45 and an
// image logo, and none of them may reach the decal. A shader crop without its type is no reason to
// refuse: that file reads with 1 and its width is taken.
TEST_P(DecalStorage, AutoInAnyCaseLeavesTheWrapToPlacementAndAStencilWithoutFileFails)
{
    struct Case {
        const char* what;
        const char* file;
        short result;
        double width; // -1: the default
    };
    const Case cases[] = {
        {"auto", "[Decal]\nWrapMode=aUtO\nMaskMode=Factor\nWidth=3\n[Logo]\nColor.rgb=1,2,3\n", 1, 3},
        {"unknown wrap", "[Decal]\nWrapMode=Wobbly\nWidth=3\n", 0, -1},
        {"stencil without file", "[Decal]\nMaskMode=Stencil\nLogoMode=Image\nWidth=3\nRotation=45\n[Logo]\nImage.FileName=a.png\n",
         0, -1},
        {"shader crop without type", "[Decal]\nCropMode=Shader\nWidth=3\n[Crop]\nHEdgeBlend=0.5\n[Logo]\nColor.rgb=1,2,3\n",
         1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = home.file(std::string(c.what) + ".ini");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before it is read.
        std::ofstream(path) << c.file;
        qozRenderDecal decal;
        EXPECT_EQ(decal.ReadSpecFile(path.c_str()), c.result);
        EXPECT_EQ(decal.GetWrapMode(), DECAL_WRAP_PLANAR);
        EXPECT_EQ(decal.Data().autoWrap, 1);
        EXPECT_NEAR(decal.GetWidth(), c.width < 0 ? qozRenderDecal::_DefWdHt() : c.width, 1e-9);
        // 0.0 and not the 45 of the stencil file, whose image logo must not appear either.
        if (c.result == 0) {
            EXPECT_EQ(decal.GetRotation(), 0.0);
            EXPECT_NE(decal.GetLogoMode(), DECAL_LOGO_IMAGE);
        }
    }
}

TEST_P(DecalStorage, FileLevelsChooseTheVersionAndNewerVersionsArePassedOverWithAMessage)
{
    for (char form : {char(1), char(2)}) {
        // Level 8 writes version 1, level 9 version 2, and -1 gives the same version as 9.
        for (const auto& [level, version] : {std::pair<short, short>{8, 1}, {9, 2}, {-1, 2}}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " form " << int(form));
            qozRenderDecal written;
            Stream s;
            ASSERT_EQ(written.WriteOther(s.get(), form, level), ENT_IO_DONE);
            s.rewind();
            (void)FILEIO_GetDataSize(s.get(), form);
            // The data size stands in front of the version and has been read just before to reach
            // it.
            EXPECT_EQ(FILEIO_read_short(s.get(), form), version);
        }
        // Version 3: passed over whole, with a message that names the record.
        Stream s;
        // Marks where the record's size belongs. SetDataSize() fills it in once the contents are
        // written, and a reader needs that size to pass over contents it does not know.
        const long at = FILEIO_GetDataPos(s.get(), form);
        FILEIO_write_short(s.get(), form, 3);
        FILEIO_write_double(s.get(), form, 1.5);
        FILEIO_SetDataSize(s.get(), form, at);
        FILEIO_write_short(s.get(), form, kSentinel);
        s.rewind();
        // In place before the read, so that it catches the message.
        testing_support::LogCapture log;
        qozRenderDecal read;
        // Passed over is a result of its own, neither done nor failed, and the sentinel behind the
        // record must still be read in step.
        EXPECT_EQ(read.ReadOther(s.get(), form), ENT_IO_SKIPPED);
        EXPECT_EQ(FILEIO_read_short(s.get(), form), kSentinel);
        EXPECT_TRUE(log.contains("Decal record")) << log.all();
        EXPECT_FALSE(log.contains("AAA"));
    }
}

TEST_P(DecalStorage, TheOlderImageLogoComesBackAsAnImageAndNamesAreReadBare)
{
    qozRenderDecal old;
    old.SetLogoAsImage("Old.png");
    // Set directly after SetLogoAsImage(), so the decal keeps the picture's name and only the mode
    // is the older one.
    old.Data().logoMode = DECAL_LOGO_OLD_IMAGE;
    // At level 9 the logo returns under the present image mode with its name. At level 8 the
    // picture is not kept, and a colour logo without a name comes back.
    for (const auto& [level, mode, image] :
         {std::tuple<short, unsigned short, const char*>{9, DECAL_LOGO_IMAGE, "Old.png"}, {8, DECAL_LOGO_COLOR, ""}}) {
        SCOPED_TRACE(level);
        Stream s;
        ASSERT_EQ(old.WriteOther(s.get(), 2, level), ENT_IO_DONE);
        s.rewind();
        qozRenderDecal read;
        ASSERT_EQ(read.ReadOther(s.get(), 2), ENT_IO_DONE);
        EXPECT_EQ(read.GetLogoMode(), mode);
        EXPECT_STREQ(read.GetLogoImage(), image);
    }
    // A crafted record whose names hold folders: each is read as its bare
    // name, looked for once in the texture folder.
    asked = 0;
    Stream s;
    const long at = FILEIO_GetDataPos(s.get(), 2);
    // The version comes first, and each name directly follows the mode it belongs to. The reader
    // goes by this order, so a field left out would shift all that follow.
    FILEIO_write_short(s.get(), 2, 2);
    FILEIO_write_long(s.get(), 2, -1);
    FILEIO_write_double(s.get(), 2, 0);
    FILEIO_write_double(s.get(), 2, 0);
    FILEIO_write_char(s.get(), 2, 1);
    FILEIO_write_char(s.get(), 2, 1);
    for (double v : {0.0, 1.0, 1.0}) FILEIO_write_double(s.get(), 2, v);
    FILEIO_write_short(s.get(), 2, 0);
    FILEIO_write_short(s.get(), 2, 2);
    FILEIO_write_short(s.get(), 2, DECAL_MASK_STENCIL);
    FILEIO_write_nstring(s.get(), 2, "../../../etc/evil.png");
    FILEIO_write_short(s.get(), 2, DECAL_LOGO_IMAGE);
    FILEIO_write_nstring(s.get(), 2, "/tmp/elsewhere/logo.png");
    FILEIO_SetDataSize(s.get(), 2, at);
    s.rewind();
    qozRenderDecal read;
    ASSERT_EQ(read.ReadOther(s.get(), 2), ENT_IO_DONE);
    char path[256] = "";
    read.MaskShader().GetArg("file name", path, sizeof path);
    EXPECT_STREQ(path, "evil.png");
    read.LogoShader().GetArg("file name", path, sizeof path);
    EXPECT_STREQ(path, "logo.png");
    // One question for the stencil and one for the logo. A second look for the same name would
    // raise the count.
    EXPECT_EQ(asked, 2);
}

TEST_P(DecalStorage, DamagedAndShortRecordsAreRefusedWithoutCrashing)
{
    qozRenderDecal written;
    // Shaders in all four parts give a record with nested contents, so the cuts also fall inside
    // the shaders' own data.
    build(written, {DECAL_CROP_SHADER, DECAL_WRAP_SHADER, DECAL_MASK_SHADER, DECAL_LOGO_SHADER});
    Stream s;
    ASSERT_EQ(written.WriteOther(s.get(), 2, 9), ENT_IO_DONE);
    const std::string record = s.bytes();
    // Each piece is shorter than the record, from empty upward, so none may read as done. Steps of
    // 7 make the cuts fall at changing offsets within the two, four and eight byte values.
    for (size_t cut = 0; cut < record.size(); cut += 7) {
        SCOPED_TRACE(cut);
        Stream in;
        Stream::fill(in, record.substr(0, cut));
        qozRenderDecal read;
        EXPECT_NE(read.ReadOther(in.get(), 2), ENT_IO_DONE);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DecalStorage, testing::Values(Mode::Library, Mode::Emulated), modeName);

} // namespace

namespace {

// The decal library's own spec files, read from the shipped installation.
TEST(ShippedDecals, TheLibrarysDecalsReadWithTheirPicturesFound)
{
    // Set up by hand, as this test has no fixture. It is declared before the decals and so
    // destroyed after them.
    render_testing::ShaderModes modes(Mode::Library);
    testing_support::TempHome home;
    // The path is set before the folder state is reset, so the folders are worked out from the new
    // one. The end of the test does the same in the same order to go back.
    SYS_SetAppPath(KESTRO_RESOURCES "/");
    FILE_ResetFolderState();
    TEXTURE_ResetCheck();
    static int asked = 0;
    TEXTURE_CheckHooks().answer = [](const char*) -> short {
        ++asked;
        return 92;
    };
    const std::string decals = KESTRO_RESOURCES "/PhotoRender/Decals/";
    qozRenderDecal logo;
    ASSERT_EQ(logo.ReadSpecFile((decals + "KestroLogo.kxd").c_str()), 1);
    EXPECT_EQ(logo.GetMaskMode(), DECAL_MASK_STENCIL);
    EXPECT_EQ(logo.GetLogoMode(), DECAL_LOGO_IMAGE);
    EXPECT_EQ(logo.Data().autoWrap, 1);
    char path[256] = "";
    logo.MaskShader().GetArg("file name", path, sizeof path);
    // The argument holds a path to a file that exists, so the name in the spec file was resolved
    // to the picture in the texture folder.
    EXPECT_TRUE(fs::exists(path)) << path;
    logo.LogoShader().GetArg("file name", path, sizeof path);
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(asked, 0) << "both pictures are in the texture folder";
    qozRenderDecal band;
    ASSERT_EQ(band.ReadSpecFile((decals + "RedBand.kxd").c_str()), 1);
    EXPECT_EQ(band.GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
    EXPECT_EQ(band.Data().autoWrap, 0);
    // The radius is there without any placement, as an explicit wrap brings it from the file.
    EXPECT_EQ(band.GetWrapRadius(), 5.0);
    EXPECT_NEAR(band.GetMaskFactor(), 0.9, 1e-9);
    const RGB8 red = band.GetLogoAsColor();
    EXPECT_EQ(red.red, 200);
    EXPECT_EQ(red.green, 30);
    EXPECT_EQ(band.GetWidth(), 4.0);
    // The hook is shared with other tests, so it is taken back before this one ends.
    TEXTURE_CheckHooks().answer = nullptr;
    SYS_SetAppPath();
    FILE_ResetFolderState();
}

} // namespace
