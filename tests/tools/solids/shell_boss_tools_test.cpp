// The shell and boss tools: shells with open faces and a kept core, the
// refusal of faces of another solid, bosses on faces and on point objects,
// more boss locations while Option is held, and the typed edits.
#include <cmath>
#include <string>
#include <vector>

#include "feature_tools_fixture.h"
#include "tools/solids/shell_boss_tools.h"

namespace {

using featuretools_testing::alerts;
using soltools_testing::prompts;

// Drives the shell and boss tools with scripted clicks and typed quick bar values, then checks
// what they leave in the document: kinds, volumes, parents, alerts and undo steps. Clicks are
// queued before run() starts the tool, so the picks must stand in the order the tool asks for
// them. The typed edits reach either the shared values of SOLIDTOOLS_Values() or, once a shell is
// highlighted, that shell's own data.
class ShellBossTest : public featuretools_testing::FeatureToolsTest {};

TEST_F(ShellBossTest, AShellWithItsTopOpenAndItsCoreKeptAddsUpToTheBlock)
{
    SOLIDTOOLS_Values().gShell = 1;
    gKeepCore = 1;
    SolidClass* b = block(Pt3D(0, 0, -10), 10, 10, 10);
    clickOn(Pt3D(0, 0, 0));
    clickOn(Pt3D(1, 1, 0));
    run(SolidShellUIO);
    const std::vector<SolidClass*> shells = ofKind(230), cores = ofKind(246);
    ASSERT_EQ(shells.size(), 1u);
    ASSERT_EQ(cores.size(), 1u);
    // With the top open and walls of 1, the hollow is 8 by 8 by 9 = 576, which leaves 1000 - 576 =
    // 424 for the shell.
    EXPECT_NEAR(volume(shells[0]), 424, 424e-6);
    EXPECT_NEAR(volume(cores[0]), 576, 576e-6);
    EXPECT_NEAR(volume(shells[0]) + volume(cores[0]), 1000, 1e-6 * 1000);
    EXPECT_EQ(parentsOf(shells[0], LINK_SOLID_SHELL), std::vector<EntData*>{b});
    EXPECT_EQ(parentsOf(cores[0], LINK_SOLID_SHELL_CORE), (std::vector<EntData*>{b, shells[0]}));
    EXPECT_DOUBLE_EQ(shells[0]->data.values[0], 1);
    // Shell and core share one undo step, so the single undo below must remove both.
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1168));
    undoList.PerformUndo(0);
    EXPECT_TRUE(ofKind(230).empty());
    EXPECT_TRUE(ofKind(246).empty());
}

TEST_F(ShellBossTest, AFaceOfASecondSolidInTheFacePickBuildsNothing)
{
    block(Pt3D(0, 0, -4), 4, 4, 4);
    block(Pt3D(8, 0, -4), 4, 4, 4);
    clickOn(Pt3D(0, 0, 0));
    clickOn(Pt3D(8, 0, 0));
    run(SolidShellUIO);
    EXPECT_TRUE(ofKind(230).empty());
    EXPECT_EQ(alerts(), std::vector<std::string>{text(5775)});
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(ShellBossTest, TheShellThicknessIsTakenBySizeAndTinyValuesAreIgnored)
{
    // The rows depend on their order: "0" and "1e-7" are ignored, so they still find the 0.2 that
    // "-0.2" left behind.
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"-0.2", 0.2}, {"0", 0.2}, {"1e-7", 0.2}, {"0.5", 0.5}};
    SOLIDTOOLS_Values().gShell = 0.25;
    for (const auto& c : cases) {
        typeInto(QBModifyShell, {c.typed}, 0, 1);
        EXPECT_DOUBLE_EQ(SOLIDTOOLS_Values().gShell, c.stored) << c.typed;
    }
}

