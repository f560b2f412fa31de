// The menu command tests' world: the file commands' world of the document
// tests (drawing windows with real undo lists, the shipped strings, scripted
// questions and dialogs, a folder of the test's own for the user's data)
// with the program's own document writer and reader in place of its
// stand-in, the File preferences' recent files, and no drawing window open
// to start with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_menu.h"
#include "app/file_menu.h"
#include "app/window_menu.h"
#include "base/edition.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "document/file_commands_fixture.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"

namespace filemenu_testing {

class FileCmdMenuTest : public filecmd_testing::FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        if (HasFatalFailure()) return;
        WINDOW_Close(current()->WindowId);
        prefs = new UserPrefs;
        BASE_SetEdition(qozEdition::Kestro);
        BASE_Upcalls() = BaseUpcalls{};
        VIEW_InstallHooks();
        // The window's surface-analysis record, as the program writes it.
        SA_Install();
        POINT_InstallKind();
        LINE_InstallKind();
        FILEIO_SetDocumentOpener(nullptr);
        FILECMD_InstallDocumentIO();
        FILEMENU_InstallHooks();
        MENUBAR_InstallHooks();
        // The preferences keep the current document's file, as in the
        // program.
        WINDOW_Hooks().currentFileSpec = [](FileNameSpec* out) {
            if (prefs == nullptr || out == nullptr) return false;
            *out = prefs->docFileSpec;
            return true;
        };
        WINDOW_Hooks().setCurrentFileSpec = [](const FileNameSpec& spec) {
            if (prefs != nullptr) prefs->docFileSpec = spec;
        };
    }
    void TearDown() override
    {
        if (bar != nullptr) {
            menuBar = nullptr;
            bar.reset();
            SYS_InitMenus();
        }
        WINDOW_Quit();
        BASE_Upcalls() = BaseUpcalls{};
        VIEW_Upcalls() = ViewUpcalls{};
        delete prefs;
        prefs = nullptr;
        SYS_SetAppPath(std::string());
        FileCommandTest::TearDown();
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
    static int liveEntities() { return thelist != nullptr ? static_cast<int>(tags().size()) : 0; }
    // An installation folder of the test's own, with or without a template.
    void useInstallation(bool withTemplate, const std::string& templateBytes = std::string())
    {
        const std::filesystem::path install = folder / "install";
        std::filesystem::create_directories(install / "resources");
        if (withTemplate) std::ofstream(install / "resources" / "StartUP.dat", std::ios::binary) << templateBytes;
        SYS_SetAppPath(install.string() + "/");
    }
    static std::string readBytes(const std::string& path) { return filecmd_testing::readBytes(path); }
    // Makes a bar of one menu, with items of the numbers (labelled
    // "L<item>", no callbacks), the program's menu bar for the test.
    qozMenu* useMenuBar(unsigned menuId, const std::vector<unsigned>& items)
    {
        SYS_InitMenus();
        bar = std::make_unique<qozMenuBar>(1);
        qozMenu* menu = new qozMenu("Menu", menuId * 256, 1);
        bar->Menu()->AddItem(menu);
        for (unsigned item : items)
            menu->AddItem(new qozMenuItem(("L" + std::to_string(item)).c_str(), MENU_CommandNumber(menuId, item), 0,
                                          0, nullptr, menuId, item));
        bar->Finalize();
        menuBar = bar.get();
        return menu;
    }

    std::unique_ptr<qozMenuBar> bar;
};

}  // namespace filemenu_testing
