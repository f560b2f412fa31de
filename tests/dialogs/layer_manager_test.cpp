// The layer manager page: the rows it builds for a kind filter and a display
// root, the walks of the displayed layers, lazy refreshes, deleting and
// adding layers, the presets and the viewer edition.
#include "dialogs/layer_manager.h"

#include <gtest/gtest.h>

#include "base/qoz_list.h"
#include "explorer_fixture.h"
#include "ui/input_dialogs.h"
#include "ui/list_controls.h"

using namespace kestro_test;

namespace {

// Fixture for the page tests. The layers come from the explorer fixture as ids (walls, north,
// windows and so on), and row(id) gives null for a layer that has no row, which the tests use to
// see what is displayed.
class LayerManagerTest : public ExplorerTest {
protected:
    // Follows the First/Next pair until LAYER_None. Next gets just the previous id, so both calls
    // need the same recursive flag and root, or the walk would change its scope half way.
    std::vector<uint16_t> walk(short recursive, uint16_t root)
    {
        std::vector<uint16_t> ids;
        for (uint16_t id = DELayerMgr_FirstDisplayed(recursive, root); id != LAYER_None;
             id = DELayerMgr_NextDisplayed(id, recursive, root))
            ids.push_back(id);
        return ids;
    }
    // Leaves a row that is selected already alone, so the inner assertion concerns a real change
    // of selection. A failed ASSERT ends this helper but not the calling test.
    void select(uint16_t id)
    {
        ASSERT_NE(row(id), nullptr) << id;
        if (!row(id)->IsSelected()) {
            ASSERT_TRUE(tree().SetCurSelect(row(id))) << id;
        }
    }
    std::string selectedLabel()
    {
        qozTreeItem* item = tree().GetCurSelect();
        return item != nullptr ? item->GetLabel() : "<none>";
    }
};

// The filter works as a bit mask: 1 shows Marks alone, 6 the other rows, 255 both groups and 0
// nothing. One dash in a label stands for one level below the top, so "--Windows" becomes
// "-Windows" once Walls is the display root and its children move to the top level.
TEST_F(LayerManagerTest, TheTreeShowsTheLayersOfTheFilteredKindsBelowTheDisplayRoot)
{
    openLayerPage();
    const struct {
        unsigned filter;
        bool wallsRoot;
        std::vector<std::string> rows;
    } cases[] = {
        {6, false, {"Construction", "Dimension", "Layer1", "Walls", "-North", "--Windows", "-South", "-Stairs", "Sketch A", "Roof"}},
        {255, false, {"Construction", "Dimension", "Layer1", "Walls", "-North", "--Windows", "-South", "-Stairs", "Marks", "Sketch A", "Roof"}},
        {1, false, {"Marks"}},
        {0, false, {}},
        {6, true, {"North", "-Windows", "South", "Stairs"}},
        {4, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << (c.wallsRoot ? " under Walls" : ""));
        // Root and filter are both set before the rows are read, because the expected rows depend
        // on the pair: filter 6 gives ten rows without a root and four under Walls.
        DELayerMgr_SetDisplayRoot(c.wallsRoot ? walls : 0, 0);
        DELayerMgr_SetDisplayTypeFilter(c.filter, 1);
        EXPECT_EQ(rowLabels(), c.rows);
    }
    // The refused id must leave the old root in place. That is Walls here, because the last case
    // of the table set it.
    EXPECT_EQ(DELayerMgr_SetDisplayRoot(900, 1), LAYER_None) << "a root that is no layer is refused";
    EXPECT_EQ(DELayerMgr_GetDisplayRoot(), walls);
}

// The root is not part of its own walk: from North the recursive walk yields Windows alone. Marks
// is missing from the lists because the walk covers displayed layers and not the whole layer tree.
TEST_F(LayerManagerTest, TheDisplayedLayersAreWalkedInPreOrderWithOrWithoutTheirBranches)
{
    openLayerPage();
    const struct {
        short recursive;
        uint16_t root;
        std::vector<uint16_t> ids;
    } cases[] = {
        {0, 0, {construction, dimension, layer1, walls, sketch, roof}},
        {1, 0, {construction, dimension, layer1, walls, north, windows, south, stairs, sketch, roof}},
        {0, walls, {north, south, stairs}},
        {1, walls, {north, windows, south, stairs}},
        {1, north, {windows}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "recursive " << c.recursive << " root " << c.root);
        EXPECT_EQ(walk(c.recursive, c.root), c.ids);
        // A fresh list for each case, so that nothing from the case before can be counted. The
        // returned count must agree with the walk, for example 10 for the recursive walk from root
        // 0 and 6 for the flat one.
        qozList all;
        EXPECT_EQ(DELayerMgr_AllDisplayed(all, c.recursive, c.root), long(c.ids.size()));
    }
    // Closes the explorer. From here on the functions have no page to ask and must still answer,
    // with LAYER_None and an empty filter.
    DLG_DesExplorer(0, 0);
    EXPECT_EQ(DELayerMgr_FirstDisplayed(1, 0), LAYER_None) << "without a page nothing is displayed";
    EXPECT_EQ(DELayerMgr_GetDisplayTypeFilter(), 0u);
}

TEST_F(LayerManagerTest, ARefreshWhileHiddenOrOnTheOtherTabWaitsForTheNextActivation)
{
    // The reference is used through both rounds, so neither hiding the explorer nor changing the
    // tab may destroy the page.
    qozDELayerMgrCtlPgC& page = openLayerPage();
    // Opened before the first refresh, so that the rebuild has an open row whose state it must
    // carry over to the new rows.
    row(walls)->OpenSubTree(1);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "hidden" : "other tab");
        const uint16_t added = layers->AddLayerUser(way == 0 ? "Attic" : "Cellar", 0, 0);
        if (way == 0)
            DLG_DesExplorer(-1, 0);
        else
            _pTheDesExplDlg->SetCurPage(qozDesignExplorerDlgC::kObjectsPageId);
        // Read after the page went out of sight, so the difference of one comes from the
        // DELayerMgr_Update call and not from hiding or switching.
        const long before = page.PendingRefreshes();
        DELayerMgr_Update(0);
        EXPECT_EQ(page.PendingRefreshes(), before + 1);
        EXPECT_EQ(row(added), nullptr) << "only marked";
        if (way == 0)
            DLG_DesExplorer(-2, 0);
        else
            _pTheDesExplDlg->SetCurPage(qozDesignExplorerDlgC::kLayerPageId);
        EXPECT_EQ(page.PendingRefreshes(), 0);
        EXPECT_NE(row(added), nullptr) << "rebuilt";
        EXPECT_TRUE(row(walls)->IsOpen()) << "rows opened before stay open";
    }
}

