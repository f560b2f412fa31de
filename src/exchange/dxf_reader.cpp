// The DXF import's driver: reads the file, has the table reader convert it,
// scales the new entities to inches and appends them to the document,
// removes the layers the import left empty and closes the import log.
#include "exchange/dxf_reader.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/heap_reserve.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "dxf/reader.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "exchange/dxf_db_dumper.h"
#include "exchange/dxf_dumpers.h"

namespace {

enum : unsigned {
    STR_ImportLogQuestion = 5766,
    STR_ImportLogTitle = 5783,
    STR_OutOfRange = 6531,
    // "Nothing of %s was imported. %s"
    STR_NothingImported = 6601,
    // "The drawing holds nothing that can be imported."
    STR_NothingToImport = 6603,
};

constexpr const char* kModule = "files/DxfReader";
constexpr double kMetre = 1.0 / 0.0254;
// The modeller keeps coordinates below this many inches.
constexpr double kModelRange = 1e9;
// The heap an import takes, per byte of its file, about: the file itself,
// the drawing database, the entities' points and their kernel curves.
constexpr std::size_t kHeapPerFileByte = 20;
// Smaller files take too little for a reserve to matter.
constexpr std::size_t kReserveFrom = std::size_t{1} << 20;

// Inches per unit of the program's unit codes; 3, feet and inches, keeps
// the drawing's numbers as they are, as the filters never choose it.
double factorOfUnitCode(short units)
{
    switch (units) {
    case 2: return 12.0;
    case 4: return 1.0 / 25.4;
    case 5: return 1.0 / 2.54;
    case 6: return kMetre;
    default: return 1.0;
    }
}

// Inches per unit of the drawing's insertion units, 0 unitless to 20 parsecs.
constexpr double kInsUnits[] = {
    1.0,                       // 0 unitless
    1.0,                       // 1 inches
    12.0,                      // 2 feet
    63360.0,                   // 3 miles
    1.0 / 25.4,                // 4 millimetres
    1.0 / 2.54,                // 5 centimetres
    kMetre,                    // 6 metres
    1000.0 * kMetre,           // 7 kilometres
    1e-6,                      // 8 microinches
    0.001,                     // 9 mils
    36.0,                      // 10 yards
    1e-10 * kMetre,            // 11 angstroms
    1e-9 * kMetre,             // 12 nanometres
    1e-6 * kMetre,             // 13 microns
    0.1 * kMetre,              // 14 decimetres
    10.0 * kMetre,             // 15 decametres
    100.0 * kMetre,            // 16 hectometres
    1e9 * kMetre,              // 17 gigametres
    149597870700.0 * kMetre,   // 18 astronomical units
    9460730472580800.0 * kMetre, // 19 light years
    3.0856775814913673e16 * kMetre, // 20 parsecs
};

// The import's log, open while the import runs; at its end the user is
// offered its notes, under the question the import leaves in `question`.
class ImportLog {
public:
    ImportLog() : path_(FILE_BuildTempFile("Import.txt")), question(ISTR_Text(STR_ImportLogQuestion))
    {
        LOGGER_StartLog(path_);
    }
    ~ImportLog() { LOGGER_CheckAndClose(path_, question, ISTR_Text(STR_ImportLogTitle)); }
    ImportLog(const ImportLog&) = delete;
    ImportLog& operator=(const ImportLog&) = delete;

private:
    std::string path_;

public:
    std::string question;
};

// A reason of the reader's (a capitalized phrase) as a sentence.
std::string sentence(const std::string& reason)
{
    if (reason.empty() || reason.back() == '.') return reason;
    return reason + ".";
}

void logImportError(const std::string& reason)
{
    MSGLOG_AddErrorMsg(reason.c_str(), kModule, 0);
    LOGGER_AddMessage("An error occured during import. Reason: " + reason +
                      " Please send your file and this log to Customer support and we will fix this as soon as "
                      "possible.");
}

// Whether a point of the drawing, in inches, leaves the modeller's range.
bool outOfRange(const dxf::Database& db, double factor)
{
    if (!(factor > 1.0)) return false;
    std::vector<Pt3D> points;
    for (const dxf::BlockRecord& block : db.blocks) {
        for (dxf::EntityId id : block.entities) {
            const dxf::Entity* e = db.entity(id);
            if (e == nullptr) continue;
            points.clear();
            dxf::entityExtentPoints(db, *e, &points);
            for (const Pt3D& p : points)
                if (std::fabs(p.x) * factor >= kModelRange || std::fabs(p.y) * factor >= kModelRange ||
                    std::fabs(p.z) * factor >= kModelRange)
                    return true;
        }
    }
    return false;
}

}  // namespace

