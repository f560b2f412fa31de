// The solids from profiles: the profile builder, the extrusion and its bar,
// the cut-out's bar edit, the lathe, the pipe, the thin extrusion's side,
// the rib flip, the two-rail sweep's keep-height hook, the remembered
// values and the tools' dispatch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/log.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "solid_tools_fixture.h"
#include "support/closed_notes.h"
#include "support/scoped_prefs.h"
#include "support/temp_dir.h"
#include "tools/solids/curve_gaps.h"
#include "tools/solids/extrude_tools.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/sweep_tools.h"
#include "tools/solids/thin_tools.h"

namespace {

using soltools_testing::prompts;
using testing_support::closeNote;
using testing_support::notesShown;
constexpr double kPi = 3.14159265358979323846;

// Each note is closed at its first event fetch, and the clock moves on so
// that a note that follows it at once is met too.
host::ManualClock* noteClock = nullptr;
// Goes to SYS_SetTickHook as a plain function, so it reaches the fixture's clock through
// noteClock. SetUp fills that pointer and TearDown nulls it, hence the test before the tick.
void closeNoteAndTick()
{
    closeNote();
    if (noteClock != nullptr) noteClock->advanceTicks(1);
}

// Fixture of the profile tools' tests. Curves and bodies go into the document through add(), are
// chosen with select() or selectFace() or by scripted clicks, and a tool is then run or one of its
// functions called directly. Results are read back from the entity list, the links, the undo list,
// the notes and the prompts. The hook tables are global, so what a test puts in them must be taken
// out again in TearDown.
class ProfileToolsTest : public soltools_testing::SolidToolsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the tables saved below are the
        // ones it left in place, and they are back before it takes its own setup down.
        SolidToolsTest::SetUp();
        notesShown().clear();
        noteClock = &clock;
        SYS_SetTickHook(closeNoteAndTick);
        PromptMenuClass::CheckNewOption();
        // Whole tables are copied, not single slots, and this happens before SELECT_InstallHooks
        // and before a test puts in its own lambdas. A copy taken later would carry those changes
        // over into the next test.
        savedReaders = KERNEL_CurveReaders();
        savedRegen = SOLID_RegenHooks();
        savedEnt = ENT_Hooks();
        // Clicks in the drawing pick through the selection's own slots.
        SELECT_InstallHooks();
    }
    void TearDown() override
    {
        KERNEL_CurveReaders() = savedReaders;
        SOLID_RegenHooks() = savedRegen;
        ENT_Hooks() = savedEnt;
        // The list is a function's static and outlives the fixture object, so curves of this
        // test's document would otherwise still be in it when the next test starts.
        sketchDouble().clear();
        SYS_SetTickHook(nullptr);
        noteClock = nullptr;
        // The option tests end with the key's state at values such as -1, 1 or 100. It goes back
        // to 0, and the Option hook to null, so that the next test does not start with a key held
        // or just released.
        if (globals != nullptr) {
            globals->SetExecuteWhenOptionHit(nullptr);
            globals->keyState[GlobalClass::optionKeyState] = 0;
        }
        SolidToolsTest::TearDown();
    }

    // Returns the entity in its own type, so that a test can go on using it. The result of Regen
    // is not looked at; where a rebuild can fail and matters, the tests insert the solid
    // themselves and assert on Regen.
    template <class T>
    T* add(T* e)
    {
        thelist->Insert(e);
        e->Regen();
        return e;
    }
    LineClass* line(Pt3D a, Pt3D b) { return add(new LineClass(a, b)); }
    // The unit square in the plane z = h, its corner at (x, y).
    std::vector<EntData*> square(double x = 0, double y = 0, double h = 0, double size = 1)
    {
        // (i + 1) % 4 brings the fourth side back to p[0]. With the defaults the sides run
        // (0,0)-(1,0), (1,0)-(1,1), (1,1)-(0,1), (0,1)-(0,0). Neighbouring ends are copies of the
        // same numbers, so the chain closes with no gap at all.
        const Pt3D p[4] = {{x, y, h}, {x + size, y, h}, {x + size, y + size, h}, {x, y + size, h}};
        std::vector<EntData*> out;
        for (int i = 0; i < 4; ++i) out.push_back(line(p[i], p[(i + 1) % 4]));
        return out;
    }
    // Adds to what is already chosen. A test that needs just these entities calls DeSelect(1)
    // first.
    static void select(const std::vector<EntData*>& list)
    {
        for (EntData* e : list) gSelect->SelectOne(e, 0, 1, 0);
    }
    // Chooses one face of a body, as a pick of that face would. A second call adds another face,
    // in the order of the calls, which the loft and the thickening tests depend on.
    static void selectFace(EntData* e, long face)
    {
        SelectInfoStruct rec;
        long ids[kSelectStartPartIds];
        // The record points into the array on this stack frame, so it is good only until the
        // function returns. Entity, kind, face id and count are filled in after InitDefaultInfo,
        // so that the defaults cannot overwrite them.
        rec.partIds = ids;
        rec.partCapacity = kSelectStartPartIds;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = e;
        rec.kind = PICK_KIND_FACE;
        ids[0] = face;
        rec.partCount = 1;
        gSelect->entsel_AddSelect(0, &rec, 1, 0);
    }
    // Keeps the order of entities(), so that back() can be used for the solid made last. Solids
    // marked deleted do not show up here; tests that look for one walk thelist instead.
    std::vector<SolidClass*> solids() const
    {
        std::vector<SolidClass*> out;
        for (EntData* e : entities())
            if (auto* s = dynamic_cast<SolidClass*>(e); s != nullptr && s->m_flags.type == ENT_SOLID) out.push_back(s);
        return out;
    }
    std::vector<EntData*> ofType(short type) const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }
    // A volume that cannot be computed comes back as -1. No volume expected in these tests is near
    // that, so a body that is not closed fails the comparison instead of passing unseen.
    static double volume(SolidClass* s)
    {
        double v = -1;
        if (!GEI_ClosedVolume(s, &v)) v = -1;
        return v;
    }
    // Keeps the order of the link list. Tests count on it: the lathe's axis and the sweep's path
    // are looked up at index 1, behind the profile, and the region's parents are compared with the
    // picked curves one by one.
    static std::vector<EntData*> parents(EntData* e, short kind)
    {
        std::vector<EntData*> out;
        for (SmartStruct* l = e->Links(); l != nullptr; l = l->next)
            if (l->direction == LINK_DIR_PARENT && l->kind == kind) out.push_back(l->partner);
        return out;
    }
    // Sends the bar's texts as if Return was pressed in the field with the index edited, counted
    // from 0. That index decides what counts: {"0", "0", "1", "3", "0"} with 3 takes the length 3,
    // while {"0", "3", "4", "9", "0"} with 1 takes the components and the 9 has no effect.
    void type(QBarCallback callback, std::vector<std::string> fields, unsigned char edited, short live = 0)
    {
        clock.advanceTicks(1);
        typeReturn(callback, fields, edited);
        (void)live;
    }
    std::string text(unsigned n) const { return ISTR_Text(n); }
    // The top view over the model from -10 to 10, so that clicks find the
    // small test parts.
    static void topView()
    {
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(-10, -10, -10), Pt3D(10, 10, 10));
    }
    // Looks for the text anywhere within the prompts gathered so far. Loops over several modes
    // therefore clear prompts() at the end of each turn, or a prompt of the turn before would
    // satisfy the next one.
    bool prompted(unsigned n) const
    {
        for (const std::string& p : prompts())
            if (p.find(text(n)) != std::string::npos) return true;
        return false;
    }
    // A unit-square extrusion of the length along +Z, in the document and
    // the bar's object.
    SolidClass* extrusion(double length = 1)
    {
        // Builds the solid without running the tool. The profile must be linked before Regen, as
        // the extrusion cannot be rebuilt without it. options[1] holds the extrusion's mode, here
        // 1, and values[0] will hold the length.
        select(square());
        EntData* profile = nullptr;
        long face = 0;
        EXPECT_EQ(BuildProfile(&profile, &face, 1, 0), 1);
        SolidClass* s = nullptr;
        CreateSolidExtrudeVec(&s, 0, Pt3D(0, 0, length));
        s->data.options[0] = 1;
        s->data.options[1] = 1;
        LINK_AddPCLink(profile, s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
        thelist->Insert(s);
        EXPECT_GT(s->Regen(), 0);
        gSelect->DeSelect(1);
        return s;
    }

    // The curves that the replaced sketchCurves reader hands out. They sit in a static function so
    // that a lambda without captures can reach them.
    static std::vector<EntData*>& sketchDouble()
    {
        static std::vector<EntData*> curves;
        return curves;
    }
    KernelCurveReaders savedReaders;
    SolidRegenHooks savedRegen;
    EntHooks savedEnt;
};

