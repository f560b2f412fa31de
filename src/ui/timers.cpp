#include "ui/timers.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/event_pump.h"
#include "platform/idle_wait.h"
#include "platform/input.h"

namespace {

// Periods beyond the tick counter's range are held at its largest value.
unsigned clampTicks(unsigned long long ticks) { return ticks > 4294967295ull ? 4294967295u : unsigned(ticks); }

} // namespace

// ---------------------------------------------------------------- manager

qozTimerMgr& qozTimer::Timers()
{
    // Built on first use, so timers that are static objects elsewhere find
    // it, and never destroyed: a timer held by a static object built before
    // the first timer (a module's state holding its timer in a pointer) ends
    // after a static manager would have, and drops itself from the manager
    // at the program's exit. What the manager holds stays reachable.
    static qozTimerMgr* const manager = new qozTimerMgr();
    return *manager;
}

qozTimerMgr::~qozTimerMgr()
{
    SYS_SetTickHook(nullptr);
    SYS_SetNextDueHook(nullptr);
}

bool qozTimerMgr::AddTimer(qozTimer* timer)
{
    if (!timer)
        return false;
    long slot = -1;
    for (long i = 0; i < Count(); ++i)
        if (!Data(i)) {
            slot = i;
            break;
        }
    if (slot >= 0 ? !Set(slot, timer) : !Add(timer))
        return false;
    timer->Trigger(TIMER_REGISTERED);
    SYS_SetTickHook(_SysTickHook);
    SYS_SetNextDueHook(_SysNextDueHook);
    return true;
}

bool qozTimerMgr::DropTimer(qozTimer* timer)
{
    long index = 0;
    if (!timer || !Find(timer, &index))
        return false;
    Set(index, nullptr);
    timer->Disable();
    timer->Trigger(TIMER_DROPPED);
    return true;
}

unsigned qozTimerMgr::GetTicks(unsigned* ticks) { return SYS_Timer(ticks); }

void qozTimerMgr::TickTock()
{
    unsigned now = GetTicks();
    // Only the slots that exist now: a callback that registers a timer does
    // not make it fire in this turn.
    long count = Count();
    for (long i = 0; i < count && i < Count(); ++i) {
        auto* timer = static_cast<qozTimer*>(Data(i));
        if (!timer || !timer->IsEnabled() || now < timer->GetDueTick())
            continue;
        timer->Disable();
        timer->Trigger(TIMER_FIRED);
    }
}

void qozTimerMgr::_SysTickHook() { qozTimer::Timers().TickTock(); }

unsigned qozTimerMgr::NextDueTick() const
{
    unsigned next = UINT32_MAX;
    for (long i = 0; i < Count(); ++i) {
        const auto* timer = static_cast<const qozTimer*>(Data(i));
        if (timer && timer->IsEnabled() && timer->WakesIdle() && timer->GetDueTick() < next)
            next = timer->GetDueTick();
    }
    return next;
}

uint32_t qozTimerMgr::_SysNextDueHook() { return qozTimer::Timers().NextDueTick(); }

// ---------------------------------------------------------------- timers

qozTimer::qozTimer(Callback cb, unsigned periodTicks) : period(periodTicks), callback(cb)
{
    Timers().AddTimer(this);
}

qozTimer::~qozTimer() { Timers().DropTimer(this); }

void qozTimer::Enable(short on)
{
    short state = on ? 1 : 0;
    if (state == enabled)
        return;
    enabled = state;
    if (state)
        // A due tick past the counter's end would wrap and fire at once.
        dueTick = clampTicks(static_cast<unsigned long long>(qozTimerMgr::GetTicks()) + period);
    Trigger(state ? TIMER_ENABLED : TIMER_DISABLED);
}

void qozTimer::Trigger(unsigned code)
{
    if (code != TIMER_FIRED) {
        if (callback)
            callback(code);
        return;
    }
    Disable();
    if (callback)
        callback(TIMER_FIRED);
    if (!oneShot)
        Enable(1);
}

void qozTimer::Tenths(unsigned n) { period = clampTicks(static_cast<unsigned long long>(n) * 60 / 10); }

void qozTimer::Tenths(float x)
{
    double ticks = std::fabs(static_cast<double>(x)) * 60.0 / 10.0;
    period = ticks >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(ticks);
}

void qozTimer::Seconds(unsigned n) { period = clampTicks(static_cast<unsigned long long>(n) * 60); }
void qozTimer::Minutes(unsigned n) { period = clampTicks(static_cast<unsigned long long>(n) * 3600); }

// ---------------------------------------------------------------- countdown

qozCountdownTimer::qozCountdownTimer(Label label, Update update)
    : qozTimer(nullptr, kStepTicks), label(std::move(label)), update(std::move(update))
{
    oneShot = 1;
}

void qozCountdownTimer::StartIt()
{
    // A start during the count waits a whole step again from now.
    Disable();
    counter = kSteps;
    if (label)
        label(counter);
    Enable(1);
}

void qozCountdownTimer::StopIt()
{
    counter = 0;
    if (label)
        label(0);
    Disable();
}

void qozCountdownTimer::Trigger(unsigned code)
{
    // The manager has disabled a due timer before it reports the firing;
    // enabling and disabling report codes of their own, which the count
    // ignores.
    if (code != TIMER_FIRED)
        return;
    if (counter <= 1) {
        StopIt();
        // The update may start another count (a change made meanwhile).
        if (update)
            update();
        return;
    }
    --counter;
    Enable(1);
    if (label)
        label(counter);
}

std::string DLG_CountdownText(const std::string& text, int stepsLeft)
{
    if (stepsLeft <= 0)
        return text;
    char line[320];
    std::snprintf(line, sizeof line, "%s %2.1lf", text.c_str(), stepsLeft / 10.0);
    return line;
}
