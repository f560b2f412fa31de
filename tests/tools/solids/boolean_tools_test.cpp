// The boolean, split and trim tools: union, subtraction and intersection of
// overlapping blocks, group targets, bodies apart, the picks that build
// nothing, splits into pieces, the trim's flip and arrows, and decals.
#include <cmath>
#include <string>
#include <vector>

#include "entities/core/group.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/solids/solid_regen.h"
#include "feature_tools_fixture.h"
#include "platform/draw_hooks.h"
#include "tools/solids/boolean_tools.h"

namespace {

using featuretools_testing::alerts;
using featuretools_testing::answer;
using soltools_testing::prompts;

// Drives the boolean, split and trim tools as a user would: clicks or a box drag are queued first,
// then `run` starts the tool, which takes them as its picks. Results are found by solid subtype,
// and their volumes and parent links are compared with values worked out from simple blocks.
// Alerts are answered from a value set before the run. Each operation that succeeds must leave one
// undo step, and a refused one must leave neither a step nor a stray object. Tests that loop over
// cases empty the document and the undo list first, so counts start from zero.
class BooleanToolsTest : public featuretools_testing::FeatureToolsTest {
protected:
    // Two 4-unit blocks overlapping by 2 along X: (-2..2) and (0..4).
    void twoBlocks()
    {
        // Blocks are centred on the point in x and y and stand on it in z, so their tops lie at z
        // 4, where the clicks are aimed.
        a = block(Pt3D(0, 0, 0), 4, 4, 4);
        b = block(Pt3D(2, 0, 0), 4, 4, 4);
    }
    SolidClass* a = nullptr;
    SolidClass* b = nullptr;
};

TEST_F(BooleanToolsTest, UnionSubtractionAndIntersectionOfTwoOverlappingBlocksHaveTheirVolumes)
{
    // Each block has volume 64 and they share 2 x 4 x 4 = 32. The union is 64 + 64 - 32 = 96, and
    // both the subtraction and the intersection come to 32, so those two are told apart by subtype
    // and link kind.
    const struct {
        const char* what;
        void (*tool)();
        unsigned char subType;
        short kind;
        double volume;
        unsigned undoName;
    } cases[] = {
        {"union", SolidUnionUIO, 200, LINK_SOLID_UNION, 96, 1148},
        {"subtraction", SolidSubtractUIO, 201, LINK_SOLID_SUBTRACT, 32, 1151},
        {"intersection", SolidIntersectUIO, 202, LINK_SOLID_INTERSECT, 32, 1154},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.entities->FreeList(1);
        undoList.Clear();
        twoBlocks();
        // The clicks at x -1.5 and 3.5 keep clear of the shared stretch from 0 to 2, so each can
        // hit only one block.
        clickOn(Pt3D(-1.5, 0, 4));
        clickOn(Pt3D(3.5, 0, 4));
        run(c.tool);
        const std::vector<SolidClass*> results = ofKind(c.subType);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(volume(results[0]), c.volume, 1e-6 * c.volume);
        // The parents are compared in order: the first pick is the target and the second the tool,
        // which matters for the subtraction.
        EXPECT_EQ(parentsOf(results[0], c.kind), (std::vector<EntData*>{a, b}));
        EXPECT_EQ(undoList.UndoCount(), 1);
        EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(c.undoName));
        undoList.PerformUndo(0);
        EXPECT_TRUE(ofKind(c.subType).empty());
    }
}

TEST_F(BooleanToolsTest, AnEmptyTargetGroupBuildsNothingAndThePromptSaysWhy)
{
    twoBlocks();
    // A group of a line holds no solid or surface to stand for it.
    qozList members;
    // At y 8 the line is well away from the blocks, which end at y 2, so the click on it picks the
    // group and nothing else.
    auto* line = new LineClass(Pt3D(-10, 8, 0), Pt3D(10, 8, 0));
    doc.entities->Insert(line);
    members.Add(line);
    GroupClass* group = GROUP_CreateFromList(members);
    ASSERT_NE(group, nullptr);
    doc.entities->Insert(group);
    // Counted after the line and group are inserted, so an equal count later means the refused
    // union added nothing.
    const size_t before = entities().size();
    clickOn(Pt3D(0, 8, 0));
    clickOn(Pt3D(-1.5, 0, 4));
    run(SolidUnionUIO);
    EXPECT_TRUE(ofKind(200).empty());
    EXPECT_EQ(entities().size(), before);
    EXPECT_EQ(undoList.UndoCount(), 0);
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts().back(), text(6366));
}