// ---------------------------------------------------------------- builder

TEST_F(ProfileToolsTest, AnOpenCurveChosenBeforeIsNoProfileAndPickedAsksToShowItsGapsInOneCommand)
{
    LineClass* open = line(Pt3D(0, 0, 0), Pt3D(3, 1, 0));
    select({open});
    EntData* profile = nullptr;
    // Starts at 7, so that the 0 expected below must have been written by BuildProfile on its
    // failing path.
    long face = 7;
    // The third argument is what differs between the two halves of this test: with 1 the open line
    // is turned down without a word, with 0 further down the same line leads to the question about
    // its gaps.
    EXPECT_EQ(BuildProfile(&profile, &face, 1, 0), 0);
    EXPECT_EQ(profile, nullptr);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(gSelect->Count(), 0) << "the selection is cleared";
    EXPECT_TRUE(notesShown().empty()) << "nothing is asked";

    select({open});
    // Taken before the call, so that the difference of one covers both markers. The single
    // UNDO_UndoCmd(1) at the end then has to take away both points at once.
    const short commands = undoList.UndoCount();
    EXPECT_EQ(BuildProfile(&profile, &face, 0, 0), 0);
    ASSERT_EQ(notesShown().size(), 2u) << "the question, then the note: " << (notesShown().empty() ? "" : notesShown()[0]);
    EXPECT_EQ(notesShown()[0], text(6411));
    const std::vector<EntData*> points = ofType(ENT_POINT);
    ASSERT_EQ(points.size(), 2u) << "both open ends marked";
    for (EntData* p : points) {
        const RGB8 c = p->Color();
        EXPECT_EQ(c.red, 255);
        EXPECT_EQ(c.green, 0);
    }
    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one command for all the markers";
    UNDO_UndoCmd(1);
    EXPECT_TRUE(ofType(ENT_POINT).empty());
}

// The extrusion's profile picked side by side, with Shift or without: the
// curves picked are kept and the pick goes on until they close, and the
// closed chain is extruded without a question; Return takes an open chain
// as it stands, which asks to show its gaps.
TEST_F(ProfileToolsTest, PicksBuildTheProfileUntilItClosesAndReturnTakesItAsItStands)
{
    topView();
    // The length the tool starts from. Both values are set to 2, which gives the 4 * 4 * 2 = 32
    // expected below.
    SOLIDCRV_Values().gDistance = 2;
    SOLIDCRV_Values().gExtrudeDZ = 2;
    square(0, 0, 0, 4);
    // Each click falls on the middle of a side, away from the corners where two sides meet. No
    // Return follows the fourth one, so the pick has to end by itself once the chain closes.
    clickOn(Pt3D(2, 0, 0));
    clickOn(Pt3D(4, 2, 0));
    hold(host::kModShift);
    clickOn(Pt3D(2, 4, 0));
    hold(0);
    clickOn(Pt3D(0, 2, 0));
    run([] { SolidExtrudeVecUIO(1); });
    EXPECT_TRUE(notesShown().empty()) << notesShown().front();
    ASSERT_EQ(solids().size(), 1u);
    EXPECT_NEAR(volume(solids()[0]), 32, 1e-6 * 32) << "the 4 x 4 square by the length";
    EXPECT_TRUE(prompted(6242)) << "the pick asks for the next curve";

    square(-8, -8, 0, 4);
    clickOn(Pt3D(-6, -8, 0));
    // 13 is the Return key. With one side of the second square picked it ends the pick on an open
    // chain, so the question about the gaps comes up and the count of solids stays at the one from
    // the first half.
    key(13);
    run([] { SolidExtrudeVecUIO(1); });
    ASSERT_FALSE(notesShown().empty()) << "the open chain asks to show its gaps";
    EXPECT_EQ(notesShown()[0], text(6411));
    EXPECT_EQ(solids().size(), 1u);
}

