// The layer list inside documents: the current record (tree in pre-order
// with presets) and the legacy 256-slot table of old format levels; reading
// maps the file's ids onto the receiving document's layers and puts every
// read entity on an existing layer. Also the layer presets.
#include <bitset>
#include <cstdio>
#include <cstring>

#include "base/international_strings.h"
#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"

namespace {

constexpr unsigned kUnassignedEntry = 745;
constexpr unsigned kDefaultStemEntry = 2112;
constexpr unsigned kNewWorkLayerEntry = 3001;
constexpr unsigned kDefaultPresetEntry = 6054;
constexpr const char* kSourceFile = "entities/core/layers";
constexpr int kLegacySlots = 256;
constexpr unsigned char kCurrentFormMark = 255;
constexpr unsigned char kSketchSubType = 237;

void logError(const char* text) { MSGLOG_AddErrorMsg(text, kSourceFile, __LINE__); }

bool cutShort(FileStream file, char kind) { return ENT_ReadFellShort(file, kind); }

// The empty view record: its version alone.
class EmptyViewRecord : public LAYViewRecord {
public:
    std::unique_ptr<LAYViewRecord> Clone() const override { return std::make_unique<EmptyViewRecord>(); }
    short Write(FileStream file, char kind) const override
    {
        if (file == nullptr) return 0;
        FILEIO_write_short(file, kind, 1);
        return 1;
    }
    short Read(FileStream file, char kind) override
    {
        if (file == nullptr) return 0;
        return FILEIO_read_short(file, kind) >= 1 ? 1 : 0;
    }
};

std::unique_ptr<LAYViewRecord> newViewRecord()
{
    if (LAYER_Hooks().makeViewRecord != nullptr)
        if (auto record = LAYER_Hooks().makeViewRecord()) return record;
    return std::make_unique<EmptyViewRecord>();
}

// The legacy table between the two calls of a legacy write.
struct LayInfo {
    short workSlot = 0;
    unsigned char visible[kLegacySlots] = {};
    unsigned char empty[kLegacySlots] = {};
    std::string names[kLegacySlots];
    unsigned char locked[kLegacySlots] = {};
    unsigned char colours[kLegacySlots] = {};
    std::unordered_map<uint16_t, uint16_t> slotOf;
};

// At namespace scope (constant-initialized, empty until a legacy write
// begins) rather than a function's static, so that the look at it every
// entity record's write makes needs no first-use guard.
std::unique_ptr<LayInfo> gLegacyTable;

std::unique_ptr<LayInfo>& legacyTable() { return gLegacyTable; }

void beep()
{
    if (ENT_Hooks().beep != nullptr) ENT_Hooks().beep(0);
}

template <class F>
void forEachEntityOf(EntListClass* list, F&& f)
{
    if (list == nullptr) return;
    for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data() != nullptr) f(el->Data());
}

// Whether a count read from the file can be met by what is left of it,
// each item taking at least `minBytes`.
bool countFits(FileStream file, long count, long minBytes)
{
    if (count < 0) return false;
    const long left = FILEIO_BytesLeft(file);
    return left < 0 || count <= left / (minBytes > 0 ? minBytes : 1);
}

}  // namespace

uint16_t LAYER_FileLayerId(uint16_t id)
{
    const auto& table = legacyTable();
    if (table == nullptr) return id;
    auto found = table->slotOf.find(id);
    return found != table->slotOf.end() ? found->second : id;
}

bool IdMapper::Find(uint16_t fileId, uint16_t* docId) const
{
    auto found = m_pairs.find(fileId);
    if (found == m_pairs.end()) return false;
    if (docId != nullptr) *docId = found->second;
    return true;
}

uint16_t IdMapper::Map(uint16_t id) const
{
    uint16_t mapped = id;
    Find(id, &mapped);
    return mapped;
}

// LayerItem records.

