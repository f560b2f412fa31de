// The fixture of tests that draw solids into a drawing window's OpenGL
// frame and check its pixels: the frame's window with the kernel, the curve
// and solid hooks, the shaded display, a layer list, preferences of the
// test's own (plain background, selection in green) and render options;
// blocks and spheres made through the kernel, and pixel probes.
#pragma once

#include <cstdlib>

#include "display/gl/window_frame_fixture.h"
#include "display/render_options.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "support/scoped_prefs.h"

namespace solid_drawing_testing {

using namespace frame_testing;

inline const RGB8 kRed{255, 0, 0};
inline const RGB8 kGreen{0, 255, 0};

class SolidDrawingGLTest : public WindowFrameTest {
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
        SOLIDS_InstallHooks();
        layerlist = new LayerClass(1);
        testing_support::plainBackground(ownPrefs.get());
        ownPrefs->prefsData.selectMode = 1;
        ownPrefs->selectGroup->SetSelectColor(kGreen);
        ENT_State().linkRegenEnabled = 1;
        RenderOptions = new RenderClass(false);
        view->m_flags.SetSubType(VIEW_KindTop);
        curview = view.get();
    }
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
    SolidClass* addBlock(Pt3D centre, double size, RGB8 colour)
    {
        // A block's body (its point the centre of its bottom face) kept by a
        // plain solid.
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D bottom = centre - Pt3D(0, 0, size / 2);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = s->data.values[1] = s->data.values[2] = size;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->m_flags.SetSubType(16);
        s->AssignPts(&centre, 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
    SolidClass* addSphere(Pt3D centre, double radius, RGB8 colour)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(100);
        s->AssignPts(&centre, 1);
        s->data.values[0] = radius;
        EXPECT_EQ(GEI_SphereSolid(s), 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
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
    testing_support::ScopedPrefs ownPrefs;
};

} // namespace solid_drawing_testing
