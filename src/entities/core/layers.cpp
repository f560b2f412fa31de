// The layer tree of a document: items, names, inherited states, colours,
// the work layer, searches in tree order, adding and deleting, stepping and
// isolating, and the change notification that keeps windows and dialogs in
// step.
#include "entities/core/layers.h"

#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "ui/edit_controls.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"

// May be null while no document tree is installed. LAYER_NotifyChange then only recomputes
// extents, and SetWork leaves the current pen alone.
LayerClass* layerlist = nullptr;

namespace {

constexpr unsigned kDefaultStemEntry = 2112;
constexpr unsigned kIsolateTitleEntry = 3465;
// No strings entry names this undo command yet.
constexpr const char* kDeleteLayerUndoName = "Delete Layer";
// A new layer starts visible and selectable, without the work, locked and forced colour bits.
constexpr uint32_t kNewLayerBits = LAYER_Visible | LAYER_Selectable;
constexpr const char* kRootName = "ROOT";
constexpr const char* kConstructionName = "Construction";
constexpr const char* kDimensionName = "Dimension";

std::string defaultStem() { return ISTR_Text(kDefaultStemEntry); }

// The stem followed by n; n = 0xFFFF gives the bare stem.
std::string defaultName(const std::string& stem, uint16_t n)
{
    if (n == LAYER_None) return stem;
    return stem + std::to_string(n);
}

// The name a nameless layer shows.
std::string defaultNameOfId(uint16_t id)
{
    // Ids 1 and 2 are named after the two layers _AddDefaultLayers adds first. From 3 on the
    // number is the id less two, so a nameless layer 5 shows the stem followed by 3.
    if (id == 1) return kConstructionName;
    if (id == 2) return kDimensionName;
    if (id == 0 || id == LAYER_None) return defaultStem();
    return defaultName(defaultStem(), static_cast<uint16_t>(id - 2));
}

// With a buffer the text is cut to size - 1 characters and buf is returned. Without one the
// pointer leads into `shared` and holds only until the next call that uses the same string, which
// is overwritten even when a buffer is given.
const char* copyOut(const std::string& text, char* buf, unsigned int size, std::string& shared)
{
    shared = text;
    if (buf != nullptr && size > 0) {
        std::snprintf(buf, size, "%s", text.c_str());
        return buf;
    }
    return shared.c_str();
}

// The item keeps its own child pointer, so the branch below goes with it. An item that is already
// detached passes through unchanged.
void unlink(LayerItem& item)
{
    // Only a first child has no prev, and then the parent's child pointer has to move on to the
    // next sibling.
    if (item.prev != nullptr) item.prev->next = item.next;
    else if (item.parent != nullptr && item.parent->child == &item) item.parent->child = item.next;
    if (item.next != nullptr) item.next->prev = item.prev;
    item.parent = item.prev = item.next = nullptr;
}

// The next item in pre-order after `it` that stays inside `scope` (null:
// the whole tree), entering children when asked.
LayerItem* preOrderStep(LayerItem* it, bool enterChildren, const LayerItem* scope)
{
    // With enterChildren false the branch below `it` is skipped. Under scope A with children B and
    // C the steps are A, B, C; from C the climb reaches A and the walk ends.
    if (enterChildren && it->child != nullptr) return it->child;
    while (it != nullptr) {
        // Tested before `next` is followed; otherwise the walk would leave the scope through the
        // scope item's own siblings.
        if (it == scope) return nullptr;
        if (it->next != nullptr) return it->next;
        it = it->parent;
    }
    return nullptr;
}

// Every item of the sub-tree below `top` in pre-order, without `top`.
std::vector<LayerItem*> subTree(LayerItem* top)
{
    std::vector<LayerItem*> items;
    if (top == nullptr) return items;
    // Parents come before their children in the result. deleteBranch depends on this when it walks
    // the list backwards.
    for (LayerItem* it = preOrderStep(top, true, top); it != nullptr; it = preOrderStep(it, true, top))
        items.push_back(it);
    return items;
}

template <class F>
void forEachListed(F&& f)
{
    // Without an entity list the walk does nothing, so callers need no test of their own.
    if (thelist != nullptr) thelist->ForEachData(f);
}

// For walks that recompute extents: the extents record (two lines) is read
// ahead too.
template <class F>
void forEachListedWithExtents(F&& f)
{
    if (thelist != nullptr)
        thelist->ForEachData(f, [](const EntData* e) {
            const char* box = reinterpret_cast<const char*>(e->Extents());
            if (box == nullptr) return;
            __builtin_prefetch(box);
            // The address of the record's last byte brings in the line where the record ends. A
            // prefetch is only a hint and changes no data.
            __builtin_prefetch(box + sizeof(EntExtents) - 1);
        });
}

}  // namespace

LayerHooks& LAYER_Hooks()
{
    // Built on the first call, so it can be used at any point of start-up. A hook may be null, and
    // callers test the pointer before they call it.
    static LayerHooks hooks;
    return hooks;
}

// qozBitField.

short qozBitField::Write(FileStream file, char kind) const
{
    // The leading 1 is the format number that Read checks. The value passes through int32_t, so
    // 0x80000000 is written as a negative number, and Read's cast to uint32_t restores the same
    // bits.
    return FILEIO_write_record(file, kind, "qozBitField", [&] {
        FILEIO_write_short(file, kind, 1);
        FILEIO_write_long(file, kind, static_cast<long>(static_cast<int32_t>(value)));
    });
}

short qozBitField::Read(FileStream file, char kind)
{
    // The result is 1 only when the format number matched; otherwise value keeps what it held
    // before the call.
    if (file == nullptr) return 0;
    short ok = 0;
    FILEIO_read_record(file, kind, [&] {
        if (FILEIO_read_short(file, kind) != 1) return;
        value = static_cast<uint32_t>(FILEIO_read_long(file, kind));
        ok = 1;
    });
    return ok;
}

// LayerItem.

LayerItem::LayerItem(unsigned char type, const char* name, unsigned int attributeBits, short assignStyle,
                     const kxLineFont* pen, unsigned char sheet)
    : m_assignStyle(assignStyle), m_sheet(sheet)
{
    if (!IsValidType(type)) type = LAYER_TypeUser;
    // The low byte of the flags holds the type and the bits above it the attributes. Masking
    // attributeBits keeps a stray low bit from changing the type.
    m_flags.value = type | (attributeBits & ~0xFFu);
    SetName(name);
    // Without a pen the layer takes a copy of the current line pen, and later changes to the
    // current pen do not reach it.
    m_pen = pen != nullptr ? *pen : ENT_State().linePen;
}

void LayerItem::SetName(const char* name)
{
    // An empty name is stored as no name, so that GetName falls back to the default made from the
    // id.
    if (name == nullptr || name[0] == 0) {
        m_name.reset();
        return;
    }
    const size_t n = std::strlen(name);
    m_name = std::make_unique<char[]>(n + 1);
    std::memcpy(m_name.get(), name, n + 1);
}

