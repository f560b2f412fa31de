// The document's layer list: a tree of layers under "ROOT", each deciding
// whether its entities are shown, picked, locked and drawn in its colour,
// with the work layer new entities go to; named layer presets (visibility,
// work layer and view); and the stored form of both inside documents.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/fileio.h"
#include "entities/core/pen.h"

class EntData;
class qozList;
struct ENT_RecordsFound;

inline constexpr uint16_t LAYER_None = 0xFFFF;

// Type bytes (the low byte of a layer's flags word) and the search masks.
inline constexpr unsigned char LAYER_TypeRoot = 0;
inline constexpr unsigned char LAYER_TypeSymbol = 1;
inline constexpr unsigned char LAYER_TypeUser = 2;
inline constexpr unsigned char LAYER_TypeSketch = 4;
inline constexpr unsigned int LAYER_AnyType = 255;

// Attribute bits of the flags word.
inline constexpr uint32_t LAYER_UseColor = 0x80000000u;
inline constexpr uint32_t LAYER_Locked = 0x40000000u;
inline constexpr uint32_t LAYER_Visible = 0x20000000u;
inline constexpr uint32_t LAYER_Work = 0x10000000u;
inline constexpr uint32_t LAYER_Selectable = 0x08000000u;

// Layer numbers of legacy documents: user layers beyond the table share 253,
// symbol and sketch layers get 30000.
inline constexpr uint16_t LAYER_LegacyOverflowSlot = 253;
inline constexpr uint16_t LAYER_LegacyOtherLayers = 30000;

// A 32-bit flag word with its own record.
class qozBitField {
public:
    uint32_t value = 0;

    short Write(FileStream file, char kind) const;
    // Only version 1; any other leaves the value unchanged and gives 0.
    short Read(FileStream file, char kind);
};

// One layer of the tree. The list owns its items; an item owns its name.
class LayerItem {
public:
    LayerItem(unsigned char type, const char* name, unsigned int attributeBits, short assignStyle,
              const kxLineFont* pen, unsigned char sheet);
    LayerItem(const LayerItem&) = delete;
    LayerItem& operator=(const LayerItem&) = delete;

    // A null or empty name removes the own name.
    void SetName(const char* name);
    // The own name, or with useDefault the default name of a nameless layer
    // (null without one). Copied into the buffer when one is given.
    const char* GetName(char* buf = nullptr, unsigned int size = 0, short useDefault = 1) const;
    // Whether the name, or the default name of a nameless layer, is `name`.
    bool NameIs(const char* name) const;
    // The names from below the root down to this layer joined by sep (0:
    // "/"); without a buffer, a shared buffer that the next call overwrites.
    const char* GetFullName(char* buf = nullptr, unsigned int size = 0, short unused = 0, char sep = 0) const;

    // Masks below 256 (the type byte) are refused.
    short SetBit(short on, unsigned int mask);
    short TogBit(unsigned int mask);
    short GetBit(unsigned int mask) const { return (m_flags.value & mask) == mask ? 1 : 0; }
    unsigned int GetBitMask(unsigned int mask) const { return m_flags.value & mask; }
    unsigned char Type() const { return static_cast<unsigned char>(m_flags.value & 0xFF); }
    uint32_t FlagsWord() const { return m_flags.value; }

    // Colour-table index 0-9: sets the colour and the use-colour bit; 255
    // clears the bit and keeps the colour; other indexes change nothing.
    short SetColor(unsigned char index);
    void SetColor(const RGB8& colour);
    const RGB8& GetColor() const { return m_colour; }
    // The colour-table index of the colour when below 10, else 255.
    void GetColor(unsigned char& index) const;
    void SetFont(const kxLineFont* pen);
    const kxLineFont& GetFont() const { return m_pen; }
    // Copies the colour and the whole flags word.
    void CopyAttributes(const LayerItem& other);
    short& AssignStyle() { return m_assignStyle; }
    unsigned char Sheet() const { return m_sheet; }

