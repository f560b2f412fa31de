// The shortcut store: the factory table from the shipped file, typed keys,
// key names, the uniqueness rule, the edit transaction, the enumeration and
// the shortcut file with its key sets.
#include "keys_fixture.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace keys_testing;

namespace {

// Stands in for a menu item's own callback. It notes the two values it was given in
// gKeys.callbacks, so a test can tell a command run by its bar item from one that landed in
// gKeys.switched.
short recordCallback(unsigned a, unsigned b)
{
    gKeys.callbacks.emplace_back(a, b);
    return 1;
}

} // namespace

TEST_F(KeysStoreTest, FactoryTableHoldsPaletteItemsAndTheFixedCommandsSortedWithUniqueInternalNames)
{
    addPalette(100, "Tools:", 3, "Tool");
    PopUpClass* parent = addPalette(101, "Lines:", 2, "Line");
    // Hangs palette 150 under item 1 of palette 101. The entries of 150 then belong to their
    // parent: Arc1 is looked up below as menu 101, item 1, sub-item 1, and not under menu 150.
    parent->TearAwayId[1] = 150;
    addPalette(150, "Arcs:", 2, "Arc", 101);
    addPalette(201, "Assembly:", 2, "Part");
    BASE_SetEdition(qozEdition::KestroShare);
    init();

    // 3 + 2 + 2 palette items, the assembly palette left out; 224 fixed
    // commands less "FyrnPack" and "Assembly" in an edition without either.
    EXPECT_EQ(kb->count, 3 + 2 + 2 + 222);
    // slotOf gives -1 for a name the table does not hold, so these three lines name the entries
    // that the count above leaves out.
    EXPECT_EQ(slotOf("Assembly:Part0"), -1);
    EXPECT_EQ(slotOf("FyrnPack"), -1);
    EXPECT_EQ(slotOf("Assembly"), -1);

    std::set<std::string> internal;
    // insert().second is false when the name was there already, so a repeated internal name fails
    // here and is printed. The file tests further down save and load keys by these names, and a
    // duplicate would let two commands compete for one entry.
    for (short i = 0; i < kb->count; ++i) {
        EXPECT_TRUE(internal.insert(kb->table[static_cast<size_t>(i)].internalName).second)
            << kb->table[static_cast<size_t>(i)].internalName;
        // Each name is compared with the one before it, starting at the second. Both are
        // upper-cased first because the order ignores case, and equal display names are allowed;
        // only the internal names have to differ.
        if (i > 0) {
            std::string a = kb->table[static_cast<size_t>(i - 1)].name, b = kb->table[static_cast<size_t>(i)].name;
            std::transform(a.begin(), a.end(), a.begin(), ::toupper);
            std::transform(b.begin(), b.end(), b.begin(), ::toupper);
            EXPECT_LE(a, b);
        }
    }

    const KBCommand& sub = command("Arcs:Arc1");
    EXPECT_EQ(sub.menuId, 101);
    EXPECT_EQ(sub.item, 1);
    EXPECT_EQ(sub.subItem, 1);
    // A palette item without a tear-away parent carries -1 as its sub-item, which is also the
    // value KB_GetChar has to be given to find it.
    EXPECT_EQ(command("Tools:Tool2").subItem, -1);
    EXPECT_STREQ(command("Tools:Tool2").help, "help Tool2");

    // The factory keys.
    const std::pair<const char*, char> keys[] = {
        {"Isolate Layer", 'i'}, {"Inc Display", '}'}, {"Dec Display", '{'}, {"Redraw Screen", 'r'},
        {"Right View", 'a'},    {"Front View", 's'},  {"Top View", 'd'},    {"Isometric View", 'f'},
        {"Trimetric View", 'g'}, {"Zoom In", ']'},    {"Zoom Out", '['},    {"Zoom All", 'e'},
        {"Zoom Window", 'w'},   {"HorzConst", 'H'},   {"VertConst", 'V'}};
    // Counting every non-zero key catches a factory key that is missing from the list above: 15
    // listed keys and the F9 make 16.
    int withKey = 0;
    for (short i = 0; i < kb->count; ++i)
        withKey += kb->table[static_cast<size_t>(i)].key != 0;
    // With the branched surface's F9, a palette item without a picture.
    EXPECT_EQ(withKey, 16);
    for (const auto& [name, key] : keys)
        EXPECT_EQ(command(name).key, static_cast<unsigned char>(key)) << name;
    EXPECT_EQ(command("Zoom In").menuId, 132);
    EXPECT_EQ(command("Zoom In").item, 22);
}

