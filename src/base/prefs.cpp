// The preferences store: the group base, "Misc", start-up and shutdown,
// the Local, Mouse, Select and Unit groups, and the value blocks of the
// groups still to come.
#include "base/prefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/msglog.h"
#include "base/prefs_assistant.h"
#include "base/prefs_folders.h"
#include "base/prefs_skins.h"
#include "base/prefs_space_mouse.h"
#include "base/units.h"
#include "base/upcalls.h"

// Holds the one preferences store and moves its values between memory and the settings files.
// PREFS_Init checks the files, builds UserPrefs and publishes it through this pointer;
// PREFS_CleanUp deletes it and clears the pointer again. Each group is an object that reads its
// own section through PrefsReadFiles and writes changed values back through PrefsWriteFile, while
// UserPrefs keeps the "Misc" values itself. The PREFS_ functions give other code single values and
// fall back to fixed ones while there is no store. Dialogs and the display are reached through the
// table of PREFS_Upcalls.
UserPrefs* prefs = nullptr;

// The table is a function-local static, so it is built on first use and can be filled in before
// any store exists. The entries are optional: the code here tests an entry for null before it
// calls it.
PrefsUpcalls& PREFS_Upcalls()
{
    static PrefsUpcalls upcalls;
    return upcalls;
}

// The default hooks let an iteration run and report success, so an iterator that needs no
// preparation or closing step can leave them alone.
bool qozPrefsIter::Pre(long, void*) { return true; }
bool qozPrefsIter::Post(void*) { return true; }

