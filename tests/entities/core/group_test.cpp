// Groups: building them from lists and from the selection, expanding,
// propagation to members, transforms, copies, drawing passes, picking,
// deleting and ungrouping, face lists, locking, and the group record in
// documents of both forms.
#include "entities/core/group.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/math/matrix4.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/entity_stream.h"
#include "entities/core/face_list.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "entity_test_support.h"
#include "ui/dialog.h"

using entity_testing::EntityTest;
using entity_testing::kAllKinds;
using entity_testing::makeStrings;
using entity_testing::Stream;

namespace {

// A member kind: points, a copy operation, and counts of its draws and picks.
class Piece : public EntData {
  public:
    // The type is a parameter, so this one class can stand for lines, circles, texts, meshes and
    // solids. The default points span (0,0,0) to (1,1,0), which many expected boxes below rely on.
    explicit Piece(EntType type = ENT_LINE, Pt3D a = Pt3D(), Pt3D b = Pt3D(1, 1, 0))
    {
        m_flags.SetType(type);
        const Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    // Both points go through the matrix, while the counts, the recorded undo actions and the faces
    // start afresh in the copy.
    EntData* Copy(const Matrix4& m) override
    {
        auto* c = new Piece(m_flags.type, GetPts(0) * m, GetPts(1) * m);
        c->SetFlags(ENTU_CopyFlags(&m_flags));
        return c;
    }
    void Draw(short mode) override
    {
        ++draws;
        lastMode = mode;
        drawnTransparent = m_transparent;
    }
    // Ignores the pick settings and leaves the distance and the record untouched; a test decides
    // the answer by setting hit.
    short EntSelect(const SelectStruct&, double*, SelectInfoStruct*) override { return hit ? 1 : 0; }
    void Undo(UndoActionType action, UndoFlagType) override { undoActions.push_back(action); }
    // Hands out a borrowed pointer; the piece keeps the faces, so a caller that wants to keep them
    // has to copy them.
    FaceListClass* GetFaceList() override { return faces.get(); }

    int draws = 0;
    short lastMode = 0;
    unsigned char drawnTransparent = 0;
    bool hit = false;
    std::vector<short> undoActions;
    std::unique_ptr<FaceListClass> faces;
};

// Collects what the hooks were told and holds the answers they give back. The hooks fill the first
// fields in call order, so tests can compare whole sequences.
struct Recorded {
    std::vector<std::string> undoNames;
    int closes = 0;
    std::vector<std::pair<EntData*, short>> whichFlags;
    std::vector<EntData*> ungrouped;
    std::vector<std::string> prompts;
    std::vector<EntData*> selection;
    std::vector<EntData*> selectedOnes;
    bool answer = true;
    int questions = 0;
    int picks = 0;
    EntData* pickedEntity = nullptr;
    short pickKind = 0;
};
// The hooks are lambdas without captures and reach the running test's record through this pointer,
// which is why it must be set before a hook runs.
Recorded* rec = nullptr;

// Gives each test an empty document, made current through thelist, and hooks that note calls
// instead of showing dialogs or keeping undo data. Tests add pieces first and group them
// afterwards, so a new group is the last entity in the document.
class GroupTest : public EntityTest {
  protected:
    void SetUp() override
    {
        // The base class goes first, so the hooks set below are the ones that remain in force.
        EntityTest::SetUp();
        thelist = &m_doc;
        SS = makeStrings();
        m_rec = Recorded{};
        rec = &m_rec;
        EntHooks& h = ENT_Hooks();
        h.undoInitList = [](const char* name) { rec->undoNames.push_back(name); };
        h.undoCloseList = [] { ++rec->closes; };
        h.undoSaveWhichFlag = [](EntData* e, short kind) { rec->whichFlags.push_back({e, kind}); };
        h.undoSaveUnGroup = [](EntData*, EntData* member) { rec->ungrouped.push_back(member); };
        DLGC_Hooks().promptMessage = [](short, short, const char* text) { rec->prompts.push_back(text); };
        // The command code gets the selection from this list in exactly the order the test gave,
        // and that order becomes the order of the members.
        h.selectedEntities = [](qozList* list) {
            for (EntData* e : rec->selection)
                LINK_ListAdd(*list, e);
        };
        h.selectOne = [](EntData* e, short, unsigned char, short) {
            e->m_flags.selected = 1;
            rec->selectedOnes.push_back(e);
        };
        // Gives the same answer to every question, so a test cannot accept one and refuse the
        // next; the count shows how many were asked.
        h.confirm = [](const char*, const char*) {
            ++rec->questions;
            return rec->answer;
        };
        h.setPickRecord = [](SelectInfoStruct*, short kind, EntData* e, const Pt3D&, long) {
            rec->pickKind = kind;
            rec->pickedEntity = e;
        };
    }
    void TearDown() override
    {
        // The entities are freed while thelist and rec still point to live objects, so a hook
        // called on the way still has a record to write to.
        m_doc.FreeList(1);
        thelist = nullptr;
        rec = nullptr;
        EntityTest::TearDown();
    }
    // The document takes the piece, so the returned pointer holds until the document's list is
    // freed and the test must not delete it.
    Piece* add(EntType type = ENT_LINE, Pt3D a = Pt3D(), Pt3D b = Pt3D(1, 1, 0))
    {
        auto* p = new Piece(type, a, b);
        m_doc.Insert(p);
        return p;
    }
    // Takes members that are already in the document and inserts just the group. Null, repeated or
    // already owned entries may be passed; the creation call sorts them out.
    GroupClass* groupOf(std::vector<EntData*> members)
    {
        qozList list;
        for (EntData* e : members)
            LINK_ListAdd(list, e);
        GroupClass* g = GROUP_CreateFromList(list);
        m_doc.Insert(g);
        return g;
    }
    // Keeps the order in which the group lists its members, so results can be compared with a
    // plain vector.
    static std::vector<EntData*> members(const GroupClass* g)
    {
        qozList list;
        g->Members(list);
        std::vector<EntData*> out;
        for (long i = 0; i < list.Count(); ++i)
            out.push_back(LINK_ListEntity(&list, i));
        return out;
    }
    // Compares addresses and does not look into the entity asked about.
    bool inDocument(const EntData* e) const
    {
        for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data() == e) return true;
        return false;
    }
    // Sets the list that the hook returns and the flag on each entity as well, so code that
    // consults either of them sees the same selection.
    void select(std::vector<EntData*> entities)
    {
        m_rec.selection = entities;
        for (EntData* e : entities)
            e->m_flags.selected = 1;
    }

