// What the program's small modal dialogs share for their OK and Cancel
// buttons: a push on one ends the dialog with a code.
#pragma once

#include "ui/dialog.h"

// True for a push of a button.
inline bool DLG_IsPush(const qozEvent& event)
{
    return event.group == EVTGRP_PUSHBTN && event.reason == EVT_PUSHBTN_HIT;
}

// Ends the dialog with the code when the event is a push, marking it handled.
inline bool DLG_EndOnPush(qozDialog& dialog, qozEvent& event, short code)
{
    if (!DLG_IsPush(event))
        return false;
    dialog.Terminate(code);
    event.handled = 1;
    return true;
}
