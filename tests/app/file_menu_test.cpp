// The File menu: new drawings from the start-up template, the shipped
// template as the document writer writes it, the viewer edition's limits,
// save, revert, close and quit requests, the recent files and Convert.
#include "app/file_menu.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "app/file_menu_fixture.h"
#include "display/window_options.h"
#include "base/app_folders.h"
#include "annotation/text.h"
#include "commands/menu.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "base/math/vector_geometry.h"
#include "document/document_file.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "platform/menus.h"
#include "platform/windows.h"

namespace {

using filemenu_testing::FileCmdMenuTest;

// A text document without the date line of its header (its fourth line).
std::string withoutDate(std::string text)
{
    size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line) at = text.find('\n', at) + 1;
    const size_t end = text.find('\n', at);
    if (at == 0 || end == std::string::npos) return text;
    return text.erase(at, end - at);
}

// A binary document without the date of its header: the text from the
// first day name up to its line end.
std::string withoutBinaryDate(std::string bytes)
{
    for (const char* day : {"Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat ", "Sun "}) {
        const size_t at = bytes.find(day);
        if (at == std::string::npos || at > 512) continue;
        const size_t end = bytes.find('\n', at);
        return bytes.erase(at, (end == std::string::npos ? bytes.size() : end) - at);
    }
    return bytes;
}

std::vector<EntData*> linesOf(const std::vector<std::array<double, 4>>& ends)
{
    std::vector<EntData*> lines;
    for (const auto& e : ends) lines.push_back(new LineClass(Pt3D(e[0], e[1], 0), Pt3D(e[2], e[3], 0)));
    return lines;
}

// The first sample: a mounting plate of 4 x 2.5 inches with rounded
// corners, four bolt holes and a centre bore, seen from the top.
std::vector<EntData*> bracketPlate()
{
    std::vector<EntData*> plate =
        linesOf({{0.25, 0, 3.75, 0}, {4, 0.25, 4, 2.25}, {3.75, 2.5, 0.25, 2.5}, {0, 2.25, 0, 0.25}});
    const Pt3D up(0, 0, 1), across(1, 0, 0);
    const double corners[][3] = {{3.75, 0.25, -90}, {3.75, 2.25, 0}, {0.25, 2.25, 90}, {0.25, 0.25, 180}};
    for (const auto& c : corners) plate.push_back(new CircleClass(Pt3D(c[0], c[1], 0), up, across, 0.25, c[2], c[2] + 90));
    for (const auto& hole : {Pt3D(0.5, 0.5, 0), Pt3D(3.5, 0.5, 0), Pt3D(3.5, 2, 0), Pt3D(0.5, 2, 0)})
        plate.push_back(new CircleClass(hole, 0.2));
    plate.push_back(new CircleClass(Pt3D(2, 1.25, 0), 0.6));
    return plate;
}

// The second sample: a shaft of 8 inches in side view, 1.5 inches across
// in its middle and 1 inch at its chamfered ends, with its centre line.
std::vector<EntData*> steppedShaft()
{
    std::vector<std::array<double, 4>> ends;
    for (double side : {1.0, -1.0}) {
        for (const auto& e : std::vector<std::array<double, 4>>{
                 {0, 0.4, 0.1, 0.5}, {0.1, 0.5, 1.5, 0.5}, {1.5, 0.75, 6, 0.75}, {6, 0.5, 7.9, 0.5}, {7.9, 0.5, 8, 0.4}})
            ends.push_back({e[0], side * e[1], e[2], side * e[3]});
    }
    for (const auto& e : std::vector<std::array<double, 4>>{{0, -0.4, 0, 0.4}, {8, -0.4, 8, 0.4}, {0.1, -0.5, 0.1, 0.5},
                                                          {1.5, -0.75, 1.5, 0.75}, {6, -0.75, 6, 0.75}, {7.9, -0.5, 7.9, 0.5},
                                                          {-0.3, 0, 8.3, 0}})
        ends.push_back(e);
    return linesOf(ends);
}