short LayerItem::WriteRecord(FileStream file, char kind, short level) const
{
    const short version = level < 9 ? 1 : 4;
    return FILEIO_write_record(file, kind, "LayerItem", [&] {
        FILEIO_write_short(file, kind, version);
        FILEIO_write_string(file, kind, std::string(m_name != nullptr ? m_name.get() : ""));
        FILEIO_write_long(file, kind, id);
        for (const LayerItem* link : {parent, prev, next, child})
            FILEIO_write_pointer(file, kind, link != nullptr ? 1u : 0u);
        RGB8_Write(m_colour, file, kind);
        m_flags.Write(file, kind);
        FILEIO_write_string(file, kind, std::string());
        if (version >= 4) {
            m_pen.Write(file, kind, 6);
            FILEIO_write_bool(file, kind, m_assignStyle != 0);
            FILEIO_write_short(file, kind, m_sheet);
        }
    });
}

short LayerItem::Read(FileStream file, char kind, ReadInfo& info)
{
    if (file == nullptr) return 0;
    short ok = 0;
    FILEIO_read_record(file, kind, [&] {
        const short version = FILEIO_read_short(file, kind);
        if (version <= 0 || cutShort(file, kind)) return;
        const std::string name = FILEIO_read_string(file, kind);
        SetName(name.c_str());
        const long fileId = FILEIO_read_long(file, kind);
        info.fileId = fileId >= 0 && fileId < LAYER_None ? static_cast<uint16_t>(fileId) : LAYER_None;
        info.parent = FILEIO_read_pointer(file, kind) != 0;
        info.prev = FILEIO_read_pointer(file, kind) != 0;
        info.next = FILEIO_read_pointer(file, kind) != 0;
        info.child = FILEIO_read_pointer(file, kind) != 0;
        RGB8_Read(m_colour, file, kind);
        if (!m_flags.Read(file, kind)) return;
        FILEIO_read_string(file, kind);
        if (version > 1) m_pen.Read(file, kind, 6);
        if (version > 2) m_assignStyle = FILEIO_read_bool(file, kind) ? 1 : 0;
        if (version > 3) m_sheet = static_cast<unsigned char>(FILEIO_read_short(file, kind));
        ok = cutShort(file, kind) ? 0 : 1;
    });
    return ok;
}

short LayerItem::Write(FileStream file, char kind, short level) const
{
    if (file == nullptr) return 0;
    // Pre-order without recursion: this record, its sub-tree, then its next
    // siblings with theirs.
    const LayerItem* top = parent;
    for (const LayerItem* item = this; item != nullptr;) {
        item->WriteRecord(file, kind, level);
        if (item->child != nullptr) {
            item = item->child;
            continue;
        }
        while (item != nullptr && item != top && item->next == nullptr) item = item->parent;
        item = item != nullptr && item != top ? item->next : nullptr;
    }
    return 1;
}

// Presets.

LAYPreset::LAYPreset(const char* name) : m_name(name != nullptr ? name : ""), m_view(newViewRecord()) {}

LAYPreset::LAYPreset(const LAYPreset& other)
    : m_visible(other.m_visible), m_work(other.m_work), m_name(other.m_name), m_view(other.m_view->Clone())
{
}

LAYPreset& LAYPreset::operator=(const LAYPreset& other)
{
    if (this == &other) return *this;
    m_visible = other.m_visible;
    m_work = other.m_work;
    m_name = other.m_name;
    m_view = other.m_view->Clone();
    return *this;
}

void LAYPreset::SetVisible(uint16_t id, bool on)
{
    if (id == LAYER_None) return;
    if (on) m_visible.insert(id);
    else m_visible.erase(id);
}

void LAYPreset::SetWork(uint16_t id)
{
    if (id == m_work) return;
    m_visible.erase(m_work);
    m_work = id;
    SetVisible(id, true);
}

void LAYPreset::Reset()
{
    m_visible.clear();
    m_work = LAYER_None;
}

void LAYPreset::Update()
{
    if (layerlist == nullptr) return;
    bool workDropped = false;
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (layerlist->LayerExists(*it)) {
            ++it;
            continue;
        }
        if (*it == m_work) workDropped = true;
        it = m_visible.erase(it);
    }
    if (!layerlist->LayerExists(m_work)) workDropped = true;
    if (workDropped) {
        m_work = layerlist->GetWork();
        SetVisible(m_work, true);
    }
}

