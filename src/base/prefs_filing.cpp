// The Filing group (its keys and the recent-files list) and the General
// group (the interface switches, the start-up axis and triad, the view
// convention and the nudge distance).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"

namespace {

constexpr unsigned kFileGroupName = 3501;
constexpr unsigned kGeneralGroupName = 3502;
constexpr unsigned short kFileGroupId = 13;
constexpr unsigned short kGeneralGroupId = 14;
constexpr const char* kRecentSection = "RecentFiles";
// Each recent entry's folder and name are read up to this length.
constexpr int kRecentTextMax = 255;
// The menus whose check marks follow the show-axis and show-triad state.
constexpr short kViewMenu = 132, kAxisItem = 32;
constexpr short kPlaneMenu = 133, kTriadItem = 16;

// MenuMaxFiles indexes a list of 20: a larger value would reach past it.
uint32_t clipMenuMax(uint32_t value) { return std::min<uint32_t>(value, qozFilePrefsGroup::kMaxFiles); }
uint32_t clipTmpFiles(uint32_t value) { return std::min(value, qozFilePrefsGroup::kMaxTmpFilesLimit); }

std::string recentKey(const char* stem, unsigned number)
{
    char key[32];
    std::snprintf(key, sizeof key, "%s%02u", stem, number);
    return key;
}

void checkMenu(short menu, short item, bool on)
{
    if (PREFS_Upcalls().checkMenuItem != nullptr) PREFS_Upcalls().checkMenuItem(menu, item, on);
}

}  // namespace

// ---- Filing

qozFilePrefsGroup::qozFilePrefsGroup()
    : qozPrefsGroup(kVendorId, kFileGroupId, ISTR_Text(kFileGroupName).c_str(), kVendorName)
{
    RestoreSettings();
    FileListReadPrefs();
    FileListLoadMenu();
}

qozFilePrefsGroup::~qozFilePrefsGroup()
{
    // Only a list that changed goes back: an untouched run leaves the file
    // as it was.
    if (listChanged) FileListWritePrefs();
}

void qozFilePrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

void qozFilePrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("Filing");
    const PrefsReadFiles files(*this, section.c_str());
    Values v;
    v.NativeOnly = files.Bool("NativeOnly", false);
    v.ClearUndoOnSave = files.Bool("ClearUndoOnSave", false);
    v.CompactFile = files.Bool("CompactFile", true);
    v.SaveWithSATFile = files.Bool("SaveWithSATFile", false);
    v.NetFileSharing = files.Bool("NetFileSharing", false);
    v.MenuMaxFiles = files.UInt32("MenuMaxFiles", 5);
    v.ShowPath = files.Bool("ShowPath", false);
    v.AutoSave = files.Bool("AutoSave", false);
    v.AcisCheckOnOpen = files.Bool("AcisCheckOnOpen", false);
    v.AutoSaveCommands = files.UInt32("AutoSaveCommands", 0);
    v.AutoSaveMinutes = files.UInt32("AutoSaveMinutes", 0);
    v.MaxTmpFiles = files.UInt32("MaxTmpFiles", 5);
    v.FilePreview = files.Bool("FilePreview", false);
    v.LastRenderedImg = files.Bool("LastRenderedImg", false);
    v.FilePreviewStyle = std::min<uint32_t>(files.UInt32("FilePreviewStyle", 0), 2);
    // The saved copy keeps what was read, so that the next save writes the
    // limited values back.
    saved = v;
    current = v;
    current.MenuMaxFiles = clipMenuMax(v.MenuMaxFiles);
    current.MaxTmpFiles = clipTmpFiles(v.MaxTmpFiles);
}

void qozFilePrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Filing");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    current.MenuMaxFiles = clipMenuMax(current.MenuMaxFiles);
    current.MaxTmpFiles = clipTmpFiles(current.MaxTmpFiles);
    current.FilePreviewStyle = std::min<uint32_t>(current.FilePreviewStyle, 2);
    bool sharingWritten = false, menuWritten = false, autoSaveWritten = false, minutesWritten = false;
    {
        PrefsWriteFile own(*this, section.c_str());
        const bool force = forceSave != 0;
        Values& c = current;
        Values& s = saved;
        auto flag = [&](bool& now, bool& was, const char* key) {
            return own.Save(now, was, force, [&](IniFile& f, const char* sec) { f.PutBool(sec, key, now); });
        };
        auto count = [&](uint32_t& now, uint32_t& was, const char* key) {
            return own.Save(now, was, force, [&](IniFile& f, const char* sec) { f.PutUINT32(sec, key, now); });
        };
        flag(c.NativeOnly, s.NativeOnly, "NativeOnly");
        flag(c.AcisCheckOnOpen, s.AcisCheckOnOpen, "AcisCheckOnOpen");
        flag(c.ClearUndoOnSave, s.ClearUndoOnSave, "ClearUndoOnSave");
        flag(c.CompactFile, s.CompactFile, "CompactFile");
        sharingWritten = flag(c.NetFileSharing, s.NetFileSharing, "NetFileSharing");
        menuWritten |= count(c.MenuMaxFiles, s.MenuMaxFiles, "MenuMaxFiles");
        menuWritten |= flag(c.ShowPath, s.ShowPath, "ShowPath");
        autoSaveWritten |= flag(c.AutoSave, s.AutoSave, "AutoSave");
        flag(c.FilePreview, s.FilePreview, "FilePreview");
        flag(c.LastRenderedImg, s.LastRenderedImg, "LastRenderedImg");
        count(c.FilePreviewStyle, s.FilePreviewStyle, "FilePreviewStyle");
        autoSaveWritten |= count(c.AutoSaveCommands, s.AutoSaveCommands, "AutoSaveCommands");
        minutesWritten = count(c.AutoSaveMinutes, s.AutoSaveMinutes, "AutoSaveMinutes");
        count(c.MaxTmpFiles, s.MaxTmpFiles, "MaxTmpFiles");
        // SaveWithSATFile is only ever read.
    }
    const PrefsUpcalls& up = PREFS_Upcalls();
    if (sharingWritten && up.netFileSharingChanged != nullptr) up.netFileSharingChanged(current.NetFileSharing);
    // One rebuild serves a change of both the count and the path switch.
    if (menuWritten) FileListLoadMenu();
    if ((autoSaveWritten || minutesWritten) && up.autoSaveSettingsChanged != nullptr)
        up.autoSaveSettingsChanged(minutesWritten);
}

unsigned qozFilePrefsGroup::limit() const { return clipMenuMax(current.MenuMaxFiles); }

bool qozFilePrefsGroup::findEntry(const FileNameSpec& spec, unsigned& n) const
{
    const unsigned max = limit();
    for (n = 0; n < max; ++n) {
        if (unused(files[n])) return false;
        if (files[n].name == spec.name && files[n].path == spec.path) return true;
    }
    n = max - 1;
    return false;
}

short qozFilePrefsGroup::FileListPushEntry(const FileNameSpec& spec)
{
    if (spec.name.empty()) return 0;
    if (limit() == 0) return 1;
    unsigned n = 0;
    findEntry(spec, n);
    for (unsigned k = n; k > 0; --k) files[k] = files[k - 1];
    files[0] = spec;
    files[0].stream = nullptr;
    listChanged = true;
    FileListLoadMenu();
    return 1;
}

short qozFilePrefsGroup::FileListDeleteEntry(unsigned char n)
{
    const unsigned max = limit();
    if (n >= max || unused(files[n])) return 0;
    for (unsigned k = n; k + 1 < max; ++k) files[k] = files[k + 1];
    files[max - 1] = FileNameSpec();
    listChanged = true;
    FileListLoadMenu();
    return 1;
}

short qozFilePrefsGroup::FileListGetEntry(unsigned char n, FileNameSpec& spec) const
{
    if (n >= kMaxFiles || unused(files[n])) return 0;
    spec = files[n];
    return 1;
}

unsigned char qozFilePrefsGroup::FileListGetCnt() const
{
    unsigned char n = 0;
    while (n < kMaxFiles && !unused(files[n])) ++n;
    return n;
}

unsigned char qozFilePrefsGroup::FileListShownCnt() const
{
    return static_cast<unsigned char>(std::min<unsigned>(FileListGetCnt(), limit()));
}

bool qozFilePrefsGroup::FileListSetUserMax(unsigned char max)
{
    if (max > kMaxFiles) return false;
    if (max != current.MenuMaxFiles) {
        current.MenuMaxFiles = max;
        FileListLoadMenu();
    }
    return true;
}

short qozFilePrefsGroup::FileListLoadMenu() const
{
    if (BASE_Upcalls().loadRecentFilesMenu == nullptr) return 0;
    BASE_Upcalls().loadRecentFilesMenu();
    return 1;
}

short qozFilePrefsGroup::FileListReadPrefs()
{
    const IniFile user(PREFS_UserFilePath(), false);
    // The oldest first, so that entry 1 ends on top; what does not fit
    // within MenuMaxFiles falls off and duplicates merge.
    for (unsigned number = kMaxFiles; number >= 1; --number) {
        char path[kRecentTextMax + 1] = "", name[kRecentTextMax + 1] = "";
        user.GetStr(kRecentSection, recentKey("FilePath", number).c_str(), "", path, int(sizeof path));
        user.GetStr(kRecentSection, recentKey("FileName", number).c_str(), "", name, int(sizeof name));
        // A name is one file name; a folder ends in "/".
        if (path[0] == 0 || name[0] == 0 || std::string(name).find('/') != std::string::npos) continue;
        FileNameSpec spec;
        spec.path = path;
        if (spec.path.back() != '/') spec.path += '/';
        spec.name = name;
        spec.neverSaved = 0;
        if (limit() == 0) continue;
        unsigned n = 0;
        findEntry(spec, n);
        for (unsigned k = n; k > 0; --k) files[k] = files[k - 1];
        files[0] = spec;
    }
    listChanged = false;
    return 1;
}

