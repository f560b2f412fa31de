// The program's message box and the alert calls built on it.
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "platform/controls.h"
#include "platform/launching.h"
#include "platform/system_info.h"
#include "ui/dialog_buttons.h"
#include "ui/standard_controls.h"
#include "ui/system_dialogs.h"

namespace {

// Numbered strings of the box.
constexpr unsigned kOkString = 128;
constexpr unsigned kCancelString = 129;
constexpr unsigned kDefaultTitleString = 752;
constexpr unsigned kFileErrorTitleString = 810;
constexpr unsigned kNoString = 2379;
constexpr unsigned kYesString = 2380;
constexpr unsigned kSaveChangesString = 3988;
constexpr unsigned kFileErrorString = 5883;
constexpr unsigned kDoNotShowString = 5954;

constexpr short kMessageBoxIniFile = 35;
constexpr short kSettingsFolder = 2;
constexpr const char* kDoNotShowEntry = "DoNotShow";
constexpr const char* kDefaultAnswerEntry = "DefaultAnswer";

// Layout values of the box, recomputed before every box (window pixels).
short DlgWd, DlgHt, dlgctr, textwd, textht, btnwd, btnht, btntop;
// One set serves every box, so these numbers hold only until the next RegenSizes call. Code that
// needs them longer must copy them, as the box does into its layout member.
short base_border_margin, vertical_border_margin, horizontal_border_margin, iconwd, iconht;

// Longest-line rules: up to this many characters the text keeps its
// narrowest width; past it each character widens the box.
constexpr size_t kNarrowLine = 35;
constexpr short kNarrowWidth = 200;
constexpr short kPixelsPerChar = 5;
constexpr short kMaxTextWidth = 800;
constexpr short kPixelsPerLine = 12;
constexpr short kTextExtra = 36;
constexpr short kMaxTextHeight = 600;
// The tallest text a box grows to when its lines wrap.
constexpr short kMaxWrappedHeight = 640;

// The line count and the longest line's length; a later line is measured
// from the carriage return that starts it, that return included.
void GetStringWidthHeight(const char* text, size_t& lines, size_t& longest)
{
    // A null or empty text counts as one line of length 0. Only a carriage return starts a line; a
    // line feed is counted like any other character. "ab\rcde" gives 2 lines and a longest of 4,
    // since the return belongs to the second line.
    lines = 1;
    longest = 0;
    size_t start = 0, i = 0;
    for (; text && text[i]; ++i) {
        if (text[i] == '\r') {
            longest = std::max(longest, i - start);
            start = i;
            ++lines;
        }
    }
    // The last line has no return after it, so it is measured here, after the loop.
    longest = std::max(longest, i - start);
}

void RegenSizes(const char* text, bool withCheckBox)
{
    base_border_margin = 5;
    vertical_border_margin = 5;
    horizontal_border_margin = 10;
    btnwd = 75;
    btnht = 23;
    iconwd = 32;
    iconht = 32;
    size_t lines = 0, longest = 0;
    GetStringWidthHeight(text, lines, longest);
    // The two rules nearly meet: 35 characters give 200 pixels, and 36 give 36 * 5 + 20 = 200 as
    // well. From 156 characters on, the width stays at 800.
    textwd = longest <= kNarrowLine
                 ? kNarrowWidth
                 : short(std::min<size_t>(longest * kPixelsPerChar + 20, size_t(kMaxTextWidth)));
    // One line gives 12 + 36 = 48 pixels; the cap of 600 is reached at 47 lines. The minimum is
    // taken as size_t, before the cast, so a very long text cannot overflow the short.
    textht = short(std::min<size_t>(lines * kPixelsPerLine + kTextExtra, size_t(kMaxTextHeight)));
    // The text control starts 15 pixels down, so 20 leaves a gap of 5 below it. With the check
    // box, which takes the 25 pixels after that gap, 50 leaves the same gap above the buttons.
    // Keep these numbers in step with the rectangles in the constructor.
    btntop = short(textht + (withCheckBox ? 50 : 20));
    DlgWd = short(textwd + 57);
    DlgHt = short(btntop + 28);
    dlgctr = short(DlgWd / 2);
}

// The flag word also carries other bits, such as the second-default one, so the button set has to
// be masked out before it is compared.
short buttonSet(short boxFlags) { return short(boxFlags & MSGBOX_BUTTON_SET); }
bool hasSecondButton(short boxFlags) { return buttonSet(boxFlags) == MSGBOX_OK_CANCEL || buttonSet(boxFlags) == MSGBOX_YES_NO; }

std::string messageBoxIni() { return FILE_BuildIniFile(kSettingsFolder, kMessageBoxIniFile); }

// The counted size leaves room for a few lines; a text whose long lines wrap
// into more than that makes the box taller, so that none of it is cut off.
void growToWrappedText(const char* text)
{
    // This must equal the width of the text control, which is inset by the horizontal margin on
    // both sides; otherwise the lines would wrap differently from what is measured here.
    const short width = short(DlgWd - 2 * horizontal_border_margin);
    const short needed = std::min(SYS_StaticTextHeight(text, width), kMaxWrappedHeight);
    if (needed <= textht)
        return;
    // Buttons and frame move down by the same amount as the text grows, which keeps the gaps. The
    // width, and with it dlgctr, stays as it was.
    const short extra = short(needed - textht);
    textht = needed;
    btntop = short(btntop + extra);
    DlgHt = short(DlgHt + extra);
}

// Besides returning the frame, this fills the shared layout values. The constructor calls it while
// initializing its base class, so the layout member and the control rectangles, which come later,
// can read them.
qozRect frameOf(const char* text, bool withCheckBox)
{
    RegenSizes(text, withCheckBox);
    growToWrappedText(text);
    return {0, 0, DlgWd, DlgHt};
}

} // namespace

