// Open, insert, revert, templates and close.
#include "document/open.h"

#include <cctype>

#include <cstring>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "display/drawing_windows.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "document/file_commands.h"
#include "document/file_types.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/system_dialogs.h"

namespace {

constexpr size_t kNameLimit = 100;
constexpr short kTemplatesFolder = 1;
constexpr short kFileRevertItem = 7;
// The running version, which a header read replaces.
constexpr double kRunningVersion = 8.77;

constexpr unsigned kLongNameText = 5895, kOpenTitle = 813;
constexpr unsigned kMissingText = 812, kReadOnlyOpenText = 814, kReadOnlyOpenAsk = 815, kReadOnlyTitle = 803;
constexpr unsigned kInsertName = 770;
constexpr unsigned kNotReadText = 3765, kDamagedText = 3766, kUnreadableText = 799;

qozWindowClass* currentWindow()
{
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return nullptr;
    return w;
}

// The file types that open as sound and movie notes, pictures and grid
// surfaces.
constexpr short kSoundFileType = 9, kMovieFileType = 10, kPictFileType = 8, kGridFileType = 44;
// The command scripts of an outside parts library (".c3d").
constexpr short kScriptPartType = 60;

bool isNative(short type) { return type == kNativeBinaryType || type == kNativeTextType || type == kNativeBinaryType2; }

bool tooLong(const FileNameSpec& spec)
{
    if (FILEDLG_NameLength(spec.name) <= kNameLimit) return false;
    filecmd::note(filecmd::text(kLongNameText), filecmd::text(kOpenTitle));
    return true;
}

void noteNotRead(const std::string& why)
{
    filecmd::note(why.empty() ? filecmd::text(kDamagedText) : why, filecmd::text(kNotReadText));
}

// Opens the native document at `spec` into its stream slot: binary first,
// then text; a file with neither magic is opened plainly (kind 4) for the
// reader to refuse with its message. The kind opened, 0 when it could not.
char openNative(FileNameSpec& spec, short type, double* version)
{
    const std::string path = spec.FullName();
    *version = kRunningVersion;
    const char first = type == kNativeTextType ? 1 : 2;
    const char second = first == 2 ? 1 : 2;
    for (char kind : {first, second}) {
        spec.stream = FILEIO_open_file(kind, 20, path.c_str(), version, true);
        if (spec.stream != nullptr) return kind;
    }
    spec.stream = FILEIO_open_file(4, 20, path.c_str(), version, false);
    return spec.stream != nullptr ? 4 : 0;
}

bool readNative(FileNameSpec& spec, short type, short mode, short layerFlag, bool* zoom)
{
    *zoom = false;
    if (FILECMD_Hooks().readDocument == nullptr) {
        noteNotRead(std::string());
        return false;
    }
    double version = kRunningVersion;
    const char kind = openNative(spec, type, &version);
    if (kind == 0) {
        filecmd::note(filecmd::text(kMissingText), filecmd::text(kOpenTitle));
        return false;
    }
    std::string why;
    const bool ok = FILECMD_Hooks().readDocument(spec, kind, version, mode, layerFlag, zoom, &why);
    spec.stream = nullptr;
    if (!ok && !why.empty()) noteNotRead(why);
    return ok;
}

void refreshDialogs()
{
    const WindowHooks& h = WINDOW_Hooks();
    if (h.designExplorerUpdate != nullptr) h.designExplorerUpdate();
    if (LAYER_Hooks().selectMaskUpdate != nullptr) LAYER_Hooks().selectMaskUpdate(15);
    if (h.equationUpdate != nullptr) h.equationUpdate(1);
}

void takeFile(qozWindowClass* w, const FileNameSpec& spec)
{
    w->FileSpec = spec;
    w->FileSpec.stream = nullptr;
    w->FileSpec.neverSaved = 0;
    if (WINDOW_Hooks().setCurrentFileSpec != nullptr) WINDOW_Hooks().setCurrentFileSpec(w->FileSpec);
}

// A document that does not ask for its extents is shown in the current
// drawing view's own fit.
void showRead(bool zoom)
{
    if (zoom) return;
    if (curDrawView != nullptr) curDrawView->Change(1);
    if (WINDOW_Hooks().trackballExists != nullptr && WINDOW_Hooks().trackballExists() &&
        WINDOW_Hooks().trackballUpdate != nullptr)
        WINDOW_Hooks().trackballUpdate(1);
}

void deselectAll()
{
    if (EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
}

// The note kind a file opens as by its name's extension (any case): 0 for
// none.
short noteFileType(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return 0;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kSounds[] = {"wav", "wave", "aif", "aiff", "aifc", "au",
                                          "snd", "mp3", "ogg", "oga",  "flac", "m4a"};
    static const char* const kMovies[] = {"mov", "qt", "mp4", "m4v", "avi", "mkv", "webm", "mpg", "mpeg"};
    for (const char* e : kSounds)
        if (ext == e) return kSoundFileType;
    for (const char* e : kMovies)
        if (ext == e) return kMovieFileType;
    return 0;
}

// The legacy drawings, and a file already refused by the test of its kind.
constexpr short kLegacyDrawingType = 16;
constexpr short kRefusedType = -1;

// Sound and movie files open as notes, image files as pictures placed in the
// drawing, grids of points as surfaces, legacy drawings through their
// reader; all else as documents.
short openedType(const FileNameSpec& spec)
{
    if (const short note = noteFileType(spec.name); note != 0) return note;
    const auto isPicture = FILECMD_Hooks().isPictureFile;
    if (isPicture != nullptr && isPicture(spec)) return kPictFileType;
    const auto isGrid = FILECMD_Hooks().isGridFile;
    if (isGrid != nullptr && isGrid(spec)) return kGridFileType;
    const auto legacy = FILECMD_Hooks().legacyDrawing;
    if (const short answer = legacy != nullptr ? legacy(spec) : 0; answer != 0)
        return answer > 0 ? kLegacyDrawingType : kRefusedType;
    return kNativeBinaryType;
}

}  // namespace

short IsImport = 0;

short FILE_ReadExplicit(FileNameSpec& spec, short type, short mode)
{
    AutoSaveDisable guard;
    if (tooLong(spec)) return 0;
    const std::string path = spec.FullName();
    // Sound and movie files become notes in the current document.
    if (type == kSoundFileType || type == kMovieFileType) {
        if (FILECMD_Hooks().placeNote == nullptr) return 0;
        if (thelist == nullptr) WINDOW_AddDrawing(0);
        return FILECMD_Hooks().placeNote(spec, type);
    }
    if (type == kPictFileType) {
        if (FILECMD_Hooks().placePicture == nullptr) return 0;
        if (thelist == nullptr) WINDOW_AddDrawing(0);
        return FILECMD_Hooks().placePicture(spec);
    }
    if (!isNative(type)) {
        const FileTypeReader reader = FILE_TypeReader(type);
        if (reader == nullptr) {
            // No reader of this type in this build: nothing is claimed read.
            filecmd::note(filecmd::text(kUnreadableText), filecmd::text(kNotReadText));
            return 0;
        }
        // The exchange readers add their entities to the current document.
        // What a reader added is one command that undo takes back whole, and
        // it marks the document changed, so that quitting asks to save it.
        if (thelist == nullptr) WINDOW_AddDrawing(0);
        if (thelist == nullptr) return 0;
        EntData* mark = thelist->GetLastData();
        const bool opened =
            undo != nullptr && undo->InitList((filecmd::text(kInsertName) + " " + spec.name.substr(0, 10)).c_str()) == 1;
        const short read = reader(spec, mode);
        EntListElement* el = mark != nullptr ? thelist->Find(mark) : nullptr;
        el = el != nullptr ? el->Next() : mark == nullptr ? thelist->GetFirst() : nullptr;
        bool added = false;
        for (; el != nullptr; el = el->Next()) {
            added = true;
            if (opened) undo->RemoveEnt(el->Data(), 0);
        }
        if (opened) undo->CloseList();
        if (added) WINDOW_SetFileChanged(1);
        return read;
    }
    short readOnly = 0;
    // Only a regular file is read: a folder, a named pipe or a device gets
    // a message that says what it is (and a pipe is never waited on).
    const UserFileKind kind = SYS_UserFileKind(path);
    if (kind != UserFileKind::Regular || SYS_FileExists(path.c_str(), &readOnly) != 1) {
        filecmd::note(kind == UserFileKind::Missing ? filecmd::text(kMissingText) : SYS_UserFileKindText(kind, path),
                      filecmd::text(kOpenTitle));
        return 0;
    }
    spec.openedReadOnly = 0;
    if ((readOnly != 0 || FILE_IsLockedElsewhere(path)) && mode != kInsertMode) {
        if (!filecmd::ask(filecmd::text(kReadOnlyOpenText) + "!!" + filecmd::text(kReadOnlyOpenAsk),
                          filecmd::text(kReadOnlyTitle)))
            return 0;
        spec.openedReadOnly = 1;
    }
    bool newWindow = false;
    if (mode != kInsertMode) {
        if (thelist == nullptr || thelist->Count() > 0) {
            WINDOW_AddDrawing(0);
            newWindow = true;
        }
    }
    qozWindowClass* w = currentWindow();
    if (thelist == nullptr || w == nullptr) return 0;
    // A read that fails changes nothing of the window it went into, its
    // changed mark included (the reader's layers and views mark it).
    const short wasChanged = w->Changed;
    EntData* mark = thelist->GetLastData();
    const bool wasEmpty = thelist->Count() == 0;
    // The document's layers replace the window's; the old ones are kept
    // until the read has succeeded.
    // The window's own record holds them too: anything that makes the
    // window current during the read (a progress report) must find the new
    // layers there, not the old ones freed afterwards.
    LayerClass* oldLayers = nullptr;
    if (mode != kInsertMode && layerlist != nullptr) {
        oldLayers = layerlist;
        layerlist = new LayerClass(0);
        if (w->LayerList == oldLayers) w->LayerList = layerlist;
    }
    bool opened = false;
    if (mode == kInsertMode && undo != nullptr)
        opened = undo->InitList((filecmd::text(kInsertName) + " " + spec.name.substr(0, 10)).c_str()) == 1;

    bool zoom = false;
    const bool ok = readNative(spec, type, mode, 1, &zoom);
    if (oldLayers != nullptr) {
        if (ok) {
            delete oldLayers;
        } else {
            if (w->LayerList == layerlist) w->LayerList = oldLayers;
            delete layerlist;
            layerlist = oldLayers;
        }
    }
    if (!ok) {
        if (opened) undo->CloseList();
        // A failed open leaves no empty window of its own behind, and
        // closing it asks nothing: what the failed read marked in it (its
        // layers and views) is no change of the user's.
        if (newWindow) {
            if (currentWindow() == w) WINDOW_SetFileChanged(0);
            WINDOW_Close(w->WindowId);
        } else if (currentWindow() == w && w->Changed != wasChanged) WINDOW_SetFileChanged(wasChanged);
        return 0;
    }
    if (mode == kInsertMode) {
        if (opened) {
            // One command takes the whole insertion back.
            EntListElement* el = mark != nullptr ? thelist->Find(mark)->Next() : thelist->GetFirst();
            for (; el != nullptr; el = el->Next()) undo->RemoveEnt(el->Data(), 0);
            undo->CloseList();
        }
        // A file imported through an exchange filter stays the user's:
        // Save must never write over it.
        if (wasEmpty && IsImport == 0) takeFile(w, spec);
        WINDOW_SetFileChanged(1);
    } else {
        takeFile(w, spec);
        WINDOW_SetFileChanged(0);
        if (FILECMD_Hooks().pushRecentFile != nullptr) FILECMD_Hooks().pushRecentFile(w->FileSpec);
        if (FILE_Filing().NetFileSharing && spec.openedReadOnly == 0) FILE_LockFile(path);
    }
    showRead(zoom);
    WINDOW_Update(w->WindowId, 2);
    WINDOW_DrawName(w->WindowId);
    VIEW_UpdateMenu();
    refreshDialogs();
    return 1;
}

short FILE_Read(short mode)
{
    AutoSaveDisable guard;
    FileNameSpec spec;
    const bool chosen = FILECMD_Hooks().openDialog != nullptr ? FILECMD_Hooks().openDialog(&spec)
                                                              : SYS_OpenFile(&spec, 0) != 0;
    if (!chosen || spec.name.empty()) return 0;
    const short type = openedType(spec);
    return type == kRefusedType ? 0 : FILE_ReadExplicit(spec, type, mode);
}

short FILE_LoadCmdLineFile(const std::string& path, const std::string& name, short insert)
{
    AutoSaveDisable guard;
    if (path.empty() || name.empty()) return 0;
    FileNameSpec spec;
    spec.path = path.back() == '/' ? path : path + "/";
    spec.name = name;
    spec.neverSaved = 0;
    if (!spec.SyncLocation()) return 0;
    const short type = openedType(spec);
    return type == kRefusedType ? 0 : FILE_ReadExplicit(spec, type, insert != 0 ? kInsertMode : kFinderMode);
}

short FILE_OpenFromFinder(FileNameSpec& spec, char kind, short newWindow)
{
    AutoSaveDisable guard;
    // The file is opened again by name, so that its header's version is
    // checked like that of every other open.
    if (spec.stream != nullptr) FILEIO_close_file(spec.stream, kind);
    spec.stream = nullptr;
    if (tooLong(spec)) return 0;
    // A window that holds entities gets a new one from the read itself; an
    // empty one is replaced when a new window is asked for.
    qozWindowClass* opened = nullptr;
    if (newWindow != 0 && thelist != nullptr && thelist->Count() == 0) {
        WINDOW_AddDrawing(0);
        opened = currentWindow();
    }
    const short ok = FILE_ReadExplicit(spec, kind == 1 ? kNativeTextType : kNativeBinaryType, kFinderMode);
    if (ok == 0 && opened != nullptr && currentWindow() == opened) WINDOW_Close(opened->WindowId);
    return ok;
}

short FILE_Revert(FileNameSpec& spec)
{
    AutoSaveDisable guard;
    const bool yes = FILECMD_Hooks().revertDialog != nullptr ? FILECMD_Hooks().revertDialog() : SYS_RevertFileDialog() != 0;
    if (!yes) return 0;
    qozWindowClass* w = currentWindow();
    if (w == nullptr || thelist == nullptr) return 0;
    // The saved file is read into a document of its own; only a complete
    // read replaces the current one, so a vanished or damaged file costs
    // nothing.
    EntListClass* oldList = thelist;
    LayerClass* oldLayers = layerlist;
    VarListClass* oldVariables = varList;
    deselectAll();
    thelist = new EntListClass;
    layerlist = new LayerClass(1);
    varList = new VarListClass;
    // The window's record follows, as for an open.
    const auto keepRecord = [w](EntListClass* list, LayerClass* layers, VarListClass* variables) {
        w->EntList = list;
        w->LayerList = layers;
        w->VarList = variables;
    };
    keepRecord(thelist, layerlist, varList);
    bool zoom = false;
    if (!readNative(spec, kNativeBinaryType, kOpenMode, 1, &zoom)) {
        thelist->FreeList(1);
        delete thelist;
        delete layerlist;
        delete varList;
        thelist = oldList;
        layerlist = oldLayers;
        varList = oldVariables;
        keepRecord(thelist, layerlist, varList);
        return 0;
    }
    if (undo != nullptr) undo->Clear();
    oldList->FreeList(1);
    delete oldList;
    delete oldLayers;
    delete oldVariables;
    if (WINDOW_Hooks().snapUpdateFile != nullptr) WINDOW_Hooks().snapUpdateFile();
    takeFile(w, spec);
    showRead(zoom);
    WINDOW_Update(w->WindowId, 2);
    WINDOW_DrawName(w->WindowId);
    WINDOW_SetFileChanged(0);
    if (WINDOW_Hooks().enableFileItem != nullptr) WINDOW_Hooks().enableFileItem(kFileRevertItem, false);
    if (WINDOW_Hooks().equationUpdate != nullptr) WINDOW_Hooks().equationUpdate(1);
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(1);
    if (globals != nullptr) NewOption = 1;
    return 1;
}

bool FILE_OpenTemplate(const std::string& name)
{
    AutoSaveDisable guard;
    const std::string full = FILE_BuildAppFile(kTemplatesFolder, name);
    FileNameSpec spec(full);
    if (name.empty() || SYS_FileExists(full.c_str(), nullptr) != 1) {
        // A missing template is the user's to know about, never the end of
        // the program.
        filecmd::note(filecmd::text(kMissingText), filecmd::text(kOpenTitle));
        return false;
    }
    if (thelist == nullptr) return false;
    bool zoom = false;
    return readNative(spec, kNativeBinaryType, kInsertMode, 0, &zoom);
}

short FILE_InsertVeruraruPart()
{
    const FileCommandHooks& h = FILECMD_Hooks();
    if (h.insertScriptPart == nullptr) return 0;
    AutoSaveDisable guard;
    if (thelist == nullptr) return 0;
    FileNameSpec spec;
    const bool chosen = h.openDialog != nullptr ? h.openDialog(&spec) : SYS_OpenFile(&spec, kScriptPartType) != 0;
    if (!chosen || spec.name.empty()) return 0;
    return h.insertScriptPart(spec);
}

short FILE_Close()
{
    AutoSaveDisable guard;
    qozWindowClass* w = currentWindow();
    if (w != nullptr && w->Changed != 0) {
        const short answer = FILECMD_Hooks().saveChanges != nullptr ? FILECMD_Hooks().saveChanges(w->FileSpec) : [&] {
            unsigned char a = 4;
            SYS_SaveChanges(&a, w->FileSpec);
            return short(a);
        }();
        if (currentWindow() != w) return 0;
        if (answer == 4) return 0;
        if (answer == 1 && FILE_Write(kNativeBinaryType, kWriteSave) == 0) return 0;
    }
    if (w != nullptr && w->FileSpec.neverSaved == 0) FILE_UnlockFile(w->FileSpec.FullName());
    deselectAll();
    // The feature tree's rows point at the objects freed below.
    if (ENT_Hooks().featuresFromSelection != nullptr) ENT_Hooks().featuresFromSelection(2);
    if (undo != nullptr && WINDOW_Hooks().deleteUndoList != nullptr) WINDOW_Hooks().deleteUndoList(undo);
    else delete undo;
    undo = nullptr;
    if (thelist != nullptr) thelist->FreeList(1);
    delete thelist;
    thelist = nullptr;
    delete layerlist;
    layerlist = nullptr;
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(1);
    if (viewlist != nullptr) viewlist->FreeList(1);
    delete viewlist;
    viewlist = nullptr;
    curDrawView = nullptr;
    curview = nullptr;
    delete cp;
    cp = nullptr;
    delete varList;
    varList = nullptr;
    if (w != nullptr) {
        // The window's record must not keep what was freed.
        w->EntList = w->ViewList = nullptr;
        w->CurView = nullptr;
        w->LayerList = nullptr;
        w->VarList = nullptr;
        w->CP = nullptr;
        w->Undo = nullptr;
    }
    if (WINDOW_Hooks().snapUpdateFile != nullptr) WINDOW_Hooks().snapUpdateFile();
    return 1;
}

bool BuildImportLayerName(const FileNameSpec& spec, char* buffer, long size)
{
    if (buffer == nullptr || size <= 0) return false;
    std::string name = spec.name;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    std::strncpy(buffer, name.c_str(), static_cast<size_t>(size - 1));
    buffer[size - 1] = '\0';
    return true;
}
