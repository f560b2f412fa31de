// The decal entity: its defaults, the mode tables, the shaders its modes
// make and where they are wired, copies, undo and the mask made from a
// picture's transparency, in the library and the emulated mode.
#include "render/decal.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/units.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "render_testing.h"
#include "support/scoped_prefs.h"
#include "support/temp_home.h"
#include "ui/dialog_answerer.h"
#include "support/misc_snapshot.h"

using namespace render_testing;
namespace fs = std::filesystem;

namespace {

// The prototype held by an argument of a decal shader ("" for none); a
// dotted path reaches into the inner decal shader.
std::string heldPrototype(const qozShader& decalShader, const char* argument)
{
    // GetArg returning 0 and GetTypeName returning null both come back as "", so a missing shader
    // shows up as a failed comparison with the expected name.
    qozShader nested;
    if (decalShader.GetArg(argument, nested) == 0) return "";
    char name[64] = "";
    return nested.GetTypeName(name, sizeof name) != nullptr ? name : "";
}

// The prototype held by an argument of the inner decal shader as the outer
// one holds it.
std::string heldInInner(const qozRenderDecal& decal, const char* argument)
{
    // The outer shader keeps the inner one in its "decal colour" argument, so what the inner one
    // holds takes two steps to reach: first that argument, then the asked one inside it.
    qozShader inner;
    if (decal.OuterShader().GetArg("decal colour", inner) == 0) return "";
    return heldPrototype(inner, argument);
}

// Names the shader object itself. Comparing it with heldPrototype tells a shader that was made
// from one that was also wired into a decal shader.
std::string prototypeOf(const qozShader& shader)
{
    char name[64] = "";
    return shader.GetTypeName(name, sizeof name) != nullptr ? name : "";
}

class DecalModes : public ShaderModeTest {
protected:
    // GoogleTest builds a new fixture for every test and mode, so files written under this home
    // never carry over from one run to the next.
    testing_support::TempHome home;
};

TEST_P(DecalModes, ANewDecalIsPlanarWithoutCropMaskOrLogoAndUnplaced)
{
    qozRenderDecal decal;
    EXPECT_EQ(decal.m_flags.type, ENT_RENDER_DECAL);
    EXPECT_EQ(decal.GetWrapMode(), DECAL_WRAP_PLANAR);
    EXPECT_EQ(prototypeOf(decal.TextureSpace()), "arbitrary plane");
    EXPECT_EQ(heldPrototype(decal.OuterShader(), "decal texture space"), "arbitrary plane");
    EXPECT_EQ(heldInInner(decal, "decal texture space"), "arbitrary plane");
    EXPECT_EQ(heldPrototype(decal.OuterShader(), "decal colour"), "decal");
    // Mode 0 stands for "none" with crop, mask and logo. The wrap has no such state here: a new
    // decal is already planar.
    EXPECT_EQ(decal.GetCropMode(), 0);
    EXPECT_EQ(decal.GetMaskMode(), 0);
    EXPECT_EQ(decal.GetLogoMode(), 0);
    EXPECT_EQ(decal.GetMaskFactor(), 1.0);
    // An unplaced decal has face id -1 and no definition points, and DataIsValid is false in that
    // state.
    EXPECT_EQ(decal.Data().faceId, -1);
    EXPECT_EQ(decal.GetNumDefPts(), 0);
    EXPECT_FALSE(decal.DataIsValid());
}

TEST_P(DecalModes, EachModeSetterMakesOnlyItsKindsShaderAndWiresItWhereItBelongs)
{
    struct Case {
        const char* what;
        // The wrap, crop, mask and logo setters share this signature, which lets one table drive
        // all four through a member pointer.
        short (qozRenderDecal::*set)(unsigned short, short);
        unsigned short id;
        const char* prototype;
        bool inInner; // else in the outer decal shader
        const char* argument;
        // Also the index into the shaders array below, so the two orders must stay the same.
        int kind; // 0 texture space, 1 crop, 2 mask, 3 logo
    };
    // The same argument name means different things in the two decal shaders. "decal transparency"
    // is the crop in the outer one and the mask in the inner one; "decal colour" is the logo in
    // the inner one, while in the outer one it is the inner shader itself.
    const Case cases[] = {
        {"cylindrical wrap", &qozRenderDecal::SetWrapMode, DECAL_WRAP_CYLINDRICAL, "cylindrical", false,
         "decal texture space", 0},
        {"spherical wrap", &qozRenderDecal::SetWrapMode, DECAL_WRAP_SPHERICAL, "spherical", true,
         "decal texture space", 0},
        {"normal wrap", &qozRenderDecal::SetWrapMode, DECAL_WRAP_NORMAL, "auto axis", false, "decal texture space", 0},
        {"tile crop", &qozRenderDecal::SetCropMode, DECAL_CROP_TILE, "wrapped square", false, "decal transparency", 1},
        {"stencil mask", &qozRenderDecal::SetMaskMode, DECAL_MASK_STENCIL, "wrapped mask", true,
         "decal transparency", 2},
        {"factor mask", &qozRenderDecal::SetMaskMode, DECAL_MASK_FACTOR, "plain", true, "decal transparency", 2},
        {"image logo", &qozRenderDecal::SetLogoMode, DECAL_LOGO_IMAGE, "wrapped image", true, "decal colour", 3},
        {"colour logo", &qozRenderDecal::SetLogoMode, DECAL_LOGO_COLOR, "plain", true, "decal colour", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozRenderDecal decal;
        // Crop, mask and logo all start with a mode set, so that when a row changes one kind, the
        // other slots have real shaders that could be disturbed by mistake.
        decal.SetCropMode(DECAL_CROP_TILE, 1);
        decal.SetMaskMode(DECAL_MASK_FACTOR, 1);
        decal.SetLogoMode(DECAL_LOGO_COLOR, 1);
        const qozShader* shaders[4] = {&decal.TextureSpace(), &decal.CropShader(), &decal.MaskShader(),
                                       &decal.LogoShader()};
        void* before[4];
        std::string prototypesBefore[4];
        for (int k = 0; k < 4; ++k) {
            before[k] = shaders[k]->GetShPtr();
            prototypesBefore[k] = prototypeOf(*shaders[k]);
        }
        // Force is 1 because the tile crop, factor mask and colour logo rows ask for the mode that
        // is already set, and the pointer check below expects a new shader there too.
        EXPECT_EQ((decal.*c.set)(c.id, 1), 1);
        EXPECT_EQ(prototypeOf(*shaders[c.kind]), c.prototype);
        const std::string held = c.inInner ? heldInInner(decal, c.argument)
                                           : heldPrototype(decal.OuterShader(), c.argument);
        EXPECT_EQ(held, c.prototype);
        // The texture space has to be in both decal shaders, so a wrap row that names the outer
        // one has the inner one checked as well.
        if (c.kind == 0) {
            EXPECT_EQ(heldInInner(decal, "decal texture space"), c.prototype);
        }
        for (int k = 0; k < 4; ++k) {
            if (k == c.kind) {
                // Shader pointers are compared in the library mode alone; the emulated mode is
                // judged by prototype names.
                if (!emulated()) {
                    EXPECT_NE(shaders[k]->GetShPtr(), before[k]) << "made anew";
                }
                continue;
            }
            EXPECT_EQ(prototypeOf(*shaders[k]), prototypesBefore[k]) << k;
            if (!emulated()) {
                EXPECT_EQ(shaders[k]->GetShPtr(), before[k]) << k;
            }
        }
    }
}

TEST_P(DecalModes, TheCurrentModeIsKeptWithoutForceAndMadeAnewWithIt)
{
    qozRenderDecal decal;
    ASSERT_EQ(decal.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0), 1);
    // 7.0 marks this particular shader: a newly made cylindrical one has 1.0, so reading the scale
    // later tells whether the shader was kept or replaced.
    ASSERT_EQ(decal.TextureSpace().SetArg("scale along axis", 7.0), 1);
    decal._Wire();
    double scale = 0.0;
    // The setter returns 1 although nothing is remade: 1 means that the mode is in effect, not
    // that a new shader exists.
    EXPECT_EQ(decal.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0), 1);
    ASSERT_EQ(decal.TextureSpace().GetArg("scale along axis", scale), 1);
    EXPECT_EQ(scale, 7.0);
    // The test does not call _Wire after this, so the setter itself must leave the outer shader
    // with the new mapping that is read below.
    EXPECT_EQ(decal.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 1), 1);
    ASSERT_EQ(decal.TextureSpace().GetArg("scale along axis", scale), 1);
    EXPECT_EQ(scale, 1.0);
    // The decal shaders map with the new one.
    qozShader held;
    ASSERT_EQ(decal.OuterShader().GetArg("decal texture space", held), 1);
    ASSERT_EQ(held.GetArg("scale along axis", scale), 1);
    EXPECT_EQ(scale, 1.0);
}