// Gives the size by character count only, without the growth for wrapped lines, so a box with long
// lines may be taller than this. It also overwrites the shared layout values.
qozMessageBoxLayout MSGBOX_RegenSizes(const char* text, bool withCheckBox)
{
    RegenSizes(text, withCheckBox);
    return {textwd, textht, btntop, DlgWd, DlgHt, dlgctr};
}

// Title and text are kept as pointers and read again when the dialog starts, so the caller's
// strings must live until the box has closed. The text control is created with a placeholder, and
// the init event puts in the real message.
qozMessageBoxDlgC::qozMessageBoxDlgC(qozDialog* parentDialog, const char* messageText, const char* titleText,
                                     short flagsWord, bool checkBox, unsigned data, unsigned dialogFlags)
    : qozDialog(parentDialog, SYS_OID_DIALOG, ISTR_Text(kDefaultTitleString).c_str(), frameOf(messageText, checkBox),
                dialogFlags, data, "MessageBox"),
      title(titleText), text(messageText), boxFlags(flagsWord), withCheckBox(checkBox),
      layout{textwd, textht, btntop, DlgWd, DlgHt, dlgctr}
{
    const bool yesNo = buttonSet(boxFlags) == MSGBOX_YES_NO;
    const bool two = hasSecondButton(boxFlags);
    defaultTitle = ISTR_Text(kDefaultTitleString);
    firstLabel = ISTR_Text(yesNo ? kYesString : kOkString);
    if (two)
        secondLabel = ISTR_Text(yesNo ? kNoString : kCancelString);
    const short textTop = short(vertical_border_margin + 2 * base_border_margin);
    const short textBottom = short(textTop + textht);
    AddControl(new qozTextControl(this, kTextId, 1, "Put your text here",
                                  {horizontal_border_margin, textTop, short(DlgWd - horizontal_border_margin),
                                   textBottom}));
    if (withCheckBox)
        AddControl(new qozCheckBtnControl(this, kDoNotShowId, 0, ISTR_Text(kDoNotShowString).c_str(),
                                          {horizontal_border_margin, short(textBottom + 5),
                                           short(DlgWd - horizontal_border_margin), short(textBottom + 30)}));
    const bool secondDefault = (boxFlags & MSGBOX_SECOND_DEFAULT) != 0;
    // With two buttons each moves 37 + 5 = 42 pixels from the centre. In the narrowest box (width
    // 257, centre 128) the first spans 49 to 124 and the second 133 to 208. A single button stays
    // centred.
    const short shift = two ? short(btnwd / 2 + base_border_margin) : 0;
    const short left = short(dlgctr - btnwd / 2);
    qozRect button{left, btntop, short(left + btnwd), short(btntop + btnht)};
    qozRect first = button, second = button;
    first.OffsetBy(short(-shift), 0);
    second.OffsetBy(shift, 0);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, secondDefault ? 0 : 1, firstLabel.c_str(), first));
    if (two) {
        auto* declining = new qozPushBtnControl(this, SYS_OID_CANCEL, secondDefault ? 1 : 0, secondLabel.c_str(), second);
        AddControl(declining);
        // "No" answers the question: Escape, which only cancels, leaves it.
        if (yesNo)
            SYS_SetCancelBtn(declining->GetSysObj(), false);
    }
}

