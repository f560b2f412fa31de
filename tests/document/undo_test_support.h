// The undo tests' document: real lines and a circle on real layers, the
// shipped strings, a fresh undo list with its slots installed, and a
// description of everything undo must give back.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "kernel/kernel_test_support.h"

namespace undo_testing {


// Everything of the document that undo must give back: per entity its
// standing, flags, points, class data and its links to live partners; per
// layer its place, name and states; the work layer.
inline std::string describe(bool withSelection = true)
{
    std::ostringstream out;
    // Twelve significant digits hide the rounding left by moving a point there and back: 0.1 + 0.2
    // prints as 0.3.
    out.precision(12);
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        const FlagData& f = e->m_flags;
        // Deleted entities wait in the list for undo; the user sees none.
        if (f.deleted != 0) continue;
        // Entities are printed in list order with their ids, so one that comes back at another
        // place or under another id counts as a difference. Without the selection a constant 0 is
        // printed, which keeps the two texts comparable.
        out << "#" << f.id << " t" << f.type << " s" << int(f.subType) << " L" << f.layerId << " o" << int(f.ownerKind) << " sel" << (withSelection ? int(f.selected) : 0) << " sh" << int(f.shown)
            << " df" << int(f.displayFlags) << " g" << int(f.groupSubType) << " w" << f.pen.GetWidth() << " c"
            << int(f.pen.GetRGB().red);
        for (long i = 0; i < e->GetNumDefPts(); ++i) {
            const Pt3D p = e->GetPts(i);
            out << " (" << p.x << "," << p.y << "," << p.z << ")";
        }
        if (f.type == ENT_KERNEL_CURVE) out << " r0 " << static_cast<ACurveClass*>(e)->m_r[0];
        if (f.type == ENT_CIRCLE) {
            auto* c = static_cast<CircleClass*>(e);
            out << " r" << c->Radius() << " a" << c->StartAngle() << "-" << c->EndAngle();
        }
        // A deleted partner is still in memory, so its link may remain in the chain; skipping it
        // makes the text the same as if the link were gone.
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
            if (r->partner != nullptr && r->partner->m_flags.deleted == 0)
                out << " link" << int(r->kind) << "/" << int(r->direction) << "->" << r->partner->m_flags.id;
        out << "\n";
    }
    for (uint16_t id = layerlist->FindFirst(LAYER_AnyType, 1, 0); id != LAYER_None;
         id = layerlist->FindNext(id, LAYER_AnyType, 1, 0))
        out << "layer " << id << " " << layerlist->GetName(id) << " parent " << layerlist->GetParent(id) << " vis "
            << layerlist->IsVisible(id) << "\n";
    out << "work " << layerlist->GetWork() << "\n";
    return out.str();
}

// Builds the global document afresh for each test and takes it down again. The entities and layers
// are public because the table's commands are plain lambdas that reach them through a reference to
// the fixture.
class UndoTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // The hook tables are copied before anything below changes them, so that TearDown can put
        // them back for other tests.
        m_ent = ENT_Hooks();
        m_layer = LAYER_Hooks();
        m_window = WINDOW_Hooks();
        ENT_ResetState();
        ENTU_ResetCurId();
        SS = new InternationalString(std::vector<std::string>{});
        ASSERT_TRUE(SS->LoadFile(KESTRO_SHIPPED_STRINGS));
        CIRCLE_InstallKind();
        thelist = new EntListClass;
        layerlist = new LayerClass(1);
        undo = new UndoList;
        UNDO_InstallHooks();
        // A failed check of the list is a failed test.
        QOZ_SetAssertionHandler([](const char* file, unsigned line, const char* expression) {
            ADD_FAILURE() << file << ":" << line << ": " << expression;
        });
        // The selection is the entities whose selected flag is set.
        ENT_Hooks().selectedEntities = [](qozList* list) {
            for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
                if (el->Data()->m_flags.selected && !el->Data()->m_flags.deleted) LINK_ListAdd(*list, el->Data());
        };
        // The lambda captures nothing, so the labels go to static strings. In menu 130 item 1 sets
        // the undo label and any other item the redo label; other menus are ignored.
        UNDO_Hooks().setMenuString = [](short menu, short item, const char* label) {
            if (menu == 130) (item == 1 ? s_undoLabel : s_redoLabel) = label;
        };
        layerA = layerlist->AddLayerUser("Walls", 0, 0);
        layerB = layerlist->AddLayerUser("Doors", 0, 0);
        // Line i runs from (i,0,0) to (i,5,1), so no two lines share their points and a mix-up
        // between them shows.
        for (int i = 0; i < 3; ++i) lines.push_back(add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 5, 1))));
        circle = new CircleClass;
        circle->Radius(2.0);
        Pt3D centre(1, 1, 0);
        circle->AssignPts(&centre, 1);
        add(circle);
        // Only the lines go on layerA. Nothing is put on layerB, which the case that deletes an
        // empty layer relies on.
        for (EntData* e : lines) e->SetLayerId(layerA);
    }
    void TearDown() override
    {
        // The undo list goes first, while the entities and layers it recorded still exist. The
        // hooks are put back only after all these objects are gone.
        delete undo;
        undo = nullptr;
        thelist->FreeList(1);
        delete thelist;
        thelist = nullptr;
        delete layerlist;
        layerlist = nullptr;
        delete SS;
        SS = nullptr;
        ENT_Hooks() = m_ent;
        LAYER_Hooks() = m_layer;
        WINDOW_Hooks() = m_window;
        // Unlike the three tables above, this one is not restored from a copy but reset to its
        // defaults.
        UNDO_Hooks() = UndoHooks{};
        QOZ_SetAssertionHandler(nullptr);
        ENT_RegisterKind(ENT_CIRCLE, nullptr);
        KernelTest::TearDown();
    }

public:
    // Returns the pointer it was given, so an entity can be made, inserted and kept in one
    // expression. Recording it for undo is left to the caller.
    EntData* add(EntData* e)
    {
        thelist->Insert(e);
        return e;
    }
    // A failed assertion here returns from open() alone, not from the test that called it.
    void open(const char* name = "Undo Test ") { ASSERT_EQ(undo->InitList(name, 1), 1); }

public:
    // These pointers only give access: TearDown frees the entities through thelist, never through
    // them.
    std::vector<EntData*> lines;
    CircleClass* circle = nullptr;
    // Stays null except in the case whose prepare step makes the curve.
    ACurveClass* acurve = nullptr;
    uint16_t layerA = 0, layerB = 0;
    static inline std::string s_undoLabel, s_redoLabel;

protected:
    EntHooks m_ent;
    LayerHooks m_layer;
    WindowHooks m_window;
};


}  // namespace undo_testing