short LAYPreset::Write(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    Update();
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_string(file, kind, m_name);
    FILEIO_write_long(file, kind, m_work);
    FILEIO_write_int(file, kind, static_cast<int>(m_visible.size()));
    for (uint16_t id : m_visible) FILEIO_write_long(file, kind, id);
    m_view->Write(file, kind);
    return 1;
}

short LAYPreset::Read(FileStream file, char kind, const IdMapper& ids)
{
    if (file == nullptr) return 0;
    if (FILEIO_read_short(file, kind) < 1) {
        logError("Layer Preset version is invalid (< 1)");
        return 0;
    }
    m_name = FILEIO_read_string(file, kind);
    // An id the file's layers do not hold is dropped: here it would name
    // an unrelated layer, or none.
    auto mapped = [&](long id) -> uint16_t {
        uint16_t docId = LAYER_None;
        if (id < 0 || id >= LAYER_None || !ids.Find(static_cast<uint16_t>(id), &docId)) return LAYER_None;
        return docId;
    };
    m_work = mapped(FILEIO_read_long(file, kind));
    const int count = FILEIO_read_int(file, kind);
    if (cutShort(file, kind) || !countFits(file, count, 1)) return 0;
    m_visible.clear();
    for (int i = 0; i < count; ++i) SetVisible(mapped(FILEIO_read_long(file, kind)), true);
    if (cutShort(file, kind)) return 0;
    return m_view->Read(file, kind) && !cutShort(file, kind) ? 1 : 0;
}

int LayerClass::FindPreset(const std::string& name) const
{
    if (name.empty()) return -1;
    for (size_t i = 0; i < m_presets.size(); ++i)
        if (m_presets[i].Name() == name) return static_cast<int>(i);
    return -1;
}

void LayerClass::AddDefaultPreset()
{
    const std::string name = ISTR_Text(kDefaultPresetEntry);
    LAYPreset preset(name.c_str());
    FillPreset(preset);
    m_presets.push_back(preset);
    m_currentPreset = name;
}

void LayerClass::FillPreset(LAYPreset& preset) const
{
    preset.Reset();
    for (const auto& item : m_items)
        if (item != nullptr && (IsVisible(item->id) || item->GetBit(LAYER_Visible)))
            preset.SetVisible(item->id, true);
    preset.SetWork(m_work);
    const LayerHooks& h = LAYER_Hooks();
    if (h.haveDrawView != nullptr && h.haveDrawView() && h.getViewData != nullptr) h.getViewData(preset.ViewData());
}

void LayerClass::UpdateCurrentPreset(bool onlyDefault)
{
    if (onlyDefault) {
        const std::string def = ISTR_Text(kDefaultPresetEntry);
        if (m_currentPreset != def) return;
        const int at = FindPreset(def);
        if (at < 0) {
            logError("Current Layer Preset index is invalid (< 0)");
            return;
        }
        FillPreset(m_presets[at]);
        return;
    }
    const int at = FindPreset(m_currentPreset);
    if (at >= 0) FillPreset(m_presets[at]);
}

void LayerClass::LoadPreset(const std::string& name, bool repaint)
{
    if (m_presets.empty()) {
        logError("Layer Preset List is empty");
        return;
    }
    if (name == m_currentPreset) return;
    const int at = FindPreset(name);
    if (at < 0) {
        logError("Layer Preset index is invalid (= -1)");
        return;
    }
    const LayerHooks& h = LAYER_Hooks();
    const bool drawView = h.haveDrawView != nullptr && h.haveDrawView();
    const int leaving = FindPreset(m_currentPreset);
    if (leaving >= 0 && drawView) {
        if (h.getViewData != nullptr) h.getViewData(m_presets[leaving].ViewData());
    } else {
        logError("Current Layer Preset index is invalid (< 1) OR curDrawView == 0");
    }
    m_currentPreset = name;
    LAYPreset& preset = m_presets[at];
    preset.Update();
    for (const auto& item : m_items)
        if (item != nullptr) item->SetBit(preset.GetVisible(item->id) ? 1 : 0, LAYER_Visible);
    SetWork(preset.GetWork());
    if (drawView) {
        if (h.setSheetView != nullptr) h.setSheetView();
        if (h.setViewData != nullptr) h.setViewData(preset.ViewData());
        if (repaint && h.viewChange != nullptr) h.viewChange(1001);
    }
}

