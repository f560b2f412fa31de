// The bill of materials' computation: definition files, the gathering of
// the parts that carry a set of one name, the values taken from their
// geometry, and the quantities, sums and item numbers of identical items.
// Parts are kept once through a set and identical items are grouped through
// a hash consistent with CompareSame, so a computation grows with the number
// of parts, not with its square.
#include "drawing/attributes.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/folder_listing.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "base/string_utils.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "kernel/kernel.h"

namespace {

constexpr const char* kSource = "drafting/bom";
constexpr short kBomFolder = 26;
constexpr unsigned char kPlanarSurfaceKind = 36;

bool isCurve(EntData* e) { return e != nullptr && e->ClassType() == EntType(1); }

// Calls f with the children in link order until f returns false. The next link is looked up from
// the current one after f has run, so f must not remove that link. Deleted children are passed on
// too, and callers that mind test them with live.
template <typename F>
void forEachChild(EntData* e, short kind, F&& f)
{
    if (e == nullptr) return;
    EntData* child = nullptr;
    for (SmartStruct* r = LINK_GetNextLink(e, nullptr, LINK_DIR_CHILD, kind, &child); r != nullptr;
         r = LINK_GetNextLink(e, r, LINK_DIR_CHILD, kind, &child))
        if (child != nullptr && !f(child)) return;
}

bool live(const EntData* e) { return e != nullptr && e->m_flags.deleted == 0; }

bool hasSetNamed(EntData* part, const char* name)
{
    bool found = false;
    forEachChild(part, LINK_ATT_BOM, [&](EntData* c) {
        AttributeClass* set = ATT_Cast(c);
        if (set != nullptr && live(set) && ATT_SameText(set->setName, name)) found = true;
        // Returning !found ends the walk at the first match, as one live set of the name is
        // enough.
        return !found;
    });
    return found;
}

// Takes a copy of the pointers, so the list may change while the result is walked. Data(i) is read
// as the entity itself, which holds for a list in pointer mode; null entries are kept, unlike in
// the drawing views' function of the same name.
std::vector<EntData*> entitiesOf(const qozList& list)
{
    std::vector<EntData*> out;
    out.reserve(static_cast<size_t>(list.Count()));
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

// The members of a group, or the entity itself, as a list for the profile.
void membersOrSelf(EntData* source, qozList& list)
{
    if (source->m_flags.type == ENT_GROUP) GROUP_Expand(source, &list, 1, nullptr);
    else list.Add(source);
}

// A temporary planar region over the curves; null when none could be made.
std::unique_ptr<ASurfClass> planarRegion(qozList& curves)
{
    // A failed allocation and curves that form no region both come out as null, so callers have
    // one thing to test. On failure the unfinished surface is freed on the way out.
    std::unique_ptr<ASurfClass> surface(new (std::nothrow) ASurfClass());
    if (surface == nullptr) return nullptr;
    surface->m_flags.subType = kPlanarSurfaceKind;
    long id = -1;
    if (PROF_MakePlanarSurface(&curves, surface.get(), &id, 0) == 0) return nullptr;
    return surface;
}

// Adds up the lengths of the curve itself, of a group's members or of a polygon's pieces. A group
// of three lines of 3, 4 and 5 gives 12; members that are not curves are passed over, and other
// kinds of source give 0.
double perimeterOf(EntData* source)
{
    qozList curves;
    std::vector<std::unique_ptr<EntData>> pieces;
    if (isCurve(source)) {
        curves.Add(source);
    } else if (source->m_flags.type == ENT_GROUP) {
        GROUP_Expand(source, &curves, 1, nullptr);
    } else if (source->m_flags.type == ENT_POLYGON) {
        static_cast<PolyClass*>(source)->Explode(&curves);
        // Exploding a polygon creates new curves, so they are owned here and freed on return. A
        // group's members belong to the document and must not be put in this vector.
        for (EntData* piece : entitiesOf(curves)) pieces.emplace_back(piece);
    }
    double total = 0;
    for (EntData* e : entitiesOf(curves))
        if (isCurve(e)) total += static_cast<CurveClass*>(e)->GetCurveLength(0, 1);
    return total;
}

double solidDensity(EntData* solid)
{
    // The density is kept on the container of the solid's history. A solid without a container
    // answers for itself.
    SolidClass* holder = SOLIDU_GetHistoryContainer(solid, 0);
    if (holder == nullptr) holder = static_cast<SolidClass*>(solid);
    return holder->GetDensity();
}

// The values the geometry gives, computed once per entity and shared by its
// fields.
struct Geometry {
    EntData* source = nullptr;
    bool solid = false;
    Pt3D centre;
    bool centreDone = false;

    Pt3D Centre()
    {
        if (centreDone) return centre;
        // Set before the work, so an attempt that yields no centre is not repeated for the Y and Z
        // fields or for further sets of the same part.
        centreDone = true;
        if (solid) {
            centre = static_cast<SolidClass*>(source)->GetCG();
            return centre;
        }
        // Groups, polygons and closed curves can bound a region. For anything else, such as an
        // open line, the list stays empty and the centre keeps its initial value.
        qozList curves;
        if (source->m_flags.type == ENT_GROUP || source->m_flags.type == ENT_POLYGON ||
            (isCurve(source) && static_cast<CurveClass*>(source)->IsClosed()))
            membersOrSelf(source, curves);
        if (curves.Count() == 0) return centre;
        if (auto region = planarRegion(curves)) {
            double record[13] = {};
            if (GEI_PlanarProperties(region.get(), nullptr, record)) centre = Pt3D(record[1], record[2], record[3]);
        }
        return centre;
    }
};

} // namespace

BomHooks& BOM_Hooks()
{
    // One table for the whole program, built at the first call. A hook may be unset, so users test
    // it before the call, as the material name does.
    static BomHooks hooks;
    return hooks;
}

// The first line is the set's name and each later line a field as "name,keyword". A path that
// cannot be opened gives a set without fields, while a file that opens but has no such pair gives
// null. The caller owns what is returned.
AttributeClass* BOM_ReadDefinition(const std::string& path)
{
    auto set = std::make_unique<AttributeClass>();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return set.release();
    char line[256];
    long counted = 0;
    if (STR_ReadString(file, line, sizeof line)) set->SetSetName(line);
    while (STR_ReadString(file, line, sizeof line)) {
        char tokens[20][STR_TokenSize];
        short count = 0;
        STR_ParseStr(line, tokens, &count, ",");
        // Blank or malformed lines are passed over without a message. They are not counted either,
        // so a file made up of them ends in a null result.
        if (count != 2) continue;
        ++counted;
        if (set->Add(tokens[0], ATT_KindOfKeyword(tokens[1])) == 0) {
            // A definition holds nine fields; the user learns which were left out.
            MSGLOG_AddWarningMsg(("Bill of materials: \"" + path + "\" holds more fields than a set takes; \"" +
                                  tokens[0] + "\" is left out")
                                     .c_str(),
                                 kSource, __LINE__);
        }
    }
    std::fclose(file);
    if (counted == 0) return nullptr;
    return set.release();
}

void BOM_InitDefaultList(qozList& definitions)
{
    // The previous definitions are freed first, so the list can be filled again at any time
    // without keeping two copies.
    BOM_FreeList(definitions);
    qozFolder folder(kBomFolder, "", "", 1, 31);
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string name, path;
        if (!folder.GetName(i, name) || !folder.GetFullName(i, path)) continue;
        // The name must contain ".bom" with something in front of it: "parts.bom" is read, while a
        // file called just ".bom" is not. The comparison is case-sensitive.
        if (name.find(".bom") == std::string::npos || name.rfind(".bom", 0) == 0) continue;
        if (AttributeClass* set = BOM_ReadDefinition(path)) definitions.Add(set);
    }
}