double DxfReader::UnitFactor(short units, int insUnits)
{
    if (units != -1) return factorOfUnitCode(units);
    if (insUnits < 0 || insUnits >= int(sizeof kInsUnits / sizeof kInsUnits[0])) return 1.0;
    return kInsUnits[insUnits];
}

int DxfReader::ScaleEntity(EntData* entity, double factor)
{
    if (entity == nullptr) return 0;
    Matrix4 m;
    m.scale(factor);
    m.Type(MAT_TYPE_SCALING);
    Pt3D origin(0, 0, 0);
    entity->Modify(2, m, &origin);
    return 0;
}

void DxfReader::DeleteEmptyLayers(bool collect, qozList& keep)
{
    if (layerlist == nullptr) return;
    // One walk of the document counts every layer: the free entities
    // through the list's standings, the owned ones (symbol members, group
    // members) here, since a layer they stand on must stay too.
    std::vector<long> total;
    layerlist->GetEntityCounts(total);
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            const EntData* e = el->Data();
            if (e == nullptr || e->m_flags.deleted != 0 || e->m_flags.ownerKind == 0) continue;
            const std::uint16_t layer = e->m_flags.layerId;
            if (layer < total.size()) ++total[layer];
        }
    auto empty = [&total](std::uint16_t id) { return id >= total.size() || total[id] == 0; };
    std::vector<std::uint16_t> doomed;
    for (std::uint16_t id = layerlist->FindFirst(2, 1, LAYER_None); id != LAYER_None;
         id = layerlist->FindNext(id, 2, 1, 0)) {
        if (!empty(id)) continue;
        if (collect) keep.Add(&id);
        else if (keep.Find(&id) == 0) doomed.push_back(id);
    }
    // A layer without layers below it is known to hold nothing, so it is
    // not counted again to ask whether its entities may go: that count
    // walks the whole document.
    for (std::uint16_t id : doomed)
        if (const LayerItem* item = layerlist->GetLayerItem(id))
            layerlist->DeleteLayer(id, 0, item->child != nullptr ? 1 : 0);
}

bool DxfReader::ImportDatabase(const dxf::Database& database, short units, bool createLayers, bool keepEmptyLayers,
                               bool displayAllLayers, bool isDwg)
{
    return importDrawing(database, nullptr, units, createLayers, keepEmptyLayers, displayAllLayers, isDwg);
}