    // Tree edits: each unlinks the item from where it was first.
    void AppendSubLayer(LayerItem& item);
    void InsertSibBefore(LayerItem& item);
    void InsertSibAfter(LayerItem& item);
    // Unlinks this item, with its sub-tree, from parent and siblings.
    void IsolateBranch();
    short SubLayerCount(short recursive) const;
    short SibCount() const;

    static bool IsValidType(unsigned char type);
    static bool IsValidAttrBit(unsigned int bit);

    // One record without its sub-tree; links tell whether a parent,
    // previous sibling, next sibling and first child exist.
    short WriteRecord(FileStream file, char kind, short level) const;
    // This record, then its sub-tree and its next siblings' in pre-order.
    short Write(FileStream file, char kind, short level) const;
    struct ReadInfo {
        bool parent = false, prev = false, next = false, child = false;
        uint16_t fileId = LAYER_None;
    };
    // Reads one record into this item. 0 for a version of 0 or less, or a
    // record cut short.
    short Read(FileStream file, char kind, ReadInfo& info);

    LayerItem* parent = nullptr;
    LayerItem* prev = nullptr;
    LayerItem* next = nullptr;
    LayerItem* child = nullptr;
    uint16_t id = LAYER_None;
    short nameCounter = 1;

private:
    friend class LayerClass;
    std::unique_ptr<char[]> m_name;
    RGB8 m_colour;
    qozBitField m_flags;
    kxLineFont m_pen;
    short m_assignStyle = 0;
    unsigned char m_sheet = 0;
};

// A branch of the layer tree taken out whole (its top layer, the layers
// below it and their places), so that undo can put it back as it was: the
// same ids, under the same parent, before the same sibling.
class LayerBranch {
public:
    uint16_t Top() const { return m_items.empty() ? LAYER_None : m_items.front()->id; }
    size_t Count() const { return m_items.size(); }

private:
    friend class LayerClass;
    // The top first, then the layers below it in tree order.
    std::vector<std::unique_ptr<LayerItem>> m_items;
    uint16_t m_parent = LAYER_None;
    // The sibling the top stood before (LAYER_None: it was the last).
    uint16_t m_nextSibling = LAYER_None;
    // The work layer when it lay inside the branch, else LAYER_None.
    uint16_t m_work = LAYER_None;
};

// Pairs (file id, document id) of one read; an id without a pair stays.
class IdMapper {
public:
    virtual ~IdMapper() = default;
    // The first pair for a file id wins.
    void Add(uint16_t fileId, uint16_t docId) { m_pairs.emplace(fileId, docId); }
    bool Find(uint16_t fileId, uint16_t* docId) const;
    uint16_t Map(uint16_t id) const;
    long Count() const { return static_cast<long>(m_pairs.size()); }

private:
    std::unordered_map<uint16_t, uint16_t> m_pairs;
};

// The view record a preset keeps (the display's ViewData). The display
// installs a factory for its own record through LAYER_Hooks; without one a
// preset keeps the record's empty form (its version alone).
class LAYViewRecord {
public:
    virtual ~LAYViewRecord() = default;
    virtual std::unique_ptr<LAYViewRecord> Clone() const = 0;
    virtual short Write(FileStream file, char kind) const = 0;
    // 0 for a version below 1.
    virtual short Read(FileStream file, char kind) = 0;
};

// A named layer state: the visible layers, the work layer and the view.
class LAYPreset {
public:
    explicit LAYPreset(const char* name = nullptr);
    LAYPreset(const LAYPreset& other);
    LAYPreset& operator=(const LAYPreset& other);

    bool GetVisible(uint16_t id) const { return m_visible.count(id) != 0; }
    void SetVisible(uint16_t id, bool on);
    void SetWork(uint16_t id);
    uint16_t GetWork() const { return m_work; }
    void Reset();
    void Rename(const char* name) { m_name = name != nullptr ? name : ""; }
    const std::string& Name() const { return m_name; }
    const std::set<uint16_t>& Visible() const { return m_visible; }
    void SetViewData(const LAYViewRecord& view) { m_view = view.Clone(); }
    LAYViewRecord& ViewData() { return *m_view; }
    const LAYViewRecord& ViewData() const { return *m_view; }
    // Drops ids that name no layer of `layerlist`; a dropped work id becomes
    // the list's work layer.
    void Update();
    short Read(FileStream file, char kind, const IdMapper& ids);
    short Write(FileStream file, char kind);

private:
    std::set<uint16_t> m_visible;
    uint16_t m_work = LAYER_None;
    std::string m_name;
    std::unique_ptr<LAYViewRecord> m_view;
};

