// The feature patterns' selection and creation: a first entity that is no
// solid, a solid without picked faces, the pattern solid linked to its
// parent with its face records, and a pattern whose body cannot be built
// marked deleted and unlinked.
#include "edit/feature_patterns.h"

#include <cmath>
#include <string>

#include "edit/cylin_dup_dialog.h"
#include "edit/duplicate_support.h"
#include "edit/duplicate_tools.h"
#include "edit/linear_dup_dialog.h"
#include "edit/mirror_tool.h"
#include "edit/polar_dup_dialog.h"
#include "edit/spher_dup_dialog.h"
#include "edit/transform_tool.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "entities/curves/line.h"
#include "base/math/transforms.h"
#include "host/events.h"
#include "entities/core/links.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "kernel/bodies/test_bodies.h"

#include "duplicate_fixture.h"

namespace {

using namespace dup_testing;

class FeaturePatternTest : public DuplicateTest {
protected:
    void SetUp() override
    {
        DuplicateTest::SetUp();
        makersSaved = KERNEL_EntityMakers();
        fieldsSaved = KERNEL_FeatureFields();
        upcallsSaved = KERNEL_EntityUpcalls();
        SOLIDS_InstallHooks();
        FaToolsData.Reset();
        FA_ForgetEntities();
    }
    void TearDown() override
    {
        FaToolsData.Reset();
        FA_ForgetEntities();
        gSelect->DeSelect(0);
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_FeatureFields() = fieldsSaved;
        KERNEL_EntityUpcalls() = upcallsSaved;
        DuplicateTest::TearDown();
    }
    BlockClass* box()
    {
        auto* b = new BlockClass(Pt3D(0, 0, 0), 10, 10, 2);
        EXPECT_NE(b->Regen(), 0) << "the box is built through the bridge";
        thelist->Insert(b);
        return b;
    }
    // A 60 x 60 plate 2 thick centred on the origin with a boss of radius
    // 1 and height 2 standing at (10, 0) on it: a plain solid whose body the
    // bridge holds, the parent of the run, its feature the boss's side and
    // top faces.
    SolidClass* plateWithBoss()
    {
        auto* parent = new SolidClass;
        parent->m_flags.subType = 16;
        BODY* body = test_bodies::bossedPlate(kBoss.x, kBoss.y);
        EXPECT_NE(GEI_AssignBody(parent, body, 0), 0);
        thelist->Insert(parent);
        FA_SetParent(parent);
        FaToolsData.faceIds.Reset();
        FaToolsData.create = true;
        for (long id : test_bodies::bossFaceIds(parent))
            FaToolsData.faceIds.Add(reinterpret_cast<void*>(id));
        EXPECT_EQ(FaToolsData.faceIds.Count(), 2);
        return parent;
    }
    // The solid selected with the given faces picked on it.
    static void selectFaces(EntData* solid, std::vector<long> ids)
    {
        gSelect->DeSelect(0);
        SelectInfoStruct rec;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = solid;
        rec.partIds = ids.data();
        rec.partCapacity = static_cast<long>(ids.size());
        rec.partCount = static_cast<long>(ids.size());
        gSelect->entsel_AddSelect(0, &rec, 1, 1);
    }
    // A run of a tool over the face operand given two clicks away from the
    // solid (a press on the selection would drag it), Option held for a
    // copy; the work plane's points the clicks gave.
    std::pair<Pt3D, Pt3D> featureByTwoClicks(void (*tool)(), const Pt3D& from, const Pt3D& to, bool copy)
    {
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        if (copy) hold(host::kModOption);
        click(x1, y1);
        move(x2, y2);
        click(x2, y2);
        hold(0);
        move(x2, y2);
        gCopyType = 1;
        NewOption = 0;
        tool();
        NewOption = 0;
        gCopyType = 0;
        return {planePointAt(x1, y1), planePointAt(x2, y2)};
    }
    // Translate's run: the offset the clicks gave.
    Pt3D translateFeature(const Pt3D& from, const Pt3D& to, bool copy)
    {
        const auto [p, q] = featureByTwoClicks(xform_2pts, from, to, copy);
        return q - p;
    }
    // The plate with its boss, the boss's faces picked for a run.
    SolidClass* plateWithBossPicked()
    {
        SolidClass* parent = plateWithBoss();
        FaToolsData.Reset();
        selectFaces(parent, test_bodies::bossFaceIds(parent));
        return parent;
    }
    // The pattern solids linked from the parent.
    static std::vector<EntData*> patternsOf(EntData* parent)
    {
        std::vector<EntData*> out;
        for (const SmartStruct* r = parent->Links(); r != nullptr; r = r->next)
            if (r->kind == kLinkSolidFeatureArray && r->direction == LINK_DIR_CHILD && r->partner != nullptr &&
                r->partner->m_flags.deleted == 0)
                out.push_back(r->partner);
        return out;
    }
    static std::vector<EntData*> placesOf(EntData* pattern)
    {
        std::vector<EntData*> out;
        for (const SmartStruct* r = pattern->Links(); r != nullptr; r = r->next)
            if (r->kind == kLinkFeatureArrayLocation && r->direction == LINK_DIR_PARENT && r->partner != nullptr)
                out.push_back(r->partner);
        return out;
    }
    // The entities of the document, deleted or not, but for the history
    // containers the solids keep for their chains (sub-kind 53); with
    // `liveOnly` those not deleted.
    long entities(bool liveOnly) const
    {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.subType != kHistoryContainer && (!liveOnly || el->Data()->m_flags.deleted == 0))
                ++n;
        return n;
    }
    static constexpr unsigned char kHistoryContainer = 53;
    // The selection gives no face: refused with the message, nothing made.
    void expectRefusedForNoFaces()
    {
        const long before = rawCount();
        EXPECT_FALSE(_GetSelectedFacesIds());
        ASSERT_EQ(dlgScript().boxTexts.size(), 1u);
        EXPECT_EQ(dlgScript().boxTexts[0], ISTR_Text(6386));
        EXPECT_EQ(rawCount(), before);
    }
    // A boss of the feature: its foot on the plate and its tip 2 away (its
    // radius is half its height).
    struct Boss {
        Pt3D foot, tip;
    };
    // The plate's boss where m takes it.
    Boss placed(const Matrix4& m) const { return {kBoss * m, kBossTip * m}; }
    // The solid's body: the plate with one boss standing up at each point and
    // no other, its volume the plate's and theirs.
    void expectBossesAt(const EntData* solid, const std::vector<Pt3D>& at) const
    {
        std::vector<Boss> bosses;
        for (const Pt3D& p : at) bosses.push_back({p, p + (kBossTip - kBoss)});
        expectBosses(solid, bosses);
    }
    void expectBosses(const EntData* solid, const std::vector<Boss>& bosses) const
    {
        const std::vector<test_bodies::AxisSpan> axes = test_bodies::cylinderAxes(solid);
        ASSERT_EQ(axes.size(), bosses.size());
        for (const Boss& b : bosses) {
            bool found = false;
            for (const test_bodies::AxisSpan& a : axes) {
                const bool along = (a.low - b.foot).length() < 1e-6 && (a.high - b.tip).length() < 1e-6;
                const bool back = (a.low - b.tip).length() < 1e-6 && (a.high - b.foot).length() < 1e-6;
                found = found || along || back;
            }
            EXPECT_TRUE(found) << "a boss from " << b.foot.x << " " << b.foot.y << " " << b.foot.z << " to "
                               << b.tip.x << " " << b.tip.y << " " << b.tip.z;
        }
        // A boss scaled by s is s^3 times the plate's own of volume 2 pi.
        double expected = 60 * 60 * 2;
        for (const Boss& b : bosses) expected += M_PI * 2 * std::pow((b.tip - b.foot).length() / 2, 3);
        double v = -1;
        ASSERT_NE(GEI_ClosedVolume(solid, &v), 0);
        EXPECT_NEAR(v, expected, 1e-6);
    }
    const Pt3D kBoss{10, 0, 2}, kBossTip{10, 0, 4};
    KernelEntityMakers makersSaved;
    KernelFeatureFields fieldsSaved;
    KernelEntityUpcalls upcallsSaved;
};

