// The layer tree: default layers, names, adding and deleting, inherited
// states, colours, searches in tree order, the work layer, stepping and
// isolating, entity counts and change notification.
#include "entities/core/layers.h"

#include <cstring>

#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "layer_test_support.h"

using layer_testing::LayerTest;
using layer_testing::TestEntity;

namespace {

TEST_F(LayerTest, ClearWithDefaultsGivesRootConstructionDimensionAndTheWorkLayer)
{
    // The position in this array is the layer id, since ids are given out from the root's 0
    // upwards in the order of adding.
    const char* expected[] = {"ROOT", "Construction", "Dimension", "Layer1"};
    for (uint16_t id = 0; id < 4; ++id) {
        EXPECT_EQ(name(id), expected[id]);
        EXPECT_TRUE(m_layers->IsVisible(id)) << id;
    }
    EXPECT_FALSE(m_layers->LayerExists(4));
    EXPECT_EQ(m_layers->GetType(0), LAYER_TypeRoot);
    EXPECT_TRUE(m_layers->IsTypeUser(3));
    EXPECT_EQ(m_layers->GetWork(), 3);
    EXPECT_TRUE(m_layers->GetLayerBit(3, LAYER_Work));
    // Counts Construction, Dimension and Layer1; the root has a type of its own and is left out.
    EXPECT_EQ(m_layers->LayerQtyUser(1, LAYER_None), 3);
    EXPECT_EQ(m_layers->GetDefConstr(), 1);
    EXPECT_EQ(m_layers->FindByNameUser("Dimension", 1, LAYER_None), 2);
    EXPECT_EQ(m_layers->GetDimLayer(), LAYER_None);
    ASSERT_EQ(m_layers->Presets().size(), 1u);
    EXPECT_EQ(m_layers->CurrentPreset(), "Default");

    // With 0 the defaults are left out as well, and the root alone remains. It is never removed
    // and has no part in the count.
    m_layers->Clear(0);
    EXPECT_EQ(m_layers->LayerQty(LAYER_AnyType, 1, LAYER_None), 0);
    EXPECT_EQ(name(0), "ROOT");
}

TEST_F(LayerTest, NamelessLayersTakeTheNextNumberOfTheirParent)
{
    // Layer1 already exists as a default, so the counter of the root stands at 2.
    const uint16_t a = m_layers->AddLayerUser(nullptr, 0, 0);
    const uint16_t b = m_layers->AddLayerUser(nullptr, 0, 0);
    EXPECT_EQ(name(a), "Layer2");
    EXPECT_EQ(name(b), "Layer3");
    m_layers->DeleteLayer(a, 0, 0);
    m_layers->DeleteLayer(b, 0, 0);
    EXPECT_EQ(name(m_layers->AddLayerUser(nullptr, 0, 0)), "Layer4") << "the root's counter has moved on";

    const uint16_t walls = m_layers->AddLayerUser("Walls", 0, 0);
    // Below a layer other than the root, the default name is built from the parent's name, a
    // hyphen and a count that the parent keeps for itself, starting at 1.
    EXPECT_EQ(name(m_layers->AddLayerUser(nullptr, walls, 0)), "Walls-1");
    EXPECT_EQ(name(m_layers->AddLayerUser(nullptr, walls, 0)), "Walls-2");
    m_layers->AddLayerUser("Walls", 0, 0);
    // Walls is taken under the root, so a 0 is added to it. Roof, below, is free and comes back
    // unchanged.
    EXPECT_EQ(m_layers->MakeUniqueNameUser("Walls", 0, 0), "Walls0") << "a free bare stem is used as it is";
    EXPECT_EQ(m_layers->MakeUniqueNameUser("Roof", 0, 0), "Roof");
}

TEST_F(LayerTest, AddingANameTwiceUnderOneParentWithOneTypeReturnsTheFirstLayer)
{
    const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
    // A layer is known by its name, type and parent together. The calls below change one of the
    // three at a time, and each change gives a new layer.
    const uint16_t a = m_layers->AddLayerUser("A", top, 0);
    EXPECT_EQ(m_layers->AddLayerUser("A", top, 0), a);
    EXPECT_NE(m_layers->AddLayerUser("A", 0, 0), a) << "another parent";
    EXPECT_NE(m_layers->AddLayerSketch("A", top, 0), a) << "another type";
    EXPECT_NE(m_layers->AddLayerUser("a", top, 0), a) << "names are case-sensitive";

    // Three types that cannot be added, then two parents that do not exist. Each has to give
    // LAYER_None, and the type is tested under the valid parent 0 so that only the type can be the
    // reason.
    const struct {
        unsigned char type;
        uint16_t parent;
    } refused[] = {{3, 0}, {0xFF, 0}, {LAYER_TypeRoot, 0}, {LAYER_TypeUser, 500}, {LAYER_TypeUser, LAYER_None}};
    for (const auto& r : refused)
        EXPECT_EQ(m_layers->AddLayer(r.type, "X", r.parent, 0, 0, nullptr, 0), LAYER_None)
            << int(r.type) << " " << r.parent;
}

TEST_F(LayerTest, ADeletedIdGoesToTheNextLayerAdded)
{
    // The three layers get 4, 5 and 6. Deleting 5 leaves a hole, and the next layer fills it
    // instead of taking 7. An id kept after its layer was deleted may therefore come to name
    // another layer.
    m_layers->AddLayerUser("four", 0, 0);
    const uint16_t five = m_layers->AddLayerUser("five", 0, 0);
    m_layers->AddLayerUser("six", 0, 0);
    ASSERT_EQ(five, 5);
    EXPECT_TRUE(m_layers->DeleteLayer(five, 1, 0));
    EXPECT_FALSE(m_layers->LayerExists(5));
    EXPECT_EQ(m_layers->AddLayerUser("new", 0, 0), 5);
}

TEST_F(LayerTest, DeletingABranchThatHoldsTheWorkLayerMovesTheWorkLayerUp)
{
    const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
    const uint16_t mid = m_layers->AddLayerUser("Mid", top, 0);
    const uint16_t low = m_layers->AddLayerUser("Low", mid, 0);
    m_layers->SetWork(low);
    // The work layer cannot be deleted directly, but a branch holding it can. In that case the
    // work layer moves to the parent of the deleted branch, here the root, so that GetWork never
    // names a deleted layer.
    EXPECT_FALSE(m_layers->DeleteLayer(low, 0, 0)) << "the work layer itself";
    EXPECT_FALSE(m_layers->DeleteLayer(0, 0, 0)) << "the root";
    EXPECT_FALSE(m_layers->DeleteLayer(999, 0, 0));
    EXPECT_TRUE(m_layers->DeleteLayer(top, 0, 0));
    EXPECT_EQ(m_layers->GetWork(), 0);
    EXPECT_TRUE(m_layers->GetLayerBit(0, LAYER_Work));
    for (uint16_t id : {top, mid, low}) EXPECT_FALSE(m_layers->LayerExists(id));
}

TEST_F(LayerTest, DeletingALayerMarksItsEntitiesDeletedInOneUndoCommand)
{
    const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
    const uint16_t sub = m_layers->AddLayerUser("Sub", top, 0);
    TestEntity* onTop = add(top);
    TestEntity* onSub = add(sub);
    TestEntity* member = add(sub);
    // Owned and linked, this entity is still needed by another one, so it must outlive its layer.
    // It is moved to work layer 3 instead of being marked deleted.
    member->SetOwnerKind(2);
    EntData* partner = add(3);
    LINK_AddPCLink(member, partner, LINK_GROUP, 0, 1);
    TestEntity* elsewhere = add(1);

    // A refusal has to come before anything is changed. The single undoOpen counted at the end
    // shows that the cancelled call did not open a command either.
    m_calls.confirmAnswer = false;
    EXPECT_FALSE(m_layers->DeleteLayer(top, 1, 1)) << "cancelled";
    EXPECT_TRUE(m_layers->LayerExists(top));
    m_calls.confirmAnswer = true;
    EXPECT_TRUE(m_layers->DeleteLayer(top, 1, 1));
    EXPECT_EQ(onTop->m_flags.deleted, 2);
    EXPECT_EQ(onSub->m_flags.deleted, 2);
    EXPECT_EQ(member->m_flags.deleted, 0);
    EXPECT_EQ(member->LayerId(), 3) << "an owned entity with links goes to the work layer";
    EXPECT_EQ(elsewhere->m_flags.deleted, 0);
    EXPECT_EQ(m_calls.undoOpen, 1);
    // The two deleted, and the owned one before it moved to the work layer.
    EXPECT_EQ(m_calls.undoSaved, 3);
    EXPECT_EQ(m_calls.undoClose, 1);
    // The link to the partner outlived the deletion, so it is taken off before TearDown frees both
    // entities.
    LINK_RemoveLinks(member, 0, 0);
}

TEST_F(LayerTest, VisibilityLockingAndColourFollowTheAncestors)
{
    const uint16_t parent = m_layers->AddLayerUser("Parent", 0, 0);
    const uint16_t child = m_layers->AddLayerUser("Child", parent, 0);
    m_layers->SetLayerBit(parent, 0, LAYER_Visible);
    short own = 0, hidden = 0;
    // The result joins two facts that are also handed out one by one: the layer's own switch,
    // still on, and whether an ancestor hides it. The child is hidden although its own flag says
    // visible.
    EXPECT_FALSE(m_layers->IsVisible(child, &own, &hidden));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(hidden, 1);
    m_layers->SetWork(child);
    EXPECT_TRUE(m_layers->IsVisible(child)) << "the work layer always shows";
    // True for the parent too, because the work layer lies below it. The second output tells this
    // case from being the work layer itself.
    EXPECT_TRUE(m_layers->IsWork(parent, &own, &hidden));
    EXPECT_EQ(hidden, 1) << "above the work layer";
    // Takes the work layer out of the branch again, so that its special treatment cannot colour
    // the checks that follow.
    m_layers->SetWork(3);

    m_layers->SetLocked(parent, 1);
    short byParent = 0;
    EXPECT_TRUE(m_layers->IsLocked(child, &own, &byParent));
    EXPECT_EQ(own, 0);
    EXPECT_EQ(byParent, 1);
    EXPECT_FALSE(m_layers->IsLocked(3));

    m_layers->SetColor(parent, (RGB8{255, 0, 0}));
    m_layers->SetColor(child, (RGB8{0, 255, 0}));
    RGB8 colour, ownColour;
    short inherited = 0;
    // Gives the colour in force, the layer's own and whether the first was inherited. Red from the
    // parent overrides the child's green, but the green stays stored.
    EXPECT_TRUE(m_layers->GetColor(child, colour, &ownColour, &inherited));
    EXPECT_EQ(colour, (RGB8{255, 0, 0})) << "the topmost ancestor wins";
    EXPECT_EQ(ownColour, (RGB8{0, 255, 0}));
    EXPECT_EQ(inherited, 1);
    unsigned char index = 0;
    // This overload gives the colour in force as a table index, so the child answers with the
    // parent's red and not with its own green.
    EXPECT_TRUE(m_layers->GetColor(child, index));
    EXPECT_EQ(index, 2) << "red is colour-table entry 2";
    EXPECT_FALSE(m_layers->GetColor(999, colour));
}

TEST_F(LayerTest, ColourByIndexAcceptsTheFirstTenEntriesAndSwitchesOffWith255)
{
    const uint16_t id = m_layers->AddLayerUser("L", 0, 0);
    EXPECT_EQ(m_layers->SetColor(id, static_cast<unsigned char>(3)), 1);
    EXPECT_TRUE(m_layers->IsUseColor(id));
    const RGB8 blue = m_layers->GetLayerItem(id)->GetColor();
    // Index 12 lies beyond the ten that are accepted: the call returns 0 and changes nothing.
    EXPECT_EQ(m_layers->SetColor(id, static_cast<unsigned char>(12)), 0);
    EXPECT_EQ(m_layers->GetLayerItem(id)->GetColor(), blue);
    // 255 only switches the use of the colour off. The stored blue stays, so it can be switched on
    // again without being chosen anew.
    m_layers->SetColor(id, static_cast<unsigned char>(255));
    EXPECT_FALSE(m_layers->IsUseColor(id));
    EXPECT_EQ(m_layers->GetLayerItem(id)->GetColor(), blue) << "the colour is kept";
    // The type shares the flag word with the switches. Letting SetLayerBit reach it would turn the
    // layer into one of another type.
    EXPECT_EQ(m_layers->SetLayerBit(id, 1, 0x02), 0) << "type bits are refused";
    EXPECT_EQ(m_layers->GetType(id), LAYER_TypeUser);
}

TEST_F(LayerTest, SearchesWalkDirectChildrenOrTheWholeSubTreeInPreOrder)
{
    // The tree is P with the children A, S and B in this order, and A1 below A. S is a sketch
    // layer, so searches for user layers, type 2, have to pass over it.
    const uint16_t p = m_layers->AddLayerUser("P", 0, 0);
    const uint16_t a = m_layers->AddLayerUser("A", p, 0);
    const uint16_t a1 = m_layers->AddLayerUser("A1", a, 0);
    const uint16_t s = m_layers->AddLayerSketch("S", p, 0);
    const uint16_t b = m_layers->AddLayerUser("B", p, 0);
    EXPECT_EQ(m_layers->FindAll(2, 0, p), (std::vector<uint16_t>{a, b}));
    // With 1 the search goes down into each child before it takes the next one, so A1 comes
    // between A and B.
    EXPECT_EQ(m_layers->FindAll(2, 1, p), (std::vector<uint16_t>{a, a1, b}));
    EXPECT_EQ(m_layers->FindAll(255, 1, p), (std::vector<uint16_t>{a, a1, s, b}));
    // LAYER_None as the parent starts at the top of the tree, so with 0 the layers directly below
    // the root are found.
    EXPECT_EQ(m_layers->FindAll(2, 0, LAYER_None), (std::vector<uint16_t>{1, 2, 3, p}));
    qozList ids(sizeof(uint16_t), 10);
    EXPECT_EQ(m_layers->FindAll(ids, 2, 1, p), 3);
    EXPECT_EQ(*static_cast<uint16_t*>(ids.Data(1)), a1);

    EXPECT_EQ(m_layers->FindByName(nullptr, 255, 1, LAYER_None), LAYER_None);
    EXPECT_EQ(m_layers->FindByName("a1", 255, 1, LAYER_None), LAYER_None);
    EXPECT_EQ(m_layers->FindByName("A1", 255, 1, LAYER_None), a1);
    EXPECT_EQ(m_layers->FindByName("A1", 255, 0, p), LAYER_None) << "not a direct child";
    EXPECT_EQ(m_layers->FindByNameSketch("S", 1, LAYER_None), s);

    char full[8];
    EXPECT_STREQ(m_layers->GetFullName(a1), "P/A/A1");
    EXPECT_STREQ(m_layers->GetFullName(a1, nullptr, 0, ':'), "P:A:A1");
    // The size of 4 includes the terminator, so three characters of P/A/A1 fit.
    EXPECT_STREQ(m_layers->GetFullName(a1, full, 4), "P/A") << "cut at the buffer";
    EXPECT_TRUE(m_layers->HasAncestor(a1, p));
    short depth = 0;
    // P lies two levels above A1. A limit of 1 stops at A and finds nothing; a limit of 2 just
    // reaches P and reports the depth.
    EXPECT_FALSE(m_layers->HasAncestor(a1, p, 1, &depth));
    EXPECT_TRUE(m_layers->HasAncestor(a1, p, 2, &depth));
    EXPECT_EQ(depth, 2);

    // A is the first child and B the last, so neither can go further that way.
    EXPECT_FALSE(m_layers->MoveUp(a));
    EXPECT_FALSE(m_layers->MoveDown(b));
    // Moving counts siblings of any type: A changes places with the sketch layer S, though a
    // search for user layers would list A and B alone in the same order as before.
    EXPECT_TRUE(m_layers->MoveDown(a));
    EXPECT_EQ(m_layers->FindAll(255, 0, p), (std::vector<uint16_t>{s, a, b}));
    EXPECT_TRUE(m_layers->MoveUp(b));
    EXPECT_EQ(m_layers->FindAll(255, 0, p), (std::vector<uint16_t>{s, b, a}));
}

TEST_F(LayerTest, SetWorkTakesAnAssignedPenOnlyWhenTheLayerChanges)
{
    kxLineFont thick;
    thick.SetWidth(7.0f);
    // The 1 before the pen marks it as assigned to the layer; SetWork takes such a pen over as the
    // current one.
    const uint16_t styled = m_layers->AddLayer(LAYER_TypeUser, "Styled", 0, 0, 1, &thick, 0);
    m_layers->SetLayerBit(styled, 0, LAYER_Visible);
    // Returns the former work layer, 3. The new one was hidden just before and is switched
    // visible, since work is done on it.
    EXPECT_EQ(m_layers->SetWork(styled), 3);
    EXPECT_EQ(ENT_State().linePen.GetWidth(), 7.0f);
    EXPECT_TRUE(m_layers->GetLayerBit(styled, LAYER_Visible));
    EXPECT_FALSE(m_layers->GetLayerBit(3, LAYER_Work));

    // Sets another width so that a pen taken over once more would show. Setting the work layer it
    // already has returns that same id and leaves the pen at 1.
    ENT_State().linePen.SetWidth(1.0f);
    EXPECT_EQ(m_layers->SetWork(styled), styled);
    EXPECT_EQ(ENT_State().linePen.GetWidth(), 1.0f) << "the same work layer changes nothing";
    m_layers->SetWork(3);
    EXPECT_EQ(ENT_State().linePen.GetWidth(), 7.0f) << "the old layer's pen when leaving it";
}

TEST_F(LayerTest, SteppingMovesTheWorkLayerAndIsolatesIt)
{
    const uint16_t next = m_layers->AddLayerUser("Next", 0, 0);
    // Mode 1 goes from layer 3 to the next one and isolates it, which is why 1 and 3 are hidden
    // afterwards.
    EXPECT_EQ(m_layers->IncrLayer(1), next);
    EXPECT_EQ(m_layers->GetWork(), next);
    EXPECT_FALSE(m_layers->IsVisible(3));
    EXPECT_FALSE(m_layers->IsVisible(1));
    // There is no layer behind the last one: the step beeps, returns LAYER_None and leaves the
    // work layer where it was, without starting again at the front.
    EXPECT_EQ(m_layers->IncrLayer(1), LAYER_None);
    EXPECT_EQ(m_calls.beeps, 1);
    EXPECT_EQ(m_layers->GetWork(), next);

    EXPECT_EQ(m_layers->DecrLayer(2), 3) << "mode 2 only finds";
    EXPECT_EQ(m_layers->GetWork(), next);
    // Mode 3 moves the work layer but hides and shows nothing else, so layer 1 stays hidden from
    // the first step.
    EXPECT_EQ(m_layers->DecrLayer(3), 3);
    EXPECT_EQ(m_layers->GetWork(), 3);
    EXPECT_FALSE(m_layers->IsVisible(1)) << "mode 3 leaves visibility";

    // While a symbol is edited the work layer is pinned, so both stepping and isolating are
    // refused and change nothing.
    ENT_State().editingSymbol = true;
    EXPECT_EQ(m_layers->IncrLayer(1), LAYER_None);
    EXPECT_FALSE(m_layers->IsolateLayer(next, 3));
    EXPECT_EQ(m_layers->GetWork(), 3);
}

TEST_F(LayerTest, IsolatingAsksForTheLayerAndHidesAllOthers)
{
    const uint16_t other = m_layers->AddLayerUser("Other", 0, 0);
    m_calls.chooseAnswer = false;
    // LAYER_None makes the call ask the chooser for a layer. When none is chosen, it has to return
    // before it hides anything.
    EXPECT_FALSE(m_layers->IsolateLayer(LAYER_None, 0));
    EXPECT_TRUE(m_layers->IsVisible(1));
    EXPECT_EQ(m_layers->GetWork(), 3);

    m_calls.chooseAnswer = true;
    m_calls.chosen = other;
    EXPECT_TRUE(m_layers->IsolateLayer(LAYER_None, 0));
    EXPECT_EQ(m_layers->GetWork(), other);
    // The defaults are hidden by their own switches; the chosen layer became the work layer and
    // stays visible.
    for (uint16_t id : {1, 2, 3}) EXPECT_FALSE(m_layers->IsVisible(id)) << id;
    EXPECT_TRUE(m_layers->IsVisible(other));
    EXPECT_EQ(m_calls.viewChanges.back(), 1);
    m_layers->IsolateLayer(1, 1);
    EXPECT_EQ(m_calls.viewChanges.back(), 25) << "mode 1 zooms to the extents";
}

// Isolating a layer with others measures again what it shows again: the
// boxes of hidden entities are not kept, so one moved while its layer was
// hidden is found where it lies now, as is one on a layer just made.
TEST_F(LayerTest, IsolatingWithOtherLayersMeasuresWhatItShowsAgain)
{
    const uint16_t sheet = m_layers->AddLayerUser("Sheet", 0, 0);
    const uint16_t drawing = m_layers->AddLayerUser("Drawing", 0, 0);
    Pt3D at[] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    TestEntity* onSheet = add(sheet);
    TestEntity* onDrawing = add(drawing);
    TestEntity* onModel = add(3);
    for (TestEntity* e : {onSheet, onDrawing, onModel}) {
        e->AssignPts(at, 2);
        // Measures all three while they are visible, so each has a box from the points at 1 to 6
        // before the hiding starts.
        e->CalcExtents(17);
    }
    m_layers->SetVisible(sheet, 0);
    for (TestEntity* e : {onDrawing, onModel})
        e->m_flags.selected = 1;
    Pt3D moved[] = {Pt3D(10, 20, 30), Pt3D(40, 50, 60)};
    // Moved while its layer is hidden and not measured here, so a box kept from before would still
    // begin at 1 instead of 10.
    onSheet->AssignPts(moved, 2);
    const uint16_t fresh = m_layers->AddLayerUser("Fresh", 0, 0);
    TestEntity* onFresh = add(fresh);
    // This one has never been measured at all, so it has no earlier box to fall back on.
    onFresh->AssignPts(moved, 2);
    m_layers->SetVisible(fresh, 0);

    ASSERT_TRUE(m_layers->IsolateLayerWith(drawing, {sheet, fresh}));
    for (TestEntity* e : {onSheet, onFresh}) {
        ASSERT_NE(e->Extents(), nullptr);
        EXPECT_EQ(e->Extents()->modelMin.x, 10) << "measured where it lies now";
        EXPECT_EQ(e->Extents()->modelMax.z, 60);
    }
    // This entity did not move, and its box still ends at 4.
    EXPECT_EQ(onDrawing->Extents()->modelMax.x, 4);
    EXPECT_FALSE(m_layers->IsVisible(3));
    EXPECT_EQ(onModel->m_flags.selected, 0) << "what it hides is deselected";
    EXPECT_EQ(onDrawing->m_flags.selected, 1);
}

TEST_F(LayerTest, EntityCountsSkipOwnedAndDeletedEntities)
{
    const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
    const uint16_t sub = m_layers->AddLayerUser("Sub", top, 0);
    add(sub);
    add(sub);
    // One entity deleted and one owned lie directly on Top. Neither counts, so Top has no entity
    // of its own, and HasEntities is true only through the two on Sub.
    add(top)->SetDeleted(2);
    add(top)->SetOwnerKind(1);
    short own = 1;
    EXPECT_TRUE(m_layers->HasEntities(top, &own));
    EXPECT_EQ(own, 0);
    long ownCount = -1;
    // The result takes in the sub-layers while the output holds the layer's own count: 2 and 0
    // now, 3 and 1 after one more entity is added on Top.
    EXPECT_EQ(m_layers->GetEntityCount(top, &ownCount), 2);
    EXPECT_EQ(ownCount, 0);
    add(top);
    EXPECT_EQ(m_layers->GetEntityCount(top, &ownCount), 3);
    EXPECT_EQ(ownCount, 1);
    EXPECT_FALSE(m_layers->HasEntities(1));
}

TEST_F(LayerTest, AllCountsInOneWalkAreTheCountsOfEachLayer)
{
    const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
    const uint16_t sub = m_layers->AddLayerUser("Sub", top, 0);
    const uint16_t leaf = m_layers->AddLayerUser("Leaf", sub, 0);
    const uint16_t side = m_layers->AddLayerUser("Side", 0, 0);
    for (uint16_t id : {top, sub, sub, leaf, leaf, leaf, side, uint16_t(3)}) add(id);
    // A deleted entity, an owned one and one on layer 900, which does not exist. None of them may
    // count, and the last must not lead the walk to write beyond its vectors.
    add(leaf)->SetDeleted(1);
    add(sub)->SetOwnerKind(2);
    add(900);
    std::vector<long> totals, owns;
    m_layers->GetEntityCounts(totals, &owns);
    for (uint16_t id = 0; id < totals.size(); ++id) {
        // The vectors are indexed by layer id and may have places for ids that no layer holds.
        if (!m_layers->LayerExists(id)) continue;
        long own = -1;
        EXPECT_EQ(totals[id], m_layers->GetEntityCount(id, &own)) << "layer " << id;
        EXPECT_EQ(owns[id], own) << "layer " << id;
    }
    // Top has 1 of its own, Sub 2 and Leaf 3, which makes 6. Side and layer 3 lie outside the
    // branch.
    EXPECT_EQ(totals[top], 6);
    EXPECT_EQ(owns[sub], 2);
}

TEST_F(LayerTest, HidingALayerDeselectsItsEntitiesAndMarksTheDocumentChanged)
{
    const uint16_t id = m_layers->AddLayerUser("L", 0, 0);
    TestEntity* e = add(id);
    e->m_flags.selected = 1;
    TestEntity* kept = add(3);
    kept->m_flags.selected = 1;
    // Adding the layer may itself have marked the document changed, so the count starts anew just
    // before the call under test.
    m_calls.fileChanged = 0;
    m_layers->SetVisible(id, 0);
    EXPECT_EQ(e->m_flags.selected, 0);
    EXPECT_EQ(kept->m_flags.selected, 1);
    EXPECT_EQ(m_calls.fileChanged, 1);
    // An entity on a hidden layer fails this check even though nothing in its own flags was
    // switched off but the selection.
    EXPECT_FALSE(e->CheckFlags());

    // Selectability alone does not mark the document changed.
    m_calls.fileChanged = 0;
    // Compared with the count before, since the calls above may have updated the selection mask
    // too.
    const int masks = m_calls.selectMask;
    m_layers->SetSelectable(id, 0);
    EXPECT_FALSE(m_layers->IsSelectable(id));
    EXPECT_EQ(m_calls.fileChanged, 0);
    EXPECT_EQ(m_calls.selectMask, masks + 1);

    m_layers->SetAllVisible(0, LAYER_AnyType, 1, LAYER_None);
    EXPECT_TRUE(m_layers->IsVisible(3)) << "hiding all keeps the work layer";
    EXPECT_TRUE(m_layers->SetAllLocked(1, LAYER_TypeUser, 1, LAYER_None));
    EXPECT_TRUE(m_layers->IsLocked(1));
}

TEST_F(LayerTest, NamesSetAndClearedShowTheDefaultName)
{
    m_layers->SetName(3, "Mine");
    EXPECT_EQ(name(3), "Mine");
    // An empty name and a null one, as below, both mean that the layer has no name, and GetName
    // then builds the default.
    m_layers->SetName(3, "");
    EXPECT_EQ(name(3), "Layer1") << "a nameless layer shows its default name";
    const uint16_t id = m_layers->AddLayerUser("x", 0, 0);
    m_layers->SetName(id, nullptr);
    // Layer 3 is Layer1, so the next id, 4, shows as Layer2: the number is the id less 2 here.
    EXPECT_EQ(name(id), "Layer" + std::to_string(id - 2));
    EXPECT_EQ(m_layers->SetName(999, "y"), 0);
    EXPECT_EQ(m_layers->GetName(999), nullptr);
    // Asks whether the first layer is the dimension layer given second or lies above it. That
    // holds for 2 with itself and with Under, but not for Under with 2, which is the other way
    // round.
    EXPECT_TRUE(m_layers->IsDimension(2, 2));
    const uint16_t under = m_layers->AddLayerUser("Under", 2, 0);
    EXPECT_TRUE(m_layers->IsDimension(2, under)) << "above the dimension layer";
    EXPECT_FALSE(m_layers->IsDimension(under, 2));
    EXPECT_FALSE(m_layers->IsDimension(0, under)) << "the root aside";
}

}  // namespace
