// The file command tests' world: a drawing window with a real undo list,
// the shipped strings, scripted questions and dialogs, and a small
// stand-in document format (one line per entity) behind the writer and
// reader slots, whose writer can be told to fail half-way.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/view_test_support.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/backups.h"
#include "document/file_commands.h"
#include "document/open.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"

namespace filecmd_testing {

struct Script {
    std::vector<std::pair<std::string, std::string>> notes; // text, title
    std::vector<std::string> questions;
    bool answer = true;
    short saveChangesAnswer = 2;
    int saveChangesAsked = 0;
    FileNameSpec saveAs;   // what the save dialog picks (empty name: cancel)
    int saveDialogs = 0;
    int beeps = 0;
    int writerFailAfter = -1; // entities written before the writer fails
    int writes = 0;
    int reads = 0;
    // The reader marks the window changed before it finds the damage, as
    // the program's reader does when it adds layers and views.
    bool markChangedWhileReading = false;
};
inline Script* gScript = nullptr;

inline constexpr const char* kMagic = "KESTRO-TEST-DOC";

// One line per live entity: "E <sub-type>"; "END" closes the document.
inline bool writeDoc(FileStream file, char, bool selectedOnly)
{
    ++gScript->writes;
    std::fprintf(file, "%s\n", kMagic);
    int n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e->m_flags.deleted != 0 || (selectedOnly && e->m_flags.selected == 0)) continue;
        if (gScript->writerFailAfter >= 0 && n == gScript->writerFailAfter) {
            std::fflush(file);
            return false;
        }
        std::fprintf(file, "E %d\n", int(e->m_flags.subType));
        ++n;
    }
    std::fprintf(file, "END\n");
    return std::fclose(file) == 0;
}

inline bool readDoc(FileNameSpec& spec, char, double, short, short, bool* zoom, std::string* why)
{
    ++gScript->reads;
    *zoom = false;
    if (gScript->markChangedWhileReading) WINDOW_SetFileChanged(1);
    std::vector<int> tags;
    char line[64];
    bool magic = false, ended = false;
    while (std::fgets(line, sizeof line, spec.stream) != nullptr) {
        int tag = 0;
        if (!magic) magic = std::string(line) == std::string(kMagic) + "\n";
        else if (std::string(line) == "END\n") ended = true;
        else if (std::sscanf(line, "E %d", &tag) == 1) tags.push_back(tag);
    }
    std::fclose(spec.stream);
    spec.stream = nullptr;
    if (!magic || !ended) {
        *why = "damaged document";
        return false;
    }
    for (int tag : tags) thelist->Insert(new entity_testing::TestEntity(ENT_POINT, static_cast<unsigned char>(tag)));
    return true;
}

