// The native document writer and reader.
//
// A read runs twice over the stream: first into scratch document objects,
// which finds a damaged or cut-short document before anything of the
// current document changes, then into the document itself. The readers
// are deterministic, so the second pass meets what the first accepted; the
// entities, the bulk of a document, are read in the first pass only and
// handed to the second.
#include "base/prefs.h"
#include "document/document_file.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/upcalls.h"
#include "display/drawing_size.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/window_options.h"
#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "document/open.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "entities/core/pen_styles.h"
#include "entities/core/read_checks.h"
#include "kernel/kernel.h"
#include "ui/dialog.h"

namespace {

constexpr const char* kSource = "document/document_file";

// Texts of the strings file.
constexpr unsigned kSavingText = 800;
constexpr unsigned kReadingText = 3763;
constexpr unsigned kReadFailedTitle = 3765;
constexpr unsigned kReadFailedText = 3766;
constexpr unsigned kNewerVersionText = 3768;
constexpr unsigned kNoMagicText = 5112;

constexpr short kWriteFailed = -34;
constexpr short kEntityEnd = -1;
constexpr short kKernelBlock = 2000;
constexpr short kNoKernelBlock = -2000;
constexpr short kNoStylesVersion = 2;

std::string gLastError;
double gOpenedBuild = 0.0;
bool gFix805806 = false;

// Information on the prompt line while a document is read or written; 0
// ends it, and the line shows the tool's instruction again.
void prompt(unsigned text)
{
    if (text == 0)
        DLGC_PromptMessage(5, 0, nullptr);
    else
        DLGC_PromptMessage(4, 0, ISTR_Text(text).c_str());
}

// The progress display of a read or a write ends with it: the link reader
// leaves it up for a native document, and the link writer always, for their
// callers to close.
void clearStatus()
{
    if (ENT_Hooks().showStatus != nullptr) ENT_Hooks().showStatus(nullptr, 0, 0);
}

bool streamFailed(FileStream file) { return std::ferror(file) != 0; }

// The settings records, rows 1 to 8 of the document.
void writeSettings(FileStream file, char kind, short flavour, short master)
{
    FILEIO_write_record(file, kind, "Background Color", [&] {
        for (int i = 0; i < 4; ++i) FILEIO_write_char(file, kind, 0);
    });
    FILEIO_write_record(file, kind, "Zoom Extents", [&] { FILEIO_write_char(file, kind, 0); });
    FILEIO_write_record(file, kind, "Window width/height", [&] {
        FILEIO_write_short(file, kind, 0);
        FILEIO_write_short(file, kind, 0);
    });
    FILEIO_write_record(file, kind, "Auto spin", [&] { FILEIO_write_short(file, kind, 0); });
    FILEIO_write_record(file, kind, "Ascii ACIS Data", [&] { FILEIO_write_short(file, kind, flavour == 6 ? 1 : 0); });
    FILEIO_write_record(file, kind, "Tutorial File", [&] { FILEIO_write_short(file, kind, 0); });
    FILEIO_write_record(file, kind, "Master Version", [&] { FILEIO_write_short(file, kind, master); });
    FILEIO_write_record(file, kind, "Future", [&] {
        FILEIO_write_short(file, kind, 0);
        FILEIO_write_short(file, kind, 0);
    });
}

void readSettings(FileStream file, char kind, FileFlags& f)
{
    FILEIO_read_record(file, kind, [&] {
        f.backgroundFlag = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        f.backRed = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        f.backGreen = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        f.backBlue = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    });
    FILEIO_read_record(file, kind, [&] { f.zoomExtents = static_cast<unsigned char>(FILEIO_read_char(file, kind)); });
    FILEIO_read_record(file, kind, [&] {
        f.windowWidth = FILEIO_read_short(file, kind);
        f.windowHeight = FILEIO_read_short(file, kind);
    });
    FILEIO_read_record(file, kind, [&] { f.autoSpin = FILEIO_read_short(file, kind); });
    FILEIO_read_record(file, kind, [&] { f.asciiKernelData = FILEIO_read_short(file, kind); });
    FILEIO_read_record(file, kind, [&] { f.tutorial = FILEIO_read_short(file, kind); });
    FILEIO_read_record(file, kind, [&] { f.masterVersion = FILEIO_read_short(file, kind); });
    FILEIO_read_record(file, kind, [&] {
        f.reserved1 = FILEIO_read_short(file, kind);
        f.reserved2 = FILEIO_read_short(file, kind);
    });
}

// A section of the document's own framing: a length-prefixed block that a
// reader without the section's owner skips whole.
template <class Body>
void writeFramed(FileStream file, char kind, Body&& body)
{
    const long position = FILEIO_GetDataPos(file, kind);
    body();
    FILEIO_SetDataSize(file, kind, position);
}

// Reads a framed block with `body` (when given) and ends behind it whatever
// the body read; false for a damaged frame.
template <class Body>
bool readFramed(FileStream file, char kind, Body&& body)
{
    const long start = std::ftell(file);
    const long size = FILEIO_GetDataSize(file, kind);
    if (start < 0 || size < 0) return false;
    body();
    std::clearerr(file);
    return FILEIO_Seek(file, kind, start + size) == 0;
}

// As readFramed, but `body` reads only a frame that holds more than its
// size field: the equations and relations sections of documents written
// while nothing filled them are empty frames.
template <class Body>
bool readFramedContent(FileStream file, char kind, Body&& body)
{
    const long start = std::ftell(file);
    const long size = FILEIO_GetDataSize(file, kind);
    if (start < 0 || size < 0) return false;
    if (std::ftell(file) < start + size) body();
    std::clearerr(file);
    return FILEIO_Seek(file, kind, start + size) == 0;
}

// Whether an entity goes into the document's entity block.
bool isWritten(EntData* e, bool selectedOnly, short level)
{
    if (e == nullptr || !ENT_WrittenAtLevel(e, level)) return false;
    // The view section carries the standard and user views.
    if (e->m_flags.type == ENT_VIEW && e->m_flags.subType <= 4) return false;
    if (selectedOnly && !e->m_flags.selected) return false;
    // A generic entity that holds a generic entity has nothing to give back.
    if (e->m_flags.type == ENT_GENERIC) {
        auto* generic = dynamic_cast<GenericClass*>(e);
        if (generic != nullptr && generic->HeldType() == ENT_GENERIC) return false;
    }
    return true;
}

// The document objects the readers and writers work on, swapped in for a
// scratch pass and back.
struct DocumentObjects {
    EntListClass* entities = nullptr;
    EntListClass* views = nullptr;
    LayerClass* layers = nullptr;
    CPClass* plane = nullptr;
    ViewClass* view = nullptr;
    DrawSizeProps* drawSize = nullptr;
    int16_t window = -1;
    int32_t curId = 0;
    WindowPdfOptions* (*pdfOptions)() = nullptr;

