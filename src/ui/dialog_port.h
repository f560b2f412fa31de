// Drawing into a dialog's window from the framework's own painting: the
// dialog's window is the drawing port for the scope, and the port that was
// current before comes back at its end.
#pragma once

#include "platform/controls.h"
#include "platform/draw_hooks.h"

class qozDialogPort {
public:
    explicit qozDialogPort(unsigned dialogHandle) : saved(DRAW_CurrentPort())
    {
        if (dialogHandle)
            SYS_SetDialogPort(dialogHandle);
    }
    ~qozDialogPort() { DRAW_SetCurrentPort(saved); }
    qozDialogPort(const qozDialogPort&) = delete;
    qozDialogPort& operator=(const qozDialogPort&) = delete;

private:
    host::Port* saved;
};
