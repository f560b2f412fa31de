// The DXF import's table reader: line types, layers, blocks and layouts
// of a drawing into line patterns, user layers, symbol definitions and
// program entities, and the ties of the angular dimensions.
#include "exchange/dxf_db_dumper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <utility>

#include "annotation/symbol.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "dialogs/entity_edit_fonts.h"
#include "dimensions/dimension.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "exchange/dxf_dumpers.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "ui/progress_dialog.h"

namespace {

constexpr const char* kModule = "files/DbDumper";
constexpr size_t kNameRoom = 255;
constexpr size_t kMaxDashes = 512;
// Two points are the same when each coordinate differs by less than this.
constexpr double kSamePoint = 1e-6;
// The dialog is redrawn at most this often.
constexpr double kProgressSeconds = 0.1;

enum : unsigned {
    STR_ProgressLayers = 722,
    STR_ProgressLinetypes = 723,
    STR_ProgressBlocks = 730,
    STR_ProgressEntity = 731,
    STR_ProgressDxf = 3195,
    STR_ComplexLinetypesHead = 5731,
    STR_ComplexLinetypesTail = 5732,
    STR_ProgressDwg = 5801,
    STR_UnconvertedKinds = 6529,
    STR_LinetypeNameClash = 6530,
};

void logError(const char* text) { MSGLOG_AddErrorMsg(text, kModule, 0); }

std::string cut(const std::string& s, size_t room) { return s.size() > room ? s.substr(0, room) : s; }

double secondsNow()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE; }

bool same(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint && std::fabs(a.z - b.z) < kSamePoint;
}

// The cells of the index are twice the tolerance wide, so that the points
// within tolerance of a point lie in two cells along each axis (three at
// the rare point just off a cell's middle).
constexpr double kCell = 2 * kSamePoint;

// The cell of a coordinate; far coordinates share the outermost cells,
// where the exact test still decides. The floor is taken by hand, since a
// call of the library's for each line would cost the most of the ties.
long long cellOf(double v)
{
    constexpr double kOuter = 4e18;
    const double t = v * (1 / kCell);
    if (!(t > -kOuter)) return static_cast<long long>(-kOuter);
    if (!(t < kOuter)) return static_cast<long long>(kOuter);
    const long long toZero = static_cast<long long>(t);
    return t < static_cast<double>(toZero) ? toZero - 1 : toZero;
}

