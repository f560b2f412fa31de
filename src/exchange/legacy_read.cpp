// The legacy drawing reader's driver: options, the sections and the object
// stream in the file's order, the layers of the file and of its models, and
// the hand-off of what was read to the document.
#include "exchange/legacy_read.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

#include <sys/stat.h>

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "entities/core/entity.h"
#include "entities/core/layers.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_format.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_sheets.h"
#include "exchange/legacy_surfaces.h"
#include "exchange/legacy_tables.h"
#include "exchange/legacy_views.h"
#include "exchange/native_filters.h"
#include "ui/message_box.h"

namespace {

// Takes a legacy drawing from its header check to entities in the current document. SARNIX_Read
// owns one SarnixReadContext, publishes it through gActive, puts the section hooks, record hooks
// and format codes in place, and only then opens the file. readStream walks the file strictly in
// order, handing records to objRead and sheets to SARNIX_ConvertSheet, while the results gather in
// the context and its exchange list. After the file is closed the list is scaled if need be and
// added to the window, and only then are empty layers removed and alerts shown.
constexpr uint32_t kMagic = 0x00ABCDE0;
constexpr size_t kHeaderBytes = 64;
constexpr unsigned kLongNameTitle = 813;
constexpr unsigned kLongNameText = 5895;
// "The file %s is damaged; what was read before the damage was kept."
constexpr unsigned kDamagedText = 6403;
// "The file %s is damaged, and nothing of it could be read."
constexpr unsigned kDamagedNothingText = 6604;

SarnixReadContext* gActive = nullptr;

// Builds the word from big-endian bytes whatever the host's byte order: 00 AB CD E3 gives
// 0x00ABCDE3. Each byte is widened before its shift, so a first byte of 0x80 or more never lands
// in the sign bit of an int.
uint32_t wordAt(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A string shorter than the prefix compares unequal instead of raising an error; the test is
// case-sensitive.
bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

void takeOptions(SarnixReadContext& ctx, const qozSRXFilterC* filter)
{
    if (filter == nullptr) {
        ctx.setWorkLayer = true;
        ctx.createLayers = 1;
        ctx.keepEmptyLayers = 1;
        ctx.displayAllLayers = 0;
        // A drawing opened stitches its volumes into solids as the import
        // does by default, so that File > Open and File > Import of one
        // file give the same solids.
        ctx.autoHeal = 1;
        return;
    }
    // An import leaves the user's work layer alone: with this false, neither place in
    // SARNIX_MakeLayers that picks a work layer runs.
    ctx.setWorkLayer = false;
    ctx.createLayers = filter->createLayers;
    ctx.keepEmptyLayers = filter->keepEmptyLayers;
    ctx.displayAllLayers = filter->displayAllLayers;
    ctx.autoHeal = filter->autoHeal;
    // With layer creation off, both dependent options are forced to 0 whatever the filter holds,
    // so deleteEmptyLayers does its removal.
    if (ctx.createLayers == 0) ctx.keepEmptyLayers = ctx.displayAllLayers = 0;
}

// The user layers without entities.
std::unordered_set<uint16_t> emptyUserLayers()
{
    std::unordered_set<uint16_t> empty;
    if (layerlist == nullptr) return empty;
    std::vector<long> counts;
    layerlist->GetEntityCounts(counts);
    // An id beyond the end of the counts has no entry there and is taken as empty.
    for (uint16_t id : layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None))
        if (id >= counts.size() || counts[id] == 0) empty.insert(id);
    return empty;
}

// Removes the user layers the read made and left empty.
void deleteEmptyLayers(const SarnixReadContext& ctx, const std::unordered_set<uint16_t>& emptyBefore)
{
    if (layerlist == nullptr || ctx.keepEmptyLayers != 0) return;
    // Layers that were empty before the read are spared. The number of user layers is asked again
    // before each deletion, so the last one always stays.
    for (uint16_t id : emptyUserLayers())
        if (emptyBefore.count(id) == 0 && layerlist->LayerQtyUser(1, LAYER_None) > 1) layerlist->DeleteLayer(id, 0, 0);
}

// Moves past blocks that each consist of a size and that many bytes. Files below version 15 store
// no block count and hold exactly one.
void skipRawBlocks(io_buf* buf, unsigned v)
{
    int32_t blocks = 1;
    if (v >= 15) ioFormat(buf, "i", &blocks);
    if (ioFailed(buf) || !ioCountFits(buf, blocks, 1)) return;
    for (int32_t i = 0; i < blocks && !ioFailed(buf); ++i) {
        int32_t size = 0;
        ioFormat(buf, "i", &size);
        if (size <= 0) continue;
        // A size larger than the rest of the file marks the buffer corrupt instead of seeking;
        // readStream finds the mark when it reaches the model count and gives up.
        if (!ioCountFits(buf, size, 1)) {
            buf->corrupt = true;
            return;
        }
        ioSeek(buf, ioTell(buf) + size);
    }
}

// The views are read only to move the position past them. A title has no fixed length, so the
// fields must be parsed rather than skipped by a computed distance.
void skipSavedViews(io_buf* buf)
{
    int32_t count = 0;
    ioFormat(buf, "i", &count);
    if (ioFailed(buf) || !ioCountFits(buf, count, 12)) return;
    for (int32_t i = 0; i < count && !ioFailed(buf); ++i) {
        char* name = nullptr;
        srTitleIO2(&name, buf);
        std::free(name);
        int16_t value = 0;
        double plane[4], origin[3], direction[3];
        ioFormat(buf, "s 4d 3d 3d", &value, plane, origin, direction);
    }
}

// The top-level stream; false when a record stopped the reading.
bool readStream(SarnixReadContext& ctx, io_buf* buf)
{
    // This version decides which of the sections below are present. They carry no names of their
    // own, so a gate that is changed or moved shifts everything read after it.
    const unsigned v = ioVersion(buf, kClassFile, 12);
    buf->curVersion = int(v);
    char* title = nullptr;
    srTitleIO2(&title, buf);
    std::free(title);
    int stop = 0;
    if (v > 13) {
        for (int i = 0; i < 2 && stop == 0; ++i) {
            objRead(buf, &stop);
            SARNIX_FinishRecord(ctx);
        }
        if (stop != 0) return false;
    }
    if (v > 3) {
        int16_t words[4];
        ioFormat(buf, "4s", words);
    }
    if (v > 4) skipRawBlocks(buf, v);
    if (v > 0) skipSavedViews(buf);
    if (v == 8) srDefListIO(buf, 0);
    if (v > 12) {
        int32_t value = 0;
        ioFormat(buf, "i", &value);
    }
    int32_t models = 0;
    ioFormat(buf, "i", &models);
    if (ioFailed(buf) || buf->corrupt || !ioCountFits(buf, models, 2)) return false;
    for (int32_t i = 0; i < models && stop == 0; ++i) {
        ctx.curModel = i;
        char* name = nullptr;
        srTitleIO2(&name, buf);
        // Several models get a layer each, named after the model, or "Model" when it has no name.
        // A single model leaves layerNumber at -1, so its entities are not forced onto one layer.
        if (models > 1) {
            const char* layer = name != nullptr && name[0] != 0 ? name : "Model";
            // firstModel serves as the visibility. If the first model is empty and the next two
            // have objects, the first two layers are created visible and the third hidden, because
            // the value drops to 0 only after a model with objects.
            kx_layerCreate(layer, ctx.firstModel, 0, 255);
            short id = -1;
            // The cast through uint16_t keeps large ids positive: 40000 sits in a short as -25536
            // and comes back as 40000, so it can't be mistaken for the -1 that means no layer.
            ctx.layerNumber = kx_layerId(layer, &id) == 0 ? int32_t(uint16_t(id)) : -1;
        }
        // Released only now because `layer` may point into this string.
        std::free(name);
        if (v > 5) {
            int32_t flag = 0;
            ioFormat(buf, "i", &flag);
            if (flag == 1 && !SARNIX_SkipBlocks(buf)) return false;
        }
        if (v > 9) srWPIOList(buf, 0);
        int32_t objects = 0;
        ioFormat(buf, "i", &objects);
        if (ioFailed(buf) || !ioCountFits(buf, objects, 2)) return false;
        for (int32_t k = 0; k < objects && stop == 0; ++k) {
            objRead(buf, &stop);
            SARNIX_FinishRecord(ctx);
        }
        if (models > 1 && objects >= 1) ctx.firstModel = 0;
    }
    // Without this reset the sheets would inherit the last model's layer.
    ctx.layerNumber = -1;
    if (stop != 0 || buf->corrupt) return false;
    int32_t sheets = 0;
    ioFormat(buf, "i", &sheets);
    // The models are complete by now, so a sheet count that can't be read doesn't count as a stop;
    // SARNIX_Read tests the stream's failure on its own.
    if (ioFailed(buf) || !ioCountFits(buf, sheets, 2)) return true;
    for (int32_t s = 0; s < sheets && !ioFailed(buf); ++s) {
        int kind = 0;
        std::unique_ptr<srSheet> sheet(srReadSheet(buf, &kind, s == sheets - 1 ? 1 : 0));
        if (sheet != nullptr) SARNIX_ConvertSheet(ctx, *sheet);
    }
    return true;
}

// Millimetre drawings become inches, scaled about the origin; the members
// of groups move with their group.
void scaleToInches(SarnixReadContext& ctx, const std::vector<EntData*>& listed)
{
    Matrix4 m;
    m.scale(InchPerMillimeter);
    Pt3D origin(0, 0, 0);
    // Scaling a member as well as its group would apply the factor twice: 25.4 mm would become 1
    // inch and then about 0.039.
    for (EntData* e : listed)
        if (ctx.groupMembers.count(e) == 0) e->Modify(2, m, &origin);
}

}  // namespace

