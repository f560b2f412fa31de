// Regeneration of solids: SolidClass::Regen rebuilds a solid's body from its
// parents and parameters through a table of regenerators tried in order, and
// keeps the part's history container (sub-type 53, a hidden solid that
// carries the body of the chain's last solid) current.
#pragma once

#include <unordered_set>

class EntData;
class SolidClass;

// A regenerator: 1 rebuilt, 0 failed, -1 not one of its sub-types.
using SolidRegenerator = short (*)(SolidClass* solid);

// The five regenerators in the order Regen tries them: primitives,
// profiles, features, history containers, the other kinds. The kinds that
// are built later fill their rows; until then profiles and features answer
// -1. The primitives' regenerator is in primitive_regen.cpp.
struct SolidRegeneratorRow {
    const char* name;
    SolidRegenerator regenerate;
};
inline constexpr int SOLID_RegeneratorCount = 5;
SolidRegeneratorRow* SOLID_Regenerators();

short SOLIDU_RegenPrimitive(SolidClass* solid);
short SOLIDU_RegenProfile(SolidClass* solid);
short SOLIDU_RegenFeature(SolidClass* solid);
// The container's body: a copy of the last live solid of its chain; an
// orphan (its chain's first solid gone) is deleted with its dependants.
// -1 for any sub-type but 53.
short SOLID_RegenHistorySolid(SolidClass* container);
// The remaining kinds: instances from their source, a plain solid or an
// assembly by whether it has a body; 1 for every other sub-type.
short SOLIDU_RegenOther(SolidClass* solid);
// The regeneration of a sketch (sub-type 237: its plane follows its carrier
// and its body its closed curves), installed by the sketches; empty, a
// sketch regenerates to 1 unchanged.
using SolidSketchRegenerator = short (*)(EntData* sketch);
SolidSketchRegenerator& SOLID_SketchRegenerator();

// After a solid's successful regeneration: its part's container is rebuilt
// at once when the solid is the chain's last, else marked due.
void SetContainerRegenDue(EntData* solid);
// The history container of the solid's part (the solid itself without
// associative history; a sketch or container itself); made with `create`
// when missing. Null for a null entity, a non-solid, or without one.
SolidClass* SOLIDU_GetHistoryContainer(EntData* solid, short create);

// How many times SolidClass::Regen was asked since start-up.
long SOLID_RegenCount();

// While a feature history is regenerated in order, its container and last
// solid are known: the container walks after each success need not walk the
// chain (which would make a pass grow with the square of its length).
struct SolidChainPass {
    SolidChainPass(EntData* first, EntData* container, EntData* last);
    ~SolidChainPass();
    SolidChainPass(const SolidChainPass&) = delete;
    SolidChainPass& operator=(const SolidChainPass&) = delete;
    EntData* first;
    EntData* container;
    EntData* last;
    // The solids of the chain (the work list of the pass).
    std::unordered_set<const EntData*> members;
    SolidChainPass* outer;
};
