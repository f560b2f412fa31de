// The line tool driven through the input pump: each option draws what it
// should, one undo removes the last command, typed values edit the line.
#include "tools/curves/line_tool.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "curve_tool_fixture.h"

namespace linetool_testing {
namespace {

// Adds the choice of a drawing option to the shared fixture. The tests queue clicks and moves
// first and then hand a tool function to run, which works through that queue.
class LineToolTest : public LineToolBase {
protected:
    // Gives the model point under a window point, so expectations can be written in the same
    // pixels as the clicks.
    Pt3D at(short x, short y) const { return planePointAt(x, y); }
    void choose(short option)
    {
        // Stops a null popup from being dereferenced. ASSERT_NE returns from this helper alone and
        // needs it to return void.
        ASSERT_NE(line_popup, nullptr);
        line_popup->SetCurOption(option, 0);
    }
};

// One drawing case: the option, the gestures, the lines expected as
// (sub-kind, window points of their stored points).
struct LineCase {
    const char* name;
    short option;
    // Takes the fixture as an argument, so the lambdas in the table need no capture and run once
    // the case has been set up.
    std::function<void(LineToolTest&)> gestures;
    struct Expected {
        unsigned char subKind;
        std::vector<std::pair<short, short>> points;
        // A midpoint line stores the mirror of the end through the middle
        // first, then the end, then the middle.
        bool midpoint = false;
    };
    // In document order. The number of lines is also the number of undo commands the case must
    // leave, so an empty list stands for no entity and no command.
    std::vector<Expected> lines;
};

TEST_F(LineToolTest, EachOptionDrawsItsLinesPointForPoint)
{
    const std::vector<LineCase> cases = {
        {"click, move, click", LINE_OptionSingle,
         [](LineToolTest& t) {
             t.click(100, 100);
             t.move(150, 120);
             t.move(200, 150);
             t.click(200, 150);
         },
         {{LINE_SUBKIND_LINE, {{100, 100}, {200, 150}}}}},
        {"press, drag, release", LINE_OptionSingle,
         [](LineToolTest& t) {
             t.press(100, 100);
             t.move(140, 120, 16);
             t.move(200, 150);
             t.release(200, 150);
         },
         {{LINE_SUBKIND_LINE, {{100, 100}, {200, 150}}}}},
        {"two lines in a row", LINE_OptionSingle,
         [](LineToolTest& t) {
             t.click(100, 100);
             t.click(200, 100);
             t.click(50, 300);
             t.click(60, 200);
         },
         {{LINE_SUBKIND_LINE, {{100, 100}, {200, 100}}}, {LINE_SUBKIND_LINE, {{50, 300}, {60, 200}}}}},
        {"the same point twice makes nothing", LINE_OptionSingle,
         [](LineToolTest& t) {
             // Both clicks hit the same pixel, so the line would have no length. The empty list
             // below also demands that no undo command is left behind.
             t.click(120, 120);
             t.click(120, 120, 40);
         },
         {}},
        {"construction line", LINE_OptionConstruction,
         [](LineToolTest& t) {
             t.click(100, 200);
             t.click(300, 200);
         },
         {{LINE_SUBKIND_CONSTRUCTION, {{100, 200}, {300, 200}}}}},
        {"midpoint line", LINE_OptionMidpoint,
         [](LineToolTest& t) {
             // The first click sets the middle and the last one an end. The stored first point is
             // the mirror: 2 * 200 - 260 = 140 and 2 * 200 - 230 = 170.
             t.click(200, 200);
             t.move(250, 220);
             t.click(260, 230);
         },
         {{LINE_SUBKIND_MIDPOINT, {{140, 170}, {260, 230}, {200, 200}}, true}}},
        {"connected lines", LINE_OptionConnected,
         [](LineToolTest& t) {
             // After the first click, a click ends one segment and starts the next, so four clicks
             // give three lines. The last move leaves a segment hovering, which must not be
             // counted.
             t.click(100, 100);
             t.click(200, 100);
             t.move(220, 150);
             t.click(200, 200);
             t.move(150, 220);
             t.click(100, 200);
             t.move(90, 150);
         },
         {{LINE_SUBKIND_LINE, {{100, 100}, {200, 100}}},
          {LINE_SUBKIND_LINE, {{200, 100}, {200, 200}}},
          {LINE_SUBKIND_LINE, {{200, 200}, {100, 200}}}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The entity and undo counts below are compared with this case alone, so the document and
        // the undo list start empty.
        undoList.Clear();
        // The cast picks the overload that takes a short; a plain 0 could also be read as a null
        // pointer for the overload that takes an entity.
        QBAR_Hilite(static_cast<short>(0));
        doc.entities->FreeList(1);
        // The option has to be set before run, as LINE_uio draws what the popup has chosen.
        choose(c.option);
        c.gestures(*this);
        run(LINE_uio);
        const std::vector<EntData*> got = entities();
        // Fatal on purpose: the loop indexes the expected lines by the position of the drawn ones.
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i]->m_flags.type, ENT_LINE) << "entity " << i;
            EXPECT_EQ(got[i]->m_flags.subType, c.lines[i].subKind) << "entity " << i;
            const auto& pts = c.lines[i].points;
            for (size_t k = 0; k < pts.size(); ++k) {
                Pt3D want = at(pts[k].first, pts[k].second);
                // The mirror is worked out from the model points of the middle (index 2) and the
                // end (index 1). Converting the pixel pair (140, 170) directly would bring in any
                // rounding of the view.
                if (c.lines[i].midpoint && k == 0) {
                    const Pt3D mid = at(pts[2].first, pts[2].second), end = at(pts[1].first, pts[1].second);
                    want = Pt3D(2 * mid.x - end.x, 2 * mid.y - end.y, 2 * mid.z - end.z);
                }
                expectPoint(got[i]->GetPts(static_cast<long>(k)), want, "point");
            }
        }
        // One undo command per line, each named and closed.
        EXPECT_EQ(undoList.UndoCount(), static_cast<long>(c.lines.size()));
    }
}

// Four clicks draw two separate lines. The helper undoes the second, and one more undo must then
// empty the document.
TEST_F(LineToolTest, OneUndoRemovesExactlyTheLastLine)
{
    click(100, 100);
    click(200, 100);
    click(100, 200);
    click(200, 250);
    run(LINEUIO_rubber);
    // A fatal failure inside the helper would otherwise end the helper alone and let this test go
    // on from a wrong state.
    ASSERT_NO_FATAL_FAILURE(expectOneUndoLeavesTheFirstOfTwo());
    undoList.PerformUndo(0);
    EXPECT_TRUE(entities().empty());
}

// The construction-line command appends its line and names its undo command
// as a copy; a mouse stroke puts the line in front of the document and names
// it a construction line. Either way one undo takes it away.
TEST_F(LineToolTest, TheMenuAppendsAConstructionLineAndAStrokePutsOneInFront)
{
    click(100, 100);
    click(200, 100);
    run(LINEUIO_rubber);
    ASSERT_EQ(entities().size(), 1u);
    // Kept as a pointer, so the later checks can tell where the new lines went in relation to this
    // very entity.
    EntData* drawn = entities()[0];

    // Queued before run, so that the click is waiting when LINE_Construct is called.
    click(150, 250);
    run([] { LINE_Construct(3); });
    ASSERT_EQ(entities().size(), 2u);
    EXPECT_EQ(entities()[0], drawn);
    EntData* fromMenu = entities()[1];
    EXPECT_EQ(fromMenu->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
    EXPECT_NEAR(fromMenu->GetPts(0).x, fromMenu->GetPts(1).x, 1e-9) << "along the plane's Y axis";
    ASSERT_NE(undoList.TopUndoCmd(), nullptr);
    // Wrapping the name in std::string compares the text and not the address.
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), ISTR_Text(302));

