// The fillet tools' builders, prompt line and typed edits on a 10-unit
// block, picks written into the selection table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/prefs.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "blend_tools_fixture.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/palette_tools.h"
#include "tools/solids/solid_tool_values.h"
#include "ui/picture_resources.h"

namespace {

using namespace blend_testing;
using soltools_testing::prompts;

// Each test works on block, which spans -5..5 in x and y and 0..10 in z. The tools take their
// input from globals, so a test first sets gFilletType and the shared tool values, adds picks to
// the selection, and then calls MakeEdgeFillet or an edit handler.
class FilletToolsTest : public BlendToolsTest {
protected:
    // The only new feature.
    SolidClass* only()
    {
        // A count other than one is recorded as a failure, yet the first feature is still
        // returned; null comes back just for an empty list, so a caller should check for null
        // before using the result.
        const std::vector<SolidClass*> f = features();
        EXPECT_EQ(f.size(), 1u);
        return f.empty() ? nullptr : f[0];
    }
    static KernelBlendData dataOf(SolidClass* s)
    {
        // EXPECT is used because gtest's ASSERT macros can't return from a function that yields a
        // value. After a failed read the caller still gets d, so the record checks that follow may
        // fail too.
        KernelBlendData d;
        EXPECT_TRUE(SOLIDS_BlendData(s, &d));
        return d;
    }
    // (5, 0, 10) is the middle of the edge where the faces x = 5 and z = 10 meet. Looking the edge
    // up by place keeps the tests free of any fixed edge id.
    long topFrontEdge() const { return edgeAt(block, Pt3D(5, 0, 10)); }
};

TEST_F(FilletToolsTest, AConstantFilletOfOneEdgeTakesTheQuarterRoundOffTheBlockAndUndoBringsTheBlockBack)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 1;
    const long edge = topFrontEdge();
    ASSERT_GE(edge, 0);
    pick(block, PICK_KIND_EDGE, edge);
    ASSERT_EQ(MakeEdgeFillet(0), 1);
    SolidClass* f = only();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->SubType(), 235);
    EXPECT_EQ(f->data.options[1], 0);
    EXPECT_EQ(f->data.options[3], 22);
    EXPECT_EQ(f->data.values[0], 1);
    // Rounding at radius r removes a square of r by r less a quarter circle, along the edge's
    // length. For r = 1 and length 10 that is (1 - 0.7854) * 10 = 2.146, which leaves 997.854.
    EXPECT_NEAR(volumeOf(f), 1000 - (1 - kPi / 4) * 10, 1e-6 * 1000);
    EXPECT_EQ(LINK_FirstPartnerOfKind(f, LINK_DIR_PARENT, LINK_SOLID_FILLET), block);
    EXPECT_EQ(undoList.UndoCount(), 1);
    // The build is one command, so one undo has to do two things: remove the fillet and set the
    // block's ownerKind back to 0, which is nonzero while a feature hides it.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(features().empty()) << "the fillet removed";
    EXPECT_EQ(block->m_flags.ownerKind, 0) << "the block shown again";
}