TEST_F(KeysStoreTest, FactoryResetRestoresKeysAndEmptiesStrokesWithoutChangingTheCount)
{
    addPalette(100, "Tools:", 3, "Tool");
    init();
    // Taken before the edits, so the comparison shows that the reset rewrites the entries in place
    // and neither adds nor drops any.
    const short count = kb->count;
    // The reset has to work in both directions: Zoom In lost its factory ']' and must get it back,
    // while Tool1 has no factory key and must lose the 'x' and the stroke given here.
    KB_SetKey("View", "Zoom In", 0);
    KB_SetKey("Tools", "Tool1", 'x');
    KB_SetStroke("Tools", "Tool1", 77);
    KB_FactorySettings(0);
    EXPECT_EQ(kb->count, count);
    EXPECT_EQ(command("Zoom In").key, ']');
    EXPECT_EQ(command("Tools:Tool1").key, 0);
    EXPECT_TRUE(command("Tools:Tool1").strokes.empty());
}

TEST_F(KeysStoreTest, KeyNames)
{
    // F1 to F15 in either case map to 240 to 254, so F10 is 240 + 9 = 249. A single printable
    // character is its own code, which is why "F" alone is 'F' and the byte 245 passes through.
    // Anything else, such as F0, F16, a control character, two letters or an empty name, gives 0,
    // meaning no key.
    const struct {
        const char* name;
        int code;
    } cases[] = {{"H", 'H'}, {"h", 'h'}, {"F1", 240}, {"f1", 240}, {"F9", 248}, {"F10", 249}, {"f15", 254},
                 {"F16", 0},  {"F0", 0},  {"\x01", 0}, {"ab", 0},   {"", 0},     {"F", 'F'},   {"\xf5", 245}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(KB_NameToChar(c.name)), c.code) << c.name;
    char name[8];
    // Runs every function key code to its name and back, so the two conversions cannot drift
    // apart. The buffer of 8 also has to hold the six digits of the stroke code below with their
    // terminator.
    for (int code = 240; code <= 254; ++code) {
        KB_CharToName(static_cast<char>(code), name);
        EXPECT_EQ(static_cast<unsigned char>(KB_NameToChar(name)), code) << name;
    }
    KB_CharToName('q', name);
    EXPECT_STREQ(name, "q");
    KB_StrokeToName(200977u, name);
    EXPECT_STREQ(name, "200977");
    // Leading blanks are skipped when a stroke code is read, and text that does not start with a
    // number gives 0, the value the file reader also drops from a stroke list.
    EXPECT_EQ(KB_StrokeNameToKey("  69905"), 69905u);
    EXPECT_EQ(KB_StrokeNameToKey("x"), 0u);
}