TEST_F(LayerManagerTest, ARefreshKeepsTheRowsWhileTheLayerTreeKeepsItsShapeAndRestylesThem)
{
    openLayerPage();
    // Kept to compare addresses: an equal pointer after the refresh shows that the row was
    // restyled and not replaced. It must not be used any more once the added layer below forces a
    // rebuild.
    qozTreeItem* before = row(roof);
    ASSERT_FALSE(before->QryStyle(TREE_STYLE_BOLD, 1));
    layers->SetWork(roof);
    DELayerMgr_Update(0);
    EXPECT_EQ(row(roof), before) << "the same row";
    EXPECT_TRUE(row(roof)->QryStyle(TREE_STYLE_BOLD, 1)) << "the new work layer's row is bold";
    EXPECT_FALSE(row(windows)->QryStyle(TREE_STYLE_BOLD, 1));
    layers->SetName(roof, "Top roof");
    DELayerMgr_Update(0);
    EXPECT_STREQ(row(roof)->GetLabel(), "Top roof");
    // A child under Roof changes the shape of the layer tree, which new names and a new work layer
    // do not, so this refresh cannot keep the old set of rows.
    const uint16_t added = layers->AddLayerUser("Attic", roof, 0);
    DELayerMgr_Update(0);
    ASSERT_NE(row(added), nullptr) << "a new layer: the rows are built again";
    EXPECT_EQ(row(added)->GetParentItem(), row(roof));
}

