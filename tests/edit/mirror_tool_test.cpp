// The mirror tool driven headless: a mirror line of two clicks, a
// principal plane through a click, three clicks, Option for copies, modes
// that round or that are none of the five, and the points that give no
// plane.
#include "edit/mirror_tool.h"

#include "entities/curves/circle.h"
#include "transform_tools_fixture.h"

namespace {

using xform_testing::expectNear;

// Points are row vectors, multiplied on the left of the matrix. A point moves by twice its
// distance to the plane along the normal: z 3 lies 2 below the plane at z 5 and goes to 7. On the
// slanted plane (1, 0, 4) is sqrt(0.5) away, so it loses (1, 1, 0) and lands on (0, -1, 4).
TEST(MirrorMatrix, MirrorsAcrossThePlaneThroughItsPoint)
{
    struct Case {
        const char* what;
        Pt3D point, normal, from, to;
    } cases[] = {
        {"the top plane through (0, 0, 5)", Pt3D(0, 0, 5), Pt3D(0, 0, 1), Pt3D(1, 2, 3), Pt3D(1, 2, 7)},
        {"the right plane through (1, 0, 0)", Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 2, 1), Pt3D(-1, 2, 1)},
        {"the front plane through (0, -2, 0)", Pt3D(0, -2, 0), Pt3D(0, 1, 0), Pt3D(3, 2, 1), Pt3D(3, -6, 1)},
        {"a slanted plane through the origin", Pt3D(0, 0, 0), Pt3D(std::sqrt(0.5), std::sqrt(0.5), 0),
         Pt3D(1, 0, 4), Pt3D(0, -1, 4)},
    };
    for (const Case& c : cases) {
        const Matrix4 m = MIRROR_Matrix(c.point, c.normal);
        expectNear(c.from * m, c.to, 1e-12, c.what);
        // The type tag is checked apart from the coordinates, since a matrix could map the points
        // rightly and still be tagged as another kind.
        EXPECT_EQ(m.Type(), MAT_TYPE_MIRROR) << c.what;
    }
}

class MirrorToolTest : public xform_testing::XFormToolTest {
protected:
    // Mode 1, the line of two clicks, is the default here; tests of other modes set gMirrorMode
    // before they call run.
    void SetUp() override
    {
        XFormToolTest::SetUp();
        xopt = XFORM_ItemMirror;
        gMirrorMode = 1;
    }
    // Both globals outlive a test, so they are put back before the base fixture takes down its own
    // state.
    void TearDown() override
    {
        xopt = 0;
        gMirrorMode = 1;
        XFormToolTest::TearDown();
    }
    // The new line is selected at once because the tool works on the selection. The pointer is
    // handed back so that a test can read the line's points after the run.
    LineClass* addLine(const Pt3D& a, const Pt3D& b)
    {
        auto* l = add(new LineClass(a, b));
        select(l);
        return l;
    }

    // The position handed to clickPixel. Tests that need the model point under it ask clicked(C)
    // and lay out their entities relative to that.
    const Pt3D C = Pt3D(100, 100, 0);
};

// The second click is 60 to the side on the same row, so the mirror line runs along X through c.
// Only the y offsets change sign: 10 becomes -10 and 20 becomes -20, while the x offset of 5
// stays.
TEST_F(MirrorToolTest, ALineOfTwoClicksMirrorsAcrossThePlaneThroughItAndTheNormal)
{
    const Pt3D c = clicked(C);
    auto* line = addLine(c + Pt3D(0, 10, 0), c + Pt3D(5, 20, 0));
    expectToolUndoable("mirror line", [&] {
        clickPixel(C);
        clickPixel(C, 60, 0);
        run(xform_mirror);
    });
    expectNear(line->GetPts(0), c + Pt3D(0, -10, 0), 1e-9, "across the line's row");
    expectNear(line->GetPts(1), c + Pt3D(5, -20, 0), 1e-9, "across the line's row");
    EXPECT_EQ(topName(), ISTR_Text(1003));
}

TEST_F(MirrorToolTest, ModeTwoMirrorsAcrossTheTopPlaneThroughTheClick)
{
    // With the plane at the height of the click, z 0, the ends at z 3 and 5 go to -3 and -5. Their
    // x and y must not change, wherever on the plane the click falls.
    gMirrorMode = 2;
    auto* line = addLine(Pt3D(1, 2, 3), Pt3D(4, 2, 5));
    expectToolUndoable("top plane", [&] {
        clickPixel(C);
        run(xform_mirror);
    });
    expectNear(line->GetPts(0), Pt3D(1, 2, -3), 1e-9, "below the plane");
    expectNear(line->GetPts(1), Pt3D(4, 2, -5), 1e-9, "below the plane");
}

