// The constraint colour preferences ("DCM"): the four colours of constrained
// sketch geometry by state and the constraint layer switch. The constraint
// module holds the current values; the group loads them into it at start-up
// and writes back what differs from the file when it saves.
#pragma once

#include "base/prefs.h"

class qozDCMPrefsGroup : public qozPrefsGroup {
public:
    static constexpr RGB8 DefOverRgb{200, 200, 0};
    static constexpr RGB8 DefUnderRgb{0, 0, 255};
    static constexpr RGB8 DefFullyRgb{0, 255, 0};
    static constexpr RGB8 DefFixedRgb{125, 125, 125};

    qozDCMPrefsGroup();
    void RestoreSettings() override;
    void SaveSettings() override;

    RGB8 GetOverDefined() const;
    RGB8 GetUnderDefined() const;
    RGB8 GetFullyDefined() const;
    RGB8 GetFixedDefined() const;
    void SetOverDefined(const RGB8& colour);
    void SetUnderDefined(const RGB8& colour);
    void SetFullyDefined(const RGB8& colour);
    void SetFixedDefined(const RGB8& colour);
    short GetShowConstrLayer() const;
    void SetShowConstrLayer(short show);

    // The values last read from or written to the file, by colour kind - 1.
    RGB8 savedColours[4] = {DefOverRgb, DefUnderRgb, DefFullyRgb, DefFixedRgb};
    short savedShow = 0;
};

// Adds the group to the store in the editions with associativity.
void PREFS_AddDCMGroup(UserPrefs& store);
