// The Claris CAD layout's decoders on files the tests build: the magic and
// prefix, 16.16 values, text styles, pens, colour words, skipped objects,
// and bounded reads that refuse what points past its block.
#include "exchange/claris_format.h"

#include <gtest/gtest.h>

#include <climits>

#include "claris_files.h"
#include "exchange/claris_reader.h"

using namespace claris_testing;
using ClarisCad::ClarisCADFile;

namespace {

// Top 10, left 20, bottom 30 and right 60 points. The four values differ, so a test that mixes up
// two sides gets a wrong coordinate.
const Rect kBox{10, 20, 30, 60};

// No pens are set and the object keeps pen 0, so the line runs through the corners of its extents
// without a pen inset.
File oneLine(const Bytes& magic = "CAD2", bool prefix = false)
{
    File f;
    f.magic = magic;
    f.prefix = prefix;
    f.layers.push_back({{object(2, kBox)}});
    return f;
}

// Both results stay 0 until their step runs, so a refused Read also leaves parsed at 0. The file
// is held here because the tests look into its header and records after parse returns.
struct Parsed {
    int read = 0;
    int parsed = 0;
    std::unique_ptr<ClarisCADFile> file;
};

// Parse runs only once Read has accepted the bytes. A test of a parse failure therefore has to
// assert read as 1 first, or it could not tell the two refusals apart.
Parsed parse(const Bytes& bytes)
{
    Parsed p;
    p.file = std::make_unique<ClarisCADFile>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    p.read = p.file->Read();
    if (p.read) p.parsed = p.file->Parse();
    return p;
}

TEST(ClarisFormatTest, BothMagicsReadAlikeWithAndWithoutThePrefix)
{
    struct Case {
        const char* magic;
        bool prefix;
    } cases[] = {{"CAD2", false}, {"MDCA", false}, {"CAD2", true}, {"MDCA", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.magic) + (c.prefix ? " after the prefix" : ""));
        // The prefix is 128 bytes put in front of the header, which moves everything after it, so
        // the line's coordinates below also check that later offsets take it into account.
        Parsed p = parse(build(oneLine(c.magic, c.prefix)));
        ASSERT_EQ(p.read, 1);
        ASSERT_EQ(p.parsed, 1);
        EXPECT_EQ(p.file->Header().prefixed, c.prefix);
        ASSERT_EQ(p.file->Records().Qty(), 1);
        // The cast comes before the kind is known; the assertion on the next line has to pass
        // before any field of EntLine is read.
        const auto* line = static_cast<const ClarisCad::EntLine*>(p.file->Records().At(0));
        ASSERT_EQ(line->kind, ClarisCad::kEntLine);
        // Points become inches at 72 to the inch, and the vertical axis turns over: left 20 gives
        // x = 20/72, bottom 30 gives y = -30/72.
        EXPECT_NEAR(line->start.x, 20.0 / 72, 1e-12);
        EXPECT_NEAR(line->end.y, -30.0 / 72, 1e-12);
    }
    EXPECT_EQ(parse(build(oneLine("CADX"))).read, 0);
    EXPECT_EQ(parse(build(oneLine("CADX", true))).read, 0);
}

TEST(ClarisFormatTest, FixedValuesKeepTheirFractionInDoublePrecision)
{
    // The word is signed: 0xFFFF8000 is -32768, and -32768 / 65536 = -0.5. Likewise 0x00018000 is
    // 98304, which gives 1.5.
    EXPECT_EQ(ClarisCad::Fixed(int32_t(0xFFFF8000u)), -0.5);
    EXPECT_EQ(ClarisCad::Fixed(int32_t(0x00018000)), 1.5);
    EXPECT_EQ(ClarisCad::Fixed(fix(300.25)), 300.25);
    // A point at 300.25 points keeps its fraction in the model: single
    // precision would be off by some 1e-7 inch.
    File f;
    // Quarters, eighths and sixteenths of a point are exact in 16.16, so the 1e-12 tolerance
    // covers only the arithmetic of the conversion.
    f.layers.push_back({{object(2, {300.25, 300.25, 400.125, 500.0625})}});
    Parsed p = parse(build(f));
    ASSERT_EQ(p.parsed, 1);
    const auto* line = static_cast<const ClarisCad::EntLine*>(p.file->Records().At(0));
    EXPECT_NEAR(line->start.x, 300.25 / 72, 1e-12);
    EXPECT_NEAR(line->start.y, -300.25 / 72, 1e-12);
    EXPECT_NEAR(line->end.x, 500.0625 / 72, 1e-12);
    EXPECT_NEAR(line->end.y, -400.125 / 72, 1e-12);
}