// With the tangents option off only the picked edge is rounded: a vertical
// edge of the block, and the same edge once the top edge above it is
// filleted, where the chain would run on round the first fillet's end and
// along the side face's edges. The fillet stops at the first one, 9 high.
TEST_F(FilletToolsTest, WithTangentsOffAConstantFilletRoundsThePickedEdgeOnly)
{
    struct Case {
        const char* name;
        bool filletFirst;
        double volume;
    };
    // The second fillet has radius 2, so its factor is r * r = 4. On the bare block it removes
    // 0.2146 * 4 * 10 = 8.584 and leaves 991.416. Below the first fillet, 2.146 is already gone
    // and the edge is 9 long, so 0.2146 * 4 * 9 = 7.726 more leaves 990.128.
    const Case cases[] = {
        {"a bare block", false, 1000 - (1 - kPi / 4) * 4 * 10},
        {"below a fillet", true, 1000 - (1 - kPi / 4) * 10 - (1 - kPi / 4) * 4 * 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* parent = block;
        double height = 10;
        if (c.filletFirst) {
            gGetTangents = 1;
            SOLIDTOOLS_Values().gFilletRadius1 = 1;
            pick(block, PICK_KIND_EDGE, topFrontEdge());
            ASSERT_EQ(MakeEdgeFillet(0), 1);
            // The selection is emptied so that the block's top edge is not still picked when the
            // vertical edge of the new fillet is added.
            gSelect->DeSelect(1);
            parent = features().back();
            height = 9;
        }
        // The lookup goes by the edge's middle, so it must follow the height: z = 5 on the bare
        // block, z = 4.5 once the first fillet has taken the top unit away.
        const long edge = edgeAt(parent, Pt3D(5, -5, height / 2));
        ASSERT_GE(edge, 0);
        gGetTangents = 0;
        SOLIDTOOLS_Values().gFilletRadius1 = 2;
        pick(parent, PICK_KIND_EDGE, edge);
        ASSERT_EQ(MakeEdgeFillet(0), 1);
        SolidClass* f = features().back();
        // Had the build added no feature, back() would give the first fillet again and the checks
        // below would read the wrong solid.
        ASSERT_NE(f, parent);
        const KernelBlendData d = dataOf(f);
        ASSERT_EQ(d.records.size(), 1u);
        // The tangents option is stored with the edge as chain, so the feature itself says that it
        // rounds this edge alone.
        EXPECT_EQ(d.records[0].chain, 0);
        EXPECT_NEAR(volumeOf(f), c.volume, 1e-6 * 1000);
        while (undoList.UndoCount() > 0) UNDO_UndoCmd(0);
        gSelect->DeSelect(1);
    }
}

TEST_F(FilletToolsTest, TheWholeBodyFilletWritesOneRecordPerEdge)
{
    // One face is enough of a pick here: the argument 1 widens it to the whole body, and a block
    // has 12 edges.
    pick(block, PICK_KIND_FACE, faceOn(block, 2, 10));
    ASSERT_EQ(MakeEdgeFillet(1), 1);
    SolidClass* f = only();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dataOf(f).records.size(), 12u);
}

TEST_F(FilletToolsTest, AnAlreadyBlendedEdgeIsRefusedBeforeAnythingIsLinked)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 1;
    pick(block, PICK_KIND_EDGE, topFrontEdge());
    ASSERT_EQ(MakeEdgeFillet(0), 1);
    SolidClass* first = only();
    ASSERT_NE(first, nullptr);
    gSelect->DeSelect(1);
    // The new faces' edges of the round meet the block's faces tangentially.
    long tangent = -1;
    // A result of 0 marks an edge that can't be blended. Later matches overwrite earlier ones,
    // which does no harm since one such edge is enough.
    for (long id : idsOf(first, 2))
        if (GEI_ValidBlendEdge(first, id) == 0) tangent = id;
    ASSERT_GE(tangent, 0);
    pick(first, PICK_KIND_EDGE, tangent);
    // The count is taken before the attempt, so a build that linked first and then gave up would
    // show as a difference.
    const long links = LINK_CountLinks(first);
    EXPECT_EQ(MakeEdgeFillet(0), 0);
    EXPECT_EQ(LINK_CountLinks(first), links) << "nothing linked";
    EXPECT_EQ(features().size(), 1u);
}

TEST_F(FilletToolsTest, AnyOtherMethodBuildsNothingAndAnswersNothingBuilt)
{
    // The picked edge is one the constant method accepts, so the empty result comes from the
    // method value alone.
    gFilletType = 257;
    pick(block, PICK_KIND_EDGE, topFrontEdge());
    EXPECT_EQ(MakeEdgeFillet(0), 0);
    EXPECT_TRUE(features().empty());
}

TEST_F(FilletToolsTest, FixedWidthFacePairsKeepTheirOneRecordAndThreeFacesInARowSayOnlyTheLastPairIsUsed)
{
    gFilletType = 259;
    // faceOn takes an axis (0, 1, 2 for x, y, z) and the plane's coordinate on it: top is z = 10,
    // front is y = -5 and right is x = 5.
    const long top = faceOn(block, 2, 10), front = faceOn(block, 1, -5), right = faceOn(block, 0, 5);
    struct Case {
        std::vector<long> faces;
        long face1, face2;
        bool note;
    } cases[] = {{{top, front}, top, front, false}, {{top, front, right}, front, right, true}};
    for (const Case& c : cases) {
        // Faces left from the previous case would lengthen the row, and old prompts could be
        // mistaken for this case's note.
        gSelect->DeSelect(1);
        prompts().clear();
        for (long face : c.faces) pick(block, PICK_KIND_FACE, face);
        MakeEdgeFillet(0);
        std::vector<SolidClass*> f = features();
        ASSERT_FALSE(f.empty());
        // Nothing is undone between the cases, so features() grows and the fillet of this case is
        // the last one.
        KernelBlendData d = dataOf(f.back());
        ASSERT_EQ(d.records.size(), 1u) << c.faces.size();
        // A record made from two faces has no edge to name: its id is 0 and the faces stand in the
        // order of the picks.
        EXPECT_EQ(d.records[0].id, 0);
        EXPECT_EQ(d.records[0].face1, c.face1);
        EXPECT_EQ(d.records[0].face2, c.face2);
        EXPECT_EQ(f.back()->data.options[1], 1);
        bool noted = false;
        for (const std::string& p : prompts()) noted = noted || p == ISTR_Text(6336);
        EXPECT_EQ(noted, c.note);
    }
}

