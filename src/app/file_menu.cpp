// The File menu's commands, the start-up template and the recent files.
#include "ui/system_dialogs.h"
#include "app/file_menu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/window_menu.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/encodings.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "commands/help_menu.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "document/file_commands.h"
#include "document/open.h"
#include "document/save.h"
#include "drawing/auxview_refinement.h"
#include "drawing/drawing_pages.h"
#include "tools/drawing/drawing_size_dialog.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/link_storage.h"
#include "platform/g2d.h"
#include "platform/printing.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kFileMenu = 129;
constexpr short kQuitItem = 22;
constexpr short kFirstRecentItem = 24;
constexpr short kConvertItem = 101;
constexpr short kSamplesItem = 103;
constexpr short kSaveItem = 5;
constexpr short kStartupFileId = 18;

constexpr unsigned kMissingTitle = 812, kMissingText = 866, kRemoveEntryText = 867;
constexpr unsigned kLinksText = 3240, kLinksTitle = 3241;

bool viewerEdition() { return rtiMgr == rtiShare; }

// The symbol-edit check: true when no symbol edit is open, or the user agreed
// to end it.
bool symbolEditDone()
{
    const WindowHooks& h = WINDOW_Hooks();
    return h.symbolEditingDone == nullptr || h.symbolEditingDone();
}

void disableSketch()
{
    if (WINDOW_Hooks().disableSketch != nullptr) WINDOW_Hooks().disableSketch();
}

void requestClose(short what)
{
    if (globals == nullptr) return;
    globals->closeRequest = what;
    NewOption = 1;
}

qozFilePrefsGroup* fileGroup() { return prefs != nullptr ? prefs->fileGroup : nullptr; }

void newDrawing()
{
    if (viewerEdition() || !symbolEditDone()) return;
    disableSketch();
    WINDOW_AddDrawing(0);
    LoadStartupFile();
    if (globals != nullptr) globals->docChanged = 0;
    if (WINDOW_Hooks().enableFileItem != nullptr) WINDOW_Hooks().enableFileItem(kSaveItem, false);
    POPUP_SetMenuItem(100, 0);
}

// Saving, printing and exporting take the exact hidden lines of the
// drawing views: the jobs still running are waited for (Escape keeps the
// previews, and those views stay due).
void finishDrawingViews() { AUXVIEW_FinishRefinements(); }

void save(short mode)
{
    if (viewerEdition() || !symbolEditDone()) return;
    if (CheckFileIsResolved() == 0) return;
    finishDrawingViews();
    FILE_Write(kNativeBinaryType, mode);
}

void revert()
{
    if (viewerEdition()) return;
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return;
    FileNameSpec spec = w->FileSpec;
    spec.stream = nullptr;
    FILE_Revert(spec);
}

// After a batch conversion a drawing window must be left: 0 is a valid
// window id, only -1 means none.
void convert()
{
    FILE_Convert();
    if (globals != nullptr && globals->curWindowId == -1) menu_File(1);
}

// A drawing window whose document is that file, else null. Names that
// differ only in letter case are different files here, so a window is
// matched by its full name or by being the same file on disk (another
// spelling of its path, or a folder that ignores case).
qozWindowClass* windowOfFile(const std::string& fullName)
{
    struct stat wanted {};
    const bool known = ::stat(fullName.c_str(), &wanted) == 0;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w == nullptr || w->Kind != kDrawingWindowKind || w->FileSpec.neverSaved != 0) continue;
        const std::string name = w->FileSpec.FullName();
        if (name == fullName) return w;
        struct stat info {};
        if (known && ::stat(name.c_str(), &info) == 0 && info.st_dev == wanted.st_dev && info.st_ino == wanted.st_ino)
            return w;
    }
    return nullptr;
}

void openRecent(short item)
{
    if (!symbolEditDone()) return;
    qozFilePrefsGroup* group = fileGroup();
    const unsigned n = static_cast<unsigned>(item - kFirstRecentItem);
    FileNameSpec spec;
    if (group == nullptr || n >= qozFilePrefsGroup::kMaxFiles ||
        group->FileListGetEntry(static_cast<unsigned char>(n), spec) == 0)
        return;
    if (spec.Exists()) {
        if (qozWindowClass* w = windowOfFile(spec.FullName())) {
            WINDOW_SetCurrentWindow(w->WindowId, 2);
            w->UpdateGlobalPtrs(1);
            WINDOW_DrawAllWindows(1);
            return;
        }
        spec.neverSaved = 0;
        spec.stream = nullptr;
        FILE_ReadExplicit(spec, kNativeBinaryType, kFinderMode);
        return;
    }
    if (filecmd::ask(filecmd::text(kMissingText) + "\n\n" + filecmd::text(kRemoveEntryText),
                     filecmd::text(kMissingTitle)))
        group->FileListDeleteEntry(static_cast<unsigned char>(n));
}

