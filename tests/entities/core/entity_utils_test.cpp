// Entity utility functions.
#include "entities/core/entity_utils.h"

#include <cstring>
#include <vector>

#include "platform/fonts.h"

#include "entity_test_support.h"

using namespace entity_testing;

namespace {

// These tests check the free helper functions that name entities, count them by state, find the
// fonts in use, handle bits of a short and place a point against a triangle. The fixture adds a
// strings table in which entry n reads "#n", so an expected name shows which entry was looked up.
// Tests that need a list or a hook install it in the process-wide variables, which the base
// fixture clears afterwards.
class EntUtilsTest : public EntityTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first: it deletes SS, and would take the new table with it if
        // the order were turned round.
        EntityTest::SetUp();
        SS = makeStrings();
    }
};

TEST_F(EntUtilsTest, TypeNamesComeFromTheStringsTableBySubType)
{
    struct Case {
        short type;
        short subType;
        unsigned int entry;
    };
    // A type with special sub types has its own entry for each: type 9 gives 5699 for sub type 3
    // and 3617 for 0. Types may share an entry, as 33 and 6 do.
    const Case cases[] = {
        {9, 3, 5699}, {9, 7, 2570}, {9, 0, 3617},   {2, 10, 3864}, {2, 1, 3611},  {8, 0, 3642},
        {8, 53, 5474}, {8, 9, 3643}, {10, 6, 3638}, {10, 1, 3639}, {17, 4, 399},  {17, 3, 2171},
        {33, 0, 3625}, {6, 0, 3625}, {14, 0, 3609}, {39, 0, 3609}, {40, 0, 4696}, {18, 0, 3631},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ENTU_TypeNameEntry(c.type, c.subType), c.entry) << c.type << "/" << c.subType;
}

TEST_F(EntUtilsTest, TypeNameTakesTheIdWhenItFits)
{
    char buffer[64];
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buffer, 64, 12), "#5699_12");
    // "#3617" and its terminator leave 8 - 6 - 2 = 0: no id.
    EXPECT_STREQ(ENTU_TypeToStr(9, 0, buffer, 8, 12), "#3617");
    // One byte more leaves 9 - 6 - 2 = 1 character, which the underscore takes, so no digit of the
    // id fits.
    EXPECT_STREQ(ENTU_TypeToStr(9, 0, buffer, 9, 12), "#3617_");
    // Id 0 means no id, so no underscore is added either.
    EXPECT_STREQ(ENTU_TypeToStr(9, 0, buffer, 64, 0), "#3617");
    char* shared = ENTU_TypeToStr(9, 0, nullptr, 0, 5);
    EXPECT_STREQ(shared, "#3617_5");
    delete SS;
    // SS is nulled after the delete because the fixture deletes it again, which does nothing on
    // null.
    SS = nullptr;
    EXPECT_STREQ(ENTU_TypeToStr(9, 0, buffer, 64, 0), "") << "a missing entry gives an empty name";
}

TEST_F(EntUtilsTest, UINameIsTheNameOrTheTypeName)
{
    TestEntity e(ENT_LINE);
    e.SetId(3);
    char buffer[40];
    EXPECT_STREQ(ENTU_GetUIName(e, buffer, sizeof buffer), "#3617_3");
    e.SetName("Axis");
    EXPECT_STREQ(ENTU_GetUIName(e, buffer, sizeof buffer), "Axis");
    TestEntity solid(ENT_SOLID);
    // The solid has no name of its own, so the name from the history hook is used in place of the
    // type name.
    ENT_Hooks().historyName = [](EntData&, char*, unsigned) -> const char* { return "Part A"; };
    EXPECT_STREQ(ENTU_GetUIName(solid, buffer, sizeof buffer), "Part A");
}

TEST_F(EntUtilsTest, CountsSelectEntitiesByState)
{
    EntListClass list;
    auto add = [&](unsigned char deleted, unsigned char owner, unsigned char selected, uint16_t layer) {
        auto* e = new TestEntity();
        e->m_flags.deleted = deleted;
        e->m_flags.ownerKind = owner;
        e->m_flags.selected = selected;
        e->m_flags.layerId = layer;
        list.Insert(e);
    };
    add(0, 0, 1, 1);
    add(0, 2, 0, 1);
    add(0, 1, 0, 1);
    // This is the only entity on layer 2 and it is marked deleted, so the count for that layer is
    // 0, though -1 still counts it among the five.
    add(1, 0, 1, 2);
    add(2, 1, 0, 1);
    thelist = &list;
    EXPECT_EQ(ENTU_Counts(-1, nullptr), 5);
    EXPECT_EQ(ENTU_Counts(-2, nullptr), 2);
    EXPECT_EQ(ENTU_Counts(-3, nullptr), 1);
    EXPECT_EQ(ENTU_Counts(-4, nullptr), 2);
    EXPECT_EQ(ENTU_Counts(1, &list), 2);
    EXPECT_EQ(ENTU_Counts(2, &list), 0);
    thelist = nullptr;
    EXPECT_EQ(ENTU_Counts(-1, nullptr), 0);
}

