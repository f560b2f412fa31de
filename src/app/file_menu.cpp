#include "app/file_menu.h"

void menu_File(short) {}
void LoadStartupFile() {}
short CheckFileIsResolved() { return 1; }
std::string FILEMENU_StartupFilePath() { return {}; }
bool FILEMENU_ItemAllowed(short) { return false; }
void FILEMENU_LoadRecentMenu() {}
void FILEMENU_InstallHooks() {}