    EntListClass m_doc;
    Recorded m_rec;
};

TEST_F(GroupTest, AGroupFromAListOwnsItsMembersThroughLinksOnce)
{
    Piece* a = add();
    Piece* b = add(ENT_CIRCLE, Pt3D(-2, 0, 0), Pt3D(0, 3, 1));
    Piece* taken = add();
    GroupClass* other = groupOf({taken});
    a->m_flags.selected = 1;
    // Of the five entries two are left: the null and the second a are dropped, and taken stays
    // with the group that already has it.
    GroupClass* g = groupOf({a, nullptr, b, a, taken});
    EXPECT_EQ(members(g), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(GROUP_OwnerOf(taken), other);
    for (Piece* m : {a, b}) {
        EXPECT_EQ(m->m_flags.ownerKind, OWNER_GroupMember);
        EXPECT_EQ(m->m_flags.groupSubType, 1);
        // Membership makes CheckFlags false for the piece, while the group itself passes the same
        // check below.
        EXPECT_FALSE(m->CheckFlags());
        EXPECT_EQ(GROUP_OwnerOf(m), g);
    }
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_EQ(g->m_flags.type, ENT_GROUP);
    EXPECT_EQ(g->m_flags.subType, 1);
    EXPECT_TRUE(g->CheckFlags());
    // The box corners: 0 the minimum, 6 the maximum.
    ASSERT_EQ(g->GetNumDefPts(), 8);
    // a reaches from (0,0,0) to (1,1,0) and b from (-2,0,0) to (0,3,1), so the smallest values
    // give (-2,0,0) and the largest (1,3,1).
    EXPECT_EQ(g->GetPts(0), Pt3D(-2, 0, 0));
    EXPECT_EQ(g->GetPts(6), Pt3D(1, 3, 1));
}

TEST_F(GroupTest, GroupingTheSelectionTakesWholeEntitiesAndTheirCommonColour)
{
    struct Case {
        const char* what;
        RGB8 colours[3];
        bool common;
    };
    const Case cases[] = {
        {"all red", {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}}, true},
        {"red, blue, red", {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        m_doc.FreeList(1);
        // Assigning into m_rec keeps its address, so rec and the hooks stay valid. Without the
        // reset, the single undo name and close expected below would add up over the cases.
        m_rec = Recorded{};
        Piece* p[3] = {add(), add(ENT_CIRCLE), add(ENT_CIRCLE)};
        Piece* partial = add();
        const long part = 0;
        // With one point picked the piece counts as partly selected. It stands second in the
        // selection and must be passed over without disturbing the order of the others.
        partial->SetSelectPIds(1, &part, 1);
        for (int i = 0; i < 3; ++i)
            p[i]->Color(c.colours[i]);
        // Just the middle piece is given a transparency, and the group still has to come out with
        // 40.
        p[1]->m_transparent = 40;
        select({p[0], partial, p[1], p[2]});
        GROUP_uio(1);
        GroupClass* g = dynamic_cast<GroupClass*>(m_doc.GetLastData());
        ASSERT_NE(g, nullptr) << c.what;
        EXPECT_EQ(members(g), (std::vector<EntData*>{p[0], p[1], p[2]})) << c.what;
        EXPECT_EQ(partial->m_flags.ownerKind, 0) << c.what;
        // When the colours differ the group keeps the pen colour of a newly made group, so the
        // expected value is read from one instead of being written here.
        EXPECT_EQ(g->m_flags.pen.GetRGB(), c.common ? c.colours[0] : GroupClass().m_flags.pen.GetRGB())
            << c.what;
        EXPECT_EQ(g->m_transparent, 40) << c.what;
        EXPECT_EQ(g->m_flags.selected, 1) << c.what;
        EXPECT_EQ(p[0]->undoActions, (std::vector<short>{2})) << c.what;
        EXPECT_EQ(m_rec.undoNames, (std::vector<std::string>{"#914"})) << c.what;
        EXPECT_EQ(m_rec.closes, 1) << c.what;
    }
}

TEST_F(GroupTest, GroupingNothingOrNothingWholeLeavesNoGroup)
{
    // Nothing is selected: the command prompts and returns before an undo list is opened.
    GROUP_uio(1);
    EXPECT_EQ(m_rec.prompts, (std::vector<std::string>{"#696"}));
    EXPECT_TRUE(m_rec.undoNames.empty());
    Piece* partial = add();
    const long part = 0;
    partial->SetSelectPIds(1, &part, 1);
    select({partial});
    // Here there is a selection, but no whole entity in it. The last entity in the document is
    // still the piece, so no group was inserted, and the undo list is closed all the same.
    GROUP_uio(1);
    EXPECT_EQ(m_doc.GetLastData(), partial);
    EXPECT_EQ(m_rec.closes, 1);
}

TEST_F(GroupTest, ExpandingNestedGroupsGivesMembersWithTheirOwners)
{
    Piece* a = add();
    Piece* b = add();
    Piece* c = add();
    GroupClass* inner = groupOf({b, c});
    GroupClass* outer = groupOf({a, inner});
    qozList members, owners;
    // With 1 as the third argument a nested group is replaced by its members, so inner does not
    // appear itself. The owners run parallel to the members and name the direct group, not the
    // outermost.
    EXPECT_EQ(GROUP_Expand(outer, &members, 1, &owners), 1);
    ASSERT_EQ(members.Count(), 3);
    const EntData* expected[3][2] = {{a, outer}, {b, inner}, {c, inner}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LINK_ListEntity(&members, i), expected[i][0]);
        EXPECT_EQ(LINK_ListEntity(&owners, i), expected[i][1]);
    }
    qozList flat;
    // With 0 the walk stops at the direct members, so inner is an entry of its own. The owner list
    // may be null.
    GROUP_Expand(outer, &flat, 0, nullptr);
    ASSERT_EQ(flat.Count(), 2);
    EXPECT_EQ(LINK_ListEntity(&flat, 1), inner);
    qozList none;
    EXPECT_EQ(GROUP_Expand(a, &none, 1, nullptr), 0);
}

TEST_F(GroupTest, WeightColourAndResolutionReachLiveMembersThroughNestedGroups)
{
    Piece* thick = add();
    Piece* thin = add();
    Piece* gone = add();
    thick->m_flags.pen.SetWidth(1.0f);
    thin->m_flags.pen.SetWidth(0.5f);
    gone->m_flags.pen.SetWidth(1.0f);
    GroupClass* inner = groupOf({thin, gone});
    GroupClass* outer = groupOf({thick, inner});
    // Marked after grouping, so the piece is still linked to inner; it is the mark that has to
    // keep the changes below away from it.
    gone->m_flags.deleted = 2;
    outer->SetLineWeight(2.0f);
    EXPECT_EQ(outer->m_flags.pen.GetWidth(), 2.0f);
    EXPECT_EQ(inner->m_flags.pen.GetWidth(), 2.0f);
    EXPECT_EQ(thick->m_flags.pen.GetWidth(), 2.0f);
    // Line weight scales the members instead of overwriting them: 1.0 becomes 2.0 and 0.5 becomes
    // 1.0, so thick and thin keep their ratio. The groups themselves take the new value.
    EXPECT_EQ(thin->m_flags.pen.GetWidth(), 1.0f);
    EXPECT_EQ(gone->m_flags.pen.GetWidth(), 1.0f);
    // Colour, unlike line weight, replaces what the members had, also through the inner group.
    outer->Color(RGB8{0, 200, 0});
    EXPECT_EQ(thin->m_flags.pen.GetRGB(), (RGB8{0, 200, 0}));
    EXPECT_NE(gone->m_flags.pen.GetRGB(), (RGB8{0, 200, 0}));
    outer->SetResolution(4);
    EXPECT_EQ(thin->m_flags.resolution, 4);
    outer->SetFlagsUndo();
    EXPECT_EQ(thick->undoActions, (std::vector<short>{2}));
}

TEST_F(GroupTest, MovingAGroupMovesItsMembersAndComposesItsTransform)
{
    // Kinds 2 and 3 must give the same result for a plain move, so both run through the same
    // checks on a fresh document.
    for (short kind : {2, 3}) {
        m_doc.FreeList(1);
        Piece* a = add();
        Piece* b = add(ENT_LINE, Pt3D(2, 2, 2), Pt3D(3, 3, 3));
        GroupClass* g = groupOf({a, b});
        Piece* dependant = add();
        LINK_AddPCLink(g, dependant, LINK_DIMENSION, 0, 1);
        // Cleared first, so the 1 found at the end can only come from moving the group.
        dependant->m_flags.regenDue = 0;
        Matrix4 m;
        m.translate(10, 0, 0);
        g->Modify(kind, m, nullptr);
        EXPECT_EQ(b->GetPts(1), Pt3D(13, 3, 3)) << kind;
        EXPECT_EQ(g->GetPts(0), Pt3D(10, 0, 0)) << kind;
        EXPECT_EQ(g->GetPts(6), Pt3D(13, 3, 3)) << kind;
        // The translation sits in row 3 of the matrix. The second move is added to the stored one,
        // 10 + 10 = 20, where a transform that was merely replaced would still say 10.
        EXPECT_EQ(g->transform.m[3][0], 10.0) << kind;
        g->Modify(kind, m, nullptr);
        EXPECT_EQ(g->transform.m[3][0], 20.0) << kind;
        EXPECT_EQ(dependant->m_flags.regenDue, 1) << kind;
    }
}

TEST_F(GroupTest, DraggingABoxCornerStretchesTheMembersOnEveryAxis)
{
    Piece* a = add(ENT_LINE, Pt3D(0, 0, 0), Pt3D(2, 4, 6));
    GroupClass* g = groupOf({a});
    const long corner = 6;
    g->SetSelectPIds(1, &corner, 1);
    Matrix4 m;
    m.translate(2, 4, 6);
    // Kind 1 moves the selected points, here corner 6. The box grows from (2,4,6) to (4,8,12) with
    // corner 0 fixed, a factor of 2 on each axis, so the member's far end doubles and its near end
    // stays.
    g->Modify(1, m, nullptr);
    EXPECT_EQ(a->GetPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(a->GetPts(1), Pt3D(4, 8, 12));
    EXPECT_EQ(g->GetPts(6), Pt3D(4, 8, 12));
}

TEST_F(GroupTest, CopyingAGroupCopiesItsLiveMembersIntoTheDocument)
{
    Piece* a = add();
    Piece* b = add();
    Piece* gone = add();
    GroupClass* g = groupOf({a, b, gone});
    gone->m_flags.deleted = 2;
    std::snprintf(g->groupName, sizeof g->groupName, "Bracket");
    g->value = 7;
    Matrix4 m;
    m.translate(0, 5, 0);
    // The caller owns the returned group, while the copied members belong to the document.
    std::unique_ptr<GroupClass> copy(dynamic_cast<GroupClass*>(g->Copy(m)));
    ASSERT_NE(copy, nullptr);
    const std::vector<EntData*> copied = members(copy.get());
    ASSERT_EQ(copied.size(), 2u);
    for (EntData* c : copied) {
        EXPECT_NE(c, a);
        EXPECT_EQ(c->m_flags.ownerKind, OWNER_GroupMember);
        EXPECT_EQ(c->m_flags.groupSubType, 1);
        EXPECT_TRUE(inDocument(c));
    }
    // The second point (1,1,0) moved by (0,5,0) gives (1,6,0).
    EXPECT_EQ(copied[0]->GetPts(1), Pt3D(1, 6, 0));
    EXPECT_STREQ(copy->groupName, "Bracket");
    // The name is carried over to the copy, but value starts at 0 again and the id is a new one.
    EXPECT_EQ(copy->value, 0);
    EXPECT_NE(copy->m_flags.id, g->m_flags.id);
    EXPECT_EQ(copy->GetPts(0), Pt3D(0, 5, 0));
    // The member pointers can still be read after this, because the document and not the group
    // holds the pieces.
    copy.reset();
    // A group that goes without being deleted leaves its members free.
    for (EntData* c : copied)
        EXPECT_EQ(c->m_flags.ownerKind, 0);
}

TEST_F(GroupTest, DrawingPassesFollowTheGroupsTransparencyAndDissolvedGroupsDrawNothing)
{
    Piece* a = add();
    Piece* hidden = add();
    a->m_transparent = 50;
    GroupClass* g = groupOf({a, hidden});
    LayerClass layers;
    const uint16_t hiddenLayer = layers.AddLayerUser("Hidden", 0, 0);
    layers.SetLayerBit(hiddenLayer, 0, LAYER_Visible);
    // The global points at a local object, so it has to be set back to null before the test ends.
    layerlist = &layers;
    hidden->m_flags.layerId = hiddenLayer;
    // With this set, a member on a layer without the visible bit is left out, which is why hidden
    // has no draws after both passes.
    g->memberVisibility = 1;
    // Static, because a lambda without captures can read it but not a local variable.
    static bool transparency = true;
    ENT_Hooks().renderMode = [] { return short(3); };
    ENT_Hooks().transparencyOn = [] { return transparency; };
    struct Case {
        short pass;
        int draws;
    };
    // An opaque group: its member draws in the opaque pass only, although
    // the member itself is transparent.
    for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
        a->draws = 0;
        GROUP_Transparent = c.pass;
        g->Draw(1);
        EXPECT_EQ(a->draws, c.draws) << c.pass;
        // The member's own transparency must be the same after drawing, whatever value the group
        // used for the pass.
        EXPECT_EQ(a->m_transparent, 50);
    }
    EXPECT_EQ(hidden->draws, 0);
    GROUP_Transparent = 0;
    g->m_flags.selected = 1;
    g->Draw(1);
    // Draw was called with mode 1, but a selected group passes mode 10 on to its members.
    EXPECT_EQ(a->lastMode, 10);
    EXPECT_EQ(a->m_flags.displayed, 1);
    // A subType of 0 marks the group as dissolved. The member link is still there, so it is the
    // subType that stops the drawing.
    g->m_flags.subType = 0;
    a->draws = 0;
    g->Draw(1);
    EXPECT_EQ(a->draws, 0);
    layerlist = nullptr;
}

TEST_F(GroupTest, PickingAMemberNamesTheGroupAndDissolvedGroupsAreNeverHit)
{
    Piece* a = add();
    Piece* b = add();
    GroupClass* g = groupOf({a, b});
    // The pick settings belong to the selection; the members here ignore them.
    alignas(8) static char storage[64] = {};
    const auto& settings = *reinterpret_cast<const SelectStruct*>(storage);
    double dist = 0;
    EXPECT_EQ(g->EntSelect(settings, &dist, nullptr), 0);
    b->hit = true;
    EXPECT_EQ(g->EntSelect(settings, &dist, nullptr), 1);
    // The record names the group, not the piece that was hit, so a pick on any part selects the
    // whole.
    EXPECT_EQ(m_rec.pickKind, 3);
    EXPECT_EQ(m_rec.pickedEntity, g);
    // b still reports a hit, so the 0 below comes from the dissolved group itself.
    g->m_flags.subType = 0;
    EXPECT_EQ(g->EntSelect(settings, &dist, nullptr), 0);
}

TEST_F(GroupTest, SelectionFlagsAndTheAnnotationPassReachTheRightMembers)
{
    Piece* text = add(ENT_TEXT);
    Piece* line = add();
    Piece* deep = add(ENT_POLYGON);
    GroupClass* inner = groupOf({deep});
    GroupClass* outer = groupOf({text, line, inner});
    Piece* free = add();
    // No group is selected yet, so this call must leave the members alone; the second call runs
    // after outer is marked.
    GROUP_UpdateSelectFlags(1, 1);
    EXPECT_EQ(deep->m_flags.selected, 0);
    outer->m_flags.selected = 1;
    GROUP_UpdateSelectFlags(1, 1);
    for (EntData* e :
         {static_cast<EntData*>(text), static_cast<EntData*>(deep), static_cast<EntData*>(inner)})
        EXPECT_EQ(e->m_flags.selected, 1);
    EXPECT_EQ(free->m_flags.selected, 0);
    // Reaches the direct members only: text loses its flag, while deep, one group further down,
    // keeps it.
    GroupDeSelect(outer);
    EXPECT_EQ(text->m_flags.selected, 0);
    EXPECT_EQ(deep->m_flags.selected, 1);
    // Over shaded views only texts, polylines and groups are drawn again.
    GROUP_Draw2D(1, outer);
    EXPECT_EQ(text->draws, 1);
    EXPECT_EQ(line->draws, 0);
    // deep is reached because the pass goes into the inner group, whereas line, a direct member,
    // is skipped for its type.
    EXPECT_EQ(deep->draws, 1);
}

TEST_F(GroupTest, DeletingAGroupFreesItsMembersOnce)
{
    Piece* a = add();
    Piece* b = add();
    GroupClass* g = groupOf({a, b});
    // The group stays in the document as a marked object with subType 0 and deleted 2, so the
    // pointer can still be used below.
    EXPECT_EQ(g->RemoveLinks(1, 0), 1);
    EXPECT_EQ(g->m_flags.subType, 0);
    EXPECT_EQ(g->m_flags.deleted, 2);
    for (Piece* m : {a, b}) {
        EXPECT_EQ(m->m_flags.ownerKind, 0);
        EXPECT_TRUE(m->CheckFlags());
        EXPECT_EQ(LINK_CountLinks(m), 0);
    }
    EXPECT_EQ(m_rec.whichFlags.back().second, 10);
    // A member regrouped elsewhere is not released by a second deletion.
    GroupClass* again = groupOf({a});
    // a now belongs to another group. The second call on the dissolved group must find no members,
    // or it would take a away from its new owner.
    g->RemoveLinks(0, 0);
    EXPECT_EQ(a->m_flags.ownerKind, OWNER_GroupMember);
    EXPECT_EQ(GROUP_OwnerOf(a), again);
}

TEST_F(GroupTest, AGroupThatContainsItselfIsWalkedOnce)
{
    Piece* a = add();
    GroupClass* g = groupOf({a});
    // h holds g. The link added next names the member first and the group second, which makes h a
    // member of g and closes the circle.
    GroupClass* h = groupOf({g});
    // A damaged file: the outer group is also a member of the inner one.
    LINK_AddPCLink(h, g, LINK_GROUP, 0, 1);
    qozList members;
    GROUP_Expand(h, &members, 1, nullptr);
    // The walk goes h, g, a and then meets h again. It has to stop there, or this and the calls
    // below would not return.
    EXPECT_EQ(members.Count(), 1);
    h->Color(RGB8{9, 9, 9});
    h->SetLineWeight(2.0f);
    h->Draw(1);
    h->Regen();
    EXPECT_EQ(a->m_flags.pen.GetRGB(), (RGB8{9, 9, 9}));
    // Exactly one draw shows that the circle neither repeats the member nor hides it.
    EXPECT_EQ(a->draws, 1);
}

TEST_F(GroupTest, UngroupingReleasesSelectsAndRecordsEachMember)
{
    Piece* a = add();
    Piece* b = add();
    GroupClass* g = groupOf({a, b});
    g->m_flags.layerId = 1;
    a->m_flags.layerId = 1;
    // b is the one member on a layer other than the group's, so it is the one whose layer has to
    // change.
    b->m_flags.layerId = 2;
    Piece* dependant = add(ENT_SOLID);
    LINK_AddPCLink(g, dependant, LINK_DIMENSION, 0, 1);
    select({g});
    m_rec.answer = true;
    GROUP_uio(2);
    // Both questions get the answer yes. The dependent solid is deleted along with the group,
    // which the check on it below confirms.
    EXPECT_EQ(m_rec.questions, 2);
    EXPECT_EQ(m_rec.undoNames, (std::vector<std::string>{"#915"}));
    EXPECT_EQ(g->m_flags.deleted, 2);
    EXPECT_EQ(g->m_flags.selected, 0);
    EXPECT_EQ(LINK_CountLinks(g), 0);
    EXPECT_NE(dependant->m_flags.deleted, 0);
    EXPECT_EQ(m_rec.ungrouped, (std::vector<EntData*>{a, b}));
    for (Piece* m : {a, b}) {
        EXPECT_EQ(m->m_flags.ownerKind, 0);
        // The selection passes from the group to its former members, so the user can go on working
        // with them.
        EXPECT_EQ(m->m_flags.selected, 1);
        EXPECT_EQ(m->LayerId(), 1);
    }
    // The member's own layer is recorded before it moves; the group is
    // marked deleted through the record of kind 1.
    ASSERT_GE(m_rec.whichFlags.size(), 2u);
    // a is on layer 1 already and needs no layer record, which is why the first entry belongs to
    // b.
    EXPECT_EQ(m_rec.whichFlags[0], (std::pair<EntData*, short>{b, 11}));
    EXPECT_EQ(m_rec.whichFlags[1], (std::pair<EntData*, short>{g, 1}));
}

TEST_F(GroupTest, UngroupingCancelledAtTheSolidQuestionKeepsTheGroup)
{
    Piece* a = add();
    GroupClass* g = groupOf({a});
    Piece* solid = add(ENT_SOLID);
    LINK_AddPCLink(g, solid, LINK_DIMENSION, 0, 1);
    select({g});
    m_rec.answer = false;
    GROUP_uio(2);
    EXPECT_EQ(g->m_flags.deleted, 0);
    EXPECT_EQ(a->m_flags.ownerKind, OWNER_GroupMember);
    // The refusal comes before an undo list is opened, so cancelling leaves no empty undo step.
    EXPECT_TRUE(m_rec.undoNames.empty());
}

TEST_F(GroupTest, LockingAndUnlockingSetTheLockedByte)
{
    Piece* a = add();
    select({a});
    // The argument chooses the command: 1 groups, 2 ungroups, 3 locks and 4 unlocks.
    GROUP_uio(3);
    EXPECT_EQ(a->m_flags.locked, 1);
    EXPECT_EQ(a->m_flags.selected, 0);
    static Piece* picked = nullptr;
    picked = a;
    // Stands in for the user's pick: it marks the locked piece as selected and reports success.
    // The piece is static so that the lambda can reach it.
    ENT_Hooks().pickAllowingLocked = [] {
        picked->m_flags.selected = 1;
        return true;
    };
    ENT_Hooks().promptInstruction = [] { return std::string("before"); };
    GROUP_uio(4);
    EXPECT_EQ(a->m_flags.locked, 0);
    EXPECT_EQ(m_rec.undoNames, (std::vector<std::string>{"#916", "#917"}));
    // The prompt shown before the command is read first and put back afterwards, so "before" is
    // the last text.
    EXPECT_EQ(m_rec.prompts, (std::vector<std::string>{"#918", "before"}));
}

TEST_F(GroupTest, TheFaceListCopiesTheFacesOfMeshesAndFacetedSolids)
{
    Piece* mesh = add(ENT_MESH);
    Piece* solid = add(ENT_SOLID);
    Piece* line = add();
    mesh->faces = std::make_unique<FaceListClass>();
    mesh->faces->Init(4, 0, 0, 0);
    mesh->faces->AddVertex(4, 1, 2, 3);
    static int faceted = 0;
    faceted = 0;
    // Gives the solid its faces on demand, as it starts without any. The count shows how often
    // that was needed.
    ENT_Hooks().calcFacets = [](EntData* e) {
        auto* p = static_cast<Piece*>(e);
        p->faces = std::make_unique<FaceListClass>();
        p->faces->Init(8, 0, 0, 0);
        ++faceted;
        return true;
    };
    GroupClass* g = groupOf({mesh, solid, line});
    std::unique_ptr<FaceListClass> faces(g->GetFaceList());
    // Face 4 comes from the mesh and face 8 from the solid; the line adds nothing.
    ASSERT_EQ(faces->NumFaces(), 2);
    EXPECT_EQ(faces->GetFaceId(0), 4);
    EXPECT_EQ(faces->GetFaceId(1), 8);
    EXPECT_EQ(faces->NumVerts(4), 1);
    EXPECT_NE(faces->VertPtr(4), mesh->faces->VertPtr(4));
    // One call, for the solid: the mesh had faces already and is not faceted again.
    EXPECT_EQ(faceted, 1);
}

TEST_F(GroupTest, GroupsAndMembershipRoundTripInDocuments)
{
    // The reader needs a way to create line entities. The registration outlasts the test, so it is
    // withdrawn at the end.
    ENT_RegisterKind(ENT_LINE, [] { return static_cast<EntData*>(new Piece()); });
    for (char kind : kAllKinds) {
        // Level 2 writes the older group record and level 9 the full one, so both are read back in
        // each form.
        for (short level : {2, 9}) {
            m_doc.FreeList(1);
            Piece* a = add();
            Piece* b = add();
            GroupClass* g = groupOf({a, b});
            std::snprintf(g->groupName, sizeof g->groupName, "Frame");
            std::snprintf(g->code, sizeof g->code, "F1");
            g->memberVisibility = 1;
            g->text1 = static_cast<char*>(SafeMalloc(6, 12345));
            std::snprintf(g->text1, 6, "notes");
            g->value = 42;
            g->transform.translate(1, 2, 3);
            g->refPts[2] = Pt3D(4, 5, 6);
            // The marks hold link counts, so this loop has to come after the last link is made and
            // before anything is written.
            for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next())
                el->Data()->m_flags.scratchMark = static_cast<int16_t>(LINK_CountLinks(el->Data()));
            Stream s;
            // Entities go first and links second in the same stream, and they must be read in that
            // order, since the links refer to entities that have to exist by then.
            ENTLIST_WriteEntities(s.get(), kind, m_doc, level);
            LINK_WriteLinks(1, s.get(), kind, 2);
            s.rewind();
            EntListClass read;
            ASSERT_EQ(ENTLIST_ReadEntities(s.get(), kind, read), 1) << int(kind) << " " << level;
            // Links are attached to entities of the current document, so the one just read must be
            // current for this call. Afterwards the fixture's own is restored.
            thelist = &read;
            ASSERT_EQ(LINK_ReadLinks(s.get(), kind, nullptr, 1, 10.0), 1) << int(kind);
            thelist = &m_doc;
            auto* rg = dynamic_cast<GroupClass*>(read.GetLastData());
            ASSERT_NE(rg, nullptr) << int(kind);
            EXPECT_EQ(members(rg).size(), 2u) << int(kind);
            // Comparing addresses shows that the link leads to the entity in the new document and
            // not to one in the source.
            EXPECT_EQ(members(rg)[0], read.GetFirstData()) << int(kind);
            EXPECT_STREQ(rg->groupName, "Frame");
            EXPECT_STREQ(rg->code, "F1");
            EXPECT_EQ(rg->refPts[2], Pt3D(4, 5, 6));
            if (level >= 3) {
                EXPECT_EQ(rg->memberVisibility, 1);
                ASSERT_NE(rg->text1, nullptr);
                EXPECT_STREQ(rg->text1, "notes");
                EXPECT_EQ(rg->text2, nullptr);
                EXPECT_EQ(rg->value, 42);
                EXPECT_EQ(rg->transform.m[3][2], 3.0);
            } else {
                // A version-1 record keeps the defaults of the later fields.
                EXPECT_EQ(rg->memberVisibility, 0);
                EXPECT_EQ(rg->text1, nullptr);
                EXPECT_EQ(rg->value, 0);
                EXPECT_EQ(rg->transform.m[3][2], 0.0);
            }
            read.FreeList(1);
        }
    }
    ENT_RegisterKind(ENT_LINE, nullptr);
}

TEST_F(GroupTest, DamagedGroupRecordsFailAndFixedTextsAreAlwaysTerminated)
{
    GroupClass g;
    // Fills the whole array and leaves no terminator. Reading has to supply it, so 80 bytes come
    // back as 79 characters and the 6 of the code as 5.
    std::memset(g.groupName, 'x', sizeof g.groupName);
    std::memset(g.code, 'y', sizeof g.code);
    for (char kind : kAllKinds) {
        Stream s;
        g.WriteOther(s.get(), kind, 9);
        s.rewind();
        GroupClass read;
        EXPECT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE) << int(kind);
        EXPECT_EQ(std::strlen(read.groupName), 79u) << int(kind);
        EXPECT_EQ(std::strlen(read.code), 5u) << int(kind);
        // Empty fixed texts come back empty, with what follows them intact.
        GroupClass plain;
        // This number is stored after the texts, so a text read with the wrong length would shift
        // it and change the value.
        plain.value = -5;
        Stream t;
        plain.WriteOther(t.get(), kind, 9);
        t.rewind();
        GroupClass back;
        // Old content in the target shows that an empty text really overwrites it. The last byte
        // is left out of the fill.
        std::memset(back.groupName, 'z', sizeof back.groupName - 1);
        EXPECT_EQ(back.ReadOther(t.get(), kind), ENT_IO_DONE) << int(kind);
        EXPECT_STREQ(back.groupName, "") << int(kind);
        EXPECT_EQ(back.value, -5) << int(kind);
    }
    // Binary: size, version 2, points, name, code, flag, then a text
    // length far beyond the file.
    Stream s;
    g.WriteOther(s.get(), 11, 9);
    std::string bytes = s.bytes();
    // Adds up to 186: 2 bytes, four points of three 8-byte doubles each, the two fixed texts of 80
    // and 6 bytes, and the flag of 2.
    const size_t textAt = 2 + 4 * 24 + 80 + 6 + 2;
    // 0x7fffffff is the largest positive 32-bit value, so a test for negative lengths alone would
    // let it through. The length 4 is given explicitly to copy exactly these bytes.
    bytes.replace(textAt, 4, std::string("\x7f\xff\xff\xff", 4));
    Stream bad;
    Stream::fill(bad, bytes);
    GroupClass read;
    EXPECT_EQ(read.ReadOther(bad.get(), 11), ENT_IO_FAILED);
    EXPECT_EQ(read.text1, nullptr);
    Stream cut;
    // 50 bytes is 2 + 2 * 24, so the record ends after the second of its four points.
    Stream::fill(cut, bytes.substr(0, 50));
    EXPECT_EQ(read.ReadOther(cut.get(), 11), ENT_IO_FAILED);
    Stream raw;
    // A form the group has no record for is reported as skipped, which is distinct from a failure
    // even though the stream is empty.
    EXPECT_EQ(read.ReadOther(raw.get(), 4), ENT_IO_SKIPPED);
}

} // namespace

// Stands outside the unnamed namespace but can still use the fixture, because names declared there
// are visible to the end of the same source file.
TEST_F(GroupTest, AMemberAddedOneByOneJoinsOnceAndOnlyIntoAGroup)
{
    Piece* a = add();
    Piece* b = add();
    GroupClass* g = groupOf({a});
    EXPECT_EQ(GROUP_AddMember(g, b), 1);
    EXPECT_EQ(GROUP_OwnerOf(b), g);
    EXPECT_EQ(b->m_flags.ownerKind, OWNER_GroupMember);
    // Already a member, the group itself, a null member, or no group: refused.
    EXPECT_EQ(GROUP_AddMember(g, b), 0);
    EXPECT_EQ(GROUP_AddMember(g, g), 0);
    EXPECT_EQ(GROUP_AddMember(g, nullptr), 0);
    Piece* c = add();
    // a is a line and not a group, so it cannot take members, and c must be left without an owner.
    EXPECT_EQ(GROUP_AddMember(a, c), 0);
    EXPECT_EQ(GROUP_OwnerOf(c), nullptr);
}
