// The fixture of the dimension tools' tests: the dimensions' fixture (the
// shipped strings, a home of the test's own, inches) with an undo list, a
// selection, a layer table holding a "Dimension" layer, the QuickBar and
// the tools' state cleared before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/quickbar.h"
#include "dimensions/dimension_fixture.h"
#include "document/undo.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "input/selection.h"
#include "tools/dimensions/dimension_tool_services.h"

class DimensionToolsTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
        m_savedSelect = gSelect;
        gSelect = &m_select;
        m_savedUndo = undo;
        undo = &m_undo;
        UNDO_InstallHooks();
        m_savedLayers = layerlist;
        m_layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = m_layers.get();
        dimensionLayer = layerlist->AddLayerUser("Dimension", 0, 0);
        m_savedQBar = gQBar;
        gQBar = new QuickBarClass;
        DIMTOOLS_ClearSnaps();
        lastDim = nullptr;
    }
    void TearDown() override
    {
        DIMTOOLS_ClearSnaps();
        lastDim = nullptr;
        delete gQBar;
        gQBar = m_savedQBar;
        m_select.DeSelect(0);
        m_undo.Clear();
        layerlist = m_savedLayers;
        m_layers.reset();
        undo = m_savedUndo;
        gSelect = m_savedSelect;
        DimensionTest::TearDown();
    }
    long undoCommands() const { return m_undo.UndoCount(); }
    std::string topUndoName() const { return m_undo.TopUndoCmd() != nullptr ? m_undo.TopUndoCmd()->Name() : ""; }
    // The number of entities of the document.
    long documentCount() const
    {
        long n = 0;
        thelist->ForEachData([&n](EntData*) { ++n; });
        return n;
    }
    // How many parents the entity has by the link kind.
    static long parentsOf(EntData* e, short kind)
    {
        long n = 0;
        EntData* parent = nullptr;
        while (LINK_GetPLink(e->Links(), kind, n + 1, &parent)) ++n;
        return n;
    }
    // The QuickBar holds the entity, as a tool leaves it.
    void onQuickBar(EntData* e) { QBAR_Hilite(e); }
    // The tools' default texts and sizes as start-up sets them. Start-up
    // also loads the standards table, which the fixture starts without: it
    // goes again, so that the fixture's own table is put back over nothing.
    static void startUpDefaults()
    {
        DIMEN_InitDefaults();
        DIMEN_CleanUp();
    }

    uint16_t dimensionLayer = LAYER_None;
    UndoList m_undo;

private:
    SelectClass m_select;
    SelectClass* m_savedSelect = nullptr;
    UndoList* m_savedUndo = nullptr;
    LayerClass* m_savedLayers = nullptr;
    std::unique_ptr<LayerClass> m_layers;
    QuickBarClass* m_savedQBar = nullptr;
};
