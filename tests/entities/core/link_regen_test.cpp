// Marking dependants due and regenerating them in dependency order.
#include "entities/core/link_regen.h"

#include <memory>
#include <string>
#include <vector>

#include "entities/core/links.h"
#include "entity_test_support.h"
#include "ui/dialog.h"

using entity_testing::EntityTest;
using entity_testing::TestEntity;

namespace {

// Regen and the indicator hook have no access to the fixture, so they report through these two.
// SetUp points g_regenerated at the fixture's vector and zeroes g_lit before each test.
std::vector<EntData*>* g_regenerated;
int g_lit;

// Brings its parents up to date, then itself, as entity classes do.
class RegenEntity : public TestEntity {
public:
    explicit RegenEntity(EntType type = ENT_LINE, unsigned char sub = 0) : TestEntity(type, sub) {}
    // Parents are dealt with before this entity is recorded, so the order in g_regenerated is the
    // order of completion. When a parent fails, the entity returns 0 at once, is not recorded and
    // keeps its due flag.
    short Regen() override
    {
        if (!LINK_RegenUpdateParents(this)) return 0;
        g_regenerated->push_back(this);
        // The flag is cleared even when the entity is set to fail, so a due flag found after a
        // failed run has been set again by the calling code.
        m_flags.SetRegenDue(0);
        return fails ? 0 : 1;
    }
    bool fails = false;
};

// The entities live in m_list, which stands in as the document through thelist. Tests keep plain
// pointers to them, which are good until the list is freed.
class LinkRegenTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        thelist = &m_list;
        globals = new GlobalClass;
        g_regenerated = &m_regenerated;
        g_lit = 0;
        // Counts the requests to light the indicator and ignores those to clear it.
        ENT_Hooks().regenIndicator = [](bool lit) { g_lit += lit ? 1 : 0; };
    }
    void TearDown() override
    {
        // The list is emptied while thelist still points at it, and the pointer is reset
        // afterwards because m_list goes away with the fixture.
        m_list.FreeList(1);
        thelist = nullptr;
        EntityTest::TearDown();
    }
    // Entities stand in the list in the order they are added, which some tests rely on to put a
    // child ahead of its parent.
    RegenEntity* add(EntType type = ENT_LINE, unsigned char sub = 0)
    {
        auto* e = new RegenEntity(type, sub);
        m_list.Insert(e);
        return e;
    }
    EntListClass m_list;
    std::vector<EntData*> m_regenerated;
};