void LayerClass::RenamePreset(const std::string& name, const char* newName)
{
    const int at = FindPreset(name);
    if (at < 0) return;
    m_presets[at].Rename(newName);
    m_currentPreset = m_presets[at].Name();
}

void LayerClass::ReplacePreset(const std::string& name, const LAYPreset& preset)
{
    const int at = FindPreset(name);
    if (at >= 0) m_presets[at] = preset;
}

void LayerClass::DeletePreset(const std::string& name)
{
    const int at = FindPreset(name);
    if (at < 0) return;
    m_presets.erase(m_presets.begin() + at);
    if (!m_presets.empty()) m_currentPreset = m_presets.front().Name();
}

short LayerClass::WritePresets(FileStream file, char channel)
{
    if (file == nullptr) return 0;
    FILEIO_write_string(file, channel, m_currentPreset);
    FILEIO_write_int(file, channel, static_cast<int>(m_presets.size()));
    for (LAYPreset& preset : m_presets) preset.Write(file, channel);
    return 1;
}

short LayerClass::ReadPresets(FileStream file, char channel, const IdMapper& ids)
{
    if (file == nullptr) return 0;
    m_presets.clear();
    m_currentPreset = FILEIO_read_string(file, channel);
    if (m_currentPreset.empty()) m_currentPreset = ISTR_Text(kDefaultPresetEntry);
    const int count = FILEIO_read_int(file, channel);
    // Each preset takes at least a few bytes: a count beyond what is left
    // is damage, not a reason to loop.
    if (cutShort(file, channel) || !countFits(file, count, 4)) return 0;
    for (int i = 0; i < count; ++i) {
        LAYPreset preset;
        const short ok = preset.Read(file, channel, ids);
        m_presets.push_back(preset);
        // After a failed preset the stream is out of step: what follows
        // cannot be read as presets.
        if (!ok) return 0;
    }
    return 1;
}

// Writing.

short LayerClass::WriteLayers(FileStream file, char channel, short level)
{
    if (level >= 6) {
        legacyTable().reset();
        return file != nullptr ? writeCurrent(file, channel, level) : 0;
    }
    if (file == nullptr) {
        // First call: number the user layers. Entities keep their ids; their
        // records carry the numbers through LAYER_FileLayerId, so a write
        // that fails half-way leaves the document as it was.
        auto table = std::make_unique<LayInfo>();
        std::fill(std::begin(table->empty), std::end(table->empty), 1);
        std::fill(std::begin(table->colours), std::end(table->colours), 255);
        uint16_t next = 0;
        bool workFound = false;
        for (uint16_t id : FindAll(LAYER_AnyType, 1, LAYER_None)) {
            if (!IsTypeUser(id)) {
                table->slotOf.emplace(id, LAYER_LegacyOtherLayers);
                continue;
            }
            const uint16_t slot = next < LAYER_LegacyOverflowSlot ? next++ : LAYER_LegacyOverflowSlot;
            table->slotOf.emplace(id, slot);
            if (slot < LAYER_LegacyOverflowSlot) {
                table->visible[slot] = IsVisible(id) ? 1 : 0;
                table->empty[slot] = 0;
                table->names[slot] = GetFullName(id, nullptr, 0, '/');
                table->locked[slot] = IsLocked(id) ? 1 : 0;
                unsigned char index = 255;
                if (IsUseColor(id)) GetColor(id, index);
                table->colours[slot] = index;
            }
            // The work layer's own number, or that of its nearest user
            // ancestor: IsWork holds for both, the deepest one comes last.
            if (IsWork(id)) {
                table->workSlot = static_cast<short>(slot);
                workFound = true;
            }
        }
        if (!workFound) table->workSlot = 0;
        bool beeped = false;
        forEachEntityOf(thelist, [&](EntData* e) {
            if (table->slotOf.count(e->LayerId()) != 0) return;
            if (!beeped && e->m_flags.ownerKind == 0 && e->m_flags.deleted == 0) {
                beep();
                beeped = true;
            }
        });
        legacyTable() = std::move(table);
        return 1;
    }
    std::unique_ptr<LayInfo> table = std::move(legacyTable());
    if (table == nullptr) {
        beep();
        return 0;
    }
    FILEIO_write_char(file, channel, 0);
    FILEIO_write_char(file, channel, 0);
    FILEIO_write_short(file, channel, table->workSlot);
    FILEIO_write_short(file, channel, 0);
    FILEIO_write_short(file, channel, 0);
    for (unsigned char v : table->visible) FILEIO_write_char(file, channel, static_cast<char>(v));
    for (unsigned char v : table->empty) FILEIO_write_char(file, channel, static_cast<char>(v));
    for (int i = 0; i < kLegacySlots; ++i) FILEIO_write_pointer(file, channel, table->empty[i] ? 0u : 1u);
    for (unsigned char v : table->locked) FILEIO_write_char(file, channel, static_cast<char>(v));
    for (unsigned char v : table->colours) FILEIO_write_char(file, channel, static_cast<char>(v));
    for (const std::string& name : table->names) {
        if (name.empty()) {
            FILEIO_write_short(file, channel, 0);
            continue;
        }
        const std::string kept = name.substr(0, 32766);
        FILEIO_write_short(file, channel, static_cast<short>(kept.size() + 1));
        FILEIO_write_string(file, channel, kept.c_str(), static_cast<long>(kept.size() + 1));
    }
    return 1;
}

