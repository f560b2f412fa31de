#include "ui/file_kinds.h"

#include <gtest/gtest.h>

#include "base/edition.h"
#include "base/international_strings.h"

namespace {

class FileKindsTest : public testing::Test {
protected:
    void TearDown() override { BASE_SetEdition(qozEdition::Kestro); }
};

TEST_F(FileKindsTest, KindsGiveTheirExtensionsAndUnknownKindsAGenericOne)
{
    struct Case {
        short kind;
        const char* extension;
    } cases[] = {{3, ".dxf"},  {5, ".stl"},  {16, ".srx"}, {20, ".tga"}, {78, ".tga"}, {41, ".mov"},
                 {55, ".jou"}, {59, ".kx"},  {84, ".wbmp"}, {99, ".pl3"}, {0, ".unknown"}, {100, ".unknown"}};
    for (const Case& c : cases) EXPECT_EQ(FILE_KindExtension(c.kind), c.extension) << "kind " << c.kind;
}

TEST_F(FileKindsTest, TheNativeExtensionFollowsTheEdition)
{
    struct Case {
        qozEdition edition;
        const char* extension;
    } cases[] = {{qozEdition::Kestro, ".ke"}, {qozEdition::KestroCore, ".ke"}, {qozEdition::KestroShare, ".ke"},
                 {qozEdition::Druvo, ".dr"},  {qozEdition::Mirel, ".mi"},      {qozEdition::Other, ""}};
    for (const Case& c : cases) {
        BASE_SetEdition(c.edition);
        EXPECT_EQ(FILE_NativeExtension(), c.extension);
        EXPECT_EQ(FILE_KindExtension(1), c.extension);
    }
}

TEST_F(FileKindsTest, SaveNamesAreProposedByEditionAndKind)
{
    struct Case {
        qozEdition edition;
        const char* document;
        short kind;
        const char* proposal;
        const char* enforced;
    } cases[] = {
        {qozEdition::Druvo, "Part.dr", 5, "Part.stl", ".stl"},
        {qozEdition::Druvo, "Part", 5, "Part.stl", ".stl"},
        {qozEdition::Druvo, "Part.ke", 5, "Part.ke.stl", ".stl"},
        {qozEdition::Druvo, "Part.dr", 1, "Part.dr", ".dr"},
        {qozEdition::Druvo, "", 1, "untitled.dr", ".dr"},
        {qozEdition::Kestro, "Old.kx", 3, "Old.dxf", ".dxf"},
        {qozEdition::Kestro, "Old.KX", 3, "Old.dxf", ".dxf"},
        {qozEdition::Mirel, "Bracket.mi", 18, "Bracket.dwg", ".dwg"},
        // Only a whole extension is replaced, never a piece of a longer one.
        {qozEdition::Kestro, "plan.keys.ke", 5, "plan.keys.stl", ".stl"},
        // A name that has the kind's extension already keeps a single one.
        {qozEdition::Kestro, "drawing.dxf", 3, "drawing.dxf", ".dxf"},
        // An edition without a native extension appends; a bare name gives no extension to enforce.
        {qozEdition::Other, "Part", 5, "Part.stl", ".stl"},
        {qozEdition::Other, "Part", 1, "Part", ""},
    };
    for (const Case& c : cases) {
        BASE_SetEdition(c.edition);
        std::string enforced = "stale";
        EXPECT_EQ(FILE_ProposeSaveName(c.document, c.kind, &enforced), c.proposal) << c.document << " kind " << c.kind;
        EXPECT_EQ(enforced, c.enforced) << c.document;
    }
}

TEST_F(FileKindsTest, TheEnforcedExtensionIsAddedOnlyWhenMissing)
{
    EXPECT_EQ(FILE_WithExtension("drawing", ".dxf"), "drawing.dxf");
    EXPECT_EQ(FILE_WithExtension("drawing.dxf", ".dxf"), "drawing.dxf");
    EXPECT_EQ(FILE_WithExtension("drawing.DXF", ".dxf"), "drawing.DXF");
    EXPECT_EQ(FILE_WithExtension("dxf", ".dxf"), "dxf.dxf");
    EXPECT_EQ(FILE_WithExtension("drawing", ""), "drawing");
}

} // namespace

namespace {

TEST(DocIOFileTypes, ExtensionsAndKindsAreLookedUpInTheFileTypeTable)
{
    struct ExtCase {
        const char* extension;
        short type;
    } extensions[] = {{"BMP", 19}, {"bmp", 19}, {"x_t", 42}, {"prt", 103}, {"mov", 10}, {"dwg", 18},
                      {"dr", 1},   {"kx", 59},  {"jpeg", 22}, {"CATPart", 101}, {"xyz", -1}, {"", -1}, {"jou", -1}};
    for (const ExtCase& c : extensions) EXPECT_EQ(FILE_ExtToType(c.extension), c.type) << c.extension;

    struct TypeCase {
        short type;
        const char* extension;
        const char* description;
    } types[] = {{22, "jpeg", "JPEG"}, {69, "png", "PNG"}, {16, "srx", "Sarnix 3 (Binary)"},
                 {11, "???", "3DMF"},  {106, "ipt", "Inventor"}, {64, "dwg", "Autocad"}};
    for (const TypeCase& c : types) {
        ASSERT_NE(FILE_TypeToExt(c.type), nullptr) << c.type;
        EXPECT_STREQ(FILE_TypeToExt(c.type), c.extension);
        EXPECT_STREQ(FILE_TypeToDesc(c.type), c.description);
    }
    EXPECT_EQ(FILE_TypeToExt(100), nullptr);
    EXPECT_EQ(FILE_TypeToDesc(100), nullptr);
    EXPECT_EQ(FILE_TypeToExt(55), nullptr) << "the journal kind is the save dialog's only";
    // Into a caller's buffer, cut to fit.
    char small[3];
    EXPECT_STREQ(FILE_TypeToExt(22, small, sizeof small), "jpeg");
    EXPECT_STREQ(small, "jp");
}

TEST(DocIOFileTypes, LocalisedDescriptionsComeFromTheShippedStrings)
{
    InternationalString strings;
    ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
    InternationalString* saved = SS;
    SS = &strings;
    FILE_InitFileDescStrings();
    EXPECT_STREQ(FILE_TypeToDesc(0), strings.Str(5959));
    EXPECT_STREQ(FILE_TypeToDesc(66), strings.Str(5967));
    EXPECT_STREQ(FILE_TypeToDesc(67), strings.Str(5967));
    EXPECT_STREQ(FILE_TypeToDesc(80), strings.Str(5968));
    EXPECT_STRNE(FILE_TypeToDesc(0), "");
    EXPECT_STREQ(FILE_TypeToDesc(22), "JPEG") << "rows without a numbered text keep their own";
    SS = saved;
}

}  // namespace