TEST_F(MirrorToolTest, WithOptionHeldTheSourcesStayAndMirroredCopiesAreAdded)
{
    const Pt3D c = clicked(C);
    auto* line = addLine(c + Pt3D(0, 10, 0), c + Pt3D(5, 20, 0));
    expectToolUndoable("copy", [&] {
        // Option is down only around the two clicks and let go before run, so the copy has to
        // follow from the key's state at the clicks.
        hold(host::kModOption);
        clickPixel(C);
        clickPixel(C, 60, 0);
        hold(0);
        run(xform_mirror);
    });
    const auto ents = live();
    ASSERT_EQ(ents.size(), 2u);
    expectNear(line->GetPts(0), c + Pt3D(0, 10, 0), 1e-9, "the source stays");
    // The copy comes after its source in the list, hence index 1.
    expectNear(ents[1]->GetPts(0), c + Pt3D(0, -10, 0), 1e-9, "the copy mirrored");
    EXPECT_EQ(topName(), ISTR_Text(1003)) << "the same command name as a move";
}

// The half goes up: 2.5 is taken as 3, the right plane, and an x offset of 10 becomes -10. Mode 2
// would leave x as it was, so the check tells the two apart.
TEST_F(MirrorToolTest, AModeIsTakenToTheNearestWholeNumber)
{
    gMirrorMode = 2.5;
    const Pt3D c = clicked(C);
    auto* line = addLine(c + Pt3D(10, 0, 0), c + Pt3D(20, 5, 0));
    expectToolUndoable("mode 2.5", [&] {
        clickPixel(C);
        run(xform_mirror);
    });
    expectNear(line->GetPts(0), c + Pt3D(-10, 0, 0), 1e-9, "across the right plane: mode 3");
}

// The values -0.5 and 5.5 sit at the edges of the range: rounded, they fall outside 1 to 5, as 0
// and 9 do.
TEST_F(MirrorToolTest, AModeThatIsNoneOfTheFiveEndsTheToolWithoutMirroring)
{
    for (double mode : {-0.5, 0.0, 5.5, 9.0}) {
        gMirrorMode = mode;
        auto* line = addLine(Pt3D(1, 2, 0), Pt3D(4, 2, 0));
        // Three clicks are queued, as many as the three-point mode needs, so that a tool which
        // wrongly went on would have input to work with.
        clickPixel(C);
        clickPixel(C, 60, 0);
        clickPixel(C, 0, 60);
        run(xform_mirror);
        EXPECT_FALSE(ranOut) << mode << ": the tool ended before the clicks ran out";
        EXPECT_EQ(undoList.UndoCount(), 0) << mode;
        // A tolerance of zero: the line must be untouched, not mirrored and brought back.
        expectNear(line->GetPts(0), Pt3D(1, 2, 0), 0, "unmirrored");
        // The clicks left unread would otherwise feed the run of the next mode, and a ranOut left
        // true would fail it.
        script.clear();
        ranOut = false;
    }
}

// The same object must remain, with its type and a moved centre: the circle is changed in place,
// not replaced by another entity. Its centre goes from 30 on one side of the line to 30 on the
// other.
TEST_F(MirrorToolTest, AMirroredCircleIsACircle)
{
    const Pt3D c = clicked(C);
    auto* circle = add(new CircleClass(c + Pt3D(0, 30, 0), 10.0));
    select(circle);
    expectToolUndoable("circle", [&] {
        clickPixel(C);
        clickPixel(C, 60, 0);
        run(xform_mirror);
    });
    const auto ents = live();
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_EQ(ents[0]->m_flags.type, ENT_CIRCLE);
    EXPECT_EQ(ents[0], circle);
    expectNear(circle->Center(), c + Pt3D(0, -30, 0), 1e-9, "the centre mirrored");
}

TEST_F(MirrorToolTest, PointsThatGiveNoPlaneRaiseTheirAlertAndMirrorNothing)
{
    // The clicks are offsets from C, and count says how many of the three pairs are used; the pair
    // left out in the first case is zero-filled and not clicked.
    struct Case {
        const char* what;
        double mode;
        short clicks[3][2];
        int count;
        unsigned alert;
    } cases[] = {
        {"a mirror line of coincident points", 1, {{0, 0}, {0, 0}}, 2, 996},
        {"three points on one line", 5, {{0, 0}, {40, 0}, {80, 0}}, 3, 5172},
    };
    for (const Case& c : cases) {
        gMirrorMode = c.mode;
        // The notes pile up across cases, so they are emptied first; the size of 1 below then
        // counts this case's alert alone.
        edit_testing::notesShown().clear();
        auto* line = addLine(Pt3D(1, 2, 0), Pt3D(4, 2, 0));
        for (int i = 0; i < c.count; ++i) clickPixel(C, c.clicks[i][0], c.clicks[i][1]);
        run(xform_mirror);
        // An assert, since the next line reads the first note.
        ASSERT_EQ(edit_testing::notesShown().size(), 1u) << c.what;
        EXPECT_EQ(edit_testing::notesShown()[0], ISTR_Text(c.alert)) << c.what;
        EXPECT_EQ(undoList.UndoCount(), 0) << c.what;
        expectNear(line->GetPts(0), Pt3D(1, 2, 0), 0, c.what);
    }
}

} // namespace
