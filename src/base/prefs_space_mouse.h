// The 3D mouse's preferences ("Space Mouse"): whether the device drives the
// views, the four inverted motions and the three sensitivities. The group
// hands every value to the device link through one slot that the
// application fills, so the device runs only when the group says so.
#pragma once

#include <cstdint>

#include "base/prefs.h"

// The values the link receives, in the order of the keys.
enum SpaceMouseSetting : short {
    SM_Enable = 0,  // 1 on (the link starts), 0 off (it stops)
    SM_InvertRotation,
    SM_InvertZoom,
    SM_InvertXPan,
    SM_InvertYPan,
    SM_OrbitalSensitivity,
    SM_PanSensitivity,
    SM_ZoomSensitivity,
    SM_SettingCount
};

struct SpaceMouseUpcalls {
    // Hands one value to the device link (made when it does not exist yet).
    void (*apply)(SpaceMouseSetting setting, double value) = nullptr;
};
SpaceMouseUpcalls& PREFS_SpaceMouseUpcalls();

class qozSpaceMousePrefsGroup : public qozPrefsGroup {
public:
    static constexpr const char* kSection = "Space Mouse";

    struct Values {
        bool enable = false;
        bool invertRotation = false, invertZoom = false, invertXPan = false, invertYPan = false;
        double orbitalSensitivity = 0.1, panSensitivity = 0.05, zoomSensitivity = 0.05;
    };

    qozSpaceMousePrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    Values edited;
    Values saved;
};