TEST_F(LinkRegenTest, MarkingReachesDependantsAndEndsOnCycles)
{
    RegenEntity* a = add();
    RegenEntity* b = add();
    RegenEntity* e = add();
    LINK_AddPCLink(a, b, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(b, e, LINK_SPATIAL, 0, 1);
    // With 0 as first argument the entity itself stays unmarked and the marking starts at its
    // dependants, here b and then e. With 1, as used below, the entity is marked as well.
    EXPECT_EQ(LINK_SetRegenDue(0, a), 1);
    EXPECT_EQ(a->m_flags.regenDue, 0);
    EXPECT_EQ(b->m_flags.regenDue, 1);
    EXPECT_EQ(e->m_flags.regenDue, 1);
    b->m_flags.SetRegenDue(0);
    e->m_flags.SetRegenDue(0);
    LINK_SetRegenDue(1, a);
    EXPECT_EQ(a->m_flags.regenDue + b->m_flags.regenDue + e->m_flags.regenDue, 3);

    RegenEntity* x = add();
    RegenEntity* y = add();
    // x and y are each other's parent, so marking and updating both have to stop on an entity they
    // have already visited.
    LINK_AddPCLink(x, y, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(y, x, LINK_SPATIAL, 0, 1);
    LINK_SetRegenDue(1, x);
    EXPECT_EQ(x->m_flags.regenDue + y->m_flags.regenDue, 2);
    x->m_flags.SetRegenDue(0);
    // x is not due but its parent y is, and y in turn has x as parent. The call must return, and
    // must take its guard bit off again, or later runs would take x for one still being worked on.
    EXPECT_EQ(LINK_RegenUpdateParents(x), 1);
    EXPECT_EQ(x->m_flags.bitFlags & FLAG_RegenGuard, 0u);

    // With link regeneration switched off the call marks nothing and answers 0.
    ENT_State().linkRegenEnabled = 0;
    EXPECT_EQ(LINK_SetRegenDue(1, add()), 0);
}

// A history container is marked for its dependants only: materials below
// it are never marked, so they alone leave it unmarked.
TEST_F(LinkRegenTest, PropagationLeavesOutRenderPropertiesAndHistoryContainersWithoutDependants)
{
    RegenEntity* p = add();
    struct Case {
        EntType type;
        unsigned char sub;
        std::vector<EntType> children;
        unsigned char due;
    } cases[] = {
        {ENT_RENDER_PROPS, 0, {}, 0},
        {ENT_MODEL_RENDER_PROPS, 0, {}, 0},
        {ENT_SOLID, 53, {}, 0},
        {ENT_SOLID, 53, {ENT_SOLID}, 1},
        {ENT_SOLID, 53, {ENT_RENDER_PROPS}, 0},
        {ENT_SOLID, 53, {ENT_RENDER_PROPS, ENT_MODEL_RENDER_PROPS}, 0},
        {ENT_SOLID, 53, {ENT_RENDER_PROPS, ENT_SOLID}, 1},
        {ENT_SOLID, 0, {}, 1},
    };
    // The same parent p serves all cases, so each dependant d is unlinked at the end of its round
    // and the next marking starts from a single new one.
    for (const Case& c : cases) {
        RegenEntity* d = add(c.type, c.sub);
        LINK_AddPCLink(p, d, LINK_SPATIAL, 0, 1);
        std::vector<RegenEntity*> children;
        for (EntType t : c.children) {
            children.push_back(add(t));
            // Solids hang below the container by a history link and materials by a render property
            // link. For the children ENT_RENDER_PROPS and ENT_SOLID the container is expected due
            // because of the solid alone.
            LINK_AddPCLink(d, children.back(), t == ENT_SOLID ? LINK_SOLID_HISTORY : LINK_RENDER_PROPS, 0, 1);
        }
        LINK_SetRegenDue(0, p);
        EXPECT_EQ(d->m_flags.regenDue, c.due) << c.type << " " << int(c.sub) << " with " << c.children.size();
        // The marking passes through the container: solids below it become due and render
        // properties do not, whatever the container's own flag ends as.
        for (RegenEntity* child : children)
            EXPECT_EQ(child->m_flags.regenDue, child->m_flags.IsType(ENT_SOLID) ? 1 : 0);
        LINK_RemovePCLink(p, d);
        for (RegenEntity* child : children) child->m_flags.SetRegenDue(0);
    }
}

TEST_F(LinkRegenTest, InsideABatchTheIndicatorIsLitOnce)
{
    RegenEntity* p = add();
    RegenEntity* c1 = add();
    RegenEntity* c2 = add();
    LINK_AddPCLink(p, c1, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(p, c2, LINK_SPATIAL, 0, 1);
    // State 1 is an open batch in which nothing has been marked yet. The first marking lights the
    // indicator and moves the state to 2, and from then on further markings leave the indicator
    // alone.
    ENT_State().linkBatchState = 1;
    LINK_SetRegenDue(0, p);
    EXPECT_EQ(ENT_State().linkBatchState, 2);
    // c1 is made clean so that the second call has something to mark again. Without that, a single
    // lighting could simply mean that nothing was new.
    c1->m_flags.SetRegenDue(0);
    LINK_SetRegenDue(0, p);
    EXPECT_EQ(g_lit, 1);
}

TEST_F(LinkRegenTest, RegenerateAllDoesSolidHistoriesFirstThenParentsBeforeChildren)
{
    static std::vector<EntData*>* trees;
    std::vector<EntData*> solids;
    trees = &solids;
    // Solids are expected to go through this hook and not through their own Regen, which is why
    // solid appears in solids and is absent from m_regenerated.
    ENT_Hooks().regenFeatureTree = [](EntData* s) -> short {
        trees->push_back(s);
        s->m_flags.scratchMark = 1;
        return 1;
    };
    // The child is added first on purpose, so that plain list order would regenerate it before its
    // parent.
    RegenEntity* child = add();
    RegenEntity* parent = add();
    RegenEntity* solid = add(ENT_SOLID);
    LINK_AddPCLink(parent, child, LINK_SPATIAL, 0, 1);
    LINK_SetRegenDue(1, parent);
    solid->m_flags.SetRegenDue(1);
    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_EQ(solids, std::vector<EntData*>{solid});
    // The child, first in the list, brings its parent up to date first.
    EXPECT_EQ(m_regenerated, (std::vector<EntData*>{parent, child}));
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 0);
    EXPECT_EQ(ENT_State().linkBatchState, 0);
}

TEST_F(LinkRegenTest, NothingDueStillClearsTheIndicator)
{
    static int cleared;
    cleared = 0;
    // Replaces the counter from SetUp with one that counts the requests to clear.
    ENT_Hooks().regenIndicator = [](bool lit) { cleared += lit ? 0 : 1; };
    add();
    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_GE(cleared, 1);
}

// The indicator's drawing asks whether anything is due: whatever the
// regeneration found, each answer is what a walk of the document gives at
// that moment.
TEST_F(LinkRegenTest, TheIndicatorsQuestionIsAnsweredAsTheDocumentStandsWhenItIsShown)
{
    // One showing of the indicator: what LINK_UpdateNeeded answered, and what a walk of the list
    // found at the same moment.
    struct Shown {
        short asked;
        short walked;
    };
    static std::vector<Shown>* shown;
    static EntListClass* list;
    std::vector<Shown> answers;
    shown = &answers;
    list = &m_list;
    // The hook asks from inside the regeneration, when some entities are done and others are not.
    // An answer remembered from before the run would differ from the walk here.
    ENT_Hooks().regenIndicator = [](bool) {
        short walked = 0;
        // A deleted entity does not count even when its due flag is set, as the DeletedDue
        // documents check.
        for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.regenDue && !el->Data()->m_flags.deleted) walked = 1;
        shown->push_back({LINK_UpdateNeeded(nullptr), walked});
    };
    // A failing parent's due child is left due without being regenerated.
    enum Kind { Plain, DeletedDue, Due, FailingDue, FailingParent };
    const std::vector<std::vector<Kind>> documents = {
        {Plain},
        {Plain, DeletedDue},
        {Due, Plain},
        {Due, DeletedDue},
        {FailingDue, Plain},
        {FailingDue, DeletedDue, Due},
        {FailingParent, DeletedDue},
    };
    for (size_t d = 0; d < documents.size(); ++d) {
        SCOPED_TRACE("document " + std::to_string(d));
        // Each round starts from an empty list, which drops the previous document's entities.
        m_list.FreeList(1);
        for (Kind kind : documents[d]) {
            // The child comes first: it asks its parent, which fails.
            RegenEntity* child = kind == FailingParent ? add() : nullptr;
            RegenEntity* e = add();
            if (kind != Plain) e->m_flags.SetRegenDue(1);
            if (kind == DeletedDue) e->m_flags.deleted = 1;
            if (kind == FailingDue || kind == FailingParent) e->fails = true;
            if (child != nullptr) {
                // Marking from the parent e reaches the child too, so both are due when the run
                // begins.
                LINK_AddPCLink(e, child, LINK_SPATIAL, 0, 1);
                LINK_SetRegenDue(1, e);
            }
        }
        // Building the document may have shown the indicator already, and those answers do not
        // belong to the run under test.
        answers.clear();
        LINKUIO_RegenAll(0);
        // Without at least one showing the loop below would compare nothing and pass.
        ASSERT_FALSE(answers.empty());
        for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].asked, answers[i].walked) << "showing " << i;
        // The last showing must also hold after the run, so nothing may change the due flags once
        // the indicator has been shown for the last time.
        EXPECT_EQ(LINK_UpdateNeeded(nullptr), answers.back().walked);
    }
}