// The calls the layer list makes to the folders above it; an empty slot
// does nothing (or answers as noted).
struct LayerHooks {
    // Change notification: the selection mask (DLG_SelectMaskUpdate), the
    // object editing dialog (DLG_EntEditUpdate), the status boxes
    // (WINDOW_DrawPopups), the layer page of the design explorer and its
    // preset buttons, leaving drawing-view editing (AUXVIEW_DeActivate).
    void (*selectMaskUpdate)(short mask) = nullptr;
    void (*entEditUpdate)(short layersOnly) = nullptr;
    void (*drawPopups)() = nullptr;
    void (*layerPageUpdate)(short how) = nullptr;
    void (*presetButtonsUpdate)(short how) = nullptr;
    void (*auxViewDeActivate)() = nullptr;
    // A view command on the current view (ViewClass::Change).
    void (*viewChange)(short code) = nullptr;
    // The pen menus follow a pen taken from a layer (PEN_UpdateMenu).
    void (*penUpdateMenu)(const kxLineFont& pen) = nullptr;
    // The delete-layer confirmation (SYS_DeleteLayer); empty: go on.
    bool (*confirmDeleteLayer)() = nullptr;
    // The change-layer dialog: true with the chosen id; empty: cancelled.
    bool (*chooseLayer)(const char* title, uint16_t* layer) = nullptr;
    // Undo of deleting a layer: one command (UndoList) that keeps the
    // deleted branch (empty slot: the branch is freed) and the flags of each
    // entity before it changes.
    void (*undoOpen)(const char* name) = nullptr;
    void (*undoKeepBranch)(std::unique_ptr<LayerBranch> branch) = nullptr;
    void (*undoSaveFlags)(EntData* entity) = nullptr;
    void (*undoClose)() = nullptr;
    // The four sub-layer ids a sketch keeps of its own (profile, constraint,
    // auxiliary, construction); null for other entities.
    uint16_t* (*sketchLayerIds)(EntData* sketch) = nullptr;
    // Presets and the drawing view: whether there is one, storing its record
    // into a preset's and back, making the sheet view current
    // (VIEW_SetCurview(1, 20, "")), and the display's own record.
    bool (*haveDrawView)() = nullptr;
    void (*getViewData)(LAYViewRecord& into) = nullptr;
    void (*setViewData)(const LAYViewRecord& from) = nullptr;
    void (*setSheetView)() = nullptr;
    std::unique_ptr<LAYViewRecord> (*makeViewRecord)() = nullptr;
};

LayerHooks& LAYER_Hooks();

class LayerClass {
public:
    explicit LayerClass(short withDefaults = 1, const char* unused = nullptr);
    virtual ~LayerClass();
    LayerClass(const LayerClass&) = delete;
    LayerClass& operator=(const LayerClass&) = delete;

    void Clear(short withDefaults, const char* unused = nullptr);

    bool LayerExists(uint16_t id) const { return GetLayerItem(id) != nullptr; }
    LayerItem* GetLayerItem(uint16_t id) const;
    unsigned char GetType(uint16_t id) const;
    bool IsTypeUser(uint16_t id) const { return GetType(id) == LAYER_TypeUser; }
    bool IsTypeSymbol(uint16_t id) const { return GetType(id) == LAYER_TypeSymbol; }
    bool IsTypeSketch(uint16_t id) const { return GetType(id) == LAYER_TypeSketch; }

    uint16_t GetWork() const { return m_work; }
    uint16_t SetWork(uint16_t id);
    uint16_t GetDimLayer() const { return m_dimLayer; }
    void SetDimLayer(uint16_t id) { m_dimLayer = id; }