    static DocumentObjects current()
    {
        DocumentObjects d;
        d.entities = thelist;
        d.views = viewlist;
        d.layers = layerlist;
        d.plane = cp;
        d.view = curview;
        d.drawSize = globals != nullptr ? globals->drawSizeProps : nullptr;
        d.window = globals != nullptr ? globals->curWindowId : -1;
        d.curId = CurId;
        d.pdfOptions = WINDOW_OptionHooks().currentPdfOptions;
        return d;
    }
    void makeCurrent() const
    {
        thelist = entities;
        viewlist = views;
        layerlist = layers;
        cp = plane;
        curview = view;
        if (globals != nullptr) {
            globals->drawSizeProps = drawSize;
            globals->curWindowId = window;
        }
        CurId = curId;
        WINDOW_OptionHooks().currentPdfOptions = pdfOptions;
    }
};

// Scratch objects of a document that is read only to be checked.
struct ScratchDocument {
    EntListClass entities;
    EntListClass views;
    LayerClass layers{1, nullptr};
    CPClass plane{1};
    DrawSizeProps drawSize;
    ~ScratchDocument()
    {
        entities.FreeList(1);
        views.FreeList(1);
    }
};

WindowPdfOptions* scratchPdfOptions()
{
    static WindowPdfOptions options;
    options = WindowPdfOptions();
    return &options;
}

// The entity block as the checking pass read it. The sections after it do
// not touch these entities in that pass (the links are only checked, and the
// scratch list stays empty), so they are what a second read of the block
// would make: the second pass takes them and goes on behind the block. Also
// the id counter before and after the block (constructing an entity takes an
// id) and the text form's record depth, to go on in step.
struct EntityBlock {
    std::vector<std::unique_ptr<EntData>> entities;
    bool kept = false;
    long end = -1;
    int depthBefore = 0;
    int depthAfter = 0;
    int32_t idsBefore = 0;
    int32_t idsAfter = 0;
    // The link records of those entities as the checking pass read them.
    LINK_SectionRead links;
    // What the entities told as they were read.
    ENT_RecordsFound found;
};

// The block's entities into the document as a read of the block would put
// them there; false when the stream is not where the checking pass was, and
// the block must be read again.
bool takeEntityBlock(FileStream file, char kind, EntityBlock& block)
{
    if (!block.kept) return false;
    block.kept = false;
    if (CurId != block.idsBefore || (kind == 1 && (ASC_Depth() != block.depthBefore ||
                                                   block.depthAfter != block.depthBefore)))
        return false;
    if (FILEIO_Seek(file, kind, block.end) != 0) return false;
    CurId = block.idsAfter;
    // The read told whether any plane is among the entities: most documents
    // hold none, and the walk to find them would wait on memory at each.
    std::vector<CPClass*> planes;
    if (block.found.anyPlanes)
        for (const std::unique_ptr<EntData>& e : block.entities)
            if (e->m_flags.type == ENT_CONSTRUCTION_PLANE)
                if (auto* plane = dynamic_cast<CPClass*>(e.get())) planes.push_back(plane);
    if (!ENTLIST_AppendRead(*thelist, block.entities, &block.found)) return false;
    // A plane read faces the document's view, which the checking pass had not.
    for (CPClass* plane : planes) plane->set_viewcp();
    return true;
}

// One pass of the reader over everything behind the header. `failure`
// receives what was found damaged.
// Earlier builds wrote documents of master version 5 without the window's
// surface-analysis record; such a document reads in step only without it.
bool gWithoutSurfAnals = false;

bool readPass(FileStream file, char kind, FileFlags& flags, double version, EntData* mark, short mode,
              short layerFlag, const std::string& importName, bool checking, EntityBlock& block,
              std::string& failure)
{
    flags = FileFlags();
    readSettings(file, kind, flags);
    const short master = flags.masterVersion;
    if (ENT_ReadFellShort(file, kind)) {
        failure = "settings records";
        return false;
    }
    // Whether the entities are those of the block the checking pass read
    // (what it found of them then holds).
    bool tookBlock = false;
    if (!checking) {
        prompt(kReadingText);
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (e->Data() != nullptr) e->Data()->m_flags.scratchMark = 0;
    }
    if (checking) {
        block.kept = false;
        block.idsBefore = CurId;
        block.depthBefore = ASC_Depth();
        if (!ENTLIST_ReadEntityRecords(file, kind, block.entities, &block.found)) {
            failure = "entities";
            return false;
        }
        block.end = std::ftell(file);
        block.depthAfter = ASC_Depth();
        block.kept = block.end >= 0;
    } else if (!(tookBlock = takeEntityBlock(file, kind, block)) && !ENTLIST_ReadEntities(file, kind, *thelist)) {
        failure = "entities";
        return false;
    }
    if (checking) {
        // As the append of the block would raise it, id by id.
        if (!block.entities.empty()) ENTU_RaiseCurId(block.found.largestId);
        block.idsAfter = CurId;
    }
    if (FILEIO_read_short(file, kind) != kEntityEnd || ENT_ReadFellShort(file, kind)) {
        failure = "end of the entities";
        return false;
    }
    if (checking) {
        std::vector<EntData*> read;
        read.reserve(block.entities.size());
        for (const std::unique_ptr<EntData>& e : block.entities) read.push_back(e.get());
        if (!LINK_CheckLinks(file, kind, read, master, &block.links, block.found.anyLinks)) {
            failure = "links";
            return false;
        }
        block.links.plainOnly = !block.found.anyMayNeedRepair;
        block.links.largestId = block.found.largestId;
    } else if (!LINK_ReadLinks(file, kind, mark, master, version, &block.links)) {
        failure = "links";
        return false;
    }
    // An import keeps the document's own views.
    if (!VIEW_ReadViews(file, kind, checking || IsImport != 0 ? 0 : 1)) {
        failure = "views";
        return false;
    }
    const char* prefix = mode == kReadInsert && !importName.empty() ? importName.c_str() : nullptr;
    if (layerlist == nullptr ||
        !layerlist->ReadLayers(file, kind, mark, master, prefix, layerFlag, tookBlock ? &block.found : nullptr)) {
        failure = "layers";
        return false;
    }
    if (master > 3 && !WINDOW_ReadPdfOpts(file, kind)) {
        failure = "PDF options";
        return false;
    }
    if (master >= 5 && !gWithoutSurfAnals && WINDOW_ReadSurfAnalsOpts(file, kind) == 0) {
        failure = "surface-analysis options";
        return false;
    }
    if (!LFM_Read(file, kind, mark) || ENT_ReadFellShort(file, kind)) {
        failure = "line patterns";
        return false;
    }
    if (!CP_Read(file, kind)) {
        failure = "construction plane";
        return false;
    }
    if (master >= 1) {
        DrawSizeProps scratch;
        DrawSizeProps* target = globals != nullptr && globals->drawSizeProps != nullptr ? globals->drawSizeProps : &scratch;
        if (target->ReadFile(file, kind) == 0 || ENT_ReadFellShort(file, kind)) {
            failure = "drawing size";
            return false;
        }
    }
    if (master > 1) {
        // The styles' reader takes only the versions that carry styles; the
        // block's frame says where the section ends whatever it holds.
        const long styles = std::ftell(file);
        if (!readFramed(file, kind, [] {})) {
            failure = "pen styles";
            return false;
        }
        if (!checking && StyleManager != nullptr) {
            // The frame is sound: the styles read it from its start, and the
            // section ends where the frame says whatever they took.
            const long end = std::ftell(file);
            FILEIO_Seek(file, kind, styles);
            StyleManager->Read(file, kind, mark);
            std::clearerr(file);
            FILEIO_Seek(file, kind, end);
        }
        if (!readFramedContent(file, kind, [&] {
                if (DOC_Hooks().readEquations != nullptr && !checking) DOC_Hooks().readEquations(file, kind, mark);
            })) {
            failure = "equations";
            return false;
        }
    }
    if (master < 2) {
        const short marker = FILEIO_read_short(file, kind);
        if (marker == kKernelBlock) {
            // The bodies of the entities of this load. A block that is not
            // ours (another kernel's text) or is damaged leaves them without
            // bodies; the frame says where the section ends whatever it holds.
            if (!readFramed(file, kind, [&] {
                    if (!checking && !GEI_ReadEmbeddedAcisData(file, kind, mark))
                        MSGLOG_AddWarningMsg("Document: embedded kernel block not read", kSource, __LINE__);
                })) {
                failure = "embedded kernel block";
                return false;
            }
        } else if (marker != kNoKernelBlock) {
            failure = "embedded kernel block marker";
            return false;
        }
    } else if (master >= 3) {
        if (!readFramedContent(file, kind, [&] {
                if (DOC_Hooks().readVarRelations != nullptr && !checking)
                    DOC_Hooks().readVarRelations(file, kind, mark);
            })) {
            failure = "variable relations";
            return false;
        }
    }
    if (ENT_ReadFellShort(file, kind)) {
        failure = "end of the document";
        return false;
    }
    return true;
}

// Takes every entity behind `mark` out of the document and deletes it.
void dropAfter(EntData* mark)
{
    while (thelist != nullptr && thelist->GetLastData() != nullptr && thelist->GetLastData() != mark) {
        EntData* e = thelist->GetLastData();
        thelist->Remove(e);
        delete e;
    }
}

// What follows a successful read: the compaction of the entities read,
// their display points and extents, the menus, the extents of the
// document, the layer dialogs and the construction plane read.
void afterRead(EntData* mark)
{
    // The entities read that this walk passes over but the layers' walk of
    // extents below would not.
    std::vector<EntData*> passedOver;
    // An open walks the whole document: the document's extents are gathered
    // on the way instead of in a walk of their own.
    ENTLIST_ModelExtentsGather documentBox;
    ENTLIST_SettleRead(mark, documentBox, passedOver);
    prompt(0);
    VIEW_UpdateUserMenu();
    if (mark != nullptr || !documentBox.Commit()) {
        double box[6];
        ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    }
    // The layers changed (as LAYER_NotifyChange(1, 1) tells), and every shown
    // entity's extents are brought up to date, as that call's walk of the
    // whole document would: the entities read have theirs fresh from above.
    if (mark != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            if (el->Data() != nullptr) LAYER_UpdateEntityExtents(el->Data());
            if (el->Data() == mark) break;
        }
    for (EntData* e : passedOver) LAYER_UpdateEntityExtents(e);
    LAYER_NotifyChange(4, 1);
    CP_DoAfterReadFile();
    if (DOC_Hooks().adjustFileUnits != nullptr) DOC_Hooks().adjustFileUnits(mark);
    // Without associativity the drawing views give way to their content
    // before the document's links go (the main loop's next turn removes
    // them): once they are gone nothing would tell what a view owns.
    if (!rtiMgr.HasAssoc() && DOC_Hooks().flattenViews != nullptr) DOC_Hooks().flattenViews();
}

void refuse(const std::string& text)
{
    gLastError = text;
    MSGLOG_AddErrorMsg(text.c_str(), kSource, __LINE__);
    if (BASE_Upcalls().messageBox != nullptr)
        BASE_Upcalls().messageBox(text.c_str(), ISTR_Text(kReadFailedTitle).c_str(), 0);
}

}  // namespace

