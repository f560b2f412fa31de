// The drawing database: versions, default tables, entity storage and ids.
#include "dxf/database.h"

#include <cctype>
#include <limits>
#include <mutex>
#include <vector>

#include "dxf/geometry.h"

namespace dxf {

namespace {

// One row ties a version to its stamp and to whether it can be written; the three lookups below
// search the rows in turn, so a version added to the enum needs its row here.
struct VersionRow {
    Version version;
    const char* stamp;
    bool writable;
};

constexpr VersionRow versions[] = {
    {Version::AC1009, "AC1009", true},  {Version::AC1012, "AC1012", true},  {Version::AC1014, "AC1014", true},
    {Version::AC1015, "AC1015", true},  {Version::AC1018, "AC1018", true},  {Version::AC1021, "AC1021", true},
    {Version::AC1024, "AC1024", false}, {Version::AC1027, "AC1027", false}, {Version::AC1032, "AC1032", false},
};

// Entity chunks of databases gone, kept for the next database: at most
// kKeptChunks of them (some four megabytes).
constexpr std::size_t kKeptChunks = 64;

// Shared by all databases of the process, hence the mutex, which must be held for every use of
// `chunks`. What it holds is raw storage without live entities.
struct ChunkCache {
    std::mutex mutex;
    std::vector<void*> chunks;
};

// Made on first use and never destroyed: a database freed late still finds it.
ChunkCache& chunkCache()
{
    static ChunkCache* cache = new ChunkCache;
    return *cache;
}

} // namespace

const char* versionStamp(Version v)
{
    // A value without a row falls back to "AC1015", the default of Header::acadVersion.
    for (const VersionRow& r : versions)
        if (r.version == v)
            return r.stamp;
    return "AC1015";
}

bool versionFromStamp(std::string_view stamp, Version* out)
{
    // The match is exact and depends on case. `out` may be null when only the answer matters, and
    // is left alone when the stamp is unknown.
    for (const VersionRow& r : versions)
        if (stamp == r.stamp) {
            if (out)
                *out = r.version;
            return true;
        }
    return false;
}

bool versionIsWritable(Version v)
{
    for (const VersionRow& r : versions)
        if (r.version == v)
            return r.writable;
    return false;
}

double Linetype::patternLength() const
{
    // Gaps are stored as negative lengths and count by their size, while dots add nothing: 0.5,
    // -0.25, 0, -0.25 make a pattern of 1.0.
    double total = 0.0;
    for (const Dash& d : dashes)
        total += d.length < 0 ? -d.length : d.length;
    return total;
}

// Both Table::add and Table::find go through this key, so "Walls" and "WALLS" are one record. The
// cast to unsigned char is needed because toupper is undefined for negative values other than EOF.
std::string tableKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// Compared with the upper-case key, so the literal must be upper case too.
bool BlockRecord::isModelSpace() const { return tableKey(name) == "*MODEL_SPACE"; }

// A prefix test, so that "*Paper_Space0" and its like count as well.
bool BlockRecord::isPaperSpace() const { return tableKey(name).rfind("*PAPER_SPACE", 0) == 0; }

Database::Database() = default;

// The order matters: layer "0" looks up the id of "Continuous" and the blocks look up that of
// layer "0", so each must be in its table first. A lookup made too early would quietly store a
// null id.
std::unique_ptr<Database> Database::createDatabase(Measurement measurement)
{
    auto db = std::make_unique<Database>();
    db->header.measurement = static_cast<int>(measurement);
    db->header.insUnits = measurement == Measurement::Metric ? 4 : 1;
    Linetype byBlock;
    byBlock.name = "ByBlock";
    db->linetypes.add(byBlock);
    Linetype byLayer;
    byLayer.name = "ByLayer";
    db->linetypes.add(byLayer);
    Linetype continuous;
    continuous.name = "Continuous";
    continuous.description = "Solid line";
    db->linetypes.add(continuous);
    Layer zero;
    zero.name = "0";
    zero.linetype = db->linetypes.find("Continuous");
    db->layers.add(zero);
    TextStyle standard;
    standard.name = "Standard";
    db->textStyles.add(standard);
    AppIdRecord acad;
    acad.name = "ACAD";
    db->appIds.add(acad);
    DimStyle dimStandard;
    dimStandard.name = "Standard";
    // The defaults of DimStyle are the metric sizes; an English drawing replaces them with smaller
    // ones.
    if (measurement == Measurement::English) {
        dimStandard.dimtxt = 0.18;
        dimStandard.dimasz = 0.18;
        dimStandard.dimexo = 0.0625;
        dimStandard.dimexe = 0.18;
        dimStandard.dimgap = 0.09;
    }
    db->dimStyles.add(dimStandard);
    db->vports.add(VPortRecord{});
    BlockRecord model;
    model.name = "*Model_Space";
    model.layer = db->layers.find("0");
    db->blocks.add(model);
    BlockRecord paper;
    paper.name = "*Paper_Space";
    paper.layer = model.layer;
    db->blocks.add(paper);
    return db;
}

// Adding may move the table's records, so a Layer pointer taken earlier can dangle after this
// call, while ids stay good. The same holds for the line types and blocks below.
LayerId Database::layerNamed(std::string_view name)
{
    LayerId id = layers.find(name);
    if (id)
        return id;
    Layer layer;
    layer.name = std::string(name);
    // Stays a null id when the database has no "Continuous", as one made by the plain constructor.
    layer.linetype = linetypes.find("Continuous");
    return layers.add(std::move(layer));
}

LinetypeId Database::linetypeNamed(std::string_view name)
{
    LinetypeId id = linetypes.find(name);
    if (id)
        return id;
    // Made with a name only: without dashes its pattern length is 0.
    Linetype lt;
    lt.name = std::string(name);
    return linetypes.add(std::move(lt));
}

BlockId Database::blockNamed(std::string_view name)
{
    BlockId id = blocks.find(name);
    if (id)
        return id;
    BlockRecord b;
    b.name = std::string(name);
    return blocks.add(std::move(b));
}

std::string Database::layerNameOf(const Entity& e) const
{
    // A null or unknown layer id reads as layer "0", so there is always a name to give.
    const Layer* l = layers.get(e.layer);
    return l ? l->name : std::string("0");
}

std::string Database::linetypeNameOf(const Entity& e) const
{
    const Linetype* lt = linetypes.get(e.linetype);
    return lt ? lt->name : std::string("ByLayer");
}

// Only builds the value; nothing is stored until it is handed to appendEntity or addSubEntity. The
// layer is a null id when the database has no layer "0".
Entity Database::newEntity(Kind kind)
{
    Entity e(kind);
    e.layer = layers.find("0");
    // NaN differs from every number, so a value never set can be told from a true 0. Test it with
    // std::isnan, as NaN does not equal itself.
    if (kindIsA(kind, Kind::Dimension))
        e.d[2] = std::numeric_limits<double>::quiet_NaN();
    if (kind == Kind::Text || kind == Kind::AttributeDefinition || kind == Kind::Attribute)
        e.d[2] = 1.0; // width factor
    if (kind == Kind::BlockReference || kind == Kind::MInsertBlock)
        e.p[1] = Pt3D(1.0, 1.0, 1.0);
    if (kind == Kind::MText)
        e.i[0] = 1;
    return e;
}

EntityId Database::appendEntity(BlockId block, Entity entity)
{
    // Checked before anything is stored, so a bad block id leaves the database unchanged.
    BlockRecord* record = blocks.get(block);
    if (!record)
        return EntityId{};
    // The comparison relies on the dimension kinds standing together in Kind, from Dimension to
    // OrdinateDimension.
    if (entity.kind >= Kind::Dimension && entity.kind <= Kind::OrdinateDimension && entity.data().name.empty()) {
        // Each dimension draws through an anonymous block of its own, which
        // the caller fills; a dimension without one is dropped by readers.
        std::string name;
        // The counter goes on from the last name given and skips names already in the table: from
        // 0, with "*D1" and "*D2" present, it stops at "*D3".
        do
            name = "*D" + std::to_string(++dimensionBlocks_);
        while (blocks.find(name));
        BlockRecord b;
        b.name = name;
        b.flags = 1;
        b.layer = layers.find("0");
        blocks.add(std::move(b));
        record = blocks.get(block); // the table may have moved
        entity.data().name = name;
    }
    // store() touches only the entity chunks, not the block table, so `record` is still good
    // afterwards.
    const EntityId id = store(std::move(entity));
    record->entities.push_back(id);
    return id;
}

Database::~Database()
{
    // The chunks are raw storage and their deleter runs no entity destructors, so each live entity
    // is destroyed here, before the members go. Released ones were destroyed already, and their
    // chunk may be gone.
    for (std::size_t k = 0; k < entityCount_; ++k)
        if (!isReleased(k))
            slot(k).~Entity();
}

// Takes back storage only: every entity in the chunk must have been destroyed before. The chunk
// goes to the cache while there is room, otherwise to the heap.
void Database::ChunkDeleter::operator()(Entity* p) const
{
    if (p == nullptr) return;
    {
        ChunkCache& cache = chunkCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.chunks.size() < kKeptChunks) {
            // This runs inside unique_ptr's cleanup, where an escaping exception would end the
            // program, so a failure to grow the list is caught and the chunk is freed instead.
            try {
                cache.chunks.push_back(p);
                return;
            } catch (const std::bad_alloc&) {
                // Not kept: freed below.
            }
        }
    }
    ::operator delete(static_cast<void*>(p), std::align_val_t(alignof(Entity)));
}

