// What the rest of the program does with decals, run on real ones: a solid's
// history container takes over the decals of its chain, a placed decal
// offers its location (and with show points its wrap centre) to snapping,
// and a moved or changed decal is undone and redone.
#include <gtest/gtest.h>

#include <memory>

#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "entities/solids/regen_fixture.h"
#include "entities/solids/solid_regen.h"
#include "document/undo.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "render/decal.h"
#include "library_regen_fixture.h"
#include "render_testing.h"

namespace {

using namespace render_testing;

// The tests share onTop(), which puts a decal on a block of the fixture's document. From there
// each one drives another part of the program: the container, the undo list, the snap cache or the
// clipboard. The document holds the entities, so the tests keep bare pointers and delete none of
// them.
class DecalLinks : public LibraryRegenTest {
protected:
    // Places a decal at the middle of the block's top face, the plane whose direction is (0, 0,
    // 1). Inserting and linking come before Regen(), which looks for the face on the linked
    // parent. The checks here are EXPECT, since an ASSERT cannot stand in a function that returns
    // a value.
    qozRenderDecal* onTop(SolidClass* base)
    {
        long top = -1;
        for (long id : base->data.faceIds) {
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(base, id, &p, &d, &r1, &r2, nullptr) == 1 && V3Dist2Pts(d, Pt3D(0, 0, 1)) < 1e-9)
                top = id;
        }
        auto* decal = new qozRenderDecal();
        doc.Insert(decal);
        LINK_AddPCLink(base, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        decal->Data().faceId = top;
        decal->Data().u = decal->Data().v = 1000.5;
        EXPECT_EQ(decal->Regen(), 1);
        return decal;
    }
};

TEST_F(DecalLinks, TheHistoryContainerTakesOverTheDecalAndItStaysOnItsFace)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    qozRenderDecal* decal = onTop(base);
    const Pt3D location = decal->GetLocation();
    // The call does more than look up: onTop() linked the decal to the block, and afterwards its
    // first parent is the container.
    EntData* container = decal->_GetContainerParent();
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container, base);
    EXPECT_EQ(LINK_FirstPartnerOfKind(decal, LINK_DIR_PARENT, LINK_RENDER_DECAL), container);
    EXPECT_EQ(decal->_GetDisplayParent(), container);
    // The face must still be found although the decal's direct parent is now the container and not
    // the block.
    ASSERT_EQ(decal->Regen(), 1);
    EXPECT_LT(V3Dist2Pts(decal->GetLocation(), location), 1e-9);
}

// A decal moved on its face (its point record) and one changed as a whole
// (its full copy): the undo puts the old place back, the redo the new one,
// again and again.
TEST_F(DecalLinks, AMovedOrChangedDecalIsUndoneAndRedone)
{
    struct Case {
        const char* name;
        UndoActionType record;
        // True when the rotation is changed as well as the place. That needs the full copy, so the
        // moved case leaves the rotation alone.
        bool wholeChange;
    };
    const Case cases[] = {{"moved", UndoActionType(1), false}, {"changed", UndoActionType(6), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* base = box(Pt3D(0, 0, 0), 2);
        qozRenderDecal* decal = onTop(base);
        const DecalData before = decal->Data();
        ASSERT_EQ(undoList.InitList("Move Decal"), 1);
        // The state is recorded before the fields are changed, between InitList and CloseList.
        // Recorded later, it would hold the new values and the undo would change nothing.
        decal->Undo(c.record, 0);
        // u and v move in opposite directions from 1000.5, so values put back in the wrong order
        // would show.
        decal->Data().u = 1000.25;
        decal->Data().v = 1000.75;
        if (c.wholeChange) decal->Data().rotation = before.rotation + 30.0;
        undoList.CloseList();
        const DecalData after = decal->Data();

        // The second round shows that a redo leaves behind what the next undo needs, and the other
        // way round.
        for (int round = 0; round < 2; ++round) {
            UNDO_UndoCmd(0);
            EXPECT_EQ(decal->Data().faceId, before.faceId);
            EXPECT_EQ(decal->Data().u, before.u);
            EXPECT_EQ(decal->Data().v, before.v);
            EXPECT_EQ(decal->Data().rotation, before.rotation);
            UNDO_RedoCmd(0);
            EXPECT_EQ(decal->Data().faceId, after.faceId) << "round " << round;
            EXPECT_EQ(decal->Data().u, after.u) << "the redo puts the decal at the moved place again";
            EXPECT_EQ(decal->Data().v, after.v);
            EXPECT_EQ(decal->Data().rotation, after.rotation);
        }
        // The next case starts with an empty undo list, so its undo cannot reach the decal of this
        // one.
        undoList.Clear();
    }
}

TEST_F(DecalLinks, APlacedDecalSnapsAtItsLocationAndWithShowPointsAtItsWrapCentre)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    qozRenderDecal* decal = onTop(base);
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        // Sets the whole flag word, so show points is the only display flag in the second round
        // and none is set in the first. The update after it is what brings the cache in line with
        // the flags.
        decal->m_flags.displayFlags = show ? DISPLAY_ShowPoints : 0;
        SNAP_UpdateEntity(decal);
        SCObjectData* cache = SNAP_GetSCData(decal, 0);
        ASSERT_NE(cache, nullptr);
        long count = 0;
        const Pt3D* at = SNAP_GetSCPoints(cache, SK_DefPoint, nullptr, &count);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(count, 1);
        EXPECT_LT(V3Dist2Pts(at[0], decal->GetLocation()), 1e-12);
        count = 0;
        const Pt3D* centre = SNAP_GetSCPoints(cache, SK_Center, nullptr, &count);
        if (show) {
            ASSERT_NE(centre, nullptr);
            EXPECT_LT(V3Dist2Pts(centre[0], decal->GetWrapCenter()), 1e-12);
        } else {
            // Without show points the cache has no centre at all, rather than one with a count of
            // zero.
            EXPECT_EQ(centre, nullptr);
        }
    }
    // Made here without the snap slots that free it with the decal.
    SC_FreeSCData(static_cast<SCObjectData*>(decal->m_snapData));
    // The decal stays in the document after the test, so it must not keep a pointer to the freed
    // data.
    decal->m_snapData = nullptr;
}

} // namespace