    const char* GetName(uint16_t id, char* buf = nullptr, unsigned int size = 0) const;
    const char* GetFullName(uint16_t id, char* buf = nullptr, unsigned int size = 0, char sep = 0) const;
    short SetName(uint16_t id, const char* name);
    uint16_t GetParent(uint16_t id) const;
    bool HasAncestor(uint16_t id, uint16_t ancestor, short maxDepth = 0, short* depth = nullptr) const;
    bool IsDimension(uint16_t id, uint16_t dimLayer) const;

    short GetLayerBit(uint16_t id, unsigned int mask) const;
    unsigned int GetLayerBitMask(uint16_t id, unsigned int mask) const;
    short SetLayerBit(uint16_t id, short how, unsigned int mask);
    short TogLayerBit(uint16_t id, unsigned int mask) { return SetLayerBit(id, -1, mask); }

    bool IsVisible(uint16_t id, short* own = nullptr, short* hiddenByParent = nullptr) const;
    bool IsLocked(uint16_t id, short* own = nullptr, short* byParent = nullptr) const;
    bool IsUseColor(uint16_t id, short* own = nullptr, short* byParent = nullptr) const;
    bool IsWork(uint16_t id, short* own = nullptr, short* aboveWork = nullptr) const;
    bool IsSelectable(uint16_t id) const { return GetLayerBit(id, LAYER_Selectable) != 0; }

    short SetVisible(uint16_t id, short on);
    short TogVisible(uint16_t id);
    short SetLocked(uint16_t id, short on) { return SetLayerBit(id, on ? 1 : 0, LAYER_Locked); }
    short TogLocked(uint16_t id) { return SetLayerBit(id, -1, LAYER_Locked); }
    short SetUseColor(uint16_t id, short on) { return SetLayerBit(id, on ? 1 : 0, LAYER_UseColor); }
    short TogUseColor(uint16_t id) { return SetLayerBit(id, -1, LAYER_UseColor); }
    short SetSelectable(uint16_t id, short on);

    bool SetAllLayerBit(short on, unsigned int mask, unsigned int typeMask, short descend, uint16_t scope);
    bool SetAllVisible(short on, unsigned int typeMask, short descend, uint16_t scope);
    bool SetAllLocked(short on, unsigned int typeMask, short descend, uint16_t scope);
    bool SetAllSelectable(short on, unsigned int typeMask, short descend, uint16_t scope);
    bool SetAllUseColor(short on, unsigned int typeMask, short descend, uint16_t scope);

    bool GetColor(uint16_t id, RGB8& colour, RGB8* own = nullptr, short* inherited = nullptr) const;
    bool GetColor(uint16_t id, unsigned char& index, unsigned char* ownIndex = nullptr,
                  short* inherited = nullptr) const;
    short SetColor(uint16_t id, unsigned char index);
    short SetColor(uint16_t id, const RGB8& colour);

    // An unknown id gives the default pen.
    kxLineFont GetFont(uint16_t id) const;
    bool GetFont(uint16_t id, kxLineFont& pen) const;
    short SetFont(uint16_t id, const kxLineFont& pen);
    void SetCurFont(const kxLineFont& pen);

    uint16_t GetDefConstr() const;

    uint16_t FindFirst(unsigned int typeMask, short descend, uint16_t scope) const;
    uint16_t FindNext(uint16_t from, unsigned int typeMask, short descend, uint16_t scope) const;
    long FindAll(qozList& ids, unsigned int typeMask, short descend, uint16_t scope) const;
    std::vector<uint16_t> FindAll(unsigned int typeMask, short descend, uint16_t scope) const;
    long LayerQty(unsigned int typeMask, short descend, uint16_t scope) const;
    long LayerQtyUser(short descend, uint16_t scope) const { return LayerQty(2, descend, scope); }
    long LayerQtySymbol(short descend, uint16_t scope) const { return LayerQty(1, descend, scope); }
    long LayerQtySketch(short descend, uint16_t scope) const { return LayerQty(4, descend, scope); }
    uint16_t FindByName(const char* name, unsigned int typeMask, short descend, uint16_t scope) const;
    uint16_t FindByNameUser(const char* name, short descend, uint16_t scope) const
    {
        return FindByName(name, 2, descend, scope);
    }
    uint16_t FindByNameSymbol(const char* name, short descend, uint16_t scope) const
    {
        return FindByName(name, 1, descend, scope);
    }
    uint16_t FindByNameSketch(const char* name, short descend, uint16_t scope) const
    {
        return FindByName(name, 4, descend, scope);
    }
    uint16_t FindByFullName(const char*) const { return LAYER_None; }
    uint16_t SetParent(uint16_t, uint16_t) { return LAYER_None; }

