// The regenerating solids' fixture with the shader layer in the library's
// own mode, for the render tests on real documents; the document is
// emptied before the fixture's own tear-down.
#pragma once

#include <memory>

#include "entities/solids/regen_fixture.h"
#include "render_testing.h"

namespace render_testing {

class LibraryRegenTest : public solid_testing::RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
    }
    void TearDown() override
    {
        doc.FreeList(1);
        modes.reset();
        RegenTest::TearDown();
    }

    std::unique_ptr<ShaderModes> modes;
};

}  // namespace render_testing