qozMessageBoxDlgC::~qozMessageBoxDlgC() { SavePosition(); }

bool qozMessageBoxDlgC::IsDoNotShowChecked() const
{
    if (!withCheckBox)
        return false;
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kDoNotShowId));
    return box && box->IsChecked() == 1;
}

// Only the two buttons and the dialog itself are handled. Clicks on the check box need no handler,
// because its state is read after the box has closed.
void qozMessageBoxDlgC::DispatchEvent(unsigned eventId, qozEvent& event)
{
    switch (eventId) {
    case SYS_OID_OK: evtSYS_OID_OK(eventId, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(eventId, event); return;
    case SYS_OID_DIALOG: evtDLG_MessageBox(eventId, event); return;
    default: return;
    }
}

void qozMessageBoxDlgC::evtSYS_OID_OK(unsigned, qozEvent& event) { DLG_EndOnPush(*this, event, 1); }

void qozMessageBoxDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    DLG_EndOnPush(*this, event, 0);
}

void qozMessageBoxDlgC::evtDLG_MessageBox(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT)
        return;
    const char* shownTitle = title ? title : defaultTitle.c_str();
    qozControl* label = FindControl(kTextId);
    // Without a message there is nothing to ask, so the box ends with 0, the same answer as Cancel
    // or No.
    if (!label || !text) {
        Terminate(0);
        return;
    }
    MoveCenter(0);
    SetTitle(shownTitle);
    SetControlText(kTextId, text);
    // The default button holds the focus, so that Space answers as Return
    // does (the check box is reached with Tab).
    const bool secondDefault = (boxFlags & MSGBOX_SECOND_DEFAULT) != 0 && hasSecondButton(boxFlags);
    // The second button gets the focus only if the box has one; a single-button box with the
    // second-default flag focuses its OK button.
    if (qozControl* button = FindControl(secondDefault ? SYS_OID_CANCEL : SYS_OID_OK)) {
        button->SetFocus(true);
        if (auto* init = dynamic_cast<qozEventDlg*>(&event))
            init->focusSet = 1;
    }
}

// ---------------------------------------------------------------- running a box

namespace {

short runBox(const char* text, const char* title, short boxFlags, bool withCheckBox, bool* doNotShow)
{
    qozMessageBoxDlgC box(nullptr, text, title, boxFlags, withCheckBox, 0, QOZ_DLG_MODAL);
    // Every result other than 1 counts as 0, so callers see just two answers. The check box must
    // be read while the box object still exists, hence before the return.
    short result = box.Manage() == 1 ? 1 : 0;
    if (doNotShow)
        *doNotShow = box.IsDoNotShowChecked();
    return result;
}

} // namespace

short DLG_MessageBox(const char* text, const char* title, short boxFlags)
{
    if (!text)
        return 0;
    return runBox(text, title, boxFlags, false, nullptr);
}

// Remembers the answer under the key. If the user ticks the check box and presses No, DoNotShow is
// stored as true and DefaultAnswer as false, and the next call returns 0 without a box. The stored
// setting is looked up before the null check, so a suppressed question is answered even without a
// text.
short DLG_MessageBox(const char* text, const char* title, short boxFlags, const std::string& key)
{
    const std::string path = messageBoxIni();
    {
        const IniFile ini(path, false);
        if (ini.GetBool(key.c_str(), kDoNotShowEntry, false)) {
            // The whole flag word is compared here, not just the button set: a word with any
            // further bit takes the stored answer instead.
            if (boxFlags == MSGBOX_OK)
                return 0;
            return ini.GetBool(key.c_str(), kDefaultAnswerEntry, false) ? 1 : 0;
        }
    }
    if (!text)
        return 0;
    bool doNotShow = false;
    const short result = runBox(text, title, boxFlags, true, &doNotShow);
    if (doNotShow) {
        IniFile ini(path, true);
        ini.PutBool(key.c_str(), kDoNotShowEntry, true);
        ini.PutBool(key.c_str(), kDefaultAnswerEntry, result != 0);
    }
    return result;
}

