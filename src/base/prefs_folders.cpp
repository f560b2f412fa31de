// The folder preferences and the copy of one folder between locations.
#include "base/prefs_folders.h"

#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"

namespace {

constexpr unsigned kGroupName = 5562;
constexpr unsigned short kGroupId = 24;

}  // namespace

// Ids 11, 13, 14, 15 and 16 stand here twice, once with an empty sub-path and once with "kxi/",
// because each row is one folder to copy: five pairs and the single ids 12, 29 and 34 make the 13
// rows. The header's declaration repeats the count, so a new row means changing both.
const RenderLibraryFolder kRenderLibraryFolders[13] = {
    {12, ""}, {11, ""}, {11, "kxi/"}, {29, ""}, {34, ""}, {13, ""}, {13, "kxi/"},
    {14, ""}, {14, "kxi/"}, {15, ""}, {15, "kxi/"}, {16, ""}, {16, "kxi/"},
};

qozPathesPrefsGroup::qozPathesPrefsGroup()
    : qozPrefsGroup(kVendorId, kGroupId, ISTR_Text(kGroupName).c_str(), kVendorName)
{
    RestoreSettings();
}

void qozPathesPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

void qozPathesPrefsGroup::applySharedFolder() const
{
    // Every multi-location folder sees the new shared location at once.
    FILE_SetNetworkDirectory(SharedFolder());
}

void qozPathesPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    {
        const PrefsReadFiles files(*this, section.c_str());
        char text[kPathMax + 1] = "";
        if (const IniFile* own = files.Own()) own->GetStr(section.c_str(), "Custom", "", text, int(sizeof text));
        customPath = text;
        networkIsChecked = files.Bool("NetworkIsChecked", true);
        customIsChecked = files.Bool("CustomIsChecked", false);
        replaceIsChecked = files.Bool("ReplaceIsChecked", true);
        firstIndex = files.Int16("CurItemIndexFirstCB", 0);
        // The user's own file is asked for a 32-bit value, with the 16-bit lookup supplying its
        // default; without an own file the 16-bit lookup decides alone. firstIndex gets the same
        // treatment in two steps.
        secondIndex = files.Own() != nullptr ? files.Own()->GetINT32(section.c_str(), "CurItemIndexSecondCB", files.Int16("CurItemIndexSecondCB", 0))
                                             : files.Int16("CurItemIndexSecondCB", 0);
        if (files.Own() != nullptr) firstIndex = files.Own()->GetINT32(section.c_str(), "CurItemIndexFirstCB", firstIndex);
    }
    // Exactly one of the two choices.
    if (networkIsChecked == customIsChecked) {
        // Both set or both clear falls back to the network choice. A filled customPath is kept,
        // but SharedFolder() then answers an empty string.
        networkIsChecked = true;
        customIsChecked = false;
    }
    if (firstIndex != 0 && firstIndex != 1) firstIndex = 0;
    if (secondIndex != 0 && secondIndex != 1) secondIndex = 0;
    // Must come last: the shared folder follows from customIsChecked as settled just above.
    applySharedFolder();
}

void qozPathesPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    {
        // The block ends the writer's life before the shared location is applied.
        PrefsWriteFile own(*this, section.c_str());
        IniFile& f = own.File();
        const char* s = own.Section();
        f.PutStr(s, "Custom", customPath.c_str());
        f.PutBool(s, "NetworkIsChecked", networkIsChecked);
        f.PutBool(s, "CustomIsChecked", customIsChecked);
        f.PutBool(s, "ReplaceIsChecked", replaceIsChecked);
        f.PutINT32(s, "CurItemIndexFirstCB", firstIndex);
        f.PutINT32(s, "CurItemIndexSecondCB", secondIndex);
    }
    applySharedFolder();
}

bool PATHES_CopyFolder(short folderId, const char* subPath, int from, int to, bool replace, long& count)
{
    const std::string sub = subPath != nullptr ? subPath : "";
    qozFolder source(folderId, sub, "", 0, from);
    qozFolder target(folderId, sub, "", 0, to);
    const std::vector<std::string> targets = target.GetFolders();
    // front() on an empty vector is undefined, so this test has to precede it. False therefore
    // also means that there is no target folder, in which case count is untouched.
    if (targets.empty()) return false;
    // The library's folder is made at the target when there is something to copy.
    if (source.Qty() > 0) CheckPathExist(targets.front());
    return FILE_CopyFolder(source, target, replace, count) == 0;
}