class FileCmdFileMenuTest : public FileCmdMenuTest {
protected:
    // A native document of `points` points as the program writes it.
    std::string documentOf(const std::vector<double>& points)
    {
        // The points take the plain symbol whether or not a test built the
        // point palette (which gives new points a plus) before this one.
        const unsigned char symbol = CurSymbol;
        CurSymbol = 0;
        WINDOW_AddDrawing(0);
        addPoints(points);
        CurSymbol = symbol;
        return savedAndClosed();
    }
    // A new drawing of the entities, added as one undoable command and
    // zoomed to fit, saved in the text form: the bytes written.
    std::string sampleOf(const std::vector<EntData*>& entities)
    {
        WINDOW_AddDrawing(0);
        EXPECT_EQ(undo->InitList("Add", 1), 1);
        for (EntData* entity : entities) {
            thelist->Insert(entity);
            undo->RemoveEnt(entity, 0);
        }
        undo->CloseList();
        if (curview != nullptr) curview->Change(25);
        return savedAndClosed();
    }
    // The current drawing saved in the text form and closed: its bytes.
    std::string savedAndClosed()
    {
        const std::string path = pathOf("made.ke");
        EXPECT_TRUE(FILE_WriteDocumentSafely(path, 1, false));
        qozWindowClass* w = current();
        w->Changed = 0;
        globals->docChanged = 0;
        WINDOW_Close(w->WindowId);
        return readBytes(path);
    }
    // Saves the current document as `name` and keeps the bytes written.
    void ownFileAndSave(const std::string& name)
    {
        script.saveAs = specFor(name);
        menu_File(6);
        saved = readBytes(pathOf(name));
        ASSERT_FALSE(saved.empty());
        script.saveAs = FileNameSpec();
        script.saveDialogs = 0;
    }
    static FileNameSpec recent(unsigned char n)
    {
        FileNameSpec spec;
        prefs->fileGroup->FileListGetEntry(n, spec);
        return spec;
    }
    std::string saved;
};

// The shipped template is what the document writer makes of a new empty
// drawing; run with KESTRO_WRITE_STARTUP=1 to write it again after the
// document format changed.
TEST_F(FileCmdFileMenuTest, ShippedTemplateIsTheWritersEmptyDrawing)
{
    useInstallation(false);
    WINDOW_AddDrawing(0);
    ASSERT_NE(current(), nullptr);
    const std::string written = pathOf("StartUP.dat");
    ASSERT_TRUE(FILE_WriteDocumentSafely(written, 1, false));
    const std::string shipped = std::string(KESTRO_SOURCE_RESOURCES) + "/StartUP.dat";
    if (const char* again = std::getenv("KESTRO_WRITE_STARTUP"); again != nullptr && std::string(again) == "1")
        std::ofstream(shipped, std::ios::binary) << readBytes(written);
    EXPECT_EQ(withoutDate(readBytes(written)), withoutDate(readBytes(shipped)))
        << "the shipped template differs from what the writer writes";
}

// The shipped samples are documents of the program's own writer; run with
// KESTRO_WRITE_SAMPLES=1 to write them again after the format changed.
TEST_F(FileCmdFileMenuTest, ShippedSamplesAreTheWritersDocuments)
{
    useInstallation(false);
    const struct {
        const char* name;
        std::vector<EntData*> (*draw)();
    } samples[] = {
        {"Bracket.ke", bracketPlate},
        {"Shaft.ke", steppedShaft},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        const std::string bytes = sampleOf(sample.draw());
        const std::string shipped = std::string(KESTRO_SOURCE_RESOURCES) + "/Samples/" + sample.name;
        if (const char* again = std::getenv("KESTRO_WRITE_SAMPLES"); again != nullptr && std::string(again) == "1") {
            std::filesystem::create_directories(std::string(KESTRO_SOURCE_RESOURCES) + "/Samples");
            std::ofstream(shipped, std::ios::binary) << bytes;
        }
        EXPECT_EQ(withoutDate(bytes), withoutDate(readBytes(shipped)))
            << "the shipped sample differs from what the writer writes";
    }
}