// The same five layers are tried in three ways, since each way reaches the deletion by its own
// path. Windows is the work layer, and North and Walls are the layers above it.
TEST_F(LayerManagerTest, TheButtonTheDeleteKeyAndTheRowMenuRefuseTheSameLayers)
{
    openLayerPage();
    // Walls and North are opened so that the rows nested in them, down to Windows, can be selected
    // like the top-level ones.
    row(walls)->OpenSubTree(1);
    row(north)->OpenSubTree(1);
    const uint16_t refused[] = {windows, north, walls, stairs, dimension};
    for (int way = 0; way < 3; ++way)
        for (uint16_t id : refused) {
            SCOPED_TRACE(testing::Message() << "way " << way << " layer " << layers->GetName(id));
            select(id);
            if (way == 0) {
                push(qozDELayerMgrCtlPgC::kDeleteLayerId);
            } else if (way == 1) {
                key(8);
            } else {
                qozTreeNotifyFlags flags = 0;
                DEMenu menu = row(id)->RowMenu();
                auto entry = std::find_if(menu.begin(), menu.end(), [](const DEMenuEntry& e) { return e.number == 6; });
                ASSERT_NE(entry, menu.end());
                EXPECT_FALSE(entry->enabled);
                // The command is sent although its entry is disabled, so the handler itself has to
                // refuse. The clear delete flag shows that the tree is not told to drop the row
                // either.
                row(id)->DoRowMenu(6, flags);
                EXPECT_EQ(flags & TREE_NOTIFY_DELETE_ITEM, 0u);
            }
            EXPECT_TRUE(layers->LayerExists(id));
            EXPECT_NE(row(id), nullptr);
        }
    // The dimension layer's delete button is off once it is selected.
    select(dimension);
    // The loop above ended on this same layer, so select() may find nothing to change. The event
    // is therefore sent to the dialog by hand, and the button is read after the dialog has handled
    // it.
    qozEventTreeSelChange changed(&tree(), row(dimension));
    _pTheDesExplDlg->SysDispatchEvent(_pTheDesExplDlg, tree().GetId(), changed);
    EXPECT_FALSE(enabled(_pDELayerMgrPg->Button(qozDELayerMgrCtlPgC::kDeleteLayerId)));
}

TEST_F(LayerManagerTest, AfterADeletionTheNextSiblingThePreviousOneOrTheParentIsSelected)
{
    // The layers are added before the page opens, so its first build already has rows for them.
    // Attic and Loft are siblings under Roof, and Vault is the single child of Cellar.
    const uint16_t attic = layers->AddLayerUser("Attic", roof, 0);
    const uint16_t loft = layers->AddLayerUser("Loft", roof, 0);
    const uint16_t cellar = layers->AddLayerUser("Cellar", 0, 0);
    const uint16_t vault = layers->AddLayerUser("Vault", cellar, 0);
    openLayerPage();
    row(roof)->OpenSubTree(1);
    row(cellar)->OpenSubTree(1);
    const struct {
        uint16_t root;
        uint16_t deleted;
        const char* selected;
    } cases[] = {
        {0, loft, "Attic"},    // the last of its siblings: the previous one
        {0, vault, "Cellar"},  // an only child: its parent
    };
    // The cases run on the same tree, one after the other. Deleting Loft leaves Attic in place,
    // and Attic serves as the display root further down.
    for (const auto& c : cases) {
        select(c.deleted);
        push(qozDELayerMgrCtlPgC::kDeleteLayerId);
        EXPECT_FALSE(layers->LayerExists(c.deleted));
        EXPECT_EQ(selectedLabel(), c.selected);
    }
    // Under a display root of one layer that layer is the only top-level row:
    // deleting it leaves nothing selected.
    const uint16_t only = layers->AddLayerUser("Only", attic, 0);
    DELayerMgr_SetDisplayRoot(attic, 1);
    select(only);
    push(qozDELayerMgrCtlPgC::kDeleteLayerId);
    EXPECT_FALSE(layers->LayerExists(only));
    EXPECT_EQ(selectedLabel(), "<none>");
}

// With no row selected there is no layer to put the new one under, so the display root takes that
// place.
TEST_F(LayerManagerTest, ANewSubLayerWithoutASelectedRowIsASelectedTopLevelLayerOfTheDisplayRoot)
{
    openLayerPage();
    DELayerMgr_SetDisplayRoot(walls, 1);
    tree().TreeCtrlData().ClrSelect();
    ASSERT_EQ(tree().GetCurSelect(), nullptr);
    push(qozDELayerMgrCtlPgC::kNewSubLayerId);
    qozTreeItem* made = tree().GetCurSelect();
    ASSERT_NE(made, nullptr);
    // The row carries its layer id in the item data pointer itself and not behind it, so the
    // pointer is converted to a number and cut to 16 bits.
    const auto id = uint16_t(reinterpret_cast<uintptr_t>(made->GetItemData()));
    // Layer tree and row tree differ here: the new layer is a child of Walls, but Walls has no row
    // of its own while it is the display root, so the new row has no parent item.
    EXPECT_EQ(layers->GetParent(id), walls);
    EXPECT_EQ(made->GetParentItem(), nullptr) << "a top-level row";
    EXPECT_TRUE(layers->IsTypeUser(id));
}

