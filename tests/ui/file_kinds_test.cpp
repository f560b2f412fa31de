#include "ui/file_kinds.h"

#include <gtest/gtest.h>

#include "base/edition.h"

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