namespace {

// Display names of the groups, strings-file entries.
constexpr unsigned kLocalName = 3504;
constexpr unsigned kMouseName = 6066;
constexpr unsigned kSelectName = 3505;
constexpr unsigned kUnitName = 3498;
constexpr unsigned kUntitledName = 605;
constexpr const char* kVersionKey = "PrefsGroupVersion";
constexpr const char* kMiscSection = "Misc";
constexpr size_t kGroupNameMax = 32;
constexpr size_t kVendorNameMax = 64;
// The strings module's settings: folder 9, file 19, section "IString".
constexpr short kStringsFolder = 9;
constexpr short kStringsIni = 19;
constexpr const char* kStringsSection = "IString";
constexpr int kLanguageMax = 254;

// With no buffer the result points into the text itself, so it is good only as long as that string
// lives and stays unchanged. With a buffer, length counts the closing zero: "Mouse" into a buffer
// of 4 gives "Mou".
const char* copyOut(const std::string& text, char* buffer, short length)
{
    if (buffer == nullptr || length <= 0) return text.c_str();
    const size_t n = std::min(text.size(), size_t(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return buffer;
}

// A file the store may take values from: one that read cleanly.
std::unique_ptr<IniFile> openUsable(const std::string& path)
{
    auto file = std::make_unique<IniFile>(path, false);
    if (!file->ReadCleanly()) file.reset();
    return file;
}

}  // namespace

// ---- The group base

qozPrefsGroup::qozPrefsGroup(unsigned short vendor, unsigned short group, const char* name, const char* vendorText)
    : vendorId(vendor), groupId(group)
{
    // A null or empty name is replaced by one made from the ids, such as "PrefsGroup 7 18" for
    // vendor 7 and group 18. Given names are cut to 32 bytes.
    groupName = name != nullptr && *name != 0 ? std::string(name).substr(0, kGroupNameMax)
                                              : "PrefsGroup " + std::to_string(vendor) + " " + std::to_string(group);
    vendorName = vendorText != nullptr && *vendorText != 0 ? std::string(vendorText).substr(0, kVendorNameMax)
                                                           : "Vendor " + std::to_string(vendor);
    // The version stands under the display name, the only name the group
    // has at this moment.
    if (auto own = openUsable(QryPrefsFile())) {
        unsigned major = 0, minor = 0, patch = 0;
        // Packs the version into one number, laid out as in QryVersion so that SaveSettings can
        // compare the two directly: 1.0.0 becomes 0x01000000 and 1.2.3 becomes 0x01020003.
        if (own->GetVersion(groupName.c_str(), kVersionKey, &major, &minor, &patch))
            storedVersion = (major & 0xFF) << 24 | (minor & 0xFF) << 16 | (patch & 0xFFFF);
    }
}

void qozPrefsGroup::AddPrefsPage(qozDialog&, qozListPgMgrControl&) {}

void qozPrefsGroup::AddPageThroughUpcall(qozDialog& dialog, qozListPgMgrControl& pages)
{
    if (PREFS_Upcalls().addPrefsPage != nullptr) PREFS_Upcalls().addPrefsPage(*this, dialog, pages);
}

// The factory file is looked up by its name among the application's files, the others by number
// among the settings files. Because folder and file are plain numbers, ReadPrefs can point a group
// at another file for a moment by changing its two ids.
std::string qozPrefsGroup::PrefsFilePath(short folder, short iniFile)
{
    return iniFile == kFactoryFile ? FILE_BuildAppFile(folder, FILE_GetIniFileName(kFactoryFile))
                                   : FILE_BuildIniFile(folder, iniFile);
}

std::string qozPrefsGroup::QryPrefsFile(char* buffer, short length) const
{
    std::string path = PrefsFilePath(folderId, iniFileId);
    if (buffer != nullptr && length != 0) copyOut(path, buffer, length);
    return path;
}

// While a name is swapped in, it is returned directly and the buffer is left untouched, so callers
// must use the returned pointer and not count on the buffer being filled.
const char* qozPrefsGroup::QryPrefsName(char* buffer, short length) const
{
    if (swappedName != nullptr) return swappedName;
    return copyOut(groupName, buffer, length);
}

const char* qozPrefsGroup::QryVendorName(char* buffer, short length) const
{
    return copyOut(vendorName, buffer, length);
}

unsigned qozPrefsGroup::QryVersion(unsigned* major, unsigned* minor, unsigned* patch)
{
    if (major) *major = 1;
    if (minor) *minor = 0;
    if (patch) *patch = 0;
    return 0x01000000u;
}

void qozPrefsGroup::RestoreSettings() {}

void qozPrefsGroup::SaveSettings()
{
    // A matching version means there is nothing to write, and the file is not opened. Otherwise
    // the version goes under the name in force at the moment, which is why the groups below swap
    // in their section name around this call.
    if (storedVersion == QryVersion(nullptr, nullptr, nullptr)) return;
    IniFile own(QryPrefsFile(), true);
    own.PutVersion(QryPrefsName(), kVersionKey, 1, 0, 0);
}

// Swaps the fixed name in just long enough to read it back through QryPrefsName, then clears the
// swap. It therefore also ends any swap that was in force before, so take the section name first
// and swap afterwards.
std::string qozPrefsGroup::SectionName(const char* fixed)
{
    SwapPrefsName(fixed);
    std::string name = QryPrefsName();
    SwapPrefsName(nullptr);
    return name;
}

// Either file may end up null when it does not read cleanly; the readers below then go on with the
// other one, or with the caller's default.
PrefsReadFiles::PrefsReadFiles(const qozPrefsGroup& group, const char* sectionName) : section(sectionName)
{
    own = openUsable(group.QryPrefsFile());
    factory = openUsable(qozPrefsGroup::PrefsFilePath(group.folderId, qozPrefsGroup::kFactoryFile));
}

PrefsReadFiles::~PrefsReadFiles() = default;

const IniFile* PrefsReadFiles::Own() const { return own.get(); }

// The factory value becomes the default for the user's own file, so the own entry wins, then the
// factory entry, then the value passed in. With 8 passed in, 10 in the factory file and 12 in the
// own file the result is 12; without the own entry it is 10. The other numeric readers follow the
// same order.
bool PrefsReadFiles::Bool(const char* key, bool value) const
{
    if (factory) value = factory->GetBool(section.c_str(), key, value);
    return own ? own->GetBool(section.c_str(), key, value) : value;
}

int16_t PrefsReadFiles::Int16(const char* key, int16_t value) const
{
    if (factory) value = factory->GetINT16(section.c_str(), key, value);
    return own ? own->GetINT16(section.c_str(), key, value) : value;
}

uint16_t PrefsReadFiles::UInt16(const char* key, uint16_t value) const
{
    if (factory) value = factory->GetUINT16(section.c_str(), key, value);
    return own ? own->GetUINT16(section.c_str(), key, value) : value;
}

uint32_t PrefsReadFiles::UInt32(const char* key, uint32_t value) const
{
    if (factory) value = factory->GetUINT32(section.c_str(), key, int(value));
    return own ? own->GetUINT32(section.c_str(), key, int(value)) : value;
}

double PrefsReadFiles::Double(const char* key, double value) const
{
    if (factory) value = factory->GetDFLOAT(section.c_str(), key, value);
    return own ? own->GetDFLOAT(section.c_str(), key, value) : value;
}

// Here the files are searched in the opposite order, own first, because the first hit ends the
// search. When neither has the key, the caller's colour is left as it was and false is returned.
bool PrefsReadFiles::Colour(const char* key, RGB8& colour) const
{
    unsigned char r = 0, g = 0, b = 0;
    for (const IniFile* file : {own.get(), factory.get()}) {
        if (file != nullptr && file->GetRGB(section.c_str(), key, &r, &g, &b)) {
            colour = RGB8{r, g, b};
            return true;
        }
    }
    return false;
}

PrefsWriteFile::PrefsWriteFile(const qozPrefsGroup& group, const char* sectionName)
    : file(std::make_unique<IniFile>(group.QryPrefsFile(), true)), section(sectionName)
{
}

PrefsWriteFile::~PrefsWriteFile() = default;

// ---- The store

UserPrefs::UserPrefs()
{
    // The fixed order: colours, (constraint colours), display, (drafting
    // assistant), copying, (filing, general), grid, localisation, mouse,
    // (paths), select, (skins, 3D mouse), units.
    auto add = [this](auto group) {
        auto* raw = group.get();
        groups.push_back(std::move(group));
        return raw;
    };
    colorGroup = add(std::make_unique<qozColorPrefsGroup>());
    displayGroup = add(std::make_unique<qozDisplayPrefsGroup>());
    copyingGroup = add(std::make_unique<qozCopyingPrefsGroup>());
    fileGroup = add(std::make_unique<qozFilePrefsGroup>());
    generalGroup = add(std::make_unique<qozGeneralPrefsGroup>());
    gridGroup = add(std::make_unique<qozGridPrefsGroup>());
    localGroup = add(std::make_unique<qozLocalPrefsGroup>());
    mouseGroup = add(std::make_unique<qozMousePrefsGroup>());
    selectGroup = add(std::make_unique<qozSelectPrefsGroup>());
    unitGroup = add(std::make_unique<qozUnitPrefsGroup>());
    // The drafting assistant makes the snap engine.
    draftAsstGroup = add(std::make_unique<qozDraftAsstPrefsGroup>());
    spaceMouseGroup = add(std::make_unique<qozSpaceMousePrefsGroup>());
    // The shared location is set before anything lists the folders over it.
    pathesGroup = add(std::make_unique<qozPathesPrefsGroup>());
    skinGroup = add(std::make_unique<qozSkinPrefsGroup>());
}

UserPrefs::~UserPrefs()
{
    // In list order, as they were made.
    for (auto& group : groups) group.reset();
}

// The store takes ownership of the group, so the caller must not delete it, and the group must
// come from new. Null is refused with 0.
short UserPrefs::AddPrefsGroup(qozPrefsGroup* group)
{
    if (group == nullptr) return 0;
    groups.emplace_back(group);
    return 1;
}

qozPrefsGroup* UserPrefs::GroupAt(long index) const
{
    return index >= 0 && index < long(groups.size()) ? groups[size_t(index)].get() : nullptr;
}

// The comparison is exact, letter case included, and the first group in list order wins when two
// share a name.
qozPrefsGroup* UserPrefs::FindPrefsGroup(const char* name) const
{
    if (name == nullptr) return nullptr;
    for (const auto& group : groups)
        if (std::strcmp(group->QryPrefsName(), name) == 0) return group.get();
    return nullptr;
}

// Pre receives the number of groups and may skip the whole walk by returning false; Item may end
// it early the same way. Post runs in either case, so it can undo what Pre set up, and its answer
// alone decides the result.
short UserPrefs::IterPrefsGroup(qozPrefsIter& iter, void* user)
{
    if (iter.Pre(long(groups.size()), user))
        for (const auto& group : groups)
            if (!iter.Item(group.get(), user)) break;
    return iter.Post(user) ? 1 : 0;
}

void UserPrefs::Quitting()
{
    for (const auto& group : groups) group->Quitting();
}

// Works in two ways. For the user file the groups have already read their values in their
// constructors, so only "Misc" is read and RestoreSettings2 is called. For another file, such as
// the factory file, its values are taken over and then written out to each group's usual file.
short UserPrefs::ReadPrefs(short folder, short file)
{
    {
        const auto ini = openUsable(qozPrefsGroup::PrefsFilePath(folder, file));
        if (ini != nullptr) {
            // Starting from the current values and storing the result in one step keeps prefsData
            // as it is when the file cannot be used.
            PrefsStruct read = prefsData;
            read.autoConstraints = ini->GetBool(kMiscSection, "AutoConstraints", false) ? 1 : 0;
            read.selectMode = ini->GetBool(kMiscSection, "SelectMode", true) ? 1 : 0;
            read.snapToLockedObjects = ini->GetBool(kMiscSection, "SnapToLockedObjects", false) ? 1 : 0;
            read.modelStartScale = ini->GetDFLOAT(kMiscSection, "ModelStartScale", 1.0);
            prefsData = read;
            // Only values that came from the user file count as already written there. Values from
            // another file must still show up as differences.
            if (file == qozPrefsGroup::kUserFile) savedPrefs = read;
        }
    }
    if (file == qozPrefsGroup::kUserFile) {
        for (const auto& group : groups) group->RestoreSettings2();
        return 1;
    }
    for (const auto& group : groups) {
        // The ids point at the file being read only during RestoreSettings. They have to be back
        // in place before SaveSettings, or the group would write into the file it has just read.
        const short oldFolder = group->folderId, oldFile = group->iniFileId;
        const uint8_t oldForce = group->forceSave;
        group->folderId = folder;
        group->iniFileId = file;
        group->RestoreSettings();
        group->folderId = oldFolder;
        group->iniFileId = oldFile;
        // RestoreSettings also sets the remembered saved values, so a plain save would find no
        // change and write nothing. The force flag makes the values go out regardless, and its old
        // state is put back afterwards.
        group->forceSave = 1;
        group->SaveSettings();
        group->forceSave = oldForce;
    }
    // The factory values of "Misc" reach the user file as well.
    savedPrefs = PrefsStruct{-1, -1, -1, -1.0};
    WritePrefs();
    return 1;
}

// Only the values that differ from the last written state are put into the file, and the file is
// not opened when nothing differs. Copying the current state at the end makes the next call start
// from what is now written.
short UserPrefs::WritePrefs()
{
    if (prefsData == savedPrefs) return 1;
    IniFile ini(qozPrefsGroup::PrefsFilePath(qozPrefsGroup::kPrefsFolder, qozPrefsGroup::kUserFile), true);
    PrefsStruct& now = prefsData;
    PrefsStruct& was = savedPrefs;
    if (now.autoConstraints != was.autoConstraints) ini.PutBool(kMiscSection, "AutoConstraints", now.autoConstraints != 0);
    if (now.selectMode != was.selectMode) ini.PutBool(kMiscSection, "SelectMode", now.selectMode != 0);
    if (now.snapToLockedObjects != was.snapToLockedObjects)
        ini.PutBool(kMiscSection, "SnapToLockedObjects", now.snapToLockedObjects != 0);
    if (now.modelStartScale != was.modelStartScale) ini.PutDFLOAT(kMiscSection, "ModelStartScale", now.modelStartScale);
    was = now;
    return 1;
}

// This setter and the three after it write through at once instead of waiting for a save of the
// groups. Setting the value that is already stored costs only the comparison in WritePrefs.
void UserPrefs::SetSelectMode(bool on)
{
    prefsData.selectMode = on ? 1 : 0;
    WritePrefs();
}

void UserPrefs::SetSnapToLockedObjects(bool on)
{
    prefsData.snapToLockedObjects = on ? 1 : 0;
    WritePrefs();
}

void UserPrefs::SetAutoConstraints(bool on)
{
    prefsData.autoConstraints = on ? 1 : 0;
    WritePrefs();
}

void UserPrefs::SetModelStartScale(double scale)
{
    prefsData.modelStartScale = scale;
    WritePrefs();
}

short UserPrefs::EditDlg()
{
    if (PREFS_Upcalls().editDialog == nullptr) return 0;
    // The dialog's runner also restarts the running tool with the new
    // settings (NewOption).
    return PREFS_Upcalls().editDialog(*this);
}

std::string PREFS_UserFilePath()
{
    return qozPrefsGroup::PrefsFilePath(qozPrefsGroup::kPrefsFolder, qozPrefsGroup::kUserFile);
}

std::string PREFS_FactoryFilePath()
{
    return qozPrefsGroup::PrefsFilePath(qozPrefsGroup::kPrefsFolder, qozPrefsGroup::kFactoryFile);
}

bool PREFS_WriteUserFile(std::string* error)
{
    IniFile user(PREFS_UserFilePath(), true);
    return user.Write(error);
}

namespace {

// The wording depends on two things: a refused file has no usable line number, so none is given,
// and an empty setAside says that no copy could be kept or none was tried.
void reportUnreadable(const std::string& path, int line, const std::string& reason, bool refused,
                      const std::string& setAside)
{
    std::string text = "The preferences file \"" + path + "\" ";
    if (refused)
        text += "was not read: " + reason;
    else
        text += "does not read cleanly from line " + std::to_string(line) + ": " + reason +
                " Its well-formed entries are used.";
    text += setAside.empty() ? " The compiled defaults stand in for what it lacks."
                             : " A copy was kept as \"" + setAside + "\"; the factory values and the "
                               "compiled defaults stand in for what could not be read.";
    MSGLOG_AddErrorMsg(text.c_str(), __FILE__, __LINE__);
}

// Sets a damaged user file aside before the store reads it: a copy of a
// regular file (its well-formed entries are still read), the file itself
// renamed when it is not a regular file (never opened); either replaces an
// older copy. The next save then writes a file that reads cleanly.
void checkUserFile()
{
    const std::string path = PREFS_UserFilePath();
    struct stat info {};
    // lstat looks at the entry itself and not at what a symbolic link points to, so a link counts
    // as not regular below and is moved aside as a link. When there is no entry to look at,
    // nothing needs to be checked.
    if (::lstat(path.c_str(), &info) != 0) return;
    IniFile user(path, true);
    int line = 0;
    std::string reason;
    bool refused = false;
    if (user.ReadCleanly(&line, &reason, &refused)) return;
    const std::string aside = path + PREFS_DamagedSuffix;
    bool kept = false;
    // The older copy is removed first because rename cannot put a directory over an existing plain
    // file. A failed unlink is ignored; the result of the rename alone decides whether the damaged
    // file counts as kept.
    if (!S_ISREG(info.st_mode)) {
        ::unlink(aside.c_str());
        kept = ::rename(path.c_str(), aside.c_str()) == 0;
    } else {
        kept = SYS_FileCopy(path, aside, true);
        if (!kept)
            MSGLOG_AddErrorMsg(("Could not keep a copy of " + path + ": " + std::strerror(errno)).c_str(), __FILE__,
                               __LINE__);
    }
    reportUnreadable(path, line, reason, refused, kept ? aside : std::string());
    // Only with the bad file kept may the next save replace it.
    if (kept) user.AcceptCopy();
}

// The factory file is only reported on, never copied or renamed, so the set-aside name passed on
// is empty.
void checkFactoryFile()
{
    const IniFile factory(PREFS_FactoryFilePath(), false);
    int line = 0;
    std::string reason;
    bool refused = false;
    if (!factory.ReadCleanly(&line, &reason, &refused))
        reportUnreadable(PREFS_FactoryFilePath(), line, reason, refused, std::string());
}

// False without a store. PREFS_Init therefore asks after prefs is set, and PREFS_CleanUp asks
// before the store is deleted.
bool saveLastToolOptions()
{
    return prefs != nullptr && prefs->generalGroup != nullptr && prefs->generalGroup->SaveLastToolOption != 0;
}

}  // namespace

short PREFS_Init()
{
    if (prefs != nullptr) return 1;
    // Both checks must come before the store is made, because the groups read these files in their
    // constructors.
    checkUserFile();
    checkFactoryFile();
    // The pointer is set only when the constructor has finished. A PREFS_ function called while
    // the groups are being built still sees null and returns its fixed fallback.
    prefs = new UserPrefs;
    prefs->ReadPrefs(qozPrefsGroup::kPrefsFolder, qozPrefsGroup::kUserFile);
    if (saveLastToolOptions()) STORE_InitLast();
    else STORE_InitDefault();
    prefs->docFileSpec = FileNameSpec();
    prefs->docFileSpec.name = ISTR_Text(kUntitledName);
    prefs->docFileSpec.volume = kUnresolvedLocation;
    prefs->docFileSpec.directory = kUnresolvedLocation;
    return 1;
}

void PREFS_Quitting()
{
    if (prefs != nullptr) prefs->Quitting();
}

void PREFS_CleanUp()
{
    if (prefs == nullptr) return;
    // Must happen before the delete, since the choice is read from the general group. Clearing the
    // pointer afterwards makes a second call harmless and lets a later PREFS_Init build a new
    // store.
    if (saveLastToolOptions()) STORE_SaveLast();
    delete prefs;
    prefs = nullptr;
}

void PREFS_FactoryWindowLayout()
{
    if (PREFS_Upcalls().factoryWindowLayout != nullptr) PREFS_Upcalls().factoryWindowLayout();
}

// ---- Localisation

qozLocalPrefsGroup::qozLocalPrefsGroup()
    : qozPrefsGroup(kVendorId, 18, ISTR_Text(kLocalName).c_str(), kVendorName)
{
    RestoreSettings();
    // The automatic choice is put in before the languages are collected. The list also serves as
    // the check in SetChosenLanguage, which accepts nothing that is not in it.
    languages.push_back(ISTR_AutoLanguage);
    ISTR_GetAllLanguages(languages, false);
}

void qozLocalPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

std::string qozLocalPrefsGroup::StringsSettingsPath() { return FILE_BuildIniFile(kStringsFolder, kStringsIni); }

void qozLocalPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("Localization");
    const PrefsReadFiles files(*this, section.c_str());
    CommaAsDecimal = savedCommaAsDecimal = files.Bool("CommaAsDecimal", false) ? 1 : 0;
    const IniFile strings(StringsSettingsPath(), false);
    char text[kLanguageMax + 1] = "";
    strings.GetStr(kStringsSection, ISTR_GetSectionLanguage(), ISTR_GetDefaultLanguage().c_str(), text, sizeof text);
    languageWritten = chosenLanguage = text;
    // Filled only the first time. A later restore may change chosenLanguage, but languageInUse
    // keeps the language the session began with.
    if (languageInUse.empty()) languageInUse = chosenLanguage;
}

void qozLocalPrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Localization");
    // The base class writes the version under the name in force, so the swap places it in this
    // group's section. It is undone before the local string goes away. The other groups here
    // follow the same pattern.
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    if (CommaAsDecimal != savedCommaAsDecimal || forceSave != 0) {
        PrefsWriteFile own(*this, section.c_str());
        own.File().PutBool(section.c_str(), "CommaAsDecimal", CommaAsDecimal != 0);
        savedCommaAsDecimal = CommaAsDecimal;
    }
    // Only a change of choice is written, never merely because every key is.
    if (chosenLanguage != languageWritten) {
        IniFile strings(StringsSettingsPath(), true);
        // The remembered language changes only when the write succeeded, so a failed write is
        // tried again at the next save.
        if (strings.PutStr(kStringsSection, ISTR_GetSectionLanguage(), chosenLanguage.c_str()))
            languageWritten = chosenLanguage;
    }
}