SarnixReadContext::SarnixReadContext() = default;
SarnixReadContext::~SarnixReadContext()
{
    // What a read stopped part way left unclaimed: the faces of a volume
    // never finished and copies never handed over.
    for (std::vector<VolumeFace>& faces : volumeFaces)
        for (VolumeFace& face : faces) {
            delete face.surface;
            for (EntData* e : face.regions) delete e;
        }
    for (EntData* e : viewCopies) delete e;
    // The early return of SARNIX_Read after a failed kx_createEntityList relies on this to release
    // the pointer; the normal path has already cleared it.
    if (gActive == this) gActive = nullptr;
}

SarnixReadContext* SARNIX_ActiveRead() { return gActive; }

// Plain assignments into shared hook tables, so repeated calls change nothing further. recordRead
// and memberStart are what the record readers call as they go.
void SARNIX_InstallReader()
{
    SarnixSectionHooks& s = SARNIX_SectionHooks();
    s.layerTable = layerTblIO;
    s.symbolTable = symbTblIO;
    s.documentVariables = docVarIO;
    s.viewDefinitions = srViewDefIO;
    SARNIX_RecordHooks().recordRead = SARNIX_ConvertRecord;
    SARNIX_RecordHooks().memberStart = SARNIX_MarkMember;
}

