// The hook slots that solids fill. Where free-form surfaces fill the same
// slot, the solid's answer is given for solids and the slot's earlier
// answer (the surfaces') for everything else.
#include "entities/solids/solid_install.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/math/math_upcalls.h"
#include "display/entity_facets.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "display/surface_analysis.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/instances.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_faces.h"
#include "entities/solids/solid_intersect.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_hooks.h"
#include "kernel/hidden_lines.h"
#include "input/pick_object_dialog.h"
#include "input/selection.h"
#include "input/select_tools.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "tools/context/context_menus.h"
#include "ui/validation_log_dialog.h"

namespace {

// The answers the slots held before: each wrapper gives them every entity
// that is not a solid.
struct Earlier {
    // Stays null when nothing had filled the slot before wrap ran, so each wrapper tests its
    // pointer before calling it and otherwise does nothing or returns a default of its own.
    void (*clearFacetData)(EntData*) = nullptr;
    bool (*calcFacets)(EntData*) = nullptr;
    bool (*hasKernelBody)(EntData*) = nullptr;
    short (*kind)(EntData*) = nullptr;
    FaceListClass* (*faceList)(EntData*) = nullptr;
    FacetCache* (*cache)(EntData*) = nullptr;
    void (*updateFacets)(EntData*) = nullptr;
    void (*silhouettesStale)(EntData*) = nullptr;
    long (*edgeCurveCount)(EntData*) = nullptr;
    EdgeCurveIds* (*edgeCurveIds)(EntData*, long) = nullptr;
    KernelFacetTarget* (*facetTarget)(EntData*) = nullptr;
    qozList* (*selectCurves)(EntData*, short) = nullptr;
    void (*snapCurves)(EntData*, std::vector<EntData*>*) = nullptr;
    SurfAnalData* (*analysisData)(EntData*) = nullptr;
    qozList* (*contextEdgeCurves)(EntData*) = nullptr;
    void (*copyClassDisplay)(const EntData*, EntData*, bool) = nullptr;
    void (*setClassWord)(EntData*, short) = nullptr;
};
// Written by wrap alone, one member for each wrapped slot. The wrappers are plain function
// pointers that can carry no state, so they find the earlier answers here.
Earlier gEarlier;

// Installs `mine` in `slot`, keeping the slot's earlier answer in `earlier`
// (an installer run twice keeps the first earlier answer).
template <typename Fn> void wrap(Fn& slot, Fn mine, Fn& earlier)
{
    // Without this test a second run would store `mine` as its own earlier answer, and the wrapper
    // would then call itself without end for every entity that is not a solid.
    if (slot == mine) return;
    // Saved before the slot is overwritten, because the slot is the only place the earlier answer
    // is held.
    earlier = slot;
    slot = mine;
}

// ---- EntHooks
void clearFacetData(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) {
        s->FreeFacets();
        GEI_ClearFacetData(e);  // the kernel's kept facets and hidden lines too
    } else if (gEarlier.clearFacetData) gEarlier.clearFacetData(e);
}
bool calcFacets(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) {
        s->CalcFacets();
        // Judged by the list itself and not by what CalcFacets returns: a solid whose list exists
        // but has no faces counts as not faceted.
        return s->data.facets != nullptr && s->data.facets->NumFaces() > 0;
    }
    return gEarlier.calcFacets ? gEarlier.calcFacets(e) : false;
}
bool hasKernelBody(EntData* e)
{
    // A solid has a body only when the kernel returns an entity for it. With no earlier answer,
    // any other entity is taken to have one: the default here is true, where the other wrappers
    // fall back to false, zero or null.
    if (SOLID_Cast(e) != nullptr) return GEI_GetEntity(e) != nullptr;
    return gEarlier.hasKernelBody ? gEarlier.hasKernelBody(e) : true;
}
EntData* firstHistoryParent(EntData* e) { return SOLIDU_GetFirstHistoryParent(e); }
bool isPrimitiveSolid(EntData* e)
{
    const SolidClass* s = SOLID_Cast(e);
    return s != nullptr && s->IsPrimitive();
}
void clearSolidState(EntData* e)
{
    // The same field that featureState reads and setFeatureState writes through the kernel's
    // feature fields, so clearing it here shows there too.
    if (SolidClass* s = SOLID_Cast(e)) s->data.featureState = 0;
}
// The model box of the edge curves of a solid's selected faces and edges.
bool selectedPartsBox(EntData* e, Pt3D* min, Pt3D* max)
{
    SolidClass* s = SOLID_Cast(e);
    // Both corners are required, and a solid with no selected parts leaves them untouched.
    if (s == nullptr || s->SelectPIdCount() <= 0 || min == nullptr || max == nullptr) return false;
    // Has to come before the loop, which picks its curves by their selected flags alone.
    SolidClass::SetDrawSelectIDs(s, 1);
    bool any = false;
    for (long i = 0; i < s->data.edgeCurves.Count(); ++i) {
        EntData* c = s->data.edgeCurves.At(i);
        if (!c->m_flags.selected) continue;
        // The same two corners go to each selected curve in turn. They are never initialised here,
        // so whatever the caller put in them is what the first curve receives.
        c->GetExtents(0, min, max);
        // The flag serves only as a mark for this loop; clearing it leaves no edge curve flagged
        // once the box is made.
        c->m_flags.selected = 0;
        any = true;
    }
    // False when no edge curve was flagged, even though the solid has selected parts; the corners
    // then hold no box from this loop.
    return any;
}
bool partsDrawnOver(const EntData* e)
{
    const SolidClass* s = SOLID_Cast(e);
    return s != nullptr && s->PartsDrawnOver();
}
void drawPartsOver(EntData* e, short mode)
{
    if (SolidClass* s = SOLID_Cast(e)) s->DrawMarkedParts(mode);
}

