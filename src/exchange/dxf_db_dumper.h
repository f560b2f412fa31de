// The DXF import's table reader: the drawing's line types become line
// patterns, its layers user layers with their states and pens, its blocks
// symbol definitions with their converted members, and the entities of
// every layout program entities, each through its kind's converter. At the
// end of each block and layout, its angular dimensions between two lines
// are tied to its own lines. Layers and patterns are made in the current document as the reader
// goes; the entities are only collected, for the import to scale and append.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/math/pt3d.h"
#include "dxf/database.h"
#include "dxf/errors.h"

class DimenClass;
class EntData;
class EntListClass;
class EntListElement;
class LineClass;
class SymbolClass;
class qozProgressDlgC;
class DxfImportContext;

class DbDumper {
public:
    DbDumper();
    ~DbDumper();
    DbDumper(const DbDumper&) = delete;
    DbDumper& operator=(const DbDumper&) = delete;

    // Rebuild the drawing's layers and put each entity on its layer.
    bool createLayers = true;
    // Show the layers the drawing has switched off (frozen ones stay hidden).
    bool displayAllLayers = true;
    // Show the two-bar progress dialog while reading.
    bool showProgress = true;
    // The drawing that dump reads, when its owner lets it go as it is
    // converted: each entity of a layout is freed once dumped (the blocks
    // stay, references and dimensions read them), so that the new entities
    // grow into its room.
    dxf::Database* releasing = nullptr;

    // Reads the whole drawing. The new entities are in entities(), in
    // creation order: each symbol definition followed by its members, then
    // the entities of the layouts. A drawing record that names nothing is a
    // database error: the reading stops there and the result says why; the
    // entities converted so far stay in the list for the caller to free.
    dxf::Result dump(const dxf::Database& database, bool isDwg);
    EntListClass* entities() const
    {
        flushStaged();
        return list_.get();
    }
    // The new entities, in order, handed over: they leave the reader's list
    // (those staged never enter it) without being deleted.
    std::vector<EntData*> takeEntities();
    // The first line dump wrote to the import's log (a kind left out, an
    // array insert not converted), or empty: why a drawing that gave
    // nothing gave nothing.
    const std::string& firstNote() const { return firstNote_; }
    // Lets go of the drawing read by dump, which may then be freed: the
    // entities and the list stay, nothing more can be dumped.
    void forgetDatabase();

    // The steps of dump.
    void dumpLinetypes(const dxf::Database& database);
    void dumpLayers(const dxf::Database& database);
    dxf::Result dumpBlocks(const dxf::Database& database);
    dxf::Result dumpEntity(dxf::EntityId id);
    // Ties the angular dimensions of the block or layout just read to its
    // lines that their temporary lines stand for, or lets the temporaries go.
    void tieDimensions();
    // Lets every dimension's temporary lines go (after a failed reading).
    void releaseTemporaryLines();

private:
    void progress(double first, unsigned secondLabel, double second, bool force);
    void progressEntity(double index, double count);
    void placeOnLayer(EntData* entity, const dxf::Entity& source);
    // Notes the lines to tie to and the dimensions to tie among the new
    // entities: those a converter added itself (the pieces of a group),
    // staged from `from` on, and one entity.
    void noteStaged(std::size_t from);
    void note(EntData* entity);
    // The entities staged so far, appended to the list in one batch.
    void flushStaged() const;
    void logUnconverted();

    std::unique_ptr<EntListClass> list_;
    // The new entities, in order, not yet in the list: they go in as one
    // batch whenever the list is read (a symbol definition is looked up in
    // it by name) and at the end.
    mutable std::vector<EntData*> staged_;
    std::unique_ptr<qozProgressDlgC> dialog_;
    std::unique_ptr<DxfImportContext> context_;
    const dxf::Database* db_ = nullptr;
    // The symbol blocks, each after the blocks it references.
    std::vector<dxf::BlockId> blockOrder_;
    SymbolClass* currentBlock_ = nullptr;
    // Program layer of each drawing layer, found or made once per import.
    std::unordered_map<std::uint32_t, std::uint16_t> layers_;
    std::unordered_map<std::string, std::uint16_t> layerNames_;
    // The lines of the block or layout being read, in list order, with
    // their first ends (kept here, where the ties look them up), and its
    // dimensions to tie: a dimension is tied to lines of its own block or
    // layout only, at the end of it.
    struct NotedLine {
        LineClass* line;
        Pt3D start;
    };
    std::vector<NotedLine> lines_;
    std::vector<DimenClass*> tied_;
    std::unordered_map<std::string, long> unconverted_;
    std::string firstNote_;
    double lastProgress_ = -1;
};