// A circle closes on itself and is a profile alone; arcs have to close as a set. The halves about
// (5, 0) share their ends at (6, 0) and (4, 0) and pass, the halves about (9, 0) do not.
TEST_F(ProfileToolsTest, ACircleAloneMakesARegionAndArcsWhoseEndsMissByTheSingleToleranceStayOpen)
{
    CircleClass* circle = add(new CircleClass(Pt3D(0, 0, 0), 1.0));
    select({circle});
    EntData* profile = nullptr;
    long face = 0;
    ASSERT_EQ(BuildProfile(&profile, &face, 1, 0), 1);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_flags.type, ENT_FREEFORM_SURFACE);
    EXPECT_EQ(profile->m_flags.subType, ASURF_PROFILE);
    EXPECT_EQ(static_cast<ASurfClass*>(profile)->Block().S1, 10) << "the region's profile mode";
    EXPECT_EQ(profile->m_flags.ownerKind, 1);
    EXPECT_TRUE(thelist->Contains(profile));
    EXPECT_EQ(face, 0);

    gSelect->DeSelect(1);
    // Two half circles whose second joint misses by 1e-4: closed alone each
    // would not be, and between curves only 5e-5 counts.
    auto* upper = add(new CircleClass(Pt3D(5, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 180));
    auto* lower = add(new CircleClass(Pt3D(5, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 180, 360));
    lower->SetPts(lower->GetNumDefPts() - 1, lower->GetPts(lower->GetNumDefPts() - 1));
    Pt3D end;
    // Parameter 1.0 is the end of the lower half. The short line drawn from there is never
    // selected, so it has no part in the profile built from the two halves.
    ASSERT_NE(lower->CalcOnePoint(2, 1.0, &end, nullptr), 0);
    auto* gap = add(new LineClass(end, Pt3D(end.x, end.y + 1e-4, end.z)));
    (void)gap;
    select({upper, lower});
    profile = nullptr;
    EXPECT_EQ(BuildProfile(&profile, &face, 1, 0), 1) << "two halves meeting exactly close";
    gSelect->DeSelect(1);
    // Moving the centre by 1e-4 in y shifts both ends of this half, so each joint misses by 1e-4.
    // That is twice the 5e-5 that counts between curves, and the set stays open.
    auto* moved = add(new CircleClass(Pt3D(9, 1e-4, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 180, 360));
    auto* half = add(new CircleClass(Pt3D(9, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 180));
    select({half, moved});
    profile = nullptr;
    EXPECT_EQ(BuildProfile(&profile, &face, 1, 0), 0) << "ends 1e-4 apart do not close a set";
    EXPECT_EQ(profile, nullptr);
}

TEST_F(ProfileToolsTest, ASelectionMixingASolidAndCurvesIsClearedAndAFreshPickAskedFor)
{
    // Curves alone or a body alone can be extruded, but not both at once. With the square and the
    // block chosen together, both checks answer 0, and SelectProfile drops the selection instead
    // of using a part of it.
    auto* block = add(new BlockClass(Pt3D(5, 5, 0), 1, 1, 1));
    select(square());
    gSelect->SelectOne(block, 0, 1, 0);
    EXPECT_EQ(CheckValidInputExtrude(), 0);
    EXPECT_EQ(CurvesArePreselected(), 0);
    SelectStruct req;
    EntData* profile = nullptr;
    long face = 0;
    // The script is empty: the fresh pick ends at once with nothing.
    EXPECT_EQ(SelectProfile(&req, &profile, &face, 1, 1), 0);
    EXPECT_EQ(gSelect->Count(), 0);
    NewOption = 0;
    gSelect->DeSelect(1);
    gSelect->SelectOne(block, 0, 1, 0);
    EXPECT_EQ(CheckValidInputExtrude(), 1) << "a body alone is valid";
    gSelect->DeSelect(1);
    EXPECT_EQ(CheckValidInputExtrude(), 0) << "an empty selection is not";
}

TEST_F(ProfileToolsTest, ASketchWithOpenCurvesAsksForItsGapsAndOneWithoutCurvesIsItsOwnProfile)
{
    // The reader ignores the entity it is asked about and returns the list the test has set. A
    // bare SolidClass with the sketch's sub type can thus have one open curve in the first half
    // and none in the second.
    KERNEL_CurveReaders().sketchCurves = [](EntData*, std::vector<EntData*>& curves) {
        curves = sketchDouble();
    };
    auto* sketch = add(new SolidClass());
    sketch->m_flags.SetSubType(237);
    LineClass* open = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    sketchDouble() = {open};
    selectFace(sketch, 3);
    EntData* profile = nullptr;
    long face = 0;
    EXPECT_EQ(BuildProfile(&profile, &face, 0, 0), 0);
    EXPECT_EQ(notesShown().size(), 2u) << "the gap question and its note";
    EXPECT_EQ(ofType(ENT_POINT).size(), 2u);

    gSelect->DeSelect(1);
    // With no curves to build a region from, the sketch itself becomes the profile, and the face
    // that was picked, 3, comes back unchanged.
    sketchDouble().clear();
    selectFace(sketch, 3);
    ASSERT_EQ(BuildProfile(&profile, &face, 0, 0), 1);
    EXPECT_EQ(profile, sketch);
    EXPECT_EQ(face, 3);
    // CleanUpProfile deletes regions that the builder made, as the test of the profile links
    // shows. Here the profile is the user's own sketch, so the number of entities must not change.
    const long before = static_cast<long>(entities().size());
    CleanUpProfile(profile);
    EXPECT_EQ(static_cast<long>(entities().size()), before) << "a sketch is never deleted by the tools";
}

TEST_F(ProfileToolsTest, ATextWhoseFontIsNotTrueTypeGivesItsNoteAndNoProfile)
{
    // The hook alone decides whether the font counts as TrueType, so a bare entity of type
    // ENT_TEXT is enough for both halves. It is inserted without a Regen.
    SOLID_RegenHooks().textIsTrueType = [](EntData*) { return false; };
    auto* text = new EntData();
    text->m_flags.type = ENT_TEXT;
    thelist->Insert(text);
    gSelect->SelectOne(text, 0, 1, 0);
    EntData* profile = nullptr;
    long face = 0;
    EXPECT_EQ(BuildProfile(&profile, &face, 1, 0), 0);
    EXPECT_EQ(profile, nullptr);
    ASSERT_EQ(notesShown().size(), 1u);
    // The local variable text hides the fixture's method of that name, hence this->.
    EXPECT_EQ(notesShown()[0], this->text(5023));
    EXPECT_EQ(gSelect->Count(), 0);

    SOLID_RegenHooks().textIsTrueType = [](EntData*) { return true; };
    gSelect->SelectOne(text, 0, 1, 0);
    // A text that passes becomes its own profile: no region is made from it and the face stays 0.
    ASSERT_EQ(BuildProfile(&profile, &face, 1, 0), 1);
    EXPECT_EQ(profile, text);
    EXPECT_EQ(face, 0);
}

// A picked planar face is not used directly. The builder makes a surface copying it, returns the
// face's id beside it, and ties the copy to the body with a LINK_COPY link, so AddProfileLinks
// adds no LINK_PROFILE link, although it still lists the one picked body.
TEST_F(ProfileToolsTest, AFaceCopyKeepsItsFaceIdAsADoubleAndIsTheCopyChildOfThePickedBody)
{
    auto* block = add(new BlockClass(Pt3D(0, 0, 0), 2, 2, 1));
    ASSERT_FALSE(block->data.faceIds.empty());
    const long id = block->data.faceIds.front();
    selectFace(block, id);
    EntData* profile = nullptr;
    long face = 0;
    ASSERT_EQ(BuildProfile(&profile, &face, 0, 0), 1);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(face, id);
    EXPECT_EQ(profile->m_flags.subType, ASURF_FACE_COPY);
    EXPECT_EQ(static_cast<ASurfClass*>(profile)->Block().R1, static_cast<double>(id));
    EXPECT_EQ(parents(profile, LINK_COPY), std::vector<EntData*>{block});
    qozList picked;
    AddProfileLinks(profile, picked);
    EXPECT_EQ(picked.Count(), 1);
    EXPECT_TRUE(parents(profile, LINK_PROFILE).empty()) << "a face copy takes no profile links";
}

TEST_F(ProfileToolsTest, OverlappingCurvesGiveTheirNoteAndNoProfile)
{
    // A square with its bottom drawn twice; a closed loop whose second
    // side turns back at their shared end along the first.
    const std::vector<std::vector<Pt3D>> cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}},
         {{0, 0, 0}, {1, 0, 0}}},
        {{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}}},
    };
    // Five sides in the first case, four in the second; the count is the trace's label. In the
    // second case the side from (2, 0) to (1, 0) lies on top of the one from (0, 0) to (2, 0),
    // although the ends of the loop meet.
    for (const auto& ends : cases) {
        SCOPED_TRACE(ends.size());
        std::vector<EntData*> curves;
        for (const std::vector<Pt3D>& e : ends) curves.push_back(line(e[0], e[1]));
        select(curves);
        // Counted after the lines went in, so an equal count afterwards means that no region was
        // added. The notes are compared with their earlier count as well, since the list is not
        // cleared between the cases.
        const long before = static_cast<long>(entities().size());
        const size_t notes = notesShown().size();
        EntData* profile = nullptr;
        long face = 0;
        EXPECT_EQ(BuildProfile(&profile, &face, 0, 0), 0);
        EXPECT_EQ(profile, nullptr);
        ASSERT_EQ(notesShown().size(), notes + 1);
        EXPECT_EQ(notesShown().back(), text(1018));
        EXPECT_EQ(static_cast<long>(entities().size()), before) << "no region was made";
    }
}

TEST_F(ProfileToolsTest, ProfileLinksMakeThePickedCurvesParentsOfTheRegion)
{
    const std::vector<EntData*> curves = square();
    select(curves);
    EntData* profile = nullptr;
    long face = 0;
    ASSERT_EQ(BuildProfile(&profile, &face, 1, 0), 1);
    qozList picked;
    // Fills the list with the picked curves and makes each of them a parent of the region.
    // LockProfiles then works on that list, not on the links.
    AddProfileLinks(profile, picked);
    EXPECT_EQ(picked.Count(), 4);
    EXPECT_EQ(parents(profile, LINK_PROFILE), curves);
    LockProfiles(picked, 1);
    for (EntData* c : curves) EXPECT_EQ(c->m_flags.locked, 1);
    LockProfiles(picked, 0);
    for (EntData* c : curves) EXPECT_EQ(c->m_flags.locked, 0);
    // The region is marked deleted and its links to the curves are cut too. Otherwise the curves
    // would remain parents of an entity that is gone.
    CleanUpProfile(profile);
    EXPECT_EQ(profile->m_flags.deleted, 2);
    EXPECT_TRUE(parents(profile, LINK_PROFILE).empty());
}

// ---------------------------------------------------------------- extrusion

TEST_F(ProfileToolsTest, TheExtrusionInModesOneAndFourSweepsTheChosenSquareByTheLength)
{
    SOLIDCRV_Values().gDistance = 2;
    SOLIDCRV_Values().gExtrudeDZ = 2;
    for (short mode : {1, 4}) {
        SCOPED_TRACE(mode);
        // The squares start at x = 3 and x = 12, so the solid of the first turn is clear of the
        // profile of the second.
        select(square(3 * mode, 0));
        const short commands = undoList.UndoCount();
        run([] {});
        NewOption = 0;
        // One turn: the chosen square is taken without a pick, the next
        // pick finds the script empty.
        static short current = 0;
        // The variable is static, so the lambda can read it without a capture.
        current = mode;
        run([] { SolidExtrudeVecUIO(current); });
        std::vector<SolidClass*> made = solids();
        ASSERT_FALSE(made.empty());
        SolidClass* s = made.back();
        EXPECT_EQ(s->SubType(), 4);
        EXPECT_EQ(s->data.options[1], mode);
        EXPECT_EQ(s->data.options[0], 1);
        EXPECT_NEAR(s->data.values[0], 2, 1e-12);
        EXPECT_NEAR(volume(s), 2, 2e-6) << "the unit square by the length";
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
        EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1031));
        ASSERT_EQ(parents(s, LINK_SOLID_EXTRUDE_VEC).size(), 1u);
        EXPECT_EQ(parents(s, LINK_SOLID_EXTRUDE_VEC)[0]->m_flags.subType, ASURF_PROFILE);
        EXPECT_TRUE(prompted(mode == 1 ? 5217 : 5219));
        // The flag lets a value typed in the bar extrude the chosen curves at once, as
        // TypedComponentsWithCurvesChosenAndNoSolidExtrudeAlongThem shows. Left at 1, it would let
        // the bar do so with no tool running.
        EXPECT_EQ(SOLIDCRV_Values().gAutoExtrudeOk, 0) << "only while the tool runs";
        prompts().clear();
    }
}

