// A filleted block saved with the document writer to a file and opened
// again: the fillet rebuilds from the block's body (read back, or left out
// and rebuilt from its fields) with its volume and faces, and can be
// suppressed, brought back and have a suppress undone.
#include <cmath>
#include <cstdio>
#include <string>

#include "entities/solids/feature_params.h"
#include "document_fixture.h"

namespace {

class SolidDocumentTest : public solid_testing::DocumentTest {
protected:
    // The document's solids of a sub-type, in order.
    std::vector<SolidClass*> solids(unsigned char sub)
    {
        std::vector<SolidClass*> out;
        for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next())
            if (SolidClass* s = SOLID_Cast(el->Data()); s != nullptr && s->SubType() == sub && !s->m_flags.deleted)
                out.push_back(s);
        return out;
    }
    // A 2 x 2 x 2 block with its four top edges filleted at radius 0.25, the
    // fillet current.
    BlendSolidClass* filletedBlock()
    {
        SolidClass* base = box(Pt3D(0, 0, 0), 2);
        auto* fillet = new BlendSolidClass();
        fillet->m_flags.SetSubType(235);
        for (long id : base->data.edgeIds) {
            long type = 0, count = 0;
            Pt3D a, b, ta, tb;
            double length = 0;
            if (GEI_EdgeProperties(base, id, &type, &a, &b, &ta, &tb, &length, &count) != 0 &&
                std::fabs(a.z - 1) < 1e-9 && std::fabs(b.z - 1) < 1e-9)
                fillet->SetEdgeProperties(id, -1, -1, kRadius, 0);
        }
        fillet->data.values[0] = kRadius;
        fillet->data.options[3] = 22;  // one radius along each whole edge
        doc.Insert(fillet);
        LINK_AddPCLink(base, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
        EXPECT_EQ(fillet->Regen(), 1);
        fillet->SetEdgeFaceIds(0);
        return fillet;
    }
    static size_t faceCount(SolidClass* s)
    {
        s->SetEdgeFaceIds(0);
        return s->data.faceIds.size();
    }

    static constexpr double kRadius = 0.25;
};

struct RoundTrip {
    bool compact;
    char kind;
    // The block opened without a body (one left out or unreadable), to be
    // rebuilt from its fields.
    bool dropParentBody;
};

TEST_F(SolidDocumentTest, AReopenedFilletRebuildsSuppressesAndComesBack)
{
    const RoundTrip cases[] = {{false, 1, false}, {false, 2, false}, {true, 1, false}, {true, 2, false},
                               {false, 1, true}, {true, 2, true}};
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(testing::Message() << "compact " << c.compact << " kind " << int(c.kind) << " no parent body "
                                        << c.dropParentBody);
        ownPrefs.fileGroup->current.CompactFile = c.compact;
        doc.FreeList(1);
        BlendSolidClass* made = filletedBlock();
        const double volume = volumeOf(made);
        const size_t faces = faceCount(made);
        ASSERT_GT(volume, 7.85);
        ASSERT_LT(volume, 8);
        ASSERT_EQ(faces, 6u + 4u);

        ASSERT_TRUE(save(c.kind));
        doc.FreeList(1);
        ASSERT_TRUE(load(c.kind)) << FILEIO_LastDocumentError();
        ASSERT_EQ(solids(235).size(), 1u);
        ASSERT_EQ(solids(120).size(), 1u);
        SolidClass* fillet = solids(235).front();
        SolidClass* base = solids(120).front();
        if (c.dropParentBody) GEI_Delete(base);

        // Rebuilt as the design explorer rebuilds a feature, its parent not
        // touched first.
        fillet->m_flags.SetRegenDue(1);
        qozList list;
        LINK_ListAdd(list, fillet);
        ASSERT_EQ(FEATU_RegenSuppressedList(&list), 1) << (notes().empty() ? "" : notes().front());
        EXPECT_EQ(fillet->data.featureState, 0);
        EXPECT_NEAR(volumeOf(fillet), volume, 1e-9);
        EXPECT_EQ(faceCount(fillet), faces);

        // Suppressed: the block's body; back again: the fillet's.
        fillet->data.featureState = 1;
        fillet->m_flags.SetRegenDue(1);
        ASSERT_EQ(FEATU_RegenSuppressedList(&list), 1);
        EXPECT_NEAR(volumeOf(fillet), 8, 1e-9);
        fillet->data.featureState = 2;
        fillet->m_flags.SetRegenDue(1);
        ASSERT_EQ(FEATU_RegenSuppressedList(&list), 1) << (notes().empty() ? "" : notes().front());
        fillet->data.featureState = 0;
        EXPECT_NEAR(volumeOf(fillet), volume, 1e-9);
        EXPECT_EQ(faceCount(fillet), faces);

        // A suppress undone: the fillet is rebuilt with its own body.
        undoList.InitList("suppress");
        fillet->Undo(UNDO_MISC_DATA, 0);
        fillet->data.featureState = 1;
        undoList.CloseList();
        fillet->m_flags.SetRegenDue(1);
        ASSERT_EQ(FEATU_RegenSuppressedList(&list), 1);
        ASSERT_NEAR(volumeOf(fillet), 8, 1e-9);
        undoList.PerformUndo(0);
        EXPECT_EQ(fillet->data.featureState, 0);
        if (fillet->m_flags.regenDue) fillet->Regen();
        EXPECT_NEAR(volumeOf(fillet), volume, 1e-9);
        EXPECT_EQ(faceCount(fillet), faces);
        undoList.Clear();

        // The whole history from its first solid.
        base->m_flags.SetRegenDue(1);
        fillet->m_flags.SetRegenDue(1);
        ASSERT_EQ(FEATU_RegenTree(fillet, 0), 1) << (notes().empty() ? "" : notes().front());
        EXPECT_NEAR(volumeOf(fillet), volume, 1e-9);
        EXPECT_EQ(faceCount(fillet), faces);
        EXPECT_TRUE(notes().empty()) << notes().front();
        doc.FreeList(1);
    }
}

}  // namespace