const char* LayerItem::GetName(char* buf, unsigned int size, short useDefault) const
{
    // One string serves all items: a pointer returned without a buffer is overwritten by the next
    // GetName on any layer. Copy it, or pass a buffer, to keep two names at once.
    static std::string shared;
    if (m_name != nullptr) return copyOut(m_name.get(), buf, size, shared);
    // With useDefault zero a nameless layer gives null, which is how LayerClass::SetName tells a
    // stored name from a default one.
    if (!useDefault) return nullptr;
    return copyOut(id == 0 ? std::string(kRootName) : defaultNameOfId(id), buf, size, shared);
}

// Compares with the text GetName would show, defaults included, but leaves the shared string
// alone. The name must not be null; FindByName checks that before it gets here.
bool LayerItem::NameIs(const char* name) const
{
    if (m_name != nullptr) return std::strcmp(m_name.get(), name) == 0;
    return (id == 0 ? std::string(kRootName) : defaultNameOfId(id)) == name;
}

const char* LayerItem::GetFullName(char* buf, unsigned int size, short, char sep) const
{
    static std::string shared;
    if (sep == 0) sep = '/';
    std::vector<const LayerItem*> chain;
    // Climbs from the item and stops at the one without a parent, so the root is left out of the
    // path and its own full name is empty. The chain is then read backwards: layer B below A gives
    // "A/B".
    for (const LayerItem* it = this; it != nullptr && it->parent != nullptr; it = it->parent) chain.push_back(it);
    std::string full;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!full.empty()) full += sep;
        full += (*it)->GetName();
    }
    return copyOut(full, buf, size, shared);
}

// A negative `on` toggles, zero clears and a positive value sets. The result is the state before
// the change.
short LayerItem::SetBit(short on, unsigned int mask)
{
    // A mask below 256 lies wholly in the type byte and is refused. The 0 returned then looks the
    // same as a bit that was off.
    if (mask < 256) return 0;
    const short before = GetBit(mask);
    if (on < 0) m_flags.value ^= mask;
    else if (on) m_flags.value |= mask;
    else m_flags.value &= ~mask;
    return before;
}

short LayerItem::TogBit(unsigned int mask) { return SetBit(-1, mask); }

short LayerItem::SetColor(unsigned char index)
{
    // Index 255 stands for no forced colour: the bit is cleared while the stored colour stays.
    // Indices 0 to 9 are looked up in the table, and a failed lookup leaves the item unchanged.
    if (index == 255) {
        m_flags.value &= ~LAYER_UseColor;
        return 1;
    }
    if (index > 9 || rgbTable == nullptr) return 0;
    short ok = 0;
    const RGB8 colour = rgbTable->IndexToRGB(index, &ok);
    if (!ok) return 0;
    SetColor(colour);
    return 1;
}

// Giving a layer a colour also makes it force that colour on the layers below, as
// LayerClass::GetColor looks at this bit in ancestors.
void LayerItem::SetColor(const RGB8& colour)
{
    m_colour = colour;
    m_flags.value |= LAYER_UseColor;
}

// Gives 255 when there is no table or the colour is not among its first ten entries, so a layer
// with a free RGB colour has no index.
void LayerItem::GetColor(unsigned char& index) const
{
    const long found = rgbTable != nullptr ? rgbTable->RGBToIndex(m_colour, -1, 0) : -1;
    index = found >= 0 && found < 10 ? static_cast<unsigned char>(found) : 255;
}

void LayerItem::SetFont(const kxLineFont* pen)
{
    if (pen != nullptr) m_pen = *pen;
}

// The whole flag word is taken over, including the type byte and the work bit. Name, pen, sheet
// and place in the tree stay as they were.
void LayerItem::CopyAttributes(const LayerItem& other)
{
    m_colour = other.m_colour;
    m_flags = other.m_flags;
}

void LayerItem::AppendSubLayer(LayerItem& item)
{
    // Unlinking first lets an item be moved from elsewhere in the tree. It must not be an ancestor
    // of this layer, as that would close the links into a loop.
    unlink(item);
    item.parent = this;
    if (child == nullptr) {
        child = &item;
        return;
    }
    LayerItem* last = child;
    while (last->next != nullptr) last = last->next;
    last->next = &item;
    item.prev = last;
}

void LayerItem::InsertSibBefore(LayerItem& item)
{
    // Linking an item beside itself would make it its own neighbour, so this case leaves the tree
    // as it is.
    if (&item == this) return;
    // This has to come before `prev` is read: if the item already stands just before this one,
    // unlinking changes our own prev.
    unlink(item);
    item.parent = parent;
    item.next = this;
    item.prev = prev;
    if (prev != nullptr) prev->next = &item;
    else if (parent != nullptr) parent->child = &item;
    prev = &item;
}

void LayerItem::InsertSibAfter(LayerItem& item)
{
    if (&item == this) return;
    unlink(item);
    item.parent = parent;
    item.prev = this;
    item.next = next;
    if (next != nullptr) next->prev = &item;
    // The parent's child pointer needs no care here, since this item stays ahead of the inserted
    // one.
    next = &item;
}

// Only the links are cut. The items still belong to the table of LayerClass until DetachBranch
// moves them out.
void LayerItem::IsolateBranch() { unlink(*this); }

short LayerItem::SubLayerCount(short recursive) const
{
    // The layer itself is not counted, either here or in the count of direct children below.
    if (recursive) return static_cast<short>(subTree(const_cast<LayerItem*>(this)).size());
    short n = 0;
    for (const LayerItem* c = child; c != nullptr; c = c->next) ++n;
    return n;
}

// The count includes this item, so an only child gives 1; the root gives 0.
short LayerItem::SibCount() const { return parent != nullptr ? parent->SubLayerCount(0) : 0; }

// Apart from the root's 0 the types are single bits, so searches can combine them in a type mask.
bool LayerItem::IsValidType(unsigned char type) { return type == 0 || type == 1 || type == 2 || type == 4; }

bool LayerItem::IsValidAttrBit(unsigned int bit)
{
    return bit == LAYER_Work || bit == LAYER_Visible || bit == LAYER_Locked || bit == LAYER_UseColor;
}

// Change notification and extents.