// The drawing wizard's shipped layouts are sheets of the program's own
// writer: a border, a title block with the texts "Company Name" and
// "Drawing Title", and four drawing views (front, top, right and
// isometric); run with KESTRO_WRITE_LAYOUTS=1 to write them again after the
// document format changed.
TEST_F(FileCmdFileMenuTest, ShippedLayoutsAreTheWritersSheets)
{
    useInstallation(false);
    const struct {
        const char* name;
        double width, height;
    } layouts[] = {{"A Size Landscape.ke", 11, 8.5}, {"B Size Landscape.ke", 17, 11}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        WINDOW_AddDrawing(0);
        ASSERT_NE(current(), nullptr);
        ASSERT_NE(curDrawView, nullptr);
        const double w = layout.width, h = layout.height;
        const Pt3D corners[4] = {Pt3D(0.5, 0.5, 0), Pt3D(w - 0.5, 0.5, 0), Pt3D(w - 0.5, h - 0.5, 0), Pt3D(0.5, h - 0.5, 0)};
        for (int i = 0; i < 4; ++i) thelist->Insert(new LineClass(corners[i], corners[(i + 1) % 4]));
        thelist->Insert(new LineClass(Pt3D(w - 4.5, 0.5, 0), Pt3D(w - 4.5, 1.7, 0)));
        thelist->Insert(new LineClass(Pt3D(w - 4.5, 1.7, 0), Pt3D(w - 0.5, 1.7, 0)));
        thelist->Insert(new LineClass(Pt3D(w - 4.5, 1.1, 0), Pt3D(w - 0.5, 1.1, 0)));
        // The title block's texts, 12 points high, each in its 0.6 inch row.
        for (const auto& [at, placeholder] : {std::pair{Pt3D(w - 4.3, 1.3, 0), "Company Name"},
                                              std::pair{Pt3D(w - 4.3, 0.7, 0), "Drawing Title"}}) {
            auto* t = new TextClass(at, placeholder);
            t->SetHeightPts(12, 1);
            thelist->Insert(t);
        }
        const struct {
            double left, top, right, bottom;
            Pt3D eye, up;
        } views[] = {
            {1, h - 1, w / 2 - 0.25, h / 2 + 0.25, Pt3D(0, -100, 0), Pt3D(0, 0, 1)},
            {1, h / 2 - 0.25, w / 2 - 0.25, 2, Pt3D(0, 0, 100), Pt3D(0, 1, 0)},
            {w / 2 + 0.25, h - 1, w - 1, h / 2 + 0.25, Pt3D(100, 0, 0), Pt3D(0, 0, 1)},
            {w / 2 + 0.25, h / 2 - 0.25, w - 1, 2, Pt3D(100, -100, 100), Pt3D(0, 0, 1)},
        };
        for (const auto& v : views) {
            Pt3D frame[2] = {Pt3D(v.left, v.top, 0), Pt3D(v.right, v.bottom, 0)};
            auto* view = new AuxViewClass(curDrawView, frame, 0);
            view->m_flags.SetSubType(AUXVIEW_Standard);
            view->view->MakeView(v.eye, Pt3D(0, 0, 0), v.up);
            thelist->Insert(view);
        }
        // Binary, as the wizard reads templates.
        const std::string written = pathOf("layout.ke");
        ASSERT_TRUE(FILE_WriteDocumentSafely(written, 2, false));
        qozWindowClass* made = current();
        made->Changed = 0;
        globals->docChanged = 0;
        WINDOW_Close(made->WindowId);
        const std::string shipped = std::string(KESTRO_SOURCE_RESOURCES) + "/Layouts/" + layout.name;
        if (const char* again = std::getenv("KESTRO_WRITE_LAYOUTS"); again != nullptr && std::string(again) == "1") {
            std::filesystem::create_directories(std::string(KESTRO_SOURCE_RESOURCES) + "/Layouts");
            std::ofstream(shipped, std::ios::binary) << readBytes(written);
        }
        EXPECT_EQ(withoutBinaryDate(readBytes(written)), withoutBinaryDate(readBytes(shipped)))
            << "the shipped layout differs from what the writer writes";
    }
}

TEST_F(FileCmdFileMenuTest, ShippedTemplateIsFoundInTheInstallationsResources)
{
    EXPECT_EQ(FILEMENU_StartupFilePath(), std::string(_QueryAppFolderPath(-1)) + "resources/StartUP.dat");
    EXPECT_EQ(SYS_FileExists(FILEMENU_StartupFilePath().c_str(), nullptr), 1);
    // The program reads it into a new drawing without a word.
    menu_File(1);
    ASSERT_NE(current(), nullptr);
    EXPECT_TRUE(script.notes.empty()) << script.notes.front().first;
    EXPECT_EQ(current()->FileSpec.neverSaved, 1);
    EXPECT_EQ(prefs->fileGroup->FileListGetCnt(), 0);
    EXPECT_FALSE(layerlist == nullptr);
}

