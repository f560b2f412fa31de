// The Help menu, built from "help.ini" in the Help folder, with the
// Tutorials submenu made from the tutorial files and the Samples submenu made
// from the sample documents. The menu bar calls these builders; the commands
// they post are carried out by the application's Help commands.
#pragma once

#include <string>
#include <vector>

class IniFile;
class qozMenu;

// Menu ids of the Help menu and its submenus.
constexpr short kHelpMenu = 142;
constexpr short kTutorialsMenu = 209;
// Tutorial n (from 0, in the sorted listing) gets the submenu id 210 + n.
// The ids stop at 249, below the Samples menu (250) and the web link (251):
// files beyond the fortieth get no submenu, so no tutorial choice can ever
// reach another menu's commands.
constexpr short kFirstTutorialMenu = 210;
constexpr short kLastTutorialMenu = 249;
constexpr short kMaxTutorials = kLastTutorialMenu - kFirstTutorialMenu + 1;
constexpr short kSamplesMenu = 250;
constexpr short kWebLinkMenu = 251;
// The About item's number in the Help menu; it is always the menu's last item.
constexpr short kAboutItem = 128;

// The path of "help.ini".
std::string HELP_IniPath();

// One key of section "MenuText" of "help.ini", in file order.
struct HelpMenuEntry {
    enum Kind { Command, Separator, Tutorials, Submenu };
    std::string key;
    Kind kind;
    // Command entries count from 1; 0 for every other kind.
    short number;
};
// The entries of "MenuText" as the builder and the handler both count them:
// separators, the "Tutorials" key and keys whose section's kind names a
// submenu take no number. Commands beyond the 127th are left out, so that
// none takes About's number.
std::vector<HelpMenuEntry> HELP_MenuEntries(const IniFile& ini);

// The label of an entry: its value when "UseThese" (default true) holds and
// the value is not empty, else the default; at most size - 1 characters.
void getHelpMenuText(const IniFile& ini, const char* section, const char* entry, const char* defaultText,
                     char* out, unsigned size);
// Whether a section's kind ("macType", else "Type") is `kind`, ignoring case;
// 0 when both are empty.
short qozMenuCmdTypeIs(const IniFile& ini, const char* section, const char* kind);

// One document of a tutorial: its kind ("file", or an address kind such as
// "url") and value; a "file" document is available only when the tutorials
// folder holds it, and then `path` is its full path.
struct TutorialDocument {
    std::string type;
    std::string value;
    std::string path;
    bool available = false;
};
// One tutorial file of the tutorials folder and what its submenu offers.
struct TutorialEntry {
    std::string file;        // the file name in the tutorials folder
    std::string path;        // its full path
    std::string title;       // "title" of "Settings", else the base name
    short menuId = 0;        // 210 + its place in the sorted listing
    TutorialDocument steps;  // item (menuId, 0): the step-by-step document
    TutorialDocument video;  // item (menuId, 1): the video
    TutorialDocument model;  // item (menuId, 2): the model
};
// The tutorial files, sorted by name, at most kMaxTutorials of them.
std::vector<TutorialEntry> HELP_ListTutorials();
// The Tutorials submenu (id 209), or null when there is no tutorial file.
qozMenu* mbar_Tutorials();
// The tutorial file whose submenu has this id, as the last built Tutorials
// menu numbered them; null for an id that names none. Commands are matched by
// file, never by title, so two tutorials of the same title stay apart.
const TutorialEntry* HELP_TutorialOfMenu(short menuId);

// The Help menu (id 142): the entries of "help.ini", the Tutorials submenu
// (not in the viewer edition), then a separator and About (142, 128) as the
// last item. The caller adds it to its bar and owns it.
qozMenu* mbar_Help();

// The sample documents, sorted by name: items (250, n), n from 0.
std::vector<std::string> HELP_ListSamples();
// The Samples submenu (id 250).
qozMenu* mbar_Samples();