// Deletes the entities as well as emptying the list, so it suits lists that own their sets, like
// the definitions. The sets gathered from parts belong to the document and must not be passed
// here.
void BOM_FreeList(qozList& definitions)
{
    for (EntData* e : entitiesOf(definitions)) delete e;
    definitions.Reset();
}

// Sets hang on the history container of a solid, not on the solid itself. The result can be null
// for a solid without a container, so callers have to test it.
EntData* BOM_PartOf(EntData* entity)
{
    if (entity != nullptr && entity->m_flags.type == ENT_SOLID) return SOLIDU_GetHistoryContainer(entity, 0);
    return entity;
}

// A null name accepts any live set. With several matches the first in link order is returned, and
// null when there is none.
AttributeClass* BOM_FirstSet(EntData* part, const char* setName)
{
    AttributeClass* found = nullptr;
    forEachChild(part, LINK_ATT_BOM, [&](EntData* c) {
        AttributeClass* set = ATT_Cast(c);
        if (set != nullptr && live(set) && (setName == nullptr || ATT_SameText(set->setName, setName)))
            found = set;
        return found == nullptr;
    });
    return found;
}

// Returns the position of the entity whether it was already there or has just been added: adding
// A, B, A to an empty list returns 0, 1, 0.
long AddUnique(EntData* entity, qozList& list)
{
    long index = -1;
    if (list.Find(entity, &index)) return index;
    list.Add(entity, &index);
    return index;
}

