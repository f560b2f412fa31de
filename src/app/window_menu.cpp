#include "app/window_menu.h"

void menu_Window(short) {}
void ToggleWindowOnOff(short) {}
void OrganizePalettes() {}
short SYS_PrnWindow(short) { return 0; }
PrnWindowPlacement PRNWIN_Place(int, int, int, int) { return {}; }
