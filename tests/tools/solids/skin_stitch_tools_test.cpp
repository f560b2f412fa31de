// The skin and stitch tools: how many sections a skin takes, the closed
// mode, chains of open curves standing in as sections and taken away again
// with a skin that cannot be made, the draft angles through the options
// dialog; six faces stitched into a box, an open stitch shown by its edges,
// and the stitch options back at their start-up values at each start.
#include <cmath>

#include "base/units.h"
#include "document/undo.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "entities/surfaces/free_surface.h"
#include "skin_tools_fixture.h"
#include "support/scoped_prefs.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/stitch_options_dialog.h"

namespace {

using skin_tools_testing::SkinWarpToolsTest;

// Calls the skin and stitch builders directly on geometry made here, and checks the solids, notes,
// links and undo steps that result. Skins are solids of subtype 224 and take their sections as a
// list; stitched solids are of subtype 223 and take their faces from the current selection. Notes
// and dialogs that come up during a build are answered by the base fixture's tick hook, using the
// answer a case has set. The options and tool values are shared state, so a case sets those it
// depends on before it builds.
class SkinStitchTest : public SkinWarpToolsTest {
protected:
    // Circles of radius 1 stacked one apart along Z.
    std::vector<EntData*> circles(int n)
    {
        std::vector<EntData*> out;
        for (int i = 0; i < n; ++i) {
            auto* c = new CircleClass(Pt3D(0, 0, i), 1.0, Pt3D(0, 0, 1));
            thelist->Insert(c);
            c->Regen();
            out.push_back(c);
        }
        return out;
    }
    // A square of side 2 at height z, as four open lines.
    std::vector<EntData*> square(double z, double side = 2)
    {
        const double h = side / 2;
        const Pt3D p[4] = {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
        std::vector<EntData*> out;
        // The modulo joins the last corner back to the first, so the four lines form a closed
        // chain though each one is open.
        for (int i = 0; i < 4; ++i) out.push_back(line(p[i], p[(i + 1) % 4]));
        return out;
    }
    // A flat free-form surface over the quadrilateral a b c d, ruled
    // between its edges a-b and d-c.
    ASurfClass* face(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d)
    {
        // The second rail runs from d to c, the same way as a to b; run the other way, the ruling
        // would cross itself. Both lines are locals that never enter the document.
        LineClass first(a, b), second(d, c);
        qozList rails;
        rails.Add(&first);
        rails.Add(&second);
        ASurfClass* s = SURFU_GetNewSurface(ASURF_RULED);
        s->m_flags.SetSubType(ASURF_RULED);
        // An ASSERT cannot stand in a function that returns a value, so a failure is recorded here
        // and the case goes on.
        EXPECT_EQ(GEI_RuledSurface(&rails, s), 1);
        thelist->Insert(s);
        return s;
    }
    // The faces of the unit cube; the top left out when `open`.
    std::vector<ASurfClass*> cubeFaces(bool open)
    {
        // The digits in each name are the corner's x, y and z.
        const Pt3D p000(0, 0, 0), p100(1, 0, 0), p110(1, 1, 0), p010(0, 1, 0);
        const Pt3D p001(0, 0, 1), p101(1, 0, 1), p111(1, 1, 1), p011(0, 1, 1);
        // The corners of each face run anticlockwise seen from outside the cube, so the faces are
        // all oriented alike. Keep that order when adding or changing one.
        std::vector<ASurfClass*> out = {
            face(p000, p010, p110, p100), face(p000, p100, p101, p001), face(p100, p110, p111, p101),
            face(p110, p010, p011, p111), face(p010, p000, p001, p011),
        };
        if (!open) out.push_back(face(p001, p101, p111, p011));
        return out;
    }
    void selectAll(const std::vector<ASurfClass*>& faces)
    {
        // The stitch reads the selection, so what an earlier step left selected must go first.
        gSelect->DeSelect(1);
        for (ASurfClass* f : faces) gSelect->SelectOne(f, 0, 1, 1);
    }
    std::vector<EntData*> skins() const { return live(ENT_SOLID, 224); }
};

TEST_F(SkinStitchTest, FiftySectionsMakeASkinAndFiftyOneShowTheNote)
{
    // The limits from both sides: 2 and 50 sections build, 51 are refused with a note, and 1 is
    // refused without one.
    const struct {
        int sections;
        bool built;
    } cases[] = {{2, true}, {50, true}, {51, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        notes().clear();
        undoList.Clear();
        // Skins of earlier rows stay in the document, so the count is compared with the one before
        // this build. The undo list and the notes are cleared for each row instead.
        const size_t before = skins().size();
        SolidClass* skin = SOLIDSKIN_Build(circles(c.sections), {});
        EXPECT_EQ(skin != nullptr, c.built);
        EXPECT_EQ(skins().size(), before + (c.built ? 1 : 0));
        EXPECT_EQ(undoList.UndoCount(), c.built ? 1 : 0);
        if (c.built) {
            // Unit circles one apart make a cylinder of height n - 1, so 50 sections give 49 pi.
            // The tolerance grows with the number of sections.
            EXPECT_NEAR(volume(skin), M_PI * (c.sections - 1), 1e-3 * M_PI * c.sections);
        }
        if (c.sections > kSkinMaxSections) {
            EXPECT_EQ(notes(), std::vector<std::string>{text(3366)});
        } else {
            EXPECT_TRUE(notes().empty());
        }
    }
}

TEST_F(SkinStitchTest, TheClosedModeNeedsMoreThanTwoSections)
{
    SOLIDSKIN_Options().gCloseLastWithFirst = 1;
    SolidClass* two = SOLIDSKIN_Build(circles(2), {});
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->data.options[1], 0) << "two closed sections give an open skin";
    SolidClass* closed = SOLIDSKIN_Build(circles(3), {});
    ASSERT_NE(closed, nullptr);
    // The stored option is 2 for a closed skin, not the 1 that was set in the options.
    EXPECT_EQ(closed->data.options[1], 2) << "three make a closed skin";
}

TEST_F(SkinStitchTest, OpenCurvesThatJoinBecomeOneDerivedGroupAndALoneOpenCurveIsDropped)
{
    std::vector<EntData*> picked = circles(1);
    const std::vector<EntData*> chain = square(1);
    picked.insert(picked.end(), chain.begin(), chain.end());
    picked.push_back(line(Pt3D(5, 5, 2), Pt3D(6, 5, 2)));
    std::vector<EntData*> groups;
    // The groups made on the way come back in the second argument, so that a caller can tell them
    // from the curves that were picked.
    const std::vector<EntData*> sections = SOLIDSKIN_PrepareSections(picked, groups);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(sections.size(), 2u) << "the circle and the chain's group; the lone line is ignored";
    EXPECT_EQ(sections[0], picked[0]);
    EXPECT_EQ(sections[1], groups[0]);
    EXPECT_EQ(groups[0]->m_flags.type, ENT_GROUP);
    EXPECT_EQ(groups[0]->m_flags.ownerKind, 1) << "derived";
    qozList members;
    static_cast<GroupClass*>(groups[0])->Members(members);
    EXPECT_EQ(members.Count(), 4);
    // The group is in the document before any skin exists, which is why a failed build has to take
    // it out again.
    EXPECT_TRUE(thelist->Contains(groups[0]));
}

TEST_F(SkinStitchTest, ASkinThatCannotBeBuiltFromOpenChainsTakesItsChainGroupsAway)
{
    // Two chains on one another: nothing to skin between them.
    std::vector<EntData*> picked = square(0);
    const std::vector<EntData*> again = square(0);
    picked.insert(picked.end(), again.begin(), again.end());
    // The count covers the eight lines of both squares.
    const size_t lines = live(ENT_LINE).size();
    EXPECT_EQ(SOLIDSKIN_Build(picked, {}), nullptr);
    EXPECT_TRUE(live(ENT_GROUP).empty()) << "no chain group is left behind";
    EXPECT_TRUE(skins().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
    EXPECT_EQ(live(ENT_LINE).size(), lines) << "the curves stay, free";
    for (EntData* l : picked) {
        // Owner kind 0 and no links show that the lines were released when their group went, and
        // can be picked again.
        EXPECT_EQ(l->m_flags.ownerKind, 0);
        EXPECT_EQ(LINK_CountLinks(l), 0);
    }
}

TEST_F(SkinStitchTest, DraftAnglesGoThroughTheOptionsDialogUnchangedAndAreStoredAsDrafts)
{
    SolidSkinOptions& o = SOLIDSKIN_Options();
    o.gUseDraft = 1;
    // Neither angle is a whole number, so any rounding on the way through the dialog would show.
    o.gDraftStart = 12.7;
    o.gDraftEnd = -3.9;
    std::string shownStart;
    // Runs from the tick hook while the dialog is up; pushing OK at its end lets the callback
    // below return.
    skin_tools_testing::answer() = [&](qozDialog& d) {
        char buffer[64] = "";
        d.GetControlText(qozAdvSkinOptsDlgC::kDraftStartId, buffer, sizeof buffer);
        shownStart = buffer;
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the hook is out while its dialog is up";
        skin_tools_testing::pushButton(d, SYS_OID_OK);
    };
    optionReleased();
    EXPECT_EQ(SolidSkinOptionsCallback(0), 1);
    EXPECT_EQ(skin_tools_testing::dialogsShown(), 1);
    EXPECT_DOUBLE_EQ(std::stod(shownStart), 12.7);
    EXPECT_DOUBLE_EQ(o.gDraftStart, 12.7) << "OK keeps the angle, not a whole number";
    EXPECT_DOUBLE_EQ(o.gDraftEnd, -3.9);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), &SolidSkinOptionsCallback) << "back after the dialog";
    // A held key, or a key code, opens nothing.
    globals->keyState[GlobalClass::optionKeyState] = 5;
    SolidSkinWithGuideOptionsCallback(0);
    optionReleased();
    SolidSkinWithGuideOptionsCallback('a');
    EXPECT_EQ(skin_tools_testing::dialogsShown(), 1);

