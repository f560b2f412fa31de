/*
 * Checks the settings that a dimension standard gives a record, first from the built-in values and
 * then from a table of standards. One list of field readers is paired by position with rows of
 * expected numbers, so a single loop compares whole records. The table tests build a local
 * DimStdDefs from freshly initialised records, point the global gDimStdDefs at it, and set the
 * global back to null before the table is destroyed. With the global set, DIMEN_StandardInitData
 * and DIMEN_GetStandard work from the table's entries. The last test looks items up in a table
 * directly, without the global.
 */
#include "dimensions/dimension_standards.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dimension_fixture.h"

namespace {

using StandardsTest = DimensionTest;

// The fields a standard sets, in the order of the rows below.
struct Field {
    const char* name;
    // Returns double for integer fields too, so that one EXPECT_NEAR serves the whole list; the
    // small integers used here are exact as doubles. The lambdas below capture nothing, which is
    // what lets them convert to a plain function pointer.
    double (*read)(const DimenStruct&);
};
// The position is the only link between a reader and its expected number. Moving an entry without
// moving the same column in the rows below would compare unrelated fields.
const Field kFields[] = {
    {"arrowType", [](const DimenStruct& s) { return double(s.arrowType); }},
    {"arrowHeight", [](const DimenStruct& s) { return s.arrowHeight; }},
    {"arrowWidth", [](const DimenStruct& s) { return s.arrowWidth; }},
    {"arrowLeader", [](const DimenStruct& s) { return s.arrowLeader; }},
    {"witnessOver", [](const DimenStruct& s) { return s.witnessOver; }},
    {"witnessGap", [](const DimenStruct& s) { return s.witnessGap; }},
    {"textOffset", [](const DimenStruct& s) { return s.textOffset; }},
    {"nextOffset", [](const DimenStruct& s) { return s.nextOffset; }},
    {"firstOffset", [](const DimenStruct& s) { return s.firstOffset; }},
    {"textPlacement", [](const DimenStruct& s) { return double(s.textPlacement); }},
    {"dimLeadingZeros", [](const DimenStruct& s) { return double(s.dimLeadingZeros); }},
    {"dimTrailingZeros", [](const DimenStruct& s) { return double(s.dimTrailingZeros); }},
    {"tolLeadingZeros", [](const DimenStruct& s) { return double(s.tolLeadingZeros); }},
    {"tolTrailingZeros", [](const DimenStruct& s) { return double(s.tolTrailingZeros); }},
    {"dimLineInside", [](const DimenStruct& s) { return double(s.dimLineInside); }},
    {"tolTextPercent", [](const DimenStruct& s) { return s.tolTextPercent; }},
    {"tolUpper", [](const DimenStruct& s) { return s.tolUpper; }},
    {"tolLower", [](const DimenStruct& s) { return s.tolLower; }},
    {"toleranceType", [](const DimenStruct& s) { return double(s.toleranceType); }},
    {"dimFlags", [](const DimenStruct& s) { return double(s.dimFlags); }},
    {"dimStandard", [](const DimenStruct& s) { return double(s.dimStandard); }},
    {"dimNumDecimals", [](const DimenStruct& s) { return double(s.dimNumDecimals); }},
    {"witnessEnd", [](const DimenStruct& s) { return double(s.witnessEnd); }},
    {"textHeight", [](const DimenStruct& s) { return s.textHeight; }},
    {"font", [](const DimenStruct& s) { return double(s.font); }},
};
// Also sizes the array in StandardCase, so a row with too many numbers does not compile.
constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];
// About 0.0417. Written as a quotient because a rounded decimal would miss the 1e-12 tolerance of
// the comparison.
constexpr double k24 = 1.0 / 24.0;