void BOM_MakeEntityList(const char* setName, qozList& entities, short onlyActiveView)
{
    entities.Reset();
    if (thelist == nullptr || setName == nullptr) return;
    // Remembers what has been added, so a part shown in two views and also met by itself in the
    // document appears once, without a search through the list for each candidate.
    std::unordered_set<EntData*> listed;
    const auto add = [&](EntData* e) {
        if (e != nullptr && listed.insert(e).second) entities.Add(e);
    };
    AuxViewClass* edited = ENT_State().activeAuxView;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.deleted != 0 || !e->CheckFlags()) continue;
        if (e->m_flags.type == ENT_DRAWING_VIEW) {
            // While a view is being edited it alone counts, whatever onlyActiveView says. With
            // none being edited, all views are taken when onlyActiveView is 0 and none otherwise.
            const bool taken = edited != nullptr ? e == edited : onlyActiveView == 0;
            if (!taken) continue;
            EntData* shown = nullptr;
            for (SmartStruct* r = LINK_GetNextLink(e, nullptr, LINK_DIR_PARENT, LINK_AUXVIEW_PARENT, &shown);
                 r != nullptr; r = LINK_GetNextLink(e, r, LINK_DIR_PARENT, LINK_AUXVIEW_PARENT, &shown))
                if (shown != nullptr && hasSetNamed(shown, setName)) add(shown);
            continue;
        }
        // Parts carrying the set are gathered from the document itself as well, independently of
        // the views, so onlyActiveView limits the views and not these.
        EntData* part = BOM_PartOf(e);
        if (part != nullptr && hasSetNamed(part, setName)) add(part);
    }
}

namespace {

// Calls f for each live set of the name under the part, in link order.
template <typename F>
void forEachSetNamed(EntData* part, const char* setName, F&& f)
{
    forEachChild(part, LINK_ATT_BOM, [&](EntData* c) {
        AttributeClass* set = ATT_Cast(c);
        if (set != nullptr && live(set) && ATT_SameText(set->setName, setName)) f(set);
        return true;
    });
}

} // namespace

// Adds to sets without emptying it. A part with two live sets of the name contributes both, next
// to each other and in link order.
void BOM_MakeAttributeList(qozList& entities, const char* setName, qozList& sets)
{
    if (setName == nullptr) return;
    for (EntData* part : entitiesOf(entities)) forEachSetNamed(part, setName, [&](AttributeClass* set) { sets.Add(set); });
}

