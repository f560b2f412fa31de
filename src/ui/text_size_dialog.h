// The text size dialog: a text height or pen weight typed with its unit
// ("12 pt", "10 mm", "3 mod") or chosen from a list of units. A positive
// height is a size in points; a negative one a size in model units (inches),
// negated.
#pragma once

#include <string>

#include "ui/dialog.h"

class qozFontSizeDlgC : public qozDialog {
public:
    static constexpr unsigned kSizeId = 101;
    static constexpr unsigned kUnitsId = 104;

    qozFontSizeDlgC(double* height, const char* text, unsigned userData, unsigned dialogFlags);
    ~qozFontSizeDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    short GetEditedUnit() const { return editedUnit; }
    short GetChosenPosition() const { return chosenPos; }

private:
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_FontSize(unsigned id, qozEvent& event);
    void evtES_Size(unsigned id, qozEvent& event);
    void evtDD_Units(unsigned id, qozEvent& event);
    void listChanged(short position);
    void showValue();
    void selectPosition(short position);

    double* height;
    short editedUnit;
    short chosenUnit;
    short chosenPos = 0;
    short lastUserPos = 0;
    double internalValue;
    float shownValue = 0;
    std::string lastSetText;
    bool watchChanges = true;
};

// Runs the text size dialog on a height; a non-empty title replaces the
// window's. 1 for OK with the height written back.
short DLG_FontSize(double* height, char* text, const char* title);
short DLG_FontSize(float* height, char* text, const char* title);
