// The positions of variable blends on the block: the acceptance test, the
// radius each position takes, the builder's fields and the radius handler.
#include <gtest/gtest.h>

#include <string>

#include "input/point_input.h"
#include "blend_tools_fixture.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/variable_blends.h"

namespace {

using namespace blend_testing;

class VariableBlendsTest : public BlendToolsTest {
protected:
    void SetUp() override
    {
        BlendToolsTest::SetUp();
        SOLIDTOOLS_Values().gFilletRadius1 = 0.5;
        VARBLEND_Begin();
        input.InitPts(120);
        // Two bottom edges that meet at the corner (5, -5, 0). The test of equal distances relies
        // on that shared corner.
        bottomFront = edgeAt(block, Pt3D(0, -5, 0));
        bottomRight = edgeAt(block, Pt3D(5, 0, 0));
        // Stops the test when an edge was not found, as a negative id would make each later pick
        // meaningless.
        ASSERT_GE(bottomFront, 0);
        ASSERT_GE(bottomRight, 0);
    }
    void TearDown() override
    {
        VARBLEND_End();
        BlendToolsTest::TearDown();
    }
    // Adds the position as the point input does and asks the test.
    short click(const Pt3D& p)
    {
        input.SetPts(input.numPts, p);
        ++input.numPts;
        // The position must already be counted when the test is asked, because a refusal takes it
        // out again and brings numPts back to its old value.
        return UpdateVarBlend(&input, p, 1);
    }
    // The blend of that sub-type the builder made, deleted or not.
    SolidClass* built(unsigned char subType)
    {
        // Gives the first match in the list, so an earlier blend of the same sub-type would hide a
        // newer one. A test that builds several must change the sub-type of the old one.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (SolidClass* s = e->Data() != nullptr && e->Data()->m_flags.IsType(ENT_SOLID) ? SOLID_Cast(e->Data()) : nullptr)
                if (s->SubType() == subType && s != block) return s;
        return nullptr;
    }
    EVT_DAClass input{1, 100};
    long bottomFront = -1, bottomRight = -1;
};

TEST_F(VariableBlendsTest, APositionIsTakenOnlyCloserThanOneHundredthToAPickedEdge)
{
    pick(block, PICK_KIND_EDGE, bottomFront);
    const struct {
        // The point lies straight below the edge, so this is its distance. Exactly 0.01 is refused
        // and 0.0099 taken: the limit itself is outside.
        double below;
        short taken;
    } cases[] = {{0.01, 0}, {0.0099, 1}};
    for (const auto& c : cases) {
        const long before = input.numPts;
        EXPECT_EQ(click(Pt3D(0, -5, -c.below)), c.taken) << c.below;
        EXPECT_EQ(input.numPts, before + c.taken) << "a refused position is taken out";
    }
}

TEST_F(VariableBlendsTest, TheFiftyFirstPositionIsRefusedLikeOneOffTheEdges)
{
    pick(block, PICK_KIND_EDGE, bottomFront);
    // The steps of 0.18 keep every position on the edge, which ends at x = 5. The refused one at
    // 4.9 is on it too, so the count alone can refuse it.
    for (int i = 0; i < kMaxBlendPositions; ++i) ASSERT_EQ(click(Pt3D(-4.5 + 0.18 * i, -5, 0)), 1) << i;
    EXPECT_EQ(click(Pt3D(4.9, -5, 0)), 0);
    EXPECT_EQ(input.numPts, kMaxBlendPositions);
}

TEST_F(VariableBlendsTest, AValueTypedBetweenTwoClicksGivesEachPositionItsOwnRadiusAndLabel)
{
    pick(block, PICK_KIND_EDGE, bottomFront);
    ASSERT_EQ(click(Pt3D(-2, -5, 0)), 1);
    char texts[kQBarFields][255] = {"0.75"};
    // The typed radius applies from the next click on. The first position already holds its 0.5
    // and must not follow the change to 0.75.
    QBModifyVariableFillet(texts, nullptr, 0, 0);
    ASSERT_EQ(click(Pt3D(2, -5, 0)), 1);
    EXPECT_EQ(gVarRadius[0], 0.5);
    EXPECT_EQ(gVarRadius[1], 0.75);
    char label[32];
    VARBLEND_RadiusLabel(gVarRadius[0], label, sizeof label);
    EXPECT_STREQ(label, "0.500");
    VARBLEND_RadiusLabel(gVarRadius[1], label, sizeof label);
    EXPECT_STREQ(label, "0.750");
}

TEST_F(VariableBlendsTest, TextThatIsNoNumberLeavesTheRadiusAsItWas)
{
    char texts[kQBarFields][255] = {"abc"};
    QBModifyVariableFillet(texts, nullptr, 0, 0);
    EXPECT_EQ(SOLIDTOOLS_Values().gFilletRadius1, 0.5);
}

TEST_F(VariableBlendsTest, APositionAsFarFromTwoEdgesTakesTheEarlierPickedOne)
{
    pick(block, PICK_KIND_EDGE, bottomRight);
    pick(block, PICK_KIND_EDGE, bottomFront);
    // Lies 0.005 below the shared corner, so it is equally far from both edges and within the
    // limit of 0.01. The order of picking then decides.
    Pt3D at[1] = {Pt3D(5, -5, -0.005)};
    MakeVariableEdgeFillet(at, 1, 236);
    SolidClass* blend = built(236);
    ASSERT_NE(blend, nullptr);
    long edge = -1;
    double radius = 0, parameter = 0;
    KernelBlendData records;
    ASSERT_TRUE(SOLIDS_BlendData(blend, &records));
    ASSERT_EQ(records.GetVariableEdgeProperties(1, &edge, &radius, &parameter), 1);
    EXPECT_EQ(edge, bottomRight);
    EXPECT_EQ(radius, 0.5);
}

TEST_F(VariableBlendsTest, TheChamferFormAndTheTangentsOptionWriteTheirOptionWords)
{
    const struct {
        unsigned char subType;
        int16_t tangents;
        short word2, word4;
    } cases[] = {{211, 1, 22, 0}, {236, 1, 0, 0}, {236, 0, 0, 1}};
    for (const auto& c : cases) {
        gSelect->DeSelect(1);
        pick(block, PICK_KIND_EDGE, bottomFront);
        gGetTangents = c.tangents;
        Pt3D at[2] = {Pt3D(-2, -5, 0), Pt3D(2, -5, 0)};
        // The positions go straight to the builder without a click, so the second one's radius is
        // set by hand.
        gVarRadius[1] = 0.5;
        MakeVariableEdgeFillet(at, 2, c.subType);
        SolidClass* blend = built(c.subType);
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->data.options[0], 3);
        // The option words are counted from one in the table and from zero in the array: word2 is
        // options[1] and word4 is options[3].
        EXPECT_EQ(blend->data.options[1], c.word2) << int(c.subType);
        EXPECT_EQ(blend->data.options[3], c.word4) << c.tangents;
        blend->m_flags.SetSubType(0); // out of the next case's way
    }
}

TEST_F(VariableBlendsTest, NoPositionOnAnyEdgeCurveBuildsNothing)
{
    // The point lies on an edge of the block, but that edge is not picked, and unpicked edges
    // don't count.
    Pt3D at[1] = {Pt3D(0, -5, 0)};
    EXPECT_EQ(MakeVariableEdgeFillet(at, 1, 236), 0) << "nothing picked";
    EXPECT_EQ(built(236), nullptr);
}

} // namespace