TEST_F(ShellBossTest, ATypedThicknessChangesTheShellUndoablyAndAFailingOneIsUndone)
{
    SOLIDTOOLS_Values().gShell = 1;
    block(Pt3D(0, 0, -10), 10, 10, 10);
    clickOn(Pt3D(0, 0, 0));
    clickOn(Pt3D(1, 1, 0));
    run(SolidShellUIO);
    ASSERT_EQ(ofKind(230).size(), 1u);
    SolidClass* shell = ofKind(230)[0];
    // From here the typed value goes to this shell, as an undoable edit.
    QBAR_Hilite(shell);
    typeInto(QBModifyShell, {"2"});
    EXPECT_DOUBLE_EQ(shell->data.values[0], 2);
    // Walls of 2 leave a hollow of 6 by 6, and the floor makes it 8 deep: 1000 - 288 = 712.
    EXPECT_NEAR(volume(shell), 1000 - 6 * 6 * 8, 1e-6 * 1000);
    EXPECT_EQ(undoList.UndoCount(), 2);
    // A wall thicker than half the block cannot be built.
    typeInto(QBModifyShell, {"6"});
    // The refused 6 leaves neither a changed value nor an undo step, so the next undo takes back
    // the 2.
    EXPECT_DOUBLE_EQ(shell->data.values[0], 2);
    EXPECT_EQ(undoList.UndoCount(), 2);
    undoList.PerformUndo(0);
    EXPECT_DOUBLE_EQ(shell->data.values[0], 1);
}

TEST_F(ShellBossTest, ABossOfDiameter3StandsOnTheClickedFace)
{
    typeInto(soliduio_QBBoss, {"2", "3", "0", "0"}, 0, 1);
    // The diameter is typed but the radius is stored, in the value named for holes: 3 / 2 = 1.5.
    EXPECT_DOUBLE_EQ(SOLIDTOOLS_Values().gHoleRadius, 1.5);
    SolidClass* b = block(Pt3D(0, 0, -10), 10, 10, 10);
    clickOn(Pt3D(0, 0, 0));
    clickOn(Pt3D(1, 2, 0));
    run(SolidBossUIO);
    const std::vector<SolidClass*> bosses = ofKind(215);
    ASSERT_EQ(bosses.size(), 1u);
    SolidClass* boss = bosses[0];
    EXPECT_DOUBLE_EQ(boss->data.values[0], 1.5);
    EXPECT_DOUBLE_EQ(boss->data.values[1], 2);
    EXPECT_EQ(parentsOf(boss, LINK_SOLID_BOSS), std::vector<EntData*>{b});
    // The click on the face made a point, which becomes the location parent of the boss.
    ASSERT_EQ(points().size(), 1u);
    EXPECT_EQ(parentsOf(boss, LINK_FEATURE_LOCATION), points());
    const double pi = std::acos(-1.0);
    // The boss solid includes the block it stands on: 1000 + 4.5 pi, about 1014.14.
    EXPECT_NEAR(volume(boss), 1000 + pi * 1.5 * 1.5 * 2, 1e-6 * 1000);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(HOLETOOLS_State().previousHole, nullptr) << "forgotten when the tool ends";
}

TEST_F(ShellBossTest, ABossOnAnExistingPointReusesThePoint)
{
    block(Pt3D(0, 0, -10), 10, 10, 10);
    // Where the click lands on the top face (the work plane).
    const auto [x, y] = at(Pt3D(1, 2, 0));
    // The point is made from the same screen position that is clicked below, so that the pick
    // meets it.
    PointClass* centre = point(planePointAt(x, y));
    clickOn(Pt3D(0, 0, 0));
    click(x, y);
    move(x, y);
    run(SolidBossUIO);
    ASSERT_EQ(ofKind(215).size(), 1u);
    // A second point here would mean that the tool made its own instead of taking the picked one.
    EXPECT_EQ(points(), std::vector<EntData*>{centre});
    EXPECT_EQ(parentsOf(ofKind(215)[0], LINK_FEATURE_LOCATION), std::vector<EntData*>{centre});
}

} // namespace
