// The drafting assistant's preferences ("Drafting Assistant"): snapping on
// or off, the snap kinds, the hit radius, the percent point and the two
// angle lists, and which of two policies is kept: the settings last active
// in the snap engine (taken from it at every save, shutdown included) or
// those entered on the page. The group makes the snap engine: its maker is
// a slot that the input folder fills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/prefs.h"

// The engine's settings as the group reads and loads them.
struct SnapEngineSettings {
    uint8_t hitRadius = 12;
    double percentPoint = 0;  // a fraction, 0 to 1
    std::vector<double> alignAngles{0, 90};
    std::vector<double> creationAngles{45, -45};
    // The switches in the order of the engine's SetAllFilterOptions.
    bool enable = true, endPoint = true, midPoint = true, intersect = true, tanPerp = true, xyzAlign = true,
         curveOn = true, edgeOn = true, faceOn = true, workPlane = false, toGrid = false, planeOnly = false;
};

// What the group asks of the snap engine's folder.
struct SnapEngineUpcalls {
    // Makes the one engine (nothing when it exists); false without an engine.
    bool (*make)() = nullptr;
    // The engine's settings now; false without an engine.
    bool (*read)(SnapEngineSettings& settings) = nullptr;
    // Loads every setting into the engine.
    void (*load)(const SnapEngineSettings& settings) = nullptr;
};
SnapEngineUpcalls& PREFS_SnapEngineUpcalls();

class qozDraftAsstPrefsGroup : public qozPrefsGroup {
public:
    static constexpr const char* kSection = "Drafting Assistant";
    static constexpr uint8_t kDefaultHitRadius = 12;
    // An angle key that is missing or empty reads as this and ends its list.
    static constexpr double kEndOfList = 999;
    // A list read from a file stops here whatever the file holds.
    static constexpr size_t kMostAnglesRead = 1000;

    qozDraftAsstPrefsGroup();
    ~qozDraftAsstPrefsGroup() override;
    void Quitting() override;
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // A list read from "<name>00" upward to the first missing key; the
    // default list when the first is missing.
    std::vector<double> _ReadAngles(const char* name, const std::vector<double>& defaults) const;
    // Writes a changed list (keys 00 up, then empty keys up to the saved
    // length); true when it wrote. An unchanged list writes nothing, also
    // when every key is to be written.
    bool _SaveAngles(IniFile& file, const std::vector<double>& angles, const char* name,
                     const std::vector<double>& saved) const;

    bool lastActiveSettings = true;
    bool theseSettings = true;
    // The switches, percent point and lists as edited (hit radius: the engine's).
    SnapEngineSettings edited;
    // The lists and hit radius as last read or written.
    std::vector<double> savedAlignAngles, savedCreationAngles;
    uint8_t savedHitRadius = kDefaultHitRadius;
};