bool DxfReader::importDrawing(const dxf::Database& database, std::unique_ptr<dxf::Database>* owned, short units,
                              bool createLayers, bool keepEmptyLayers, bool displayAllLayers, bool isDwg)
{
    const double factor = UnitFactor(units, database.getINSUNITS());
    if (outOfRange(database, factor)) LOGGER_AddMessage(ISTR_Text(STR_OutOfRange));
    const bool cleanLayers = createLayers && !keepEmptyLayers;
    qozList keep(sizeof(std::uint16_t), 0);
    if (cleanLayers) DeleteEmptyLayers(true, keep);

    bool appended = false;
    {
        ExProtocolExtension registry;
        registry.initialize();
        DbDumper dumper;
        dumper.createLayers = createLayers;
        dumper.displayAllLayers = displayAllLayers;
        dumper.showProgress = showProgress;
        if (owned != nullptr) dumper.releasing = owned->get();
        const dxf::Result r = dumper.dump(database, isDwg);
        // Converted, the drawing is needed no more: when the import owns it,
        // it goes now, so that the document's list grows into its room
        // rather than into fresh memory.
        if (owned != nullptr) {
            dumper.releasing = nullptr;
            dumper.forgetDatabase();
            owned->reset();
        }
        if (!r.ok()) {
            logImportError(r.description());
            refusal_ = sentence(r.description());
        } else if (thelist == nullptr) {
            logImportError("There is no document to import into.");
            refusal_ = "There is no document to import into.";
        } else {
            const std::vector<EntData*> entities = dumper.takeEntities();
            for (EntData* e : entities) {
                if (DimenClass* dim = DIMEN_Cast(e)) dim->SetDisplayUnits(units);
                if (e->m_flags.type == ENT_GROUP) {
                    // A group whose members were made with it and not scaled
                    // since takes its box from theirs as they stand.
                    auto* group = dynamic_cast<GroupClass*>(e);
                    if (group != nullptr && group->memberBoxesCurrent && factor == 1.0)
                        GROUP_RegenFromMemberBoxes(group);
                    else
                        e->Regen();
                    if (group != nullptr) group->memberBoxesCurrent = false;
                } else if (factor != 1.0) {
                    ScaleEntity(e, factor);
                }
            }
            thelist->Append(entities);
            // A drawing that gave nothing (its one insert refused as too
            // large, say) is no import: the filter takes back its layers
            // and leaves the drawing unmarked.
            appended = !entities.empty();
            if (!appended)
                refusal_ = dumper.firstNote().empty() ? ISTR_Text(STR_NothingToImport) : dumper.firstNote();
        }
        registry.uninitialize();
    }
    if (cleanLayers) DeleteEmptyLayers(false, keep);
    return appended;
}

bool DxfReader::StartImport(const FileNameSpec* file, short units, bool createLayers, bool keepEmptyLayers,
                            bool displayAllLayers, bool isDwg)
{
    ImportLog log;
    refusal_.clear();
    const bool imported = readAndImport(file, units, createLayers, keepEmptyLayers, displayAllLayers, isDwg);
    if (!imported && file != nullptr) {
        // A refusal is told on screen, the file named, in the offer of the
        // notes; the application's log keeps it too.
        if (refusal_.empty()) refusal_ = ISTR_Text(STR_NothingToImport);
        char text[1024];
        std::snprintf(text, sizeof text, ISTR_Text(STR_NothingImported).c_str(),
                      file->name.substr(0, 255).c_str(), refusal_.c_str());
        MSGLOG_AddWarningMsg(text, kModule, 0);
        LOGGER_AddMessage(text);
        log.question = std::string(text) + "\r" + log.question;
    }
    return imported;
}

bool DxfReader::readAndImport(const FileNameSpec* file, short units, bool createLayers, bool keepEmptyLayers,
                              bool displayAllLayers, bool isDwg)
{
    if (file == nullptr) {
        logImportError("No file was given.");
        return false;
    }
    // The room the import is built in, on the heap at once in huge pages:
    // grown block by block it would meet a page fault for every 4 KiB.
    struct stat st {};
    const std::string path = file->FullName();
    const std::size_t fileBytes = ::stat(path.c_str(), &st) == 0 && st.st_size > 0 ? std::size_t(st.st_size) : 0;
    HeapReserve room(fileBytes >= kReserveFrom ? fileBytes * kHeapPerFileByte : 0);
    std::unique_ptr<dxf::Database> database;
    const dxf::Result r = dxf::readFile(path, &database);
    if (!r.ok() || database == nullptr) {
        logImportError(r.description());
        refusal_ = sentence(r.description());
        return false;
    }
    const dxf::Database& drawing = *database;
    return importDrawing(drawing, &database, units, createLayers, keepEmptyLayers, displayAllLayers, isDwg);
}
