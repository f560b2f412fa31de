// Ordinates, balloons and centre marks as their tools make them, and the
// QuickBar handlers of their texts and sizes.
#include "tools/dimensions/ordinate_balloon_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/dimension.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/dimensions/gdt_callout_tool.h"
#include "dimension_tools_fixture.h"

namespace {

// The tools keep state in globals that outlive a test, so this fixture resets them after each one.
// The tests can then run in any order.
class OrdinateBalloonToolsTest : public DimensionToolsTest {
protected:
    void TearDown() override
    {
        // Cleared before the base fixture's teardown, so that the next test does not find an
        // ordinate left from this one.
        pOriginOrdinate = nullptr;
        LastBalloonOption = 0;
        startUpDefaults();
        DimensionToolsTest::TearDown();
    }
    // Rows of QuickBar text as the handlers receive them, up to 254 characters and a terminator
    // each. They start zeroed for every test, so a row that a test leaves alone reads as an empty
    // string.
    char fields[3][255] = {};
};

TEST_F(OrdinateBalloonToolsTest, TheFirstOrdinateIsTheOriginAndTheOthersAreItsChildren)
{
    // Both points are the same, which is why the origin's value is 0.
    DimenClass* origin = DIMTOOLS_OrdinateAt(true, Pt3D(1, 1, 0), Pt3D(1, 1, 0));
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->Kind(), 96);
    EXPECT_NE(origin->Settings().dimFlags & DIMFLAG_OrdinateOrigin, 0);
    EXPECT_NEAR(origin->GetDimValue(), 0, 1e-12) << "the origin measures nothing";
    for (double x : {4.0, 9.0}) {
        // Measured from the origin's x of 1, so 4 gives 3 and 9 gives 8; the y of 3 does not enter
        // the value.
        DimenClass* d = DIMTOOLS_OrdinateAt(true, origin->GetPts(0), Pt3D(x, 3, 0));
        ASSERT_NE(d, nullptr);
        EntData* base = nullptr;
        EXPECT_TRUE(LINK_GetPLink(d->Links(), 46, 1, &base));
        // The parent is the origin on both passes, never the ordinate made just before.
        EXPECT_EQ(base, origin);
        EXPECT_NEAR(d->GetDimValue(), x - 1, 1e-9);
    }
    EXPECT_EQ(undoCommands(), 3) << "each ordinate is its own command";
}

TEST_F(OrdinateBalloonToolsTest, BalloonOptionsSixAndSevenCarryTwoTexts)
{
    for (long option : {6L, 7L, 8L, 0L}) {
        SCOPED_TRACE(option);
        const unsigned char kind = DIMTOOLS_BalloonKind(option);
        DimenClass* d = DIMTOOLS_MakeBalloon(kind, Pt3D(0, 0, 0), Pt3D(2, 2, 0));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Kind(), kind);
        // Comparing two conditions checks both directions: options 6 and 7 must have a second
        // text, and 8 and 0 must not. Text indices start at 0.
        EXPECT_EQ(d->GetTextPtr(1) != nullptr, option == 6 || option == 7);
        EXPECT_EQ(topUndoName(), ISTR_Text(450));
    }
}

