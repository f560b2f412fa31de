/*
 * Shows formatted log lines in a list window and feeds that window from the log. The appender
 * drops messages below its threshold, formats the rest and hands the text to the dialog, which
 * flattens it to a single list line, removes lines from the top to stay within its maximum and
 * scrolls to the end. Button, list and resize events come back through DispatchEvent to the same
 * dialog methods. Two file-level pointers name the dialog and the appender made last, and each is
 * cleared when the object it names is destroyed.
 */
#include "ui/message_log_dialog.h"

#include <sstream>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitleString = 3580;
constexpr unsigned kClearString = 3583;
constexpr short kMinWidth = 352;
constexpr short kMinHeight = 177;
constexpr short kAppFolder = 2;

// Set by the appender's constructor, so a dialog made on its own does not become the one
// MSGLOG_ForceShow brings up.
qozMsgLogDlgC* pDlg = nullptr;
qozMsgLogAppender* pLog = nullptr;

} // namespace

qozMsgLogDlgC::qozMsgLogDlgC(unsigned flags)
    : qozDialog(kDialog, ISTR_Text(kTitleString).c_str(), {50, 50, 519, 286}, flags, 0, "Message Log")
{
    SetSizeLimits(kMinWidth, kMinHeight, 0, 0);
    qozRect client;
    GetBounds(client);
    // Both rectangles must be computed before the controls below are made from them.
    _CalcCtlBounds(client.Height(), client.Width());
    list = new qozListControl(this, kList, 0, listBounds);
    AddControl(list);
    AddControl(new qozPushBtnControl(this, kClear, 0, ISTR_Text(kClearString).c_str(), buttonBounds));
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_TOP_LEFT, 0);
    _SyncEnable();
}

qozMsgLogDlgC::~qozMsgLogDlgC()
{
    SavePosition();
    if (pDlg == this)
        pDlg = nullptr;
}

unsigned qozMsgLogDlgC::LineCount() const
{
    unsigned count = 0;
    return list && list->GetItemCount(&count) ? count : 0;
}

std::string qozMsgLogDlgC::Line(unsigned index) const
{
    char text[1024] = {};
    // An index the list refuses gives an empty string, just as an empty line does.
    if (!list || !list->GetItem(index, text, sizeof text))
        return {};
    return text;
}

void qozMsgLogDlgC::AddString(const char* text)
{
    if (!list)
        return;
    if (maxSize)
        while (LineCount() >= maxSize && LineCount() > 0)
            _MsgBtnDelete(0);
    std::string line;
    // A null text still adds an empty line. A line end is dropped without a blank in its place, so
    // "a\r\nb" is listed as "ab".
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\t')
            line += ' ';
        else if (*p != '\r' && *p != '\n')
            line += *p;
    }
    unsigned before = LineCount();
    list->AddItem(line.c_str());
    list->SetTopItem(before + 1); // the list keeps the top line in range
    _SyncEnable();
}

void qozMsgLogDlgC::ClearMsgs()
{
    if (list)
        list->Reset();
    selected = -1;
    _SyncEnable();
}

void qozMsgLogDlgC::SetMaxSize(unsigned n)
{
    maxSize = n;
    if (!n)
        return;
    while (LineCount() > n) {
        _MsgBtnDelete(0);
        // The selection follows its line up; a selected top line is gone.
        selected = selected > 0 ? selected - 1 : -1;
    }
}

void qozMsgLogDlgC::_DeleteListItem(unsigned index)
{
    if (list)
        list->DeleteItem(index);
}

void qozMsgLogDlgC::_MsgBtnDelete(unsigned index)
{
    if (index == unsigned(-1) || !list)
        return;
    unsigned top = 0;
    bool haveTop = list->GetTopItem(&top) != 0;
    _DeleteListItem(index);
    if (haveTop && top >= index && top > 0)
        list->SetTopItem(top - 1);
}