void LAYER_NotifyChange(unsigned int kind, short flag, const std::vector<char>* wasVisible)
{
    // The kinds sent from here are 1 after adding or clearing, 2 after deleting, 8 for visibility,
    // 16 and 32 for locking and unlocking, and 512 for selectability. The last has no case of its
    // own, so it refreshes the selection masks but does not mark the file as changed.
    const LayerHooks& h = LAYER_Hooks();
    const short mask = flag ? 15 : 7;
    auto selectMask = [&](short m) {
        if (h.selectMaskUpdate != nullptr) h.selectMaskUpdate(m);
    };
    auto entEdit = [&](short layersOnly) {
        if (h.entEditUpdate != nullptr) h.entEditUpdate(layersOnly);
    };
    auto changed = [] {
        if (ENT_Hooks().setFileChanged != nullptr) ENT_Hooks().setFileChanged(1);
    };
    switch (kind) {
    case 1:
    case 4:
        // Kind 4 shares the rest of this case but leaves the extents alone.
        if (kind == 1) UpdateLayerExtents();
        selectMask(flag ? 10 : 2);
        entEdit(1);
        changed();
        break;
    case 2:
        UpdateLayerExtents();
        selectMask(mask);
        entEdit(0);
        changed();
        break;
    case 8:
        // Runs before the hooks below, so that dialogs are refreshed after entities on hidden
        // layers have lost their selection. With a null wasVisible all extents are recomputed.
        if (layerlist != nullptr)
            layerlist->UpdateSelectionAndExtents(wasVisible);
        else
            UpdateLayerExtents();
        entEdit(0);
        if (h.presetButtonsUpdate != nullptr) h.presetButtonsUpdate(1);
        selectMask(mask);
        changed();
        break;
    case 16:
    case 32:
    case 64:
        selectMask(mask);
        changed();
        break;
    default:
        selectMask(mask);
        break;
    }
    if (globals != nullptr) globals->extentsChanged = 1;
    if (h.drawPopups != nullptr) h.drawPopups();
}

namespace {

void updateExtentsOf(EntData* e)
{
    if (!e->CheckFlags()) return;
    // Missing display points are made first, so that they are in place when CalcExtents runs.
    if (e->ClassType() == 1 && e->NumDisplayPts() == 0) e->CalcDisplayPts(1, 0);
    e->CalcExtents(17);
}

// Whether layers are visible, asked once per layer during one walk of the
// document rather than once per entity.
class VisibilityCache {
public:
    // Holds a reference to the layers and remembers their answers, so make a new cache after the
    // bits have changed and drop it at the end of the walk.
    explicit VisibilityCache(const LayerClass& layers) : m_layers(layers) {}
    bool visible(uint16_t id)
    {
        // The entries are -1 for not asked yet, 0 for hidden and 1 for visible. An id beyond the
        // layer table is accepted too and counts as hidden, because IsVisible returns false for
        // it.
        if (id >= m_known.size()) m_known.resize(static_cast<size_t>(id) + 1, -1);
        if (m_known[id] < 0) m_known[id] = m_layers.IsVisible(id) ? 1 : 0;
        return m_known[id] == 1;
    }

private:
    const LayerClass& m_layers;
    std::vector<signed char> m_known;
};

void deselectHidden(EntData* e, VisibilityCache& cache)
{
    if (!e->m_flags.selected || cache.visible(e->LayerId())) return;
    // The hook is preferred when set; without it the flag is cleared directly. In both cases the
    // entity is redrawn afterwards.
    if (ENT_Hooks().deselectOne != nullptr) ENT_Hooks().deselectOne(e, 1, 0, 1);
    else e->m_flags.selected = 0;
    e->DrawAllWindows(0);
}

}  // namespace

void UpdateLayerExtents() { forEachListedWithExtents(updateExtentsOf); }

void LAYER_UpdateEntityExtents(EntData* e) { updateExtentsOf(e); }

void LAYER_Init() {}

// LayerClass: construction and the table.

LayerClass::LayerClass(short withDefaults, const char* unused) { Clear(withDefaults, unused); }

// Passes false so that destroying the tree neither marks entities deleted nor moves them to
// another layer.
LayerClass::~LayerClass() { deleteAllItems(false); }

void LayerClass::deleteAllItems(bool touchEntities)
{
    if (!m_items.empty() && m_items[0] != nullptr) deleteBranch(m_items[0].get(), touchEntities);
    m_items.clear();
}

void LayerClass::Clear(short withDefaults, const char* unused)
{
    // Entities on the old layers are dealt with here, while their ids still refer to those layers;
    // the same ids are given out again below.
    deleteAllItems(true);
    // SetWork returns early when the id equals m_work, so an old id left here could keep a new
    // layer from being marked as the work layer.
    m_work = LAYER_None;
    // Ids are given again from 1: a kept dimension id would name whatever
    // layer comes to hold it.
    m_dimLayer = LAYER_None;
    auto root = std::make_unique<LayerItem>(LAYER_TypeRoot, kRootName, kNewLayerBits, 0, nullptr, 0);
    root->id = 0;
    // The table is empty at this point, so the root lands in slot 0. The rest of the class relies
    // on the root having id 0.
    m_items.push_back(std::move(root));
    if (withDefaults) _AddDefaultLayers(unused);
    LAYER_NotifyChange(1, 1);
    ClearPresets();
    AddDefaultPreset();
}

void LayerClass::_AddDefaultLayers(const char*)
{
    // The order matters: defaultNameOfId names id 1 after the construction layer and id 2 after
    // the dimension layer.
    const uint16_t construction = AddLayerUser(kConstructionName, 0, 0);
    const uint16_t dimension = AddLayerUser(kDimensionName, 0, 0);
    const uint16_t work = AddLayerUser(nullptr, 0, 0);
    // IsolateLayer does nothing while a symbol is being edited, so SetWork is called again below;
    // after a successful call it changes nothing. The loop then shows the layers that isolating
    // has hidden.
    IsolateLayer(work, 20);
    SetWork(work);
    for (uint16_t id : {work, construction, dimension}) SetLayerBit(id, 1, LAYER_Visible);
}

LayerItem* LayerClass::GetLayerItem(uint16_t id) const
{
    // A deleted layer leaves a null slot behind, so null can mean a free id as well as one past
    // the end. Callers have to test for it.
    return id < m_items.size() ? m_items[id].get() : nullptr;
}

unsigned char LayerClass::GetType(uint16_t id) const
{
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->Type() : 0;
}

// Work layer.

uint16_t LayerClass::SetWork(uint16_t id)
{
    // Moves the work bit from the old layer to the new one, makes the new one visible and returns
    // the old id. An id without an item is stored all the same, and then no layer carries the bit.
    const uint16_t old = m_work;
    if (id == old) return old;
    LayerItem* before = GetLayerItem(old);
    LayerItem* after = GetLayerItem(id);
    if (before != nullptr) before->SetBit(0, LAYER_Work);
    if (after != nullptr) {
        after->SetBit(1, LAYER_Work);
        after->SetBit(1, LAYER_Visible);
    }
    // Only a change between two existing layers, to one past the construction and dimension
    // layers, touches the current pen. The new layer's pen is used if it assigns its style,
    // otherwise the old layer's if that one did. Going from 3 with a style to 4 without one makes
    // layer 3's pen current.
    if (layerlist != nullptr && old >= 1 && old < LAYER_None && id >= 1 && id < LAYER_None && before != nullptr &&
        after != nullptr && id > 2) {
        const kxLineFont* pen = nullptr;
        if (after->AssignStyle()) pen = &after->GetFont();
        else if (before->AssignStyle()) pen = &before->GetFont();
        if (pen != nullptr) {
            if (LAYER_Hooks().penUpdateMenu != nullptr) LAYER_Hooks().penUpdateMenu(*pen);
            ENT_State().linePen = *pen;
        }
    }
    m_work = id;
    return old;
}

