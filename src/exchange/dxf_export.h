// The DXF export: the database filler, which turns the active document into
// the contents of a new drawing database (line patterns as line types, user
// layers as layers, symbol definitions as blocks with their members, and
// every exported entity as drawing entities with its colour, layer, line
// type and line weight, scaled to the target units), and the export driver,
// which fills a new database and writes it as a DXF file of a chosen version.
//
// The filler reads the document and changes nothing in it: group members
// are converted as they stand, owner kind and all, and the entities it
// makes on the way (exploded pieces, fitted curves, facets, scaled bodies,
// measuring texts) are its own and freed after their conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dxf/database.h"

class EntData;
class TextClass;
class DimenClass;
class qozProgressDlgC;
struct FileNameSpec;

class DbFiller {
public:
    DbFiller();
    virtual ~DbFiller();
    DbFiller(const DbFiller&) = delete;
    DbFiller& operator=(const DbFiller&) = delete;

    // Target units per inch: every coordinate and length is multiplied by it.
    double scaleFactor = 1.0;
    // The file version the database is written in: what it can hold
    // (line weights, true colours, kernel bodies) depends on it.
    dxf::Version version = dxf::Version::AC1015;
    // The progress dialog is shown while the database is filled.
    bool showProgress = true;

    // Fills the database: line types, layers, blocks, then the entities that
    // the selection mode takes (3 the selected ones, any other value all).
    void fillDatabase(dxf::Database* db, short mode, bool writingDwg);

    // Whether the export takes the entity by itself.
    static bool _CanBeAdded(const EntData* entity, short mode);
    // Converts one entity into the block record.
    void AddEntity(dxf::BlockId block, EntData* entity);

    // The drawing line weight (hundredths of a millimetre) of a pen width:
    // positive in points, negative in inches; 0 for none.
    static int _ConvertLineWeight(double width);
    // A layer name as the format allows it: letters, digits, "$", "-" and
    // "_", every other byte "_"; "0" becomes "0_".
    static std::string cleanLayerName(const std::string& name);
    // A block name without the characters the format refuses, in UTF-8.
    static std::string cleanBlockName(const std::string& name);
    // How often each name (by its table key) was met again in one table.
    using NameCounters = std::unordered_map<std::string, int>;
    // The name cut to `longest` bytes (never inside a character), or when
    // the table has it (`taken`, which compares as the table does) that
    // name with "_", "__", "___", then "_4", "_5" ... at its end, cut further
    // to make room; the counter of each name keeps a long run of equal
    // names linear. The caller adds the answer to the table before asking again.
    static std::string uniqueName(const std::string& name, NameCounters& counters,
                                  const std::function<bool(const std::string&)>& taken, std::size_t longest = 255);
    // The program's 8-bit text as the drawing's text: the degree, plus-minus
    // and diameter signs as %%D, %%P and %%C, a "%" before a "%" as "%%%",
    // carriage returns as line feeds, every other character as itself in
    // UTF-8; with the style byte exactly 4 (underline alone) %%u in front.
    static std::string _ParseText(unsigned char style, const std::string& text);
    // The dimension's text with "<>" for the measured value ("#"), empty for
    // "#" alone; a leading diameter sign of a diameter dimension dropped.
    static std::string dimensionText(const std::string& text, bool diameter);

    // Entities whose pen had no width (logged once at the end).
    long zeroWidthCount() const { return zeroWidths_; }
    // The database being filled (null outside fillDatabase).
    dxf::Database* database() const { return db_; }

private:
    // The longest table name the version holds: 31 bytes at AC1009, else 255.
    std::size_t longestName() const;

    // Tables.
    void addLinetypes();
    void addLayers(const std::unordered_set<uint16_t>& memberLayers);
    // A block for each symbol definition, in document order.
    void addBlocks(const std::vector<EntData*>& definitions);
    // The instances among the members of the blocks made (definition and
    // block) that close a loop of blocks: a block that holds itself,
    // directly or deeper.
    std::unordered_set<const EntData*> referencesInCycles(const std::vector<std::pair<EntData*, dxf::BlockId>>& made) const;

    // Properties.
    void _SetEntityProperties(const EntData* entity, dxf::Entity& out);
    dxf::EntityId insert(dxf::BlockId block, const EntData* entity, dxf::Entity&& out);

