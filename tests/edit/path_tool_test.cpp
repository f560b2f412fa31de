// Copy along a path: copies at equal arc length along lines, arcs and
// splines, turned to the tangent; closed paths and a single copy; the
// count typed in the QuickBar, which makes the last copy again only while
// it is the last command; and the path left out of what is copied.
#include "edit/path_tool.h"

#include <memory>

#include "entities/curves/circle.h"
#include "entities/curves/spline.h"
#include "transform_tools_fixture.h"

namespace {

using xform_testing::expectNear;

// The shared ground for the path tests. The helpers lean on two members: copies() tells the copies
// from the originals by comparing with source and pathLine, so a test whose path is a line must
// store it in pathLine before calling copies().
class PathToolTest : public xform_testing::XFormToolTest {
protected:
    void SetUp() override
    {
        XFormToolTest::SetUp();
        xopt = XFORM_ItemPath;
        gNumCopies = 3;
        gUndoCnt = -1;
        // The remembered path is a global pointer. It starts as null so that no test sees an
        // entity of an earlier one.
        PATH_SetLastPath(nullptr);
    }
    void TearDown() override
    {
        xopt = 0;
        gNumCopies = 3;
        // Forgotten before the base teardown, so that the global does not outlast the entity it
        // points to.
        PATH_SetLastPath(nullptr);
        XFormToolTest::TearDown();
    }

    // The source: a short line from the origin along X, selected.
    LineClass* addSource()
    {
        // One unit long, from the origin along X, to match the origin and direction the tests
        // pass. A copy's point 0 then lies on the path itself, and point 1 minus point 0 is the
        // unit tangent there.
        source = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        select(source);
        return source;
    }
    // The copies of the source, in document order.
    std::vector<EntData*> copies() const
    {
        // A path of another type, such as a circle, drops out by the type check. Any further line
        // a test adds is counted as a copy, and the test must filter it out itself.
        std::vector<EntData*> out;
        for (EntData* e : live())
            if (e != source && e->m_flags.type == ENT_LINE && e != pathLine) out.push_back(e);
        return out;
    }
    // Copies the source along the path as one command, as the tool does.
    void copyAlong(CurveClass* path, short count)
    {
        qozList list;
        list.Add(source);
        Pt3D origin(0, 0, 0), direction(1, 0, 0);
        // The list is opened before the copying and closed after it, so that all the copies belong
        // to one undoable command.
        undoList.InitList("path", 1);
        DoCopyAlongPath(list, count, *path, origin, direction);
        undoList.CloseList();
    }