TEST_F(FilletToolsTest, AVertexPickAtThreeEdgesWritesThreeRecordsWithoutFacesOrTangents)
{
    // This blend lives on the stack and is neither linked nor put in the document; the call just
    // fills its records, which are read back directly.
    BlendSolidClass blend;
    gGetTangents = 0;
    // Three edges of the block meet at this corner, hence three records.
    Pt3D corner(5, 5, 10);
    AssignEdgesFromLocation(block, &blend, corner, 0.5);
    KernelBlendData d;
    ASSERT_TRUE(SOLIDS_BlendData(&blend, &d));
    ASSERT_EQ(d.records.size(), 3u);
    for (const KernelBlendRecord& r : d.records) {
        EXPECT_EQ(r.face1, -1);
        EXPECT_EQ(r.face2, -1);
        EXPECT_EQ(r.chain, 0);
    }
}

TEST_F(FilletToolsTest, ThePromptLineShowsTheRememberedGroupAndMethodAndSetsTheCombination)
{
    // The combined type is group * 256 + method, and the item shown is the method counted from 1.
    // Group 1 with variable method 3 gives 256 + 3 = 259 and item 4; group 0 with constant method
    // 2 gives 2 and item 3. The last row is out of range throughout and falls back to type 0, item
    // 1.
    const struct {
        uint8_t group;
        int16_t constant, variable;
        uint16_t type;
        double item;
    } cases[] = {{0, 0, 0, 0, 1}, {1, 0, 3, 259, 4}, {0, 2, 3, 2, 3}, {7, 9, 9, 0, 1}};
    for (const auto& c : cases) {
        gLastFilletSelect = c.group, gConstFilletType = c.constant, gVarFilletType = c.variable;
        SetSolidFilletPrompts();
        EXPECT_EQ(gFilletType, c.type) << int(c.group);
        ASSERT_NE(Prompt, nullptr);
        EXPECT_EQ(Prompt->value[2], c.item);
        // gLastFilletSelect is read after the call, so for the out-of-range group this compares
        // with the value the prompt function left there.
        EXPECT_EQ(Prompt->menuId[2], gLastFilletSelect == 0 ? 27 : 28);
    }
}

// The picture buttons of the blend tools' prompt lines draw the pictures
// the program ships, at a button's size.
TEST_F(FilletToolsTest, TheBlendPromptLinesPictureButtonsHaveTheirPictures)
{
    for (void (*show)() : {SetSolidFilletPrompts, SetSolidChamferPrompts}) {
        show();
        ASSERT_NE(Prompt, nullptr);
        int buttons = 0;
        for (unsigned char slot = 0; slot < kPromptSlotCount; ++slot) {
            if (Prompt->kind[slot] != kPromptPictureButton) continue;
            ++buttons;
            // For a picture button the slot's value holds the picture's resource id.
            const auto id = static_cast<short>(Prompt->value[slot]);
            PicHandle picture = PICTRES_Picture(id);
            ASSERT_NE(picture, nullptr) << PICTRES_FileOf(id);
            EXPECT_EQ(Q2D_PictureWidth(picture), 30) << id;
            EXPECT_EQ(Q2D_PictureHeight(picture), 24) << id;
        }
        // Without this count a prompt line that had no picture buttons at all would pass the loop
        // unchecked.
        EXPECT_EQ(buttons, 2);
    }
}

