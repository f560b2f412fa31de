// The event pump that every loop waiting for the user pulls its input from:
// it services the timers, fetches one event (from the screen or from a
// journal being played back), lets dialogs, edit boxes, the window layer and
// the menu bar take what belongs to them, and hands the caller the mouse
// position, a key code, the button state and the id of the window under the
// event. Also the timer tick, the routing of clicks by window part, update
// and suspend/resume handling, and the start-up of the platform layer.
#pragma once

#include <cstdint>

#include "platform/platform_types.h"

class SysWindowRecord;

// Ticks within which a second mouse-down counts as a double click, and the
// caret blink period that paces the idle timer.
constexpr uint32_t kDoubleClickTicks = 30;
constexpr uint32_t kCaretTicks = 32;
// How far (pixels, each way) a second click may lie from the first.
constexpr int kDoubleClickSlop = 4;
// The key code handed out when there is none.
constexpr char kNoKey = '~';

void SYS_GetEvent(short* x, short* y, char* key, short* button, short* window, short mode);
// Puts the key-down the last SYS_GetEvent gave as a key back at the head of
// the queue, for a loop that read it but does not take keys (the next fetch
// gives it again).
void SYS_GiveBackKey();
void SYS_GetEvent(EventRecord* event);
void SYS_CheckTimer();
void SYS_SetTickHook(void (*hook)());
void DoIdle();
void SYS_doMenuCommand(long menuResult, char ch);
void SYS_CheckDeskAssesories(short menu, short item);
void Handle_MouseDown(EventRecord& event, short unused, short* window);
void SYS_doInContent(const EventRecord& event, SysWindowRecord* record, WindowRef window);
void HandleGrowWindow(WindowRef window, const EventRecord& event, SysWindowRecord* record);
short SYS_CheckFakeGrow(WindowRef window, EventRecord& event, SysWindowRecord* record);
void HandleUpdateEvent(const EventRecord& event, short unused);
void SYS_InitUniverse(double buildId);
void SYS_CloseUniverse();

namespace platform {

// The pump's button state: 0 up, 1 left button down, 2 middle button down.
short buttonState();
void setButtonState(short state);
// The screen position of the last event fetched live.
host::Point lastEventPosition();
bool suspended();
// How long the screen may wait for an event, in ticks.
void setSleepTicks(short ticks);
short sleepTicks();
// Back to the state at program start (start-up and tests).
void resetPump();

} // namespace platform
