// The database filler's framework: the order of the phases, which entities
// the export takes, the line-type, layer and block tables, the dispatch by
// entity kind and the properties every drawing entity gets.
#include "exchange/dxf_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "annotation/symbol.h"
#include "base/encodings.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/units.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "exchange/entity_queries.h"
#include "ui/progress_dialog.h"

namespace {

constexpr const char* kFillerSource = "files/DbFiller";

// Texts of the progress dialog.
constexpr unsigned kWritingDwgText = 5802;
constexpr unsigned kWritingDxfText = 5803;
constexpr unsigned kLinetypesText = 5804;
constexpr unsigned kLayersText = 5805;
constexpr unsigned kBlocksText = 5806;
constexpr unsigned kEntitiesText = 5807;

// The drawing format's line weights, hundredths of a millimetre.
constexpr int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The layer's own colour index (the first ten entries of the colour table)
// and the drawing's colour index for it; 7 (white) for any other.
constexpr struct {
    unsigned char document;
    short drawing;
} kLayerColours[] = {{2, 1}, {3, 5}, {4, 3}, {5, 4}, {7, 6}, {8, 2}};

short layerColourIndex(unsigned char documentIndex)
{
    for (const auto& c : kLayerColours)
        if (c.document == documentIndex)
            return c.drawing;
    return 7;
}

bool isSymbolDefinition(const EntData* e)
{
    return e->m_flags.type == ENT_SYMBOL && e->m_flags.subType == SYMBOL_KindDefinition;
}

bool isSymbolInstance(const EntData* e)
{
    return e->m_flags.type == ENT_SYMBOL && e->m_flags.subType == SYMBOL_KindInstance;
}

// Collects a definition's members in link order.
short collectMember(EntData* member, void* user)
{
    static_cast<std::vector<EntData*>*>(user)->push_back(member);
    return 1;
}

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Whether every number of the entity's geometry is one: the writer would
// put 0 for any other, and the entity would stand somewhere it never was.
bool finiteGeometry(const dxf::Entity& e)
{
    if (!finite(e.normal))
        return false;
    for (int k = 0; k < 4; ++k)
        if (!finite(e.p[k]) || !std::isfinite(e.d[k]))
            return false;
    if (!e.x)
        return true;
    const dxf::EntityData& x = *e.x;
    const auto allFinite = [](const auto& values, auto test) { return std::all_of(values.begin(), values.end(), test); };
    const auto number = [](double v) { return std::isfinite(v); };
    return allFinite(x.vertices, [](const dxf::Vertex& v) { return finite(v.point); }) &&
           allFinite(x.controlPoints, finite) && allFinite(x.fitPoints, finite) && allFinite(x.points, finite) &&
           allFinite(x.knots, number) && allFinite(x.weights, number);
}

// The name cut to at most `room` bytes, never inside a UTF-8 character.
std::string cutName(const std::string& name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

} // namespace

DbFiller::DbFiller() = default;

DbFiller::~DbFiller() = default;

void DbFiller::progress(double second, long item, bool force)
{
    if (!progress_)
        return;
    // The coarse clock (a few milliseconds fine) is asked for every entity
    // at little cost, and is fine enough for ten updates a second.
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const long long now = (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
    if (!force && now - lastProgress_ < 100)
        return;
    lastProgress_ = now;
    // The label names the entity being converted; it is made only when shown.
    if (item >= 0)
        progress_->SetLabel2((entitiesLabel_ + std::to_string(item)).c_str());
    progress_->SetProgressVal2(second);
}

bool DbFiller::_CanBeAdded(const EntData* entity, short mode)
{
    if (entity == nullptr)
        return false;
    const FlagData& f = entity->m_flags;
    if (isSymbolDefinition(entity))
        return f.deleted == 0;
    // A part's history container is a copy of its last solid, kept for the
    // feature tree: the solid itself is written.
    constexpr unsigned char kHistoryContainer = 53;
    if (f.IsType(ENT_SOLID) && f.subType == kHistoryContainer)
        return false;
    if (mode == 3)
        return entity->CheckFlags() && f.selected != 0;
    return f.deleted == 0 && f.ownerKind == 0 && f.owningViewId == 0;
}

short DXF_ExportingAcisData(short mode)
{
    if (thelist == nullptr)
        return 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        const EntData* e = el->Data();
        if (!DbFiller::_CanBeAdded(e, mode))
            continue;
        const EntType t = e->m_flags.type;
        if (t == ENT_SOLID || t == ENT_FREEFORM_SURFACE || t == ENT_KERNEL_CURVE || t == ENT_SURFACE)
            return 1;
    }
    return 0;
}

void DbFiller::fillDatabase(dxf::Database* db, short mode, bool writingDwg)
{
    if (db == nullptr)
        return;
    db_ = db;
    // One walk of the document: the entities that the mode takes, and the
    // symbol definitions, whose blocks come before them.
    // Group members count for their layers, which the document counts for
    // no layer.
    std::vector<EntData*> taken;
    std::vector<EntData*> definitions;
    std::unordered_set<uint16_t> memberLayers;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.deleted == 0 && isSymbolDefinition(e))
                definitions.push_back(e);
            else if (_CanBeAdded(e, mode))
                taken.push_back(e);
            else if (e->m_flags.deleted == 0 && e->m_flags.ownerKind == 2)
                memberLayers.insert(e->LayerId());
        });
    zeroWidths_ = 0;
    notNumbers_ = 0;
    selfContainingGroups_ = 0;
    selfContainingSymbols_ = 0;
    colours_.clear();
    lastWidth_ = 0.0f;
    if (showProgress) {
        progress_ = std::make_unique<qozProgressDlgC>(QOZ_PROGRESS_SECOND_BAR, 0, 0);
        progress_->Manage();
        progress_->SetLabel1(ISTR_Text(writingDwg ? kWritingDwgText : kWritingDxfText).c_str());
        progress_->SetProgressVal1(0.25);
        progress_->SetLabel2(ISTR_Text(kLinetypesText).c_str());
        progress_->SetProgressVal2(0);
    }
    addLinetypes();
    if (progress_) {
        progress_->SetProgressVal1(0.5);
        progress_->SetLabel2(ISTR_Text(kLayersText).c_str());
        progress_->SetProgressVal2(0);
    }
    addLayers(memberLayers);
    if (progress_) {
        progress_->SetProgressVal1(0.75);
        progress_->SetLabel2(ISTR_Text(kBlocksText).c_str());
        progress_->SetProgressVal2(0);
    }
    addBlocks(definitions);
    const double total = double(std::max<std::size_t>(1, taken.size()));
    entitiesLabel_ = ISTR_Text(kEntitiesText);
    const dxf::BlockId model = db->modelSpaceId();
    for (std::size_t k = 0; k < taken.size(); ++k) {
        progress(double(k + 1) / total, long(k), k + 1 == taken.size());
        AddEntity(model, taken[k]);
    }
    // What was met on the way, one log line each with its count.
    const struct {
        long count;
        const char* before;
        const char* after;
    } notes[] = {
        {zeroWidths_, "Error width found (", " entities without a line width)"},
        {notNumbers_, "Entities left out (", "): their geometry holds values that are not numbers"},
        {selfContainingSymbols_, "Symbols contain themselves (", " instances): those instances were left out of the blocks"},
        {selfContainingGroups_, "A group contains itself (", " times): its members were written once"},
    };
    for (const auto& note : notes)
        if (note.count > 0) {
            const std::string line = note.before + std::to_string(note.count) + note.after;
            MSGLOG_AddErrorMsg(line.c_str(), kFillerSource, __LINE__);
        }
    if (progress_) {
        progress_->Unmanage();
        progress_.reset();
    }
    db_ = nullptr;
}

