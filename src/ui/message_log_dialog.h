// The message-log window: a modeless dialog listing formatted log lines with
// a Clear button, and the log appender that feeds it. Nothing registers the
// appender by default; a build may add it as a further target of the log
// manager to watch the log as it is written.
#pragma once

#include <sstream>
#include <memory>

#include "base/log.h"
#include "ui/dialog.h"

class qozListControl;

class qozMsgLogDlgC : public qozDialog {
public:
    enum : unsigned { kDialog = 100, kList = 102, kClear = 105 };
    explicit qozMsgLogDlgC(unsigned flags);
    ~qozMsgLogDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Appends one line (tabs become blanks, line ends are removed), dropping
    // the oldest lines beyond the maximum, and scrolls to it.
    void AddString(const char* text);
    void ClearMsgs();
    // 0 keeps every line; a lower maximum drops the oldest lines at once.
    void SetMaxSize(unsigned maxSize);
    unsigned GetMaxSize() const { return maxSize; }
    long GetSelectedIndex() const { return selected; }
    unsigned LineCount() const;
    std::string Line(unsigned index) const;

    void _DeleteListItem(unsigned index);
    void _MsgBtnDelete(unsigned index);
    void _MsgSelChange();
    void _SyncEnable();
    void _CalcCtlBounds(short height, short width);
    void _SyncCtlBounds();
    const qozRect& ListBounds() const { return listBounds; }
    const qozRect& ButtonBounds() const { return buttonBounds; }

private:
    void evtDLG_MsgLog(qozEvent& event);
    void evtLST_Messages(qozEvent& event);
    void evtBTN_Clear(qozEvent& event);

    qozListControl* list = nullptr;
    qozRect listBounds;
    qozRect buttonBounds;
    long selected = -1;
    unsigned maxSize = 0;
};

class qozMsgLogAppender : public Log::IAppender {
public:
    explicit qozMsgLogAppender(Log::Level::Value threshold);
    ~qozMsgLogAppender() override;
    void SetThreshold(Log::Level::Value threshold) override { this->threshold = threshold; }
    Log::Level::Value Threshold() const override { return threshold; }
    void Append(Log::ILayout& layout, const Log::Message& message) override;
    qozMsgLogDlgC* Dialog() const { return dialog.get(); }
    bool AutoShow() const { return autoShow; }

private:
    std::unique_ptr<qozMsgLogDlgC> dialog;
    Log::Level::Value threshold;
    bool autoShow = false;
};

// Shows the last made message-log dialog when it is hidden.
void MSGLOG_ForceShow();
