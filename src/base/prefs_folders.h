// The folder preferences ("Pathes"): which folder is the shared location of
// every multi-location folder (a custom folder of the user's, or none: this
// platform has no system network folder), and the choices of the copy of
// the render libraries between locations.
#pragma once

#include <cstdint>
#include <string>

#include "base/prefs.h"

class qozPathesPrefsGroup : public qozPrefsGroup {
public:
    static constexpr const char* kSection = "Pathes";
    static constexpr size_t kPathMax = 511;

    qozPathesPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // The shared location the folders use: the custom folder when chosen.
    std::string SharedFolder() const { return customIsChecked ? customPath : std::string(); }

    std::string customPath;
    bool networkIsChecked = true;
    bool customIsChecked = false;
    bool replaceIsChecked = true;
    // Copy source: 0 the user's folder, 1 all users; target: 0 all users, 1
    // the shared folder.
    int32_t firstIndex = 0;
    int32_t secondIndex = 0;

private:
    void applySharedFolder() const;
};

// One folder of the render libraries: its folder id and sub-path.
struct RenderLibraryFolder {
    short folderId;
    const char* subPath;
};
// The thirteen folders the copy goes through, in order.
extern const RenderLibraryFolder kRenderLibraryFolders[13];

// Copies one folder from the locations `from` to the locations `to`
// (FolderLocation bits), adding the files copied to `count`; false when a
// file could not be copied (the copy has shown its message).
bool PATHES_CopyFolder(short folderId, const char* subPath, int from, int to, bool replace, long& count);