struct StandardCase {
    // The id passed in, not always the one stored: the row for 42 expects dimStandard 0.
    unsigned short requested;
    // Read by position: the third number of the row for standard 3, 0.38, is its arrowWidth. A row
    // that is too short still compiles and its missing numbers become 0, so a field added to
    // kFields needs a number in each row.
    double values[kFieldCount];
};
// One row per standard: the nine built-in ones and, through an unknown id,
// the "none" column.
const StandardCase kCases[] = {
    {1, {1, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, 0, 1, 3, 1, 0.25, 32000}},
    {2, {1, 0.125, 0.25, 0.197, 0.049, 0, 0.088, 0.276, 0.394, 3, 1, 0, 1, 0, 1, 0.7, 0.001, -0.001, 1, 0, 2, 3, 1, 0.25, 32000}},
    {3, {1, 0.125, 0.38, 0.375, 0.05, 0, 0.088, 0.375, 0.375, 3, 1, 0, 1, 0, 0, 1.0, 0.001, -0.001, 1, 0, 3, 3, 1, 0.25, 32000}},
    {4, {1, 0.125, 0.28, 0.197, 0.049, 0, 0.088, 0.276, 0.394, 3, 1, 0, 1, 0, 1, 0.7, 0.001, -0.001, 1, 0, 4, 3, 1, 0.25, 32000}},
    {5, {6, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 3, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, 0, 5, 3, 1, 0.25, 32000}},
    {6, {1, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, 0, 6, 3, 1, 0.25, 32000}},
    {7, {1, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, 0, 7, 3, 1, 0.25, 32000}},
    {8, {1, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, 4, 8, 3, 1, 0.25, 32000}},
    {9, {1, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 9, 0x40, 9, 3, 1, 0.25, 32000}},
    {42, {1, k24, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0, 0.001, -0.001, 1, 0, 0, 3, 1, 0.25, 32000}},
};

}  // namespace

TEST_F(StandardsTest, EveryStandardStartsWithItsOwnValues)
{
    for (const StandardCase& c : kCases) {
        DimenStruct rec;
        DIMEN_InitDimenStruct(&rec, c.requested);
        // The message names both the standard and the field, since a failure on this shared line
        // would otherwise not tell which of the pairs was wrong.
        for (size_t f = 0; f < kFieldCount; ++f)
            EXPECT_NEAR(kFields[f].read(rec), c.values[f], 1e-12) << "standard " << c.requested << ", " << kFields[f].name;
    }
}

TEST_F(StandardsTest, ToleranceTypeFourStartsEveryStandardWithAPositiveLowerTolerance)
{
    // The initialiser also looks at the global record: with tolerance type 4 there, tolLower comes
    // out as 0.001, where the rows above expect -0.001.
    gDimenData.toleranceType = 4;
    for (unsigned short id = 1; id <= 9; ++id) {
        DimenStruct rec;
        DIMEN_InitDimenStruct(&rec, id);
        EXPECT_DOUBLE_EQ(rec.tolLower, 0.001) << "standard " << id;
    }
}

TEST_F(StandardsTest, TableEntriesOneToFiveKeepTheRecordsDecimalsAndWitnessSwitches)
{
    DimStdDefs table;
    // Both entries get the same three changes, so the differences checked below can come only from
    // the entry's id.
    for (unsigned short id : {3, 6}) {
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.data, id);
        item.data.dimNumDecimals = 5;
        item.data.witnessEnd = 1;
        item.data.textPlacement = 4;
        std::strcpy(item.data.stdLabel, id == 3 ? "ISO" : "Dual Side");
        table.Items().push_back(item);
    }
    gDimStdDefs = &table;
    const struct {
        unsigned short id;
        short decimals;
        unsigned short witnessEnd;
    } cases[] = {{3, 3, 0}, {6, 5, 1}};
    for (const auto& c : cases) {
        DimenStruct rec;
        // Standard 1 brings 3 decimals, and the witness switch is then turned off. Entry 3 leaves
        // both as they are, giving 3 and 0, while entry 6 overwrites them with its own 5 and 1.
        // The placement 4 is taken from either entry.
        DIMEN_InitDimenStruct(&rec, 1);
        rec.witnessEnd = 0;
        DIMEN_StandardInitData(&rec, c.id, 0);
        EXPECT_EQ(rec.dimStandard, c.id);
        EXPECT_EQ(rec.dimNumDecimals, c.decimals) << "entry " << c.id;
        EXPECT_EQ(rec.witnessEnd, c.witnessEnd) << "entry " << c.id;
        EXPECT_EQ(rec.textPlacement, 4) << "entry " << c.id << " sets its placement";
        EXPECT_STREQ(rec.stdLabel, c.id == 3 ? "ISO" : "Dual Side");
    }
    // The table is a local, so the global must let go of it before the test returns. The checks
    // above are EXPECT, not ASSERT, so a failed one still reaches this line.
    gDimStdDefs = nullptr;
}