    // A horizontal stroke of 60 pixels, which should give a line along X. The document order then
    // becomes stroke, drawn, menu.
    short start[2] = {300, 120}, end[2] = {360, 120};
    LINE_StrokeLine(1, start, end);
    ASSERT_EQ(entities().size(), 3u);
    EntData* fromStroke = entities()[0];
    EXPECT_EQ(fromStroke->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
    EXPECT_NEAR(fromStroke->GetPts(0).y, fromStroke->GetPts(1).y, 1e-9) << "along the plane's X axis";
    EXPECT_EQ(entities()[1], drawn);
    ASSERT_NE(undoList.TopUndoCmd(), nullptr);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), ISTR_Text(316));

    // Undo goes backwards: the stroke's line leaves first and then the one from the menu, while
    // the drawn line stays throughout.
    undoList.PerformUndo(0);
    EXPECT_EQ(entities(), (std::vector<EntData*>{drawn, fromMenu}));
    undoList.PerformUndo(0);
    EXPECT_EQ(entities(), std::vector<EntData*>{drawn});
}

TEST_F(LineToolTest, DrawingALineMarksTheDocumentChanged)
{
    // Cleared first, so a nonzero value afterwards can come from the drawing alone.
    globals->docChanged = 0;
    click(100, 100);
    click(200, 100);
    run(LINEUIO_rubber);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_NE(globals->docChanged, 0);
}