bool qozLocalPrefsGroup::SetChosenLanguage(const std::string& language)
{
    if (std::find(languages.begin(), languages.end(), language) == languages.end()) return false;
    chosenLanguage = language;
    return true;
}

// ---- Mouse

qozMousePrefsGroup::qozMousePrefsGroup()
    : qozPrefsGroup(kVendorId, 26, ISTR_Text(kMouseName).c_str(), kVendorName)
{
    RestoreSettings();
}

void qozMousePrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

void qozMousePrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("Mouse");
    const PrefsReadFiles files(*this, section.c_str());
    InvertMouse = savedInvertMouse = files.Bool("InvertMouse", false);
}

void qozMousePrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Mouse");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    // Save compares the value with its remembered copy, which it is also handed, and calls the
    // function to write it if they differ or if force is set.
    PrefsWriteFile own(*this, section.c_str());
    own.Save(InvertMouse, savedInvertMouse, forceSave != 0,
             [this](IniFile& f, const char* s) { f.PutBool(s, "InvertMouse", InvertMouse); });
}

// ---- Select

qozSelectPrefsGroup::qozSelectPrefsGroup()
    : qozPrefsGroup(kVendorId, 16, ISTR_Text(kSelectName).c_str(), kVendorName)
{
    SelectTransparency = saved.selectTransparency = TransparencyInForce();
    RestoreSettings();
}

void qozSelectPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

double qozSelectPrefsGroup::TransparencyInForce()
{
    // The display starts at alpha 128.
    const float alpha = PREFS_Upcalls().selectTransparency != nullptr ? PREFS_Upcalls().selectTransparency() : -1.0f;
    return alpha >= 0 ? double(alpha) : (1.0 - 128.0 / 255.0) * 100.0;
}

// Keeps the stored value and the display in step, so change the transparency through this method
// and not through the field. Without the upcall only the field changes.
void qozSelectPrefsGroup::SetSelectTransparency(double percent)
{
    SelectTransparency = percent;
    if (PREFS_Upcalls().setSelectTransparency != nullptr) PREFS_Upcalls().setSelectTransparency(float(percent));
}

void qozSelectPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("Select");
    const PrefsReadFiles files(*this, section.c_str());
    files.Colour("SelectColor", SelectColor);
    NameTracking = files.Bool("NameTracking", true) ? 1 : 0;
    AmbPopup = files.Bool("AmbPopup", true) ? 1 : 0;
    EntireExtents = files.Bool("EntireExtents", true) ? 1 : 0;
    PickBoxSize = files.Int16("PickBoxSize", 8);
    SelectSize = files.Int16("SelectSize", 1);
    // Goes through the setter so that a restored value reaches the display too. With no entry in
    // either file the value in force is kept.
    SetSelectTransparency(files.Double("SelectTransparency", TransparencyInForce()));
    // Remembers exactly what was read, so a save without a change in between writes none of these
    // values. The list must keep the field order of Values.
    saved = Values{SelectColor, NameTracking, AmbPopup, EntireExtents, PickBoxSize, SelectSize, SelectTransparency};
}

void qozSelectPrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Select");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    PrefsWriteFile own(*this, section.c_str());
    const bool force = forceSave != 0;
    own.Save(SelectColor, saved.selectColor, force, [this](IniFile& f, const char* s) {
        f.PutRGB(s, "SelectColor", SelectColor.red, SelectColor.green, SelectColor.blue);
    });
    own.Save(NameTracking, saved.nameTracking, force,
             [this](IniFile& f, const char* s) { f.PutBool(s, "NameTracking", NameTracking != 0); });
    own.Save(AmbPopup, saved.ambPopup, force,
             [this](IniFile& f, const char* s) { f.PutBool(s, "AmbPopup", AmbPopup != 0); });
    own.Save(EntireExtents, saved.entireExtents, force,
             [this](IniFile& f, const char* s) { f.PutBool(s, "EntireExtents", EntireExtents != 0); });
    own.Save(PickBoxSize, saved.pickBoxSize, force,
             [this](IniFile& f, const char* s) { f.PutINT16(s, "PickBoxSize", PickBoxSize); });
    own.Save(SelectSize, saved.selectSize, force,
             [this](IniFile& f, const char* s) { f.PutINT16(s, "SelectSize", SelectSize); });
    own.Save(SelectTransparency, saved.selectTransparency, force,
             [this](IniFile& f, const char* s) { f.PutDFLOAT(s, "SelectTransparency", SelectTransparency); });
}