short BOM_UpdateEntityDrivenTypes(EntData* entity)
{
    if (entity == nullptr) return 0;
    // Content of a drawing view is measured on the model feature it came from, though the sets
    // stay those of the entity passed in. When no feature is found the entity is measured itself.
    EntData* source = entity->m_flags.owningViewId != 0 ? AUXVIEW_FindParentFeature(entity) : entity;
    if (source == nullptr) source = entity;
    Geometry g;
    g.source = source;
    g.solid = source->m_flags.type == ENT_SOLID;
    forEachChild(entity, LINK_ATT_BOM, [&](EntData* c) {
        AttributeClass* set = ATT_Cast(c);
        if (set == nullptr) return true;
        for (int32_t i = 0; i < set->fieldCount; ++i) {
            // Starts from the stored value, and the kernel results below are written only on
            // success, so a failed calculation leaves the field as it was.
            double v = set->Value(i);
            switch (set->Kind(i)) {
            case ATT_KindPerimeter: set->SetValue(i, perimeterOf(source)); break;
            case ATT_KindArea:
                if (g.solid || source->m_flags.type == ENT_FREEFORM_SURFACE) {
                    if (GEI_SurfaceArea(source, &v)) set->SetValue(i, v);
                } else {
                    // Zeroed first, so curves that no longer enclose a region show 0 and not the
                    // area of their earlier shape.
                    set->SetValue(i, 0);
                    qozList curves;
                    membersOrSelf(source, curves);
                    if (auto region = planarRegion(curves); region != nullptr && GEI_SurfaceArea(region.get(), &v))
                        set->SetValue(i, v);
                }
                break;
            // The centre is worked out once and shared by the three coordinate fields and by all
            // sets of the part.
            case ATT_KindCGX: set->SetValue(i, g.Centre().x); break;
            case ATT_KindCGY: set->SetValue(i, g.Centre().y); break;
            case ATT_KindCGZ: set->SetValue(i, g.Centre().z); break;
            case ATT_KindVolume:
                if (g.solid && GEI_ClosedVolume(source, &v)) set->SetValue(i, v);
                break;
            case ATT_KindWeight:
                // A closed volume of 2.5 with a density of 4 gives 10. Sources that are not solids
                // keep the value they have, as with volume and density.
                if (g.solid && GEI_ClosedVolume(source, &v)) set->SetValue(i, v * solidDensity(source));
                break;
            case ATT_KindDensity:
                if (g.solid) set->SetValue(i, solidDensity(source));
                break;
            case ATT_KindLayer: {
                char name[ATT_TextSlot] = {};
                if (layerlist != nullptr) layerlist->GetName(source->LayerId(), name, sizeof name);
                set->SetText(i, name);
                break;
            }
            case ATT_KindName: {
                // The stored name only: an unnamed part prints nothing
                // rather than a name made from its id, which would make
                // every part an item of its own.
                const char* name = source->StoredName();
                set->SetText(i, name != nullptr ? name : "");
                break;
            }
            case ATT_KindMaterial: {
                char name[64] = {}, category[32] = {};
                if (BOM_Hooks().materialName != nullptr) BOM_Hooks().materialName(source, name, category);
                // Written only when a name was found, so a text already in the field survives when
                // no hook is installed or the part has no material.
                if (name[0] != 0) set->SetText(i, name);
                break;
            }
            // Other kinds do not come from geometry. Quantity, sum and index depend on the whole
            // list and are filled in by updateItems.
            default: break;
            }
        }
        return true;
    });
    return 0;
}