// The tests run from cheapest to most specific and the first that fails sets the status. A path
// that stat can't find falls through to fopen and is reported as unopened.
short SARNIX_IsS3DFile(const char* path, short* status)
{
    short none = 0;
    short& s = status != nullptr ? *status : none;
    // Only a plain file can be a drawing: opening a named pipe to read its
    // header would wait for a writer, and the opener has its own word for
    // folders, pipes and devices.
    struct stat info;
    if (path != nullptr && ::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        s = kSarnixFileNotLegacy;
        return 0;
    }
    std::FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) {
        s = kSarnixFileUnopened;
        return 0;
    }
    unsigned char header[kHeaderBytes];
    const size_t got = std::fread(header, 1, kHeaderBytes, f);
    std::fclose(f);
    if (got < kHeaderBytes) {
        s = kSarnixFileShort;
        return 0;
    }
    // The low four bits are ignored, so any first word from 0x00ABCDE0 to 0x00ABCDEF is accepted.
    if ((wordAt(header) & ~0xFu) != kMagic) {
        s = kSarnixFileNotLegacy;
        return 0;
    }
    if (int32_t(wordAt(header + 4)) > kSarnixNewestVersion) {
        s = kSarnixFileTooNew;
        return 0;
    }
    s = kSarnixFileYes;
    return 1;
}