namespace {

// Reads the user's own file alone, without the factory file, and opens it anew at each call. An
// unusable file gives the fallback.
int ownLimit(const qozSelectPrefsGroup& group, const char* key, unsigned short fallback)
{
    const auto own = openUsable(group.QryPrefsFile());
    return own != nullptr ? own->GetUINT16("Select", key, fallback) : fallback;
}

}  // namespace

int qozSelectPrefsGroup::MaxPickSize() const
{
    const int value = ownLimit(*this, "MaxPickSize", 16);
    // Values of 1 or less count as unset and give 16, and large ones stop at 100: 0 gives 16, 40
    // stays 40 and 250 becomes 100.
    return value <= 1 ? 16 : std::min(value, 100);
}

// No entry gives 4, and a stored 25 is cut to 10.
int qozSelectPrefsGroup::MaxSelectSize() const { return std::min(ownLimit(*this, "MaxSelectSize", 4), 10); }

// ---- Units

qozUnitPrefsGroup::qozUnitPrefsGroup() : qozPrefsGroup(kVendorId, 11, ISTR_Text(kUnitName).c_str(), kVendorName)
{
    RestoreSettings();
}

void qozUnitPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

// The unit is kept under one key for the English languages and under another for the rest, so each
// side keeps its own choice when the language changes. Reading and saving both ask here, so they
// agree on the key as long as the language stays the same.
const char* qozUnitPrefsGroup::UnitTypeKey()
{
    // Before any strings table is loaded the default language is in use.
    const std::string language = ISTR_GetCurrentLanguageName();
    return language.empty() || language == "English" || language == "English USA" || language == "English UK"
               ? "UnitType"
               : "UnitTypeG";
}