TEST_P(DecalModes, ModesOutsideTheTablesAreRefusedAndChangeNothing)
{
    qozRenderDecal decal;
    // A factor mask is set first so that the refused calls have a state they could spoil. The text
    // mode is refused even with force.
    ASSERT_EQ(decal.SetMaskAsFactor(0.25), 1);
    EXPECT_EQ(decal.SetMaskMode(DECAL_MASK_TEXT, 1), 0);
    EXPECT_EQ(decal.SetMaskAsText("LABEL", TextData{}), 0);
    EXPECT_EQ(decal.GetMaskMode(), DECAL_MASK_FACTOR);
    EXPECT_STREQ(decal.GetMaskText(), "");
    EXPECT_EQ(decal.SetLogoMode(DECAL_LOGO_OLD_IMAGE, 1), 0);
    EXPECT_EQ(decal.GetLogoMode(), 0);
    EXPECT_EQ(decal.SetWrapMode("Auto"), 0);
    EXPECT_EQ(decal.GetWrapMode(), DECAL_WRAP_PLANAR);
    // A refused prototype: the factor still comes from the cache.
    qozRenderDecal other;
    EXPECT_EQ(other.SetMaskAsShader(""), 0);
    EXPECT_EQ(other.SetMaskAsShader("no such prototype"), 0);
    // Unlike the refused modes above, a refused prototype does move the mask to the shader mode,
    // so a return of 0 from SetMaskAsShader does not mean that the mode stayed as it was.
    EXPECT_EQ(other.GetMaskMode(), DECAL_MASK_SHADER);
    EXPECT_EQ(other.SetMaskAsFactor(0.5), 1);
    EXPECT_DOUBLE_EQ(other.GetMaskFactor(), 0.5);
}

