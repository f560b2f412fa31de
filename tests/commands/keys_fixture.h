// The shortcut store's tests: the shipped strings and factory table, a
// private home for "Shortcuts.ini", palettes registered without windows,
// and a recorder for the conflict alerts and the command switch.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "base/international_strings.h"
#include "commands/keyboard.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "display/view_hooks.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace keys_testing {

// Sets up the globals that the shortcut store needs and records what the store sends out.
// KeysStoreTest loads the shipped strings, removes any saved shortcut file and routes alerts and
// switched commands into gKeys. A test then registers palettes, fills the store through init or by
// its own calls, and reads it back with slotOf, command and snapshot. TearDown cleans up the store
// and the palettes before it deletes the globals.
struct KeysRecord {
    std::vector<std::string> alerts;
    // Returned by the alert hook for each question. A test sets it before the step that asks, and
    // SetUp puts it back to 1.
    short answer = 1;
    std::vector<std::pair<unsigned, unsigned>> switched;
    std::vector<std::pair<unsigned, unsigned>> callbacks;
};
inline KeysRecord gKeys;

// One home for the binary: the shortcut file's path is worked out once per run.
inline testing_support::TempHome& keysHome()
{
    static testing_support::TempHome home;
    return home;
}

inline std::string shortcutsFile() { return FILE_BuildIniFile(2, 12); }

// A file that is missing or cannot be opened gives an empty string.
inline std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KeysStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called for its effect: the home must exist before the first request for the shortcut
        // file's path.
        keysHome();
        globals = new GlobalClass;
        savedStrings = SS;
        strings = std::make_unique<InternationalString>();
        strings->LoadFile(KESTRO_SHIPPED_STRINGS);
        SS = strings.get();
        NewOption = 0;
        gKeys = KeysRecord{};
        KB_AlertHook() = [](short, const char* text, const char* title) -> short {
            gKeys.alerts.push_back(std::string(title) + "|" + text);
            return gKeys.answer;
        };
        VIEW_Hooks().instreamOptions = [](unsigned menu, unsigned item) { gKeys.switched.emplace_back(menu, item); };
        // The file and its kept copy both have to go, or shortcuts saved by an earlier test could
        // be read again.
        std::remove(shortcutsFile().c_str());
        IniFile::ForgetCopy(shortcutsFile());
        KB_SetFactoryTableFile(nullptr);
    }
    void TearDown() override
    {
        KB_CleanUp();
        prefs = nullptr;
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        for (PopUpClass*& p : palettes)
            delete p;
        palettes.clear();
        delete menuBar;
        menuBar = nullptr;
        KB_AlertHook() = nullptr;
        VIEW_Hooks() = ViewHooks{};
        KB_SetFactoryTableFile(nullptr);
        SS = savedStrings;
        delete globals;
        globals = nullptr;
        std::remove(shortcutsFile().c_str());
        IniFile::ForgetCopy(shortcutsFile());
    }

    // A palette registered in the first free slot, with `count` items named
    // "<prefix>0", "<prefix>1", ...
    PopUpClass* addPalette(short id, const std::string& name, short count, const std::string& prefix = "Item",
                           short parent = -1)
    {
        auto* p = new PopUpClass(2, POPUP_PICTS, PopUpClass::OtherTools, 1, 0, 0);
        p->MenuId = id;
        p->ParentId = parent;
        p->NameStr = name;
        p->InternalNameStr = name;
        p->SetGeometry1D(PopUpClass::OneColumn, 20, 20);
        for (short i = 0; i < count; ++i) {
            const std::string label = prefix + std::to_string(i);
            p->AddItemPict(1, label.c_str(), ("help " + label).c_str(), label.c_str());
        }
        // The search stops at the first free slot. If none is free the palette stays unregistered,
        // but it is still kept in palettes for TearDown to delete.
        for (PopUpClass*& slot : _poparray)
            if (slot == nullptr) {
                slot = p;
                break;
            }
        palettes.push_back(p);
        return p;
    }

    // The store built as at start-up.
    void init() { KB_Init(); }

    // Gives -1 both when there is no store and when the name is not found.
    short slotOf(const char* name) const
    {
        short index = -1;
        return kb != nullptr && kb->_FindCommand(name, &index) != 0 ? index : -1;
    }
    // The name must be in the store: a -1 from slotOf would turn into a huge index.
    const KBCommand& command(const char* name) const { return kb->table[static_cast<size_t>(slotOf(name))]; }

    // Every slot's key and strokes by internal name.
    std::vector<std::string> snapshot() const
    {
        std::vector<std::string> out;
        for (short i = 0; i < kb->count; ++i) {
            const KBCommand& c = kb->table[static_cast<size_t>(i)];
            // The key is written as a number, so key 'a' with stroke 4242 ends in "=97,4242" and a
            // slot without a key in "=0".
            std::string s = std::string(c.internalName) + "=" + std::to_string(c.key);
            for (unsigned code : c.strokes)
                s += "," + std::to_string(code);
            out.push_back(s);
        }
        return out;
    }

    std::vector<PopUpClass*> palettes;
    std::unique_ptr<InternationalString> strings;
    InternationalString* savedStrings = nullptr;
};

} // namespace keys_testing
