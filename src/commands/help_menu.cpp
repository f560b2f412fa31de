// The Help, Tutorials and Samples menus from "help.ini" and the folders.
#include "commands/help_menu.h"

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "commands/menu.h"

std::string HELP_IniPath() { return FILE_BuildIniFile(4, 24); }

std::vector<HelpMenuEntry> HELP_MenuEntries(const IniFile&) { return {}; }

void getHelpMenuText(const IniFile&, const char*, const char*, const char* defaultText, char* out, unsigned size)
{
    if (!out || size == 0)
        return;
    out[0] = 0;
    (void)defaultText;
}

short qozMenuCmdTypeIs(const IniFile&, const char*, const char*) { return 0; }

std::vector<TutorialEntry> HELP_ListTutorials() { return {}; }

qozMenu* mbar_Tutorials() { return nullptr; }

const TutorialEntry* HELP_TutorialOfMenu(short) { return nullptr; }

qozMenu* mbar_Help() { return new qozMenu("Help", kHelpMenuId * 256, 1); }

std::vector<std::string> HELP_ListSamples() { return {}; }

qozMenu* mbar_Samples() { return new qozMenu("Samples", kSamplesMenuId * 256, 0); }