TEST(ClarisFormatTest, TextStylesAndPensGiveTheirFields)
{
    File f = oneLine();
    f.styles = {{7, 0, 9}, {3, 1, 12}};
    f.pens = {2.0};
    Parsed p = parse(build(f));
    ASSERT_EQ(p.read, 1);
    const ClarisCad::DBaseRec& d = p.file->Document();
    EXPECT_EQ(d.NumTextStyles(), 2);
    // Style indexes count from 0, so index 1 is the second style, {3, 1, 12}.
    EXPECT_EQ(d.StFont(1), 3);
    EXPECT_EQ(d.StFace(1), 1);
    EXPECT_EQ(d.StSize(1), 12);
    // A style index outside the table gives zeros.
    EXPECT_EQ(d.StFont(2), 0);
    EXPECT_EQ(d.StSize(-1), 0);

    // Pen numbers count from 1, unlike styles: pen 1 is the table's first entry, 2 points wide.
    // Pen 0 and pen 2, which is past the table, have no width. The half width is a 16.16 word, the
    // full width a double in points.
    struct Case {
        int pen;
        double full;
        int32_t half;
    } cases[] = {{0, 0.0, 0}, {1, 2.0, fix(1.0)}, {2, 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        ClarisCad::DPObj obj;
        obj.pen = uint8_t(c.pen);
        EXPECT_EQ(d.FullPenWidth(obj), c.full);
        EXPECT_EQ(d.PenWidth(obj), c.half);
    }
}

TEST(ClarisFormatTest, TheColourWordGivesAnIndexOnlyWithItsFlag)
{
    // Bit 0x4000 is the flag and the low byte the index. 0x0005 lacks the flag and gives 0; in
    // 0xC103 the bits 0x8000 and 0x0100 are ignored, which leaves 3.
    struct Case {
        uint16_t word;
        int index;
    } cases[] = {{0x4005, 5}, {0x0005, 0}, {0x40FF, 255}, {0xC103, 3}};
    for (const Case& c : cases) {
        ClarisCad::DPObj obj;
        obj.colour = c.word;
        EXPECT_EQ(obj.ColorIndex(), c.index) << std::hex << c.word;
    }
}

TEST(ClarisFormatTest, ObjectsOfOtherTypesAndDeletedObjectsAreSkipped)
{
    File f;
    // Only the last object, a point, may survive. The deleted type 26 has no matching 27, so a
    // reader that still opened a group for it would not leave the point as the one top-level
    // record.
    f.layers.push_back({{object(9, kBox), object(28, kBox), object(2, kBox, kDeleted), object(14, kBox, kDeleted),
                         object(26, kBox, kDeleted), object(1, kBox, kDeleted), object(14, kBox)}});
    Parsed p = parse(build(f));
    ASSERT_EQ(p.parsed, 1);
    ASSERT_EQ(p.file->Records().Qty(), 1);
    EXPECT_EQ(p.file->Records().At(0)->kind, ClarisCad::kEntPoint);
}

TEST(ClarisFormatTest, AHeaderOrRecordCutShortIsRefused)
{
    File cut = oneLine();
    cut.headerSize = 200;
    EXPECT_EQ(parse(build(cut)).read, 0);
    // 668 bytes: header 256, fixed part 244, one layer record of 128, 4 each for blocks 6 and 7,
    // and one object of 32. Without pens or styles block 1 starts at 500, so the cut at 510 falls
    // inside the layer record.
    const Bytes whole = build(oneLine());
    // Cut inside the fixed part, the tables, block 1 and the object data.
    for (size_t size : {size_t(256), size_t(300), size_t(256 + 244 + 10), whole.size() - 1}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(parse(whole.substr(0, size)).read, 0);
    }
    EXPECT_EQ(parse(whole).read, 1);
}

TEST(ClarisFormatTest, SizesAndCountsPastTheirBlocksRefuseTheFile)
{
    struct Case {
        const char* what;
        size_t at;
        int64_t value;
    };
    const Bytes whole = build(oneLine());
    const size_t layerRecord = kFixedAt + 244;
    // Each case overwrites one 32-bit word of a good file, so the refusal comes from that word.
    // The layer count is the low half of the word at the fixed part's start: 0x00027FFF asks for
    // 32767 layers where block 1 holds one.
    const Case cases[] = {
        {"block 1 past the file", blockSizeAt(1), INT32_MAX},
        {"block 6 past the file", blockSizeAt(6), 0xFFFFFFFFll},
        {"block 9 past the file", blockSizeAt(9), 16},
        {"more layers than block 1 holds", kFixedAt, 0x00027FFF},
        {"objects past the layer's data", layerRecord + 8, INT32_MAX},
        {"a negative object count", layerRecord + 8, -1},
        {"layer data past the file", layerRecord + 120, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = whole;
        set32(bytes, c.at, c.value);
        EXPECT_EQ(parse(bytes).read, 0);
    }
}

TEST(ClarisFormatTest, IndexWordsOutsideTheirBlockRefuseTheParse)
{
    struct Case {
        const char* what;
        Object obj;
        int32_t data;  // replaces the index word's offset when not 0
    };
    // The block sizes stay consistent here, so Read succeeds and the fault appears when Parse
    // follows the index. The type 6 case gives an arc, whose record takes 52 bytes, the 40 bytes
    // of a rectangle's record.
    const Case cases[] = {
        {"an index offset past block 6", withExt(object(3, kBox), rctExt(kBox)), INT32_MAX},
        {"a negative index offset", withExt(object(3, kBox), rctExt(kBox)), -4},
        {"a record shorter than its kind", withExt(object(6, kBox), rctExt(kBox)), 0},
        {"a polygon whose length runs past the block", withExt(object(8, kBox), rctExt(kBox, 0, 0, INT32_MAX)), 0},
        {"a polygon length shorter than its header", withExt(object(8, kBox), rctExt(kBox, 0, 0, 4)), 0},
        {"characters past block 7", withText(withExt(object(1, kBox), textExt(0, 30000, 0)), "abc"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        File f;
        f.layers.push_back({{c.obj}});
        Bytes bytes = build(f);
        // The data word is at offset 24 of the 32-byte object header, and the file ends with that
        // header, hence 8 bytes from the end.
        if (c.data != 0) {
            // The object header's data word, in the layer data at the end.
            set32(bytes, bytes.size() - 8, c.data);
        }
        Parsed p = parse(bytes);
        ASSERT_EQ(p.read, 1);
        EXPECT_EQ(p.parsed, 0);
    }
}

TEST(ClarisFormatTest, ACursorNeverReadsPastItsEnd)
{
    const uint8_t bytes[] = {0x12, 0x34, 0x56};
    ClarisCad::Cursor c(bytes, sizeof bytes);
    EXPECT_EQ(c.Short(), 0x1234);
    // One byte is left where four are needed: the read gives 0, marks the cursor failed and does
    // not consume the byte.
    EXPECT_EQ(c.Long(), 0);
    EXPECT_TRUE(c.Failed());
    EXPECT_EQ(c.Left(), 1u);
    EXPECT_TRUE(ClarisCad::Cursor(bytes, 3).Sub(2, 2).Failed());
    // SIZE_MAX + 2 wraps round to 1, so a check that simply added offset and length would accept
    // this range. Sub(1, 2) below ends exactly at the third byte and is allowed.
    EXPECT_TRUE(ClarisCad::Cursor(bytes, 3).Sub(SIZE_MAX, 2).Failed());
    EXPECT_FALSE(ClarisCad::Cursor(bytes, 3).Sub(1, 2).Failed());
}

}  // namespace