TEST_F(StandardsTest, WithoutATableTheBuiltInValuesApply)
{
    DimenStruct rec;
    DIMEN_InitDimenStruct(&rec, 1);
    // Standard 2 is initialised with 3 decimals elsewhere, so a 5 that survives shows that
    // applying the standard to an existing record leaves this field alone.
    rec.dimNumDecimals = 5;
    DIMEN_StandardInitData(&rec, 2, 1);
    EXPECT_EQ(rec.dimStandard, 2);
    EXPECT_DOUBLE_EQ(rec.arrowWidth, 0.25);
    EXPECT_EQ(rec.textPlacement, 3);
    EXPECT_EQ(rec.dimNumDecimals, 5) << "the built-in values leave the decimals";
}

TEST_F(StandardsTest, AStandardMatchesUntilAComparedSettingChanges)
{
    DimStdDefs table;
    for (unsigned short id : {3, 7}) {
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.data, id);
        table.Items().push_back(item);
    }
    gDimStdDefs = &table;
    const struct {
        // The standard the record starts from, the one change made to it, and whether it still
        // counts as that standard. For 3 the placement, the witness gap and the scale flag are
        // compared but the arrow width is not. For 7 a new placement and arrow type still match.
        unsigned short standard;
        void (*change)(DimenStruct&);
        short matches;
    } cases[] = {
        {3, [](DimenStruct&) {}, 1},
        {3, [](DimenStruct& s) { s.textPlacement = 1; }, 0},
        {3, [](DimenStruct& s) { s.witnessGap = 0.5; }, 0},
        {3, [](DimenStruct& s) { s.dimFlags |= DIMFLAG_ScaleWithText; }, 0},
        {3, [](DimenStruct& s) { s.arrowWidth = 2; }, 1},
        {7, [](DimenStruct& s) {
             s.textPlacement = 4;
             s.arrowType = 8;
         },
         1},
    };
    for (const auto& c : cases) {
        DimenStruct rec;
        DIMEN_InitDimenStruct(&rec, c.standard);
        c.change(rec);
        // Passing a second argument selects the lookup by id. With one argument, Data takes a
        // position instead.
        EXPECT_EQ(DIMEN_StandardCompare(rec, table.Data(c.standard, nullptr)->data), c.matches)
            << "standard " << c.standard << ", case " << (&c - cases);
        // A record that no longer matches its standard reports 0, not the id still stored in it.
        EXPECT_EQ(DIMEN_GetStandard(rec), c.matches ? c.standard : 0);
    }
    gDimStdDefs = nullptr;
}

TEST_F(StandardsTest, TheTableFindsItemsByPositionAndId)
{
    DimStdDefs table;
    // The id 3 stands at positions 1 and 2, so the test can tell that a search by id stops at the
    // first.
    for (unsigned short id : {1, 3, 3}) {
        DimStdDefItem item;
        DIMEN_InitDimenStruct(&item.data, id);
        table.Items().push_back(item);
    }
    long at = -1;
    EXPECT_EQ(table.Data(3, &at), table.Data(1));
    EXPECT_EQ(at, 1);
    EXPECT_EQ(table.Data(9, &at), nullptr);
    // The long argument picks the lookup by position. Three items have positions 0 to 2, so 3 is
    // one past the end and gives null, although an item with the id 3 exists.
    EXPECT_EQ(table.Data(3L), nullptr);
    EXPECT_EQ(table.Data(-1L), nullptr);
}
