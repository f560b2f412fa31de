/*
 * Checks where the status bar's boxes are drawn, which clicks they answer and what the layer menu
 * does. The fixture swaps window and layer hooks for lambdas that record into the running test's
 * Calls, and publishes a three-layer list through layerlist with the middle layer as work layer.
 * The click tests draw the boxes first, then send positions to WINDOW_SelectPopups and read the
 * result from the work layer and the recorded calls.
 */
#include "display/drawing_windows.h"

#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "program_windows_fixture.h"

namespace {

using program_windows::KeptMenu;
using program_windows::ProgramWindowsTest;
using program_windows::ShownMenu;

// The layer pop-up's menu id.
constexpr unsigned kLayerMenu = 222;

struct Box {
    short left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

struct Calls {
    std::vector<Box> buttons; // left, top, right, bottom
    std::vector<short> styles;
    int qbarClicks = 0;
    int layerPageUpdates = 0;
    int explorerOpened = 0;
};
// The hook lambdas capture nothing, so they reach the running test's record through this pointer.
// It is set from SetUp to TearDown; a recording hook called outside that span would dereference
// null.
Calls* gCalls = nullptr;

class StatusBarTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        gCalls = &calls;
        WindowHooks& h = WINDOW_Hooks();
        h.drawPopupButton = [](short l, short t, short r, short b, short style) {
            gCalls->buttons.push_back({l, t, r, b});
            gCalls->styles.push_back(style);
        };
        // The 7 differs from the 1 and 0 that the tests expect from WINDOW_SelectPopups itself, so
        // a result of 7 shows that this hook answered.
        h.qbarChkCplModeXY = [](short, short, short) -> short {
            ++gCalls->qbarClicks;
            return 7;
        };
        LAYER_Hooks().layerPageUpdate = [](short) { ++gCalls->layerPageUpdates; };
        h.designExplorer = [](short, short) { ++gCalls->explorerOpened; };
        layers = std::make_unique<LayerClass>(0);
        for (const char* name : {"Base", "Walls", "Roof"})
            ids.push_back(layers->AddLayerUser(name, 0, 0));
        layers->SetWork(ids[1]);
        layerlist = layers.get();
    }
    void TearDown() override
    {
        ENT_State().editingSymbol = false;
        LAYER_Hooks().layerPageUpdate = nullptr;
        layerlist = nullptr;
        gCalls = nullptr;
        ProgramWindowsTest::TearDown();
    }

    Calls calls;
    std::unique_ptr<LayerClass> layers;
    std::vector<uint16_t> ids;
};

TEST_F(StatusBarTest, TheStatusBarRunsAlongTheScreensBottomWithFourBoxes)
{
    EXPECT_EQ(contentOf(StatusWindowId), (host::Rect{0, kScreenHeight - 42, kScreenWidth, kScreenHeight}));
    WINDOW_DrawPopups();
    // Free memory, then the previous, next and work-layer boxes.
    EXPECT_EQ(calls.buttons, (std::vector<Box>{{0, 24, 70, 42}, {69, 24, 86, 42}, {284, 24, 300, 42}, {85, 24, 285, 42}}));
    EXPECT_EQ(calls.styles, std::vector<short>({0, 3, 4, 2}));
    // No coordinate of the box is 9, so the nines show that the call writes all four outputs.
    short l = 9, t = 9, r = 9, b = 9;
    WINDOW_GetPopLocation(1, &l, &t, &r, &b);
    EXPECT_EQ((Box{l, t, r, b}), (Box{0, 24, 70, 42}));
    WINDOW_GetPopLocation(2, &l, &t, &r, &b);
    EXPECT_EQ((Box{l, t, r, b}), (Box{0, 0, 0, 0}));
}

TEST_F(StatusBarTest, ClicksInTheBoxStripStepTheWorkLayerOnlyStrictlyInsideABox)
{
    WINDOW_DrawPopups();
    struct Case {
        short x, y;
        uint16_t work; // index into ids
        const char* what;
    };
    // The rows run in order on one layer list, so the work layer carries over: it starts at index
    // 1, stays there for two clicks, then goes to 0, 1 and 2. At x 69 the click also lies within
    // the free memory box, which leaves the layer alone.
    const Case cases[] = {
        {75, 23, 1, "in the strip above the boxes (their top edge is 24)"},
        {69, 30, 1, "on the previous box's left edge"},
        {75, 30, 0, "in the previous box"},
        {290, 30, 1, "in the next box"},
        {290, 30, 2, "in the next box again"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, c.x, c.y), 1) << c.what;
        EXPECT_EQ(layers->GetWork(), ids[c.work]) << c.what;
    }
    EXPECT_EQ(calls.qbarClicks, 0);
    // Above the strip the numeric entry bar answers; other windows are not ours.
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 75, 22), 7);
    // With the row at y 23 above, this bounds the strip: 23 still answers 1, while 22 and 42 reach
    // the entry bar.
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 290, 42), 7) << "below the strip";
    EXPECT_EQ(WINDOW_SelectPopups(PromptWindowId, 75, 30), 0);
    EXPECT_EQ(calls.qbarClicks, 2);
}

