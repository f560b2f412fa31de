// The layer question as the program installs it: isolating a layer and the
// system dialogs' layer change ask through the change-layer dialog, which
// lists the part of the tree the design explorer's layer page shows.
#include "tools/entities/change_layer_command.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "display/window_hooks.h"
#include "entities/core/change_layer_dialog.h"
#include "entities/core/layers.h"
#include "input/shipped_pump_fixture.h"
#include "platform/dialog_routing.h"
#include "ui/list_controls.h"
#include "ui/system_dialogs.h"
#include "ui/user_objects.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

// Tests the layer question end to end: a test queues a scripted answer with whenDialog, then calls
// the command, which brings up the change-layer dialog and returns once the script has closed it.
// The title and the rows are recorded before the answer runs, so they can be checked after the
// command is back. The hook tables are global, so SetUp copies them before installing and TearDown
// puts the copies back.
class Ent2ChangeLayerTest : public pump_testing::ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the document is used.
        if (HasFatalFailure()) return;
        savedLayer = LAYER_Hooks();
        savedSysDlg = SYSDLG_Hooks();
        savedWindow = WINDOW_Hooks();
        CHANGELAYER_InstallHooks();
        ASSERT_EQ(layerlist, doc.layers.get());
        a = layerlist->AddLayerUser("A", 0, 0);
        // A1 is made under A, so a page rooted at A has exactly one row to show.
        a1 = layerlist->AddLayerUser("A1", a, 0);
        b = layerlist->AddLayerUser("B", 0, 0);
    }
    void TearDown() override
    {
        LAYER_Hooks() = savedLayer;
        SYSDLG_Hooks() = savedSysDlg;
        WINDOW_Hooks() = savedWindow;
        ShippedPumpTest::TearDown();
    }
    // The next change-layer dialog: its rows are noted, then `answer` runs.
    void whenDialog(std::function<void(qozChangeLayerDlgC&)> answer)
    {
        auto pending = std::make_shared<std::function<void(qozChangeLayerDlgC&)>>(std::move(answer));
        // The dialog may need several pump steps to appear, so eight steps look for it and those
        // that find nothing to do return.
        for (int i = 0; i < 8; ++i)
            then([this, pending] {
                auto* d = dynamic_cast<qozChangeLayerDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
                if (d == nullptr || !*pending) return;
                // The answer is taken out and the shared copy emptied before it runs, so the later
                // steps cannot answer twice.
                auto run = std::move(*pending);
                *pending = nullptr;
                char text[128] = {};
                d->GetText(text, short(sizeof text));
                title = text;
                rows.clear();
                unsigned count = 0;
                d->LayerList()->GetItemCount(&count);
                for (unsigned i = 0; i < count; ++i) {
                    unsigned value = 0;
                    // The user data of a row is its layer id, which is what the tests compare.
                    d->LayerList()->GetItemUserData(i, value);
                    rows.push_back(static_cast<uint16_t>(value));
                }
                run(*d);
            });
    }
    static void choose(qozChangeLayerDlgC& d, uint16_t layer)
    {
        unsigned index = 0;
        ASSERT_TRUE(d.LayerList()->SetCurItemByUserData(layer, index));
    }

    LayerHooks savedLayer;
    SystemDialogHooks savedSysDlg;
    WindowHooks savedWindow;
    uint16_t a = 0, a1 = 0, b = 0;
    std::string title;
    std::vector<uint16_t> rows;
};

TEST_F(Ent2ChangeLayerTest, IsolatingALayerAsksTheDialogAndCancelChangesNothing)
{
    layerlist->SetWork(a);
    whenDialog([this](qozChangeLayerDlgC& d) {
        choose(d, b);
        push(d, SYS_OID_OK);
    });
    ASSERT_TRUE(layerlist->IsolateLayer(0, 0));
    EXPECT_EQ(title, ISTR_Text(3465));
    EXPECT_EQ(layerlist->GetWork(), b);
    EXPECT_TRUE(layerlist->IsVisible(b));
    EXPECT_FALSE(layerlist->IsVisible(a));

    // Steps left over from the first answer are dropped before the cancel is queued.
    script.clear();
    whenDialog([](qozChangeLayerDlgC& d) { push(d, SYS_OID_CANCEL); });
    EXPECT_FALSE(layerlist->IsolateLayer(0, 0));
    EXPECT_EQ(layerlist->GetWork(), b);
}

TEST_F(Ent2ChangeLayerTest, TheListFollowsTheLayerPageAndTheSystemDialogsGetTheChosenId)
{
    // Without the page, every user layer; with it, the page's branch.
    struct Case {
        bool page;
        std::vector<uint16_t> rows;
    } cases[] = {{false, {}}, {true, {}}};
    cases[1].rows = {a1};
    for (Case& c : cases) {
        SCOPED_TRACE(c.page ? "page" : "no page");
        // A static can be used in a lambda that captures nothing, which lets the hook read the
        // root.
        static uint16_t root = 0;
        root = a;
        WINDOW_Hooks().layerPage = nullptr;
        if (c.page)
            WINDOW_Hooks().layerPage = [](unsigned short* r, unsigned* filter) {
                *r = root;
                *filter = LAYER_TypeUser;
                return true;
            };
        script.clear();
        // OK is pushed without choosing a row, so the result shows which layer the dialog had
        // preselected.
        whenDialog([](qozChangeLayerDlgC& d) { push(d, SYS_OID_OK); });
        short layer = static_cast<short>(c.page ? a1 : b);
        EXPECT_EQ(SYS_LayerChange("Layer", &layer), 1);
        EXPECT_EQ(layer, static_cast<short>(c.page ? a1 : b)) << "the caller's layer offered and kept";
        if (c.page) {
            EXPECT_EQ(rows, c.rows);
        } else {
            // A, A1 and B make three; the bound leaves room for layers the document already has.
            EXPECT_GE(rows.size(), 3u);
        }
    }
}

} // namespace
