// The surface palette and its sub-palettes as the start-up builds them,
// where the palette goes, the family tools of its items, and the start-up
// values that follow the view and the unit.
#include <cmath>
#include <string>
#include <vector>

#include "base/units.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "display/view.h"
#include "surface_tools_fixture.h"

namespace {

using surftools_testing::promptLines;
using surftools_testing::SurfaceToolsTest;

// Copies the internal names in item order, so that one comparison of vectors checks their number,
// spelling and order together.
std::vector<std::string> namesOf(const PopUpClass* p)
{
    return std::vector<std::string>(p->ItemStrInternal.begin(), p->ItemStrInternal.end());
}

// Adds a way to build the palettes again in the middle of a test. The start-up values are tested
// by changing the view or the unit first and then calling rebuild().
class SurfacePalettesTest : public SurfaceToolsTest {
protected:
    // Deletes the surface palettes (the mesh palette with them) and builds
    // them anew, as the start-up would.
    static void rebuild()
    {
        // The surface palette goes last, after the sub-palettes that carry its id as their
        // ParentId.
        for (PopUpClass* p : {surfLocal_popup, surfu_popup, surfFeature_popup, surfCreate_popup, surfPrim_popup,
                              MESH_ToolState().mesh_popup, surface_popup})
            delete p;
        // The loop deletes through copies of the pointers and does not itself clear the globals.
        // Forgetting therefore has to follow the deletion, which still needs the old addresses,
        // and precede the new build.
        SURF_ForgetMenus();
        SURF_MenuCreate();
    }
    std::string lastInstruction() const
    {
        // Only prompt lines of kind 1 count as instructions. When there are none, the placeholder
        // gives a readable failure and keeps back() off an empty vector.
        const auto shown = instructions();
        return shown.empty() ? std::string("(none)") : shown.back();
    }
};

TEST_F(SurfacePalettesTest, TheSurfacePaletteIsOneRowOfFiveItemsFifteenPixelsBelowTheToolsPalette)
{
    ASSERT_NE(surface_popup, nullptr);
    PopUpClass* found = nullptr;
    ASSERT_NE(POPUP_GetPopup(kSurfacePaletteId, &found), 0);
    EXPECT_EQ(found, surface_popup);
    PopUpClass* tools = nullptr;
    ASSERT_NE(POPUP_GetPopup(kToolsPaletteId, &tools), 0);
    EXPECT_EQ(surface_popup->PosX, tools->PosX);
    // Measured from the tools palette's top edge: with that palette at 40 and 100 high, this one
    // would sit at 155.
    EXPECT_EQ(surface_popup->PosY, tools->PosY + tools->GetHeight() + 15);
    EXPECT_EQ(surface_popup->GetNumRows(), 1);
    EXPECT_EQ(surface_popup->GetNumItems(), 5);
    EXPECT_EQ(surface_popup->bw, 30);
    EXPECT_EQ(surface_popup->bh, 24);
    EXPECT_EQ(namesOf(surface_popup), (std::vector<std::string>{"Surface Prims", "Surface", "Surface Features",
                                                                 "Surface Utils", "Surface Local"}));
    // In item order; the features and the utilities share picture 1700.
    const short pictures[] = {900, 904, 1700, 1700, 226};
    for (short i = 0; i < 5; ++i) {
        // The tear-away ids run from 16 to 20, and each is the id under which the next test looks
        // up that item's sub-palette.
        EXPECT_EQ(surface_popup->GetTearAwayID(i), 16 + i) << i;
        EXPECT_EQ(surface_popup->GetPType(i), pictures[i]) << i;
    }
    EXPECT_EQ(surface_popup->NameStr, ISTR_Text(1576));
    EXPECT_EQ(surface_popup->InternalNameStr, "Surfaces:");
    EXPECT_EQ(surface_popup->CurSel, 0);
    EXPECT_EQ(globals->FindSysWinId(3), surface_popup->WinId) << "Window item 3 shows and hides it";
}

TEST_F(SurfacePalettesTest, EachSubPaletteHoldsTheItemsOfItsTableUnderItsItem)
{
    const struct {
        PopUpClass* palette;
        short parentItem;
        unsigned name;
        const char* prefix;
        std::vector<std::string> names;
    } cases[] = {
        {surfPrim_popup, 0, 5318, "SurfPrim:", {"Plane", "Surf Sphere", "Surf Block", "Surf Cylinder", "Surf Pyramid"}},
        {surfCreate_popup, 1, 1536, "Surf:",
         {"Net", "Ruled", "Skin", "NSided", "Revolution", "Swept1", "Swept2", "Swept3", "Tube"}},
        {surfFeature_popup, 2, 4592, "SurfFeature:", {"Offset", "Blend", "Draft", "Fillet", "Tangent Cover"}},
        {surfu_popup, 3, 1559, "SurfUtls:",
         {"Cut", "Project", "Surf/Surf Intersect", "Curve/Surf Intersect", "2DBoolean", "Join", "Trim",
          "Silhouette Curve"}},
        {surfLocal_popup, 4, 4498, "SurfLocal:",
         {"Match Surface", "Rebuild Surface", "Untrim Surface", "Elevate Surface", "Add Knot Surface"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        ASSERT_NE(c.palette, nullptr);
        PopUpClass* found = nullptr;
        // The item's position gives the id: the features, item 2, are looked up as 18.
        ASSERT_NE(POPUP_GetPopup(static_cast<short>(16 + c.parentItem), &found), 0);
        EXPECT_EQ(found, c.palette) << "found by its tear-away id";
        EXPECT_EQ(c.palette->ParentId, kSurfacePaletteId);
        EXPECT_EQ(c.palette->GetNumCols(), 1);
        EXPECT_EQ(c.palette->CurSel, 0);
        EXPECT_EQ(c.palette->NameStr, ISTR_Text(c.name));
        EXPECT_EQ(c.palette->InternalNameStr, c.prefix);
        EXPECT_EQ(namesOf(c.palette), c.names);
        for (short i = 0; i < c.palette->GetNumItems(); ++i) {
            EXPECT_FALSE(std::string(c.palette->GetItemStr(i)).empty()) << "item text " << i;
            EXPECT_FALSE(std::string(c.palette->GetHelpStr(i)).empty()) << "help text " << i;
        }
    }
    // The three sweeps share their text and differ in their help.
    EXPECT_EQ(std::string(surfCreate_popup->GetItemStr(5)), surfCreate_popup->GetItemStr(7));
    // The std::string on one side makes this a comparison of contents; two plain char pointers
    // would be compared as addresses.
    EXPECT_NE(std::string(surfCreate_popup->GetHelpStr(5)), surfCreate_popup->GetHelpStr(6));
    EXPECT_EQ(surfFeature_popup->ItemStrInternal[surfFeature_popup->CurSel], "Offset") << "the features open on Offset";
    // The mesh palette is built with them, still in its own slot.
    ASSERT_NE(MESH_ToolState().mesh_popup, nullptr);
    EXPECT_EQ(MESH_ToolState().mesh_popup->GetNumItems(), 4);
}

TEST_F(SurfacePalettesTest, PrimitiveItemsBeyondTheTableAndTheOtherFamiliesShowTheNotImplementedPrompt)
{
    const std::string notImplemented = ISTR_Text(1583);
    // With an empty text, a blank prompt would satisfy the comparisons below.
    ASSERT_FALSE(notImplemented.empty());
    // The primitives fill items 0 to 4, so 5 is the first number past them.
    surfPrim_popup->SetCurOption(5, 0);
    // The script is empty: the prompt shows and the tool gives way at once.
    promptLines().clear();
    run(SURFPRIM_uio);
    EXPECT_EQ(lastInstruction(), notImplemented);
    // The creation tools end at item 9, the features and the local tools at
    // item 4, the utilities at item 7.
    surfCreate_popup->SetCurOption(10, 0);
    surfFeature_popup->SetCurOption(5, 0);
    surfu_popup->SetCurOption(8, 0);
    surfLocal_popup->SetCurOption(5, 0);
    for (void (*tool)() : {SURF_CreateUIO, SURF_FeatureUIO, SURF_UtilsUIO, SURF_LocalUIO}) {
        // Cleared for each tool, or the prompt left by the one before could pass for this one's.
        promptLines().clear();
        run(tool);
        EXPECT_EQ(lastInstruction(), notImplemented);
    }
    // Item 0 is the plane tool: its instruction, not the prompt.
    surfPrim_popup->SetCurOption(0, 0);
    promptLines().clear();
    run(SURFPRIM_uio);
    EXPECT_EQ(instructions().front(), ISTR_Text(1478));
}

TEST_F(SurfacePalettesTest, TheTubeRadiusStartsFromTheVisibleWidthOfTheView)
{
    ASSERT_NE(curview, nullptr);
    // The expected radii fit a twentieth of the width: 14 / 20 = 0.7 and 10 / 20 = 0.5 stay as
    // they are, while 31 / 20 = 1.55 and 50 / 20 = 2.5 come out as the whole numbers 2 and 3.
    const struct {
        double width;
        double radius;
    } cases[] = {{14, 0.7}, {31, 2}, {50, 3}, {10, 0.5}};
    for (const auto& c : cases) {
        // The left edge is kept off zero so that the right edge alone cannot pass for the width:
        // 14 wide ends at 11, which would give 0.55 and not 0.7.
        curview->data.viewMin.x = -3;
        curview->data.viewMax.x = -3 + c.width;
        // Puts the values back first, so that a radius from the previous case cannot carry over
        // into this one.
        SURF_ResetToolValues();
        rebuild();
        EXPECT_NEAR(SURF_ToolValues().gTubeRadius, c.radius, 1e-12) << c.width << " wide";
    }
    ViewClass* view = curview;
    curview = nullptr;
    SURF_SetTubeRadiusFromView();
    // The last case left 0.5 behind, so 1.0 shows that the call itself sets the radius when there
    // is no view.
    EXPECT_EQ(SURF_ToolValues().gTubeRadius, 1.0) << "without a view";
    curview = view;
}

TEST_F(SurfacePalettesTest, MetricUnitsAtStartUpGiveMetricLengthsAndOtherUnitsKeepTheInchValues)
{
    const struct {
        short unit;
        double fillet;     // in inches
        double draftLength;
    } cases[] = {{UNIT_Centimeter, 1 / 2.54, 2 / 2.54}, {UNIT_Millimeter, 1 / 2.54, 2 / 2.54}, {UNIT_Foot, 0.5, 2.0}};
    // The values are held in inches whatever the unit: 1 / 2.54 is 10 mm and 2 / 2.54 is 20 mm,
    // the same for centimetres and millimetres. Feet keep 0.5 and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        SURF_ResetToolValues();
        // This changes the fixture's own preferences, which TearDown swaps out again, so the test
        // restores no unit.
        prefs->unitGroup->UnitType = c.unit;
        // Makes sure the document's unit follows the preference before the palettes are built from
        // it.
        ASSERT_EQ(PREFS_DocumentUnit(), c.unit);
        rebuild();
        const SurfaceToolValues& v = SURF_ToolValues();
        EXPECT_NEAR(v.gFilletRadius, c.fillet, 1e-12);
        EXPECT_NEAR(v.gDraftMag, c.draftLength, 1e-12);
        // The lengths below are checked for the metric units only; for feet the test looks at just
        // the fillet and the draft.
        if (c.unit != UNIT_Foot) {
            EXPECT_NEAR(v.gTubeRadius, 2 / 2.54, 1e-12) << "20 mm";
            // This and the next two start at 10 mm, about 0.3937 inches, as the fillet radius
            // does.
            EXPECT_NEAR(v.gOffsetRadius, 1 / 2.54, 1e-12);
            EXPECT_NEAR(v.gDistance, 1 / 2.54, 1e-12);
            EXPECT_NEAR(v.gExtrudeDZ, 1 / 2.54, 1e-12);
        }
    }
}

} // namespace