// ---- Tables

std::string DbFiller::uniqueName(const std::string& name, NameCounters& counters,
                                 const std::function<bool(const std::string&)>& taken, std::size_t longest)
{
    const std::string base = cutName(name, longest);
    if (!taken(base))
        return base;
    int& tries = counters[dxf::tableKey(base)];
    for (;;) {
        ++tries;
        const std::string suffix = tries <= 3 ? std::string(std::size_t(tries), '_') : "_" + std::to_string(tries);
        // The counter goes at the end of the name, cut further to make room.
        const std::string candidate = cutName(base, longest > suffix.size() ? longest - suffix.size() : 0) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

std::size_t DbFiller::longestName() const { return version <= dxf::Version::AC1009 ? 31 : 255; }

void DbFiller::addLinetypes()
{
    db_->header.ltScale = scaleFactor;
    continuous_ = db_->linetypes.find("CONTINUOUS");
    lineTypes_.clear();
    NameCounters counters;
    const auto taken = [this](const std::string& name) { return bool(db_->linetypes.find(name)); };
    const short n = LFM_GetTableSize();
    const double total = double(std::max<short>(1, n));
    for (short i = 0; i < LFM_GetTableSize(); ++i) {
        progress((i + 1) / total);
        lineTypes_.push_back(dxf::LinetypeId{});
        // Pattern 0 is the solid line: CONTINUOUS, which every drawing has.
        if (i == 0) {
            lineTypes_.back() = continuous_;
            continue;
        }
        char name[256] = {};
        char sample[256] = {};
        if (LFM_GetInfo(i, name, sample) == 0)
            continue;
        std::string text(name);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        text = cleanBlockName(text);
        if (text.empty())
            text = "Pattern" + std::to_string(i);
        double params[10] = {};
        LFM_GetParams(i, 1.0, params);
        const int count = std::clamp(int(params[0]), 0, 9);
        dxf::Linetype lt;
        lt.name = uniqueName(text, counters, taken, longestName());
        std::string description(sample);
        description.erase(std::remove(description.begin(), description.end(), '\r'), description.end());
        lt.description = SystemToUTF8(description);
        for (int k = 0; k < count; ++k) {
            dxf::Dash d;
            d.length = std::isfinite(params[k + 1]) ? params[k + 1] : 0.0;
            lt.dashes.push_back(d);
        }
        lineTypes_.back() = db_->linetypes.add(std::move(lt));
    }
}

std::string DbFiller::cleanLayerName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool keep = (u < 128 && std::isalnum(u)) || c == '$' || c == '-' || c == '_';
        if (!keep)
            c = '_';
    }
    if (out == "0")
        out = "0_";
    if (out.empty())
        out = "_";
    return out;
}