TEST_F(LinkRegenTest, FailedRegenerationsStayDueWhateverTheReport)
{
    RegenEntity* parent = add();
    RegenEntity* child = add();
    RegenEntity* other = add();
    parent->fails = true;
    LINK_AddPCLink(parent, child, LINK_SPATIAL, 0, 1);
    LINK_SetRegenDue(1, parent);
    other->m_flags.SetRegenDue(1);
    // With 0 the result is 1 although the parent failed. The same failure answers 0 when the
    // argument is 1.
    EXPECT_EQ(LINKUIO_RegenAll(0), 1);
    // Regen itself cleared this flag, so finding it set shows that the failure made the parent due
    // again. The unrelated entity is regenerated all the same.
    EXPECT_EQ(parent->m_flags.regenDue, 1);
    EXPECT_EQ(other->m_flags.regenDue, 0);
    // The guard has to come off the child on the failing path too, or it would block the later run
    // that succeeds.
    EXPECT_EQ(child->m_flags.bitFlags & FLAG_RegenGuard, 0u);
    EXPECT_GE(g_lit, 1);
    EXPECT_EQ(LINKUIO_RegenAll(1), 0);
    parent->fails = false;
    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_EQ(LINK_UpdateNeeded(nullptr), 0);
}

TEST_F(LinkRegenTest, AParentWithoutItsKernelBodyIsRebuiltByItsChild)
{
    static EntData* bodiless;
    RegenEntity* solid = add(ENT_SOLID);
    RegenEntity* child = add();
    bodiless = solid;
    // Nothing is marked due in this test. The missing body by itself has to make the child's
    // update regenerate the solid.
    ENT_Hooks().hasKernelBody = [](EntData* e) { return e != bodiless; };
    LINK_AddPCLink(solid, child, LINK_SPATIAL, 0, 1);
    EXPECT_EQ(LINK_RegenUpdateParents(child), 1);
    // The child is absent because the call brings up its parents and leaves the child itself to
    // its caller.
    EXPECT_EQ(m_regenerated, std::vector<EntData*>{solid});
}

