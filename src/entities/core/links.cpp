// The link engine: adding, finding, walking, repointing and removing the link
// records of entities' chains.
#include "entities/core/links.h"

#include <algorithm>
#include <array>

#include <cstring>
#include <functional>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/pen.h"
#include "ui/dialog.h"

namespace {

// Strings entries of the engine's prompt-line messages.
constexpr unsigned int kReplacedChainMessage = 921;
constexpr unsigned int kUnknownDirectionMessage = 926;

void promptEntry(unsigned int entry)
{
    DLGC_PromptMessage(1, 1, ISTR_Text(entry).c_str());
}

SmartStruct* newRecord()
{
    return new (std::nothrow) SmartStruct;
}

void appendRecord(EntData* owner, SmartStruct* rec) { owner->AppendLink(rec); }

void setPartner(SmartStruct* rec, EntData* partner)
{
    ENT_LinksEdited();
    rec->partner = partner;
    rec->partnerId = partner != nullptr ? partner->m_flags.id : -1;
}

// One more than the largest order of the chain, starting from -1.
int16_t nextOrder(const EntData* owner)
{
    const int largest = owner->LargestLinkOrder();
    // Past the largest 16-bit order every new link keeps the largest.
    return static_cast<int16_t>(largest >= INT16_MAX ? INT16_MAX : largest + 1);
}

bool copyData(const SmartStruct* src, SmartStruct* dst)
{
    dst->data = nullptr;
    dst->dataLength = 0;
    if (src->dataLength <= 0 || src->data == nullptr) return true;
    dst->data = new (std::nothrow) unsigned char[static_cast<size_t>(src->dataLength)];
    if (dst->data == nullptr) return false;
    std::memcpy(dst->data, src->data, static_cast<size_t>(src->dataLength));
    dst->dataLength = src->dataLength;
    return true;
}

short addPair(EntData* a, EntData* b, short kind, short order, unsigned char linkClass, unsigned char dirA,
              unsigned char dirB)
{
    if (a == nullptr || b == nullptr || a == b) return 0;
    SmartStruct* ra = newRecord();
    SmartStruct* rb = newRecord();
    if (ra == nullptr || rb == nullptr) {
        // Neither record is used when one could not be had.
        delete ra;
        delete rb;
        return 0;
    }
    const int16_t o = order == 0 ? nextOrder(a) : static_cast<int16_t>(order);
    ra->kind = rb->kind = static_cast<unsigned char>(kind);
    ra->linkClass = rb->linkClass = linkClass;
    ra->order = rb->order = o;
    ra->direction = dirA;
    rb->direction = dirB;
    setPartner(ra, b);
    setPartner(rb, a);
    appendRecord(a, ra);
    appendRecord(b, rb);
    return 1;
}

// Unlinks the first record of the owner pointing at the partner and frees it.
bool removeFirstTo(EntData* owner, const EntData* partner)
{
    SmartStruct* r = LINK_GetLinkFromObjects(owner, partner);
    return r != nullptr && RemoveLinkFromObj(owner, r) != 0;
}

void removeAllTo(EntData* owner, const EntData* partner)
{
    SmartStruct* prev = nullptr;
    SmartStruct* r = owner->Links();
    while (r != nullptr) {
        SmartStruct* next = r->next;
        if (r->partner == partner) {
            owner->UnlinkLink(prev, r);
            LINK_FreeRecord(r);
        } else {
            prev = r;
        }
        r = next;
    }
}

void freeChain(EntData* e)
{
    SmartStruct* r = e->Links();
    e->SetLinks(nullptr);
    while (r != nullptr) {
        SmartStruct* next = r->next;
        LINK_FreeRecord(r);
        r = next;
    }
}

void saveUndo(EntData* e)
{
    if (ENT_Hooks().saveLinksUndo != nullptr) ENT_Hooks().saveLinksUndo(e);
}

// Turns an entity that loses a parent into one without history.
void makePlainEntity(EntData* e)
{
    if (e->m_flags.IsType(ENT_SOLID)) {
        if (ENT_Hooks().prepareForRemoveLinks != nullptr) ENT_Hooks().prepareForRemoveLinks(e);
        e->m_flags.SetSubType(16);
    } else if (e->m_flags.IsType(ENT_FREEFORM_SURFACE)) {
        e->m_flags.SetSubType(225);
    }
}

// One entity whose links are being removed: `child` is the dependant whose
// removal it waits for, null when none, and `pending` its record to that
// dependant until the dependant's walk removes it.
struct RemoveFrame {
    EntData* e;
    EntData* child;
    const SmartStruct* pending = nullptr;
};

void removeLinksStart(EntData* e, short saveUndoFlag)
{
    if (saveUndoFlag) saveUndo(e);
    for (SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->partner == nullptr) {
            RemoveLinkFromObj(e, r);
            break;
        }
    if (removeFirstTo(e, e) && ENT_Hooks().beep != nullptr) ENT_Hooks().beep(7);
}

}  // namespace