TEST_F(FileCmdFileMenuTest, NewDrawingTakesTheTemplateAndStaysUntitled)
{
    const std::string bytes = documentOf({1, 2, 3});
    useInstallation(true, bytes);
    prefs->fileGroup->FileListPushEntry(specFor("mine.ke"));

    int renderChecks = 0;
    static int* counter = nullptr;
    counter = &renderChecks;
    WINDOW_Hooks().checkRenderItem = [](short, bool) { ++*counter; };
    menu_File(1);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(liveEntities(), 3);
    EXPECT_EQ(current()->FileSpec.neverSaved, 1);
    EXPECT_EQ(current()->FileSpec.name.rfind(ISTR_Text(605), 0), 0u) << current()->FileSpec.name;
    EXPECT_EQ(current()->Changed, 0);
    EXPECT_EQ(globals->docChanged, 0);
    EXPECT_GE(renderChecks, 3);
    // The template does not enter the recent files; the user's file stays.
    ASSERT_EQ(prefs->fileGroup->FileListGetCnt(), 1);
    EXPECT_EQ(recent(0).name, "mine.ke");
}

TEST_F(FileCmdFileMenuTest, TemplateThatCannotBeReadLeavesTheUsersRecentFile)
{
    useInstallation(true, "not a document");
    prefs->fileGroup->FileListPushEntry(specFor("mine.ke"));
    menu_File(1);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(liveEntities(), 0);
    EXPECT_EQ(current()->FileSpec.neverSaved, 1);
    ASSERT_EQ(prefs->fileGroup->FileListGetCnt(), 1);
    EXPECT_EQ(recent(0).name, "mine.ke");
}

TEST_F(FileCmdFileMenuTest, WithoutTemplateTheNewDrawingIsEmptyAndTheRenderMarksRefresh)
{
    useInstallation(false);
    static std::vector<short> marks;
    marks.clear();
    WINDOW_Hooks().checkRenderItem = [](short item, bool) { marks.push_back(item); };
    menu_File(1);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(liveEntities(), 0);
    ASSERT_GE(marks.size(), 3u);
    EXPECT_EQ(std::vector<short>(marks.end() - 3, marks.end()), (std::vector<short>{14, 15, 16}));
}

// An installed template cannot be written; reading it asks nothing and
// leaves nothing behind.
TEST_F(FileCmdFileMenuTest, ReadOnlyTemplateIsReadWithoutAQuestion)
{
    const std::string bytes = documentOf({1, 2});
    useInstallation(true, bytes);
    ::chmod(FILEMENU_StartupFilePath().c_str(), 0444);
    menu_File(1);
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(liveEntities(), 2);
    EXPECT_EQ(current()->FileSpec.openedReadOnly, 0);
    EXPECT_EQ(current()->FileSpec.neverSaved, 1);
    EXPECT_EQ(prefs->fileGroup->FileListGetCnt(), 0);
    // The private copy is gone (tests running beside this one keep copies
    // of their own, named by their process).
    const std::string ours = "StartUP-" + std::to_string(::getpid()) + ".dat";
    for (const auto& entry : std::filesystem::directory_iterator(SYS_GetTempDirectory()))
        EXPECT_NE(entry.path().filename().string(), ours) << entry.path();
}

