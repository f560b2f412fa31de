// A drawing window of the frame tests with the shaded display installed and
// the test solids reaching it through the facet hooks.
#pragma once

#include "display/gl/views1_bodies.h"
#include "display/gl/window_frame_fixture.h"

namespace views1_testing {

class ShadedWindowTest : public frame_testing::WindowFrameTest {
protected:
    void SetUp() override
    {
        WindowFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RND_FacetHooks() = FacetDrawHooks{};
        installHooks();
        RND_InstallShadedDisplay();
        curview = view.get();
    }
    void TearDown() override
    {
        RND_FacetHooks() = FacetDrawHooks{};
        RND_Hooks() = ShadedDisplayHooks{};
        WindowFrameTest::TearDown();
    }
    // The facet hooks of the fixture's solids.
    virtual void installHooks() { installFacetHooks(); }
};

} // namespace views1_testing