DocumentHooks& DOC_Hooks()
{
    static DocumentHooks hooks;
    return hooks;
}

void FileFlags::ProcessFlags() const
{
    const DocumentHooks& h = DOC_Hooks();
    if (backgroundFlag != 0) PREFS_SetBackGround(RGB8{backRed, backGreen, backBlue});
    if (zoomExtents != 0 && h.zoomExtents != nullptr) h.zoomExtents();
    if ((autoSpin == 1 || autoSpin == 3) && h.autoSpin != nullptr) h.autoSpin(autoSpin);
}

const std::string& FILEIO_LastDocumentError() { return gLastError; }

double FILE_GetLastOpenedBuild() { return gOpenedBuild; }

namespace {
bool isBuild805or806(double version)
{
    return std::fabs(version - 8.05) < 1e-5 || std::fabs(version - 8.06) < 1e-5;
}
} // namespace

void FILE_SetLastOpenedBuild(double version)
{
    gOpenedBuild = version;
    gFix805806 = isBuild805or806(version);
}

bool FILE_Fix805806() { return gFix805806; }

bool FILEIO_writedatabase(const FileNameSpec*, bool selectedOnly, FileStream file, char kind)
{
    if (file == nullptr || thelist == nullptr) {
        if (globals != nullptr) globals->errorCode = kWriteFailed;
        return false;
    }
    // The link writer reports its progress and leaves the display to its
    // caller: it ends with the write, whatever the outcome (a copy to the
    // clipboard and the recovery copy write here too).
    struct StatusBack {
        ~StatusBack() { clearStatus(); }
    } statusBack;
    const short flavour = FILE_GetExportFlavor();
    const short master = FILE_MasterVersionForFlavour(flavour);
    // The kernel blocks of a selection are those of the selected entities.
    GEI_SetFileMode(selectedOnly ? 3 : 1);
    struct MethodBack {
        ~MethodBack() { GEI_SetFileMode(1); }
    } methodBack;
    writeSettings(file, kind, flavour, master);
    prompt(kSavingText);

    // Scratch objects stand in for missing ones so that every section is
    // written and the reader stays in step.
    LayerClass* layers = layerlist;
    std::unique_ptr<LayerClass> noLayers;
    if (layers == nullptr) layers = (noLayers = std::make_unique<LayerClass>(1, nullptr)).get();
    layers->WriteLayers(nullptr, 0, flavour);

    // The entities to write; a list of their own only when some are left
    // out, since listing costs as much as writing.
    long count = 0;
    bool all = true;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr) continue;
        if (!isWritten(e, selectedOnly, flavour)) {
            all = false;
            continue;
        }
        e->m_flags.scratchMark = static_cast<int16_t>(LINK_CountLinks(e));
        ++count;
    }
    GEI_ResetKernelWriteFailures();
    EntListClass prepared;
    struct PreparedBack {
        EntListClass& list;
        ~PreparedBack() { list.FreeList(0); }
    } preparedBack{prepared};
    if (!all)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (isWritten(el->Data(), selectedOnly, flavour)) prepared.Insert(el->Data());
    const EntListClass& written = all ? *thelist : prepared;
    ENTLIST_WriteEntities(file, kind, written, flavour);
    FILEIO_write_short(file, kind, kEntityEnd);
    FILEIO_StoreEntityCount(file, kind, 4 * count);
    bool ok = !streamFailed(file);

    if (ok) {
        LINK_WriteLinks(selectedOnly ? 0 : 1, file, kind, flavour);
        VIEW_WriteViews(file, kind);
        layers->WriteLayers(file, kind, flavour);
        if (master > 3) WINDOW_WritePdfOpts(file, kind);
        if (master > 4) WINDOW_WriteSurfAnalsOpts(file, kind);
        LFM_Write(file, kind);
        CPClass* savedPlane = cp;
        std::unique_ptr<CPClass> noPlane;
        if (cp == nullptr) cp = (noPlane = std::make_unique<CPClass>(1)).get();
        CP_Write(file, kind);
        cp = savedPlane;
        if (master >= 1) {
            const DrawSizeProps defaults;
            const DrawSizeProps* size = globals != nullptr && globals->drawSizeProps != nullptr ? globals->drawSizeProps : &defaults;
            size->WriteFile(file, kind, flavour);
        }
        if (master > 1) {
            if (StyleManager != nullptr) StyleManager->Write(file, kind, flavour);
            else writeFramed(file, kind, [&] { FILEIO_write_short(file, kind, kNoStylesVersion); });
            writeFramed(file, kind, [&] {
                if (DOC_Hooks().writeEquations != nullptr) DOC_Hooks().writeEquations(file, kind);
            });
        }
        if (master > 2) {
            writeFramed(file, kind, [&] {
                if (DOC_Hooks().writeVarRelations != nullptr) DOC_Hooks().writeVarRelations(file, kind);
            });
        }
        // The bodies travel inside their entities; the older layouts carry
        // them in one kernel block at the end, paired with their entities by
        // their places among those written.
        if (master < 2 && GEI_EmbeddedBodyCount(written, GEI_GetFileMode()) > 0) {
            FILEIO_write_short(file, kind, kKernelBlock);
            writeFramed(file, kind, [&] { GEI_EmbedAcisData(file, kind, written, GEI_GetFileMode()); });
        } else if (master < 2) {
            FILEIO_write_short(file, kind, kNoKernelBlock);
        }
        ok = !streamFailed(file) && std::fflush(file) == 0;
        if (ok && GEI_KernelWriteFailures() > 0) {
            // A document whose bodies are missing is not a saved document:
            // the old file stays as it was.
            gLastError = "A kernel body could not be written: the document was not saved.";
            MSGLOG_AddErrorMsg(gLastError.c_str(), kSource, __LINE__);
            ok = false;
        }
    }
    if (!ok) {
        if (globals != nullptr) globals->errorCode = kWriteFailed;
        prompt(0);
        return false;
    }
    if (kind == 1) ASC_ResetDepth();
    if (std::fclose(file) != 0) {
        if (globals != nullptr) globals->errorCode = kWriteFailed;
        return false;
    }
    prompt(0);
    return true;
}