TEST_F(KeysStoreTest, TypedKeysRunPaletteToolsMenuCallbacksAndTheCommandSwitch)
{
    addPalette(100, "Tools:", 3, "Tool");
    init();
    menuBar = new qozMenuBar(1);
    // The command number is menu * 256 + item, here 130 * 256 + 1 = 33281. The last two arguments
    // are what the callback receives, hence the recorded pair {130, 1}.
    menuBar->Menu()->AddItem(new qozMenuItem("Undo", 130 * 256 + 1, 0, 0, recordCallback, 130, 1));
    auto* disabled = new qozMenuItem("Cut", 130 * 256 + 4, 0, 0, recordCallback, 130, 4);
    menuBar->Menu()->AddItem(disabled);
    disabled->SetEnabled(0);
    menuBar->SetMenuBar(1);
    KB_SetKey("Tools", "Tool2", 't');
    KB_SetKey("Edit", "Undo", 'u');
    KB_SetKey("Edit", "Cut", 'c');
    KB_SetKey("Edit", "Redo", 'o'); // no item in the bar

    // A palette key does not call anything back. It leaves the tool in curMenuId and curMenuItem
    // and raises NewOption, for the code that picks up a new tool.
    EXPECT_EQ(KB_SearchChr('t'), 1);
    EXPECT_EQ(globals->curMenuId, 100);
    EXPECT_EQ(globals->curMenuItem, 2);
    EXPECT_EQ(NewOption, 1);
    // Undo has an item in the bar, so its callback runs. Redo has none, so the command goes to the
    // switch as (130, 2). Both searches return 1, because the return value says that a command
    // holds the key, not which way it ran.
    EXPECT_EQ(KB_SearchChr('u'), 1);
    EXPECT_EQ(KB_SearchChr('o'), 1);
    // A disabled item runs nothing: a key is no way round the menus' state.
    EXPECT_EQ(KB_SearchChr('c'), 1);
    EXPECT_EQ(gKeys.callbacks, (std::vector<std::pair<unsigned, unsigned>>{{130, 1}}));
    EXPECT_EQ(gKeys.switched, (std::vector<std::pair<unsigned, unsigned>>{{130, 2}}));
    // Keys are matched with their case, so 'T' finds nothing although 't' is held. Zero means no
    // key and must not match the many commands whose key is 0.
    EXPECT_EQ(KB_SearchChr('T'), 0);
    EXPECT_EQ(KB_SearchChr(0), 0);

    char key = 0;
    // The sub-item comes before the item here, the reverse of the order in KB_SetCommand. Tool2 is
    // item 2 with sub-item -1, so swapping the two finds nothing and returns 0.
    EXPECT_EQ(KB_GetChar(100, -1, 2, &key), 1);
    EXPECT_EQ(key, 't');
    EXPECT_EQ(KB_GetChar(100, 2, -1, &key), 0); // the argument order matters

    // A key held twice (only KB_SetKey allows it) runs the first in table order.
    KB_SetKey("Tools", "Tool0", 't');
    NewOption = 0;
    EXPECT_EQ(KB_SearchChr('t'), 1);
    EXPECT_EQ(globals->curMenuItem, 0);
}

TEST_F(KeysStoreTest, APaletteShortcutKeepsItsToolAndSubOptionInTheGlobals)
{
    addPalette(100, "Tools:", 3, "Tool");
    init();
    // The first three arguments are the menu, the item and the sub-item. They must come back
    // unchanged in the three globals checked below; losing the 2 would start the tool without its
    // option.
    KB_SetCommand(100, 1, 2, 1, 'q', "Tools:Tool1 sub", "Tool1 sub", "", true);
    EXPECT_EQ(KB_SearchChr('q'), 1);
    EXPECT_EQ(globals->curMenuId, 100);
    EXPECT_EQ(globals->curMenuItem, 1);
    EXPECT_EQ(globals->curMenuSubItem, 2) << "the sub-option chosen with the tool";
}