TEST_P(DecalModes, TheMaskFactorSurvivesCopiesAssignmentAndUndo)
{
    // The hooks are shared by the whole program, so they are copied before the snapshot catcher is
    // set up and assigned back at the end.
    const EntHooks saved = ENT_Hooks();
    // Bound by reference: restore and block are filled in later, when Undo hands over a snapshot,
    // and the names here must see that.
    auto& [block, restore, release, saves] = testing_support::catchMiscSnapshots();
    for (const unsigned short mask : {0, int(DECAL_MASK_FACTOR), int(DECAL_MASK_STENCIL), int(DECAL_MASK_SHADER)}) {
        SCOPED_TRACE(mask);
        qozRenderDecal decal;
        decal.SetMaskAsFactor(0.3);
        // The factor is set before the mode changes, so in the other modes the copies must carry a
        // value that no factor mask is showing.
        if (mask != DECAL_MASK_FACTOR) decal.SetMaskMode(mask, 1);
        // Read back instead of assuming 0.3: the rule tested is that a copy agrees with its
        // source, whatever the source reports in that mode.
        const double factor = decal.GetMaskFactor();
        const qozRenderDecal copy(decal);
        EXPECT_DOUBLE_EQ(copy.GetMaskFactor(), factor);
        qozRenderDecal assigned;
        assigned = decal;
        EXPECT_DOUBLE_EQ(assigned.GetMaskFactor(), factor);
        EXPECT_EQ(assigned.GetMaskMode(), decal.GetMaskMode());
    }
    // An undone edit of the whole decal on its body.
    auto body = std::make_unique<qozRenderDecal>();
    auto decal = std::make_unique<qozRenderDecal>();
    ASSERT_NE(LINK_AddPCLink(body.get(), decal.get(), LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY), 0);
    decal->SetMaskMode(DECAL_MASK_SHADER, 1);
    decal->SetMaskAsFactor(0.7);
    // The mask is back in the shader mode when the snapshot is taken, so the snapshot has to carry
    // the 0.7 apart from any factor mask.
    decal->SetMaskMode(DECAL_MASK_SHADER, 1);
    decal->SetWidth(3.0);
    // Action 6 brings back both factor and width, while action 1 in the next test brings back just
    // the face place.
    decal->Undo(UndoActionType(6), 0);
    ASSERT_NE(restore, nullptr);
    decal->SetMaskAsFactor(0.2);
    decal->SetMaskMode(DECAL_MASK_SHADER, 1);
    decal->SetWidth(5.0);
    // Restoring exchanges states through the same block. The decal goes from 0.2 and 5.0 to 0.7
    // and 3.0, and the second call with that block returns it to 0.2 and 5.0.
    ASSERT_EQ(restore(decal.get(), reinterpret_cast<long*>(block.data()), long(block.size())), 1);
    EXPECT_DOUBLE_EQ(decal->GetMaskFactor(), 0.7);
    EXPECT_EQ(decal->GetWidth(), 3.0);
    // Redo gives the later state back.
    ASSERT_EQ(restore(decal.get(), reinterpret_cast<long*>(block.data()), long(block.size())), 1);
    EXPECT_DOUBLE_EQ(decal->GetMaskFactor(), 0.2);
    EXPECT_EQ(decal->GetWidth(), 5.0);
    // The block is released after the last restore, since undo and redo both read from it.
    release(decal.get(), reinterpret_cast<long*>(block.data()), long(block.size()));
    // The links go while both objects are still alive; the unique pointers delete them at the end
    // of the test, the decal before its body.
    LINK_RemoveLinks(decal.get(), 0, 0);
    LINK_RemoveLinks(body.get(), 0, 0);
    ENT_Hooks() = saved;
}

