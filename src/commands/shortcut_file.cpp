// The shortcut file "Shortcuts.ini" and its key sets.
#include "commands/keyboard.h"

void KB_Init()
{
    if (kb == nullptr)
        kb = new KBClass();
    KB_Read(nullptr);
}

short KB_Read(const char*)
{
    if (kb == nullptr)
        return 0;
    KB_FactorySettings(1);
    return 0;
}

short KB_Save(const char*) { return kb != nullptr ? 1 : 0; }
short KB_Purge(const char* name) { return kb != nullptr && name != nullptr ? 1 : 0; }
short kb_FindNthKeySet(short, char*, short) { return 0; }
short KB_FindFirstKeySet(short& index, char* name, short size) { index = 0; return kb_FindNthKeySet(0, name, size); }
short KB_FindNextKeySet(short& index, char* name, short size) { ++index; return kb_FindNthKeySet(index, name, size); }