// The hashed cell of a point.
std::size_t cellHash(long long x, long long y, long long z)
{
    std::uint64_t h = 0;
    for (long long v : {x, y, z}) {
        h = (h ^ std::uint64_t(v)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return std::size_t(h);
}

// The temporary lines of the dimensions of a block or layout, entered in
// a hashed grid under every cell where the first end of a line that matches
// them may lie, so that the lines need no index of their own: each is
// offered once, in list order, and looks in the one cell of its first end.
class ProbeIndex {
public:
    struct Probe {
        Pt3D p0, p1;
    };
    explicit ProbeIndex(std::vector<Probe> probes) : probes_(std::move(probes)), found_(probes_.size(), nullptr)
    {
        // Some eight cells a direction, two directions a probe: the table
        // is kept at most half full. The filter, some sixty bits an entry,
        // sends few lines whose cell holds no probe on to the table.
        std::size_t size = 1024;
        while (size < 32 * probes_.size()) size *= 2;
        heads_.assign(size, kNone);
        occupied_.assign(size / 2, 0);
        entries_.reserve(16 * probes_.size());
        for (std::size_t k = 0; k < probes_.size(); ++k) {
            enter(k, false);
            enter(k, true);
        }
    }
    // Takes the line for each temporary line that it matches, in either
    // direction, and that no earlier line matched.
    void offer(const Pt3D& start, LineClass* line)
    {
        const std::size_t h = cellHash(cellOf(start.x), cellOf(start.y), cellOf(start.z));
        if (!filtered(h)) return;
        for (std::size_t i = heads_[h & (heads_.size() - 1)]; i != kNone; i = entries_[i].next) {
            const Entry& e = entries_[i];
            const Probe& p = probes_[e.probe];
            if (found_[e.probe] != nullptr) continue;
            const Pt3D& a = e.reversed ? p.p1 : p.p0;
            const Pt3D& b = e.reversed ? p.p0 : p.p1;
            if (same(a, start) && same(b, line->GetPts(1))) found_[e.probe] = line;
        }
    }
    LineClass* found(std::size_t probe) const { return found_[probe]; }

private:
    static constexpr std::size_t kNone = SIZE_MAX;
    // The word and the bit of the filter for a hashed cell.
    std::pair<std::size_t, std::uint64_t> bitOf(std::size_t h) const
    {
        const std::size_t bit = h & (occupied_.size() * 64 - 1);
        return {bit / 64, std::uint64_t(1) << (bit % 64)};
    }
    bool filtered(std::size_t h) const
    {
        const auto [word, bit] = bitOf(h);
        return (occupied_[word] & bit) != 0;
    }
    struct Entry {
        std::size_t probe;
        std::size_t next;
        bool reversed;
    };
    void enter(std::size_t k, bool reversed)
    {
        const Probe& p = probes_[k];
        const Pt3D& start = reversed ? p.p1 : p.p0;
        // A coordinate that is not finite matches no line.
        if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(start.z)) return;
        const double reach = kSamePoint * (1 + 1e-9);
        const long long x0 = cellOf(start.x - reach), x1 = cellOf(start.x + reach);
        const long long y0 = cellOf(start.y - reach), y1 = cellOf(start.y + reach);
        const long long z0 = cellOf(start.z - reach), z1 = cellOf(start.z + reach);
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                for (long long z = z0; z <= z1; ++z) {
                    const std::size_t h = cellHash(x, y, z);
                    const std::size_t slot = h & (heads_.size() - 1);
                    entries_.push_back({k, heads_[slot], reversed});
                    heads_[slot] = entries_.size() - 1;
                    const auto [word, bit] = bitOf(h);
                    occupied_[word] |= bit;
                }
    }

    std::vector<Probe> probes_;
    std::vector<LineClass*> found_;
    std::vector<std::size_t> heads_;
    std::vector<std::uint64_t> occupied_;
    std::vector<Entry> entries_;
};

// The dimension's first and second parents through dimension links.
void dimensionParents(DimenClass* dim, EntData** first, EntData** second)
{
    *first = *second = nullptr;
    LINK_GetPLink(dim->Links(), LINK_DIMENSION, 1, first);
    LINK_GetPLink(dim->Links(), LINK_DIMENSION, 2, second);
}

// Unlinks a temporary line from its dimension and deletes it.
void dropTemporary(EntData* line, DimenClass* dim)
{
    if (line == nullptr) return;
    LINK_RemovePCLink(line, dim);
    delete line;
}

// The blocks that a block's references show (the layouts are no targets).
std::vector<dxf::BlockId> referencedBlocks(const dxf::Database& db, const dxf::BlockRecord& block)
{
    std::vector<dxf::BlockId> out;
    for (dxf::EntityId id : block.entities) {
        const dxf::Entity* e = db.entity(id);
        if (e == nullptr || !dxf::kindIsA(e->kind, dxf::Kind::BlockReference)) continue;
        const dxf::BlockId target = db.blocks.find(e->blockName());
        const dxf::BlockRecord* record = db.blocks.get(target);
        if (record != nullptr && !record->isLayout()) out.push_back(target);
    }
    return out;
}

// The symbol blocks in an order where every block comes after the blocks it
// references, so that each reference finds its definition made (a block
// may reference one defined later in the file). A block that references
// itself, directly or through others, can never be drawn: then the chain
// of names that closes the cycle goes to `cycle` and the order is empty.
// The walk keeps its own stack: a file may nest blocks deeply.
std::vector<dxf::BlockId> blocksInOrder(const dxf::Database& db, std::string* cycle)
{
    const std::size_t n = db.blocks.size();
    enum : unsigned char { kNew, kOpen, kDone };
    std::vector<unsigned char> state(n + 1, kNew);
    std::vector<std::vector<dxf::BlockId>> targets(n + 1);
    std::vector<dxf::BlockId> order;
    order.reserve(n);
    struct Frame {
        dxf::BlockId block;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (std::size_t index = 0; index < n; ++index) {
        const dxf::BlockId root = db.blocks.idAt(index);
        const dxf::BlockRecord* rootRecord = db.blocks.get(root);
        if (rootRecord == nullptr || rootRecord->isLayout() || state[root.value] != kNew) continue;
        state[root.value] = kOpen;
        targets[root.value] = referencedBlocks(db, *rootRecord);
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const std::vector<dxf::BlockId>& refs = targets[top.block.value];
            if (top.next == refs.size()) {
                state[top.block.value] = kDone;
                order.push_back(top.block);
                targets[top.block.value].clear();
                stack.pop_back();
                continue;
            }
            const dxf::BlockId to = refs[top.next++];
            if (state[to.value] == kDone) continue;
            if (state[to.value] == kOpen) {
                std::string chain;
                bool in = false;
                for (const Frame& f : stack) {
                    in = in || f.block.value == to.value;
                    if (in) chain += db.blocks.get(f.block)->name + " > ";
                }
                *cycle = chain + db.blocks.get(to)->name;
                return {};
            }
            state[to.value] = kOpen;
            targets[to.value] = referencedBlocks(db, *db.blocks.get(to));
            stack.push_back({to, 0});
        }
    }
    return order;
}

}  // namespace

