// The menu command tests' world: drawing windows with real undo lists, the
// program's own document writer and reader, the shipped strings, the File
// preferences' recent files, scripted questions and dialogs, and a folder
// of the test's own that stands for the user's data folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_menu.h"
#include "app/file_menu.h"
#include "app/window_menu.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_test_support.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/backups.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "document/open.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/point.h"
#include "host/screen.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"

namespace filemenu_testing {

struct FileCmdScript {
    std::vector<std::pair<std::string, std::string>> notes;  // text, title
    std::vector<std::string> questions;
    bool answer = true;
    short saveChangesAnswer = 2;
    int saveChangesAsked = 0;
    FileNameSpec saveAs;  // what the save dialog picks (empty name: cancel)
    FileNameSpec openPick; // what the open dialog picks (empty name: cancel)
    int saveDialogs = 0;
};
inline FileCmdScript* gFileCmdScript = nullptr;

class FileCmdMenuTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SS = new InternationalString(std::vector<std::string>{});
        ASSERT_TRUE(SS->LoadFile(KESTRO_SHIPPED_STRINGS));
        prefs = new UserPrefs;
        BASE_SetEdition(qozEdition::Kestro);
        SYS_InitWindows();
        WINDOW_Init();
        WINDOW_Hooks() = WindowHooks{};
        EDIT_Hooks() = EditControlHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        FILECMD_Hooks() = FileCommandHooks{};
        BASE_Upcalls() = BaseUpcalls{};
        WINDOW_Hooks().makeUndoList = []() -> UndoList* { return new UndoList; };
        WINDOW_Hooks().deleteUndoList = [](UndoList* u) { delete u; };
        WINDOW_InstallHooks();
        UNDO_InstallHooks();
        VIEW_InstallHooks();
        POINT_InstallKind();
        FILECMD_InstallHooks();
        FILEMENU_InstallHooks();
        gFileCmdScript = &script;
        FileCommandHooks& h = FILECMD_Hooks();
        h.note = [](const char* text, const char* title) {
            gFileCmdScript->notes.emplace_back(text, title ? title : "");
        };
        h.ask = [](const char* text, const char*) {
            gFileCmdScript->questions.push_back(text);
            return gFileCmdScript->answer;
        };
        h.saveDialog = [](short, FileNameSpec* spec) {
            ++gFileCmdScript->saveDialogs;
            if (gFileCmdScript->saveAs.name.empty()) return false;
            *spec = gFileCmdScript->saveAs;
            return true;
        };
        h.openDialog = [](FileNameSpec* spec) {
            if (gFileCmdScript->openPick.name.empty()) return false;
            *spec = gFileCmdScript->openPick;
            return true;
        };
        h.saveChanges = [](const FileNameSpec&) {
            ++gFileCmdScript->saveChangesAsked;
            return gFileCmdScript->saveChangesAnswer;
        };
        h.revertDialog = [] { return gFileCmdScript->answer; };
        h.beep = [] {};
        FILE_Filing() = FilingSettings{};
        FILE_ResetBackupCounters();
        NewOption = 0;
        ASSERT_EQ(WINDOW_Create(0, 0, 1000, 30, kPromptKind, nullptr, &PromptWindowId), 1);
        ASSERT_EQ(WINDOW_Create(0, 700, 1000, 742, kStatusKind, nullptr, &StatusWindowId), 1);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("kestro-filemenu-" + std::to_string(::getpid())) /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        SYS_ResetFileState();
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
        BASE_Upcalls() = BaseUpcalls{};
        PLATFORM_Hooks().openDocuments = nullptr;
        FILE_Filing() = FilingSettings{};
        gFileCmdScript = nullptr;
        delete prefs;
        prefs = nullptr;
        delete SS;
        SS = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        SYS_SetAppPath(std::string());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ViewTest::TearDown();
    }

    static qozWindowClass* current()
    {
        qozWindowClass* w = nullptr;
        WINDOW_CurDrawWinClass(&w);
        return w;
    }
    static int drawingWindows()
    {
        int n = 0;
        for (short i = 0; i < gWinCount; ++i)
            if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) ++n;
        return n;
    }
    // Adds points at the x values, one undoable command (which marks the
    // document changed).
    static void addPoints(const std::vector<double>& xs)
    {
        ASSERT_NE(undo, nullptr);
        ASSERT_EQ(undo->InitList("Add", 1), 1);
        for (double x : xs) {
            Pt3D at(x, 0, 0);
            auto* p = new PointClass(at);
            thelist->Insert(p);
            undo->RemoveEnt(p, 0);
        }
        undo->CloseList();
    }
    static int liveEntities()
    {
        int n = 0;
        if (thelist == nullptr) return 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) ++n;
        return n;
    }
    FileNameSpec specFor(const std::string& name) const
    {
        FileNameSpec spec;
        spec.path = folder.string() + "/";
        spec.name = name;
        spec.neverSaved = 0;
        return spec;
    }
    std::string pathOf(const std::string& name) const { return (folder / name).string(); }
    // An installation folder of the test's own, with or without a template.
    void useInstallation(bool withTemplate, const std::string& templateBytes = std::string())
    {
        const std::filesystem::path install = folder / "install";
        std::filesystem::create_directories(install / "resources");
        if (withTemplate) std::ofstream(install / "resources" / "StartUP.dat", std::ios::binary) << templateBytes;
        SYS_SetAppPath(install.string() + "/");
    }
    static std::string readBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    host::Screen screen;
    FileCmdScript script;
    std::filesystem::path folder;
};

}  // namespace filemenu_testing
