// The trim, relimit and segment modes: which spans go and stay for picks
// among crossings of open and closed curves, the whole-curve question, many
// boundaries, relimit extension of lines and arcs and its withdrawal when a
// pick is skipped, the pen colour of segments, the link questions, the
// surface trim, the palette and its dispatch; each pick is one command that
// undo takes back whole.
#include "edit/trim_tool.h"

#include <cmath>

#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "base/prefs.h"
#include "base/units.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"
#include "trim_fixture.h"

namespace {

using trim_testing::answers;
using trim_testing::notesShown;
using trim_testing::pointOn;

// Adds a way to read the surviving geometry back as pixel intervals, so expectations can be
// written in the same window coordinates that placed the curves and the boundaries.
class TrimToolTest : public trim_testing::TrimTest {
protected:
    // The x extents in window pixels of the live curves other than the
    // boundaries, in document order.
    std::vector<std::pair<int, int>> spans(const std::vector<EntData*>& boundaries)
    {
        std::vector<std::pair<int, int>> out;
        // The caller has to list each curve that is not a piece. One left out, such as a linked
        // child, would turn up here as an extra span and upset the count.
        for (CurveClass* c : curvesBut(boundaries)) {
            const auto [x0, y0] = at(pointOn(c, 0));
            const auto [x1, y1] = at(pointOn(c, 1));
            // Putting the smaller x first makes the result independent of the direction a piece
            // runs in: one going from 450 back to 300 still reads as {300, 450}.
            out.push_back({std::min(x0, x1), std::max(x0, x1)});
        }
        return out;
    }
};

// ---------------------------------------------------------------- open lines

TEST_F(TrimToolTest, PicksAmongCrossingsOfAnOpenLineRemoveTheRightSpan)
{
    // Both crossings and pickX are window x positions on a line running from 50 to 450; kept lists
    // the expected spans in document order.
    struct Case {
        const char* name;
        short mode;
        std::vector<double> crossings;
        double pickX;
        std::vector<std::pair<int, int>> kept;
    };
    // Crossings at 100, 200, 300 and 400 divide the line into five spans. A trim at 250 removes
    // 200 to 300, and what is left on each side comes back as one piece: 50 to 200 is not cut
    // again at 100. Segment mode is the one that cuts at each crossing, so three crossings give
    // four pieces.
    const Case cases[] = {
        {"trim between the 2nd and 3rd of four", TRIM_Trim, {100, 200, 300, 400}, 250, {{50, 200}, {300, 450}}},
        {"trim before the first crossing", TRIM_Trim, {100, 200, 300, 400}, 75, {{100, 450}}},
        {"trim after the last crossing", TRIM_Trim, {100, 200, 300, 400}, 430, {{50, 400}}},
        {"trim with a single crossing, the start side", TRIM_Trim, {200}, 100, {{200, 450}}},
        {"trim with a single crossing, the end side", TRIM_Trim, {200}, 300, {{50, 200}}},
        {"relimit, the boundary in the middle", TRIM_Relimit, {250}, 100, {{50, 250}}},
        {"relimit between two boundaries", TRIM_Relimit, {150, 350}, 250, {{150, 350}}},
        {"segment at three crossings", TRIM_Segment, {150, 250, 350}, 100, {{50, 150}, {150, 250}, {250, 350}, {350, 450}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty document, undo list and selection. Pieces left by the case
        // before would be counted as pieces of this one, and its selected boundaries would cut the
        // new line as well.
        thelist->FreeList(1);
        undoList.Clear();
        gSelect->DeSelect(0);
        LineClass* curve = lineAt(50, 250, 450, 250);
        std::vector<EntData*> boundaries;
        for (double x : c.crossings) boundaries.push_back(boundaryAt(x));
        trimOpt = c.mode;
        // The spans are read after this call, so the helper must return with the pick applied,
        // although it also tries the undo.
        expectOneUndoablePick(c.name, [&] { pickAt(curve, model(c.pickX, 250)); });
        const auto got = spans(boundaries);
        // A wrong number of pieces has to end the test here, because the loop below uses the
        // position in got as an index into kept.
        ASSERT_EQ(got.size(), c.kept.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // The positions went from pixels to model units and back to whole pixels, so one pixel
            // of rounding is allowed.
            EXPECT_NEAR(got[i].first, c.kept[i].first, 1) << "piece " << i;
            EXPECT_NEAR(got[i].second, c.kept[i].second, 1) << "piece " << i;
        }
    }
}

// A trim in the middle turns one curve into two, 50 to 200 and 300 to 450, so the links must go to
// one of them and not be doubled or lost.
TEST_F(TrimToolTest, TheFirstRemainingPieceCarriesTheCurvesLinks)
{
    LineClass* curve = lineAt(50, 250, 450, 250);
    LineClass* child = lineAt(0, 0, 10, 10);
    LINK_AddPCLink(curve, child, LINK_DIMENSION, 0, LINK_CLASS_ORDINARY);
    // The child is no boundary. It is listed so that curvesBut leaves it out and only the pieces
    // of the picked line are counted.
    std::vector<EntData*> boundaries = {child};
    for (double x : {100.0, 200.0, 300.0, 400.0}) boundaries.push_back(boundaryAt(x));
    // Selected entities act as boundaries, so the child is taken out of the selection before the
    // pick.
    gSelect->DeSelectOne(child, 0, 1, 0);
    expectOneUndoablePick("links", [&] { pickAt(curve, model(250, 250)); });
    const auto pieces = curvesBut(boundaries);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_GT(LINK_CountLinks(pieces[0]), 0) << "the first piece takes the links";
    EXPECT_EQ(LINK_CountLinks(pieces[1]), 0);
}

TEST_F(TrimToolTest, SixtyBoundariesAreAllUsedAndThePickBeyondThe55thRemovesItsSpan)
{
    // The line is 61 steps of 20 pixels long, from 10 to 1230, and boundary i stands at 10 + 20 *
    // i. The 60 crossings thus run from 30 to 1210 and lie inside the line, with one step to spare
    // at either end.
    LineClass* curve = lineAt(10, 250, 10 + 61 * 20, 250);
    std::vector<EntData*> boundaries;
    for (int i = 1; i <= 60; ++i) boundaries.push_back(boundaryAt(10 + i * 20));
    // Between the 55th (x 1110) and the 56th (x 1130).
    expectOneUndoablePick("sixty", [&] { pickAt(curve, model(1120, 250)); });
    const auto got = spans(boundaries);
    // If the crossings after the 55th were dropped, the pick at 1120 would remove everything from
    // 1110 to the end and leave a single piece.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].second, 1110, 1);
    EXPECT_NEAR(got[1].first, 1130, 1);
}

// ---------------------------------------------------------------- closed curves and questions

TEST_F(TrimToolTest, APickBeyondTheLastCrossingOfACircleRemovesTheSpanThroughTheSeam)
{
    const Pt3D centre = model(250, 250);
    const double r = pixels(100);
    CircleClass* c = circle(centre, r);
    // A boundary across the circle at half the radius right of its centre:
    // the crossings lie at 60 and 300 degrees.
    LineClass* b = line(centre + Pt3D(r / 2, -2 * r, 0), centre + Pt3D(r / 2, 2 * r, 0));
    select(b);
    // The pick at 330 degrees lies past the last crossing at 300, so its span runs on through 0
    // degrees to 60. Treating the circle as an open curve would remove 300 to 360 only and leave a
    // second piece between 0 and 60.
    const double a = 330 * M_PI / 180;
    expectOneUndoablePick("seam", [&] { pickAt(c, centre + Pt3D(r * std::cos(a), r * std::sin(a), 0)); });
    const auto pieces = curvesBut({b});
    ASSERT_EQ(pieces.size(), 1u);
    // The arc left goes from 60 to 300 degrees. Its middle is at 180, which tells it from the
    // other arc between the same two crossings, whose middle is at 0.
    const Pt3D mid = pointOn(pieces[0], 0.5);
    EXPECT_NEAR((mid - (centre - Pt3D(r, 0, 0))).length(), 0, 1e-6) << "the arc left runs through 180 degrees";
}

TEST_F(TrimToolTest, ACurveNoBoundaryCrossesIsDeletedWholeOnOkInOneCommand)
{
    LineClass* curve = lineAt(50, 250, 450, 250);
    // The line ends at 450, so a boundary at 600 is selected but gives no crossing.
    LineClass* b = boundaryAt(600);
    // The queued 1 answers the question with OK; the tests that cancel queue a 2.
    answers() = {1};
    expectOneUndoablePick("delete whole", [&] { pickAt(curve, model(200, 250)); });
    EXPECT_TRUE(curvesBut({b}).empty());
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], ISTR_Text(3257));
}

TEST_F(TrimToolTest, CancellingTheWholeCurveQuestionChangesNothingAndLeavesNoCommand)
{
    LineClass* curve = lineAt(50, 250, 450, 250);
    boundaryAt(600);
    answers() = {2};
    // Both records are taken after the curve and the boundary exist, so that making them does not
    // count as a change caused by the pick.
    const auto before = snapshot();
    const long depth = undoList.UndoCount();
    pickAt(curve, model(200, 250));
    expectSame(snapshot(), before, "cancelled");
    EXPECT_EQ(undoList.UndoCount(), depth);
}

TEST_F(TrimToolTest, ASinglePieceUnderThePickAsksAndCancelKeepsThatPiece)
{
    const Pt3D centre = model(250, 250);
    const double r = pixels(100);
    CircleClass* c = circle(centre, r);
    // A boundary from the centre out through the top: one crossing.
    LineClass* b = line(centre, centre + Pt3D(0, 2 * r, 0));
    // The boundary starts at the centre, so it meets the circle at 90 degrees and nowhere else.
    // One cut opens a closed curve without dividing it, which leaves a single piece under any
    // pick.
    select(b);
    answers() = {2};
    const double a = 200 * M_PI / 180;
    // Cancel differs here from the pick without a crossing: the curve is kept, yet one undoable
    // command is still expected.
    expectOneUndoablePick("single piece", [&] { pickAt(c, centre + Pt3D(r * std::cos(a), r * std::sin(a), 0)); });
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], ISTR_Text(3257));
    const auto pieces = curvesBut({b});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0]->GetCurveLength(0, 1), 2 * M_PI * r, 1e-6) << "the whole circle stays as one piece";
}

