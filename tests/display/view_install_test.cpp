// Installing the views: the document reader makes views, the entity model
// and the math routines reach the current view, and layer presets keep a
// real view record.
#include <gtest/gtest.h>

#include "base/math/math_upcalls.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "view_test_support.h"

using view_testing::defaultWindow;
using view_testing::kAllKinds;
using view_testing::Stream;
using view_testing::ViewTest;

namespace {

// Installing the views writes to tables shared by the whole process. TearDown puts back the ones
// these tests fill, so that tests run later in the same program do not reach the views by
// accident.
class ViewInstallTest : public ViewTest {
protected:
    void TearDown() override
    {
        ENT_RegisterKind(ENT_VIEW, nullptr);
        MATH_Upcalls() = MathUpcalls{};
        LAYER_Hooks() = LayerHooks{};
        ViewTest::TearDown();
    }
};

} // namespace

TEST_F(ViewInstallTest, TheLowerFoldersReachTheCurrentViewOnceInstalled)
{
    VIEW_InstallHooks();
    EntData* made = ENT_MakeEntity(ENT_VIEW);
    // The cast checks the real class of the object made, which the kind number alone would not
    // show.
    EXPECT_NE(dynamic_cast<ViewClass*>(made), nullptr);
    delete made;

    Pt3D p(1000, 1000, 0);
    // Asked before curview is set, to show that the installed call reports failure instead of
    // using a null view.
    EXPECT_FALSE(MATH_ModToView(1, &p));  // no current view
    ViewClass v;
    defaultWindow(v);
    v.MakeView(3, 0);
    v.m_flags.SetSubType(VIEW_KindTop);
    curview = &v;
    EXPECT_TRUE(MATH_ModToView(1, &p));
    EXPECT_EQ(MATH_ViewSubKind(), VIEW_KindTop);
    Matrix4 m;
    EXPECT_TRUE(GEOM_ViewMatrix(&m));
    short x = 0, y = 0;
    ENT_Hooks().modToWin(Pt3D(0, 0, 0), &x, &y);
    EXPECT_EQ(x, 0);
    // Window rows count downwards while model y counts upwards, so the model origin lands at 999,
    // not at 0.
    EXPECT_EQ(y, 999);
    Pt3D lo, hi;
    EXPECT_TRUE(ENT_Hooks().viewVisibleBox(&lo, &hi));
    EXPECT_EQ(hi, Pt3D(1000, 1000, 1000));
}

TEST_F(ViewInstallTest, TheRayCastPixelIsTheOneTheRenderOptionsHold)
{
    VIEW_InstallHooks();
    // The global is pointed at a local object below, so the old pointer has to be put back before
    // that object goes away.
    RenderClass* saved = RenderOptions;
    short x = -1, y = -1;
    RenderOptions = nullptr;
    EXPECT_FALSE(GEOM_RayCastPixel(&x, &y)) << "no render options, no pixel";
    RenderClass options(false);
    options.pickX = 120;
    options.pickY = 45;
    RenderOptions = &options;
    EXPECT_TRUE(GEOM_RayCastPixel(&x, &y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 45);
    RenderOptions = saved;
}

TEST_F(ViewInstallTest, LayerPresetsStoreWholeViewRecords)
{
    VIEW_InstallHooks();
    // For each kind the record goes from d through a stream into the preset, then through a copy
    // of the preset and a second stream into back.
    for (char kind : kAllKinds) {
        LAYPreset preset("Front");
        ViewData d;
        d.SetName("Front");
        d.viewMin = Pt3D(-3, -4, -5);
        d.perspDist = 80;
        Stream s;
        d.Write(s.get(), kind);
        s.rewind();
        ASSERT_EQ(preset.ViewData().Read(s.get(), kind), 1);
        // The copy is what gets written out, so a copy constructor that dropped part of the record
        // would show up in the last three checks.
        LAYPreset copy(preset);
        Stream out;
        copy.ViewData().Write(out.get(), kind);
        out.rewind();
        ViewData back;
        ASSERT_EQ(back.Read(out.get(), kind), 1) << int(kind);
        EXPECT_STREQ(back.name, "Front");
        EXPECT_EQ(back.viewMin, Pt3D(-3, -4, -5));
        EXPECT_EQ(back.perspDist, 80);
    }
}