TEST_F(StatusBarTest, WhileASymbolIsEditedTheLayerBoxesChangeNothing)
{
    WINDOW_DrawPopups();
    ENT_State().editingSymbol = true;
    calls.buttons.clear();
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 75, 30), 1);
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 290, 30), 1);
    EXPECT_EQ(layers->GetWork(), ids[1]);
    // Two clicks at four boxes each make 8; the list was cleared after the first drawing.
    EXPECT_EQ(calls.buttons.size(), 8u) << "the boxes are drawn again after each click";

    // Stepping the layer from elsewhere redraws the boxes too.
    ENT_State().editingSymbol = false;
    WINDOW_InstallRedrawHooks();
    calls.buttons.clear();
    // With the argument 3 the work layer moves on by one, from ids[1] to ids[2].
    layers->IncrLayer(3);
    EXPECT_EQ(layers->GetWork(), ids[2]);
    EXPECT_GE(calls.buttons.size(), 4u);
    EXPECT_NE(VIEW_Upcalls().drawPopups, nullptr);
    EXPECT_NE(VIEW_Upcalls().clearAndDrawBorder, nullptr);
}

TEST_F(StatusBarTest, TheLayerMenuListsAtMost250LayersIndentedByDepth)
{
    const uint16_t child = layers->AddLayerUser("Doors", ids[1], 0);
    layers->AddLayerUser("Hinges", child, 0);
    KeptMenu small;
    unsigned count = 0;
    BuildSubLayers(small, 0, count, 0, LAYER_TypeUser);
    ASSERT_EQ(small.items.size(), 5u);
    EXPECT_EQ(count, 5u);
    // Children follow their parent directly, although Doors and Hinges were added after Roof, and
    // each level of depth adds three spaces. An item's number is its position from 1, while its
    // value holds the layer id.
    const std::vector<std::string> labels = {"Base", "Walls", "   Doors", "      Hinges", "Roof"};
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(small.items[i].label, labels[i]);
        EXPECT_EQ(small.items[i].number, i + 1);
        EXPECT_EQ(small.items[i].checked, i == 1) << "the work layer is checked";
    }
    EXPECT_EQ(small.items[2].value, child);

    for (int i = 0; i < 300; ++i)
        layers->AddLayerUser(("L" + std::to_string(i)).c_str(), 0, 0);
    KeptMenu big;
    count = 0;
    BuildSubLayers(big, 0, count, 0, LAYER_TypeUser);
    EXPECT_EQ(big.items.size(), 250u);
    EXPECT_EQ(count, 250u);
    // Five layers were there already, so 245 of the 300 new ones fit under the limit: L0 to L244.
    EXPECT_EQ(big.items.back().label, "L244");
}

TEST_F(StatusBarTest, TheLayerMenuMakesTheChosenLayerWorkOrAddsANewOne)
{
    WINDOW_DrawPopups();
    // Items: the three layers, a separator, the new layer, the design explorer.
    ShownMenu shown;
    scriptPopup(kLayerMenu, 3, &shown);
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 150, 30), 1);
    EXPECT_EQ(layers->GetWork(), ids[2]);
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"Base", "Walls", "Roof", "-", "#3466", "#1742"}));
    EXPECT_EQ(shown.checked[1], true);
    EXPECT_EQ(calls.layerPageUpdates, 1);

    scriptPopup(kLayerMenu, 5);
    WINDOW_SelectPopups(StatusWindowId, 150, 30);
    const uint16_t made = layers->GetWork();
    EXPECT_NE(made, ids[2]);
    EXPECT_EQ(layers->GetParent(made), 0);
    EXPECT_TRUE(layers->IsTypeUser(made));

    // The layer just added moves the later items down by one: four layers, the separator at 5, the
    // new layer at 6 and the explorer at 7.
    scriptPopup(kLayerMenu, 7);
    WINDOW_SelectPopups(StatusWindowId, 150, 30);
    EXPECT_EQ(calls.explorerOpened, 1);
}

} // namespace