// Neither the template nor the private copy it is read through stays
// locked, also where no private copy can be made and the template itself is
// read; another open of the template can take the lock at once.
TEST_F(FileCmdFileMenuTest, TheTemplateIsNeverLockedByNetFileSharing)
{
    const std::string bytes = documentOf({1});
    // The runtime folder is put back however the test ends.
    struct RuntimeFolder {
        const char* was = std::getenv("XDG_RUNTIME_DIR");
        const std::string saved = was != nullptr ? was : "";
        ~RuntimeFolder() { was != nullptr ? ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR"); }
    } runtime;
    for (const bool privateCopy : {true, false}) {
        SCOPED_TRACE(privateCopy ? "read through its private copy" : "read in place");
        const std::filesystem::path own = folder / (privateCopy ? "runtime" : "no-runtime");
        std::filesystem::create_directories(own);
        // A file where the temporary folder should be: no private copy.
        if (!privateCopy) std::ofstream(own / "kestro") << "";
        ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
        ASSERT_EQ(SYS_GetTempDirectory()[0] != '\0', privateCopy);
        const std::string copy = FILE_BuildUserTempFile("StartUP-" + std::to_string(::getpid()) + ".dat");
        useInstallation(true, bytes);
        FILE_Filing().NetFileSharing = true;
        menu_File(1);
        EXPECT_EQ(liveEntities(), 1) << "the template was read";
        EXPECT_FALSE(FILE_IsLockedHere(FILEMENU_StartupFilePath()));
        if (privateCopy) {
            EXPECT_FALSE(FILE_IsLockedHere(copy));
        }
        const int fd = ::open(FILEMENU_StartupFilePath().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the template is held locked";
        ::close(fd);
        WINDOW_Close(current()->WindowId);
    }
}

TEST_F(FileCmdFileMenuTest, ViewerEditionWithholdsTheEditingCommands)
{
    useInstallation(false);
    WINDOW_AddDrawing(0);
    addPoints({1});
    ownFileAndSave("kept.ke");
    BASE_SetEdition(qozEdition::KestroShare);
    const int windows = drawingWindows();
    for (short item : {1, 5, 6, 7, 9}) EXPECT_FALSE(FILEMENU_ItemAllowed(item)) << item;
    menu_File(1);
    EXPECT_EQ(drawingWindows(), windows) << "New";
    addPoints({2});
    menu_File(5);
    menu_File(6);
    EXPECT_EQ(script.saveDialogs, 0);
    EXPECT_EQ(readBytes(pathOf("kept.ke")), saved) << "Save and Save As";
    menu_File(7);
    EXPECT_EQ(liveEntities(), 2) << "Revert";
    // Close and Quit still post their requests.
    menu_File(4);
    EXPECT_EQ(globals->closeRequest, 1);
    menu_File(22);
    EXPECT_EQ(globals->closeRequest, 2);
    BASE_SetEdition(qozEdition::Kestro);
}

TEST_F(FileCmdFileMenuTest, SaveAsWritesTheFileAndTheWindowTakesIt)
{
    useInstallation(false);
    WINDOW_AddDrawing(0);
    addPoints({1, 2});
    EXPECT_EQ(globals->docChanged, 1);
    script.saveAs = specFor("drawing.ke");
    menu_File(6);
    EXPECT_EQ(script.saveDialogs, 1);
    ASSERT_TRUE(std::filesystem::exists(pathOf("drawing.ke")));
    EXPECT_EQ(current()->FileSpec.name, "drawing.ke");
    EXPECT_EQ(current()->FileSpec.neverSaved, 0);
    EXPECT_EQ(current()->Changed, 0);
    EXPECT_EQ(recent(0).FullName(), pathOf("drawing.ke"));
    // Save now writes to the file without asking.
    addPoints({3});
    menu_File(5);
    EXPECT_EQ(script.saveDialogs, 1);
    EXPECT_EQ(current()->Changed, 0);
    // Revert brings back the saved document after a change.
    addPoints({4});
    EXPECT_EQ(liveEntities(), 4);
    menu_File(7);
    EXPECT_EQ(liveEntities(), 3);
}

// Save follows the document's changes; Revert is offered only for a saved
// document that changed since.
TEST_F(FileCmdFileMenuTest, SaveAndRevertAreEnabledByTheDocumentsChanges)
{
    useInstallation(false);
    qozMenu* file = useMenuBar(129, {1, 2, 4, 5, 6, 7});
    const auto on = [file](unsigned item) { return file->FindItem(MENU_CommandNumber(129, item))->IsEnabled() != 0; };
    menu_File(1);
    EXPECT_FALSE(on(5)) << "a new drawing has nothing to save";
    addPoints({1});
    EXPECT_TRUE(on(5));
    script.saveAs = specFor("s.ke");
    menu_File(6);
    EXPECT_FALSE(on(5));
    EXPECT_FALSE(on(7)) << "nothing to revert to right after a save";
    addPoints({2});
    EXPECT_TRUE(on(5));
    EXPECT_TRUE(on(7));
    menu_File(7);
    EXPECT_EQ(liveEntities(), 1);
    EXPECT_FALSE(on(5));
    EXPECT_FALSE(on(7));
    EXPECT_TRUE(on(1) && on(2) && on(4) && on(6));
}

TEST_F(FileCmdFileMenuTest, CloseAndQuitPostRequestsAndCancellingTheSaveQuestionCancelsTheQuit)
{
    useInstallation(false);
    WINDOW_AddDrawing(0);
    addPoints({1});
    menu_File(4);
    EXPECT_EQ(globals->closeRequest, 1);
    EXPECT_EQ(NewOption, 1);
    globals->closeRequest = -1;
    NewOption = 0;
    menu_File(22);
    EXPECT_EQ(globals->closeRequest, 2);
    EXPECT_EQ(NewOption, 1);
    // The main loop carries the quit out: the changed document asks to be
    // saved, and Cancel keeps everything open.
    script.saveChangesAnswer = 4;
    EXPECT_EQ(WINDOW_Quit(), 0);
    EXPECT_EQ(script.saveChangesAsked, 1);
    EXPECT_EQ(globals->Quitting, 0);
    EXPECT_EQ(drawingWindows(), 1);
    EXPECT_EQ(liveEntities(), 1);
    // "Do not save" lets it go.
    script.saveChangesAnswer = 2;
    EXPECT_NE(WINDOW_Quit(), 0);
    EXPECT_EQ(drawingWindows(), 0);
}

TEST_F(FileCmdFileMenuTest, SymbolEditThatMustGoOnCancelsNewOpenSaveAndQuit)
{
    useInstallation(false);
    WINDOW_AddDrawing(0);
    addPoints({1});
    WINDOW_Hooks().symbolEditingDone = [] { return false; };
    const int windows = drawingWindows();
    script.saveAs = specFor("never.ke");
    menu_File(1);
    menu_File(6);
    menu_File(22);
    EXPECT_EQ(drawingWindows(), windows);
    EXPECT_EQ(script.saveDialogs, 0);
    EXPECT_EQ(globals->closeRequest, -1);
    // The edit is over: the window and its document can go at the end.
    WINDOW_Hooks().symbolEditingDone = nullptr;
}

// The same file under another spelling of its path is the open window's
// Earlier builds wrote documents without the window's surface-analysis
// record; such a document opens with its objects, while a document cut
// short is still refused.
TEST_F(FileCmdFileMenuTest, ADocumentWrittenWithoutTheSurfaceAnalysisRecordOpens)
{
    useInstallation(false);
    const auto writeHook = WINDOW_OptionHooks().writeSurfAnals;
    WINDOW_OptionHooks().writeSurfAnals = nullptr;
    const std::string older = documentOf({1, 2, 3});
    WINDOW_OptionHooks().writeSurfAnals = writeHook;
    const std::string current = documentOf({1, 2, 3});
    ASSERT_LT(older.size(), current.size()) << "the earlier form lacks the record";
    std::ofstream(pathOf("Older.ke"), std::ios::binary) << older;
    FileNameSpec spec = specFor("Older.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    EXPECT_EQ(thelist->Count(), 3);
    EXPECT_TRUE(script.notes.empty());

    std::ofstream(pathOf("Cut.ke"), std::ios::binary) << current.substr(0, current.size() - 40);
    FileNameSpec cut = specFor("Cut.ke");
    EXPECT_NE(FILE_ReadExplicit(cut, kNativeBinaryType, kOpenMode), 1);
}

// An opened document's entities take their snap caches when a snap first
// asks for them, not at the open: most of a long document's entities are
// never snapped to. The first ask gives what the open used to make.
TEST_F(FileCmdFileMenuTest, AnOpenedDocumentsSnapCachesAreMadeWhenASnapFirstAsks)
{
    useInstallation(false);
    // The snap hooks as the program installs them, for this test alone: the
    // caches made go with them.
    struct HooksBack {
        EntHooks saved = ENT_Hooks();
        ~HooksBack()
        {
            if (thelist != nullptr)
                thelist->ForEachData([](EntData* e) {
                    if (e->m_snapData != nullptr) ENT_Hooks().freeSnapData(e->m_snapData);
                    e->m_snapData = nullptr;
                });
            ENT_Hooks() = saved;
        }
    } hooksBack;
    SNAPPTS_InstallHooks();
    std::ofstream(pathOf("Shaft.ke"), std::ios::binary) << sampleOf(steppedShaft());
    FileNameSpec spec = specFor("Shaft.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1) << FILEIO_LastDocumentError();
    long lines = 0;
    thelist->ForEachData([&](EntData* e) { EXPECT_EQ(e->m_snapData, nullptr) << "no cache made by the open"; });
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.type != ENT_LINE || e->m_flags.subType != 1 || e->GetNumDefPts() != 2) return;
        ++lines;
        SCObjectData* cache = SNAP_GetSCData(e, 0);
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(e->m_snapData, cache) << "kept for the next snap";
        long count = 0;
        const Pt3D* ends = SNAP_GetSCPoints(cache, SK_EndPoint, nullptr, &count);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(ends[0], e->GetPts(0));
        EXPECT_EQ(ends[1], e->GetPts(1));
        const Pt3D* mid = SNAP_GetSCPoints(cache, SK_MidPoint, nullptr, &count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(mid[0], V3AffComb(0.5, e->GetPts(0), e->GetPts(1)));
    });
    EXPECT_GT(lines, 3);
}

// The same file under another spelling of its path is the open window's
// file; a name in other letters is another file on this system.
TEST_F(FileCmdFileMenuTest, RecentFileAlreadyOpenIsActivatedInsteadOfOpenedTwice)
{
    useInstallation(false);
    const std::string bytes = documentOf({1, 2});
    std::ofstream(pathOf("Part.ke"), std::ios::binary) << bytes;
    std::filesystem::create_directories(folder / "sub");
    FileNameSpec spec = specFor("Part.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    const short partWindow = current()->WindowId;
    WINDOW_AddDrawing(0);
    ASSERT_NE(current()->WindowId, partWindow);
    FileNameSpec other = specFor("Part.ke");
    other.path = folder.string() + "/sub/../";
    prefs->fileGroup->FileListPushEntry(other);
    const int windows = drawingWindows();
    menu_File(24);
    EXPECT_EQ(drawingWindows(), windows) << "no second window for the file";
    EXPECT_EQ(globals->curWindowId, partWindow);

    prefs->fileGroup->FileListPushEntry(specFor("PART.KE"));
    menu_File(24);
    EXPECT_EQ(script.questions.size(), 1u) << "PART.KE is a missing file, not Part.ke";
}

TEST_F(FileCmdFileMenuTest, RecentFileOpensItsDocument)
{
    useInstallation(false);
    std::ofstream(pathOf("Other.ke"), std::ios::binary) << documentOf({5, 6, 7});
    prefs->fileGroup->FileListPushEntry(specFor("Other.ke"));
    prefs->fileGroup->FileListPushEntry(specFor("Newest.ke"));
    menu_File(25);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->FileSpec.name, "Other.ke");
    EXPECT_EQ(liveEntities(), 3);
    EXPECT_EQ(recent(0).name, "Other.ke") << "an opened file comes to the top";
    EXPECT_EQ(prefs->fileGroup->FileListGetCnt(), 2);
}

// A progress report during an open may make the document's window current
// again, which takes the document's objects from the window's record: the
// read's new layers must be there, or the window goes on with the old ones,
// which are freed once the read has succeeded.
TEST_F(FileCmdFileMenuTest, AWindowMadeCurrentDuringAnOpenKeepsTheLayersTheOpenRead)
{
    useInstallation(false);
    std::ofstream(pathOf("Other.ke"), std::ios::binary) << documentOf({5, 6, 7});
    prefs->fileGroup->FileListPushEntry(specFor("Other.ke"));
    prefs->fileGroup->FileListPushEntry(specFor("Newest.ke"));
    static LayerClass* readInto;
    readInto = nullptr;
    const auto before = ENT_Hooks().showStatus;
    ENT_Hooks().showStatus = [](const char*, long, long) {
        qozWindowClass* w = nullptr;
        if (globals == nullptr || globals->curWindowId == -1 || WINDOW_IdToClass(globals->curWindowId, &w) == 0) return;
        if (readInto == nullptr) readInto = layerlist;
        w->UpdateGlobalPtrs(0);
    };
    menu_File(25);
    ENT_Hooks().showStatus = before;
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(liveEntities(), 3);
    ASSERT_NE(readInto, nullptr) << "the open reported its progress";
    EXPECT_EQ(layerlist, readInto);
    EXPECT_EQ(current()->LayerList, layerlist);
}

TEST_F(FileCmdFileMenuTest, MissingRecentFileOffersToRemoveItsEntry)
{
    useInstallation(false);
    prefs->fileGroup->FileListPushEntry(specFor("gone.ke"));
    script.answer = false;
    menu_File(24);
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0], ISTR_Text(866) + "\n\n" + ISTR_Text(867));
    EXPECT_FALSE(ISTR_Text(867).empty());
    EXPECT_EQ(prefs->fileGroup->FileListGetCnt(), 1) << "Cancel keeps the entry";
    script.answer = true;
    menu_File(24);
    EXPECT_EQ(prefs->fileGroup->FileListGetCnt(), 0);
    EXPECT_EQ(drawingWindows(), 0) << "nothing is opened";
    // An entry that does not exist does nothing.
    menu_File(30);
    EXPECT_EQ(script.questions.size(), 2u);
}