TEST_F(ProfileToolsTest, BlindOrBothSidesChosenInTheOptionListWaitForTheLengthOfTheSelectedSquare)
{
    SOLIDCRV_Values().gDistance = 2;
    SOLIDCRV_Values().gExtrudeDZ = 2;
    for (short mode : {1, 4}) {
        SCOPED_TRACE(mode);
        select(square(3 * mode, 0));
        const size_t before = solids().size();
        run([] {});
        NewOption = 0;
        static short current = 0;
        current = mode;
        // At the tool's first wait nothing is extruded; the length's Return
        // extrudes the square by it, in the chosen method.
        size_t madeBeforeLength = 99;
        // Runs at the tool's first wait. The count starts at 99, which cannot come out here, so
        // the expectation below also fails when this callback was never reached.
        then([&] {
            madeBeforeLength = solids().size();
            type(QBExtrusion, {"0", "0", "2", "3", "0"}, 3);
        });
        // The second argument makes the difference to the test before: without it a chosen square
        // is extruded at once by the bar's length, with true the tool waits. The typed length is 3
        // and the bar's own is 2, so the result shows which one was used.
        run([] { SolidExtrudeVecUIO(current, true); });
        EXPECT_EQ(madeBeforeLength, before) << "the choice ran the tool";
        ASSERT_EQ(solids().size(), before + 1);
        SolidClass* s = solids().back();
        EXPECT_EQ(s->data.options[1], mode);
        EXPECT_NEAR(s->data.values[0], 3, 1e-12) << "the typed length";
        EXPECT_NEAR(volume(s), 3, 2e-6);
        prompts().clear();
    }
}

TEST_F(ProfileToolsTest, AVectorInTheProfilesPlaneEndsTheTurnAndTakesTheProfileAway)
{
    topView();
    select(square());
    // The two clicks give a vector along +X, which lies in the square's plane z = 0. Swept along
    // it the square would enclose no volume, so the tool gives its note, and the region it had
    // already built has to go.
    clickOn(Pt3D(3, 3, 0));
    clickOn(Pt3D(5, 3, 0));
    run([] { SolidExtrudeVecUIO(2); });
    EXPECT_TRUE(solids().empty());
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], text(4125));
    EXPECT_TRUE(ofType(ENT_FREEFORM_SURFACE).empty()) << "no profile is left behind";
}

TEST_F(ProfileToolsTest, ARegionStandingAcrossThePlaneIsExtrudedAlongItsOwnNormal)
{
    // The unit square in x = 0: by the length 2 along its normal (mode 1),
    // by the vector clicked from (1, 3.5) to (3, 3.5) in the top view, which
    // crosses it (mode 2), either way a box of 2 along x; or along a vector
    // so clicked up to a block standing from x = 4 (mode 3), a box of 4.
    topView();
    // The expected number of parents is 2 in mode 3, as the block that ends the extrusion is
    // linked beside the profile.
    struct {
        short mode;
        double length;
        size_t parents; // of link kind 31
    } const cases[] = {{1, 2, 1}, {2, 2, 1}, {3, 4, 2}};
    for (const auto& c : cases) {
        const short mode = c.mode;
        // The tool starts from the bar's components and takes their length.
        SOLIDCRV_Values().gExtrudeDZ = 2;
        // The point is the middle of the block's base, so the block spans x from 4 to 5, y from -1
        // to 4 and z from -1 to 2. Its side at x = 4 covers the whole square, and the extrusion is
        // 4 long although the clicked vector is 2.
        EntData* block = mode == 3 ? add(new BlockClass(Pt3D(4.5, 1.5, -1), 1, 5, 3)) : nullptr;
        // Drawn, so that a click finds it through the kernel.
        std::optional<soltools_testing::KernelClickPicks> picks;
        // The optional keeps the kernel's click picking in place until the end of this turn, and
        // so for mode 3 alone, where a body has to be found by a click.
        if (block != nullptr) {
            picks.emplace();
            block->DrawAllWindows(1);
            globals->extentsDirty = 1;
        }
        SCOPED_TRACE(mode);
        const Pt3D p[4] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
        std::vector<EntData*> wall;
        for (int i = 0; i < 4; ++i) wall.push_back(line(p[i], p[(i + 1) % 4]));
        select(wall);
        // Mode 1 follows the region's normal and needs no clicks. For the others the clicks at x =
        // 1 and x = 3 give the vector (2, 0, 0), and in mode 3 a third click picks the block.
        if (mode != 1) {
            clickOn(Pt3D(1, 3.5, 0));
            clickOn(Pt3D(3, 3.5, 0));
        }
        if (mode == 3) clickOn(Pt3D(4.5, 3.5, 0));
        static short current = 0;
        current = mode;
        // Needed to tell the new extrusion from those of earlier turns, which are still in the
        // document. The sub type is tested as well, since the block is a SolidClass too.
        const std::vector<SolidClass*> before = solids();
        run([] { SolidExtrudeVecUIO(current); });
        EXPECT_TRUE(notesShown().empty()) << "the vector is not in the square's plane";
        SolidClass* s = nullptr;
        for (SolidClass* each : solids())
            if (each->SubType() == 4 && std::find(before.begin(), before.end(), each) == before.end()) s = each;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->data.options[1], mode);
        EXPECT_EQ(parents(s, LINK_SOLID_EXTRUDE_VEC).size(), c.parents);
        // values[4] to values[6] hold the unit direction. The absolute value is taken, so a normal
        // pointing to either side of the wall passes.
        EXPECT_NEAR(std::fabs(s->data.values[4]), 1, 1e-9) << "along x";
        EXPECT_NEAR(s->data.values[5], 0, 1e-9);
        EXPECT_NEAR(s->data.values[6], 0, 1e-9);
        EXPECT_NEAR(volume(s), c.length, 1e-6 * c.length);
        Pt3D lo, hi;
        s->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, c.length, 1e-6);
        EXPECT_NEAR(hi.z - lo.z, 1, 1e-6);
        gSelect->DeSelect(0);
        if (block != nullptr) block->SetDeleted(2);
    }
}

TEST_F(ProfileToolsTest, TypedComponentsWithCurvesChosenAndNoSolidExtrudeAlongThem)
{
    select(square());
    // Set by hand to put the bar in the state it has while the extrusion tool runs. No tool runs
    // here to clear it, so the test does so at the end.
    SOLIDCRV_Values().gAutoExtrudeOk = 1;
    NewOption = 0;
    type(QBExtrusion, {"0", "0", "2", "2", "0"}, 3);
    EXPECT_EQ(NewOption, 66) << "the running tool adopts the solid";
    NewOption = 0;
    const std::vector<SolidClass*> made = solids();
    ASSERT_EQ(made.size(), 1u);
    SolidClass* s = made[0];
    EXPECT_NEAR(s->data.values[0], 2, 1e-12);
    EXPECT_NEAR(s->data.values[6], 1, 1e-12) << "along +Z";
    EXPECT_NEAR(volume(s), 2, 2e-6);
    Pt3D lo, hi;
    s->GetExtents(0, &lo, &hi);
    EXPECT_NEAR(hi.z, 2, 1e-6);
    SOLIDCRV_Values().gAutoExtrudeOk = 0;
}

TEST_F(ProfileToolsTest, ALengthTypedKeepsTheDirectionAndComponentsTypedSetBoth)
{
    SolidClass* s = extrusion(1);
    // Makes the extrusion the entity the bar works on, gQBarEnt, so that the values typed next
    // change it instead of making a new solid.
    SOLIDCRVUIO_Quickbar(s);
    EXPECT_EQ(gQBarEnt, s);
    type(QBExtrusion, {"0", "0", "1", "3", "0"}, 3);
    EXPECT_NEAR(s->data.values[0], 3, 1e-12);
    EXPECT_NEAR(s->data.values[6], 1, 1e-12);
    EXPECT_NEAR(volume(s), 3, 3e-6);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1034));
    // Field 1 was edited, so the components win over the length field's 9. The length becomes
    // sqrt(0 + 9 + 16) = 5, and the direction (0, 3, 4) / 5 = (0, 0.6, 0.8).
    type(QBExtrusion, {"0", "3", "4", "9", "0"}, 1);
    EXPECT_NEAR(s->data.values[0], 5, 1e-12) << "the components' length";
    EXPECT_NEAR(s->data.values[5], 0.6, 1e-12);
    EXPECT_NEAR(s->data.values[6], 0.8, 1e-12);
}