short LayerClass::writeCurrent(FileStream file, char channel, short level)
{
    const short version = level <= 8 ? 1 : (level == 9 ? 2 : 3);
    FILEIO_write_char(file, channel, static_cast<char>(kCurrentFormMark));
    FILEIO_write_start(file, channel, "LayerClass");
    FILEIO_write_short(file, channel, version);
    FILEIO_write_long(file, channel, m_work);
    if (version >= 2) FILEIO_write_long(file, channel, m_dimLayer);
    const LayerItem* root = GetLayerItem(0);
    if (root != nullptr && root->child != nullptr) root->child->Write(file, channel, level);
    if (version >= 3) WritePresets(file, channel);
    FILEIO_write_end(file, channel);
    return 1;
}

// Reading.

short LayerClass::ReadLayers(FileStream file, char channel, EntData* lastBefore, short level, const char* importName,
                             short remapEntities, const ENT_RecordsFound* found)
{
    if (file == nullptr) return 0;
    const unsigned char mark = static_cast<unsigned char>(FILEIO_read_char(file, channel));
    short read = cutShort(file, channel) ? 0 : 1;
    IdMapper ids;
    uint16_t importLayer = LAYER_None;
    if (read && importName != nullptr) {
        const std::string name = MakeUniqueNameUser(importName, 0, 0);
        importLayer = AddLayerUser(name.c_str(), 0, 0);
        if (importLayer == LAYER_None) read = 0;
    }
    const uint16_t parent = importLayer != LAYER_None ? importLayer : 0;
    uint16_t fileWork = LAYER_None;
    uint16_t fileDim = LAYER_None;
    bool hadPresets = false;
    if (read)
        read = mark == kCurrentFormMark && level > 1
                   ? readCurrent(file, channel, level, parent, importLayer, ids, &fileWork, &fileDim, &hadPresets)
                   : readLegacy(file, channel, parent, importLayer, ids, &fileWork);
    // Even after a damaged record the read entities go onto layers that
    // exist: none may keep an id of the file that names no layer here.

    // With an import layer the document keeps its work layer, unless it has
    // none: the read entities need one to fall back on.
    if (importLayer == LAYER_None || !LayerExists(m_work)) {
        uint16_t work = LAYER_None;
        if (importLayer == LAYER_None && fileWork != LAYER_None && ids.Find(fileWork, &work) && LayerExists(work)) {
        } else if ((work = FindFirst(LAYER_TypeUser, 1, LAYER_None)) != LAYER_None) {
        } else if ((work = FindFirst(LAYER_TypeSketch, 1, LAYER_None)) != LAYER_None) {
        } else {
            const std::string name = MakeUniqueNameUser(ISTR_Text(kNewWorkLayerEntry).c_str(), 0, 0);
            work = AddLayerUser(name.c_str(), 0, 0);
            beep();
        }
        SetWork(work);
    }
    if (importLayer == LAYER_None) {
        // A dimension layer the file names but does not hold stays none:
        // an id without a pair would name an unrelated layer here.
        if (fileDim != LAYER_None) {
            uint16_t dim = LAYER_None;
            SetDimLayer(ids.Find(fileDim, &dim) && LayerExists(dim) ? dim : LAYER_None);
        }
    }
    remapReadEntities(lastBefore, importLayer, remapEntities, ids, found);
    if (importLayer != LAYER_None && !remapEntities) {
        std::vector<uint16_t> below = FindAll(LAYER_AnyType, 1, importLayer);
        for (auto it = below.rbegin(); it != below.rend(); ++it) DeleteLayer(*it, 0, 1);
        DeleteLayer(importLayer, 0, 1);
    }
    if (read && !hadPresets) UpdateCurrentPreset(true);
    if (LAYER_Hooks().drawPopups != nullptr) LAYER_Hooks().drawPopups();
    return read;
}

