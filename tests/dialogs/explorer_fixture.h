// The fixture of the design explorer's tests: the program's shipped strings,
// the flagship edition, a document whose layer tree has three levels (a
// work, a locked, a hidden, a symbol and a sketch layer among them), and
// helpers that open the explorer on its layer page and find its rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "dialogs/design_explorer.h"
#include "dialogs/layer_manager.h"
#include "dialogs/layer_rows.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_test_support.h"
#include "entities/core/layers.h"
#include "platform/controls.h"
#include "tree_labels.h"
#include "ui/dialog_answerer.h"

namespace kestro_test {

class ExplorerTest : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        SS = &shipped;
        rtiMgr.PushRuntimeFlavor(rtiKestro);
        rgbTable = new RGBTableClass();
        thelist = &doc;
        layers = std::make_unique<LayerClass>(1);
        layerlist = layers.get();
        layers->SetDimLayer(dimension);
        walls = layers->AddLayerUser("Walls", 0, 0);
        north = layers->AddLayerUser("North", walls, 0);
        windows = layers->AddLayerUser("Windows", north, 0);
        south = layers->AddLayerUser("South", walls, 0);
        stairs = layers->AddLayerUser("Stairs", walls, 0);
        marks = layers->AddLayerSymbol("Marks", 0, 0);
        sketch = layers->AddLayerSketch("Sketch A", 0, 0);
        roof = layers->AddLayerUser("Roof", 0, 0);
        layers->SetWork(windows);
        layers->SetLocked(stairs, 1);
        layers->SetVisible(south, 0);
        layers->UpdateCurrentPreset(false);
        globals->curWindowId = 0;
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) {
            if (menu == 138 && item == 16)
                windowItemChecked() = on;
        };
        windowItemChecked() = false;
        DELAYER_ResetViewerMessages();
    }
    void TearDown() override
    {
        DLG_DesExplorer(0, 0);
        doc.FreeList(1);
        layerlist = nullptr;
        thelist = nullptr;
        layers.reset();
        delete rgbTable;
        rgbTable = nullptr;
        while (!rtiMgr.Empty())
            rtiMgr.PopRuntimeFlavor();
        DialogAnswerTest::TearDown();
    }

    static bool& windowItemChecked()
    {
        static bool checked = false;
        return checked;
    }

    // The explorer shown on its layer page.
    qozDELayerMgrCtlPgC& openLayerPage()
    {
        DLG_DesExplorer(1, qozDesignExplorerDlgC::kLayerPageId);
        EXPECT_NE(_pDELayerMgrPg, nullptr);
        return *_pDELayerMgrPg;
    }
    qozTreeControl& tree() { return *_pDELayerMgrPg->GetTreeLayers(); }
    qozDELayerTreeItem* row(uint16_t id)
    {
        auto* found = tree().TreeCtrlData().FindItem(reinterpret_cast<const void*>(uintptr_t(id)), 1, 1, 1);
        return dynamic_cast<qozDELayerTreeItem*>(found);
    }
    // The labels of the rows in pre-order, open or not ("-" before a sub-row
    // per level).
    std::vector<std::string> rowLabels() { return treeLabels(tree().TreeCtrlData()); }
    entity_testing::TestEntity* addEntity(uint16_t layer)
    {
        auto* e = new entity_testing::TestEntity(ENT_LINE);
        e->m_flags.layerId = layer;
        doc.Insert(e);
        return e;
    }
    static bool enabled(const qozControl* control)
    {
        ControlClass* rec = control != nullptr ? SYS_ControlRecord(control->GetSysObj()) : nullptr;
        if (rec != nullptr && rec->control != nullptr && !rec->isVirtualPushButton())
            return rec->control->enabled;
        return rec != nullptr && rec->enabled;
    }
    // A push of one of the page's buttons, as the dialog hears it.
    void push(unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT);
        _pTheDesExplDlg->SysDispatchEvent(_pTheDesExplDlg, id, hit);
    }
    // A key for the tree, as the dialog hears it.
    void key(unsigned char code)
    {
        qozEvent e(EVT_KEYDOWN, EVTGRP_MOUSEKEY);
        e.key = static_cast<char>(code);
        e.source = tree().GetSysObj();
        _pTheDesExplDlg->SysDispatchEvent(_pTheDesExplDlg, tree().GetId(), e);
    }

    InternationalString shipped;
    EntListClass doc;
    std::unique_ptr<LayerClass> layers;
    static constexpr uint16_t construction = 1, dimension = 2, layer1 = 3;
    uint16_t walls = 0, north = 0, windows = 0, south = 0, stairs = 0, marks = 0, sketch = 0, roof = 0;
};

} // namespace kestro_test
