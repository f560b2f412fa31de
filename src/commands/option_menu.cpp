// The option menus' stand-in until their tables are built: every menu is
// empty, so a shown menu is dismissed and every value has the empty label.
#include "commands/option_menu.h"

void POPUPMENU_Popup(int id, short, short, unsigned int* value, char* text, unsigned int textLength)
{
    if (value == nullptr)
        return;
    if (id > 0)
        *value = 0;
    if (text != nullptr && textLength > 0)
        text[0] = '\0';
}