namespace {

// The record pool: blocks of records never handed back to the heap, and a
// stack of the records freed for reuse. The stack is an array rather than
// a chain through the freed records, so that taking many records in a row
// does not wait on one load from a cold record for the next.
class RecordPool {
public:
    void* take() noexcept
    {
        if (!m_spare.empty()) {
            // After many records were given back (a document closed, a
            // view's content replaced), in whatever order their chains went,
            // the stack is put in order of address, lowest on top: the
            // records taken next lie one after another, and so do the
            // chains made of them, which are then walked at the speed of
            // memory rather than one cold record at a time. Sorting only
            // after as many records came back as half the stack keeps its
            // cost to a few steps per record.
            if (m_given >= kSortAfter && m_given * 2 >= m_spare.size()) {
                sortSpare();
                m_given = 0;
            }
            void* p = m_spare.back();
            m_spare.pop_back();
            return p;
        }
        if (m_blocks.empty() || m_used == kBlockRecords) {
            // Room for every record of the pool on the stack, made here so
            // that giving a record back never allocates.
            // Both grow by doubling: growing them to the exact size for
            // each new block would copy the whole stack every 1,024
            // records, a cost that grows with the square of the records.
            const size_t room = m_spare.capacity();
            try {
                growTo(m_blocks, m_blocks.size() + 1);
                growTo(m_spare, (m_blocks.size() + 1) * kBlockRecords);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            if (m_spare.capacity() != room) ++m_growths;
            auto* block = static_cast<unsigned char*>(::operator new(kBlockRecords * sizeof(SmartStruct), std::nothrow));
            if (block == nullptr) return nullptr;
            m_blocks.push_back(block);
            m_used = 0;
        }
        return m_blocks.back() + sizeof(SmartStruct) * m_used++;
    }
    size_t growths() const { return m_growths; }
    void give(void* p) noexcept
    {
        if (m_spare.size() < m_spare.capacity()) {
            m_spare.push_back(p);
            ++m_given;
        }
    }

private:
    // Room for at least `least` items, at least twice the present room
    // when it must grow.
    template <typename T>
    static void growTo(std::vector<T>& v, size_t least)
    {
        if (v.capacity() < least) v.reserve(std::max(least, 2 * v.capacity()));
    }

    // The stack in falling order of address, by 11-bit digits of the
    // distance from the highest (a radix sort: a few passes over the stack
    // rather than a comparison sort's many); without room for its copy, by
    // comparison.
    void sortSpare() noexcept
    {
        const size_t n = m_spare.size();
        std::vector<void*> other;
        try {
            other.resize(n);
        } catch (const std::bad_alloc&) {
            std::sort(m_spare.begin(), m_spare.end(), std::greater<>());
            return;
        }
        uintptr_t highest = 0;
        for (void* p : m_spare) highest = std::max(highest, reinterpret_cast<uintptr_t>(p));
        auto key = [highest](void* p) { return (highest - reinterpret_cast<uintptr_t>(p)) / alignof(SmartStruct); };
        uintptr_t largest = 0;
        for (void* p : m_spare) largest = std::max(largest, key(p));
        std::vector<void*>* from = &m_spare;
        std::vector<void*>* to = &other;
        constexpr unsigned kBits = 11;
        constexpr uintptr_t kMask = (uintptr_t{1} << kBits) - 1;
        for (unsigned shift = 0; shift < 64 && (largest >> shift) != 0; shift += kBits) {
            std::array<size_t, kMask + 2> counts{};
            for (void* p : *from) ++counts[((key(p) >> shift) & kMask) + 1];
            for (size_t d = 1; d < counts.size(); ++d) counts[d] += counts[d - 1];
            for (void* p : *from) (*to)[counts[(key(p) >> shift) & kMask]++] = p;
            std::swap(from, to);
        }
        // Copied back rather than swapped: the stack keeps the room for
        // every record, so that giving one back never allocates.
        if (from != &m_spare) std::copy(other.begin(), other.end(), m_spare.begin());
    }

    static constexpr size_t kBlockRecords = 1024;
    static constexpr size_t kSortAfter = 4096;
    size_t m_given = 0;
    size_t m_growths = 0;
    std::vector<unsigned char*> m_blocks;
    size_t m_used = 0;
    std::vector<void*> m_spare;
};

// Made on first use and never destroyed: records freed by destructors of
// static objects still find it.
RecordPool& recordPool()
{
    static RecordPool* pool = new RecordPool;
    return *pool;
}

}  // namespace

void* SmartStruct::operator new(std::size_t size)
{
    void* p = operator new(size, std::nothrow);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// Under the address sanitizer records come from the heap, so that a record
// used after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_RECORD_POOL 0
#endif
#endif
#ifndef KESTRO_RECORD_POOL
#define KESTRO_RECORD_POOL 1
#endif

void* SmartStruct::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (!KESTRO_RECORD_POOL || size != sizeof(SmartStruct)) return ::operator new(size, std::nothrow);
    return recordPool().take();
}

void SmartStruct::operator delete(void* p) noexcept
{
    if (p == nullptr) return;
    if (KESTRO_RECORD_POOL) recordPool().give(p);
    else ::operator delete(p);
}

void SmartStruct::operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

size_t LINK_RecordPoolGrowths() { return KESTRO_RECORD_POOL ? recordPool().growths() : 0; }

namespace {

// The names of the link kinds 1 to 123, as the link dump prints them.
constexpr const char* kKindNames[] = {
    "LINK_SPATIAL",
    "LINK_DATA",
    "LINK_AUDIO_FILE",
    "LINK_PICT_FILE",
    "LINK_VIDEO_FILE",
    "LINK_TEXT_FILE",
    "LINK_HYPERCARD_FILE",
    "LINK_ANIM_PATH",
    "LINK_TEXT_CURVE",
    "LINK_POLY_HOLE",
    "LINK_DIMENSION",
    "LINK_WALL",
    "LINK_EXTRUDE_MESH",
    "LINK_SWEEP_MESH",
    "LINK_LATHE_MESH",
    "LINK_CMESH",
    "LINK_RULED_SURF",
    "LINK_POLY_SURF",
    "LINK_FREE_EMPTY",
    "LINK_SOR_SURF",
    "LINK_SCULPT_SURF",
    "LINK_TEXTURE",
    "LINK_SYMBOL",
    "LINK_PLNCURVE_ISECT",
    "LINK_CONSTRAINTS",
    "LINK_FILLET",
    "LINK_POLYGON",
    "LINK_OBJECTINTERSECT",
    "LINK_INSTANCE",
    "LINK_SOLID_SWEEP_PATH",
    "LINK_SOLID_EXTRUDE_VEC",
    "LINK_SOLID_LATHE_AXIS",
    "LINK_CURVE_SOLID",
    "LINK_GROUP",
    "LINK_WALL_INSERT",
    "LINK_ISECT_SURFSURF",
    "LINK_ISECT_PLNSURF",
    "LINK_ISECT_CRVSURF",
    "LINK_ISECT_PROJSURF",
    "LINK_ISECT_CRVSURFPROJ",
    "LINK_WALL_INSERT_SYMB",
    "LINK_PT_ALONG_CURVE",
    "LINK_COONS_SURF",
    "LINK_TUBE_SURF",
    "LINK_SWEEP_SURF",
    "LINK_DIM_ORD_BASE",
    "LINK_DIM_TOLERANCE",
    "LINK_DIM_FRACTION",
    "LINK_SOLID_UNION",
    "LINK_SOLID_SUBTRACT",
    "LINK_SOLID_INTERSECT",
    "LINK_SOLID_SPLIT",
    "LINK_SOLID_FILLET",
    "LINK_SOLID_CHAMFER",
    "LINK_SOLID_HOLE",
    "LINK_SOLID_PID",
    "LINK_SOLID_BOSS",
    "LINK_SOLID_PIPE",
    "LINK_SOLID_CUTOUT",
    "LINK_SOLID_ADDON",
    "LINK_SURFACE_SKIN",
    "LINK_SURFACE_OFFSET",
    "LINK_SOLID_SURFACE",
    "LINK_SOLID_SECTION",
    "LINK_EDGE_SURF",
    "LINK_COPY",
    "LINK_BLEND_SURF",
    "LINK_TANGENT_SURF",
    "LINK_FILLET_SURF",
    "LINK_SOLID_POLAR_ARRAY",
    "LINK_SOLID_RECT_ARRAY",
    "LINK_ORIGIN_MARKER",
    "LINK_FYRN_BODY",
    "LINK_TRIM_SURF",
    "LINK_SURFACE_BOOLEAN",
    "LINK_SURFACE_NET",
    "LINK_PROFILE",
    "LINK_DIM_TEXT",
    "LINK_SOLID_SHELL",
    "LINK_SOLID_TAPER",
    "LINK_SOLID_PARTINGLINE",
    "LINK_SOLID_REMOVE_FACE",
    "LINK_SOLID_MOVE_FACE",
    "LINK_SOLID_WARP",
    "LINK_SOLID_OFFSET_FACE",
    "LINK_SOLID_LOFT_FACE",
    "LINK_RENDER_PROPS",
    "LINK_SOLID_THIN",
    "LINK_SOLID_THICKEN",
    "LINK_AUXVIEW_PARENT",
    "LINK_AUXVIEW_CHILD",
    "LINK_SOLID_REPLACE_FACE",
    "LINK_AUXVIEW_VIEWDEPEND",
    "LINK_SOLID_DEFORM",
    "LINK_AUXVIEW_DIMENSION",
    "LINK_ASSEMBLY",
    "LINK_AUXVIEW_COPY",
    "LINK_SPACE_SPLINE",
    "LINK_RENDER_DECAL",
    "LINK_HATCH",
    "LINK_SOLID_LOFT",
    "LINK_SOLID_BEND",
    "LINK_SOLID_TWIST",
    "LINK_SOLID_STRETCH",
    "LINK_SOLID_HISTORY",
    "LINK_BODY_IMPRINT",
    "LINK_SURFACE_HOLDLINE",
    "LINK_SURFACE_GUIDECURVE",
    "LINK_SOLID_GUIDECURVE",
    "LINK_SOLID_RIB",
    "LINK_SOLID_LIP",
    "LINK_SURFACE_MATCH",
    "LINK_SOLID_SHAVE",
    "LINK_SURFACE_JOIN",
    "LINK_SKETCH",
    "LINK_SOLID_2RAIL_SWEEP",
    "LINK_ATT_BOM",
    "LINK_ATT_BOM_TABLE",
    "LINK_BRANCHED_SURF",
    "LINK_SOLID_SHELL_CORE",
    "LINK_SKETCH_AXIS",
    "LINK_SURFACE_CLIP",
    "LINK_SKETCH_PROJECT",
    "LINK_FEATURE_LOCATION",
    "LINK_SOLID_FEATURE_ARRAY",
    "LINK_LIGHT_PATH",
};

}  // namespace

const char* LINK_KindName(short kind)
{
    if (kind == LINK_ALL) return "LINK_ALL";
    if (kind < 1 || kind > static_cast<short>(sizeof kKindNames / sizeof kKindNames[0])) return nullptr;
    return kKindNames[kind - 1];
}

bool LINK_KindAccepts(const SmartStruct* rec, short kindSel, bool allowHistorySelector)
{
    if (rec == nullptr) return false;
    if (kindSel == LINK_ALL) return true;
    if (kindSel == LINK_ALL_BUT_HISTORY) return rec->linkClass != LINK_CLASS_HISTORY;
    if (allowHistorySelector && kindSel == LINK_HISTORY_ONLY) return rec->linkClass == LINK_CLASS_HISTORY;
    return rec->kind == kindSel;
}

void LINK_FreeRecord(SmartStruct* rec)
{
    if (rec == nullptr) return;
    delete[] rec->data;
    delete rec;
}

short LINK_AddPCLink(EntData* parent, EntData* child, short kind, short order, unsigned char linkClass)
{
    return addPair(parent, child, kind, order, linkClass, LINK_DIR_CHILD, LINK_DIR_PARENT);
}

short LINK_AddFALink(EntData* a, EntData* b, short kind, short order, unsigned char linkClass)
{
    return addPair(a, b, kind, order, linkClass, LINK_DIR_TWOWAY, LINK_DIR_TWOWAY);
}

short LINK_AddOneLink(EntData* owner, EntData* partner, const SmartStruct& pattern)
{
    if (owner == nullptr || owner == partner) return 0;
    SmartStruct* r = newRecord();
    if (r == nullptr) return 0;
    r->kind = pattern.kind;
    r->direction = pattern.direction;
    r->linkClass = pattern.linkClass;
    r->order = pattern.order == 0 ? nextOrder(owner) : pattern.order;
    setPartner(r, partner);
    if (!copyData(&pattern, r)) {
        delete r;
        return 0;
    }
    appendRecord(owner, r);
    return 1;
}

short LINK_AddOneLink(EntData* owner, EntData* partner, short order, short kind)
{
    if (owner == nullptr) return 0;
    SmartStruct* r = newRecord();
    if (r == nullptr) return 0;
    r->kind = static_cast<unsigned char>(kind);
    r->direction = LINK_DIR_CHILD;
    r->linkClass = LINK_CLASS_ORDINARY;
    r->order = order;
    setPartner(r, partner);
    appendRecord(owner, r);
    return 1;
}

void LINK_RemovePCLink(EntData* a, EntData* b)
{
    if (a == nullptr || b == nullptr) return;
    removeAllTo(a, b);
    removeAllTo(b, a);
}

short LINK_RemoveOneWayLink(EntData* partner, EntData* owner)
{
    if (partner == nullptr || owner == nullptr) return 0;
    return removeFirstTo(owner, partner) ? 1 : 0;
}

short LINK_RemoveLink(EntData* owner, const SmartStruct* record)
{
    if (owner == nullptr || record == nullptr) return 0;
    SmartStruct* prev = nullptr;
    for (SmartStruct* r = owner->Links(); r != nullptr; prev = r, r = r->next) {
        if (r != record) continue;
        owner->UnlinkLink(prev, r);
        return 1;
    }
    return 0;
}

short RemoveLinkFromObj(EntData* owner, SmartStruct* record)
{
    if (!LINK_RemoveLink(owner, record)) return 0;
    LINK_FreeRecord(record);
    return 1;
}

// Depth first over an explicit stack, so long dependency chains cannot
// exhaust the call stack. A child's links are removed completely before the
// walk of its parent's chain goes on; a parent record that still points at
// the child afterwards (a link without its reverse record) is then dropped,
// so that every step removes a record and the walk ends.
short LINK_RemoveLinks(EntData* e, short saveUndoFlag, short makePlain)
{
    if (e == nullptr || e->Links() == nullptr) return 1;
    std::vector<RemoveFrame> stack;
    std::unordered_set<const SmartStruct*> reported;
    removeLinksStart(e, saveUndoFlag);
    stack.push_back({e, nullptr});
    while (!stack.empty()) {
        RemoveFrame& frame = stack.back();
        EntData* owner = frame.e;
        if (frame.child != nullptr) {
            // Only when the dependant's walk left the record pointing at it.
            if (frame.pending != nullptr)
                for (SmartStruct* r = owner->Links(); r != nullptr; r = r->next)
                    if (r->partner == frame.child && r->direction == LINK_DIR_CHILD) {
                        RemoveLinkFromObj(owner, r);
                        break;
                    }
            frame.child = nullptr;
            frame.pending = nullptr;
        }
        SmartStruct* r = owner->Links();
        while (r != nullptr) {
            if ((r->direction == LINK_DIR_CHILD || r->direction == LINK_DIR_PARENT) && r->partner != nullptr) break;
            if (r->direction != LINK_DIR_CHILD && r->direction != LINK_DIR_PARENT && reported.insert(r).second)
                promptEntry(kUnknownDirectionMessage);
            r = r->next;
        }
        if (r == nullptr) {
            // The records left (two-way ones and those without a direction)
            // go with the chain; their partners' records pointing back are
            // removed too, so that no record outlives the entity it names.
            for (const SmartStruct* k = owner->Links(); k != nullptr; k = k->next)
                if (k->partner != nullptr && k->partner != owner) removeFirstTo(k->partner, owner);
            freeChain(owner);
            stack.pop_back();
            continue;
        }
        delete[] r->data;
        r->data = nullptr;
        r->dataLength = 0;
        EntData* partner = r->partner;
        if (r->direction == LINK_DIR_CHILD &&
            (r->linkClass == LINK_CLASS_ORDINARY || r->linkClass == LINK_CLASS_HISTORY)) {
            frame.child = partner;
            frame.pending = r;
            if (partner->Links() != nullptr) {
                removeLinksStart(partner, saveUndoFlag);
                stack.push_back({partner, nullptr});
            }
            continue;
        }
        if (r->direction == LINK_DIR_CHILD) {
            if (saveUndoFlag) saveUndo(partner);
        } else if (saveUndoFlag) {
            saveUndo(partner);
        } else if (makePlain) {
            makePlainEntity(owner);
        }
        if (!removeFirstTo(owner, partner)) continue;
        SmartStruct* back = LINK_GetLinkFromObjects(partner, owner);
        if (back == nullptr) continue;
        // The walk below waits for this very record: it need not look again.
        if (stack.size() >= 2) {
            RemoveFrame& below = stack[stack.size() - 2];
            if (below.e == partner && below.pending == back) below.pending = nullptr;
        }
        RemoveLinkFromObj(partner, back);
    }
    return 1;
}

void LINK_SetChildDeletePending(const EntData* e, short useUndo, short historyParents)
{
    if (e == nullptr) return;
    auto markDeleted = [useUndo](EntData* d) {
        if (d->CheckFlags()) d->DrawAllWindows(5);
        if (useUndo) {
            d->Undo(5, 1);
            d->StandingChanged();
        } else {
            d->SetDeleted(2);
        }
    };
    std::vector<const EntData*> stack{e};
    std::unordered_set<const EntData*> seen{e};
    while (!stack.empty()) {
        const EntData* cur = stack.back();
        stack.pop_back();
        std::vector<const EntData*> children;
        for (const SmartStruct* r = cur->Links(); r != nullptr; r = r->next) {
            EntData* p = r->partner;
            if (p == nullptr) continue;
            const bool strong = r->linkClass == LINK_CLASS_ORDINARY || r->linkClass == LINK_CLASS_HISTORY;
            if (r->direction == LINK_DIR_CHILD && strong) {
                markDeleted(p);
                // A dependant met again through a cycle is marked, not walked again.
                if (seen.insert(p).second) children.push_back(p);
            } else if (r->direction == LINK_DIR_PARENT && r->linkClass == LINK_CLASS_HISTORY && historyParents) {
                if (p->CheckFlags()) p->DrawAllWindows(5);
                if (p->m_flags.IsType(ENT_SOLID) && p->m_flags.ownerKind != 0) {
                    if (useUndo) {
                        p->Undo(5, 1);
                        p->StandingChanged();
                    } else {
                        p->SetDeleted(2);
                    }
                }
            }
        }
        // Children in chain order, each one's dependants before the next child.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

long LINK_CountLinks(const EntData* e)
{
    if (e == nullptr) return 0;
    long n = 0;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) ++n;
    return n;
}

short LINK_Match(const SmartStruct* rec, short direction, short kindSel)
{
    if (rec == nullptr || rec->partner == nullptr) return 0;
    if (rec->partner->m_flags.IsDeleted(FLAG_Stored) != 0) return 0;
    if (rec->direction != direction) return 0;
    return LINK_KindAccepts(rec, kindSel, true) ? 1 : 0;
}

long LINK_CountLinks(const EntData* e, short direction, short kindSel)
{
    if (e == nullptr) return 0;
    long n = 0;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) n += LINK_Match(r, direction, kindSel);
    return n;
}

long LINK_GetLinks(qozList& list, const EntData* e, short direction, short kindSel)
{
    list.Reset();
    if (e == nullptr) return 0;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (LINK_Match(r, direction, kindSel)) {
            LINK_ListAdd(list, r->partner);
        }
    return list.Count();
}

SmartStruct* LINK_GetNextLink(const EntData* e, const SmartStruct* after, short direction, short kindSel,
                              EntData** partner)
{
    if (partner != nullptr) *partner = nullptr;
    if (e == nullptr) return nullptr;
    SmartStruct* r = after != nullptr ? after->next : e->Links();
    for (; r != nullptr; r = r->next)
        if (LINK_Match(r, direction, kindSel)) {
            if (partner != nullptr) *partner = r->partner;
            return r;
        }
    return nullptr;
}

short LINK_GetCLink(const SmartStruct* chain, short kindSel, long n, EntData** out)
{
    if (out != nullptr) *out = nullptr;
    for (const SmartStruct* r = chain; r != nullptr; r = r->next) {
        if (r->direction != LINK_DIR_CHILD || r->partner == nullptr || !LINK_KindAccepts(r, kindSel, false)) continue;
        if (--n == 0) {
            if (out != nullptr) *out = r->partner;
            return 1;
        }
    }
    return 0;
}

namespace {

short nthOfDirection(const SmartStruct* chain, unsigned char direction, short kindSel, long n, EntData** out)
{
    if (out != nullptr) *out = nullptr;
    for (const SmartStruct* r = chain; r != nullptr; r = r->next) {
        if (r->direction != direction || !LINK_KindAccepts(r, kindSel, false)) continue;
        if (--n == 0) {
            if (out != nullptr) *out = r->partner;
            return r->partner != nullptr ? 1 : 0;
        }
    }
    return 0;
}

}  // namespace

short LINK_GetPLink(const SmartStruct* chain, short kindSel, long n, EntData** out)
{
    return nthOfDirection(chain, LINK_DIR_PARENT, kindSel, n, out);
}

short LINK_GetFALink(const SmartStruct* chain, short kindSel, long n, EntData** out)
{
    return nthOfDirection(chain, LINK_DIR_TWOWAY, kindSel, n, out);
}

short LINK_GetOneLink(const SmartStruct* chain, EntData** out, short kind, short n)
{
    for (const SmartStruct* r = chain; r != nullptr; r = r->next) {
        if (r->kind != kind) continue;
        if (--n == 0) {
            if (out != nullptr) *out = r->partner;
            return 1;
        }
    }
    return 0;
}

EntData* LINK_FirstPartnerOfKind(const EntData* e, unsigned char direction, short kind)
{
    if (e == nullptr) return nullptr;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->direction == direction && r->kind == kind && r->partner != nullptr) return r->partner;
    return nullptr;
}