TEST_F(ProfileToolsTest, TheComponentFieldsCanBeEditedOnlyInModesTwoAndThree)
{
    SolidClass* s = extrusion(1);
    for (short mode : {1, 2, 3, 4}) {
        s->data.options[1] = mode;
        SOLIDCRVUIO_Quickbar(s);
        // In modes 1 and 4 the direction does not come from typed components, so fields 0 to 2 are
        // read-only. The length in field 3 can be typed in all four modes and is the field the bar
        // starts on.
        const bool fixed = mode == 1 || mode == 4;
        for (int f = 0; f < 3; ++f) EXPECT_EQ(gQBar->readOnly[f], fixed) << "mode " << mode << " field " << f;
        EXPECT_FALSE(gQBar->readOnly[3]);
        EXPECT_EQ(gQBar->currentField, 3);
    }
}

TEST_F(ProfileToolsTest, DraftsOfOddRightAnglesAreRefusedAndHalfTurnsAccepted)
{
    SolidClass* s = extrusion(1);
    SOLIDCRVUIO_Quickbar(s);
    // The tangent has no value at 90 degrees plus any number of half turns, and an offset by draft
    // cannot be worked out there. 180 gives a tangent of 0, like no draft, and is stored just as
    // typed.
    const struct {
        const char* draft;
        bool refused;
    } cases[] = {{"90", true}, {"270", true}, {"-90", true}, {"180", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        notesShown().clear();
        // Starts from 5, so that the 0 expected after a refusal has to be written by the callback
        // and cannot be a value left from before.
        SOLIDCRV_Values().gExtrudeDraftAngle = 5;
        type(QBExtrusion, {"0", "0", "1", "1", c.draft}, 4);
        if (c.refused) {
            ASSERT_EQ(notesShown().size(), 1u);
            EXPECT_EQ(notesShown()[0], text(4125));
            EXPECT_EQ(SOLIDCRV_Values().gExtrudeDraftAngle, 0);
            EXPECT_EQ(gQBar->values[4], 0);
        } else {
            EXPECT_TRUE(notesShown().empty());
            EXPECT_EQ(SOLIDCRV_Values().gExtrudeDraftAngle, std::stod(c.draft));
        }
    }
}

TEST_F(ProfileToolsTest, AnEditWhoseRebuildFailsIsUndone)
{
    SolidClass* s = extrusion(1);
    SOLIDCRVUIO_Quickbar(s);
    // Without its profile the extrusion cannot be rebuilt.
    for (EntData* p : parents(s, LINK_SOLID_EXTRUDE_VEC)) LINK_RemovePCLink(p, s);
    // Counted once the links are cut. The typed length 4 is stored before the rebuild fails, so
    // the old length 1 has to be restored, and the equal count shows that the failed edit leaves
    // no command in the list.
    const short commands = undoList.UndoCount();
    type(QBExtrusion, {"0", "0", "1", "4", "0"}, 3);
    EXPECT_NEAR(s->data.values[0], 1, 1e-12) << "the old length is back";
    EXPECT_EQ(undoList.UndoCount(), commands);
}

TEST_F(ProfileToolsTest, ACutOutEditedThroughTheBarIsOneCommandNamedForTheCutOut)
{
    auto* block = add(new BlockClass(Pt3D(-1, -1, -2), 3, 3, 2));
    Pt3D lo, hi;
    block->GetExtents(0, &lo, &hi);
    // The corner is taken from the block's extents, one unit in from its low corner and on its
    // top, so the unit square lies well inside the 3 x 3 face.
    select(square(lo.x + 1, lo.y + 1, hi.z));
    EntData* profile = nullptr;
    long face = 0;
    ASSERT_EQ(BuildProfile(&profile, &face, 1, 0), 1);
    gSelect->DeSelect(1);
    auto* cut = new SolidClass();
    cut->m_flags.SetSubType(218);
    cut->data.values[0] = 0.5;
    cut->data.values[6] = 1;
    cut->data.options[0] = 4;
    // The block is the body that is cut and comes in through a history link; the profile is an
    // ordinary parent. Both have to be there before Regen, which yields 3 * 3 * 2 = 18 less the
    // pocket's 1 * 1 * 0.5.
    LINK_AddPCLink(block, cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(profile, cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_ORDINARY);
    thelist->Insert(cut);
    ASSERT_GT(cut->Regen(), 0);
    EXPECT_NEAR(volume(cut), 18 - 0.5, 1e-5) << "a unit square half a unit deep";
    SOLIDCRVUIO_Quickbar(cut);
    // Return comes from the draft field, index 4, yet the depth 1.5 in field 3 is taken as well.
    // The draft goes to the cut-out's own value, not to the extrusion's.
    type(QBCutOut, {"0", "0", "1", "1.5", "3"}, 4);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1032));
    EXPECT_EQ(SOLIDCRV_Values().gCutOutDraftAngle, 3);
    EXPECT_NEAR(cut->data.values[0], 1.5, 1e-12);
}

// ---------------------------------------------------------------- lathe, pipe

TEST_F(ProfileToolsTest, AFullTurnWithADraftIsRefusedAndNoTurnBecomesOneDegree)
{
    // Only the combination is refused: with the same 360 degrees and no draft the inputs are valid
    // two lines further on.
    SOLIDCRV_Values().gLathe = 360;
    SOLIDCRV_Values().gLatheDraftAngle = 5;
    EXPECT_EQ(ValidLatheInputs(), 0);
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], text(1037));
    SOLIDCRV_Values().gLatheDraftAngle = 0;
    EXPECT_EQ(ValidLatheInputs(), 1);

    SOLIDCRV_Values().gLathe = 0;
    topView();
    LineClass* axis = line(Pt3D(-1, -5, 0), Pt3D(-1, 5, 0));
    // The square spans x from 1 to 2 and the axis stands at x = -1, which gives the radii 2 and 3.
    // The click that follows picks the axis, as the profile is already chosen.
    select(square(1, 0));
    clickOn(Pt3D(-1, 3, 0));
    run(SolidLatheUIO);
    const std::vector<SolidClass*> made = solids();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->SubType(), 1);
    EXPECT_EQ(made[0]->data.values[0], 1) << "no turn is one degree";
    // The corrected turn is written back to the remembered values too, not only to the solid.
    EXPECT_EQ(SOLIDCRV_Values().gLathe, 1);
    ASSERT_EQ(parents(made[0], LINK_SOLID_LATHE_AXIS).size(), 2u);
    EXPECT_EQ(parents(made[0], LINK_SOLID_LATHE_AXIS)[1], axis);
    // The ring from radius 2 to 3, one unit high, through one degree.
    EXPECT_NEAR(volume(made[0]), kPi * (9 - 4) / 360, 1e-6);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1043));
}

TEST_F(ProfileToolsTest, TwoChainsMakeTwoPipesInOneCommandAndWhatJoinsNoChainStaysSelected)
{
    topView();
    line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    line(Pt3D(4, 0, 0), Pt3D(4, 4, 0));
    line(Pt3D(0, 8, 0), Pt3D(4, 8, 0));
    Pt3D where(2, 6, 0);
    auto* lone = add(new PointClass(where));
    SOLIDCRV_Values().gOutRadius = 0.25;
    const short commands = undoList.UndoCount();
    // The box takes in everything at once. The first two lines meet at (4, 0) and make one chain,
    // the line at y = 8 makes another, and the point fits neither.
    dragBox(Pt3D(-1, -1, 0), Pt3D(5, 9, 0));
    run(SolidPipeUIO);
    const std::vector<SolidClass*> pipes = solids();
    ASSERT_EQ(pipes.size(), 2u);
    EXPECT_EQ(undoList.UndoCount(), commands + 1) << "one command for the pick";
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1017));
    double total = 0;
    for (SolidClass* p : pipes) {
        EXPECT_EQ(p->SubType(), 217);
        total += volume(p);
    }
    // The chains are 4 + 4 and 4 long, and 0.25 squared is 0.0625, so the sum is about 2.356. The
    // tolerance is wide because the bend at (4, 0) adds or takes away a little.
    EXPECT_NEAR(total, kPi * 0.0625 * 12, 0.02) << "twelve units of pipe, give or take the corner";
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).ent, lone);
    char expected[256];
    // The text holds a format for the count, so it is filled in with 1 for the lone point before
    // it is compared whole with each prompt.
    std::snprintf(expected, sizeof expected, text(6501).c_str(), 1);
    bool told = false;
    for (const std::string& p : prompts()) told = told || p == expected;
    EXPECT_TRUE(told) << "the prompt line says how many were left out";
}