std::string DbFiller::cleanBlockName(const std::string& name)
{
    static const char kRefused[] = "\"<>/\\:;?*|,='";
    std::string out;
    for (char c : name)
        if (std::strchr(kRefused, c) == nullptr && static_cast<unsigned char>(c) >= 32)
            out.push_back(c);
    return SystemToUTF8(out);
}

void DbFiller::addLayers(const std::unordered_set<uint16_t>& memberLayers)
{
    layersMap_.clear();
    if (layerlist == nullptr)
        return;
    NameCounters counters;
    const auto taken = [this](const std::string& name) { return bool(db_->layers.find(name)); };
    const double total = double(std::max(1L, layerlist->LayerQtyUser(1, LAYER_None)));
    // Whether each layer holds entities, its sub-layers' counting: one walk
    // of the document for every layer.
    std::vector<long> held;
    layerlist->GetEntityCounts(held);
    long k = 0;
    for (uint16_t id = layerlist->FindFirst(2, 1, LAYER_None); id != LAYER_None; id = layerlist->FindNext(id, 2, 1, LAYER_None)) {
        progress(++k / total);
        if ((id >= held.size() || held[id] == 0) && memberLayers.count(id) == 0)
            continue;
        char full[256] = {};
        layerlist->GetFullName(id, full, sizeof full);
        dxf::Layer layer;
        layer.name = uniqueName(cleanLayerName(full), counters, taken, longestName());
        short colour = 7;
        if (layerlist->IsUseColor(id)) {
            unsigned char index = 0, own = 0;
            colour = layerlist->GetColor(id, index, &own) ? layerColourIndex(own) : 3;
        }
        const kxLineFont pen = layerlist->GetFont(id);
        const unsigned char pattern = pen.GetLineStyle();
        layer.linetype = pattern < lineTypes_.size() ? lineTypes_[pattern] : continuous_;
        if (!layer.linetype)
            layer.linetype = continuous_;
        short own = 1;
        layerlist->IsVisible(id, &own);
        layer.colorIndex = own != 0 ? colour : -colour;
        layersMap_[id] = db_->layers.add(std::move(layer));
    }
}

