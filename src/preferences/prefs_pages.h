// The pages of the Local, Mouse, Select and Unit preference groups. Each
// page edits a working copy of its group's values; saving the page hands
// them to the group, which writes what changed.
#pragma once

#include <memory>
#include <string>

#include "base/prefs.h"
#include "preferences/prefs_dialog.h"
#include "ui/standard_controls.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozRadioBtnControl;
class qozRadioBtnSet;
class qozSliderControl;

// Creates the page of a group (the store's page slot); groups without a
// page add none.
void PREFS_AddPage(qozPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);

// The controls hold the user's edits; the working copy catches up with them only when a save
// succeeds. The group is held by reference and must outlive the page.
class qozUnitPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kUnitId = 200, kDigitsId = 201, kAnglesId = 202;

    qozUnitPrefsPage(qozUnitPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

private:
    void synch();

    qozUnitPrefsGroup& unitGroup;
    qozDialog& dialog;
    qozDropDownControl* units = nullptr;
    qozCheckBtnControl* angles = nullptr;
    // The same values as FactorySettings() sets; the constructor replaces them with the group's.
    int16_t unitType = 1, digits = 3, decimalAngles = 0;
};

class qozLocalPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kCommaId = 900, kLanguageId = 901, kLanguageLabelId = 902, kNoteId = 903,
                              kNote2Id = 904;

    qozLocalPrefsPage(qozLocalPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

private:
    void synch();

    qozLocalPrefsGroup& localGroup;
    qozCheckBtnControl* comma = nullptr;
    qozDropDownControl* language = nullptr;
    int16_t commaAsDecimal = 0;
    // The language last loaded from the group or accepted by it, which can differ from the one now
    // selected in the list.
    std::string chosen;
};

class qozMousePrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kInvertId = 1701;

    qozMousePrefsPage(qozMousePrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

private:
    qozMousePrefsGroup& mouseGroup;
    qozCheckBtnControl* invert = nullptr;
    // The state last loaded or reset, not the live one: the check box holds that.
    bool value = false;
};

// The only page here that handles events itself, because its swatch is painted by hand and its
// slider takes effect while it moves. The remaining choices stay in their controls until the page
// is saved.
class qozSelectPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kPickSizeId = 700, kAmbPopupId = 702, kColorButtonId = 703, kColorNameId = 704,
                              kWeightId = 705, kTransparencyTextId = 706, kTransparencyId = 707, kEntireId = 708,
                              kCrossingId = 709;

    qozSelectPrefsPage(qozSelectPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    // Declared so that it can be defined where qozRadioBtnSet is a complete class, which the
    // unique_ptr member needs.
    ~qozSelectPrefsPage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;
    void _OnPaint() override;

    // In dialog coordinates, not relative to the page.
    const qozRect& SwatchRect() const { return swatch; }
    const RGB8& PageColour() const { return colour; }

private:
    // Fills the controls from the working copy and also sends the transparency to the group.
    void synch();
    void updateColorName();
    void showTransparency(int value);
    void evtBTN_SelectColor(qozEvent& event);
    void evtSLD_SelectIntensity(qozEvent& event);

    qozSelectPrefsGroup& selectGroup;
    qozDialog& dialog;
    qozRect swatch{};
    // No control holds the colour, so this member is the only place where an unsaved choice is
    // kept.
    RGB8 colour{255, 0, 0};
    int16_t nameTracking = 1, ambPopup = 1, entireExtents = 1, pickBoxSize = 8, selectSize = 1;
    // Whole steps on the slider's range of 0 to 100, where 0 is shown as "Off".
    int transparency = 0;
    // The constructor creates these controls, and the methods then use most of them without a null
    // test, so each must exist before the first synch().
    qozDropDownControl* pickSizes = nullptr;
    qozDropDownControl* weights = nullptr;
    qozCheckBtnControl* amb = nullptr;
    qozSliderControl* slider = nullptr;
    qozRadioBtnControl* entire = nullptr;
    qozRadioBtnControl* crossing = nullptr;
    std::unique_ptr<qozRadioBtnSet> boxRule;
};
