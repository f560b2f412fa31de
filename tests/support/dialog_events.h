// What a test does to a dialog's controls as the user would: a push button
// hit, and text typed into an edit field, each dispatched to the dialog.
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

}  // namespace dialog_events