TEST_F(ProfileToolsTest, AnInnerDiameterNotBelowTheOuterOneIsRefusedWithItsAlert)
{
    LineClass* path = line(Pt3D(0, 0, 0), Pt3D(0, 0, 3));
    auto* pipe = new SolidClass();
    pipe->m_flags.SetSubType(217);
    // The solid stores radii while the bar shows diameters: 0.5 here is the "1" typed below, and a
    // typed inner "0.5" is stored as 0.25.
    pipe->data.values[0] = 0.5;
    LINK_AddPCLink(path, pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_ORDINARY);
    thelist->Insert(pipe);
    ASSERT_GT(pipe->Regen(), 0);
    QBAR_Hilite(pipe);
    ASSERT_EQ(QBAR_ModifyEnt(1), pipe);
    // Equal diameters are the edge of the rule and are refused too, since such a pipe would have
    // no wall. The stored inner radius stays 0.
    type(solidu_QBPipe, {"1", "1"}, 1);
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], text(5019));
    EXPECT_EQ(pipe->data.values[1], 0);
    type(solidu_QBPipe, {"1", "0.5"}, 1);
    EXPECT_EQ(pipe->data.values[1], 0.25);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1013));
}

TEST_F(ProfileToolsTest, ASweepBetweenTwoPointsKeepsThePathParametersOfPointsOnThePath)
{
    topView();
    // The path runs along X through the points that two clicks give (no
    // snap is near them), so that those lie on it.
    const Pt3D first = planePointAt(at(Pt3D(2, 0.5, 0)).first, at(Pt3D(2, 0.5, 0)).second);
    const Pt3D second = planePointAt(at(Pt3D(6, 0.5, 0)).first, at(Pt3D(6, 0.5, 0)).second);
    const double y = first.y;
    // A square standing across the start of the path.
    const Pt3D p[4] = {{0, y - 0.5, -0.5}, {0, y + 0.5, -0.5}, {0, y + 0.5, 0.5}, {0, y - 0.5, 0.5}};
    std::vector<EntData*> profile;
    for (int i = 0; i < 4; ++i) profile.push_back(line(p[i], p[(i + 1) % 4]));
    LineClass* path = line(Pt3D(0, y, 0), Pt3D(10, y, 0));
    // The path is 10 long and starts at x = 0, so a point's parameter is its x / 10, about 0.2 for
    // the first and 0.6 for the second. The second case clicks at y = 3, off the path, and expects
    // a stored 0.
    const struct {
        Pt3D second;
        double parameter; // < 0: off the path
    } cases[] = {{Pt3D(6, 0.5, 0), second.x / 10}, {Pt3D(6, 3, 0), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        LastStyleSelect = 1;
        LastTermSelect = 3;
        gSelect->DeSelect(1);
        select(profile);
        // Drops clicks that the turn before did not use, which the tool would otherwise take for
        // its path or its points.
        script.clear();
        clickOn(Pt3D(8, 0.5, 0));
        clickOn(Pt3D(2, 0.5, 0));
        clickOn(c.second);
        run(SolidExtrudePathUIO);
        // The sweep made last, kept or (when the kernel could not build
        // the portion) marked deleted with nothing else the tool made.
        SolidClass* s = nullptr;
        // Walks the list itself, because solids() leaves out what is marked deleted. The loop runs
        // to the end, so the last sweep wins, which is the one of this turn.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (auto* solid = SOLID_Cast(e->Data()); solid != nullptr && solid->SubType() == 3) s = solid;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->data.options[1], 3);
        EXPECT_EQ(s->data.options[0], 1) << "style item 1 is stored as 1";
        ASSERT_EQ(s->GetNumDefPts(), 2);
        EXPECT_NEAR(s->data.values[5], first.x / 10, 1e-6) << "the first point lies on the path";
        if (c.parameter >= 0) {
            EXPECT_NEAR(s->data.values[6], c.parameter, 1e-6);
        } else {
            EXPECT_EQ(s->data.values[6], 0) << "a point off the path keeps no parameter";
        }
        if (s->m_flags.deleted != 0) {
            EXPECT_TRUE(ofType(ENT_FREEFORM_SURFACE).empty()) << "the profile it built went with it";
        } else {
            const std::vector<EntData*> links = parents(s, LINK_SOLID_SWEEP_PATH);
            ASSERT_EQ(links.size(), 2u);
            EXPECT_EQ(links[1], path);
            EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1029));
        }
        s->SetDeleted(2);
    }
}

TEST_F(ProfileToolsTest, AFailedSweepOntoThePathStartLeavesNoOriginMarker)
{
    topView();
    select(square(3, 3));
    // A path of 1e-7 is too short to sweep along, so the tool gets as far as making the solid and
    // then fails.
    line(Pt3D(0, -2, 0), Pt3D(0, -2, 0.0000001));
    LastStyleSelect = 2; // the profile moved onto the path's start: an origin is asked for
    LastTermSelect = 1;
    clickOn(Pt3D(3.5, 3.5, 0));
    clickOn(Pt3D(0, -2, 0));
    run(SolidExtrudePathUIO);
    SolidClass* tried = nullptr;
    // Finds the failed sweep although it is marked deleted. This shows that the tool did try, so
    // the empty lists below are the result of its cleaning up and not of an early end.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
        if (auto* solid = SOLID_Cast(e->Data()); solid != nullptr && solid->SubType() == 3) tried = solid;
    ASSERT_NE(tried, nullptr) << "the sweep was tried";
    EXPECT_NE(tried->m_flags.deleted, 0);
    EXPECT_TRUE(solids().empty());
    EXPECT_TRUE(ofType(ENT_POINT).empty()) << "no origin marker is left";
    EXPECT_TRUE(ofType(ENT_FREEFORM_SURFACE).empty()) << "nor the profile";
}

TEST_F(ProfileToolsTest, ATwoRailSweepThatCannotBeBuiltLeavesNothingBehind)
{
    topView();
    add(new CircleClass(Pt3D(0, 0, 0), 1.0));
    line(Pt3D(0, 3, 0), Pt3D(6, 3, 0));
    line(Pt3D(0, 5, 0), Pt3D(6, 5, 0));
    // One click for the circle and one for each rail. The prompt checked below proves that the
    // tool got as far as the rails, so an unchanged document is not due to a pick that missed.
    clickOn(Pt3D(1, 0, 0));
    clickOn(Pt3D(3, 3, 0));
    clickOn(Pt3D(3, 5, 0));
    const size_t before = entities().size();
    const short commands = undoList.UndoCount();
    run(Solid2RailUIO);
    EXPECT_TRUE(prompted(4685)) << "both rails were asked for";
    // The rail sweep of solids is not built yet: the solid was never
    // inserted, and no command was recorded.
    EXPECT_EQ(entities().size(), before);
    EXPECT_EQ(undoList.UndoCount(), commands);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the Option hook goes with the tool";
}

TEST_F(ProfileToolsTest, TheSweepsStyleThreeCannotStopBetweenTwoPoints)
{
    LastStyleSelect = 3;
    LastTermSelect = 3;
    // No clicks are scripted, so the correction has to be made by the tool itself and not as the
    // result of a pick.
    run(SolidExtrudePathUIO);
    EXPECT_EQ(LastTermSelect, 1) << "the termination falls back to the whole path";
    EXPECT_TRUE(solids().empty());
}

