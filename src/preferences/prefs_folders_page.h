// The Folders page: the installation, shared, all-users and user folders,
// each with a button that opens it on the desktop, the choice of the shared
// folder, and the copy of the render libraries between locations.
#pragma once

#include <memory>
#include <string>

#include "base/prefs_folders.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozRadioBtnControl;

class qozPathesPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kInstallId = 1501, kNetworkId = 1502, kNetworkFolderId = 1503, kCustomId = 1504,
                              kCustomFolderId = 1505, kAllUsersId = 1507, kUserId = 1509, kFirstId = 1513,
                              kSecondId = 1514, kReplaceId = 1515, kNowId = 1516, kBrowseId = 1517,
                              kOpenInstallId = 1518, kOpenCustomId = 1519, kOpenAllUsersId = 1520,
                              kOpenUserId = 1521;

    qozPathesPrefsPage(qozPathesPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override {}

    // The folder choice the page holds now (custom text, with its "/").
    const std::string& CustomText() const { return custom; }

private:
    void synch();
    void open(const std::string& folder);
    void evtPB_Browse();
    void evtPB_Now(qozEvent& event);
    // The copy itself once its source and target passed their checks.
    void copyLibraries(int from, int to);
    void refuse(unsigned text);

    qozPathesPrefsGroup& pathesGroup;
    qozDialog& dialog;
    qozRadioBtnControl* network = nullptr;
    qozRadioBtnControl* customChoice = nullptr;
    qozCheckBtnControl* replace = nullptr;
    qozDropDownControl* first = nullptr;
    qozDropDownControl* second = nullptr;
    std::string install, networkFolder, custom, allUsers, user;
    bool networkIsChecked = true, customIsChecked = false, replaceIsChecked = true;
    int32_t firstIndex = 0, secondIndex = 0;
};
