// The facet preview of Change Type drawn into a drawing window's OpenGL
// frame and checked by its pixels: while the meshing values are asked for,
// only the solid being converted is drawn; afterwards every entity is drawn
// again, and one that was hidden before stays hidden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "display/gl/window_frame_fixture.h"
#include "display/render_options.h"
#include "edit/convert_dialog.h"
#include "edit/convert_solids.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/scoped_prefs.h"
#include "tools/surfaces/mesh_params_dialog.h"

using namespace frame_testing;

namespace {

const RGB8 kRed{255, 0, 0};
const RGB8 kBlue{0, 0, 255};
const RGB8 kGreen{0, 255, 0};

// What the pixels showed while the meshing values were asked for.
struct PreviewProbe {
    int dialogs = 0;
    bool convertedShown = false, otherShown = false;
    std::function<void()> probe;
};
PreviewProbe& previewProbe()
{
    static PreviewProbe p;
    return p;
}

// At each event fetch with the mesh values dialog up: the pixels probed
// once, then OK.
void answerMeshValues()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        if (d == nullptr || !d->IsManaged() || d->IsTerminated() != 0) continue;
        if (dynamic_cast<qozMeshParamsDlgC*>(d) != nullptr) {
            ++previewProbe().dialogs;
            if (previewProbe().probe) previewProbe().probe();
            d->Terminate(1);
        } else {
            d->Terminate(0);
        }
        return;
    }
}

class ChangeTypePreviewGLTest : public WindowFrameTest {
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
        SURF_InstallHooks();
        MESH_InstallHooks();
        layerlist = new LayerClass(1);
        testing_support::plainBackground(ownPrefs.get());
        ENT_State().linkRegenEnabled = 1;
        RenderOptions = new RenderClass(false);
        RenderOptions->staticMode = 1;
        view->m_flags.SetSubType(VIEW_KindTop);
        curview = view.get();
        curDrawView = view.get();
        previewProbe() = PreviewProbe{};
        bApplyValuesToAll = 0;
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            SYS_SetTickHook(nullptr);
            delete RenderOptions;
            RenderOptions = nullptr;
            delete layerlist;
            layerlist = nullptr;
            RND_FacetHooks() = facets;
            KERNEL_EntityUpcalls() = kernelUp;
            KERNEL_FeatureFields() = fields;
            KERNEL_CurveReaders() = readers;
            ENT_ResetState();
            previewProbe() = PreviewProbe{};
        }
        WindowFrameTest::TearDown();
    }
    // A block of the size around the centre, in wireframe.
    SolidClass* block(Pt3D centre, double size, RGB8 colour)
    {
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
        s->DisplayMethod(0);
        doc.Insert(s);
        return s;
    }
    // A one-pixel line of that colour on the point's pixel or next to it.
    bool colourNear(const Pt3D& p, RGB8 colour)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const RGB8 c = imagePixel(first, x + dx, y + dy);
                if (std::abs(c.red - colour.red) < 60 && std::abs(c.green - colour.green) < 60 &&
                    std::abs(c.blue - colour.blue) < 60)
                    return true;
            }
        return false;
    }
    // Two blocks side by side and a third one hidden: the one on the left
    // is converted. The probes are the middles of the blocks' left edges.
    void threeBlocks()
    {
        converted = block(Pt3D(200, 300, 0), 150, kRed);
        other = block(Pt3D(600, 300, 0), 150, kBlue);
        hidden = block(Pt3D(400, 100, 0), 60, kGreen);
        hidden->m_flags.shown = 0;
    }
    bool convertedDrawn() { return colourNear(Pt3D(125, 300, 75), kRed); }
    bool otherDrawn() { return colourNear(Pt3D(525, 300, 75), kBlue); }
    bool hiddenDrawn() { return colourNear(Pt3D(370, 100, 30), kGreen); }

    SolidClass* converted = nullptr;
    SolidClass* other = nullptr;
    SolidClass* hidden = nullptr;
    FacetDrawHooks facets;
    KernelEntityUpcalls kernelUp;
    KernelFeatureFields fields;
    KernelCurveReaders readers;
    testing_support::ScopedPrefs ownPrefs;
};

}  // namespace

TEST_F(ChangeTypePreviewGLTest, ThePreviewDrawsOnlyItsSolidAndAfterwardsEveryEntityAsBefore)
{
    threeBlocks();
    view->Repaint(1, 1, 1, nullptr);
    ASSERT_TRUE(convertedDrawn());
    ASSERT_TRUE(otherDrawn());
    ASSERT_FALSE(hiddenDrawn());

    SetDrawFacetsMode(0, converted);
    EXPECT_EQ(RenderOptions->nowMode, 15) << "the mode that draws facets";
    EXPECT_TRUE(convertedDrawn()) << "the solid being converted";
    EXPECT_FALSE(otherDrawn()) << "no other entity";
    EXPECT_FALSE(hiddenDrawn());

    SetDrawFacetsMode(1, converted);
    EXPECT_EQ(RenderOptions->nowMode, RenderOptions->staticMode);
    EXPECT_TRUE(convertedDrawn());
    EXPECT_TRUE(otherDrawn()) << "every entity again";
    EXPECT_FALSE(hiddenDrawn()) << "a hidden one stays hidden";
}

TEST_F(ChangeTypePreviewGLTest, WhileTheMeshingValuesAreAskedOnlyTheSolidBeingConvertedIsDrawn)
{
    threeBlocks();
    view->Repaint(1, 1, 1, nullptr);
    previewProbe().probe = [this] {
        previewProbe().convertedShown = convertedDrawn();
        previewProbe().otherShown = otherDrawn() || hiddenDrawn();
    };
    SYS_SetTickHook(answerMeshValues);
    EXPECT_TRUE(solid_to_mesh(converted, 0));
    SYS_SetTickHook(nullptr);
    ASSERT_EQ(previewProbe().dialogs, 1) << "the meshing values asked";
    EXPECT_TRUE(previewProbe().convertedShown) << "the solid being converted, during the dialog";
    EXPECT_FALSE(previewProbe().otherShown) << "nothing else, during the dialog";
    // The dialog gone: every entity as before, the new mesh with them.
    EXPECT_TRUE(convertedDrawn());
    EXPECT_TRUE(otherDrawn());
    EXPECT_FALSE(hiddenDrawn());
}
