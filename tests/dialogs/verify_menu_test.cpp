// The Verify menu: its states by the selection, the normals and curvature
// toggles with their undo, and the frame every item runs in (the prompt
// line and the snapping come back as they were).
#include <string>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "dialogs/verify_dialogs.h"
#include "dimensions/dimension.h"
#include "dialogs/verify_menu.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "support/closed_notes.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;

// Adds to the shared fixture a small mesh, a reader for entries of the analysis submenu and a
// short way to an object's display flags. The tests below pick objects, call the menu's functions
// directly and then read the menu, the flags and the undo list.
class VerifyMenuTest : public VerifyTest {
protected:
    // The mesh is a unit square in the plane z = 0, given by its four corners in turn.
    MeshClass* mesh()
    {
        const Pt3D nodes[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        return add(new MeshClass(nodes, 4));
    }
    // Looks the entry up by its position in submenu 204. A missing submenu or entry reads as
    // disabled, so a case that expects false also passes when nothing is there.
    bool analysisEntry(int position) const
    {
        qozMenu* analysis = menuBar->Menu()->FindMenu(204);
        const qozMenuItem* it = analysis != nullptr ? analysis->ItemAt(position) : nullptr;
        return it != nullptr && it->IsEnabled() != 0;
    }
    static unsigned char bits(const EntData* e) { return e->m_flags.displayFlags; }
};

TEST_F(VerifyMenuTest, TheItemsFollowTheSelection)
{
    SolidClass* solid = block(Pt3D(0, 0, 0), 1, 1, 1);
    PointClass* dot = point(Pt3D(5, 5, 5));
    LineClass* side = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    MeshClass* net = mesh();
    SurfClass* flat = plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    ASurfClass* skin = add(new ASurfClass());
    // The edge pick needs an id. The solid's first edge is used, or 1 when its list is empty.
    const long edge = solid->data.edgeIds.empty() ? 1 : solid->data.edgeIds[0];
    const struct {
        const char* what;
        // An object, then the kind of pick and its index. The index is -1 where the object is
        // picked as a whole.
        std::vector<std::pair<EntData*, std::pair<unsigned char, long>>> records;
        bool coordinates, distance, volume, validation, analysis;
    } cases[] = {
        {"nothing", {}, false, false, false, false, false},
        {"one point", {{dot, {PICK_KIND_EXTENTS, -1}}}, true, false, false, true, false},
        {"one edge of a solid", {{solid, {PICK_KIND_EDGE, edge}}}, true, false, true, true, true},
        {"two records", {{side, {PICK_KIND_EXTENTS, -1}}, {dot, {PICK_KIND_EXTENTS, -1}}}, true, true, false, true,
         false},
        {"a solid", {{solid, {PICK_KIND_EXTENTS, -1}}}, false, false, true, true, true},
        {"a mesh", {{net, {PICK_KIND_EXTENTS, -1}}}, false, false, false, true, true},
        {"a plane surface", {{flat, {PICK_KIND_EXTENTS, -1}}}, true, false, false, true, true},
        {"a free-form surface", {{skin, {PICK_KIND_EXTENTS, -1}}}, false, false, false, true, true},
        {"a line", {{side, {PICK_KIND_EXTENTS, -1}}}, false, false, false, true, false},
        {"a line's end point", {{side, {PICK_KIND_DEF_POINTS, 1}}}, true, false, false, true, false},
        {"the line again", {{side, {PICK_KIND_EXTENTS, -1}}}, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        // Cases share one selection, so it is emptied first. The last case picks the whole line
        // again after its end point was picked, which shows that the earlier kind of pick leaves
        // nothing behind.
        selection.DeSelect(0);
        for (const auto& [e, how] : c.records) pick(e, how.first, how.second);
        // The states are worked out in this call, so it has to come after the picks and before the
        // first check.
        VERIFY_SetMenu();
        EXPECT_EQ(enabled(1), c.coordinates) << c.what;
        EXPECT_EQ(enabled(4), c.distance) << c.what;
        EXPECT_EQ(enabled(8), c.volume) << c.what;
        EXPECT_EQ(enabled(17), c.validation) << c.what;
        EXPECT_EQ(analysisEntry(4), c.analysis) << c.what;
        EXPECT_EQ(analysisEntry(5), c.analysis) << c.what;
        // No display flag is set in this test, so neither check mark may appear, whatever is
        // selected.
        EXPECT_FALSE(checked(12)) << c.what;
        EXPECT_FALSE(checked(13)) << c.what;
    }
}

TEST_F(VerifyMenuTest, TheChecksFollowTheFirstShownSelectedObject)
{
    LineClass* hidden = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* first = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    LineClass* second = line(Pt3D(0, 2, 0), Pt3D(1, 2, 0));
    // The hidden line carries both flags and the two shown lines one different flag apiece, so the
    // pair of check marks tells which line was read. Had the hidden one counted, both marks would
    // be on and either branch below would fail.
    hidden->m_flags.displayFlags = DISPLAY_ShowDirection | DISPLAY_ShowCurvature;
    hidden->m_flags.shown = 0;
    second->m_flags.displayFlags = DISPLAY_ShowDirection;
    first->m_flags.displayFlags = DISPLAY_ShowCurvature;
    for (EntData* e : {static_cast<EntData*>(hidden), static_cast<EntData*>(first), static_cast<EntData*>(second)})
        pick(e);
    // The list's order decides which object is first.
    const EntData* firstInList = doc.GetFirstData();
    VERIFY_SetMenu();
    if (firstInList == second) {
        EXPECT_TRUE(checked(12));
        EXPECT_FALSE(checked(13));
    } else {
        EXPECT_FALSE(checked(12)) << "the hidden line does not count";
        EXPECT_TRUE(checked(13));
    }
}

TEST_F(VerifyMenuTest, NormalsTakeOneStateAndCurvatureFlipsEachObject)
{
    LineClass* side = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* ring = add(new CircleClass(Pt3D(3, 0, 0), 1.0));
    MeshClass* net = mesh();
    PointClass* dot = point(Pt3D(5, 5, 5));
    // The line starts with its curvature on and the circle with none set, so a flip of each object
    // can be told from one common state.
    side->m_flags.displayFlags = DISPLAY_ShowCurvature;
    // The first shown, selected object decides the normals for all.
    EntData* first = doc.GetFirstData();
    // The flag is added with |= because the first object may be the line, whose curvature flag
    // must stay.
    first->m_flags.displayFlags |= DISPLAY_ShowDirection;
    for (EntData* e : std::vector<EntData*>{side, ring, net, dot}) pick(e);
    // Taken after the setup and before the first toggle; the last undo must lead back to these
    // values.
    const unsigned char before[4] = {bits(side), bits(ring), bits(net), bits(dot)};

    // The first object has its direction on, so the call turns it off for the line, the circle and
    // the mesh. Flipping each object by itself would instead have turned it on for those that
    // started without it.
    verify_normals();
    for (EntData* e : std::vector<EntData*>{side, ring, net})
        EXPECT_EQ(bits(e) & DISPLAY_ShowDirection, 0) << "all eligible objects take the first one's opposite";
    EXPECT_EQ(bits(dot), before[3]) << "a point takes no part";
    verify_normals();
    for (EntData* e : std::vector<EntData*>{side, ring, net})
        EXPECT_NE(bits(e) & DISPLAY_ShowDirection, 0) << "and back on together";
    EXPECT_TRUE(checked(12));

    // A second snapshot, since two normals toggles have run by now. Undoing the curvature toggle
    // must stop here and not at the first state.
    const unsigned char beforeCurvature[3] = {bits(side), bits(ring), bits(net)};
    verify_curvature();
    EXPECT_EQ(bits(side) & DISPLAY_ShowCurvature, 0) << "the line's plot goes";
    EXPECT_NE(bits(ring) & DISPLAY_ShowCurvature, 0) << "the circle's comes: the mix stays";
    EXPECT_EQ(bits(net), beforeCurvature[2]) << "a mesh has no curvature plot";
    EXPECT_EQ(bits(dot), before[3]);
    // Two normals toggles and one curvature toggle make three commands: one for a call, however
    // many objects it changes.
    EXPECT_EQ(undoList.UndoCount(), 3);
    EXPECT_STREQ(undoList.TopUndoCmd()->Name(), text(5198).c_str());

    // Each undo puts every object's bits back as they were.
    UNDO_UndoCmd(0);
    EXPECT_EQ(bits(side), beforeCurvature[0]);
    EXPECT_EQ(bits(ring), beforeCurvature[1]);
    // The two undos left take back the normals toggles, the later one first.
    UNDO_UndoCmd(0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(bits(side), before[0]);
    EXPECT_EQ(bits(ring), before[1]);
    EXPECT_EQ(bits(net), before[2]);
}

TEST_F(VerifyMenuTest, ATextAPointAndADimensionTakeNeitherMark)
{
    auto* label = new TextClass(Pt3D(0, 0, 0));
    label->SetTextType(TEXT_StickFont);
    label->SetText("A");
    add(label);
    DimenClass* dimension = add(new DimenClass());
    PointClass* dot = point(Pt3D(5, 5, 5));
    // None of the three can take a mark, so both toggles run on a selection that is not empty but
    // holds nothing for them to change.
    const std::vector<EntData*> objects{label, dimension, dot};
    for (EntData* e : objects) pick(e);

    verify_normals();
    verify_curvature();
    for (EntData* e : objects)
        EXPECT_EQ(bits(e) & (DISPLAY_ShowDirection | DISPLAY_ShowCurvature), 0) << "object of type " << e->m_flags.type;
    EXPECT_FALSE(checked(12));
    EXPECT_FALSE(checked(13));
}

TEST_F(VerifyMenuTest, TogglesWithNothingSelectedSaySoAndRecordNothing)
{
    LineClass* side = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Both functions have the same signature, so one loop can run them through a pointer. Nothing
    // is picked beforehand, though a line that could take the marks is in the drawing.
    for (auto toggle : {verify_normals, verify_curvature}) {
        toggle();
        EXPECT_EQ(prompt(), text(696));
        EXPECT_EQ(side->m_flags.displayFlags, 0);
    }
    // Read after both toggles, so neither may have left a command.
    EXPECT_EQ(undoList.UndoCount(), 0) << "no undo command";
}

// Every item ends with the prompt line's former text and the snapping as
// it was, also when its dialog is cancelled or it ends early.
TEST_F(VerifyMenuTest, EveryItemGivesThePromptAndTheSnapsBack)
{
    PointClass* dot = point(Pt3D(1, 2, 3));
    const struct {
        short item;
        bool select;
        // How many dialogs the item opens in this case; that many answers are queued. Item 1, for
        // example, opens one with the point selected and none without.
        int dialogs;
    } cases[] = {
        {1, true, 1},  {1, false, 0}, {2, false, 1}, {3, false, 1},  {4, false, 0}, {4, true, 0},
        {6, false, 0}, {8, false, 0}, {8, true, 0},  {9, false, 0},  {12, false, 0}, {12, true, 0},
        {13, true, 0}, {14, false, 1}, {17, false, 0}, {0, false, 0}, {5, false, 0}, {99, false, 0},
    };
    for (const auto& c : cases)
        for (short snapping : {0, 1}) {
            selection.DeSelect(0);
            if (c.select) pick(dot);
            // A text of the test's own, put back before each run, so that a prompt left over from
            // an item shows up as a difference.
            PROMPT_Message(1, 0, "Before the item");
            // Each case runs with snapping off and on. An item that ended by setting one fixed
            // state would fail in one of the two runs.
            snaps.EnableSnaps(0, snapping);
            std::vector<Step> steps;
            for (int i = 0; i < c.dialogs; ++i)
                steps.push_back([](qozDialog& d) {
                    // Cancel is pressed where the dialog has it, which covers the cancelled way
                    // out. A dialog without it is closed with OK.
                    if (d.FindControl(SYS_OID_CANCEL) != nullptr) push(d, SYS_OID_CANCEL);
                    else push(d, SYS_OID_OK);
                });
            // The answers have to be in place before the item starts, because its dialogs are
            // answered while the call below is still running.
            answer(steps);
            VERIFY_uio(c.item);
            EXPECT_EQ(prompt(), "Before the item") << "item " << c.item;
            EXPECT_EQ(snaps.SnapsEnabled(0), snapping) << "item " << c.item;
        }
}

}  // namespace

namespace {

// Regenerates as entity classes do, failing when told to.
class EditedEntity : public LineClass {
public:
    EditedEntity() : LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)) {}
    short Regen() override
    {
        // When the parents can't be brought up to date, the method gives up before it clears the
        // mark, so the object stays due.
        if (!LINK_RegenUpdateParents(this)) return 0;
        // The mark goes before `fails` is looked at, so a run that is told to fail has already
        // cleared it when it returns 0.
        m_flags.SetRegenDue(0);
        return fails ? 0 : 1;
    }
    // Can be switched between calls, so one object serves for both the failing and the working
    // case.
    bool fails = false;
};

TEST_F(VerifyMenuTest, AnEditedObjectIsRegeneratedAndItsDependantsWhenAsked)
{
    auto* edited = add(new EditedEntity);
    auto* dependant = add(new EditedEntity);
    // Makes the second object depend on the first: marking the first due further down marks the
    // second as well.
    LINK_AddPCLink(edited, dependant, LINK_SPATIAL, 0, 1);

    edited->fails = true;
    EXPECT_EQ(VERIFY_EditChanges(edited, 1), 0);
    EXPECT_EQ(edited->m_flags.regenDue, 1) << "left due for the next regeneration";
    edited->fails = false;
    // Both marks are cleared by hand so that the failed run above has no part in the next check.
    edited->m_flags.SetRegenDue(0);
    dependant->m_flags.SetRegenDue(0);

    EXPECT_EQ(VERIFY_EditChanges(edited, 0), 1);
    EXPECT_EQ(dependant->m_flags.regenDue, 0) << "only the object without the flag";

    LINK_SetRegenDue(0, edited);
    // Asserted before the call, since the 0 expected after it proves a regeneration only if the
    // mark was 1 to begin with.
    ASSERT_EQ(dependant->m_flags.regenDue, 1);
    EXPECT_NE(VERIFY_EditChanges(edited, 1), 0);
    EXPECT_EQ(dependant->m_flags.regenDue, 0);

    // The list of notes is shared, so older entries are dropped before the count of one is
    // checked.
    testing_support::notesShown().clear();
    // The hook closes the note that the failing dependant brings up during the call. It is taken
    // off again straight after, so later code runs without it.
    SYS_SetTickHook(testing_support::closeNote);
    dependant->fails = true;
    LINK_SetRegenDue(0, edited);
    EXPECT_EQ(VERIFY_EditChanges(edited, 1), 0) << "a dependant that fails";
    SYS_SetTickHook(nullptr);
    ASSERT_EQ(testing_support::notesShown().size(), 1u);
    EXPECT_EQ(testing_support::notesShown()[0], ISTR_Text(1627));
    // A null object is answered with 0, the same result as a failure.
    EXPECT_EQ(VERIFY_EditChanges(nullptr, 1), 0);
}

}  // namespace
