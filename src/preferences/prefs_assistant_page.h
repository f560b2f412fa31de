// The Drafting Assistant page: the hit radius, the policy (the settings
// last active in the snap engine, or these), the angle lists, the percent
// point and the snap kinds.
#pragma once

#include <memory>

#include "base/prefs_assistant.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozRadioBtnControl;
class qozRadioBtnSet;

class qozDraftAsstPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kHitRadiusLabelId = 300, kHitRadiusId = 301, kAlignLabelId = 302, kAlignId = 303,
                              kCreationLabelId = 304, kCreationId = 305, kPercentLabelId = 306, kPercentId = 307,
                              kLastSettingsId = 308, kTheseSettingsId = 309, kEnableId = 310;
    // The snap kinds' boxes 311 to 321 follow Enable in the order of the
    // group's switches.
    static constexpr int kSwitches = 12;

    qozDraftAsstPrefsPage(qozDraftAsstPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    ~qozDraftAsstPrefsPage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

private:
    void synch();
    void setSwitches(const SnapEngineSettings& from);

    qozDraftAsstPrefsGroup& draftGroup;
    qozDialog& dialog;
    qozRadioBtnControl* last = nullptr;
    qozRadioBtnControl* these = nullptr;
    std::unique_ptr<qozRadioBtnSet> policy;
    qozCheckBtnControl* boxes[kSwitches] = {};
    SnapEngineSettings values;
};
