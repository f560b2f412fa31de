// Regeneration of solids and the history containers of their parts.
#include "entities/solids/solid_regen.h"

#include <vector>

#include "base/globals.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_memory.h"
#include "entities/core/instances.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned char kContainer = 53;
constexpr unsigned char kSplitResult = 205;
constexpr unsigned char kSketch = 237;

long gRegenCount = 0;
SolidChainPass* gPass = nullptr;

bool hasBody(const EntData* e) { return GEI_GetEntity(e) != nullptr; }

bool hasAssoc() { return ENT_Hooks().hasAssoc == nullptr || ENT_Hooks().hasAssoc(); }

SolidRegeneratorRow gRegenerators[SOLID_RegeneratorCount] = {
    {"SOLIDU_RegenPrimitive", &SOLIDU_RegenPrimitive}, {"SOLIDU_RegenProfile", &SOLIDU_RegenProfile},
    {"SOLIDU_RegenFeature", &SOLIDU_RegenFeature},     {"SOLID_RegenHistorySolid", &SOLID_RegenHistorySolid},
    {"SOLIDU_RegenOther", &SOLIDU_RegenOther},
};

// The first live feature parent, looking through a split result to the
// solid that was split.
EntData* suppressedSource(SolidClass* solid)
{
    EntData* parent = nullptr;
    if (LINK_GetFeatureParent(solid, 1, &parent) == 0 || parent == nullptr) return nullptr;
    if (parent->m_flags.type == ENT_SOLID && parent->m_flags.subType == kSplitResult) {
        EntData* split = nullptr;
        return LINK_GetFeatureParent(parent, 1, &split) != 0 ? split : nullptr;
    }
    return parent;
}

// Whether a feature parent is brought up before its child: it is due, or
// it lost its body (a split result keeps none of its own).
bool needsRebuild(EntData* parent)
{
    if (parent->m_flags.regenDue) return true;
    return parent->m_flags.type == ENT_SOLID && parent->m_flags.subType != kSplitResult && !hasBody(parent);
}

// The chain of feature parents above the solid that are due or lost their
// bodies, brought up to date from the top down before the solid's own
// parents are: each Regen then finds its parents current, so a long chain
// never regenerates through a recursion as deep as the chain. False when
// one of them cannot be rebuilt: the solid cannot be either.
bool bringChainUp(SolidClass* solid)
{
    std::vector<EntData*> due;
    EntData* current = solid;
    for (;;) {
        EntData* parent = nullptr;
        if (LINK_GetFeatureParent(current, 1, &parent) == 0 || parent == nullptr) break;
        if (parent->m_flags.deleted || !needsRebuild(parent)) break;
        if (parent->m_flags.ChkBitFlag(FLAG_RegenGuard, 1)) break;
        if (parent == solid || due.size() > 10000000) break;
        due.push_back(parent);
        current = parent;
    }
    // Only a chain deeper than one step is worth the pass (the nearest
    // parent is brought up by LINK_RegenUpdateParents all the same).
    if (due.size() < 2) return true;
    // The chain's first solid, container and last solid, found once for the
    // whole pass.
    EntData* first = SOLIDU_GetFirstHistoryParent(due.back());
    EntData* container = nullptr;
    if (SOLID_Cast(first) != nullptr && LINK_GetCLink(first->Links(), LINK_SOLID_HISTORY, 1, &container) == 0)
        container = nullptr;
    SolidChainPass pass(first, container, SOLIDU_GetLastHistory(solid, 0, 0, 0));
    pass.members.insert(due.begin(), due.end());
    pass.members.insert(solid);
    for (auto it = due.rbegin(); it != due.rend(); ++it)
        if (needsRebuild(*it) && !(*it)->Regen()) return false;
    return true;
}

}  // namespace

SolidChainPass::SolidChainPass(EntData* f, EntData* c, EntData* l) : first(f), container(c), last(l), outer(gPass)
{
    gPass = this;
}

SolidChainPass::~SolidChainPass() { gPass = outer; }

SolidRegeneratorRow* SOLID_Regenerators() { return gRegenerators; }

SolidSketchRegenerator& SOLID_SketchRegenerator()
{
    static SolidSketchRegenerator regenerate = nullptr;
    return regenerate;
}