short LayerClass::readCurrent(FileStream file, char channel, short level, uint16_t parent, uint16_t importLayer,
                              IdMapper& ids, uint16_t* fileWork, uint16_t* fileDim, bool* hadPresets)
{
    (void)level;
    FILEIO_read_start(file, channel);
    const short version = FILEIO_read_short(file, channel);
    if (version <= 0 || cutShort(file, channel)) return 0;
    if (importLayer != LAYER_None) ids.Add(0, importLayer);
    auto asId = [](long v) { return v >= 0 && v < LAYER_None ? static_cast<uint16_t>(v) : LAYER_None; };
    *fileWork = asId(FILEIO_read_long(file, channel));
    if (version >= 2) *fileDim = asId(FILEIO_read_long(file, channel));
    if (cutShort(file, channel)) return 0;

    // One frame per open level of the tree: the layer the records go under
    // and whether that layer has a next sibling to read after its children.
    struct Frame {
        uint16_t parent;
        bool parentHasNext;
    };
    std::vector<Frame> frames{{parent, false}};
    bool moreRecords = true;
    while (moreRecords && !frames.empty()) {
        LayerItem scratch(LAYER_TypeUser, nullptr, 0, 0, nullptr, 0);
        LayerItem::ReadInfo info;
        if (!scratch.Read(file, channel, info)) return 0;
        // A type byte that names no layer kind (or the root's) makes a user
        // layer, as a new item given such a type does.
        const unsigned char fileType = scratch.Type();
        const unsigned char type =
            LayerItem::IsValidType(fileType) && fileType != LAYER_TypeRoot ? fileType : LAYER_TypeUser;
        const char* ownName = scratch.GetName(nullptr, 0, 0);
        const uint16_t under = frames.back().parent;
        // A nameless record is named as a nameless new layer is, from the
        // parent's counter: one try per record, not a search from the stem.
        const std::string name = ownName != nullptr ? ownName : "";
        const uint16_t added = AddLayer(type, name.empty() ? nullptr : name.c_str(), under, 0,
                                        scratch.AssignStyle(), &scratch.GetFont(), scratch.Sheet());
        if (added == LAYER_None) return 0;
        if (info.fileId != LAYER_None) ids.Add(info.fileId, added);
        LayerItem* item = GetLayerItem(added);
        // The colour and attribute bits of the file; the type stays the one
        // the layer was made with, and the work bit is the list's own.
        const unsigned char keptType = item->Type();
        const bool wasWork = item->GetBit(LAYER_Work);
        item->CopyAttributes(scratch);
        item->m_flags.value = (item->m_flags.value & ~0xFFu) | keptType;
        item->SetBit(wasWork ? 1 : 0, LAYER_Work);
        if (info.child) {
            if (static_cast<int>(frames.size()) >= LAYER_MaxReadDepth) {
                logError("Layer tree nests too deeply");
                return 0;
            }
            frames.push_back({added, info.next});
            continue;
        }
        if (info.next) continue;
        // The end of a sibling run: climb to the first level whose layer has
        // a next sibling.
        for (;;) {
            const Frame done = frames.back();
            frames.pop_back();
            if (frames.empty()) {
                moreRecords = false;
                break;
            }
            if (done.parentHasNext) break;
        }
    }
    if (version >= 3) {
        if (!ReadPresets(file, channel, ids)) return 0;
        *hadPresets = true;
    }
    FILEIO_read_end(file, channel);
    return 1;
}