TEST_F(KeysStoreTest, ShortcutsOffInThePreferencesRunNothingAndShowNoKey)
{
    addPalette(100, "Tools:", 3, "Tool");
    init();
    KB_SetKey("Tools", "Tool2", 't');
    KB_SetStroke("Tools", "Tool2", 4242);
    UserPrefs p;
    p.generalGroup->ShortCutKeys = 0;
    // prefs points at a local object, so it has to be set back to null before the test ends. With
    // prefs null the shortcuts count as switched on, which the last line relies on.
    prefs = &p;
    char key = 0;
    EXPECT_EQ(KB_SearchChr('t'), 0);
    EXPECT_EQ(KB_SearchStroke(4242), 0);
    EXPECT_EQ(KB_GetChar(100, -1, 2, &key), 0);
    EXPECT_EQ(NewOption, 0);
    // Storage still works.
    EXPECT_EQ(KB_SetKey("Tools", "Tool1", 'y'), 1);
    prefs = nullptr;
    EXPECT_EQ(KB_SearchStroke(4242), 1);
}

TEST_F(KeysStoreTest, UniquenessRuleQueriesTakesAwayAsksAndCancels)
{
    init();
    // The query form and the silent take-over.
    EXPECT_EQ(KB_UniqueKey('z', 0, 0), 1);
    EXPECT_EQ(KB_UniqueKey('r', 0, 0), 0);
    EXPECT_EQ(KB_UniqueKey('r', 0, 1), 1);
    EXPECT_EQ(command("Redraw Screen").key, 0);

    // The question cancelled: both unchanged.
    gKeys.answer = 0;
    EXPECT_EQ(KB_UniqueKey('e', 1, 1), 0);
    EXPECT_EQ(command("Zoom All").key, 'e');
    // Exactly one alert shows that the silent calls above raised none. The ASSERT also protects
    // the index into alerts on the next lines. The message has to name both the key and the
    // command that holds it.
    ASSERT_EQ(gKeys.alerts.size(), 1u);
    EXPECT_NE(gKeys.alerts[0].find("'e'"), std::string::npos);
    EXPECT_NE(gKeys.alerts[0].find("View:Zoom All"), std::string::npos);
    // Answered OK: the holder loses it.
    gKeys.answer = 1;
    EXPECT_EQ(KB_UniqueKey('e', 1, 1), 1);
    EXPECT_EQ(command("Zoom All").key, 0);
    // The note form tells and refuses.
    EXPECT_EQ(KB_UniqueKey('w', 1, 0), 0);
    EXPECT_EQ(command("Zoom Window").key, 'w');

    // Strokes: taken from the middle of a list, the order of the rest kept.
    for (unsigned code : {1u, 2u, 3u})
        KB_SetStroke("View", "Zoom In", code);
    EXPECT_EQ(KB_UniqueStroke(2, 0, 1), 1);
    EXPECT_EQ(command("Zoom In").strokes, (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(KB_UniqueStroke(3, 0, 0), 0);
}

TEST_F(KeysStoreTest, EndUpdateWithoutCommitRestoresEveryKeyAndStroke)
{
    init();
    KB_SetStroke("View", "Zoom In", 11);
    const std::vector<std::string> before = snapshot();
    // Updates do not nest: a second begin inside an open one returns 0 and must not replace the
    // saved state, or the restore below would bring back the wrong keys.
    ASSERT_EQ(KB_BeginUpdate(), 1);
    EXPECT_EQ(KB_BeginUpdate(), 0);
    KB_SetStroke("View", "Zoom Out", 12);
    KB_RemoveStroke("View", "Zoom In", 11);
    EXPECT_EQ(KB_QryUpdate(), 0); // stroke edits are not compared
    // Moves 'r' from Redraw Screen to Zoom In, so the rollback has two commands' keys to put right
    // as well as an added and a removed stroke. The snapshot compares them all at once.
    KB_UniqueKey('r', 0, 1);
    KB_SetKey("View", "Zoom In", 'r');
    EXPECT_EQ(KB_QryUpdate(), 1);
    KB_EndUpdate(0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(KB_QryUpdate(), 0);

    // Beginning again works only because the first update was ended. This time the commit flag is
    // 1 and the new key stays.
    KB_BeginUpdate();
    KB_SetKey("View", "Zoom In", 'q');
    KB_EndUpdate(1);
    EXPECT_EQ(command("Zoom In").key, 'q');
}

TEST_F(KeysStoreTest, CategoriesAndCommandsAreEnumeratedInTableOrder)
{
    addPalette(100, "Tools:", 2, "Tool");
    init();
    std::vector<std::string> categories;
    char text[64];
    short index = 0;
    // The index is passed by reference and carries the position from the first call to the next
    // ones. Because the table is sorted, the commands of one category stand together and each
    // category is reported once.
    for (short ok = KB_FindFirstCategory(index, text, sizeof text); ok != 0;
         ok = KB_FindNextCategory(index, text, sizeof text))
        categories.emplace_back(text);
    EXPECT_EQ(categories, (std::vector<std::string>{"Animation", "Construction", "Dimension", "Edit", "File",
                                                    "Layout", "Page", "Pen", "Render", "Snaps", "Surface Creation", "Text",
                                                    "Tools", "Verify", "View", "Window", "Work Plane"}));
    std::vector<std::string> tools;
    // The following calls take no category: they go on from the index and stop when the category
    // changes. The names come back without the "Tools:" prefix.
    for (short ok = KB_FindFirstCommand(index, "Tools", text, sizeof text); ok != 0;
         ok = KB_FindNextCommand(index, text, sizeof text))
        tools.emplace_back(text);
    EXPECT_EQ(tools, (std::vector<std::string>{"Tool0", "Tool1"}));
    EXPECT_EQ(KB_FindFirstCommand(index, "Nothing", text, sizeof text), 0);
    // The slots run from 0 to kShortcutSlots - 1, so this index is the first one past the end and
    // is refused.
    EXPECT_EQ(KB_ParseName(kShortcutSlots, text, sizeof text, nullptr, 0), 0);
}

TEST_F(KeysStoreTest, ShortcutFileRoundTripsTwoKeySetsWithStrokes)
{
    addPalette(100, "Tools:", 3, "Tool");
    init();
    EXPECT_EQ(KB_Read(nullptr), 0); // no file yet: the factory table
    KB_SetKey("Tools", "Tool1", 'x');
    KB_SetStroke("Tools", "Tool1", 69905);
    KB_SetStroke("Tools", "Tool1", 200977);
    // Code 251 is the twelfth function key (240 + 11), so the file has to show it as F12 and not
    // as a raw byte.
    KB_SetKey("View", "Zoom All", static_cast<char>(251));
    ASSERT_EQ(KB_Save(nullptr), 1);
    const std::vector<std::string> first = snapshot();

    KB_SetKey("Tools", "Tool2", 'y');
    KB_SetStroke("Edit", "Undo", 4);
    // Saving under a name writes the whole table, the earlier edits included, and makes that set
    // the current one. That is why the init() below loads "Second" without being told to.
    ASSERT_EQ(KB_Save("Second"), 1);
    const std::vector<std::string> second = snapshot();

    KB_CleanUp();
    init(); // the header now names "Second"
    EXPECT_EQ(snapshot(), second);
    EXPECT_EQ(KB_Read("shortcuts"), 1); // the same section in another case
    EXPECT_EQ(snapshot(), first);

    const std::string text = fileText(shortcutsFile());
    // The stroke list ends with a comma after its last code, and the reader has to accept that
    // form. The order of the codes is the order in which they were set.
    EXPECT_NE(text.find("Tools:Tool1:Strokes=69905,200977,"), std::string::npos) << text;
    EXPECT_NE(text.find("Zoom All=F12"), std::string::npos);
    EXPECT_LT(text.find("CurKeySetName"), text.find("Tools:Tool1="));

    char name[64] = "";
    std::vector<std::string> sets;
    short index = 0;
    for (short ok = KB_FindFirstKeySet(index, name, sizeof name); ok != 0;
         ok = KB_FindNextKeySet(index, name, sizeof name))
        sets.emplace_back(name);
    EXPECT_EQ(sets, (std::vector<std::string>{"Shortcuts", "Second"}));
    EXPECT_EQ(KB_Purge("Second"), 1);
    // Reading a purged set reports 0. Only "Second" gave Tool2 a key, so the 0 on the next line
    // shows that nothing of it came back.
    EXPECT_EQ(KB_Read("Second"), 0);
    EXPECT_EQ(command("Tools:Tool2").key, 0);
}

TEST_F(KeysStoreTest, ShortcutFileValuesAreCheckedOneByOne)
{
    {
        // The block ends the IniFile's life before init() reads the same path. The entries are
        // keyed by internal name, so they carry no category prefix.
        IniFile file(shortcutsFile(), true);
        file.PutStr("Shortcuts", "Zoom In", "F12");
        file.PutStr("Shortcuts", "Zoom Out", "ab");
        file.PutStr("Shortcuts", "No Such Command", "k");
        file.PutStr("Shortcuts", "Undo:Strokes", "69905,,200977,0,x7,12");
        // The same key twice: the later entry wins.
        file.PutStr("Shortcuts", "Cut", "m");
        file.PutStr("Shortcuts", "Copy", "m");
    }
    IniFile::ForgetCopy(shortcutsFile());
    init();
    EXPECT_EQ(command("Zoom In").key, 251);
    // "ab" is not a key name, so the entry is passed over and Zoom Out keeps its factory '['. The
    // unknown command after it does not stop the reading either, as the strokes on the next line
    // show.
    EXPECT_EQ(command("Zoom Out").key, '[');
    // Of "69905,,200977,0,x7,12" the empty part, the 0 and "x7" are dropped one by one, and the
    // good codes around them keep their order.
    EXPECT_EQ(command("Undo").strokes, (std::vector<unsigned>{69905, 200977, 12}));
    EXPECT_EQ(command("Cut").key, 0);
    EXPECT_EQ(command("Copy").key, 'm');
}

TEST_F(KeysStoreTest, CommandsThatSharedAnInternalNameEachKeepTheirKey)
{
    init();
    const char* pairs[][2] = {{"Rotate Forward", "Rotate Forward 132-63"}, {"Rotate Backward", "Rotate Backward 132-64"},
                              {"Style Plain", "Style Plain 180-1"},       {"Style Bold", "Style Bold 180-2"},
                              {"Style Italic", "Style Italic 180-3"},     {"Style Underline", "Style Underline 180-4"},
                              {"Color (More)", "Color (More) 175-10"},     {"Weight (More)", "Weight (More) 185-15"},
                              {"Arrow Size", "Arrow Size 136-17"},         {"Work Plane", "Work Plane 166-19"}};
    // One letter for each of the 20 names. H is left out because HorzConst holds it from the
    // factory table, and on loading one key keeps a single holder, so one of the two would lose
    // it. V, held by VertConst, is not reached.
    const char keys[] = "ABCDEFGIJKLMNOPQRSTU";
    int k = 0;
    for (const auto& pair : pairs)
        for (const char* name : pair) {
            ASSERT_GE(slotOf(name), 0) << name;
            // Writes by slot instead of by category and name, so the test hits exactly the command
            // that slotOf found.
            kb->_SetKey(slotOf(name), static_cast<unsigned char>(keys[k++]));
        }
    KB_Save(nullptr);
    KB_CleanUp();
    init();
    k = 0;
    for (const auto& pair : pairs)
        for (const char* name : pair)
            EXPECT_EQ(command(name).key, static_cast<unsigned char>(keys[k++])) << name;

    // A file of the shared names still reads, onto the command that kept it.
    {
        IniFile file(shortcutsFile(), true);
        file.PurgeSection("Shortcuts");
        file.PutStr("Shortcuts", "Style Bold", "b");
    }
    KB_Read(nullptr);
    // Both commands once answered to "Style Bold". The plain name now belongs to the one in menu
    // 146, so an entry with the plain name has to land there and not on "Style Bold 180-2".
    EXPECT_EQ(command("Style Bold").key, 'b');
    EXPECT_EQ(command("Style Bold").menuId, 146);
}

TEST_F(KeysStoreTest, FileMenuKeysSurviveALanguageSwitch)
{
    init();
    short index = slotOf("File:New");
    ASSERT_GE(index, 0);
    kb->_SetKey(index, 'n');
    KB_Save(nullptr);
    KB_CleanUp();
    // Another language: the File menu's texts differ.
    std::vector<std::string> texts(6200);
    // Text ids start at 1 while the vector starts at 0, hence the id - 1 here and in the two
    // replacements. The copy has to be made while SS still points at the first set of strings.
    for (unsigned id = 1; id <= texts.size(); ++id)
        texts[id - 1] = ISTR_Text(id);
    texts[4176 - 1] = "Datei";
    texts[4177 - 1] = "Neu";
    InternationalString other(texts);
    SS = &other;
    init();
    // The command was looked up by its shown name "File:New" before, and by "Datei:Neu" now. The
    // key is found again only because the file does not store the shown name.
    EXPECT_EQ(command("Datei:Neu").key, 'n');
    // The table goes first and then SS returns to the fixture's strings, because other is a local
    // object and SS must not point at it once the test returns.
    KB_CleanUp();
    SS = strings.get();
}

TEST_F(KeysStoreTest, KeySetNamesThatCannotBeSectionsAreRefusedAndTheFileKept)
{
    init();
    KB_SetKey("View", "Zoom In", 'z');
    KB_Save(nullptr);
    IniFile::ForgetCopy(shortcutsFile());
    const std::string before = fileText(shortcutsFile());
    // Brackets and line breaks would damage the section header, an empty name gives no section to
    // find, and the last one is too long. Save, rename and read each have to refuse all five.
    for (const char* name : {"a]b", "a\nb", "[x", "", "0123456789012345678901234567890123456789012345678901234567890123"}) {
        EXPECT_EQ(KB_Save(name), 0) << name;
        EXPECT_EQ(KB_SetKeySetName(name), 0) << name;
        EXPECT_EQ(KB_Read(name), 0) << name;
    }
    IniFile::ForgetCopy(shortcutsFile());
    EXPECT_EQ(fileText(shortcutsFile()), before);
    char name[64];
    KB_GetKeySetName(name, sizeof name);
    // The refused names must not have changed the current set either, or the next save with a null
    // name would go to a different section.
    EXPECT_STREQ(name, "Shortcuts");
}

TEST_F(KeysStoreTest, OverlongNamesAndHelpFromTheStringsFileAreCutToTheirFields)
{
    // A bare table without init(), so the test starts from no commands and slot 0 is the one just
    // added.
    kb = new KBClass();
    const std::string name = "Long:" + std::string(200, 'n');
    const std::string help(400, 'h');
    KB_SetCommand(132, 1, 0, 0, 'x', name.c_str(), name.c_str(), help.c_str(), true);
    ASSERT_EQ(kb->count, 1);
    // The fields keep room for the terminator: the 205 characters of the name are cut to one less
    // than the field, and so are the 400 of the help text.
    EXPECT_EQ(std::strlen(kb->table[0].name), size_t(kShortcutNameLen - 1));
    EXPECT_EQ(std::strlen(kb->table[0].internalName), size_t(kShortcutNameLen - 1));
    EXPECT_EQ(std::strlen(kb->table[0].help), size_t(kShortcutHelpLen - 1));
    // The 513th command is not added.
    for (int i = 0; i < 600; ++i)
        KB_SetCommand(132, 1, 0, 0, 0, ("C:" + std::to_string(i)).c_str(), "", "", true);
    // One command was in the table already, so only 511 of the 600 attempts above find a free
    // slot; the rest are dropped and the count stays where it is.
    EXPECT_EQ(kb->count, kShortcutSlots);
}
