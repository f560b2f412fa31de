// The solids palette and its sub-palettes as the start-up builds them, where
// the palette goes, and the tools the features and face-options items run.
#include <map>
#include <string>
#include <vector>

#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "entities/curves/circle.h"
#include "input/selection.h"
#include "solid_tools_fixture.h"
#include "tools/solids/palette_tools.h"

namespace {

using soltools_testing::prompts;

class SolidPalettesTest : public soltools_testing::SolidToolsTest {
protected:
    static std::vector<std::string> namesOf(const PopUpClass* p)
    {
        return std::vector<std::string>(p->ItemStrInternal.begin(), p->ItemStrInternal.end());
    }
    // Runs a family tool with the palette's item current; the script runs
    // out at once, which ends whatever the tool waits for.
    std::string promptOf(void (*tool)(), PopUpClass* palette, short item)
    {
        prompts().clear();
        palette->SetCurOption(item, 0);
        run(tool);
        return prompts().empty() ? std::string("(none)") : prompts().back();
    }
};

TEST_F(SolidPalettesTest, TheSolidsPaletteIsOneRowOfFiveItemsTearingAwayPalettes25To29)
{
    ASSERT_NE(solids_popup, nullptr);
    PopUpClass* found = nullptr;
    ASSERT_NE(POPUP_GetPopup(kSolidsPaletteId, &found), 0);
    EXPECT_EQ(found, solids_popup);
    EXPECT_EQ(solids_popup->GetNumRows(), 1);
    EXPECT_EQ(solids_popup->GetNumItems(), 5);
    EXPECT_EQ(solids_popup->bw, 30);
    EXPECT_EQ(solids_popup->bh, 24);
    EXPECT_EQ(namesOf(solids_popup), (std::vector<std::string>{"Primitives", "Profiles", "Features", "Utils", "Face Opts"}));
    const short pictures[] = {1050, 1087, 1082, 1090, 5500};
    for (short i = 0; i < 5; ++i) {
        EXPECT_EQ(solids_popup->GetTearAwayID(i), 25 + i) << i;
        EXPECT_EQ(solids_popup->GetChildID(i), 25 + i) << i;
        EXPECT_EQ(solids_popup->GetPType(i), pictures[i]) << i;
    }
    EXPECT_EQ(solids_popup->NameStr, ISTR_Text(1335));
    EXPECT_EQ(solids_popup->InternalNameStr, "Solids:");
    EXPECT_EQ(solids_popup->CurSel, 0);
    EXPECT_EQ(globals->FindSysWinId(kSolidsWindowSlot), solids_popup->WinId) << "Window item 4 shows and hides it";
}

TEST_F(SolidPalettesTest, EachSubPaletteIsOneColumnWithItsItemsInitialItemNameAndPrefix)
{
    const struct {
        PopUpClass* palette;
        short parentItem;
        short count;
        short initial;
        unsigned name;
        const char* prefix;
        const char* first;
        const char* last;
    } cases[] = {
        {primitives_popup, 0, 9, 2, 1275, "SolPrim:", "Sphere", "Ellipsoid"},
        {profiles_popup, 1, 8, 1, 1292, "SolProf:", "Lathe", "Pipe"},
        {features_popup, 2, 7, 0, 1307, "SolFeat:", "Blend", "Twist"},
        {utils_popup, 3, 10, 0, 1320, "SolMisc:", "Solid Union", "Lip"},
        {local_popup, 4, 9, 0, 4415, "SolLocal:", "Draft", "Stretch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        ASSERT_NE(c.palette, nullptr);
        const short id = static_cast<short>(25 + c.parentItem);
        PopUpClass* found = nullptr;
        ASSERT_NE(POPUP_GetPopup(id, &found), 0);
        EXPECT_EQ(found, c.palette) << "found by its tear-away id";
        EXPECT_EQ(c.palette->ParentId, kSolidsPaletteId);
        EXPECT_EQ(c.palette->GetNumCols(), 1);
        EXPECT_EQ(c.palette->GetNumItems(), c.count);
        EXPECT_EQ(c.palette->CurSel, c.initial);
        EXPECT_EQ(c.palette->NameStr, ISTR_Text(c.name));
        EXPECT_EQ(c.palette->InternalNameStr, c.prefix);
        EXPECT_EQ(c.palette->ItemStrInternal.front(), c.first);
        EXPECT_EQ(c.palette->ItemStrInternal.back(), c.last);
        for (short i = 0; i < c.palette->GetNumItems(); ++i) {
            EXPECT_FALSE(std::string(c.palette->GetItemStr(i)).empty()) << "item text " << i;
            EXPECT_FALSE(std::string(c.palette->GetHelpStr(i)).empty()) << "help text " << i;
        }
    }
    EXPECT_EQ(namesOf(local_popup), (std::vector<std::string>{"Draft", "Match", "Move", "Offset", "Remove", "Replace",
                                                              "PartingLine", "Deform", "Stretch"}));
}

TEST_F(SolidPalettesTest, TheSolidsPaletteGoesThirtyPixelsBelowThePaletteAboveIt)
{
    const struct {
        const char* what;
        bool surfacePalette;
    } cases[] = {{"below the tools palette", false}, {"below the surface palette", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deleteSolidPalettes();
        PopUpClass* surfaces = nullptr;
        if (c.surfacePalette) {
            surfaces = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::SurfaceTools, 1, 40, 300);
            surfaces->SetGeometry1D(PopUpClass::OneRow, 30, 24);
            surfaces->SetMenuID(120);
            for (int i = 0; i < 5; ++i) surfaces->AddItemPict(1, "", "", "");
            ASSERT_NE(surfaces->Create(0), 0);
        }
        EXPECT_EQ(SOLID_MenuCreate(), 1);
        ASSERT_NE(solids_popup, nullptr);
        if (c.surfacePalette) {
            EXPECT_EQ(solids_popup->PosX, 40);
            EXPECT_EQ(solids_popup->PosY, 300 + surfaces->GetHeight() + 30);
            delete surfaces;
        } else {
            EXPECT_EQ(solids_popup->PosX, kToolsPaletteX);
            EXPECT_EQ(solids_popup->PosY, gToolHeight + 30);
        }
    }
}

TEST_F(SolidPalettesTest, FeatureItemsRunTheirToolsAndItemsOutsideTheTableTheNotImplementedPrompt)
{
    const std::string notImplemented = ISTR_Text(1583);
    ASSERT_FALSE(notImplemented.empty());
    // The fillet and chamfer tools wait for their picks; the hole (its
    // remembered kind, the countersink), boss and shell tools show their
    // first instructions, and the bend and the twist ask for their body; the
    // others are still in their first form. Each returns when another tool
    // is chosen.
    for (short item = 0; item <= 1; ++item) EXPECT_NE(promptOf(SOLIDU_FeaturesUIO, features_popup, item), notImplemented) << item;
    const std::map<short, unsigned> built = {{2, 1223}, {3, 1234}, {4, 5774}, {5, 3087}, {6, 3092}};
    for (short item = 2; item <= 7; ++item) {
        const auto row = built.find(item);
        EXPECT_EQ(promptOf(SOLIDU_FeaturesUIO, features_popup, item),
                  row != built.end() ? ISTR_Text(row->second) : notImplemented)
            << item;
    }
    // The face tools (items 0 to 8) ask for their first pick; the items
    // past the table still show the not-implemented prompt.
    for (short item = 0; item <= 8; ++item) EXPECT_NE(promptOf(SOLID_LocalFaceUIO, local_popup, item), notImplemented) << item;
    for (short item = 9; item <= 10; ++item) EXPECT_EQ(promptOf(SOLID_LocalFaceUIO, local_popup, item), notImplemented) << item;
}

// Items past the primitives', profiles' and utilities' tables show the
// not-implemented prompt until another tool is chosen. The first four
// profiles keep what is selected for their tool: the lathe, the extrusion
// and the sweep then ask other than they do with nothing selected (the
// two-rail sweep picks its profile afresh either way). Every other item,
// past the table too, starts from nothing.
TEST_F(SolidPalettesTest, PrimitiveProfileAndUtilityItemsKeepOrClearTheSelection)
{
    const struct {
        const char* what;
        void (*tool)();
        PopUpClass* palette;
        short item;
        bool keeps;
        bool built;
    } cases[] = {
        {"sphere", SOLID_PrimitivesUIO, primitives_popup, 0, false, true},
        {"past the primitives", SOLID_PrimitivesUIO, primitives_popup, 9, false, false},
        {"lathe", SOLID_ProfilesUIO, profiles_popup, 0, true, true},
        {"extrude", SOLID_ProfilesUIO, profiles_popup, 1, true, true},
        {"sweep", SOLID_ProfilesUIO, profiles_popup, 2, true, true},
        {"cut-out", SOLID_ProfilesUIO, profiles_popup, 4, false, true},
        {"thin extrusion", SOLID_ProfilesUIO, profiles_popup, 8, false, true},
        {"past the profiles", SOLID_ProfilesUIO, profiles_popup, 9, false, false},
        {"union", SOLIDU_UtilsUIO, utils_popup, 0, false, true},
        {"lip", SOLIDU_UtilsUIO, utils_popup, 9, false, true},
        {"past the utilities", SOLIDU_UtilsUIO, utils_popup, 10, false, false},
    };
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    thelist->Insert(circle);
    circle->Regen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> asked[2];
        long selected = -1;
        for (int withSelection = 0; withSelection < 2; ++withSelection) {
            gSelect->DeSelect(1);
            if (withSelection) gSelect->SelectOne(circle, 1, 1, 0);
            then([&] { selected = gSelect->Count(); });
            const std::string shown = promptOf(c.tool, c.palette, c.item);
            EXPECT_EQ(shown == ISTR_Text(1583), !c.built) << shown;
            asked[withSelection] = prompts();
        }
        EXPECT_EQ(asked[0] != asked[1], c.keeps);
        if (!c.keeps) {
            EXPECT_EQ(selected, 0);
        }
    }
    gSelect->DeSelect(1);
}

TEST_F(SolidPalettesTest, TheFeaturesToolForgetsTheQuickBarTargetAndTheSelection)
{
    auto* line = new LineClass;
    thelist->Insert(line);
    gSelect->SelectOne(line, 1, 1, 0);
    ASSERT_EQ(gSelect->Count(), 1);
    gQBarEnt = line;
    promptOf(SOLIDU_FeaturesUIO, features_popup, 0);
    EXPECT_EQ(gQBarEnt, nullptr);
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(SolidPalettesTest, WithAnotherGeometryEngineEveryFeaturesItemShowsTheNotImplementedPrompt)
{
    static int asked = 0;
    asked = 0;
    SOLIDTOOLS_EngineQuery() = [] {
        ++asked;
        return short(2);
    };
    for (short item = 0; item <= 6; ++item)
        EXPECT_EQ(promptOf(SOLIDU_FeaturesUIO, features_popup, item), ISTR_Text(1583)) << item;
    EXPECT_EQ(asked, 7) << "the engine is asked every time";
}

} // namespace