TEST_F(FileCmdFileMenuTest, RecentListKeepsOneEntryPerFileNewestFirstAndAtMostTwenty)
{
    qozFilePrefsGroup& files = *prefs->fileGroup;
    files.current.MenuMaxFiles = 20;
    for (int i = 0; i < 25; ++i) files.FileListPushEntry(specFor("f" + std::to_string(i) + ".ke"));
    EXPECT_EQ(files.FileListGetCnt(), 20);
    EXPECT_EQ(recent(0).name, "f24.ke");
    EXPECT_EQ(recent(19).name, "f5.ke");
    files.FileListPushEntry(specFor("f10.ke"));
    EXPECT_EQ(files.FileListGetCnt(), 20);
    EXPECT_EQ(recent(0).name, "f10.ke");
    EXPECT_EQ(recent(1).name, "f24.ke");
    FileNameSpec untouched = specFor("x");
    EXPECT_EQ(files.FileListGetEntry(20, untouched), 0);
    EXPECT_EQ(untouched.name, "x");
    EXPECT_EQ(files.FileListDeleteEntry(20), 0);
    EXPECT_EQ(files.FileListPushEntry(FileNameSpec()), 0);
}

// Window id 0 is a window; only -1 means none is left.
TEST_F(FileCmdFileMenuTest, ConvertMakesANewDrawingOnlyWhenNoWindowIsLeft)
{
    useInstallation(false);
    globals->curWindowId = 0;
    menu_File(101);
    EXPECT_EQ(drawingWindows(), 0) << "window 0 is current";
    globals->curWindowId = -1;
    menu_File(101);
    EXPECT_EQ(drawingWindows(), 1);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->FileSpec.neverSaved, 1);
}

}  // namespace

