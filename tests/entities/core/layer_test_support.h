// Shared by the layer tests: a document with a layer list, a strings table
// with readable layer texts, and hooks that count what the layers ask of the
// folders above.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entities/core/colour_table.h"
#include "entities/core/layers.h"
#include "entity_test_support.h"

namespace layer_testing {

using entity_testing::TestEntity;

struct Calls {
    int beeps = 0;
    int fileChanged = 0;
    int selectMask = 0;
    int undoOpen = 0;
    int undoSaved = 0;
    int undoClose = 0;
    int deselected = 0;
    // Keeps the codes in the order they came, so that a test can look at the latest one.
    std::vector<short> viewChanges;
    bool confirmAnswer = true;
    // False stands for a chooser closed without a choice; the layer passed in then stays as it
    // was.
    bool chooseAnswer = false;
    uint16_t chosen = LAYER_None;
};

// The hooks capture nothing and reach the counters of the running test through this pointer.
// TearDown sets it back to null.
inline Calls* g_calls = nullptr;

class LayerTest : public entity_testing::EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        std::vector<std::string> texts(7000);
        // Text numbers start at 1, the vector at 0: text 745 sits at index 744. A text without a
        // readable form shows its number, as in #12.
        for (unsigned i = 0; i < texts.size(); ++i) texts[i] = "#" + std::to_string(i + 1);
        texts[745 - 1] = "Unassigned";
        texts[2112 - 1] = "Layer";
        texts[3001 - 1] = "Work";
        texts[6054 - 1] = "Default";
        SS = new InternationalString(texts);
        g_calls = &m_calls;
        EntHooks& eh = ENT_Hooks();
        eh.beep = [](short) { ++g_calls->beeps; };
        eh.setFileChanged = [](short) { ++g_calls->fileChanged; };
        eh.deselectOne = [](EntData* e, short, short, short) {
            e->m_flags.selected = 0;
            ++g_calls->deselected;
        };
        LayerHooks& h = LAYER_Hooks();
        h = LayerHooks{};
        h.selectMaskUpdate = [](short) { ++g_calls->selectMask; };
        h.undoOpen = [](const char*) { ++g_calls->undoOpen; };
        h.undoSaveFlags = [](EntData*) { ++g_calls->undoSaved; };
        h.undoClose = [] { ++g_calls->undoClose; };
        h.viewChange = [](short code) { g_calls->viewChanges.push_back(code); };
        h.confirmDeleteLayer = [] { return g_calls->confirmAnswer; };
        h.chooseLayer = [](const char*, uint16_t* layer) {
            if (g_calls->chooseAnswer) *layer = g_calls->chosen;
            return g_calls->chooseAnswer;
        };
        rgbTable = new RGBTableClass();
        // The strings, the colour table and the document are in place before the list is made,
        // since building its default layers draws on them.
        thelist = &m_doc;
        m_layers = std::make_unique<LayerClass>(1);
        layerlist = m_layers.get();
        // Comes last, so that hook calls made while the list was built are not counted against the
        // test.
        m_calls = Calls{};
    }
    void TearDown() override
    {
        // The entities are freed while the layer list they refer to still exists.
        m_doc.FreeList(1);
        layerlist = nullptr;
        m_layers.reset();
        delete rgbTable;
        rgbTable = nullptr;
        LAYER_Hooks() = LayerHooks{};
        g_calls = nullptr;
        EntityTest::TearDown();
    }
    TestEntity* add(uint16_t layer, EntType type = ENT_LINE)
    {
        auto* e = new TestEntity(type);
        // Sets the field directly, so a test can place an entity on an id that no layer has.
        e->m_flags.layerId = layer;
        m_doc.Insert(e);
        return e;
    }
    std::string name(uint16_t id) const
    {
        // GetName gives null for an unknown id, from which no std::string may be made.
        const char* n = m_layers->GetName(id);
        return n != nullptr ? n : "<none>";
    }

    Calls m_calls;
    EntListClass m_doc;
    std::unique_ptr<LayerClass> m_layers;
};

}  // namespace layer_testing