short qozUnitPrefsGroup::IsMetric() const { return UNIT_IsMetric(UnitType) ? 1 : 0; }

void qozUnitPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("Units");
    const PrefsReadFiles files(*this, section.c_str());
    // Only the low byte counts: 300 reads as 44.
    DisplayDecimalDigits = savedDisplayDecimalDigits = int16_t(uint8_t(files.Int16("DisplayDecimalDigits", 3)));
    UnitType = savedUnitType = int16_t(uint8_t(files.Int16(UnitTypeKey(), 1)));
    DisplayDecimalAngles = savedDisplayDecimalAngles = files.Bool("DisplayDecimalAngles", false) ? 1 : 0;
}

void qozUnitPrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Units");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    bool written = false;
    {
        PrefsWriteFile own(*this, section.c_str());
        const bool force = forceSave != 0;
        // The |= operator calls Save for each value. A short-circuit || would skip the remaining
        // values once one had been written.
        written |= own.Save(DisplayDecimalDigits, savedDisplayDecimalDigits, force, [this](IniFile& f, const char* s) {
            f.PutINT16(s, "DisplayDecimalDigits", DisplayDecimalDigits);
        });
        written |= own.Save(UnitType, savedUnitType, force,
                            [this](IniFile& f, const char* s) { f.PutINT16(s, UnitTypeKey(), UnitType); });
        written |= own.Save(DisplayDecimalAngles, savedDisplayDecimalAngles, force, [this](IniFile& f, const char* s) {
            f.PutBool(s, "DisplayDecimalAngles", DisplayDecimalAngles != 0);
        });
    }
    // Sent at most once per save, however many values changed, and only after the inner block has
    // ended the writer's life.
    if (written) UNIT_NotifyUnits();
    SwapPrefsName(nullptr);
}

// The fallback of 1 is also the default used in RestoreSettings, so callers see the same unit
// before the store exists as with files that say nothing. The decimal digits below do the same
// with 3.
int16_t PREFS_DocumentUnit()
{
    return prefs && prefs->unitGroup ? prefs->unitGroup->UnitType : int16_t(1);
}

bool PREFS_CompactFile() { return prefs && prefs->fileGroup ? prefs->fileGroup->current.CompactFile : true; }

int16_t PREFS_DisplayDecimalDigits()
{
    return prefs && prefs->unitGroup ? prefs->unitGroup->DisplayDecimalDigits : int16_t(3);
}

bool PREFS_CommaAsDecimal()
{
    return prefs && prefs->localGroup && prefs->localGroup->CommaAsDecimal != 0;
}

// The negated form makes the answer true when there is no store or no general group. Functions
// written as a plain chain of && answer false in that case.
bool PREFS_ToolCursors() { return !prefs || !prefs->generalGroup || prefs->generalGroup->ToolCursors != 0; }
double PREFS_NudgeDistance() { return prefs && prefs->generalGroup ? prefs->generalGroup->NudgeDistance : 0.0; }

bool PREFS_AutoRegen() { return prefs && prefs->generalGroup ? prefs->generalGroup->AutoRegen != 0 : true; }

// Returns a reference, not a copy. It refers to the live group while the store exists, so do not
// keep it past PREFS_CleanUp; without a store it refers to the fixed defaults.
const qozCopyingValues& PREFS_Copying()
{
    static const qozCopyingValues defaults;
    return prefs && prefs->copyingGroup ? *prefs->copyingGroup : defaults;
}
bool PREFS_ToolTips() { return !prefs || !prefs->generalGroup || prefs->generalGroup->ToolTips != 0; }
bool PREFS_SaveDlgPos() { return !prefs || !prefs->generalGroup || prefs->generalGroup->SaveDlgPos != 0; }
bool PREFS_ShortCutKeys() { return !prefs || !prefs->generalGroup || prefs->generalGroup->ShortCutKeys != 0; }

