// The fixture of tests that draw entities into a drawing window's OpenGL
// frame and check its pixels: the frame's window with a fresh kernel, the
// shaded display and the curve hooks, a layer list, a preferences store of
// the test's own with a plain white background, render options and a top
// view; the kernel and facet hooks come back as they were afterwards.
#pragma once

#include <cstdlib>

#include "display/entity_facets.h"
#include "display/gl/window_frame_fixture.h"
#include "display/render_options.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"
#include "support/scoped_prefs.h"

namespace entity_drawing_testing {

class EntityDrawingGLTest : public frame_testing::WindowFrameTest {
protected:
    void SetUp() override
    {
        WindowFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        facets = RND_FacetHooks();
        kernelUp = KERNEL_EntityUpcalls();
        fields = KERNEL_FeatureFields();
        readers = KERNEL_CurveReaders();
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        RND_FacetHooks() = FacetDrawHooks{};
        RND_InstallShadedDisplay();
        CURVE_InstallHooks();
        layerlist = new LayerClass(1);
        RenderOptions = new RenderClass(false);
        view->m_flags.SetSubType(VIEW_KindTop);
        curview = view.get();
    }
    // A test's own hooks go back before this runs, the entity state last.
    void TearDown() override
    {
        if (!IsSkipped()) {
            delete RenderOptions;
            RenderOptions = nullptr;
            delete layerlist;
            layerlist = nullptr;
            RND_FacetHooks() = facets;
            KERNEL_EntityUpcalls() = kernelUp;
            KERNEL_FeatureFields() = fields;
            KERNEL_CurveReaders() = readers;
            ENT_ResetState();
        }
        WindowFrameTest::TearDown();
    }
    // The frame's pixel at a model point.
    RGB8 at(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        return imagePixel(first, x, y);
    }
    FacetDrawHooks facets;
    KernelEntityUpcalls kernelUp;
    KernelFeatureFields fields;
    KernelCurveReaders readers;
    testing_support::ScopedColours ownPrefs;
};

} // namespace entity_drawing_testing