// ---- FacetDrawHooks
short facetKind(EntData* e)
{
    if (SOLID_Cast(e) != nullptr) return kFacetSolid;
    return gEarlier.kind ? gEarlier.kind(e) : 0;
}
FaceListClass* faceList(EntData* e)
{
    // The solid keeps ownership of the list. The result is null while the solid has no facets, so
    // a caller has to allow for that even when facetKind says solid.
    if (SolidClass* s = SOLID_Cast(e)) return s->data.facets.get();
    return gEarlier.faceList ? gEarlier.faceList(e) : nullptr;
}
FacetCache* cache(EntData* e)
{
    // The address of a member inside the solid: never null for a solid, and good only as long as
    // the solid lives.
    if (SolidClass* s = SOLID_Cast(e)) return &s->data.shading;
    return gEarlier.cache ? gEarlier.cache(e) : nullptr;
}
// Facets made when the solid has none or they are due (its body changed,
// its resolution set): every frame drawn afresh asks, and current facets
// are drawn as they are rather than meshed from the body again.
void updateFacets(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) {
        s->CalcFacets();
    } else if (gEarlier.updateFacets) {
        gEarlier.updateFacets(e);
    }
}
// Nothing is computed here. A solid only has its view mark changed, and the curves already in its
// silhouette list stay there until they are made again.
void silhouettesStale(EntData* e)
{
    // A view-dependent silhouette is made again for the view next drawn in.
    if (SolidClass* s = SOLID_Cast(e)) s->data.silhouetteView = 255;
    else if (gEarlier.silhouettesStale) gEarlier.silhouettesStale(e);
}

// ---- KernelEntityUpcalls and makers
long edgeCurveCount(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) return s->data.edgeCurves.Count();
    return gEarlier.edgeCurveCount ? gEarlier.edgeCurveCount(e) : 0;
}
EdgeCurveIds* edgeCurveIds(EntData* e, long i)
{
    if (SolidClass* s = SOLID_Cast(e)) {
        auto reader = KERNEL_CurveReaders().curveIds;
        // The index runs from 0 to edgeCurveCount less one: with 12 edge curves, 11 is read and 12
        // gives null. The reader is fetched at each call, so it may be installed later than these
        // hooks; until then the answer is null.
        if (i < 0 || i >= s->data.edgeCurves.Count() || reader == nullptr) return nullptr;
        return reader(s->data.edgeCurves.At(i));
    }
    return gEarlier.edgeCurveIds ? gEarlier.edgeCurveIds(e, i) : nullptr;
}
KernelFacetTarget* facetTarget(EntData* e)
{
    // The cast to SolidClass has to come first: the conversion to its KernelFacetTarget base is
    // made from the derived type, and the compiler adjusts the address if the base does not lie at
    // the start of the object.
    if (SolidClass* s = SOLID_Cast(e)) return s;
    return gEarlier.facetTarget ? gEarlier.facetTarget(e) : nullptr;
}
// Nothing here keeps the pointer, so the new solid belongs to whoever asked for it.
EntData* newSolid() { return new SolidClass(); }
void setEdgeFaceIds(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) s->SetEdgeFaceIds(0);
}