void DbFiller::addBlocks(const std::vector<EntData*>& definitions)
{
    // The definitions' names and base points are read some definitions
    // ahead of their turn: in a large document each would be a trip to memory.
    // (Written out where it is used: a function of prefetches alone is
    // taken for one without effect, and its calls are dropped.)
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < kAhead && k < definitions.size(); ++k) {
        __builtin_prefetch(definitions[k]);
        __builtin_prefetch(static_cast<const SymbolClass*>(definitions[k])->SymbolName());
    }
    blocks_.clear();
    NameCounters counters;
    const auto taken = [this](const std::string& name) { return bool(db_->blocks.find(name)); };
    const dxf::LayerId layerZero = db_->layers.find("0");
    const double total = double(std::max<std::size_t>(1, definitions.size()));
    std::vector<std::pair<EntData*, dxf::BlockId>> made;
    made.reserve(definitions.size());
    db_->blocks.reserve(db_->blocks.size() + definitions.size());
    blocks_.reserve(definitions.size());
    for (std::size_t k = 0; k < definitions.size(); ++k) {
        if (k + kAhead < definitions.size()) {
            const auto* later = static_cast<const SymbolClass*>(definitions[k + kAhead]);
            __builtin_prefetch(later);
            __builtin_prefetch(later->SymbolName());
        }
        progress(double(k + 1) / total);
        EntData* const entity = definitions[k];
        Pt3D base;
        char name[128] = {};
        if (kx_Symbol(&base, name, sizeof name, static_cast<SymbolClass*>(entity)) != 0)
            continue;
        std::string clean = cleanBlockName(name);
        if (clean.empty())
            clean = "Symbol";
        dxf::BlockRecord record;
        record.name = uniqueName(clean, counters, taken, longestName());
        record.basePoint = scaled(base);
        record.layer = layerZero;
        const dxf::BlockId id = db_->blocks.add(std::move(record));
        blocks_.emplace(entity, id);
        made.emplace_back(entity, id);
    }
    // The members, once every block exists (a member may be an instance of
    // another symbol), each block's as its links are read. Only an instance
    // can close a loop of blocks: the loops are looked for once, at the
    // first instance met, and a document without nested symbols never
    // walks its blocks twice.
    std::vector<EntData*> members;
    std::unordered_set<const EntData*> cycles;
    bool cyclesFound = false;
    for (const auto& [def, id] : made) {
        members.clear();
        LINK_ForEachChild(def, LINK_SYMBOL, collectMember, &members);
        for (EntData* member : members) {
            if (member == nullptr || member->m_flags.deleted != 0 || member == def)
                continue;
            if (!cyclesFound && isSymbolInstance(member)) {
                cycles = referencesInCycles(made);
                cyclesFound = true;
            }
            if (cycles.count(member) == 0)
                AddEntity(id, member);
        }
    }
    selfContainingSymbols_ += long(cycles.size());
}

