// The hook slots of the process-wide state.
#include "base/globals.h"

#include <gtest/gtest.h>

namespace {
short doubleKey(short key) { return static_cast<short>(key * 2); }
short sumMenu(short menu, short item, short phase) { return static_cast<short>(menu + item + phase); }
}  // namespace

TEST(GlobalClass, EmptyHookSlotsCallNothingAndGiveZero)
{
    GlobalClass state;
    EXPECT_EQ(state.GetExecuteWhenShiftHit(), nullptr);
    EXPECT_EQ(state.CallExecuteWhenShiftHit('a'), 0);
    EXPECT_EQ(state.CallExecuteInstreamCmd(129, 1, 1), 0);
    EXPECT_EQ(state.CallExecuteWinDblClick(3), 0);
}

TEST(GlobalClass, InstalledHooksAreCalledWithTheirArguments)
{
    GlobalClass state;
    state.SetExecuteWhenOptionHit(doubleKey);
    state.SetExecuteInstreamCmd(sumMenu);
    EXPECT_EQ(state.GetExecuteWhenOptionHit(), &doubleKey);
    EXPECT_EQ(state.CallExecuteWhenOptionHit(21), 42);
    EXPECT_EQ(state.CallExecuteInstreamCmd(129, 2, 1), 132);
    state.SetExecuteWhenOptionHit(nullptr);
    EXPECT_EQ(state.CallExecuteWhenOptionHit(21), 0);
}

TEST(GlobalClass, DefaultsSayNoWindowNoRequestNoError)
{
    GlobalClass state;
    EXPECT_EQ(state.curWindowId, -1);
    EXPECT_EQ(state.closeRequest, -1);
    EXPECT_EQ(state.errorCode, 0);
    EXPECT_EQ(state.curMenuId, 100);
}

TEST(GlobalClass, InputWindowSlotsOutsideOneToTwentyFourHaveNoWindow)
{
    GlobalClass state;
    state.inputWinSysId[11] = 7;
    EXPECT_EQ(state.FindSysWinId(12), 7);
    EXPECT_EQ(state.FindSysWinId(1), -1);
    EXPECT_EQ(state.FindSysWinId(0), -1);
    EXPECT_EQ(state.FindSysWinId(25), -1);
}