TEST_F(LinkRegenTest, DissolvingNeedsASelectionAndClearsUndo)
{
    static std::vector<std::string>* prompts;
    static int undoCleared;
    std::vector<std::string> shown;
    prompts = &shown;
    undoCleared = 0;
    // These strings read as their number, so the prompt expected below is entry 696.
    SS = entity_testing::makeStrings();
    DLGC_Hooks().promptMessage = [](short, short, const char* t) { prompts->push_back(t); };
    ENT_Hooks().selectedCount = [] { return 0L; };
    ENT_Hooks().clearUndo = [] { ++undoCleared; };
    ENT_Hooks().confirm = [](const char*, const char*) { return true; };
    LINK_uio(5);
    EXPECT_EQ(shown, std::vector<std::string>{"#696"});
    RegenEntity* a = add();
    RegenEntity* b = add();
    LINK_AddPCLink(a, b, LINK_SPATIAL, 0, 1);
    // Both the entity's selected flag and the count from the hook are set, so that the command
    // sees a selection and can find what belongs to it.
    a->m_flags.SetSelected(1);
    ENT_Hooks().selectedCount = [] { return 1L; };
    LINK_uio(5);
    EXPECT_EQ(LINK_CountLinks(a) + LINK_CountLinks(b), 0);
    // The counter spans both calls, so 1 also shows that the call without a selection left the
    // undo data alone.
    EXPECT_EQ(undoCleared, 1);
}

}  // namespace
