// The fixture of the editing tools' tests: the input pump's windows and
// script with a document of real curves regenerated through the kernel, the
// shipped strings, the selection hooks, an undo list for the drawing, and a
// snapshot of the document to compare before a command and after its undo.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "document/undo.h"
#include "edit/transform_engine.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "input/curve_document_fixture.h"
#include "support/closed_notes.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/dialog_routing.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace edit_testing {

using testing_support::closeNote;
using testing_support::notesShown;

// What a document holds, entity by entity: enough to tell that an undo gave
// back exactly what was there.
struct EntityState {
    const EntData* entity;
    EntType type;
    unsigned char subType, deleted, selected, ownerKind;
    uint16_t layer;
    long links;
    std::vector<Pt3D> points;
};

class EditTest : public pump_testing::CurveDocumentTest {
protected:
    void SetUp() override
    {
        CurveDocumentTest::SetUp();
        if (HasFatalFailure()) return;
        GEI_SetShowErrorDialog(0);
        xopt = 0;
        XFORM_ClearQueue();
        // Preferences of the test's own: dependants regenerate only when a
        // test asks for it, large moves are not questioned.
        savedPrefs = prefs;
        ownPrefs = std::make_unique<UserPrefs>();
        ownPrefs->generalGroup->AutoRegen = 0;
        prefs = ownPrefs.get();
        // The store loads the drafting assistant from the files: snapping stays off here.
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(1, 0);
    }
    void TearDown() override
    {
        XFORM_ClearQueue();
        prefs = savedPrefs;
        CurveDocumentTest::TearDown();
    }

    template <typename T>
    T* add(T* e)
    {
        e->Regen();
        thelist->Insert(e);
        return e;
    }
    void select(EntData* e) { gSelect->SelectOne(e, 0, 1, 0); }

    // The live entities, in document order.
    std::vector<EntData*> live() const
    {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) out.push_back(el->Data());
        return out;
    }

    std::vector<EntityState> snapshot() const
    {
        std::vector<EntityState> out;
        for (EntData* e : live()) {
            EntityState s{e, e->m_flags.type, e->m_flags.subType, e->m_flags.deleted, e->m_flags.selected,
                          e->m_flags.ownerKind, e->m_flags.layerId, LINK_CountLinks(e), {}};
            for (long i = 0; i < e->GetNumDefPts(); ++i) s.points.push_back(e->GetPts(i));
            out.push_back(s);
        }
        return out;
    }
    static void expectSame(const std::vector<EntityState>& got, const std::vector<EntityState>& want,
                           const char* what)
    {
        ASSERT_EQ(got.size(), want.size()) << what << ": the number of live entities";
        for (size_t i = 0; i < want.size(); ++i) {
            const EntityState &g = got[i], &w = want[i];
            EXPECT_EQ(g.entity, w.entity) << what << " #" << i;
            EXPECT_EQ(g.type, w.type) << what << " #" << i;
            EXPECT_EQ(g.subType, w.subType) << what << " #" << i;
            EXPECT_EQ(g.selected, w.selected) << what << " #" << i << " selected";
            EXPECT_EQ(g.ownerKind, w.ownerKind) << what << " #" << i;
            EXPECT_EQ(g.layer, w.layer) << what << " #" << i << " layer";
            EXPECT_EQ(g.links, w.links) << what << " #" << i << " links";
            ASSERT_EQ(g.points.size(), w.points.size()) << what << " #" << i;
            for (size_t k = 0; k < w.points.size(); ++k)
                EXPECT_NEAR((g.points[k] - w.points[k]).length(), 0, 1e-9) << what << " #" << i << " point " << k;
        }
    }

    // Runs a command as one undo command, then checks that undo gives back
    // the document as it was and redo the result again.
    template <typename Command>
    void expectUndoable(const char* what, Command command)
    {
        expectOneUndo(what, [&] {
            undoList.InitList("test", 1);
            command();
            undoList.CloseList();
        });
    }
    // Runs `run`, which must make exactly one undo command; undo gives back
    // the document as it was, redo the result again.
    template <typename Run>
    void expectOneUndo(const char* what, Run run)
    {
        const auto before = snapshot();
        const long depth = undoList.UndoCount();
        run();
        const auto after = snapshot();
        ASSERT_EQ(undoList.UndoCount(), depth + 1) << what << ": one undo command";
        UNDO_UndoCmd(0);
        expectSame(snapshot(), before, what);
        UNDO_RedoCmd(0);
        expectSame(snapshot(), after, what);
    }

    UserPrefs* savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> ownPrefs;
};

inline Matrix4 translation(double x, double y, double z)
{
    Matrix4 m;
    m.translate(x, y, z);
    m.Type(MAT_TYPE_TRANSLATION);
    return m;
}
inline Matrix4 rotationZ(double degrees) { return Matrix4().rotate(Pt3D(1, 2, 0), Pt3D(0, 0, 1), degrees); }

} // namespace edit_testing
