// The drawing database: the header, the tables (line types, layers, text
// and dimension styles, application ids, block records, viewports), the
// block records' entities in file order, and the ids that name them. A
// database owns everything in it; ids are indexes with a null id, and
// opening an id that names nothing is an error, never a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/math/pt3d.h"
#include "dxf/entities.h"
#include "dxf/errors.h"

namespace dxf {

// File versions by their stamps, oldest first.
enum class Version { AC1009, AC1012, AC1014, AC1015, AC1018, AC1021, AC1024, AC1027, AC1032 };
const char* versionStamp(Version v);
// The version of a stamp; false for stamps this layer does not know.
bool versionFromStamp(std::string_view stamp, Version* out);
// The six versions a drawing can be written in.
bool versionIsWritable(Version v);

enum class Measurement { English = 0, Metric = 1 };

struct Header {
    std::string acadVersion = "AC1015";
    std::string codePage = "ANSI_1252"; // $DWGCODEPAGE
    int insUnits = 0;                   // $INSUNITS, 0 unitless to 20 parsecs
    int measurement = 0;                // $MEASUREMENT, 0 English, 1 metric
    double ltScale = 1.0;               // $LTSCALE
    std::uint64_t handSeed = 0;         // $HANDSEED as read; the writer sets its own
    Pt3D extMin, extMax;                // $EXTMIN, $EXTMAX as read; the writer computes them
    Pt3D insBase;                       // $INSBASE
};

struct Dash {
    double length = 0.0;      // 49: positive a dash, negative a gap, 0 a dot
    int type = 0;             // 74: 0 plain, 2 text, 4 shape (bits)
    int shapeNumber = 0;      // 75
    std::string styleName;    // the text style of a text or shape (340)
    std::string text;         // 9
    double scale = 1.0;       // 46
    double rotation = 0.0;    // 50, radians
    double offsetX = 0.0;     // 44
    double offsetY = 0.0;     // 45
};

struct Linetype {
    std::string name;
    std::string description;  // 3
    int flags = 0;            // 70
    std::vector<Dash> dashes; // 73 of them, each with its 49
    double patternLength() const;
};

struct Layer {
    std::string name;
    int colorIndex = 7;        // 62; negative when the layer is off
    std::int32_t trueColor = -1; // 420, 0xRRGGBB; -1 for none
    int lineWeight = -3;       // 370: -3 default, or hundredths of a millimetre
    LinetypeId linetype;       // 6 (by name in the file)
    int flags = 0;             // 70: 1 frozen, 4 locked
    bool plot = true;          // 290
    bool isOff() const { return colorIndex < 0; }
    // The layer's colour: its true colour when it has one, else its index.
    Color color() const
    {
        if (trueColor >= 0)
            return Color::fromRgb(static_cast<unsigned char>(trueColor >> 16), static_cast<unsigned char>(trueColor >> 8),
                                  static_cast<unsigned char>(trueColor));
        return Color::fromIndex(colorIndex < 0 ? -colorIndex : colorIndex);
    }
    bool isFrozen() const { return (flags & 1) != 0; }
    bool isLocked() const { return (flags & 4) != 0; }
};

struct TextStyle {
    std::string name;
    int flags = 0;             // 70
    double height = 0.0;       // 40, 0 for a variable height
    double widthFactor = 1.0;  // 41
    double oblique = 0.0;      // 50, radians
    int generation = 0;        // 71
    double lastHeight = 2.5;   // 42
    std::string fontFile = "txt"; // 3
    std::string bigFontFile;   // 4
};

struct AppIdRecord {
    std::string name;
    int flags = 0;
};

struct DimStyle {
    std::string name;
    int flags = 0;
    double dimtxt = 2.5;       // 140, the text height
    double dimasz = 2.5;       // 41, the arrow size
    double dimscale = 1.0;     // 40
    double dimexo = 0.625;     // 42
    double dimexe = 1.25;      // 44
    double dimgap = 0.625;     // 147
    int dimtmove = 0;          // 279
};

struct VPortRecord {
    std::string name = "*Active";
    Pt3D center;               // 12, 22
    double height = 1.0;       // 40
    double aspect = 1.0;       // 41
    Pt3D target;               // 17
    Pt3D direction{0, 0, 1};   // 16
};

struct BlockRecord {
    std::string name;          // "*Model_Space", "*Paper_Space", "*Paper_Space0", ... or the block's
    int flags = 0;             // 70: 1 anonymous, 2 has attributes, 4 external
    Pt3D basePoint;            // 10
    std::string description;   // 4
    LayerId layer;             // the layer of the BLOCK record
    std::vector<EntityId> entities; // in file order
    bool isModelSpace() const;
    bool isPaperSpace() const;
    bool isLayout() const { return isModelSpace() || isPaperSpace(); }
    bool isAnonymous() const { return (flags & 1) != 0 || (!name.empty() && name[0] == '*' && !isLayout()); }
};

// Names of table records are compared without regard to case, as the format does.
std::string tableKey(std::string_view name);

template <class Record, class Tag>
class Table {
public:
    using IdType = Id<Tag>;
    IdType add(Record record)
    {
        const std::string key = tableKey(record.name);
        auto found = byName_.find(key);
        if (found != byName_.end()) {
            records_[found->second] = std::move(record);
            return IdType{found->second + 1};
        }
        records_.push_back(std::move(record));
        const auto index = static_cast<std::uint32_t>(records_.size() - 1);
        byName_.emplace(key, index);
        return IdType{index + 1};
    }
    // Room for this many records in all, so that a table filled in one go
    // neither moves its records nor rehashes its names while it grows.
    void reserve(std::size_t count)
    {
        records_.reserve(count);
        byName_.reserve(count);
    }
    IdType find(std::string_view name) const
    {
        auto found = byName_.find(tableKey(name));
        return found == byName_.end() ? IdType{} : IdType{found->second + 1};
    }
    const Record* get(IdType id) const { return valid(id) ? &records_[id.value - 1] : nullptr; }
    Record* get(IdType id) { return valid(id) ? &records_[id.value - 1] : nullptr; }
    bool valid(IdType id) const { return id.value >= 1 && id.value <= records_.size(); }
    std::size_t size() const { return records_.size(); }
    IdType idAt(std::size_t index) const { return IdType{static_cast<std::uint32_t>(index + 1)}; }
    // Records in table order.
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    auto begin() { return records_.begin(); }
    auto end() { return records_.end(); }

private:
    std::vector<Record> records_;
    std::unordered_map<std::string, std::uint32_t> byName_;
};

class Database {
public:
    // An empty database: no records at all (the reader fills it).
    Database();
    // A new drawing with the default tables: layer "0", the line types
    // CONTINUOUS, BYLAYER and BYBLOCK, the text and dimension styles
    // "Standard", the application id "ACAD", model and paper space.
    static std::unique_ptr<Database> createDatabase(Measurement measurement = Measurement::English);