TEST_P(DecalModes, UndoOfThePointsGivesTheFacePlaceBackAndBadActionsAreIgnored)
{
    const EntHooks saved = ENT_Hooks();
    auto& [block, restore, release, saves] = testing_support::catchMiscSnapshots();
    qozRenderDecal decal;
    decal.Data().faceId = 12;
    decal.Data().u = 0.25;
    decal.Data().v = 0.75;
    decal.Undo(UndoActionType(1), 0);
    ASSERT_EQ(saves, 1);
    decal.Data().faceId = 40;
    decal.Data().u = decal.Data().v = 0.5;
    // The width changes after the snapshot as well, to show that this action leaves it alone.
    decal.SetWidth(9.0);
    ASSERT_EQ(restore(&decal, reinterpret_cast<long*>(block.data()), long(block.size())), 1);
    EXPECT_EQ(decal.Data().faceId, 12);
    EXPECT_EQ(decal.Data().u, 0.25);
    EXPECT_EQ(decal.Data().v, 0.75);
    EXPECT_EQ(decal.GetWidth(), 9.0) << "only the face place comes back";
    // Actions outside 1 to 15 are logged and ignored: the program goes on.
    for (const int action : {0, 16, -3, 1000}) decal.Undo(UndoActionType(action), 0);
    EXPECT_EQ(saves, 1);
    ENT_Hooks() = saved;
}

