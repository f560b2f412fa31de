// The keyboard shortcut store: the table of every command that a key, a
// mouse stroke or a spoken phrase can run (each tool palette item and a fixed
// list of menu commands), with at most one key and any number of stroke
// codes per command. One store, `kb`, lives from start-up to the end.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Key codes: printable characters as typed ("H" and "h" differ) and the
// function keys F1 to F15 as 240 to 254.
constexpr unsigned char kKeyF1 = 240;
constexpr unsigned char kKeyF15 = 254;

constexpr short kShortcutSlots = 512;
constexpr short kShortcutNameLen = 60; // 59 characters and the terminator
constexpr short kShortcutHelpLen = 100;
constexpr short kReservedKeys = 20;
constexpr short kKeySetNameLen = 64;

struct KBCommand {
    char name[kShortcutNameLen] = {};         // "category:command", shown to the user
    char internalName[kShortcutNameLen] = {}; // the key of its entries in the shortcut file
    char help[kShortcutHelpLen] = {};
    unsigned char key = 0;                    // 0: no key
    std::vector<unsigned> strokes;
    std::vector<unsigned> savedStrokes;
    unsigned char savedKey = 0;
    // A palette item: the palette id (of the parent for a sub-palette item),
    // the item and the sub-item (-1 on a top-level palette). A menu
    // command: the menu id, its item (1-based) and sub-item 0.
    short menuId = 0;
    short item = 0;
    short subItem = 0;
    short paletteFlag = 0; // nonzero: running it chooses a palette tool
};

class KBClass {
public:
    KBClass();
    KBClass(const KBClass&) = delete;
    KBClass& operator=(const KBClass&) = delete;

    // The first used slot whose internal or display name is `name`.
    short _FindCommand(const char* name, short* index) const;
    // By "category:command" (refused beyond 58 characters joined).
    short _FindCommand(const char* category, const char* command, short* index) const;

    short _SetKey(const char* category, const char* command, unsigned char key);
    short _SetKey(short index, unsigned char key);
    short _SetStroke(const char* category, const char* command, unsigned stroke);
    short _SetStroke(short index, unsigned stroke);

    short _BeginUpdate();
    void _EndUpdate(short commit);
    short _QryUpdate() const;

    short _SetKeySetName(const char* name);
    short _GetKeySetName(char* name, short len) const;

    // Sorts the used slots by display name, upper-cased.
    void Sort();
    // Empties the table (the count to 0).
    void Clear();
    // The first used slot whose key is `key` (-1 none): one look-up per
    // keystroke, however full the table.
    short FirstWithKey(unsigned char key) const;
    // A key was written in a slot: the key index is rebuilt when next asked.
    void KeysChanged() { keyIndexStale = true; }
    // A slot's names were written: the name index learns them (a new slot)
    // or is rebuilt at the next lookup (a slot whose names changed).
    void NamesChanged(short index, bool appended);

    char keySetName[kKeySetNameLen] = {};
    short count = 0;
    std::vector<KBCommand> table; // kShortcutSlots slots; 0 .. count-1 used
    unsigned char reservedKeys[kReservedKeys] = {};
    short updating = 0;

private:
    // Display and internal names of the used slots to the first slot that
    // has them, so that building the table is not quadratic.
    mutable std::unordered_map<std::string, short> nameIndex;
    mutable bool indexStale = true;
    mutable short keyIndex[256] = {};
    mutable bool keyIndexStale = true;
};

extern KBClass* kb;

// Running commands.
short KB_SearchChr(char key);
short KB_SearchStroke(unsigned stroke);
void KB_SetOption(short index);
// The key of the entry for (menu id, item, sub-item) when shortcuts are on:
// 1 with the key written, else 0. Note the argument order: menu id,
// sub-item, item. A palette item is asked for as (palette id, -1, item), an
// item of a sub-palette as (parent id, item, sub-palette id).
short KB_GetChar(short menuId, short subItem, short item, char* key);

// Building and editing the table.
void KB_SetCommand(short menuId, short item, short subItem, short paletteFlag, char key, const char* name,
                   const char* internalName, const char* help, bool clearStrokes);
short KB_SetKey(const char* category, const char* command, char key);
short KB_SetStroke(const char* category, const char* command, unsigned stroke);
short KB_GetInfo(const char* category, const char* command, char* key, char* help);
short KB_GetInfoStroke(const char* category, const char* command, std::vector<unsigned>** strokes, char* help);
// Takes a stroke code off a command's list, keeping the order of the rest.
short KB_RemoveStroke(const char* category, const char* command, unsigned stroke);

// The uniqueness rule: 1 when the key (stroke) is free or was taken from
// its holder; warn asks or tells the user, reassign takes it away.
short KB_UniqueKey(char key, short warn, short reassign);
short KB_UniqueStroke(unsigned stroke, short warn, short reassign);
// The conflict alert of the rule: SYS_AlertDialog while empty.
using KBAlertFunction = short (*)(short type, const char* text, const char* title);
KBAlertFunction& KB_AlertHook();

// Names of keys and strokes.
void KB_CharToName(char key, char* name);
char KB_NameToChar(const char* name);
void KB_StrokeToName(unsigned stroke, char* name);
unsigned KB_StrokeNameToKey(const char* name);

// Categories and commands, in table order.
short KB_ParseName(short index, char* category, short categoryLen, char* command, short commandLen);
short KB_FindFirstCategory(short& index, char* category, short len);
short KB_FindNextCategory(short& index, char* category, short len);
short KB_FindFirstCommand(short& index, const char* category, char* command, short len);
short KB_FindNextCommand(short& index, char* command, short len);

// The edit transaction of the shortcut manager.
short KB_BeginUpdate();
void KB_EndUpdate(short commit);
short KB_QryUpdate();

short KB_GetKeySetName(char* name, short len);
// Refuses (0) a name that cannot be an ini section: "[", "]", or a control
// character. Null sets "Shortcuts".
short KB_SetKeySetName(const char* name);
bool KB_ValidKeySetName(const char* name);

void KB_Manager();
void KB_CleanUp();

// The factory table (shortcut_table.cpp).
void KB_FactorySettings(short rebuild);
// The table of fixed commands to read (null: the shipped one); for tests
// and benchmarks.
void KB_SetFactoryTableFile(const char* path);

// The shortcut file "Shortcuts.ini" and its key sets (shortcut_file.cpp).
void KB_Init();
short KB_Read(const char* keySetName);
short KB_Save(const char* keySetName);
short KB_Purge(const char* keySetName);
short kb_FindNthKeySet(short n, char* keySetName, short size);
short KB_FindFirstKeySet(short& index, char* keySetName, short size);
short KB_FindNextKeySet(short& index, char* keySetName, short size);

// The printed listing (shortcut_print.cpp): all commands, or those with a key.
short KB_Print(short all);

// Spoken phrases (speech_phrases.cpp).
short KB_ReadSpeechPhrases(char (**phrases)[80], short* count);
short KB_PhraseToCommand(const char* phrase);

// Installs the store's input hooks (keys, strokes) and the manager dialog.
void KB_InstallHooks();
