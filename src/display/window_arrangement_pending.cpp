// Placeholders for the window geometry, redraw and status-bar operations
// until their own module (window_arrangement.cpp, window_redraw.cpp,
// status_bar.cpp) lands: each does the least. Delete this file then.
#include "display/drawing_windows.h"

void qozWindowClass::SetLimits(short l, short t, short r, short b)
{
    if (Collapsed != 0) return;
    Left = l, Top = t, Right = r, Bottom = b;
}
void qozWindowClass::Drag() {}
void qozWindowClass::Grow() {}
void qozWindowClass::Zoom() {}
void qozWindowClass::Update() {}
void qozWindowClass::DoubleClick(short, short, short) {}
void qozWindowClass::Help(short, short) {}
void WINDOW_PutPalettesFront(qozWindowClass*) {}
void AdjustForMenus(short&, short&, short&, short&) {}
void WINDOW_DrawPopups() {}
void WINDOW_DrawAllWindows(short) {}
void WINDOW_ClearAndDrawBorder() {}
void WINDOW_ShowFreeMemory() {}
