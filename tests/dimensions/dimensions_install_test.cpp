#include "dimensions/dimensions_install.h"

#include <gtest/gtest.h>

#include "commands/menu_bar.h"
#include "dimensions/arrow_size_dialog.h"
#include "dimensions/center_mark.h"
#include "dimension_fixture.h"
#include "display/drawing_size.h"
#include "document/document_file.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/pen_commands.h"

namespace {

// The start-up's slots, put back after each test.
class DimensionsInstallTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        // The copies have to be taken before DIMEN_InstallHooks runs; later they would hold the
        // installed hooks, and TearDown would put those back.
        m_drawSize = WINDOW_DrawSizeHooks();
        m_textDim = TEXTDIM_Hooks();
        m_pen = PEN_Hooks();
        m_bar = MBAR_Upcalls();
        m_doc = DOC_Hooks();
        m_snap = SNAPPTS_Hooks();
        // What the text kind installed before.
        ENT_Hooks().textFontOf = [](const EntData* e, short* font) -> short {
            if (e == nullptr || e->m_flags.type != ENT_TEXT) return 0;
            *font = 5;
            return 1;
        };
        DIMEN_InstallHooks();
    }
    void TearDown() override
    {
        WINDOW_DrawSizeHooks() = m_drawSize;
        TEXTDIM_Hooks() = m_textDim;
        PEN_Hooks() = m_pen;
        MBAR_Upcalls() = m_bar;
        DOC_Hooks() = m_doc;
        SNAPPTS_Hooks() = m_snap;
        DimensionTest::TearDown();
    }

private:
    DrawSizeHooks m_drawSize;
    TextDimensionHooks m_textDim;
    PenCommandHooks m_pen;
    MenuBarUpcalls m_bar;
    DocumentHooks m_doc;
    SnapPointsHooks m_snap;
};

}  // namespace

TEST_F(DimensionsInstallTest, FontLookupsAnswerForDimensionsAndStillForTexts)
{
    DimenClass d;
    d.SetFont(7);
    TextClass t;
    short font = 0;
    ASSERT_EQ(ENT_Hooks().textFontOf(&d, &font), 1);
    EXPECT_EQ(font, 7);
    ASSERT_EQ(ENT_Hooks().textFontOf(&t, &font), 1);
    EXPECT_EQ(font, 5);
    // Set after the install, so the hook has to read gDimenData at the time of the call.
    gDimenData.font = 11;
    EXPECT_EQ(ENT_Hooks().dimensionStandardFont(), 11);
    // Installing twice keeps one chain.
    DIMEN_InstallHooks();
    ASSERT_EQ(ENT_Hooks().textFontOf(&t, &font), 1);
    EXPECT_EQ(font, 5);
}

TEST_F(DimensionsInstallTest, TheDrawingSizeReadsAndSetsTheStoredTextHeight)
{
    DimenClass d;
    d.SetTextStr(0, "1");
    WINDOW_DrawSizeHooks().setDimTextHeight(&d, 0.5);
    EXPECT_DOUBLE_EQ(WINDOW_DrawSizeHooks().dimTextHeight(&d), 0.5);
    // Reads the height from the text itself, so a setter and getter that merely agree with each
    // other would not pass.
    EXPECT_DOUBLE_EQ(d.GetTextPtr(0)->GetHeight(nullptr, 1), 0.5);
    TextClass t;
    EXPECT_DOUBLE_EQ(WINDOW_DrawSizeHooks().dimTextHeight(&t), 0.0) << "a text is no dimension";
}

TEST_F(DimensionsInstallTest, TheEyeDropperCopiesSettingsButNotTexts)
{
    DimenClass from, to;
    from.Settings().arrowType = 8;
    from.SetTextStr(0, "from");
    to.SetTextStr(0, "to");
    TEXTDIM_Hooks().copyDimensionSettings(&from, &to);
    EXPECT_EQ(to.ArrowType(), 8);
    EXPECT_STREQ(to.GetTextPtr(0)->GetText(), "to");
}

TEST_F(DimensionsInstallTest, ThePenMenuUnitChangesAndReadsReachTheDimensions)
{
    EXPECT_EQ(PEN_Hooks().arrowSizeDialog, &DIMEN_ArrowSizeDialog);
    EXPECT_EQ(DOC_Hooks().adjustFileUnits, &DIMEN_AdjustFileUnits);
    ASSERT_NE(MBAR_Upcalls().dimensionUnitsChange, nullptr);
    setDocumentUnit(4);
    // The hook takes no argument: the unit set on the document just before has to reach gDimenData
    // through it.
    MBAR_Upcalls().dimensionUnitsChange();
    EXPECT_EQ(gDimenData.displayUnits, 4);
}

TEST_F(DimensionsInstallTest, CentreMarkOffersItsCentreAndLineEndsAsSnapPoints)
{
    CircleClass circle(Pt3D(1, 2, 0), 2.0);
    CenterMark mark(&gDimenData);
    // This program runs without the snap engine's hooks, through which an
    // entity frees its cache: the test frees the mark's itself.
    struct FreeCache {
        CenterMark& of;
        ~FreeCache()
        {
            SC_FreeSCData(static_cast<SCObjectData*>(of.m_snapData));
            of.m_snapData = nullptr;
        }
    } freeCache{mark};
    mark.AxisOverlap(0.125, 1);
    // The mark was built from gDimenData alone, so the link must exist before Regen can find the
    // circle's centre and radius.
    LINK_AddPCLink(&circle, &mark, LINK_DIMENSION, 0, 1);
    mark.Regen();
    // The cache asks the mark for its display points when it has none.
    mark.AssignDPts(nullptr, 0, 0);
    SNAP_UpdateEntity(&mark);
    SCObjectData* cache = SNAP_GetSCData(&mark, 0);
    long count = 0;
    const Pt3D* centre = SNAP_GetSCPoints(cache, SK_Center, nullptr, &count);
    ASSERT_NE(centre, nullptr);
    ASSERT_EQ(count, 1);
    EXPECT_LT((centre[0] - Pt3D(1, 2, 0)).length(), 1e-6);
    const Pt3D* ends = SNAP_GetSCPoints(cache, SK_EndPoint, nullptr, &count);
    ASSERT_NE(ends, nullptr);
    ASSERT_EQ(count, 4);
    // Each end lies radius plus overlap from the centre, 2 + 0.125 = 2.125: 1 + 2.125 = 3.125 and
    // 2 - 2.125 = -0.125. The comparison is by index, so the order counts too: right, below, left,
    // above.
    const Pt3D expected[4] = {Pt3D(3.125, 2, 0), Pt3D(1, -0.125, 0), Pt3D(-1.125, 2, 0), Pt3D(1, 4.125, 0)};
    for (int i = 0; i < 4; ++i) EXPECT_LT((ends[i] - expected[i]).length(), 1e-6) << i;
}