    // Geometry (dxf_export_geometry.cpp).
    void addLine(dxf::BlockId block, EntData* entity);
    void addCircle(dxf::BlockId block, EntData* entity);
    void addEllipse(dxf::BlockId block, EntData* entity);
    void addConic(dxf::BlockId block, EntData* entity);
    void addSpline(dxf::BlockId block, EntData* entity);
    void addFitSpline(dxf::BlockId block, EntData* spline, const EntData* propertiesOf);
    void addFitted(dxf::BlockId block, EntData* curve);
    void addPolygon(dxf::BlockId block, EntData* entity);
    void addPoint(dxf::BlockId block, EntData* entity);
    void addMesh(dxf::BlockId block, EntData* mesh, const EntData* propertiesOf);
    void addAcisData(dxf::BlockId block, EntData* entity);
    bool addBody(dxf::BlockId block, EntData* entity);
    void addSymbolInstance(dxf::BlockId block, EntData* entity);

    // Text, dimensions and composites (dxf_export_annotation.cpp).
    void addText(dxf::BlockId block, EntData* entity);
    void addDimension(dxf::BlockId block, EntData* entity);
    void addKitDimension(dxf::BlockId block, DimenClass* dimension);
    void addExploded(dxf::BlockId block, DimenClass* dimension);
    void addPieces(dxf::BlockId block, std::vector<EntData*>& pieces);
    void addAuxview(dxf::BlockId block, EntData* entity);
    void addHatch(dxf::BlockId block, EntData* entity);
    void addGroup(dxf::BlockId block, EntData* entity);

    Pt3D scaled(const Pt3D& p) const { return Pt3D(p.x * scaleFactor, p.y * scaleFactor, p.z * scaleFactor); }

    // Progress: at most about ten updates a second (every update when
    // forced); with an item number the second label names that entity.
    void progress(double second, long item = -1, bool force = false);

    dxf::Database* db_ = nullptr;
    std::unique_ptr<qozProgressDlgC> progress_;
    // When the dialog was last updated, milliseconds of the monotonic clock.
    long long lastProgress_ = -1000;
    std::string entitiesLabel_;
    // Document layer id to drawing layer, line pattern index to line type.
    std::unordered_map<unsigned short, dxf::LayerId> layersMap_;
    std::vector<dxf::LinetypeId> lineTypes_;
    dxf::LinetypeId continuous_;
    // Symbol definition to its block.
    std::unordered_map<const EntData*, dxf::BlockId> blocks_;
    // Groups being converted, so that a group inside itself is followed once.
    std::unordered_set<const EntData*> openGroups_;
    // The drawing colour of each true colour met, and the line weight of
    // the last pen width.
    std::unordered_map<std::uint32_t, dxf::Color> colours_;
    float lastWidth_ = 0.0f;
    int lastWeight_ = 0;
    long zeroWidths_ = 0;
    // Drawing entities left out because a value of their geometry was not a number.
    long notNumbers_ = 0;
    long selfContainingGroups_ = 0;
    long selfContainingSymbols_ = 0;
};

// 1 when an entity that the export takes in the mode carries kernel data
// (a solid, a free-form or plane surface, a kernel curve), else 0.
short DXF_ExportingAcisData(short mode);

// The length factor from document inches to the drawing units of a unit
// code: 1/12 for feet and feet-and-inches, 25.4 for millimetres, 2.54 for
// centimetres, 0.0254 for metres, 1 for anything else.
double DXF_ExportFactor(short units);
// The file version of a version choice: 0 AC1009, 1 AC1012, 2 AC1014,
// 3 AC1015, 4 AC1018, any other AC1021.
dxf::Version DXF_ExportVersion(short choice);

class DxfWriter {
public:
    // Writes the document (which: 3 the selected entities only, 2 all) as a
    // DXF drawing of the chosen version, in the units of the unit code.
    // Whether the file was written: a failed export leaves no file of its
    // own and the old target as it was. DWG (asDxf false) cannot be written.
    bool StartExport(const FileNameSpec* file, short which, bool asDxf, short units, short version);
    // Tests and benchmarks run the filler without its progress dialog.
    bool showProgress = true;
};