// ---------------------------------------------------------------- presets

class LayerPresetTest : public LayerManagerTest {
protected:
    // The page opens after the base has set up its layers, so the helpers below can use
    // _pDELayerMgrPg from the first line of a test.
    void SetUp() override
    {
        LayerManagerTest::SetUp();
        openLayerPage();
    }
    // Setting the item alone does not apply a preset; the selection event does, so it is sent by
    // hand. One test below leaves the event out on purpose.
    void choose(const char* name)
    {
        qozDropDownControl* list = _pDELayerMgrPg->PresetList();
        list->SetCurItem(name);
        qozEventBaseList e(EVT_LIST_SELCHANGE, list);
        _pTheDesExplDlg->SysDispatchEvent(_pTheDesExplDlg, list->GetId(), e);
    }
    // A user preset "Plan" with Roof hidden, made current.
    void makePlan()
    {
        // Hidden before the preset is made, because the new preset takes over the visibility the
        // layers have at that moment.
        layers->SetVisible(roof, 0);
        // The answers are queued before the push, since the push opens the name dialog and comes
        // back after it has been answered.
        answer({typeInto(qozInputStrDlgC::kEditId, "Plan"), pressButton(SYS_OID_OK)});
        push(qozDELayerMgrCtlPgC::kNewPresetId);
        ASSERT_EQ(layers->CurrentPreset(), "Plan");
    }
    bool button(unsigned id) { return enabled(_pDELayerMgrPg->Button(id)); }
};

TEST_F(LayerPresetTest, ChoosingTheCurrentPresetAgainChangesNothing)
{
    makePlan();
    // Makes the live state differ from the saved one. If choosing Plan again applied it, North
    // would be shown again, so the hidden layer tells doing nothing from applying the same preset
    // twice.
    layers->SetVisible(north, 0);
    choose("Plan");
    EXPECT_FALSE(layers->IsVisible(north)) << "the live state stays";
    EXPECT_EQ(layers->CurrentPreset(), "Plan");
}

TEST_F(LayerPresetTest, NamesTakenAlreadyAreRefusedWithTheirMessages)
{
    makePlan();
    // The first OK closes the name dialog and the second one the message about the name.
    answer({typeInto(qozInputStrDlgC::kEditId, "Default"), pressButton(SYS_OID_OK), pressButton(SYS_OID_OK)});
    push(qozDELayerMgrCtlPgC::kNewPresetId);
    EXPECT_EQ(shownText, "This name is already used by another Preset");
    EXPECT_EQ(layers->Presets().size(), 2u);
    // A rename to its own name is refused too.
    answer({pressButton(SYS_OID_OK), pressButton(SYS_OID_OK)});
    push(qozDELayerMgrCtlPgC::kRenamePresetId);
    EXPECT_EQ(shownText, ISTR_Text(6058));
    EXPECT_EQ(layers->CurrentPreset(), "Plan");
}

TEST_F(LayerPresetTest, TheAutomaticPresetIsNeitherDeletedNorRenamedAndItsButtonsAreOff)
{
    ASSERT_EQ(layers->CurrentPreset(), "Default");
    for (unsigned id : {qozDELayerMgrCtlPgC::kSavePresetId, qozDELayerMgrCtlPgC::kDeletePresetId,
                        qozDELayerMgrCtlPgC::kRenamePresetId})
        EXPECT_FALSE(button(id)) << id;
    const struct {
        unsigned button;
        unsigned message;
    } cases[] = {{qozDELayerMgrCtlPgC::kDeletePresetId, 6052}, {qozDELayerMgrCtlPgC::kRenamePresetId, 6061}};
    for (const auto& c : cases) {
        answer({pressButton(SYS_OID_OK)});
        // The push reaches the handler although the button is off, so the handler must refuse by
        // itself and say why.
        push(c.button);
        EXPECT_EQ(shownText, ISTR_Text(c.message));
        // An assertion rather than an expectation, because the next line reads element 0.
        ASSERT_EQ(layers->Presets().size(), 1u);
        EXPECT_EQ(layers->Presets()[0].Name(), "Default");
    }
}

