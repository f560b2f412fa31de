/*
 * Runs the input folder's start-up and checks that the hook tables of other folders are filled and
 * that a repeated start-up creates nothing new. Those tables and the two singletons are shared by
 * the whole process, so the fixture copies the tables while it is being constructed, notes which
 * singletons are absent, and undoes both afterwards. The test goes from installing to making the
 * snap engine, then through a table of slots, and ends with a second install.
 */
#include <gtest/gtest.h>

#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "input/input_install.h"
#include "input/pick_object_dialog.h"
#include "input/selection.h"
#include "input/snap_points.h"
#include "base/prefs_assistant.h"
#include "input/snap_engine.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/validation_log_dialog.h"

namespace {

// Start-up's slots and singletons stay the program's for its life; the test
// puts the slots back as they were and frees what it made, so that a test
// after it in the same process starts as it would alone.
class InputInstallTest : public ::testing::Test {
protected:
    // Records whether each singleton is missing before the test body runs. One that already exists
    // was made elsewhere and must survive this test.
    void SetUp() override
    {
        madeSelection = gSelect == nullptr;
        madeCursor = SmartCursor == nullptr;
    }
    // Writes the saved copies back through the references the accessors return, then frees the
    // singletons. By the time those are deleted, the tables no longer hold what this test
    // installed.
    void TearDown() override
    {
        ENT_Hooks() = ent;
        WINDOW_Hooks() = window;
        VIEW_Upcalls() = viewUpcalls;
        VIEW_Hooks() = view;
        EDIT_Hooks() = edit;
        VALOBJ_Hooks() = validation;
        SNAP_Hooks() = snap;
        SNAPPTS_Hooks() = snapPoints;
        DLGC_Hooks() = dialogs;
        LAYER_Hooks() = layers;
        PREFS_SnapEngineUpcalls() = engine;
        SELECT_Hooks() = select;
        PICKDLG_Hooks() = pick;
        // Setting the pointer to null after the delete matters as much as the delete: start-up and
        // the next SetUp both judge by this pointer whether a selection exists.
        if (madeSelection) {
            delete gSelect;
            gSelect = nullptr;
        }
        if (madeCursor) {
            delete SmartCursor;
            SmartCursor = nullptr;
        }
    }

    // These initialisers copy whole tables by value when the fixture object is built, which is
    // before SetUp and so before anything is installed. If start-up begins to fill another table,
    // it needs a copy here and a matching line in TearDown.
    const EntHooks ent = ENT_Hooks();
    const WindowHooks window = WINDOW_Hooks();
    const ViewUpcalls viewUpcalls = VIEW_Upcalls();
    const ViewHooks view = VIEW_Hooks();
    const EditControlHooks edit = EDIT_Hooks();
    const ValidationHooks validation = VALOBJ_Hooks();
    const SnapHooks snap = SNAP_Hooks();
    const SnapPointsHooks snapPoints = SNAPPTS_Hooks();
    const DialogUiHooks dialogs = DLGC_Hooks();
    const LayerHooks layers = LAYER_Hooks();
    const SnapEngineUpcalls engine = PREFS_SnapEngineUpcalls();
    const SelectHooks select = SELECT_Hooks();
    const PickObjectHooks pick = PICKDLG_Hooks();
    bool madeSelection = false;
    bool madeCursor = false;
};

} // namespace