int16_t PREFS_PickBoxSize() { return prefs && prefs->selectGroup ? prefs->selectGroup->PickBoxSize : 8; }
bool PREFS_SelectMode() { return prefs == nullptr || prefs->prefsData.selectMode != 0; }
RGB8 PREFS_SelectColor() { return prefs && prefs->selectGroup ? prefs->selectGroup->SelectColor : RGB8{255, 0, 0}; }
int16_t PREFS_SelectSize() { return prefs && prefs->selectGroup ? prefs->selectGroup->SelectSize : int16_t(1); }
// Returns the colour that was in force, so a caller can set another one for a while and hand the
// old one back later. Without a select group nothing is set and the result is the fallback red.
RGB8 PREFS_SwapSelectColor(const RGB8& colour)
{
    const RGB8 old = PREFS_SelectColor();
    if (prefs && prefs->selectGroup) prefs->selectGroup->SetSelectColor(colour);
    return old;
}
bool PREFS_InvertMouse() { return prefs && prefs->mouseGroup && prefs->mouseGroup->InvertMouse; }
bool PREFS_AmbPopup() { return prefs && prefs->selectGroup ? prefs->selectGroup->AmbPopup != 0 : true; }
bool PREFS_EntireExtents() { return prefs && prefs->selectGroup ? prefs->selectGroup->EntireExtents != 0 : true; }

bool PREFS_AircraftViews()
{
    return prefs && prefs->generalGroup && prefs->generalGroup->AircraftViews != 0;
}

bool PREFS_ShowAxis() { return !prefs || !prefs->generalGroup || prefs->generalGroup->showAxis != 0; }

bool PREFS_ShowTriad() { return !prefs || !prefs->generalGroup || prefs->generalGroup->showTriad != 0; }

double PREFS_ModelStartScale() { return prefs ? prefs->prefsData.modelStartScale : 1.0; }

std::string PREFS_SkinName() { return prefs && prefs->skinGroup ? prefs->skinGroup->curSkinName : "None"; }

std::string PREFS_SkinIconsName() { return prefs && prefs->skinGroup ? prefs->skinGroup->iconsName : "Default"; }

bool PREFS_SkinPressEffect() { return prefs && prefs->skinGroup && prefs->skinGroup->pressEffect != 0; }

qozGridPrefsGroup* PREFS_Grid() { return prefs ? prefs->gridGroup : nullptr; }

// Turns an entity type into an index of the display records. Types outside the three categories
// give -1, which must be tested before it is used as an index.
short qozDisplayPrefsGroup::CategoryOf(short entityType)
{
    switch (entityType) {
    case 1: case 9: case 10: case 11: case 12: case 16: case 17: return Curve;
    case 15: return Surface;
    case 4: return Solid;
    default: return -1;
    }
}

namespace {

// A field of the category record of the entity type, or the fixed value of
// the types outside the three categories.
template <class T>
T categoryValue(const qozDisplayPrefsGroup::Block& block, short entityType, T outside,
                T qozDisplayPrefsGroup::PREFDISPLAY_DATAtag::*field)
{
    const short c = qozDisplayPrefsGroup::CategoryOf(entityType);
    return c < 0 ? outside : block.records[c].*field;
}

}  // namespace

uint8_t qozDisplayPrefsGroup::GetETypeResolution(short entityType, unsigned char) const
{
    return categoryValue<uint8_t>(saved, entityType, 2, &PREFDISPLAY_DATAtag::resolution);
}

int16_t qozDisplayPrefsGroup::GetETypeIsoU(short entityType, unsigned char) const
{
    return categoryValue<int16_t>(saved, entityType, 0, &PREFDISPLAY_DATAtag::isoU);
}

int16_t qozDisplayPrefsGroup::GetETypeIsoV(short entityType, unsigned char) const
{
    return categoryValue<int16_t>(saved, entityType, 0, &PREFDISPLAY_DATAtag::isoV);
}

uint8_t qozDisplayPrefsGroup::GetETypeSilhouette(short entityType, unsigned char) const
{
    return categoryValue<uint8_t>(saved, entityType, 2, &PREFDISPLAY_DATAtag::silhouette);
}

bool qozDisplayPrefsGroup::GetTransparentByDefault(short entityType) const
{
    // There is no outside value here: type 4 reads the Solid record, and every other type, curves
    // included, reads the Surface record.
    return saved.records[entityType == 4 ? Solid : Surface].transparentByDefault;
}

// Returns 1 when the edges have a colour to be drawn in and 0 for types without one. The caller
// passes the entity's own colour in; it is left as it is for the render modes tested first and for
// edge mode 2.
short qozDisplayPrefsGroup::GetEdgeColor(short entityType, short renderMode, const RGB8& foreground,
                                          const RGB8& background, RGB8& colour) const
{
    // Where edges are the lines of the drawing, they keep the entity's colour.
    if (renderMode == 1 || renderMode == 7 || renderMode == 8 || renderMode == 12) return 1;
    Category category;
    if (entityType == 4) category = Solid;
    else if (entityType == 15 || entityType == 3) category = Surface;
    else return 0;
    const PREFDISPLAY_DATAtag& record = saved.records[category];
    switch (record.edgeMode) {
    case 0:
        colour = foreground;
        break;
    case 1:
        colour = background;
        break;
    case 3:
        colour = record.edgeColor;
        break;
    default:
        break;  // 2: the entity's own colour, as passed
    }
    return 1;
}

// The fallback of 2 is the same value that GetETypeResolution gives for types outside the
// categories.
uint8_t PREFS_ETypeResolution(short entityType)
{
    return prefs && prefs->displayGroup ? prefs->displayGroup->GetETypeResolution(entityType) : uint8_t(2);
}