// The Print command: the drawing size's printer pages one after the other,
// each showing its window of the sheet view; a page that cannot begin ends
// the job as failed.
void print()
{
    if (SYS_SetUpPrint(0) == 0) return;
    finishDrawingViews();
    if (globals == nullptr || globals->curWindowId < 0 || curDrawView == nullptr) return;
    WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    // The pages are laid out on the printer's page as it is now: until the
    // drawing size or the page set-up asked, the page geometry is unknown
    // and would give no page at all.
    DRAWSIZE_UpdatePageInfo();
    const short job = SYS_PrnDocBegin(nullptr);
    if (job == 0) return;
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(job, top, bottom, left, right);
    const ViewData saved = curDrawView->data;
    const ViewHooks& view = VIEW_Hooks();
    const short mode = view.staticRenderMode != nullptr ? view.staticRenderMode() : 1;
    bool ok = true;
    for (const DrawSizePrintPage& page : DRAWSIZE_PrintPages(top, bottom, left, right)) {
        if (SYS_PrnPageInRange(job, static_cast<short>(std::min(page.number, 32767))) == 0) continue;
        curDrawView->data.viewMin.x = page.x1;
        curDrawView->data.viewMin.y = page.y1;
        curDrawView->data.viewMax.x = page.x2;
        curDrawView->data.viewMax.y = page.y2;
        if (SYS_PrnPageBegin(job) == 0) {
            ok = false;
            break;
        }
        VIEW_SetScale(static_cast<short>(left), static_cast<short>(right), static_cast<short>(top),
                      static_cast<short>(bottom));
        G2D_WinClip(static_cast<short>(left), static_cast<short>(page.clipTop), static_cast<short>(page.clipRight),
                    static_cast<short>(bottom));
        globals->printing = 1;
        curDrawView->Repaint(mode, 1, 0, nullptr);
        globals->printing = 0;
        SYS_PrnPageEnd(job, 1);
    }
    curDrawView->data = saved;
    SYS_PrnDocEnd(job, ok ? 1 : 0);
}

void renderChecks()
{
    bool sun = false, envMap = false, wireframe = false;
    const WindowHooks& h = WINDOW_Hooks();
    if (h.documentRenderChecks == nullptr || !h.documentRenderChecks(&sun, &envMap, &wireframe))
        sun = envMap = wireframe = false;
    if (h.checkRenderItem != nullptr) {
        h.checkRenderItem(14, sun);
        h.checkRenderItem(15, envMap);
        h.checkRenderItem(16, wireframe);
    }
}

// The file's name is shown in the menus' own characters; the entry keeps
// the name as it is on disk.
std::string recentLabel(unsigned k, const FileNameSpec& spec, bool showPath)
{
    return std::to_string(k + 1) + " " + (showPath ? UTF8ToSystem(spec.path) : std::string()) +
           UTF8ToSystem(spec.name);
}

void loadRecentMenuOf(qozMenuBar* bar)
{
    if (bar == nullptr || bar->Menu() == nullptr) return;
    qozMenu* file = bar->Menu()->FindMenu(kFileMenu);
    if (file == nullptr) return;
    // Everything after Quit goes: the old list and the samples submenu.
    int quit = 0;
    for (int pos = 1; pos <= file->EntryCount(); ++pos) {
        qozMenuItem* item = file->ItemAt(pos);
        if (item != nullptr && item->Cmd() == MENU_CommandNumber(kFileMenu, kQuitItem)) quit = pos;
    }
    if (quit == 0) return;
    while (file->EntryCount() > quit)
        if (file->RemoveItem(static_cast<int>(file->EntryCount())) == 0) break;
    qozFilePrefsGroup* group = fileGroup();
    const unsigned count = group != nullptr ? group->FileListShownCnt() : 0;
    if (count > 0) {
        file->AddSeparatorItem();
        for (unsigned k = 0; k < count; ++k) {
            FileNameSpec spec;
            if (group->FileListGetEntry(static_cast<unsigned char>(k), spec) == 0) break;
            const unsigned item = kFirstRecentItem + k;
            file->AddItem(new qozMenuItem(recentLabel(k, spec, group->current.ShowPath).c_str(), MENU_CommandNumber(kFileMenu, item), 0, 0,
                                          menu_action, kFileMenu, item));
        }
    }
    file->AddSeparatorItem();
    qozMenu* samples = mbar_Samples();
    const bool none = samples->EntryCount() == 0;
    file->AddItem(samples);
    // No sample installed: nothing to choose, so the submenu is greyed.
    if (none) file->SetEnabled(static_cast<int>(file->EntryCount()), 0);
}