short qozFilePrefsGroup::FileListWritePrefs()
{
    IniFile user(PREFS_UserFilePath(), true);
    const unsigned count = FileListGetCnt();
    user.PurgeSection(kRecentSection);
    for (unsigned k = count; k-- > 0;) {
        user.PutStr(kRecentSection, recentKey("FilePath", k + 1).c_str(), files[k].path.c_str());
        user.PutStr(kRecentSection, recentKey("FileName", k + 1).c_str(), files[k].name.c_str());
    }
    listChanged = false;
    return 1;
}

// ---- General

qozGeneralPrefsGroup::qozGeneralPrefsGroup()
    : qozPrefsGroup(kVendorId, kGeneralGroupId, ISTR_Text(kGeneralGroupName).c_str(), kVendorName)
{
    RestoreSettings();
}

void qozGeneralPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

void qozGeneralPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("General");
    const PrefsReadFiles files(*this, section.c_str());
    auto flag = [&](const char* key) { return int16_t(files.Bool(key, true) ? 1 : 0); };
    ToolTips = flag("ToolTips");
    ShortCutKeys = flag("ShortCutKeys");
    ToolCursors = flag("ToolCursors");
    AutoRegen = flag("AutoRegen");
    SaveDlgPos = flag("SaveDlgPos");
    SavePalletPos = flag("SavePalletPos");
    SaveLastToolOption = flag("Save Last Tool's Option");
    AxisOnStartup = flag("AxisOnStartup");
    ShowAxis(AxisOnStartup);
    TriadOnStartup = flag("TriadOnStartup");
    ShowTriad(TriadOnStartup);
    AircraftViews = flag("FyrnspaceViewDefs");
    NudgeDistance = files.Double("NudgeDistance", 0.0);
    if (!std::isfinite(NudgeDistance) || NudgeDistance < 0) NudgeDistance = 0.0;
    saved = Values{ToolTips,       ShortCutKeys,  ToolCursors,    AutoRegen,     SaveDlgPos,   SavePalletPos,
                   SaveLastToolOption, AxisOnStartup, TriadOnStartup, AircraftViews, NudgeDistance};
}

void qozGeneralPrefsGroup::SaveSettings()
{
    const std::string section = SectionName("General");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    bool viewsWritten = false;
    {
        PrefsWriteFile own(*this, section.c_str());
        const bool force = forceSave != 0;
        auto flag = [&](int16_t& now, int16_t& was, const char* key) {
            return own.Save(now, was, force, [&](IniFile& f, const char* sec) { f.PutBool(sec, key, now != 0); });
        };
        flag(ToolTips, saved.ToolTips, "ToolTips");
        flag(ShortCutKeys, saved.ShortCutKeys, "ShortCutKeys");
        flag(ToolCursors, saved.ToolCursors, "ToolCursors");
        flag(AutoRegen, saved.AutoRegen, "AutoRegen");
        flag(SaveDlgPos, saved.SaveDlgPos, "SaveDlgPos");
        flag(SavePalletPos, saved.SavePalletPos, "SavePalletPos");
        flag(SaveLastToolOption, saved.SaveLastToolOption, "Save Last Tool's Option");
        flag(AxisOnStartup, saved.AxisOnStartup, "AxisOnStartup");
        flag(TriadOnStartup, saved.TriadOnStartup, "TriadOnStartup");
        viewsWritten = flag(AircraftViews, saved.AircraftViews, "FyrnspaceViewDefs");
        // A distance that is not a number is written again in any case.
        own.Save(NudgeDistance, saved.NudgeDistance, force || std::isnan(saved.NudgeDistance),
                 [&](IniFile& f, const char* sec) { f.PutDFLOAT(sec, "NudgeDistance", NudgeDistance); });
    }
    if (viewsWritten && PREFS_Upcalls().standardViewsChanged != nullptr)
        PREFS_Upcalls().standardViewsChanged(AircraftViews != 0);
}

void qozGeneralPrefsGroup::Quitting()
{
    if (SavePalletPos != 0 && PREFS_Upcalls().savePalletPositions != nullptr) PREFS_Upcalls().savePalletPositions();
}

void qozGeneralPrefsGroup::ShowAxis(short on)
{
    showAxis = on != 0 ? 1 : 0;
    checkMenu(kViewMenu, kAxisItem, showAxis != 0);
}

void qozGeneralPrefsGroup::ShowTriad(short on)
{
    showTriad = on != 0 ? 1 : 0;
    checkMenu(kPlaneMenu, kTriadItem, showTriad != 0);
}
