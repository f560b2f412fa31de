// Legacy texts and dimensions read into the document: multi-line texts
// stepped down by their line heights and aligned in their width, the
// fallback height, dimension texts split at '#', the linear kinds, and
// radial and angular dimensions measuring what their records' points span.
#include <array>
#include <memory>
#include <optional>

#include "annotation/text.h"
#include "dimensions/dimension.h"
#include "exchange/legacy_read.h"
#include "legacy_read_fixture.h"

using namespace legacy_testing;

namespace {

// Both helpers cast with static_cast on the strength of the entity type that ofType filtered by,
// so the type constant and the class must stay paired. They report a failed read with EXPECT,
// because ASSERT needs a function that returns void.
class LegacyAnnotationTest : public LegacyReadTest {
protected:
    std::vector<TextClass*> readTexts(const Writer& record)
    {
        EXPECT_EQ(read(writeFile("text.srx", {{"Model 1", {record}}})), 1);
        std::vector<TextClass*> out;
        for (EntData* e : ofType(ENT_TEXT)) out.push_back(static_cast<TextClass*>(e));
        return out;
    }
    // All records go into one model, and the results come back in the order of the records. The
    // radial and angular test indexes them on that basis.
    std::vector<DimenClass*> readDimensions(const std::vector<Writer>& records)
    {
        EXPECT_EQ(read(writeFile("dims.srx", {{"Model 1", records}})), 1);
        std::vector<DimenClass*> out;
        for (EntData* e : ofType(ENT_DIMENSION)) out.push_back(static_cast<DimenClass*>(e));
        return out;
    }
};

TEST_F(LegacyAnnotationTest, LinesStepDownByTheirHeightsWhateverTheirParagraphStyles)
{
    // anchors and heights run in step with the texts expected, not with the lines written: an
    // empty line has no entry in either.
    struct Case {
        const char* what;
        std::vector<TextLine> lines;
        std::array<double, 16> placement;
        std::vector<Pt3D> anchors;
        std::vector<double> heights;
    };
    // The record's top left corner is (1, 2), and a line's anchor lies one line height below the
    // previous one. Heights 0.5 and 0.125 thus give y = 2 - 0.5 = 1.5, then 1.5 - 0.125 = 1.375.
    // An empty line makes no text but still takes its step, so the third line stays at 1.25. A
    // height of -1 takes the height before it, or 1.0 when there is none. Under the quarter turn
    // the steps run along +x instead.
    const std::vector<Case> cases = {
        {"no paragraph styles", {{"one", 0.25f, {}}, {"two", 0.25f, {}}, {"three", 0.25f, {}}}, kAtOrigin,
         {{1, 1.75, 0}, {1, 1.5, 0}, {1, 1.25, 0}}, {0.25, 0.25, 0.25}},
        {"left-aligned", {{"one", 0.25f, 0}, {"two", 0.25f, 0}, {"three", 0.25f, 0}}, kAtOrigin,
         {{1, 1.75, 0}, {1, 1.5, 0}, {1, 1.25, 0}}, {0.25, 0.25, 0.25}},
        {"an empty second line", {{"one", 0.25f, 0}, {"", 0.25f, 0}, {"three", 0.25f, 0}}, kAtOrigin,
         {{1, 1.75, 0}, {1, 1.25, 0}}, {0.25, 0.25}},
        {"own heights", {{"one", 0.5f, {}}, {"two", 0.125f, {}}}, kAtOrigin, {{1, 1.5, 0}, {1, 1.375, 0}},
         {0.5, 0.125}},
        {"a height of -1 before any", {{"one", -1.0f, {}}, {"two", 0.25f, {}}}, kAtOrigin,
         {{1, 1, 0}, {1, 0.75, 0}}, {1.0, 0.25}},
        {"a height of -1 after one", {{"one", 0.5f, {}}, {"two", -1.0f, {}}}, kAtOrigin,
         {{1, 1.5, 0}, {1, 1, 0}}, {0.5, 0.5}},
        {"a turned record", {{"one", 0.25f, {}}, {"two", 0.25f, {}}}, kQuarterTurn, {{1.25, 2, 0}, {1.5, 2, 0}},
         {0.25, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document. Without this the texts of the earlier cases would be
        // counted again and the size check below would fail.
        for (EntData* e : live()) e->m_flags.deleted = 1;
        const std::vector<TextClass*> texts = readTexts(textRecord(c.lines, 5, c.placement));
        // This has to stop the test on a mismatch, since the loop indexes anchors and heights by
        // the texts' positions.
        ASSERT_EQ(texts.size(), c.anchors.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(near(texts[i]->GetPts(0), c.anchors[i])) << "line " << i << " at " << texts[i]->GetPts(0).x
                                                                 << ", " << texts[i]->GetPts(0).y;
            EXPECT_NEAR(texts[i]->GetHeight(nullptr, 1), c.heights[i], 1e-9) << "line " << i;
        }
    }
}

TEST_F(LegacyAnnotationTest, RightAndCentredLinesMoveAlongTheirWidth)
{
    // Alignment 1 is right and 2 is centred, in a record 5 wide whose left edge is at x = 1. A
    // text 2 wide would start at 1 + (5 - 2) = 4 when right-aligned and at 1 + (2.5 - 1) = 2.5
    // when centred.
    for (int16_t alignment : {1, 2}) {
        SCOPED_TRACE(alignment);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        const std::vector<TextClass*> texts = readTexts(textRecord({{"wide line", 0.25f, alignment}}, 5, kAtOrigin));
        ASSERT_EQ(texts.size(), 1u);
        // The width is asked of the text that was read, because it depends on the font and cannot
        // be written down as a constant.
        const double w = texts[0]->GetTextWidth();
        ASSERT_GT(w, 0);
        const double along = alignment == 1 ? 5 - w : 2.5 - w / 2;
        EXPECT_TRUE(near(texts[0]->GetPts(0), Pt3D(1 + along, 1.75, 0), 1e-6)) << texts[0]->GetPts(0).x;
        EXPECT_EQ(texts[0]->GetStyle(), 2);
    }
}

TEST_F(LegacyAnnotationTest, TheTextOfADimensionSplitsAtItsMark)
{
    // A null prefix or suffix means that no such text is expected.
    struct Case {
        const char* text;
        const char* prefix;
        const char* suffix;
    };
    // Without a mark the whole text becomes the prefix, and a lone mark leaves both sides empty.
    const Case cases[] = {{"a#b", "a", "b"}, {"#b", nullptr, "b"}, {"ab", "ab", nullptr}, {"#", nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        const auto dims = readDimensions({linearRecord(c.text, 1, {0, 0, 0}, {3, 0, 0}, {1.5, 1, 0})});
        ASSERT_EQ(dims.size(), 1u);
        TextClass* prefix = dims[0]->GetTextPtr(DIMEN_ItemPrefix);
        TextClass* suffix = dims[0]->GetTextPtr(DIMEN_ItemSuffix);
        // A missing text and an empty one count as the same here. The null test must come first,
        // as GetText is called through the pointer.
        EXPECT_EQ(prefix != nullptr && prefix->GetText()[0] != 0 ? std::string(prefix->GetText()) : "",
                  c.prefix != nullptr ? c.prefix : "");
        EXPECT_EQ(suffix != nullptr && suffix->GetText()[0] != 0 ? std::string(suffix->GetText()) : "",
                  c.suffix != nullptr ? c.suffix : "");
    }
}

TEST_F(LegacyAnnotationTest, LinearKindsTakeTheirCodesAndSettings)
{
    // Kind 0 measures the height, 1 the width and 2 the true distance. Kind 4 lets the direction
    // decide: along x it becomes 77 with value 3, along y 78 with value 4, and along z it gives no
    // dimension. Kinds 3, 6 and -1 give none either.
    struct Case {
        int16_t kind;
        Pt3D direction;
        int expected;  // 0 for no dimension
        double value;
    };
    // The points (0, 0) and (3, 4): 3 across, 4 up, 5 along.
    const Case cases[] = {{0, {1, 0, 0}, 78, 4}, {1, {1, 0, 0}, 77, 3}, {2, {1, 0, 0}, 79, 5}, {3, {1, 0, 0}, 0, 0},
                          {4, {1, 0, 0}, 77, 3}, {4, {0, 1, 0}, 78, 4}, {4, {0, 0, 1}, 0, 0}, {6, {1, 0, 0}, 0, 0},
                          {-1, {1, 0, 0}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " direction " << c.direction.y);
        for (EntData* e : live()) e->m_flags.deleted = 1;
        const auto dims = readDimensions({linearRecord("", c.kind, {0, 0, 0}, {3, 4, 0}, {-1, 6, 0}, c.direction)});
        if (c.expected == 0) {
            // The read itself must still answer 1, which readDimensions checks: a kind that is not
            // taken over costs its own dimension and not the file.
            EXPECT_TRUE(dims.empty());
            continue;
        }
        ASSERT_EQ(dims.size(), 1u);
        DimenClass* d = dims[0];
        EXPECT_EQ(d->Kind(), c.expected);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-9);
        // The tolerance is 1e-7 because 0.1 held as a float is off by about 1.5e-9, which 1e-9
        // would refuse. The arrow sizes 0.125 and 0.0625 are exact in binary and can be checked
        // more tightly.
        EXPECT_NEAR(d->TolUpper(), 0.1, 1e-7);
        EXPECT_NEAR(d->TolLower(), -0.05, 1e-7);
        EXPECT_EQ(d->DimNumDecimals(), 2);
        EXPECT_EQ(d->TolNumDecimals(), 4);
        EXPECT_EQ(d->ArrowType(), 2);
        EXPECT_NEAR(d->ArrowHeight(1), 0.125, 1e-9);
        EXPECT_NEAR(d->ArrowWidth(1), 0.0625, 1e-9);
        EXPECT_EQ(d->DimLeadingZeros(), 1);
        EXPECT_EQ(d->DimTrailingZeros(), 0);
        EXPECT_EQ(d->TolLeadingZeros(), 1);
        EXPECT_EQ(d->TolTrailingZeros(), 0);
        EXPECT_EQ(d->TextPlacement(), 4);
        EXPECT_EQ(d->ToleranceType(), 5);
        EXPECT_NEAR(d->TextHeight(1), 0.2, 1e-7);
    }
}

TEST_F(LegacyAnnotationTest, RadialAndAngularDimensionsMeasureTheirPoints)
{
    const auto dims = readDimensions({
        radialRecord(0, {1, 1, 0}, {4, 5, 0}, {6, 6, 0}),
        radialRecord(2, {0, 0, 0}, {0, 2, 0}, {1, 3, 0}),
        // Lines from (0, 0) towards (1, 0) and (1, 1): 45 degrees.
        angularRecord({Pt3D(2, 1, 0), {4, 0, 0}, {3, 3, 0}, {}, {}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
        // The ends meet no line; the alternative ends give 90 degrees.
        angularRecord({Pt3D(1, 1, 0), {2, 0, 0}, {4, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
        // Parallel lines, parallel alternative ends: nothing.
        angularRecord({Pt3D(1, 1, 0), {2, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
    });
    // Five records leave four dimensions, as the last one yields nothing. The count is asserted
    // before the fixed indexes below are used.
    ASSERT_EQ(dims.size(), 4u);
    EXPECT_EQ(dims[0]->Kind(), 92);
    // The radius is the distance from (1, 1) to (4, 5): 3 across and 4 up give 5.
    EXPECT_NEAR(dims[0]->GetDimValue(), 5, 1e-9);
    EXPECT_EQ(dims[1]->Kind(), 94);
    // The points lie 2 apart and the value is twice that, since this kind measures a diameter.
    EXPECT_NEAR(dims[1]->GetDimValue(), 4, 1e-9);
    EXPECT_EQ(dims[2]->Kind(), 83);
    EXPECT_NEAR(dims[2]->GetDimValue(), 45, 1e-9);
    EXPECT_EQ(dims[3]->Kind(), 83);
    // The first pair of ends, (2, 0) and (4, 0), lies on one line through the centre, so the angle
    // comes from (2, 0) and (0, 2). Values are in degrees.
    EXPECT_NEAR(dims[3]->GetDimValue(), 90, 1e-9);
}

}  // namespace