namespace {

// The identical sets of a list: the sets in list order with the group each
// belongs to, the groups' first sets and sizes, and whether any set has a
// quantity field (only then are repeats marked).
struct SameGroups {
    struct Member {
        AttributeClass* set;
        size_t group;
    };
    // A member's group is an index into both firsts and sizes. For sets A, B and a repeat of A the
    // groups are 0, 1, 0, with firsts A and B and sizes 2 and 1.
    std::vector<Member> members;
    std::vector<AttributeClass*> firsts;
    std::vector<size_t> sizes;
    bool anyQty = false;
};

bool hasKind(const AttributeClass* set, short kind)
{
    for (int32_t i = 0; i < set->fieldCount; ++i)
        if (set->Kind(i) == kind) return true;
    return false;
}

// Adds sets one at a time to their groups of identical sets.
class Grouper {
public:
    explicit Grouper(SameGroups& g) : m_g(g) {}
    // A set must have its final compared values before it is added, because its hash is taken now
    // and not renewed. Adding the same set twice would count it twice.
    void add(AttributeClass* set)
    {
        const size_t h = set->SameHash();
        size_t group = m_g.firsts.size();
        // Different sets can share a hash, so CompareSame has the last word among the candidates.
        // Identical sets, in turn, must have equal hashes, or they would land in separate groups.
        auto [from, to] = m_byHash.equal_range(h);
        for (auto it = from; it != to; ++it)
            if (m_g.firsts[it->second]->CompareSame(set)) {
                group = it->second;
                break;
            }
        if (group == m_g.firsts.size()) {
            m_byHash.emplace(h, group);
            m_g.firsts.push_back(set);
            m_g.sizes.push_back(0);
        }
        ++m_g.sizes[group];
        m_g.members.push_back({set, group});
        m_g.anyQty = m_g.anyQty || hasKind(set, ATT_KindQty);
    }

private:
    SameGroups& m_g;
    std::unordered_multimap<size_t, size_t> m_byHash;
};

SameGroups sameGroups(qozList& sets)
{
    SameGroups g;
    g.members.reserve(static_cast<size_t>(sets.Count()));
    Grouper grouper(g);
    const auto at = [&](size_t i) { return static_cast<EntData*>(sets.Data(static_cast<long>(i))); };
    ATT_WalkAhead(static_cast<size_t>(sets.Count()), at, [&](size_t i) {
        // Entries that are not attribute sets are dropped, so members can be shorter than the list
        // and its positions need not match the list's.
        if (AttributeClass* set = ATT_Cast(at(i))) grouper.add(set);
    });
    return g;
}

// Quantities, sums and (when `numbered`) item numbers in one walk of the
// list: per set its quantity first, then the sums (which may multiply a
// quantity), then its number. A repeat follows the first of its group,
// which comes earlier in the list and so is numbered already.
void updateItems(const SameGroups& g, bool quantities, bool sums, bool numbered)
{
    // Numbers run from 1 over the unmarked sets. With quantity fields, A, B and a repeat of A get
    // quantities 2, 1, 2, marks 0, 0, 1 and numbers 1, 2, 1; with no quantity field anywhere
    // nothing is marked and they get 1, 2, 3.
    int32_t counter = 1;
    const auto at = [&](size_t k) -> EntData* { return g.members[k].set; };
    ATT_WalkAhead(g.members.size(), at, [&](size_t k) {
        const SameGroups::Member& m = g.members[k];
        AttributeClass* set = m.set;
        const bool first = g.firsts[m.group] == set;
        if (quantities) {
            set->bomMark = g.anyQty && !first ? 1 : 0;
            // The group sizes must be final before this walk, which is why the grouping is
            // completed first. Repeats get the full quantity too, not just the first set.
            for (int32_t i = 0; i < set->fieldCount; ++i)
                if (set->Kind(i) == ATT_KindQty) set->SetValue(i, static_cast<double>(g.sizes[m.group]));
        }
        if (sums) {
            double quantity = 0;
            for (int32_t i = 0; i < set->fieldCount; ++i)
                if (set->Kind(i) == ATT_KindQty) {
                    // The first quantity field counts, taken as a whole number. A set without one
                    // leaves quantity at 0, so its sums become 0.
                    quantity = static_cast<double>(ATT_WholeNumber(set->Value(i)));
                    break;
                }
            // A sum multiplies the field just before it, so the walk starts at 1. A quantity of 3
            // after a field of 2.5 gives 7.5. Going left to right, a sum that follows another sum
            // uses the value just computed.
            for (int32_t j = 1; j < set->fieldCount; ++j)
                if (set->Kind(j) == ATT_KindSum) set->SetValue(j, quantity * set->Value(j - 1));
        }
        if (!numbered) return;
        // When quantities are not part of this call the mark comes from an earlier one, so
        // numbering alone depends on the quantities having been updated before.
        if (set->bomMark == 0) {
            for (int32_t i = 0; i < set->fieldCount; ++i)
                if (set->Kind(i) == ATT_KindIndex) set->SetValue(i, counter);
            ++counter;
            return;
        }
        const AttributeClass* front = g.firsts[m.group];
        // A set marked in an earlier call can be the first of its group in this list. There is
        // then no number to copy, and its index field is left alone.
        if (front == set) return;
        double d = 0;
        for (int32_t i = 0; i < front->fieldCount; ++i)
            if (front->Kind(i) == ATT_KindIndex) d = ATT_WholeNumber(front->Value(i));
        // A zero means that the group's first set has no index field or no number in it, and the
        // repeat then keeps its own value.
        if (d != 0)
            for (int32_t i = 0; i < set->fieldCount; ++i)
                if (set->Kind(i) == ATT_KindIndex) set->SetValue(i, d);
    });
}

} // namespace