    SolidClass* skin = SOLIDSKIN_Build(circles(2), {});
    ASSERT_NE(skin, nullptr);
    // The stored drafts are the angles plus 360: 12.7 gives 372.7 and -3.9 gives 356.1.
    EXPECT_DOUBLE_EQ(skin->data.values[4], 372.7);
    EXPECT_DOUBLE_EQ(skin->data.values[5], 356.1);
}

TEST_F(SkinStitchTest, TheSixFacesOfABoxStitchIntoAClosedSolidWithTheBoxVolumeAsOneUndoStep)
{
    const std::vector<ASurfClass*> faces = cubeFaces(false);
    selectAll(faces);
    ASSERT_EQ(SOLIDSTITCH_Build(), 1);
    const std::vector<EntData*> made = live(ENT_SOLID, 223);
    ASSERT_EQ(made.size(), 1u);
    // All six unit faces close the body, so it has a volume of 1 to measure.
    EXPECT_NEAR(volume(made[0]), 1.0, 1e-6);
    EXPECT_EQ(made[0]->m_flags.ownerKind, 0);
    EXPECT_EQ(LINK_CountLinks(made[0]), 6) << "each face a parent";
    EXPECT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_TRUE(live(ENT_SOLID, 223).empty());
}

TEST_F(SkinStitchTest, AnOpenStitchLeavesNoSolidAndItsOpenEdgesRedAndSelectedUntilOneUndo)
{
    // With the volume checked, the open faces fail with a note; without,
    // they give an open body whose edges are shown.
    const std::vector<ASurfClass*> faces = cubeFaces(true);
    SOLIDTOOLS_Values().gCheckVolume = 1;
    selectAll(faces);
    // The builder has three results in these cases: 1 for a solid made, 0 for a failure, and 2 for
    // an open body shown by its edges.
    EXPECT_EQ(SOLIDSTITCH_Build(), 0);
    EXPECT_EQ(notes(), std::vector<std::string>{text(4955)});
    EXPECT_TRUE(live(ENT_SOLID, 223).empty());

    notes().clear();
    SOLIDTOOLS_Values().gCheckVolume = 0;
    // The faces are selected afresh for the second attempt.
    selectAll(faces);
    const size_t before = entities().size();
    // The clock moves on, so that each note is met by the tick hook.
    clock.advanceTicks(1);
    EXPECT_EQ(SOLIDSTITCH_Build(), 2);
    EXPECT_EQ(notes(), (std::vector<std::string>{text(4952), text(4954)}));
    EXPECT_TRUE(live(ENT_SOLID, 223).empty()) << "no solid";
    const std::vector<EntData*> all = entities();
    ASSERT_GT(all.size(), before) << "the open edges shown";
    // New entities are expected after the old ones in the list, so those from index `before` on
    // are the edges the stitch added.
    for (size_t i = before; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->m_flags.selected, 1);
        EXPECT_EQ(all[i]->Color(), (RGB8{255, 0, 0})) << "red";
    }
    EXPECT_EQ(undoList.UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(entities().size(), before) << "one undo takes them away";
}

TEST_F(SkinStitchTest, EachStartOfTheStitchToolGoesBackToTheStartUpGapsWithTheVolumeCheckOn)
{
    // The gap depends on the unit in the preferences: 0.1 for inches, and for millimetres 1 /
    // 25.4, about 0.0394, which is one millimetre in inches.
    const struct {
        short unit;
        double gap;
    } cases[] = {{UNIT_Inch, 0.1}, {UNIT_Millimeter, 1 / 25.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        testing_support::ScopedPrefs store;
        store->unitGroup->UnitType = c.unit;
        SolidToolValues& v = SOLIDTOOLS_Values();
        // Every value is set to something other than what the start should give, so that one left
        // alone would be noticed.
        v.gMaxStitchGapSize = v.gMaxHealGapSize = 0.3;
        v.gCheckVolume = 0;
        v.gUseTolerantEdges = 0;
        v.gSimplifyStitch = 1;
        run(SolidSurfaceUIO);
        EXPECT_NEAR(v.gMaxStitchGapSize, c.gap, 1e-12);
        EXPECT_NEAR(v.gMaxHealGapSize, c.gap, 1e-12);
        EXPECT_EQ(v.gCheckVolume, 1);
        EXPECT_EQ(v.gUseTolerantEdges, 1);
        EXPECT_EQ(v.gSimplifyStitch, 0);
        EXPECT_EQ(globals->strokesEnabled, 1) << "mouse strokes back on at the end";
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
    }
}

TEST_F(SkinStitchTest, TheStitchDialogOpensWithTheVolumeCheckOnAndOkStoresItsValues)
{
    SolidToolValues& v = SOLIDTOOLS_Values();
    // The check is off beforehand, so the 1 that the dialog shows cannot come from the stored
    // value, and the 1 found afterwards was stored by OK.
    v.gCheckVolume = 0;
    short shown = -1;
    skin_tools_testing::answer() = [&](qozDialog& d) {
        auto& dialog = static_cast<qozStitchOptsDlgC&>(d);
        shown = dialog.GetVolumeCheck();
        // Asks for the dialog again from inside itself; the count of 1 below confirms that no
        // second one came up.
        EXPECT_EQ(SolidStitchOptions(0), 1) << "no second dialog while it is up";
        skin_tools_testing::pushButton(d, SYS_OID_OK);
    };
    optionReleased();
    EXPECT_EQ(SolidStitchOptions(0), 1);
    EXPECT_EQ(skin_tools_testing::dialogsShown(), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(v.gCheckVolume, 1);
}

} // namespace