    LineClass* source = nullptr;
    LineClass* pathLine = nullptr;
};

// With 4 copies there are 3 gaps, so copy k belongs at k * length / 3. The line from (5, 5) to
// (35, 45) is 50 long, which puts the copies at 0, 16.67, 33.33 and 50. The spline matters most:
// equal steps of its parameter need not be equal steps of length.
TEST_F(PathToolTest, CopiesSitAtEqualArcLengthTurnedToTheTangent)
{
    struct Case {
        const char* what;
        std::function<CurveClass*()> make;
    } cases[] = {
        {"a line", [] { return new LineClass(Pt3D(5, 5, 0), Pt3D(35, 45, 0)); }},
        {"an arc", [] { return new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 20.0, 10.0, 250.0); }},
        {"a spline",
         [] {
             const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(10, 8, 0), Pt3D(20, -4, 0), Pt3D(30, 6, 3)};
             return new SplineClass(pts, 4, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addSource();
        CurveClass* path = add(c.make());
        expectUndoable(c.what, [&] {
            qozList list;
            list.Add(source);
            Pt3D origin(0, 0, 0), direction(1, 0, 0);
            DoCopyAlongPath(list, 4, *path, origin, direction);
        });
        const double length = path->GetCurveLength(0, 1);
        // Guards the checks below: on a path of no length, every copy would pass as rightly
        // placed.
        ASSERT_GT(length, 1);
        std::vector<EntData*> made;
        for (EntData* e : live())
            if (e != source && e != path) made.push_back(e);
        ASSERT_EQ(made.size(), 4u);
        Pt3D first, last, d;
        path->CalcOnePoint(0, 0, &first, &d);
        path->CalcOnePoint(0, 1, &last, &d);
        expectNear(made[0]->GetPts(0), first, 1e-6, "the first at the start");
        expectNear(made[3]->GetPts(0), last, 1e-6, "the last at the end");
        for (size_t k = 0; k < 4; ++k) {
            const Pt3D p = made[k]->GetPts(0);
            Pt3D foot;
            double t = 0;
            // The copy's point is projected back on the path. The distance to the foot shows that
            // it lies on the curve, and the length from the start to the foot's parameter shows
            // how far along it is.
            path->ProjectPoint(1, p, &foot, nullptr, &t);
            EXPECT_NEAR((foot - p).length(), 0, 1e-6) << "copy " << k << " on the path";
            EXPECT_NEAR(path->GetCurveLength(0, t), k * length / 3, 1e-6) << "copy " << k << " at equal arc length";
            Pt3D at, tangent;
            double u = 0;
            path->CalcPointAtLength(k * length / 3, &at, &tangent, &u);
            // The source is a unit line, so its turned copy must equal the normalized tangent, in
            // length as well as direction.
            tangent.normalize();
            expectNear(made[k]->GetPts(1) - p, tangent, 1e-6, "turned to the tangent");
            EXPECT_TRUE(made[k]->m_flags.selected != 0) << "the copies are the selection";
        }
        EXPECT_EQ(source->m_flags.selected, 0);
        // Each case starts from an empty document, since the count of 4 takes in everything live.
        // The selection and the undo history go first, so that neither is left referring to
        // entities the list has dropped; addSource then sets source anew.
        gSelect->DeSelect(0);
        undoList.Clear();
        thelist->FreeList(1);
    }
}

// On a closed path the start and the end are one point. Three copies sit at 0, half and the full
// length, so the first and the last coincide and the middle one is across the circle, 20 away. A
// single copy has no gap to divide the length by, and must still land on the start.
TEST_F(PathToolTest, AClosedPathGetsTwoCopiesAtItsStartAndOneCopySitsAtTheStart)
{
    struct Case {
        short count;
        size_t atStart;
    } cases[] = {{3, 2}, {1, 1}};
    for (const Case& c : cases) {
        addSource();
        auto* circle = add(new CircleClass(Pt3D(50, 0, 0), 10.0));
        ASSERT_TRUE(circle->IsClosed());
        copyAlong(circle, c.count);
        Pt3D start, d;
        circle->CalcOnePoint(0, 0, &start, &d);
        const auto made = copies();
        ASSERT_EQ(made.size(), static_cast<size_t>(c.count));
        size_t atStart = 0;
        for (EntData* e : made) atStart += (e->GetPts(0) - start).length() < 1e-6 ? 1 : 0;
        EXPECT_EQ(atStart, c.atStart) << c.count << " copies";
        gSelect->DeSelect(0);
        undoList.Clear();
        thelist->FreeList(1);
    }
}

// The path is in the list of sources as well as being the path. Only the short line may be copied,
// giving 2 + 3 entities; copying the path too would give 2 + 6.
TEST_F(PathToolTest, ASelectedPathIsNotCopied)
{
    addSource();
    pathLine = add(new LineClass(Pt3D(10, 0, 0), Pt3D(40, 0, 0)));
    select(pathLine);
    qozList list;
    list.Add(source);
    list.Add(pathLine);
    Pt3D origin(0, 0, 0), direction(1, 0, 0);
    undoList.InitList("path", 1);
    DoCopyAlongPath(list, 3, *pathLine, origin, direction);
    undoList.CloseList();
    EXPECT_EQ(live().size(), 2u + 3u) << "the source, the path and three copies of the source";
}

// The path runs from x 40 down to x 10, so its tangent is opposite to the direction given. A half
// turn about Z takes the line's end to (39, 0) and the arm's end from (0, 1) to (40, -1); a mirror
// would leave the arm at (40, 1).
TEST_F(PathToolTest, ACopyAgainstTheTangentIsTurnedNotMirrored)
{
    // A square corner: its copy turned half round keeps its handedness.
    source = add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* arm = add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    auto* path = add(new LineClass(Pt3D(40, 0, 0), Pt3D(10, 0, 0)));
    // The list is built here because copyAlong takes the source alone, and the arm is what shows
    // the handedness.
    qozList list;
    list.Add(source);
    list.Add(arm);
    Pt3D origin(0, 0, 0), direction(1, 0, 0);
    undoList.InitList("path", 1);
    DoCopyAlongPath(list, 1, *path, origin, direction);
    undoList.CloseList();
    const auto ents = live();
    ASSERT_EQ(ents.size(), 5u);
    // Entities 0 to 2 are the line, the arm and the path, so the copies are 3 and 4, in the order
    // of the list.
    expectNear(ents[3]->GetPts(1), Pt3D(39, 0, 0), 1e-9, "the direction along the path");
    expectNear(ents[4]->GetPts(1), Pt3D(40, -1, 0), 1e-9, "the arm turned with it, not mirrored");
}

// A count typed as 4.7 gives 4. Zero, a negative number, text and an empty field leave the old
// count.
TEST_F(PathToolTest, ACountTypedIsItsWholePartAndNoNumberAboveZeroIsRefused)
{
    struct Case {
        const char* typed;
        short want;
    } cases[] = {{"4.7", 4}, {"0", 3}, {"-2", 3}, {"x", 3}, {"", 3}, {"1", 1}};
    for (const Case& c : cases) {
        // Set back to 3 before each entry, so that a refused entry is seen as 3 and not as what
        // the previous case left.
        gNumCopies = 3;
        char fields[kQBarFields][255] = {};
        std::snprintf(fields[0], 255, "%s", c.typed);
        QBPath(fields, nullptr, 1, 0);
        EXPECT_EQ(gNumCopies, c.want) << '"' << c.typed << '"';
        // After a refusal the bar must go back to the count in force and not keep the text typed.
        EXPECT_EQ(barValue(0), c.want) << "the bar shows the count";
    }
}

// The tool through clicks: the path picked, the reference point, the
// direction, then whatever `after` does while the tool waits for the next
// path.
class PathToolClicks : public PathToolTest {
protected:
    void SetUp() override
    {
        PathToolTest::SetUp();
        // The source starts at the model point under Q, which is later clicked as the reference
        // point, so a copy's point 0 falls on the path.
        const Pt3D q = clicked(Q);
        source = add(new LineClass(q, q + Pt3D(5, 0, 0)));
        select(source);
        const Pt3D a = clicked(A), b = clicked(B);
        pathLine = add(new LineClass(a, b));
    }
    void copyByClicks(std::function<void()> after)
    {
        // The path is picked halfway between its ends, at (160, 140), well away from Q and the
        // source.
        const Pt3D middle((A.x + B.x) / 2, (A.y + B.y) / 2, 0);
        clickPixel(middle);
        clickPixel(Q);
        clickPixel(Q);
        // Together with the click before it, this gives the direction: 30 to the right of Q, along
        // the source itself.
        clickPixel(Q, 30, 0);
        // Queued behind the clicks, so it happens inside run, once the copy is made. A test that
        // passes nullptr gets an empty function, which is skipped.
        if (after) then(after);
        run(xform_path);
    }
    // Static, so that a lambda without captures can call it.
    static void typeCount(const char* count)
    {
        char fields[kQBarFields][255] = {};
        std::snprintf(fields[0], 255, "%s", count);
        QBPath(fields, nullptr, 1, 0);
    }

    // Positions for clickPixel; SetUp turns them into model points with clicked(). A and B share a
    // row, so the path is level.
    const Pt3D Q = Pt3D(60, 60, 0), A = Pt3D(100, 140, 0), B = Pt3D(220, 140, 0);
};

TEST_F(PathToolClicks, ThePickedPathGetsTheCopiesAsOneCommand)
{
    expectToolUndoable("clicks", [&] { copyByClicks(nullptr); });
    const auto made = copies();
    ASSERT_EQ(made.size(), 3u);
    expectNear(made[0]->GetPts(0), pathLine->GetPts(0), 1e-6, "the first at the start");
    expectNear(made[2]->GetPts(0), pathLine->GetPts(1), 1e-6, "the last at the end");
    EXPECT_EQ(topName(), ISTR_Text(963));
    // The path is still remembered after the tool has ended.
    EXPECT_EQ(PATH_LastPath(), pathLine);
}

// The new count takes the place of the old copy: 5 copies remain, not 3 + 5, and still as one
// command. The last of them must again reach the end of the path, so the gaps are worked out
// afresh.
TEST_F(PathToolClicks, ACountRetypedRightAfterACopyReplacesIt)
{
    expectToolUndoable("retyped", [&] { copyByClicks([] { typeCount("5"); }); });
    EXPECT_EQ(copies().size(), 5u) << "the copy made again with five";
    expectNear(copies()[4]->GetPts(0), pathLine->GetPts(1), 1e-6, "the last at the end");
}

// Here the copy is no longer the last command when the count is typed. Taking back the last
// command to make the copy again would undo the move of the other line instead, so both commands
// must stay and only the count changes.
TEST_F(PathToolClicks, ACountRetypedAfterAnotherCommandLeavesTheCopyAndStartsAfresh)
{
    auto* other = add(new LineClass(Pt3D(0, -50, 0), Pt3D(5, -50, 0)));
    copyByClicks([&] {
        undo->InitList("menu command", 1);
        // The points are saved before Modify changes them, so that the command has something to
        // restore.
        other->Undo(UNDO_PTS, 0);
        other->Modify(2, edit_testing::translation(0, 1, 0), nullptr);
        undo->CloseList();
        typeCount("5");
    });
    std::vector<EntData*> made;
    for (EntData* e : copies())
        if (e != other) made.push_back(e);
    EXPECT_EQ(made.size(), 3u) << "the earlier copy intact";
    EXPECT_NEAR(other->GetPts(0).y, -49, 1e-9) << "the menu command intact";
    EXPECT_EQ(undoList.UndoCount(), 2);
    EXPECT_EQ(gNumCopies, 5) << "the count kept for the next copy";
    EXPECT_EQ(ENTSEL_GetFlagCount(1), 0) << "the tool starts afresh";
}

// Marking the path deleted stands in for the undo. PATH_LastPath answers null while the mark is
// set, but the path is not dropped: once the mark is cleared the same pointer comes back, even
// though it was asked for in between.
TEST_F(PathToolClicks, ThePathIsForgottenWhenAnUndoTakesItAway)
{
    copyByClicks(nullptr);
    ASSERT_EQ(PATH_LastPath(), pathLine);
    pathLine->SetDeleted(1);
    EXPECT_EQ(PATH_LastPath(), nullptr);
    pathLine->SetDeleted(0);
    EXPECT_EQ(PATH_LastPath(), pathLine) << "back with its redo";
}

} // namespace