// ---- selection, snapping, analysis and context menus
qozList* selectCurves(EntData* e, short which)
{
    // Both 0 and 1 give the solid's own edge curve list, not a copy. Any other `which` gives null
    // for a solid, and the earlier answer is not asked.
    if (SolidClass* s = SOLID_Cast(e)) return which == 0 || which == 1 ? &s->data.edgeCurves.List() : nullptr;
    return gEarlier.selectCurves ? gEarlier.selectCurves(e, which) : nullptr;
}
void snapCurves(EntData* e, std::vector<EntData*>* out)
{
    if (SolidClass* s = SOLID_Cast(e)) {
        // The null test covers solids only; the earlier answer is handed `out` as it came.
        if (out == nullptr) return;
        // Appends to what `out` already holds, edge curves first, then silhouettes, then iso
        // curves: 12, 2 and 4 of them add 18 entries. The pointers are borrowed, as the curves
        // stay in the solid's lists.
        for (SolidCurveList* list : {&s->data.edgeCurves, &s->data.silhouettes, &s->data.isoCurves})
            for (long i = 0; i < list->Count(); ++i) out->push_back(list->At(i));
    } else if (gEarlier.snapCurves) {
        gEarlier.snapCurves(e, out);
    }
}
SurfAnalData* analysisData(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) return &s->data.analysis;
    return gEarlier.analysisData ? gEarlier.analysisData(e) : nullptr;
}
qozList* contextEdgeCurves(EntData* e)
{
    // The very list that selectCurves hands out, so a change made through either is seen by both.
    if (SolidClass* s = SOLID_Cast(e)) return &s->data.edgeCurves.List();
    return gEarlier.contextEdgeCurves ? gEarlier.contextEdgeCurves(e) : nullptr;
}
bool drawWithHistory(EntData* e)
{
    SolidClass* s = SOLID_Cast(e);
    // False tells the caller that nothing was drawn here; true is returned only after the solid
    // has been drawn.
    if (s == nullptr || !s->data.historyWide) return false;
    SolidClass::DrawSolidWithDExOpts(s);
    return true;
}