EntityId Database::store(Entity entity)
{
    // True when the next slot lies beyond the last chunk. Entity number 255 still falls in chunk
    // 0; at a count of 256 the shift gives 1 and a second chunk is added.
    if ((entityCount_ >> kChunkBits) >= chunks_.size()) {
        void* raw = nullptr;
        {
            ChunkCache& cache = chunkCache();
            std::lock_guard<std::mutex> lock(cache.mutex);
            if (!cache.chunks.empty()) {
                raw = cache.chunks.back();
                cache.chunks.pop_back();
            }
        }
        // All chunks have the same size and alignment, so a cached one serves any database. The
        // aligned form must match the aligned delete in ChunkDeleter.
        if (raw == nullptr) raw = ::operator new(sizeof(Entity) << kChunkBits, std::align_val_t(alignof(Entity)));
        chunks_.emplace_back(static_cast<Entity*>(raw));
    }
    // Built in place, because the slot holds no object that could be assigned to. The count rises
    // only afterwards, so a constructor that throws leaves no half-made entity for the destructor
    // to visit.
    new (&slot(entityCount_)) Entity(std::move(entity));
    ++entityCount_;
    // The count after the increment is the index plus one: the first entity gets id 1, which
    // leaves 0 for the null id.
    return EntityId{static_cast<std::uint32_t>(entityCount_)};
}