void pushRecentFile(const FileNameSpec& spec)
{
    if (qozFilePrefsGroup* group = fileGroup()) group->FileListPushEntry(spec);
}

}  // namespace

bool FILEMENU_ItemAllowed(short item)
{
    switch (item) {
    case 1: case 5: case 6: case 7: case 9:
        return !viewerEdition();
    case 17: {
        qozWindowClass* w = nullptr;
        return WINDOW_CurDrawWinClass(&w) != 0;
    }
    default:
        return true;
    }
}

void menu_File(short item)
{
    switch (item) {
    case 1: newDrawing(); break;
    case 2:
        if (!symbolEditDone()) return;
        disableSketch();
        FILE_Read(kOpenMode);
        break;
    case 4: requestClose(1); break;
    case 5: save(kWriteSave); break;
    case 6: save(kWriteSaveAs); break;
    case 7: revert(); break;
    case 9:
        if (!viewerEdition()) FILE_Import();
        break;
    case 10:
        finishDrawingViews();
        FILE_Export();
        break;
    case 12: FILE_InsertVeruraruPart(); break;
    case 14:
        if (prefs != nullptr) prefs->EditDlg();
        break;
    case 17: DRAWSIZE_RunDialog(); break;
    case 15: SYS_KBManagerDlg(); break;
    case 18: SYS_SetUpPage(0); break;
    case 19: print(); break;
    case 20:
        finishDrawingViews();
        SYS_PrnWindow(-1);
        break;
    case kQuitItem:
        if (!symbolEditDone()) return;
        requestClose(2);
        disableSketch();
        break;
    case kConvertItem: convert(); break;
    case kSamplesItem:
        if (symbolEditDone()) FILE_Samples();
        break;
    default:
        if (item >= kFirstRecentItem) openRecent(item);
        break;
    }
}

std::string FILEMENU_StartupFilePath()
{
    // The template is one of the installation's resources.
    return _QueryAppFolderPath(-1) + "resources/" + FILE_GetIniFileName(kStartupFileId);
}

void LoadStartupFile()
{
    const std::string path = FILEMENU_StartupFilePath();
    qozWindowClass* w = nullptr;
    // Only a window that holds nothing yet takes the template.
    if (SYS_FileExists(path.c_str(), nullptr) == 1 && globals != nullptr &&
        WINDOW_IdToClass(globals->curWindowId, &w) != 0 && w != nullptr && w->Kind == kDrawingWindowKind &&
        thelist != nullptr && thelist->Count() == 0) {
        // The installed template is usually read-only, which the reader
        // would ask about: a private copy of it is read instead.
        std::string source = path;
        const std::string copy = FILE_BuildUserTempFile("StartUP-" + std::to_string(::getpid()) + ".dat");
        const bool copied = SYS_GetTempDirectory()[0] != '\0' && SYS_FileCopy(path, copy, true);
        if (copied) source = copy;
        // The window keeps the name it was given and stays untitled.
        const FileNameSpec untitled = w->FileSpec;
        FileNameSpec spec(source);
        spec.neverSaved = 0;
        const bool read = FILE_ReadExplicit(spec, kNativeBinaryType, kFinderMode) == 1;
        if (FILE_IsLockedHere(source)) FILE_UnlockFile(source);
        qozWindowClass* now = nullptr;
        if (read && WINDOW_CurDrawWinClass(&now) != 0 && now == w) {
            w->FileSpec = untitled;
            if (WINDOW_Hooks().setCurrentFileSpec != nullptr) WINDOW_Hooks().setCurrentFileSpec(w->FileSpec);
            WINDOW_SetFileChanged(0);
            WINDOW_DrawName(w->WindowId);
        }
        // The read put the template on top of the recent files: only that
        // entry goes, never the user's own most recent file.
        FileNameSpec top;
        qozFilePrefsGroup* group = fileGroup();
        if (group != nullptr && group->FileListGetEntry(0, top) != 0 && top.FullName() == spec.FullName())
            group->FileListDeleteEntry(0);
        if (copied) ::unlink(copy.c_str());
    }
    renderChecks();
}

short CheckFileIsResolved()
{
    if (rtiMgr.HasAssoc() == 0) {
        LINK_RemoveFileLinks();
        return 1;
    }
    if (LINK_UpdateNeeded(nullptr) != 0 &&
        !filecmd::ask(filecmd::text(kLinksText), filecmd::text(kLinksTitle)))
        return 0;
    return 1;
}

void FILEMENU_LoadRecentMenu()
{
    loadRecentMenuOf(menuBar);
    loadRecentMenuOf(menuBarSmall);
}

void FILEMENU_InstallHooks()
{
    FILECMD_Hooks().pushRecentFile = pushRecentFile;
    BASE_Upcalls().loadRecentFilesMenu = FILEMENU_LoadRecentMenu;
}