#include "tools/entities/clipboard.h"

namespace {

// Collects the entities of one type that are not marked deleted, in list order. The pointers still
// belong to the list and are valid only as long as it keeps them.
std::vector<EntData*> ofType(EntListClass& list, EntType type)
{
    std::vector<EntData*> out;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted) out.push_back(el->Data());
    return out;
}

TEST_F(DecalLinks, ACopiedSolidAndDecalArePastedWithTheDecalOnThePastedSolid)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    qozRenderDecal* decal = onTop(base);
    const Pt3D location = decal->GetLocation();
    for (EntData* e : {static_cast<EntData*>(base), static_cast<EntData*>(decal)}) {
        // ENTLIST_Copy is handed no entities, so these flags mark the two to be copied.
        e->m_flags.selected = 1;
        e->m_flags.displayed = 1;
    }
    ENTLIST_Copy(0);
    EntListClass& clip = *ENT_State().clipboard;
    // Both sizes are asserted before element 0 is taken below.
    ASSERT_EQ(ofType(clip, ENT_RENDER_DECAL).size(), 1u);
    ASSERT_EQ(ofType(clip, ENT_SOLID).size(), 1u);
    EntData* clipDecal = ofType(clip, ENT_RENDER_DECAL)[0];
    EntData* clipSolid = ofType(clip, ENT_SOLID)[0];
    // Within the clipboard, both ways; nothing of the document names it.
    EXPECT_EQ(LINK_FirstPartnerOfKind(clipDecal, LINK_DIR_PARENT, LINK_RENDER_DECAL), clipSolid);
    EXPECT_EQ(LINK_CountLinks(clipSolid, LINK_DIR_CHILD, LINK_RENDER_DECAL), 1);
    EXPECT_EQ(LINK_CountLinks(base, LINK_DIR_CHILD, LINK_RENDER_DECAL), 1) << "the document's block lists its own decal only";
    // The originals are unmarked before the paste, so it does not start with them still selected.
    for (EntData* e : {static_cast<EntData*>(base), static_cast<EntData*>(decal)}) e->m_flags.selected = 0;

    ENTLIST_Paste(1);
    const std::vector<EntData*> decals = ofType(doc, ENT_RENDER_DECAL), solids = ofType(doc, ENT_SOLID);
    ASSERT_EQ(decals.size(), 2u);
    // The order of the two decals in the document is not relied on: whichever is not the original
    // is the pasted one.
    auto* pasted = dynamic_cast<qozRenderDecal*>(decals[0] == decal ? decals[1] : decals[0]);
    ASSERT_NE(pasted, nullptr);
    EntData* pastedBody = LINK_FirstPartnerOfKind(pasted, LINK_DIR_PARENT, LINK_RENDER_DECAL);
    ASSERT_NE(pastedBody, nullptr) << "the pasted decal hangs on a body";
    // The link must lead to the new body, neither back to the original nor into the clipboard,
    // whose entities are freed at the end.
    EXPECT_NE(pastedBody, base);
    EXPECT_NE(pastedBody, clipSolid);
    EXPECT_TRUE(doc.Contains(pastedBody));
    // The copied face id must be found on the pasted block. The paste moved nothing, so the place
    // is the original's.
    EXPECT_EQ(pasted->Regen(), 1) << "placed on the pasted block's face";
    EXPECT_LT(V3Dist2Pts(pasted->GetLocation(), location), 1e-9);
    // The first document's decal is unchanged.
    EXPECT_EQ(LINK_FirstPartnerOfKind(decal, LINK_DIR_PARENT, LINK_RENDER_DECAL), base);
    EXPECT_LT(V3Dist2Pts(decal->GetLocation(), location), 1e-12);
    // The clipboard is reached through ENT_State() and not through the fixture's document, so the
    // test empties it itself.
    clip.FreeList(1);
}

} // namespace