// ---- the general fields of solids, as the modelling operations read them
bool frame(EntData* e, Pt3D* x, Pt3D* y)
{
    SolidClass* s = SOLID_Cast(e);
    // On false neither axis is written. Either pointer may be null when the caller wants just the
    // other axis.
    if (s == nullptr) return false;
    if (x != nullptr) *x = s->data.xAxis;
    if (y != nullptr) *y = s->data.yAxis;
    return true;
}
double parameter(EntData* e, short i)
{
    SolidClass* s = SOLID_Cast(e);
    // Valid indices are 0 to 9. An index outside them and an entity that is not a solid both read
    // as 0.0, which can't be told from a stored zero.
    return s != nullptr && i >= 0 && i < 10 ? s->data.values[i] : 0.0;
}
void setParameter(EntData* e, short i, double v)
{
    // Ten values: a write past them is refused.
    if (SolidClass* s = SOLID_Cast(e); s != nullptr && i >= 0 && i < 10) s->data.values[i] = v;
}
short value(EntData* e, short slot)
{
    SolidClass* s = SOLID_Cast(e);
    // Slots count from 0 while option words count from 1: slot 0 is option word 1, the word
    // setClassWord writes, and slot 5 is the last.
    return s != nullptr && slot >= 0 && slot < 6 ? s->data.options[slot] : 0;
}
void setValue(EntData* e, short slot, short v)
{
    // A slot outside 0 to 5 is ignored without notice, as is an entity that is not a solid.
    if (SolidClass* s = SOLID_Cast(e); s != nullptr && slot >= 0 && slot < 6) s->data.options[slot] = v;
}
Pt3D direction(EntData* e)
{
    SolidClass* s = SOLID_Cast(e);
    // The direction has no storage of its own: it is values 4, 5 and 6, the same numbers that
    // parameter returns for those indices.
    return s != nullptr ? Pt3D(s->data.values[4], s->data.values[5], s->data.values[6]) : Pt3D();
}
void setDirection(EntData* e, const Pt3D& d)
{
    if (SolidClass* s = SOLID_Cast(e)) {
        // Stored as given, without normalising. Setting (0, 0, 1) makes parameter return 0, 0 and
        // 1 for indices 4, 5 and 6, so a setParameter on one of these turns the direction as well.
        s->data.values[4] = d.x;
        s->data.values[5] = d.y;
        s->data.values[6] = d.z;
    }
}
long topologyId(EntData* e, short which)
{
    SolidClass* s = SOLID_Cast(e);
    if (s == nullptr) return -1;
    // Any `which` other than 0 means the second reference; setTopologyId splits them the same way,
    // so the two stay in step.
    return which == 0 ? s->data.firstRefId : s->data.secondRefId;
}
void setTopologyId(EntData* e, short which, long id)
{
    SolidClass* s = SOLID_Cast(e);
    if (s == nullptr) return;
    // The field is 32 bits wide, so an id has to fit in that even where long is wider.
    if (which == 0) s->data.firstRefId = static_cast<int32_t>(id);
    else s->data.secondRefId = static_cast<int32_t>(id);
}
unsigned char featureState(EntData* e)
{
    const SolidClass* s = SOLID_Cast(e);
    return s != nullptr ? s->data.featureState : 0;
}
short calcSolidFacets(EntData* e)
{
    SolidClass* s = SOLID_Cast(e);
    if (s == nullptr) return 0;
    // Marking the facets due makes CalcFacets mesh the body again. Without it current facets would
    // be kept, which is what updateFacets relies on.
    s->data.facetDue = 1;
    return s->CalcFacets();
}
void setFeatureState(EntData* e, unsigned char state)
{
    if (SolidClass* s = SOLID_Cast(e)) s->data.featureState = state;
}