// The native kinds open as plain files in these tests.
inline FileStream openDoc(char, char direction, const char* path, double*, bool)
{
    return std::fopen(path, direction == 21 ? "w+b" : "rb");
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class FileCommandTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SS = new InternationalString(std::vector<std::string>{});
        ASSERT_TRUE(SS->LoadFile(KESTRO_SHIPPED_STRINGS));
        SYS_InitWindows();
        WINDOW_Init();
        WINDOW_Hooks() = WindowHooks{};
        EDIT_Hooks() = EditControlHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        FILECMD_Hooks() = FileCommandHooks{};
        WINDOW_Hooks().makeUndoList = []() -> UndoList* { return new UndoList; };
        WINDOW_Hooks().deleteUndoList = [](UndoList* u) { delete u; };
        WINDOW_InstallHooks();
        UNDO_InstallHooks();
        FILECMD_InstallHooks();
        gScript = &script;
        FileCommandHooks& h = FILECMD_Hooks();
        h.note = [](const char* text, const char* title) { gScript->notes.emplace_back(text, title ? title : ""); };
        h.ask = [](const char* text, const char*) {
            gScript->questions.push_back(text);
            return gScript->answer;
        };
        h.saveDialog = [](short, FileNameSpec* spec) {
            ++gScript->saveDialogs;
            if (gScript->saveAs.name.empty()) return false;
            *spec = gScript->saveAs;
            return true;
        };
        h.saveChanges = [](const FileNameSpec&) {
            ++gScript->saveChangesAsked;
            return gScript->saveChangesAnswer;
        };
        h.revertDialog = [] { return gScript->answer; };
        h.beep = [] { ++gScript->beeps; };
        h.writeDocument = writeDoc;
        h.readDocument = readDoc;
        FILEIO_SetDocumentOpener(openDoc);
        FILE_Filing() = FilingSettings{};
        FILE_ResetBackupCounters();
        // The commands counted towards the next backup start again at none.
        FILE_DecrCommandCount(1);
        NewOption = 0;
        ASSERT_EQ(WINDOW_Create(0, 0, 1000, 30, kPromptKind, nullptr, &PromptWindowId), 1);
        ASSERT_EQ(WINDOW_Create(0, 700, 1000, 742, kStatusKind, nullptr, &StatusWindowId), 1);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("kestro-filecmd-" + std::to_string(::getpid())) /
                 info->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Backups and the notes of saves in progress go to a user folder of
        // the test's own beside its folder, and so do the private temporary
        // files, which other tests running at the same time would otherwise
        // replace or remove.
        dataHome = folder;
        dataHome += ".data";
        std::filesystem::remove_all(dataHome);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        // The temporary files' folder stands beside the test's folder, which
        // tests expect to hold only the files they make.
        runtime = folder;
        runtime += ".run";
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        SYS_ResetFileState();
        WINDOW_AddDrawing(0);
        ASSERT_NE(current(), nullptr);
        ASSERT_NE(undo, nullptr);
    }
    void TearDown() override
    {
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        WINDOW_Hooks() = WindowHooks{};
        EDIT_Hooks() = EditControlHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        FILECMD_Hooks() = FileCommandHooks{};
        FILEIO_SetDocumentOpener(nullptr);
        FILE_Filing() = FilingSettings{};
        gScript = nullptr;
        platform::useScreen(nullptr);
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::remove_all(runtime, ignored);
        std::filesystem::remove_all(dataHome, ignored);
        // The process's own folder goes once its last test's folder has gone.
        std::filesystem::remove(folder.parent_path(), ignored);
        ViewTest::TearDown();
    }

    static qozWindowClass* current()
    {
        qozWindowClass* w = nullptr;
        WINDOW_CurDrawWinClass(&w);
        return w;
    }
    // Adds entities tagged with the values, one undoable command.
    void addEntities(const std::vector<int>& tags)
    {
        ASSERT_EQ(undo->InitList("Add", 1), 1);
        for (int tag : tags) {
            auto* e = new entity_testing::TestEntity(ENT_POINT, static_cast<unsigned char>(tag));
            thelist->Insert(e);
            undo->RemoveEnt(e, 0);
        }
        // Closing the command marks the document changed.
        undo->CloseList();
    }
    // The tags of the live entities in order.
    static std::vector<int> tags()
    {
        std::vector<int> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) out.push_back(el->Data()->m_flags.subType);
        return out;
    }
    FileNameSpec specFor(const std::string& name) const
    {
        FileNameSpec spec;
        spec.path = folder.string() + "/";
        spec.name = name;
        spec.neverSaved = 0;
        return spec;
    }
    // Gives the current document the file, as a save or open would.
    void ownFile(const std::string& name)
    {
        current()->FileSpec = specFor(name);
        current()->FileSpec.neverSaved = 0;
    }
    std::string pathOf(const std::string& name) const { return (folder / name).string(); }
    bool noteContains(const std::string& text) const
    {
        for (const auto& [t, title] : script.notes)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    host::Screen screen;
    Script script;
    std::filesystem::path folder;
    std::filesystem::path runtime;
    std::filesystem::path dataHome;
};

}  // namespace filecmd_testing