TEST_F(LayerPresetTest, DeletingTheCurrentUserPresetAppliesTheAutomaticOneFirst)
{
    makePlan();
    // Makes sure that Plan is in force, otherwise a visible Roof at the end would prove nothing.
    ASSERT_FALSE(layers->IsVisible(roof));
    push(qozDELayerMgrCtlPgC::kDeletePresetId);
    EXPECT_TRUE(layers->IsVisible(roof)) << "the automatic preset's state came back";
    EXPECT_EQ(layers->FindPreset("Plan"), -1);
    EXPECT_EQ(layers->CurrentPreset(), "Default");
}

TEST_F(LayerPresetTest, DeletingAnotherPresetChangesNoLayer)
{
    makePlan();
    choose("Default");
    const bool roofShown = layers->IsVisible(roof);
    // Shows Plan in the drop-down without the selection event, so Default stays the current
    // preset. The delete button then acts on the preset shown and not on the current one.
    _pDELayerMgrPg->PresetList()->SetCurItem("Plan");
    push(qozDELayerMgrCtlPgC::kDeletePresetId);
    EXPECT_EQ(layers->IsVisible(roof), roofShown);
    EXPECT_EQ(layers->FindPreset("Plan"), -1);
    // Starts with a number that is no valid index here, so a call that leaves it untouched cannot
    // pass for the first preset.
    unsigned index = 99;
    _pDELayerMgrPg->PresetList()->GetCurItem(&index);
    EXPECT_EQ(index, 0u) << "the drop-down shows the first preset";
}

TEST_F(LayerPresetTest, HidingALayerUnderAUserPresetEnablesSaveAndSavingDisablesIt)
{
    makePlan();
    EXPECT_FALSE(button(qozDELayerMgrCtlPgC::kSavePresetId));
    qozTreeNotifyFlags flags = 0;
    // Goes through the row as a click does, because a change made on the page is what has to
    // switch the save button on.
    row(roof)->ClickZone(ZoneInfo::Visibility, flags);
    EXPECT_TRUE(button(qozDELayerMgrCtlPgC::kSavePresetId));
    push(qozDELayerMgrCtlPgC::kSavePresetId);
    EXPECT_FALSE(button(qozDELayerMgrCtlPgC::kSavePresetId));
    EXPECT_TRUE(button(qozDELayerMgrCtlPgC::kDeletePresetId));
}

// ---------------------------------------------------------------- viewer edition

TEST_F(LayerManagerTest, TheViewerEditionHasNoLayerOrPresetButtonsAndTellsOnceWhyLocksStay)
{
    // Set before the page opens, since the page decides while it is built which buttons it gets.
    rtiMgr.PushRuntimeFlavor(rtiShare);
    qozDELayerMgrCtlPgC& page = openLayerPage();
    // Relies on the button ids from kNewLayerId to kRenamePresetId following each other without a
    // gap.
    for (unsigned id = qozDELayerMgrCtlPgC::kNewLayerId; id <= qozDELayerMgrCtlPgC::kRenamePresetId; ++id)
        EXPECT_EQ(page.Button(id), nullptr) << id;
    EXPECT_NE(page.PresetList(), nullptr);
    qozRect treeBounds, tabClient;
    ASSERT_TRUE(_pTheDesExplDlg->GetControlBounds(qozDELayerMgrCtlPgC::kTreeId, treeBounds));
    ASSERT_TRUE(SYS_GetTabClient(_pTheDesExplDlg->TabControl()->GetSysObj(), tabClient));
    EXPECT_GE(treeBounds.bottom, tabClient.bottom - 1) << "the tree reaches the bottom";
    // A single answer for three clicks: the message may appear once, and the count of shown
    // dialogs checks it.
    answer({pressButton(SYS_OID_OK)});
    for (int click = 0; click < 3; ++click) {
        qozTreeNotifyFlags flags = 0;
        row(roof)->ClickZone(ZoneInfo::Lock, flags);
    }
    EXPECT_EQ(shows, 1) << "the first click shows the message, later ones only beep";
    EXPECT_FALSE(layers->IsLocked(roof));
    EXPECT_EQ(row(roof)->RowMenu().size(), 2u);
}

} // namespace