TEST_F(ProfileToolsTest, ALoftBetweenTwoFacesKeepsTheFacesAndTheBulge)
{
    auto* low = add(new BlockClass(Pt3D(-4, 0, 0), 2, 2, 1));
    auto* high = add(new BlockClass(Pt3D(4, 0, 2), 2, 2, 1));
    SOLIDCRV_Values().gBulge = 1.5;
    // The faces that look at each other: the low block's +X side and the
    // high block's -X side.
    auto sideFacing = [](SolidClass* s, double x) {
        // Goes through the block's face ids for the one whose normal has the wanted x, 1 or -1,
        // within 1e-9. 0 means that none was found and is caught by the assertions below.
        for (long id : s->data.faceIds) {
            Pt3D point, normal;
            double r1 = 0, r2 = 0;
            long count = 0;
            if (GEI_GetFaceType(s, id, &point, &normal, &r1, &r2, &count) == 1 && std::fabs(normal.x - x) < 1e-9)
                return id;
        }
        return 0L;
    };
    const long face1 = sideFacing(low, 1), face2 = sideFacing(high, -1);
    ASSERT_NE(face1, 0);
    ASSERT_NE(face2, 0);
    selectFace(low, face1);
    selectFace(high, face2);
    const short commands = undoList.UndoCount();
    SolidClass* loft = SOLIDU_LoftSelected();
    ASSERT_NE(loft, nullptr);
    EXPECT_EQ(loft->SubType(), 226);
    // The one bulge from the bar is stored for both ends. The faces keep the order in which they
    // were picked, in the two reference ids as well as in the parents.
    EXPECT_EQ(loft->data.values[0], 1.5);
    EXPECT_EQ(loft->data.values[1], 1.5);
    EXPECT_EQ(loft->data.firstRefId, face1);
    EXPECT_EQ(loft->data.secondRefId, face2);
    EXPECT_EQ(parents(loft, LINK_SOLID_LOFT), (std::vector<EntData*>{low, high}));
    EXPECT_GT(volume(loft), 0);
    EXPECT_EQ(undoList.UndoCount(), commands + 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(2062));
}

TEST_F(ProfileToolsTest, ALoftBetweenTwoTopsLookingUpIsTheTopMovedWhateverItsBulge)
{
    // Tops of 3 x 3 side by side, at 6 and 2: every level section of the
    // loft is the top moved, 9 by the 4 between the tops, straight or
    // bulging.
    auto topOf = [](SolidClass* s) {
        for (long id : s->data.faceIds) {
            Pt3D point, normal;
            double r1 = 0, r2 = 0;
            long count = 0;
            if (GEI_GetFaceType(s, id, &point, &normal, &r1, &r2, &count) == 1 && std::fabs(normal.z - 1) < 1e-9)
                return id;
        }
        return 0L;
    };
    // Made with each bulge, and made bulging and given each bulge on the
    // QuickBar.
    for (bool edited : {false, true})
        for (const char* bulge : {"0", "0.5", "1"}) {
            SCOPED_TRACE(std::string(bulge) + (edited ? " edited" : " made"));
            auto* tall = add(new BlockClass(Pt3D(-7.5, -0.5, 0), 3, 3, 6));
            auto* low = add(new BlockClass(Pt3D(-4, -0.5, 0), 3, 3, 2));
            // In the edited turns the loft is made with 1.5, a bulge not among those tried, so the
            // value found afterwards must come from the edit.
            SOLIDCRV_Values().gBulge = edited ? 1.5 : std::stod(bulge);
            gSelect->DeSelect(1);
            selectFace(tall, topOf(tall));
            selectFace(low, topOf(low));
            SolidClass* loft = SOLIDU_LoftSelected();
            ASSERT_NE(loft, nullptr);
            if (edited) {
                // The array starts zeroed, so the fields other than the bulge in field 0 are empty
                // strings.
                char texts[kQBarFields][255] = {};
                std::snprintf(texts[0], 255, "%s", bulge);
                bulge_QBCreate(texts, gQBar->fieldTypes, 0, 0);
            }
            EXPECT_EQ(loft->data.values[0], std::stod(bulge));
            EXPECT_NEAR(volume(loft), 36, 36e-6);
        }
}

TEST_F(ProfileToolsTest, ReleasingOptionStepsTheThinSolidsSideTwoThreeOneTwo)
{
    LineClass* wall = line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    SolidClass* thin = nullptr;
    CreateThinSolid(&thin, Pt3D(0, 0, 2), 2, 0.1);
    EXPECT_EQ(thin->SubType(), 241);
    EXPECT_EQ(thin->data.values[0], 2);
    LINK_AddPCLink(wall, thin, LINK_SOLID_THIN, 0, LINK_CLASS_ORDINARY);
    thelist->Insert(thin);
    ASSERT_GT(thin->Regen(), 0);
    QBAR_Hilite(thin);
    globals->keyState[GlobalClass::optionKeyState] = -1;
    // The sides follow side % 3 + 1: from 2 to 3, then 1, then 2 again. Each release is a command
    // of its own.
    for (short side : {3, 1, 2}) {
        const short commands = undoList.UndoCount();
        EXPECT_EQ(ThinOptionCallback(0), 1);
        EXPECT_EQ(thin->data.options[0], side);
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
    }
    // A positive state is a key being held. The callback still answers 1, but the side stays at 2.
    globals->keyState[GlobalClass::optionKeyState] = 100;
    EXPECT_EQ(ThinOptionCallback(0), 1);
    EXPECT_EQ(thin->data.options[0], 2) << "only the release steps it";
}

TEST_F(ProfileToolsTest, ARibOfBothSidesCannotBeFlippedAndTheLogSaysWhy)
{
    testing_support::TempDir dir;
    auto* appender = new Log::FileAppender(dir.file("app.log"), Log::Level::Info);
    auto* target = new Log::Target(appender, new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    auto* rib = new SolidClass();
    rib->m_flags.SetSubType(227);
    // 3 is the rib of both sides. There is no other side to flip it to, so the callback answers 0
    // and writes its reason to the log.
    rib->data.options[0] = 3;
    thelist->Insert(rib);
    QBAR_Hilite(rib);
    gSelect->SelectOne(rib, 0, 1, 0);
    globals->keyState[GlobalClass::optionKeyState] = -1;
    EXPECT_EQ(RibFlipOptionCallback(0), 0);
    EXPECT_EQ(rib->data.options[1], 0);
    // A one-sided rib that cannot be rebuilt stays as it was, and leaves
    // no command behind.
    rib->data.options[0] = 1;
    // This rib has neither a body nor a profile linked, so the rebuild after the flip fails and
    // options[1] has to be set back.
    const short commands = undoList.UndoCount();
    EXPECT_EQ(RibFlipOptionCallback(0), 0);
    EXPECT_EQ(rib->data.options[1], 0);
    EXPECT_EQ(undoList.UndoCount(), commands);
    // Flushed before the file is read, as the line may still be in a buffer. The target is removed
    // before dir goes out of scope, so that nothing is logged to a file there afterwards.
    appender->Flush();
    std::ifstream in(appender->Path());
    const std::string logged{std::istreambuf_iterator<char>(in), {}};
    Log::LogManager::GetInstance().RemoveTarget(target);
    EXPECT_NE(logged.find("It must be one or two -sided RIB solid"), std::string::npos) << logged;
}

TEST_F(ProfileToolsTest, ReleasingOptionFlipsAOneSidedRibInOneCommandThatUndoes)
{
    // The 6-unit block from (-6, -2, 0) and the line 2 from its side at
    // z = 3, carried along +x: a wall 4 long, 2 deep and 0.1 thick on one
    // side of the line's plane, then on the other.
    auto* block = add(new BlockClass(Pt3D(-3, 1, 0), 6, 6, 6));
    LineClass* profile = line(Pt3D(-8, -1, 3), Pt3D(-8, 3, 3));
    auto* rib = new SolidClass();
    rib->m_flags.SetSubType(227);
    rib->data.values[0] = 0.1;
    rib->data.xAxis = Pt3D(0.5, 0, 0);
    rib->data.options[0] = 1;
    LINK_AddPCLink(block, rib, LINK_SOLID_RIB, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(profile, rib, LINK_SOLID_RIB, 0, LINK_CLASS_ORDINARY);
    thelist->Insert(rib);
    ASSERT_GT(rib->Regen(), 0);
    // The block's 6 * 6 * 6 plus the wall's 0.8.
    const double wall = 216 + 4 * 2 * 0.1;
    ASSERT_NEAR(volume(rib), wall, 1e-6 * wall);
    QBAR_Hilite(rib);
    gSelect->SelectOne(rib, 0, 1, 0);
    globals->keyState[GlobalClass::optionKeyState] = -1;
    const short commands = undoList.UndoCount();
    EXPECT_EQ(RibFlipOptionCallback(0), 1);
    EXPECT_EQ(rib->data.options[1], 1);
    // The wall has the same size on either side of the line's plane, so the volume shows only that
    // the rib was rebuilt; options[1] tells which side it is on.
    EXPECT_NEAR(volume(rib), wall, 1e-6 * wall);
    ASSERT_EQ(undoList.UndoCount(), commands + 1) << "one command";
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(6503));
    UNDO_UndoCmd(1);
    EXPECT_EQ(rib->data.options[1], 0) << "the undo takes the flip back";
    EXPECT_EQ(undoList.UndoCount(), commands);
    // Only the Option key's release flips.
    globals->keyState[GlobalClass::optionKeyState] = 1;
    EXPECT_EQ(RibFlipOptionCallback(0), 0);
    EXPECT_EQ(rib->data.options[1], 0);
}

TEST_F(ProfileToolsTest, HoldingOptionKeepsTheRailSweepsHeightAndSaysSo)
{
    // RailPrompt tells the hook which of the tool's prompts is showing, so that it can put up the
    // matching text when the key changes.
    SOLIDCRV_Values().RailPrompt = 1;
    globals->keyState[GlobalClass::optionKeyState] = 500;
    EXPECT_EQ(SolidRail2Options(0), 0);
    EXPECT_EQ(SOLIDCRV_Values().gKeepHeight, 1);
    EXPECT_TRUE(prompted(4692));
    prompts().clear();
    // The key is still held and gKeepHeight is already 1. The hook acts on a change only;
    // otherwise the prompt would be written again at each call while the key is down.
    EXPECT_EQ(SolidRail2Options(0), 0);
    EXPECT_TRUE(prompts().empty()) << "a press already seen changes nothing";
    globals->keyState[GlobalClass::optionKeyState] = -1;
    SOLIDCRV_Values().RailPrompt = 2;
    EXPECT_EQ(SolidRail2Options(0), 0);
    EXPECT_EQ(SOLIDCRV_Values().gKeepHeight, 0);
    EXPECT_TRUE(prompted(4685));
}

TEST_F(ProfileToolsTest, ThickeningEveryFaceOfASolidStoresMinusOneAndSomeFacesTheFirstPicked)
{
    auto* block = add(new BlockClass(Pt3D(0, 0, 0), 2, 2, 1));
    const std::vector<long> ids = block->data.faceIds;
    ASSERT_EQ(ids.size(), 6u);
    // The block has six faces and all of them are chosen. The solid then stores -1 in place of a
    // face id, which stands for the whole body.
    for (long id : ids) selectFace(block, id);
    SolidClass* all = SOLIDU_ThickenSelected();
    ASSERT_NE(all, nullptr) << (notesShown().empty() ? "" : notesShown()[0]);
    EXPECT_EQ(all->SubType(), 242);
    EXPECT_EQ(all->data.firstRefId, -1);
    EXPECT_EQ(all->data.values[0], SOLIDCRV_Values().gThickness);
    EXPECT_EQ(parents(all, LINK_SOLID_THICKEN), std::vector<EntData*>{block});
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1055));
    UNDO_UndoCmd(1);
    // Either way of undoing is accepted: the solid marked deleted, or taken out of the list.
    EXPECT_EQ(all->m_flags.deleted != 0 || !thelist->Contains(all), true);

    gSelect->DeSelect(1);
    // The later id is picked first on purpose, so that the order of picking can be told from the
    // order of the faces in the body.
    selectFace(block, ids[2]);
    selectFace(block, ids[0]);
    SolidClass* some = SOLIDU_ThickenSelected();
    ASSERT_NE(some, nullptr);
    EXPECT_EQ(some->data.firstRefId, ids[2]) << "the first face picked";
}