// Names.

const char* LayerClass::GetName(uint16_t id, char* buf, unsigned int size) const
{
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->GetName(buf, size, 1) : nullptr;
}

const char* LayerClass::GetFullName(uint16_t id, char* buf, unsigned int size, char sep) const
{
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->GetFullName(buf, size, 0, sep) : nullptr;
}

short LayerClass::SetName(uint16_t id, const char* name)
{
    LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return 0;
    // Asks for the stored name only. Giving a nameless layer the very text it shows by default
    // therefore still stores that text as its name.
    const char* own = item->GetName(nullptr, 0, 0);
    const bool same = (own == nullptr && (name == nullptr || name[0] == 0)) ||
                      (own != nullptr && name != nullptr && std::strcmp(own, name) == 0);
    if (!same) item->SetName(name);
    return 1;
}

// `number` goes in as the first number to try and comes out one past the last one tried, so a
// caller that keeps it goes on from there. An empty result means that all 65536 names were taken.
std::string LayerClass::uniqueName(const std::string& stem, uint16_t& number, unsigned int typeMask, short descend,
                                   uint16_t scope) const
{
    // Every 16-bit number once at most: a full tree cannot loop for ever.
    for (long tries = 0; tries <= 0xFFFF; ++tries) {
        std::string name = defaultName(stem, number);
        // Wraps from 0xFFFF to 0: a search that starts with the bare stem goes on with the stem
        // followed by 0, then 1.
        ++number;
        if (FindByName(name.c_str(), typeMask, descend, scope) == LAYER_None) return name;
    }
    return std::string();
}

std::string LayerClass::MakeUniqueName(const char* stem, unsigned int typeMask, short descend, uint16_t scope) const
{
    // Starts with the bare stem. For "Wall" the result is "Wall" if free, otherwise "Wall0", then
    // "Wall1".
    uint16_t n = LAYER_None;
    return uniqueName(stem != nullptr ? stem : defaultStem(), n, typeMask, descend, scope);
}

// Tree relations.

uint16_t LayerClass::GetParent(uint16_t id) const
{
    // Layers directly below the root give 0. The root itself and unknown ids give LAYER_None.
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr && item->parent != nullptr ? item->parent->id : LAYER_None;
}

bool LayerClass::HasAncestor(uint16_t id, uint16_t ancestor, short maxDepth, short* depth) const
{
    if (depth != nullptr) *depth = 0;
    // LAYER_None stands for no restriction, so the answer is true even for an id that does not
    // exist.
    if (ancestor == LAYER_None) return true;
    const LayerItem* item = GetLayerItem(id);
    short steps = 0;
    for (const LayerItem* it = item != nullptr ? item->parent : nullptr; it != nullptr; it = it->parent) {
        ++steps;
        // A maxDepth of zero or less sets no limit; 1 accepts the direct parent only. A layer does
        // not count as its own ancestor, since the climb starts at its parent.
        if (maxDepth > 0 && steps > maxDepth) return false;
        if (it->id == ancestor) {
            if (depth != nullptr) *depth = steps;
            return true;
        }
    }
    return false;
}

bool LayerClass::IsDimension(uint16_t id, uint16_t dimLayer) const
{
    if (!LayerExists(id) || dimLayer == LAYER_None) return false;
    // The dimension layer itself or a layer above it, the root aside.
    if (id == dimLayer) return true;
    return id != 0 && HasAncestor(dimLayer, id);
}

// Bits and inherited states.

short LayerClass::GetLayerBit(uint16_t id, unsigned int mask) const
{
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->GetBit(mask) : 0;
}

unsigned int LayerClass::GetLayerBitMask(uint16_t id, unsigned int mask) const
{
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->GetBitMask(mask) : 0;
}

// Sends no notice, which lets callers change many bits and notify once at the end. A negative
// `how` toggles, as in LayerItem::SetBit.
short LayerClass::SetLayerBit(uint16_t id, short how, unsigned int mask)
{
    LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->SetBit(how, mask) : 0;
}

bool LayerClass::IsVisible(uint16_t id, short* own, short* hiddenByParent) const
{
    if (own != nullptr) *own = 0;
    if (hiddenByParent != nullptr) *hiddenByParent = 0;
    const LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return false;
    const bool ownBit = item->GetBit(LAYER_Visible);
    if (own != nullptr) *own = ownBit;
    bool ancestorHides = false;
    // The loop stops short of the root, so the root's own bit hides nothing below it.
    for (const LayerItem* it = item->parent; it != nullptr && it->parent != nullptr; it = it->parent)
        if (!it->GetBit(LAYER_Visible)) {
            ancestorHides = true;
            break;
        }
    // Set only when the layer's own bit is on, that is, when an ancestor alone is the reason it
    // cannot be seen.
    if (hiddenByParent != nullptr) *hiddenByParent = ownBit && ancestorHides;
    // The work layer shows even below a hidden ancestor. The out values are filled in before this,
    // so they still report its stored state.
    if (item->GetBit(LAYER_Work)) return true;
    return ownBit && !ancestorHides;
}

bool LayerClass::inheritedBit(uint16_t id, uint32_t bit, short* own, short* byParent) const
{
    if (own != nullptr) *own = 0;
    if (byParent != nullptr) *byParent = 0;
    const LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return false;
    const bool ownBit = item->GetBit(bit);
    if (own != nullptr) *own = ownBit;
    bool parentBit = false;
    // Here one ancestor with the bit set is enough, while for visibility one with the bit cleared
    // decides. The root is left out in both. byParent is reported whether or not the layer has the
    // bit itself.
    for (const LayerItem* it = item->parent; it != nullptr && it->parent != nullptr; it = it->parent)
        if (it->GetBit(bit)) {
            parentBit = true;
            break;
        }
    if (byParent != nullptr) *byParent = parentBit;
    return ownBit || parentBit;
}

bool LayerClass::IsLocked(uint16_t id, short* own, short* byParent) const
{
    return inheritedBit(id, LAYER_Locked, own, byParent);
}

bool LayerClass::IsUseColor(uint16_t id, short* own, short* byParent) const
{
    return inheritedBit(id, LAYER_UseColor, own, byParent);
}

bool LayerClass::IsWork(uint16_t id, short* own, short* aboveWork) const
{
    if (own != nullptr) *own = 0;
    if (aboveWork != nullptr) *aboveWork = 0;
    const LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return false;
    if (item->GetBit(LAYER_Work)) {
        if (own != nullptr) *own = 1;
        return true;
    }
    const LayerItem* work = GetLayerItem(m_work);
    // True for each layer above the work layer, the root included. The bit is checked as well,
    // because m_work alone does not prove that the layer it names is marked.
    if (work != nullptr && work->GetBit(LAYER_Work) && HasAncestor(m_work, id)) {
        if (aboveWork != nullptr) *aboveWork = 1;
        return true;
    }
    return false;
}