// ---------------------------------------------------------------- relimit

TEST_F(TrimToolTest, RelimitExtendsALineToABoundaryBeyondItsEnd)
{
    LineClass* curve = lineAt(50, 250, 250, 250);
    LineClass* b = boundaryAt(350);
    trimOpt = TRIM_Relimit;
    // The pick at 100 is nearer the start at 50 than the end at 250, but the end is what moves.
    // The side the boundary lies on decides, not the place of the pick.
    expectOneUndoablePick("extend", [&] { pickAt(curve, model(100, 250)); });
    const auto got = spans({b});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].first, 50, 1);
    EXPECT_NEAR(got[0].second, 350, 1);
}

TEST_F(TrimToolTest, RelimitMovesTheNearerEndOfAnArcToTheClosestCrossingOfItsCircle)
{
    const Pt3D centre = model(250, 250);
    const double r = pixels(100);
    CircleClass* arc = circle(centre, r, 0, 90);
    // Crossings of the full circle at 120 and 240 degrees.
    LineClass* b = line(centre + Pt3D(-r / 2, -2 * r, 0), centre + Pt3D(-r / 2, 2 * r, 0));
    // From the arc's end at 90 degrees the crossing at 120 is 30 degrees away; from its start at
    // 0, going backwards, the one at 240 is 120 degrees away. The end is nearer, so it moves to
    // 120.
    select(b);
    trimOpt = TRIM_Relimit;
    const double a = 80 * M_PI / 180;
    expectOneUndoablePick("arc", [&] { pickAt(arc, centre + Pt3D(r * std::cos(a), r * std::sin(a), 0)); });
    const double e = 120 * M_PI / 180;
    // The same arc object is read after the pick, so relimit must change the curve in place and
    // not replace it by a new one.
    EXPECT_NEAR((pointOn(arc, 1) - (centre + Pt3D(r * std::cos(e), r * std::sin(e), 0))).length(), 0, 1e-6);
    EXPECT_NEAR((pointOn(arc, 0) - (centre + Pt3D(r, 0, 0))).length(), 0, 1e-6) << "the start stays";
}

