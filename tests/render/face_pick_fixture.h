// The tests that give a solid's faces render settings by picking them:
// the feature tools' fixture with the library's shaders, a pick ray that
// starts in front of everything the view shows (as the program's view
// hooks have it: from the view plane it met only the faces behind it), and
// a view from the front, right and above, whence the top, front and right
// faces of a block at the origin can be clicked.
#pragma once

#include <memory>

#include "render_testing.h"
#include "tools/solids/feature_tools_fixture.h"

namespace render_testing {

class FacePickTest : public featuretools_testing::FeatureToolsTest {
protected:
    void SetUp() override
    {
        FeatureToolsTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        savedWidth = ENT_Hooks().viewNormalAndWidth;
        ENT_Hooks().viewNormalAndWidth = [](Pt3D* normal, double* width) {
            if (curview == nullptr) return false;
            if (normal != nullptr) *normal = curview->data.viewNorm;
            if (width != nullptr) *width = curview->data.viewMax.x - curview->data.viewMin.x;
            return true;
        };
        doc.view->MakeView(Pt3D(300, -400, 500), Pt3D(0, 0, 5), Pt3D(0, 0, 1));
        doc.view->UpdateExtents(Pt3D(-25, -20, -1000), Pt3D(25, 20, 1000));
    }
    void TearDown() override
    {
        ENT_Hooks().viewNormalAndWidth = savedWidth;
        modes.reset();
        FeatureToolsTest::TearDown();
    }

    std::unique_ptr<ShaderModes> modes;

private:
    bool (*savedWidth)(Pt3D*, double*) = nullptr;
};

}  // namespace render_testing