    std::string MakeUniqueName(const char* stem, unsigned int typeMask, short descend, uint16_t scope) const;
    std::string MakeUniqueNameUser(const char* stem, short descend, uint16_t scope) const
    {
        return MakeUniqueName(stem, 2, descend, scope);
    }
    std::string MakeUniqueNameSymbol(const char* stem, short descend, uint16_t scope) const
    {
        return MakeUniqueName(stem, 1, descend, scope);
    }
    std::string MakeUniqueNameSketch(const char* stem, short descend, uint16_t scope) const
    {
        return MakeUniqueName(stem, 4, descend, scope);
    }

    uint16_t AddLayer(unsigned char type, const char* name, uint16_t parent, short notify, short assignStyle,
                      const kxLineFont* pen, unsigned char sheet);
    uint16_t AddLayerUser(const char* name, uint16_t parent, short notify, unsigned char sheet = 0)
    {
        return AddLayer(LAYER_TypeUser, name, parent, notify, 0, nullptr, sheet);
    }
    uint16_t AddLayerSymbol(const char* name, uint16_t parent, short notify)
    {
        return AddLayer(LAYER_TypeSymbol, name, parent, notify, 0, nullptr, 0);
    }
    uint16_t AddLayerSketch(const char* name, uint16_t parent, short notify)
    {
        return AddLayer(LAYER_TypeSketch, name, parent, notify, 0, nullptr, 0);
    }
    bool DeleteLayer(uint16_t id, short notify, short ask);
    // Takes the branch under `id` out of the tree without touching any
    // entity (the work layer climbs to the branch's parent when it lay
    // inside); null for the root and for an unknown id.
    std::unique_ptr<LayerBranch> DetachBranch(uint16_t id);
    // Puts a detached branch back at its ids and place (and its work layer
    // back); false, the branch left with the caller, when its parent is
    // gone or one of its ids was given to another layer meanwhile.
    bool AttachBranch(std::unique_ptr<LayerBranch>& branch);
    bool MoveUp(uint16_t id, short = 0, short = 0);
    bool MoveDown(uint16_t id, short = 0, short = 0);

    bool HasEntities(uint16_t id, short* ownEntities = nullptr) const;
    long GetEntityCount(uint16_t id, long* own = nullptr) const;
    // GetEntityCount of every layer in one walk of the document, indexed by
    // layer id (0 for ids without a layer): what a layer explorer shows for
    // a whole tree without walking the document once per layer.
    void GetEntityCounts(std::vector<long>& total, std::vector<long>* own = nullptr) const;

    uint16_t IncrLayer(int mode);
    uint16_t DecrLayer(int mode);
    bool IsolateLayer(uint16_t id, int mode);
    // The layer made the work layer and shown alone but for `alsoShown`,
    // with one walk of the document for what that hides, as a command that
    // makes layers of its own sets them out; nothing is asked or redrawn.
    // False while a symbol is edited.
    bool IsolateLayerWith(uint16_t id, const std::vector<uint16_t>& alsoShown);
    // Deselects the selected entities on layers not visible.
    void UpdateSelection();
    // UpdateSelection and UpdateLayerExtents in one walk of the document,
    // entity by entity. Given the layers visible before a change of their
    // visibility (by id), only entities on layers shown since are measured:
    // the boxes of those on layers that stayed shown are kept up to date.
    void UpdateSelectionAndExtents(const std::vector<char>* wasVisible = nullptr);