    Header header;
    Table<Linetype, LinetypeTag> linetypes;
    Table<Layer, LayerTag> layers;
    Table<TextStyle, TextStyleTag> textStyles;
    Table<AppIdRecord, AppIdTag> appIds;
    Table<DimStyle, DimStyleTag> dimStyles;
    Table<VPortRecord, VPortTag> vports;
    Table<BlockRecord, BlockTag> blocks;

    int getINSUNITS() const { return header.insUnits; }
    void setINSUNITS(int units) { header.insUnits = units; }
    // The code page named by $DWGCODEPAGE, for the %%nnn codes.
    const std::string& codePage() const { return header.codePage; }

    BlockId modelSpaceId() const { return blocks.find("*Model_Space"); }
    BlockId paperSpaceId() const { return blocks.find("*Paper_Space"); }
    // The layer, line type, style or block of the name, made when missing
    // (a file may name records its tables lack).
    LayerId layerNamed(std::string_view name);
    LinetypeId linetypeNamed(std::string_view name);
    BlockId blockNamed(std::string_view name);

    // Appends an entity to a block record; its id, or the null id when the
    // block id names nothing. A dimension without a block gets an anonymous
    // block of its own ("*D1", ...), named in its blockName().
    EntityId appendEntity(BlockId block, Entity entity);
    // An entity owned by another (an attribute of a reference): not listed
    // in any block record.
    EntityId addSubEntity(Entity entity);
    // BadId for an id that names no entity.
    Result openEntity(EntityId id, const Entity** out) const;
    Result openEntityForWrite(EntityId id, Entity** out);
    const Entity* entity(EntityId id) const;
    Entity* entity(EntityId id);
    // The entities stored, those released included.
    std::size_t entityCount() const { return entityCount_; }
    // Frees an entity that nothing reads again (the import lets each entity
    // of a layout go once converted): its data at once, its chunk when all
    // the entities stored in the chunk went. Its id names nothing from then
    // on, though it stays in its block record; an id that names nothing is
    // ignored.
    void releaseEntity(EntityId id);

    // An entity's layer and line type by name ("ByLayer" for no line type).
    std::string layerNameOf(const Entity& e) const;
    std::string linetypeNameOf(const Entity& e) const;

    // The summary comment, written as a 999 line and in DWGPROPS.
    std::string comments;

    // A new entity of the kind with the defaults of this drawing (layer 0,
    // colour and line type by layer).
    Entity newEntity(Kind kind);

    // Memory held by the entities, for the benchmarks' record.
    std::size_t memoryUse() const;

private:
    // Entities in chunks, so that growing never moves them (no copy and no
    // second array at the moment of growth).
    // The chunks are raw storage: an entity is built in place when stored,
    // not made first and then overwritten.
    // 256 entities a chunk keeps each chunk under the allocator's mapping
    // threshold, so chunks are reused from its heap rather than mapped anew.
    // The chunks of a database that goes are kept, up to a few megabytes,
    // for the next one: a drawing written again (each export fills a new
    // database) finds its storage in memory already at hand, instead of
    // memory the allocator gave back to the system and must fault in anew.
    static constexpr std::size_t kChunkBits = 8;
    struct ChunkDeleter {
        void operator()(Entity* p) const;
    };
    Entity& slot(std::size_t index) const { return chunks_[index >> kChunkBits].get()[index & ((1u << kChunkBits) - 1)]; }
    EntityId store(Entity entity);
    std::vector<std::unique_ptr<Entity, ChunkDeleter>> chunks_;
    std::size_t entityCount_ = 0;
    // Whether each stored entity was released (empty until one is), and
    // how many of each chunk's were.
    std::vector<bool> released_;
    std::vector<std::uint16_t> releasedInChunk_;
    bool isReleased(std::size_t index) const { return index < released_.size() && released_[index]; }

public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    int dimensionBlocks_ = 0;
};

// The points of an entity that its extents are made of (for $EXTMIN/$EXTMAX).
void entityExtentPoints(const Database& db, const Entity& e, std::vector<Pt3D>* out);

} // namespace dxf
