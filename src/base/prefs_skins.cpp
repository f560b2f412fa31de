// The skin preferences: the skins installed, the skin file's sections read
// into the nine kinds' records, the built-in skin, and the keys of "Skins".
#include "base/prefs_skins.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/app_folders.h"
#include "base/assertion.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"

namespace {

constexpr unsigned kGroupName = 5549;
constexpr unsigned short kGroupId = 23;
constexpr short kSkinsFolder = 27;
// Five location bits, 1 + 2 + 4 + 8 + 16, so listing and lookup search the same set of places.
constexpr int kAllLocations = 31;
constexpr size_t kBitmapNameMax = 1023;
constexpr RGB8 kKeyColour{217, 217, 243};
constexpr const char* kMainSection = "Main options";

// The kinds' sections, in kind order; the enable key is "<section>.Enable".
constexpr const char* kKindSections[kSkinKinds] = {"TLB_ITEM_HORZ",    "TLB_ITEM_VERT",    "TLB_ITEM_MSGLINE",
                                                   "TLB_ITEM_HORZ_HI", "TLB_ITEM_VERT_HI", "TLB_ITEM_MSGLINE_HI",
                                                   "TRACKBALL",        "SHOWHIDE",         "DE"};

// The built-in skin, a row per kind; kind 8 keeps what it has.
struct DefaultSkinRow {
    short sourceKind;
    short picture;
    // One value for two fields: ApplyDefaultSkin copies it to both vertSeparate and horzSeparate.
    short separate;
    RGB8 key;
    double background[3];
    double foreground[3];
};
constexpr DefaultSkinRow kDefaultSkin[kSkinKinds - 1] = {
    {4, 30001, 0, {217, 217, 243}, {1, 1, 1}, {0.9, 0.5, 2.2}},
    {4, 30002, 0, {217, 217, 243}, {1, 1, 1}, {0.9, 0.5, 2.2}},
    {4, 30001, 1, {217, 217, 243}, {1, 1, 1}, {0.9, 0.5, 2.2}},
    {4, 30003, 1, {153, 153, 255}, {0, 1, 1}, {0.9, 0.5, 2.2}},
    {4, 30003, 1, {153, 153, 255}, {0, 1, 1}, {0.9, 0.5, 2.2}},
    {4, 30003, 1, {153, 153, 255}, {0, 1, 1}, {0.9, 0.5, 2.2}},
    {4, 30004, 0, {217, 217, 243}, {1, 1, 1}, {1.1, 1.05, 1.0}},
    {4, 30005, 0, {217, 217, 243}, {1, 1, 1}, {1, 1, 1}},
};
// Also the toolbar colour PREFS_SkinToolBarColour answers while there is no skin group.
constexpr RGB8 kDefaultSkinBorder{117, 117, 143};

// The coefficient keys: the triple's index in `foreground` (-1 the
// background) and the three keys.
struct CoefficientKeys {
    int triple;
    const char* keys[3];
};
constexpr CoefficientKeys kBackgroundKeys = {-1, {"BgCoefficientR", "BgCoefficientG", "BgCoefficientB"}};
constexpr CoefficientKeys kOwnKeys = {0, {"FgCoefficientR", "FgCoefficientG", "FgCoefficientB"}};
// The tool-type triples: 2D, 3D and lights tools.
constexpr CoefficientKeys kToolKeys[3] = {
    {1, {"FgCoefficientR_2D", "FgCoefficientG_2D", "FgCoefficientB_2D"}},
    {2, {"FgCoefficientR_3D", "FgCoefficientG_3D", "FgCoefficientB_3D"}},
    {3, {"FgCoefficientR_Li", "FgCoefficientG_Li", "FgCoefficientB_Li"}},
};

// Cuts at the first dot, not the last: "Night.mac.ini" gives "Night". A file name that starts with
// a dot gives an empty string, which ListSkins leaves out.
std::string stem(const std::string& fileName)
{
    const size_t dot = fileName.find('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Resolves links and ".." parts into an absolute path. An empty result means that the path could
// not be resolved, for example because nothing exists there.
std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// A bitmap name a skin may give: one plain file name.
bool plainName(const std::string& name)
{
    // Two dots in a row are refused anywhere in the name, so "a..b.png" fails as well as "..".
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Whether the bitmap, when it exists, lies inside the skin's folder (no link
// leads out of it).
bool insideSkin(const std::string& skinFolder, const std::string& name)
{
    const std::string image = realPath(skinFolder + "Other/" + name);
    if (image.empty()) return true;
    const std::string folder = realPath(skinFolder);
    // The slash is part of the comparison so that a neighbour with a longer name does not match:
    // for the folder "/s/Night", the image "/s/Nightfall/x.png" differs at the character after
    // "Night".
    return !folder.empty() && image.compare(0, folder.size() + 1, folder + "/") == 0;
}

void readTriple(const IniFile& file, const char* section, const CoefficientKeys& keys, SkinParameters& out,
                const double defaults[3])
{
    double* into = keys.triple < 0 ? out.background : out.foreground[keys.triple];
    for (int i = 0; i < 3; ++i) into[i] = file.GetDFLOAT(section, keys.keys[i], defaults[i]);
}

// Both pointers are tested because the drawing code may ask before the preferences or their skin
// group exist.
const qozSkinPrefsGroup* group() { return prefs != nullptr ? prefs->skinGroup : nullptr; }

}  // namespace

SkinUpcalls& PREFS_SkinUpcalls()
{
    // A local static is built on the first call, so other files may install their upcall during
    // their own static initialization.
    static SkinUpcalls upcalls;
    return upcalls;
}

// `defaults` is taken by value, so `out` may be the very record the caller passes as defaults.
// Everything is first copied from it, and the keys found in the section then replace single
// fields.
void LoadSkinParameters(SkinParameters& out, SkinParameters defaults, const IniFile& file, const char* section,
                        const std::string& skinFolder)
{
    out = defaults;
    char text[kBitmapNameMax + 1] = "";
    bool missing = true;
    file.GetStr(section, "SkinBmpFileName", "", text, int(sizeof text), &missing);
    // The test is whether the key is present, not whether its value is usable. An empty or refused
    // name is logged, leaves the default bitmap in place and does not lead to "SkinRGB" being
    // read; that colour counts only when the section has no bitmap key.
    if (!missing) {
        // Skins come from every location, the shared one included: a name
        // that would reach outside the skin's folder is never taken.
        if (plainName(text) && insideSkin(skinFolder, text)) {
            out.bitmapFile = text;
        } else {
            const std::string message = std::string("The skin bitmap \"") + text + "\" of section " + section +
                                        " is not a file of the skin's folder; it is not used.";
            MSGLOG_AddErrorMsg(message.c_str(), __FILE__, __LINE__);
        }
    } else {
        unsigned char r = 0, g = 0, b = 0;
        if (file.GetRGB(section, "SkinRGB", &r, &g, &b)) out.colour = RGB8{r, g, b};
    }
    out.sourceKind = short(file.GetUINT16(section, "SkinType", uint16_t(defaults.sourceKind)));
    out.vertSeparate = file.GetBool(section, "VertSeparate", defaults.vertSeparate != 0) ? 1 : 0;
    out.horzSeparate = file.GetBool(section, "HorzSeparate", defaults.horzSeparate != 0) ? 1 : 0;
    readTriple(file, section, kBackgroundKeys, out, defaults.background);
    readTriple(file, section, kOwnKeys, out, defaults.foreground[0]);
    // In "Default" the tool-type triples are not given unless the file says.
    const double notGiven[3] = {-1, -1, -1};
    // The -1 marks travel on: LoadSkin passes the "Default" record as defaults for the kinds, so a
    // kind without "FgCoefficientR_2D" ends with -1 there unless "Default" itself gives the key.
    const bool isDefault = std::strcmp(section, "Default") == 0;
    for (const CoefficientKeys& keys : kToolKeys)
        readTriple(file, section, keys, out, isDefault ? notGiven : defaults.foreground[keys.triple]);
}

qozSkinPrefsGroup::qozSkinPrefsGroup()
    : qozPrefsGroup(kVendorId, kGroupId, ISTR_Text(kGroupName).c_str(), kVendorName)
{
    skinNames = ListSkins();
    // SetCurSkin may rewrite its argument and takes a non-const reference, so the const member has
    // to be copied. At this point curSkinName is empty, so the call does not return early; it
    // clears the flags and, with redraw 0, rebuilds no pictures.
    std::string none = factorySkinName;
    SetCurSkin(none, 0);
    RestoreSettings();
}

void qozSkinPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

std::vector<std::string> qozSkinPrefsGroup::ListSkins()
{
    qozFolder skins(kSkinsFolder, "", ".ini", 0, kAllLocations);
    skins.Sort(1);
    std::vector<std::string> names;
    for (long i = 0; i < skins.Qty(); ++i) {
        std::string name;
        skins.GetName(i, name);
        name = stem(name);
        // The same skin in two locations is offered once.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// Matches the part before the first dot, case included, and answers the first hit in the folder's
// listing order when several locations hold the same skin.
std::string qozSkinPrefsGroup::FindSkinFile(const std::string& name)
{
    if (name.empty()) return std::string();
    qozFolder skins(kSkinsFolder, "", ".ini", 0, kAllLocations);
    for (long i = 0; i < skins.Qty(); ++i) {
        std::string file;
        skins.GetName(i, file);
        if (stem(file) != name) continue;
        std::string path;
        skins.GetFullName(i, path);
        return path;
    }
    return std::string();
}

void qozSkinPrefsGroup::disableAll()
{
    for (int16_t& flag : enabled) flag = 0;
}

void qozSkinPrefsGroup::SetCurSkin(std::string& name, short redraw)
{
    // Choosing the current skin again does nothing, not even reading its file. SetCurIcons clears
    // curSkinName to get past this test.
    if (name == curSkinName) return;
    if (name == noSkinName) {
        disableAll();
    } else if (name == factorySkinName) {
        ApplyDefaultSkin();
    } else if (!LoadSkin(name)) {
        // The caller's string is changed too; RestoreSettings compares it with its earlier value
        // to notice the failure.
        name = noSkinName;
        disableAll();
    }
    curSkinName = name;
    // Every change empties the picture cache: pictures of the skin before
    // must never stand in for those of this one.
    if (redraw != 0 && PREFS_SkinUpcalls().rebuildPictures != nullptr) PREFS_SkinUpcalls().rebuildPictures();
}

void qozSkinPrefsGroup::SetCurIcons(const std::string& name, short forceReload)
{
    // The comparison needs the old iconsName, so it must stand before the assignment. Until the
    // next SetCurSkin the empty skin name also makes the toolbar colour query in IsSkinEnabled
    // answer false.
    if (forceReload != 0 && name != iconsName) curSkinName.clear();
    iconsName = name;
}

void qozSkinPrefsGroup::ApplyDefaultSkin()
{
    toolBarProps.border = kDefaultSkinBorder;
    toolBarProps.pressEffect = 1;
    for (int16_t& flag : enabled) flag = 1;
    for (int kind = 0; kind < kSkinKinds - 1; ++kind) {
        const DefaultSkinRow& row = kDefaultSkin[kind];
        SkinParameters& p = params[kind];
        p.sourceKind = row.sourceKind;
        p.extra = row.picture;
        p.vertSeparate = p.horzSeparate = row.separate;
        p.key = row.key;
        for (int i = 0; i < 3; ++i) {
            p.background[i] = row.background[i];
            p.foreground[0][i] = row.foreground[i];
        }
    }
}

// Values pass through two levels: the "Default" section fills `work`, which then stands in for
// keys missing from a kind's section. With BgCoefficientR = 0.8 in "Default" and none in
// "TRACKBALL", the trackball gets 0.8.
bool qozSkinPrefsGroup::LoadSkin(const std::string& name)
{
    const std::string path = FindSkinFile(name);
    // Leaves before anything is changed, so a missing skin does not disturb the records in place.
    if (path.empty()) return false;
    const IniFile file(path, false);
    for (int16_t& flag : enabled) flag = 1;
    unsigned char r = 120, g = 120, b = 120;
    // All three parts are set again on failure, so the border is an even 120 grey whatever the
    // call left in them.
    if (!file.GetRGB(kMainSection, "TlbBorderColor", &r, &g, &b)) r = g = b = 120;
    toolBarProps.border = RGB8{r, g, b};
    toolBarProps.pressEffect = file.GetINT32(kMainSection, "TlbPressEffect", 0);
    // A kind is off unless the main section turns it on, with a key such as "TRACKBALL.Enable".
    for (int kind = 0; kind < kSkinKinds; ++kind)
        enabled[kind] = file.GetBool(kMainSection, (std::string(kKindSections[kind]) + ".Enable").c_str(), false) ? 1 : 0;
    // The picture folder lies beside the file and carries the bare skin name: "/s/Night.mac.ini"
    // gives "/s/Night/".
    const std::string skinFolder = path.substr(0, path.rfind('/') + 1) + name + "/";
    SkinParameters work;
    LoadSkinParameters(work, SkinParameters{}, file, "Default", skinFolder);
    // Reads iconsName, which is why the icon set has to be chosen before the skin is loaded.
    fallbackIconFolder = iconsName == "Classic" ? "Classic" : "Default";
    for (int kind = 0; kind < kSkinKinds; ++kind)
        LoadSkinParameters(params[kind], work, file, kKindSections[kind], skinFolder);
    // Has to follow the loop above, because LoadSkinParameters overwrites the whole record, key
    // colour included.
    for (SkinParameters& p : params) p.key = kKeyColour;
    return true;
}

SkinParameters qozSkinPrefsGroup::GetSkinTypeParameters(SKIN_TYPE kind) const
{
    // The range is checked before indexing, since a kind outside 0 to 8 would read beyond the
    // array.
    if (!QOZ_CHECK(kind >= 0 && kind < kSkinKinds)) return SkinParameters{};
    return params[kind];
}

bool qozSkinPrefsGroup::IsSkinEnabled(SKIN_TYPE kind) const
{
    // Handled ahead of the range test below, which would turn this query away.
    if (kind == kSkinToolbarColourQuery) return curSkinName != noSkinName && !curSkinName.empty();
    return kind >= 0 && kind < kSkinKinds && enabled[kind] != 0;
}

void qozSkinPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    const PrefsReadFiles files(*this, section.c_str());
    char text[kNameMax + 1] = "Classic";
    if (const IniFile* own = files.Own()) own->GetStr(section.c_str(), "IconsName", "Classic", text, int(sizeof text));
    // Comes before the skin: a changed icon set clears curSkinName, so that the SetCurSkin call
    // below loads even a skin of the same name.
    SetCurIcons(text, 1);
    // The skin of a fresh installation comes from the factory file alone.
    const IniFile factory(PrefsFilePath(folderId, kFactoryFile), false);
    // Stays "None" when the factory file cannot be read cleanly.
    char fallback[kNameMax + 1] = "None";
    if (factory.ReadCleanly()) factory.GetStr(section.c_str(), "DefMacSkinName", kNoSkin, fallback, int(sizeof fallback));
    // Fits, as both buffers hold kNameMax + 1 characters. It also supplies the name when the user
    // has no own file.
    std::strcpy(text, fallback);
    if (const IniFile* own = files.Own()) own->GetStr(section.c_str(), "SkinName", fallback, text, int(sizeof text));
    std::string name = text;
    // A stored skin that is no longer installed gives way to the factory's choice. That choice is
    // not looked up here; if it fails to load, SetCurSkin turns it into "None" and the warning
    // below is logged.
    if (name != noSkinName && FindSkinFile(name).empty()) name = fallback;
    const std::string before = name;
    SetCurSkin(name, 1);
    if (name != before) MSGLOG_AddWarningMsg("sBefore == sAfter", __FILE__, __LINE__);
    pressEffect = savedPressEffect = files.Bool("PressEffect", false) ? 1 : 0;
}

void qozSkinPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    PrefsWriteFile own(*this, section.c_str());
    const bool force = forceSave != 0;
    // Stores the name SetCurSkin settled on, so a skin that failed to load is saved as "None".
    own.Save(curSkinName, savedSkinName, force,
             [this](IniFile& f, const char* s) { f.PutStr(s, "SkinName", curSkinName.c_str()); });
    own.Save(iconsName, savedIconsName, force,
             [this](IniFile& f, const char* s) { f.PutStr(s, "IconsName", iconsName.c_str()); });
    own.Save(pressEffect, savedPressEffect, force,
             [this](IniFile& f, const char* s) { f.PutBool(s, "PressEffect", pressEffect != 0); });
}

bool PREFS_IsSkinEnabled(SKIN_TYPE kind) { return group() != nullptr && group()->IsSkinEnabled(kind); }

SkinParameters PREFS_SkinTypeParameters(SKIN_TYPE kind)
{
    return group() != nullptr ? group()->GetSkinTypeParameters(kind) : SkinParameters{};
}

RGB8 PREFS_SkinToolBarColour()
{
    return group() != nullptr ? group()->GetToolBarProps().border : kDefaultSkinBorder;
}

bool PREFS_SkinToolBarOption()
{
    // The null test comes first and short-circuits the rest, so a missing group answers false.
    return group() != nullptr && group()->GetToolBarProps().pressEffect != 0 && group()->pressEffect != 0;
}