DbDumper::DbDumper() : list_(std::make_unique<EntListClass>()) {}

DbDumper::~DbDumper()
{
    releaseTemporaryLines();
    if (dialog_) dialog_->Unmanage();
    flushStaged();
    if (list_) list_->FreeList(1);
}

void DbDumper::flushStaged() const
{
    if (staged_.empty() || !list_) return;
    list_->Append(staged_);
    staged_.clear();
}

std::vector<EntData*> DbDumper::takeEntities()
{
    std::vector<EntData*> out;
    out.reserve(size_t(list_->Count()) + staged_.size());
    for (EntListElement* el = list_->GetFirst(); el != nullptr; el = el->Next()) out.push_back(el->Data());
    list_->FreeList(0);
    out.insert(out.end(), staged_.begin(), staged_.end());
    staged_.clear();
    return out;
}

void DbDumper::forgetDatabase()
{
    context_.reset();
    db_ = nullptr;
}

void DbDumper::progress(double first, unsigned secondLabel, double second, bool force)
{
    if (!showProgress || !dialog_) return;
    const double now = secondsNow();
    if (!force && now - lastProgress_ < kProgressSeconds) return;
    lastProgress_ = now;
    dialog_->SetProgressVal1(first);
    if (secondLabel != 0) dialog_->SetLabel2(ISTR_Text(secondLabel).c_str());
    dialog_->SetProgressVal2(second);
}

void DbDumper::progressEntity(double index, double count)
{
    if (!showProgress || !dialog_) return;
    const double now = secondsNow();
    if (now - lastProgress_ < kProgressSeconds) return;
    lastProgress_ = now;
    std::ostringstream label;
    label << ISTR_Text(STR_ProgressEntity) << index;
    dialog_->SetLabel2(label.str().c_str());
    dialog_->SetProgressVal2(index / std::max(1.0, count));
}

