// The chamfer tools on the block: the typed edits by the chamfer's own
// kind, the typed values they take, the directions of a row of two-value
// chamfers, and the tool's start.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "commands/quickbar.h"
#include "entities/core/links.h"
#include "blend_tools_fixture.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/solid_tool_values.h"

namespace {

using namespace blend_testing;

// Checks the typed edits on a finished chamfer and the state the chamfer tool starts and ends
// with. A test either builds the feature with chamfer(), which also leaves the edge's id in edge
// so that its own record can be read back, or picks edges for the tool to work on. The tool
// settings are globals, so a test sets the ones it depends on before the call.
class ChamferToolsTest : public BlendToolsTest {
protected:
    // A chamfer of the kind on the top front edge, rebuilt on the block.
    BlendSolidClass* chamfer(unsigned char subType, short word1, short word2, short flag)
    {
        auto* c = new BlendSolidClass();
        c->m_flags.SetSubType(subType);
        c->data.options[0] = word1;
        c->data.options[1] = word2;
        edge = edgeAt(block, Pt3D(0, -5, 10));
        long f1 = 0, f2 = 0;
        GEI_GetFaceFromEdge(block, edge, &f1, &f2);
        // Kind 175 takes a length and an angle, so it starts as 1 and 30; another kind starts as 1
        // and 1. The same pair goes into the edge's record below, so both copies agree before an
        // edit.
        c->data.values[0] = 1, c->data.values[1] = subType == 175 ? 30 : 1;
        c->SetLinearEdgeProperties(edge, f1, f2, c->data.values[0], c->data.values[1], flag);
        LINK_AddPCLink(block, c, LINK_SOLID_FILLET, 0, LINK_CLASS_HISTORY);
        thelist->Insert(c);
        EXPECT_GT(c->Regen(), 0);
        return c;
    }
    long edge = -1;
};

TEST_F(ChamferToolsTest, ALengthAndAngleChamferEditedWhileTheTwoLengthsMethodIsCurrentKeepsItsAngle)
{
    BlendSolidClass* c = chamfer(175, 0, 0, 1);
    // The current method disagrees with the chamfer's own kind on purpose. The second length is 2
    // and the angle 40, so the value stored shows which of the two decided.
    gChamferType = 1;
    SOLIDTOOLS_Values().gChamfer1 = 0.75, SOLIDTOOLS_Values().gChamfer2 = 2, SOLIDTOOLS_Values().gChamferAngle = 40;
    ASSERT_EQ(QBChamferModify(c, 1200), 1);
    EXPECT_EQ(c->data.values[0], 0.75);
    EXPECT_EQ(c->data.values[1], 40) << "the angle, not the second length";
    double a = 0, b = 0, e1 = 0, e2 = 0;
    ASSERT_EQ(c->GetChamferEdgeProperties(edge, &a, &b, &e1, &e2), 1);
    EXPECT_EQ(b, 40);
}

TEST_F(ChamferToolsTest, AStartAndEndChamferTakesTheTypedLengthsInTypedOrderInEveryRecord)
{
    BlendSolidClass* c = chamfer(176, 4, 0, 1);
    // Unequal lengths, so a swapped order would show in the edge's record or in the feature's
    // values.
    SOLIDTOOLS_Values().gChamfer1 = 0.5, SOLIDTOOLS_Values().gChamfer2 = 1.5;
    ASSERT_EQ(QBChamferModify(c, 1200), 1);
    long f1, f2;
    double s = 0, e = 0;
    short flag = 0;
    ASSERT_EQ(c->GetLinearEdgeProperties(edge, &f1, &f2, &s, &e, &flag), 1);
    EXPECT_EQ(s, 0.5);
    EXPECT_EQ(e, 1.5);
    EXPECT_EQ(flag, 1) << "the tangent flag kept";
    EXPECT_EQ(c->data.values[0], 0.5);
    EXPECT_EQ(c->data.values[1], 1.5);
}

TEST_F(ChamferToolsTest, TypedLengthsAreTakenAsMagnitudesAndTinyOnesIgnoreTheEntry)
{
    const struct {
        const char* typed;
        // A sign is dropped, so -2 gives 2. An entry of 0.000001 or less leaves the old 0.5
        // standing.
        double kept;
    } cases[] = {{"-2", 2}, {"0", 0.5}, {"0.000001", 0.5}, {"1e-7", 0.5}};
    for (const auto& c : cases) {
        SOLIDTOOLS_Values().gChamfer1 = 0.5, SOLIDTOOLS_Values().gChamfer2 = 0.5;
        typeReturn(QBModifyChamfer2Lengths, {c.typed, "1"}, 0);
        EXPECT_EQ(SOLIDTOOLS_Values().gChamfer1, c.kept) << c.typed;
        // Put back because the first call may have changed it, to 2 for the entry -2.
        SOLIDTOOLS_Values().gChamfer1 = 0.5;
        typeReturn(QBModifyChamfer, {c.typed, "0"}, 0);
        EXPECT_EQ(SOLIDTOOLS_Values().gChamfer1, c.kept) << c.typed;
    }
}

TEST_F(ChamferToolsTest, ThreeChamfersRoundOneFaceGetFlipFlagsThatAgreeAlongTheChain)
{
    const long edges[3] = {edgeAt(block, Pt3D(0, -5, 10)), edgeAt(block, Pt3D(5, 0, 10)), edgeAt(block, Pt3D(0, 5, 10))};
    for (long e : edges) pick(block, PICK_KIND_EDGE, e);
    BlendSolidClass blend;
    std::vector<std::pair<Pt3D, Pt3D>> oriented;
    SOLIDU_ResolveBlendEdges(block, &blend, [](long) {});
    for (long e : edges) {
        Pt3D s, t;
        GEI_EdgeProperties(block, e, nullptr, &s, &t, nullptr, nullptr, nullptr, nullptr);
        // A flip flag that is not zero swaps the edge's ends, so each pair runs the way the blend
        // takes it.
        oriented.push_back(blend.IsFlipEdge(e) != 0 ? std::make_pair(t, s) : std::make_pair(s, t));
    }
    // Round the top face: each edge's end is the next one's start.
    int joints = 0;
    for (const auto& [s, t] : oriented)
        for (const auto& [s2, t2] : oriented) joints += (t - s2).length() < 1e-6 ? 1 : 0;
    // Front, right and back form an open chain with two shared corners. With the right edge alone
    // reversed, no end would meet a start and the count would be 0.
    EXPECT_EQ(joints, 2);
}

TEST_F(ChamferToolsTest, EveryChamferRunStartsWithNoSetbackAndTangentsOn)
{
    // Both settings start away from the expected values, so the run itself must reset them.
    SOLIDTOOLS_Values().gSetBack = 3;
    gGetTangents = 0;
    run(SolidChamferUIO);
    EXPECT_EQ(SOLIDTOOLS_Values().gSetBack, 0);
    EXPECT_EQ(gGetTangents, 1);
    EXPECT_EQ(gChamferType, 0);
}

TEST_F(ChamferToolsTest, TheStartAndEndMethodDeselectsEverythingWhenItEnds)
{
    gLastChamferSelect = 1, gVarChamferType = 0;
    // Picked beforehand, so that the empty selection at the end comes from the run.
    pick(block, PICK_KIND_EDGE, edgeAt(block, Pt3D(0, -5, 10)));
    run(SolidChamferUIO);
    EXPECT_EQ(gChamferType, 256);
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(ChamferToolsTest, ASelectedChamferLoadsItsLengthAndSetback)
{
    BlendSolidClass* c = chamfer(211, 0, 0, 1);
    // The setback is kept in values[5] but shown as the quickbar's second value.
    c->data.values[5] = 0.25;
    SOLIDUIO_ChamferQuickbar(c);
    EXPECT_EQ(gQBar->values[0], 1);
    EXPECT_EQ(gQBar->values[1], 0.25);
    EXPECT_EQ(gQBar->callback, QBModifyChamfer);
}

} // namespace