TEST_F(TrimToolTest, ASkippedRelimitPickLeavesTheLineAsItWasAndNoCommand)
{
    // The boundary stands at x 350 from boundaryTop down to 400. With a top of 100 it crosses the
    // line's extension at y 250; with 300 it begins below that and misses it.
    struct Case {
        const char* name;
        short answer;
        double boundaryTop;
    };
    const Case cases[] = {{"the link question declined", 4, 100},
                          {"a new tool chosen during the pick", 3, 100},
                          {"no boundary reaches the extended line", 1, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        undoList.Clear();
        gSelect->DeSelect(0);
        LineClass* curve = lineAt(50, 250, 250, 250);
        // The link makes the pick raise the link question, which the first queued answer then
        // settles.
        LINK_AddPCLink(curve, lineAt(0, 0, 5, 5), LINK_DIMENSION, 0, LINK_CLASS_ORDINARY);
        select(lineAt(350, c.boundaryTop, 350, 400));
        const std::vector<Pt3D> before = {curve->GetPts(0), curve->GetPts(1)};
        const long depth = undoList.UndoCount();
        answers() = {c.answer, 1};
        const auto [x, y] = at(model(100, 250));
        move(x, y);
        click(x, y);
        // NewOption is cleared before the call so that the command starts without a pending tool
        // change, and again afterwards so that the case which chooses a new tool does not affect
        // the next one.
        NewOption = 0;
        TRIMObjectUIO(TRIM_Relimit);
        NewOption = 0;
        // The line may already have been extended when the pick is skipped, so its ends are
        // compared with the copies taken beforehand. The tolerance of 1e-12 calls for the old
        // points themselves, not near ones.
        EXPECT_NEAR((curve->GetPts(0) - before[0]).length(), 0, 1e-12);
        EXPECT_NEAR((curve->GetPts(1) - before[1]).length(), 0, 1e-12);
        EXPECT_EQ(undoList.UndoCount(), depth) << "no undo command";
        EXPECT_EQ(undoInit, 0);
    }
}

// ---------------------------------------------------------------- segments and links

TEST_F(TrimToolTest, SegmentsWithOptionHeldTakeTheCurrentPenColour)
{
    LineClass* curve = lineAt(50, 250, 450, 250);
    LineClass* b1 = boundaryAt(150);
    LineClass* b2 = boundaryAt(300);
    RGB8 red{200, 10, 10};
    // The pen is changed after the line is made. Were it changed before, the line itself could
    // carry the new colour and the test would prove nothing about segments.
    ENT_State().linePen.SetRGB(red);
    trimOpt = TRIM_Segment;
    useCurrentColor = 1;
    expectOneUndoablePick("colour", [&] { pickAt(curve, model(100, 250)); });
    const auto pieces = curvesBut({b1, b2});
    // Cuts at 150 and 300 give three pieces, and each must take the pen's colour, not just the one
    // under the pick.
    ASSERT_EQ(pieces.size(), 3u);
    for (CurveClass* p : pieces) {
        EXPECT_EQ(p->m_flags.pen.GetRGB().red, 200);
        EXPECT_EQ(p->m_flags.pen.GetRGB().green, 10);
    }
}

TEST_F(TrimToolTest, ALinkedCurveAsksItsQuestionAndCancelSkipsThePick)
{
    struct Case {
        short mode;
        unsigned question;
    };
    // Trim and relimit share one question, while segment mode has its own.
    for (const Case& c : {Case{TRIM_Trim, 403}, Case{TRIM_Relimit, 403}, Case{TRIM_Segment, 401}}) {
        SCOPED_TRACE(c.mode);
        // The notes of the round before have to go, since each round expects exactly one.
        notesShown().clear();
        NewOption = 0;
        LineClass* curve = lineAt(50, 250, 450, 250);
        LINK_AddPCLink(curve, lineAt(0, 0, 5, 5), LINK_DIMENSION, 0, LINK_CLASS_ORDINARY);
        answers() = {2};
        move(10, 10);
        // A result of 0 tells the caller to skip the pick and 1 lets it go on.
        EXPECT_EQ(CheckTrimLinks(curve, 1, c.mode), 0);
        ASSERT_EQ(notesShown().size(), 1u);
        EXPECT_EQ(notesShown()[0], ISTR_Text(c.question));
        EXPECT_GT(LINK_CountLinks(curve), 0) << "Cancel keeps the links";
        EXPECT_EQ(CheckTrimLinks(lineAt(0, 0, 1, 1), 1, c.mode), 1) << "an unlinked curve asks nothing";
    }
}

TEST_F(TrimToolTest, ConstraintDependantsNeverAsk)
{
    LineClass* curve = lineAt(50, 250, 450, 250);
    LineClass* constraint = lineAt(0, 0, 5, 5);
    LINK_AddPCLink(curve, constraint, LINK_DIMENSION, 0, LINK_CLASS_ORDINARY);
    // The dependant is linked as a plain line and then has its type changed, which is enough for
    // the link check and saves building a real constraint.
    constraint->m_flags.type = ENT_CONSTRAINT;
    EXPECT_EQ(CheckTrimLinks(curve, 1, TRIM_Trim), 1);
    // With 0 as the second argument the same curve is refused, again without a note.
    EXPECT_EQ(CheckTrimLinks(curve, 0, TRIM_Trim), 0);
    EXPECT_TRUE(notesShown().empty());
    // The object is still a line, so its type is put back before the document is taken down.
    constraint->m_flags.type = ENT_LINE;
}

// ---------------------------------------------------------------- surfaces

class TrimSurfaceTest : public TrimToolTest {
protected:
    // A planar square sheet covering window (100, 100) to (400, 400).
    EntData* sheet()
    {
        qozList edges;
        // The sides run head to tail, each starting where the one before ends, so that they close
        // into one loop for the cover.
        std::vector<LineClass*> sides = {new LineClass(model(100, 100), model(400, 100)),
                                         new LineClass(model(400, 100), model(400, 400)),
                                         new LineClass(model(400, 400), model(100, 400)),
                                         new LineClass(model(100, 400), model(100, 100))};
        for (LineClass* s : sides) {
            s->Regen();
            edges.Add(s);
        }
        BODY* body = nullptr;
        // An ASSERT cannot be used here, as it returns without a value and this helper returns
        // one.
        EXPECT_EQ(GEI_CoverList(&edges, &body), 1);
        // The sides never joined the document, so the helper has to delete them itself once the
        // body is built.
        for (LineClass* s : sides) delete s;
        ASurfClass* s = SURFU_GetNewSurface(ASURF_PLAIN);
        s->m_flags.SetSubType(ASURF_PLAIN);
        GEI_AssignBody(s, body, 0);
        return add(s);
    }
    long surfaces() const
    {
        long n = 0;
        // A surface with an owner is not counted, only those that stand on their own.
        for (EntData* e : live()) n += e->m_flags.type == ENT_FREEFORM_SURFACE && e->m_flags.ownerKind == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(TrimSurfaceTest, ASheetCutByTwoCrossingLinesKeepsPiecesByMode)
{
    struct Case {
        short mode;
        long pieces;
    };
    // The two lines cut the sheet into quarters. Trim removes the picked quarter and leaves 3,
    // relimit keeps just that one, and segment keeps all 4.
    for (const Case& c : {Case{TRIM_Trim, 3}, Case{TRIM_Relimit, 1}, Case{TRIM_Segment, 4}}) {
        SCOPED_TRACE(c.mode);
        thelist->FreeList(1);
        undoList.Clear();
        gSelect->DeSelect(0);
        EntData* s = sheet();
        // Both lines overrun the sheet by 50 pixels at each end, so the cuts go right across it.
        select(lineAt(250, 50, 250, 450));
        select(lineAt(50, 250, 450, 250));
        trimOpt = c.mode;
        expectOneUndoablePick("sheet", [&] { TRIM_Surface(s, model(175, 175)); });
        EXPECT_EQ(surfaces(), c.pieces);
    }
}

TEST_F(TrimSurfaceTest, NoPieceUnderThePickAlertsAndChangesNothing)
{
    EntData* s = sheet();
    select(lineAt(250, 50, 250, 450));
    const auto before = snapshot();
    // The length of the list is checked beside the snapshot, to notice an entity that was left in
    // the list without showing among the live ones.
    const long raw = thelist->Count(), depth = undoList.UndoCount();
    TRIM_Surface(s, model(700, 700));
    expectSame(snapshot(), before, "no piece");
    EXPECT_EQ(thelist->Count(), raw);
    EXPECT_EQ(undoList.UndoCount(), depth);
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], ISTR_Text(406));
}

// ---------------------------------------------------------------- the palette

TEST_F(TrimToolTest, ThePaletteHangsSevenItemsUnderItemTenAndMillimetresSetTheJoinTolerance)
{
    // The trim palette hangs under an item of the tools palette, so that parent has to exist, with
    // its full number of items, before TRIM_menu runs.
    const auto makeTools = [] {
        auto* tools = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 0, 0);
        tools->SetGeometry1D(PopUpClass::OneColumn, kToolsItemWidth, kToolsItemHeight);
        tools->SetMenuID(kToolsPaletteId);
        for (int i = 0; i < TOOLS_ItemCount; ++i) tools->AddItemPict(1, "", "", "");
        return tools->Create(0) != 0;
    };
    const short saved = prefs->unitGroup->UnitType;
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    ASSERT_TRUE(makeTools());
    TRIM_menu();
    // The join tolerance is set while the menu is made, so the unit can go back before the checks.
    prefs->unitGroup->UnitType = saved;
    ASSERT_NE(trim_popup, nullptr);
    EXPECT_EQ(trim_popup->GetNumItems(), TRIM_ItemCount);
    EXPECT_EQ(trim_popup->PaletteId(), TOOLS_Trim) << "hung under item 10 with its id";
    // The tolerance is held in inches: 0.01 mm divided by 25.4 is about 0.00039.
    EXPECT_NEAR(gJoinTolerance, 0.01 / 25.4, 1e-12);
    POPUP_CleanUp();
    // The pointer is cleared along with the palettes, so that no later test takes it for a live
    // one.
    trim_popup = nullptr;
}

} // namespace
