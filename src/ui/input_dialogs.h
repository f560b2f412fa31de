// Small modal dialogs that ask for one value: a line of text or a number
// (qozInputStrDlgC, run by DLG_InputStr) and a point of three coordinates
// (qozInputXYZDlgC, run by DLG_InputXYZ). Each returns 1 when OK ended it;
// Cancel leaves every output as it was.
#pragma once

#include <string>

#include "ui/dialog.h"

class qozInputStrDlgC : public qozDialog {
public:
    static constexpr unsigned kGroupId = 101;
    static constexpr unsigned kEditId = 102;

    // `text` is the caller's buffer of at least maxLength + 1 bytes: shown at
    // the start, written only on OK.
    qozInputStrDlgC(qozDialog* parent, const char* prompt, char* text, short maxLength, unsigned userData,
                    unsigned dialogFlags);
    ~qozInputStrDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

private:
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_InputStr(unsigned id, qozEvent& event);

    // A copy: callers pass the text of a temporary string.
    std::string prompt;
    char* text;
    short maxLength;
    bool hasParent;
};

class qozInputXYZDlgC : public qozDialog {
public:
    static constexpr unsigned kXId = 102;
    static constexpr unsigned kYId = 103;
    static constexpr unsigned kZId = 104;
    static constexpr unsigned kPromptId = 105;

    qozInputXYZDlgC(const char* prompt, double& x, double& y, double& z, unsigned userData, unsigned dialogFlags);
    ~qozInputXYZDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

private:
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_InputXYZ(unsigned id, qozEvent& event);

    std::string prompt;
    double& x;
    double& y;
    double& z;
};

// A number, typed as an expression; 1 and the value set only when OK ended
// the dialog and the text evaluated.
short DLG_InputStr(const char* prompt, double& value);
// A whole number; 1 and the value set only when OK ended it and a number was read.
short DLG_InputStr(const char* prompt, short& value);
// A point; 1 when OK ended it, each coordinate whose box reads as a number set.
short DLG_InputXYZ(const char* prompt, double& x, double& y, double& z);

// One number asked of the user (the view scale, construction-plane, surface
// option, slope and palette value commands): with a value, the number
// dialog, then a wait until the mouse button is up; the dialog's result.
// Without a value no dialog shows and the answer is 0. The two limits are
// not used.
short Calc(const char* prompt, double low, double high, double* value);
