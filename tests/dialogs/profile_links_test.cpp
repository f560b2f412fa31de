// The curve link commands of the objects tree: a network surface's curves
// added and removed with its U and V counts, a skin's profiles, all
// profiles replaced, and a curve of a symbol replaced.
#include "dialogs/profile_links.h"

#include <gtest/gtest.h>

#include <memory>

#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "entities/core/document_context.h"
#include "feature_tree_fixture.h"

using namespace feature_tree_testing;

namespace {

// Links curves to surfaces and symbols by hand, runs the commands that add, remove or replace
// those links, and then reads the link lists, the U and V counts and the undo count. A network
// surface keeps all its curves in one ordered list, U curves first, and S1 and S2 tell where the U
// part ends and how many V curves follow. The link order and these two counts therefore have to
// change together. The first group of tests uses surfaces outside the document, owned by the test,
// while the second class inserts a net into the document so that regeneration in the kernel can
// succeed or fail.
class ProfileLinksTest : public FeatureTreeTest {
protected:
    void TearDown() override
    {
        // The surfaces are the test's own: their links go before the curves.
        for (auto& s : surfaces)
            LINK_RemoveLinks(s.get(), 0, 0);
        surfaces.clear();
        FeatureTreeTest::TearDown();
    }
    // A surface of a kind built from curves, outside the document (so that
    // the link engine's regeneration leaves it as it is).
    ASurfClass* surface(unsigned char sub, const std::vector<EntData*>& curves, short kind)
    {
        // The vector owns the surface through a pointer, so the returned address stays valid when
        // the vector grows.
        surfaces.push_back(std::make_unique<ASurfClass>());
        ASurfClass* s = surfaces.back().get();
        s->m_flags.SetSubType(sub);
        // Orders start at 1 and follow the sequence of `curves`.
        short order = 0;
        for (EntData* c : curves)
            LINK_AddPCLink(c, s, kind, ++order, LINK_CLASS_ORDINARY);
        return s;
    }
    // Three U lines across three V lines.
    ASurfClass* network()
    {
        // U curve i runs along y = i and V curve i along x = i, both from 0 to 2, so each pair
        // crosses at a grid point.
        for (int i = 0; i < 3; ++i) {
            u.push_back(line(Pt3D(0, i, 0), Pt3D(2, i, 0), ("U" + std::to_string(i + 1)).c_str()));
            v.push_back(line(Pt3D(i, 0, 0), Pt3D(i, 2, 0), ("V" + std::to_string(i + 1)).c_str()));
        }
        // U curves must come before V curves: positions 0 to 2 are U and 3 to 5 are V, which is
        // how the counts set below divide the list.
        std::vector<EntData*> all(u.begin(), u.end());
        all.insert(all.end(), v.begin(), v.end());
        ASurfClass* s = surface(ASURF_NET, all, LINK_SURFACE_NET);
        s->Block().S1 = 3;
        s->Block().S2 = 3;
        return s;
    }
    static std::vector<EntData*> parents(EntData* s, short kind)
    {
        // Keeps the sequence of the link list, so a position in the result can be compared with a
        // curve's place in the surface. Links in the other direction are skipped.
        std::vector<EntData*> out;
        for (SmartStruct* r = s->Links(); r != nullptr; r = r->next)
            if (r->direction == LINK_DIR_PARENT && (kind == LINK_ALL || r->kind == kind))
                out.push_back(r->partner);
        return out;
    }
    void press(unsigned button)
    {
        // Closes the next dialog with the given result, 1 for OK and 2 for Cancel.
        answer({[button](qozDialog& d) { d.Terminate(short(button)); }});
    }