// ---- history containers, feature histories, undo states and instances
EntData* historyContainer(EntData* e) { return SOLIDU_GetHistoryContainer(e, 0); }
EntData* makeHistoryContainer(EntData* e) { return SOLIDU_GetHistoryContainer(e, 1); }
// The part's name: its container's, when it has one with a name.
const char* historyName(EntData& e, char* buffer, unsigned int length)
{
    SolidClass* container = SOLIDU_GetHistoryContainer(&e, 0);
    // An entity that is its own container has no separate part name to give, so it is answered
    // like one without a container.
    if (container == nullptr || container == &e || buffer == nullptr || length == 0) return nullptr;
    char name[256] = "";
    container->GetName(name, sizeof name);
    // An unnamed container counts as no name: the caller gets null and its buffer is left as it
    // was.
    if (name[0] == 0) return nullptr;
    // Cut to fit and always terminated: a buffer of 8 keeps "Bracket" from "Bracket12".
    std::snprintf(buffer, length, "%s", name);
    return buffer;
}
void prepareForRemoveLinks(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) FEATU_PrepareForRemoveLinks(s);
}
void removeDataOnlySolids(EntData* e)
{
    if (SolidClass* s = SOLID_Cast(e)) FEATU_RemoveDataOnlySolids(s);
}
short regenFeatureTree(EntData* e)
{
    SolidClass* s = SOLID_Cast(e);
    // An entity that is not a solid has no tree to regenerate and gives 1; pushDownLinksFonts
    // answers 1 in the same case.
    return s != nullptr ? FEATU_RegenTree(s, 1) : 1;
}
// The display settings of a solid's class: its display method and iso lines.
void copyClassDisplay(const EntData* from, EntData* to, bool same)
{
    const SolidClass* source = SOLID_Cast(from);
    SolidClass* target = SOLID_Cast(to);
    // Both entities have to be solids. A mixed pair goes to the earlier answer, just like a pair
    // without any solid.
    if (source != nullptr && target != nullptr) {
        // With `same` set a pair of solids is left alone, and the earlier answer isn't asked
        // either. For other pairs the flag is passed on for the earlier answer to judge.
        if (same) return;
        target->data.displayMethod = source->data.displayMethod;
        target->data.isoU = source->data.isoU;
        target->data.isoV = source->data.isoV;
    } else if (gEarlier.copyClassDisplay != nullptr) {
        gEarlier.copyClassDisplay(from, to, same);
    }
}
short pushDownLinksFonts(EntData* parent, EntData* feature)
{
    SolidClass* s = SOLID_Cast(feature);
    return s != nullptr ? SOLIDU_PushDownLinksFonts(parent, s) : 1;
}
// A solid's class word is its option word 1; a surface's its S1 word.
void setClassWord(EntData* e, short word)
{
    // The three tests run in order, and surfaces are handled here directly, so the earlier answer
    // only sees entities that are neither solid nor surface.
    if (SolidClass* s = SOLID_Cast(e)) s->data.options[0] = word;
    else if (ASurfClass* surface = SURF_Cast(e)) surface->Surf().block.S1 = word;
    else if (gEarlier.setClassWord != nullptr) gEarlier.setClassWord(e, word);
}
bool faceColour(EntData* e, long faceId, RGB8* colour)
{
    const SolidClass* s = SOLID_Cast(e);
    return s != nullptr && s->GetFaceColor(faceId, colour) != 0;
}
// Gives the address of the record's field and not its value, so the caller can replace the body in
// place. The address is good only while the record lives.
ENTITY** solidRecordBody(SolidStruct* record) { return record != nullptr ? &record->savedBody : nullptr; }
void displayPart(EntData* e, long partId) { SOLIDU_DisplayId(e, partId); }
// "part:feature" for the feature that made the face (kind 6) or for the
// solid itself (kind 5), when that is not a primitive.
bool featureLine(EntData* e, long partId, short kind, std::string* line)
{
    SolidClass* solid = SOLID_Cast(e);
    if (solid == nullptr || line == nullptr) return false;
    // Kinds other than 6 keep this start value and so describe the solid itself.
    SolidClass* feature = solid;
    if (kind == 6 && !SOLIDU_GetFeatureParent(solid, partId, &feature, 1, 0)) return false;
    // Tested for both kinds, and for null too, since the look-up above may have replaced
    // `feature`. Whenever the function returns false, `line` is left unchanged.
    if (feature == nullptr || feature->IsPrimitive()) return false;
    char part[256] = "";
    solid->GetPartName(part, sizeof part);
    // The part name comes from the solid and this one from the feature: part "Bracket" and feature
    // "Hole1" give "Bracket:Hole1". A feature without a name falls back to its sub-type name, so
    // the text after the colon isn't left out.
    char name[256] = "";
    feature->GetName(name, sizeof name);
    *line = std::string(part) + ":" + (name[0] != 0 ? std::string(name) : std::string(feature->GetSubName(nullptr, 0, 1)));
    return true;
}
short objectKind(EntData* e)
{
    if (e == nullptr) return VALOBJ_OTHER;
    switch (e->m_flags.type) {
    case ENT_SOLID:
        return VALOBJ_SOLID;
    case ENT_FREEFORM_SURFACE:
        return VALOBJ_SURFACE;
    case ENT_KERNEL_CURVE:
        return VALOBJ_CURVE;
    default:
        return VALOBJ_OTHER;
    }
}
long objectId(EntData* e) { return e != nullptr ? e->m_flags.id : 0; }
std::string objectName(EntData* e)
{
    if (e == nullptr) return std::string();
    // Starts empty because the steps below go by its first character: each later source of a name
    // is tried only while the buffer is still empty.
    char name[256] = "";
    if (SolidClass* container = SOLIDU_GetHistoryContainer(e, 0); container != nullptr && container != e)
        container->GetName(name, sizeof name);
    // The container's name wins over the entity's own.
    if (name[0] == 0) e->GetName(name, sizeof name);
    // Only solids fall back to their sub-type name; any other unnamed entity gives an empty
    // string.
    if (name[0] == 0 && SOLID_Cast(e) != nullptr) return e->GetSubName(nullptr, 0, 1);
    return name;
}
void recalcDisplay(EntData* e)
{
    if (e == nullptr) return;
    if (SolidClass* s = SOLID_Cast(e)) {
        // Both steps have to come before CalcDisplayPts below, so that it finds the old display
        // lists gone and the facets marked due, not current.
        s->FreeDisplayLists();
        s->data.facetDue = 1;
    }
    // Passes the entity's own resolution back in, so the display is made again at the fineness it
    // already had.
    e->CalcDisplayPts(e->GetResolution(), 0.0);
}
bool copyHistory(EntData* object, qozList* copies, EntData** copy)
{
    return FEATU_CopyHistory(object, copies, copy) != 0;
}
EntData* makeInstance(EntData* object)
{
    EntData* out = nullptr;
    // `out` is used only when the call reports success; otherwise the caller gets null.
    if (!INST_MakePCInstance(object, &out, Matrix4())) return nullptr;
    return out;
}
EntData* instanceParent(EntData* solid)
{
    // Needed only because the call wants somewhere to put it; the flag is dropped and the parent
    // alone is returned.
    short isInstance = 0;
    return FEATU_GetInstanceParent(solid, &isInstance);
}

}  // namespace