bool FILEIO_readdatabase(FileNameSpec& spec, char kind, FileFlags& flags, double version, short mode,
                         short layerFlag)
{
    FileStream file = spec.stream;
    spec.stream = nullptr;
    gLastError.clear();
    // No window repaints a document half read; the repaints are enabled
    // again however the read ends.
    struct RepaintsHeld {
        RepaintsHeld() { if (globals != nullptr) globals->repaintEnabled = 0; }
        ~RepaintsHeld() { if (globals != nullptr) globals->repaintEnabled = 1; }
    } repaintsHeld;
    struct ReadEnds {
        ~ReadEnds() { if (DOC_Hooks().readEnded != nullptr) DOC_Hooks().readEnded(); }
    } readEnds;
    // A damaged record fails again each time its curve or body is asked for
    // while the read settles: its message is shown once.
    struct RepeatsHeld {
        RepeatsHeld() { GEI_HoldRepeatedErrors(1); }
        ~RepeatsHeld() { GEI_HoldRepeatedErrors(0); }
    } repeatsHeld;
    auto close = [&] {
        if (file != nullptr) std::fclose(file);
        if (kind == 1) ASC_ResetDepth();
    };
    if (kind == 4 || file == nullptr) {
        refuse(ISTR_Text(kNoMagicText));
        close();
        return false;
    }
    const double running = kRunningModelingVersion / 10.0;
    if (version > running + 1e-5) {
        // The file's version as it stands, however large a damaged header
        // makes it (a cast to an integer would overflow).
        char text[400];
        std::snprintf(text, sizeof text, " (%.0f / %ld)", std::trunc(version * 100.0),
                      static_cast<long>(kRunningModelingVersion * 10.0));
        refuse(ISTR_Text(kNewerVersionText) + text);
        close();
        return false;
    }
    FILE_SetLastOpenedBuild(version);
    if (thelist == nullptr) {
        refuse(ISTR_Text(kReadFailedText));
        close();
        return false;
    }
    std::string importName;
    if (mode == kReadInsert) {
        importName = spec.name;
        const auto dot = importName.rfind('.');
        if (dot != std::string::npos && dot > 0) importName.resize(dot);
    }
    const long start = std::ftell(file);
    const bool wasEmpty = thelist->GetFirst() == nullptr;
    std::string failure;
    EntityBlock block;
    bool ok = start >= 0;
    if (ok) {
        // First pass: into scratch objects, nothing of the document touched.
        const DocumentObjects real = DocumentObjects::current();
        ScratchDocument scratch;
        DocumentObjects check = real;
        check.entities = &scratch.entities;
        check.views = &scratch.views;
        check.layers = &scratch.layers;
        check.plane = &scratch.plane;
        check.view = nullptr;
        check.drawSize = &scratch.drawSize;
        check.window = -1;
        check.pdfOptions = &scratchPdfOptions;
        check.makeCurrent();
        WINDOW_SetCheckingRead(true);
        FileFlags checked;
        gWithoutSurfAnals = false;
        ok = readPass(file, kind, checked, version, nullptr, mode, layerFlag, importName, true, block, failure);
        if (!ok && checked.masterVersion >= 5) {
            // Read again as a document of an earlier build, without that
            // record; its first failure is the one reported if this fails too.
            std::clearerr(file);
            if (kind == 1) ASC_ResetDepth();
        }
        if (!ok && checked.masterVersion >= 5 && FILEIO_Seek(file, kind, start) == 0) {
            ScratchDocument again;
            check.entities = &again.entities;
            check.views = &again.views;
            check.layers = &again.layers;
            check.plane = &again.plane;
            check.drawSize = &again.drawSize;
            check.makeCurrent();
            gWithoutSurfAnals = true;
            std::string second;
            FileFlags older;
            ok = readPass(file, kind, older, version, nullptr, mode, layerFlag, importName, true, block, second);
            if (!ok) gWithoutSurfAnals = false;
            if (kind == 1) ASC_ResetDepth();
            real.makeCurrent();
        }
        real.makeCurrent();
        WINDOW_SetCheckingRead(false);
        if (kind == 1) ASC_ResetDepth();
    }
    EntData* mark = thelist->GetLastData();
    if (ok) {
        std::clearerr(file);
        ok = FILEIO_Seek(file, kind, start) == 0 &&
             readPass(file, kind, flags, version, mark, mode, layerFlag, importName, false, block, failure);
        if (!ok) dropAfter(mark);
    }
    close();
    if (!ok) {
        char detail[160];
        std::snprintf(detail, sizeof detail, "Document: %s damaged or cut short%s", failure.c_str(),
                      wasEmpty ? "" : " (nothing inserted)");
        MSGLOG_AddErrorMsg(detail, kSource, __LINE__);
        refuse(ISTR_Text(kReadFailedText) + " (" + failure + ")");
        prompt(0);
        clearStatus();
        return false;
    }
    afterRead(mark);
    clearStatus();
    return true;
}