    std::vector<std::unique_ptr<ASurfClass>> surfaces;
    std::vector<EntData*> u, v;
};

TEST_F(ProfileLinksTest, AddingAtTheFirstUCurveMakesTheNewCurveFirstOnOkAndPutsItAfterTheClickedCurveOnCancel)
{
    struct Case {
        short button;
        size_t position;
    } cases[] = {{1, 0}, {2, 1}};
    for (const Case& c : cases) {
        // The makers append to these members. Without clearing them, u[0] in the second pass would
        // still be a curve of the first net.
        u.clear(), v.clear();
        ASurfClass* s = network();
        EntData* added = line(Pt3D(0, 0.5, 0), Pt3D(2, 0.5, 0), "New");
        press(c.button);
        EXPECT_EQ(DEPROF_AddOneCurve(u[0], added), 1);
        EXPECT_EQ(shows > 0, true) << "asked";
        const std::vector<EntData*> curves = parents(s, LINK_SURFACE_NET);
        // Six original curves and the new one.
        ASSERT_EQ(curves.size(), 7u);
        EXPECT_EQ(curves[c.position], added) << "button " << c.button;
        // Only the count of the direction that was clicked grows, from 3 to 4.
        EXPECT_EQ(s->Block().S1, 4);
        EXPECT_EQ(s->Block().S2, 3);
        EXPECT_NE(LINK_GetLinkFromObjects(added, s), nullptr) << "linked both ways";
    }
}

TEST_F(ProfileLinksTest, AddingAtTheFirstVCurveWithOkMakesTheNewCurveTheFirstVCurve)
{
    ASurfClass* s = network();
    EntData* added = line(Pt3D(0.5, 0, 0), Pt3D(0.5, 2, 0), "New");
    press(1);
    EXPECT_EQ(DEPROF_AddOneCurve(v[0], added), 1);
    const std::vector<EntData*> curves = parents(s, LINK_SURFACE_NET);
    ASSERT_EQ(curves.size(), 7u);
    // Index 3 is the first place after the three U curves. S1 has to stay 3, or the new curve
    // would be taken for a U curve.
    EXPECT_EQ(curves[3], added);
    EXPECT_EQ(s->Block().S1, 3);
    EXPECT_EQ(s->Block().S2, 4);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(ProfileLinksTest, RemovingCurvesKeepsTwoInEachDirectionAndTwoProfilesInASkin)
{
    ASurfClass* net = network();
    EXPECT_EQ(RemoveOneCurve(u[2], net), 1);
    EXPECT_EQ(net->Block().S1, 2);
    EXPECT_EQ(parents(net, LINK_SURFACE_NET).size(), 5u);
    // The limit applies to each direction separately: V still has three curves, yet the removal
    // from U is refused with 0 and changes nothing.
    EXPECT_EQ(RemoveOneCurve(u[1], net), 0) << "U is already 2";
    EXPECT_EQ(net->Block().S1, 2);
    EntData* a = line(Pt3D(0, 0, 1), Pt3D(1, 0, 1), "A");
    EntData* b = line(Pt3D(0, 1, 1), Pt3D(1, 1, 1), "B");
    ASurfClass* skin = surface(ASURF_SKIN, {a, b}, LINK_SURFACE_SKIN);
    // Taken after the removal from the net, so the comparison covers the refused skin command
    // alone.
    const long before = undoCount();
    EXPECT_EQ(RemoveOneCurve(a, skin), 0);
    EXPECT_EQ(parents(skin, LINK_SURFACE_SKIN).size(), 2u);
    EXPECT_EQ(undoCount(), before) << "nothing recorded";
}

TEST_F(ProfileLinksTest, ReplacingTheProfilesByThreeCurvesLinksThemInOrderAndDropsEveryFormerParent)
{
    EntData* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    EntData* b = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), "B");
    EntData* guide = line(Pt3D(0, 0, 0), Pt3D(0, 1, 0), "Guide");
    ASurfClass* s = surface(11, {a, b}, LINK_SURFACE_SKIN);
    // A link of a different kind is added so that the test can tell replacing all parents from
    // replacing the skin profiles only.
    LINK_AddPCLink(guide, s, LINK_SURFACE_GUIDECURVE, 0, LINK_CLASS_ORDINARY);
    std::vector<EntData*> picked{line(Pt3D(0, 0, 2), Pt3D(1, 0, 2), "P1"), line(Pt3D(0, 1, 2), Pt3D(1, 1, 2), "P2"),
                                 line(Pt3D(0, 2, 2), Pt3D(1, 2, 2), "P3")};
    EXPECT_EQ(DEPROF_ReplaceProfile(s, picked), 1);
    // Comparing links of every kind with the picked list checks the sequence and also that neither
    // the old profiles nor the guide remain.
    EXPECT_EQ(parents(s, LINK_ALL), picked);
    // The new links are numbered 1, 2, 3 without a gap, whatever orders the dropped links had.
    short order = 0;
    for (SmartStruct* r = s->Links(); r != nullptr; r = r->next) {
        EXPECT_EQ(r->order, ++order);
        EXPECT_EQ(r->kind, LINK_SURFACE_SKIN);
    }
    // Searched from the curves' side too, since a link is recorded at both of its ends.
    for (EntData* former : {a, b, guide})
        EXPECT_EQ(LINK_GetLinkFromObjects(former, s), nullptr);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(ProfileLinksTest, ProfilesAreNotAddedToASurfaceWithoutAParentLink)
{
    // With no curves given the surface has no parent link, and the command must refuse without
    // linking or recording anything.
    ASurfClass* s = surface(11, {}, LINK_SURFACE_SKIN);
    EntData* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    EXPECT_EQ(DEPROF_AddProfileCurves(s, {a}), 0);
    EXPECT_TRUE(parents(s, LINK_ALL).empty());
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(ProfileLinksTest, ReplacingACurveOfASymbolPutsThePickedObjectsInItAsOneUndoCommandAndLeavesTheClipboard)
{
    auto* symbol = new SymbolClass();
    symbol->SetName("Mark");
    doc.Insert(symbol);
    EntData* k = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), "Old");
    LINK_AddPCLink(k, symbol, LINK_SYMBOL, 0, LINK_CLASS_STRUCTURAL);
    EntData* e = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), "Picked");
    // One visible and one hidden layer, so that a change of visibility in either direction left
    // behind by the command would show.
    const uint16_t visible = layers->AddLayerUser("Shown", 0, 0);
    const uint16_t hidden = layers->AddLayerUser("Hidden", 0, 0);
    layers->SetVisible(hidden, 0);
    // The clipboard is global state and may not exist yet. It outlives this test, which is why it
    // is emptied again before the end.
    if (!ENT_State().clipboard)
        ENT_State().clipboard = std::make_unique<EntListClass>();
    EntListClass& clip = *ENT_State().clipboard;
    // A known line on the clipboard makes it visible whether the command added to, emptied or
    // replaced its contents.
    auto* onClipboard = new LineClass(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    clip.Insert(onClipboard);
    EXPECT_EQ(DEPROF_ReplaceOneCurve(k, nullptr, {e}), 1);
    EXPECT_NE(k->m_flags.deleted, 0) << "the replaced curve deleted";
    std::vector<EntData*> members = parents(symbol, LINK_SYMBOL);
    // The old curve is only flagged as deleted and keeps its link, so the symbol has two members:
    // the flagged one and the new copy. Undo can then bring the curve back by clearing the flag.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], k);
    EXPECT_NE(members[1], e) << "a copy of the picked object";
    EXPECT_EQ(members[1]->m_flags.type, ENT_LINE);
    EXPECT_EQ(members[1]->GetPts(0), e->GetPts(0));
    EXPECT_EQ(members[1]->LayerId(), SYMBOL_ConLayer());
    EXPECT_EQ(undoCount(), 1);
    EXPECT_TRUE(layers->IsVisible(visible));
    EXPECT_FALSE(layers->IsVisible(hidden));
    ASSERT_NE(clip.GetFirst(), nullptr);
    EXPECT_EQ(clip.GetFirst()->Data(), onClipboard);
    EXPECT_EQ(clip.GetFirst()->Next(), nullptr) << "the clipboard as it was";
    clip.FreeList(1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(k->m_flags.deleted, 0) << "undo brings the curve back";
}

} // namespace