short LayerClass::SetVisible(uint16_t id, short on)
{
    if (!LayerExists(id)) return 0;
    const short before = SetLayerBit(id, on ? 1 : 0, LAYER_Visible);
    // Comes after the bit is changed, as the notice deselects entities on layers that are hidden
    // by then.
    LAYER_NotifyChange(8, 0);
    if (LAYER_Hooks().auxViewDeActivate != nullptr) LAYER_Hooks().auxViewDeActivate();
    return before;
}

// Toggles the layer's own bit, not its effective visibility: below a hidden parent the bit changes
// but the layer stays unseen, unless it is the work layer.
short LayerClass::TogVisible(uint16_t id) { return SetVisible(id, GetLayerBit(id, LAYER_Visible) ? 0 : 1); }

short LayerClass::SetSelectable(uint16_t id, short on)
{
    if (!LayerExists(id)) return 0;
    const short before = SetLayerBit(id, on ? 1 : 0, LAYER_Selectable);
    LAYER_NotifyChange(512, 0);
    return before;
}

bool LayerClass::SetAllLayerBit(short on, unsigned int mask, unsigned int typeMask, short descend, uint16_t scope)
{
    bool found = false;
    for (uint16_t id : FindAll(typeMask, descend, scope)) {
        SetLayerBit(id, on, mask);
        found = true;
    }
    return found;
}

bool LayerClass::SetAllVisible(short on, unsigned int typeMask, short descend, uint16_t scope)
{
    const bool found = SetAllLayerBit(on ? 1 : 0, LAYER_Visible, typeMask, descend, scope);
    // Hiding all layers clears the work layer's bit too. IsVisible would show that layer anyway,
    // but with the bit restored it does not drop out of view merely because work moves elsewhere.
    if (!on) SetLayerBit(m_work, 1, LAYER_Visible);
    LAYER_NotifyChange(8, 0);
    if (LAYER_Hooks().auxViewDeActivate != nullptr) LAYER_Hooks().auxViewDeActivate();
    return found;
}

bool LayerClass::SetAllLocked(short on, unsigned int typeMask, short descend, uint16_t scope)
{
    const bool found = SetAllLayerBit(on ? 1 : 0, LAYER_Locked, typeMask, descend, scope);
    LAYER_NotifyChange(on ? 16 : 32, 0);
    return found;
}

bool LayerClass::SetAllSelectable(short on, unsigned int typeMask, short descend, uint16_t scope)
{
    const bool found = SetAllLayerBit(on ? 1 : 0, LAYER_Selectable, typeMask, descend, scope);
    LAYER_NotifyChange(512, 0);
    return found;
}

// Only sets the bits; unlike the calls above it sends no notice, so that is left to the caller.
bool LayerClass::SetAllUseColor(short on, unsigned int typeMask, short descend, uint16_t scope)
{
    return SetAllLayerBit(on ? 1 : 0, LAYER_UseColor, typeMask, descend, scope);
}

// Colours and pens.

bool LayerClass::GetColor(uint16_t id, RGB8& colour, RGB8* own, short* inherited) const
{
    if (inherited != nullptr) *inherited = 0;
    const LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return false;
    // The layer's colour is returned whether or not it forces it; the flag matters only on
    // ancestors. `own` keeps this colour even if an ancestor replaces `colour` below.
    colour = item->GetColor();
    if (own != nullptr) *own = colour;
    // The topmost ancestor that forces its colour wins.
    for (const LayerItem* it = item->parent; it != nullptr && it->parent != nullptr; it = it->parent)
        if (it->GetBit(LAYER_UseColor)) {
            colour = it->GetColor();
            if (inherited != nullptr) *inherited = 1;
        }
    return true;
}

bool LayerClass::GetColor(uint16_t id, unsigned char& index, unsigned char* ownIndex, short* inherited) const
{
    if (inherited != nullptr) *inherited = 0;
    const LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return false;
    item->GetColor(index);
    if (ownIndex != nullptr) *ownIndex = index;
    for (const LayerItem* it = item->parent; it != nullptr && it->parent != nullptr; it = it->parent) {
        if (!it->GetBit(LAYER_UseColor)) continue;
        unsigned char up = 255;
        it->GetColor(up);
        // An ancestor whose colour has no index is passed over. If the topmost forcing ancestor
        // has a free RGB colour and a lower one has index 4, the result here is 4, while the RGB
        // version returns the topmost colour.
        if (up < 10) {
            index = up;
            if (inherited != nullptr) *inherited = 1;
        }
    }
    return true;
}

short LayerClass::SetColor(uint16_t id, unsigned char index)
{
    LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->SetColor(index) : 0;
}

short LayerClass::SetColor(uint16_t id, const RGB8& colour)
{
    LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return 0;
    item->SetColor(colour);
    return 1;
}

kxLineFont LayerClass::GetFont(uint16_t id) const
{
    const LayerItem* item = GetLayerItem(id);
    return item != nullptr ? item->GetFont() : kxLineFont();
}

bool LayerClass::GetFont(uint16_t id, kxLineFont& pen) const
{
    const LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return false;
    pen = item->GetFont();
    return true;
}

short LayerClass::SetFont(uint16_t id, const kxLineFont& pen)
{
    LayerItem* item = GetLayerItem(id);
    if (item == nullptr) return 0;
    item->SetFont(&pen);
    return 1;
}

void LayerClass::SetCurFont(const kxLineFont& pen) { SetFont(m_work, pen); }

// Found by name, so a construction layer that has been renamed is no longer found here.
uint16_t LayerClass::GetDefConstr() const { return FindByNameUser(kConstructionName, 1, LAYER_None); }

// Searches in tree order.

bool LayerClass::matches(const LayerItem* item, unsigned int typeMask, uint16_t scope) const
{
    // The root's type 0 matches no mask, and a scope layer does not match itself, as HasAncestor
    // starts at the parent.
    return (item->Type() & typeMask) != 0 && (scope == LAYER_None || HasAncestor(item->id, scope));
}

uint16_t LayerClass::FindFirst(unsigned int typeMask, short descend, uint16_t scope) const
{
    if (scope == LAYER_None) scope = 0;
    return FindNext(scope, typeMask, descend, scope);
}

uint16_t LayerClass::FindNext(uint16_t from, unsigned int typeMask, short descend, uint16_t scope) const
{
    LayerItem* item = GetLayerItem(from);
    if (item == nullptr) return LAYER_None;
    const LayerItem* scopeItem = scope == LAYER_None ? nullptr : GetLayerItem(scope);
    if (scope != LAYER_None && scopeItem == nullptr) return LAYER_None;
    // The scope's children are entered even with descend zero, since the search has to get below
    // its starting point; after that only siblings follow. With A holding A1, and B next to A, a
    // search below the root gives A, B without descend and A, A1, B with it.
    for (LayerItem* c = preOrderStep(item, from == scope || descend, scopeItem); c != nullptr;
         c = preOrderStep(c, descend != 0, scopeItem))
        if (matches(c, typeMask, scope)) return c->id;
    return LAYER_None;
}