TEST_F(OrdinateBalloonToolsTest, ABalloonWidthIsTakenAsItsMagnitudeAndATinyOneRefusesTheEntry)
{
    LastBalloonOption = 0;
    std::snprintf(fields[0], 255, "7");
    std::snprintf(fields[1], 255, "-0.75");
    // With 1 as the last argument the entry lands in the gBalloon globals. The leader note test
    // passes 0 and edits the dimension on the QuickBar instead.
    QBModifyBalloonDim(fields, nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(gBalloonWidth, 0.75);
    EXPECT_STREQ(gBalloonStrA, "7");
    // A valid new text is paired with a width that is too small. The earlier accepted entry gives
    // known values, 7 and 0.75, that must both survive.
    std::snprintf(fields[0], 255, "8");
    std::snprintf(fields[1], 255, "0.0000001");
    QBModifyBalloonDim(fields, nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(gBalloonWidth, 0.75) << "ignored entirely";
    EXPECT_STREQ(gBalloonStrA, "7") << "texts included";
}

TEST_F(OrdinateBalloonToolsTest, LongEntriesAreCutToTheirTexts)
{
    // 254 characters is the most a row holds beside its terminator, so snprintf cuts nothing and
    // any shortening comes from the handlers.
    const std::string longText(254, 'x');
    std::snprintf(fields[0], 255, "%s", longText.c_str());
    std::snprintf(fields[1], 255, "%s", longText.c_str());
    // Under option 6 the second row is the second text, not the width as under option 0, so the
    // number goes in the third row.
    std::snprintf(fields[2], 255, "1");
    LastBalloonOption = 6;
    QBModifyBalloonDim(fields, nullptr, 0, 1);
    // One less than the room, since the terminator takes the last place.
    EXPECT_EQ(std::strlen(gBalloonStrA), DIMEN_BalloonTextRoom - 1);
    EXPECT_EQ(std::strlen(gBalloonStrB), DIMEN_BalloonTextRoom - 1);
    QBModifyOrdinateDim(fields, nullptr, 0, 1);
    EXPECT_EQ(std::strlen(gOrdinateStr), DIMEN_OrdinateTextRoom - 1);
    QBModifyDatumTarget(fields, nullptr, 0, 1);
    EXPECT_EQ(std::strlen(gDatumTargetStrA), DIMEN_BalloonTextRoom - 1);
    EXPECT_EQ(std::strlen(gDatumTargetStrB), DIMEN_BalloonTextRoom - 1);
    QBModifyDatumFeature(fields, nullptr, 0, 1);
    EXPECT_EQ(std::strlen(gBalloonStrA), DIMEN_BalloonTextRoom - 1);
}

TEST_F(OrdinateBalloonToolsTest, ALeaderNoteTakesItsTextsWidthWhenEditedThroughTheQuickBar)
{
    LastBalloonOption = 8;
    // A new note starts with the shared default width; the edit below replaces it with the width
    // of its text.
    DimenClass* d = DIMTOOLS_MakeBalloon(DIMKIND_BalloonNote, Pt3D(0, 0, 0), Pt3D(2, 2, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<BalloonDim*>(d)->GetWidth(), gBalloonWidth);
    // The handler receives no dimension, so the one to edit must be on the QuickBar before the
    // call.
    onQuickBar(d);
    const long before = undoCommands();
    std::snprintf(fields[0], 255, "NOTE TEXT");
    QBModifyBalloonDim(fields, nullptr, 0, 0);
    EXPECT_EQ(undoCommands(), before + 1);
    // A fatal check, because the next line dereferences this text.
    ASSERT_NE(d->GetTextPtr(0), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<BalloonDim*>(d)->GetWidth(), d->GetTextPtr(0)->GetTextWidth());
}

TEST_F(OrdinateBalloonToolsTest, EachMarkedCircleIsItsOwnCommandAndOtherCurvesGetNone)
{
    EntData* circles[3] = {new CircleClass(Pt3D(0, 0, 0), 1.0), new CircleClass(Pt3D(5, 0, 0), 2.0),
                           new CircleClass(Pt3D(0, 5, 0), 0.5)};
    // Each circle is in the document before it is marked, and the link must lead back to that same
    // circle.
    for (EntData* c : circles) {
        thelist->Insert(c);
        DimenClass* m = DIMTOOLS_MarkCircle(c);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Kind(), DIMKIND_CenterMark);
        EntData* parent = nullptr;
        EXPECT_TRUE(LINK_GetPLink(m->Links(), kLinkDimension, 1, &parent));
        EXPECT_EQ(parent, c);
    }
    EXPECT_EQ(undoCommands(), 3);
    // The line is a local object that never enters thelist. It is refused with a null result, and
    // the count stays at 3, so a refusal leaves no empty command.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(DIMTOOLS_MarkCircle(&line), nullptr);
    EXPECT_EQ(undoCommands(), 3);
}

TEST_F(OrdinateBalloonToolsTest, ACentreMarkOverlapIsTakenAsItsMagnitude)
{
    std::snprintf(fields[0], 255, "-0.3");
    QBModifyCenterMarkDim(fields, nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(gCenterMarkOverlap, 0.3);
    // Text without a number leaves the overlap at the 0.3 set by the first entry, rather than
    // resetting it to 0.
    std::snprintf(fields[0], 255, "none");
    QBModifyCenterMarkDim(fields, nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(gCenterMarkOverlap, 0.3);
}

}  // namespace