SmartStruct* LINK_GetLinkFromObjects(const EntData* owner, const EntData* partner)
{
    if (owner == nullptr) return nullptr;
    for (SmartStruct* r = owner->Links(); r != nullptr; r = r->next)
        if (r->partner == partner) return r;
    return nullptr;
}

SmartStruct* LINK_GetLinkFromParent(const EntData* partner, const EntData* owner, short kind)
{
    if (owner == nullptr) return nullptr;
    for (SmartStruct* r = owner->Links(); r != nullptr; r = r->next)
        if (r->partner == partner && r->kind == kind) return r;
    return nullptr;
}

void LINK_CopyOneLink(const SmartStruct* src, SmartStruct* dst)
{
    if (src == nullptr || dst == nullptr || src == dst) return;
    *dst = *src;
    dst->next = nullptr;
    copyData(src, dst);
}

void LINK_ForEachParent(SmartStruct* chain, short kind, short (*fn)(EntData*, void*), void* user)
{
    if (fn == nullptr) return;
    for (SmartStruct* r = chain; r != nullptr;) {
        SmartStruct* next = r->next;
        if (r->direction == LINK_DIR_CHILD && (kind == LINK_ALL || r->kind == kind))
            if (!fn(r->partner, user)) return;
        r = next;
    }
}

