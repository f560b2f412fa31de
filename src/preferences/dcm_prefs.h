// The constraint colour preferences ("DCM"): the four colours of constrained
// sketch geometry by state and the constraint layer switch. The constraint
// module holds the current values; the group loads them into it at start-up
// and writes back what differs from the file when it saves.
#pragma once

#include "base/prefs.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;

class qozDCMPrefsGroup : public qozPrefsGroup {
public:
    static constexpr RGB8 DefOverRgb{200, 200, 0};
    static constexpr RGB8 DefUnderRgb{0, 0, 255};
    static constexpr RGB8 DefFullyRgb{0, 255, 0};
    static constexpr RGB8 DefFixedRgb{125, 125, 125};

    qozDCMPrefsGroup();
    void RestoreSettings() override;
    void SaveSettings() override;
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;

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

// The page of the constraint colours: per state a colour button, its swatch
// and the colour's name, and the constraint layer switch. It edits working
// copies; saving the page hands them to the constraint module.
class qozDCMPrefsPage : public qozPrefsCtlPage {
public:
    // The k-th state's button is kPickFirstId + 2k, its name kPickFirstId + 2k + 1.
    static constexpr unsigned kPickFirstId = 1000, kShowId = 1008;

    qozDCMPrefsPage(qozDCMPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;
    void _OnPaint() override;

    // Over, under, fully defined and fixed, as the page shows them.
    const RGB8* Working() const { return working; }
    short WorkingShow() const { return show; }

private:
    void showName(int k);
    void synch();

    qozDCMPrefsGroup& dcmGroup;
    qozDialog& dialog;
    qozCheckBtnControl* showBox = nullptr;
    qozRect swatches[4]{};
    RGB8 working[4];
    short show = 0;
};

// Adds the group to the store in the editions with associativity.
void PREFS_AddDCMGroup(UserPrefs& store);