short SARNIX_IsS3DFile(const FileNameSpec& spec, short* status)
{
    return SARNIX_IsS3DFile(spec.FullName().c_str(), status);
}

// Only a drawing that is too new raises an alert; every other refusal returns 0 silently, leaving
// the caller to treat the file as no legacy drawing.
short SARNIX_OpenedKind(const FileNameSpec& spec)
{
    short status = 0;
    if (SARNIX_IsS3DFile(spec, &status) == 1) return 1;
    if (status != kSarnixFileTooNew) return 0;
    const std::string text = ISTR_Text(kSarnixTooNewText), title = ISTR_Text(kSarnixTooNewTitle);
    SYS_AlertDialog(1, text.c_str(), title.c_str());
    return -1;
}

// layerTable must get exactly one entry for each record, because objects refer to layers by index.
// That is why skipped and failed layers push an id too.
void SARNIX_MakeLayers(SarnixReadContext& ctx, const std::vector<SarnixLayerRecord>& records)
{
    ctx.layerTable.clear();
    ctx.layerTable.reserve(records.size());
    for (const SarnixLayerRecord& r : records) {
        if (startsWith(r.name, ".tem")) {
            // A ".tem" record makes no layer and repeats the previous id: records A, .temp, B with
            // ids 5 and 6 give 5, 5, 6. At the start of the table it gets 0.
            ctx.layerTable.push_back(ctx.layerTable.empty() ? 0 : ctx.layerTable.back());
            continue;
        }
        std::string name = r.name;
        if (startsWith(name, "construction")) name[0] = 'C';
        else if (startsWith(name, "dimension")) name[0] = 'D';
        // The top byte holds the flags (bit 0 hidden, bit 1 work layer) and the next one the
        // colour code: 0x02050000 is a visible work layer with colour code 5.
        const unsigned flags = r.word >> 24;
        const short visible = (flags & 1) != 0 && ctx.displayAllLayers == 0 ? 0 : 1;
        kx_layerCreate(name.c_str(), visible, 0, SARNIX_LayerColourOfCode((r.word >> 16) & 0xFF));
        // The first flagged layer that can be made the work layer wins; later flags are ignored.
        if (ctx.setWorkLayer && !ctx.workLayerSet && (flags & 2) != 0 && kx_layerWork(name.c_str()) == 0)
            ctx.workLayerSet = true;
        unsigned short id = 0;
        const bool found = kx_layerId(name.c_str(), &id) == 0;
        ctx.layerTable.push_back(found ? id : 0);
    }
    // No record supplied a work layer, so the first visible user layer takes the role.
    if (ctx.setWorkLayer && !ctx.workLayerSet && layerlist != nullptr)
        for (uint16_t id : layerlist->FindAll(LAYER_TypeUser, 1, LAYER_None))
            if (layerlist->IsVisible(id)) {
                layerlist->SetWork(id);
                ctx.workLayerSet = true;
                break;
            }
}