// Counts the set itself, so three identical sets return 3 for each of them and a single one
// returns 1. The caller must set *first to null beforehand, since a pointer already there is kept;
// it receives another set, not the one passed in.
int32_t FindSame(AttributeClass* set, qozList& sets, AttributeClass** first)
{
    int32_t count = 1;
    for (long i = 0; i < sets.Count(); ++i) {
        AttributeClass* other = ATT_Cast(static_cast<EntData*>(sets.Data(i)));
        if (other == nullptr || other == set || !set->CompareSame(other)) continue;
        ++count;
        if (first != nullptr && *first == nullptr) *first = other;
    }
    return count;
}

void BOM_UpdateQtyField(qozList& sets) { updateItems(sameGroups(sets), true, false, false); }

// Quantities are refreshed in the same walk because the sums multiply them; an old quantity would
// give an old sum.
void BOM_UpdateSumField(qozList& sets) { updateItems(sameGroups(sets), true, true, false); }

// Relies on the repeat marks left by BOM_UpdateQtyField, BOM_UpdateSumField or BOM_ComputeFor and
// does not renew them.
void BOM_UpdateIndexField(qozList& sets) { updateItems(sameGroups(sets), false, false, true); }

void BOM_ComputeFor(qozList& entities, const char* setName, bool numbered, qozList& sets)
{
    // Part by part, while its links and sets are at hand: its entity-driven
    // values, then its sets of the name, each put in its group at once.
    SameGroups g;
    Grouper grouper(g);
    for (EntData* part : entitiesOf(entities)) {
        // Must come before the sets are grouped, as the values written here can decide whether two
        // sets are identical. It also runs when no set name is given, in which case nothing is
        // grouped.
        BOM_UpdateEntityDrivenTypes(part);
        if (setName == nullptr) continue;
        forEachSetNamed(part, setName, [&](AttributeClass* set) {
            sets.Add(set);
            grouper.add(set);
        });
    }
    // Waits until all parts are in, since a later part can still raise the quantity of an earlier
    // item.
    updateItems(g, true, true, numbered);
}

void BOM_Compute(const char* setName, short onlyActiveView, bool numbered, qozList& entities, qozList& sets)
{
    BOM_MakeEntityList(setName, entities, onlyActiveView);
    // BOM_ComputeFor adds to its list, so sets of a previous computation are cleared here. The
    // entity list is emptied by BOM_MakeEntityList.
    sets.Reset();
    BOM_ComputeFor(entities, setName, numbered, sets);
}

void BOM_CopyAttributes(EntData* from, EntData* to, short)
{
    // Associativity as every folder reads it (the edition's switch).
    const bool associative = ENT_Hooks().hasAssoc == nullptr || ENT_Hooks().hasAssoc();
    if (from == nullptr || to == nullptr || !associative || thelist == nullptr) return;
    if (from->m_flags.type == ENT_SOLID) from = SOLIDU_GetHistoryContainer(from, 1);
    if (to->m_flags.type == ENT_SOLID) to = SOLIDU_GetHistoryContainer(to, 1);
    // Two solids can share one history container. The sets are then already where they should be,
    // and copying would double them.
    if (from == nullptr || to == nullptr || from == to) return;
    // Collected before any copy is made, so the walk over the links is finished when the loop
    // below starts adding entities and links to the document.
    std::vector<AttributeClass*> sources;
    forEachChild(from, LINK_ATT_BOM, [&](EntData* c) {
        if (AttributeClass* set = ATT_Cast(c); set != nullptr && live(set)) sources.push_back(set);
        return true;
    });
    for (AttributeClass* set : sources) {
        EntData* copy = set->Copy(Matrix4());
        if (copy == nullptr) continue;
        thelist->Insert(copy);
        LINK_AddPCLink(to, copy, LINK_ATT_BOM, 0, 1);
        // Undone with the copy that carries it, when a command is open.
        copy->Undo(3, 0);
    }
}