dxf::Result DbDumper::dump(const dxf::Database& database, bool isDwg)
{
    db_ = &database;
    // A block that shows itself is refused before anything of the drawing
    // enters the document.
    std::string cycle;
    blockOrder_ = blocksInOrder(database, &cycle);
    if (!cycle.empty())
        return dxf::Result::failure(dxf::ErrorCode::BadStructure, 0, "a block inserts itself: " + cycle);
    context_ = std::make_unique<DxfImportContext>(database, list_.get());
    context_->staged = &staged_;
    if (showProgress) {
        if (!dialog_) dialog_ = std::make_unique<qozProgressDlgC>(QOZ_PROGRESS_SECOND_BAR);
        dialog_->SetLabel1(ISTR_Text(isDwg ? STR_ProgressDwg : STR_ProgressDxf).c_str());
        dialog_->Manage();
    }
    progress(0.25, STR_ProgressLinetypes, 0, true);
    dumpLinetypes(database);
    progress(0.5, STR_ProgressLayers, 0, true);
    if (createLayers) dumpLayers(database);
    progress(0.75, STR_ProgressBlocks, 0, true);
    dxf::Result r = dumpBlocks(database);
    if (!r.ok()) releaseTemporaryLines();
    for (const std::string& line : context_->importLog) {
        if (firstNote_.empty()) firstNote_ = line;
        LOGGER_AddMessage(line);
    }
    context_->importLog.clear();
    logUnconverted();
    progress(1.0, 0, 1.0, true);
    if (dialog_) dialog_->Unmanage();
    // The last batch stays staged: the import hands it to the document
    // straight, not through the list.
    return r;
}

void DbDumper::dumpLinetypes(const dxf::Database& database)
{
    const double n = std::max<double>(1.0, double(database.linetypes.size()));
    std::string report;
    // The drawing's names by the part a pattern keeps, to tell apart two
    // names that the pattern table would take for one.
    std::map<std::string, std::string> kept;
    double k = 0;
    for (const dxf::Linetype& type : database.linetypes) {
        progress(0.25, 0, ++k / n, false);
        const std::string name = cut(type.name, kNameRoom);
        const std::string description = cut(type.description, kNameRoom);
        std::vector<double> lengths;
        lengths.reserve(std::min(type.dashes.size(), kMaxDashes));
        bool complex = false;
        for (const dxf::Dash& dash : type.dashes) {
            if (lengths.size() >= kMaxDashes) break;
            lengths.push_back(dash.length);
            if (!complex && (dash.shapeNumber != 0 || !dash.text.empty())) {
                complex = true;
                report += report.empty() ? ISTR_Text(STR_ComplexLinetypesHead) : std::string(",");
                report += '\r';
                report += name;
            }
        }
        const std::string stored = cut(name, LFM_TextSize - 1);
        if (!lengths.empty()) {
            auto [at, fresh] = kept.emplace(stored, name);
            if (!fresh && at->second != name) {
                char line[512];
                std::snprintf(line, sizeof line, ISTR_Text(STR_LinetypeNameClash).c_str(), at->second.c_str(),
                              name.c_str());
                LOGGER_AddMessage(line);
                continue;
            }
        }
        if (LFM_AddFont(name.c_str(), description.c_str(), short(std::min<size_t>(lengths.size(), 512)),
                        lengths.data()) != 0)
            DLG_EntEditFontTableAddItem(name.c_str());
    }
    if (!report.empty()) {
        report += '\r';
        report += ISTR_Text(STR_ComplexLinetypesTail);
        LOGGER_AddMessage(report);
    }
}

void DbDumper::dumpLayers(const dxf::Database& database)
{
    if (layerlist == nullptr) return;
    const double n = std::max<double>(1.0, double(database.layers.size()));
    double k = 0;
    size_t index = 0;
    for (const dxf::Layer& layer : database.layers) {
        const dxf::LayerId id = database.layers.idAt(index++);
        progress(0.5, 0, ++k / n, false);
        const std::string name = cut(layer.name, kNameRoom);
        // A layer of that name the document has keeps its own states. The
        // layer is looked up by name once, and once more when made: each
        // look-up walks every layer.
        std::uint16_t program = layerlist->FindByNameUser(name.c_str(), 1, LAYER_None);
        const bool made = program == LAYER_None;
        if (made) {
            if (kx_layerCreate(name.c_str(), layer.isOff() ? 0 : 1, layer.isLocked() ? 1 : 0, 255) != 0) {
                logError("Error: Cannot create layer");
                continue;
            }
            program = layerlist->FindByNameUser(name.c_str(), 1, LAYER_None);
            if (program == LAYER_None) continue;
            if (layer.isFrozen()) layerlist->SetVisible(program, 0);
            else if (displayAllLayers || !layer.isOff()) layerlist->SetVisible(program, 1);
        }
        kxLineFont pen;
        const float defaultWidth = pen.GetWidth();
        GetOdLayerLineFont(database, layer, pen);
        if (pen.GetWidth() == 0.0f) {
            logError("Incorrect line weight value");
            pen.SetWidth(defaultWidth);
        }
        kx_layerSetFont(program, pen);
        layers_[id.value] = program;
        layerNames_[name] = program;
    }
}

