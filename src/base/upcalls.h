// Calls from the base services up to higher folders (message boxes, the
// status window, the beep, showing a file). The higher folders install them
// at start-up; tests install their own. An empty slot does nothing.
#pragma once

#include <string>

class PictClass;
struct RGB8;

struct BaseUpcalls {
    // The low-memory warning dialog.
    void (*lowMemoryDialog)() = nullptr;
    // Redraws the free-memory indicator of the status window.
    void (*showFreeMemory)() = nullptr;
    // The system beep; the argument is the number of the sound.
    void (*beep)(short sound) = nullptr;
    // The program's message box: a flag word of buttons; returns 1 when the
    // first button ended it.
    short (*messageBox)(const char* text, const char* title, short flags) = nullptr;
    // Shows a text file to the user (the desktop's viewer).
    short (*displayDataFile)(const char* path) = nullptr;
    // The document unit changed: the pen and text menus, the dimensions, the
    // object editing dialog and the cursor location refresh, in that order.
    void (*unitsChanged)() = nullptr;
    // The active document's equation variable of that exact name: true with
    // its value in inches, after reporting it to the equation dialog as a
    // relation of the expression being edited.
    bool (*documentVariable)(const char* name, double* inches) = nullptr;
    // Loads a picture file into a picture entity at a size in pixels; false
    // when it cannot (the picture entities' folder installs it).
    bool (*loadPicture)(const char* path, short width, short height, PictClass* picture) = nullptr;
    // Sets the check mark of an item of the Window menu (input windows).
    void (*checkWindowItem)(short item, short on) = nullptr;
    // The colour palette (250 fill, 251 line) shows the colour as its
    // current one and is redrawn, when it exists and is shown.
    void (*refreshColorPalette)(short paletteId, const RGB8& colour) = nullptr;
    // The text defaults' preference keys ("TextFontType", "TextFontStyle",
    // "TextFontHeight"): a stored value as text (false: none stored), and
    // storing one. Empty: nothing is stored and the defaults apply.
    bool (*readTextPref)(const char* key, std::string* value) = nullptr;
    void (*writeTextPref)(const char* key, const std::string& value) = nullptr;
    // Fonts by family name: a font's family name (empty: unknown), the font of
    // a family name, the system's TrueType default. Empty: font 0, no name.
    std::string (*fontFamilyName)(short font) = nullptr;
    short (*fontOfFamily)(const std::string& family) = nullptr;
    short (*trueTypeFont)() = nullptr;
    // The recent-files list of the File preferences changed: the File menu
    // rebuilds its part of it.
    void (*loadRecentFilesMenu)() = nullptr;
    // The width of the current view's box in model units (false: no view).
    bool (*currentViewWidth)(double* width) = nullptr;
};

BaseUpcalls& BASE_Upcalls();