short LayerClass::readLegacy(FileStream file, char channel, uint16_t parent, uint16_t importLayer, IdMapper& ids,
                             uint16_t* fileWork)
{
    FILEIO_read_char(file, channel);
    const short workSlot = FILEIO_read_short(file, channel);
    FILEIO_read_short(file, channel);
    FILEIO_read_short(file, channel);
    unsigned char visible[kLegacySlots], locked[kLegacySlots], colours[kLegacySlots];
    bool used[kLegacySlots];
    for (unsigned char& v : visible) v = static_cast<unsigned char>(FILEIO_read_char(file, channel));
    for (int i = 0; i < kLegacySlots; ++i) FILEIO_read_char(file, channel);
    for (bool& u : used) u = FILEIO_read_pointer(file, channel) != 0;
    for (unsigned char& v : locked) v = static_cast<unsigned char>(FILEIO_read_char(file, channel));
    for (unsigned char& v : colours) v = static_cast<unsigned char>(FILEIO_read_char(file, channel));
    if (cutShort(file, channel)) return 0;
    std::vector<std::string> names(kLegacySlots);
    for (std::string& name : names) {
        const short n = FILEIO_read_short(file, channel);
        if (cutShort(file, channel)) return 0;
        if (n <= 0) continue;
        // The whole name, however long, as far as the file holds it.
        if (!countFits(file, n, 1)) return 0;
        std::vector<char> buffer(static_cast<size_t>(n) + 1, 0);
        if (FILEIO_read_string(file, channel, buffer.data(), n) < 0) continue;
        name.assign(buffer.data());
    }
    *fileWork = workSlot >= 0 && workSlot < kLegacySlots ? static_cast<uint16_t>(workSlot) : LAYER_None;
    for (int slot = 0; slot < kLegacySlots; ++slot) {
        if (!used[slot]) continue;
        const unsigned char type = slot == 255 ? LAYER_TypeSymbol : LAYER_TypeUser;
        uint16_t id = LAYER_None;
        if (importLayer == LAYER_None && !names[slot].empty())
            id = FindByName(names[slot].c_str(), LAYER_AnyType, 1, LAYER_None);
        if (id == LAYER_None)
            id = AddLayer(type, names[slot].empty() ? nullptr : names[slot].c_str(), parent, 0, 0, nullptr, 0);
        if (id == LAYER_None) return 0;
        SetLayerBit(id, visible[slot] ? 1 : 0, LAYER_Visible);
        SetLayerBit(id, locked[slot] ? 1 : 0, LAYER_Locked);
        SetColor(id, colours[slot]);
        ids.Add(static_cast<uint16_t>(slot), id);
    }
    return 1;
}

