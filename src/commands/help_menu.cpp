// The Help, Tutorials and Samples menus, built from "help.ini" and the
// tutorial and sample folders. The entries' numbers come from one counting
// (HELP_MenuEntries) that the application's Help commands use too, so an
// item and the command it runs can never disagree.
#include "commands/help_menu.h"

#include <algorithm>
#include <cstring>
#include <list>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "commands/menu.h"
#include "display/view.h"

namespace {

// Builds menu trees from folder listings and ini entries, and numbers their items so that a chosen
// command can be traced back to what it stands for. mbar_Help walks the entries that
// HELP_MenuEntries counted and, at the Tutorials key, hangs in the menu made by mbar_Tutorials.
// That builder keeps its listing in a static list from which HELP_TutorialOfMenu answers, so
// submenu ids hold their meaning until the next build even if the folder changes meanwhile.
// Tutorials and samples are numbered by their place in a sorted listing, which makes the sorting
// part of the numbering.
constexpr unsigned kHelpTitleString = 1834;
constexpr unsigned kAboutString = 1837;
constexpr unsigned kTutorialsTitleString = 5808;
constexpr unsigned kStepsString = 5809;
constexpr unsigned kVideoString = 5810;
constexpr unsigned kModelString = 5811;
constexpr unsigned kSamplesTitleString = 6032;
constexpr unsigned kWebLinkString = 6033;

constexpr short kTutorialsFolder = 33;
constexpr short kSamplesFolder = 36;
// Texts of the tutorial files are read up to this length.
constexpr int kTutorialTextSize = 1024;
constexpr unsigned kLabelSize = 128;

std::string upper(std::string text)
{
    STR_ToUpper(text);
    return text;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& tail)
{
    // The size test has to come first: with a text shorter than the tail the unsigned subtraction
    // would wrap round and substr would throw.
    return text.size() >= tail.size() && upper(text.substr(text.size() - tail.size())) == upper(tail);
}

std::string baseName(const std::string& file)
{
    // Cuts at the last dot, so "Beam.v2.ini" gives "Beam.v2"; a name without a dot comes back
    // whole.
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string readText(const IniFile& ini, const char* section, const char* entry, const std::string& fallback)
{
    std::vector<char> buffer(kTutorialTextSize);
    ini.GetStr(section, entry, fallback.c_str(), buffer.data(), kTutorialTextSize);
    return buffer.data();
}

// The names of a folder listing, sorted by name.
std::vector<std::string> namesOf(qozFolder& folder)
{
    // Reload fills the listing and Sort orders it before the names are copied out. Tutorial ids
    // and sample numbers are places in this order, so a change of the sorting renumbers their
    // commands.
    folder.Reload(1);
    folder.Sort(1);
    std::vector<std::string> names;
    for (long i = 0; i < folder.Qty(); ++i)
        if (const char* name = folder.NameData(i))
            names.push_back(name);
    return names;
}

// One document of a tutorial: its kind ("file" or an address kind) and value;
// a "file" document is offered only when the folder holds it.
TutorialDocument readDocument(const IniFile& ini, const char* section, const std::string& fallback,
                              const qozFolder& all, const std::vector<std::string>& allNames)
{
    TutorialDocument d;
    d.type = readText(ini, section, "type", "file");
    // The type doubles as the key of the value: type "url" reads the entry "url" of the same
    // section, and a section without a type reads "file".
    d.value = readText(ini, section, d.type.c_str(), fallback);
    // An address kind is offered without any check here, and its path stays empty.
    if (d.type != "file") {
        d.available = true;
        return d;
    }
    // The name must match the listing exactly, upper and lower case included, unlike the extension
    // tests elsewhere, which ignore case.
    const auto found = std::find(allNames.begin(), allNames.end(), d.value);
    d.available = !d.value.empty() && found != allNames.end();
    if (d.available)
        all.BuildFullName(d.value, d.path);
    return d;
}

std::vector<TutorialEntry>& lastTutorials()
{
    static std::vector<TutorialEntry> built;
    return built;
}
bool& tutorialsBuilt()
{
    // Kept apart from the list because an empty list is a valid result: without the flag, a folder
    // with no tutorials would be listed again at each lookup.
    static bool built = false;
    return built;
}

qozMenuItem* commandItem(const char* label, unsigned menu, unsigned item)
{
    return new qozMenuItem(label, MENU_CommandNumber(menu, item), 0, 0, menu_action, menu, item);
}

// The items of a tutorial, the web link and the samples count from 0: their
// command number is menu x 256 + n, which the command switch looks for when
// it greys a missing tutorial document.
qozMenuItem* fromZeroItem(const char* label, unsigned menu, unsigned n)
{
    return new qozMenuItem(label, menu * 256 + n, 0, 0, menu_action, menu, n);
}

} // namespace

std::string HELP_IniPath() { return FILE_BuildIniFile(4, 24); }

// Walks the keys in file order and gives a number to plain commands alone. The keys "Contents",
// "SEPARATOR1", "Index" get 0 for the separator and 1 and 2 for the commands, so adding or
// removing a separator shifts no command.
std::vector<HelpMenuEntry> HELP_MenuEntries(const IniFile& ini)
{
    std::list<std::string> keys;
    ini.GetSectionLVals("MenuText", keys);
    std::vector<HelpMenuEntry> entries;
    short number = 0;
    for (const std::string& key : keys) {
        // "UseThese" switches the labels; it is no entry of the menu.
        if (key == "UseThese")
            continue;
        HelpMenuEntry e{key, HelpMenuEntry::Command, 0};
        if (key == "Tutorials") {
            // The kind is settled by the key itself here and for separators; the other keys need a
            // look at the "Type" of the section that bears their name.
            e.kind = HelpMenuEntry::Tutorials;
        } else if (key.compare(0, 9, "SEPARATOR") == 0) {
            // Only the first nine characters count, so numbered keys such as "SEPARATOR2" are
            // separators too; the comparison is case-sensitive.
            e.kind = HelpMenuEntry::Separator;
        } else {
            char type[128];
            ini.GetStr(key.c_str(), "Type", "file", type, sizeof type);
            // "MENU" may stand anywhere in the type and in any case. The break further down leaves
            // the whole loop, so once a 128th command turns up, the separators and submenus after
            // it are dropped as well.
            if (upper(type).find("MENU") != std::string::npos)
                e.kind = HelpMenuEntry::Submenu;
            else if (number + 1 == kAboutItem)
                break; // the numbers below About are all taken
            else
                e.number = ++number;
        }
        entries.push_back(e);
    }
    return entries;
}

void getHelpMenuText(const IniFile& ini, const char* section, const char* entry, const char* defaultText,
                     char* out, unsigned size)
{
    if (!out || size == 0)
        return;
    // The buffer starts zeroed, so when "UseThese" is off and nothing is read, value[0] is 0 and
    // the default is chosen.
    std::vector<char> value(size);
    const bool useThese = ini.GetBool("MenuText", "UseThese", true);
    if (useThese)
        ini.GetStr(section, entry, "", value.data(), static_cast<int>(size));
    const char* chosen = useThese && value[0] ? value.data() : (defaultText ? defaultText : "");
    const size_t length = std::min<size_t>(std::strlen(chosen), size - 1);
    std::memcpy(out, chosen, length);
    out[length] = 0;
}

short qozMenuCmdTypeIs(const IniFile& ini, const char* section, const char* kind)
{
    char type[32];
    ini.GetStr(section, "macType", "", type, sizeof type);
    if (!type[0])
        ini.GetStr(section, "Type", "", type, sizeof type);
    if (!type[0])
        return 0;
    // The type is not empty at this point, so a null or empty kind gives 0.
    return stricmp(type, kind ? kind : "") == 0 ? 1 : 0;
}

// Lists the folder twice: the ini files become the tutorials, while the full listing serves to
// check that the documents they name are there. Each accepted file opens its own ini for the title
// and the three documents.
std::vector<TutorialEntry> HELP_ListTutorials()
{
    qozFolder iniFiles(kTutorialsFolder, "", ".ini", 1, 31);
    qozFolder allFiles(kTutorialsFolder, "", "", 1, 31);
    const std::vector<std::string> allNames = namesOf(allFiles);
    std::vector<TutorialEntry> tutorials;
    for (const std::string& file : namesOf(iniFiles)) {
        // The listing's search matches ".ini" anywhere in a name.
        if (!endsWithIgnoringCase(file, ".ini"))
            continue;
        if (static_cast<short>(tutorials.size()) == kMaxTutorials)
            break;
        TutorialEntry t;
        t.file = file;
        iniFiles.BuildFullName(file, t.path);
        // Uses the count of tutorials accepted so far, so a skipped file leaves no gap: the first
        // gets 210, the third 212 and the fortieth 249.
        t.menuId = static_cast<short>(kFirstTutorialMenu + tutorials.size());
        const IniFile ini(t.path, false);
        const std::string base = baseName(file);
        t.title = readText(ini, "Settings", "title", base);
        // The fallbacks come from the ini file's own name: "Beam.ini" without entries offers
        // "Beam.pdf" and "Beam.ke" if the folder holds them. The video has no such fallback and is
        // left out unless it is named.
        t.steps = readDocument(ini, "Step-by-step", base + ".pdf", allFiles, allNames);
        t.video = readDocument(ini, "Video", "", allFiles, allNames);
        t.model = readDocument(ini, "Model", base + ".ke", allFiles, allNames);
        tutorials.push_back(std::move(t));
    }
    return tutorials;
}

qozMenu* mbar_Tutorials()
{
    std::vector<TutorialEntry> tutorials = HELP_ListTutorials();
    // Stored before the test for an empty listing, so that HELP_TutorialOfMenu drops the tutorials
    // of an earlier build when none are left.
    lastTutorials() = tutorials;
    tutorialsBuilt() = true;
    if (tutorials.empty())
        return nullptr;
    qozMenu* menu = new qozMenu(ISTR_Text(kTutorialsTitleString).c_str(), kTutorialsMenu * 256, 0);
    for (const TutorialEntry& t : tutorials) {
        qozMenu* sub = new qozMenu(t.title.c_str(), static_cast<unsigned>(t.menuId) * 256, 0);
        menu->AddItem(sub);
        const struct {
            bool shown;
            unsigned label;
        } items[] = {{t.steps.available, kStepsString}, {t.video.available, kVideoString},
                     {t.model.available, kModelString}};
        // n is fixed by the kind of document, not by its place in the submenu: with no video, the
        // model still has number 2, or 210 x 256 + 2 = 53762 in the first tutorial.
        for (unsigned n = 0; n < 3; ++n)
            if (items[n].shown)
                sub->AddItem(fromZeroItem(ISTR_Text(items[n].label).c_str(), static_cast<unsigned>(t.menuId), n));
    }
    menu->AddSeparatorItem();
    menu->AddItem(fromZeroItem(ISTR_Text(kWebLinkString).c_str(), kWebLinkMenu, 0));
    return menu;
}

// Lists the folder itself only if no menu has been built yet. The pointer leads into the static
// list, so the next mbar_Tutorials call makes it invalid.
const TutorialEntry* HELP_TutorialOfMenu(short menuId)
{
    if (!tutorialsBuilt()) {
        lastTutorials() = HELP_ListTutorials();
        tutorialsBuilt() = true;
    }
    for (const TutorialEntry& t : lastTutorials())
        if (t.menuId == menuId)
            return &t;
    return nullptr;
}

qozMenu* mbar_Help()
{
    qozMenu* menu = new qozMenu(ISTR_Text(kHelpTitleString).c_str(), kHelpMenu * 256, 1);
    const IniFile ini(HELP_IniPath(), false);
    for (const HelpMenuEntry& e : HELP_MenuEntries(ini)) {
        switch (e.kind) {
        case HelpMenuEntry::Tutorials:
            if (BASE_Edition() != qozEdition::KestroShare)
                if (qozMenu* tutorials = mbar_Tutorials())
                    menu->AddItem(tutorials);
            break;
        case HelpMenuEntry::Separator: menu->AddSeparatorItem(); break;
        // Such an entry adds nothing to the menu; it is counted among the entries but has no
        // number.
        case HelpMenuEntry::Submenu: break;
        case HelpMenuEntry::Command: {
            char label[kLabelSize];
            getHelpMenuText(ini, "MenuText", e.key.c_str(), "", label, kLabelSize);
            menu->AddItem(commandItem(label, kHelpMenu, static_cast<unsigned>(e.number)));
            break;
        }
        }
    }
    // Linux has no application menu: About closes the Help menu.
    menu->AddSeparatorItem();
    menu->AddItem(commandItem(ISTR_Text(kAboutString).c_str(), kHelpMenu, kAboutItem));
    return menu;
}

// Gives the names in the order mbar_Samples numbers them, so item n of that menu is element n here
// as long as the folder has not changed. Extensions match in any case: "Beam.KE" is listed.
std::vector<std::string> HELP_ListSamples()
{
    qozFolder samples(kSamplesFolder, "", "", 1, 31);
    std::vector<std::string> documents;
    for (const std::string& name : namesOf(samples))
        for (const char* extension : {".ke", ".dr", ".mi"})
            if (endsWithIgnoringCase(name, extension)) {
                documents.push_back(name);
                break;
            }
    return documents;
}

qozMenu* mbar_Samples()
{
    qozMenu* menu = new qozMenu(ISTR_Text(kSamplesTitleString).c_str(), kSamplesMenu * 256, 0);
    const std::vector<std::string> samples = HELP_ListSamples();
    // Item numbers stop at 255, the last a menu holds.
    for (size_t n = 0; n < samples.size() && n < 255; ++n)
        menu->AddItem(fromZeroItem(samples[n].c_str(), kSamplesMenu, static_cast<unsigned>(n)));
    return menu;
}
