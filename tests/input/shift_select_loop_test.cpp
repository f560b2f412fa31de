// The Shift extension and the closest-curve pick driven by scripted mouse
// and Shift events through the input pump.
#include "input/shift_select.h"

#include <vector>

#include "entities/curves/line.h"
#include "input/entity_pick_tests.h"
#include "pump_fixture.h"

namespace {

class SelToolShiftLoop : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        ENTSEL_InstallPickTests();
        ENTSEL_ResetShiftState();
        LastSelect = SelectStruct();
    }
    void TearDown() override
    {
        ENTSEL_ResetShiftState();
        if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
        PumpTest::TearDown();
    }
    // A horizontal line under window row y from column x0 to x1.
    LineClass* lineAt(short x0, short x1, short y)
    {
        auto* l = new LineClass(planePointAt(x0, y), planePointAt(x1, y));
        thelist->Insert(l);
        globals->extentsDirty = 1;
        return l;
    }
    std::vector<EntData*> tabled() const
    {
        std::vector<EntData*> out;
        for (long i = 0; i < gSelect->Count(); ++i) out.push_back(gSelect->Record(i).ent);
        return out;
    }
};

} // namespace

TEST_F(SelToolShiftLoop, ShiftClicksToggleObjectsInPlaceUntilShiftIsReleased)
{
    LineClass* a = lineAt(50, 150, 100);
    LineClass* b = lineAt(50, 150, 200);
    LineClass* c = lineAt(50, 150, 300);
    gSelect->SelectOne(a, 0, 1, 0);
    // A tool waits with the selection.
    globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
    hold(host::kModShift);
    move(250, 250);     // Shift goes down: the extension starts
    // The pointer rests a moment after each click, as a hand does: the
    // extension waits for the button to come up by fetching events.
    click(100, 200);    // adds b
    move(120, 150);
    move(120, 150);
    click(100, 100);    // takes a out
    move(120, 150);
    move(120, 150);
    then([&] {
        EXPECT_EQ(a->m_flags.selected, 0);
        EXPECT_EQ(b->m_flags.selected, 1);
    });
    hold(0);
    move(250, 250);     // Shift comes up: the extension ends
    click(100, 300);    // after the extension: not a pick of it
    pump();
    EXPECT_EQ(tabled(), (std::vector<EntData*>{b}));
    EXPECT_EQ(c->m_flags.selected, 0);
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), &ENTSEL_ExtendSelectOptions);
    EXPECT_FALSE(ranOut) << "the extension ran past the release of Shift";
    EXPECT_EQ(script.size(), 2u) << "the click after the release is left to the tool";
    EXPECT_EQ(b->m_flags.selected, 1);
}

TEST_F(SelToolShiftLoop, TheClosestCurvesComeNearestFirstFromTheClickedPoint)
{
    LineClass* far = lineAt(50, 450, 100);
    LineClass* near = lineAt(50, 450, 230);
    LineClass* middle = lineAt(50, 450, 300);
    click(250, 220);
    SelectStruct req;
    EXPECT_TRUE(gSelect->GetClosestSelect(req, 0));
    EXPECT_EQ(tabled(), (std::vector<EntData*>{near, middle, far}));
    EXPECT_EQ(near->m_flags.selected, 0) << "the table is a sorted list, not a selection";
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr);
}

TEST_F(SelToolShiftLoop, ReleasingShiftOrChoosingAToolEndsTheClosestCurvePick)
{
    lineAt(50, 450, 100);
    // Shift held while the point is asked for, then released.
    hold(host::kModShift);
    move(250, 250);
    hold(0);
    move(250, 250);
    EXPECT_FALSE(gSelect->GetClosestSelect(SelectStruct(), 0));
    EXPECT_EQ(gCAbort, 1);
    // A new tool.
    script.clear();
    ranOut = false;
    NewOption = 0;
    then([] { NewOption = 1; });
    EXPECT_FALSE(gSelect->GetClosestSelect(SelectStruct(), 0));
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(SelToolShiftLoop, HoldingShiftKeepsASelectionOfOneGoingUntilShiftIsReleased)
{
    LineClass* a = lineAt(50, 150, 100);
    LineClass* b = lineAt(50, 150, 200);
    LineClass* c = lineAt(50, 150, 300);
    SelectStruct req;
    req.minCount = 1;
    hold(host::kModShift);
    move(250, 250);
    click(100, 100);
    move(120, 150);
    move(120, 150);
    click(100, 200);
    move(120, 150);
    move(120, 150);
    hold(0);
    move(250, 250);    // Shift comes up: the next event ends the selection
    move(250, 250);
    move(250, 250);
    click(100, 300);
    EXPECT_TRUE(gSelect->GetSelect(req, 0, false));
    EXPECT_EQ(tabled(), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(c->m_flags.selected, 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr) << "the loop takes its Shift hook away";
}
