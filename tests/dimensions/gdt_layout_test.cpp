// The layout of a GD&T frame in the stick font: the anchor, where the
// frame hangs, the aligned limits and the compartment widths.
#include "dimensions/gdt_fixture.h"
#include "dimensions/kinds_support.h"

namespace {

using kinds_testing::near;

constexpr double kH = 0.25;  // the stick font: A = H, D = 0
constexpr double kA = kH;
constexpr double kL = 0.5;

// Sums all seven compartments. As `cellOrigin` is at the left end of the frame, `cellOrigin.x`
// plus this sum is the x of its right edge.
double frameWidth(const GDTDimData& g)
{
    return g.symbolWidth + g.toleranceWidth + g.modifierWidth + g.projZoneWidth + g.datumWidth[0] + g.datumWidth[1] +
           g.datumWidth[2];
}

TEST_F(GdtFrameTest, LeaderDrawnRightToLeftEndsTheFrameAtTheAnchor)
{
    GDTDimData g;
    // Without the callout the frame alone decides how far left the annotation starts, so its own
    // right edge must meet the anchor.
    g.suppress = 1;
    rowWithDatums(g.featureRows[0], "AB");
    // The arrow is at x = 10 and the elbow at x = 5, so the leader runs toward negative x and the
    // sign in `s` comes out below zero.
    auto d = frame(g, Pt3D(10, 0, 0), Pt3D(5, 2, 0));
    double s = 0;
    const Pt3D anchor = GDT_LeaderStartPt(*d, &s);
    EXPECT_LT(s, 0);
    EXPECT_TRUE(near(anchor, Pt3D(5 - kL, 2, 0)));
    EXPECT_TRUE(near(kinds_testing::displayPt(*d, 2), anchor, kinds_testing::kDisplayTol));
    EXPECT_NEAR(data(*d).cellOrigin.x + frameWidth(data(*d)), anchor.x, 1e-9);
}

TEST_F(GdtFrameTest, LongerCalloutEndsAtTheAnchorOfALeftwardLeader)
{
    GDTDimData g;
    g.tolFormat = 13;
    g.repeatQty = 12;
    g.value = 123.456;
    g.minMaxAvg = 4;
    g.reference = 1;
    g.featureRows[0].geomCharac = 1;
    auto d = frame(g, Pt3D(10, 0, 0), Pt3D(5, 2, 0));
    const Pt3D anchor = GDT_LeaderStartPt(*d, nullptr);
    const TextClass* ref = d->GetTextPtr(GDTSLOT_Reference);
    ASSERT_NE(ref, nullptr);
    // The reference text is the last one of the callout, so its start plus its width is where the
    // whole callout ends.
    const double calloutEnd = ref->GetPts(0).x + ref->GetTextWidth();
    EXPECT_NEAR(calloutEnd, anchor.x, 1e-9);
    EXPECT_LT(data(*d).cellOrigin.x + frameWidth(data(*d)), anchor.x) << "the frame is the shorter here";
}

TEST_F(GdtFrameTest, ElbowOnTheArrowPointCountsAsRightward)
{
    GDTDimData g;
    auto d = frame(g, Pt3D(3, 3, 0), Pt3D(3, 3, 0));
    // Starts at -1 so that the check for 0 below shows the call has written it. With no horizontal
    // run the sign is 0, and the anchor still goes to the right.
    double s = -1;
    EXPECT_TRUE(near(GDT_LeaderStartPt(*d, &s), Pt3D(3 + kL, 3, 0)));
    EXPECT_EQ(s, 0);
}

TEST_F(GdtFrameTest, SuppressedCalloutPutsTheShoulderThroughTheRowOrBetweenRows)
{
    struct Case {
        short style;
        double rowsAbove;  // rows above the shoulder
    };
    // A row is 2 * 0.25 = 0.5 high. Style 1 puts the origin 0.25 above the anchor, as for a single
    // row, although the second row is filled in too. Style 3 puts it 0.5 above, so the shoulder
    // meets the line between its two rows.
    for (const Case c : {Case{1, 0.5}, Case{3, 1.0}}) {
        GDTDimData g;
        g.suppress = 1;
        g.frmStyle = c.style;
        rowWithDatums(g.featureRows[0], "A");
        rowWithDatums(g.featureRows[1], "A");
        auto d = frame(g);
        const Pt3D anchor = GDT_LeaderStartPt(*d, nullptr);
        EXPECT_NEAR(data(*d).rowHeight, 2 * kA, 1e-12);
        EXPECT_TRUE(near(data(*d).cellOrigin, anchor + Pt3D(0, c.rowsAbove * data(*d).rowHeight, 0)))
            << "style " << c.style;
    }
}

TEST_F(GdtFrameTest, CalloutHangsTheFrameBelowTheShoulder)
{
    GDTDimData g;
    g.tolFormat = 1;
    g.value = 2;
    g.featureRows[0].geomCharac = 1;
    auto d = frame(g);
    const Pt3D anchor = GDT_LeaderStartPt(*d, nullptr);
    // The callout is centred on the shoulder, reaching 0.125 below it, and the frame starts right
    // there. The value text starts a third of the text height after the anchor.
    EXPECT_TRUE(near(data(*d).cellOrigin, anchor - Pt3D(0, kA / 2, 0)));
    EXPECT_TRUE(near(d->GetTextPtr(GDTSLOT_Value)->GetPts(0), anchor + Pt3D(kH / 3, -kH / 2, 0)));

    // Two limits on top of each other reach a full text height below the shoulder, so the origin
    // drops by 0.25 instead of 0.125. The earlier anchor still serves, because both frames have
    // the same leader points.
    g.tolFormat = 5;
    auto stacked = frame(g);
    EXPECT_TRUE(near(data(*stacked).cellOrigin, anchor - Pt3D(0, kA, 0))) << "stacked limits drop it further";
}

TEST_F(GdtFrameTest, StackedLimitsAlignOnTheirDecimalSeparators)
{
    for (bool comma : {false, true}) {
        // Set before the frame is built, since the separator becomes part of the limit texts at
        // that moment.
        setCommaAsDecimal(comma);
        GDTDimData g;
        g.tolFormat = 5;
        // The limits have a different number of digits before the separator, so equal left ends
        // would not pass for alignment.
        g.tol1 = 10.5;
        g.tol2 = 9.25;
        auto d = frame(g);
        TextClass* upper = d->GetTextPtr(GDTSLOT_Tol1);
        TextClass* lower = d->GetTextPtr(GDTSLOT_Tol2);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        const char separator = comma ? ',' : '.';
        // A copy taken before measuring: the measuring call works on the text object itself and
        // has to leave its string as it was.
        const std::string before = upper->GetText();
        // A text without a separator is measured by another rule, so the comparison below would
        // then prove nothing about separators.
        ASSERT_NE(before.find(separator), std::string::npos) << before;
        EXPECT_NEAR(upper->GetPts(0).x + GDT_TextWidthToDecimalPoint(*upper),
                    lower->GetPts(0).x + GDT_TextWidthToDecimalPoint(*lower), 1e-9)
            << (comma ? "commas" : "points");
        EXPECT_GT(upper->GetPts(0).y, lower->GetPts(0).y);
        EXPECT_EQ(upper->GetText(), before) << "the text is restored after measuring";
    }
}

TEST_F(GdtFrameTest, LimitWithoutSeparatorAlignsAsIfItEndedWithOne)
{
    auto t = stickText("12", kH);
    auto u = stickText("12.", kH);
    // A limit without a separator counts as "12." in width, yet the text itself must still read
    // "12" afterwards.
    EXPECT_NEAR(GDT_TextWidthToDecimalPoint(*t), u->GetTextWidth(), 1e-12);
    EXPECT_STREQ(t->GetText(), "12");
}

TEST_F(GdtFrameTest, FrameWithoutRowsKeepsItsFixedWidths)
{
    GDTDimData g;
    g.suppress = 1;
    auto d = frame(g);
    // With no row to measure, the widths rest on the text height alone: 0.75 for the symbol, 0.125
    // for the tolerance and 0.0625 for the modifier. Datum compartments have no such minimum and
    // stay at 0.
    EXPECT_NEAR(data(*d).symbolWidth, 3 * kA, 1e-12);
    EXPECT_NEAR(data(*d).toleranceWidth, kA / 2, 1e-12);
    EXPECT_NEAR(data(*d).modifierWidth, kA / 4, 1e-12);
    EXPECT_EQ(data(*d).datumWidth[0], 0);
}

TEST_F(GdtFrameTest, SecondDatumWithoutAFirstIsNeverSized)
{
    GDTDimData g;
    rowWithDatums(g.featureRows[0], "");
    // This datum is complete in itself, with a layout and a letter. Its width stays 0 because the
    // first datum is empty.
    GDTDatumRefs& second = g.featureRows[0].datums[1];
    second.layout = 1;
    second.ref1[0] = 'B';
    auto d = frame(g);
    EXPECT_EQ(data(*d).datumWidth[0], 0);
    EXPECT_EQ(data(*d).datumWidth[1], 0);
}

TEST_F(GdtFrameTest, CompartmentWidthsComeFromTheWiderRow)
{
    GDTDimData g;
    g.suppress = 1;
    g.frmStyle = 2;
    rowWithDatums(g.featureRows[0], "A");
    rowWithDatums(g.featureRows[1], "ABC", 1);
    g.featureRows[1].tolerance = 0.12345;
    // Makes the first row's first datum the longer one, so that this compartment takes its width
    // from row 1 while row 2 alone fills the projected zone and the second datum.
    std::strcpy(g.featureRows[0].datums[0].ref1, "XYZ");
    g.featureRows[1].projTolZone = 1;
    g.featureRows[1].projHeight = 3;
    auto d = frame(g);
    // Second row slots lie 19 above those of the first: 9 and 28, 15 and 34, 19 and 38. A text
    // that does not exist counts as width 0.
    const auto w = [&](short s) { return d->GetTextPtr(s) != nullptr ? d->GetTextPtr(s)->GetTextWidth() : 0.0; };
    const GDTDimData& r = data(*d);
    EXPECT_NEAR(r.toleranceWidth, std::max(w(9) + w(10), w(28) + w(29)) + kA / 2, 1e-12);
    EXPECT_NEAR(r.projZoneWidth, w(32) + w(33) + kA / 4, 1e-12);
    EXPECT_NEAR(r.datumWidth[0], std::max(w(15), w(34)) + kA, 1e-12);
    EXPECT_NEAR(r.datumWidth[1], w(38) + kA, 1e-12);
    // Row 2's datum 2 starts half a margin into its compartment.
    const double x = r.cellOrigin.x + r.symbolWidth + r.toleranceWidth + r.modifierWidth + r.projZoneWidth +
                     r.datumWidth[0] + kA / 2;
    EXPECT_NEAR(d->GetTextPtr(38)->GetPts(0).x, x, 1e-9);
    // Texts sit on the middle of their row.
    EXPECT_NEAR(d->GetTextPtr(34)->GetPts(0).y, r.cellOrigin.y - 3 * kA - kH / 2, 1e-9);
}

TEST_F(GdtFrameTest, CompositeSymbolIsCentredOnTheLineBetweenTheRows)
{
    GDTDimData g;
    g.suppress = 1;
    g.frmStyle = 3;
    rowWithDatums(g.featureRows[0], "A");
    rowWithDatums(g.featureRows[1], "A");
    auto d = frame(g);
    const TextClass* sym = d->GetTextPtr(GDTSLOT_Symbol);
    ASSERT_NE(sym, nullptr);
    const double h = sym->GetHtInfo(nullptr, nullptr, 1);
    const GDTDimData& r = data(*d);
    // Symbols from an outline font are raised by 0.15 of their height. Their start then lies 0.35
    // h below the line between the rows, against 0.5 h for the stick font.
    const bool lifted = GDT_GetFontId() != TEXT_StickFont;
    EXPECT_NEAR(sym->GetPts(0).y, r.cellOrigin.y - r.rowHeight - (0.5 * h - (lifted ? 0.15 * h : 0)), 1e-9);
    EXPECT_NEAR(sym->GetPts(0).x, r.cellOrigin.x + (r.symbolWidth - sym->GetTextWidth()) / 2, 1e-9);
    // Row 2 starts after the shared symbol cell.
    EXPECT_NEAR(d->GetTextPtr(29)->GetPts(0).x, r.cellOrigin.x + r.symbolWidth + kA / 4, 1e-9);
}

}  // namespace
