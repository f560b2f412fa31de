// The 3D mouse page: five switches, and for each sensitivity an edit field
// and a slider that follow each other.
#pragma once

#include "base/prefs_space_mouse.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozSliderControl;

class qozSpaceMousePrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kEnableId = 1101, kInvertRotationId = 1102, kInvertZoomId = 1103,
                              kInvertXPanId = 1104, kInvertYPanId = 1105;
    // Per sensitivity (orbit, pan, zoom): the slider, its label and its edit.
    static constexpr unsigned kSliderIds[3] = {1106, 1109, 1112};
    static constexpr unsigned kEditIds[3] = {1108, 1111, 1114};

    qozSpaceMousePrefsPage(qozSpaceMousePrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

    const qozSpaceMousePrefsGroup::Values& PageValues() const { return values; }

private:
    void synch();
    double& sensitivity(int which);
    void evtSLD_Sensitivity(int which, qozEvent& event);
    void evtES_Sensitivity(int which, qozEvent& event);

    qozSpaceMousePrefsGroup& mouseGroup;
    qozDialog& dialog;
    qozCheckBtnControl* boxes[5] = {};
    qozSliderControl* sliders[3] = {};
    qozSpaceMousePrefsGroup::Values values;
    // Set while a slider's change is being shown in its edit.
    bool fromSlider[3] = {false, false, false};
};
