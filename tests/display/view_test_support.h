// Shared by the view tests: a fixture that resets the entity model, the
// view pointers and the view hooks, and a view fitted to a window.
#pragma once

#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_test_support.h"

namespace view_testing {

using entity_testing::kAllKinds;
using entity_testing::Stream;

class ViewTest : public entity_testing::EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        resetViews();
    }
    void TearDown() override
    {
        resetViews();
        EntityTest::TearDown();
    }
    static void resetViews()
    {
        VIEW_Hooks() = ViewHooks{};
        curview = nullptr;
        curDrawView = nullptr;
        viewlist = nullptr;
    }
};

// The default box (0, 0) to (1000, 1000) on a 1000 x 1000 window.
inline void defaultWindow(ViewClass& v) { v.SetWinLimits(0, 0, 1000, 1000); }

} // namespace view_testing
