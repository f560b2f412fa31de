// What the radius, diameter, angular and length tools make from their
// picks.
#include "tools/dimensions/radial_dimension_tools.h"

#include <gtest/gtest.h>

#include "annotation/text.h"
#include "dimensions/dimension.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "dimension_tools_fixture.h"
#include "platform/event_pump.h"
#include "support/closed_notes.h"

namespace {

using RadialDimensionToolsTest = DimensionToolsTest;

// Kinds 92 and 93 are created with string 461 and kinds 94 and 95 with 457, and the same number
// must come back as the name of the undo command. The circle stays in the list through the loop,
// so the four dimensions hang on it side by side.
TEST_F(RadialDimensionToolsTest, TheFourRadialKindsAreChildrenOfTheirCircle)
{
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0);
    thelist->Insert(circle);
    for (unsigned char kind : {92, 93, 94, 95}) {
        SCOPED_TRACE(int(kind));
        DimenClass* d = DIMTOOLS_CreateRadial(circle, Pt3D(2, 0, 0), kind, kind < 94 ? 461 : 457);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Kind(), kind);
        EntData* parent = nullptr;
        // The link number counts from 1, so this asks for the first parent through the dimension
        // link, which must be the circle itself.
        EXPECT_TRUE(LINK_GetPLink(d->Links(), kLinkDimension, 1, &parent));
        EXPECT_EQ(parent, circle);
        EXPECT_EQ(topUndoName(), ISTR_Text(kind < 94 ? 461 : 457));
    }
    // Counted after the loop: one command per creation, so four kinds give 4.
    EXPECT_EQ(undoCommands(), 4);
}

TEST_F(RadialDimensionToolsTest, OnlyCirclesArePickedAsCircles)
{
    // These two stand on the stack and are not put in the list, so no list may free them.
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_TRUE(DIMTOOLS_IsCircle(&circle));
    EXPECT_FALSE(DIMTOOLS_IsCircle(&line));
    EXPECT_FALSE(DIMTOOLS_IsCircle(nullptr));
}

// The points are handed over late first, so a dimension that kept them as given would have param1
// above param2 and fail.
TEST_F(RadialDimensionToolsTest, ALengthStoresItsParametersInIncreasingOrder)
{
    auto* arc = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 5, 0, 180);
    thelist->Insert(arc);
    Pt3D early, late, tangent;
    arc->CalcOnePoint(2, 0.25, &early, &tangent);
    arc->CalcOnePoint(2, 0.75, &late, &tangent);
    DimenClass* d = DIMTOOLS_MakeLength(arc, late, early);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Kind(), DIMKIND_Length);
    EXPECT_LT(d->param1, d->param2) << "the second point came first along the arc";
    EntData* parent = nullptr;
    EXPECT_TRUE(LINK_GetPLink(d->Links(), kLinkDimensionMeasured, 1, &parent));
    EXPECT_EQ(parent, arc);
    // The dimension from DIMTOOLS_MakeLength is the test's to drop, and neither the list nor the
    // undo list has been given it here.
    DIMTOOLS_Discard(d);
}

TEST_F(RadialDimensionToolsTest, ALengthWithAPointOffItsCurveIsNotMade)
{
    auto* arc = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 5, 0, 180);
    thelist->Insert(arc);
    Pt3D on, tangent;
    arc->CalcOnePoint(2, 0.5, &on, &tangent);
    // The second point is the arc's centre, 5 away from every point of the curve. The refusal must
    // also leave the arc without a link, since a link to a dimension that does not exist would
    // dangle.
    EXPECT_EQ(DIMTOOLS_MakeLength(arc, on, Pt3D(0, 0, 0)), nullptr);
    EXPECT_EQ(LINK_CountLinks(arc), 0);
}

