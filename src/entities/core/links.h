// The link engine: associativity between entities. Every entity owns a chain
// of link records (SmartStruct); a link between two entities is normally a
// pair of records, one in each chain, each pointing at the other entity. In a
// pair the child depends on the parent and is regenerated after it. The
// engine adds, finds, counts, walks, repoints and removes records, and
// cascades removals and deletions to dependants. It keeps no state of its
// own: everything lives in the chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class EntData;
class qozList;

// One link record.
struct SmartStruct {
    unsigned char kind = 0;
    // 1 the partner is the owner's child, 2 its parent, 3 a two-way link, 0 none.
    unsigned char direction = 0;
    // 1 ordinary, 2 and 3 not reaching the child on removal, 4 feature history.
    unsigned char linkClass = 1;
    int16_t order = 0;
    EntData* partner = nullptr;
    // The partner's entity id, -1 unresolved.
    int32_t partnerId = -1;
    int16_t dataLength = 0;
    unsigned char* data = nullptr;
    SmartStruct* next = nullptr;

    // Records come from blocks of their own and go back to them, so that
    // documents of many links neither wait on the general heap nor scatter
    // their chains over it.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
};

// Link directions and classes.
enum : unsigned char {
    LINK_DIR_NONE = 0,
    LINK_DIR_CHILD = 1,
    LINK_DIR_PARENT = 2,
    LINK_DIR_TWOWAY = 3,
};
enum : unsigned char {
    LINK_CLASS_ORDINARY = 1,
    LINK_CLASS_WEAK = 2,
    LINK_CLASS_STRUCTURAL = 3,
    LINK_CLASS_HISTORY = 4,
};

// Link kinds, as stored in memory and in documents.
enum : short {
    LINK_SPATIAL = 1,
    LINK_DATA = 2,
    LINK_AUDIO_FILE = 3,
    LINK_PICT_FILE = 4,
    LINK_VIDEO_FILE = 5,
    LINK_TEXT_FILE = 6,
    LINK_HYPERCARD_FILE = 7,
    LINK_ANIM_PATH = 8,
    LINK_TEXT_CURVE = 9,
    LINK_POLY_HOLE = 10,
    LINK_DIMENSION = 11,
    LINK_WALL = 12,
    LINK_EXTRUDE_MESH = 13,
    LINK_SWEEP_MESH = 14,
    LINK_LATHE_MESH = 15,
    LINK_CMESH = 16,
    LINK_RULED_SURF = 17,
    LINK_POLY_SURF = 18,
    LINK_FREE_EMPTY = 19,
    LINK_SOR_SURF = 20,
    LINK_SCULPT_SURF = 21,
    LINK_TEXTURE = 22,
    LINK_SYMBOL = 23,
    LINK_PLNCURVE_ISECT = 24,
    LINK_CONSTRAINTS = 25,
    LINK_FILLET = 26,
    LINK_POLYGON = 27,
    LINK_OBJECTINTERSECT = 28,
    LINK_INSTANCE = 29,
    LINK_SOLID_SWEEP_PATH = 30,
    LINK_SOLID_EXTRUDE_VEC = 31,
    LINK_SOLID_LATHE_AXIS = 32,
    LINK_CURVE_SOLID = 33,
    LINK_GROUP = 34,
    LINK_WALL_INSERT = 35,
    LINK_ISECT_SURFSURF = 36,
    LINK_ISECT_PLNSURF = 37,
    LINK_ISECT_CRVSURF = 38,
    LINK_ISECT_PROJSURF = 39,
    LINK_ISECT_CRVSURFPROJ = 40,
    LINK_WALL_INSERT_SYMB = 41,
    LINK_PT_ALONG_CURVE = 42,
    LINK_COONS_SURF = 43,
    LINK_TUBE_SURF = 44,
    LINK_SWEEP_SURF = 45,
    LINK_DIM_ORD_BASE = 46,
    LINK_DIM_TOLERANCE = 47,
    LINK_DIM_FRACTION = 48,
    LINK_SOLID_UNION = 49,
    LINK_SOLID_SUBTRACT = 50,
    LINK_SOLID_INTERSECT = 51,
    LINK_SOLID_SPLIT = 52,
    LINK_SOLID_FILLET = 53,
    LINK_SOLID_CHAMFER = 54,
    LINK_SOLID_HOLE = 55,
    LINK_SOLID_PID = 56,
    LINK_SOLID_BOSS = 57,
    LINK_SOLID_PIPE = 58,
    LINK_SOLID_CUTOUT = 59,
    LINK_SOLID_ADDON = 60,
    LINK_SURFACE_SKIN = 61,
    LINK_SURFACE_OFFSET = 62,
    LINK_SOLID_SURFACE = 63,
    LINK_SOLID_SECTION = 64,
    LINK_EDGE_SURF = 65,
    LINK_COPY = 66,
    LINK_BLEND_SURF = 67,
    LINK_TANGENT_SURF = 68,
    LINK_FILLET_SURF = 69,
    LINK_SOLID_POLAR_ARRAY = 70,
    LINK_SOLID_RECT_ARRAY = 71,
    LINK_ORIGIN_MARKER = 72,
    LINK_FYRN_BODY = 73,
    LINK_TRIM_SURF = 74,
    LINK_SURFACE_BOOLEAN = 75,
    LINK_SURFACE_NET = 76,
    LINK_PROFILE = 77,
    LINK_DIM_TEXT = 78,
    LINK_SOLID_SHELL = 79,
    LINK_SOLID_TAPER = 80,
    LINK_SOLID_PARTINGLINE = 81,
    LINK_SOLID_REMOVE_FACE = 82,
    LINK_SOLID_MOVE_FACE = 83,
    LINK_SOLID_WARP = 84,
    LINK_SOLID_OFFSET_FACE = 85,
    LINK_SOLID_LOFT_FACE = 86,
    LINK_RENDER_PROPS = 87,
    LINK_SOLID_THIN = 88,
    LINK_SOLID_THICKEN = 89,
    LINK_AUXVIEW_PARENT = 90,
    LINK_AUXVIEW_CHILD = 91,
    LINK_SOLID_REPLACE_FACE = 92,
    LINK_AUXVIEW_VIEWDEPEND = 93,
    LINK_SOLID_DEFORM = 94,
    LINK_AUXVIEW_DIMENSION = 95,
    LINK_ASSEMBLY = 96,
    LINK_AUXVIEW_COPY = 97,
    LINK_SPACE_SPLINE = 98,
    LINK_RENDER_DECAL = 99,
    LINK_HATCH = 100,
    LINK_SOLID_LOFT = 101,
    LINK_SOLID_BEND = 102,
    LINK_SOLID_TWIST = 103,
    LINK_SOLID_STRETCH = 104,
    LINK_SOLID_HISTORY = 105,
    LINK_BODY_IMPRINT = 106,
    LINK_SURFACE_HOLDLINE = 107,
    LINK_SURFACE_GUIDECURVE = 108,
    LINK_SOLID_GUIDECURVE = 109,
    LINK_SOLID_RIB = 110,
    LINK_SOLID_LIP = 111,
    LINK_SURFACE_MATCH = 112,
    LINK_SOLID_SHAVE = 113,
    LINK_SURFACE_JOIN = 114,
    LINK_SKETCH = 115,
    LINK_SOLID_2RAIL_SWEEP = 116,
    LINK_ATT_BOM = 117,
    LINK_ATT_BOM_TABLE = 118,
    LINK_BRANCHED_SURF = 119,
    LINK_SOLID_SHELL_CORE = 120,
    LINK_SKETCH_AXIS = 121,
    LINK_SURFACE_CLIP = 122,
    LINK_SKETCH_PROJECT = 123,
    // The locations of a hole, a boss or a feature array (points, circles,
    // instances).
    LINK_FEATURE_LOCATION = 124,
    // A feature array's arrayed feature.
    LINK_SOLID_FEATURE_ARRAY = 125,
    // A light's path curve.
    LINK_LIGHT_PATH = 126,
    // A kind without a name that lights use.
    LINK_LIGHT_DIRECTION = 127,
    // Kind selectors: every kind, every kind but history records, history records only.
    LINK_ALL = 255,
    LINK_ALL_BUT_HISTORY = 254,
    LINK_HISTORY_ONLY = 253,
};