TEST_F(BooleanToolsTest, ThreeSolidsForTheIntersectionBringTheAlertAndBuildNothing)
{
    twoBlocks();
    block(Pt3D(0, 6, 0), 2, 2, 2);
    // One box around all three.
    dragBox(Pt3D(-4, -4, 4), Pt3D(6, 9, 4));
    run(SolidIntersectUIO);
    EXPECT_EQ(alerts(), std::vector<std::string>{text(5322)});
    EXPECT_TRUE(ofKind(202).empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(BooleanToolsTest, IntersectingSolidsThatDoNotTouchAsksFirstAndOKKeepsAnEmptyIntersection)
{
    // An answer of 1 is OK and 2 is Cancel. OK builds a solid and records a step even though the
    // blocks have nothing in common.
    const struct {
        short answer;
        size_t built;
        long commands;
    } cases[] = {{1, 1, 1}, {2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == 1 ? "OK" : "Cancel");
        doc.entities->FreeList(1);
        undoList.Clear();
        alerts().clear();
        // The blocks span x -1 to 1 and 9 to 11, leaving a gap of 8.
        a = block(Pt3D(0, 0, 0), 2, 2, 2);
        b = block(Pt3D(10, 0, 0), 2, 2, 2);
        // Set before the run, because the alert comes up and takes its answer while the tool is
        // running.
        answer() = c.answer;
        clickOn(Pt3D(0, 0, 2));
        clickOn(Pt3D(10, 0, 2));
        run(SolidIntersectUIO);
        EXPECT_EQ(alerts(), std::vector<std::string>{text(1146)});
        EXPECT_EQ(ofKind(202).size(), c.built);
        EXPECT_EQ(undoList.UndoCount(), c.commands);
    }
}

// A decal stand-in: an object hung on a solid's history container.
EntData* hangDecal(featuretools_testing::FeatureToolsTest&, SolidClass* on, EntData* decal)
{
    SolidClass* container = SOLIDU_GetHistoryContainer(on, 1);
    if (container != nullptr) LINK_AddPCLink(container, decal, LINK_RENDER_DECAL, 0, 3);
    return decal;
}

TEST_F(BooleanToolsTest, SubtractingWithOptionHeldKeepsTheToolsAndTheirDecalsElseBothGo)
{
    for (bool decals : {false, true})
        for (bool held : {true, false}) {
            SCOPED_TRACE(testing::Message() << (held ? "Option held" : "Option up") << (decals ? ", decal" : ""));
            doc.entities->FreeList(1);
            undoList.Clear();
            twoBlocks();
            // The decal's point lies at (20, 20), away from the blocks, so it cannot catch the
            // clicks meant for them.
            EntData* decal = decals ? hangDecal(*this, b, point(Pt3D(20, 20, 0))) : nullptr;
            clickOn(Pt3D(-1.5, 0, 4));
            // Option covers only the second click, the pick of the tool `b`. It is up again before
            // the run in both cases, so the outcome can depend only on the state at the pick.
            if (held) hold(host::kModOption);
            clickOn(Pt3D(3.5, 0, 4));
            hold(0);
            run(SolidSubtractUIO);
            ASSERT_EQ(ofKind(201).size(), 1u);
            // Without a decal the tool block's own visibility is checked; with one, the decal's
            // deleted flag is checked instead.
            if (decal == nullptr) {
                // Taken out of view: derived (owner kind 1) under the result.
                EXPECT_EQ(b->m_flags.ownerKind == 0, held) << "the tool stays shown only with Option";
            } else {
                EXPECT_EQ(decal->m_flags.deleted == 0, held) << "its decal stays only with Option";
            }
            EXPECT_EQ(undoList.UndoCount(), 1);
            undoList.PerformUndo(0);
            if (decal != nullptr) {
                EXPECT_EQ(decal->m_flags.deleted, 0) << "undo brings the decal back";
            }
        }
}

TEST_F(BooleanToolsTest, DecalsMoveBetweenHistoryContainersUndoably)
{
    twoBlocks();
    EntData* decal = hangDecal(*this, a, point(Pt3D(20, 20, 0)));
    SolidClass* from = SOLIDU_GetHistoryContainer(a, 0);
    SolidClass* to = SOLIDU_GetHistoryContainer(b, 1);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // If both solids shared one container, a move would leave the parent unchanged and the checks
    // below would prove nothing.
    ASSERT_NE(from, to);
    // `MoveDecals` is called inside a list opened here, so that its changes can be undone as one
    // step.
    undoList.InitList("move", 1);
    MoveDecals(a, b);
    undoList.CloseList();
    // Exactly one parent is expected, so the decal has been moved and not linked to both
    // containers.
    EXPECT_EQ(parentsOf(decal, LINK_RENDER_DECAL), std::vector<EntData*>{to});
    undoList.PerformUndo(0);
    EXPECT_EQ(parentsOf(decal, LINK_RENDER_DECAL), std::vector<EntData*>{from});
    // Nothing to move from or to: nothing happens.
    MoveDecals(nullptr, b);
    MoveDecals(a, nullptr);
    EXPECT_EQ(parentsOf(decal, LINK_RENDER_DECAL), std::vector<EntData*>{from});
}

TEST_F(BooleanToolsTest, ASplitBySolidKeepsBothPartsAddingUpToTheOriginal)
{
    twoBlocks();
    clickOn(Pt3D(-1.5, 0, 4));
    clickOn(Pt3D(3.5, 0, 4));
    run(SolidSplitUIO);
    const std::vector<SolidClass*> pieces = ofKind(204);
    ASSERT_EQ(pieces.size(), 2u);
    // Only `a` is divided, at x 0 where `b` begins, so the pieces add up to its 64 and nothing of
    // `b` is counted.
    EXPECT_NEAR(volume(pieces[0]) + volume(pieces[1]), 64, 64e-6);
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(BooleanToolsTest, ASplitIntoFewerThanTwoPiecesChangesNothingAndDropsTheCommand)
{
    // The blocks do not meet, so the splitter cuts nothing and the target stays in one piece.
    a = block(Pt3D(0, 0, 0), 2, 2, 2);
    b = block(Pt3D(10, 0, 0), 2, 2, 2);
    const size_t before = entities().size();
    clickOn(Pt3D(0, 0, 2));
    clickOn(Pt3D(10, 0, 2));
    run(SolidSplitUIO);
    EXPECT_TRUE(ofKind(204).empty());
    EXPECT_EQ(entities().size(), before) << "no container left behind";
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(BooleanToolsTest, AFailedSplitBySolidKeepsAHistoryContainerThatExistedBefore)
{
    a = block(Pt3D(0, 0, 0), 2, 2, 2);
    b = block(Pt3D(10, 0, 0), 2, 2, 2);
    // Made before the split, unlike in the test above: clearing up after a failure may remove only
    // what the attempt itself created.
    SolidClass* container = SOLIDU_GetHistoryContainer(b, 1);
    ASSERT_NE(container, nullptr);
    // The count includes the container just made, so both a lost container and an extra one would
    // change it.
    const size_t before = entities().size();
    clickOn(Pt3D(0, 0, 2));
    clickOn(Pt3D(10, 0, 2));
    run(SolidSplitUIO);
    EXPECT_TRUE(ofKind(204).empty());
    EXPECT_EQ(container->m_flags.deleted, 0) << "the splitter's own container stays";
    EXPECT_EQ(entities().size(), before);
}

TEST_F(BooleanToolsTest, ALineOfSightTrimSweepsTheCutterAlongTheViewAndOptionFlipsTheKeptSide)
{
    a = block(Pt3D(0, 0, 0), 4, 4, 4);
    // The line crosses the block's top at y 1 and runs on to x 5, beyond the block's edge at x 2,
    // which leaves a stretch where it can be clicked alone.
    auto* line = new LineClass(Pt3D(-5, 1, 4), Pt3D(5, 1, 4));
    doc.entities->Insert(line);
    shown(line);
    gTrimSweepOption = 1;
    // The cutter is picked first, at x 4 outside the block, and then the block at y -1, clear of
    // the line.
    clickOn(Pt3D(4, 1, 4));
    clickOn(Pt3D(0, -1, 4));
    run(SolidTrimUIO);
    const std::vector<SolidClass*> shaves = ofKind(228);
    ASSERT_EQ(shaves.size(), 1u);
    SolidClass* shave = shaves[0];
    const Pt3D sweep = shave->data.xAxis;
    // Checked before the division below; the sweep vector is scaled there because its length is
    // not given.
    ASSERT_GT(sweep.length(), 0);
    EXPECT_NEAR(sweep.z / sweep.length(), -1, 1e-12) << "down the line of sight";
    // The parents list the trimmed solid before its cutter, although the line was clicked first.
    EXPECT_EQ(parentsOf(shave, LINK_SOLID_SHAVE), (std::vector<EntData*>{a, line}));
    const double kept = volume(shave);
    // The cut at y 1 leaves 3 x 4 x 4 = 48 on one side and 1 x 4 x 4 = 16 on the other. Either may
    // be kept at first, and the flip must then give the rest of the 64.
    EXPECT_TRUE(std::fabs(kept - 48) < 48e-6 || std::fabs(kept - 16) < 16e-6) << kept;
    EXPECT_EQ(undoList.UndoCount(), 1);
    // Option released while the shave is in the bar and selected.
    QBAR_Hilite(shave);
    // The shave is both put in the bar and marked selected before the release is played, so the
    // callback has a shave to flip.
    shave->m_flags.selected = 1;
    globals->keyState[GlobalClass::optionKeyState] = -1;
    TrimFlipOptionCallback(0);
    EXPECT_NEAR(volume(shave), 64 - kept, 1e-6 * 64) << "the other side is kept";
    EXPECT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(4606));
    undoList.PerformUndo(0);
    // The body is rebuilt from the restored data before its volume is measured again.
    shave->Regen();
    EXPECT_NEAR(volume(shave), kept, 1e-6 * 64);
}

TEST_F(BooleanToolsTest, TrimArrowsOnACircleAndOnALineWithTheSameFlipPointOppositeWays)
{
    // A line up through (1, 0) and the unit circle about the origin: their
    // tangents agree at (1, 0), their arrows do not.
    LineClass line(Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    const Pt3D up(0, 0, 1);
    for (short flip : {0, 1}) {
        gCurveFlip = flip;
        const std::vector<TrimArrow> l = TrimArrowsOf(&line, up), c = TrimArrowsOf(&circle, up);
        ASSERT_EQ(l.size(), 10u);
        ASSERT_EQ(c.size(), 10u);
        // The circle's first arrow stands at (1, 0) (or its last, by the
        // circle's start), where the line's tangent is the circle's.
        const TrimArrow& atStart = (c.front().at - Pt3D(1, 0, 0)).length() < 1e-9 ? c.front() : c.back();
        // The choice above falls back to the last arrow without testing it, so this confirms that
        // the arrow used really stands at (1, 0).
        ASSERT_NEAR((atStart.at - Pt3D(1, 0, 0)).length(), 0, 1e-9);
        const double along = l.front().direction.x * atStart.direction.x + l.front().direction.y * atStart.direction.y;
        // The dot product of two unit directions is -1 when they are opposite. A straight line's
        // direction is the same all along, so its first arrow will do, and both flip values must
        // keep the two curves opposed.
        EXPECT_LT(along, -0.99) << "flip " << flip;
    }
}

} // namespace