    // Presets.
    void ClearPresets() { m_presets.clear(); }
    void AddPreset(const LAYPreset& preset) { m_presets.push_back(preset); }
    void AddDefaultPreset();
    int FindPreset(const std::string& name) const;
    void FillPreset(LAYPreset& preset) const;
    void UpdateCurrentPreset(bool onlyDefault);
    void LoadPreset(const std::string& name, bool repaint);
    void RenamePreset(const std::string& name, const char* newName);
    void ReplacePreset(const std::string& name, const LAYPreset& preset);
    void DeletePreset(const std::string& name);
    const std::vector<LAYPreset>& Presets() const { return m_presets; }
    const std::string& CurrentPreset() const { return m_currentPreset; }

    // Storage: the writer calls WriteLayers without a file before the
    // entities and with it after them; the reader calls ReadLayers after the
    // entities, links and views.
    short WriteLayers(FileStream file, char channel, short level);
    // `found`, when given, tells what the read of the entities after
    // `lastBefore` found of them.
    short ReadLayers(FileStream file, char channel, EntData* lastBefore, short level, const char* importName,
                     short remapEntities, const ENT_RecordsFound* found = nullptr);
    short WritePresets(FileStream file, char channel);
    short ReadPresets(FileStream file, char channel, const IdMapper& ids);

protected:
    virtual void _AddDefaultLayers(const char* unused);

private:
    void deleteBranch(LayerItem* item, bool touchEntities);
    // Marks the entities of the deleted layer ids deleted (owned ones move to
    // the work layer), each recorded for undo; with `commandOpen` into the
    // command the caller holds open, else into one opened when needed.
    void markBranchEntities(const std::vector<bool>& deleted, bool commandOpen);
    void deleteAllItems(bool touchEntities);
    bool matches(const LayerItem* item, unsigned int typeMask, uint16_t scope) const;
    long countEntities(uint16_t id, long* own) const;
    void afterStep();
    bool inheritedBit(uint16_t id, uint32_t bit, short* own, short* byParent) const;
    std::string uniqueName(const std::string& stem, uint16_t& number, unsigned int typeMask, short descend,
                           uint16_t scope) const;
    short writeCurrent(FileStream file, char channel, short level);
    short readCurrent(FileStream file, char channel, short level, uint16_t parent, uint16_t importLayer,
                      IdMapper& ids, uint16_t* fileWork, uint16_t* fileDim, bool* hadPresets);
    short readLegacy(FileStream file, char channel, uint16_t parent, uint16_t importLayer, IdMapper& ids,
                     uint16_t* fileWork);
    void remapReadEntities(EntData* lastBefore, uint16_t importLayer, short remapEntities, const IdMapper& ids,
                           const ENT_RecordsFound* found);

    std::vector<std::unique_ptr<LayerItem>> m_items;
    uint16_t m_work = LAYER_None;
    uint16_t m_dimLayer = LAYER_None;
    std::vector<LAYPreset> m_presets;
    std::string m_currentPreset;
};

// The active document's layers; null when no document is open.
extern LayerClass* layerlist;

// Tells dialogs and windows that layers changed (kind 1 added or rebuilt,
// 2 deleted, 4 renamed, 8 visibility or work layer, 16 locked, 32 unlocked,
// 64 colour set, 128 colour off, 512 selectability).
// For kind 8 (visibility), `wasVisible` may give the layers visible before
// the change, by id: only entities on layers shown since are measured again.
void LAYER_NotifyChange(unsigned int kind, short flag, const std::vector<char>* wasVisible = nullptr);
// Display data and extents of every shown entity again.
void UpdateLayerExtents();
// The same for one entity.
void LAYER_UpdateEntityExtents(EntData* e);
void LAYER_Init();

// The layer id an entity record carries in the file: its slot number while
// a legacy document (format level below 6) is being written, else the id.
uint16_t LAYER_FileLayerId(uint16_t id);

// Bounds of what a document may hold: ids run to 0xFFFE (0xFFFF is none),
// and a read layer tree nests at most this deep.
inline constexpr long LAYER_MaxItems = 0xFFFF;
inline constexpr int LAYER_MaxReadDepth = 256;