TEST_F(EntUtilsTest, TextFontsAreAskedOnlyOfTextDimensionsAndDecals)
{
    ENT_Hooks().textFontOf = [](const EntData*, short* font) -> short {
        *font = 21;
        return 1;
    };
    TestEntity text(ENT_TEXT), line(ENT_LINE);
    short font = -1;
    EXPECT_EQ(ENTU_UsesTextFonts(&line, &font), 0);
    EXPECT_EQ(font, -1);
    EXPECT_EQ(ENTU_UsesTextFonts(&text, &font), 1);
    EXPECT_EQ(font, 21);

    // The used marks go straight into the font table.
    const std::vector<FontTableData> saved = gFontTable.Entries();
    gFontTable.Clear();
    // The four fonts get the ids 1, 11, 21 and 31. The hook reports 21, so the entry at index 2 is
    // the one to be marked.
    for (short i = 0; i < 4; ++i) gFontTable.Add("Family", static_cast<short>(i * 10 + 1), 1, 1);
    EntListClass list;
    list.Insert(new TestEntity(ENT_TEXT));
    list.Insert(new TestEntity(ENT_TEXT));
    thelist = &list;
    EXPECT_EQ(ENTU_UpdateUsedFonts(), 2);
    EXPECT_EQ(gFontTable[2].menu, 1);
    EXPECT_EQ(gFontTable[1].menu, 0);
    EXPECT_EQ(gFontTable[3].menu, 0);
    gFontTable.Entries() = saved;
}

TEST_F(EntUtilsTest, ShortBitHelpers)
{
    // 5 and 6 share bit 2 but not bit 1, so a last argument of 1 asks for all bits of the mask and
    // 0 for at least one.
    EXPECT_EQ(ENTU_QryShortBitMask(0x0005, 0x0006, 1), 0);
    EXPECT_EQ(ENTU_QryShortBitMask(0x0005, 0x0006, 0), 1);
    short v = 0;
    ENTU_SetShortBitPos(v, 15, 1);
    EXPECT_EQ(ENTU_QryShortBitPos(v, 15), 1);
    ENTU_SetShortBitPos(v, 2, 1);
    ENTU_ClrShortBitPos(v, 15);
    EXPECT_EQ(v, 4);
    // A short has positions 0 to 15, so 16 is ignored and the value stays 4.
    ENTU_SetShortBitPos(v, 16, 1);
    EXPECT_EQ(v, 4);
}

TEST_F(EntUtilsTest, PointInTriangleIsStrict)
{
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    // The slanted edge is x + y = 4. The point (1, 1) sums to 2 and is inside, while (3, 3) sums
    // to 6 and is outside.
    EXPECT_EQ(Check(a, b, c, Pt3D(1, 1, 0)), 1);
    EXPECT_EQ(Check(a, c, b, Pt3D(1, 1, 0)), 1) << "either winding";
    EXPECT_EQ(Check(a, b, c, Pt3D(2, 0, 0)), 0) << "on an edge";
    EXPECT_EQ(Check(a, b, c, Pt3D(3, 3, 0)), 0);
    // The sign of the cross product decides: x with y points up and gives 1, the swapped order
    // points down and gives 0.
    EXPECT_EQ(CheckOrientation(Pt3D(1, 0, 0), Pt3D(0, 1, 0)), 1);
    EXPECT_EQ(CheckOrientation(Pt3D(0, 1, 0), Pt3D(1, 0, 0)), 0);
}

TEST_F(EntUtilsTest, DecalsNeedTwoDifferentEntities)
{
    TestEntity a(ENT_SOLID), b(ENT_SOLID);
    EXPECT_EQ(ENTU_CopyDecals(&a, &a), 0);
    EXPECT_EQ(ENTU_CopyDecals(nullptr, &b), 0);
    EXPECT_EQ(ENTU_CopyDecals(&a, &b), 0) << "no links, no decals";
}

}  // namespace
