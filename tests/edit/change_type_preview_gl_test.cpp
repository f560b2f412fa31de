// The facet preview of Change Type drawn into a drawing window's OpenGL
// frame and checked by its pixels: while the meshing values are asked for,
// only the solid being converted is drawn; afterwards every entity is drawn
// again, and one that was hidden before stays hidden.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "edit/convert_dialog.h"
#include "edit/convert_solids.h"
#include "entities/solids/solid_drawing_gl_fixture.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "tools/surfaces/mesh_params_dialog.h"

namespace {

using solid_drawing_testing::kGreen;
using solid_drawing_testing::kRed;
const RGB8 kBlue{0, 0, 255};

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

class ChangeTypePreviewGLTest : public solid_drawing_testing::SolidDrawingGLTest {
protected:
    void SetUp() override
    {
        SolidDrawingGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SURF_InstallHooks();
        MESH_InstallHooks();
        RenderOptions->staticMode = 1;
        curDrawView = view.get();
        previewProbe() = PreviewProbe{};
        bApplyValuesToAll = 0;
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        previewProbe() = PreviewProbe{};
        SolidDrawingGLTest::TearDown();
    }
    // A block of the size around the centre, in wireframe.
    SolidClass* block(Pt3D centre, double size, RGB8 colour)
    {
        SolidClass* s = addBlock(centre, size, colour);
        s->DisplayMethod(0);
        return s;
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
};

}  // namespace

TEST_F(ChangeTypePreviewGLTest, ThePreviewDrawsOnlyItsSolidAndAfterwardsEveryEntityAsBefore)
{
    threeBlocks();
    view->Repaint(1, 1, 1, nullptr);
    ASSERT_TRUE(convertedDrawn());
    ASSERT_TRUE(otherDrawn());
    ASSERT_FALSE(hiddenDrawn());

    const unsigned char renderNow = RenderOptions->nowMode;
    SetDrawFacetsMode(0, converted);
    EXPECT_EQ(RenderOptions->nowMode, 15) << "the mode that draws facets";
    EXPECT_TRUE(convertedDrawn()) << "the solid being converted";
    EXPECT_FALSE(otherDrawn()) << "no other entity";
    EXPECT_FALSE(hiddenDrawn());

    SetDrawFacetsMode(1, converted);
    EXPECT_EQ(RenderOptions->nowMode, renderNow) << "the render-now mode as it was";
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