void LINK_ForEachChild(const EntData* e, short kind, short (*fn)(EntData*, void*), void* user)
{
    if (e == nullptr || fn == nullptr) return;
    for (SmartStruct* r = e->Links(); r != nullptr;) {
        SmartStruct* next = r->next;
        if (r->direction == LINK_DIR_PARENT && (kind == LINK_ALL || r->kind == kind) && r->partner != e)
            if (!fn(r->partner, user)) return;
        r = next;
    }
}

// When `repl` has links of its own, the chain of `old` is appended to it
// rather than dropping them: its partners keep valid reverse records.
namespace {

// The old entity's chain goes to the end of its replacement's.
void handOverChain(EntData* old, EntData* repl)
{
    SmartStruct* moved = old->Links();
    old->SetLinks(nullptr);
    if (repl->Links() != nullptr) {
        promptEntry(kReplacedChainMessage);
        SmartStruct* tail = repl->Links();
        while (tail->next != nullptr) tail = tail->next;
        tail->next = moved;
        repl->LinksChanged();
    } else {
        repl->SetLinks(moved);
    }
}

}  // namespace

short LINK_ReplaceLinks(EntData* old, EntData* repl)
{
    if (old == repl || old == nullptr || repl == nullptr) return 0;
    bool pointed = false;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* x = el->Data();
            if (x == nullptr) continue;
            bool here = false;
            for (SmartStruct* r = x->Links(); r != nullptr; r = r->next)
                if (r->partner == old) {
                    setPartner(r, repl);
                    here = true;
                }
            if (here) {
                pointed = true;
                LINK_SetRegenDue(0, x);
            }
        }
    if (!pointed) return 0;
    handOverChain(old, repl);
    return LINK_SetRegenDue(0, repl);
}