// The caller has to keep the id, since no block record leads to this entity.
EntityId Database::addSubEntity(Entity entity) { return store(std::move(entity)); }

const Entity* Database::entity(EntityId id) const
{
    // Null for id 0, an id past the count and a released entity; the test must come before slot(),
    // whose chunk may be gone. Chunks never move, so the pointer holds until the entity is
    // released or the database destroyed.
    return id.value >= 1 && id.value <= entityCount_ && !isReleased(id.value - 1) ? &slot(id.value - 1) : nullptr;
}

Entity* Database::entity(EntityId id)
{
    return id.value >= 1 && id.value <= entityCount_ && !isReleased(id.value - 1) ? &slot(id.value - 1) : nullptr;
}

void Database::releaseEntity(EntityId id)
{
    // Also catches a second release of the same id, which would otherwise run the destructor
    // twice.
    if (entity(id) == nullptr)
        return;
    const std::size_t index = id.value - 1;
    // The marks are made at the first release, and grow with entities
    // stored after it.
    if (index >= released_.size()) {
        try {
            // Resizing keeps the marks already made and adds false for entities stored since the
            // last growth.
            released_.resize(entityCount_, false);
            releasedInChunk_.resize(chunks_.size(), 0);
        } catch (const std::bad_alloc&) {
            // Without room for the marks the entity simply stays.
            return;
        }
    }
    slot(index).~Entity();
    released_[index] = true;
    // Only a full chunk goes: the last may still take entities.
    const std::size_t chunk = index >> kChunkBits;
    // Id 300 is index 299, in chunk 1. When all 256 entities of a chunk are released its storage
    // goes, but its null entry stays in `chunks_`, so later indexes still find their chunks.
    if (++releasedInChunk_[chunk] == (std::size_t{1} << kChunkBits))
        chunks_[chunk].reset();
}

Result Database::openEntity(EntityId id, const Entity** out) const
{
    // On failure `out` receives null rather than an old pointer; it may itself be null when only
    // the Result is wanted.
    const Entity* e = entity(id);
    if (out)
        *out = e;
    return e ? Result{} : Result::failure(ErrorCode::BadId, 0, "entity " + std::to_string(id.value));
}

Result Database::openEntityForWrite(EntityId id, Entity** out)
{
    Entity* e = entity(id);
    if (out)
        *out = e;
    return e ? Result{} : Result::failure(ErrorCode::BadId, 0, "entity " + std::to_string(id.value));
}

