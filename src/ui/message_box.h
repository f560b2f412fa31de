// The program's message box: a modal framework dialog sized to its text, with
// one or two push buttons and, on request, a check box with which the user
// declines to see the message again (the answer is then remembered in
// "MessageBox.ini"). SYS_AlertDialog and the small wrappers below are how the
// rest of the program shows a message; MSGBOX_InstallHooks makes this box the
// one behind the lower folders' message-box hooks.
#pragma once

#include <string>

#include "ui/dialog.h"

struct FileNameSpec;

// The flag word of a message box: bits 0-6 the button set, bit 7 makes the
// second button the default; higher bits are carried and change nothing.
enum qozMessageBoxFlags : short {
    MSGBOX_OK = 1,            // one button, string 128
    MSGBOX_OK_CANCEL = 2,     // strings 128 and 129
    MSGBOX_YES_NO = 4,        // strings 2380 and 2379
    MSGBOX_BUTTON_SET = 0x7F,
    MSGBOX_SECOND_DEFAULT = 0x80,
};

// The sizes of a box, all in window pixels.
struct qozMessageBoxLayout {
    short textWidth = 0;
    short textHeight = 0;
    short buttonsTop = 0;
    short width = 0;
    short height = 0;
    short centre = 0;
};

// Sizes a box to its text: lines end at carriage returns; the longest line's
// character count sets the width and the line count the height. A box made
// for a text whose wrapped lines need more height is taller than this.
qozMessageBoxLayout MSGBOX_RegenSizes(const char* text, bool withCheckBox);

class qozMessageBoxDlgC : public qozDialog {
public:
    static constexpr unsigned kTextId = 101;
    static constexpr unsigned kDoNotShowId = 102;

    // The text and title are borrowed and must outlive the box; a null title
    // shows string 752. `userData` and `dialogFlags` go to qozDialog.
    qozMessageBoxDlgC(qozDialog* parent, const char* text, const char* title, short boxFlags, bool withCheckBox,
                      unsigned userData, unsigned dialogFlags);
    ~qozMessageBoxDlgC() override;

    bool IsDoNotShowChecked() const;
    short GetBoxFlags() const { return boxFlags; }
    const qozMessageBoxLayout& GetLayout() const { return layout; }

    void DispatchEvent(unsigned id, qozEvent& event) override;

private:
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_MessageBox(unsigned id, qozEvent& event);

    const char* title;
    const char* text;
    short boxFlags;
    bool withCheckBox;
    qozMessageBoxLayout layout;
    // Copies of the table's texts shown on the box.
    std::string defaultTitle;
    std::string firstLabel;
    std::string secondLabel;
};

// Shows the box; 1 when its confirming (first) button ended it, else 0. A
// null text shows nothing.
short DLG_MessageBox(const char* text, const char* title, short boxFlags);
// The same, remembering per message key in "MessageBox.ini" that the user
// asked not to see the message again, with the answer given then.
short DLG_MessageBox(const char* text, const char* title, short boxFlags, const std::string& key);

// Alert types 1, 3 and others: one button; 4: one button; 2: Yes and No.
// 1 for the first button; 0 at once while the 3-D drawing flag is set.
short SYS_AlertDialog(short type, const char* text, const char* title);
// "first second" in a note titled "Verify".
short SYS_VerifyDlg(const char* first, const char* second);
// The generic file error under a title (string 810 for none); returns 1.
short SYS_FileErrorDialog(const char* title);
// Asks whether to save the document: answer 1 save, 2 do not save, 4 cancel.
// Returns 1.
short SYS_SaveChanges(unsigned char* answer, const FileNameSpec& file);

// The platform's three-button alert behind SYS_SaveChanges (tests answer it).
struct MessageBoxHooks {
    short (*modalMessageBox)(const char* message, const char* title, const char* cancel, const char* ok,
                             const char* other) = nullptr;
};
MessageBoxHooks& MSGBOX_Hooks();

// Puts this box behind the message-box hooks of the base services and of the
// framework (qozDialog::ShowMsgBox), and the low-memory box behind the base
// services' hook, where they are still empty.
void MSGBOX_InstallHooks();