TEST_F(ProfileToolsTest, TheLipsAxisFollowsTheEdgeNearestTheSectionAndIsXWithoutAnEdge)
{
    auto* block = add(new BlockClass(Pt3D(0, 0, 0), 4, 2, 1));
    block->CalcDisplayPts(0, 0);
    ASSERT_GT(block->data.edgeCurves.Count(), 0);
    // The section: a small circle by the middle of an edge along Y.
    Pt3D lo, hi;
    block->GetExtents(0, &lo, &hi);
    // The circle's centre is the middle of the top edge at the block's largest x, so its distance
    // to that edge is zero, and the other edge, at the low y and low z, is clearly farther away.
    auto* section = add(new CircleClass(Pt3D(hi.x, (lo.y + hi.y) / 2, hi.z), 0.1, Pt3D(0, 1, 0)));
    auto reader = KERNEL_CurveReaders().curveIds;
    ASSERT_NE(reader, nullptr);
    long alongY = 0, alongX = 0;
    // An edge is recognised by its two ends: with x and z both at their highest it runs along Y,
    // with y and z both at their lowest along X. Edges whose curve carries no ids are passed over.
    for (long i = 0; i < block->data.edgeCurves.Count(); ++i) {
        EntData* edge = block->data.edgeCurves.At(i);
        Pt3D a, b;
        edge->CalcOnePoint(2, 0, &a, nullptr);
        edge->CalcOnePoint(2, 1, &b, nullptr);
        const EdgeCurveIds* ids = reader(edge);
        if (ids == nullptr) continue;
        if (std::fabs(a.x - hi.x) < 1e-9 && std::fabs(b.x - hi.x) < 1e-9 && std::fabs(a.z - hi.z) < 1e-9 &&
            std::fabs(b.z - hi.z) < 1e-9)
            alongY = ids->edgeId;
        if (std::fabs(a.y - lo.y) < 1e-9 && std::fabs(b.y - lo.y) < 1e-9 && std::fabs(a.z - lo.z) < 1e-9 &&
            std::fabs(b.z - lo.z) < 1e-9)
            alongX = ids->edgeId;
    }
    ASSERT_NE(alongY, 0);
    ASSERT_NE(alongX, 0);
    // The edge along X is first in the list, so taking simply the first one would fail here. The
    // absolute value allows for an edge that runs towards -Y.
    const Pt3D axis = SOLIDU_LipAxis(block, {section}, {alongX, alongY});
    EXPECT_NEAR(std::fabs(axis.y), 1, 1e-9) << "the edge nearest the section";
    // A face's id names no edge, so there is nothing to follow and the axis falls back to (1, 0,
    // 0).
    const Pt3D none = SOLIDU_LipAxis(block, {section}, {block->data.faceIds.front()});
    EXPECT_EQ(none.x, 1);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.z, 0);
}

// ---------------------------------------------------------------- values, dispatch

TEST_F(ProfileToolsTest, MetricDocumentsStartTheLengthsAtTenMillimetres)
{
    // 10 in unit 4 and 1 in unit 5 are the same ten millimetres. Unit 1 keeps the starting values
    // of 1 for the lengths and 0.1 for the thin offset.
    const struct {
        short unit;
        double length;
    } cases[] = {{4, UNIT_ConvertFrom(10, 4)}, {5, UNIT_ConvertFrom(1, 5)}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // The values are remembered between calls, so they are reset before each unit. Otherwise
        // the lengths of the turn before would be the starting point of this one.
        SOLIDCRV_ResetValues();
        testing_support::ScopedPrefs store;
        store->unitGroup->UnitType = c.unit;
        SolidCrv_InitValues();
        EXPECT_NEAR(SOLIDCRV_Values().gDistance, c.length, 1e-12);
        EXPECT_NEAR(SOLIDCRV_Values().gExtrudeDZ, c.length, 1e-12);
        EXPECT_NEAR(SOLIDCRV_Values().gThinOffset, c.unit == 1 ? 0.1 : c.length, 1e-12);
        EXPECT_EQ(SOLIDCRV_Values().gLathe, 360) << "angles never change";
    }
}

TEST_F(ProfileToolsTest, StoredChoicesOutOfTheirRangeAreReadAsTheFactoryChoice)
{
    // With a range of 1 to 5 and the factory choice 2, a stored 0 or 6 is read as 2 and a stored 3
    // stays 3. Both limits belong to the range, as the stored 1 in the range 0 to 1 shows.
    const struct {
        uint8_t stored, lo, hi, factory, read;
    } cases[] = {{0, 1, 5, 2, 2}, {6, 1, 5, 2, 2}, {3, 1, 5, 2, 3}, {2, 0, 1, 0, 0}, {1, 0, 1, 0, 1}};
    for (const auto& c : cases) {
        uint8_t value = c.stored;
        EXPECT_EQ(SOLIDCRV_Choice(value, c.lo, c.hi, c.factory), c.read);
        // The choice is repaired in place as well as returned, so a later read of the stored value
        // is within its range too.
        EXPECT_EQ(value, c.read);
    }
}

TEST_F(ProfileToolsTest, AnOptionNoToolAnswersShowsTheNotImplementedPrompt)
{
    // A pointer that is not null is put in first, so that the null found afterwards must come from
    // the dispatch.
    gQBarEnt = reinterpret_cast<EntData*>(this);
    run([] { SOLIDU_UIO(99); });
    EXPECT_EQ(gQBarEnt, nullptr) << "cleared on entry";
    EXPECT_TRUE(prompted(1583));
}

} // namespace