void LayerClass::remapReadEntities(EntData* lastBefore, uint16_t importLayer, short remapEntities,
                                   const IdMapper& ids, const ENT_RecordsFound* found)
{
    if (thelist == nullptr) return;
    auto keepsEveryLayer = [&](const std::bitset<65536>& layers) {
        for (size_t layer = 0; layer < layers.size(); ++layer) {
            uint16_t mapped = LAYER_None;
            if (layers.test(layer) && (!ids.Find(static_cast<uint16_t>(layer), &mapped) || mapped != layer ||
                                       !LayerExists(mapped)))
                return false;
        }
        return true;
    };
    // A whole document of plain geometry (no group, whose change of layer
    // moves its members, no solid, whose sketch holds layer numbers of its
    // own, nothing owned) whose every layer keeps its number here: the walk
    // below would give each entity the layer it has.
    if (found != nullptr && lastBefore == nullptr && remapEntities && importLayer == LAYER_None &&
        !found->anyMayNeedRepair && keepsEveryLayer(found->layers)) {
        ENT_StandingsChangeMany(static_cast<size_t>(thelist->Count()));
        return;
    }
    // The element after the first one holding `lastBefore`, from the list's
    // index rather than a walk of the document the entities were read into.
    EntListElement* first = thelist->SetCurrent(lastBefore);
    const uint16_t fallback = importLayer != LAYER_None ? importLayer : m_work;
    const uint16_t unassignedParent = importLayer != LAYER_None ? importLayer : 0;
    uint16_t unassigned = LAYER_None;
    bool unassignedTried = false;
    std::unordered_map<uint16_t, uint16_t> subLayerOf;
    long leftDimensions = 0;
    uint16_t lastFound = LAYER_None;
    uint16_t lastMapped = LAYER_None;
    // Every entity of a whole document read changes its layer: past the
    // notes' bound the lists take every standing again anyway.
    if (lastBefore == nullptr) ENT_StandingsChangeMany(static_cast<size_t>(thelist->Count()));
    // A walk that reads ahead: a document just read has outgrown the caches.
    thelist->ForEachDataFrom(first, [&](EntData* e) {
        if (!remapEntities) {
            e->ChangeLayer(m_work, nullptr);
            return;
        }
        if (e->m_flags.IsType(ENT_SOLID) && e->m_flags.subType == kSketchSubType &&
            LAYER_Hooks().sketchLayerIds != nullptr)
            if (uint16_t* own = LAYER_Hooks().sketchLayerIds(e))
                for (int i = 0; i < 4; ++i) {
                    // Without a pair the id would name an unrelated layer.
                    uint16_t docId = LAYER_None;
                    own[i] = ids.Find(own[i], &docId) ? docId : LAYER_None;
                }
        const uint16_t old = e->LayerId();
        // An owned entity parked on the symbols' number stays parked (a
        // symbol definition and its members): on a shown layer it would be
        // drawn and picked as loose geometry.
        if (old == LAYER_LegacyOtherLayers && e->m_flags.ownerKind != 0) return;
        // A run of entities on one layer maps as the first of them did:
        // nothing in this walk removes a layer.
        if (old == lastFound && lastFound != LAYER_None) {
            e->ChangeLayer(lastMapped, nullptr);
            return;
        }
        uint16_t mapped = LAYER_None;
        if (ids.Find(old, &mapped) && LayerExists(mapped)) {
            lastFound = old;
            lastMapped = mapped;
            e->ChangeLayer(mapped, nullptr);
            return;
        }
        if (e->m_flags.ownerKind != 0 || e->m_flags.deleted != 0) {
            e->ChangeLayer(fallback, nullptr);
            return;
        }
        if (old == 0 && e->m_flags.IsType(ENT_DIMENSION) && e->m_flags.owningViewId != 0) {
            ++leftDimensions;
            return;
        }
        if (!unassignedTried) {
            unassignedTried = true;
            const std::string name = MakeUniqueNameUser(ISTR_Text(kUnassignedEntry).c_str(), 0, unassignedParent);
            // An empty name (no strings table) gets a generated one.
            unassigned = AddLayerUser(name.c_str(), unassignedParent, 0);
            beep();
        }
        if (unassigned == LAYER_None) {
            e->ChangeLayer(m_work, nullptr);
            return;
        }
        auto known = subLayerOf.find(old);
        uint16_t target = known != subLayerOf.end() ? known->second : LAYER_None;
        if (known == subLayerOf.end()) {
            char name[256];
            std::snprintf(name, sizeof name, "%s_%s_%lu", ISTR_Text(kUnassignedEntry).c_str(),
                          ISTR_Text(kDefaultStemEntry).c_str(), static_cast<unsigned long>(old));
            target = AddLayerUser(name, unassigned, 0);
            if (target == LAYER_None) target = unassigned;
            subLayerOf.emplace(old, target);
        }
        e->ChangeLayer(target, nullptr);
    });
    if (leftDimensions == 0) return;
    for (EntListElement* el = first; el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        EntData* child = nullptr;
        if (e == nullptr || !LINK_GetCLink(e->Links(), LINK_AUXVIEW_DIMENSION, 1, &child) || child == nullptr)
            continue;
        if (LayerExists(child->LayerId())) e->ChangeLayer(child->LayerId(), nullptr);
    }
}