dxf::Result DbDumper::dumpBlocks(const dxf::Database& database)
{
    const double n = std::max<double>(1.0, double(blockOrder_.size()));
    double k = 0;
    for (const dxf::BlockId id : blockOrder_) {
        const dxf::BlockRecord& block = *database.blocks.get(id);
        progress(0.75, 0, ++k / n, false);
        // The graphics of dimensions, tables and hatches come as anonymous
        // blocks that the entities they belong to are converted from; such
        // a block is a symbol only when a block reference shows it.
        if (block.isAnonymous() && !context_->isInserted(id)) continue;
        SymbolClass* definition = nullptr;
        if (kx_Symbol(block.basePoint, block.name.c_str(), &definition) != 0 || definition == nullptr) {
            delete definition;
            continue;
        }
        // References find their definitions in the list.
        flushStaged();
        list_->Insert(definition);
        currentBlock_ = definition;
        context_->currentBlock = id;
        for (dxf::EntityId e : block.entities) {
            dxf::Result r = dumpEntity(e);
            if (!r.ok()) {
                currentBlock_ = nullptr;
                context_->currentBlock = dxf::BlockId{};
                return r;
            }
        }
        // The definition's extents take its dimensions as tied.
        tieDimensions();
        definition->Regen();
    }
    currentBlock_ = nullptr;
    context_->currentBlock = dxf::BlockId{};
    for (const dxf::BlockRecord& block : database.blocks) {
        if (!block.isLayout()) continue;
        const double m = double(block.entities.size());
        progress(0.75, STR_ProgressEntity, 0, true);
        double i = 0;
        for (dxf::EntityId e : block.entities) {
            progressEntity(i, m);
            dxf::Result r = dumpEntity(e);
            if (!r.ok()) return r;
            if (releasing != nullptr) releasing->releaseEntity(e);
            ++i;
        }
        tieDimensions();
    }
    return dxf::Result{};
}

void DbDumper::placeOnLayer(EntData* entity, const dxf::Entity& source)
{
    if (!createLayers || entity == nullptr) return;
    // A symbol definition lives on the symbol construction layer.
    if (entity->m_flags.type == ENT_SYMBOL && static_cast<SymbolClass*>(entity)->IsDefinition()) {
        kx_layerEntity(entity, nullptr, 1);
        return;
    }
    auto known = layers_.find(source.layer.value);
    if (known != layers_.end()) {
        entity->SetLayerId(known->second);
        return;
    }
    const std::string name = cut(db_->layerNameOf(source), kNameRoom);
    auto named = layerNames_.find(name);
    if (named == layerNames_.end()) {
        kx_layerEntity(entity, name.c_str(), 1);
        const std::uint16_t made = layerlist != nullptr ? layerlist->FindByNameUser(name.c_str(), 1, LAYER_None) : LAYER_None;
        if (made == LAYER_None) return;
        named = layerNames_.emplace(name, made).first;
    }
    layers_[source.layer.value] = named->second;
    entity->SetLayerId(named->second);
}

void DbDumper::noteStaged(std::size_t from)
{
    for (std::size_t k = from; k < staged_.size(); ++k) note(staged_[k]);
}

void DbDumper::note(EntData* entity)
{
    if (isLine(entity)) {
        if (entity->GetNumDefPts() >= 2) lines_.push_back({static_cast<LineClass*>(entity), entity->GetPts(0)});
    } else if (DimenClass* dim = DIMEN_Cast(entity)) {
        EntData *first = nullptr, *second = nullptr;
        dimensionParents(dim, &first, &second);
        if (first != nullptr || second != nullptr) tied_.push_back(dim);
    }
}