TEST_F(FilletToolsTest, TheFixedWidthBarStartsAtTenMillimetresInAMetricDocument)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 0;
    std::unique_ptr<UserPrefs> own;
    UserPrefs* saved = prefs;
    if (prefs == nullptr) {
        own = std::make_unique<UserPrefs>();
        prefs = own.get();
    }
    const int16_t unit = prefs->unitGroup->UnitType;
    prefs->unitGroup->UnitType = 4;
    QBSetSolidFilletVarFixedWidth();
    // The unit goes back before the pointer does, while prefs still names the object that was
    // changed.
    prefs->unitGroup->UnitType = unit;
    prefs = saved;
    // Lengths are stored in inches whatever the document's unit: 10 mm is 10 / 25.4 = 0.3937, and
    // the bar converts it back for display.
    EXPECT_NEAR(SOLIDTOOLS_Values().gFilletRadius1, 10 / 25.4, 1e-12);
    EXPECT_NEAR(gQBar->values[0], 10, 1e-9) << "shown in millimetres";
}

TEST_F(FilletToolsTest, TypedRadiiAreTakenAsMagnitudesAndTinyOnesChangeNothing)
{
    const struct {
        const char* typed;
        // The radius starts at 0.5, so a kept value of 0.5 means the entry was ignored: zero, 9e-7
        // and text that is no number all are, while -2 is stored as 2.
        double kept;
    } cases[] = {{"-2", 2}, {"0", 0.5}, {"0.0000009", 0.5}, {"x", 0.5}};
    for (const auto& c : cases) {
        SOLIDTOOLS_Values().gFilletRadius1 = 0.5;
        typeReturn(QBModifyFilletConstRadial, {c.typed, "0"}, 0);
        EXPECT_EQ(SOLIDTOOLS_Values().gFilletRadius1, c.kept) << c.typed;
        // Put back before the second handler runs, otherwise the 2 left by the first would let it
        // pass without doing anything.
        SOLIDTOOLS_Values().gFilletRadius1 = 0.5;
        typeReturn(QBModifyFilletVertex, {c.typed}, 0);
        EXPECT_EQ(SOLIDTOOLS_Values().gFilletRadius1, c.kept) << c.typed;
    }
}

TEST_F(FilletToolsTest, EditingAStartAndEndFilletSwapsTheRadiiOfAReversedEdgeOnly)
{
    const long a = topFrontEdge(), b = edgeAt(block, Pt3D(0, -5, 10));
    auto* blend = new BlendSolidClass();
    blend->m_flags.SetSubType(235);
    blend->data.options[0] = 4;
    // Both edges get the radii 1 and 2; the last argument alone differs, 1 marking edge a as
    // reversed and 0 leaving b as it runs.
    blend->SetLinearEdgeProperties(a, 0, 0, 1, 2, 1);
    blend->SetLinearEdgeProperties(b, 0, 0, 1, 2, 0);
    LINK_AddPCLink(block, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_HISTORY);
    thelist->Insert(blend);
    ASSERT_GT(blend->Regen(), 0);
    SOLIDTOOLS_Values().gFilletRadius1 = 0.5, SOLIDTOOLS_Values().gFilletRadius2 = 1.5;
    ASSERT_EQ(QBModifyFillet(blend, 3055), 1);
    // The feature's own values keep the typed order, start 0.5 and end 1.5. The swap is made in
    // the record of the reversed edge.
    EXPECT_EQ(blend->data.values[0], 0.5);
    EXPECT_EQ(blend->data.values[1], 1.5);
    long f1, f2;
    double s = 0, e = 0;
    short flag = 0;
    ASSERT_EQ(blend->GetLinearEdgeProperties(a, &f1, &f2, &s, &e, &flag), 1);
    EXPECT_EQ(s, 1.5) << "the reversed edge takes (end, start)";
    EXPECT_EQ(e, 0.5);
    ASSERT_EQ(blend->GetLinearEdgeProperties(b, &f1, &f2, &s, &e, &flag), 1);
    EXPECT_EQ(s, 0.5);
    EXPECT_EQ(e, 1.5);
}