// Slots go in by wrap where another kind of entity may have answered already, and by plain
// assignment where the function given deals with every entity itself. As wrap keeps only what a
// slot holds at that moment, the surfaces' answers have to be in place before this runs.
void SOLIDS_InstallHooks()
{
    EntHooks& ent = ENT_Hooks();
    wrap(ent.clearFacetData, &clearFacetData, gEarlier.clearFacetData);
    wrap(ent.calcFacets, &calcFacets, gEarlier.calcFacets);
    wrap(ent.hasKernelBody, &hasKernelBody, gEarlier.hasKernelBody);
    ent.firstHistoryParent = &firstHistoryParent;
    ent.selectedPartsBox = &selectedPartsBox;
    ent.partsDrawnOver = &partsDrawnOver;
    ent.drawPartsOver = &drawPartsOver;
    ent.isPrimitiveSolid = &isPrimitiveSolid;
    ent.clearSolidState = &clearSolidState;
    ent.deleteList = &SYS_DeleteList;

    // A reference to the shared table, not a copy: the face colour slot is filled through it
    // further down.
    FacetDrawHooks& facets = RND_FacetHooks();
    wrap(facets.kind, &facetKind, gEarlier.kind);
    wrap(facets.faceList, &faceList, gEarlier.faceList);
    wrap(facets.cache, &cache, gEarlier.cache);
    wrap(facets.updateFacets, &updateFacets, gEarlier.updateFacets);
    wrap(facets.silhouettesStale, &silhouettesStale, gEarlier.silhouettesStale);

    KernelEntityUpcalls& kernel = KERNEL_EntityUpcalls();
    wrap(kernel.edgeCurveCount, &edgeCurveCount, gEarlier.edgeCurveCount);
    wrap(kernel.edgeCurveIds, &edgeCurveIds, gEarlier.edgeCurveIds);
    wrap(kernel.facetTarget, &facetTarget, gEarlier.facetTarget);
    KERNEL_EntityMakers().newSolid = &newSolid;
    KERNEL_EntityMakers().setEdgeFaceIds = &setEdgeFaceIds;

    MATH_Upcalls().triIntersect = &SOLIDINT_TriIntersect;
    RND_Hooks().drawWithHistory = &drawWithHistory;
    wrap(ENTSEL_ToolHooks().displayCurves, &selectCurves, gEarlier.selectCurves);
    wrap(SNAPPTS_Hooks().displayCurves, &snapCurves, gEarlier.snapCurves);
    wrap(RND_AnalysisHooks().analysisData, &analysisData, gEarlier.analysisData);
    wrap(CTX_Hooks().edgeCurves, &contextEdgeCurves, gEarlier.contextEdgeCurves);

    SURF_Hooks().getValues = &SOLIDU_GetValues;
    SURF_Hooks().calcSolidFacets = &calcSolidFacets;
    // The clip planes' capped slices count a solid's faces and then cover its cut.
    SURF_Hooks().isSolid = [](EntData* e) { return SOLID_Cast(e) != nullptr; };
    // A lambda without captures converts to the plain function pointer the slot holds. An entity
    // that is not a solid draws nothing.
    SURF_Hooks().drawSolidFaces = [](EntData* e) {
        if (SolidClass* s = SOLID_Cast(e)) SOLID_DrawFaces(s, 33);
    };
    // An offset surface of a solid face takes the face's colour.
    SURF_Hooks().faceColor = [](EntData* e, long faceId, RGB8* colour) -> bool {
        SolidClass* s = SOLID_Cast(e);
        // A null `colour` is refused here, before GetFaceColor is called.
        return s != nullptr && colour != nullptr && s->GetFaceColor(faceId, colour) != 0;
    };
    SURF_Hooks().drawSolidSlice = [](EntData* e, short mode, SurfClass* plane) {
        if (SolidClass* s = SOLID_Cast(e)) s->DrawSlice(mode, plane);
    };

    KernelFeatureFields& fields = KERNEL_FeatureFields();
    fields.frame = &frame;
    fields.parameter = &parameter;
    fields.setParameter = &setParameter;
    fields.value = &value;
    fields.setValue = &setValue;
    fields.direction = &direction;
    fields.setDirection = &setDirection;
    fields.topologyId = &topologyId;
    fields.setTopologyId = &setTopologyId;
    fields.featureState = &featureState;
    fields.setFeatureState = &setFeatureState;
    // These two run before the assignments that follow, so if they fill one of the same slots, the
    // function named below is the one that stays.
    SOLIDS_InstallPrimitiveFields();
    SOLIDS_InstallFeatureFields();
    fields.blendData = &SOLIDS_BlendData;
    fields.holeData = &SOLIDS_HoleData;
    fields.setHoleLocation = &SOLIDS_SetHoleLocation;
    fields.faceRecords = &SOLIDS_FaceRecords;
    fields.attachFeatureClues = [](EntData* e) {
        if (SolidClass* s = SOLID_Cast(e)) s->AttachFeatureClues();
    };
    // A type-4 record of a document is read as a solid.
    ENT_RegisterKind(ENT_SOLID, []() -> EntData* { return new SolidClass(); });

    // History containers, feature histories, undo states and instances.
    ent.historyContainer = &historyContainer;
    ent.makeHistoryContainer = &makeHistoryContainer;
    ent.historyName = &historyName;
    ent.prepareForRemoveLinks = &prepareForRemoveLinks;
    ent.removeDataOnlySolids = &removeDataOnlySolids;
    ent.regenFeatureTree = &regenFeatureTree;
    // Wrapped like the slots at the top: surfaces have display settings of their own, which the
    // earlier answer goes on copying.
    wrap(ent.copyClassDisplay, &copyClassDisplay, gEarlier.copyClassDisplay);
    ent.pushDownLinksFonts = &pushDownLinksFonts;
    wrap(ent.setClassWord, &setClassWord, gEarlier.setClassWord);
    facets.faceColour = &faceColour;
    KERNEL_CurveReaders().solidRecordBody = &solidRecordBody;
    SELECT_Hooks().displayPart = &displayPart;
    PICKDLG_Hooks().featureLine = &featureLine;
    ValidationHooks& validation = VALOBJ_Hooks();
    validation.objectKind = &objectKind;
    validation.objectId = &objectId;
    validation.objectName = &objectName;
    validation.recalcDisplay = &recalcDisplay;
    ContextHooks& context = CTX_Hooks();
    context.copyHistory = &copyHistory;
    context.makeInstance = &makeInstance;
    context.instanceParent = &instanceParent;
}