TEST_F(RadialDimensionToolsTest, AnAngleOfTwoLinesHasItsTextAtTheMiddleOfThePicks)
{
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto* b = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    thelist->Insert(a);
    thelist->Insert(b);
    const Pt3D middle(4, 4, 0);
    DimenClass* d = DIMTOOLS_MakeAngular(a, b, middle);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Kind(), DIMKIND_Angular);
    // An assertion that stops the test, because point 4 is read next and needs at least five
    // points to exist.
    ASSERT_EQ(d->GetNumDefPts(), 6);
    EXPECT_NEAR(d->GetPts(4).x, 4, 1e-9);
    EXPECT_NEAR(d->GetPts(4).y, 4, 1e-9);
    // One parent link for each of the two lines.
    EXPECT_EQ(parentsOf(d, kLinkDimension), 2);
    DIMTOOLS_Discard(d);
}

TEST_F(RadialDimensionToolsTest, ParallelLinesGiveNoAngle)
{
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto* b = new LineClass(Pt3D(0, 3, 0), Pt3D(10, 3, 0));
    thelist->Insert(a);
    thelist->Insert(b);
    EXPECT_EQ(DIMTOOLS_MakeAngular(a, b, Pt3D(5, 1.5, 0)), nullptr);
    EXPECT_EQ(LINK_CountLinks(a), 0) << "the discarded dimension left no link";
}

// The angular tool with a picker that hands it one pair of curves, then
// ends the tool.
struct PickedPair {
    // The hook is a plain function pointer and can carry no state, so the curves and the call
    // count are static. Both must be set again before each run of the tool.
    static inline CurveClass* curves[2] = {nullptr, nullptr};
    static inline int calls = 0;
    static short pick(short, SelectStruct*, CurveClass** out, Pt3D* corner, Pt3D* picks, const char*, const char*,
                      PopUpClass*)
    {
        // The first call delivers the pair. The next one sets NewOption and returns 0, without
        // which the tool would be handed the same pair again and not come to an end.
        if (calls++ > 0) {
            NewOption = 1;
            return 0;
        }
        out[0] = curves[0];
        out[1] = curves[1];
        *corner = Pt3D();
        // The first pick lies on line a. The second fits both rows: it is on line b, and it is
        // also the end of the arc of radius 4.
        picks[0] = Pt3D(4, 0, 0);
        picks[1] = Pt3D(0, 4, 0);
        return 1;
    }
};

TEST_F(RadialDimensionToolsTest, TheAngularToolMeasuresTwoLinesAndAlertsOnAnythingElse)
{
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto* b = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    auto* arc = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 4, 0, 90);
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(arc)}) thelist->Insert(e);
    // A copy, put back at the end, because the hooks are shared by the whole program and the
    // static picker would otherwise serve later tests.
    const DimensionToolHooks saved = DIMTOOLS_Hooks();
    DIMTOOLS_Hooks().get2Curves = PickedPair::pick;
    testing_support::notesShown().clear();
    // The alert is modal and would wait for an answer, so the tick hook closes it.
    SYS_SetTickHook(testing_support::closeNote);
    // The number of commands is also the expected growth of the document: two lines add one
    // dimension in one command, a line and an arc add nothing and raise one note.
    const struct {
        CurveClass* second;
        long commands;
        size_t notes;
    } rows[] = {{b, 1, 0}, {arc, 0, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.commands);
        m_undo.Clear();
        testing_support::notesShown().clear();
        PickedPair::curves[0] = a;
        PickedPair::curves[1] = r.second;
        PickedPair::calls = 0;
        const long before = documentCount();
        // The tool must not start with the option the picker left at 1 in the row before, and it
        // is zeroed again after the run for whatever follows.
        NewOption = 0;
        DIMAngularUIO();
        NewOption = 0;
        EXPECT_EQ(undoCommands(), r.commands);
        EXPECT_EQ(documentCount(), before + r.commands);
        ASSERT_EQ(testing_support::notesShown().size(), r.notes);
        if (r.notes != 0) EXPECT_EQ(testing_support::notesShown()[0], ISTR_Text(3267));
    }
    SYS_SetTickHook(nullptr);
    DIMTOOLS_Hooks() = saved;
}

}  // namespace
