// The Window menu's commands (menu 138): showing and hiding the palettes
// and tool windows, the modeless dialogs, hiding every floating window at
// once, tiling, putting the palettes back, the list of drawing windows; and
// printing the active drawing window as it looks on screen.
#pragma once

// Runs Window menu item `item` (the command switch calls it for (138, item)).
void menu_Window(short item);

// Flips input window n: its shown flag, its Window menu mark and its palette.
void ToggleWindowOnOff(short n);

// After the palettes are built: the items of input windows that were not
// built, and of the dialogs still to come, stay greyed; the tools palette's
// item is marked, since the palette shows.
void WINDOWMENU_MarkBuiltPalettes();

// Moves every palette and the trackball back to their places and brings the
// modeless dialogs back on screen.
void OrganizePalettes();

// Prints the current drawing window as it looks on screen, one page scaled
// to fit: mode 0 on white without asking, -1 asking first when the
// background is not white, -2 the last rendered image. 1 when a page was
// printed, 0 otherwise.
short SYS_PrnWindow(short mode);

// Where a window of w x h pixels goes on a usable page of pageWidth x
// pageHeight dots: enlarged by the largest whole factor that fits, or shrunk
// by the fraction that fits when the window is larger than the page, and
// centred. An empty window or page gives a zero rectangle.
struct PrnWindowPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    double scale = 0;
};
PrnWindowPlacement PRNWIN_Place(int w, int h, int pageWidth, int pageHeight);