TEST_P(DecalModes, SizesAreNeverTinyAndTheDefaultFollowsTheDocumentUnit)
{
    qozRenderDecal decal;
    // The limit itself is refused: a size must be greater than 0.0001. Anything else, negative
    // sizes included, becomes 1.0 and is not clamped to the limit.
    decal.SetWidth(0.0001);
    EXPECT_EQ(decal.GetWidth(), 1.0);
    decal.SetWidth(0.00011);
    EXPECT_EQ(decal.GetWidth(), 0.00011);
    decal.SetHeight(-2.0);
    EXPECT_EQ(decal.GetHeight(), 1.0);
    struct Case {
        short unit;
        double expected;
    };
    testing_support::ScopedPrefs store;
    // Sizes are in inches. Millimetre and centimetre documents both get one centimetre, 10 / 25.4
    // = 1 / 2.54 = about 0.394, a metre document gets a tenth of a metre, about 3.94, and a foot
    // document gets 12. Decimetre takes the same 1.0 as inch.
    const Case cases[] = {
        {UNIT_Millimeter, 10.0 / 25.4}, {UNIT_Decimeter, 1.0},   {UNIT_Inch, 1.0},
        {UNIT_Meter, 0.1 / 0.0254},     {UNIT_Foot, 12.0},       {UNIT_Centimeter, 1.0 / 2.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        store->unitGroup->UnitType = c.unit;
        // The default size is worked out at construction, so the decal must be made after the unit
        // is set.
        const qozRenderDecal fresh;
        EXPECT_NEAR(fresh.GetWidth(), c.expected, 1e-9);
        EXPECT_NEAR(fresh.GetHeight(), c.expected, 1e-9);
    }
}

TEST_P(DecalModes, NamesAndTablesAndTheDisplayName)
{
    EXPECT_EQ(DECAL_WrapModeStrToId("normal"), DECAL_WRAP_NORMAL);
    EXPECT_EQ(DECAL_WrapModeStrToId("Auto"), 0);
    // A trailing space is enough to make a name unknown, and unknown names give 0.
    EXPECT_EQ(DECAL_WrapModeStrToId("Normal "), 0);
    DECAL_MODETXT row{};
    EXPECT_EQ(DECAL_GetMaskModeData(2, row), 1);
    EXPECT_STREQ(row.name, "Factor");
    EXPECT_EQ(DECAL_GetMaskModeData(3, row), 0);
    char buffer[64];
    EXPECT_EQ(DECAL_LogoModeIdToStr(1004, buffer, 64), nullptr);
    // The size counts the terminating null, so a buffer size of 3 leaves room for two characters
    // of the name.
    EXPECT_STREQ(DECAL_CropModeIdToStr(2002, buffer, 3), "Ti");
    qozRenderDecal decal;
    // Filled beforehand so that a buffer left untouched would not pass for an empty name.
    char name[8] = "x";
    EXPECT_STREQ(decal.GetSubName(name, 1, 1), "");
    decal.SetMaskAsFactor(0.5);
    // With no buffer passed, the returned text is in storage the test does not own, so it is
    // copied into a string at once.
    const std::string sub = decal.GetSubName(nullptr, 0, 1);
    EXPECT_NE(sub.find("Factor_"), std::string::npos);
    EXPECT_NE(sub.find(std::to_string(decal.m_flags.id)), std::string::npos);
}

TEST_P(DecalModes, TextureFilesAreResolvedInTheTextureFolder)
{
    const fs::path textures = home.file(".local/share/kestro/PhotoRender/Textures/");
    fs::create_directories(textures);
    // A single byte that is no picture will do: the setter still returns 1, and this test is about
    // how the path is resolved.
    std::ofstream(textures / "Star.tga") << "x";
    // Called once the folder and the file exist, and before the decal first looks for a texture.
    FILE_ResetFolderState();
    qozRenderDecal decal;
    ASSERT_EQ(decal.SetMaskAsStencil("Star.tga"), 1);
    char path[256] = "";
    decal.MaskShader().GetArg("file name", path, sizeof path);
    // The shader is given the full path, while the decal reports the bare file name.
    EXPECT_EQ(std::string(path), (textures / "Star.tga").string());
    EXPECT_STREQ(decal.GetMaskStencil(), "Star.tga");
    // The folder part is dropped and the call still returns 1, although the test makes no file of
    // that name.
    ASSERT_EQ(decal.SetLogoAsImage("/other/machine/Picture.png"), 1);
    EXPECT_STREQ(decal.GetLogoImage(), "Picture.png");
    decal.SetMaskAsFactor(1.0);
    EXPECT_STREQ(decal.GetMaskStencil(), "");
    char buffer[16] = "junk";
    EXPECT_STREQ(qozRenderDecal::_FixTextureFileName("", buffer, sizeof buffer), "");
    // A name that is not found in the texture folder comes back unchanged.
    EXPECT_STREQ(qozRenderDecal::_FixTextureFileName("Absent.tga", buffer, sizeof buffer), "Absent.tga");
}

INSTANTIATE_TEST_SUITE_P(Modes, DecalModes, testing::Values(Mode::Library, Mode::Emulated), modeName);

// --- The mask made from a picture with transparency ----------------------------

class DecalMaskFile : public kestro_test::DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        // 4 x 2 pixels: alpha 0, 64, 128, 255 in each row, colours of their own.
        FIBITMAP* b = FreeImage_Allocate(4, 2, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        for (unsigned y = 0; y < 2; ++y) {
            // FreeImage stores rows from the bottom up; both rows are the same here, so the order
            // cannot affect the result.
            BYTE* line = FreeImage_GetScanLine(b, int(y));
            for (unsigned x = 0; x < 4; ++x) {
                // The reds 0, 40, 80, 120 differ from the alphas, so a mask made from the wrong
                // channel would miss the expected values.
                line[x * 4 + FI_RGBA_RED] = BYTE(40 * x);
                line[x * 4 + FI_RGBA_GREEN] = 200;
                line[x * 4 + FI_RGBA_BLUE] = 30;
                line[x * 4 + FI_RGBA_ALPHA] = kAlpha[x];
            }
        }
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, b, (textures / "my.logo.png").c_str(), 0));
        FreeImage_Unload(b);
    }
    // The red of each pixel of the first row of an image file.
    static std::vector<int> reds(const fs::path& path)
    {
        PictClass picture(path.c_str(), false);
        std::vector<int> out;
        // An empty result stands for a file that could not be loaded, so callers check the size
        // before they index.
        if (picture.invalid || picture.pixels == nullptr) return out;
        for (int x = 0; x < picture.width; ++x) out.push_back(picture.pixels[size_t(x) * 4]);
        return out;
    }
    static constexpr BYTE kAlpha[4] = {0, 64, 128, 255};
    fs::path textures;
    render_testing::ShaderModes modes{Mode::Library};
};

