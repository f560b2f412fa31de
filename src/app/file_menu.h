// The File menu's commands (menu 129), the start-up template that fills
// every new drawing window, and the check that associative links are up to
// date before a save. The commands are thin: each checks the conditions the
// program puts on it and hands the work to the document storage, the
// preferences, the drawing-size dialog or the printing layer.
#pragma once

#include <string>

// Runs File menu item `item` (the command switch calls it for (129, item)).
// Items 24 and up, other than 101 (Convert) and 103 (Samples), open recent
// file entry item - 24.
void menu_File(short item);

// Reads the start-up template "StartUP.dat" into the current drawing window,
// which keeps its untitled name and stays unchanged; the template does not
// enter the recent-files list. Without the template the window stays empty.
// The Render menu's marks follow the new document in every case.
void LoadStartupFile();

// 1 when a save may go on, 0 when the user cancelled over links that wait
// for regeneration. Without associativity the document's file links are
// dissolved first.
short CheckFileIsResolved();

// Where the start-up template is read from (the configuration folder's
// "StartUP.dat").
std::string FILEMENU_StartupFilePath();

// Whether the File item can run now (the viewer edition withholds New, Save,
// Save As, Revert and Import; Drawing size needs a drawing window).
bool FILEMENU_ItemAllowed(short item);

// Rebuilds the recent-files part of the File menu from the File
// preferences' list: everything after Quit (22) goes, then, when there are
// recent files, a separator and one item per file (item 24 + k, labelled
// "k+1 name"), then a separator and the Samples submenu.
void FILEMENU_LoadRecentMenu();

// Installs the File commands where the layers below call them: the
// recent-files list behind the file commands and its part of the File menu.
void FILEMENU_InstallHooks();