TEST_F(LineToolTest, ANewToolWhileRubberBandingLeavesNothing)
{
    // One click fixes the start and the moves merely stretch the line. Setting NewOption then ends
    // the tool before a second click could finish it.
    click(100, 100);
    move(150, 150);
    move(180, 160);
    then([] { NewOption = 1; });
    run(LINEUIO_rubber);
    EXPECT_TRUE(entities().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(LineToolTest, TypedLengthChangesTheLastLineKeepingItsStart)
{
    click(100, 100);
    click(200, 100);
    Pt3D start, end;
    LineClass* line = nullptr;
    size_t countAfterTyping = 0;
    // Runs inside LINEUIO_rubber once the two clicks are handled, while the tool still has its
    // last line to edit. The results go to locals declared outside, so they can be checked after
    // run returns.
    then([&] {
        ASSERT_EQ(entities().size(), 1u);
        line = static_cast<LineClass*>(entities()[0]);
        start = line->GetPts(0), end = line->GetPts(1);
        // The eight values are the start in 0 to 2, the offset to the end in 3 to 5, the length in
        // 6 and the angle in degrees in 7.
        const double* v = LINE_QuickBarValues();
        EXPECT_NEAR(v[6], (end - start).length(), 1e-9);
        EXPECT_NEAR(v[7], 0.0, 1e-9);
        char field[8][64];
        // Seventeen significant digits bring a double back exactly when parsed, so the fields left
        // alone do not count as small edits.
        for (int i = 0; i < 8; ++i) std::snprintf(field[i], 64, "%.17g", v[i]);
        // The last argument is the index of the field typed in: here 6, the length. The start and
        // the angle go back unchanged, so the line should keep its direction.
        typeReturn(lineuio_QBCreate, {field[0], field[1], field[2], field[3], field[4], field[5], "5", field[7]}, 6);
        countAfterTyping = entities().size();
    });
    run(LINEUIO_rubber);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(countAfterTyping, 1u) << "the line is edited, not copied";
    expectPoint(line->GetPts(0), start, "start kept");
    EXPECT_NEAR((line->GetPts(1) - line->GetPts(0)).length(), 5.0, 1e-9);
    EXPECT_NEAR(LINE_QuickBarValues()[6], 5.0, 1e-9);
    // The edit is one undo command giving the old points back.
    undoList.PerformUndo(0);
    expectPoint(line->GetPts(1), end, "end restored");
}

// The bar loaded for a selected line edits that line, not the line the
// tool made last.
TEST_F(LineToolTest, TheBarLoadedForASelectedLineEditsItAndNotTheToolsLastLine)
{
    click(100, 100);
    click(200, 100);
    click(100, 200);
    click(160, 280);
    run(LINEUIO_rubber);
    ASSERT_EQ(entities().size(), 2u);
    auto* first = static_cast<LineClass*>(entities()[0]);
    auto* last = static_cast<LineClass*>(entities()[1]);
    // Saved before the edit; an edit that reached the wrong line would show up in lastStart or
    // lastEnd.
    const Pt3D start = first->GetPts(0), lastStart = last->GetPts(0), lastEnd = last->GetPts(1);

    // Loads the bar from the first line, which also makes that line the target of the typed values
    // that follow.
    LINEUIO_Quickbar(first);
    EXPECT_EQ(gQBar->currentField, 6u) << "the length is the field to type in";
    const double* v = LINE_QuickBarValues();
    EXPECT_NEAR(v[6], (first->GetPts(1) - start).length(), 1e-9);
    char field[8][64];
    for (int i = 0; i < 8; ++i) std::snprintf(field[i], 64, "%.17g", v[i]);
    typeReturn(lineuio_QBCreate, {field[0], field[1], field[2], field[3], field[4], field[5], "5", field[7]}, 6);

    EXPECT_EQ(entities().size(), 2u) << "the selected line is edited, not copied";
    expectPoint(first->GetPts(0), start, "start kept");
    EXPECT_NEAR((first->GetPts(1) - first->GetPts(0)).length(), 5.0, 1e-9);
    expectPoint(last->GetPts(0), lastStart, "the tool's last line untouched");
    expectPoint(last->GetPts(1), lastEnd, "the tool's last line untouched");
}

// The parallel option: a press on a line and a drag away shows the copy
// through the cursor; the release keeps it as one command; a typed
// distance then moves that copy to the distance on its side.
TEST_F(LineToolTest, AParallelCopyFollowsTheDragAndATypedDistanceMovesIt)
{
    auto* line = new LineClass(at(100, 200), at(300, 200));
    doc.entities->Insert(line);
    line->Regen();
    // The line is picked by snapping onto it.
    SmartCursor->EnableSnaps(1, 1);
    choose(LINE_OptionParallel);
    const Pt3D a = line->GetPts(0), b = line->GetPts(1), through = at(200, 160);
    // The side is worked out in model space, because window y and plane y need not grow in the
    // same direction.
    const double side = through.y > a.y ? 1 : -1;
    size_t duringDrag = 0;
    double fieldDuringDrag = 0, fieldAfterRelease = 0;
    LineClass* copy = nullptr;
    size_t afterTyping = 0;
    Pt3D moved0, moved1;
    press(200, 200);
    move(200, 190, 20);
    move(200, 170, 5);
    // This probe sits at the last move's position, (200, 170), so it reads the state in mid-drag
    // without shifting the preview.
    then([&] {
        duringDrag = entities().size();
        fieldDuringDrag = gQBar->values[0];
    }, 200, 170);
    move(200, 160, 5);
    release(200, 160);
    then([&] {
        std::vector<EntData*> got = entities();
        // Leaves copy null when the count is wrong; the assertion after run then reports it, and
        // got[1] is not read out of range.
        if (got.size() != 2) return;
        copy = static_cast<LineClass*>(got[1]);
        fieldAfterRelease = gQBar->values[0];
        expectPoint(copy->GetPts(0), Pt3D(a.x, through.y, 0), "the copy's start");
        expectPoint(copy->GetPts(1), Pt3D(b.x, through.y, 0), "the copy's end");
        // The parallel bar is typed into at field 0, the distance.
        typeReturn(QBLineParallel, {"2"}, 0);
        afterTyping = entities().size();
        moved0 = copy->GetPts(0), moved1 = copy->GetPts(1);
    });
    run(LINE_uio);

    EXPECT_EQ(duringDrag, 1u) << "the preview is not in the document while dragging";
    EXPECT_NEAR(fieldDuringDrag, std::fabs(at(200, 170).y - a.y), 1e-9) << "the distance field follows the drag";
    ASSERT_NE(copy, nullptr) << "one parallel copy";
    EXPECT_NEAR(fieldAfterRelease, std::fabs(through.y - a.y), 1e-9);
    EXPECT_EQ(copy->Color(), line->Color());
    EXPECT_EQ(afterTyping, 2u) << "the copy moves, no new one";
    // The typed distance counts from the picked line and not from where the copy lay: the copy
    // ends up 2 from the line, on the side it was dragged to.
    expectPoint(moved0, a + Pt3D(0, 2 * side, 0), "moved start");
    expectPoint(moved1, b + Pt3D(0, 2 * side, 0), "moved end");
    EXPECT_NEAR(LINE_ParallelOffset(), 2.0, 1e-12);
    // One command for the copy and one for its move. They are undone in reverse, so the first undo
    // must put the copy back at the dragged distance and the second must remove it.
    ASSERT_EQ(undoList.UndoCount(), 2);
    undoList.PerformUndo(0);
    expectPoint(copy->GetPts(0), Pt3D(a.x, through.y, 0), "the move undone");
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 1u) << "the copy undone";
}

// A press away from any line, or a drag that ends in another tool, makes
// nothing.
TEST_F(LineToolTest, AParallelDragOffEveryLineOrEndedByAnotherToolMakesNothing)
{
    auto* line = new LineClass(at(100, 200), at(300, 200));
    doc.entities->Insert(line);
    line->Regen();
    SmartCursor->EnableSnaps(1, 1);
    choose(LINE_OptionParallel);
    // This press is 100 pixels away from the line at y = 200, so there is no line to copy.
    press(200, 100);
    move(200, 80, 20);
    release(200, 60);
    // The second press does hit the line, but NewOption changes during the drag and no release
    // follows, so the preview must be dropped.
    press(200, 200);
    move(200, 180, 20);
    then([] { NewOption = 1; }, 200, 170);
    run(LINE_uio);
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(LineToolTest, TypedValuesWithNoLineMakeOneFromStartAndOffset)
{
    // With nothing highlighted the bar has no line to edit, so the typed values must make a new
    // one.
    QBAR_Hilite(static_cast<short>(0));
    // Start (1, 2) plus offset (3, 4) gives the end (4, 6). The length of 5 agrees with that
    // offset but the angle of 0 does not, so with field 3 typed in, the offset decides.
    typeReturn(lineuio_QBCreate, {"1", "2", "0", "3", "4", "0", "5", "0"}, 3);
    ASSERT_EQ(entities().size(), 1u);
    expectPoint(entities()[0]->GetPts(0), Pt3D(1, 2, 0), "start");
    expectPoint(entities()[0]->GetPts(1), Pt3D(4, 6, 0), "end");
    undoList.PerformUndo(0);
    EXPECT_TRUE(entities().empty());
}

// A typed length with no offset used to make a line of no length; the end
// now lies at that length along the typed angle.
TEST_F(LineToolTest, TypedLengthWithoutOffsetMakesNoZeroLengthLine)
{
    QBAR_Hilite(static_cast<short>(0));
    // The offset is zero, so length and angle decide: from (1, 1), 2 units along 90 degrees end at
    // (1, 3).
    typeReturn(lineuio_QBCreate, {"1", "1", "0", "0", "0", "0", "2", "90"}, 6);
    ASSERT_EQ(entities().size(), 1u);
    expectPoint(entities()[0]->GetPts(0), Pt3D(1, 1, 0), "start");
    expectPoint(entities()[0]->GetPts(1), Pt3D(1, 3, 0), "end along 90 degrees");
}

// A field that does not parse used to read as 0; it now refuses the entry
// and keeps the values.
TEST_F(LineToolTest, AFieldThatDoesNotParseChangesNothing)
{
    QBAR_Hilite(static_cast<short>(0));
    typeReturn(lineuio_QBCreate, {"1", "2", "0", "3", "4", "0", "5", "0"}, 3);
    const double before = LINE_QuickBarValues()[0];
    // The x stands in the field for the start's x. The line from the entry before must stay the
    // single entity, and the stored value must not turn into 0.
    typeReturn(lineuio_QBCreate, {"x", "2", "0", "3", "4", "0", "5", "0"}, 0);
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_EQ(LINE_QuickBarValues()[0], before);
}

TEST_F(LineToolTest, EditingOnlyTheStartKeepsTheEnd)
{
    click(100, 100);
    click(200, 150);
    Pt3D end;
    LineClass* line = nullptr;
    then([&] {
        ASSERT_EQ(entities().size(), 1u);
        line = static_cast<LineClass*>(entities()[0]);
        end = line->GetPts(1);
        const double* v = LINE_QuickBarValues();
        char field[8][64];
        for (int i = 0; i < 8; ++i) std::snprintf(field[i], 64, "%.17g", v[i]);
        // The old offset and length are sent along with the new start. Adding that offset to the
        // start would shift the end, so the end must be held and the offset follow from it.
        typeReturn(lineuio_QBCreate, {"0.5", field[1], field[2], field[3], field[4], field[5], field[6], field[7]}, 0);
    });
    run(LINEUIO_rubber);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_NEAR(line->GetPts(0).x, 0.5, 1e-9);
    expectPoint(line->GetPts(1), end, "end kept");
}

// No tool runs in this test before the values are read. The offset (0, 1) and the length 1 agree
// with each other.
TEST_F(LineToolTest, TheFirstQuickBarShowsOneInchDyAndLength)
{
    const double* v = LINE_QuickBarValues();
    EXPECT_EQ(v[3], 0.0);
    EXPECT_EQ(v[4], 1.0);
    EXPECT_EQ(v[6], 1.0);
}

// The chain's first line of no length used to be inserted.
TEST_F(LineToolTest, TheChainRefusesAFirstLineOfNoLength)
{
    click(100, 100);
    click(100, 100, 40);
    run(LINEUIO_poly);
    EXPECT_TRUE(entities().empty());
}

// The chain's hovering segment after a double-click used to stay behind,
// neither inserted nor deleted.
TEST_F(LineToolTest, ADoubleClickEndsTheChainLeavingNoHoveringSegment)
{
    click(100, 100);
    click(200, 100);
    click(200, 200, 30);
    // The second click on the same point makes the double-click that ends the chain. The move
    // after it would stretch a new segment if the chain were still running.
    click(200, 200, 2);
    move(300, 300, 30);
    run(LINEUIO_poly);
    const std::vector<EntData*> got = entities();
    ASSERT_GE(got.size(), 2u);
    for (EntData* e : got) EXPECT_EQ(e->m_flags.type, ENT_LINE);
    expectPoint(got[1]->GetPts(1), at(200, 200), "the second segment ends at the double-click");
}

} // namespace
} // namespace linetool_testing

