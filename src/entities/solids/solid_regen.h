// Regeneration of solids: SolidClass::Regen rebuilds a solid's body from its
// parents and parameters through a table of regenerators tried in order, and
// keeps the part's history container (sub-type 53, a hidden solid that
// carries the body of the chain's last solid) current.
#pragma once

#include <unordered_set>

class EntData;
class SolidClass;
class qozList;

// A regenerator: 1 rebuilt, 0 failed, -1 not one of its sub-types.
using SolidRegenerator = short (*)(SolidClass* solid);

// The five regenerators in the order Regen tries them: primitives,
// profiles, features, history containers, the other kinds. The primitives'
// regenerator is in primitive_regen.cpp, the profiles' in
// profile_regen.cpp, the features' in feature_solid_regen.cpp and the
// other kinds' in other_regen.cpp.
struct SolidRegeneratorRow {
    const char* name;
    SolidRegenerator regenerate;
};
inline constexpr int SOLID_RegeneratorCount = 5;
SolidRegeneratorRow* SOLID_Regenerators();

short SOLIDU_RegenPrimitive(SolidClass* solid);
// Lathes (1), path sweeps (3), extrusions (4), thin walls (241) and two-rail
// sweeps (245).
short SOLIDU_RegenProfile(SolidClass* solid);
// Booleans, lips and ribs, cut-outs and add-ons, holes and bosses, blends
// and chamfers, rectangular, polar and feature arrays.
short SOLIDU_RegenFeature(SolidClass* solid);
// The add-on (219): its profile added onto its base.
short SOLIDU_AddOnSolid(SolidClass* solid);
// The container's body: a copy of the last live solid of its chain; an
// orphan (its chain's first solid gone) is deleted with its dependants.
// -1 for any sub-type but 53.
short SOLID_RegenHistorySolid(SolidClass* container);
// The remaining kinds (never -1): plain solids and assemblies, imprints,
// warps, splits and their pieces, pipes, instances, skins and lofts, the
// local face operations, parting lines, shaves, thickened sheets, cores
// and sketches. A sub-type no regenerator knows keeps its body, is logged
// and succeeds.
short SOLIDU_RegenOther(SolidClass* solid);
// The visible curves of a sketch (its LINK_SKETCH parents off its own
// layer, option word 4) sorted into a chain, appended to `out`.
short SOLIDU_GetSketchCurves(SolidClass* sketch, qozList& out);
// Deletes every entity of the list (the list keeps its entries).
void DeleteCurveList(qozList& list);
// The appended solids (type 4) and free-form surfaces (type 15) of a group,
// nested groups descended into, from the group's `first`-th member link on;
// how many entries were appended.
long AddGroupToList(qozList* out, EntData* group, long first);
void GetGroupList(EntData* group, qozList* out);
// 1 when a shell's faces carry different non-zero wall thicknesses.
short SOLIDU_MultiWallShellThickness(SolidClass* shell);
// The kinds of SOLIDU_RegenOther that do more than one call: 1 rebuilt, 0
// failed.
short SOLIDU_RegenImprint(SolidClass* solid);
short SOLIDU_RegenBend(SolidClass* solid);
short SOLIDU_RegenBendCurve(SolidClass* solid);
short SOLIDU_RegenPartingLine(SolidClass* solid);
short SOLIDU_RegenCore(SolidClass* solid);
short SOLIDU_RegenThicken(SolidClass* solid);
// Finishes a split piece whose body was just replaced: its display data,
// ids, extents and clues made new, its dependants marked due, a failed
// state cleared.
void RegenSplitResult(SolidClass* piece);
// A new unlinked thicken solid (242) with the thickness of `thicken`; the
// caller deletes it.
SolidClass* GetThickSolid(SolidClass* thicken);

// What the regenerators reach in the kinds above the solids.
struct SolidRegenHooks {
    // TEXT_ToCurveList: the outline curves of a text entity's glyphs (new
    // entities the caller deletes) appended to `curves` and, when `groups`
    // is given, one group of curves per glyph appended to it.
    short (*textToCurves)(EntData* text, qozList* curves, qozList* groups) = nullptr;
    // TextClass::IsTrueType: whether the text's font gives outlines; empty,
    // no text can be a profile.
    bool (*textIsTrueType)(EntData* text) = nullptr;
};
SolidRegenHooks& SOLID_RegenHooks();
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
