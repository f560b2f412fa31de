// The DXF import's converters: one object a kind of drawing entity turns it
// into the program entity that shows the same thing, found through a
// registry by the entity's kind or its nearest base kind; and the helpers
// they share, which carry colour, pen width, line type and pattern scale
// over, read a layer's pen, explode a composite entity into a group, read a
// body back from a modeller text file and rewrite the text codes.
//
// Lengths stay in drawing units (the import scales everything afterwards);
// points come out in model space (the planar kinds' object coordinates are
// turned into world coordinates here).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dxf/database.h"
#include "entities/core/pen.h"

class DimenClass;
class EntData;
class EntListClass;
class GroupClass;
class TextClass;

// What the converters of one import share: the drawing, the table reader's
// list of new entities (where definitions are found and extra entities go),
// the block being filled, the pens of the drawing's layers (read once per
// import) and the first reference of each block (for "by block" properties).
class DxfImportContext {
public:
    DxfImportContext(const dxf::Database& database, EntListClass* newEntities);

    const dxf::Database& db;
    EntListClass* list;
    // Where add() puts new entities while a whole drawing is read: they go
    // into the list in batches, which fill its indexes in order rather than
    // at random. Null: straight into the list.
    std::vector<EntData*>* staged = nullptr;
    // Hands a new entity of the reading on, after those before it.
    void add(EntData* entity);
    // The block whose entities are being converted; null in model space.
    dxf::BlockId currentBlock;
    // The larger side of the current view's box (0 without a view): the
    // reach of rays and infinite lines.
    double viewSize = 0;
    // Lines for the import's own log (whole-run problems).
    std::vector<std::string> importLog;

    // The pen of a drawing layer: width, pattern and colour.
    const kxLineFont& layerPen(dxf::LayerId layer);
    // The first reference of the block in the drawing (model space first,
    // then the blocks in table order); null when nothing references it.
    // For the blocks' conversion only: the import may free the entities of
    // a layout as it converts them, references among them.
    const dxf::Entity* firstReference(dxf::BlockId block);
    // Whether a block reference shows the block; a table, though a kind of
    // reference, draws its block through its own pieces.
    bool isInserted(dxf::BlockId block);

private:
    void findReferences();
    // The pens by layer id (the table's ids run from 1 up; slot 0 holds the
    // default pen, for any other id), each made when first asked for.
    std::vector<kxLineFont> pens_;
    std::vector<unsigned char> pensMade_;
    std::unordered_map<std::uint32_t, const dxf::Entity*> references_;
    std::unordered_set<std::uint32_t> inserted_;
    bool referencesMade_ = false;
};

// A converter's answer: the new entity (owned by the caller from then on),
// or none; `failed` with its reason when the entity could not be read (the
// table reader logs it as a bad entity and goes on).
struct DumpResult {
    EntData* entity = nullptr;
    bool failed = false;
    std::string reason;
};

// The converter of one kind. The base converts nothing.
class EntityDumper {
public:
    virtual ~EntityDumper() = default;
    virtual DumpResult dump(DxfImportContext& context, const dxf::Entity& source) const;
};

// The registry of the converters, process-wide while one import runs.
class ExProtocolExtension {
public:
    ExProtocolExtension() = default;
    ~ExProtocolExtension();
    ExProtocolExtension(const ExProtocolExtension&) = delete;
    ExProtocolExtension& operator=(const ExProtocolExtension&) = delete;

    // Installs every converter; false, changing nothing, while converters
    // are installed already (by this registry or another).
    bool initialize();
    // Removes them; nothing when this registry installed none.
    void uninitialize();
    bool initialized() const { return installed_; }

private:
    bool installed_ = false;
};

// Puts another converter under a kind while the converters are installed
// (an application's own, or a test's); false, changing nothing, when none
// are installed.
bool DXF_SetDumper(dxf::Kind kind, const EntityDumper* dumper);
// The converter of the kind or of its nearest base kind; null while no
// converters are installed.
const EntityDumper* DXF_DumperFor(dxf::Kind kind);
// The kinds that have a converter of their own, with it, in table order.
struct DumperRow {
    dxf::Kind kind;
    const EntityDumper* dumper;
};
const std::vector<DumperRow>& DXF_DumperRows();
// The dimension converters' rows (dxf_dimension_dumpers.cpp), part of the table above.
const std::vector<DumperRow>& DXF_DimensionDumperRows();

// ---- Shared helpers

// A point a converter can take: finite and within 1e15 of the origin.
bool DXF_UsablePoint(const Pt3D& p);
// A normal the planar kinds can stand on: finite and not null.
bool DXF_NormalOk(const dxf::Entity& e);
// A converter's answers: nothing, the new entity, or a refusal whose reason
// goes to the message log.
DumpResult DXF_Nothing();
DumpResult DXF_Made(EntData* entity);
DumpResult DXF_Refused(const char* why);

// A line weight (hundredths of a millimetre) as a pen width: minus inches;
// -3 (the default) gives -0.01; by layer and by block are not weights (an
// error, width 0).
double ConvertLineWeight(int weight);
// The entity's pen width: by layer the layer's, by block the first
// reference's (its own or its layer's; the default when nothing references
// the block), else its own weight.
double _GetQozLineWeight(DxfImportContext& context, const dxf::Entity& source);
// A layer's width, pattern (0, the solid line, for "Continuous" and for a
// name the pattern table lacks, with an error for the latter) and colour.
bool GetOdLayerLineFont(const dxf::Database& db, const dxf::Layer& layer, kxLineFont& pen);
// Colour, width, line type and pattern scale from the drawing entity.
void dumpEntityData(DxfImportContext& context, const dxf::Entity& source, EntData* entity);
// The same for the curves made through the kernel.
void dumpCurveData(DxfImportContext& context, const dxf::Entity& source, EntData* entity);
// The pieces of a composite entity, each converted, as members of a new
// group (their entities appended to the context's list); null when the
// entity does not explode or gives no piece.
GroupClass* _ExplodeToGroup(DxfImportContext& context, const dxf::Entity& source);
// A body of one solid, surface or curve read from a modeller text file;
// false with `out` untouched when the file holds none.
bool _ReadSatEntity(const char* path, EntData*& out);
// Rewrites the text codes of a string in the program's character set in
// place: the percent codes (with %%nnn a character of the drawing's code
// page) and the multiline text's format codes. Answers the style bits
// (4 underline, else 0).
int _dxfread_ParseText(std::string& text, const std::string& codePage);
// A drawing string (UTF-8) as the program's text with its codes rewritten.
std::string DXF_ProgramText(const std::string& utf8, const std::string& codePage, int* style);
// Sets a text's string whole (beyond the line buffer as its long text).
void DXF_SetWholeText(TextClass* text, const std::string& s);
// String, style, height, angle and entity data of a TEXT or an attribute;
// the whole string is kept. The caller has set the position.
void dumpTextData(DxfImportContext& context, const dxf::Entity& source, TextClass* text);
// A dimension's own text as the program's: "<>", the measured value, becomes
// "#" and the text codes are rewritten; empty for no text.
std::string DXF_DimensionText(const std::string& utf8, const std::string& codePage);
// What every imported dimension takes from the drawing's: no leader
// length, the text placement of the drawing, its own text and text height,
// then the entity data.
void dumpDimData(DxfImportContext& context, const dxf::Entity& source, DimenClass* dimension);
// The module named in the converters' messages.
inline constexpr const char* kDxfConvertModule = "files/ExProtocolExtension";