TEST_F(FeaturePatternTest, AFirstEntityThatIsNoSolidIsRefusedWithNotSolid)
{
    select(add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0))));
    EXPECT_FALSE(_GetSelectedFacesIds());
    ASSERT_EQ(dlgScript().boxTexts.size(), 1u);
    EXPECT_EQ(dlgScript().boxTexts[0], "Not solid");
    EXPECT_EQ(dlgScript().boxTitles[0], "Error");
    EXPECT_EQ(ENTSEL_GetFlagCount(1), 0) << "the selection is cleared";
}

// No face picked on the solid, or a feature of the design explorer whose
// face list is empty while the selection shows a part id of its own.
TEST_F(FeaturePatternTest, ASolidWithoutFacesGivesTheMessageAndMakesNothing)
{
    BlockClass* b = box();
    select(b);
    expectRefusedForNoFaces();
}

TEST_F(FeaturePatternTest, AnExplorerFeatureWithoutFacesGivesTheMessageAndMakesNothing)
{
    BlockClass* b = box();
    selectFaces(b, {1});
    gSelect->faceIds.clear();
    gSelect->faceIdsValid = 1;
    expectRefusedForNoFaces();
}

TEST_F(FeaturePatternTest, APatternIsLinkedToItsParentWithItsFacesOrMarkedDeletedWhenItsBodyFails)
{
    BlockClass* b = box();
    FA_SetParent(b);
    FaToolsData.solidId = 7;
    FaToolsData.faceIds.Add(reinterpret_cast<void*>(long(3)));
    FaToolsData.faceIds.Add(reinterpret_cast<void*>(long(5)));
    auto* pattern = new SolidClass;
    pattern->m_flags.subType = FA_SubKindPolar;
    // No copies and no axis: a pattern no body can be built for.
    const bool built = _FA_Create_Spec(pattern);
    EntData* child = nullptr;
    const bool linked = LINK_GetCLink(b->Links(), kLinkSolidFeatureArray, 1, &child) && child == pattern;
    if (built) {
        EXPECT_TRUE(linked) << "the parent links to the pattern";
        EXPECT_EQ(FaSlots(*pattern).sourcePartId(), 7);
        ASSERT_NE(pattern->data.misc, nullptr);
        EXPECT_EQ(pattern->data.misc->size(), 2u) << "one record per face";
    } else {
        EXPECT_FALSE(linked) << "a failed pattern is unlinked";
        EXPECT_EQ(pattern->m_flags.deleted, 2) << "and marked deleted";
        // The list's standings know it too, as everything that counts the
        // live entities from them does.
        bool listed = false;
        const std::vector<uint32_t>& standings = thelist->Standings();
        for (size_t i = 0; i < standings.size(); ++i)
            if (thelist->StandingEntity(i) == pattern) {
                listed = true;
                EXPECT_EQ((standings[i] >> 16) & 0xFFu, 2u);
            }
        EXPECT_TRUE(listed);
    }
    // Without a parent nothing is attempted.
    FA_ForgetEntities();
    EXPECT_FALSE(_FA_Create_Spec(new SolidClass));
}