dxf::Result DbDumper::dumpEntity(dxf::EntityId id)
{
    const dxf::Entity* source = nullptr;
    dxf::Result r = db_->openEntity(id, &source);
    if (!r.ok()) return r;
    const EntityDumper* dumper = DXF_DumperFor(source->kind);
    if (dumper == nullptr) return dxf::Result{};
    // A viewport is a window onto the drawing, not a part of it.
    if (dumper == DXF_DumperFor(dxf::Kind::Entity) && source->kind != dxf::Kind::Viewport) {
        const std::string kind = source->kind == dxf::Kind::Proxy ? source->data().name : dxf::kindDxfName(source->kind);
        ++unconverted_[kind];
        return dxf::Result{};
    }
    if (dumper == DXF_DumperFor(dxf::Kind::Entity)) return dxf::Result{};
    const std::size_t before = staged_.size();
    DumpResult made = dumper->dump(*context_, *source);
    if (made.failed) {
        delete made.entity;
        made.entity = nullptr;
        const std::string text = std::string("Bad entity: ") + dxf::kindClassName(source->kind);
        logError(text.c_str());
    }
    noteStaged(before);
    EntData* result = made.entity;
    if (result == nullptr) return dxf::Result{};
    placeOnLayer(result, *source);
    if (currentBlock_ != nullptr) kx_SymbolAdd(currentBlock_, result);
    staged_.push_back(result);
    note(result);
    return dxf::Result{};
}

void DbDumper::tieDimensions()
{
    if (tied_.empty()) {
        lines_.clear();
        return;
    }
    // Two probes a dimension, its first and second temporary line; a
    // missing or pointless one (under two ends) matches nothing.
    std::vector<ProbeIndex::Probe> probes;
    probes.reserve(2 * tied_.size());
    const Pt3D nowhere(std::nan(""), std::nan(""), std::nan(""));
    for (DimenClass* dim : tied_) {
        EntData* temporary[2];
        dimensionParents(dim, &temporary[0], &temporary[1]);
        for (EntData* t : temporary) {
            if (t != nullptr && t->GetNumDefPts() >= 2) probes.push_back({t->GetPts(0), t->GetPts(1)});
            else probes.push_back({nowhere, nowhere});
        }
    }
    ProbeIndex index(std::move(probes));
    for (const NotedLine& noted : lines_) index.offer(noted.start, noted.line);
    size_t k = 0;
    for (DimenClass* dim : tied_) {
        EntData *first = nullptr, *second = nullptr;
        dimensionParents(dim, &first, &second);
        LineClass* a = index.found(k++);
        LineClass* b = index.found(k++);
        // Only the links to the temporary lines go; the dimension keeps the
        // rest (its membership of a symbol among them).
        dropTemporary(first, dim);
        dropTemporary(second, dim);
        if (a != nullptr && b != nullptr && a != b) {
            LINK_AddPCLink(a, dim, LINK_DIMENSION, 0, 1);
            LINK_AddPCLink(b, dim, LINK_DIMENSION, 0, 1);
        }
        // The converter left the regeneration to this step, where the
        // dimension's parents are settled.
        dim->Regen();
    }
    tied_.clear();
    lines_.clear();
}

void DbDumper::releaseTemporaryLines()
{
    for (DimenClass* dim : tied_) {
        EntData *first = nullptr, *second = nullptr;
        dimensionParents(dim, &first, &second);
        dropTemporary(first, dim);
        dropTemporary(second, dim);
    }
    tied_.clear();
    lines_.clear();
}

void DbDumper::logUnconverted()
{
    if (unconverted_.empty()) return;
    std::map<std::string, long> sorted(unconverted_.begin(), unconverted_.end());
    std::string counts;
    for (const auto& [kind, n] : sorted) {
        if (!counts.empty()) counts += ", ";
        counts += kind + " " + std::to_string(n);
    }
    char line[1024];
    std::snprintf(line, sizeof line, ISTR_Text(STR_UnconvertedKinds).c_str(), counts.c_str());
    if (firstNote_.empty()) firstNote_ = line;
    LOGGER_AddMessage(line);
    unconverted_.clear();
}