std::size_t Database::memoryUse() const
{
    std::size_t total = chunks_.size() * (std::size_t(1) << kChunkBits) * sizeof(Entity);
    for (std::size_t k = 0; k < entityCount_; ++k) {
        // A released slot holds no object to read, and its chunk may already be gone.
        if (isReleased(k))
            continue;
        const Entity& e = slot(k);
        if (!e.x)
            continue;
        const EntityData& d = *e.x;
        total += sizeof(EntityData) + d.text.capacity() + d.name.capacity() + d.vertices.capacity() * sizeof(Vertex) +
                 (d.knots.capacity() + d.weights.capacity()) * sizeof(double) +
                 (d.controlPoints.capacity() + d.fitPoints.capacity() + d.points.capacity()) * sizeof(Pt3D) +
                 (d.faces.capacity() + d.edges.capacity()) * sizeof(int) + d.binary.capacity();
    }
    for (const BlockRecord& b : blocks)
        total += b.entities.capacity() * sizeof(EntityId);
    return total;
}

// Appends without clearing, so the points of many entities can be gathered in one list. Kinds
// without a case add nothing.
void entityExtentPoints(const Database& db, const Entity& e, std::vector<Pt3D>* out)
{
    switch (e.kind) {
    case Kind::Line:
        out->push_back(e.p[0]);
        out->push_back(e.p[1]);
        break;
    case Kind::Circle:
    case Kind::Arc: {
        Pt3D ax, ay;
        ocsAxes(e.normal, &ax, &ay);
        const double r = e.d[0];
        // Four points, the centre plus and minus the radius along both axes of the entity's plane;
        // an arc counts as its whole circle. With centre (5, 5), radius 2 and axes along x and y,
        // they span 3 to 7 both ways.
        for (Pt3D dir : {ax, ay}) {
            out->push_back(vadd(e.p[0], vmul(dir, r)));
            out->push_back(vsub(e.p[0], vmul(dir, r)));
        }
        break;
    }
    case Kind::Ellipse:
        out->push_back(vadd(e.p[0], e.p[1]));
        out->push_back(vsub(e.p[0], e.p[1]));
        break;
    case Kind::Spline:
        // With positive weights a spline stays within the hull of its control points, so they
        // bound it without evaluating the curve, though the box may be larger than the curve.
        for (const Pt3D& q : e.data().controlPoints)
            out->push_back(q);
        for (const Pt3D& q : e.data().fitPoints)
            out->push_back(q);
        break;
    case Kind::LwPolyline:
        // The vertices are flat; d[0] supplies their common height in the entity's own coordinate
        // system before the conversion to world coordinates.
        for (const Vertex& v : e.vertices())
            out->push_back(e.ocsToWcs(Pt3D(v.point.x, v.point.y, e.d[0])));
        break;
    case Kind::Polyline2d:
    case Kind::Polyline3d:
    case Kind::PolyFaceMesh:
    case Kind::PolygonMesh:
        // Skips a vertex with bit 128 but not bit 64: flags 128 are left out, flags 0 and 192
        // taken. Only the points of a Polyline2d need converting to world coordinates.
        for (const Vertex& v : e.vertices())
            if (!(v.flags & 128) || (v.flags & 64))
                out->push_back(e.kind == Kind::Polyline2d ? e.ocsToWcs(v.point) : v.point);
        break;
    case Kind::Face:
        for (int k = 0; k < 4; ++k)
            out->push_back(e.p[k]);
        break;
    case Kind::Trace:
    case Kind::Solid:
        // Unlike those of Face, these corners are in the entity's own coordinate system and have
        // to be converted.
        for (int k = 0; k < 4; ++k)
            out->push_back(e.ocsToWcs(e.p[k]));
        break;
    case Kind::Region:
    case Kind::Solid3d:
    case Kind::Body:
        // A body's box, when whoever made the entity knew it (i[1] set).
        if (e.i[1] != 0) {
            out->push_back(e.p[0]);
            out->push_back(e.p[1]);
        }
        break;
    case Kind::Point:
    case Kind::Text:
    case Kind::MText:
    case Kind::BlockReference:
    case Kind::MInsertBlock:
        // Only the position counts: neither the size of a text nor the contents of a referenced
        // block widen the extents.
        out->push_back(e.p[0]);
        break;
    default:
        break;
    }
    (void)db;
}

} // namespace dxf