void LINK_RepaceChildLinks(EntData* oldParent, EntData* newParent, EntData* child)
{
    if (oldParent == newParent || child == nullptr || oldParent == nullptr) return;
    const SmartStruct* found = LINK_GetLinkFromObjects(child, oldParent);
    if (found == nullptr) return;
    const short kind = found->kind;
    const short order = found->order;
    const unsigned char cls = found->linkClass;
    LINK_RemovePCLink(child, oldParent);
    LINK_AddPCLink(newParent, child, kind, order, cls);
    LINK_SetRegenDue(0, newParent);
}

namespace {

EntData* listEntity(qozList* list, long i)
{
    return LINK_ListEntity(list, i);
}

void clearArea(EntData* e)
{
    if (e != nullptr && e->CheckFlags()) e->DrawAllWindows(5);
}

}  // namespace

void LINK_RepaceLinks(EntData* owner, qozList* newChildren, short kind)
{
    if (owner == nullptr || newChildren == nullptr) return;
    std::vector<EntData*> old;
    for (const SmartStruct* r = owner->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->partner != nullptr && LINK_KindAccepts(r, kind, false))
            old.push_back(r->partner);
    EntData* lastReplaced = nullptr;
    const long count = newChildren->Count();
    for (long i = 0; i < count; ++i) {
        EntData* n = listEntity(newChildren, i);
        if (n == nullptr) continue;
        if (thelist != nullptr) thelist->Insert(n);
        if (static_cast<size_t>(i) < old.size()) {
            EntData* d = old[static_cast<size_t>(i)];
            LINK_ReplaceLinks(d, n);
            n->SetDeleted(d->m_flags.deleted);
            n->SetOwnerKind(d->m_flags.ownerKind);
            ENTU_CopyLayerFonts(d, n);
            if (d->CheckFlags()) {
                d->DrawAllWindows(5);
                n->DrawAllWindows(5);
            }
            d->SetDeleted(2);
            lastReplaced = d;
        } else {
            LINK_AddPCLink(owner, n, kind, 0, LINK_CLASS_ORDINARY);
            if (lastReplaced != nullptr) ENTU_CopyLayerFonts(lastReplaced, n);
            n->m_flags.shown = 1;
            clearArea(n);
        }
    }
    std::vector<EntData*> extra;
    for (size_t i = static_cast<size_t>(count > 0 ? count : 0); i < old.size(); ++i) extra.push_back(old[i]);
    for (EntData* d : extra) {
        clearArea(d);
        d->SetDeleted(1);
        LINK_SetChildDeletePending(d, 0, 1);
    }
    for (EntData* d : extra) LINK_RemoveLinks(d, 0, 0);
}

