// What the numeric entry bar's source files share: the box sizes and the
// drawing bracket around the status window.
#pragma once

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "platform/edit_boxes.h"

namespace qbar_internal {

inline constexpr short kMinLabelWidth = 14;
inline constexpr short kValueWidth = 65;
inline constexpr short kTextValueWidth = 97;
// The associativity icon's right edge; the work-plane icon follows it.
inline constexpr short kAssocIconRight = 21;
// The alert kind of the bar's messages: a note with OK.
inline constexpr short kAlertNote = 1;
// Fields that do not fit the strip are parked this far to the right.
inline constexpr short kParkedOffset = 4000;

inline bool statusWindowExists() { return StatusWindowId >= 0 && SYS_StatusWindow() != nullptr; }

// Every operation that draws makes the status window current and gives the
// active drawing window back when it is done.
class StatusPort {
public:
    StatusPort()
    {
        if (statusWindowExists())
            WINDOW_SetCurrentWindow(StatusWindowId, 0);
    }
    ~StatusPort()
    {
        if (globals != nullptr && globals->curWindowId != -1)
            WINDOW_SetCurrentWindow(globals->curWindowId, 0);
    }
    StatusPort(const StatusPort&) = delete;
    StatusPort& operator=(const StatusPort&) = delete;
};

} // namespace qbar_internal