TEST_F(DecalMaskFile, TheMaskIsTheAlphaTimesTheFactorInRedAndTheLogoThePicture)
{
    qozRenderDecal decal;
    ASSERT_EQ(decal.ExtractMaskFromFile("my.logo.png", 0.5), 1);
    // The stem ends at the base name's last ".".
    ASSERT_TRUE(fs::exists(textures / "my.logoMask.jpg"));
    ASSERT_TRUE(fs::exists(textures / "my.logoLogo.jpg"));
    const std::vector<int> red = reds(textures / "my.logoMask.jpg");
    // An assertion, not an expectation: the loop below indexes four values and must not run on a
    // shorter vector.
    ASSERT_EQ(red.size(), 4u);
    // JPEG keeps the values to within a few steps even at its best quality.
    for (size_t x = 0; x < 4; ++x) EXPECT_NEAR(red[x], int(kAlpha[x] * 0.5), 6) << x;
    EXPECT_EQ(decal.GetMaskMode(), DECAL_MASK_STENCIL);
    EXPECT_STREQ(decal.GetMaskStencil(), "my.logoMask.jpg");
    EXPECT_EQ(decal.GetLogoMode(), DECAL_LOGO_IMAGE);
    EXPECT_STREQ(decal.GetLogoImage(), "my.logoLogo.jpg");
    // No mask file existed beforehand, so no question was put to the user.
    EXPECT_EQ(shows, 0);
}

TEST_F(DecalMaskFile, AnExistingMaskIsReplacedOnlyWithTheUsersYes)
{
    std::ofstream(textures / "my.logoMask.jpg") << "the user's own";
    qozRenderDecal decal;
    // The answer is set up before the call, because the question is asked and answered inside
    // ExtractMaskFromFile.
    answer({pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(decal.ExtractMaskFromFile("my.logo.png", 1.0), 0);
    EXPECT_EQ(shows, 1);
    std::ifstream in(textures / "my.logoMask.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own");
    // Cancelling stops the whole extraction: the logo file is not written either, and the decal
    // keeps its modes.
    EXPECT_FALSE(fs::exists(textures / "my.logoLogo.jpg"));
    EXPECT_EQ(decal.GetMaskMode(), 0);
    // With the user's yes both are written.
    answer({pressButton(SYS_OID_OK)});
    EXPECT_EQ(decal.ExtractMaskFromFile("my.logo.png", 1.0), 1);
    // Four reds can be read only from a real picture, so the user's text has been replaced.
    EXPECT_EQ(reds(textures / "my.logoMask.jpg").size(), 4u);
}

TEST_F(DecalMaskFile, APictureThatCannotBeLoadedChangesNothing)
{
    std::ofstream(textures / "broken.png") << "not an image";
    qozRenderDecal decal;
    // A file with unreadable content and a missing file fail alike, before an output file is
    // written or a mode is set.
    EXPECT_EQ(decal.ExtractMaskFromFile("broken.png", 1.0), 0);
    EXPECT_EQ(decal.ExtractMaskFromFile("absent.png", 1.0), 0);
    EXPECT_FALSE(fs::exists(textures / "brokenMask.jpg"));
    EXPECT_EQ(decal.GetMaskMode(), 0);
    EXPECT_EQ(decal.GetLogoMode(), 0);
}

} // namespace