TEST_F(FilletToolsTest, AnEllipticalFilletKeepsItsMarkAfterAnEdit)
{
    auto* blend = new BlendSolidClass();
    blend->m_flags.SetSubType(235);
    // values[2] is the mark. Neither typed radius equals 0.5, so an edit that wrote over it would
    // be noticed.
    blend->data.values[0] = 1, blend->data.values[2] = 0.5;
    blend->SetLinearEdgeProperties(topFrontEdge(), 0, 0, 1, 1, 1);
    LINK_AddPCLink(block, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_HISTORY);
    thelist->Insert(blend);
    blend->Regen();
    SOLIDTOOLS_Values().gFilletRadius1 = 0.75, SOLIDTOOLS_Values().gFilletRadius2 = 1.25;
    QBModifyFillet(blend, 1158);
    EXPECT_EQ(blend->data.values[2], 0.5);
}

TEST_F(FilletToolsTest, AFailedTypedEditIsUndoneAndTheBlendKeepsItsValues)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 1;
    pick(block, PICK_KIND_EDGE, topFrontEdge());
    ASSERT_EQ(MakeEdgeFillet(0), 1);
    SolidClass* f = only();
    ASSERT_NE(f, nullptr);
    // The build's own command is counted here, so the failed edit must return to this number and
    // not to zero.
    const long commands = undoList.UndoCount();
    // Wider than the block: the rebuild fails.
    SOLIDTOOLS_Values().gFilletRadius1 = 30;
    EXPECT_EQ(QBModifyFillet(f, 1158), 0);
    EXPECT_EQ(f->data.values[0], 1) << "the old radius back";
    EXPECT_EQ(undoList.UndoCount(), commands) << "no command left";
}

TEST_F(FilletToolsTest, AFailedBuildLeavesNoUndoCommandAndClearsNothingItDidNotMake)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 30;
    pick(block, PICK_KIND_EDGE, topFrontEdge());
    EXPECT_EQ(MakeEdgeFillet(0), 0);
    EXPECT_EQ(undoList.UndoCount(), 0);
    EXPECT_TRUE(features().empty());
    // A link left on the block would refer to a fillet that was discarded.
    EXPECT_EQ(LINK_CountLinks(block), 0);
}

TEST_F(FilletToolsTest, ASelectedFilletLoadsRadiusAndSetbackWithTheConstantHandler)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 1;
    SOLIDTOOLS_Values().gSetBack = 0;
    pick(block, PICK_KIND_EDGE, topFrontEdge());
    ASSERT_EQ(MakeEdgeFillet(0), 1);
    SolidClass* f = only();
    SOLIDUIO_FilletQuickbar(f);
    EXPECT_EQ(gQBar->fieldCount, 2);
    EXPECT_EQ(gQBar->values[0], 1);
    // The bar hands typed values to this callback, so it decides which edit a selected fillet
    // gets.
    EXPECT_EQ(gQBar->callback, QBModifyFilletConstRadial);
}

// The bar the selection loads for a fillet (the tool that made it long
// ended) edits that fillet: a typed radius rebuilds it.
TEST_F(FilletToolsTest, TheBarOfASelectedFilletEditsThatFillet)
{
    SOLIDTOOLS_Values().gFilletRadius1 = 1;
    SOLIDTOOLS_Values().gSetBack = 0;
    pick(block, PICK_KIND_EDGE, topFrontEdge());
    ASSERT_EQ(MakeEdgeFillet(0), 1);
    SolidClass* f = only();
    const double before = volumeOf(f);
    // With the bar's entity cleared and the bar reset, the typed radius can reach f just through
    // what SOLIDUIO_Quickbar sets up.
    gQBarEnt = nullptr;
    QBAR_Activate(nullptr, 1);
    SOLIDUIO_Quickbar(f);
    typeReturn(QBModifyFilletConstRadial, {"2", "0"}, 0);
    EXPECT_EQ(f->data.values[0], 2);
    // Radius 2 removes about 8.58 where radius 1 removed 2.15.
    EXPECT_LT(volumeOf(f), before) << "rebuilt with the larger radius";
}

} // namespace