std::vector<uint16_t> LayerClass::FindAll(unsigned int typeMask, short descend, uint16_t scope) const
{
    std::vector<uint16_t> ids;
    // The ids are gathered before the caller acts on them, so layers may be changed or removed
    // while the caller goes through the result.
    for (uint16_t id = FindFirst(typeMask, descend, scope); id != LAYER_None;
         id = FindNext(id, typeMask, descend, scope == LAYER_None ? 0 : scope))
        ids.push_back(id);
    return ids;
}

long LayerClass::FindAll(qozList& ids, unsigned int typeMask, short descend, uint16_t scope) const
{
    ids.Reset();
    const std::vector<uint16_t> found = FindAll(typeMask, descend, scope);
    for (uint16_t id : found) {
        // Pointer-mode lists hold the id as the pointer's value.
        const void* value = reinterpret_cast<const void*>(static_cast<uintptr_t>(id));
        if (ids.IsPointerMode()) ids.Add(value);
        else ids.Add(&id);
    }
    return static_cast<long>(found.size());
}

long LayerClass::LayerQty(unsigned int typeMask, short descend, uint16_t scope) const
{
    return static_cast<long>(FindAll(typeMask, descend, scope).size());
}

// Returns the first match in tree order. Names need not be unique over the whole document, so
// narrow the scope when layers of the same name may stand in different branches.
uint16_t LayerClass::FindByName(const char* name, unsigned int typeMask, short descend, uint16_t scope) const
{
    if (name == nullptr) return LAYER_None;
    const uint16_t within = scope == LAYER_None ? 0 : scope;
    for (uint16_t id = FindFirst(typeMask, descend, scope); id != LAYER_None;
         id = FindNext(id, typeMask, descend, within)) {
        if (GetLayerItem(id)->NameIs(name)) return id;
    }
    return LAYER_None;
}

// Adding, deleting, moving.

uint16_t LayerClass::AddLayer(unsigned char type, const char* name, uint16_t parent, short notify, short assignStyle,
                              const kxLineFont* pen, unsigned char sheet)
{
    // The root is made by Clear only; a second item of type 0 would be one
    // that no search finds.
    if (!LayerItem::IsValidType(type) || type == LAYER_TypeRoot) return LAYER_None;
    LayerItem* parentItem = GetLayerItem(parent);
    if (parentItem == nullptr) return LAYER_None;
    std::string chosen;
    if (name == nullptr || name[0] == 0) {
        // Below the root the stem is the default one; deeper down it is the parent's name and a
        // dash. With the parent's counter at 1, a child of "Wall" becomes "Wall-1".
        const std::string stem = parent == 0 ? defaultStem() : std::string(parentItem->GetName()) + "-";
        uint16_t n = static_cast<uint16_t>(parentItem->nameCounter);
        // Searches only the parent's direct children of the same type. The counter is kept on the
        // parent, so the next nameless child goes on from the number after this one.
        chosen = uniqueName(stem, n, type, 0, parent);
        if (chosen.empty()) return LAYER_None;
        parentItem->nameCounter = static_cast<short>(n);
    } else {
        chosen = name;
    }
    // A sibling of the same type and name is returned instead of adding a second one. The pen,
    // sheet and style passed in are then ignored and no notice is sent.
    for (LayerItem* c = parentItem->child; c != nullptr; c = c->next)
        if (c->Type() == type && c->NameIs(chosen.c_str())) return c->id;

    // The lowest free slot is taken, so the id of a deleted layer is used again. Slot 0 belongs to
    // the root.
    size_t slot = 1;
    while (slot < m_items.size() && m_items[slot] != nullptr) ++slot;
    if (slot >= static_cast<size_t>(LAYER_MaxItems)) return LAYER_None;
    auto item = std::make_unique<LayerItem>(type, chosen.c_str(), kNewLayerBits, assignStyle, pen,
                                            static_cast<unsigned char>(parentItem->Sheet() | sheet));
    item->id = static_cast<uint16_t>(slot);
    // The tree links are raw pointers to the item. Moving the unique_ptr into the table afterwards
    // does not change its address, so they stay valid.
    parentItem->AppendSubLayer(*item);
    if (slot == m_items.size()) m_items.push_back(std::move(item));
    else m_items[slot] = std::move(item);
    if (notify) LAYER_NotifyChange(1, 1);
    return static_cast<uint16_t>(slot);
}

void LayerClass::deleteBranch(LayerItem* top, bool touchEntities)
{
    // Deepest first, so every item goes after its children and the work
    // layer climbs to the parent of the branch (no recursion: a deep tree
    // cannot exhaust the stack).
    std::vector<LayerItem*> order = subTree(top);
    order.insert(order.begin(), top);
    std::vector<bool> deleted;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        LayerItem* item = *it;
        // Kept aside because the reset below destroys the item.
        const uint16_t id = item->id;
        if (item->GetBit(LAYER_Work) && item->parent != nullptr) SetWork(item->parent->id);
        unlink(*item);
        if (id < m_items.size() && m_items[id].get() == item) m_items[id].reset();
        if (deleted.size() <= id) deleted.resize(static_cast<size_t>(id) + 1, false);
        deleted[id] = true;
    }
    // Comes after the loop, when m_work has already climbed out of a branch that has a parent;
    // owned entities are moved to that layer.
    if (touchEntities) markBranchEntities(deleted, false);
}

void LayerClass::markBranchEntities(const std::vector<bool>& deleted, bool commandOpen)
{
    if (thelist == nullptr) return;
    // Whether any listed entity lies on the branch, from the list's
    // standings (a layer in the low 16 bits): most branches deleted hold
    // none, and the document itself is walked only when one does.
    std::vector<unsigned char> onBranch(size_t{1} << 16, 0);
    for (size_t id = 0; id < deleted.size(); ++id) onBranch[id] = deleted[id] ? 1 : 0;
    unsigned char any = 0;
    for (uint32_t s : thelist->Standings()) any |= s != EntListClass::kNoStanding ? onBranch[s & 0xFFFFu] : 0;
    if (!any) return;
    // One walk of the document for the whole branch.
    const LayerHooks& h = LAYER_Hooks();
    // With commandOpen the records join the caller's undo command. Otherwise `record` opens one at
    // the first entity it saves, so no empty command arises, and only that one is closed at the
    // end.
    bool undoOpen = commandOpen;
    bool opened = false;
    auto record = [&](EntData* e) {
        if (!undoOpen && h.undoOpen != nullptr) {
            h.undoOpen(kDeleteLayerUndoName);
            undoOpen = opened = true;
        }
        if (h.undoSaveFlags != nullptr) h.undoSaveFlags(e);
    };
    forEachListed([&](EntData* e) {
        const uint16_t layer = e->LayerId();
        if (layer >= deleted.size() || !deleted[layer]) return;
        if (e->m_flags.ownerKind != 0 && e->Links() != nullptr) {
            // Owned entities follow their owner: they move to the work
            // layer, recorded so that undo puts them back on theirs.
            if (commandOpen) record(e);
            e->SetLayerId(m_work);
            return;
        }
        // Entities already deleted keep their present state, so that undoing this command does not
        // bring them back.
        if (e->m_flags.deleted != 0) return;
        // Marked deleted so that undo can bring them back: record their
        // flags first, in one command.
        record(e);
        e->SetDeleted(2);
    });
    if (opened && h.undoClose != nullptr) h.undoClose();
}