void qozMsgLogDlgC::_MsgSelChange()
{
    unsigned index = 0;
    selected = list && list->GetCurItem(&index) && index != QOZ_LIST_NONE ? long(index) : -1;
    _SyncEnable();
}

void qozMsgLogDlgC::_SyncEnable() { EnableControl(kClear, LineCount() > 0 ? 1 : 0); }

void qozMsgLogDlgC::_CalcCtlBounds(short height, short width)
{
    // A client area 400 wide and 200 high gives the list {5, 5, 390, 163}. The button is (400 -
    // 50) / 4 = 87 wide and centred, {157, 174, 243, 195}, with right and bottom inclusive.
    listBounds = {5, 5, short(width - 10), short(height - 37)};
    short b = short((width - 50) / 4);
    short left = short(width / 2 - b / 2);
    buttonBounds = {left, short(height - 26), short(left + b - 1), short(height - 5)};
}

void qozMsgLogDlgC::_SyncCtlBounds()
{
    SetControlBounds(kList, listBounds);
    SetControlBounds(kClear, buttonBounds);
}

void qozMsgLogDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialog: evtDLG_MsgLog(event); break;
    case kList: evtLST_Messages(event); break;
    case kClear: evtBTN_Clear(event); break;
    default: break;
    }
}

void qozMsgLogDlgC::evtDLG_MsgLog(qozEvent& event)
{
    switch (event.reason) {
    case EVT_DLG_CLOSEBOX:
        Unmanage();
        event.handled = 1;
        break;
    case EVT_DLG_RESIZED: {
        auto& e = static_cast<qozEventDlg&>(event);
        _CalcCtlBounds(e.height, e.width);
        _SyncCtlBounds();
        event.handled = 1;
        break;
    }
    case EVT_DLG_INIT:
        _SyncEnable();
        event.handled = 1;
        break;
    default: break;
    }
}

void qozMsgLogDlgC::evtLST_Messages(qozEvent& event)
{
    if (event.reason == EVT_LIST_SELCHANGE) {
        _MsgSelChange();
        event.handled = 1;
    } else if (event.reason == EVT_LIST_DBLCLICK) {
        // A double click lifts the maximum: the lines already listed stay, and later ones push
        // none out.
        SetMaxSize(0);
        event.handled = 1;
    }
}

void qozMsgLogDlgC::evtBTN_Clear(qozEvent& event)
{
    if (event.reason == EVT_PUSHBTN_HIT) {
        ClearMsgs();
        event.handled = 1;
    }
}

qozMsgLogAppender::qozMsgLogAppender(Log::Level::Value level)
    : dialog(std::make_unique<qozMsgLogDlgC>(0x8000008)), threshold(level)
{
    pDlg = dialog.get();
    pLog = this;
    IniFile ini(FILE_BuildAppFile(kAppFolder, "msglog.ini"), true);
    dialog->SetMaxSize(ini.GetUINT32("Message Log", "MaxItems", 100));
    autoShow = ini.GetBool("Message Log", "AutoShow", false);
}

// The dialog is destroyed after this body, with the member that owns it; its own destructor saves
// the position and clears pDlg.
qozMsgLogAppender::~qozMsgLogAppender()
{
    if (pLog == this)
        pLog = nullptr;
}

void qozMsgLogAppender::Append(Log::ILayout& layout, const Log::Message& message)
{
    if (message.GetLevel() < threshold || !dialog)
        return;
    if (autoShow && !dialog->IsManaged())
        dialog->Manage();
    if (!dialog->IsManaged())
        return; // a hidden log keeps nothing
    // The stream is kept between calls, so both its text and its state flags are reset. With str
    // alone, a stream that had once failed would go on refusing output.
    static std::ostringstream msgstr;
    msgstr.str("");
    msgstr.clear();
    layout.Format(msgstr, message);
    dialog->AddString(msgstr.str().c_str());
}

void MSGLOG_ForceShow()
{
    if (pDlg && !pDlg->IsManaged())
        pDlg->Manage();
}