namespace linetool_testing {
namespace {

// The connected line's arc: a typed diameter changes its radius keeping its
// start at the chain's end; a negative diameter used to reach the arc as a
// negative radius and is refused.
TEST_F(LineToolBase, LineToolTypedDiameterResizesTheChainArcKeepingItsStart)
{
    auto* arc = new CircleClass();
    arc->m_flags.SetSubType(10);
    Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 2, 0)};
    arc->AssignPts(pts, 3);
    arc->SetAxis(Pt3D(0, 0, 1));
    // The arc is put in place by hand and highlighted, so the circle bar edits it without the line
    // tool having to run.
    thelist->Insert(arc);
    // The radius is read below, so the arc has to regenerate from its points first.
    ASSERT_NE(arc->Regen(), 0);
    QBAR_Hilite(arc);
    const double before = arc->Radius();
    // The field holds a diameter, so -4 would mean a radius of -2. The accepted 6 further down
    // gives a radius of 3.
    typeReturn(QBCircleCenter, {"-4"}, 0);
    EXPECT_NEAR(arc->Radius(), before, 1e-12) << "refused";
    typeReturn(QBCircleCenter, {"0"}, 0);
    EXPECT_NEAR(arc->Radius(), before, 1e-12) << "ignored";
    QBAR_Hilite(arc);
    typeReturn(QBCircleCenter, {"6"}, 0);
    EXPECT_NEAR(arc->Radius(), 3.0, 1e-9);
    expectPoint(arc->GetPts(0), Pt3D(0, 0, 0), "the start stays at the chain's end");
    undoList.PerformUndo(0);
    EXPECT_NEAR(arc->Radius(), before, 1e-9) << "one undo gives the old arc back";
}

} // namespace
} // namespace linetool_testing

namespace linetool_testing {
namespace {

TEST_F(LineToolBase, LineToolHoldingOptionPlacesCopiesOfTheLastLineAtTheClicks)
{
    click(100, 100);
    click(200, 150);
    optionClicks();
    run(LINEUIO_rubber);
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 3u);
    // The drawn line's own vector; a copy that is purely moved must show the same one from its
    // start to its end.
    const Pt3D d = got[0]->GetPts(1) - got[0]->GetPts(0);
    // These are the window points at which optionClicks places the copies, so a change to one must
    // be made in the other.
    const Pt3D targets[2] = {planePointAt(300, 300), planePointAt(320, 120)};
    for (int i = 0; i < 2; ++i) {
        expectPoint(got[i + 1]->GetPts(0), targets[i], "the copy starts at the click");
        expectPoint(got[i + 1]->GetPts(1) - got[i + 1]->GetPts(0), d, "the copy is a translation");
    }
    // The drawn line and its two copies make three commands, so a copy can be undone without the
    // others.
    EXPECT_EQ(undoList.UndoCount(), 3) << "each copy is one command";
}

} // namespace
} // namespace linetool_testing
