// How long the event pump waits for the next event when nothing is waiting.
// Where the program rests waiting for the user (the point input of the
// tools), until the first of what falls due (an enabled timer, a caret's
// next blink) and never longer than kIdleWaitTicks, so that a resting
// program wakes only when it has something to do; input and quit requests
// end a wait at once. Every other loop (animations, loops that pump until
// nothing is left) waits a tick, as the pump always did.
#pragma once

#include <cstdint>

// The longest idle wait, in ticks (1/60 second).
constexpr uint32_t kIdleWaitTicks = 60;

// The timers' earliest due tick (UINT32_MAX when none wakes the program);
// the timer manager installs it, null when there is none.
void SYS_SetNextDueHook(uint32_t (*hook)());

namespace platform {

// While one lives, the pump's waits are those of a resting program.
class RestingWait {
public:
    RestingWait();
    ~RestingWait();
    RestingWait(const RestingWait&) = delete;
    RestingWait& operator=(const RestingWait&) = delete;
};

// Something was asked of the program that the loops above the pump must act
// on (a quit request turned into a close request): the next fetch waits a
// tick at most.
void shortenNextWait();

// The wait the pump would take now, in ticks: 0 when it must not wait
// (sleep ticks of 0), one tick outside a resting wait, while a button is
// held or while the 3D mouse is read (both are polled), else up to the
// first due time.
uint32_t idleWaitTicks();

} // namespace platform