bool LayerClass::DeleteLayer(uint16_t id, short notify, short ask)
{
    LayerItem* item = GetLayerItem(id);
    // The root and the work layer itself are refused. A branch with the work layer deeper inside
    // may go; DetachBranch first moves work to the parent of the branch.
    if (item == nullptr || id == 0 || item->GetBit(LAYER_Work)) return false;
    // Asked before the undo command opens, so a refusal leaves nothing to close. Without entities
    // on the branch, or without a hook, the deletion goes ahead unasked.
    if (ask && countEntities(id, nullptr) > 0 && LAYER_Hooks().confirmDeleteLayer != nullptr &&
        !LAYER_Hooks().confirmDeleteLayer())
        return false;
    // One command: the branch first, so that undo has the layers back
    // before it gives their entities back their flags.
    const LayerHooks& h = LAYER_Hooks();
    if (h.undoOpen != nullptr) h.undoOpen(kDeleteLayerUndoName);
    // The ids have to be noted before the branch is detached, as the table no longer holds its
    // items afterwards.
    std::vector<bool> deleted;
    std::vector<LayerItem*> items = subTree(item);
    items.insert(items.begin(), item);
    for (const LayerItem* it : items) {
        if (deleted.size() <= it->id) deleted.resize(static_cast<size_t>(it->id) + 1, false);
        deleted[it->id] = true;
    }
    std::unique_ptr<LayerBranch> branch = DetachBranch(id);
    if (h.undoKeepBranch != nullptr) h.undoKeepBranch(std::move(branch));
    // Without an undo hook to hand the branch to, its layers are destroyed here.
    branch.reset();
    // Runs after detaching, when m_work lies outside the branch; the owned entities that move
    // there would otherwise end up on a deleted layer.
    markBranchEntities(deleted, h.undoOpen != nullptr);
    if (h.undoOpen != nullptr && h.undoClose != nullptr) h.undoClose();
    if (notify) {
        LAYER_NotifyChange(2, 1);
        if (LAYER_Hooks().auxViewDeActivate != nullptr) LAYER_Hooks().auxViewDeActivate();
    }
    return true;
}

std::unique_ptr<LayerBranch> LayerClass::DetachBranch(uint16_t id)
{
    LayerItem* top = GetLayerItem(id);
    if (top == nullptr || top->parent == nullptr) return nullptr;
    auto branch = std::make_unique<LayerBranch>();
    // The place is remembered by ids rather than pointers, and AttachBranch looks them up again,
    // so it can tell when the parent or sibling no longer exists.
    branch->m_parent = top->parent->id;
    branch->m_nextSibling = top->next != nullptr ? top->next->id : LAYER_None;
    std::vector<LayerItem*> items = subTree(top);
    items.insert(items.begin(), top);
    for (LayerItem* it : items)
        if (it->id == m_work) {
            branch->m_work = m_work;
            // Must run while the items are still in the table, because SetWork looks the old layer
            // up there to clear its work bit. Afterwards m_work names the parent, which is not in
            // the list, so this happens once at most.
            SetWork(branch->m_parent);
        }
    top->IsolateBranch();
    // Leaves null slots in the table. The top item goes first, and AttachBranch takes the front
    // item for the top of the branch.
    for (LayerItem* it : items) branch->m_items.push_back(std::move(m_items[it->id]));
    return branch;
}

bool LayerClass::AttachBranch(std::unique_ptr<LayerBranch>& branch)
{
    if (branch == nullptr || branch->m_items.empty()) return false;
    LayerItem* parent = GetLayerItem(branch->m_parent);
    if (parent == nullptr) return false;
    // The layers must return under their old ids, since entities name their layer by id. If one
    // has been given out again nothing is changed, and the caller keeps the branch.
    for (const auto& it : branch->m_items)
        if (GetLayerItem(it->id) != nullptr) return false;
    LayerItem* top = branch->m_items.front().get();
    LayerItem* before = GetLayerItem(branch->m_nextSibling);
    // If the remembered sibling is gone, stands below another parent, or did not exist because the
    // branch was last, the branch goes to the end of the parent's children.
    if (before != nullptr && before->parent == parent) before->InsertSibBefore(*top);
    else parent->AppendSubLayer(*top);
    for (auto& it : branch->m_items) {
        const uint16_t id = it->id;
        if (m_items.size() <= id) m_items.resize(static_cast<size_t>(id) + 1);
        m_items[id] = std::move(it);
    }
    // Needs the items back in the table, as SetWork sets the work bit on the layer it finds there.
    if (branch->m_work != LAYER_None) SetWork(branch->m_work);
    branch.reset();
    return true;
}

bool LayerClass::MoveUp(uint16_t id, short, short)
{
    LayerItem* item = GetLayerItem(id);
    if (item == nullptr || item->prev == nullptr) return false;
    // Trades places with the sibling before it and stays under the same parent. No notice is sent,
    // and a first child gives false.
    item->prev->InsertSibBefore(*item);
    return true;
}

bool LayerClass::MoveDown(uint16_t id, short, short)
{
    LayerItem* item = GetLayerItem(id);
    if (item == nullptr || item->next == nullptr) return false;
    item->next->InsertSibAfter(*item);
    return true;
}

// Entity counts.

long LayerClass::countEntities(uint16_t id, long* own) const
{
    long total = 0;
    long ownCount = 0;
    const LayerItem* item = GetLayerItem(id);
    if (thelist != nullptr && item != nullptr) {
        // From the list's standings, four bytes an entity: a live entity of
        // no owner stands at its layer, every other one above any layer.
        const std::vector<uint32_t>& standings = thelist->Standings();
        // With layer 5 below layer 3 and standings 3, 3 and 5, asking for layer 3 gives an own
        // count of 2 and a total of 3.
        for (uint32_t s : standings) ownCount += s == id ? 1 : 0;
        total = ownCount;
        if (item->child != nullptr) {
            // The layers below, marked once for the whole walk.
            std::vector<unsigned char> below(m_items.size(), 0);
            for (const LayerItem* c : subTree(const_cast<LayerItem*>(item))) below[c->id] = 1;
            const size_t n = below.size();
            // The bound drops standings that lie above any layer, so owned and deleted entities
            // are not counted.
            for (uint32_t s : standings) total += s < n ? below[s] : 0;
        }
    }
    if (own != nullptr) *own = ownCount;
    return total;
}

bool LayerClass::HasEntities(uint16_t id, short* ownEntities) const
{
    long own = 0;
    const long total = countEntities(id, ownEntities != nullptr ? &own : nullptr);
    if (ownEntities != nullptr) *ownEntities = own > 0;
    return total > 0;
}