std::unordered_set<const EntData*>
DbFiller::referencesInCycles(const std::vector<std::pair<EntData*, dxf::BlockId>>& made) const
{
    // The instances among the members lead from block to block; a depth-first
    // walk finds each instance that leads back to a block still being walked.
    std::vector<std::vector<EntData*>> members(made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        LINK_ForEachChild(made[i].first, LINK_SYMBOL, collectMember, &members[i]);
    std::unordered_set<const EntData*> cycles;
    std::unordered_map<const EntData*, std::size_t> indexOf;
    for (std::size_t i = 0; i < made.size(); ++i)
        indexOf.emplace(made[i].first, i);
    auto target = [&](EntData* member) -> long {
        if (member == nullptr || member->m_flags.deleted != 0 || !isSymbolInstance(member))
            return -1;
        SymbolClass* symbol = SYMBOL_Cast(member);
        const SymbolClass* def = symbol != nullptr ? SYMBOL_DefinitionOf(symbol) : nullptr;
        auto found = def != nullptr ? indexOf.find(def) : indexOf.end();
        return found != indexOf.end() ? long(found->second) : -1;
    };
    enum : unsigned char { kNew, kOpen, kDone };
    std::vector<unsigned char> state(made.size(), kNew);
    // The walk's path: a block and the next of its members to follow.
    std::vector<std::pair<std::size_t, std::size_t>> path;
    for (std::size_t start = 0; start < made.size(); ++start) {
        if (state[start] != kNew)
            continue;
        state[start] = kOpen;
        path.emplace_back(start, 0);
        while (!path.empty()) {
            auto& [block, next] = path.back();
            if (next == members[block].size()) {
                state[block] = kDone;
                path.pop_back();
                continue;
            }
            EntData* member = members[block][next++];
            const long to = target(member);
            if (to < 0)
                continue;
            if (state[std::size_t(to)] == kOpen) {
                cycles.insert(member);
            } else if (state[std::size_t(to)] == kNew) {
                state[std::size_t(to)] = kOpen;
                path.emplace_back(std::size_t(to), 0);
            }
        }
    }
    return cycles;
}

// ---- Entities

int DbFiller::_ConvertLineWeight(double w)
{
    if (!(w > 0) && !(w < 0))
        return 0;
    if (w > 0)
        w = -UNIT_ConvertFrom(w, 10);
    const double v = UNIT_ConvertTo(-w, 4) * 100.0;
    int best = kLineWeights[0];
    for (int lw : kLineWeights)
        if (std::fabs(lw - v) < std::fabs(best - v))
            best = lw;
    return best;
}

void DbFiller::_SetEntityProperties(const EntData* entity, dxf::Entity& out)
{
    if (entity == nullptr)
        return;
    RGB8 rgb{};
    if (kx_colorEntity(entity, &rgb) == 0) {
        // The nearest colour index is a search of the palette: once a colour.
        const std::uint32_t key = (std::uint32_t(rgb.red) << 16) | (std::uint32_t(rgb.green) << 8) | rgb.blue;
        auto known = colours_.find(key);
        if (known == colours_.end())
            known = colours_.emplace(key, dxf::Color::fromRgb(rgb.red, rgb.green, rgb.blue)).first;
        out.color = known->second;
    }
    auto layer = layersMap_.find(entity->LayerId());
    out.layer = layer != layersMap_.end() ? layer->second : db_->layers.find("0");
    const kxLineFont& pen = entity->m_flags.pen;
    const unsigned char pattern = pen.GetLineStyle();
    // The solid pattern is CONTINUOUS, so that a solid entity on a dashed
    // layer stays solid.
    if (pattern < lineTypes_.size())
        out.linetype = lineTypes_[pattern];
    const float w = pen.GetWidth();
    if (w == 0.0f)
        ++zeroWidths_;
    else if (version >= dxf::Version::AC1015) {
        if (w != lastWidth_) {
            lastWidth_ = w;
            lastWeight_ = _ConvertLineWeight(w);
        }
        out.lineWeight = lastWeight_;
    }
}

dxf::EntityId DbFiller::insert(dxf::BlockId block, const EntData* entity, dxf::Entity&& out)
{
    if (!finiteGeometry(out)) {
        ++notNumbers_;
        return dxf::EntityId{};
    }
    _SetEntityProperties(entity, out);
    return db_->appendEntity(block, std::move(out));
}

void DbFiller::AddEntity(dxf::BlockId block, EntData* entity)
{
    if (entity == nullptr || db_ == nullptr)
        return;
    switch (entity->m_flags.type) {
    case ENT_SURFACE:
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE:
    case ENT_KERNEL_CURVE: addAcisData(block, entity); break;
    case ENT_MESH: addMesh(block, entity, entity); break;
    case ENT_TEXT: addText(block, entity); break;
    case ENT_POLYGON: addPolygon(block, entity); break;
    case ENT_POINT: addPoint(block, entity); break;
    case ENT_LINE: addLine(block, entity); break;
    case ENT_CIRCLE: addCircle(block, entity); break;
    case ENT_CONIC: addConic(block, entity); break;
    case ENT_SPLINE:
    case ENT_BSPLINE: addSpline(block, entity); break;
    case ENT_ELLIPSE: addEllipse(block, entity); break;
    case ENT_GROUP: addGroup(block, entity); break;
    case ENT_DRAWING_VIEW: addAuxview(block, entity); break;
    case ENT_DIMENSION: addDimension(block, entity); break;
    case ENT_HATCH: addHatch(block, entity); break;
    case ENT_SYMBOL:
        if (entity->m_flags.subType == SYMBOL_KindInstance)
            addSymbolInstance(block, entity);
        break;
    default: break;
    }
}

void DbFiller::addSymbolInstance(dxf::BlockId block, EntData* entity)
{
    SymbolClass* symbol = SYMBOL_Cast(entity);
    SymbolClass* def = symbol != nullptr ? SYMBOL_DefinitionOf(symbol) : nullptr;
    if (def == nullptr || entity->GetNumDefPts() < 1)
        return;
    auto found = blocks_.find(def);
    const dxf::BlockRecord* record = found != blocks_.end() ? db_->blocks.get(found->second) : nullptr;
    if (record == nullptr)
        return;
    const SymbolInfo& info = symbol->Info();
    dxf::Entity ref = db_->newEntity(dxf::Kind::BlockReference);
    ref.data().name = record->name;
    ref.p[0] = scaled(entity->GetPts(0));
    Pt3D scales = info.scale;
    double degrees = info.rotation.z;
    if (entity->GetNumDefPts() >= 2) {
        const Pt3D dir = entity->GetPts(1) - entity->GetPts(0);
        degrees = std::atan2(dir.y, dir.x) * 180.0 / M_PI;
    } else if (info.mirror == 1) {
        // A half turn about the definition's Y axis: x (and z) change sign.
        scales.x = -scales.x;
        scales.z = -scales.z;
    } else if (info.mirror == 2 || info.mirror == 3) {
        scales.y = -scales.y;
        scales.z = -scales.z;
    }
    ref.p[1] = scales;
    ref.d[0] = degrees * M_PI / 180.0;
    insert(block, entity, std::move(ref));
}
