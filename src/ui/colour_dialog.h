// The colour picker of the platform layer: a small modal dialog of three
// components from 0 to 255, opened on the colour given, with the caller's
// prompt under them.
#pragma once

#include "ui/dialog.h"

struct RGB8;

class qozColourDlgC : public qozDialog {
public:
    static constexpr unsigned kRedId = 102;
    static constexpr unsigned kGreenId = 103;
    static constexpr unsigned kBlueId = 104;
    static constexpr unsigned kPromptId = 105;

    qozColourDlgC(const char* prompt, RGB8& colour, unsigned dialogFlags);
    ~qozColourDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The value typed into a component field: a whole number 0 to 255, else
    // false (the component keeps its value).
    static bool ComponentOfText(double typed, unsigned char* component);

private:
    const char* prompt;
    RGB8& colour;
};

// Asks for a colour starting from `colour`; true with the chosen colour when
// the user confirmed, false (the colour untouched) on Cancel.
bool DLG_PickColour(RGB8* colour, const char* prompt);