namespace {

// LINK_ReplaceLinks for many pairs at once: every record of the document
// pointing at an old entity is repointed at its replacement in one walk,
// then each old entity that was pointed at hands its chain over.
void replaceLinksOfPairs(const std::vector<std::pair<EntData*, EntData*>>& pairs)
{
    if (pairs.empty()) return;
    std::unordered_map<const EntData*, EntData*> successor;
    successor.reserve(pairs.size());
    for (const auto& [old, repl] : pairs)
        if (old != nullptr && repl != nullptr && old != repl) successor.emplace(old, repl);
    std::unordered_set<const EntData*> pointed;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* x = el->Data();
            if (x == nullptr) continue;
            bool here = false;
            for (SmartStruct* r = x->Links(); r != nullptr; r = r->next) {
                auto it = r->partner != nullptr ? successor.find(r->partner) : successor.end();
                if (it == successor.end()) continue;
                pointed.insert(r->partner);
                setPartner(r, it->second);
                here = true;
            }
            if (here) LINK_SetRegenDue(0, x);
        }
    for (const auto& [old, repl] : pairs) {
        if (pointed.count(old) == 0) continue;
        handOverChain(old, repl);
        LINK_SetRegenDue(0, repl);
    }
}

}  // namespace

void LINK_ReplaceEdgeLinks(qozList* oldCurves, qozList* newCurves, EntData* owner, unsigned char attrMode,
                           short kind)
{
    if (oldCurves == nullptr || newCurves == nullptr) return;
    ENT_State().linkBatchState = 2;
    for (long i = 0; i < newCurves->Count(); ++i)
        if (EntData* c = listEntity(newCurves, i)) c->m_flags.scratchMark = 0;
    uint16_t layer = 0;
    // One index of the new curves serves every old curve: asking each one
    // over the whole new list would cost old times new comparisons. The
    // links move in one walk of the document for all the pairs. Without
    // old curves (a first regeneration) there is nothing to succeed.
    std::function<EntData*(EntData*)> successorOf;
    if (oldCurves->Count() > 0 && ENT_Hooks().curveSuccessors != nullptr) successorOf = ENT_Hooks().curveSuccessors(newCurves);
    std::vector<std::pair<EntData*, EntData*>> pairs;
    for (long i = 0; i < oldCurves->Count(); ++i) {
        EntData* old = listEntity(oldCurves, i);
        if (old == nullptr) continue;
        EntData* succ = nullptr;
        if (old->ClassType() == 1 && successorOf) succ = successorOf(old);
        if (succ != nullptr) {
            succ->m_flags.scratchMark = 1;
            pairs.emplace_back(old, succ);
        }
        layer = old->m_flags.layerId;
    }
    replaceLinksOfPairs(pairs);
    size_t next = 0;
    for (long i = 0; i < oldCurves->Count(); ++i) {
        EntData* old = listEntity(oldCurves, i);
        if (old == nullptr) continue;
        if (next < pairs.size() && pairs[next].first == old) {
            EntData* succ = pairs[next++].second;
            if (attrMode == 1) ENTU_CopyLayerFonts(old, succ);
            else if (attrMode == 2) succ->SetLayerId(old->m_flags.layerId);
            if (old->CheckFlags()) {
                old->DrawAllWindows(5);
                succ->DrawAllWindows(5);
            }
            old->SetDeleted(1);
            if (thelist != nullptr) thelist->Insert(succ);
        } else {
            const bool keep = owner != nullptr && owner->m_flags.IsType(ENT_DRAWING_VIEW) &&
                              ENT_Hooks().drawingViewKeepsCurves != nullptr &&
                              ENT_Hooks().drawingViewKeepsCurves(owner);
            if (!keep) {
                // Its render properties are its own and go with it.
                EntData* props = nullptr;
                for (long n = 1; LINK_GetCLink(old->Links(), LINK_RENDER_PROPS, n, &props); ++n)
                    if (props != nullptr) props->SetDeleted(1);
                LINK_RemoveLinks(old, 0, 0);
                old->SetDeleted(1);
            }
        }
    }
    // The new curves join the document in one batch: a view's worth of
    // curves indexed one by one costs the list most of a regeneration.
    std::vector<EntData*> added;
    added.reserve(static_cast<size_t>(newCurves->Count()));
    for (long i = 0; i < newCurves->Count(); ++i) {
        EntData* c = listEntity(newCurves, i);
        if (c == nullptr || c->m_flags.scratchMark != 0) continue;
        LINK_AddPCLink(owner, c, kind, 0, LINK_CLASS_ORDINARY);
        if (layer != 0) c->SetLayerId(layer);
        added.push_back(c);
    }
    if (thelist != nullptr) thelist->Append(added);
    ENT_State().linkBatchState = 0;
}