namespace {

using namespace blend_testing;

// The further curve picks answer a line of the document.
class FilletCurvePicks : public BlendToolsTest {
protected:
    void SetUp() override
    {
        BlendToolsTest::SetUp();
        saved = FILLETTOOLS_CurvePick();
        line() = new LineClass(Pt3D(-5, -6, 10), Pt3D(5, -6, 10));
        thelist->Insert(line());
        // The lambda captures nothing and calls line() at each pick, so a test that assigns
        // another line changes the answer without installing a new hook.
        FILLETTOOLS_CurvePick() = [](bool, unsigned) -> EntData* { return line(); };
    }
    void TearDown() override
    {
        // The hook outlives the fixture; left in place it would answer the picks of later tests
        // with this test's line.
        FILLETTOOLS_CurvePick() = saved;
        BlendToolsTest::TearDown();
    }
    static LineClass*& line()
    {
        static LineClass* l = nullptr;
        return l;
    }
    // The edge fillet the builder made, kept or discarded by its rebuild.
    SolidClass* made() const
    {
        // The first edge fillet in list order is returned, or null when there is none, so a test
        // that builds several has to hide the older ones from this search.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (SolidClass* s = e->Data() != nullptr && e->Data()->m_flags.IsType(ENT_SOLID) ? SOLID_Cast(e->Data()) : nullptr)
                if (s->SubType() == 235) return s;
        return nullptr;
    }
    FilletCurvePick saved = nullptr;
};

TEST_F(FilletCurvePicks, AHoldLineFilletKeepsItsVariantWithTheOrientationOptionOnAndTheOthersTakeTheOrientingOne)
{
    const struct {
        uint16_t method;
        short word4;
    } cases[] = {{260, 21}, {0, 20}, {259, 20}};
    for (const auto& c : cases) {
        gSelect->DeSelect(1);
        // Fillets of the earlier cases get another sub-type so that made() passes over them and
        // finds the new one.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (SolidClass* s = SOLID_Cast(e->Data()); s != nullptr && s->SubType() == 235) s->m_flags.SetSubType(1);
        gOrientation = 1;
        gFilletType = c.method;
        pick(block, PICK_KIND_EDGE, edgeAt(block, Pt3D(0, -5, 10)));
        MakeEdgeFillet(0);
        SolidClass* f = made();
        ASSERT_NE(f, nullptr) << c.method;
        EXPECT_EQ(f->data.options[3], c.word4) << c.method;
    }
}

TEST_F(FilletCurvePicks, AHoldLineOnTheTopFaceOneFromTheEdgeGivesAFilletOfRadiusOne)
{
    // The hold line lies at y = -4, one unit in from the edge at y = -5, and runs one unit past
    // the block at both ends.
    line() = new LineClass(Pt3D(-6, -4, 10), Pt3D(6, -4, 10));
    thelist->Insert(line());
    line()->Regen();
    gFilletType = 260;
    // The stored radius differs from the line's distance on purpose of the check: 0.5 would remove
    // 0.54, whereas the expected 2.146 belongs to radius 1, so the radius must come from the line.
    SOLIDTOOLS_Values().gFilletRadius1 = 0.5;
    pick(block, PICK_KIND_EDGE, edgeAt(block, Pt3D(0, -5, 10)));
    ASSERT_EQ(MakeEdgeFillet(0), 1);
    SolidClass* f = made();
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(volumeOf(f), 1000 - (1 - kPi / 4) * 10, 1e-3);
}

} // namespace

namespace {

using namespace blend_testing;

// Adds nothing to the base fixture; its test drives the running tool with queued input, where the
// tests above call the builders directly.
class FilletToolLoop : public BlendToolsTest {};

TEST_F(FilletToolLoop, AClickOnAnEdgeInTheDrawingFilletsItAndATypedRadiusEditsTheFillet)
{
    // A block well inside the window (the view shows the plane's first
    // quadrant, a unit a pixel).
    SolidClass* shown = newBlock(Pt3D(100, 100, 0), 100);
    // The block covers 50..150 in x and y and 0..100 in z, so this is the middle of its top edge
    // at y = 50.
    clickOn(Pt3D(100, 50, 100));
    // Clicks and steps are queued and played once run starts the tool, so the radius is typed
    // after the edge has been filleted and edits that fillet.
    then([] { typeReturn(QBModifyFilletConstRadial, {"10", "0"}, 0); });
    run(SolidFilletUIO);
    std::vector<SolidClass*> f = features();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(LINK_FirstPartnerOfKind(f[0], LINK_DIR_PARENT, LINK_SOLID_FILLET), shown);
    EXPECT_EQ(f[0]->data.values[0], 10) << "the typed radius";
    // Radius 10 along 100 units removes 0.2146 * 100 * 100 = 2146 of the million.
    EXPECT_NEAR(volumeOf(f[0]), 1e6 - (1 - kPi / 4) * 100 * 100, 1e-6 * 1e6);
}

} // namespace
