// The keyboard shortcut store: its table, the matching of typed keys and
// strokes, the uniqueness rule, key names, the enumeration by category and
// the edit transaction of the shortcut manager.
#include "commands/keyboard.h"

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "display/view_hooks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Keeps commands in a fixed-size table hung on this pointer and runs the one whose key or stroke
// was typed. KB_SetCommand fills the slots from 0 to count - 1; KB_SearchChr and KB_SearchStroke
// find a slot and pass it to KB_SetOption, which selects a palette option or runs a menu command.
// Two indexes, by name and by key, are rebuilt on the next lookup after a stale flag is raised, so
// code that writes a name or key must raise it. Walking by category relies on Sort having put the
// commands of a category side by side. While the pointer is null the KB_ calls that need the table
// do nothing or answer 0.
KBClass* kb = nullptr;

namespace {

constexpr unsigned kConflictTitle = 4166;
constexpr unsigned kConflictHolder = 4167;
constexpr unsigned kConflictQuestion = 4168;
constexpr const char* kDefaultKeySet = "Shortcuts";

// Copies at most size - 1 characters and terminates.
void copyBounded(char* out, const char* in, size_t size)
{
    // A size of 0 leaves no room even for the terminator, so nothing is written; a null input
    // gives an empty string.
    if (out == nullptr || size == 0)
        return;
    size_t n = 0;
    if (in != nullptr)
        for (; n + 1 < size && in[n] != 0; ++n)
            out[n] = in[n];
    out[n] = 0;
}

bool shortcutsOn() { return PREFS_ShortCutKeys(); }

bool validSlot(short index) { return kb != nullptr && index >= 0 && index < kb->count; }

// The category of a display name: the text before its first colon.
std::string categoryOf(const char* name)
{
    // "File:Save:As" has the category "File"; a name without a colon is its own category.
    const char* colon = std::strchr(name, ':');
    return colon != nullptr ? std::string(name, colon) : std::string(name);
}

bool inCategory(const char* name, const std::string& prefix)
{
    // The prefix carries its colon, so "File:" does not match a command of the category "Files".
    return std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
}

std::string upper(const char* s)
{
    std::string u(s);
    // toupper is defined for unsigned char values, so the cast keeps characters above 127 from
    // reaching it as negative numbers.
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Runs a menu command on one bar: the item's callback when the bar holds
// the command number, else the command switch. False when the bar is not
// active.
bool runOnBar(qozMenuBar* bar, short menuId, short item)
{
    if (bar == nullptr || bar->Active() == 0)
        return false;
    // Menu 142 with item 128 gives 142 x 256 + 128 = 36480, the number under which the bar looks
    // for the item.
    const unsigned number = static_cast<unsigned>(menuId) * 256u + static_cast<unsigned>(item);
    if (bar->Menu() != nullptr && bar->Menu()->FindItem(number) != nullptr) {
        // A disabled item answers -1 and runs nothing: a key is no way round
        // the state the menus show.
        bar->Action(number);
    } else if (VIEW_Hooks().instreamOptions != nullptr) {
        VIEW_Hooks().instreamOptions(static_cast<unsigned>(menuId), static_cast<unsigned>(item));
    }
    // True means that the bar was active, not that something ran. KB_SetOption then leaves the
    // small bar alone, so one key is not carried out on both bars.
    return true;
}

short alert(short type, const char* text, const char* title)
{
    return KB_AlertHook() != nullptr ? KB_AlertHook()(type, text, title) : SYS_AlertDialog(type, text, title);
}

// Without `ask` it only informs and does not touch `ok`, which may then be null. With it, the text
// reads like "'F5' ... 'File:Open'", a carriage return and the question, and `ok` becomes true for
// answer 1 alone.
void tellHolder(const char* keyName, const KBCommand& holder, bool ask, bool* ok)
{
    const std::string title = ISTR_Text(kConflictTitle);
    const std::string holderText = ISTR_Text(kConflictHolder);
    char text[512];
    if (!ask) {
        std::snprintf(text, sizeof text, "%s '%s'", holderText.c_str(), holder.name);
        alert(1, text, title.c_str());
        return;
    }
    std::snprintf(text, sizeof text, "'%s' %s '%s'%c %s", keyName, holderText.c_str(), holder.name, 13,
                  ISTR_Text(kConflictQuestion).c_str());
    *ok = alert(2, text, title.c_str()) == 1;
}

// The rule shared by keys and strokes: `holder` is the first slot holding
// the value (-1 none), `take` takes it away from a slot.
template <typename Take>
short uniqueRule(const char* name, short warn, short reassign, short holder, Take take)
{
    // The result 1 means that the caller may now assign the value; nothing is assigned here. A
    // free value gives 1 at once. If it is held, warn 0 decides silently: refused with reassign 0,
    // taken from the holder otherwise. With warn set, reassign 0 shows who holds it and refuses,
    // and reassign 1 takes it only after the user agrees.
    if (kb == nullptr)
        return 0;
    if (holder < 0)
        return 1;
    KBCommand& slot = kb->table[static_cast<size_t>(holder)];
    if (warn == 0) {
        if (reassign == 0)
            return 0;
        take(slot);
        return 1;
    }
    if (reassign == 0) {
        tellHolder(name, slot, false, nullptr);
        return 0;
    }
    bool ok = false;
    tellHolder(name, slot, true, &ok);
    if (!ok)
        return 0;
    take(slot);
    return 1;
}

void removeStroke(std::vector<unsigned>& strokes, unsigned stroke)
{
    const auto it = std::find(strokes.begin(), strokes.end(), stroke);
    if (it != strokes.end())
        strokes.erase(it);
}

// Writes the part of a display name after its first colon.
short commandPart(const char* name, char* command, short len)
{
    const char* colon = std::strchr(name, ':');
    if (command != nullptr && len > 0)
        copyBounded(command, colon != nullptr ? colon + 1 : "", static_cast<size_t>(len));
    return 1;
}

} // namespace

// Returned by reference so that a caller installs its function by assignment; while it is null,
// alerts go to the system dialog.
KBAlertFunction& KB_AlertHook()
{
    static KBAlertFunction hook = nullptr;
    return hook;
}

// The slots are all created here and the table keeps this size; count tells how many of them hold
// commands.
KBClass::KBClass() : table(kShortcutSlots) { copyBounded(keySetName, kDefaultKeySet, sizeof keySetName); }

short KBClass::_FindCommand(const char* name, short* index) const
{
    if (name == nullptr)
        return 0;
    if (indexStale) {
        nameIndex.clear();
        // emplace leaves an existing entry alone, so when two slots share a name the lower slot is
        // the one found. Internal and display names share one index, and either finds the command.
        for (short i = 0; i < count; ++i) {
            nameIndex.emplace(table[static_cast<size_t>(i)].internalName, i);
            nameIndex.emplace(table[static_cast<size_t>(i)].name, i);
        }
        indexStale = false;
    }
    const auto it = nameIndex.find(name);
    if (it == nameIndex.end())
        return 0;
    if (index != nullptr)
        *index = it->second;
    return 1;
}

void KBClass::NamesChanged(short index, bool appended)
{
    // An appended command can be added to a valid index directly. A renamed one cannot, as its old
    // name would stay findable, so the whole index is marked for a rebuild.
    if (!appended || indexStale) {
        indexStale = true;
        return;
    }
    nameIndex.emplace(table[static_cast<size_t>(index)].internalName, index);
    nameIndex.emplace(table[static_cast<size_t>(index)].name, index);
}

short KBClass::FirstWithKey(unsigned char key) const
{
    if (keyIndexStale) {
        // -1 marks a key that no command has. The loop runs downwards so that the lowest slot is
        // written last and wins: with the same key in slots 3 and 7, the result is 3.
        std::fill(std::begin(keyIndex), std::end(keyIndex), static_cast<short>(-1));
        for (short i = count - 1; i >= 0; --i)
            keyIndex[table[static_cast<size_t>(i)].key] = i;
        keyIndexStale = false;
    }
    return keyIndex[key];
}

void KBClass::Clear()
{
    // Freed slots keep no names: nothing can find or run a command the table
    // no longer holds.
    for (short i = 0; i < count; ++i) {
        KBCommand& c = table[static_cast<size_t>(i)];
        c.name[0] = c.internalName[0] = c.help[0] = 0;
        c.key = 0;
        c.strokes.clear();
    }
    count = 0;
    indexStale = true;
    keyIndexStale = true;
}

short KBClass::_FindCommand(const char* category, const char* command, short* index) const
{
    // With the colon added, the joined name has at most 59 characters; longer pairs are refused
    // before any lookup.
    if (category == nullptr || command == nullptr || std::strlen(category) + std::strlen(command) > 58)
        return 0;
    const std::string joined = std::string(category) + ":" + command;
    return _FindCommand(joined.c_str(), index);
}

short KBClass::_SetKey(const char* category, const char* command, unsigned char key)
{
    short index = 0;
    return _FindCommand(category, command, &index) != 0 ? _SetKey(index, key) : 0;
}

short KBClass::_SetKey(short index, unsigned char key)
{
    if (index < 0 || index >= kShortcutSlots)
        return 0;
    // Replaces the command's single key without asking whether another command has it; that
    // question belongs to KB_UniqueKey.
    table[static_cast<size_t>(index)].key = key;
    keyIndexStale = true;
    return 1;
}

short KBClass::_SetStroke(const char* category, const char* command, unsigned stroke)
{
    short index = 0;
    return _FindCommand(category, command, &index) != 0 ? _SetStroke(index, stroke) : 0;
}

short KBClass::_SetStroke(short index, unsigned stroke)
{
    if (index < 0 || index >= kShortcutSlots)
        return 0;
    // Strokes add up where a key is replaced. No index has to be marked, because KB_SearchStroke
    // reads these lists directly.
    table[static_cast<size_t>(index)].strokes.push_back(stroke);
    return 1;
}

short KBClass::_BeginUpdate()
{
    // A second begin is refused: it would save half-edited values over the first copies, and a
    // cancel could no longer get back to the start.
    if (updating != 0)
        return 0;
    updating = 1;
    // Edits go straight into the live table, so changed keys work at once; these copies are what a
    // cancel puts back.
    for (KBCommand& c : table) {
        c.savedKey = c.key;
        c.savedStrokes = c.strokes;
    }
    return 1;
}

// A commit of 0 restores the saved keys and strokes, any other value keeps the edits. The copies
// are cleared in both cases, and without an open update the call does nothing.
void KBClass::_EndUpdate(short commit)
{
    if (updating == 0)
        return;
    updating = 0;
    // Restoring writes the keys directly, past _SetKey, so the key index has to be marked here.
    keyIndexStale = true;
    for (KBCommand& c : table) {
        if (commit == 0) {
            c.key = c.savedKey;
            c.strokes = c.savedStrokes;
        }
        c.savedKey = 0;
        c.savedStrokes.clear();
    }
}

short KBClass::_QryUpdate() const
{
    if (updating == 0)
        return 0;
    // Compares with the saved copies instead of noting edits, so a key changed and then set back
    // counts as unchanged.
    for (const KBCommand& c : table)
        if (c.key != c.savedKey)
            return 1;
    return 0;
}

short KBClass::_SetKeySetName(const char* name)
{
    // A null name brings back the default set name; a name that is too long is cut to the field.
    copyBounded(keySetName, name != nullptr ? name : kDefaultKeySet, sizeof keySetName);
    return 1;
}

short KBClass::_GetKeySetName(char* name, short len) const
{
    if (name == nullptr || len <= 0)
        return 0;
    copyBounded(name, keySetName, static_cast<size_t>(len));
    return 1;
}

// Reorders the slots by display name, ignoring case, so slot numbers obtained before the call may
// name other commands afterwards. The saved copies lie inside each command and move with it, which
// lets an open update survive the sort.
void KBClass::Sort()
{
    // Upper-cased keys computed once, so the sort compares no more than it must.
    std::vector<std::pair<std::string, short>> keys;
    keys.reserve(static_cast<size_t>(count));
    for (short i = 0; i < count; ++i)
        keys.emplace_back(upper(table[static_cast<size_t>(i)].name), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KBCommand> sorted;
    sorted.reserve(table.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(table[static_cast<size_t>(k.second)]));
    // The unused slots are carried over too, so the table keeps its full size, on which the checks
    // against kShortcutSlots depend.
    for (size_t i = static_cast<size_t>(count); i < table.size(); ++i)
        sorted.push_back(std::move(table[i]));
    table = std::move(sorted);
    indexStale = true;
    keyIndexStale = true;
}

// Returns 1 when a command has the key, whether or not that command could run; 0 leaves the key to
// the caller.
short KB_SearchChr(char key)
{
    if (kb == nullptr || !shortcutsOn())
        return 0;
    const unsigned char k = static_cast<unsigned char>(key);
    // A reserved key never runs a command; nor does 0, the key of every
    // entry without one.
    if (k == 0 || std::find(std::begin(kb->reservedKeys), std::end(kb->reservedKeys), k) != std::end(kb->reservedKeys))
        return 0;
    const short slot = kb->FirstWithKey(k);
    if (slot < 0)
        return 0;
    KB_SetOption(slot);
    return 1;
}

short KB_SearchStroke(unsigned stroke)
{
    if (kb == nullptr || !shortcutsOn())
        return 0;
    // Strokes have no index, so the slots are searched in order and the lowest one holding the
    // stroke runs.
    for (short i = 0; i < kb->count; ++i) {
        const std::vector<unsigned>& s = kb->table[static_cast<size_t>(i)].strokes;
        if (std::find(s.begin(), s.end(), stroke) != s.end()) {
            KB_SetOption(i);
            return 1;
        }
    }
    return 0;
}

void KB_SetOption(short index)
{
    if (!validSlot(index))
        return;
    const KBCommand& c = kb->table[static_cast<size_t>(index)];
    // Palette commands set the current option and do not go through a menu bar.
    if (c.paletteFlag != 0) {
        if (globals != nullptr) {
            globals->curMenuId = c.menuId;
            globals->curMenuItem = c.item;
            globals->curMenuSubItem = static_cast<uint8_t>(c.subItem);
        }
        NewOption = 1;
        // A sub item of -1 means that the option has none, so the palette's sub option stays as it
        // is.
        if (c.subItem != -1)
            POPUP_SetSubOption(c.menuId, c.item, c.subItem);
        POPUP_SetCurOption(c.menuId, c.item);
        return;
    }
    // The small bar is tried only when the main bar is missing or inactive.
    if (!runOnBar(menuBar, c.menuId, c.item))
        runOnBar(menuBarSmall, c.menuId, c.item);
}

// Looks up the key to show beside a menu or palette item. The sub item comes before the item in
// this argument list, the other way round from KB_SetCommand. A matching slot without a key is
// passed over and the search goes on.
short KB_GetChar(short menuId, short subItem, short item, char* key)
{
    if (kb == nullptr || !shortcutsOn())
        return 0;
    for (short i = 0; i < kb->count; ++i) {
        const KBCommand& c = kb->table[static_cast<size_t>(i)];
        if (c.menuId == menuId && c.item == item && c.subItem == subItem && c.key != 0) {
            if (key != nullptr)
                *key = static_cast<char>(c.key);
            return 1;
        }
    }
    return 0;
}

// Registers a command or updates the one already known by this name. An update overwrites the key
// and the menu data, while the strokes survive unless clearStrokes is set. A missing name is
// ignored.
void KB_SetCommand(short menuId, short item, short subItem, short paletteFlag, char key, const char* name,
                   const char* internalName, const char* help, bool clearStrokes)
{
    if (kb == nullptr || name == nullptr || name[0] == 0)
        return;
    if (menuId == 201 && rtiMgr.HasAssembly() == 0)
        return;
    short index = 0;
    const bool found = kb->_FindCommand(name, &index) != 0;
    // A new command takes the first unused slot; count grows only after the slot is filled.
    if (!found)
        index = kb->count;
    // With a full table a new command is dropped without a message, while an existing one can
    // still be updated, since its slot lies below the limit.
    if (index >= kShortcutSlots)
        return;
    KBCommand& c = kb->table[static_cast<size_t>(index)];
    c.key = static_cast<unsigned char>(key);
    kb->KeysChanged();
    if (clearStrokes)
        c.strokes.clear();
    c.menuId = menuId;
    c.item = item;
    c.subItem = subItem;
    c.paletteFlag = paletteFlag;
    // Copied before the field is overwritten, so the test at the end can tell whether the internal
    // name changed. Registering a command again under the same names then leaves the name index
    // valid. The comparison uses the stored text, so a name cut to the field's length does not
    // look changed.
    const std::string oldInternal = c.internalName;
    copyBounded(c.name, name, sizeof c.name);
    copyBounded(c.internalName, internalName, sizeof c.internalName);
    copyBounded(c.help, help, sizeof c.help);
    if (!found)
        ++kb->count;
    if (!found || oldInternal != c.internalName)
        kb->NamesChanged(index, !found);
}

short KB_SetKey(const char* category, const char* command, char key)
{
    return kb != nullptr ? kb->_SetKey(category, command, static_cast<unsigned char>(key)) : 0;
}

short KB_SetStroke(const char* category, const char* command, unsigned stroke)
{
    return kb != nullptr ? kb->_SetStroke(category, command, stroke) : 0;
}

// The help buffer comes without a size and must have room for kShortcutHelpLen characters; key and
// help may each be null.
short KB_GetInfo(const char* category, const char* command, char* key, char* help)
{
    short index = 0;
    if (kb == nullptr || kb->_FindCommand(category, command, &index) == 0)
        return 0;
    const KBCommand& c = kb->table[static_cast<size_t>(index)];
    if (key != nullptr)
        *key = static_cast<char>(c.key);
    if (help != nullptr)
        copyBounded(help, c.help, kShortcutHelpLen);
    return 1;
}

short KB_GetInfoStroke(const char* category, const char* command, std::vector<unsigned>** strokes, char* help)
{
    short index = 0;
    if (kb == nullptr || kb->_FindCommand(category, command, &index) == 0)
        return 0;
    KBCommand& c = kb->table[static_cast<size_t>(index)];
    // Hands out the command's own list, not a copy: changes to it take effect at once, and the
    // pointer must not be kept beyond a Sort or KB_CleanUp.
    if (strokes != nullptr)
        *strokes = &c.strokes;
    if (help != nullptr)
        copyBounded(help, c.help, kShortcutHelpLen);
    return 1;
}

short KB_RemoveStroke(const char* category, const char* command, unsigned stroke)
{
    std::vector<unsigned>* strokes = nullptr;
    if (KB_GetInfoStroke(category, command, &strokes, nullptr) == 0)
        return 0;
    removeStroke(*strokes, stroke);
    // The result says that the command exists; it is 1 even if the command did not have the
    // stroke.
    return 1;
}

short KB_UniqueKey(char key, short warn, short reassign)
{
    if (kb == nullptr)
        return 0;
    const unsigned char k = static_cast<unsigned char>(key);
    char name[8];
    KB_CharToName(key, name);
    // Key 0 is "no key": it is always free.
    const short holder = k != 0 ? kb->FirstWithKey(k) : -1;
    return uniqueRule(
        name, warn, reassign, holder,
        [](KBCommand& c) {
            // Writes the key without _SetKey, so the key index has to be told; otherwise the old
            // holder would still be found under this key.
            c.key = 0;
            kb->KeysChanged();
        });
}

short KB_UniqueStroke(unsigned stroke, short warn, short reassign)
{
    if (kb == nullptr)
        return 0;
    char name[16];
    KB_StrokeToName(stroke, name);
    // The loop ends at the first holder, so the message names the command that KB_SearchStroke
    // would run.
    short holder = -1;
    for (short i = 0; i < kb->count && holder < 0; ++i) {
        const std::vector<unsigned>& s = kb->table[static_cast<size_t>(i)].strokes;
        if (std::find(s.begin(), s.end(), stroke) != s.end())
            holder = i;
    }
    return uniqueRule(name, warn, reassign, holder, [stroke](KBCommand& c) { removeStroke(c.strokes, stroke); });
}

// The buffer needs at least 4 characters, enough for "F15" with its terminator. Keys outside F1 to
// F15 are written as the character itself, so key 0 gives an empty name.
void KB_CharToName(char key, char* name)
{
    if (name == nullptr)
        return;
    const unsigned char k = static_cast<unsigned char>(key);
    if (k >= kKeyF1 && k <= kKeyF15)
        std::snprintf(name, 4, "F%d", k - kKeyF1 + 1);
    else
        name[0] = key, name[1] = 0;
}

// The reverse of KB_CharToName for function keys and printable characters; 0 means that the text
// names no key.
char KB_NameToChar(const char* name)
{
    if (name == nullptr)
        return 0;
    if ((name[0] == 'F' || name[0] == 'f') && name[1] >= '1' && name[1] <= '9') {
        // "F5" gives n = 5 and "F12" gives 10 + 2 = 12, which is kKeyF1 + 11. "F0" and "F16" fit
        // neither form and end as 0, while a lone "F" falls through and stands for the letter.
        const bool one = name[2] == 0;
        const bool two = name[1] == '1' && name[2] >= '0' && name[2] <= '5' && name[3] == 0;
        if (one || two) {
            const int n = one ? name[1] - '0' : 10 + (name[2] - '0');
            return static_cast<char>(kKeyF1 + n - 1);
        }
    }
    if (name[0] == 0 || name[1] != 0)
        return 0;
    const unsigned char k = static_cast<unsigned char>(name[0]);
    if ((k >= 32 && k < 127) || (k >= kKeyF1 && k <= kKeyF15))
        return name[0];
    return 0;
}

void KB_StrokeToName(unsigned stroke, char* name)
{
    // The caller's buffer must hold 12 characters; the largest 32-bit number takes 10 digits and
    // the terminator.
    if (name != nullptr)
        std::snprintf(name, 12, "%u", stroke);
}

unsigned KB_StrokeNameToKey(const char* name)
{
    if (name == nullptr)
        return 0;
    // Text that does not begin with a number gives 0, the same as the name "0".
    return static_cast<unsigned>(std::strtoul(name, nullptr, 10));
}

short KB_ParseName(short index, char* category, short categoryLen, char* command, short commandLen)
{
    if (kb == nullptr || index < 0 || index >= kShortcutSlots)
        return 0;
    const char* name = kb->table[static_cast<size_t>(index)].name;
    // Slots emptied by Clear have no name, so an index past the used slots is refused here
    // although the range check lets it through.
    if (name[0] == 0)
        return 0;
    if (category != nullptr && categoryLen > 0)
        copyBounded(category, categoryOf(name).c_str(), static_cast<size_t>(categoryLen));
    // For a name without a colon the command buffer is left as it was, while the category receives
    // the whole name.
    if (command != nullptr && commandLen > 0 && std::strchr(name, ':') != nullptr)
        commandPart(name, command, commandLen);
    return 1;
}

// Starts the walk at slot 0; the caller passes the same index on to KB_FindNextCategory.
short KB_FindFirstCategory(short& index, char* category, short len)
{
    index = 0;
    return KB_ParseName(0, category, len, nullptr, 0) != 0 && validSlot(0) ? 1 : 0;
}

short KB_FindNextCategory(short& index, char* category, short len)
{
    if (!validSlot(index))
        return 0;
    const std::string current = categoryOf(kb->table[static_cast<size_t>(index)].name);
    // Skips the rest of the current category: with "File:New", "File:Open", "View:Zoom" and index
    // 0 it stops at 2 with "View". The table must be sorted, or a category whose commands lie
    // apart would be reported more than once. After the last category the index equals count, and
    // further calls give 0.
    for (++index; index < kb->count; ++index) {
        const std::string next = categoryOf(kb->table[static_cast<size_t>(index)].name);
        if (next != current) {
            if (category != nullptr && len > 0)
                copyBounded(category, next.c_str(), static_cast<size_t>(len));
            return 1;
        }
    }
    return 0;
}

// Searches from slot 0 and sets the index only on success; the category is matched with its exact
// case.
short KB_FindFirstCommand(short& index, const char* category, char* command, short len)
{
    if (kb == nullptr || category == nullptr || std::strlen(category) > 58 || kb->count == 0)
        return 0;
    const std::string prefix = std::string(category) + ":";
    for (short i = 0; i < kb->count; ++i) {
        const char* name = kb->table[static_cast<size_t>(i)].name;
        if (inCategory(name, prefix)) {
            index = i;
            return commandPart(name, command, len);
        }
    }
    return 0;
}

short KB_FindNextCommand(short& index, char* command, short len)
{
    if (!validSlot(index))
        return 0;
    const std::string category = categoryOf(kb->table[static_cast<size_t>(index)].name);
    if (category.size() > 58)
        return 0;
    // Looks at the next slot alone, which is enough in a sorted table. The index moves even when
    // the answer is 0 and may then stand on the next category, so the caller has to stop at the
    // first 0.
    ++index;
    if (!validSlot(index))
        return 0;
    const char* name = kb->table[static_cast<size_t>(index)].name;
    return inCategory(name, category + ":") ? commandPart(name, command, len) : 0;
}

short KB_BeginUpdate() { return kb != nullptr ? kb->_BeginUpdate() : 0; }

void KB_EndUpdate(short commit)
{
    if (kb != nullptr)
        kb->_EndUpdate(commit);
}

short KB_QryUpdate() { return kb != nullptr ? kb->_QryUpdate() : 0; }

short KB_GetKeySetName(char* name, short len) { return kb != nullptr ? kb->_GetKeySetName(name, len) : 0; }

bool KB_ValidKeySetName(const char* name)
{
    // The length must leave room for the terminator, so kKeySetNameLen - 1 characters are the most
    // allowed.
    if (name == nullptr || name[0] == 0 || std::strlen(name) >= kKeySetNameLen)
        return false;
    for (const char* p = name; *p != 0; ++p) {
        // As an unsigned value a character above 127 passes the test, so accented letters are
        // allowed; control characters and square brackets are not.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || c == '[' || c == ']')
            return false;
    }
    return true;
}

short KB_SetKeySetName(const char* name)
{
    // Null passes the check on purpose, as it asks for the default name; a bad name is refused and
    // the current one stays.
    if (kb == nullptr || (name != nullptr && !KB_ValidKeySetName(name)))
        return 0;
    return kb->_SetKeySetName(name);
}

void KB_CleanUp()
{
    // Deleting a null pointer does nothing, so a second call is harmless. Resetting the pointer
    // makes later KB_ calls find no table instead of a freed one.
    delete kb;
    kb = nullptr;
}
