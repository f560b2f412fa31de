// The Skins page: the skin and the icon set, chosen from drop-downs, and the
// press-effect switch; a choice takes effect when the page is saved.
#pragma once

#include <string>

#include "base/prefs_skins.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozDropDownControl;

class qozSkinPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kSkinId = 1400, kIconsId = 1401, kSkinLabelId = 1402, kIconsLabelId = 1403,
                              kPressEffectId = 1405;

    qozSkinPrefsPage(qozSkinPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

private:
    void synch();

    qozSkinPrefsGroup& skinGroup;
    qozDropDownControl* skins = nullptr;
    qozDropDownControl* icons = nullptr;
    qozCheckBtnControl* press = nullptr;
    std::string skinName, iconsName;
    int16_t pressEffect = 0;
};