// Each duplicate with the face operand makes a pattern solid whose body
// stands a boss wherever the same dialog would have put a copy of it: the
// sample's own place and the duplicate's places, no more, and the volume of
// the plate with that many bosses.
TEST_F(FeaturePatternTest, EachPatternBodyRepeatsTheFeatureAtTheDuplicatesPlaces)
{
    struct Case {
        const char* name;
        unsigned char subKind;
        std::function<short(DupPlaces*)> make;
    };
    DupWorkPlane plane;
    const Case cases[] = {
        {"polar, 4 over a full turn", FA_SubKindPolar,
         [&](DupPlaces* places) {
             qozPolarDupDlgC d(0, 1, false);
             d.copies = 4;
             d.SetTotalAngle(360);
             d.SetNumRings(1);
             d.rotateDups = 1;
             d.centre = Pt3D(0, 0, 0);
             PolarParams p;
             p.copies = 4, p.stepAngle = d.GetStepAngle(), p.totalAngle = 360, p.rings = 1;
             *places = DUP_PolarPlaces(p);
             return POLAR_Duplicate(d, plane);
         }},
        {"linear, 3 x 2", FA_SubKindLinear,
         [&](DupPlaces* places) {
             qozLinearDupDlgC d(3, Pt3D(-10, 0, 0), 2, Pt3D(0, 10, 0), 0, 0, 1);
             *places = DUP_LinearPlaces(DUP_LinearFrame(3, 2, Pt3D(-10, 0, 0), Pt3D(0, 10, 0), Pt3D(0, 0, 1)));
             return LINEAR_Duplicate(d, plane);
         }},
        {"cylindrical, 6 over a full turn", FA_SubKindCylindrical,
         [&](DupPlaces* places) {
             qozCylinDupDlgC d(0, 1, false);
             d.copies = 6;
             d.SetTotalAngle(360);
             d.SetNumRings(1);
             d.SetTurnAngle(0);
             d.centre = Pt3D(0, 0, 0);
             CylinParams p;
             p.copies = 6, p.stepAngle = 60, p.rings = 1;
             *places = DUP_CylinPlaces(p);
             return CYLIN_Duplicate(d, plane);
         }},
        {"spherical, 1 vertical by 4 about the pole", FA_SubKindSpherical,
         [&](DupPlaces* places) {
             qozSpherDupDlgC d(0, 1, false);
             d.verCopies = 1;
             d.horCopies = 4;
             d.SetHorStepAngle(90);
             d.SetVerStepAngle(45);
             d.centre = Pt3D(0, 0, 0);
             d.reference = Pt3D(0, 0, 1);
             d.meridian = Pt3D(1, 0, 0);
             d.meridianAxis = Pt3D(0, 1, 0);
             SphereParams p;
             p.vertical = 1, p.horizontal = 4, p.horizontalStep = 90;
             *places = DUP_SpherePlaces(p);
             return SPHERE_Duplicate(d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaToolsData.Reset();
        SolidClass* parent = plateWithBoss();
        DupPlaces places;
        ASSERT_EQ(c.make(&places), XFORM_Done);
        EntData* made = nullptr;
        ASSERT_TRUE(LINK_GetCLink(parent->Links(), kLinkSolidFeatureArray, 1, &made));
        ASSERT_EQ(made->m_flags.subType, c.subKind);
        std::vector<Pt3D> expected{kBoss};
        for (const Matrix4& m : places) expected.push_back(kBoss * m);
        expectBossesAt(made, expected);
    }
}

// The face operand of translate: the sample sphere stands for the boss. A
// move leaves the boss at the new place only, a copy keeps the sample as a
// place and adds one; the pattern is linked to its parent and to its places,
// and one undo takes the whole run back.
TEST_F(FeaturePatternTest, TranslatingTheSampleMakesAPatternOfItsPlaces)
{
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        SolidClass* parent = plateWithBossPicked();
        const long before = entities(false), liveBefore = entities(true);
        const long commands = undoList.UndoCount();
        const Pt3D d = translateFeature(Pt3D(100, 100, 0), Pt3D(105, 105, 0), copy);
        const std::vector<EntData*> patterns = patternsOf(parent);
        ASSERT_EQ(patterns.size(), 1u);
        EntData* pattern = patterns[0];
        EXPECT_EQ(pattern->m_flags.subType, FA_SubKindBySamples);
        const std::vector<EntData*> places = placesOf(pattern);
        ASSERT_EQ(places.size(), copy ? 2u : 1u);
        for (EntData* place : places) EXPECT_EQ(place->m_flags.subType, FA_SubKindSample);
        // The sample, its copy and the pattern: nothing hidden besides.
        EXPECT_EQ(entities(false), before + 1 + static_cast<long>(places.size()));
        std::vector<Pt3D> expected{kBoss + d};
        if (copy) expected.push_back(kBoss);
        expectBossesAt(pattern, expected);
        ASSERT_EQ(undoList.UndoCount(), commands + 1) << "one command";
        UNDO_UndoCmd(0);
        EXPECT_TRUE(patternsOf(parent).empty());
        EXPECT_EQ(entities(true), liveBefore) << "the sample and its copy went with it";
    }
}

// A pattern whose body cannot be built (its faces are not the parent's):
// the pattern and its places are marked deleted and the command is undone.
TEST_F(FeaturePatternTest, APatternWhoseBodyFailsTakesItsPlacesAndTheCommandWithIt)
{
    SolidClass* parent = plateWithBoss();
    const long liveBefore = entities(true);
    FaToolsData.Reset();
    selectFaces(parent, {987654});
    const long commands = undoList.UndoCount();
    translateFeature(Pt3D(100, 100, 0), Pt3D(105, 105, 0), true);
    EXPECT_TRUE(patternsOf(parent).empty());
    EXPECT_EQ(undoList.UndoCount(), commands) << "the command was undone";
    EXPECT_EQ(entities(true), liveBefore) << "no sample or copy is left";
}

// The transform every tool makes of the queue, over the face operand: the
// sample carries the whole transform, so a turned, mirrored or scaled
// sample puts the feature where the transform takes it (a mirror across the
// plate's middle plane hangs it under the plate), and a copy keeps its
// source.
TEST_F(FeaturePatternTest, TheSampleCarriesTurnsMirrorsAndScalingsToTheFeature)
{
    Matrix4 quarterTurn;
    ASSERT_NE(MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90, &quarterTurn), 0);
    Matrix4 there, scaling, back;
    there.translate(-kBoss.x, -kBoss.y, -kBoss.z);
    scaling.scale(1.5, 1.5, 1.5);
    back.translate(kBoss.x, kBoss.y, kBoss.z);
    Matrix4 aboutFoot = there * scaling * back;
    aboutFoot.Type(MAT_TYPE_SCALING);
    aboutFoot.Scale(1.5);
    aboutFoot.Origin(kBoss);
    struct Case {
        const char* name;
        Matrix4 m;
        short copy;
    } const cases[] = {
        {"a quarter turn about the origin", quarterTurn, 0},
        {"a copy turned a quarter", quarterTurn, 1},
        {"mirrored across x = 0", MIRROR_Matrix(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 0},
        {"a copy mirrored across the plate's middle", MIRROR_Matrix(Pt3D(0, 0, 1), Pt3D(0, 0, 1)), 1},
        {"mirrored across a slanted plane", MIRROR_Matrix(Pt3D(5, 0, 0), Pt3D(1, 1, 0).normal()), 0},
        {"scaled by 1.5 about the boss's foot", aboutFoot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* parent = plateWithBossPicked();
        ASSERT_TRUE(FA_TakeSelectedFeature());
        undoList.InitList("pattern", 1);
        const short result = XFORM_TransformQueue(c.m, c.copy);
        undoList.CloseList();
        NewOption = 0;
        ASSERT_EQ(result, XFORM_Done);
        const std::vector<EntData*> patterns = patternsOf(parent);
        ASSERT_EQ(patterns.size(), 1u);
        std::vector<Boss> expected{placed(c.m)};
        if (c.copy != 0) expected.push_back(placed(Matrix4()));
        expectBosses(patterns[0], expected);
    }
}

// The mirror tool over the face operand, its line given by two clicks: the
// boss stands across the line (and stays where it was for a copy), and one
// undo takes the pattern and its samples away.
TEST_F(FeaturePatternTest, MirroringTheSampleAcrossALinePutsTheFeatureAcrossIt)
{
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        SolidClass* parent = plateWithBossPicked();
        const long liveBefore = entities(true), commands = undoList.UndoCount();
        gMirrorMode = 1;
        const auto [p, q] = featureByTwoClicks(xform_mirror, Pt3D(6, 40, 0), Pt3D(6, 80, 0), copy);
        const Matrix4 m = MIRROR_Matrix(p, ((q - p) ^ Pt3D(0, 0, 1)).normal());
        const std::vector<EntData*> patterns = patternsOf(parent);
        ASSERT_EQ(patterns.size(), 1u);
        std::vector<Boss> expected{placed(m)};
        if (copy) expected.push_back(placed(Matrix4()));
        expectBosses(patterns[0], expected);
        ASSERT_EQ(undoList.UndoCount(), commands + 1) << "one command";
        UNDO_UndoCmd(0);
        EXPECT_TRUE(patternsOf(parent).empty());
        EXPECT_EQ(entities(true), liveBefore);
    }
}

// A feature picked in the design explorer names its faces, while the
// selection shows none of them: the transform palette takes the face
// operand for it whatever operand was stored, and the polar duplicate
// repeats those faces. A selection of the drawing's own takes the
// entities, a stored face operand notwithstanding.
TEST_F(FeaturePatternTest, AFeaturePickedInTheExplorerTurnsTheDuplicateIntoAFeaturePattern)
{
    PopUpClass palette(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
    palette.SetMenuID(TOOLS_Transforms);
    palette.SetCurOption(XFORM_ItemPolar, 0);
    PopUpClass* const savedPalette = xform_popup;
    xform_popup = &palette;
    struct Case {
        const char* name;
        bool explorer;
        int32_t storedOperand;
    } const cases[] = {{"the explorer's feature", true, 0}, {"a solid picked in the drawing", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* parent = plateWithBoss();
        FaToolsData.Reset();
        const std::vector<long> faces = test_bodies::bossFaceIds(parent);
        selectFaces(parent, {});
        gSelect->faceIds = faces;
        gSelect->faceIdsValid = c.explorer ? 1 : 0;
        gCopyType = c.storedOperand;
        long solidsBefore = 0;
        for (EntData* e : shown()) solidsBefore += e->m_flags.type == ENT_SOLID ? 1 : 0;
        answer({typeInto(qozPolarDupDlgC::kCopies, "4"), typeInto(qozPolarDupDlgC::kAngle, "360"), pressOK()});
        run(XFORM_uio);
        const std::vector<EntData*> patterns = patternsOf(parent);
        long solids = 0;
        for (EntData* e : shown()) solids += e->m_flags.type == ENT_SOLID ? 1 : 0;
        if (c.explorer) {
            ASSERT_EQ(patterns.size(), 1u);
            EXPECT_EQ(patterns[0]->m_flags.subType, FA_SubKindPolar);
            expectBossesAt(patterns[0], {kBoss, Pt3D(0, 10, 2), Pt3D(-10, 0, 2), Pt3D(0, -10, 2)});
            EXPECT_EQ(solids, solidsBefore) << "the pattern stands for its parent";
            EXPECT_EQ(gSelect->Count(), 0) << "a face-mode run ends with nothing selected";
        } else {
            EXPECT_TRUE(patterns.empty());
            EXPECT_EQ(solids, solidsBefore + 3) << "the solid's three copies";
            EXPECT_EQ(gCopyType, 0);
        }
        UNDO_UndoCmd(0);
        gSelect->DeSelect(0);
    }
    gCopyType = 0;
    xform_popup = savedPalette;
}

// A pick in the drawing, or a cleared selection, leaves nothing of the
// explorer's feature: the face list is no longer the selection's.
TEST_F(FeaturePatternTest, APickOrAClearedSelectionForgetsTheExplorersFaces)
{
    SolidClass* parent = plateWithBoss();
    LineClass* line = add(new LineClass(Pt3D(36, 36, 0), Pt3D(44, 36, 0)));
    const auto [x, y] = at(Pt3D(40, 36, 0));
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "a pick" : "cleared");
        selectFaces(parent, {});
        gSelect->faceIds = test_bodies::bossFaceIds(parent);
        gSelect->faceIdsValid = 1;
        ASSERT_TRUE(FA_SelectionHoldsExplorerFaces());
        if (pick) {
            // The box of a click at the line, as the selection tool picks.
            SelectStruct req = gSelect->defaults;
            short box[4] = {static_cast<short>(x - 3), static_cast<short>(y - 3), static_cast<short>(x + 3),
                            static_cast<short>(y + 3)};
            ASSERT_EQ(gSelect->GetSelect(req, box, 1, 0, nullptr, ""), 1);
            ASSERT_NE(line->m_flags.selected, 0) << "the click picked the line";
        } else {
            gSelect->DeSelect(0);
            gSelect->SelectOne(parent, 0, 1, 0);
        }
        EXPECT_FALSE(FA_SelectionHoldsExplorerFaces());
    }
}

} // namespace