// The name of a link kind ("LINK_SPATIAL" ... "LINK_LIGHT_PATH",
// "LINK_ALL"); null for a kind without a name.
const char* LINK_KindName(short kind);

// Whether the kind selector accepts a record: 255 every kind, 254 every kind
// outside class 4, 253 (where told) class 4 only, else that kind.
bool LINK_KindAccepts(const SmartStruct* rec, short kindSel, bool allowHistorySelector);

// Adding. Orders of 0 are computed: one more than the largest order of the
// parent's chain (any direction, kind or class), so 0 on an empty chain.
short LINK_AddPCLink(EntData* parent, EntData* child, short kind, short order, unsigned char linkClass);
// As LINK_AddPCLink with both records of direction 3.
short LINK_AddFALink(EntData* a, EntData* b, short kind, short order, unsigned char linkClass);
// One record in the owner only: kind, direction, class, order (0 computed)
// and a copy of the data block of the pattern.
short LINK_AddOneLink(EntData* owner, EntData* partner, const SmartStruct& pattern);
// One record in the owner only: direction 1, class 1, the order as given.
short LINK_AddOneLink(EntData* owner, EntData* partner, short order, short kind);

// Removing.
// Every record of a pointing at b and of b pointing at a.
void LINK_RemovePCLink(EntData* a, EntData* b);
// The first record of the owner pointing at the partner (partner first).
short LINK_RemoveOneWayLink(EntData* partner, EntData* owner);
// Unlinks that record from the owner's chain; the caller keeps and frees it.
short LINK_RemoveLink(EntData* owner, const SmartStruct* record);
// Unlinks that record and frees it.
short RemoveLinkFromObj(EntData* owner, SmartStruct* record);
// Removes every link of `e`; ordinary and history children lose all their
// links too, depth first; class 2 and 3 children only their link to `e`.
short LINK_RemoveLinks(EntData* e, short saveUndo, short makePlain);
// Marks the ordinary and history dependants of `e` deleted, recursively;
// with `historyParents`, also its history parents that are owned solids.
void LINK_SetChildDeletePending(const EntData* e, short useUndo, short historyParents);
// Frees one record and its data block (not its chain).
void LINK_FreeRecord(SmartStruct* rec);
// How many times in the run the pool that link records come from made its
// stack of spare records larger (0 where records come from the heap, as
// under the address sanitizer): the stack doubles, so this stays near the
// logarithm of the records taken.
size_t LINK_RecordPoolGrowths();

