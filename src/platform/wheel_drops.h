// Input that does not come through the event pump: the scroll wheel, the
// middle button and files dropped on the screen. The wheel scrolls a
// dialog's control, or scrolls, rolls or zooms the current drawing view by
// the modifiers held; the middle button sets the pump's button state; a
// dropped document of the program (".ke") or an exchange file (".kx") opens.
#pragma once

#include <string>
#include <vector>

#include "host/events.h"
#include "platform/platform_types.h"

// The handler's answers: handled, or left for the pump.
constexpr int kEventHandled = 0;
constexpr int kEventNotHandled = -9874;

// The program's document extension and the exchange file's.
constexpr const char* kDocumentExtension = ".ke";
constexpr const char* kExchangeExtension = ".kx";

// Lets a window receive the middle button and the wheel.
short SYSInstallEventHandler(WindowRef window);
// The window handler for one input over the window under its position.
int ProcessWindowEvent(const host::WindowInput& input);

// The files of one drop.
struct DragItems {
    std::vector<std::string> paths;
};
// Opens the acceptable documents of a drop; returns 0.
short MyReceiveHandler(WindowRef window, void* refCon, const DragItems& drag);

// Connects the screen's window input to the handlers above (start-up).
void SYS_InitWheelAndDrops();

namespace platform {

// The view scroll of a shift-wheel turn, the trackball roll of an option or
// control turn, and the zoom factor otherwise, for a direction of +1 or -1.
constexpr double kWheelScroll = 202.0;

} // namespace platform