long SOLID_RegenCount() { return gRegenCount; }

SolidRegenHooks& SOLID_RegenHooks()
{
    static SolidRegenHooks hooks;
    return hooks;
}

short SOLID_RegenHistorySolid(SolidClass* container)
{
    if (container == nullptr || container->SubType() != kContainer) return -1;
    EntData* owner = LINK_FirstPartnerOfKind(container, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
    if (owner == nullptr) {
        LINK_SetChildDeletePending(container, 0, 0);
        container->SetDeleted(2);
        return 1;
    }
    EntData* last = SOLIDU_GetLastHistory(owner, 0, 0, 0);
    if (last == nullptr) return 0;
    // The container shows the last feature's body: it shares its shapes,
    // and keeps that body's face and edge ids (a document saves them), not
    // those of a body it showed before, an undone feature's.
    GEI_ShareEntity(last, container);
    container->SetEdgeFaceIds(0);
    LINK_SetRegenDue(0, container);
    EntData* light = nullptr;
    for (short n = 1; LINK_GetOneLink(container->Links(), &light, LINK_LIGHT_DIRECTION, n) != 0; ++n) {
        SmartStruct* record = LINK_GetLinkFromParent(container, light, LINK_LIGHT_DIRECTION);
        if (light == nullptr || record == nullptr) continue;
        light->Regen();
        LINK_SetRegenDue(0, light);
        light = nullptr;
    }
    return 1;
}

void SetContainerRegenDue(EntData* entity)
{
    SolidClass* solid = SOLID_Cast(entity);
    if (solid == nullptr || solid->SubType() == kContainer) return;
    EntData* container = nullptr;
    bool last = false;
    if (gPass != nullptr && gPass->members.count(solid) != 0 && hasAssoc()) {
        container = gPass->container;
        last = gPass->last == solid;
    } else {
        container = SOLIDU_GetHistoryContainer(solid, 0);
        if (container != nullptr && container != solid) last = SOLIDU_GetLastHistory(solid, 0, 0, 0) == solid;
    }
    if (container == nullptr || container == solid) return;
    LINK_SetRegenDue(0, container);
    if (last) {
        SOLID_RegenHistorySolid(SOLID_Cast(container));
        container->m_flags.SetRegenDue(0);
    } else {
        container->m_flags.SetRegenDue(1);
    }
}

SolidClass* SOLIDU_GetHistoryContainer(EntData* entity, short create)
{
    if (!hasAssoc()) return SOLID_Cast(entity);
    SolidClass* solid = SOLID_Cast(entity);
    if (solid == nullptr) return nullptr;
    if (solid->SubType() == kSketch || solid->SubType() == kContainer) return solid;
    SolidClass* first = SOLID_Cast(SOLIDU_GetFirstHistoryParent(solid));
    if (first == nullptr) return nullptr;
    EntData* child = nullptr;
    if (LINK_GetCLink(first->Links(), LINK_SOLID_HISTORY, 1, &child) != 0 && SOLID_Cast(child) != nullptr) {
        // The container lives while its part does: a part whose first solid
        // is gone (undone, deleted, cut) keeps its container gone with it,
        // however often it is asked for.
        if (first->m_flags.deleted == 0) child->SetDeleted(0);
        return SOLID_Cast(child);
    }
    if (!create) return nullptr;
    auto* container = new SolidClass();
    container->m_flags.SetSubType(kContainer);
    container->m_flags.shown = 0;
    container->data.facets.reset();
    LINK_AddPCLink(first, container, LINK_SOLID_HISTORY, 0, LINK_CLASS_ORDINARY);
    char name[256] = "";
    first->GetName(name, sizeof name);
    if (name[0] != 0) container->SetName(name);
    else first->SetName(first->GetSubName(nullptr, 0, 1));
    if (thelist != nullptr) thelist->Insert(container);
    // The render properties and decals of every solid of the chain move to
    // the container.
    std::vector<EntData*> props, decals;
    for (EntData* e = first; e != nullptr;) {
        EntData* c = nullptr;
        for (long n = 1; LINK_GetCLink(e->Links(), LINK_RENDER_PROPS, n, &c) != 0; ++n)
            if (c != nullptr && c->m_flags.type == ENT_RENDER_PROPS && !c->m_flags.deleted) props.push_back(c);
        for (long n = 1; LINK_GetCLink(e->Links(), LINK_RENDER_DECAL, n, &c) != 0; ++n)
            if (c != nullptr && c->m_flags.type == ENT_RENDER_DECAL && c->CheckFlags()) decals.push_back(c);
        EntData* next = nullptr;
        if (LINK_GetFeatureChild(e, 1, &next, 1) == 0 || next == first) break;
        e = next;
    }
    for (EntData* p : props) {
        LINK_RemoveLinks(p, 0, 0);
        LINK_AddPCLink(container, p, LINK_RENDER_PROPS, 0, LINK_CLASS_ORDINARY);
    }
    for (EntData* d : decals) {
        LINK_RemoveLinks(d, 0, 0);
        LINK_AddPCLink(container, d, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
    }
    container->Regen();
    return container;
}

void SolidClass::FreeExtents()
{
    ENT_FreeBlock(m_extents);
    m_extents = nullptr;
}

short SolidClass::AttachFeatureClues()
{
    if (SubType() == kContainer || SubType() == kSplitResult || data.featureState != 0) return 1;
    return FEATU_AttachFeatureClues(this);
}

namespace {

bool takesFeatureIds(const SolidClass* solid)
{
    if (solid->SubType() == kContainer || solid->SubType() == kSplitResult) return false;
    return solid->data.featureState == 0 || solid->data.featureState == 2;
}

}  // namespace

short SolidClass::UpdateFeatureIds()
{
    if (!takesFeatureIds(this)) return 1;
    // The clues are matched against the parents' bodies as they are now: a
    // parent still to be rebuilt would answer with stale ids, or with none.
    if (!bringChainUp(this) || !LINK_RegenUpdateParents(this)) return 0;
    return FEATU_UpdateIds(this);
}

short SolidClass::Regen()
{
    ++gRegenCount;
    if (globals == nullptr) return 0;
    EntInterfaceState& st = ENT_State();
    if (!st.linkRegenEnabled) return 1;
    if (!bringChainUp(this)) {
        data.regenBusy = 2;
        return 0;
    }

    const unsigned char shown = m_flags.shown;
    m_flags.shown = 0;
    st.linkBatchState = 1;
    const bool hadBody = hasBody(this);
    data.regenBusy = 2;
    if (!LINK_RegenUpdateParents(this)) {
        st.linkBatchState = 0;
        m_flags.shown = shown;
        return 0;
    }
    data.analysis.cleanUp();
    ReleaseShading();
    // The parents are current here.
    if (takesFeatureIds(this)) FEATU_UpdateIds(this);

    short result = -1;
    const unsigned char state = data.featureState;
    if (state != 0 && state != 2 && state != 3) {
        // Suppressed: the parent's body unchanged.
        EntData* parent = suppressedSource(this);
        result = 0;
        if (parent != nullptr) {
            GEI_CopyEntity(parent, this, 0);
            result = 1;
        }
    } else {
        for (const SolidRegeneratorRow& row : gRegenerators) {
            if (result != -1) break;
            result = row.regenerate != nullptr ? row.regenerate(this) : -1;
        }
        if (result == -1) result = 1;
    }

    if (result > 0) {
        if (data.featureState == 3) data.featureState = 0;
        FreeDisplayLists();
        SetEdgeFaceIds(hadBody ? 0 : 1);
        FreeExtents();
        // The own mark goes first: marking starts from an entity that is
        // not due, so the dependants are reached.
        m_flags.SetRegenDue(0);
        if (SubType() != kSplitResult) LINK_SetRegenDue(0, this);
        data.regenBusy = 0;
        SetContainerRegenDue(this);
        AttachFeatureClues();
        m_flags.scratchMark = 1;
        SOLIDU_ReCalcNewEdges(this);
        SOLIDU_ReCalcNewFaces(this);
        SOLIDU_RecordFacesMade(this);
    }
    m_flags.shown = shown;
    if (result <= 0) {
        m_flags.SetRegenDue(0);
        LINK_SetRegenDue(0, this);
        data.featureState = 3;
        data.regenBusy = hasBody(this) ? 0 : 2;
        result = 0;
    }
    st.linkBatchState = 1;
    return result;
}
