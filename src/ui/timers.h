// Cooperative timers: each has a period in ticks (1/60 second), an enabled
// flag and a callback told of every state change. The one timer manager runs
// from the platform's tick hook at every event fetch, so a timer never fires
// while the program is busy outside the event pump.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/qoz_list.h"

class qozTimer;

// Callback codes.
enum qozTimerCode : unsigned {
    TIMER_REGISTERED = 0,
    TIMER_ENABLED = 1,
    TIMER_FIRED = 2,
    TIMER_DISABLED = 3,
    TIMER_DROPPED = 4,
};

// The registered timers; a dropped timer leaves a null slot that the next
// registration reuses.
class qozTimerMgr : public qozList {
public:
    qozTimerMgr() = default;
    ~qozTimerMgr() override;

    bool AddTimer(qozTimer* timer);
    bool DropTimer(qozTimer* timer);
    static unsigned GetTicks(unsigned* ticks = nullptr);
    // Fires every enabled timer whose due tick has come (read once).
    void TickTock();
    static void _SysTickHook();
    // The earliest due tick of the enabled timers that wake an idle program
    // (UINT32_MAX when there is none): the event pump waits until then.
    unsigned NextDueTick() const;
    static uint32_t _SysNextDueHook();
};

class qozTimer {
public:
    using Callback = void (*)(unsigned code);

    qozTimer(Callback callback, unsigned periodTicks);
    virtual ~qozTimer();
    qozTimer(const qozTimer&) = delete;
    qozTimer& operator=(const qozTimer&) = delete;

    virtual void Enable(short on);
    virtual void Disable() { Enable(0); }
    virtual void Trigger(unsigned code);

    void Tenths(unsigned n);
    void Tenths(float x);
    void Seconds(unsigned n);
    void Minutes(unsigned n);
    void SetTriggerCB(Callback callback) { this->callback = callback; }

    short IsEnabled() const { return enabled; }
    // A timer that only acts on what wakes the program by itself (a quit
    // request) does not wake an idle program; every other one does.
    void SetWakesIdle(bool on) { wakesIdle = on; }
    bool WakesIdle() const { return wakesIdle; }
    unsigned GetPeriod() const { return period; }
    unsigned GetDueTick() const { return dueTick; }

    // The single manager; it lives until the process ends, so a timer can
    // be destroyed at any point of the exit.
    static qozTimerMgr& Timers();

protected:
    short enabled = 0;
    unsigned period = 0;
    unsigned dueTick = 0;
    Callback callback = nullptr;
    short oneShot = 0;
    bool wakesIdle = true;
};

// The countdown of a preview's Update button: started, it waits ten steps
// of three ticks (half a second) and then makes its owner's update call; a
// start during the count counts again from ten, so a burst of changes costs
// one update. The owner's label is told the steps left at each step (10 to
// 1) and 0 when the count stops, by the end of the count or by StopIt. The
// material editor's UpdateTimer, the environment map dialog's UpdateTimerEM
// and the render style dialogs' RenderTimer are this one class, each given
// its owner's label and update calls.
class qozCountdownTimer : public qozTimer {
public:
    using Label = std::function<void(int stepsLeft)>;
    using Update = std::function<void()>;
    static constexpr int kSteps = 10;
    static constexpr unsigned kStepTicks = 3;

    qozCountdownTimer(Label label, Update update);
    void StartIt();
    void StopIt();
    void Trigger(unsigned code) override;
    int Counter() const { return counter; }

private:
    Label label;
    Update update;
    int counter = 0;
};

// The Update button's text while a countdown runs: the text alone for no
// step left, else the text and the steps left in tenths ("Update 0.7").
std::string DLG_CountdownText(const std::string& text, int stepsLeft);
