#include "app/edit_menu.h"

void menu_Edit(short) {}
bool EDITMENU_ItemAvailable(short) { return false; }
void GetBufferFilePath(FileNameSpec* spec)
{
    if (spec != nullptr) spec->SetFullName(EDITMENU_BufferPath());
}
std::string EDITMENU_BufferFolder() { return {}; }
std::string EDITMENU_BufferPath() { return {}; }
bool EDITMENU_PrepareBufferFolder(std::string*) { return false; }
bool EDITMENU_BufferExists() { return false; }
short Copy_To_Tessoran() { return 0; }