// ---------------------------------------------------------------- alerts

namespace {

// The flag word of each alert type; a type not listed is a note.
struct AlertRow {
    short type;
    short boxFlags;
};
// Types 1 and 3 share the word used for a note, so only 2 and 4 change anything.
constexpr AlertRow kAlertFlags[] = {{1, 769}, {2, 260}, {3, 769}, {4, 513}};
constexpr short kNoteFlags = 769;

constexpr size_t kMaxMessage = 255;

} // namespace

short SYS_AlertDialog(short type, const char* text, const char* title)
{
    // No box opens during a repaint; the caller gets 0, as if the alert had been declined.
    if (globals && globals->isRepainting)
        return 0;
    short boxFlags = kNoteFlags;
    for (const AlertRow& row : kAlertFlags)
        if (row.type == type)
            boxFlags = row.boxFlags;
    return DLG_MessageBox(text, title, boxFlags);
}

short SYS_VerifyDlg(const char* first, const char* second)
{
    char text[kMaxMessage + 1];
    // Text beyond 255 characters is cut off. A null part becomes empty but the space stays, so a
    // null first part gives a message with a leading blank.
    std::snprintf(text, sizeof text, "%s %s", first ? first : "", second ? second : "");
    return DLG_MessageBox(text, "Verify", MSGBOX_OK);
}

short SYS_FileErrorDialog(const char* title)
{
    const std::string message = ISTR_Text(kFileErrorString);
    const std::string fallback = title ? std::string() : ISTR_Text(kFileErrorTitleString);
    // The return value is 1 even if the alert was held back by a repaint.
    SYS_AlertDialog(1, message.c_str(), title ? title : fallback.c_str());
    return 1;
}

MessageBoxHooks& MSGBOX_Hooks()
{
    static MessageBoxHooks hooks;
    return hooks;
}

// The choice comes back through answer, which may be null: 1 for Yes, 2 for No, 4 for Cancel or a
// pending quit. The return value is 1 in every case and says nothing about the choice.
short SYS_SaveChanges(unsigned char* answer, const FileNameSpec& file)
{
    const std::string message = " " + file.name.substr(0, kMaxMessage);
    const std::string headline = ISTR_Text(kSaveChangesString);
    const std::string no = ISTR_Text(kNoString);
    const std::string yes = ISTR_Text(kYesString);
    const std::string cancel = ISTR_Text(kCancelString);
    auto alert = MSGBOX_Hooks().modalMessageBox ? MSGBOX_Hooks().modalMessageBox : SYS_ModalMessageBox;
    // Buttons: 1 the confirming (Yes), 2 the declining (No), 3 the third (Cancel).
    const short hit = alert(message.c_str(), headline.c_str(), no.c_str(), yes.c_str(), cancel.c_str());
    // Yes is the starting value, so a button number other than 2 or 3 also counts as Yes and does
    // not discard the changes.
    unsigned char result = 1;
    // A request to quit that ended the question answers neither Yes nor No
    // for the user: nothing is discarded, and the quit asks again.
    if (SYS_QuitRequested())
        result = 4;
    else if (hit == 2)
        result = 2;
    else if (hit == 3)
        result = 4;
    if (answer)
        *answer = result;
    return 1;
}

// Fills only empty slots, so a handler installed earlier stays in place and a second call changes
// nothing.
void MSGBOX_InstallHooks()
{
    using Box = short (*)(const char*, const char*, short);
    // DLG_MessageBox is overloaded; the cast picks the form without a key.
    const Box box = static_cast<Box>(DLG_MessageBox);
    if (!BASE_Upcalls().messageBox)
        BASE_Upcalls().messageBox = box;
    if (!DLGC_Hooks().messageBox)
        DLGC_Hooks().messageBox = box;
    if (!BASE_Upcalls().lowMemoryDialog)
        BASE_Upcalls().lowMemoryDialog = [] { SYS_LowMemoryDialog(); };
}