// Start-up fills every slot through which the lower folders reach
// selection, picking, snapping and point input, and makes the selection;
// the drafting assistant is made once through the preferences' maker.
TEST_F(InputInstallTest, StartUpFillsEverySlotOfTheFolderAndMakesTheSingletons)
{
    INPUT_Install();
    // An assertion that stops the test, as the following steps build on what start-up made; the
    // same holds for the maker, which is called through its slot.
    ASSERT_NE(gSelect, nullptr);
    ASSERT_NE(PREFS_SnapEngineUpcalls().make, nullptr);
    // The engine is requested through the preferences' slot, the way the lower folder reaches it,
    // and not by naming the snap engine's own function.
    PREFS_SnapEngineUpcalls().make();
    ASSERT_NE(SmartCursor, nullptr);
    SCData* const made = SmartCursor;
    // Calling the maker again must leave the first engine in place, since other code may hold the
    // pointer.
    PREFS_SnapEngineUpcalls().make();
    EXPECT_EQ(SmartCursor, made) << "one engine";
    // A new engine starts with snaps on and the grid filter off.
    EXPECT_EQ(SmartCursor->SnapsEnabled(1), 1);
    EXPECT_EQ(SmartCursor->GetFilterOption(SK_Grid), 0);

    // References to the live tables, so the checks below see what start-up wrote.
    const EntHooks& e = ENT_Hooks();
    const WindowHooks& w = WINDOW_Hooks();
    const ViewUpcalls& vu = VIEW_Upcalls();
    // Each row stores the result of its null check together with a name for the failure message. A
    // slot newly filled by start-up needs its own row to be covered.
    const struct {
        const char* name;
        bool set;
    } slots[] = {
        {"snapUpdateEntity", e.snapUpdateEntity != nullptr},
        {"snapEnterRead", e.snapEnterRead != nullptr},
        {"freeSnapData", e.freeSnapData != nullptr},
        {"snapForget", e.snapForget != nullptr},
        {"deselectOne", e.deselectOne != nullptr},
        {"notifySelect", e.notifySelect != nullptr},
        {"removeFromSelectList", e.removeFromSelectList != nullptr},
        {"selectedCount", e.selectedCount != nullptr},
        {"selectedEntities", e.selectedEntities != nullptr},
        {"selectOne", e.selectOne != nullptr},
        {"pickAllowingLocked", e.pickAllowingLocked != nullptr},
        {"pickEntities", e.pickEntities != nullptr},
        {"setPickRecord", e.setPickRecord != nullptr},
        {"checkDefPtInBox", e.checkDefPtInBox != nullptr},
        {"checkDPtSegInBox", e.checkDPtSegInBox != nullptr},
        {"checkPtSegInBox", e.checkPtSegInBox != nullptr},
        {"pickDefPoints", e.pickDefPoints != nullptr},
        {"pickSegments", e.pickSegments != nullptr},
        {"drawEnds", e.drawEnds != nullptr},
        {"notImplemented", e.notImplemented != nullptr},
        {"snapInitCursor", w.snapInitCursor != nullptr},
        {"snapUpdateFile", w.snapUpdateFile != nullptr},
        {"clearSelectionTable", w.clearSelectionTable != nullptr},
        {"setSelectionActive", w.setSelectionActive != nullptr},
        {"initSnapCursor", vu.initSnapCursor != nullptr},
        {"snapCursor", vu.snapCursor != nullptr},
        {"getArea", vu.getArea != nullptr},
        {"getModelPts", VIEW_Hooks().getModelPts != nullptr},
        {"hasSelection", EDIT_Hooks().hasSelection != nullptr},
        {"deselectAll", EDIT_Hooks().deselectAll != nullptr},
        {"validation selectOne", VALOBJ_Hooks().selectOne != nullptr},
        {"snap palette refresh", SNAP_Hooks().filtersUpdate != nullptr},
        {"layer selectMaskUpdate", LAYER_Hooks().selectMaskUpdate != nullptr},
        {"input set updateSnapMasks", DLGC_Hooks().updateSnapMasks != nullptr},
        {"input set setSnapEntityFilter", DLGC_Hooks().setSnapEntityFilter != nullptr},
        {"input set pickModelPoints", DLGC_Hooks().pickModelPoints != nullptr},
        {"input set modelToPlane", DLGC_Hooks().modelToPlane != nullptr},
    };
    // A non-fatal check, so one run names every empty slot instead of stopping at the first.
    for (const auto& slot : slots) EXPECT_TRUE(slot.set) << slot.name;

    // A second start-up keeps the singletons.
    SelectClass* selection = gSelect;
    // Both pointers are taken before the second install; equal addresses afterwards show that
    // neither object was replaced.
    SCData* cursor = SmartCursor;
    INPUT_Install();
    EXPECT_EQ(gSelect, selection);
    EXPECT_EQ(SmartCursor, cursor);
}