void LINK_SetSelectFlag(EntData* e, std::vector<EntData*>* newlySelected)
{
    std::vector<EntData*> stack;
    std::unordered_set<EntData*> seen;
    if (e != nullptr) stack.push_back(e);
    while (!stack.empty()) {
        EntData* cur = stack.back();
        stack.pop_back();
        if (!seen.insert(cur).second) continue;
        if (newlySelected != nullptr && !cur->m_flags.selected) newlySelected->push_back(cur);
        cur->m_flags.SetSelected(1);
        std::vector<EntData*> parents;
        EntData* p = nullptr;
        for (long i = 1; LINK_GetPLink(cur->Links(), LINK_ALL, i, &p); ++i) parents.push_back(p);
        for (auto it = parents.rbegin(); it != parents.rend(); ++it) stack.push_back(*it);
    }
}

void LINK_ListAdd(qozList& list, EntData* e)
{
    if (list.IsPointerMode()) list.Add(e);
    else list.Add(&e);
}

EntData* LINK_ListEntity(const qozList* list, long i)
{
    if (list == nullptr || i < 0 || i >= list->Count()) return nullptr;
    if (list->IsPointerMode()) return static_cast<EntData*>(list->Data(i));
    auto** slot = static_cast<EntData**>(list->Data(i));
    return slot != nullptr ? *slot : nullptr;
}

void LINK_InitLinkEngine() {}

void LINK_CleanUp() {}