namespace {

// A net of the document rebuilt through its curves: the regeneration that
// the curve commands run acts on it.
class ProfileLinksInDocumentTest : public ProfileLinksTest {
protected:
    ASurfClass* documentNetwork()
    {
        for (int i = 0; i < 3; ++i) {
            u.push_back(line(Pt3D(0, i, 0), Pt3D(2, i, 0), ("U" + std::to_string(i + 1)).c_str()));
            v.push_back(line(Pt3D(i, 0, 0), Pt3D(i, 2, 0), ("V" + std::to_string(i + 1)).c_str()));
        }
        ASurfClass* s = SURFU_GetNewSurface(ASURF_NET);
        s->m_flags.subType = ASURF_NET;
        short order = 0;
        // The order runs on across both families, so U gets 1 to 3 and V gets 4 to 6.
        for (auto* family : {&u, &v})
            for (EntData* c : *family)
                LINK_AddPCLink(c, s, LINK_SURFACE_NET, ++order, LINK_CLASS_ORDINARY);
        s->Block().S1 = 3;
        s->Block().S2 = 3;
        doc.Insert(s);
        // Links and counts are complete before this first build, which gives the net the kernel
        // entity that the tests ask for.
        EXPECT_EQ(s->Regen(), 1);
        return s;
    }
    static double distanceTo(EntData* surface, const Pt3D& p)
    {
        // The far point and the 1e9 returned on failure are both well above the test's tolerance,
        // so a failed search cannot pass as a hit.
        Pt3D closest(1e9, 1e9, 1e9);
        double pu = 0, pv = 0;
        long id = -1;
        if (!GEI_FindClosestPoint(surface, p, &closest, &pu, &pv, &id))
            return 1e9;
        return (closest - p).length();
    }
};

TEST_F(ProfileLinksInDocumentTest, ACurveAddedToANetOfTheDocumentIsRebuiltThroughOrUndoneWhenTheNetFolds)
{
    struct Case {
        const char* what;
        short button;  // OK: the new first U curve; Cancel: after the clicked one
        double y;
        bool rebuilt;
    } cases[] = {
        {"after the clicked curve", 2, 0.5, true},
        {"first, folding the net back", 1, 0.5, false},
    };
    for (const Case& c : cases) {
        u.clear(), v.clear();
        ASurfClass* s = documentNetwork();
        ASSERT_NE(GEI_GetEntity(s), nullptr);
        const long before = undoCount();
        EntData* added = line(Pt3D(0, c.y, 0), Pt3D(2, c.y, 0), "New");
        const Step button = [b = c.button](qozDialog& d) { d.Terminate(b); };
        const Step ok = [](qozDialog& d) { d.Terminate(1); };
        // The first step answers the question about the position. The two OK steps are there for
        // dialogs that may follow it.
        answer({button, ok, ok});
        EXPECT_EQ(DEPROF_AddOneCurve(u[0], added), c.rebuilt ? 1 : 0) << c.what;
        answer({});
        // When the rebuild fails, the command must take back everything: the count returns to 3,
        // the links to six, and no undo entry remains.
        EXPECT_EQ(s->Block().S1, c.rebuilt ? 4 : 3) << c.what;
        EXPECT_EQ(parents(s, LINK_SURFACE_NET).size(), c.rebuilt ? 7u : 6u) << c.what;
        EXPECT_EQ(undoCount(), before + (c.rebuilt ? 1 : 0)) << c.what;
        ASSERT_NE(GEI_GetEntity(s), nullptr) << c.what;
        EXPECT_EQ(s->Surf().kernelState, 0) << c.what;
        // After a rebuild the surface must pass through the new line at y = 0.5. Otherwise the
        // points of the old U curve at y = 1 are measured, which shows that the former surface is
        // still in place.
        for (double x : {0.0, 1.0, 2.0})
            EXPECT_LT(distanceTo(s, Pt3D(x, c.rebuilt ? c.y : 1.0, 0)), 1e-6) << c.what << " at x = " << x;
    }
}

} // namespace