// Finding and counting.
long LINK_CountLinks(const EntData* e);
short LINK_Match(const SmartStruct* rec, short direction, short kindSel);
long LINK_CountLinks(const EntData* e, short direction, short kindSel);
long LINK_GetLinks(qozList& list, const EntData* e, short direction, short kindSel);
SmartStruct* LINK_GetNextLink(const EntData* e, const SmartStruct* after, short direction, short kindSel,
                              EntData** partner);
// The n-th (from 1) child with a partner; records without one are not counted.
short LINK_GetCLink(const SmartStruct* chain, short kindSel, long n, EntData** out);
// The n-th parent (or two-way) record, counting records without a partner;
// 1 only when that record's partner is set.
short LINK_GetPLink(const SmartStruct* chain, short kindSel, long n, EntData** out);
short LINK_GetFALink(const SmartStruct* chain, short kindSel, long n, EntData** out);
// The n-th record of exactly that kind, any direction; `out` untouched when none.
short LINK_GetOneLink(const SmartStruct* chain, EntData** out, short kind, short n);
// The partner of the first record of that direction and exactly that kind
// that has a partner, or null.
EntData* LINK_FirstPartnerOfKind(const EntData* e, unsigned char direction, short kind);
SmartStruct* LINK_GetLinkFromObjects(const EntData* owner, const EntData* partner);
SmartStruct* LINK_GetLinkFromParent(const EntData* partner, const EntData* owner, short kind);
// Every field but next, with its own copy of the data block.
void LINK_CopyOneLink(const SmartStruct* src, SmartStruct* dst);

// Walking. ForEachParent walks the chain of an entity acting as parent and
// visits its children; ForEachChild walks the chain of `e` acting as child
// and visits its parents. Both stop when fn returns 0.
void LINK_ForEachParent(SmartStruct* chain, short kind, short (*fn)(EntData*, void*), void* user);
void LINK_ForEachChild(const EntData* e, short kind, short (*fn)(EntData*, void*), void* user);

// Repointing.
// Gives `repl` the links of `old` throughout the document list.
short LINK_ReplaceLinks(EntData* old, EntData* repl);
// Moves `child` from `oldParent` to `newParent`, keeping kind, order and class.
void LINK_RepaceChildLinks(EntData* oldParent, EntData* newParent, EntData* child);
// Replaces the owner's children of a kind by a list of new entities.
void LINK_RepaceLinks(EntData* owner, qozList* newChildren, short kind);
// Carries the links of recomputed curves over to their successors.
void LINK_ReplaceEdgeLinks(qozList* oldCurves, qozList* newCurves, EntData* owner, unsigned char attrMode,
                           short kind);
// Selects `e` and, recursively, its parents.
// Selects `e` and every entity it is built on; those that were not selected
// before are appended to `newlySelected` when it is given.
void LINK_SetSelectFlag(EntData* e, std::vector<EntData*>* newlySelected = nullptr);

// Entity pointers in a list of either mode: the pointer itself in pointer
// mode, a copy of it in value mode.
void LINK_ListAdd(qozList& list, EntData* e);
EntData* LINK_ListEntity(const qozList* list, long i);

void LINK_InitLinkEngine();
void LINK_CleanUp();

// Marks the dependants of `e` due for regeneration.
short LINK_SetRegenDue(short mode, EntData* e);

// Feature histories: consecutive features of a solid are tied by class-4
// links, the earlier feature the parent.
// The n-th history child; with `throughSplits` a split feature answers
// through its split result.
short LINK_GetFeatureChild(const EntData* e, long n, EntData** out, short throughSplits);
short LINK_GetFeatureParent(const EntData* e, long n, EntData** out);
SmartStruct* LINK_GetHistoryLink(EntData* e, EntData** out);
// Moves feature f to directly after feature t; always 1.
short LINK_ReorderFeature(EntData* f, EntData* t);
// Inserts feature t directly after feature f; 0 without neighbours, else f's Regen.
short LINK_MoveFeature(EntData* f, EntData* t);
// Takes e out of its history and marks it deleted: 1 it had a child, 2 it
// had none, 0 inconsistent links.
short LINK_RemoveFromHistory(EntData* e);
short LINK_ObjectsRelated(EntData* a, EntData* b);
