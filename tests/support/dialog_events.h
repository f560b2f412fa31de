// What a test does to a dialog's controls as the user would: a push button
// hit, and text typed into an edit field, each dispatched to the dialog;
// and what it reads of them: a control's text, whether it is enabled.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/dialog.h"
#include "platform/controls.h"
#include "ui/edit_controls.h"

namespace dialog_events {

inline void push(qozDialog& d, unsigned id)
{
    qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
    d.SysDispatchEvent(&d, id, hit);
}

inline void type(qozDialog& d, unsigned id, const char* text)
{
    qozControl* edit = d.FindControl(id);
    ASSERT_NE(edit, nullptr) << id;
    SYS_SetText(edit->GetSysObj(), text);
    qozEventEdit change(EVT_EDIT_TEXTCHANGE, edit);
    d.SysDispatchEvent(&d, id, change);
}
inline void type(qozDialog& d, unsigned id, const std::string& text) { type(d, id, text.c_str()); }

inline std::string controlText(qozDialog& d, unsigned id)
{
    char out[128] = "";
    d.GetControlText(id, out, sizeof out);
    return out;
}

inline bool controlEnabled(qozDialog& d, unsigned id)
{
    return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->control->enabled != 0;
}

}  // namespace dialog_events
