// The order of a sketch style's parameters in the sketch settings: the
// style file's "Alignment" section places an argument with an entry "a, b"
// at row a + b - 2 (from 0); the rows in between stay empty; the others
// follow in the renderer's order.
#pragma once

#include <string>
#include <vector>

class IniFile;

struct SKD_Parameter {
    std::string name;  // empty for an empty row
    unsigned type = 0; // the argument's type code, 0 when unknown
};

// A row outside the table (a negative one, or one past the last argument)
// is clamped into it; an argument placed on a row another one holds
// replaces it, so of two equal rows the later argument stays.
std::vector<SKD_Parameter> SKD_SortParameters(const std::vector<SKD_Parameter>& arguments, const IniFile& ini);

// The help page of a sketch style type, "<type>.html" of the installed
// help folder (folder 38): its canonical path when it is a regular file
// that lies inside that folder, else empty (a type that names another
// folder, a link that leads out of it, no page).
std::string SKD_HelpPage(const std::string& type);
// Opens that page with the desktop's viewer; false when there is none.
bool SKD_OpenHelpPage(const std::string& type);

// A sketch style file of the sketch style folder (folder 37).
struct SKD_StyleFile {
    std::string name; // the preset: the file's name without ".kxs"
    std::string path; // its highest-priority copy
    std::string type; // the style's type
};
// The sketch styles, sorted by name, over every directory of the folder:
// each file's highest-priority copy gets what a newer installed copy brings
// (sections and entries it lacks), and is written only then. Files that
// name no render style are left out.
std::vector<SKD_StyleFile> SKD_ReadStyleFiles();