short SARNIX_Read(const FileNameSpec& spec, qozSRXFilterC* filter)
{
    // The limit applies to the name alone, not the whole path: 100 characters pass, 101 are
    // refused.
    if (spec.name.size() > kSarnixMaxName) {
        const std::string text = ISTR_Text(kLongNameText), title = ISTR_Text(kLongNameTitle);
        SYS_AlertDialog(1, text.c_str(), title.c_str());
        return 0;
    }
    // A second read started while one is running is refused without a message, since the hooks
    // reach the context through the single gActive.
    if (gActive != nullptr) return 0;
    SarnixReadContext ctx;
    gActive = &ctx;
    // Regenerations under way while the file is read.
    if (globals != nullptr) globals->regenLinksState = 1;
    takeOptions(ctx, filter);
    SARNIX_InstallReader();
    ioDefFormat('G', grpFormatIO);
    ioDefFormat('Y', symbFormatIO);
    if (kx_createEntityList(&ctx.entityList) != 0) {
        // No file was opened, so no ioClose will empty the format table; it must be done here.
        SARNIX_ClearFormatCodes();
        if (globals != nullptr) globals->regenLinksState = 0;
        return 0;
    }
    // Taken before the file can add layers, so that layers made by the read can be told from the
    // user's own empty ones.
    const std::unordered_set<uint16_t> emptyBefore = emptyUserLayers();
    const std::string path = spec.FullName();
    io_buf* buf = nullptr;
    const bool opened = ioOpen(&buf, path.c_str(), int(path.size()), 0x43) == 1;
    bool millimetres = false;
    bool damaged = false;
    if (opened) {
        // Must be fetched before ioClose, after which the buffer is no longer used.
        millimetres = buf->sarnixreadUnits == 1;
        damaged = !readStream(ctx, buf) || ioFailed(buf) || buf->corrupt;
        ioClose(buf);
        SARNIX_FinishRecord(ctx);
    } else {
        SARNIX_ClearFormatCodes();
    }
    // What was read reaches the document whether the file read whole or not.
    SARNIX_ListViewCopies(ctx);
    const bool nothing = ctx.listed.empty();
    if (millimetres) scaleToInches(ctx, ctx.listed);
    kx_addToCurWindow(&ctx.entityList, 1, short(ctx.viewsInModel));
    kx_destroyEntityList(ctx.entityList);
    ctx.entityList = 0;
    // Must follow the hand-over: until the entities are in the document, the layers they use would
    // still count as empty.
    deleteEmptyLayers(ctx, emptyBefore);
    if (globals != nullptr) globals->regenLinksState = 0;
    // Cleared before the alerts, so that whatever runs while they are shown finds no read active.
    gActive = nullptr;
    if (ctx.solidsKeptOut > 0) {
        const std::string text = std::to_string(ctx.solidsKeptOut) +
                                 (ctx.solidsKeptOut == 1 ? " volume of the file did not make a valid closed solid: its faces"
                                                         : " volumes of the file did not make valid closed solids: their faces") +
                                 " were read as a group.";
        MSGLOG_AddWarningMsg(text.c_str(), __FILE__, __LINE__);
        SYS_AlertDialog(1, text.c_str(), spec.name.c_str());
    }
    // A damaged file says so; one of which nothing could be read is refused.
    if (damaged) {
        std::string text = ISTR_Text(nothing ? kDamagedNothingText : kDamagedText);
        // The placeholder is replaced by hand; a translated text without it is shown as it stands.
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, spec.name);
        MSGLOG_AddWarningMsg(text.c_str(), __FILE__, __LINE__);
        SYS_AlertDialog(1, text.c_str(), ISTR_Text(kSarnixTruncatedTitle).c_str());
    }
    // A damaged file that still gave entities returns 1, and so does an undamaged one that holds
    // none; only damage with nothing listed, or a failed opening, gives 0.
    return opened && !(damaged && nothing) ? 1 : 0;
}
