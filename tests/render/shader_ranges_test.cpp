// Argument ranges of the library's constraints and the hints of the fix-up
// file.
#include "render/shader_ranges.h"

#include <fstream>

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using render_testing::Mode;

namespace {

// The fixture is built anew for each test. Its mode object is made before any shader in the test
// body and outlives them all, so the mode holds for as long as they exist.
class ShaderRanges : public testing::Test {
protected:
    render_testing::ShaderModes modes{Mode::Library};
};

TEST_F(ShaderRanges, RealRangesReportWhichBoundsApply)
{
    // Each row gives a number and a flag for both ends. The last row shows why the flags matter:
    // scale expects high 0 together with highOpen 1, and read as a plain 0 to 0 that range would
    // allow the value 0 alone.
    struct Case {
        unsigned int classId;
        const char* prototype;
        const char* argument;
        double low, high;
        short lowOpen, highOpen;
    } cases[] = {
        {SHADER_Reflectance, "mirror", "roughness", 0, 1, 0, 1},
        {SHADER_Reflectance, "mirror", "diffuse factor", 0, 1, 0, 0},
        {SHADER_Displacement, "rough", "scale", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        qozShader s(c.classId, c.prototype);
        // The starting values -9 and -1 match no expected result, so an output the call leaves
        // unwritten fails the comparisons below.
        double low = -9, high = -9;
        short lowOpen = -1, highOpen = -1;
        ASSERT_TRUE(s.GetArgRange(c.argument, low, lowOpen, high, highOpen, 0)) << c.argument;
        EXPECT_EQ(low, c.low) << c.argument;
        EXPECT_EQ(high, c.high) << c.argument;
        EXPECT_EQ(lowOpen, c.lowOpen) << c.argument;
        EXPECT_EQ(highOpen, c.highOpen) << c.argument;
    }
    qozShader image(SHADER_Color, "wrapped image");
    double low = -9, high = -9;
    short lowOpen = -1, highOpen = -1;
    // For an argument without a range the call returns false and leaves the caller's variables as
    // they were, which the two checks below confirm.
    EXPECT_FALSE(image.GetArgRange("file name", low, lowOpen, high, highOpen, 0));
    EXPECT_EQ(low, -9);
    EXPECT_EQ(lowOpen, -1);
}

TEST_F(ShaderRanges, IntegerRanges)
{
    qozShader spot(SHADER_Light, "spot");
    int low = 0, high = 0;
    short lowOpen = -1, highOpen = -1;
    // The type of the two bound variables picks the overload: int here, unsigned for the marble
    // and double in the test above.
    ASSERT_TRUE(spot.GetArgRange("shadow resolution", low, lowOpen, high, highOpen, 0));
    EXPECT_EQ(low, 16);
    EXPECT_EQ(high, 4096);
    EXPECT_EQ(lowOpen, 0);
    EXPECT_EQ(highOpen, 0);
    qozShader marble(SHADER_Color, "marble");
    unsigned int ulow = 0, uhigh = 0;
    ASSERT_TRUE(marble.GetArgRange("turbulence", ulow, lowOpen, uhigh, highOpen, 0));
    EXPECT_EQ(ulow, 1u);
    EXPECT_EQ(uhigh, 16u);
    // A spot does have a cone angle, but it is a DFLOAT argument, so the int form answers false.
    EXPECT_FALSE(spot.GetArgRange("cone angle", low, lowOpen, high, highOpen, 0));
}

TEST_F(ShaderRanges, VectorsRunFromMinusOneToOneAndPointsKeepTheirRange)
{
    qozShader plane(SHADER_TextureSpace, "arbitrary plane");
    Pt3D low, high;
    // Points carry one flag for each component at each end, so a range can differ from axis to
    // axis. The checker's offset below has flag 0 at index 1 but flag 1 at index 2.
    short lowOpen[3] = {-1, -1, -1}, highOpen[3] = {-1, -1, -1};
    ASSERT_TRUE(plane.GetArgRange("up", low, lowOpen, high, highOpen, 0));
    EXPECT_EQ(low.x, -1.0);
    EXPECT_EQ(high.z, 1.0);
    EXPECT_EQ(lowOpen[2], 0);
    EXPECT_EQ(highOpen[0], 0);
    qozShader checker(SHADER_Color, "checker");
    // The same variables are passed again, still holding -1 and 1 from the plane, so reading -5
    // and 5 shows that this call wrote them.
    ASSERT_TRUE(checker.GetArgRange("offset", low, lowOpen, high, highOpen, 0));
    EXPECT_EQ(low.y, -5.0);
    EXPECT_EQ(high.x, 5.0);
    EXPECT_EQ(lowOpen[1], 0);
    EXPECT_EQ(lowOpen[2], 1);
    EXPECT_EQ(highOpen[2], 1);
    // Belonging to a point type does not imply a range: origin has none and the call answers
    // false.
    EXPECT_FALSE(plane.GetArgRange("origin", low, lowOpen, high, highOpen, 0));
}

TEST_F(ShaderRanges, ColoursWithAndWithoutRange)
{
    testing_support::LogCapture log;
    qozShader checker(SHADER_Color, "checker");
    RGB8 low{9, 9, 9}, high{9, 9, 9};
    short lowOpen[3] = {-1, -1, -1}, highOpen[3] = {-1, -1, -1};
    // This argument has no range of its own, yet the byte form still answers true with 0 to 255,
    // the full span of a byte, and notes the gap in the log.
    ASSERT_TRUE(checker.GetArgRange("checker colour", low, lowOpen, high, highOpen, 0));
    EXPECT_EQ(low, (RGB8{0, 0, 0}));
    EXPECT_EQ(high, (RGB8{255, 255, 255}));
    EXPECT_EQ(lowOpen[0], 0);
    EXPECT_EQ(highOpen[0], 1);
    EXPECT_TRUE(log.contains("Color.checker.checker colour:COLOR arg without range")) << log.all();
    RGBFloat flow, fhigh;
    // The 7 is a marker. The float form makes up no range for the same argument, so it must return
    // false and leave the 7 in place.
    flow.red = 7;
    EXPECT_FALSE(checker.GetArgRange("checker colour", flow, lowOpen, fhigh, highOpen, 0));
    EXPECT_EQ(flow.red, 7);
    ASSERT_TRUE(checker.GetArgRange("colour", flow, lowOpen, fhigh, highOpen, 0));
    EXPECT_EQ(flow.red, 0.0);
    EXPECT_EQ(fhigh.blue, 1.0);
    // The capture still holds the message from the first call. Without clearing it the last check
    // would find that text and fail, although "colour" has a real range and logs nothing new.
    log.clear();
    ASSERT_TRUE(checker.GetArgRange("colour", low, lowOpen, high, highOpen, 0));
    EXPECT_FALSE(log.contains("without range"));
}

TEST_F(ShaderRanges, EnumerationValuesAreCountedThenCopiedIntoTheRoomGiven)
{
    qozShader point(SHADER_Light, "point");
    EXPECT_TRUE(point.HasRange("fall off", 0));
    // With no buffer and no room the call returns how many values exist, which lets a caller size
    // an array before asking again.
    EXPECT_EQ(point.GetArgRange("fall off", 0, nullptr, 0), 5u);
    // The call is told of room for three only. The fourth element is a guard whose 99 must
    // survive.
    unsigned int values[4] = {0, 0, 0, 99};
    // Once a buffer is given, the result is the number of values copied, 3, and not the 5 that
    // exist.
    EXPECT_EQ(point.GetArgRange("fall off", 0, values, 3), 3u);
    EXPECT_EQ(values[0], 1u);
    EXPECT_EQ(values[2], 3u);
    EXPECT_EQ(values[3], 99u);
    // An argument that is not an enumeration yields 0 even with a buffer, and HasRange agrees with
    // it.
    EXPECT_EQ(point.GetArgRange("location", 0, values, 3), 0u);
    EXPECT_FALSE(point.HasRange("location", 0));
}

// This is a plain TEST, since the fixture above would set library mode. The body makes its own
// mode object instead.
TEST(ShaderRangesEmulated, NoArgumentHasARangeButAColourGetsItsBytes)
{
    render_testing::ShaderModes modes(Mode::Emulated);
    qozShader mirror(SHADER_Reflectance, "mirror");
    double low = -9, high = -9;
    short lowOpen = -1, highOpen = -1;
    // The same roughness answers 0 to 1 in library mode. Here the call fails, so callers must cope
    // with a missing range.
    EXPECT_FALSE(mirror.GetArgRange("roughness", low, lowOpen, high, highOpen, 0));
    RGB8 clow, chigh;
    short lo[3], ho[3];
    EXPECT_TRUE(mirror.GetArgRange("specular colour", clow, lo, chigh, ho, 0));
    EXPECT_EQ(chigh, (RGB8{255, 255, 255}));
}

// Hints read from a fix-up file of the test's own.
class ShaderHints : public testing::Test {
protected:
    // Points the library at a fix-up file holding just the given text. The counter is raised
    // before use, so the first file is RenderFix1.ini and no path is written twice in a test. The
    // unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
    // closed before its path is handed on.
    void use(const std::string& text)
    {
        const std::string path = dir.file("RenderFix" + std::to_string(++files) + ".ini");
        std::ofstream(path) << text;
        SHADER_SetFixFilePath(path);
    }
    render_testing::ShaderModes modes{Mode::Library};
    testing_support::TempDir dir;
    int files = 0;
};

TEST_F(ShaderHints, SubTypesAreNamedWhateverTheirCase)
{
    // One section names a known sub-type in lower case, the other a word that is no sub-type. Both
    // apply to the wrapped image, the second through the star in place of the prototype.
    use("[Color.wrapped image.file name]\nArgSubType=strimagefile\n[Color.*.colour]\nArgSubType=nonsense\n");
    qozShader image(SHADER_Color, "wrapped image");
    unsigned int subType = 0;
    char name[32] = {};
    // The hint is found despite its case, and the name comes back in the library's own spelling,
    // not as the file wrote it.
    ASSERT_TRUE(image.GetArgSubType("file name", subType, 0, name, sizeof name));
    EXPECT_EQ(subType, 9u);
    EXPECT_STREQ(name, "StrImageFile");
    // An unusable hint makes the third argument count as the default. With 0 the call returns
    // false and sets subType to 0, replacing the 9 from before; with 12 it returns true and sets
    // 12.
    EXPECT_FALSE(image.GetArgSubType("colour", subType, 0, name, sizeof name));
    EXPECT_EQ(subType, 0u);
    EXPECT_TRUE(image.GetArgSubType("colour", subType, 12, name, sizeof name));
    EXPECT_EQ(subType, 12u);
    EXPECT_EQ(qozShader::SubTypeStrToId("FLOATVOLUME"), 15u);
    // Id 16 has no name, so the result is null; 15 above is still known.
    EXPECT_EQ(qozShader::SubTypeIdToStr(16, nullptr, 0), nullptr);
}

TEST_F(ShaderHints, ItemTextsFallBackToTheSectionAndNumber)
{
    // No section here fits the point light, so the item texts must come from the fallback.
    use("[Excluded Attributes]\n");
    qozShader point(SHADER_Light, "point");
    char text[32];
    // The third argument asks for a made-up text when none is found: the section pattern, then the
    // number padded to three digits, so 3 gives "(003)". With 0 the result is null, and a null
    // argument name gives null even when the fallback is asked for.
    EXPECT_STREQ(point.GetArgEnumItemStr("fall off", 3, 1, text, sizeof text), "*.*.*(003)");
    EXPECT_EQ(point.GetArgEnumItemStr("fall off", 3, 0, text, sizeof text), nullptr);
    EXPECT_EQ(point.GetArgEnumItemStr(nullptr, 3, 1, text, sizeof text), nullptr);

    // The wrapper made before this switch answers from the new file, so hints are looked up at
    // each call and not kept from its creation.
    SHADER_SetFixFilePath(render_testing::kFixFile);
    // Without a buffer the returned pointer still leads to the text.
    EXPECT_STREQ(point.GetArgEnumItemStr("fall off", 3, 1, nullptr, 0), "Inverse square");
}

TEST_F(ShaderHints, AClassSectionMappedToAnotherGivesEveryPrototypeItsHints)
{
    // The class section holds only a redirection. Sub-type and item text both come from the
    // section it names, where the key 1 is the number of the enumeration item.
    use("[Color.*.colour]\nMapToSection=Shared colour\n[Shared colour]\nArgSubType=ShColor\n1=First\n");
    for (const char* prototype : {"plain", "checker", "wood"}) {
        qozShader s(SHADER_Color, prototype);
        char text[32];
        EXPECT_STREQ(s.GetArgEnumItemStr("colour", 1, 0, text, sizeof text), "First") << prototype;
        unsigned int subType = 0;
        EXPECT_TRUE(s.GetArgSubType("colour", subType, 0, nullptr, 0)) << prototype;
        EXPECT_EQ(subType, 1u);
    }
    // The mapping belongs to Color alone. A reflectance shader finds nothing, and as the fallback
    // is switched off by the 0, the result is null.
    qozShader refl(SHADER_Reflectance, "mirror");
    char text[32];
    EXPECT_EQ(refl.GetArgEnumItemStr("colour", 1, 0, text, sizeof text), nullptr);
}

TEST_F(ShaderHints, TheNearestSectionIsTheMostSpecificOne)
{
    // The four sections run from exact to fully general, so each lookup below can show which one
    // wins when several would fit.
    use("[Color.plain.colour]\n[Color.*.colour]\n[*.*.colour]\n[*.*.*]\n");
    IniFile fix(SHADER_FixFilePath(), false);
    char section[64];
    EXPECT_STREQ(FindNearestIniSection(fix, section, sizeof section, "Color", "plain", "colour", 0),
                 "Color.plain.colour");
    // Wood has no section of its own, so the search widens from prototype to class. For a spot
    // light neither fits and the class becomes a star as well.
    EXPECT_STREQ(FindNearestIniSection(fix, section, sizeof section, "Color", "wood", "colour", 0), "Color.*.colour");
    EXPECT_STREQ(FindNearestIniSection(fix, section, sizeof section, "Light", "spot", "colour", 0), "*.*.colour");
    EXPECT_STREQ(FindNearestIniSection(fix, section, sizeof section, "Light", "spot", "to", 0), "*.*.*");
    // A last argument of 1 rules out the all-star section, the only one that fits "to", which
    // leaves null.
    EXPECT_EQ(FindNearestIniSection(fix, section, sizeof section, "Light", "spot", "to", 1), nullptr);
    // A null argument name is refused even though the all-star section exists.
    EXPECT_EQ(FindNearestIniSection(fix, section, sizeof section, "Light", "spot", nullptr, 0), nullptr);
}

}  // namespace