long LayerClass::GetEntityCount(uint16_t id, long* own) const { return countEntities(id, own); }

void LayerClass::GetEntityCounts(std::vector<long>& total, std::vector<long>* own) const
{
    // Counts all layers in one pass over the standings, where calling countEntities for each layer
    // would read them again every time.
    const size_t layers = m_items.size();
    std::vector<long> onLayer(layers, 0);
    // A live entity of no owner stands at its layer, every other one above
    // any layer.
    if (thelist != nullptr)
        for (uint32_t s : thelist->Standings())
            if (s < layers) ++onLayer[s];
    // Entities standing at a free id have no item to climb from, so they are left out of both
    // results.
    for (size_t id = 0; id < layers; ++id)
        if (m_items[id] == nullptr) onLayer[id] = 0;
    // A layer's entities count for it and for each layer above it.
    total.assign(layers, 0);
    for (size_t id = 0; id < layers; ++id) {
        if (onLayer[id] == 0) continue;
        // The climb includes the root: 4 entities on layer 5, below 3, add 4 to the totals of 5, 3
        // and 0.
        for (const LayerItem* it = m_items[id].get(); it != nullptr; it = it->parent) total[it->id] += onLayer[id];
    }
    if (own != nullptr) *own = std::move(onLayer);
}

// Stepping and isolating.

void LayerClass::afterStep()
{
    const LayerHooks& h = LAYER_Hooks();
    if (h.viewChange != nullptr) h.viewChange(1);
    if (h.drawPopups != nullptr) h.drawPopups();
    // The extents are brought up to date before the window extents are updated; the notice further
    // down recomputes them once more.
    UpdateLayerExtents();
    ENTLIST_UpdateWindowExtents(1);
    LAYER_NotifyChange(8, 0);
    if (h.auxViewDeActivate != nullptr) h.auxViewDeActivate();
    if (h.layerPageUpdate != nullptr) h.layerPageUpdate(0);
}

static uint16_t stepTo(LayerClass& layers, uint16_t found, int mode)
{
    const EntHooks& eh = ENT_Hooks();
    // Mode 1 makes the found layer the work layer and hides the other user layers, and mode 3 only
    // moves work. Other modes just report the layer found.
    if (mode == 1 || mode == 3) {
        if (found == LAYER_None) {
            if (eh.beep != nullptr) eh.beep(7);
        } else {
            layers.SetWork(found);
        }
        if (mode == 1 && found != LAYER_None) {
            if (EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
            // Comes after SetWork, because hiding all layers shows m_work again, and that has to
            // be the new layer.
            layers.SetAllVisible(0, LAYER_TypeUser, 1, LAYER_None);
        }
    }
    return found;
}

uint16_t LayerClass::IncrLayer(int mode)
{
    if (ENT_State().editingSymbol) return LAYER_None;
    // Goes on from the work layer in tree order and does not wrap: after the last user layer
    // nothing is found. afterStep runs in that case too.
    const uint16_t found = stepTo(*this, FindNext(m_work, LAYER_TypeUser, 1, LAYER_None), mode);
    afterStep();
    return found;
}

uint16_t LayerClass::DecrLayer(int mode)
{
    if (ENT_State().editingSymbol) return LAYER_None;
    uint16_t previous = LAYER_None;
    // There is no backward step, so the list is read from its start and the id before the work
    // layer is kept. With user layers 1, 2, 3 and work on 3 this gives 2; on 1 it gives
    // LAYER_None. If the work layer were not a user layer, the loop would run through and wrongly
    // yield the last one.
    if (IsTypeUser(m_work)) {
        for (uint16_t id : FindAll(LAYER_TypeUser, 1, LAYER_None)) {
            if (id == m_work) break;
            previous = id;
        }
    }
    const uint16_t found = stepTo(*this, previous, mode);
    afterStep();
    return found;
}

bool LayerClass::IsolateLayer(uint16_t id, int mode)
{
    if (ENT_State().editingSymbol) return false;
    const LayerHooks& h = LAYER_Hooks();
    if (mode == 0) {
        uint16_t chosen = m_work;
        if (h.chooseLayer == nullptr || !h.chooseLayer(ISTR_Text(kIsolateTitleEntry).c_str(), &chosen)) return false;
        id = chosen;
    }
    // Work moves first, since SetAllVisible keeps only the current work layer's bit on.
    SetWork(id);
    SetAllVisible(0, LAYER_AnyType, 1, LAYER_None);
    UpdateLayerExtents();
    // Mode 20, used for the default layers, leaves the selection, the view and the window extents
    // alone.
    if (mode != 20) {
        if (EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
        if (h.viewChange != nullptr) {
            if (mode == 0 || mode == 3) h.viewChange(1);
            else if (mode == 1) h.viewChange(25);
        }
        if (h.drawPopups != nullptr) h.drawPopups();
        ENTLIST_UpdateWindowExtents(1);
    }
    if (h.layerPageUpdate != nullptr) h.layerPageUpdate(0);
    return true;
}

bool LayerClass::IsolateLayerWith(uint16_t id, const std::vector<uint16_t>& alsoShown)
{
    if (ENT_State().editingSymbol) return false;
    // Taken before SetWork, which already makes a layer visible. It records effective visibility,
    // ancestors included, not the layers' own bits.
    std::vector<char> wasVisible(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        wasVisible[i] = IsVisible(static_cast<uint16_t>(i)) ? 1 : 0;
    SetWork(id);
    // Sets the bits directly rather than through SetAllVisible, so that the single notice below
    // sees the final state and carries the snapshot.
    SetAllLayerBit(0, LAYER_Visible, LAYER_AnyType, 1, LAYER_None);
    SetLayerBit(m_work, 1, LAYER_Visible);
    // Only the layers' own bits are set. A layer in the list that lies below another stays hidden
    // unless the layers above it are listed too.
    for (uint16_t shown : alsoShown) SetLayerBit(shown, 1, LAYER_Visible);
    LAYER_NotifyChange(8, 0, &wasVisible);
    const LayerHooks& h = LAYER_Hooks();
    if (h.auxViewDeActivate != nullptr) h.auxViewDeActivate();
    if (h.layerPageUpdate != nullptr) h.layerPageUpdate(0);
    return true;
}

void LayerClass::UpdateSelection()
{
    VisibilityCache cache(*this);
    forEachListed([&](EntData* e) { deselectHidden(e, cache); });
}

void LayerClass::UpdateSelectionAndExtents(const std::vector<char>* wasVisible)
{
    VisibilityCache cache(*this);
    forEachListedWithExtents([&](EntData* e) {
        deselectHidden(e, cache);
        const uint16_t layer = e->LayerId();
        // Extents are recomputed only for layers that were hidden before, for ids past the
        // snapshot, or for all when there is none. If layer 3 was visible and 4 was not, only the
        // entities on 4 are recomputed; deselecting covers both.
        if (wasVisible == nullptr || layer >= wasVisible->size() || (*wasVisible)[layer] == 0)
            updateExtentsOf(e);
    });
}