namespace {

using filemenu_testing::FileCmdMenuTest;

class FileCmdRecentMenuTest : public FileCmdMenuTest {
protected:
    void SetUp() override
    {
        FileCmdMenuTest::SetUp();
        file = useMenuBar(129, {1, 22});
    }
    // What follows Quit: item labels, "-" for a separator, "[id]" for a submenu.
    std::vector<std::string> afterQuit() const
    {
        std::vector<std::string> out;
        for (int pos = 3; pos <= file->EntryCount(); ++pos) {
            if (qozMenu* sub = file->SubmenuAt(pos)) out.push_back("[" + std::to_string(sub->Cmd() / 256) + "]");
            else if (qozMenuItem* item = file->ItemAt(pos); item != nullptr && item->Cmd() != 0)
                out.push_back(std::string(item->Label()) + "=" + std::to_string(item->Cmd() % 256));
            else out.push_back("-");
        }
        return out;
    }

    qozMenu* file = nullptr;
};

TEST_F(FileCmdRecentMenuTest, TheFileMenuListsTheRecentFilesAfterQuitAndFollowsTheList)
{
    prefs->fileGroup->FileListPushEntry(specFor("a.ke"));
    prefs->fileGroup->FileListPushEntry(specFor("b.ke"));
    EXPECT_EQ(afterQuit(), (std::vector<std::string>{"-", "1 b.ke=24", "2 a.ke=25", "-", "[250]"}));
    prefs->fileGroup->FileListDeleteEntry(0);
    EXPECT_EQ(afterQuit(), (std::vector<std::string>{"-", "1 a.ke=24", "-", "[250]"}));
    prefs->fileGroup->FileListDeleteEntry(0);
    EXPECT_EQ(afterQuit(), (std::vector<std::string>{"-", "[250]"}));
}

TEST_F(FileCmdRecentMenuTest, TheMenuShowsMenuMaxFilesEntriesWithTheirFoldersWhenShowPathIsOn)
{
    qozFilePrefsGroup& g = *prefs->fileGroup;
    for (const char* name : {"Alpha.ke", "Beta.ke", "Gamma.ke"}) g.FileListPushEntry(specFor(name));
    const std::string folderPath = specFor("x").path;
    struct Case {
        const char* what;
        unsigned max;
        bool showPath;
        std::vector<std::string> expected;
    } cases[] = {
        {"three of five", 5, false, {"-", "1 Gamma.ke=24", "2 Beta.ke=25", "3 Alpha.ke=26", "-", "[250]"}},
        {"two shown", 2, false, {"-", "1 Gamma.ke=24", "2 Beta.ke=25", "-", "[250]"}},
        {"with the folder", 1, true, {"-", "1 " + folderPath + "Gamma.ke=24", "-", "[250]"}},
        {"none: no items and no separator, the samples still there", 0, false, {"-", "[250]"}},
    };
    for (const Case& c : cases) {
        g.current.ShowPath = c.showPath;
        g.FileListSetUserMax(static_cast<unsigned char>(c.max));
        FILEMENU_LoadRecentMenu();
        EXPECT_EQ(afterQuit(), c.expected) << c.what;
    }
    EXPECT_EQ(g.FileListGetCnt(), 3) << "the list keeps what it does not show";
}

}  // namespace
